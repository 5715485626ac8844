// The main window's side of the cash-box closing: the closing window's factory and what the
// customers, accounts and closing windows read of the main window (TVentanaPrincipalCuentas).
#include "accounts/ui/ucerrarcaja.h"
#include "accounts/uventanaprincipalcuentas.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_cuentas.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "platform/ui/ureporte_ui.h"

#include <QAction>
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
  // The fiscal Z closing belongs to the fiscal printer drivers, which are not built yet.
  bool CierreZ() override {
    EscribirLog(QStringLiteral("Cerrar Caja - el cierre Z fiscal no esta disponible"));
    return false;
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
