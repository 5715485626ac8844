#include "printing/uwizprinters.h"

#include "data/globales.h"  // EscribirLog has no header of its own
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "platform/uimpresoracups.h"
#include "settings/variables_configuracion.h"

#include <QMetaObject>

#include <utility>

// --- Connection test -------------------------------------------------------------------------

bool ProbarConexion(const QString& Direccion, int Puerto, int msTiempo) {
  try {
    TClienteTCP socket;
    socket.Conectar(Direccion, Puerto, msTiempo);
    socket.Cerrar();
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("No se puede conectar a ") + Direccion + QStringLiteral(" - ") + MensajeDe(e));
    return false;
  }
}

QString TextoConexion(bool Conecta) { return Conecta ? QStringLiteral("Online") : QStringLiteral("Offline"); }

// --- The installed-printer list ----------------------------------------------------------------

QString TextoEstadoImpresora(TEstadoImpresora Estado) {
  switch (Estado) {
    case TEstadoImpresora::Lista: return QStringLiteral("Lista");
    case TEstadoImpresora::Imprimiendo: return QStringLiteral("Imprimiendo");
    case TEstadoImpresora::Error: break;
  }
  return QStringLiteral("ERROR");
}

QStringList TFilaImpresora::Columnas() const {
  QStringList c{Nombre, Estado, Principal};
  for (const QString& m : Comanderas) c << m;
  return c;
}

TFilaImpresora FilaImpresora(const QString& Nombre, const QString& Estado) {
  const QString* comanderas[9] = {&Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5,
                                  &Comandera6, &Comandera7, &Comandera8, &Comandera9};
  const QString x = QStringLiteral("X");
  TFilaImpresora f;
  f.Nombre = Nombre;
  f.Estado = Estado;
  if (Nombre == Impresora) f.Principal = x;
  for (size_t i = 0; i < f.Comanderas.size(); ++i)
    if (Nombre == *comanderas[i]) f.Comanderas[i] = x;
  return f;
}

std::vector<TFilaImpresora> FilasImpresoras() {
  std::vector<TFilaImpresora> filas;
  for (const QString& d : Impresoras) filas.push_back(FilaImpresora(d, TextoConexion(ProbarConexion(d))));
  QStringList sistema;
  try {
    sistema = ImpresorasSistema();
  } catch (const std::exception& e) {
    // Without the printer system the network printers are still worth seeing.
    EscribirLog(QStringLiteral("No se pudo leer la lista de impresoras: ") + MensajeDe(e));
  }
  for (const QString& n : sistema) filas.push_back(FilaImpresora(n, TextoEstadoImpresora(EstadoImpresora(n))));
  return filas;
}

// --- The scan ----------------------------------------------------------------------------------

QString TextoAvanceBusqueda(int Host) { return QString::number(Host) + QStringLiteral("/254"); }

QString TextoRedBusqueda(const QString& Red) {
  return QStringLiteral("Dispositivos descubiertos: (") + Red + QStringLiteral(".X)");
}

QString RedDeDireccion(const QString& Direccion) {
  const QString d = Direccion.trimmed();
  if (d.isEmpty() || d == QLatin1String("127.0.0.1")) return QString();
  const QStringList partes = d.split(QLatin1Char('.'));
  if (partes.size() != 4) return QString();
  for (const QString& p : partes) {
    bool ok = false;
    const int n = p.toInt(&ok);
    if (!ok || n < 0 || n > 255) return QString();
  }
  return partes.mid(0, 3).join(QLatin1Char('.'));
}

void TBusquedaImpresoras::Sincronizar(const std::function<void()>& Llamada) {
  if (Detener || !Contexto || !Llamada) return;
  // The flag is read again where the call runs: a stop made on the context's thread while this
  // call waited in its queue (the window closing) drops it there.
  QMetaObject::invokeMethod(
      Contexto,
      [this, &Llamada] {
        if (!Detener) Llamada();
      },
      Qt::BlockingQueuedConnection);
}

void TBusquedaImpresoras::AvisarFin() {
  std::lock_guard<std::mutex> l(m_mutex);
  m_fin.notify_all();
}

void TBusquedaImpresoras::EsperarFin(const std::function<bool()>& Listo) {
  std::unique_lock<std::mutex> l(m_mutex);
  m_fin.wait(l, [&] { return Detener || Listo(); });
}

TPINGThread::TPINGThread(std::shared_ptr<TBusquedaImpresoras> Busqueda, int Host)
    : NumeroHost(Host), m_busqueda(std::move(Busqueda)) {}

void TPINGThread::run() {
  TBusquedaImpresoras& b = *m_busqueda;
  const QString local = b.Parametros.IPLocal ? b.Parametros.IPLocal() : ObtenerIPLocal();
  const QString red = RedDeDireccion(local);
  if (!red.isEmpty()) {
    b.Sincronizar([&b, red] {
      if (b.Vista.MostrarRed) b.Vista.MostrarRed(TextoRedBusqueda(red));
    });
    Direccion = red + QLatin1Char('.') + QString::number(NumeroHost);
    TClienteTCP socket;
    bool conectado = false;
    try {
      socket.Conectar(Direccion, b.Parametros.Puerto, b.Parametros.EsperaSondaMs);
      conectado = true;
    } catch (const std::exception&) {
      // Nothing answers at that host: the usual case, not worth a log line per address.
    }
    if (conectado && !b.ImpresorasRed.contains(Direccion)) {
      const QString d = Direccion;
      b.Sincronizar([&b, d] {
        const QString estado = TextoConexion(ProbarConexion(d, b.Parametros.Puerto, b.Parametros.EsperaPruebaMs));
        if (b.Vista.AgregarEncontrado) b.Vista.AgregarEncontrado(d, estado);
      });
    }
    socket.Cerrar();
  }
  Terminado = true;
  b.AvisarFin();
}

TPINGStarterThread::TPINGStarterThread(QObject* Contexto, TVistaBusqueda Vista, QStringList ImpresorasRed,
                                       TParametrosBusqueda Parametros)
    : m_busqueda(std::make_shared<TBusquedaImpresoras>()) {
  m_busqueda->Contexto = Contexto;
  m_busqueda->Vista = std::move(Vista);
  m_busqueda->ImpresorasRed = std::move(ImpresorasRed);
  m_busqueda->Parametros = std::move(Parametros);
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TPINGStarterThread::~TPINGStarterThread() {
  Detener();
  wait();
}

void TPINGStarterThread::Detener() {
  m_busqueda->Detener = true;
  m_busqueda->AvisarFin();
}

void TPINGStarterThread::run() {
  TBusquedaImpresoras& b = *m_busqueda;
  b.Sincronizar([&b] {
    if (b.Vista.MostrarProgreso) b.Vista.MostrarProgreso(true);
  });
  std::array<std::unique_ptr<TPINGThread>, kSondasBusqueda> ranuras;
  auto lanzar = [&](size_t Ranura, int Host) {
    ranuras[Ranura] = std::make_unique<TPINGThread>(m_busqueda, Host);
    ranuras[Ranura]->start();
    HostActual = Host;
    b.Sincronizar([&b, Host] {
      if (b.Vista.MostrarAvance) b.Vista.MostrarAvance(Host, TextoAvanceBusqueda(Host));
    });
  };
  int siguiente = 1;
  for (size_t i = 0; i < ranuras.size() && siguiente <= kHostsBusqueda && !b.Detener; ++i) lanzar(i, siguiente++);
  // A slot is refilled as soon as its probe ends: the starter sleeps only until one does.
  auto algunaLibre = [&] {
    for (const auto& r : ranuras)
      if (!r || r->Terminado) return true;
    return false;
  };
  while (siguiente <= kHostsBusqueda && !b.Detener) {
    b.EsperarFin(algunaLibre);
    for (size_t i = 0; i < ranuras.size() && siguiente <= kHostsBusqueda && !b.Detener; ++i) {
      if (ranuras[i] && !ranuras[i]->Terminado) continue;
      if (ranuras[i]) ranuras[i]->wait();
      lanzar(i, siguiente++);
    }
  }
  for (auto& r : ranuras)
    if (r) r->wait();
  ranuras = {};
  b.Sincronizar([&b] {
    if (b.Vista.MostrarProgreso) b.Vista.MostrarProgreso(false);
  });
}
