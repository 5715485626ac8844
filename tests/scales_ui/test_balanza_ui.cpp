// The weighing counter over the demo catalogue: the keypad, the scale readings arming and
// disarming the automatic label on the IPP sample printer, the manual print with its messages,
// the search, the main window's filter given back and the panel layout kept in its file.
#include "scales/ui/uBalanzaUI.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "kit/PanelPersonalizable.h"
#include "kit/SmallControls.h"
#include "kit/uventanas.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/catalogo_demo_prueba.h"
#include "tests/support/impresoras_prueba.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <gtest/gtest.h>

namespace {

// Must match the demo catalogue's name exactly: it is typed into the search, compared with the
// product label and used to look up the id.
const QString kQueso = QStringLiteral("QUESO DE MAQUINA X KG");

// Runs the counter over an in-memory copy of the demo products, with scale readings taken from a
// queue. A test pushes values through Leer, which calls the timer's handler by hand, so readings
// are handled in order without waiting for real time. The weight limit and the bar code settings
// are globals that SetUp saves and TearDown puts back.
class BalanzaUI : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "ProductosExtendido", "Familias"}));
    // The table gets its columns first and is then filled with the rows.
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    // The main window holds a pointer to this fixture's table, so TearDown uninstalls it before
    // the table is destroyed.
    InstalarVentanaPrincipalCatalogo(std::make_shared<TVentanaConTabla>(QStringLiteral("Productos"), &productos));
    // Saved before any test changes it, as the label test does.
    limite = LimiteDePesoBalanza;
    ajustes = {CodeBarIncio, CodeBarContiene, CodeBarFormato, CodeBarDecimales};
    CodeBarIncio = QStringLiteral("20");
    CodeBarContiene = 1;  // the label carries the weight
    CodeBarFormato = 1;
    // Mimics a scale reading: a notice, the value, then a blank notice. With the queue empty it
    // returns -1, which the window takes as "no change", so a tick of the window's own timer does
    // not alter the weight.
    InstalarLecturaPesoBalanzaUI([this](const std::function<void(const QString&)>& Aviso) {
      Aviso(QStringLiteral("Leyendo balanza serial"));
      double l = -1;
      if (!lecturas.empty()) l = lecturas.front(), lecturas.pop_front();
      Aviso(QString());
      return l;
    });
  }
  void TearDown() override {
    // The window goes first, since it may still use the reading hook, the main window and the
    // product table.
    ventana.reset();
    InstalarLecturaPesoBalanzaUI({});
    InstalarVentanaPrincipalCatalogo(nullptr);
    LimiteDePesoBalanza = limite;
    // The order has to be the one used to fill the tuple; three of the four are plain ints, so a
    // swap would compile unnoticed.
    std::tie(CodeBarIncio, CodeBarContiene, CodeBarFormato, CodeBarDecimales) = ajustes;
    EntornoNube::TearDown();
  }

  void Abrir() {
    ventana = std::make_unique<TfrmBalanzaUI>();
    ventana->show();
    QCoreApplication::processEvents();
  }
  // The cheese chosen through the search, as the operator does: its name and Enter.
  void ElegirQueso() {
    ventana->edtProducto->setFocus();
    ventana->edtProducto->setText(kQueso);
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_TRUE(ventana->ProductosGrid->isVisible());
    ASSERT_GE(ventana->ProductosGrid->rowCount(), 1);
    QTest::keyClick(ventana->edtProducto, Qt::Key_Return);
    ASSERT_EQ(ventana->lblProducto->text(), kQueso);
  }
  void Tecla(const QString& t) {
    // btn1 is the decimal point, numX removes the last character and numM clears the weight; any
    // other text is taken as a digit and used as an index into num.
    QToolButton* b = t == QLatin1String(".")   ? ventana->btn1
                     : t == QLatin1String("X") ? ventana->numX
                     : t == QLatin1String("M") ? ventana->numM
                                               : ventana->num[t.toInt()];
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
  }
  void Leer(std::initializer_list<double> l) {
    for (double v : l) {
      lecturas.push_back(v);
      // One reading is queued and consumed per call, so Leer({0.5, 0.51}) acts as two timer ticks
      // in a row.
      ventana->Timer1Timer();
    }
  }
  std::unique_ptr<TImpresoraIPPPrueba> Impresora() {
    try {
      // The printer's constructor throws when it cannot be set up; the null result lets the tests
      // skip instead of fail.
      return std::make_unique<TImpresoraIPPPrueba>(QStringLiteral("Balanza"));
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  void ElegirImpresora(const QString& Nombre) {
    ventana->cbImpresoras->clear();
    // The sample printer is placed second, so a window that ignored the choice and used the first
    // entry would be caught.
    ventana->cbImpresoras->addItems({QStringLiteral("Otra"), Nombre});
    ventana->cbImpresoras->setCurrentIndex(1);
  }

  TMemTable productos;
  std::unique_ptr<TfrmBalanzaUI> ventana;
  std::deque<double> lecturas;
  // SetUp overwrites this value; it matters only if SetUp stops before that, because TearDown
  // still runs.
  int limite = 15;
  std::tuple<QString, int, int, int> ajustes;
};

// The weight is shown with the locale's decimal separator, so expected texts are built with it.
QString Sep() { return QLocale().decimalPoint(); }

}  // namespace

TEST_F(BalanzaUI, ElTeclado) {
  Abrir();
  // Typed keys and the text they must leave. A leading zero is kept ("05"), a point typed first
  // gets a zero before it, a second point is ignored, and X on a single digit leaves the text
  // empty rather than "0".
  struct Caso {
    QStringList teclas;
    QString peso;
  } casos[] = {
      {{"5"}, "5"},
      {{"0", "5"}, "05"},
      {{".", "5"}, "0" + Sep() + "5"},
      {{"1", ".", ".", "2", "5"}, "1" + Sep() + "25"},
      {{"5", "X"}, ""},
      {{"1", "2", "X", "3"}, "13"},
      {{"7", "M", "4"}, "4"},
  };
  for (const Caso& c : casos) {
    // Clears what the previous case left, so the cases do not depend on their order.
    Tecla(QStringLiteral("M"));
    for (const QString& t : c.teclas) Tecla(t);
    EXPECT_EQ(ventana->lblPeso->text(), c.peso) << c.teclas.join(' ').toStdString();
  }
  // The last case leaves a weight of 4, yet the total is zero because no product has been chosen.
  EXPECT_EQ(ventana->lblTotal->text(), FormatearImporte(0));

  // The keyboard types the same, with or without the keys enabled; not into the search.
  Tecla(QStringLiteral("M"));
  // Automatic reading disables the digit buttons, but the point and the automatic print box stay
  // enabled.
  ventana->chkLeerAutoPrecio->click();
  EXPECT_FALSE(ventana->num[3]->isEnabled());
  EXPECT_TRUE(ventana->btn1->isEnabled());
  EXPECT_TRUE(ventana->chkImprimirAuto->isEnabled());
  // The focus is moved off the search box, where the keys would be taken as search text, as the
  // end of this test shows.
  ventana->btnImprimirBarCode->setFocus();
  QTest::keyClick(ventana.get(), Qt::Key_3);
  QTest::keyClick(ventana.get(), Qt::Key_Period);
  QTest::keyClick(ventana.get(), Qt::Key_2);
  QTest::keyClick(ventana.get(), Qt::Key_Backspace);
  QTest::keyClick(ventana.get(), Qt::Key_5);
  // 3, point, 2, backspace, 5 leaves 3.5: backspace removed the 2.
  EXPECT_EQ(ventana->lblPeso->text(), "3" + Sep() + "5");
  ventana->edtProducto->setFocus();
  QTest::keyClick(ventana->edtProducto, Qt::Key_7);
  // The 7 went into the search box and the weight did not change.
  EXPECT_EQ(ventana->lblPeso->text(), "3" + Sep() + "5");
  EXPECT_EQ(ventana->edtProducto->text(), "7");
}

TEST_F(BalanzaUI, LasLecturasImprimenUnaEtiquetaPorPesada) {
  auto impresora = Impresora();
  if (!impresora) GTEST_SKIP() << "no IPP sample printer here";
  // Puts the limit between the weights used here: 1.25 is accepted and 120 is over it.
  LimiteDePesoBalanza = 100;
  Abrir();
  ElegirImpresora(impresora->Nombre());
  ASSERT_NO_FATAL_FAILURE(ElegirQueso());
  ventana->chkLeerAutoPrecio->click();
  ventana->chkImprimirAuto->click();

  Leer({0.5});
  // Kept now because the window clears UltimaEtiqueta later; the 13 characters are the full bar
  // code.
  const QString codigo = ventana->UltimaEtiqueta;
  EXPECT_EQ(codigo.size(), 13);
  // The recalculation after the new weight shows the code again over the printing notice.
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Codigo: ") + codigo);
  // The scale has not gone back to zero, so these readings belong to the same weighing: the shown
  // weight follows to 0.51, but no second label is printed.
  Leer({0.5, 0.51});
  EXPECT_EQ(ventana->lblPeso->text(), "0" + Sep() + "51");
  EXPECT_TRUE(ventana->lblInfo->text().startsWith(QStringLiteral("Codigo: ")));
  QStringList hechos = impresora->EsperarTrabajos(1);
  ASSERT_EQ(hechos.size(), 1);
  // The label's code scans back as the weight that armed it.
  QString producto;
  // Filled in by the decoding below; the product code is used again to work out the second label's
  // expected code.
  Currency cantidad, importe;
  DecodificarCodigoPesable(codigo, producto, cantidad, importe);
  EXPECT_EQ(cantidad, *Currency::DesdeTexto(QStringLiteral("0.5")));
  EXPECT_TRUE(impresora->Contenido(hechos[0]).contains(codigo.toLatin1()));

  // The zero ends the weighing and arms the next label, and 0.6 prints it.
  Leer({0, 0.6});
  hechos = impresora->EsperarTrabajos(2);
  ASSERT_EQ(hechos.size(), 2);
  // Currency counts in ten-thousandths, so the raw value 6000 is 0.6.
  EXPECT_TRUE(impresora->Contenido(hechos[1]).contains(CodificarCodigoPesable(producto, Currency::DesdeBruto(6000)).toLatin1()));

  // The screenshot: the weighed cheese with its code.
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("balanza")));

  // Above the limit reads 0 and arms again; -1 changes nothing.
  Leer({120});
  EXPECT_EQ(ventana->lblPeso->text(), "0");
  EXPECT_TRUE(ventana->UltimaEtiqueta.isEmpty());
  Leer({-1});
  EXPECT_EQ(ventana->lblPeso->text(), "0");
  // Other negative readings count as zero, unlike -1, which leaves the weight as it was.
  Leer({-3});
  EXPECT_EQ(ventana->lblPeso->text(), "0");
  EXPECT_EQ(impresora->Trabajos().size(), 2);

  // With no printer chosen the automatic label waits and says so.
  ventana->cbImpresoras->setCurrentIndex(-1);
  // A new weighing that would print if a printer were chosen. The job count stays at 2 and the
  // notice goes to the info label.
  Leer({1.25});
  EXPECT_EQ(ventana->lblInfo->text(), QStringLiteral("Seleccione una impresora de la lista"));
  EXPECT_EQ(impresora->Trabajos().size(), 2);
  // The automatic path must not open message boxes, since nobody may be there to answer them
  // between weighings.
  EXPECT_TRUE(mensajes.empty());

}

TEST_F(BalanzaUI, LaImpresionManual) {
  auto impresora = Impresora();
  if (!impresora) GTEST_SKIP() << "no IPP sample printer here";
  Abrir();
  ElegirImpresora(impresora->Nombre());
  // Neither a product nor a weight yet. The first message is about the weight, so that is what the
  // window complains of first.
  ventana->btnImprimirBarCode->click();
  ASSERT_NO_FATAL_FAILURE(ElegirQueso());
  ventana->btnImprimirBarCode->click();  // weight 0
  Tecla(QStringLiteral("1"));
  ventana->cbImpresoras->setCurrentIndex(-1);
  // F10 does the same as the print button; here the weight is 1 and only the printer is missing.
  QTest::keyClick(ventana.get(), Qt::Key_F10);
  ASSERT_EQ(mensajes.size(), 3u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Peso del producto mayor a cero."));
  EXPECT_EQ(mensajes[1].Texto, QStringLiteral("Peso del producto mayor a cero."));
  EXPECT_EQ(mensajes[2].Texto, QStringLiteral("Seleccione una impresora de la lista"));

  ventana->cbImpresoras->setCurrentIndex(1);
  // The confirmation is answered No once and Yes once. Both presses ask, which brings the messages
  // from 3 to 5, but just one job may reach the printer.
  responderNo = true;
  ventana->btnImprimirBarCode->click();
  responderNo = false;
  ventana->btnImprimirBarCode->click();
  ASSERT_EQ(mensajes.size(), 5u);
  EXPECT_EQ(mensajes[3].Titulo, QString::fromUtf8("Confirmación"));
  EXPECT_EQ(mensajes[3].Texto, QString::fromUtf8("¿Desea imprimir 1 etiqueta(s)? "));
  const QStringList hechos = impresora->EsperarTrabajos(1);
  ASSERT_EQ(hechos.size(), 1);
  EXPECT_EQ(impresora->Trabajos().size(), 1);
  // The price came by search as plain number text.
  EXPECT_EQ(ventana->lblPrecio->text(), QString::number(ventana->PrecioProducto));
  EXPECT_TRUE(impresora->Contenido(hechos[0]).startsWith(QByteArray::fromHex("1D4802")));
}

TEST_F(BalanzaUI, LaBusquedaDevuelveElFiltroDeLaVentanaPrincipal) {
  // The main window's own filter on the table that the counter also searches; it must be found
  // unchanged once the counter closes.
  productos.SetFilter(QStringLiteral("sNombre LIKE '*COCA*'"));
  productos.SetFiltered(true);
  // Counted with the filter on, so the last check also shows that the visible rows are the same as
  // before.
  const int antes = productos.RecordCount();
  Abrir();
  ventana->edtProducto->setFocus();
  // Typed in lower case although the catalogue name is in capitals.
  ventana->edtProducto->setText(QStringLiteral("queso"));
  EXPECT_TRUE(ventana->ProductosGrid->isVisible());
  EXPECT_GE(ventana->ProductosGrid->rowCount(), 1);
  EXPECT_EQ(ventana->ProductosGrid->columnCount(), 4);
  // Escape hides the results and hands the focus to the print button, ready for the next step.
  QTest::keyClick(ventana->edtProducto, Qt::Key_Escape);
  EXPECT_FALSE(ventana->ProductosGrid->isVisible());
  EXPECT_TRUE(ventana->btnImprimirBarCode->hasFocus());
  // Emptying the box must not open the grid with the whole catalogue.
  ventana->edtProducto->setText(QString());
  EXPECT_FALSE(ventana->ProductosGrid->isVisible());
  ventana->btnAceptar->click();
  EXPECT_EQ(productos.Filter(), QStringLiteral("sNombre LIKE '*COCA*'"));
  EXPECT_TRUE(productos.Filtered());
  EXPECT_EQ(productos.RecordCount(), antes);
}

TEST_F(BalanzaUI, ElPanelGuardaSuDisposicion) {
  EXPECT_TRUE(TfrmBalanzaUI::ArchivoPanel().endsWith(QStringLiteral("_balanza.json")));
  Abrir();
  TPanelPersonalizable* p = ventana->PanelPersonalizable1;
  p->AsignarPestanias({QStringLiteral("Balanza"), QStringLiteral("Quesos")});
  p->AgregarBoton(p->AreaBotones(), kQueso, 0, QStringLiteral("1"), 0, 0, 100, 60, 0xFFE0B0, 0, QString(), 0, false);
  p->AgregarBoton(p->AreaBotones(), QStringLiteral("FIAMBRES"), 2, QStringLiteral("FIAMBRES"), 110, 0, 100, 60,
                  0xFFE0B0, 0, QString(), 0, false);
  p->GuardarConfiguracion();
  // The first window is destroyed before another is opened, so the two buttons and the tab names
  // can only come from the saved layout.
  ventana.reset();
  Abrir();
  EXPECT_EQ(ventana->PanelPersonalizable1->CantidadBotones(), 2);
  EXPECT_EQ(ventana->PanelPersonalizable1->Pestanias(), QStringList({QStringLiteral("Balanza"), QStringLiteral("Quesos")}));

  // The factory opens it under its name.
  InstalarBalanzaUI();
  // The caller owns the created window; the size checked below is the one it has before being
  // shown.
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmBalanzaUI")));
  ASSERT_NE(qobject_cast<TfrmBalanzaUI*>(w.get()), nullptr);
  EXPECT_EQ(w->size(), QSize(952, 554));
}

TEST_F(BalanzaUI, LosBotonesDelPanel) {
  QString id;
  // Looks up the product's id by its exact name. The loop leaves the table past its last row, and
  // the window is opened after that.
  for (productos.First(); !productos.Eof(); productos.Next())
    if (productos.FieldByName(QStringLiteral("sNombre")).AsString() == kQueso)
      id = productos.FieldByName(QStringLiteral("id")).AsString();
  ASSERT_FALSE(id.isEmpty());
  Abrir();
  TPanelPersonalizable* p = ventana->PanelPersonalizable1;
  // This button carries the same valid id as the cheese button below, so its caption alone must
  // keep it from choosing a product.
  QWidget* atras =
      p->AgregarBoton(p->AreaBotones(), QString::fromUtf8("<- Atrás"), 0, id, 0, 0, 100, 60, 0xFFE0B0, 0, QString(), 0, false);
  ventana->PanelPersonalizable1ClickButtonProducto(atras);
  EXPECT_EQ(ventana->lblProducto->text(), QStringLiteral("(NO HAY PRODUCTO SELECCIONADO)"));
  EXPECT_TRUE(ventana->IdProducto.isEmpty());

  // The panel shows the price as an amount, and the weight shown is recalculated.
  Tecla(QStringLiteral("2"));
  QWidget* queso = p->AgregarBoton(p->AreaBotones(), QStringLiteral("QUESO"), 0, id, 110, 0, 100, 60, 0xFFE0B0, 0,
                                   QString(), 0, false);
  ventana->PanelPersonalizable1ClickButtonProducto(queso);
  EXPECT_EQ(ventana->IdProducto, id);
  EXPECT_EQ(ventana->lblProducto->text(), kQueso);
  EXPECT_EQ(ventana->lblPrecio->text(), FormatearImporte(ventana->PrecioProducto));
  EXPECT_EQ(ventana->lblTotal->text(), FormatearImporte(2 * ventana->PrecioProducto));
  // The code starts with the prefix 20 that SetUp put in CodeBarIncio.
  EXPECT_TRUE(ventana->lblInfo->text().startsWith(QStringLiteral("Codigo: 20")));
  // The focus ends on the print button, so keys typed next go to the weight and not to the search
  // box.
  EXPECT_TRUE(ventana->btnImprimirBarCode->hasFocus());
}
