/*
 * Checks the credentials an HTTP request carries and slows down guessing. EsSolicitudAutorizada
 * tries the token, then the device, then the id and code; the last two consult OrigenBloqueado and
 * report a miss through RegistrarFalloCredencial. Both of these work on the origin kept in a
 * thread-local, so a TOrigenSolicitud has to be alive on the same thread before a check runs, or
 * nothing is blocked or counted. Failures and calls per minute sit in two process-wide registers,
 * each behind its own mutex, and all times come from Ahora().
 */
#include "httpapi/uhttpautenticacion.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/reloj.h"
#include "httpapi/uhttptokens.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <deque>

namespace {

// The tenth failure inside the window is the one that blocks: it is added first and the size is
// then compared with >=.
constexpr int kFallosPermitidos = 10;
// AdmitirEnElMinuto uses this window too, so changing it alters both limits.
constexpr qint64 kVentanaFallosMs = 60000;
constexpr qint64 kBloqueoMs = 60000;

// One per thread, so requests served at the same time do not see each other's address.
thread_local QString t_origen;
// Set while a route only asks whether its caller brought credentials (to decide what a public
// reply may include): a caller that brought none has guessed nothing.
thread_local bool t_sinContar = false;

// Times of the failures, oldest first, and the end of the block. BloqueadoHasta stays invalid
// until the first block.
struct TFallosOrigen {
  std::deque<QDateTime> Fallos;
  QDateTime BloqueadoHasta;
};
// Mutex covers PorOrigen and every entry in it; a reference to an entry may be used only while it
// is held.
struct TRegistroFallos {
  QMutex Mutex;
  QHash<QString, TFallosOrigen> PorOrigen;
};
// Built on first use; the language makes that first construction happen once even when several
// threads arrive together.
TRegistroFallos& Fallos() {
  static TRegistroFallos r;
  return r;
}

// Gives the length of the name when the line is "name=...", otherwise -1. The size is tested first
// so that at() stays in range. For the name "mesa", "mesa=4" gives 4 and "mesas=4" gives -1,
// because position 4 holds an 's'.
qsizetype NombreIgual(const QString& linea, const QString& nombre) {
  return linea.size() > nombre.size() && linea.at(nombre.size()) == u'=' && linea.startsWith(nombre) ? nombre.size() : -1;
}

}  // namespace

QString ValorParametro(const QStringList& Parametros, const QString& Nombre) {
  for (const QString& p : Parametros) {
    // A bare name ends the search with an empty value, even if a later line gives it one.
    // TieneParametro tells that case from an absent name.
    if (p == Nombre) return {};
    // The extra 1 skips the '=': "mesa=4" is cut from position 5. Later '=' signs stay in the
    // value.
    if (NombreIgual(p, Nombre) >= 0) return p.mid(Nombre.size() + 1);
  }
  return {};
}

bool TieneParametro(const QStringList& Parametros, const QString& Nombre) {
  for (const QString& p : Parametros)
    if (p == Nombre || NombreIgual(p, Nombre) >= 0) return true;
  return false;
}

void QuitarParametro(QStringList& Parametros, const QString& Nombre) {
  Parametros.removeIf([&](const QString& p) { return p == Nombre || NombreIgual(p, Nombre) >= 0; });
}

// --- Guessing -------------------------------------------------------------------------------------

TOrigenSolicitud::TOrigenSolicitud(const QString& Direccion) : m_anterior(t_origen) { t_origen = Direccion; }
// Restores what was there before, so scopes may nest if they end in reverse order on the thread
// that opened them.
TOrigenSolicitud::~TOrigenSolicitud() { t_origen = m_anterior; }
QString TOrigenSolicitud::Actual() { return t_origen; }

bool OrigenBloqueado() {
  if (t_origen.isEmpty()) return false;
  TRegistroFallos& r = Fallos();
  QMutexLocker l(&r.Mutex);
  // A plain search, so asking about an origin does not create an entry for it.
  const auto it = r.PorOrigen.constFind(t_origen);
  // An expired block needs no clearing: the clock comparison simply stops holding.
  return it != r.PorOrigen.constEnd() && it->BloqueadoHasta.isValid() && Ahora() < it->BloqueadoHasta;
}

void RegistrarFalloCredencial() {
  if (t_origen.isEmpty() || t_sinContar) return;
  const QDateTime ahora = Ahora();
  bool recienBloqueado = false;
  {
    TRegistroFallos& r = Fallos();
    QMutexLocker l(&r.Mutex);
    TFallosOrigen& f = r.PorOrigen[t_origen];
    // Failures during a block are dropped, so they neither lengthen it nor log it again.
    if (f.BloqueadoHasta.isValid() && ahora < f.BloqueadoHasta) return;
    // Trimming from the front works because times are appended in order. A failure exactly 60000
    // ms old still counts; at 60001 ms it goes.
    f.Fallos.push_back(ahora);
    while (!f.Fallos.empty() && f.Fallos.front().msecsTo(ahora) > kVentanaFallosMs) f.Fallos.pop_front();
    if (int(f.Fallos.size()) >= kFallosPermitidos) {
      f.BloqueadoHasta = ahora.addMSecs(kBloqueoMs);
      // Once the block ends the origin starts from zero and needs ten new failures to be blocked
      // again.
      f.Fallos.clear();
      recienBloqueado = true;
    }
  }
  // Written after the mutex is released, so other threads' checks do not wait for the log.
  if (recienBloqueado)
    EscribirLogTiempo(QStringLiteral("HTTP SERVER: demasiados intentos fallidos desde ") + t_origen +
                      QStringLiteral("; se rechazan sus credenciales por un minuto"));
}

void ReiniciarFallosCredencial() {
  {
    TRegistroFallos& r = Fallos();
    QMutexLocker l(&r.Mutex);
    r.PorOrigen.clear();
  }
  // Called with the failure mutex already released, so the two registers are not locked together.
  ReiniciarCuposPorMinuto();
}

// --- Calls per minute -----------------------------------------------------------------------------

namespace {
struct TRegistroCupos {
  QMutex Mutex;
  QHash<QString, std::deque<QDateTime>> PorClave;
};
TRegistroCupos& Cupos() {
  static TRegistroCupos r;
  return r;
}
// Past this many keys the ones with nothing in the last minute are dropped, so that a stranger
// inventing keys (table numbers) cannot grow the register without bound.
constexpr int kClavesAntesDePodar = 4096;
}  // namespace

// A sliding window per key. With Maximo 2 and calls at 0, 10, 30 and 60 s, the first two pass, the
// third is refused and leaves no trace, and the fourth passes because the one at 0 has just
// expired.
bool AdmitirEnElMinuto(const QString& Clave, int Maximo) {
  const QDateTime ahora = Ahora();
  TRegistroCupos& r = Cupos();
  QMutexLocker l(&r.Mutex);
  // Times later than now are dropped too: after the clock is set back they would otherwise hold
  // their places until it caught up.
  auto vencidos = [&](std::deque<QDateTime>& d) {
    while (!d.empty() && (d.front().msecsTo(ahora) >= kVentanaFallosMs || d.front() > ahora)) d.pop_front();
  };
  if (r.PorClave.size() > kClavesAntesDePodar) {
    for (auto it = r.PorClave.begin(); it != r.PorClave.end();) {
      vencidos(*it);
      // erase already returns the next position, so the loop advances in just one of the two
      // branches.
      if (it->empty()) it = r.PorClave.erase(it);
      else ++it;
    }
  }
  std::deque<QDateTime>& d = r.PorClave[Clave];
  vencidos(d);
  if (int(d.size()) >= Maximo) return false;
  d.push_back(ahora);
  return true;
}

void ReiniciarCuposPorMinuto() {
  TRegistroCupos& r = Cupos();
  QMutexLocker l(&r.Mutex);
  r.PorClave.clear();
}

// --- Checks ---------------------------------------------------------------------------------------

QString ObtenerTokenBearer(const QStringList& Cabeceras) {
  for (const QString& linea : Cabeceras) {
    if (!linea.startsWith(QLatin1String("authorization:"), Qt::CaseInsensitive)) continue;
    const qsizetype i = linea.indexOf(QLatin1String("Bearer "));
    if (i < 0) return {};
    // 7 is the length of "Bearer ", whose letter case must match, unlike that of the header name.
    return linea.mid(i + 7).trimmed();
  }
  return {};
}

QString ObtenerMacDispositivo(const QStringList& Cabeceras) {
  for (const QString& linea : Cabeceras)
    if (linea.startsWith(QLatin1String("x-device-mac:"), Qt::CaseInsensitive)) return linea.mid(linea.indexOf(u':') + 1).trimmed();
  return {};
}

TRespuestaDispositivo VerificarDispositivo(const QStringList& Cabeceras) {
  TRespuestaDispositivo r;
  const QString mac = ObtenerMacDispositivo(Cabeceras);
  QString estado;
  if (!mac.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("status"), QStringLiteral("whitelist"), QStringLiteral("macAddress = ") + QuotedStr(mac),
                             estado);
  // A missing address, an address without a row and a row with an empty status all end here.
  if (estado.isEmpty()) {
    r.code = 401;
    r.body = QStringLiteral("{\"status\": \"unknown\", \"message\": \"Device not registered\"}");
  } else if (estado == QLatin1String("pending")) {
    r.code = 200;
    r.body = QStringLiteral("{\"status\": \"pending\", \"message\": \"Device authorization pending\"}");
  } else if (estado == QLatin1String("rejected")) {
    r.code = 403;
    r.body = QStringLiteral("{\"status\": \"rejected\", \"message\": \"Device has been rejected\", \"rejected_at\": 0}");
  } else if (estado == QLatin1String("authorized")) {
    r.code = 200;
    // Callers test only its first seven characters; the rest is kept valid JSON.
    r.body = QStringLiteral("{\"id\":0,\"username\":\"\"}");
  } else {
    // The body stays empty, so the prefix test in EsSolicitudAutorizada fails.
    r.code = 500;
  }
  return r;
}

TRespuestaDispositivo VerificarDispositivoContado(const QStringList& Cabeceras) {
  // Without an address nothing was guessed: the 401 is returned uncounted.
  if (ObtenerMacDispositivo(Cabeceras).isEmpty()) return VerificarDispositivo(Cabeceras);
  if (OrigenBloqueado()) {
    TRespuestaDispositivo r;
    r.code = 401;
    r.body = QStringLiteral("{\"status\": \"unknown\", \"message\": \"Device not registered\"}");
    return r;
  }
  TRespuestaDispositivo r = VerificarDispositivo(Cabeceras);
  // Pending is a known device still waiting, so asking again does not count against the origin.
  if (r.code == 401 || r.code == 403) RegistrarFalloCredencial();
  return r;
}

bool EsParLAN(const QString& Id, const QString& Codigo) {
  if (Id.isEmpty() || Codigo.isEmpty() || ServicioLANCodigo.isEmpty()) return false;
  // Both compared whatever the first gives, so the time says nothing of which one differed.
  const bool idIgual = SecretosIguales(Id, ServicioLANId);
  const bool codigoIgual = SecretosIguales(Codigo, ServicioLANCodigo);
  return idIgual && codigoIgual;
}

bool ValidarVendedorApp(const QString& IdVendedor, const QString& Codigo) {
  if (IdVendedor.isEmpty() || Codigo.isEmpty()) return false;
  // Tested before any comparison, so even the right code is refused while the block lasts.
  if (OrigenBloqueado()) return false;
  if (EsParLAN(IdVendedor, Codigo)) return true;
  TMemTable vendedores;
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), vendedores);
  bool valido = false;
  const int cId = vendedores.IndiceCampo(QStringLiteral("id"));
  const int cCodigo = vendedores.IndiceCampo(QStringLiteral("sCodigoEmparejamiento"));
  if (cId >= 0 && cCodigo >= 0) {
    for (int f = 0; f < vendedores.RecordCount(); ++f) {
      if (vendedores.ValorEnFila(f, cId).toString() != IdVendedor) continue;
      const QString guardado = vendedores.ValorEnFila(f, cCodigo).toString();
      // An empty stored code matches nothing. The search ends at the first row with this id,
      // whether its code matched or not.
      valido = !guardado.isEmpty() && SecretosIguales(guardado, Codigo);
      break;
    }
  }
  if (!valido) RegistrarFalloCredencial();
  return valido;
}

bool ValidarParLan(const QString& Id, const QString& Codigo) {
  if (Id.isEmpty() || Codigo.isEmpty() || OrigenBloqueado()) return false;
  if (EsParLAN(Id, Codigo)) return true;
  RegistrarFalloCredencial();
  return false;
}

bool ValidarParametrosVendedor(QStringList& Parametros) {
  const QString id = ValorParametro(Parametros, QStringLiteral("param_idvendedor"));
  const QString codigo = ValorParametro(Parametros, QStringLiteral("param_codigo"));
  // The values were copied out above, so both parameters leave the list before the check, whatever
  // it decides.
  QuitarParametro(Parametros, QStringLiteral("param_idvendedor"));
  QuitarParametro(Parametros, QStringLiteral("param_codigo"));
  return ValidarVendedorApp(id, codigo);
}

bool EsSolicitudAutorizada(const QStringList& Cabeceras, QStringList& Parametros) {
  // Removes the pair on every way out: the token and device returns never reach
  // ValidarParametrosVendedor, and a database failure leaves by exception.
  struct TQuitar {
    QStringList& p;
    ~TQuitar() {
      QuitarParametro(p, QStringLiteral("param_idvendedor"));
      QuitarParametro(p, QStringLiteral("param_codigo"));
    }
  } quitar{Parametros};
  const QString token = ObtenerTokenBearer(Cabeceras);
  if (!token.isEmpty() && AuthTokenValido(token)) return true;
  // The hardware address is a header anyone can write: an address that is not an authorised
  // device is a guess like a wrong pairing code, and an origin that guessed too often is not
  // believed whatever address it sends next.
  if (!ObtenerMacDispositivo(Cabeceras).isEmpty()) {
    const bool bloqueado = OrigenBloqueado();
    // The body is tested, not the code, because a pending device is answered 200 as well.
    if (!bloqueado && VerificarDispositivo(Cabeceras).body.startsWith(QLatin1String("{\"id\":0"))) return true;
    // A refused device does not end the check. A request with an unknown address and a wrong pair
    // can therefore count two failures.
    if (!bloqueado) RegistrarFalloCredencial();
  }
  return ValidarParametrosVendedor(Parametros);
}

bool TraeCredenciales(const QStringList& Cabeceras, const QStringList& Parametros) {
  // A copy, because EsSolicitudAutorizada strips the pair from the list it is given.
  QStringList copia = Parametros;
  const bool antes = t_sinContar;
  t_sinContar = true;
  // Puts the earlier value back even when the check throws; otherwise this thread would stop
  // counting failures.
  struct TRestaurar {
    bool v;
    ~TRestaurar() { t_sinContar = v; }
  } restaurar{antes};
  return EsSolicitudAutorizada(Cabeceras, copia);
}
