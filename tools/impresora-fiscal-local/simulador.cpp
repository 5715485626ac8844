// The simulator's pseudo-terminal, its thread and its journal.
#include "tools/impresora-fiscal-local/simulador.h"

#include "platform/json.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

using namespace tramas;

namespace {

using Reloj = std::chrono::steady_clock;

// The keep-alive frame an Epson second-generation printer sends while it works.
const QByteArray kLatido = QByteArray("\x02\x80\x03", 3) + "0085";

bool EsperaAck(TMarcaSimulada m) {
  return m == TMarcaSimulada::Epson || m == TMarcaSimulada::Epson2G || m == TMarcaSimulada::Hasar;
}

int SecuenciaAjena(TMarcaSimulada m, int s) {
  if (m == TMarcaSimulada::Epson2G) return s >= 0xDE ? s - 0x40 : s + 0x40;
  return s >= 0x50 ? s - 0x30 : s + 0x30;
}

QByteArray RespuestaTramaMalaDeMarca(TMarcaSimulada m) {
  // A Fiscat printer ignores a frame it cannot read; the others refuse it.
  return m == TMarcaSimulada::Fiscat ? QByteArray() : QByteArray(1, NAK);
}

}  // namespace

TSimuladorFiscal::TSimuladorFiscal(TOpcionesSimulador Opciones)
    : m_opciones(std::move(Opciones)), m_modelo(ModeloPredeterminado(m_opciones.Marca)) {
  if (!m_opciones.RespuestaTramaMala) m_opciones.RespuestaTramaMala = RespuestaTramaMalaDeMarca(m_opciones.Marca);
}

TSimuladorFiscal::~TSimuladorFiscal() { Detener(); }

bool TSimuladorFiscal::Iniciar() {
  if (m_iniciado) return true;
  if (!m_archivo.Abrir(m_opciones.ArchivoDiario, m_error)) return false;
  // Raw from the start: with the line discipline's echo on, the simulator would read its own
  // answers back before the driver has set the port up.
  termios t{};
  cfmakeraw(&t);
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  char nombre[4096] = {};
  if (openpty(&m_maestro, &m_esclavo, nombre, &t, nullptr) != 0) {
    m_error =
        QStringLiteral("No se puede crear el pseudo-terminal: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  fcntl(m_maestro, F_SETFD, FD_CLOEXEC);
  fcntl(m_esclavo, F_SETFD, FD_CLOEXEC);
  fcntl(m_maestro, F_SETFL, fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
  if (pipe2(m_aviso, O_CLOEXEC) != 0) {
    m_error = "No se puede crear el aviso de parada";
    close(m_maestro);
    close(m_esclavo);
    m_maestro = m_esclavo = -1;
    return false;
  }
  m_puerto = QString::fromLocal8Bit(nombre);
  m_iniciado = true;
  m_hilo = std::thread([this] { Bucle(); });
  return true;
}

void TSimuladorFiscal::Detener() {
  if (!m_iniciado) return;
  m_iniciado = false;
  const char c = 'x';
  (void)!write(m_aviso[1], &c, 1);
  if (m_hilo.joinable()) m_hilo.join();
  for (int* fd : {&m_maestro, &m_esclavo, &m_aviso[0], &m_aviso[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  m_archivo.Cerrar();
}

TEstadoModelo TSimuladorFiscal::Modelo() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_modelo;
}

void TSimuladorFiscal::CambiarModelo(const std::function<void(TEstadoModelo&)>& Cambio) {
  std::lock_guard<std::mutex> l(m_mutex);
  Cambio(m_modelo);
}

void TSimuladorFiscal::ProgramarFallo(const TFalloRespuesta& Fallo) {
  std::lock_guard<std::mutex> l(m_mutex);
  m_fallos.push_back(Fallo);
}

std::vector<TEntradaDiario> TSimuladorFiscal::Diario() const {
  std::lock_guard<std::mutex> l(m_mutex);
  return m_diario;
}

bool TSimuladorFiscal::EsperarDiario(size_t Cantidad, int MaximoMs) const {
  std::unique_lock<std::mutex> l(m_mutex);
  // An entry counts once it is finished: an answer waiting for its ACK is not yet.
  return m_cambio.wait_for(l, std::chrono::milliseconds(MaximoMs),
                           [&] { return m_diario.size() - (m_pendiente && !m_diario.empty() ? 1 : 0) >= Cantidad; });
}

QByteArray TSimuladorFiscal::TextoRecibido() const {
  std::lock_guard<std::mutex> l(m_mutex);
  QByteArray r;
  for (const TEntradaDiario& e : m_diario) r += e.Crudo;
  return r;
}

bool TSimuladorFiscal::EsperarTexto(qsizetype Bytes, int MaximoMs) const {
  std::unique_lock<std::mutex> l(m_mutex);
  return m_cambio.wait_for(l, std::chrono::milliseconds(MaximoMs), [&] {
    qsizetype n = 0;
    for (const TEntradaDiario& e : m_diario) n += e.Crudo.size();
    return n >= Bytes;
  });
}

int TSimuladorFiscal::Ejecuciones(const QString& Nombre) const {
  std::lock_guard<std::mutex> l(m_mutex);
  return int(std::count_if(m_diario.begin(), m_diario.end(), [&](const TEntradaDiario& e) {
    return e.Ejecutado && (Nombre.isEmpty() || e.Nombre == Nombre);
  }));
}

QByteArray TSimuladorFiscal::LineaJson(const TEntradaDiario& e, TMarcaSimulada Marca) {
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave("n").Entero(e.Numero);
  j.Clave("marca").Texto(TextoDeMarca(Marca));
  j.Clave("nombre").Texto(e.Nombre);
  j.Clave("valida").Booleano(e.Valida);
  if (!e.Valida) j.Clave("falla").Texto(e.Falla);
  j.Clave("secuencia");
  if (e.Secuencia >= 0) j.Entero(e.Secuencia);
  else j.Nulo();
  j.Clave("comando").Texto(Hexa(e.Comando));
  j.Clave("campos").IniciarArreglo();
  for (const QByteArray& c : e.Campos) j.Texto(Hexa(c));
  j.TerminarArreglo();
  if (!EsMarcaFiscal(Marca)) j.Clave("texto").Texto(QString::fromLatin1(e.Comando));
  j.Clave("ejecutado").Booleano(e.Ejecutado);
  j.Clave("repeticion").Booleano(e.Repeticion);
  j.Clave("crudo").Texto(Hexa(e.Crudo));
  j.Clave("respuesta").Texto(Hexa(e.Respuesta));
  j.Clave("ack_tras_byte");
  if (e.AckTrasByte >= 0) j.Entero(e.AckTrasByte);
  else j.Nulo();
  j.TerminarObjeto();
  return j.Resultado();
}

// --- The thread ------------------------------------------------------------------------------------

bool TSimuladorFiscal::EsperaAckDelControlador() const { return EsperaAck(m_opciones.Marca); }

void TSimuladorFiscal::Bucle() {
  for (;;) {
    int espera = -1;
    if (!m_entrada.isEmpty()) {
      espera = m_opciones.TiempoTramaMs;
    } else if (m_pendiente) {
      const auto pasado = std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - m_finRespuesta).count();
      espera = int(std::max<qint64>(0, m_opciones.TiempoAckMs - pasado));
    }
    pollfd fds[2] = {{m_maestro, POLLIN, 0}, {m_aviso[0], POLLIN, 0}};
    const int r = poll(fds, 2, espera);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents) {
      // What the driver sent before the stop (its last ACK) still reaches the journal.
      LeerDisponible();
      Procesar(false);
      break;
    }
    if (r == 0) {
      if (!m_entrada.isEmpty()) Procesar(true);
      else CerrarPendiente();  // no ACK came: the entry is written without one
      continue;
    }
    if (!(fds[0].revents & POLLIN)) {
      // A hang-up or error without data (the slave kept open here makes it rare): wait for the
      // stop notice a moment rather than spin.
      pollfd aviso{m_aviso[0], POLLIN, 0};
      poll(&aviso, 1, 50);
      continue;
    }
    LeerDisponible();
    Procesar(false);
  }
  CerrarPendiente();
}

void TSimuladorFiscal::LeerDisponible() {
  char buffer[1024];
  for (;;) {
    const ssize_t n = read(m_maestro, buffer, sizeof buffer);
    if (n <= 0) break;
    m_entrada.append(buffer, int(n));
  }
}

void TSimuladorFiscal::LeerDurante(int Ms) {
  const auto fin = Reloj::now() + std::chrono::milliseconds(Ms);
  for (;;) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Reloj::now()).count();
    if (resta <= 0) return;
    pollfd fds[2] = {{m_maestro, POLLIN, 0}, {m_aviso[0], POLLIN, 0}};
    if (poll(fds, 2, int(resta)) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;  // stopping: the loop sees the notice too
    if (!(fds[0].revents & POLLIN)) continue;
    const int antes = int(m_entrada.size());
    LeerDisponible();
    // An ACK while the answer is still going out is the driver's verdict on what it has so far.
    while (antes == 0 && !m_entrada.isEmpty() && m_entrada[0] == ACK) {
      m_entrada.remove(0, 1);
      AnotarAck();
    }
  }
}

void TSimuladorFiscal::Escribir(const QByteArray& Bytes) {
  int desde = 0;
  while (desde < Bytes.size()) {
    const ssize_t n = write(m_maestro, Bytes.constData() + desde, size_t(Bytes.size() - desde));
    if (n > 0) {
      desde += int(n);
      m_escritos += int(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{m_maestro, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;  // nobody reads the slave: the rest is lost, as on a wire
      continue;
    }
    return;
  }
}

void TSimuladorFiscal::Enviar(const QByteArray& Respuesta, const TFalloRespuesta& Fallo) {
  QByteArray respuesta = Respuesta;
  if (Fallo.ByteOmitido >= 0 && Fallo.ByteOmitido < respuesta.size()) respuesta.remove(Fallo.ByteOmitido, 1);
  QByteArray todo(Fallo.BytesOcupado, DC2);
  for (int i = 0; i < Fallo.Latidos; ++i) todo += kLatido;
  todo += QByteArray(Fallo.BytesSYN, SYN);
  todo += respuesta;
  m_escritos = 0;
  if (Fallo.DemoraMs > 0) LeerDurante(Fallo.DemoraMs);
  QList<int> cortes = Fallo.Cortes;
  std::sort(cortes.begin(), cortes.end());
  int desde = 0;
  for (int corte : cortes) {
    if (corte <= desde || corte >= todo.size()) continue;
    Escribir(todo.mid(desde, corte - desde));
    desde = corte;
    LeerDurante(Fallo.PausaMs);
  }
  Escribir(todo.mid(desde));
  m_finRespuesta = Reloj::now();
}

void TSimuladorFiscal::Procesar(bool Vencido) {
  if (!EsMarcaFiscal(m_opciones.Marca)) {
    ProcesarTexto(Vencido);
    return;
  }
  const char inicio = ByteInicioTrama(m_opciones.Marca);
  while (!m_entrada.isEmpty()) {
    const char c = m_entrada[0];
    if (c == inicio) {
      const TResultadoTrama r = LeerTramaComando(m_opciones.Marca, m_entrada);
      if (r.Estado == TLecturaTrama::Incompleta) {
        if (!Vencido) break;
        const QByteArray crudo = m_entrada;
        m_entrada.clear();
        RechazarTrama(crudo, "trama incompleta");
        break;
      }
      const QByteArray crudo = m_entrada.left(r.Consumidos);
      m_entrada.remove(0, r.Consumidos);
      if (r.Estado == TLecturaTrama::Falla) RechazarTrama(crudo, r.Falla);
      else AtenderTrama(r.Trama, crudo);
      continue;
    }
    m_entrada.remove(0, 1);
    if (c == ACK) AnotarAck();
    else if (c == NAK && m_opciones.Marca == TMarcaSimulada::Bixolon) Repetir();
    // Any other byte outside a frame is line noise.
  }
}

void TSimuladorFiscal::ProcesarTexto(bool Vencido) {
  // COM and COMZPL end their lines with CR LF, COMPOS with LF: a line ends at LF either way. The
  // text lines of COM end LF CR, so a CR in front belongs to the end of the line before: the text
  // leaves it out, the raw bytes keep every byte where it arrived.
  for (int i; (i = int(m_entrada.indexOf(LF))) >= 0;) {
    TEntradaDiario e;
    e.Crudo = m_entrada.left(i + 1);
    m_entrada.remove(0, i + 1);
    e.Nombre = "linea";
    e.Comando = e.Crudo.chopped(1);
    if (e.Comando.endsWith('\r')) e.Comando.chop(1);
    if (e.Comando.startsWith('\r')) e.Comando.remove(0, 1);
    e.Ejecutado = true;
    Anotar(e);
    CerrarPendiente();
  }
  if (Vencido && !m_entrada.isEmpty()) {
    // Bytes without a line end (a cut, a reset) once the printer has gone quiet.
    TEntradaDiario e;
    e.Crudo = m_entrada;
    e.Comando = m_entrada;
    e.Nombre = "bytes";
    e.Ejecutado = true;
    m_entrada.clear();
    Anotar(e);
    CerrarPendiente();
  }
}

void TSimuladorFiscal::AtenderTrama(const TTramaRecibida& Trama, const QByteArray& Crudo) {
  CerrarPendiente();
  TFalloRespuesta fallo;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    if (!m_fallos.empty()) {
      fallo = m_fallos.front();
      m_fallos.pop_front();
    }
  }
  TEntradaDiario e;
  e.Crudo = Crudo;
  e.Secuencia = Trama.Secuencia;
  e.Comando = Trama.Comando;
  e.Campos = Trama.Campos;
  if (fallo.Silencio) {
    e.Nombre = "silencio";
    Anotar(e);
    CerrarPendiente();
    return;
  }
  if (!fallo.Rechazo.isEmpty()) {
    e.Nombre = "rechazo";
    e.Respuesta = fallo.Rechazo;
    Anotar(e);
    Enviar(fallo.Rechazo, {});
    CerrarPendiente();
    return;
  }
  // A numbered frame that comes again is the driver retrying: the printer executed it already and
  // sends the same answer. Bematech and Bixolon carry no number and execute every frame.
  const bool numerada = Trama.Secuencia >= 0;
  if (numerada && m_hayUltima && Trama.Secuencia == m_ultimaSecuencia && Trama.Cuerpo == m_ultimoCuerpo) {
    e.Nombre = "repeticion";
    e.Repeticion = true;
    e.Respuesta = m_ultimaRespuesta;
  } else {
    TAjusteRespuesta ajuste = fallo.Ajuste;
    if (fallo.SecuenciaAjena && numerada) ajuste.Secuencia = SecuenciaAjena(m_opciones.Marca, Trama.Secuencia);
    TRespuestaModelo r;
    {
      std::lock_guard<std::mutex> l(m_mutex);
      r = ResponderComando(m_opciones.Marca, m_modelo, Trama, ajuste);
    }
    e.Nombre = r.Nombre;
    e.Ejecutado = r.Ejecutado;
    e.Respuesta = r.Bytes;
    m_ultimaSecuencia = Trama.Secuencia;
    m_ultimoCuerpo = Trama.Cuerpo;
    m_ultimaRespuesta = r.Bytes;
    m_hayUltima = true;
  }
  Anotar(e);
  if (fallo.RespuestaPerdida) {
    CerrarPendiente();
    return;
  }
  Enviar(e.Respuesta, fallo);
  if (!EsperaAckDelControlador()) CerrarPendiente();
}

void TSimuladorFiscal::RechazarTrama(const QByteArray& Crudo, const QString& Falla) {
  CerrarPendiente();
  TEntradaDiario e;
  e.Crudo = Crudo;
  e.Valida = false;
  e.Falla = Falla;
  e.Nombre = "trama-invalida";
  e.Respuesta = *m_opciones.RespuestaTramaMala;
  Anotar(e);
  m_escritos = 0;
  Escribir(e.Respuesta);
  CerrarPendiente();
}

void TSimuladorFiscal::Repetir() {
  CerrarPendiente();
  TEntradaDiario e;
  e.Crudo = QByteArray(1, NAK);
  e.Comando = e.Crudo;
  e.Nombre = "repetir";
  e.Repeticion = true;
  e.Respuesta = m_hayUltima ? m_ultimaRespuesta : QByteArray(1, NAK);
  Anotar(e);
  m_escritos = 0;
  Escribir(e.Respuesta);
  CerrarPendiente();
}

void TSimuladorFiscal::AnotarAck() {
  bool cerrar = false;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    if (m_pendiente && !m_diario.empty() && m_diario.back().AckTrasByte < 0) {
      m_diario.back().AckTrasByte = m_escritos;
      cerrar = true;
    }
  }
  if (cerrar) CerrarPendiente();
}

void TSimuladorFiscal::Anotar(TEntradaDiario Entrada) {
  std::lock_guard<std::mutex> l(m_mutex);
  Entrada.Numero = int(m_diario.size()) + 1;
  m_diario.push_back(std::move(Entrada));
  m_pendiente = true;
}

void TSimuladorFiscal::CerrarPendiente() {
  QByteArray linea;
  {
    std::lock_guard<std::mutex> l(m_mutex);
    if (!m_pendiente) return;
    m_pendiente = false;
    linea = LineaJson(m_diario.back(), m_opciones.Marca);
  }
  m_cambio.notify_all();
  m_archivo.Escribir(linea);
  if (m_opciones.AlAnotar) m_opciones.AlAnotar(linea);
}
