// The Unicobros gateway as the demo plays it (see README.md, "Unicobros"): one account with two
// terminals, a payment sent to a terminal, the terminal's pending operation cancelled, and each
// payment's coupon approved once the demo's delay has passed since it was sent.
#include "data/reloj.h"
#include "platform/json.h"
#include "tools/pagos-local/proveedores.h"

#include <QUrl>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct TOperacionUnicobros {
  QString Uid;
  QString Terminal;
  QString Referencia;
  QDateTime Creada;
  QByteArray Total;  // the amount as the client wrote it
  bool Cancelada = false;
};

struct TEstadoUnicobros {
  std::mutex Cerrojo;
  std::map<QString, TOperacionUnicobros> PorReferencia;
  std::map<QString, QString> PendientePorTerminal;  // terminal -> reference
  int Numero = 0;
};

const char* const kTerminales[] = {"UNI-DEMO-0001", "UNI-DEMO-0002"};

TRespuestaPagos Json(int estado, const QByteArray& cuerpo) {
  TRespuestaPagos r;
  r.Estado = estado;
  r.Cuerpo = cuerpo;
  return r;
}

TRespuestaPagos Error(int estado, const QString& mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave("error").Booleano(true).Clave("message").Texto(mensaje).TerminarObjeto();
  return Json(estado, j.Resultado());
}

bool ConCredenciales(const TPeticionPagos& p) {
  return !p.Cabecera("x-api-key").trimmed().isEmpty() && !p.Cabecera("x-access-token").trimmed().isEmpty();
}

// "/p/pos/<terminal>/operation" -> the terminal, percent-decoded.
QString TerminalDe(const TPeticionPagos& p) {
  return QUrl::fromPercentEncoding(p.Ruta.section(QLatin1Char('/'), 3, 3).toUtf8());
}

}  // namespace

void RutasUnicobros(TRutasProveedor& rutas) {
  const auto estado = std::make_shared<TEstadoUnicobros>();
  const int demora = rutas.Opciones().DemoraPagoMs;

  rutas.Agregar("GET", "/p/pos/?", [](const TPeticionPagos& p) {
    if (!ConCredenciales(p)) return Error(401, QStringLiteral("Credenciales inválidas"));
    const bool primera = p.Parametro(QStringLiteral("page")).toInt() == 0;
    TEscritorJson j;
    j.IniciarObjeto().Clave("data").IniciarObjeto().Clave("docs").IniciarArreglo();
    if (primera)
      for (const char* t : kTerminales)
        j.IniciarObjeto().Clave("terminalSN").Texto(QString::fromLatin1(t)).TerminarObjeto();
    j.TerminarArreglo().TerminarObjeto().TerminarObjeto();
    return Json(200, j.Resultado());
  });

  rutas.Agregar("POST", "/p/pos/[^/]+/operation", [estado](const TPeticionPagos& p) {
    if (!ConCredenciales(p)) return Error(401, QStringLiteral("Credenciales inválidas"));
    TJsonDocumento doc;
    if (!JsonParsear(p.Cuerpo, doc) || !doc.IsObject()) return Error(400, QStringLiteral("Cuerpo inválido"));
    const TJsonValor* total = JsonMiembro(doc, "total");
    const QString referencia = JsonTexto(doc, QStringLiteral("reference"));
    if (!total || !total->IsNumber() || total->GetDouble() <= 0 || referencia.isEmpty())
      return Error(400, QStringLiteral("Monto o referencia inválidos"));
    const QString terminal = TerminalDe(p);
    TOperacionUnicobros op;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      if (estado->PendientePorTerminal.count(terminal))
        return Error(409, QStringLiteral("El terminal tiene una operación pendiente"));
      op = {QStringLiteral("uni-op-%1").arg(++estado->Numero), terminal, referencia, Ahora(), JsonSerializar(*total)};
      estado->PorReferencia[referencia] = op;
      estado->PendientePorTerminal[terminal] = referencia;
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave("data").IniciarObjeto().Clave("uid").Texto(op.Uid).TerminarObjeto().TerminarObjeto();
    return Json(201, j.Resultado());
  });

  rutas.Agregar("DELETE", "/p/pos/[^/]+/operation", [estado, demora](const TPeticionPagos& p) {
    if (!ConCredenciales(p)) return Error(401, QStringLiteral("Credenciales inválidas"));
    const QString terminal = TerminalDe(p);
    {
      // An operation already paid can no longer be cancelled; a pending one is dropped.
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      const auto it = estado->PendientePorTerminal.find(terminal);
      if (it != estado->PendientePorTerminal.end()) {
        TOperacionUnicobros& op = estado->PorReferencia[it->second];
        if (op.Creada.msecsTo(Ahora()) < qint64(demora)) op.Cancelada = true;
        estado->PendientePorTerminal.erase(it);
      }
    }
    return Json(200, R"({"result":true})");
  });

  rutas.Agregar("GET", "/2\\.0/transactions/coupons/[^/]+", [estado, demora](const TPeticionPagos& p) {
    if (!ConCredenciales(p)) return Error(401, QStringLiteral("Credenciales inválidas"));
    const QString referencia = QUrl::fromPercentEncoding(p.Ruta.section(QLatin1Char('/'), 4, 4).toUtf8());
    TOperacionUnicobros op;
    QString situacion;
    {
      std::lock_guard<std::mutex> g(estado->Cerrojo);
      const auto it = estado->PorReferencia.find(referencia);
      if (it == estado->PorReferencia.end()) return Error(404, QStringLiteral("Cupón no encontrado"));
      op = it->second;
      situacion = op.Cancelada                                   ? QStringLiteral("602")
                  : op.Creada.msecsTo(Ahora()) >= qint64(demora) ? QStringLiteral("200")
                                                                 : QStringLiteral("100");
      if (situacion != QLatin1String("100")) estado->PendientePorTerminal.erase(op.Terminal);
    }
    TEscritorJson j;
    j.IniciarObjeto().Clave("data").IniciarArreglo().IniciarObjeto();
    j.Clave("id").Texto(QStringLiteral("cupon-") + op.Uid);
    j.Clave("status").Texto(situacion);
    j.Clave("total").Crudo(op.Total);
    j.Clave("installment_count").Entero(1);
    j.Clave("source").IniciarObjeto().Clave("name").Texto(QStringLiteral("VISA")).TerminarObjeto();
    j.Clave("updated").Texto(Ahora().toUTC().toString(Qt::ISODateWithMs));
    j.Clave("card_number").Texto(QStringLiteral("XXXXXXXXXXXX4242"));
    j.TerminarObjeto().TerminarArreglo().TerminarObjeto();
    return Json(200, j.Resultado());
  });
}
