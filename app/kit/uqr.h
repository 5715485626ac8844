#pragma once
// QR codes as pictures for the printed documents.

#include <QImage>
#include <QString>

// The QR code of the text, black modules on white, Tamano x Tamano pixels, the symbol filling
// the whole picture. An empty text, a size below 1 or a text too long for a QR symbol give an
// empty (null, 0 x 0) picture.
QImage GenerarQRBitmap(const QString& Texto, int Tamano);
