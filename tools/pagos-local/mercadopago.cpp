// The Mercado Pago REST API as the demo plays it (see README.md, "Mercado Pago"): the token, the
// account's stores and tills, one QR order per till, merchant orders, payment search and detail,
// refunds, recent transfers, and the Point terminal's payment intents. Every payment the program
// asks for (a QR order, a Point intent) is approved once the demo's delay has passed since it was
// asked, on the program's clock.
#include "data/reloj.h"
#include "platform/json.h"
#include "platform/uqr.h"
#include "tools/pagos-local/proveedores.h"

#include <QBuffer>
#include <QUrl>
#include <QUrlQuery>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Registers the demo's handlers on a TRutasProveedor and keeps what they create in one in-memory
// TEstadoMP that they share. A handler checks the token first, then the request, and takes the
// lock just for the part that reads or changes the state. Payments live in a single list; the till
// and device maps refer to them by payment id. No approval is ever stored: a payment's status is
// worked out from its creation time and two flags whenever it is asked for, so no timer or
// background work is needed. A store has to exist before a till can be created in it.
const QString kUsuarioDemo = QStringLiteral("123456789");

// One payment the program asked for.
struct TPagoMP {
  // Zero until nuevoPago assigns it; assigned ids start above 20000000000, so zero never matches a
  // stored payment.
  qint64 Id = 0;
  QString Referencia;
  double Importe = 0;
  // The start of the approval delay; situacion and aprobadoEn both count from here.
  QDateTime Pedido;     // when it was asked
  QString Origen;       // "qr", "point" or "transfer"
  QString Dispositivo;  // the Point terminal, for an intent
  QString IdIntento;    // the intent, for a Point payment
  QString IdOrden;      // the merchant order, for a QR payment
  // Set only on a payment that is still pending, while Reembolsado is set only on an approved one,
  // so the two flags are never both true.
  bool Cancelado = false;
  bool Reembolsado = false;
};

// Cerrojo guards all the other members. It is a plain std::mutex, not a recursive one, so code
// that already holds it must not call anything that locks it again.
struct TEstadoMP {
  std::mutex Cerrojo;
  // One counter for tokens, stores and payments, so numbers have gaps within a kind: a first token
  // takes 1, a store then gets 30000002 and a payment after that 20000000003.
  int Numero = 0;
  std::map<QString, QString> Tokens;                // token -> user id
  // An entry stays after its payment is approved, because approval is just time passing and
  // touches no map. Readers must therefore ask situacion before treating the order as pending.
  std::map<QString, qint64> OrdenPorCaja;           // "<user>/<store>/<till>" -> the payment of its pending order
  std::map<QString, qint64> IntentoPorDispositivo;  // device -> the payment of its waiting intent
  // Grows only. A push_back may move the elements, so pointers and references into it hold only
  // until the next payment is added.
  std::vector<TPagoMP> Pagos;
  std::map<QString, QString> Sucursales;  // external id -> id
  std::map<QString, QString> Cajas;       // external id -> store external id
};

// Sets just the status and the body; the content type keeps the default of TRespuestaPagos, which
// the QR image handler replaces.
TRespuestaPagos Json(int estado, const QByteArray& cuerpo) {
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = cuerpo;
  return r;
}

// Repeats the HTTP status inside the body, as in {"error":"unauthorized","message":"invalid access
// token","status":401}. Both texts are read as Latin-1, so keep them to plain ASCII.
TRespuestaPagos Error(int estado, const char* error, const char* mensaje) {
  TEscritorJson j;
  j.IniciarObjeto()
      .Clave(QStringLiteral("error"))
      .Texto(QString::fromLatin1(error))
      .Clave(QStringLiteral("message"))
      .Texto(QString::fromLatin1(mensaje))
      .Clave(QStringLiteral("status"))
      .Entero(estado)
      .TerminarObjeto();
  return Json(estado, j.Resultado());
}

TRespuestaPagos SinToken() { return Error(401, "unauthorized", "invalid access token"); }

// Gives an empty string when the header lacks the prefix, and valido refuses that. The header is
// trimmed first, so a bare "Bearer " loses its space, fails the prefix test and also ends up
// empty. The prefix is matched with its exact case.
QString Bearer(const TPeticionPagos& p) {
  const QString h = QString::fromUtf8(p.Cabecera("Authorization")).trimmed();
  return h.startsWith(QLatin1String("Bearer ")) ? h.mid(7).trimmed() : QString();
}

// The offset is fixed text and nothing is converted, so the date and time fields of momento must
// already be local to UTC-3. A time of 14:05:09.007 ends as "T14:05:09.007-03:00".
QString Fecha(const QDateTime& momento) {
  return momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QStringLiteral("-03:00");
}

}  // namespace

// The helpers come first because the handlers capture them by value. valido, and so porQuery and
// porBearer, takes the lock itself and must run before a handler locks; situacion, nuevoPago and
// buscar take no lock and rely on the handler holding it.
void RutasMercadoPago(TRutasProveedor& rutas) {
  // The handlers copy this pointer, so the state outlives this function and lasts as long as they
  // do. Another call to this function would start with an empty state of its own.
  const auto estado = std::make_shared<TEstadoMP>();
  const qint64 demora = rutas.Opciones().DemoraPagoMs;

  // A token the demo gave, or one it takes as the stored test token ("TEST-..." / "APP_USR-...").
  const auto valido = [estado](const QString& token) {
    if (token.isEmpty()) return false;
    // Calling this with the lock already held would lock the same mutex twice on one thread, which
    // is undefined behaviour and usually a deadlock.
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    // The prefixes let a token saved from an earlier run keep working, although Tokens starts
    // empty each time.
    return estado->Tokens.count(token) > 0 || token.startsWith(QLatin1String("TEST-")) ||
           token.startsWith(QLatin1String("APP_USR-"));
  };
  // For the routes that carry the token in the query string; a token sent only in the
  // Authorization header is not seen here.
  const auto porQuery = [valido](const TPeticionPagos& p) {
    return valido(p.Parametro(QStringLiteral("access_token")));
  };
  // For the QR order PUT, the merchant order list and the refund, which do not look at the
  // access_token parameter.
  const auto porBearer = [valido](const TPeticionPagos& p) { return valido(Bearer(p)); };
  // The state of a payment now: approved once the delay has passed, unless cancelled.
  const auto situacion = [demora](const TPagoMP& pago) {
    // The flags come before the clock: a refunded payment is past its delay too, so testing the
    // time first would report it as approved.
    if (pago.Reembolsado) return QStringLiteral("refunded");
    if (pago.Cancelado) return QStringLiteral("cancelled");
    // With a delay of 3000 ms a payment is pending at 2999 and approved at 3000; with a delay of 0
    // it is approved at once.
    return pago.Pedido.msecsTo(Ahora()) >= demora ? QStringLiteral("approved") : QStringLiteral("pending");
  };
  // Derived from the request time instead of the moment of the query, so repeated queries report
  // the same approval date. It means something only once the payment has been approved.
  const auto aprobadoEn = [demora](const TPagoMP& pago) { return pago.Pedido.addMSecs(demora); };
  // A new payment asked for (under the lock).
  const auto nuevoPago = [estado](const QString& referencia, double importe, const QString& origen) -> TPagoMP& {
    TPagoMP pago;
    // The counter moves before it is used: at 4 it becomes 5 and the id is 20000000005. Callers
    // build their order or intent number from that same counter value right afterwards. The sum
    // exceeds 32 bits, hence the LL.
    pago.Id = 20000000000LL + ++estado->Numero;
    pago.Referencia = referencia;
    pago.Importe = importe;
    pago.Pedido = Ahora();
    pago.Origen = origen;
    estado->Pagos.push_back(pago);
    // Returns the stored element, not the local copy, so callers can fill in the remaining fields
    // in place. The reference must not be kept past the next call.
    return estado->Pagos.back();
  };
  // A linear search that returns nullptr for an unknown id. Path text that is not a number
  // converts to 0, which matches nothing, so callers need just the one null test.
  const auto buscar = [estado](qint64 id) -> TPagoMP* {
    for (TPagoMP& pago : estado->Pagos)
      if (pago.Id == id) return &pago;
    return nullptr;
  };

  // --- Token and account -------------------------------------------------------------------

  rutas.Agregar("POST", "/oauth/token", [estado](const TPeticionPagos& p) {
    // The body is read as a URL-encoded form here, unlike the other routes with a body, which
    // parse JSON.
    const QUrlQuery form(QString::fromUtf8(p.Cuerpo));
    // The id and the secret only have to be non-blank; they are not compared with anything, so
    // whatever credentials are configured will get a token.
    if (form.queryItemValue(QStringLiteral("grant_type")) != QLatin1String("client_credentials") ||
        form.queryItemValue(QStringLiteral("client_id")).trimmed().isEmpty() ||
        form.queryItemValue(QStringLiteral("client_secret")).trimmed().isEmpty())
      return Error(400, "invalid_client", "invalid client_id or client_secret");
    QString token;
    {
      // The counter and the map change under one lock, so two simultaneous requests cannot receive
      // the same token. Earlier tokens stay in the map.
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      token = QStringLiteral("APP_USR-demo-%1").arg(++estado->Numero);
      estado->Tokens[token] = kUsuarioDemo;
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("access_token")).Texto(token);
    j.Clave(QStringLiteral("token_type")).Texto(QStringLiteral("bearer"));
    // OAuth gives this in seconds, so it is six hours. It is only reported: no handler checks a
    // token's age.
    j.Clave(QStringLiteral("expires_in")).Entero(21600);
    j.Clave(QStringLiteral("user_id")).Entero(kUsuarioDemo.toLongLong()).TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("GET", "/users/me", [porQuery](const TPeticionPagos& p) {
    if (!porQuery(p)) return SinToken();
    TEscritorJson j;
    // The same fixed account for whichever token was accepted, sent as a JSON number.
    j.IniciarObjeto().Clave(QStringLiteral("id")).Entero(kUsuarioDemo.toLongLong());
    j.Clave(QStringLiteral("company"))
        .IniciarObjeto()
        .Clave(QStringLiteral("brand_name"))
        .Texto(QStringLiteral("Demo Mostrova"));
    j.TerminarObjeto().TerminarObjeto();
    return Json(200, j.Resultado());
  });

  // --- Stores and tills ----------------------------------------------------------------------

  rutas.Agregar("GET", "/users/[^/]+/stores/search", [estado, porQuery](const TPeticionPagos& p) {
    if (!porQuery(p)) return SinToken();
    const QString externo = p.Parametro(QStringLiteral("external_id"));
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("results")).IniciarArreglo();
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      // An unknown store is not an error: the results array stays empty and the answer is still
      // 200, which lets a client search first and create when nothing comes back.
      const auto it = estado->Sucursales.find(externo);
      if (it != estado->Sucursales.end())
        j.IniciarObjeto()
            .Clave(QStringLiteral("id"))
            .Texto(it->second)
            .Clave(QStringLiteral("external_id"))
            .Texto(externo)
            .TerminarObjeto();
    }
    j.TerminarArreglo().TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("POST", "/users/[^/]+/stores", [estado, porQuery](const TPeticionPagos& p) {
    if (!porQuery(p)) return SinToken();
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Error(400, "bad_request", "invalid body");
    const QString externo = JsonTexto(doc, QStringLiteral("external_id"));
    const TJsonValor* lugar = JsonMiembro(doc, "location");
    // The tests run left to right, so lugar is known to be a non-null object before its member is
    // looked up. Of the location only the presence of latitude is checked.
    if (externo.isEmpty() || !lugar || !lugar->IsObject() || !JsonMiembro(*lugar, "latitude"))
      return Error(400, "bad_request", "external_id and location required");
    QString id;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      // The test and the insertion share one lock, so two requests with the same external_id
      // cannot both create the store. The early return releases the lock through the guard.
      if (estado->Sucursales.count(externo)) return Error(400, "store_already_exists", "external_id in use");
      // With the counter at 1 this gives "30000002".
      id = QString::number(30000000 + ++estado->Numero);
      estado->Sucursales[externo] = id;
    }
    TEscritorJson j;
    j.IniciarObjeto()
        .Clave(QStringLiteral("id"))
        .Texto(id)
        .Clave(QStringLiteral("external_id"))
        .Texto(externo)
        .TerminarObjeto();
    return Json(201, j.Resultado());
  });

  // Writes one complete till object into an array the caller has already opened. It touches no
  // shared state, and base must come without a trailing slash because "/qr/" is appended to it.
  const auto caja = [](TEscritorJson& j, const QString& base, const QString& externo, const QString& sucursal) {
    // Drops the two-letter prefix that till creation insists on and numbers the till from the
    // rest: "pv7" gives 40000007. A remainder that is not a number converts to 0 and gives
    // 40000000.
    j.IniciarObjeto().Clave(QStringLiteral("id")).Entero(externo.mid(2).toLongLong() + 40000000);
    j.Clave(QStringLiteral("name")).Texto(externo).Clave(QStringLiteral("external_id")).Texto(externo);
    j.Clave(QStringLiteral("external_store_id")).Texto(sucursal);
    j.Clave(QStringLiteral("qr"))
        .IniciarObjeto()
        .Clave(QStringLiteral("image"))
        .Texto(base + QStringLiteral("/qr/") + externo + QStringLiteral(".png"));
    j.TerminarObjeto().TerminarObjeto();
  };

  rutas.Agregar("GET", "/pos", [estado, porQuery, caja](const TPeticionPagos& p) {
    if (!porQuery(p)) return SinToken();
    const QString externo = p.Parametro(QStringLiteral("external_id"));
    const QString host = QString::fromUtf8(p.Cabecera("Host"));
    // Built from the request's own Host header, so the image address leads back to this server
    // under the host and port the client already used. The provider segment keeps the link inside
    // this provider's routes.
    const QString base = QStringLiteral("http://") + host + QLatin1Char('/') + p.Proveedor;
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("results")).IniciarArreglo();
    // Becomes 1 at most, since an external_id is a unique key in Cajas.
    int total = 0;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      const auto it = estado->Cajas.find(externo);
      if (it != estado->Cajas.end()) {
        caja(j, base, externo, it->second);
        total = 1;
      }
    }
    j.TerminarArreglo().Clave(QStringLiteral("paging")).IniciarObjeto().Clave(QStringLiteral("total")).Entero(total);
    j.TerminarObjeto().TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("POST", "/pos", [estado, porQuery](const TPeticionPagos& p) {
    if (!porQuery(p)) return SinToken();
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Error(400, "bad_request", "invalid body");
    const QString externo = JsonTexto(doc, QStringLiteral("external_id"));
    const QString sucursal = JsonTexto(doc, QStringLiteral("external_store_id"));
    // The "pv" prefix is required because caja later cuts two characters off the name to obtain
    // the till's numeric id.
    if (!externo.startsWith(QLatin1String("pv")) || sucursal.isEmpty())
      return Error(400, "bad_request", "external_id and external_store_id required");
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      // The store is checked before the name, so a till sent for an unknown store gets
      // store_not_found even when its own external_id is taken.
      if (!estado->Sucursales.count(sucursal)) return Error(400, "store_not_found", "unknown external_store_id");
      if (estado->Cajas.count(externo)) return Error(400, "pos_already_exists", "external_id in use");
      estado->Cajas[externo] = sucursal;
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("external_id")).Texto(externo).TerminarObjeto();
    return Json(201, j.Resultado());
  });

  // A till's QR image: a real code of the till's payment address, as a phone would scan it.
  rutas.Agregar("GET", "/qr/[^/]+\\.png", [](const TPeticionPagos& p) {
    // "/qr/pv7.png" gives the last segment "pv7.png" and then "pv7". The route pattern requires
    // the ".png" ending, so there are always four characters to cut.
    const QString caja = p.Ruta.section(QLatin1Char('/'), -1).chopped(4);
    // The .invalid domain is reserved and never resolves, so scanning the code cannot reach a real
    // site.
    const QImage imagen =
        GenerarQRBitmap(QStringLiteral("https://pagos-local.invalid/mercadopago/qr/") + caja, 300);
    // QBuffer serves as an in-memory file: QImage::save writes to an open device, and the bytes
    // are then taken from the buffer.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    imagen.save(&png, "PNG");
    TRespuestaPagos r;
    r.TipoContenido = "image/png";
    r.Cuerpo = png.data();
    return r;
  });

  // --- QR orders -----------------------------------------------------------------------------

  // The till's one order: a PUT replaces it; the same reference keeps the same order (and
  // payment), so a repeated PUT never makes the customer pay twice.
  rutas.Agregar("PUT", "/instore/qr/seller/collectors/[^/]+/stores/[^/]+/pos/[^/]+/orders",
                [estado, porBearer, nuevoPago, buscar, situacion](const TPeticionPagos& p) {
                  if (!porBearer(p)) return SinToken();
                  TJsonDocumento doc;
                  if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Error(400, "bad_request", "invalid body");
                  const QString referencia = JsonTexto(doc, QStringLiteral("external_reference"));
                  const TJsonValor* total = JsonMiembro(doc, "total_amount");
                  // The amount must be a JSON number above zero; the same value sent as a string
                  // is refused. The reference is required because it decides whether a repeated
                  // PUT is the same order.
                  if (referencia.isEmpty() || !total || !total->IsNumber() || total->GetDouble() <= 0)
                    return Error(400, "bad_request", "external_reference and total_amount required");
                  const QStringList partes = p.Ruta.split(QLatin1Char('/'));
                  // The path starts with a slash, so part 0 is empty and the user, store and till
                  // fall at 5, 7 and 9, giving a key such as "123456789/suc1/pv1".
                  const QString clave =
                      partes.value(5) + QLatin1Char('/') + partes.value(7) + QLatin1Char('/') + partes.value(9);
                  QString idOrden;
                  {
                    std::lock_guard<std::mutex> g(estado->Cerrojo);
                    const auto it = estado->OrdenPorCaja.find(clave);
                    TPagoMP* actual = it == estado->OrdenPorCaja.end() ? nullptr : buscar(it->second);
                    // Only the reference is compared. An order that is already approved matches
                    // too, and a repeated PUT with a different amount keeps the amount of the
                    // first.
                    if (actual && actual->Referencia == referencia && !actual->Cancelado) {
                      idOrden = actual->IdOrden;
                    } else {
                      // The order it replaces can no longer be paid.
                      if (actual && situacion(*actual) == QLatin1String("pending")) actual->Cancelado = true;
                      // This may move the elements of Pagos, so actual must not be used from here
                      // on.
                      TPagoMP& pago = nuevoPago(referencia, total->GetDouble(), QStringLiteral("qr"));
                      // nuevoPago has just advanced the counter, so the order and its payment end
                      // in the same digits: payment 20000000006 belongs to order 10000000006.
                      pago.IdOrden = QString::number(10000000000LL + estado->Numero);
                      // Copied out while the lock is held, because the answer is built after it is
                      // released and pago may be moved by another request by then.
                      idOrden = pago.IdOrden;
                      estado->OrdenPorCaja[clave] = pago.Id;
                    }
                  }
                  TEscritorJson j;
                  j.IniciarObjeto().Clave(QStringLiteral("id")).Texto(idOrden);
                  j.Clave(QStringLiteral("external_reference")).Texto(referencia).TerminarObjeto();
                  return Json(200, j.Resultado());
                });

  // Deleting the till's pending order: its payment can no longer be made.
  rutas.Agregar("DELETE", "/mpmobile/instore/qr/[^/]+/[^/]+",
                [estado, porQuery, buscar, situacion](const TPeticionPagos& p) {
                  if (!porQuery(p)) return SinToken();
                  const QStringList partes = p.Ruta.split(QLatin1Char('/'));
                  const QString usuario = partes.value(4);
                  const QString cajaPedida = partes.value(5);
                  bool borrada = false;
                  {
                    std::lock_guard<std::mutex> g(estado->Cerrojo);
                    // The path names the user and the till but no store, so the key cannot be
                    // rebuilt; all entries are scanned and the first and third parts compared. The
                    // same till name under two stores would match both.
                    for (auto it = estado->OrdenPorCaja.begin(); it != estado->OrdenPorCaja.end();) {
                      const QStringList k = it->first.split(QLatin1Char('/'));
                      if (k.value(0) == usuario && k.value(2) == cajaPedida) {
                        // An approved payment is left as it is; just the till's link to it is
                        // removed.
                        if (TPagoMP* pago = buscar(it->second); pago && situacion(*pago) == QLatin1String("pending"))
                          pago->Cancelado = true;
                        // erase returns the next entry; advancing the erased iterator instead
                        // would be undefined behaviour.
                        it = estado->OrdenPorCaja.erase(it);
                        borrada = true;
                      } else {
                        ++it;
                      }
                    }
                  }
                  // What counts is whether the till had an entry, so a till whose order was
                  // already paid also answers as deleted the first time and 404 after that.
                  if (!borrada) return Error(404, "not_found", "no pending order on this pos");
                  return Json(200, R"({"status":"deleted"})");
                });

  rutas.Agregar("GET", "/merchant_orders", [estado, porBearer, situacion, aprobadoEn](const TPeticionPagos& p) {
    if (!porBearer(p)) return SinToken();
    const QString referencia = p.Parametro(QStringLiteral("external_reference"));
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("elements")).IniciarArreglo();
    int total = 0;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      for (const TPagoMP& pago : estado->Pagos) {
        // The origin is checked as well as the reference, so a Point payment with the same
        // reference does not show up as a merchant order.
        if (pago.Origen != QLatin1String("qr") || pago.Referencia != referencia) continue;
        ++total;
        const QString s = situacion(pago);
        // A refunded order was paid before, so it stays closed with its full paid_amount.
        const bool pagado = s == QLatin1String("approved") || s == QLatin1String("refunded");
        j.IniciarObjeto().Clave(QStringLiteral("id")).Entero(pago.IdOrden.toLongLong());
        j.Clave(QStringLiteral("status")).Texto(pagado ? QStringLiteral("closed") : QStringLiteral("opened"));
        j.Clave(QStringLiteral("status_detail"))
            .Texto(pagado ? QStringLiteral("accredited") : QStringLiteral("pending"));
        j.Clave(QStringLiteral("external_reference")).Texto(pago.Referencia);
        j.Clave(QStringLiteral("total_amount")).Double(pago.Importe);
        j.Clave(QStringLiteral("paid_amount")).Double(pagado ? pago.Importe : 0);
        j.Clave(QStringLiteral("payments")).IniciarArreglo();
        // The array stays empty until the order is paid. Its entry carries the payment id, which
        // is what the payment detail and refund routes take, not the order id.
        if (pagado) {
          j.IniciarObjeto().Clave(QStringLiteral("id")).Entero(pago.Id);
          j.Clave(QStringLiteral("status")).Texto(QStringLiteral("approved"));
          j.Clave(QStringLiteral("date_approved")).Texto(Fecha(aprobadoEn(pago))).TerminarObjeto();
        }
        j.TerminarArreglo().TerminarObjeto();
      }
    }
    j.TerminarArreglo().Clave(QStringLiteral("total")).Entero(total).TerminarObjeto();
    return Json(200, j.Resultado());
  });

  // --- Payments ------------------------------------------------------------------------------

  // By reference (the program's payments, approved or not) or, with operation_type, the recent
  // transfers (none in the demo: a test queues them).
  rutas.Agregar("GET", "/v1/payments/search", [estado, porQuery, situacion](const TPeticionPagos& p) {
    if (!porQuery(p)) return SinToken();
    const bool transferencias = !p.Parametro(QStringLiteral("operation_type")).isEmpty();
    const QString referencia = p.Parametro(QStringLiteral("external_reference"));
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("results")).IniciarArreglo();
    int total = 0;
    // A transfer search skips the payments altogether and answers with an empty list and a total
    // of 0.
    if (!transferencias) {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      for (const TPagoMP& pago : estado->Pagos) {
        // An empty reference returns nothing instead of listing payments that were not asked for.
        if (pago.Referencia != referencia || referencia.isEmpty()) continue;
        const QString s = situacion(pago);
        if (s == QLatin1String("pending") || s == QLatin1String("cancelled")) continue;  // not made yet
        ++total;
        j.IniciarObjeto().Clave(QStringLiteral("id")).Entero(pago.Id);
        j.Clave(QStringLiteral("status")).Texto(s);
        j.Clave(QStringLiteral("transaction_amount")).Double(pago.Importe);
        j.Clave(QStringLiteral("external_reference")).Texto(pago.Referencia).TerminarObjeto();
      }
    }
    j.TerminarArreglo().Clave(QStringLiteral("paging")).IniciarObjeto().Clave(QStringLiteral("total")).Entero(total);
    j.TerminarObjeto().TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar(
      "GET", "/v1/payments/[0-9]+", [estado, porQuery, buscar, situacion, aprobadoEn](const TPeticionPagos& p) {
        if (!porQuery(p)) return SinToken();
        // Splitting "/v1/payments/20000000005" gives an empty part 0, then "v1", "payments" and
        // the id at 3. A number too large for 64 bits converts to 0 and ends in the 404 below.
        const qint64 id = p.Ruta.section(QLatin1Char('/'), 3, 3).toLongLong();
        // Held until the answer is built, because pago points into the shared list.
        std::lock_guard<std::mutex> g(estado->Cerrojo);
        const TPagoMP* pago = buscar(id);
        // A payment not yet made, or cancelled, answers exactly like an unknown id, in line with
        // the search, which leaves both out.
        if (!pago || situacion(*pago) == QLatin1String("pending") || situacion(*pago) == QLatin1String("cancelled"))
          return Error(404, "not_found", "payment not found");
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("id")).Entero(pago->Id);
        j.Clave(QStringLiteral("collector_id")).Entero(kUsuarioDemo.toLongLong());
        j.Clave(QStringLiteral("status")).Texto(situacion(*pago));
        j.Clave(QStringLiteral("external_reference")).Texto(pago->Referencia);
        j.Clave(QStringLiteral("transaction_amount")).Double(pago->Importe);
        j.Clave(QStringLiteral("date_approved")).Texto(Fecha(aprobadoEn(*pago)));
        // A terminal payment is described as a card sale with fixed card data; a QR payment as
        // account money with a payer.
        if (pago->Origen == QLatin1String("point")) {
          j.Clave(QStringLiteral("payment_method_id")).Texto(QStringLiteral("visa"));
          j.Clave(QStringLiteral("payment_type_id")).Texto(QStringLiteral("credit_card"));
          j.Clave(QStringLiteral("authorization_code")).Texto(QStringLiteral("123456"));
          j.Clave(QStringLiteral("statement_descriptor")).Texto(QStringLiteral("DEMO MOSTROVA"));
          j.Clave(QStringLiteral("card"))
              .IniciarObjeto()
              .Clave(QStringLiteral("last_four_digits"))
              .Texto(QStringLiteral("4242"));
          j.Clave(QStringLiteral("cardholder")).IniciarObjeto().Clave(QStringLiteral("identification")).IniciarObjeto();
          j.Clave(QStringLiteral("type"))
              .Texto(QStringLiteral("DNI"))
              .Clave(QStringLiteral("number"))
              .Texto(QStringLiteral("12345678"));
          // Closes identification, cardholder and card, in that order; the payment object itself
          // is closed after both branches.
          j.TerminarObjeto().TerminarObjeto().TerminarObjeto();
        } else {
          j.Clave(QStringLiteral("payment_method_id")).Texto(QStringLiteral("account_money"));
          j.Clave(QStringLiteral("payment_type_id")).Texto(QStringLiteral("account_money"));
          j.Clave(QStringLiteral("payer"))
              .IniciarObjeto()
              .Clave(QStringLiteral("email"))
              .Texto(QStringLiteral("comprador@ejemplo.com"));
          j.Clave(QStringLiteral("identification"))
              .IniciarObjeto()
              .Clave(QStringLiteral("type"))
              .Texto(QStringLiteral("DNI"));
          j.Clave(QStringLiteral("number")).Texto(QStringLiteral("12345678")).TerminarObjeto().TerminarObjeto();
        }
        j.TerminarObjeto();
        return Json(200, j.Resultado());
      });

  // A refund is made once: a second one of the same payment is refused.
  rutas.Agregar("PUT", "/payouts/refunds/[^/]+", [estado, porBearer, buscar, situacion](const TPeticionPagos& p) {
    if (!porBearer(p)) return SinToken();
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || JsonTexto(doc, QStringLiteral("status")) != QLatin1String("refunded"))
      return Error(400, "bad_request", "status refunded required");
    const qint64 id = p.Ruta.section(QLatin1Char('/'), 3, 3).toLongLong();
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    TPagoMP* pago = buscar(id);
    if (!pago) return Error(404, "not_found", "payment not found");
    // Pending, cancelled and already refunded payments all end here. The test and the flag below
    // share one lock, so two simultaneous refunds cannot both succeed.
    if (situacion(*pago) != QLatin1String("approved"))
      return Json(400, R"({"status":"rejected","status_detail":"not_refundable"})");
    pago->Reembolsado = true;
    return Json(200, R"({"status":"approved","status_detail":"refunded"})");
  });

  // --- Point intents -------------------------------------------------------------------------

  // A terminal takes one intent at a time: a second while one waits is refused.
  rutas.Agregar(
      "POST", "/point/services/integrations/v1",
      [estado, porQuery, nuevoPago, buscar, situacion](const TPeticionPagos& p) {
        if (!porQuery(p)) return SinToken();
        TJsonDocumento doc;
        if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Error(400, "bad_request", "invalid body");
        const QString dispositivo = JsonTexto(doc, QStringLiteral("device_name"));
        const QString referencia = JsonTexto(doc, QStringLiteral("external_reference"));
        const TJsonValor* monto = JsonMiembro(doc, "amount");
        if (dispositivo.isEmpty() || referencia.isEmpty() || !monto || !monto->IsNumber() || monto->GetDouble() <= 0)
          return Error(400, "bad_request", "device_name, external_reference and amount required");
        QString idIntento;
        {
          std::lock_guard<std::mutex> g(estado->Cerrojo);
          const auto it = estado->IntentoPorDispositivo.find(dispositivo);
          // The entry may point to an intent that has since been approved, so finding one does not
          // yet mean the terminal is busy.
          const TPagoMP* esperando = it == estado->IntentoPorDispositivo.end() ? nullptr : buscar(it->second);
          // Once the delay has passed the intent is no longer pending, so the terminal becomes
          // free without a DELETE and the new intent overwrites the old entry.
          if (esperando && situacion(*esperando) == QLatin1String("pending"))
            return Error(409, "device_busy", "there is a payment intent waiting on the device");
          TPagoMP& pago = nuevoPago(referencia, monto->GetDouble(), QStringLiteral("point"));
          pago.Dispositivo = dispositivo;
          // Shares the counter value with the payment: payment 20000000008 gets intent "90000008".
          pago.IdIntento = QString::number(90000000 + estado->Numero);
          idIntento = pago.IdIntento;
          estado->IntentoPorDispositivo[dispositivo] = pago.Id;
        }
        TEscritorJson j;
        j.IniciarObjeto()
            .Clave(QStringLiteral("id"))
            .Texto(idIntento)
            .Clave(QStringLiteral("status"))
            .Texto(QStringLiteral("OPEN"));
        j.Clave(QStringLiteral("device_name"))
            .Texto(dispositivo)
            .Clave(QStringLiteral("external_reference"))
            .Texto(referencia);
        j.TerminarObjeto();
        return Json(200, j.Resultado());
      });

  // The terminal is freed; a payment not made yet never will be.
  rutas.Agregar("DELETE", "/point/services/integrations/v1/attempt/device/[^/]+",
                [estado, porQuery, buscar, situacion](const TPeticionPagos& p) {
                  if (!porQuery(p)) return SinToken();
                  // The device is part 7 of the path. It is decoded because the map key came from
                  // a JSON body unescaped: "Caja%201" has to find "Caja 1".
                  const QString dispositivo =
                      QUrl::fromPercentEncoding(p.Ruta.section(QLatin1Char('/'), 7, 7).toUtf8());
                  std::lock_guard<std::mutex> g(estado->Cerrojo);
                  const auto it = estado->IntentoPorDispositivo.find(dispositivo);
                  if (it == estado->IntentoPorDispositivo.end())
                    return Error(404, "not_found", "no intent on the device");
                  // An intent already approved keeps its payment; the entry is still removed and
                  // the answer is the same.
                  if (TPagoMP* pago = buscar(it->second); pago && situacion(*pago) == QLatin1String("pending"))
                    pago->Cancelado = true;
                  // Comes last because the lines above still read the payment id through this
                  // iterator.
                  estado->IntentoPorDispositivo.erase(it);
                  return Json(200, R"({"status":"CANCELED"})");
                });
}
