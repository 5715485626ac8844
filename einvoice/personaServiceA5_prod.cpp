#include "einvoice/personaServiceA5_prod.h"

#include <mutex>

const QStringList& OperacionesPadronA5() {
  static const QStringList operaciones = {
      QStringLiteral("getPersona"), QStringLiteral("getPersonaList"),    QStringLiteral("getPersona_v2"),
      QStringLiteral("dummy"),      QStringLiteral("getPersonaList_v2"),
  };
  return operaciones;
}

namespace personaServiceA5_prod {

void getPersona::Describir(TDescriptorSoap& d) {
  d.Texto("token", token);
  d.Texto("sign", sign);
  d.Int64("cuitRepresentada", cuitRepresentada);
  d.Int64("idPersona", idPersona);
}

void getPersona_v2::Describir(TDescriptorSoap& d) {
  d.Texto("token", token);
  d.Texto("sign", sign);
  d.Int64("cuitRepresentada", cuitRepresentada);
  d.Int64("idPersona", idPersona);
}

void getPersonaList::Describir(TDescriptorSoap& d) {
  d.Texto("token", token);
  d.Texto("sign", sign);
  d.Int64("cuitRepresentada", cuitRepresentada);
  d.ArregloSimple("idPersona", idPersona);
}

void getPersonaList_v2::Describir(TDescriptorSoap& d) {
  d.Texto("token", token);
  d.Texto("sign", sign);
  d.Int64("cuitRepresentada", cuitRepresentada);
  d.ArregloSimple("idPersona", idPersona);
}

void dummy::Describir(TDescriptorSoap&) {}

void caracterizacion::Describir(TDescriptorSoap& d) {
  d.Texto("descripcionCaracterizacion", descripcionCaracterizacion, kOpcional);
  d.Int32("idCaracterizacion", idCaracterizacion, kOpcional);
  d.Int32("periodo", periodo, kOpcional);
}

void dependencia::Describir(TDescriptorSoap& d) {
  d.Texto("codPostal", codPostal, kOpcional);
  d.Texto("descripcionDependencia", descripcionDependencia, kOpcional);
  d.Texto("descripcionProvincia", descripcionProvincia, kOpcional);
  d.Texto("direccion", direccion, kOpcional);
  d.Int32("idDependencia", idDependencia, kOpcional);
  d.Int32("idProvincia", idProvincia, kOpcional);
  d.Texto("localidad", localidad, kOpcional);
}

void domicilio::Describir(TDescriptorSoap& d) {
  d.Texto("codPostal", codPostal, kOpcional);
  d.Texto("datoAdicional", datoAdicional, kOpcional);
  d.Texto("descripcionProvincia", descripcionProvincia, kOpcional);
  d.Texto("direccion", direccion, kOpcional);
  d.Int32("idProvincia", idProvincia, kOpcional);
  d.Texto("localidad", localidad, kOpcional);
  d.Texto("tipoDatoAdicional", tipoDatoAdicional, kOpcional);
  d.Texto("tipoDomicilio", tipoDomicilio, kOpcional);
}

void actividad::Describir(TDescriptorSoap& d) {
  d.Texto("descripcionActividad", descripcionActividad, kOpcional);
  d.Int64("idActividad", idActividad, kOpcional);
  d.Int32("nomenclador", nomenclador, kOpcional);
  d.Int32("orden", orden, kOpcional);
  d.Int32("periodo", periodo, kOpcional);
}

void categoria::Describir(TDescriptorSoap& d) {
  d.Texto("descripcionCategoria", descripcionCategoria, kOpcional);
  d.Int32("idCategoria", idCategoria, kOpcional);
  d.Int32("idImpuesto", idImpuesto, kOpcional);
  d.Int32("periodo", periodo, kOpcional);
}

void impuesto::Describir(TDescriptorSoap& d) {
  d.Texto("descripcionImpuesto", descripcionImpuesto, kOpcional);
  d.Int32("idImpuesto", idImpuesto, kOpcional);
  d.Int32("periodo", periodo, kOpcional);
}

void regimen::Describir(TDescriptorSoap& d) {
  d.Texto("descripcionRegimen", descripcionRegimen, kOpcional);
  d.Int32("idImpuesto", idImpuesto, kOpcional);
  d.Int32("idRegimen", idRegimen, kOpcional);
  d.Int32("periodo", periodo, kOpcional);
  d.Texto("tipoRegimen", tipoRegimen, kOpcional);
}

void relacion::Describir(TDescriptorSoap& d) {
  d.Texto("apellidoPersonaAsociada", apellidoPersonaAsociada, kOpcional);
  d.FechaHora("ffRelacion", ffRelacion, kOpcional);
  d.FechaHora("ffVencimiento", ffVencimiento, kOpcional);
  d.Int64("idPersonaAsociada", idPersonaAsociada, kOpcional);
  d.Texto("nombrePersonaAsociada", nombrePersonaAsociada, kOpcional);
  d.Texto("razonSocialPersonaAsociada", razonSocialPersonaAsociada, kOpcional);
  d.Texto("tipoComponente", tipoComponente, kOpcional);
}

void datosGenerales::Describir(TDescriptorSoap& d) {
  d.Texto("apellido", apellido, kOpcional);
  d.Arreglo("caracterizacion", caracterizacion, kOpcional);
  d.Objeto("dependencia", dependencia, kOpcional);
  d.Objeto("domicilioFiscal", domicilioFiscal, kOpcional);
  d.Texto("esSucesion", esSucesion, kOpcional);
  d.Texto("estadoClave", estadoClave, kOpcional);
  d.FechaHora("fechaContratoSocial", fechaContratoSocial, kOpcional);
  d.FechaHora("fechaFallecimiento", fechaFallecimiento, kOpcional);
  d.Int64("idPersona", idPersona, kOpcional);
  d.Int32("mesCierre", mesCierre, kOpcional);
  d.Texto("nombre", nombre, kOpcional);
  d.Texto("razonSocial", razonSocial, kOpcional);
  d.Texto("tipoClave", tipoClave, kOpcional);
  d.Texto("tipoPersona", tipoPersona, kOpcional);
}

void datosMonotributo::Describir(TDescriptorSoap& d) {
  d.Arreglo("actividad", actividad, kOpcional);
  d.Objeto("actividadMonotributista", actividadMonotributista, kOpcional);
  d.Objeto("categoriaMonotributo", categoriaMonotributo, kOpcional);
  d.Arreglo("componenteDeSociedad", componenteDeSociedad, kOpcional);
  d.Arreglo("impuesto", impuesto, kOpcional);
}

void datosRegimenGeneral::Describir(TDescriptorSoap& d) {
  d.Arreglo("actividad", actividad, kOpcional);
  d.Objeto("categoriaAutonomo", categoriaAutonomo, kOpcional);
  d.Arreglo("impuesto", impuesto, kOpcional);
  d.Arreglo("regimen", regimen, kOpcional);
}

void errorConstancia::Describir(TDescriptorSoap& d) {
  d.Texto("apellido", apellido, kOpcional);
  d.ArregloSimple("error", error, kOpcional);
  d.Int64("idPersona", idPersona, kOpcional);
  d.Texto("nombre", nombre, kOpcional);
}

void errorMonotributo::Describir(TDescriptorSoap& d) {
  d.ArregloSimple("error", error, kOpcional);
  d.Texto("mensaje", mensaje, kOpcional);
}

void errorRegimenGeneral::Describir(TDescriptorSoap& d) {
  d.ArregloSimple("error", error, kOpcional);
  d.Texto("mensaje", mensaje, kOpcional);
}

void metadata::Describir(TDescriptorSoap& d) {
  d.FechaHora("fechaHora", fechaHora, kOpcional);
  d.Texto("servidor", servidor, kOpcional);
}

void persona::Describir(TDescriptorSoap& d) {
  d.Objeto("datosGenerales", datosGenerales, kOpcional);
  d.Objeto("datosMonotributo", datosMonotributo, kOpcional);
  d.Objeto("datosRegimenGeneral", datosRegimenGeneral, kOpcional);
  d.Objeto("errorConstancia", errorConstancia, kOpcional);
  d.Objeto("errorMonotributo", errorMonotributo, kOpcional);
  d.Objeto("errorRegimenGeneral", errorRegimenGeneral, kOpcional);
}

void personaReturn::Describir(TDescriptorSoap& d) {
  d.Objeto("datosGenerales", datosGenerales, kOpcional);
  d.Objeto("datosMonotributo", datosMonotributo, kOpcional);
  d.Objeto("datosRegimenGeneral", datosRegimenGeneral, kOpcional);
  d.Objeto("errorConstancia", errorConstancia, kOpcional);
  d.Objeto("errorMonotributo", errorMonotributo, kOpcional);
  d.Objeto("errorRegimenGeneral", errorRegimenGeneral, kOpcional);
  d.Objeto("metadata", metadata, kOpcional);
}

void personaListReturn::Describir(TDescriptorSoap& d) {
  d.Objeto("metadata", metadata, kOpcional);
  d.Arreglo("persona", persona, kOpcional);
}

void dummyReturn::Describir(TDescriptorSoap& d) {
  d.Texto("appserver", appserver, kOpcional);
  d.Texto("authserver", authserver, kOpcional);
  d.Texto("dbserver", dbserver, kOpcional);
}

void getPersonaResponse::Describir(TDescriptorSoap& d) { d.Objeto("personaReturn", personaReturn, kOpcional); }
void getPersona_v2Response::Describir(TDescriptorSoap& d) { d.Objeto("personaReturn", personaReturn, kOpcional); }
void getPersonaListResponse::Describir(TDescriptorSoap& d) {
  d.Objeto("personaListReturn", personaListReturn, kOpcional);
}
void getPersonaList_v2Response::Describir(TDescriptorSoap& d) {
  d.Objeto("personaListReturn", personaListReturn, kOpcional);
}
void dummyResponse::Describir(TDescriptorSoap& d) { d.Objeto("return", return_, kOpcional); }

void SRValidationException::Describir(TDescriptorSoap&) {}

}  // namespace personaServiceA5_prod

namespace {

// Every class under its own name; the 13 arrays (8 of objects, 5 of simple values) among them.
// clang-format off
const char* const kTiposPadronA5[] = {
    "getPersona", "getPersona_v2", "getPersonaList", "getPersonaList_v2", "dummy",
    "getPersonaResponse", "getPersona_v2Response", "getPersonaListResponse", "getPersonaList_v2Response",
    "dummyResponse", "personaReturn", "persona", "personaListReturn", "datosGenerales", "caracterizacion",
    "dependencia", "domicilio", "datosMonotributo", "datosRegimenGeneral", "actividad", "categoria",
    "impuesto", "regimen", "relacion", "errorConstancia", "errorMonotributo", "errorRegimenGeneral",
    "metadata", "dummyReturn", "SRValidationException",
    "getPersonaList_idPersonaArray", "getPersonaList_v2_idPersonaArray", "errorConstancia_errorArray",
    "errorMonotributo_errorArray", "errorRegimenGeneral_errorArray", "datosGenerales_caracterizacionArray",
    "datosMonotributo_actividadArray", "datosMonotributo_componenteDeSociedadArray",
    "datosMonotributo_impuestoArray", "datosRegimenGeneral_actividadArray", "datosRegimenGeneral_impuestoArray",
    "datosRegimenGeneral_regimenArray", "personaListReturn_personaArray",
};
// clang-format on

}  // namespace

void RegistrarTiposPadronA5() {
  static std::once_flag una;
  std::call_once(una, [] {
    const QString ns = QString::fromLatin1(kEspacioPadronA5);
    for (const char* tipo : kTiposPadronA5)
      RegistrarTipoSoap(ns, QString::fromLatin1(tipo),
                        QStringLiteral("personaServiceA5_prod::") + QString::fromLatin1(tipo));
  });
}
