// The point of sale's own tables and columns, added where an older database lacks them.
#include "data/globales_esquema.h"

#include "data/globales.h"

namespace {

// Runs one statement through the shared statement routine, with the table's name as log name.
bool Ejecutar(const QString& tabla, const QString& sql) {
  QString error;
  return EjecutarQuery(tabla, sql, error);
}

struct TSemilla {
  const char* id;
  const char* motivo;
};

// Fixed ids, so that every database and the cloud share the same reasons.
const TSemilla kMotivosEliminacion[] = {
    {"36bbdbde-4b0d-4cc2-bd2d-875bdfbca74c", "ANULACION"},
    {"827b790c-e4b3-4858-9bf0-b206e5d3f3b5", "DEMORADO"},
    {"4db05bb1-09f7-44ae-bd90-ff0c230f7f11", "ERROR DE INGRESO"},
    {"2de39c77-ca49-4b5f-ae24-c336dcb62879", "FALTA COCCION"},
    {"bd1e8c47-9bf5-4224-a995-a557ee00da31", "NO HABIA"},
    {"df8168d3-e764-4eb9-9c2f-b4caf846c08d", "PLATO FRIO"},
};

// Whether a seed reason is already stored, also when the cloud soft-deleted it (so a reason
// deleted on purpose never comes back). A failed count raises.
bool ExisteMotivo(const QString& id) {
  const QVariant n = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(id) FROM MotivosEliminacion WHERE id=") +
                                              QuotedStr(id));
  return n.toLongLong() != 0;
}

struct TCampoNuevo {
  const char* tabla;
  const char* campo;
  const char* tipo;
};

// Columns that arrived after older databases were created, in the order they are added.
const TCampoNuevo kCamposNuevos[] = {
    {"MovCaja", "sTarjeta", "TEXT(30)"},
    {"MovCaja", "iCuotas", "INTEGER"},
    {"MovCaja", "sEstado", "TEXT(20)"},
    {"MovCaja", "fAcreditacion", "TEXT(24)"},
    {"MovCaja", "rMontoAcreditado", "REAL"},
    {"MovCaja", "rComision", "REAL"},
    {"MovCaja", "rImpuestos", "REAL"},
    {"MovCaja", "sLast4Digits", "TEXT(4)"},
    {"MovCaja", "sLote", "TEXT(20)"},
    {"MovCaja", "sCupon", "TEXT(20)"},
    {"MovCaja", "sTerminal", "TEXT(50)"},
    {"TiposCondPago", "sMerchantID", "TEXT(20)"},
    {"Productos", "bIVAExento", "TEXT(1)"},
    {"VentasItems", "rValorPercepIVA", "REAL"},
    {"VentasItems", "rValorDGR", "REAL"},
    {"VentasItems", "rValorIVA", "REAL"},
    {"Renglones", "rValorPercepIVA", "REAL"},
    {"Renglones", "rValorDGR", "REAL"},
    {"Renglones", "rValorIVA", "REAL"},
    {"Ventas", "sCUFE", "TEXT"},
    {"Cajas", "rTotPagar20", "REAL"},
    {"Cajas", "rTotPagar21", "REAL"},
    {"Cajas", "rTotPagar22", "REAL"},
    {"Cajas", "rTotPagar23", "REAL"},
    {"Cajas", "rTotPagar24", "REAL"},
    {"Productos", "sEAN3", "TEXT(20)"},
    {"Productos", "sEAN4", "TEXT(20)"},
    {"Productos", "sEAN5", "TEXT(20)"},
    {"Productos", "sCodProveedor", "TEXT(20)"},
    {"Productos", "bMostrarEnKiosco", "TEXT(1)"},
    {"Productos", "iCantidadOpcionales", "INTEGER"},
    {"Familias", "iOrden", "INTEGER"},
    {"PedidosItems", "iTag", "INTEGER"},
    {"PedidosItems", "bEsAdicional", "TEXT(1)"},
    {"PedidosItems", "sIDRenglonPadre", "TEXT(36)"},
    {"Renglones", "bEsAdicional", "TEXT(1)"},
    {"Renglones", "sIDRenglonPadre", "TEXT(36)"},
    {"Productos", "rPrecioU8", "REAL"},
    {"Productos", "rPrecioU9", "REAL"},
    {"Pedidos", "iOrigen", "INTEGER"},
    {"Pedidos", "sReferencia", "TEXT(20)"},
    {"Productos", "sPromocion", "TEXT(30)"},
    {"Promociones", "sPromocion", "TEXT(30)"},
    {"Renglones", "sPromocion", "TEXT(30)"},
    {"Promociones", "sMediosPago", "TEXT(100)"},
    {"Renglones", "sMediosPago", "TEXT(100)"},
    {"VentasItems", "sComentario", "TEXT(100)"},
    {"Renglones", "sComentario", "TEXT(100)"},
    {"Renglones", "rSubtotal", "REAL"},
    {"Renglones", "rImpInternos", "REAL"},
    {"Renglones", "rNetoInternos", "REAL"},
    {"Renglones", "rPercepcionIVA", "REAL"},
    {"Renglones", "rIIBB", "REAL"},
    {"Renglones", "rRetenciones", "REAL"},
    {"Renglones", "bNoCategorizado", "TEXT(1)"},
    {"Productos", "iDiasVencimiento", "INTEGER"},
    {"Productos", "iDiasConsumoPreferente", "INTEGER"},
    {"Productos", "bImprimirFechaEnvasado", "TEXT(1)"},
    {"Compras", "fRecepcion", "TEXT(24)"},
    {"Compras", "sRefCompra", "TEXT(50)"},
    {"ComprasItems", "rCantidadOriginal", "REAL"},
    {"Sucursales", "bClienteSobrescribePreciosDeSucursal", "TEXT(1)"},
    {"Operadores", "sIdProveedores", "TEXT(220)"},
};

// The kitchen-display tables. Their declared types come from another database's dialect;
// SQLite takes them as they stand.
const char* const kSqlEstadisticasKVS =
    "CREATE TABLE IF NOT EXISTS EstadisticasKVS (\r\n"
    "  Id NVARCHAR(50) PRIMARY KEY,\r\n"
    "  IdPedidoItem NVARCHAR(50) NOT NULL,\r\n"
    "  IdPedido NVARCHAR(50) NOT NULL,\r\n"
    "  IdEmpresa NVARCHAR(50) NOT NULL,\r\n"
    "  FechaCreacion DATETIME NULL,\r\n"
    "  FechaPendiente DATETIME NULL,\r\n"
    "  FechaEnPreparacion DATETIME NULL,\r\n"
    "  FechaListo DATETIME NULL,\r\n"
    "  FechaEntregado DATETIME NULL,\r\n"
    "  TiempoPendiente INT NULL,\r\n"
    "  TiempoPreparacion INT NULL,\r\n"
    "  TiempoEspera INT NULL,\r\n"
    "  TiempoTotal INT NULL,\r\n"
    "  Comanda INT NULL,\r\n"
    "  Comanda2 INT NULL,\r\n"
    "  EsMostrador BIT NOT NULL,\r\n"
    "  NumeroMesa INT NULL,\r\n"
    "  NombreProducto NVARCHAR(200),\r\n"
    "  IdProducto NVARCHAR(50),\r\n"
    "  FechaRegistro DATETIME NOT NULL,\r\n"
    "  Activo BIT NOT NULL\r\n"
    ");";

const char* const kSqlColaEnvioKVS =
    "CREATE TABLE IF NOT EXISTS ColaEnvioKVS (\r\n"
    "  Id BIGINT IDENTITY(1,1) PRIMARY KEY,\r\n"
    "  IdPedido NVARCHAR(50) NOT NULL,\r\n"
    "  Intentos INT NOT NULL DEFAULT 0,\r\n"
    "  UltimoIntento DATETIME NULL,\r\n"
    "  Estado NVARCHAR(20) NOT NULL DEFAULT 'PENDIENTE',\r\n"
    "  Payload NVARCHAR NOT NULL,\r\n"
    "  FechaCreacion DATETIME NOT NULL\r\n"
    ");";

}  // namespace

QString IdentificadorSQL(const QString& nombre) {
  QString n = nombre;
  n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + n + QLatin1Char('"');
}

bool CrearTablaPedidosItemsEliminados() {
  return Ejecutar(QStringLiteral("PedidosItemsEliminados"),
                  QStringLiteral("CREATE TABLE IF NOT EXISTS PedidosItemsEliminados (id TEXT(36) PRIMARY KEY,"
                                 "idMotivo TEXT(36) NOT NULL,sOperador TEXT(50) NOT NULL,sVendedor TEXT(50) NOT NULL,"
                                 "iMesa INTEGER NOT NULL,fEliminacion TEXT(24) NOT NULL,sLinea TEXT(100) NOT NULL,"
                                 "InsertedOn TEXT(24) NULL,UpdatedOn TEXT(24) NULL,DeletedOn TEXT(24) NULL)"));
}

bool CrearTablaMotivosEliminacion() {
  const QString tabla = QStringLiteral("MotivosEliminacion");
  if (!Ejecutar(tabla, QStringLiteral("CREATE TABLE IF NOT EXISTS MotivosEliminacion (id TEXT(36) PRIMARY KEY,"
                                      "sMotivo TEXT(36) NOT NULL,InsertedOn TEXT(24) NULL,UpdatedOn TEXT(24) NULL,"
                                      "DeletedOn TEXT(24) NULL)")))
    return false;
  // Every seed is tried; the result tells whether all of them are now stored.
  bool todas = true;
  for (const TSemilla& s : kMotivosEliminacion) {
    const QString id = QString::fromLatin1(s.id);
    try {
      if (ExisteMotivo(id)) continue;
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": CrearTablaMotivosEliminacion/") + id + QStringLiteral(" ERROR: ") +
                       MensajeDe(e));
      todas = false;
      continue;
    }
    const QString sql = QStringLiteral("INSERT INTO MotivosEliminacion ('id', 'sMotivo', 'InsertedOn')\r\nVALUES (") +
                        QuotedStr(id) + QLatin1Char(',') + QuotedStr(QString::fromLatin1(s.motivo)) + QLatin1Char(',') +
                        FechaAISOUTCSQL(AhoraFH()) + QLatin1Char(')');
    if (!Ejecutar(tabla, sql)) todas = false;
  }
  return todas;
}

bool CrearTablaComentarios() {
  return Ejecutar(QStringLiteral("Comentarios"),
                  QStringLiteral("CREATE TABLE IF NOT EXISTS Comentarios (id TEXT(36) PRIMARY KEY,sComentario TEXT(36) "
                                 "NOT NULL,InsertedOn TEXT(24) NULL,UpdatedOn TEXT(24) NULL,DeletedOn TEXT(24) NULL)"));
}

bool CrearTablaWhitelist() {
  return Ejecutar(QStringLiteral("whitelist"),
                  QStringLiteral("CREATE TABLE IF NOT EXISTS whitelist (  macAddress TEXT(100) PRIMARY KEY NOT NULL,  "
                                 "device_name TEXT(100),  date_added BIGINT,  last_seen BIGINT,  app_type TEXT(100),  "
                                 "app_version TEXT(100),  status TEXT(100) DEFAULT 'authorized',  rejected_at BIGINT)"));
}

bool CrearTablaPendingDevices() {
  return Ejecutar(QStringLiteral("pending_devices"),
                  QStringLiteral("CREATE TABLE IF NOT EXISTS pending_devices (  macAddress TEXT(100) PRIMARY KEY NOT NULL,  "
                                 "manufacturer TEXT(100) NOT NULL,  model TEXT(100) NOT NULL,  device_name TEXT(100),  "
                                 "app_type TEXT(100),  app_version TEXT(100),  android_version TEXT(100),  first_seen BIGINT,  "
                                 "last_seen BIGINT,  request_count INTEGER DEFAULT 1)"));
}

void AgregarCampoSiNoExiste(const QString& Tabla, const QString& Campo, const QString& Tipo) {
  bool falta = true;
  QString error;
  try {
    falta = !ExisteTablaCampo(Tabla, Campo);
  } catch (const std::exception& e) {
    // The check failed: the column counts as not added, and the migration goes on.
    error = MensajeDe(e);
  }
  if (!falta) return;
  if (error.isEmpty()) {
    const QString sql = QStringLiteral("ALTER TABLE ") + IdentificadorSQL(Tabla) + QStringLiteral("\r\n ADD COLUMN ") +
                        IdentificadorSQL(Campo) + QLatin1Char(' ') + Tipo + QLatin1Char(';');
    if (EjecutarQuery(Tabla, sql, error)) return;
  }
  MensajeModal(QStringLiteral("Mostrova"),
               QStringLiteral("No se pudo crear el campo ") + Campo + QStringLiteral(" de la Tabla ") + Tabla +
                   QLatin1Char('.'),
               TTipoMensaje::Informacion);
}

void ActualizarEstructuraBD() {
  for (const TCampoNuevo& c : kCamposNuevos)
    AgregarCampoSiNoExiste(QString::fromLatin1(c.tabla), QString::fromLatin1(c.campo), QString::fromLatin1(c.tipo));
  Ejecutar(QStringLiteral("EstadisticasKVS"), QString::fromLatin1(kSqlEstadisticasKVS));
  Ejecutar(QStringLiteral("ColaEnvioKVS"), QString::fromLatin1(kSqlColaEnvioKVS));
}
