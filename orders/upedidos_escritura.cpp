// The order headers written from the sale: the counter order (saved or invoiced), the table's
// order and the delivery order.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

using namespace pedidos_interno;

namespace {

// fCreacion, fPedido and fPreparacion when null (now, then fCreacion twice); fPreparacion again
// now while the state is 0.
void EscribirFechasIniciales(TMemTable& P, const QString& ahora) {
  auto f = [&P](const char* c) { return P.FieldByName(QString::fromLatin1(c)); };
  if (f("fCreacion").IsNull()) f("fCreacion").SetValue(ahora);
  if (f("fPedido").IsNull()) f("fPedido").SetValue(f("fCreacion").AsString());
  if (f("fPreparacion").IsNull()) f("fPreparacion").SetValue(f("fCreacion").AsString());
  if (f("iEstado").AsInteger() == kPedidoEstadoEsperandoAprobacion) f("fPreparacion").SetValue(ahora);
}

// Edits the located order, or appends a new one with a fresh id; the id in either case.
QString EditarOAgregar(TMemTable& P, bool encontrado) {
  if (encontrado) {
    P.Edit();
    return P.FieldByName(QStringLiteral("id")).AsString();
  }
  const QString id = NuevoId(P);
  P.Append();
  P.FieldByName(QStringLiteral("id")).SetValue(id);
  P.FieldByName(QStringLiteral("idEmpresa")).SetValue(idEmpresa);
  return id;
}

void PostearYGuardar(TMemTable& P, const QString& id) {
  P.Post();
  (void)P.Locate(QStringLiteral("id"), id);  // the row just posted: it is there
  GuardarFila(QStringLiteral("Pedidos"), P);
}

}  // namespace

void TPedidosVenta::CrearPedidoGeneral(int Tipo, const QString& Referencia) {
  const auto fallo = BajoCandado([&] {
    TMemTable P;
    CargarCopia(QStringLiteral("Select * From Pedidos where 1=0"), P);
    // A new order always; its id is kept also when the write fails.
    const QString id = EditarOAgregar(P, false);
    idPedidoGeneral = id;
    const QString ahora = AhoraISO();
    P.FieldByName(QStringLiteral("iMesa")).SetValue(0);
    P.FieldByName(QStringLiteral("iTipo")).SetValue(Tipo);
    P.FieldByName(QStringLiteral("iEstado")).SetValue(kPedidoEstadoEsperandoAprobacion);
    EscribirFechasIniciales(P, ahora);
    P.FieldByName(QStringLiteral("fCarga")).SetValue(ahora);
    P.FieldByName(QStringLiteral("bAnulado")).SetValue(QStringLiteral("F"));
    EscribirSi(P, QStringLiteral("sReferencia"), Referencia);
    EscribirEncabezadoVenta(Venta, P);
    PostearYGuardar(P, id);
  });
  if (fallo) Fallo(QStringLiteral("Error guardando los items del pedido: "), *fallo);
}

void TPedidosVenta::CrearPedidoDeMesa(int Mesa, int Estado) {
  if (HacerPedidosEnLAN) return;  // the master terminal keeps the tables
  const auto fallo = BajoCandado([&] {
    TMemTable P;
    CargarCopia(QStringLiteral("Select * from Pedidos where iMesa=") + N(Mesa), P);
    const bool encontrado = !P.IsEmpty() && P.Locate(QStringLiteral("iMesa"), Mesa);
    const QString id = EditarOAgregar(P, encontrado);
    P.FieldByName(QStringLiteral("iMesa")).SetValue(Mesa);
    P.FieldByName(QStringLiteral("iTipo")).SetValue(kPedidoTipoMesa);
    // A requested bill stays requested.
    if (!encontrado || P.FieldByName(QStringLiteral("iEstado")).AsInteger() != kPedidoEstadoCuentaPedida ||
        P.FieldByName(QStringLiteral("iEstado")).IsNull())
      P.FieldByName(QStringLiteral("iEstado")).SetValue(Estado);
    P.FieldByName(QStringLiteral("fCarga")).SetValue(AhoraISO());
    P.FieldByName(QStringLiteral("fAnulacion")).SetValue(QVariant());
    if (!encontrado && PedidosTieneColumna(QStringLiteral("iComensales")))
      P.FieldByName(QStringLiteral("iComensales")).SetValue(0);
    EscribirEncabezadoVenta(Venta, P);
    PostearYGuardar(P, id);
  });
  if (fallo) {
    Fallo(QStringLiteral("Error guardando los items de la mesa: "), *fallo);
    return;
  }
  Vista().RepintarBarraMesas();
  Vista().RepintarMesa(Mesa);
}

void TPedidosVenta::CrearPedidoDelivery(const QString& Comentario, const QString& idDelivery, bool Cobrado,
                                        const QString& idVenta) {
  const auto fallo = BajoCandado([&] {
    TMemTable P;
    CargarCopia(QStringLiteral("Select * From Pedidos where id=") + QuotedStr(Venta.idPedidoDelivery), P);
    const bool encontrado =
        !Venta.idPedidoDelivery.isEmpty() && !P.IsEmpty() && P.Locate(QStringLiteral("id"), Venta.idPedidoDelivery);
    const QString id = EditarOAgregar(P, encontrado);
    if (!encontrado) Venta.idPedidoDelivery = id;  // kept also when the write fails
    const QString ahora = AhoraISO();
    P.FieldByName(QStringLiteral("iMesa")).SetValue(0);
    P.FieldByName(QStringLiteral("iTipo")).SetValue(Cobrado ? kPedidoTipoDeliveryCobrado : kPedidoTipoDelivery);
    TCampo estado = P.FieldByName(QStringLiteral("iEstado"));
    if (estado.IsNull()) estado.SetValue(UsarKVS ? kPedidoEstadoPendiente : kPedidoEstadoEnPreparacion);
    if (Cobrado) estado.SetValue(kPedidoEstadoEnPreparacion);
    if (Cobrado && !idVenta.isEmpty() && PedidosTieneColumna(QStringLiteral("idVenta")))
      P.FieldByName(QStringLiteral("idVenta")).SetValue(idVenta);
    EscribirFechasIniciales(P, ahora);
    P.FieldByName(QStringLiteral("fCarga")).SetValue(ahora);
    P.FieldByName(QStringLiteral("bAnulado")).SetValue(QStringLiteral("F"));
    if (P.FieldByName(QStringLiteral("sObservacion")).IsNull())
      P.FieldByName(QStringLiteral("sObservacion")).SetValue(Comentario);
    if (!idDelivery.isEmpty() && PedidosTieneColumna(QStringLiteral("idDelivery")))
      P.FieldByName(QStringLiteral("idDelivery")).SetValue(idDelivery);
    EscribirEncabezadoVenta(Venta, P);
    // A charged order carries the totals of the sale as stored: the checkout's total (after a
    // payment bonus, each line rounded) can differ by a cent from the screen's, and the board
    // must show what was charged.
    if (Cobrado && !idVenta.isEmpty()) {
      // A sale that cannot be read (not stored here) leaves the screen's totals.
      TMemTable v;
      if (CargarQueryDesdeFS(
              QStringLiteral("Select rTotBruto, rTotNeto, rTotImpuestos, rTotDescuento From Ventas where id=") +
                  QuotedStr(idVenta),
              v) &&
          !v.IsEmpty())
        for (const char* c : {"rTotBruto", "rTotNeto", "rTotImpuestos", "rTotDescuento"})
          P.FieldByName(QString::fromLatin1(c)).SetValue(v.FieldByName(QString::fromLatin1(c)).AsVariant());
    }
    PostearYGuardar(P, id);
  });
  if (fallo) Fallo(QStringLiteral("Error guardando los items del delivery: "), *fallo);
}
