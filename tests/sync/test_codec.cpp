// The codec against the gzip command line, both ways, and against zlib's own framing.
#include "sync/ucodec.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// Runs gzip with the arguments, feeding entrada on stdin; the exit code and stdout.
struct TSalidaGzip {
  // Stays -1 unless gzip ends normally, so a crash cannot be taken for the success code 0.
  int Codigo = -1;
  QByteArray Salida;
};

// Uses EXPECT throughout because ASSERT needs a function that returns void. On failure the caller
// still gets a result, whose Codigo it must check.
TSalidaGzip Gzip(const QStringList& argumentos, const QByteArray& entrada) {
  QProcess p;
  p.start(QStringLiteral("gzip"), argumentos);
  EXPECT_TRUE(p.waitForStarted(10000));
  p.write(entrada);
  // Closing stdin gives gzip its end of input; without it gzip would wait for more data until the
  // timeout below.
  p.closeWriteChannel();
  // QProcess writes the pending input and gathers the output while it waits, so a large text does
  // not block either side on a full pipe.
  EXPECT_TRUE(p.waitForFinished(30000));
  TSalidaGzip s;
  s.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  s.Salida = p.readAllStandardOutput();
  return s;
}

// Repetitive text that compresses well and holds multi-byte UTF-8. Each row ends in a comma, and
// the closing {} keeps the array valid; with 0 rows the result is [{}].
QByteArray TextoJson(int renglones) {
  QByteArray t = "[";
  for (int i = 0; i < renglones; ++i)
    t += "{\"id\":" + QByteArray::number(i) + ",\"sDescripcion\":\"Producto Ñandú " + QByteArray::number(i * 7) + "\"},";
  t += "{}]";
  return t;
}

QByteArray Aleatorio(int n) {
  QByteArray b(n, '\0');
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  QRandomGenerator g(42);
  for (int i = 0; i < n; ++i) b[i] = char(g.bounded(256));
  return b;
}

}  // namespace

TEST(Codec, ComprimidoConCadaNivelLoLeeGzipYVuelve) {
  // The sources cover the edges: nothing, one byte, very repetitive text, and noise that hardly
  // compresses. The 70000 bytes also exceed the 65535 that a stored deflate block can hold, so
  // without compression more than one block is needed.
  const QList<QByteArray> fuentes = {QByteArray(), QByteArray("a"), TextoJson(2000), Aleatorio(70000)};
  for (auto nivel : {TNivelCompresion::Ninguna, TNivelCompresion::Rapida, TNivelCompresion::PorDefecto,
                     TNivelCompresion::Maxima}) {
    for (const QByteArray& fuente : fuentes) {
      SCOPED_TRACE(testing::Message() << "nivel " << int(nivel) << " largo " << fuente.size());
      QByteArray comprimido;
      ASSERT_TRUE(ComprimirGZip(fuente, comprimido, nivel, kFormatoGZip));
      // The fixed header: deflate, no flags, time 0, extra flags 0, system 0B.
      EXPECT_EQ(comprimido.left(10), QByteArray("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x0B", 10));
      // gzip reads the output first, as an independent judge. A round trip through this codec
      // alone would also pass if both directions shared the same mistake.
      const TSalidaGzip g = Gzip({QStringLiteral("-d"), QStringLiteral("-c")}, comprimido);
      EXPECT_EQ(g.Codigo, 0);
      EXPECT_EQ(g.Salida, fuente);
      QByteArray vuelta;
      EXPECT_TRUE(DescomprimirGZip(comprimido, vuelta));
      EXPECT_EQ(vuelta, fuente);
    }
  }
}

TEST(Codec, FuenteVaciaDaCabeceraDeflateVacioYColaEnCero) {
  QByteArray comprimido;
  ASSERT_TRUE(ComprimirGZip(QByteArray(), comprimido));
  // 18 is the fixed 10-byte header plus the 8-byte trailer; the deflate stream of an empty source
  // comes on top.
  ASSERT_GE(comprimido.size(), 18);
  // The trailer is the CRC-32 and the length, and both are 0 for an empty source.
  EXPECT_EQ(comprimido.right(8), QByteArray(8, '\0'));
  // Starts with content to show that the output is replaced, also when the result is empty.
  QByteArray vuelta("basura");
  EXPECT_TRUE(DescomprimirGZip(comprimido, vuelta));
  EXPECT_TRUE(vuelta.isEmpty());
}

TEST(Codec, LeeLoQueEscribeGzipConSusBanderas) {
  const QByteArray fuente = TextoJson(500);
  const QList<QStringList> casos = {
      {QStringLiteral("-c"), QStringLiteral("-1")},
      {QStringLiteral("-c"), QStringLiteral("-9")},
      {QStringLiteral("-c"), QStringLiteral("-n")},
      {QStringLiteral("-c"), QStringLiteral("-N")},
  };
  for (const QStringList& argumentos : casos) {
    SCOPED_TRACE(argumentos.join(' ').toStdString());
    const TSalidaGzip g = Gzip(argumentos, fuente);
    ASSERT_EQ(g.Codigo, 0);
    QByteArray vuelta;
    EXPECT_TRUE(DescomprimirGZip(g.Salida, vuelta));
    EXPECT_EQ(vuelta, fuente);
  }
}

TEST(Codec, CabeceraConNombreComentarioExtraYCrcSeSalta) {
  const QByteArray fuente = TextoJson(50);
  QByteArray comprimido;
  ASSERT_TRUE(ComprimirGZip(fuente, comprimido));
  // Everything after the fixed header: the deflate data and the trailer. The optional fields must
  // go between the two parts.
  const QByteArray cuerpo = comprimido.mid(10);
  // The fields follow the order the gzip format sets: extra, name, comment, header CRC. In the
  // last case 03 00 is the extra field's length, low byte first, followed by its three bytes
  // "xyz". The sizes are given explicitly because the text holds zero bytes: "ventas.json" is 11
  // characters and its terminator makes 12.
  struct Caso { uint8_t banderas; QByteArray campos; };
  const Caso casos[] = {
      {0x08, QByteArray("ventas.json\0", 12)},
      {0x18, QByteArray("ventas.json\0comentario\0", 23)},
      {0x04 | 0x08 | 0x10 | 0x02, QByteArray("\x03\x00xyz", 5) + QByteArray("n\0c\0", 4) + QByteArray("\xAB\xCD", 2)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(int(c.banderas));
    QByteArray conCampos = comprimido.left(10);
    // Byte 3 of the header holds the flags that announce which fields follow.
    conCampos[3] = char(c.banderas);
    conCampos += c.campos + cuerpo;
    QByteArray vuelta;
    EXPECT_TRUE(DescomprimirGZip(conCampos, vuelta));
    EXPECT_EQ(vuelta, fuente);
    if (!(c.banderas & 0x02)) {  // gzip checks the header CRC we leave unchecked
      const TSalidaGzip g = Gzip({QStringLiteral("-d"), QStringLiteral("-c")}, conCampos);
      EXPECT_EQ(g.Codigo, 0);
      EXPECT_EQ(g.Salida, fuente);
    }
  }
}

TEST(Codec, ColaEquivocadaDaLosDatosYFalso) {
  const QByteArray fuente = TextoJson(300);
  const TSalidaGzip g = Gzip({QStringLiteral("-c")}, fuente);
  ASSERT_EQ(g.Codigo, 0);
  // Counted from the end: the trailer's eight bytes are the CRC and then the length, so 8 is the
  // first byte of the CRC and 4 the lowest byte of the length.
  for (int byte : {8, 4}) {  // a CRC byte, then a length byte
    SCOPED_TRACE(byte);
    QByteArray malo = g.Salida;
    malo[malo.size() - byte] = char(malo[malo.size() - byte] ^ 0x5A);
    QByteArray vuelta;
    EXPECT_FALSE(DescomprimirGZip(malo, vuelta));
    // The data come out whole even though the result is false, so a caller must look at the result
    // and not at whether there is output.
    EXPECT_EQ(vuelta, fuente);
    EXPECT_NE(Gzip({QStringLiteral("-t")}, malo).Codigo, 0);  // gzip agrees it is bad
  }
}

TEST(Codec, DatosCortadosDanFalsoSinRomper) {
  QByteArray comprimido;
  ASSERT_TRUE(ComprimirGZip(Aleatorio(5000), comprimido));
  QByteArray vuelta;
  for (int largo : {0, 1, 3}) DescomprimirGZip(comprimido.left(largo), vuelta);  // no header: only no crash
  // The cuts fall at different points: 10 leaves the header alone, 17 is one byte short of header
  // plus trailer, 100 ends inside the data, size - 9 loses the trailer and the last byte of the
  // data, and size - 1 only the trailer's last byte.
  for (int largo : {10, 17, 100, int(comprimido.size()) - 9, int(comprimido.size()) - 1}) {
    SCOPED_TRACE(largo);
    EXPECT_FALSE(DescomprimirGZip(comprimido.left(largo), vuelta));
  }
  // A length field that promises far more than the data can hold is not used to size the buffer.
  QByteArray mentiroso = comprimido;
  // The length is stored low byte first, so the last byte is its highest: 5000 (0x1388) turns into
  // 0x7F001388, over two thousand million.
  mentiroso[mentiroso.size() - 1] = '\x7F';
  EXPECT_FALSE(DescomprimirGZip(mentiroso, vuelta));
  EXPECT_EQ(vuelta.size(), 5000);
}

TEST(Codec, ZlibConCabecera789CYAdlerComoZlib) {
  const QByteArray fuente = TextoJson(400);
  QByteArray comprimido;
  ASSERT_TRUE(ComprimirGZip(fuente, comprimido, TNivelCompresion::Maxima, kFormatoZlib));
  // The header is 78 9C even at Maxima, where zlib itself would write 78 DA for its level 9.
  EXPECT_EQ(comprimido.left(2), QByteArray("\x78\x9C", 2));
  QByteArray deZlib(fuente.size(), '\0');
  // On entry this is the room in the buffer and on return the bytes written. The room is exactly
  // the source's size, so a longer result would fail instead of being cut.
  uLongf largo = uLongf(deZlib.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(deZlib.data()), &largo,
                       reinterpret_cast<const Bytef*>(comprimido.constData()), uLong(comprimido.size())), Z_OK);
  EXPECT_EQ(deZlib.left(int(largo)), fuente);

  QByteArray vuelta;
  EXPECT_TRUE(DescomprimirGZip(comprimido, vuelta));
  EXPECT_EQ(vuelta, fuente);
  // zlib's own framing of the same text reads back too; a wrong Adler-32 gives false.
  QByteArray propio(int(compressBound(uLong(fuente.size()))), '\0');
  uLongf largoPropio = uLongf(propio.size());
  ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(propio.data()), &largoPropio,
                      reinterpret_cast<const Bytef*>(fuente.constData()), uLong(fuente.size()), 6), Z_OK);
  // compressBound gave the worst case; without trimming to the real size, the last byte changed
  // below would not belong to the Adler-32.
  propio.resize(int(largoPropio));
  EXPECT_TRUE(DescomprimirGZip(propio, vuelta));
  EXPECT_EQ(vuelta, fuente);
  propio[propio.size() - 1] = char(propio[propio.size() - 1] ^ 1);
  EXPECT_FALSE(DescomprimirGZip(propio, vuelta));
  EXPECT_EQ(vuelta, fuente);
}

TEST(Codec, DeflateCrudoSinMarcoYTextoPlano) {
  const QByteArray fuente = TextoJson(100);
  QByteArray crudo;
  ASSERT_TRUE(ComprimirGZip(fuente, crudo, TNivelCompresion::PorDefecto, 7));
  QByteArray vuelta;
  // The reader is not told the format. A raw stream has no checksum to compare, so here the
  // equality below is what proves the content.
  EXPECT_TRUE(DescomprimirGZip(crudo, vuelta));
  EXPECT_EQ(vuelta, fuente);
  // Plain JSON is taken as raw deflate: nothing usable comes out, and the stream still ends.
  const QByteArray plano = "[{\"id\":1,\"sNombre\":\"Caja\"}]";
  // "[" is 0x5B, whose low three bits 011 announce a final block with fixed codes, so decoding can
  // start and reach an end. True therefore does not prove that the input was compressed.
  EXPECT_TRUE(DescomprimirGZip(plano, vuelta));
  EXPECT_NE(vuelta, plano);
}
