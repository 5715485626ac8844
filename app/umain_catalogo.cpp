// The main window's side of the catalogue: what the catalogue's windows read of the main window
// (TVentanaPrincipalCatalogo), installed while the window lives, and the windows' modal runner.

#include "app/ucomandos.h"
#include "app/umain.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "kit/uventanas.h"

#include <QPointer>

namespace {

// Answers while the main window lives; once it is gone every member does what the interface's
// own does (nothing, logged).
class TCatalogoMain : public TVentanaPrincipalCatalogo {
public:
  explicit TCatalogoMain(TfrmMain* v) : m_v(v) {}
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return m_v ? m_v->Tablas.TablaEnMemoria(Nombre) : TVentanaPrincipalCatalogo::TablaEnMemoria(Nombre);
  }
  void HabilitarRubros() override {
    if (m_v && m_v->Enlaces.HabilitarRubros) m_v->Enlaces.HabilitarRubros(*m_v);
    else TVentanaPrincipalCatalogo::HabilitarRubros();
  }
  void CargarPanelAccesoRapido() override {
    if (m_v && m_v->Enlaces.CargarPanelAccesoRapido) m_v->Enlaces.CargarPanelAccesoRapido(*m_v);
    else TVentanaPrincipalCatalogo::CargarPanelAccesoRapido();
  }
  double FactorEscalaPantalla() override {
    return m_v ? ::FactorEscalaPantalla : TVentanaPrincipalCatalogo::FactorEscalaPantalla();
  }
  void EjecutarSincronizacion() override {
    if (!m_v || !m_v->Comandos || !m_v->Comandos->EjecutarManejador(QStringLiteral("actConfigSincronizar")))
      TVentanaPrincipalCatalogo::EjecutarSincronizacion();
  }
  // The serial scanner is not part of this window yet: the interface's own members log.

private:
  QPointer<TfrmMain> m_v;
};

}  // namespace

void TfrmMain::CrearCatalogo() {
  m_catalogo = std::make_shared<TCatalogoMain>(this);
  InstalarVentanaPrincipalCatalogo(m_catalogo);
}

void TfrmMain::QuitarCatalogo() {
  if (m_catalogo && HayVentanaPrincipalCatalogo() && VentanaPrincipalCatalogo() == m_catalogo)
    InstalarVentanaPrincipalCatalogo(nullptr);
  m_catalogo.reset();
}

void InstalarVentanasCatalogo() {
  InstalarEjecutorModalCatalogo([](QDialog& Ventana) { return EjecutarModal(Ventana); });
}
