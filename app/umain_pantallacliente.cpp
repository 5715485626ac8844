/*
 * Carries the sale in progress to whatever the customer looks at, by two routes. Short text goes
 * straight to the devices, each one guarded by its own settings. The display document is built
 * from the sale's totals, encoded and handed to the websocket server, through a process-wide
 * channel whose empty hooks are filled in again at each send. The window's linking routine has to
 * run first, because it installs the source the default document is built from. Both document
 * senders log their failures instead of raising them, so the sale is not interrupted.
 */
#include "app/umain_pantallacliente.h"

#include "app/umain.h"
#include "app/uprincipal_cobro.h"
#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "app/uservidorws.h"
#include "payments/ui/ufrmpagar.h"
#include "sale/umostradorventa.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "payments/clover/uclover.h"
#include "platform/excepcion.h"
#include "platform/upuertoserie.h"
#include "printing/ucustomerdisplay.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace {

// The port closed whichever way the send ends.
struct TCierrePuerto {
  TPuertoSerie& Puerto;
  // A destructor is implicitly noexcept, so an exception leaving Cerrar would end the program; it
  // is dropped here instead.
  ~TCierrePuerto() {
    try {
      Puerto.Cerrar();
    } catch (...) {}
  }
};

// A negative Campo means the column was not found and reads as 0.0 without touching the row.
double ValorReal(const TMemTable& T, int Fila, int Campo) {
  return Campo < 0 ? 0.0 : T.ValorEnFila(Fila, Campo).toDouble();
}

QString Mensaje(const std::exception& e) { return QString::fromUtf8(e.what()); }

// Returned by reference so that the sender can store the new time and the reset routine can clear
// it; both work on this one static.
TFechaHora& UltimaDescargaImagenes() {
  static TFechaHora t;
  return t;
}

// The sale's amounts as the document takes them, in the payment state given.
// An empty text (the document could not be written) is no document: the pages would fail to
// read it, so it is not sent.
QString DocumentoDeLaVenta(const TCanalPantallaCliente& c, const TVentaEnCurso& v, int Estado) {
  // Discounts and promotions are added first and then negated: totals of 10 and 5 reach the
  // document as -15.
  const QString json = c.GenerarJSON(Estado, v.TotalNeto.ADouble(), -(v.TotalDescuentos + v.TotalPromociones).ADouble(),
                                     v.TotalImpuestos.ADouble(), v.TotalVenta.ADouble());
  if (json.isEmpty()) throw Excepcion(QStringLiteral("el documento de la pantalla al cliente quedó vacío"));
  return json;
}

}  // namespace

// --- Two lines -----------------------------------------------------------------------------------

void EnviarAlVisorSerie(const QString& Puerto, const QString& Linea1, const QString& Linea2) {
  try {
    const std::unique_ptr<TPuertoSerie> puerto = CrearPuertoSerie();
    if (!puerto) return;
    // Declared after the port, so it is destroyed before it and closes an object that still
    // exists. Being set up before Abrir, it also runs when the opening fails.
    TCierrePuerto cierre{*puerto};
    const bool abierto = puerto->Abrir(DispositivoDePuerto(Puerto), QStringLiteral("9600"), 8, 'N', 1);
    if (abierto) puerto->Purgar();
    // Pending events run whether or not the port opened, so other handlers may execute before the
    // lines are composed. Without an application object there is no queue to serve.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!abierto) return;
    const TLineasVisor lineas = ComponerLineasVisor(Linea1, Linea2);
    if (!puerto->Escribir(ReinicioVisor())) return;
    Pausar(50);
    const QByteArray texto = TextoVisor(lineas);
    // An empty text is not written but still goes through the final pause; a failed write leaves
    // at once.
    if (!texto.isEmpty() && !puerto->Escribir(texto)) return;
    // This wait happens with the port still open, since the guard closes it only on leaving the
    // block.
    Pausar(50);
  } catch (...) {
    // The display stays as it was; the sale goes on.
  }
}

void EnviarACustomerDisplayCamara(const QString& Linea1, const QString& Linea2) {
  // Trimmed first, so an address made only of blanks counts as none.
  const QString host = CamaraIP.trimmed();
  if (!UsarCamara || host.isEmpty() || CamaraPuerto <= 0) return;
  EnviarTextoACamara(host, CamaraPuerto, Linea1 + QStringLiteral("\r\n") + Linea2);
}

void EnviarACustomerDisplayClover(TVentaEnCurso& Venta) {
  if (!UsarClover) return;
  // The local shared pointer keeps the terminal alive until the order has been shown.
  const std::shared_ptr<ICloverTerminal> clover = TerminalClover();
  if (!clover || !clover->Connected() || !clover->Ready()) return;
  try {
    TMemTable& R = Venta.tblRenglones;
    QList<TItemOrdenVisor> renglones;
    // An inactive table leaves the list empty, and the composer then works from no lines at all.
    if (R.Active()) {
      // Column positions are looked up once for the whole loop. A missing column does not stop the
      // send: the name becomes empty, the quantity or price 0.
      const int nombre = R.IndiceCampo(QStringLiteral("sNombre"));
      const int cantidad = R.IndiceCampo(QStringLiteral("rCantidad"));
      const int precio = R.IndiceCampo(QStringLiteral("rPrecioU"));
      for (int i = 0; i < R.RecordCount(); ++i)
        renglones.append({nombre < 0 ? QString() : R.ValorEnFila(i, nombre).toString(), ValorReal(R, i, cantidad),
                          ValorReal(R, i, precio)});
    }
    // These are the ConIVA totals with their sign kept, whereas the document takes the other pair
    // negated: 12 and 3 go in here as 15.
    const TOrdenVisor orden = ComponerOrdenVisor(
        renglones, (Venta.TotalDescuentosConIVA + Venta.TotalPromocionesConIVA).ADouble(), Venta.TotalVenta.ADouble());
    if (orden.Bienvenida) {
      clover->ShowWelcomeScreen();
      return;
    }
    TCloverLineItems items;
    for (const TItemOrdenVisor& i : orden.Items) items.append({i.Nombre, i.Cantidad, i.PrecioUnitario});
    TCloverDiscounts descuentos;
    for (const TDescuentoOrdenVisor& d : orden.Descuentos) descuentos.append({d.Nombre, d.Importe});
    clover->ShowOrderScreen(items, descuentos, orden.Total);
  } catch (const std::exception& e) {
    // Handling the error here lets the serial display still receive its lines after a terminal
    // failure.
    EscribirLog(QStringLiteral("EnviarACustomerDisplayClover: ") + Mensaje(e));
  }
}

void EnviarACustomerDisplay(TVentaEnCurso& Venta, const QString& Linea1, const QString& Linea2) {
  EnviarACustomerDisplayCamara(Linea1, Linea2);
  EnviarACustomerDisplayClover(Venta);
  // The serial settings are tested here because EnviarAlVisorSerie checks none itself; the other
  // two test their own.
  if (UsarPantalladeClienteSerial && bUsarPantallaAlCliente) EnviarAlVisorSerie(PuertoSerialCD, Linea1, Linea2);
}

// --- The display document ------------------------------------------------------------------------

TPantallasEnUso PantallasEnUsoActuales() {
  TPantallasEnUso e;
  e.PantallaAlCliente = bUsarPantallaAlCliente;
  e.VerificadorDePrecios = bUsarVerificadorDePrecios;
  e.VentaYPreventaRemota = bUsarVentaYPreventaRemota;
  e.KVS = UsarKVS;
  return e;
}

QString CodificarDocumentoPantalla(const QString& Json) {
  QByteArray comprimido;
  if (!ComprimirGZip(Json.toUtf8(), comprimido, TNivelCompresion::PorDefecto, kFormatoGZip))
    throw std::runtime_error("no se pudo comprimir el documento de la pantalla al cliente");
  // The buffer reads the compressed bytes in place, so the array must outlive it.
  QBuffer b(&comprimido);
  b.open(QIODevice::ReadOnly);
  return StreamABase64(b);
}

TCanalPantallaCliente& CanalPantallaCliente() {
  static TCanalPantallaCliente c;
  return c;
}

namespace {

// The channel with the program's own pieces where a test left a hole.
TCanalPantallaCliente CanalEfectivo() {
  // Works on a copy: the defaults never fill the shared channel, so a hook installed later is
  // picked up by the next send.
  TCanalPantallaCliente c = CanalPantallaCliente();
  if (!c.HayServidor) c.HayServidor = [] { return ServidorWSEnMarcha() != nullptr; };
  if (!c.CantidadClientes)
    c.CantidadClientes = [] {
      // The server is looked up again at each call, so one that stopped in the meantime counts as
      // 0 clients.
      const TWebServerSocketServer* s = ServidorWSEnMarcha();
      return s ? s->CantidadClientes() : 0;
    };
  if (!c.EnviarATodos)
    c.EnviarATodos = [](const QString& Mensaje) {
      if (TWebServerSocketServer* s = ServidorWSEnMarcha()) s->EnviarATodos(Mensaje);
    };
  // Holds its own copy of the Fuente hook, because the channel here is a local. An unset hook and
  // one returning null end in the same exception, raised only when the document or the pictures
  // are requested.
  const auto fuente = [f = c.Fuente]() -> TFuenteCustomerDisplay& {
    TFuenteCustomerDisplay* p = f ? f() : nullptr;
    if (!p) throw Excepcion(QStringLiteral("la ventana principal no está disponible"));
    return *p;
  };
  if (!c.GenerarJSON)
    c.GenerarJSON = [fuente](int Estado, double Neto, double Descuentos, double Impuestos, double Total) {
      return TCustomerDisplay::GenerarJSON(fuente(), Estado, Neto, Descuentos, Impuestos, Total);
    };
  if (!c.DescargarImagenes) c.DescargarImagenes = [fuente] { (void)TCustomerDisplay::DescargarImagenes(fuente()); };
  return c;
}

}  // namespace

void EjecutarBroadcastCustomerDisplay(TVentaEnCurso& Venta, int EstadoCustomerDisplay) {
  Venta.BroadcastLibre = false;
  // Stamped before the attempt, so a send that fails or is skipped also counts as the latest one.
  Venta.UltimoBroadcast = AhoraFH();
  try {
    const TCanalPantallaCliente c = CanalEfectivo();
    // All arguments are evaluated before the call, hence the second server test, which avoids
    // counting clients without a server. The document is generated and compressed only once the
    // answer is yes.
    if (EnviarDocumentoPantalla(c.HayServidor(), PantallasEnUsoActuales(), c.HayServidor() ? c.CantidadClientes() : 0))
      c.EnviarATodos(CodificarDocumentoPantalla(DocumentoDeLaVenta(c, Venta, EstadoCustomerDisplay)));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("BroadcastCustomerDisplay ERROR: ") + Mensaje(e));
  } catch (...) {
    EscribirLog(QStringLiteral("BroadcastCustomerDisplay ERROR: error desconocido"));
  }
  // Reached after success and failure alike, because the handlers above let nothing through.
  Venta.BroadcastLibre = true;
}

void EnviarEstadoCustomerDisplay(TVentaEnCurso& Venta, int EstadoCustomerDisplay) {
  try {
    const TCanalPantallaCliente c = CanalEfectivo();
    if (!c.HayServidor() || !PantallasEnUsoActuales().Alguna()) return;
    const TFechaHora ahora = AhoraFH();
    if (TocaDescargarImagenes(UltimaDescargaImagenes(), ahora)) {
      // Stored before the probe, so a probe that throws is not repeated until the next one is due.
      // Such a throw also skips the send below.
      UltimaDescargaImagenes() = ahora;
      c.DescargarImagenes();
    }
    c.EnviarATodos(CodificarDocumentoPantalla(DocumentoDeLaVenta(c, Venta, EstadoCustomerDisplay)));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("EnviarEstadoCustomerDisplay ERROR: ") + Mensaje(e));
  } catch (...) {
    EscribirLog(QStringLiteral("EnviarEstadoCustomerDisplay ERROR: error desconocido"));
  }
}

// Restores the value the static starts with, so the next connection is judged as the first.
void ReiniciarDescargaImagenesPantalla() { UltimaDescargaImagenes() = TFechaHora(); }

// --- The main window's handlers ------------------------------------------------------------------

void TfrmMain::EnviarACustomerDisplay(const QString& Linea1, const QString& Linea2) {
  // The leading :: is required: inside the class the member of the same name hides the free
  // function.
  if (Venta) ::EnviarACustomerDisplay(*Venta, Linea1, Linea2);
}

// Without the charge object the state is 7.
int TfrmMain::EstadoCustomerDisplay() const { return PrincipalCobro ? PrincipalCobro->EstadoCustomerDisplay() : 7; }

void TfrmMain::EjecutarBroadcastCustomerDisplay() {
  if (Venta) ::EjecutarBroadcastCustomerDisplay(*Venta, EstadoCustomerDisplay());
}

void TfrmMain::EnviarEstadoCustomerDisplay() {
  if (Venta) ::EnviarEstadoCustomerDisplay(*Venta, EstadoCustomerDisplay());
}

// Pieces that do not exist yet are passed over silently, so the counter, the clock and the
// services must be created before this call to be linked.
void TfrmMain::EnlazarPantallaCliente() {
  if (Mostrador)
    Mostrador->Ganchos.EnviarACustomerDisplay = [this](const QString& a, const QString& b) {
      EnviarACustomerDisplay(a, b);
    };
  if (Reloj) {
    Reloj->VentaEnCurso = [this] { return Venta.get(); };
    Reloj->EjecutarBroadcastCustomerDisplay = [this] { EjecutarBroadcastCustomerDisplay(); };
  }
  // The document reads this window while it exists.
  CanalPantallaCliente().Fuente = [p = QPointer<TfrmMain>(this)]() -> TFuenteCustomerDisplay* {
    // The channel is static and can outlive the window; the guarded pointer then turns null and
    // the source reports none.
    return p ? &p->FuenteCustomerDisplay() : nullptr;
  };
  if (Servicios)
    connect(Servicios, &TServiciosPrincipal::ClienteConectadoPantalla, this, [this] { EnviarEstadoCustomerDisplay(); });
  // Pictures found or gone: the pages get the new addresses at the next tick.
  connect(&SondaImagenesCD(), &TSondaImagenesCD::ImagenesCambiadas, this, [this] {
    if (Venta) Venta->BroadcastCustomerDisplay(QStringLiteral("Imagenes de pantalla al cliente"));
  });
}

void TfrmMain::EnlazarPantallaCliente(TfrmPagar& Pagar) {
  Pagar.EnviarACustomerDisplay = [this](const QString& a, const QString& b) { EnviarACustomerDisplay(a, b); };
  Pagar.BroadcastCustomerDisplay = [this](const QString& Origen) {
    if (Venta) Venta->BroadcastCustomerDisplay(Origen);
  };
  // The state stored here is the one EstadoCustomerDisplay() reads back, so later documents carry
  // it.
  Pagar.SetEstadoCustomerDisplay = [this](int Estado) {
    if (PrincipalCobro) PrincipalCobro->EstadoCustomerDisplay(Estado);
  };
}
