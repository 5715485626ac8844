// The general read operations of the cloud client and the operator's password change.
#include "data/globales.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "sync/ucodec.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

// Only a refused token leads to another attempt; any other failure is logged and raised at once
// with its cause. When all three attempts are refused the function returns normally with Datos
// empty, so an empty text can also mean a refusal.
void ObtenerDatosDesdeApi(const QString& Ruta, QString& Datos) {
  Datos.clear();
  const THttpCliente cliente;
  for (int intento = 0; intento < 3; ++intento) {
    try {
      QString errorLogin;
      AsegurarToken(errorLogin);
      TPeticionHttp p = PeticionNube("GET", UrlBaseApi() + Ruta);
      AgregarCabecerasGzip(p, "gzip");
      AgregarAutorizacion(p, TokenApi());
      const TRespuestaHttp r = cliente.Get(p);
      Datos = LeerCuerpoDescargado(r.Cuerpo);
      if (RazonNoAutorizada(r)) EstablecerTokenApi(QString());
      FallarPorRazon(r);
      return;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogError(UsuarioNube() + QStringLiteral(": ObtenerDatosDesdeApi/") + RutaParaLog(Ruta) +
                       QStringLiteral(" ERROR: ") + mensaje);
      // The body is stored before the reason phrase is tested, so Datos may hold an error answer
      // here and is emptied before leaving or retrying.
      Datos.clear();
      if (!EsNoAutorizado(e)) throw ExcepcionConCausa(QStringLiteral("Error al descargar: ") + mensaje, e);
      RenovarTokenTras401();
    }
  }
}

// Unlike ObtenerDatosDesdeApi, a failed request does not reach the caller as an exception: each
// kind of failure is logged and tried again, and after three attempts Resultado is simply empty.
void ObtenerValorTablaDesdeApi(const QString& Campo, const QString& Tabla, const QString& Condicion,
                               QString& Resultado) {
  Resultado.clear();
  const THttpCliente cliente;
  const QString linea = UsuarioNube() + QStringLiteral(": ObtenerValorTablaDesdeApi/") + Campo + QStringLiteral("/") +
                        Tabla + QStringLiteral("/") + Condicion;
  for (int intento = 0; intento < 3; ++intento) {
    bool registrado = false;  // the reason-phrase tests write their own line
    try {
      QString errorLogin;
      AsegurarToken(errorLogin);
      // Condicion is appended with nothing in between: "[id]=5" gives "?filter[where][id]=5".
      TPeticionHttp p = PeticionNube("GET", UrlBaseApi() + NombreRecursoApi(Tabla) + QStringLiteral("?filter[where]") + Condicion);
      AgregarCabecerasJson(p);
      AgregarAutorizacion(p, TokenApi());
      const TRespuestaHttp r = cliente.Get(p);
      Resultado = QString::fromUtf8(r.Cuerpo);
      if (RazonNombreNoResuelto(r)) {
        EscribirLogError(linea + QStringLiteral(" ERROR (host) ") + r.TextoEstado);
        registrado = true;
        FallarNombreNoResuelto(r);
      }
      if (RazonNoAutorizada(r)) {
        EscribirLogError(linea + QStringLiteral(" ERROR (unauthorized) ") + r.TextoEstado);
        registrado = true;
        FallarNoAutorizada(r);
      }
      return;
    } catch (const std::exception& e) {
      Resultado.clear();
      if (!registrado) EscribirLogError(linea + QStringLiteral(" ERROR: ") + MensajeDe(e));
      // A rejected token is dropped so the next attempt logs in again.
      if (EsNoAutorizado(e)) EstablecerTokenApi(QString());
    }
  }
}

// No token is sent with this request. The reason phrase is tested after the body is decoded, and a
// failure at either point empties Datos before it is raised with its cause.
void ObtenerDatosDesdeUrl(const QString& Url, QString& Datos) {
  Datos.clear();
  const THttpCliente cliente;
  for (int intento = 0; intento < 3; ++intento) {
    try {
      TPeticionHttp p = PeticionNube("GET", Url);
      AgregarCabecerasGzip(p, "gzip");
      p.AgenteUsuario = QStringLiteral("Mozilla/5.0");
      const TRespuestaHttp r = cliente.Get(p);
      // The body is inflated when it says it is compressed (gzip magic or a Content-Encoding of
      // gzip or deflate); a server that ignores Accept-Encoding sends plain text, read as it is.
      const QByteArray codificacion = r.Cabecera("Content-Encoding").trimmed().toLower();
      // A body of ten bytes or fewer, an empty one included, is answered as an empty JSON array.
      // The size test comes first because the magic test reads bytes 0 and 1. Those are cast to
      // uint8_t since a signed char holding 0x8B would be negative and never match.
      if (r.Cuerpo.size() <= 10) {
        Datos = QStringLiteral("[]");
      } else if (codificacion == "gzip" || codificacion == "deflate" ||
                 (uint8_t(r.Cuerpo[0]) == 0x1F && uint8_t(r.Cuerpo[1]) == 0x8B)) {
        QByteArray inflado;
        DescomprimirGZip(r.Cuerpo, inflado);
        Datos = QString::fromUtf8(inflado);
      } else {
        Datos = QString::fromUtf8(r.Cuerpo);
      }
      FallarPorRazon(r);
      return;
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogError(UsuarioNube() + QStringLiteral(": ObtenerDatosDesdeUrl/") + RutaParaLog(Url) +
                       QStringLiteral(" ERROR: ") + mensaje);
      Datos.clear();
      throw ExcepcionConCausa(QStringLiteral("Error al descargar: ") + mensaje, e);
    }
  }
}

// The request is built once and sent up to three times. A transport failure or an HTML page leads
// to another attempt; any other answer from 200 to 299 or from 400 to 599 ends the loop, whether
// or not the change took place.
bool ActualizarPasswordOperador(const QString& Email, const QString& ClaveAnterior, const QString& ClaveNueva,
                                QString& Error) {
  bool resultado = false;
  const THttpCliente cliente;
  TPeticionHttp p = PeticionNube("PUT", UrlBaseApi() + QStringLiteral("Operadores/updatePassword"));
  AgregarCabecerasJson(p);
  AgregarAutorizacion(p, TokenApi());
  TEscritorJson cuerpo;
  cuerpo.IniciarObjeto()
      .Clave(QStringLiteral("emailVerify")).Texto(Email)
      .Clave(QStringLiteral("oldPassword")).Texto(ClaveAnterior)
      .Clave(QStringLiteral("newPassword")).Texto(ClaveNueva)
      .TerminarObjeto();
  p.Cuerpo = cuerpo.Resultado();
  for (int intento = 0; intento < 3; ++intento) {
    bool conDescripcion = false;
    try {
      const TRespuestaHttp r = cliente.Enviar(p);
      // Tested before the status, so an HTML page is retried even when it comes with a 200 or a
      // 500.
      if (EsPaginaHtml(r.Cuerpo)) throw Excepcion(QStringLiteral("Error en la respuesta del servidor"));
      if (r.Codigo >= 200 && r.Codigo <= 299) {
        // The comparison is byte for byte: the same JSON with other spacing or key order is
        // reported as a change not made.
        if (r.Cuerpo == R"({"passwordChange":{"affectedRows":1,"count":1,"rows":[]}})")
          resultado = true;
        else
          Error = QStringLiteral("No se pudo realizar el cambio intente nuevamente");
        return resultado;
      }
      if (r.Codigo >= 400 && r.Codigo <= 599) {
        // Set before the description is extracted, so an exception from DescripcionErrorEnApi ends
        // the attempts too. It tells the handler that the server has answered the request, which
        // is then not sent again.
        conDescripcion = true;
        const QString descripcion = DescripcionErrorEnApi(QString::fromUtf8(r.Cuerpo));
        throw Excepcion((r.Codigo <= 499 ? QStringLiteral("Error en solicitud: ") : QStringLiteral("Error en el servidor: ")) +
                        descripcion);
      }
    } catch (const std::exception& e) {
      resultado = false;
      Error = MensajeDe(e);
      if (conDescripcion) return resultado;
    }
  }
  return resultado;
}
