// The barcode object of the report engine: the bars encoded by libzint and drawn as filled
// rectangles, so a PDF keeps them sharp at any printer resolution.

#include "platform/ureporte_interno.h"

#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <zint.h>

bool EsEAN13Basico(const QString& Codigo) {
  if (Codigo.size() != 13) return false;
  int suma = 0;
  for (int i = 0; i < 13; ++i) {
    const QChar c = Codigo.at(i);
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    if (i < 12) suma += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  }
  return (10 - suma % 10) % 10 == Codigo.at(12).unicode() - '0';
}

namespace {

struct TBorrarSimbolo {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The widest a module gets on a large label: beyond it the code only looks coarse.
constexpr double kModuloMaximoMm = 0.5;

}  // namespace

void DibujarCodigoBarras(QPainter& pt, const TElementoPagina& e, const QRectF& r, double px) {
  const TObjetoReporte& o = *e.Objeto;
  const QString valor = e.Texto;
  if (valor.isEmpty()) return;
  double altoTexto = 0;
  QFont letra;
  if (o.TextoVisible) {
    letra = LetraDeObjeto(o);
    altoTexto = QFontMetricsF(letra, pt.device()).height();
  }
  // The text never squeezes the bars below half the box.
  altoTexto = std::min(altoTexto, r.height() / 2);
  const QRectF zonaBarras(r.x(), r.y(), r.width(), r.height() - altoTexto);

  std::unique_ptr<zint_symbol, TBorrarSimbolo> s(ZBarcode_Create());
  if (!s) return;
  const bool ean = e.Simbologia == QLatin1String("EAN-13");
  s->symbology = ean ? BARCODE_EANX : BARCODE_CODE128;
  s->input_mode = UNICODE_MODE;
  s->show_hrt = 0;
  s->guard_descent = 0;
  s->output_options = BARCODE_QUIET_ZONES;
  s->height = 50;
  const QByteArray datos = valor.toUtf8();
  const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()));
  bool barras = rc < ZINT_ERROR && ZBarcode_Buffer_Vector(s.get(), 0) < ZINT_ERROR && s->vector && s->vector->rectangles;
  if (barras) {
    const zint_vector* v = s->vector;
    double modulo = 1e9, arriba = 1e9, abajo = -1e9;
    for (const zint_vector_rect* b = v->rectangles; b; b = b->next) {
      if (b->width > 0) modulo = std::min<double>(modulo, b->width);
      arriba = std::min<double>(arriba, b->y);
      abajo = std::max<double>(abajo, b->y + b->height);
    }
    double escala = zonaBarras.width() / v->width;
    escala = std::min(escala, kModuloMaximoMm * px / modulo);
    const double x0 = zonaBarras.x() + (zonaBarras.width() - v->width * escala) / 2;
    const double escalaY = abajo > arriba ? zonaBarras.height() / (abajo - arriba) : 1;
    pt.save();
    pt.setPen(Qt::NoPen);
    pt.setBrush(Qt::black);
    for (const zint_vector_rect* b = v->rectangles; b; b = b->next)
      pt.drawRect(QRectF(x0 + b->x * escala, zonaBarras.y() + (b->y - arriba) * escalaY, b->width * escala, b->height * escalaY));
    pt.restore();
  }
  if (o.TextoVisible) {
    pt.setPen(Qt::black);
    pt.setFont(letra);
    // A value the symbology cannot carry still shows as text, so the label is not blank.
    const QRectF zonaTexto = barras ? QRectF(r.x(), zonaBarras.bottom(), r.width(), altoTexto) : r;
    pt.drawText(zonaTexto, Qt::AlignHCenter | Qt::AlignTop, valor);
  }
}
