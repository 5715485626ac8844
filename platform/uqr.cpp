/*
 * Encodes a text with libqrencode into a square matrix of modules, then paints that matrix by
 * asking, for each pixel, which module it falls in.
 */
#include "platform/uqr.h"

#include <qrencode.h>

#include <memory>

std::vector<bool> GenerarMatrizQR(const QString& Texto, int& Lado) {
  Lado = 0;
  if (Texto.isEmpty()) return {};
  const QByteArray datos = Texto.toUtf8();
  std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
      QRcode_encodeData(int(datos.size()), reinterpret_cast<const unsigned char*>(datos.constData()), 0, QR_ECLEVEL_L),
      &QRcode_free);
  if (!codigo || codigo->width < 1) return {};
  Lado = codigo->width;
  std::vector<bool> matriz(size_t(Lado) * size_t(Lado));
  // Only the lowest bit of a libqrencode module byte tells dark from light, so the others are
  // masked off.
  for (size_t i = 0; i < matriz.size(); ++i) matriz[i] = (codigo->data[i] & 1) != 0;
  return matriz;
}

QImage GenerarQRBitmap(const QString& Texto, int Tamano) {
  if (Texto.isEmpty() || Tamano < 1) return QImage();
  int modulos = 0;
  const std::vector<bool> matriz = GenerarMatrizQR(Texto, modulos);
  if (modulos < 1) return QImage();

  QImage imagen(Tamano, Tamano, QImage::Format_RGB32);
  imagen.fill(Qt::white);
  const QRgb negro = qRgb(0, 0, 0);
  for (int y = 0; y < Tamano; ++y) {
    // With 21 modules on 100 pixels, row 50 reads module row 10 and row 99 reads 20, the last one.
    // The 64-bit product cannot overflow.
    const int fila = int(qint64(y) * modulos / Tamano);
    QRgb* linea = reinterpret_cast<QRgb*>(imagen.scanLine(y));
    for (int x = 0; x < Tamano; ++x) {
      const int columna = int(qint64(x) * modulos / Tamano);
      if (matriz[size_t(fila) * size_t(modulos) + size_t(columna)]) linea[x] = negro;
    }
  }
  return imagen;
}
