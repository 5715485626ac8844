#pragma once
// What the synchronisation needs of the main window, as one interface the main window installs
// when it is created and removes when it closes. Every member is called on the main thread; the
// synchronisation thread gets there through a synchronised call. While nothing is installed the
// calls do nothing: there is no window to refresh.

#include <QString>
#include <memory>
#include <mutex>

class TMemTable;

class TVentanaPrincipalSincro {
public:
  virtual ~TVentanaPrincipalSincro() = default;

  // The window's in-memory copy of a table, found by its name (letter case ignored; the
  // companions are named after their table followed by "Atach"); nullptr when it has none.
  virtual TMemTable* TablaEnMemoria(const QString& /*Nombre*/) { return nullptr; }
  // Detaches the companion from its table before the table is emptied and rebuilt, and attaches
  // it again afterwards.
  virtual void DesacoplarAdjunta(TMemTable& /*Tabla*/, TMemTable& /*Adjunta*/) {}
  virtual void AcoplarAdjunta(TMemTable& /*Tabla*/, TMemTable& /*Adjunta*/) {}

  // Re-applies the branch settings to the window.
  virtual void ConfigurarInterfaz() {}
  // Re-enables the product-group buttons.
  virtual void HabilitarRubros() {}
  // Rebuilds the quick-access panel.
  virtual void CargarPanelAccesoRapido(bool /*Recargar*/) {}
  // Clears and sets back the data-change handler of the customers' data source, so that a
  // download into the customers does not run it row after row.
  virtual void DesconectarEventoClientes() {}
  virtual void ReconectarEventoClientes() {}
};

namespace VentanaPrincipalSincro {
inline std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
inline std::shared_ptr<TVentanaPrincipalSincro>& Instalada() {
  static std::shared_ptr<TVentanaPrincipalSincro> v;
  return v;
}
}  // namespace VentanaPrincipalSincro

// Installs the main window's side (nullptr: the window closed).
inline void InstalarVentanaPrincipalSincro(std::shared_ptr<TVentanaPrincipalSincro> ventana) {
  std::lock_guard<std::mutex> l(VentanaPrincipalSincro::Mutex());
  VentanaPrincipalSincro::Instalada() = std::move(ventana);
}
// The installed main window; nullptr when there is none.
inline std::shared_ptr<TVentanaPrincipalSincro> VentanaPrincipal() {
  std::lock_guard<std::mutex> l(VentanaPrincipalSincro::Mutex());
  return VentanaPrincipalSincro::Instalada();
}
