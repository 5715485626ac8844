// Pictures as ESC/POS bit images, checked byte by byte and, for a QR, read back by zbarimg.
#include "platform/excepcion.h"
#include "printing/uescposbitmap.h"
#include "tests/support/entorno.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Converts small pictures of known content and compares the printer bytes one by one. A picture
// becomes a three-byte line spacing command, then bands 24 rows high, each with five header bytes,
// three bytes per column and CR LF. kCierre ends it with another line spacing and three line ends,
// while a QR stops at its last band. Array lengths are written out because the commands contain
// zero bytes.
const QByteArray kCierre("\x1b\x33\x1e\r\n\r\n\r\n", 9);

QImage Imagen(int ancho, int alto, QColor color) {
  QImage i(ancho, alto, QImage::Format_RGBA8888);
  i.fill(color);
  return i;
}

// Encodes in memory, so the base64 and file tests start from the same PNG bytes.
QByteArray Png(const QImage& imagen) {
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  imagen.save(&b, "PNG");
  return bytes;
}

TEST(EscPosBitmap, UnPuntoNegroEnLasTresFormas) {
  const QImage negro = Imagen(1, 1, Qt::black);
  // 13 bytes: the spacing, a header with width 1 as 01 00, one column of three bytes and CR LF.
  // The top dot is the highest bit, hence 80 00 00.
  const QByteArray esperado = QByteArray("\x1b\x33\x18\x1b\x2a\x21\x01\x00\x80\x00\x00\r\n", 13) + kCierre;
  EXPECT_EQ(TssESCPosPrintBitmap::New()->GraphicToEscPos(negro), esperado);
  const QByteArray png = Png(negro);
  EXPECT_EQ(TssESCPosPrintBitmap::New()->Base64PngToEscPos(QString::fromLatin1(png.toBase64())), esperado);
  // The data URL prefix and a trailing line break must be dropped before decoding.
  EXPECT_EQ(TssESCPosPrintBitmap::New()->Base64PngToEscPos(QStringLiteral("data:image/png;base64,") +
                                                           QString::fromLatin1(png.toBase64()) + QStringLiteral("\n")),
            esperado);
  QTemporaryDir dir;
  QFile f(dir.filePath(QStringLiteral("cupon.png")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(png);
  // Closing flushes the bytes; the converter opens the file again by name.
  f.close();
  EXPECT_EQ(TssESCPosPrintBitmap::New()->FileToEscPos(f.fileName()), esperado);
}

TEST(EscPosBitmap, BandasUmbralColoresYTransparencia) {
  // 100 x 30: two bands of 5 + 300 bytes and CR LF; the second has rows 24-29 set, 30-47 white.
  const QByteArray r = TssESCPosPrintBitmap::New()->GraphicToEscPos(Imagen(100, 30, Qt::black));
  ASSERT_EQ(r.size(), 3 + 2 * (5 + 300 + 2) + 9);
  // Skips the 3 spacing bytes and the whole first band of 307.
  const QByteArray banda2 = r.mid(3 + 307, 307);
  EXPECT_EQ(banda2.left(5), QByteArray("\x1b\x2a\x21\x64\x00", 5));
  // 0xfc is 11111100: the six rows left over from 30 - 24, with the rest of the column white.
  EXPECT_EQ(banda2.mid(5, 3), QByteArray("\xfc\x00\x00", 3));

  // Grey 127 is already white and a hair darker prints. Red prints and green does not, so the
  // channels don't weigh the same. Alpha counts only when it is zero: black at alpha 1 is still a
  // dot.
  struct Caso {
    QColor color;
    bool punto;
  } casos[] = {{QColor(127, 127, 127), false}, {QColor(126, 127, 127), true}, {QColor(255, 0, 0), true},
               {QColor(0, 255, 0), false},     {QColor(0, 0, 0, 0), false},     {QColor(0, 0, 0, 1), true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.color.name(QColor::HexArgb).toStdString());
    const QByteArray b = TssESCPosPrintBitmap::New()->GraphicToEscPos(Imagen(1, 1, c.color));
    // Byte 8 is the top of the first column, after 3 spacing and 5 header bytes.
    EXPECT_EQ(uchar(b.at(8)), c.punto ? 0x80 : 0x00);
  }
  const QByteArray ancho = TssESCPosPrintBitmap::New()->GraphicToEscPos(Imagen(600, 1, Qt::white));
  EXPECT_EQ(ancho.mid(6, 2), QByteArray("\x58\x02", 2));  // nL 88, nH 2
}

TEST(EscPosBitmap, SinLogoOIlegibleNoHayBandaYUnaImagenRotaFalla) {
  const QByteArray vacio = QByteArray("\x1b\x33\x18", 3) + kCierre;
  EXPECT_EQ(TssESCPosPrintBitmap::New()->Base64PngToEscPos(QStringLiteral("  ")), vacio);
  EXPECT_EQ(TssESCPosPrintBitmap::New()->Base64PngToEscPos(QString()), vacio);
  // Blank text means no picture and is accepted, but text that gives no picture, or a path that
  // doesn't exist, throws.
  EXPECT_THROW(TssESCPosPrintBitmap::New()->Base64PngToEscPos(QStringLiteral("bm8gZXMgdW5hIGltYWdlbg==")), Excepcion);
  EXPECT_THROW(TssESCPosPrintBitmap::New()->FileToEscPos(QStringLiteral("/no/existe.png")), Excepcion);
  EXPECT_EQ(TssESCPosPrintBitmap::New()->QRCodeToEscPos(QString(), 250), QByteArray("\x1b\x33\x18", 3));
}

// The QR's bands drawn back into a picture: zbarimg reads its text.
TEST(EscPosBitmap, ElQRTerminaEnSuUltimaBandaYSeLee) {
  const QString texto = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsIm5yb0NtcCI6MTIzNH0=");
  const QByteArray r = TssESCPosPrintBitmap::New()->QRCodeToEscPos(texto, 250);
  // Rounds up: 273 / 24 gives 11 bands, 264 rows for a picture of 250.
  const int bandas = (250 + 23) / 24;
  ASSERT_EQ(r.size(), 3 + bandas * (5 + 3 * 250 + 2));
  EXPECT_TRUE(r.endsWith("\r\n"));
  // Leaves 20 white dots on every side, since a QR reader needs a quiet margin.
  QImage dibujo(250 + 40, bandas * 24 + 40, QImage::Format_RGB32);
  dibujo.fill(Qt::white);
  for (int banda = 0; banda < bandas; ++banda) {
    // First column byte of the band, past its header; for band 1 that is 3 + 757 + 5 = 765.
    const int base = 3 + banda * (5 + 750 + 2) + 5;
    for (int x = 0; x < 250; ++x)
      for (int k = 0; k < 3; ++k) {
        const uchar byte = uchar(r.at(base + 3 * x + k));
        // Bit 7 is the highest dot of its byte, so band 1, k 2, b 3 lands on row 20 + 24 + 16 + 3
        // = 63.
        for (int b = 0; b < 8; ++b)
          if (byte & (1u << (7 - b))) dibujo.setPixel(20 + x, 20 + banda * 24 + 8 * k + b, qRgb(0, 0, 0));
      }
  }
  const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  // Skipping this late keeps the size checks above running on machines without the reader.
  if (zbar.isEmpty()) GTEST_SKIP() << "zbarimg missing";
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("qr.png"));
  ASSERT_TRUE(dibujo.save(png));
  QProcess p;
  p.start(zbar, {QStringLiteral("-q"), QStringLiteral("--raw"), png});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), texto);
}

}  // namespace
