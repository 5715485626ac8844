// Moving a table's order and splitting its bill on the main window over the demo account, the way
// the operator does it: products typed into table 3, the move command answered in the move
// dialog the start-up installs, and the split command answered in the split window and then in
// the account choice the reloaded table asks for.
#include "tests/support/main_demo_prueba.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "app/uarranque.h"
#include "app/ucomandos.h"
#include "app/umain_venta.h"
#include "data/globales.h"
#include "data/globales_utilidades.h"
#include "orders/ui/ucambiodemesa.h"
#include "orders/ui/useleccionacuenta.h"
#include "orders/ui/usepararcuenta.h"
#include "sale/uventaencurso.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

class MoverSepararMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    // The start-up's hooks: the move dialog's factory and the windows' modal runner among them.
    InstalarGanchosPrograma();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    mesasAntes = iCantidadDeMesas;
    if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
    RangoDeMesas = false;
  }
  void TearDown() override {
    iCantidadDeMesas = mesasAntes;
    EntornoMainDemo::TearDown();
  }
  // Every modal window goes to Responder by its class name; the names are kept.
  void Responder(const std::function<void(QDialog&)>& Accion) {
    InstalarEjecutorModal([this, Accion](QDialog& d) {
      abiertas << QString::fromLatin1(d.metaObject()->className());
      d.show();
      QCoreApplication::processEvents();
      Accion(d);
      QCoreApplication::processEvents();
      return d.result();
    });
  }
  int Contar(const QString& Tabla, const QString& Donde) {
    return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), Tabla, Donde));
  }
  QString Caption() { return ventana->Accion(QStringLiteral("actMainMesa"))->text(); }
  // Table 3 with two products split into two accounts in the split window, then account 2 chosen
  // in the account choice the reloaded table asks for.
  void SepararYAbrirLaCuentaDos() {
    ventana->CambiarAMesa(3);
    Teclear("1");
    Teclear("1");
    Teclear("1");
    Teclear("7");
    ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
    Ejecutar(QStringLiteral("update Pedidos set iComensales=2 where iMesa=3"));
    Responder([](QDialog& d) {
      if (auto* s = qobject_cast<TfrmSepararCuenta*>(&d)) {
        ASSERT_EQ(s->ListasCuentas.size(), 2);
        QListWidget* uno = s->ListasCuentas[0];
        ASSERT_EQ(uno->count(), 4);
        // One unit of the first product and the whole second product to account 2.
        auto* derecha = s->findChild<QAbstractButton*>(QStringLiteral("btnDerecha1"));
        ASSERT_NE(derecha, nullptr);
        uno->setCurrentRow(3);
        QTest::mouseClick(derecha, Qt::LeftButton);
        uno->setCurrentRow(0);
        QTest::mouseClick(derecha, Qt::LeftButton);
        EXPECT_EQ(s->ListasCuentas[1]->count(), 2);
        QTest::mouseClick(s->Footer->Guardar, Qt::LeftButton);
      } else if (auto* c = qobject_cast<TfrmSeleccionaCuenta*>(&d)) {
        ASSERT_EQ(c->Botones.size(), 2);
        QTest::mouseClick(c->BotonDeCuenta(2), Qt::LeftButton);
      }
    });
    ventana->Accion(QStringLiteral("actSepararCuenta"))->trigger();
    ASSERT_EQ(abiertas, (QStringList{QStringLiteral("TfrmSepararCuenta"), QStringLiteral("TfrmSeleccionaCuenta")}))
        << Textos().toStdString();
  }
  QStringList abiertas;
  int mesasAntes = 0;
};

TEST_F(MoverSepararMain, LaMesaTresSeMueveALaCincoYLaPantallaVuelveAlMostrador) {
  ventana->CambiarAMesa(3);
  Teclear("1");
  Teclear("7");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  const QString pedido = ObtenerValorQueryDesdeFS(QStringLiteral("select id from Pedidos where iMesa=3")).toString();
  ASSERT_FALSE(pedido.isEmpty());
  Responder([](QDialog& d) {
    auto* m = qobject_cast<TfrmCambioDeMesa*>(&d);
    ASSERT_NE(m, nullptr);
    const int i = m->cbMesaDestino->findText(QStringLiteral("5"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(m->cbMesaDestino->findText(QStringLiteral("3")), -1);  // its own order has an amount
    m->cbMesaDestino->setCurrentIndex(i);
    QTest::mouseClick(m->Footer->Guardar, Qt::LeftButton);
  });
  // The operator presses the sale screen's "Cambio" button, beside the table button.
  auto* cambio = ventana->findChild<QAbstractButton*>(QStringLiteral("btnMainMoverMesa"));
  ASSERT_NE(cambio, nullptr);
  ASSERT_TRUE(cambio->isVisible() && cambio->isEnabled());
  QTest::mouseClick(cambio, Qt::LeftButton);
  EXPECT_EQ(abiertas, QStringList{QStringLiteral("TfrmCambioDeMesa")});
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("select id from Pedidos where iMesa=5")).toString(), pedido);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=") + QuotedStr(pedido)), 2);
  EXPECT_EQ(ventana->Venta->NumeroMesaActual, 0);
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_EQ(Caption(), QStringLiteral("Mostrador (F9)"));
  EXPECT_FALSE(cambio->isVisible());
  EXPECT_FALSE(ventana->PantallaVenta->sbComensales->isVisible());

  // The moved table opens with its lines.
  abiertas.clear();
  ventana->CambiarAMesa(5);
  EXPECT_EQ(ventana->Venta->Renglones().size(), 2u);
  EXPECT_TRUE(abiertas.isEmpty());
}

TEST_F(MoverSepararMain, LaCuentaSeSeparaYLaMesaAbreEnLaCuentaElegida) {
  ASSERT_NO_FATAL_FAILURE(SepararYAbrirLaCuentaDos());
  const QString deLaMesa = QStringLiteral("idPedido=(select id from Pedidos where iMesa=3)");
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), deLaMesa), 3);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), deLaMesa + QStringLiteral(" and iCuenta=1 and rCantidad=2")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), deLaMesa + QStringLiteral(" and iCuenta=2")), 2);
  // The screen holds account 2: one unit of the first product and the second product.
  EXPECT_EQ(ventana->Venta->NumeroMesaActual, 3);
  EXPECT_EQ(ventana->Venta->CuentaActual, 2);
  EXPECT_EQ(ventana->Venta->Renglones().size(), 2u);
  EXPECT_EQ(Caption(), QStringLiteral("Mesa 3 (F9)"));
}

// LIMPIAR on account 2 of a split table drops that account's items: the other account's stay.
TEST_F(MoverSepararMain, LimpiarLaCuentaDosDejaLaCuentaUno) {
  ASSERT_NO_FATAL_FAILURE(SepararYAbrirLaCuentaDos());
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Botones == TJuegoBotones::OkCancelar ? TBoton::Ok : BotonPorDefecto(s.Botones);
  });
  auto* limpiar = ventana->findChild<QAbstractButton*>(QStringLiteral("btnMainLimpiarVenta"));
  ASSERT_NE(limpiar, nullptr);
  QTest::mouseClick(limpiar, Qt::LeftButton);
  const QString deLaMesa = QStringLiteral("idPedido=(select id from Pedidos where iMesa=3)");
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), deLaMesa + QStringLiteral(" and iCuenta=2")), 0)
      << Textos().toStdString();
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), deLaMesa + QStringLiteral(" and iCuenta=1 and rCantidad=2")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 1);
}

}  // namespace
