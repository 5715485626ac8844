#pragma once
// QR codes: the module matrix and the picture drawn from it (no widgets).

#include <QImage>
#include <QString>
#include <vector>

// The module matrix of the text's QR code (UTF-8, error correction level L), row after row from
// the top, true for a dark module; Lado is set to the modules per side. An empty text or a text
// too long for a QR symbol gives an empty matrix and Lado 0.
std::vector<bool> GenerarMatrizQR(const QString& Texto, int& Lado);

// The QR code of the text, black modules on white, Tamano x Tamano pixels, the symbol filling
// the whole picture. An empty text, a size below 1 or a text too long for a QR symbol give an
// empty (null, 0 x 0) picture.
QImage GenerarQRBitmap(const QString& Texto, int Tamano);
