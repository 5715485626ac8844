#pragma once
// The delivery board's fixture: the order store's database with the branches (Sucursales), sales
// (Ventas) and riders (Delivery) tables built from the cloud's models, and helpers that write
// delivery orders as rows (as the counter, the web and the marketplace intakes would) with their
// preparation, send and delivery times, set the branch's delivery reach and read the lists back.

#include "orders/udelivery_datos.h"
#include "tests/support/pedidos_prueba.h"

#include <QDateTime>
#include <QStringList>

struct TDeliveryPrueba {
  QString Id;
  int Tipo = 2;     // iTipo
  int Estado = 1;   // iEstado
  int Origen = 0;   // iOrigen
  QDateTime Carga;  // fCarga (and the preparation, send, delivery and creation times), a local moment
  QString IdCliente;  // empty: the fixture's customer "1"; "-" a customer id with no row
  QString Nombre, Domicilio, Telefono, Observacion, CodVendedor, IdVenta, IdDelivery;
  double Total = 1500;
  QVariant DistanciaGPS = -1.0;  // null: no distance recorded
};

class EntornoDelivery : public EntornoPedidos {
protected:
  void SetUp() override;

  // Writes the order (loaded Minutos minutes ago when it has no load time); its id.
  QString Delivery(TDeliveryPrueba Pedido, int Minutos = 10);
  QString Delivery(const QString& Id, int Tipo, int Estado, int Origen = 0);
  // Writes one item of an order.
  void Item(const QString& IdPedido, const QString& Codigo, const QString& Nombre, double Cantidad, double PrecioU);
  // Writes a rider; its id.
  QString Repartidor(const QString& Codigo, const QString& Apellido, const QString& Nombre);
  // The first branch row with that reach in blocks (null when Cuadras is negative).
  void Alcance(int Cuadras);
  // The ids of a list, in list order.
  QStringList Ids(TListaDelivery Lista, int Periodo = kPeriodoDeliveryPredeterminado, const QString& Filtro = {});
  // One column of an order as stored.
  QString Columna(const QString& Id, const QString& Columna);
};
