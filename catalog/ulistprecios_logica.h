#pragma once
// The price list editor's rules apart from its window: the rounding steps, the SQL expressions
// of the base price, the margin factor and the new price, the list's statement with its
// conditions, and what one ticked row writes into its product.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

enum class TBasePrecio { Costo, UltimaCompra, Venta };                // "Usar como precio base:"
enum class TMargenPrecio { VentaSobreCosto, DelProducto, Manual };    // the margin rule

// The rounding steps offered: with decimals the company's separator inside "0,10" … "100,00",
// without them 10, 100, 1000, 10000.
QStringList PasosRedondeo(bool ConDecimales, QChar Separador);
// A step's text as a number, either "," or "." as its decimal point; 0.1 when it is not a
// positive number.
double ValorPasoRedondeo(const QString& Texto);

// The price column of a list ("rPrecioU", "rPrecioU2" … "rPrecioU7").
QString CampoListaPrecios(int Lista);
// The latest purchase price of the product, its cost when it was never bought.
QString ExpresionUltimaCompra();
QString ExpresionBase(TBasePrecio Base, int Lista);
QString ExpresionFactor(TMargenPrecio Margen, int Lista, double MargenManual);
// F × B, rounded to the nearest multiple of Paso when it is given.
QString ExpresionPrecioNuevo(const QString& Factor, const QString& Base, std::optional<double> Paso);

struct TFiltrosListaPrecios {
  int VersionDatos = 0;
  int Lista = 1;
  TBasePrecio Base = TBasePrecio::Costo;
  TMargenPrecio Margen = TMargenPrecio::VentaSobreCosto;
  double MargenManual = 30;
  std::optional<double> Paso;    // the rounding step when rounding is ticked

  bool Familia = false;
  QString IdFamilia, TextoFamilia;
  bool Proveedor = false;
  QString IdProveedor;
  bool SoloActivos = false;
  bool SinPrecioCero = false;    // the branch hides products whose price is 0
  bool ConCompras = false;       // bought in the last DiasCompras days
  int DiasCompras = 1;
  bool Modificaciones = false;   // as the product list's: "Con"/"Sin" in the last UltDias units
  int UltDias = 1;
  bool EnHoras = false;
  bool Con = true;
  bool LoginEnNube = false;
  QString CampoBusqueda = QStringLiteral("sNombre");
  QString Busqueda;
  QDateTime Ahora;               // the clock's now; the windows end there (UTC)
};

QString CondicionesListaPrecios(const TFiltrosListaPrecios& F);
QString SentenciaListaPrecios(const TFiltrosListaPrecios& F);

// What one ticked row writes into its product. Precio null: the row has no new price (a cost of
// 0 under the price-over-cost margin) and nothing is written.
struct TFilaCambioPrecio {
  QVariant PrecioNuevo, Margen, CostoU, UltCompra;
};
struct TCambioPrecio {
  bool Escribir = false;
  double Precio = 0;                 // into CampoListaPrecios(Lista)
  std::optional<double> Margen;      // into rMargenGanancia
  std::optional<double> Costo;       // into rCostoU
};
TCambioPrecio CambioDePrecio(const TFilaCambioPrecio& Fila, int Lista, TBasePrecio Base, bool ModificarCosto,
                             double CostoActual);
