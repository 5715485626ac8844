// The main window's side of converting a pending sale and informing a CAEA sale
// (TVentanaPrincipalFE): its customers and shared tables, its information label, the clearing
// of its sale, the customer picker and the background CAEA informer.
#include "accounts/ui/useleccionarcliente.h"
#include "app/umain.h"
#include "app/umain_venta.h"
#include "app/uservicios_principal.h"
#include "einvoice/uventanaprincipalfe.h"
#include "kit/uformbase.h"
#include "kit/uventanas.h"

#include <QLabel>
#include <QPointer>

namespace {

// Answers while the main window lives; once it is gone every member does nothing.
class TFEMain : public TVentanaPrincipalFE {
public:
  explicit TFEMain(TfrmMain* v) : m_v(v) {}

  TMemTable* Clientes() override { return m_v ? &m_v->Tablas.Clientes : nullptr; }
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return m_v ? m_v->Tablas.TablaEnMemoria(Nombre) : nullptr;
  }
  void MostrarInformacion(const QString& Texto) override {
    if (!m_v || !m_v->lblInfo) return;
    m_v->lblInfo->setText(Texto);
    m_v->lblInfo->repaint();
  }
  void LimpiarVenta() override {
    if (m_v && m_v->Enlaces.LimpiarVenta) m_v->Enlaces.LimpiarVenta(*m_v);
  }
  void LimpiarForm() override {
    if (m_v && m_v->PantallaVenta) m_v->PantallaVenta->LimpiarForm();
  }
  // The picker leaves the chosen customer as the current row of the window's customers.
  int SeleccionarCliente(const QString& Titulo) override {
    if (!m_v) return mrCancel;
    TfrmSeleccionarCliente selector(m_v->Tablas.Clientes, m_v);
    selector.setWindowTitle(Titulo);
    return EjecutarModal(selector);
  }
  void DetenerInformarCAEA() override {
    if (m_v && m_v->Servicios) m_v->Servicios->DetenerInformarCAEA();
  }

private:
  QPointer<TfrmMain> m_v;
};

}  // namespace

void TfrmMain::InstalarFE() {
  m_fe = std::make_shared<TFEMain>(this);
  InstalarVentanaPrincipalFE(m_fe);
}

void TfrmMain::QuitarFE() {
  if (m_fe && HayVentanaPrincipalFE() && VentanaPrincipalFE() == m_fe) InstalarVentanaPrincipalFE(nullptr);
  m_fe.reset();
}
