/*
 * Builds three windows, and in each one the control path is the same: the constructor lays out the
 * widgets, a slot does the work through a free function, and done() closes the window with the
 * result for the caller. In the copy and restore windows, buttons and shortcut keys share one
 * action per command. Their lists show the lines of a QStringList in the same order, so a row
 * number is also the index into that list. The restore window reloads on each showing, while the
 * copy window loads once, in its constructor.
 */
#include "dialogs/ubackups.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uaviso.h"
#include "data/globales.h"
#include "settings/ubackupexterno.h"
#include "settings/uunidades.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTituloError = QStringLiteral("Error");
const QString kTituloInformacion = QStringLiteral("Información");
const QString kTituloRecuperar = QStringLiteral("Recuperar desde Backup");

// The button belongs to Padre, which deletes it. Colours and background are read from the theme at
// the moment of creation.
TThemeButton* CrearBoton(QWidget* Padre, const QString& Texto, bool Primario) {
  const TMostrovaTheme& tema = ObtenerTema();
  auto* b = new TThemeButton(Padre);
  b->setText(Texto);
  b->AsignarFondoSVG(Primario ? tema.SVGFondoPrimario() : tema.SVGFondoSecundario());
  b->AsignarColorTexto(Primario ? tema.ColorTextoBotonPrimario : tema.ColorTexto);
  b->AsignarEspacioTexto(6);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

void Error(const QString& Texto) { MensajeModal(kTituloError, Texto, TTipoMensaje::Error); }

void Informacion(const QString& Texto) { MensajeModal(kTituloInformacion, Texto, TTipoMensaje::Informacion); }

// The windows' frame: the header across the top, then the body's widgets (with their stretch)
// and the buttons at the bottom right, cancel before accept.
void MontarVentana(QWidget* Ventana, QWidget* Encabezado, std::initializer_list<std::pair<QWidget*, int>> Cuerpo,
                   QWidget* Cancelar, QWidget* Aceptar) {
  // The stretch in front takes the spare width and so pushes both buttons to the right edge.
  auto* pie = new QHBoxLayout;
  pie->addStretch(1);
  pie->addWidget(Cancelar);
  pie->addWidget(Aceptar);
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 16);
  // The second value is the share of spare height: with {lbUnidades, 1} and {lbArchivos, 2} the
  // file list grows twice as fast as the drive list, and a label with 0 keeps its own height.
  for (const auto& [widget, estiramiento] : Cuerpo) cuerpo->addWidget(widget, estiramiento);
  cuerpo->addLayout(pie);
  // Building the layout on Ventana installs it there and makes the window the parent of the
  // widgets it holds. Its zero margins let the header reach the window's edges, while the body
  // keeps its own 16 pixels.
  auto* capa = new QVBoxLayout(Ventana);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->setSpacing(0);
  capa->addWidget(Encabezado);
  capa->addLayout(cuerpo, 1);
}

}  // namespace

// --- TfrmBackup --------------------------------------------------------------------------------

TfrmBackup::TfrmBackup(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmBackup"));
  setWindowTitle(QStringLiteral("Haciendo Backup..."));
  // The new flags are added to those the window already has. They are set here, before the first
  // showing, because changing flags on a visible widget hides it.
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(360, 140);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Label1 = new QLabel(QStringLiteral("Haciendo backup"), Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  QFont grande = Label1->font();
  grande.setPointSize(grande.pointSize() + 6);
  grande.setBold(true);
  Label1->setFont(grande);
  Label2 = new QLabel(QStringLiteral("Por favor espere... "), Panel1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  auto* capaPanel = new QVBoxLayout(Panel1);
  capaPanel->addWidget(Label1);
  capaPanel->addWidget(Label2);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  capa->addWidget(Panel1);

  // The work starts a second after the window opens, so that it is painted first.
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TfrmBackup::Timer1Timer);

  AplicarTemaFormulario(this);
}

// The account is whatever RealmLogin holds at the time of the call; zips of other accounts in the
// same folder are not asked for.
int TfrmBackup::DeleteOldBackups(const QString& Carpeta, int Dias) {
  return BorrarBackupsViejos(Carpeta, Dias, RealmLogin);
}

// A show event can come more than once. Before the backup has run, start() simply begins the
// one-second wait again; afterwards m_hecho keeps the timer off, so one window makes one backup.
void TfrmBackup::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CentrarSobre(this, parentWidget());
  if (!m_hecho) Timer1->start();
}

void TfrmBackup::Timer1Timer() {
  // A QTimer repeats until stopped. Without this it would fire again while the error message below
  // runs its own event loop.
  Timer1->stop();
  if (m_hecho) return;
  // Set before the work rather than after it, so that a second call arriving meanwhile returns at
  // the check above.
  m_hecho = true;
  const bool ok = HacerBackupProgramado();
  if (!ok) Error(QStringLiteral("Error Guardando el backup."));
  done(ok ? mrOk : mrCancel);
}

// Before the backup step the call is ignored. After it, a result already set is kept, so a late
// close does not turn mrOk into mrCancel; only mrNone becomes mrCancel.
void TfrmBackup::reject() {
  if (m_hecho) done(result() == mrNone ? mrCancel : result());
}

// --- TfrmBackupExterno -------------------------------------------------------------------------

TfrmBackupExterno::TfrmBackupExterno(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmBackupExterno"));
  setWindowTitle(QStringLiteral("Copiar Backups a disco externo"));
  setFixedSize(480, 360);

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("COPIAR BACKUPS A DISCO EXTERNO"));
  lbUnidades = new QListWidget(this);
  lbUnidades->setObjectName(QStringLiteral("lbUnidades"));
  btnCancelar = CrearBoton(this, QStringLiteral("Cancelar"), false);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnCopiar = CrearBoton(this, QStringLiteral("Copiar"), true);
  btnCopiar->setObjectName(QStringLiteral("btnCopiar"));
  // Stays disabled through both early returns below; the end of the constructor enables it once
  // there are zips and drives.
  btnCopiar->setEnabled(false);

  MontarVentana(this, Header, {{lbUnidades, 1}}, btnCancelar, btnCopiar);

  actCopiar = CrearAccion(this, QStringLiteral("actCopiar"), QStringLiteral("Copiar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCopiar, &QAction::triggered, this, &TfrmBackupExterno::actCopiarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmBackupExterno::actCancelarExecute);
  // The click goes through the action, so the button and F10 run the same slot.
  connect(btnCopiar, &QAbstractButton::clicked, actCopiar, &QAction::trigger);
  connect(btnCancelar, &QAbstractButton::clicked, actCancelar, &QAction::trigger);
  AplicarTemaFormulario(this);

  // Set ahead of the checks, so that result() already reads as cancelled if the constructor
  // returns early.
  setResult(mrCancel);
  CargarBackups();
  if (Backups.isEmpty()) {
    Error(QStringLiteral("No se encontraron archivos de backup. Haga un backup con el botón \"Ahora\" y vuelva a "
                         "intentarlo."));
    return;
  }
  ListarUnidades(Unidades);
  if (Unidades.isEmpty()) {
    Error(QStringLiteral("No se encontraron unidades USB conectadas para hacer el backup externo."));
    return;
  }
  lbUnidades->addItems(Unidades);
  // Preselecting the first drive gives CarpetaDestino a valid row without any click.
  lbUnidades->setCurrentRow(0);
  btnCopiar->setEnabled(true);
  m_utilizable = true;
}

// A window that found nothing to work with is never opened by exec(): the reason was already shown
// during construction, and the caller gets mrCancel as if the operator had declined.
int TfrmBackupExterno::exec() {
  if (!m_utilizable) {
    setResult(mrCancel);
    return mrCancel;
  }
  CentrarSobre(this, parentWidget());
  return TfrmBase::exec();
}

// RealmLogin stands in when RealmEmpresa is empty.
void TfrmBackupExterno::CargarBackups() {
  // The zips of the data folder only: a drive's copies are not copied again. The account is the
  // company's realm (names are matched without regard to letter case).
  Backups = ListarBackupsCuenta(CarpetaBackup(), RealmEmpresa.isEmpty() ? RealmLogin : RealmEmpresa);
}

// The row indexes Unidades, which holds because the list was filled from it in order. With two
// drives the valid rows are 0 and 1; currentRow() is -1 when there is none, and that gives an
// empty path.
QString TfrmBackupExterno::CarpetaDestino() const {
  const int fila = lbUnidades->currentRow();
  if (fila < 0 || fila >= Unidades.size()) return {};
  return CarpetaBackupEnRaiz(ValorLineaUnidad(Unidades.at(fila)));
}

// The failure branches return without done(), so the window stays open and the operator can choose
// another drive or try again.
void TfrmBackupExterno::CopiarBackups() {
  const QString destino = CarpetaDestino();
  if (!CrearCarpetaDestinoBackup(destino)) {
    Error(QStringLiteral("No se pudo crear el directorio de backup."));
    return;
  }
  // The copy runs in this thread and holds up painting, so pending events are processed first to
  // get the notice on the screen. frmAviso may be null, in which case the copy runs without a
  // notice.
  if (frmAviso) {
    frmAviso->Mostrar(QStringLiteral("Copiando..."));
    QCoreApplication::processEvents();
  }
  const int copiados = CopiarBackupsA(Backups, destino, kMaxBackupsACopiar);
  if (frmAviso) {
    frmAviso->hide();
    QCoreApplication::processEvents();
  }
  // Only a count of zero is a failure. If 3 of 4 files were copied, the message below reports 3
  // and the window closes with mrOk.
  if (copiados == 0) {
    Error(QStringLiteral("No se pudo copiar ningún archivo de backup."));
    return;
  }
  // The two-argument arg() replaces both markers in one pass, so a "%1" inside the folder name
  // would be left as it is.
  Informacion(QStringLiteral("Se han copiado %1 archivo(s) correctamente a la carpeta \"%2\".")
                  .arg(QString::number(copiados), destino));
  done(mrOk);
}

void TfrmBackupExterno::actCopiarExecute() {
  // Disabling btnCopiar does not disable actCopiar, so the shortcut needs this check of its own.
  if (!m_utilizable) return;
  CopiarBackups();
}

void TfrmBackupExterno::actCancelarExecute() { done(mrCancel); }

// QDialog also calls reject() when the window is closed from its title bar, so that path ends with
// mrCancel too.
void TfrmBackupExterno::reject() { actCancelarExecute(); }

// --- TfrmRecuperarBackup -----------------------------------------------------------------------

TfrmRecuperarBackup::TfrmRecuperarBackup(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmRecuperarBackup"));
  setWindowTitle(kTituloRecuperar);
  setFixedSize(640, 480);

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("RECUPERAR DESDE BACKUP"));
  lblRealm = new QLabel(this);
  lblRealm->setObjectName(QStringLiteral("lblRealm"));
  lblUnidades = new QLabel(QStringLiteral("Unidad:"), this);
  lbUnidades = new QListWidget(this);
  lbUnidades->setObjectName(QStringLiteral("lbUnidades"));
  lblArchivos = new QLabel(QStringLiteral("Backup (de mas nuevo a mas viejo):"), this);
  lbArchivos = new QListWidget(this);
  lbArchivos->setObjectName(QStringLiteral("lbArchivos"));
  btnCancelar = CrearBoton(this, QStringLiteral("Cancelar"), false);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  btnRecuperar = CrearBoton(this, QStringLiteral("Recuperar"), true);
  btnRecuperar->setObjectName(QStringLiteral("btnRecuperar"));

  MontarVentana(this, Header, {{lblRealm, 0}, {lblUnidades, 0}, {lbUnidades, 1}, {lblArchivos, 0}, {lbArchivos, 2}},
                btnCancelar, btnRecuperar);

  actRecuperar = CrearAccion(this, QStringLiteral("actRecuperar"), QStringLiteral("Recuperar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actRecuperar, &QAction::triggered, this, &TfrmRecuperarBackup::actRecuperarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmRecuperarBackup::actCancelarExecute);
  connect(btnRecuperar, &QAbstractButton::clicked, actRecuperar, &QAction::trigger);
  connect(btnCancelar, &QAbstractButton::clicked, actCancelar, &QAction::trigger);
  AplicarTemaFormulario(this);
  // Nothing is listed yet, so this disables the button and the action until FormShow loads the
  // zips.
  lbArchivosSelect();
}

void TfrmRecuperarBackup::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  FormShow();
  CentrarSobre(this, nullptr);
}

void TfrmRecuperarBackup::FormShow() {
  // The selection handlers are bound after loading, so loading never triggers them twice.
  disconnect(lbUnidades, nullptr, this, nullptr);
  // The null signal and slot match every connection from the list to this window. Repeated
  // showings therefore do not pile up handlers that would each run on one change.
  disconnect(lbArchivos, nullptr, this, nullptr);
  Fuentes = FuentesDeBackup();
  lbUnidades->clear();
  lbUnidades->addItems(Fuentes);
  // The row has to be set before CargarBackups, which reads it to find the source. With the
  // handlers disconnected, the load must be called explicitly.
  lbUnidades->setCurrentRow(0);
  CargarBackups();
  lblRealm->setText(QStringLiteral("Recuperar desde backup para empresa: ") + RealmLogin);
  connect(lbUnidades, &QListWidget::currentRowChanged, this, &TfrmRecuperarBackup::lbUnidadesSelect);
  connect(lbArchivos, &QListWidget::currentRowChanged, this, &TfrmRecuperarBackup::lbArchivosSelect);
}

void TfrmRecuperarBackup::CargarBackups() {
  const int fila = lbUnidades->currentRow();
  const QString raiz = (fila >= 0 && fila < Fuentes.size()) ? ValorLineaUnidad(Fuentes.at(fila)) : QString();
  Backups = ListarBackupsCuenta(CarpetaBackupEnRaiz(raiz), RealmLogin);
  {
    // clear() and setCurrentRow() would otherwise emit currentRowChanged halfway through the
    // refill. The blocker ends with this block, and the view still updates because the model's
    // signals are not blocked.
    const QSignalBlocker bloqueo(lbArchivos);
    lbArchivos->clear();
    lbArchivos->addItems(Backups);
    if (!Backups.isEmpty()) lbArchivos->setCurrentRow(0);
  }
  // The blocked signals did not reach this handler, so it is called by hand; it also covers a
  // source without zips.
  lbArchivosSelect();
}

// Qt keeps the current row and the selection apart: a row can stay current after being deselected,
// and then no file counts as chosen. The range is tested first because item() returns null outside
// it.
QString TfrmRecuperarBackup::ArchivoSeleccionado() const {
  const int fila = lbArchivos->currentRow();
  if (fila < 0 || fila >= Backups.size() || !lbArchivos->item(fila)->isSelected()) return {};
  return Backups.at(fila);
}

void TfrmRecuperarBackup::lbUnidadesSelect() { CargarBackups(); }

void TfrmRecuperarBackup::lbArchivosSelect() {
  const bool hay = !ArchivoSeleccionado().isEmpty();
  // Both are switched, since the click arrives through the button and F10 goes straight to the
  // action.
  btnRecuperar->setEnabled(hay);
  actRecuperar->setEnabled(hay);
}

void TfrmRecuperarBackup::actRecuperarExecute() {
  // Read once, so the question, the restore and the final message all name the same file even if
  // the selection changes.
  const QString archivo = ArchivoSeleccionado();
  if (archivo.isEmpty()) return;
  const TBoton respuesta =
      MensajeModal(kTituloRecuperar,
                   QStringLiteral("¿Recuperar base de datos de la empresa \"%1\" desde el archivo \"%2\"?").arg(RealmLogin, archivo),
                   TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar);
  // Any answer but Ok leaves here, before the database is touched. The window stays open, as it
  // does after a failed restore.
  if (respuesta != TBoton::Ok) return;
  if (!RestaurarBackup(archivo)) {
    Error(QStringLiteral("No se pudo recuperar desde backup."));
    return;
  }
  Informacion(QStringLiteral("Se ha recuperado correctamente el backup de \"%1\" desde \"%2\".").arg(RealmLogin, archivo));
  done(mrOk);
}

void TfrmRecuperarBackup::actCancelarExecute() { done(mrCancel); }

void TfrmRecuperarBackup::reject() { actCancelarExecute(); }
