/*
 * Lists serial ports, watches them for changes and probes the local network for devices. The port
 * listing rebuilds two shared lists and compares names with its previous run to choose a row; the
 * watcher thread compares device paths and posts a queued call when they differ. A scan is one
 * starter thread that fills a fixed set of slots with probe threads, which share one TBusquedaLAN
 * with it. Starter and probes reach the window through Sincronizar, which blocks them, so the
 * context's thread must keep processing events while a scan runs.
 */
#include "scales/udescubrimientobalanzas.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_sistema.h"
#include "data/reloj.h"
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "platform/upuertoserie.h"
#include "scales/utransportebalanza.h"

#include <QMetaObject>
#include <QPointer>

#include <array>
#include <chrono>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>

namespace balanzas {

namespace {

std::function<QString()>& FuenteIPLocal() {
  static std::function<QString()> f;
  return f;
}

// The class name of an exception, as the operator's message names it.
QString NombreClase(const std::exception& e) {
  // typeid on the reference gives the thrown type, not std::exception. __cxa_demangle returns
  // malloc'd memory, hence the free after the copy into r; if it fails, the raw type name is used.
  int estado = 0;
  char* nombre = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &estado);
  const QString r = QString::fromLatin1(estado == 0 && nombre ? nombre : typeid(e).name());
  std::free(nombre);
  return r;
}

QStringList DispositivosDe(const std::vector<TPuertoSerieEquipo>& Puertos) {
  QStringList r;
  for (const TPuertoSerieEquipo& p : Puertos) r << p.Dispositivo;
  return r;
}

}  // namespace

// --- Serial ports ----------------------------------------------------------------------------

std::vector<TPuertoSerieWMI>& PuertosSerieWMI() {
  static std::vector<TPuertoSerieWMI> v;
  return v;
}

QStringList& DispositivosPnP() {
  static QStringList v;
  return v;
}

// Appends to PuertosSerieWMI, so calling it twice without clearing lists the ports twice. A port
// described as "USB Serial" on /dev/ttyUSB0 gets the name "USB Serial (/dev/ttyUSB0)".
void ConsultarPuertosWMI() {
  for (const TPuertoSerieEquipo& p : PuertosSerieEquipo()) {
    TPuertoSerieWMI r;
    r.DeviceID = p.Dispositivo;
    // Two adapters of one make share their description; the device keeps their names apart, so
    // that a second one plugged in is still seen as new.
    r.Name = p.Descripcion.trimmed().isEmpty() ? p.Dispositivo
                                               : p.Descripcion.trimmed() + QStringLiteral(" (") + p.Dispositivo + QLatin1Char(')');
    r.Description = p.Descripcion;
    r.ProviderType = p.Fabricante;
    PuertosSerieWMI().push_back(r);
  }
  QStringList& pnp = DispositivosPnP();
  for (const TPuertoSerieWMI& p : PuertosSerieWMI()) pnp.removeAll(p.Name);
}

QString ExtraerPuertoCOM(const QString& Texto, QChar Abre, QChar Cierra) {
  const qsizetype a = Texto.indexOf(Abre);
  const qsizetype c = Texto.indexOf(Cierra);
  if (a < 0 || c < 0 || c <= a) return {};
  const QString r = Texto.mid(a + 1, c - a - 1);
  // "Modem (COM12)" gives COM12, 5 characters, and is kept; COM100 has 6 and is dropped. Up to 3
  // characters pass whatever they are, so "(USB)" gives USB.
  if (r.size() > 5) return {};
  if (r.size() > 3 && !r.toUpper().startsWith(QLatin1String("COM"))) return {};
  return r;
}

TListadoPuertos TPuertosAsistente::CargarPuertosWMI() {
  PuertosSerieWMI().clear();
  DispositivosPnP().clear();
  try {
    ConsultarPuertosWMI();
  } catch (const std::exception& e) {
    MensajeModal(QString(), NombreClase(e) + QLatin1Char(':') + MensajeDe(e), TTipoMensaje::Informacion);
  }
  TListadoPuertos r;
  PuertosActuales.clear();
  for (const TPuertoSerieWMI& p : PuertosSerieWMI()) {
    PuertosActuales << p.Name;
    r.Filas.push_back({p.DeviceID, {p.Name, p.Description, p.ProviderType}});
  }
  for (const QString& n : DispositivosPnP()) {
    const QString puerto = ExtraerPuertoCOM(n, QLatin1Char('('), QLatin1Char(')'));
    if (puerto.isEmpty()) continue;
    PuertosActuales << n;
    r.Filas.push_back({puerto, {n}});
  }
  // PuertosAnteriores still holds the previous run here. With A and B before and A, C, B now, row
  // 1 is selected; with nothing new, Seleccion stays -1. The assignment below has to follow this
  // loop, or no row would look new.
  for (size_t i = 0; i < r.Filas.size(); ++i)
    if (!PuertosAnteriores.contains(r.Filas[i].Nombre())) {
      r.Seleccion = int(i);
      break;
    }
  PuertosAnteriores = PuertosActuales;
  return r;
}

std::vector<TFilaPuerto> GetCOMPorts() {
  std::vector<TFilaPuerto> r;
  try {
    for (const QString& n : NombresPuertosSerieEquipo()) r.push_back({n, {n}});
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Asistente de balanzas, puertos serie: ") + MensajeDe(e));
  }
  return r;
}

TRegMonitorThread::TRegMonitorThread(QObject* Contexto, std::function<void()> AlCambiar, int IntervaloMs)
    : m_contexto(Contexto), m_alCambiar(std::move(AlCambiar)), m_intervalo(IntervaloMs) {
  // The list as the assistant has just shown it: only a later change relists.
  try {
    // Runs on the creating thread before start(), so m_ultimos needs no lock; afterwards only
    // run() touches it. If this read fails the list stays empty, and the first poll that finds a
    // port reports a change.
    m_ultimos = DispositivosDe(PuertosSerieEquipo());
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Asistente de balanzas, puertos serie: ") + MensajeDe(e));
  }
}

TRegMonitorThread::~TRegMonitorThread() {
  Detener();
  wait();
}

void TRegMonitorThread::Detener() {
  {
    // The flag changes under the mutex so that run() cannot test it, miss the notify and then
    // sleep a whole interval.
    const std::lock_guard<std::mutex> l(m_mutex);
    m_detener = true;
  }
  m_cambio.notify_all();
}

void TRegMonitorThread::run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> l(m_mutex);
      // wait_for returns the predicate: true means stop, false that the interval passed. The lock
      // ends with this block, so Detener is not held up while the ports are read.
      if (m_cambio.wait_for(l, std::chrono::milliseconds(m_intervalo), [this] { return m_detener; })) return;
    }
    QStringList ahora;
    try {
      ahora = DispositivosDe(PuertosSerieEquipo());
    } catch (const std::exception&) {
      continue;  // the list could not be read this time: the next poll tries again
    }
    if (ahora == m_ultimos) continue;
    m_ultimos = ahora;
    QPointer<QObject> contexto(m_contexto);
    // Queued, because a blocking call would hang against a context thread that sits in the
    // destructor's wait().
    if (contexto) QMetaObject::invokeMethod(contexto, m_alCambiar, Qt::QueuedConnection);
  }
}

// --- Network -----------------------------------------------------------------------------------

QString IPLocalBalanzas() { return FuenteIPLocal() ? FuenteIPLocal()() : ObtenerIPLocal(); }

void InstalarFuenteIPLocal(std::function<QString()> Fuente) { FuenteIPLocal() = std::move(Fuente); }

QString TextoAvanceLAN(int Host) { return QString::number(Host) + QStringLiteral("/254"); }

QString TextoRedLAN(const QString& Red) { return QStringLiteral("Dispositivos descubiertos: (") + Red + QLatin1Char(')'); }

bool ProbarConexion(const QString& Direccion) {
  TClienteTCP socket;
  try {
    socket.Conectar(Direccion, PuertosBalanza().Kretz, kEsperaProbarConexionMs);
    socket.Cerrar();
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("No se puede conectar a ") + Direccion + QLatin1Char(':') + MensajeDe(e));
    return false;
  }
}

QString EstadoEncontrado(const QString& Direccion) {
  return ProbarConexion(Direccion) ? QStringLiteral("Online") : QStringLiteral("Offline");
}

void TBusquedaLAN::Sincronizar(const std::function<void()>& Llamada) {
  // Detener is checked before posting; a call already posted still runs. The caller must not be on
  // Contexto's thread, where a blocking queued call would deadlock. Because this waits, the
  // lambdas may hold references to the scan.
  if (Detener || !Contexto || !Llamada) return;
  QMetaObject::invokeMethod(Contexto, Llamada, Qt::BlockingQueuedConnection);
}

TPINGThread::TPINGThread(std::shared_ptr<TBusquedaLAN> Busqueda, int Host)
    : NumeroHost(Host), m_busqueda(std::move(Busqueda)) {}

void TPINGThread::run() {
  // The placeholder stays when there is no usable local address, and the probe then ends without
  // connecting. With a.b.c.37 as the local address and NumeroHost 5, the network shown is a.b.c.X
  // and the host tried a.b.c.5.
  Direccion = QStringLiteral("(No detectada)");
  const QString local = m_busqueda->IPLocal.trimmed();
  if (!local.isEmpty() && local != QLatin1String("127.0.0.1") && local != QLatin1String("127.0.0.1,"))
    Direccion = local;
  QStringList partes = Direccion.split(QLatin1Char('.'));
  if (Direccion != QLatin1String("(No detectada)") && partes.size() == 4) {
    partes[3] = QStringLiteral("X");
    const QString red = partes.join(QLatin1Char('.'));
    TBusquedaLAN& b = *m_busqueda;
    b.Sincronizar([&b, red] {
      if (b.Vista.MostrarRedLAN) b.Vista.MostrarRedLAN(TextoRedLAN(red));
    });
    partes[3] = QString::number(NumeroHost);
    Direccion = partes.join(QLatin1Char('.'));
    TClienteTCP socket;
    bool conectado = false;
    try {
      socket.Conectar(Direccion, b.PuertoKretz, kEsperaSondaMs);
      conectado = true;
    } catch (const std::exception&) {
      // Nothing answers at that host: the usual case.
    }
    if (conectado && !b.ImpresorasRed.contains(Direccion)) {
      const QString d = Direccion;
      b.Sincronizar([&b, d] {
        if (b.Vista.AgregarEncontrado) b.Vista.AgregarEncontrado(d);
      });
    }
    socket.Cerrar();
  }
  Terminado = true;
}

TPINGStarterThread::TPINGStarterThread(QObject* Contexto, TVistaBusquedaLAN Vista, QStringList ImpresorasRed)
    : m_busqueda(std::make_shared<TBusquedaLAN>()) {
  m_busqueda->Contexto = Contexto;
  m_busqueda->Vista = std::move(Vista);
  m_busqueda->ImpresorasRed = std::move(ImpresorasRed);
  m_busqueda->PuertoKretz = PuertosBalanza().Kretz;
  m_busqueda->IPLocal = IPLocalBalanzas();
  // The object is deleted once its thread has finished, so it must come from new, and a plain
  // pointer kept to it is dead from then on.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TPINGStarterThread::~TPINGStarterThread() {
  Detener();
  wait();
}

void TPINGStarterThread::run() {
  TBusquedaLAN& b = *m_busqueda;
  b.Sincronizar([&b] {
    if (b.Vista.MostrarProgreso) b.Vista.MostrarProgreso(true);
  });
  auto avance = [&b](int Host) {
    b.Sincronizar([&b, Host] {
      if (b.Vista.MostrarAvanceLAN) b.Vista.MostrarAvanceLAN(TextoAvanceLAN(Host));
    });
  };
  std::array<std::unique_ptr<TPINGThread>, kSondasSimultaneas> ranuras;
  auto lanzar = [&](size_t Ranura, int Host) {
    ranuras[Ranura] = std::make_unique<TPINGThread>(m_busqueda, Host);
    ranuras[Ranura]->start();
    HostActual = Host;
    avance(Host);
  };
  // Slots 0 to 19 take hosts 1 to 20, and n goes on at 21. With 20 slots and up to 900 ms a probe,
  // 254 hosts need about 13 rounds, some 12 seconds when nothing answers.
  for (int i = 0; i < kSondasSimultaneas && !b.Detener; ++i) lanzar(size_t(i), i + 1);
  int n = kSondasSimultaneas + 1;
  while (n <= kHostsRed && !b.Detener) {
    for (size_t i = 0; i < ranuras.size() && n <= kHostsRed && !b.Detener; ++i) {
      if (ranuras[i] && !ranuras[i]->Terminado) continue;
      // Terminado is set inside run(), so the thread may still be finishing; destroying a running
      // QThread aborts the program, hence the wait before the slot is replaced.
      if (ranuras[i]) ranuras[i]->wait();
      lanzar(i, n);
      ++n;
    }
    Pausar(kPausaEntrePasadasMs);
  }
  // Runs after a stop too: Detener does not interrupt a probe's connect, which may still take its
  // 900 ms.
  for (auto& r : ranuras)
    if (r) r->wait();
  ranuras = {};
  b.Sincronizar([&b] {
    if (b.Vista.MostrarProgreso) b.Vista.MostrarProgreso(false);
  });
}

}  // namespace balanzas
