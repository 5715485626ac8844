// The Mercado Pago orders API of the Point Plus/Smart terminals as the demo plays it (see
// README.md, "Mercado Pago Point"): the account's two terminals, their operating mode, orders
// sent to a terminal and deduplicated by X-Idempotency-Key, each order approved once the demo's
// delay has passed since it was asked, cancellations and refunds.
#include "data/reloj.h"
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <QUrl>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Registers handlers that list the terminals, switch their mode, and create, read, cancel and
// refund orders, all on one mutex-guarded TEstadoPoint. An order moves forward without being
// written to: EstadoDe derives its status from its age until a cancel or refund stores a final
// one, which then wins. Creating needs a known terminal with no order in progress, cancelling
// needs an order still in progress, and refunding needs a processed one. These three POSTs go
// through UnaVezPorClave while their handler holds the lock, so a repeated request is answered
// from memory.
struct TTerminalPoint {
  QString Id;
  QString PosExterno;
  int PosId = 0;
  // Changed by the setup route and shown in the list; creating an order does not look at it.
  QString Modo = QStringLiteral("STANDALONE");
};

struct TOrdenPoint {
  QString Id;
  QString Terminal;
  QString Referencia;
  QString Ticket;
  QString Importe;  // as the client wrote it
  // All the timed states are measured from this moment.
  QDateTime Creada;
  QString Final;  // "canceled" or "refunded" once so; empty while the clock decides
};

// Cerrojo guards the rest. The free functions below take no lock, so their callers must hold it
// whenever they pass shared state.
struct TEstadoPoint {
  std::mutex Cerrojo;
  std::vector<TTerminalPoint> Terminales = {
      {QStringLiteral("PAX_A910__SMARTPOS1495357742"), QStringLiteral("SUC1POS1"), 1001},
      {QStringLiteral("NEWLAND_N950__N950NCB801293324"), QStringLiteral("SUC1POS2"), 1002},
  };
  // Nothing is erased, so cancelled and refunded orders can still be read by id.
  std::map<QString, TOrdenPoint> Ordenes;
  // X-Idempotency-Key + the route -> the answer it got: a request repeated under its key gets
  // that answer again and acts no more.
  std::map<QString, TRespuestaPagos> PorClave;
  // Counts created orders only; a refused request does not use up a number.
  int Numero = 0;
};

// From its creation the order is at the terminal; the demo's card is charged once the delay has
// passed.
constexpr qint64 kEnTerminalMs = 1000;

TRespuestaPagos Json(int estado, const QByteArray& cuerpo) {
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = cuerpo;
  return r;
}

// The refusals of the order routes: {"error", "message", "status"}.
TRespuestaPagos Error(int estado, const QString& codigo, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("error").Texto(codigo).Clave("message").Texto(mensaje).Clave("status").Entero(estado);
  j.TerminarObjeto();
  return Json(estado, j.Resultado());
}

// The creation's refusals: {"errors": [{"code", "message"}]}.
TRespuestaPagos Errores(int estado, const QString& codigo, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("errors").IniciarArreglo().IniciarObjeto();
  j.Clave("code").Texto(codigo).Clave("message").Texto(mensaje);
  j.TerminarObjeto().TerminarArreglo().TerminarObjeto();
  return Json(estado, j.Resultado());
}

// Any non-blank value after "Bearer " passes; it is not compared with issued tokens. The prefix is
// matched with its exact case.
bool ConToken(const TPeticionPagos& p) {
  const QByteArray a = p.Cabecera("authorization");
  return a.startsWith("Bearer ") && !a.mid(7).trimmed().isEmpty();
}

TRespuestaPagos SinToken() {
  return Error(401, QStringLiteral("unauthorized"), QStringLiteral("invalid access token"));
}

// "/v1/orders/<id>[/...]" -> the id, percent-decoded.
QString IdDe(const TPeticionPagos& p) {
  // The index also holds with a suffix: "/v1/orders/ORD00000001/cancel" still has the id at part
  // 3, after the empty part before the first slash.
  return QUrl::fromPercentEncoding(p.Ruta.section(QLatin1Char('/'), 3, 3).toUtf8());
}

// With a delay of 3000 ms an order is created until 999, at_terminal from 1000 to 2999 and
// processed from 3000.
QString EstadoDe(const TOrdenPoint& o, int demora) {
  // A stored final state must win over the clock; otherwise a cancelled order would turn processed
  // once its delay had passed.
  if (!o.Final.isEmpty()) return o.Final;
  const qint64 ms = o.Creada.msecsTo(Ahora());
  // The second test covers delays shorter than a second: with 600 ms, an order aged 700 ms goes
  // straight to processed, never passing through at_terminal.
  if (ms < kEnTerminalMs && ms < demora) return QStringLiteral("created");
  if (ms < demora) return QStringLiteral("at_terminal");
  return QStringLiteral("processed");
}

// Decides both whether a terminal is busy for a new order and whether an order can still be
// cancelled.
bool EnCurso(const QString& estado) {
  return estado == QLatin1String("created") || estado == QLatin1String("at_terminal") ||
         estado == QLatin1String("processing");
}

// The caller passes the status in, so the body shows the same one the handler based its decision
// on; reading the clock again could give a later one.
QByteArray OrdenJson(const TOrdenPoint& o, const QString& estado) {
  // A refunded order was charged first, so its payment still reads processed and keeps its
  // payment_method.
  const bool cobrada = estado == QLatin1String("processed") || estado == QLatin1String("refunded");
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave("id").Texto(o.Id);
  j.Clave("type").Texto(QStringLiteral("point"));
  j.Clave("external_reference").Texto(o.Referencia);
  j.Clave("status").Texto(estado);
  j.Clave("transactions").IniciarObjeto().Clave("payments").IniciarArreglo().IniciarObjeto();
  // Swaps the three-letter prefix of the order id: "ORD00000001" has payment "PAY00000001".
  j.Clave("id").Texto(QStringLiteral("PAY") + o.Id.mid(3));
  j.Clave("amount").Texto(o.Importe);
  j.Clave("status").Texto(cobrada ? QStringLiteral("processed") : QStringLiteral("pending"));
  if (cobrada) {
    j.Clave("payment_method").IniciarObjeto();
    j.Clave("id").Texto(QStringLiteral("visa")).Clave("type").Texto(QStringLiteral("credit_card"));
    j.Clave("installments").Entero(1);
    j.TerminarObjeto();
  }
  // Closes the payment, the payments array and transactions, so that config lands at the top level
  // of the order.
  j.TerminarObjeto().TerminarArreglo().TerminarObjeto();
  j.Clave("config").IniciarObjeto().Clave("point").IniciarObjeto();
  j.Clave("terminal_id").Texto(o.Terminal).Clave("print_on_terminal").Texto(QStringLiteral("seller_ticket"));
  j.Clave("ticket_number").Texto(o.Ticket);
  j.TerminarObjeto().TerminarObjeto();
  j.Clave("created_date").Texto(o.Creada.toUTC().toString(Qt::ISODateWithMs));
  j.TerminarObjeto();
  return j.Resultado();
}

// Runs a POST that acts once per X-Idempotency-Key: a key seen before gets its first answer.
template <typename F>
TRespuestaPagos UnaVezPorClave(TEstadoPoint& estado, const TPeticionPagos& p, F&& actuar) {
  const QByteArray clave = p.Cabecera("x-idempotency-key").trimmed();
  // The route is part of the index, so one key used to cancel two different orders acts on both
  // instead of replaying the first answer.
  const QString indice = QString::fromLatin1(clave) + QLatin1Char(' ') + p.Ruta;
  // Without a key the action simply runs every time. Creation refuses such requests beforehand;
  // cancel and refund let them through.
  if (!clave.isEmpty()) {
    const auto it = estado.PorClave.find(indice);
    if (it != estado.PorClave.end()) return it->second;
  }
  TRespuestaPagos r = actuar();
  // Refusals are remembered as well: a 409 for a busy terminal is repeated under that key even
  // after the terminal is free, so a fresh attempt needs a new key.
  if (!clave.isEmpty()) estado.PorClave[indice] = r;
  return r;
}

}  // namespace

void RutasMercadoPagoPoint(TRutasProveedor& rutas) {
  const auto estado = std::make_shared<TEstadoPoint>();
  const int demora = rutas.Opciones().DemoraPagoMs;

  rutas.Agregar("GET", "/terminals/v1/list", [estado](const TPeticionPagos& p) {
    if (!ConToken(p)) return SinToken();
    // A missing limit means 50, whereas text that is not a number converts to 0 and is refused
    // below. A missing offset converts to 0, the start of the list.
    const int limite =
        p.Parametro(QStringLiteral("limit")).isEmpty() ? 50 : p.Parametro(QStringLiteral("limit")).toInt();
    const int desde = p.Parametro(QStringLiteral("offset")).toInt();
    if (limite <= 0 || limite > 50 || desde < 0)
      return Error(400, QStringLiteral("bad_request"), QStringLiteral("limit or offset out of range"));
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    TEscritorJson j;
    j.IniciarObjeto().Clave("data").IniciarObjeto().Clave("terminals").IniciarArreglo();
    const int total = int(estado->Terminales.size());
    // With two terminals, offset 1 and limit 1 give just the second. An offset past the end gives
    // an empty page, still with the full total.
    for (int i = desde; i < total && i < desde + limite; ++i) {
      const TTerminalPoint& t = estado->Terminales[size_t(i)];
      j.IniciarObjeto().Clave("id").Texto(t.Id).Clave("pos_id").Entero(t.PosId);
      j.Clave("store_id").Texto(QStringLiteral("store-demo")).Clave("external_pos_id").Texto(t.PosExterno);
      j.Clave("operating_mode").Texto(t.Modo).TerminarObjeto();
    }
    j.TerminarArreglo().TerminarObjeto();
    j.Clave("paging").IniciarObjeto().Clave("total").Entero(total).Clave("offset").Entero(desde);
    j.Clave("limit").Entero(limite).TerminarObjeto();
    j.TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("PATCH", "/terminals/v1/setup", [estado](const TPeticionPagos& p) {
    if (!ConToken(p)) return SinToken();
    TJsonDocumento doc;
    // Stays null when the body does not parse, so the next test covers bad JSON and a missing list
    // alike.
    const TJsonValor* lista = JsonParsear(p.Cuerpo, doc) ? JsonMiembro(doc, "terminals") : nullptr;
    if (!lista || !lista->IsArray() || lista->Empty())
      return Error(400, QStringLiteral("bad_request"), QStringLiteral("terminals is required"));
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    TEscritorJson j;
    j.IniciarObjeto().Clave("terminals").IniciarArreglo();
    for (const TJsonValor& pedido : lista->GetArray()) {
      // An entry that is not an object leaves both texts empty and is refused by the mode check
      // below.
      const QString id = pedido.IsObject() ? JsonTexto(pedido, QStringLiteral("id")) : QString();
      const QString modo = pedido.IsObject() ? JsonTexto(pedido, QStringLiteral("operating_mode")) : QString();
      if (modo != QLatin1String("PDV") && modo != QLatin1String("STANDALONE"))
        return Error(400, QStringLiteral("bad_request"), QStringLiteral("invalid operating_mode"));
      // Points into Terminales, whose size never changes, so writing the mode through it alters
      // the stored terminal.
      TTerminalPoint* t = nullptr;
      for (TTerminalPoint& c : estado->Terminales)
        if (c.Id == id) t = &c;
      if (!t) return Error(404, QStringLiteral("not_found"), QStringLiteral("terminal not found"));
      t->Modo = modo;
      j.IniciarObjeto().Clave("id").Texto(t->Id).Clave("operating_mode").Texto(t->Modo).TerminarObjeto();
    }
    j.TerminarArreglo().TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("POST", "/v1/orders", [estado, demora](const TPeticionPagos& p) {
    if (!ConToken(p)) return SinToken();
    // Checked before UnaVezPorClave, which would otherwise run a request without a key each time
    // and could create a second order for the same sale.
    if (p.Cabecera("x-idempotency-key").trimmed().isEmpty())
      return Errores(400, QStringLiteral("idempotency_key_required"), QStringLiteral("X-Idempotency-Key is required"));
    // Held across the lookup, the action and the storing of the answer; otherwise two copies of
    // one request could both miss the key and both act.
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    return UnaVezPorClave(*estado, p, [&] {
      TJsonDocumento doc;
      if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject() ||
          JsonTexto(doc, QStringLiteral("type")) != QLatin1String("point"))
        return Errores(400, QStringLiteral("bad_request"), QStringLiteral("Cuerpo inválido"));
      const TJsonValor* pagos = JsonMiembro(doc, "transactions");
      // Each step passes a null on, so a body lacking any level ends with monto null and is
      // refused as an invalid amount.
      pagos = pagos ? JsonMiembro(*pagos, "payments") : nullptr;
      // Only the first payment of the list is read.
      const TJsonValor* monto =
          pagos && pagos->IsArray() && !pagos->Empty() ? JsonMiembro((*pagos)[0], "amount") : nullptr;
      const TJsonValor* config = JsonMiembro(doc, "config");
      const TJsonValor* punto = config ? JsonMiembro(*config, "point") : nullptr;
      const QString terminal = punto ? JsonTexto(*punto, QStringLiteral("terminal_id")) : QString();
      bool ok = false;
      // The amount has to be a JSON string: "1500.00" is accepted, while the number 1500 leaves ok
      // false and is refused.
      const double importe = monto && monto->IsString() ? QString::fromUtf8(monto->GetString()).toDouble(&ok) : 0;
      if (!ok || importe <= 0)
        return Errores(400, QStringLiteral("invalid_amount"), QStringLiteral("amount must be a positive string"));
      bool conocido = false;
      for (const TTerminalPoint& t : estado->Terminales) conocido = conocido || t.Id == terminal;
      if (!conocido)
        return Errores(404, QStringLiteral("terminal_not_found"), QStringLiteral("Terminal no encontrado"));
      // Scans the orders for one still in progress on this terminal. It stops blocking by itself
      // once the delay has passed, or earlier if it is cancelled.
      for (const auto& [id, o] : estado->Ordenes)
        if (o.Terminal == terminal && EnCurso(EstadoDe(o, demora)))
          return Errores(409, QStringLiteral("already_queued_order_on_terminal"),
                         QStringLiteral("El terminal ya tiene una orden en curso"));
      TOrdenPoint o;
      // Pads the counter to eight digits: 7 gives "ORD00000007". OrdenJson relies on the
      // three-letter prefix.
      o.Id = QStringLiteral("ORD%1").arg(++estado->Numero, 8, 10, QLatin1Char('0'));
      o.Terminal = terminal;
      o.Referencia = JsonTexto(doc, QStringLiteral("external_reference"));
      // punto cannot be null here: without it terminal would be empty, which matches no known
      // terminal and has already returned.
      o.Ticket = JsonTexto(*punto, QStringLiteral("ticket_number"));
      o.Importe = QString::fromUtf8(monto->GetString());
      o.Creada = Ahora();
      estado->Ordenes[o.Id] = o;
      // The status is computed instead of assumed to be created, since with a delay of 0 the order
      // is already processed.
      return Json(201, OrdenJson(o, EstadoDe(o, demora)));
    });
  });

  rutas.Agregar("GET", "/v1/orders/[^/]+", [estado, demora](const TPeticionPagos& p) {
    if (!ConToken(p)) return SinToken();
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    const auto it = estado->Ordenes.find(IdDe(p));
    if (it == estado->Ordenes.end())
      return Error(404, QStringLiteral("not_found"),
                   QStringLiteral("Order ") + IdDe(p) + QStringLiteral(" doesn't exist!"));
    // Reading changes nothing; a client that polls sees the status advance purely with the clock.
    return Json(200, OrdenJson(it->second, EstadoDe(it->second, demora)));
  });

  rutas.Agregar("POST", "/v1/orders/[^/]+/cancel", [estado, demora](const TPeticionPagos& p) {
    if (!ConToken(p)) return SinToken();
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    return UnaVezPorClave(*estado, p, [&] {
      const auto it = estado->Ordenes.find(IdDe(p));
      if (it == estado->Ordenes.end())
        return Error(404, QStringLiteral("not_found"),
                     QStringLiteral("Order ") + IdDe(p) + QStringLiteral(" doesn't exist!"));
      TOrdenPoint& o = it->second;
      const QString actual = EstadoDe(o, demora);
      // Cancelling again under another key, or with none, also succeeds and changes nothing.
      if (actual == QLatin1String("canceled")) return Json(200, OrdenJson(o, actual));
      if (!EnCurso(actual))
        return Error(409, QStringLiteral("cannot_cancel_order"),
                     QStringLiteral("The order is ") + actual + QStringLiteral(" and cannot be canceled"));
      // Stops the clock from deciding any further and frees the terminal for a new order.
      o.Final = QStringLiteral("canceled");
      return Json(200, OrdenJson(o, o.Final));
    });
  });

  rutas.Agregar("POST", "/v1/orders/[^/]+/refund", [estado, demora](const TPeticionPagos& p) {
    if (!ConToken(p)) return SinToken();
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    return UnaVezPorClave(*estado, p, [&] {
      const auto it = estado->Ordenes.find(IdDe(p));
      if (it == estado->Ordenes.end())
        return Error(404, QStringLiteral("not_found"),
                     QStringLiteral("Order ") + IdDe(p) + QStringLiteral(" doesn't exist!"));
      TOrdenPoint& o = it->second;
      const QString actual = EstadoDe(o, demora);
      // Orders in progress, cancelled or already refunded are refused. Repeating a refund under
      // its own key gets the first 201 again, while a different key gets this 409.
      if (actual != QLatin1String("processed"))
        return Error(409, QStringLiteral("cannot_refund_order"),
                     QStringLiteral("The order is ") + actual + QStringLiteral(" and cannot be refunded"));
      o.Final = QStringLiteral("refunded");
      return Json(201, OrdenJson(o, o.Final));
    });
  });
}
