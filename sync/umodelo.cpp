// Local tables built from the cloud's model documents.
#include "sync/umodelo.h"

#include "data/globales.h"
#include "settings/variables_configuracion.h"
#include "sync/ucodigos_sincro.h"
#include "sync/ucodec.h"
#include "sync/unube.h"
#include "sync/unube_comun.h"

#include <QHash>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace Modelo {

namespace {

// The calling thread's connection while the program-wide one is open, otherwise a connection of
// its own for this work.
class TConexionModelo {
public:
  TConexionModelo() {
    m_conexion = m_delHilo.Conexion();
    // m_conexion ends up pointing either to the thread's connection or to the one owned by
    // m_propia; the other methods use it without caring which.
    if (!m_conexion) {
      m_propia = CrearConexionPropia();
      m_conexion = m_propia.get();
    }
  }
  // A copy would hold a raw pointer into a connection that another object owns and closes.
  TConexionModelo(const TConexionModelo&) = delete;
  TConexionModelo& operator=(const TConexionModelo&) = delete;

  // Runs one statement and commits whatever transaction it left open.
  void Ejecutar(const QString& sql) {
    // The program-wide lock covers both the statement and its commit, so other code that takes it
    // cannot run a statement in between. If the statement raises, the commit is skipped.
    QMutexLocker bloqueo(&CriticalSectionEjecutarQuery);
    EjecutarSQLDirecto(m_conexion, sql);
    Confirmar();
  }
  void Confirmar() {
    // SQLite reports an error for COMMIT when no transaction is open.
    if (!HayTransaccionAbierta(m_conexion)) return;
    TTransaccionSQL* transaccion = m_delHilo.Transaccion();
    // A transaction begun through the thread's transaction object is ended through it, so that its
    // Active() state agrees with the database. The plain COMMIT serves the private connection and
    // transactions opened by direct SQL.
    if (m_conexion == m_delHilo.Conexion() && transaccion && transaccion->Active())
      transaccion->Commit();
    else
      EjecutarSQLDirecto(m_conexion, QStringLiteral("COMMIT"));
  }

private:
  TConexionDelHilo m_delHilo;
  std::unique_ptr<TConexionSQL> m_propia;
  // Not owned: it points to the connection of m_delHilo or of m_propia and is valid only as long
  // as this object.
  TConexionSQL* m_conexion = nullptr;
};

QString NumeroComoTexto(double valor) {
  char buf[64];
  // Writes the shortest text that reads back as the same double, always with a decimal point: 0.1
  // gives "0.1". A locale's comma would break the SQL. That form fits easily in 64 characters.
  const auto r = std::to_chars(buf, buf + sizeof buf, valor);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

// The default clause of a column, chosen by the SQLite type of its cloud type.
QString ClausulaDefault(const TJsonValor& valor, const QString& tipoNube) {
  // Only the type's name matters here, so the length is passed as 0.
  const QString tipo = TipoSQLiteDesdeApi(tipoNube, 0).toUpper();
  const QString texto = JsonValorComoTexto(valor);
  if (tipo.contains(QLatin1String("TEXT"))) return QStringLiteral("default ") + QuotedStr(texto);
  if (tipo.contains(QLatin1String("INTEGER"))) {
    // Accepts the default as a JSON number or as text; 3.9 and "3.9" both give "default 3". Text
    // that is no number converts to 0.
    const double n = valor.IsNumber() ? valor.GetDouble() : texto.toDouble();
    return QStringLiteral("default ") + QString::number(qint64(std::trunc(n)));
  }
  if (tipo.contains(QLatin1String("REAL"))) {
    const double n = valor.IsNumber() ? valor.GetDouble() : texto.toDouble();
    return QStringLiteral("default ") + NumeroComoTexto(n);
  }
  // Anything else is still a value, never SQL of its own: a text default goes in as a literal.
  if (valor.IsNumber()) return QStringLiteral("default ") + NumeroComoTexto(valor.GetDouble());
  return QStringLiteral("default ") + QuotedStr(texto);
}

// The cloud's Modelos row of a table as a parsed array; raises when there is none.
void LeerFilaModelosNube(const QString& tabla, TJsonDocumento& filas) {
  // On return filas is an array with at least one element, which CreaTablaDesdeApi relies on when
  // it reads filaModelos[0]. An empty answer, invalid JSON and an empty array all raise.
  QString respuesta;
  // The name goes into the filter as it is, so it must have passed EsIdentificadorTablaValido, as
  // CreaTablaDesdeApi ensures.
  ObtenerValorTablaDesdeApi(QString(), QStringLiteral("Modelos"), QStringLiteral("[idtabla]=") + tabla, respuesta);
  const QString sinDatos = QStringLiteral("Error al cargar datos remotos para estado de sincronizacion");
  if (respuesta.trimmed().isEmpty()) throw Excepcion(sinDatos);
  QString error;
  if (!JsonParsear(respuesta.toUtf8(), filas, &error)) {
    EscribirLogTiempo(QStringLiteral("Error de JSON / CrearTablaDesdeApi / sResultadoRegistro (") + tabla +
                      QStringLiteral("):") + error);
    throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  }
  if (!filas.IsArray() || filas.Empty()) throw Excepcion(sinDatos);
}

const QHash<QString, QStringList>& TablaIndices() {
  // Built once, on first use; C++ makes that initialisation safe between threads. The keys are
  // upper case because SentenciasIndices looks them up that way.
  static const QHash<QString, QStringList> indices = [] {
    QHash<QString, QStringList> h;
    auto ci = [](const char* nombre, const char* tabla, const char* columnas) {
      // SQLite compares only the index name: if it exists already, the statement does nothing.
      // Changing the columns here under an old name therefore has no effect on existing databases
      // unless a DROP comes first. The column text goes in whole, so a list with commas makes a
      // composite index.
      return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
          .arg(QLatin1String(nombre), QLatin1String(tabla), QLatin1String(columnas));
    };
    h.insert(QStringLiteral("PRODUCTOS"),
             {ci("idx_productos_sean", "Productos", "sEan"), ci("idx_productos_sean2", "Productos", "sEan2"),
              ci("idx_productos_sean3", "Productos", "sEan3"), ci("idx_productos_sean4", "Productos", "sEan4"),
              ci("idx_productos_sean5", "Productos", "sEan5"), ci("idx_productos_snombre", "Productos", "sNombre"),
              ci("idx_productos_scodproducto", "Productos", "sCodProducto"),
              ci("idx_productos_stipoproducto", "Productos", "sTipoProducto"),
              ci("idx_productos_idfamilia", "Productos", "idFamilia"), ci("idx_productos_bactivo", "Productos", "bActivo"),
              ci("idx_productos_insertedon", "Productos", "insertedon"),
              ci("idx_productos_updatedon", "Productos", "updatedon")});
    // Several index names do not match their columns (idx_clientes_sean is on sCUIT,
    // idx_clientes_scodproducto on sCodCliente). Renaming one would create a second index beside
    // the old one.
    h.insert(QStringLiteral("CLIENTES"),
             {ci("idx_clientes_id", "Clientes", "id"), ci("idx_clientes_sean", "Clientes", "sCUIT"),
              ci("idx_clientes_sean2", "Clientes", "sDocumento"), ci("idx_clientes_snombre", "Clientes", "sRazonSocial"),
              ci("idx_clientes_scodproducto", "Clientes", "sCodCliente"),
              ci("idx_clientes_idtipocliente", "Clientes", "idTipoCliente"), ci("idx_clientes_bactivo", "clientes", "bActivo"),
              ci("idx_clientes_insertedon", "Clientes", "insertedon"), ci("idx_clientes_updatedon", "Clientes", "updatedon")});
    h.insert(QStringLiteral("MOVSTOCK"),
             {ci("idx_movstock_banulado", "MovStock", "bAnulado"), ci("idx_movstock_baplicado", "MovStock", "bAplicado"),
              ci("idx_movstock_insertedon", "MovStock", "insertedon"), ci("idx_movstock_updatedon", "MovStock", "updatedon")});
    h.insert(QStringLiteral("MOVSTOCKITEMS"),
             {ci("idx_movstockitems_banulado", "MovStockItems", "idMovStock"),
              ci("idx_movstockitems_idproducto", "MovStockItems", "idProducto"),
              ci("idx_movstockitems_insertedon", "MovStockItems", "insertedon"),
              ci("idx_movstockitems_updatedon", "MovStockItems", "updatedon"),
              ci("idx_movstockitems_iddeposito", "MovStockItems", "idDeposito")});
    // The statements run in list order. idx_ventas_iddeposito is dropped before it is created
    // further down, so it is rebuilt on each run; with the DROP after it, the table would end up
    // without that index. idx_ventas_idsucursal is only dropped.
    h.insert(QStringLiteral("VENTAS"),
             {ci("idx_ventas_banulado", "Ventas", "bAnulado"), ci("idx_ventas_iaplicstock", "Ventas", "iAplicStock"),
              QStringLiteral("DROP INDEX IF EXISTS idx_ventas_iddeposito"),
              QStringLiteral("DROP INDEX IF EXISTS idx_ventas_idsucursal"),
              ci("idx_ventas_insertedon", "Ventas", "insertedon"), ci("idx_ventas_updatedon", "Ventas", "updatedon"),
              ci("idx_ventas_numerodoc", "Ventas", "idTipoDoc, idPV, idNumDoc"),
              ci("idx_ventas_iddeposito", "Ventas", "idDeposito"), ci("idx_ventas_id", "Ventas", "id"),
              ci("idx_ventas_idCliente", "Ventas", "idCliente"), ci("idx_ventas_fCarga", "Ventas", "fCarga")});
    h.insert(QStringLiteral("VENTASITEMS"),
             {ci("idx_ventasitems_idventa", "VentasItems", "idVenta"),
              ci("idx_ventasitems_idproducto", "VentasItems", "idProducto"),
              ci("idx_ventasitems_insertedon", "VentasItems", "insertedon"),
              ci("idx_ventasitems_updatedon", "VentasItems", "updatedon")});
    h.insert(QStringLiteral("VENTASSTOCK"),
             {ci("idx_ventasstock_idventa", "VentasStock", "idVenta"),
              ci("idx_ventasstock_idproducto", "VentasStock", "idProducto"),
              ci("idx_ventasstock_insertedon", "VentasStock", "insertedon"),
              ci("idx_ventasstock_updatedon", "VentasStock", "updatedon")});
    h.insert(QStringLiteral("COMPRAS"),
             {ci("idx_compras_banulado", "Compras", "bAnulado"), ci("idx_compras_bafectarstock", "Compras", "bAfectarStock"),
              QStringLiteral("DROP INDEX IF EXISTS idx_compras_idsucursal "),
              ci("idx_compras_insertedon", "Compras", "insertedon"), ci("idx_compras_updatedon", "Compras", "updatedon")});
    h.insert(QStringLiteral("COMPRASITEMS"),
             {ci("idx_comprasitems_idcompra", "ComprasItems", "idCompra"),
              ci("idx_comprasitems_idproducto", "ComprasItems", "idProducto"),
              ci("idx_comprasitems_insertedon", "ComprasItems", "insertedon"),
              ci("idx_comprasitems_updatedon", "ComprasItems", "updatedon"),
              ci("idx_comprasitems_iddeposito", "ComprasItems", "idDeposito")});
    // SQLite uses a composite index from its first column on, so the order matters: the second
    // index serves searches by idDeposito and idProducto that do not give idEmpresa, which the
    // first one starts with.
    h.insert(QStringLiteral("STOCKENFECHA"),
             {ci("idx_Stockenfecha_pk", "Stockenfecha", "idEmpresa,idDeposito,idProducto"),
              ci("idx_Stockenfecha_pk2", "Stockenfecha", "idDeposito,idProducto "),
              ci("idx_Stockenfecha_fstock", "Stockenfecha", "fStock"),
              ci("idx_Stockenfecha_fstock2", "Stockenfecha", "fStock, idProducto, idDeposito")});
    h.insert(QStringLiteral("PEDIDOS"),
             {ci("idx_Pedidos_iestado", "Pedidos", "iEstado"), ci("idx_Pedidos_iorigen", "Pedidos", "iOrigen"),
              ci("idx_Pedidos_fcreacion", "Pedidos", "fCreacion")});
    h.insert(QStringLiteral("PEDIDOSITEMS"),
             {ci("idx_PedidosItems_pk", "PedidosItems", "idPedido"),
              ci("idx_PedidosItems_iCantidadImpreso", "PedidosItems", "iCantidadImpreso")});
    h.insert(QStringLiteral("MOVCAJA"),
             {ci("idx_movcaja_idcaja", "MovCaja", "idCaja"), ci("idx_movcaja_insertedon", "MovCaja", "insertedon"),
              ci("idx_movcaja_updatedon", "MovCaja", "updatedon")});
    return h;
  }();
  return indices;
}

}  // namespace

bool EsIdentificadorTablaValido(const QString& Tabla) {
  // A letter or underscore, then up to 62 letters, digits or underscores, 63 in all; "1abc", "a-b"
  // and an empty text are refused.
  static const QRegularExpression plano(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
  return plano.match(Tabla).hasMatch();
}

// Gives the model as text, "[]" when the answered body has 10 bytes or fewer, or an empty text
// once three attempts have failed. Failures are logged and not raised, so the caller must test for
// empty.
QString ObtenerEstructuraTablaDesdeApi(const QString& Tabla) {
  const THttpCliente cliente;
  QString base = UrlModelosNube.trimmed();
  if (!base.isEmpty() && !base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  for (int intento = 0; intento < 3; ++intento) {
    try {
      QString errorLogin;
      // Inside the loop on purpose: an attempt that dropped the token is followed by one that
      // obtains another.
      AsegurarToken(errorLogin);
      TPeticionHttp p = PeticionNube("GET", base + NombreRecursoApi(Tabla));
      AgregarCabecerasGzip(p, "gzip");
      const TRespuestaHttp r = cliente.Get(p);
      QString texto = QStringLiteral("[]");
      if (r.Cuerpo.size() > 10) {
        QByteArray inflado;
        DescomprimirGZip(r.Cuerpo, inflado);
        texto = QString::fromUtf8(inflado);
      }
      // Must come before FallarPorRazon: once that raises, the token would stay and the next
      // attempt would use it again.
      if (RazonNoAutorizada(r)) EstablecerTokenApi(QString());
      FallarPorRazon(r);
      return texto;
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioNube() + QStringLiteral(": ObtenerEstructuraTablaDesdeApi/") + Tabla +
                       QStringLiteral(" ERROR: ") + MensajeDe(e));
    }
  }
  return QString();
}

// Builds the CREATE TABLE text without touching the database. Each member of the model's
// "properties" becomes one column, in the document's order: name, type, nullability and default.
// The columns marked as key are gathered on the way for a single PRIMARY KEY clause.
QString SentenciaCrearTablaDesdeModelo(const QString& Tabla, const QString& JsonModelo) {
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(JsonModelo.toUtf8(), doc, &error)) {
    EscribirLogTiempo(QStringLiteral("Error de JSON: ") + error);
    EscribirLogTiempo(QStringLiteral("Error de JSON / CrearTablaDesdeApi / sJsonEstructura (") + Tabla + QStringLiteral("):") +
                      error);
    throw Excepcion(QStringLiteral("Error de JSON: ") + error);
  }
  const TJsonValor* propiedades = JsonMiembro(doc, "properties");
  if (!propiedades || !propiedades->IsObject())
    throw Excepcion(QStringLiteral("El modelo de la tabla %1 no tiene propiedades").arg(Tabla));

  QString sql = QStringLiteral("CREATE TABLE ") + IdentificadorSQL(Tabla) + QStringLiteral(" ( ");
  QStringList claves;
  const auto fin = propiedades->MemberEnd();
  for (auto m = propiedades->MemberBegin(); m != fin; ++m) {
    const TJsonValor& col = m->value;
    const TJsonValor* pg = col.IsObject() ? JsonMiembro(col, "postgresql") : nullptr;
    // A "postgresql" member of another type is treated as absent: the column keeps the property's
    // name, the "string" type and no default.
    if (pg && !pg->IsObject()) pg = nullptr;
    QString nombre = QString::fromUtf8(m->name.GetString(), int(m->name.GetStringLength()));
    QString tipoNube = QStringLiteral("string");
    QString clausula;
    if (pg) {
      const TJsonValor* cn = JsonMiembro(*pg, "columnName");
      if (cn && cn->IsString()) nombre = JsonValorComoTexto(*cn);
      const TJsonValor* dt = JsonMiembro(*pg, "dataType");
      if (dt && dt->IsString()) tipoNube = JsonValorComoTexto(*dt);
      const TJsonValor* def = JsonMiembro(*pg, "default");
      // A JSON null means no default clause, not a default of NULL.
      if (def && !def->IsNull()) clausula = ClausulaDefault(*def, tipoNube);
    }
    bool requerido = false;
    // Used when the model gives no numeric length; one with decimals is truncated, 50.7 to 50.
    int longitud = 100;
    bool esClave = false;
    if (col.IsObject()) {
      const TJsonValor* req = JsonMiembro(col, "required");
      requerido = req && req->IsBool() && req->GetBool();
      const TJsonValor* lon = JsonMiembro(col, "length");
      if (lon && lon->IsNumber()) longitud = int(std::trunc(lon->GetDouble()));
      const TJsonValor* id = JsonMiembro(col, "id");
      // Any number from 1 up marks a key column, while 0 or 0.5 does not. The number's value does
      // not set the order within the key; the order of the columns does.
      esClave = id && id->IsNumber() && std::trunc(id->GetDouble()) >= 1;
    }
    // Replaces whatever default the model gave, so a row inserted without this column takes the
    // current idEmpresa. The name is compared without regard to case.
    if (nombre.toLower() == QLatin1String("idempresa")) clausula = QStringLiteral("default ") + QuotedStr(idEmpresa);
    if (esClave) claves << IdentificadorSQL(nombre);
    sql += QLatin1Char(' ') + IdentificadorSQL(nombre) + QLatin1Char(' ') + TipoSQLiteDesdeApi(tipoNube, longitud) +
           QLatin1Char(' ') + TextoNulabilidad(requerido) + QLatin1Char(' ') + clausula;
    // Looks one member ahead to tell whether this is the last column. SQLite wants table
    // constraints after all the columns, so the key clause is added only there: two keys a and b
    // end as ",PRIMARY KEY (a, b ) " before the closing parenthesis.
    auto siguiente = m;
    ++siguiente;
    if (siguiente != fin) sql += QStringLiteral(", ");
    else if (!claves.isEmpty()) sql += QStringLiteral(",PRIMARY KEY (") + claves.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
  }
  sql += QLatin1Char(')');
  return sql;
}

// A table without an entry gives an empty list, and CreaIndices then returns without opening a
// connection.
QStringList SentenciasIndices(const QString& Tabla) { return TablaIndices().value(Tabla.toUpper()); }

void CreaIndices(const QString& Tabla) {
  const QStringList sentencias = SentenciasIndices(Tabla);
  if (sentencias.isEmpty()) return;
  TConexionModelo conexion;
  for (const QString& sql : sentencias) {
    // The try is inside the loop so that one failing statement does not stop the rest. These
    // errors are logged and do not reach CreaTablaDesdeApi, which goes on with the table it has
    // just created.
    try {
      conexion.Ejecutar(sql);
    } catch (const std::exception&) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": CreaIndices/") + Tabla + QStringLiteral(" ERROR ") + sql);
      EscribirLogTiempo(QStringLiteral("Error Creando Indice Tabla (") + Tabla + QStringLiteral("): ") + sql);
    }
  }
}

// Runs in a fixed order: check the name, read the catalogue row, fetch the model, create the
// table, add the indexes, store the stamps. Ordinary errors up to the creation raise; index and
// stamp errors after it are only logged.
void CreaTablaDesdeApi(const QString& Tabla) {
  if (!EsIdentificadorTablaValido(Tabla))
    throw Excepcion(QStringLiteral("Nombre de tabla no válido: ") + Tabla.left(64));
  EscribirLogTiempo(QStringLiteral("Creando Tabla (") + Tabla + QStringLiteral(") desde API "));
  InsertarRegistro(CodigoRegistro::CreacionTabla, QStringLiteral("Creando Tabla (") + Tabla + QStringLiteral(") desde API"));

  // The table must be one of the cloud's catalogue before anything is created for it; the row
  // also carries the structure stamp stored at the end.
  const bool esModelos = Tabla.toUpper() == QLatin1String("MODELOS");
  TJsonDocumento filaModelos;
  if (!esModelos) LeerFilaModelosNube(Tabla, filaModelos);

  const QString estructura = ObtenerEstructuraTablaDesdeApi(Tabla);
  if (estructura.isEmpty()) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": CreaTablaDesdeApi/") + Tabla +
                     QStringLiteral(" ERROR No se puede obtener estructura de la tabla."));
    throw Excepcion(QStringLiteral("No se puede obtener estructura de la tabla: ") + Tabla);
  }
  // Built before the connection is opened, so an unusable model raises without reaching the
  // database.
  const QString sql = SentenciaCrearTablaDesdeModelo(Tabla, estructura);
  {
    // The enclosing block releases this connection before CreaIndices sets up its own.
    TConexionModelo conexion;
    try {
      conexion.Ejecutar(sql);
      conexion.Ejecutar(QStringLiteral("PRAGMA foreign_keys = true"));
    } catch (const std::exception& e) {
      const QString mensaje = MensajeDe(e);
      EscribirLogTiempo(QStringLiteral("Tabla (") + Tabla + QStringLiteral(") desde API - ERROR: ") + mensaje);
      EscribirLogTiempo(QStringLiteral("Tabla (") + Tabla + QStringLiteral(") desde API - Query: ") + sql);
      // The caller receives the message in a new Excepcion; the original exception type is not
      // kept.
      throw Excepcion(mensaje);
    }
  }
  CreaIndices(Tabla);
  if (!esModelos) {
    // Failures of the two stores leave the table usable; the next run stores them again.
    try {
      // Stored only now that the table exists; stored earlier, a failed creation would leave a
      // structure stamp for a table that is not there.
      ActualizarUltimaModificacionDDL(Tabla, JsonTexto(filaModelos[0], QStringLiteral("ultimamodificacionddl")));
      // This store can report failure by returning false as well as by raising, so both ways are
      // logged.
      if (!ActualizarUltimaModificacionDML(Tabla, QString()))
        EscribirLogTiempo(QStringLiteral("Tabla (") + Tabla + QStringLiteral(") desde API - sellos: no se guardó el sello de datos"));
    } catch (const std::exception& e) {
      EscribirLogTiempo(QStringLiteral("Tabla (") + Tabla + QStringLiteral(") desde API - sellos: ") + MensajeDe(e));
    }
  }
  EscribirLogTiempo(QStringLiteral("Tabla (") + Tabla + QStringLiteral(") desde API - Creada"));
  InsertarRegistro(CodigoRegistro::CreacionTabla, QStringLiteral("Tabla (") + Tabla + QStringLiteral(") desde API - Creada"));
}

}  // namespace Modelo
