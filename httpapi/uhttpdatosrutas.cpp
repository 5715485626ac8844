#include "httpapi/uhttpdatosrutas.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_lectores.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatos.h"
#include "httpapi/uhttpenviarpedido.h"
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

namespace {

QMutex g_mutexLimite;
std::function<double()> g_limiteDescuento;

double LimiteDescuento() {
  std::function<double()> f;
  {
    QMutexLocker l(&g_mutexLimite);
    f = g_limiteDescuento;
  }
  return f ? f() : 100.0;
}

QString Preferencias() {
  TEscritorJson j;
  j.IniciarObjeto()
      .Clave(QStringLiteral("inicio_cod_barras")).Texto(CodeBarIncio)
      .Clave(QStringLiteral("codigo_contiene")).Entero(CodeBarContiene)
      .Clave(QStringLiteral("codigo_formato")).Entero(CodeBarFormato)
      .Clave(QStringLiteral("tope_descuento")).Double(LimiteDescuento())
      .Clave(QStringLiteral("codigo_decimales")).Entero(CodeBarDecimales)
      .TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

const QString kTurnoFijo = QStringLiteral(
    "[{\"sdescripcion\":\"\",\"blunes\":\"T\",\"bmartes\":\"T\",\"bmiercoles\":\"T\",\"bjueves\":\"T\",\"bviernes\":\"T\","
    "\"bsabado\":\"T\",\"bdomingo\":\"T\",\"shoradesde\":\"00:00\",\"shorahasta\":\"23:59\"}]");

QString TablaJSON(const QString& Tabla, const QString& Filtro, bool Unico) {
  QString valor;
  ObtenerTablaComoJSON(Tabla, Filtro, Unico, valor);
  return valor;
}

QString Y(const QString& a, const QString& b) {
  if (a.isEmpty()) return b;
  if (b.isEmpty()) return a;
  return QLatin1Char('(') + a + QStringLiteral(") AND ") + b;
}

// A simple table route: table JSON filtered by the parameters, single by "id".
void RutaTablaJSON(const QString& Ruta, const QString& Tabla, bool UnicoPorMesa = false) {
  InstalarRutaGET(
      Ruta,
      [Tabla, UnicoPorMesa](TTCPHttpThrd&, const QString&, QStringList& p, int&) {
        const bool unico = TieneParametro(p, QStringLiteral("id")) || (UnicoPorMesa && TieneParametro(p, QStringLiteral("imesa")));
        return TablaJSON(Tabla, FiltroDesdeParametros(Tabla, p), unico);
      },
      true);
}

// Rows JSON: the rows opened with the table's filter and order, then DatasetAJSON.
void RutaFilasJSON(const QString& Ruta, const QString& Tabla) {
  InstalarRutaGET(
      Ruta,
      [Tabla](TTCPHttpThrd&, const QString&, QStringList& p, int&) {
        const bool unico = TieneParametro(p, QStringLiteral("id"));
        TQuerySQL q;
        AbrirTablaEnQuery(Tabla, q, FiltroDesdeParametros(Tabla, p));
        return DatasetAJSON(q, unico);
      },
      true);
}

QString Reloj() { return Ahora().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")); }

// The table number of "imesa" as sent, echoed as a JSON string; a non-integer raises after the
// reply text is set, so the dispatcher's 500 replaces it and nothing is handed over.
int MesaDeParametro(const QStringList& p, QString& Respuesta) {
  const QString n = ValorParametro(p, QStringLiteral("imesa"));
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("imesa")).Texto(n).TerminarObjeto();
  Respuesta = QString::fromUtf8(j.Resultado());
  bool ok = false;
  const int mesa = n.trimmed().toInt(&ok);
  if (!ok) throw Excepcion(QStringLiteral("'") + n + QStringLiteral("' is not a valid integer value"));
  return mesa;
}

QString Dml(const QStringList& p) {
  static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  TEscritorJson j;
  if (TieneParametro(p, QStringLiteral("tabla"))) {
    const QString tabla = ValorParametro(p, QStringLiteral("tabla"));
    if (!identificador.match(tabla).hasMatch() || !ExisteTabla(tabla))
      throw Excepcion(QStringLiteral("La tabla no existe: ") + tabla);
    const QString t = QLatin1Char('"') + tabla + QLatin1Char('"');
    QString ultimo, cantidad;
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
  static const char* const kTablas[] = {"productos", "productosextendido", "categorias", "familias", "clientes",
                                        "vendedores", "promociones", "tiposcondpago", "empresas", "sucursales"};
  j.IniciarObjeto().Clave(QStringLiteral("sync_info")).IniciarArreglo();
  for (const char* n : kTablas) {
    const QString tabla = QString::fromLatin1(n);
    // The local model has no table for some of the names (categorias): such a name reads as an
    // empty table, so one missing table does not hide the counters of the others.
    QString ultimo, cantidad;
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

QString Vendedores(QStringList& p, int& Estado) {
  try {
    const QString filtro = Y(FiltroDesdeParametros(QStringLiteral("Vendedores"), p), QStringLiteral("bActivo = 'T'"));
    const QString r = TablaJSON(QStringLiteral("Vendedores"), filtro, false);
    return r.isEmpty() ? QStringLiteral("[]") : r;
  } catch (const std::exception& e) {
    Estado = 500;
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("error")).Texto(QStringLiteral("internal_error"))
        .Clave(QStringLiteral("message")).Texto(MensajeDe(e)).TerminarObjeto();
    return QString::fromUtf8(j.Resultado());
  }
}

QString Productos(QStringList& p) {
  const bool conFecha = TieneParametro(p, QStringLiteral("fecha"));
  const QString fecha = ValorParametro(p, QStringLiteral("fecha"));
  const bool unico = TieneParametro(p, QStringLiteral("id"));
  QString filtro = FiltroDesdeParametros(QStringLiteral("Productos"), p);
  if (conFecha) filtro = Y(filtro, QStringLiteral("UpdatedOn >= ") + QuotedStr(fecha));
  filtro = Y(filtro, QStringLiteral("bActivo <> 'F'"));
  return TablaJSON(QStringLiteral("Productos"), filtro, unico);
}

QString Operadores(const QStringList& p) {
  const QString r = TablaJSON(QStringLiteral("Operadores"), QStringLiteral("bActivo <> 'F'"),
                              TieneParametro(p, QStringLiteral("id")));
  // The readers never serve secret columns; the password digest is named here too, so a table
  // where it is not marked secret still keeps it.
  rapidjson::Document d;
  d.Parse(r.toUtf8().constData());
  if (d.HasParseError()) return r;
  auto quitar = [](rapidjson::Value& o) {
    if (!o.IsObject()) return;
    for (auto it = o.MemberBegin(); it != o.MemberEnd();) {
      if (QString::fromUtf8(it->name.GetString()).compare(QLatin1String("sclave"), Qt::CaseInsensitive) == 0)
        it = o.EraseMember(it);
      else ++it;
    }
  };
  if (d.IsArray()) for (auto& o : d.GetArray()) quitar(o);
  else quitar(d);
  return QString::fromUtf8(JsonSerializar(d));
}

// Every column of the table, the image column proxied.
QString ColumnasConImagen(const QString& Tabla, const QString& Imagen, const QString& DireccionLocal) {
  QStringList lista;
  for (const QString& col : ColumnasDeTablaHTTP(Tabla))
    lista << (col.compare(Imagen, Qt::CaseInsensitive) == 0 ? ColumnaImagenSQL(QLatin1Char('"') + col + QLatin1Char('"'), col, DireccionLocal)
                                                            : QLatin1Char('"') + col + QLatin1Char('"'));
  return lista.join(QStringLiteral(", "));
}

}  // namespace

void InstalarLimiteDescuentoHTTP(std::function<double()> Limite) {
  QMutexLocker l(&g_mutexLimite);
  g_limiteDescuento = std::move(Limite);
}

void InstalarRutasDatosHTTP() {
  InstalarRutaGET(
      QStringLiteral("preferencias"), [](TTCPHttpThrd&, const QString&, QStringList&, int&) { return Preferencias(); }, true);
  InstalarRutasCatalogoHTTP();
  InstalarRutasPreciosHTTP();
  InstalarRutasProductosHTTP();
  InstalarRutasKDSHTTP();
  InstalarRutasTerminalesHTTP();
  InstalarRutasEnviarPedidoHTTP();
  RutaTablaJSON(QStringLiteral("parametros"), QStringLiteral("Parametros"));
  RutaTablaJSON(QStringLiteral("pedidositems"), QStringLiteral("PedidosItems"));
  RutaTablaJSON(QStringLiteral("pedidosstock"), QStringLiteral("Pedidosstock"));
  RutaTablaJSON(QStringLiteral("pedidos"), QStringLiteral("Pedidos"), true);
  RutaTablaJSON(QStringLiteral("clientes"), QStringLiteral("Clientes"));
  RutaTablaJSON(QStringLiteral("familias"), QStringLiteral("Familias"));
  RutaTablaJSON(QStringLiteral("productosextendido"), QStringLiteral("Productosextendido"));
  RutaTablaJSON(QStringLiteral("promociones"), QStringLiteral("Promociones"));
  RutaTablaJSON(QStringLiteral("sucursales"), QStringLiteral("Sucursales"));
  RutaFilasJSON(QStringLiteral("tiposcondpago"), QStringLiteral("TiposCondPago"));
  RutaFilasJSON(QStringLiteral("cuotasxcondpago"), QStringLiteral("CuotasXCondPago"));
  RutaFilasJSON(QStringLiteral("pedidosweb"), QStringLiteral("Pedidos"));

  InstalarRutaGET(
      QStringLiteral("comentarios"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        return TablaJSON(QStringLiteral("Comentarios"), QStringLiteral("DeletedOn IS NULL"), false);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("buscarSucursalesPorDominio"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        TQuerySQL q;
        AbrirTablaEnQuery(QStringLiteral("Sucursales"), q, {});
        return DatasetAJSON(q, false);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("buscarTurnosPorDominioSucursal"), [](TTCPHttpThrd&, const QString&, QStringList&, int&) { return kTurnoFijo; },
      false);
  InstalarRutaGET(
      QStringLiteral("buscarFamiliasPorDominio"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        TQuerySQL t;
        AbrirConsultaHTTP(QStringLiteral(
            "SELECT f.ID AS id, f.sFamilia AS sfamilia, f.sUrlImage1 AS surlimage1 FROM Familias f "
            "WHERE EXISTS (SELECT 1 FROM Productos p WHERE p.idFamilia = f.ID AND p.bActivo = 'T' AND p.DeletedOn IS NULL "
            "AND p.sTipoProducto IN ('P', 'S', 'R') AND COALESCE(p.bPublicarWeb, 'T') <> 'F' "
            "AND COALESCE(p.idEmpresa, '') = COALESCE(f.idEmpresa, '')) "
            "ORDER BY CASE WHEN f.bFavorito = 'T' THEN 0 ELSE 1 END, UPPER(f.sFamilia)"), t);
        return DatasetAJSON(t, false);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("buscarPromocionesPorDominio"),
      [](TTCPHttpThrd& c, const QString&, QStringList&, int&) {
        TQuerySQL q;
        AbrirConsultaHTTP(QStringLiteral("SELECT ") +
                              ColumnasConImagen(QStringLiteral("Promociones"), QStringLiteral("sUrlImage1"), c.DireccionLocal()) +
                              QStringLiteral(" FROM Promociones WHERE bActivo = 'T' AND DeletedOn IS NULL ORDER BY sDescripcion"),
                          q);
        return DatasetAJSON(q, false);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("buscarOpcionalesPorProducto"),
      [](TTCPHttpThrd&, const QString&, QStringList& p, int&) {
        TQuerySQL t;
        AbrirConsultaHTTP(QStringLiteral(
            "SELECT e.id AS id, o.sNombre AS snombre FROM Productosextendido e JOIN Productos o ON o.id = e.idProducto "
            "AND o.bActivo = 'T' WHERE e.stipoextendido = 'O' AND e.bActivo = 'T' AND e.DeletedOn IS NULL "
            "AND e.idProductoExtendido = ") + QuotedStr(ValorParametro(p, QStringLiteral("producto"))), t);
        return DatasetAJSON(t, false);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("buscarPedidosItems"),
      [](TTCPHttpThrd& c, const QString&, QStringList& p, int&) {
        TQuerySQL t;
        AbrirConsultaHTTP(QStringLiteral("SELECT i.*, ") +
            ColumnaImagenSQL(QStringLiteral("pr.sUrlImage1"), QStringLiteral("surlimage1"), c.DireccionLocal()) + QStringLiteral(
            " FROM PedidosItems i JOIN Pedidos pe ON pe.id = i.idPedido "
            "LEFT JOIN Productos pr ON pr.id = i.idProducto WHERE pe.iMesa = ") +
            QuotedStr(ValorParametro(p, QStringLiteral("imesa"))) + QStringLiteral(" ORDER BY i.iRenglon"), t);
        return DatasetAJSONSinMemo(t, TieneParametro(p, QStringLiteral("id")));
      },
      false);
  InstalarRutaGET(
      QStringLiteral("mesasocupadas"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        TQuerySQL q;
        AbrirTablaEnQuery(QStringLiteral("Pedidos"), q, QStringLiteral("iMesa > 0"));
        return DatasetAJSONColumnas(q, {QStringLiteral("imesa"), QStringLiteral("rtotneto"), QStringLiteral("rtotbruto"),
                                        QStringLiteral("snombre"), QStringLiteral("iestado"), QStringLiteral("fcarga")},
                                    false);
      },
      true);
  InstalarRutaGET(
      QStringLiteral("precioproductos"),
      [](TTCPHttpThrd&, const QString&, QStringList& p, int&) {
        TQuerySQL q;
        AbrirTablaEnQuery(QStringLiteral("Productos"), q, FiltroODesdeParametros(QStringLiteral("Productos"), p));
        return DatasetAJSONColumnas(q, {QStringLiteral("scodproducto"), QStringLiteral("snombre"), QStringLiteral("rpreciou"),
                                        QStringLiteral("sean"), QStringLiteral("sean2"), QStringLiteral("surlimage1")},
                                    false);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("listaprecios"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        const int lista = iListaDePreciosPredeterminada > 0 ? iListaDePreciosPredeterminada : 1;
        return QStringLiteral("{\"lista\":%1}").arg(lista);
      },
      false);
  InstalarRutaGET(
      QStringLiteral("health"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("status")).Texto(QStringLiteral("ok"))
            .Clave(QStringLiteral("timestamp")).Texto(Reloj()).TerminarObjeto();
        return QString::fromUtf8(j.Resultado());
      },
      false);
  InstalarRutaGET(
      QStringLiteral("permisos"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        return QStringLiteral("{\"productos\":true,\"inventario\":true,\"cierremesa\":true}");
      },
      false);
  InstalarRutaGET(
      QStringLiteral("dml"), [](TTCPHttpThrd&, const QString&, QStringList& p, int&) { return Dml(p); }, true);
  InstalarRutaGET(
      QStringLiteral("vendedores"), [](TTCPHttpThrd&, const QString&, QStringList& p, int& e) { return Vendedores(p, e); },
      true);
  for (const QString& nombre : {QStringLiteral("productos"), QStringLiteral("Productos")})
    InstalarRutaGET(
        nombre, [](TTCPHttpThrd&, const QString&, QStringList& p, int&) { return Productos(p); }, true);
  InstalarRutaGET(
      QStringLiteral("operadores"), [](TTCPHttpThrd&, const QString&, QStringList& p, int&) { return Operadores(p); },
      false);
  InstalarRutaGET(
      QStringLiteral("rangomesas"),
      [](TTCPHttpThrd&, const QString&, QStringList&, int&) {
        TEscritorJson j;
        j.IniciarObjeto()
            .Clave(QStringLiteral("RangoDeMesas")).Booleano(RangoDeMesas)
            .Clave(QStringLiteral("RangoDeMesasDesde")).Entero(RangoDeMesasDesde)
            .Clave(QStringLiteral("RangoDeMesasHasta")).Entero(RangoDeMesasHasta)
            .Clave(QStringLiteral("CantidadDeMesas")).Entero(iCantidadDeMesas)
            .TerminarObjeto();
        return QString::fromUtf8(j.Resultado());
      },
      false);
  InstalarRutaGET(
      QStringLiteral("mesaactualizada"),
      [](TTCPHttpThrd& c, const QString&, QStringList& p, int&) {
        QString r;
        c.NumeroMesa = MesaDeParametro(p, r);
        c.ActualizarMesaEnMain();
        return r;
      },
      false);
  InstalarRutaGET(
      QStringLiteral("campanaMesas"),
      [](TTCPHttpThrd& c, const QString&, QStringList& p, int&) {
        QString r;
        c.NumeroMesa = MesaDeParametro(p, r);
        c.AvisarAtencionEnMesaEnMain();
        return r;
      },
      false);
}
