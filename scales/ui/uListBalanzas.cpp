/*
 * Shows the registered scales in a dialog where they can be added, edited and deleted. The data
 * lives in the shared ListaBalanzas(), which the constructor loads before filling the list widget,
 * and the row number serves as the index into it. Each confirmed change is written to storage at
 * once and the widget is then rebuilt, so closing the dialog saves nothing more. The edit and
 * delete buttons follow the selection.
 */
#include "scales/ui/uListBalanzas.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "kit/unombrado.h"
#include "scales/uBalanzas.h"
#include "scales/ui/uNuevaBalanza.h"
#include "scales/ui/umodalbalanzas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The themed buttons take the theme's background shape, then the whole window its theme.
void AplicarTemaListaBalanzas(TfrmListBalanzas& Ventana) {
  const QString fondo = ObtenerTema().SVGFondoPrimario();
  for (TThemeButton* b : {Ventana.btnAgregar, Ventana.btnEditar, Ventana.btnEliminar}) b->AsignarFondoSVG(fondo);
  AplicarTemaFormulario(&Ventana);
}

}  // namespace

TfrmListBalanzas::TfrmListBalanzas(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmListBalanzas"));
  setWindowTitle(QStringLiteral("Impresoras de Red"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  resize(460, 420);

  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("Balanzas"));

  auto* barra = new QHBoxLayout;
  barra->setContentsMargins(12, 8, 12, 0);
  // The widget names and captions are plain ASCII, as QLatin1String expects; the buttons appear in
  // the bar in the order of the calls.
  auto boton = [&](const char* Nombre, const char* Texto) {
    auto* b = Nombrado(new TThemeButton(this), Nombre);
    b->setText(QLatin1String(Texto));
    b->setMinimumWidth(96);
    barra->addWidget(b);
    return b;
  };
  btnAgregar = boton("btnAgregar", "Agregar");
  btnEditar = boton("btnEditar", "Editar");
  btnEliminar = boton("btnEliminar", "Eliminar");
  barra->addStretch(1);

  lbBalanzas = Nombrado(new QListWidget(this), "lbBalanzas");
  lbBalanzas->setSelectionMode(QAbstractItemView::SingleSelection);

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  // Changes are saved as they are made, so the footer's own save and delete buttons are hidden
  // where they exist.
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->hide();

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Header);
  raiz->addLayout(barra);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 8, 12, 12);
  cuerpo->addWidget(lbBalanzas);
  raiz->addLayout(cuerpo, 1);
  raiz->addWidget(Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actGuardar, &QAction::triggered, this, &TfrmListBalanzas::actGuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmListBalanzas::actCancelarExecute);
  EnlazarFooter(Footer, actGuardar, actCancelar);
  connect(btnAgregar, &QAbstractButton::clicked, this, &TfrmListBalanzas::btnAgregarClick);
  connect(btnEditar, &QAbstractButton::clicked, this, &TfrmListBalanzas::btnEditarClick);
  connect(btnEliminar, &QAbstractButton::clicked, this, &TfrmListBalanzas::btnEliminarClick);
  connect(lbBalanzas, &QListWidget::itemSelectionChanged, this, &TfrmListBalanzas::HabilitarBotones);

  AplicarTemaListaBalanzas(*this);
  // The list has to be loaded before the widget is filled from it, and the buttons are set last
  // because they depend on the selection.
  CargarBalanzas();
  RefrescarLista();
  HabilitarBotones();
}

void TfrmListBalanzas::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  HabilitarBotones();
}

// Rebuilding the widget drops the selection, so callers run HabilitarBotones afterwards. A scale
// named Caja on COM3 reads "Caja (COM3)".
void TfrmListBalanzas::RefrescarLista() {
  lbBalanzas->clear();
  for (const auto& b : ListaBalanzas())
    if (b) lbBalanzas->addItem(b->nombre + QStringLiteral(" (") + b->conexion + QLatin1Char(')'));
}

void TfrmListBalanzas::HabilitarBotones() {
  // A list widget can keep a current row with nothing selected, so both are tested before the
  // buttons are enabled.
  const bool hay = lbBalanzas->currentRow() >= 0 && !lbBalanzas->selectedItems().isEmpty();
  btnEditar->setEnabled(hay);
  btnEliminar->setEnabled(hay);
}

// A failed save is reported but not undone: the list in memory keeps the change, and a later save
// writes it along with the rest.
void GuardarBalanzasInformando() {
  QString error;
  if (!GuardarBalanzas(error))
    Informar(QStringLiteral("Error"), QStringLiteral("No se pudo guardar la lista de balanzas.\r\n") + error,
             TTipoDialogo::Error);
}

void TfrmListBalanzas::Guardar() { GuardarBalanzasInformando(); }

void TfrmListBalanzas::btnAgregarClick() {
  TfrmNuevaBalanza ventana(this);
  AplicarTemaFormulario(&ventana);
  if (EjecutarModalBalanzas(ventana) == mrOk) {
    // The new record's ownership passes from the window to the shared list. If the window hands
    // over nothing, the list stays as it was.
    if (auto nueva = ventana.TomarNueva()) ListaBalanzas().push_back(std::move(nueva));
    Guardar();
    RefrescarLista();
  }
  HabilitarBotones();
}

void TfrmListBalanzas::btnEditarClick() {
  const int fila = lbBalanzas->currentRow();
  TListaBalanzas& lista = ListaBalanzas();
  // The row may be -1 with no current item, so it is checked against the list before it is used as
  // an index.
  if (fila < 0 || fila >= int(lista.size()) || !lista[size_t(fila)]) return;
  TfrmNuevaBalanza ventana(this);
  AplicarTemaFormulario(&ventana);
  // The window edits the record in the shared list itself, not a copy, so the list must not be
  // resized while the dialog is open.
  TBalanza& registro = *lista[size_t(fila)];
  // The edit window copies what was typed into the record before checking it; a cancelled edit
  // gives the record back, or the next save of another change would store the abandoned values.
  const TBalanza antes = registro;
  ventana.Balanza = &registro;
  ventana.CargarDatosBalanza();
  if (EjecutarModalBalanzas(ventana) == mrOk) {
    Guardar();
    RefrescarLista();
  } else {
    registro = antes;
  }
  HabilitarBotones();
}

void TfrmListBalanzas::btnEliminarClick() {
  const int fila = lbBalanzas->currentRow();
  TListaBalanzas& lista = ListaBalanzas();
  QListWidgetItem* item = lbBalanzas->currentItem();
  // The checks come before the question, because its text needs the item and the erase below needs
  // a valid position.
  if (!item || fila < 0 || fila >= int(lista.size())) return;
  if (MostrarMensaje(QStringLiteral("Eliminar Balanza"),
                     QString::fromUtf8("¿Confirma eliminar la balanza \"") + item->text() + QStringLiteral("\"?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Ok | TBotonDialogo::Cancelar) != mrOk)
    return;
  // Erasing moves the later scales down by one, so the widget is rebuilt before another row number
  // is used.
  lista.erase(lista.begin() + fila);
  Guardar();
  RefrescarLista();
  HabilitarBotones();
}

// Closes with mrOk without saving, since each change was stored when it was made.
void TfrmListBalanzas::actGuardarExecute() { done(mrOk); }
void TfrmListBalanzas::actCancelarExecute() { done(mrCancel); }
// Routes the dialog's own rejection through the cancel action, so the caller receives mrCancel.
void TfrmListBalanzas::reject() { actCancelarExecute(); }

// The result is ignored because cancelling the list does not undo changes already saved.
void AbrirListaBalanzas(QWidget* Padre) {
  TfrmListBalanzas ventana(Padre);
  (void)EjecutarModalBalanzas(ventana);
}
