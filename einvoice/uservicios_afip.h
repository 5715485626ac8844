#pragma once
// The tax authority's services as the SOAP layer sees them: one registry, guarded by a mutex, of
// each service's description (its operations, given by its binding) and its settings (namespace,
// qualification, array style, SOAP actions, endpoint). A read returns a copy, which a proxy keeps
// for its whole life: a proxy made before a switch between production and homologation keeps the
// address it was made with.
//
// The endpoint is a host setting (an installation value of config.json: scheme, host, optional
// port) followed by the service's path. The registry keeps which setting a service uses, not its
// value, and reads the setting whenever a copy is taken: the registrations run at start-up, before
// the account's settings are loaded, and the settings' later values must still reach the next
// proxy.

#include "einvoice/usoap.h"

#include <QList>
#include <QString>
#include <QStringList>

// The services' published namespaces.
inline constexpr const char* kEspacioLoginCMS = "http://wsaa.view.sua.dvadac.desein.afip.gov";
inline constexpr const char* kEspacioWSFEv1 = "http://ar.gov.afip.dif.FEV1/";
inline constexpr const char* kEspacioPadronA5 = "http://a5.soap.ws.server.puc.sr/";
inline constexpr const char* kEspacioMTXCA = "http://impl.service.wsmtxca.afip.gov.ar/service/";

// The services' names in the registry.
inline constexpr const char* kServicioLoginCMS = "LoginCMS";
inline constexpr const char* kServicioWSFEv1 = "ServiceSoap";
inline constexpr const char* kServicioPadronA5 = "PersonaServiceA5";
inline constexpr const char* kServicioMTXCA = "MTXCAServicePortType";

// The paths appended to the hosts.
inline constexpr const char* kRutaLoginCMS = "/ws/services/LoginCms";
inline constexpr const char* kRutaWSFEv1 = "/wsfev1/service.asmx";
inline constexpr const char* kRutaPadronA5 = "/sr-padron/webservices/personaServiceA5";
inline constexpr const char* kRutaMTXCA = "/wsmtxca/services/MTXCAService";

// A host setting's value with the path appended ("https://wsaa.afip.gov.ar/" + "/ws/services/LoginCms"
// is "https://wsaa.afip.gov.ar/ws/services/LoginCms"); empty when the host is empty.
QString DireccionServicioAfip(const QString& servidor, const QString& ruta);

// --- Descriptions: what each binding declares ----------------------------------------------------

// Declares a service's operations, in the interface's order, under the binding's resource name
// ("LOGINCMS_PROD", "WSFEV1_PROD", "PERSONASERVICEA5_PROD") and repository ("loginCMS_prod").
// Each operation names its body elements when they are not the operation and the operation +
// "Response"; its SOAP action is the registration's (below). Calling it again replaces the
// description. Order-free with the registration: a copy joins whatever both hold at that time.
void RegistrarDescripcionServicio(const QString& recurso, const QString& repositorio, const QString& servicio,
                                  const QList<TOperacionSoap>& operaciones);
void RegistrarDescripcionServicio(const QString& recurso, const QString& repositorio, const QString& servicio,
                                  const QStringList& operaciones);
// The resource name of a service's description; empty when none was registered.
QString RecursoDescripcionServicio(const QString& servicio);

// --- Settings: what each registration writes -----------------------------------------------------

enum class TAccionSoap {
  Vacia,                // every operation's SOAPAction is empty (the login service, A5)
  EspacioMasOperacion,  // the namespace immediately followed by the operation (WSFEv1)
  Descrita,             // as the description gives it
};

struct TAjustesServicioSoap {
  QString Repositorio;
  QString Servicio;
  QString EspacioNombres;
  TCalificacionSoap Calificacion = TCalificacionSoap::Todos;
  TEstiloArregloSoap EstiloArreglos = TEstiloArregloSoap::Envuelto;
  TAccionSoap Accion = TAccionSoap::Vacia;
  const QString* Servidor = nullptr;  // the host setting (ServidorWSAAProduccion ...), read at each copy
  QString Ruta;
};

// Writes (or overwrites) a service's settings.
void RegistrarAjustesServicio(const TAjustesServicioSoap& ajustes);

// A copy of the service: its settings, its address as the host setting now reads, and its
// described operations with their actions. Raises an Excepcion when the service was never
// registered; a service without a description has no operations (a call then raises).
TServicioSoap ServicioSoapRegistrado(const QString& servicio);
bool EstaRegistradoServicioSoap(const QString& servicio);

// Forgets every description and registration (tests that prove the order of registering).
void OlvidarServiciosSoap();

// The registrations. The production flag picks the host setting; each call overwrites the last.
// The login service: ServidorWSAAProduccion / ServidorWSAAHomologacion, qualified, empty action.
void RegistrarServicioLoginCMS(bool produccion);
// WSFEv1: ServidorWSFEv1Produccion / ServidorWSFEv1Homologacion, qualified, wrapped arrays, each
// action the namespace + the operation.
void RegistrarServicioWSFEv1(bool produccion);
// The registry A5: ServidorPadronA5 (production only), only the body element qualified, embedded
// arrays, empty actions.
void RegistrarServicioPadronA5();
// WSMTXCA: ServidorWSMTXCAProduccion / ServidorWSMTXCAHomologacion, only the body element
// qualified, wrapped arrays, each action the namespace + the operation.
void RegistrarServicioMTXCA(bool produccion);
