/*
 * Encodes a text as UTF-8 with libqrencode and stretches the symbol over a square picture, adding
 * no margin.
 */
#include "app/kit/uqr.h"

#include <qrencode.h>

#include <memory>

QImage GenerarQRBitmap(const QString& Texto, int Tamano) {
  if (Texto.isEmpty() || Tamano < 1) return QImage();
  const QByteArray datos = Texto.toUtf8();
  std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
      QRcode_encodeData(int(datos.size()), reinterpret_cast<const unsigned char*>(datos.constData()), 0, QR_ECLEVEL_L),
      &QRcode_free);
  if (!codigo || codigo->width < 1) return QImage();

  const int modulos = codigo->width;
  QImage imagen(Tamano, Tamano, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  const QRgb negro = qRgb(0, 0, 0);
  for (int y = 0; y < Tamano; ++y) {
    // Each pixel takes the module it falls in: with 21 modules in 100 pixels, row 50 gives 50 * 21
    // / 100 = 10.
    const int fila = int(qint64(y) * modulos / Tamano);
    QRgb* linea = reinterpret_cast<QRgb*>(imagen.scanLine(y));
    for (int x = 0; x < Tamano; ++x) {
      const int columna = int(qint64(x) * modulos / Tamano);
      // Bit 0 is the module's colour; the higher bits describe its role.
      if (codigo->data[fila * modulos + columna] & 1) linea[x] = negro;
    }
  }
  return imagen;
}
