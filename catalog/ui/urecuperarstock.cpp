/*
 * Runs a stock recovery over a product table and shows its entries as they arrive.
 * btnRecuperarClick hangs callbacks on a TRecuperacionStock that move the progress bar, add tree
 * rows and gather the finished entries in Entradas, which btnGuardarRegistroClick writes to a text
 * file. Events are processed during the run, so the window stays responsive and its buttons must
 * be held off meanwhile. AbrirRecuperarStock lends the table, which has to outlive the window.
 */
#include "catalog/ui/urecuperarstock.h"

#include "catalog/ui/umodalcatalogo.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/globales.h"
#include "kit/ucursorocupado.h"
#include "kit/uelegirarchivo.h"
#include "kit/umessagedlg.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

TfrmRecuperarStock::TfrmRecuperarStock(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmRecuperarStock"));
  setWindowTitle(QStringLiteral("Recuperar Stock"));
  // Whoever opens it lets it go: it frees itself when it closes.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(820, 520);
  auto* raiz = new QVBoxLayout(this);
  lvRecuperados = new QTreeWidget(this);
  lvRecuperados->setObjectName(QStringLiteral("lvRecuperados"));
  lvRecuperados->setRootIsDecorated(false);
  lvRecuperados->setColumnCount(4);
  lvRecuperados->setHeaderLabels(
      {QStringLiteral("Producto"), QStringLiteral("Estado"), QStringLiteral("Local"), QStringLiteral("Web")});
  lvRecuperados->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // A tree stretches its last column by default; with that off, the spare width goes to Producto
  // alone.
  lvRecuperados->header()->setStretchLastSection(false);
  lvRecuperados->setColumnWidth(1, 260);
  raiz->addWidget(lvRecuperados, 1);
  pbProgreso = new QProgressBar(this);
  pbProgreso->setObjectName(QStringLiteral("pbProgreso"));
  pbProgreso->setVisible(false);
  raiz->addWidget(pbProgreso);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  btnGuardarRegistro = new QPushButton(QStringLiteral("Guardar Registro"), this);
  btnGuardarRegistro->setObjectName(QStringLiteral("btnGuardarRegistro"));
  btnRecuperar = new QPushButton(QStringLiteral("Recuperar"), this);
  btnRecuperar->setObjectName(QStringLiteral("btnRecuperar"));
  botones->addWidget(btnGuardarRegistro);
  botones->addWidget(btnRecuperar);
  raiz->addLayout(botones);
  connect(btnRecuperar, &QPushButton::clicked, this, &TfrmRecuperarStock::btnRecuperarClick);
  connect(btnGuardarRegistro, &QPushButton::clicked, this, &TfrmRecuperarStock::btnGuardarRegistroClick);
}

TfrmRecuperarStock::~TfrmRecuperarStock() = default;

void TfrmRecuperarStock::btnRecuperarClick() {
  // Does nothing without a table, or while the disabled button shows that a run is under way.
  if (!Productos || !btnRecuperar->isEnabled()) return;
  lvRecuperados->clear();
  Entradas.clear();
  // The run processes events, so a click could otherwise clear Entradas and start a second run
  // inside the first, or save a half-filled record.
  btnRecuperar->setEnabled(false);
  btnGuardarRegistro->setEnabled(false);
  QPointer<TfrmRecuperarStock> yo(this);
  // The row of the entry in progress. Two callbacks hold it by reference, which works because r
  // does not outlive this call.
  QTreeWidgetItem* actual = nullptr;
  TRecuperacionStock r(*Productos);
  r.Inicio = [this](int Total) {
    // A Total of 0 or less gives the range 0 to 0, which QProgressBar shows as a busy indicator.
    pbProgreso->setRange(0, std::max(0, Total));
    pbProgreso->setValue(0);
    pbProgreso->setVisible(true);
    QCoreApplication::processEvents();
  };
  r.Posicion = [this](int i) { pbProgreso->setValue(i); };
  r.Repintar = [] { QCoreApplication::processEvents(); };
  r.EntradaIniciada = [this, &actual](const TEntradaRecuperacion& e) {
    actual = new QTreeWidgetItem(lvRecuperados, {e.Producto});
    lvRecuperados->scrollToItem(actual);
  };
  r.EntradaTerminada = [this, &actual](const TEntradaRecuperacion& e) {
    // An entry that ends without having been announced gets its row here.
    if (!actual) actual = new QTreeWidgetItem(lvRecuperados, {e.Producto});
    actual->setText(1, e.Estado);
    actual->setText(2, TextoStockRecuperacion(e.Local));
    actual->setText(3, TextoStockRecuperacion(e.Web));
    Entradas.append(e);
    // Cleared so that the next entry cannot write over this finished row.
    actual = nullptr;
  };
  QString error;
  {
    // reloj lasts only for this block, so it is gone before an error message is shown.
    TCursorOcupado reloj;
    (void)r.Ejecutar(error);  // the entries came through EntradaTerminada
  }
  // The window deletes itself on closing, which the events processed during the run can bring
  // about, so its members are used below only if it still exists.
  if (!yo) return;
  pbProgreso->setVisible(false);
  btnRecuperar->setEnabled(true);
  btnGuardarRegistro->setEnabled(true);
  // An error does not end the method: the entries already finished stay listed, and the
  // synchronization still follows.
  if (!error.isEmpty()) Informar(QStringLiteral("Error"), error, TTipoDialogo::Error);
  // The lines marked for upload go now.
  VentanaPrincipalCatalogo()->EjecutarSincronizacion();
}

void TfrmRecuperarStock::btnGuardarRegistroClick() {
  TPedidoArchivo pedido;
  pedido.Modo = TModoElegirArchivo::Guardar;
  pedido.Filtros = {QStringLiteral("Archivo de texto (*.txt)")};
  pedido.ExtensionPorDefecto = QStringLiteral("txt");
  const QString archivo = ElegirArchivo(this, pedido);
  // No name means no file was chosen, and nothing is written or reported.
  if (archivo.isEmpty()) return;
  QString error;
  if (!GuardarRegistroRecuperacion(archivo, Entradas, error))
    Informar(QStringLiteral("Error"), QStringLiteral("No se pudo guardar el registro: ") + error, TTipoDialogo::Error);
}

void AbrirRecuperarStock(TMemTable& Productos, QWidget* Padre) {
  auto* v = new TfrmRecuperarStock(Padre);
  QPointer<TfrmRecuperarStock> ventana(v);
  // Only the address is kept. It is set before the window runs, because the recover button does
  // nothing while it is null.
  v->Productos = &Productos;
  RegistrarVistaPantalla(QStringLiteral("recuperarstock"), QStringLiteral("Recuperar Stock"));
  (void)EjecutarModalCatalogo(*v);
  RegistrarVistaPantalla(QStringLiteral("listproductos"), QStringLiteral("Listado de Productos"));
  // Closing freed it already; a runner that ended without closing it leaves it to free here.
  if (ventana) ventana->deleteLater();
}
