#pragma once
// Whole-buffer gzip (RFC 1952) and zlib (RFC 1950) framing around raw deflate data from zlib.
// The framing, the checksums and the buffer sizing are ours; zlib only deflates and inflates.

#include <QByteArray>

enum class TNivelCompresion { Ninguna, Rapida, PorDefecto, Maxima };

// Framing choices of ComprimirGZip; any other value writes raw deflate data.
constexpr int kFormatoZlib = 0;
constexpr int kFormatoGZip = 1;

// Compresses the whole source into destino (replaced). True when the whole source was
// compressed and the trailer written.
bool ComprimirGZip(const QByteArray& origen, QByteArray& destino,
                   TNivelCompresion nivel = TNivelCompresion::PorDefecto, int formato = kFormatoGZip);

// Inflates gzip, zlib or (without either header) raw deflate data into destino (replaced).
// gzip and zlib: true when the data matches its checksum (and the gzip length). Raw deflate:
// true whenever the inflate stream could be ended, whatever the data. On bad data destino holds
// what was inflated before the error.
bool DescomprimirGZip(const QByteArray& origen, QByteArray& destino);
