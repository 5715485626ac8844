// The sale creation route: the posted sale stored in one transaction, numbered inside it.
#include "httpapi/uhttpcrearventa.h"

#include "checkout/ucobrarventa.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttpcandadoventas.h"
#include "httpapi/uhttpfilas.h"
#include "httpapi/uhttpfilasrecibidas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"

#include <QMutexLocker>
#include <cmath>

namespace {

const QString kErrorDesconocido = QStringLiteral("{\"error\": true, \"mensaje\": \"Error desconocido\"}");
const QString kPrefijoVenta = QStringLiteral("Error al guardar venta: ");
const QString kPrefijoItem = QStringLiteral("Error al guardar item: ");

QString CadenaJSON(const QString& Texto) {
  TEscritorJson j;
  j.Texto(Texto);
  return QString::fromUtf8(j.Resultado());
}

QString RespuestaError(const QString& Mensaje) {
  return QStringLiteral("{\"error\": true, \"mensaje\": ") + CadenaJSON(Mensaje) + QLatin1Char('}');
}

QString RespuestaCreada(const QString& Id, qint64 Numero, const QString& Tipo) {
  return QStringLiteral("{\"error\": false, \"mensaje\": \"Venta creada exitosamente\", \"idVenta\": ") + CadenaJSON(Id) +
         QStringLiteral(", \"idNumDoc\": ") + QString::number(Numero) + QStringLiteral(", \"idTipoDoc\": ") +
         CadenaJSON(Tipo) + QLatin1Char('}');
}

// A member of a posted object by its lower-case name (letter case ignored).
const TJsonValor* Miembro(const TJsonValor& Objeto, const char* Nombre) {
  return Objeto.IsObject() ? MiembroSinMayusculas(Objeto, QString::fromLatin1(Nombre)) : nullptr;
}

QString Texto(const TJsonValor& Objeto, const char* Nombre, const QString& Defecto = {}) {
  const TJsonValor* v = Miembro(Objeto, Nombre);
  if (!v) return Defecto;
  if (v->IsNull()) return QString();
  return JsonValorComoTexto(*v);
}

double Numero(const TJsonValor& Objeto, const char* Nombre, double Defecto = 0) {
  const TJsonValor* v = Miembro(Objeto, Nombre);
  if (!v) return Defecto;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) {
    bool ok = false;
    const double d = JsonValorComoTexto(*v).trimmed().toDouble(&ok);
    if (ok) return d;
  }
  throw Excepcion(QStringLiteral("\"%1\" no es un número válido").arg(QLatin1String(Nombre)));
}

qint64 EnteroDe(const TJsonValor& Objeto, const char* Nombre, qint64 Defecto = 0) {
  const double d = Numero(Objeto, Nombre, double(Defecto));
  if (!std::isfinite(d) || std::abs(d) > 9.0e15) throw Excepcion(QStringLiteral("\"%1\" no es un entero válido").arg(QLatin1String(Nombre)));
  return qint64(d);
}

bool Booleano(const TJsonValor& Objeto, const char* Nombre, bool Defecto) {
  const TJsonValor* v = Miembro(Objeto, Nombre);
  if (!v) return Defecto;
  if (v->IsBool()) return v->GetBool();
  if (v->IsNumber()) return v->GetDouble() != 0;
  if (v->IsString()) {
    const QString t = JsonValorComoTexto(*v).trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1");
  }
  return Defecto;
}

void Fijar(TMemTable& Fila, const char* Columna, const QVariant& Valor) {
  FijarSiExiste(Fila, QString::fromLatin1(Columna), Valor);
}

// The sale as stored, or an empty id when none has that id.
struct TVentaGuardada {
  QString Id;
  qint64 Numero = 0;
  QString Tipo;
};

TVentaGuardada VentaGuardada(const QString& Id) {
  TMemTable t;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT id, idNumDoc, idTipoDoc FROM Ventas WHERE id = ") + QuotedStr(Id), t, &error))
    throw Excepcion(error);
  if (t.RecordCount() == 0) return {};
  return {t.ValorEnFila(0, 0).toString(), t.ValorEnFila(0, 1).toLongLong(), t.ValorEnFila(0, 2).toString()};
}

// The statements of the sale, its items and their options.
void ArmarVenta(const TJsonValor& Venta, const TJsonValor& Items, TLoteSentencias& Lote, QString& Id, QString& Tipo,
                QString& TipoNumeracion) {
  Id = Texto(Venta, "id");
  Tipo = Texto(Venta, "idtipodoc");
  TipoNumeracion = Miembro(Venta, "idtipodoc") ? Tipo : QStringLiteral("TKT");

  TMemTable v;
  CreaEstructuraEnDataSet(QStringLiteral("Ventas"), v);
  v.Open();
  v.Append();
  Fijar(v, "id", Id);
  for (const char* c : {"idempresa", "idtipodoc", "idcliente", "fdocumento", "fcarga", "scodvendedor", "scondpago", "cae",
                        "caefchvto", "sconcepto"})
    Fijar(v, c, Texto(Venta, c));
  Fijar(v, "scondventa", Texto(Venta, "scondventa", QStringLiteral("CDO")));
  Fijar(v, "banulado", Texto(Venta, "banulado", QStringLiteral("F")));
  Fijar(v, "doctipo", EnteroDe(Venta, "doctipo", 80));
  Fijar(v, "docnro", EnteroDe(Venta, "docnro", 0));
  for (const char* c : {"rtotneto", "rtotdescuento", "rtotpromociones", "rtotimpuestos", "rtotbruto", "rtotsaldo"})
    Fijar(v, c, Numero(Venta, c));
  for (const char* c : {"iaplicstock", "icomensales"}) Fijar(v, c, EnteroDe(Venta, c));
  Fijar(v, "idPV", idPV);
  Fijar(v, "idNumDoc", 0);  // given inside the transaction
  Fijar(v, "idsucursal", idSucursal);
  Fijar(v, "iddeposito", idDeposito);
  v.Post();
  Lote.AgregarRegistro(QStringLiteral("Ventas"), QStringLiteral("id"), v, kPrefijoVenta);

  TMemTable vi, vs;
  CreaEstructuraEnDataSet(QStringLiteral("VentasItems"), vi);
  CreaEstructuraEnDataSet(QStringLiteral("Ventasstock"), vs);
  vi.Open();
  vs.Open();
  int linea = 0;
  for (const auto& item : Items.GetArray()) {
    if (!item.IsObject()) throw Excepcion(QStringLiteral("Un item de la venta no es un objeto"));
    vi.Append();
    Fijar(vi, "idnumlinea", ++linea);
    for (const char* c : {"id", "idempresa", "idproducto"}) Fijar(vi, c, Texto(item, c));
    Fijar(vi, "idventa", Id);
    for (const char* c : {"rcantidad", "rpreciou", "rneto", "rdescuentos", "rpromociones", "rimpuestos", "rtotal"})
      Fijar(vi, c, Numero(item, c));
    Fijar(vi, "idtipodoc", Texto(item, "sidtipodoc"));
    Fijar(vi, "idPV", idPV);
    Fijar(vi, "idNumDoc", 0);
    vi.Post();
    Lote.AgregarRegistro(QStringLiteral("VentasItems"), QStringLiteral("id"), vi, kPrefijoItem);

    const TJsonValor* opcionales = Miembro(item, "opcionales");
    if (!opcionales || !opcionales->IsArray()) continue;
    for (const auto& o : opcionales->GetArray()) {
      if (!o.IsObject()) continue;
      vs.Append();
      for (const char* c : {"id", "idempresa", "idproducto", "idproductostock"}) Fijar(vs, c, Texto(o, c));
      Fijar(vs, "idventa", Id);
      Fijar(vs, "idventaitems", Texto(item, "id"));
      for (const char* c : {"rcantidad", "rcantidadstock"}) Fijar(vs, c, Numero(o, c));
      Fijar(vs, "banulado", Texto(o, "banulado", QStringLiteral("F")));
      vs.Post();
      Lote.AgregarRegistro(QStringLiteral("Ventasstock"), QStringLiteral("id"), vs, kPrefijoItem);
    }
  }
  for (const QString& s : SentenciasNumeroLocal(Id, idPV, TipoNumeracion)) Lote.Agregar(s, kPrefijoVenta);
}

}  // namespace

TRespuestaRuta EndpointCrearVenta(TSolicitudHttp& Solicitud) {
  TJsonDocumento d;
  QString errorJson;
  const bool legible = JsonParsear(Solicitud.Cuerpo.toUtf8(), d, &errorJson, TOpcionesJson{false, false, kProfundidadCuerpoHTTP});
  if (!EscrituraHTTPAdmitida(Solicitud.Cabeceras, legible ? &d : nullptr)) return {401, kRespuestaNoAutorizado};

  QString respuesta = kErrorDesconocido;
  int mesa = 0;
  bool liberar = false;
  QString idVenta;
  try {
    if (!legible) throw Excepcion(errorJson);
    if (!d.IsObject()) throw Excepcion(QStringLiteral("El cuerpo de la venta no es un objeto JSON"));
    const QString idVendedor = Texto(d, "idvendedor");
    const bool imprimir = Booleano(d, "bimprimir", true);
    mesa = int(EnteroDe(d, "imesa"));

    TCandadoVentasHTTP candado([&] { return Solicitud.Entrega.Deteniendo(); });
    if (!candado.Tomado()) return {200, RespuestaError(QStringLiteral("El servidor se está deteniendo."))};

    QString vendedor;
    ObtenerValorTablaDesdeFS(QStringLiteral("id"), QStringLiteral("Vendedores"), QStringLiteral("id = ") + QuotedStr(idVendedor),
                             vendedor);
    if (idVendedor.isEmpty() || vendedor.isEmpty()) return {200, RespuestaError(QStringLiteral("Vendedor no encontrado"))};

    const TJsonValor* venta = Miembro(d, "venta");
    const TJsonValor* items = Miembro(d, "ventaitems");
    if (!venta || !items || !venta->IsObject() || !items->IsArray() || Texto(*venta, "id").isEmpty())
      return {200, RespuestaError(QStringLiteral("Datos de venta incompletos"))};

    // A client that lost the answer sends the same sale again: it gets the first reply.
    if (const TVentaGuardada g = VentaGuardada(Texto(*venta, "id")); !g.Id.isEmpty())
      return {200, RespuestaCreada(g.Id, g.Numero, g.Tipo)};

    TLoteSentencias lote;
    QString tipo, tipoNumeracion;
    ArmarVenta(*venta, *items, lote, idVenta, tipo, tipoNumeracion);
    QString error;
    if (!lote.Ejecutar(QStringLiteral("Ventas"), error)) {
      EscribirLogTiempo(QStringLiteral("Error en EndpointCrearVenta: ") + error);
      return {200, RespuestaError(error)};
    }
    const TVentaGuardada g = VentaGuardada(idVenta);
    respuesta = RespuestaCreada(idVenta, g.Numero, tipo);

    if (imprimir && mesa != 0) {
      QMutexLocker bloqueo(&CriticalSectionPedidos);
      // The table's orders read as charged even when the main window cannot delete them.
      QString sql = QStringLiteral("UPDATE Pedidos SET iEstado = 0");
      bool conVenta = false;
      try {
        conVenta = ExisteTablaCampo(QStringLiteral("Pedidos"), QStringLiteral("idVenta"));
      } catch (const std::exception&) {
      }
      if (conVenta) sql += QStringLiteral(", idVenta = ") + QuotedStr(idVenta);
      sql += QStringLiteral(" WHERE iMesa = ") + QString::number(mesa);
      if (conVenta) sql += QStringLiteral(" AND (idVenta IS NULL OR idVenta = '')");
      QString ignorado;
      (void)EjecutarQuery(QStringLiteral("Pedidos"), sql, ignorado);
      liberar = true;
    }
  } catch (const std::exception& e) {
    const QString mensaje = MensajeDe(e);
    EscribirLogTiempo(QStringLiteral("Error en EndpointCrearVenta: ") + mensaje);
    return {200, RespuestaError(QStringLiteral("Error: ") + mensaje)};
  }
  if (liberar) Solicitud.Entrega.BorrarPedidoDeMesa(mesa);
  return {200, respuesta};
}

void InstalarRutasCrearVentaHTTP(TRutasHttp& Rutas) {
  Rutas.InstalarPOST(QStringLiteral("crear-venta"), TAccesoRuta::Mozo, EndpointCrearVenta);
}
