#pragma once
// The stock recovery from the cloud: for every product of this station's deposit whose cloud
// stock differs from the local one, the product's local stock history (sales, stock moves and
// purchases with their cancellations) is compared line by line with the cloud's. Lines only the
// cloud has are downloaded into the local database; lines only this station has are marked for
// upload (UpdatedOn emptied), for the synchronisation run that follows. The stock itself is not
// written: it follows from the history at the next recalculation.
//
// A line is the pair (line id, signed quantity), so a sale line and its cancellation, which
// share the id with opposite quantities, are matched apart. A downloaded line goes only into
// "VentasItems", "MovStockItems" or "ComprasItems" (the cloud's `tabla`, any letter case); any
// other name the cloud gives makes that product's result "FALLO" and stores nothing for it.

#include "platform/json.h"

#include <QList>
#include <QString>
#include <functional>

class TMemTable;

// One result of the list: a product whose cloud stock differs.
struct TEntradaRecuperacion {
  QString Producto;  // sCodProducto + " - " + sNombre
  QString Estado;    // "SIN DIFERENCIAS EN ITEMS", "FALLO", "DESCARGADOS n ITEMS"..., "ERROR: "...
  double Local = 0;
  double Web = 0;
};

// One row of a product's comparison table.
struct TLineaComparacion {
  QString Origen;  // "WEB" or "LOCAL"
  QString uuid;
  QString Tabla;
  QString Descripcion;
  double Cantidad = 0;
  QString Fecha;
  QString Operador;
};

// The local stock history of a product in a deposit number: six selects (sales, cancelled sales,
// applied stock moves, cancelled ones, stock-moving purchases, cancelled ones) with Fecha,
// Carga, Descripcion, Tipo, Cantidad, Operador, uuid, Encontrado ('no') and Tabla, ordered by
// Carga. The product id is quoted.
QString SentenciaHistorialRecuperacion(const QString& idProducto, int Deposito);

// The table a cloud line may be stored into, spelled as the program spells it; empty for any
// name other than VentasItems, MovStockItems and ComprasItems (letter case ignored).
QString TablaDescargable(const QString& Tabla);

// A cloud quantity: a JSON number as it is; a text read as a number with '.' as the decimal point,
// or with the locale's separator when that fails; 0 otherwise.
double CantidadJson(const TJsonValor* Valor);

// The comparison of a product: each cloud line (an array of objects) looked up in the local
// history Historial (a loaded SentenciaHistorialRecuperacion) by uuid and Cantidad, the local row
// found marked Encontrado 'si'; the cloud lines not found as "WEB" rows, then the local rows not
// found as "LOCAL" rows. SoloWeb and SoloLocal count them.
QList<TLineaComparacion> CompararHistorial(const TJsonValor& LineasNube, TMemTable& Historial, int& SoloWeb,
                                           int& SoloLocal);

// The result text of a product whose comparison is done.
QString ResultadoRecuperacion(bool Fallo, int SoloWeb, int SoloLocal);

// A stock figure as the list and the log show it: the locale's decimal separator, no grouping.
QString TextoStockRecuperacion(double Valor);
// One line of the saved log: caption ; result ; Local: n ; Web: m.
QString LineaRegistroRecuperacion(const TEntradaRecuperacion& Entrada);
// Writes the log (one line per entry, UTF-8); false with the reason when the file cannot be written.
[[nodiscard]] bool GuardarRegistroRecuperacion(const QString& Archivo, const QList<TEntradaRecuperacion>& Entradas,
                                               QString& Error);

// A cloud path piece: the text percent-encoded, fit for a path segment or a query value.
QString CodificarParaRuta(const QString& Texto);

// The run. Productos is the caller's in-memory product table (id, sCodProducto, sNombre, rStock);
// its filter is switched off. The hooks are optional and called on the calling thread.
class TRecuperacionStock {
public:
  explicit TRecuperacionStock(TMemTable& Productos) : m_productos(Productos) {}

  // The number of cloud entries once they are known.
  std::function<void(int Total)> Inicio;
  // Before each cloud entry, with its 0-based position.
  std::function<void(int Posicion)> Posicion;
  // After each cloud entry, so the screen can repaint.
  std::function<void()> Repintar;
  // A differing product is being processed (its entry without result yet), then its result.
  std::function<void(const TEntradaRecuperacion&)> EntradaIniciada;
  std::function<void(const TEntradaRecuperacion&)> EntradaTerminada;

  // Runs the whole recovery; the entries in order. A failure of the run itself (no deposit, the
  // stock list refused or unreadable) ends it early with Error set; the entries so far stay.
  QList<TEntradaRecuperacion> Ejecutar(QString& Error);

  // The deposit id: Depositos.id of this station's deposit number; empty when there is none.
  static QString IdDepositoLocal();
  // Processes one differing product: its result text. Never raises: a failure gives "ERROR: "
  // with the reason.
  QString ProcesarProducto(const QString& idProducto, const QString& IdDeposito);

private:
  TMemTable& m_productos;
};
