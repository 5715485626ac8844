// The access tickets: the one expiry check, the three levels of each group under one lock, one
// login, the entry points, forgetting the e-invoicing ticket and the CAEA step after a fresh one.

#include "einvoice/uafip.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_enlace.h"
#include "data/globales_fiscal.h"
#include "data/reloj.h"
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/usoap.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>
#include <openssl/crypto.h>
#include <sqlite3.h>

namespace {

struct TTicket {
  QString Token, Sign, Expiracion;
  bool Completo() const { return !Token.isEmpty() && !Sign.isEmpty() && !Expiracion.isEmpty(); }
};

// One group of services with its own ticket.
struct TGrupo {
  QString Prefijo;           // of its log lines: "FE", "PADRON"
  QString PrefijoReuso;      // "WSFE", "PADRON"
  QString TextoError;        // "ERROR en Login WSFE: "
  QString TAjustes::*Token;  // the persisted settings
  QString TAjustes::*Sign;
  QString TAjustes::*Expiracion;
  // Under g_tickets:
  TTicket Cache;             // the client's
  QString TokenActual, SignActual;
  // One login at a time; recursive, since the entry point holds it around the client's login.
  QRecursiveMutex Login;
};

// Guards both groups' cache and current ticket, the set-aside ticket, the credentials read last
// and the CAEA step. Taken briefly, never around a call to the authority. The persisted settings
// are also read and written under the settings file's lock, which the load and save hold.
QMutex g_tickets;

TGrupo g_fe{QStringLiteral("FE"), QStringLiteral("WSFE"), QStringLiteral("ERROR en Login WSFE: "),
            &TAjustes::AFIPTOKEN, &TAjustes::AFIPSIGN, &TAjustes::AFIPEXPIRATION, {}, {}, {}, {}};
TGrupo g_padron{QStringLiteral("PADRON"), QStringLiteral("PADRON"), QStringLiteral("ERROR en PADRON AFIP: "),
                &TAjustes::AFIPTOKENPERSONA, &TAjustes::AFIPSIGNPERSONA, &TAjustes::AFIPEXPIRATIONPERSONA,
                {}, {}, {}, {}};

// The e-invoicing ticket LimpiarTokenSignAFIP forgot, with the service it was issued for.
TTicket g_apartado;
QString g_servicioApartado;

QString g_certificado, g_llave;
TPasoCAEA g_pasoCAEA;

const QString kSinCredenciales = QStringLiteral("No están configurados la llave (.key) o el certificado (.crt) de AFIP.");
const QString kPrefijoErrorTokenSign = QStringLiteral("Error al Obtener Token y Sign ARCA: ");
const QString kSinTokenSign = QStringLiteral("No se pudo obtener token y sign para la Factura Electrónica. ");
const QString kYaAutenticado = QStringLiteral("ns1:coe.alreadyAuthenticated");

TGrupo* GrupoDeServicio(const QString& servicio) {
  if (servicio == kServicioWSFE || servicio == kServicioWSMTXCA) return &g_fe;
  if (servicio == kServicioPadron) return &g_padron;
  return nullptr;
}

// --- The persisted level (the settings store's values) -----------------------------------------

TTicket LeerPersistido(const TGrupo& g) {
  QMutexLocker archivo(&CriticalSectionArchivoConfiguracion);
  const TAjustes& a = Ajustes();
  return {a.*g.Token, a.*g.Sign, a.*g.Expiracion};
}

void EscribirPersistido(const TGrupo& g, const TTicket& t) {
  QMutexLocker archivo(&CriticalSectionArchivoConfiguracion);
  TAjustes& a = Ajustes();
  if (a.*g.Token != t.Token) a.*g.Token = t.Token;
  if (a.*g.Sign != t.Sign) a.*g.Sign = t.Sign;
  if (a.*g.Expiracion != t.Expiracion) a.*g.Expiracion = t.Expiracion;
}

// config.json written now, so that a crash cannot lose a ticket the authority will not hand out
// again while it is valid. On the main thread; a worker queues it there and goes on. Called with
// no ticket lock held.
void GuardarArchivoConfiguracion() {
  auto guardar = [] {
    TArchivoConfiguracion archivo;
    if (!archivo.GuardarConfig()) EscribirLog(QStringLiteral("AFIP: no se pudo guardar el ticket de acceso en config.json"));
  };
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread())
    guardar();
  else
    QMetaObject::invokeMethod(app, guardar, Qt::QueuedConnection);
}

// --- The point of sale's credentials -------------------------------------------------------------

// sAfipCrt and sAfipKey of this point of sale's row; raises on a database failure. The number is
// bound as text, as the row's key is compared.
void LeerCredencialesPuntoDeVenta(QString& certificado, QString& llave) {
  certificado.clear();
  llave.clear();
  TQuerySQL consulta;
  TEnlace enlace(consulta);
  sqlite3_stmt* st = nullptr;
  sqlite3* db = enlace.Conexion()->Handle();
  if (sqlite3_prepare_v2(db, "SELECT sAfipCrt, sAfipKey FROM PuntosVenta WHERE idPV = ?1", -1, &st, nullptr) != SQLITE_OK) {
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    throw Excepcion(error);
  }
  const QByteArray numero = QByteArray::number(idPV);
  sqlite3_bind_text(st, 1, numero.constData(), int(numero.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    auto texto = [st](int columna) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, columna));
      return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, columna)) : QString();
    };
    certificado = texto(0);
    llave = texto(1);
  }
  const QString error = (rc == SQLITE_ROW || rc == SQLITE_DONE) ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_finalize(st);
  if (!error.isEmpty()) throw Excepcion(error);
}

// --- One login -------------------------------------------------------------------------------------

enum class TResultadoLogin { Fallo, Reusado, Nuevo, Apartado };

// loginCmsReturn's ticket: header/expirationTime into the cache's expiration, credentials' first
// and second child into token and sign. False without credentials.
bool LeerTicketRespuesta(const QString& respuesta, TGrupo& g, QString& token, QString& sign) {
  QDomDocument doc;
  QString error;
  int linea = 0, columna = 0;
  if (!doc.setContent(respuesta, &error, &linea, &columna))
    throw Excepcion(QStringLiteral("La respuesta del servicio de acceso no es XML válido: %1 (línea %2, columna %3)")
                        .arg(error)
                        .arg(linea)
                        .arg(columna));
  bool hayCredenciales = false;
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.tagName() == QLatin1String("header")) {
      const QString expiracion = e.firstChildElement(QStringLiteral("expirationTime")).text();
      QMutexLocker l(&g_tickets);
      g.Cache.Expiracion = expiracion;
    } else if (e.tagName() == QLatin1String("credentials")) {
      const QDomElement primero = e.firstChildElement();
      token = primero.text();
      sign = primero.nextSiblingElement().text();
      QMutexLocker l(&g_tickets);
      g.Cache.Token = token;
      g.Cache.Sign = sign;
      hayCredenciales = true;
    }
  }
  return hayCredenciales;
}

TResultadoLogin UnLogin(const QString& llave, const QString& certificado, QString& token, QString& sign, QString& error,
                        const QString& servicio) {
  TGrupo* g = GrupoDeServicio(servicio);
  if (!g) {
    error = QStringLiteral("Servicio de AFIP desconocido: ") + servicio;
    return TResultadoLogin::Fallo;
  }
  QMutexLocker login(&g->Login);
  QString expiracionPersistida;
  {
    QMutexLocker l(&g_tickets);
    token = g->Cache.Token;
    sign = g->Cache.Sign;
    expiracionPersistida = LeerPersistido(*g).Expiracion;
  }
  if (!expiracionPersistida.isEmpty()) {
    // Reused only as a whole: an expiration left without its token and sign is no ticket.
    if (TicketVigente(expiracionPersistida, Ahora()) && !token.isEmpty() && !sign.isEmpty())
      return TResultadoLogin::Reusado;
    token.clear();
    sign.clear();
    QMutexLocker l(&g_tickets);
    g->Cache.Token.clear();
    g->Cache.Sign.clear();
  }

  error.clear();
  QString respuesta;
  try {
    const QString in0 = FirmarLoginTicket(llave, certificado, servicio);
    const auto proxy = CrearProxyLoginCMS(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
    loginCms_Type pedido;
    pedido.in0 = in0;
    respuesta = proxy->loginCms(pedido).loginCmsReturn;
    QString nuevoToken, nuevoSign;
    if (!LeerTicketRespuesta(respuesta, *g, nuevoToken, nuevoSign)) {
      error = kSinTokenSign;
      return TResultadoLogin::Fallo;
    }
    token = nuevoToken;
    sign = nuevoSign;
    if (g == &g_fe) {
      // A fresh ticket supersedes the one set aside.
      QMutexLocker l(&g_tickets);
      g_apartado = {};
      g_servicioApartado.clear();
    }
    return TResultadoLogin::Nuevo;
  } catch (const std::exception& e) {
    const auto* falla = dynamic_cast<const ESOAPException*>(&e);
    QMutexLocker l(&g_tickets);
    if (!g->Cache.Token.isEmpty() || !g->Cache.Sign.isEmpty()) {
      token = g->Cache.Token;
      sign = g->Cache.Sign;
      return TResultadoLogin::Reusado;
    }
    // The authority still holds the ticket forgotten on purpose: take it back.
    if (g == &g_fe && falla && falla->CodigoFalla() == kYaAutenticado && g_apartado.Completo() &&
        g_servicioApartado == servicio && TicketVigente(g_apartado.Expiracion, Ahora())) {
      g->Cache = g_apartado;
      token = g_apartado.Token;
      sign = g_apartado.Sign;
      g_apartado = {};
      g_servicioApartado.clear();
      return TResultadoLogin::Apartado;
    }
    error = OcultarCredenciales(MensajeDe(e) + QStringLiteral(" (") + respuesta + QLatin1Char(')'));
    return TResultadoLogin::Fallo;
  } catch (...) {
    error = QStringLiteral("Error desconocido (") + OcultarCredenciales(respuesta) + QLatin1Char(')');
    return TResultadoLogin::Fallo;
  }
}

TResultadoLogin IniciarSesionInterna(const QString& llave, const QString& certificado, QString& token, QString& sign,
                                     QString& error, const QString& servicio) {
  if (OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr) != 1) {
    error = QStringLiteral("No se pudo cargar la biblioteca criptográfica.");
    return TResultadoLogin::Fallo;
  }
  try {
    return UnLogin(llave, certificado, token, sign, error, servicio);
  } catch (const std::exception& e) {
    // Only the locks or the lookup of the group can throw here; the call's failures are caught
    // inside.
    error = OcultarCredenciales(MensajeDe(e));
  } catch (...) {
    error = QStringLiteral("Error desconocido");
  }
  return TResultadoLogin::Fallo;
}

bool EsArgentina() { return sPais.trimmed().toLower() == QLatin1String("argentina"); }

void CorrerPasoCAEA(const QString& token, const QString& sign) {
  TPasoCAEA paso;
  {
    QMutexLocker l(&g_tickets);
    paso = g_pasoCAEA;
  }
  if (!paso) {
    EscribirLog(QStringLiteral("FE CAEA: el paso quincenal del CAEA no está instalado; no se consulta el CAEA."));
    return;
  }
  try {
    paso(token, sign);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("FE CAEA: ") + OcultarCredenciales(MensajeDe(e)));
  } catch (...) {
    EscribirLog(QStringLiteral("FE CAEA: error desconocido"));
  }
}

// The entry point of a group: the steps of IniciarSesionFE, shared by the registry's.
bool IniciarSesionGrupo(TGrupo& g, const QString& servicio, bool conPasoCAEA) {
  if (!EsArgentina()) return false;

  QString certificado, llave;
  try {
    LeerCredencialesPuntoDeVenta(certificado, llave);
  } catch (const std::exception& e) {
    certificado.clear();
    llave.clear();
    EscribirLog(g.Prefijo + QStringLiteral(" No se pudieron leer PuntosVenta.sAfipCrt y sAfipKey: ") + MensajeDe(e));
  }
  {
    QMutexLocker l(&g_tickets);
    g_certificado = certificado;
    g_llave = llave;
  }
  if (certificado.isEmpty() || llave.isEmpty()) throw EErrorKeyCrt(kSinCredenciales);

  TResultadoLogin resultado = TResultadoLogin::Fallo;
  QString token, sign, error, expiracion;
  {
    // A caller that finds a login of the group under way waits here, then finds its ticket
    // persisted and reuses it.
    QMutexLocker login(&g.Login);
    {
      QMutexLocker l(&g_tickets);
      const TTicket persistido = LeerPersistido(g);
      if (persistido.Completo()) {
        EscribirLog(g.Prefijo + QStringLiteral(" Reusando Token/Sign Expiracion: ") + persistido.Expiracion);
        g.Cache = persistido;
      } else {
        g.Cache = {QString(), QString(), kExpiracionCentinela};
      }
      g.TokenActual = g.Cache.Token;
      g.SignActual = g.Cache.Sign;
      expiracion = g.Cache.Expiracion;
    }
    if (TicketVigente(expiracion, Ahora())) {
      EscribirLogTiempo(g.PrefijoReuso + QStringLiteral(": Reusando Token, aun no expiro"));
      return true;
    }

    EscribirLog(g.Prefijo + QStringLiteral(" Solicitar Token/Sign"));
    {
      QMutexLocker l(&g_tickets);
      g.TokenActual.clear();
      g.SignActual.clear();
    }
    resultado = IniciarSesionInterna(llave, certificado, token, sign, error, servicio);
    if (resultado != TResultadoLogin::Fallo) {
      QMutexLocker l(&g_tickets);
      g.TokenActual = token;
      g.SignActual = sign;
      expiracion = g.Cache.Expiracion;
      EscribirPersistido(g, {token, sign, expiracion});
    }
  }

  if (resultado == TResultadoLogin::Fallo) {
    EscribirLog(g.TextoError + error);
    if (error == QLatin1String("Access violation"))
      error += QStringLiteral(". Revise su conexión a internet o que sus credenciales sean válidas.");
    throw EErrorTokenSign(kPrefijoErrorTokenSign + error);
  }
  if (resultado == TResultadoLogin::Apartado)
    EscribirLog(g.Prefijo + QStringLiteral(" Reusando Token/Sign apartado: ARCA aún lo tiene por válido. Expiracion: ") +
                expiracion);
  else
    EscribirLog(g.Prefijo + QStringLiteral(" Obtenidos Token/Sign Expiracion: ") + expiracion);
  GuardarArchivoConfiguracion();
  // The CAEA step follows a ticket the authority has just issued, not one taken back.
  if (conPasoCAEA && resultado == TResultadoLogin::Nuevo) CorrerPasoCAEA(token, sign);
  return true;
}

}  // namespace

// --- Login ------------------------------------------------------------------------------------------

QString ServicioFacturaElectronica() { return UsarWSMTXCA ? kServicioWSMTXCA : kServicioWSFE; }

bool ObtenerTokenSign(const QString& Llave, const QString& Certificado, QString& Token, QString& Sign, QString& Error,
                      const QString& Servicio) {
  try {
    return UnLogin(Llave, Certificado, Token, Sign, Error, Servicio) != TResultadoLogin::Fallo;
  } catch (const std::exception& e) {
    Error = OcultarCredenciales(MensajeDe(e));
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  return false;
}

bool TAFIPFEv1::IniciarSesion(const QString& Llave, const QString& Certificado, QString& Token, QString& Sign,
                              QString& Error, const QString& Servicio) {
  return IniciarSesionInterna(Llave, Certificado, Token, Sign, Error, Servicio) != TResultadoLogin::Fallo;
}

bool IniciarSesionFE() { return IniciarSesionGrupo(g_fe, ServicioFacturaElectronica(), true); }

bool IniciarSesionPadron() { return IniciarSesionGrupo(g_padron, kServicioPadron, false); }

void LimpiarTokenSignAFIP() {
  if (!bFEEnProduccion) return;
  {
    // Not under the group's login lock: a login under way may take a minute, and a ticket it
    // brings after this is simply the next one.
    QMutexLocker l(&g_tickets);
    // Kept aside: the authority refuses a new ticket while this one is valid.
    const TTicket persistido = LeerPersistido(g_fe);
    const TTicket apartado = g_fe.Cache.Completo() ? g_fe.Cache : persistido;
    if (apartado.Completo()) {
      g_apartado = apartado;
      g_servicioApartado = ServicioFacturaElectronica();
    }
    g_fe.Cache = {};
    EscribirPersistido(g_fe, {});
  }
  EscribirLog(QStringLiteral("FE Limpiando Token/Sign"));
}

void OlvidarTicketsAFIP() {
  QMutexLocker l(&g_tickets);
  for (TGrupo* g : {&g_fe, &g_padron}) {
    g->Cache = {};
    g->TokenActual.clear();
    g->SignActual.clear();
  }
  g_apartado = {};
  g_servicioApartado.clear();
  g_certificado.clear();
  g_llave.clear();
}

QString TokenFE() {
  QMutexLocker l(&g_tickets);
  return g_fe.TokenActual;
}

QString SignFE() {
  QMutexLocker l(&g_tickets);
  return g_fe.SignActual;
}

QString TokenPadron() {
  QMutexLocker l(&g_tickets);
  return g_padron.TokenActual;
}

QString SignPadron() {
  QMutexLocker l(&g_tickets);
  return g_padron.SignActual;
}

QString CertificadoAFIP() {
  QMutexLocker l(&g_tickets);
  return g_certificado;
}

QString LlaveAFIP() {
  QMutexLocker l(&g_tickets);
  return g_llave;
}

void InstalarPasoCAEA(TPasoCAEA Paso) {
  QMutexLocker l(&g_tickets);
  g_pasoCAEA = std::move(Paso);
}

void DeclararGanchosAFIP() {
  DeclararGancho(QStringLiteral("PasoCAEA"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_tickets);
    return static_cast<bool>(g_pasoCAEA);
  });
}
