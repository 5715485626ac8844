#pragma once
// The shared-utilities module: the program-wide values and locks, the program folders, the log
// routines and the routines through which every subsystem reads and writes the local database.

#include "data/currency.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/reloj.h"
#include "platform/dataset.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/multilog.h"
#include "platform/sqlbd.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

// --- Program-wide values ---------------------------------------------------------------------
// Plain variables read by every subsystem without a lock; the login and the settings store set
// them. Their starting values are the defaults the program runs with before a login.

extern QString UsuarioLogin;  // the login name: user, at sign, realm
extern QString RealmLogin;    // the account (realm) of the login
extern QString RealmEmpresa;  // the realm: lower case while typed, as typed after a cloud login
extern QString ClaveLogin;    // the password of the signed-in operator; memory only
extern QString TokenNube;     // the cloud token of the login; empty when the cloud refused
extern bool RecordarLogin;    // "Recordar en este equipo" at the last successful login
extern TFechaHora FechaHoraLogin;  // the moment of the last successful login
extern bool LoginEnNube;      // the last successful login was accepted by the cloud
extern bool ModoDesarrollo;   // the company row's bModoDesarrollo is "T"
extern bool SinPermisoStock;  // the operator may not see stock (permission "actStock" refused)
// Set only while the pending-document variant of the charge runs (Ctrl+F10): the charge must
// issue a PSP document.
extern bool gbGrabarPSP;
extern bool DebugMesas;       // the per-table order log is written
extern QString sSimboloMoneda;                 // the company's currency symbol ("$")
extern int iListaDePreciosPredeterminada;      // the branch's default price list (0 or 1: rPrecioU)
extern bool bNoVerProductosConPrecioCero;      // the branch hides products whose price is zero

// The not-found value of the number lookups.
constexpr int kNoEncontrado = -99999999;

// --- Program-wide locks ----------------------------------------------------------------------
// Created before the first window; held briefly.

extern QRecursiveMutex CriticalSectionPedidos;          // every write of orders, order items, order stock
extern QMutex CriticalSectionImpresionCocina;           // the kitchen-order runs, after the orders lock
extern QMutex CriticalSectionLogComanda;                // the per-table order log files
extern QRecursiveMutex CriticalSectionArchivoConfiguracion;  // load and save of config.json
extern QRecursiveMutex CriticalSectionDatosEmpresa;     // copying company and point-of-sale rows
extern QMutex CriticalSectionEstructuras;               // the table-structure cache
extern QRecursiveMutex CriticalSectionEjecutarQuery;    // the shared statement-execution routine

// How long the lock-retry loops of the database routines go on before a "database is locked"
// is handled like any other failure (milliseconds). The pause between attempts is 50 ms.
extern int iLimiteReintentosBloqueoMs;
constexpr int kPausaReintentoMs = 50;

// True when a database failure is a lock ("DATABASE IS LOCKED" in its upper-cased message).
bool EsErrorDeBloqueo(const QString& mensaje);

// --- Start-up ----------------------------------------------------------------------------------

// The module's initialisation: the data and log folders, the three log channels and their
// opening lines. Runs once before the first window; running it again reopens the log (tests).
void InicializarGlobales();

// --- Program folders ---------------------------------------------------------------------------

// The per-user data folder ("Mostrova" under the user's local application-data folder), with a
// trailing separator; not created here.
QString CarpetaDatos();
// The folder of the running executable, with a trailing separator.
QString CarpetaPrograma();
// The log folder: the data folder + "log/".
QString CarpetaLog();

// --- Logging -----------------------------------------------------------------------------------

// The logger and its channels: 0 the debug file, 1 the inter-process channel, 2 the report file.
TLogger& Logger();
void EscribirLog(const QString& texto);
void EscribirLogOperacion(const QString& usuario, const QString& operacion, bool exito);
void EscribirLogTiempo(const QString& texto);
// The live log viewer would take an EscribirLogTiempo line now (lines are dropped while none
// listens): a caller skips building an expensive line otherwise.
bool LogTiempoEscuchado();
void EscribirLogTiempoConOrigen(const QString& origen, const QString& metodo, const QString& mensaje);
void EscribirLogDepuracionEstado(const QString& origen, const QString& mensaje, bool estado);
void EscribirLogTiempoDetalle(const QString& texto);
void EscribirLogError(const QString& texto);
void EnviarLog(const QString& texto);
void GuardarLogComanda(int mesa, const QString& impresora, const QByteArray& texto);
// The cleaning GuardarLogComanda applies to a print text (printer control sequences removed).
QByteArray LimpiarTextoComanda(QByteArray texto);
// The debug output (silent unless a file is named, as the --debug-log start option does).
void EstablecerSalidaDepuracion(const QString& archivo);
// Hooks called when screens open and on notable events; empty.
void RegistrarVistaPantalla(const QString& clave, const QString& titulo);
void RegistrarEvento(const QString& categoria, const QString& detalle);
void RegistrarInicioSesion();
void RegistrarCierrePrograma();
class QObject;
void PrepararFormulario(QObject* formulario);

// Blanks the values of secret columns in a statement before it is logged: the column and value
// lists of INSERT (and INSERT OR REPLACE), and every column=value pair.
QString RedactarSQL(const QString& sql);
// The secret columns (names compared without regard to letter case): the known ones unless a
// test set its own list.
void EstablecerColumnasSecretas(const QStringList& columnas);
void RestablecerColumnasSecretas();
QStringList ColumnasSecretas();

// --- Database connection -----------------------------------------------------------------------

// The program-wide connection and its transaction, for the thread that opened them (the main
// thread). Other threads never use them: they work on a connection of their own (below).
extern TConexionSQL* ConexionGlobal;
extern TTransaccionSQL* TransaccionGlobal;

void CrearConexionGlobal();
// A fresh private connection to the account's database, opened, keyed and set up; the caller
// owns it. Raises SinBase when no database is named (ArchivoBaseDatos empty), "No se puede
// cargar libreria BD." when the library cannot be loaded and "Error al conectar BD: " + the
// failure otherwise. The one place that creates connection objects.
std::unique_ptr<TConexionSQL> CrearConexionPropia(const QString& SinBase = QStringLiteral("No se puede conectar a la BD."));
// The same with the fixed signature: False with a closed connection when no database is named;
// nothing is handed over when it raises. The caller releases it with CerrarYLiberarConexion.
[[nodiscard]] bool CrearConexion(TConexionSQL*& conexion);
void CerrarYLiberarConexion(TConexionSQL*& conexion);
// Closes (forced) and frees the program-wide connection and its transaction, and closes every
// other thread's own connection, waiting for the routine that is using one to finish with it.
void LiberarConexionGlobal();

// The connection a routine of the calling thread works on, held for as long as the routine uses
// it. While the program-wide connection is open: ConexionGlobal and TransaccionGlobal on the
// thread that opened them; on any other thread a connection of that thread alone to the same
// file (same key, write-ahead log) with a transaction of its own, opened on first use and kept
// until the thread ends or LiberarConexionGlobal closes it. So a thread never reads another
// thread's uncommitted rows, and its statements never join another thread's transaction.
// Conexion() is null while there is no program-wide connection: the routine then opens a
// private one for the call. Raises "Error al conectar BD: " + the failure when the thread's
// own connection cannot be opened.
class TConexionDelHilo {
public:
  TConexionDelHilo();
  ~TConexionDelHilo();
  TConexionDelHilo(const TConexionDelHilo&) = delete;
  TConexionDelHilo& operator=(const TConexionDelHilo&) = delete;

  TConexionSQL* Conexion() const { return m_conexion; }
  TTransaccionSQL* Transaccion() const { return m_transaccion; }

private:
  TConexionSQL* m_conexion = nullptr;
  TTransaccionSQL* m_transaccion = nullptr;
  QRecursiveMutex* m_uso = nullptr;
};
void EjecutarSQLDirecto(TConexionSQL* conexion, const QString& sql);
bool HayTransaccionAbierta(TConexionSQL* conexion);

// --- Queries and statements ---------------------------------------------------------------------

[[nodiscard]] bool EjecutarQuery(const QString& tabla, const QString& sql, QString& error);
// Several statements in one transaction under the statement-execution lock: all are stored or
// none. Lock retries as EjecutarQuery; never raises. IndiceFallido, when given, receives the
// 0-based index of the statement that failed, or -1 when nothing failed or the failure was not
// one statement's (the connection, the begin or the commit).
// FilasEsperadas, when given, holds for each statement the number of rows it must change (-1 or
// a missing entry: any number); a statement that changes another number undoes the whole
// transaction as a failure of that statement, with an error for which EsErrorFilasAfectadas is
// true (a guarded UPDATE whose row had changed meanwhile).
[[nodiscard]] bool EjecutarQueriesEnTransaccion(const QString& tabla, const QStringList& sqls, QString& error,
                                                int* IndiceFallido = nullptr,
                                                const QList<qint64>* FilasEsperadas = nullptr);
// The failure of a statement that did not change the rows it was expected to.
bool EsErrorFilasAfectadas(const QString& error);
// Opens the caller's query on the database and fetches all its rows; never raises. True when
// the query is open.
[[nodiscard]] bool CargarQueryDesdeFS(const QString& sql, TQuerySQL& query);

int ObtenerMaxValorTablaDesdeFS(const QString& campo, const QString& tabla, const QString& where);
QVariant ObtenerValorQueryDesdeFS(const QString& sql);
void ObtenerValorTablaDesdeFS(const QString& campo, const QString& tabla, const QString& where, QString& valor);
double ObtenerValorTablaRealDesdeFS(const QString& campo, const QString& tabla, const QString& where);
qint64 ObtenerValorTablaIntDesdeFS(const QString& campo, const QString& tabla, const QString& where);
bool BuscarPrecioProducto(const QString& codigo, QString& nombre, double& precio);
void ObtenerPorcentajesImpuestos(const QString& where, QString& lista);
void ObtenerTiposTablaDesdeFS(const QString& campo, const QString& tabla, const QString& where, QString& lista);
[[nodiscard]] bool ActualizarUltimaModificacionDML(const QString& tabla, const QString& valor);
bool ActualizarUltimaModificacionDDL(const QString& tabla, const QString& valor);

// Whether a table of that name exists (compared in lower case); raises on database errors.
bool ExisteTabla(const QString& tabla);

QString ObtenerTextoJSON(const TJsonValor& objeto, const QString& clave, const QString& defecto);
double ObtenerNumeroJSON(const TJsonValor& objeto, const QString& clave, double defecto);

// Text in single quotes with inner single quotes doubled, for SQL.
QString QuotedStr(const QString& texto);

// Stores one row received as JSON through its table record (INSERT OR REPLACE), stamping its
// sync columns so it does not count as waiting for upload. Never raises.
[[nodiscard]] bool ActualizarInsertarRegistroLocalJsonTools(const QString& Tabla, const QString& CampoClave,
                                              const TJsonValor& Nodo, QString& Error);

// --- The rest of the module, one header per concern -------------------------------------------
#include "data/globales_backup.h"
#include "data/globales_balanza.h"
#include "data/globales_busqueda.h"
#include "data/globales_caja.h"
#include "data/globales_cifrado.h"
#include "data/globales_esquema.h"
#include "data/globales_eventos.h"
#include "data/globales_filas.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_lectores.h"
#include "data/globales_retencion.h"
#include "data/globales_stock.h"
#include "data/globales_sistema.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
