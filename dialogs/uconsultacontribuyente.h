#pragma once
// The outside taxpayer lookup: given a tax id (CUIT), the taxpayer's name, fiscal address and
// VAT flags from a REST service ("/Rest/GetContribuyenteFull?cuit=..."), asked with a plain GET
// without credentials through the program's HTTP client.

#include <QByteArray>
#include <QString>

// The lookup service's base address is the setting UrlConsultaContribuyente of config.json.
// Empty until configured: the lookup is then not attempted.
#include "settings/variables_configuracion.h"

struct TDatosContribuyente {
  QString Nombre;
  bool EsRI = false;
  bool EsMonotributo = false;
  bool EsExento = false;
  bool EsConsumidorFinal = false;
  QString Localidad;
  QString Direccion;
  QString NombreProvincia;
};

enum class TEstadoConsultaContribuyente {
  Correcta,      // Datos holds the taxpayer
  ErrorDatos,    // the service answered that it has no data ("errorGetData" true or missing)
  SinConfigurar, // no base address is set
  Fallo          // the service could not be reached or its answer could not be read
};

struct TResultadoConsultaContribuyente {
  TEstadoConsultaContribuyente Estado = TEstadoConsultaContribuyente::Fallo;
  TDatosContribuyente Datos;
  QString Mensaje;  // for ErrorDatos the operator's message; otherwise the reason, for the log
};

// The message shown when the service has no data for the tax id.
extern const char* const kMensajeErrorContribuyente;

// The address asked: the base address (trailing "/" dropped) + "/Rest/GetContribuyenteFull"
// with the query key "cuit" = the tax id as typed (percent-encoded).
QString UrlConsultaContribuyenteCompleta(const QString& base, const QString& cuit);

// Reads the service's answer (UTF-8 JSON).
TResultadoConsultaContribuyente LeerRespuestaContribuyente(const QByteArray& cuerpo);

// Asks the service at UrlConsultaContribuyente. Never raises.
TResultadoConsultaContribuyente ConsultarContribuyente(const QString& cuit);

// The VAT condition of the taxpayer's flags, the last one that applies winning: "Responsable
// Inscripto", "Monotributista", "Exento", "Consumidor Final"; empty when none applies.
QString CondicionIVAContribuyente(const TDatosContribuyente& datos);
