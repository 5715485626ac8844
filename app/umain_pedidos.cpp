// The main window's order store: the one TPedidosVenta over the sale in progress, created with
// the window's pieces, its window side (captions, customer labels, the lines panel), the sale's
// and the charge's calls into it.
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"
#include "data/globales.h"
#include "orders/umesa_actual.h"
#include "orders/upedidos_venta.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>

namespace {

// What the window shows of the orders; the repaints go to the table bar and the picker.
class TVistaPedidosPrincipal : public IVistaPedidos {
public:
  explicit TVistaPedidosPrincipal(TfrmMain& v) : m_v(v) {}
  void MostrarComensales(const QString& Caption) override { Texto(QStringLiteral("actComensales"), Caption); }
  void MostrarCaptionMesa(const QString& Caption) override { Texto(QStringLiteral("actMainMesa"), Caption); }
  void MostrarLeyendaImpresion(const QString& Texto) override {
    if (auto* l = m_v.findChild<QLabel*>(QStringLiteral("lblLeyendaImpresion"))) {
      l->setText(Texto);
      l->setVisible(!Texto.isEmpty());
    }
  }
  void MostrarClienteRazonSocial(const QString& Texto) override {
    if (m_v.PantallaVenta && m_v.PantallaVenta->lblClienteRazonSocial) m_v.PantallaVenta->lblClienteRazonSocial->setText(Texto);
  }
  void MostrarClienteDireccion(const QString& Texto) override {
    if (m_v.PantallaVenta && m_v.PantallaVenta->lblClienteDireccion) m_v.PantallaVenta->lblClienteDireccion->setText(Texto);
  }
  void MostrarPanelRenglones(bool Visible) override {
    if (m_v.PantallaVenta && m_v.PantallaVenta->sbProductos) m_v.PantallaVenta->sbProductos->setVisible(Visible);
  }
  void MostrarDatosCliente(const QString& Nombre) override {
    if (m_v.PantallaVenta) m_v.PantallaVenta->MostrarDatosCliente(Nombre);
  }
  void LimpiarVenta(TVentaEnCurso& Venta) override {
    if (!m_v.PantallaVenta || !m_v.PantallaVenta->LimpiarVenta(true)) Venta.Reiniciar();
  }
  void RepintarBarraMesas() override { m_v.RepintarBarraMesas(); }
  void RepintarMesasPorPedido() override { m_v.RepintarMesas(); }
  void RepintarMesa(int Mesa) override { m_v.RepintarMesa(Mesa); }

private:
  void Texto(const QString& Accion, const QString& Caption) {
    if (!m_v.Comandos) return;
    if (QAction* a = m_v.Comandos->Accion(Accion)) a->setText(Caption);
  }
  TfrmMain& m_v;
};

}  // namespace

void TfrmMain::CrearPedidos() {
  VistaPedidos = std::make_unique<TVistaPedidosPrincipal>(*this);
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
