// The main window's status icons that answer a click (the web orders, the Wi-Fi, the print queue)
// and the options menu's support tools.
#include "app/umain_iconos.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/uservicios_principal.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_soporte.h"
#include "data/uunicainstancia.h"
#include "kit/MostrovaHeader.h"
#include "kit/iconos.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QPointer>

namespace {

struct THintIcono {
  const char* Icono;
  const char* Hint;
};

const THintIcono kHints[] = {
    {"imgPedidosWeb", "Carrito Web"},
    {"imgPedidosWebNO", "Sin Conexion con Carrito Web"},
    {"imgNoInternet", "Aparentemente no hay Internet"},
    {"imgClover", "Clover conectado"},
    {"imgPedidosLan", "Carrito Web"},
    {"imgPedidosLanNO", "Sin Conexion con Pedidos LAN"},
    {"imgWifi", "Wifi"},
    {"imgRedCableada", "Red Cableada"},
    {"imgCliSiTef", "Posnet conectado"},
    {"imgTimerTask", "Timer Task"},
    {"imgSpooler", "Trabajos de Impresión"},
    {"imgDiscFull", "Disco casi lleno"},
    {"imgScannerSerial", "Scanner Serial conectado"},
    {"imgLock", "Usando conexiòn segura"},
};

TEstadoPedidosWeb EstadoPedidosWeb(const TfrmMain& v) {
  TEstadoPedidosWeb e;
  if (v.Servicios) {
    e.ConectorPresente = v.Servicios->Activo(NombreServicio::ConectorWeb);
    e.Conectado = v.Servicios->Icono(NombreIcono::PedidosWeb).Visible;
  }
  e.UsarCarritoWEB = UsarCarritoWEB;
  e.Delivery = bUsarDelivery || bUsarDeliveryWeb;
  e.PickUp = bUsarPickupWeb;
  return e;
}

// A support tool started for the operator; one that cannot be started is told by its name.
void IniciarHerramienta(const QString& Nombre) {
  if (IniciarProgramaSoporte(Nombre)) return;
  MensajeModal(QStringLiteral("Error"), kNoSePudoEjecutar + Nombre, TTipoMensaje::Error);
}

}  // namespace

QString HintIconoEstado(const QString& Icono) {
  for (const THintIcono& h : kHints)
    if (Icono == QLatin1String(h.Icono)) return QString::fromUtf8(h.Hint);
  return {};
}

TReporteIcono ReportePedidosWeb(const TEstadoPedidosWeb& e) {
  const QString informacion = QString::fromUtf8("Información");
  if (!e.ConectorPresente) {
    if (e.UsarCarritoWEB)
      return {QStringLiteral("Error"), QStringLiteral("No hay conector a la nube"), TTipoMensaje::Error};
    return {informacion, QStringLiteral("El carrito web esta deshabilitado en las opciones de este dispositivo."),
            TTipoMensaje::Informacion};
  }
  // The caption alone tells the failure, as the other icons' "not ready" reports do.
  if (!e.Conectado)
    return {QStringLiteral("Error"), QStringLiteral("NO estamos conectados a la nube."), TTipoMensaje::Informacion};
  QString texto = QStringLiteral("Mostrova Pedidos WEB Conectado \n");
  if (e.Delivery) texto += QStringLiteral(" - Delivery\n");
  if (e.PickUp) texto += QStringLiteral(" - Pick Up\n");
  return {informacion, texto, TTipoMensaje::Informacion};
}

// --- The window's handlers ----------------------------------------------------------------------

void TfrmMain::imgPedidosWebClick() {
  const TReporteIcono r = ReportePedidosWeb(EstadoPedidosWeb(*this));
  MensajeModal(r.Titulo, r.Texto, r.Tipo);
}

void TfrmMain::imgWifiClick() {
  static const TComandoVentana kWifi{"imgWifi", "Tfrmconnectwifi", "frmConnectWifi", "Conectar a WIFI", false};
  if (!Comandos) return;
  // A click's handler raises nothing into the event loop: a window that fails is logged (the
  // opener has freed it and reported the main view back).
  try {
    Comandos->AbrirVentana(kWifi);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("imgWifiClick: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("imgWifiClick: error desconocido"));
  }
}

void TfrmMain::SoporteTecnico() { IniciarHerramienta(kProgramaSoporte); }

void TfrmMain::MenuItem63Click() {
  const QList<int32_t> abiertos = ProcesosDelUsuario(kProcesoSoporteRemoto);
  if (!abiertos.isEmpty() && MensajeModal(QString::fromUtf8("Confirmación"), kPreguntaCerrarSoporteRemoto,
                                          TTipoMensaje::Pregunta, TJuegoBotones::SiNo) == TBoton::Si) {
    for (const int32_t pid : abiertos)
      if (!PedirFinProcesoDelUsuario(pid, kProcesoSoporteRemoto))
        EscribirLog(QStringLiteral("Soporte remoto: el proceso %1 ya no estaba en ejecución").arg(pid));
  }
  IniciarHerramienta(kProgramaSoporteRemoto);
}

void InstalarIconosYSoporte(TfrmMain& v) {
  QPointer<TfrmMain> p(&v);
  QObject::connect(v.imgPedidosWeb, &TImagenSVG::Click, &v, &TfrmMain::imgPedidosWebClick);
  QObject::connect(v.imgPedidosWebNO, &TImagenSVG::Click, &v, &TfrmMain::imgPedidosWebClick);
  QObject::connect(v.imgWifi, &TImagenSVG::Click, &v, &TfrmMain::imgWifiClick);
  QObject::connect(v.imgSpooler, &TImagenSVG::Click, &v, [p] {
    if (p && p->Comandos) p->Comandos->EjecutarManejador(QStringLiteral("actSpooler"));
  });
  if (!v.Comandos) return;
  v.Comandos->InstalarManejador(QStringLiteral("SoporteTecnico"), [p] {
    if (p) p->SoporteTecnico();
  });
  // The remote-support entry is the options menu's miSoporteRemoto.
  v.Comandos->InstalarManejador(QStringLiteral("miSoporteRemoto"), [p] {
    if (p) p->MenuItem63Click();
  });
  if (QAction* a = v.Comandos->Accion(QStringLiteral("SoporteTecnico")))
    a->setVisible(ExisteProgramaSoporte(kProgramaSoporte));
  if (QAction* a = v.Comandos->Accion(QStringLiteral("miSoporteRemoto")))
    a->setVisible(ExisteProgramaSoporte(kProgramaSoporteRemoto));
}
