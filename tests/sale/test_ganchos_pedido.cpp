// The line hooks to the order store and the sale view: the counter, a table, a delivery order,
// the table-button repaint, the cash box's deleted lines and the totals state.
#include "tests/support/mostrador_prueba.h"

#include <gtest/gtest.h>

namespace {

// pedidos records the calls to the order store as texts in call order, so the tests below compare
// whole sequences and not just single calls.
class GanchosPedido : public EntornoMostrador {
protected:
  // Picks the product and sets the quantity first, because AgregarProducto takes both from the
  // current state. The line is returned so that a test can delete it.
  TRengVentas* Agregar1(const QString& Codigo, Currency Cantidad = Currency(1)) {
    Elegir(Codigo);
    venta->CantidadAAgregar = Cantidad;
    return mostrador->AgregarProducto(false);
  }
  // Reads one column of the open cash box, the row without a closing date. IFNULL makes a column
  // that was never written read as 0.
  QString Caja(const char* columna) {
    return Valor(QStringLiteral("SELECT IFNULL(%1, 0) FROM Cajas WHERE fCierre IS NULL").arg(QString::fromLatin1(columna)));
  }
};

TEST_F(GanchosPedido, EnElMostradorNingunPedidoPeroLaCajaCuentaElRenglon) {
  iCantidadDeMesas = 10;
  TRengVentas* r = Agregar1(QStringLiteral("200"), Currency(2));
  ASSERT_TRUE(r);
  r->Eliminar();
  EXPECT_TRUE(pedidos.Llamadas.isEmpty()) << pedidos.Llamadas.join(QLatin1Char(' ')).toStdString();
  // The count goes by lines and not by units: deleting one line of 2 units adds 1, while the
  // amount adds the whole 200.
  EXPECT_EQ(Caja("rCanVentasEliminadas").toDouble(), 1);
  EXPECT_EQ(Caja("rTotVentasEliminadas").toDouble(), 200);
}

TEST_F(GanchosPedido, EnUnaMesaLaSecuenciaDelPedido) {
  iCantidadDeMesas = 10;
  venta->NumeroMesaActual = 5;
  // The repaint hook writes to the same list as the order store, which lets the test check the
  // order between painting and saving.
  mostrador->Ganchos.PintarBotonMesa = [&] { pedidos.Llamadas << QStringLiteral("PintarBotonMesa"); };
  const QString id2 = IdProducto(QStringLiteral("200"));
  Agregar1(QStringLiteral("100"));
  TRengVentas* r = Agregar1(QStringLiteral("200"));
  ASSERT_TRUE(r);
  const QStringList alAgregar{QStringLiteral("PintarBotonMesa"), QStringLiteral("HabilitarAccionesMesa"),
                              QStringLiteral("CrearPedidoDeMesa(5,4)"),
                              QStringLiteral("CrearPedidoItemDeMesa(%1,2,5)").arg(id2)};
  // The last add's calls come last (the line's recompute may sync too; the add's own is the tail).
  ASSERT_GE(pedidos.Llamadas.size(), alAgregar.size());
  // Compares just the tail: mid() starts as many entries before the end as the expected list has.
  EXPECT_EQ(pedidos.Llamadas.mid(pedidos.Llamadas.size() - alAgregar.size()), alAgregar);

  pedidos.Llamadas.clear();
  r->Eliminar();
  // Compared whole, since the list was emptied before the deletion. The order row is written
  // before the item is removed and once more after the second repaint.
  EXPECT_EQ(pedidos.Llamadas, (QStringList{QStringLiteral("PintarBotonMesa"), QStringLiteral("HabilitarAccionesMesa"),
                                           QStringLiteral("CrearPedidoDeMesa(5,4)"),
                                           QStringLiteral("BorrarPedidoItemDeMesa(%1,2,5)").arg(id2),
                                           QStringLiteral("PintarBotonMesa"), QStringLiteral("CrearPedidoDeMesa(5,4)"),
                                           QStringLiteral("HabilitarAccionesMesa")}));
  EXPECT_TRUE(vista.Limpiezas.empty());

  // The last line: the order row is written with state 4 and the sale cleared keeping the table.
  pedidos.Llamadas.clear();
  venta->Renglones().front()->Eliminar();
  EXPECT_TRUE(pedidos.Llamadas.contains(QStringLiteral("CrearPedidoDeMesa(5,4)")));
  // One single clearing, with the flag true; the delivery test below expects false in the same
  // place.
  EXPECT_EQ(vista.Limpiezas, std::vector<bool>{true});
  EXPECT_EQ(venta->NumeroMesaActual, 5);
}

TEST_F(GanchosPedido, ElUltimoRenglonDeUnDeliveryBorraSuPedido) {
  // The id holds a quote, doubled here for SQL, so the stored value is d'1. The deletion further
  // down finds the row just if the sale quotes the id properly.
  Ejecutar(QStringLiteral("INSERT INTO Pedidos (id, idempresa, imesa) VALUES ('d''1', '33333333-0000-0000-0000-000000000001', 0)"));
  venta->idPedidoDelivery = QStringLiteral("d'1");
  venta->PedidoDeliveryEnPreparacion = true;
  Agregar1(QStringLiteral("100"));
  TRengVentas* r = Agregar1(QStringLiteral("200"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(pedidos.Llamadas.contains(
      QStringLiteral("CrearPedidoItemDelivery(%1,2)").arg(IdProducto(QStringLiteral("200")))));
  r->Eliminar();
  // One line is left, so the order must still exist; it goes with the last line.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Pedidos")), QStringLiteral("1"));
  venta->Renglones().front()->Eliminar();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Pedidos")), QStringLiteral("0"));
  EXPECT_EQ(vista.Limpiezas, std::vector<bool>{false});
  EXPECT_TRUE(venta->idPedidoDelivery.isEmpty());
}

TEST_F(GanchosPedido, ElRepintadoDeLaMesaSoloSinPeriodo) {
  iCantidadDeMesas = 10;
  venta->NumeroMesaActual = 2;
  int repintados = 0;
  mostrador->Ganchos.RepintarMesaActualDiferido = [&] { ++repintados; };
  // With a refresh period of 5 the add leaves the repaint out; with 0 it queues one, which runs
  // when the pending events are processed.
  for (int cada : {5, 0}) {
    SCOPED_TRACE(cada);
    RefrescarCada = cada;
    repintados = 0;
    Agregar1(QStringLiteral("100"));
    EXPECT_EQ(repintados, 0);  // queued, never at once
    Procesar();
    if (cada > 0) {
      EXPECT_EQ(repintados, 0);
    } else {
      // A lower bound, because the test does not fix how many repaints one add may queue.
      EXPECT_GE(repintados, 1);
    }
  }
}

TEST_F(GanchosPedido, ElEstadoDeLosTotales) {
  // Set by hand with no lines in the sale: the display then shows the subtotal caption with the
  // total, and saving stays disabled.
  venta->TotalVenta = Currency(30);
  mostrador->MostrarTotales();
  EXPECT_EQ(vista.Totales.Lineas, QStringLiteral("0 Lin. 0 Cant."));
  EXPECT_FALSE(vista.Totales.GrabarHabilitado);
  EXPECT_FALSE(vista.Totales.TituloRenglonVisible);
  EXPECT_EQ(vista.Totales.Display1, QStringLiteral("SUBTOTAL:"));
  EXPECT_EQ(vista.Totales.Display2, vista.Totales.Total);
  EXPECT_FALSE(vista.Totales.DescuentosVisible);

  Agregar1(QStringLiteral("100"));
  Agregar1(QStringLiteral("200"), Currency(2));
  venta->TotalDescuentos = Currency(5);
  mostrador->Ganchos.ObtenerLabelDescuentos = [] { return QStringLiteral("-5.00"); };
  QStringList display;
  // Both texts are appended, so the exact comparison at the end also proves that the display was
  // sent to once.
  mostrador->Ganchos.EnviarACustomerDisplay = [&](const QString& a, const QString& b) { display << a << b; };
  const int antes = totalesCalculados;
  mostrador->MostrarTotales();
  EXPECT_EQ(totalesCalculados, antes + 1);
  // 1 unit of the first product and 2 of the second: 2 lines, quantity 3.
  EXPECT_EQ(vista.Totales.Lineas, QStringLiteral("2 Lin. 3 Cant."));
  EXPECT_TRUE(vista.Totales.GrabarHabilitado);
  EXPECT_TRUE(vista.Totales.TituloRenglonVisible);
  EXPECT_TRUE(vista.Totales.DescuentosVisible);
  EXPECT_EQ(vista.Totales.Descuentos, QStringLiteral("-5.00"));
  EXPECT_EQ(vista.Totales.Display1, QStringLiteral("YERBA 1KG"));  // the current row
  EXPECT_EQ(vista.Totales.Display2, FormatearCurrency(Currency(200)));
  EXPECT_EQ(display, (QStringList{QStringLiteral("YERBA 1KG"), FormatearCurrency(Currency(200))}));
}

TEST_F(GanchosPedido, ElCambioDeVendedorEscribeElPedidoDeLaMesaDesdeLaVersion27) {
  iCantidadDeMesas = 10;
  venta->NumeroMesaActual = 3;
  int cambios = 0;
  mostrador->Ganchos.CambioVendedor = [&] { ++cambios; };
  // The two versions on either side of the limit: 26 writes nothing, 27 writes the order of table
  // 3.
  for (int version : {26, 27}) {
    SCOPED_TRACE(version);
    VersionParametros = version;
    pedidos.Llamadas.clear();
    mostrador->ActualizarVendedorEnPedido();
    EXPECT_EQ(pedidos.Llamadas, version >= 27 ? QStringList{QStringLiteral("CrearPedidoDeMesa(3,4)")} : QStringList{});
  }
  // The seller hook runs for both versions; the limit applies to the order row alone.
  EXPECT_EQ(cambios, 2);
}

}  // namespace
