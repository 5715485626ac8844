#pragma once
// What the customers, accounts and cash-box closing windows need of the main window, as one
// interface the main window installs when it is created and removes when it closes. Every member
// is called on the main thread. While nothing is installed every member does nothing: no table,
// the new-movement command hidden and disabled, no fiscal Z closing, no stock history.

#include <QString>
#include <memory>
#include <mutex>

class TMemTable;
class TfrmCobrar;

class TVentanaPrincipalCuentas {
public:
  virtual ~TVentanaPrincipalCuentas() = default;

  // The window's in-memory tables by name ("tblMovCaja", "Delivery", "Productos", "Clientes");
  // nullptr when it has none.
  virtual TMemTable* TablaEnMemoria(const QString& /*Nombre*/) { return nullptr; }
  // The main window's actNuevoMovCaja: visible for the operator, and available (its handler is
  // installed); running it records a new cash movement.
  virtual bool NuevoMovCajaVisible() { return false; }
  virtual bool NuevoMovCajaDisponible() { return false; }
  virtual void EjecutarNuevoMovCaja() {}
  // The fiscal Z closing of the configured fiscal printer; false when there is none. While it is
  // not available the closing window keeps its Z closing option hidden.
  virtual bool CierreZDisponible() { return false; }
  virtual bool CierreZ() { return false; }
  // The stock history of one product: whether it is available (the closing window enables its
  // command by it), and opening it (false when not available).
  virtual bool HistorialStockDisponible() { return false; }
  virtual bool HistorialStock(const QString& /*IdProducto*/, const QString& /*Codigo*/, const QString& /*Nombre*/,
                              const QString& /*Stock*/) {
    return false;
  }
  // The main window's payment window (its Dialogos' TfrmCobrar), reused by the account
  // payments; nullptr when it has none (the payment is then not offered).
  virtual TfrmCobrar* FormCobrar() { return nullptr; }
  // Refreshes the main window's sales tab; nothing while there is none.
  virtual void MostrarVentas() {}
  // The stored-sale viewer: whether it is available, and opening it on a sale (false when not).
  virtual bool VerVentaDisponible() { return false; }
  virtual bool VerVenta(const QString& /*IdVenta*/) { return false; }
  // The waiters' table assignment; false when the window is not available.
  virtual bool AsignarMesas() { return false; }
  // Ends the program at once with that exit code (threads stopped, connection closed, no
  // closing question); nothing while no main window is installed.
  virtual void TerminarPrograma(int /*Codigo*/) {}
};

namespace VentanaPrincipalCuentasInterno {
inline std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
inline std::shared_ptr<TVentanaPrincipalCuentas>& Instalada() {
  static std::shared_ptr<TVentanaPrincipalCuentas> v;
  return v;
}
}  // namespace VentanaPrincipalCuentasInterno

// Installs the main window's side (nullptr: the window closed).
inline void InstalarVentanaPrincipalCuentas(std::shared_ptr<TVentanaPrincipalCuentas> ventana) {
  std::lock_guard<std::mutex> l(VentanaPrincipalCuentasInterno::Mutex());
  VentanaPrincipalCuentasInterno::Instalada() = std::move(ventana);
}
// The installed main window, or one whose every member does nothing.
inline std::shared_ptr<TVentanaPrincipalCuentas> VentanaPrincipalCuentas() {
  std::lock_guard<std::mutex> l(VentanaPrincipalCuentasInterno::Mutex());
  static const auto vacia = std::make_shared<TVentanaPrincipalCuentas>();
  return VentanaPrincipalCuentasInterno::Instalada() ? VentanaPrincipalCuentasInterno::Instalada() : vacia;
}
