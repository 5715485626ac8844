/*
 * Shows products with their current and new prices, and writes the new price of the ticked ones
 * into a chosen price list. The filter widgets are gathered by Filtros into one structure, from
 * which MostrarProductos builds the query that fills sqlqyProductos, the table behind the grid.
 * Ticks and typed prices are kept in that table until actCambiarPreciosExecute walks it, finds
 * each ticked product by id in Productos and saves it. Nothing loads before the first showing, so
 * a caller with a shared Productos table must set the pointer before that.
 */
#include "catalog/ui/uListPrecios.h"

#include "catalog/ui/umodalcatalogo.h"
#include "catalog/ulistproductos_consulta.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/uetiquetacasilla.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uelegirarchivo.h"
#include "kit/umessagedlg.h"
#include "kit/upermisos_ui.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"
#include "settings/uservicios.h"
#include "settings/uunidades.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// The field that the search text filters on. It is static, so it is shared by every instance: the
// constructor resets it to the name and a click on a column title changes it.
QString TfrmListPrecios::CampoFiltroPrecios = QStringLiteral("sNombre");

namespace {

// The editor is held in a function-local static, built on first use, so it can be installed at any
// moment of start-up without depending on the order of static initialisation. It stays empty until
// something is installed.
TEditarProductoListPrecios& EditorInstalado() {
  static TEditarProductoListPrecios e;
  return e;
}

// The tick the grid draws: the list's own 'T'/'F' column beside Seleccionado, both kept together.
const QString kTilde = QStringLiteral("Tilde");


}  // namespace

// Replaces whatever editor was there. The Editar action takes its enabled state from this in
// AcomodarInterfazAlOperador, which the first showing calls, so install the editor before the
// window is shown.
void InstalarEditarProductoListPrecios(TEditarProductoListPrecios Editar) { EditorInstalado() = std::move(Editar); }

// Builds the widgets first and connects the signals last, so the starting values set here do not
// fire the handlers. The combos that depend on the database or on settings stay empty until
// showEvent fills them.
TfrmListPrecios::TfrmListPrecios(QWidget* parent) : TfrmBase(parent) {
  CampoFiltroPrecios = QStringLiteral("sNombre");
  setObjectName(QStringLiteral("frmListPrecios"));
  setWindowTitle(QStringLiteral("Cambio de Precios"));
  resize(1100, 680);
  auto* raiz = new QVBoxLayout(this);

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("PRECIOS"), this), "Header");
  cabecera->addWidget(Header, 1);
  actExportarProductos = CrearAccion(this, QStringLiteral("actExportarProductos"), QStringLiteral("Exportar Listado"), {});
  auto* btnExportar = Nombrado(new QToolButton(this), "btnExportar");
  btnExportar->setDefaultAction(actExportarProductos);
  cabecera->addWidget(btnExportar);
  raiz->addLayout(cabecera);

  // The filters.
  auto* filtros = new QGridLayout;
  // Builds a tick box with a separate label and puts both in one grid cell. The label's name comes
  // from the box's by dropping three letters, so "chkFamilia" gives "lblFamilia"; a name passed
  // here needs a three-letter prefix.
  auto casilla = [&](const char* Nombre, const QString& Texto, int Fila, int Columna) {
    auto* c = Nombrado(new QCheckBox(this), Nombre);
    auto* l = new QLabel(Texto, this);
    l->setObjectName(QStringLiteral("lbl") + QLatin1String(Nombre).mid(3));
    EnlazarEtiquetaACasilla(l, c);
    auto* caja = new QHBoxLayout;
    caja->addWidget(c);
    caja->addWidget(l);
    filtros->addLayout(caja, Fila, Columna);
    return c;
  };
  chkFamilia = casilla("chkFamilia", QStringLiteral("Familia"), 0, 0);
  cbFamilias = Nombrado(new QComboBox(this), "cbFamilias");
  filtros->addWidget(cbFamilias, 0, 1);
  chkProveedor = casilla("chkProveedor", QStringLiteral("Proveedor"), 1, 0);
  cbProveedores = Nombrado(new QComboBox(this), "cbProveedores");
  filtros->addWidget(cbProveedores, 1, 1);
  chkSoloActivos = casilla("chkSoloActivos", QStringLiteral("Solo Activos"), 2, 0);
  chkConCompras = casilla("chkConCompras", QStringLiteral("Con Compras en los últimos"), 0, 2);
  edtDias = Nombrado(new QSpinBox(this), "edtDias");
  edtDias->setRange(0, 100);
  edtDias->setValue(1);
  auto* dias = new QHBoxLayout;
  dias->addWidget(edtDias);
  dias->addWidget(new QLabel(QStringLiteral("días"), this));
  filtros->addLayout(dias, 0, 3);
  chkModificaciones = casilla("chkModificaciones", QStringLiteral("modificaciones en los últimos"), 1, 2);
  cbConSin = Nombrado(new QComboBox(this), "cbConSin");
  cbConSin->addItems({QStringLiteral("Con"), QStringLiteral("Sin")});
  edtUltDias = Nombrado(new QSpinBox(this), "edtUltDias");
  edtUltDias->setRange(0, 100);
  edtUltDias->setValue(1);
  cbHorasDias = Nombrado(new QComboBox(this), "cbHorasDias");
  cbHorasDias->addItems({QStringLiteral("Días"), QStringLiteral("Horas")});
  auto* mods = new QHBoxLayout;
  mods->addWidget(cbConSin);
  mods->addWidget(edtUltDias);
  mods->addWidget(cbHorasDias);
  filtros->addLayout(mods, 1, 3);
  lblBuscar = Nombrado(new QLabel(QStringLiteral("Filtar por Nombre"), this), "lblBuscar");
  edtBuscar = Nombrado(new QLineEdit(this), "edtBuscar");
  filtros->addWidget(lblBuscar, 2, 2);
  filtros->addWidget(edtBuscar, 2, 3);
  raiz->addLayout(filtros);

  // The change.
  auto* panel = Nombrado(new QGroupBox(QStringLiteral("Modificar precios masivamente"), this), "gbModificar");
  auto* cambio = new QGridLayout(panel);
  cbListaDePrecios = Nombrado(new QComboBox(panel), "cbListaDePrecios");
  cbUsarPrecio = Nombrado(new QComboBox(panel), "cbUsarPrecio");
  // Filtros casts the index of the chosen item straight to TBasePrecio, so the order of these
  // texts must match the order of that enumeration.
  cbUsarPrecio->addItems({QStringLiteral("Precio de Costo"), QStringLiteral("Precio Ult. Compra"), QStringLiteral("Precio de Venta")});
  cbMargen = Nombrado(new QComboBox(panel), "cbMargen");
  // The order counts here too: the index is cast to TMargenPrecio, and index 2, the manual margin,
  // is the one that enables edtMargen.
  cbMargen->addItems({QStringLiteral("Margen de Precio Venta sobre Costo"), QStringLiteral("Margen del Producto"),
                      QStringLiteral("Margen Manual")});
  edtMargen = Nombrado(new QDoubleSpinBox(panel), "edtMargen");
  edtMargen->setRange(-100, 999999);
  edtMargen->setDecimals(2);
  edtMargen->setSingleStep(0.1);
  edtMargen->setValue(30);
  // Starts disabled because the combo opens on index 0, where the typed margin is not the chosen
  // source.
  edtMargen->setEnabled(false);
  chkUsarRedondeo = Nombrado(new QCheckBox(QStringLiteral("Política de Redondeo"), panel), "chkUsarRedondeo");
  cbRedondeo = Nombrado(new QComboBox(panel), "cbRedondeo");
  chkModificarCosto = Nombrado(new QCheckBox(QStringLiteral("Modificar Precio de Costo"), panel), "chkModificarCosto");
  cambio->addWidget(new QLabel(QStringLiteral("Lista de Precios"), panel), 0, 0);
  cambio->addWidget(cbListaDePrecios, 0, 1);
  cambio->addWidget(new QLabel(QStringLiteral("Usar como precio base:"), panel), 0, 2);
  cambio->addWidget(cbUsarPrecio, 0, 3);
  cambio->addWidget(cbMargen, 1, 0, 1, 2);
  cambio->addWidget(edtMargen, 1, 2);
  cambio->addWidget(chkUsarRedondeo, 1, 3);
  cambio->addWidget(cbRedondeo, 1, 4);
  cambio->addWidget(chkModificarCosto, 0, 4);
  btnPrevisualizar = Nombrado(new QPushButton(QStringLiteral("Previsualizar"), panel), "btnPrevisualizar");
  actCambiarPrecios = CrearAccion(this, QStringLiteral("actCambiarPrecios"), QStringLiteral("Cambiar"), {});
  actEditarProducto = CrearAccion(this, QStringLiteral("actEditarProducto"), QStringLiteral("Editar"), {});
  btnCambiar = Nombrado(new QPushButton(QStringLiteral("Cambiar"), panel), "btnCambiar");
  btnEditar = Nombrado(new QPushButton(QStringLiteral("Editar"), panel), "btnEditar");
  cambio->addWidget(btnPrevisualizar, 0, 5);
  cambio->addWidget(btnCambiar, 1, 5);
  cambio->addWidget(btnEditar, 0, 6);
  raiz->addWidget(panel);

  dbgProductos = Nombrado(new TGrillaConPie(this), "dbgProductos");
  dbgProductos->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* todo = new QAction(QStringLiteral("Seleccionar Todo"), dbgProductos);
  todo->setObjectName(QStringLiteral("MenuItem1"));
  auto* nada = new QAction(QStringLiteral("Deseleccionar Todo"), dbgProductos);
  nada->setObjectName(QStringLiteral("MenuItem2"));
  dbgProductos->addAction(todo);
  dbgProductos->addAction(nada);
  dbgProductos->installEventFilter(this);
  raiz->addWidget(dbgProductos, 1);

  actOk = CrearAccion(this, QStringLiteral("actOk"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QString(), {QKeySequence(Qt::Key_Escape)});
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actOk, nullptr);
  if (Footer->Guardar) Footer->Guardar->setText(QStringLiteral("OK"));
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  // Selected cells take the font that reads on the theme's selection colour.
  ContrasteSeleccion(dbgProductos);

  connect(actCambiarPrecios, &QAction::triggered, this, &TfrmListPrecios::actCambiarPreciosExecute);
  connect(actEditarProducto, &QAction::triggered, this, &TfrmListPrecios::actEditarProductoExecute);
  connect(actExportarProductos, &QAction::triggered, this, &TfrmListPrecios::actExportarProductosExecute);
  connect(actOk, &QAction::triggered, this, [this] { done(mrOk); });
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  connect(btnCambiar, &QPushButton::clicked, actCambiarPrecios, &QAction::trigger);
  connect(btnEditar, &QPushButton::clicked, actEditarProducto, &QAction::trigger);
  // These push buttons are tied to their actions by hand: the click triggers the action, and this
  // handler copies the action's state back. Hiding or disabling the action, as the permission
  // check does, is therefore enough to change the button.
  connect(actCambiarPrecios, &QAction::changed, this, [this] {
    btnCambiar->setVisible(actCambiarPrecios->isVisible());
    btnCambiar->setEnabled(actCambiarPrecios->isEnabled());
  });
  connect(actEditarProducto, &QAction::changed, this, [this] { btnEditar->setEnabled(actEditarProducto->isEnabled()); });
  connect(todo, &QAction::triggered, this, [this] { MarcarTodos(true); });
  connect(nada, &QAction::triggered, this, [this] { MarcarTodos(false); });
  connect(btnPrevisualizar, &QPushButton::clicked, this, [this] { MostrarProductos(); });
  connect(cbMargen, &QComboBox::currentIndexChanged, this, [this](int i) { edtMargen->setEnabled(i == 2); });
  for (QCheckBox* c : {chkFamilia, chkProveedor, chkSoloActivos, chkConCompras, chkModificaciones})
    connect(c, &QCheckBox::toggled, this, [this] { MostrarProductos(); });
  // A change of family or supplier reloads the list only while its box is ticked; with the box
  // clear the choice does not filter, and a reload would give the same rows.
  connect(cbFamilias, &QComboBox::currentIndexChanged, this, [this] { if (chkFamilia->isChecked()) MostrarProductos(); });
  connect(cbProveedores, &QComboBox::currentIndexChanged, this, [this] { if (chkProveedor->isChecked()) MostrarProductos(); });
  for (QSpinBox* s : {edtDias, edtUltDias}) connect(s, &QSpinBox::valueChanged, this, [this] { MostrarProductos(); });
  for (QComboBox* c : {cbConSin, cbHorasDias})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { if (chkModificaciones->isChecked()) MostrarProductos(); });
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { MostrarProductos(); });
  connect(dbgProductos, &TGrillaConPie::TituloClic, this, &TfrmListPrecios::dbgProductosTitleClick);
  // Keeps the table's cursor on the row the user stands on. actEditarProductoExecute reads the id
  // from the cursor, so without this it would open another product.
  connect(dbgProductos, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && sqlqyProductos.Active()) sqlqyProductos.MoverA(Fila);
  });
  // A click on the tick column flips the row. The view's row and column are first translated to
  // the data row and the visible column. With Seleccionado at 0, the test 0 != 1 is true and the
  // row is ticked; at 1 it is false and the row is unticked.
  connect(dbgProductos, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    const TColumnaGrilla* c = dbgProductos->ColumnaVisible(i.column());
    const int fila = dbgProductos->FilaDatos(i.row());
    if (c && c->Campo == kTilde && fila >= 0)
      MarcarFila(fila, dbgProductos->ValorEnFila(fila, QStringLiteral("Seleccionado")).toInt() != 1);
  });
  connect(dbgProductos, &TGrillaConPie::ValorEditado, this, &TfrmListPrecios::PrecioEditado);
  // Turns on editing for the grid as a whole; MostrarProductos marks PrecioNuevo as the editable
  // column, and PrecioEditado ignores other fields.
  dbgProductos->PermitirEdicion(true);
}

// The grid lets go of the rows before they go.
TfrmListPrecios::~TfrmListPrecios() { dbgProductos->AsignarDatos(nullptr, {}); }

bool TfrmListPrecios::eventFilter(QObject* Objeto, QEvent* Evento) {
  // Space ticks or unticks the current row (an open cell editor has the keys itself).
  if (Objeto == dbgProductos && Evento->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Space) {
    const int fila = dbgProductos->FilaDatos(dbgProductos->currentIndex().row());
    if (fila >= 0) {
      // Flips the tick by the same rule as a mouse click. Returning true afterwards consumes the
      // key, so the grid does not also act on the space; with no valid row the key goes on to the
      // base class.
      MarcarFila(fila, dbgProductos->ValorEnFila(fila, QStringLiteral("Seleccionado")).toInt() != 1);
      return true;
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// The opening work runs once, on the first showing; later ones stop at m_mostrado. The flag must
// be set before MostrarProductos, which returns at once while it is false, and the combos must be
// filled before Filtros reads them.
void TfrmListPrecios::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (m_mostrado) return;
  m_mostrado = true;
  // Without a table from the caller, the window loads its own copy and points Productos at it. The
  // rest of the code then works through the one pointer, whichever table is behind it.
  if (!Productos) {
    CreaEstructuraEnDataSet(QStringLiteral("Productos"), m_productosPropios);
    CargarTablaEnMemoria(QStringLiteral("Productos"), m_productosPropios);
    Productos = &m_productosPropios;
  }
  CargarCombos();
  AcomodarInterfazAlOperador();
  MostrarProductos();
  dbgProductos->AjustarColumnas();
  dbgProductos->setFocus();
}

void TfrmListPrecios::CargarCombos() {
  // Loads the active, undeleted rows of a table into a combo, with the text shown and the id as
  // item data, which Filtros reads back. A failed load is logged and leaves the combo empty, so
  // the window still opens.
  auto llenar = [](QComboBox* Combo, TMemTable& Tabla, const QString& Nombre, const QString& Campo, const QString& Orden) {
    Tabla.Close();
    QString error;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM \"%1\" WHERE bActivo='T' AND DeletedOn IS NULL ORDER BY %2")
                                .arg(Nombre, Orden),
                            Tabla, &error))
      EscribirLog(QStringLiteral("Cambio de precios: sin ") + Nombre + QStringLiteral(": ") + error);
    // Clearing and refilling moves the current index, which would otherwise fire a reload of the
    // list for each step while the filter's box is ticked.
    QSignalBlocker b(Combo);
    Combo->clear();
    if (!Tabla.Active()) return;
    for (Tabla.First(); !Tabla.Eof(); Tabla.Next())
      Combo->addItem(Tabla.FieldByName(Campo).AsString(), Tabla.FieldByName(QStringLiteral("id")).AsString());
    Combo->setCurrentIndex(Combo->count() ? 0 : -1);
  };
  llenar(cbFamilias, Familias, QStringLiteral("Familias"), QStringLiteral("sFamilia"), QStringLiteral("sFamilia"));
  llenar(cbProveedores, Proveedores, QStringLiteral("Proveedores"), QStringLiteral("sRazonSocial"), QStringLiteral("sRazonSocial"));
  {
    QSignalBlocker b(cbListaDePrecios);
    cbListaDePrecios->clear();
    cbListaDePrecios->addItem(QStringLiteral("Lista 1"), 1);
    // List 1 is there whatever the setting says, and the rest stop at 7. A setting of 3 gives
    // lists 1 to 3, 10 gives 1 to 7, and 0 leaves list 1 alone. The number goes in as item data,
    // so the list is not worked out from its text.
    for (int i = 2; i <= qMin(7, iCantidadListasDePrecios); ++i) cbListaDePrecios->addItem(QStringLiteral("Lista %1").arg(i), i);
    cbListaDePrecios->setCurrentIndex(0);
  }
  LlenarRedondeo();
}

void TfrmListPrecios::LlenarRedondeo() {
  cbRedondeo->clear();
  // The steps are texts written with the current decimal separator, and Filtros turns the chosen
  // one back into a number with ValorPasoRedondeo.
  cbRedondeo->addItems(PasosRedondeo(iCantidadDecimales > 0, SeparadorDecimal()));
  cbRedondeo->setCurrentIndex(0);
}

// Takes a snapshot of the widgets and the global settings that bear on the list. It changes
// nothing, and serves both the query and the price change.
TFiltrosListaPrecios TfrmListPrecios::Filtros() const {
  TFiltrosListaPrecios f;
  f.VersionDatos = VersionParametros;
  // An empty combo has no item data, which converts to 0; qMax turns that into list 1. The two
  // casts below likewise turn the index -1 of a combo without a choice into 0.
  f.Lista = qMax(1, cbListaDePrecios->currentData().toInt());
  f.Base = static_cast<TBasePrecio>(qMax(0, cbUsarPrecio->currentIndex()));
  f.Margen = static_cast<TMargenPrecio>(qMax(0, cbMargen->currentIndex()));
  f.MargenManual = edtMargen->value();
  if (chkUsarRedondeo->isChecked()) f.Paso = ValorPasoRedondeo(cbRedondeo->currentText());
  // The family filter also needs families loaded. With an empty table the ticked box is ignored,
  // rather than filtering by an empty id.
  f.Familia = chkFamilia->isChecked() && !Familias.IsEmpty();
  f.IdFamilia = cbFamilias->currentData().toString();
  f.TextoFamilia = cbFamilias->currentText();
  f.Proveedor = chkProveedor->isChecked();
  f.IdProveedor = cbProveedores->currentData().toString();
  f.SoloActivos = chkSoloActivos->isChecked();
  f.SinPrecioCero = bNoVerProductosConPrecioCero;
  f.ConCompras = chkConCompras->isChecked();
  f.DiasCompras = edtDias->value();
  f.Modificaciones = chkModificaciones->isChecked();
  f.UltDias = edtUltDias->value();
  f.EnHoras = cbHorasDias->currentIndex() == 1;
  // Index 1 is "Sin". Index 0 counts as "Con", and so does -1, when nothing is chosen.
  f.Con = cbConSin->currentIndex() != 1;
  f.LoginEnNube = LoginEnNube;
  f.CampoBusqueda = CampoFiltroPrecios;
  f.Busqueda = edtBuscar->text();
  f.Ahora = Ahora();
  return f;
}

// Runs the query again and rebuilds the grid. Ticks and typed prices belong to the table being
// replaced, so they do not survive a reload. Before the first showing it does nothing, since the
// combos are not filled yet.
void TfrmListPrecios::MostrarProductos() {
  if (!m_mostrado) return;
  // The tick as the grid draws it travels beside the list's own Seleccionado.
  const QString sql = ConMarcaDeSeleccion(SentenciaListaPrecios(Filtros()));
  // The grid holds a pointer to the table, so it is detached before the rows are closed. If the
  // query then fails, the grid stays empty instead of showing rows that are gone.
  dbgProductos->AsignarDatos(nullptr, {});
  sqlqyProductos.Close();
  QString error;
  if (!CargarQueryDesdeFS(sql, sqlqyProductos, &error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se pueden leer los productos.\r\n") + error, TTipoDialogo::Error);
    return;
  }
  const QString importe = FormatoImporte();
  TColumnaGrilla tilde = Columna(kTilde, QString());
  tilde.Casilla = true;
  TColumnaGrilla margen = Columna(QStringLiteral("MargenReal"), QStringLiteral("Margen"), QStringLiteral("#.##"));
  TColumnaGrilla nuevo = Columna(QStringLiteral("PrecioNuevo"), QStringLiteral("Precio Nuevo"), QStringLiteral("#.##"));
  nuevo.Editable = true;
  nuevo.TituloNegrita = true;
  dbgProductos->AsignarDatos(&sqlqyProductos, {tilde, Columna(QStringLiteral("Codigo"), QStringLiteral("Codigo")),
                                               Columna(QStringLiteral("Nombre"), QStringLiteral("Nombre")),
                                               Columna(QStringLiteral("Proveedor"), QStringLiteral("Proveedor")),
                                               Columna(QStringLiteral("CostoU"), QStringLiteral("Costo Actual"), importe),
                                               Columna(QStringLiteral("CostoSinIVA"), QStringLiteral("Costo Sin IVA"), importe),
                                               Columna(QStringLiteral("UltCompra"), QStringLiteral("Ultima Compra"), importe),
                                               Columna(QStringLiteral("Precio"), QStringLiteral("Precio Actual"), QStringLiteral("#,##0.00")),
                                               margen, nuevo});
  dbgProductos->setColumnWidth(1, 64);
  // Colours by field name and not by position, so moving a column does not move its colour. Cells
  // of other fields keep the colours they came with.
  dbgProductos->AsignarEstiloCelda([](int, const QString& Campo, QColor& Fondo, QColor& Texto) {
    if (Campo == QLatin1String("MargenReal")) {
      Fondo = QColor(253, 234, 157);
      Texto = Qt::black;
    } else if (Campo == QLatin1String("PrecioNuevo")) {
      Fondo = QColor(197, 238, 204);
    }
  });
  if (!sqlqyProductos.IsEmpty()) sqlqyProductos.First();
}

// Without the UPDATE permission on Productos the change action is hidden, and its button with it.
// Editing depends instead on an editor having been installed.
void TfrmListPrecios::AcomodarInterfazAlOperador() {
  QString error;
  actCambiarPrecios->setVisible(VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(), error));
  actEditarProducto->setEnabled(bool(EditorInstalado()));
  AcomodarSeguridad(this);
}

// Ticks or unticks one row, given as a data row and not a view row. It moves the table's cursor
// there and leaves it there; a row out of range or a closed table is ignored.
void TfrmListPrecios::MarcarFila(int Fila, bool Marcar) {
  if (!sqlqyProductos.Active() || Fila < 0 || Fila >= sqlqyProductos.RecordCount()) return;
  sqlqyProductos.MoverA(Fila);
  MarcarSeleccion(sqlqyProductos, Marcar);
  dbgProductos->Refrescar();
}

// Marks the rows directly instead of calling MarcarFila, so the grid is refreshed once at the end
// and not for each row. The cursor finishes on the first row.
void TfrmListPrecios::MarcarTodos(bool Marcar) {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  for (int i = 0; i < sqlqyProductos.RecordCount(); ++i) {
    sqlqyProductos.MoverA(i);
    MarcarSeleccion(sqlqyProductos, Marcar);
  }
  sqlqyProductos.First();
  dbgProductos->Refrescar();
}

// Stores a price typed into the grid in the list's table; the product itself is not touched until
// the change is run. An emptied cell is stored as null, not as 0, which keeps "no price" apart
// from a price of zero. The row is not ticked here, and the change skips rows without a tick.
void TfrmListPrecios::PrecioEditado(int Fila, const QString& Campo, const QVariant& Valor) {
  if (Campo != QLatin1String("PrecioNuevo") || !sqlqyProductos.Active() || Fila < 0 || Fila >= sqlqyProductos.RecordCount())
    return;
  sqlqyProductos.MoverA(Fila);
  sqlqyProductos.Edit();
  sqlqyProductos.FieldByName(QStringLiteral("PrecioNuevo")).SetValue(Valor.isNull() ? QVariant() : QVariant(Valor.toDouble()));
  sqlqyProductos.Post();
  dbgProductos->Refrescar();
}

// Chooses the clicked column as the search field. The list is not reloaded here: the new field
// takes effect at the next MostrarProductos, for example when the search text changes. The tick
// column holds nothing to search, so it is passed over.
void TfrmListPrecios::dbgProductosTitleClick(int Columna) {
  const TColumnaGrilla* c = dbgProductos->ColumnaVisible(Columna);
  if (!c || c->Campo == kTilde) return;
  CampoFiltroPrecios = c->Campo;
  lblBuscar->setText(QStringLiteral("Filtar por ") + c->Titulo);
}

void TfrmListPrecios::actEditarProductoExecute() {
  const TEditarProductoListPrecios& editar = EditorInstalado();
  if (!editar || !Productos || !Productos->Active() || Productos->IsEmpty() || !sqlqyProductos.Active() ||
      sqlqyProductos.IsEmpty())
    return;
  // The editor receives the whole table, so the cursor has to stand on the product first. A
  // product that is in the list but not in this table is not opened.
  if (!Productos->Locate(QStringLiteral("id"), sqlqyProductos.FieldByName(QStringLiteral("id")).AsString())) return;
  RegistrarVistaPantalla(QStringLiteral("productos"), QStringLiteral("Editar Producto"));
  editar(*Productos, this);
  RegistrarVistaPantalla(QStringLiteral("listprecios"), QStringLiteral("Listado de Precios"));
}

void TfrmListPrecios::actExportarProductosExecute() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  // A path already set in ArchivoExportacion is used without asking. Otherwise the dialog opens,
  // and cancelling it gives an empty name, which ends the export.
  const QString archivo = ArchivoExportacion.isEmpty() ? ElegirArchivo(this, PedidoPlanilla(ObtenerUnidadExterna())) : ArchivoExportacion;
  if (archivo.isEmpty()) return;
  ExportarDataSetAPlanilla(sqlqyProductos, archivo,
                           {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Proveedor"), QStringLiteral("CostoU"),
                            QStringLiteral("CostoSinIVA"), QStringLiteral("UltCompra"), QStringLiteral("Precio"),
                            QStringLiteral("MargenReal"), QStringLiteral("PrecioNuevo")});
}

// Writes the new prices of the ticked rows, one product at a time. There is no transaction around
// the whole run: what was saved before an error stays saved.
void TfrmListPrecios::actCambiarPreciosExecute() {
  if (!Productos || !Productos->Active() || Productos->IsEmpty() || !sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  if (MostrarMensaje(QStringLiteral("Confirmación"),
                     QStringLiteral("¿Confirma cambiar el precio en los productos que se muestran en pantalla?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  // A filter left on the shared table could hide a ticked product from Locate, and one product not
  // found ends the run. The filter is not put back afterwards.
  Productos->SetFiltered(false);
  Productos->SetFilter(QString());
  // Read once, before the loop, so every product is written to the same list and with the same
  // base.
  const TFiltrosListaPrecios f = Filtros();
  const QString campo = CampoListaPrecios(f.Lista);
  const bool modificarCosto = chkModificarCosto->isChecked();
  // The loop drags the table's cursor through the rows, so painting is held until the end and the
  // starting position is kept to return to.
  dbgProductos->setUpdatesEnabled(false);
  const int posicion = sqlqyProductos.RecNo();
  int cambiados = 0;
  QStringList sinPrecio;
  for (int i = 0; i < sqlqyProductos.RecordCount(); ++i) {
    sqlqyProductos.MoverA(i);
    if (sqlqyProductos.FieldByName(QStringLiteral("Seleccionado")).AsInteger() != 1) continue;
    const QString nombre = sqlqyProductos.FieldByName(QStringLiteral("Nombre")).AsString();
    // An id missing from Productos stops the run, unlike a failed save, which moves on to the next
    // row. The rows after it are left as they were, and the summary still reports those already
    // changed.
    if (!Productos->Locate(QStringLiteral("id"), sqlqyProductos.FieldByName(QStringLiteral("id")).AsString())) {
      Informar(QStringLiteral("Cambiar Precios - Error"),
               QStringLiteral("Error al guardar. No se encuentra el id del producto: ") + nombre, TTipoDialogo::Error);
      break;
    }
    // The values travel as variants, so a null price or cost reaches the calculation as null and
    // not as 0.
    TFilaCambioPrecio fila;
    fila.PrecioNuevo = sqlqyProductos.FieldByName(QStringLiteral("PrecioNuevo")).AsVariant();
    fila.Margen = sqlqyProductos.FieldByName(QStringLiteral("Margen")).AsVariant();
    fila.CostoU = sqlqyProductos.FieldByName(QStringLiteral("CostoU")).AsVariant();
    fila.UltCompra = sqlqyProductos.FieldByName(QStringLiteral("UltCompra")).AsVariant();
    const TCambioPrecio c =
        CambioDePrecio(fila, f.Lista, f.Base, modificarCosto, Productos->FieldByName(QStringLiteral("rCostoU")).AsFloat());
    // A product without a new price (cost 0 under the price-over-cost margin) keeps its price.
    if (!c.Escribir) {
      sinPrecio << nombre;
      continue;
    }
    // A refused write leaves the in-memory product as the file keeps it.
    const QStringList columnas{campo, QStringLiteral("rMargenGanancia"), QStringLiteral("rCostoU"), QStringLiteral("rPrecioU")};
    // Runs parallel to columnas. A column the table lacks still adds an empty entry, so index k
    // means the same field in both lists when they are restored.
    QVariantList antes;
    for (const QString& col : columnas)
      antes << (Productos->FindField(col) ? Productos->FieldByName(col).AsVariant() : QVariant());
    // The failure may have come halfway through an edit or after the post, so a pending edit is
    // cancelled first and the old values are then posted back. An error in here is only logged, so
    // it cannot end the loop.
    auto restaurar = [&] {
      try {
        if (Productos->State() != TEstadoDataSet::Navegando) Productos->Cancel();
        Productos->Edit();
        for (int k = 0; k < columnas.size(); ++k)
          if (Productos->FindField(columnas[k])) Productos->FieldByName(columnas[k]).SetValue(antes[k]);
        Productos->Post();
      } catch (const std::exception& e) {
        if (Productos->State() != TEstadoDataSet::Navegando) Productos->Cancel();
        EscribirLog(QStringLiteral("Cambio de precios: ") + MensajeDe(e));
      }
    };
    QString error;
    try {
      Productos->Edit();
      Productos->FieldByName(campo).SetAsFloat(c.Precio);
      // Margin and cost are optional in the result: each is written only when the calculation gave
      // one, and otherwise the product keeps its own.
      if (c.Margen) Productos->FieldByName(QStringLiteral("rMargenGanancia")).SetAsFloat(*c.Margen);
      if (c.Costo) Productos->FieldByName(QStringLiteral("rCostoU")).SetAsFloat(*c.Costo);
      // A product without a main price is saved with 0 there instead of null. If the chosen list's
      // field is this one, it already has its new price and the test is false.
      if (Productos->FieldByName(QStringLiteral("rPrecioU")).IsNull())
        Productos->FieldByName(QStringLiteral("rPrecioU")).SetAsFloat(0);
      Productos->Post();
      // The post above changed only the table; this call saves the record. A false result falls
      // through to restaurar, the same path as an exception, with the reason in error.
      if (GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), QStringLiteral("id"), *Productos, false, error)) {
        ++cambiados;
        continue;
      }
    } catch (const std::exception& e) {
      error = MensajeDe(e);
    }
    restaurar();
    Informar(QStringLiteral("Cambiar Precios - Error"), QStringLiteral("Error guardando el producto: \r\n") + error,
             TTipoDialogo::Error);
  }
  // Counts only saved products. With five ticked, three saved, one without a new price and one
  // refused, this says 3, the next message names the one without a price, and the refused one was
  // reported in the loop.
  if (cambiados > 0)
    Informar(QStringLiteral("Información"),
             QStringLiteral("Se cambiaron correctamente el precio en %1 producto(s)").arg(cambiados), TTipoDialogo::Informacion);
  if (!sinPrecio.isEmpty())
    Informar(QStringLiteral("Información"), QStringLiteral("Sin precio nuevo (costo 0): ") + sinPrecio.join(QStringLiteral(", ")),
             TTipoDialogo::Informacion);
  if (posicion >= 0) sqlqyProductos.MoverA(posicion);
  // The loop is left by break or by running out of rows, not by return, so both ways reach this
  // line and the grid paints again before it is refreshed.
  dbgProductos->setUpdatesEnabled(true);
  dbgProductos->Refrescar();
}
