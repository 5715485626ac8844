#pragma once
// The reprints of the main window's lists: a stored sale on whatever printer the point of sale
// uses (fiscal printer, TSPL, ESC/POS or the roll report), and a cash movement on the ticket
// printer. The fiscal, Panama and saved-ticket pieces are hooks, each with a defined result while
// it is not installed; the main window installs the saved ticket (ureimpresionventa_ticket.h).
// Main thread only.

#include "checkout/uimpresioncobro.h"
#include "platform/memtable.h"
#include "printing/uimpresion.h"

#include <QString>
#include <functional>

class TReportesVenta;

inline const QString rsreimprimircomprobante = QStringLiteral("ReImprirmir Comprobante");
inline const QString rsnosepudoprocesarelcomando = QStringLiteral("No se pudo procesar el comando.");
inline const QString kConsultaPanamaNoDisponible = QStringLiteral("La consulta de comprobantes de Panamá no está disponible.");

// The arguments of the saved-ticket reprint, in its order.
struct TArgumentosTicketGuardado {
  QString TipoComprobante;
  qint64 NumeroComprobante = 0;
  QString Impresora, CAE, CAEFchVto;
  bool EsCAEA = false;
  QString Protocolo, FechaProceso, DireccionConsulta, DireccionQR, CUFE;
};

// The Panama provider's answer for a CUFE.
struct TConsultaFEPanama {
  QString FechaProceso, Protocolo;
};

struct TGanchosReimpresion {
  // Panama: the processing date and protocol of a CUFE; raises on failure. Empty: the lookup
  // fails with kConsultaPanamaNoDisponible.
  std::function<TConsultaFEPanama(const QString& CUFE)> ConsultarFEPanama;
  // The serial fiscal printer: Init then ReImprimirComprobante; false on failure (and while no
  // driver is installed).
  std::function<bool(const QString& Tipo, qint64 Numero)> ReImprimirFiscal;
  // The second-generation printer over HTTP: cancel, then copy the document of that kind.
  std::function<void(const QString& Direccion)> CancelarFiscal2G;
  std::function<void(int Tipo, qint64 Numero)> CopiarComprobanteFiscal2G;
  // The ticket of a saved sale on ESC/POS (the saved-ticket document).
  std::function<void(const TArgumentosTicketGuardado& A)> ImprimirPorPOSTicket;
  // The roll report's print, and the drawer after it (AbrirCajonESCPOS by default).
  std::function<void(const QString& Impresora, int Copias)> ImprimirRollo;
  std::function<void(const QString& Impresora)> AbrirCajon;
  // The TSPL sale document (ImprimirComprobanteTSPL by default).
  std::function<void(const TArgumentosComprobanteTSPL& A, const QString& Impresora)> ImprimirTSPL;
  // The program's plain message box.
  std::function<void(const QString& Titulo, const QString& Texto)> Mensaje;
  std::function<void(const QString& Texto)> Informar;  // lblInfo
};

// The document kind of the fiscal printer's copy: FCA/NCA 18, FCB/NCB 19, FCC/NCC 23, FCM/NCM 30.
int TipoFiscalCopia(const QString& TipoComprobante);
// "https://" + host + "/Consultas/FacturasPorCUFE?CUFE=" + CUFE; empty without a host or CUFE.
// The reprint takes the host from the setting HostConsultaFEPanama (settings/variables_configuracion.h).
QString DireccionConsultaPanama(const QString& Host, const QString& CUFE);
// The stored items as lines shaped like the sale lines (the TSPL reprint), into Destino.
void RenglonesDesdeItems(TDataSet& Items, TMemTable& Destino);

// The reprint of the current row of Ventas (the sales list) with its items. Clientes is put on
// the generic customer afterwards (not after the fiscal branch).
void ReimprimirVentaGuardada(TDataSet& Ventas, TDataSet& VentasItems, TMemTable* Clientes, TReportesVenta& Reportes,
                             const TGanchosReimpresion& Ganchos);

// The cash movement's ten entries (present date, no code-page conversion).
TListaTrabajo ArmarMovimientoDeCaja(TDataSet& Movimiento);
// Nothing when the table is empty, /UsarImpresoraPOS is off or the language is neither ESC/POS
// nor RASTER; else "Movimiento de Caja" / "Mostrova - Movimiento de Caja" on /Impresora.
void ReimprimirMovimientoDeCaja(TDataSet& Movimiento);
