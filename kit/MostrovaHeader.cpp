/*
 * Dresses a whole window in the current theme and builds the gradient bar with the logo, the title
 * and the command buttons. Theming walks the widget tree from the form downwards, then gives the
 * Lite controls and icon lists their own colours, enlarges the fonts and finally shrinks the form
 * to the screen. Later steps overwrite what earlier ones set, so their order matters. In the bar,
 * the four command buttons share one slot that turns the clicked button into a signal value. The
 * replaceable function that reports the screen size is kept behind a mutex.
 */
#include "kit/MostrovaHeader.h"
#include "kit/ukit.h"

#include "data/ganchos_declarados.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "data/ui/globales_ui.h"
#include "settings/variables_configuracion.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMutex>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTableView>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Written into the form's Tag once its fonts have been enlarged, so that theming the same form
// again does not enlarge them a second time.
constexpr int kTagFormularioAgrandado = 99;
constexpr int kTagBotonGris = 100;
constexpr int kAlturaFilaGrilla = 32;
// Smaller fonts are raised to this height before the zoom factor is applied, not after it.
constexpr int kAlturaFuenteMinima = 16;

// Guards g_tamanoPantalla. It is held while the function is copied, replaced or tested, and
// released before the function runs.
QMutex g_mutexPantalla;
TTamanoPantalla g_tamanoPantalla;

// nearbyint follows the current rounding mode, which by default sends halves to the even number:
// 22.5 gives 22 and 23.5 gives 24.
int Redondear(double valor) { return static_cast<int>(std::nearbyint(valor)); }

// Controls that paint themselves from the theme: the form theming leaves them, children
// included, entirely alone. Classes built elsewhere are recognised by name.
bool EsOmitido(const QWidget* w) {
  // The names are compared with those in Qt's meta-object, so a class must declare Q_OBJECT to be
  // found here, and renaming one means changing this list too.
  static const char* const kOmitidos[] = {
      "TAccesosRapidosButton",         "TMesaButton", "TPanelPersonalizable", "TMostrovaHeader",
      "TMostrovaLiteMaterialEditBase", "TMostrovaLiteMaterialEdit", "TMostrovaLiteMaterialSpinEdit",
      "TMostrovaLiteMaterialFloatSpinEdit", "TMostrovaLiteFormFooter",
  };
  // inherits() also accepts subclasses, so a control derived from a listed class is left alone as
  // well.
  for (const char* clase : kOmitidos)
    if (w->inherits(clase)) return true;
  return false;
}

// The pixel height of a widget's font (a font given in points is converted at the widget's
// resolution).
int AlturaPixeles(const QWidget* w) {
  // A font given in points reports a pixel size of -1 and falls to the next test: 12 points at 96
  // dpi give 12 * 96 / 72 = 16 pixels.
  const QFont f = w->font();
  if (f.pixelSize() > 0) return f.pixelSize();
  if (f.pointSizeF() > 0) return Redondear(f.pointSizeF() * w->logicalDpiY() / 72.0);
  // With neither size set, the height comes from the font that Qt actually matched.
  return QFontInfo(f).pixelSize();
}

// The widget's font is copied first, so its size and weight survive the change of family.
void PonerFamilia(QWidget* w, const QString& familia) {
  QFont f = w->font();
  f.setFamily(familia);
  w->setFont(f);
}

void PonerAlturaPixeles(QWidget* w, int altura) {
  // Qt refuses pixel sizes of zero or less, so such a height leaves the font as it is.
  if (altura <= 0) return;
  QFont f = w->font();
  f.setPixelSize(altura);
  w->setFont(f);
}

// Base receives the same colour as Window here. Grids need other row colours, which is why
// EstilizarGrilla runs after this function and replaces them.
void ColoresBase(QWidget* w, const TMostrovaTheme& tema) {
  QPalette p = w->palette();
  for (QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(rol, tema.ColorTexto);
  for (QPalette::ColorRole rol : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(rol, tema.ColorFondo);
  w->setPalette(p);
}

// Qt paints rows 0, 2, 4 with Base and rows 1, 3, 5 with AlternateBase, so the first row takes
// ColorFondoListaAlterno. The delegate of the Lite list alternates in the same order.
void EstilizarGrilla(QAbstractItemView* vista, const TMostrovaTheme& tema) {
  QPalette p = vista->palette();
  p.setColor(QPalette::Text, tema.ColorTexto);
  p.setColor(QPalette::Base, tema.ColorFondoListaAlterno);
  p.setColor(QPalette::AlternateBase, tema.ColorFondoLista);
  p.setColor(QPalette::Highlight, tema.ColorSeleccion);
  p.setColor(QPalette::HighlightedText, ColorFuenteContraste(tema.ColorSeleccion));
  p.setColor(QPalette::Button, tema.ColorBorde);  // the fixed cells (headers)
  p.setColor(QPalette::Window, tema.ColorBorde);
  vista->setPalette(p);
  // Without this flag every row would be painted with Base and the AlternateBase colour set above
  // would have no effect.
  vista->setAlternatingRowColors(true);
  // The focus rectangle has no palette role: the painting delegates read it from here.
  vista->setProperty("ColorBordeSeleccion", tema.ColorBordeSeleccion);
  vista->setFrameShadow(QFrame::Plain);
  if (auto* tabla = qobject_cast<QTableView*>(vista)) {
    tabla->setShowGrid(false);
    // The section size of the vertical header is the row height of the table.
    tabla->verticalHeader()->setDefaultSectionSize(kAlturaFilaGrilla);
  }
}

// Styles one control and then its children. A parent is finished before its children are visited,
// and the label branch relies on that.
void EstilizarControl(QWidget* w, const TMostrovaTheme& tema, bool esPrincipal, bool ajustarFuenteBotones) {
  // Returning before the recursion is what protects the children of a skipped control too.
  if (EsOmitido(w)) return;

  ColoresBase(w, tema);
  if (esPrincipal) PonerFamilia(w, tema.Fuente);

  // A label takes the window colour its parent already has, so it blends in even where the
  // parent's colour is not ColorFondo.
  if (qobject_cast<QLabel*>(w) && w->parentWidget()) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, w->parentWidget()->palette().color(QPalette::Window));
    w->setPalette(p);
  }
  if (auto* boton = qobject_cast<TThemeButton*>(w)) {
    // Tag 1 selects the icon colour for the caption; any other Tag selects the text colour of
    // primary buttons.
    boton->AsignarColorTexto(Tag(boton) == 1 ? tema.ColorIcono : tema.ColorTextoBotonPrimario);
    // The title family replaces tema.Fuente, which was set a few lines above for every control of
    // the main form.
    if (esPrincipal) {
      PonerFamilia(boton, tema.FuenteTitulos);
      if (ajustarFuenteBotones) PonerAlturaPixeles(boton, tema.AlturaFuenteBase);
    }
  }
  if (auto* barra = qobject_cast<QProgressBar*>(w)) {
    QPalette p = barra->palette();
    p.setColor(QPalette::Highlight, tema.ColorAcento);
    barra->setPalette(p);
  }
  if (auto* bc = qobject_cast<TBCButton*>(w)) AplicarTemaBCButton(bc);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // The drop-down list is styled from here because the return below keeps the recursion away
    // from the combo's inner parts.
    if (QAbstractItemView* lista = combo->view()) {
      QPalette p = lista->palette();
      p.setColor(QPalette::Highlight, tema.ColorSeleccion);
      p.setColor(QPalette::HighlightedText, ColorFuenteContraste(tema.ColorSeleccion));
      lista->setPalette(p);
    }
    return;  // its inner parts belong to the combo
  }
  if (auto* vista = qobject_cast<QAbstractItemView*>(w)) {
    EstilizarGrilla(vista, tema);
    // Stopping here keeps the viewport, the headers and any cell editors from being styled as
    // ordinary controls, which would undo the grid's palette.
    return;
  }

  // Dialogs owned by the form are children too, but isWindow() excludes them: each separate window
  // needs its own call to AplicarTemaFormulario.
  for (QObject* hijo : w->children())
    if (auto* control = qobject_cast<QWidget*>(hijo); control && !control->isWindow())
      EstilizarControl(control, tema, esPrincipal, ajustarFuenteBotones);
}

// Unlike EstilizarControl, this walk does not consult EsOmitido, so Lite controls inside a skipped
// panel still receive the theme.
void AplicarTemaLite(QWidget* w) {
  if (auto* lite = qobject_cast<TMostrovaLiteBase*>(w)) lite->AplicarTema();
  for (QObject* hijo : w->children())
    if (auto* control = qobject_cast<QWidget*>(hijo); control && !control->isWindow()) AplicarTemaLite(control);
}

// True when some widget between the object and the form is left alone by the theming.
bool DentroDeOmitido(const QObject* objeto, const QWidget* formulario) {
  // Neither the object itself nor the form is tested, only what lies between them. Parents that
  // are not widgets are passed over.
  for (const QObject* o = objeto->parent(); o && o != formulario; o = o->parent())
    if (auto* w = qobject_cast<const QWidget*>(o); w && EsOmitido(w)) return true;
  return false;
}

void ColorearListas(QWidget* formulario, const TMostrovaTheme& tema) {
  // findChildren searches the whole tree, including the inside of skipped controls, hence the test
  // on each list.
  for (TListaImagenesSVG* lista : formulario->findChildren<TListaImagenesSVG*>()) {
    if (DentroDeOmitido(lista, formulario)) continue;
    // Lists with a Tag other than 0 or 1 keep the colours of their own pictures.
    if (Tag(lista) == 0)
      lista->Colorear(tema.ColorTextoBotonPrimario);
    else if (Tag(lista) == 1)
      lista->Colorear(tema.ColorIcono);
  }
}

void AgrandarFuentes(QWidget* formulario, double factor) {
  // Every height is read before any is written: a font set on a parent reaches the children
  // that inherit it, which would otherwise be enlarged twice.
  std::vector<std::pair<QWidget*, int>> alturas;
  // With a factor of 1.25, a 14-pixel font is first raised to 16 and becomes 20; a 20-pixel font
  // becomes 25.
  for (QWidget* w : formulario->findChildren<QWidget*>())
    alturas.emplace_back(w, Redondear(std::max(std::abs(AlturaPixeles(w)), kAlturaFuenteMinima) * factor));
  // These buttons hold a font height for each state, apart from the widget's font. It is derived
  // from the box of a sample word, measured before any font is written.
  std::vector<std::pair<TBCButton*, int>> alturasBC;
  for (TBCButton* b : formulario->findChildren<TBCButton*>())
    alturasBC.emplace_back(b, Redondear(QFontMetrics(b->font()).boundingRect(QStringLiteral("sample")).height() * factor));

  for (const auto& [w, altura] : alturas) PonerAlturaPixeles(w, altura);
  // This replaces the height that AplicarTemaBCButton gave the three states earlier in the same
  // pass.
  for (const auto& [b, altura] : alturasBC) {
    b->Normal.AlturaFuente = altura;
    b->Hover.AlturaFuente = altura;
    b->Presionado.AlturaFuente = altura;
    b->update();
  }
}

// Width and height are limited separately and never enlarged: a form of 800 x 900 on a screen of
// 1024 x 768 becomes 800 x 768.
void AjustarAPantalla(QWidget* formulario) {
  const QSize pantalla = TamanoPantalla(formulario);
  // Without a known screen size the form keeps its own.
  if (!pantalla.isValid() || pantalla.isEmpty()) return;
  QSize tamano = formulario->size();
  if (tamano.width() > pantalla.width()) tamano.setWidth(pantalla.width());
  if (tamano.height() > pantalla.height()) tamano.setHeight(pantalla.height());
  if (tamano != formulario->size()) formulario->resize(tamano);
}

}  // namespace

// --- Screen size ------------------------------------------------------------------------------

void InstalarTamanoPantalla(TTamanoPantalla Tamano) {
  QMutexLocker l(&g_mutexPantalla);
  g_tamanoPantalla = std::move(Tamano);
}

QSize TamanoPantalla(QWidget* Formulario) {
  // The function is copied under the lock and called outside it. QMutex is not recursive, so an
  // installed function that came back into this code while the lock was held would block forever.
  TTamanoPantalla tamano;
  {
    QMutexLocker l(&g_mutexPantalla);
    tamano = g_tamanoPantalla;
  }
  // An installed function receives Formulario unchanged, so it must be ready for a null pointer
  // when callers pass one.
  if (tamano) return tamano(Formulario);
  QScreen* pantalla = Formulario ? Formulario->screen() : nullptr;
  if (!pantalla) pantalla = QGuiApplication::primaryScreen();
  // With no screen at all the result is an invalid QSize, which AjustarAPantalla takes as a sign
  // to do nothing.
  return pantalla ? pantalla->availableGeometry().size() : QSize();
}

// --- Form theming -----------------------------------------------------------------------------

void AplicarTemaBCButton(TBCButton* Boton) {
  if (!Boton) return;
  const TMostrovaTheme& tema = ObtenerTema();
  TEstadoBC normal;
  normal.Texto = tema.ColorTextoBotonPrimario;
  normal.AlturaFuente = tema.AlturaFuenteBase;
  normal.Fuente = tema.Fuente;
  normal.Borde = QColor();
  normal.Fondo = tema.ColorBotonPrimario;
  // Hover and pressed are copied from normal before the grey is applied below, so a grey button
  // still turns to the accent colour under the pointer.
  TEstadoBC hover = normal;
  hover.Fondo = tema.ColorAcentoOscuro;
  Boton->Hover = hover;
  Boton->Presionado = hover;
  if (Tag(Boton) == kTagBotonGris) normal.Fondo = QColor(0x80, 0x80, 0x80);
  Boton->Normal = normal;
  Boton->Redondeo = 4;
  Boton->update();
}

// AplicarTemaLite has to follow the general pass, because that pass also writes the palettes of
// Lite controls that are not on the skip list.
void AplicarTemaFormulario(QWidget* Formulario, bool AjustarFuenteBotones) {
  if (!Formulario) return;
  const TMostrovaTheme& tema = ObtenerTema();
  // Only the main form gets the theme's font families; other forms take the colours and keep their
  // own fonts.
  const bool esPrincipal = Formulario->objectName() == QLatin1String("frmMain");

  // The form's own palette is set first because labels placed directly on it copy its window
  // colour.
  QPalette p = Formulario->palette();
  p.setColor(QPalette::Window, tema.ColorFondo);
  p.setColor(QPalette::WindowText, tema.ColorTexto);
  Formulario->setPalette(p);
  for (QObject* hijo : Formulario->children())
    if (auto* control = qobject_cast<QWidget*>(hijo); control && !control->isWindow())
      EstilizarControl(control, tema, esPrincipal, AjustarFuenteBotones);

  AplicarTemaLite(Formulario);
  ColorearListas(Formulario, tema);

  // A zoom of 25 gives a factor of 1.25. Without the mark, a second call would take a 20-pixel
  // font to 25. The mark replaces whatever Tag the form had before.
  if (ZoomFuentes != 0 && Tag(Formulario) != kTagFormularioAgrandado) {
    AgrandarFuentes(Formulario, 1.0 + ZoomFuentes / 100.0);
    AsignarTag(Formulario, kTagFormularioAgrandado);
  }
  AjustarAPantalla(Formulario);
}

void InstalarTemaFormulario() {
  // The second argument of the hook is dropped, so AjustarFuenteBotones keeps its default of false
  // for windows themed this way.
  InstalarAplicarTemaFormulario([](QWidget* formulario, bool) { AplicarTemaFormulario(formulario); });
}

// --- Web-app buttons --------------------------------------------------------------------------

TBotonColorEncabezado::TBotonColorEncabezado(QWidget* parent) : QToolButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setMinimumWidth(42);
  setAutoRaise(true);
  // Makes Qt repaint when the pointer enters or leaves, which is needed because ColorActual() is
  // only consulted while painting.
  setAttribute(Qt::WA_Hover);
  // A globe until the web app's own picture arrives.
  IconoSVG = QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"><g fill=\"none\" "
      "stroke=\"#000000\" stroke-width=\"1.6\"><circle cx=\"12\" cy=\"12\" r=\"9\"/><ellipse cx=\"12\" cy=\"12\" rx=\"4\" "
      "ry=\"9\"/><path d=\"M3 12h18M5 7h14M5 17h14\"/></g></svg>");
}

QColor TBotonColorEncabezado::ColorActual() const {
  // Pressed is tested first, since the pointer is normally over the button while it is held down.
  if (isDown()) return ColorPresionado;
  if (underMouse()) return ColorHover;
  return ColorNormal;
}

QSize TBotonColorEncabezado::sizeHint() const {
  const QFontMetrics fm(font());
  // 20 is the two side margins, 24 the icon and 6 the gap before a caption. An icon alone gives
  // 44; with a caption of 50 pixels the width is 100.
  int ancho = 20 + (IconoSVG.isEmpty() ? 0 : 24 + (text().isEmpty() ? 0 : 6)) + fm.horizontalAdvance(text());
  return QSize(std::max(ancho, 42), std::max(fm.height(), 24) + 12);
}

void TBotonColorEncabezado::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  pintor.setRenderHint(QPainter::Antialiasing);
  const QColor color = ColorActual();
  // The same 10-pixel side margins that sizeHint() allows for.
  QRect area = rect().adjusted(10, 0, -10, 0);
  // A picture given to the button (a web app's favicon) wins over the drawn icon.
  if (!icon().isNull()) {
    // This picture keeps its own colours; only the SVG branch follows the state of the button.
    const int lado = 24;
    const int x = text().isEmpty() ? area.center().x() - lado / 2 : area.left();
    icon().paint(&pintor, QRect(x, (height() - lado) / 2, lado, lado));
    area.setLeft(x + lado + 6);
  } else if (!IconoSVG.isEmpty()) {
    const int lado = 24;
    const int x = text().isEmpty() ? area.center().x() - lado / 2 : area.left();
    PintarSVG(pintor, ColorearSVG(IconoSVG, color), QRectF(x, (height() - lado) / 2.0, lado, lado));
    // Moves the caption past the icon: 10 + 24 + 6 puts its start at 40.
    area.setLeft(x + lado + 6);
  }
  if (!text().isEmpty()) {
    pintor.setPen(color);
    pintor.setFont(font());
    pintor.drawText(area, Qt::AlignVCenter | Qt::AlignLeft, text());
  }
}

// --- Header bar -------------------------------------------------------------------------------

TMostrovaHeader::TMostrovaHeader(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("MostrovaHeader"));
  setMinimumHeight(60);
  const TMostrovaTheme& tema = ObtenerTema();

  Logo = new TImagenSVG(this);
  Logo->setObjectName(QStringLiteral("imgLogo"));
  Logo->setFixedWidth(130);
  Logo->AsignarSVG(tema.SVGLogo());
  Logo->AsignarFondo(tema.ColorEncabezado);

  Iconos = new TListaImagenesSVG(this);
  // Must come before btnActualizaciones is set up, which reads its icon from position 0 of this
  // list.
  Iconos->Agregar(SVGActualizacion());

  Titulo = new QLabel(this);
  Titulo->setObjectName(QStringLiteral("Titulo"));
  Titulo->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
  {
    QFont f = Titulo->font();
    f.setFamily(tema.FuenteTitulos);
    Titulo->setFont(f);
    QPalette p = Titulo->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    Titulo->setPalette(p);
  }
  // While hidden, the title and the margins around it take no room in the bar.
  Titulo->hide();

  auto nuevoBoton = [this](const char* nombre) {
    auto* boton = new TThemeButton(this);
    boton->setObjectName(QLatin1String(nombre));
    return boton;
  };
  // This button and the web-app buttons are not connected to Despachar, as THeaderButtons has no
  // value for them.
  btnActualizaciones = nuevoBoton("btnActualizaciones");
  btnActualizaciones->AsignarIconoSVG(Iconos->Imagenes.value(0));
  ConfigurarBoton(btnActualizaciones, QString());

  // The addresses of the members let one loop create the buttons and fill all three fields.
  TBotonColorEncabezado** web[] = {&btnWebApps1, &btnWebApps2, &btnWebApps3};
  for (int i = 0; i < 3; ++i) {
    *web[i] = new TBotonColorEncabezado(this);
    (*web[i])->setObjectName(QStringLiteral("btnWebApps%1").arg(i + 1));
  }
  btnAyuda = nuevoBoton("btnAyuda");
  btnAyuda->setMinimumWidth(42);
  btnOpciones = nuevoBoton("btnOpciones");
  btnSalir = nuevoBoton("btnSalir");
  btnMenu = nuevoBoton("btnMenu");
  for (TThemeButton* b : {btnAyuda, btnOpciones, btnSalir, btnMenu})
    connect(b, &QAbstractButton::clicked, this, &TMostrovaHeader::Despachar);
  // Needs the logo and the four command buttons to exist already, since it uses them without
  // testing for null.
  ActualizarTemaEncabezado();

  // Left: the logo and the menu button. Right, from the right edge in creation order: title,
  // update, web apps 1..3, help, options, exit.
  auto* capas = new QHBoxLayout(this);
  capas->setContentsMargins(0, 0, 0, 0);
  capas->setSpacing(0);
  auto* marcoLogo = new QHBoxLayout();
  marcoLogo->setContentsMargins(10, 5, 10, 15);
  marcoLogo->addWidget(Logo);
  capas->addLayout(marcoLogo);
  // Each widget gets a layout of its own, so its margins vanish together with it when it is
  // hidden.
  const auto agregar = [capas](QWidget* w) {
    auto* marco = new QHBoxLayout();
    marco->setContentsMargins(10, 10, 10, 10);
    marco->addWidget(w);
    capas->addLayout(marco);
  };
  agregar(btnMenu);
  capas->addStretch(1);
  // Written from left to right, so it reads as the reverse of the order described above.
  for (QWidget* w : std::initializer_list<QWidget*>{btnSalir, btnOpciones, btnAyuda, btnWebApps3, btnWebApps2,
                                                     btnWebApps1, btnActualizaciones, Titulo})
    agregar(w);
}

// Runs at construction and again on each theme change, so everything in it must bear repetition.
void TMostrovaHeader::ConfigurarBoton(TThemeButton* Boton, const QString& Texto) {
  const TMostrovaTheme& tema = ObtenerTema();
  Boton->setText(Texto);
  Boton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // sized to its caption
  QFont f = Boton->font();
  f.setFamily(tema.FuenteTitulos);
  Boton->setFont(f);
  Boton->AsignarColorTexto(tema.ColorIcono);
  Boton->AsignarFondoSVG(tema.SVGFondoSecundario());
  Boton->AsignarEspacioTexto(12);
  Boton->unsetCursor();
  // The caption may have changed width, and with a fixed size policy the layout has to ask for the
  // size hint again.
  Boton->updateGeometry();
}

void TMostrovaHeader::ActualizarTemaEncabezado() {
  const TMostrovaTheme& tema = ObtenerTema();
  Logo->AsignarSVG(tema.SVGLogo());
  Logo->AsignarFondo(tema.ColorEncabezado);
  ConfigurarBoton(btnAyuda, QStringLiteral("?"));
  ConfigurarBoton(btnOpciones, tr("OPCIONES (ALT+O)"));
  ConfigurarBoton(btnSalir, tr("SALIR (ALT+F4)"));
  ConfigurarBoton(btnMenu, tr("☰ (CTRL+O)"));
  update();
}

void TMostrovaHeader::Despachar() {
  // sender() is only set while a signal is being delivered; calling this method directly would
  // emit nothing.
  const QObject* origen = sender();
  if (origen == btnAyuda)
    emit OnHeaderClick(THeaderButtons::hbAyuda);
  else if (origen == btnOpciones)
    emit OnHeaderClick(THeaderButtons::hbOpciones);
  else if (origen == btnSalir)
    emit OnHeaderClick(THeaderButtons::hbSalir);
  else if (origen == btnMenu)
    emit OnHeaderClick(THeaderButtons::hbMenu);
}

void TMostrovaHeader::paintEvent(QPaintEvent*) {
  const TMostrovaTheme& tema = ObtenerTema();
  QPainter pintor(this);
  // The gradient starts with the colour used behind the logo and is rebuilt on each paint, so it
  // follows both the bar's height and a new theme.
  QLinearGradient degrade(0, 0, 0, height());
  degrade.setColorAt(0.0, tema.ColorEncabezado);
  degrade.setColorAt(1.0, tema.ColorAcentoOscuro);
  pintor.fillRect(rect(), degrade);
}

void TMostrovaHeader::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  // A font change can arrive while the constructor is still running. btnMenu is the last of the
  // four buttons to be created, so once it is set the others are too.
  if (evento->type() != QEvent::FontChange || !parentWidget() || !btnMenu) return;
  // The command buttons follow the height of the window's font, keeping their title family.
  const QFont delPadre = parentWidget()->font();
  // A parent font given in points has a pixel size of -1, hence the two ways of copying the size.
  for (TThemeButton* b : {btnAyuda, btnOpciones, btnSalir, btnMenu}) {
    QFont f = b->font();
    if (delPadre.pixelSize() > 0)
      f.setPixelSize(delPadre.pixelSize());
    else
      f.setPointSizeF(delPadre.pointSizeF());
    b->setFont(f);
  }
}

void DeclararGanchosEncabezado() {
  // Declared optional because TamanoPantalla falls back to the real screen when no function is
  // installed.
  DeclararGancho(QStringLiteral("TamanoPantalla"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexPantalla);
    return static_cast<bool>(g_tamanoPantalla);
  });
}
