#include "sync/servicios/uverificadorprecio.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/servidortcp.h"

#include <QMutexLocker>
#include <QThread>
#include <charconv>
#include <exception>

namespace {

const QString kPrefijo = QStringLiteral("Verificador de precios: ");
constexpr char ESC = 27;
constexpr char ETX = 3;

// Bytes for a log line: the control bytes (the terminal's escape sequences, a stray CR) are
// written as \xHH, so a line of the log stays one line and shows what was sent.
QString VisibleEnLog(const QByteArray& Bytes) {
  QByteArray visible;
  visible.reserve(Bytes.size());
  for (const char c : Bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) visible += "\\x" + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
    else visible += c;
  }
  return QString::fromUtf8(visible);
}

QString MensajeDeFallo(std::exception_ptr Fallo) {
  try {
    std::rethrow_exception(Fallo);
  } catch (const std::exception& e) {
    const QString m = MensajeDe(e);
    return m.isEmpty() ? QStringLiteral("Error al buscar el precio") : m;
  } catch (...) {
    return QStringLiteral("Error al buscar el precio");
  }
}

}  // namespace

// --- Answers -------------------------------------------------------------------------------------

TPrecioVerificador BuscarPrecioVerificador(const QString& Codigo) {
  TConexionDelHilo conexion;
  TPrecioVerificador p;
  p.Encontrado = BuscarPrecioProducto(Codigo, p.Nombre, p.Precio);
  return p;
}

QByteArray PrecioDosDecimales(double Precio) {
  char texto[64];
  const auto r = std::to_chars(texto, texto + sizeof texto, Precio, std::chars_format::fixed, 2);
  if (r.ec != std::errc()) return QByteArrayLiteral("0.00");
  return QByteArray(texto, qsizetype(r.ptr - texto));
}

QByteArray SinBytesDeControl(const QString& Texto) {
  const QByteArray utf8 = Texto.toUtf8();
  QByteArray limpio;
  limpio.reserve(utf8.size());
  for (const char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) limpio += c;
  }
  return limpio;
}

QByteArray RespuestaVerificador(const QByteArray& Codigo, const TPrecioVerificador& Precio) {
  QByteArray r = Codigo;
  r += ESC;
  r += "B0";
  r += ESC;
  r += "$";
  r += ESC;
  r += ".1";
  r += Precio.Encontrado ? SinBytesDeControl(Precio.Nombre) : QByteArrayLiteral("NO ENCONTRADO");
  r += ETX;
  r += ESC;
  r += "B0";
  r += ESC;
  r += ".4";
  r += ETX;
  r += ESC;
  r += "B1";
  r += ESC;
  r += Precio.Encontrado ? ".7$" + PrecioDosDecimales(Precio.Precio) : QByteArrayLiteral(".7  ");
  r += ETX;
  return r;
}

QByteArray AtenderLineaVerificador(const QByteArray& Linea, const TBuscarPrecio& Buscar) {
  if (!Linea.isEmpty()) EscribirLogTiempo(kPrefijo + QStringLiteral("Recibido ") + VisibleEnLog(Linea));
  const QString codigo = QString::fromUtf8(Linea).trimmed();
  if (codigo.isEmpty()) return {};
  TPrecioVerificador precio;
  QByteArray respuesta;
  try {
    precio = Buscar ? Buscar(codigo) : BuscarPrecioVerificador(codigo);
    respuesta = RespuestaVerificador(Linea, precio);
  } catch (...) {
    precio = {};
    respuesta = SinBytesDeControl(MensajeDeFallo(std::current_exception()));
  }
  const QString enLog = VisibleEnLog(respuesta);
  EscribirLogTiempo(kPrefijo + QStringLiteral("Enviado ") + enLog);
  EscribirLog(QStringLiteral("CONSULTA DE PRECIOS TCP: ") + (precio.Encontrado ? VisibleEnLog(precio.Nombre.toUtf8()) : QString()) +
              QStringLiteral("(") + VisibleEnLog(Linea) + QStringLiteral(") $") +
              FormatearMonto(precio.Encontrado ? precio.Precio : 0) + QStringLiteral(" --- ") + enLog);
  return respuesta;
}

// --- One terminal's connection ---------------------------------------------------------------------

class TTerminalVerificador : public QThread {
public:
  TTerminalVerificador(int Descriptor, const TLimitesVerificador& Limites, const TBuscarPrecio& Buscar)
      : m_conexion(Descriptor), m_limites(Limites), m_buscar(Buscar) {
    setObjectName(QStringLiteral("TVerificadorPrecioConexion"));
    setStackSize(THiloServicio::kPila);
    m_remota = m_conexion.DireccionRemota();
    m_inactivaDesde.store(MsAhora());
  }
  ~TTerminalVerificador() override {
    Apagar();
    wait();
  }
  void Apagar() { m_conexion.Apagar(); }
  // Since when it has waited for a line with nothing unread (milliseconds of the steady clock);
  // -1 while a line is being served or bytes wait.
  qint64 InactivaDesde() const {
    if (m_conexion.LlegadasSinLeer()) return -1;
    return m_inactivaDesde.load();
  }
  const QString& Remota() const { return m_remota; }

protected:
  void run() override {
    while (!m_conexion.Apagada()) {
      QByteArray linea;
      // No idle time-out: a terminal may wait hours for its next code. The deadline only lets
      // the loop look at the stop now and then; a partial line stays in the buffer.
      const TLecturaTCP r = m_conexion.LeerLinea(linea, m_limites.LineaMaxima, LimiteEn(60000));
      if (r == TLecturaTCP::TiempoAgotado) continue;
      if (r == TLecturaTCP::Excedida) {
        EscribirLog(kPrefijo + QStringLiteral("línea demasiado larga de ") + m_remota + QStringLiteral(", se cierra la conexión"));
        break;
      }
      if (r != TLecturaTCP::Ok) break;
      m_inactivaDesde.store(-1);
      const QByteArray respuesta = AtenderLineaVerificador(linea, m_buscar);
      // Idle again from the moment the answer leaves: the terminal has it by the time it can
      // tell, so the next admission already sees this connection as idle.
      m_inactivaDesde.store(MsAhora());
      // One write per answer; a terminal that stopped reading holds its thread no longer than this.
      if (!respuesta.isEmpty() && !m_conexion.Enviar(respuesta, LimiteEn(30000))) break;
    }
    m_conexion.Apagar();
  }

private:
  static qint64 MsAhora() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(TRelojTCP::now().time_since_epoch()).count();
  }
  TConexionTCP m_conexion;
  const TLimitesVerificador m_limites;
  const TBuscarPrecio m_buscar;
  QString m_remota;
  std::atomic<qint64> m_inactivaDesde{-1};
};

// --- The server ------------------------------------------------------------------------------------

TVerificadorPrecioTCP::TVerificadorPrecioTCP(QString Direccion, int Puerto, TLimitesVerificador Limites,
                                             TBuscarPrecio Buscar)
    : m_direccion(std::move(Direccion)), m_puerto(Puerto), m_limites(Limites), m_buscar(std::move(Buscar)) {
  setObjectName(QStringLiteral("TVerificadorPrecioTCP"));
}

TVerificadorPrecioTCP::~TVerificadorPrecioTCP() {
  Detener();
  wait();
  QMutexLocker l(&m_mutex);
  m_conexiones.clear();
}

void TVerificadorPrecioTCP::Detener() {
  THiloServicio::Detener();
  ApagarTodas();
}

void TVerificadorPrecioTCP::ApagarTodas() {
  QMutexLocker l(&m_mutex);
  for (const auto& c : m_conexiones) c->Apagar();
}

int TVerificadorPrecioTCP::ConexionesVivas() const {
  QMutexLocker l(&m_mutex);
  int vivas = 0;
  for (const auto& c : m_conexiones)
    if (!c->isFinished()) ++vivas;
  return vivas;
}

void TVerificadorPrecioTCP::RecogerTerminadas() {
  QMutexLocker l(&m_mutex);
  std::erase_if(m_conexiones, [](const std::unique_ptr<TTerminalVerificador>& c) { return c->isFinished(); });
}

void TVerificadorPrecioTCP::Admitir(int Descriptor) {
  RecogerTerminadas();
  auto conexion = std::make_unique<TTerminalVerificador>(Descriptor, m_limites, m_buscar);
  QMutexLocker l(&m_mutex);
  if (Detenido()) return;  // the connection closes as it goes
  if (int(m_conexiones.size()) >= m_limites.ConexionesMaximas) {
    // Full: a terminal that lost power never closes its connection, so the one idle longest
    // gives way; when every one is at work, the newcomer is refused.
    TTerminalVerificador* cede = nullptr;
    qint64 desde = 0;
    for (const auto& c : m_conexiones) {
      const qint64 d = c->InactivaDesde();
      if (d >= 0 && (!cede || d < desde)) cede = c.get(), desde = d;
    }
    if (!cede) {
      EscribirLog(kPrefijo + QStringLiteral("demasiadas conexiones, se rechaza ") + conexion->Remota());
      return;
    }
    EscribirLog(kPrefijo + QStringLiteral("demasiadas conexiones, se cierra la inactiva de ") + cede->Remota());
    cede->Apagar();
  }
  conexion->start();
  m_conexiones.push_back(std::move(conexion));
}

void TVerificadorPrecioTCP::run() {
  TEscuchaTCP escucha;
  bool falloAvisado = false;
  while (!Detenido()) {
    if (!escucha.Abierta()) {
      QString error;
      if (!escucha.Escuchar(m_direccion, m_puerto, -1, &error)) {
        if (!falloAvisado)
          EscribirLog(kPrefijo + QStringLiteral("no se puede escuchar en ") + m_direccion + QStringLiteral(":") +
                      QString::number(m_puerto) + QStringLiteral(" (") + error +
                      QStringLiteral("); se reintenta cada segundo"));
        falloAvisado = true;
        if (!Esperar(m_limites.ReintentoMs)) break;
        continue;
      }
      if (falloAvisado) EscribirLog(kPrefijo + QStringLiteral("escuchando en el puerto ") + QString::number(escucha.Puerto()));
      falloAvisado = false;
      m_puertoReal.store(escucha.Puerto());
    }
    const auto antes = TRelojTCP::now();
    const int fd = escucha.Aceptar(m_limites.DespertarMs);
    if (fd < 0) {
      RecogerTerminadas();
      // An accept that fails at once (no descriptors left) would fail again at once: the loop
      // gives it a moment instead of spinning.
      if (TRelojTCP::now() - antes < std::chrono::milliseconds(2) && !Esperar(50)) break;
      continue;
    }
    Admitir(fd);
  }
  escucha.Cerrar();
  m_puertoReal.store(0);
  ApagarTodas();
  QMutexLocker l(&m_mutex);
  for (const auto& c : m_conexiones) c->wait();
  m_conexiones.clear();
}
