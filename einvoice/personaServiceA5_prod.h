#pragma once
// The message classes of the tax authority's taxpayer registry A5 (PersonaServiceA5): one class
// per schema type, named as the type, one member per element in schema order; each lists its
// elements in Describir (personaServiceA5_prod.cpp). Unlike WSFEv1:
// - only the body element is in kEspacioPadronA5; the inner elements carry no namespace;
// - arrays are embedded: no wrapping element, each item is an element named after the member,
//   repeated inside the parent (several `actividad` inside `datosRegimenGeneral`);
// - besides arrays of objects there are arrays of simple values (`idPersona` numbers, `error`
//   texts);
// - date-times are QDateTime (invalid when absent or unreadable);
// - the request classes carry the operation's name without a suffix (`getPersona_v2`).
// Requests: every element required. Answers: every element optional; an element missing from
// the answer leaves the member as constructed (empty object, empty text, 0, empty array), so an
// answer that holds only `errorConstancia` reads as empty data and empty arrays.
//
// The classes live in the namespace personaServiceA5_prod, named after the module: most schema
// types share their name with an element (`datosGenerales`, `actividad`, `metadata`), and
// members naming their type refer to it qualified.

#include "einvoice/uservicios_afip.h"  // the namespace, kEspacioPadronA5
#include "einvoice/usoap.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Registers every class of this module with the SOAP layer's type registry under its own name in
// kEspacioPadronA5. Runs once however often it is called; thread-safe.
void RegistrarTiposPadronA5();

// The service's five operations, in the order of its interface (PersonaServiceA5): getPersona,
// getPersonaList, getPersona_v2, dummy, getPersonaList_v2. Their SOAP action is empty.
const QStringList& OperacionesPadronA5();

namespace personaServiceA5_prod {

namespace a5 = personaServiceA5_prod;

// --- Arrays of simple values ---------------------------------------------------------------------

class getPersonaList_idPersonaArray : public TArregloSimpleSoap<qint64> {
public:
  getPersonaList_idPersonaArray() : TArregloSimpleSoap(QStringLiteral("idPersona")) {}
};
class getPersonaList_v2_idPersonaArray : public TArregloSimpleSoap<qint64> {
public:
  getPersonaList_v2_idPersonaArray() : TArregloSimpleSoap(QStringLiteral("idPersona")) {}
};
class errorConstancia_errorArray : public TArregloSimpleSoap<QString> {
public:
  errorConstancia_errorArray() : TArregloSimpleSoap(QStringLiteral("error")) {}
};
class errorMonotributo_errorArray : public TArregloSimpleSoap<QString> {
public:
  errorMonotributo_errorArray() : TArregloSimpleSoap(QStringLiteral("error")) {}
};
class errorRegimenGeneral_errorArray : public TArregloSimpleSoap<QString> {
public:
  errorRegimenGeneral_errorArray() : TArregloSimpleSoap(QStringLiteral("error")) {}
};

// --- Requests ------------------------------------------------------------------------------------

class getPersona : public TObjetoSoap {
public:
  QString token;
  QString sign;
  qint64 cuitRepresentada = 0;
  qint64 idPersona = 0;
  void Describir(TDescriptorSoap& d) override;
};
class getPersona_v2 : public TObjetoSoap {
public:
  QString token;
  QString sign;
  qint64 cuitRepresentada = 0;
  qint64 idPersona = 0;
  void Describir(TDescriptorSoap& d) override;
};
class getPersonaList : public TObjetoSoap {
public:
  QString token;
  QString sign;
  qint64 cuitRepresentada = 0;
  getPersonaList_idPersonaArray idPersona;
  void Describir(TDescriptorSoap& d) override;
};
class getPersonaList_v2 : public TObjetoSoap {
public:
  QString token;
  QString sign;
  qint64 cuitRepresentada = 0;
  getPersonaList_v2_idPersonaArray idPersona;
  void Describir(TDescriptorSoap& d) override;
};
// No elements.
class dummy : public TObjetoSoap {
public:
  void Describir(TDescriptorSoap& d) override;
};

// --- The parts of a person -----------------------------------------------------------------------

class caracterizacion : public TObjetoSoap {
public:
  QString descripcionCaracterizacion;
  qint32 idCaracterizacion = 0;
  qint32 periodo = 0;
  void Describir(TDescriptorSoap& d) override;
};

class dependencia : public TObjetoSoap {
public:
  QString codPostal;
  QString descripcionDependencia;
  QString descripcionProvincia;
  QString direccion;
  qint32 idDependencia = 0;
  qint32 idProvincia = 0;
  QString localidad;
  void Describir(TDescriptorSoap& d) override;
};

class domicilio : public TObjetoSoap {
public:
  QString codPostal;
  QString datoAdicional;
  QString descripcionProvincia;
  QString direccion;
  qint32 idProvincia = 0;
  QString localidad;
  QString tipoDatoAdicional;
  QString tipoDomicilio;
  void Describir(TDescriptorSoap& d) override;
};

class actividad : public TObjetoSoap {
public:
  QString descripcionActividad;
  qint64 idActividad = 0;
  qint32 nomenclador = 0;
  qint32 orden = 0;
  qint32 periodo = 0;
  void Describir(TDescriptorSoap& d) override;
};

class categoria : public TObjetoSoap {
public:
  QString descripcionCategoria;
  qint32 idCategoria = 0;
  qint32 idImpuesto = 0;
  qint32 periodo = 0;
  void Describir(TDescriptorSoap& d) override;
};

class impuesto : public TObjetoSoap {
public:
  QString descripcionImpuesto;
  qint32 idImpuesto = 0;
  qint32 periodo = 0;
  void Describir(TDescriptorSoap& d) override;
};

class regimen : public TObjetoSoap {
public:
  QString descripcionRegimen;
  qint32 idImpuesto = 0;
  qint32 idRegimen = 0;
  qint32 periodo = 0;
  QString tipoRegimen;
  void Describir(TDescriptorSoap& d) override;
};

class relacion : public TObjetoSoap {
public:
  QString apellidoPersonaAsociada;
  QDateTime ffRelacion;
  QDateTime ffVencimiento;
  qint64 idPersonaAsociada = 0;
  QString nombrePersonaAsociada;
  QString razonSocialPersonaAsociada;
  QString tipoComponente;
  void Describir(TDescriptorSoap& d) override;
};

class datosGenerales_caracterizacionArray : public TArregloSoap<a5::caracterizacion> {
public:
  datosGenerales_caracterizacionArray() : TArregloSoap(QStringLiteral("caracterizacion")) {}
};
class datosMonotributo_actividadArray : public TArregloSoap<a5::actividad> {
public:
  datosMonotributo_actividadArray() : TArregloSoap(QStringLiteral("actividad")) {}
};
class datosMonotributo_componenteDeSociedadArray : public TArregloSoap<a5::relacion> {
public:
  datosMonotributo_componenteDeSociedadArray() : TArregloSoap(QStringLiteral("componenteDeSociedad")) {}
};
class datosMonotributo_impuestoArray : public TArregloSoap<a5::impuesto> {
public:
  datosMonotributo_impuestoArray() : TArregloSoap(QStringLiteral("impuesto")) {}
};
class datosRegimenGeneral_actividadArray : public TArregloSoap<a5::actividad> {
public:
  datosRegimenGeneral_actividadArray() : TArregloSoap(QStringLiteral("actividad")) {}
};
class datosRegimenGeneral_impuestoArray : public TArregloSoap<a5::impuesto> {
public:
  datosRegimenGeneral_impuestoArray() : TArregloSoap(QStringLiteral("impuesto")) {}
};
class datosRegimenGeneral_regimenArray : public TArregloSoap<a5::regimen> {
public:
  datosRegimenGeneral_regimenArray() : TArregloSoap(QStringLiteral("regimen")) {}
};

class datosGenerales : public TObjetoSoap {
public:
  QString apellido;
  datosGenerales_caracterizacionArray caracterizacion;
  a5::dependencia dependencia;
  a5::domicilio domicilioFiscal;
  QString esSucesion;
  QString estadoClave;
  QDateTime fechaContratoSocial;
  QDateTime fechaFallecimiento;
  qint64 idPersona = 0;
  qint32 mesCierre = 0;
  QString nombre;
  QString razonSocial;
  QString tipoClave;
  QString tipoPersona;
  void Describir(TDescriptorSoap& d) override;
};

class datosMonotributo : public TObjetoSoap {
public:
  datosMonotributo_actividadArray actividad;
  a5::actividad actividadMonotributista;
  a5::categoria categoriaMonotributo;
  datosMonotributo_componenteDeSociedadArray componenteDeSociedad;
  datosMonotributo_impuestoArray impuesto;
  void Describir(TDescriptorSoap& d) override;
};

class datosRegimenGeneral : public TObjetoSoap {
public:
  datosRegimenGeneral_actividadArray actividad;
  a5::categoria categoriaAutonomo;
  datosRegimenGeneral_impuestoArray impuesto;
  datosRegimenGeneral_regimenArray regimen;
  void Describir(TDescriptorSoap& d) override;
};

class errorConstancia : public TObjetoSoap {
public:
  QString apellido;
  errorConstancia_errorArray error;
  qint64 idPersona = 0;
  QString nombre;
  void Describir(TDescriptorSoap& d) override;
};

class errorMonotributo : public TObjetoSoap {
public:
  errorMonotributo_errorArray error;
  QString mensaje;
  void Describir(TDescriptorSoap& d) override;
};

class errorRegimenGeneral : public TObjetoSoap {
public:
  errorRegimenGeneral_errorArray error;
  QString mensaje;
  void Describir(TDescriptorSoap& d) override;
};

class metadata : public TObjetoSoap {
public:
  QDateTime fechaHora;
  QString servidor;
  void Describir(TDescriptorSoap& d) override;
};

// --- Answers -------------------------------------------------------------------------------------

class persona : public TObjetoSoap {
public:
  a5::datosGenerales datosGenerales;
  a5::datosMonotributo datosMonotributo;
  a5::datosRegimenGeneral datosRegimenGeneral;
  a5::errorConstancia errorConstancia;
  a5::errorMonotributo errorMonotributo;
  a5::errorRegimenGeneral errorRegimenGeneral;
  void Describir(TDescriptorSoap& d) override;
};

// A person's six parts, then the answer's metadata.
class personaReturn : public TObjetoSoap {
public:
  a5::datosGenerales datosGenerales;
  a5::datosMonotributo datosMonotributo;
  a5::datosRegimenGeneral datosRegimenGeneral;
  a5::errorConstancia errorConstancia;
  a5::errorMonotributo errorMonotributo;
  a5::errorRegimenGeneral errorRegimenGeneral;
  a5::metadata metadata;
  void Describir(TDescriptorSoap& d) override;
};

class personaListReturn_personaArray : public TArregloSoap<a5::persona> {
public:
  personaListReturn_personaArray() : TArregloSoap(QStringLiteral("persona")) {}
};

class personaListReturn : public TObjetoSoap {
public:
  a5::metadata metadata;
  personaListReturn_personaArray persona;
  void Describir(TDescriptorSoap& d) override;
};

class dummyReturn : public TObjetoSoap {
public:
  QString appserver;
  QString authserver;
  QString dbserver;
  void Describir(TDescriptorSoap& d) override;
};

class getPersonaResponse : public TObjetoSoap {
public:
  a5::personaReturn personaReturn;
  void Describir(TDescriptorSoap& d) override;
};
class getPersona_v2Response : public TObjetoSoap {
public:
  a5::personaReturn personaReturn;
  void Describir(TDescriptorSoap& d) override;
};
class getPersonaListResponse : public TObjetoSoap {
public:
  a5::personaListReturn personaListReturn;
  void Describir(TDescriptorSoap& d) override;
};
class getPersonaList_v2Response : public TObjetoSoap {
public:
  a5::personaListReturn personaListReturn;
  void Describir(TDescriptorSoap& d) override;
};
// Its element is `return`, a word C++ keeps for itself: the member carries a trailing underscore.
class dummyResponse : public TObjetoSoap {
public:
  dummyReturn return_;
  void Describir(TDescriptorSoap& d) override;
};

// The service's validation fault: no elements; registered, never read.
class SRValidationException : public TObjetoSoap {
public:
  void Describir(TDescriptorSoap& d) override;
};

}  // namespace personaServiceA5_prod
