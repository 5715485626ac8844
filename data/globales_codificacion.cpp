// The encoders shared by the scale records and the barcodes: the EAN check digit, fixed-width
// numeric and text fields, and the checksums that end a scale record.
#include "data/globales.h"

#include <charconv>
#include <cmath>

namespace {

// The two characters of a checksum byte: one per nibble, high first, each 0x30 + the nibble
// ('0' to '9', then ':' ';' '<' '=' '>' '?').
QByteArray CaracteresChecksum(unsigned suma) {
  const unsigned byte = suma & 0xFFu;
  QByteArray r;
  r.append(char(0x30 + (byte >> 4)));
  r.append(char(0x30 + (byte & 0x0Fu)));
  return r;
}

int ValorHex(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

// One code point outside ASCII as the scale's character set takes it: a letter with accents
// becomes its plain letter (the best fit of the US-ASCII conversion), anything else "?".
char AsciiDe(char32_t punto) {
  if (punto == 0x00A0) return ' ';
  const QString descompuesto = QString::fromUcs4(&punto, 1).normalized(QString::NormalizationForm_D);
  if (descompuesto.isEmpty() || descompuesto.at(0).unicode() >= 0x80) return '?';
  for (int i = 1; i < descompuesto.size(); ++i)
    if (!descompuesto.at(i).isMark()) return '?';
  return char(descompuesto.at(0).unicode());
}

}  // namespace

QString CalcularDigitoEAN(const QString& codigo) {
  int suma = 0;
  int peso = 3;
  for (qsizetype i = codigo.size() - 1; i >= 0; --i) {
    const char16_t c = codigo.at(i).unicode();
    if (c < '0' || c > '9') return QStringLiteral("11");
    suma += (c - '0') * peso;
    peso = peso == 3 ? 1 : 3;
  }
  const int r = suma % 10;
  return QString::number(r == 0 ? 0 : 10 - r);
}

QString NumeroACerosIzquierda(int n, double valor) {
  if (n <= 0) return QString();
  if (!std::isfinite(valor)) return QString(n, QLatin1Char('0'));
  double entero = std::round(valor);  // a half away from zero
  const bool negativo = entero < 0;
  if (entero == 0) entero = 0;  // no "-0"
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(entero), std::chars_format::fixed, 0);
  QString digitos = QString::fromLatin1(buf, res.ptr - buf);
  if (digitos.size() < n) digitos = QString(n - digitos.size(), QLatin1Char('0')) + digitos;
  const QString texto = negativo ? QLatin1Char('-') + digitos : digitos;
  return texto.left(n);
}

QString TextoAASCII(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (char32_t punto : texto.toUcs4())
    r.append(QLatin1Char(punto < 0x80 ? char(punto) : AsciiDe(punto)));
  return r;
}

QString TextoAFijoMayusculas(const QString& texto, int n) {
  if (n <= 0) return QString();
  QString r = TextoAASCII(texto.toUpper());
  if (r.size() > n) return r.left(n);
  return r + QString(n - r.size(), QLatin1Char(' '));
}

QByteArray AgregarChecksumXOR(const QByteArray& texto) {
  unsigned char x = 0;
  for (char c : texto) x ^= static_cast<unsigned char>(c);
  return texto + QByteArray(1, char(x));
}

QByteArray AgregarChecksumBalanza(const QByteArray& registro) {
  unsigned suma = 2;
  for (char c : registro) suma += static_cast<unsigned char>(c);
  return registro + CaracteresChecksum(suma);
}

QByteArray AgregarChecksumBalanzaTipo(const QByteArray& registro) {
  unsigned suma = 2;
  if (registro.size() > 1) {
    const char tipo = registro.at(0);
    if (tipo >= 'A' && tipo <= 'N') suma += static_cast<unsigned char>(tipo);
  }
  for (qsizetype i = 1; i < registro.size(); ++i) suma += static_cast<unsigned char>(registro.at(i));
  return registro + CaracteresChecksum(suma);
}

QByteArray HexATexto(const QString& texto) {
  QByteArray r;
  r.reserve(texto.size() / 2);
  for (qsizetype i = 0; i + 1 < texto.size(); i += 2) {
    const int alto = ValorHex(texto.at(i));
    const int bajo = ValorHex(texto.at(i + 1));
    r.append(alto < 0 || bajo < 0 ? char(0) : char(alto * 16 + bajo));
  }
  return r;
}
