#pragma once
// The figures of a cash box and of a customer's account: the open box of this point of sale, its
// opening balance and cash, one total per payment medium, the credit sales since the box opened,
// the deleted-sales counters, and a customer's balance (from the cloud when the station works
// online, from the local rows otherwise).
//
// Every total answers 0 when its query finds nothing; the lookups raise what the lookup routines
// raise.

#include <QString>

// --- Program-wide values read here --------------------------------------------------------------

// The main window's offline switch: the station works without the cloud service.
extern bool ModoFueraDeLinea;
// The operator logged in through the cloud service (not against the local operators table): the
// login's own flag (data/globales.h), under the name the balance routines read it by.
extern bool LoginEnNube;
inline bool& LoginPorNube = LoginEnNube;

// --- The open box -------------------------------------------------------------------------------

// The id of the newest open box of this point of sale; opens one with opening balance 0 when
// there is none.
QString ObtenerIdCajaAbierta();
double ObtenerSaldoInicialCaja(const QString& idCaja);
// Opening balance plus every cash movement of the box that was not cancelled.
double ObtenerSaldoEfectivoCaja(const QString& idCaja);
// " AND " + the condition that leaves cancelled movements out, on the movements' alias (empty: no
// alias). A cancelled movement keeps its row but no longer counts in the drawer.
QString CondicionMovCajaVigente(const QString& Alias = QString());

// --- Totals of a box ----------------------------------------------------------------------------

double TotalEfectivoCaja(const QString& idCaja);           // cash payments of sales without customer
double TotalCashOutMPCaja(const QString& idCaja);
double TotalCobranzasEfectivoCaja(const QString& idCaja);  // cash received from customers
double TotalCobranzasOtrasCaja(const QString& idCaja);     // other media received from customers
double TotalTarjetasCaja(const QString& idCaja);
double TotalPosnetCaja(const QString& idCaja);
double TotalCloverCaja(const QString& idCaja);
double TotalMercadoPagoCaja(const QString& idCaja);
double TotalQRBindCaja(const QString& idCaja);
double TotalSuperPosCaja(const QString& idCaja);
double TotalUnicobrosCaja(const QString& idCaja);
double TotalPaywayCaja(const QString& idCaja);
double TotalTransferenciasCaja(const QString& idCaja);
double TotalChequesCaja(const QString& idCaja);
double TotalPagar20Caja(const QString& idCaja);
double TotalPagar21Caja(const QString& idCaja);
double TotalPagar22Caja(const QString& idCaja);
double TotalPagar23Caja(const QString& idCaja);
double TotalPagar24Caja(const QString& idCaja);
double TotalGiftCardsCaja(const QString& idCaja);
double TotalACreditoCaja(const QString& idCaja);           // credit sales since the box opened

// --- Counters and small checks --------------------------------------------------------------------

// Raises the open box's deleted-sales counters; false when the statement fails.
bool SumarVentasEliminadasCaja(double cantidad, double importe);
// An active customer has the VAT condition 'EVENTUAL'.
bool ExisteClienteEventual();
// "FCA", "FCB", "FCC", "FCM" or "PSP", exactly.
bool EsTipoFactura(const QString& tipo);
// The description of the first payment condition of that kind; empty when none.
QString DescripcionTipoCondPago(int tipo);
bool ExisteTipoCondPagoActivo(int tipo);

// --- Customer balances ----------------------------------------------------------------------------

// The customer's balance. Asked from the cloud (3 tries) unless local only is asked, the station
// is offline or the login was local; falls back to the local rows, and then sets esLocal.
double ObtenerSaldoCliente(const QString& idCliente, bool& esLocal, bool incluirLimite, bool soloLocal);
double SaldoCliente(const QString& idCliente, bool incluirLimite, bool soloLocal);
// The part of the balance held in rows not yet uploaded to the cloud.
double ObtenerSaldoClienteNoSincronizado(const QString& idCliente);
