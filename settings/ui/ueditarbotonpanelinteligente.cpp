/*
 * Edits one panel button in a modal window. EditarBotonPanel hands over the button and the panel's
 * actions, and the first showEvent runs FormShow, which loads Estado and copies the button into
 * the widgets. The index of cbListaAcciones is the kind, and MostrarSegunAccion shows the list or
 * enables the value that goes with it. For kinds with a table, the table's cursor in Estado is the
 * chosen record: grid moves and searches shift it and propose a new text. Closing passes through
 * done to FormClose, which writes the button when the result is mrOk.
 */
#include "settings/ui/ueditarbotonpanelinteligente.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/ThemeButton.h"
#include "kit/ulistaacciones.h"
#include "kit/umessagedlg.h"
#include "kit/uventanas.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The columns each list shows.
QList<std::pair<QString, QString>> ColumnasDe(int Tipo) {
  // Each pair is a heading and the field read for it. Kinds 6, 7, 8, 10 and 11 get no columns.
  switch (Tipo) {
    case 0: case 3: return {{QStringLiteral("Codigo"), QStringLiteral("sCodProducto")}, {QStringLiteral("Producto"), QStringLiteral("sNombre")}};
    case 1:
      return {{QStringLiteral("Codigo"), QStringLiteral("sCodCliente")}, {QStringLiteral("Nombre"), QStringLiteral("sRazonSocial")},
              {QStringLiteral("Domicilio"), QStringLiteral("sDomicilio")}, {QStringLiteral("Telefono"), QStringLiteral("sTelefono")}};
    case 2: return {{QStringLiteral("Nombre"), QStringLiteral("sFamilia")}};
    case 4: case 5: return {{QStringLiteral("Nombre"), QStringLiteral("sTipoMovCaja")}};
    case 9: return {{QStringLiteral("Tarjeta"), QStringLiteral("sDescripcion")}, {QStringLiteral("Cuotas"), QStringLiteral("iCuota")}};
    default: return {};
  }
}

void PintarColor(QPushButton* b, const QColor& c) {
  QPalette p = b->palette();
  p.setColor(QPalette::Button, c);
  b->setPalette(p);
  b->setAutoFillBackground(true);
  b->setText(c.name());
}
}  // namespace

TfrmEditarBotonPanelPersonalizable::TfrmEditarBotonPanelPersonalizable(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmEditarBotonPanelPersonalizable"));
  setWindowTitle(QStringLiteral("Editar Botón Panel Personalizable"));
  resize(640, 560);
  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Editar Botón"));
  cbListaAcciones = new QComboBox(this);
  cbListaAcciones->setObjectName(QStringLiteral("cbListaAcciones"));
  cbListaAcciones->addItems(NombresAccionesBoton());
  edTexto = new QLineEdit(this);
  edTexto->setObjectName(QStringLiteral("edTexto"));
  // The limit also cuts text set by code, so a proposed name of 20 characters keeps its first 17.
  edTexto->setMaxLength(17);
  cbAccesoRapido = new QComboBox(this);
  cbAccesoRapido->setObjectName(QStringLiteral("cbAccesoRapido"));
  sedValor = new QDoubleSpinBox(this);
  sedValor->setObjectName(QStringLiteral("sedValor"));
  // A spin box starts with 0 to 99.99 and two decimals, which would clamp a negative Value to 0
  // and round 1.2345 to 1.23.
  sedValor->setRange(-999999, 999999);
  sedValor->setDecimals(4);
  ColorButton1 = new QPushButton(this);
  ColorButton1->setObjectName(QStringLiteral("ColorButton1"));
  edBuscar = new QLineEdit(this);
  edBuscar->setObjectName(QStringLiteral("edBuscar"));
  edBuscar->setPlaceholderText(QStringLiteral("Buscar"));
  grdLista = new QTableWidget(this);
  grdLista->setObjectName(QStringLiteral("grdLista"));
  grdLista->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdLista->setSelectionMode(QAbstractItemView::SingleSelection);
  grdLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdLista->verticalHeader()->hide();
  grdLista->horizontalHeader()->setStretchLastSection(true);
  lbListas = new QListWidget(this);
  lbListas->setObjectName(QStringLiteral("lbListas"));
  lbPestanias = new QListWidget(this);
  lbPestanias->setObjectName(QStringLiteral("lbPestanias"));
  lbPestanias->hide();
  Footer = new TMostrovaLiteFormFooter(this);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Header);
  auto* form = new QFormLayout;
  form->setContentsMargins(12, 8, 12, 4);
  form->addRow(QStringLiteral("Acción:"), cbListaAcciones);
  form->addRow(QStringLiteral("Texto:"), edTexto);
  form->addRow(QStringLiteral("Color:"), ColorButton1);
  form->addRow(QStringLiteral("Acceso rápido:"), cbAccesoRapido);
  form->addRow(QStringLiteral("Valor:"), sedValor);
  raiz->addLayout(form);
  auto* listas = new QVBoxLayout;
  listas->setContentsMargins(12, 0, 12, 8);
  listas->addWidget(edBuscar);
  listas->addWidget(grdLista, 1);
  listas->addWidget(lbListas, 1);
  raiz->addLayout(listas, 1);
  raiz->addWidget(Footer);

  // FormCreate: only OK in the footer; the list names from the account's list file.
  Footer->Cancelar->hide();
  Footer->Eliminar->hide();
  Footer->Guardar->setText(QStringLiteral("OK"));
  connect(Footer->Guardar, &QAbstractButton::clicked, this, &TfrmEditarBotonPanelPersonalizable::actOKExecute);
  auto* ok = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  auto* cancelar = CrearAccion(this, QStringLiteral("actCancel"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(ok, &QAction::triggered, this, &TfrmEditarBotonPanelPersonalizable::actOKExecute);
  connect(cancelar, &QAction::triggered, this, &TfrmEditarBotonPanelPersonalizable::actCancelExecute);
  if (QFile::exists(ArchivoListas())) Estado.Listas = LeerNombresListas(ArchivoListas());
  lbListas->addItems(Estado.Listas);

  // activated fires for the user's choice and not for setCurrentIndex, so FormShow has to call
  // MostrarSegunAccion itself. In the same way textEdited ignores the edBuscar->clear() made when
  // the kind changes.
  connect(cbListaAcciones, qOverload<int>(&QComboBox::activated), this, [this](int) { cbListaAccionesSelect(); });
  connect(edBuscar, &QLineEdit::textEdited, this, &TfrmEditarBotonPanelPersonalizable::edBuscarChange);
  connect(sedValor, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &TfrmEditarBotonPanelPersonalizable::sedValorChange);
  connect(lbListas, &QListWidget::currentRowChanged, this, [this](int) { lbListasSelectionChange(); });
  // LlenarGrilla changes the current cell while it walks the table; without the m_llenando test,
  // UbicarFila would move the same cursor in the middle of that walk and overwrite the text.
  connect(grdLista, &QTableWidget::currentCellChanged, this, [this](int fila, int, int, int) {
    if (!m_llenando) UbicarFila(fila);
  });
  connect(ColorButton1, &QPushButton::clicked, this, [this] {
    // A cancelled colour dialog returns an invalid colour, and the previous choice stays.
    const QColor c = QColorDialog::getColor(ColorElegido, this);
    if (c.isValid()) {
      ColorElegido = c;
      PintarColor(ColorButton1, c);
    }
  });
}

// A window can receive several show events; the flag keeps a later one from loading the button
// again over what the user has edited.
void TfrmEditarBotonPanelPersonalizable::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  if (!m_mostrado) {
    m_mostrado = true;
    FormShow();
  }
}

// A combo with nothing selected gives -1, which is taken as kind 0.
int TfrmEditarBotonPanelPersonalizable::TipoActual() const { return qMax(0, cbListaAcciones->currentIndex()); }

// Gathers the shortcuts of the other actions as taken. The edited button's own action is skipped,
// so its present shortcut does not count against it.
void TfrmEditarBotonPanelPersonalizable::CargarAccesosRapidos() {
  QStringList usados;
  if (ListaAcciones)
    for (QAction* a : ListaAcciones->Acciones())
      if (!Boton || a != Boton->Accion) usados << AtajoATexto(a->shortcut());
  cbAccesoRapido->clear();
  cbAccesoRapido->addItems(OpcionesAccesoRapido(usados, Boton ? Boton->ShortCut : QString(), EsTextoDeAtajoValido));
}

// Needs Boton and ListaAcciones set beforehand. A failed load is reported and the window still
// opens; without a button it stops after filling the shortcuts.
void TfrmEditarBotonPanelPersonalizable::FormShow() {
  try {
    Estado.Cargar();
  } catch (const std::exception& e) {
    MostrarMensaje(QStringLiteral("Error"), QString::fromUtf8(e.what()), TTipoDialogo::Error, TBotonDialogo::Ok);
  }
  CargarAccesosRapidos();
  if (!Boton) return;
  // findText gives -1 for a shortcut that is not among the options, and the first option is then
  // selected.
  cbAccesoRapido->setCurrentIndex(qMax(0, cbAccesoRapido->findText(Boton->ShortCut)));
  // The combo does not hold the button's kind yet, so sedValorChange must not judge this value by
  // it.
  sedValor->blockSignals(true);
  sedValor->setValue(Boton->Value);
  sedValor->blockSignals(false);
  edTexto->setText(Boton->text());
  // Keeps the stored kind inside the twelve entries: a tag of 15 selects 11 and a tag of -1
  // selects 0.
  cbListaAcciones->setCurrentIndex(qBound(0, Tag(Boton), 11));
  ColorElegido = ColorPanelAQColor(Boton->Color);
  PintarColor(ColorButton1, ColorElegido);
  MostrarSegunAccion();
  const int tipo = TipoActual();
  // MostrarSegunAccion has just filtered the table, so the button's record is located after it.
  // When found, the grid is filled again because LlenarGrilla highlights the record under the
  // cursor.
  if (Estado.Ubicar(tipo, HintBoton(Boton))) {
    LlenarGrilla();
    edTexto->setText(Estado.TextoPropuesto(tipo, sedValor->value()));
    if (tipo == 9) sedValor->setValue(Estado.CuotasActuales());
  }
}

void TfrmEditarBotonPanelPersonalizable::cbListaAccionesSelect() { MostrarSegunAccion(); }

// Hides all the optional widgets first, then brings back those of the current kind, so nothing
// remains from the kind shown before.
void TfrmEditarBotonPanelPersonalizable::MostrarSegunAccion() {
  const int tipo = TipoActual();
  grdLista->hide();
  edBuscar->hide();
  lbListas->hide();
  sedValor->setEnabled(false);
  edBuscar->clear();
  if (TMemTable* t = Estado.TablaDe(tipo)) {
    Estado.Filtrar(tipo);
    // These three kinds return to the button's record whenever they are chosen. Kinds 0, 1, 2 and
    // 9 are located by FormShow alone.
    if ((tipo == 3 || tipo == 4 || tipo == 5) && Boton) Estado.Ubicar(tipo, HintBoton(Boton));
    grdLista->show();
    edBuscar->show();
    LlenarGrilla();
    // An empty table has no record to propose from, so the text already typed stays.
    if (!t->IsEmpty()) edTexto->setText(Estado.TextoPropuesto(tipo));
    // The value box is disabled for kind 9, but code can still fill it: it carries the instalments
    // of the chosen card to FormClose.
    if (tipo == 9) sedValor->setValue(Estado.CuotasActuales());
    return;
  }
  switch (tipo) {
    case 6:
      sedValor->setEnabled(true);
      edTexto->setText(QStringLiteral("Descuento"));
      break;
    // The text is left alone until a name is picked, when lbListasSelectionChange copies it.
    case 7:
      lbListas->show();
      break;
    default:
      edTexto->setText(Estado.TextoPropuesto(tipo));
      break;
  }
}

// Rebuilds the grid from the filtered table in the table's own order. UbicarFila depends on this,
// since it finds a record by counting rows.
void TfrmEditarBotonPanelPersonalizable::LlenarGrilla() {
  const int tipo = TipoActual();
  TMemTable* t = Estado.TablaDe(tipo);
  m_llenando = true;
  grdLista->clear();
  const auto columnas = ColumnasDe(tipo);
  grdLista->setColumnCount(int(columnas.size()));
  QStringList titulos;
  for (const auto& c : columnas) titulos << c.first;
  grdLista->setHorizontalHeaderLabels(titulos);
  grdLista->setRowCount(0);
  if (!t) {
    m_llenando = false;
    return;
  }
  // The walk below moves the cursor, so its place is kept and restored. With the cursor on the
  // third record, elegida becomes 2 and that row is highlighted; on an empty table it stays -1 and
  // no row is.
  const int actual = t->RecNo();
  int fila = 0, elegida = -1;
  for (t->First(); !t->Eof(); t->Next(), ++fila) {
    grdLista->insertRow(fila);
    for (int c = 0; c < columnas.size(); ++c) {
      auto campo = t->FindField(columnas[c].second);
      grdLista->setItem(fila, c, new QTableWidgetItem(campo ? campo->AsString() : QString()));
    }
    if (t->RecNo() == actual) elegida = fila;
  }
  t->MoverA(actual);
  if (elegida >= 0) grdLista->setCurrentCell(elegida, 0);
  m_llenando = false;
}

// Counts from the first record: row 2 takes two Next calls and lands on the third. Row -1, sent
// when no cell is current, is ignored.
void TfrmEditarBotonPanelPersonalizable::UbicarFila(int Fila) {
  const int tipo = TipoActual();
  TMemTable* t = Estado.TablaDe(tipo);
  if (!t || Fila < 0) return;
  t->First();
  for (int i = 0; i < Fila && !t->Eof(); ++i) t->Next();
  edTexto->setText(Estado.TextoPropuesto(tipo));
  if (tipo == 9) sedValor->setValue(Estado.CuotasActuales());
}

// LlenarGrilla selects its row with m_llenando set, so UbicarFila does not run and the text is
// proposed here. A search without matches leaves the text as it was.
void TfrmEditarBotonPanelPersonalizable::edBuscarChange(const QString& Texto) {
  const int tipo = TipoActual();
  if (!Estado.TablaDe(tipo)) return;
  Estado.Filtrar(tipo, Texto);
  LlenarGrilla();
  // The list moved to its first row: its text is proposed, as any move does.
  if (!Estado.IdActual(tipo).isEmpty()) {
    edTexto->setText(Estado.TextoPropuesto(tipo));
    if (tipo == 9) sedValor->setValue(Estado.CuotasActuales());
  }
}

// Kind 9 also changes the value from code and arrives here; the test leaves its text untouched.
void TfrmEditarBotonPanelPersonalizable::sedValorChange(double Valor) {
  if (TipoActual() == 6) edTexto->setText(Estado.TextoPropuesto(6, Valor));
}

void TfrmEditarBotonPanelPersonalizable::lbListasSelectionChange() {
  if (QListWidgetItem* i = lbListas->currentItem()) edTexto->setText(i->text());
}

void TfrmEditarBotonPanelPersonalizable::actOKExecute() { done(mrOk); }
void TfrmEditarBotonPanelPersonalizable::actCancelExecute() { done(mrCancel); }

// The button is written before the base class ends the window, so EditarBotonPanel finds it
// updated when the modal run returns.
void TfrmEditarBotonPanelPersonalizable::done(int Resultado) {
  FormClose(Resultado);
  TfrmBase::done(Resultado);
}

// Any result but mrOk leaves the button as it was. Boton is a QPointer and reads null if the
// button was destroyed while the window was open.
void TfrmEditarBotonPanelPersonalizable::FormClose(int Resultado) {
  if (Resultado != mrOk || !Boton) return;
  const int tipo = TipoActual();
  Boton->ShortCut = cbAccesoRapido->currentText();
  Boton->Value = sedValor->value();
  Boton->setText(edTexto->text());
  AsignarTag(Boton, tipo);
  Boton->Color = QColorAColorPanel(ColorElegido);
  // Kinds without a record store an empty hint, so changing a button from kind 0 to 6 does not
  // leave the old product's id behind.
  const bool conRegistro = (tipo >= 0 && tipo <= 5) || tipo == 9;
  AsignarHintBoton(Boton, conRegistro ? Estado.IdActual(tipo) : QString());
  // Must follow the writes above, because the action takes its shortcut, hint and caption from the
  // button.
  if (QAction* a = Boton->Accion) {
    a->setShortcut(TextoAAtajo(Boton->ShortCut));
    a->setToolTip(HintBoton(Boton));
    a->setText(Boton->text());
    a->setData(tipo);
  }
}

// The fields are set before the modal run because FormShow reads them on the first show. With a
// null Boton the window opens but changes nothing. The colours are refreshed after a cancel too.
void EditarBotonPanel(TPanelPersonalizable& Panel, TBotonPanel* Boton, QWidget* Padre) {
  TfrmEditarBotonPanelPersonalizable w(Padre);
  AplicarTemaFormulario(&w, true);
  w.Boton = Boton;
  w.ListaAcciones = Panel.ActionList;
  w.PestaniaActual = Panel.PestaniaActual();
  EjecutarModal(w);
  Panel.ActualizarColoresBotones();
}
