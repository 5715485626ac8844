/*
 * Paints a quick-access button and obtains its picture the first time an item is painted.
 * paintEvent calls CargarImagen, which starts a THiloImagen or renders a built-in SVG; when the
 * thread ends, the lambda fills Imagen and update() brings another paint that draws it.
 * SetPanelItem sets the state colours that paintEvent later picks through EstadoColorActual.
 * URLImagen and Tag are plain fields, so they must be set before the paint that loads the picture.
 */
#include "settings/ui/accesosrapidosbutton.h"

#include "kit/MostrovaTheme.h"
#include "kit/iconos.h"
#include "data/panelclasses.h"
#include "data/ui/globales_ui.h"
#include "settings/uhiloimagen.h"
#include "settings/variables_configuracion.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {
// Scales a length given for 96 dpi to the widget's screen: 8 becomes 10 at 120 dpi.
int EnPantalla(const QWidget* w, double Pixeles) {
  const double ppp = w->logicalDpiX() > 0 ? w->logicalDpiX() : 96;
  return qRound(Pixeles * ppp / 96.0);
}

// A word longer than the button is drawn smaller rather than cut.
void AjustarFuente(QFont& f, const QString& Texto, int Ancho) {
  // At most six reductions of about a tenth, so a pixel size of 20 goes 18, 16, 14, 12, 10, 9. The
  // widest single word is measured, since word wrap takes care of the rest.
  for (int i = 0; i < 6; ++i) {
    int mayor = 0;
    for (const QString& palabra : Texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
      mayor = qMax(mayor, QFontMetrics(f).horizontalAdvance(palabra));
    if (mayor <= Ancho) return;
    // A font sized in pixels has no point size and the reverse, so each kind is reduced in its own
    // unit, with its own lower limit.
    if (f.pixelSize() > 0) {
      if (f.pixelSize() <= 7) return;
      f.setPixelSize(qMax(7, f.pixelSize() * 9 / 10));
    } else {
      if (f.pointSizeF() <= 6) return;
      f.setPointSizeF(f.pointSizeF() * 0.9);
    }
  }
}

QString LeerSVG(const QString& Nombre) {
  QFile f(QStringLiteral(":/imagenes/") + Nombre + QStringLiteral(".svg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

TAccesosRapidosButton::TAccesosRapidosButton(QWidget* parent) : TColorSpeedButton(parent) {
  setObjectName(QStringLiteral("AccesosRapidosButton"));
  for (TColorState* s : {&StateNormal, &StateHover, &StateActive}) s->BorderWidth = 0;
}

TAccesosRapidosButton::~TAccesosRapidosButton() {
  // The download goes on by itself; its end finds no button.
  if (m_hilo) disconnect(m_hilo, nullptr, this, nullptr);
}

std::pair<QColor, QColor> TAccesosRapidosButton::ColoresDeTipo(int Tipo) {
  switch (Tipo) {
    case 0: return {QColor(0xB7, 0xDE, 0xFF), QColor(0xA6, 0xCA, 0xF0)};
    case 1: return {QColor(0xFF, 0xB5, 0x00), QColor(0xFF, 0xA5, 0x00)};
    case 2: return {QColor(0xE4, 0xDE, 0xF7), QColor(0xCF, 0xCA, 0xE1)};
    case 3: return {QColor(0xFD, 0x71, 0x7B), QColor(0xFD, 0x57, 0x64)};
    case 4: return {QColor(0xDC, 0xFD, 0xAF), QColor(0xBB, 0xFD, 0x65)};
    case 5: return {QColor(0xCD, 0x97, 0x83), QColor(0xBE, 0x78, 0x5D)};
    default: return {ColorAcentoClaro, ColorAcento};
  }
}

void TAccesosRapidosButton::SetPanelItem(TPanelItem* Item) {
  // Setting the same pointer again does nothing, even if its Tipo() has changed since. Null keeps
  // the last colours, but paintEvent then fills with the parent's background unless the button is
  // transparent.
  if (Item == m_item) return;
  m_item = Item;
  if (!Item) {
    update();
    return;
  }
  StateActive.Color = QColor(0xFF, 0x00, 0x00);
  const auto [hover, normal] = ColoresDeTipo(Item->Tipo());
  StateHover.Color = hover;
  StateNormal.Color = normal;
  update();
}

void TAccesosRapidosButton::SetDibujarFavorito(bool Valor) {
  if (Valor == m_dibujarFavorito) return;
  m_dibujarFavorito = Valor;
  update();
}

void TAccesosRapidosButton::SetTransparente(bool Valor) {
  if (Valor == m_transparente) return;
  m_transparente = Valor;
  update();
}

QString TAccesosRapidosButton::CaptionPintado(const QString& Caption) {
  // A caption of 36 characters stays whole; one of 37 becomes 32 plus the 4 of the ending, so the
  // result is never longer than 36.
  if (Caption.length() > 36) return Caption.left(32) + QStringLiteral(" ...");
  return Caption;
}

QString TAccesosRapidosButton::NombreImagenDeTag(int Tag) {
  switch (Tag) {
    case 0: case 3: return QStringLiteral("PRODUCTO");
    case 1: return QStringLiteral("CLIENTE");
    case 2: return QStringLiteral("RUBRO");
    default: return QStringLiteral("GUINDA_MOSTROVA");
  }
}

void TAccesosRapidosButton::CargarImagen() {
  // One attempt per button, whichever branch runs. Paints that arrive during the download must not
  // start another thread.
  if (m_imagenPedida) return;
  m_imagenPedida = true;
  if (MostrarImagenesEnBotones && !URLImagen.isEmpty()) {
    // No parent is given, so destroying the button does not destroy a running thread.
    auto* hilo = new THiloImagen(URLImagen);
    m_hilo = hilo;
    connect(hilo, &THiloImagen::Terminado, this, [this](const QString& Archivo, bool Presente) {
      QImage i;
      if (Presente && i.load(Archivo)) Imagen = i;  // a file that does not load is ignored
      update();
      emit ImagenCargada();
    });
    hilo->start();
    return;
  }
  const QString svg = LeerSVG(NombreImagenDeTag(Tag));
  if (!svg.isEmpty()) Imagen = DibujarSVG(svg, QSize(64, 64)).toImage();
}

void TAccesosRapidosButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (!m_item && !m_transparente) {
    p.fillRect(rect(), parentWidget() ? parentWidget()->palette().color(QPalette::Window) : palette().color(QPalette::Window));
    return;
  }
  CargarImagen();
  const TColorState& estado = EstadoColorActual();
  // The addresses are compared, not the colours: a transparent button gets a background only while
  // its state is another one than normal.
  const bool fondo = !m_transparente || &estado != &StateNormal;
  if (fondo) p.fillRect(rect(), estado.Color);
  const QColor texto = m_transparente ? QColor(Qt::black) : ColorFuenteContraste(estado.Color);
  // Roboto-Light: the Roboto family at its light weight.
  QFont f(QStringLiteral("Roboto"));
  f.setWeight(QFont::Light);
  // A widget font set in pixels reports a point size of -1, which setPointSizeF does not accept;
  // the pixel size then replaces the 1.0.
  f.setPointSizeF(qMax(1.0, font().pointSizeF()));
  if (font().pixelSize() > 0) f.setPixelSize(font().pixelSize());
  const QString caption = CaptionPintado(text());
  const int margen = EnPantalla(this, 8);
  AjustarFuente(f, caption, width() - 2 * margen);
  p.setFont(f);
  p.setPen(texto);
  if (MostrarImagenesEnBotones) {
    // Room for two and a quarter lines of text, but at most half the button. With a font height of
    // 16 that is 36 pixels, cut to 30 on a button 60 high.
    const int banda = qMin(height() / 2, qRound(4.5 * QFontMetrics(f).height() / 2));
    const QRect textoR(margen / 2, height() - banda, width() - margen, banda);
    const QRect marco(margen / 2, margen / 2, width() - margen, height() - banda - margen / 2);
    QPainterPath camino;
    camino.addRoundedRect(QRectF(marco), 6, 6);
    p.fillPath(camino, Qt::white);
    p.setPen(QPen(ObtenerTema().ColorAcento, 2));
    p.drawPath(camino);
    if (!Imagen.isNull()) {
      // Small pictures are enlarged as well: 64x64 in a frame of 100x80 is drawn at 74x74,
      // centred.
      const QSize s = Imagen.size().scaled(marco.size() - QSize(6, 6), Qt::KeepAspectRatio);
      p.drawImage(QRect(marco.center() - QPoint(s.width() / 2, s.height() / 2), s), Imagen);
    }
    p.setPen(texto);
    p.drawText(textoR, Qt::AlignCenter | Qt::TextWordWrap, caption);
  } else {
    p.drawText(rect().adjusted(margen, margen, -margen, -margen), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
  if (m_item && m_item->Favorito && m_dibujarFavorito) {
    const QRect marca(width() - 6 - 2, 2, 6, 6);
    p.fillRect(marca, QColor(255, 187, 50));
    p.setPen(QColor(118, 65, 6));
    p.drawRect(marca);
  }
}
