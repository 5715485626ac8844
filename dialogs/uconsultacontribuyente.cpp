// The outside taxpayer lookup.

#include "dialogs/uconsultacontribuyente.h"

#include "data/globales.h"
#include "platform/httpcliente.h"
#include "platform/json.h"

#include <QUrl>
#include <QUrlQuery>

const char* const kMensajeErrorContribuyente = "Error al obtener los datos para el CUIT ingresado.";

QString UrlConsultaContribuyenteCompleta(const QString& base, const QString& cuit) {
  // Surrounding blanks go before the slash loop, because a trailing space would hide the slash
  // from it. Every trailing slash is dropped, so "base//" and "base" give the same address.
  QString raiz = base.trimmed();
  while (raiz.endsWith(QLatin1Char('/'))) raiz.chop(1);
  // The tax id travels as typed, but encoded, so that nothing typed can add query keys.
  return raiz + QStringLiteral("/Rest/GetContribuyenteFull?cuit=") +
         QString::fromLatin1(QUrl::toPercentEncoding(cuit));
}

// Works on the body alone, so it can run without a connection. The checks go from worst to best:
// unreadable JSON is Fallo, a missing or true marker is ErrorDatos, and what remains is Correcta.
TResultadoConsultaContribuyente LeerRespuestaContribuyente(const QByteArray& cuerpo) {
  TResultadoConsultaContribuyente r;
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(cuerpo, doc, &error)) {
    r.Estado = TEstadoConsultaContribuyente::Fallo;
    r.Mensaje = QStringLiteral("Respuesta ilegible de la consulta de contribuyentes: ") + error;
    return r;
  }
  // A root that is not an object is treated like a missing marker. Only a real boolean false lets
  // the reading go on; the text "false" does not.
  const TJsonValor* marca = doc.IsObject() ? JsonMiembro(doc, "errorGetData") : nullptr;
  if (!marca || !marca->IsBool() || marca->GetBool()) {
    r.Estado = TEstadoConsultaContribuyente::ErrorDatos;
    r.Mensaje = QString::fromUtf8(kMensajeErrorContribuyente);
    return r;
  }
  r.Estado = TEstadoConsultaContribuyente::Correcta;
  const TJsonValor* c = JsonMiembro(doc, "Contribuyente");
  // The state is already Correcta here, so an answer without a taxpayer object still counts as a
  // success, with empty texts and all flags false.
  if (!c || !c->IsObject()) return r;
  r.Datos.Nombre = JsonTexto(*c, QStringLiteral("nombre"));
  r.Datos.EsRI = JsonBooleano(*c, QStringLiteral("EsRI"), false);
  r.Datos.EsMonotributo = JsonBooleano(*c, QStringLiteral("EsMonotributo"), false);
  r.Datos.EsExento = JsonBooleano(*c, QStringLiteral("EsExento"), false);
  r.Datos.EsConsumidorFinal = JsonBooleano(*c, QStringLiteral("EsConsumidorFinal"), false);
  const TJsonValor* d = JsonMiembro(*c, "domicilioFiscal");
  // The address is optional: without it the three texts stay empty, while the name and flags read
  // above are kept.
  if (d && d->IsObject()) {
    r.Datos.Localidad = JsonTexto(*d, QStringLiteral("localidad"));
    r.Datos.Direccion = JsonTexto(*d, QStringLiteral("direccion"));
    r.Datos.NombreProvincia = JsonTexto(*d, QStringLiteral("nombreProvincia"));
  }
  return r;
}

TResultadoConsultaContribuyente ConsultarContribuyente(const QString& cuit) {
  TResultadoConsultaContribuyente r;
  if (UrlConsultaContribuyente.trimmed().isEmpty()) {
    r.Estado = TEstadoConsultaContribuyente::SinConfigurar;
    r.Mensaje = QStringLiteral("La consulta de contribuyentes no tiene dirección configurada (UrlConsultaContribuyente)");
    EscribirLog(r.Mensaje);
    return r;
  }
  try {
    TPeticionHttp p;
    p.Url = UrlConsultaContribuyenteCompleta(UrlConsultaContribuyente, cuit);
    p.AgenteUsuario = QStringLiteral("Mozilla/5.0");
    p.TiempoConexionMs = 10000;
    p.TiempoTotalMs = 30000;
    const TRespuestaHttp respuesta = THttpCliente().Get(p);
    r = LeerRespuestaContribuyente(respuesta.Cuerpo);
  } catch (const std::exception& e) {
    r.Estado = TEstadoConsultaContribuyente::Fallo;
    r.Mensaje = MensajeDe(e);
  } catch (...) {
    r.Estado = TEstadoConsultaContribuyente::Fallo;
    r.Mensaje = QStringLiteral("Error desconocido en la consulta de contribuyentes");
  }
  // The one place where failures are logged, reached by both handlers and by an unreadable body.
  // ErrorDatos is an ordinary answer and stays out of the error log.
  if (r.Estado == TEstadoConsultaContribuyente::Fallo)
    EscribirLogError(UsuarioLogin + QStringLiteral(": ConsultarContribuyente/") + cuit + QStringLiteral(" ERROR: ") +
                     r.Mensaje);
  return r;
}

QString CondicionIVAContribuyente(const TDatosContribuyente& datos) {
  QString r;
  // Separate tests rather than an else chain, so a later flag overwrites an earlier one: EsRI and
  // EsMonotributo both true give "Monotributista".
  if (datos.EsRI) r = QStringLiteral("Responsable Inscripto");
  if (datos.EsMonotributo) r = QStringLiteral("Monotributista");
  if (datos.EsExento) r = QStringLiteral("Exento");
  if (datos.EsConsumidorFinal) r = QStringLiteral("Consumidor Final");
  return r;
}
