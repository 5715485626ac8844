// The main window as TVentanaPrincipalHTTP: the hand-over calls of the HTTP server reach the
// window's tables, the order store, the current table's routines, kitchen printing, the window's
// documents and the kit's message box. What the window does not have yet (pieces built later:
// the delivery board's lists) is logged by name, once, and does nothing.
#include "app/umain_http.h"

#include "kit/uaviso.h"
#include "kit/umessagedlg.h"
#include "app/umain.h"
#include "app/umain_imprimir.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "orders/umesa_actual.h"
#include "orders/ui/udelivery.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "printing/ureportesventa.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QPointer>
#include <QSet>

namespace {

class TVentanaHTTPMain : public TVentanaPrincipalHTTP {
public:
  explicit TVentanaHTTPMain(TfrmMain* v) : m_v(v) {}

  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return m_v ? m_v->Tablas.TablaEnMemoria(Nombre) : nullptr;
  }

  // Both repaints of the tables are the picker's repaint of every table.
  void RepintarMesas() override {
    if (m_v) m_v->RepintarMesas();
  }
  void RepintarMesasPorPedido() override {
    if (m_v) m_v->RepintarMesas();
  }
  void RepintarMesa(int Mesa) override {
    if (m_v) m_v->RepintarMesa(Mesa);
  }
  void BroadcastCustomerDisplay(const QString& Lugar) override {
    if (m_v && m_v->Mostrador && m_v->Mostrador->Ganchos.BroadcastCustomerDisplay) m_v->Mostrador->Ganchos.BroadcastCustomerDisplay(Lugar);
  }
  void MetodoVacio() override {}

  // The table on screen reloaded from its stored order; the customer display and the table bar
  // follow in any case.
  void RecargarMesa(int Mesa) override {
    if (m_v && m_v->Mesas) m_v->Mesas->RecargarMesa(Mesa);
  }
  void BorrarPedido(const QString& IdPedido) override {
    if (m_v && m_v->PedidosVenta) m_v->PedidosVenta->BorrarPedido(IdPedido);
  }
  void BorrarPedidoDeMesa(int Mesa, int Cuenta) override {
    if (m_v && m_v->PedidosVenta) m_v->PedidosVenta->BorrarPedidoDeMesa(Mesa, Cuenta);
  }

  void ImprimirLineaPorPOSComanda(int Mesa, const QString& IdPedido) override {
    if (m_v) m_v->ImprimirLineaPorPOSComanda(Mesa, IdPedido, false);
  }
  void CerrarMesaEnMain(int Mesa) override {
    if (m_v && m_v->Mesas) m_v->Mesas->CerrarMesaEnMain(Mesa);
  }
  void CierreDeMesa(int Mesa) override {
    if (m_v && m_v->Mesas) m_v->Mesas->CierreDeMesa(Mesa);
  }
  // Returns when the operator closed the notice (the connection thread waits meanwhile).
  void AvisarAtencionEnMesa(int Mesa) override {
    if (m_v && m_v->Mesas) m_v->Mesas->AvisarAtencionEnMesa(Mesa);
  }
  void AvisarNuevoPedido() override {
    if (m_v && m_v->Mesas) m_v->Mesas->AvisarNuevoPedido();
  }
  void AvisarNuevoDelivery() override {
    if (m_v && m_v->Mesas) m_v->Mesas->AvisarNuevoDelivery();
  }
  // The delivery board is made once with the window's dialogs: only a board on screen reloads.
  void CargarListasDelivery() override {
    if (!m_v) return;
    if (auto* d = qobject_cast<TfrmDelivery*>(m_v->Dialogo(QStringLiteral("TfrmDelivery"))); d && d->isVisible()) d->CargarListas();
  }
  // A route may call it from its connection thread: the list is the window's, so the main thread
  // runs it while the route waits.
  void btnMostrarVentasClick() override {
    QPointer<TfrmMain> v = m_v;
    EnHiloPrincipal([v] {
      if (v) v->btnMostrarVentasClick();
    });
  }
  // The documents: the window's report objects. The A4 document and the roll share frComprobante,
  // loaded by the call just before, as the window's own print commands use it.
  bool CargarReporte(bool Flag) override { return Reportes() && Reportes()->CargarReporte(Flag); }
  QString CargarVentaParaImprimir(const QString& IdVenta) override {
    TReportesVenta* r = Reportes();
    if (!r) return {};
    r->CargarVentaParaImprimir(IdVenta);
    TMemTable& v = r->sqlqyVentas1;
    if (!v.Active() || v.IsEmpty() || !v.FindField(QStringLiteral("idTipoDoc"))) return {};
    return v.FieldByName(QStringLiteral("idTipoDoc")).AsString();
  }
  bool CargarReporte80mm() override { return Reportes() && Reportes()->CargarReporte80mm(); }
  int PaginasReporte(bool) override {
    try {
      return Reportes() ? Reportes()->frComprobante.Preparar() : 0;
    } catch (const std::exception& e) {
      EscribirLogTiempo(QStringLiteral("Entrega HTTP: no se pudo preparar el documento: ") + MensajeDe(e));
      return 0;
    }
  }
  bool PrepararReporte(bool Rollo) override { return PaginasReporte(Rollo) > 0; }
  void ImprimirReporte(bool, const QString& Impresora, const QString&, int Copias) override {
    // Every prepared page goes, as one job: the page range the route passes is always "1-N".
    if (Reportes()) Reportes()->frComprobante.ImprimirReporte(Impresora, Copias < 1 ? 1 : Copias);
  }
  // The kit's notice window: it shows and returns, so no request waits for the operator.
  void MostrarAviso(const QString& Texto) override {
    EscribirLogTiempo(QStringLiteral("Aviso HTTP: ") + Texto);
    if (frmAviso) frmAviso->Mostrar(Texto);
  }

  void MostrarMensaje(const QString& Texto) override {
    (void)::MostrarMensaje(QStringLiteral("Mostrova"), Texto, TTipoDialogo::Error, TBotonDialogo::Ok);
  }

private:
  TReportesVenta* Reportes() const { return m_v && m_v->Impresion ? &m_v->Impresion->Reportes : nullptr; }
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
