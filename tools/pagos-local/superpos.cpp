// The SuperPos payment device as the demo plays it (see README.md, "SuperPos"): an operation
// posted, pending at the device until the demo's delay has passed since it was posted, then
// approved; a pending operation can be cancelled. The device on the shop's network is reached by
// host and port (SuperPosHost, no scheme): here "127.0.0.1:<port>/superpos".
#include "data/reloj.h"
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct TOperacionSuperPos {
  QDateTime Creada;
  double Importe = 0;
  QString Referencia;
  QString Tipo;
  bool Cancelada = false;
};

struct TEstadoSuperPos {
  std::mutex Cerrojo;
  std::map<QString, TOperacionSuperPos> Operaciones;
  int Numero = 0;
};

TRespuestaPagos Mensaje(int estado, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("message").Texto(mensaje).TerminarObjeto();
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = j.Resultado();
  return r;
}

}  // namespace

void RutasSuperPos(TRutasProveedor& rutas) {
  const auto estado = std::make_shared<TEstadoSuperPos>();
  const int demora = rutas.Opciones().DemoraPagoMs;
  // The demo takes any token; a request without one is refused as the device refuses it.
  const auto conToken = [](const TPeticionPagos& p) { return !p.Parametro(QStringLiteral("access_token")).isEmpty(); };

  rutas.Agregar("POST", "/operation", [estado](const TPeticionPagos& p) {
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Mensaje(400, QStringLiteral("cuerpo inválido"));
    if (JsonTexto(doc, QStringLiteral("access_token")).trimmed().isEmpty())
      return Mensaje(401, QStringLiteral("access_token inválido"));
    const TJsonValor* importe = JsonMiembro(doc, "amount");
    const QString referencia = JsonTexto(doc, QStringLiteral("reference"));
    const QString tipo = JsonTexto(doc, QStringLiteral("type"));
    if (!importe || !importe->IsNumber() || importe->GetDouble() <= 0)
      return Mensaje(400, QStringLiteral("amount inválido"));
    if (referencia.trimmed().isEmpty()) return Mensaje(400, QStringLiteral("reference faltante"));
    if (tipo != QLatin1String("CARD") && tipo != QLatin1String("QR")) return Mensaje(400, QStringLiteral("type inválido"));
    QString id;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      id = QStringLiteral("sp-%1").arg(++estado->Numero);
      estado->Operaciones[id] = {Ahora(), importe->GetDouble(), referencia, tipo, false};
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave("remoteId").Texto(id).TerminarObjeto();
    TRespuestaPagos r;
    r.Estado = 202;
    r.Cuerpo = j.Resultado();
    return r;
  });

  rutas.Agregar("GET", "/operation/[^/]+", [estado, demora, conToken](const TPeticionPagos& p) {
    if (!conToken(p)) return Mensaje(401, QStringLiteral("access_token inválido"));
    const QString id = p.Ruta.section(QLatin1Char('/'), 2, 2);
    int situacion = 2;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      const auto it = estado->Operaciones.find(id);
      if (it == estado->Operaciones.end()) return Mensaje(404, QStringLiteral("operación no encontrada"));
      const TOperacionSuperPos& o = it->second;
      situacion = o.Cancelada ? 100 : o.Creada.msecsTo(Ahora()) >= qint64(demora) ? 5 : 2;
    }
    TEscritorJson j;
    j.IniciarObjeto();
    j.Clave("status").Texto(QString::number(situacion));
    j.Clave("txe").Texto(situacion == 5 ? QStringLiteral("4711") : QStringLiteral("0"));
    j.Clave("message").Texto(situacion == 5 ? QStringLiteral("Aprobada") : QStringLiteral("Pendiente"));
    j.TerminarObjeto();
    TRespuestaPagos r;
    r.Cuerpo = j.Resultado();
    return r;
  });

  rutas.Agregar("PUT", "/cancel/[^/]+", [estado, demora, conToken](const TPeticionPagos& p) {
    if (!conToken(p)) return Mensaje(401, QStringLiteral("access_token inválido"));
    const QString id = p.Ruta.section(QLatin1Char('/'), 2, 2);
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    const auto it = estado->Operaciones.find(id);
    if (it == estado->Operaciones.end()) return Mensaje(404, QStringLiteral("operación no encontrada"));
    // An operation already approved stays approved: the device cannot take it back.
    TOperacionSuperPos& o = it->second;
    if (o.Creada.msecsTo(Ahora()) < qint64(demora)) o.Cancelada = true;
    return TRespuestaPagos{.Estado = 204, .Cuerpo = {}};
  });
}
