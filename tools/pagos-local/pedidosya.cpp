// The PedidosYa marketplace's orders API as the demo plays it: a login that gives a token, the
// order lists (recent, and the decided ones by state) over one demo order, and the events
// (heartbeat, state changes) that move the demo order along. Every route but the login asks for
// the token it gave as the whole Authorization header, and answers 401 otherwise.
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {

// Test data: one order of the demo's shop, waiting for the shop's answer.
const char kTokenDemo[] = "pedidosya-token-demo";
const char kIdOrdenDemo[] = "1000001";

struct TEstadoPedidosYaDemo {
  QMutex Candado;
  QString Estado = QStringLiteral("PENDING");
};

QByteArray OrdenDemo(const QString& Estado) {
  TEscritorJson j;
  j.IniciarObjeto()
      .Clave("id").Entero(QByteArray(kIdOrdenDemo).toLongLong())
      .Clave("state").Texto(Estado)
      .Clave("registeredDate").Texto(QStringLiteral("2026-01-01T12:00:00"))
      .Clave("notes").Texto(QStringLiteral("Tocar timbre"))
      .Clave("user").IniciarObjeto()
      .Clave("name").Texto(QStringLiteral("Cliente Demo"))
      .Clave("email").Texto(QStringLiteral("cliente@example.com"))
      .TerminarObjeto()
      .Clave("address").IniciarObjeto()
      .Clave("description").Texto(QStringLiteral("Calle Falsa 123"))
      .Clave("phone").Texto(QStringLiteral("1100000000"))
      .TerminarObjeto()
      .Clave("payment").IniciarObjeto()
      .Clave("total").Double(1500).Clave("subtotal").Double(1500).Clave("discount").Double(0)
      .TerminarObjeto()
      .Clave("details").IniciarArreglo()
      .IniciarObjeto()
      .Clave("id").Entero(1)
      .Clave("quantity").Double(1).Clave("unitPrice").Double(1500).Clave("discount").Double(0)
      .Clave("total").Double(1500)
      .Clave("product").IniciarObjeto().Clave("name").Texto(QStringLiteral("Pizza Muzzarella")).TerminarObjeto()
      .Clave("optionGroups").IniciarArreglo().TerminarArreglo()
      .TerminarObjeto()
      .TerminarArreglo()
      .TerminarObjeto();
  return j.Resultado();
}

bool Autorizado(const TPeticionPagos& p) { return p.Cabecera("authorization") == kTokenDemo; }

const TRespuestaPagos kNoAutorizado{401, R"({"code":"INVALID_TOKEN"})"};

}  // namespace

void RutasPedidosYa(TRutasProveedor& rutas) {
  auto estado = std::make_shared<TEstadoPedidosYaDemo>();
  rutas.Agregar("POST", "/v3/users/login", [](const TPeticionPagos& p) {
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || JsonTexto(doc, QStringLiteral("username")).isEmpty() ||
        JsonTexto(doc, QStringLiteral("password")).isEmpty())
      return TRespuestaPagos{401, R"({"code":"INVALID_CREDENTIALS"})"};
    TEscritorJson j;
    j.IniciarObjeto().Clave("access").IniciarObjeto().Clave("token").Texto(QString::fromLatin1(kTokenDemo))
        .TerminarObjeto().TerminarObjeto();
    return TRespuestaPagos{200, j.Resultado()};
  });
  rutas.Agregar("GET", "/v3/orders", [estado](const TPeticionPagos& p) {
    if (!Autorizado(p)) return kNoAutorizado;
    QString actual;
    {
      QMutexLocker l(&estado->Candado);
      actual = estado->Estado;
    }
    // The decided list holds the order once the shop answered; the recent one always.
    const bool decididas = !p.Parametro(QStringLiteral("state")).isEmpty();
    const bool incluir = !decididas || p.Parametro(QStringLiteral("state")).split(u',').contains(actual);
    return TRespuestaPagos{200, QByteArrayLiteral("{\"data\":[") + (incluir ? OrdenDemo(actual) : QByteArray()) +
                                    QByteArrayLiteral("]}")};
  });
  rutas.Agregar("POST", "/v3/events", [estado](const TPeticionPagos& p) {
    if (!Autorizado(p)) return kNoAutorizado;
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return TRespuestaPagos{400, R"({"code":"INVALID_BODY"})"};
    const QString accion = JsonTexto(doc, QStringLiteral("action"));
    if (accion == QLatin1String("HEART_BEAT")) return TRespuestaPagos{200, "{}"};
    if (accion != QLatin1String("STATE_CHANGE")) return TRespuestaPagos{400, R"({"code":"INVALID_ACTION"})"};
    const TJsonValor* orden = JsonMiembro(doc, "order");
    if (!orden || !orden->IsNumber() || JsonValorComoTexto(*orden) != QLatin1String(kIdOrdenDemo))
      return TRespuestaPagos{404, R"({"code":"ORDER_NOT_FOUND"})"};
    const QString nuevo = JsonTexto(doc, QStringLiteral("state"));
    QMutexLocker l(&estado->Candado);
    if (nuevo == QLatin1String("CONFIRMED")) estado->Estado = QStringLiteral("CONFIRMED");
    else if (nuevo == QLatin1String("REJECT")) estado->Estado = QStringLiteral("REJECTED");
    else return TRespuestaPagos{400, R"({"code":"INVALID_STATE"})"};
    return TRespuestaPagos{200, "{}"};
  });
}
