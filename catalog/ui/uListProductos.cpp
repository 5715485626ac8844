/*
 * Builds the window that lists products under a set of filters and lets the operator tick rows for
 * label printing, scale uploads or bulk changes. The constructor lays out the controls and their
 * connections; the first showing loads families, suppliers and price lists, and only from then on
 * does MostrarProductos query. Each filter change reads the controls into one filter structure,
 * runs the statement into sqlqyProductos and hands that table to the grid. The search text is also
 * applied in memory, after a short wait or at Enter. Ticks live in the rows of sqlqyProductos, and
 * the grid keeps a pointer to it, so the grid is detached before the table is closed.
 */
#include "catalog/ui/uListProductos.h"

#include "catalog/ubalanzaslistado.h"
#include "catalog/ui/urecuperarstock.h"
#include "catalog/ulistproductos_cambios.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "httpapi/uhttppedidos.h"
#include "kit/unombrado.h"
#include "kit/uetiquetacasilla.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucombos.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/upermisos_ui.h"
#include "platform/excepcion.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "settings/upermisos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tick the grid draws: the list's own 'T'/'F' column beside Seleccionado, both kept together.
const QString kTilde = QStringLiteral("Tilde");
// Clicks and Space read this column, not kTilde, to decide the new state. The row counts as ticked
// only when the value reads as 1, so a null or anything else is taken as unticked and the next
// toggle ticks it.
const QString kSeleccionado = QStringLiteral("Seleccionado");

// An ordinary column with the box flag set, so the grid shows a tick box in place of the field's
// value. The tick column, Activo and RG 5329/23 are made this way.
TColumnaGrilla Casilla(const QString& Campo, const QString& Titulo) {
  TColumnaGrilla c = Columna(Campo, Titulo);
  c.Casilla = true;
  return c;
}


// A factor of zero or less is replaced by 1.0, because the result multiplies a pixel width and the
// colour mark would otherwise vanish. With a factor of 1.5 the 10-pixel mark becomes 15 pixels.
double EscalaPantalla() {
  const double f = VentanaPrincipalCatalogo()->FactorEscalaPantalla();
  return f > 0 ? f : 1.0;
}

// A header or footer button that follows its action: shown, enabled and captioned as it is.
QToolButton* BotonDeAccion(QWidget* Padre, QAction* Accion, const char* Nombre) {
  // The default action already brings the caption, the enabled state and the click, but a
  // QToolButton does not hide with its action, hence the connection. It answers later changes
  // only: an action hidden before this call leaves the button as it is. The button is the
  // connection's context, so the connection ends with it.
  auto* b = Nombrado(new QToolButton(Padre), Nombre);
  b->setDefaultAction(Accion);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QObject::connect(Accion, &QAction::changed, b, [b, Accion] { b->setVisible(Accion->isVisible()); });
  return b;
}

}  // namespace

// Makes controls and connections without querying the products. Signals sent while the window is
// being built may reach MostrarProductos, which returns at once until showEvent has set
// m_mostrado.
TfrmListProductos::TfrmListProductos(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmListProductos"));
  setWindowTitle(QStringLiteral("Listado de Productos"));
  resize(1200, 720);
  auto* raiz = new QVBoxLayout(this);

  // The header and its commands.
  actEditarProducto = CrearAccion(this, QStringLiteral("actEditarProducto"), QStringLiteral("Editar Producto"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_E)});
  actExportarProductos =
      CrearAccion(this, QStringLiteral("actExportarProductos"), QStringLiteral("Exportar a Excel"), {});
  actSeleccionarDesdeRotulex =
      CrearAccion(this, QStringLiteral("actSeleccionarDesdeRotulex"), QStringLiteral("Seleccionar desde Rotulex"), {});
  actHistorialProducto = CrearAccion(this, QStringLiteral("actHistorialProducto"), QStringLiteral("Historial"), {});
  actNuevaFamilia = CrearAccion(this, QStringLiteral("actNuevaFamilia"), QStringLiteral("Nueva Familia"), {});
  actEditarFamilia = CrearAccion(this, QStringLiteral("actEditarFamilia"), QStringLiteral("Editar Familia"), {});
  actActualizarBalanza = CrearAccion(this, QStringLiteral("actActualizarBalanza"), QStringLiteral("Actualizar"), {});
  actImprimirBarCode = CrearAccion(this, QStringLiteral("actImprimirBarCode"), QStringLiteral("IMPRIMIR"), {});
  actImprimirPrecio = CrearAccion(this, QStringLiteral("actImprimirPrecio"), QStringLiteral("IMPRIMIR"), {});
  // F10 and Escape are separate actions with separate names, but both are connected to
  // actCancelarExecute below, so either key closes the window with the same result.
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("PRODUCTOS"), this), "Header");
  cabecera->addWidget(Header, 1);
  sbEditarProducto1 = BotonDeAccion(this, actEditarProducto, "sbEditarProducto1");
  btnExportar = BotonDeAccion(this, actExportarProductos, "btnExportar");
  btnRotulex = BotonDeAccion(this, actSeleccionarDesdeRotulex, "btnRotulex");
  bbtnHistorial = Nombrado(new QToolButton(this), "bbtnHistorial");
  bbtnHistorial->setText(QStringLiteral("Historial Producto"));
  sbRecuperarStock = Nombrado(new QToolButton(this), "sbRecuperarStock");
  sbRecuperarStock->setText(QStringLiteral("Recuperar Stock"));
  for (QToolButton* b : {sbEditarProducto1, btnExportar, btnRotulex, bbtnHistorial, sbRecuperarStock})
    cabecera->addWidget(b);
  raiz->addLayout(cabecera);

  // The filters; a click on a box's label toggles the box.
  auto* filtros = new QGridLayout;
  // Makes a box with a separate label and names the label after the box: mid(3) drops the first
  // three letters, so "chkFamilia" gives "lblFamilia". A box name therefore needs a three-letter
  // prefix. Etiqueta hands the label back when it must be shown or hidden together with its box,
  // as the offer filter needs.
  auto casilla = [&](const char* Nombre, const QString& Texto, int Fila, int Columna, QLabel** Etiqueta = nullptr) {
    auto* c = Nombrado(new QCheckBox(this), Nombre);
    auto* l = new QLabel(Texto, this);
    l->setObjectName(QStringLiteral("lbl") + QLatin1String(Nombre).mid(3));
    EnlazarEtiquetaACasilla(l, c);
    auto* caja = new QHBoxLayout;
    caja->addWidget(c);
    caja->addWidget(l, 1);
    filtros->addLayout(caja, Fila, Columna);
    if (Etiqueta) *Etiqueta = l;
    return c;
  };
  // The range is set before the value because a spin box cuts a value to the range it has at that
  // moment, and its default top is 99. The lowest value is 0 for each of these filters.
  auto numero = [&](const char* Nombre, int Maximo, int Valor) {
    auto* s = Nombrado(new QSpinBox(this), Nombre);
    s->setRange(0, Maximo);
    s->setValue(Valor);
    return s;
  };
  // Puts several controls into one grid cell; the stretch at the end keeps them together on the
  // left when the window widens.
  auto fila = [&](std::initializer_list<QWidget*> Controles, int Fila, int Columna) {
    auto* caja = new QHBoxLayout;
    for (QWidget* w : Controles) caja->addWidget(w);
    caja->addStretch();
    filtros->addLayout(caja, Fila, Columna);
  };
  chkFamilia = casilla("chkFamilia", QStringLiteral("Familia"), 0, 0);
  cbFamilias = Nombrado(new TMostrovaLiteComboBox(this), "cbFamilias");
  btnNuevaFamilia = BotonDeAccion(this, actNuevaFamilia, "btnNuevaFamilia");
  btnEditarFamilia = BotonDeAccion(this, actEditarFamilia, "btnEditarFamilia");
  fila({cbFamilias, btnNuevaFamilia, btnEditarFamilia}, 0, 1);
  chkProveedor = casilla("chkProveedor", QStringLiteral("Proveedor"), 1, 0);
  cbProveedores = Nombrado(new TMostrovaLiteComboBox(this), "cbProveedores");
  fila({cbProveedores}, 1, 1);
  chkFaltantes = casilla("chkFaltantes", QStringLiteral("Mostrar solamente con faltantes"), 2, 0);
  chkSoloActivos = casilla("chkSoloActivos", QStringLiteral("Solo Activos"), 2, 1);
  chkSoloFraccionables = casilla("chkSoloFraccionables", QStringLiteral("Solo Productos Fraccionables"), 3, 0);
  chkSoloOferta = casilla("chkSoloOferta", QStringLiteral("Solo Productos en Oferta"), 3, 1, &lblSoloOferta);
  chkConMovimientos = casilla("chkConMovimientos", QStringLiteral("Con movimientos en los últimas"), 0, 2);
  edtHoras = numero("edtHoras", 100, 24);
  fila({edtHoras, new QLabel(QStringLiteral("horas"), this)}, 0, 3);
  chkSinVentas = casilla("chkSinVentas", QStringLiteral("Sin ventas en los últimos"), 1, 2);
  edtDias = numero("edtDias", 9999999, 90);
  fila({edtDias, new QLabel(QStringLiteral("días"), this)}, 1, 3);
  chkModificaciones = casilla("chkModificaciones", QStringLiteral("modificaciones en los últimos"), 2, 2);
  cbConSinMovimientos = Nombrado(new QComboBox(this), "cbConSinMovimientos");
  cbConSinMovimientos->addItems({QStringLiteral("Con"), QStringLiteral("Sin")});
  edtUltDias = numero("edtUltDias", 9999, 1);
  cbHorasDias = Nombrado(new QComboBox(this), "cbHorasDias");
  cbHorasDias->addItems({QStringLiteral("Horas"), QStringLiteral("Días")});
  // Together with "Con" at index 0 and the value 1, the filter starts as "with modifications in
  // the last 1 day". Filtros reads both combos by position, so the order of their items is part of
  // the rule.
  cbHorasDias->setCurrentIndex(1);
  fila({cbConSinMovimientos, edtUltDias, cbHorasDias}, 2, 3);
  lblListaDePrecios = Nombrado(new QLabel(QStringLiteral("Lista de Precios"), this), "lblListaDePrecios");
  cbListaDePrecios = Nombrado(new QComboBox(this), "cbListaDePrecios");
  fila({lblListaDePrecios, cbListaDePrecios}, 3, 2);
  edtBuscar = Nombrado(new QLineEdit(this), "edtBuscar");
  edtBuscar->setPlaceholderText(QStringLiteral("Buscar"));
  // The filter lets Enter and the up and down arrows act on the list while the focus stays in the
  // search box; see edtBuscarOnKey.
  edtBuscar->installEventFilter(this);
  filtros->addWidget(edtBuscar, 3, 3);
  raiz->addLayout(filtros);

  dbgProductos = Nombrado(new TGrillaConPie(this), "dbgProductos");
  // With this policy the popup is made of the actions added to the grid, in the order they were
  // added, and an action that is not visible is left out of it.
  dbgProductos->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The colour column is a 10-pixel mark, narrower than a header section's usual least width.
  dbgProductos->horizontalHeader()->setMinimumSectionSize(
      qMin(10, dbgProductos->horizontalHeader()->minimumSectionSize()));
  MenuItem1 = new QAction(QStringLiteral("Seleccionar Todo"), dbgProductos);
  MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
  MenuItem2 = new QAction(QStringLiteral("Deseleccionar Todo"), dbgProductos);
  MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
  for (QAction* a : {actHistorialProducto, MenuItem1, MenuItem2, actSeleccionarDesdeRotulex})
    dbgProductos->addAction(a);
  dbgProductos->installEventFilter(this);
  raiz->addWidget(dbgProductos, 1);

  // The pages of work on the ticked rows.
  pgImpresion = Nombrado(new QTabWidget(this), "pgImpresion");
  tsPrecios = Nombrado(new QWidget(pgImpresion), "tsPrecios");
  {
    auto* l = new QHBoxLayout(tsPrecios);
    cbImpresorasPrecio = Nombrado(new QComboBox(tsPrecios), "cbImpresorasPrecio");
    cbFormatoPrecio = Nombrado(new QComboBox(tsPrecios), "cbFormatoPrecio");
    cbFormatoPrecio->addItems(FormatosPrecio());
    cbFormatoPrecio->setCurrentIndex(0);
    sedCopiarPrecios = Nombrado(new QSpinBox(tsPrecios), "sedCopiarPrecios");
    sedCopiarPrecios->setRange(1, 999);
    sedCopiarPrecios->setValue(1);
    btnImprimirPrecio = Nombrado(new QPushButton(QStringLiteral("IMPRIMIR"), tsPrecios), "btnImprimirPrecio");
    btnImprimirPrecio->setToolTip(QStringLiteral("Imprimir etiquetas"));
    l->addWidget(new QLabel(QStringLiteral("Impresora:"), tsPrecios));
    l->addWidget(cbImpresorasPrecio, 2);
    l->addWidget(new QLabel(QStringLiteral("Formato:"), tsPrecios));
    l->addWidget(cbFormatoPrecio, 2);
    l->addWidget(new QLabel(QStringLiteral("Copias"), tsPrecios));
    l->addWidget(sedCopiarPrecios);
    l->addWidget(btnImprimirPrecio);
  }
  tsEnviarABalanza = Nombrado(new QWidget(pgImpresion), "tsEnviarABalanza");
  {
    auto* l = new QGridLayout(tsEnviarABalanza);
    CheckListBox1 = Nombrado(new QListWidget(tsEnviarABalanza), "CheckListBox1");
    CheckListBox1->setMaximumHeight(80);
    pgActualizarBalanza = Nombrado(new QProgressBar(tsEnviarABalanza), "pgActualizarBalanza");
    chkEnviarConfiguracion =
        Nombrado(new QCheckBox(QStringLiteral("Enviar Configuración"), tsEnviarABalanza), "chkEnviarConfiguracion");
    btnActualizar = Nombrado(new QPushButton(QStringLiteral("ACTUALIZAR"), tsEnviarABalanza), "btnActualizar");
    btnActualizar->setToolTip(QStringLiteral("Actualizar balanza"));
    btnHelp = Nombrado(new QPushButton(QStringLiteral("?"), tsEnviarABalanza), "btnHelp");
    btnBalanzas = Nombrado(new QPushButton(QStringLiteral("Multiples Balanzas"), tsEnviarABalanza), "btnBalanzas");
    btnBalanzasRed =
        Nombrado(new QPushButton(QStringLiteral("Agregar Balanza de Red"), tsEnviarABalanza), "btnBalanzasRed");
    btnBalanzaCSV = Nombrado(new QPushButton(QStringLiteral("Balanza CSV"), tsEnviarABalanza), "btnBalanzaCSV");
    btnBalanzaTXT = Nombrado(new QPushButton(QStringLiteral("Balanza TXT"), tsEnviarABalanza), "btnBalanzaTXT");
    edtTextoBalanza = Nombrado(new TMostrovaLiteMaterialEdit(tsEnviarABalanza), "edtTextoBalanza");
    edtTextoBalanza->AsignarTexto(QStringLiteral("Texto para la balanza"));
    edtTextoBalanza->setMinimumHeight(60);
    l->addWidget(CheckListBox1, 0, 0, 3, 1);
    l->addWidget(chkEnviarConfiguracion, 0, 1);
    l->addWidget(btnActualizar, 1, 1);
    l->addWidget(btnHelp, 1, 2);
    l->addWidget(pgActualizarBalanza, 2, 1, 1, 2);
    l->addWidget(btnBalanzas, 0, 3);
    l->addWidget(btnBalanzasRed, 1, 3);
    l->addWidget(btnBalanzaCSV, 0, 4);
    l->addWidget(btnBalanzaTXT, 1, 4);
    l->addWidget(edtTextoBalanza, 2, 3, 1, 2);
  }
  tsCodigosBarras = Nombrado(new QWidget(pgImpresion), "tsCodigosBarras");
  {
    auto* l = new QGridLayout(tsCodigosBarras);
    cbImpresorasBarra = Nombrado(new QComboBox(tsCodigosBarras), "cbImpresorasBarra");
    cbFormato = Nombrado(new QComboBox(tsCodigosBarras), "cbFormato");
    cbFormato1 = Nombrado(new QComboBox(tsCodigosBarras), "cbFormato1");
    cbFormato1->addItems(OpcionesCodigoEtiqueta());
    cbFormato1->setCurrentIndex(0);
    sedCopiarBarCode = Nombrado(new QSpinBox(tsCodigosBarras), "sedCopiarBarCode");
    sedCopiarBarCode->setRange(1, 999);
    sedCopiarBarCode->setValue(1);
    edtPieEtiqueta = Nombrado(new QLineEdit(tsCodigosBarras), "edtPieEtiqueta");
    btnImprimirBarCode = Nombrado(new QPushButton(QStringLiteral("IMPRIMIR"), tsCodigosBarras), "btnImprimirBarCode");
    btnImprimirBarCode->setToolTip(QStringLiteral("Imprimir etiquetas"));
    l->addWidget(new QLabel(QStringLiteral("Impresora"), tsCodigosBarras), 0, 0);
    l->addWidget(cbImpresorasBarra, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Formato"), tsCodigosBarras), 0, 2);
    l->addWidget(cbFormato, 0, 3);
    l->addWidget(new QLabel(QStringLiteral("Copias"), tsCodigosBarras), 0, 4);
    l->addWidget(sedCopiarBarCode, 0, 5);
    l->addWidget(new QLabel(QStringLiteral("Código"), tsCodigosBarras), 1, 0);
    l->addWidget(cbFormato1, 1, 1);
    l->addWidget(new QLabel(QStringLiteral("Pie de etiqueta"), tsCodigosBarras), 1, 2);
    l->addWidget(edtPieEtiqueta, 1, 3);
    l->addWidget(btnImprimirBarCode, 0, 6, 2, 1);
    l->setColumnStretch(1, 2);
    l->setColumnStretch(3, 2);
  }
  tsCambiarValores = Nombrado(new QWidget(pgImpresion), "tsCambiarValores");
  {
    auto* l = new QHBoxLayout(tsCambiarValores);
    BCOpciones = Nombrado(new QComboBox(tsCambiarValores), "BCOpciones");
    // The order matters: showEvent drops the third option by its position, index 2, so another
    // option placed before it would make the wrong one disappear.
    BCOpciones->addItems({QStringLiteral("Activo"), QStringLiteral("Familias"), QStringLiteral("RG 5329/23")});
    chkActivo = Nombrado(new QCheckBox(QStringLiteral("Activo"), tsCambiarValores), "chkActivo");
    cbFamiliasOpciones = Nombrado(new TMostrovaLiteComboBox(tsCambiarValores), "cbFamiliasOpciones");
    sbCambiarValores = Nombrado(new QPushButton(QStringLiteral("Aplicar"), tsCambiarValores), "sbCambiarValores");
    l->addWidget(BCOpciones);
    l->addWidget(chkActivo);
    l->addWidget(cbFamiliasOpciones, 1);
    l->addWidget(sbCambiarValores);
  }
  pgImpresion->addTab(tsPrecios, QStringLiteral("Precios"));
  pgImpresion->addTab(tsEnviarABalanza, QStringLiteral("Enviar a balanza"));
  pgImpresion->addTab(tsCodigosBarras, QStringLiteral("Códigos de barras"));
  pgImpresion->addTab(tsCambiarValores, QStringLiteral("Cambiar Valores"));
  raiz->addWidget(pgImpresion);

  // The footer's one button, "OK", closes the window.
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actCancelar, nullptr);
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("OK"));
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  ContrasteSeleccion(dbgProductos);

  tmrFiltrar = new QTimer(this);
  tmrFiltrar->setObjectName(QStringLiteral("tmrFiltrar"));
  // Each keystroke starts the 500 ms again, so the filter runs once after a pause. Five letters
  // typed 100 ms apart, the last at 400 ms, give a single run at about 900 ms instead of five.
  tmrFiltrar->setInterval(500);
  tmrFiltrar->setSingleShot(true);

  // The grid's find, filter and column tools over the current column.
  const QList<QKeySequence> herramientas = {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_W),
                                            QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::CTRL | Qt::Key_S),
                                            QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_H)};
  for (int i = 0; i < herramientas.size(); ++i) {
    auto* a = new QAction(dbgProductos);
    a->setShortcut(herramientas[i]);
    a->setShortcutContext(Qt::WidgetShortcut);
    dbgProductos->addAction(a);
    // Kept off the popup menu: the grid shows its actions there.
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, i] { HerramientaGrilla(i); });
  }

  connect(actEditarProducto, &QAction::triggered, this, &TfrmListProductos::actEditarProductoExecute);
  connect(actNuevaFamilia, &QAction::triggered, this, &TfrmListProductos::actNuevaFamiliaExecute);
  connect(actEditarFamilia, &QAction::triggered, this, &TfrmListProductos::actEditarFamiliaExecute);
  // The OK action and the cancel action share one slot, so a caller receives mrCancel in both
  // cases and cannot tell them apart by the result.
  connect(actGrabar, &QAction::triggered, this, &TfrmListProductos::actCancelarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmListProductos::actCancelarExecute);
  // This button is not tied with setDefaultAction, which would replace its "Historial Producto"
  // with the action's shorter caption. Only the enabled state is copied, and the visibility is
  // handled on its own in showEvent.
  connect(actHistorialProducto, &QAction::changed, this,
          [this] { bbtnHistorial->setEnabled(actHistorialProducto->isEnabled()); });
  connect(bbtnHistorial, &QToolButton::clicked, actHistorialProducto, &QAction::trigger);
  connect(actHistorialProducto, &QAction::triggered, this, &TfrmListProductos::actHistorialProductoExecute);
  // The stock recovery works over the window's product table.
  connect(sbRecuperarStock, &QToolButton::clicked, this, [this] {
    // Productos stays null until a caller hands a table over or the first showing loads one, so a
    // click before that does nothing.
    if (Productos) AbrirRecuperarStock(*Productos, this);
  });
  // AcomodarInterfazAlOperador disables the action when no upload is installed, and this
  // connection greys the button with it. The click goes through the action too, so a disabled
  // action cannot be run from the button.
  connect(actActualizarBalanza, &QAction::changed, this,
          [this] { btnActualizar->setEnabled(actActualizarBalanza->isEnabled()); });
  connect(btnActualizar, &QPushButton::clicked, actActualizarBalanza, &QAction::trigger);
  connect(actActualizarBalanza, &QAction::triggered, this, [this] {
    // The hook is looked up at each click and not stored, so one installed after the window was
    // made is still found. An empty hook ends the command. The refresh afterwards draws whatever
    // the upload changed in the rows.
    const auto& subir = GanchosBalanzasListado().ActualizarBalanza;
    if (!subir) return;
    subir(*this);
    dbgProductos->Refrescar();
  });
  connect(btnBalanzas, &QPushButton::clicked, this, [this] {
    if (const auto& abrir = GanchosBalanzasListado().AbrirSincroBalanzas) abrir(sqlqyProductos, this);
  });
  connect(btnBalanzasRed, &QPushButton::clicked, this, [this] {
    const auto& abrir = GanchosBalanzasListado().AbrirListaBalanzas;
    if (!abrir) return;
    // The two registrations must stay around the call: the first names the scales screen, and the
    // second puts this listing back once abrir returns. The ports are then loaded again, since the
    // set of scales may have changed meanwhile.
    RegistrarVistaPantalla(QStringLiteral("configbalanzas"), QStringLiteral("Balanzas"));
    abrir(this);
    RegistrarVistaPantalla(QStringLiteral("listproductos"), QStringLiteral("Listado de Productos"));
    bbtnCargarPuertosBalanzaClick();
  });
  connect(btnHelp, &QPushButton::clicked, this, &TfrmListProductos::btnHelpClick);
  connect(MenuItem1, &QAction::triggered, this, &TfrmListProductos::MenuItem1Click);
  connect(MenuItem2, &QAction::triggered, this, &TfrmListProductos::MenuItem2Click);
  connect(BCOpciones, &QComboBox::currentIndexChanged, this, &TfrmListProductos::BCOpcionesChange);
  connect(sbCambiarValores, &QPushButton::clicked, this, &TfrmListProductos::sbCambiarValoresClick);
  connect(tmrFiltrar, &QTimer::timeout, this, &TfrmListProductos::tmrFiltrarTimer);
  // The text is not filtered here; start() on a running timer restarts its wait.
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { tmrFiltrar->start(); });

  // Every filter box runs the list; a value beside a box only while its box is ticked.
  for (QCheckBox* c : {chkFamilia, chkProveedor, chkFaltantes, chkSoloActivos, chkSoloFraccionables, chkSoloOferta,
                       chkConMovimientos, chkSinVentas, chkModificaciones})
    connect(c, &QCheckBox::toggled, this, [this] { MostrarProductos(); });
  // Makes a slot that reruns the list only if the given box is ticked. Changing the days from 90
  // to 30 with "Sin ventas" unticked costs no query, and nothing is lost, because Filtros reads
  // the value when the box is ticked later. The box pointer is captured by value, so the slot
  // stays valid after this helper has returned.
  auto siTildada = [this](QCheckBox* Casilla) {
    return [this, Casilla] {
      if (Casilla->isChecked()) MostrarProductos();
    };
  };
  connect(edtHoras, &QSpinBox::valueChanged, this, siTildada(chkConMovimientos));
  connect(edtDias, &QSpinBox::valueChanged, this, siTildada(chkSinVentas));
  connect(edtUltDias, &QSpinBox::valueChanged, this, siTildada(chkModificaciones));
  connect(cbFamilias, &QComboBox::currentIndexChanged, this, siTildada(chkFamilia));
  connect(cbProveedores, &QComboBox::currentIndexChanged, this, siTildada(chkProveedor));
  // These have no guard: the price list has no box of its own, and the other two combos rerun the
  // list whether or not the modifications box is ticked.
  for (QComboBox* c : {cbListaDePrecios, cbConSinMovimientos, cbHorasDias})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { MostrarProductos(); });

  // Keeps the table's current record on the grid's current row, so commands that read the current
  // record act on the row the operator sees. The checks cover the moments when the grid reports no
  // row, or when the table is closed or holds fewer rows during a reload.
  connect(dbgProductos, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && sqlqyProductos.Active() && Fila < sqlqyProductos.RecordCount()) sqlqyProductos.MoverA(Fila);
  });
  // The clicked index is a position in the view, so the column goes through ColumnaVisible and the
  // row through FilaDatos before they are used on the data. Only a click in the tick column
  // changes anything; the Activo box in the same grid is not altered here.
  connect(dbgProductos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    const TColumnaGrilla* c = dbgProductos->ColumnaVisible(i.column());
    const int fila = dbgProductos->FilaDatos(i.row());
    if (c && c->Campo == kTilde && fila >= 0)
      MarcarFila(fila, dbgProductos->ValorEnFila(fila, kSeleccionado).toInt() != 1);
  });

  // Labels, the catalogue export, the Rotulex selection and the scale files.
  connect(btnImprimirBarCode, &QPushButton::clicked, actImprimirBarCode, &QAction::trigger);
  connect(btnImprimirPrecio, &QPushButton::clicked, actImprimirPrecio, &QAction::trigger);
  connect(actImprimirBarCode, &QAction::triggered, this, &TfrmListProductos::actImprimirBarCodeExecute);
  connect(actImprimirPrecio, &QAction::triggered, this, &TfrmListProductos::actImprimirPrecioExecute);
  connect(actExportarProductos, &QAction::triggered, this, &TfrmListProductos::actExportarProductosExecute);
  connect(actSeleccionarDesdeRotulex, &QAction::triggered, this,
          &TfrmListProductos::actSeleccionarDesdeRotulexExecute);
  connect(btnBalanzaCSV, &QPushButton::clicked, this, &TfrmListProductos::sbExportarBalanzaCSVClick);
  connect(btnBalanzaTXT, &QPushButton::clicked, this, &TfrmListProductos::sbExportarBalanzaTXTClick);
  for (QPushButton* b : {btnBalanzaCSV, btnBalanzaTXT}) b->setToolTip(QStringLiteral("Exportar a archivo para balanzas"));
  // The labels' foot line is a setting of its own, kept as the operator types it.
  edtPieEtiqueta->setText(TextoPieEtiqueta);
  // textEdited is sent for the operator's typing and not for setText, so loading the stored text
  // above does not write the file again. Each edit saves at once. A failed save goes to the log
  // only, and the new text still holds in memory while the program runs.
  connect(edtPieEtiqueta, &QLineEdit::textEdited, this, [](const QString& Texto) {
    TextoPieEtiqueta = Texto;
    TArchivoConfiguracion archivo;
    if (!archivo.GuardarConfig()) EscribirLog(QStringLiteral("Etiquetas: no se pudo guardar el pie de etiqueta"));
  });
  // So is the text line the scales show, which every upload sends.
  edtTextoBalanza->Edit->setText(LineaTextoBalanza);
  // Works as the label foot above, with textEdited so that filling the box causes no save.
  connect(edtTextoBalanza->Edit, &QLineEdit::textEdited, this, [](const QString& Texto) {
    LineaTextoBalanza = Texto;
    TArchivoConfiguracion archivo;
    if (!archivo.GuardarConfig()) EscribirLog(QStringLiteral("Balanzas: no se pudo guardar el texto para la balanza"));
  });

  // Set up as the operator meets it.
  QString error;
  // Set directly because the button follows its action only from the next change on. A missing
  // permission simply hides it, and the text in error is not shown. AcomodarInterfazAlOperador
  // asks again at the first showing, through the action.
  sbEditarProducto1->setVisible(
      VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(), error));
  // Both pages start on the first printer the system reports. With no printers the index stays at
  // -1, meaning none chosen.
  for (QComboBox* c : {cbImpresorasBarra, cbImpresorasPrecio}) {
    c->addItems(ImpresorasSistema());
    if (c->count()) c->setCurrentIndex(0);
  }
  bbtnCargarPuertosBalanzaClick();
}

// The grid lets go of the rows before they go.
TfrmListProductos::~TfrmListProductos() { dbgProductos->AsignarDatos(nullptr, {}); }

// Returning true consumes the event, so the watched control never sees it. Keys that
// edtBuscarOnKey does not handle go on to the search box as ordinary typing.
bool TfrmListProductos::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == edtBuscar && Evento->type() == QEvent::KeyPress &&
      edtBuscarOnKey(static_cast<QKeyEvent*>(Evento)->key()))
    return true;
  if (Objeto == dbgProductos) {
    // Space ticks or unticks the current row.
    if (Evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space) {
      // With no current cell the row is -1; when FilaDatos gives no data row, the key is not
      // consumed and takes its usual path.
      const int fila = dbgProductos->FilaDatos(dbgProductos->currentIndex().row());
      if (fila >= 0) {
        MarcarFila(fila, dbgProductos->ValorEnFila(fila, kSeleccionado).toInt() != 1);
        return true;
      }
    }
    // Leaving the grid stores a tick still being made, before any command reads the rows.
    if (Evento->type() == QEvent::FocusOut && sqlqyProductos.Active() &&
        sqlqyProductos.State() != TEstadoDataSet::Navegando)
      sqlqyProductos.Post();
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// Runs at every showing, but the part after the m_mostrado test runs once in the window's life. A
// second showing therefore keeps the filters, the ticks and the rows already loaded.
void TfrmListProductos::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // The theme gives every bar its accent colour; the scale upload's keeps its own blue.
  {
    QPalette p = pgActualizarBalanza->palette();
    p.setColor(QPalette::Highlight, QColor(0x31, 0x84, 0xFB));
    pgActualizarBalanza->setPalette(p);
  }
  // The operator's own label files are looked for at every showing (not when the window comes
  // back from being minimised, which would lose the format chosen).
  if (!Evento->spontaneous()) CargarEtiquetasPersonalizadas();
  if (m_mostrado) return;
  // Set before the loading below because MostrarProductos refuses to work without it. From here on
  // a combo that signals would start a query, which is why each one is filled with its signals
  // blocked.
  m_mostrado = true;
  {
    // Without the blocker the first item added would run the list while m_columnas and the
    // families are not ready yet. It ends with this block, so later choices do signal.
    QSignalBlocker b(cbListaDePrecios);
    cbListaDePrecios->clear();
    // At least one list is assumed, so a setting of 0 still gives the item "1". With a single list
    // the combo and its label are hidden and Filtros uses list 1.
    const int listas = qMax(1, iCantidadListasDePrecios);
    for (int i = 1; i <= listas; ++i) cbListaDePrecios->addItem(QString::number(i));
    cbListaDePrecios->setCurrentIndex(0);
    cbListaDePrecios->setVisible(listas > 1);
    lblListaDePrecios->setVisible(listas > 1);
  }
  // A table handed over by the caller is used as it is and must outlive its use here. Otherwise
  // the window fills its own, with the structure made before the rows are loaded, and points
  // Productos at that member.
  if (!Productos) {
    CreaEstructuraEnDataSet(QStringLiteral("Productos"), m_productosPropios);
    CargarTablaEnMemoria(QStringLiteral("Productos"), m_productosPropios);
    Productos = &m_productosPropios;
  }
  // Must come before MostrarProductos: which optional columns the products have decides the offer
  // filter, the row colours and the statement. The families and suppliers also come first, since
  // Filtros ignores their boxes while those tables are closed or empty.
  m_columnas = ColumnasDeProductos(*Productos);
  CargarFamilias();
  CargarProveedores();
  AcomodarInterfazAlOperador();
  MostrarProductos();
  bbtnCargarPuertosBalanzaClick();
  if (SinPermisoStock) bbtnHistorial->hide();
  // The Rotulex selection is offered only once Rotulex left its file for this account.
  actSeleccionarDesdeRotulex->setVisible(QFileInfo::exists(ArchivoEtiquetasJson()));
  chkSoloOferta->setVisible(m_columnas.Oferta);
  lblSoloOferta->setVisible(m_columnas.Oferta);
  // The count is tested first so that a combo without a third option is left alone.
  if (!OfrecerOpcionRG532923(sPais, m_columnas.RG532923) && BCOpciones->count() > 2) BCOpciones->removeItem(2);
  // Called by hand: the combo took index 0 when its items were added, before the signal was
  // connected, so the slot has not yet run for the starting option.
  BCOpcionesChange();
  // The first page that has work to offer.
  for (int i = 0; i < pgImpresion->count(); ++i)
    if (pgImpresion->isTabEnabled(i)) {
      pgImpresion->setCurrentIndex(i);
      break;
    }
  // With the focus on the grid, Space ticks rows at once without a click first.
  dbgProductos->setFocus();
}

// Fills the filter's combo and the one on the bulk-change page from a single read. A failed read
// is logged and not shown to the operator, and both combos are emptied in any case.
void TfrmListProductos::CargarFamilias() {
  QString error;
  if (!CargarFamiliasActivas(Familias, error))
    EscribirLog(QStringLiteral("Listado de Productos: sin familias: ") + error);
  for (TMostrovaLiteComboBox* c : {cbFamilias, cbFamiliasOpciones}) {
    // The chosen id must be read before the items are cleared, since clearing loses it. The
    // blocker keeps clearing, filling and choosing again from running the list, and it is released
    // at the end of each turn of the loop.
    const QString antes = IdElegido(c);
    QSignalBlocker b(c);
    c->LimpiarItems();
    if (!Familias.Active()) continue;
    LlenarComboDesdeDataSet(c, Familias, QStringLiteral("id"), QStringLiteral("sFamilia"));
    // A reload keeps the family the operator had chosen.
    const int i = antes.isEmpty() ? -1 : c->findData(antes);
    // A family no longer among those loaded is not found, findData gives -1, and the combo stays
    // where the filling left it.
    if (i >= 0) c->setCurrentIndex(i);
  }
}

// Same steps as the families, for one combo, but the supplier chosen before is not looked up again
// after a reload.
void TfrmListProductos::CargarProveedores() {
  QString error;
  if (!CargarProveedoresActivos(Proveedores, error))
    EscribirLog(QStringLiteral("Listado de Productos: sin proveedores: ") + error);
  QSignalBlocker b(cbProveedores);
  cbProveedores->LimpiarItems();
  if (Proveedores.Active())
    LlenarComboDesdeDataSet(cbProveedores, Proveedores, QStringLiteral("id"), QStringLiteral("sRazonSocial"));
}

// Gives the id stored behind the chosen item, not its text. A null combo or one with nothing
// chosen gives an empty string, which callers can test without asking about the index.
QString TfrmListProductos::IdElegido(const TMostrovaLiteComboBox* Combo) const {
  return Combo && Combo->currentIndex() >= 0 ? Combo->currentData().toString() : QString();
}

// Only reads the controls; it neither queries nor changes anything. The promotion percentage is
// not set here: MostrarProductos adds it before building the statement.
TFiltrosListaProductos TfrmListProductos::Filtros() const {
  TFiltrosListaProductos f;
  f.VersionDatos = VersionParametros;
  f.Columnas = m_columnas;
  // Price lists are numbered from 1 and combo positions from 0, so position 2 means list 3. With
  // one item, or none before the first showing, the answer is list 1.
  f.ListaDePrecios = cbListaDePrecios->count() > 1 ? cbListaDePrecios->currentIndex() + 1 : 1;
  // A ticked box counts only when there are families to choose from; otherwise the query would be
  // restricted by a family id that is empty. The supplier filter below follows the same rule.
  f.Familia = chkFamilia->isChecked() && Familias.Active() && !Familias.IsEmpty();
  f.IdFamilia = IdElegido(cbFamilias);
  f.TextoFamilia = cbFamilias->currentText();
  f.Proveedor = chkProveedor->isChecked() && Proveedores.Active() && !Proveedores.IsEmpty();
  f.IdProveedor = IdElegido(cbProveedores);
  f.Faltantes = chkFaltantes->isChecked();
  f.SoloActivos = chkSoloActivos->isChecked();
  f.SoloFraccionables = chkSoloFraccionables->isChecked();
  // The box can be ticked while the products have no offer column, so the column is tested as
  // well, and the statement is never asked to filter by it in that case.
  f.SoloOferta = chkSoloOferta->isChecked() && m_columnas.Oferta;
  f.ConMovimientos = chkConMovimientos->isChecked();
  f.Horas = edtHoras->value();
  f.SinVentas = chkSinVentas->isChecked();
  f.Dias = edtDias->value();
  f.Modificaciones = chkModificaciones->isChecked();
  f.UltDias = edtUltDias->value();
  f.EnHoras = cbHorasDias->currentIndex() == 0;
  // Anything but position 1 ("Sin") means "Con", including a combo with nothing chosen.
  f.Con = cbConSinMovimientos->currentIndex() != 1;
  f.LoginEnNube = LoginEnNube;
  f.Busqueda = edtBuscar->text();
  // The clock is read once per set of filters, so the hour and day limits are all counted from the
  // same moment.
  f.Ahora = Ahora();
  return f;
}

// Reloads the list from the database: detaches the grid, closes the table, runs the statement,
// applies the search, then rebuilds columns, colours and widths. The rows are replaced, so ticks
// held only in the old rows are not carried over by this method.
void TfrmListProductos::MostrarProductos() {
  if (!m_mostrado) return;
  TCursorOcupado cursor;
  TFiltrosListaProductos f = Filtros();
  f.PorcentajePromocion = PorcentajePromocionGeneral();
  // A search still waiting in the timer is dropped, because the current text is applied below;
  // left running, it would filter again and send the operator back to the first row.
  tmrFiltrar->stop();
  // The grid holds the address of sqlqyProductos, so it must let go before the table is closed and
  // refilled.
  dbgProductos->AsignarDatos(nullptr, {});
  // The old filter is switched off and emptied before the reload, so the new rows do not arrive
  // under the previous search.
  sqlqyProductos.SetFiltered(false);
  sqlqyProductos.SetFilter(QString());
  sqlqyProductos.Close();
  QString error;
  // On failure the method ends here with the grid still detached: the operator sees the message
  // and an empty list, not the rows of the former filters.
  if (!CargarQueryDesdeFS(SentenciaListaProductosConMarca(f), sqlqyProductos, &error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se pueden leer los productos.\r\n") + error,
             TTipoDialogo::Error);
    return;
  }
  // Set before the filter is applied, so that the search ignores upper and lower case from its
  // first run.
  sqlqyProductos.SetFilterCaseInsensitive(true);
  if (!f.Busqueda.isEmpty()) AplicarFiltroBusqueda();

  const int listas = qMax(1, iCantidadListasDePrecios);
  const QString importe = QStringLiteral("#,##0.00");
  std::vector<TColumnaGrilla> c;
  // The colour value is carried as a column without text. It stays first because the width step
  // below looks for it at position 0.
  TColumnaGrilla color = Columna(QStringLiteral("sColor"), QString());
  color.SinTexto = true;
  c.push_back(color);
  c.push_back(Casilla(kTilde, QString()));
  c.push_back(Columna(QStringLiteral("Codigo"), QStringLiteral("Codigo")));
  c.push_back(Columna(QStringLiteral("EAN"), QStringLiteral("Cod. Barra")));
  c.push_back(Columna(QStringLiteral("Nombre"), QStringLiteral("Nombre")));
  c.push_back(Columna(QStringLiteral("Familia"), QStringLiteral("Familia")));
  c.push_back(Columna(QStringLiteral("Precio"), QStringLiteral("Precio"), importe));
  // The first list is the plain Precio column above, so the numbered ones start at 2. Three lists
  // add Precio2 and Precio3; with twelve the loop stops at Precio9.
  for (int i = 2; i <= qMin(9, listas); ++i)
    c.push_back(Columna(QStringLiteral("Precio%1").arg(i), QStringLiteral("Precio%1").arg(i), importe));
  if (!SinPermisoStock) {
    c.push_back(Columna(QStringLiteral("Stock"), QStringLiteral("Stock"), QStringLiteral("0.00")));
    c.push_back(Columna(QStringLiteral("Stock Minimo"), QStringLiteral("Stock Minimo"), QStringLiteral("0.00")));
  }
  c.push_back(Casilla(QStringLiteral("Activo"), QStringLiteral("Activo")));
  if (EsPaisArgentina(sPais)) c.push_back(Casilla(QStringLiteral("RG 5329/23"), QStringLiteral("RG 5329/23")));
  c.push_back(Columna(QStringLiteral("Neto"), QStringLiteral("Neto"), importe));
  dbgProductos->AsignarDatos(&sqlqyProductos, c);
  // A product's own colour is its row's background, with the text that reads on it.
  if (m_columnas.Color) {
    // Called by the grid for its cells, whichever the field. A value that is not a valid colour
    // leaves both colours untouched, so the row keeps the usual look. The lambda holds this, and
    // the rows it reads come from the grid itself.
    dbgProductos->AsignarEstiloCelda([this](int Fila, const QString&, QColor& Fondo, QColor& Texto) {
      const QColor color(dbgProductos->ValorEnFila(Fila, QStringLiteral("sColor")).toString().trimmed());
      if (!color.isValid()) return;
      Fondo = color;
      Texto = ColorFuenteContraste(color);
    });
  }
  // Fitted to their contents, not spread over the window: the colour mark keeps its 10 pixels.
  dbgProductos->resizeColumnsToContents();
  // Done after the fitting to contents, which would overwrite the width. The field is checked
  // because the first visible column need not be the colour mark.
  if (const TColumnaGrilla* primera = dbgProductos->ColumnaVisible(0);
      primera && primera->Campo == QLatin1String("sColor"))
    dbgProductos->setColumnWidth(0, qRound(10 * EscalaPantalla()));
  int usado = 0, nombre = -1;
  for (int i = 0; i < dbgProductos->CantidadColumnas(); ++i) {
    const TColumnaGrilla* col = dbgProductos->ColumnaVisible(i);
    // The code column is never narrower than 64 pixels. It is widened before its width is added to
    // usado, so the spare room below is worked out from the final widths.
    if (col && col->Campo == QLatin1String("Codigo"))
      dbgProductos->setColumnWidth(i, qMax(64, dbgProductos->columnWidth(i)));
    if (col && col->Campo == QLatin1String("Nombre")) nombre = i;
    usado += dbgProductos->columnWidth(i);
  }
  // The room the columns leave goes to the name.
  const int libre = dbgProductos->viewport()->width() - usado;
  // With a viewport of 1000 pixels and columns adding up to 820, the name grows by 180, say from
  // 300 to 480. When the columns already fill or exceed the window, libre is zero or negative and
  // no width changes.
  if (nombre >= 0 && libre > 0) dbgProductos->setColumnWidth(nombre, dbgProductos->columnWidth(nombre) + libre);
  if (!sqlqyProductos.IsEmpty()) sqlqyProductos.First();
}

// Filters the rows already in memory, without going back to the database. The filter is switched
// off before its text changes and on again only if there is something to search for, so an empty
// search shows every loaded row. It ends on the first match, which edtBuscarOnKey relies on.
void TfrmListProductos::AplicarFiltroBusqueda() {
  if (!sqlqyProductos.Active()) return;
  sqlqyProductos.SetFiltered(false);
  const QString t = edtBuscar->text();
  if (!t.isEmpty()) {
    sqlqyProductos.SetFilter(FiltroBusquedaEnMemoria(t));
    sqlqyProductos.SetFiltered(true);
  }
  dbgProductos->Refrescar();
  if (!sqlqyProductos.IsEmpty()) sqlqyProductos.First();
}

void TfrmListProductos::tmrFiltrarTimer() {
  tmrFiltrar->stop();
  AplicarFiltroBusqueda();
}

// Tells eventFilter whether the key was used. With the table closed or no rows listed it answers
// false, and the key goes on to the search box. Only Enter and the two vertical arrows are taken.
bool TfrmListProductos::edtBuscarOnKey(int Tecla) {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return false;
  auto seguir = [this] {
    // The table's record number and the grid's row can differ, so it is translated first; a record
    // the grid does not show gives a negative row and the selection is left alone.
    const int fila = dbgProductos->FilaGrilla(sqlqyProductos.RecNo());
    if (fila >= 0) dbgProductos->selectRow(fila);
  };
  switch (Tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter does not wait for the timer: the text is applied now, so the row ticked is the first
      // match for what has just been typed. Stopping the timer avoids a second run half a second
      // later.
      tmrFiltrar->stop();
      AplicarFiltroBusqueda();
      // The rows are tested again because the new filter may have left none. A record without an
      // id is not ticked. The tick is set and not toggled, so pressing Enter twice on the same
      // product leaves it ticked.
      if (!sqlqyProductos.IsEmpty() && !sqlqyProductos.FieldByName(QStringLiteral("id")).AsString().isEmpty())
        MarcarFila(sqlqyProductos.RecNo(), true);
      // Answers true even when nothing was ticked, so that Enter does not travel on to the dialog
      // and press a default button.
      return true;
    case Qt::Key_Down:
      // Record numbers start at 0: with 10 rows the last is 9, and 9 + 1 is not below 10, so the
      // arrow stays there instead of wrapping round. The up arrow stops at 0 in the same way.
      if (sqlqyProductos.RecNo() + 1 < sqlqyProductos.RecordCount()) sqlqyProductos.MoverA(sqlqyProductos.RecNo() + 1);
      seguir();
      return true;
    case Qt::Key_Up:
      if (sqlqyProductos.RecNo() > 0) sqlqyProductos.MoverA(sqlqyProductos.RecNo() - 1);
      seguir();
      return true;
    default: return false;
  }
}

// Adapts the commands to the operator's role and to what is installed. The permission answers hide
// actions, and their buttons hide with them through the connection made in BotonDeAccion.
void TfrmListProductos::AcomodarInterfazAlOperador() {
  QString error;
  actNuevaFamilia->setVisible(VerificarPermiso(QStringLiteral("Familias"), QStringLiteral("INSERT"), QString(), error));
  actEditarFamilia->setVisible(
      VerificarPermiso(QStringLiteral("Familias"), QStringLiteral("UPDATE"), QString(), error));
  actEditarProducto->setVisible(
      VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(), error));
  AcomodarSeguridad(this);
  // What later work provides stays off until it is there, whatever the role allows.
  const TGanchosBalanzasListado& b = GanchosBalanzasListado();
  // This only switches off. When an upload is installed, the state left by AcomodarSeguridad
  // stands, so the order of the two steps must be kept.
  if (!b.ActualizarBalanza) actActualizarBalanza->setEnabled(false);
  btnBalanzas->setEnabled(bool(b.AbrirSincroBalanzas));
  btnBalanzasRed->setEnabled(bool(b.AbrirListaBalanzas));
}

// Fila is a data row counted from 0, not a grid position, so callers translate it first. A row out
// of range or a closed table is ignored. The table's current record moves to the row and stays
// there.
void TfrmListProductos::MarcarFila(int Fila, bool Marcar) {
  if (!sqlqyProductos.Active() || Fila < 0 || Fila >= sqlqyProductos.RecordCount()) return;
  sqlqyProductos.MoverA(Fila);
  MarcarSeleccion(sqlqyProductos, Marcar);
  dbgProductos->Refrescar();
}

// Does the marking alone: it neither repaints nor returns to a row, and it ends on the last
// record. MarcarTodos checks the table beforehand and puts the position back.
void TfrmListProductos::MarcarFilas(bool Marcar) {
  for (int i = 0; i < sqlqyProductos.RecordCount(); ++i) {
    sqlqyProductos.MoverA(i);
    MarcarSeleccion(sqlqyProductos, Marcar);
  }
}

void TfrmListProductos::MarcarTodos(bool Marcar) {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  // Painting is held while the loop moves through the records, so a long list is not redrawn row
  // by row. It must be switched on again before Refrescar, and the early return above comes before
  // it is switched off.
  dbgProductos->setUpdatesEnabled(false);
  MarcarFilas(Marcar);
  sqlqyProductos.First();
  dbgProductos->setUpdatesEnabled(true);
  dbgProductos->Refrescar();
}

void TfrmListProductos::MenuItem1Click() { MarcarTodos(true); }
void TfrmListProductos::MenuItem2Click() { MarcarTodos(false); }

void TfrmListProductos::actCancelarExecute() { done(mrCancel); }
