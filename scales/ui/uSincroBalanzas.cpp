/*
 * Runs one background transfer for each ticked scale. RefrescarBalanzas fills the check list;
 * btnActualizarClick checks the ticked scales, filters the product rows to the selected ones and
 * calls IniciarTrabajo, which copies them into a new thread with a panel of its own. A job's id is
 * the scale's position in ListaBalanzas as text: it keys Trabajos, names the panel and travels on
 * the Cancelar button. Since the threads call back into panels owned by the window, both done and
 * the destructor pass through TerminarTrabajos.
 */
#include "scales/ui/uSincroBalanzas.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "kit/unombrado.h"
#include "scales/uBalanzas.h"
#include "scales/ui/uListBalanzas.h"
#include "scales/ui/umodalbalanzas.h"
#include "scales/usincrobalanzas.h"

#include <QAction>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTituloMensajes = QStringLiteral("Mostrova");

// The window's messages are plain boxes: the operator is told, nothing is asked.
void Avisar(const QString& Texto) { Informar(kTituloMensajes, Texto, TTipoDialogo::Informacion); }

// One job's panel: the progress bar, the scale's name with its Cancelar button, and the log. The
// thread reaches it only through its hand-back, on the main thread.
class TPanelTrabajoSincro final : public QFrame, public IPanelSincroBalanzas {
public:
  // J becomes part of the object names, and PanelTrabajo finds the panel by it: job "2" owns
  // "panel2".
  TPanelTrabajoSincro(const QString& J, const QString& Nombre, QWidget* Padre) : QFrame(Padre) {
    setObjectName(QStringLiteral("panel") + J);
    setFixedHeight(200);
    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);

    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("progressbar") + J);
    Barra->setFixedHeight(30);
    // A range of 0 to 0 shows a busy bar until IniciarProgreso gives the real total.
    Barra->setRange(0, 0);
    Barra->setValue(0);
    auto* margenBarra = new QVBoxLayout;
    margenBarra->setContentsMargins(8, 8, 8, 8);
    margenBarra->addWidget(Barra);
    pila->addLayout(margenBarra);

    auto* titulo = new QFrame(this);
    titulo->setObjectName(QStringLiteral("paneltitulo") + J);
    titulo->setFixedHeight(30);
    auto* fila = new QHBoxLayout(titulo);
    fila->setContentsMargins(0, 0, 0, 0);
    Etiqueta = new QLabel(Nombre, titulo);
    Etiqueta->setContentsMargins(2, 2, 2, 2);
    fila->addWidget(Etiqueta);
    fila->addStretch(1);
    BotonCancelar = new QPushButton(QStringLiteral("Cancelar"), titulo);
    // The tooltip carries the job id, and CancelarTrabajo reads it back from here; any other text
    // would leave the button without a job.
    BotonCancelar->setToolTip(J);
    BotonCancelar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    fila->addWidget(BotonCancelar);
    fila->setSpacing(2);
    pila->addWidget(titulo);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("memo") + J);
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* margenMemo = new QVBoxLayout;
    margenMemo->setContentsMargins(8, 8, 8, 8);
    margenMemo->addWidget(Memo);
    pila->addLayout(margenMemo, 1);
  }

  // A negative total is taken as 0, which leaves the bar in its busy form.
  void IniciarProgreso(int Maximo) override {
    Barra->setRange(0, std::max(0, Maximo));
    Barra->setValue(0);
  }
  // Steps beyond the announced total leave the bar full: at 10 of 10, min(11, 10) stays 10.
  void AvanzarProgreso() override { Barra->setValue(std::min(Barra->value() + 1, Barra->maximum())); }
  void AgregarMensaje(const QString& Linea) override {
    QString texto = Linea;
    // CRLF pairs become single line feeds, so the log gets one break per line whatever ending the
    // message used.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo->appendPlainText(texto);
  }

  QProgressBar* Barra = nullptr;
  QLabel* Etiqueta = nullptr;
  QPushButton* BotonCancelar = nullptr;
  QPlainTextEdit* Memo = nullptr;
};

}  // namespace

TfrmSincroBalanzas::TfrmSincroBalanzas(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmSincroBalanzas"));
  setWindowTitle(QString::fromUtf8("Sincronización Balanzas"));
  resize(720, 600);

  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("SINCRONIZACION BALANZAS"));

  Panel1 = Nombrado(new QWidget(this), "Panel1");
  auto* barra = new QHBoxLayout(Panel1);
  barra->setContentsMargins(12, 8, 12, 8);
  CheckListBox1 = Nombrado(new QListWidget(Panel1), "CheckListBox1");
  CheckListBox1->setFixedHeight(110);
  barra->addWidget(CheckListBox1, 1);
  auto* botones = new QVBoxLayout;
  btnBalanzasRed = Nombrado(new TThemeButton(Panel1), "btnBalanzasRed");
  btnBalanzasRed->setText(QStringLiteral("+"));
  btnBalanzasRed->setToolTip(QStringLiteral("Agregar Balanza"));
  btnActualizar = Nombrado(new TThemeButton(Panel1), "btnActualizar");
  btnActualizar->setText(QStringLiteral("ACTUALIZAR"));
  btnActualizar->setToolTip(QStringLiteral("Actualizar balanza"));
  btnActualizar->setMinimumWidth(120);
  chkEnviarConfiguracion = Nombrado(new QCheckBox(QString::fromUtf8("Enviar Configuración"), Panel1),
                                    "chkEnviarConfiguracion");
  chkEnviarConfiguracion->setChecked(false);
  botones->addWidget(btnBalanzasRed);
  botones->addWidget(btnActualizar);
  botones->addWidget(chkEnviarConfiguracion);
  botones->addStretch(1);
  barra->addLayout(botones);

  sbTrabajos = Nombrado(new QScrollArea(this), "sbTrabajos");
  sbTrabajos->setWidgetResizable(true);
  m_contenedorTrabajos = new QWidget;
  m_pilaTrabajos = new QVBoxLayout(m_contenedorTrabajos);
  m_pilaTrabajos->setContentsMargins(0, 0, 0, 0);
  m_pilaTrabajos->setSpacing(0);
  m_pilaTrabajos->addStretch(1);  // the panels stack from the top
  sbTrabajos->setWidget(m_contenedorTrabajos);

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  if (Footer->Eliminar) Footer->Eliminar->hide();
  // Guardar has no work here, as each tick is saved when it is made.
  if (Footer->Guardar) Footer->Guardar->hide();

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(Header);
  raiz->addWidget(Panel1);
  raiz->addWidget(sbTrabajos, 1);
  raiz->addWidget(Footer);

  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmSincroBalanzas::actCancelarExecute);
  if (Footer->Cancelar) connect(Footer->Cancelar, &QAbstractButton::clicked, this, &TfrmSincroBalanzas::actCancelarExecute);
  connect(btnActualizar, &QAbstractButton::clicked, this, &TfrmSincroBalanzas::btnActualizarClick);
  connect(btnBalanzasRed, &QAbstractButton::clicked, this, &TfrmSincroBalanzas::btnBalanzasRedClick);
  // itemChanged does not tell a click from a change made by code, so m_refrescando keeps a refill
  // from being saved as if the operator had ticked something.
  connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
    if (!m_refrescando) CheckListBox1ClickCheck();
  });

  const QString fondo = ObtenerTema().SVGFondoPrimario();
  for (TThemeButton* b : {btnBalanzasRed, btnActualizar}) b->AsignarFondoSVG(fondo);
  AplicarTemaFormulario(this);

  RefrescarBalanzas();
}

TfrmSincroBalanzas::~TfrmSincroBalanzas() {
  // Closing normally has waited already; a window freed without closing waits here.
  TerminarTrabajos();
}

// Rereads the saved scales and rebuilds the rows with m_refrescando set. A std::exception is
// logged and not passed on, so the flag is still cleared at the end; left set, it would make later
// ticks go unsaved.
void TfrmSincroBalanzas::RefrescarBalanzas() {
  m_refrescando = true;
  try {
    CargarBalanzas();
    CheckListBox1->clear();
    for (const auto& b : ListaBalanzas()) {
      if (!b) continue;
      // A scale "Caja" on "COM3" is listed as "Caja (COM3)".
      auto* item = new QListWidgetItem(b->nombre + QStringLiteral(" (") + b->conexion + QLatin1Char(')'));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(b->checked ? Qt::Checked : Qt::Unchecked);
      CheckListBox1->addItem(item);
    }
  } catch (const std::exception& e) {
    // What was read stays listed.
    EscribirLog(QStringLiteral("Sincronización de balanzas: ") + QString::fromUtf8(e.what()));
  }
  m_refrescando = false;
}

// Copies every row's tick back by position, not just the one that changed, and then saves the
// whole list. The loop ends at the shorter of the two lists.
void TfrmSincroBalanzas::CheckListBox1ClickCheck() {
  TListaBalanzas& lista = ListaBalanzas();
  for (int i = 0; i < CheckListBox1->count() && i < int(lista.size()); ++i)
    if (lista[size_t(i)]) lista[size_t(i)]->checked = CheckListBox1->item(i)->checkState() == Qt::Checked;
  GuardarBalanzasInformando();
}

// The inner block destroys the list window before the refresh. The refresh is needed because
// scales may have been added, edited or removed there.
void TfrmSincroBalanzas::btnBalanzasRedClick() {
  {
    TfrmListBalanzas ventana(this);
    AplicarEncabezado(&ventana);
    RegistrarVistaPantalla(QStringLiteral("configbalanzas"), QStringLiteral("Balanzas"));
    try {
      (void)EjecutarModalBalanzas(ventana);
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Lista de balanzas: ") + QString::fromUtf8(e.what()));
    }
  }
  RegistrarVistaPantalla(QStringLiteral("listproductos"), QStringLiteral("Listado de Productos"));
  RefrescarBalanzas();
}

// Scales are handled in list order and each job starts as soon as its scale passes the checks. A
// return therefore stops only the rest: with scales 0 and 2 ticked and 2 lacking a connection, job
// "0" is already running when the message appears.
void TfrmSincroBalanzas::btnActualizarClick() {
  const QString sinConexion = QString::fromUtf8("Seleccione una método de conexión con la balanza.");
  bool ninguna = true;
  const TListaBalanzas& lista = ListaBalanzas();
  for (size_t i = 0; i < lista.size(); ++i) {
    const TBalanza* b = lista[i].get();
    if (!b || !b->checked) continue;
    // Cleared before the checks, so the closing message appears only when no scale is ticked at
    // all.
    ninguna = false;
    const int modelo = NumeroBalanza(b->modelo);
    const QString letra = QString(ModeloBalanzaPorNumero(modelo).Letra);
    if (modelo == kModeloKretzReportEstandar) {
      Avisar(QStringLiteral("Modelo NO soportado. Utilice las exportaciones de archivo TXT o CSV para importarlos "
                            "desde itegra."));
      return;
    }
    if (b->conexion.trimmed().isEmpty()) {
      Avisar(sinConexion);
      return;
    }
    // Without product rows the scale is passed over silently; ninguna is already false, so the
    // closing message does not appear either.
    if (!TablaProductos.Active() || TablaProductos.IsEmpty()) continue;
    // A filter still in force would hide rows from the count, so it is lifted first.
    TablaProductos.SetFiltered(false);
    int seleccionados = 0;
    for (TablaProductos.First(); !TablaProductos.Eof(); TablaProductos.Next())
      if (TablaProductos.FieldByName(QStringLiteral("Seleccionado")).AsInteger() == 1) ++seleccionados;
    if (seleccionados == 0) {
      Avisar(QStringLiteral("No hay registros seleccionados"));
      return;
    }
    // The filter has to be on while IniciarTrabajo copies the table, because that copy is what the
    // job sends. It is lifted again afterwards for the next scale.
    TablaProductos.SetFilter(QStringLiteral("Seleccionado = 1"));
    TablaProductos.SetFiltered(true);
    TablaProductos.First();
    IniciarTrabajo(QString::number(i), b->nombre, modelo, b->tipo, letra, b->conexion);
    TablaProductos.SetFiltered(false);
  }
  if (ninguna) Avisar(sinConexion);
}

QWidget* TfrmSincroBalanzas::PanelTrabajo(const QString& J) const {
  // Panels are direct children of the container, so the search need not go deeper. A cancelled
  // panel has lost its name and is no longer found.
  return m_contenedorTrabajos->findChild<QWidget*>(QStringLiteral("panel") + J, Qt::FindDirectChildrenOnly);
}

void TfrmSincroBalanzas::IniciarTrabajo(const QString& J, const QString& nombre, int modelo, const QString& tipo,
                                        const QString& letra, const QString& conexion) {
  // The panel, not the thread, marks a scale as busy. It stays after its job has ended, with the
  // log still readable, until CancelarTrabajo takes it away.
  if (PanelTrabajo(J)) {
    Avisar(QStringLiteral("Ya esta en uso la impresora numero ") + J);
    return;
  }
  auto* hilo = new TSincroBalanzasThread(this);
  // Everything the job needs is copied in before start, so the window can refilter its own table
  // while the thread works.
  CopiarDataSet(hilo->TablaProductos, TablaProductos, true);
  hilo->ModeloBalanza = modelo;
  hilo->TipoConexion = tipo;
  hilo->LetraModelo = letra;
  hilo->ConexionBalanza = conexion;
  hilo->IdTrabajo = J;
  hilo->EnviarConfiguracion = chkEnviarConfiguracion->isChecked();
  hilo->Tiempos = Tiempos;
  Trabajos.insert(J, hilo);

  auto* panel = new TPanelTrabajoSincro(J, nombre, m_contenedorTrabajos);
  // The last item of the layout is the stretch; inserting just before it keeps the panels at the
  // top in the order they were started.
  m_pilaTrabajos->insertWidget(m_pilaTrabajos->count() - 1, panel);
  QPushButton* cancelar = panel->BotonCancelar;
  connect(cancelar, &QAbstractButton::clicked, this, [this, cancelar] { CancelarTrabajo(cancelar); });
  // Attached before start, so the job's first message already has a panel to go to.
  hilo->AsignarPanel(panel);
  connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
  hilo->start();
}

// Asks for the stop and removes the panel without waiting for the thread, so the window stays
// responsive. The entry in Trabajos is not removed here.
void TfrmSincroBalanzas::CancelarTrabajo(QObject* Boton) {
  auto* boton = qobject_cast<QWidget*>(Boton);
  if (!boton) return;
  const QString J = boton->toolTip();
  if (TSincroBalanzasThread* hilo = Trabajos.value(J)) {
    hilo->SolicitarDetencion();
    // From here on the job's calls are dropped, so none can reach the panel about to go.
    hilo->AsignarPanel(nullptr);
  }
  if (QWidget* panel = PanelTrabajo(J)) {
    // The click runs inside the panel's own button: the panel goes once it has returned, and its
    // name is free at once for a new job of the same scale.
    panel->setObjectName(QString());
    panel->hide();
    m_pilaTrabajos->removeWidget(panel);
    panel->deleteLater();
  }
}

// A null entry is a job already freed and counts as ended. A thread created but not yet started is
// not finished and so counts as running.
bool TfrmSincroBalanzas::HayTrabajosCorriendo() const {
  for (const auto& hilo : Trabajos)
    if (hilo && !hilo->isFinished()) return true;
  return false;
}

// All jobs are asked to stop before any is waited for, so they wind down side by side and the wait
// is about as long as the slowest one.
void TfrmSincroBalanzas::TerminarTrabajos() {
  for (const auto& hilo : Trabajos)
    if (hilo) hilo->SolicitarDetencion();
  if (HayTrabajosCorriendo()) {
    // The jobs hand their calls to this thread and wait for them: the wait must serve them. The
    // timer only wakes the loop to look again; the stop request ends each job within one reply.
    QEventLoop bucle;
    QTimer mirar;
    connect(&mirar, &QTimer::timeout, &bucle, [this, &bucle] {
      if (!HayTrabajosCorriendo()) bucle.quit();
    });
    mirar.start(10);
    bucle.exec();
  }
  for (const auto& hilo : Trabajos) {
    if (!hilo) continue;
    hilo->AsignarPanel(nullptr);
    // isFinished can turn true just before the thread has really ended; wait closes that gap,
    // since destroying a running QThread aborts the program. Deleting here also drops a
    // deleteLater still pending.
    hilo->wait();
    delete hilo.data();
  }
  // With the map empty a second call does nothing, which matters because done and the destructor
  // both call this method.
  Trabajos.clear();
}

void TfrmSincroBalanzas::actCancelarExecute() { done(mrCancel); }

// Cancelling and closing from the title bar both arrive here, so the jobs have ended before the
// base class closes the window.
void TfrmSincroBalanzas::done(int Resultado) {
  TerminarTrabajos();
  TfrmBase::done(Resultado);
}

void TfrmSincroBalanzas::reject() { actCancelarExecute(); }

void AbrirSincroBalanzas(TMemTable& Productos, QWidget* Padre) {
  TfrmSincroBalanzas ventana(Padre);
  AplicarEncabezado(&ventana);
  // The window works on its own copy, so the filtering in btnActualizarClick does not disturb the
  // caller's table.
  CopiarDataSet(ventana.TablaProductos, Productos, true);
  (void)EjecutarModalBalanzas(ventana);
}
