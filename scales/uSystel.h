#pragma once
// The Systel Cuora Max's messages, built without any I/O: the message frame with its check byte,
// the commands of an upload, the configuration texts, the barcode patterns and the PLU record.
// Every text field blanks control bytes first, so that no value can fake the frame's start byte.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The byte every message starts with.
inline constexpr char kInicioMensajeSystel = '\x14';

// The commands of an upload (one or two bytes each), in the order a run sends them.
inline const QByteArray kSystelApertura = QByteArrayLiteral("\x17");
inline const QByteArray kSystelEmpresa = QByteArrayLiteral("\x11");
inline const QByteArray kSystelTextoTienda = QByteArrayLiteral("\x06");
inline const QByteArray kSystelCodigoPrecio = QByteArrayLiteral("\x08P");
inline const QByteArray kSystelCodigoUnidad = QByteArrayLiteral("\x08U");
inline const QByteArray kSystelCodigoSuma = QByteArrayLiteral("\x08S");
inline const QByteArray kSystelDecimales = QByteArrayLiteral("*");
inline const QByteArray kSystelSeccion = QByteArrayLiteral("\x0A");
inline const QByteArray kSystelFechaHora = QByteArrayLiteral("\x10");
inline const QByteArray kSystelPLU = QByteArrayLiteral("=");
inline const QByteArray kSystelCierre = QByteArrayLiteral("\x19");

// The highest PLU number the scale keeps; products above it (or below 0) are not sent.
inline constexpr qint64 kMaximoPluSystel = 8000;

// One message: the start byte, the command, the data, and the exclusive or of all of them.
QByteArray MensajeSystel(const QByteArray& Comando, const QByteArray& Datos = {});

// The barcode pattern of a scale label: by the label layout (1 to 6) and whether its value field
// holds an amount (Contiene 0) or a weight (anything else). Empty for any other layout.
QString PatronCodigoBarrasSystel(int Contiene, int Formato);
// The sum code followed by "I" up to 10 characters; the code alone when it already has 10 or
// more.
QString PatronSumaSystel(const QString& CodigoSuma);

// The data of each configuration message.
QByteArray DatosEmpresaSystel(const QString& NombreComercial, const QString& Domicilio);
QByteArray DatosTextoTiendaSystel(const QString& NombreComercial, const QString& LineaTexto);
// The "P" code carries the prefix as stored; the "U" and "S" codes carry it at two characters.
QByteArray DatosCodigoPrecioSystel(const QString& Prefijo, const QString& Patron);
QByteArray DatosCodigoDosSystel(const QString& Prefijo, const QString& Patron);
QByteArray DatosDecimalesSystel(int Decimales);
QByteArray DatosSeccionSystel();
// "HHMMssddmmyy": hours, minutes, seconds, day, month, year.
QByteArray DatosFechaHoraSystel(const QDateTime& Momento);

// The PLU number of a product code: the code trimmed, read as a whole number. Empty when it is
// not a number or outside 0 to 8000: such a product is not sent.
std::optional<qint64> PluSystel(const QString& Codigo);
// A price in the scale's units by the label's decimals: 2 x100, 1 x10, 0 (or any other value)
// as it is.
double PrecioEscaladoSystel(double Precio, int Decimales);

struct TProductoSystel {
  qint64 Plu = 0;
  QString Nombre;
  double Precio = 0;
  double Precio2 = 0;  // 0: the scale gets Precio twice
  int DiasVencimiento = 0;
  bool PorUnidad = false;  // sold by unit ("F" in bEsFraccionado), else weighed
};
class TDataSet;
// The product of the current row: Nombre, Precio, Precio2, iDiasVencimiento (clamped to a whole
// number of days) and bEsFraccionado ("F" sold by unit).
TProductoSystel ProductoSystelDeFila(TDataSet& Filas, qint64 Plu);

// The 155 characters of one PLU record.
QByteArray RegistroPLUSystel(const TProductoSystel& Producto, int Decimales);
