#pragma once
// The point of sale's own tables and columns, added where an older database lacks them; the
// checks that decide at login whether the local database is complete enough to start; the
// first-run initialisation of the model; the small guarded queries (existence of a table or a
// column, emptiness, row count, pending local changes, integrity) that the rest of the database
// code relies on; and three small lookups.

#include <QString>

// --- Program-wide values of the station ----------------------------------------------------------
// Held with the company and point-of-sale data; the checks below and the company-data loader set
// them. (idPV, the station's point of sale, lives with the fiscal values.)

extern int idSucursal;          // the branch (Configuracion.idSucursal)
extern QString sPuntosDeVenta;  // the branch's point-of-sale ids, joined by ","
extern int idDeposito;          // the station's stock deposit (DepositoXPtoVta.idDeposito); 1 by default
extern QString idEmpresa;       // the company row's id
extern int VersionParametros;   // the database model version (Parametros.sVersion as an integer)

// --- Identifiers in statements -------------------------------------------------------------------

// A table or column name as an SQL identifier: in double quotes, inner double quotes doubled, so
// that a name from the cloud or a file can never change what a statement does.
QString IdentificadorSQL(const QString& nombre);

// --- Tables and columns the point of sale adds -----------------------------------------------------

// Each creates its table when missing; true when the statements succeeded. MotivosEliminacion
// also gains the fixed seed reasons it lacks.
bool CrearTablaPedidosItemsEliminados();
bool CrearTablaMotivosEliminacion();
bool CrearTablaComentarios();
bool CrearTablaWhitelist();
bool CrearTablaPendingDevices();

// Adds one column when the table does not have it. A column that cannot be added is reported to
// the operator ("No se pudo crear el campo ... de la Tabla ...") and the caller goes on.
void AgregarCampoSiNoExiste(const QString& Tabla, const QString& Campo, const QString& Tipo);
// Adds every missing column of the point of sale's own, then the two kitchen-display tables.
void ActualizarEstructuraBD();

// --- Model and station checks --------------------------------------------------------------------

// The first-run (and every login's) initialisation of the model and of the company, point-of-sale
// and deposit tables. False on any failure (logged).
bool InicializarModelo();
// True when Modelos exists, has rows, and every table it names exists locally.
bool ElModeloEstaOK();
// Configuracion.idSucursal of the first row, also kept in idSucursal; -1 when there is none or on
// any failure.
int SucursalInicializada();
// Configuracion.idPV of the first row; -1 when there is none or on any failure.
int PuntoDeVentaInicializado();
// The idPV values of the branch's PuntosVenta rows joined by ","; empty on failure.
QString PuntosDeVentaInicializados();

// --- Guarded queries -----------------------------------------------------------------------------

// Whether the table has the column (without regard to ASCII letter case). False at once when no
// account is open; raises "Error al veriricar si existe tablaCampo: " + the reason on a database
// error.
bool ExisteTablaCampo(const QString& Tabla, const QString& Campo);
// True when the table has no rows; true also on any failure.
bool EsTablaVacia(const QString& Tabla);
// The number of rows of the table; 0 on any failure.
int CuentoRegistros(const QString& Tabla);
// True when a row of the table was not yet sent to the cloud (InsertedOn or UpdatedOn null);
// false on any failure.
bool HayCambiosLocalesPendientes(const QString& Tabla);
// The SQL condition of a row that the cloud has not accepted yet: its InsertedOn or its UpdatedOn
// is null. Alias, when given, qualifies both columns ("v" gives v.InsertedOn ...). Every
// statement that selects or counts unsent rows uses this condition.
QString CondicionFilaPendienteSubida(const QString& Alias = {});
// True when SQLite's quick integrity check answers exactly "ok"; false otherwise and on failure.
bool VerificarIntegridadBD();

// --- Small lookups -------------------------------------------------------------------------------

// PuntosVenta.idPVCAEA of the station's point of sale; 0 when empty, not a number, or on failure.
int ObtenerPVCAEA();
// idVendedor of the first order of that table number; empty when none (or on failure).
QString ObtenerVendedorMesa(int Mesa);
// The text at "error/code" of a cloud error response: empty when that value is not a string;
// "Error no identificado." followed by the response when it cannot be read.
QString CodigoErrorEnApi(const QString& Respuesta);
