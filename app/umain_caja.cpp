// The main window's side of the cash-box closing: the closing window's factory and what the
// customers, accounts and closing windows read of the main window (TVentanaPrincipalCuentas).
#include "accounts/ui/ucerrarcaja.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "catalog/ui/uHistorialStock.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_cuentas.h"
#include "app/umain_fiscal.h"
#include "data/ganchos.h"
#include "platform/excepcion.h"
#include "kit/MostrovaHeader.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "platform/ui/ureporte_ui.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <memory>
#include "checkout/ui/ucobrar.h"

#include <QPointer>

namespace {

// Answers while the main window lives.
class TCuentasMain : public TVentanaPrincipalCuentas {
public:
  explicit TCuentasMain(TfrmMain* v) : m_v(v) {}
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return m_v ? m_v->Tablas.TablaEnMemoria(Nombre) : nullptr;
  }
  bool NuevoMovCajaVisible() override {
    QAction* a = Accion();
    return a && a->isVisible();
  }
  bool NuevoMovCajaDisponible() override {
    return m_v && m_v->Comandos && m_v->Comandos->Disponible(QStringLiteral("actNuevoMovCaja"));
  }
  void EjecutarNuevoMovCaja() override {
    if (NuevoMovCajaDisponible()) m_v->Comandos->EjecutarManejador(QStringLiteral("actNuevoMovCaja"));
  }
  // A payment or a collection in the statement changed sales the tab may list.
  void MostrarVentas() override {
    if (m_v) m_v->MostrarVentas();
  }
  // The sale viewer opens over the window that asks for it (the account statement), themed.
  bool VerVentaDisponible() override { return HayFabricaVentana(QStringLiteral("TfrmVerVenta")); }
  bool VerVenta(const QString& IdVenta) override {
    if (!m_v || !VerVentaDisponible()) return false;
    QWidget* dueno = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_v.data();
    std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmVerVenta"), dueno));
    auto* d = qobject_cast<QDialog*>(w.get());
    if (!d) return false;
    d->setProperty("IdVenta", IdVenta);
    AplicarTemaFormulario(d);
    (void)EjecutarModal(*d);
    return true;
  }
  // The stock history opens over the window that asks for it (the closing), themed.
  bool HistorialStockDisponible() override { return bool(m_v); }
  bool HistorialStock(const QString& IdProducto, const QString& Codigo, const QString& Nombre,
                      const QString& Stock) override {
    if (!m_v) return false;
    QWidget* dueno = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_v.data();
    return MostrarHistorialStock(IdProducto, Codigo, Nombre, Stock, dueno);
  }
  bool AsignarMesas() override { return m_v && AbrirAsignarMesas(m_v.data()); }
  TfrmCobrar* FormCobrar() override {
    if (!m_v) return nullptr;
    for (const TDialogoPrincipal& d : m_v->Dialogos)
      if (d.Nombre == QLatin1String("TfrmCobrar")) return qobject_cast<TfrmCobrar*>(d.Ventana.data());
    return nullptr;
  }
  // The program ends as a forced close does: threads stopped, connection closed, no question.
  void TerminarPrograma(int /*Codigo*/) override {
    if (m_v) m_v->CerrarPorSenal();
  }
  // The box is already stored when the closing asks for the Z: a printer that fails is told to
  // the operator and leaves the closing as it is.
  bool CierreZDisponible() override { return CierreZFiscalDisponible(); }
  bool CierreZ() override {
    try {
      return MenuItem30Click();
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Cerrar Caja - Cierre Z: ") + MensajeDe(e));
      MensajeModal(QCoreApplication::applicationName(), MensajeDe(e), TTipoMensaje::Error);
      return false;
    }
  }

private:
  QAction* Accion() const { return m_v && m_v->Comandos ? m_v->Comandos->Accion(QStringLiteral("actNuevoMovCaja")) : nullptr; }
  QPointer<TfrmMain> m_v;
};

}  // namespace

// Installed by the window, not the start-up: the accounts' view is this window's tables and cash command.
void TfrmMain::InstalarCuentas() {
  m_cuentas = std::make_shared<TCuentasMain>(this);
  InstalarVentanaPrincipalCuentas(m_cuentas);
  InstalarComandosCuentas(*this);
}

void TfrmMain::QuitarCuentas() {
  if (m_cuentas && VentanaPrincipalCuentas() == m_cuentas) InstalarVentanaPrincipalCuentas(nullptr);
  m_cuentas.reset();
}

void InstalarVentanasCaja() {
  InstalarFabricaVentana(QStringLiteral("TfrmCerrarCaja"), [](QWidget* Padre) { return new TfrmCerrarCaja(Padre); });
  InstalarVentanasCuentas();
  // The A4 closing and the reports open in the report engine's preview, from which they print.
  InstalarVistaPreviaCierre([](TReporte& Reporte) { VistaPreviaReporte(Reporte); });
}
