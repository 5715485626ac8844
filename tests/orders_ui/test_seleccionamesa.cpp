// The table picker over the order fixture's real database: the buttons painted from the stored
// orders and from the LAN master's list, the layout panels' table buttons following them, the
// choice of a table, the counter and Cancel, the name filter, find by product, always visible,
// the height rule and the picker's own bar.
#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/PanelPersonalizable.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/ubarramesas.h"
#include "printing/ui/uqrmesas_ui.h"
#include "settings/variables_configuracion.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pedidos_prueba.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

namespace {

class SeleccionaMesa : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    if (HasFatalFailure()) return;
    iCantidadDeMesas = 12;
    RangoDeMesas = false;
  }
  void TearDown() override {
    ventana.reset();
    RangoDeMesas = false;
    EntornoPedidos::TearDown();
  }
  // The picker linked to this test: the switch records the chosen table and the switch flag.
  void Crear() {
    TEnlacesSeleccionaMesa e;
    e.CambiarAMesa = [this] {
      cambios << ventana->NumeroDeMesaElegida;
      flagDuranteCambio = ventana->CambiandoDeMesa();
      if (alCambiar) alCambiar();
    };
    e.MesaActual = [this] { return mesaActual; };
    e.EstablecerEnMesa = [this](bool v) { enMesa = v; };
    e.PedidosLANRecibidos = [this] { return listaLAN; };
    e.PanelMesasPrincipal = [this] { return panelPrincipal.get(); };
    Modales.Responder([this](QDialog& w) {
      modales << w.metaObject()->className();
      if (auto* qr = qobject_cast<TfrmQRMesas*>(&w)) mesaQR = qr->seMesa->value();
      return 0;
    });
    ventana = std::make_unique<TfrmSeleccionaMesa>(nullptr, e);
  }
  void Pedido(int Mesa, int Estado, const QString& Bruto, const QString& Nombre, int Comensales = 0) {
    QString error;
    ASSERT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"),
                              QStringLiteral("INSERT INTO Pedidos (id, iMesa, iEstado, iTipo, rTotBruto, sNombre, fCreacion, "
                                             "iComensales) VALUES ('p%1', %1, %2, 1, %3, '%4', "
                                             "'2024-05-10T12:30:00.000Z', %5)")
                                  .arg(Mesa)
                                  .arg(Estado)
                                  .arg(Bruto, QString(Nombre).replace(QLatin1Char('\''), QStringLiteral("''")))
                                  .arg(Comensales),
                              error))
        << error.toStdString();
  }
  TMesaButton* Boton(int Mesa) { return ventana->EncontrarBotonMesa(Mesa); }
  // Shown and active, as the operator meets it: the field's focus and the shortcuts work.
  void Mostrar() {
    ventana->show();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
  }
  QLineEdit* Numero() { return ventana->editNumeroDeMesa->Edit; }

  TModalesPrueba Modales;
  std::unique_ptr<TfrmSeleccionaMesa> ventana;
  std::unique_ptr<TPanelPersonalizable> panelPrincipal;
  QList<int> cambios;
  QStringList modales;
  std::function<void()> alCambiar;
  bool flagDuranteCambio = false;
  bool enMesa = false;
  int mesaActual = 0;
  int mesaQR = -1;
  QString listaLAN;
};

TEST_F(SeleccionaMesa, PintaLasMesasDesdeLosPedidosYLosPanelesLasSiguen) {
  Pedido(3, 1, QStringLiteral("1500"), QStringLiteral("Juan Pérez"), 2);
  Pedido(5, 7, QStringLiteral("0"), QStringLiteral("Ana"), 4);  // bill asked before anything was served
  Pedido(7, 1, QStringLiteral("900"), QStringLiteral("7"));     // named with its own number
  panelPrincipal = std::make_unique<TPanelPersonalizable>();
  TMesaButton* externo = panelPrincipal->AgregarMesa(panelPrincipal->AreaBotones(), QStringLiteral("3"), 3, QString(),
                                                     0, 0, 90, 90, false, false, 1);
  Crear();
  TMesaButton* diseno = ventana->PanelPersonalizable1->AgregarMesa(ventana->PanelPersonalizable1->AreaBotones(),
                                                                   QStringLiteral("5"), 5, QString(), 0, 0, 90, 90,
                                                                   false, false, 1);
  ASSERT_EQ(ventana->BotonesMesas().size(), 12);
  ASSERT_TRUE(Boton(12));
  EXPECT_FALSE(Boton(13));
  ventana->RepintarMesas();

  const TFechaHora apertura = ISOConZonaAFecha(QStringLiteral("2024-05-10T12:30:00.000Z"));
  EXPECT_EQ(Boton(3)->text(), QStringLiteral("Juan Pérez"));
  EXPECT_TRUE(Boton(3)->Ocupado());
  EXPECT_EQ(Boton(3)->HoraApertura, apertura);
  EXPECT_EQ(Boton(3)->Comensales, 2);
  EXPECT_EQ(Boton(5)->text(), QStringLiteral("5"));
  EXPECT_FALSE(Boton(5)->Ocupado());
  EXPECT_TRUE(Boton(5)->Seleccionado());
  EXPECT_EQ(Boton(5)->Comensales, 4);
  EXPECT_TRUE(Boton(5)->HoraApertura.EsNula());
  EXPECT_TRUE(Boton(7)->Ocupado());
  EXPECT_TRUE(Boton(7)->HoraApertura.EsNula());
  EXPECT_FALSE(Boton(1)->Ocupado());
  EXPECT_EQ(Boton(1)->text(), QStringLiteral("1"));
  // Both layouts follow the picker.
  EXPECT_EQ(externo->text(), QStringLiteral("Juan Pérez"));
  EXPECT_TRUE(externo->Ocupado());
  EXPECT_TRUE(diseno->Seleccionado());
  EXPECT_EQ(diseno->Comensales, 4);

  // Table 3's order leaves: the one-table repaint shows it free.
  QString error;
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"), QStringLiteral("DELETE FROM Pedidos WHERE iMesa = 3"), error));
  ventana->RepintarMesa(3);
  EXPECT_FALSE(Boton(3)->Ocupado());
  EXPECT_EQ(Boton(3)->text(), QStringLiteral("3"));
  EXPECT_FALSE(externo->Ocupado());
  EXPECT_TRUE(Boton(5)->Seleccionado());  // the others stay as painted
}

TEST_F(SeleccionaMesa, ListaDelMaestroLAN) {
  HacerPedidosEnLAN = true;
  Pedido(4, 1, QStringLiteral("100"), QStringLiteral("Local"));  // the local orders are not read
  listaLAN = QStringLiteral(
      R"({"pedidos":[{"imesa":2,"iestado":7,"rtotbruto":2500.5,"fecha":"2024-05-10T12:30:00.000Z"},)"
      R"({"imesa":40,"iestado":1,"rtotbruto":10}]})");
  Crear();
  ventana->RepintarMesas();
  EXPECT_TRUE(Boton(2)->Ocupado());
  EXPECT_TRUE(Boton(2)->Seleccionado());
  EXPECT_EQ(Boton(2)->text(), AgregarSimboloMoneda(FormatearImporte(2500.5)));
  EXPECT_FALSE(Boton(4)->Ocupado());
  for (TMesaButton* b : ventana->BotonesMesas()) EXPECT_NE(b->NumeroMesa, 40);
  // An empty list clears every table; a broken one reaches the caller and paints nothing new.
  listaLAN.clear();
  ventana->RepintarMesas();
  EXPECT_FALSE(Boton(2)->Ocupado());
  listaLAN = QStringLiteral("{roto");
  EXPECT_ANY_THROW(ventana->RepintarMesas());
}

TEST_F(SeleccionaMesa, ElegirUnaMesaElMostradorYCancelar) {
  Crear();
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
  // A click during the switch (a second press while the first waits) is ignored.
  alCambiar = [this] { ventana->ClickBtnMesa(Boton(8)); };
  QTest::mouseClick(Boton(3), Qt::LeftButton);
  EXPECT_EQ(cambios, QList<int>{3});
  EXPECT_TRUE(flagDuranteCambio);
  EXPECT_FALSE(ventana->CambiandoDeMesa());
  EXPECT_TRUE(enMesa);
  EXPECT_FALSE(ventana->isVisible());  // closed with OK
  EXPECT_EQ(ventana->result(), 1);
  alCambiar = nullptr;

  // "0" typed and the field left: the counter.
  mesaActual = 3;
  Mostrar();
  Numero()->setFocus();
  Numero()->selectAll();
  QTest::keyClicks(Numero(), QStringLiteral("0"));
  ventana->btnMostrador->setFocus();
  EXPECT_EQ(cambios, (QList<int>{3, 0}));
  EXPECT_EQ(ventana->NumeroDeMesaElegida, 0);
  EXPECT_TRUE(ventana->MesaFijada);
  EXPECT_FALSE(enMesa);

  // After the counter a table is chosen again (the counter mark does not keep it).
  mesaActual = 0;
  ventana->ClickBtnMesa(Boton(4));
  EXPECT_EQ(cambios.last(), 4);
  EXPECT_EQ(ventana->NumeroDeMesaElegida, 4);
  // The table on screen chosen again: nothing.
  mesaActual = 4;
  ventana->ClickBtnMesa(Boton(4));
  EXPECT_EQ(cambios.size(), 3);

  // Cancel leaves the counter as the choice, switches nothing, and what was typed chooses
  // nothing when the field loses the focus.
  Mostrar();
  Numero()->setFocus();
  QTest::keyClicks(Numero(), QStringLiteral("9"));
  QTest::keyClick(ventana.get(), Qt::Key_Escape);
  EXPECT_EQ(ventana->NumeroDeMesaElegida, 0);
  EXPECT_EQ(ventana->result(), 2);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(cambios.size(), 3);
}

TEST_F(SeleccionaMesa, FiltroPorNombreYEnter) {
  Pedido(6, 1, QStringLiteral("700"), QStringLiteral("Juan Pérez"));
  Pedido(9, 1, QStringLiteral("700"), QStringLiteral("María"));
  Crear();
  ventana->show();
  Numero()->setFocus();
  Numero()->clear();
  QTest::keyClicks(Numero(), QStringLiteral("JUAN"));
  EXPECT_TRUE(Boton(6)->isVisible());
  EXPECT_FALSE(Boton(9)->isVisible());
  EXPECT_FALSE(Boton(1)->isVisible());
  EXPECT_EQ(ventana->PrimerBotonVisible.data(), Boton(6));
  QTest::keyClick(Numero(), Qt::Key_Return);
  EXPECT_EQ(cambios, QList<int>{6});
  EXPECT_FALSE(ventana->isVisible());
  // A number shows every table again.
  ventana->show();
  Numero()->setFocus();
  Numero()->clear();
  QTest::keyClicks(Numero(), QStringLiteral("11"));
  EXPECT_TRUE(Boton(9)->isVisible());
  QTest::keyClick(Numero(), Qt::Key_Enter);
  EXPECT_EQ(cambios, (QList<int>{6, 11}));
}

TEST_F(SeleccionaMesa, BuscarPorProductoConApostrofo) {
  Pedido(6, 1, QStringLiteral("700"), QStringLiteral("Ana"));
  QString error;
  ASSERT_TRUE(EjecutarQuery(QStringLiteral("PedidosItems"),
                            QStringLiteral("INSERT INTO PedidosItems (id, idPedido, sNombre, rCantidad) VALUES "
                                           "('i1', 'p6', 'MANI D''ORO', 2)"),
                            error))
      << error.toStdString();
  Crear();
  ventana->show();
  ventana->PageControl1->setCurrentWidget(ventana->TabSheet1);
  QTest::keyClicks(ventana->MostrovaLiteSearchBox1->Edit, QStringLiteral("d'or"));
  ASSERT_EQ(ventana->sqlqyVentas.RecordCount(), 1);
  EXPECT_EQ(ventana->dbgVentas->model()->rowCount(), 1);
  ventana->dbgVentas->setCurrentIndex(ventana->dbgVentas->model()->index(0, 0));
  ventana->dbgVentasDblClick();
  EXPECT_EQ(cambios, QList<int>{6});
}

TEST_F(SeleccionaMesa, SiempreVisibleQuedaAbierta) {
  ListaDeMesasSiempreVisible = true;
  Crear();
  ventana->show();
  ventana->ClickBtnMesa(Boton(2));
  ventana->ClickBtnMesa(Boton(5));
  EXPECT_EQ(cambios, (QList<int>{2, 5}));
  EXPECT_TRUE(ventana->isVisible());
  // The table action repaints and leaves it open, told the table on screen.
  ventana->hide();
  ventana->MostrarDesdePrincipal(true, 5);
  EXPECT_TRUE(ventana->isVisible());
  EXPECT_EQ(Numero()->text(), QStringLiteral("5"));
  EXPECT_TRUE(modales.isEmpty());
  // Without the setting it runs modally with an empty field.
  ListaDeMesasSiempreVisible = false;
  ventana->hide();
  ventana->MostrarDesdePrincipal(false, 5);
  EXPECT_EQ(modales, QStringList{QStringLiteral("TfrmSeleccionaMesa")});
  EXPECT_TRUE(Numero()->text().isEmpty());
}

TEST_F(SeleccionaMesa, AlturaConTreceMesasYBarraDeOnceAVeinte) {
  iCantidadDeMesas = 13;
  Crear();
  EXPECT_EQ(ventana->BotonesMesas().size(), 13);
  EXPECT_LE(ventana->height(), 3 * 102 + ventana->Pie->sizeHint().height() + 5 +
                                   ventana->editNumeroDeMesa->sizeHint().height());
  EXPECT_GE(ventana->width(), 635);
  ventana.reset();

  RangoDeMesas = true;
  RangoDeMesasDesde = 11;
  RangoDeMesasHasta = 20;
  Pedido(11, 7, QStringLiteral("300"), QStringLiteral("Eva"));
  TMemTable tblPedidos;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("Select * From Pedidos where iMesa <> 0"), tblPedidos));
  Crear();
  ventana->Enlaces.tblPedidos = &tblPedidos;
  ventana->RepintarMesas();
  TBarraMesas& barra = *ventana->vsBarraMesas;
  EXPECT_EQ(barra.Cantidad(), 10);
  EXPECT_EQ(ventana->BotonesMesas().size(), 10);
  ASSERT_TRUE(Boton(11));
  barra.resize(200, 10);
  barra.vsBarraMesasRedraw();
  EXPECT_EQ(barra.Bitmap().pixel(10, 5) & 0xFFFFFF, 0xFDDA5Fu);
  barra.MouseXBarra = 3;
  barra.tmrBarraMesasTimer();
  EXPECT_EQ(barra.toolTip(), QStringLiteral("Mesa 11\r\nCuenta pedida"));
  // Its click goes through the number field.
  barra.MouseXBarra = 195;
  barra.vsBarraMesasClick();
  EXPECT_EQ(cambios, QList<int>{20});
  EXPECT_EQ(Numero()->text(), QStringLiteral("20"));
  EXPECT_FALSE(ventana->MesaFijada);
}

TEST_F(SeleccionaMesa, EditoresDeLaPaginaDeDisenoYQR) {
  Crear();
  TMesaButton* diseno = ventana->PanelPersonalizable1->AgregarMesa(ventana->PanelPersonalizable1->AreaBotones(),
                                                                   QStringLiteral("2"), 2, QString(), 0, 0, 90, 90,
                                                                   false, false, 1);
  ventana->PanelPersonalizable1ClickDataButton(diseno);
  ventana->PanelPersonalizable1EditTabs();
  Numero()->setText(QStringLiteral("4"));
  ventana->sbQRClick();
  EXPECT_EQ(modales, (QStringList{QStringLiteral("TfrmEditarBotonDeMesa"), QStringLiteral("TfrmEditarTabsPanelInteligente"),
                                  QStringLiteral("TfrmQRMesas")}));
  EXPECT_EQ(mesaQR, 4);
  // A layout table button chooses its table like the picker's own.
  ventana->ClickBtnMesa(diseno);
  EXPECT_EQ(cambios, QList<int>{2});
}

}  // namespace
