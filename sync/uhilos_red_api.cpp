// The pause shared by the network threads and the cloud reachability check.
#include "sync/uhilos_red.h"

#include "data/globales.h"
#include "platform/httpcliente.h"
#include "platform/json.h"

#include <QDeadlineTimer>

namespace {

// Strips every trailing slash, so callers can append a path that starts with its own; a text made
// only of slashes ends up empty.
QString SinBarraFinal(QString direccion) {
  while (direccion.endsWith(QLatin1Char('/'))) direccion.chop(1);
  return direccion;
}

}  // namespace

// A blank setting comes back empty, without a scheme, so UrlHoraInternet can tell that nothing is
// configured. Otherwise "host/" gains the https scheme and loses its final slash.
QString DireccionServicio(const QString& Servidor) {
  QString direccion = Servidor.trimmed();
  if (direccion.isEmpty()) return direccion;
  if (!direccion.contains(QLatin1String("://"))) direccion.prepend(QLatin1String("https://"));
  return SinBarraFinal(direccion);
}

// --- TPausaInterrumpible -----------------------------------------------------------------------

void TPausaInterrumpible::Esperar(int ms) {
  // The wait releases this mutex while it sleeps, so Interrumpir can get in. The flag is tested
  // before the first wait, so an interruption that came earlier returns at once.
  QMutexLocker l(&m_mutex);
  QDeadlineTimer fin(ms);
  // A spurious wake-up goes back to sleep until the deadline.
  while (!m_interrumpida && !fin.hasExpired()) m_condicion.wait(&m_mutex, fin);
}

void TPausaInterrumpible::Interrumpir() {
  QMutexLocker l(&m_mutex);
  m_interrumpida = true;
  m_condicion.wakeAll();
}

bool TPausaInterrumpible::Interrumpida() const {
  QMutexLocker l(&m_mutex);
  return m_interrumpida;
}

// --- TCheckAPIConnection -----------------------------------------------------------------------

TCheckAPIConnection::TCheckAPIConnection(const QString& BaseURL, QObject* parent)
    : QThread(parent), Inicio(AhoraFH()), BaseURL(SinBarraFinal(BaseURL.trimmed())) {
  // Until a check succeeds, the last connection reads as the start time, not as null.
  UltimaConexion = Inicio;
  setStackSize(kPilaHilosRed);
}

// The thread uses this object's members, so it must have ended before they are destroyed; without
// Detener first, wait() would never return.
TCheckAPIConnection::~TCheckAPIConnection() {
  Detener();
  wait();
}

void TCheckAPIConnection::Detener() {
  // This request does not wake a sleeping thread. The pause does, and its flag is the one run()
  // tests; a check already under way finishes first.
  requestInterruption();
  m_pausa.Interrumpir();
}

void TCheckAPIConnection::run() {
  while (!m_pausa.Interrumpida()) {
    ComprobarConexion();
    m_pausa.Esperar(PausaMs);
  }
}

void TCheckAPIConnection::ComprobarConexion() {
  try {
    bool exito = false;
    QByteArray cuerpo;
    // A failed request is an ordinary result for RegistrarResultado; the outer catch counts
    // whatever else goes wrong.
    try {
      TPeticionHttp p;
      p.Url = BaseURL + QLatin1Char('/');
      p.TiempoConexionMs = TiempoConexionMs;
      p.TiempoLecturaMs = TiempoLecturaMs;
      cuerpo = THttpCliente().Get(p).Cuerpo;
      exito = true;
    } catch (const std::exception&) {
      exito = false;
    }
    // A missing or unreadable uptime does not make the check fail.
    if (exito) {
      TJsonDocumento doc;
      if (JsonParsear(cuerpo, doc) && doc.IsObject()) {
        const TJsonValor* uptime = JsonMiembro(doc, "uptime");
        if (uptime && uptime->IsInt64()) Uptime = uptime->GetInt64();
        else if (uptime && uptime->IsNumber()) Uptime = qint64(uptime->GetDouble());
      }
    }
    RegistrarResultado(exito);
  } catch (...) {
    RegistrarFallaInesperada();
  }
  ++Pasadas;
}

void TCheckAPIConnection::RegistrarResultado(bool exito) {
  if (exito) {
    Fallas = 0;
    UltimaConexion = AhoraFH();
  } else if (PrimeraVez) {
    // Down at start: unreachable at once, not after three checks.
    Fallas = 3;
  } else {
    ++Fallas;
  }
  PrimeraVez = false;
  CalcularEstado();
}

void TCheckAPIConnection::RegistrarFallaInesperada() {
  ++Fallas;
  CalcularEstado();
}

void TCheckAPIConnection::CalcularEstado() {
  const int fallas = Fallas;
  // No failures give 0, one or two give 2, three or more give 1. A failed first check sets the
  // count to 3 and so goes straight to 1.
  Estado = fallas == 0 ? 0 : (fallas >= 3 ? 1 : 2);
  EnLinea = Estado == 0;
}
