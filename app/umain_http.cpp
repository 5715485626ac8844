// The main window as TVentanaPrincipalHTTP: the hand-over calls of the HTTP server reach the
// window's tables, the order store, the sale on screen and the kit's message box. What the window
// does not have yet (pieces built later: the sales tab, the delivery board, kitchen printing and
// the documents from the main window) is logged by name, once, and does nothing.
#include "app/umain_http.h"

#include "app/kit/umessagedlg.h"
#include "app/umain.h"
#include "data/globales.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "orders/upedidos_venta.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QPointer>
#include <QSet>

namespace {

class TVentanaHTTPMain : public TVentanaPrincipalHTTP {
public:
  explicit TVentanaHTTPMain(TfrmMain* v) : m_v(v) {}

  TMemTable* TablaEnMemoria(const QString& Nombre) override { return m_v ? m_v->TablaEnMemoria(Nombre) : nullptr; }

  // The table picker's repaint of every button comes with the tables on the sale screen.
  void RepintarMesas() override { SinVentana("RepintarMesas"); }
  void RepintarMesasPorPedido() override {
    if (m_v && m_v->VistaPedidos) m_v->VistaPedidos->RepintarMesasPorPedido();
  }
  void RepintarMesa(int Mesa) override {
    if (m_v && m_v->VistaPedidos) m_v->VistaPedidos->RepintarMesa(Mesa);
  }
  void BroadcastCustomerDisplay(const QString& Lugar) override {
    if (m_v && m_v->Mostrador && m_v->Mostrador->Ganchos.BroadcastCustomerDisplay) m_v->Mostrador->Ganchos.BroadcastCustomerDisplay(Lugar);
  }
  void MetodoVacio() override {}

  // The customer display and the table bar follow the stored order; reloading the order of the
  // table on screen into the sale comes with the tables on the sale screen (logged meanwhile).
  void RecargarMesa(int Mesa) override {
    if (!m_v) return;
    if (m_v->Venta && Mesa > 0 && m_v->Venta->NumeroMesaActual == Mesa) SinVentana("RecargarMesa");
    BroadcastCustomerDisplay(QStringLiteral("uhttp"));
    if (m_v->VistaPedidos) m_v->VistaPedidos->RepintarBarraMesas();
  }
  void BorrarPedido(const QString& IdPedido) override {
    if (m_v && m_v->PedidosVenta) m_v->PedidosVenta->BorrarPedido(IdPedido);
  }
  void BorrarPedidoDeMesa(int Mesa, int Cuenta) override {
    if (m_v && m_v->PedidosVenta) m_v->PedidosVenta->BorrarPedidoDeMesa(Mesa, Cuenta);
  }

  void ImprimirLineaPorPOSComanda(int, const QString&) override { SinVentana("ImprimirLineaPorPOSComanda"); }
  void CerrarMesaEnMain(int) override { SinVentana("CerrarMesaEnMain"); }
  void CierreDeMesa(int) override { SinVentana("CierreDeMesa"); }
  void AvisarAtencionEnMesa(int) override { SinVentana("AvisarAtencionEnMesa"); }
  void AvisarNuevoPedido() override { SinVentana("AvisarNuevoPedido"); }
  void AvisarNuevoDelivery() override { SinVentana("AvisarNuevoDelivery"); }
  void CargarListasDelivery() override { SinVentana("CargarListas"); }
  void btnMostrarVentasClick() override { SinVentana("btnMostrarVentasClick"); }
  bool CargarReporte(bool) override { return SinVentana("CargarReporte"), false; }
  QString CargarVentaParaImprimir(const QString&) override { return SinVentana("CargarVentaParaImprimir"), QString(); }
  bool CargarReporte80mm() override { return SinVentana("CargarReporte80mm"), false; }
  void MostrarAviso(const QString& Texto) override { EscribirLogTiempo(QStringLiteral("Aviso HTTP: ") + Texto); }

  void MostrarMensaje(const QString& Texto) override {
    (void)::MostrarMensaje(QStringLiteral("Mostrova"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
  }

private:
  void SinVentana(const char* Nombre) {
    const QString n = QString::fromLatin1(Nombre);
    if (m_avisados.contains(n)) return;
    m_avisados.insert(n);
    EscribirLogTiempo(QStringLiteral("Entrega HTTP sin implementar en la ventana: ") + n);
  }
  QPointer<TfrmMain> m_v;
  QSet<QString> m_avisados;
};

std::shared_ptr<TVentanaHTTPMain>& Instalada() {
  static std::shared_ptr<TVentanaHTTPMain> v;
  return v;
}

}  // namespace

void InstalarVentanaHTTP(TfrmMain& Ventana) {
  Instalada() = std::make_shared<TVentanaHTTPMain>(&Ventana);
  InstalarVentanaPrincipalHTTP(Instalada());
}

void QuitarVentanaHTTP(TfrmMain&) {
  if (Instalada() && VentanaPrincipalHTTPInstalada() == Instalada()) InstalarVentanaPrincipalHTTP(nullptr);
  Instalada().reset();
}
