// The network printers' HTTP server, its faults and its journal.
#include "tools/impresora-fiscal-local/http_servidor.h"

#include "platform/json.h"

#include <QFile>

#include <httplib.h>
#include <chrono>

struct TServidorImpresoraHttp::TServidor {
  httplib::Server Servidor;
};

QByteArray TPeticionImpresoraHttp::Cabecera(const QByteArray& Nombre) const {
  for (const auto& c : Cabeceras)
    if (c.first.compare(Nombre, Qt::CaseInsensitive) == 0) return c.second;
  return {};
}

TServidorImpresoraHttp::TServidorImpresoraHttp(TOpcionesServidorHttp Opciones) : m_opciones(std::move(Opciones)) {}

TServidorImpresoraHttp::~TServidorImpresoraHttp() { Detener(); }

QString TServidorImpresoraHttp::Direccion() const { return QStringLiteral("127.0.0.1:%1").arg(m_puerto); }

bool TServidorImpresoraHttp::Iniciar() {
  if (m_iniciado) return true;
  if (!m_archivo.Abrir(m_opciones.ArchivoDiario, m_error)) return false;
  m_puerto = m_opciones.Puerto;
  std::lock_guard<std::mutex> bloqueo(m_mutexEscucha);
  if (!Escuchar()) {
    m_error = QStringLiteral("No se puede escuchar en 127.0.0.1:%1").arg(m_opciones.Puerto);
    m_archivo.Cerrar();
    return false;
  }
  m_iniciado = true;
  return true;
}

bool TServidorImpresoraHttp::Escuchar() {
  auto servidor = std::make_unique<TServidor>();
  auto& s = servidor->Servidor;
  // A request larger than any printer command is refused by the server itself.
  s.set_payload_max_length(1024 * 1024);
  // An idle kept-alive connection holds its worker, and stopping the server waits for the workers:
  // a short keep-alive lets the port close and reopen promptly.
  s.set_keep_alive_timeout(1);
  auto atender = [this](const httplib::Request& req, httplib::Response& res) {
    TPeticionImpresoraHttp p;
    p.Metodo = QByteArray::fromStdString(req.method);
    p.Ruta = QByteArray::fromStdString(req.path);
    for (const auto& [nombre, valor] : req.headers)
      p.Cabeceras.append({QByteArray::fromStdString(nombre), QByteArray::fromStdString(valor)});
    p.TipoContenido = p.Cabecera("Content-Type");
    p.Cuerpo = QByteArray::fromStdString(req.body);
    int estado = 200;
    QByteArray tipo, cuerpo;
    Atender(p, estado, tipo, cuerpo);
    res.status = estado;
    if (estado == 0) {
      // A held request that was let go: the connection is closed without an answer.
      res.status = 500;
      res.set_header("Connection", "close");
      return;
    }
    res.set_content(cuerpo.toStdString(), tipo.isEmpty() ? std::string("text/plain") : tipo.toStdString());
  };
  const std::string todo = ".*";
  s.Get(todo, atender);
  s.Post(todo, atender);
  s.Put(todo, atender);
  s.Delete(todo, atender);
  s.Patch(todo, atender);
  s.Options(todo, atender);
  if (m_puerto == 0) {
    m_puerto = s.bind_to_any_port("127.0.0.1");
    if (m_puerto <= 0) {
      m_puerto = 0;
      return false;
    }
  } else if (!s.bind_to_port("127.0.0.1", m_puerto)) {
    return false;
  }
  m_servidor = std::move(servidor);
  m_hilo = std::thread([srv = &m_servidor->Servidor] { srv->listen_after_bind(); });
  while (!m_servidor->Servidor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void TServidorImpresoraHttp::Callar() {
  if (!m_servidor) return;
  // A held handler keeps its worker, and the server's stop waits for its workers.
  {
    std::lock_guard<std::mutex> bloqueo(m_mutex);
    m_soltar = true;
  }
  m_cambio.notify_all();
  m_servidor->Servidor.stop();
  if (m_hilo.joinable()) m_hilo.join();
  m_servidor.reset();
}

void TServidorImpresoraHttp::Detener() {
  {
    std::lock_guard<std::mutex> bloqueo(m_mutexEscucha);
    if (!m_iniciado) return;
    {
      std::lock_guard<std::mutex> b(m_mutex);
      m_detenido = true;
    }
    Callar();
    m_iniciado = false;
  }
  std::lock_guard<std::mutex> b(m_mutex);
  m_archivo.Cerrar();
}

void TServidorImpresoraHttp::RechazarConexiones(bool Rechazar) {
  std::lock_guard<std::mutex> bloqueo(m_mutexEscucha);
  if (!m_iniciado) return;
  if (Rechazar) {
    Callar();
  } else if (!m_servidor) {
    {
      std::lock_guard<std::mutex> b(m_mutex);
      m_soltar = false;
    }
    // The port was ours a moment ago; the server binds with SO_REUSEADDR, so closed connections
    // waiting out their time do not keep it.
    for (int intento = 0; intento < 200 && !Escuchar(); ++intento)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void TServidorImpresoraHttp::ProgramarFallo(const TFalloHttp& Fallo) {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  m_fallos.push_back(Fallo);
}

void TServidorImpresoraHttp::Soltar() {
  {
    std::lock_guard<std::mutex> bloqueo(m_mutex);
    m_soltar = true;
  }
  m_cambio.notify_all();
}

void TServidorImpresoraHttp::Atender(const TPeticionImpresoraHttp& Peticion, int& Estado, QByteArray& TipoContenido,
                                     QByteArray& Cuerpo) {
  TEntradaDiarioHttp e;
  e.Metodo = Peticion.Metodo;
  e.Ruta = Peticion.Ruta;
  e.TipoContenido = Peticion.TipoContenido;
  e.Cabeceras = Peticion.Cabeceras;
  e.Cuerpo = Peticion.Cuerpo;
  std::optional<TFalloHttp> fallo;
  {
    std::lock_guard<std::mutex> bloqueo(m_mutex);
    if (!m_fallos.empty()) {
      fallo = m_fallos.front();
      m_fallos.pop_front();
    }
  }
  if (fallo && fallo->Retener) {
    e.Falla = QStringLiteral("retenida");
    std::unique_lock<std::mutex> bloqueo(m_mutex);
    m_soltar = false;
    bloqueo.unlock();
    Anotar(e);
    bloqueo.lock();
    m_cambio.wait(bloqueo, [this] { return m_soltar || m_detenido; });
    Estado = 0;
    return;
  }
  if (fallo && fallo->Estado != 0) {
    e.Falla = QStringLiteral("estado-%1").arg(fallo->Estado);
    e.Estado = Estado = fallo->Estado;
    TipoContenido = "text/plain";
    Anotar(e);
    return;
  }
  if (fallo && fallo->Cuerpo) {
    e.Falla = QStringLiteral("cuerpo-fijo");
    e.Estado = Estado = 200;
    e.Respuesta = Cuerpo = *fallo->Cuerpo;
    TipoContenido = "application/json";
    Anotar(e);
    return;
  }
  TRespuestaImpresoraHttp r;
  {
    std::lock_guard<std::mutex> bloqueo(m_mutexManejador);
    if (m_opciones.Manejador) {
      r = m_opciones.Manejador(Peticion);
    } else {
      r.Estado = 404;
      r.Nombre = QStringLiteral("sin-impresora");
    }
    e.Nombre = r.Nombre;
    e.Ejecutado = r.Ejecutado;
    e.Estado = Estado = r.Estado;
    e.Respuesta = Cuerpo = r.Cuerpo;
    TipoContenido = r.TipoContenido;
    // Journalled in the order the printer acted, before the answer leaves.
    Anotar(e);
  }
}

int TServidorImpresoraHttp::Anotar(TEntradaDiarioHttp Entrada) {
  QByteArray linea;
  int numero = 0;
  {
    std::lock_guard<std::mutex> bloqueo(m_mutex);
    Entrada.Numero = numero = int(m_diario.size()) + 1;
    m_diario.push_back(std::move(Entrada));
    linea = LineaJson(m_diario.back(), m_opciones.Marca);
    m_archivo.Escribir(linea);
  }
  m_cambio.notify_all();
  if (m_opciones.AlAnotar) m_opciones.AlAnotar(linea);
  return numero;
}

std::vector<TEntradaDiarioHttp> TServidorImpresoraHttp::Diario() const {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  return m_diario;
}

bool TServidorImpresoraHttp::EsperarDiario(size_t Cantidad, int MaximoMs) const {
  std::unique_lock<std::mutex> bloqueo(m_mutex);
  return m_cambio.wait_for(bloqueo, std::chrono::milliseconds(MaximoMs),
                           [&] { return m_diario.size() >= Cantidad; });
}

int TServidorImpresoraHttp::Ejecuciones(const QString& Nombre) const {
  std::lock_guard<std::mutex> bloqueo(m_mutex);
  int n = 0;
  for (const auto& e : m_diario)
    if (e.Ejecutado && (Nombre.isEmpty() || e.Nombre == Nombre)) ++n;
  return n;
}

QByteArray TServidorImpresoraHttp::LineaJson(const TEntradaDiarioHttp& e, const QString& Marca) {
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave("n").Entero(e.Numero);
  j.Clave("marca").Texto(Marca);
  j.Clave("metodo").Texto(QString::fromLatin1(e.Metodo));
  j.Clave("ruta").Texto(QString::fromUtf8(e.Ruta));
  j.Clave("tipo_contenido").Texto(QString::fromUtf8(e.TipoContenido));
  j.Clave("nombre").Texto(e.Nombre);
  j.Clave("ejecutado").Booleano(e.Ejecutado);
  j.Clave("falla").Texto(e.Falla);
  j.Clave("cuerpo").Texto(QString::fromUtf8(e.Cuerpo));
  j.Clave("estado").Entero(e.Estado);
  j.Clave("respuesta").Texto(QString::fromUtf8(e.Respuesta));
  j.TerminarObjeto();
  return j.Resultado();
}
