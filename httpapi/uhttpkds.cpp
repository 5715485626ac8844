// The kitchen display routes.
#include "httpapi/uhttpkds.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_textos.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttpfilasrecibidas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QMutexLocker>
#include <cmath>

namespace {

// Thrown to leave a request with the reply it carries.
struct TRespuesta {
  QString Texto;
};

const QString kNoSePuedeActualizar = QStringLiteral("{\"error\": \"no se puede actualizar el registro local\"}");

// The integer a state is sent as: a whole number, or its decimal text.
bool LeerEstado(const TJsonValor& Cuerpo, qint64& Estado) {
  const TJsonValor* v = JsonMiembro(Cuerpo, "iestado");
  if (!v) return false;
  if (v->IsInt64()) {
    Estado = v->GetInt64();
    return true;
  }
  if (v->IsNumber()) {
    const double d = v->GetDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 2.0e9) return false;
    Estado = qint64(d);
    return true;
  }
  if (!v->IsString()) return false;
  bool ok = false;
  Estado = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).trimmed().toLongLong(&ok);
  return ok;
}

// The id member as text (numbers as their text); empty when missing.
QString TextoMiembro(const TJsonValor& Objeto, const char* Clave) {
  const TJsonValor* v = JsonMiembro(Objeto, Clave);
  if (!v || v->IsNull()) return {};
  return JsonValorComoTexto(*v);
}

// Sets iEstado of one row of Tabla.
TRespuestaRuta CambiarEstado(const TSolicitudHttp& Solicitud, const QString& Tabla, bool PorPedido) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TJsonDocumento d;
  TRespuestaRuta rechazo;
  if (!ParsearCuerpoHTTP(Cuerpo, d, rechazo)) return rechazo;
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, &d)) return {401, kRespuestaNoAutorizado};
  if (!d.IsObject() || !JsonMiembro(d, "id"))
    return {400, RespuestaErrorHTTP(QStringLiteral("Se esperaba un objeto con \"id\""))};
  QString respuesta;
  const QString id = TextoMiembro(d, "id");
  EscribirLogDepuracionEstado(QStringLiteral("KVS"), id, true);
  {
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      qint64 nuevo = 0;
      if (!LeerEstado(d, nuevo)) throw Excepcion(QStringLiteral("iestado no es un entero"));
      QString error;
      const QString sql = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET iEstado = ") + QString::number(nuevo) +
                          QStringLiteral(" WHERE id = ") + QuotedStr(id);
      if (!EjecutarQuery(Tabla, sql, error)) {
        EscribirLogDepuracionEstado(QStringLiteral("KVS"), error, true);
        respuesta = kNoSePuedeActualizar;
      } else {
        respuesta = Cuerpo;
      }
    } catch (const std::exception& e) {
      EscribirLogDepuracionEstado(QStringLiteral("KVS"), MensajeDe(e), true);
      respuesta = kNoSePuedeActualizar;
    }
  }
  const TEntregaHttp& e = Solicitud.Entrega;
  e.RepintarMesasEnMain();
  if (PorPedido) e.RepintarMesasPorPedidoEnMain();
  e.CargarListasDeliveryEnMain();
  e.BroadcastDisplayEnMain();
  return {200, respuesta};
}

QString RespuestaComanda(const QString& Status, const QString& Mensaje, const QString& Id) {
  TEscritorJson j;
  j.IniciarObjeto().Clave(QStringLiteral("status")).Texto(Status);
  if (!Mensaje.isNull()) j.Clave(QStringLiteral("message")).Texto(Mensaje);
  if (!Id.isNull()) j.Clave(QStringLiteral("id")).Texto(Id);
  j.TerminarObjeto();
  return QString::fromUtf8(j.Resultado());
}

QString ErrorComanda(const QString& Mensaje) { return RespuestaComanda(QStringLiteral("error"), Mensaje, QString()); }

bool SinValor(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().isEmpty(); }

// The values this point of sale gives a kitchen order it receives.
void FijarValoresComanda(TMemTable& p, const QString& Origen, const QString& Referencia, const QString& Ahora) {
  FijarSiExiste(p, QStringLiteral("iOrigen"), qint64(99));
  const QString marca = QStringLiteral("[KVS:%1]").arg(Origen);
  const QVariant obs = ValorDeColumna(p, QStringLiteral("sObservacion"));
  if (TieneColumna(p, QStringLiteral("sObservacion")))
    FijarSiExiste(p, QStringLiteral("sObservacion"), SinValor(obs) ? marca : obs.toString() + QLatin1Char(' ') + marca);
  FijarSiExiste(p, QStringLiteral("idEmpresa"), idEmpresa);
  if (SinValor(ValorDeColumna(p, QStringLiteral("fCarga")))) FijarSiExiste(p, QStringLiteral("fCarga"), Ahora);
  const QVariant mod = ValorDeColumna(p, QStringLiteral("fModificacion"));
  if (!mod.isValid() || mod.isNull()) FijarSiExiste(p, QStringLiteral("fModificacion"), Ahora);
  FijarSiExiste(p, QStringLiteral("sReferencia"), Referencia);
}

TMemTable& Abierta(TMemTable& t, const QString& Tabla) {
  CreaEstructuraEnDataSet(Tabla, t);
  t.Open();
  return t;
}

}  // namespace

TRespuestaRuta EndpointPedidosKDS(TSolicitudHttp& Solicitud) {
  return CambiarEstado(Solicitud, QStringLiteral("Pedidos"), false);
}

TRespuestaRuta EndpointItemsKDS(TSolicitudHttp& Solicitud) {
  return CambiarEstado(Solicitud, QStringLiteral("PedidosItems"), true);
}

TRespuestaRuta EndpointRecibirComanda(TSolicitudHttp& Solicitud) {
  const QString& Cuerpo = Solicitud.Cuerpo;
  TJsonDocumento d;
  QString errorJson;
  const bool leido = JsonParsear(Cuerpo.toUtf8(), d, &errorJson, TOpcionesJson{false, false, kProfundidadCuerpoHTTP});
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, leido ? &d : nullptr)) return {401, kRespuestaNoAutorizado};
  QString respuesta;
  bool entregar = false;
  {
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    try {
      if (!leido) throw Excepcion(errorJson);
      if (!d.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto JSON"));
      const TJsonValor* pedido = JsonMiembro(d, "pedido");
      const TJsonValor* items = JsonMiembro(d, "items");
      const QString origen = ObtenerTextoJSON(d, QStringLiteral("nombre_origen"), QStringLiteral("Desconocido"));
      const QString referencia = ObtenerTextoJSON(d, QStringLiteral("referencia"), QString());
      if (!pedido || !items) throw TRespuesta{ErrorComanda(QStringLiteral("Faltan campos requeridos"))};
      if (!pedido->IsObject() || !items->IsArray())
        throw Excepcion(QStringLiteral("\"pedido\" debe ser un objeto e \"items\" un arreglo"));
      const QString id = TextoMiembro(*pedido, "id");
      if (id.isEmpty()) throw TRespuesta{ErrorComanda(QStringLiteral("Falta ID del pedido"))};

      QString existente;
      ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Pedidos"), QStringLiteral("id = ") + QuotedStr(id),
                               existente);
      if (!existente.isEmpty()) {
        EscribirLogTiempo(QStringLiteral("KVS: Comanda ") + id + QStringLiteral(" ya existe, ignorando duplicado"));
        throw TRespuesta{RespuestaComanda(QStringLiteral("ok"), QStringLiteral("Comanda ya existe"), id)};
      }

      const QString ahora = FechaAISOUTC(AhoraFH());
      TLoteSentencias lote;
      TMemTable pedidos, renglones, opciones;
      Abierta(pedidos, QStringLiteral("Pedidos")).Append();
      LlenarFilaRecibida(pedidos, *pedido, TLecturaColumna::Tipada);
      FijarValoresComanda(pedidos, origen, referencia, ahora);
      pedidos.Post();
      lote.AgregarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), pedidos, QStringLiteral("Error guardando pedido: "));

      Abierta(renglones, QStringLiteral("PedidosItems"));
      Abierta(opciones, QStringLiteral("Pedidosstock"));
      for (const TJsonValor& item : items->GetArray()) {
        renglones.Append();
        LlenarFilaRecibida(renglones, item, TLecturaColumna::Tipada, {QStringLiteral("opcionales")});
        FijarSiExiste(renglones, QStringLiteral("idEmpresa"), idEmpresa);
        FijarSiExiste(renglones, QStringLiteral("idPedido"), id);
        if (SinValor(ValorDeColumna(renglones, QStringLiteral("fCarga")))) FijarSiExiste(renglones, QStringLiteral("fCarga"), ahora);
        renglones.Post();
        const QString idItem = ValorDeColumna(renglones, QStringLiteral("id")).toString();
        lote.AgregarRegistro(QStringLiteral("PedidosItems"), QStringLiteral("id"), renglones,
                           QStringLiteral("Error insertando item ") + idItem + QStringLiteral(": "));
        const TJsonValor* opcionales = item.IsObject() ? JsonMiembro(item, "opcionales") : nullptr;
        if (!opcionales) continue;
        if (!opcionales->IsArray()) throw Excepcion(QStringLiteral("\"opcionales\" del item ") + idItem + QStringLiteral(" no es un arreglo"));
        const QVariant linea = ValorDeColumna(renglones, QStringLiteral("idNumLinea"));
        const qint64 numLinea = SinValor(linea) ? 0 : linea.toLongLong();
        for (const TJsonValor& o : opcionales->GetArray()) {
          if (!o.IsObject()) throw Excepcion(QStringLiteral("Un opcional del item ") + idItem + QStringLiteral(" no es un objeto"));
          opciones.Append();
          const QString idOpcion = ObtenerTextoJSON(o, QStringLiteral("id"), QString());
          FijarSiExiste(opciones, QStringLiteral("id"), idOpcion.isEmpty() ? CrearGUID() : idOpcion);
          FijarSiExiste(opciones, QStringLiteral("idPedido"), id);
          FijarSiExiste(opciones, QStringLiteral("idNumLinea"), numLinea);
          FijarSiExiste(opciones, QStringLiteral("idProducto"), ObtenerTextoJSON(o, QStringLiteral("idproducto"), QString()));
          FijarSiExiste(opciones, QStringLiteral("rCantidad"), ObtenerNumeroJSON(o, QStringLiteral("rcantidad"), 1));
          FijarSiExiste(opciones, QStringLiteral("idEmpresa"), idEmpresa);
          opciones.Post();
          lote.AgregarRegistro(QStringLiteral("Pedidosstock"), QStringLiteral("id"), opciones,
                             QStringLiteral("Error insertando opcional del item ") + idItem + QStringLiteral(": "));
        }
      }

      QString error;
      if (!lote.Ejecutar(QStringLiteral("Pedidos"), error)) {
        EscribirLogTiempo(QStringLiteral("KVS ") + error);
        throw TRespuesta{ErrorComanda(error)};
      }
      EscribirLogTiempo(QStringLiteral("KVS: Pedido %1 recibido de %2").arg(id, origen));
      respuesta = RespuestaComanda(QStringLiteral("ok"), QString(), id);
      EscribirLogTiempo(QStringLiteral("KVS: Comanda %1 procesada exitosamente").arg(id));
      entregar = true;
    } catch (const TRespuesta& r) {
      respuesta = r.Texto;
    } catch (const std::exception& e) {
      respuesta = ErrorComanda(MensajeDe(e));
      EscribirLogTiempo(QStringLiteral("KVS Exception: ") + MensajeDe(e));
    }
  }
  if (entregar) {
    Solicitud.Entrega.RepintarMesasEnMain();
    Solicitud.Entrega.RepintarMesasPorPedidoEnMain();
    Solicitud.Entrega.BroadcastDisplayEnMain();
  }
  return {200, respuesta};
}

void InstalarRutasKDSHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("pedidoskds"), TAccesoRuta::Mozo, EndpointPedidosKDS);
  Rutas.InstalarPOST(QStringLiteral("itemskds"), TAccesoRuta::Mozo, EndpointItemsKDS);
  Rutas.InstalarPOST(QStringLiteral("itemskvs"), TAccesoRuta::Mozo, EndpointItemsKDS);
  Rutas.InstalarPOST(QStringLiteral("recibir-comanda"), TAccesoRuta::Mozo, EndpointRecibirComanda);
}
