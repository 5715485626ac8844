#include "tools/nube-local/rutas_cuentas.h"

#include "tools/nube-local/basenube.h"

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

}  // namespace

void RegistrarRutasCuentas(httplib::Server& Api, const TContextoRutasCuentas& Contexto) {
  Api.Get("/api/Clientes/ExtractoCliente",
          [Contexto](const httplib::Request& req, httplib::Response& res) { Extracto(Contexto, req, res); });
  Api.Get("/api/Clientes/estadoDeCuenta",
          [Contexto](const httplib::Request& req, httplib::Response& res) { EstadoDeCuenta(Contexto, req, res); });
}
