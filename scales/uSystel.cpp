/*
 * Builds the byte messages for a Systel scale and sends nothing itself. The configuration
 * functions and RegistroPLUSystel produce the data part, and MensajeSystel joins such a part to
 * its command and adds the check byte. PluSystel turns a product code into the number that
 * ProductoSystelDeFila takes, and RegistroPLUSystel lays the resulting product out in fixed-width
 * fields. No state is kept between calls.
 */
#include "scales/uSystel.h"

#include "data/globales_fiscal.h"
#include "scales/utransportebalanza.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A text sent as it is stored still must not carry a control byte.
QString SinControles(QString Texto) {
  // Each control character becomes one space, so the length of the text stays the same.
  for (QChar& c : Texto)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
  return Texto;
}

// Latin-1 gives one byte per character, so widths counted in characters hold in bytes; UTF-8 would
// need two for "ñ".
QByteArray Bytes(const QString& Texto) { return Texto.toLatin1(); }

QByteArray Numero(int n, double Valor) { return Bytes(NumeroACerosIzquierda(n, Valor)); }

QByteArray Texto(const QString& Valor, int n) { return Bytes(TextoFijoBalanza(Valor, n)); }

struct TPatronSystel {
  const char* Importe;
  const char* Peso;
};
// By label layout 1 to 6.
constexpr std::array<TPatronSystel, 6> kPatrones{{
    {"PPPPPIIIII", "PPPPPCCCCC"},
    {"PPPPIIIIII", "PPPPCCCCCC"},
    {"PPPPPIIIIII", "PPPPPCCCCCC"},
    {"PPPPPIIIIIII", "PPPPPCCCCCCC"},
    {"PPPIIIIIII", "PPPCCCCCCC"},
    {"PPPPPPIIIII", "PPPPPPCCCCC"},
}};

// What follows the section field of every PLU record.
QByteArray RellenoPLU() { return QByteArray(8, '0') + "N" + QByteArray(30, ' ') + QByteArray(69, '0') + "N"; }

}  // namespace

QByteArray MensajeSystel(const QByteArray& Comando, const QByteArray& Datos) {
  return AgregarChecksumXOR(QByteArray(1, kInicioMensajeSystel) + Comando + Datos);
}

QString PatronCodigoBarrasSystel(int Contiene, int Formato) {
  // Checked before the subtraction, as Formato 0 would index outside the table. Formato 3 gives
  // "PPPPPIIIIII" for Contiene 0 and "PPPPPCCCCCC" otherwise.
  if (Formato < 1 || Formato > int(kPatrones.size())) return {};
  const TPatronSystel& p = kPatrones[size_t(Formato - 1)];
  return QString::fromLatin1(Contiene == 0 ? p.Importe : p.Peso);
}

QString PatronSumaSystel(const QString& CodigoSuma) {
  const QString codigo = SinControles(CodigoSuma);
  // For example, "123" becomes "123IIIIIII".
  return codigo.size() >= 10 ? codigo : codigo + QString(10 - codigo.size(), QLatin1Char('I'));
}

QByteArray DatosEmpresaSystel(const QString& NombreComercial, const QString& Domicilio) {
  return Texto(NombreComercial, 18) + Texto(Domicilio, 34);
}

QByteArray DatosTextoTiendaSystel(const QString& NombreComercial, const QString& LineaTexto) {
  return Texto(NombreComercial + QStringLiteral(" [") + LineaTexto + QStringLiteral("]"), 100);
}

QByteArray DatosCodigoPrecioSystel(const QString& Prefijo, const QString& Patron) {
  return Bytes(SinControles(Prefijo) + SinControles(Patron));
}

QByteArray DatosCodigoDosSystel(const QString& Prefijo, const QString& Patron) {
  return Texto(Prefijo, 2) + Bytes(SinControles(Patron));
}

QByteArray DatosDecimalesSystel(int Decimales) { return QByteArray::number(Decimales); }

QByteArray DatosSeccionSystel() { return Texto(QStringLiteral("01GENERAL"), 20); }

QByteArray DatosFechaHoraSystel(const QDateTime& Momento) {
  // In Qt's format mm is minutes and MM the month, so the case of these letters matters.
  return Bytes(Momento.toString(QStringLiteral("HHmmssddMMyy")));
}

std::optional<qint64> PluSystel(const QString& Codigo) {
  bool ok = false;
  const qint64 plu = Codigo.trimmed().toLongLong(&ok);
  if (!ok || plu < 0 || plu > kMaximoPluSystel) return std::nullopt;
  return plu;
}

double PrecioEscaladoSystel(double Precio, int Decimales) {
  switch (Decimales) {
    case 2: return Precio * 100;
    case 1: return Precio * 10;
    default: return Precio;
  }
}

TProductoSystel ProductoSystelDeFila(TDataSet& Filas, qint64 Plu) {
  TProductoSystel p;
  p.Plu = Plu;
  p.Nombre = TextoCampoBalanza(Filas, QStringLiteral("Nombre"));
  p.Precio = NumeroCampoBalanza(Filas, QStringLiteral("Precio"));
  p.Precio2 = NumeroCampoBalanza(Filas, QStringLiteral("Precio2"));
  // Clamped before the conversion, so that no stored value overflows the whole number.
  p.DiasVencimiento =
      int(std::clamp(std::round(NumeroCampoBalanza(Filas, QStringLiteral("iDiasVencimiento"))), -1.0, 10000.0));
  p.PorUnidad = TextoCampoBalanza(Filas, QStringLiteral("bEsFraccionado")).trimmed() == QLatin1String("F");
  return p;
}

QByteArray RegistroPLUSystel(const TProductoSystel& p, int Decimales) {
  const double precio1 = PrecioEscaladoSystel(p.Precio, Decimales);
  // Zero is tested on the stored value: Precio 12.5, Precio2 0 and two decimals give 1250 for both
  // prices.
  const double precio2 = p.Precio2 == 0 ? precio1 : PrecioEscaladoSystel(p.Precio2, Decimales);
  // ProductoSystelDeFila lets -1 to 10000 through, so the limits of the four-digit field are
  // applied here: 10000 becomes 9999 and -1 becomes 0.
  const int vencimiento = std::clamp(p.DiasVencimiento, 0, 9999);
  // The fields up to the unit letter take 4+18+6+6+5+2+4+1 = 46 characters and the filler 109,
  // which makes 155. The PLU goes in twice, at 4 and at 5 digits.
  return Numero(4, double(p.Plu)) + Texto(p.Nombre, 18) + Numero(6, precio1) + Numero(6, precio2) +
         Numero(5, double(p.Plu)) + "01" + Numero(4, vencimiento) + (p.PorUnidad ? "U" : "P") + RellenoPLU();
}
