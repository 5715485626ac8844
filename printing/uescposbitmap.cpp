/*
 * Turns a picture into ESC/POS bit-image commands. Each public conversion loads its source into
 * Bitmap and calls BitImage, which has GetBitmapData reduce it to the dots in Data and then packs
 * them into bands 24 rows high. Base64 text that decodes to nothing leaves Bitmap untouched, so
 * its result without bands relies on a fresh object.
 */
#include "printing/uescposbitmap.h"

#include "platform/excepcion.h"
#include "platform/uqr.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

std::shared_ptr<IssESCPosPrintBitmap> TssESCPosPrintBitmap::New() { return std::make_shared<TssESCPosPrintBitmap>(); }

void TssESCPosPrintBitmap::GetBitmapData() {
  Data.Height = qint16(Bitmap.height());
  Data.Width = qint16(Bitmap.width());
  Data.Dots.assign(size_t(Data.Width) * size_t(Data.Height), false);
  // A null picture measures 0 x 0, so the matrix is empty and BitImage's band loop does not run.
  if (Bitmap.isNull()) return;
  const QImage rgba = Bitmap.convertToFormat(QImage::Format_RGBA8888);
  for (int y = 0; y < Data.Height; ++y) {
    const uchar* fila = rgba.constScanLine(y);
    for (int x = 0; x < Data.Width; ++x) {
      const uchar* p = fila + 4 * x;
      int r = p[0], g = p[1], b = p[2];
      if (p[3] == 0) r = g = b = 255;  // transparent prints as paper
      // Pure red gives 76.5, truncated to 76, and prints as a dot; pure green gives 150 and stays
      // paper.
      const int brillo = int(0.3 * r + 0.59 * g + 0.11 * b);
      Data.Dots[size_t(y) * size_t(Data.Width) + size_t(x)] = brillo < Threshold;
    }
  }
}

QByteArray TssESCPosPrintBitmap::BitImage(bool Cerrar) {
  GetBitmapData();
  // Line spacing is set to the height of a band, so that consecutive bands join without a white
  // gap.
  QByteArray salida("\x1b\x33\x18", 3);
  const int ancho = Data.Width, alto = Data.Height;
  for (int offset = 0; offset < alto; offset += 24) {
    // The width goes as two bytes, low one first: 300 dots are sent as 44 and 1.
    salida.append("\x1b\x2a\x21", 3).append(char(ancho % 256)).append(char(ancho / 256));
    for (int x = 0; x < ancho; ++x)
      for (int k = 0; k < 3; ++k) {
        unsigned char byte = 0;
        for (int b = 0; b < 8; ++b) {
          const int y = offset + 8 * k + b;
          // The topmost of each eight rows takes the highest bit. Rows below the picture stay
          // blank: 30 rows make two bands, the second with 18 empty rows. Without the test on alto
          // the index would run past the matrix.
          if (y < alto && Data.Dots[size_t(y) * size_t(ancho) + size_t(x)]) byte |= uchar(1u << (7 - b));
        }
        salida.append(char(byte));
      }
    salida.append("\r\n", 2);
  }
  // The closing part restores a line spacing of 30, so text printed afterwards is not squeezed to
  // the spacing of the bands.
  if (Cerrar) salida.append("\x1b\x33\x1e\r\n\r\n\r\n", 9);
  return salida;
}

QByteArray TssESCPosPrintBitmap::QRCodeToEscPos(const QString& Text, int Size) {
  Bitmap = GenerarQRBitmap(Text, Size);
  return BitImage(false);
}

namespace {
QImage LeerImagen(QIODevice* dispositivo, const QString& origen) {
  QImageReader lector(dispositivo);
  QImage imagen = lector.read();
  if (imagen.isNull()) throw Excepcion(QStringLiteral("No se puede leer la imagen ") + origen + QStringLiteral(": ") + lector.errorString());
  return imagen;
}
}  // namespace

QByteArray TssESCPosPrintBitmap::FileToEscPos(const QString& FileName) {
  QFile archivo(FileName);
  if (!archivo.open(QIODevice::ReadOnly))
    throw Excepcion(QStringLiteral("No se puede leer la imagen ") + FileName + QStringLiteral(": ") + archivo.errorString());
  Bitmap = LeerImagen(&archivo, FileName);
  return BitImage(true);
}

QByteArray TssESCPosPrintBitmap::Base64PngToEscPos(const QString& Data64) {
  QString texto = Data64;
  texto.remove(QStringLiteral("data:image/png;base64,"));
  // Trimmed of everything at or below blank; characters outside the alphabet are skipped.
  qsizetype i = 0, j = texto.size();
  while (i < j && texto.at(i).unicode() <= 32) ++i;
  while (j > i && texto.at(j - 1).unicode() <= 32) --j;
  texto = texto.mid(i, j - i);
  if (!texto.isEmpty()) {
    QByteArray limpio;
    for (const QChar c : texto) {
      const char16_t u = c.unicode();
      if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/' || u == '=')
        limpio.append(char(u));
    }
    const auto decodificado = QByteArray::fromBase64Encoding(limpio);
    if (decodificado && !decodificado.decoded.isEmpty()) {
      QByteArray bytes = decodificado.decoded;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::ReadOnly);
      Bitmap = LeerImagen(&buffer, QStringLiteral("Base64"));
    }
  }
  return BitImage(true);
}

QByteArray TssESCPosPrintBitmap::GraphicToEscPos(const QImage& Source) {
  Bitmap = Source;
  return BitImage(true);
}
