// Loading sale lines from the stored orders: a table's order (one account or all), a delivery
// order and a saved or online order, each under the orders lock.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_clienteventa.h"
#include "data/globales_esquema.h"
#include "data/globales_textos.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_renglones.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"

using namespace pedidos_interno;
using namespace calculo_renglon;

namespace {

// The kind decides which customer, seller and option steps CargarPedido runs, whether a line's
// concept goes into the item's name before or after the line is created, and whether the line ends
// with Refrescar or Recalcular.
enum class TClaseCarga { Mesa, Delivery, Pedido };

// SqlPedido fetches the order header, then CampoPedido and ValorPedido locate the row inside that
// copy, so both must describe the same order. For table 5 they are "... where iMesa=5", "iMesa"
// and 5.
struct TCarga {
  TClaseCarga Clase;
  QString SqlPedido;
  QString CampoPedido;
  QVariant ValorPedido;
  // Only a table load reads it: 0 takes the items of all accounts, another number only that
  // account's.
  int Cuenta = 0;
};

QString Texto(TDataSet& t, const char* c) { return LeerTexto(t, QString::fromLatin1(c)); }

// The order's customer as the delivery and saved-order loaders show it: the order's non-empty
// name, address (and, for an online order, phone) become the sale's, with the header labels.
void ClienteDelPedido(TVentaEnCurso& Venta, IVistaPedidos& Vista, TMemTable& P, bool ConTelefono) {
  const QString nombre = Texto(P, "sNombre"), domicilio = Texto(P, "sDomicilio"), telefono = Texto(P, "sTelefono");
  if (!nombre.isEmpty()) NombreClienteVenta = nombre;
  if (!domicilio.isEmpty()) DomicilioClienteVenta = domicilio;
  if (ConTelefono && !telefono.isEmpty()) TelefonoClienteVenta = telefono;
  // Nothing is repainted when the order brings no data of its own. An order holding just a phone
  // stops here unless ConTelefono is set.
  if (nombre.isEmpty() && domicilio.isEmpty() && (!ConTelefono || telefono.isEmpty())) return;
  // Without an open, non-empty customer table the code is empty and the label begins with " / ".
  // The label shows the global name, so an order that brings only an address is shown with the
  // name the sale already had.
  const QString codigo = Venta.Clientes.Active() && !Venta.Clientes.IsEmpty() ? Texto(Venta.Clientes, "sCodCliente") : QString();
  Vista.MostrarClienteRazonSocial(codigo + QStringLiteral(" / ") + NombreClienteVenta);
  Vista.MostrarClienteDireccion(DomicilioClienteVenta);
}

}  // namespace

// The load every loader shares, with the differences of each kind; what must run on every way out
// runs in the callers, after the lock is left.
static void CargarPedido(TPedidosVenta& Self, const TCarga& C, TCongelarCarga& Congelar) {
  TVentaEnCurso& Venta = Self.Venta;
  IVistaPedidos& Vista = Self.Vista();
  TMemTable P, I, S;
  CargarCopia(C.SqlPedido, P);
  // This return comes before Congelar, and the callers still run their closing steps after it, so
  // those steps must work on a sale with no loaded lines.
  if (P.IsEmpty() || !P.Locate(C.CampoPedido, C.ValorPedido)) return;  // not found: nothing loaded, nothing shown
  const QString idPedido = Texto(P, "id");
  QString sqlItems = (C.Clase == TClaseCarga::Delivery ? QStringLiteral("SELECT * FROM PEDIDOSITEMS WHERE IDPEDIDO=")
                                                       : QStringLiteral("Select * From PedidosItems where idPedido=")) +
                     QuotedStr(idPedido);
  // Table order "A1" with Cuenta 2 ends in "idPedido='A1' AND iCuenta=2"; with Cuenta 0 the second
  // condition is left out.
  if (C.Clase == TClaseCarga::Mesa && C.Cuenta != 0) sqlItems += QStringLiteral(" AND iCuenta=") + N(C.Cuenta);
  CargarCopia(sqlItems, I);
  // A delivery leaves S closed, because its options are queried line by line inside the loop
  // below.
  if (C.Clase != TClaseCarga::Delivery)
    CargarCopia(QStringLiteral("Select * From PedidosStock where idPedido=") + QuotedStr(idPedido), S);

  // Frozen only once the order is found; a table's lines panel also hides while it loads.
  Congelar.Congelar(C.Clase == TClaseCarga::Mesa);

  // The header: state, seller, customer and print legend, as the order kept them.
  const int estado = int(P.FieldByName(QStringLiteral("iEstado")).AsInteger());
  if (C.Clase == TClaseCarga::Delivery) Venta.PedidoDeliveryEnPreparacion = DeliveryEstaEnPreparacion(estado);
  // The flag is only raised here, never lowered, so a value left from an earlier sale would
  // survive this step.
  if (C.Clase != TClaseCarga::Mesa && CopiaTieneColumna(P, QStringLiteral("iTipoPago")) &&
      P.FieldByName(QStringLiteral("iTipoPago")).AsInteger() == kPedidoPagoYaFacturado)
    Venta.PedidoYaFacturado = true;
  // Zero diners are kept as 0 in the sale but shown as an empty text.
  if (C.Clase == TClaseCarga::Mesa && PedidosTieneColumna(QStringLiteral("iComensales"))) {
    Venta.CantidadComensales = int(P.FieldByName(QStringLiteral("iComensales")).AsInteger());
    Vista.MostrarComensales(Venta.CantidadComensales == 0 ? QString() : QString::number(Venta.CantidadComensales));
  }
  if (VersionParametros >= 27) {
    const bool porCodigo = C.Clase == TClaseCarga::Pedido;
    const QString clave = porCodigo ? Texto(P, "sCodVendedor") : Texto(P, "idVendedor");
    // Locate places Vendedores on the order's seller before CambioVendedor runs. If the key is
    // empty or not found, the sale keeps the seller it had.
    if (!clave.isEmpty() && Venta.Vendedores.Active() && !Venta.Vendedores.IsEmpty() &&
        Venta.Vendedores.Locate(porCodigo ? QStringLiteral("sCodVendedor") : QStringLiteral("id"), clave))
      Venta.CambioVendedor();
  }
  const QString idCliente = Texto(P, "idCliente");
  // The test also moves Clientes to the order's customer, the row from which ClienteDelPedido
  // reads sCodCliente. It must therefore come before the display calls below.
  const bool conCliente = !idCliente.isEmpty() && Venta.Clientes.Active() && !Venta.Clientes.IsEmpty() &&
                          Venta.Clientes.Locate(QStringLiteral("id"), idCliente);
  if (C.Clase == TClaseCarga::Mesa) {
    if (conCliente) {
      Vista.MostrarDatosCliente(Texto(P, "sNombre"));
    } else if (!Texto(P, "sNombre").isEmpty()) {
      NombreClienteVenta = Texto(P, "sNombre");
      Vista.MostrarClienteRazonSocial(NombreClienteVenta);
    }
  } else {
    if (conCliente) Vista.MostrarDatosCliente(QString());
    // Runs after MostrarDatosCliente so that the name and address written in the order prevail
    // over those of the customer's record.
    ClienteDelPedido(Venta, Vista, P, false);
    // An online order goes through ClienteDelPedido a second time: name and address get the same
    // values again, and the phone is now taken too.
    if (CopiaTieneColumna(P, QStringLiteral("iOrigen")) && P.FieldByName(QStringLiteral("iOrigen")).AsInteger() == kPedidoOrigenWeb) {
      ClienteDelPedido(Venta, Vista, P, true);
      if (C.Clase == TClaseCarga::Pedido && Texto(P, "sCondPago") == QLatin1String("CRE")) {
        Venta.VentaACredito = true;
        Venta.MostrarCondicionDeVenta();
      }
    }
  }
  QString cantidad, leyenda;
  // The legend is taken from sObservacion only when ParsearLeyenda accepts it; otherwise the
  // sale's legend stays untouched. A quantity "2" and legend "Regalo" are shown as "2 X Regalo".
  if (C.Clase != TClaseCarga::Delivery && ParsearLeyenda(Texto(P, "sObservacion"), cantidad, leyenda)) {
    Venta.CantidadLeyendaImpresion = cantidad;
    Venta.LeyendaImpresion = leyenda;
    Vista.MostrarLeyendaImpresion(cantidad + QStringLiteral(" X ") + leyenda);
  }
  if (C.Clase == TClaseCarga::Pedido) Vista.RepintarMesasPorPedido();

  // The items, in their stored order.
  Venta.ContadorRenglones = 1;
  for (I.First(); !I.Eof(); I.Next()) {
    TItemCargado item;
    item.NumLinea = int(I.FieldByName(QStringLiteral("idNumLinea")).AsInteger());
    item.idProducto = Texto(I, "idProducto");
    item.Nombre = Texto(I, "sNombre");
    const QString concepto = Texto(I, "sConcepto");
    // "Pizza" with concept "sin sal" becomes "Pizza (sin sal)". A table's line gets the same
    // suffix after creation, added to the name the line itself then reports.
    if (C.Clase != TClaseCarga::Mesa && !concepto.isEmpty()) item.Nombre += QStringLiteral(" (") + concepto + QLatin1Char(')');
    item.NombreDelItem = C.Clase != TClaseCarga::Mesa;
    // Points at the items copy, whose cursor is on this item only until the loop's Next, so the
    // row has to be read during this pass.
    item.Fila = &I;
    item.ConAdicional = C.Clase == TClaseCarga::Mesa;
    TRengVentas* r = CrearRenglonCargado(Self, item);
    if (C.Clase == TClaseCarga::Mesa) {
      r->fCarga = ISOAFecha(Texto(I, "fCarga"));
      if (!concepto.isEmpty()) r->SetNombre(r->Nombre() + QStringLiteral(" (") + concepto + QLatin1Char(')'));
    }
    r->Recalcular();
    // The line's options.
    TMemTable porLinea;
    // Options come from the shared copy S or, for a delivery, from a table that lives for this
    // pass only; the pointer must not outlast the iteration.
    TMemTable* opciones = &S;
    if (C.Clase == TClaseCarga::Delivery) {
      CargarCopia(QStringLiteral("SELECT * FROM PEDIDOSSTOCK WHERE IDPEDIDO=") + QuotedStr(idPedido) +
                      QStringLiteral(" AND IDNUMLINEA=") + N(item.NumLinea),
                  porLinea);
      opciones = &porLinea;
    } else if (S.Active()) {
      // Each pass replaces the filter, narrowing S to the current line number. Two items with the
      // same idNumLinea would both receive the same options.
      S.SetFilter(QStringLiteral("idPedido = ") + QuotedStr(idPedido) + QStringLiteral(" AND idNumLinea = ") + N(item.NumLinea));
      S.SetFiltered(true);
    }
    AgregarOpcionalesCargados(Venta, *r, *opciones);
    // A table's line goes back to its order once its options are in; the others only recompute.
    if (C.Clase == TClaseCarga::Mesa) {
      r->Refrescar();
    } else {
      r->Recalcular();
      if (C.Clase == TClaseCarga::Pedido) EscribirLog(QStringLiteral("Cargando renglón ") + r->Name());
    }
  }
}

// The freeze is ended, options are linked and totals shown even after a failure, so lines loaded
// before the error remain in the sale. The error is reported last, with the lock released and the
// freeze over.
void TPedidosVenta::CargarRenglonesDesdePedidos(int Mesa, int Cuenta) {
  TCongelarCarga congelar(Venta, Vista());
  const auto fallo = BajoCandado([&] {
    CargarPedido(*this,
                 {TClaseCarga::Mesa, QStringLiteral("Select * From Pedidos where iMesa=") + N(Mesa), QStringLiteral("iMesa"),
                  Mesa, Cuenta},
                 congelar);
  });
  congelar.Terminar();
  Venta.VincularAdicionalesAnidados();
  MostrarTotales(QStringLiteral("CargarRenglonesDesdePedidos"));
  if (fallo) Fallo(QStringLiteral("Error Cargando los items de la mesa: "), *fallo);
}

void TPedidosVenta::CargarRenglonesDesdeDelivery(const QString& idPedido) {
  Venta.idPedidoDelivery.clear();
  Venta.NumeroMesaActual = 0;
  Vista().LimpiarVenta(Venta);
  Vista().MostrarCaptionMesa(QStringLiteral("Delivery (F9)"));
  // Assigned after LimpiarVenta, so the clearing cannot remove it. It stays set even if the order
  // is not found; CrearPedidoDelivery would then append a new order and replace this id with the
  // fresh one.
  Venta.idPedidoDelivery = idPedido;
  TCongelarCarga congelar(Venta, Vista());
  const auto fallo = BajoCandado([&] {
    CargarPedido(*this,
                 {TClaseCarga::Delivery, QStringLiteral("Select * From Pedidos where id=") + QuotedStr(idPedido),
                  QStringLiteral("id"), idPedido},
                 congelar);
  });
  congelar.Terminar();
  Venta.VincularAdicionalesAnidados();
  Venta.AplicarPromociones();
  if (fallo) Fallo(QStringLiteral("Error Cargando los items del delivery: "), *fallo);
}

void TPedidosVenta::CargarRenglonesDesdePedido(const QString& idPedido) {
  Venta.NumeroMesaActual = 0;
  Vista().LimpiarVenta(Venta);
  Venta.idPedidoACerrar = idPedido;
  // Must precede the load, since CargarPedido can only turn this flag on.
  Venta.PedidoYaFacturado = false;
  TCongelarCarga congelar(Venta, Vista());
  const auto fallo = BajoCandado([&] {
    CargarPedido(*this,
                 {TClaseCarga::Pedido, QStringLiteral("Select * from Pedidos where id=") + QuotedStr(idPedido),
                  QStringLiteral("id"), idPedido},
                 congelar);
  });
  congelar.Terminar();
  Venta.VincularAdicionalesAnidados();
  Venta.AplicarPromociones();
  if (fallo) Fallo(QStringLiteral("Error Cargando los items del pedido: "), *fallo);
}

// An installed hook replaces the sale's own calculation entirely and receives Origen; without a
// hook Origen is unused.
void TPedidosVenta::MostrarTotales(const QString& Origen) {
  if (Ganchos.MostrarTotales) Ganchos.MostrarTotales(Origen);
  else Venta.CalcularTotales();
}
