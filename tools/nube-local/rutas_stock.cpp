/*
 * Answers stock questions by running SQL over the stored documents on each request instead of
 * keeping a running balance. Each handler first resolves the caller's company, then takes the
 * database lock, queries, and hands the JSON to the context's Responder; failures are answered
 * directly through Fallar. The two product routes also translate the deposit's row id into its
 * number, because the document tables refer to deposits by number. The statement builders share
 * the numbered parameters ?1 company, ?2 product and ?3 deposit number, so values must be bound in
 * that order.
 */
#include "tools/nube-local/rutas_stock.h"

#include "tools/nube-local/basenube.h"

#include <QStringList>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using TEscritor = rapidjson::Writer<rapidjson::StringBuffer>;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Writes the nested form {"error": {"statusCode", "message", "code"}} and sets the HTTP status to
// the same number. It completes the response, so a handler must return right after calling it.
void Fallar(httplib::Response& res, int estado, const QString& mensaje, const char* codigo) {
  res.status = estado;
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartObject();
  w.Key("error");
  w.StartObject();
  w.Key("statusCode");
  w.Int(estado);
  w.Key("message");
  const QByteArray m = mensaje.toUtf8();
  w.String(m.constData(), rapidjson::SizeType(m.size()));
  w.Key("code");
  w.String(codigo);
  w.EndObject();
  w.EndObject();
  res.set_content(sb.GetString(), sb.GetSize(), "application/json; charset=utf-8");
}

// Writes SQL NULL as JSON null and anything else as a JSON string, numbers included: a stored 5
// goes out as "5". Quantities therefore bypass this helper and use w.Double.
void Texto(TEscritor& w, const char* Clave, const QVariant& Valor) {
  w.Key(Clave);
  if (Valor.isNull()) {
    w.Null();
    return;
  }
  const QByteArray u = Valor.toString().toUtf8();
  w.String(u.constData(), rapidjson::SizeType(u.size()));
}

// The padded document number of alias A: point of sale to 4 digits, "-", number to 8.
QString Numero(const char* A) {
  const QString a = QString::fromLatin1(A);
  // Zeros are put in front and the tail is kept: point of sale 5 and number 123 give '00005' cut
  // to '0005', then '00000123'. A value longer than its field loses its leading digits, and a NULL
  // in either column makes the whole text NULL.
  return QStringLiteral("substr('0000' || %1.idpv, -4) || '-' || substr('00000000' || %1.idnumdoc, -8)").arg(a);
}

// The history lines of the company (?1) in the deposit number (?3): the uploaded sales and their
// cancellations, the applied stock moves and theirs, the stock-moving purchases and theirs.
// Columns: id, cantidad, tabla, descripcion, fecha, operador, orden, idproducto. With PorProducto
// only the lines of product ?2.
QString SentenciaHistorial(bool PorProducto) {
  // Yields the extra product condition for one alias, or nothing. It starts with " AND ", so it
  // can only follow a WHERE clause that already holds a condition.
  auto p = [PorProducto](const char* Alias) {
    return PorProducto ? QStringLiteral(" AND ") + QLatin1String(Alias) + QStringLiteral(".idproducto = ?2")
                       : QString();
  };
  // Each of these three FROM/WHERE fragments serves both the document's own select and its
  // cancellation's, so the pair covers the same lines. They must end inside the WHERE clause,
  // because the cancellation selects append one more AND.
  const QString ventas =
      QStringLiteral(
          "FROM \"VentasItems\" VI JOIN \"Ventas\" V ON V.id = VI.idventa WHERE V.idempresa = ?1 AND "
          "V.iddeposito = ?3 AND V.deletedon IS NULL AND VI.deletedon IS NULL") +
      p("VI");
  // The deposit is read from the line here, as for purchases, while a sale takes it from its
  // header. Moves not yet applied are left out, so a pending transfer does not show.
  const QString movs = QStringLiteral(
                           "FROM \"MovStockItems\" MSI JOIN \"MovStock\" MS ON MS.id = MSI.idmovstock WHERE "
                           "MS.idempresa = ?1 AND MSI.iddeposito = ?3 AND MS.baplicado = 'T' AND MS.deletedon IS NULL "
                           "AND MSI.deletedon IS NULL") +
                       p("MSI");
  const QString compras =
      QStringLiteral(
          "FROM \"ComprasItems\" CI JOIN \"Compras\" C ON C.id = CI.idcompra WHERE C.idempresa = ?1 "
          "AND CI.iddeposito = ?3 AND C.bafectarstock = 'T' AND C.deletedon IS NULL AND "
          "CI.deletedon IS NULL") +
      p("CI");
  const QString nV = Numero("V"), nMS = Numero("MS"), nC = Numero("C");
  QStringList partes;
  // The first select names the columns of the union.
  partes << QStringLiteral(
                "SELECT VI.id AS id, VI.rcantidad * V.iaplicstock AS cantidad, 'VentasItems' AS tabla, 'Venta: ' || "
                "V.idtipodoc || ' ' || ") +
                nV +
                QStringLiteral(
                    " AS descripcion, V.fdocumento AS fecha, V.soperadorcreacion AS operador, "
                    "COALESCE(V.fcarga, V.fdocumento) AS orden, VI.idproducto AS idproducto ") +
                ventas;
  // A cancelled sale appears twice: the select above does not filter on banulado, and this one
  // adds the opposite quantity at the cancellation date. Selling 3 units with iaplicstock -1 gives
  // -3 and, once cancelled, a second line of +3, so the pair sums to zero.
  partes << QStringLiteral(
                "SELECT VI.id, -(VI.rcantidad * V.iaplicstock), 'VentasItems', 'Venta: (Anulacion) ' || "
                "V.idtipodoc || ' ' || ") +
                nV + QStringLiteral(", V.fanulacion, V.soperadoranulacion, V.fanulacion, VI.idproducto ") + ventas +
                QStringLiteral(" AND V.banulado = 'T'");
  // The sign comes from the line's own isumaresta, not from the header, so lines of one move can
  // carry different signs.
  partes << QStringLiteral(
                "SELECT MSI.id, MSI.rcantidad * MSI.isumaresta, 'MovStockItems', COALESCE(MS.stipomovstock, '') || "
                "': ' || ' ' || ") +
                nMS +
                QStringLiteral(
                    ", MS.fmovimiento, MS.soperadorcreacion, COALESCE(MS.fcarga, MS.fmovimiento), "
                    "MSI.idproducto ") +
                movs;
  partes << QStringLiteral(
                "SELECT MSI.id, -(MSI.rcantidad * MSI.isumaresta), 'MovStockItems', COALESCE(MS.stipomovstock, '') "
                "|| '(Anulacion): ' || ' ' || ") +
                nMS + QStringLiteral(", MS.fanulacion, MS.soperadoranulacion, MS.fanulacion, MSI.idproducto ") + movs +
                QStringLiteral(" AND MS.banulado = 'T'");
  partes << QStringLiteral(
                "SELECT CI.id, CI.rcantidad * C.iaplicstock, 'ComprasItems', 'Compra: ' || C.idtipodoc || ' ' || ") +
                nC +
                QStringLiteral(
                    ", C.fdocumento, C.soperadorcreacion, COALESCE(C.fcarga, C.fdocumento), CI.idproducto ") +
                compras;
  partes << QStringLiteral(
                "SELECT CI.id, -(CI.rcantidad * C.iaplicstock), 'ComprasItems', 'Compra: (Anulacion) ' || "
                "C.idtipodoc || ' ' || ") +
                nC + QStringLiteral(", C.fanulacion, C.soperadoranulacion, C.fanulacion, CI.idproducto ") + compras +
                QStringLiteral(" AND C.banulado = 'T'");
  // UNION ALL keeps every line, where a plain UNION would merge identical ones. All six selects
  // must list their columns in the same order, since Historial reads them by position and sorts by
  // the first select's names.
  return partes.join(QStringLiteral(" UNION ALL "));
}

// The deposit number of the company's Depositos row; false (404 answered) when there is none.
bool NumeroDeposito(const TContextoRutasStock& c, const httplib::Request& req, httplib::Response& res,
                    const QString& Empresa, qint64& Numero) {
  const QString id = Q(req.get_param_value("idDeposito"));
  // Filtering by company makes another company's deposit id answer the same 404 as an unknown one.
  const auto f = c.Bd->Consultar(
      QStringLiteral("SELECT iddeposito FROM \"Depositos\" WHERE id = ? AND idempresa = ? AND deletedon IS NULL"),
      {id, Empresa});
  // A row whose number is NULL is treated as missing, since no document line could be matched to
  // it.
  if (f.empty() || f[0][0].isNull()) {
    Fallar(res, 404, QString::fromUtf8("No existe el depósito ") + id, "NOT_FOUND");
    return false;
  }
  Numero = f[0][0].toLongLong();
  return true;
}

// The stock the point of sale recalculates from the same rows, for the company (?1) and the
// deposit number (?3): each product's latest count in the deposit (0 without one) plus, for the
// kinds that carry stock, the lines of the documents still in force that were stored after the
// count date. The count date is the newest one carried by more counts of the deposit than half
// the company's products ('0' without one, so every line counts); the station holds only its
// deposit's counts, so the cloud takes the same ones. Columns: product id, stock.
QString SentenciaStock() {
  const QString d = QStringLiteral("(SELECT d FROM D)");
  // The NULL test is needed because a comparison with NULL is not true in SQL: without it,
  // documents whose banulado was never filled in would drop out of the stock.
  const QString vigente = QStringLiteral("(UPPER(%1.banulado) <> 'T' OR %1.banulado IS NULL)");
  // Builds the select for one table of sale lines. The text has only %1 and %2 as arg() markers;
  // the ?1 and ?3 parameters pass through untouched and are bound later.
  const auto ventas = [&](const char* Tabla, const char* Alias) {
    const QString a = QLatin1String(Alias);
    return QStringLiteral("SELECT %1.idproducto AS idproducto, %1.rcantidad * V.iaplicstock AS cantidad FROM \"%2\" %1 "
                          "JOIN \"Ventas\" V ON V.id = %1.idventa WHERE V.idempresa = ?1 AND V.iddeposito = ?3 AND "
                          "V.deletedon IS NULL AND %1.deletedon IS NULL AND %1.rcantidad IS NOT NULL AND ")
               .arg(a, QLatin1String(Tabla)) +
           vigente.arg(QStringLiteral("V")) + QStringLiteral(" AND %1.insertedon > ").arg(a) + d;
  };
  QStringList lineas;
  // Lines of both tables take their sign and deposit from the parent sale, and a product present
  // in both gets the sum.
  lineas << ventas("VentasItems", "VI") << ventas("Ventasstock", "VS");
  // UPPER accepts a lowercase 't' as applied, whereas the history statement compares with 'T'
  // exactly.
  lineas << QStringLiteral(
                "SELECT MSI.idproducto, MSI.rcantidad * MSI.isumaresta FROM \"MovStockItems\" MSI JOIN \"MovStock\" MS "
                "ON MS.id = MSI.idmovstock WHERE MS.idempresa = ?1 AND MSI.iddeposito = ?3 AND UPPER(MS.baplicado) = 'T' "
                "AND MS.deletedon IS NULL AND MSI.deletedon IS NULL AND MSI.rcantidad IS NOT NULL AND ") +
                vigente.arg(QStringLiteral("MS")) + QStringLiteral(" AND MSI.insertedon > ") + d;
  lineas << QStringLiteral(
                "SELECT CI.idproducto, CI.rcantidad * C.iaplicstock FROM \"ComprasItems\" CI JOIN \"Compras\" C ON "
                "C.id = CI.idcompra WHERE C.idempresa = ?1 AND CI.iddeposito = ?3 AND UPPER(C.bafectarstock) = 'T' AND "
                "C.deletedon IS NULL AND CI.deletedon IS NULL AND CI.rcantidad IS NOT NULL AND ") +
                vigente.arg(QStringLiteral("C")) + QStringLiteral(" AND CI.insertedon > ") + d;
  return QStringLiteral(
             "WITH D AS (SELECT COALESCE((SELECT fstock FROM \"Stockenfecha\" WHERE idempresa = ?1 AND iddeposito = ?3 "
             "AND deletedon IS NULL GROUP BY fstock HAVING count(1) > (SELECT count(1) FROM \"Productos\" WHERE "
             "idempresa = ?1 AND deletedon IS NULL) / 2 ORDER BY fstock DESC LIMIT 1), '0') AS d) "
             "SELECT P.id, COALESCE((SELECT COALESCE(S.rstock, 0) FROM \"Stockenfecha\" S WHERE S.idempresa = ?1 AND "
             "S.iddeposito = ?3 AND S.idproducto = P.id AND S.deletedon IS NULL ORDER BY S.fstock DESC LIMIT 1), 0) + "
             "CASE WHEN UPPER(P.stipoproducto) IN ('P', 'I', 'R') THEN COALESCE(L.total, 0) ELSE 0 END "
             "FROM \"Productos\" P LEFT JOIN (SELECT idproducto, SUM(cantidad) AS total FROM (") +
         lineas.join(QStringLiteral(" UNION ALL ")) +
         QStringLiteral(
             ") GROUP BY idproducto) L ON L.idproducto = P.id WHERE P.idempresa = ?1 AND P.deletedon IS NULL "
             "ORDER BY P.scodproducto");
}

void Stock(const TContextoRutasStock& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  qint64 deposito = 0;
  // Held from the deposit lookup until the answer is handed over. NumeroDeposito relies on the
  // caller holding it, as it takes no lock itself.
  std::lock_guard<std::recursive_mutex> g(c.Bd->Cerrojo);
  if (!NumeroDeposito(c, req, res, empresa, deposito)) return;
  // The empty QVariant fills position 2, which this statement does not use, so that the deposit
  // number still lands on ?3.
  const auto filas = c.Bd->Consultar(SentenciaStock(), {empresa, QVariant(), deposito});
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    Texto(w, "idProducto", f[0]);
    w.Key("rStock");
    w.Double(f[1].toDouble());
    w.EndObject();
  }
  w.EndArray();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

void Historial(const TContextoRutasStock& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  // The function may be unset, hence the first test. It is asked only after authorisation, so a
  // request without a valid token does not use up a provoked failure.
  if (c.FallarHistorial && c.FallarHistorial()) {
    Fallar(res, 500, QStringLiteral("Falla provocada del historial de stock"), "INTERNAL_SERVER_ERROR");
    return;
  }
  qint64 deposito = 0;
  std::lock_guard<std::recursive_mutex> g(c.Bd->Cerrojo);
  if (!NumeroDeposito(c, req, res, empresa, deposito)) return;
  const QString producto = Q(req.get_param_value("idProducto"));
  // The outer select lets the ordering apply to the whole union. Ties on orden are broken by id,
  // and the last two columns, orden and idproducto, are not sent.
  const auto filas = c.Bd->Consultar(
      QStringLiteral("SELECT * FROM (") + SentenciaHistorial(true) + QStringLiteral(") ORDER BY orden, id"),
      {empresa, producto, deposito});
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    Texto(w, "id", f[0]);
    w.Key("Cantidad");
    w.Double(f[1].toDouble());
    Texto(w, "tabla", f[2]);
    Texto(w, "Descripcion", f[3]);
    Texto(w, "Fecha", f[4]);
    Texto(w, "Operador", f[5]);
    w.EndObject();
  }
  w.EndArray();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

// One row of the company's table by key, as the generic read without the trailing "/" gives it.
void Fila(const TContextoRutasStock& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  std::lock_guard<std::recursive_mutex> g(c.Bd->Cerrojo);
  // The table name from the path is only used to look up the resource; the statement below takes
  // its identifiers from that entry, and the key is bound as a value.
  const TRecursoNube* r = c.Bd->Recurso(Q(req.matches[1]));
  const QString clave = Q(req.matches[2]);
  // Starts false for an unknown table, which also keeps the later *r from dereferencing null. A
  // table without an idempresa column skips the ownership query.
  bool deLaEmpresa = r != nullptr;
  if (r && r->Columna(QStringLiteral("idempresa")))
    deLaEmpresa =
        !c.Bd->Consultar(
                 QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 = ? AND idempresa = ?").arg(r->IdTabla, r->Clave),
                 {clave, empresa})
             .empty();
  const QByteArray fila = deLaEmpresa ? c.Bd->FilaJson(*r, clave) : QByteArray();
  // An unknown table, a missing key and a row of another company all end in this same 404.
  if (fila.isEmpty()) {
    Fallar(res, 404, QStringLiteral("No existe ") + Q(req.path), "NOT_FOUND");
    return;
  }
  c.Responder(req, res, fila);
}

}  // namespace

void RegistrarRutasStock(httplib::Server& Api, const TContextoRutasStock& Contexto) {
  // The handlers capture a copy of the context, so the caller's struct may go away after
  // registration. The database behind Bd is held by pointer and must outlive the server's use of
  // these routes.
  const TContextoRutasStock c = Contexto;
  Api.Get(R"(/api/Productos/GetStock/?)",
          [c](const httplib::Request& req, httplib::Response& res) { Stock(c, req, res); });
  Api.Get(R"(/api/Productos/GetHistorialStock/?)",
          [c](const httplib::Request& req, httplib::Response& res) { Historial(c, req, res); });
  // Must stay last: the server takes the first pattern that matches, and
  // "/api/Productos/GetStock/" fits this one too, with "GetStock" as the key.
  Api.Get(R"(/api/([^/]+)/([^/]+)/)", [c](const httplib::Request& req, httplib::Response& res) { Fila(c, req, res); });
}
