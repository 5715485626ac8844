/*
 * Turns products into the bytes a label printer takes, in two passes over a template.
 * FormatoEtiqueta chooses the template by list position and fills in the foot text;
 * LlenarEtiquetas then fills the remaining placeholders for each product, or for each row of
 * products when several labels lie side by side. Between the passes the template is a text with
 * one character per byte. Report formats carry just a report name and give no bytes here. The
 * position numbers tie the list of names, the raw formats and the report formats together, so they
 * have to change together.
 */
#include "catalog/uetiquetas.h"

#include "data/globales_balanza.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/dataset.h"
#include "printing/uimpresion.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <optional>

namespace {

// --- Character sets of the printer languages ---------------------------------------------------

// Code page 850, bytes 0x80 to 0xFF: the set ZPL printers use above 127 under their single-byte
// character sets.
constexpr char16_t kCP850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};


// --- Filling a template --------------------------------------------------------------------------

// How a value goes into the template.
enum class TModoValor {
  Texto,      // data: escaped for the language and the field, then encoded
  Crudo,      // our own printer text ({COPIAS}), written as it is
  Codigo128,  // {CODIGO128}: its own subset codes kept, the code's characters escaped
};
// Escaping is the default, so a value reaches the printer unescaped only where its creator marks
// it Crudo.
struct TValor {
  QString Texto;
  TModoValor Modo = TModoValor::Texto;
};
using TValores = QHash<QString, TValor>;

// What the ZPL text read so far says about the field a placeholder sits in.
struct TEstadoZPL {
  bool FH = false;       // the field was opened with ^FH
  char Indicador = 0;    // ^FH's hexadecimal indicator
  bool Code128 = false;  // the field is a Code 128 barcode (^BC)
  int CI = 0;            // the character set chosen last (^CI)
};

// The encoding must match the set the printer is using at that point of the template. The state
// starts at 0, so a template without ^CI gets code page 850, as does any number other than 27 and
// 28.
QByteArray CodificarZPL(const QString& Texto, int CI) {
  if (CI == 28) return Texto.toUtf8();
  if (CI == 27) return TextoAWindows1252(Texto);
  return TextoACP850(Texto);
}

// The data text of a ZPL field: control characters (and DEL) dropped; with ^FH the command
// prefixes and the indicator itself written in hexadecimal, without ^FH the command prefixes
// dropped. In a Code 128 field a '>' is written "><", the printer's form of the character.
QString SeguroZPL(const QString& Texto, char Indicador, bool Code128) {
  QString r;
  r.reserve(Texto.size());
  for (const QChar c : Texto) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F) continue;
    // With the indicator '\', "A^B" becomes "A\5EB" and a backslash itself "\5C"; without ^FH the
    // first gives "AB". The indicator has to be escaped too, or the printer would read the two
    // characters after it as a hexadecimal code.
    if (u == '^' || u == '~' || (Indicador && u == char16_t(Indicador))) {
      if (!Indicador) continue;
      r += QLatin1Char(Indicador) + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
      continue;
    }
    if (Code128 && u == '>') {
      r += QStringLiteral("><");
      continue;
    }
    r += c;
  }
  return r;
}

// Only ASCII digits count, since subset C of Code 128 packs those in pairs; a digit of another
// script makes the code plain text. An empty text is not "all digits", so callers test for it
// themselves.
bool TodoDigitos(const QString& Texto) {
  if (Texto.isEmpty()) return false;
  for (const QChar c : Texto)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

QByteArray ValorZPL(const TValor& V, const TEstadoZPL& E) {
  // The indicator stays in the state after the field ends, so it counts only while FH is set.
  // Using it alone would write hexadecimal codes into a field that prints them literally.
  const char indicador = E.FH ? E.Indicador : 0;
  switch (V.Modo) {
    case TModoValor::Crudo: return V.Texto.toLatin1();
    case TModoValor::Codigo128:
      // An all-digit code carries only digits and our own ">6"; any other code is escaped after
      // the subset code that starts it.
      if (V.Texto.isEmpty() || TodoDigitos(V.Texto)) return Codigo128Etiqueta(V.Texto).toLatin1();
      // The prefix is added after escaping, not before: in a Code 128 field the escape would turn
      // its '>' into "><" and the subset change would print as data. "AB>1" comes out as
      // ">6AB><1".
      return QByteArray(">6") + CodificarZPL(SeguroZPL(V.Texto, indicador, E.Code128), E.CI);
    case TModoValor::Texto: break;
  }
  return CodificarZPL(SeguroZPL(V.Texto, indicador, E.Code128), E.CI);
}

// These two languages need no field state: the language alone decides the escaping and the
// encoding.
QByteArray ValorSimple(const TValor& V, TLenguajeEtiqueta Lenguaje) {
  if (V.Modo == TModoValor::Crudo) return V.Texto.toLatin1();
  const QString t = V.Modo == TModoValor::Codigo128 ? Codigo128Etiqueta(V.Texto) : V.Texto;
  if (Lenguaje == TLenguajeEtiqueta::EscPos) return TextoImpresora(t);
  return TextoSeguroTSPL(t).toUtf8();
}

// The template with every known placeholder replaced in one pass: an inserted value is never read
// again, so a name holding "{PRECIO}" prints as written. Unknown placeholders stay as they are.
// ZPL commands are followed on the way so that each value is escaped and encoded for its field.
QByteArray Rellenar(const QByteArray& Plantilla, TLenguajeEtiqueta Lenguaje, const TValores& Valores) {
  QByteArray r;
  r.reserve(Plantilla.size() + 256);
  TEstadoZPL e;
  const bool zpl = Lenguaje == TLenguajeEtiqueta::ZPL;
  const qsizetype n = Plantilla.size();
  for (qsizetype i = 0; i < n;) {
    const char c = Plantilla.at(i);
    if (c == '{') {
      const qsizetype fin = Plantilla.indexOf('}', i + 1);
      // A name of up to 15 characters between the braces is looked up; a '{' whose '}' lies
      // further off is ordinary text.
      if (fin > i && fin - i <= 16) {
        const auto v = Valores.constFind(QString::fromLatin1(Plantilla.mid(i + 1, fin - i - 1)));
        if (v != Valores.cend()) {
          r += zpl ? ValorZPL(*v, e) : ValorSimple(*v, Lenguaje);
          // Only a known name jumps past its closing brace. Otherwise just the '{' is copied and
          // reading goes on at the next character, so "{{CODIGO}" gives a brace followed by the
          // code.
          i = fin + 1;
          continue;
        }
      }
    } else if (zpl && (c == '^' || c == '~') && i + 2 < n) {
      // Commands are only watched here. Their bytes are still copied one at a time below, so
      // following the state does not alter the template.
      const QByteArray cmd = Plantilla.mid(i + 1, 2).toUpper();
      if (cmd == "FS") {
        // The end of a field ends its ^FH and its barcode, while the character set stays as chosen
        // until the next ^CI.
        e.FH = e.Code128 = false;
      } else if (cmd == "FH") {
        e.FH = true;
        // "^FH\^FD" names the backslash as indicator, while "^FH^FD", a line end or the end of the
        // template means none was given and the default '_' applies.
        const char siguiente = i + 3 < n ? Plantilla.at(i + 3) : '^';
        e.Indicador = siguiente == '^' || siguiente == '~' || siguiente == '\r' || siguiente == '\n' ? '_' : siguiente;
      } else if (cmd == "BC") {
        e.Code128 = true;
      } else if (cmd == "CI") {
        // In template A, "^CI28" makes {LINEA1} go out as UTF-8, and the "^CI27" after the field
        // takes later values to Windows-1252. A ^CI without a number leaves the set as it was.
        qsizetype k = i + 3;
        int ci = 0;
        bool hay = false;
        while (k < n && Plantilla.at(k) >= '0' && Plantilla.at(k) <= '9')
          ci = ci * 10 + (Plantilla.at(k++) - '0'), hay = true;
        if (hay) e.CI = ci;
      }
    }
    r += c;
    ++i;
  }
  return r;
}

// --- The built-in templates ----------------------------------------------------------------------

const QByteArray kCRLF("\r\n");
const QString kPie = QStringLiteral("PIE");  // the foot text's slot while a template is built

QByteArray Lineas(const QList<QByteArray>& L) {
  QByteArray r;
  for (qsizetype i = 0; i < L.size(); ++i) r += L[i] + (i + 1 < L.size() ? kCRLF : QByteArray());
  return r;
}

// Barcode text below, 80 dots high, CODABAR in the form ended by NUL, then the first name line and
// the cut. The code goes without CODABAR's start and stop letters (A to D): whether the printers
// add their own is to be checked on a real one.
QByteArray PlantillaEscPos() {
  // The 17 is the exact size of this piece: nine command bytes and the eight of {CODIGO}. The NUL
  // that ends the barcode data is appended apart, because adding a plain C string would stop in
  // front of it. If the commands change, the length has to follow.
  return QByteArray("\x1D\x48\x02\x1D\x68\x50\x1D\x6B\x06{CODIGO}", 17) + QByteArray(1, '\0') +
         "\r\n{LINEA1}\r\n \r\n\x1D\x56\x42\x0D\x0A";
}

enum class TTSPL { T38x20, T38x35, T58x30, T63x32 };

// The last line (PRINT) goes without a line end; every label prints one copy.
QByteArray PlantillaTSPL(TTSPL t) {
  // The name lines stand 20 dots apart in each size; the sizes differ in how many lines they hold
  // and where the foot goes. Name lines without a slot are simply not printed, so the third and
  // fourth are lost on the 38x20 label.
  const QByteArray barras("BARCODE 40,10,\"128M\",48,1,0,2,2,\"{CODIGO}\"");
  const QByteArray l1("TEXT 40,95,\"2\",0,1,1,\"{LINEA1}\""), l2("TEXT 40,115,\"2\",0,1,1,\"{LINEA2}\"");
  const QByteArray l3("TEXT 40,135,\"2\",0,1,1,\"{LINEA3}\""), l4("TEXT 40,155,\"2\",0,1,1,\"{LINEA4}\"");
  switch (t) {
    case TTSPL::T38x20:
      return Lineas({"SIZE 38 mm,20 mm", "CLS", barras, l1, l2, "TEXT 100,140,\"1\",0,1,1,\"{PIE}\"", "PRINT 1,0"});
    case TTSPL::T38x35:
      return Lineas(
          {"SIZE 38 mm,35 mm", "CLS", barras, l1, l2, l3, l4, "TEXT 100,180,\"1\",0,1,1,\"{PIE}\"", "PRINT 1,0"});
    case TTSPL::T58x30:
      return Lineas({"SIZE 58 mm,30 mm", "CLS", barras, l1, l2, l3, "TEXT 200,160,\"1\",0,1,1,\"{PIE}\"", "PRINT 1,0"});
    case TTSPL::T63x32:
      return Lineas({"SIZE 63 mm,32 mm", "CLS", barras, l1, l2, l3, "TEXT 200,160,\"1\",0,1,1,\"{PIE}\"", "PRINT 1,0"});
  }
  return {};
}

// The ZPL templates by their letter; n is the copy count of those that take it.
QByteArray PlantillaZPL(char Letra, int n) {
  // The count is fixed when the format is built. Template E has {COPIAS} instead, filled later by
  // LlenarEtiquetas, and K is fixed at one copy.
  const QByteArray pq = "^PQ" + QByteArray::number(n);
  switch (Letra) {
    case 'A':
      // ">:" starts the barcode in subset B, so any mix of letters and digits can follow. The
      // UTF-8 switch encloses the name field alone.
      return Lineas({"^XA", pq, "^PW304", "^LL160", "^LS0", "^BY2,3,60^FT42,118^BCN,,Y,N", "^FH\\^FD>:{CODIGO}^FS",
                     "^FT21,51^A0N,28,33^FH\\^CI28^FD{LINEA1}^FS^CI27", "^XZ"});
    case 'B':
      return Lineas({"^XA", pq, "^BY2,2,37", "^BC10,10^BC^FD{CODIGO}^FS", "^FO10,70^A0,30^FD{LINEA1}^FS",
                     "^FO10,90^A0,30^FD{LINEA2}^FS", "^FO10,110^A0,30^FD{LINEA3}^FS", "^FO10,130^A0,30^FD{LINEA4}^FS",
                     "^FO100,170^A0,10^FD{PIE}^FS", "^XZ"});
    case 'C':
      return Lineas({"^XA", pq, "^BY2,2,37", "^BC10,10^BC^FD{CODIGO}^FS", "^FO10,70^A0,30^FD{LINEA1}^FS",
                     "^FO10,90^A0,30^FD{LINEA2}^FS", "^FO10,110^A0,30^FD{LINEA3}^FS", "^FO100,150^A0,10^FD{PIE}^FS",
                     "^XZ"});
    case 'D':
      // Code 39 takes the code itself: its set has no subset codes.
      return Lineas({"^XA~TA000~JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR2,2~SD15^JUS^LRN^CI0^XZ", "^XA", pq, "^MMT",
                     "^PW448", "^LL0360", "^LS0", "^BY2,3,160^FT436,191^B3I,N,,Y,N", "^FD{CODIGO}^FS",
                     "^FT438,126^A0I,28,28^FH\\^FD{LINEA1}^FS", "^FT438,146^A0I,28,28^FH\\^FD{LINEA2}^FS",
                     "^FT438,166^A0I,28,28^FH\\^FD{LINEA3}^FS", "^XZ"});
    case 'E':
      // One product on two labels side by side. The barcode starts in subset C (">;"), which reads
      // digits in pairs, so it takes {CODIGO128} and not the bare code: 12345 is sent as
      // ">;1234>65". {COPIAS} becomes "^PQ3" for three copies, and the rest of that command is
      // already in the template.
      return Lineas({"^XA", "^MMT", "^PW639", "^LL0176", "^LS0", "^FT600,126^A0I,25,24^FH\\^FD{LINEA1}^FS",
                     "^FT270,126^A0I,25,24^FH\\^FD{LINEA1}^FS", "^BY2,3,32^FT589,63^BCI,,Y,N", "^FD>;{CODIGO128}^FS",
                     "^BY2,3,32^FT269,63^BCI,,Y,N", "^FD>;{CODIGO128}^FS", "{COPIAS},0,1,Y^XZ"});
    case 'F':
      return Lineas({"^XA", pq, "^MMT", "^PW304", "^LL0160", "^LS0", "^BY2,3,34^FT276,113^BCI,,Y,N", "^FD{CODIGO}^FS",
                     "^FT276,68^A0I,20,19^FH\\^FD{LINEA1}^FS", "^FT82,28^A0I,28,28^FH\\^FD{TALLE}^FS", "^XZ"});
    case 'G':
      return Lineas({"^XA", pq, "^MMT", "^PW152", "^LL0080", "^LS0", "^BY1,3,40^FT132,37^BCI,,Y,N", "^FD{CODIGO}^FS",
                     "^FT150,14^A0I,11,12^FH\\^FD{LINEA1}^FS", "^XZ"});
    case 'H':
      return Lineas({"^XA", pq, "^PW650", "^LH140,40", "^BY3,2,630", "^BCN,40,190,N,N^FD{CODIGO}^FS",
                     "^FO40,90^A0,30^FD{LINEA1}^FS", "^FO40,130^A0,40^FD{LINEA2}^FS", "^XZ"});
    case 'I':
      return Lineas({"^XA", pq, "^PW380", "^LH60,10", "^BY2,2,37", "^BCN,30,10,N,N^FD{CODIGO}^FS",
                     "^FO0,50^A0,30^FD{LINEA1}^FS", "^FO0,80^A0,30^FD{LINEA2}^FS", "^FO70,130^A0,16^FD{PIE}^FS",
                     "^XZ"});
    case 'J':
      return Lineas(
          {"^XA", pq, "^MMT", "^PW240", "^LL0080", "^LS0", "^BY1,3,55^FT126,63^BCN,,Y,N", "^FD{CODIGO}^FS", "^XZ"});
    case 'K':
      // Shows the price under the barcode; the product's name has no slot here.
      return Lineas({"^XA~TA000~JSN^LT0^MNW^MTD^PON^PMN^LH0,0^JMA^PR4,4~SD10^JUS^LRN^CI0^XZ", "^XA", "^MMT", "^PW504",
                     "^LL0088", "^LS0", "^BY2,3,20^FT501,57^BCI,,Y,N", "^FD{CODIGO}^FS",
                     "^FT474,16^A0I,17,16^FH\\^FD{PRECIO}^FS", "^PQ1,0,1,Y^XZ"});
    case 'L': {
      // Three labels across. Each barcode starts in subset B (">:"), so the code's first character
      // is data; the price field carries its own currency symbol.
      // Its first line lacks the "~" of D and K before TA000 and JSN: kept as it is, to be checked
      // on a real printer.
      QList<QByteArray> l = {"^XATA000JSN^LT0^MNW^MTT^PON^PMN^LH0,0^JMA^PR5,5~SD15^JUS^LRN^CI0^XZ",
                             "^XA",
                             pq,
                             "^MMT",
                             "^PW743",
                             "^LL0160",
                             "^LS0"};
      // Horizontal positions in dots of each column's barcode, texts and foot. The columns lie 255
      // or 256 dots apart, so the three arrays have to be moved together.
      const int barras[] = {23, 279, 534}, textos[] = {5, 261, 516}, pies[] = {64, 320, 575};
      for (int i = 0; i < 3; ++i) {
        // The numbers start at 1. {CODIGO3} is what tells LlenarEtiquetas that three products
        // share this label.
        const QByteArray k = QByteArray::number(i + 1), t = QByteArray::number(textos[i]);
        l << "^BY1,3,70^FT" + QByteArray::number(barras[i]) + ",75^BCN,,Y,N"
          << "^FD>:{CODIGO" + k + "}^FS"
          << "^FT" + t + ",94^A0N,10,16^FH\\^FD{LINEA1_" + k + "}^FS"
          << "^FT" + t + ",121^A0N,17,26^FH\\^FD{PRECIO" + k + "}^FS"
          << "^FT" + t + ",140^A0N,13,16^FH\\^FD{CODIGO" + k + "}^FS"
          << "^FT" + QByteArray::number(pies[i]) + ",152^A0N,9,12^FH\\^FD{PIE}^FS";
      }
      l << "^XZ";
      return Lineas(l);
    }
  }
  return {};
}

struct TFormatoIncorporado {
  TLenguajeEtiqueta Lenguaje;
  char Plantilla;  // the ZPL letter, or the TSPL size as '0' + TTSPL
  // Characters per name line: the width at which the product's name is wrapped.
  int Ancho;
};

// The built-in raw formats by position; report formats and positions out of the list are absent.
std::optional<TFormatoIncorporado> Incorporado(int Posicion) {
  using L = TLenguajeEtiqueta;
  const auto tspl = [](TTSPL t, int ancho) { return TFormatoIncorporado{L::TSPL, char('0' + int(t)), ancho}; };
  const auto zpl = [](char letra, int ancho) { return TFormatoIncorporado{L::ZPL, letra, ancho}; };
  switch (Posicion) {
    // The case numbers are positions in EtiquetasIncorporadas. Some positions share a template: 10
    // and 12 both use B and differ only in wrapping the name at 20 or at 40 characters.
    case 0: return TFormatoIncorporado{L::EscPos, 0, 20};
    case 5: return tspl(TTSPL::T38x20, 20);
    case 6: return tspl(TTSPL::T38x35, 20);
    case 7: return tspl(TTSPL::T58x30, 40);
    case 8: return tspl(TTSPL::T63x32, 40);
    case 9: return zpl('A', 20);
    case 10: return zpl('B', 20);
    case 11: return zpl('C', 40);
    case 12: return zpl('B', 40);
    case 13: return zpl('D', 40);
    case 14: return zpl('E', 40);
    case 15: return zpl('E', 40);
    case 17: return zpl('F', 28);
    case 18: return zpl('G', 20);
    case 19: return zpl('H', 20);
    case 20: return zpl('I', 20);
    case 21: return zpl('J', 20);
    case 22: return zpl('K', 20);
    case 23: return zpl('L', 20);
    case 24: return zpl('A', 20);
    default: return std::nullopt;
  }
}

// Latin-1 gives each byte the character of the same number, so toLatin1 later restores the exact
// bytes, NUL and UTF-8 sequences included. Decoding as UTF-8 here would break templates that hold
// raw command bytes or another character set.
QString VistaBytes(const QByteArray& b) { return QString::fromLatin1(b); }

// The name wrapped at the width, as four lines (missing ones empty, those after the fourth dropped).
QStringList LineasNombre(const QString& Nombre, int Ancho, int Cuantas) {
  static const QRegularExpression salto(QStringLiteral("\r\n|\n|\r"));
  // The expression tries "\r\n" first so that such a pair counts as one break and leaves no empty
  // line between. The padding below lets callers index the lines without checking how many the
  // name gave.
  QStringList l = Nombre.isEmpty() ? QStringList() : AjustarTextoAncho(Nombre, Ancho).split(salto);
  while (l.size() < Cuantas) l << QString();
  return l.mid(0, Cuantas);
}

}  // namespace

QByteArray TextoACP850(const QString& Texto) {
  // The reverse table is built once, on first use.
  static const QHash<char16_t, char> inverso = [] {
    QHash<char16_t, char> h;
    for (int i = 0; i < 128; ++i) h.insert(kCP850[i], char(0x80 + i));
    return h;
  }();
  QByteArray b;
  b.reserve(Texto.size());
  for (const QChar c : Texto) {
    // Plain ASCII passes unchanged. The letter ñ (0x00F1) is entry 36 of the table and becomes
    // 0xA4; a character the code page lacks, such as the euro sign, becomes '?'.
    if (c.unicode() < 0x80) b += char(c.unicode());
    else b += inverso.value(c.unicode(), '?');
  }
  return b;
}

// With ConFH the escapes are written for a field opened with ^FH\, the form the built-in templates
// use. The field is taken to be no Code 128 barcode, so a '>' passes as it is.
QString TextoSeguroZPL(const QString& Texto, bool ConFH) { return SeguroZPL(Texto, ConFH ? '\\' : 0, false); }

// The order is the position number used by Incorporado and EsFormatoReporte. An entry inserted in
// the middle would shift the later ones onto other templates.
QStringList EtiquetasIncorporadas() {
  return {QStringLiteral("Etiqueta ESC/POS"),
          QStringLiteral("Etiqueta 30 Etiq A4 (Raster)"),
          QStringLiteral("Etiqueta Autoadhesivo 4.80 x 2.54 (Raster)"),
          QStringLiteral("Etiqueta Autoadhesivo 3.80 x 2.12 (Raster)"),
          QStringLiteral("Etiqueta 6cm X 3cm (Raster)"),
          QStringLiteral("Etiqueta 38x20 mm (TSPL)"),
          QStringLiteral("Etiqueta 38x35 mm (TSPL)"),
          QStringLiteral("Etiqueta 58x30 mm (TSPL)"),
          QStringLiteral("Etiqueta 63x32 mm (TSPL)"),
          QStringLiteral("Etiqueta 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 38x35 mm (ZPL)"),
          QStringLiteral("Etiqueta 58x30 mm (ZPL)"),
          QStringLiteral("Etiqueta 63x32 mm (ZPL)"),
          QStringLiteral("Etiqueta 56x45 mm (ZPL)"),
          QStringLiteral("Etiqueta Doble 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta Simple 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta Talles 38x20 mm"),
          QStringLiteral("Etiqueta Talles 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 15x10 mm (ZPL)"),
          QStringLiteral("Etiqueta 3nStar LTT204 62x32 mm (ZPL)"),
          QStringLiteral("Etiqueta 3nStar LTT204 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 30x10 mm (ZPL)"),
          QStringLiteral("Etiqueta Precio 38x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 29x20 mm (ZPL)"),
          QStringLiteral("Etiqueta 38x20 mm (ZPL)"),
          QStringLiteral("Etiq. Autoadh. (Solo Codigo) (Raster)")};
}

QStringList CargarEtiquetasPersonalizadas(const QString& CarpetaDatos) {
  QStringList l = EtiquetasIncorporadas();
  // The files follow the built-in names, sorted by name, so a file's position depends on what the
  // folder holds at that moment. FormatoEtiqueta therefore opens the file by its text. Only the
  // last extension is cut: "promo.v2.zpl" is listed as "promo.v2", and adding ".zpl" finds it
  // again.
  for (const QFileInfo& f : QDir(CarpetaDatos).entryInfoList({QStringLiteral("*.zpl")}, QDir::Files, QDir::Name))
    l << f.completeBaseName();
  return l;
}

// These are the built-in positions for which Incorporado has no entry. One missing from both would
// be printed with the fallback label instead.
bool EsFormatoReporte(int Posicion) {
  return Posicion == 1 || Posicion == 2 || Posicion == 3 || Posicion == 4 || Posicion == 16 || Posicion == 25;
}

TFormatoEtiqueta FormatoEtiqueta(int Posicion, const QString& Texto, const QString& CarpetaDatos, int Copias,
                                 const QString& Pie) {
  TFormatoEtiqueta f;
  if (EsFormatoReporte(Posicion)) {
    // Indexed by position. The first slot is filler, as position 0 is a raw format; the report
    // positions above 4 are named apart below.
    static const char* const reportes[] = {"", "precios30b", "barrasA4autoadhesivo480x254",
                                           "barrasA4autoadhesivo380x212", "precios3"};
    f.Lenguaje = TLenguajeEtiqueta::Reporte;
    if (Posicion <= 4) f.Reporte = QString::fromLatin1(reportes[Posicion]);
    else if (Posicion == kFormatoTalles) f.Reporte = QStringLiteral("talles");
    else f.Reporte = QStringLiteral("barrasA4autoadhesivo480x254sinnombre");
    return f;
  }
  // A count of zero or less prints one copy.
  const int n = qMax(1, Copias);
  QByteArray plantilla;
  if (const auto i = Incorporado(Posicion)) {
    f.Lenguaje = i->Lenguaje;
    f.Ancho = i->Ancho;
    if (i->Lenguaje == TLenguajeEtiqueta::EscPos) plantilla = PlantillaEscPos();
    else if (i->Lenguaje == TLenguajeEtiqueta::TSPL) plantilla = PlantillaTSPL(TTSPL(i->Plantilla - '0'));
    else plantilla = PlantillaZPL(i->Plantilla, n);
  } else {
    // The operator's own file prints as written; without it, the simplest label.
    f.Ancho = 20;
    QFile archivo(QDir(CarpetaDatos).filePath(Texto + QStringLiteral(".zpl")));
    // The position is tested as well as the name, so a file named like a built-in label cannot
    // replace it.
    if (Posicion >= kEtiquetasIncorporadas && !Texto.isEmpty() && archivo.open(QIODevice::ReadOnly)) {
      f.Lenguaje = TLenguajeEtiqueta::ZPL;
      // The file skips the first pass: the foot text is not filled in, so a {PIE} in it stays as
      // written, and the number of copies reaches it only through {COPIAS}.
      f.Plantilla = VistaBytes(archivo.readAll());
      return f;
    }
    f.Lenguaje = TLenguajeEtiqueta::TSPL;
    plantilla = PlantillaTSPL(TTSPL::T38x20);
  }
  // This pass knows only the foot's name, so the product placeholders stay in place for
  // LlenarEtiquetas. The foot is escaped and encoded for its field here.
  f.Plantilla = VistaBytes(Rellenar(plantilla, f.Lenguaje, {{kPie, TValor{Pie}}}));
  return f;
}

QStringList OpcionesCodigoEtiqueta() {
  return {QStringLiteral("Código de Producto"), QStringLiteral("Código de Barras"),
          QStringLiteral("Código de Barras 2")};
}

QString Codigo128Etiqueta(const QString& Codigo) {
  if (Codigo.isEmpty()) return QString();
  // The code is meant to follow a start in subset C, so ">6" changes to subset B wherever digit
  // pairs cannot be used. "1234" stays as it is, "123" becomes "12>63", a lone "7" becomes ">67"
  // and "AB1" becomes ">6AB1".
  if (!TodoDigitos(Codigo)) return QStringLiteral(">6") + Codigo;
  if (Codigo.size() % 2 == 0) return Codigo;
  return Codigo.left(Codigo.size() - 1) + QStringLiteral(">6") + Codigo.right(1);
}

TProductoEtiqueta ProductoEtiquetaDeFila(TDataSet& Fila) {
  const auto texto = [&](const QStringList& Nombres) {
    // The first column that exists decides, even when it is empty: a row with an empty sEAN does
    // not fall back to EAN.
    for (const QString& n : Nombres)
      if (const auto c = Fila.FindField(n)) return c->AsString().trimmed();
    return QString();
  };
  TProductoEtiqueta p;
  p.Codigo = texto({QStringLiteral("Codigo")});
  p.EAN = texto({QStringLiteral("sEAN"), QStringLiteral("EAN")});
  p.EAN2 = texto({QStringLiteral("sEAN2"), QStringLiteral("EAN2")});
  if (const auto c = Fila.FindField(QStringLiteral("Nombre"))) p.Nombre = c->AsString();
  for (int i = 0; i < 9; ++i) {
    // The first price's column has no number: index 0 reads Precio, index 1 Precio2 and index 8
    // Precio9. A column the row lacks counts as 0.
    const auto c = Fila.FindField(i == 0 ? QStringLiteral("Precio") : QStringLiteral("Precio%1").arg(i + 1));
    p.Precios[i] = c ? c->AsFloat() : 0;
  }
  return p;
}

QList<QByteArray> LlenarEtiquetas(const TFormatoEtiqueta& Formato, const QList<TProductoEtiqueta>& Productos,
                                  TCodigoEtiqueta Codigo, int Copias) {
  if (Formato.Lenguaje == TLenguajeEtiqueta::Reporte) return {};
  const QByteArray plantilla = Formato.Plantilla.toLatin1();
  int r = 1;
  // Finds how many labels lie side by side from the highest numbered code placeholder, five at
  // most. The closing brace is part of the search, so {CODIGO128} is not taken for a numbered one.
  for (int k = 5; k >= 2 && r == 1; --k)
    if (plantilla.contains("{CODIGO" + QByteArray::number(k) + "}")) r = k;
  const QString copias = QStringLiteral("^PQ") + QString::number(qMax(1, Copias));

  struct TPosicion {
    QString Codigo, Linea1, Precio;
  };
  QList<TPosicion> fila;
  QList<QByteArray> salida;
  for (qsizetype k = 0; k < Productos.size(); ++k) {
    const TProductoEtiqueta& p = Productos[k];
    const QString codigo = Codigo == TCodigoEtiqueta::Producto ? p.Codigo
                           : Codigo == TCodigoEtiqueta::Barras ? p.EAN
                                                               : p.EAN2;
    const QStringList lineas = LineasNombre(p.Nombre, Formato.Ancho, 4);
    TValores v;
    // An empty code leaves its placeholder in the label, as the operator sees it on the paper.
    if (!codigo.isEmpty()) v.insert(QStringLiteral("CODIGO"), TValor{codigo});
    // The value is a printer command. Escaped as data it would lose its '^' or have it written in
    // hexadecimal, and the count would print as text or vanish.
    v.insert(QStringLiteral("COPIAS"), TValor{copias, TModoValor::Crudo});
    // Passed without subset codes: they are added while filling, where the field's escaping is
    // known.
    v.insert(QStringLiteral("CODIGO128"), TValor{codigo, TModoValor::Codigo128});
    for (int i = 0; i < 4; ++i) v.insert(QStringLiteral("LINEA%1").arg(i + 1), TValor{lineas[i]});
    v.insert(QStringLiteral("PRECIO"), TValor{TextoMoneda(p.Precios[0])});
    // The underscore matters: {PRECIO_2} is this product's second price, whereas {PRECIO2} is the
    // first price of the second product on a label with several across.
    for (int i = 2; i <= 9; ++i) v.insert(QStringLiteral("PRECIO_%1").arg(i), TValor{TextoMoneda(p.Precios[i - 1])});
    v.insert(QStringLiteral("TALLE"), TValor{ExtraerTalle(p.Nombre)});
    if (r == 1) {
      salida << Rellenar(plantilla, Formato.Lenguaje, v);
      continue;
    }
    fila << TPosicion{p.Codigo, lineas[0], TextoMoneda(p.Precios[0])};
    // A row is written when it is full or the products run out. Four products at three across give
    // two rows, the second with one product.
    if (fila.size() < r && k + 1 < Productos.size()) continue;
    for (int i = 0; i < r; ++i) {
      // Places without a product get empty values, so no placeholder shows on the unused labels.
      // The plain names in v, such as {LINEA1}, belong to the last product of the row.
      const TPosicion pos = i < fila.size() ? fila[i] : TPosicion{};
      const QString n = QString::number(i + 1);
      v.insert(QStringLiteral("CODIGO") + n, TValor{pos.Codigo});
      v.insert(QStringLiteral("LINEA1_") + n, TValor{pos.Linea1});
      v.insert(QStringLiteral("PRECIO") + n, TValor{pos.Precio});
    }
    salida << Rellenar(plantilla, Formato.Lenguaje, v);
    // Without this the next row would start with the products already printed.
    fila.clear();
  }
  return salida;
}

QStringList FormatosPrecio() {
  return {QStringLiteral("Altura de 35 mm"),
          QStringLiteral("Hoja A4 (16)"),
          QStringLiteral("Hoja A4 (30)"),
          QStringLiteral("Hoja A4 (40)"),
          QStringLiteral("Hoja A4 (64)"),
          QStringLiteral("Hoja A4 (80)"),
          QStringLiteral("Hoja A4 Oferta (2)"),
          QStringLiteral("Hoja A4 Oferta (1)"),
          QStringLiteral("Hoja A4 Precio 1 y 2 (8)"),
          QStringLiteral("Hoja A4 Autoadhesivo 6.40 x 2.54"),
          QStringLiteral("Hoja A4 Autoadhesivo 4.80 x 2.54"),
          QStringLiteral("Hoja A4 Autoadhesivo 3.80 x 2.12"),
          QStringLiteral("Ancho 80mm"),
          QStringLiteral("Ancho 56mm"),
          QStringLiteral("Hoja A4 Precio y Precio Bulto (8)"),
          QStringLiteral("Hoja A4 (24)"),
          QStringLiteral("Ancho 57mm"),
          QStringLiteral("Ancho 80mm grande"),
          QStringLiteral("Hoja A4 Precio x1 y x3 (8)"),
          QStringLiteral("Hoja A4 (16) doble texto")};
}

// Parallel to FormatosPrecio: both lists have twenty entries in the same order, and the bound
// below depends on that number. Position 0 has a name there but no report, so it answers with an
// empty text just as a position out of range does.
QString ReporteFormatoPrecio(int Posicion) {
  static const char* const r[] = {"",
                                  "precios14",
                                  "precios30",
                                  "precios",
                                  "precios64",
                                  "precios80",
                                  "precios2",
                                  "precios1",
                                  "precios8",
                                  "preciosA4autoadhesivo",
                                  "preciosA4autoadhesivo480x254",
                                  "preciosA4autoadhesivo380x212",
                                  "precios80mm",
                                  "precios56mm",
                                  "precios8bulto",
                                  "precios24",
                                  "precios57mm",
                                  "nuevo80mm",
                                  "precios8x1x3",
                                  "precios16_doble_texto"};
  return Posicion >= 0 && Posicion < 20 ? QString::fromLatin1(r[Posicion]) : QString();
}

QByteArray EtiquetaPrecioEscPos(const QString& Nombre, double Precio) {
  // Two lines of 23 characters; the rest of a longer name is not printed.
  const QStringList l = LineasNombre(Nombre, 23, 2);
  QByteArray b;
  // Double-width characters (GS ! 0x10) and centred lines (ESC a 1), both undone before the cut so
  // they do not carry over to what is printed next.
  b += "\x1D\x21\x10\x1B\x61\x31";
  // The argument is a NUL byte, so the length is given: a plain C string would end before it and
  // the printer would take the next byte as the argument. Emphasis is switched off here because
  // the price line below switches it on and nothing after it switches it off, which matters when
  // labels follow one another.
  b += QByteArray("\x1B\x45\x00", 3);
  b += TextoImpresora(l[0]) + kCRLF + TextoImpresora(l[1]) + kCRLF;
  b += QByteArray("\x1D\x21\x00", 3) + kCRLF;
  b += "\x1D\x21\x10\x1B\x45\x01";
  b += TextoImpresora(QStringLiteral("  ") + TextoMoneda(Precio) + QStringLiteral("  ")) + kCRLF;
  b += QByteArray("\x1D\x21\x00", 3) + "\x1B\x61\x30" + kCRLF;
  // The cut command GS V 66 takes one more byte, the paper feed. The 0x0D is that argument and not
  // a line end, so it cannot be dropped.
  b += "\x1D\x56\x42\x0D\x0A";
  return b;
}
