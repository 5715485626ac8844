#pragma once
// Pictures as ESC/POS bit images: a QR code from its text, a picture file, a PNG in Base64
// text, or a picture in memory, reduced to dots (brightness 0.3 R + 0.59 G + 0.11 B, truncated,
// below 127; fully transparent pixels are paper) and written as 24-dot bands in mode 33.
//
// One object serves one conversion: take a fresh one from TssESCPosPrintBitmap::New for every
// picture. The result is a byte string that the caller puts after ESC @ as one job entry.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class IssESCPosPrintBitmap {
public:
  virtual ~IssESCPosPrintBitmap() = default;
  // The QR code of the text, Size x Size pixels (GenerarQRBitmap). Ends with the last band's CR
  // LF (no spacing reset). An empty text gives no band.
  virtual QByteArray QRCodeToEscPos(const QString& Text, int Size) = 0;
  // The picture file (PNG at least). A file the image reader cannot read raises Excepcion.
  virtual QByteArray FileToEscPos(const QString& FileName) = 0;
  // A PNG as Base64, with or without "data:image/png;base64,". Empty or undecodable text gives
  // no band and no error; decoded bytes that are no picture raise Excepcion.
  virtual QByteArray Base64PngToEscPos(const QString& Data) = 0;
  // A picture in memory.
  virtual QByteArray GraphicToEscPos(const QImage& Source) = 0;
};

// The dot matrix of the last conversion: row after row from the top, true for a dot.
struct TBitmapData {
  std::vector<bool> Dots;
  qint16 Height = 0;
  qint16 Width = 0;
};

class TssESCPosPrintBitmap : public IssESCPosPrintBitmap {
public:
  static std::shared_ptr<IssESCPosPrintBitmap> New();

  QByteArray QRCodeToEscPos(const QString& Text, int Size) override;
  QByteArray FileToEscPos(const QString& FileName) override;
  QByteArray Base64PngToEscPos(const QString& Data) override;
  QByteArray GraphicToEscPos(const QImage& Source) override;

  static constexpr int Threshold = 127;

private:
  void GetBitmapData();
  // ESC 3 24 and the bands; with the closing ESC 3 30 and three CR LF pairs when Cerrar.
  QByteArray BitImage(bool Cerrar);

  QImage Bitmap;  // RGBA8888, rows top-down
  TBitmapData Data;
};
