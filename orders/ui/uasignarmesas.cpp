/*
 * Shows which tables the chosen waiter holds and lets the user move tables in and out of that set.
 * Both lists are projections of Asignacion: a click collects the selected numbers, changes
 * Asignacion for the chosen waiter, then calls LlenarListas to rebuild both lists from it. The
 * entries of cbVendedores carry the waiter's id as their data, and that id is the key used to look
 * up and change the assignment. Creation has a fixed order: the file, the controls, the waiters,
 * the signals and then the first fill.
 */
#include "orders/ui/uasignarmesas.h"

#include "data/ganchos.h"
#include "data/globales_balanza.h"
#include "data/globales_memoria.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/unombrado.h"
#include "platform/excepcion.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QListWidget* ListaMesas(QWidget* Padre, const char* Nombre) {
  auto* l = Nombrado(new QListWidget(Padre), Nombre);
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setMinimumSize(150, 260);
  // Table numbers picked by touch as often as by mouse: rows large enough for a finger.
  QFont letra = l->font();
  // A font set in pixels reports a point size of -1, and one set in points a pixel size of -1, so
  // the unit in use is scaled: 9 points become 13.5, 13 pixels become 19.
  if (letra.pointSizeF() > 0) letra.setPointSizeF(letra.pointSizeF() * 1.5);
  else if (letra.pixelSize() > 0) letra.setPixelSize(letra.pixelSize() * 3 / 2);
  l->setFont(letra);
  l->setSpacing(2);
  return l;
}

TThemeButton* BotonMover(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = Nombrado(new TThemeButton(Padre), Nombre);
  b->setText(Texto);
  b->setFixedSize(64, 44);
  b->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  return b;
}

void LlenarLista(QListWidget* Lista, const QList<int>& Mesas) {
  // Clearing deletes the old items and their selection, so callers read the selection before
  // refilling.
  Lista->clear();
  for (int t : Mesas) {
    auto* item = new QListWidgetItem(QString::number(t), Lista);
    // The number is kept as data too, so Seleccionadas reads an int back without parsing the
    // caption.
    item->setData(Qt::UserRole, t);
  }
}

QList<int> Seleccionadas(const QListWidget* Lista) {
  QList<int> r;
  // In the list's order, whatever order they were picked in.
  for (int i = 0; i < Lista->count(); ++i)
    if (Lista->item(i)->isSelected()) r << Lista->item(i)->data(Qt::UserRole).toInt();
  return r;
}

}  // namespace

TfrmAsignarMesas::TfrmAsignarMesas(QWidget* parent) : TfrmBase(parent) { FormCreate(); }

TfrmAsignarMesas::~TfrmAsignarMesas() { FormDestroy(); }

void TfrmAsignarMesas::FormCreate() {
  setObjectName(QStringLiteral("frmAsignarMesas"));
  setWindowTitle(QStringLiteral("Asignar Mesas"));
  setMinimumSize(520, 480);
  // The file first: a damaged one ends the creation before anything is built.
  Archivo = ArchivoAsignarMesas();
  Asignacion.Cargar(Archivo);

  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("ASIGNAR MESAS"));
  raiz->addWidget(Header);

  auto* cuerpo = new QGridLayout;
  cuerpo->setContentsMargins(24, 16, 24, 16);
  cuerpo->setHorizontalSpacing(16);
  lblPendientes = Nombrado(new QLabel(QStringLiteral("Sin asignar:"), this), "lblPendientes");
  lblAsignados = Nombrado(new QLabel(QStringLiteral("Asignado a:"), this), "lblAsignados");
  cbVendedores = Nombrado(new TMostrovaLiteComboBox(this), "cbVendedores");
  cbVendedores->setMinimumHeight(36);
  lbPendientes = ListaMesas(this, "lbPendientes");
  lbAsignados = ListaMesas(this, "lbAsignados");
  lblPendientes->setBuddy(lbPendientes);
  lblAsignados->setBuddy(cbVendedores);
  btnAgregar = BotonMover(this, "btnAgregar", QStringLiteral("->"));
  btnSacar = BotonMover(this, "btnSacar", QStringLiteral("<-"));
  auto* botones = new QVBoxLayout;
  botones->addStretch(1);
  botones->addWidget(btnAgregar);
  botones->addWidget(btnSacar);
  botones->addStretch(1);
  cuerpo->addWidget(lblPendientes, 0, 0);
  cuerpo->addWidget(lblAsignados, 0, 2);
  cuerpo->addWidget(cbVendedores, 1, 2);
  // The left list spans rows 1 and 2, level with the combo and the right list together; row 2
  // takes the spare height.
  cuerpo->addWidget(lbPendientes, 1, 0, 2, 1);
  cuerpo->addLayout(botones, 2, 1);
  cuerpo->addWidget(lbAsignados, 2, 2);
  cuerpo->setRowStretch(2, 1);
  raiz->addLayout(cuerpo, 1);

  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  // A write that fails is told here and the window stays open, the changes still in memory.
  connect(actGrabar, &QAction::triggered, this, [this] {
    // Qt does not support exceptions leaving a slot, so the error is caught here rather than in
    // actGrabarExecute, whose done call is skipped by the throw.
    try {
      actGrabarExecute();
    } catch (const std::exception& e) {
      MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    }
  });
  connect(actCancelar, &QAction::triggered, this, &TfrmAsignarMesas::actCancelarExecute);
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  EnlazarFooter(Footer, actGrabar, actCancelar);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  raiz->addWidget(Footer);

  // The active waiters, each carried by its record.
  CargarTablaEnMemoria(QStringLiteral("Vendedores"), tblVendedores);
  Vendedores = TListaVendedores::Create();
  const int cId = tblVendedores.IndiceCampo(QStringLiteral("id"));
  const int cActivo = tblVendedores.IndiceCampo(QStringLiteral("bActivo"));
  const int cApellido = tblVendedores.IndiceCampo(QStringLiteral("sApellido"));
  const int cNombre = tblVendedores.IndiceCampo(QStringLiteral("sNombre"));
  // Without the id or bActivo column no waiter is offered; a missing name column just leaves that
  // part of the caption blank.
  if (cId >= 0 && cActivo >= 0) {
    for (int fila = 0; fila < tblVendedores.RecordCount(); ++fila) {
      if (tblVendedores.ValorEnFila(fila, cActivo).toString() != QLatin1String("T")) continue;
      auto v = std::make_unique<TVendedores>();
      v->id = tblVendedores.ValorEnFila(fila, cId).toString();
      const QString apellido = cApellido >= 0 ? tblVendedores.ValorEnFila(fila, cApellido).toString() : QString();
      const QString nombre = cNombre >= 0 ? tblVendedores.ValorEnFila(fila, cNombre).toString() : QString();
      v->sapellido = apellido;
      v->snombre = nombre;
      // Trimming drops the separator when one part is missing: surname "A" with no first name
      // gives "A ", trimmed to "A". The entry is added before the move below, which leaves v null.
      cbVendedores->AgregarItem(v->id.Valor(), (apellido + QLatin1Char(' ') + nombre).trimmed());
      Vendedores->Add(std::move(v));
    }
  }
  // Chosen before currentIndexChanged is connected, so creation fills the lists once, through the
  // call below, and not for each step of loading the combo.
  if (cbVendedores->count() > 0) cbVendedores->setCurrentIndex(0);
  connect(cbVendedores, &QComboBox::currentIndexChanged, this, &TfrmAsignarMesas::cbVendedoresChange);
  connect(btnAgregar, &QAbstractButton::clicked, this, &TfrmAsignarMesas::btnAgregarClick);
  connect(btnSacar, &QAbstractButton::clicked, this, &TfrmAsignarMesas::btnSacarClick);
  LlenarListas();
  AplicarTemaFormulario(this);
}

void TfrmAsignarMesas::FormDestroy() {
  if (Vendedores) Vendedores->Clear();
}

QStringList TfrmAsignarMesas::IdsVendedores() const {
  QStringList ids;
  for (int i = 0; i < cbVendedores->count(); ++i) ids << cbVendedores->itemData(i).toString();
  return ids;
}

QString TfrmAsignarMesas::IdVendedorSeleccionado() const {
  return cbVendedores->currentIndex() < 0 ? QString() : cbVendedores->currentData().toString();
}

void TfrmAsignarMesas::LlenarListas() {
  int desde = 0, hasta = 0;
  // The range is asked for at each refill; with no waiter selected the right list stays empty
  // while the left one is still filled.
  ObtenerRangoMesas(desde, hasta);
  LlenarLista(lbPendientes, Asignacion.Pendientes(IdsVendedores(), desde, hasta));
  const QString id = IdVendedorSeleccionado();
  LlenarLista(lbAsignados, id.isEmpty() ? QList<int>() : Asignacion.Asignadas(id, desde, hasta));
}

void TfrmAsignarMesas::cbVendedoresChange() { LlenarListas(); }

void TfrmAsignarMesas::btnAgregarClick() {
  // The numbers are copied out before LlenarListas destroys the items they come from. With nothing
  // selected or no waiter the click changes nothing.
  const QList<int> mesas = Seleccionadas(lbPendientes);
  const QString id = IdVendedorSeleccionado();
  if (mesas.isEmpty() || id.isEmpty()) return;
  Asignacion.Agregar(id, mesas);
  LlenarListas();
}

void TfrmAsignarMesas::btnSacarClick() {
  const QList<int> mesas = Seleccionadas(lbAsignados);
  const QString id = IdVendedorSeleccionado();
  if (mesas.isEmpty() || id.isEmpty()) return;
  Asignacion.Sacar(id, mesas);
  LlenarListas();
}

void TfrmAsignarMesas::actGrabarExecute() {
  Asignacion.Grabar(Archivo);
  // Reached after a write that did not raise, so mrOk tells the caller that the new assignment was
  // written.
  done(mrOk);
}

void TfrmAsignarMesas::actCancelarExecute() { done(mrCancel); }
