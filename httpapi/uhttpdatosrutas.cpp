/*
 * Registers the GET routes that answer with data and calls the installers of the related route
 * groups. In the table routes the request's parameters become a filter, Y adds the route's own
 * condition where there is one, and TablaJSON or a dataset writer produces the reply. The state
 * shared here is the discount limit function, installed from outside and used under a mutex; until
 * it is installed, the preferences report 100. Two routes, mesaactualizada and campanaMesas, act
 * on the till through the request's Entrega object instead of reading tables.
 */
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uinstalar_httpapi.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_lectores.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatos.h"
#include "httpapi/uhttpenviarpedido.h"
#include "httpapi/uhttprutasventas.h"
#include "httpapi/uhttpkds.h"
#include "httpapi/uhttpprecios.h"
#include "httpapi/uhttpproductos.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uhttpterminales.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/sqlbd.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <algorithm>

namespace {

// The calls for the waiter one address may make in a minute (a phone per table, a few tables).
constexpr int kLlamadasCampanaPorOrigen = 20;
// The highest table that may call while the shop has not said how many tables it has.
constexpr int kMesaMaximaSinCantidad = 999;

// Guards g_limiteDescuento, which is installed, read and tested in three separate functions that
// may run on different threads.
QMutex g_mutexLimite;
std::function<double()> g_limiteDescuento;

double LimiteDescuento() {
  // The function is copied under the lock and called after its release, so a slow limit does not
  // hold up the others, and one that itself calls InstalarLimiteDescuentoHTTP does not deadlock.
  std::function<double()> f;
  {
    QMutexLocker l(&g_mutexLimite);
    f = g_limiteDescuento;
  }
  return f ? f() : 100.0;
}

QString Preferencias() {
  TEscritorJson j;
  // The limit is asked for again on each request, and the bar code settings are read then too, so
  // devices see a change the next time they ask.
  j.IniciarObjeto()
      .Clave(QStringLiteral("inicio_cod_barras")).Texto(CodeBarIncio)
      .Clave(QStringLiteral("codigo_contiene")).Entero(CodeBarContiene)
      .Clave(QStringLiteral("codigo_formato")).Entero(CodeBarFormato)
      .Clave(QStringLiteral("tope_descuento")).Double(LimiteDescuento())
      .Clave(QStringLiteral("codigo_decimales")).Entero(CodeBarDecimales)
      .TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

// One shift covers all seven days from 00:00 to 23:59. It is already an array with lower-case
// names, the form the dataset writers give.
const QString kTurnoFijo = QStringLiteral(
    "[{\"sdescripcion\":\"\",\"blunes\":\"T\",\"bmartes\":\"T\",\"bmiercoles\":\"T\",\"bjueves\":\"T\",\"bviernes\":\"T\","
    "\"bsabado\":\"T\",\"bdomingo\":\"T\",\"shoradesde\":\"00:00\",\"shorahasta\":\"23:59\"}]");

QString TablaJSON(const QString& Tabla, const QString& Filtro, bool Unico) {
  QString valor;
  ObtenerTablaComoJSON(Tabla, Filtro, Unico, valor);
  return valor;
}

// Joins two conditions, either of which may be empty. Only a gets brackets, so a may hold an OR,
// but b must be a single condition or a chain of ANDs: "x OR y" and "z" give "(x OR y) AND z".
QString Y(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return QLatin1Char('(') + a + QStringLiteral(") AND ") + b;
}

// A simple table route: table JSON filtered by the parameters, single by "id".
void RutaTablaJSON(TRutasHttp& Rutas, const QString& Ruta, const QString& Tabla, bool UnicoPorMesa = false) {
  // The lambda copies Tabla and UnicoPorMesa because it outlives this call, whose arguments are
  // gone when a request arrives.
  Rutas.InstalarGET(Ruta, TAccesoRuta::Dispositivo, [Tabla, UnicoPorMesa](TSolicitudHttp& s) -> TRespuestaRuta {
    QStringList& p = s.Parametros;
    // The parameter that asks for a single object stays in the list and filters as well: "id=5"
    // gives the row where "id" = '5', and on the orders route "imesa=4" gives one order of table
    // 4.
    const bool unico =
        TieneParametro(p, QStringLiteral("id")) || (UnicoPorMesa && TieneParametro(p, QStringLiteral("imesa")));
    return {200, TablaJSON(Tabla, FiltroDesdeParametros(Tabla, p), unico)};
  });
}

// Rows JSON: the rows opened with the table's filter and order, then DatasetAJSON.
void RutaFilasJSON(TRutasHttp& Rutas, const QString& Ruta, const QString& Tabla) {
  Rutas.InstalarGET(Ruta, TAccesoRuta::Dispositivo, [Tabla](TSolicitudHttp& s) -> TRespuestaRuta {
    QStringList& p = s.Parametros;
    const bool unico = TieneParametro(p, QStringLiteral("id"));
    TQuerySQL q;
    AbrirTablaEnQuery(Tabla, q, FiltroDesdeParametros(Tabla, p));
    return {200, DatasetAJSON(q, unico)};
  });
}

// The quotes keep the T as plain text in Qt's format. The result carries no time zone.
QString Reloj() { return Ahora().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")); }

// The table number of "imesa" as sent, echoed as a JSON string; a non-integer raises after the
// reply text is set, so the dispatcher's 500 replaces it and nothing is handed over.
int MesaDeParametro(const QStringList& p, QString& Respuesta) {
  const QString n = ValorParametro(p, QStringLiteral("imesa"));
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("imesa")).Texto(n).TerminarObjeto();
  Respuesta = QString::fromUtf8(j.Resultado());
  bool ok = false;
  // " 12 " is echoed with its spaces but returned as 12, while "12a" or an empty value raises.
  // Zero and negative numbers pass, so a caller that needs an existing table checks the range
  // itself, as campanaMesas does.
  const int mesa = n.trimmed().toInt(&ok);
  if (!ok) throw Excepcion(QStringLiteral("'") + n + QStringLiteral("' is not a valid integer value"));
  return mesa;
}

// Gives a client the last change and the number of undeleted rows to compare with its own copy.
// With "tabla" it answers for that table alone, otherwise for a fixed list of names.
QString Dml(const QStringList& p) {
  static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  TEscritorJson j;
  if (TieneParametro(p, QStringLiteral("tabla"))) {
    const QString tabla = ValorParametro(p, QStringLiteral("tabla"));
    // A table name cannot be sent as a quoted value, so it must look like an identifier and exist
    // before it is put into the SQL.
    if (!identificador.match(tabla).hasMatch() || !ExisteTabla(tabla))
      throw Excepcion(QStringLiteral("La tabla no existe: ") + tabla);
    const QString t = QLatin1Char('"') + tabla + QLatin1Char('"');
    QString ultimo, cantidad;
    // A row without UpdatedOn counts with the current time here, while the summary further down
    // falls back on InsertedOn. The time covers deleted rows and the count does not, so a deletion
    // lowers the count even if the time stays the same.
    ObtenerValorTablaDesdeFS(QStringLiteral("MAX(COALESCE(UpdatedOn, strftime('%Y-%m-%dT%H:%M:%S', 'now')))"), t, {}, ultimo);
    ObtenerValorTablaDesdeFS(QStringLiteral("COUNT(*)"), t, QStringLiteral("DeletedOn IS NULL"), cantidad);
    j.IniciarObjeto()
        .Clave(QStringLiteral("dml")).Texto(ultimo)
        .Clave(QStringLiteral("last_modified")).Texto(ultimo)
        .Clave(QStringLiteral("count")).Entero(cantidad.toLongLong())
        .Clave(QStringLiteral("table")).Texto(tabla)
        .TerminarObjeto();
    return QString::fromUtf8(j.Resultado());
  }
  // These names are constants, which is why they go into the SQL without the identifier check. A
  // table added here needs the UpdatedOn, InsertedOn and DeletedOn columns that the queries below
  // read.
  static const char* const kTablas[] = {"productos", "productosextendido", "categorias", "familias", "clientes",
                                        "vendedores", "promociones", "tiposcondpago", "empresas", "sucursales"};
  j.IniciarObjeto().Clave(QStringLiteral("sync_info")).IniciarArreglo();
  for (const char* n : kTablas) {
    const QString tabla = QString::fromLatin1(n);
    // The local model has no table for some of the names (categorias): such a name reads as an
    // empty table, so one missing table does not hide the counters of the others.
    QString ultimo, cantidad;
    // For a missing table both texts stay empty, so it is reported with an empty last_modified and
    // a count of 0.
    if (ExisteTabla(tabla)) {
      ObtenerValorTablaDesdeFS(QStringLiteral("MAX(COALESCE(UpdatedOn, InsertedOn))"), tabla, {}, ultimo);
      ObtenerValorTablaDesdeFS(QStringLiteral("COUNT(*)"), tabla, QStringLiteral("DeletedOn IS NULL"), cantidad);
    }
    j.IniciarObjeto()
        .Clave(QStringLiteral("table")).Texto(tabla)
        .Clave(QStringLiteral("last_modified")).Texto(ultimo)
        .Clave(QStringLiteral("count")).Entero(cantidad.toLongLong())
        .TerminarObjeto();
  }
  j.TerminarArreglo().Clave(QStringLiteral("timestamp")).Texto(Reloj()).TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

TRespuestaRuta Vendedores(QStringList& p) {
  // Failures are caught here and not left to the dispatcher, so the client gets a 500 whose
  // "error" and "message" members are fixed texts.
  try {
    const QString filtro = Y(FiltroDesdeParametros(QStringLiteral("Vendedores"), p), QStringLiteral("bActivo = 'T'"));
    const QString r = TablaJSON(QStringLiteral("Vendedores"), filtro, false);
    // An empty text would not be valid JSON, so it becomes an empty list.
    return {200, r.isEmpty() ? QStringLiteral("[]") : r};
  } catch (const std::exception& e) {
    // The failure's text (an unknown column, the SQL error) is for the log only.
    EscribirLogTiempo(QStringLiteral("ERROR en endpoint vendedores: ") + MensajeDe(e));
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("error")).Texto(QStringLiteral("internal_error"))
        .Clave(QStringLiteral("message")).Texto(QStringLiteral("Error interno del servidor")).TerminarObjeto();
    return {500, QString::fromUtf8(j.Resultado())};
  }
}

QString Productos(QStringList& p) {
  // The date is read now because FiltroDesdeParametros takes "fecha" out of p. It is not matched
  // as a column but becomes a lower limit on UpdatedOn.
  const bool conFecha = TieneParametro(p, QStringLiteral("fecha"));
  const QString fecha = ValorParametro(p, QStringLiteral("fecha"));
  const bool unico = TieneParametro(p, QStringLiteral("id"));
  QString filtro = FiltroDesdeParametros(QStringLiteral("Productos"), p);
  // With "id=5" and a date X the filter grows to (("id" = '5') AND UpdatedOn >= 'X') AND bActivo
  // <> 'F'. A row whose UpdatedOn is null fails the comparison, so a request with a date leaves it
  // out.
  if (conFecha) filtro = Y(filtro, QStringLiteral("UpdatedOn >= ") + QuotedStr(fecha));
  filtro = Y(filtro, QStringLiteral("bActivo <> 'F'"));
  return TablaJSON(QStringLiteral("Productos"), filtro, unico);
}

QString Operadores(const QStringList& p) {
  const QString r = TablaJSON(QStringLiteral("Operadores"), QStringLiteral("bActivo <> 'F'"),
                              TieneParametro(p, QStringLiteral("id")));
  // The readers never serve secret columns; the password digest is named here too, so a table
  // where it is not marked secret still keeps it. The supervisor's override code authorises
  // deleting lines and clearing sales: it is a password as much as the digest is.
  return SinColumnasJSON(r, {QStringLiteral("sclave"), QStringLiteral("icodigosupervisor")});
}

// Every column of the table, the image column proxied.
QString ColumnasConImagen(const QString& Tabla, const QString& Imagen, const QString& DireccionLocal) {
  QStringList lista;
  // Naming the columns instead of using * lets the rewritten picture take its own place in the
  // list. The names have no table prefix, so the result suits a SELECT from this table alone, not
  // a join that repeats a name.
  for (const QString& col : ColumnasDeTablaHTTP(Tabla))
    lista << (col.compare(Imagen, Qt::CaseInsensitive) == 0 ? ColumnaImagenSQL(QLatin1Char('"') + col + QLatin1Char('"'), col, DireccionLocal)
                                                            : QLatin1Char('"') + col + QLatin1Char('"'));
  return lista.join(QStringLiteral(", "));
}

}  // namespace

void InstalarLimiteDescuentoHTTP(std::function<double()> Limite) {
  // Replaces any function installed before. Installing an empty one brings the limit back to 100
  // and makes the declared hook count as missing.
  QMutexLocker l(&g_mutexLimite);
  g_limiteDescuento = std::move(Limite);
}

// Each route is given with its name, the kind of caller it admits and its handler. The handlers
// run after this function has returned, so they must not capture references to its variables; what
// they need comes from the request or from globals.
void InstalarRutasDatosHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarGET(QStringLiteral("preferencias"), TAccesoRuta::Dispositivo, [](TSolicitudHttp&) -> TRespuestaRuta {
    return {200, Preferencias()};
  });
  InstalarRutasCatalogoHTTP(Rutas);
  InstalarRutasPreciosHTTP(Rutas);
  InstalarRutasProductosHTTP(Rutas);
  InstalarRutasKDSHTTP(Rutas);
  InstalarRutasTerminalesHTTP(Rutas);
  InstalarRutasEnviarPedidoHTTP(Rutas);
  InstalarRutasVentasHTTP(Rutas);
  RutaTablaJSON(Rutas, QStringLiteral("parametros"), QStringLiteral("Parametros"));
  RutaTablaJSON(Rutas, QStringLiteral("pedidositems"), QStringLiteral("PedidosItems"));
  RutaTablaJSON(Rutas, QStringLiteral("pedidosstock"), QStringLiteral("Pedidosstock"));
  RutaTablaJSON(Rutas, QStringLiteral("pedidos"), QStringLiteral("Pedidos"), true);
  RutaTablaJSON(Rutas, QStringLiteral("clientes"), QStringLiteral("Clientes"));
  RutaTablaJSON(Rutas, QStringLiteral("familias"), QStringLiteral("Familias"));
  RutaTablaJSON(Rutas, QStringLiteral("productosextendido"), QStringLiteral("Productosextendido"));
  RutaTablaJSON(Rutas, QStringLiteral("promociones"), QStringLiteral("Promociones"));
  RutaTablaJSON(Rutas, QStringLiteral("sucursales"), QStringLiteral("Sucursales"));
  RutaFilasJSON(Rutas, QStringLiteral("tiposcondpago"), QStringLiteral("TiposCondPago"));
  RutaFilasJSON(Rutas, QStringLiteral("cuotasxcondpago"), QStringLiteral("CuotasXCondPago"));
  // This is the same table as "pedidos", but here "imesa" only filters: the reply stays an array
  // unless "id" is sent.
  RutaFilasJSON(Rutas, QStringLiteral("pedidosweb"), QStringLiteral("Pedidos"));

  Rutas.InstalarGET(QStringLiteral("comentarios"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
    return {200, TablaJSON(QStringLiteral("Comentarios"), QStringLiteral("DeletedOn IS NULL"), false)};
  });
  Rutas.InstalarGET(QStringLiteral("buscarSucursalesPorDominio"), TAccesoRuta::Publico,
                    [](TSolicitudHttp&) -> TRespuestaRuta {
                      TQuerySQL q;
                      AbrirTablaEnQuery(QStringLiteral("Sucursales"), q, {});
                      return {200, DatasetAJSON(q, false)};
                    });
  Rutas.InstalarGET(QStringLiteral("buscarTurnosPorDominioSucursal"), TAccesoRuta::Publico,
                    [](TSolicitudHttp&) -> TRespuestaRuta {
                      return {200, kTurnoFijo};
                    });
  Rutas.InstalarGET(
      QStringLiteral("buscarFamiliasPorDominio"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
        TQuerySQL t;
        // EXISTS gives a family once however many products match, and leaves out a family with
        // nothing to offer. Null and empty company ids count as equal. The CASE puts favourites
        // first and a null favourite among the rest.
        AbrirConsultaHTTP(QStringLiteral(
            "SELECT f.ID AS id, f.sFamilia AS sfamilia, f.sUrlImage1 AS surlimage1 FROM Familias f "
            "WHERE EXISTS (SELECT 1 FROM Productos p WHERE p.idFamilia = f.ID AND p.bActivo = 'T' AND p.DeletedOn IS NULL "
            "AND p.sTipoProducto IN ('P', 'S', 'R') AND COALESCE(p.bPublicarWeb, 'T') <> 'F' "
            "AND COALESCE(p.idEmpresa, '') = COALESCE(f.idEmpresa, '')) "
            "ORDER BY CASE WHEN f.bFavorito = 'T' THEN 0 ELSE 1 END, UPPER(f.sFamilia)"), t);
        return {200, DatasetAJSON(t, false)};
      });
  Rutas.InstalarGET(
      QStringLiteral("buscarPromocionesPorDominio"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
        TQuerySQL q;
        AbrirConsultaHTTP(
            QStringLiteral("SELECT ") +
                ColumnasConImagen(QStringLiteral("Promociones"), QStringLiteral("sUrlImage1"), s.DireccionLocal) +
                QStringLiteral(" FROM Promociones WHERE bActivo = 'T' AND DeletedOn IS NULL ORDER BY sDescripcion"),
            q);
        return {200, DatasetAJSON(q, false)};
      });
  Rutas.InstalarGET(
      QStringLiteral("buscarOpcionalesPorProducto"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
        QStringList& p = s.Parametros;
        TQuerySQL t;
        // idProductoExtendido is the product asked about and idProducto the optional one. The id
        // in the reply belongs to the linking row while the name comes from the optional product,
        // and the inner join drops optional products that are not active.
        AbrirConsultaHTTP(QStringLiteral(
            "SELECT e.id AS id, o.sNombre AS snombre FROM Productosextendido e JOIN Productos o ON o.id = e.idProducto "
            "AND o.bActivo = 'T' WHERE e.stipoextendido = 'O' AND e.bActivo = 'T' AND e.DeletedOn IS NULL "
            "AND e.idProductoExtendido = ") + QuotedStr(ValorParametro(p, QStringLiteral("producto"))), t);
        return {200, DatasetAJSON(t, false)};
      });
  Rutas.InstalarGET(
      QStringLiteral("buscarPedidosItems"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
        QStringList& p = s.Parametros;
        TQuerySQL t;
        // The LEFT JOIN keeps an item whose product row is gone; its picture is then null and is
        // written as an empty string. i.* also brings the item's memo columns, which
        // DatasetAJSONSinMemo leaves out of the reply.
        AbrirConsultaHTTP(
            QStringLiteral("SELECT i.*, ") +
                ColumnaImagenSQL(QStringLiteral("pr.sUrlImage1"), QStringLiteral("surlimage1"), s.DireccionLocal) +
                QStringLiteral(" FROM PedidosItems i JOIN Pedidos pe ON pe.id = i.idPedido "
                               "LEFT JOIN Productos pr ON pr.id = i.idProducto WHERE pe.iMesa = ") +
                QuotedStr(ValorParametro(p, QStringLiteral("imesa"))) +
                QStringLiteral(" AND i.DeletedOn IS NULL AND pe.DeletedOn IS NULL ORDER BY i.idNumLinea"),
            t);
        return {200, DatasetAJSONSinMemo(t, TieneParametro(p, QStringLiteral("id")))};
      });
  Rutas.InstalarGET(QStringLiteral("mesasocupadas"), TAccesoRuta::Dispositivo, [](TSolicitudHttp&) -> TRespuestaRuta {
    TQuerySQL q;
    AbrirTablaEnQuery(QStringLiteral("Pedidos"), q, QStringLiteral("iMesa > 0"));
    // The query opens whole orders but only these members are written, so a client that needs
    // another column must have it added to this list.
    return {200, DatasetAJSONColumnas(q,
                                      {QStringLiteral("imesa"), QStringLiteral("rtotneto"), QStringLiteral("rtotbruto"),
                                       QStringLiteral("snombre"), QStringLiteral("iestado"), QStringLiteral("fcarga")},
                                      false)};
  });
  Rutas.InstalarGET(QStringLiteral("precioproductos"), TAccesoRuta::Publico, EndpointPrecioProductos);
  Rutas.InstalarGET(QStringLiteral("listaprecios"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
    // A default list of zero or less is reported as list 1.
    const int lista = iListaDePreciosPredeterminada > 0 ? iListaDePreciosPredeterminada : 1;
    return {200, QStringLiteral("{\"lista\":%1}").arg(lista)};
  });
  Rutas.InstalarGET(
      QStringLiteral("health"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("status")).Texto(QStringLiteral("ok"))
            .Clave(QStringLiteral("timestamp")).Texto(Reloj()).TerminarObjeto();
        return {200, QString::fromUtf8(j.Resultado())};
      });
  Rutas.InstalarGET(QStringLiteral("permisos"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
    return {200, QStringLiteral("{\"productos\":true,\"inventario\":true,\"cierremesa\":true}")};
  });
  Rutas.InstalarGET(QStringLiteral("dml"), TAccesoRuta::Dispositivo, [](TSolicitudHttp& s) -> TRespuestaRuta {
    QStringList& p = s.Parametros;
    return {200, Dml(p)};
  });
  Rutas.InstalarGET(QStringLiteral("vendedores"), TAccesoRuta::Dispositivo,
                    [](TSolicitudHttp& s) { return Vendedores(s.Parametros); });
  // The same handler is installed under both spellings, so a change to it reaches clients that use
  // either.
  for (const QString& nombre : {QStringLiteral("productos"), QStringLiteral("Productos")})
    Rutas.InstalarGET(nombre, TAccesoRuta::Dispositivo, [](TSolicitudHttp& s) -> TRespuestaRuta {
      QStringList& p = s.Parametros;
      return {200, Productos(p)};
    });
  Rutas.InstalarGET(QStringLiteral("operadores"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
    QStringList& p = s.Parametros;
    return {200, Operadores(p)};
  });
  Rutas.InstalarGET(
      QStringLiteral("rangomesas"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
        TEscritorJson j;
        j.IniciarObjeto()
            .Clave(QStringLiteral("RangoDeMesas")).Booleano(RangoDeMesas)
            .Clave(QStringLiteral("RangoDeMesasDesde")).Entero(RangoDeMesasDesde)
            .Clave(QStringLiteral("RangoDeMesasHasta")).Entero(RangoDeMesasHasta)
            .Clave(QStringLiteral("CantidadDeMesas")).Entero(iCantidadDeMesas)
            .TerminarObjeto();
        return {200, QString::fromUtf8(j.Resultado())};
      });
  Rutas.InstalarGET(QStringLiteral("mesaactualizada"), TAccesoRuta::Publico,
                    [](TSolicitudHttp& s) -> TRespuestaRuta {
                      QString r;
                      // The number is parsed while the argument is evaluated, so a bad one raises
                      // before the main window is told anything.
                      s.Entrega.ActualizarMesaEnMain(MesaDeParametro(s.Parametros, r));
                      return {200, r};
                    });
  // A guest at the table calls the waiter: anyone may, so the call is answered at once and the
  // till shows one notice per table a minute however often the button is pressed.
  Rutas.InstalarGET(QStringLiteral("campanaMesas"), TAccesoRuta::Publico, [](TSolicitudHttp& s) -> TRespuestaRuta {
    QString r;
    const int mesa = MesaDeParametro(s.Parametros, r);
    // Only a table the shop has: invented numbers would each open a notice of their own.
    const int ultima = std::max(iCantidadDeMesas, RangoDeMesas ? RangoDeMesasHasta : 0);
    // ultima is the larger of the two settings: 20 tables and a range up to 45 give 45. With
    // neither set it is 0 and kMesaMaximaSinCantidad applies. A number outside the limits gets the
    // usual 200 reply with its echo, but no notice.
    if (mesa < 1 || mesa > (ultima > 0 ? ultima : kMesaMaximaSinCantidad)) return {200, r};
    // The caller's address is counted before the table: the 21st call in a minute from one address
    // stops here and does not use up the table's single notice.
    if (!AdmitirEnElMinuto(QStringLiteral("campanaMesas ") + s.DireccionRemota, kLlamadasCampanaPorOrigen)) return {200, r};
    // This key holds no address, so two phones at the same table share one notice a minute. The
    // repeated call still gets the normal reply.
    if (!AdmitirEnElMinuto(QStringLiteral("campanaMesas mesa ") + QString::number(mesa), 1)) return {200, r};
    s.Entrega.AvisarAtencionEnMesaSinEsperar(mesa);
    return {200, r};
  });
}

void DeclararGanchosDatosHTTP() {
  // Without it the waiters' app is told any discount up to 100% is allowed, whatever the shop set.
  DeclararGancho(QStringLiteral("LimiteDescuentoHTTP"), TNecesidadGancho::Requerido, [] {
    // Only tests whether a function is installed, without calling it. The lock is needed because
    // the test may run while another thread is installing one.
    QMutexLocker l(&g_mutexLimite);
    return static_cast<bool>(g_limiteDescuento);
  });
}
