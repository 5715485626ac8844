#pragma once
// The checkout fixture: the sale fixture (tests/support/venta_prueba.h) plus the tables a closed
// sale is stored in (Ventas, Ventasitems, Ventasstock, Movcaja, Cajas, Tiposmovcaja,
// Tiposcondventa, Pedidos, Empresas, Puntosventa) built from the cloud's model documents, their
// in-memory copies as the main window loads them, the company and point-of-sale values of an
// ordinary shop (point of sale 3 of kind 1, "CDO" cash and "CRE" credit, one movement type of
// kind 1), and recipe products. An engine filled by hand over them, the payment lines, and
// readers of the stored rows.

#include "checkout/ucobrarventa.h"
#include "checkout/utarjetas.h"
#include "tests/support/venta_prueba.h"

#include <QVariantMap>

// Products added to the sale fixture's (codes): "1000" "COMBO" a recipe ("R") of 0.5 of "1001"
// and 3 of "1002"; "1001" "COMPONENTE A" (stock 100); "1002" "COMPONENTE B" (stock 100); "1003"
// "PAN" (stock 100); "1004" "SANDWICH" a recipe of 0.5 of "1003"; "1005" "COMBO CHICO" of kind
// "r" (lower case) made of 1 of "1001". Every one at 21 % without RG 5329/23, stock 50 unless
// said.
class EntornoCobro : public EntornoVenta {
protected:
  void SetUp() override;
  void TearDown() override;

  static constexpr int kPuntoVenta = 3;
  static const QString kIdEmpresa;

  // An engine over the fixture's tables and sale: a new IdVenta, a sale ("CDO"), the sale's
  // customer and totals (CalcularTotales of the sale in progress), everything else as Create
  // leaves it.
  std::unique_ptr<TCobrarVenta> NuevoMotor();
  // The three saving steps after InicializarComprobante, as the charge runs them.
  void Guardar(TCobrarVenta& Motor, bool PrimerComprobante = true);
  // Appends a payment line to Tarjetas (Coeficiente 1; TotalConCoeficiente = Total).
  TTarjetas& AgregarPago(const QString& Tipo, double Total, const QString& Nombre = {}, const QString& Codigo = {});
  // Adds an option to a sale line: the option product (by code) on Cantidad per unit.
  TProductoOpcional& AgregarOpcional(TListaOpcionales& Lista, const QString& Codigo, double Cantidad);

  // Gives the customer of that code a credit limit, in the file and in the in-memory Clientes
  // (which stays on the customer it was on).
  void DarLimiteDeCredito(const QString& Codigo, double Limite);

  // Drops the optional columns (rintereses, iddelivery, icomensales, ipuntosfidelizacion of
  // Ventas; rvalorimpinterno, scomentario, rvalordgr, rvalorpercepiva of Ventasitems; iddelivery
  // and icomensales of Pedidos; srefpago of Movcaja) from the local tables, then rebuilds the
  // in-memory tables and the column lists, as an installation on an older model has them.
  void QuitarColumnasOpcionales();

  // The rows of a statement, one map per row (lower-case column names).
  QList<QVariantMap> Filas(const QString& Sql);
  // The first column of the first row; a null QVariant when none.
  QVariant Valor(const QString& Sql);
  int Contar(const QString& Tabla, const QString& Where = {});
  // The stock of a product (by code) in the file and in the in-memory Productos.
  double StockEnArchivo(const QString& Codigo);
  double StockEnMemoria(const QString& Codigo);

  // Works from now on on another copy of the fixture's database (the same rows, as an earlier
  // run of this fixture left them): the file and its key. The in-memory tables stay.
  void CambiarABase(const QString& Archivo, const QString& Clave);

  TMemTable Ventas, VentasItems, Ventasstock, MovCaja, Pedidos, Empresas;
};
