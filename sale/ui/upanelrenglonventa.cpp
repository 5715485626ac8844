// A sale line's panel: its controls, its look, its keys and the write-back of its edits.
#include "sale/ui/upanelrenglonventa.h"

#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"
#include "data/globales_textos.h"
#include "sale/uRengVentas.h"
#include "sale/uteclasrenglon.h"
#include "settings/variables_configuracion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int kRadio = 10;
constexpr int kAltoFranja = 16;
// Dynamic property holding a TSeccionRenglon as an int. A widget that carries it and has this
// panel as event filter reports its section on mouse release, so both steps are needed to make a
// label clickable.
constexpr const char* kPropiedadSeccion = "SeccionRenglon";

// A negative value means the line has no colour of its own and takes the theme's. Otherwise the
// bits are read as 0xRRGGBB: 0xFFEBEE gives red 255, green 235, blue 238.
QColor ColorDe(int Valor, const QColor& Tema) {
  if (Valor < 0) return Tema;
  return QColor((Valor >> 16) & 0xFF, (Valor >> 8) & 0xFF, Valor & 0xFF);
}

// Labels draw with WindowText and line edits with Text, so both roles are set and the helper works
// on either kind.
void ColorTexto(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  w->setPalette(p);
}

// The application's type size in points, the measure every size of the panel is a share of.
double PuntosBase() {
  // pointSizeF is -1 when the application font was set in pixels; 10 points then stand in, so the
  // shares worked out from it stay positive.
  const double puntos = QApplication::font().pointSizeF();
  return puntos > 0 ? puntos : 10.0;
}

// Starts from the widget's current font, so the family is kept, but the weight is always written:
// leaving out Negrita clears a bold the widget had.
void Tamano(QWidget* w, double Puntos, bool Negrita = false) {
  QFont f = w->font();
  f.setPointSizeF(Puntos);
  f.setBold(Negrita);
  w->setFont(f);
}

// A rounded box painted in one colour: the boxes around the edits and the chips of the strip.
class TCajaRedondeada : public QWidget {
public:
  TCajaRedondeada(const QColor& Fondo, const QColor& Borde, QWidget* parent) : QWidget(parent), m_fondo(Fondo), m_borde(Borde) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_borde.isValid() ? QPen(m_borde, 1) : QPen(Qt::NoPen));
    p.setBrush(m_fondo);
    // The half-pixel inset centres the one-pixel border on whole pixels inside the widget; on the
    // bare rectangle its outer half would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }

private:
  QColor m_fondo, m_borde;
};

// The line's square buttons: a rounded square in the theme's primary colour with its glyph. The
// glyph is drawn once per picture, colour and size for every line of the sale.
class TBotonRenglon : public QAbstractButton {
public:
  TBotonRenglon(const QString& Svg, const QString& Texto, QWidget* parent) : QAbstractButton(parent), m_svg(Svg) {
    // The text is kept only when there is no picture, as the fallback that paintEvent draws in the
    // middle of the square.
    if (m_svg.isEmpty()) setText(Texto);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    const TMostrovaTheme& tema = ObtenerTema();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fondo = tema.ColorBotonPrimario;
    if (!isEnabled()) fondo = QColor(qGray(fondo.rgb()), qGray(fondo.rgb()), qGray(fondo.rgb()));
    else if (isDown()) fondo = fondo.darker(115);
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    // Leaves at least 4 pixels around the glyph and caps it at 20. A 32 by 32 button gives min(20,
    // 24) = 20, placed at (6, 6); a button of 8 pixels or less gets no picture.
    const int lado = qMin(20, qMin(width(), height()) - 8);
    if (!m_svg.isEmpty() && lado > 0) {
      const QRect destino((width() - lado) / 2, (height() - lado) / 2, lado, lado);
      p.drawPixmap(destino, Glifo(m_svg, tema.ColorTextoBotonPrimario, lado * devicePixelRatioF()));
    } else {
      p.setPen(tema.ColorTextoBotonPrimario);
      p.drawText(rect(), Qt::AlignCenter, text());
    }
  }

private:
  // Lado is in device pixels, so a 20-pixel glyph on a screen with ratio 1.5 is rendered at 30 and
  // drawn into the 20-pixel square without blurring. The size and colour are part of the key, so a
  // theme or screen change makes a new entry; old entries stay for the life of the program.
  static QPixmap Glifo(const QString& Svg, const QColor& Color, qreal Lado) {
    static QHash<QString, QPixmap> cache;
    const QString clave = Svg + Color.name() + QString::number(Lado);
    auto it = cache.constFind(clave);
    if (it != cache.constEnd()) return *it;
    const int n = int(std::lround(Lado));
    return *cache.insert(clave, DibujarSVG(ColorearSVG(Svg, Color), QSize(n, n)));
  }
  QString m_svg;
};

QLabel* Etiqueta(const QString& Nombre, QWidget* padre) {
  auto* l = new QLabel(padre);
  l->setObjectName(Nombre);
  return l;
}

}  // namespace

// Negative decimals count as none. The point is swapped for the local separator, which
// ValorEditRenglon turns back when the edit is read.
QString TextoEditRenglon(Currency Valor, int Decimales) {
  QString t = Valor.ATexto(Decimales < 0 ? 0 : Decimales);
  const QChar separador = SeparadorDecimalLocal();
  if (separador != QLatin1Char('.')) t.replace(QLatin1Char('.'), separador);
  return t;
}

// Comma and point both count as the decimal mark, so "1,5" and "1.5" read the same whatever the
// locale. A blank edit gives a default Currency, not nullopt; nullopt is how the callers learn
// that the text is not a number.
std::optional<Currency> ValorEditRenglon(const QString& Texto) {
  QString t = Texto.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  if (t.isEmpty()) return Currency();
  return Currency::DesdeTexto(t);
}

// Sizes below 16 points are raised to 16 before the percentage is applied: a widget at 10 points
// with zoom 25 ends at 20. Zoom 0 returns first and so leaves small fonts as they are. The result
// is written back to the widgets, so a second call zooms what is already zoomed; set the base
// sizes again before repeating it.
void AplicarZoomFuentes(QWidget* Widget, int ZoomFuentes) {
  if (!Widget || ZoomFuentes == 0) return;
  QList<QWidget*> todos = Widget->findChildren<QWidget*>();
  todos.prepend(Widget);
  for (QWidget* w : todos) {
    QFont f = w->font();
    const double tamano = std::max(f.pointSizeF(), 16.0) * (1.0 + ZoomFuentes / 100.0);
    f.setPointSize(int(std::lround(tamano)));
    w->setFont(f);
  }
}

// The order matters: AplicarAspecto and Mostrar use the controls that Construir makes, and the
// name edit and chips that Mostrar may create copy or measure fonts already set. The panel keeps
// only a reference to the line, so the line must outlive it.
TPanelRenglonVenta::TPanelRenglonVenta(TRengVentas& r, TListaImagenesSVG* Imagenes, QWidget* parent)
    : QWidget(parent), Renglon(r) {
  setObjectName(r.Name());
  Construir(Imagenes);
  AplicarAspecto();
  Mostrar(r.BasePanel());
}

void TPanelRenglonVenta::Construir(TListaImagenesSVG* Imagenes) {
  const TMostrovaTheme& tema = ObtenerTema();
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(8, 4, 8, 4);
  raiz->setSpacing(2);
  auto* fila = new QHBoxLayout();
  fila->setSpacing(6);
  raiz->addLayout(fila);

  pnlIzquierda = new QWidget(this);
  pnlIzquierda->setObjectName(QStringLiteral("pnlIzquierda"));
  auto* izquierda = new QVBoxLayout(pnlIzquierda);
  izquierda->setContentsMargins(0, 0, 0, 0);
  izquierda->setSpacing(0);
  LabelProducto = Etiqueta(QStringLiteral("LabelProducto"), pnlIzquierda);
  LabelProducto->setProperty(kPropiedadSeccion, 0);
  LabelProducto->setCursor(Qt::PointingHandCursor);
  // A long name is cut rather than widening the row past the scroll box.
  LabelProducto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lblCodigo = Etiqueta(QStringLiteral("lblCodigo"), pnlIzquierda);
  izquierda->addWidget(LabelProducto, 1);
  // Kept as a member because CrearFranja later adds the strip of chips to this row, beside the
  // code.
  m_filaCodigo = new QHBoxLayout();
  m_filaCodigo->setContentsMargins(0, 0, 0, 0);
  m_filaCodigo->setSpacing(6);
  m_filaCodigo->addWidget(lblCodigo);
  izquierda->addLayout(m_filaCodigo);
  fila->addWidget(pnlIzquierda, 1);

  // Without a list, or with an index past its end, the button falls back to its text. It takes no
  // focus, so pressing it while an edit is being typed in does not by itself end that edit.
  auto boton = [&](const char* Nombre, int Imagen, const char* Texto, QWidget* padre) {
    const QString svg = Imagenes && Imagen < Imagenes->Cantidad() ? Imagenes->Imagenes.at(Imagen) : QString();
    auto* b = new TBotonRenglon(svg, QString::fromUtf8(Texto), padre);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setFixedSize(32, 32);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  // The layout made here is the one the edit helper adds to through padre->layout(), so a box has
  // to be created before its edit.
  auto caja = [&](QWidget* padre) {
    auto* c = new TCajaRedondeada(tema.ColorFondoEtiqueta, tema.ColorBorde, padre);
    auto* l = new QHBoxLayout(c);
    l->setContentsMargins(6, 2, 6, 2);
    return c;
  };
  auto edit = [&](const char* Nombre, QWidget* padre, int Ancho) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(Nombre));
    e->setFrame(false);  // only the rounded box around it shows
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFixedWidth(Ancho);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, tema.ColorFondoEtiqueta);
    p.setColor(QPalette::Text, tema.ColorTexto);
    e->setPalette(p);
    // The panel sees the edit's keys and wheel before the edit does; TeclaEnCantidad and
    // TeclaEnPrecio depend on this.
    e->installEventFilter(this);
    padre->layout()->addWidget(e);
    return e;
  };

  // The window's icon list holds minus, plus, delete and edit; the options button shows the edit.
  pnlCantidad = new QWidget(this);
  pnlCantidad->setObjectName(QStringLiteral("pnlCantidad"));
  auto* cantidad = new QHBoxLayout(pnlCantidad);
  cantidad->setContentsMargins(0, 0, 0, 0);
  cantidad->setSpacing(4);
  btnMenos = boton("btnMenos", 0, "−", pnlCantidad);
  btnOpciones = boton("btnOpciones", 3, "…", pnlCantidad);
  boxCantidad = caja(pnlCantidad);
  boxCantidad->setObjectName(QStringLiteral("boxCantidad"));
  edtCantidad = edit("edtCantidad", boxCantidad, 75);
  btnMas = boton("btnMas", 1, "+", pnlCantidad);
  cantidad->addWidget(btnMenos, 0, Qt::AlignVCenter);
  cantidad->addWidget(btnOpciones, 0, Qt::AlignVCenter);
  cantidad->addWidget(boxCantidad);
  cantidad->addWidget(btnMas, 0, Qt::AlignVCenter);
  fila->addWidget(pnlCantidad);

  pnlPrecio = new QWidget(this);
  pnlPrecio->setObjectName(QStringLiteral("pnlPrecio"));
  auto* precio = new QHBoxLayout(pnlPrecio);
  precio->setContentsMargins(0, 0, 0, 0);
  boxPrecio = caja(pnlPrecio);
  boxPrecio->setObjectName(QStringLiteral("boxPrecio"));
  edtPrecio = edit("edtPrecio", boxPrecio, 100);
  precio->addWidget(boxPrecio);
  fila->addWidget(pnlPrecio);

  lblTotal = Etiqueta(QStringLiteral("lblTotal"), this);
  lblTotal->setProperty(kPropiedadSeccion, 1);
  lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lblTotal->setCursor(Qt::PointingHandCursor);
  fila->addWidget(lblTotal);
  lblPromocion = Etiqueta(QStringLiteral("lblPromocion"), this);
  lblPromocion->setFixedWidth(16);
  ColorTexto(lblPromocion, QColor(0, 128, 0));  // clGreen
  fila->addWidget(lblPromocion);
  btnEliminar = boton("btnEliminar", 2, "×", this);
  fila->addWidget(btnEliminar, 0, Qt::AlignVCenter);

  for (QWidget* w : {static_cast<QWidget*>(LabelProducto), static_cast<QWidget*>(lblCodigo),
                     static_cast<QWidget*>(lblTotal), pnlIzquierda})
    w->installEventFilter(this);

  // Minus and plus act as soon as the button goes down, while options and delete wait for a
  // release over the button, so those two can still be cancelled by dragging off.
  connect(btnMenos, &QAbstractButton::pressed, this, [this] { Renglon.BotonMenosClick(); });
  connect(btnMas, &QAbstractButton::pressed, this, [this] { Renglon.BotonMasClick(); });
  connect(btnOpciones, &QAbstractButton::clicked, this, [this] { Renglon.DobleClick(); });
  connect(btnEliminar, &QAbstractButton::clicked, this, [this] { Renglon.Eliminar(); });
  // Enter is taken by the event filter and never reaches the edit, so this signal covers leaving
  // the edit by losing the focus. EdicionTerminada returns early on an unchanged value, which
  // makes a call after Enter harmless when the line took the number.
  connect(edtCantidad, &QLineEdit::editingFinished, this, [this] { EdicionTerminada(true); });
  connect(edtPrecio, &QLineEdit::editingFinished, this, [this] { EdicionTerminada(false); });
}

// Every size is a share of the application's: with a base of 10 points the panel and total get 13,
// the code 7.5 and the edits 10.4, before zoom.
void TPanelRenglonVenta::AplicarAspecto() {
  const TMostrovaTheme& tema = ObtenerTema();
  const double base = PuntosBase();
  const double panel = base * 1.3;
  // The children take the panel's font and text colour; only the ones that differ get their own.
  Tamano(this, panel);
  ColorTexto(this, tema.ColorTexto);
  ColorTexto(lblPromocion, QColor(0, 128, 0));
  Tamano(lblCodigo, base * 0.75);
  ColorTexto(lblCodigo, tema.ColorTextoSecundario);
  Tamano(LabelProducto, panel, true);
  Tamano(lblTotal, panel, true);
  Tamano(lblPromocion, panel, true);
  Tamano(edtCantidad, panel * 0.8);
  Tamano(edtPrecio, panel * 0.8);
  // Comes after the sizes above, which would overwrite it, and before the measurements below,
  // which must use the final fonts.
  AplicarZoomFuentes(this, ZoomFuentes);
  // Room for a sample amount, so the totals of different lines keep one column width until an
  // amount is wider than the sample.
  lblTotal->setMinimumWidth(QFontMetrics(lblTotal->font()).horizontalAdvance(QStringLiteral("$999.999,00")));
  // The row is at least 2.2 text heights tall: a font 20 pixels high gives 44. minimumSizeHint
  // applies it, and updateGeometry makes the layout ask again.
  m_alturaMinima = int(std::lround(QFontMetrics(font()).height() * 2.2));
  updateGeometry();
}

QSize TPanelRenglonVenta::minimumSizeHint() const {
  const QSize s = QWidget::minimumSizeHint();
  return QSize(s.width(), qMax(s.height(), m_alturaMinima));
}

// Copies the line's state into the controls and never writes to the line. Setting text from code
// raises neither textEdited nor editingFinished, so a refresh does not come back as an edit. It
// can run while the user types, hence the guards on the three edits.
void TPanelRenglonVenta::Mostrar(const TPanelRenglon& Panel) {
  const TMostrovaTheme& tema = ObtenerTema();
  m_color = ColorDe(Panel.Color, tema.ColorFondoLista);
  m_decimalesCantidad = Panel.DecimalesCantidad;
  LabelProducto->setText(Panel.CaptionProducto);
  lblCodigo->setText(QStringLiteral("COD ") + Panel.CodigoProducto);
  LabelProducto->setVisible(!Panel.NombreEditable);
  if (Panel.NombreEditable) CrearEdtNombre();
  if (edtNombre) {
    edtNombre->setVisible(Panel.NombreEditable);
    // Each keystroke in the name is written to the line at once, so while the edit has the focus
    // its own text is kept; rewriting it would move the cursor.
    if (edtNombre->text() != Panel.TextoNombre && !edtNombre->hasFocus()) edtNombre->setText(Panel.TextoNombre);
  }
  auto escribir = [](QLineEdit* e, const QString& t) {
    // Text being typed is left alone only while the edit has the focus and unsaved changes.
    // EdicionTerminada clears the modified mark, which lets the next refresh replace the text even
    // with the cursor still there.
    if (e->text() != t && !(e->hasFocus() && e->isModified())) {
      e->setText(t);
      e->setModified(false);
    }
  };
  escribir(edtCantidad, TextoEditRenglon(Panel.ValorCantidad, Panel.DecimalesCantidad));
  // Price decimals come from the global setting, whereas quantity decimals belong to the line.
  escribir(edtPrecio, TextoEditRenglon(Panel.ValorPrecio, iCantidadDecimales));
  edtCantidad->setEnabled(Panel.CantidadHabilitada);
  btnMenos->setEnabled(Panel.MenosHabilitado);
  btnMas->setEnabled(Panel.MasHabilitado);
  pnlPrecio->setVisible(Panel.PrecioVisible);
  edtPrecio->setEnabled(Panel.PrecioHabilitado);
  btnEliminar->setEnabled(Panel.EliminarHabilitado);
  btnOpciones->setVisible(Panel.OpcionesVisible);
  lblTotal->setText(Panel.TextoTotal);
  lblPromocion->setText(Panel.MarcaPromocion);
  lblPromocion->setVisible(Panel.MarcaPromocionVisible);
  lblPromocion->setToolTip(Panel.HintPromocion);
  MostrarFranja(Panel.Franja);
  MostrarAnidados(Panel);
  setVisible(Panel.Visible);
  update();
}

// Compares numbers rather than text, so "1,50" matches a value of 1.5. Unreadable quantity text
// gives false; the price counts only while the line shows it.
bool TPanelRenglonVenta::EditsMuestran(const TPanelRenglon& Panel) const {
  const std::optional<Currency> c = ValorEditRenglon(edtCantidad->text());
  const std::optional<Currency> p = ValorEditRenglon(edtPrecio->text());
  return c && *c == Panel.ValorCantidad && (!Panel.PrecioVisible || (p && *p == Panel.ValorPrecio));
}

bool TPanelRenglonVenta::EnfocarCantidad() {
  // isVisibleTo asks whether the edit would show once its window does, so this also works before
  // the window is on screen. False tells the caller that the focus did not move.
  if (!edtCantidad->isEnabled() || !edtCantidad->isVisibleTo(window())) return false;
  edtCantidad->setFocus(Qt::OtherFocusReason);
  return true;
}

// --- The strip of chips --------------------------------------------------------------------------

void TPanelRenglonVenta::CrearFranja() {
  // Built on the first line state that needs it and then reused, so lines without chips never pay
  // for these widgets.
  if (pnlInfo) return;
  pnlInfo = new QWidget(pnlIzquierda);
  pnlInfo->setObjectName(QStringLiteral("pnlInfo"));
  // However long a promotion's name, the strip takes the room the name column has and no more.
  pnlInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  const double base = PuntosBase();
  auto* fila = new QHBoxLayout(pnlInfo);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(4);
  // Seccion -1 makes a chip that only informs: no property, no filter, no hand cursor. A null
  // Importe makes one without an amount. Both label pointers are filled in for MostrarFranja to
  // write to.
  auto chip = [&](const char* Nombre, const QColor& Fondo, const QColor& Texto, int Seccion, QLabel*& Principal,
                  QLabel** Importe) {
    auto* c = new TCajaRedondeada(Fondo, QColor(), pnlInfo);
    c->setObjectName(QString::fromLatin1(Nombre));
    auto* l = new QHBoxLayout(c);
    l->setContentsMargins(6, 0, 6, 0);
    l->setSpacing(4);
    QLabel* simbolo = Etiqueta(QStringLiteral("lblSimbolo"), c);
    // The tag symbol, or a bullet where no installed font draws it.
    const char32_t etiqueta = 0x1F3F7;
    simbolo->setText(QFontMetrics(simbolo->font()).inFontUcs4(etiqueta) ? QString::fromUcs4(&etiqueta, 1)
                                                                         : QStringLiteral("•"));
    Principal = Etiqueta(QStringLiteral("lblTexto"), c);
    // The description gives way first, so the amount of a narrow chip still shows whole.
    Principal->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->addWidget(simbolo);
    l->addWidget(Principal, 1);
    QList<QLabel*> etiquetas{simbolo, Principal};
    if (Importe) {
      *Importe = Etiqueta(QStringLiteral("lblImporte"), c);
      l->addWidget(*Importe);
      etiquetas << *Importe;
    }
    for (QLabel* e : etiquetas) {
      ColorTexto(e, Texto);
      // Only the amount is bold; the symbol and description stay in normal weight.
      Tamano(e, base * 0.8, e != Principal && e != simbolo);
      if (Seccion >= 0) {
        e->setProperty(kPropiedadSeccion, Seccion);
        // The labels cover most of the chip and get the mouse first, so each one carries the
        // section too. The filter consumes the release there, so the chip does not report the same
        // click again.
        e->installEventFilter(this);
      }
    }
    if (Seccion >= 0) {
      c->setProperty(kPropiedadSeccion, Seccion);
      c->installEventFilter(this);
      c->setCursor(Qt::PointingHandCursor);
    }
    fila->addWidget(c, 1);
    return c;
  };
  const QColor verde(0x43, 0xA0, 0x47), fondoVerde(0xE8, 0xF5, 0xE9);
  chipPromocion = chip("chipPromocion", fondoVerde, verde, -1, lblChipPromocion, &lblChipPromocionImporte);
  chipPromocionCliente =
      chip("chipPromocionCliente", fondoVerde, verde, -1, lblChipPromocionCliente, &lblChipPromocionClienteImporte);
  chipDescuento = chip("chipDescuento", QColor(0xFF, 0xEB, 0xEE), QColor(0xE5, 0x39, 0x35),
                       int(TSeccionRenglon::srDescuento), lblChipDescuento, &lblChipDescuentoImporte);
  chipOpciones = chip("chipOpciones", fondoVerde, verde, int(TSeccionRenglon::srOpcionales), lblChipOpciones, nullptr);
  // The constructor's zoom pass ran before these labels existed, so the strip needs its own, and
  // before its height is measured. A zoomed font 18 pixels high gives a strip of 20; small fonts
  // stop at kAltoFranja.
  AplicarZoomFuentes(pnlInfo, ZoomFuentes);
  pnlInfo->setFixedHeight(qMax(kAltoFranja, QFontMetrics(lblChipPromocion->font()).height() + 2));
  m_filaCodigo->addWidget(pnlInfo, 1);
}

void TPanelRenglonVenta::MostrarFranja(const TFranjaRenglon& f) {
  // A hidden strip is not created just to be hidden. Its old texts may stay, since they are all
  // rewritten before it shows again.
  if (!f.Visible) {
    if (pnlInfo) pnlInfo->hide();
    return;
  }
  CrearFranja();
  lblChipPromocion->setText(f.DescripcionPromocion);
  lblChipPromocionImporte->setText(f.ImportePromocion);
  lblChipDescuento->setText(f.TextoDescuento);
  lblChipDescuentoImporte->setText(f.ImporteDescuento);
  lblChipOpciones->setText(f.TextoOpciones);
  lblChipPromocionCliente->setText(f.DescripcionPromocionCliente);
  lblChipPromocionClienteImporte->setText(f.ImportePromocionCliente);
  chipPromocion->setVisible(f.PromocionVisible);
  // The customer's promotion shows only together with the line's promotion, even if its own flag
  // is set.
  chipPromocionCliente->setVisible(f.PromocionVisible && f.PromocionClienteVisible);
  chipDescuento->setVisible(f.DescuentoVisible);
  chipOpciones->setVisible(f.OpcionesVisible);
  // The chip may cut its description: the whole text shows on hover.
  chipPromocion->setToolTip(f.DescripcionPromocion + QLatin1Char(' ') + f.ImportePromocion);
  chipPromocionCliente->setToolTip(f.DescripcionPromocionCliente + QLatin1Char(' ') + f.ImportePromocionCliente);
  chipDescuento->setToolTip(f.TextoDescuento + QLatin1Char(' ') + f.ImporteDescuento);
  chipOpciones->setToolTip(f.TextoOpciones);
  pnlInfo->show();
}

void TPanelRenglonVenta::CrearEdtNombre() {
  if (edtNombre) return;
  edtNombre = new QLineEdit(pnlIzquierda);
  edtNombre->setObjectName(QStringLiteral("edtNombre"));
  edtNombre->setMaxLength(255);
  QFont f = LabelProducto->font();
  edtNombre->setFont(f);
  // Index 1 puts the edit between the product label and the code row. Mostrar shows either the
  // label or the edit, so the one in use takes the space. The cast relies on Construir giving this
  // panel a QVBoxLayout.
  static_cast<QVBoxLayout*>(pnlIzquierda->layout())->insertWidget(1, edtNombre, 1);
  // textEdited fires for the user's typing and not for setText, so Mostrar can fill the edit
  // without starting another recalculation.
  connect(edtNombre, &QLineEdit::textEdited, this, [this](const QString& t) {
    Renglon.EscribirEditNombre(t);
    Renglon.Recalcular();
  });
}

void TPanelRenglonVenta::MostrarAnidados(const TPanelRenglon& Panel) {
  // Leaves early only while the container has never been made; once it exists, an empty list must
  // still go on to remove the old rows and hide it.
  if (Panel.Anidados.empty() && !pnlAnidados) return;
  if (!pnlAnidados) {
    pnlAnidados = new QWidget(this);
    pnlAnidados->setObjectName(QStringLiteral("pnlAnidados"));
    m_anidados = new QVBoxLayout(pnlAnidados);
    m_anidados->setContentsMargins(12, 0, 0, 0);
    m_anidados->setSpacing(0);
    static_cast<QVBoxLayout*>(layout())->addWidget(pnlAnidados);
  }
  // takeAt hands over the layout item but not its widget, so each is freed separately. The label
  // waits for deleteLater because this refresh may have been started by a click on that very
  // label, whose event is still being handled.
  while (QLayoutItem* i = m_anidados->takeAt(0)) {
    if (QWidget* w = i->widget()) w->deleteLater();
    delete i;
  }
  for (const TFilaAdicionalAnidado& a : Panel.Anidados) {
    auto* l = Etiqueta(QStringLiteral("lblAnidado"), pnlAnidados);
    l->setText(a.TextoCantidad + QStringLiteral(" x ") + a.Nombre + QStringLiteral("   ") + a.TextoImporte);
    ColorTexto(l, ObtenerTema().ColorTextoSecundario);
    l->setProperty(kPropiedadSeccion, int(a.Seccion));
    l->installEventFilter(this);
    m_anidados->addWidget(l);
  }
  pnlAnidados->setVisible(Panel.ContenedorAnidadosVisible && !Panel.Anidados.empty());
}

// --- Painting and events -------------------------------------------------------------------------

void TPanelRenglonVenta::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The corners are painted in the parent's window colour to look cut away; without a parent the
  // panel's own palette is used.
  const QColor fondo = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : palette().color(QPalette::Window);
  p.fillRect(rect(), m_color);
  // Each corner: a square in the parent's colour under a quarter disc in the panel's.
  p.setRenderHint(QPainter::Antialiasing);
  // Each disc is twice the corner square, so only its outer quarter falls on the square. In a
  // panel of 300 by 44 the bottom right square starts at (290, 34) and its disc at (280, 24); the
  // rest of the disc lands on the same colour.
  const int d = 2 * kRadio;
  const QPoint esquinas[] = {{0, 0}, {width() - kRadio, 0}, {0, height() - kRadio}, {width() - kRadio, height() - kRadio}};
  const QPoint discos[] = {{0, 0}, {width() - d, 0}, {0, height() - d}, {width() - d, height() - d}};
  for (int i = 0; i < 4; ++i) {
    p.fillRect(QRect(esquinas[i], QSize(kRadio, kRadio)), fondo);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRect(discos[i], QSize(d, d)));
  }
}

void TPanelRenglonVenta::mouseDoubleClickEvent(QMouseEvent* evento) {
  Renglon.DobleClick();
  evento->accept();
}

// Returning true ends the event here and false lets the control handle it. The key handlers run
// first and their answer is final for a key press in the quantity or price.
bool TPanelRenglonVenta::eventFilter(QObject* o, QEvent* e) {
  if (o == edtCantidad && e->type() == QEvent::KeyPress) return TeclaEnCantidad(static_cast<QKeyEvent*>(e));
  if (o == edtPrecio && e->type() == QEvent::KeyPress) return TeclaEnPrecio(static_cast<QKeyEvent*>(e));
  if ((o == edtCantidad || o == edtPrecio) && e->type() == QEvent::Wheel) return true;  // the wheel changes nothing
  if (e->type() == QEvent::MouseButtonDblClick && (o == LabelProducto || o == lblCodigo || o == pnlIzquierda)) {
    Renglon.DobleClick();
    return true;
  }
  if (e->type() == QEvent::MouseButtonRelease) {
    const QVariant seccion = o->property(kPropiedadSeccion);
    // An object without the property gives an invalid QVariant. Testing validity rather than the
    // number matters, because 0 is a real section, the one on LabelProducto.
    if (seccion.isValid()) {
      Renglon.ClickSeccion(TSeccionRenglon(seccion.toInt()));
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

bool TPanelRenglonVenta::TeclaEnCantidad(QKeyEvent* k) {
  switch (k->key()) {
    case Qt::Key_Down:
      Renglon.BotonMenosClick();
      return true;
    case Qt::Key_Up:
      Renglon.BotonMasClick();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      EdicionTerminada(true);
      EnfocarBuscadorDiferido();
      return true;
    default:
      break;
  }
  const QString t = k->text();
  // Anything but one printable character, such as arrows, Delete or a control combination, is left
  // to the edit's own handling.
  if (t.size() != 1 || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || !t.at(0).isPrint()) return false;
  const std::optional<QChar> c = TeclaEditCantidad(t.at(0), Renglon.NegativeQuantity, m_decimalesCantidad > 0,
                                                   SeparadorDecimalLocal());
  // Three outcomes: no character swallows the key, the same one lets the edit type it normally,
  // and a different one is inserted here and the original key swallowed so it is not typed too.
  if (c && *c != t.at(0)) edtCantidad->insert(QString(*c));
  return !c || *c != t.at(0);
}

bool TPanelRenglonVenta::TeclaEnPrecio(QKeyEvent* k) {
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    EdicionTerminada(false);
    EnfocarBuscadorDiferido();
    return true;
  }
  const QString t = k->text();
  if (t.size() != 1 || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || !t.at(0).isPrint()) return false;
  // The text as it would be without the selection the key replaces.
  QString texto = edtPrecio->text();
  // With "125,50" in the edit and "25" selected, the text checked is "1,50". Only this copy
  // changes; the edit keeps its selection, which the insertion then replaces.
  if (edtPrecio->hasSelectedText()) texto.remove(edtPrecio->selectionStart(), edtPrecio->selectedText().size());
  const std::optional<QString> c = TeclaEditPrecio(t.at(0), texto, SeparadorDecimalLocal());
  // The answer is a string, compared with the whole key text: equal means the edit types it
  // itself, anything else is inserted here in its place.
  if (c && *c != t) edtPrecio->insert(*c);
  return !c || *c != t;
}

void TPanelRenglonVenta::EdicionTerminada(bool EsCantidad) {
  QLineEdit* e = EsCantidad ? edtCantidad : edtPrecio;
  const std::optional<Currency> valor = ValorEditRenglon(e->text());
  // Has to come before Mostrar: with the focus still here, a modified edit would keep the
  // unreadable text instead of getting the line's value back.
  e->setModified(false);
  const TPanelRenglon& panel = Renglon.BasePanel();
  if (!valor) {  // not a number: the line's value shows again
    Mostrar(panel);
    return;
  }
  if (EsCantidad) {
    // An unchanged value writes nothing, so just passing through the edit leaves the line alone.
    // Typing "2,0" over a quantity of 2 counts as unchanged.
    if (*valor == panel.ValorCantidad) return;
    Renglon.EscribirEditCantidad(*valor);
  } else {
    if (*valor == panel.ValorPrecio) return;
    Renglon.EscribirEditPrecio(*valor);
  }
  // Called after the new value has been written, and told which of the two edits it came from.
  Renglon.DatosCambiadosEnPanel(EsCantidad);
}

void TPanelRenglonVenta::EnfocarBuscadorDiferido() {
  QPointer<TPanelRenglonVenta> yo(this);
  // Zero delay moves the focus once the Enter key has been fully handled. If the panel is
  // destroyed before then, the timer's context object and the QPointer both keep the callback from
  // running on it; an unset EnfocarBuscador is skipped.
  QTimer::singleShot(0, this, [yo] {
    if (yo && yo->EnfocarBuscador) yo->EnfocarBuscador();
  });
}
