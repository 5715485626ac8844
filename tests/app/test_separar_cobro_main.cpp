// A split table charged account by account on the main window over the demo account, the way
// the operator does it: table 8 opened from the table picker, its bill split in the split window,
// each account chosen in the account window the picker raises and charged in the real payment
// window. After each account the order holds and totals what is left, and after the last one
// the screen is the counter's again.
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "app/uarranque.h"
#include "app/umain_venta.h"
#include "checkout/ui/ucobrar.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/useleccionacuenta.h"
#include "orders/ui/usepararcuenta.h"
#include "sale/uventaencurso.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

class SepararCobroMain : public EntornoMainDemoConMesas {
protected:
  int Responder(QDialog& d) override {
    abiertas << QString::fromLatin1(d.metaObject()->className());
    d.setResult(0);
    d.show();
    QCoreApplication::processEvents();
    if (auto* m = qobject_cast<TfrmSeleccionaMesa*>(&d)) {
      selector = m;
      TMesaButton* b = m->EncontrarBotonMesa(mesaElegida);
      EXPECT_TRUE(b);
      if (b) QTest::mouseClick(b, Qt::LeftButton);
    } else if (auto* s = qobject_cast<TfrmSepararCuenta*>(&d)) {
      // One unit of sugar and the coffee to account 2; account 1 keeps two units of sugar.
      EXPECT_EQ(s->ListasCuentas.size(), 2);
      QListWidget* uno = s->ListasCuentas[0];
      EXPECT_EQ(uno->count(), 4);
      auto* derecha = s->findChild<QAbstractButton*>(QStringLiteral("btnDerecha1"));
      uno->setCurrentRow(3);
      QTest::mouseClick(derecha, Qt::LeftButton);
      uno->setCurrentRow(0);
      QTest::mouseClick(derecha, Qt::LeftButton);
      QTest::mouseClick(s->Footer->Guardar, Qt::LeftButton);
    } else if (auto* c = qobject_cast<TfrmSeleccionaCuenta*>(&d)) {
      padreDelSelectorDeCuenta = c->parentWidget();
      cuentasOfrecidas = int(c->Botones.size());
      QTest::mouseClick(c->BotonDeCuenta(cuentaElegida), Qt::LeftButton);
    } else if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
      PagarEnEfectivo(*pago, "50000", 50);
      ++cobros;
    }
    const int r = d.result();
    d.hide();
    return r;
  }
  // The table picker of the window's table command (F9), on table 8 and the given account.
  void ElegirMesa(int Cuenta) {
    cuentaElegida = Cuenta;
    padreDelSelectorDeCuenta = nullptr;
    ventana->Accion(QStringLiteral("actMainMesa"))->trigger();
    QCoreApplication::processEvents();
  }
  void Cobrar() {
    const int antes = cobros;
    ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
    ASSERT_TRUE(EsperarQue([&] { return cobros > antes && ventana->Venta->Renglones().empty(); }, 10000))
        << "cobros=" << cobros - antes << " " << Textos().toStdString();
    ASSERT_EQ(cobros, antes + 1) << Textos().toStdString();
  }
  static QVariant Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql); }
  QString Caption() { return ventana->Accion(QStringLiteral("actMainMesa"))->text(); }
  double Cantidad() {
    double q = 0;
    for (TRengVentas* r : ventana->Venta->Renglones()) q += r->Quantity().ADouble();
    return q;
  }

  QStringList abiertas;
  QPointer<QWidget> selector, padreDelSelectorDeCuenta;
  int mesaElegida = 8, cuentaElegida = 1, cuentasOfrecidas = 0, cobros = 0;
};

TEST_F(SepararCobroMain, CadaCuentaCobradaDejaLoQueQuedaYLaUltimaVuelveAlMostrador) {
  ElegirMesa(0);
  ASSERT_EQ(ventana->Venta->NumeroMesaActual, 8) << abiertas.join(',').toStdString();
  for (const char* c : {"2", "2", "2", "7"}) Teclear(c);
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  const QString deLaMesa = QStringLiteral("(select id from Pedidos where iMesa=8)");
  const QString pedido = Valor(QStringLiteral("select id from Pedidos where iMesa=8")).toString();
  ASSERT_FALSE(pedido.isEmpty());
  EXPECT_EQ(Valor(QStringLiteral("select rTotBruto from Pedidos where iMesa=8")).toDouble(), 10100.0);  // 3 x 1300 + 6200
  Ejecutar(QStringLiteral("update Pedidos set iComensales=2 where iMesa=8"));

  // The split reloads the table on the account chosen: 1, two units of sugar.
  cuentaElegida = 1;
  ventana->Accion(QStringLiteral("actSepararCuenta"))->trigger();
  ASSERT_EQ(ventana->Venta->CuentaActual, 1) << abiertas.join(',').toStdString();
  ASSERT_EQ(Cantidad(), 2.0);
  Cobrar();
  // What is left of the order is account 2, and its total is account 2's.
  EXPECT_EQ(Valor(QStringLiteral("select count(1) from PedidosItems where idPedido=") + deLaMesa).toInt(), 2);
  EXPECT_EQ(Valor(QStringLiteral("select count(1) from PedidosItems where iCuenta<>2 and idPedido=") + deLaMesa).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("select rTotBruto from Pedidos where iMesa=8")).toDouble(), 7500.0);  // 1300 + 6200
  // The charged account leaves the table: the screen is the counter's.
  EXPECT_EQ(ventana->Venta->NumeroMesaActual, 0);
  EXPECT_EQ(ventana->Venta->CuentaActual, 0);
  EXPECT_EQ(Caption(), QStringLiteral("Mostrador (F9)"));

  // Choosing table 8 again offers the account left, over the table picker.
  abiertas.clear();
  ElegirMesa(2);
  EXPECT_EQ(abiertas, (QStringList{QStringLiteral("TfrmSeleccionaMesa"), QStringLiteral("TfrmSeleccionaCuenta")}));
  EXPECT_EQ(cuentasOfrecidas, 1);
  EXPECT_EQ(padreDelSelectorDeCuenta.data(), selector.data());
  ASSERT_EQ(ventana->Venta->NumeroMesaActual, 8);
  ASSERT_EQ(ventana->Venta->CuentaActual, 2);
  ASSERT_EQ(Cantidad(), 2.0) << Textos().toStdString();
  EXPECT_EQ(Caption(), QStringLiteral("Mesa 8 (F9)"));
  Cobrar();
  EXPECT_EQ(Valor(QStringLiteral("select count(1) from Pedidos where iMesa=8")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("select count(1) from PedidosItems where idPedido=") + QuotedStr(pedido)).toInt(), 0);
  EXPECT_EQ(ventana->Venta->NumeroMesaActual, 0);
  EXPECT_EQ(Caption(), QStringLiteral("Mostrador (F9)"));

  // The next counter sale belongs to no table.
  Teclear("2");
  EXPECT_EQ(Valor(QStringLiteral("select count(1) from Pedidos where iMesa=8")).toInt(), 0);
  EXPECT_EQ(Valor(QStringLiteral("select count(1) from Pedidos where iMesa<>0")).toInt(), 0);
}

}  // namespace
