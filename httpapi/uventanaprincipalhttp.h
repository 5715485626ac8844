#pragma once
// What the HTTP server's hand-over calls need of the main window, as one interface the main
// window installs when it is created and removes when it closes. Every member is called on the
// main thread (the connection thread waits meanwhile). While nothing is installed the hand-over
// calls do nothing: there is no window to refresh. Defaults do nothing and report nothing.

#include <QString>
#include <memory>
#include <mutex>

class TMemTable;

class TVentanaPrincipalHTTP {
public:
  virtual ~TVentanaPrincipalHTTP() = default;

  // The window's in-memory copy of a table by its name (letter case ignored; companions are
  // named after their table followed by "Atach"); nullptr when it has none.
  virtual TMemTable* TablaEnMemoria(const QString& /*Nombre*/) { return nullptr; }

  // Repaints.
  virtual void RepintarMesas() {}
  virtual void RepintarMesasPorPedido() {}
  // The table picker's button of one table.
  virtual void RepintarMesa(int /*Mesa*/) {}
  // Requests a customer-display update; Lugar names the caller ("uhttp", "http").
  virtual void BroadcastCustomerDisplay(const QString& /*Lugar*/) {}
  virtual void MetodoVacio() {}

  // Tables and orders.
  virtual void RecargarMesa(int /*Mesa*/) {}
  virtual void ImprimirLineaPorPOSComanda(int /*Mesa*/, const QString& /*IdPedido*/) {}
  virtual void CerrarMesaEnMain(int /*Mesa*/) {}
  virtual void CierreDeMesa(int /*Mesa*/) {}
  virtual void BorrarPedido(const QString& /*IdPedido*/) {}
  virtual void BorrarPedidoDeMesa(int /*Mesa*/, int /*Cuenta*/) {}

  // Notices.
  virtual void AvisarAtencionEnMesa(int /*Mesa*/) {}
  virtual void AvisarNuevoPedido() {}
  virtual void AvisarNuevoDelivery() {}

  // The delivery board's three lists, when the board exists and is visible.
  virtual void CargarListasDelivery() {}
  // Refreshes the sales tab.
  virtual void btnMostrarVentasClick() {}

  // Documents. Rollo chooses the roll template (CargarReporte80mm) over the A4 one (CargarReporte).
  virtual bool CargarReporte(bool /*Flag*/) { return false; }
  // Loads the sale for printing; its idTipoDoc, empty when it could not be loaded.
  virtual QString CargarVentaParaImprimir(const QString& /*IdVenta*/) { return {}; }
  virtual bool CargarReporte80mm() { return false; }
  virtual int PaginasReporte(bool /*Rollo*/) { return 0; }
  virtual bool PrepararReporte(bool /*Rollo*/) { return false; }
  // Prints the prepared report on the printer (raw mode off, no progress window).
  virtual void ImprimirReporte(bool /*Rollo*/, const QString& /*Impresora*/, const QString& /*Paginas*/, int /*Copias*/) {}

  // The kit's message box and notice.
  virtual void MostrarMensaje(const QString& /*Texto*/) {}
  virtual void MostrarAviso(const QString& /*Texto*/) {}
};

namespace VentanaPrincipalHTTP {
inline std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
inline std::shared_ptr<TVentanaPrincipalHTTP>& Instalada() {
  static std::shared_ptr<TVentanaPrincipalHTTP> v;
  return v;
}
}  // namespace VentanaPrincipalHTTP

// Installs the main window's side (nullptr: the window closed).
inline void InstalarVentanaPrincipalHTTP(std::shared_ptr<TVentanaPrincipalHTTP> ventana) {
  std::lock_guard<std::mutex> l(VentanaPrincipalHTTP::Mutex());
  VentanaPrincipalHTTP::Instalada() = std::move(ventana);
}
inline std::shared_ptr<TVentanaPrincipalHTTP> VentanaPrincipalHTTPInstalada() {
  std::lock_guard<std::mutex> l(VentanaPrincipalHTTP::Mutex());
  return VentanaPrincipalHTTP::Instalada();
}
