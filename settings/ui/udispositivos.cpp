#include "settings/ui/udispositivos.h"

#include "data/globales.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"

#include <QAction>
#include <QBoxLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QMetaObject>
#include <QScopedValueRollback>

namespace {

QListWidget* CrearLista(QGroupBox* Grupo, const char* Nombre) {
  auto* l = new QListWidget(Grupo);
  l->setObjectName(QString::fromLatin1(Nombre));
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* capa = new QVBoxLayout(Grupo);
  capa->addWidget(l);
  return l;
}

QGroupBox* CrearGrupo(QWidget* Padre, const char* Nombre, const QString& Titulo) {
  auto* g = new QGroupBox(Titulo, Padre);
  g->setObjectName(QString::fromLatin1(Nombre));
  return g;
}

}  // namespace

TfrmDispositivos::TfrmDispositivos(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmDispositivos"));
  setWindowTitle(QStringLiteral("Dispositivos"));

  Header = new TMostrovaLiteFormHeader(this);
  Header->AsignarTexto(QStringLiteral("Dispositivos"));

  gbPendientes = CrearGrupo(this, "gbPendientes", QStringLiteral("Pendientes de Autorización"));
  gbAsociados = CrearGrupo(this, "gbAsociados", QStringLiteral("Asociados"));
  gbRechazados = CrearGrupo(this, "gbRechazados", QStringLiteral("Rechazados"));
  lbPendientes = CrearLista(gbPendientes, "lbPendientes");
  lbAsociados = CrearLista(gbAsociados, "lbAsociados");
  lbRechazados = CrearLista(gbRechazados, "lbRechazados");

  Footer = new TMostrovaLiteFormFooter(this);

  auto* cuerpo = new QHBoxLayout;
  cuerpo->setContentsMargins(16, 16, 16, 16);
  cuerpo->setSpacing(12);
  for (QGroupBox* g : {gbPendientes, gbAsociados, gbRechazados}) cuerpo->addWidget(g, 1);
  ApilarEncabezadoCuerpoPie(this, Header, cuerpo, Footer);

  actGuardar = CrearAccion(this, QStringLiteral("actGuardar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  actEliminar = CrearAccion(this, QStringLiteral("actEliminar"), QStringLiteral("Eliminar"), {});
  connect(actGuardar, &QAction::triggered, this, &TfrmDispositivos::actGuardarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmDispositivos::actCancelarExecute);
  connect(actEliminar, &QAction::triggered, this, &TfrmDispositivos::actEliminarExecute);
  EnlazarFooter(Footer, actGuardar, actCancelar);
  connect(Footer->Eliminar, &QAbstractButton::clicked, actEliminar, &QAction::trigger);

  connect(lbPendientes, &QListWidget::itemSelectionChanged, this,
          [this] { SeleccionCambiada(&TfrmDispositivos::lbPendientesSelectionChange); });
  connect(lbAsociados, &QListWidget::itemSelectionChanged, this,
          [this] { SeleccionCambiada(&TfrmDispositivos::lbAsociadosSelectionChange); });
  connect(lbRechazados, &QListWidget::itemSelectionChanged, this,
          [this] { SeleccionCambiada(&TfrmDispositivos::lbRechazadosSelectionChange); });

  // The operator comes for the pending devices.
  lbPendientes->setFocus();
  resize(900, 520);
  AplicarTemaFormulario(this);
  FormCreate();
}

TfrmDispositivos::~TfrmDispositivos() = default;

void TfrmDispositivos::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  CentrarSobre(this, parentWidget());
}

void TfrmDispositivos::FormCreate() {
  m_actual = nullptr;
  CargarDispositivos();
}

void TfrmDispositivos::AgregarLinea(QListWidget* Lista, TWhitelist Entrada) {
  auto* linea = new QListWidgetItem(Entrada.macAddress);
  linea->setData(Qt::UserRole, qulonglong(m_entradas.size()));
  m_entradas.push_back(std::make_unique<TWhitelist>(std::move(Entrada)));
  Lista->addItem(linea);
}

const TWhitelist* TfrmDispositivos::Entrada(QListWidget* Lista, int Fila) const {
  const QListWidgetItem* linea = Lista ? Lista->item(Fila) : nullptr;
  if (!linea) return nullptr;
  const qulonglong i = linea->data(Qt::UserRole).toULongLong();
  return i < m_entradas.size() ? m_entradas[size_t(i)].get() : nullptr;
}

void TfrmDispositivos::CargarDispositivos() {
  QScopedValueRollback<bool> propio(m_cambiandoListas, true);
  for (QListWidget* l : {lbPendientes, lbAsociados, lbRechazados}) l->clear();
  m_entradas.clear();
  TDispositivosListados listados;
  try {
    CargarTablasDispositivos(mtWhitelist, mtPendientes);
    listados = ClasificarDispositivos(mtWhitelist, mtPendientes);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Dispositivos: ") + MensajeDe(e));
    MostrarMensaje(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  for (TWhitelist& e : listados.Asociados) AgregarLinea(lbAsociados, std::move(e));
  for (TWhitelist& e : listados.Rechazados) AgregarLinea(lbRechazados, std::move(e));
  for (TWhitelist& e : listados.Pendientes) AgregarLinea(lbPendientes, std::move(e));
}

void TfrmDispositivos::SeleccionCambiada(void (TfrmDispositivos::*Manejador)()) {
  if (m_cambiandoListas) return;
  // The handler may ask a question and rebuild the lists; a list must not lose its lines in the
  // middle of its own selection change.
  QMetaObject::invokeMethod(this, [this, Manejador] { (this->*Manejador)(); }, Qt::QueuedConnection);
}

void TfrmDispositivos::HacerActual(QListWidget* Lista) {
  m_actual = Lista;
  QScopedValueRollback<bool> propio(m_cambiandoListas, true);
  for (QListWidget* l : {lbPendientes, lbAsociados, lbRechazados})
    if (l != Lista) l->clearSelection();
}

void TfrmDispositivos::lbAsociadosSelectionChange() { HacerActual(lbAsociados); }

void TfrmDispositivos::lbRechazadosSelectionChange() { HacerActual(lbRechazados); }

void TfrmDispositivos::lbPendientesSelectionChange() {
  HacerActual(lbPendientes);
  const QList<QListWidgetItem*> elegidas = lbPendientes->selectedItems();
  if (elegidas.isEmpty()) return;
  const TWhitelist* pendiente = Entrada(lbPendientes, lbPendientes->row(elegidas.first()));
  if (!pendiente) return;
  const int respuesta =
      MostrarMensaje(windowTitle(), QStringLiteral("¿Asociar dispositivo ") + pendiente->macAddress + QStringLiteral("?"),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No);
  if (respuesta != mrYes && respuesta != mrNo) return;
  // The entry goes with the lines the refresh rebuilds.
  const TWhitelist elegido = *pendiente;
  QString error;
  if (!ResolverPendiente(elegido, respuesta == mrYes, mtWhitelist, error))
    MostrarMensaje(QStringLiteral("Error"), error, TTipoDialogo::Error, TBotonDialogo::Ok);
  CargarDispositivos();
}

void TfrmDispositivos::actGuardarExecute() { done(mrOk); }

void TfrmDispositivos::actCancelarExecute() { done(mrCancel); }

void TfrmDispositivos::reject() { actCancelarExecute(); }

void TfrmDispositivos::actEliminarExecute() {
  if (!m_actual) return;
  const QList<QListWidgetItem*> elegidas = m_actual->selectedItems();
  const TWhitelist* e = elegidas.isEmpty() ? nullptr : Entrada(m_actual, m_actual->row(elegidas.first()));
  if (!e) return;
  const QString mac = e->macAddress;
  QString error;
  if (!EliminarDispositivo(mac, m_actual == lbPendientes, error))
    MostrarMensaje(QStringLiteral("Error"), error, TTipoDialogo::Error, TBotonDialogo::Ok);
  m_actual = nullptr;
  CargarDispositivos();
}
