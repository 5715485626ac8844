#pragma once
// The ESC/POS commands the documents use, as the bytes they send.

#include <QByteArray>

namespace EscPos {
inline const QByteArray Inicializar("\x1b\x40", 2);            // ESC @: in front of every raster image
inline const QByteArray Izquierda("\x1b\x61\x30", 3);          // ESC a '0'
inline const QByteArray Centro("\x1b\x61\x31", 3);             // ESC a '1'
inline const QByteArray Negrita("\x1b\x45\x01", 3);            // ESC E 1
inline const QByteArray NegritaNo("\x1b\x45\x00", 3);          // ESC E 0
inline const QByteArray Doble("\x1d\x21\x10", 3);              // GS ! 16: double width
inline const QByteArray Normal("\x1d\x21\x00", 3);             // GS ! 0
inline const QByteArray TablaWindows1252("\x1b\x74\x10", 3);   // ESC t 16
inline const QByteArray TablaLatin1("\x1b\x74\x27", 3);        // ESC t 39
inline const QByteArray PulsoCajon("\x1b\x70\x00\x19\x3f", 5); // ESC p 0 25 63
inline const QByteArray TrabajoCajon("\x1b\x70\x00\x19\x3f\x0d\x0a\x00", 8);  // the stand-alone drawer job
inline const QByteArray Corte("\x1d\x56\x42\x0d\x0a", 5);      // GS V 66 13 + LF: feed and partial cut
inline const QByteArray QRModulo8("\x1d\x28\x6b\x03\x00\x31\x43\x08\x0d\x0a", 10);
inline const QByteArray QRImprimir("\x1d\x28\x6b\x03\x00\x31\x51\x30\x0d\x0a", 10);
inline const QByteArray BarrasSinTexto("\x1d\x48\x00", 3);     // GS H 0
inline const QByteArray BarrasAlto80("\x1d\x68\x50", 3);       // GS h 80
inline const QByteArray BarrasModulo2("\x1d\x77\x02", 3);      // GS w 2
inline const QByteArray FinLinea("\r\n", 2);

// QR store data: GS ( k pL pH 31 50 30, the data, CR LF; pL pH = data length + 3.
inline QByteArray QRGuardar(const QByteArray& Datos) {
  const int n = int(Datos.size()) + 3;
  QByteArray b("\x1d\x28\x6b", 3);
  b.append(char(n & 0xFF)).append(char((n >> 8) & 0xFF)).append("\x31\x50\x30", 3);
  return b + Datos + FinLinea;
}
// ITF barcode: GS k 5, the digits, NUL, CR LF.
inline QByteArray CodigoITF(const QByteArray& Digitos) {
  return QByteArray("\x1d\x6b\x05", 3) + Digitos + QByteArray(1, '\0') + FinLinea;
}
}  // namespace EscPos
