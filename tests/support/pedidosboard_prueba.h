#pragma once
// The orders boards' and riders' fixture: the order store's database with the riders (Delivery)
// and cash boxes (Cajas) tables built from the cloud's models, and helpers that write orders and
// their items as rows (as the web, LAN and marketplace intakes would) and riders.

#include "tests/support/pedidos_prueba.h"

#include <QDateTime>
#include <QString>

struct TPedidoPrueba {
  QString Id;
  int Tipo = 0;     // iTipo
  int Mesa = 0;     // iMesa
  int Estado = 0;   // iEstado
  int Origen = 0;   // iOrigen
  QDateTime Carga;  // fCarga, a local moment (now by the fixture's clock when invalid)
  QString IdCliente;  // empty: the fixture's customer "1"; "-" writes a customer id with no row
  QString Nombre, Domicilio, Telefono, Observacion;
  QString CodVendedor;
  double Total = 0;
  double DistanciaGPS = -1;
};

class EntornoPedidosBoard : public EntornoPedidos {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the order row; its id.
  QString AgregarPedido(const TPedidoPrueba& Pedido);
  // Writes one item of an order.
  void AgregarItem(const QString& IdPedido, const QString& Codigo, const QString& Nombre, double Cantidad, double PrecioU,
                   double Descuentos = 0);
  // Writes a rider; its id.
  QString AgregarRepartidor(const QString& Codigo, const QString& Apellido, const QString& Nombre, bool Activo = true,
                            bool Borrado = false);
  // A local moment of the fixture's clock's day: days from today, hour and minute.
  QDateTime Momento(int Dias, int Hora, int Minuto) const;
};
