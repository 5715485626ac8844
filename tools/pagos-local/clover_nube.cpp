// The Clover cloud REST service as the demo plays it (see README.md, "Clover cloud"): the
// merchant's two terminals, payments relayed to a terminal and deduplicated by Idempotency-Key,
// each payment approved once the demo's delay has passed since it was asked, the terminal's
// cancel key and its display.
#include "data/reloj.h"
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <QUrl>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

struct TDispositivoClover {
  QString Id;
  QString Serial;
  QString Modelo;
  QString Nombre;
  QString Producto;
};

struct TPagoClover {
  QString Id;
  QString Dispositivo;
  QString Externo;
  qint64 Centavos = 0;
  int Cuotas = 0;  // 0: none asked
  QDateTime Creado;
  QString Final;  // "CANCEL" once cancelled on the terminal; empty while the clock decides
};

struct TEstadoClover {
  std::mutex Cerrojo;
  const std::vector<TDispositivoClover> Dispositivos = {
      {QStringLiteral("d3m0-flex-0001"), QStringLiteral("C045UQ03930001"), QStringLiteral("Clover_C405"),
       QStringLiteral("Caja 1"), QStringLiteral("Clover Flex")},
      {QStringLiteral("d3m0-mini-0002"), QStringLiteral("C050UQ03930002"), QStringLiteral("Clover_C300"),
       QStringLiteral("Mostrador"), QStringLiteral("Clover Mini")},
  };
  std::map<QString, TPagoClover> Pagos;
  // Idempotency-Key + the route -> the answer it got: a request repeated under its key gets that
  // answer again and acts no more (a lost answer is never a second charge).
  std::map<QString, TRespuestaPagos> PorClave;
  int Numero = 0;
};

TRespuestaPagos Json(int estado, const QByteArray& cuerpo) {
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = cuerpo;
  return r;
}

// The refusals: {"message"}.
TRespuestaPagos Error(int estado, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("message").Texto(mensaje).TerminarObjeto();
  return Json(estado, j.Resultado());
}

bool ConToken(const TPeticionPagos& p) {
  const QByteArray a = p.Cabecera("authorization");
  return a.startsWith("Bearer ") && !a.mid(7).trimmed().isEmpty();
}

QString Dispositivo(const TPeticionPagos& p) {
  return QString::fromUtf8(p.Cabecera("x-clover-device-id").trimmed());
}

bool DispositivoConocido(const TEstadoClover& e, const QString& id) {
  for (const TDispositivoClover& d : e.Dispositivos)
    if (d.Id == id || d.Serial == id) return true;
  return false;
}

// The checks of every terminal call: a token and a known terminal.
std::optional<TRespuestaPagos> RechazoTerminal(const TEstadoClover& e, const TPeticionPagos& p) {
  if (!ConToken(p)) return Error(401, QStringLiteral("Unauthorized"));
  if (!DispositivoConocido(e, Dispositivo(p))) return Error(404, QStringLiteral("Device not found"));
  return std::nullopt;
}

// "SUCCESS" once the delay has passed, "PENDING" before; a cancelled one keeps "CANCEL".
QString ResultadoDe(const TPagoClover& pago, int demora) {
  if (!pago.Final.isEmpty()) return pago.Final;
  return pago.Creado.msecsTo(Ahora()) < demora ? QStringLiteral("PENDING") : QStringLiteral("SUCCESS");
}

QByteArray PagoJson(const TPagoClover& pago, const QString& resultado) {
  const bool aprobado = resultado == QLatin1String("SUCCESS");
  TEscritorJson j;
  j.IniciarObjeto();
  j.Clave("id").Texto(pago.Id);
  j.Clave("status").Texto(aprobado                                 ? QStringLiteral("SUCCEEDED")
                          : resultado == QLatin1String("CANCEL") ? QStringLiteral("CANCELED")
                                                                   : QStringLiteral("PENDING"));
  j.Clave("payment").IniciarObjeto();
  j.Clave("id").Texto(pago.Id);
  j.Clave("externalPaymentId").Texto(pago.Externo);
  j.Clave("amount").Entero(pago.Centavos);
  if (resultado != QLatin1String("PENDING")) j.Clave("result").Texto(resultado);
  if (aprobado) {
    j.Clave("cardTransaction").IniciarObjeto();
    j.Clave("cardType").Texto(QStringLiteral("VISA")).Clave("last4").Texto(QStringLiteral("4242"));
    j.Clave("extra").IniciarObjeto();
    j.Clave("batchNumber").Texto(QStringLiteral("17")).Clave("receiptNumber").Texto(pago.Id.right(4));
    j.Clave("terminalId").Texto(QStringLiteral("T0000001"));
    j.TerminarObjeto().TerminarObjeto();
    j.Clave("transactionInfo").IniciarObjeto();
    j.Clave("installmentsQuantity").Texto(QString::number(pago.Cuotas > 0 ? pago.Cuotas : 1));
    j.TerminarObjeto();
  }
  j.TerminarObjeto();
  j.TerminarObjeto();
  return j.Resultado();
}

template <typename F>
TRespuestaPagos UnaVezPorClave(TEstadoClover& estado, const TPeticionPagos& p, F&& actuar) {
  const QString indice = QString::fromLatin1(p.Cabecera("idempotency-key").trimmed()) + QLatin1Char(' ') + p.Ruta;
  const auto it = estado.PorClave.find(indice);
  if (it != estado.PorClave.end()) return it->second;
  TRespuestaPagos r = actuar();
  estado.PorClave[indice] = r;
  return r;
}

}  // namespace

void RutasCloverNube(TRutasProveedor& rutas) {
  const auto estado = std::make_shared<TEstadoClover>();
  const int demora = rutas.Opciones().DemoraPagoMs;

  rutas.Agregar("POST", "/connect/v1/payments", [estado, demora](const TPeticionPagos& p) {
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    if (auto r = RechazoTerminal(*estado, p)) return *r;
    if (p.Cabecera("idempotency-key").trimmed().isEmpty())
      return Error(400, QStringLiteral("Idempotency-Key is required"));
    return UnaVezPorClave(*estado, p, [&] {
      TJsonDocumento doc;
      const TJsonValor* monto = JsonParsear(p.Cuerpo, doc) ? JsonMiembro(doc, "amount") : nullptr;
      if (!monto || !monto->IsInt64() || monto->GetInt64() <= 0)
        return Error(400, QStringLiteral("amount must be a positive whole number of cents"));
      for (const auto& [id, otro] : estado->Pagos)
        if (otro.Dispositivo == Dispositivo(p) && ResultadoDe(otro, demora) == QLatin1String("PENDING"))
          return Error(409, QStringLiteral("Device busy"));
      TPagoClover pago;
      pago.Id = QStringLiteral("CLV%1").arg(++estado->Numero, 8, 10, QLatin1Char('0'));
      pago.Dispositivo = Dispositivo(p);
      pago.Externo = JsonTexto(doc, QStringLiteral("externalPaymentId"));
      pago.Centavos = monto->GetInt64();
      const TJsonValor* extras = JsonMiembro(doc, "regionalExtras");
      const TJsonValor* ar = extras ? JsonMiembro(*extras, "argentina") : nullptr;
      if (ar) pago.Cuotas = JsonTexto(*ar, QStringLiteral("numInstallments")).toInt();
      pago.Creado = Ahora();
      estado->Pagos[pago.Id] = pago;
      // The terminal now shows the payment: the answer is the pending payment, polled by its id.
      return Json(200, PagoJson(pago, QStringLiteral("PENDING")));
    });
  });

  rutas.Agregar("GET", "/connect/v1/payments/[^/]+", [estado, demora](const TPeticionPagos& p) {
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    if (auto r = RechazoTerminal(*estado, p)) return *r;
    const QString id = QUrl::fromPercentEncoding(p.Ruta.section(QLatin1Char('/'), 4, 4).toUtf8());
    const auto it = estado->Pagos.find(id);
    if (it == estado->Pagos.end()) return Error(404, QStringLiteral("Payment not found"));
    return Json(200, PagoJson(it->second, ResultadoDe(it->second, demora)));
  });

  rutas.Agregar("POST", "/connect/v1/device/cancel", [estado, demora](const TPeticionPagos& p) {
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    if (auto r = RechazoTerminal(*estado, p)) return *r;
    for (auto& [id, pago] : estado->Pagos)
      if (pago.Dispositivo == Dispositivo(p) && ResultadoDe(pago, demora) == QLatin1String("PENDING"))
        pago.Final = QStringLiteral("CANCEL");
    return Json(200, "{}");
  });

  rutas.Agregar("POST", "/connect/v1/device/display", [estado](const TPeticionPagos& p) {
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    if (auto r = RechazoTerminal(*estado, p)) return *r;
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject() || !JsonMiembro(doc, "text"))
      return Error(400, QStringLiteral("text is required"));
    return Json(200, "{}");
  });

  rutas.Agregar("GET", "/v3/merchants/[^/]+/devices", [estado](const TPeticionPagos& p) {
    if (!ConToken(p)) return Error(401, QStringLiteral("Unauthorized"));
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    TEscritorJson j;
    j.IniciarObjeto().Clave("elements").IniciarArreglo();
    for (const TDispositivoClover& d : estado->Dispositivos) {
      j.IniciarObjeto().Clave("id").Texto(d.Id).Clave("serial").Texto(d.Serial).Clave("model").Texto(d.Modelo);
      j.Clave("name").Texto(d.Nombre).Clave("productName").Texto(d.Producto).TerminarObjeto();
    }
    j.TerminarArreglo().TerminarObjeto();
    return Json(200, j.Resultado());
  });
}
