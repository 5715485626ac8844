#include "httpapi/uhttpproductos.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sync/usubida.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString ErrorProducto(const QString& Mensaje) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("error")).Booleano(true).Clave(QStringLiteral("message")).Texto(Mensaje).TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

QVariant ComoTexto(const TJsonValor& v) {
  if (v.IsNull()) return {};
  if (v.IsString()) return QString::fromUtf8(v.GetString(), int(v.GetStringLength()));
  return QString::fromUtf8(JsonSerializar(v));
}

// Writes a panel file.
TRespuestaRuta GuardarPanel(const TSolicitudHttp& Solicitud, const QString& Ruta) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Cuerpo, d, rechazo)) return rechazo;
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, &d)) return {401, kRespuestaNoAutorizado};
  QSaveFile f(ArchivoPanelWeb(Ruta));
  if (!f.open(QIODevice::WriteOnly) || f.write(Cuerpo.toUtf8()) < 0 || !f.commit()) {
    TEscritorJson j;
    j.IniciarObjeto().Clave(QStringLiteral("error")).Texto(QStringLiteral("exception"))
        .Clave(QStringLiteral("exception")).Texto(f.errorString()).TerminarObjeto();
    return {200, QString::fromUtf8(j.Resultado())};
  }
  return {200, QStringLiteral("{\"status\":\"ok\"}")};
}

QString LeerPanel(const QString& Ruta) {
  QFile f(ArchivoPanelWeb(Ruta));
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("[]");
  return QString::fromUtf8(f.readAll());
}

}  // namespace

QString ArchivoPanelWeb(const QString& Ruta) {
  return CarpetaDatos() + NombreArchivoRealm(RealmLogin) +
         (Ruta == QLatin1String("panelmesas") ? QStringLiteral("_pmweb.json") : QStringLiteral("_ppweb.json"));
}

TRespuestaRuta GuardarProductoHTTP(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  TRespuestaRuta ilegible;
  // An unreadable body is answered in the route's own form.
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, ilegible)) return {200, ErrorProducto(ilegible.Texto)};
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, &d)) return {401, kRespuestaNoAutorizado};
  try {
    const TJsonValor* idJson = d.IsObject() ? JsonMiembro(d, "id") : nullptr;
    if (!idJson) throw Excepcion(QStringLiteral("Falta el campo \"id\" del producto"));
    const QString id = ComoTexto(*idJson).toString();
    TMemTable productos;
    QString error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Productos WHERE id = ") + QuotedStr(id), productos, &error))
      throw Excepcion(error);
    const bool existe = !productos.IsEmpty();
    if (existe) {
      productos.First();
      productos.Edit();
    } else {
      productos.Append();
    }
    for (auto m = d.MemberBegin(); m != d.MemberEnd(); ++m) {
      const QString nombre = QString::fromUtf8(m->name.GetString());
      if (nombre.startsWith(QLatin1String("param_"))) continue;  // the caller's pair is no column
      const int c = productos.IndiceCampo(nombre);
      if (c < 0) continue;
      if (productos.DefCampo(c).Tipo == TTipoCampo::Flotante) {
        if (m->value.IsNumber()) productos.EstablecerValor(c, m->value.GetDouble());
        // anything else leaves the column as it was
      } else {
        productos.EstablecerValor(c, ComoTexto(m->value));
      }
    }
    const int empresa = productos.IndiceCampo(QStringLiteral("idempresa"));
    if (empresa >= 0 && productos.Valor(empresa).toString().isEmpty()) productos.EstablecerValor(empresa, idEmpresa);
    productos.Post();

    const bool ok = GuardarRegistroSincronizado(QStringLiteral("Productos"), QStringLiteral("id"), productos, !existe, error);
    if (!ok) return {200, ErrorProducto(error)};
    Solicitud.Entrega.AsignarTablaEnMemoria(QuotedStr(id));
    return {200, QStringLiteral("{\"status\": \"Producto guardado\"}")};
  } catch (const std::exception& e) {
    return {200, ErrorProducto(MensajeDe(e))};
  }
}

void InstalarRutasProductosHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("productos"), TAccesoRuta::Mozo, GuardarProductoHTTP);
  for (const QString& ruta : {QStringLiteral("panelpersonalizable"), QStringLiteral("panelmesas")}) {
    Rutas.InstalarPOST(ruta, TAccesoRuta::Mozo, [ruta](TSolicitudHttp& s) { return GuardarPanel(s, ruta); });
    // A caller the dispatcher refuses gets an empty panel, as the apps draw one.
    Rutas.InstalarGET(
        ruta, TAccesoRuta::Dispositivo,
        [ruta](TSolicitudHttp&) -> TRespuestaRuta {
          return {200, LeerPanel(ruta)};
        },
        TRespuestaRuta{200, QStringLiteral("[]")});
  }
}
