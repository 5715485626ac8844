#include "tools/nube-local/rutas_cuentas.h"

#include "tools/nube-local/basenube.h"
#include "platform/json.h"

#include <QDateTime>
#include <QUuid>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using TEscritor = rapidjson::Writer<rapidjson::StringBuffer>;

void Texto(TEscritor& w, const char* Clave, const QVariant& Valor) {
  w.Key(Clave);
  if (Valor.isNull()) {
    w.Null();
    return;
  }
  const QByteArray u = Valor.toString().toUtf8();
  w.String(u.constData(), rapidjson::SizeType(u.size()));
}

// The rows of the program's local statement with both boxes unticked: open account sales and
// credit notes, and movements with an available balance, not annulled, of every point of sale.
void Extracto(const TContextoRutasCuentas& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  const QString cliente = QString::fromStdString(req.get_param_value("idcliente"));
  const auto filas = c.Bd->Consultar(
      QStringLiteral(
          "SELECT fecha, comprobante, tipo, saldo FROM ("
          "SELECT V.fdocumento AS fecha, V.idtipodoc || ' ' || substr('0000' || V.idpv, -4) || '-' || "
          "substr('00000000' || V.idnumdoc, -8) AS comprobante, CASE WHEN V.idtipodoc IN ('NCA', 'NCB', 'NCC', 'NCP') "
          "THEN 'Nota de Crédito' ELSE 'Venta en Cuenta Corriente' END AS tipo, COALESCE(V.rtotsaldo, 0) * V.iaplicstock AS saldo "
          "FROM \"Ventas\" V WHERE V.idcliente = ? AND V.idempresa = ? AND COALESCE(V.banulado, 'F') <> 'T' AND V.scondventa = 'CRE' "
          "AND COALESCE(V.rtotsaldo, 0) * V.iaplicstock <> 0 "
          "UNION ALL SELECT M.fmovimiento, 'Mov.Caja PV' || substr('0000' || M.idpv, -4) || ' ' || COALESCE(M.sobservacion, ''), "
          "CASE WHEN M.idventa IS NULL OR M.idventa = '' THEN 'Cobranza de Cuenta Corriente' "
          "ELSE 'Cancelar Factura en Cuenta Corriente' END, COALESCE(M.rsaldodisponible, 0) FROM \"MovCaja\" M "
          "WHERE M.idcliente = ? AND M.idempresa = ? AND COALESCE(M.banulado, 'F') <> 'T' AND COALESCE(M.rsaldodisponible, 0) <> 0"
          ") ORDER BY fecha DESC"),
      {cliente, empresa, cliente, empresa});
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    Texto(w, "fecha", f[0]);
    Texto(w, "comprobante", f[1]);
    Texto(w, "tipo", f[2]);
    w.Key("saldo");
    w.Double(f[3].toDouble());
    w.EndObject();
  }
  w.EndArray();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

// The program's local account-status query, over the company's rows.
void EstadoDeCuenta(const TContextoRutasCuentas& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  const auto filas = c.Bd->Consultar(
      QStringLiteral(
          "SELECT * FROM (SELECT C.id, COALESCE(C.scodcliente, ''), COALESCE(C.srazonsocial, ''), "
          "COALESCE(C.snombrefantasia, ''), COALESCE(C.sdomicilio, ''), COALESCE(C.scuit, ''), "
          "COALESCE((SELECT SUM(COALESCE(M.rsaldodisponible, 0)) FROM \"MovCaja\" M WHERE M.idcliente = C.id AND M.idempresa = ?1 "
          "AND COALESCE(M.banulado, 'F') <> 'T'), 0) + COALESCE((SELECT SUM(COALESCE(V.rtotsaldo, 0) * V.iaplicstock) FROM "
          "\"Ventas\" V WHERE V.idcliente = C.id AND V.idempresa = ?1 AND COALESCE(V.banulado, 'F') <> 'T'), 0) AS saldo, "
          "C.bactivo, C.bcredito FROM \"Clientes\" C WHERE C.idempresa = ?1 AND C.deletedon IS NULL) E "
          "WHERE E.bcredito = 'T' OR (EXISTS (SELECT 1 FROM \"Ventas\" V WHERE V.idcliente = E.id AND V.scondventa = 'CRE') "
          "AND (E.saldo <> 0 OR E.bactivo = 'T'))"),
      {empresa});
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    const char* const claves[] = {"id", "sCodCliente", "sRazonSocial", "sNombreFantasia", "sDomicilio", "sCUIT"};
    for (int i = 0; i < 6; ++i) Texto(w, claves[i], f[size_t(i)]);
    w.Key("rSaldo");
    w.Double(f[6].toDouble());
    Texto(w, "bActivo", f[7]);
    w.EndObject();
  }
  w.EndArray();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}


// The gift-card types are the stand-in's own table: the program never stores them. Made and
// seeded once per data file: "M" 500 for 100 points, "P" 10 for 50, "I" one unit of a product for
// 30, and a deleted one.
void AsegurarTiposGiftCard(TBaseNube& Bd) {
  Bd.Ejecutar(QStringLiteral("CREATE TABLE IF NOT EXISTS \"TiposGiftCard\" (id TEXT PRIMARY KEY, idempresa TEXT, stipo TEXT, "
                             "rvalor REAL, idproducto TEXT, ipuntosfidelizacion INTEGER, idiasdevigencia INTEGER, bactivo TEXT, "
                             "deletedon TEXT)"));
  if (!Bd.Consultar(QStringLiteral("SELECT 1 FROM \"TiposGiftCard\" LIMIT 1")).empty()) return;
  const auto empresa = Bd.Consultar(QStringLiteral("SELECT id FROM \"Empresas\" LIMIT 1"));
  const auto producto = Bd.Consultar(QStringLiteral("SELECT id FROM \"Productos\" WHERE deletedon IS NULL ORDER BY scodproducto LIMIT 1"));
  const QVariant e = empresa.empty() ? QVariant() : empresa[0][0];
  const QVariant pr = producto.empty() ? QVariant() : producto[0][0];
  const QString sql = QStringLiteral("INSERT INTO \"TiposGiftCard\" VALUES (?, ?, ?, ?, ?, ?, ?, 'T', ?)");
  Bd.Ejecutar(sql, {QStringLiteral("7a000000-0000-0000-0000-000000000001"), e, QStringLiteral("M"), 500.0, QVariant(), 100, 30, QVariant()});
  Bd.Ejecutar(sql, {QStringLiteral("7a000000-0000-0000-0000-000000000002"), e, QStringLiteral("P"), 10.0, QVariant(), 50, 30, QVariant()});
  Bd.Ejecutar(sql, {QStringLiteral("7a000000-0000-0000-0000-000000000003"), e, QStringLiteral("I"), 1.0, pr, 30, 15, QVariant()});
  Bd.Ejecutar(sql, {QStringLiteral("7a000000-0000-0000-0000-000000000004"), e, QStringLiteral("M"), 999.0, QVariant(), 1, 30,
                    QStringLiteral("2026-01-01T00:00:00.000Z")});
}

double Puntos(TBaseNube& Bd, const QString& Cliente, const QString& Empresa) {
  const auto f = Bd.Consultar(QStringLiteral("SELECT COALESCE(SUM(isumaresta * ipuntosfidelizacion), 0) FROM \"MovPuntos\" "
                                             "WHERE idcliente = ? AND idempresa = ? AND deletedon IS NULL"),
                              {Cliente, Empresa});
  return f.empty() ? 0 : f[0][0].toDouble();
}

void PuntosClientes(const TContextoRutasCuentas& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  const auto filas = c.Bd->Consultar(
      QStringLiteral("SELECT C.id, C.scodcliente, C.srazonsocial, C.sdomicilio, C.scuit, C.bactivo FROM \"Clientes\" C "
                     "WHERE C.idempresa = ?1 AND EXISTS (SELECT 1 FROM \"MovPuntos\" M WHERE M.idcliente = C.id AND "
                     "M.idempresa = ?1 AND M.deletedon IS NULL) ORDER BY C.scodcliente"),
      {empresa});
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    const char* const claves[] = {"id", "scodcliente", "srazonsocial", "sdomicilio", "scuit"};
    for (int i = 0; i < 5; ++i) Texto(w, claves[i], f[size_t(i)]);
    w.Key("ipuntos");
    w.Int64(qint64(Puntos(*c.Bd, f[0].toString(), empresa)));
    Texto(w, "bactivo", f[5]);
    w.EndObject();
  }
  w.EndArray();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

void TiposGiftCard(const TContextoRutasCuentas& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  AsegurarTiposGiftCard(*c.Bd);
  // The only filter the program sends keeps the types not deleted.
  const auto filas = c.Bd->Consultar(QStringLiteral("SELECT id, stipo, rvalor, idproducto, ipuntosfidelizacion, idiasdevigencia, "
                                                    "bactivo FROM \"TiposGiftCard\" WHERE deletedon IS NULL ORDER BY id"));
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartArray();
  for (const auto& f : filas) {
    w.StartObject();
    Texto(w, "id", f[0]);
    Texto(w, "stipo", f[1]);
    w.Key("rvalor");
    w.Double(f[2].toDouble());
    Texto(w, "idproducto", f[3]);
    w.Key("ipuntosfidelizacion");
    w.Int64(f[4].toLongLong());
    w.Key("idiasdevigencia");
    w.Int64(f[5].toLongLong());
    Texto(w, "bactivo", f[6]);
    w.EndObject();
  }
  w.EndArray();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

void Error(httplib::Response& res, int Estado, const char* Mensaje, const char* Codigo) {
  res.status = Estado;
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartObject();
  w.Key("error");
  w.StartObject();
  w.Key("message");
  w.String(Mensaje);
  w.Key("code");
  w.String(Codigo);
  w.EndObject();
  w.EndObject();
  res.set_content(sb.GetString(), sb.GetSize(), "application/json");
}

// Enough points give a new card of the type's kind, value and product, valid from now for its
// days, and a movement taking the points; the card is the answer.
void Canje(const TContextoRutasCuentas& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  AsegurarTiposGiftCard(*c.Bd);
  TJsonDocumento doc;
  if (!JsonParsear(QByteArray::fromStdString(req.body), doc) || !doc.IsObject()) {
    Error(res, 400, "El cuerpo no es un objeto JSON", "CUERPO_INVALIDO");
    return;
  }
  const QString tipo = JsonTexto(doc, QStringLiteral("idtipogiftcard"));
  const QString cliente = JsonTexto(doc, QStringLiteral("idcliente"));
  const auto t = c.Bd->Consultar(QStringLiteral("SELECT stipo, rvalor, idproducto, ipuntosfidelizacion, idiasdevigencia FROM "
                                                "\"TiposGiftCard\" WHERE id = ? AND deletedon IS NULL"),
                                 {tipo});
  const auto cl = c.Bd->Consultar(QStringLiteral("SELECT 1 FROM \"Clientes\" WHERE id = ? AND idempresa = ?"), {cliente, empresa});
  if (t.empty() || cl.empty()) {
    Error(res, 404, t.empty() ? "No existe el tipo de giftcard" : "No existe el cliente", "NOT_FOUND");
    return;
  }
  const qint64 costo = t[0][3].toLongLong();
  if (Puntos(*c.Bd, cliente, empresa) < double(costo)) {
    Error(res, 400, "Puntos insuficientes", "PUNTOS_INSUFICIENTES");
    return;
  }
  const QDateTime ahora = QDateTime::currentDateTimeUtc();
  const QString desde = ahora.toString(Qt::ISODateWithMs);
  const QString hasta = ahora.addDays(t[0][4].toLongLong()).toString(Qt::ISODateWithMs);
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  const QString codigo = QUuid::createUuid().toString(QUuid::Id128).left(10).toUpper();
  c.Bd->Ejecutar(QStringLiteral("INSERT INTO \"GiftCards\" (id, idempresa, idcliente, scodigo, fvigenciadesde, fvigenciahasta, "
                                "stipo, idproducto, rvalor, bactivo, fcreacion, insertedon, updatedon) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, 'T', ?, ?, ?)"),
                 {id, empresa, cliente, codigo, desde, hasta, t[0][0], t[0][2], t[0][1], desde, desde, desde});
  c.Bd->Ejecutar(QStringLiteral("INSERT INTO \"MovPuntos\" (id, idempresa, idcliente, stipo, isumaresta, ipuntosfidelizacion, "
                                "fcreacion, insertedon, updatedon) VALUES (?, ?, ?, 'CANJE', -1, ?, ?, ?, ?)"),
                 {QUuid::createUuid().toString(QUuid::WithoutBraces), empresa, cliente, costo, desde, desde, desde});
  rapidjson::StringBuffer sb;
  TEscritor w(sb);
  w.StartObject();
  Texto(w, "id", id);
  Texto(w, "scodigo", codigo);
  Texto(w, "stipo", t[0][0]);
  w.Key("rvalor");
  w.Double(t[0][1].toDouble());
  Texto(w, "fvigenciadesde", desde);
  Texto(w, "fvigenciahasta", hasta);
  w.EndObject();
  c.Responder(req, res, QByteArray(sb.GetString(), int(sb.GetSize())));
}

}  // namespace

void RegistrarRutasCuentas(httplib::Server& Api, const TContextoRutasCuentas& Contexto) {
  Api.Get("/api/Clientes/ExtractoCliente",
          [Contexto](const httplib::Request& req, httplib::Response& res) { Extracto(Contexto, req, res); });
  Api.Get("/api/Clientes/estadoDeCuenta",
          [Contexto](const httplib::Request& req, httplib::Response& res) { EstadoDeCuenta(Contexto, req, res); });
  Api.Get("/api/MovPuntos/PuntosClientes",
          [Contexto](const httplib::Request& req, httplib::Response& res) { PuntosClientes(Contexto, req, res); });
  Api.Get("/api/TiposGiftCard", [Contexto](const httplib::Request& req, httplib::Response& res) { TiposGiftCard(Contexto, req, res); });
  Api.Post("/api/GiftCards/CanjeGiftCard/", [Contexto](const httplib::Request& req, httplib::Response& res) { Canje(Contexto, req, res); });
  Api.Post("/api/GiftCards/CanjeGiftCard", [Contexto](const httplib::Request& req, httplib::Response& res) { Canje(Contexto, req, res); });
}
