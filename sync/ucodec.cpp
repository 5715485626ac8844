/*
 * Frames raw deflate data as gzip or zlib by hand, and undoes it. ComprimirGZip writes a header,
 * lets zlib deflate into space reserved behind it, then appends the checksum of the source.
 * DescomprimirGZip recognises the framing from the first bytes, locates the deflate data between
 * header and trailer, inflates it into a growing buffer and checks the result against the trailer.
 * No state is shared between calls.
 */
#include "sync/ucodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace {

// Negative window bits make zlib write and expect bare deflate data, without header or checksum; a
// positive value would add a second framing inside the one built here.
constexpr int kBitsVentanaCrudo = -15;
constexpr int kNivelMemoria = 8;
// Deflate cannot expand data more than about 1032 times; a gzip length field promising more than
// that is not trusted to size the buffer at once.
constexpr qint64 kRazonMaximaInflado = 1032;

int NivelZlib(TNivelCompresion nivel) {
  switch (nivel) {
    case TNivelCompresion::Ninguna: return 0;
    case TNivelCompresion::Rapida: return 1;
    case TNivelCompresion::PorDefecto: return Z_DEFAULT_COMPRESSION;
    case TNivelCompresion::Maxima: return 9;
  }
  return Z_DEFAULT_COMPRESSION;
}

void AgregarPalabraLE(QByteArray& destino, uint32_t valor) {
  for (int i = 0; i < 4; ++i) destino.append(char((valor >> (8 * i)) & 0xFF));
}

void AgregarPalabraBE(QByteArray& destino, uint32_t valor) {
  for (int i = 3; i >= 0; --i) destino.append(char((valor >> (8 * i)) & 0xFF));
}

// Bytes past the end count as zero, so short input can be probed without a bounds check by the
// caller. The bytes 1F 8B 08 00 give 0x00088B1F.
uint32_t LeerPalabraLE(const QByteArray& datos, qsizetype pos) {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i)
    if (pos + i < datos.size()) w |= uint32_t(uint8_t(datos[pos + i])) << (8 * i);
  return w;
}

uint32_t LeerPalabraBE(const QByteArray& datos, qsizetype pos) {
  uint32_t w = 0;
  for (int i = 0; i < 4; ++i)
    if (pos + i < datos.size()) w = (w << 8) | uint8_t(datos[pos + i]);
  return w;
}

uint32_t Crc32(const QByteArray& datos) {
  return uint32_t(crc32_z(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(datos.constData()),
                          size_t(datos.size())));
}

uint32_t Adler32(const QByteArray& datos) {
  // Adler-32 starts from 1, not 0, so empty data has the checksum 1.
  return uint32_t(adler32_z(1L, reinterpret_cast<const Bytef*>(datos.constData()), size_t(datos.size())));
}

enum class TFormatoLeido { GZip, Zlib, Crudo };

}  // namespace

bool ComprimirGZip(const QByteArray& origen, QByteArray& destino, TNivelCompresion nivel, int formato) {
  bool resultado = false;
  destino.clear();
  uint32_t suma = 0;
  if (formato == kFormatoGZip) {
    suma = Crc32(origen);
    // The flags byte is zero, so no optional field follows and the deflate data starts right at
    // byte 10.
    static const char kCabecera[10] = {'\x1F', '\x8B', '\x08', '\x00', '\x00',
                                       '\x00', '\x00', '\x00', '\x00', '\x0B'};
    destino.append(kCabecera, 10);
  } else if (formato == kFormatoZlib) {
    destino.append("\x78\x9C", 2);
    suma = Adler32(origen);
  }
  const qsizetype largoCabecera = destino.size();
  const qsizetype n = origen.size();
  // Room for the source plus a tenth, in whole blocks of 256: 1000 bytes give 1367 / 256 = 5
  // blocks, 1280 bytes; an empty source still gets 256.
  const qsizetype espacio = (n + n / 10 + 267) / 256 * 256;
  destino.resize(largoCabecera + espacio);

  z_stream z{};
  if (deflateInit2(&z, NivelZlib(nivel), Z_DEFLATED, kBitsVentanaCrudo, kNivelMemoria, Z_DEFAULT_STRATEGY) != Z_OK) {
    destino.clear();
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(origen.constData()));
  z.avail_in = uInt(n);
  z.next_out = reinterpret_cast<Bytef*>(destino.data() + largoCabecera);
  z.avail_out = uInt(espacio);
  deflate(&z, Z_FINISH);
  const qsizetype producidos = qsizetype(z.total_out);
  // Ending a stream that did not reach its end (the output space ran out) reports an error.
  resultado = deflateEnd(&z) == Z_OK;
  // Cut to header plus real output before the trailer is appended, which must follow the last
  // deflate byte directly. After a failed deflateEnd these bytes stay in destino, without a
  // trailer.
  destino.resize(largoCabecera + producidos);
  if (resultado) {
    if (formato == kFormatoGZip) {
      // gzip stores its trailer low byte first, checksum and then source length modulo 2^32; zlib
      // stores its checksum high byte first.
      AgregarPalabraLE(destino, suma);
      AgregarPalabraLE(destino, uint32_t(uint64_t(n) & 0xFFFFFFFFu));
    } else if (formato == kFormatoZlib) {
      AgregarPalabraBE(destino, suma);
    }
  }
  return resultado;
}

bool DescomprimirGZip(const QByteArray& origen, QByteArray& destino) {
  destino.clear();
  const uint32_t w = LeerPalabraLE(origen, 0);
  TFormatoLeido formato = TFormatoLeido::Crudo;
  qsizetype inicio = 0;
  qsizetype fin = origen.size();
  uint32_t sumaEsperada = 0;
  uint32_t largoEsperado = 0;

  if (origen.size() >= 4 && (w & 0x88B1Fu) == 0x88B1Fu) {
    formato = TFormatoLeido::GZip;
    const uint8_t banderas = uint8_t(origen[3]);
    qsizetype pos = 10;  // magic, method, flags, time, extra flags, system
    if (banderas & 0x04) {  // FEXTRA
      // The extra field carries its own two-byte length, low byte first: 05 00 moves pos from 10
      // to 17.
      const qsizetype largo = pos + 1 < origen.size() ? (uint8_t(origen[pos]) | (uint8_t(origen[pos + 1]) << 8)) : 0;
      pos += 2 + largo;
    }
    for (uint8_t bit : {uint8_t(0x08), uint8_t(0x10)}) {  // FNAME, then FCOMMENT
      if (!(banderas & bit)) continue;
      while (pos < origen.size() && origen[pos] != '\0') ++pos;
      ++pos;
    }
    if (banderas & 0x02) pos += 2;  // FHCRC, not checked
    fin = std::max<qsizetype>(0, origen.size() - 8);
    sumaEsperada = LeerPalabraLE(origen, fin);
    largoEsperado = LeerPalabraLE(origen, fin + 4);
    // A damaged header can push pos beyond the trailer; the clamp keeps fin - inicio from going
    // negative when it becomes avail_in.
    inicio = std::min(pos, fin);
  } else if (origen.size() >= 2 && (w & 0x9C78u) == 0x9C78u) {
    formato = TFormatoLeido::Zlib;
    fin = std::max<qsizetype>(0, origen.size() - 4);
    sumaEsperada = LeerPalabraBE(origen, fin);
    inicio = std::min<qsizetype>(2, fin);
  }

  const qsizetype largoFuente = fin;
  // Both the first size and the growth step: 1000 bytes give 1024, and never less than 256, so
  // that each enlargement makes progress.
  const qsizetype bloque = std::max<qsizetype>(256, (largoFuente + 255) / 256 * 256);
  qsizetype tamanio = bloque;
  if (formato == TFormatoLeido::GZip && qint64(largoEsperado) <= kRazonMaximaInflado * (largoFuente + 1))
    tamanio = qsizetype(largoEsperado);
  destino.resize(tamanio);

  z_stream z{};
  if (inflateInit2(&z, kBitsVentanaCrudo) != Z_OK) {
    destino.clear();
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(origen.constData() + inicio));
  z.avail_in = uInt(fin - inicio);
  for (;;) {
    // Resizing may move the buffer, so next_out is worked out again from total_out on every pass.
    if (qsizetype(z.total_out) >= destino.size()) destino.resize(destino.size() + bloque);
    z.next_out = reinterpret_cast<Bytef*>(destino.data() + z.total_out);
    z.avail_out = uInt(destino.size() - qsizetype(z.total_out));
    // Leaves the loop at the end of the stream, on bad data, and also when the input is used up,
    // since inflate then reports that it cannot progress.
    if (inflate(&z, Z_NO_FLUSH) != Z_OK) break;
  }
  const qsizetype producidos = qsizetype(z.total_out);
  const bool exito = inflateEnd(&z) == Z_OK;
  destino.resize(producidos);

  switch (formato) {
    case TFormatoLeido::GZip:
      return exito && Crc32(destino) == sumaEsperada && uint32_t(uint64_t(destino.size()) & 0xFFFFFFFFu) == largoEsperado;
    case TFormatoLeido::Zlib:
      return exito && Adler32(destino) == sumaEsperada;
    case TFormatoLeido::Crudo:
      return exito;
  }
  return false;
}
