// The data routes that derive their rows: the company's public data with its credentials masked
// inside the database, the generic customers, the balance, the table-order catalogue and the
// products still to be counted today.
#include "httpapi/uhttpdatosrutas.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_lectores.h"
#include "data/reloj.h"
#include "httpapi/uhttpdatos.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/sqlbd.h"
#include "settings/udatosempresa.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace {

QString Columna(const QString& c) { return QLatin1Char('"') + c + QLatin1Char('"'); }

// The two names compared here count as credentials whether or not EsColumnaSecreta marks them; the
// result decides what Empresas masks.
bool EsCredencialEmpresa(const QString& c) {
  return c.compare(QLatin1String("mpclient_id"), Qt::CaseInsensitive) == 0 ||
         c.compare(QLatin1String("mpclient_secret"), Qt::CaseInsensitive) == 0 || EsColumnaSecreta(c);
}

// The Empresas rows with every credential column read as "T" when set, computed in the SELECT
// so that no credential leaves the database.
QString Empresas(const QString& DireccionLocal, bool Publica, bool Unico) {
  // The select list follows the schema, so a column added to the table is served without a change
  // here, and masked only if EsCredencialEmpresa recognises it.
  const QStringList columnas = ColumnasDeTablaHTTP(QStringLiteral("Empresas"));
  QStringList lista;
  bool conBorrado = false;
  for (const QString& col : columnas) {
    const QString n = Columna(col);
    // The deletion filter is added only when the table has the column, since naming a missing one
    // would make the query fail.
    if (col.compare(QLatin1String("DeletedOn"), Qt::CaseInsensitive) == 0) conBorrado = true;
    if (col.compare(QLatin1String("sLogoWeb"), Qt::CaseInsensitive) == 0) {
      lista << ColumnaImagenSQL(n, col, DireccionLocal);
    } else if (EsCredencialEmpresa(col)) {
      // The alias keeps the column's own name, so the client finds the mark under the member it
      // already knows.
      lista << QStringLiteral("CASE WHEN COALESCE(%1, '') <> '' THEN 'T' ELSE '' END AS %1").arg(n);
    } else if (!Publica && col.compare(QLatin1String("iCantidadMeseros"), Qt::CaseInsensitive) == 0) {
      lista << QStringLiteral("COALESCE(%1, 0) AS %1").arg(n);
    } else if (Publica && col.compare(QLatin1String("sRazonSocial"), Qt::CaseInsensitive) == 0 &&
               columnas.contains(QStringLiteral("sNombreFantasia"), Qt::CaseInsensitive)) {
      // The public reply carries the trade name under the legal name's member, and falls back on
      // the legal name when the trade name is null or empty.
      lista << QStringLiteral("CASE WHEN COALESCE(sNombreFantasia, '') <> '' THEN sNombreFantasia ELSE %1 END AS %1").arg(n);
    } else {
      lista << n;
    }
  }
  QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM Empresas");
  if (conBorrado) sql += QStringLiteral(" WHERE DeletedOn IS NULL");
  TQuerySQL t;
  AbrirConsultaHTTP(sql, t);
  return DatasetAJSON(t, Unico);
}

// Finds the id first, then reads the whole row by it. ORDER BY and LIMIT travel at the end of the
// filter text, so among several matches the lowest sCodCliente wins. When no active client meets
// Condicion, the first active one in the same order answers instead. Condicion enters the SQL as
// it is, so callers must quote the values in it.
QString ClientePorCondicion(const QString& Condicion) {
  const QString activo = QStringLiteral("bActivo = 'T' AND DeletedOn IS NULL");
  QString id;
  ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                           activo + QStringLiteral(" AND ") + Condicion + QStringLiteral(" ORDER BY sCodCliente LIMIT 1"), id);
  if (id.isEmpty())
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Clientes"),
                             activo + QStringLiteral(" ORDER BY sCodCliente LIMIT 1"), id);
  QString r;
  ObtenerTablaComoJSON(QStringLiteral("Clientes"), QStringLiteral("id = ") + QuotedStr(id), true, r);
  return r;
}

int EnteroNoNegativo(const QStringList& p, const QString& Nombre, int Defecto) {
  if (!TieneParametro(p, Nombre)) return Defecto;
  bool ok = false;
  const int n = ValorParametro(p, Nombre).trimmed().toInt(&ok);
  // "abc" and "-5" give Defecto and " 25 " gives 25. Zero is kept, so "ilimit=0" asks for no rows.
  return ok && n >= 0 ? n : Defecto;
}

QString ProductosPorDominio(const QString& DireccionLocal, const QStringList& p) {
  // List 1 or lower reads rPrecioU, list 3 reads rPrecioU3. The name is checked against the schema
  // before it enters the SQL, so a list without a column raises a message that names it.
  const QString precio =
      iListaDePreciosOrder <= 1 ? QStringLiteral("rPrecioU") : QStringLiteral("rPrecioU") + QString::number(iListaDePreciosOrder);
  const QStringList columnas = ColumnasDeTablaHTTP(QStringLiteral("Productos"));
  if (!columnas.contains(precio, Qt::CaseInsensitive))
    throw Excepcion(QStringLiteral("La lista de precios no existe: ") + precio);
  // Every column, the picture proxied, the stock unbounded and, for another list, its price
  // under the base price's name.
  QStringList lista;
  // The stock and the picture become expressions without a declared type, so EscribirCampo writes
  // them by value: the fixed stock goes out as "9999999.000000". A price taken from another list
  // is still a plain column under an alias.
  for (const QString& col : columnas) {
    const QString n = QStringLiteral("p.") + Columna(col);
    if (col.compare(QLatin1String("sUrlImage1"), Qt::CaseInsensitive) == 0)
      lista << ColumnaImagenSQL(n, col, DireccionLocal);
    else if (col.compare(QLatin1String("rStock"), Qt::CaseInsensitive) == 0) lista << QStringLiteral("9999999.0 AS ") + Columna(col);
    else if (col.compare(QLatin1String("rPrecioU"), Qt::CaseInsensitive) == 0 && precio != QLatin1String("rPrecioU"))
      lista << QStringLiteral("p.") + Columna(precio) + QStringLiteral(" AS ") + Columna(col);
    else lista << n;
  }
  // A null price counts as 0 and leaves the product out, while a null bPublicarWeb counts as
  // published. The column list and the price name are filled in by one arg call, so the text of
  // the list is not scanned for place markers.
  QString sql = QStringLiteral(
      "SELECT %1, CASE WHEN EXISTS (SELECT 1 FROM Productosextendido e WHERE e.idProductoExtendido = p.id "
      "AND e.bActivo = 'T' AND e.sTipoExtendido = 'O' AND e.DeletedOn IS NULL) THEN 'Y' ELSE 'N' END AS btieneopcionales "
      "FROM Productos p WHERE p.sTipoProducto IN ('P', 'R') AND p.bActivo = 'T' AND p.DeletedOn IS NULL "
      "AND COALESCE(p.%2, 0) > 0 AND COALESCE(p.bPublicarWeb, 'T') <> 'F'").arg(lista.join(QStringLiteral(", ")), Columna(precio));
  if (TieneParametro(p, QStringLiteral("categoria")))
    sql += QStringLiteral(" AND p.idFamilia = ") + QuotedStr(ValorParametro(p, QStringLiteral("categoria")));
  // instr looks for the plain text, so a '%' or '_' in the search is no wildcard, as it would be
  // with LIKE.
  if (TieneParametro(p, QStringLiteral("nombre")))
    sql += QStringLiteral(" AND instr(UPPER(p.sNombre), UPPER(") + QuotedStr(ValorParametro(p, QStringLiteral("nombre"))) +
           QStringLiteral(")) > 0");
  // Descending order puts 'T' before 'F', so favourites come first. arg works on this piece alone,
  // which leaves a '%' in the name searched above intact. Without parameters the first 100 rows
  // are served.
  sql += QStringLiteral(" ORDER BY p.bFavorito DESC, UPPER(p.sNombre) LIMIT %1 OFFSET %2")
             .arg(EnteroNoNegativo(p, QStringLiteral("ilimit"), 100))
             .arg(EnteroNoNegativo(p, QStringLiteral("ioffset"), 0));
  TQuerySQL t;
  AbrirConsultaHTTP(sql, t);
  return DatasetAJSON(t, false);
}

// The ids of today's count files; a file that cannot be read is logged and skipped.
QStringList IdsContadosHoy() {
  // The name carries the day, so older counts stop matching when the date changes, and the prefix
  // taken from RealmLogin limits the search to that realm's files.
  const QString prefijo = NombreArchivoRealm(RealmLogin) + QStringLiteral("_inventario_") +
                          Ahora().toString(QStringLiteral("yy-MM-dd")) + QLatin1Char('_');
  QStringList ids;
  const QDir carpeta(CarpetaDatos());
  for (const QString& nombre : carpeta.entryList({prefijo + QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    QFile f(carpeta.filePath(nombre));
    TJsonDocumento d;
    QString error;
    // One error text serves the three checks of opening, parsing and shape. Empty means the file
    // can be used, which is why a parse failure without a message is given one.
    if (!f.open(QIODevice::ReadOnly)) error = f.errorString();
    else if (!JsonParsear(f.readAll(), d, &error)) {
      if (error.isEmpty()) error = QStringLiteral("JSON inválido");
    } else if (!d.IsObject() || !JsonMiembro(d, "datos") || !JsonMiembro(d, "datos")->IsArray()) {
      error = QStringLiteral("sin arreglo \"datos\"");
    }
    if (!error.isEmpty()) {
      EscribirLog(QStringLiteral("productosultimomesdeventas: ") + nombre + QStringLiteral(": ") + error);
      continue;
    }
    // The checks above make "datos" an array here. The ids are quoted now because they are joined
    // into the statement as they stand; a product counted in two files appears twice, which NOT IN
    // tolerates.
    for (const auto& e : JsonMiembro(d, "datos")->GetArray())
      if (e.IsObject()) ids << QuotedStr(JsonTexto(e, QStringLiteral("idproducto")));
  }
  return ids;
}

QString ProductosPorContar() {
  const QStringList ids = IdsContadosHoy();
  // The limit is text with the year first, so the comparison follows time only while InsertedOn is
  // stored in the same layout.
  QString sql = QStringLiteral(
      "SELECT * FROM Productos WHERE DeletedOn IS NULL AND id IN (SELECT idProducto FROM VentasItems "
      "WHERE InsertedOn >= strftime('%Y-%m-%dT%H:%M:%S', 'now', '-30 days'))");
  // With nothing counted today the condition is left out, and every product sold in the period is
  // still to be counted.
  if (!ids.isEmpty()) sql += QStringLiteral(" AND id NOT IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
  TQuerySQL t;
  AbrirConsultaHTTP(sql + QStringLiteral(" ORDER BY sNombre"), t);
  return DatasetAJSON(t, false);
}

}  // namespace

// The handlers read settings such as idDeposito and idClienteGenerico when a request arrives, not
// when the routes are installed, so a changed setting shows in the next reply.
void InstalarRutasCatalogoHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarGET(QStringLiteral("empresas"), TAccesoRuta::Dispositivo, [](TSolicitudHttp& s) -> TRespuestaRuta {
    return {200, Empresas(s.DireccionLocal, false, true)};
  });
  Rutas.InstalarGET(QStringLiteral("buscarEmpresaPorDominio"), TAccesoRuta::Publico,
                    [](TSolicitudHttp& s) -> TRespuestaRuta {
                      return {200, Empresas(s.DireccionLocal, true, false)};
                    });
  Rutas.InstalarGET(QStringLiteral("iddeposito"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
    QString id;
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Depositos"),
                             QStringLiteral("idDeposito = ") + QuotedStr(QString::number(idDeposito)), id);
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("iddeposito")).Texto(id).TerminarObjeto();
    return {200, QString::fromUtf8(j.Resultado())};
  });
  Rutas.InstalarGET(
      QStringLiteral("clientegenerico"), TAccesoRuta::Publico, [](TSolicitudHttp&) -> TRespuestaRuta {
        return {200,
                ClientePorCondicion(QStringLiteral("sCodCliente = ") + QuotedStr(QString::number(idClienteGenerico)))};
      });
  Rutas.InstalarGET(QStringLiteral("clienteconsumidorfinal"), TAccesoRuta::Publico,
                    [](TSolicitudHttp&) -> TRespuestaRuta {
                      return {200, ClientePorCondicion(QStringLiteral("sCondicionIVA = 'Consumidor Final'"))};
                    });
  Rutas.InstalarGET(
      QStringLiteral("saldocliente"), TAccesoRuta::Dispositivo, [](TSolicitudHttp& s) -> TRespuestaRuta {
        QStringList& p = s.Parametros;
        // The id does not pass through the column filter, so QuotedStr is what keeps it a literal
        // in the credit limit query below.
        const QString id = ValorParametro(p, QStringLiteral("idcliente"));
        const double saldo = SaldoCliente(id, true, false);
        const double limite = ObtenerValorTablaRealDesdeFS(QStringLiteral("rLimiteCredito"), QStringLiteral("Clientes"),
                                                           QStringLiteral("id = ") + QuotedStr(id));
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("saldo")).Double(saldo).Clave(QStringLiteral("limite")).Double(limite)
            .TerminarObjeto();
        return {200, QString::fromUtf8(j.Resultado())};
      });
  // The guests' catalogue and the counting list answer anyone; what the shop pays for a product
  // only a caller with credentials reads.
  Rutas.InstalarGET(QStringLiteral("buscarProductosPorDominio"), TAccesoRuta::Publico,
                    [](TSolicitudHttp& s) -> TRespuestaRuta {
                      const bool completo = TraeCredenciales(s.Cabeceras, s.Parametros);
                      const QString r = ProductosPorDominio(s.DireccionLocal, s.Parametros);
                      // Both kinds of caller run the same query, and the purchase columns are
                      // taken out of the finished JSON. A new cost column must be added to
                      // ColumnasDeCompraProductos to stay out of the reduced reply.
                      return {200, completo ? r : SinColumnasJSON(r, ColumnasDeCompraProductos())};
                    });
  Rutas.InstalarGET(QStringLiteral("productosultimomesdeventas"), TAccesoRuta::Publico,
                    [](TSolicitudHttp& s) -> TRespuestaRuta {
                      const QString r = ProductosPorContar();
                      return {200, TraeCredenciales(s.Cabeceras, s.Parametros) ? r
                                                                                : SinColumnasJSON(r, ColumnasDeCompraProductos())};
                    });
}
