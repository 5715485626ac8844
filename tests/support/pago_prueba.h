#pragma once
// The payment window's fixture: the checkout fixture plus the payment conditions a shop has (a
// debit card "VISA DEBITO" of iTipo 1, a credit card "MASTER CREDITO" of iTipo 2 with plans of 1
// and 3 instalments, the user media "VALE EMPLEADO" (20) and "TICKET CANASTA" (21), a Mercado
// Pago condition of iTipo 3 with a plan of 6 instalments), the data version 11, fake provider
// windows that record what they were given and answer as the test says, a recording main window,
// and the text prompts answered from a queue.

#include "checkout/ucobrar_logica.h"
#include "checkout/uventanasproveedor.h"
#include "tests/support/cobro_prueba.h"

#include <QStringList>
#include <deque>
#include <map>

// Provider windows: every window in Instaladas exists; Mostrar records the request and gives the
// answer set for the window (nullopt, not confirmed, when none is set).
class TVentanasProveedorPrueba : public IVentanasProveedor {
public:
  std::set<TVentanaProveedor> Instaladas;
  std::map<TVentanaProveedor, TRespuestaVentanaProveedor> Respuestas;
  std::vector<std::pair<TVentanaProveedor, TPedidoVentanaProveedor>> Pedidos;
  bool Instalada(TVentanaProveedor Ventana) const override { return Instaladas.count(Ventana) > 0; }
  std::optional<TRespuestaVentanaProveedor> Mostrar(TVentanaProveedor Ventana, const TPedidoVentanaProveedor& Pedido) override {
    Pedidos.emplace_back(Ventana, Pedido);
    const auto it = Respuestas.find(Ventana);
    if (it == Respuestas.end()) return std::nullopt;
    return it->second;
  }
};

// The main window as the payment window sees it; every call is recorded.
class TPrincipalPagoPrueba : public IPrincipalPago {
public:
  int Operacion = 0;
  QString IdDevuelta;
  QString CondicionIVA = QStringLiteral("Consumidor Final");
  bool PromocionAfiliado = false;
  std::vector<int> Estados;  // the customer-display states set
  QStringList TextosEstado;  // the status label's texts
  int ConsumidorFinal = 0;
  int MostrarTotalesLlamado = 0;
  int TipoOperacion() const override { return Operacion; }
  QString IdVentaDevuelta() const override { return IdDevuelta; }
  QString CondicionIVACliente() const override { return CondicionIVA; }
  void UbicarClienteConsumidorFinal() override { ++ConsumidorFinal; }
  void SetEstadoCustomerDisplay(int Estado) override { Estados.push_back(Estado); }
  void MostrarEstado(const QString& Texto) override { TextosEstado.push_back(Texto); }
  void MostrarTotales() override { ++MostrarTotalesLlamado; }
  bool HayPromocionAfiliado(const QString&) override { return PromocionAfiliado; }
};

class EntornoPago : public EntornoCobro {
protected:
  void SetUp() override;
  void TearDown() override;

  // A payment window's logic over the fixture's sale and the recording main window, created
  // (FormCreate) but not shown; Total and TotalSinBonificacion as given.
  std::unique_ptr<TCobrarLogica> NuevaLogica(Currency Total);
  // FormCreate and FormShow, then the queued recalculation.
  std::unique_ptr<TCobrarLogica> LogicaMostrada(Currency Total);
  // Types an amount into the field (in the system's separators) and adds it with the medium.
  void Agregar(TCobrarLogica& Logica, const QString& Medio, double Importe);
  // A cash movement of a stored sale, for the returned-sale reload.
  void AgregarMovimiento(const QString& IdVenta, const QString& CondPago, double Importe, const QString& RefPago,
                         const QString& Fecha);

  std::shared_ptr<TVentanasProveedorPrueba> ventanas;
  TPrincipalPagoPrueba principal;
  // The text prompts answered in order (nullopt cancels); an empty queue cancels.
  std::deque<std::optional<QString>> textos;
  std::vector<TSolicitudTexto> preguntas;

  static const QString kIdDebito, kIdCredito, kIdCuota3;
};
