#pragma once
// The order store's fixture: the sale fixture's encrypted database with the order tables built
// from the cloud's model documents and brought up to date by the schema upgrade, a sale in
// progress over the main window's tables, an order store over it with a recording view, and
// helpers that add sale lines (named as the sale names them), give a line options, and read the
// stored rows back from the file.

#include "orders/upedidos_venta.h"
#include "tests/support/venta_prueba.h"

#include <QStringList>
#include <memory>

// Records every call of the window's side, in order ("RepintarBarraMesas", "Comensales=3" ...).
class TVistaPedidosGrabadora : public IVistaPedidos {
public:
  QStringList Llamadas;
  void MostrarComensales(const QString& c) override { Llamadas << QStringLiteral("Comensales=") + c; }
  void MostrarCaptionMesa(const QString& c) override { Llamadas << QStringLiteral("Mesa=") + c; }
  void MostrarLeyendaImpresion(const QString& t) override { Llamadas << QStringLiteral("Leyenda=") + t; }
  void MostrarClienteRazonSocial(const QString& t) override { Llamadas << QStringLiteral("RazonSocial=") + t; }
  void MostrarClienteDireccion(const QString& t) override { Llamadas << QStringLiteral("Direccion=") + t; }
  void MostrarPanelRenglones(bool v) override { Llamadas << (v ? QStringLiteral("Panel visible") : QStringLiteral("Panel oculto")); }
  void MostrarDatosCliente(const QString& n) override { Llamadas << QStringLiteral("DatosCliente=") + n; }
  void RepintarBarraMesas() override { Llamadas << QStringLiteral("RepintarBarraMesas"); }
  void RepintarMesasPorPedido() override { Llamadas << QStringLiteral("RepintarMesasPorPedido"); }
  void RepintarMesa(int m) override { Llamadas << QStringLiteral("RepintarMesa %1").arg(m); }
};

class EntornoPedidos : public EntornoVenta {
protected:
  void SetUp() override;
  void TearDown() override;

  // A new sale line of the product of that code, named as the sale names it (by product under
  // bAgruparProductosIdenticos, else by number), recomputed; tblRenglones stays on its row.
  TRengVentas* Linea(const QString& Codigo, double Cantidad = 1);
  // The pizza's option of that product code ("100" or "700") added to the line.
  static void AgregarOpcion(TRengVentas& Linea, const QString& CodigoOpcion, double Cantidad = 1);
  static QString IdOpcion(const QString& CodigoOpcion);
  // The header and then the line written to the table, as the sale's line hook does.
  void EscribirEnMesa(TRengVentas& Linea, int Mesa);
  // The rows of a query, read from the file.
  std::unique_ptr<TMemTable> Filas(const QString& Sql);
  int Contar(const QString& Tabla, const QString& Donde = {});
  QString Valor(const QString& Sql);
  // The database without the optional order columns (iOrigen, iTipoPago, idDelivery,
  // iComensales, iCuenta, iCantidadImpreso), as an older installation has it.
  void QuitarColumnasOpcionales();
  // Empties the sale for a load, as the table switch does.
  void VaciarVenta();

  TVistaPedidosGrabadora vista;
  std::unique_ptr<TPedidosVenta> pedidos;
};
