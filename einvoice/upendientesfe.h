#pragma once
// The pending electronic documents as the pending-invoicing window shows them: sales numbered
// under a CAEA and not yet informed, and pending sales ("PSP", "NCP") still to become electronic
// invoices. The list statement and its filter, the counters of authorised sales and their label
// texts, the items and payments of one sale, the marking of a sale as informed, the row style,
// the texts of the questions and today's report log. No widgets: TfrmConvertirPSPaFV shows what
// these give.
//
// Every value written into a statement is an SQL text literal (single quotes doubled): the sale
// id, the dates, the search text (whose '%' and '_' match themselves); the searched column is
// accepted only from the list's own column names.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// The two kinds of pending documents the window lists, in the order of its combo.
enum class TPendientesFE { CAEAPorInformar = 0, PSPPorFacturar = 1 };

// The column that selects the pending CAEA sales and the one that marks them informed.
inline constexpr const char* kColumnaPVCAEA = "idPVCAEA";
inline constexpr const char* kColumnaCAEAInformado = "fCAEAInformado";
// Whether a column list of Ventas (any letter case) carries both CAEA columns.
bool TieneColumnasCAEA(const QStringList& ColumnasVentas);

// What the list statement depends on.
struct TFiltroPendientesFE {
  TPendientesFE Tipo = TPendientesFE::CAEAPorInformar;
  bool ConCAEA = true;         // Ventas has idPVCAEA and fCAEAInformado
  bool FiltroDeFecha = false;  // applies to "PSP por facturar" only
  QDate Desde, Hasta;          // local days: from the start of Desde to the end of Hasta
  bool SoloEstePV = false;     // only the sales whose idPV is IdPV
  int IdPV = 0;
  QString Busqueda;            // "PSP por facturar" only; empty: no search
  QString ColumnaBusqueda = QStringLiteral("sRazonSocial");  // one of the list's column names
  bool VerVentas = true;       // the operator holds "actVerVentas"; without it the first 10 sales, unfiltered
};

// The list's column names, in order (the CAEA ones only with ConCAEA).
QStringList ColumnasPendientesFE(bool ConCAEA);
// Whether a name (any letter case) is one of the list's columns; the search takes no other.
bool EsColumnaBusquedaPendientesFE(const QString& Campo, bool ConCAEA);

// The list's SELECT: the sales with their customer (or "--CLIENTE ELIMINADO--"), the document
// in local time, the signed amounts and the printed CAE text, by document date. A search column
// that is not one of the list's searches the customer's name. Never raises.
QString SentenciaPendientesFE(const TFiltroPendientesFE& Filtro);

// The counters of authorised sales, over every point of sale: sales above 0.3 not deleted nor
// voided, within the date range when the filter applies it. CAE counts the sales with a CAE and
// its due date that are not CAEA sales, so the three counters share the sales out.
struct TContadoresPendientesFE {
  int CantidadCAE = 0;
  int CantidadCAEAInformado = 0;
  int CantidadCAEASinInformar = 0;
  int CantidadTotal = 0;  // the sum of the three
};
// The one-row SELECT of the three counters (CantidadCAE, CantidadCAEAInformado,
// CantidadCAEASinInformar); the CAEA ones are 0 without the CAEA columns.
QString SentenciaContadoresPendientesFE(const TFiltroPendientesFE& Filtro);
// Reads them; false (all 0) when the database cannot be read. Never raises.
[[nodiscard]] bool LeerContadoresPendientesFE(const TFiltroPendientesFE& Filtro, TContadoresPendientesFE& Contadores);
// Cantidad x 100 / Total rounded to the nearest integer; -1 when Total is 0.
int PorcentajePendientesFE(int Cantidad, int Total);

// The four label texts: "Porcentaje CAE: 50% (2)", "Porcentaje CAEA informado: …",
// "Porcentaje CAEA sin informar: …" and "N° Ventas: 4".
struct TEtiquetasPendientesFE {
  QString PorcentajeCAE, PorcentajeCAEA, PorcentajeCAEASinInformar, TotalVentas;
};
TEtiquetasPendientesFE EtiquetasPendientesFE(const TContadoresPendientesFE& Contadores);

// The items of one sale (product code, EAN, names, every item column) by line number, and its
// payments (the cash movements, newest first).
QString SentenciaItemsPendienteFE(const QString& IdVenta);
QString SentenciaPagosPendienteFE(const QString& IdVenta);

// The date-time a sale is marked informed with when the operator says the authority already
// has it.
inline constexpr const char* kFechaInformadoManual = "2000-01-01T03:00:00.000Z";
// "UPDATE Ventas SET UpdatedOn=null, fCAEAInformado=<FechaISO as text> where id=<the id>".
QString SentenciaMarcarCAEAInformado(const QString& IdVenta, const QString& FechaISO);
// Runs it, requiring the one row to change; the database's error (or the row-count failure) in
// Error. Never raises.
[[nodiscard]] bool MarcarCAEAInformado(const QString& IdVenta, const QString& FechaISO, QString& Error);

// The question of "Informar Todo" after a failed informing: the message and whether to mark the
// sale informed, or, for a document date the authority refuses because a newer one is informed
// ("La fecha del comprobante (CbteFch) debe ser mayor"), the text that sends the operator to check
// the authority's own list first.
QString PreguntaMarcarInformado(const QString& MensajeError, const QString& TipoDoc, const QString& PV,
                                const QString& NumDoc, double TotBruto);

// How a list row is drawn while not selected: red for a pending CAEA sale and for "PSP"/"NCP",
// struck out when voided.
struct TEstiloPendienteFE {
  bool Rojo = false;
  bool Tachado = false;
};
TEstiloPendienteFE EstiloPendienteFE(const QString& TipoDoc, const QVariant& IdPVCAEA, const QVariant& CAEAInformado,
                                     const QString& Anulado);
// A pending CAEA sale: a CAEA point of sale other than 0 and no informing date.
bool EsCAEAPendiente(const QVariant& IdPVCAEA, const QVariant& CAEAInformado);

// Today's report log: the log folder + "informes-" + yyyymmdd + ".log".
QString ArchivoRegistroInformes(const QDate& Dia);
