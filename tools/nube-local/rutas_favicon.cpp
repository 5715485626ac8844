// The favicon route of the stand-in's web site.
#include "tools/nube-local/rutas_favicon.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QImage>

QByteArray IconoFaviconNube(const QString& Dominio) {
  // Trimming and lowercasing before the hash lets " Example.COM" and "example.com" share one
  // colour.
  const QByteArray huella = QCryptographicHash::hash(Dominio.trimmed().toLower().toUtf8(), QCryptographicHash::Sha1);
  // A saturated colour of the domain's own hue, on a light border.
  const int tono = ((quint8(huella.at(0)) << 8) | quint8(huella.at(1))) % 360;
  QImage icono(16, 16, QImage::Format_RGB32);
  icono.fill(QColor(0xF5, 0xF5, 0xF5));
  // Saturation and value stay fixed at 200, so icons differ only in hue, which the modulo keeps
  // within 0 to 359.
  const QRgb centro = QColor::fromHsv(tono, 200, 200).rgb();
  // Pixels 2 to 13 are painted, which leaves a two-pixel border on each side.
  for (int y = 2; y < 14; ++y)
    for (int x = 2; x < 14; ++x) icono.setPixel(x, y, centro);
  QByteArray png;
  QBuffer salida(&png);
  salida.open(QIODevice::WriteOnly);
  icono.save(&salida, "PNG");
  return png;
}

void RegistrarRutaFavicon(httplib::Server& Web) {
  Web.Get("/s2/favicons", [](const httplib::Request& req, httplib::Response& res) {
    const QString dominio = QString::fromStdString(req.get_param_value("domain")).trimmed();
    // A missing parameter reads as an empty string, so it is refused here just like a blank one.
    if (dominio.isEmpty()) {
      res.status = 400;
      res.set_content(R"({"error":"Falta el dominio"})", "application/json");
      return;
    }
    const QByteArray png = IconoFaviconNube(dominio);
    res.set_content(png.constData(), size_t(png.size()), "image/png");
  });
}
