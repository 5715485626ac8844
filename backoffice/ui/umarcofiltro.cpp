/*
 * Builds the filter frame of a back-office tab and keeps its height right while the frame opens
 * and closes. The constructor fills the panel, hangs it in the scrolling area and adds the search
 * line beneath. After that the code runs on two occasions: a resize of the panel, caught by the
 * event filter, and a change in the sideways bar's range. Both end in AjustarAlto. The second row
 * has no switch of its own: it follows from the panel being taller than kAltoFiltroCerrado.
 */
#include "backoffice/ui/umarcofiltro.h"

#include "backoffice/ui/upestana_comun.h"
#include "backoffice/ui/upestanaventas.h"

#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

TMarcoFiltro::TMarcoFiltro(QWidget* Pestana, QVBoxLayout* Raiz, const TNombresMarcoFiltro& Nombres) : QObject(Pestana) {
  Desplazable = Nombrado(new QScrollArea(Pestana), Nombres.Desplazable);
  Desplazable->setFrameShape(QFrame::NoFrame);
  Desplazable->setWidgetResizable(true);
  Desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Panel = Nombrado(new QGroupBox(Pestana), Nombres.Panel);
  // setFixedHeight sets the minimum and the maximum together, and AjustarAlto reads the maximum,
  // so code that opens or closes the panel must change its height the same way.
  Panel->setFixedHeight(kAltoFiltroCerrado);
  auto* filtro = new QVBoxLayout(Panel);
  filtro->setContentsMargins(6, 4, 6, 4);
  filtro->setSpacing(4);
  filtro->setAlignment(Qt::AlignTop);
  auto* fila1 = new QHBoxLayout;
  fila1->setSpacing(4);
  Desde = Nombrado(new QDateEdit(Panel), Nombres.Desde);
  Hasta = Nombrado(new QDateEdit(Panel), Nombres.Hasta);
  for (QDateEdit* d : {Desde, Hasta}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yy"));
    d->setDate(QDate::currentDate());
  }
  Desde->setToolTip(QStringLiteral("Desde"));
  Hasta->setToolTip(QStringLiteral("Hasta"));
  if (Nombres.MostrarConMenu) {
    auto* boton = Nombrado(new QToolButton(Panel), Nombres.Mostrar);
    boton->setText(QStringLiteral("Mostrar"));
    boton->setPopupMode(QToolButton::MenuButtonPopup);
    boton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Mostrar = boton;
  } else {
    Mostrar = Nombrado(new QPushButton(QStringLiteral("Mostrar"), Panel), Nombres.Mostrar);
  }
  Mas = Nombrado(new QPushButton(QStringLiteral("…"), Panel), Nombres.Mas);
  Mas->setToolTip(QStringLiteral("Más filtros"));
  Mas->setFixedWidth(32);
  fila1->addWidget(Desde);
  fila1->addWidget(Nombrado(new QLabel(QStringLiteral("-"), Panel), Nombres.Guion));
  fila1->addWidget(Hasta);
  fila1->addWidget(Mostrar);
  fila1->addWidget(Mas);
  fila1->addStretch(1);
  filtro->addLayout(fila1);

  FilaMas = Nombrado(new QWidget(Panel), Nombres.FilaMas);
  CapaFilaMas = new QHBoxLayout(FilaMas);
  CapaFilaMas->setContentsMargins(0, 0, 0, 0);
  CapaFilaMas->setSpacing(6);
  filtro->addWidget(FilaMas);
  FilaMas->setVisible(false);
  // FilaMas must exist by now: the filter uses it on the panel's first resize, which setWidget can
  // already cause.
  Panel->installEventFilter(this);
  Desplazable->setWidget(Panel);
  connect(Desplazable->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { AjustarAlto(); });
  AjustarAlto();
  Raiz->addWidget(Desplazable);

  EtiquetaBuscar = Nombrado(new QLabel(Nombres.TituloBuscar, Pestana), Nombres.Etiqueta);
  Buscar = Nombrado(new QLineEdit(Pestana), Nombres.Buscar);
  Buscar->setClearButtonEnabled(true);
  auto* filaBuscar = new QHBoxLayout;
  filaBuscar->setContentsMargins(6, 0, 6, 0);
  filaBuscar->setSpacing(6);
  filaBuscar->addWidget(EtiquetaBuscar);
  filaBuscar->addWidget(Buscar, 1);
  Raiz->addLayout(filaBuscar);
}

bool TMarcoFiltro::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The second row shows only while the panel is open: a collapsed panel would squeeze it.
  if (Objeto == Panel && Evento->type() == QEvent::Resize) {
    FilaMas->setVisible(Panel->height() > kAltoFiltroCerrado);
    AjustarAlto();
  }
  return QObject::eventFilter(Objeto, Evento);
}

// maximumHeight is the height asked for, known even before the panel has been resized to it. A
// panel fixed at 70 with a bar 15 high gives an area of 85, or 70 while the row fits and the bar's
// maximum is 0.
void TMarcoFiltro::AjustarAlto() {
  const QScrollBar* barra = Desplazable->horizontalScrollBar();
  const int alto = Panel->maximumHeight() + (barra->maximum() > 0 ? barra->sizeHint().height() : 0);
  // Skipped when nothing changes, since a new height can bring on the same events that lead here.
  if (Desplazable->height() != alto) Desplazable->setFixedHeight(alto);
}
