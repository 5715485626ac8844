/*
 * Keeps the one installed main window behind a mutex and supplies the fallback behaviour of its
 * interface. Callers always get a usable object: the installed window, or a shared base instance
 * whose members log their name and return a neutral value.
 */
#include "catalog/uventanaprincipalcatalogo.h"

#include "data/globales.h"

#include <mutex>

namespace {

std::mutex& Cerrojo() {
  static std::mutex m;
  return m;
}
std::shared_ptr<TVentanaPrincipalCatalogo>& Instalada() {
  static std::shared_ptr<TVentanaPrincipalCatalogo> v;
  return v;
}

void NoDisponible(const char* Miembro) {
  EscribirLog(QStringLiteral("Ventana principal del catálogo: ") + QLatin1String(Miembro) +
              QStringLiteral(" no está disponible"));
}

}  // namespace

TMemTable* TVentanaPrincipalCatalogo::TablaEnMemoria(const QString& /*Nombre*/) {
  NoDisponible("TablaEnMemoria");
  return nullptr;
}
void TVentanaPrincipalCatalogo::HabilitarRubros() { NoDisponible("HabilitarRubros"); }
void TVentanaPrincipalCatalogo::CargarPanelAccesoRapido() { NoDisponible("CargarPanelAccesoRapido"); }
double TVentanaPrincipalCatalogo::FactorEscalaPantalla() {
  NoDisponible("FactorEscalaPantalla");
  return 1.0;
}
void TVentanaPrincipalCatalogo::EjecutarSincronizacion() { NoDisponible("EjecutarSincronizacion"); }
void TVentanaPrincipalCatalogo::DetenerScanner() { NoDisponible("DetenerScanner"); }
void TVentanaPrincipalCatalogo::IniciarScanner(QWidget* /*Edit*/) { NoDisponible("IniciarScanner"); }

// The previous window is released while the lock is held. If this was its last reference, its
// destructor runs here and must not call back into these functions, because the mutex is not
// recursive.
void InstalarVentanaPrincipalCatalogo(std::shared_ptr<TVentanaPrincipalCatalogo> Ventana) {
  std::lock_guard<std::mutex> l(Cerrojo());
  Instalada() = std::move(Ventana);
}

std::shared_ptr<TVentanaPrincipalCatalogo> VentanaPrincipalCatalogo() {
  std::lock_guard<std::mutex> l(Cerrojo());
  // The caller receives its own shared reference, so the object stays alive while in use even if
  // another window is installed meanwhile.
  static const auto vacia = std::make_shared<TVentanaPrincipalCatalogo>();
  return Instalada() ? Instalada() : vacia;
}

bool HayVentanaPrincipalCatalogo() {
  std::lock_guard<std::mutex> l(Cerrojo());
  return static_cast<bool>(Instalada());
}
std::vector<TPanelItem*> TVentanaPrincipalCatalogo::FiltrarProductosPorFamilia(const QString& /*Familia*/) {
  NoDisponible("FiltrarProductosPorFamilia");
  return {};
}
