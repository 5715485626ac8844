// The counter's hooks: a line changed or deleted reaches the open table's or delivery's order,
// the cash box counts every deleted line, and the sale view is refreshed.
#include "sale/umostradorventa.h"

#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "settings/variables_configuracion.h"

#include <QMetaObject>

using namespace calculo_renglon;

namespace {
// A quantity as the operator reads it: no trailing zeros ("3", "2.5").
QString TextoCantidad(Currency c) {
  QString t = c.ATexto(4);
  while (t.endsWith(QLatin1Char('0'))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

void SinPedidos(const char* rutina) {
  EscribirLog(QString::fromLatin1(rutina) + QStringLiteral(": los pedidos no están disponibles"));
}
}  // namespace

void IPedidosVenta::CrearPedidoDeMesa(int, int) { SinPedidos("CrearPedidoDeMesa"); }
void IPedidosVenta::CrearPedidoItemDeMesa(const QString&, int, int) { SinPedidos("CrearPedidoItemDeMesa"); }
void IPedidosVenta::BorrarPedidoItemDeMesa(const QString&, int, int) { SinPedidos("BorrarPedidoItemDeMesa"); }
void IPedidosVenta::CrearPedidoDelivery(int, int, int, int) { SinPedidos("CrearPedidoDelivery"); }
void IPedidosVenta::CrearPedidoItemDelivery(const QString&, int) { SinPedidos("CrearPedidoItemDelivery"); }
void IPedidosVenta::BorrarPedidoItemDelivery(const QString&, int) { SinPedidos("BorrarPedidoItemDelivery"); }
void IPedidosVenta::HabilitarAccionesMesa() { SinPedidos("HabilitarAccionesMesa"); }

TMostradorVenta::TMostradorVenta(TVentaEnCurso& AVenta, IVistaMostrador* AVista, IPedidosVenta* APedidos,
                                 QObject* parent)
    : QObject(parent), Venta(AVenta), m_vista(AVista), m_pedidos(APedidos) {
  tmrBuscarProducto.setInterval(500);
  tmrPromociones.setInterval(500);
  QObject::connect(&tmrPromociones, &QTimer::timeout, this, [this] { tmrPromocionesTimer(); });
  Venta.Ganchos.SincronizarRenglonConPedido = [this](TMemTable& t) { SincronizarRenglonConPedido(t); };
  Venta.Ganchos.EliminarRenglon = [this](TRengVentas& r) { EliminarRenglon(r); };
  // The sale's own routines behind the counter's calls. The seller change runs through the
  // counter, which brings an open table's or delivery's order along and then shows the seller.
  Ganchos.CalcularTotales = [this] { Venta.CalcularTotales(); };
  Ganchos.ObtenerLabelDescuentos = [this] { return Venta.ObtenerLabelDescuentos(); };
  Ganchos.AplicarPromociones = [this] { Venta.AplicarPromociones(); };
  Ganchos.CambioVendedor = [this] { Venta.CambioVendedor(); };
  Ganchos.LimiteDescuentoOperador = [this] { return Venta.LimiteDescuentoOperador(); };
  Ganchos.BroadcastCustomerDisplay = [this](const QString& Origen) { Venta.BroadcastCustomerDisplay(Origen); };
  Venta.Ganchos.ActualizarVendedorEnPedido = [this] { ActualizarVendedorEnPedido(); };
}

TMostradorVenta::~TMostradorVenta() {
  Venta.Ganchos.SincronizarRenglonConPedido = nullptr;
  Venta.Ganchos.EliminarRenglon = nullptr;
  Venta.Ganchos.ActualizarVendedorEnPedido = nullptr;
}

bool TMostradorVenta::TablaAbierta() const { return Venta.NumeroMesaActual > 0; }
bool TMostradorVenta::DeliveryAbierto() const { return !Venta.idPedidoDelivery.isEmpty(); }

void TMostradorVenta::CalcularTotales() {
  if (Ganchos.CalcularTotales) Ganchos.CalcularTotales();
  else EscribirLog(QStringLiteral("CalcularTotales: los totales de la venta no están instalados"));
}

void TMostradorVenta::AplicarPromociones() {
  if (Ganchos.AplicarPromociones) Ganchos.AplicarPromociones();
  else CalcularTotales();
}

void TMostradorVenta::LimpiarVenta(bool MantenerMesa) {
  if (!Vista().LimpiarVenta(MantenerMesa)) Venta.Reiniciar();
}

void TMostradorVenta::RepintarMesa() {
  if (!RefrescarMesas || RefrescarCada != 0) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (Ganchos.RepintarMesaActualDiferido) Ganchos.RepintarMesaActualDiferido();
      },
      Qt::QueuedConnection);
}

void TMostradorVenta::SincronizarRenglonConPedido(TMemTable& Renglones) {
  const QString idProducto = LeerTexto(Renglones, QStringLiteral("idProducto"));
  const int idRenglon = Renglones.FieldByName(QStringLiteral("idRenglon")).AsInteger();
  // An open table keeps its order in step with every line change, and its button and actions
  // follow the new total; on a LAN the change waits to be sent to the master.
  if (iCantidadDeMesas > 0 && TablaAbierta()) {
    if (HacerPedidosEnLAN && !IPMostrova.isEmpty()) Venta.PedidoLANPendiente = true;
    CalcularTotales();
    if (Ganchos.PintarBotonMesa) Ganchos.PintarBotonMesa();
    Pedidos().HabilitarAccionesMesa();
    Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
    Pedidos().CrearPedidoItemDeMesa(idProducto, idRenglon, Venta.NumeroMesaActual);
    RepintarMesa();
  }
  // An open delivery keeps its order in step the same way.
  if (DeliveryAbierto()) {
    CalcularTotales();
    Pedidos().CrearPedidoDelivery(0, 0, 0, 0);
    Pedidos().CrearPedidoItemDelivery(idProducto, idRenglon);
  }
}

void TMostradorVenta::QuitarRenglonDePedido(TMemTable& Renglones, bool ContarEnCaja) {
  const QString idProducto = LeerTexto(Renglones, QStringLiteral("idProducto"));
  const int idRenglon = Renglones.FieldByName(QStringLiteral("idRenglon")).AsInteger();
  // Every deleted line counts, at the counter too.
  if (ContarEnCaja && !SumarVentasEliminadasCaja(1, LeerMoneda(Renglones, QStringLiteral("rTotal")).ADouble()))
    EscribirLogError(QStringLiteral("No se pudo sumar el renglón eliminado a la caja"));
  // The table's button repaints even at the counter; an open table's order loses the item.
  if (iCantidadDeMesas > 0) {
    if (Ganchos.PintarBotonMesa) Ganchos.PintarBotonMesa();
    if (TablaAbierta()) {
      Pedidos().HabilitarAccionesMesa();
      Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
      Pedidos().BorrarPedidoItemDeMesa(idProducto, idRenglon, Venta.NumeroMesaActual);
    }
  }
  // An open delivery's order loses the item too.
  if (DeliveryAbierto()) {
    Pedidos().CrearPedidoDelivery(0, 0, 0, 0);
    Pedidos().BorrarPedidoItemDelivery(idProducto, idRenglon);
  }
}

void TMostradorVenta::RefrescarTrasEliminar() {
  TMemTable& tbl = Venta.tblRenglones;
  // The promotions may change with a line gone; one that fails is logged, and the totals still show.
  try {
    AplicarPromociones();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("AplicarPromociones: ") + MensajeDe(e));
  }
  MostrarTotales();
  if (tbl.IsEmpty() && Ganchos.LimpiarPanelPromocion) Ganchos.LimpiarPanelPromocion();
  // A table emptied by the deletion is reset but kept open: its order row stays, pending.
  if (iCantidadDeMesas > 0) {
    if (Ganchos.PintarBotonMesa) Ganchos.PintarBotonMesa();
    if (TablaAbierta()) {
      Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
      // The table's order row stays: it was just written with state 4.
      if (tbl.IsEmpty()) LimpiarVenta(true);
      Pedidos().HabilitarAccionesMesa();
      if (HacerPedidosEnLAN && !IPMostrova.isEmpty()) Venta.PedidoLANPendiente = true;
    }
    RepintarMesa();
  }
  // A delivery emptied by the deletion is no order any more: it goes, and the screen back to the
  // counter.
  if (DeliveryAbierto()) {
    Pedidos().CrearPedidoDelivery(0, 0, 0, 0);
    if (tbl.IsEmpty()) {
      QString error;
      if (!EjecutarQuery(QStringLiteral("Pedidos"),
                         QStringLiteral("Delete From Pedidos where id=") + QuotedStr(Venta.idPedidoDelivery), error))
        EscribirLogError(QStringLiteral("No se pudo borrar el pedido del delivery: ") + error);
      LimpiarVenta(false);
    }
  }
  if (Ganchos.BroadcastCustomerDisplay) Ganchos.BroadcastCustomerDisplay(QStringLiteral("Al eliminar renglón"));
  EnfocarBuscador();
  if (UsarSonidos) ReproducirSonido(CarpetaPrograma() + QStringLiteral("trash.wav"));
}

void TMostradorVenta::MostrarTotales() {
  TMemTable& tbl = Venta.tblRenglones;
  // The totals first: everything below shows them.
  CalcularTotales();
  TEstadoTotales e;
  e.Neto = FormatearCurrency(Venta.TotalNeto);
  e.Impuestos = FormatearCurrency(Venta.TotalImpuestos);
  e.DescuentosVisible = !(Venta.TotalDescuentos + Venta.TotalPromociones).EsCero();
  e.Descuentos = Ganchos.ObtenerLabelDescuentos ? Ganchos.ObtenerLabelDescuentos() : QString();
  e.Total = FormatearCurrency(Venta.TotalVenta);
  // The lines' title and the save button only with lines.
  const int lineas = tbl.Active() ? tbl.RecordCount() : 0;
  e.TituloRenglonVisible = e.GrabarHabilitado = lineas > 0;
  Currency cantidades;
  if (lineas > 0) {
    const TMarcador marca = tbl.GetBookmark();
    for (tbl.First(); !tbl.Eof(); tbl.Next()) cantidades += LeerMoneda(tbl, QStringLiteral("rCantidad"));
    (void)tbl.GotoBookmark(marca);
  }
  e.Lineas = QString::number(lineas) + QStringLiteral(" Lin. ") + TextoCantidad(cantidades) +
             QStringLiteral(" Cant.");
  // The customer display shows the last line, or the subtotal of an empty sale.
  if (lineas > 0) {
    e.Display1 = LeerTexto(tbl, QStringLiteral("sNombre"));
    e.Display2 = FormatearCurrency(LeerMoneda(tbl, QStringLiteral("rTotal")));
  } else {
    e.Display1 = QStringLiteral("SUBTOTAL:");
    e.Display2 = e.Total;
  }
  Vista().TotalesMostrados(e);
  // The payment window, when open, and the customer display follow the new total.
  if (Ganchos.TotalEnCobro) Ganchos.TotalEnCobro(Venta.TotalVenta);
  if (Ganchos.EnviarACustomerDisplay) Ganchos.EnviarACustomerDisplay(e.Display1, e.Display2);
}

void TMostradorVenta::EnfocarBuscador() { Vista().EnfocarBuscador(); }

void TMostradorVenta::ActualizarVendedorEnPedido() {
  if (VersionParametros >= 27 && iCantidadDeMesas > 0 && TablaAbierta())
    Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
  if (Ganchos.CambioVendedor) Ganchos.CambioVendedor();
  if (DeliveryAbierto()) Pedidos().CrearPedidoDelivery(0, 0, 0, 0);
}
