// What the customer display document reads of the main window: the sale on screen, the
// promotion panels, the totals panels, the window's tables and the payment in progress.

#include "app/umain.h"

#include "app/umain_venta.h"
#include "app/uprincipal_cobro.h"
#include "checkout/ucobrar_logica.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/utarjetas.h"
#include "data/globales_textos.h"
#include "orders/umesa_actual.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/ui/ufrmpagar.h"
#include "sale/ui/upanelpromocion.h"
#include "sale/uventaencurso.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollArea>

namespace {

QString Importe(Currency Valor) { return AgregarSimboloMoneda(FormatearImporte(Valor.ADouble())); }

bool Muestra(const QWidget* w) { return w && !w->isHidden(); }

class TFuenteCDPrincipal : public TFuenteCustomerDisplay {
public:
  explicit TFuenteCDPrincipal(TfrmMain& Main) : m(Main) {}

  std::vector<TRengVentas*> Renglones() override {
    if (!m.Venta) return {};
    return m.Venta->Renglones();
  }

  std::vector<TEntradaPanelPromocion> PanelesPromocion() override {
    std::vector<TEntradaPanelPromocion> r;
    const TPantallaVenta* p = m.PantallaVenta;
    if (!p || !p->sbPromociones || !p->sbPromociones->widget()) return r;
    // The panels in the order they were made; one on its way out has lost its name.
    for (const TPanelPromocion* panel :
         p->sbPromociones->widget()->findChildren<TPanelPromocion*>(Qt::FindDirectChildrenOnly)) {
      if (panel->objectName().isEmpty()) continue;
      r.push_back({panel->objectName(), panel->Leyenda(), panel->Importe()});
    }
    return r;
  }

  bool MesaEnPantalla() override { return m.Mesas && m.Mesas->EnMesa; }

  TPanelesTotalesCD PanelesTotales() override {
    const TPantallaVenta* p = m.PantallaVenta;
    if (!p) return {};
    return {Muestra(p->pnlTotalNeto), Muestra(p->pnlTotalDescuentos), Muestra(p->pnlTotalImpuestos),
            Muestra(p->pnlTotal)};
  }

  TMemTable& Clientes() override { return m.Tablas.Clientes; }
  TMemTable& Productos() override { return m.Tablas.Productos; }
  TMemTable& ProductosExtendido() override { return m.Tablas.ProductosExtendido; }
  TMemTable& Vendedores() override { return m.Tablas.Vendedores; }
  TMemTable& Promociones() override { return m.Tablas.Promociones; }
  TMemTable& Empresas() override { return m.Tablas.Empresas; }
  TMemTable& tblPedidosKVS() override { return m.tblPedidosKVS; }

  // The weather panel's captions as the first clock shows them.
  TClimaCD Clima() override {
    auto texto = [](const QLabel* l) { return l ? l->text() : QString(); };
    return {texto(m.lblLocalidad), texto(m.lbltempmin), texto(m.lbltempmax), texto(m.lbltempactual), texto(m.lblClima)};
  }

  QString URLQRMercadoPago() override { return ::URLQRMercadoPago(); }

  TEfectivoCD Efectivo() override {
    TfrmCobrar* Cobrar = FormCobrarActual();
    if (!Cobrar || !Cobrar->isVisible()) return {};
    TCobrarLogica& L = Cobrar->Logica();
    return {Importe(L.Total), AgregarSimboloMoneda(FormatearImporte(Tarjetas.TotalEntregado())),
            Importe(L.CalcularVuelto())};
  }

  TTarjetaCD Tarjeta() override {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* Pagar = qobject_cast<TfrmPagar*>(w);
      if (!Pagar || !Pagar->isVisible()) continue;
      return {Pagar->lblTotal ? Pagar->lblTotal->text() : QString(),
              Pagar->cbTarjetas ? Pagar->cbTarjetas->currentText() : QString(),
              Pagar->lblDescripcionPago ? Pagar->lblDescripcionPago->text() : QString()};
    }
    return {};
  }

private:
  TfrmMain& m;
};

}  // namespace

TFuenteCustomerDisplay& TfrmMain::FuenteCustomerDisplay() {
  if (!m_fuenteCD) m_fuenteCD = std::make_unique<TFuenteCDPrincipal>(*this);
  return *m_fuenteCD;
}
