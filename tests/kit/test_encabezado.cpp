// Form theming, the rounded buttons' primary look, the header bar and the start-up splash, on
// real widgets (offscreen platform).
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "kit/usplash.h"
#include "data/ui/globales_ui.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Runs each test against a known theme. The theme and its hooks are shared by the whole process,
// so SetUp drops any earlier theme before configuring a new one and TearDown undoes everything.
class TemaFormulario : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    LiberarTema();
    // A fixed answer keeps the desktop's own dark mode setting from affecting the tests.
    InstalarLectorModoOscuro([] { return false; });
    // The pretended screen is larger than the forms here, so none gets shrunk unless a test
    // installs a smaller one.
    InstalarTamanoPantalla([](QWidget*) { return QSize(4000, 3000); });
    ConfigurarTema(nullptr, "Purpura Real", "Claro", 100);
  }
  void TearDown() override {
    InstalarTamanoPantalla({});
    InstalarLectorModoOscuro({});
    InstalarAplicarTemaFormulario({});
    LiberarTema();
    EntornoDatos::TearDown();
  }
};

// Sizes are set in pixels, so pixelSize() gives back the same number whatever the screen's
// resolution; with a point size it would return -1.
QFont ConAltura(int pixeles) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixeles);
  return f;
}

}  // namespace

TEST_F(TemaFormulario, LasFuentesSeAgrandanUnaSolaVezConElZoomDeTexto) {
  // The zoom is a percentage added to each font: 20 x 1.2 = 24 and 30 x 1.2 = 36. Fonts under 16
  // pixels are raised to 16 first.
  ZoomFuentes = 20;
  QWidget formulario;
  auto* panel = new QWidget(&formulario);
  panel->setFont(ConAltura(20));
  // This label has no font of its own and follows the panel's. Enlarging it separately as well
  // would give 24 x 1.2 = 28.8.
  auto* heredada = new QLabel("hereda del panel", panel);
  auto* chica = new QLabel("doce", &formulario);
  chica->setFont(ConAltura(12));
  auto* grande = new QLineEdit(&formulario);
  grande->setFont(ConAltura(30));
  auto* boton = new TBCButton(&formulario);
  boton->setFont(ConAltura(20));

  AplicarTemaFormulario(&formulario);
  // The tag 99 marks a form whose fonts were already enlarged.
  EXPECT_EQ(Tag(&formulario), 99);
  EXPECT_EQ(chica->font().pixelSize(), 19);  // max(12, 16) x 1.2 = 19.2
  EXPECT_EQ(panel->font().pixelSize(), 24);
  EXPECT_EQ(heredada->font().pixelSize(), 24) << "a font inherited from the parent is enlarged once";
  EXPECT_EQ(grande->font().pixelSize(), 36);
  // This button keeps a font height for each of its three looks, and they must agree or the text
  // would change size under the mouse.
  const int alturaBC = boton->Normal.AlturaFuente;
  EXPECT_GT(alturaBC, 0);
  EXPECT_EQ(boton->Hover.AlturaFuente, alturaBC);
  EXPECT_EQ(boton->Presionado.AlturaFuente, alturaBC);

  // A second pass must find the mark and leave the fonts alone; otherwise 24 would grow to 28.8.
  AplicarTemaFormulario(&formulario);  // shown again
  EXPECT_EQ(chica->font().pixelSize(), 19);
  EXPECT_EQ(heredada->font().pixelSize(), 24);
  EXPECT_EQ(grande->font().pixelSize(), 36);

  // With no zoom the 16 pixel minimum does not apply either: 12 stays 12, and the form is not
  // marked.
  ZoomFuentes = 0;
  QWidget sinZoom;
  auto* etiqueta = new QLabel("x", &sinZoom);
  etiqueta->setFont(ConAltura(12));
  AplicarTemaFormulario(&sinZoom);
  EXPECT_EQ(etiqueta->font().pixelSize(), 12);
  EXPECT_NE(Tag(&sinZoom), 99);
}

TEST_F(TemaFormulario, SoloEnLaVentanaPrincipalCambianLosNombresDeFuente) {
  // 22 differs from the 14 given to the controls, so a button that took the theme's base height
  // can be told apart.
  ObtenerTema().AlturaFuenteBase = 22;
  for (const char* nombre : {"frmMain", "frmClientes"}) {
    SCOPED_TRACE(nombre);
    const bool principal = QLatin1String(nombre) == QLatin1String("frmMain");
    QWidget formulario;
    formulario.setObjectName(nombre);
    auto* edit = new QLineEdit(&formulario);
    edit->setFont(ConAltura(14));
    auto* boton = new TThemeButton(&formulario);
    boton->setFont(ConAltura(14));
    // Both forms pass true, so the object name "frmMain" is what makes the difference in the
    // fonts.
    AplicarTemaFormulario(&formulario, true);
    EXPECT_EQ(edit->font().family(), principal ? "Roboto" : "DejaVu Sans");
    EXPECT_EQ(boton->font().family(), principal ? "Roboto Medium" : "DejaVu Sans");
    EXPECT_EQ(boton->font().pixelSize(), principal ? 22 : 14);
  }
}

TEST_F(TemaFormulario, LosControlesTomanLosColoresDelTemaSalvoLosQueSePintanSolos) {
  ConfigurarTema(nullptr, "Indigo", "Oscuro", 100);
  // A reference to the shared theme, read after ConfigurarTema so the expected colours belong to
  // the dark Indigo one.
  const TMostrovaTheme& tema = ObtenerTema();
  QWidget formulario;
  auto* panel = new QWidget(&formulario);
  auto* etiqueta = new QLabel("Total", panel);
  auto* edit = new QLineEdit(&formulario);
  auto* blanco = new TThemeButton(&formulario);
  auto* icono = new TThemeButton(&formulario);
  // The tag picks the text colour: 0, the default, takes the primary button's text colour and 1
  // takes the icon colour.
  AsignarTag(icono, 1);
  auto* grilla = new QTableView(&formulario);
  QStandardItemModel modelo(3, 2);
  grilla->setModel(&modelo);
  auto* encabezado = new TMostrovaHeader(&formulario);
  // Image lists follow their tag as well: 0 is recoloured with the primary button's text colour, 1
  // with the icon colour, and 2 is left as it was. The second list hangs from the panel, so nested
  // objects have to be reached too.
  auto* lista0 = new TListaImagenesSVG(&formulario);
  lista0->Agregar(SVGActualizacion());
  auto* lista1 = new TListaImagenesSVG(panel);
  AsignarTag(lista1, 1);
  lista1->Agregar("<svg fill=\"#FFFFFF\"/>");
  auto* lista2 = new TListaImagenesSVG(&formulario);
  AsignarTag(lista2, 2);
  lista2->Agregar(SVGActualizacion());

  AplicarTemaFormulario(&formulario);

  EXPECT_EQ(edit->palette().color(QPalette::Text), tema.ColorTexto);
  EXPECT_EQ(edit->palette().color(QPalette::Base), tema.ColorFondo);
  // A label takes the background of the panel it sits on, so it does not stand out as a box.
  EXPECT_EQ(etiqueta->palette().color(QPalette::Window), panel->palette().color(QPalette::Window));
  EXPECT_EQ(etiqueta->palette().color(QPalette::WindowText), tema.ColorTexto);
  EXPECT_EQ(blanco->ColorTexto(), tema.ColorTextoBotonPrimario);
  EXPECT_EQ(icono->ColorTexto(), tema.ColorIcono);

  EXPECT_FALSE(grilla->showGrid());
  EXPECT_EQ(grilla->verticalHeader()->defaultSectionSize(), 32);
  EXPECT_TRUE(grilla->alternatingRowColors());
  // Qt paints row 0 with Base and the next with AlternateBase, so the alternate colour comes first
  // in the grid.
  EXPECT_EQ(grilla->palette().color(QPalette::Base), tema.ColorFondoListaAlterno);
  EXPECT_EQ(grilla->palette().color(QPalette::AlternateBase), tema.ColorFondoLista);
  EXPECT_EQ(grilla->palette().color(QPalette::Highlight), tema.ColorSeleccion);
  // QPalette has no role for a selection border, so that colour travels as a dynamic property of
  // the grid.
  EXPECT_EQ(grilla->property("ColorBordeSeleccion").value<QColor>(), tema.ColorBordeSeleccion);

  // The header paints itself: its title keeps its white text and its icon list its colour.
  EXPECT_EQ(encabezado->Titulo->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(encabezado->Iconos->Imagenes.value(0), SVGActualizacion());

  EXPECT_EQ(lista0->Imagenes.value(0), ColorearSVG(SVGActualizacion(), tema.ColorTextoBotonPrimario));
  EXPECT_EQ(lista1->Imagenes.value(0), ColorearSVG("<svg fill=\"#FFFFFF\"/>", tema.ColorIcono));
  EXPECT_EQ(lista2->Imagenes.value(0), SVGActualizacion());
}

TEST_F(TemaFormulario, ElAspectoPrimarioDelBotonYElGrisDelTag100) {
  // Set before the theme is applied, because the buttons copy the base height into their own
  // looks.
  ObtenerTema().AlturaFuenteBase = 18;
  const TMostrovaTheme& tema = ObtenerTema();
  TBCButton comun;
  TBCButton gris;
  // Tag 100 changes only the resting background to grey; the hover and pressed looks stay the same
  // as for an ordinary button.
  AsignarTag(&gris, 100);
  AplicarTemaBCButton(&comun);
  AplicarTemaBCButton(&gris);

  EXPECT_EQ(comun.Normal.Fondo, tema.ColorBotonPrimario);
  EXPECT_EQ(comun.Normal.Texto, tema.ColorTextoBotonPrimario);
  EXPECT_EQ(comun.Normal.AlturaFuente, 18);
  EXPECT_EQ(comun.Normal.Fuente, "Roboto");
  // An invalid colour means no border.
  EXPECT_FALSE(comun.Normal.Borde.isValid());
  EXPECT_EQ(comun.Redondeo, 4);
  EXPECT_EQ(gris.Normal.Fondo, QColor(0x80, 0x80, 0x80));
  for (const TBCButton* b : {&comun, &gris}) {
    EXPECT_EQ(b->Hover.Fondo, tema.ColorAcentoOscuro);
    EXPECT_EQ(b->Presionado.Fondo, tema.ColorAcentoOscuro);
    EXPECT_EQ(b->Hover.Texto, tema.ColorTextoBotonPrimario);
  }
}

TEST_F(TemaFormulario, UnFormularioMayorQueLaPantallaSeAjustaAElla) {
  InstalarTamanoPantalla([](QWidget*) { return QSize(1366, 728); });
  // Width and height are limited separately: 1400x700 loses only width and becomes 1366x700, while
  // 800x900 becomes 800x728. A form exactly the size of the screen is left alone.
  const struct {
    QSize antes, despues;
  } casos[] = {
      {{1400, 700}, {1366, 700}}, {{800, 900}, {800, 728}}, {{1500, 1000}, {1366, 728}}, {{1366, 728}, {1366, 728}}};
  for (const auto& c : casos) {
    QWidget formulario;
    formulario.resize(c.antes);
    AplicarTemaFormulario(&formulario);
    EXPECT_EQ(formulario.size(), c.despues) << c.antes.width() << "x" << c.antes.height();
  }
}

TEST_F(TemaFormulario, ElGanchoDeLasUtilidadesAplicaElTema) {
  // Connects the theme to the utilities' hook, so that AplicarEncabezado reaches the form without
  // being called on the theme directly. TearDown removes the hook again.
  InstalarTemaFormulario();
  QWidget formulario;
  auto* edit = new QLineEdit(&formulario);
  AplicarEncabezado(&formulario);
  EXPECT_EQ(edit->palette().color(QPalette::Text), ObtenerTema().ColorTexto);
}

TEST_F(TemaFormulario, ElEncabezadoAvisaSoloLosCuatroComandos) {
  TMostrovaHeader encabezado;
  encabezado.resize(1200, 60);
  // The header has to be on screen for the title check to mean anything, since a child of a hidden
  // window always reports itself as not visible.
  encabezado.show();
  EXPECT_EQ(encabezado.btnAyuda->text(), "?");
  EXPECT_EQ(encabezado.btnOpciones->text(), "OPCIONES (ALT+O)");
  EXPECT_EQ(encabezado.btnSalir->text(), "SALIR (ALT+F4)");
  EXPECT_EQ(encabezado.btnMenu->text(), "☰ (CTRL+O)");
  EXPECT_FALSE(encabezado.Titulo->isVisible());

  // QSignalSpy can store the signal's argument only if its type is registered, so this comes
  // before the spy.
  qRegisterMetaType<THeaderButtons>();
  QSignalSpy espia(&encabezado, &TMostrovaHeader::OnHeaderClick);
  const struct {
    QAbstractButton* boton;
    THeaderButtons esperado;
  } casos[] = {{encabezado.btnMenu, THeaderButtons::hbMenu},
               {encabezado.btnAyuda, THeaderButtons::hbAyuda},
               {encabezado.btnOpciones, THeaderButtons::hbOpciones},
               {encabezado.btnSalir, THeaderButtons::hbSalir}};
  for (const auto& c : casos) {
    espia.clear();
    QTest::mouseClick(c.boton, Qt::LeftButton);
    // ASSERT stops the test here if nothing was emitted, before at(0) reads past the end of an
    // empty list.
    ASSERT_EQ(espia.size(), 1) << c.boton->objectName().toStdString();
    EXPECT_EQ(espia.at(0).at(0).value<THeaderButtons>(), c.esperado);
  }
  espia.clear();
  encabezado.btnWebApps1->setText("Web");
  // Web app and update buttons are not among the four commands, so clicking them must not emit
  // this signal.
  QTest::mouseClick(encabezado.btnWebApps1, Qt::LeftButton);
  QTest::mouseClick(encabezado.btnActualizaciones, Qt::LeftButton);
  EXPECT_EQ(espia.size(), 0);
}

TEST_F(TemaFormulario, ElEncabezadoReleeElTemaYPintaElDegrade) {
  TMostrovaHeader encabezado;
  encabezado.resize(800, 60);
  // The theme changes after the header was built with the previous one, so the new colours can
  // only come from the refresh that follows.
  ConfigurarTema(nullptr, "Indigo", "Claro", 100);
  encabezado.ActualizarTemaEncabezado();
  const TMostrovaTheme& tema = ObtenerTema();
  EXPECT_EQ(encabezado.Logo->Fondo(), QColor(0x3F, 0x51, 0xB5));
  EXPECT_EQ(encabezado.btnMenu->FondoSVG(), tema.SVGFondoSecundario());
  EXPECT_EQ(encabezado.btnMenu->ColorTexto(), tema.ColorIcono);
  EXPECT_EQ(encabezado.btnMenu->text(), "☰ (CTRL+O)");

  const QImage imagen = encabezado.grab().toImage();
  const int x = encabezado.width() / 2;  // between the menu button and the right-hand buttons
  const QColor arriba = imagen.pixelColor(x, 0);
  const QColor abajo = imagen.pixelColor(x, imagen.height() - 1);
  // The differences of the three channels are added up and may reach 12, because the first and
  // last pixel rows need not hit the gradient's end colours exactly.
  EXPECT_LE(std::abs(arriba.red() - 0x3F) + std::abs(arriba.green() - 0x51) + std::abs(arriba.blue() - 0xB5), 12);
  EXPECT_LE(std::abs(abajo.red() - 0x1A) + std::abs(abajo.green() - 0x23) + std::abs(abajo.blue() - 0x7E), 12);
}

TEST_F(TemaFormulario, ElSplashMuestraElPasoAlPulsarAltYNadaConOtraTecla) {
  TfrmSplash splash;
  EXPECT_EQ(splash.size(), QSize(476, 199));
  EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(splash.Label1->text(), "Inicializando");
  splash.show();
  splash.AsignarRango(0, 30);
  // The text is updated while the label is hidden, so the latest step is ready when Alt reveals
  // it.
  splash.AsignarPaso(15, "Cargando productos");
  EXPECT_FALSE(splash.Label1->isVisible());
  EXPECT_EQ(splash.Label1->text(), "Cargando productos");

  // None of these keys may reveal the text, and Escape and Return must not close the splash
  // either.
  for (Qt::Key tecla : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Return, Qt::Key_Control}) {
    QTest::keyClick(&splash, tecla);
    EXPECT_TRUE(splash.isVisible()) << tecla;
    EXPECT_FALSE(splash.Label1->isVisible()) << tecla;
  }
  QTest::keyClick(&splash, Qt::Key_Alt);
  EXPECT_TRUE(splash.Label1->isVisible());
  EXPECT_EQ(splash.Label1->text(), "Cargando productos");

  // The bar: flat orange up to half (15 of 30), white after.
  TBarraProgresoSplash* barra = splash.ProgressBar1;
  EXPECT_EQ(barra->height(), 7);
  // Row 3 is the middle of the 7 pixel bar. One quarter of the width lies inside the filled half
  // and three quarters lies outside it, both well away from the boundary.
  const QImage imagen = barra->grab().toImage();
  EXPECT_EQ(imagen.pixelColor(barra->width() / 4, 3), QColor(0xFF, 0x80, 0x00));
  EXPECT_EQ(imagen.pixelColor(barra->width() * 3 / 4, 3), QColor(Qt::white));
  // Step 40 is beyond the maximum of 30; the filled part stops at the full width of the bar.
  splash.AsignarPaso(40, "fuera de rango");
  EXPECT_EQ(barra->Extension().width(), barra->width());
}
