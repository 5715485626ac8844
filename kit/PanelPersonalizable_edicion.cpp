// The customisable panel's bar, edit mode, the placing of buttons, the list view and its
// alphabet grid.
#include "kit/PanelPersonalizable.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ulistaacciones.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <cmath>

namespace {
// Design width of a list button. ConstruirLista also converts it with EnPantalla to find how many
// columns fit.
constexpr int kAnchoColumnaLista = 92;
constexpr int kAltoBotonLista = 60;
constexpr int kLadoTecla = 25;

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Redondear(double v) { return int(std::nearbyint(v)); }

// Pixels at 96 dots per inch, for the screen the panel is on.
int EnPantalla(const QWidget* w, int Pixeles) {
  // A screen that reports no resolution counts as 96, which leaves the size unscaled. At 144 dots
  // per inch 25 becomes 37.5, which rounds to 38.
  const double ppp = w->logicalDpiX() > 0 ? w->logicalDpiX() : 96;
  return Redondear(Pixeles * ppp / 96.0);
}
}  // namespace

// --- The bar -----------------------------------------------------------------------------------

void TPanelPersonalizable::ConstruirMenu() {
  m_menu = new QWidget(this);
  m_menu->setObjectName(QStringLiteral("pnlMenu"));
  m_menu->setAutoFillBackground(true);
  m_menu->setFixedHeight(40);
  auto* fila = new QHBoxLayout(m_menu);
  fila->setContentsMargins(8, 8, 8, 8);
  fila->setSpacing(5);
  // The order of this table is a contract: ActualizarMenu shows and hides the commands by index, 0
  // to 7, and Comando takes the first one for "Editar...". A command inserted in the middle shifts
  // them all.
  const std::pair<const char*, void (TPanelPersonalizable::*)()> comandos[] = {
      {"Editar...", &TPanelPersonalizable::EditarClick},
      {"⌂", &TPanelPersonalizable::InicioClick},
      {"Editar Pestañas", &TPanelPersonalizable::EditarPestaniasClick},
      {"Listas", &TPanelPersonalizable::ListasClick},
      {"Agregar Botón", &TPanelPersonalizable::AgregarBotonClick},
      {"Agregar Mesa", &TPanelPersonalizable::AgregarMesaClick},
      {"Editar", &TPanelPersonalizable::EditarBotonClick},
      {"Eliminar", &TPanelPersonalizable::EliminarClick},
  };
  for (const auto& [texto, manejador] : comandos) {
    auto* b = new TColorSpeedButton(m_menu);
    b->setText(QString::fromUtf8(texto));
    // The size is read before the button is appended, so the names run from cmd0 to cmd7 in table
    // order.
    b->setObjectName(QStringLiteral("cmd") + QString::number(m_comandos.size()));
    b->StateNormal.Color = QColor(0x5A, 0x5A, 0x5A);
    b->StateHover.Color = QColor(0x70, 0x70, 0x70);
    b->StateActive.Color = QColor(0x40, 0x40, 0x40);
    for (TColorState* s : {&b->StateNormal, &b->StateHover, &b->StateActive}) s->BorderWidth = 0;
    b->ColorTexto = Qt::white;
    // The method pointer is copied into the lambda because the table is local and is gone by the
    // time of a click.
    connect(b, &QAbstractButton::clicked, this, [this, m = manejador] { (this->*m)(); });
    fila->addWidget(b);
    m_comandos << b;
  }
  fila->addStretch(1);
  SetMenuColor(m_menuColor);
}

// The first button reads "Guardar" during edit mode, so a search for "Editar..." also accepts it
// by position. An unknown caption gives null, which callers must test.
TColorSpeedButton* TPanelPersonalizable::Comando(const QString& Caption) const {
  for (TColorSpeedButton* b : m_comandos)
    if (b->text() == Caption || (Caption == QLatin1String("Editar...") && b == m_comandos.first())) return b;
  return nullptr;
}

// Only reads state, so it has to run after m_editando changes. Adding a button also needs
// PermiteEditar, and adding a table needs CantidadMesas above zero.
void TPanelPersonalizable::ActualizarMenu() {
  m_comandos[0]->setText(m_editando ? QStringLiteral("Guardar") : QStringLiteral("Editar..."));
  m_comandos[1]->setVisible(!m_editando);
  m_comandos[2]->setVisible(!m_editando);
  m_comandos[3]->setVisible(!m_editando);
  m_comandos[4]->setVisible(m_editando && PermiteEditar);
  m_comandos[5]->setVisible(m_editando && CantidadMesas > 0);
  m_comandos[6]->setVisible(m_editando);
  m_comandos[7]->setVisible(m_editando);
}

// --- Edit mode -----------------------------------------------------------------------------------

void TPanelPersonalizable::EditarClick() {
  // Remembered before the flip, because the save at the end depends on the mode being left, not on
  // the new one.
  const bool saliendo = m_editando;
  m_editando = !m_editando;
  m_seleccionado = nullptr;
  m_moviendo = m_editarPendiente = m_eliminarPendiente = false;
  ActualizarMenu();
  // Gets true on entering and false on leaving, where it runs ahead of the save.
  Lista().Suspender(m_editando);
  // Leaving edit mode always saves.
  if (saliendo) GuardarConfiguracion();
}

void TPanelPersonalizable::SalirDeEdicion() {
  // EditarClick is a toggle, so without this test a call outside edit mode would enter it.
  if (m_editando) EditarClick();
}

// Edits nothing yet: it only marks the action as pending and cancels a pending deletion or a move
// in progress. EliminarClick does the same the other way round.
void TPanelPersonalizable::EditarBotonClick() {
  m_editarPendiente = true;
  m_eliminarPendiente = m_moviendo = false;
}

void TPanelPersonalizable::EliminarClick() {
  m_eliminarPendiente = true;
  m_editarPendiente = m_moviendo = false;
}

void TPanelPersonalizable::EditarPestaniasClick() {
  if (OnEditTabs) OnEditTabs(m_tabs);
}

// The callback is optional, and when set it is called with nullptr, so it must accept that.
void TPanelPersonalizable::ListasClick() {
  if (OnClickButtonLista) OnClickButtonLista(nullptr);
}

// Makes the button the one that UbicarEn will move. The pointer is used unchecked, so both callers
// return early on null.
void TPanelPersonalizable::Levantar(QWidget* Boton) {
  m_seleccionado = Boton;
  m_moviendo = true;
  Boton->setCursor(Qt::SizeAllCursor);
}

void TPanelPersonalizable::AgregarBotonClick() {
  // A 96 by 60 rectangle at -96, -60 ends right at the origin, which keeps the button out of sight
  // until UbicarNuevo gives it a cell.
  QWidget* b = AgregarBoton(m_contenedor, QStringLiteral("Acción 1"), 0, QString(), -96, -60, 96, 60, clSkyBlue,
                            PestaniaActual(), QString(), 0, true);
  if (!b) return;
  b->setVisible(true);
  UbicarNuevo(b);
  Levantar(b);
}

void TPanelPersonalizable::AgregarMesaClick() {
  // The next number comes from the highest one in use, not from the count, so gaps stay open: with
  // tables 1, 2 and 5 the new one is 6, as long as CantidadMesas allows it.
  int mayor = 0;
  for (QWidget* w : Botones())
    if (qobject_cast<TMesaButton*>(w)) mayor = qMax(mayor, Tag(w));
  const int numero = qMin(mayor + 1, CantidadMesas);
  TMesaButton* m = AgregarMesa(m_contenedor, QString::number(numero), numero, QStringLiteral("Cuadrado"), -96, -60, 96,
                               60, false, false, PestaniaActual());
  if (!m) return;
  m->setVisible(true);
  UbicarNuevo(m);
  Levantar(m);
}

// The first cell whose top-left corner no control covers, rows top to bottom, columns left to right.
void TPanelPersonalizable::UbicarNuevo(QWidget* Boton) {
  // The grid takes its cell from the new button's own size; the minimum of 1 avoids a division by
  // zero further down.
  const int ancho = qMax(1, Boton->width()), alto = qMax(1, Boton->height());
  const QSize vista = m_scroll->viewport()->size();
  // Viewport plus scroll range spans the whole scrollable area, not just the part in view. An 800
  // wide viewport with a scroll maximum of 200 gives 1000, and 1000 / 96 rounds to 10 columns.
  const int rangoX = vista.width() + m_scroll->horizontalScrollBar()->maximum();
  const int rangoY = vista.height() + m_scroll->verticalScrollBar()->maximum();
  const int columnas = Redondear(double(qMax(vista.width(), rangoX)) / ancho);
  const int filas = Redondear(double(qMax(vista.height(), rangoY)) / alto);
  for (int f = 0; f < filas; ++f)
    for (int c = 0; c < columnas; ++c) {
      const QPoint esquina(c * ancho, f * alto);
      bool cubierta = false;
      // Only visible controls placed directly in m_contenedor can block a cell. Hidden buttons and
      // those of the list view, which have another parent, do not count.
      for (QWidget* otro : Botones())
        if (otro != Boton && otro->parentWidget() == m_contenedor && otro->isVisible() &&
            otro->geometry().contains(esquina)) {
          cubierta = true;
          break;
        }
      if (!cubierta) {
        Boton->move(esquina);
        AjustarContenedor();
        return;
      }
    }
  // With no free cell the button stays where it was, but pulled out of negative coordinates: from
  // -96, -60 it goes to 0, 0.
  Boton->move(qMax(0, Boton->x()), qMax(0, Boton->y()));
  AjustarContenedor();
}

void TPanelPersonalizable::UbicarEn(const QPoint& Punto) {
  if (!m_seleccionado) return;
  // The gap of 4 is not scaled: size 1 gives cells of 96 by 60, size 1.5 cells of 142 by 90.
  const int anchoCelda = Redondear(92 * m_buttonSize) + 4;
  const int altoCelda = qMax(1, Redondear(60 * m_buttonSize));
  // Snaps to the corner of the cell that holds the point. With 96 by 60 cells, 200, 130 falls in
  // column 2, row 2 and gives 192, 120; negative points end at 0.
  const int x = qMax(0, int(std::trunc(double(Punto.x()) / anchoCelda)) * anchoCelda);
  const int y = qMax(0, int(std::trunc(double(Punto.y()) / altoCelda)) * altoCelda);
  m_seleccionado->move(x, y);
  AjustarContenedor();
}

// --- The list view -----------------------------------------------------------------------------

bool TPanelPersonalizable::ListaVisible() const { return m_lista && m_lista->isVisible(); }

// Tag 99 belongs to the "<- Atrás" button, which is not an action and is left out.
QList<TBCMDButtonPanel*> TPanelPersonalizable::BotonesLista() const {
  QList<TBCMDButtonPanel*> l;
  if (!m_lista || !m_lista->widget()) return l;
  for (QObject* o : m_lista->widget()->children())
    if (auto* b = qobject_cast<TBCMDButtonPanel*>(o); b && Tag(b) != 99) l << b;
  return l;
}

void TPanelPersonalizable::ConstruirLista() {
  // A fresh list replaces the previous one over the button area.
  if (m_lista) {
    for (const QPointer<QWidget>& b : m_botones)
      if (b && m_lista->isAncestorOf(b)) m_botones.removeAll(b);
    // Deletion waits for the event loop, so a handler still running inside the old list does not
    // lose it under its feet.
    m_lista->deleteLater();
  }
  // As a child of the viewport, not of the scrolled content, the list covers the button area and
  // stays put when that area scrolls.
  m_lista = new QScrollArea(m_scroll->viewport());
  m_lista->setObjectName(QStringLiteral("sbLista"));
  m_lista->setFrameShape(QFrame::NoFrame);
  m_lista->setWidgetResizable(true);
  auto* contenido = new QWidget;
  contenido->setAutoFillBackground(true);
  auto* grilla = new QGridLayout(contenido);
  grilla->setContentsMargins(4, 4, 4, 4);
  grilla->setSpacing(4);
  grilla->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // At 96 dots per inch 800 pixels give 800 / 92 = 8 columns, while 200 pixels would give 2 and
  // are raised to 3.
  const int columnas = qMax(m_scroll->viewport()->width() / qMax(1, EnPantalla(this, kAnchoColumnaLista)), 3);
  const bool imagen = UsarImageButton;
  // Switched off only while the list's buttons are made and put back after the last one. The local
  // copy keeps the real setting for the colours.
  UsarImageButton = false;
  int n = 0;
  const int ancho = kAnchoColumnaLista, alto = kAltoBotonLista;
  auto agregar = [&](const QString& caption, int tipo, const QString& hint, TColorPanel color) {
    QWidget* b = AgregarBoton(contenido, caption, tipo, hint, 0, 0, ancho, alto, color, 0, QString(), 0, false);
    // Returning before n advances means a button that was not created leaves no hole in the grid.
    if (!b) return;
    if (auto* g = qobject_cast<TBotonPanel*>(b); g && imagen) {
      g->ColorNormal = ColorNormal;
      g->ColorHover = ColorHover;
      g->ColorActive = ColorActive;
    }
    b->setFixedSize(qRound(ancho * m_buttonSize), qRound(alto * m_buttonSize));
    b->show();
    // Fills row by row: with 8 columns the tenth button has n = 9 and lands in row 1, column 1.
    grilla->addWidget(b, n / columnas, n % columnas);
    ++n;
  };
  // Added ahead of the filter, so there is a way back even when no item matches.
  agregar(QStringLiteral("<- Atrás"), 99, QString(), ColorNormal);
  for (TPanelItem* item : ListaItems) {
    if (!item) continue;
    // "[x]" stands for no filter; other keys keep the captions that begin with them, whatever the
    // case.
    if (FiltroActual != QLatin1String("[x]") && !item->Caption().startsWith(FiltroActual, Qt::CaseInsensitive)) continue;
    agregar(item->Caption(), 0, item->Id(), clSkyBlue);
  }
  UsarImageButton = imagen;
  if (imagen) {
    QPalette p = contenido->palette();
    p.setColor(QPalette::Window, ColorPanelAQColor(ColorNormal));
    contenido->setPalette(p);
  }
  // The layout is complete before the scroll area receives the widget and becomes its owner.
  m_lista->setWidget(contenido);
  // No layout manages the list, so its size is set by hand from the viewport.
  m_lista->setGeometry(QRect(QPoint(0, 0), m_scroll->viewport()->size()));
  m_lista->show();
  m_lista->raise();
  m_alfabeto->show();
  m_alfabeto->Acomodar();
}

// Hiding keeps the list, so the next call shows it again with its filter. Only the first showing
// builds it, unfiltered. Editing is disabled while the list is up.
void TPanelPersonalizable::AlternarLista() {
  TColorSpeedButton* editar = Comando(QStringLiteral("Editar..."));
  if (ListaVisible()) {
    m_lista->hide();
    m_alfabeto->hide();
    if (editar) editar->setEnabled(true);
  } else {
    if (!m_lista) {
      FiltroActual = QStringLiteral("[x]");
      ConstruirLista();
    } else {
      m_lista->show();
      m_lista->raise();
      m_alfabeto->show();
    }
    if (editar) editar->setEnabled(false);
  }
}

void TPanelPersonalizable::InicioClick() { AlternarLista(); }

void TPanelPersonalizable::TeclaAlfabeto(const QString& Tecla) {
  if (Tecla.isEmpty()) return;
  FiltroActual = Tecla;
  // The filter is stored first and the list built last, so the callback sees the new key and can
  // still change ListaItems in time.
  if (OnFilterKey) OnFilterKey(this);
  ConstruirLista();
}

// --- The alphabet grid ---------------------------------------------------------------------------

TGrillaAlfabeto::TGrillaAlfabeto(TPanelPersonalizable* Panel) : QWidget(Panel), m_panel(Panel) {
  setObjectName(QStringLiteral("Alfabeto"));
  // Without tracking, move events arrive only with a button held down and the key under the mouse
  // would not light up.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

// Yields 38 keys: 27 letters, 10 digits and "[x]". Painting and hit testing both index this order.
// Ñ is added by hand because it lies outside the A to Z character range.
QStringList TGrillaAlfabeto::Teclas() {
  QStringList t;
  for (char c = 'A'; c <= 'N'; ++c) t << QString(QLatin1Char(c));
  t << QStringLiteral("Ñ");
  for (char c = 'O'; c <= 'Z'; ++c) t << QString(QLatin1Char(c));
  for (char c = '0'; c <= '9'; ++c) t << QString(QLatin1Char(c));
  t << QStringLiteral("[x]");
  return t;
}

int TGrillaAlfabeto::Columnas() const {
  // The panel's width is preferred to the grid's own, which serves only while the panel has none.
  const int ancho = m_panel->width() > 0 ? m_panel->width() : width();
  return qMax(ancho / qMax(1, EnPantalla(this, kLadoTecla)), 1);
}

int TGrillaAlfabeto::Filas() const {
  const int n = int(Teclas().size()), c = Columnas();
  // Division rounded up: 38 keys in 32 columns give (38 + 31) / 32 = 2 rows.
  return c >= n ? 1 : (n + c - 1) / c;
}

// The height follows from the panel's width, so this has to run again when that width changes.
void TGrillaAlfabeto::Acomodar() {
  setFixedHeight(Filas() * EnPantalla(this, kLadoTecla));
  update();
}

QString TGrillaAlfabeto::TeclaEn(const QPoint& Punto) const {
  const int lado = EnPantalla(this, kLadoTecla);
  // Cells widen to share the leftover space. A width of 110 at 96 dots per inch has 4 columns of
  // 27, so the point 60, 30 is column 2, row 1, index 6: "G".
  const int ancho = qMax(1, width() / Columnas());
  const int c = Punto.x() / ancho, f = Punto.y() / lado;
  const int i = f * Columnas() + c;
  const QStringList t = Teclas();
  // The column test matters at the right edge: in that example x = 109 gives column 4, which would
  // otherwise read as the first key of the next row.
  return (c < Columnas() && i >= 0 && i < t.size()) ? t[i] : QString();
}

void TGrillaAlfabeto::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int lado = EnPantalla(this, kLadoTecla);
  const int columnas = Columnas();
  // Must stay the same arithmetic as in TeclaEn, or clicks would hit a different key from the one
  // drawn.
  const int ancho = qMax(1, width() / columnas);
  const QStringList t = Teclas();
  const QColor fondo = ColorPanelAQColor(m_panel->AlphabetColor());
  p.fillRect(rect(), fondo);
  QFont f = font();
  f.setPixelSize(EnPantalla(this, 13));
  p.setFont(f);
  // Runs over whole rows, so the cells after the last key are painted too, without text.
  for (int i = 0; i < Filas() * columnas; ++i) {
    const QRect celda((i % columnas) * ancho, (i / columnas) * lado, ancho, lado);
    const QString tecla = i < t.size() ? t[i] : QString();
    TColorPanel relleno = m_panel->AlphabetColor();
    // The active filter wins over the hovered key. The empty test is needed because m_encima is
    // empty when no key is hovered and would match the blank cells.
    if (!tecla.isEmpty() && tecla == m_panel->FiltroActual) relleno = clRed;
    else if (!tecla.isEmpty() && tecla == m_encima) relleno = m_panel->ColorHover;
    p.fillRect(celda, fondo);
    p.fillRect(celda.adjusted(2, 2, -2, -2), ColorPanelAQColor(relleno));
    p.setPen(ColorPanelAQColor(ColorContrastePanel(relleno)));
    p.drawText(celda, Qt::AlignCenter, tecla);
  }
}

void TGrillaAlfabeto::mousePressEvent(QMouseEvent* evento) {
  // A click off the keys passes an empty string, which TeclaAlfabeto ignores.
  m_panel->TeclaAlfabeto(TeclaEn(evento->position().toPoint()));
}

void TGrillaAlfabeto::mouseMoveEvent(QMouseEvent* evento) {
  const QString t = TeclaEn(evento->position().toPoint());
  // Repaints only when the mouse crosses into another key, not on each movement.
  if (t != m_encima) {
    m_encima = t;
    update();
  }
}

void TGrillaAlfabeto::leaveEvent(QEvent*) {
  m_encima.clear();
  update();
}
