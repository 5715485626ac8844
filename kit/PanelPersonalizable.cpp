// The customisable panel: its buttons, loading and saving the layout, and the press dispatch.
#include "kit/PanelPersonalizable.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ulistaacciones.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kPropiedadHint = "Hint";
const QString kMensajeGuardando = QStringLiteral(
    "Todavía se está guardando el archivo con los cambios que realizó anteriormente. Por favor espere unos "
    "segundos a que termine e intente de nuevo.");

int Escalar(double Valor, double Factor) { return int(std::nearbyint(Valor * Factor)); }

// A word longer than the button is drawn smaller rather than cut.
void AjustarFuente(QPainter& p, const QRect& r, const QString& Texto) {
  QFont f = p.font();
  for (int i = 0; i < 6; ++i) {
    int mayor = 0;
    for (const QString& palabra : Texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      mayor = qMax(mayor, QFontMetrics(f).horizontalAdvance(palabra));
    if (mayor <= r.width() || f.pointSizeF() <= 6) break;
    f.setPointSizeF(f.pointSizeF() * 0.9);
  }
  p.setFont(f);
}

void PintarTextoBoton(QPainter& p, const QRect& r, const QString& Texto, TColorPanel Fondo) {
  const QRect dentro = r.adjusted(4, 2, -4, -2);
  AjustarFuente(p, dentro, Texto);
  p.setPen(ColorPanelAQColor(ColorContrastePanel(Fondo)));
  p.drawText(dentro, Qt::AlignCenter | Qt::TextWordWrap, Texto);
}
}  // namespace

QString HintBoton(const QObject* Boton) { return Boton ? Boton->property(kPropiedadHint).toString() : QString(); }
void AsignarHintBoton(QObject* Boton, const QString& Hint) {
  if (!Boton) return;
  Boton->setProperty(kPropiedadHint, Hint);
  // The owners' handlers read the hint as the control's tool tip too; the panel never shows it.
  if (auto* w = qobject_cast<QWidget*>(Boton)) w->setToolTip(Hint);
}
QString CaptionBoton(const QObject* Boton) {
  if (auto* b = qobject_cast<const QAbstractButton*>(Boton)) return b->text();
  return Boton ? Boton->property("Caption").toString() : QString();
}

// --- Buttons -----------------------------------------------------------------------------------

TBotonPanel::TBotonPanel(QWidget* parent) : QAbstractButton(parent) {
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::NoFocus);
}

TColorPanel TBotonPanel::ColorActual() const {
  if (isDown()) return ColorActive;
  if (m_encima) return ColorHover;
  return ColorNormal;
}

void TBotonPanel::enterEvent(QEnterEvent* evento) {
  m_encima = true;
  update();
  QAbstractButton::enterEvent(evento);
}

void TBotonPanel::leaveEvent(QEvent* evento) {
  m_encima = false;
  update();
  QAbstractButton::leaveEvent(evento);
}

TBCMDButtonPanel::TBCMDButtonPanel(QWidget* parent) : TBotonPanel(parent) {}

void TBCMDButtonPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const TColorPanel fondo = ColorActual();
  p.fillRect(rect(), ColorPanelAQColor(fondo));
  PintarTextoBoton(p, rect(), text(), fondo);
}

TBCImageButtonPanel::TBCImageButtonPanel(QWidget* parent) : TBotonPanel(parent) {}

// "BOTON1": a rounded face shaded from the accent's light form to the accent, darker pressed.
void TBCImageButtonPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TMostrovaTheme& tema = ObtenerTema();
  QColor arriba = tema.ColorAcento.lighter(135), abajo = tema.ColorAcento;
  if (isDown()) {
    arriba = tema.ColorAcento;
    abajo = tema.ColorAcentoOscuro.isValid() ? tema.ColorAcentoOscuro : tema.ColorAcento.darker(130);
  } else if (m_encima) {
    arriba = arriba.lighter(110);
  }
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, arriba);
  g.setColorAt(1, abajo);
  QPainterPath camino;
  camino.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
  p.fillPath(camino, g);
  p.setPen(QPen(abajo.darker(120), 1));
  p.drawPath(camino);
  p.setPen(Qt::white);
  AjustarFuente(p, rect().adjusted(4, 2, -4, -2), text());
  p.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// --- The panel -----------------------------------------------------------------------------------

TPanelPersonalizable::TPanelPersonalizable(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PanelPersonalizable"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);
  ConstruirMenu();
  raiz->addWidget(m_menu);
  m_tabs = new QTabBar(this);
  m_tabs->setObjectName(QStringLiteral("Tabs"));
  m_tabs->setExpanding(false);
  m_tabs->setDrawBase(false);
  m_tabs->addTab(QStringLiteral("General"));
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int) { MostrarBotonesDePestania(); });
  raiz->addWidget(m_tabs);
  m_scroll = new QScrollArea(this);
  m_scroll->setObjectName(QStringLiteral("sbBotones"));
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(false);
  m_contenedor = new QWidget;
  m_contenedor->setObjectName(QStringLiteral("pnlBotones"));
  m_contenedor->setMouseTracking(true);
  m_contenedor->installEventFilter(this);
  m_scroll->setWidget(m_contenedor);
  raiz->addWidget(m_scroll, 1);
  m_alfabeto = new TGrillaAlfabeto(this);
  m_alfabeto->hide();
  raiz->addWidget(m_alfabeto);
  ActualizarMenu();
}

TPanelPersonalizable::~TPanelPersonalizable() {
  // The actions live on the window; they go with their buttons.
  for (const QPointer<QWidget>& b : m_botones)
    if (auto* g = qobject_cast<TBotonPanel*>(b.data())) delete g->Accion.data();
}

TListaAcciones& TPanelPersonalizable::Lista() {
  if (ActionList) return *ActionList;
  if (!m_listaPropia) m_listaPropia = std::make_unique<TListaAcciones>();
  return *m_listaPropia;
}

void TPanelPersonalizable::SetMenuColor(TColorPanel Valor) {
  m_menuColor = Valor;
  QPalette p = m_menu->palette();
  p.setColor(QPalette::Window, ColorPanelAQColor(Valor));
  m_menu->setPalette(p);
  m_menu->update();
}

void TPanelPersonalizable::SetAlphabetColor(TColorPanel Valor) {
  m_alphabetColor = Valor;
  m_alfabeto->update();
}

void TPanelPersonalizable::SetButtonSize(double Valor) {
  if (Valor <= 0 || Valor == m_buttonSize) return;
  m_buttonSize = Valor;
  try {
    (void)CargarConfiguracion();  // the result only tells how many buttons the file held
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("PanelPersonalizable.SetButtonSize: ") + QString::fromUtf8(e.what()));
  }
}

void TPanelPersonalizable::SetModoReducido(bool Valor) {
  m_modoReducido = Valor;
  m_menu->setVisible(!Valor);
  m_tabs->setVisible(!Valor);
}

QList<QWidget*> TPanelPersonalizable::Botones() const {
  QList<QWidget*> l;
  for (const QPointer<QWidget>& b : m_botones)
    if (b) l << b.data();
  return l;
}

int TPanelPersonalizable::CantidadBotones() const { return int(Botones().size()); }

QStringList TPanelPersonalizable::Pestanias() const {
  QStringList l;
  for (int i = 0; i < m_tabs->count(); ++i) l << m_tabs->tabText(i);
  return l;
}

void TPanelPersonalizable::AsignarPestanias(const QStringList& Tabs) {
  const int actual = qMax(0, m_tabs->currentIndex());
  const QSignalBlocker bloqueo(m_tabs);
  while (m_tabs->count() > 0) m_tabs->removeTab(0);
  for (const QString& t : Tabs) m_tabs->addTab(t);
  if (m_tabs->count() == 0) m_tabs->addTab(QStringLiteral("General"));
  m_tabs->setCurrentIndex(qMin(actual, m_tabs->count() - 1));
  MostrarBotonesDePestania();
}

int TPanelPersonalizable::PestaniaActual() const { return qMax(0, m_tabs->currentIndex()); }

void TPanelPersonalizable::SeleccionarPestania(int Indice) {
  if (Indice >= 0 && Indice < m_tabs->count()) m_tabs->setCurrentIndex(Indice);
  MostrarBotonesDePestania();
}

void TPanelPersonalizable::MostrarBotonesDePestania() {
  const int tab = PestaniaActual();
  for (QWidget* b : Botones()) {
    if (b->parentWidget() != m_contenedor) continue;
    const int t = qobject_cast<TMesaButton*>(b) ? static_cast<TMesaButton*>(b)->Tab : static_cast<TBotonPanel*>(b)->Tab;
    b->setVisible(t == tab);
  }
}

void TPanelPersonalizable::AjustarContenedor() {
  QRect r(0, 0, 1, 1);
  for (QWidget* b : Botones())
    if (b->parentWidget() == m_contenedor) r |= b->geometry();
  const QSize vista = m_scroll->viewport()->size();
  m_contenedor->resize(qMax(vista.width(), r.right() + 1), qMax(vista.height(), r.bottom() + 1));
  if (m_lista) m_lista->setGeometry(m_contenedor->rect().intersected(QRect(QPoint(0, 0), vista)));
}

void TPanelPersonalizable::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  AjustarContenedor();
  if (m_alfabeto->isVisible()) m_alfabeto->Acomodar();
}

// --- Adding buttons ----------------------------------------------------------------------------

void TPanelPersonalizable::ColorearBoton(TBotonPanel* Boton) {
  Boton->ColorNormal = Boton->Color;
  Boton->ColorHover = AclararColorPanel(Boton->Color, 30);
  Boton->ColorActive = ColorActive;
  Boton->update();
}

QWidget* TPanelPersonalizable::AgregarBoton(QWidget* Contenedor, const QString& Caption, int Tipo, const QString& Hint,
                                            int Left, int Top, int Width, int Height, TColorPanel Color, int Tab,
                                            const QString& ShortCut, double Value, bool ConAccion) {
  // Reduced mode builds only discount buttons, all on the first tab.
  if (m_modoReducido) {
    if (Tipo != 6) return nullptr;
    Tab = 0;
  }
  // Built at its stored place and size, scaled by the panel's button size, never below the stored
  // size.
  const QString caption = CaptionBotonPanel(Caption);
  TBotonPanel* b = UsarImageButton ? static_cast<TBotonPanel*>(new TBCImageButtonPanel(Contenedor))
                                   : static_cast<TBotonPanel*>(new TBCMDButtonPanel(Contenedor));
  b->setGeometry(Escalar(Left, m_buttonSize), Escalar(Top, m_buttonSize), Escalar(Width, m_buttonSize),
                 Escalar(Height, m_buttonSize));
  b->setMinimumSize(qMax(0, Width), qMax(0, Height));
  b->resize(Escalar(Width, m_buttonSize), Escalar(Height, m_buttonSize));
  // The look: the stored colour, lighter under the pointer, ColorActive pressed.
  b->Color = Color;
  b->ColorNormal = Color;
  b->ColorHover = ColorHover;
  b->ColorActive = ColorActive;
  QFont f = font();
  f.setHintingPreference(QFont::PreferNoHinting);
  b->setFont(f);
  // The button carries its stored data, and its presses come to the panel first.
  b->setText(caption);
  AsignarHintBoton(b, Hint);
  AsignarTag(b, Tipo);
  b->Tab = Tab;
  b->ShortCut = ShortCut;
  b->Value = Value;
  b->installEventFilter(this);
  b->setMouseTracking(true);
  // The shortcut action, in the owner's list, placed on the window so its key works on any tab.
  if (Tipo != 99 && ConAccion) {
    auto* a = new QAction(caption, window());
    a->setShortcut(TextoAAtajo(ShortCut));
    a->setShortcutContext(Qt::WindowShortcut);
    a->setToolTip(Hint);
    a->setData(Tipo);
    a->setProperty("Boton", QVariant::fromValue<QObject*>(b));
    window()->addAction(a);
    Lista().Agregar(a);
    connect(a, &QAction::triggered, this, [this, a] { Presionar(a); });
    b->Accion = a;
    connect(b, &QAbstractButton::clicked, this, [this, b] {
      if (b->Accion && !Lista().Suspendida()) b->Accion->trigger();
    });
  }
  b->setVisible(Contenedor != m_contenedor || Tab == PestaniaActual());
  m_botones << b;
  return b;
}

TMesaButton* TPanelPersonalizable::AgregarMesa(QWidget* Contenedor, const QString& Caption, int NumeroMesa,
                                               const QString& Hint, int Left, int Top, int Width, int Height,
                                               bool Grande, bool Redondo, int Tab) {
  if (m_modoReducido) return nullptr;
  auto* m = new TMesaButton(Contenedor);
  m->setText(NumeroMesa == 0 ? QStringLiteral("Mostrador") : CaptionBotonPanel(Caption));
  AsignarTag(m, NumeroMesa);
  m->NumeroMesa = NumeroMesa;
  AsignarHintBoton(m, Hint);
  m->setGeometry(Escalar(Left, m_buttonSize), Escalar(Top, m_buttonSize), Escalar(Width, m_buttonSize),
                 Escalar(Height, m_buttonSize));
  m->SetGrande(Grande);
  m->SetRedondo(Redondo);
  m->SetSeleccionado(false);
  m->SetOcupado(false);
  m->SeleccionarOnClick = false;
  m->Tab = Tab;
  QFont f = m->font();
  f.setPixelSize(qMax(1, Escalar(QFontMetrics(f).height(), m_buttonSize)));
  m->setFont(f);
  m->installEventFilter(this);
  m->setMouseTracking(true);
  m->setVisible(Tab == PestaniaActual());
  m_botones << m;
  return m;
}

// --- Loading and saving ------------------------------------------------------------------------

void TPanelPersonalizable::LiberarBotones() {
  for (const QPointer<QWidget>& b : m_botones) {
    if (!b) continue;
    try {
      if (auto* g = qobject_cast<TBotonPanel*>(b.data())) delete g->Accion.data();
      delete b.data();
    } catch (...) {
    }
  }
  m_botones.clear();
  m_seleccionado = nullptr;
  m_moviendo = false;
}

bool TPanelPersonalizable::CargarConfiguracion() {
  // The whole file is read and checked before a button is released: a bad entry leaves the
  // panel (and, since leaving edit mode saves, the file) as it was.
  const std::optional<TContenidoPanel> contenido = LeerArchivoPanel(NombreArchivo);
  if (!contenido) return false;
  LiberarBotones();
  if (contenido->Tabs) AsignarPestanias(*contenido->Tabs);
  for (const TEntradaPanel& e : contenido->Botones) {
    if (e.Clase == TEntradaPanel::TClase::Mesa)
      AgregarMesa(m_contenedor, e.Caption, e.Tag, e.Hint, int(e.Left), int(e.Top), int(e.Width), int(e.Height), e.Grande,
                  e.Redondo, e.Tab);
    else
      AgregarBoton(m_contenedor, e.Caption, e.Tag, e.Hint, int(e.Left), int(e.Top), int(e.Width), int(e.Height),
                   e.Color, e.Tab, e.ShortCut, e.Value, true);
  }
  MostrarBotonesDePestania();
  AjustarContenedor();
  m_seleccionado = nullptr;
  return contenido->EntradasLeidas > 2;
}

TEntradaPanel TPanelPersonalizable::EntradaDe(QWidget* Boton) const {
  TEntradaPanel e;
  e.Caption = CaptionBoton(Boton);
  e.Tag = Tag(Boton);
  e.Hint = HintBoton(Boton);
  e.Left = Boton->x() / m_buttonSize;
  e.Top = Boton->y() / m_buttonSize;
  e.Width = Boton->width() / m_buttonSize;
  e.Height = Boton->height() / m_buttonSize;
  if (auto* m = qobject_cast<TMesaButton*>(Boton)) {
    e.Clase = TEntradaPanel::TClase::Mesa;
    e.Grande = m->Grande();
    e.Redondo = m->Redondo();
    e.Tab = m->Tab;
  } else if (auto* b = qobject_cast<TBotonPanel*>(Boton)) {
    e.Color = b->Color;
    e.Tab = b->Tab;
    e.ShortCut = b->ShortCut;
    e.Value = b->Value;
  }
  return e;
}

void TPanelPersonalizable::GuardarConfiguracion() {
  if (m_guardando) {
    MostrarMensaje(QStringLiteral("Panel"), kMensajeGuardando, TTipoDialogo::Informacion, TBotonDialogo::Ok);
    return;
  }
  if (NombreArchivo.isEmpty()) return;
  m_guardando = true;
  struct TFin {
    bool& Marca;
    ~TFin() { Marca = false; }
  } fin{m_guardando};
  QCoreApplication::processEvents();
  // Tables first by number, then the others by caption folded to lower case.
  QList<QWidget*> botones;
  for (QWidget* b : Botones())
    if (b->parentWidget() == m_contenedor && (qobject_cast<TMesaButton*>(b) || qobject_cast<TBotonPanel*>(b)))
      botones << b;
  std::stable_sort(botones.begin(), botones.end(), [](QWidget* a, QWidget* b) {
    auto* ma = qobject_cast<TMesaButton*>(a);
    auto* mb = qobject_cast<TMesaButton*>(b);
    if (ma && mb) return Tag(ma) < Tag(mb);
    if (ma || mb) return ma != nullptr;
    auto pliegue = [](const QString& t) {
      QByteArray u = t.toUtf8();
      for (char& c : u)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      return u;
    };
    return pliegue(CaptionBoton(a)) < pliegue(CaptionBoton(b));
  });
  std::vector<TEntradaPanel> entradas;
  for (QWidget* b : botones) entradas.push_back(EntradaDe(b));
  GuardarArchivoPanel(NombreArchivo, EscribirContenidoPanel(Pestanias(), entradas));
}

void TPanelPersonalizable::ActualizarColoresBotones() {
  if (UsarImageButton) return;
  for (QWidget* w : Botones())
    if (auto* b = qobject_cast<TBCMDButtonPanel*>(w)) ColorearBoton(b);
}

void TPanelPersonalizable::ActualizarBotonMesa(int NumeroMesa, const QString& Caption, bool Ocupado, bool Seleccionado,
                                               TFechaHora HoraApertura, int Comensales) {
  for (QWidget* w : Botones()) {
    auto* m = qobject_cast<TMesaButton*>(w);
    if (!m || Tag(m) != NumeroMesa) continue;
    m->setText(Caption);
    m->SetOcupado(Ocupado);
    m->SetSeleccionado(Seleccionado);
    m->HoraApertura = Caption != QString::number(NumeroMesa) ? HoraApertura : TFechaHora();
    m->Comensales = Comensales;
    m->NumeroMesa = NumeroMesa;
    m->update();
  }
}

// --- The press ----------------------------------------------------------------------------------

void TPanelPersonalizable::Presionar(QObject* Sender) {
  if (auto* a = qobject_cast<QAction*>(Sender)) {
    // A shortcut while the list is suspended (edit mode, a charge) does nothing.
    if (Lista().Suspendida()) return;
    auto* boton = qobject_cast<QWidget*>(a->property("Boton").value<QObject*>());
    if (qobject_cast<TBCMDButtonPanel*>(boton)) {
      Despachar(boton);
      return;
    }
    // Another kind of button: a transient control stands for the action.
    delete m_transitorio.data();
    auto* t = new TBCImageButtonPanel(this);
    t->hide();
    t->setText(a->text());
    AsignarHintBoton(t, a->toolTip());
    AsignarTag(t, a->data().toInt());
    m_transitorio = t;
    Despachar(t);
    return;
  }
  if (auto* w = qobject_cast<QWidget*>(Sender)) Presionado(w);
}

// A press of the pointer on a button.
void TPanelPersonalizable::Presionado(QWidget* Boton) {
  // A pending delete takes the button away (saved when edit mode ends).
  if (m_eliminarPendiente) {
    m_eliminarPendiente = false;
    if (auto* g = qobject_cast<TBotonPanel*>(Boton)) delete g->Accion.data();
    m_botones.removeAll(QPointer<QWidget>(Boton));
    if (m_seleccionado == Boton) m_seleccionado = nullptr;
    Boton->hide();
    Boton->deleteLater();
    return;
  }
  // A pending edit opens the button's data instead of pressing it.
  if (m_editarPendiente) {
    m_editarPendiente = false;
    if (OnClickDataButton) OnClickDataButton(Boton);
    return;
  }
  // Edit mode: the press picks the button up or drops it.
  if (m_editando) {
    m_moviendo = !m_moviendo;
    m_seleccionado = Boton;
    Boton->setCursor(m_moviendo ? Qt::SizeAllCursor : Qt::ArrowCursor);
    return;
  }
  Despachar(Boton);
}

void TPanelPersonalizable::Despachar(QWidget* Boton) {
  if (auto* m = qobject_cast<TMesaButton*>(Boton)) {
    if (OnClickButtonMesa) OnClickButtonMesa(m);
    return;
  }
  const int tipo = Tag(Boton);
  if (auto* b = qobject_cast<TBCMDButtonPanel*>(Boton)) {
    const TClickBCMDButtonEvent* eventos[] = {&OnClickButtonDescuentos, nullptr, &OnClickButtonPagoEfectivo,
                                              &OnClickButtonPagoTarjeta, &OnClickButtonPagoCheque,
                                              &OnClickButtonPagoTransferencia};
    if (tipo == 7) {
      if (OnClickButtonLista) OnClickButtonLista(b);
      return;
    }
    if (tipo >= 6 && tipo <= 11) {
      if (const TClickBCMDButtonEvent* e = eventos[tipo - 6]; e && *e) (*e)(b);
      return;
    }
  }
  switch (tipo) {
    case 0:
    case 3:
      if (OnClickButtonProducto) OnClickButtonProducto(Boton);
      break;
    case 1:
      if (OnClickButtonCliente) OnClickButtonCliente(Boton);
      break;
    case 2: {
      // The family step: the owner fills ListaItems, then the list view opens on all entries.
      FiltroActual = QStringLiteral("[x]");
      if (TColorSpeedButton* e = Comando(QStringLiteral("Editar..."))) e->setEnabled(false);
      if (OnClickButtonFamilia) OnClickButtonFamilia(Boton);
      ConstruirLista();
      break;
    }
    case 4:
    case 5:
      if (OnClickButtonMovCaja) OnClickButtonMovCaja(Boton);
      break;
    case 99:
      AlternarLista();
      break;
    default:
      break;
  }
}

bool TPanelPersonalizable::eventFilter(QObject* Objeto, QEvent* Evento) {
  auto* w = qobject_cast<QWidget*>(Objeto);
  if (!w) return false;
  if (Objeto == m_contenedor) {
    // The empty area: while a button is picked up, moves and presses place it.
    if ((Evento->type() == QEvent::MouseMove || Evento->type() == QEvent::MouseButtonPress) && m_editando &&
        m_moviendo && m_seleccionado) {
      UbicarEn(static_cast<QMouseEvent*>(Evento)->position().toPoint());
      return Evento->type() == QEvent::MouseButtonPress;
    }
    return false;
  }
  if (!m_botones.contains(QPointer<QWidget>(w))) return false;
  if (Evento->type() == QEvent::ToolTip) return true;  // buttons show no hint
  if (Evento->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(Evento)->button() == Qt::LeftButton) {
    // A button with an action answers its click instead, unless the list is suspended.
    auto* g = qobject_cast<TBotonPanel*>(w);
    if (g && g->Accion && !Lista().Suspendida()) return false;
    Presionado(w);
    return m_editando || !g;
  }
  if (Evento->type() == QEvent::MouseMove && m_editando) {
    if (m_editarPendiente || m_eliminarPendiente) w->setCursor(Qt::CrossCursor);
    else w->setCursor(m_moviendo && w == m_seleccionado ? Qt::SizeAllCursor : Qt::ArrowCursor);
    if (m_moviendo && m_seleccionado && w != m_seleccionado)
      UbicarEn(w->mapTo(m_contenedor, static_cast<QMouseEvent*>(Evento)->position().toPoint()));
  }
  return false;
}
