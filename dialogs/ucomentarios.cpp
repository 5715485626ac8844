/*
 * Shows the stored comments in a grid and lets the operator choose one, add one or edit one. Grid
 * and edit dialog share a single table, Comentarios: CargarLista fills it and hands it to the grid
 * on each showing and after each edit. Because the grid has its own selected row, the table is
 * synchronised with it before that row is used, either for editing or for the caller after mrOk.
 */
#include "dialogs/ucomentarios.h"

#include "dialogs/udynform2.h"
#include "dialogs/ueliminados_logica.h"
#include "dialogs/ugrilladataset.h"
#include "dialogs/ucontrolesdialogo.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "data/globales.h"

#include <QAction>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmComentarios::TfrmComentarios(QWidget* parent) : TfrmBase(parent) {
  setWindowTitle(QStringLiteral("Comentarios"));
  resize(679, 328);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("COMENTARIOS"));
  QBoxLayout* capaHeader = FilaEncabezado(Header);
  sbAgregarPromocion = new TThemeButton(Header);
  sbAgregarPromocion->setObjectName(QStringLiteral("sbAgregarPromocion"));
  sbAgregarPromocion->setText(QStringLiteral("+"));
  sbAgregarPromocion->setToolTip(QStringLiteral("Nueva Promocion"));
  sbAgregarPromocion->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  sbEditarPromocion = new TThemeButton(Header);
  sbEditarPromocion->setObjectName(QStringLiteral("sbEditarPromocion"));
  sbEditarPromocion->setText(QStringLiteral("Editar"));
  sbEditarPromocion->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  capaHeader->addWidget(sbAgregarPromocion);
  capaHeader->addWidget(sbEditarPromocion);
  capa->addWidget(Header);

  ProductosGrid = new TGrillaDataSet(this);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  ProductosGrid->DefinirColumnas({{QStringLiteral("sComentario"), QStringLiteral("COMENTARIO")}});
  capa->addWidget(ProductosGrid, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  // This window offers no deletion, so the footer's button is hidden where the footer has one.
  if (Footer->Eliminar) Footer->Eliminar->setVisible(false);
  capa->addWidget(Footer);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  connect(actGrabar, &QAction::triggered, this, &TfrmComentarios::actGrabarExecute);
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmComentarios::actCancelarExecute);
  EnlazarFooter(Footer, actGrabar, actCancelar);
  // Accepting a row inside the grid takes the same path as F10 and the footer's button.
  connect(ProductosGrid, &TGrillaDataSet::Aceptar, actGrabar, &QAction::trigger);
  connect(sbAgregarPromocion, &QAbstractButton::clicked, this, &TfrmComentarios::sbAgregarPromocionClick);
  connect(sbEditarPromocion, &QAbstractButton::clicked, this, &TfrmComentarios::sbEditarPromocionClick);
  AplicarTemaFormulario(this);
}

// A failed load is only written to the log, with no message to the operator; the grid is then
// given the table in whatever state the load left it.
void TfrmComentarios::CargarLista() {
  QString error;
  if (!CargarComentarios(Comentarios, error)) EscribirLogError(QStringLiteral("TfrmComentarios: ") + error);
  ProductosGrid->Cargar(Comentarios);
}

void TfrmComentarios::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CargarLista();
}

void TfrmComentarios::actGrabarExecute() {
  // Must come before done(): the caller finds the chosen comment as the current row of
  // Comentarios.
  ProductosGrid->SincronizarDataSet();
  done(mrOk);
}

void TfrmComentarios::actCancelarExecute() { done(mrCancel); }

void TfrmComentarios::sbAgregarPromocionClick() { EditarComentario(true); }

void TfrmComentarios::sbEditarPromocionClick() {
  // Covers a table that never opened as well as one without rows; Active() is tested first, so
  // IsEmpty() is asked only of an open table.
  if (!Comentarios.Active() || Comentarios.IsEmpty()) return;
  // Done before EditarComentario, which edits the table's current row and detaches the grid from
  // it meanwhile.
  ProductosGrid->SincronizarDataSet();
  EditarComentario(false);
}

// Both commands share this path. A new comment differs in its id item, the last argument of
// Preparar and the function that saves it.
void TfrmComentarios::EditarComentario(bool Nuevo) {
  // The grid does not follow the table while the dialog edits its row.
  Comentarios.DisableControls();
  {
    TfrmDynForm2 dialogo(this);
    // Only a new row gets a fresh GUID; when editing, the id is not among the dialog's items.
    if (Nuevo) dialogo.AgregarItem(new TDynFormItem(CrearGUID(), QStringLiteral("id"), kDynConstante, false, false));
    dialogo.AgregarItem(new TDynFormItem(QStringLiteral("Comentario"), QStringLiteral("sComentario"), kDynTexto, true, true));
    dialogo.Preparar(Nuevo ? QStringLiteral("Nuevo Comentario") : QStringLiteral("Editar Comentario"), &Comentarios,
                     Nuevo ? 1 : 0);
    // Without mrOk neither save function is called.
    if (dialogo.exec() == mrOk) {
      QString error;
      const bool ok = Nuevo ? GuardarComentarioNuevo(Comentarios, error) : GuardarComentarioEditado(Comentarios, error);
      if (!ok) MensajeModal(QStringLiteral("Error"), MensajeErrorComentario(error), TTipoMensaje::Error, TJuegoBotones::Ok);
    }
  }
  // The inner block has ended, so the dialog, which was given a pointer to the table, is already
  // destroyed when the grid starts following it again.
  Comentarios.EnableControls();
  // Runs after a cancel or a failed save too, so the grid is loaded again from the stored comments
  // whatever the outcome.
  CargarLista();
}
