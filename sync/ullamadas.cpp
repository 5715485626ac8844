#include "sync/ullamadas.h"

#include "data/globales.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include <functional>

namespace {

QString Hoy() { return Ahora().date().toString(QStringLiteral("yyyy-MM-dd")); }

bool EsDeHoy(const QString& fecha) { return fecha.left(10) == Hoy(); }

// The daily fetches: two attempts; an unauthorized failure drops the token so that the second
// attempt logs in again.
void DescargaDiaria(const QString& rutina, const std::function<void()>& intento) {
  for (int i = 0; i < 2; ++i) {
    try {
      intento();
      return;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      if (EsNombreNoResuelto(e)) {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR (host) ") + mensaje);
      } else if (EsNoAutorizado(e)) {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR (unauthorized) ") + mensaje);
        EstablecerTokenApi(QString());
      } else {
        EscribirLogError(UsuarioNube() + QStringLiteral(": ") + rutina + QStringLiteral(" ERROR: ") + mensaje);
      }
    }
  }
}

}  // namespace

bool NotificarCambioDeEstado(const QString& IdOrder, int Estado, QString& Mensaje) {
  bool resultado = false;
  TEscritorJson cuerpo;
  cuerpo.IniciarObjeto()
      .Clave(QStringLiteral("idempresa")).Texto(idEmpresa)
      .Clave(QStringLiteral("idorder")).Texto(IdOrder)
      .Clave(QStringLiteral("iestado")).Entero(Estado)
      .TerminarObjeto();
  try {
    TPeticionHttp p = PeticionNube("POST", UrlBaseApi() + QStringLiteral("Orders/notificarCambioDeEstado"));
    AgregarCabecerasJson(p);
    p.Cuerpo = cuerpo.Resultado();
    EscribirLogTiempo(QStringLiteral("Enviar...\r\n") + QString::fromUtf8(p.Cuerpo));
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    EscribirLogTiempo(QStringLiteral("Recibir...\r\n") + QString::fromUtf8(r.Cuerpo));
    FallarPorRazon(r);
    TJsonDocumento doc;
    if (JsonParsear(r.Cuerpo, doc) && doc.IsObject()) {
      const TJsonValor* estado = JsonMiembro(doc, "estado");
      resultado = estado && estado->IsString() && JsonValorComoTexto(*estado) == QLatin1String("OK");
      const TJsonValor* mensaje = JsonMiembro(doc, "mensaje");
      if (mensaje && mensaje->IsString()) Mensaje = JsonValorComoTexto(*mensaje);
    }
  } catch (const std::exception& e) {
    if (EsNombreNoResuelto(e) || EsNoAutorizado(e)) {
      Mensaje = QStringLiteral("Error de conexión, intente nuevamente.");
      if (EsNoAutorizado(e)) EstablecerTokenApi(QString());
    }
    throw;
  }
  return resultado;
}

void ObtenerTokenClima() {
  if (!TokenClima.trimmed().isEmpty() && EsDeHoy(TokenClimaUltimoDescargado)) return;
  DescargaDiaria(QStringLiteral("ObtenerTokenClima"), [] {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionNube("GET", UrlBaseApi() + QStringLiteral("Empresas/obtenerTokenClima"));
    AgregarCabecerasJson(p);
    AgregarAutorizacion(p, TokenApi());
    const TRespuestaHttp r = THttpCliente().Get(p);
    FallarPorRazon(r);
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    TokenClima = JsonTexto(doc, QStringLiteral("token"));
    TokenClimaUltimoDescargado = Hoy();
  });
}

void ObtenerBilletes() {
  if (!Billetes.trimmed().isEmpty() && EsDeHoy(BilletesUltimoDescargado)) return;
  DescargaDiaria(QStringLiteral("ObtenerBilletes"), [] {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionNube("POST", UrlBaseApi() + QStringLiteral("Empresas/obtenerBilletes"));
    AgregarCabecerasJson(p);
    AgregarAutorizacion(p, TokenApi());
    TEscritorJson cuerpo;
    cuerpo.IniciarObjeto().Clave(QStringLiteral("pais")).Texto(sPais.trimmed().toLower()).TerminarObjeto();
    p.Cuerpo = cuerpo.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    FallarPorRazon(r);
    // An error answer is not a banknote list: it is not kept.
    if (r.Codigo < 200 || r.Codigo > 299) throw Excepcion(TextoEstadoInesperado(r.Codigo));
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(r.Cuerpo, doc, &error)) throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    Billetes = QString::fromUtf8(JsonSerializar(doc));
    BilletesUltimoDescargado = Hoy();
  });
}

QString UrlEnvioComprobante() {
  QString base = ServidorCorreo.trimmed();
  if (base.isEmpty()) return QString();
  if (!base.contains(QStringLiteral("://"))) base = QStringLiteral("https://") + base;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base + QStringLiteral("api/mail/sendInvoice");
}

bool EnviarComprobantePorMail(const QString& Archivo, const QString& Email) {
  try {
    QString errorLogin;
    AsegurarToken(errorLogin);
    TPeticionHttp p = PeticionNube("POST", UrlEnvioComprobante());
    AgregarCabecerasJson(p);
    AgregarAutorizacion(p, TokenApi());
    TEscritorJson cuerpo;
    cuerpo.IniciarObjeto()
        .Clave(QStringLiteral("file")).Texto(Archivo)
        .Clave(QStringLiteral("email")).Texto(Email)
        .TerminarObjeto();
    p.Cuerpo = cuerpo.Resultado();
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    if (r.Codigo != 200) throw Excepcion(QStringLiteral("Error en el servidor: ") + r.TextoEstado);
    return true;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("No se puede enviar correo, error: ") + MensajeDe(e));
    return false;
  }
}
