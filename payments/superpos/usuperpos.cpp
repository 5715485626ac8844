/*
 * Talks to a card and QR payment device over HTTP: posts an operation, asks for its state and
 * cancels it. EnviarPago keeps the remoteId the device answers with, and ConsultarEstado and
 * CancelarOperacion build their paths from it, so a payment is sent before either is called.
 * Exceptions inside the three become a false result with an error text and a log line. The remote
 * id and the last state, txe and message are shared between threads under m_cerrojo, while the
 * host and the token are set by the constructor and read without it.
 */
#include "payments/superpos/usuperpos.h"

#include "data/globales_redaccion.h"
#include "payments/core/uregistro.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"

#include <QUrl>
#include <cmath>

namespace {

const QString kNombreLog = QStringLiteral("SuperPos");

void Registrar(const QString& texto) { RegistrarProveedor(kNombreLog + QStringLiteral(": ") + texto); }

// Reserved characters are escaped too: a token "a&b" travels as "a%26b", and a slash inside the
// remote id cannot split the path.
QString Codificado(const QString& texto) { return QString::fromUtf8(QUrl::toPercentEncoding(texto)); }

TPeticionHttp Peticion(const QByteArray& metodo, const QString& url) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = url;
  p.Cabeceras = {{"Content-Type", "application/json"}};
  return p;
}

// `status` and `txe` come as texts (or numbers): anything that is not a whole number reads 0.
int Entero(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  // A missing or null member reads 0, which as a status is kIniciada, so EstadoFinal treats such
  // an operation as still open.
  if (!v || v->IsNull()) return 0;
  bool ok = false;
  // Blanks around the number are dropped: " 5 " reads 5, while "5x" fails the conversion and reads
  // 0.
  const int n = JsonValorComoTexto(*v).trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

TSuperPos::TSuperPos() : TSuperPos(SuperPosHost, SuperPosAccessToken) {}

// Trimming here lets Configurado and HayToken test with isEmpty alone: a setting made only of
// blanks counts as not set.
TSuperPos::TSuperPos(const QString& Host, const QString& AccessToken)
    : m_host(Host.trimmed()), m_token(AccessToken.trimmed()) {}

bool TSuperPos::Configurado() const { return !m_host.isEmpty() && !m_token.isEmpty(); }

bool TSuperPos::HayToken() const { return !m_token.isEmpty(); }

QString TSuperPos::Url(const QString& Ruta) const {
  // Ruta brings its own leading slash, so those at the end of the host are cut: "caja//" with
  // "/operation" gives "caja/operation" after the scheme.
  QString host = m_host;
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  return QStringLiteral("http://") + host + Ruta;
}

// Returns a copy taken under the lock. The mutex is not recursive, so code already holding it must
// not call this or another member that locks.
QString TSuperPos::RemoteId() const {
  QMutexLocker l(&m_cerrojo);
  return m_remoteId;
}

void TSuperPos::EstablecerRemoteId(const QString& Id) {
  QMutexLocker l(&m_cerrojo);
  m_remoteId = Id;
}

// Each getter locks on its own, so Estado() followed by Txe() may straddle an update by
// ConsultarEstado and return values of two different answers.
int TSuperPos::Estado() const {
  QMutexLocker l(&m_cerrojo);
  return m_estado;
}

int TSuperPos::Txe() const {
  QMutexLocker l(&m_cerrojo);
  return m_txe;
}

QString TSuperPos::Mensaje() const {
  QMutexLocker l(&m_cerrojo);
  return m_mensaje;
}

bool TSuperPos::EstadoTerminal(int Estado) {
  return Estado == kRechazada || Estado == kReversada || Estado == kAprobada || Estado == kCancelada;
}

// Names the open states, so an unknown code such as 7 is final here, while EstadoTerminal, which
// names the closing ones, answers false for it.
bool TSuperPos::EstadoFinal(int Estado) {
  return Estado != kIniciada && Estado != kEnviada && Estado != kPendiente && Estado != kProcesando;
}

QString TSuperPos::TextoEstado(int Estado) {
  switch (Estado) {
    case kRechazada: return QStringLiteral("Rechazada (La plataforma rechazo el pago)");
    case kReversada:
      return QStringLiteral("Reversada (La transacción fue reversada por el operador, o manualmente por el usuario)");
    case kCancelada:
      return QStringLiteral(
          "Cancelada (Transacción cancelada por el usuario, nunca llego a la plataforma transaccional).");
    default: return QString();
  }
}

QString TSuperPos::TextoError(int CodigoHttp, bool Cancelar) {
  switch (CodigoHttp) {
    case 401: return QStringLiteral("ACCESS_TOKEN invalido");
    case 500: return QStringLiteral("Error desconocido. Reintente en unos momentos.");
    case 400: return QStringLiteral("Error de validación-Verifique campo message.");
    case 404:
      if (Cancelar)
        return QStringLiteral(
            "Número de referencia no encontrada: El número de referencia no se encuentra procesada en la plataforma");
      return QString();
    default: return QString();
  }
}

bool TSuperPos::EnviarPago(const QString& Referencia, bool QR, double Importe, QString& Error) {
  Error.clear();
  try {
    // Leaves Error empty: the reason goes only to the log.
    if (!Configurado()) {
      Registrar(QStringLiteral("no configurado, no se envía el pago"));
      return false;
    }
    // NaN and infinity have no form as a JSON number, so they are refused before the body is
    // built.
    if (!std::isfinite(Importe)) {
      Error = QStringLiteral("Importe inválido");
      return false;
    }
    // Forgets the previous operation first: if this post fails or its answer has no id, a later
    // query or cancel cannot reach the earlier payment.
    EstablecerRemoteId(QString());
    TEscritorJson j;
    j.IniciarObjeto();
    j.Clave(QStringLiteral("access_token")).Texto(m_token);
    // Whole cents, so the device never sees a binary fraction of the amount.
    j.Clave(QStringLiteral("amount")).NumeroExacto(QString::number(std::round(Importe * 100) / 100, 'f', 2));
    j.Clave(QStringLiteral("reference")).Texto(Referencia);
    j.Clave(QStringLiteral("type")).Texto(QR ? QStringLiteral("QR") : QStringLiteral("CARD"));
    j.TerminarObjeto();
    TPeticionHttp p = Peticion("POST", Url(QStringLiteral("/operation")));
    p.Cuerpo = j.Resultado();
    Registrar(QStringLiteral("POST ") + RutaParaLog(p.Url) + QStringLiteral(" referencia ") + Referencia);
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    Registrar(QStringLiteral("POST respuesta %1").arg(r.Codigo));
    if (r.Codigo != 202 && r.Codigo != 204) {
      Error = TextoError(r.Codigo, false);
      Registrar(QStringLiteral("pago rechazado (estado %1) ").arg(r.Codigo) + Error);
      return false;
    }
    TJsonDocumento doc;
    // The status code alone decides acceptance. A 204 has no body, and an empty or unreadable one
    // only leaves the remote id empty.
    if (!r.Cuerpo.trimmed().isEmpty() && JsonParsear(r.Cuerpo, doc) && doc.IsObject()) {
      const TJsonValor* id = JsonMiembro(doc, "remoteId");
      if (id && !id->IsNull()) EstablecerRemoteId(JsonValorComoTexto(*id).trimmed());
    }
    Registrar(QStringLiteral("pago aceptado, remoteId ") + RemoteId());
    return true;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  Registrar(QStringLiteral("error al enviar el pago: ") + Error);
  return false;
}

// False with Error empty means the operation is still open or the device is not configured; a
// failure fills Error.
bool TSuperPos::ConsultarEstado(QString& Error) {
  Error.clear();
  try {
    if (!Configurado()) return false;
    const TPeticionHttp p = Peticion("GET", Url(QStringLiteral("/operation/") + Codificado(RemoteId()) +
                                                QStringLiteral("?access_token=") + Codificado(m_token)));
    Registrar(QStringLiteral("GET ") + RutaParaLog(p.Url));
    const TRespuestaHttp r = THttpCliente().Get(p);
    TJsonDocumento doc;
    QString invalido;
    // Thrown to reach this method's own handlers, so a malformed answer is logged and reported
    // like a transport failure, with the stored state untouched.
    if (!JsonParsear(r.Cuerpo, doc, &invalido) || !doc.IsObject())
      throw Excepcion(invalido.isEmpty() ? QStringLiteral("Respuesta inválida del dispositivo") : invalido);
    const int estado = Entero(doc, "status");
    const int txe = Entero(doc, "txe");
    const QString mensaje = JsonTexto(doc, QStringLiteral("message"));
    {
      // The request and the parsing run outside the lock, so a slow device does not hold up the
      // getters. The three values change together, once the whole answer has been read.
      QMutexLocker l(&m_cerrojo);
      m_estado = estado;
      m_txe = txe;
      m_mensaje = mensaje;
    }
    Registrar(QStringLiteral("estado %1 txe %2 ").arg(estado).arg(txe) + mensaje);
    return EstadoFinal(estado);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  Registrar(QStringLiteral("error al consultar el estado: ") + Error);
  return false;
}

// A successful cancel does not touch the stored state: Estado() keeps its last value until
// ConsultarEstado reads a new one.
bool TSuperPos::CancelarOperacion(QString& Error) {
  Error.clear();
  try {
    if (!Configurado()) return false;
    TPeticionHttp p = Peticion("PUT", Url(QStringLiteral("/cancel/") + Codificado(RemoteId()) +
                                          QStringLiteral("?access_token=") + Codificado(m_token)));
    Registrar(QStringLiteral("PUT ") + RutaParaLog(p.Url));
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo == 200 || r.Codigo == 204) {
      Registrar(QStringLiteral("operación cancelada"));
      return true;
    }
    Error = TextoError(r.Codigo, true);
    Registrar(QStringLiteral("cancelación rechazada (estado %1) ").arg(r.Codigo) + Error);
    return false;
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
  } catch (...) {
    Error = QStringLiteral("Error desconocido");
  }
  Registrar(QStringLiteral("error al cancelar: ") + Error);
  return false;
}
