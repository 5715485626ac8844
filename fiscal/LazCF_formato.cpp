// The text and number routines the command builders share. Nothing here reads the process
// locale: a printer field is the same bytes under any language setting.
#include "fiscal/LazCF.h"

#include "data/globales_fiscal.h"
#include "printing/uimpresion.h"

namespace {

// The cast matters: where char is signed, accented bytes from 0x80 up would be negative and be
// trimmed as blanks.
bool EsBlancoOControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Returns -1 for a character that is not a hexadecimal digit. HexAEntero then counts it as 0,
// while NibblesFiscat leaves the character as it was.
int ValorHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Only the ends are trimmed. A text made up of blanks and control characters gives an empty
// result.
QByteArray RecortarControl(const QByteArray& Texto) {
  qsizetype inicio = 0;
  qsizetype fin = Texto.size();
  while (inicio < fin && EsBlancoOControl(Texto.at(inicio))) ++inicio;
  while (fin > inicio && EsBlancoOControl(Texto.at(fin - 1))) --fin;
  return Texto.mid(inicio, fin - inicio);
}

QByteArray Utf8AAnsi(const QString& Texto) { return TextoAWindows1252(Texto); }

// The width is counted in Windows-1252 bytes, after the conversion. With N = 5, "Ana" becomes
// "ANA" and two blanks; a longer text is cut and a negative N gives nothing.
QByteArray TextoAncho(int N, const QString& Texto) {
  QByteArray bytes = Utf8AAnsi(Texto.toUpper());
  if (N < 0) N = 0;
  if (bytes.size() > N) return bytes.left(N);
  return bytes + QByteArray(N - bytes.size(), ' ');
}

// 42 to eight places gives "00000042". A number longer than N is not cut.
QString EnteroACeros(int N, qint64 X) { return RellenarIzquierda(QString::number(X), N, QLatin1Char('0')); }

QString RellenarCeros(const QString& Texto, int N) {
  qsizetype inicio = 0;
  qsizetype fin = Texto.size();
  while (inicio < fin && Texto.at(inicio).unicode() <= 0x20) ++inicio;
  while (fin > inicio && Texto.at(fin - 1).unicode() <= 0x20) --fin;
  return RellenarIzquierda(Texto.mid(inicio, fin - inicio), N, QLatin1Char('0'));
}

QString RellenarIzquierda(const QString& Texto, int N, QChar Caracter) { return Texto.rightJustified(N, Caracter); }

QByteArray ImporteSinSeparadores(int W, int D, Currency X) {
  (void)W;  // the field width only adds blanks, which the result drops
  if (D < 0) D = 0;
  // The amount is rounded to four decimals at most and zeros make up the rest: 12.5 with D = 2
  // gives "1250", with D = 6 "12500000".
  const int decimales = D > 4 ? 4 : D;
  QByteArray texto = X.Redondear(decimales, TRedondeo::MitadLejosDeCero).ATexto(decimales).toLatin1();
  if (D > decimales) texto += QByteArray(D - decimales, '0');
  QByteArray salida;
  salida.reserve(texto.size());
  for (const char c : texto)
    if (c != ' ' && c != ',' && c != '.') salida.append(c);
  return salida;
}

QByteArray HexATexto(const QByteArray& Texto) { return HexATexto(QString::fromLatin1(Texto)); }

// A character that is not a digit still takes a place, so "1G" gives 16. Beyond sixteen digits
// only the lowest 64 bits remain.
qint64 HexAEntero(const QByteArray& Texto) {
  quint64 valor = 0;
  for (const char c : Texto) {
    const int d = ValorHexa(c);
    valor = valor * 16 + quint64(d < 0 ? 0 : d);
  }
  return qint64(valor);
}

// A bit outside 0 to 15 reads as clear, which also keeps the shift in range.
bool BitActivo(int Palabra, int Bit) { return Bit >= 0 && Bit <= 15 && (Palabra & (1 << Bit)) != 0; }

// Skips whatever is not a digit: "20-12345678-6" gives 20123456786. Without digits the result is
// 0.
qint64 SoloDigitosAEntero(const QString& Texto) {
  qint64 valor = 0;
  int cifras = 0;
  for (const QChar c : Texto) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
    // Eighteen digits fit a signed 64-bit number; a registration number never has more.
    if (++cifras > 18) break;
    valor = valor * 10 + (c.unicode() - '0');
  }
  return valor;
}

// The XOR of all the bytes: 31 and 32 give 03, and an empty text gives 0.
char CalcularLRC(const QByteArray& Texto) {
  char lrc = 0;
  for (const char c : Texto) lrc = char(lrc ^ c);
  return lrc;
}

// Each byte follows a blank and has no leading zero: 05 4A gives " 5 4A".
QString TextoAHexa(const QByteArray& Bytes) {
  QString salida;
  salida.reserve(Bytes.size() * 3);
  for (const char c : Bytes) salida += QString::asprintf(" %X", unsigned(static_cast<unsigned char>(c)));
  return salida;
}

// Digits stay the same and A to F become the characters 0x3A to 0x3F, so "005C" is sent as "005<".
QByteArray NibblesFiscat(const QByteArray& Texto) {
  QByteArray salida = Texto;
  for (char& c : salida) {
    const int d = ValorHexa(c);
    if (d >= 0) c = char(0x30 + d);
  }
  return salida;
}

// The high half of each byte comes first: 0x12 gives "12". A half above 9 is not refused and gives
// a character from ':' to '?'.
QByteArray BCDATexto(const QByteArray& Bytes) {
  QByteArray salida;
  salida.reserve(Bytes.size() * 2);
  for (const char c : Bytes) {
    const unsigned char b = static_cast<unsigned char>(c);
    salida.append(char(0x30 + (b >> 4)));
    salida.append(char(0x30 + (b & 0x0F)));
  }
  return salida;
}

// Patron must hold one conversion for a double. "%8.2f" with 3.5 gives "3.50", the padding
// removed.
QByteArray TextoConPunto(const char* Patron, double X) {
  // QString::asprintf formats with the C locale; the comma is replaced all the same, as the
  // printers read only a point.
  QByteArray texto = QString::asprintf(Patron, X).toLatin1();
  qsizetype inicio = 0;
  while (inicio < texto.size() && texto.at(inicio) == ' ') ++inicio;
  texto.remove(0, inicio);
  texto.replace(',', '.');
  return texto;
}
