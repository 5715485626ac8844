#pragma once
// The hand-over calls of a request to the main window. Each runs wholly on the main thread,
// through the main window installed as TVentanaPrincipalHTTP (nothing at all while none is),
// while the request's thread waits; a failure raised there comes back here (except where a call
// swallows its own). A call that cannot reach the main thread because the server stops is logged
// and skipped. What a call needs travels as its arguments.

#include <QString>
#include <functional>

class TEntregaHttp {
public:
  // Deteniendo tells whether the server stops (a call still waiting then gives up); none: never.
  explicit TEntregaHttp(std::function<bool()> Deteniendo = {}) : m_deteniendo(std::move(Deteniendo)) {}

  bool Deteniendo() const { return m_deteniendo && m_deteniendo(); }
  // Runs Accion on the main thread while this thread waits; false when it was given up because
  // the server stops (logged with Nombre).
  bool EnMain(const QString& Nombre, const std::function<void()>& Accion) const;

  void RepintarMesasEnMain() const;
  void CargarListasDeliveryEnMain() const;
  // The tables repainted and the customer display told.
  void RepintarMesasPorPedidoEnMain() const;
  void BroadcastDisplayEnMain() const;
  void MetodoVacioEnMain() const;
  // The table reloaded on screen, and its kitchen line printed when the shop prints them.
  void ActualizarMesaEnMain(int Mesa) const;
  // The window's product table brought up to date: the rows of those ids ('a','b') where the
  // window keeps a companion table, else the whole table.
  void AsignarTablaEnMemoria(const QString& ProductosModificados) const;
  void CerrarMesaEnMain(int Mesa) const;
  void AvisarAtencionEnMesaEnMain(int Mesa) const;
  // The same notice queued to the main thread without waiting for it: a guest's call is
  // answered at once, whatever the till is doing.
  void AvisarAtencionEnMesaSinEsperar(int Mesa) const;
  void AvisarNuevoPedidoEnMain() const;
  void AvisarNuevoDeliveryEnMain() const;
  void ImprimirVentaA4EnMain() const;
  void ImprimirVentaEnMain(const QString& IdVenta) const;
  void BorrarPedidoEnMain(const QString& IdPedido) const;
  // The table's order deleted, its button repainted and the customer display told.
  void BorrarPedidoDeMesa(int Mesa) const;
  void CierreDeMesa(int Mesa) const;

private:
  std::function<bool()> m_deteniendo;
};
