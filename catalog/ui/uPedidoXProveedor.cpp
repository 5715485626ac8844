/*
 * Screen for entering a replenishment order to a supplier: the user picks a supplier, adds product
 * lines, adjusts taxes and discounts, and stores the result. The current row of Proveedores is the
 * chosen supplier, and it decides both which products are loaded and whether taxes are broken out
 * (bDiscriminaImpuestos). Adding or deleting a line first rebuilds the tax rows and then the
 * totals, which end up as text in the edits, and saving reads those edits back. The constructor
 * only builds and wires the widgets; data is loaded on each show by FormShow. Most field
 * behaviour, such as leaving an edit, Enter, arrows and numeric typing, is handled in eventFilter,
 * and IdPedido ties the lines and tax rows to the order being entered.
 */
#include "catalog/ui/uPedidoXProveedor.h"

#include "catalog/ui/umodalcatalogo.h"
#include "catalog/upedidoxproveedor_logica.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "dialogs/udynform.h"
#include "kit/unombrado.h"
#include "kit/MostrovaTheme.h"
#include "kit/ucursorocupado.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/upermisos_ui.h"
#include "platform/excepcion.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSalto = QStringLiteral("\r\n");

}  // namespace

// Builds the layout, attaches the grids to tables that are still unloaded, wires the signals and
// ends in LimpiarTodo. The connections must exist before that last call, because it sets the
// permissions on the actions and the buttons learn of them through QAction::changed.
TfrmPedidoXProveedor::TfrmPedidoXProveedor(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmPedidoXProveedor"));
  setWindowTitle(QString::fromUtf8("Pedido de Reposición"));
  resize(1000, 680);
  auto* raiz = new QVBoxLayout(this);
  auto* titulo = Nombrado(new QLabel(QString::fromUtf8("Pedido de Reposición al Proveedor"), this), "Header");
  raiz->addWidget(titulo);

  // The supplier and the list filters.
  auto* cabecera = new QGridLayout;
  lblProveedor = Nombrado(new QLabel(QStringLiteral("Proveedor"), this), "lblProveedor");
  edtProveedor = Nombrado(new QLineEdit(this), "edtProveedor");
  lblCUIT = Nombrado(new QLabel(this), "lblCUIT");
  lblRazonSocial = Nombrado(new QLabel(this), "lblRazonSocial");
  actNuevoProveedor = CrearAccion(this, QStringLiteral("actNuevoProveedor"), QStringLiteral("Nuevo Proveedor"), {});
  btnNuevoProveedor = Nombrado(new QPushButton(QStringLiteral("Nuevo Proveedor"), this), "btnNuevoProveedor");
  cabecera->addWidget(lblProveedor, 0, 0);
  cabecera->addWidget(edtProveedor, 0, 1);
  cabecera->addWidget(lblCUIT, 0, 2);
  cabecera->addWidget(lblRazonSocial, 0, 3);
  cabecera->addWidget(btnNuevoProveedor, 0, 4);
  chkFamilia = Nombrado(new QCheckBox(QStringLiteral("Familia"), this), "chkFamilia");
  cbFamilias = Nombrado(new QComboBox(this), "cbFamilias");
  chkSoloActivos = Nombrado(new QCheckBox(QStringLiteral("Solo Activos"), this), "chkSoloActivos");
  chkSoloActivos->setChecked(true);
  chkSoloMisProductos = Nombrado(new QCheckBox(QStringLiteral("Solo Mis Productos"), this), "chkSoloMisProductos");
  cabecera->addWidget(chkFamilia, 1, 0);
  cabecera->addWidget(cbFamilias, 1, 1);
  cabecera->addWidget(chkSoloActivos, 1, 2);
  cabecera->addWidget(chkSoloMisProductos, 1, 3);
  raiz->addLayout(cabecera);

  // The line being entered.
  auto* linea = new QHBoxLayout;
  edtCantidad = Nombrado(new QLineEdit(this), "edtCantidad");
  edtProducto = Nombrado(new QLineEdit(this), "edtProducto");
  edtPrecio = Nombrado(new QLineEdit(this), "edtPrecio");
  edtSubTotal = Nombrado(new QLineEdit(this), "edtSubTotal");
  actAgregarItem = CrearAccion(this, QStringLiteral("actAgregarItem"), QStringLiteral("Agregar"), {});
  actEliminarItem = CrearAccion(this, QStringLiteral("actEliminarItem"), QStringLiteral("Eliminar"), {});
  sbAgregar = Nombrado(new QToolButton(this), "sbAgregar");
  sbAgregar->setDefaultAction(actAgregarItem);
  sbAgregar->setToolTip(QStringLiteral("Agregar"));
  sbEliminar = Nombrado(new QToolButton(this), "sbEliminar");
  sbEliminar->setDefaultAction(actEliminarItem);
  sbEliminar->setToolTip(QStringLiteral("Eliminar"));
  actNuevoProducto = CrearAccion(this, QStringLiteral("actNuevoProducto"), QStringLiteral("Nuevo Producto"), {});
  btnNuevoProducto = Nombrado(new QPushButton(QStringLiteral("Nuevo Producto"), this), "btnNuevoProducto");
  // The product edit takes 3 of the 6 stretch parts, so it gets half of the spare width and the
  // other three edits share the rest.
  for (auto [texto, w] : {std::pair{"Cantidad", edtCantidad}, std::pair{"Producto", edtProducto},
                          std::pair{"Precio", edtPrecio}, std::pair{"Subtotal", edtSubTotal}}) {
    linea->addWidget(new QLabel(QLatin1String(texto), this));
    linea->addWidget(w, w == edtProducto ? 3 : 1);
  }
  linea->addWidget(sbAgregar);
  linea->addWidget(sbEliminar);
  linea->addWidget(btnNuevoProducto);
  raiz->addLayout(linea);

  dbgComprasItems = Nombrado(new TGrillaConPie(this), "dbgComprasItems");
  raiz->addWidget(dbgComprasItems, 1);

  // The totals and the tax detail.
  pnlImpuestos = Nombrado(new QWidget(this), "pnlImpuestos");
  auto* impuestos = new QVBoxLayout(pnlImpuestos);
  dbgImpuestos = Nombrado(new TGrillaConPie(pnlImpuestos), "dbgImpuestos");
  impuestos->addWidget(dbgImpuestos);
  // Starts hidden; it is opened by btnDetalleImpuestos or when edtTotImpuestos gets the focus, and
  // AplicarReglaImpuestos closes it when taxes are not broken out.
  pnlImpuestos->hide();
  raiz->addWidget(pnlImpuestos);
  auto* totales = new QHBoxLayout;
  edtTotSubTotal = Nombrado(new QLineEdit(this), "edtTotSubTotal");
  edtTotDescuentos = Nombrado(new QLineEdit(this), "edtTotDescuentos");
  edtTotImpuestos = Nombrado(new QLineEdit(this), "edtTotImpuestos");
  edtTotTotal = Nombrado(new QLineEdit(this), "edtTotTotal");
  lblTotImpuestos = Nombrado(new QLabel(QStringLiteral("Impuestos"), this), "lblTotImpuestos");
  btnDetalleImpuestos = Nombrado(new QToolButton(this), "btnDetalleImpuestos");
  btnDetalleImpuestos->setText(QStringLiteral("..."));
  btnDetalleImpuestos->setToolTip(QStringLiteral("Detalle de Impuestos"));
  totales->addWidget(new QLabel(QStringLiteral("SubTotal"), this));
  totales->addWidget(edtTotSubTotal);
  totales->addWidget(new QLabel(QStringLiteral("Descuentos"), this));
  totales->addWidget(edtTotDescuentos);
  totales->addWidget(lblTotImpuestos);
  totales->addWidget(edtTotImpuestos);
  totales->addWidget(btnDetalleImpuestos);
  totales->addWidget(new QLabel(QStringLiteral("Total"), this));
  totales->addWidget(edtTotTotal);
  raiz->addLayout(totales);

  auto* botones = new QHBoxLayout;
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Grabar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  btnGrabar = Nombrado(new QPushButton(QStringLiteral("Grabar"), this), "btnGrabar");
  btnCancelar = Nombrado(new QPushButton(QStringLiteral("Cancelar"), this), "btnCancelar");
  // Enter moves between the fields; it never presses a button by itself.
  for (QPushButton* b : {btnGrabar, btnCancelar, btnNuevoProducto, btnNuevoProveedor}) b->setAutoDefault(false);
  botones->addStretch(1);
  botones->addWidget(btnCancelar);
  botones->addWidget(btnGrabar);
  raiz->addLayout(botones);

  // The drop-down lists, floating under their edits.
  pnlListProveedores = Nombrado(new QWidget(this), "pnlListProveedores");
  ProveedoresGrid = Nombrado(new TGrillaConPie(pnlListProveedores), "ProveedoresGrid");
  (new QVBoxLayout(pnlListProveedores))->addWidget(ProveedoresGrid);
  pnlListProveedores->hide();
  pnlListProductos = Nombrado(new QWidget(this), "pnlListProductos");
  ProductosGrid = Nombrado(new TGrillaConPie(pnlListProductos), "ProductosGrid");
  (new QVBoxLayout(pnlListProductos))->addWidget(ProductosGrid);
  pnlListProductos->hide();

  for (TGrillaConPie* g : {ProveedoresGrid, ProductosGrid, dbgComprasItems, dbgImpuestos}) ContrasteSeleccion(g);
  ProveedoresGrid->AsignarDatos(&Proveedores, {Columna(QStringLiteral("sCodProveedor"), QStringLiteral("Codigo")),
                                               Columna(QStringLiteral("sRazonSocial"), QStringLiteral("Nombre")),
                                               Columna(QStringLiteral("sDomicilio"), QStringLiteral("Domicilio"))});
  ProductosGrid->AsignarDatos(&Productos, {Columna(QStringLiteral("sCodProducto"), QStringLiteral("Codigo")),
                                           Columna(QStringLiteral("sNombreProducto"), QStringLiteral("Producto")),
                                           Columna(QStringLiteral("rCostoU"), QStringLiteral("Costo"), QStringLiteral("#,##0.00"))});

  // Only widgets listed here reach eventFilter. A new edit that needs Enter to advance, numeric
  // typing or work on leaving it must be added to this list as well as to the filter.
  for (QLineEdit* e : {edtProveedor, edtProducto, edtCantidad, edtPrecio, edtSubTotal, edtTotDescuentos, edtTotTotal,
                       edtTotImpuestos})
    e->installEventFilter(this);
  dbgImpuestos->installEventFilter(this);

  // An exception while adding a line is caught here and shown, since it must not escape through
  // Qt's signal dispatch. actAgregarItemExecute has no handler of its own, so any other caller
  // needs one too.
  connect(actAgregarItem, &QAction::triggered, this, [this] {
    try {
      actAgregarItemExecute();
    } catch (const std::exception& e) {
      Informar(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error);
    }
  });
  connect(actEliminarItem, &QAction::triggered, this, &TfrmPedidoXProveedor::actEliminarItemExecute);
  connect(actGrabar, &QAction::triggered, this, &TfrmPedidoXProveedor::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmPedidoXProveedor::actCancelarExecute);
  connect(actNuevoProducto, &QAction::triggered, this, &TfrmPedidoXProveedor::actNuevoProductoExecute);
  connect(actNuevoProveedor, &QAction::triggered, this, &TfrmPedidoXProveedor::actNuevoProveedorExecute);
  connect(btnGrabar, &QPushButton::clicked, actGrabar, &QAction::trigger);
  connect(btnCancelar, &QPushButton::clicked, actCancelar, &QAction::trigger);
  connect(btnNuevoProducto, &QPushButton::clicked, actNuevoProducto, &QAction::trigger);
  connect(btnNuevoProveedor, &QPushButton::clicked, actNuevoProveedor, &QAction::trigger);
  // A QPushButton does not follow an action's enabled state as the tool buttons do with
  // setDefaultAction, so the state set by AcomodarInterfazAlOperador is copied across by hand,
  // here and for the supplier button.
  connect(actNuevoProducto, &QAction::changed, this, [this] { btnNuevoProducto->setEnabled(actNuevoProducto->isEnabled()); });
  connect(actNuevoProveedor, &QAction::changed, this,
          [this] { btnNuevoProveedor->setEnabled(actNuevoProveedor->isEnabled()); });
  // textEdited fires for typing only, so clearing the edit from code neither filters nor pops up
  // the list. LimpiarTodo therefore has to switch the filter off by itself.
  connect(edtProveedor, &QLineEdit::textEdited, this, [this] {
    FiltrarProveedores();
    MostrarGrilla(pnlListProveedores, edtProveedor);
  });
  // The grid's current row drives the table's current row, which is what the rest of the window
  // reads as the chosen supplier. A negative row means there is no selection and leaves the table
  // where it is.
  connect(ProveedoresGrid, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && Proveedores.Active()) Proveedores.MoverA(Fila);
  });
  connect(ProveedoresGrid, &QAbstractItemView::clicked, this, [this] {
    CargarProductosProveedor();
    AplicarReglaImpuestos();
  });
  // The filter follows every change of the text, including the clear in LimpiarLinea that brings
  // the whole list back, while the list below pops up for typing only.
  connect(edtProducto, &QLineEdit::textChanged, this, [this] { FiltrarProductos(); });
  connect(edtProducto, &QLineEdit::textEdited, this, [this] { MostrarGrilla(pnlListProductos, edtProducto); });
  connect(ProductosGrid, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && Productos.Active()) Productos.MoverA(Fila);
  });
  connect(ProductosGrid, &QAbstractItemView::clicked, this, [this] { edtCantidad->setFocus(); });
  // The supplier is the same when a list filter changes, so CargarProductosProveedor would return
  // early; forgetting the loaded id forces a new query.
  auto recargar = [this] {
    IdProveedorCargado.clear();
    CargarProductosProveedor();
  };
  connect(cbFamilias, &QComboBox::currentIndexChanged, this, recargar);
  for (QCheckBox* c : {chkFamilia, chkSoloActivos, chkSoloMisProductos}) connect(c, &QCheckBox::toggled, this, recargar);
  connect(btnDetalleImpuestos, &QToolButton::clicked, this, [this] { pnlImpuestos->setVisible(!pnlImpuestos->isVisible()); });
  // Stores an amount typed into the tax grid. A row the table can't move to is ignored, so the
  // value never lands on another tax.
  connect(dbgImpuestos, &TGrillaConPie::ValorEditado, this, [this](int Fila, const QString& Campo, const QVariant& Valor) {
    if (Fila < 0 || !ImpuestosXCompra.MoverA(Fila)) return;
    ImpuestosXCompra.Edit();
    ImpuestosXCompra.FieldByName(Campo).SetValue(Valor);
    ImpuestosXCompra.Post();
    // A hand-typed amount counts in the totals until the next line rebuilds the amounts.
    CalcularTotales();
    // CalcularTotales leaves the tax edit alone, so the new sum has to be written here.
    edtTotImpuestos->setText(FormatearImporte(SumarImpuestos(ImpuestosXCompra)));
  });
  // Editing is enabled for the grid as a whole; the columns assigned in FormShow mark the amount
  // as the editable one.
  dbgImpuestos->PermitirEdicion(true);

  // FormCreate.
  lblCUIT->setText(NombreIdentificacionTributaria() + QLatin1Char(':'));
  try {
    PrepararTablaPedidos(PedidosXProveedor);
    PrepararTablaDetalle(DetallePedidosXProveedor);
  } catch (const std::exception&) {
    // Reported when the window is shown.
  }
  LimpiarTodo();
}

// Detaches the grids from the tables first. The grids are child widgets, which the QWidget base
// destroys after this class's own members are gone, so without this they would still point at
// destroyed tables.
TfrmPedidoXProveedor::~TfrmPedidoXProveedor() {
  for (TGrillaConPie* g : {ProveedoresGrid, ProductosGrid, dbgComprasItems, dbgImpuestos}) g->AsignarDatos(nullptr, {});
}

// Returns the family id stored behind a combo entry, or null for an index out of range, such as -1
// when nothing is selected. The pointer belongs to m_familias and is valid only until FormShow
// refills the list.
TUUID* TfrmPedidoXProveedor::UUIDFamilia(int Indice) const {
  if (Indice < 0 || Indice >= cbFamilias->count()) return nullptr;
  return static_cast<TUUID*>(cbFamilias->itemData(Indice).value<void*>());
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored. Running FormShow for those would give the order a new id and reload the data in the
// middle of an entry.
void TfrmPedidoXProveedor::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (!Evento->spontaneous()) FormShow();
}

// Reloads the supplier list and assigns it to its grid again. A failed query is only logged, so
// callers must check Active() and IsEmpty() before reading a row.
void TfrmPedidoXProveedor::CargarProveedores() {
  Proveedores.Close();
  QString error;
  if (!CargarQueryDesdeFS(SentenciaProveedoresActivos(), Proveedores, &error))
    EscribirLogError(UsuarioLogin + QStringLiteral(": PedidoXProveedor/Proveedores ERROR ") + error);
  Proveedores.SetFilterCaseInsensitive(true);
  ProveedoresGrid->AsignarDatos(&Proveedores, {Columna(QStringLiteral("sCodProveedor"), QStringLiteral("Codigo")),
                                               Columna(QStringLiteral("sRazonSocial"), QStringLiteral("Nombre")),
                                               Columna(QStringLiteral("sDomicilio"), QStringLiteral("Domicilio"))});
}

// Loads everything the window needs, in an order that matters: the supplier comes first, because
// the tax rule depends on it, then the order tables and tax rows, and the calculations last.
// IdPedido is renewed at the top because the tax rows are created with it.
void TfrmPedidoXProveedor::FormShow() {
  IdProveedorCargado.clear();
  IdPedido = CrearGUID();
  TCursorOcupado cursor;
  CargarProveedores();
  if (Proveedores.Active() && !Proveedores.IsEmpty()) {
    Proveedores.First();
    CargarProductosProveedor();
  }
  AplicarReglaImpuestos();

  {
    // The combo's index change reloads the products, so its signals are blocked while it is
    // emptied and refilled. It is also cleared before m_familias, since its items hold raw
    // pointers into that vector.
    QSignalBlocker b(cbFamilias);
    cbFamilias->clear();
    m_familias.clear();
    Familias.Close();
    if (CargarQueryDesdeFS(ConsultaFamiliasPedido(), Familias))
      for (Familias.First(); !Familias.Eof(); Familias.Next()) {
        // Each id is held through a unique_ptr so that its address stays the same when the vector
        // grows; the combo keeps that address, not a copy of the id.
        m_familias.push_back(std::make_unique<TUUID>(Familias.FieldByName(QStringLiteral("id")).AsString()));
        cbFamilias->addItem(Familias.FieldByName(QStringLiteral("sFamilia")).AsString(),
                            QVariant::fromValue<void*>(m_familias.back().get()));
      }
    cbFamilias->setCurrentIndex(cbFamilias->count() ? 0 : -1);
  }

  try {
    // Each table is prepared in its own try, so a failure in one is reported without stopping the
    // other or the rest of the loading.
    PrepararTablaPedidos(PedidosXProveedor);
  } catch (const std::exception& e) {
    Informar(QString(), MensajeDe(e), TTipoDialogo::Informacion);
  }
  try {
    PrepararTablaDetalle(DetallePedidosXProveedor);
  } catch (const std::exception& e) {
    Informar(QString(), MensajeDe(e), TTipoDialogo::Informacion);
  }
  dbgComprasItems->AsignarDatos(
      &DetallePedidosXProveedor,
      {Columna(QStringLiteral("rCantidad"), QStringLiteral("Cantidad"), QStringLiteral("#0.00")),
       Columna(QStringLiteral("__sCodProducto"), QStringLiteral("Codigo"), {}, TPieColumna::Cantidad),
       Columna(QStringLiteral("__sNombre"), QStringLiteral("Nombre")),
       Columna(QStringLiteral("rPrecioU"), QStringLiteral("Precio"), QStringLiteral("#,##0.00")),
       Columna(QStringLiteral("rTotal"), QStringLiteral("Subtotal"), QStringLiteral("#,##0.00"))});

  Impuestos.Close();
  (void)CargarQueryDesdeFS(ConsultaImpuestosPedido(), Impuestos);
  try {
    PrepararTablaImpuestos(ImpuestosXCompra);
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": PedidoXProveedor/ImpuestosXCompra ERROR ") + MensajeDe(e));
  }
  // Needs the current IdPedido and the Impuestos query loaded just above, since the order's tax
  // rows are made from both.
  CargarImpuestos(Impuestos, ImpuestosXCompra, IdPedido, VersionParametros);
  TColumnaGrilla monto = Columna(QStringLiteral("rMonto"), QStringLiteral("Monto"), QStringLiteral("#,##0.00"));
  monto.Editable = true;
  dbgImpuestos->AsignarDatos(&ImpuestosXCompra, {Columna(QStringLiteral("__sImpuesto"), QStringLiteral("Impuesto")), monto});
  // Taxes go before totals here and wherever both are called: the first call rebuilds the rows in
  // ImpuestosXCompra that the second one reads.
  CalcularImpuestos();
  CalcularTotales();
  AcomodarInterfazAlOperador();
  edtProveedor->setFocus();
}

// Leaves the window ready for another order, both at construction and after a successful save. The
// Active() checks matter because the constructor gets here before the suppliers are loaded, and
// even when preparing the order tables has failed. The new IdPedido must be set before
// CargarImpuestos, which puts it in the tax rows.
void TfrmPedidoXProveedor::LimpiarTodo() {
  edtProveedor->clear();
  if (Proveedores.Active()) Proveedores.SetFiltered(false);
  for (TMemTable* t : {&PedidosXProveedor, &DetallePedidosXProveedor})
    if (t->Active()) t->EmptyTable();
  for (QLineEdit* e : {edtTotSubTotal, edtTotDescuentos, edtTotImpuestos, edtTotTotal}) e->clear();
  IdUltimoProducto.clear();
  IdPedido = CrearGUID();
  // Each order carries its own tax rows, rebuilt at nought for the next one.
  if (ImpuestosXCompra.Active()) CargarImpuestos(Impuestos, ImpuestosXCompra, IdPedido, VersionParametros);
  // MostrarTotales disables this edit while the order has lines and is not called here, so it has
  // to be unlocked explicitly.
  edtProveedor->setEnabled(true);
  AcomodarInterfazAlOperador();
}

// Empties the entry fields and returns to the quantity. IdUltimoProducto is reset last because
// leaving edtProducto can set it; once it is blank, choosing the same product again fills in its
// cost again.
void TfrmPedidoXProveedor::LimpiarLinea() {
  for (QLineEdit* e : {edtProducto, edtCantidad, edtPrecio, edtSubTotal}) e->clear();
  edtCantidad->setFocus();
  IdUltimoProducto.clear();
}

// Enables the two creation actions according to the operator's INSERT permission on each table.
// The reason for a refusal is discarded, since a disabled button is all the user gets to see.
void TfrmPedidoXProveedor::AcomodarInterfazAlOperador() {
  QString error;
  actNuevoProducto->setEnabled(VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("INSERT"), QString(), error));
  actNuevoProveedor->setEnabled(VerificarPermiso(QStringLiteral("Proveedores"), QStringLiteral("INSERT"), QString(), error));
  AcomodarSeguridad(this);
}

// Decides from the company's status and the current supplier's VAT condition whether taxes are
// broken out, and shows or hides the tax fields to match. It must run after every change of the
// current supplier. Nothing is recalculated here; edtProveedor is disabled while the order has
// lines, so typing another supplier can't switch the rule halfway through an order.
void TfrmPedidoXProveedor::AplicarReglaImpuestos() {
  const bool hay = Proveedores.Active() && !Proveedores.IsEmpty();
  const QString condicion = hay ? Proveedores.FieldByName(QStringLiteral("sCondicionIVA")).AsString() : QString();
  bDiscriminaImpuestos = ImpuestosDiscriminados(bEmpresaResponsableInscripto, hay, condicion);
  edtTotImpuestos->setVisible(bDiscriminaImpuestos);
  lblTotImpuestos->setVisible(bDiscriminaImpuestos);
  btnDetalleImpuestos->setVisible(bDiscriminaImpuestos);
  // Only hides: when taxes are broken out, the detail stays as the user left it.
  if (!bDiscriminaImpuestos) pnlImpuestos->hide();
  lblRazonSocial->setText(hay ? Proveedores.FieldByName(QStringLiteral("sRazonSocial")).AsString() + QStringLiteral("  ") +
                                    Proveedores.FieldByName(QStringLiteral("sCUIT")).AsString()
                              : QString());
}

// Loads the products of the current supplier with the list filters applied. It is called on arrow
// keys, clicks and every loss of focus, so it returns at once when that supplier is already
// loaded. Code that changes a filter or the stored products must clear IdProveedorCargado first.
void TfrmPedidoXProveedor::CargarProductosProveedor() {
  if (!Proveedores.Active() || Proveedores.IsEmpty()) return;
  const QString id = Proveedores.FieldByName(QStringLiteral("id")).AsString();
  if (id == IdProveedorCargado) return;
  TFiltrosProductosProveedor f;
  f.IdProveedor = id;
  f.SoloActivos = chkSoloActivos->isChecked();
  f.SoloMisProductos = chkSoloMisProductos->isChecked();
  // The family narrows the query only when its box is ticked and the combo has a selection;
  // otherwise IdFamilia keeps its default.
  if (chkFamilia->isChecked())
    if (TUUID* u = UUIDFamilia(cbFamilias->currentIndex())) f.IdFamilia = u->ID;
  f.Ahora = Ahora();
  // The query fills a separate table, so a failure leaves Productos as it was.
  TMemTable nueva;
  QString error;
  if (!CargarQueryDesdeFS(SentenciaProductosProveedor(f), nueva, &error)) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": PedidoXProveedor/Productos ERROR ") + error);
    return;
  }
  Productos.TomarDe(nueva);
  Productos.Open();
  Productos.SetFilterCaseInsensitive(true);
  Productos.First();
  ProductosGrid->AsignarDatos(&Productos, {Columna(QStringLiteral("sCodProducto"), QStringLiteral("Codigo")),
                                           Columna(QStringLiteral("sNombreProducto"), QStringLiteral("Producto")),
                                           Columna(QStringLiteral("rCostoU"), QStringLiteral("Costo"), QStringLiteral("#,##0.00"))});
  // Recorded only after a successful load, so a failed query is tried again on the next call.
  IdProveedorCargado = id;
}

// Narrows the suppliers to the typed text; an empty text turns the filter off. Moving to the first
// match makes it the current supplier, so the tax rule is applied again at once, while its
// products wait until the edit is left or the arrows are used. With no match the table counts as
// empty and the supplier label goes blank.
void TfrmPedidoXProveedor::FiltrarProveedores() {
  if (!Proveedores.Active()) return;
  const QString texto = edtProveedor->text();
  Proveedores.SetFilter(FiltroProveedores(texto));
  Proveedores.SetFiltered(!texto.isEmpty());
  Proveedores.First();
  AplicarReglaImpuestos();
}

void TfrmPedidoXProveedor::FiltrarProductos() {
  if (!Productos.Active()) return;
  // Text that is in the edit while it has no focus counts as empty, so the whole list is shown.
  const QString texto = edtProducto->hasFocus() ? edtProducto->text() : QString();
  const QString filtro = FiltroProductosProveedor(texto);
  Productos.SetFilter(filtro);
  Productos.SetFiltered(!filtro.isEmpty());
  // A row whose code is the typed text wins over the first match: if typing 12 leaves the codes
  // 112 and 12 in the list, the row coded 12 becomes current.
  if (!Productos.IsEmpty() && !Productos.Locate(QStringLiteral("sCodProducto"), texto)) Productos.First();
}

// Places a list just below its edit. The panels belong to no layout, so the position is worked out
// in window coordinates on every call, and raise() keeps them above the other widgets. The width
// is at least 420: an edit 300 wide gets a list of 420, one 600 wide gets 600.
void TfrmPedidoXProveedor::MostrarGrilla(QWidget* Panel, QWidget* Debajo) {
  const QPoint p = Debajo->mapTo(this, QPoint(0, Debajo->height()));
  Panel->setGeometry(p.x(), p.y(), qMax(420, Debajo->width()), 200);
  Panel->show();
  Panel->raise();
}

// Moves one row and stops at the ends. RecNo counts from 0, so with 5 rows the last move down is
// from 3 to 4.
void TfrmPedidoXProveedor::MoverEnGrilla(TMemTable& Tabla, bool Abajo) {
  if (!Tabla.Active() || Tabla.IsEmpty()) return;
  if (Abajo && Tabla.RecNo() < Tabla.RecordCount() - 1) Tabla.Next();
  if (!Abajo && Tabla.RecNo() > 0) Tabla.Prior();
}

// Cost of the current product under the tax rule in force, or 0 when there is none. The leading ::
// reaches the free function of the same name; without it the call would look for this method.
double TfrmPedidoXProveedor::PrecioDeCosto() {
  if (!Productos.Active() || Productos.IsEmpty()) return 0;
  if (bDiscriminaImpuestos) IdUltimoProducto = Productos.FieldByName(QStringLiteral("id")).AsString();
  return ::PrecioDeCosto(Productos, bDiscriminaImpuestos);
}

// Refreshes the subtotal from quantity and price; a text that can't be read as a number counts as
// 0.
void TfrmPedidoXProveedor::edtPrecioExit() {
  edtSubTotal->setText(
      SubtotalDeLinea(TextoAFloatDef(edtCantidad->text(), 0), TextoAFloatDef(edtPrecio->text(), 0)));
}

// The reverse of edtPrecioExit: a typed subtotal gives the unit price. An empty result means there
// is no price to show, so the one already in the edit is kept.
void TfrmPedidoXProveedor::edtSubTotalExit() {
  const QString precio =
      PrecioDesdeSubtotal(TextoAFloatDef(edtCantidad->text(), 0), TextoAFloatDef(edtSubTotal->text(), 0));
  if (!precio.isEmpty()) edtPrecio->setText(precio);
}

void TfrmPedidoXProveedor::edtProductoExit() {
  pnlListProductos->hide();
  if (!Productos.Active() || Productos.IsEmpty()) return;
  // Passing through the field again with the same product does nothing, so a price typed by hand
  // is not replaced by the cost.
  if (Productos.FieldByName(QStringLiteral("id")).AsString() == IdUltimoProducto) return;
  const double costo = PrecioDeCosto();
  IdUltimoProducto = Productos.FieldByName(QStringLiteral("id")).AsString();
  edtPrecio->setText(FormatearImporte(costo));
  edtPrecioExit();
}

// Adds a line from the quantity, the price and the current product; the subtotal edit is not read.
// If AgregarLineaPedido throws, the steps after it are skipped, so the typed values remain for the
// user to correct.
void TfrmPedidoXProveedor::actAgregarItemExecute() {
  const double cantidad = TextoAFloatDef(edtCantidad->text(), 0);
  const double precio = TextoAFloatDef(edtPrecio->text(), 0);
  const bool hay = Productos.Active() && !Productos.IsEmpty();
  const QString proveedor =
      Proveedores.Active() && !Proveedores.IsEmpty() ? Proveedores.FieldByName(QStringLiteral("id")).AsString() : QString();
  AgregarLineaPedido(DetallePedidosXProveedor, IdPedido, proveedor, cantidad, precio, hay ? &Productos : nullptr,
                     bDiscriminaImpuestos);
  LimpiarLinea();
  CalcularImpuestos();
  CalcularTotales();
}

void TfrmPedidoXProveedor::actEliminarItemExecute() {
  if (!DetallePedidosXProveedor.Active() || DetallePedidosXProveedor.IsEmpty()) return;
  DetallePedidosXProveedor.Delete();
  CalcularImpuestos();
  CalcularTotales();
  if (DetallePedidosXProveedor.IsEmpty()) {
    DetallePedidosXProveedor.Close();
    DetallePedidosXProveedor.Open();
  }
}

void TfrmPedidoXProveedor::MostrarTotales(const TTotalesCompra& T, bool Todos) {
  edtTotSubTotal->setText(FormatearImporte(T.Neto));
  if (Todos) {
    edtTotDescuentos->setText(FormatearImporte(T.Descuentos));
    edtTotImpuestos->setText(FormatearImporte(T.Impuestos));
  }
  edtTotTotal->setText(FormatearImporte(T.Total));
  // The supplier can be changed only while the order has no lines, because its products and its
  // tax rule were used to build them.
  edtProveedor->setEnabled(!DetallePedidosXProveedor.Active() || DetallePedidosXProveedor.IsEmpty());
}

// Rebuilds the tax amounts from the lines and shows every total, so it overwrites taxes and
// discounts entered by hand. Use CalcularTotales when those have to stay.
void TfrmPedidoXProveedor::CalcularImpuestos() {
  MostrarTotales(::CalcularImpuestos(DetallePedidosXProveedor, ImpuestosXCompra, bDiscriminaImpuestos, VersionParametros),
                 true);
}

void TfrmPedidoXProveedor::CalcularTotales() {
  MostrarTotales(::CalcularTotales(DetallePedidosXProveedor, ImpuestosXCompra), false);
}

// Works from the texts of the edits and not from the tables, because a discount typed by the user
// exists only in its edit. It runs when edtTotDescuentos is left.
void TfrmPedidoXProveedor::CalcularTotal() {
  edtTotTotal->setText(
      FormatearImporte(::CalcularTotal(edtTotSubTotal->text(), edtTotDescuentos->text(), edtTotImpuestos->text())));
}

// Checks that there is a supplier and at least one line, asks for confirmation and stores the
// order. The window is cleared only after a successful save, and it stays open for the next order.
void TfrmPedidoXProveedor::actGrabarExecute() {
  const QString faltan = DatosCompletos(Proveedores.Active() && !Proveedores.IsEmpty(),
                                        DetallePedidosXProveedor.Active() ? DetallePedidosXProveedor.RecordCount() : 0);
  if (!faltan.isEmpty()) {
    Informar(QStringLiteral("Información: "), TextoDatosIncompletos(faltan), TTipoDialogo::Informacion);
    return;
  }
  if (MostrarMensaje(QStringLiteral("Confirmación"), QString::fromUtf8("¿Confirma guardar la compra?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  QString error;
  bool guardado = false;
  {
    // The busy cursor lasts for this block only, so it is gone before an error message opens.
    TCursorOcupado cursor;
    TPedidoAGuardar p;
    p.IdPedido = IdPedido;
    p.IdProveedor = Proveedores.FieldByName(QStringLiteral("id")).AsString();
    // The totals are taken from the edits, so a discount typed by hand goes into the stored order.
    p.TotNeto = TextoAFloatDef(edtTotSubTotal->text(), 0);
    p.TotDescuento = TextoAFloatDef(edtTotDescuentos->text(), 0);
    p.TotImpuestos = TextoAFloatDef(edtTotImpuestos->text(), 0);
    p.TotBruto = TextoAFloatDef(edtTotTotal->text(), 0);
    guardado = GuardarPedidoProveedor(PedidosXProveedor, DetallePedidosXProveedor, ImpuestosXCompra, p, error);
  }
  if (guardado) {
    LimpiarTodo();
    if (edtProveedor->isEnabled() && edtProveedor->isVisible()) edtProveedor->setFocus();
    return;
  }
  IdPedido = CrearGUID();
  Informar(QStringLiteral("Error"), error, TTipoDialogo::Error);
}

// Asks for confirmation only when there are lines to lose; answering anything but yes keeps the
// window open.
void TfrmPedidoXProveedor::actCancelarExecute() {
  if (DetallePedidosXProveedor.Active() && !DetallePedidosXProveedor.IsEmpty() &&
      MostrarMensaje(QStringLiteral("Confirmación"), QString::fromUtf8("¿Confirma cancelar el comprobante cargado?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  done(mrCancel);
}

// Creates a product without leaving the order: it opens an empty in-memory row, gathers the values
// the form definition needs, runs the form over that row and stores it. Cancelling the form simply
// drops the row.
void TfrmPedidoXProveedor::actNuevoProductoExecute() {
  // A fresh row with the catalogue's columns: the window's own list holds the supplier's.
  TMemTable nuevo;
  try {
    CreaEstructuraEnDataSet(QStringLiteral("Productos"), nuevo);
    nuevo.Open();
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), QStringLiteral("Error guardando el producto: ") + kSalto + MensajeDe(e),
             TTipoDialogo::Error);
    return;
  }
  TDatosNuevoProducto d;
  d.Id = CrearGUID();
  d.IdEmpresa = idEmpresa;
  d.SiguienteCodigo = SiguienteCodigoEntero(Productos, QStringLiteral("sCodProducto"));
  d.VersionDatos = VersionParametros;
  // From data version 2 the families are passed as a query; below that they are read from the
  // products and passed as a list joined with bars.
  if (VersionParametros >= 2) {
    d.Familias = QStringLiteral("SELECT * FROM Familias order by sFamilia");
  } else {
    QStringList nombres;
    TMemTable f;
    if (CargarQueryDesdeFS(QStringLiteral("SELECT DISTINCT sFamilia FROM Productos"), f))
      for (f.First(); !f.Eof(); f.Next()) nombres << f.Fields(0).AsString();
    d.Familias = nombres.join(QLatin1Char('|'));
  }
  {
    // The VAT rates go to the form as one text joined with bars: rates of 21 and 10.5 give
    // "21|10.5". The filter on idTipoImpuesto is added only from data version 15.
    QStringList tasas;
    TMemTable t;
    const QString condicion = VersionParametros >= 15 ? QStringLiteral(" WHERE idTipoImpuesto=2") : QString();
    if (CargarQueryDesdeFS(QStringLiteral("SELECT rPorc FROM Impuestos") + condicion, t))
      for (t.First(); !t.Eof(); t.Next()) tasas << QString::number(t.Fields(0).AsFloat());
    d.PorcentajesIVA = tasas.join(QLatin1Char('|'));
  }
  d.ListasDePrecios = iCantidadListasDePrecios;
  d.CondicionIVAEmpresa = sCondicionIVA;
  QStringList def = DefinicionNuevoProductoPedido(d);
  TfrmDynForm dlg(this);
  dlg.Preparar(0, &nuevo, def, QStringLiteral("Productos"), QStringLiteral("id"));
  if (!dlg.Finalizar(EjecutarModalCatalogo(dlg))) return;
  QString error;
  if (!GuardarRegistroSincronizadoPorGancho(QStringLiteral("Productos"), QStringLiteral("id"), nuevo, true, error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("Error guardando el producto: ") + kSalto + error, TTipoDialogo::Error);
    return;
  }
  if (nuevo.FieldByName(QStringLiteral("bFavorito")).AsString() != QLatin1String("T")) return;
  try {
    if (TMemTable* principal = VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("Productos"));
        principal && principal->Active()) {
      // Remembers the row the main window is on, so that the reload below can return to it; if
      // that list is empty, the new product is looked for instead.
      const QString actual = principal->IsEmpty() ? nuevo.FieldByName(QStringLiteral("id")).AsString()
                                                  : principal->FieldByName(QStringLiteral("id")).AsString();
      principal->Close();
      CreaEstructuraEnDataSet(QStringLiteral("Productos"), *principal);
      CargarTablaEnMemoria(QStringLiteral("Productos"), *principal);
      principal->Locate(QStringLiteral("id"), actual);
    }
  } catch (...) {
    // The main window's list is only refreshed; the product is stored.
  }
  // The supplier's list may now hold the product among ours.
  IdProveedorCargado.clear();
  CargarProductosProveedor();
}

// Creates a supplier in the same way as actNuevoProductoExecute does a product, then reloads the
// supplier list and makes the new one current.
void TfrmPedidoXProveedor::actNuevoProveedorExecute() {
  TMemTable nuevo;
  try {
    CreaEstructuraEnDataSet(QStringLiteral("Proveedores"), nuevo);
    nuevo.Open();
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), QStringLiteral("Error guardando el proveedor: ") + kSalto + MensajeDe(e),
             TTipoDialogo::Error);
    return;
  }
  // Queries the whole table instead of using the window's list, so that the next code and the
  // suggested localities also take in suppliers that list leaves out.
  TMemTable todos;
  (void)CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Proveedores"), todos);
  TDatosNuevoProveedor d;
  d.Id = CrearGUID();
  d.IdEmpresa = idEmpresa;
  d.SiguienteCodigo = SiguienteCodigoEntero(todos, QStringLiteral("sCodProveedor"));
  // With no code to continue from, numbering starts at 1.
  if (d.SiguienteCodigo.isEmpty()) d.SiguienteCodigo = QStringLiteral("1");
  d.Localidades = LocalidadesProveedores(todos);
  // The column may be missing from the table structure, so the form is told whether it can offer
  // that field.
  d.TieneDocumento = nuevo.IndiceCampo(QStringLiteral("sDocumento")) >= 0;
  QStringList def = DefinicionNuevoProveedorPedido(d);
  TfrmDynForm dlg(this);
  dlg.Preparar(0, &nuevo, def, QStringLiteral("Proveedores"), QStringLiteral("id"));
  if (!dlg.Finalizar(EjecutarModalCatalogo(dlg))) return;
  QString error;
  if (!GuardarRegistroSincronizadoPorGancho(QStringLiteral("Proveedores"), QStringLiteral("id"), nuevo, true, error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("Error guardando el proveedor: ") + kSalto + error,
             TTipoDialogo::Error);
    return;
  }
  const QString id = nuevo.FieldByName(QStringLiteral("id")).AsString();
  edtProveedor->clear();
  CargarProveedores();
  // The new supplier is current only if the reloaded list contains it; its products and tax rule
  // are then loaded, as when one is picked by hand.
  if (Proveedores.Locate(QStringLiteral("id"), id)) {
    CargarProductosProveedor();
    AplicarReglaImpuestos();
  }
}

// Returns true when the key must not reach the edit. Backspace, keys without text and Ctrl
// combinations pass, digits pass, and letters or a minus sign are dropped. Both the point and the
// comma enter the configured decimal separator: with a comma configured, typing a point after 12
// gives "12,", and a second one is ignored.
bool TfrmPedidoXProveedor::TeclaNumerica(QLineEdit* Edit, QKeyEvent* Tecla) {
  const QString t = Tecla->text();
  if (Tecla->key() == Qt::Key_Backspace || t.isEmpty() || Tecla->modifiers() & Qt::ControlModifier) return false;
  const QChar sep = SeparadorDecimal();
  if (t == QLatin1String(".") || t == QLatin1String(",")) {
    if (Edit->text().isEmpty()) Edit->insert(QStringLiteral("0"));
    else if (!Edit->text().contains(sep)) Edit->insert(QString(sep));
    return true;
  }
  return !t.at(0).isDigit();  // anything else is dropped
}

// Central handler for the watched widgets; returning true consumes the event. The focus branches
// do their work and then fall through to the base class, because an edit must still receive its
// own focus events to update its cursor and selection.
bool TfrmPedidoXProveedor::eventFilter(QObject* Objeto, QEvent* Evento) {
  const auto tipo = Evento->type();
  if (tipo == QEvent::FocusOut) {
    // This also runs when the whole window loses the focus; the id check in
    // CargarProductosProveedor prevents a new query each time.
    if (Objeto == edtProveedor) {
      pnlListProveedores->hide();
      CargarProductosProveedor();
      AplicarReglaImpuestos();
    } else if (Objeto == edtProducto) {
      edtProductoExit();
    } else if (Objeto == edtPrecio) {
      edtPrecioExit();
    } else if (Objeto == edtSubTotal) {
      edtSubTotalExit();
    } else if (Objeto == edtTotDescuentos) {
      CalcularTotal();
    }
  } else if (tipo == QEvent::ShortcutOverride && Objeto == dbgImpuestos &&
             static_cast<QKeyEvent*>(Evento)->key() == Qt::Key_Escape) {
    // Escape in the tax detail closes the detail, not the window.
    Evento->accept();
    return true;
  } else if (tipo == QEvent::FocusIn && Objeto == edtTotImpuestos) {
    pnlImpuestos->show();
  } else if (tipo == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Evento);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool flecha = k->key() == Qt::Key_Down || k->key() == Qt::Key_Up;
    if (Objeto == edtProveedor) {
      // Arrows move through the list while the focus stays in the edit. Products and tax rule
      // follow each step, because the current row is already the chosen supplier.
      if (flecha && pnlListProveedores->isVisible()) {
        MoverEnGrilla(Proveedores, k->key() == Qt::Key_Down);
        CargarProductosProveedor();
        AplicarReglaImpuestos();
        return true;
      }
      // Moving the focus is enough to accept the supplier: the FocusOut branch above hides the
      // list and loads the products.
      if (enter) {
        focusNextChild();
        return true;
      }
      // Any other key opens the list, including the first arrow press while it is hidden, and then
      // continues to the edit.
      MostrarGrilla(pnlListProveedores, edtProveedor);
    } else if (Objeto == edtProducto) {
      if (flecha && pnlListProductos->isVisible()) {
        MoverEnGrilla(Productos, k->key() == Qt::Key_Down);
        return true;
      }
      if (enter) {
        focusNextChild();
        return true;
      }
    } else if (Objeto == dbgImpuestos) {
      // This key press arrives because the ShortcutOverride was accepted above; otherwise Escape
      // would trigger the shortcut of actCancelar.
      if (k->key() == Qt::Key_Escape) {
        pnlImpuestos->hide();
        return true;
      }
    } else if (auto* e = qobject_cast<QLineEdit*>(Objeto);
               e && (e == edtCantidad || e == edtPrecio || e == edtSubTotal || e == edtTotTotal || e == edtTotDescuentos)) {
      if (enter) {
        focusNextChild();
        return true;
      }
      // Enter has been dealt with by now, so the numeric rule sees only the remaining keys; those
      // it lets through go on to the edit.
      if (TeclaNumerica(e, k)) return true;
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}
