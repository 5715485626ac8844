/*
 * Supplies the common building blocks of the order boards: filter controls, refresh timer, grid
 * setup, row highlighting, bar buttons and footer. Each factory gives its widgets or timer a Qt
 * parent, which owns and deletes them, so callers keep plain pointers. The object names are fixed,
 * so each is meant to occur once per window. No state is shared between the functions; a board
 * places the returned pieces in its layout, connects their signals and starts the timer.
 */
#include "orders/ui/utableros.h"

#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uformbase.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

QComboBox* CrearPeriodoTablero(QWidget* Ventana, const QStringList& Periodos, int Indice, QLabel*& Etiqueta) {
  Etiqueta = new QLabel(QStringLiteral("Pedidos de las ultimas"), Ventana);
  auto* cb = new QComboBox(Ventana);
  cb->setObjectName(QStringLiteral("cbPedidoDesde"));
  cb->addItems(Periodos);
  // The choice is made before the caller receives the combo, so a handler it connects later does
  // not run for this initial value.
  cb->setCurrentIndex(Indice);
  return cb;
}

QLineEdit* CrearBusquedaTablero(QWidget* Ventana, QLabel*& Etiqueta) {
  Etiqueta = new QLabel(QStringLiteral("Filtrar"), Ventana);
  auto* e = new QLineEdit(Ventana);
  e->setObjectName(QStringLiteral("edtBuscar"));
  e->installEventFilter(Ventana);
  return e;
}

QTimer* CrearTimerTablero(QObject* Ventana, std::function<void()> Refrescar) {
  auto* t = new QTimer(Ventana);
  t->setObjectName(QStringLiteral("Timer1"));
  t->setInterval(5000);
  // Ventana is the context object, so the connection ends with it and the callback cannot run on a
  // destroyed board. Refrescar must hold a function, as calling an empty std::function throws.
  QObject::connect(t, &QTimer::timeout, Ventana, [Refrescar] { Refrescar(); });
  return t;
}

void PrepararGrillaTablero(TGrillaConPie* Grilla, bool SoloLectura) {
  Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
  if (SoloLectura) Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The contrast is computed from the highlight colour the grid has at this moment, so call it after
// the theme is applied and again if that colour changes.
void ContrastarSeleccion(TGrillaConPie* Grilla) {
  QPalette p = Grilla->palette();
  p.setColor(QPalette::HighlightedText, ColorFuenteContraste(p.color(QPalette::Highlight)));
  Grilla->setPalette(p);
}

TDelegadoResaltado::TDelegadoResaltado(TGrillaConPie* Grilla, std::function<bool(int Estado)> Resaltar)
    : QStyledItemDelegate(Grilla), grilla_(Grilla), resaltar_(std::move(Resaltar)) {}

// Runs for each cell being drawn, so Resaltar should be quick. The base class goes first because
// it fills the font from the model and would overwrite the bold and underline set here.
void TDelegadoResaltado::initStyleOption(QStyleOptionViewItem* Opcion, const QModelIndex& Indice) const {
  QStyledItemDelegate::initStyleOption(Opcion, Indice);
  if (Opcion->state & QStyle::State_Selected) return;
  const QVariant estado = grilla_->ValorEnFila(Indice.row(), QStringLiteral("iEstado"));
  // The null test matters because toInt() turns a missing state into 0, which Resaltar would then
  // judge as a real state.
  if (!estado.isNull() && resaltar_(estado.toInt())) {
    Opcion->font.setBold(true);
    Opcion->font.setUnderline(true);
  }
}

QToolButton* BotonTablero(QWidget* Padre, const char* Nombre, QAction* Accion, const QString& Texto) {
  auto* b = new QToolButton(Padre);
  b->setObjectName(QLatin1String(Nombre));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The default action supplies the caption and keeps the button in step with its text and enabled
  // state, so Texto is ignored when an action is given.
  if (Accion) b->setDefaultAction(Accion);
  else b->setText(Texto);
  return b;
}

TMostrovaLiteFormFooter* CrearPieTablero(QDialog* Ventana) {
  auto* pie = new TMostrovaLiteFormFooter(Ventana);
  pie->setObjectName(QStringLiteral("Footer"));
  if (pie->Cancelar) pie->Cancelar->hide();
  if (pie->Eliminar) pie->Eliminar->hide();
  // The footer's buttons are tested before use because they are pointers that may be absent.
  if (pie->Guardar) {
    pie->Guardar->setText(QStringLiteral("OK"));
    QObject::connect(pie->Guardar, &QAbstractButton::clicked, Ventana, [Ventana] { Ventana->done(mrOk); });
  }
  return pie;
}
