// The frame of the Lite set: the base panel, the dialog title and button bars, the search box,
// the group box, the combo and the list. The labelled edits and the number edits are in
// MostrovaLite_edits.cpp.
#include "kit/MostrovaLite.h"

#include "kit/MostrovaLite_iconos.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The key and the painted text of a Lite list row live in these two roles. AgregarItem writes
// them; the delegate and SeleccionarItemActual read them, so the numbers must stay in step.
constexpr int kRolID = Qt::UserRole;
constexpr int kRolTexto = Qt::UserRole + 1;

// Opens a painter on the widget, so it may only be called from that widget's paintEvent.
void PintarFondoTema(QWidget* w) {
  QPainter p(w);
  const QColor fondo = ObtenerTema().ColorFondo;
  p.setPen(fondo);
  p.setBrush(fondo);
  // A 1-pixel outline reaches one pixel beyond the rectangle's width and height. On a widget 100
  // pixels wide, a rectangle of 99 puts the right edge on the last column.
  p.drawRect(w->rect().adjusted(0, 0, -1, -1));
  p.fillRect(w->rect(), fondo);
}

// Changes one role and leaves the others as they were, which allows several calls in a row on the
// same widget.
void AsignarColor(QWidget* w, QPalette::ColorRole rol, const QColor& c) {
  QPalette pal = w->palette();
  pal.setColor(rol, c);
  w->setPalette(pal);
}

// The inner panel of the search box: the search fill with a solid 1-pixel border.
class TMarcoBusqueda : public QWidget {
public:
  explicit TMarcoBusqueda(QWidget* padre) : QWidget(padre) {}
  // Both colours are invalid until TMostrovaLiteSearchBox::AplicarTema fills them. The search box
  // does so in its constructor, before the first paint.
  QColor Fondo;
  QColor Borde;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The fill goes first because it covers the whole rectangle, including the pixels of the
    // border.
    p.fillRect(rect(), Fondo);
    p.setPen(QPen(Borde, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// The rows of the Lite list: the theme's alternating row colours and selection.
class TDelegadoListaLite : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Row height in pixels. The owner must set it after creating the delegate, since sizeHint()
  // returns it as it is and 0 would leave the rows without height.
  int Alto = 0;

  // Draws the whole row without calling the base class, so check boxes, icons and the focus
  // rectangle of a standard item do not appear. The theme is read on each paint, so a new one
  // shows at the next repaint.
  void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    const TMostrovaTheme& tema = ObtenerTema();
    // The view uses the same painter for the following rows. Without the save and restore, this
    // row's clip would cut them off.
    p->save();
    const QRect r = opcion.rect;
    if (opcion.state & QStyle::State_Selected) {
      p->setPen(tema.ColorSeleccion);
      p->setBrush(tema.ColorBordeSeleccion);
    } else {
      // Rows count from 0, so the first, third and fifth take ColorFondoListaAlterno.
      const QColor fila = (indice.row() % 2 == 1) ? tema.ColorFondoLista : tema.ColorFondoListaAlterno;
      p->setPen(fila);
      p->setBrush(fila);
    }
    p->drawRect(r.adjusted(0, 0, -1, -1));
    // The left margin is 10 pixels at 96 dpi and grows with the resolution: at 120 dpi the scale
    // is 1.25 and 12.5 rounds to 13.
    const qreal escala = opcion.widget ? opcion.widget->logicalDpiX() / 96.0 : 1.0;
    const int margen = qRound(10 * escala);
    // Text too long for the row is cut at its edge, with no ellipsis.
    p->setClipRect(r);
    p->setPen(tema.ColorTexto);
    p->setFont(opcion.font);
    // The text comes from kRolTexto and not from the display role, so an item added without going
    // through AgregarItem would be painted blank.
    p->drawText(r.adjusted(margen, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                indice.data(kRolTexto).toString());
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override {
    // The width still comes from the standard calculation; only the height is replaced.
    QSize s = QStyledItemDelegate::sizeHint(opcion, indice);
    s.setHeight(Alto);
    return s;
  }
};

// The icon is used exactly as passed, so a caller that wants it in a theme colour must recolour it
// first.
TThemeButton* CrearBotonPie(QWidget* padre, const QString& texto, const QString& icono, const QColor& colorTexto,
                            const QString& fondo) {
  auto* b = new TThemeButton(padre);
  b->setText(texto);
  b->AsignarIconoSVG(icono);
  b->AsignarColorTexto(colorTexto);
  b->AsignarFondoSVG(fondo);
  b->AsignarEspacioTexto(6);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

// --- Shared icons ------------------------------------------------------------------------------

QString SVGIconoGuardar() {
  // Drawn in black as a neutral base; the footer passes it through ColorearSVGBotonPrimario before
  // use.
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
      "<path fill=\"#000000\" d=\"M4 3h13l4 4v13a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1zm3 2v5h9V5zm5 "
      "8a3 3 0 1 0 0 6a3 3 0 0 0 0-6z\"/></svg>");
}

QString SVGIconoCancelar() {
  // Already in its final red, the same 0xFF, 0, 0 the footer uses for the caption, so it is never
  // recoloured there.
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
      "<circle cx=\"12\" cy=\"12\" r=\"9\" fill=\"none\" stroke=\"#FF0000\" stroke-width=\"2\"/>"
      "<path d=\"M8.5 8.5l7 7M15.5 8.5l-7 7\" stroke=\"#FF0000\" stroke-width=\"2\" stroke-linecap=\"round\"/></svg>");
}

QString SVGIconoEliminar() {
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
      "<path fill=\"#FF0000\" d=\"M9 3h6l1 2h4v2H4V5h4zM6 8h12l-1 13H7zm3 2v9h1.5v-9zm4.5 0v9H15v-9z\"/></svg>");
}

QString SVGIconoTeclado() {
  // The white is only a base: both the creation of the keyboard button and the search box's
  // AplicarTema recolour it.
  return QStringLiteral(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" width=\"24\" height=\"24\">"
      "<path fill=\"#FFFFFF\" d=\"M3 6h18a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1zm1 2v2h2V8zm3 "
      "0v2h2V8zm3 0v2h2V8zm3 0v2h2V8zm3 0v2h4V8zM4 11v2h3v-2zm4 0v2h2v-2zm3 0v2h2v-2zm3 0v2h2v-2zm3 "
      "0v2h3v-2zM6 14v2h12v-2z\"/></svg>");
}

TThemeButton* CrearBotonTeclado(QWidget* padre, int espacioTexto) {
  auto* b = new TThemeButton(padre);
  // Equal minimum and maximum sizes fix the button at 30 x 30, whatever the layout around it does.
  b->setMaximumSize(30, 30);
  b->setMinimumSize(30, 30);
  b->AsignarFondoSVG(ObtenerTema().SVGFondoPrimario());
  b->AsignarIconoSVG(ObtenerTema().ColorearSVGBotonPrimario(SVGIconoTeclado()));
  b->AsignarEspacioTexto(espacioTexto);
  // Clicking the button must not take the focus, so the cursor stays in the field being typed in.
  b->setFocusPolicy(Qt::NoFocus);
  // The setting is read once, here. A later change reaches an existing search box through
  // ActualizarBotonTeclado.
  b->setVisible(MostrarBotonTeclado);
  return b;
}

// --- TMostrovaLiteBase -------------------------------------------------------------------------

TMostrovaLiteBase::TMostrovaLiteBase(QWidget* owner) : QFrame(owner) { setFrameShape(QFrame::NoFrame); }

// --- TMostrovaLiteFormHeader -------------------------------------------------------------------

TMostrovaLiteFormHeader::TMostrovaLiteFormHeader(QWidget* owner) : TMostrovaLiteBase(owner) {
  auto* capa = new QHBoxLayout(this);
  capa->setContentsMargins(10, 10, 10, 10);
  capa->setSpacing(10);
  Etiqueta_ = new QLabel(this);
  Etiqueta_->setText(windowTitle());
  // White is only the starting colour; AplicarTema replaces it with the theme's text colour.
  AsignarColor(Etiqueta_, QPalette::WindowText, Qt::white);
  // The stretch of 1 gives the label all spare width, which pushes buttons added later to the
  // right end.
  capa->addWidget(Etiqueta_, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TMostrovaLiteFormHeader::AsignarTexto(const QString& Texto) {
  // The text is written to both the window title and the label to keep them equal; Texto() reads
  // it back from the label.
  setWindowTitle(Texto);
  Etiqueta_->setText(Texto);
}

QString TMostrovaLiteFormHeader::Texto() const { return Etiqueta_->text(); }

void TMostrovaLiteFormHeader::AplicarTema() {
  const TMostrovaTheme& tema = ObtenerTema();
  AsignarColor(Etiqueta_, QPalette::WindowText, tema.ColorTexto);
  QFont f = Etiqueta_->font();
  f.setFamily(tema.Fuente);
  Etiqueta_->setFont(f);
  // The buttons forms put into their title bar (help, export, edit).
  for (auto* boton : findChildren<TThemeButton*>(Qt::FindDirectChildrenOnly)) {
    // Only direct children are visited, so buttons nested inside another widget of the bar are not
    // touched.
    boton->setMinimumWidth(42);
    // A button that is not yet in the layout has index -1 and is added; one already there is left
    // in place. That makes it harmless to apply the theme repeatedly. A button created afterwards
    // waits for the next call to get its place.
    if (layout() && layout()->indexOf(boton) < 0) layout()->addWidget(boton);
  }
  update();
}

void TMostrovaLiteFormHeader::paintEvent(QPaintEvent*) { PintarFondoTema(this); }

// --- TMostrovaLiteFormFooter -------------------------------------------------------------------

TMostrovaLiteFormFooter::TMostrovaLiteFormFooter(QWidget* owner) : TMostrovaLiteBase(owner) {
  const TMostrovaTheme& tema = ObtenerTema();
  setAutoFillBackground(false);
  AsignarColor(this, QPalette::Window, tema.ColorFondo);
  auto* capa = new QHBoxLayout(this);
  capa->setContentsMargins(10, 10, 10, 10);
  capa->setSpacing(10);
  Eliminar = CrearBotonPie(this, QStringLiteral("ELIMINAR"), SVGIconoEliminar(), QColor(0xFF, 0, 0),
                           tema.SVGFondoSecundario());
  // The one primary button of the three: its icon, caption and background all come from the theme,
  // while the other two have a secondary background and fixed red.
  Guardar = CrearBotonPie(this, QStringLiteral("GUARDAR"), tema.ColorearSVGBotonPrimario(SVGIconoGuardar()),
                          tema.ColorTextoBotonPrimario, tema.SVGFondoPrimario());
  Cancelar = CrearBotonPie(this, QStringLiteral("CANCELAR"), SVGIconoCancelar(), QColor(0xFF, 0, 0),
                           tema.SVGFondoSecundario());
  // GUARDAR at the right end, CANCELAR to its left.
  capa->addWidget(Eliminar);
  // The stretch keeps ELIMINAR alone at the left end, away from the other two.
  capa->addStretch(1);
  capa->addWidget(Cancelar);
  capa->addWidget(Guardar);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The general form theming skips the footer and its children, so their colours are renewed here.
// The red icons and captions of CANCELAR and ELIMINAR do not depend on the theme and are not set
// again.
void TMostrovaLiteFormFooter::AplicarTema() {
  const TMostrovaTheme& tema = ObtenerTema();
  Guardar->AsignarFondoSVG(tema.SVGFondoPrimario());
  Guardar->AsignarColorTexto(tema.ColorTextoBotonPrimario);
  Guardar->AsignarIconoSVG(tema.ColorearSVGBotonPrimario(SVGIconoGuardar()));
  Cancelar->AsignarFondoSVG(tema.SVGFondoSecundario());
  Eliminar->AsignarFondoSVG(tema.SVGFondoSecundario());
  AsignarColor(this, QPalette::Window, tema.ColorFondo);
  for (QWidget* b : {static_cast<QWidget*>(Guardar), static_cast<QWidget*>(Cancelar), static_cast<QWidget*>(Eliminar)})
    AsignarColor(b, QPalette::Window, tema.ColorFondo);
  update();
}

void TMostrovaLiteFormFooter::paintEvent(QPaintEvent*) { PintarFondoTema(this); }

// --- TMostrovaLiteSearchBox --------------------------------------------------------------------

TMostrovaLiteSearchBox::TMostrovaLiteSearchBox(QWidget* owner) : TMostrovaLiteBase(owner) {
  // Needed for the Window colour to show in the 10-pixel margin around the inner panel.
  setAutoFillBackground(true);
  auto* capa = new QHBoxLayout(this);
  capa->setContentsMargins(10, 10, 10, 10);
  auto* marco = new TMarcoBusqueda(this);
  Marco_ = marco;
  capa->addWidget(marco);
  auto* interior = new QHBoxLayout(marco);
  // One pixel on each side leaves the border painted by TMarcoBusqueda visible around the edit.
  interior->setContentsMargins(1, 1, 1, 1);
  interior->setSpacing(0);
  Edit = new QLineEdit(marco);
  Edit->setFrame(false);
  Edit->setTextMargins(10, 0, 10, 0);
  Edit->setPlaceholderText(QStringLiteral("Buscar..."));
  Edit->setContextMenuPolicy(Qt::PreventContextMenu);
  interior->addWidget(Edit, 1);
  BotonTeclado = CrearBotonTeclado(marco, 0);
  interior->addWidget(BotonTeclado, 0, Qt::AlignRight | Qt::AlignVCenter);
  connect(BotonTeclado, &QAbstractButton::clicked, this, &TMostrovaLiteSearchBox::MostrarTeclado);
  // Comes last because it uses the panel, the edit and the keyboard button without testing them.
  AplicarTema();
}

void TMostrovaLiteSearchBox::AplicarTema() {
  const TMostrovaTheme& tema = ObtenerTema();
  AsignarColor(this, QPalette::Window, tema.ColorBorde);
  // The cast holds because the constructor stores a TMarcoBusqueda in Marco_; putting any other
  // widget there would make it undefined behaviour.
  auto* marco = static_cast<TMarcoBusqueda*>(Marco_);
  marco->Fondo = tema.ColorBorde;
  marco->Borde = tema.ColorResaltado;
  QPalette pal = Edit->palette();
  pal.setColor(QPalette::Base, tema.ColorBorde);
  pal.setColor(QPalette::Text, tema.ColorTexto);
  Edit->setPalette(pal);
  BotonTeclado->AsignarFondoSVG(tema.SVGFondoPrimario());
  BotonTeclado->AsignarIconoSVG(tema.ColorearSVGBotonPrimario(SVGIconoTeclado()));
  // The panel's colours are plain fields, so changing them does not cause a repaint by itself.
  marco->update();
  update();
}

void TMostrovaLiteSearchBox::MostrarTeclado() { AbrirTecladoLite(this, Edit); }

// To be called after MostrarBotonTeclado changes, as nothing here watches the setting.
void TMostrovaLiteSearchBox::ActualizarBotonTeclado() { BotonTeclado->setVisible(MostrarBotonTeclado); }

// --- TMostrovaGroupBox -------------------------------------------------------------------------

TMostrovaGroupBox::TMostrovaGroupBox(QWidget* owner) : TMostrovaLiteBase(owner) {}

void TMostrovaGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The outline in silver over the box's own colour.
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  // The fill uses the widget's own palette, so the box follows whatever colour the form theming or
  // its owner gave it.
  p.setBrush(palette().color(QPalette::Window));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  // Capitals are made only for painting, by the rules of the widget's locale; Caption keeps its
  // original spelling.
  const QString texto = locale().toUpper(Caption);
  // Measured with the bold font, which is usually wider than the normal one, so that the rule
  // below matches the caption's length.
  const QFontMetrics fm(f);
  const int w = fm.horizontalAdvance(texto);
  // Also places the rule: with a height of 16 the caption fills rows 10 to 25 and the rule starts
  // at 30, four pixels below.
  const int h = fm.height();
  const QColor colorFuente = palette().color(QPalette::WindowText);
  p.setPen(colorFuente);
  p.drawText(QRect(10, 10, w + 1, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texto);
  // A 2-pixel rule under the caption.
  p.fillRect(QRect(10, h + 14, w, 2), colorFuente);
}

// --- TMostrovaLiteComboBox ---------------------------------------------------------------------

TMostrovaLiteComboBox::TMostrovaLiteComboBox(QWidget* parent) : QComboBox(parent) {
  // This class derives from QComboBox and not from TMostrovaLiteBase, so AplicarTemaLite does not
  // reach it. Later theme changes arrive through the combo branch of the form theming.
  const TMostrovaTheme& tema = ObtenerTema();
  QPalette pal = palette();
  pal.setColor(QPalette::Highlight, tema.ColorSeleccion);
  setPalette(pal);
}

// Keys are not checked for duplicates. The first item added to an empty combo becomes the current
// one, which already emits Qt's change signals.
void TMostrovaLiteComboBox::AgregarItem(const QString& Clave, const QString& Texto) {
  // The key sits in the item's user data, where QComboBox::addItem puts it too.
  addItem(Texto, Clave);
}

QString TMostrovaLiteComboBox::DataSeleccionado() const {
  const int indice = currentIndex();
  // With nothing selected the index is -1 and the call throws, so callers must make sure of a
  // selection before asking for the key.
  if (indice < 0 || indice >= count())
    throw Excepcion(QStringLiteral("Índice de lista fuera de límites (%1)").arg(indice));
  return itemData(indice, Qt::UserRole).toString();
}

// Leaves no current item, so DataSeleccionado throws until an item has been added again.
void TMostrovaLiteComboBox::LimpiarItems() { clear(); }

// --- TMostrovaLiteListBox ----------------------------------------------------------------------

TMostrovaLiteListBox::TMostrovaLiteListBox(QWidget* owner) : TMostrovaLiteBase(owner) {
  setAutoFillBackground(true);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  Items = new QListWidget(this);
  Items->setFrameShape(QFrame::NoFrame);
  // Lets the view measure one row and reuse the result, which is valid because the delegate gives
  // every row the same height.
  Items->setUniformItemSizes(true);
  // setItemDelegate does not take ownership, so the delegate is made a child of the list to be
  // destroyed with it.
  auto* delegado = new TDelegadoListaLite(Items);
  // Two lines of the font in force at construction: a font height of 16 gives rows of 32 pixels.
  delegado->Alto = 2 * fontMetrics().height();
  Items->setItemDelegate(delegado);
  capa->addWidget(Items);
  AplicarTema();
  // The selection signal covers the keyboard; the click signals report a row again even when it
  // was already selected. A single click on a new row therefore emits OnSelectItem more than once,
  // and receivers must tolerate the repetition.
  connect(Items, &QListWidget::itemSelectionChanged, this, &TMostrovaLiteListBox::SeleccionarItemActual);
  connect(Items, &QListWidget::itemClicked, this, &TMostrovaLiteListBox::SeleccionarItemActual);
  connect(Items, &QListWidget::itemDoubleClicked, this, &TMostrovaLiteListBox::SeleccionarItemActual);
}

void TMostrovaLiteListBox::AplicarTema() {
  const TMostrovaTheme& tema = ObtenerTema();
  AsignarColor(this, QPalette::Window, tema.ColorBorde);
  QPalette pal = Items->palette();
  // Base shows in the empty space below the last row; the rows themselves are coloured by the
  // delegate.
  pal.setColor(QPalette::Base, tema.ColorFondo);
  pal.setColor(QPalette::Text, tema.ColorTexto);
  Items->setPalette(pal);
}

void TMostrovaLiteListBox::AgregarItem(const QString& ID, const QString& Texto) {
  // Passing the list to the constructor both appends the item and hands over its ownership.
  auto* item = new QListWidgetItem(Texto, Items);
  item->setData(kRolID, ID);
  // The text is stored twice: the display role serves Qt's own functions, such as searching by
  // typing, and this role serves the painting and the selection.
  item->setData(kRolTexto, Texto);
}

void TMostrovaLiteListBox::SeleccionarItemActual() {
  const QList<QListWidgetItem*> seleccion = Items->selectedItems();
  QListWidgetItem* item = seleccion.isEmpty() ? nullptr : seleccion.first();
  // When the selection is emptied, ID and Text keep the values of the last chosen row and no
  // signal is sent.
  if (!item) return;
  TMostrovaLiteListBoxData dato{item->data(kRolID).toString(), item->data(kRolTexto).toString()};
  // The fields are updated before the signal, so a receiver that reads them from the list sees the
  // same values as in the data it is given.
  ID = dato.ID;
  Text = dato.Texto;
  emit OnSelectItem(this, dato);
}

void ApilarEncabezadoCuerpoPie(QWidget* Ventana, TMostrovaLiteFormHeader* Encabezado, QLayout* Cuerpo,
                               TMostrovaLiteFormFooter* Pie, int EstiramientoCuerpo) {
  // Ventana must not have a layout yet, because Qt does not install a second one. The header and
  // footer become children of Ventana when they are added.
  auto* principal = new QVBoxLayout(Ventana);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  principal->addWidget(Encabezado);
  // Header and footer have a fixed vertical size policy, so extra height goes to the body.
  principal->addLayout(Cuerpo, EstiramientoCuerpo);
  principal->addWidget(Pie);
}
