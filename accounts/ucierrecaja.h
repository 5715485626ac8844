#pragma once
// The cash-box closing without its window: what TfrmCerrarCaja computes, stores and prints.
//
// TCierreCaja holds the totals of the open box of this point of sale under the window's names,
// the bill count, the report, stock and delivery tables, and the closing itself. The window
// (accounts/ui/ucerrarcaja.h) shows them and forwards its commands; tests drive this class on a
// database without a display. Questions and messages go through the program's message seam
// (MensajeModal, data/ganchos.h) and time through the program's clock.
//
// The closing is one transaction: the guarded UPDATE of the box (it changes exactly one row: the
// box still open and with the movements and sales the last refresh counted), the adjustment
// movement, every bill row and the next box. Only after the commit do the in-memory movements,
// the printouts and the fiscal Z closing follow. A failure stores, prints and closes nothing.

#include "data/fechahora.h"
#include "platform/memtable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

using TListaTrabajo = QList<QByteArray>;

// --- Shared by the closing windows (one set for the program) --------------------------------

// The operator may see sales amounts (permission actVerVentas), read on every refresh.
extern bool PuedeVerVentas;
// The open box's opening time (Cajas.fInicio in local time), set by every refresh.
extern TFechaHora FechaAperturaCaja;

// --- Seams for later work --------------------------------------------------------------------

// Prints lines as a non-fiscal generic document on the second-generation fiscal printer. While
// none is installed the fiscal road logs and prints nothing.
using TImprimirDocumentoGenerico = std::function<void(const TListaTrabajo& Lineas)>;
void InstalarImprimirDocumentoGenericoHasar(TImprimirDocumentoGenerico Gancho);
void ImprimirDocumentoGenericoHasar(const TListaTrabajo& Lineas);

// Asks the cash machine for its note levels (command 4, on a thread of its own with a 4 MiB
// stack) and hands the reply to Fin on the main thread (Exito false: nothing to fill). While none
// is installed nothing starts; the skip is logged.
using TFinNivelesCashlogy = std::function<void(bool Exito, const QString& Respuesta)>;
using TConsultaNivelesCashlogy = std::function<void(TFinNivelesCashlogy Fin)>;
void InstalarConsultaNivelesCashlogy(TConsultaNivelesCashlogy Gancho);
// False (and logged) when no consultation is installed.
bool IniciarConsultaNivelesCashlogy(TFinNivelesCashlogy Fin);

// The preview of the A4 page report of the closing and of a report of the reports tab, once the
// "cierrecaja" template is loaded over sqlqyCierreA4 (frDCierreA4) and sqlqyCierreHeaderA4
// (frDCierreHeaderA4) and prepared: the window installs the report engine's preview, from which
// the operator prints. While none is installed the prepared report is logged and not shown.
class TReporte;
using TVistaPreviaCierre = std::function<void(TReporte& Reporte)>;
void InstalarVistaPreviaCierre(TVistaPreviaCierre Gancho);
// Loads a template of the program's resources by name (any letter case) into the report; any
// error gives false.
bool CargarReporteRecurso(TReporte& Reporte, const QString& Nombre);

// --- The window's visible state, from the totals and the settings -----------------------------

struct TVisibilidadCierre {
  bool PnlTotales = false, pnlTotal = false, pnlEfectivo = false, pnlACredito = false, pnlCobranza = false,
       pnlCobranza1 = false, pnlTarjetas = false, pnlTransferencias = false, pnlCheques = false, btnInformes = false,
       lblFaltante = false, pnlGiftCards = false, chkImprimirInformeFinancieroPorFamilias = false,
       pnlMercadoPago = false, pnlCashOutMP = false, pnlSuperPos = false, pnlPayway = false, pnlUnicobros = false,
       pnlQRBind = false, pnlClover = false, pnlPosnet = false;
};
// The rules of MostrarTotales, for an operator who may or may not see sales, under the current
// settings and company values.
TVisibilidadCierre VisibilidadTotales(bool VerVentas);

// The SetTipo value of the medium detail window each medium panel opens; -1 for a panel that
// opens none (cash, collections, total, balance).
int TipoDetallePanel(const QString& Panel);

// "Hay PSP pendientes" in Panama, "Hay CAEA pendientes" elsewhere, and whether the label shows
// (a count above 0; a count that cannot be read hides it).
struct TAvisoPendientes {
  QString Caption;
  bool Visible = false;
};
TAvisoPendientes AvisoDocumentosPendientes();

// What the closing's final steps are asked to do besides writing.
struct TOpcionesCierre {
  bool ImprimirFamilias = false;  // chkImprimirInformeFinancieroPorFamilias visible and ticked
  bool CierreZ = false;           // chkCierreZ visible and ticked
};

enum class TResultadoCierre {
  Cancelado,      // a question was answered No: nothing written
  Cerrado,        // stored, printed: the window closes with OK
  Desactualizado, // the box changed since the refresh or was closed: nothing written, refreshed
  Fallido         // the transaction failed: nothing written, the error shown
};

class TCierreCaja {
public:
  TCierreCaja();
  ~TCierreCaja();
  TCierreCaja(const TCierreCaja&) = delete;
  TCierreCaja& operator=(const TCierreCaja&) = delete;

  // --- State -------------------------------------------------------------------------------
  QString idCaja;
  TMemTable* tblMovCaja = nullptr;  // the caller's in-memory movements (not owned)
  bool PuedeVerSobrante = false;

  double SaldoInicial = 0, TotalEfectivo = 0, TotalCobranzasEfectivo = 0, TotalCobranzasOtras = 0, TotalTarjetas = 0,
         TotalPosnet = 0, TotalClover = 0, TotalMercadoPago = 0, TotalCashOutMP = 0, TotalQRBind = 0,
         TotalSuperPos = 0, TotalACredito = 0, TotalGiftCards = 0, TotalPagar20 = 0, TotalPagar21 = 0,
         TotalPagar22 = 0, TotalPagar23 = 0, TotalPagar24 = 0, TotalMovCaja = 0, TotalTransferencias = 0,
         TotalCheques = 0, TotalUnicobros = 0, TotalPayway = 0, SaldoCaja = 0, TotalBilletes = 0, Diferencia = 0;

  // The user-defined media 20..24: shown once an active row of the kind was found, with that
  // kind's description as caption.
  std::array<bool, 5> PanelPagarVisible{};
  std::array<QString, 5> CaptionPagar{QStringLiteral("Pagar20"), QStringLiteral("Pagar21"), QStringLiteral("Pagar22"),
                                      QStringLiteral("Pagar23"), QStringLiteral("Pagar24")};

  // One row panel per movement type (CreoTipoMovCaja), made anew on every refresh.
  struct TFilaMovCaja {
    QString Tipo;
    double Saldo = 0;
  };
  QList<TFilaMovCaja> FilasMovCaja;
  // A new panel: the window draws it (CreoTipoMovCaja of the window).
  std::function<void(const QString& Tipo, double Saldo)> CreoTipoMovCaja;
  // Run before every sum, so the window's pending events run during a long refresh.
  std::function<void()> ProcesarEventos;
  // The first refresh ended without error.
  bool TotalesCargados = false;

  TMemTable sqlqyBilletesXMovCaja, Familias, Informe, sqlqyCierreA4, sqlqyCierreHeaderA4, sqlqyProductos,
      sqlqyDelivery, sqlqyDetalleDelivery;
  QString InicioCajaTexto;   // Cajas.fInicio as stored
  QString NombreInforme;     // the caption of the report last built

  // --- Totals --------------------------------------------------------------------------------
  // The 23 steps: every total, the bill grid (filled once), the movements, SaldoCaja, the opening
  // time and the families. Raises the error of a failing query; the totals computed so far stay.
  void ActualizarTotales();
  // TotalMovCaja and the movement rows of the box that are neither sales nor customers'.
  void CargarMovCaja();
  // "TOTAL VENTAS": the media that are sales (no collections, cash-out or user-defined media).
  double SumaVentas() const;
  // PuedeVerVentas := the permission actVerVentas (a failed check counts as refused).
  static void EvaluarPuedeVerVentas();
  // The opening time as shown: "dd/mm/yyyy HH:MM:ss".
  QString TextoFechaApertura() const;

  // --- Bill count ----------------------------------------------------------------------------
  // Fills the grid table from Billetes when it is empty (the count survives refreshes).
  void InsertarBilletesXMovCaja();
  double SumarTotalBilletes() const;
  // Sets a row's count and posts it (the before- and after-post rules run).
  void AsignarCantidad(int Fila, const QVariant& Cantidad);
  // Before a row is posted: a NULL count becomes 0, UpdatedOn the time of the edit.
  void AntesDePostBillete();
  // After a row is posted: TotalBilletes from the grid; the window then shows it.
  void DespuesDePostBillete();
  // edtTotalBilletesChange: the typed total (TextoAFloatDef, default 0).
  void TotalTipeado(const QString& Texto);
  // The total field is read-only while the grid total is above 0.
  bool TotalBilletesSoloLectura() const { return SumarTotalBilletes() > 0; }
  // lblFaltante: "Sobrante: " + amount (empty without PuedeVerSobrante) or "Faltante: " + amount.
  QString TextoFaltante() const;
  // Counted and expected cash equal when both are written with two decimals (green).
  bool FaltanteExacto() const;
  // Fills counts still at 0 from the cash machine's level reply (fields 3 and 4).
  void NivelesCashlogyRecibidos(const QString& Respuesta);

  // --- Closing --------------------------------------------------------------------------------
  // actGrabarExecute: the checks, the questions, the transaction, then the printouts and the Z
  // closing. Never raises.
  TResultadoCierre Cerrar(const TOpcionesCierre& Opciones);
  // The confirmation text for the current Diferencia.
  QString TextoConfirmacion() const;
  // The guarded UPDATE of the box (the column list read from the database).
  QString SentenciaCerrarCaja(const QStringList& Columnas) const;
  // The closing ticket will be built (its road, a printer name, kind > 0).
  bool SeImprimiraTicket() const;
  // Called after the commit for the fiscal Z closing; nothing by default.
  std::function<void()> CierreZ;
  // The row the adjustment movement had, once stored (empty id when there was none).
  QString IdMovimientoAjuste;
  QString IdCajaSiguiente;

  // --- Printouts ------------------------------------------------------------------------------
  // Line width: 42 for paper 0, 32 for paper 1.
  static int AnchoTicket();
  // The closing ticket; empty when the point of sale's kind is 0 or less. Recomputes TotalMovCaja.
  TListaTrabajo ArmarCajaPorPOS();
  void ImprimirMovCaja(TListaTrabajo& Lista);
  // Builds and sends the ticket, first match: fiscal road, network printer, installed printer.
  void ImprimirCajaPorPOS(const QString& Impresora);
  TListaTrabajo ArmarInforme() const;
  TListaTrabajo ArmarDelivery() const;
  TListaTrabajo ArmarStockPorPOS() const;
  // On installed printers only; nothing otherwise.
  void ImprimirInforme(const QString& Impresora) const;
  void ImprimirDelivery(const QString& Impresora) const;
  void ImprimirStockPorPOS(const QString& Impresora) const;

  // --- A4 report ------------------------------------------------------------------------------
  QString SentenciaCierreA4() const;
  // The closing: body and header loaded, then the report shown; an error is shown as
  // "No se puede imprimir el cierre de caja. Error: " + message.
  void ImprimirCierreA4();
  // A report of the reports tab whose rows are already in sqlqyCierreA4; errors ignored.
  void ImprimirInformeA4(const QString& Titulo);
  // Loads the one-row header for the closing or, with a title, for a report.
  void CargarEncabezadoA4(const QString& Titulo, bool EsCierre);
  // The template over both tables, prepared twice and previewed; raises the engine's error. A
  // template that cannot be loaded shows nothing.
  void MostrarReporteA4();

  // --- Reports --------------------------------------------------------------------------------
  static QStringList NombresInformes();
  // Whether the Total column of report Indice holds one kind of amount, so that its sum means
  // something: the financial report puts sales, discounts and payments in one column, the deleted
  // sales report annulled sales, returns and deleted lines, the VAT report net amounts and tax.
  static bool InformeConTotal(int Indice);
  QString ArmarInformeFinanciero() const;
  // The statement of report Indice, ":idCaja" replaced.
  QString SentenciaInforme(int Indice);
  // bbtnMostrarInformeClick: loads it into Informe and sqlqyCierreA4. Raises the query's error.
  void MostrarInforme(int Indice);
  // btnImprimirInformeClick: the two messages and the routing.
  void ImprimirInformeElegido();

  // --- Stock and delivery -------------------------------------------------------------------
  enum class TConjuntoStock { ProductosFavoritos, FamiliasFavoritas, Familia };
  // The WHERE clause of the recalculation for the chosen set.
  QString FiltroRecalculo(TConjuntoStock Conjunto, const QString& IdFamilia) const;
  // Recalculates, then lists; "No se pudo recalcular el stock." on failure (false).
  bool ActualizarStock(TConjuntoStock Conjunto, const QString& IdFamilia, const QString& NombreFamilia);
  QString SentenciaProductos(TConjuntoStock Conjunto, const QString& IdFamilia, const QString& NombreFamilia) const;
  void MostrarProductos(TConjuntoStock Conjunto, const QString& IdFamilia, const QString& NombreFamilia);
  // edtBuscarChange.
  void BuscarProductos(const QString& Texto);
  void ImprimirStock();
  QString SentenciaDelivery();
  QString SentenciaDetalleDelivery(const QString& IdDelivery);
  void MostrarDelivery();
  void MostrarDetalleDelivery();
  void ImprimirDeliveryElegido();
  QString LeerInicioCaja();

private:
  // The fingerprint of the last refresh: movements of the box (count, TOTAL of rImporte) and
  // the point of sale's sales since the opening.
  qint64 huellaMovimientos_ = 0;
  QString huellaImporte_ = QStringLiteral("0");
  qint64 huellaVentas_ = 0;
  void TomarHuella();
  // The three figures the fingerprint holds, as subqueries: the box's live movements, their
  // total, and the sales since the box opened. The refresh reads them and the closing's write
  // compares them, so both always count the same rows.
  QStringList SubconsultasHuella() const;
  void Paso(const char* Marca);
  TResultadoCierre Escribir();
  void DespuesDeEscribir(const TOpcionesCierre& Opciones);
  QString idTipoAjuste_;
};

// A sum of the box as money: the company's decimals (data/importes.h). The rows are stored
// rounded, but their sum in binary floating point lands a hair off the cent (20,882.519999...),
// which would read as a difference against notes of exactly that amount.
double ImporteCierre(double Valor);
