// Order replacement, table closing, the label file and the LAN master's table clearing.
#include "httpapi/uhttppedidos.h"

#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>

namespace {

const QString kNoSePuedeActualizar = QStringLiteral("no se puede actualizar el registro local");

// A reply that ends a route with a status of its own.
struct TRespuestaCorta {
  int Estado;
  QString Texto;
};

TRespuestaCorta CuerpoInvalido(const QString& Mensaje) { return {400, RespuestaErrorHTTP(Mensaje)}; }

QString TextoDe(const TJsonValor& v) { return JsonValorComoTexto(v); }

// Whether the body's top-level pair passes ValidarVendedorApp.
bool ParValido(const TJsonValor& Cuerpo) {
  const TJsonValor* id = JsonMiembro(Cuerpo, "param_idvendedor");
  const TJsonValor* codigo = JsonMiembro(Cuerpo, "param_codigo");
  if (!id || !codigo || !id->IsString() || !codigo->IsString()) return false;
  return ValidarVendedorApp(TextoDe(*id), TextoDe(*codigo));
}

// A whole number from a JSON number or its decimal text; nullopt otherwise.
std::optional<qint64> Entero(const TJsonValor& v) {
  if (v.IsInt64()) return v.GetInt64();
  if (v.IsNumber()) {
    const double d = v.GetDouble();
    if (d == std::trunc(d) && std::abs(d) < 9.0e15) return qint64(d);
    return std::nullopt;
  }
  if (v.IsString()) {
    bool ok = false;
    const qint64 n = TextoDe(v).trimmed().toLongLong(&ok);
    if (ok) return n;
  }
  return std::nullopt;
}

// The table number of a member: 400 when missing or not a whole number.
int MesaDe(const TJsonValor& Cuerpo, const char* Clave) {
  const TJsonValor* m = JsonMiembro(Cuerpo, Clave);
  const std::optional<qint64> n = m ? Entero(*m) : std::nullopt;
  if (!n || *n < INT_MIN || *n > INT_MAX)
    throw CuerpoInvalido(QStringLiteral("Falta el número de mesa \"%1\" o no es un número entero").arg(QLatin1String(Clave)));
  return int(*n);
}

bool MismoNumeroDeMesa(const QVariant& Guardado, const TJsonValor& Posteado) {
  if (Guardado.isNull()) return false;
  const std::optional<qint64> n = Entero(Posteado);
  bool ok = false;
  const qint64 g = Guardado.toLongLong(&ok);
  if (n && ok) return g == *n;
  return Guardado.toString() == TextoDe(Posteado);
}

// The work of "pedidos" under the lock: the reply and its status.
TRespuestaCorta ReemplazarPedidos(TMemTable& Pedidos, TMemTable& Items, const QString& Cuerpo) {
  TJsonDocumento d;
  QString error;
  if (!JsonParsear(Cuerpo.toUtf8(), d, &error, TOpcionesJson{false, false, kProfundidadCuerpoHTTP}))
    return CuerpoInvalido(error);
  if (!d.IsObject() || !ParValido(d)) return {401, kRespuestaNoAutorizado};
  d.RemoveMember("param_idvendedor");
  d.RemoveMember("param_codigo");
  const TJsonValor* mesa = JsonMiembro(d, "imesa");
  if (!mesa) return CuerpoInvalido(QStringLiteral("Falta la clave \"imesa\" del pedido"));
  // Every key names a column before anything is deleted.
  for (auto m = d.MemberBegin(); m != d.MemberEnd(); ++m) {
    const QString clave = TextoDe(m->name);
    if (Pedidos.IndiceCampo(clave) < 0) return CuerpoInvalido(QStringLiteral("Campo desconocido en Pedidos: ") + clave);
  }

  TLoteSentencias lote;
  const int cMesa = Pedidos.IndiceCampo(QStringLiteral("imesa"));
  const int cId = Pedidos.IndiceCampo(QStringLiteral("id"));
  const int cItemPedido = Items.IndiceCampo(QStringLiteral("idpedido"));
  if (cId < 0 || cMesa < 0) throw Excepcion(QStringLiteral("La tabla Pedidos no tiene las columnas id e imesa"));
  // The rows to delete.
  QList<TMarcador> pedidosBorrados, itemsBorrados;
  for (Pedidos.First(); !Pedidos.Eof(); Pedidos.Next()) {
    if (!MismoNumeroDeMesa(Pedidos.Valor(cMesa), *mesa)) continue;
    const QString id = Pedidos.Valor(cId).toString();
    lote.AgregarBorrado(QStringLiteral("Pedidos"), QStringLiteral("id"), Pedidos);
    pedidosBorrados << Pedidos.GetBookmark();
    if (cItemPedido >= 0) {
      for (Items.First(); !Items.Eof(); Items.Next()) {
        if (Items.Valor(cItemPedido).toString() != id) continue;
        lote.AgregarBorrado(QStringLiteral("PedidosItems"), QStringLiteral("id"), Items);
        itemsBorrados << Items.GetBookmark();
      }
    }
    // Options of an order that no longer exists would be left to nobody.
    lote.Agregar(QStringLiteral("DELETE FROM Pedidosstock WHERE idPedido = ") + QuotedStr(id));
  }

  // The copies lose the rows now, as the database will; a failed store reloads them.
  for (TMarcador m : itemsBorrados)
    if (Items.GotoBookmark(m)) Items.Delete();
  for (TMarcador m : pedidosBorrados)
    if (Pedidos.GotoBookmark(m)) Pedidos.Delete();
  auto recargar = [&] {
    CargarTablaEnMemoria(QStringLiteral("Pedidos"), Pedidos);
    CargarTablaEnMemoria(QStringLiteral("PedidosItems"), Items);
  };
  Pedidos.Append();
  try {
    LlenarFilaDesdeJSON(Pedidos, d);
    const int cOrigen = Pedidos.IndiceCampo(QStringLiteral("iorigen"));
    if (cOrigen >= 0) Pedidos.EstablecerValor(cOrigen, 1);
    Pedidos.Post();
  } catch (const std::exception& e) {
    Pedidos.Cancel();
    recargar();
    return CuerpoInvalido(MensajeDe(e));
  }
  const int indicePedido = lote.Cantidad();
  int indice = -1;
  try {
    lote.AgregarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), Pedidos);
    if (lote.Ejecutar(QStringLiteral("Pedidos"), error, &indice)) return {200, Cuerpo};
  } catch (const std::exception& e) {
    error = MensajeDe(e);
    indice = indicePedido;
  }
  EscribirLogTiempo(error);
  recargar();
  return {200, RespuestaErrorHTTP(indice == indicePedido || indice < 0 ? kNoSePuedeActualizar : error)};
}

// The label file's text: the body's lines, each ended by CR LF.
QByteArray LineasConCRLF(const QString& Texto) {
  static const QRegularExpression kFin(QStringLiteral("\r\n|\n|\r"));
  QStringList lineas = Texto.split(kFin);
  if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
  QByteArray r;
  for (const QString& l : lineas) r += l.toUtf8() + "\r\n";
  return r;
}

}  // namespace

namespace {

// "pedidos" on every path: the work under the lock (Cargar first), then the repaint.
TRespuestaRuta PedidosYRepintar(const TSolicitudHttp& Solicitud, TMemTable& Pedidos, TMemTable& Items,
                                const std::function<void()>& Cargar) {
  TRespuestaCorta r{200, QString()};
  {
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      if (Cargar) Cargar();
      r = ReemplazarPedidos(Pedidos, Items, Solicitud.Cuerpo);
    } catch (const TRespuestaCorta& corta) {
      r = corta;
    } catch (const std::exception& e) {
      EscribirLogTiempo(MensajeDe(e));
      r = {500, RespuestaErrorHTTP(MensajeDe(e))};
    }
  }
  Solicitud.Entrega.RepintarMesasEnMain();
  return {r.Estado, r.Texto};
}

}  // namespace

TRespuestaRuta EndpointPedidos(const TSolicitudHttp& Solicitud, TMemTable& Pedidos, TMemTable& Items) {
  return PedidosYRepintar(Solicitud, Pedidos, Items, {});
}

TRespuestaRuta EndpointCerrarMesa(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, rechazo)) return rechazo;
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, &d)) return {401, kRespuestaNoAutorizado};
  int mesa = 0;
  try {
    mesa = MesaDe(d, "mesa");
  } catch (const TRespuestaCorta& r) {
    return {r.Estado, r.Texto};
  }
  Solicitud.Entrega.CerrarMesaEnMain(mesa);
  return {200, QStringLiteral("{\"error\": \"false\"}")};
}

QString ArchivoEtiquetasJson() { return CarpetaDatos() + NombreArchivoRealm(RealmLogin) + QStringLiteral("_etiquetas.json"); }

TRespuestaRuta EndpointEtiquetasJson(TSolicitudHttp& Solicitud) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Cuerpo, d, rechazo)) return rechazo;
  bool textos = d.IsArray();
  if (textos)
    for (const auto& e : d.GetArray()) textos = textos && e.IsString();
  if (!textos)
    return {400, RespuestaErrorHTTP(QStringLiteral("Se esperaba un arreglo JSON de ids de productos (textos)"))};
  QSaveFile f(ArchivoEtiquetasJson());
  if (!f.open(QIODevice::WriteOnly) || f.write(LineasConCRLF(Cuerpo)) < 0 || !f.commit())
    throw Excepcion(QStringLiteral("No se puede escribir el archivo de etiquetas: ") + f.errorString());
  return {200, Cuerpo};
}

TRespuestaRuta EndpointLimpiarMesa(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Solicitud.Cuerpo, d, rechazo)) return rechazo;
  if (!d.IsObject() || !ParValido(d)) return {401, kRespuestaNoAutorizado};
  int mesa = 0;
  try {
    mesa = MesaDe(d, "imesa");
  } catch (const TRespuestaCorta& r) {
    return {r.Estado, r.Texto};
  }
  Solicitud.Entrega.BorrarPedidoDeMesa(mesa);
  return {200, QStringLiteral("{\"status\": \"ok\"}")};
}

void InstalarRutasPedidosHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("pedidos"), TAccesoRuta::ParLan, [](TSolicitudHttp& s) -> TRespuestaRuta {
    TMemTable pedidos, items;
    // Loaded under the lock, so an order written meanwhile cannot escape the replacement.
    return PedidosYRepintar(s, pedidos, items, [&] {
      CargarTablaEnMemoria(QStringLiteral("Pedidos"), pedidos);
      CargarTablaEnMemoria(QStringLiteral("PedidosItems"), items);
    });
  });
  Rutas.InstalarPOST(QStringLiteral("cerrar-mesa"), TAccesoRuta::Mozo, EndpointCerrarMesa);
  // The label list is the shop's own: the dispatcher admits its caller (a token, an authorised
  // device or a pair in the query).
  Rutas.InstalarPOST(QStringLiteral("etiquetasjson"), TAccesoRuta::Dispositivo, EndpointEtiquetasJson);
  Rutas.InstalarPOST(QStringLiteral("limpiarmesa"), TAccesoRuta::ParLan, EndpointLimpiarMesa);
}
