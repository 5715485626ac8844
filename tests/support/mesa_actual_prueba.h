#pragma once
// The current table's fixture: the order store's fixture with the table routines over it and a
// window side that records what the routines ask of the window ("LimpiarVenta(true)",
// "Precuenta <Ninguna> 3", "Comanda <id>" ...), clears the sale as the sale screen does, and
// answers the windows of other pieces as the test sets.

#include "orders/umesa_actual.h"
#include "tests/support/pedidos_prueba.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class TVentanaMesasGrabadora : public IVentanaMesas {
public:
  explicit TVentanaMesasGrabadora(TVentaEnCurso& v) : m_venta(v) {}

  QStringList Llamadas;
  // The pre-bills and kitchen orders asked for, in order.
  QStringList Impresiones;
  bool FallarLimpieza = false;
  // The failure the pre-bill of the lines raises; none while empty.
  QString FalloPrecuenta;
  bool Comandera = true;
  // The account choice: nullopt cancels; else the account.
  std::optional<int> Cuenta = 0;
  // The keypad's answer (nullopt: cancelled) and what it was asked.
  std::optional<QString> Teclado;
  QStringList Preguntas;
  // The move's destination (the source when nothing is set).
  std::optional<int> Destino;
  // The rider choice: confirmed with this rider, or cancelled when empty.
  std::optional<QString> Repartidor;
  // The LAN send: recorded, failing with this text when set.
  std::optional<QString> FalloLAN;
  QStringList Info;

  bool LimpiarVenta(bool MantenerMesa) override {
    Llamadas << QStringLiteral("LimpiarVenta(%1)").arg(MantenerMesa ? QStringLiteral("true") : QStringLiteral("false"));
    if (FallarLimpieza) return false;
    if (!MantenerMesa && m_venta.NumeroMesaActual > 0 && BorrarMesa) BorrarMesa(m_venta.NumeroMesaActual);
    m_venta.Reiniciar();
    return true;
  }
  // The sale screen's clearing deletes the open table's order when it does not keep it.
  std::function<void(int Mesa)> BorrarMesa;
  void LimpiarForm() override { Llamadas << QStringLiteral("LimpiarForm"); }
  void SeleccionarVendedorDeMesa() override { Llamadas << QStringLiteral("SeleccionarVendedorDeMesa"); }
  void PintarBotonMesa() override { Llamadas << QStringLiteral("PintarBotonMesa"); }
  void MostrarBotonCambioDeMesa(bool v) override { CambioDeMesaVisible = v; }
  void MostrarBotonComensales(bool v) override { ComensalesVisible = v; }
  void HabilitarAccion(const QString& a, bool h) override { Acciones[a] = h; }
  void MostrarInfo(const QString& t) override { Info << t; }
  void AvisarAtencionMesa(int m, const QString& t) override { Llamadas << QStringLiteral("AvisarAtencionMesa %1: ").arg(m) + t; }
  void MostrarTotales(const QString&, const QString&, const QString& Total, const QString&) override { lblTotal = Total; }
  void ResaltarListaPedidos(bool r) override { Llamadas << QStringLiteral("ResaltarListaPedidos(%1)").arg(r); }
  void ResaltarListaDelivery(bool r) override { Llamadas << QStringLiteral("ResaltarListaDelivery(%1)").arg(r); }
  bool ComanderaHabilitada() override { return Comandera; }
  void HabilitarComandera(bool h) override { Comandera = h; }
  void ReImprimirPorPOSTicket(const QString& Impresora, int Mesa) override {
    Impresiones << QStringLiteral("Precuenta %1 %2").arg(Impresora).arg(Mesa);
    if (!FalloPrecuenta.isEmpty()) throw Excepcion(FalloPrecuenta);
  }
  void ReImprimirPorPOSTicketMesa(const QString& Impresora, int Mesa) override {
    Impresiones << QStringLiteral("PrecuentaMesa %1 %2").arg(Impresora).arg(Mesa);
  }
  void ImprimirLineaPorPOSComanda(int, const QString& id) override { Impresiones << QStringLiteral("Comanda ") + id; }
  void RepintarMesas() override { Llamadas << QStringLiteral("RepintarMesas"); }
  void RepintarMesa(int m) override { Llamadas << QStringLiteral("RepintarMesa %1").arg(m); }
  void PostearRepintadoMesas() override { Llamadas << QStringLiteral("PostearRepintadoMesas"); }
  void EnviarPedidoALAN() override {
    Llamadas << QStringLiteral("EnviarPedidoALAN");
    if (FalloLAN) throw Excepcion(*FalloLAN);
  }
  bool SeleccionarCuentaDeMesa(int Mesa, int& c) override {
    Llamadas << QStringLiteral("SeleccionarCuentaDeMesa %1").arg(Mesa);
    if (!Cuenta) return false;
    c = *Cuenta;
    return true;
  }
  int MoverMesa(int Origen) override { return Destino.value_or(Origen); }
  bool AbrirSepararCuenta(int Mesa, int Comensales) override {
    Llamadas << QStringLiteral("AbrirSepararCuenta %1 %2").arg(Mesa).arg(Comensales);
    return true;
  }
  bool IngresarCodigoNumerico(const QString& Caption, const QString& Prompt, QString& Texto) override {
    Preguntas << Caption + QStringLiteral(": ") + Prompt + QStringLiteral(" [") + Texto + QStringLiteral("]");
    if (!Teclado) return false;
    Texto = *Teclado;
    return true;
  }
  void AbrirComentarios() override { Llamadas << QStringLiteral("AbrirComentarios"); }
  void AbrirPedidos() override { Llamadas << QStringLiteral("AbrirPedidos"); }
  void AbrirDelivery() override { Llamadas << QStringLiteral("AbrirDelivery comandera=%1").arg(Comandera); }
  bool SeleccionarDelivery(QString& id, QString& c) override {
    if (!Repartidor) return false;
    id = *Repartidor;
    c = QStringLiteral("Timbre 2");
    return true;
  }
  void AbrirEmparejarAppMeseros() override { Llamadas << QStringLiteral("AbrirEmparejarAppMeseros"); }

  bool CambioDeMesaVisible = false, ComensalesVisible = false;
  QMap<QString, bool> Acciones;
  QString lblTotal;

private:
  TVentaEnCurso& m_venta;
};

class EntornoMesaActual : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    if (HasFatalFailure()) return;
    ventana = std::make_unique<TVentanaMesasGrabadora>(*venta);
    ventana->BorrarMesa = [this](int Mesa) { pedidos->BorrarPedidoDeMesa(Mesa, venta->CuentaActual); };
    tblPedidos.Close();
    ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("Select * From Pedidos where iMesa <> 0"), tblPedidos));
    mesas = std::make_unique<TMesaActual>(*venta, *pedidos, tblPedidos, ventana.get());
    mesas->InicializacionTerminada = true;
    iCantidadDeMesas = 12;
  }
  void TearDown() override {
    mesas.reset();
    ventana.reset();
    iCantidadDeMesas = 0;
    EntornoPedidos::TearDown();
  }

  // Two lines written to table Mesa as the sale screen writes them, then the sale emptied.
  void PedidoEnMesa(int Mesa, const QStringList& Codigos) {
    venta->NumeroMesaActual = Mesa;
    for (const QString& c : Codigos)
      if (TRengVentas* l = Linea(c)) EscribirEnMesa(*l, Mesa);
    VaciarVenta();
  }
  QString IdPedidoMesa(int Mesa) { return Valor(QStringLiteral("select id from Pedidos where iMesa=") + QString::number(Mesa)); }

  TMemTable tblPedidos;
  std::unique_ptr<TVentanaMesasGrabadora> ventana;
  std::unique_ptr<TMesaActual> mesas;
};
