#pragma once
// The stock reception of stored purchases apart from its windows: the list of purchases not yet
// received, their lines, the texts the two lists draw, the checks of the supplier's document data
// and the save.
//
// A reception confirms the supplier's document (point of sale, letter, number, date) and the
// quantity that actually arrived of each line. It writes no stock move: it updates the purchase
// header (document data and fRecepcion) and each line's rCantidad (received) and
// rCantidadOriginal (first ordered). A purchase that moves stock also moves rStock by the
// difference between what arrived and what was stored, so the counter never shows units that did
// not come; the next stock recalculation, which counts the lines' rCantidad, agrees with it.
//
// Nothing here raises unless said.

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <functional>

class TDataSet;
class TMemTable;

inline const char kTituloRecepcion[] = "Recepción de Stock";
inline const char kTituloErrorRecepcion[] = "Recepción de Compras - Error";
inline const char kTituloCancelarRecepcion[] = "Recepción de Compras - Cancelar";
inline const char kPreguntaCancelarRecepcion[] = "¿Seguro desea cancelar la recepción?\r\n";
inline const char kErrorGuardarRecepcion[] = "Hubo un error al guardar la compra / items.";

// A text as the lists draw it: three blanks on each side.
QString EnMarcoRecepcion(const QString& Texto);
// The supplier's name framed; one of 51 characters or more keeps its first 50 followed by "...   ".
QString ProveedorEnMarco(const QString& Nombre);

// One purchase awaiting reception, from one row of the list query.
struct TOrdenDeCompra {
  QString Carga;           // fCarga, local time text
  QString Comprobante;     // PPPP-NNNNNNNN, framed
  QString Cuit;            // framed
  QString FechaDocumento;  // local time text, framed
  QString id;
  QString Numero;  // idNumDoc as decimal text, framed
  qint64 PV = 0;
  QString TipoDoc;
  QString Proveedor;      // ProveedorEnMarco
  double TotalBruto = 0;  // signed by iAplicStock, as the query gives it

  static TOrdenDeCompra DesdeFila(TDataSet& Fila);
  // The four drawn columns: the document number, its date, the supplier and the CUIT.
  std::array<QString, 4> Columnas() const;
  // The right-hand amount: the gross total with the currency symbol.
  QString Importe() const;
};

// One purchase line, from one row of the items query.
struct TOrdenDeCompraItem {
  double Cantidad = 0;  // starts as rCantidad; what the operator edits
  double Maximo = 0;    // the larger of rCantidad and rCantidadOriginal
  QString id;
  qint64 NumeroLinea = 0;
  double PrecioU = 0;
  QString CodigoProducto;
  QString Producto;  // the line's concept when it has one, else the product's name

  static TOrdenDeCompraItem DesdeFila(TDataSet& Fila);
  // The four drawn columns (framed): line number, product code, product, unit price with currency.
  std::array<QString, 4> Columnas() const;
  // The right-hand text: the current quantity.
  QString Importe() const;
};

// The width of each of the four columns: the widest text of that column over all rows, as Medir
// measures it (0 for no rows).
std::array<int, 4> AnchosColumnasRecepcion(const QList<std::array<QString, 4>>& Filas,
                                           const std::function<int(const QString&)>& Medir);

// --- Queries ---------------------------------------------------------------------------------------

// The tax authority's document code, point of sale, CAE and expiry of a purchase, as a column of
// the list query (the list does not show it).
QString ColumnaImpresionCAE();
// The purchases not yet received (fRecepcion null or empty), not deleted, dated from Desde at
// local midnight to the end of Hasta, searched (when Buscar is not empty) in the supplier, the
// document date as listed, the gross total, the CUIT and the number; newest first.
QString SentenciaComprasARecibir(const QDate& Desde, const QDate& Hasta, const QString& Buscar);
// The purchase header, its lines as the items list shows them, and its stored lines.
QString SentenciaCompraARecibir(const QString& IdCompra);
QString SentenciaItemsARecibir(const QString& IdCompra);
QString SentenciaLineasARecibir(const QString& IdCompra);

// The purchases the query lists, in its order. False with the reason when it cannot be read.
[[nodiscard]] bool CargarOrdenesDeCompra(const QDate& Desde, const QDate& Hasta, const QString& Buscar,
                                         TMemTable& Consulta, QList<TOrdenDeCompra>& Ordenes, QString& Error);
// The purchase's header into Compra, its items into Items (through Vista, the display query) and
// then its stored lines into Lineas, the rows the save updates. False with the reason.
[[nodiscard]] bool CargarItemsDeCompra(const QString& IdCompra, TMemTable& Compra, TMemTable& Vista, TMemTable& Lineas,
                                       QList<TOrdenDeCompraItem>& Items, QString& Error);

// --- The save --------------------------------------------------------------------------------------

// The supplier's document as typed.
struct TDocumentoRecibido {
  QString Letra, PV, Numero;
  QDate Fecha;
};
// The first missing value's message (letter, then point of sale, then number), each followed by a
// line break; empty when all are there.
QString ControlarDocumentoRecibido(const TDocumentoRecibido& Documento);
// The document code stored after the reception: the typed letter replaces the letter of an
// invoice or credit note code ("CCA" with B gives "CCB", "CNA" with C "CNC"); budgets, delivery
// notes and their returns ("PDC", "RMC", "PSC") and any code not of those two kinds keep theirs,
// as does every code when the letter is not one letter of A to Z.
QString CodigoDocumentoRecibido(const QString& Codigo, const QString& Letra);

struct TResultadoRecepcion {
  bool Hecho = false;
  QString Error;  // the whole message for the box, empty on success
  // The stock each product gained (negative: lost), as stored.
  QMap<QString, double> Stock;
};

// Stores the reception: the header (the document data, fDocumento at the chosen date's local
// midnight and fRecepcion at today's, both as UTC text), every item's line (rCantidad the
// quantity, rCantidadOriginal the maximum) and, for a purchase that moves stock and is not
// cancelled, the stock of each changed line of this station's deposit, all in one transaction,
// each row marked for upload. Compra and Lineas are the loaded header and stored lines; they are
// not changed, so a failed save can be tried again. A purchase received meanwhile is refused. On
// success the main window's in-memory products take the same stock.
[[nodiscard]] TResultadoRecepcion GuardarRecepcion(TMemTable& Compra, TMemTable& Lineas,
                                                   const QList<TOrdenDeCompraItem>& Items,
                                                   const TDocumentoRecibido& Documento);
