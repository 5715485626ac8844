#include "catalog/ui/uNuevaCompra.h"

#include "catalog/ui/uListProveedores.h"
#include "catalog/ui/uNuevoProducto.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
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
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kId = QStringLiteral("id");

QString Cuit(const QString& Texto) { return Texto; }

// A number typed into a field, with the locale's separator (unreadable: 0).
double LeerCampo(const QString& Texto) { return TextoAFloatDef(Texto.trimmed(), 0); }

QString TextoDecimal(double v) { return FormatearConMascara(v, FormatoDecimal()); }

}  // namespace

TfrmNuevaCompra::TfrmNuevaCompra(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmNuevaCompra"));
  setWindowTitle(QStringLiteral("Nueva Compra"));
  resize(1100, 720);
  auto* raiz = new QVBoxLayout(this);

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("NUEVA COMPRA"), this), "Header");
  cabecera->addWidget(Header, 1);
  raiz->addLayout(cabecera);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Grabar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {});
  actNuevoProveedor = CrearAccion(this, QStringLiteral("actNuevoProveedor"), QStringLiteral("Nuevo Proveedor"), {});
  actNuevoProducto = CrearAccion(this, QStringLiteral("actNuevoProducto"), QStringLiteral("Nuevo Producto"), {});
  actAgregarItem = CrearAccion(this, QStringLiteral("actAgregarItem"), QStringLiteral("Agregar"), {});
  actEliminarItem = CrearAccion(this, QStringLiteral("actEliminarItem"), QStringLiteral("Eliminar"), {});
  actNuevoProveedor->setToolTip(QStringLiteral("Nuevo Proveedor"));
  actNuevoProducto->setToolTip(QStringLiteral("Nuevo Producto"));

  // --- The header ---
  auto* g = new QGridLayout;
  lblProveedor = Nombrado(new QLabel(QStringLiteral("Proveedor:"), this), "lblProveedor");
  edtProveedor = Nombrado(new QLineEdit(this), "edtProveedor");
  btnNuevoProveedor = Nombrado(new QToolButton(this), "btnNuevoProveedor");
  btnNuevoProveedor->setDefaultAction(actNuevoProveedor);
  btnNuevoProveedor->setText(QStringLiteral("+"));
  lblRazonSocial = Nombrado(new QLabel(this), "lblRazonSocial");
  lblCUIT = Nombrado(new QLabel(this), "lblCUIT");
  g->addWidget(lblProveedor, 0, 0);
  g->addWidget(edtProveedor, 0, 1);
  g->addWidget(btnNuevoProveedor, 0, 2);
  g->addWidget(lblRazonSocial, 0, 3);
  g->addWidget(lblCUIT, 0, 4);

  lblTipoComprobante = new QLabel(QStringLiteral("Documento:"), this);
  cbTipoComprobante = Nombrado(new QComboBox(this), "cbTipoComprobante");
  auto* lblNumero = new QLabel(QStringLiteral("Numero:"), this);
  edtSucursal = Nombrado(new QLineEdit(this), "edtSucursal");
  edtSucursal->setMaxLength(4);
  edtNumero = Nombrado(new QLineEdit(this), "edtNumero");
  edtNumero->setMaxLength(8);
  auto* numero = new QHBoxLayout;
  numero->addWidget(edtSucursal);
  numero->addWidget(new QLabel(QStringLiteral("-"), this));
  numero->addWidget(edtNumero);
  g->addWidget(lblTipoComprobante, 1, 0);
  g->addWidget(cbTipoComprobante, 1, 1);
  g->addWidget(lblNumero, 1, 3);
  g->addLayout(numero, 1, 4);

  auto fecha = [this](const char* Nombre) {
    auto* d = Nombrado(new QDateEdit(this), Nombre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
  };
  dtpCompra = fecha("dtpCompra");
  dtpContable = fecha("dtpContable");
  dtpVtoCae = fecha("dtpVtoCae");
  g->addWidget(new QLabel(QStringLiteral("Fecha:"), this), 2, 0);
  g->addWidget(dtpCompra, 2, 1);
  g->addWidget(new QLabel(QStringLiteral("Contable:"), this), 2, 3);
  g->addWidget(dtpContable, 2, 4);

  auto casilla = [this](const char* Nombre, const char* Etiqueta, const QString& Texto) {
    auto* c = Nombrado(new QCheckBox(this), Nombre);
    auto* l = Nombrado(new QLabel(Texto, this), Etiqueta);
    l->installEventFilter(this);
    connect(c, &QCheckBox::toggled, this, &TfrmNuevaCompra::chkAfectarStockChange);
    return std::make_pair(c, l);
  };
  std::tie(chkAfectarStock, lblAfectarStock) =
      casilla("chkAfectarStock", "lblAfectarStock", QStringLiteral("Afectar Stock:"));
  std::tie(chkActualizarCosto, lblActualizarCosto) =
      casilla("chkActualizarCosto", "lblActualizarCosto", QStringLiteral("Actualizar Costo:"));
  g->addWidget(lblAfectarStock, 3, 0);
  g->addWidget(chkAfectarStock, 3, 1);
  g->addWidget(lblActualizarCosto, 3, 3);
  g->addWidget(chkActualizarCosto, 3, 4);

  edtCae = Nombrado(new QLineEdit(this), "edtCae");
  g->addWidget(new QLabel(QStringLiteral("CAE/CAI:"), this), 4, 0);
  g->addWidget(edtCae, 4, 1);
  g->addWidget(new QLabel(QStringLiteral("Vto.CAE/CAI:"), this), 4, 3);
  g->addWidget(dtpVtoCae, 4, 4);

  cbTipoFactura = Nombrado(new QComboBox(this), "cbTipoFactura");
  cbTipoFactura->addItems({QStringLiteral("Productos"), QStringLiteral("Conceptos")});
  g->addWidget(new QLabel(QStringLiteral("Tipo de Factura:"), this), 5, 0);
  g->addWidget(cbTipoFactura, 5, 1);
  rbContado = Nombrado(new QRadioButton(QStringLiteral("Contado"), this), "rbContado");
  rbCredito = Nombrado(new QRadioButton(QString::fromUtf8("Crédito"), this), "rbCredito");
  cbTiposMovCaja = Nombrado(new QComboBox(this), "cbTiposMovCaja");
  cbTiposMovCaja->setToolTip(QStringLiteral("Tarjeta"));
  auto* pago = new QHBoxLayout;
  pago->addWidget(rbContado);
  pago->addWidget(rbCredito);
  pago->addWidget(cbTiposMovCaja, 1);
  g->addLayout(pago, 5, 3, 1, 2);
  raiz->addLayout(g);

  // --- The line ---
  auto* linea = new QHBoxLayout;
  lblCantidad = new QLabel(QStringLiteral("Cantidad:"), this);
  edtCantidad = Nombrado(new QLineEdit(this), "edtCantidad");
  lblProducto = Nombrado(new QLabel(QStringLiteral("Producto:"), this), "lblProducto");
  edtProducto = Nombrado(new QLineEdit(this), "edtProducto");
  btnNuevoProducto = Nombrado(new QToolButton(this), "btnNuevoProducto");
  btnNuevoProducto->setDefaultAction(actNuevoProducto);
  btnNuevoProducto->setText(QStringLiteral("+"));
  lblNombreProducto = Nombrado(new QLabel(this), "lblNombreProducto");
  cbUnidadesBultos = Nombrado(new QComboBox(this), "cbUnidadesBultos");
  cbUnidadesBultos->addItems({QStringLiteral("Unidad"), QStringLiteral("Bulto")});
  lblPrecio = Nombrado(new QLabel(QStringLiteral("Precio Unit.:"), this), "lblPrecio");
  edtPrecio = Nombrado(new QLineEdit(this), "edtPrecio");
  lblSubTotal = new QLabel(QStringLiteral("SubTotal"), this);
  edtSubTotal = Nombrado(new QLineEdit(this), "edtSubTotal");
  auto* btnAgregar = Nombrado(new QToolButton(this), "btnAgregar");
  btnAgregar->setDefaultAction(actAgregarItem);
  auto* btnEliminar = Nombrado(new QToolButton(this), "btnEliminar");
  btnEliminar->setDefaultAction(actEliminarItem);
  auto* producto = new QVBoxLayout;
  producto->addWidget(edtProducto);
  producto->addWidget(lblNombreProducto);
  for (QWidget* w : std::initializer_list<QWidget*>{lblCantidad, edtCantidad, lblProducto}) linea->addWidget(w);
  linea->addLayout(producto, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{btnNuevoProducto, cbUnidadesBultos, lblPrecio, edtPrecio,
                                                    lblSubTotal, edtSubTotal, btnAgregar, btnEliminar})
    linea->addWidget(w);
  raiz->addLayout(linea);

  dbgComprasItems = Nombrado(new TGrillaConPie(this), "dbgComprasItems");
  ContrasteSeleccion(dbgComprasItems);
  raiz->addWidget(dbgComprasItems, 1);

  // --- Totals and the tax detail ---
  auto* totales = new QHBoxLayout;
  auto total = [this, totales](const char* Nombre, const QString& Texto, QLabel** Etiqueta = nullptr) {
    auto* l = new QLabel(Texto, this);
    auto* e = Nombrado(new QLineEdit(this), Nombre);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    totales->addWidget(l);
    totales->addWidget(e);
    if (Etiqueta) *Etiqueta = l;
    return e;
  };
  edtTotNeto = total("edtTotNeto", QStringLiteral("SubTotal:"));
  edtTotDescuentos = total("edtTotDescuentos", QStringLiteral("Descuentos:"));
  edtTotImpuestos = total("edtTotImpuestos", QStringLiteral("Impuestos:"), &lblTotImpuestos);
  btnDetalleImpuestos = Nombrado(new QToolButton(this), "btnDetalleImpuestos");
  btnDetalleImpuestos->setText(QStringLiteral("..."));
  btnDetalleImpuestos->setToolTip(QStringLiteral("Detalle de Impuestos"));
  totales->addWidget(btnDetalleImpuestos);
  edtTotal = total("edtTotal", QStringLiteral("Total:"));
  raiz->addLayout(totales);

  pnlImpuestos = Nombrado(new QWidget(this), "pnlImpuestos");
  auto* imp = new QVBoxLayout(pnlImpuestos);
  dbgImpuestos = Nombrado(new TGrillaConPie(pnlImpuestos), "dbgImpuestos");
  dbgImpuestos->PermitirEdicion(true);
  dbgImpuestos->installEventFilter(this);
  ContrasteSeleccion(dbgImpuestos);
  imp->addWidget(dbgImpuestos);
  pnlImpuestos->resize(320, 220);
  pnlImpuestos->hide();

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  // The drop-down lists float over the window, placed under their fields when shown.
  pnlProveedores = Nombrado(new QWidget(this), "pnlProveedores");
  auto* lp = new QVBoxLayout(pnlProveedores);
  lp->setContentsMargins(0, 0, 0, 0);
  dbgProveedores = Nombrado(new TGrillaConPie(pnlProveedores), "dbgProveedores");
  ContrasteSeleccion(dbgProveedores);
  lp->addWidget(dbgProveedores);
  pnlProveedores->resize(560, 220);
  pnlProveedores->hide();
  pnlProductos = Nombrado(new QWidget(this), "pnlProductos");
  auto* lq = new QVBoxLayout(pnlProductos);
  lq->setContentsMargins(0, 0, 0, 0);
  dbgProductos = Nombrado(new TGrillaConPie(pnlProductos), "dbgProductos");
  ContrasteSeleccion(dbgProductos);
  lq->addWidget(dbgProductos);
  pnlProductos->resize(620, 240);
  pnlProductos->hide();

  Timer1 = Nombrado(new QTimer(this), "Timer1");
  Timer1->setSingleShot(true);
  Timer1->setInterval(20);
  Timer2 = Nombrado(new QTimer(this), "Timer2");
  Timer2->setSingleShot(true);
  Timer2->setInterval(20);

  for (QWidget* w : std::initializer_list<QWidget*>{edtProveedor, edtProducto, edtSucursal, edtNumero, edtCae,
                                                    edtCantidad, edtPrecio, edtSubTotal, cbTipoComprobante,
                                                    cbTipoFactura, dtpCompra, dtpContable, dtpVtoCae, cbTiposMovCaja})
    w->installEventFilter(this);

  connect(actGrabar, &QAction::triggered, this, &TfrmNuevaCompra::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmNuevaCompra::actCancelarExecute);
  connect(actNuevoProveedor, &QAction::triggered, this, &TfrmNuevaCompra::actNuevoProveedorExecute);
  connect(actNuevoProducto, &QAction::triggered, this, &TfrmNuevaCompra::actNuevoProductoExecute);
  connect(actAgregarItem, &QAction::triggered, this, &TfrmNuevaCompra::actAgregarItemExecute);
  connect(actEliminarItem, &QAction::triggered, this, &TfrmNuevaCompra::actEliminarItemExecute);
  connect(cbTipoComprobante, &QComboBox::currentIndexChanged, this, &TfrmNuevaCompra::cbTipoComprobanteChange);
  connect(cbTipoFactura, &QComboBox::currentIndexChanged, this, &TfrmNuevaCompra::cbTipoFacturaChange);
  connect(cbUnidadesBultos, &QComboBox::currentIndexChanged, this, &TfrmNuevaCompra::cbUnidadesBultosChange);
  connect(edtProveedor, &QLineEdit::textChanged, this, &TfrmNuevaCompra::edtProveedorChange);
  // Only what the operator types searches: clearing the field between lines does not.
  connect(edtProducto, &QLineEdit::textEdited, this, &TfrmNuevaCompra::edtProductoChange);
  connect(edtPrecio, &QLineEdit::editingFinished, this, &TfrmNuevaCompra::edtPrecioExit);
  connect(edtSubTotal, &QLineEdit::editingFinished, this, &TfrmNuevaCompra::edtSubTotalExit);
  connect(edtSucursal, &QLineEdit::editingFinished, this,
          [this] { edtSucursal->setText(RellenarNumero(edtSucursal->text(), 4)); });
  connect(edtNumero, &QLineEdit::editingFinished, this,
          [this] { edtNumero->setText(RellenarNumero(edtNumero->text(), 8)); });
  connect(rbContado, &QRadioButton::toggled, this, &TfrmNuevaCompra::rbContadoChange);
  connect(btnDetalleImpuestos, &QToolButton::clicked, this, &TfrmNuevaCompra::btnDetalleImpuestosClick);
  connect(Timer1, &QTimer::timeout, this, &TfrmNuevaCompra::Timer1Timer);
  connect(Timer2, &QTimer::timeout, this, &TfrmNuevaCompra::Timer2Timer);
  for (QLineEdit* e : {edtTotNeto, edtTotDescuentos, edtTotImpuestos})
    connect(e, &QLineEdit::editingFinished, this, &TfrmNuevaCompra::EscribirTotalTipeado);
  connect(edtTotNeto, &QLineEdit::textEdited, this, [this] { ColorearTotal(edtTotNeto, m_totales.Neto); });
  connect(edtTotImpuestos, &QLineEdit::textEdited, this,
          [this] { ColorearTotal(edtTotImpuestos, m_totales.Impuestos); });
  connect(edtTotal, &QLineEdit::textEdited, this, [this] { ColorearTotal(edtTotal, m_totales.Total); });
  connect(dbgImpuestos, &TGrillaConPie::ValorEditado, this, &TfrmNuevaCompra::ImpuestoEditado);
  connect(dbgProveedores, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && Fila < Proveedores.RecordCount()) Proveedores.MoverA(Fila);
  });
  connect(dbgProductos, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (sqlqyProductos && Fila >= 0 && Fila < sqlqyProductos->RecordCount()) {
      sqlqyProductos->MoverA(Fila);
      ReglaBulto();
    }
  });
  connect(dbgComprasItems, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && Fila < ComprasItems.RecordCount()) ComprasItems.MoverA(Fila);
  });

  // FormCreate: the window's own products and cash movements until the opener hands others.
  sqlqyProductos = std::make_unique<TMemTable>();
  m_observadorProveedores = Proveedores.AgregarObservadorCursor([this] { dsProveedoresDataChange(); });
  LimpiarTodo();
  lblCUIT->setText(NombreIdentificacionTributaria() + QStringLiteral(":"));
}

TfrmNuevaCompra::~TfrmNuevaCompra() {
  if (m_observadorProveedores >= 0) Proveedores.QuitarObservadorCursor(m_observadorProveedores);
  // The grids go before the tables they show.
  for (TGrillaConPie* g : {dbgComprasItems, dbgImpuestos, dbgProveedores, dbgProductos}) g->AsignarDatos(nullptr, {});
}

TMemTable& TfrmNuevaCompra::MovCaja() { return tblMovCaja ? *tblMovCaja : m_movCajaPropia; }

bool TfrmNuevaCompra::Discrimina() const { return DiscriminaImpuestosCompra(cbTipoComprobante->currentText()); }
bool TfrmNuevaCompra::ModoConceptos() const { return cbTipoFactura->currentIndex() == 1; }
double TfrmNuevaCompra::Numero(QLineEdit* Campo) const { return LeerCampo(Campo->text()); }

TProductoCompra TfrmNuevaCompra::ProductoActual() {
  return sqlqyProductos ? LeerProductoCompra(*sqlqyProductos) : TProductoCompra{};
}

// --- Showing, clearing, closing ---------------------------------------------------------------

void TfrmNuevaCompra::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  FormShow();
}

void TfrmNuevaCompra::FormShow() {
  TCursorOcupado cursor;
  QString error;
  const bool verStock = VerificarPermiso(QString(), QString(), QStringLiteral("actStock"), error);
  RegistrarVistaPantalla(QStringLiteral("compras"), QStringLiteral("Compras"));
  try {
    dbgProductos->AsignarDatos(nullptr, {});
    sqlqyProductos = std::make_unique<TMemTable>();
    IdCompra = IdNuevoEn(Compras);

    Proveedores.Close();
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Proveedores where bActivo='T' AND DeletedOn IS NULL ORDER BY "
                                           "sRazonSocial"),
                            Proveedores, &error))
      throw Excepcion(error);
    dbgProveedores->AsignarDatos(&Proveedores, {Columna(QStringLiteral("sCodProveedor"), QStringLiteral("Codigo")),
                                                Columna(QStringLiteral("sRazonSocial"), QStringLiteral("Nombre")),
                                                Columna(QStringLiteral("sDomicilio"), QStringLiteral("Domicilio"))});
    m_proveedorMostrado = QStringLiteral("\x01");
    Proveedores.First();
    dsProveedoresDataChange();

    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Productos WHERE DeletedOn IS NULL ORDER BY sNombre"),
                            *sqlqyProductos, &error))
      throw Excepcion(error);
    std::vector<TColumnaGrilla> columnas = {Columna(QStringLiteral("sCodProducto"), QStringLiteral("Codigo")),
                                            Columna(QStringLiteral("sNombre"), QStringLiteral("Producto"))};
    if (verStock)
      columnas.push_back(Columna(QStringLiteral("rStock"), QStringLiteral("Stock Actual"), QStringLiteral("#,##0.00")));
    columnas.push_back(Columna(QStringLiteral("rCostoU"), QStringLiteral("Costo"), QStringLiteral("#,##0.00")));
    dbgProductos->AsignarDatos(sqlqyProductos.get(), columnas);
    sqlqyProductos->First();

    TiposMovCaja.Close();
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM TiposMovCaja where iTipo=0 AND DeletedOn IS NULL order by "
                                           "sTipoMovCaja"),
                            TiposMovCaja, &error))
      throw Excepcion(error);
    cbTiposMovCaja->clear();
    for (TiposMovCaja.First(); !TiposMovCaja.Eof(); TiposMovCaja.Next())
      cbTiposMovCaja->addItem(TiposMovCaja.FieldByName(QStringLiteral("sTipoMovCaja")).AsString(),
                              TiposMovCaja.FieldByName(kId).AsVariant());
    if (!TiposMovCaja.IsEmpty()) {
      TiposMovCaja.First();
      cbTiposMovCaja->setCurrentIndex(0);
    }
    cbTiposMovCaja->setVisible(rbContado->isChecked());

    dbgComprasItems->AsignarDatos(nullptr, {});
    dbgImpuestos->AsignarDatos(nullptr, {});
    EstructuraCompras(Compras);
    EstructuraComprasItems(ComprasItems);
    EstructuraImpuestosXCompra(ImpuestosXCompra);
    Impuestos.Close();
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Impuestos where bActivo='T' AND DeletedOn IS NULL ORDER BY "
                                           "idTipoImpuesto, sImpuesto"),
                            Impuestos, &error))
      throw Excepcion(error);
    CargarImpuestos(Impuestos, ImpuestosXCompra, IdCompra, VersionParametros);
    TColumnaGrilla monto = Columna(QStringLiteral("rMonto"), QStringLiteral("Monto"), QStringLiteral("#,##0.00"));
    monto.Editable = true;
    dbgImpuestos->AsignarDatos(&ImpuestosXCompra,
                               {Columna(QStringLiteral("__sImpuesto"), QStringLiteral("Impuesto")), monto});
    cbTipoFacturaChange();
    RecalcularTotales();

    if (edtProveedor->isVisible() && edtProveedor->isEnabled()) edtProveedor->setFocus();
    const bool costo = VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(), error);
    lblActualizarCosto->setVisible(costo);
    chkActualizarCosto->setVisible(costo);
    if (!costo) chkActualizarCosto->setChecked(false);
    ReglaBulto();
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), QStringLiteral("Error iniciando nueva Compra: \r\n") + MensajeDe(e),
             TTipoDialogo::Error);
  }
}

void TfrmNuevaCompra::LimpiarTodo() {
  chkActualizarCosto->setChecked(bActualizarPrecioDesdeElCosto);
  edtProveedor->clear();
  for (TMemTable* t : {&Compras, &ComprasItems, &ImpuestosXCompra, &MovCaja()})
    if (t->Active() && !t->IsEmpty()) t->EmptyTable();
  for (QLineEdit* e : {edtSucursal, edtNumero, edtTotal, edtTotDescuentos, edtTotImpuestos, edtTotNeto, edtCae})
    e->clear();
  rbContado->setChecked(true);
  if (cbTiposMovCaja->count() > 0) cbTiposMovCaja->setCurrentIndex(0);
  const QDate hoy = HoyFH().Fecha();
  dtpCompra->setDate(hoy);
  dtpContable->setDate(hoy);
  dtpVtoCae->setDate(hoy.addDays(30));
  m_ultimoProductoPreciado.clear();
  IdCompra = IdNuevoEn(Compras);
  edtProveedor->setEnabled(true);
  cbTipoComprobante->setEnabled(true);
  cbTipoFactura->setEnabled(true);
  AcomodarInterfazAlOperador();
}

void TfrmNuevaCompra::AcomodarInterfazAlOperador() {
  QString error;
  actNuevoProducto->setEnabled(
      VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("INSERT"), QString(), error));
  actNuevoProveedor->setEnabled(
      VerificarPermiso(QStringLiteral("Proveedores"), QStringLiteral("INSERT"), QString(), error));
  AcomodarSeguridad(this);
}

void TfrmNuevaCompra::CerrarLimpiando() {
  edtProveedor->clear();
  if (edtCantidad->isVisible() && edtCantidad->isEnabled()) edtCantidad->setFocus();
}

void TfrmNuevaCompra::closeEvent(QCloseEvent* Evento) {
  m_cerrando = true;
  TfrmBase::closeEvent(Evento);  // through reject()
  m_cerrando = false;
}

void TfrmNuevaCompra::reject() {
  if (!m_cerrando && ComprasItems.Active() && !ComprasItems.IsEmpty() &&
      MostrarMensaje(QString::fromUtf8("Confirmación"), QString::fromUtf8("¿Confirma cancelar el comprobante cargado?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  CerrarLimpiando();
  pnlProveedores->hide();
  pnlProductos->hide();
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
  TfrmBase::reject();
}

void TfrmNuevaCompra::actCancelarExecute() { reject(); }

// --- The supplier -----------------------------------------------------------------------------

void TfrmNuevaCompra::MostrarProveedor() {
  const bool hay = Proveedores.Active() && !Proveedores.IsEmpty() && Proveedores.RecNo() >= 0;
  lblRazonSocial->setText(hay ? Proveedores.FieldByName(QStringLiteral("sRazonSocial")).AsString() : QString());
  lblCUIT->setText(NombreIdentificacionTributaria() + QStringLiteral(": ") +
                   (hay ? Cuit(Proveedores.FieldByName(QStringLiteral("sCUIT")).AsString()) : QString()));
}

void TfrmNuevaCompra::dsProveedoresDataChange() {
  if (m_enReglaProveedor) return;
  const bool hay = Proveedores.Active() && !Proveedores.IsEmpty() && Proveedores.RecNo() >= 0;
  const QString id = hay ? Proveedores.FieldByName(kId).AsString() : QString();
  if (id == m_proveedorMostrado) return;
  m_proveedorMostrado = id;
  m_enReglaProveedor = true;
  MostrarProveedor();
  if (!hay) {
    cbTipoFactura->setEnabled(true);
    CargarTiposComprobantes(QString(), false);
  } else {
    const bool productos = Proveedores.FieldByName(QStringLiteral("bDeProductos")).AsString() == QLatin1String("T");
    const bool servicios = Proveedores.FieldByName(QStringLiteral("bDeServicios")).AsString() == QLatin1String("T");
    cbTipoFactura->setEnabled(false);
    if (servicios) cbTipoFactura->setCurrentIndex(1);
    if (productos) cbTipoFactura->setCurrentIndex(0);
    if (productos && servicios) cbTipoFactura->setEnabled(true);
    CargarTiposComprobantes(Proveedores.FieldByName(QStringLiteral("sCondicionIVA")).AsString(), productos);
    chkAfectarStock->setChecked(productos);
    chkAfectarStockChange();
  }
  cbTipoFacturaChange();
  m_enReglaProveedor = false;
}

void TfrmNuevaCompra::CargarTiposComprobantes(const QString& CondicionIVA, bool ProveeProductos) {
  {
    const QSignalBlocker b(cbTipoComprobante);
    cbTipoComprobante->clear();
    cbTipoComprobante->addItems(TiposComprobantesCompra(sCondicionIVA, CondicionIVA, ProveeProductos));
    if (cbTipoComprobante->count() > 0) cbTipoComprobante->setCurrentIndex(0);
  }
  if (cbTipoComprobante->count() > 0) cbTipoComprobanteChange();
}

void TfrmNuevaCompra::edtProveedorChange() {
  const QString t = edtProveedor->text();
  if (!Proveedores.Active()) return;
  m_enReglaProveedor = true;
  try {
    Proveedores.SetFiltered(false);
    if (!t.isEmpty()) {
      const QString q = QuotedStr(t);
      Proveedores.SetFilter(QStringLiteral("sRazonSocial LIKE ") + QuotedStr(QLatin1Char('*') + t + QLatin1Char('*')) +
                            QStringLiteral(" OR sCodProveedor LIKE ") + q + QStringLiteral(" OR sCUIT LIKE ") +
                            QuotedStr(t + QLatin1Char('*')));
      Proveedores.SetFilterCaseInsensitive(true);
      Proveedores.SetFiltered(true);
    }
    Proveedores.First();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
  }
  m_enReglaProveedor = false;
  dbgProveedores->Refrescar();
  dsProveedoresDataChange();
}

void TfrmNuevaCompra::MostrarListadoProveedores() {
  const QPoint p = edtProveedor->mapTo(this, QPoint(0, edtProveedor->height()));
  pnlProveedores->move(p);
  pnlProveedores->show();
  pnlProveedores->raise();
}

void TfrmNuevaCompra::Timer2Timer() { pnlProveedores->hide(); }

void TfrmNuevaCompra::actNuevoProveedorExecute() {
  TMemTable nuevo;
  CreaEstructuraEnDataSet(QStringLiteral("Proveedores"), nuevo);
  if (!nuevo.Active()) nuevo.Open();
  if (!NuevoProveedor(nuevo, this)) {
    edtProveedorChange();
    return;
  }
  QString error;
  Proveedores.Close();
  const bool leidos = CargarQueryDesdeFS(
      QStringLiteral("SELECT * FROM Proveedores where bActivo='T' AND DeletedOn IS NULL ORDER BY sRazonSocial"),
      Proveedores, &error);
  if (!leidos) EscribirLog(QStringLiteral("Nueva Compra: ") + error);
  // The new supplier becomes the chosen one: the search that may hide it is cleared first, since
  // the supplier rule starts from the first supplier shown.
  edtProveedor->clear();
  edtProveedorChange();
  if (leidos && !nuevo.IsEmpty() && Proveedores.Locate(kId, nuevo.FieldByName(kId).AsString())) {
    dbgProveedores->Refrescar();
    dsProveedoresDataChange();
  }
}

// --- Kinds ------------------------------------------------------------------------------------

void TfrmNuevaCompra::cbTipoComprobanteChange() {
  const QString t = cbTipoComprobante->currentText();
  const bool discrimina = DiscriminaImpuestosCompra(t);
  edtTotImpuestos->setVisible(discrimina);
  lblTotImpuestos->setVisible(discrimina);
  btnDetalleImpuestos->setVisible(discrimina);
  pnlImpuestos->hide();
  if (t == QLatin1String(kRemitoDeCompra)) {
    cbTipoFactura->setCurrentIndex(0);
    cbTipoFacturaChange();
    cbTipoFactura->setEnabled(false);
  }
  cbTipoFacturaChange();
}

void TfrmNuevaCompra::cbTipoFacturaChange() {
  const bool conceptos = ModoConceptos();
  const double f = VentanaPrincipalCatalogo()->FactorEscalaPantalla();
  edtProducto->setFixedWidth(int((conceptos ? 400 : 72) * f));
  lblNombreProducto->setVisible(!conceptos);
  chkAfectarStock->setVisible(!conceptos);
  lblAfectarStock->setVisible(!conceptos);
  btnNuevoProducto->setVisible(!conceptos);
  lblProducto->setText(conceptos ? QStringLiteral("Concepto") : QStringLiteral("Producto:"));
  const bool discrimina = Discrimina();
  std::vector<TColumnaGrilla> c;
  c.push_back(Columna(QStringLiteral("rCantidad"), QStringLiteral("Cantidad de Unidades"), QStringLiteral("#0.00")));
  if (!conceptos)
    c.push_back(Columna(QStringLiteral("__sCodProducto"), QStringLiteral("Codigo"), {}, TPieColumna::Cantidad));
  c.push_back(conceptos ? Columna(QStringLiteral("sConcepto"), QStringLiteral("Concepto"))
                        : Columna(QStringLiteral("__sNombre"), QStringLiteral("Nombre")));
  c.push_back(Columna(discrimina ? QStringLiteral("rPrecioNeto") : QStringLiteral("rPrecioU"),
                  QStringLiteral("Precio por Unidad"), QStringLiteral("#,##0.00")));
  c.push_back(Columna(discrimina ? QStringLiteral("rNeto") : QStringLiteral("rTotal"), QStringLiteral("Subtotal"),
                  QStringLiteral("#,##0.00")));
  dbgComprasItems->AsignarDatos(ComprasItems.Active() ? &ComprasItems : nullptr, c);
}

// --- Header rules -------------------------------------------------------------------------------

void TfrmNuevaCompra::rbContadoChange() { cbTiposMovCaja->setVisible(rbContado->isChecked()); }

void TfrmNuevaCompra::chkAfectarStockChange() {
  QFont f = lblAfectarStock->font();
  f.setBold(chkAfectarStock->isChecked());
  lblAfectarStock->setFont(f);
  QPalette p = lblAfectarStock->palette();
  p.setColor(QPalette::WindowText,
             chkAfectarStock->isChecked() ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  lblAfectarStock->setPalette(p);
}

void TfrmNuevaCompra::ReglaBloqueo() {
  const bool libre = !ComprasItems.Active() || ComprasItems.IsEmpty();
  edtProveedor->setEnabled(libre);
  cbTipoComprobante->setEnabled(libre);
  cbTipoFactura->setEnabled(libre);
}

// --- Lines ------------------------------------------------------------------------------------

void TfrmNuevaCompra::edtProductoChange() {
  if (ModoConceptos() || !sqlqyProductos || !sqlqyProductos->Active()) return;
  TProductoActualBusqueda actual;
  if (!sqlqyProductos->IsEmpty() && sqlqyProductos->RecNo() >= 0) {
    actual.Hay = true;
    actual.sTipoProducto = sqlqyProductos->FieldByName(QStringLiteral("sTipoProducto")).AsString();
    actual.rPrecioU = sqlqyProductos->FieldByName(QStringLiteral("rPrecioU")).AsVariant();
    actual.Fraccionado = sqlqyProductos->FieldByName(QStringLiteral("bEsFraccionado")).AsString() == QLatin1String("T");
  }
  const TBusquedaProducto b =
      InterpretarBusquedaProducto(edtProducto->text(), sSimboloMoneda.isEmpty() ? QStringLiteral("$") : sSimboloMoneda,
                                  UsarSubtotalEnCargaRapida, actual);
  m_cantidadBusqueda = b.Cantidad;
  try {
    sqlqyProductos->SetFiltered(false);
    const QString filtro = ArmarFiltroBusquedaProductos(b.Texto);
    sqlqyProductos->SetFilter(filtro);
    sqlqyProductos->SetFilterCaseInsensitive(true);
    sqlqyProductos->SetFiltered(!filtro.isEmpty());
    if (!sqlqyProductos->IsEmpty()) {
      sqlqyProductos->First();
      if (!sqlqyProductos->Locate(QStringLiteral("sCodProducto"), b.Texto) &&
          !sqlqyProductos->Locate(QStringLiteral("sEAN"), b.Texto))
        sqlqyProductos->Locate(QStringLiteral("sEAN2"), b.Texto);
    }
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
  }
  dbgProductos->Refrescar();
  const TProductoCompra p = ProductoActual();
  lblNombreProducto->setText(p.Hay ? p.sNombre : QString());
}

void TfrmNuevaCompra::MostrarListadoDeProductos() {
  const QPoint p = edtProducto->mapTo(this, QPoint(0, edtProducto->height()));
  pnlProductos->move(p);
  pnlProductos->show();
  pnlProductos->raise();
}

void TfrmNuevaCompra::Timer1Timer() {
  pnlProductos->hide();
  const TProductoCompra p = ProductoActual();
  if (!ModoConceptos() && p.Hay && p.id != m_ultimoProductoPreciado) {
    const double costo = PrecioDeCosto(p, Discrimina());
    if (Discrimina()) m_ultimoProductoPreciado = p.id;
    edtPrecio->setText(TextoDecimal(costo));
    edtPrecio->selectAll();
  }
  if (edtPrecio->isVisible() && edtPrecio->isEnabled()) edtPrecio->setFocus();
}

void TfrmNuevaCompra::ReglaBulto() {
  const TProductoCompra p = ProductoActual();
  const bool bulto = p.Hay && OfrecerBulto(p);
  cbUnidadesBultos->setVisible(bulto);
  if (!bulto && cbUnidadesBultos->currentIndex() != 0) {
    cbUnidadesBultos->setCurrentIndex(0);
    return;  // the change runs the price rule
  }
  cbUnidadesBultosChange();
}

void TfrmNuevaCompra::cbUnidadesBultosChange() {
  const TProductoCompra p = ProductoActual();
  if (!p.Hay) return;
  const double costo = PrecioDeCosto(p, Discrimina());
  if (cbUnidadesBultos->currentIndex() == 1) {
    lblPrecio->setText(QStringLiteral("Precio Bulto:"));
    edtPrecio->setText(TextoDecimal(costo * UnidadesPorBulto(p)));
  } else {
    lblPrecio->setText(QStringLiteral("Precio Unit.:"));
    edtPrecio->setText(TextoDecimal(costo));
  }
  edtPrecioExit();
}

void TfrmNuevaCompra::edtPrecioExit() { edtSubTotal->setText(TextoDecimal(Numero(edtCantidad) * Numero(edtPrecio))); }

void TfrmNuevaCompra::edtSubTotalExit() {
  const double s = Numero(edtSubTotal);
  if (s <= 0) return;
  const double q = Numero(edtCantidad);
  edtPrecio->setText(q == 0 ? QStringLiteral("0") : TextoDecimal(s / q));
}

void TfrmNuevaCompra::actAgregarItemExecute() {
  try {
    const bool productos = !ModoConceptos();
    const TProductoCompra p = ProductoActual();
    const TValoresLinea v = CalcularLinea(Numero(edtCantidad), Numero(edtPrecio),
                                          cbUnidadesBultos->isVisible() && cbUnidadesBultos->currentIndex() == 1, p,
                                          Discrimina(), productos);
    AgregarLineaCompra(ComprasItems, IdCompra, v, p, productos, edtProducto->text(), chkAfectarStock->isChecked());
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error);
    return;
  }
  dbgComprasItems->Refrescar();
  LimpiarLinea();
  RecalcularImpuestos();
}

void TfrmNuevaCompra::actEliminarItemExecute() {
  if (!ComprasItems.Active() || ComprasItems.IsEmpty()) return;
  ComprasItems.Delete();
  RecalcularImpuestos();
  if (ComprasItems.IsEmpty()) {
    // A document without lines starts again from an empty lines table.
    ComprasItems.Close();
    ComprasItems.Open();
  }
  dbgComprasItems->Refrescar();
  ReglaBloqueo();
}

void TfrmNuevaCompra::LimpiarLinea() {
  for (QLineEdit* e : {edtProducto, edtCantidad, edtPrecio, edtSubTotal}) e->clear();
  lblNombreProducto->clear();
  m_cantidadBusqueda = 1;
  if (edtCantidad->isVisible() && edtCantidad->isEnabled()) edtCantidad->setFocus();
  m_ultimoProductoPreciado.clear();
}

// --- Taxes and totals ---------------------------------------------------------------------------

void TfrmNuevaCompra::AplicarTotales(const TTotalesCompra& t) {
  m_totales = t;
  edtTotNeto->setText(FormatearImporte(t.Neto));
  edtTotDescuentos->setText(FormatearImporte(t.Descuentos));
  edtTotImpuestos->setText(FormatearImporte(t.Impuestos));
  edtTotal->setText(FormatearImporte(t.Total));
  for (QLineEdit* e : {edtTotNeto, edtTotImpuestos, edtTotal}) e->setPalette(palette());
  ReglaBloqueo();
}

void TfrmNuevaCompra::RecalcularImpuestos() {
  AplicarTotales(CalcularImpuestos(ComprasItems, ImpuestosXCompra, Discrimina(), VersionParametros));
  dbgImpuestos->Refrescar();
}

void TfrmNuevaCompra::RecalcularTotales() { AplicarTotales(CalcularTotales(ComprasItems, ImpuestosXCompra)); }

void TfrmNuevaCompra::ColorearTotal(QLineEdit* Campo, double Calculado) {
  QPalette p = palette();
  if (TotalDifiere(LeerCampo(Campo->text()), Calculado)) p.setColor(QPalette::Text, Qt::red);
  Campo->setPalette(p);
}

void TfrmNuevaCompra::EscribirTotalTipeado() {
  edtTotal->setText(
      FormatearImporte(CalcularTotal(Numero(edtTotNeto), Numero(edtTotDescuentos), Numero(edtTotImpuestos))));
  ColorearTotal(edtTotal, m_totales.Total);
}

void TfrmNuevaCompra::btnDetalleImpuestosClick() {
  if (pnlImpuestos->isVisible()) {
    pnlImpuestos->hide();
    return;
  }
  const QPoint p = edtTotImpuestos->mapTo(this, QPoint(0, -pnlImpuestos->height()));
  pnlImpuestos->move(p);
  pnlImpuestos->show();
  pnlImpuestos->raise();
}

void TfrmNuevaCompra::ImpuestoEditado(int Fila, const QString& Campo, const QVariant& Valor) {
  if (Campo != QLatin1String("rMonto") || Fila < 0 || Fila >= ImpuestosXCompra.RecordCount()) return;
  ImpuestosXCompra.MoverA(Fila);
  ImpuestosXCompra.Edit();
  ImpuestosXCompra.FieldByName(QStringLiteral("rMonto")).SetValue(NormalizarMontoImpuesto(Valor));
  ImpuestosXCompra.Post();
  dbgImpuestos->Refrescar();
  RecalcularTotales();
}

// --- The save ---------------------------------------------------------------------------------

void TfrmNuevaCompra::actGrabarExecute() {
  TDatosCompletosCompra d;
  d.HayProveedor = Proveedores.Active() && !Proveedores.IsEmpty();
  d.Sucursal = edtSucursal->text();
  d.Numero = edtNumero->text();
  d.Contado = rbContado->isChecked();
  d.HayTiposMovCaja = TiposMovCaja.Active() && !TiposMovCaja.IsEmpty();
  d.Lineas = ComprasItems.Active() ? ComprasItems.RecordCount() : 0;
  const QString faltan = DatosCompletos(d);
  if (!faltan.isEmpty()) {
    Informar(QStringLiteral("Información: "), QLatin1String(kVerifiqueDatos) + QStringLiteral("\r\n") + faltan,
             TTipoDialogo::Informacion);
    return;
  }
  if (MostrarMensaje(QString::fromUtf8("Confirmación"), QString::fromUtf8("¿Confirma guardar la compra?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  TResultadoCompra r;
  {
    TCursorOcupado cursor;
    TCabeceraCompra c;
    c.IdCompra = IdCompra;
    c.idProveedor = Proveedores.FieldByName(kId).AsString();
    c.RazonSocialProveedor = Proveedores.FieldByName(QStringLiteral("sRazonSocial")).AsString();
    c.TextoTipo = cbTipoComprobante->currentText();
    c.Sucursal = edtSucursal->text();
    c.Numero = edtNumero->text();
    c.Fecha = dtpCompra->date();
    c.Contable = dtpContable->date();
    c.VtoCae = dtpVtoCae->date();
    c.CAE = edtCae->text();
    c.Contado = rbContado->isChecked();
    c.AfectarStock = chkAfectarStock->isChecked();
    c.ActualizarCosto = chkActualizarCosto->isChecked();
    c.Conceptos = ModoConceptos();
    c.TotNeto = Numero(edtTotNeto);
    c.TotDescuento = Numero(edtTotDescuentos);
    c.TotImpuestos = Numero(edtTotImpuestos);
    c.TotBruto = Numero(edtTotal);
    c.idTipoMovCaja = cbTiposMovCaja->currentData();
    c.sTipoMovCaja = cbTiposMovCaja->currentText();
    r = GuardarCompra(c, Compras, ComprasItems, ImpuestosXCompra, MovCaja(),
                      VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("Productos")));
  }
  if (!r.Guardada) {
    IdCompra = IdNuevoEn(Compras);
    Informar(QStringLiteral("Error"), r.Error, TTipoDialogo::Error);
    return;
  }
  if (!r.ProductosRechazados.isEmpty())
    Informar(QStringLiteral("Error"), MensajeProductosRechazados(r.ProductosRechazados), TTipoDialogo::Error);
  LimpiarTodo();
  FormShow();
  if (edtProveedor->isEnabled()) edtProveedor->setFocus();
}

void TfrmNuevaCompra::actNuevoProductoExecute() {
  if (!sqlqyProductos) return;
  RegistrarVistaPantalla(QStringLiteral("productos"), QStringLiteral("Nuevo Producto"));
  NuevoProducto(*sqlqyProductos, this);
  RegistrarVistaPantalla(QStringLiteral("nuevacompra"), QStringLiteral("Nueva Compra"));
  // The main window's products, which the save updates, take the new one too.
  TMemTable* productos = VentanaPrincipalCatalogo()->TablaEnMemoria(QStringLiteral("Productos"));
  if (!productos || !productos->Active()) return;
  const QString actual = productos->IsEmpty() ? QString() : productos->FieldByName(kId).AsString();
  try {
    productos->Close();
    CreaEstructuraEnDataSet(QStringLiteral("Productos"), *productos);
    CargarTablaEnMemoria(QStringLiteral("Productos"), *productos);
    if (!actual.isEmpty()) productos->Locate(kId, actual);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Nueva Compra: ") + MensajeDe(e));
  }
}

// --- Keys -------------------------------------------------------------------------------------

bool TfrmNuevaCompra::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::MouseButtonPress) {
    if (Objeto == lblAfectarStock) chkAfectarStock->toggle();
    else if (Objeto == lblActualizarCosto) chkActualizarCosto->toggle();
    return false;
  }
  if (Evento->type() == QEvent::FocusOut) {
    if (Objeto == edtProveedor) Timer2->start();
    else if (Objeto == edtProducto) Timer1->start();
    return false;
  }
  if (Evento->type() == QEvent::FocusIn && Objeto == edtTotImpuestos && edtTotImpuestos->isVisible()) {
    if (!pnlImpuestos->isVisible()) btnDetalleImpuestosClick();
    return false;
  }
  if (Evento->type() != QEvent::KeyPress) return TfrmBase::eventFilter(Objeto, Evento);
  auto* k = static_cast<QKeyEvent*>(Evento);
  const int tecla = k->key();
  const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
  auto siguiente = [this] { focusNextChild(); };

  if (Objeto == edtProveedor) {
    MostrarListadoProveedores();
    if ((tecla == Qt::Key_Down || tecla == Qt::Key_Up) && Proveedores.Active()) {
      if (tecla == Qt::Key_Down) Proveedores.Next();
      else Proveedores.Prior();
      dbgProveedores->Refrescar();
      return true;
    }
    if (enter) {
      pnlProveedores->hide();
      cbTipoComprobante->setFocus();
      return true;
    }
    return false;
  }
  if (Objeto == edtProducto && !ModoConceptos()) {
    MostrarListadoDeProductos();
    if ((tecla == Qt::Key_Down || tecla == Qt::Key_Up) && sqlqyProductos && sqlqyProductos->Active()) {
      if (tecla == Qt::Key_Down) sqlqyProductos->Next();
      else sqlqyProductos->Prior();
      dbgProductos->Refrescar();
      const TProductoCompra p = ProductoActual();
      lblNombreProducto->setText(p.Hay ? p.sNombre : QString());
      ReglaBulto();
      return true;
    }
    if (enter) {
      if (PonerCantidadDeBusqueda(m_cantidadBusqueda, edtCantidad->text()))
        edtCantidad->setText(QString::number(m_cantidadBusqueda));
      siguiente();
      ReglaBulto();
      return true;
    }
    return false;
  }
  if (Objeto == dbgImpuestos && tecla == Qt::Key_Escape) {
    pnlImpuestos->hide();
    return true;
  }
  // Point of sale, number and authorisation code: digits only.
  if (Objeto == edtSucursal || Objeto == edtNumero || Objeto == edtCae) {
    if (enter) {
      siguiente();
      return true;
    }
    const QString t = k->text();
    if (t.isEmpty() || !t[0].isPrint() || k->modifiers() & Qt::ControlModifier) return false;
    return !t[0].isDigit();
  }
  // The number fields: one decimal separator, digits and backspace.
  auto* e = qobject_cast<QLineEdit*>(Objeto);
  if (e && (e == edtCantidad || e == edtPrecio || e == edtSubTotal || e == edtTotNeto || e == edtTotDescuentos ||
            e == edtTotImpuestos || e == edtTotal)) {
    if (enter) {
      siguiente();
      return true;
    }
    const QString t = k->text();
    if (t.isEmpty() || !t[0].isPrint() || (k->modifiers() & Qt::ControlModifier)) return false;
    const QChar sep = SeparadorDecimal();
    if (t == QLatin1String(".") || t == QLatin1String(",") || t == QString(sep)) {
      if (e->text().contains(sep)) return true;
      e->insert(e->text().isEmpty() ? QStringLiteral("0") + sep : QString(sep));
      return true;
    }
    return !t[0].isDigit();
  }
  if (enter && (Objeto == edtProducto || Objeto == cbTipoComprobante || Objeto == cbTipoFactura ||
                Objeto == dtpCompra || Objeto == dtpContable || Objeto == dtpVtoCae || Objeto == cbTiposMovCaja)) {
    siguiente();
    return true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}
