// The internet time check.
#include "sync/uhilos_red.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "platform/httpcliente.h"
#include "platform/json.h"

#include <cstdlib>


// Compares whole minutes, in either direction: 30 min 59 s is 1859000 ms, which divides to 30 and
// is accepted, while 31 min gives 31 and is not.
bool DesfaseEsFechaIncorrecta(qint64 desfaseMs) { return std::llabs(desfaseMs) / 60000 > 30; }

QString UrlHoraInternet() {
  const QString base = DireccionServicio(ServidorHoraInternet);
  return base.isEmpty() ? QString() : base + QStringLiteral("/api/timezone/Etc/utc");
}

TCheckInternetTime::TCheckInternetTime(QObject* parent)
    : QThread(parent), Url(UrlHoraInternet()) {
  setStackSize(kPilaHilosRed);
}

TCheckInternetTime::~TCheckInternetTime() {
  Detener();
  wait();
}

void TCheckInternetTime::Detener() {
  requestInterruption();
  m_pausa.Interrumpir();
}

void TCheckInternetTime::run() {
  while (!m_pausa.Interrumpida()) {
    ComprobarHora();
    m_pausa.Esperar(PausaMs);
  }
}

bool TCheckInternetTime::HayLectura() const {
  QMutexLocker l(&m_mutex);
  return !m_horaInternet.EsNula();
}

TFechaHora TCheckInternetTime::HoraInternet() const {
  QMutexLocker l(&m_mutex);
  return m_horaInternet;
}

QString TCheckInternetTime::IPPublica() const {
  QMutexLocker l(&m_mutex);
  return m_ipPublica;
}

std::optional<qint64> TCheckInternetTime::DesfaseMs() const {
  QMutexLocker l(&m_mutex);
  if (m_horaInternet.EsNula()) return std::nullopt;
  // Both times belong to the same reading, so the offset does not grow as that reading ages.
  return m_horaLocal.MsHasta(m_horaInternet);
}

bool TCheckInternetTime::FechaSistemaIncorrecta() const {
  // DesfaseMs takes m_mutex itself, and QMutex is not recursive, so this method must not hold it.
  // Without a reading the date counts as correct.
  const std::optional<qint64> desfase = DesfaseMs();
  return desfase && DesfaseEsFechaIncorrecta(*desfase);
}

void TCheckInternetTime::ComprobarHora() {
  try {
    QByteArray cuerpo;
    try {
      TPeticionHttp p;
      p.Url = Url;
      p.TiempoConexionMs = TiempoConexionMs;
      p.TiempoLecturaMs = TiempoLecturaMs;
      cuerpo = THttpCliente().Get(p).Cuerpo;
    } catch (const std::exception&) {
      // Unreachable: the last good reading stays.
      EnLinea = false;
      // This path returns before the increment at the end, so it counts its own pass.
      ++Pasadas;
      return;
    }
    // Tells that the server answered, even if LeerRespuesta then rejects the body.
    EnLinea = true;
    LeerRespuesta(cuerpo);
  } catch (...) {
  }
  ++Pasadas;
}

void TCheckInternetTime::LeerRespuesta(const QByteArray& cuerpo) {
  // Values are gathered in locals and published together at the end, so readers never see the time
  // of one answer with the address of another.
  TFechaHora hora;
  QString ip;
  try {
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(cuerpo, doc, &error)) throw Excepcion(error);
    if (!doc.IsObject()) throw Excepcion(QStringLiteral("la respuesta no es un objeto"));
    const TJsonValor* utc = JsonMiembro(doc, "utc_datetime");
    if (!utc || !utc->IsString()) throw Excepcion(QStringLiteral("falta utc_datetime"));
    const TJsonValor* cliente = JsonMiembro(doc, "client_ip");
    if (!cliente || !cliente->IsString()) throw Excepcion(QStringLiteral("falta client_ip"));
    hora = ISOConZonaAFecha(JsonValorComoTexto(*utc));
    if (hora.EsNula()) throw Excepcion(QStringLiteral("utc_datetime vacío"));
    ip = JsonValorComoTexto(*cliente);
  } catch (const std::exception& e) {
    {
      // An unusable answer clears the reading, unlike an unreachable server, which keeps it. The
      // inner block frees the mutex before the log is written.
      QMutexLocker l(&m_mutex);
      m_horaInternet = TFechaHora();
      m_horaLocal = TFechaHora();
      m_ipPublica.clear();
    }
    EscribirLogTiempo(QStringLiteral("Error de JSON / ComprobarHora: ") + MensajeDe(e));
    return;
  }
  QMutexLocker l(&m_mutex);
  m_horaInternet = hora;
  // The local clock is read right when the reading is stored, so the offset also contains the
  // delay of the answer.
  m_horaLocal = AhoraFH();
  m_ipPublica = ip;
}
