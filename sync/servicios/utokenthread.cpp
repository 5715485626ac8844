/*
 * Keeps the point of sale's outside sessions alive and its machine figures current from one
 * background thread. After Comenzar has reset the marks of the run, the loop in run makes one
 * Pasada per period. Each pass copies the settings it needs on the main thread into a
 * TDatosPasadaToken and takes its six steps from that one copy, each behind its own guard. Values
 * that belong to the main thread go back through EnPrincipal, queued, so a later pass sees them in
 * its copy. The marks let a step skip what this run has already done, and a step that failed is
 * tried again on the next pass.
 */
#include "sync/servicios/utokenthread.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_eventos.h"
#include "data/globales_fiscal.h"
#include "data/globales_pedidosya.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "einvoice/uafip.h"
#include "payments/mercadopago/umercadopago.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "sync/ullamadas.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <optional>

namespace {

// Counts the first send too, so a failure is followed by at most two more.
constexpr int kIntentosNube = 3;

// Runs f on the main thread without waiting for it: the values it writes are read there, and a
// thread that waited could hold up the program's shut-down. Directly when already there.
void EnPrincipal(std::function<void()> f) {
  // The call may run after the caller has returned, so f must hold copies of what it uses; a
  // captured reference to a local would dangle.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    f();
    return;
  }
  QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

// The step's guard: a failure is logged with the step's prefix and the pass goes on.
template <typename F>
void Guardado(const QString& prefijo, F&& paso) {
  try {
    paso();
  } catch (const std::exception& e) {
    // Swallowing the exception here is what lets the later steps of the pass run after one has
    // failed.
    EscribirLog(prefijo + MensajeDe(e));
  } catch (...) {
    EscribirLog(prefijo + QStringLiteral("fallo desconocido"));
  }
}

// Whole minutes from now to the moment, signed: a moment in the past gives a negative count, so
// an expired token counts as due. An unknown moment is due at once.
bool PorVencer(const QDateTime& vencimiento, int minutos) {
  if (!vencimiento.isValid()) return true;
  // The division drops the seconds: with a limit of 5, a token with 359 s left counts 5 minutes
  // and is due, one with 360 s counts 6 and is not.
  return Ahora().secsTo(vencimiento) / 60 <= minutos;
}

// An authenticated POST of a JSON body to the cloud: the token of the login (logged in first when
// there is none; "No hay token establecido" when still none), three attempts, a refused token
// dropped and the login made again before the next one, an unresolved host failing at once. The
// last failure is written to the error log and raised.
QByteArray EnviarANube(const QString& Ruta, const QByteArray& Cuerpo) {
  for (int intento = 1;; ++intento) {
    try {
      if (UrlBaseApi().isEmpty()) throw Excepcion(QStringLiteral("Sin dirección de la nube (UrlApiNube)."));
      QString errorLogin;
      // Inside the loop, so that a token dropped after a refusal is obtained again before the next
      // request is built.
      AsegurarToken(errorLogin);
      TPeticionHttp p = PeticionNube("POST", UrlBaseApi() + Ruta);
      AgregarCabecerasJson(p);
      AgregarAutorizacion(p, TokenApi());
      p.Cuerpo = Cuerpo;
      const TRespuestaHttp r = THttpCliente().Enviar(p);
      FallarPorRazon(r);
      // Tested before the general range check, which would report a refused token as just another
      // unexpected status; the catch below has to tell the two apart to renew it.
      if (EsNoAutorizado(r)) FallarNoAutorizada(r);
      if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(TextoEstadoInesperado(r.Codigo));
      return r.Cuerpo;
    } catch (const std::exception& e) {
      if (intento >= kIntentosNube || EsNombreNoResuelto(e)) {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + Ruta + QStringLiteral(" ERROR ") + MensajeDe(e));
        // Raises the original exception again, so the calling step also logs it under its own
        // prefix.
        throw;
      }
      if (EsNoAutorizado(e)) RenovarTokenTras401();
    }
  }
}

// The text of a member of an answer object; empty when missing or null.
QString TextoDe(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

}  // namespace

TTokenThread::TTokenThread(std::function<bool()> IniciarSesionFE, QObject* parent)
    : THiloServicio(parent), m_iniciarSesionFE(std::move(IniciarSesionFE)) {
  // The leading :: is needed because the parameter has the same name and hides the global
  // function.
  if (!m_iniciarSesionFE) m_iniciarSesionFE = [] { return ::IniciarSesionFE(); };
}

void TTokenThread::run() {
  try {
    // Declared outside the loop so that it is created and destroyed on this thread and outlasts
    // Comenzar and the passes.
    TConexionDelHilo conexion;
    Comenzar();
    while (!Detenido()) {
      // The result is not needed: a pass that could not copy its data did nothing, and the next
      // one tries again.
      Pasada();
      if (!Esperar(kPeriodoMs)) break;
      // When PausaReemplazada says yes, a second wait of kRespiroMs comes before the next pass.
      // Either wait answering false ends the loop with no further pass.
      if (PausaReemplazada() && !EsperarReal(kRespiroMs)) break;
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Token: el hilo terminó por un fallo: ") + MensajeDe(e));
  } catch (...) {}
}

bool TTokenThread::CopiarDatos(TDatosPasadaToken& d) {
  // The lambda fills d through a reference, so d is to be used only when this returns true. The
  // second function lets the wait be given up once the thread is asked to stop.
  return EnHiloPrincipalHasta(
      [&d] {
        {
          // The same mutex PasoQRBind holds while it writes the three QR values, so they are
          // copied as one matching set. It is released before the second group.
          QMutexLocker l(&CriticalSectionDatosEmpresa);
          d.PuntoDeVenta = idPV;
          d.Sucursal = idSucursal;
          d.TipoPuntoDeVenta = iTipo;
          d.Empresa = idEmpresa;
          d.QRBindComercio = sQRBindComercio;
          d.QRBindSucursal = sQRBindSucursal;
          d.QRBindCodigoCaja = sQRBindCodigoCaja;
        }
        d.UrlPedidosYa = UrlApiPedidosYa;
        d.UsuarioPedidosYa = UsuarioPedidosYA;
        d.ClavePedidosYa = PasswordPedidosYA;
        d.SecretoPedidosYa = ClientSecretPedidosYA;
        // PasoSistema writes this value on the main thread, so reading it here, on that same
        // thread, needs no lock.
        d.TemperaturaCPU = TemperaturaCPUActual;
      },
      [this] { return Detenido(); }, QStringLiteral("Token"));
}

void TTokenThread::Comenzar() {
  TDatosPasadaToken d;
  // The starting value against which PasoMercadoPago detects a change of point of sale; without it
  // the first pass could take the current one for a change.
  if (CopiarDatos(d)) m_puntoDeVenta = d.PuntoDeVenta;
  m_sesionFE = false;
  m_tokenMPVerificado = false;
  // Holds the point of sale the cloud has already answered for; -1 means none yet.
  m_qrBindRespondido = -1;
  // Each keeps its result for the day and logs its own failures.
  Guardado(QStringLiteral("Token: "), [] {
    ObtenerTokenClima();
    ObtenerBilletes();
  });
}

bool TTokenThread::Pasada() {
  TDatosPasadaToken d;
  if (!CopiarDatos(d)) return false;
  // The cloud token goes first because the Mercado Pago and QR steps may post to the cloud, and
  // EnviarANube would otherwise have to log in by itself.
  Guardado(QStringLiteral("Exception token Mostrova: "), [this] { PasoTokenNube(); });
  Guardado(QStringLiteral("Exception token MP: "), [this, &d] { PasoMercadoPago(d); });
  Guardado(QStringLiteral("Exception token PedidosYA: "), [this, &d] { PasoPedidosYa(d); });
  Guardado(QStringLiteral("Exception CargarSystemInfo: "), [this, &d] { PasoSistema(d); });
  Guardado(QStringLiteral("Exception LoginAfipWSFE: "), [this, &d] { PasoFacturaElectronica(d); });
  Guardado(QStringLiteral("Exception QR Bind: "), [this, &d] { PasoQRBind(d); });
  return true;
}

// --- Cloud token ---------------------------------------------------------------------------

void TTokenThread::PasoTokenNube() {
  const QString usuario = UsuarioNube();
  const QString clave = ClaveNube();
  if (usuario.trimmed().isEmpty() || clave.trimmed().isEmpty()) return;
  // A token still far from its expiry ends the step here, so most of the work below is done only
  // for a missing or nearly expired one.
  if (!TokenApi().trimmed().isEmpty() && !PorVencer(VencimientoTokenApi(), kMinutosRenovacion)) return;
  try {
    QString error;
    const QString token = ObtenerToken(usuario, clave, error);
    if (!error.isEmpty()) EscribirLog(QStringLiteral("Exception de token Mostrova: ") + error);
    // No answer keeps the token held: it may still serve until its expiry.
    if (token.isEmpty()) return;
    EstablecerTokenApi(token);
    if (!TokenApiVacio()) ConectadoANube = true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Exception de token Mostrova: ") + MensajeDe(e));
  }
}

// --- Mercado Pago --------------------------------------------------------------------------

QString TTokenThread::TokenMercadoPagoDeNube(const QString& Empresa) {
  TEscritorJson cuerpo;
  cuerpo.IniciarObjeto().Clave(QStringLiteral("idempresa")).Texto(Empresa).TerminarObjeto();
  const QByteArray respuesta = EnviarANube(QStringLiteral("Empresas/ObtenermpAccessToken"), cuerpo.Resultado());
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(respuesta, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  // An answer that is no object reads as "no token": the caller keeps the one it holds and asks
  // again on the next pass.
  if (!doc.IsObject()) return QString();
  return TextoDe(doc, "mpAccess_token").trimmed();
}

void TTokenThread::PasoMercadoPago(const TDatosPasadaToken& d) {
  // Works in one of two ways. With the shop's own client id and secret, the token is requested and
  // renewed here. With only a token and a user id, the held token is compared with the cloud's
  // until the cloud has given one. In both, a change of point of sale makes the account be
  // prepared again.
  const bool cambioPuntoDeVenta = d.PuntoDeVenta != m_puntoDeVenta;
  if (cambioPuntoDeVenta) AsignarURLQRMercadoPago(QString());
  const TCredencialesMercadoPago c = CopiaCredencialesMercadoPago();

  if (!c.Client_id.trimmed().isEmpty() && !c.Client_secret.trimmed().isEmpty()) {
    const bool sinToken = c.Access_token.trimmed().isEmpty();
    const bool porVencer = PorVencer(VencimientoTokenMP(), kMinutosRenovacion);
    // A change of point of sale alone gets past this line: the token is kept and just the account
    // is prepared.
    if (!sinToken && !porVencer && !cambioPuntoDeVenta) return;
    tMercadoPago mp;
    mp.Client_id = c.Client_id;
    mp.Client_secret = c.Client_secret;
    mp.Access_token = c.Access_token;
    mp.User_id = c.User_id;
    // A token about to expire is renewed as a missing one is requested.
    if (sinToken || porVencer) {
      if (mp.ObtenerAccessToken()) {
        // Copied for the queued call, which may run after mp is gone.
        const QString token = mp.Access_token, usuario = mp.User_id;
        EnPrincipal([token, usuario] { AsignarTokenMercadoPago(token, usuario); });
        EscribirLog(QStringLiteral("Token recibido MP userid(") + usuario + QStringLiteral(")"));
      } else {
        // Emptying the local copy makes the preparation below be skipped, and emptying the shared
        // one makes the next pass request a token again.
        mp.Access_token.clear();
        mp.User_id.clear();
        EnPrincipal([] { AsignarTokenMercadoPago(QString(), QString()); });
        EscribirLog(QStringLiteral("Error de token MP. Token limpiado."));
      }
    }
    if (!mp.Access_token.trimmed().isEmpty()) PrepararCuentaMercadoPago(mp);
    // Reached only if nothing above raised: when the preparation fails with an exception, the old
    // number stays and the next pass still sees the change.
    m_puntoDeVenta = d.PuntoDeVenta;
    return;
  }

  if (c.Access_token.trimmed().isEmpty() || c.User_id.trimmed().isEmpty()) return;
  // Starts as the held token, so the account is prepared even when the cloud gives none or cannot
  // be reached.
  QString token = c.Access_token;
  if (!m_tokenMPVerificado) {
    try {
      const QString deNube = TokenMercadoPagoDeNube(d.Empresa);
      if (!deNube.isEmpty()) {
        token = deNube;
        const QString usuario = c.User_id;
        EnPrincipal([deNube, usuario] { AsignarTokenMercadoPago(deNube, usuario); });
        // Set only when the cloud returned a token; after an empty answer or a failure the next
        // pass asks again.
        m_tokenMPVerificado = true;
        EscribirLog(QStringLiteral("Verificado token MercadoPago"));
      }
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Exception de token MercadoPago: ") + MensajeDe(e));
    }
  }
  tMercadoPago mp;
  mp.Access_token = token;
  mp.User_id = c.User_id;
  PrepararCuentaMercadoPago(mp);
  m_puntoDeVenta = d.PuntoDeVenta;
}

// --- PedidosYa -----------------------------------------------------------------------------

QByteArray TTokenThread::CuerpoLoginPedidosYa(const QString& Secreto, const QString& Usuario, const QString& Clave) {
  TEscritorJson j;
  j.IniciarObjeto()
      .Clave(QStringLiteral("client_id")).Texto(QStringLiteral("desktop_app"))
      .Clave(QStringLiteral("client_secret")).Texto(Secreto)
      .Clave(QStringLiteral("username")).Texto(Usuario)
      .Clave(QStringLiteral("password")).Texto(Clave)
      .TerminarObjeto();
  return j.Resultado();
}

void TTokenThread::PasoPedidosYa(const TDatosPasadaToken& d) {
  if (d.UsuarioPedidosYa.trimmed().isEmpty() || d.ClavePedidosYa.trimmed().isEmpty()) return;
  // No expiry is looked at here, unlike the cloud token: a new login waits until the held token
  // has been emptied.
  if (!TokenPedidosYa().trimmed().isEmpty()) return;
  QString base = d.UrlPedidosYa.trimmed();
  if (base.isEmpty()) {
    // Comenzar does not reset this mark, so the notice is written once in the life of the object
    // and not on each pass.
    if (!m_avisoSinPedidosYa)
      EscribirLog(QStringLiteral("PedidosYA: sin dirección de la API (UrlApiPedidosYa): no se inicia sesión."));
    m_avisoSinPedidosYa = true;
    return;
  }
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  try {
    TPeticionHttp p;
    p.Metodo = "POST";
    p.Url = base + QStringLiteral("/v3/users/login");
    // Up to 15 s to connect and 60 s to read; the later steps of the pass wait meanwhile. There is
    // a single attempt, and as the token stays empty after a failure, the next pass makes another.
    p.TiempoConexionMs = 15000;
    p.TiempoLecturaMs = 60000;
    p.Cabeceras = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    p.Cuerpo = CuerpoLoginPedidosYa(d.SecretoPedidosYa, d.UsuarioPedidosYa, d.ClavePedidosYa);
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(TextoEstadoInesperado(r.Codigo));
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    // "access" may be missing or of another type; each such case gives an empty token and ends in
    // the one error below.
    const TJsonValor* acceso = doc.IsObject() ? JsonMiembro(doc, "access") : nullptr;
    const QString token = acceso && acceso->IsObject() ? TextoDe(*acceso, "token").trimmed() : QString();
    if (token.isEmpty()) throw Excepcion(QStringLiteral("la respuesta no trae access.token"));
    EstablecerTokenPedidosYa(token);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Exception de token PedidosYA: ") + MensajeDe(e));
  }
}

// --- Machine health ------------------------------------------------------------------------

void TTokenThread::PasoSistema(const TDatosPasadaToken& d) {
  // A machine without a sensor read 0 and is not read again.
  const bool conSensor = d.TemperaturaCPU != 0;
  // A 0 is lasting: once stored, the next pass copies it back and this step skips the sensor
  // again. The average stays unused then, since the call below leaves both temperatures alone.
  double temperatura = d.TemperaturaCPU, temperaturaMedia = 0;
  if (conSensor) {
    temperatura = ObtenerTemperaturaCPU();
    // Added before the average is taken, so the average includes this reading; the processor load
    // below follows the same order.
    AgregarMuestraTemperatura(temperatura);
    temperaturaMedia = TemperaturaPromedio();
  }
  const double carga = ObtenerCargaCPU();
  AgregarMuestraCargaCPU(carga);
  const double cargaMedia = CargaCPUPromedio();
  const qint64 memoria = ObtenerMemoriaLibre();
  const qint64 disco = EspacioLibreDisco();
  // Captures by value, as the locals are gone when it runs, and writes the figures in one call so
  // that the main thread sees those of a single pass together.
  EnPrincipal([=] {
    if (conSensor) {
      TemperaturaCPUActual = temperatura;
      TemperaturaCPUMedia = temperaturaMedia;
    }
    CargaCPUActual = carga;
    CargaCPUMedia = cargaMedia;
    MemoriaLibre = memoria;
    AlmacenamientoLibre = disco;
  });
}

// --- E-invoicing login ---------------------------------------------------------------------

void TTokenThread::PasoFacturaElectronica(const TDatosPasadaToken& d) {
  if (d.TipoPuntoDeVenta != 3 || m_sesionFE) return;
  // Once true, no further login is made in this run. A false answer, or an exception, which skips
  // the assignment, leaves it to be tried on the next pass.
  m_sesionFE = m_iniciarSesionFE();
}

// --- QR Bind -------------------------------------------------------------------------------

QByteArray TTokenThread::CuerpoQRBind(int PuntoDeVenta, int Sucursal) {
  TEscritorJson j;
  j.IniciarObjeto()
      .Clave(QStringLiteral("idPV")).Entero(PuntoDeVenta)
      .Clave(QStringLiteral("idSucursal")).Entero(Sucursal)
      .TerminarObjeto();
  return j.Resultado();
}

void TTokenThread::PasoQRBind(const TDatosPasadaToken& d) {
  if (d.QRBindComercio.trimmed().isEmpty()) return;
  // Asks only while something is missing: with the merchant and branch set but the till code
  // empty, the request goes out.
  if (!d.QRBindSucursal.trimmed().isEmpty() && !d.QRBindCodigoCaja.trimmed().isEmpty()) return;
  // The cloud answered for this point of sale in this run: it has nothing more to give until the
  // next login or a change of point of sale.
  if (m_qrBindRespondido == d.PuntoDeVenta) return;
  const QByteArray respuesta =
      EnviarANube(QStringLiteral("PuntosVenta/verificarQRBindCaja"), CuerpoQRBind(d.PuntoDeVenta, d.Sucursal));
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(respuesta, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  if (!doc.IsObject()) throw Excepcion(QStringLiteral("La respuesta no es un objeto JSON."));
  // A member the answer lacks leaves its value as it was.
  const auto valor = [&doc](const char* clave) -> std::optional<QString> {
    const TJsonValor* v = JsonMiembro(doc, clave);
    // A null counts as missing, but an empty text does not: it is returned as a value and
    // overwrites the stored one.
    if (!v || v->IsNull()) return std::nullopt;
    return JsonValorComoTexto(*v);
  };
  const auto caja = valor("sQRBindCodigoCaja"), comercio = valor("sQRBindComercio"), sucursal = valor("sQRBindSucursal");
  // Marked once the answer has proved readable, even if it brought none of the three values. A
  // failed request or bad JSON raises before this line, so the next pass asks again.
  m_qrBindRespondido = d.PuntoDeVenta;
  EnPrincipal([caja, comercio, sucursal] {
    // Taken when the call runs on the main thread, not when it is queued, so this thread never
    // holds the lock while it waits.
    QMutexLocker l(&CriticalSectionDatosEmpresa);
    if (caja) sQRBindCodigoCaja = *caja;
    if (comercio) sQRBindComercio = *comercio;
    if (sucursal) sQRBindSucursal = *sucursal;
  });
}
