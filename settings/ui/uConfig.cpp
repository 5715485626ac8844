// The settings window's creation: the frame, the building helpers and the tab "General".

#include "settings/ui/uConfig.h"

#include "platform/upuertoserie.h"
#include "settings/ui/uinstalar_settings_ui.h"

#include "data/ganchos_declarados.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/MaterialColores.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "kit/uonboarding.h"
#include "data/globales.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

// One flag for the whole program, not one per window: each construction of TfrmConfig sets it back
// to false.
bool FormularioCargado = false;

namespace {

// The function object lives inside this accessor and is built on first use, so a source can be
// installed at any moment of start-up. The reference returned lets InstalarFuentePantalla replace
// it.
std::function<TDatosPantalla()>& FuentePantalla() {
  static std::function<TDatosPantalla()> f;
  return f;
}

// Digits only, at most Largo characters.
void SoloDigitos(QLineEdit* Edit, int Largo) {
  // With Largo 2 the pattern is \d{0,2}; with 0 it is \d* and no length limit applies. An empty
  // field is accepted in both cases. The validator belongs to the edit and is freed with it.
  Edit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(Largo > 0 ? QStringLiteral("\\d{0,%1}").arg(Largo) : QStringLiteral("\\d*")), Edit));
  // The validator holds back typing but not setText; the maximum length also cuts text set from
  // code.
  if (Largo > 0) Edit->setMaxLength(Largo);
}

}  // namespace

QStringList PuertosSerieDelEquipo() { return NombresPuertosSerieEquipo(); }

void InstalarFuentePantalla(std::function<TDatosPantalla()> Fuente) { FuentePantalla() = std::move(Fuente); }

TDatosPantalla DatosPantalla() {
  // An installed source replaces the whole answer. Installing an empty function brings back the
  // values Qt reports.
  if (FuentePantalla()) return FuentePantalla()();
  TDatosPantalla d;
  // Without a primary screen PuntosPorPulgada keeps the default of TDatosPantalla.
  if (QScreen* s = QGuiApplication::primaryScreen()) d.PuntosPorPulgada = s->logicalDotsPerInch();
  d.Monitores = int(QGuiApplication::screens().size());
  return d;
}

// --- Building helpers ----------------------------------------------------------------------------

TMostrovaGroupBox* TfrmConfig::Grupo(QWidget* Padre, const QString& Nombre, const QString& Caption) {
  // Starts a group and makes it the current one: m_rejilla and m_fila now point into it, and each
  // Agregar that follows lands there. Groups must therefore be filled one after the other; once
  // the next Grupo runs, the helpers can no longer add to this one.
  auto* g = new TMostrovaGroupBox(Padre);
  g->setObjectName(Nombre);
  g->Caption = Caption;
  m_rejilla = new QGridLayout(g);
  // Room for the caption painted across the group's top.
  m_rejilla->setContentsMargins(12, Caption.isEmpty() ? 12 : 28, 12, 10);
  m_rejilla->setHorizontalSpacing(10);
  m_rejilla->setVerticalSpacing(6);
  // The second column takes the spare width, so labels keep their own width and the controls grow.
  m_rejilla->setColumnStretch(1, 1);
  m_fila = 0;
  return g;
}

// Puts a control in the next free row of the current group. The layout gives it the group as
// parent, which is why the helpers create their controls without one. Without a label the control
// spans both columns.
void TfrmConfig::Agregar(QWidget* Control, QLabel* Etiqueta) {
  if (Etiqueta) {
    m_rejilla->addWidget(Etiqueta, m_fila, 0);
    m_rejilla->addWidget(Control, m_fila, 1);
  } else {
    m_rejilla->addWidget(Control, m_fila, 0, 1, 2);
  }
  // Spare height goes below the last row, not into the controls.
  m_rejilla->setRowStretch(m_fila, 0);
  // The stretch moves down with each row: after row 2 is filled, row 2 has stretch 0 and the still
  // empty row 3 has 1. Without the reset above, the filled rows would keep sharing the spare
  // height.
  ++m_fila;
  m_rejilla->setRowStretch(m_fila, 1);
}

// The box gets its parent in Agregar, so a caller may ignore the returned pointer and reach the
// control later by its object name.
QCheckBox* TfrmConfig::Casilla(const QString& Nombre, const QString& Caption) {
  auto* c = new QCheckBox(Caption);
  c->setObjectName(Nombre);
  Agregar(c);
  return c;
}

// Builds a drop-down list with an optional label. An empty Etiqueta creates no label and the list
// takes the full width.
QComboBox* TfrmConfig::Lista(const QString& Nombre, const QString& Etiqueta, const QStringList& Items,
                             const QString& NombreEtiqueta) {
  auto* l = new QComboBox;
  l->setObjectName(Nombre);
  l->addItems(Items);
  QLabel* e = nullptr;
  if (!Etiqueta.isEmpty()) {
    e = new QLabel(Etiqueta);
    // The label's name is "lbl" plus the control's full name, so cbApariencia gives
    // "lblcbApariencia". NombreEtiqueta replaces it where another name is needed, as for
    // lblCodeBarDecimales.
    e->setObjectName(NombreEtiqueta.isEmpty() ? QStringLiteral("lbl") + Nombre : NombreEtiqueta);
    e->setBuddy(l);
  }
  Agregar(l, e);
  return l;
}

QSpinBox* TfrmConfig::Giro(const QString& Nombre, const QString& Etiqueta, int Minimo, int Maximo) {
  auto* s = new QSpinBox;
  s->setObjectName(Nombre);
  // A spin box starts at 0 and setRange moves that into the range: edtZoom, with 75 to 200, shows
  // 75 until a value is set.
  s->setRange(Minimo, Maximo);
  auto* e = new QLabel(Etiqueta);
  e->setObjectName(QStringLiteral("lbl") + Nombre);
  e->setBuddy(s);
  Agregar(s, e);
  return s;
}

TMostrovaLiteMaterialEdit* TfrmConfig::Edit(const QString& Nombre, const QString& Titulo) {
  auto* e = new TMostrovaLiteMaterialEdit;
  e->setObjectName(Nombre);
  e->AsignarTexto(Titulo);
  Agregar(e);
  return e;
}

// The hint serves twice: unchanged as the tooltip and trimmed as the grey text of the empty field.
QLineEdit* TfrmConfig::EditSimple(const QString& Nombre, const QString& Etiqueta, const QString& Hint) {
  auto* e = new QLineEdit;
  e->setObjectName(Nombre);
  e->setToolTip(Hint);
  e->setPlaceholderText(Hint.trimmed());
  QLabel* l = nullptr;
  if (!Etiqueta.isEmpty()) {
    l = new QLabel(Etiqueta);
    l->setObjectName(QStringLiteral("lbl") + Nombre);
    l->setBuddy(e);
  }
  Agregar(e, l);
  return e;
}

QPushButton* TfrmConfig::Boton(const QString& Nombre, const QString& Caption) {
  auto* b = new QPushButton(Caption);
  b->setObjectName(Nombre);
  // In a dialog, Enter presses an auto-default button; switching that off keeps Enter in a field
  // from running this action.
  b->setAutoDefault(false);
  Agregar(b);
  return b;
}

// Builds a row with a port list and its reload button, which calls the member function passed as
// Recarga. The list is returned without items. It is the list, not the row, that the caller gets,
// so hiding it leaves the button and the label visible.
QComboBox* TfrmConfig::ListaPuertos(const QString& Nombre, const QString& NombreBoton, void (TfrmConfig::*Recarga)(),
                                    const QString& Etiqueta, const QString& NombreEtiqueta) {
  auto* fila = new QWidget;
  auto* h = new QHBoxLayout(fila);
  h->setContentsMargins(0, 0, 0, 0);
  auto* l = new QComboBox;
  l->setObjectName(Nombre);
  l->setEditable(false);
  auto* b = new QPushButton(QStringLiteral("↻"));
  b->setObjectName(NombreBoton);
  b->setToolTip(QStringLiteral("Recargar puertos"));
  b->setAutoDefault(false);
  b->setFixedWidth(32);
  connect(b, &QPushButton::clicked, this, Recarga);
  h->addWidget(l, 1);
  h->addWidget(b);
  auto* e = new QLabel(Etiqueta);
  e->setObjectName(NombreEtiqueta.isEmpty() ? QStringLiteral("lbl") + Nombre : NombreEtiqueta);
  Agregar(fila, e);
  return l;
}

// Gives a tab page a scrolling content widget. The return value is the parent for the groups, and
// Rejilla receives the grid that places them; this is the page's grid, not the m_rejilla inside a
// group.
QWidget* TfrmConfig::PaginaConScroll(QWidget* Pagina, QGridLayout*& Rejilla) {
  auto* scroll = new QScrollArea(Pagina);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* contenido = new QWidget;
  Rejilla = new QGridLayout(contenido);
  Rejilla->setContentsMargins(10, 10, 10, 10);
  Rejilla->setSpacing(10);
  // Keeps the groups at the top when the page is taller than they are, instead of spreading them
  // over its height.
  Rejilla->setAlignment(Qt::AlignTop);
  // QScrollArea needs the content's layout to exist before this call, and it owns the content from
  // here on.
  scroll->setWidget(contenido);
  auto* v = new QVBoxLayout(Pagina);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(scroll);
  return contenido;
}

// --- FormCreate ----------------------------------------------------------------------------------

TfrmConfig::TfrmConfig(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmConfig"));
  setWindowTitle(QStringLiteral("Configuraciones"));
  resize(1000, 700);

  CaptionTitulo = new TMostrovaLiteFormHeader(this);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  auto* hCab = new QHBoxLayout(CaptionTitulo);
  hCab->setContentsMargins(0, 4, 8, 4);
  // The stretch comes before the buttons and pushes them to the right edge of the header.
  hCab->addStretch(1);
  btnImpresorasRed = new TThemeButton(CaptionTitulo);
  btnImpresorasRed->setObjectName(QStringLiteral("btnImpresorasRed"));
  btnImpresorasRed->setText(QStringLiteral("Impresoras de Red"));
  btnImpresorasRed->setToolTip(QStringLiteral("Impresoras de Red"));
  btnHelp = new TThemeButton(CaptionTitulo);
  btnHelp->setObjectName(QStringLiteral("btnHelp"));
  btnHelp->setText(QStringLiteral("?"));
  btnHelp->setToolTip(QStringLiteral("Ayuda"));
  btnHelp->setFixedWidth(40);
  hCab->addWidget(btnImpresorasRed);
  hCab->addWidget(btnHelp);
  connect(btnImpresorasRed, &QAbstractButton::clicked, this, &TfrmConfig::btnImpresorasRedClick);
  connect(btnHelp, &QAbstractButton::clicked, this, &TfrmConfig::btnHelpClick);

  pgOpciones = new QTabWidget(this);
  pgOpciones->setObjectName(QStringLiteral("pgOpciones"));
  // addTab makes the page a child of the tab widget, and the order of the calls below is the order
  // of the tabs.
  auto pagina = [this](const char* nombre, const QString& titulo) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(nombre));
    pgOpciones->addTab(p, titulo);
    return p;
  };
  tsGeneral = pagina("tsGeneral", QStringLiteral("General"));
  tsImpresion = pagina("tsImpresion", QStringLiteral("Impresoras"));
  tsServicios = pagina("tsServicios", QStringLiteral("Servicios"));
  tsIntegraciones = pagina("tsIntegraciones", QStringLiteral("Integraciones"));
  tsAsistentes = pagina("tsAsistentes", QStringLiteral("Asistentes"));

  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));

  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  principal->addWidget(CaptionTitulo);
  principal->addWidget(pgOpciones, 1);
  principal->addWidget(Footer);

  // The pages must all be built before the code below, which uses controls created in them, such
  // as gbArchivos, edtInicioCodigo and cbColor.
  ConstruirGeneral();
  ConstruirImpresoras();
  ConstruirServicios();
  ConstruirIntegraciones();
  ConstruirAsistentes();

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmConfig::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmConfig::actCancelarExecute);

  // The file group only when the account has files.
  gbArchivos->setVisible(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(*)"), QStringLiteral("Archivos"),
                                                     QStringLiteral("DeletedOn is NULL")) > 0);
  // Nothing the window does while it is being built counts as the operator's change.
  FormularioCargado = false;
  PosExternosPointPlus = std::make_unique<QStringList>();
  PosIdsPointPlus = std::make_unique<QStringList>();
  // The scale label's prefix and summing code, and the backups kept, take digits only; their
  // defaults until the stored values are shown.
  SoloDigitos(edtInicioCodigo->Edit, 2);
  edtInicioCodigo->Edit->setText(QStringLiteral("20"));
  SoloDigitos(edtCodigoDeSuma->Edit, 6);
  edtCodigoDeSuma->Edit->setText(QStringLiteral("99998"));
  SoloDigitos(edtMantenerBackups->Edit, 4);
  edtMantenerBackups->Edit->setText(QStringLiteral("9999"));
  // The names are added after the "Mostrova" entry made in ConstruirGeneral, so that one keeps
  // index 0 and the material colours start at 1.
  cbColor->addItems(NombresColoresMaterial());
  AplicarTemaSVG();
  // The rules between the controls.
  EnlazarReglas();
}

TfrmConfig::~TfrmConfig() = default;

// Reads the current theme on each call, so calling it again after a theme change recolours the two
// header buttons.
void TfrmConfig::AplicarTemaSVG() {
  const TMostrovaTheme& tema = ObtenerTema();
  for (TThemeButton* b : {btnImpresorasRed, btnHelp}) {
    b->AsignarFondoSVG(tema.SVGFondoPrimario());
    b->AsignarColorTexto(tema.ColorTextoBotonPrimario);
  }
}

// Builds the tab "General". Each group follows the same order: Grupo opens it, the helpers fill it
// row by row, and poner places it on the page. A control added after the next Grupo call would
// land in that next group.
void TfrmConfig::ConstruirGeneral() {
  QGridLayout* pagina = nullptr;
  QWidget* contenido = PaginaConScroll(tsGeneral, pagina);
  int columna = 0, fila = 0;
  // Fills the page from left to right in two columns. The six groups take cells (0,0), (0,1),
  // (1,0), (1,1), (2,0) and (2,1), in the order of the calls, so moving a call moves the groups
  // after it.
  auto poner = [&](QWidget* g) {
    pagina->addWidget(g, fila, columna);
    if (++columna == 2) {
      columna = 0;
      ++fila;
    }
  };

  gbApariencia = Grupo(contenido, QStringLiteral("gbApariencia"), QString());
  cbApariencia = Lista(QStringLiteral("cbApariencia"), QStringLiteral("Apariencia:"),
                       {QStringLiteral("Oscuro"), QStringLiteral("Claro"), QStringLiteral("Sistema")});
  cbColor = Lista(QStringLiteral("cbColor"), QStringLiteral("Color:"), {QStringLiteral("Mostrova")});
  edtZoom = Giro(QStringLiteral("edtZoom"), QStringLiteral("Zoom:"), 75, 200);
  // Giro returns the spin box and not its label, so the label is looked up by the name Giro gave
  // it. The search works already because the group descends from this window through the page; a
  // changed name would give null.
  lblZoom = findChild<QLabel*>(QStringLiteral("lbledtZoom"));
  Casilla(QStringLiteral("chkUsarSonidos"), QStringLiteral("Usar Sonidos:"));
  Casilla(QStringLiteral("chkOcultarBotones"), QStringLiteral("Ocultar Barra de Botones (Inferior)"));
  {
    // This fila is a widget and hides the row counter of the same name inside the block; poner
    // goes on using the counter.
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    auto* chica = new QLabel(QStringLiteral("A"));
    auto* grande = new QLabel(QStringLiteral("<span style='font-size:16pt'>A</span>"));
    tbZoomFuentes = new QSlider(Qt::Horizontal);
    tbZoomFuentes->setObjectName(QStringLiteral("tbZoomFuentes"));
    // Zero is the middle of the scale. The marks fall at -30, -15, 0, 15 and 30, but they are only
    // drawn: the slider can stop between them.
    tbZoomFuentes->setRange(-30, 30);
    tbZoomFuentes->setPageStep(15);
    tbZoomFuentes->setTickInterval(15);
    tbZoomFuentes->setTickPosition(QSlider::TicksBelow);
    h->addWidget(chica);
    h->addWidget(tbZoomFuentes, 1);
    h->addWidget(grande);
    Agregar(fila, new QLabel(QStringLiteral("Zoom Texto")));
  }
  Casilla(QStringLiteral("chkMostrarBotonTeclado"), QStringLiteral("Mostrar botón de teclado virtual en campos de texto"));
  poner(gbApariencia);

  gbBackupAuto = Grupo(contenido, QStringLiteral("gbBackupAuto"), QStringLiteral("Backup Automatico"));
  HoraBackup = new QTimeEdit;
  HoraBackup->setObjectName(QStringLiteral("HoraBackup"));
  HoraBackup->setDisplayFormat(QStringLiteral("HH:mm"));
  Agregar(HoraBackup, new QLabel(QStringLiteral("Backup automático a las")));
  {
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    // Both tuples must have the same type for the braced list to compile, so a further button here
    // needs a handler with the same signature.
    for (auto [nombre, texto, manejador] :
         {std::tuple{"btnBackup", "Ahora", &TfrmConfig::btnBackupClick},
          std::tuple{"btnBackupExterno", "Externo", &TfrmConfig::btnBackupExternoClick}}) {
      auto* b = new QPushButton(QString::fromUtf8(texto));
      b->setObjectName(QString::fromLatin1(nombre));
      b->setAutoDefault(false);
      connect(b, &QPushButton::clicked, this, manejador);
      h->addWidget(b);
    }
    Agregar(fila);
  }
  chkLimpiarDatos = Casilla(QStringLiteral("chkLimpiarDatos"), QStringLiteral("Limpiar datos antiguos"));
  chkLimpiarDatos->setChecked(true);
  chkLimpiarBackupsAntiguos = Casilla(QStringLiteral("chkLimpiarBackupsAntiguos"), QStringLiteral("Limpiar backup antiguos"));
  edtMantenerBackups = Edit(QStringLiteral("edtMantenerBackups"), QStringLiteral("Mantener últimos"));
  poner(gbBackupAuto);

  gbPanelDeNavegacionYMesas =
      Grupo(contenido, QStringLiteral("gbPanelDeNavegacionYMesas"), QStringLiteral("Panel de Navegación y Mesas"));
  chkListaDeMesasSiempreVisible =
      Casilla(QStringLiteral("chkListaDeMesasSiempreVisible"), QStringLiteral("Lista de mesas siempre visible"));
  {
    // "Debug Mesas" sits inside the previous box and is hidden with it.
    chkDebugMesas = new QCheckBox(QStringLiteral("Debug Mesas"), chkListaDeMesasSiempreVisible);
    chkDebugMesas->setObjectName(QStringLiteral("chkDebugMesas"));
    // The inner box is in no layout, so the outer one does not count it in its size. The minimum
    // height leaves room for it, and the fixed 260 must stay to the right of the outer caption.
    chkListaDeMesasSiempreVisible->setMinimumHeight(24);
    chkDebugMesas->move(260, 0);
  }
  // The check box and both limits share one panel, so they can be shown, hidden or disabled as a
  // unit.
  pnlRangoDeMesas = new QWidget;
  pnlRangoDeMesas->setObjectName(QStringLiteral("pnlRangoDeMesas"));
  {
    auto* h = new QHBoxLayout(pnlRangoDeMesas);
    h->setContentsMargins(0, 0, 0, 0);
    chkRangoDeMesas = new QCheckBox(QStringLiteral("Rango de Mesas"));
    chkRangoDeMesas->setObjectName(QStringLiteral("chkRangoDeMesas"));
    seRangoDesde = new QSpinBox;
    seRangoDesde->setObjectName(QStringLiteral("seRangoDesde"));
    seRangoDesde->setRange(1, 1000);
    seRangoHasta = new QSpinBox;
    seRangoHasta->setObjectName(QStringLiteral("seRangoHasta"));
    seRangoHasta->setRange(1, 1000);
    h->addWidget(chkRangoDeMesas);
    h->addWidget(new QLabel(QStringLiteral("Desde:")));
    h->addWidget(seRangoDesde);
    h->addWidget(new QLabel(QStringLiteral("Hasta:")));
    h->addWidget(seRangoHasta);
    h->addStretch(1);
  }
  Agregar(pnlRangoDeMesas);
  Giro(QStringLiteral("sedCantidadFavoritos"), QStringLiteral("Cantidad de productos mas vendidos en panel:"), 30, 1000);
  {
    auto* s = new QDoubleSpinBox;
    s->setObjectName(QStringLiteral("sedButtonSize"));
    s->setRange(1, 4);
    // From 1 to 4 this makes 60 steps. The step needs two decimals: with one, 1.05 could not be
    // kept.
    s->setSingleStep(0.05);
    s->setDecimals(2);
    Agregar(s, new QLabel(QStringLiteral("Tamaño botones:")));
  }
  Giro(QStringLiteral("sedFilasFamilias"), QStringLiteral("Filas Familias"), 0, 10);
  Giro(QStringLiteral("sedFilasClientes"), QStringLiteral("Filas Clientes"), 0, 10);
  Casilla(QStringLiteral("chkPanelMostrarMovCajaRubros"),
          QStringLiteral("Mostrar Movimientos de Caja y Rubros en el panel de accesos rapidos"));
  // Kept in a variable because the next box is made its child, placed by hand at 260 like "Debug
  // Mesas"; hiding or disabling this one does the same to the inner one.
  auto* pedirMesero = Casilla(QStringLiteral("chkPedirMeseroAlCambiarDeMesa"), QStringLiteral("Pedir mesero al cambiar de mesa"));
  {
    chkMostrarBarraDeMesas = new QCheckBox(QStringLiteral("Mostrar Barra de Mesas"), pedirMesero);
    chkMostrarBarraDeMesas->setObjectName(QStringLiteral("chkMostrarBarraDeMesas"));
    pedirMesero->setMinimumHeight(24);
    chkMostrarBarraDeMesas->move(260, 0);
  }
  Casilla(QStringLiteral("chkNoMostrarProductosEnPanel"), QStringLiteral("No mostrar productos en panel"));
  Casilla(QStringLiteral("chkPanelMostrarSoloRubros"), QStringLiteral("Mostrar solo rubros"));
  Casilla(QStringLiteral("chkPanelMostrarImagenesEnBotones"), QStringLiteral("Mostrar imágenes en botones"));
  poner(gbPanelDeNavegacionYMesas);

  gbProductosPesables = Grupo(contenido, QStringLiteral("gbProductosPesables"), QStringLiteral("Productos Pesables"));
  edtInicioCodigo = Edit(QStringLiteral("edtInicioCodigo"), QStringLiteral("Inicio de cod de barras"));
  edtCodigoDeSuma = Edit(QStringLiteral("edtCodigoDeSuma"), QStringLiteral("Codigo de Suma"));
  // The index of each entry equals the number it shows, so the order of the texts matters to code
  // that works with the index.
  cbCodeBarDecimales = Lista(QStringLiteral("cbCodeBarDecimales"), QStringLiteral("Decimales:"),
                             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")},
                             QStringLiteral("lblCodeBarDecimales"));
  lblCodeBarDecimales = findChild<QLabel*>(QStringLiteral("lblCodeBarDecimales"));
  Agregar(new QLabel(QStringLiteral("El Código contiene")));
  {
    // Radio buttons with the same parent exclude each other. This widget of its own makes Importe
    // and Cantidad one choice; placed directly in the group with the formats, picking a format
    // would clear it.
    auto* fila = new QWidget;
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    rbImporte = new QRadioButton(QStringLiteral("Importe"));
    rbImporte->setObjectName(QStringLiteral("rbImporte"));
    rbCantidad = new QRadioButton(QStringLiteral("Cantidad"));
    rbCantidad->setObjectName(QStringLiteral("rbCantidad"));
    h->addWidget(rbImporte);
    h->addWidget(rbCantidad);
    h->addStretch(1);
    Agregar(fila);
  }
  Agregar(new QLabel(QStringLiteral("Formato")));
  {
    auto* fila = new QWidget;
    auto* g = new QGridLayout(fila);
    g->setContentsMargins(0, 0, 0, 0);
    // The three parts of each format add up to 12 digits, for example 2+5+5 in the first and 1+4+7
    // in the fourth. The texts are plain ASCII, as fromLatin1 below expects; an accented letter
    // would need fromUtf8.
    const char* textos[6] = {"1 (2 de Inicio|5 PLU|5 Imp/Peso)", "2 (2 de Inicio|4 PLU|6 Imp/Peso)",
                             "3 (1 de Inicio|5 PLU|6 Imp/Peso)", "4 (1 de Inicio|4 PLU|7 Imp/Peso)",
                             "5 (2 de Inicio|3 PLU|7 Imp/Peso)", "6 (1 de Inicio|6 PLU|5 Imp/Peso)"};
    for (int i = 0; i < 6; ++i) {
      rbFormato[i] = new QRadioButton(QString::fromLatin1(textos[i]));
      // Names count from 1 and the array from 0: rbFormato[3] is "rbFormato4", in the second row
      // and second column.
      rbFormato[i]->setObjectName(QStringLiteral("rbFormato") + QString::number(i + 1));
      g->addWidget(rbFormato[i], i / 2, i % 2);
    }
    Agregar(fila);
  }
  poner(gbProductosPesables);

  Configuraciones = Grupo(contenido, QStringLiteral("Configuraciones"), QStringLiteral("Parametros del punto de venta"));
  // This box and the two after it are created disabled, so they show a value without letting the
  // operator change it.
  Casilla(QStringLiteral("EditarPrecioUnitario"), QStringLiteral("Puede editar precio unitario"))->setEnabled(false);
  Casilla(QStringLiteral("PermitirCantNegativas"), QStringLiteral("Permitir Cantidad Negativas"))->setEnabled(false);
  Casilla(QStringLiteral("AgruparProductosIdenticos"), QStringLiteral("Agrupar productos identicos"))->setEnabled(false);
  // Read-only rather than disabled: the text can still be selected and copied.
  EditSimple(QStringLiteral("idClienteGenerico"), QStringLiteral("Cliente Predet."))->setReadOnly(true);
  Casilla(QStringLiteral("UsarKVS"), QStringLiteral("Usar KVS"));
  // Created without entries; they have to be added before a point of sale can be chosen.
  cbPuntosVenta = Lista(QStringLiteral("cbPuntosVenta"), QStringLiteral("Punto de Venta:"), {});
  poner(Configuraciones);

  gbOtros = Grupo(contenido, QStringLiteral("gbOtros"), QStringLiteral("Otros"));
  Casilla(QStringLiteral("chkUsarSubtotalEnCargaRapida"), QStringLiteral("Usar subtotal en carga rápida"));
  chkUsarMotivosEliminacionMesas =
      Casilla(QStringLiteral("chkUsarMotivosEliminacionMesas"), QStringLiteral("Usar Motivos de Eliminación en Mesas"));
  Casilla(QStringLiteral("chkUsarMotivosEliminacionMostrador"), QStringLiteral("Usar Motivos de Eliminacion en Mostrador"));
  Casilla(QStringLiteral("chkNoPermitirVentasSinStock"), QStringLiteral("No permitir ventas sin Stock"));
  Casilla(QStringLiteral("chkMostrarMensajeDeProductoNoEncontrado"), QStringLiteral("Mostrar mensaje de producto no encontrado"));
  Casilla(QStringLiteral("chkAgruparOpcionalesPorFamilia"), QStringLiteral("Agrupar Opcionales por Familia"));
  Casilla(QStringLiteral("chkPermitirSoloUnOpcionalPorFamilia"), QStringLiteral("Permitir solo un opcional por Familia"));
  Casilla(QStringLiteral("chkBuscarSoloCodigoDeBarras"), QStringLiteral("Buscar solo código de barras"));
  Casilla(QStringLiteral("chkNoPermitirCambiarElClientePredeterminado"),
          QStringLiteral("No permitir cambiar el cliente predeterminado"));
  Casilla(QStringLiteral("chkNuevoMovCajaImprimir"), QStringLiteral("Por defecto imprimir en nuevo movimiento de caja"));
  Giro(QStringLiteral("sedCantidadVentas"), QStringLiteral("Cantidad de ventas a mostrar sin permiso de ver ventas:"), 1, 10);
  Casilla(QStringLiteral("chkPedirCodigoDeSupervisorAlSalir"), QStringLiteral("Pedir Codigo de Supervisor al Salir"));
  poner(gbOtros);
}

// Runs each time the window is shown, not once per object, so FormShow has to cope with being
// called again on the same window.
void TfrmConfig::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CentrarSobre(this, parentWidget());
  FormShow();
}

void TfrmConfig::closeEvent(QCloseEvent* evento) {
  // FormClose: the BAC test object and the tour go with the window.
  EMVInterop.reset();
  // Tour is tested because there may be none. Both steps can be repeated without effect, which
  // matters since actCancelarExecute does the same clean-up.
  if (Tour) Tour->close();
  TfrmBase::closeEvent(evento);
}

// QDialog calls reject() for its own ways of cancelling, such as Escape; sending them to the
// Cancel action gives them the same clean-up and result.
void TfrmConfig::reject() { actCancelarExecute(); }

void TfrmConfig::actCancelarExecute() {
  EMVInterop.reset();
  if (Tour) Tour->close();
  // done() is called directly: reject() leads back to this method, so using it here would recurse
  // without end.
  done(mrCancel);
}

// The hook is optional because DatosPantalla falls back on Qt's screen data. The lambda reads the
// source when it is called, so one installed after this declaration is seen as well.
void DeclararGanchosConfig() {
  DeclararGancho(QStringLiteral("FuentePantalla"), TNecesidadGancho::Opcional,
                 [] { return static_cast<bool>(FuentePantalla()); });
}
