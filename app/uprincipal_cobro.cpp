/*
 * Runs the charge of the current sale: each attempt creates a TCobrarVenta, and TPrincipalCobro
 * serves as its host, handing it tables and sale data and taking its calls for messages, control
 * locking, printing, orders and clearing. The payment buttons first leave a preselected medium in
 * the sale and then go through Cobrar. The sale in m_venta is the shared state, and it also
 * carries the order ids between the closing steps. Work that belongs to the window goes through
 * optional hooks; a missing one is skipped, logged or replaced by a default.
 * ProcesarPedidoDeCierre has to run before ModificarPedidoDeCierre, which clears the id that the
 * former copies.
 */
#include "app/uprincipal_cobro.h"

#include "kit/ulistaacciones.h"
#include "checkout/ucobrarventa.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_clienteventa.h"
#include "data/globales_cobro.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucupones.h"
#include "printing/usugerenciaerror.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QWidget>
#include <exception>

namespace {

const QString kPreguntaImprimir = QStringLiteral(
    "Estás a punto de imprimir el comprobante. ¿Deseas continuar? Selecciona [SI] para confirmar o [NO] para "
    "detener el proceso de impresión.");

bool EsPSPoNCP(const QString& Tipo) { return Tipo == QLatin1String("PSP") || Tipo == QLatin1String("NCP"); }

}  // namespace

// Decides from the settings alone, touching no printer, which report documents a voucher gets. The
// two results exclude each other, because the full page needs UsarImpresoraPOS off and the roll
// needs it on; both can be false.
TReportesAImprimir ReportesAImprimir(int TipoImpresion, int iTipo, bool UsarImpresoraPOS,
                                     const QString& ProtocoloImpresoraPOS, const QString& Impresora,
                                     bool ImpresoraInstalada, const QString& TipoComprobante) {
  TReportesAImprimir r;
  r.PaginaCompleta = TipoImpresion != 0 && iTipo != 2 && !UsarImpresoraPOS && Impresora != QLatin1String("<Ninguna>") &&
                     ImpresoraInstalada;
  const bool rollo = ProtocoloImpresoraPOS == QLatin1String("RASTER") && UsarImpresoraPOS;
  const bool porFiscal = TipoImpresion == 2 && !EsPSPoNCP(TipoComprobante);
  // PSP and NCP go opposite ways here: TipoImpresion 2 rules them out, while TipoImpresion 1 lets
  // them through even when iTipo is 2. With TipoImpresion 1, iTipo 2 and an installed RASTER
  // receipt printer, a PSP gives Rollo true and an FCB gives false.
  const bool porNormal = TipoImpresion == 1 && (iTipo != 2 || EsPSPoNCP(TipoComprobante));
  r.Rollo = rollo && (porFiscal || porNormal) && ImpresoraInstalada;
  return r;
}

// Resolves a card button's plan in two lookups: the plan id gives its sCondPago, and that name
// gives the id of the payment condition not marked as deleted. A hint of " 12 " is trimmed and
// read as plan 12; an empty or non-numeric one is logged and refused.
bool PreseleccionarTarjeta(TVentaEnCurso& Venta, const QString& Hint) {
  bool esNumero = false;
  const int idCuota = Hint.trimmed().toInt(&esNumero);
  if (!esNumero) {
    EscribirLog(QStringLiteral("Pago con tarjeta: el plan del botón no es un número: ") + Hint);
    return false;
  }
  QString condicion, tarjeta;
  try {
    ObtenerValorTablaDesdeFS(QStringLiteral("sCondPago"), QStringLiteral("CuotasXCondPago"),
                             QStringLiteral("id=") + QuotedStr(Hint.trimmed()), condicion);
    // With no condition found, the second lookup is skipped and tarjeta stays empty, so an unknown
    // plan and an unknown card end in the same refusal below.
    if (!condicion.isEmpty())
      ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("TiposCondPago"),
                               QStringLiteral("sCondPago=") + QuotedStr(condicion) + QStringLiteral(" AND DeletedOn IS NULL"),
                               tarjeta);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Pago con tarjeta: ") + MensajeDe(e));
    return false;
  }
  if (tarjeta.isEmpty()) {
    EscribirLog(QStringLiteral("Pago con tarjeta: no se encontró el plan o la tarjeta del botón: ") + Hint);
    return false;
  }
  // The sale is written only once both lookups have succeeded, so each false return leaves its
  // earlier preselection as it was.
  Venta.MedioDePagoPreseleccionado = QStringLiteral("Tarjeta");
  Venta.TarjetaPreseleccionada = tarjeta;
  Venta.CuotasPreseleccionadas = idCuota;
  return true;
}

// The status label as the engine writes it.
class TPrincipalCobro::TEtiqueta : public IEtiquetaEstado {
public:
  explicit TEtiqueta(TPrincipalCobro& P) : m_p(P) {}
  void SetCaption(const QString& Texto) override {
    // The label is looked up through the host at each call, so it may be assigned after
    // construction or be absent.
    if (m_p.lblInfo) m_p.lblInfo->setText(Texto);
  }
  void Repaint() override {
    if (m_p.lblInfo) m_p.lblInfo->repaint();
  }

private:
  TPrincipalCobro& m_p;
};

TPrincipalCobro::TPrincipalCobro(TVentaEnCurso& Venta) : m_venta(Venta), m_etiqueta(std::make_unique<TEtiqueta>(*this)) {}

// Defined here because the unique_ptr to TEtiqueta needs the complete class to destroy it, and
// that class exists only in this source.
TPrincipalCobro::~TPrincipalCobro() = default;

// --- The charge ---

bool TPrincipalCobro::Cobrar() {
  if (LimpiarBuscador) LimpiarBuscador();
  // The charge recomputes the promotions as its first step; a run the sale screen still had waiting
  // would land while the payment window is open and put the sale's gross total back over the cash
  // or debit bonus the window applied, so the payment no longer matches what is asked.
  if (DescartarPromocionesPendientes) DescartarPromocionesPendientes();
  // The engine lets messages run, sets and clears ProcesoEnCurso and PromocionesCongeladas, and
  // unlocks the controls whatever happened; freeing it here is the rest of the clean-up.
  auto motor = std::make_unique<TCobrarVenta>();
  motor->Venta = &m_venta;
  motor->Principal = this;
  const bool guardado = motor->EjecutarCobro();
  // The outcome of a trial charge lives in the engine, so it is copied out before the reset
  // destroys it. In a normal charge the previous value is left alone.
  if (CobroDePrueba) CobroDePruebaExitoso = motor->CobroDePruebaExitoso;
  motor.reset();
  CursorOcupado(false);
  return guardado;
}

void TPrincipalCobro::Preseleccionar(const QString& Medio) {
  // The medium must be in the sale before Cobrar, since the engine works on that same object.
  // Cobrar's result is dropped: the buttons do not report whether the sale was saved.
  m_venta.MedioDePagoPreseleccionado = Medio;
  Cobrar();
}

void TPrincipalCobro::PagoEfectivo() { Preseleccionar(QStringLiteral("Efectivo")); }
void TPrincipalCobro::PagoCheque() { Preseleccionar(QStringLiteral("Cheque")); }
void TPrincipalCobro::PagoTransferencia() { Preseleccionar(QStringLiteral("Transferencia")); }

void TPrincipalCobro::PagoTarjeta(const QString& Hint) {
  // A plan that cannot be resolved stops here, so the charge never starts with a card button that
  // has no card behind it.
  if (!PreseleccionarTarjeta(m_venta, Hint)) return;
  Cobrar();
}

// --- Hand-over ---

void TPrincipalCobro::CargarCobro(TCobrarVenta& M) {
  // The extended products table is opened on demand, and only if it exists; one already active is
  // not opened again.
  if (Tablas.ProductosExtendidos && !Tablas.ProductosExtendidos->Active()) Tablas.ProductosExtendidos->Open();
  M.Clientes = Tablas.Clientes;
  M.Empresas = Tablas.Empresas;
  M.Renglones = Tablas.Renglones;
  M.Productos = Tablas.Productos;
  M.ProductosExtendidos = Tablas.ProductosExtendidos;
  M.Vendedores = Tablas.Vendedores;
  M.Ventas = Tablas.Ventas;
  M.VentasItems = Tablas.VentasItems;
  M.Ventasstock = Tablas.Ventasstock;
  M.MovCaja = Tablas.MovCaja;
  M.Pedidos = Tablas.Pedidos;
  M.NombreCliente = NombreClienteVenta;
  M.DomicilioCliente = DomicilioClienteVenta;
  M.EsPSP = gbGrabarPSP;
  M.FacturadaPrevia = m_venta.PedidoYaFacturado;
  M.IdPedido = m_venta.idPedidoACerrar;
  M.IdPedidoDelivery = m_venta.idPedidoDelivery;
  M.Mesa = m_venta.NumeroMesaActual;
  M.Comensales = m_venta.CantidadComensales;
  M.ListaDePrecios = iListaDePreciosActual;
  M.EsCredito = m_venta.VentaACredito;
  // The associated voucher comes from the global that the sales tab's return command fills with
  // the type, point of sale, number and id of the sale being returned.
  M.IdVentaAsociada = ComprobanteAsociadoNC.VentaAsociadaId;
  M.TipoComprobanteAsociado = ComprobanteAsociadoNC.TipoComprobante;
  M.PuntoVentaAsociado = ComprobanteAsociadoNC.PuntoVenta;
  M.NumeroAsociado = static_cast<int>(ComprobanteAsociadoNC.Numero);
  // Without a clock hook the clock counts as reliable.
  M.RelojDudoso = RelojDudoso ? RelojDudoso() : false;
  M.VentaDePrueba = CobroDePrueba;
  M.EsCAEA = false;
}

// --- Label, messages, cursor, controls ---

IEtiquetaEstado* TPrincipalCobro::EtiquetaEstado() { return lblInfo ? m_etiqueta.get() : nullptr; }

void TPrincipalCobro::ProcesarMensajes() {
  if (ProcesarMensajesVentana) ProcesarMensajesVentana();
  else QCoreApplication::processEvents();
}

// A Cursor hook takes over completely. Otherwise a QApplication is required, since a plain
// QCoreApplication has no cursor to change.
void TPrincipalCobro::CursorOcupado(bool Ocupado) {
  if (Cursor) {
    Cursor(Ocupado);
    return;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  if (Ocupado) QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TPrincipalCobro::BloquearControles() {
  if (ListaAcciones) ListaAcciones->Suspender(true);
  if (actMainGrabar) actMainGrabar->setEnabled(false);
  if (sbProductos) sbProductos->setEnabled(false);
}

void TPrincipalCobro::DesbloquearControles() {
  if (ListaAcciones) ListaAcciones->Suspender(false);
  // Enabled unconditionally: the state these controls had before BloquearControles is not
  // remembered.
  if (actMainGrabar) actMainGrabar->setEnabled(true);
  if (sbProductos) sbProductos->setEnabled(true);
}

void TPrincipalCobro::EnviarPedidoEnLAN() {
  if (EnviarPedidoLAN) EnviarPedidoLAN();
  else IAnfitrionCobro::EnviarPedidoEnLAN();
}

void TPrincipalCobro::InicializarCliSiTef() {
  if (InicializarCliSiTefVentana) InicializarCliSiTefVentana();
  else IAnfitrionCobro::InicializarCliSiTef();
}

// --- Payment amounts ---

void TPrincipalCobro::TomarImportesDePago(const TCobrarVenta& M) {
  m_importes.GiftCard = M.ImporteGiftCard;
  m_importes.Efectivo = M.TotalEfectivoEntregado;
  m_importes.Tarjeta = M.TotalTarjeta;
  m_importes.TarjetaCuentaCorriente = M.TotalTarjetaCuentaCorriente;
  m_importes.MercadoPago = M.TotalMercadoPago;
  m_importes.Transferencia = M.TotalTransferencia;
  m_importes.Cheque = M.TotalCheque;
  m_importes.Vuelto = M.Vuelto;
  m_importes.CashOut = M.CashOut;
  // The sum uses the cash handed over, so the change is still inside it: 1000 in cash plus 500 by
  // card with 200 of change gives ImportePagado 1500 and ImporteVuelto 200. Gift card and cash-out
  // amounts stay in m_importes only.
  m_venta.ImportePagado = M.TotalEfectivoEntregado + M.TotalTarjeta + M.TotalTarjetaCuentaCorriente +
                          M.TotalMercadoPago + M.TotalTransferencia + M.TotalCheque;
  m_venta.ImporteVuelto = M.Vuelto;
}

// Clears both copies of the amounts, the host's own and the sale's, so that they do not disagree
// after a reset.
void TPrincipalCobro::PonerEnCeroImportesDePago() {
  m_importes = TImportes{};
  m_venta.ImportePagado = Currency();
  m_venta.ImporteVuelto = Currency();
}

bool TPrincipalCobro::ComprobanteFiscalAbierto() const { return m_venta.ComprobanteFiscalAbierto; }

// --- Report documents ---

bool TPrincipalCobro::ConfirmarImpresion() const {
  // With the question switched off, printing goes ahead; with it on, any answer other than Si
  // holds the document back.
  if (!PreguntarAlImprimir) return true;
  return MensajeModal(QCoreApplication::applicationName(), kPreguntaImprimir, TTipoMensaje::Pregunta,
                      TJuegoBotones::SiNo) == TBoton::Si;
}

void TPrincipalCobro::ImprimirReportesComprobante(TCobrarVenta& M) {
  const auto instalada = [this](const QString& n) {
    return Reportes.ExisteImpresora ? Reportes.ExisteImpresora(n) : ::ExisteImpresora(n);
  };
  // The roll document's rule reads the stored document type, which is the engine's.
  const TReportesAImprimir r = ReportesAImprimir(::TipoImpresion, iTipo, UsarImpresoraPOS, ProtocoloImpresoraPOS,
                                                 Impresora, instalada(Impresora), M.TipoComprobante);
  // The question comes second in the condition, so the operator is not asked about a page that
  // would not be printed.
  if (r.PaginaCompleta && ConfirmarImpresion()) {
    try {
      if (Reportes.MostrarVentas) Reportes.MostrarVentas(M.IdVenta);
      if (Reportes.CargarReporte && Reportes.CargarReporte()) {
        TTrabajoReporte t;
        if (ProtocoloImpresoraPOS != QLatin1String("ESC/POS")) t.Impresora = Impresora;
        t.Copias = CantidadDeCopias;
        if (Reportes.Imprimir) Reportes.Imprimir(t);
      } else {
        EscribirLog(QStringLiteral("CargarReporte: no hay documento de página completa"));
      }
    } catch (const std::exception& e) {
      // A failure of the full-page copy does not stop the closing.
      EscribirLogError(QStringLiteral("CargarReporte: ") + MensajeDe(e));
    }
  }
  // This path needs UsarImpresoraPOS and the full page needs it off, so one voucher never brings
  // up the question twice.
  const bool rolloPedido = ProtocoloImpresoraPOS == QLatin1String("RASTER") && UsarImpresoraPOS;
  if (!rolloPedido || !ConfirmarImpresion()) return;
  try {
    if (Reportes.CargarVentaParaImprimir) Reportes.CargarVentaParaImprimir(M.IdVenta);
    if (!r.Rollo) return;
    if (!Reportes.CargarReporte80mm || !Reportes.CargarReporte80mm()) {
      EscribirLog(QStringLiteral("CargarReporte80mm: no hay documento de 80 mm"));
      return;
    }
    TTrabajoReporte t;
    t.Rollo = true;
    t.Impresora = Impresora;
    t.Copias = CantidadDeCopias;
    t.Titulo = QStringLiteral("Mostrova- Ticket 80mm");
    if (Reportes.Imprimir) Reportes.Imprimir(t);
    // The drawer opens after the print step. A roll report that does not load returns earlier, and
    // an exception skips this too, so in both cases the drawer is not opened from here.
    if (AbrirCajonDeDinero) {
      if (Reportes.AbrirCajon) Reportes.AbrirCajon(Impresora);
      else AbrirCajonESCPOS(Impresora);
    }
  } catch (const std::exception& e) {
    // Unlike the full-page failure, which is only logged, this one is shown to the operator; it
    // does not reach the caller either.
    MensajeModal(QCoreApplication::applicationName(), MensajeDe(e), TTipoMensaje::Informacion);
  }
}

// --- Orders and kitchen ---

void TPrincipalCobro::CrearPedidoGeneral(int Tipo, const QString& Texto) {
  if (CrearPedidoGeneralVentana) CrearPedidoGeneralVentana(Tipo, Texto);
  else IAnfitrionCobro::CrearPedidoGeneral(Tipo, Texto);
}

void TPrincipalCobro::CrearPedidoItemGeneralDesdeRenglones(TMemTable& Renglones) {
  if (CrearPedidoItemGeneralDesdeRenglonesVentana) CrearPedidoItemGeneralDesdeRenglonesVentana(Renglones);
  else IAnfitrionCobro::CrearPedidoItemGeneralDesdeRenglones(Renglones);
}

// Chooses the order the kitchen ticket refers to, for TipoOperacion 0 only. If the sale has
// delivery order A and order B to close, idPedidoComanda is first A, while the delivery hook runs,
// and ends as B.
void TPrincipalCobro::ProcesarPedidoDeCierre(TCobrarVenta& M) {
  if (M.TipoOperacion != 0) return;
  if (!m_venta.idPedidoDelivery.isEmpty()) {
    m_venta.idPedidoComanda = m_venta.idPedidoDelivery;
    if (CrearPedidoDelivery) CrearPedidoDelivery(M.IdVenta);
    else EscribirLog(QStringLiteral("CrearPedidoDelivery: sin pedidos de delivery instalados"));
    // The charged order is the board's from here on: the clearing that follows resets the seller
    // and the customer, whose hooks would otherwise write the order again as not charged, with
    // the generic customer in place of the one it goes to.
    m_venta.idPedidoDelivery.clear();
  }
  // idPedidoACerrar is copied but not cleared, because ModificarPedidoDeCierre still needs it for
  // its update.
  if (!m_venta.idPedidoACerrar.isEmpty()) m_venta.idPedidoComanda = m_venta.idPedidoACerrar;
}

// The two settings are independent, so a counter sale with both on goes through the timer hook and
// the direct print. A standard exception from either is shown as a message and does not reach the
// caller.
void TPrincipalCobro::ImprimirComanda(TCobrarVenta& M) {
  if (M.TipoOperacion == 1 || !UsarImpresoraPOSComanda) return;
  try {
    if (ImprimirComandasEnMostrador && m_venta.NumeroMesaActual == 0) {
      // Set before the timer hook runs, so the document is already in the sale by then. Type FCB
      // with number 1234 gives "FCB 1234", without padding.
      m_venta.DocumentoComanda = M.TipoComprobante + QStringLiteral(" ") + QString::number(M.NumeroComprobante);
      if (tmrComanderaTimer) tmrComanderaTimer();
      else EscribirLog(QStringLiteral("tmrComanderaTimer: sin comandera instalada"));
    }
    if (ImprimirComandaAlCerrarTicket) {
      if (lblInfo) lblInfo->setText(QStringLiteral("Imprimiendo comanda"));
      try {
        if (ImprimirPorPOSComanda) ImprimirPorPOSComanda(M.TipoComprobante, M.NumeroComprobante, M.EsCAEA, ImpresoraPOSComanda);
        else EscribirLog(QStringLiteral("ImprimirPorPOSComanda: sin impresión de comandas instalada"));
      } catch (...) {
        // The label is cleared before rethrowing, so the "printing" text does not remain behind
        // the error message raised by the outer handler.
        if (lblInfo) lblInfo->clear();
        throw;
      }
      if (lblInfo) lblInfo->clear();
    }
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se puede imprimir comanda. Error: ") + QStringLiteral("\r\n") + MensajeDe(e),
                 TTipoMensaje::Error);
  }
}

void TPrincipalCobro::ModificarPedidoDeCierre(TCobrarVenta& M) {
  if (M.TipoOperacion != 0 || m_venta.idPedidoACerrar.isEmpty()) return;
  QString error;
  if (!EjecutarQuery(QStringLiteral("Pedidos"),
                     QStringLiteral("Update Pedidos set iTipo=5 where id=") + QuotedStr(m_venta.idPedidoACerrar), error))
    throw Excepcion(error);
  // Cleared only after the update succeeds: a failure throws with the id still in place, while a
  // further call after success finds it empty and does nothing.
  m_venta.idPedidoACerrar.clear();
}

void TPrincipalCobro::LimpiarMesaEnLAN(int Mesa) {
  if (LimpiarMesaLAN) LimpiarMesaLAN(Mesa);
  else IAnfitrionCobro::LimpiarMesaEnLAN(Mesa);
}

// The result says whether a totals window hook was there to call, not what the operator did in it.
bool TPrincipalCobro::MostrarTotales() {
  if (!MostrarTotalesVentana) return false;
  MostrarTotalesVentana();
  return true;
}

// --- Clearing ---

void TPrincipalCobro::LimpiarForm() {
  if (LimpiarFormVentana) LimpiarFormVentana();
  else IAnfitrionCobro::LimpiarForm();
}

void TPrincipalCobro::LimpiarVenta() {
  if (LimpiarVentaVentana) LimpiarVentaVentana();
  else IAnfitrionCobro::LimpiarVenta();
}

// The leading :: reaches the free function; without it the method would call itself endlessly.
QString TPrincipalCobro::SugerenciaDeError(const QString& Error) { return ::SugerenciaDeError(Error); }
