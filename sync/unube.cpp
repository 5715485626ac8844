// The cloud login state, the addresses and the token login.
#include "sync/unube.h"

#include "data/globales.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"
#include "sync/unube_comun.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <atomic>
#include <cmath>

std::atomic<bool> ConectadoANube{false};

namespace {

struct TEstadoLoginNube {
  QMutex Mutex;
  QString Usuario;
  QString Clave;
  QString Token;
  QDateTime Vencimiento;
  int UserId = 0;
  bool NoActivo = false;
  bool EmailNoVerificado = false;
};

TEstadoLoginNube& Estado() {
  static TEstadoLoginNube estado;
  return estado;
}

std::atomic<bool> g_intentarLoginOnline{false};

constexpr int kSegundosToken = 7200;

}  // namespace

QString TokenApi() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().Token;
}

void EstablecerTokenApi(const QString& token) {
  QMutexLocker l(&Estado().Mutex);
  Estado().Token = token;
}

bool TokenApiVacio() {
  const QString t = TokenApi();
  return t.isEmpty() || t == kLoginFallido;
}

QDateTime VencimientoTokenApi() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().Vencimiento;
}

int UsuarioIdApi() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().UserId;
}

bool UsuarioNoActivoApi() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().NoActivo;
}

bool EmailNoVerificadoApi() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().EmailNoVerificado;
}

void LimpiarMarcasCuentaApi() {
  QMutexLocker l(&Estado().Mutex);
  Estado().NoActivo = false;
  Estado().EmailNoVerificado = false;
}

void EstablecerCredencialesNube(const QString& usuario, const QString& clave) {
  QMutexLocker l(&Estado().Mutex);
  Estado().Usuario = usuario;
  Estado().Clave = clave;
}

QString UsuarioNube() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().Usuario.isEmpty() ? UsuarioLogin : Estado().Usuario;
}

QString ClaveNube() {
  QMutexLocker l(&Estado().Mutex);
  return Estado().Clave;
}

void EstablecerIntentarLoginOnline(bool activo) { g_intentarLoginOnline = activo; }
bool IntentarLoginOnlineActivo() { return g_intentarLoginOnline; }

QString UrlBaseApi() {
  QString base = UrlApiNube.trimmed();
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base;
}

QString NombreRecursoApi(const QString& Tabla) {
  QString nombre = Tabla.toLower();
  if (!nombre.isEmpty()) nombre[0] = nombre[0].toUpper();
  return nombre;
}

QString DescripcionErrorEnApi(const QString& Respuesta) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(Respuesta.toUtf8(), doc, &error)) {
    EscribirLogTiempo(QStringLiteral("Error de JSON / DescripcionErrorEnApi:") + error);
    return QStringLiteral("Error no identificado.") + Respuesta;
  }
  const TJsonValor* err = JsonMiembro(doc, "error");
  const TJsonValor* mensaje = err ? JsonMiembro(*err, "message") : nullptr;
  if (!mensaje || mensaje->IsNull()) return QStringLiteral("Error no identificado.") + Respuesta;
  return JsonValorComoTexto(*mensaje);
}

QString LeerCuerpoDescargado(const QByteArray& cuerpo) {
  if (cuerpo.size() <= 10) return QStringLiteral("[]");
  if (uint8_t(cuerpo[0]) == 0x1F && uint8_t(cuerpo[1]) == 0x8B) {
    QByteArray inflado;
    DescomprimirGZip(cuerpo, inflado);  // what was inflated is read whatever the checksum says
    return QString::fromUtf8(inflado);
  }
  return QString::fromUtf8(cuerpo);
}

// --- Shared request pieces -------------------------------------------------------------------

TPeticionHttp PeticionNube(const QByteArray& metodo, const QString& url) {
  TPeticionHttp p;
  p.Metodo = metodo;
  p.Url = url;
  p.TiempoConexionMs = 15000;
  p.TiempoLecturaMs = 60000;
  return p;
}

void AgregarCabecerasJson(TPeticionHttp& p) {
  p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))
              << qMakePair(QByteArray("Accept"), QByteArray("application/json"));
}

void AgregarCabecerasGzip(TPeticionHttp& p, const QByteArray& contentEncoding) {
  p.Cabeceras << qMakePair(QByteArray("Accept-Encoding"), QByteArray("gzip"))
              << qMakePair(QByteArray("Content-Encoding"), contentEncoding);
}

void AgregarAutorizacion(TPeticionHttp& p, const QString& token) {
  p.Cabeceras << qMakePair(QByteArray("Authorization"), token.toUtf8());
}

bool RazonNombreNoResuelto(const TRespuestaHttp& r) {
  return r.TextoEstado.toUpper().contains(QLatin1String("HOST NAME RESOLUTION"));
}

bool RazonNoAutorizada(const TRespuestaHttp& r) {
  return r.TextoEstado.toUpper().contains(QLatin1String("UNAUTHORIZED"));
}

void FallarNombreNoResuelto(const TRespuestaHttp& r) { throw Excepcion(r.TextoEstado, TTipoFallo::NombreNoResuelto); }

void FallarNoAutorizada(const TRespuestaHttp& r) { throw Excepcion(r.TextoEstado, TTipoFallo::EstadoHttp, 401); }

void FallarPorRazon(const TRespuestaHttp& r) {
  if (RazonNombreNoResuelto(r)) FallarNombreNoResuelto(r);
  if (RazonNoAutorizada(r)) FallarNoAutorizada(r);
}

bool EsNoAutorizado(const TRespuestaHttp& r) { return r.Codigo == 401 || RazonNoAutorizada(r); }

bool EsNoAutorizado(const std::exception& e) {
  return TipoFalloDe(e) == TTipoFallo::EstadoHttp && CodigoHttpDe(e) == 401;
}

bool EsPaginaHtml(const QByteArray& cuerpo) {
  return cuerpo.size() > 15 && cuerpo.startsWith("<!DOCTYPE html>");
}

void RenovarTokenTras401() {
  EstablecerTokenApi(QString());
  QString error;
  EstablecerTokenApi(ObtenerToken(UsuarioNube(), ClaveNube(), error));
}

// --- Token login -----------------------------------------------------------------------------

namespace {

// A failed attempt of the login: its text, its kind and, when an error body was read, its
// description.
struct TFalloLogin {
  QString Texto;
  TTipoFallo Tipo = TTipoFallo::General;
  bool ConDescripcion = false;
  QString Descripcion;
};

}  // namespace

QString ObtenerToken(const QString& Usuario, const QString& Clave, QString& Error) {
  QString token;
  {
    QMutexLocker l(&Estado().Mutex);
    Estado().NoActivo = false;
    Estado().EmailNoVerificado = false;
  }
  if (!IntentarLoginOnlineActivo()) return token;
  const qsizetype arroba = Usuario.indexOf(QLatin1Char('@'));
  const QString realm = arroba < 0 ? QString() : Usuario.mid(arroba + 1);
  const THttpCliente cliente;
  for (int intento = 0; intento < 3; ++intento) {
    TFalloLogin fallo;
    try {
      TEscritorJson cuerpo;
      cuerpo.IniciarObjeto()
          .Clave(QStringLiteral("username")).Texto(Usuario)
          .Clave(QStringLiteral("password")).Texto(Clave)
          .Clave(QStringLiteral("realm")).Texto(realm)
          .Clave(QStringLiteral("ttl")).Entero(kSegundosToken)
          .TerminarObjeto();
      TPeticionHttp p = PeticionNube("POST", UrlBaseApi() + QStringLiteral("Users/login"));
      AgregarCabecerasJson(p);
      p.Cuerpo = cuerpo.Resultado();
      const TRespuestaHttp r = cliente.Enviar(p);
      const QString texto = QString::fromUtf8(r.Cuerpo);
      if (EsPaginaHtml(r.Cuerpo)) {
        fallo.Texto = QStringLiteral("Error en la respuesta del servidor");
      } else if (r.Codigo >= 200 && r.Codigo <= 299) {
        TJsonDocumento doc;
        QString errorJson;
        if (!JsonParsear(r.Cuerpo, doc, &errorJson)) {
          EscribirLogTiempo(QStringLiteral("Error de JSON / ObtenerToken:") + errorJson);
          fallo.Texto = QStringLiteral("Error de JSON: ") + errorJson;
        } else {
          const TJsonValor* id = JsonMiembro(doc, "id");
          QMutexLocker l(&Estado().Mutex);
          if (id && !id->IsNull()) {
            token = JsonValorComoTexto(*id);
            Estado().Vencimiento = Ahora().addSecs(kSegundosToken);
            Estado().UserId = int(std::trunc(JsonNumero(doc, QStringLiteral("userId"))));
          } else {
            token.clear();
            Estado().Vencimiento = Ahora();
            Estado().UserId = 0;
          }
          return token;
        }
      } else if (r.Codigo >= 400 && r.Codigo <= 499) {
        fallo.ConDescripcion = true;
        fallo.Descripcion = DescripcionErrorEnApi(texto);
        const QString codigo = CodigoErrorEnApi(texto);
        {
          QMutexLocker l(&Estado().Mutex);
          if (codigo == QLatin1String("LOGIN_FAILED_EMAIL_NOT_VERIFIED")) Estado().EmailNoVerificado = true;
          if (codigo == QLatin1String("LOGIN_FAILED_INACTIVO")) Estado().NoActivo = true;
        }
        token = fallo.Descripcion;
        fallo.Texto = QStringLiteral("ERROR READING DATA 4xx: ") + fallo.Descripcion;
      } else if (r.Codigo >= 500 && r.Codigo <= 599) {
        fallo.ConDescripcion = true;
        fallo.Descripcion = DescripcionErrorEnApi(texto);
        fallo.Texto = QStringLiteral("ERROR READING DATA 5xx: ") + fallo.Descripcion;
      } else {
        continue;  // any other status: the next attempt
      }
    } catch (const std::exception& e) {
      fallo.Texto = MensajeDe(e);
      fallo.Tipo = TipoFalloDe(e);
    }
    Error = fallo.Texto;
    if (fallo.ConDescripcion && fallo.Descripcion.toLower() != kLoginFallido)
      throw Excepcion(QStringLiteral("Error en conexion al servidor: ") + Error);
    if (fallo.Tipo == TTipoFallo::TiempoAgotadoConexion)
      throw Excepcion(QStringLiteral("Error en conexion al servidor: ") + Error, fallo.Tipo);
    return token;
  }
  return QString();
}

void AsegurarToken(QString& Error) {
  if (TokenApiVacio()) EstablecerTokenApi(ObtenerToken(UsuarioNube(), ClaveNube(), Error));
  if (TokenApiVacio()) throw Excepcion(QStringLiteral("No hay token establecido"));
}

void InstalarGanchosNubeCliente() {
  TGanchosNube ganchos = GanchosNube();
  ganchos.ObtenerDatosDesdeApi = [](const QString& ruta) {
    QString datos;
    ObtenerDatosDesdeApi(ruta, datos);
    return datos;
  };
  InstalarGanchosNube(ganchos);
}
