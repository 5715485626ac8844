#pragma once
// What converting a pending sale and informing a CAEA sale need of the main window, as one
// interface the main window installs when it is created and removes when it closes. Every member
// is called on the main thread. While nothing is installed VentanaPrincipalFE() gives a window
// whose every member does nothing (the picker answers cancel, the tables are none): there is no
// window whose sale could be converted.

#include <QString>
#include <memory>
#include <mutex>

class TMemTable;

class TVentanaPrincipalFE {
public:
  virtual ~TVentanaPrincipalFE() = default;

  // The main window's customer table (the one the sale in progress refers to); nullptr when none.
  virtual TMemTable* Clientes() { return nullptr; }
  // Another of the main window's shared in-memory tables, by its table name (letter case
  // ignored: "Empresas", "Productos", "ProductosExtendido", "Vendedores", "Ventas", "VentasItems",
  // "VentasStock", "MovCaja", "Pedidos"); nullptr when it has none.
  virtual TMemTable* TablaEnMemoria(const QString& /*Nombre*/) { return nullptr; }
  // The information label's caption ("Convirtiendo PSP", and empty to clear it).
  virtual void MostrarInformacion(const QString& /*Texto*/) {}
  // The main window's current sale and form, cleared after a conversion.
  virtual void LimpiarVenta() {}
  virtual void LimpiarForm() {}
  // The customer picker with that caption, run modally; gives its modal result and leaves the
  // customer table on the chosen row. Without a window: cancel (2).
  virtual int SeleccionarCliente(const QString& /*Titulo*/) { return 2; }
  // Stops the background CAEA informer.
  virtual void DetenerInformarCAEA() {}
};

namespace VentanaPrincipalFEInterno {
inline std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
inline std::shared_ptr<TVentanaPrincipalFE>& Instalada() {
  static std::shared_ptr<TVentanaPrincipalFE> v;
  return v;
}
}  // namespace VentanaPrincipalFEInterno

// Installs the main window's side (nullptr: the window closed).
inline void InstalarVentanaPrincipalFE(std::shared_ptr<TVentanaPrincipalFE> Ventana) {
  std::lock_guard<std::mutex> l(VentanaPrincipalFEInterno::Mutex());
  VentanaPrincipalFEInterno::Instalada() = std::move(Ventana);
}
// Whether a main window is installed.
inline bool HayVentanaPrincipalFE() {
  std::lock_guard<std::mutex> l(VentanaPrincipalFEInterno::Mutex());
  return static_cast<bool>(VentanaPrincipalFEInterno::Instalada());
}
// The installed main window; while there is none, one whose members do nothing (never nullptr,
// so a caller may stop the background informer without asking first).
inline std::shared_ptr<TVentanaPrincipalFE> VentanaPrincipalFE() {
  std::lock_guard<std::mutex> l(VentanaPrincipalFEInterno::Mutex());
  if (VentanaPrincipalFEInterno::Instalada()) return VentanaPrincipalFEInterno::Instalada();
  static const auto ninguna = std::make_shared<TVentanaPrincipalFE>();
  return ninguna;
}
