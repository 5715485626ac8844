// Text cutting, padding and checks of the general utilities.
#include "data/globales.h"

#include <QHash>
#include <QIODevice>
#include <QRegularExpression>

// Replaces the twelve accented letters of the table with their plain form, one pass per pair, so
// the length never changes: "Ñandú" gives "Nandu". A letter outside the table, such as U+00FC,
// stays as it is, and so does an accent stored as a separate combining character.
QString QuitarAcentos(const QString& Texto) {
  static const struct {
    QChar de, a;
  } kReemplazos[] = {
      {QChar(0x00E1), QLatin1Char('a')}, {QChar(0x00E9), QLatin1Char('e')}, {QChar(0x00ED), QLatin1Char('i')},
      {QChar(0x00F3), QLatin1Char('o')}, {QChar(0x00FA), QLatin1Char('u')}, {QChar(0x00F1), QLatin1Char('n')},
      {QChar(0x00C1), QLatin1Char('A')}, {QChar(0x00C9), QLatin1Char('E')}, {QChar(0x00CD), QLatin1Char('I')},
      {QChar(0x00D3), QLatin1Char('O')}, {QChar(0x00DA), QLatin1Char('U')}, {QChar(0x00D1), QLatin1Char('N')},
  };
  QString r = Texto;
  for (const auto& par : kReemplazos) r.replace(par.de, par.a, Qt::CaseSensitive);
  return r;
}

// Splits at the first " X " after the mark: "LEYENDA=Hola X 3" gives Leyenda "Hola" and Resto "3".
// Both outputs are written only on success, so after false they still hold what the caller had in
// them.
bool ParsearLeyenda(const QString& Texto, QString& Leyenda, QString& Resto) {
  static const QString kMarca = QStringLiteral("LEYENDA=");
  static const QString kSeparador = QStringLiteral(" X ");
  if (!Texto.startsWith(kMarca)) return false;
  // The search starts after the mark, so in "LEYENDA= X 5" the separator is found at once and
  // Leyenda comes out empty.
  const qsizetype x = Texto.indexOf(kSeparador, kMarca.size());
  if (x < 0) return false;
  Leyenda = Texto.mid(kMarca.size(), x - kMarca.size());
  Resto = Texto.mid(x + kSeparador.size());
  return true;
}

// "00120" gives "120". A text of zeros alone gives an empty text, not "0", so a caller that needs
// a digit must handle that case.
QString QuitarCerosIzquierda(const QString& Texto) {
  for (int i = 0; i < Texto.size(); ++i)
    if (Texto.at(i) != QLatin1Char('0')) return Texto.mid(i);
  return QString();
}

// Works backwards from the last ")" to the nearest "(" before it, so "Pago (a) (b)" gives "b".
// Without a "(" it returns all that precedes the last ")", as "abc" for "abc)".
QString ExtraerEntreParentesis(const QString& Texto) {
  const int cierre = Texto.lastIndexOf(QLatin1Char(')'));
  if (cierre < 0) return QString();
  QString r;
  for (int i = cierre - 1; i >= 0; --i) {
    const QChar c = Texto.at(i);
    if (c == QLatin1Char('(')) break;
    if (c != QLatin1Char(')')) r.prepend(c);
  }
  return r;
}

QString ExtraerEntre(const QString& Texto, const QString& Desde, const QString& Hasta) {
  const int inicio = Texto.indexOf(Desde);
  if (inicio < 0) return QString();
  const int desde = inicio + Desde.size();
  // The end mark is searched only after the start mark, so both may be the same text: "|x|" with
  // "|" twice gives "x".
  const int fin = Texto.indexOf(Hasta, desde);
  if (fin < 0) return QString();
  return Texto.mid(desde, fin - desde);
}

// The dots count towards MaxLen: "Empanada" cut to 6 gives "Emp...". Below three characters only
// the dots that fit remain, so 2 gives "..".
QString TruncarTexto(const QString& Texto, int MaxLen) {
  if (Texto.size() <= MaxLen) return Texto;
  if (MaxLen <= 0) return QString();
  const int puntos = qMin(3, MaxLen);
  return Texto.left(MaxLen - puntos) + QString(puntos, QLatin1Char('.'));
}

int ContarCaracter(const QString& Texto, QChar C) { return int(Texto.count(C)); }

void DividirTexto(const QString& Texto, const QString& Separador, QStringList& Lista) {
  Lista.clear();
  // QString::split with an empty separator would cut between all characters, so the whole text is
  // kept as a single item instead.
  if (Separador.isEmpty()) {
    Lista << Texto;
    return;
  }
  // Empty parts are kept so that positions hold: "a,,b" split at "," gives three items, the second
  // one empty.
  Lista = Texto.split(Separador, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

bool EstaEnListaPorComas(const QString& Lista, const QString& Valor) {
  // A blank list means no restriction and accepts any value, even a blank one; that is why this
  // test comes before the one on Valor.
  if (Lista.trimmed().isEmpty()) return true;
  if (Valor.trimmed().isEmpty()) return false;
  const QStringList items = Lista.trimmed().toUpper().split(QLatin1Char(','), Qt::KeepEmptyParts);
  // Whole entries are compared, ignoring case: "b" is in "A,B", but "A" is not in "AB,C".
  return items.contains(Valor.trimmed().toUpper(), Qt::CaseSensitive);
}

// Texto is the prefix and the items are the longer texts: "ab" in {"xab", "abc"} gives 1. The
// first match wins, and -1 means none.
int BuscarPrefijoEnLista(const QString& Texto, const QStringList& Lista) {
  for (int i = 0; i < Lista.size(); ++i)
    if (Lista.at(i).startsWith(Texto, Qt::CaseSensitive)) return i;
  return -1;
}

QString AlinearIzquierda(const QString& Texto, int N) {
  if (N <= 0) return QString();
  // The cut comes before the padding because leftJustified does not shorten by default; together
  // they give exactly N characters.
  return Texto.left(N).leftJustified(N, QLatin1Char(' '));
}

// Padding goes on the left, but a long text still keeps its beginning: with N = 4, "ab" gives "
// ab" and "abcdef" gives "abcd".
QString AlinearDerecha(const QString& Texto, int N) {
  if (N <= 0) return QString();
  return Texto.left(N).rightJustified(N, QLatin1Char(' '));
}

// Builds the result line by line. Breaks are only added and no character is dropped: "ab cd" at
// width 4 overflows on "d", is cut after the blank and gives "ab ", CR LF, "cd".
QString AjustarTextoAncho(const QString& Texto, int Ancho) {
  if (Ancho <= 0) return Texto;
  // Whole characters, so that a character outside the basic plane counts as one.
  const QList<uint> caracteres = Texto.toUcs4();
  const QList<uint> saltoCRLF = {'\r', '\n'};
  QList<uint> salida;
  QList<uint> linea;  // the current line, without its line feed
  for (uint c : caracteres) {
    if (c == '\n') {
      salida << linea << c;
      linea.clear();
      continue;
    }
    linea << c;
    int largo = 0;
    // Carriage returns take no width, so a line that exactly fills the width and ends in CR LF is
    // not broken before its line feed.
    for (uint x : linea)
      if (x != '\r') ++largo;
    if (largo <= Ancho) continue;
    // The blank stays at the end of the line it closes. When the overflowing character is itself
    // the blank, as in "abcd ef" at width 4, the next line starts empty.
    const qsizetype blanco = linea.lastIndexOf(uint(' '));
    if (blanco >= 0) {
      salida << linea.mid(0, blanco + 1) << saltoCRLF;
      linea = linea.mid(blanco + 1);
    } else {
      // A word longer than the line: cut it at the width.
      salida << linea.mid(0, Ancho) << saltoCRLF;
      linea = linea.mid(Ancho);
    }
  }
  salida << linea;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(salida.constData()), salida.size());
}

bool EsCampoVirtual(const QString& Nombre) {
  return Nombre.size() > 2 && Nombre.startsWith(QLatin1String("__"));
}

QString StreamATexto(QIODevice& Stream) {
  // A random-access stream is read from its start wherever its position was; a sequential one
  // cannot seek and gives only what readAll finds available.
  if (!Stream.isSequential()) Stream.seek(0);
  return QString::fromUtf8(Stream.readAll());
}

bool EsEmailValido(const QString& Texto) {
  static const QRegularExpression kPatron(QStringLiteral(
      R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)"));
  return kPatron.match(Texto).hasMatch();
}

// The lookup is case-sensitive and the case matters: "amex" gives "American Express" while "AMEX"
// gives "Amex". An unknown code is returned unchanged.
QString NombreMarcaTarjeta(const QString& Codigo) {
  static const QHash<QString, QString> kNombres = {
      {QStringLiteral("maestro"), QStringLiteral("Maestro")},
      {QStringLiteral("debvisa"), QStringLiteral("Visa Débito")},
      {QStringLiteral("cmr"), QStringLiteral("CMR")},
      {QStringLiteral("master"), QStringLiteral("Mastercard")},
      {QStringLiteral("diners"), QStringLiteral("Diners")},
      {QStringLiteral("argencard"), QStringLiteral("Argencard")},
      {QStringLiteral("visa"), QStringLiteral("Visa")},
      {QStringLiteral("debmaster"), QStringLiteral("Mastercard Débito")},
      {QStringLiteral("debcabal"), QStringLiteral("Cabal Débito")},
      {QStringLiteral("tarshop"), QStringLiteral("Tarjeta Shopping")},
      {QStringLiteral("cencosud"), QStringLiteral("Cencosud")},
      {QStringLiteral("cabal"), QStringLiteral("Cabal")},
      {QStringLiteral("amex"), QStringLiteral("American Express")},
      {QStringLiteral("naranja"), QStringLiteral("Naranja")},
      {QStringLiteral("rapipago"), QStringLiteral("Rapipago")},
      {QStringLiteral("pagofacil"), QStringLiteral("Pago Fácil")},
      {QStringLiteral("VISA"), QStringLiteral("Visa")},
      {QStringLiteral("MC"), QStringLiteral("Mastercard")},
      {QStringLiteral("AMEX"), QStringLiteral("Amex")},
      {QStringLiteral("DISCOVER"), QStringLiteral("Discover")},
      {QStringLiteral("DINERS_CLUB"), QStringLiteral("Diners Club")},
      {QStringLiteral("JCB"), QStringLiteral("JCB")},
      {QStringLiteral("DEBIT"), QStringLiteral("Débito")},
      {QStringLiteral("QR"), QStringLiteral("QR")},
  };
  return kNombres.value(Codigo, Codigo);
}
