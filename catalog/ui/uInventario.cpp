/*
 * Runs the window where the operator counts products and adjusts their stock to the count. The
 * first show fills the filter lists and queues AbrirInventario, which recalculates the stock and
 * then loads sqlqyProductos, the table that the grid, the filters, the import and the export work
 * on. Counts enter through the cell editor or a spreadsheet, and both set Modificado when
 * something changed. Saving asks first, prepares the table with GenerarInventario and passes it to
 * GuardarInventario. Saving and cancelling both close through done, which asks again while
 * Modificado is set.
 */
#include "catalog/ui/uInventario.h"

#include "catalog/ui/uNuevoProducto.h"
#include "data/globales.h"
#include "data/globales_log.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/uetiquetacasilla.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "kit/uonboarding.h"
#include "platform/excepcion.h"
#include "settings/uimportar.h"
#include "settings/uservicios.h"
#include "sync/umodelo.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kMascaraStock = QStringLiteral("#,###0.000");
const QString kConfirmacion = QString::fromUtf8("Confirmación");
const QString kInformacion = QString::fromUtf8("Información");

QToolButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto, const QString& Ayuda = {}) {
  auto* b = Nombrado(new QToolButton(Padre), Nombre);
  b->setText(Texto);
  b->setToolTip(Ayuda.isEmpty() ? Texto : Ayuda);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// "." and "," typed into an edit become this machine's decimal separator.
class TTeclaDecimal : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Objeto, QEvent* Evento) override {
    if (Evento->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(Evento);
    const QString t = k->text();
    if (t != QLatin1String(".") && t != QLatin1String(",")) return false;
    const QString separador = QLocale().decimalPoint();
    if (t == separador) return false;
    if (auto* e = qobject_cast<QLineEdit*>(Objeto)) {
      // insert replaces any selection and moves the cursor as typing would. With a comma locale,
      // the keys 1 . 5 leave "1,5"; returning true stops the original point from being added too.
      e->insert(separador);
      return true;
    }
    return false;
  }
};

// The counted-stock cell's editor: it takes the decimal key, and hands the typed text to the
// window, which checks it as a number, instead of to the grid's own reading.
class TEditorConteo : public QStyledItemDelegate {
public:
  using TAlIngresar = std::function<void(int FilaGrilla, const QString& Texto)>;
  TEditorConteo(QObject* Padre, TAlIngresar AlIngresar) : QStyledItemDelegate(Padre), alIngresar_(std::move(AlIngresar)) {}

  QWidget* createEditor(QWidget* Padre, const QStyleOptionViewItem& Opcion, const QModelIndex& Indice) const override {
    QWidget* w = QStyledItemDelegate::createEditor(Padre, Opcion, Indice);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setObjectName(QStringLiteral("edtStockFisico"));
      e->installEventFilter(new TTeclaDecimal(e));
    }
    return w;
  }
  void setEditorData(QWidget* Editor, const QModelIndex& Indice) const override {
    auto* e = qobject_cast<QLineEdit*>(Editor);
    if (!e) return QStyledItemDelegate::setEditorData(Editor, Indice);
    // A number in this machine's writing, so that it reads back as typed.
    const QVariant v = Indice.data(Qt::EditRole);
    bool ok = false;
    const double n = v.toDouble(&ok);
    // Fifteen significant digits drop binary noise, and the group separators are taken out so that
    // only the decimal one remains. With a locale that writes "1.234,5", the value 1234.5 ends as
    // "1234,5". A value that is null or not a number is shown as its plain text, so a null opens
    // empty.
    e->setText(v.isNull() || !ok ? v.toString() : QLocale().toString(n, 'g', 15).remove(QLocale().groupSeparator()));
  }
  void setModelData(QWidget* Editor, QAbstractItemModel* /*Modelo*/, const QModelIndex& Indice) const override {
    auto* e = qobject_cast<QLineEdit*>(Editor);
    if (!e || !alIngresar_) return;
    // The model is not written here. The callback gets the grid's row number, which the receiver
    // must turn into a table row.
    alIngresar_(Indice.row(), e->text());
  }

private:
  TAlIngresar alIngresar_;
};

}  // namespace

TfrmInventario::TfrmInventario(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmInventario"));
  setWindowTitle(QStringLiteral("Inventario de Productos"));
  resize(1100, 650);
  auto* raiz = new QVBoxLayout(this);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});

  auto* cabecera = new QHBoxLayout;
  Header = Nombrado(new QLabel(QStringLiteral("INVENTARIO"), this), "Header");
  cabecera->addWidget(Header, 1);
  bbtnActualizar = Boton(this, "bbtnActualizar", QStringLiteral("Refrescar"));
  bbtnImportar = Boton(this, "bbtnImportar", QStringLiteral("Importar"));
  bbtnExportar = Boton(this, "bbtnExportar", QStringLiteral("Exportar"));
  sbEditarProducto1 = Boton(this, "sbEditarProducto1", QStringLiteral("Editar"), QStringLiteral("Editar Producto"));
  btnHelp = Boton(this, "btnHelp", QStringLiteral("?"), QStringLiteral("Ayuda"));
  for (QToolButton* b : {bbtnActualizar, bbtnImportar, bbtnExportar, sbEditarProducto1, btnHelp}) cabecera->addWidget(b);
  raiz->addLayout(cabecera);

  // The filters; a click on a caption toggles its box.
  auto* filtros = new QHBoxLayout;
  // Creates a box with its caption label, adds both to the filter row and hands the label back
  // through Rotulo. It captures the constructor's locals by reference, so it must not outlive the
  // constructor.
  auto casilla = [&](const char* Nombre, const char* Etiqueta, const QString& Texto, QLabel** Rotulo) {
    auto* c = Nombrado(new QCheckBox(this), Nombre);
    auto* l = Nombrado(new QLabel(Texto, this), Etiqueta);
    EnlazarEtiquetaACasilla(l, c);
    filtros->addWidget(c);
    filtros->addWidget(l);
    *Rotulo = l;
    return c;
  };
  chkFamilia = casilla("chkFamilia", "lblTotal6", QStringLiteral("Familia"), &lblTotal6);
  cbFamilias = Nombrado(new TMostrovaLiteComboBox(this), "cbFamilias");
  filtros->addWidget(cbFamilias);
  chkProveedor = casilla("chkProveedor", "lblTotal8", QStringLiteral("Proveedor"), &lblTotal8);
  cbProveedores = Nombrado(new TMostrovaLiteComboBox(this), "cbProveedores");
  filtros->addWidget(cbProveedores);
  chkDiferencias =
      casilla("chkDiferencias", "lblTotal7", QStringLiteral("Mostrar solamente con diferencias"), &lblTotal7);
  chkActivos = casilla("chkActivos", "lblTotal10", QStringLiteral("Solo Activos"), &lblTotal10);
  filtros->addStretch();
  edtBuscar = Nombrado(new TMostrovaLiteMaterialEdit(this), "edtBuscar");
  edtBuscar->AsignarTexto(QStringLiteral("Buscar"));
  filtros->addWidget(edtBuscar, 1);
  raiz->addLayout(filtros);

  dbgProductos = Nombrado(new TGrillaConPie(this), "dbgProductos");
  dbgProductos->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgProductos->setSelectionMode(QAbstractItemView::SingleSelection);
  dbgProductos->PermitirEdicion(true);
  ContrasteSeleccion(dbgProductos);
  dbgProductos->AsignarEstiloFila([this](int Fila, QColor& Color, bool&) {
    if (ConteoDistinto(sqlqyProductos, Fila)) Color = QColor(Qt::red);
  });
  raiz->addWidget(dbgProductos, 1);

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  tmrFiltrar = Nombrado(new QTimer(this), "tmrFiltrar");
  tmrFiltrar->setInterval(100);
  // The timer repeats, so tmrFiltrarTimer has to stop it. Starting a running timer begins its 100
  // ms again, so keys typed at 0, 60 and 120 ms give one filter run at about 220 ms.
  tmrFiltrar->setSingleShot(false);

  frmAviso = new TfrmAviso(this);

  connect(actGrabar, &QAction::triggered, this, &TfrmInventario::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmInventario::actCancelarExecute);
  connect(bbtnActualizar, &QToolButton::clicked, this, &TfrmInventario::bbtnActualizarClick);
  connect(bbtnImportar, &QToolButton::clicked, this, &TfrmInventario::bbtnImportarClick);
  connect(bbtnExportar, &QToolButton::clicked, this, &TfrmInventario::bbtnExportarClick);
  connect(btnHelp, &QToolButton::clicked, this, &TfrmInventario::btnHelpClick);
  connect(sbEditarProducto1, &QToolButton::clicked, this, &TfrmInventario::sbEditarProducto1Click);
  connect(tmrFiltrar, &QTimer::timeout, this, &TfrmInventario::tmrFiltrarTimer);
  for (QCheckBox* c : {chkFamilia, chkProveedor, chkDiferencias, chkActivos})
    connect(c, &QCheckBox::toggled, this, [this] { FiltrarProductos(); });
  // A new choice matters only while its box is checked; this also keeps FormShow from filtering as
  // it fills the list.
  connect(cbFamilias, &QComboBox::currentIndexChanged, this, [this] {
    if (chkFamilia->isChecked()) FiltrarProductos();
  });
  connect(cbProveedores, &QComboBox::currentIndexChanged, this, [this] {
    if (chkProveedor->isChecked()) FiltrarProductos();
  });
  connect(edtBuscar->Edit, &QLineEdit::textChanged, this, [this] { tmrFiltrar->start(); });
  edtBuscar->Edit->installEventFilter(this);
  dbgProductos->installEventFilter(this);
  connect(dbgProductos, &TGrillaConPie::TituloClic, this, &TfrmInventario::dbgProductosTitleClick);
  connect(dbgProductos, &TGrillaConPie::FilaActualCambiada, this, [this](int Fila) {
    if (Fila >= 0 && sqlqyProductos.Active() && Fila < sqlqyProductos.RecordCount()) sqlqyProductos.MoverA(Fila);
  });
  // The count is posted after the editor has closed: posting reloads the grid's rows.
  QPointer<TfrmInventario> yo(this);
  // The QPointer turns null when the window is destroyed, so a queued count that arrives too late
  // is dropped. FilaDatos converts the grid's row to the table's when the queued call runs, not
  // when the editor closes.
  auto* editor = new TEditorConteo(this, [yo](int FilaGrilla, const QString& Texto) {
    QMetaObject::invokeMethod(
        yo.data(),
        [yo, FilaGrilla, Texto] {
          if (yo) yo->IngresarConteo(yo->dbgProductos->FilaDatos(FilaGrilla), Texto);
        },
        Qt::QueuedConnection);
  });
  // MostrarProductos takes the delegate back from this property each time it sets up the columns.
  // It is stored as QObject*, the type that must be asked for when reading it.
  dbgProductos->setProperty("editorConteo", QVariant::fromValue<QObject*>(editor));
  AplicarTemaFormulario(this);
}

TfrmInventario::~TfrmInventario() {
  // The grid must let go of the table while it still exists; child widgets are deleted only after
  // this destructor has run.
  dbgProductos->AsignarDatos(nullptr, {});
  if (VentanaGuia) VentanaGuia->deleteLater();
}

bool TfrmInventario::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Evento->type() == QEvent::KeyPress && edtBuscar && Objeto == edtBuscar->Edit) {
    const int tecla = static_cast<QKeyEvent*>(Evento)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      // Enter selects the whole search text, so the next typing replaces it. The key is consumed
      // here so that it does not travel on to the dialog, where it could press a button.
      edtBuscar->Edit->selectAll();
      return true;
    }
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

void TfrmInventario::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (m_mostrado) return;
  m_mostrado = true;
  FormShow();
}

void TfrmInventario::FormShow() {
  // Fills a list with the distinct values of one column, which arrive joined by "|". "B|A||B"
  // splits into B, A, B with the empty piece skipped, loses the repeat, and ends sorted as A, B. A
  // failed lookup is logged and does not stop the window from opening.
  auto llenar = [](TMostrovaLiteComboBox* Combo, const QString& Campo, const QString& Tabla, const QString& Donde) {
    Combo->LimpiarItems();
    QString lista;
    try {
      ObtenerTiposTablaDesdeFS(QStringLiteral("DISTINCT(") + Campo + QStringLiteral(")"), Tabla, Donde, lista);
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Inventario: ") + MensajeDe(e));
    }
    QStringList valores = lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    valores.removeDuplicates();
    valores.sort();
    for (const QString& v : valores) Combo->AgregarItem(v, v);
    if (Combo->count() > 0) Combo->setCurrentIndex(0);
  };
  llenar(cbFamilias, QStringLiteral("sFamilia"), QStringLiteral("Familias"), QStringLiteral("DeletedOn IS NULL"));
  llenar(cbProveedores, QStringLiteral("sRazonSocial"), QStringLiteral("Proveedores"), QString());
  // Queued, so that showEvent returns and the event loop can run before the recalculation starts.
  QMetaObject::invokeMethod(this, &TfrmInventario::AbrirInventario, Qt::QueuedConnection);
}

void TfrmInventario::AbrirInventario() {
  TCursorOcupado cursor;
  frmAviso->Mostrar(QStringLiteral("Recalculando Stock"));
  for (const char* t :
       {"Ventas", "VentasItems", "VentasStock", "MovStock", "MovStockItems", "Compras", "ComprasItems", "Stockenfecha"}) {
    // The indexes are requested before the recalculation. Each table has its own try, so one
    // failure is logged and the remaining tables still get their turn.
    try {
      Modelo::CreaIndices(QLatin1String(t));
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("Inventario: índices de ") + QLatin1String(t) + QStringLiteral(": ") + MensajeDe(e));
    }
  }
  // Opening passes an empty date, whereas bbtnActualizarClick passes UltimoCalculoStock(). When
  // the call returns false the products are not loaded, and the notice is cleared either way.
  if (ActualizarStock(TFechaHora())) MostrarProductos();
  frmAviso->Mostrar(QString());
}

// Reads the widgets afresh for each filter run. The chosen family and supplier are filled in even
// when their boxes are off; PorFamilia and PorProveedor say whether they count.
TFiltrosInventario TfrmInventario::Filtros() const {
  TFiltrosInventario f;
  f.PorFamilia = chkFamilia->isChecked();
  f.Familia = cbFamilias->currentText();
  f.PorProveedor = chkProveedor->isChecked();
  f.Proveedor = cbProveedores->currentText();
  f.SoloDiferencias = chkDiferencias->isChecked();
  f.SoloActivos = chkActivos->isChecked();
  f.ColumnaBusqueda = ColumnaBusqueda;
  f.Busqueda = edtBuscar->Edit->text();
  return f;
}

void TfrmInventario::MostrarProductos() {
  // Detached before the reload replaces the rows the grid reads. If the load fails, the grid stays
  // empty after the message.
  dbgProductos->AsignarDatos(nullptr, {});
  QString error;
  if (!CargarInventario(sqlqyProductos, error)) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se pueden leer los productos.\r\n") + error, TTipoDialogo::Error);
    return;
  }
  auto columna = [](const char* Campo, const char* Titulo, const QString& Mascara = {}, bool Editable = false) {
    TColumnaGrilla c = Columna(QLatin1String(Campo), QLatin1String(Titulo), Mascara);
    c.Editable = Editable;
    return c;
  };
  dbgProductos->AsignarDatos(&sqlqyProductos, {columna("Codigo", "Codigo"), columna("Nombre", "Nombre"),
                                               columna("Codigo_De_Barras", "Codigo de Barras"),
                                               columna("Familia", "Familia"), columna("Stock", "Stock", kMascaraStock),
                                               columna("Stock_Fisico", "Stock Fisico", kMascaraStock, true)});
  // The editor is set by visible position, so this must follow AsignarDatos, which defines the
  // columns. Stock_Fisico is the one editable column, and only it gets the counting editor.
  for (int i = 0; i < dbgProductos->CantidadColumnas(); ++i)
    if (const TColumnaGrilla* c = dbgProductos->ColumnaVisible(i); c && c->Editable)
      dbgProductos->setItemDelegateForColumn(
          i, qobject_cast<QStyledItemDelegate*>(dbgProductos->property("editorConteo").value<QObject*>()));
  FiltrarProductos();
  dbgProductos->AjustarColumnas();
}

void TfrmInventario::FiltrarProductos() {
  if (!sqlqyProductos.Active()) return;
  // This can run after every pause in typing, so a failure goes to the log and no dialog
  // interrupts the operator.
  try {
    FiltrarInventario(sqlqyProductos, Filtros());
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Inventario: filtro: ") + MensajeDe(e));
  }
  dbgProductos->Refrescar();
  if (!sqlqyProductos.IsEmpty()) dbgProductos->selectRow(0);
}

// Wraps the global function of the same name, which only the leading :: can reach from here. False
// means there is nothing to save. The grid is refreshed in both cases because the call works on
// the table it shows.
bool TfrmInventario::GenerarInventario() {
  const bool hay = ::GenerarInventario(sqlqyProductos);
  dbgProductos->Refrescar();
  return hay;
}

// Stores one typed count; Fila is a table row, already converted from the grid's. It is checked
// because the call arrives queued, and the table may have been filtered or closed meanwhile. Text
// that does not read as a number shows a message and leaves the old count.
bool TfrmInventario::IngresarConteo(int Fila, const QString& Texto) {
  if (!sqlqyProductos.Active() || Fila < 0 || Fila >= sqlqyProductos.RecordCount()) return false;
  double valor = 0;
  if (!LeerConteo(Texto, valor)) {
    Informar(QStringLiteral("Error"), MensajeConteoInvalido(Texto), TTipoDialogo::Error);
    return false;
  }
  // AsignarConteo is given no row number, so the table has to stand on the right row first. When
  // it returns false, Modificado stays as it was.
  sqlqyProductos.MoverA(Fila);
  if (!AsignarConteo(sqlqyProductos, valor)) return false;
  Modificado = true;
  dbgProductos->Refrescar();
  return true;
}

void TfrmInventario::actGrabarExecute() {
  // Blocks a second save while one is running or its result message is open, for instance from
  // another F10.
  if (m_guardando) return;
  if (MostrarMensaje(kConfirmacion, QString::fromUtf8("¿Confirma ajustar el stock segun el inventario?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  if (!GenerarInventario()) {
    FiltrarProductos();
    Informar(QStringLiteral("Error"), QString::fromUtf8(kSinModificadosInventario), TTipoDialogo::Error);
    return;
  }
  m_guardando = true;
  TResultadoInventario r;
  {
    // GuardarInventario gets the table as GenerarInventario left it, since this method applies no
    // filter between the two. The inner block ends the busy cursor before the result is shown.
    TCursorOcupado cursor;
    r = GuardarInventario(sqlqyProductos, MovStock, MovStockItems);
  }
  // Either way the window closes, and nothing is left to lose by closing it.
  Modificado = false;
  if (r.Hecho) {
    Informar(kInformacion, QString::fromUtf8(kInventarioAplicado), TTipoDialogo::Informacion);
    done(mrOk);
  } else {
    Informar(QStringLiteral("Error"), QString::fromUtf8(kErrorGuardarInventario) + QStringLiteral("\r\n") + r.Error,
             TTipoDialogo::Error);
    done(mrCancel);
  }
  m_guardando = false;
}

void TfrmInventario::actCancelarExecute() { done(mrCancel); }

// Cancelar, Escape and both outcomes of a save arrive here. A save clears Modificado beforehand,
// so only counts about to be abandoned raise the question. Any answer but Yes returns without
// calling the base, and the window stays open.
void TfrmInventario::done(int Resultado) {
  if (Modificado &&
      MostrarMensaje(kConfirmacion,
                     QString::fromUtf8("¿Confirma cancelar el inventario?. Perdera los cambios realizados."),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  TfrmBase::done(Resultado);
}

void TfrmInventario::bbtnActualizarClick() {
  TCursorOcupado cursor;
  if (ActualizarStock(UltimoCalculoStock())) MostrarProductos();
}

void TfrmInventario::bbtnImportarClick() {
  TPedidoArchivo pedido;
  pedido.Modo = TModoElegirArchivo::Abrir;
  pedido.Filtros = FiltrosPlanilla();
  const QString archivo = ElegirArchivo(this, pedido);
  if (!archivo.isEmpty()) ImportarArchivo(archivo);
}

// Applies the counts of a spreadsheet to the loaded products. The headings are checked before any
// count is applied, so a file without the needed columns changes nothing. An error while reading
// or applying is logged and shown.
void TfrmInventario::ImportarArchivo(const QString& Archivo) {
  if (!sqlqyProductos.Active()) return;
  int cambiadas = 0;
  {
    TCursorOcupado cursor;
    try {
      const TPlanilla hoja = LeerPlanillaDeArchivo(Archivo);
      const TColumnasInventario columnas = ColumnasInventario(hoja.Encabezados);
      if (!columnas.Completas()) {
        Informar(kInformacion, MensajeColumnasInventario(Archivo), TTipoDialogo::Informacion);
        return;
      }
      cambiadas = AplicarConteos(sqlqyProductos, ConteosDePlanilla(hoja, columnas));
    } catch (const std::exception& e) {
      EscribirLogError(UsuarioLogin + QStringLiteral(": Importar inventario: ") + MensajeDe(e));
      Informar(QStringLiteral("Error"), QStringLiteral("No se puede importar desde excel. Error: ") + MensajeDe(e),
               TTipoDialogo::Error);
      return;
    }
  }
  // A file that changes no row does not make closing ask. The flag is not cleared in that case,
  // because counts typed earlier may still be unsaved.
  if (cambiadas > 0) Modificado = true;
  dbgProductos->Refrescar();
}

void TfrmInventario::bbtnExportarClick() {
  if (!sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  const QString archivo = ElegirArchivo(this, PedidoPlanilla());
  if (archivo.isEmpty()) return;
  try {
    TCursorOcupado cursor;
    TConservarFila fila(sqlqyProductos);
    ExportarDataSetAPlanilla(sqlqyProductos, archivo,
                             {QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Codigo_de_Barras"),
                              QStringLiteral("Familia"), QStringLiteral("Stock"), QStringLiteral("Stock_Fisico"),
                              QStringLiteral("Precio"), QStringLiteral("Costo")});
  } catch (const std::exception& e) {
    Informar(QStringLiteral("Error"), QStringLiteral("No se puede exportar: ") + MensajeDe(e), TTipoDialogo::Error);
  }
}

void TfrmInventario::btnHelpClick() {
  if (VentanaGuia) VentanaGuia->deleteLater();
  auto* guia = new TfrmOnboarding(this);
  guia->Pasos = new TOnboardingList;
  // The guide takes ownership of the step list, so nothing here deletes it.
  guia->PropietarioDeLista = true;
  const std::pair<QWidget*, const char*> pasos[] = {
      {btnHelp, "Para realizar el inventario primero filtre por los campos que necesite."},
      {chkFamilia, "Aquí puede filtrar por Familia de productos."},
      {chkActivos, "También puede mostrar solo los productos activos."},
      {chkDiferencias, "O también puede mostrar solo los productos con diferencias."},
      {edtBuscar, "También puede usar el buscador para refinar la búsqueda."},
      {dbgProductos,
       "A continuación haga doble clic en stock fisico del producto que desea ajustar el inventario. Ingrese la "
       "cantidad real del producto en existencia. Repita con todos los productos que desee."},
      {Footer ? static_cast<QWidget*>(Footer->Guardar) : nullptr, "Para finalizar haga clic en el botón Guardar."}};
  // Steps whose control is absent or hidden are skipped. That covers a missing Footer too, as its
  // entry then holds nullptr.
  for (const auto& [control, texto] : pasos)
    if (control && control->isVisible()) guia->Pasos->AgregarPaso(QString::fromUtf8(texto), control);
  VentanaGuia = guia;
  guia->PasoActual = 0;
  guia->MostrarPaso();
}

void TfrmInventario::sbEditarProducto1Click() {
  if (!Productos || !Productos->Active() || !sqlqyProductos.Active() || sqlqyProductos.IsEmpty()) return;
  const QString id = sqlqyProductos.FieldByName(QStringLiteral("id")).AsString();
  // The product editor works on the shared Productos table, not on the grid's, so that table must
  // first stand on the same id. Without a match nothing opens, since its current row would be some
  // other product.
  if (!Productos->Locate(QStringLiteral("id"), id)) return;
  RegistrarVistaPantalla(QStringLiteral("productos"), QStringLiteral("Editar Producto"));
  EditarProducto(*Productos, this);
  RegistrarVistaPantalla(QStringLiteral("listproductos"), QStringLiteral("Listado de Productos"));
}

void TfrmInventario::tmrFiltrarTimer() {
  tmrFiltrar->stop();
  FiltrarProductos();
}

void TfrmInventario::dbgProductosTitleClick(int Posicion) {
  const TColumnaGrilla* c = dbgProductos->ColumnaVisible(Posicion);
  if (!c) return;
  // The field name serves the filter and the heading serves the caption: Codigo_De_Barras is
  // stored while the box says "Filtrar por Codigo de Barras". The new column is read at the next
  // filter run.
  ColumnaBusqueda = c->Campo;
  edtBuscar->AsignarTexto(QStringLiteral("Filtrar por ") + c->Titulo);
}
