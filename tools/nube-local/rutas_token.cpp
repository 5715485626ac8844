/*
 * Answers two POST lookups of payment identifiers from the stored company, branch and
 * point-of-sale rows. Both handlers go through the same gates in order: the session's company,
 * then a JSON object body, then their own checks, and the first gate that fails has already
 * written the response. Queries are keyed on the company of the session, never on one taken from
 * the body. Values that are absent go out as empty text instead of failing the request.
 */
#include "tools/nube-local/rutas_token.h"

#include "tools/nube-local/basenube.h"
#include "platform/json.h"

namespace {

// Sends {"error": {"statusCode", "message"}} with the matching HTTP status; the caller only has to
// return afterwards.
void Fallar(httplib::Response& res, int estado, const char* mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("error")).IniciarObjeto();
  j.Clave(QStringLiteral("statusCode")).Entero(estado);
  j.Clave(QStringLiteral("message")).Texto(QString::fromUtf8(mensaje));
  j.TerminarObjeto().TerminarObjeto();
  const QByteArray cuerpo = j.Resultado();
  res.status = estado;
  res.set_content(cuerpo.constData(), size_t(cuerpo.size()), "application/json");
}

// Valid JSON that is not an object, such as an array or a bare number, is refused like malformed
// text. On false the 400 is already written.
bool LeerObjeto(const httplib::Request& req, httplib::Response& res, TJsonDocumento& doc) {
  if (JsonParsear(QByteArray::fromStdString(req.body), doc) && doc.IsObject()) return true;
  Fallar(res, 400, "El cuerpo no es un objeto JSON");
  return false;
}

// The company's condition on a table that has the column (the seed's tables all do).
QString DeLaEmpresa(TBaseNube& bd, const char* tabla) {
  const TRecursoNube* r = bd.Recurso(QString::fromLatin1(tabla));
  // The returned condition brings one more "?", which callers fill by passing the company as their
  // second value.
  return r && r->Columna(QStringLiteral("idempresa")) ? QStringLiteral(" AND idempresa = ?") : QString();
}

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

void TokenMercadoPago(const TContextoRutasToken& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  TJsonDocumento doc;
  if (!LeerObjeto(req, res, doc)) return;
  // The body's company is only compared with the session's; a body without it does not match a
  // real company id and gets the 403.
  if (JsonTexto(doc, QStringLiteral("idempresa")) != empresa) {
    Fallar(res, 403, "La empresa no es la de la sesión");
    return;
  }
  const auto filas = c.Bd->Consultar(
      QStringLiteral("SELECT mpaccess_token, mpuser_id FROM \"Empresas\" WHERE id = ?"), {empresa});
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("mpAccess_token")).Texto(filas.empty() ? QString() : Texto(filas[0][0]));
  j.Clave(QStringLiteral("mpUser_id")).Texto(filas.empty() ? QString() : Texto(filas[0][1]));
  j.TerminarObjeto();
  c.Responder(req, res, j.Resultado());
}

void QRBindCaja(const TContextoRutasToken& c, const httplib::Request& req, httplib::Response& res) {
  QString empresa;
  if (!c.Autorizado(req, res, empresa)) return;
  TJsonDocumento doc;
  if (!LeerObjeto(req, res, doc)) return;
  const TJsonValor* pv = JsonMiembro(doc, "idPV");
  const TJsonValor* sucursal = JsonMiembro(doc, "idSucursal");
  // Both members must be JSON integers: a missing one, the string "1" and the fraction 1.5 are all
  // refused. This check must precede the GetInt64 calls below.
  if (!pv || !pv->IsInt64() || !sucursal || !sucursal->IsInt64()) {
    Fallar(res, 400, "idPV e idSucursal deben ser números");
    return;
  }
  TBaseNube& bd = *c.Bd;
  const auto caja = bd.Consultar(QStringLiteral("SELECT sqrbindcodigocaja FROM \"PuntosVenta\" WHERE idpv = ?") +
                                     DeLaEmpresa(bd, "PuntosVenta"),
                                 {QVariant(qint64(pv->GetInt64())), empresa});
  // Only the point of sale is mandatory. A missing branch or company row leaves its own field
  // empty in an otherwise normal answer.
  if (caja.empty()) {
    Fallar(res, 404, "Punto de venta desconocido");
    return;
  }
  const auto suc = bd.Consultar(QStringLiteral("SELECT sqrbindsucursal FROM \"Sucursales\" WHERE idsucursal = ?") +
                                    DeLaEmpresa(bd, "Sucursales"),
                                {QVariant(qint64(sucursal->GetInt64())), empresa});
  const auto comercio = bd.Consultar(QStringLiteral("SELECT sqrbindcomercio FROM \"Empresas\" WHERE id = ?"), {empresa});
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave(QStringLiteral("sQRBindCodigoCaja")).Texto(Texto(caja[0][0]));
  j.Clave(QStringLiteral("sQRBindComercio")).Texto(comercio.empty() ? QString() : Texto(comercio[0][0]));
  j.Clave(QStringLiteral("sQRBindSucursal")).Texto(suc.empty() ? QString() : Texto(suc[0][0]));
  j.TerminarObjeto();
  c.Responder(req, res, j.Resultado());
}

}  // namespace

// Each handler keeps its own copy of the context, but the database is shared through the pointer
// and must outlive the routes.
void RegistrarRutasToken(httplib::Server& Api, const TContextoRutasToken& Contexto) {
  Api.Post("/api/Empresas/ObtenermpAccessToken",
           [Contexto](const httplib::Request& req, httplib::Response& res) { TokenMercadoPago(Contexto, req, res); });
  Api.Post("/api/PuntosVenta/verificarQRBindCaja",
           [Contexto](const httplib::Request& req, httplib::Response& res) { QRBindCaja(Contexto, req, res); });
}
