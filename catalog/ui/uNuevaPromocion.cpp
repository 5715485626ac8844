/*
 * Builds and runs the dialog that creates, edits or deletes one promotion held as a row of the
 * Promociones table. AbrirPromocion loads the row and starts the modal loop; the first show fills
 * the choice lists and, when editing, copies the row into the controls. The selected type decides
 * which prebuilt panels sit in the condition and bonus boxes. Edits then pass through
 * actActualizarDescripcionBonificacionExecute, which rebuilds both the summary sentence and the
 * references that will be stored. Saving refreshes those references, reads the controls into one
 * structure, writes the row in memory and hands it to the synchronised save. While m_cargando is
 * set, the handlers stay quiet so that half-loaded values produce no summary.
 */
#include "catalog/ui/uNuevaPromocion.h"

#include "catalog/ui/umodalcatalogo.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "dialogs/ucontrolesdialogo.h"
#include "kit/unombrado.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucursorocupado.h"
#include "kit/uinfousuarios.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "sale/promotions/umotorpromociones.h"
#include "settings/udatosempresa.h"
#include "settings/upermisos.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Literals with accents go through here because they are stored as UTF-8 bytes; plain ASCII ones
// use QStringLiteral directly.
QString T(const char* Utf8) { return QString::fromUtf8(Utf8); }

QString TituloAplicacion() {
  const QString t = QGuiApplication::applicationDisplayName();
  return t.isEmpty() ? QStringLiteral("Mostrova") : t;
}

// The choices every promotion list reads: active rows that were not deleted.
QString Seleccion(const char* Tabla, const char* Orden) {
  // For Familias and sFamilia this gives SELECT * FROM Familias WHERE bActivo='T' AND DeletedOn IS
  // NULL ORDER BY sFamilia. Table and column are pasted in as they come, so callers must pass
  // fixed names and not typed text.
  return QStringLiteral("SELECT * FROM ") + QLatin1String(Tabla) + QStringLiteral(" WHERE bActivo=") +
         QuotedStr(QStringLiteral("T")) + QStringLiteral(" AND DeletedOn IS NULL ORDER BY ") + QLatin1String(Orden);
}

// A missing column, a closed table, an empty table and a null value all come back as the empty
// string. Callers that must tell null from empty ask EsNulo first.
QString Texto(TMemTable& Datos, const char* Campo) {
  const int i = Datos.IndiceCampo(QLatin1String(Campo));
  return i >= 0 && Datos.Active() && !Datos.IsEmpty() ? Datos.Valor(i).toString() : QString();
}

// The checks run left to right, so the value is read only once the column exists and there is a
// current row. A column absent from the schema counts as null, which lets CargarFila skip it.
bool EsNulo(TMemTable& Datos, const char* Campo) {
  const int i = Datos.IndiceCampo(QLatin1String(Campo));
  return i < 0 || !Datos.Active() || Datos.IsEmpty() || Datos.Valor(i).isNull();
}

// Null and missing amounts read as 0, so a caller that wants to keep a control's default must test
// EsNulo before calling this.
double Real(TMemTable& Datos, const char* Campo) {
  return EsNulo(Datos, Campo) ? 0.0 : Datos.FieldByName(QLatin1String(Campo)).AsFloat();
}

// A combo of rows: the name shown, the id as the entry's data.
void LlenarCombo(QComboBox* Combo, TMemTable& Datos, const char* Campo) {
  // Signals stay blocked for the whole refill; otherwise clearing and adding entries would fire
  // the combo's change handlers against a half-filled list.
  QSignalBlocker b(Combo);
  Combo->clear();
  const int iId = Datos.IndiceCampo(QStringLiteral("id"));
  const int iNombre = Datos.IndiceCampo(QLatin1String(Campo));
  // The combo has already been cleared here, so a closed table or a missing column leaves it empty
  // rather than showing old entries.
  if (!Datos.Active() || iId < 0 || iNombre < 0) return;
  for (int f = 0; f < Datos.RecordCount(); ++f)
    Combo->addItem(Datos.ValorEnFila(f, iNombre).toString(), Datos.ValorEnFila(f, iId));
  if (Combo->count() > 0) Combo->setCurrentIndex(0);
}

// Selects by stored id and not by text. An id that is not among the entries leaves the current
// selection as it was.
void ElegirPorId(QComboBox* Combo, const QString& Id) {
  const int i = Combo->findData(Id);
  if (i >= 0) Combo->setCurrentIndex(i);
}

// The range starts at 0, so amounts are entered without a sign. Whether a bonus is a discount or a
// surcharge is held separately in cbDescuento.
QDoubleSpinBox* Numero(QWidget* Padre, const char* Nombre, double Maximo, int Decimales) {
  auto* e = Nombrado(new QDoubleSpinBox(Padre), Nombre);
  e->setRange(0, Maximo);
  e->setDecimals(Decimales);
  e->setButtonSymbols(QAbstractSpinBox::NoButtons);
  return e;
}

// The order of the entries matters: handlers, CargarFila and the summary work with the index, not
// the text. Inserting an entry in the middle would change what the later positions mean.
QComboBox* Lista(QWidget* Padre, const char* Nombre, std::initializer_list<const char*> Entradas) {
  auto* c = Nombrado(new QComboBox(Padre), Nombre);
  for (const char* e : Entradas) c->addItem(T(e));
  return c;
}

// A field panel: its controls in one row.
QWidget* Panel(QWidget* Padre, const char* Nombre, std::initializer_list<QWidget*> Controles) {
  // The row takes over controls created without a parent, so the panel owns and destroys them. It
  // starts hidden because Colocar shows it only for the types that use it.
  auto* p = Nombrado(new QWidget(Padre), Nombre);
  auto* fila = new QHBoxLayout(p);
  fila->setContentsMargins(0, 2, 0, 2);
  for (QWidget* c : Controles) {
    c->setParent(p);
    fila->addWidget(c);
  }
  fila->addStretch(1);
  p->hide();
  return p;
}

// Made without a parent: the grid layout or Panel adopts it when it is added, so a label made here
// must be placed in one of them.
QLabel* Rotulo(const QString& Texto) { return new QLabel(Texto); }

}  // namespace

// Builds the controls first, then the actions, then the connections, and applies the defaults
// last. Data is not read here; that waits for AbrirPromocion and the first show.
TfrmNuevaPromocion::TfrmNuevaPromocion(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmNuevaPromocion"));
  setWindowTitle(T("Nueva Promoción"));
  resize(820, 720);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("PROMOCIONES"));
  QBoxLayout* fila = FilaEncabezado(Header);
  btnPopup = Nombrado(new TThemeButton(Header), "btnPopup");
  btnPopup->setFixedSize(40, 40);
  btnPopup->setToolTip(T("Información"));
  btnPopup->setText(QStringLiteral("i"));
  btnPopup->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  fila->addWidget(btnPopup);
  raiz->addWidget(Header);

  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(10, 6, 10, 6);
  raiz->addLayout(cuerpo, 1);

  // The general fields.
  gbPromocion = Nombrado(new QGroupBox(this), "gbPromocion");
  auto* g = new QGridLayout(gbPromocion);
  cbTipo = Nombrado(new QComboBox(gbPromocion), "cbTipo");
  edtDescripcion = Nombrado(new QLineEdit(gbPromocion), "edtDescripcion");
  edtLeyendaTicket = Nombrado(new QLineEdit(gbPromocion), "edtLeyendaTicket");
  auto fecha = [&](const char* Nombre) {
    auto* d = Nombrado(new QDateEdit(gbPromocion), Nombre);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
  };
  // The limits of 23 and 59 passed below mean that the hour and minute always form a valid QTime
  // when LeerControles joins them to the date.
  auto entero = [&](const char* Nombre, int Maximo) {
    auto* s = Nombrado(new QSpinBox(gbPromocion), Nombre);
    s->setRange(0, Maximo);
    return s;
  };
  dtpPromocionDesde = fecha("dtpPromocionDesde");
  edtHoraDesde = entero("edtHoraDesde", 23);
  edtMinutosDesde = entero("edtMinutosDesde", 59);
  dtpPromocionHasta = fecha("dtpPromocionHasta");
  edtHoraHasta = entero("edtHoraHasta", 23);
  edtMinutosHasta = entero("edtMinutosHasta", 59);
  chkActivo = Nombrado(new QCheckBox(QStringLiteral("Activa:"), gbPromocion), "chkActivo");
  // Monday to Sunday, in the same order as the bLunes to bDomingo columns in CargarFila and the
  // Dias array in LeerControles. The three are matched by index, so they must change together.
  const char* dias[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
  const char* nombresDias[] = {"chkLunes",   "chkMartes", "chkMiercoles", "chkJueves",
                               "chkViernes", "chkSabado", "chkDomingo"};
  auto* filaDias = new QHBoxLayout;
  for (size_t i = 0; i < 7; ++i) {
    // Positions 2 and 5 need accents on screen, so their captions come from UTF-8 literals; the
    // object names remain unaccented.
    const QString caption = i == 2 ? T("Miércoles") : i == 5 ? T("Sábado") : QLatin1String(dias[i]);
    chkDias[i] = Nombrado(new QCheckBox(caption, gbPromocion), nombresDias[i]);
    filaDias->addWidget(chkDias[i]);
  }
  cbSucursales = Nombrado(new QComboBox(gbPromocion), "cbSucursales");
  ComboBoxListaDePrecios = Nombrado(new QComboBox(gbPromocion), "ComboBoxListaDePrecios");
  chkAplicaSobreElPrecio =
      Nombrado(new QCheckBox(QStringLiteral("Aplica sobre el precio"), gbPromocion), "chkAplicaSobreElPrecio");
  chkMediosPagoActivo = Nombrado(new QCheckBox(QStringLiteral("Medios de Pago:"), gbPromocion), "chkMediosPagoActivo");
  ccbMediosPago = Nombrado(new QListWidget(gbPromocion), "ccbMediosPago");
  ccbMediosPago->setFlow(QListView::LeftToRight);
  ccbMediosPago->setWrapping(true);
  ccbMediosPago->setMaximumHeight(56);
  // Items follow the order of MediosPagoPromocion, and the load and save methods match check marks
  // to payment methods by that position. Sorting this list would attach the marks to the wrong
  // codes.
  for (const QString& codigo : MediosPagoPromocion()) {
    // Giving the list as parent both appends the item and makes the list its owner, so no separate
    // addItem is needed.
    auto* item = new QListWidgetItem(codigo, ccbMediosPago);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }

  // r is the current grid row. The last widget of each row advances it with r++, so a control
  // added to a row must go before that call or it lands one row lower.
  int r = 0;
  g->addWidget(Rotulo(QStringLiteral("Tipo:")), r, 0);
  g->addWidget(cbTipo, r++, 1, 1, 5);
  g->addWidget(Rotulo(T("Descripción:")), r, 0);
  g->addWidget(edtDescripcion, r++, 1, 1, 5);
  g->addWidget(Rotulo(QStringLiteral("Leyenda Ticket:")), r, 0);
  g->addWidget(edtLeyendaTicket, r++, 1, 1, 5);
  g->addWidget(Rotulo(QStringLiteral("Vigencia:")), r, 0);
  g->addWidget(dtpPromocionDesde, r, 1);
  g->addWidget(Rotulo(QStringLiteral("Hora Desde:")), r, 2);
  g->addWidget(edtHoraDesde, r, 3);
  g->addWidget(edtMinutosDesde, r++, 4);
  g->addWidget(Rotulo(QStringLiteral("Hasta:")), r, 0);
  g->addWidget(dtpPromocionHasta, r, 1);
  g->addWidget(edtHoraHasta, r, 3);
  g->addWidget(edtMinutosHasta, r++, 4);
  g->addWidget(chkActivo, r++, 1);
  g->addWidget(Rotulo(T("Días de vigencia:")), r, 0);
  g->addLayout(filaDias, r++, 1, 1, 5);
  g->addWidget(Rotulo(QStringLiteral("Sucursal:")), r, 0);
  g->addWidget(cbSucursales, r, 1);
  g->addWidget(Rotulo(QStringLiteral("Lista de Precios:")), r, 2);
  g->addWidget(ComboBoxListaDePrecios, r++, 3, 1, 2);
  g->addWidget(chkAplicaSobreElPrecio, r++, 1, 1, 3);
  g->addWidget(chkMediosPagoActivo, r, 0);
  g->addWidget(ccbMediosPago, r++, 1, 1, 5);
  cuerpo->addWidget(gbPromocion);

  // Condition and bonus: two host panels each, filled by the type.
  auto host = [&](QGroupBox* Grupo, const char* Nombre) {
    // The host goes into the layout its group already has, so each group must be given its
    // QVBoxLayout before this is called.
    auto* h = Nombrado(new QWidget(Grupo), Nombre);
    auto* l = new QVBoxLayout(h);
    l->setContentsMargins(0, 0, 0, 0);
    Grupo->layout()->addWidget(h);
    return h;
  };
  gbCondicion = Nombrado(new QGroupBox(T("Condición"), this), "gbCondicion");
  // Constructing the layout with the group as parent installs it there and gives the group
  // ownership, which is why the pointer is not kept.
  new QVBoxLayout(gbCondicion);
  pnlCondicion1 = host(gbCondicion, "pnlCondicion1");
  pnlCondicion2 = host(gbCondicion, "pnlCondicion2");
  gbBonificacion = Nombrado(new QGroupBox(T("Bonificación"), this), "gbBonificacion");
  new QVBoxLayout(gbBonificacion);
  pnlBonificacion1 = host(gbBonificacion, "pnlBonificacion1");
  pnlBonificacion2 = host(gbBonificacion, "pnlBonificacion2");
  cuerpo->addWidget(gbCondicion);
  cuerpo->addWidget(gbBonificacion);
  // Must run before the connections below, since they refer to combos, edits and lists that are
  // created there.
  ConstruirPaneles();

  pnlDescripcionBonificacion = Nombrado(new QWidget(this), "pnlDescripcionBonificacion");
  auto* filaResumen = new QHBoxLayout(pnlDescripcionBonificacion);
  lblDescripcionBonificacion = Nombrado(new QLabel(pnlDescripcionBonificacion), "lblDescripcionBonificacion");
  lblDescripcionBonificacion->setWordWrap(true);
  QFont f = lblDescripcionBonificacion->font();
  f.setBold(true);
  lblDescripcionBonificacion->setFont(f);
  filaResumen->addWidget(lblDescripcionBonificacion);
  cuerpo->addWidget(pnlDescripcionBonificacion);
  cuerpo->addStretch(1);

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  raiz->addWidget(Footer);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  // It has no shortcut. Its enabled state also acts as a gate: FormShow disables it during
  // loading, so a change of type or family does not rebuild the layout then.
  actCambiarTipoPromocion = CrearAccion(this, QStringLiteral("actCambiarTipoPromocion"), QStringLiteral("Tipo"), {});
  connect(actGrabar, &QAction::triggered, this, &TfrmNuevaPromocion::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmNuevaPromocion::actCancelarExecute);
  connect(actCambiarTipoPromocion, &QAction::triggered, this, &TfrmNuevaPromocion::actCambiarTipoPromocionExecute);
  connect(btnPopup, &QAbstractButton::clicked, this, &TfrmNuevaPromocion::btnPopupClick);

  // The type and family lists lay the window out again; every other value rebuilds the summary.
  connect(cbTipo, &QComboBox::currentIndexChanged, this, [this] {
    // Loading a row changes several combos in turn. Skipping the handler meanwhile avoids laying
    // out each intermediate state; FormShow runs it once at the end.
    if (!m_cargando && actCambiarTipoPromocion->isEnabled()) actCambiarTipoPromocion->trigger();
  });
  connect(cbFamilias, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_cargando && actCambiarTipoPromocion->isEnabled()) actCambiarTipoPromocion->trigger();
  });
  connect(cbCliente, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_cargando) actCambiarClienteTipoExecute();
  });
  connect(cbMedioPagoCondPago, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_cargando) acCambiarMedioPagoExecute();
  });
  connect(cbProductoFamilia, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_cargando) actCambiarProductoFamiliaExecute();
  });
  connect(cbUnidadesBultos, &QComboBox::currentIndexChanged, this, [this] {
    if (!m_cargando) actCambiarUnidadesBultoExecute();
  });
  // These values alter the wording or the stored reference but not the visible panels, so they go
  // straight to the summary.
  for (QComboBox* c : {cbTipoClientes, cbTipoMedioDePago, cbTiposCondPago, cbDescuento, cbPorcentajeOMonto})
    connect(c, &QComboBox::currentIndexChanged, this, &TfrmNuevaPromocion::actActualizarDescripcionBonificacionExecute);
  for (QDoubleSpinBox* e : {edtMayorOIgual, edtCantidad, edtCantidad2, edtCantidadBonif, edtPorcentaje})
    connect(e, &QDoubleSpinBox::valueChanged, this, &TfrmNuevaPromocion::actActualizarDescripcionBonificacionExecute);
  connect(chkMediosPagoActivo, &QCheckBox::toggled, this, &TfrmNuevaPromocion::chkMediosPagoActivoChange);
  connect(edtCliente, &QLineEdit::textChanged, this, &TfrmNuevaPromocion::edtClienteChange);
  // Both product searches share one table and one drop-down. The flag has to be set before the
  // search runs, because it decides which edit is read and which product receives the result.
  connect(edtProducto, &QLineEdit::textChanged, this, [this] {
    m_enProducto2 = false;
    edtProductoChange();
  });
  connect(edtProducto2, &QLineEdit::textChanged, this, [this] {
    m_enProducto2 = true;
    edtProductoChange();
  });
  connect(edtTextoPromocion, &QLineEdit::textChanged, this, &TfrmNuevaPromocion::edtTextoPromocionChange);
  // List rows and table records share the same zero-based position. A row of -1 means no
  // selection, and a row equal to RecNo needs no move. The client is copied only after MoverA
  // succeeds.
  connect(ClienteGrid, &QListWidget::currentRowChanged, this, [this](int Fila) {
    if (Fila >= 0 && Fila != Clientes.RecNo() && Clientes.MoverA(Fila)) dsClientesDataChange();
  });
  // Same path as the client list; dsProductosDataChange then decides whether the row belongs to
  // the first or the second product.
  connect(ProductosGrid, &QListWidget::currentRowChanged, this, [this](int Fila) {
    if (Fila >= 0 && Fila != Productos.RecNo() && Productos.MoverA(Fila)) dsProductosDataChange();
  });
  // Enter in the general fields and in the searches moves on, as the operator types through.
  for (QWidget* w : std::initializer_list<QWidget*>{edtDescripcion, edtLeyendaTicket, chkActivo, edtCliente,
                                                    edtProducto, edtProducto2})
    w->installEventFilter(this);

  // Comes last because it fills controls made above and ties the footer to actGrabar and
  // actCancelar, which must already exist.
  FormCreate();
}

TfrmNuevaPromocion::~TfrmNuevaPromocion() = default;

// Creates each condition and bonus panel once, hidden and parented to the window. Changing the
// type only moves these panels between the window and the hosts, so what was typed in them
// survives the change.
void TfrmNuevaPromocion::ConstruirPaneles() {
  cbCliente = Lista(this, "cbCliente", {"Cliente", "Tipo de Cliente"});
  pnlClienteTipo = Panel(this, "pnlClienteTipo", {cbCliente});
  edtCliente = Nombrado(new QLineEdit, "edtCliente");
  edtCliente->setPlaceholderText(QStringLiteral("Buscar cliente"));
  lblCliente = Nombrado(new QLabel, "lblCliente");
  pnlClientes = Panel(this, "pnlClientes", {edtCliente, lblCliente});
  cbTipoClientes = Nombrado(new QComboBox, "cbTipoClientes");
  pnlTiposDeClientes = Panel(this, "pnlTiposDeClientes", {cbTipoClientes});
  // Starts with a single entry. CargarFila appends the sale condition as index 1 when the stored
  // row refers to one, so index 1 does not exist for a new promotion.
  cbMedioPagoCondPago = Lista(this, "cbMedioPagoCondPago", {"Medio de Pago"});
  pnlMedioPagoCondVenta = Panel(this, "pnlMedioPagoCondVenta", {cbMedioPagoCondPago});
  // Index 1 is the debit entry, which CargarFila selects when the stored reference equals
  // kIdMedioDebito; other references select index 0.
  cbTipoMedioDePago = Lista(this, "cbTipoMedioDePago", {"Efectivo", "Debito"});
  pnlTipoMedioPago = Panel(this, "pnlTipoMedioPago", {cbTipoMedioDePago});
  cbTiposCondPago = Nombrado(new QComboBox, "cbTiposCondPago");
  pnlCondicionesDePago = Panel(this, "pnlCondicionesDePago", {cbTiposCondPago});
  edtMayorOIgual = Numero(this, "edtMayorOIgual", 999999999.99, 2);
  pnlMayorIgual = Panel(this, "pnlMayorIgual", {Rotulo(QStringLiteral("Monto Mayor o Igual a ")), edtMayorOIgual});
  // Indexes 0 to 3 drive actCambiarProductoFamiliaExecute. Product and package, 0 and 2, share the
  // same product search panel.
  cbProductoFamilia = Lista(this, "cbProductoFamilia", {"Producto", "Familia de Producto", "Bulto", "Texto Promoción"});
  pnlProductoFamilia = Panel(this, "pnlProductoFamilia", {cbProductoFamilia});
  edtProducto = Nombrado(new QLineEdit, "edtProducto");
  edtProducto->setPlaceholderText(QStringLiteral("Buscar producto"));
  lblProducto = Nombrado(new QLabel, "lblProducto");
  pnlProductos = Panel(this, "pnlProductos", {edtProducto, lblProducto});
  edtProducto2 = Nombrado(new QLineEdit, "edtProducto2");
  edtProducto2->setPlaceholderText(QStringLiteral("Buscar producto"));
  lblProducto2 = Nombrado(new QLabel, "lblProducto2");
  pnlProductos2 = Panel(this, "pnlProductos2", {edtProducto2, lblProducto2});
  cbFamilias = Nombrado(new QComboBox, "cbFamilias");
  pnlFamilias = Panel(this, "pnlFamilias", {cbFamilias});
  edtTextoPromocion = Nombrado(new QLineEdit, "edtTextoPromocion");
  pnlTextoPromocion = Panel(this, "pnlTextoPromocion", {edtTextoPromocion});
  edtCantidad = Numero(this, "edtCantidad", 999999, 3);
  pnlCantidadCondicion = Panel(this, "pnlCantidadCondicion", {Rotulo(QStringLiteral("Cada ")), edtCantidad});
  edtCantidad2 = Numero(this, "edtCantidad2", 999999, 3);
  pnlCantidadCondicion2 = Panel(this, "pnlCantidadCondicion2", {Rotulo(QStringLiteral("Cada ")), edtCantidad2});
  edtCantidadBonif = Numero(this, "edtCantidadBonif", 999999, 3);
  pnlCantidadCondicionBonif =
      Panel(this, "pnlCantidadCondicionBonif", {Rotulo(QStringLiteral("Bonificar")), edtCantidadBonif});
  cbUnidadesBultos = Lista(this, "cbUnidadesBultos", {"Unidades", "Bultos"});
  pnlUnidadesBultos = Panel(this, "pnlUnidadesBultos", {cbUnidadesBultos});
  // One box holds either a percentage or a sum of money, depending on cbPorcentajeOMonto, so its
  // upper limit is that of an amount.
  edtPorcentaje = Numero(this, "edtPorcentaje", 999999999.99, 2);
  cbDescuento = Lista(this, "cbDescuento", {"Descuento", "Recargo"});
  cbPorcentajeOMonto = Lista(this, "cbPorcentajeOMonto", {"%", "$"});
  pnlDescuentoPorcentual = Panel(this, "pnlDescuentoPorcentual", {edtPorcentaje, cbDescuento, cbPorcentajeOMonto});

  // The drop-downs float over the window, under their edits.
  auto desplegable = [&](const char* Panel, const char* Grilla, QListWidget** Lista) {
    // The frame is a child of the window and belongs to none of its layouts, which is what lets
    // MostrarLista place it freely. The list inside refuses focus, so clicking a row does not take
    // focus from the edit, whose loss of focus would hide the list.
    auto* p = Nombrado(new QFrame(this), Panel);
    p->setFrameShape(QFrame::Box);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(1, 1, 1, 1);
    *Lista = Nombrado(new QListWidget(p), Grilla);
    (*Lista)->setFocusPolicy(Qt::NoFocus);
    l->addWidget(*Lista);
    p->resize(420, 180);
    p->hide();
    return p;
  };
  pnlListClientes = desplegable("pnlListClientes", "ClienteGrid", &ClienteGrid);
  pnlListProductos = desplegable("pnlListProductos", "ProductosGrid", &ProductosGrid);
}

// Sets the state of a blank promotion: valid from today at 00:00 until 31/12/2050 at 23:59,
// active, every day of the week. CargarFila later overwrites only what the stored row supplies, so
// these values also serve as fallbacks.
void TfrmNuevaPromocion::FormCreate() {
  m_borrado = false;
  btnPopup->setVisible(false);
  const QDate hoy = Ahora().date();
  dtpPromocionDesde->setDate(hoy);
  edtHoraDesde->setValue(0);
  edtMinutosDesde->setValue(0);
  dtpPromocionHasta->setDate(QDate(2050, 12, 31));
  edtHoraHasta->setValue(23);
  edtMinutosHasta->setValue(59);
  chkActivo->setChecked(true);
  for (QCheckBox* c : chkDias) c->setChecked(true);
  chkMediosPagoActivo->setChecked(true);
  ccbMediosPago->setEnabled(true);
  // With no references, products or promotion text, nothing is carried into the first summary.
  // m_sPromocion is left unset, which is different from holding an empty text.
  m_referencias = {};
  m_productoAId.clear();
  m_productoBId.clear();
  m_sPromocion.reset();
  {
    // Selecting the first type would otherwise trigger a layout rebuild while the remaining fields
    // are still being set.
    QSignalBlocker b(cbTipo);
    cbTipo->clear();
    cbTipo->addItems(TiposPromocion());
    cbTipo->setCurrentIndex(0);
  }
  // Index 0 stands for all branches and index 1 for the local one. AbrirPromocion adds another
  // entry when a stored row belongs to a different branch.
  cbSucursales->clear();
  cbSucursales->addItem(QStringLiteral("Todas"));
  cbSucursales->addItem(QString::number(idSucursal));
  cbSucursales->setCurrentIndex(0);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  // The footer may have no delete button, so the pointer is tested. The unique connection prevents
  // a second link, which would ask for confirmation twice. The button stays hidden until FormShow
  // knows the mode and the permission.
  if (Footer->Eliminar) {
    connect(Footer->Eliminar, &QAbstractButton::clicked, this, &TfrmNuevaPromocion::btnEliminarClick,
            Qt::UniqueConnection);
    Footer->Eliminar->setVisible(false);
  }
  AplicarTemaFormulario(this);
}

// An empty id starts a new promotion; another id loads that row. The result is true only when the
// dialog closes with mrOk. If the row cannot be loaded, the error is shown and the dialog never
// opens.
bool TfrmNuevaPromocion::AbrirPromocion(const QString& id) {
  btnPopup->setVisible(true);
  m_id = id;
  m_editando = !id.isEmpty();
  bNuevo = !m_editando;
  try {
    Promociones.Close();
    // The table gets its columns even for a new promotion, because FormShow looks up columns to
    // enable controls and the save appends a row to this table.
    CreaEstructuraEnDataSet(QStringLiteral("Promociones"), Promociones);
    if (m_editando) {
      setWindowTitle(T("Modificar Promoción"));
      QString error;
      if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Promociones where id=") + QuotedStr(id), Promociones,
                              &error))
        throw Excepcion(error);
      // These four texts are kept for btnPopupClick, which shows who created and last changed the
      // promotion, and when.
      m_operadorCreacion = Texto(Promociones, "sOperadorCreacion");
      m_operadorModificacion = Texto(Promociones, "sOperadorModificacion");
      m_fechaCreacion = Texto(Promociones, "fCreacion");
      m_fechaModificacion = Texto(Promociones, "fModificacion");
    }
    // In the new case no query has run, so the empty table is opened here.
    if (!Promociones.Active()) Promociones.Open();
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error);
    return false;
  }
  // A branch the list does not offer is added as its last entry.
  if (m_editando && !EsNulo(Promociones, "idSucursal")) {
    const int sucursal = int(Promociones.FieldByName(QStringLiteral("idSucursal")).AsInteger());
    // A stored -1 leaves the selection on the first entry, all branches. With local branch 3 and a
    // stored 7, the list holds Todas and 3, the search fails, 7 is added and index 2 is selected.
    if (sucursal != -1) {
      const QString texto = QString::number(sucursal);
      // The match must be exact; a partial one could take branch 12 for branch 1.
      int i = cbSucursales->findText(texto, Qt::MatchExactly);
      if (i < 0) {
        cbSucursales->addItem(texto);
        i = cbSucursales->count() - 1;
      }
      cbSucursales->setCurrentIndex(i);
    }
  }
  // Showing the dialog sends showEvent, which calls FormShow. The branch had to be chosen before
  // this point, since FormShow does not touch that combo.
  return EjecutarModalCatalogo(*this) == mrOk;
}

void TfrmNuevaPromocion::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  // Show events can arrive again while the dialog is open. Loading just once keeps a later one
  // from overwriting what the operator has typed.
  if (m_mostrado) return;
  m_mostrado = true;
  FormShow();
}

// Loads the five choice tables and fills the combos and search lists from them. It must finish
// before CargarFila, which looks up clients, products and families in these tables by id.
void TfrmNuevaPromocion::CargarOpciones() {
  auto cargar = [](const char* Tabla, const char* Orden, TMemTable& Destino) {
    QString error;
    // A failed query is logged and the remaining tables are still loaded; the block below then
    // opens an empty table with the expected columns.
    if (!CargarQueryDesdeFS(Seleccion(Tabla, Orden), Destino, &error)) EscribirLogError(error);
    // A table that cannot be read leaves its choice empty, not the window unusable.
    if (!Destino.Active()) try {
        CreaEstructuraEnDataSet(QLatin1String(Tabla), Destino);
        Destino.Open();
      } catch (const std::exception& e) {
        EscribirLogError(QStringLiteral("Nueva Promocion: ") + MensajeDe(e));
      }
  };
  cargar("Clientes", "sRazonSocial", Clientes);
  cargar("Productos", "sNombre", Productos);
  cargar("Familias", "sFamilia", Familias);
  cargar("TiposCliente", "sTipoCliente", TipoClientes);
  cargar("TiposCondPago", "sDescripcion", TiposCondPago);
  Clientes.SetFilterCaseInsensitive(true);
  Productos.SetFilterCaseInsensitive(true);
  // Every family, as the first entry and the one selected.
  {
    // LlenarCombo blocks the same combo inside this scope. Its blocker restores the earlier state
    // on leaving, so signals are still blocked when the extra entry is inserted and selected.
    QSignalBlocker b(cbFamilias);
    LlenarCombo(cbFamilias, Familias, "sFamilia");
    // The word serves as both the text and the id, so the summary receives TODAS as family id when
    // every family is meant.
    cbFamilias->insertItem(0, QStringLiteral("TODAS"), QStringLiteral("TODAS"));
    cbFamilias->setCurrentIndex(0);
  }
  LlenarCombo(cbTipoClientes, TipoClientes, "sTipoCliente");
  LlenarCombo(cbTiposCondPago, TiposCondPago, "sDescripcion");
  LlenarLista(ClienteGrid, Clientes, "sRazonSocial");
  LlenarLista(ProductosGrid, Productos, "sNombre");
}

// Runs once, on the first show. The order is what matters: silence the handlers, load the choices,
// copy the stored row, then enable the handlers and lay out the panels for the resulting type.
void TfrmNuevaPromocion::FormShow() {
  QString error;
  // Deleting is offered only for a stored promotion and an operator who holds the DELETE
  // permission on Promociones.
  if (Footer->Eliminar)
    Footer->Eliminar->setVisible(
        m_editando && VerificarPermiso(QStringLiteral("Promociones"), QStringLiteral("DELETE"), QString(), error));
  TCursorOcupado cursor;
  // From here until it is cleared, combo handlers do nothing and the summary method returns at
  // once, so values set one by one cause no intermediate results.
  m_cargando = true;
  actCambiarTipoPromocion->setEnabled(false);
  cbPorcentajeOMonto->setCurrentIndex(0);
  try {
    // An exception here is logged rather than shown, and the window continues with whatever
    // choices were loaded.
    CargarOpciones();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Nueva Promocion, opciones: ") + MensajeDe(e));
  }

  ComboBoxListaDePrecios->clear();
  ComboBoxListaDePrecios->addItem(QStringLiteral("Todas"));
  // The index equals the price list number, with 0 for all. With three lists the entries are
  // Todas, 1, 2 and 3, so index 2 is list 2; CargarFila and LeerControles rely on this.
  for (int i = 1; i <= iCantidadListasDePrecios; ++i) ComboBoxListaDePrecios->addItem(QString::number(i));
  ComboBoxListaDePrecios->setCurrentIndex(0);
  // This field and the next exist only in some table structures. Without the column the control is
  // disabled, since there is nowhere to store its value.
  ComboBoxListaDePrecios->setEnabled(Promociones.IndiceCampo(QStringLiteral("iListaDePrecios")) >= 0);
  chkAplicaSobreElPrecio->setEnabled(Promociones.IndiceCampo(QStringLiteral("bAplicaSobreElPrecio")) >= 0);

  if (m_editando && Promociones.Active() && !Promociones.IsEmpty()) try {
      CargarFila();
    } catch (const std::exception& e) {
      Informar(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error);
    }

  // The flag must be cleared before the layout call below; with it still set, the summary would
  // return early and the references would stay empty.
  m_cargando = false;
  actCambiarTipoPromocion->setEnabled(true);
  actCambiarTipoPromocionExecute();
}

// Copies the stored row into the controls, the reverse of LeerControles. It runs with m_cargando
// set and leaves the panels alone; FormShow lays them out afterwards from the indexes chosen here.
void TfrmNuevaPromocion::CargarFila() {
  TMemTable& p = Promociones;
  if (!EsNulo(p, "iListaDePrecios")) {
    const int lista = int(p.FieldByName(QStringLiteral("iListaDePrecios")).AsInteger());
    // A list number beyond the configured count is ignored, leaving the selection on all lists.
    if (lista >= 0 && lista <= iCantidadListasDePrecios) ComboBoxListaDePrecios->setCurrentIndex(lista);
  }
  if (p.IndiceCampo(QStringLiteral("bAplicaSobreElPrecio")) >= 0)
    chkAplicaSobreElPrecio->setChecked(p.FieldByName(QStringLiteral("bAplicaSobreElPrecio")).AsBoolean());
  const int tipo = int(p.FieldByName(QStringLiteral("iTipo")).AsInteger());
  if (tipo >= 0 && tipo < cbTipo->count()) cbTipo->setCurrentIndex(tipo);
  cbTipo->setEnabled(false);  // a stored promotion keeps its type
  chkActivo->setChecked(p.FieldByName(QStringLiteral("bActivo")).AsBoolean());
  edtDescripcion->setText(Texto(p, "sDescripcion"));
  edtLeyendaTicket->setText(Texto(p, "sLeyendaTicket"));
  // A null date keeps the default from FormCreate. Otherwise the day goes to the date edit and the
  // hour and minute to the spin boxes; seconds are dropped.
  auto fecha = [&](const char* Campo, QDateEdit* Dia, QSpinBox* Hora, QSpinBox* Minutos) {
    const TFechaHora f = ISOAFecha(Texto(p, Campo));
    if (f.EsNula()) return;
    Dia->setDate(f.Fecha());
    Hora->setValue(f.Hora().hour());
    Minutos->setValue(f.Hora().minute());
  };
  fecha("fVigenciaDesde", dtpPromocionDesde, edtHoraDesde, edtMinutosDesde);
  fecha("fVigenciaHasta", dtpPromocionHasta, edtHoraHasta, edtMinutosHasta);
  const char* dias[] = {"bLunes", "bMartes", "bMiercoles", "bJueves", "bViernes", "bSabado", "bDomingo"};
  for (size_t i = 0; i < 7; ++i) chkDias[i]->setChecked(p.FieldByName(QLatin1String(dias[i])).AsBoolean());
  edtCantidad->setValue(Real(p, "Cond1rCantidad"));
  edtCantidad2->setValue(Real(p, "Cond2rCantidad"));
  // A null amount keeps the control's value, while the quantities above turn null into 0 through
  // Real.
  if (!EsNulo(p, "Cond1rMonto")) edtMayorOIgual->setValue(Real(p, "Cond1rMonto"));
  // Kept even when the type shows no text field, so that saving writes the same text back instead
  // of clearing it.
  if (!EsNulo(p, "sPromocion")) m_sPromocion = Texto(p, "sPromocion");

  // Finds the product and records its id and name together, for the second product when B is true
  // and for the first otherwise. Both are needed: the id becomes the reference and the name goes
  // into the summary.
  auto producto = [&](const QString& Id, bool B) {
    if (Id.isEmpty() || !Productos.Locate(QStringLiteral("id"), Id)) return;
    (B ? m_productoBId : m_productoAId) = Id;
    (B ? m_productoBNombre : m_productoANombre) = Texto(Productos, "sNombre");
    (B ? lblProducto2 : lblProducto)->setText(B ? m_productoBNombre : m_productoANombre);
  };
  const QString ref1 = Texto(p, "Cond1idRef");
  // Cond1iTipoRef says which kind of row Cond1idRef points to. Null is mapped to -1, which reaches
  // the default case and leaves the choices untouched.
  switch (EsNulo(p, "Cond1iTipoRef") ? -1 : int(p.FieldByName(QStringLiteral("Cond1iTipoRef")).AsInteger())) {
    case kRefCliente:
      cbCliente->setCurrentIndex(0);
      if (Clientes.Locate(QStringLiteral("id"), ref1)) {
        m_clienteId = ref1;
        m_clienteNombre = Texto(Clientes, "sRazonSocial");
        lblCliente->setText(m_clienteNombre);
      }
      break;
    case kRefTipoCliente:
      cbCliente->setCurrentIndex(1);
      ElegirPorId(cbTipoClientes, ref1);
      break;
    case kRefMedioPago:
      cbMedioPagoCondPago->setCurrentIndex(0);
      cbTipoMedioDePago->setCurrentIndex(ref1 == QLatin1String(kIdMedioDebito) ? 1 : 0);
      break;
    case kRefCondicionVenta:
      // The sale condition is offered only to the rows that already carry one.
      if (cbMedioPagoCondPago->count() < 2) cbMedioPagoCondPago->addItem(T("Condición de Venta"));
      // Index 1 is certain to exist because the line above adds it when it is absent.
      cbMedioPagoCondPago->setCurrentIndex(1);
      ElegirPorId(cbTiposCondPago, ref1);
      break;
    case kRefProducto:
      cbProductoFamilia->setCurrentIndex(0);
      cbUnidadesBultos->setCurrentIndex(0);
      producto(ref1, false);
      break;
    case kRefFamilia:
      cbProductoFamilia->setCurrentIndex(1);
      // An empty family id means every family, which is entry 0; otherwise the id is searched
      // among the entries.
      if (ref1.isEmpty()) cbFamilias->setCurrentIndex(0);
      else ElegirPorId(cbFamilias, ref1);
      break;
    case kRefBulto:
      // A package refers to a product id as well. What sets it apart is the kind, shown as index 2
      // in the product combo and index 1 in the units combo.
      producto(ref1, false);
      cbProductoFamilia->setCurrentIndex(2);
      cbUnidadesBultos->setCurrentIndex(1);
      break;
    case kRefTextoPromocion:
      cbProductoFamilia->setCurrentIndex(3);
      edtTextoPromocion->setText(Texto(p, "sPromocion"));
      break;
    default: break;
  }
  if (!EsNulo(p, "Cond2iTipoRef") && p.FieldByName(QStringLiteral("Cond2iTipoRef")).AsInteger() == kRefProducto)
    producto(Texto(p, "Cond2idRef"), true);
  if (!EsNulo(p, "Bonif1rCantidad")) edtCantidadBonif->setValue(Real(p, "Bonif1rCantidad"));
  // The sign of the stored value carries the direction: 10 shows as a discount of 10, and -10 as a
  // surcharge of 10, because the box accepts no negative numbers.
  auto bonificacion = [&](double Valor, int Forma) {
    cbPorcentajeOMonto->setCurrentIndex(Forma);
    cbDescuento->setCurrentIndex(Valor >= 0 ? 0 : 1);
    edtPorcentaje->setValue(std::fabs(Valor));
  };
  if (!EsNulo(p, "Bonif1rPorcentaje")) bonificacion(Real(p, "Bonif1rPorcentaje"), 0);
  // Evaluated after the percentage, so a non-zero amount takes precedence. With percentage 0 and
  // amount -50 the controls end as $, surcharge and 50; with amount 0 the percentage remains.
  if (!EsNulo(p, "Bonif1rMonto") && Real(p, "Bonif1rMonto") != 0) bonificacion(Real(p, "Bonif1rMonto"), 1);
  const QString medios = Texto(p, "sMediosPago");
  CargarMediosDePago(medios);
  // FormCreate left this box checked, so a row with no stored payment methods has to clear it
  // explicitly.
  if (medios.isEmpty()) chkMediosPagoActivo->setChecked(false);
}

// Returns every placed panel to the window, hidden, so that the next type starts with empty hosts.
// Only direct children are taken; going deeper would pull the edits and labels out of their own
// panels.
void TfrmNuevaPromocion::LimpiarPanel() {
  for (QWidget* host : {pnlCondicion1, pnlCondicion2, pnlBonificacion1, pnlBonificacion2})
    for (QWidget* panel : host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      host->layout()->removeWidget(panel);
      panel->hide();
      // The window becomes the parent again, which is how Colocar recognises a panel that has to
      // be added to a host once more.
      panel->setParent(this);
      panel->hide();
    }
}

// Puts a panel at the end of a host, so the order of the calls is the order on screen. A panel
// already in that host is not added twice, only shown again, since the handlers hide alternatives
// without removing them.
void TfrmNuevaPromocion::Colocar(QWidget* Host, QWidget* Panel) {
  if (Panel->parentWidget() != Host) {
    Panel->setParent(Host);
    Host->layout()->addWidget(Panel);
  }
  Panel->show();
}

// The position in TiposPromocion is the type number that gets stored and that the switches below
// test; with nothing selected it is -1.
int TfrmNuevaPromocion::TipoActual() const { return cbTipo->currentIndex(); }

// Lays the window out for the current type in two passes: the first switch places the fixed
// panels, the second calls the handler that adds the panel depending on a combo. It runs after
// loading and on each change of type or family.
void TfrmNuevaPromocion::actCambiarTipoPromocionExecute() {
  LimpiarPanel();
  // The previous type may have hidden these controls, so they are shown first and then hidden
  // again where the new type does not use them.
  chkAplicaSobreElPrecio->show();
  chkMediosPagoActivo->show();
  ccbMediosPago->show();
  // Unchecking along with hiding keeps a mark made under another type from staying set where the
  // operator cannot see it.
  auto sinAplica = [this] {
    chkAplicaSobreElPrecio->hide();
    chkAplicaSobreElPrecio->setChecked(false);
  };
  auto sinMedios = [this] {
    chkMediosPagoActivo->hide();
    chkMediosPagoActivo->setChecked(false);
    ccbMediosPago->hide();
  };
  const int tipo = TipoActual();
  // Becomes true for the types that let the operator choose between % and $; for the others that
  // combo is disabled after the switch.
  bool libre = false;
  switch (tipo) {
    case 0:
      Colocar(pnlCondicion1, pnlClienteTipo);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      sinAplica();
      sinMedios();
      break;
    case 1:
      Colocar(pnlCondicion1, pnlMedioPagoCondVenta);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      sinAplica();
      sinMedios();
      break;
    case 2:
      Colocar(pnlCondicion1, pnlMayorIgual);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      sinMedios();
      break;
    case 3:
    case 7:
      Colocar(pnlCondicion1, pnlProductoFamilia);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      libre = true;
      break;
    case 4:
    case 8:
      // The quantity is placed before the product choice so the row reads as "every N" followed by
      // what is counted.
      Colocar(pnlCondicion1, pnlCantidadCondicion);
      Colocar(pnlCondicion1, pnlProductoFamilia);
      Colocar(pnlBonificacion1, pnlCantidadCondicionBonif);
      break;
    case 5: {
      Colocar(pnlCondicion1, pnlCantidadCondicion);
      // This type works with two products, so the combo, which it does not show, is forced to the
      // product entry. Its signal is blocked because the second switch calls the same handler once
      // all panels are in place.
      QSignalBlocker b(cbProductoFamilia);
      cbProductoFamilia->setCurrentIndex(0);
      Colocar(pnlCondicion2, pnlCantidadCondicion2);
      Colocar(pnlCondicion2, pnlProductos2);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      break;
    }
    case 6:
      Colocar(pnlCondicion1, pnlCantidadCondicion);
      Colocar(pnlCondicion1, pnlProductoFamilia);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      libre = true;
      break;
    case 9:
      Colocar(pnlCondicion1, pnlCantidadCondicion);
      Colocar(pnlCondicion1, pnlUnidadesBultos);
      Colocar(pnlBonificacion1, pnlDescuentoPorcentual);
      libre = true;
      break;
    default: throw Excepcion(QStringLiteral("Tipo de promocion no soportada"));
  }
  cbPorcentajeOMonto->setEnabled(libre);
  // LimpiarPanel has also removed the dependent panels, such as the client search, so the matching
  // handler must run again. Type 2 has none: its amount panel is complete in itself.
  switch (tipo) {
    case 0: actCambiarClienteTipoExecute(); break;
    case 1: acCambiarMedioPagoExecute(); break;
    case 9: actCambiarUnidadesBultoExecute(); break;
    case 2: break;
    default: actCambiarProductoFamiliaExecute(); break;
  }
  // The handlers above already refresh the summary; for type 2 this is the only refresh.
  actActualizarDescripcionBonificacionExecute();
}

// Shows either the client search or the client type list. The one not chosen is only hidden and
// stays in the host, so switching back just shows it again.
void TfrmNuevaPromocion::actCambiarClienteTipoExecute() {
  switch (cbCliente->currentIndex()) {
    case 0:
      Colocar(pnlCondicion1, pnlClientes);
      pnlTiposDeClientes->hide();
      break;
    case 1:
      Colocar(pnlCondicion1, pnlTiposDeClientes);
      pnlClientes->hide();
      break;
    default: throw Excepcion(QStringLiteral("Condicion de cliente no soportada"));
  }
  actActualizarDescripcionBonificacionExecute();
}

void TfrmNuevaPromocion::acCambiarMedioPagoExecute() {
  switch (cbMedioPagoCondPago->currentIndex()) {
    case 0:
      Colocar(pnlCondicion1, pnlTipoMedioPago);
      pnlCondicionesDePago->hide();
      break;
    // Reachable only after CargarFila has added the sale condition entry for a stored row that
    // uses it.
    case 1:
      Colocar(pnlCondicion1, pnlCondicionesDePago);
      pnlTipoMedioPago->hide();
      break;
    default: throw Excepcion(QStringLiteral("Tipo de Condicion de pago no soportada"));
  }
  actActualizarDescripcionBonificacionExecute();
}

// Leaves one of three panels visible: product search, family list or promotion text. Each branch
// hides the other two, because they may still be in the host from an earlier choice.
void TfrmNuevaPromocion::actCambiarProductoFamiliaExecute() {
  switch (cbProductoFamilia->currentIndex()) {
    case 0:
    case 2:
      if (TipoActual() == 8) pnlProductos->hide();  // it takes any product
      else Colocar(pnlCondicion1, pnlProductos);
      pnlFamilias->hide();
      pnlTextoPromocion->hide();
      break;
    case 1:
      Colocar(pnlCondicion1, pnlFamilias);
      pnlProductos->hide();
      pnlTextoPromocion->hide();
      break;
    case 3:
      Colocar(pnlCondicion1, pnlTextoPromocion);
      pnlProductos->hide();
      pnlFamilias->hide();
      break;
    default: throw Excepcion(QStringLiteral("Tipo de producto no soportado"));
  }
  actActualizarDescripcionBonificacionExecute();
}

// Units and packages use the same panels, so there is nothing to move. The index is checked and
// the new unit reaches the summary.
void TfrmNuevaPromocion::actCambiarUnidadesBultoExecute() {
  if (cbUnidadesBultos->currentIndex() < 0 || cbUnidadesBultos->currentIndex() > 1)
    throw Excepcion(QStringLiteral("Tipo de unidad no soportado"));
  actActualizarDescripcionBonificacionExecute();
}

// Collects the controls and the chosen ids, and has ResumenPromocion derive the sentence and the
// references in one step. What the operator reads and what LeerControles stores therefore come
// from the same data.
void TfrmNuevaPromocion::actActualizarDescripcionBonificacionExecute() {
  if (m_cargando) return;
  TDatosResumenPromocion d;
  d.iTipo = TipoActual();
  d.Cliente = cbCliente->currentIndex();
  d.Medio = cbMedioPagoCondPago->currentIndex();
  d.MedioTipo = cbTipoMedioDePago->currentIndex();
  d.LadoProducto = cbProductoFamilia->currentIndex();
  d.Unidades = cbUnidadesBultos->currentIndex();
  d.N = edtCantidad->value();
  d.N2 = edtCantidad2->value();
  d.M = edtCantidadBonif->value();
  d.Monto = edtMayorOIgual->value();
  d.Valor = edtPorcentaje->value();
  d.EnPesos = cbPorcentajeOMonto->currentIndex() == 1;
  d.Recargo = cbDescuento->currentIndex() == 1;
  d.ClienteId = m_clienteId;
  d.ClienteNombre = m_clienteNombre;
  // Ids come from the entry data and names from the visible text. An empty combo gives an empty
  // string for both.
  d.TipoClienteId = cbTipoClientes->currentData().toString();
  d.TipoClienteNombre = cbTipoClientes->currentText();
  d.CondVentaId = cbTiposCondPago->currentData().toString();
  d.CondVentaNombre = cbTiposCondPago->currentText();
  d.ProductoAId = m_productoAId;
  d.ProductoANombre = m_productoANombre;
  d.ProductoBId = m_productoBId;
  d.ProductoBNombre = m_productoBNombre;
  d.FamiliaId = cbFamilias->currentData().toString();
  d.FamiliaNombre = cbFamilias->currentText();
  d.TextoPromocion = edtTextoPromocion->text();
  m_referencias = ResumenPromocion(d);
  // The typed text replaces the stored one only when the condition is a promotion text. Under
  // other conditions m_sPromocion keeps the value it was loaded with.
  if (m_referencias.Cond1iTipoRef == kRefTextoPromocion) m_sPromocion = edtTextoPromocion->text();
  lblDescripcionBonificacion->setText(m_referencias.Texto);
  // Types 4 and 8 grant a quantity instead of a price change. The option is hidden here, after the
  // layout method has shown it, so this check has to follow that one.
  if (d.iTipo == 4 || d.iTipo == 8) {
    chkAplicaSobreElPrecio->hide();
    chkAplicaSobreElPrecio->setChecked(false);
  } else {
    chkAplicaSobreElPrecio->setEnabled(Promociones.IndiceCampo(QStringLiteral("bAplicaSobreElPrecio")) >= 0);
  }
}

QString TfrmNuevaPromocion::Resumen() const { return lblDescripcionBonificacion->text(); }

// Only disables the list; the individual marks remain, and switching the box on again brings them
// back.
void TfrmNuevaPromocion::chkMediosPagoActivoChange() { ccbMediosPago->setEnabled(chkMediosPagoActivo->isChecked()); }

// Turns the check marks into the text that is stored. The leading :: selects the free function of
// the same name; without it the call would look for this method.
QString TfrmNuevaPromocion::GuardarMediosDePago() const {
  TMediosPagoMarcados marcados{};
  // Both limits are needed: one keeps the index inside the fixed array, the other avoids asking
  // the list for an item it does not have. Positions not reached stay false.
  for (int i = 0; i < kCantidadMediosPagoPromocion && i < ccbMediosPago->count(); ++i)
    marcados[size_t(i)] = ccbMediosPago->item(i)->checkState() == Qt::Checked;
  return ::GuardarMediosDePago(chkMediosPagoActivo->isChecked(), marcados);
}

void TfrmNuevaPromocion::CargarMediosDePago(const QString& Texto) {
  const TMediosPagoMarcados marcados = ::CargarMediosDePago(Texto);
  for (int i = 0; i < kCantidadMediosPagoPromocion && i < ccbMediosPago->count(); ++i)
    ccbMediosPago->item(i)->setCheckState(marcados[size_t(i)] ? Qt::Checked : Qt::Unchecked);
}

// --- Searches -------------------------------------------------------------------------------------

void TfrmNuevaPromocion::LlenarLista(QListWidget* Lista, TMemTable& Datos, const char* Campo) {
  // Selecting the row below would otherwise fire currentRowChanged during the refill. The callers
  // update the chosen client or product themselves once the list is ready.
  QSignalBlocker b(Lista);
  Lista->clear();
  const int i = Datos.IndiceCampo(QLatin1String(Campo));
  if (!Datos.Active() || i < 0) return;
  for (int f = 0; f < Datos.RecordCount(); ++f) Lista->addItem(Datos.ValorEnFila(f, i).toString());
  // The selection follows the table's current record, so the highlighted row and the row whose id
  // will be used are the same.
  if (!Datos.IsEmpty()) Lista->setCurrentRow(Datos.RecNo());
}

void TfrmNuevaPromocion::edtClienteChange() {
  const QString t = edtCliente->text();
  try {
    if (t.isEmpty()) {
      Clientes.SetFiltered(false);
    } else {
      // Typing per searches for names containing per or a code equal to per, and the loop adds
      // numbers starting with per. The tax and identity columns are included only if the table has
      // them.
      QString filtro = QStringLiteral("sRazonSocial LIKE ") + QuotedStr(QStringLiteral("*") + t + QStringLiteral("*")) +
                       QStringLiteral(" OR sCodCliente = ") + QuotedStr(t);
      // The tax and identity numbers match as prefixes.
      for (const char* campo : {"sCUIT", "sDocumento"})
        if (Clientes.IndiceCampo(QLatin1String(campo)) >= 0)
          filtro += QStringLiteral(" OR ") + QLatin1String(campo) + QStringLiteral(" LIKE ") +
                    QuotedStr(t + QStringLiteral("*"));
      Clientes.SetFilterCaseInsensitive(true);
      Clientes.SetFilter(filtro);
      Clientes.SetFiltered(true);
    }
  } catch (const std::exception& e) {
    // A filter that cannot be applied is logged and typing goes on; the list is then filled from
    // the table as it stands.
    EscribirLogError(QStringLiteral("Nueva Promocion, busqueda de clientes: ") + MensajeDe(e));
  }
  LlenarLista(ClienteGrid, Clientes, "sRazonSocial");
  // The current match becomes the chosen client at once, without a click, so each keystroke may
  // change the reference to be saved.
  dsClientesDataChange();
}

void TfrmNuevaPromocion::dsClientesDataChange() {
  if (Clientes.Active() && !Clientes.IsEmpty()) {
    m_clienteId = Texto(Clientes, "id");
    m_clienteNombre = Texto(Clientes, "sRazonSocial");
  } else {
    // With no match the previous client is dropped; keeping it would store a client that is no
    // longer shown.
    m_clienteId.clear();
    m_clienteNombre.clear();
  }
  lblCliente->setText(m_clienteNombre);
  actActualizarDescripcionBonificacionExecute();
}

void TfrmNuevaPromocion::edtProductoChange() {
  QLineEdit* edit = m_enProducto2 ? edtProducto2 : edtProducto;
  const QString t = edit->text();
  try {
    // An empty filter means there is nothing to restrict, so the whole product table is listed
    // again.
    const QString filtro = ArmarFiltroBusquedaProductos(t);
    if (filtro.isEmpty()) {
      Productos.SetFiltered(false);
    } else {
      Productos.SetFilterCaseInsensitive(true);
      Productos.SetFilter(filtro);
      Productos.SetFiltered(true);
    }
    // Moves to the product whose code equals the typed text, so it is taken instead of the first
    // of several partial matches. It must follow the filter and precede the refill, which selects
    // the current record.
    if (!t.isEmpty()) (void)Productos.Locate(QStringLiteral("sCodProducto"), t);  // a code typed whole wins
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Nueva Promocion, busqueda de productos: ") + MensajeDe(e));
  }
  LlenarLista(ProductosGrid, Productos, "sNombre");
  dsProductosDataChange();
}

void TfrmNuevaPromocion::dsProductosDataChange() {
  // The second product gets the row when the flag says so or when its edit has the focus;
  // otherwise the row goes to the first one.
  const bool b = m_enProducto2 || edtProducto2->hasFocus();
  QString id, nombre;
  if (Productos.Active() && !Productos.IsEmpty()) {
    id = Texto(Productos, "id");
    nombre = Texto(Productos, "sNombre");
  }
  (b ? m_productoBId : m_productoAId) = id;
  (b ? m_productoBNombre : m_productoANombre) = nombre;
  (b ? lblProducto2 : lblProducto)->setText(nombre);
  actActualizarDescripcionBonificacionExecute();
}

void TfrmNuevaPromocion::edtTextoPromocionChange() { actActualizarDescripcionBonificacionExecute(); }

void TfrmNuevaPromocion::MostrarLista(QFrame* Lista, QWidget* Edit) {
  // The edit sits inside nested panels, so its lower edge is converted to window coordinates. Only
  // the vertical position is used; the left margin is fixed at 20.
  const QPoint abajo = Edit->mapTo(this, QPoint(0, Edit->height()));
  Lista->move(20, abajo.y());
  // The frame is a sibling of the group boxes and must be brought to the front, or they could
  // cover it.
  Lista->raise();
  Lista->show();
}

bool TfrmNuevaPromocion::MoverEnLista(QListWidget* Lista, TMemTable& Datos, int Paso) {
  // An empty table has to stop here, since its upper limit would be -1, below the lower one.
  // Returning false lets the key continue to the edit.
  if (!Lista->parentWidget()->isVisible() || Datos.IsEmpty()) return false;
  // Clamped to the existing rows: in a list of five, Up on row 0 gives -1 and stays at 0, and Down
  // on row 4 stays at 4.
  const int fila = qBound(0, Datos.RecNo() + Paso, Datos.RecordCount() - 1);
  // Changing the row fires currentRowChanged, whose handler moves the table and copies the new
  // record, so nothing else is done here.
  Lista->setCurrentRow(fila);
  return true;
}

void TfrmNuevaPromocion::edtClienteEnter() { MostrarLista(pnlListClientes, edtCliente); }

void TfrmNuevaPromocion::edtClienteExit() { pnlListClientes->hide(); }

void TfrmNuevaPromocion::edtProductoEnter() {
  // Set on entry and not only on typing, so that picking from the list without writing anything
  // still fills the right product.
  m_enProducto2 = false;
  MostrarLista(pnlListProductos, edtProducto);
}

void TfrmNuevaPromocion::edtProducto2Enter() {
  m_enProducto2 = true;
  MostrarLista(pnlListProductos, edtProducto2);
}

void TfrmNuevaPromocion::edtProductoExit() { pnlListProductos->hide(); }

// Enter moves to the next control and is reported as handled; other keys return false. The client
// and product edits fall back on this after dealing with the arrows.
bool TfrmNuevaPromocion::chkActivoKeyDown(int Tecla) {
  if (Tecla != Qt::Key_Return && Tecla != Qt::Key_Enter) return false;
  focusNextChild();
  return true;
}

bool TfrmNuevaPromocion::edtClienteKeyDown(int Tecla) {
  if (Tecla == Qt::Key_Down || Tecla == Qt::Key_Up)
    return MoverEnLista(ClienteGrid, Clientes, Tecla == Qt::Key_Down ? 1 : -1);
  return chkActivoKeyDown(Tecla);
}

bool TfrmNuevaPromocion::edtProductoKeyDown(int Tecla) {
  if (Tecla == Qt::Key_Down || Tecla == Qt::Key_Up)
    return MoverEnLista(ProductosGrid, Productos, Tecla == Qt::Key_Down ? 1 : -1);
  return chkActivoKeyDown(Tecla);
}

// Watches the six controls registered in the constructor. Focus events open and close the
// drop-downs but still reach the control, whereas a handled key is stopped.
bool TfrmNuevaPromocion::eventFilter(QObject* Objeto, QEvent* Evento) {
  switch (Evento->type()) {
    case QEvent::FocusIn:
      if (Objeto == edtCliente) edtClienteEnter();
      else if (Objeto == edtProducto) edtProductoEnter();
      else if (Objeto == edtProducto2) edtProducto2Enter();
      break;
    case QEvent::FocusOut:
      if (Objeto == edtCliente) edtClienteExit();
      else if (Objeto == edtProducto || Objeto == edtProducto2) edtProductoExit();
      break;
    case QEvent::KeyPress: {
      const int tecla = static_cast<QKeyEvent*>(Evento)->key();
      // The description, the ticket legend and the active box have no list, so they take the last
      // branch, where only Enter has an effect.
      const bool tomada = Objeto == edtCliente                              ? edtClienteKeyDown(tecla)
                          : Objeto == edtProducto || Objeto == edtProducto2 ? edtProductoKeyDown(tecla)
                                                                            : chkActivoKeyDown(tecla);
      if (tomada) return true;
      break;
    }
    default: break;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// Hides the drop-downs and lifts the search filters, so the tables are not left restricted to the
// last text typed.
void TfrmNuevaPromocion::FormClose() {
  pnlListClientes->hide();
  pnlListProductos->hide();
  Clientes.SetFiltered(false);
  Productos.SetFiltered(false);
}

// Both cancelling and a successful save end here, so the clean-up is done in one place before the
// dialog returns its result.
void TfrmNuevaPromocion::done(int Resultado) {
  FormClose();
  TfrmBase::done(Resultado);
}

// --- Saving ---------------------------------------------------------------------------------------

bool TfrmNuevaPromocion::DatosCompletos() {
  // Missing fields are gathered and reported in one message instead of one at a time. Text made
  // only of spaces counts as missing.
  QStringList faltan;
  if (edtDescripcion->text().trimmed().isEmpty()) faltan << T("- Descripción");
  if (edtLeyendaTicket->text().trimmed().isEmpty()) faltan << QStringLiteral("- Leyenda del ticket");
  if (faltan.isEmpty()) return true;
  MensajeModal(T("Información: "),
               QStringLiteral("Verifique los datos ingresados\r\n") + faltan.join(QStringLiteral("\r\n")),
               TTipoMensaje::Informacion, TJuegoBotones::Ok);
  return false;
}

// Gathers what the save writes. The condition references come from m_referencias and not from the
// controls, so the summary must be refreshed just before, as actGrabarExecute does.
TPromocionEditada TfrmNuevaPromocion::LeerControles() const {
  TPromocionEditada p;
  p.iTipo = TipoActual();
  p.sDescripcion = edtDescripcion->text();
  p.sLeyendaTicket = edtLeyendaTicket->text();
  p.Desde = QDateTime(dtpPromocionDesde->date(), QTime(edtHoraDesde->value(), edtMinutosDesde->value()));
  // The seconds are 0, so the default end is 23:59:00 on the chosen day.
  p.Hasta = QDateTime(dtpPromocionHasta->date(), QTime(edtHoraHasta->value(), edtMinutosHasta->value()));
  p.bActivo = chkActivo->isChecked();
  for (size_t i = 0; i < 7; ++i) p.Dias[i] = chkDias[i]->isChecked();
  p.Cond1iTipoRef = m_referencias.Cond1iTipoRef;
  p.Cond1idRef = m_referencias.Cond1idRef;
  p.Cond2iTipoRef = m_referencias.Cond2iTipoRef;
  p.Cond2idRef = m_referencias.Cond2idRef;
  p.Cond1rCantidad = edtCantidad->value();
  p.Cond2rCantidad = edtCantidad2->value();
  p.Cond1rMonto = edtMayorOIgual->value();
  p.Bonif1rCantidad = edtCantidadBonif->value();
  // Always zero or positive; the Recargo flag below carries the direction, and EnPesos tells an
  // amount from a percentage.
  p.ValorBonif = edtPorcentaje->value();
  p.EnPesos = cbPorcentajeOMonto->currentIndex() == 1;
  p.Recargo = cbDescuento->currentIndex() == 1;
  p.sPromocion = m_sPromocion;
  // With no selection the index is -1, which is stored as 0, the value for all lists.
  p.iListaDePrecios = qMax(0, ComboBoxListaDePrecios->currentIndex());
  // The mark counts only if the option is shown for this type. isVisibleTo asks about visibility
  // relative to the window, so the answer does not depend on the window being on screen.
  p.bAplicaSobreElPrecio =
      chkAplicaSobreElPrecio->isVisibleTo(const_cast<TfrmNuevaPromocion*>(this)) && chkAplicaSobreElPrecio->isChecked();
  p.idSucursal = SucursalDeEntrada(cbSucursales->currentText());
  p.sMediosPago = GuardarMediosDePago();
  return p;
}

// Checks the fields, confirms, writes the row in memory and then passes it to the synchronised
// save. The dialog closes only if that save succeeds; otherwise the error is shown and the
// operator can try again.
void TfrmNuevaPromocion::actGrabarExecute() {
  if (!DatosCompletos()) return;
  actActualizarDescripcionBonificacionExecute();  // the references as the fields stand now
  // A deletion has already been confirmed in btnEliminarClick, so this question is skipped for it.
  if (!m_borrado && MensajeModal(T("Confirmación"), T("¿Confirma guardar la promoción?"), TTipoMensaje::Confirmacion,
                                 TJuegoBotones::SiNo) != TBoton::Si)
    return;
  // An edit whose query returned no row is also stored as new, since there is no record to modify.
  const bool nueva = !m_editando || Promociones.IsEmpty();
  QString error;
  bool guardado = false;
  bool agregada = false;
  try {
    if (nueva) {
      QString id;
      // Draws another identifier while the table already holds a row with the one just made.
      do {
        id = CrearGUID();
      } while (ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM Promociones WHERE id=") + QuotedStr(id))
                   .toInt() > 0);
      Promociones.Append();
      // Set only once the row has been appended, so the failure branch knows there is one to
      // remove.
      agregada = true;
      Promociones.FieldByName(QStringLiteral("id")).SetValue(id);
    } else {
      Promociones.Edit();
    }
    // Creation, edit and deletion all pass through this call; m_borrado tells it that the row is
    // being deleted.
    EscribirFilaPromocion(Promociones, LeerControles(), m_borrado, Ahora());
    Promociones.Post();
    guardado = GuardarRegistroSincronizadoPorGancho(QStringLiteral("Promociones"), QStringLiteral("id"), Promociones,
                                                    nueva, error);
  } catch (const std::exception& e) {
    error = MensajeDe(e);
    // An exception can leave the table in the middle of an insert or edit. Cancelling returns it
    // to browsing, which the next attempt needs before it can append or edit.
    if (Promociones.State() != TEstadoDataSet::Navegando) Promociones.Cancel();
  }
  if (guardado) {
    // Kept so that the identifier of the promotion just created is available after the dialog
    // closes.
    if (nueva) m_id = Promociones.FieldByName(QStringLiteral("id")).AsString();
    done(mrOk);
  } else {
    // A new row nothing stored leaves the table, so a second try appends one row, not two.
    if (agregada && nueva && !Promociones.IsEmpty() && Promociones.State() == TEstadoDataSet::Navegando)
      Promociones.Delete();
    Informar(QStringLiteral("Error"), QStringLiteral("Error guardando el movimiento la promocion: \r\n") + error,
             TTipoDialogo::Error);
  }
  // After a failed deletion the dialog stays open; with the mark cleared, the next save is an
  // ordinary one and asks for confirmation again.
  m_borrado = false;
}

void TfrmNuevaPromocion::actCancelarExecute() { done(mrCancel); }

void TfrmNuevaPromocion::btnEliminarClick() {
  if (MensajeModal(TituloAplicacion(), T("¿Está seguro de que quiere eliminar la promoción?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  // The mark must be set before the call, because the save reads it both to skip its own question
  // and to write the row as deleted.
  m_borrado = true;
  actGrabarExecute();
}

void TfrmNuevaPromocion::btnPopupClick() {
  MostrarInfoUsuarios(m_operadorCreacion, m_operadorModificacion, m_fechaCreacion, m_fechaModificacion);
}
