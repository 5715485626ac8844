/*
 * Turns the bytes of a ZPL job into labels and fields, or into a single error. DecodificarZPL
 * walks the job command by command and keeps the state that commands set ahead of their field: the
 * escape indicator, the barcode kind and the character set. When ^FD arrives, it undoes the
 * escapes first and then hands the bytes to the text reader or to that symbol's decoder. The
 * helpers give up through Fallar, whose exception DecodificarZPL catches and turns into the job's
 * Error, so callers check the result instead of catching.
 */
#include "tests/support/decodificador_zpl.h"

#include <QStringDecoder>
#include <stdexcept>

QStringList TEtiquetaZPL::Textos() const {
  QStringList l;
  for (const TCampoZPL& c : Campos)
    if (c.Tipo == TCampoZPL::Texto) l << c.Datos;
  return l;
}

// Everything that is not text counts as a barcode, so a kind added to TTipo would show up here
// without a change.
QStringList TEtiquetaZPL::Barras() const {
  QStringList l;
  for (const TCampoZPL& c : Campos)
    if (c.Tipo != TCampoZPL::Texto) l << c.Datos;
  return l;
}

QList<TEtiquetaZPL> TTrabajoZPL::ConCampos() const {
  QList<TEtiquetaZPL> l;
  for (const TEtiquetaZPL& e : Etiquetas)
    if (!e.Campos.isEmpty()) l << e;
  return l;
}

namespace {

// A type of its own lets DecodificarZPL catch malformed input alone and let other exceptions pass.
struct TFalla : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Since it never returns, callers can go on after a failed check as if the condition held, with no
// return of their own.
[[noreturn]] void Fallar(const QString& Que) { throw TFalla(Que.toStdString()); }

// Code page 850 above 127, as printed in the code page's table.
const char16_t kCP850[128] = {
    u'Ç',      u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É',      u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'ø', u'£', u'Ø', u'×', u'ƒ',
    u'á',      u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'®', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░',      u'▒', u'▓', u'│', u'┤', u'Á', u'Â', u'À', u'©', u'╣', u'║', u'╗', u'╝', u'¢', u'¥', u'┐',
    u'└',      u'┴', u'┬', u'├', u'─', u'┼', u'ã', u'Ã', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'¤',
    u'ð',      u'Ð', u'Ê', u'Ë', u'È', u'ı', u'Í', u'Î', u'Ï', u'┘', u'┌', u'█', u'▄', u'¦', u'Ì', u'▀',
    u'Ó',      u'ß', u'Ô', u'Ò', u'õ', u'Õ', u'µ', u'þ', u'Þ', u'Ú', u'Û', u'Ù', u'ý', u'Ý', u'¯', u'´',
    u'\u00AD', u'±', u'‗', u'¾', u'¶', u'§', u'÷', u'¸', u'°', u'¨', u'·', u'¹', u'³', u'²', u'■', u'\u00A0'};

// Windows-1252's bytes 0x80-0x9F (0 where the set leaves them unassigned); the rest is Latin-1.
const char16_t kW1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                             0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                             0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// CI selects the set: 28 is UTF-8, 27 is Windows-1252 and any other number falls to code page 850.
// Byte 0xA4, for example, is ñ in code page 850 but U+00A4 under ^CI27.
QString Leer(const QByteArray& Bytes, int CI) {
  if (CI == 28) {
    // Stateless makes a sequence cut short at the end of the field count as an error, instead of
    // being held for a following call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8.decode(Bytes);
    if (utf8.hasError()) Fallar(QStringLiteral("field data is not UTF-8 under ^CI28"));
    return t;
  }
  QString t;
  for (const char b : Bytes) {
    const uchar u = uchar(b);
    // The sets agree below 0x80, so both tables start at that byte and are indexed by u - 0x80.
    if (u < 0x80) t += QChar(u);
    else if (CI == 27 && u < 0xA0) {
      // Byte 0x80 gives entry 0, the euro sign, while 0x81 gives entry 1, which is 0 and fails.
      // From 0xA0 up the byte is itself the Unicode code point.
      if (!kW1252[u - 0x80]) Fallar(QStringLiteral("byte %1 unassigned in Windows-1252").arg(u, 2, 16));
      t += QChar(kW1252[u - 0x80]);
    } else if (CI == 27) t += QChar(u);
    else t += QChar(kCP850[u - 0x80]);
  }
  return t;
}

// Replaces each indicator and its two hexadecimal digits with one byte: with '_' as the indicator,
// "A_5EB" becomes "A^B".
QByteArray DeshacerFH(const QByteArray& Datos, char Indicador) {
  QByteArray r;
  for (qsizetype i = 0; i < Datos.size(); ++i) {
    if (Datos[i] != Indicador) {
      r += Datos[i];
      continue;
    }
    bool ok = false;
    const int v = Datos.mid(i + 1, 2).toInt(&ok, 16);
    // Near the end mid returns fewer than two bytes, and a single digit would still convert, so
    // the length is checked as well.
    if (!ok || Datos.mid(i + 1, 2).size() != 2) Fallar(QStringLiteral("malformed ^FH escape at %1").arg(i));
    r += char(v);
    // Together with the loop's own increment this passes the indicator and both digits.
    i += 2;
  }
  return r;
}

// Code 128 in the printer's normal mode: an optional start code (>9 A, >: B, >; C; subset B
// without one), then data in the current subset, with >5 >6 >7 switching to C, B or A where that
// subset is not the current one, >< for '>', >= for '~' in B and >8 for FNC1.
QString DecodificarCode128(const QByteArray& Datos) {
  // As an example, ">;1234>6AB" starts in C, reads the pairs 12 and 34, switches to B and gives
  // "1234AB". If the data opens with some other invocation, i stays 0 and the loop handles it.
  char subset = 'B';
  qsizetype i = 0;
  if (Datos.size() >= 2 && Datos[0] == '>' && (Datos[1] == '9' || Datos[1] == ':' || Datos[1] == ';')) {
    subset = Datos[1] == '9' ? 'A' : Datos[1] == ':' ? 'B' : 'C';
    i = 2;
  }
  QString r;
  while (i < Datos.size()) {
    const char c = Datos[i];
    if (c == '>') {
      if (i + 1 >= Datos.size()) Fallar(QStringLiteral("Code 128: '>' at the end"));
      const char k = Datos[i + 1];
      i += 2;
      // A switch to the subset already in force matches no branch and fails, and so does a start
      // code met after the beginning.
      if (k == '<' && subset != 'C') r += QLatin1Char('>');
      else if (k == '=' && subset == 'B') r += QLatin1Char('~');
      else if (k == '8') continue;  // FNC1 adds no character
      else if (k == '5' && subset != 'C') subset = 'C';
      else if (k == '6' && subset != 'B') subset = 'B';
      else if (k == '7' && subset != 'A') subset = 'A';
      else
        Fallar(QStringLiteral("Code 128: invocation >%1 not valid in subset %2")
                   .arg(QLatin1Char(k))
                   .arg(QLatin1Char(subset)));
      continue;
    }
    const uchar u = uchar(c);
    if (subset == 'C') {
      // The length is tested first so that the second digit is not read past the end. An odd count
      // such as "123" fails on its last digit.
      if (i + 1 >= Datos.size() || c < '0' || c > '9' || Datos[i + 1] < '0' || Datos[i + 1] > '9')
        Fallar(QStringLiteral("Code 128: subset C takes digit pairs only, at %1").arg(i));
      r += QLatin1Char(c);
      r += QLatin1Char(Datos[i + 1]);
      i += 2;
      continue;
    }
    // Subset A ends at 0x5F, so lower-case letters fail here and need subset B.
    if (subset == 'A' && (u < 0x20 || u > 0x5F))
      Fallar(QStringLiteral("Code 128: %1 not in subset A").arg(QLatin1Char(c)));
    if (subset == 'B' && (u < 0x20 || u > 0x7F)) Fallar(QStringLiteral("Code 128: byte %1 not in subset B").arg(u));
    r += QLatin1Char(c);
    ++i;
  }
  return r;
}

QString DecodificarCode39(const QByteArray& Datos) {
  static const QByteArray juego("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
  // The set has 43 characters, without lower-case letters or the '*' that frames the symbol. Empty
  // data passes and gives an empty text.
  for (const char c : Datos)
    if (!juego.contains(c)) Fallar(QStringLiteral("Code 39: %1 not in the set").arg(QLatin1Char(c)));
  return QString::fromLatin1(Datos);
}

QString DecodificarEAN13(const QByteArray& Datos) {
  for (const char c : Datos)
    if (c < '0' || c > '9') Fallar(QStringLiteral("EAN-13: not digits"));
  if (Datos.size() != 12 && Datos.size() != 13) Fallar(QStringLiteral("EAN-13: %1 digits").arg(Datos.size()));
  int suma = 0;
  // Weights alternate 1 and 3 from the left. For 123456789012 the sum is 92, so the check digit is
  // 8. The outer % 10 below turns 10 into 0 when the sum is a multiple of ten.
  for (int i = 0; i < 12; ++i) suma += (Datos[i] - '0') * (i % 2 ? 3 : 1);
  const char control = char('0' + (10 - suma % 10) % 10);
  if (Datos.size() == 13 && Datos[12] != control) Fallar(QStringLiteral("EAN-13: wrong check digit"));
  // The result has 13 digits whether the job carried the check digit or left it to the printer, so
  // both forms compare equal.
  return QString::fromLatin1(Datos.left(12)) + QLatin1Char(control);
}

}  // namespace

TTrabajoZPL DecodificarZPL(const QByteArray& T) {
  TTrabajoZPL trabajo;
  try {
    bool enEtiqueta = false;
    TEtiquetaZPL etiqueta;
    // The character set belongs to the job, not to the label: ^XA does not reset it, so a ^CI
    // holds for later labels until the next one. Until the first ^CI, text is read as code page
    // 850.
    int ci = 0;
    char indicador = 0;  // set by ^FH for the next field
    char barras = 0;     // 'C' Code 128, '3' Code 39, 'E' EAN-13, set by the field's barcode command
    const qsizetype n = T.size();
    qsizetype i = 0;
    while (i < n) {
      const char c = T[i];
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (c != '^' && c != '~') {
        if (enEtiqueta) Fallar(QStringLiteral("text outside a field at %1").arg(i));
        Fallar(QStringLiteral("text outside a label at %1").arg(i));
      }
      // Upper-casing makes "^fd" equal to "^FD".
      const QByteArray cmd = T.mid(i + 1, 2).toUpper();
      if (cmd.size() != 2) Fallar(QStringLiteral("command cut short at %1").arg(i));
      // Parameters run to the next command prefix.
      qsizetype fin = i + 3;
      // Field data has its own scan: a line break ends the parameters of other commands, but here
      // it is a control byte and fails.
      if (cmd == "FD") {
        while (fin < n && T[fin] != '^') {
          if (T[fin] == '~') Fallar(QStringLiteral("'~' inside field data at %1").arg(fin));
          if (uchar(T[fin]) < 0x20)
            Fallar(QStringLiteral("control byte %1 inside field data at %2").arg(uchar(T[fin])).arg(fin));
          ++fin;
        }
        if (T.mid(fin, 3).toUpper() != "^FS") Fallar(QStringLiteral("field data not closed by ^FS at %1").arg(i));
        if (!enEtiqueta) Fallar(QStringLiteral("field outside a label at %1").arg(i));
        QByteArray datos = T.mid(i + 3, fin - i - 3);
        // Escapes are undone after the scan for '^', which is how that character gets into a
        // field: "_5E" passes the scan and becomes '^' only now. The barcode decoders therefore
        // see the same bytes as the symbol would.
        if (indicador) datos = DeshacerFH(datos, indicador);
        TCampoZPL campo;
        if (barras == 'C') campo = {TCampoZPL::Code128, DecodificarCode128(datos)};
        else if (barras == '3') campo = {TCampoZPL::Code39, DecodificarCode39(datos)};
        else if (barras == 'E') campo = {TCampoZPL::EAN13, DecodificarEAN13(datos)};
        else campo = {TCampoZPL::Texto, Leer(datos, ci)};
        campo.FH = indicador != 0;
        etiqueta.Campos << campo;
        indicador = 0;
        barras = 0;
        // This jumps past the closing ^FS, so the FS branch below does not run for it; that is why
        // the pending state is cleared here.
        i = fin + 3;
        continue;
      }
      while (fin < n && T[fin] != '^' && T[fin] != '~' && T[fin] != '\r' && T[fin] != '\n') ++fin;
      const QByteArray param = T.mid(i + 3, fin - i - 3);
      if (cmd == "XA") {
        if (enEtiqueta) Fallar(QStringLiteral("^XA inside a label at %1").arg(i));
        enEtiqueta = true;
        // A fresh label returns the copy count to 1 and drops earlier fields.
        etiqueta = TEtiquetaZPL();
      } else if (cmd == "XZ") {
        if (!enEtiqueta) Fallar(QStringLiteral("^XZ without ^XA at %1").arg(i));
        if (indicador || barras) Fallar(QStringLiteral("a field left open at the label's end"));
        enEtiqueta = false;
        trabajo.Etiquetas << etiqueta;
      } else if (cmd == "FH") {
        indicador = param.isEmpty() ? '_' : param[0];
        // The indicator is one character; what follows it up to the next command is not data.
        fin = i + 3 + (param.isEmpty() ? 0 : 1);
      } else if (cmd == "FS") {
        // An ^FS without data cancels a pending ^FH or barcode command, which would otherwise
        // apply to the next field.
        indicador = 0;
        barras = 0;
      } else if (cmd == "CI") {
        bool ok = false;
        // Without parameters value(0) is empty and the conversion fails, so a bare ^CI is an
        // error.
        const int v = param.split(',').value(0).toInt(&ok);
        if (!ok) Fallar(QStringLiteral("^CI without a number at %1").arg(i));
        ci = v;
      } else if (cmd == "PQ") {
        bool ok = false;
        const int v = param.split(',').value(0).toInt(&ok);
        if (!ok || v < 1) Fallar(QStringLiteral("^PQ without a count at %1").arg(i));
        etiqueta.Copias = v;
      } else if (cmd == "BC") barras = 'C';
      else if (cmd == "B3") barras = '3';
      else if (cmd == "BE") barras = 'E';
      else if (cmd[0] == 'B' && cmd != "BY")
        Fallar(QStringLiteral("barcode ^%1 not read here").arg(QString::fromLatin1(cmd)));
      // Commands with no branch above are skipped along with their parameters. ^BY is among them
      // although it starts with B, as it sets bar sizes and draws no symbol.
      i = fin;
    }
    if (enEtiqueta) Fallar(QStringLiteral("a label without ^XZ"));
  } catch (const TFalla& f) {
    trabajo.Error = QString::fromStdString(f.what());
    // Labels read before the failure are dropped, so a job with an error never shows partial
    // content.
    trabajo.Etiquetas.clear();
  }
  return trabajo;
}
