#pragma once
// The purchases tab without its widgets: the list's statement and those of the selected
// purchase's items and payments, which commands a listed purchase allows, the columns its exports
// write, cancelling a stored purchase and turning it into its credit note.

#include <QDate>
#include <QString>
#include <QStringList>

class TMemTable;

// --- The list ----------------------------------------------------------------------------------

// What the filter panel holds when the list is asked for.
struct TFiltroCompras {
  QDate Desde, Hasta;   // local days, both whole
  int Estado = -1;      // -1 unticked; 0 "Anuladas", 1 "No Anuladas"
  int Condicion = -1;   // -1 unticked; 0 "Contado", 1 "Credito"
  QString CampoBuscar;  // the column a title click chose; empty: the supplier's name
  QString TextoBuscar;
};
// The whole statement of the purchases list: every point of sale, no right asked, deleted
// purchases never listed, amounts times iAplicStock (credit notes negative). The search goes on
// the listed value of CampoBuscar (one of the list's columns; anything else, or empty, searches
// the supplier's name).
QString SentenciaListaCompras(const TFiltroCompras& Filtro);
// The items of one purchase, in line order; for a "CCA" the unit price net of tax.
QString SentenciaItemsCompra(const QString& IdCompra, const QString& TipoDoc);
// The cash movements of one purchase, newest first (the sales tab's payments dataset shows them).
QString SentenciaPagosCompra(const QString& IdCompra);

// The values of the listed purchase the tab's commands read.
struct TFilaCompra {
  QString Id, idTipoDoc, bAnulado;
};
// The current row of the list; a default row when the table is closed or empty.
TFilaCompra FilaCompraActual(const TMemTable& Compras);

// Which of the row's commands show (the items' export shows when there are items).
struct TComandosFilaCompra {
  bool Anular = false, Exportar = false, GenerarNC = false;
};
TComandosFilaCompra ComandosFilaCompra(const TFilaCompra& Fila);

// The columns the two exports write, in order.
const QStringList& CamposExportarCompras();
const QStringList& CamposExportarComprasItems();

// --- Cancelling and crediting -------------------------------------------------------------------

struct TResultadoCompra {
  bool Hecho = false;
  QString Error;          // the reason, without the operator's prefix
  QString IdNotaCredito;  // the credit note stored
};

inline const char kCompraYaAnulada[] = "El comprobante ya está anulado.";
inline const char kCompraConNotaCredito[] = "La compra tiene una nota de crédito. Anule primero la nota de crédito.";
inline const char kNotaCreditoCompraAnulada[] = "No se puede generar la nota de crédito de una compra anulada.";
inline const char kCompraYaAcreditada[] = "La compra ya tiene una nota de crédito.";
inline const char kCompraEsNotaCredito[] = "El comprobante ya es una nota de crédito.";

// Cancels the stored purchase in one transaction: the purchase marked cancelled with zero totals,
// when it moved stock (bAfectarStock 'T') the stock of its lines taken back, and one reversing
// movement ("ANULACION COMPRA" + the kind) per movement of the purchase in this point of sale's
// open box (taken first). After the commit the in-memory Productos (when given) follows the file.
// Refused: a purchase already cancelled (kCompraYaAnulada) and one with a live credit note
// (kCompraConNotaCredito). Nothing is written when it fails. Login: the operator's login name
// (the movements carry it without the realm). Never raises.
TResultadoCompra AnularCompraGuardada(const QString& IdCompra, const QString& Login, TMemTable* Productos);

// The credit-note type of a purchase type ("CCA" -> "CNA" ... "PDC" -> "PSC"; others unchanged).
QString TipoNotaCreditoCompra(const QString& TipoDoc);

// Stores the purchase's credit note in one transaction: the new Compras row (mapped type, same
// point of sale, number and amounts, iAplicStock -1), a copy of every item, when the purchase
// moved stock its lines' quantities taken off the products, and one reversing movement
// ("ANULACION " + the kind) per movement of the purchase, carrying the credit note's id. After the
// commit the in-memory Productos (when given) follows the file. Refused before writing: a
// cancelled purchase (kNotaCreditoCompraAnulada), a credit note itself (iAplicStock -1,
// kCompraEsNotaCredito) and a
// purchase already credited (kCompraYaAcreditada). Errors carry "Error guardando Compra: " or
// "Error guardando Compras Items: " + line break + the reason. Login: the operator's login name.
// Never raises.
TResultadoCompra GenerarNotaCreditoCompra(const QString& IdCompra, const QString& Login, TMemTable* Productos);
