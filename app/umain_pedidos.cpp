// The main window's order store: the one TPedidosVenta over the sale in progress, created with
// the window's pieces, its window side (captions, customer labels, the lines panel), the sale's
// and the charge's calls into it.
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_imprimir.h"
#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"
#include "data/globales.h"
#include "orders/umesa_actual.h"
#include "orders/upedidos_venta.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>

namespace {

// What the orders show through: the sale screen's customer labels and lines panel, the commands'
// captions, the print legend (made with the printing, after the orders) and the repaints of the
// table bar and the picker.
struct TMarcoVistaPedidos {
  QPointer<TPantallaVenta> PantallaVenta;  // the window frees the screen before the order store
  TComandosPrincipales* Comandos = nullptr;
  std::function<QLabel*()> LeyendaImpresion;
  std::function<void()> RepintarBarraMesas;
  std::function<void()> RepintarMesas;
  std::function<void(int Mesa)> RepintarMesa;
};

class TVistaPedidosPrincipal : public IVistaPedidos {
public:
  explicit TVistaPedidosPrincipal(TMarcoVistaPedidos Marco) : m(std::move(Marco)) {}
  void MostrarComensales(const QString& Caption) override { Texto(QStringLiteral("actComensales"), Caption); }
  void MostrarCaptionMesa(const QString& Caption) override { Texto(QStringLiteral("actMainMesa"), Caption); }
  void MostrarLeyendaImpresion(const QString& Texto) override {
    if (QLabel* l = m.LeyendaImpresion()) {
      l->setText(Texto);
      l->setVisible(!Texto.isEmpty());
    }
  }
  void MostrarClienteRazonSocial(const QString& Texto) override {
    if (m.PantallaVenta && m.PantallaVenta->lblClienteRazonSocial)
      m.PantallaVenta->lblClienteRazonSocial->setText(Texto);
  }
  void MostrarClienteDireccion(const QString& Texto) override {
    if (m.PantallaVenta && m.PantallaVenta->lblClienteDireccion) m.PantallaVenta->lblClienteDireccion->setText(Texto);
  }
  void MostrarPanelRenglones(bool Visible) override {
    if (m.PantallaVenta && m.PantallaVenta->sbProductos) m.PantallaVenta->sbProductos->setVisible(Visible);
  }
  void MostrarDatosCliente(const QString& Nombre) override {
    if (m.PantallaVenta) m.PantallaVenta->MostrarDatosCliente(Nombre);
  }
  void LimpiarVenta(TVentaEnCurso& Venta) override {
    if (!m.PantallaVenta || !m.PantallaVenta->LimpiarVenta(true)) Venta.Reiniciar();
  }
  void RepintarBarraMesas() override { m.RepintarBarraMesas(); }
  void RepintarMesasPorPedido() override { m.RepintarMesas(); }
  void RepintarMesa(int Mesa) override { m.RepintarMesa(Mesa); }

private:
  void Texto(const QString& Accion, const QString& Caption) {
    if (QAction* a = m.Comandos->Accion(Accion)) a->setText(Caption);
  }
  const TMarcoVistaPedidos m;
};

}  // namespace

void TfrmMain::CrearPedidos() {
  TMarcoVistaPedidos marco;
  marco.PantallaVenta = PantallaVenta;
  marco.Comandos = Comandos;
  marco.LeyendaImpresion = [this]() -> QLabel* { return Impresion ? Impresion->lblLeyendaImpresion.data() : nullptr; };
  marco.RepintarBarraMesas = [this] { RepintarBarraMesas(); };
  marco.RepintarMesas = [this] { RepintarMesas(); };
  marco.RepintarMesa = [this](int Mesa) { RepintarMesa(Mesa); };
  VistaPedidos = std::make_unique<TVistaPedidosPrincipal>(std::move(marco));
  PedidosVenta = std::make_unique<TPedidosVenta>(*Venta, VistaPedidos.get());
  TPedidosVenta& p = *PedidosVenta;
  // The loaders hook the counter's line events, as the adding routine does.
  p.Ganchos.RengVentasOnChangeQuantity = [this](TRengVentas& r) {
    if (Mostrador->Ganchos.RengVentasOnChangeQuantity) Mostrador->Ganchos.RengVentasOnChangeQuantity(r);
  };
  p.Ganchos.RengVentasOnDblClick = [this](TRengVentas& r) {
    if (Mostrador->Ganchos.RengVentasOnDblClick) Mostrador->Ganchos.RengVentasOnDblClick(r);
  };
  p.Ganchos.RengVentasOnClickSeccion = [this](TRengVentas& r, TSeccionRenglon s) {
    if (Mostrador->Ganchos.RengVentasOnClickSeccion) Mostrador->Ganchos.RengVentasOnClickSeccion(r, s);
  };
  p.Ganchos.MostrarTotales = [this](const QString&) { Mostrador->MostrarTotales(); };
  // The sale's line hooks, the customer and seller changes and the panels' customer press.
  Mostrador->EstablecerPedidos(&p);
  PantallaVenta->Enlaces.BorrarPedidoDeMesa = [this](int Mesa, int Cuenta) {
    PedidosVenta->BorrarPedidoDeMesa(Mesa, Cuenta);
    // One account of a split table is done: the others are chosen again from the picker.
    if (Cuenta > 0 && Mesas) Mesas->DejarMesaTrasCuenta();
  };
  // The charge: the kind-5 order of a counter sale with kitchen items, and a charged delivery.
  PrincipalCobro->CrearPedidoGeneralVentana = [this](int Tipo, const QString& Texto) {
    PedidosVenta->CrearPedidoGeneral(Tipo, Texto);
    Venta->idPedidoComanda = PedidosVenta->idPedidoGeneral;
  };
  PrincipalCobro->CrearPedidoItemGeneralDesdeRenglonesVentana = [this](TMemTable& Renglones) {
    PedidosVenta->CrearPedidoItemGeneralDesdeRenglones(Renglones);
  };
  PrincipalCobro->CrearPedidoDelivery = [this](const QString& IdVenta) {
    PedidosVenta->CrearPedidoDelivery(QString(), QString(), true, IdVenta);
  };
}
