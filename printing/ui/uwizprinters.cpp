/*
 * Builds and runs the printer window, where listing, test printing and scanning each work on one
 * of its two lists. Showing the window queues a refresh that fills the installed list, and the
 * name in column 0 of the selected row decides what a test print goes to. A scan runs in its own
 * thread and reaches the widgets through callbacks that capture the window, so it has to end
 * before the widgets do. For that reason both done() and the destructor go through
 * DetenerBusqueda.
 */
#include "printing/ui/uwizprinters.h"

#include "data/ganchos.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ucursorocupado.h"
#include "kit/unombrado.h"
#include "platform/excepcion.h"
#include "printing/ucupones.h"
#include "printing/ui/uimprimirpruebagrafica.h"

#include <QAction>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

TThemeButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = Nombrado(new TThemeButton(Padre), Nombre);
  b->setText(Texto);
  b->setMinimumHeight(40);
  b->setMinimumWidth(160);
  b->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  return b;
}

QTreeWidget* Lista(QWidget* Padre, const char* Nombre, const QStringList& Columnas) {
  auto* l = Nombrado(new QTreeWidget(Padre), Nombre);
  l->setHeaderLabels(Columnas);
  l->setRootIsDecorated(false);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setSelectionBehavior(QAbstractItemView::SelectRows);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return l;
}

QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto, bool Negrita) {
  auto* e = Nombrado(new QLabel(Texto, Padre), Nombre);
  if (Negrita) {
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
  }
  return e;
}

}  // namespace

TfrmWizprinters::TfrmWizprinters(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmWizprinters"));
  setWindowTitle(QStringLiteral("Asistente de comanderas"));
  resize(860, 560);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("Asistente de comanderas"));
  l->addWidget(Header);

  auto* cuerpo = new QVBoxLayout();
  cuerpo->setContentsMargins(12, 12, 12, 12);
  cuerpo->setSpacing(8);
  l->addLayout(cuerpo, 1);

  lblInstalados = Etiqueta(this, "lblInstalados", QStringLiteral("Dispositivos Instalados:"), true);
  cuerpo->addWidget(lblInstalados);
  QStringList columnas{QStringLiteral("Nombre"), QStringLiteral("Estado"), QStringLiteral("Principal")};
  // Twelve columns result: three fixed ones, then C1 at index 3 up to C9 at index 11. The order
  // has to match what TFilaImpresora::Columnas returns, and the name must stay in column 0, where
  // the refresh and the test print read it.
  for (int i = 1; i <= 9; ++i) columnas << QStringLiteral("C%1").arg(i);
  ListView1 = Lista(this, "ListView1", columnas);
  ListView1->setColumnWidth(0, 220);
  ListView1->setColumnWidth(1, 100);
  ListView1->setColumnWidth(2, 70);
  for (int c = 3; c < columnas.size(); ++c) ListView1->setColumnWidth(c, 36);
  connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] { ListView1SelectItem(); });
  cuerpo->addWidget(ListView1, 3);
  auto* filaInstalados = new QHBoxLayout();
  btnRefrescar = Boton(this, "btnRefrescar", QStringLiteral("Refrescar"));
  btnProbar = Boton(this, "btnProbar", QStringLiteral("Probar Impresora"));
  btnProbar->setVisible(false);
  filaInstalados->addWidget(btnRefrescar);
  filaInstalados->addWidget(btnProbar);
  filaInstalados->addStretch(1);
  cuerpo->addLayout(filaInstalados);
  connect(btnRefrescar, &QAbstractButton::clicked, this, [this] { btnRefrescarClick(); });
  connect(btnProbar, &QAbstractButton::clicked, this, [this] { btnProbarClick(); });

  lblNuevos1 = Etiqueta(this, "lblNuevos1", QStringLiteral("Dispositivos Descubiertos:"), true);
  cuerpo->addWidget(lblNuevos1);
  lbNuevos = Lista(this, "lbNuevos", {QStringLiteral("Nombre"), QStringLiteral("Estado")});
  lbNuevos->setColumnWidth(0, 220);
  cuerpo->addWidget(lbNuevos, 2);
  auto* filaNuevos = new QHBoxLayout();
  btnBuscar = Boton(this, "btnBuscar", QStringLiteral("Buscar"));
  filaNuevos->addWidget(btnBuscar);
  ProgressBar1 = Nombrado(new QProgressBar(this), "ProgressBar1");
  // The bar's value is the host number reported by MostrarAvance, so the range ends at the number
  // of hosts scanned.
  ProgressBar1->setRange(0, kHostsBusqueda);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setVisible(false);
  filaNuevos->addWidget(ProgressBar1, 1);
  lblNuevos = Etiqueta(this, "lblNuevos", QString(), false);
  lblNuevos->setMinimumWidth(70);
  filaNuevos->addWidget(lblNuevos);
  filaNuevos->addStretch(0);
  cuerpo->addLayout(filaNuevos);
  connect(btnBuscar, &QAbstractButton::clicked, this, [this] { btnBuscarClick(); });

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  l->addWidget(Footer);
  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  connect(actOK, &QAction::triggered, this, [this] { actOKExecute(); });
  // Comes last because it uses Footer and themes the widgets created above.
  FormCreate();
}

TfrmWizprinters::~TfrmWizprinters() { DetenerBusqueda(); }

void TfrmWizprinters::FormCreate() {
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    connect(Footer->Guardar, &QAbstractButton::clicked, this, [this] { actOKExecute(); });
  }
  // Themed here: the print-job window opens it without theming it.
  AplicarTemaFormulario(this);
}

// Runs on every show, so a window hidden and shown again lists the printers afresh.
void TfrmWizprinters::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  FormShow();
}

void TfrmWizprinters::FormShow() {
  // Probing the network printers takes up to a second each: the window appears first.
  QTimer::singleShot(0, this, [this] { RefrescarImpresoras(); });
}

QTreeWidgetItem* TfrmWizprinters::FilaSeleccionada() const {
  const QList<QTreeWidgetItem*> s = ListView1->selectedItems();
  return s.isEmpty() ? nullptr : s.first();
}

// The selection is remembered by name, not by row: clear() deletes the rows, so the text is copied
// out first and "antes" must not be used afterwards.
void TfrmWizprinters::RefrescarImpresoras() {
  const QTreeWidgetItem* antes = FilaSeleccionada();
  const QString recordada = antes ? antes->text(0) : QString();
  TCursorOcupado cursor;
  ListView1->clear();
  ListView1->setUpdatesEnabled(false);
  // Turns repainting back on at every exit. Without it, an exception while the rows are gathered
  // would leave the list frozen.
  struct TRedibujar {
    QWidget* w;
    ~TRedibujar() { w->setUpdatesEnabled(true); }
  } redibujar{ListView1};
  for (const TFilaImpresora& f : FilasImpresoras()) {
    auto* item = new QTreeWidgetItem(ListView1, f.Columnas());
    // Selecting the row also fires ListView1SelectItem. If two rows carry the remembered name, the
    // later one ends up selected.
    if (!recordada.isEmpty() && f.Nombre == recordada) ListView1->setCurrentItem(item);
  }
}

void TfrmWizprinters::btnRefrescarClick() { RefrescarImpresoras(); }

// The button is only ever shown here, never hidden again. It can therefore be visible with no row
// selected, for instance after a refresh in which the printer is gone, which is why btnProbarClick
// checks the row itself.
void TfrmWizprinters::ListView1SelectItem() {
  if (FilaSeleccionada()) btnProbar->setVisible(true);
}

void TfrmWizprinters::btnProbarClick() {
  const QTreeWidgetItem* fila = FilaSeleccionada();
  if (!fila) return;
  const QString nombre = fila->text(0);
  // A printer that refuses the job raises: the operator is told, the window stays.
  try {
    // An installed printer gets two tests, the graphic page and then the ESC/POS one; a network
    // printer gets only the second. If the graphic test raises, the ESC/POS test is skipped and a
    // single message is shown.
    if (!EsImpresoraDeRed(nombre)) ImprimirPruebaGrafica(nombre);
    ImprimirPruebaESCPOS(nombre);
  } catch (const std::exception& e) {
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
  }
}

void TfrmWizprinters::btnBuscarClick() {
  // m_busqueda is a QPointer, so it becomes null by itself when the finished scan is freed, and a
  // new scan is then accepted.
  if (m_busqueda || m_cerrando) return;  // one scan at a time; none once closing
  lbNuevos->clear();
  btnBuscar->setEnabled(false);
  TVistaBusqueda v;
  v.MostrarProgreso = [this](bool Visible) { ProgressBar1->setVisible(Visible); };
  v.MostrarAvance = [this](int Host, const QString& Texto) {
    ProgressBar1->setValue(Host);
    lblNuevos->setText(Texto);
  };
  v.MostrarRed = [this](const QString& Texto) { lblNuevos1->setText(Texto); };
  v.AgregarEncontrado = [this](const QString& Direccion, const QString& Estado) {
    new QTreeWidgetItem(lbNuevos, {Direccion, Estado});
  };
  // The probes read their own copy of the network list: the settings may change it meanwhile.
  m_busqueda = new TPINGStarterThread(this, std::move(v), Impresoras, ParametrosBusqueda);
  // Connected before start(), so that even a scan that ends at once enables the button again.
  connect(m_busqueda, &QThread::finished, this, [this] { btnBuscar->setEnabled(true); });
  m_busqueda->start();
}

// Can be called twice, by done() and then by the destructor: the second call finds m_busqueda null
// and returns. m_cerrando is set first because the event loop below still delivers clicks, and one
// on btnBuscar must not start another scan.
void TfrmWizprinters::DetenerBusqueda() {
  m_cerrando = true;
  QPointer<TPINGStarterThread> b = m_busqueda;
  if (!b) return;
  b->Detener();
  // The probes' blocking calls need this thread's events to return; they are served, and
  // dropped, while the scan winds down.
  if (!b->isFinished()) {
    // The state is tested again after connecting, because a scan that ended in between would not
    // emit finished again and the loop would wait forever. The quit is queued to this thread, so
    // one emitted just before exec() is still handled inside it.
    QEventLoop bucle;
    connect(b, &QThread::finished, &bucle, &QEventLoop::quit);
    if (b && !b->isFinished()) bucle.exec();
  }
  // The scan may have freed itself while the loop ran, hence the new check of the pointer.
  // finished is emitted from the thread while it is still winding down, so wait() must come before
  // the delete: destroying a running QThread aborts the program.
  if (b) {
    b->wait();
    delete b.data();
  }
}

// The scan is stopped before the base class closes the window, so the events served meanwhile
// still find it whole.
void TfrmWizprinters::done(int Resultado) {
  DetenerBusqueda();
  TfrmBase::done(Resultado);
}

void TfrmWizprinters::actOKExecute() { done(mrOk); }
