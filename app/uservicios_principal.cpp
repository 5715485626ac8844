/*
 * Keeps a process-wide registry of named services and drives them for the main window: start,
 * watch, restart after a settings change, stop on closing. TServiciosPrincipal reaches a service
 * through its registered callbacks and notes in Iniciados_ and Parametros_ what it started and
 * with which values. Reports from a service travel back through the TAvisosServicio it got at its
 * start, are moved to the window's thread by EnHiloPrincipal, and end as icon changes, dialogs or
 * signals. The registry has its own mutex; the window's maps have none, so they belong to that one
 * thread.
 */
#include "app/uservicios_principal.h"
#include "app/umain_pantallacliente.h"
#include "app/uarranque.h"

#include "kit/umessagedlg.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_eventos.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <cmath>
#include <exception>
#include <mutex>

namespace {

// How long an interactive stop (a connector replaced, the scanner restarted) may block the
// main thread before the old service is left to end on its own.
constexpr int kEsperaDetener = 3000;
// The pause between stopping and restarting the scanner, as a bounded join.
constexpr int kEsperaScanner = 100;

// --- The registry ---

struct TRegistro {
  // Guards Servicios and is not recursive: a function holding it must not call another one that
  // takes it, nor run a service's callback.
  std::mutex Mutex;
  std::vector<std::pair<QString, TServicio>> Servicios;  // in installation order
};

// Built at the first call, so an installer may run during static initialisation without depending
// on the order in which source files are initialised.
TRegistro& Registro() {
  static TRegistro r;
  return r;
}

// Keys whose values change while the service runs (a renewed cloud token, the pairing token
// the Clover device hands back) or that are secret: not kept, not compared.
QVariantMap SinClavesVariables(QVariantMap p) {
  // Both sides of the comparison pass through here: Iniciar stores the stripped map and
  // ReaplicarAjustes strips the new one. A renewed accessToken therefore leaves the maps equal and
  // the connector running, while a changed idSucursal restarts it.
  p.remove(QStringLiteral("accessToken"));
  p.remove(QStringLiteral("BearerToken"));
  p.remove(QStringLiteral("AuthenticationToken"));
  return p;
}

// Text made only of blanks counts as empty, so a setting holding a stray space does not switch a
// service on.
bool NoVacio(const QString& s) { return !s.trimmed().isEmpty(); }

// Throws the stored exception again just to learn its type. The pointer must not be null, which
// holds for std::current_exception() called inside a catch block.
QString TextoDeExcepcion(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return QString::fromUtf8(ex.what());
  } catch (...) {
    return QStringLiteral("error desconocido");
  }
}

// The order of DetenerTodo: what brings work in first, what takes work out last.
const QStringList& OrdenDeDetencion() {
  // A name missing here is still stopped: DetenerTodo appends the other installed ones after
  // these. Add a service here when its place in the order matters.
  static const QStringList orden = {
      NombreServicio::Clover,       NombreServicio::CliSiTef,           NombreServicio::ConectorWeb,
      NombreServicio::ConectorLAN,  NombreServicio::PedidosYa,          NombreServicio::MercadoPago,
      NombreServicio::TiendaNube,   NombreServicio::ProductosTiendaNube, NombreServicio::DescubrimientoLAN,
      NombreServicio::ServidorUDP,  NombreServicio::VerificadorPrecios, NombreServicio::Scanner,
      NombreServicio::InformarCAEA, NombreServicio::Token,              NombreServicio::ServidorWS,
      NombreServicio::ServidorHTTP, NombreServicio::Cashlogy,           NombreServicio::Spooler,
  };
  return orden;
}

}  // namespace

void InstalarServicio(const QString& Nombre, TServicio Servicio) {
  // A service without Iniciar means removal, which keeps the rule that a registered entry can be
  // started; TServiciosPrincipal::Iniciar calls it untested. This comes before the lock because
  // QuitarServicio takes the same mutex.
  if (!Servicio.Iniciar) {
    QuitarServicio(Nombre);
    return;
  }
  auto& r = Registro();
  std::lock_guard<std::mutex> l(r.Mutex);
  for (auto& [nombre, s] : r.Servicios) {
    if (nombre == Nombre) {
      // Replacing keeps the entry's place in the order but stops nothing. Whatever the old
      // callbacks had running is out of reach of the registry from here on, so stop the service
      // before installing another under its name.
      s = std::move(Servicio);
      return;
    }
  }
  r.Servicios.emplace_back(Nombre, std::move(Servicio));
}

void QuitarServicio(const QString& Nombre) {
  auto& r = Registro();
  std::lock_guard<std::mutex> l(r.Mutex);
  std::erase_if(r.Servicios, [&](const auto& p) { return p.first == Nombre; });
}

// Hands out a copy so that the callbacks run with the mutex released: Esperar can block for
// seconds and a callback may itself consult the registry. Copies of one entry still act on the
// same thread where the callbacks share their state, as those of ServicioDeHiloEn do.
std::optional<TServicio> ServicioInstalado(const QString& Nombre) {
  auto& r = Registro();
  std::lock_guard<std::mutex> l(r.Mutex);
  for (const auto& [nombre, s] : r.Servicios)
    if (nombre == Nombre) return s;
  return std::nullopt;
}

namespace {
// The start-up installs the network spooler, the HTTP server and the pending QR payments' thread:
// without them no job leaves for a network printer, no terminal, waiter or kitchen screen reaches
// this point of sale, and no table's QR payment is ever seen approved. The
// registry's name is read when asked, not while the program loads, when it may not be made yet.
bool DeclararServicio(const char* Nombre, const QString* Registrado) {
  // Only the address is captured, so Registrado must point to something that lives as long as the
  // declaration, as the NombreServicio strings do.
  return DeclararGancho(QStringLiteral("Servicio.") + QLatin1String(Nombre), TNecesidadGancho::Requerido,
                        [Registrado] { return ServicioInstalado(*Registrado).has_value(); });
}
}  // namespace

void QuitarTodosLosServicios() {
  auto& r = Registro();
  std::lock_guard<std::mutex> l(r.Mutex);
  // Forgets the entries without stopping them. Stop first: once a name is gone, Detener finds
  // nothing to call and returns true.
  r.Servicios.clear();
}

// A snapshot, so DetenerTodo can walk the names and stop services without holding the mutex.
static QStringList NombresInstalados() {
  auto& r = Registro();
  std::lock_guard<std::mutex> l(r.Mutex);
  QStringList nombres;
  for (const auto& p : r.Servicios) nombres << p.first;
  return nombres;
}

// --- Small computations ---

TRefrescoMesas ConfigurarRefrescoMesas(int RefrescarCada, int IntervaloActual) {
  // Maps the setting to a timer interval in milliseconds. With 3 the result is enabled at 5000; 0
  // disables but still carries IntervaloActual, so the interval stays usable; an unlisted value
  // such as 9 is enabled and keeps the current interval.
  TRefrescoMesas r;
  r.Habilitado = RefrescarCada != 0;
  switch (RefrescarCada) {
    case 1: r.Intervalo = 500; break;
    case 2: r.Intervalo = 1000; break;
    case 3: r.Intervalo = 5000; break;
    case 4: r.Intervalo = 10000; break;
    default: r.Intervalo = IntervaloActual; break;
  }
  return r;
}

TAspectoMesa AspectoBotonMesa(int EstadoPedido, double TotalVenta) {
  // State 7 wins over the amount, so a table asking for its bill shows it even with a total of
  // zero.
  if (EstadoPedido == 7) return TAspectoMesa::PideCuenta;
  // Half away from zero, on the value scaled to cents; a non-number counts as no amount.
  const double centavos = std::isfinite(TotalVenta) ? std::round(TotalVenta * 100.0) : 0.0;
  // Comparing whole cents keeps floating-point residue from marking a table: 0.004 becomes 0.4,
  // rounds to 0 and is Libre, while 0.006 rounds to 1 and is Ocupada. A negative total of a cent
  // or more is Ocupada too.
  return centavos == 0.0 ? TAspectoMesa::Libre : TAspectoMesa::Ocupada;
}

bool CliSiTefEsProduccion(const QString& Servidor) {
  const QString s = Servidor.trimmed();
  if (s.isEmpty()) return false;
  // Each known name is tested for blankness before it is compared, and case and surrounding blanks
  // are ignored. The answer decides in InicializarCliSiTef whether the SSL parameters and the
  // certificate file are required.
  for (const QString& ssl : {CliSiTefServidorSSL1, CliSiTefServidorSSL2})
    if (NoVacio(ssl) && s.compare(ssl.trimmed(), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// --- TServiciosPrincipal ---

TServiciosPrincipal::TServiciosPrincipal(QObject* parent) : QObject(parent) {
  // The default sink for logged events; being a member, it can be replaced without touching the
  // methods that report through it.
  RegistrarEvento = [](int codigo, const QString& texto) { return InsertarRegistro(codigo, texto); };
  // The full set of icons. FijarIcono ignores a name that was not inserted here, so a new icon has
  // to be added to this list to appear.
  for (const QString& icono : {NombreIcono::PedidosWeb, NombreIcono::PedidosWebNO, NombreIcono::PedidosLan,
                               NombreIcono::PedidosLanNO, NombreIcono::Clover, NombreIcono::CliSiTef,
                               NombreIcono::ScannerSerial, NombreIcono::TimerTask, NombreIcono::Spooler,
                               NombreIcono::DiscoLleno})
    Iconos_.insert(icono, TEstadoIcono{});
}

TServiciosPrincipal::~TServiciosPrincipal() {
  // Nothing may report into a freed object: ask whatever still runs to stop, without waiting.
  for (const QString& nombre : QStringList(Iniciados_.values())) {
    // An exception leaving a destructor ends the program, so each stop has its own guard and a
    // failing service does not keep the next one from being asked.
    try {
      if (auto s = ServicioInstalado(nombre); s && s->Detener) s->Detener();
    } catch (...) {
    }
  }
}

// --- Registry access, every call guarded ---

TServiciosPrincipal::TArranque TServiciosPrincipal::Iniciar(const QString& Nombre, const QVariantMap& Parametros,
                                                            int* Retorno, QString* Error) {
  // Three outcomes: NoDisponible when nothing is registered, Fallo when the start threw, Iniciado
  // otherwise. Retorno is written only for Iniciado and Error only for Fallo. Whether the service
  // already runs is not checked; callers that must not start twice ask Activo first.
  const auto s = ServicioInstalado(Nombre);
  if (!s) {
    // Logged once per name for the life of this object, since periodic callers would otherwise
    // repeat the line at each try.
    if (!NoDisponiblesAvisados_.contains(Nombre)) {
      NoDisponiblesAvisados_.insert(Nombre);
      EscribirLog(QStringLiteral("Servicio no disponible: ") + Nombre);
    }
    return TArranque::NoDisponible;
  }
  try {
    // Iniciado only says that the call did not throw. A service may still refuse through its
    // return code, which a caller has to ask for with Retorno, as InicializarCliSiTef does.
    const int r = s->Iniciar(Parametros, AvisosPara(Nombre));
    if (Retorno) *Retorno = r;
    Iniciados_.insert(Nombre);
    // Kept for ReaplicarAjustes, which compares it with the current settings to decide on a
    // restart.
    Parametros_.insert(Nombre, SinClavesVariables(Parametros));
    return TArranque::Iniciado;
  } catch (...) {
    const QString texto = TextoDeExcepcion(std::current_exception());
    if (Error) *Error = texto;
    EscribirLog(QStringLiteral("Error al iniciar ") + Nombre + QStringLiteral(": ") + texto);
    return TArranque::Fallo;
  }
}

bool TServiciosPrincipal::Activo(const QString& Nombre) const {
  const auto s = ServicioInstalado(Nombre);
  if (!s) return false;
  // Without a callback of its own, a service counts as active from its start until Detener. With
  // one, a thread that ended by itself gives false while its name is still in Iniciados_, which is
  // why callers that stop or clean up test both.
  if (!s->Activo) return Iniciados_.contains(Nombre);
  try {
    return s->Activo();
  } catch (...) {
    return false;
  }
}

bool TServiciosPrincipal::Listo(const QString& Nombre) const {
  const auto s = ServicioInstalado(Nombre);
  if (!s) return false;
  // Ready is stricter than active, for instance a running SiTef whose pinpad was not found; a
  // service that makes no such distinction is ready when active.
  if (!s->Listo) return Activo(Nombre);
  try {
    return s->Listo();
  } catch (...) {
    return false;
  }
}

bool TServiciosPrincipal::Detener(const QString& Nombre, int Milisegundos) {
  // Read before the mark is removed: for a service without an Activo callback the mark is the only
  // sign that it runs, and the test below would otherwise take it for stopped.
  const bool iniciado = Iniciados_.contains(Nombre);
  // The marks go whatever the outcome, so a service that does not end in time is no longer counted
  // as started here.
  Iniciados_.remove(Nombre);
  Parametros_.remove(Nombre);
  const auto s = ServicioInstalado(Nombre);
  // True means there is nothing left to wait for, which includes a service that is not installed
  // or was never started.
  if (!s || (!iniciado && !Activo(Nombre))) return true;
  try {
    // A failure while asking is logged and the join is still tried, because the thread may be
    // ending anyway and Esperar is also what frees it.
    if (s->Detener) s->Detener();
  } catch (...) {
    EscribirLog(QStringLiteral("Error al detener ") + Nombre + QStringLiteral(": ") +
                TextoDeExcepcion(std::current_exception()));
  }
  // A service without Esperar cannot be joined; being asked to stop counts as stopped.
  if (!s->Esperar) return true;
  try {
    // A limit of 0 or less becomes a check without waiting. False means that it still runs.
    return s->Esperar(std::max(0, Milisegundos));
  } catch (...) {
    EscribirLog(QStringLiteral("Error al esperar ") + Nombre + QStringLiteral(": ") +
                TextoDeExcepcion(std::current_exception()));
    return false;
  }
}

// Runs the action at once when already on this object's thread, otherwise queues it for that
// thread's event loop. A caller on another thread must not expect it to be done on return, and the
// action must own what it captures.
void TServiciosPrincipal::EnHiloPrincipal(std::function<void()> Accion) {
  if (QThread::currentThread() == thread())
    Accion();
  else
    QMetaObject::invokeMethod(this, std::move(Accion), Qt::QueuedConnection);
}

TAvisosServicio TServiciosPrincipal::AvisosPara(const QString& Nombre) {
  // Each report goes through a guarded pointer: one arriving after the window's services were
  // freed is dropped.
  QPointer<TServiciosPrincipal> yo(this);
  auto enviar = [yo](std::function<void(TServiciosPrincipal&)> accion) {
    // The pointer is looked at when the report is made and again when the action runs, since a
    // queued action can wait while the window closes.
    if (TServiciosPrincipal* p = yo.data()) p->EnHiloPrincipal([yo, accion] {
        if (TServiciosPrincipal* q = yo.data()) accion(*q);
      });
  };
  TAvisosServicio a;
  // Each branch fills just the reports its service uses. A service without a branch gets a
  // TAvisosServicio with nothing set.
  if (Nombre == NombreServicio::ConectorWeb) {
    a.Conectado = [enviar](const QStringList&) { enviar([](TServiciosPrincipal& p) { p.ConectorWebConectado(); }); };
    a.Desconectado = [enviar] { enviar([](TServiciosPrincipal& p) { p.ConectorWebDesconectado(); }); };
    // The text is captured by value at both levels, as the emit may run after the service's own
    // string is gone.
    a.Mensaje = [enviar](const QString& t) { enviar([t](TServiciosPrincipal& p) { emit p.MensajeWebRecibido(t); }); };
    a.PedidoNuevo = [enviar](const QString& t) { enviar([t](TServiciosPrincipal& p) { emit p.PedidoWebRecibido(t); }); };
    a.PedidoCambiado = [enviar](const QString& t) {
      enviar([t](TServiciosPrincipal& p) { emit p.PedidoWebCambiado(t); });
    };
  } else if (Nombre == NombreServicio::ConectorLAN) {
    a.Conectado = [enviar](const QStringList&) { enviar([](TServiciosPrincipal& p) { p.ConectorLANConectado(); }); };
    a.Desconectado = [enviar] { enviar([](TServiciosPrincipal& p) { p.ConectorLANDesconectado(); }); };
    a.Mensaje = [enviar](const QString& t) { enviar([t](TServiciosPrincipal& p) { emit p.MensajeLANRecibido(t); }); };
  } else if (Nombre == NombreServicio::DescubrimientoLAN) {
    a.Dato = [enviar](const QString& d) { enviar([d](TServiciosPrincipal& p) { p.MaestroLANDescubierto(d); }); };
  } else if (Nombre == NombreServicio::InformarCAEA) {
    a.Estado = [enviar](int e) { enviar([e](TServiciosPrincipal& p) { p.EstadoInformarCAEA(e); }); };
  } else if (Nombre == NombreServicio::Clover) {
    // Unlike the order connectors, this one passes its data on: CloverConectado takes the token
    // and the names for the hint from it.
    a.Conectado = [enviar](const QStringList& d) { enviar([d](TServiciosPrincipal& p) { p.CloverConectado(d); }); };
    a.Desconectado = [enviar] {
      enviar([](TServiciosPrincipal& p) { p.MostrarIcono(NombreIcono::Clover, false); });
    };
    a.Dato = [enviar](const QString& codigo) {
      enviar([codigo](TServiciosPrincipal&) {
        MostrarMensaje(QStringLiteral("Clover"), QStringLiteral("En el dispositivo Clover Ingrese el Codigo: ") + codigo,
                       TTipoDialogo::Informacion, TBotonDialogo::Ok);
      });
    };
  } else if (Nombre == NombreServicio::Scanner) {
    a.Estado = [enviar](int e) { enviar([e](TServiciosPrincipal& p) { p.ActualizarIconoScanner(e); }); };
  } else if (Nombre == NombreServicio::Spooler) {
    // State 1 shows pending jobs, 2 shows an error, and any other value hides the icon.
    a.Estado = [enviar](int e) {
      enviar([e](TServiciosPrincipal& p) {
        if (e == 1) p.FijarIcono(NombreIcono::Spooler, true, QStringLiteral("Trabajos de Impresión"), kImagenSpoolerTrabajos);
        else if (e == 2) p.FijarIcono(NombreIcono::Spooler, true, QStringLiteral("Error en Impresión"), kImagenSpoolerError);
        else p.FijarIcono(NombreIcono::Spooler, false);
      });
    };
    a.PocoEspacio = [enviar](bool poco) {
      enviar([poco](TServiciosPrincipal& p) {
        p.FijarIcono(NombreIcono::DiscoLleno, poco, QStringLiteral("Disco casi lleno"));
      });
    };
  } else if (Nombre == NombreServicio::ServidorWS) {
    a.ClienteConectado = [enviar] { enviar([](TServiciosPrincipal& p) { emit p.ClienteConectadoPantalla(); }); };
  }
  // Cashlogy's completion carries the operation; EjecutarCashlogy sets it.
  return a;
}

// --- Icons ---

TEstadoIcono TServiciosPrincipal::Icono(const QString& Nombre) const { return Iconos_.value(Nombre); }

void TServiciosPrincipal::FijarIcono(const QString& Nombre, bool Visible, const QString& Hint, int Imagen) {
  TEstadoIcono nuevo;
  nuevo.Visible = Visible;
  nuevo.Hint = Hint;
  nuevo.Imagen = Imagen;
  auto it = Iconos_.find(Nombre);
  // An unknown icon or an identical state ends here, so repeated reports do not make the window
  // redraw. A second ConectorWebConectado, for example, emits nothing.
  if (it == Iconos_.end() || *it == nuevo) return;
  *it = nuevo;
  // Emitted after the map is updated, so a slot that asks Icono already gets the new state.
  emit IconoCambiado(Nombre, nuevo);
}

void TServiciosPrincipal::MostrarIcono(const QString& Nombre, bool Visible) {
  // Changes visibility only; the last hint and image are read back and written again, so a hidden
  // icon returns as it was.
  const TEstadoIcono actual = Icono(Nombre);
  FijarIcono(Nombre, Visible, actual.Hint, actual.Imagen);
}

// --- Start-up ---

void TServiciosPrincipal::IniciarAlInicializar() {
  // IniciarConectorWeb and InicializarClover do not look at whether their setting is on, so the
  // condition has to be tested at the call. The other three check their own settings. The embedded
  // servers are not started here but by IniciarServidores.
  if (UsarClover && NoVacio(CloverHost)) InicializarClover();
  InicializarCliSiTef();
  IniciarServiciosLAN();
  if (ConectorWebRequerido()) IniciarConectorWeb();
  IniciarVerificadorPrecios();
}

// --- Embedded servers ---

bool TServiciosPrincipal::ServidoresRequeridos() {
  // The pages the websocket feeds, and the waiters' apps, which reach the HTTP server.
  return PantallasEnUsoActuales().Alguna() || iCantidadMeseros > 0;
}

QVariantMap TServiciosPrincipal::ParametrosServidores(const QString& Nombre) const {
  // The display websocket listens where the HTTP server does: the installation's LAN address.
  if (Nombre == NombreServicio::ServidorWS)
    return {{QStringLiteral("Direccion"), DireccionServidoresLAN()},
            {QStringLiteral("Puerto"), 8080},
            {QStringLiteral("MaxConexiones"), 64}};
  // Any name other than ServidorWS gets the HTTP server's parameters.
  return {{QStringLiteral("Direccion"), DireccionServidoresLAN()},
          {QStringLiteral("Puerto"), 8000},
          {QStringLiteral("CarpetaHtdocs"), CarpetaPrograma() + QStringLiteral("htdocs/")}};
}

QString TServiciosPrincipal::DireccionServidoresLAN() {
  QString d = DireccionServidorLAN.trimmed();
  if (d.isEmpty()) d = QStringLiteral("0.0.0.0");
  if (qEnvironmentVariable("MOSTROVA_SOLO_LOOPBACK") == QLatin1String("1") && !QHostAddress(d).isLoopback())
    d = QStringLiteral("127.0.0.1");
  return d;
}

void TServiciosPrincipal::IniciarServidores() {
  // Set before the early returns on purpose: if no screen or waiter needs the servers yet,
  // ReaplicarAjustes can start them once a setting does.
  ServidoresPedidos_ = true;
  if (Activo(NombreServicio::ServidorWS)) return;
  if (!ServidoresRequeridos()) return;
  // A websocket failure is recorded and the HTTP server is tried all the same. Only a start that
  // threw is an event; a service that is not installed is just logged by Iniciar.
  if (Iniciar(NombreServicio::ServidorWS, ParametrosServidores(NombreServicio::ServidorWS)) == TArranque::Fallo)
    RegistrarEvento(21, QStringLiteral("Error al iniciar servidor WS HTTP"));
  if (!Activo(NombreServicio::ServidorHTTP) &&
      Iniciar(NombreServicio::ServidorHTTP, ParametrosServidores(NombreServicio::ServidorHTTP)) == TArranque::Fallo)
    RegistrarEvento(21, QStringLiteral("Error al iniciar servidor HTTP de pantalla al cliente"));
}

// --- Cloud order connector ---

bool TServiciosPrincipal::ConectorWebRequerido() { return (bUsarDeliveryWeb || bUsarPickupWeb) && UsarCarritoWEB; }

QVariantMap TServiciosPrincipal::ParametrosConectorWeb() const {
  // The token is read anew at each start, so a connector created again gets the current one.
  return {{QStringLiteral("accessToken"), TokenApi()},
          {QStringLiteral("idEmpresa"), idEmpresa},
          {QStringLiteral("idSucursal"), idSucursal},
          {QStringLiteral("userId"), UsuarioIdApi()}};
}

void TServiciosPrincipal::IniciarConectorWeb() {
  if (Activo(NombreServicio::ConectorWeb)) return;
  Iniciar(NombreServicio::ConectorWeb, ParametrosConectorWeb());
}

void TServiciosPrincipal::DetenerConectorWeb() {
  // Both tests are needed: a thread that ended by itself is not active but still has its mark and
  // its object to release through Detener.
  if (!Activo(NombreServicio::ConectorWeb) && !Iniciados_.contains(NombreServicio::ConectorWeb)) return;
  if (!Detener(NombreServicio::ConectorWeb, kEsperaDetener))
    EscribirLog(QStringLiteral("El conector de pedidos web no se detuvo a tiempo"));
  FijarIcono(NombreIcono::PedidosWeb, false, Icono(NombreIcono::PedidosWeb).Hint);
  // This icon is more than display: VigilarConectores takes it as the sign that the connector is
  // down and has to be created again.
  MostrarIcono(NombreIcono::PedidosWebNO, true);
}

void TServiciosPrincipal::ConectorWebConectado() {
  EscribirLog(QStringLiteral("Carrito WEB conectado"));
  FijarIcono(NombreIcono::PedidosWeb, true, QStringLiteral("Carrito WEB conectado"));
  MostrarIcono(NombreIcono::PedidosWebNO, false);
}

void TServiciosPrincipal::ConectorWebDesconectado() {
  // Logs only the change from up to down; a connector that keeps failing reports again and again,
  // and the visible icon silences the repeats.
  if (!Icono(NombreIcono::PedidosWebNO).Visible) EscribirLog(QStringLiteral("Carrito WEB desconectado"));
  MostrarIcono(NombreIcono::PedidosWeb, false);
  MostrarIcono(NombreIcono::PedidosWebNO, true);
}

// --- LAN connector, discovery and the discovery answer ---

static bool ConectorLANRequerido() { return HacerPedidosEnLAN && NoVacio(IPMostrova); }

QVariantMap TServiciosPrincipal::ParametrosConectorLAN() const {
  // The master's address is the whole parameter set, so a new address is what makes
  // ReaplicarAjustes restart the connector.
  return {{QStringLiteral("IP"), IPMostrova.trimmed()}};
}

void TServiciosPrincipal::IniciarServiciosLAN() {
  // Discovery and the discovery answer exclude each other: each is started only for its own value
  // of HacerPedidosEnLAN. Discovery also waits until the answering service is gone, so a change of
  // mode must stop that one before this method is called.
  if (HacerPedidosEnLAN && !PedidosEnLANManual && !Activo(NombreServicio::ServidorUDP) &&
      !Activo(NombreServicio::DescubrimientoLAN))
    Iniciar(NombreServicio::DescubrimientoLAN, {});
  // Does not wait for discovery: an address known from before is used at once.
  if (ConectorLANRequerido()) IniciarConectorLAN();
  if (!HacerPedidosEnLAN && !Activo(NombreServicio::ServidorUDP))
    Iniciar(NombreServicio::ServidorUDP, ParametrosServidorUDP());
}

QVariantMap TServiciosPrincipal::ParametrosServidorUDP() const {
  QString empresa, nombre;
  int pv = 0;
  {
    // The synchronisation reloads the company and point-of-sale rows under this lock.
    QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
    // The three values are copied under one lock so that they come from the same load of the rows;
    // the map is built after it is released, which keeps the lock short.
    empresa = idEmpresa;
    pv = idPV;
    nombre = sDescripcionPV;
  }
  return {{QStringLiteral("Direccion"), DireccionServidoresLAN()},
          {QStringLiteral("Puerto"), 8000},
          {QStringLiteral("idEmpresa"), empresa},
          {QStringLiteral("idPV"), pv},
          {QStringLiteral("nombrePV"), nombre},
          {QStringLiteral("ModoKVS"), ModoKVS}};
}

void TServiciosPrincipal::IniciarConectorLAN() {
  if (Activo(NombreServicio::ConectorLAN)) return;
  Iniciar(NombreServicio::ConectorLAN, ParametrosConectorLAN());
}

void TServiciosPrincipal::DetenerConectorLAN() {
  // As with the web connector, a thread that ended by itself still needs its mark cleared and its
  // object freed.
  if (!Activo(NombreServicio::ConectorLAN) && !Iniciados_.contains(NombreServicio::ConectorLAN)) return;
  if (!Detener(NombreServicio::ConectorLAN, kEsperaDetener))
    EscribirLog(QStringLiteral("El conector de pedidos en LAN no se detuvo a tiempo"));
  MostrarIcono(NombreIcono::PedidosLan, false);
  MostrarIcono(NombreIcono::PedidosLanNO, true);
}

void TServiciosPrincipal::ConectorLANConectado() {
  EscribirLog(QStringLiteral("Pedidos en LAN conectado"));
  FijarIcono(NombreIcono::PedidosLan, true, QStringLiteral("Pedidos en LAN conectado"));
  MostrarIcono(NombreIcono::PedidosLanNO, false);
}

void TServiciosPrincipal::ConectorLANDesconectado() {
  // As for the web connector, only the first report of a series is logged.
  if (!Icono(NombreIcono::PedidosLanNO).Visible) EscribirLog(QStringLiteral("Pedidos en LAN desconectado"));
  MostrarIcono(NombreIcono::PedidosLan, false);
  MostrarIcono(NombreIcono::PedidosLanNO, true);
}

void TServiciosPrincipal::RevisarConectorLAN() {
  if (ConectorLANRequerido()) {
    // Leaves a running connector alone even if the address has changed; ReaplicarAjustes stops
    // that one before it calls this method.
    IniciarConectorLAN();
  } else if (Activo(NombreServicio::ConectorLAN) || Iniciados_.contains(NombreServicio::ConectorLAN)) {
    // The settings no longer ask for it: no "off" icon, nothing failed.
    Detener(NombreServicio::ConectorLAN, kEsperaDetener);
    MostrarIcono(NombreIcono::PedidosLan, false);
    MostrarIcono(NombreIcono::PedidosLanNO, false);
  }
}

void TServiciosPrincipal::VigilarConectores() {
  // A restart takes two ticks. With the "off" icon visible, one tick stops the active connector
  // and the next finds it inactive and starts a new one, which then has until the following tick
  // to connect and hide the icon. The pause between them gives the old thread time to end.
  if (ConectorWebRequerido() && Icono(NombreIcono::PedidosWebNO).Visible) {
    if (Activo(NombreServicio::ConectorWeb))
      DetenerConectorWeb();
    else
      IniciarConectorWeb();  // the one stopped on the previous tick, created anew
  }
  // Only the stop is done here; the LAN connector comes back when RevisarConectorLAN or
  // IniciarServiciosLAN is called.
  if (ConectorLANRequerido() && Icono(NombreIcono::PedidosLanNO).Visible && Activo(NombreServicio::ConectorLAN))
    DetenerConectorLAN();
}

// --- Price checker ---

void TServiciosPrincipal::IniciarVerificadorPrecios() {
  // No address is passed, so the installed service listens on 0.0.0.0.
  if (bUsarVerificadorDePrecios && !Activo(NombreServicio::VerificadorPrecios))
    Iniciar(NombreServicio::VerificadorPrecios, {{QStringLiteral("Puerto"), 9101}});
}

// --- Clover ---

QVariantMap TServiciosPrincipal::ParametrosClover() const {
  // Mode 0 talks to the device at CloverHost. Any other mode uses the cloud, where the sandbox
  // flag picks the base address; in mode 0 that flag has no effect on Direccion.
  const QString base = CloverUseSandbox ? CloverUrlSandbox : CloverUrlProduccion;
  const bool nube = CloverMode != 0;
  return {{QStringLiteral("IdAplicacion"), CloverIdAplicacion},
          {QStringLiteral("Nube"), nube},
          {QStringLiteral("BearerToken"), CloverBearerToken},
          {QStringLiteral("DeviceID"), CloverDeviceID},
          {QStringLiteral("AuthenticationToken"), CloverAuthenticationToken},
          {QStringLiteral("Direccion"), nube ? base : CloverHost.trimmed()},
          {QStringLiteral("IdAplicacionRemota"), CloverNumeroSerie},
          {QStringLiteral("NombrePOS"), kCloverNombrePOS}};
}

void TServiciosPrincipal::InicializarClover() {
  if (Activo(NombreServicio::Clover)) return;
  Iniciar(NombreServicio::Clover, ParametrosClover());
}

void TServiciosPrincipal::CloverConectado(const QStringList& Datos) {
  // The first item is the pairing token; keeping it lets the next ParametrosClover present it. As
  // it is one of the keys left out of the comparison, storing it does not cause a restart.
  if (!Datos.isEmpty()) CloverAuthenticationToken = Datos.value(0);
  QString hint;
  // Items 1 and 2 are read with value(), which gives an empty string for a short list, so missing
  // data only shortens the hint.
  if (CloverMode == 0)
    hint = QStringLiteral("Clover conectado (") + Datos.value(1) + QStringLiteral("/") + Datos.value(2) +
           QStringLiteral(")");
  else
    hint = (CloverUseSandbox ? QStringLiteral("Clover Cloud Display - SANDBOX (Device: ")
                             : QStringLiteral("Clover Cloud Display - PRODUCTION (Device: ")) +
           CloverDeviceID + QStringLiteral(")");
  FijarIcono(NombreIcono::Clover, true, hint);
}

// --- SiTef ---

static bool CliSiTefConfigurado() {
  // Five settings are needed together; one left blank means SiTef is off, both here and in
  // ReaplicarAjustes.
  return UsarCliSiTef && NoVacio(CliSiTefServer) && NoVacio(CliSiTefComercio) && NoVacio(CliSiTefTerminal) &&
         NoVacio(ClisiTefidMuxi);
}

void TServiciosPrincipal::InicializarCliSiTef() {
  // Hidden first, so each early return below leaves no icon that claims a working pinpad.
  MostrarIcono(NombreIcono::CliSiTef, false);
  if (!CliSiTefConfigurado()) return;
  // A running service is not configured again, only its readiness is asked anew, so a pinpad found
  // later gets its icon. New settings take effect after a stop, which ReaplicarAjustes does.
  if (Activo(NombreServicio::CliSiTef)) {
    MostrarIcono(NombreIcono::CliSiTef, Listo(NombreServicio::CliSiTef));
    return;
  }
  const QString servidor = CliSiTefServer.trimmed();
  const QString comercio = CliSiTefComercio.trimmed();
  const QString terminal = CliSiTefTerminal.trimmed();
  const QString idMuxi = ClisiTefidMuxi.trimmed();
  const QString certificado = CarpetaPrograma() + QStringLiteral("ca_cert_prod.pem");
  const bool produccion = CliSiTefEsProduccion(servidor);
  // Production runs over SSL and names this file as its CA certificate, so the start is given up
  // while the file is missing.
  if (produccion && !QFile::exists(certificado)) {
    EscribirLog(QStringLiteral("Error Clisitef. No existe el archivo: ") + certificado);
    return;
  }
  const QString cuit = CUITEmpresaSinGuiones();
  const QString campos = QStringLiteral(", Comercio=") + comercio + QStringLiteral(" Terminal=") + terminal +
                         QStringLiteral(", CUIT=") + cuit + QStringLiteral(", IdMuxi=") + idMuxi;
  QString adicionales;
  if (produccion) {
    EscribirLog(QStringLiteral("Clisitef: Usando SSL en produccion. Server:") + servidor + campos +
                QStringLiteral(" TipoComunicacaoExterna=SSL, CaminhoCertificadoCA=") + certificado);
    // ReaplicarAjustes looks for ";IdMuxi=" plus the id plus ";" inside this string. Keep a field
    // before and after IdMuxi, or that search fails and SiTef is restarted at each settings
    // change.
    adicionales = QStringLiteral("[CUIT=") + cuit + QStringLiteral(";IdMuxi=") + idMuxi + QStringLiteral(";CUITISV=") +
                  CUITSoftwareHouse + QStringLiteral(";TipoComunicacaoExterna=SSL;CaminhoCertificadoCA=") +
                  certificado + QStringLiteral("]");
  } else {
    EscribirLog(QStringLiteral("Clisitef: Homologacion. ") + servidor + campos);
    // The same leading fields without the SSL ones, so the search for IdMuxi works for both forms.
    adicionales = QStringLiteral("[CUIT=") + cuit + QStringLiteral(";IdMuxi=") + idMuxi + QStringLiteral(";CUITISV=") +
                  CUITSoftwareHouse + QStringLiteral(";]");
  }
  // The trade name is preferred; when it is blank, the legal name is shown.
  const QString empresa = sNombreFantasia.trimmed().isEmpty() ? sRazonSocial : sNombreFantasia;
  int retorno = 0;
  QString error;
  const TArranque r = Iniciar(NombreServicio::CliSiTef,
                              {{QStringLiteral("Servidor"), servidor},
                               {QStringLiteral("Comercio"), comercio},
                               {QStringLiteral("Terminal"), terminal},
                               {QStringLiteral("Parametros"), adicionales},
                               {QStringLiteral("MensajePermanente"), empresa}},
                              &retorno, &error);
  if (r == TArranque::Fallo) {
    EscribirLog(QStringLiteral("Error Clisitef. ") + error);
    return;
  }
  // Not installed: Iniciar has already logged it.
  if (r != TArranque::Iniciado) return;
  // The start did not throw, so Iniciar marked it as started; Detener removes the mark and
  // releases it, and a later call can try again with corrected settings.
  if (retorno != 0) {
    EscribirLog(QStringLiteral("CliSiTef: Error en configuracion retorno: ") + QString::number(retorno));
    Detener(NombreServicio::CliSiTef, kEsperaDetener);
    return;
  }
  // A missing pinpad does not stop the service: it stays started with its icon hidden, and the
  // next call asks Listo again.
  if (Listo(NombreServicio::CliSiTef)) {
    EscribirLog(QStringLiteral("CliSiTef: Pinpad ENCONTRADO"));
    FijarIcono(NombreIcono::CliSiTef, true, Icono(NombreIcono::CliSiTef).Hint);
  } else {
    EscribirLog(QStringLiteral("CliSiTef: Pinpad NO encontrado"));
    MostrarIcono(NombreIcono::CliSiTef, false);
  }
}

// --- Cashlogy ---

void TServiciosPrincipal::IniciarCashlogy() {
  if (::Cashlogy) EjecutarCashlogy(0);
}

void TServiciosPrincipal::FinalizarCashlogy() {
  if (::Cashlogy) EjecutarCashlogy(1);
}

// Operacion 0 initialises and 1 finishes; the number travels with the completion, so
// CashlogyTerminado knows which of the two ended.
void TServiciosPrincipal::EjecutarCashlogy(int Operacion) {
  const QString nombre = NombreServicio::Cashlogy;
  // One operation at a time: the previous one is joined first.
  if (Activo(nombre) || Iniciados_.contains(nombre)) Detener(nombre, kEsperaDetener);
  const auto s = ServicioInstalado(nombre);
  if (!s) {
    Iniciar(nombre, {});  // logs that it is not available
    return;
  }
  // The completion names the operation it belongs to; built here rather than in AvisosPara.
  QPointer<TServiciosPrincipal> yo(this);
  TAvisosServicio avisos;
  avisos.Terminado = [yo, Operacion](bool exito) {
    if (TServiciosPrincipal* p = yo.data()) p->EnHiloPrincipal([yo, Operacion, exito] {
        if (TServiciosPrincipal* q = yo.data()) q->CashlogyTerminado(Operacion, exito);
      });
  };
  const QVariantMap parametros{{QStringLiteral("Operacion"), Operacion}, {QStringLiteral("IP"), CashlogyIP}};
  // Does by hand what Iniciar would do, because Iniciar always builds its reports with AvisosPara.
  // The marks matter: through them the next operation and DetenerTodo find this one to join.
  try {
    s->Iniciar(parametros, avisos);
    Iniciados_.insert(nombre);
    Parametros_.insert(nombre, parametros);
  } catch (...) {
    EscribirLog(QStringLiteral("Error al iniciar ") + nombre + QStringLiteral(": ") +
                TextoDeExcepcion(std::current_exception()));
  }
}

// Three of the four results open a dialog; a finish that succeeded says nothing, so closing is not
// held up by a box to accept.
void TServiciosPrincipal::CashlogyTerminado(int Operacion, bool Exito) {
  // A success is not an error: its box is titled as the information it is.
  if (Operacion == 0 && Exito)
    MostrarMensaje(QStringLiteral("Información"), QStringLiteral("¡Cashlogy Inicializado!"), TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
  else if (Operacion == 0)
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error al inicializar Cashlogy"), TTipoDialogo::Error,
                   TBotonDialogo::Ok);
  else if (!Exito)
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("Error al finalizar Cashlogy"), TTipoDialogo::Error,
                   TBotonDialogo::Ok);
}

// --- Serial scanner ---

void TServiciosPrincipal::IniciarScanner() {
  // Stopping first makes this method serve as start, restart and switch-off. When nothing runs,
  // Detener returns at once, so the first start has no pause.
  Detener(NombreServicio::Scanner, kEsperaScanner);
  if (UsarScannerSerial && NoVacio(PuertoScannerSerial) &&
      Iniciar(NombreServicio::Scanner, {{QStringLiteral("Puerto"), PuertoScannerSerial.trimmed()}}) ==
          TArranque::Iniciado) {
    // State 0 sets the idle hint but hides the icon, so the line that shows it must come second.
    // Reports sent from the scanner's own thread are queued and arrive after both, so they have
    // the last word.
    ActualizarIconoScanner(0);
    MostrarIcono(NombreIcono::ScannerSerial, true);
  } else {
    MostrarIcono(NombreIcono::ScannerSerial, false);
  }
}

void TServiciosPrincipal::ActualizarIconoScanner(int Estado) {
  switch (Estado) {
    case 0:
      // Keeps the last image, as only the hint changes for a scanner that is off.
      FijarIcono(NombreIcono::ScannerSerial, false, QStringLiteral("Scanner desactivado"),
                 Icono(NombreIcono::ScannerSerial).Imagen);
      EscribirLog(QStringLiteral("ActualizarIconoScanner: Estado - Desactivado"));
      break;
    case 1:
      FijarIcono(NombreIcono::ScannerSerial, true, QStringLiteral("Scanner activo"), kImagenScannerActivo);
      EscribirLog(QStringLiteral("ActualizarIconoScanner: Estado - Activo"));
      break;
    case 2:
      FijarIcono(NombreIcono::ScannerSerial, true, QStringLiteral("Error en el scanner"), kImagenScannerError);
      EscribirLog(QStringLiteral("ActualizarIconoScanner: Estado - Error"));
      break;
    default:
      break;  // an unknown state leaves the icon as it is
  }
}

void TServiciosPrincipal::MostrarIconoScanner(bool Visible) { MostrarIcono(NombreIcono::ScannerSerial, Visible); }

// --- CAEA thread ---

void TServiciosPrincipal::IniciarInformarCAEA() {
  // Shows the icon with its last hint and image until the thread's first state report replaces
  // them.
  if (Iniciar(NombreServicio::InformarCAEA, {}) == TArranque::Iniciado) MostrarIcono(NombreIcono::TimerTask, true);
}

void TServiciosPrincipal::DetenerInformarCAEA() {
  // Hidden before the early return, so the icon also goes when the thread had already ended and
  // been released.
  MostrarIcono(NombreIcono::TimerTask, false);
  if (!Activo(NombreServicio::InformarCAEA) && !Iniciados_.contains(NombreServicio::InformarCAEA)) return;
  EscribirLog(QStringLiteral("DETENER Informar CAEA de Fondo ") + Ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  if (!Detener(NombreServicio::InformarCAEA, kEsperaDetener))
    EscribirLog(QStringLiteral("El informe de CAEA de fondo no se detuvo a tiempo"));
}

// The discovery's new master: the one place the address is written, on the main thread.
void TServiciosPrincipal::MaestroLANDescubierto(const QString& Direccion) {
  // Discovery may report the same master many times; only a change is logged and stored.
  if (Direccion == IPMostrova) return;
  EscribirLog(QStringLiteral("Maestro LAN: ") + IPMostrova + QStringLiteral(" -> ") + Direccion);
  // The connector is not touched here. Its stored parameters still hold the address it was started
  // with, so the next ReaplicarAjustes sees the difference and restarts it.
  IPMostrova = Direccion;
}

void TServiciosPrincipal::EstadoInformarCAEA(int Estado) {
  // State 1 is reporting and 2 is an error that stays visible; any other value hides the icon.
  if (Estado == 1)
    FijarIcono(NombreIcono::TimerTask, true, QStringLiteral("Informando CAEA..."), kImagenCAEAInformando);
  else if (Estado == 2)
    FijarIcono(NombreIcono::TimerTask, true,
               QStringLiteral("Error al informar CAEA... mire el registro para mas información."), kImagenCAEAError);
  else
    FijarIcono(NombreIcono::TimerTask, false);
}

// --- Background threads of the login and the spooler ---

void TServiciosPrincipal::IniciarHilosDeFondo() {
  // May be called again, for instance at another login: threads that run are left alone and those
  // that ended are started anew. No setting is checked here.
  for (const QString& nombre : {NombreServicio::Token, NombreServicio::PedidosYa, NombreServicio::MercadoPago,
                                NombreServicio::TiendaNube, NombreServicio::ProductosTiendaNube})
    if (!Activo(nombre)) Iniciar(nombre, {});
}

void TServiciosPrincipal::IniciarSpooler() {
  if (!Activo(NombreServicio::Spooler)) Iniciar(NombreServicio::Spooler, {});
}

// --- Settings changed ---

void TServiciosPrincipal::ReaplicarAjustes() {
  // A service that was not started never counts as changed: there is nothing to restart, and the
  // start methods below read the new settings anyway. The method's pattern is to stop what is no
  // longer wanted or has changed, then call the usual starts, which skip what still runs.
  auto cambiaron = [this](const QString& nombre, const QVariantMap& nuevos) {
    return Iniciados_.contains(nombre) && Parametros_.value(nombre) != SinClavesVariables(nuevos);
  };
  // Each stop may block for up to kEsperaDetener, 3000 ms, so several slow services add up.
  auto detenerSiActivo = [this](const QString& nombre) {
    if (Activo(nombre) || Iniciados_.contains(nombre)) Detener(nombre, kEsperaDetener);
  };

  // The servers, once the sale screen has asked for them.
  if (ServidoresPedidos_) {
    // ServidoresPedidos_ stays set when the servers are stopped, so turning the setting on again
    // brings them back.
    if (ServidoresRequeridos()) {
      IniciarServidores();
    } else {
      detenerSiActivo(NombreServicio::ServidorWS);
      detenerSiActivo(NombreServicio::ServidorHTTP);
    }
  }

  // Online orders through the cloud.
  if (ConectorWebRequerido()) {
    // The stop must come first: IniciarConectorWeb does nothing while the old connector is active.
    if (cambiaron(NombreServicio::ConectorWeb, ParametrosConectorWeb())) detenerSiActivo(NombreServicio::ConectorWeb);
    IniciarConectorWeb();
  } else {
    detenerSiActivo(NombreServicio::ConectorWeb);
    // Switched off by choice is not a failure, so the "off" icon that DetenerConectorWeb would
    // show is hidden as well.
    MostrarIcono(NombreIcono::PedidosWeb, false);
    MostrarIcono(NombreIcono::PedidosWebNO, false);
  }

  // The LAN: the discovery answer only while this station takes no LAN orders (restarted when what
  // it answers changed: it reads only the copy it was started with), the discovery only while the
  // master's address is discovered, the connector only towards a known master.
  if (HacerPedidosEnLAN || cambiaron(NombreServicio::ServidorUDP, ParametrosServidorUDP()))
    detenerSiActivo(NombreServicio::ServidorUDP);
  // An address entered by hand needs no discovery, so manual mode stops it just as leaving LAN
  // orders does.
  if (!HacerPedidosEnLAN || PedidosEnLANManual) detenerSiActivo(NombreServicio::DescubrimientoLAN);
  if (cambiaron(NombreServicio::ConectorLAN, ParametrosConectorLAN())) detenerSiActivo(NombreServicio::ConectorLAN);
  RevisarConectorLAN();
  // Has to follow the stops above: it starts discovery only when the answering service is
  // inactive, and starts the answer again only once the old copy is gone.
  IniciarServiciosLAN();

  IniciarVerificadorPrecios();
  // The start method never stops anything, so switching the checker off is handled here.
  if (!bUsarVerificadorDePrecios) detenerSiActivo(NombreServicio::VerificadorPrecios);

  if (UsarClover && NoVacio(CloverHost)) {
    if (cambiaron(NombreServicio::Clover, ParametrosClover())) {
      detenerSiActivo(NombreServicio::Clover);
      // Hidden until the new connection reports; otherwise the icon would keep the hint of the
      // previous device.
      MostrarIcono(NombreIcono::Clover, false);
    }
    InicializarClover();
  } else {
    detenerSiActivo(NombreServicio::Clover);
    MostrarIcono(NombreIcono::Clover, false);
  }

  // SiTef is set up anew when its server, store, terminal or multiplexer changed, freed when off.
  if (!CliSiTefConfigurado()) {
    detenerSiActivo(NombreServicio::CliSiTef);
  } else if (Iniciados_.contains(NombreServicio::CliSiTef)) {
    // SiTef's parameters are built inside InicializarCliSiTef, so they are compared field by field
    // here and not with cambiaron. A change in the company's name or CUIT alone does not restart
    // it.
    const QVariantMap antes = Parametros_.value(NombreServicio::CliSiTef);
    // The closing ";" in the search makes the id match whole: with 123 stored, looking for
    // ";IdMuxi=12;" finds nothing and SiTef is restarted.
    if (antes.value(QStringLiteral("Servidor")).toString() != CliSiTefServer.trimmed() ||
        antes.value(QStringLiteral("Comercio")).toString() != CliSiTefComercio.trimmed() ||
        antes.value(QStringLiteral("Terminal")).toString() != CliSiTefTerminal.trimmed() ||
        !antes.value(QStringLiteral("Parametros")).toString().contains(QStringLiteral(";IdMuxi=") +
                                                                       ClisiTefidMuxi.trimmed() + QStringLiteral(";")))
      detenerSiActivo(NombreServicio::CliSiTef);
  }
  // Starts SiTef if it was just stopped, refreshes the icon if it still runs, and hides it if it
  // is no longer configured.
  InicializarCliSiTef();

  // Restarted at each call, changed or not, so saving the settings also reopens the port.
  IniciarScanner();

  // The clock starts the CAEA thread; a setting switched off stops it here.
  if (!InformarCAEADeFondo) DetenerInformarCAEA();
}

// --- Closing ---

QStringList TServiciosPrincipal::DetenerTodo(int msMaximo) {
  // The fixed order comes first, then any other installed service in order of installation. Each
  // is asked and joined before the next is asked, so those that bring work in have ended, or used
  // up the time, before those that take it out.
  QStringList orden = OrdenDeDetencion();
  for (const QString& nombre : NombresInstalados())
    if (!orden.contains(nombre)) orden << nombre;

  // One budget for the whole list, not per service. With 5000 ms, if the first takes 4200 the
  // second has 800 left; once it is spent, the rest are still asked to stop but only checked, not
  // waited for.
  const QDeadlineTimer limite(std::max(0, msMaximo));
  QStringList abandonados;
  for (const QString& nombre : orden) {
    // A marked service that ended by itself is included, so that its object is released.
    if (!Activo(nombre) && !Iniciados_.contains(nombre)) continue;
    const int restante = static_cast<int>(std::max<qint64>(0, limite.remainingTime()));
    // A service that did not end is reported in three ways: the returned list, the log and the
    // signal. It is not tried again, as Detener has already removed its mark.
    if (!Detener(nombre, restante)) {
      abandonados << nombre;
      EscribirLog(QStringLiteral("Servicio abandonado al cerrar (no se detuvo en ") + QString::number(msMaximo) +
                  QStringLiteral(" ms): ") + nombre);
      emit ServicioAbandonado(nombre);
    }
  }
  return abandonados;
}

// Only declares what must be installed; the check itself runs when the hook is queried, so this
// may be called before the installers.
void DeclararServiciosPrincipal() {
  DeclararServicio("Spooler", &NombreServicio::Spooler);
  DeclararServicio("ServidorHTTP", &NombreServicio::ServidorHTTP);
  DeclararServicio("MercadoPago", &NombreServicio::MercadoPago);
}
