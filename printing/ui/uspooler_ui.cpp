/*
 * Lists the print jobs of the spool folder and lets the user preview or delete them. Showing the
 * window fills the list, checks the printers once and starts a timer that rebuilds the rows every
 * five seconds; a deletion uses the same refresh. The hidden last column holds each job's file,
 * which ArchivoSeleccionado reads for the preview, for the deletion and for keeping the selection
 * across refreshes. The preview window reads its file when shown, so Archivo must be set before
 * that.
 */
#include "printing/ui/uspooler_ui.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "data/ganchos.h"
#include "printing/utcpprinter.h"
#include "printing/utrabajosspooler.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

inline const QString rsconfirmaeliminartrabajodeimpresion = QStringLiteral("¿Confirma Eliminar el trabajo de impresión?");

// --- TfrmEscPosPreview -----------------------------------------------------------------------

TfrmEscPosPreview::TfrmEscPosPreview(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmEscPosPreview"));
  setWindowTitle(QStringLiteral("Vista Previa de Impresión"));
  resize(520, 600);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  mVistaPrevia = new QPlainTextEdit(this);
  mVistaPrevia->setObjectName(QStringLiteral("mVistaPrevia"));
  mVistaPrevia->setReadOnly(true);
  mVistaPrevia->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Lines are not wrapped, so the columns of a ticket stay as they will be printed even when the
  // window is narrow.
  mVistaPrevia->setLineWrapMode(QPlainTextEdit::NoWrap);
  // FormCreate: the memo's font.
  QFont f(QStringLiteral("Courier New"));
  // If the named font is not installed, the hint asks for another of fixed width, which keeps the
  // columns aligned.
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(16);
  mVistaPrevia->setFont(f);
  // The colours are set explicitly so that the preview looks like paper, black on white, under a
  // dark theme too.
  QPalette p = mVistaPrevia->palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  mVistaPrevia->setPalette(p);
  l->addWidget(mVistaPrevia);
}

void TfrmEscPosPreview::FormShow() {
  mVistaPrevia->clear();
  mVistaPrevia->setPlainText(TextoVistaPreviaArchivo(Archivo.left(255)));
}

void TfrmEscPosPreview::showEvent(QShowEvent* e) {
  TfrmBase::showEvent(e);
  FormShow();
}

// --- TfrmSpooler -----------------------------------------------------------------------------

TfrmSpooler::TfrmSpooler(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmSpooler"));
  setWindowTitle(QStringLiteral("Trabajos de Impresión"));
  resize(800, 420);
  // Carpeta is read at each refresh and Estado at each printer check, so both need a value before
  // the window is shown.
  Carpeta = CarpetaSpooler();
  Estado = [](const QString& n) { return EstadoImpresora(n); };
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QStringLiteral("Trabajos de Impresión"));
  // The header's row: the title bar, and the assistant's button at its right end.
  auto* fila = new QHBoxLayout();
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(0);
  fila->addWidget(Header, 1);
  btnPopup = new QToolButton(this);
  btnPopup->setObjectName(QStringLiteral("btnPopup"));
  btnPopup->setText(QStringLiteral("..."));
  // Stays disabled until InstalarAsistente supplies something to open.
  btnPopup->setEnabled(false);
  fila->addWidget(btnPopup);
  connect(btnPopup, &QToolButton::clicked, this, [this] { btnPopupClick(); });
  l->addLayout(fila);

  lbTrabajos = new QTreeWidget(this);
  lbTrabajos->setObjectName(QStringLiteral("lbTrabajos"));
  lbTrabajos->setRootIsDecorated(false);
  lbTrabajos->setSelectionBehavior(QAbstractItemView::SelectRows);
  lbTrabajos->setSelectionMode(QAbstractItemView::SingleSelection);
  lbTrabajos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lbTrabajos->setHeaderLabels({QStringLiteral("Fecha"), QStringLiteral("Contenido"), QStringLiteral("Impresora"),
                               QStringLiteral("Estado"), QStringLiteral("Usuario"), QStringLiteral("Archivo")});
  for (int c = 0; c < 5; ++c) lbTrabajos->setColumnWidth(c, 150);
  // Column 5 carries the job's file for the code to read; the user sees the first five.
  lbTrabajos->setColumnHidden(5, true);
  // Lets eventFilter catch the Delete key while the list has the focus.
  lbTrabajos->installEventFilter(this);
  connect(lbTrabajos, &QTreeWidget::itemSelectionChanged, this, [this] { ActualizarBotonEliminar(); });
  connect(lbTrabajos, &QTreeWidget::itemDoubleClicked, this, [this] { lbTrabajosDblClick(); });
  l->addWidget(lbTrabajos, 1);

  lblAviso = new QLabel(this);
  lblAviso->setObjectName(QStringLiteral("lblAviso"));
  QFont negrita = lblAviso->font();
  negrita.setBold(true);
  lblAviso->setFont(negrita);
  lblAviso->setVisible(false);
  l->addWidget(lblAviso);

  // FormCreate: the footer's first button deletes, the second is OK, the third is hidden.
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  l->addWidget(Footer);
  if (Footer->Eliminar) {
    // Starts hidden, as no row is selected yet; ActualizarBotonEliminar shows it once one is.
    Footer->Eliminar->setVisible(false);
    connect(Footer->Eliminar, &QAbstractButton::clicked, this, [this] { EliminarTrabajoSpooler(); });
  }
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    connect(Footer->Guardar, &QAbstractButton::clicked, this, [this] { actOKExecute(); });
  }
  if (Footer->Cancelar) Footer->Cancelar->setVisible(false);

  // Escape also runs this action, so leaving by the keyboard stops the timer and returns mrOk,
  // just like the OK button.
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F10)});
  connect(actOK, &QAction::triggered, this, [this] { actOKExecute(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // The timer is only prepared here; FormShow starts it and actOKExecute stops it.
  Timer1->setInterval(5000);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TfrmSpooler::InstalarAsistente(std::function<void(QWidget* Padre)> Abrir) {
  AbrirAsistente = std::move(Abrir);
  // An empty function disables the button again.
  btnPopup->setEnabled(bool(AbrirAsistente));
}

void TfrmSpooler::showEvent(QShowEvent* e) {
  TfrmBase::showEvent(e);
  FormShow();
}

void TfrmSpooler::FormShow() {
  // The first refresh is called directly, since otherwise the list would stay empty until the
  // timer's first tick five seconds later.
  Timer1Timer();
  RevisarImpresoras();
  Timer1->start();
}

QString TfrmSpooler::ArchivoSeleccionado() const {
  QTreeWidgetItem* i = lbTrabajos->currentItem();
  // Qt can keep a current item that is not selected, so both are required before a row counts as
  // chosen.
  if (!i || !i->isSelected()) return QString();
  return i->text(5);
}

void TfrmSpooler::ActualizarBotonEliminar() {
  if (Footer->Eliminar) Footer->Eliminar->setVisible(!ArchivoSeleccionado().isEmpty());
}

void TfrmSpooler::Timer1Timer() {
  // The file is noted before clear() destroys the rows, and the new row with the same file is
  // selected again. If the job has gone, nothing is selected and the delete button hides.
  const QString elegido = ArchivoSeleccionado();
  // Painting is held back while the list is emptied and refilled, so the periodic refresh does not
  // flicker.
  lbTrabajos->setUpdatesEnabled(false);
  lbTrabajos->clear();
  for (const TTrabajoSpooler& t : ListarTrabajosSpooler(Carpeta)) {
    auto* i = new QTreeWidgetItem(lbTrabajos, {t.Fecha, t.Contenido, t.Impresora, t.Estado, t.Usuario, t.Archivo});
    if (t.Archivo == elegido) {
      lbTrabajos->setCurrentItem(i);
      i->setSelected(true);
    }
  }
  lbTrabajos->setUpdatesEnabled(true);
  ActualizarBotonEliminar();
}

void TfrmSpooler::RevisarImpresoras() {
  // An empty notice means there is nothing to report, and the label then gives up its space in the
  // window.
  const QString aviso = AvisoImpresorasEnError(ImpresorasARevisar(), Estado);
  lblAviso->setText(aviso);
  lblAviso->setVisible(!aviso.isEmpty());
}

void TfrmSpooler::EliminarTrabajoSpooler() {
  // The name is copied before the question is asked, so a refresh by the timer in the meantime
  // cannot change which file is deleted.
  const QString archivo = ArchivoSeleccionado();
  if (archivo.isEmpty()) return;
  if (MensajeModal(QCoreApplication::applicationName(), rsconfirmaeliminartrabajodeimpresion, TTipoMensaje::Confirmacion,
                   TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  // A file that vanished meanwhile fails quietly; the refresh drops its row.
  (void)QFile::remove(archivo);
  Timer1Timer();
  // The first remaining row is selected and the list takes the focus back, so several jobs can be
  // deleted in a row with the keyboard; eventFilter sees the Delete key only when it goes to the
  // list.
  if (lbTrabajos->topLevelItemCount() > 0) {
    lbTrabajos->setCurrentItem(lbTrabajos->topLevelItem(0));
    lbTrabajos->topLevelItem(0)->setSelected(true);
  }
  lbTrabajos->setFocus();
}

void TfrmSpooler::lbTrabajosDblClick() {
  const QString archivo = ArchivoSeleccionado();
  if (archivo.isEmpty()) return;
  try {
    TfrmEscPosPreview v(this);
    // Must come before the window is run, because its show event already reads the file.
    v.Archivo = archivo;
    (void)EjecutarModal(v);
  } catch (...) {
    // Errors of the preview are not reported.
  }
}

void TfrmSpooler::btnPopupClick() {
  if (AbrirAsistente) AbrirAsistente(this);
}

void TfrmSpooler::actOKExecute() {
  // Stops the refreshes before the window closes; FormShow starts them again if it is shown once
  // more.
  Timer1->stop();
  done(mrOk);
}

bool TfrmSpooler::eventFilter(QObject* o, QEvent* e) {
  // The type is tested before the cast, because only key events may be treated as QKeyEvent.
  // Returning true then keeps the list from handling the key itself.
  if (o == lbTrabajos && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    EliminarTrabajoSpooler();
    return true;
  }
  return TfrmBase::eventFilter(o, e);
}
