/*
 * Keeps one program-wide Yappy client behind static operations that exchange JSON with its API.
 * CopiarCredenciales loads the keys, OpenSession obtains a token with them, GenerateQR uses the
 * token to get a code and remembers its transaction, GetTransactionStatus asks about a transaction
 * and CloseSession ends the session. One mutex guards the shared texts and is held only while they
 * are copied or replaced, not during a request. The token outlives CloseSession, so a stored token
 * does not prove that the session is still open.
 */
#include "payments/yappy/uyappy.h"

#include "data/globales.h"
#include "payments/core/udireccionapi.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QMutex>
#include <QUrl>
#include <cmath>

namespace {

const QString kNombreLog = QStringLiteral("Yappy");
const QString kClaveUrl = QStringLiteral("UrlApiYappy");

// The keys come from CopiarCredenciales, Token from OpenSession and TransactionId from GenerateQR;
// each is replaced on its own, so they may stem from different attempts.
struct TEstadoYappy {
  QMutex Cerrojo;
  QString ApiKey;
  QString SecretKey;
  QString Token;
  QString TransactionId;
};

TEstadoYappy& Estado() {
  static TEstadoYappy estado;
  return estado;
}

void Registrar(const QString& texto) { RegistrarProveedor(kNombreLog + QLatin1Char(' ') + texto); }

// The request with the headers every call carries; the session's token too when conToken.
TPeticionHttp Peticion(const QByteArray& metodo, const QString& ruta, bool conToken) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = UrlApiProveedor(UrlApiYappy, ruta);
  p.TiempoConexionMs = 15000;
  p.TiempoLecturaMs = 60000;
  TEstadoYappy& e = Estado();
  // Held until the return, so both keys come from the same copy; the request is sent later,
  // without the lock.
  QMutexLocker l(&e.Cerrojo);
  p.Cabeceras = {{"Content-Type", "application/json"},
                 {"Accept", "application/json"},
                 {"api-key", e.ApiKey.toUtf8()},
                 {"secret-key", e.SecretKey.toUtf8()}};
  // The token as the API gives it, with no scheme word before it.
  if (conToken) p.Cabeceras.append(qMakePair(QByteArray("authorization"), QByteArray(e.Token.toUtf8())));
  return p;
}

// Returns a copy. It must not be called with Cerrojo already held, since a QMutex locked twice by
// one thread deadlocks.
QString TokenActual() {
  TEstadoYappy& e = Estado();
  QMutexLocker l(&e.Cerrojo);
  return e.Token;
}

// The member "body" of an answer; nullptr when the text is no JSON object with one.
const TJsonValor* Cuerpo(const QByteArray& texto, TJsonDocumento& doc) {
  // The result points into doc, so the caller has to keep doc alive while it uses the body.
  return JsonParsear(texto, doc) ? JsonMiembro(doc, "body") : nullptr;
}

}  // namespace

// The comparison is exact and case-sensitive: "COMPLETED" is final, "completed" is not.
bool TYappy::EsEstadoFinal(const QString& Status) {
  return Status == kCompletado || Status == kExpirado || Status == kRechazado || Status == kFallido;
}

bool TYappy::YappyConfigurado() {
  // Tests the loaded settings, not the client's copies, so it can be true before
  // CopiarCredenciales has run.
  if (sYappyApiKey.trimmed().isEmpty() || sYappySecretKey.trimmed().isEmpty() || sYappyGroupId.trimmed().isEmpty() ||
      sYappyDeviceId.trimmed().isEmpty())
    return false;
  return ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiYappy);
}

void TYappy::CopiarCredenciales() {
  // Replaces the keys only; a token from an earlier session stays until OpenSession stores a new
  // one.
  TEstadoYappy& e = Estado();
  QMutexLocker l(&e.Cerrojo);
  e.ApiKey = sYappyApiKey;
  e.SecretKey = sYappySecretKey;
}

bool TYappy::OpenSession(const QString& DeviceId, const QString& DeviceName, const QString& User,
                         const QString& GroupId) {
  try {
    if (!ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiYappy)) return false;
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("body")).IniciarObjeto();
    j.Clave(QStringLiteral("device")).IniciarObjeto();
    j.Clave(QStringLiteral("id")).Texto(DeviceId);
    j.Clave(QStringLiteral("name")).Texto(DeviceName);
    j.Clave(QStringLiteral("user")).Texto(User);
    j.TerminarObjeto();
    // The device object is already closed, which makes group_id its sibling inside body.
    j.Clave(QStringLiteral("group_id")).Texto(GroupId);
    j.TerminarObjeto().TerminarObjeto();
    // No token is sent, since this is the call that obtains it.
    TPeticionHttp p = Peticion("POST", QStringLiteral("/v1/session/device"), false);
    p.Cuerpo = j.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo != 200) {
      Registrar(QStringLiteral("[OpenSession]: estado %1").arg(r.Codigo));
      return false;
    }
    TJsonDocumento doc;
    const TJsonValor* cuerpo = Cuerpo(r.Cuerpo, doc);
    const TJsonValor* token = cuerpo ? JsonMiembro(*cuerpo, "token") : nullptr;
    if (!token || !token->IsString()) {
      Registrar(QStringLiteral("[OpenSession]: respuesta sin token"));
      return false;
    }
    {
      TEstadoYappy& e = Estado();
      QMutexLocker l(&e.Cerrojo);
      // The text belongs to doc, so it is copied before doc goes out of scope.
      e.Token = QString::fromUtf8(token->GetString(), int(token->GetStringLength()));
    }
    Registrar(QStringLiteral("[OpenSession]: sesión abierta"));
    return true;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("[OpenSession] Error: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

QString TYappy::GenerateQR(double Total, double Tax, double Tip, double Discount) {
  try {
    if (TokenActual().isEmpty()) return QString();
    // Works back from the total to the price before tax, tip and discount: 11.70 with tax 0.70,
    // tip 1 and discount 2 gives 12. With those three at 0 it equals the total.
    const double subTotal = Total - Tax - Tip + Discount;
    // The subtotal is tested too, because finite amounts can still overflow when combined. Without
    // this test TextoNumero would write "0" and the code would ask for a wrong amount.
    for (double v : {Total, Tax, Tip, Discount, subTotal})
      if (!std::isfinite(v)) return QString();
    if (!ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiYappy)) return QString();
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("body")).IniciarObjeto();
    j.Clave(QStringLiteral("charge_amount")).IniciarObjeto();
    j.Clave(QStringLiteral("sub_total")).NumeroExacto(TextoNumero(subTotal));
    j.Clave(QStringLiteral("tax")).NumeroExacto(TextoNumero(Tax));
    j.Clave(QStringLiteral("tip")).NumeroExacto(TextoNumero(Tip));
    j.Clave(QStringLiteral("discount")).NumeroExacto(TextoNumero(Discount));
    j.Clave(QStringLiteral("total")).NumeroExacto(TextoNumero(Total));
    j.TerminarObjeto().TerminarObjeto().TerminarObjeto();
    TPeticionHttp p = Peticion("POST", QStringLiteral("/v1/qr/generate/DYN"), true);
    p.Cuerpo = j.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo != 200) {
      Registrar(QStringLiteral("[GenerateQR]: estado %1").arg(r.Codigo));
      return QString();
    }
    TJsonDocumento doc;
    const TJsonValor* cuerpo = Cuerpo(r.Cuerpo, doc);
    if (!cuerpo) return QString();
    const QString id = JsonTexto(*cuerpo, QStringLiteral("transactionId"));
    const QString hash = JsonTexto(*cuerpo, QStringLiteral("hash"));
    {
      // Stored even when the hash is empty, and left alone by the failures above, so the kept id
      // means something only together with a non-empty result of the same call.
      TEstadoYappy& e = Estado();
      QMutexLocker l(&e.Cerrojo);
      e.TransactionId = id;
    }
    Registrar(QStringLiteral("[GenerateQR]: transacción ") + id);
    return hash;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("[GenerateQR] Error: ") + MensajeDe(e));
  } catch (...) {}
  return QString();
}

TPaymentStatus TYappy::GetTransactionStatus(const QString& TransactionId) {
  TPaymentStatus estado;
  try {
    if (TokenActual().isEmpty()) {
      estado.Error = QStringLiteral("No token available");
      return estado;
    }
    if (!ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiYappy)) {
      estado.Error = QStringLiteral("Connection error");
      return estado;
    }
    // The id is percent-encoded to stay a single path segment.
    const TPeticionHttp p = Peticion(
        "GET", QStringLiteral("/v1/transaction/") + QString::fromUtf8(QUrl::toPercentEncoding(TransactionId)), true);
    const TRespuestaHttp r = THttpCliente().Get(p);
    TJsonDocumento doc;
    const TJsonValor* cuerpo = Cuerpo(r.Cuerpo, doc);
    // An answer without a body gives an empty Status, which ends no wait: the payment counts as
    // not yet made.
    estado.Status = cuerpo ? JsonTexto(*cuerpo, QStringLiteral("status")) : QString();
    return estado;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("[GetTransactionStatus] Error: ") + MensajeDe(e));
  } catch (...) {}
  // Reached only after an exception; the other paths have already returned.
  estado.Status.clear();
  estado.Error = QStringLiteral("Connection error");
  return estado;
}

bool TYappy::CloseSession() {
  try {
    // Without a token there is no session to name, so nothing is sent.
    if (TokenActual().isEmpty()) return false;
    if (!ApiProveedorConfigurada(kNombreLog, kClaveUrl, UrlApiYappy)) return false;
    const TRespuestaHttp r = THttpCliente().Enviar(Peticion("DELETE", QStringLiteral("/v1/session/device"), true));
    Registrar(QStringLiteral("[CloseSession]: estado %1").arg(r.Codigo));
    return r.Codigo == 200;
  } catch (const std::exception& e) {
    Registrar(QStringLiteral("[CloseSession] Error: ") + MensajeDe(e));
  } catch (...) {}
  return false;
}

QString TYappy::YappyToken() {
  TEstadoYappy& e = Estado();
  QMutexLocker l(&e.Cerrojo);
  return e.Token;
}

QString TYappy::YappyTransactionId() {
  TEstadoYappy& e = Estado();
  QMutexLocker l(&e.Cerrojo);
  return e.TransactionId;
}

void TYappy::Olvidar() {
  // All four go under one lock. With the token empty, GenerateQR, GetTransactionStatus and
  // CloseSession stop before sending until a session is opened again.
  TEstadoYappy& e = Estado();
  QMutexLocker l(&e.Cerrojo);
  e.ApiKey.clear();
  e.SecretKey.clear();
  e.Token.clear();
  e.TransactionId.clear();
}

QString TYappy::TextoNumero(double Valor) {
  if (!std::isfinite(Valor)) return QStringLiteral("0");
  if (Valor == 0) return QStringLiteral("0");  // -0 too
  // Fifteen digits drop binary noise, so 0.1 + 0.2 gives "0.3". From 1e15 upwards the general form
  // switches to an exponent: "1e+15".
  return QString::number(Valor, 'g', 15);
}
