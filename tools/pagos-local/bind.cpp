// The BIND QR API as the demo plays it (see README.md, "BIND QR"): the till's static code, pending
// sale orders, each credited ("acreditado") the first time its notifications are asked for, orders
// withdrawn, and chargebacks refunded ("DEVUELTA") as soon as they are asked about.
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct TOrdenBind {
  QString Caja;
  double Monto = 0;
  bool Baja = false;
};

struct TContracargoBind {
  qint64 Id = 0;
  double Importe = 0;
};

struct TEstadoBind {
  std::mutex Cerrojo;
  std::map<qint64, TOrdenBind> Ordenes;
  std::map<QString, TContracargoBind> Contracargos;  // by the refunded payment's transaction
  qint64 Numero = 1000;
};

TRespuestaPagos Json(int estado, const QByteArray& cuerpo) {
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = cuerpo;
  return r;
}

TRespuestaPagos Fallo(int estado, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("mensaje").Texto(mensaje).TerminarObjeto();
  return Json(estado, j.Resultado());
}

TRespuestaPagos SinContenido() {
  TRespuestaPagos r;
  r.Estado = 204;
  return r;
}

// Every call carries the entity and the subscription key; the demo takes any that is not blank.
bool ConIdentidad(const TPeticionPagos& p) {
  return !p.Cabecera("x-entidad").trimmed().isEmpty() && !p.Cabecera("Ocp-Apim-Subscription-Key").trimmed().isEmpty();
}

QString TransaccionDe(qint64 orden) { return QStringLiteral("TRX-BIND-%1").arg(orden); }

}  // namespace

void RutasBind(TRutasProveedor& rutas) {
  const auto estado = std::make_shared<TEstadoBind>();

  rutas.Agregar("GET", "/bindentidad-qr/v1/api/v1\\.201/generacion-qr-estatico", [](const TPeticionPagos& p) {
    if (!ConIdentidad(p)) return Fallo(401, QStringLiteral("Identidad inválida"));
    const QString caja = p.Parametro(QStringLiteral("CodigoCaja")).trimmed();
    if (caja.isEmpty()) return Fallo(400, QStringLiteral("CodigoCaja faltante"));
    TEscritorJson j;
    j.IniciarObjeto().Clave("qrCode").Texto(QStringLiteral("BIND-DEMO-QR-") + caja).TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("POST", "/bindentidad-transaction/v1/api/v1\\.201/orden-venta-pendiente",
                [estado](const TPeticionPagos& p) {
                  if (!ConIdentidad(p)) return Fallo(401, QStringLiteral("Identidad inválida"));
                  TJsonDocumento doc;
                  if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject())
                    return Fallo(400, QStringLiteral("JSON inválido"));
                  const QString caja = JsonTexto(doc, QStringLiteral("codigoCaja")).trimmed();
                  const TJsonValor* monto = JsonMiembro(doc, "montoTotal");
                  if (caja.isEmpty() || !monto || !monto->IsNumber() || monto->GetDouble() <= 0 ||
                      JsonTexto(doc, QStringLiteral("fechaNegocio")).isEmpty())
                    return Fallo(400, QStringLiteral("Orden inválida"));
                  qint64 id = 0;
                  {
                    std::lock_guard<std::mutex> g(estado->Cerrojo);
                    id = ++estado->Numero;
                    estado->Ordenes[id] = {caja, monto->GetDouble(), false};
                  }
                  TEscritorJson j;
                  j.IniciarObjeto().Clave("idOrdenVenta").Entero(id).TerminarObjeto();
                  return Json(200, j.Resultado());
                });

  // The demo's customer pays at once: the order's first notification is its credit.
  rutas.Agregar(
      "PATCH", "/bindentidad-notificacion/v1/api/v1\\.201/notificaciones-pagos", [estado](const TPeticionPagos& p) {
        if (!ConIdentidad(p)) return Fallo(401, QStringLiteral("Identidad inválida"));
        bool numero = false;
        const qint64 id = p.Parametro(QStringLiteral("IdOrdenVentaQr")).toLongLong(&numero);
        TOrdenBind orden;
        {
          std::lock_guard<std::mutex> g(estado->Cerrojo);
          const auto it = estado->Ordenes.find(id);
          if (!numero || it == estado->Ordenes.end() || it->second.Baja ||
              it->second.Caja != p.Parametro(QStringLiteral("KeyDestino")))
            return SinContenido();
          orden = it->second;
        }
        TEscritorJson j;
        j.IniciarArreglo().IniciarObjeto().Clave("mensaje").IniciarObjeto().Clave("transaccion").IniciarObjeto();
        j.Clave("identificadorOrdenVenta").Texto(TransaccionDe(id));
        j.Clave("estadoTransaccion").Texto(QStringLiteral("acreditado"));
        j.Clave("importeBruto").Double(orden.Monto);
        j.Clave("idOrdenVentaQr").Texto(QString::number(id));
        j.TerminarObjeto().TerminarObjeto().TerminarObjeto().TerminarArreglo();
        return Json(200, j.Resultado());
      });

  rutas.Agregar("DELETE", "/bindentidad-transaction/v1/api/v1\\.201/orden-venta/[0-9]+",
                [estado](const TPeticionPagos& p) {
                  if (!ConIdentidad(p)) return Fallo(401, QStringLiteral("Identidad inválida"));
                  const qint64 id = p.Ruta.section(QLatin1Char('/'), -1).toLongLong();
                  std::lock_guard<std::mutex> g(estado->Cerrojo);
                  const auto it = estado->Ordenes.find(id);
                  if (it == estado->Ordenes.end() || it->second.Baja)
                    return Fallo(404, QStringLiteral("Orden inexistente"));
                  it->second.Baja = true;
                  return SinContenido();
                });

  rutas.Agregar("POST", "/bindentidad-workflow/v1/api/v1\\.201/contracargo-qr-v31", [estado](const TPeticionPagos& p) {
    if (!ConIdentidad(p)) return Fallo(401, QStringLiteral("Identidad inválida"));
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Fallo(400, QStringLiteral("JSON inválido"));
    const QString trx = JsonTexto(doc, QStringLiteral("qrIdTrx")).trimmed();
    const TJsonValor* importe = JsonMiembro(doc, "importe");
    if (trx.isEmpty() || !importe || !importe->IsNumber() || importe->GetDouble() <= 0 ||
        JsonTexto(doc, QStringLiteral("codigoComercio")).trimmed().isEmpty())
      return Fallo(400, QStringLiteral("Contracargo inválido"));
    qint64 id = 0;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      id = ++estado->Numero;
      estado->Contracargos[trx] = {id, importe->GetDouble()};
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave("id").Entero(id).TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("PATCH", "/bindentidad-notificacion/v1/api/v1\\.201/notificaciones-contracargo",
                [estado](const TPeticionPagos& p) {
                  if (!ConIdentidad(p) || p.Cabecera("Key-Destino").trimmed().isEmpty())
                    return Fallo(401, QStringLiteral("Identidad inválida"));
                  const QString trx = p.Parametro(QStringLiteral("IdentificadorOrdenVenta"));
                  TContracargoBind c;
                  {
                    std::lock_guard<std::mutex> g(estado->Cerrojo);
                    const auto it = estado->Contracargos.find(trx);
                    if (it == estado->Contracargos.end()) return SinContenido();
                    c = it->second;
                  }
                  TEscritorJson j;
                  j.IniciarObjeto().Clave("mensaje").IniciarObjeto().Clave("transaccion").IniciarObjeto();
                  j.Clave("identificadorTransaccion").Texto(trx);
                  j.Clave("estadoTransaccion").Texto(QStringLiteral("DEVUELTA"));
                  j.Clave("importeBruto").Double(c.Importe);
                  j.TerminarObjeto().TerminarObjeto().TerminarObjeto();
                  return Json(200, j.Resultado());
                });
}
