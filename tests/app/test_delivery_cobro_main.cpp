// A counter sale turned into a delivery order and charged on the main window stays the board's
// charged order: kind 3 with its sale, its customer kept, through the clearing that follows; the
// board and the order view show the total the sale stored, with the company's two decimals.
#include "tests/support/main_demo_prueba.h"

#include "kit/ugrillaconpie.h"
#include "app/umain_venta.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/udelivery_datos.h"
#include "orders/upedidos_venta.h"
#include "orders/uverdelivery_datos.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

namespace {

class DeliveryCobroMain : public EntornoMainDemoConCobro {};

TEST_F(DeliveryCobroMain, ElPedidoCobradoQuedaDeTipoTresConSuVenta) {
  Teclear("1");
  Teclear("7");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  ventana->PedidosVenta->CrearPedidoDelivery(QStringLiteral("Timbre 2"), QString(), false, QString());
  const QString pedido = ventana->Venta->idPedidoDelivery;
  ASSERT_FALSE(pedido.isEmpty());
  const QString cliente = ObtenerValorQueryDesdeFS(QStringLiteral("select idCliente from Pedidos where id=") + QuotedStr(pedido)).toString();

  const bool cobrado = CobrarVentaEnEfectivo("50000");
  ASSERT_TRUE(cobrado);
  ASSERT_TRUE(ventana->Venta->Renglones().empty()) << Textos().toStdString();

  // The sale stored last: the demo's own sales of the day came with the account.
  const QString venta =
      ObtenerValorQueryDesdeFS(QStringLiteral("select id from Ventas order by rowid desc limit 1")).toString();
  ASSERT_FALSE(venta.isEmpty());
  auto columna = [&](const char* c) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("select ") + QLatin1String(c) + QStringLiteral(" from Pedidos where id=") +
                                    QuotedStr(pedido));
  };
  EXPECT_EQ(columna("iTipo").toInt(), 3);
  EXPECT_EQ(columna("iEstado").toInt(), 1);
  EXPECT_EQ(columna("idVenta").toString(), venta);
  EXPECT_EQ(columna("idCliente").toString(), cliente);
  EXPECT_EQ(columna("sObservacion").toString(), QStringLiteral("Timbre 2"));
  EXPECT_TRUE(ventana->Venta->idPedidoDelivery.isEmpty());
}

// Yerba mate (4,500 less its 15 %), coffee 6,200, red wine 4,200 and flour 900 make 15,125.00;
// F6 7 % leaves 14,066.25 and the 10 % cash bonus 12,659.625, charged as 12,659.63, while the
// screen's lines repriced one by one add to 12,659.62. The charged order the board lists, and
// its view, carry the sale's figure.
TEST_F(DeliveryCobroMain, ElTableroYLaVistaDelPedidoMuestranElTotalDeLaVenta) {
  for (const char* codigo : {"1", "7", "16", "6"}) Teclear(codigo);
  ASSERT_EQ(ventana->Venta->Renglones().size(), 4u) << Textos().toStdString();
  // A stored amount with four decimals, so a stray third decimal shows.
  auto Importe = [](const QVariant& v) { return FormatearNumeroSQL(v.toDouble()).toStdString(); };
  auto M = [](const char* t) { return *Currency::DesdeTexto(QString::fromLatin1(t)); };
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->TotalVenta == M("15125"); }, 10000))
      << ventana->Venta->TotalVenta.ADouble();
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>(QStringLiteral("7")); });
  ventana->Accion(QStringLiteral("actMainDescuentos"))->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->TotalVenta == M("14066.25"); }, 10000))
      << ventana->Venta->TotalVenta.ADouble();
  InstalarGanchoTexto({});
  ventana->PedidosVenta->CrearPedidoDelivery(QStringLiteral("Porton verde"), QString(), false, QString());
  const QString pedido = ventana->Venta->idPedidoDelivery;
  ASSERT_FALSE(pedido.isEmpty());
  ASSERT_TRUE(CobrarVentaEnEfectivo("20000"));
  ASSERT_TRUE(ventana->Venta->Renglones().empty()) << Textos().toStdString();
  const std::string total = "12659.6300";
  EXPECT_EQ(
      Importe(ObtenerValorQueryDesdeFS(QStringLiteral("select rTotBruto from Ventas order by rowid desc limit 1"))),
      total);

  TMemTable lista;
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaListaDelivery(TListaDelivery::Preparacion, kPeriodoDeliveryPredeterminado, {}),
                                 lista));
  ASSERT_TRUE(lista.Locate(QStringLiteral("id"), pedido)) << lista.RecordCount();
  EXPECT_EQ(Importe(lista.FieldByName(QStringLiteral("Total")).AsVariant()), total);
  // As the board's grid writes it.
  EXPECT_EQ(FormatearConMascara(lista.FieldByName(QStringLiteral("Total")).AsFloat(), FormatoImporte()).toStdString(),
            FormatearCurrency(M("12659.63")).toStdString());

  TMemTable encabezado;
  ASSERT_TRUE(CargarQueryDesdeFS(ConsultaEncabezadoVerPedido(pedido), encabezado));
  ASSERT_EQ(encabezado.RecordCount(), 1);
  EXPECT_EQ(Importe(encabezado.FieldByName(QStringLiteral("TotBruto")).AsVariant()), total);
}

}  // namespace
