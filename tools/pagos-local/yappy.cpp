// The Yappy checkout API as the demo plays it (see README.md, "Yappy"): a device session, dynamic
// QR codes, and each code paid ("COMPLETED") once the demo's delay has passed since it was made.
#include "data/reloj.h"
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct TTransaccionYappy {
  QDateTime Creada;
  QString Token;    // the session that made it
  QString Cerrada;  // the state it was left in when its session closed before it was paid
  double Total = 0;
};

struct TEstadoYappy {
  std::mutex Cerrojo;
  std::map<QString, QString> Sesiones;  // token -> device id
  std::map<QString, TTransaccionYappy> Transacciones;
  int Numero = 0;
};

void Estado(TEscritorJson& j, const char* codigo, const QString& descripcion) {
  j.Clave("status")
      .IniciarObjeto()
      .Clave("code")
      .Texto(QString::fromLatin1(codigo))
      .Clave("description")
      .Texto(descripcion);
  j.TerminarObjeto();
}

TRespuestaPagos Fallo(int estado, const char* codigo, const QString& descripcion) {
  TEscritorJson j;
  j.IniciarObjeto();
  Estado(j, codigo, descripcion);
  j.TerminarObjeto();
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = j.Resultado();
  return r;
}

// The answer of a correct execution, its "body" written by the caller.
template <typename F>
TRespuestaPagos Correcto(F cuerpo) {
  TEscritorJson j;
  j.IniciarObjeto();
  Estado(j, "YP-0000", QStringLiteral("Ejecución correcta"));
  j.Clave("body").IniciarObjeto();
  cuerpo(j);
  j.TerminarObjeto().TerminarObjeto();
  TRespuestaPagos r;
  r.Cuerpo = j.Resultado();
  return r;
}

bool ConCredenciales(const TPeticionPagos& p) {
  return !p.Cabecera("api-key").trimmed().isEmpty() && !p.Cabecera("secret-key").trimmed().isEmpty();
}

}  // namespace

void RutasYappy(TRutasProveedor& rutas) {
  const auto estado = std::make_shared<TEstadoYappy>();
  const int demora = rutas.Opciones().DemoraPagoMs;
  // The session's token, when the request carries a valid one (the header holds it bare).
  const auto sesion = [estado](const TPeticionPagos& p) -> QString {
    const QString token = QString::fromUtf8(p.Cabecera("authorization")).trimmed();
    std::lock_guard<std::mutex> g(estado->Cerrojo);
    return estado->Sesiones.count(token) ? token : QString();
  };

  rutas.Agregar("POST", "/v1/session/device", [estado](const TPeticionPagos& p) {
    if (!ConCredenciales(p)) return Fallo(401, "YP-0401", QStringLiteral("Credenciales inválidas"));
    TJsonDocumento doc;
    const TJsonValor* cuerpo = JsonParsear(p.Cuerpo, doc) ? JsonMiembro(doc, "body") : nullptr;
    const TJsonValor* dispositivo = cuerpo ? JsonMiembro(*cuerpo, "device") : nullptr;
    const QString id = dispositivo ? JsonTexto(*dispositivo, QStringLiteral("id")) : QString();
    if (id.trimmed().isEmpty() || JsonTexto(*cuerpo, QStringLiteral("group_id")).trimmed().isEmpty())
      return Fallo(400, "YP-0400", QStringLiteral("Dispositivo o grupo faltante"));
    QString token;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      token = QStringLiteral("sesion-yappy-%1").arg(++estado->Numero);
      estado->Sesiones[token] = id;
    }
    return Correcto([&](TEscritorJson& j) { j.Clave("token").Texto(token).Clave("state").Texto("OPEN"); });
  });

  rutas.Agregar("POST", "/v1/qr/generate/DYN", [estado, sesion](const TPeticionPagos& p) {
    const QString token = sesion(p);
    if (!ConCredenciales(p) || token.isEmpty()) return Fallo(401, "YP-0401", QStringLiteral("Sesión inválida"));
    TJsonDocumento doc;
    const TJsonValor* cuerpo = JsonParsear(p.Cuerpo, doc) ? JsonMiembro(doc, "body") : nullptr;
    const TJsonValor* monto = cuerpo ? JsonMiembro(*cuerpo, "charge_amount") : nullptr;
    const TJsonValor* total = monto ? JsonMiembro(*monto, "total") : nullptr;
    if (!total || !total->IsNumber() || total->GetDouble() <= 0)
      return Fallo(400, "YP-0400", QStringLiteral("Monto inválido"));
    QString id;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      id = QStringLiteral("YPD%1").arg(++estado->Numero, 8, 10, QLatin1Char('0'));
      estado->Transacciones[id] = {Ahora(), token, QString(), total->GetDouble()};
    }
    return Correcto([&](TEscritorJson& j) {
      j.Clave("date").Texto(Ahora().toUTC().toString(Qt::ISODateWithMs));
      j.Clave("transactionId").Texto(id);
      j.Clave("hash").Texto(QStringLiteral("YAPPY-DEMO-") + id);
    });
  });

  rutas.Agregar("GET", "/v1/transaction/[^/]+", [estado, sesion, demora](const TPeticionPagos& p) {
    if (!ConCredenciales(p) || sesion(p).isEmpty()) return Fallo(401, "YP-0401", QStringLiteral("Sesión inválida"));
    const QString id = p.Ruta.section(QLatin1Char('/'), 3, 3);
    QString situacion;
    double total = 0;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      const auto it = estado->Transacciones.find(id);
      if (it == estado->Transacciones.end()) return Fallo(404, "YP-0404", QStringLiteral("Transacción no encontrada"));
      const TTransaccionYappy& t = it->second;
      total = t.Total;
      situacion = !t.Cerrada.isEmpty()                          ? t.Cerrada
                  : t.Creada.msecsTo(Ahora()) >= qint64(demora) ? QStringLiteral("COMPLETED")
                                                                : QStringLiteral("PENDING");
    }
    return Correcto([&](TEscritorJson& j) {
      j.Clave("transactionId").Texto(id).Clave("status").Texto(situacion).Clave("amount").Double(total);
    });
  });

  rutas.Agregar("DELETE", "/v1/session/device", [estado, sesion, demora](const TPeticionPagos& p) {
    const QString token = sesion(p);
    if (!ConCredenciales(p) || token.isEmpty()) return Fallo(401, "YP-0401", QStringLiteral("Sesión inválida"));
    {
      // What the session left unpaid can no longer be paid.
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      estado->Sesiones.erase(token);
      for (auto& [id, t] : estado->Transacciones)
        if (t.Token == token && t.Cerrada.isEmpty() && t.Creada.msecsTo(Ahora()) < qint64(demora))
          t.Cerrada = QStringLiteral("EXPIRED");
    }
    return Correcto([](TEscritorJson& j) { j.Clave("state").Texto("CLOSED"); });
  });
}
