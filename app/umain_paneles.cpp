// The right-hand tabs of the main window and its quick-access panel.
#include "app/umain_paneles.h"

#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/SmallControls.h"
#include "kit/iconos.h"
#include "kit/ulistaacciones.h"
#include "app/ucomandos.h"
#include "app/uinterfaz_operador.h"
#include "app/umain_notificaciones.h"
#include "app/umain_venta.h"
#include "app/uclima.h"
#include "app/ureloj_principal.h"
#include "data/globales.h"
#include "data/ui/globales_ui.h"
#include "platform/memtable.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/ui/accesosrapidosbutton.h"
#include "settings/variables_configuracion.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The height of the second clock's weather line (its 40-pixel icon and a margin).
constexpr int kAltoClimaPanel8 = 44;

int EnPantalla(const QWidget* w, double Pixeles) {
  // Sizes are written for 96 dots per inch and scaled to the widget's screen: 92 gives 115 at 120
  // dpi and 138 at 144. Without a widget, or with no valid resolution, the size is kept as it is.
  const double ppp = w && w->logicalDpiX() > 0 ? w->logicalDpiX() : 96;
  return int(std::nearbyint(Pixeles * ppp / 96.0));
}

void Registrar(const char* Gancho) {
  // Called where a button needs a hook that nobody installed: the press leaves a line in the log
  // in place of the action.
  EscribirLog(QStringLiteral("Sin instalar: ") + QString::fromLatin1(Gancho));
}
// The width the quick-access buttons have: the box less the vertical scroll bar a long list
// shows, so that the last column is not cut.
int AnchoParaBotones(const QScrollArea* Caja) {
  // The bar's width is taken off even while the bar is hidden, so the number of columns does not
  // change when a longer list makes it appear.
  return Caja->width() - 2 * Caja->frameWidth() - Caja->verticalScrollBar()->sizeHint().width();
}

}  // namespace

bool TPanelesPrincipal::CambiandoDeMesa = false;

// The order matters: InstalarEnlaces uses the customisable panel and the notices object that
// ConstruirPestanias creates. The buttons are not loaded here; that is left to
// CargarPanelAccesoRapido.
TPanelesPrincipal::TPanelesPrincipal(const TMarcoPaneles& M, QObject* Parent) : QObject(Parent), Marco(M) {
  setObjectName(QStringLiteral("PanelesPrincipal"));
  Especiales = TEntradasEspeciales::Crear();
  ConstruirPestanias();
  InstalarEnlaces();
}

// The window's widgets (the buttons among them) are gone before this object, its child.
TPanelesPrincipal::~TPanelesPrincipal() = default;

// Rearranges the frame the window built: its widgets are taken out of the layout, distributed over
// two new tabs, and the tab control becomes the frame's one item. Several widgets of Marco and the
// sale screen itself may be null and are tested before use.
void TPanelesPrincipal::ConstruirPestanias() {
  QWidget* derecha = Marco.pnlAccesoRapido;
  // The frame must arrive with a QVBoxLayout, since the pointer is used below without a test.
  auto* capa = qobject_cast<QVBoxLayout*>(derecha->layout());
  TPantallaVenta* pv = Marco.PantallaVenta;

  pcDerecha = new QTabWidget(derecha);
  pcDerecha->setObjectName(QStringLiteral("pcDerecha"));
  pcDerecha->setDocumentMode(true);
  // Every tab in sight on a narrow panel: long captions are cut short rather than scrolled away.
  pcDerecha->setUsesScrollButtons(false);
  pcDerecha->setElideMode(Qt::ElideRight);
  tabAccesosRapidos = new QWidget;
  tabAccesosRapidos->setObjectName(QStringLiteral("tabAccesosRapidos"));
  tabPanelPersonalizable = new QWidget;
  tabPanelPersonalizable->setObjectName(QStringLiteral("tabPanelPersonalizable"));
  pcDerecha->addTab(tabAccesosRapidos, QStringLiteral("Accesos Rápidos"));
  pcDerecha->addTab(tabPanelPersonalizable, QStringLiteral("Panel Personalizable"));

  // The frame's items leave its layout: the controls go to the first tab, the rows are freed.
  while (QLayoutItem* item = capa->takeAt(0)) {
    // Deleting a layout item does not delete the widget it stood for, so the controls survive and
    // can be moved. A nested row is emptied first and then deleted as an item itself; rows nested
    // deeper are not expected.
    if (QLayout* l = item->layout())
      while (QLayoutItem* hijo = l->takeAt(0)) delete hijo;
    delete item;
  }

  // A new parent hides a widget: each keeps the visibility it had.
  auto mover = [](QWidget* w, QWidget* padre) {
    // isHidden reads the widget's own flag. isVisible would be false for everything in a window
    // not yet on screen, and the widgets would all end up hidden.
    const bool oculto = w->isHidden();
    w->setParent(padre);
    w->setVisible(!oculto);
  };
  auto* v1 = new QVBoxLayout(tabAccesosRapidos);
  v1->setContentsMargins(0, 4, 0, 0);
  auto* reloj = new QHBoxLayout;
  mover(Marco.lblReloj, tabAccesosRapidos);
  mover(Marco.lblFecha, tabAccesosRapidos);
  reloj->addWidget(Marco.lblReloj);
  reloj->addWidget(Marco.lblFecha, 1);
  // Its parent is the first tab, so the notices object and the panel it builds end with that tab.
  Notificaciones = new TNotificacionesPrincipal(tabAccesosRapidos);
  reloj->addWidget(Notificaciones->sbMostrarNotificaciones);
  if (pv && pv->sbMostrarPromociones) {
    mover(pv->sbMostrarPromociones, tabAccesosRapidos);
    reloj->addWidget(pv->sbMostrarPromociones);
  }
  v1->addLayout(reloj);
  if (Marco.pnlClima) {
    mover(Marco.pnlClima, tabAccesosRapidos);
    v1->addWidget(Marco.pnlClima);
  }
  // The quick-access buttons: a scroll box inside pnlBotonesRapidos, whose visibility the
  // promotions and notices panels switch.
  QWidget* rapidos = Marco.pnlBotonesRapidos;
  mover(rapidos, tabAccesosRapidos);
  auto* vr = new QVBoxLayout(rapidos);
  vr->setContentsMargins(0, 0, 0, 0);
  sbBotonesRapidos = new QScrollArea(rapidos);
  sbBotonesRapidos->setObjectName(QStringLiteral("sbBotonesRapidos"));
  sbBotonesRapidos->setFrameShape(QFrame::NoFrame);
  sbBotonesRapidos->setWidgetResizable(true);
  sbBotonesRapidos->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pnlBotones = new QWidget;
  pnlBotones->setObjectName(QStringLiteral("pnlBotones"));
  pnlBotones->setAutoFillBackground(true);
  m_grilla = new QGridLayout(pnlBotones);
  m_grilla->setContentsMargins(0, 0, 0, 0);
  m_grilla->setSpacing(0);
  m_grilla->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  sbBotonesRapidos->setWidget(pnlBotones);
  vr->addWidget(sbBotonesRapidos);
  // This filter lets the background picture be painted in the box; the one on the scroll area
  // below follows its width to recompute the columns.
  pnlBotones->installEventFilter(this);
  sbBotonesRapidos->installEventFilter(this);
  // The buttons, the promotions and the notices are added with the same stretch. A hidden widget
  // takes no room in a layout, so whichever of them is showing gets the whole space.
  v1->addWidget(rapidos, 1);
  if (pv && pv->pnlPromociones) {
    mover(pv->pnlPromociones, tabAccesosRapidos);
    v1->addWidget(pv->pnlPromociones, 1);
  }
  Notificaciones->pnlNotificaciones->setParent(tabAccesosRapidos);
  Notificaciones->pnlNotificaciones->hide();
  v1->addWidget(Notificaciones->pnlNotificaciones, 1);
  // With these two pointers the bell's command can tell whether the promotions are open and can
  // hide or restore the buttons.
  Notificaciones->pnlPromociones = pv ? pv->pnlPromociones : nullptr;
  Notificaciones->pnlBotonesRapidos = rapidos;
  imgPropaganda = new TImagenSVG(tabAccesosRapidos);
  imgPropaganda->setObjectName(QStringLiteral("imgPropaganda"));
  imgPropaganda->AsignarSVG(ObtenerTema().SVGLogo());
  imgPropaganda->AsignarFondo(ObtenerTema().ColorAcento);
  imgPropaganda->AsignarMargenes(16, 16, 16, 16);
  imgPropaganda->setMinimumHeight(120);
  // Starts hidden; LlenarControles hands the image to the sale controls, which can then show it.
  imgPropaganda->hide();
  v1->addWidget(imgPropaganda);

  auto* v2 = new QVBoxLayout(tabPanelPersonalizable);
  v2->setContentsMargins(0, 4, 0, 0);
  Panel8 = new QWidget(tabPanelPersonalizable);
  Panel8->setObjectName(QStringLiteral("Panel8"));
  auto* capa8 = new QVBoxLayout(Panel8);
  auto* reloj1 = new QHBoxLayout;
  mover(Marco.lblReloj1, Panel8);
  mover(Marco.lblFecha1, Panel8);
  // The second clock copies the first one's font, and the temperature below takes the same.
  QFont f = Marco.lblReloj->font();
  Marco.lblReloj1->setFont(f);
  reloj1->addWidget(Marco.lblReloj1);
  reloj1->addWidget(Marco.lblFecha1, 1);
  Marco.lblReloj1->show();
  Marco.lblFecha1->show();
  capa8->addLayout(reloj1);
  // The weather's line under the clock: out of the layout, placed by Panel8Resize.
  if (Marco.lbltempactual1 && Marco.imgClima1) {
    // The bottom margin keeps a free strip of 44 pixels for the icon and the temperature, which no
    // layout places. Without it the clock row would spread over them.
    capa8->setContentsMargins(0, 0, 0, kAltoClimaPanel8);
    mover(Marco.lbltempactual1, Panel8);
    mover(Marco.imgClima1, Panel8);
    Marco.lbltempactual1->setFont(f);
    Marco.lbltempactual1->show();
    Marco.imgClima1->show();
    // Needed only with the weather widgets: they are placed by hand, so each resize of Panel8 has
    // to place them again.
    Panel8->installEventFilter(this);
  } else {
    capa8->setContentsMargins(0, 0, 0, 0);
  }
  v2->addWidget(Panel8);
  PanelPersonalizable1 = new TPanelPersonalizable(tabPanelPersonalizable);
  PanelPersonalizable1->setObjectName(QStringLiteral("PanelPersonalizable1"));
  v2->addWidget(PanelPersonalizable1, 1);

  // The layout was emptied above, so the tabs fill the whole frame.
  capa->addWidget(pcDerecha, 1);
  derecha->installEventFilter(this);
}

void TPanelesPrincipal::InstalarEnlaces() {
  // The window may come without a dispatcher; then no handler is installed, the customisable panel
  // gets no actions, and the bell calls the method directly.
  if (Marco.Comandos) {
    Marco.Comandos->SalirModoEdicionPanel = [this] { PanelPersonalizable1->SalirDeEdicion(); };
    Marco.Comandos->InstalarManejador(QStringLiteral("actMainMostrarNotificaciones"),
                                      [this] { actMainMostrarNotificacionesExecute(); });
    // The panel receives the address of the dispatcher's own list and not a copy, so the
    // dispatcher has to outlive its use there.
    PanelPersonalizable1->ActionList = &Marco.Comandos->ListaAcciones();
  }
  // The bell runs the command, through the window's dispatcher when there is one.
  connect(Notificaciones->sbMostrarNotificaciones, &QAbstractButton::clicked, this, [this] {
    // The direct call is made when there is no dispatcher or when it reports that it ran nothing.
    // When the handler did run, the panel has already been toggled, and a second call would undo
    // it.
    if (!Marco.Comandos || !Marco.Comandos->EjecutarManejador(QStringLiteral("actMainMostrarNotificaciones")))
      actMainMostrarNotificacionesExecute();
  });
  if (Marco.PantallaVenta)
    Marco.PantallaVenta->Enlaces.NotificacionesVisibles = [this] {
      // Answers from the panel's own flag, so open notices count as visible even while the other
      // tab is in front.
      return !Notificaciones->pnlNotificaciones->isHidden();
    };
}

// Asked again on each paint, so a picture set or removed later shows at the next repaint; the
// buttons take their transparency from it only when they are rebuilt.
bool TPanelesPrincipal::HayImagenFondo() const { return Marco.ImagenFondo && !Marco.ImagenFondo->isNull(); }

void TPanelesPrincipal::actMainMostrarNotificacionesExecute() { Notificaciones->actMainMostrarNotificacionesExecute(); }

void TPanelesPrincipal::LlenarControles(TControlesVentaPrincipal& c) {
  // Besides the image, the sale controls receive a function that refers to this object and must
  // not be called once it is gone.
  c.imgPropaganda = imgPropaganda;
  // Barcode-only lookup: the customisable panel offers no products and the advertising shows.
  c.PanelOfreceProductos = [this](bool Ofrece) { PanelPersonalizable1->setVisible(Ofrece); };
}

// --- The quick-access buttons ------------------------------------------------------------------

QList<TAccesosRapidosButton*> TPanelesPrincipal::BotonesAccesoRapido() const {
  QList<TAccesosRapidosButton*> l;
  // The buttons come in the order in which the grid received them, which is the order of the
  // cells.
  for (int i = 0; i < m_grilla->count(); ++i)
    if (auto* b = qobject_cast<TAccesosRapidosButton*>(m_grilla->itemAt(i)->widget())) l << b;
  return l;
}

void TPanelesPrincipal::LimpiarBotonesAccesoRapido() {
  sbBotonesRapidos->hide();
  // The children are listed first and deleted from that list. They are deleted at once, not
  // deferred, so the box is empty before new buttons are added; a button pressed to cause the
  // rebuild is among them.
  const QList<QWidget*> hijos = pnlBotones->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* w : hijos) {
    m_grilla->removeWidget(w);
    delete w;
  }
  sbBotonesRapidos->show();
}

TAccesosRapidosButton* TPanelesPrincipal::CrearBoton(const TCeldaAccesoRapido& Celda, int Tamano, bool Transparente) {
  auto* b = new TAccesosRapidosButton(pnlBotones);
  QFont f = b->font();
  // A font's pixel size must be greater than zero.
  f.setPixelSize(qMax(1, Tamano));
  b->setFont(f);
  b->setFixedSize(AnchoBoton, AltoBoton);
  b->SetTransparente(Transparente);
  b->Tag = Celda.Tag;
  b->SetDibujarFavorito(Celda.DibujarFavorito);
  // A cell without an item gives a button with no text, picture or click action, which just holds
  // its place in the grid.
  if (Celda.Item) {
    b->SetPanelItem(Celda.Item);
    b->setText(Celda.Caption);
    // The entries that open a view repeat their caption as the tooltip; an ordinary item shows its
    // description.
    b->setToolTip(Celda.Vista >= 0 ? Celda.Caption : Celda.Item->Descripcion());
    if (MostrarImagenesEnBotones) b->URLImagen = Celda.Item->URLImagen;
    // Copied into the click function because the cell itself is gone when the rebuild ends.
    const int vista = Celda.Vista;
    connect(b, &QAbstractButton::clicked, this, [this, b, vista] {
      // An ordinary cell has a negative view and falls to the default, where its item's type
      // decides what happens.
      switch (vista) {
        case kVistaFavoritos: FavoritosClick(); break;
        case kVistaFamilias: FamiliasClick(); break;
        case kVistaClientes: TodosLosClientesClick(); break;
        case kVistaRubros: TodosLosRubrosClick(); break;
        default: AccesoRapidoClick(b); break;
      }
    });
  }
  return b;
}

// Rebuilds the whole grid: the old buttons go first, then the lists are read again with the
// current family filter, sizes are recomputed, and one button is made per cell. Changing
// VistaAccesoRapido or the filter shows nothing until this runs.
void TPanelesPrincipal::CargarPanelAccesoRapido() {
  // A rebuild can lead back here through the resize events of the scroll box, which is hidden and
  // shown while it is cleared; the inner call returns without touching the half-built grid.
  if (m_reconstruyendo) return;
  m_reconstruyendo = true;
  struct TFin {
    bool& m;
    // Clears the guard on every way out, an exception included; otherwise one failure would block
    // all later rebuilds.
    ~TFin() { m = false; }
  } fin{m_reconstruyendo};
  ++Reconstrucciones;
  // The buttons let go of their items before the lists that own them are rebuilt.
  for (TAccesosRapidosButton* b : BotonesAccesoRapido()) b->SetPanelItem(nullptr);
  LimpiarBotonesAccesoRapido();
  QPalette p = pnlBotones->palette();
  p.setColor(QPalette::Window, ObtenerTema().ColorFondoSecundario);
  pnlBotones->setPalette(p);
  if (PanelPersonalizable1) PanelPersonalizable1->ListaItems.clear();
  ProductosFiltrados.clear();
  GetNavigationButtons(Listas, FiltroFamiliaAccesoRapido);
  AnchoBoton = EnPantalla(pnlBotones, std::nearbyint(PanelButtonSize * 92));
  AltoBoton = EnPantalla(pnlBotones, std::nearbyint(PanelButtonSize * 92));
  TamanoChico = EnPantalla(pnlBotones, std::nearbyint(PanelButtonSize * 25));
  Especiales = TEntradasEspeciales::Crear();
  // The column count is stored as used, so that the resize check can compare later widths with it.
  ControlsPerLineActual = ControlsPerLine(AnchoParaBotones(sbBotonesRapidos), AnchoBoton);
  const int n = ControlsPerLineActual;
  const int tamano = EnPantalla(pnlBotones, std::nearbyint(13 * PanelButtonSize));
  // The size is held to at least 8 before the zoom is applied. With a button size of 1 at 96 dpi
  // and a zoom of 20, 13 becomes 15.6 and is rounded to 16.
  const int fuente = int(std::nearbyint(qMax(8, std::abs(tamano)) * (1 + ZoomFuentes / 100.0)));
  const bool transparente = HayImagenFondo();
  const std::vector<TCeldaAccesoRapido> celdas =
      ArmarCeldasAccesoRapido(Listas, Especiales, n, VistaAccesoRapido, TOpcionesAccesoRapido::DeConfiguracion());
  // The cells fill the grid row by row: with 4 columns, cell 9 goes to row 2, column 1, counting
  // from 0. The column count divides here, so it must be at least 1.
  for (size_t i = 0; i < celdas.size(); ++i)
    m_grilla->addWidget(CrearBoton(celdas[i], fuente, transparente), int(i) / n, int(i) % n);
  // The guard drops before the resize check, so that a width that changed meanwhile rebuilds once more.
  m_reconstruyendo = false;
  pnlBotonesRapidosResize();
}

void TPanelesPrincipal::pnlBotonesRapidosResize() {
  // Uses the button width of the last rebuild. A resize that leaves the same number of columns
  // costs nothing, as the buttons have a fixed size and stay where they are.
  const int n = ControlsPerLine(AnchoParaBotones(sbBotonesRapidos), AnchoBoton);
  if (n == ControlsPerLineActual) return;
  // Stored before the rebuild, so after a failed one further resizes with the same column count do
  // not repeat the attempt.
  ControlsPerLineActual = n;
  // This runs from the event filter, and an exception must not travel through Qt's event handling,
  // so it ends here in the log.
  try {
    CargarPanelAccesoRapido();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("CargarPanelAccesoRapido: ") + QString::fromUtf8(e.what()));
  }
}

void TPanelesPrincipal::pnlAccesoRapidoResize() {
  const int ancho = Marco.pnlAccesoRapido->width();
  // At most as wide as the quick-access column above it: a fixed width would take the status
  // texts' room in a narrow window, and grow the window with the column.
  if (Marco.pnlSincro) {
    Marco.pnlSincro->setMinimumWidth(0);
    Marco.pnlSincro->setMaximumWidth(qMax(0, ancho));
  }
  imgPropaganda->setMinimumWidth(0);
  imgPropaganda->setMaximumWidth(qMax(0, ancho));
}

void TPanelesPrincipal::Panel8Resize() {
  if (!Panel8 || !Marco.lbltempactual1 || !Marco.imgClima1) return;
  const TPosicionesPanel8 p = PosicionesPanel8(Panel8->width());
  // The top of the strip reserved at the bottom: with a height of 100 it is 56, and an icon 40
  // pixels high goes to 58, centred in the 44.
  const int arriba = Panel8->height() - kAltoClimaPanel8;
  Marco.imgClima1->move(p.ImagenIzquierda, arriba + (kAltoClimaPanel8 - Marco.imgClima1->height()) / 2);
  // The label is fitted to its text first, because its height is used to centre it.
  Marco.lbltempactual1->adjustSize();
  Marco.lbltempactual1->move(p.TemperaturaIzquierda, arriba + (kAltoClimaPanel8 - Marco.lbltempactual1->height()) / 2);
}

bool TPanelesPrincipal::eventFilter(QObject* Objeto, QEvent* Evento) {
  if (Objeto == Panel8 && Evento->type() == QEvent::Resize) Panel8Resize();
  else if (Objeto == sbBotonesRapidos && Evento->type() == QEvent::Resize) pnlBotonesRapidosResize();
  else if (Objeto == Marco.pnlAccesoRapido && Evento->type() == QEvent::Resize) pnlAccesoRapidoResize();
  else if (Objeto == pnlBotones && Evento->type() == QEvent::Paint && HayImagenFondo()) {
    // The window's background picture, stretched to the box.
    QPainter p(pnlBotones);
    p.drawImage(pnlBotones->rect(), *Marco.ImagenFondo);
    // Consumes the event, so the box's own paint handler does not run after the picture. The
    // resize events above are passed on, and the widgets still handle them.
    return true;
  }
  return QObject::eventFilter(Objeto, Evento);
}

void TPanelesPrincipal::AccesoRapidoClick(TAccesosRapidosButton* Sender) {
  TPanelItem* item = Sender ? Sender->PanelItem() : nullptr;
  if (!item) return;
  // Cleared without a rebuild, so the buttons on screen stay as they are until the next one; a
  // family press sets the filter again below.
  FiltroFamiliaAccesoRapido.clear();
  TVentaEnCurso& venta = *Marco.Venta;
  switch (item->Tipo()) {
    case TPanelItem::kProducto: {
      const TPanelItem copia = *item;  // the rebuild a press may cause frees the item
      Marco.Mostrador->ClickBtnPRD(copia, Marco.PantallaVenta ? Marco.PantallaVenta->edtProducto->text() : QString());
      break;
    }
    case TPanelItem::kCliente: {
      const QString id = item->Id();
      // The press leaves the customer table on that customer, and the order hooks run after it. An
      // active table is considered before a delivery order; with neither, moving the table is all
      // that happens.
      venta.Clientes.Locate(QStringLiteral("id"), id);
      if (iCantidadDeMesas > 0 && venta.NumeroMesaActual > 0) {
        if (Enlaces.CrearPedidoDeMesa) Enlaces.CrearPedidoDeMesa(venta.NumeroMesaActual, 4);
        else Registrar("CrearPedidoDeMesa");
      } else if (!venta.idPedidoDelivery.isEmpty()) {
        if (Enlaces.CrearPedidoDelivery) Enlaces.CrearPedidoDelivery();
        else Registrar("CrearPedidoDelivery");
      }
      break;
    }
    case TPanelItem::kFamilia:
      VistaAccesoRapido = kVistaFavoritos;
      // Returns to the favourites view with the filter set to the family pressed; an item without
      // an id stands for "TODAS". The id has to be read before the rebuild, which deletes the
      // pressed button and renews the lists.
      FiltroFamiliaAccesoRapido = item->Id().isEmpty() ? QStringLiteral("TODAS") : item->Id();
      CargarPanelAccesoRapido();
      break;
    case TPanelItem::kEgreso:
    case TPanelItem::kIngreso:
      if (Enlaces.actNuevoMovCajaPanelExecute) Enlaces.actNuevoMovCajaPanelExecute(TPanelItem(*item));
      else Registrar("actNuevoMovCajaPanelExecute");
      break;
    case TPanelItem::kRubro:
      if (Enlaces.actRubroExecute) Enlaces.actRubroExecute(Sender);
      else Registrar("actRubroExecute");
      break;
    default:
      break;
  }
  // From here on neither item nor Sender may be used, since the action above may have rebuilt the
  // panel and deleted them.
  if (Marco.PantallaVenta) Marco.PantallaVenta->EnfocarBuscador();
}

void TPanelesPrincipal::FavoritosClick() {
  VistaAccesoRapido = kVistaFavoritos;
  // Drops the family filter, so the favourites come unfiltered; the three views below leave the
  // filter as it was.
  FiltroFamiliaAccesoRapido.clear();
  CargarPanelAccesoRapido();
}

void TPanelesPrincipal::FamiliasClick() {
  VistaAccesoRapido = kVistaFamilias;
  CargarPanelAccesoRapido();
}

void TPanelesPrincipal::TodosLosClientesClick() {
  VistaAccesoRapido = kVistaClientes;
  CargarPanelAccesoRapido();
}

void TPanelesPrincipal::TodosLosRubrosClick() {
  VistaAccesoRapido = kVistaRubros;
  CargarPanelAccesoRapido();
}

void TPanelesPrincipal::FiltrarProductosPorFamilia(const QString& Familia) {
  // The leading :: selects the free function; without it the method would be looked up instead.
  // The result is only stored: no button changes here, and the next rebuild of the panel empties
  // it.
  ProductosFiltrados = ::FiltrarProductosPorFamilia(Listas.Productos, Familia, CantidadFavoritos);
}
