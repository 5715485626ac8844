#pragma once
// The tax authority's taxpayer registry as the new-customer dialog asks it: a login that leaves a
// token and a signature, and the lookup of one tax number. The electronic-invoicing subsystem
// installs the real client at start-up; while nothing is installed the lookup is not available
// and says so in the log.

#include <QString>
#include <memory>

// What the registry answers for one tax number.
struct TDatosPadron {
  QString Nombre;
  QString Apellido;  // the business name when the taxpayer is a company
  QString Domicilio;
  QString Localidad;
  QString Provincia;
  bool ActividadesMonotributo = false;      // activities in the simplified regime
  bool ActividadesRegimenGeneral = false;   // activities in the general regime
  bool SinRegimen = false;
  bool ExentoIVA = false;                   // "IVA EXENTO" among the general-regime taxes
};

class TPadronContribuyentes {
public:
  virtual ~TPadronContribuyentes() = default;
  // Opens (or reuses) the registry login; raises on failure.
  virtual void IniciarSesionPadron() = 0;
  // The session values left by the login (empty while there is none).
  virtual QString Token() const = 0;
  virtual QString Sign() const = 0;
  // Asks the registry for one tax number; raises on transport or service errors.
  virtual void ConsultarPadron(const QString& Sign, const QString& Token, TDatosPadron& Datos,
                               const QString& CUIT) = 0;
};

// Installs the registry client (an empty pointer uninstalls it).
void InstalarPadron(std::shared_ptr<TPadronContribuyentes> Padron);
std::shared_ptr<TPadronContribuyentes> PadronInstalado();

// What the customer dialog takes from a lookup.
struct TResultadoPadron {
  bool Encontrado = false;   // the fields below hold the registry's answer
  QString RazonSocial;       // surname (or business name), a blank and the first name
  QString Domicilio;
  QString Localidad;
  QString Provincia;
  QString CondicionIVA;
  QString Error;             // a failure of the lookup itself, to be shown to the operator
};

// The IVA condition the registry's flags give (the last rule that holds wins).
QString CondicionIVADesdePadron(const TDatosPadron& Datos);

// The lookup of the customer dialog: only for a point of sale invoicing in production and a
// tax number that passes the check digit; login failures and a missing session are logged and
// end it quietly; an error of the lookup itself comes back in Error.
TResultadoPadron ConsultarContribuyentePadron(const QString& CUIT);
