#pragma once
// What the new-customer dialog computes and stores, without a window: the proposed code, the
// IVA condition lists of the country, the checks before saving (in the dialog's order), the
// duplicate tax-number count, and the customer row written into the caller's dataset and the
// local database (through the sync routines, by the table's sync kind).

#include <QString>
#include <QStringList>

class TDataSet;
class TMemTable;

// The values of the dialog's fields.
struct TDatosCliente {
  QString Codigo;
  QString RazonSocial;
  QString NombreFantasia;
  QString CUIT;
  QString DV;  // Panama check digits
  QString Documento;
  QString Domicilio;
  QString Localidad;
  QString Provincia;
  QString Telefono;
  QString Email;
  bool Activo = true;
  QString CondicionIVA = QStringLiteral("Consumidor Final");
  bool VenderACredito = false;
  double LimiteCredito = 0;
  double TopeDescuento = 0;
  double CoeficienteIIBB = 0;
  int ListaDePrecios = 1;
  bool Fidelizar = false;
  QString idTipoCliente;  // empty: no type chosen
  QString Adicional;
  bool AdicionalVisible = false;
  QString Color = QStringLiteral("#FFFFFF");
  bool Favorito = false;
  // Audit values of an edited row (shown by the audit button).
  QString OperadorCreacion;
  QString OperadorModificacion;
  QString FechaCreacion;
  QString FechaModificacion;
};

// The filter of the caller's dataset that shows the active customers.
inline constexpr const char* kFiltroClientesActivos = "bActivo = 'T' AND DeletedOn IS NULL";

// True when the company's country is Panama / Argentina.
bool EsPaisPanama();
bool EsPaisArgentina();

// The IVA conditions offered in the company's country, in the combo's order.
QStringList CondicionesIVACliente();
// The position in the combo of a stored condition; -1 for an unknown text.
int IndiceCondicionIVA(const QString& Condicion);

// The largest numeric code of the customers not deleted, plus one; empty when there are none (a
// code that is not a number counts as 0).
QString ProponerCodigoCliente();

// The active customers whose tax number (dashes and blanks ignored) is CUIT, leaving out the row
// IdExcluido (none when empty).
int ContarClientesConCUIT(const QString& CUIT, const QString& IdExcluido);

enum class TValidacionCliente { Rechazado, Aceptado, ConfirmarDuplicado };

// The checks of GUARDAR, in order. Rechazado: Mensaje is the information for the operator.
// ConfirmarDuplicado: Mensaje is the question to ask before saving. In Argentina the tax number
// of Datos loses its dashes and blanks. IdEditado is the edited row (empty for a new customer).
TValidacionCliente ValidarCliente(TDatosCliente& Datos, const QString& IdEditado, QString& Mensaje);

// The tax number as stored: in Panama the number, "dv" and the check digits.
QString CUITParaGuardar(const TDatosCliente& Datos);

// The fields of the dataset's current row (edit mode): non-empty columns only; the Panama tax
// number split into number and check digits.
void LeerClienteDesdeDataSet(TDataSet& Clientes, TDatosCliente& Datos);

// Writes the customer into the caller's dataset and the table "Clientes": a new row (EsNuevo) or
// the row with that id, every column the dialog owns, deletedon stamped when Eliminar; then
// AgregarRegistro / ActualizarRegistro keyed by "id". The dataset ends filtered to the active
// customers and, when the row is visible, positioned on it. False with Error on failure.
bool GuardarCliente(TMemTable& Clientes, const TDatosCliente& Datos, const QString& Id, bool EsNuevo, bool Eliminar,
                    QString& Error);

// Filters the dataset to the active customers and moves to the row with that id when it is
// visible.
void FiltrarClientesActivos(TMemTable& Clientes, const QString& Id);
