// The Payway terminals API as the demo plays it (see README.md, "Payway"): a token for any client
// credentials, payments put on a terminal and paid ("CONFIRMED") once the demo's delay has passed
// since they were made, their cancellation, the search of pending payments, reversals and batch
// closings.
#include "data/reloj.h"
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Serves both as a route pattern and, through its length, as the part IdDeRuta cuts off, so routes
// that carry an id must start with it.
const QString kPagos = QStringLiteral("/v1/paystore_terminals/terminal_payments/payments");

// A payment is never moved to "CONFIRMED" by a timer; EstadoDe works that out from Creado whenever
// someone asks.
struct TPagoPayway {
  QDateTime Creado;
  QString Terminal;
  QString Estado;  // fixed once cancelled or reversed; empty while the demo decides by the clock
  // Kept as the text the client sent and returned the same way; creation checks that it is a whole
  // number above 0.
  QString Importe;
  // The value of the shared counter when the payment was made, reported only once it is confirmed.
  int Recibo = 0;
};

// One instance is shared by the route handlers, which may run on several connection threads at
// once; Cerrojo guards the other fields.
struct TEstadoPayway {
  std::mutex Cerrojo;
  // A key's presence is what authorises a request. Nothing here removes tokens, so one is accepted
  // for as long as this state lives.
  std::map<QString, bool> Tokens;
  std::map<QString, TPagoPayway> Pagos;  // by id
  // One counter for tokens, payments and reversals, so ids of one kind may skip numbers: if the
  // first token takes 1, the first payment is 70000002 with receipt 2.
  int Numero = 0;
  // The open batch, shared by all terminals and moved on by each closing.
  int Lote = 1;
};

TRespuestaPagos Json(int estado, const QByteArray& cuerpo) {
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = cuerpo;
  return r;
}

// Gives {"errors":[{"code":...,"message":...}]}, the one error shape these handlers use.
TRespuestaPagos Errores(int estado, const QString& codigo, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("errors")).IniciarArreglo().IniciarObjeto();
  j.Clave(QStringLiteral("code")).Texto(codigo).Clave(QStringLiteral("message")).Texto(mensaje);
  j.TerminarObjeto().TerminarArreglo().TerminarObjeto();
  return Json(estado, j.Resultado());
}

// The payment's state now: the demo pays a pending payment once its delay has passed.
QString EstadoDe(const TPagoPayway& p, int demora) {
  // A state that was set wins over the clock, so a cancelled or reversed payment does not turn
  // "CONFIRMED" later.
  if (!p.Estado.isEmpty()) return p.Estado;
  // With a delay of 4000, a payment is "PAYMENT_REQUEST" at 3999 ms and "CONFIRMED" at 4000. Ahora
  // is the program's clock, so moving a test's clock pays it without waiting.
  return p.Creado.msecsTo(Ahora()) >= qint64(demora) ? QStringLiteral("CONFIRMED") : QStringLiteral("PAYMENT_REQUEST");
}

// Drops kPagos and the slash after it, then keeps the text up to the next slash:
// ".../payments/70000002/cancellations" gives "70000002".
QString IdDeRuta(const QString& ruta) { return ruta.mid(kPagos.size() + 1).section(QLatin1Char('/'), 0, 0); }

}  // namespace

void RutasPayway(TRutasProveedor& rutas) {
  // The handlers hold shared ownership, so the state outlives this function and goes away with the
  // last of them.
  const auto estado = std::make_shared<TEstadoPayway>();
  // Copied now because the handlers run long after this call and do not keep the rutas reference.
  const int demora = rutas.Opciones().DemoraPagoMs;
  // Takes and releases Cerrojo itself, so handlers must call it before locking; calling it with
  // the lock held would deadlock.
  const auto autorizado = [estado](const TPeticionPagos& p) {
    const QByteArray a = p.Cabecera("authorization");
    if (!a.startsWith("Bearer ")) return false;
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    return estado->Tokens.count(QString::fromUtf8(a.mid(7))) > 0;
  };
  const auto sinToken = [] { return Errores(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Token inválido")); };

  rutas.Agregar("GET", "/v1/oauth/accesstoken", [estado](const TPeticionPagos& p) {
    const QByteArray a = p.Cabecera("authorization");
    // Without a "Basic " header the credentials are empty, no colon is found and the request ends
    // in the 401 below.
    const QByteArray credenciales = a.startsWith("Basic ") ? QByteArray::fromBase64(a.mid(6)) : QByteArray();
    const int dosPuntos = credenciales.indexOf(':');
    // The colon must have text on both sides: a position of 0 or less means no client id or no
    // colon, and the last position means no secret. "ab:" has size 3 and its colon at 2, so it is
    // refused.
    if (p.Parametro(QStringLiteral("grant_type")) != QLatin1String("client_credentials") || dosPuntos <= 0 ||
        dosPuntos == credenciales.size() - 1)
      return Errores(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Credenciales inválidas"));
    QString token;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      token = QStringLiteral("token-payway-%1").arg(++estado->Numero);
      estado->Tokens[token] = true;
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("access_token")).Texto(token);
    j.Clave(QStringLiteral("token_type"))
        .Texto(QStringLiteral("Bearer"))
        .Clave(QStringLiteral("expires_in"))
        .Entero(3600);
    j.TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("POST", kPagos, [estado, autorizado, sinToken](const TPeticionPagos& p) {
    if (!autorizado(p)) return sinToken();
    TJsonDocumento doc;
    // doc must stay in scope while datos and terminales are used, as they refer to values inside
    // it. A body that does not parse, or lacks a member, leaves nulls and empty texts that end in
    // the 400 instead of an early return.
    const TJsonValor* datos = JsonParsear(p.Cuerpo, doc) ? JsonMiembro(doc, "payment_request_data") : nullptr;
    const QString importe = datos ? JsonTexto(*datos, QStringLiteral("payment_amount")) : QString();
    const TJsonValor* terminales = datos ? JsonMiembro(*datos, "terminals_list") : nullptr;
    const QString terminal = terminales && terminales->IsArray() && !terminales->Empty() && (*terminales)[0].IsObject()
                                 ? JsonTexto((*terminales)[0], QStringLiteral("terminal_id"))
                                 : QString();
    bool ok = false;
    // The conversion runs first and sets ok before it is read. "1250" passes; "12.50", "0" and
    // "-5" are refused.
    if (importe.toLongLong(&ok) <= 0 || !ok || terminal.trimmed().isEmpty())
      return Errores(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("Monto o terminal inválido"));
    QString id;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      // The counter is raised here and read again below as the receipt, so both lines need the
      // same lock to agree.
      id = QString::number(70000000 + ++estado->Numero);
      // The empty state hands the payment over to the clock in EstadoDe.
      estado->Pagos[id] = {Ahora(), terminal, QString(), importe, estado->Numero};
    }
    // The answer to a creation says "PAYMENT_REQUEST" whatever the delay; the clock is consulted
    // from the next query on.
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("payment_data")).IniciarObjeto();
    j.Clave(QStringLiteral("payment_id"))
        .Texto(id)
        .Clave(QStringLiteral("payment_status"))
        .Texto(QStringLiteral("PAYMENT_REQUEST"));
    j.TerminarObjeto().TerminarObjeto();
    return Json(201, j.Resultado());
  });

  // The pattern takes a single path segment, so an address with "/cancellations" after the id does
  // not land here.
  rutas.Agregar(
      "GET", kPagos + QStringLiteral("/[^/]+"), [estado, autorizado, sinToken, demora](const TPeticionPagos& p) {
        if (!autorizado(p)) return sinToken();
        const QString id = IdDeRuta(p.Ruta);
        TPagoPayway pago;
        int lote = 0;
        {
          std::lock_guard<std::mutex> g(estado->Cerrojo);
          const auto it = estado->Pagos.find(id);
          if (it == estado->Pagos.end())
            return Errores(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Pago no encontrado"));
          // Copied under the lock, so the state and the JSON are worked out afterwards without
          // holding up other requests.
          pago = it->second;
          lote = estado->Lote;
        }
        const QString situacion = EstadoDe(pago, demora);
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("payment_data")).IniciarObjeto();
        j.Clave(QStringLiteral("payment_id")).Texto(id).Clave(QStringLiteral("payment_status")).Texto(situacion);
        j.Clave(QStringLiteral("terminal_id"))
            .Texto(pago.Terminal)
            .Clave(QStringLiteral("payment_amount"))
            .Texto(pago.Importe);
        // The batch is the one open at the time of the query, not one stored with the payment.
        // Pending, undone and reversed payments carry neither field.
        if (situacion == QLatin1String("CONFIRMED"))
          j.Clave(QStringLiteral("batch_number"))
              .Entero(lote)
              .Clave(QStringLiteral("transaction_receipt"))
              .Entero(pago.Recibo);
        j.TerminarObjeto().TerminarObjeto();
        return Json(200, j.Resultado());
      });

  // A cancellation that comes too late still answers 200, with the payment's real state, so the
  // client must read payment_status to learn whether it was undone.
  rutas.Agregar(
      "PUT", kPagos + QStringLiteral("/[^/]+/cancellations"),
      [estado, autorizado, sinToken, demora](const TPeticionPagos& p) {
        if (!autorizado(p)) return sinToken();
        const QString id = IdDeRuta(p.Ruta);
        QString situacion;
        {
          std::lock_guard<std::mutex> g(estado->Cerrojo);
          const auto it = estado->Pagos.find(id);
          if (it == estado->Pagos.end())
            return Errores(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Pago no encontrado"));
          // Only a payment still waiting on the terminal can be undone.
          situacion = EstadoDe(it->second, demora);
          // Checked and changed under one lock, so no other request can act on the payment in
          // between. Storing "UNDONE" also stops the clock from confirming it.
          if (situacion == QLatin1String("PAYMENT_REQUEST")) it->second.Estado = situacion = QStringLiteral("UNDONE");
        }
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("payment_data")).IniciarObjeto();
        j.Clave(QStringLiteral("payment_id")).Texto(id).Clave(QStringLiteral("payment_status")).Texto(situacion);
        j.TerminarObjeto().TerminarObjeto();
        return Json(200, j.Resultado());
      });

  rutas.Agregar(
      "POST", kPagos + QStringLiteral("/searches"), [estado, autorizado, sinToken, demora](const TPeticionPagos& p) {
        if (!autorizado(p)) return sinToken();
        TJsonDocumento doc;
        if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject())
          return Errores(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("Cuerpo inválido"));
        // The filters the client sends: the window of payment dates (UTC) and the terminal.
        QDateTime desde, hasta;
        // Stays empty without a terminal filter, and the search then finds nothing, since payments
        // with a blank terminal are refused at creation.
        QString terminal;
        if (const TJsonValor* filtros = JsonMiembro(doc, "filters"); filtros && filtros->IsArray()) {
          for (const TJsonValor& f : filtros->GetArray()) {
            if (!f.IsObject()) continue;
            const TJsonValor* valores = JsonMiembro(f, "values");
            // Rules out empty arrays before the branches below read the first value; a filter of
            // another shape is skipped, not refused.
            if (!valores || !valores->IsArray() || valores->Empty()) continue;
            const QString campo = JsonTexto(f, QStringLiteral("field"));
            if (campo == QLatin1String("payment_date") && valores->Size() == 2) {
              // Text that is not an ISO date gives an invalid QDateTime, and the window is applied
              // only when both ends are valid.
              desde = QDateTime::fromString(JsonValorComoTexto((*valores)[0]), Qt::ISODateWithMs);
              hasta = QDateTime::fromString(JsonValorComoTexto((*valores)[1]), Qt::ISODateWithMs);
            } else if (campo == QLatin1String("req_terminal_id")) {
              terminal = JsonValorComoTexto((*valores)[0]);
            }
          }
        }
        const TJsonValor* paginado = JsonMiembro(doc, "paging");
        // At least 1, because the page count below divides by it. Pages count from 0, and a
        // negative number is taken as the first.
        const int tamano = qMax(1, int(paginado ? JsonEntero(*paginado, QStringLiteral("page_size"), 10) : 10));
        const int pagina = qMax(0, int(paginado ? JsonEntero(*paginado, QStringLiteral("page_number"), 0) : 0));
        QStringList pendientes;
        {
          std::lock_guard<std::mutex> g(estado->Cerrojo);
          // The map goes by id as text; ids of equal length sort as numbers do, so payments come
          // out in order of creation and pages stay consistent.
          for (const auto& [id, pago] : estado->Pagos) {
            // The state is worked out at this moment, so a payment whose delay has just passed is
            // no longer listed.
            if (pago.Terminal != terminal || EstadoDe(pago, demora) != QLatin1String("PAYMENT_REQUEST")) continue;
            // Both ends of the window are included.
            if (desde.isValid() && hasta.isValid() && (pago.Creado < desde || pago.Creado > hasta)) continue;
            pendientes << id;
          }
        }
        // Rounds up: 11 pending at 10 a page give (11 + 9) / 10 = 2 pages, and none pending give
        // 0.
        const int total = (int(pendientes.size()) + tamano - 1) / tamano;
        TEscritorJson j;
        j.IniciarObjeto()
            .Clave(QStringLiteral("total_pages"))
            .Entero(total)
            .Clave(QStringLiteral("page_size"))
            .Entero(tamano);
        j.Clave(QStringLiteral("content_response")).IniciarArreglo();
        // Page 1 of size 10 starts at the eleventh payment; a page past the end gives an empty
        // array, still with status 200. The product is computed in qsizetype so that large values
        // do not overflow an int.
        for (const QString& id : pendientes.mid(qsizetype(pagina) * tamano, tamano)) {
          j.IniciarObjeto().Clave(QStringLiteral("payment_data")).IniciarObjeto();
          j.Clave(QStringLiteral("payment_id"))
              .Texto(id)
              .Clave(QStringLiteral("payment_status"))
              .Texto(QStringLiteral("PAYMENT_REQUEST"));
          j.TerminarObjeto().TerminarObjeto();
        }
        j.TerminarArreglo().TerminarObjeto();
        return Json(200, j.Resultado());
      });

  rutas.Agregar(
      "POST", "/v1/paystore_terminals/terminal_reversals/reversals",
      [estado, autorizado, sinToken, demora](const TPeticionPagos& p) {
        if (!autorizado(p)) return sinToken();
        TJsonDocumento doc;
        const TJsonValor* datos = JsonParsear(p.Cuerpo, doc) ? JsonMiembro(doc, "reversal_request_data") : nullptr;
        // A missing body or id leaves an empty text, which no payment has as its key, so it ends
        // in the 404.
        const QString id = datos ? JsonTexto(*datos, QStringLiteral("payment_id")) : QString();
        QString reversion;
        {
          std::lock_guard<std::mutex> g(estado->Cerrojo);
          const auto it = estado->Pagos.find(id);
          if (it == estado->Pagos.end())
            return Errores(404, QStringLiteral("PAYMENT_NOT_FOUND"), QStringLiteral("Pago no encontrado"));
          // Pending and undone payments are refused, and so is a second reversal, which finds
          // "REVERSED" already set.
          if (EstadoDe(it->second, demora) != QLatin1String("CONFIRMED"))
            return Errores(409, QStringLiteral("INVALID_STATUS"), QStringLiteral("El pago no está confirmado"));
          it->second.Estado = QStringLiteral("REVERSED");
          // The reversal gets a number of its own but no entry in Pagos, so only the original
          // payment can be queried afterwards.
          reversion = QString::number(80000000 + ++estado->Numero);
        }
        TEscritorJson j;
        j.IniciarObjeto().Clave(QStringLiteral("reversal_data")).IniciarObjeto();
        j.Clave(QStringLiteral("payment_id")).Texto(reversion).Clave(QStringLiteral("original_payment_id")).Texto(id);
        j.TerminarObjeto().TerminarObjeto();
        return Json(201, j.Resultado());
      });

  rutas.Agregar("POST", "/v1/paystore_terminals/terminal_settlements/settlements",
                [estado, autorizado, sinToken](const TPeticionPagos& p) {
                  if (!autorizado(p)) return sinToken();
                  // The terminal has to be named, but its value does not choose what is closed:
                  // the batch is common to all.
                  if (p.Parametro(QStringLiteral("terminal_id")).trimmed().isEmpty())
                    return Errores(400, QStringLiteral("INVALID_REQUEST"), QStringLiteral("Terminal requerido"));
                  QString cierre;
                  {
                    std::lock_guard<std::mutex> g(estado->Cerrojo);
                    // The id comes from the batch being closed, before the counter moves: the
                    // first closing returns 90000001 and leaves batch 2 open. One lock over both
                    // steps keeps two closings from sharing an id.
                    cierre = QString::number(90000000 + estado->Lote);
                    ++estado->Lote;
                  }
                  TEscritorJson j;
                  j.IniciarObjeto().Clave(QStringLiteral("settlements_data")).IniciarObjeto();
                  j.Clave(QStringLiteral("settlement_id")).Texto(cierre);
                  j.TerminarObjeto().TerminarObjeto();
                  return Json(201, j.Resultado());
                });
}
