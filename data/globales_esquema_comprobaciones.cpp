// The guarded small queries, the station and model checks, the first-run initialisation of the
// model and three small lookups.
#include "data/globales.h"

#include <QRegularExpression>
#include "data/globales_enlace.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"

int idSucursal = 0;
QString sPuntosDeVenta;
int idDeposito = 1;
QString idEmpresa;
int VersionParametros = 0;

namespace {

const QString kBaseIncompleta =
    QStringLiteral("Base de datos incompleta, se necesita Internet para terminar de iniciar el sistema.");

// The shared shape of the small checks: the query is bound to the program-wide connection or to
// a fresh one for the call (sinConexion when that cannot be opened), opened with the lock
// retries, and read by `leer` while it is open. A failure of the open is logged as the login +
// tag + the message and raised with the database's message.
template <class FLeer>
void ConsultaGuardada(const QString& sql, const QString& sinConexion, const QString& tag, FLeer leer) {
  TQuerySQL q;
  TEnlace enlace(q, sinConexion);
  q.SQL = sql;
  try {
    AbrirConReintento(q);
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogError(UsuarioLogin + tag + mensaje);
    throw Excepcion(mensaje);
  }
  leer(q);
  q.Close();
}

const QString kSinConexion = QStringLiteral("No se puede conectar a la BD.");

// The first field of the single answer row as an integer.
qint64 PrimerEntero(const QString& sql, const QString& tag) {
  qint64 valor = 0;
  ConsultaGuardada(sql, kSinConexion, tag, [&](TQuerySQL& q) {
    if (!q.Eof()) valor = q.Fields(0).AsInteger();
  });
  return valor;
}

// Whether Configuracion exists and holds a row: the station has been configured at least once.
bool HayConfiguracion() {
  const QString tabla = QStringLiteral("Configuracion");
  return ExisteTabla(tabla) && !EsTablaVacia(tabla);
}

// The first row's value of one Configuracion column; no row means the database is incomplete.
int ValorDeConfiguracion(const QString& campo, const QString& rutina) {
  const QString tag = QStringLiteral(": ") + rutina + QStringLiteral(" ERROR:  ");
  bool hay = false;
  int valor = -1;
  ConsultaGuardada(QStringLiteral("SELECT ") + campo + QStringLiteral(" from Configuracion"), kSinConexion, tag,
                   [&](TQuerySQL& q) {
                     if (q.Eof()) return;
                     hay = true;
                     valor = int(q.Fields(0).AsInteger());
                   });
  if (!hay) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ") + rutina +
                     QStringLiteral(" ERROR (base de datos incompleta, sin internet)"));
    throw Excepcion(kBaseIncompleta);
  }
  return valor;
}

// A table the model initialisation needs: created from the cloud model when missing, downloaded
// when empty. True when it was downloaded here.
bool AsegurarTabla(const QString& tabla) {
  if (!ExisteTabla(tabla)) CreaTablaDesdeApi(tabla);
  if (!EsTablaVacia(tabla)) return false;
  QString s1, s2;
  ActualizarTablaDesdeApi(tabla, s1, s2, QString(), QString());
  return true;
}

// The station's deposit from DepositoXPtoVta: 1 when the table has rows, then the deposit of the
// row of this point of sale when there is one. Without rows it stays as it was.
void CargarDepositoDelPuntoDeVenta() {
  TMemTable datos;
  if (!CreaEstructura(QStringLiteral("DepositoXPtoVta"), datos))
    throw Excepcion(QStringLiteral("Error al crear estructura de DepositoXPtoVta"));
  CargarTablaEnMemoria(QStringLiteral("DepositoXPtoVta"), datos);
  if (datos.RecordCount() == 0) return;
  idDeposito = 1;
  if (datos.Locate(QStringLiteral("idPV"), QVariant(idPV))) idDeposito = int(datos.FieldByName(QStringLiteral("idDeposito")).AsInteger());
}

}  // namespace

// --- Station checks --------------------------------------------------------------------------------

int SucursalInicializada() {
  try {
    if (!HayConfiguracion()) return -1;
    idSucursal = ValorDeConfiguracion(QStringLiteral("idSucursal"), QStringLiteral("SucursalInicializada"));
    return idSucursal;
  } catch (...) {
    return -1;
  }
}

int PuntoDeVentaInicializado() {
  try {
    if (!HayConfiguracion()) return -1;
    return ValorDeConfiguracion(QStringLiteral("idPV"), QStringLiteral("PuntoDeVentaInicializado"));
  } catch (...) {
    return -1;
  }
}

QString PuntosDeVentaInicializados() {
  const QString tag = QStringLiteral(": PuntosDeVentaInicializados ERROR:  ");
  try {
    if (!HayConfiguracion()) return QString();
    QStringList ids;
    ConsultaGuardada(QStringLiteral("SELECT idPV from PuntosVenta where idSucursal=") + QString::number(idSucursal),
                     kSinConexion, tag, [&](TQuerySQL& q) {
                       for (q.First(); !q.Eof(); q.Next()) ids << q.Fields(0).AsString();
                     });
    const QString lista = ids.join(QLatin1Char(','));
    if (lista.trimmed().isEmpty()) {
      EscribirLogError(UsuarioLogin + tag + kBaseIncompleta);
      return QString();
    }
    return lista;
  } catch (...) {
    return QString();
  }
}

// --- Guarded queries -------------------------------------------------------------------------------

bool ExisteTablaCampo(const QString& Tabla, const QString& Campo) {
  if (RealmLogin.trimmed().isEmpty()) return false;
  const QString tag = QStringLiteral(": ExisteTablaCampo/") + Tabla;
  // LIKE gives the comparison without regard to ASCII case; its wildcards in a name are escaped
  // so that "mp_id" never matches "mpXid".
  QString patron = Campo;
  QString escape;
  if (patron.contains(QLatin1Char('%')) || patron.contains(QLatin1Char('_')) || patron.contains(QLatin1Char('\\'))) {
    patron.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    patron.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    patron.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    escape = QStringLiteral(" ESCAPE '\\'");
  }
  const QString sql = QStringLiteral("SELECT COUNT(*) AS count FROM pragma_table_info(") + QuotedStr(Tabla) +
                      QStringLiteral(") WHERE name like ") + QuotedStr(patron) + escape;
  QString fallo;
  try {
    bool existe = false;
    ConsultaGuardada(sql, QStringLiteral("No conectado a la BD"), tag + QStringLiteral(" ERROR: "),
                     [&](TQuerySQL& q) { existe = !q.Eof() && q.Fields(0).AsInteger() > 0; });
    return existe;
  } catch (const std::exception& e) {
    fallo = MensajeDe(e);
  }
  EscribirLogError(UsuarioLogin + tag + QStringLiteral(" ERROR (al crear estructura de tabla en memoria) ") + fallo);
  EscribirLogTiempo(QStringLiteral("Error al crear estructura de tabla en memoria (") + Tabla + QStringLiteral("): ") + fallo);
  throw Excepcion(QStringLiteral("Error al veriricar si existe tablaCampo: ") + fallo);
}

bool EsTablaVacia(const QString& Tabla) {
  try {
    return PrimerEntero(QStringLiteral("SELECT count(1) FROM ") + IdentificadorSQL(Tabla),
                        QStringLiteral(": EsTablaVacia/") + Tabla + QStringLiteral(" ERROR:  ")) == 0;
  } catch (...) {
    return true;
  }
}

int CuentoRegistros(const QString& Tabla) {
  try {
    return int(PrimerEntero(QStringLiteral("SELECT count(1) FROM ") + IdentificadorSQL(Tabla),
                            QStringLiteral(": CuentoRegistros/") + Tabla + QStringLiteral(" ERROR: ")));
  } catch (...) {
    return 0;
  }
}

bool HayCambiosLocalesPendientes(const QString& Tabla) {
  try {
    return PrimerEntero(QStringLiteral("SELECT COUNT(1) FROM ") + IdentificadorSQL(Tabla) +
                            QStringLiteral(" WHERE ") + CondicionFilaPendienteSubida(),
                        QStringLiteral(": HayCambiosLocalesPendientes/") + Tabla + QStringLiteral(" ERROR:  ")) > 0;
  } catch (...) {
    return false;
  }
}

bool VerificarIntegridadBD() {
  try {
    TQuerySQL q;
    TEnlace enlace(q);
    q.SQL = QStringLiteral("PRAGMA quick_check");
    q.Open();
    const bool ok = !q.Eof() && q.Fields(0).AsString() == QLatin1String("ok");
    q.Close();
    return ok;
  } catch (...) {
    return false;
  }
}

// --- Model -----------------------------------------------------------------------------------------

bool ElModeloEstaOK() {
  bool resultado = false;
  try {
    const QString modelos = QStringLiteral("Modelos");
    if (ExisteTabla(modelos) && !EsTablaVacia(modelos)) {
      QStringList tablas;
      ConsultaGuardada(QStringLiteral("SELECT idTabla from Modelos"), kSinConexion,
                       QStringLiteral(": ElModeloEstaOK ERROR: "), [&](TQuerySQL& q) {
                         for (q.First(); !q.Eof(); q.Next()) tablas << q.Fields(0).AsString();
                       });
      for (const QString& tabla : tablas)
        if (!ExisteTabla(tabla)) throw Excepcion(kBaseIncompleta);
      resultado = true;
    }
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("ElModeloEstaOK"), resultado);
  return resultado;
}

bool InicializarModelo() {
  bool resultado = false;
  try {
    const QString sinConfiguracion =
        QStringLiteral("No se puede Inicializar configuracion. Puede que haya problemas con Internet.");
    if (SucursalInicializada() == -1) {
      if (!InicializarConfiguracion()) throw Excepcion(sinConfiguracion);
      if (SucursalInicializada() == -1) throw Excepcion(sinConfiguracion);
    }

    const QString modelos = QStringLiteral("Modelos");
    if (!ExisteTabla(modelos)) CreaTablaDesdeApi(modelos);
    if (EsTablaVacia(modelos)) {
      QString s1, s2;
      ActualizarTablaDesdeApi(modelos, s1, s2, QString(), QString());
      // Every other table's mark is emptied, so the next synchronisation downloads each in full.
      QString error;
      if (!EjecutarQuery(modelos,
                         QStringLiteral("UPDATE Modelos set UltimaModificacionDML=") + QuotedStr(QString()) +
                             QStringLiteral(" WHERE idTabla<>") + QuotedStr(modelos),
                         error))
        throw Excepcion(error);
    }

    AsegurarTabla(QStringLiteral("Empresas"));
    if (AsegurarTabla(QStringLiteral("PuntosVenta"))) sPuntosDeVenta = PuntosDeVentaInicializados();
    AsegurarTabla(QStringLiteral("DepositoXPtoVta"));

    CargarDepositoDelPuntoDeVenta();
    resultado = true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": InicializarModelo ERROR: ") + MensajeDe(e));
    resultado = false;
  } catch (...) {
    resultado = false;
  }
  EscribirLogOperacion(UsuarioLogin, QStringLiteral("InicializarModelo"), resultado);
  return resultado;
}

// --- Small lookups ---------------------------------------------------------------------------------

int ObtenerPVCAEA() {
  try {
    QString valor;
    ObtenerValorTablaDesdeFS(QStringLiteral("idPVCAEA"), QStringLiteral("PuntosVenta"),
                             QStringLiteral("idPV = ") + QString::number(idPV), valor);
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok ? n : 0;
  } catch (...) {
    return 0;
  }
}

QString ObtenerVendedorMesa(int Mesa) {
  try {
    QString valor;
    ObtenerValorTablaDesdeFS(QStringLiteral("idVendedor"), QStringLiteral("Pedidos"),
                             QStringLiteral("iMesa = ") + QString::number(Mesa), valor);
    return valor;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": ObtenerVendedorMesa ERROR: ") + MensajeDe(e));
    return QString();
  }
}

QString CodigoErrorEnApi(const QString& Respuesta) {
  try {
    TJsonDocumento doc;
    QString error;
    if (!JsonParsear(Respuesta.toUtf8(), doc, &error)) {
      EscribirLogTiempo(QStringLiteral("Error de JSON / DescripcionErrorEnApi:") + error);
      throw Excepcion(QStringLiteral("Error de JSON: ") + error);
    }
    const TJsonValor* nodo = JsonMiembro(doc, "error");
    const TJsonValor* codigo = nodo ? JsonMiembro(*nodo, "code") : nullptr;
    if (!codigo) throw Excepcion(QStringLiteral("Falta error/code"));
    if (!codigo->IsString()) return QString();
    return QString::fromUtf8(codigo->GetString(), int(codigo->GetStringLength()));
  } catch (...) {
    return QStringLiteral("Error no identificado.") + Respuesta;
  }
}

QString CondicionFilaPendienteSubida(const QString& Alias) {
  static const QRegularExpression simple(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!Alias.isEmpty() && !simple.match(Alias).hasMatch())
    throw Excepcion(QStringLiteral("Alias de tabla no válido: ") + Alias);
  // Unquoted on purpose: SQLite reads an unknown double-quoted name as a text value, which would
  // make the condition silently false on a table without the columns.
  const QString p = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  return QStringLiteral("(") + p + QStringLiteral("InsertedOn IS NULL OR ") + p + QStringLiteral("UpdatedOn IS NULL)");
}
