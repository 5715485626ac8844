// The widget routines of the shared-utilities module, on real widgets (offscreen platform).
#include "data/ui/globales_ui.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Runs the widget routines on real widgets and checks the sizes, fonts, focus, items and colours
// they leave behind. Several of them work through process-wide state: the Zoom variable, the
// accent colours and callbacks that the program installs. Tests install lambdas that record what a
// routine passes on, and the fixture puts the shared state back after each test so that one does
// not affect the next. Tests of plain calculations need none of this and do without the fixture.
class GlobalesUI : public EntornoDatos {
protected:
  // The installed lambdas hold references to locals of the finished test, so they must be replaced
  // by empty ones before anything can call them again. The base class tears down last, once the
  // shared state is back to zoom 100 and the orange scheme.
  void TearDown() override {
    InstalarAplicarTemaFormulario({});
    InstalarVentanaSeleccionaOpcion({});
    InstalarGanchosComboLite({});
    Zoom = 100;
    AplicarEsquemaColores("naranja");
    EntornoDatos::TearDown();
  }
};

}  // namespace

// Halves go to the even neighbour: 90 at 55 % is 49.5 and gives 50, 10 at 25 % is 2.5 and gives 2,
// and 10 at 35 % is 3.5 and gives 4. Other fractions round as usual, so 105.6 gives 106.
TEST(ZoomUI, PuntosPorPulgadaRedondeaLaMitadAlPar) {
  const struct {
    int dpi, zoom, esperado;
  } casos[] = {
      {96, 100, 96}, {96, 125, 120}, {96, 110, 106}, {96, 75, 72}, {90, 55, 50}, {10, 25, 2}, {10, 35, 4},
  };
  for (const auto& c : casos) EXPECT_EQ(PuntosPorPulgadaConZoom(c.dpi, c.zoom), c.esperado) << c.dpi << " x " << c.zoom;
}

TEST_F(GlobalesUI, AplicarZoomEscalaFuentesYControlesConservandoElAncho) {
  QWidget formulario;
  // The expected sizes below are written for 96 dots per inch, so other screens skip the test.
  if (formulario.logicalDpiY() != 96) GTEST_SKIP() << "la pantalla no tiene 96 ppp";
  QFont base = formulario.font();
  base.setPointSize(10);
  formulario.setFont(base);
  formulario.resize(400, 300);
  auto* propia = new QLabel("propia", &formulario);
  QFont grande = propia->font();
  // An explicit size is not inherited from the window, so this label has to be scaled by itself:
  // 12 points become 18.
  grande.setPointSize(12);
  propia->setFont(grande);
  propia->setGeometry(10, 20, 100, 30);
  auto* soloNegrita = new QLabel("negrita", &formulario);
  // Only the weight is set here; the size still comes from the window. Scaling the label as well
  // as the window would give 22.5 points where 15 is expected.
  QFont negrita;
  negrita.setBold(true);
  soloNegrita->setFont(negrita);
  auto* panel = new QWidget(&formulario);
  panel->setGeometry(0, 100, 200, 100);
  // The layout decides where this label goes, so the test checks its minimum size and not its
  // geometry.
  auto* enLayout = new QLabel("en layout", panel);
  enLayout->setMinimumSize(40, 20);
  (new QVBoxLayout(panel))->addWidget(enLayout);

  Zoom = 150;
  AplicarZoom(&formulario);
  // The window keeps its width and grows only in height, 300 to 450, while the free label inside
  // it is scaled in position and in both dimensions.
  EXPECT_EQ(formulario.width(), 400);
  EXPECT_EQ(formulario.height(), 450);
  EXPECT_DOUBLE_EQ(formulario.font().pointSizeF(), 15);
  EXPECT_DOUBLE_EQ(propia->font().pointSizeF(), 18);
  EXPECT_EQ(propia->geometry(), QRect(15, 30, 150, 45));
  // A font that sets only its weight follows the window's size once, not twice.
  EXPECT_DOUBLE_EQ(soloNegrita->font().pointSizeF(), 15);
  EXPECT_TRUE(soloNegrita->font().bold());
  EXPECT_EQ(enLayout->minimumSize(), QSize(60, 30));

  // At 100 the factor is 1. The label stays at its enlarged geometry, which shows that the call
  // works from current sizes and does not return to the original ones.
  Zoom = 100;
  const QRect antes = propia->geometry();
  AplicarZoom(&formulario);
  EXPECT_EQ(propia->geometry(), antes);
}

TEST_F(GlobalesUI, CopiarItemMenuCopiaTodoYRecursivamente) {
  QAction origen;
  origen.setObjectName("miArchivo");
  origen.setText("&Archivo");
  origen.setShortcut(QKeySequence("Ctrl+A"));
  origen.setCheckable(true);
  origen.setChecked(true);
  QMenu submenu;
  QAction* abrir = submenu.addAction("Abrir");
  abrir->setObjectName("miAbrir");
  // A third level, hung below "Más", shows that the copy goes deeper than the direct children.
  QMenu subsub;
  QAction* reciente = subsub.addAction("Reciente");
  reciente->setObjectName("miReciente");
  QAction* conSub = submenu.addAction("Más");
  conSub->setObjectName("miMas");
  conSub->setMenu(&subsub);
  origen.setMenu(&submenu);
  int clicsOrigen = 0, clicsReciente = 0;
  QObject::connect(&origen, &QAction::triggered, [&] { ++clicsOrigen; });
  QObject::connect(reciente, &QAction::triggered, [&] { ++clicsReciente; });

  // The copy has no parent, so the caller must delete it. Being declared last, it is destroyed
  // before the source action and its menus.
  std::unique_ptr<QAction> copia(CopiarItemMenu(&origen));
  ASSERT_TRUE(copia);
  EXPECT_EQ(copia->parent(), nullptr);
  EXPECT_EQ(copia->objectName(), QString("miArchivoCopia"));
  EXPECT_EQ(copia->text(), QString("&Archivo"));
  EXPECT_EQ(copia->shortcut(), QKeySequence("Ctrl+A"));
  EXPECT_TRUE(copia->isChecked());
  ASSERT_NE(copia->menu(), nullptr);
  // Sharing the source's menu would pass the text checks below, so the copy must have a menu
  // object of its own.
  EXPECT_NE(copia->menu(), &submenu);
  const QList<QAction*> hijos = copia->menu()->actions();
  ASSERT_EQ(hijos.size(), 2);
  EXPECT_EQ(hijos[0]->objectName(), QString("miAbrirCopia"));
  EXPECT_EQ(hijos[1]->objectName(), QString("miMasCopia"));
  ASSERT_NE(hijos[1]->menu(), nullptr);
  // value(0) gives a null pointer on an empty list, which the next assertion reports, where
  // operator[] would be out of range.
  QAction* copiaReciente = hijos[1]->menu()->actions().value(0);
  ASSERT_NE(copiaReciente, nullptr);
  EXPECT_EQ(copiaReciente->text(), QString("Reciente"));

  // The counters are connected only to the source actions, so they move only if triggering a copy
  // triggers its source, at the top level and two menus down.
  copia->trigger();
  copiaReciente->trigger();
  EXPECT_EQ(clicsOrigen, 1);
  EXPECT_EQ(clicsReciente, 1);
  EXPECT_TRUE(origen.isChecked());  // the source keeps its own state
}

TEST_F(GlobalesUI, EnfocarEditConservaElCursor) {
  QWidget ventana;
  auto* otro = new QLineEdit(&ventana);
  auto* edit = new QLineEdit("12345", &ventana);
  auto* apagado = new QLineEdit("abc", &ventana);
  (new QVBoxLayout(&ventana))->addWidget(otro);
  ventana.layout()->addWidget(edit);
  ventana.layout()->addWidget(apagado);
  apagado->setEnabled(false);
  ventana.show();
  // Focus starts elsewhere so that the move to the edit can be seen. The test asks the window for
  // its focusWidget(), which does not depend on the window being active.
  otro->setFocus();
  edit->setCursorPosition(2);

  EnfocarEditConservandoCursor(edit);
  EXPECT_EQ(ventana.focusWidget(), edit);
  EXPECT_EQ(edit->cursorPosition(), 2);

  apagado->setCursorPosition(1);
  // A disabled edit cannot take the focus: it stays where it was, and the cursor of the disabled
  // edit does not move either.
  EnfocarEditSinPerderCursor(apagado);
  EXPECT_EQ(ventana.focusWidget(), edit);
  EXPECT_EQ(apagado->cursorPosition(), 1);
}

TEST_F(GlobalesUI, AplicarEncabezadoUsaElTemaConEncabezado) {
  CapturarLog();
  QWidget ventana;
  ventana.setObjectName("frmPrueba");
  // With no theme routine installed the call must not throw; it logs the object name of the window
  // instead.
  EXPECT_NO_THROW(AplicarEncabezado(&ventana));
  EXPECT_TRUE(m_canal[0]->Contiene("frmPrueba"));
  QWidget* recibido = nullptr;
  bool conEncabezado = false;
  InstalarAplicarTemaFormulario([&](QWidget* w, bool encabezado) {
    recibido = w;
    conEncabezado = encabezado;
  });
  AplicarEncabezado(&ventana);
  EXPECT_EQ(recibido, &ventana);
  EXPECT_TRUE(conEncabezado);
}

TEST_F(GlobalesUI, SeleccionarOpcionArmaLaListaYDevuelveLaClave) {
  EXPECT_EQ(SeleccionarOpcion("Pago", "1:Efectivo"), QString());  // no window installed

  QString titulo;
  QList<TOpcionSeleccion> opciones;
  // The lambda reads this variable by reference, so changing it below changes the window's answer
  // without installing it again.
  std::optional<QString> respuesta = QString("2");
  InstalarVentanaSeleccionaOpcion([&](const QString& t, const QList<TOpcionSeleccion>& o) {
    titulo = t;
    opciones = o;
    return respuesta;
  });
  // The title is trimmed, and the two blank entries between semicolons are dropped, leaving three
  // options. The key is the text before the first colon, so "2:Tarjeta: Visa" has key "2" and
  // keeps its full text. An entry without a colon is its own key.
  EXPECT_EQ(SeleccionarOpcion("  Forma de pago ", "1:Efectivo;; ;2:Tarjeta: Visa;Otro"), QString("2"));
  EXPECT_EQ(titulo, QString("Forma de pago"));
  ASSERT_EQ(opciones.size(), 3);
  EXPECT_EQ(opciones[0].Texto, QString("1:Efectivo"));
  EXPECT_EQ(opciones[0].Clave, QString("1"));
  EXPECT_EQ(opciones[1].Texto, QString("2:Tarjeta: Visa"));
  EXPECT_EQ(opciones[1].Clave, QString("2"));
  EXPECT_EQ(opciones[2].Clave, QString("Otro"));

  // A blank title is replaced by a default one.
  SeleccionarOpcion("   ", "a");
  EXPECT_EQ(titulo, QString("Seleccione una Opción"));
  // Answers are cut to 255 characters.
  respuesta = QString(300, 'k');
  EXPECT_EQ(SeleccionarOpcion("t", "a").size(), 255);
  // No value stands for a window closed without a choice, and it comes back as an empty string.
  respuesta.reset();
  EXPECT_EQ(SeleccionarOpcion("t", "a"), QString());
}

TEST_F(GlobalesUI, CargarComboDesdeDataSet) {
  AbrirBaseGlobal();
  Ejecutar("CREATE TABLE Provincias (id INTEGER, sDescripcion VARCHAR(40))");
  Ejecutar("INSERT INTO Provincias VALUES (2, 'Córdoba'), (6, 'Buenos Aires')");
  TQuerySQL datos;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT id, sDescripcion FROM Provincias ORDER BY id", datos));
  // The dataset is left on its last row on purpose: both rows are expected, so loading has to
  // start from the first one.
  datos.Last();

  QComboBox combo;
  combo.addItem("previo", "0");
  CargarComboDesdeDataSet(&combo, datos, "id", "sDescripcion");
  // Items already in the combo are kept, one plus two rows, and the selection ends on index 0, the
  // earlier item.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(1), QString("Córdoba"));
  EXPECT_EQ(combo.itemData(2).toString(), QString("6"));
  EXPECT_EQ(combo.currentIndex(), 0);

  // The program's own combo, through the kit's calls.
  QWidget lite;
  // A plain QWidget is no QComboBox, so its items have to arrive through the installed callbacks,
  // which note each key and text and the index that is set.
  QStringList agregados;
  int indice = -1;
  TGanchosComboLite ganchos;
  ganchos.AgregarItem = [&](QWidget* c, const QString& texto, const QString& clave) {
    EXPECT_EQ(c, &lite);
    agregados << clave + "=" + texto;
    return true;
  };
  ganchos.EstablecerIndice = [&](QWidget*, int i) {
    indice = i;
    return true;
  };
  InstalarGanchosComboLite(ganchos);
  CargarComboDesdeDataSet(&lite, datos, "id", "sDescripcion");
  EXPECT_EQ(agregados, QStringList({"2=Córdoba", "6=Buenos Aires"}));
  EXPECT_EQ(indice, 0);

  // A dataset without rows must add nothing.
  TQuerySQL vacio;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT id, sDescripcion FROM Provincias WHERE id < 0", vacio));
  QComboBox otro;
  CargarComboDesdeDataSet(&otro, vacio, "id", "sDescripcion");
  EXPECT_EQ(otro.count(), 0);
}

TEST(ColoresUI, AclararColorYContraste) {
  // The percentage is the part of the distance to 255 that is added to each channel: 20 % of 255
  // is 51. Halves round up, so 100 at 50 % is 177.5 and gives 178.
  EXPECT_EQ(AclararColor(Qt::black, 20), QColor(51, 51, 51));
  EXPECT_EQ(AclararColor(QColor(100, 150, 200), 50), QColor(178, 203, 228));
  EXPECT_EQ(AclararColor(QColor(10, 20, 30), 0), QColor(10, 20, 30));
  EXPECT_EQ(AclararColor(QColor(10, 20, 30), 100), QColor(255, 255, 255));
  EXPECT_EQ(AclararColor(QColor::fromHsv(0, 0, 0), 20), QColor(51, 51, 51));

  EXPECT_EQ(ColorFuenteContraste(Qt::white), QColor(Qt::black));
  EXPECT_EQ(ColorFuenteContraste(QColor(0xFF, 0xC1, 0x07)), QColor(Qt::black));
  EXPECT_EQ(ColorFuenteContraste(QColor(0x30, 0x3E, 0x9F)), QColor(Qt::white));
  EXPECT_EQ(ColorFuenteContraste(Qt::black), QColor(Qt::white));
  // An invalid colour gets white text, as black does.
  EXPECT_EQ(ColorFuenteContraste(QColor()), QColor(Qt::white));
}

TEST_F(GlobalesUI, EsquemasDeColorPorNombreSinMayusculas) {
  AplicarEsquemaColores("Purpura Real");
  EXPECT_EQ(ColorAcento, QColor(0xCF, 0xCA, 0xE1));
  // The light accent is derived from the main one, lightened by 20 %.
  EXPECT_EQ(ColorAcentoClaro, AclararColor(QColor(0xCF, 0xCA, 0xE1), 20));
  AplicarEsquemaColores("GRIS CON CHOCOLATE");
  EXPECT_EQ(ColorAcento, QColor(0x4D, 0x44, 0x3E));
  AplicarEsquemaColores("Mostrova");
  EXPECT_EQ(ColorAcento, QColor(0xFB, 0x3F, 0x1A));
  EXPECT_EQ(ColorAcentoClaro, AclararColor(QColor(0xFB, 0x3F, 0x1A), 20));
  AplicarEsquemaColores("Sistema");
  // Comparing QColor values also compares their colour model, so the palette colour is converted
  // to RGB first.
  EXPECT_EQ(ColorAcento, QApplication::palette().color(QPalette::Active, QPalette::Highlight).toRgb());
}

TEST(PlataformaUI, NombraElComplementoGraficoEnUso) {
  // The text must end with the name of the running Qt platform plugin and a closing bracket, for
  // example " offscreen)".
  EXPECT_TRUE(ObtenerPlataforma().endsWith(" " + QGuiApplication::platformName() + ")")) << ObtenerPlataforma().toStdString();
}
