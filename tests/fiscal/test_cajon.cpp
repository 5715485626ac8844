// The drawer command of each brand, the VAT rates of Bematech and Bixolon printers, and the
// closing legend of the plain serial tickets, against scripted printers over a pseudo-terminal.
#include "tests/fiscal/consultas_prueba.h"

using namespace fiscal_prueba;

namespace {

// Adds nothing to the base fixture; it only gives these tests their own group name.
class Cajon : public ConsultasFiscales {};

TEST_F(Cajon, CadaMarcaMandaSuComando) {
  // Clave is the start of the command the scripted printer answers to, which is why "\x16" is
  // enough for Hasar's 16 64. Trama is the whole frame in hexadecimal with its check bytes: for
  // Epson 02+21+7B+03 = A1, sent as the characters "00A1"; for Bixolon 30 xor 03 = 33; for
  // Bematech 1C+16+64 = 96, low byte first.
  const struct {
    const char* Nombre;
    TLazCFMarca Marca;
    QByteArray Clave;
    TRespuesta Respuesta;
    const char* Trama;
  } casos[] = {
      {"Epson", TLazCFMarca::cfMarcaEpson, "{", Epson("{", {}), "02 21 7B 03 30 30 41 31"},
      {"Epson2G", TLazCFMarca::cfMarcaEpson2daGen, "\x07\x07", Epson2G({}), "02 9E 07 07 03 30 30 42 31"},
      {"Hasar", TLazCFMarca::cfMarcaHasar, "\x16", Epson("\x16\x64", {}), "02 21 16 64 03 30 30 41 30"},
      {"Bematech", TLazCFMarca::cfMarcaBematech, "\x16\x64", Fija(QByteArray("\x02\x00\x00", 3)),
       "02 05 00 1C 16 64 96 00"},
      {"Bixolon", TLazCFMarca::cfMarcaBixolon, "0", Fija("\x06"), "02 30 03 33"},
      {"Fiscat", TLazCFMarca::cfMarcaFiscat, "006:", Fiscat("006:", {}),
       "01 30 30 32 3A 21 30 30 36 3A 05 30 31 3C 32 03"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, {{c.Clave, c.Respuesta}});
    driver->AbrirCajon();
    EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
    EXPECT_EQ(TramasHex(), QStringList{QString::fromLatin1(c.Trama)});
    // Success empties the display again, so the text must be the last of exactly two.
    EXPECT_EQ(visor.Textos, (QStringList{QStringLiteral("Abriendo cajón..."), QString()}));
    EXPECT_EQ(visor.Cursores, 0);
    // Called by hand so that the next brand starts from a clean connection. The framework calls it
    // once more when the test ends, so it must bear being run twice.
    TearDown();
  }
}

// A printer that does not answer the drawer command leaves the exchange's error for the caller.
TEST_F(Cajon, SinRespuestaQuedaElErrorDelIntercambio) {
  // No answers are scripted, so the printer receives the command and stays silent.
  Conectar(TLazCFMarca::cfMarcaHasar);
  driver->SetTiempos(TiemposSilencio());
  driver->AbrirCajon();
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(driver->ErrorText(), QStringLiteral("Se reintentó muchas veces."));
  // The command goes out three times before the driver gives up.
  EXPECT_EQ(Tramas().size(), 3);
}

TEST_F(Cajon, AlicuotasBematech) {
  // Two zero status bytes; the explicit length keeps them from being taken as an empty string.
  const QByteArray st("\x00\x00", 2);
  // The list used when the answer carries no rates. Its first entry is the zero rate, as in the
  // lists read from the printer.
  const QStringList porDefecto = {"00.00", "10.50", "21.00", "27.00", "05.00", "02.50"};
  // A full answer has 02, sixteen rates of two bytes and two status bytes. The hexadecimal digits
  // of a rate are read as decimal ones, so 21 00 is "21.00". Empty slots are skipped wherever they
  // stand: 00 00, 27 00, 10 50 gives "27.00" and "10.50" after the fixed "00.00". The logged total
  // of 2 leaves out that fixed entry.
  const struct {
    const char* Nombre;
    QByteArray Respuesta;
    QStringList Alicuotas;
    const char* Linea;
  } casos[] = {
      {"solo ACK", "\x06", porDefecto, "DEBUG: Solo se recibió ACK, cargando alícuotas por defecto"},
      {"corta", "\x02" + st, porDefecto, "DEBUG: Respuesta muy corta para alícuotas, usando valores por defecto"},
      {"tasas",
       "\x02" + Hexa("21 00 10 50") + QByteArray(28, '\0') + st,
       {"00.00", "21.00", "10.50"},
       "DEBUG: Total alícuotas cargadas: 2"},
      {"tasas con una de 27",
       "\x02" + Hexa("00 00 27 00 10 50") + QByteArray(26, '\0') + st,
       {"00.00", "27.00", "10.50"},
       "DEBUG: Total alícuotas cargadas: 2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(TLazCFMarca::cfMarcaBematech, {{"\x1A", Fija(c.Respuesta)}});
    driver->CargaAlicuotas();
    EXPECT_EQ(driver->Alicuotas(), c.Alicuotas);
    EXPECT_TRUE(log.Lineas().contains(QString::fromUtf8(c.Linea)));
    // The question is the same whatever the answer: command 1A, with 1C+1A = 36 as its sum.
    EXPECT_EQ(TramasHex(), QStringList{"02 04 00 1C 1A 36 00"});
    // Loaded: a second call asks nothing.
    driver->CargaAlicuotas();
    // Falling back to the default rates also counts as loaded, so the printer is not asked again
    // even after a useless answer.
    EXPECT_EQ(Tramas().size(), 1);
    EXPECT_EQ(log.Lineas().last(), QStringLiteral("DEBUG: Alícuotas ya cargadas, saliendo"));
    TearDown();
  }
}

// Pins the whole debug trace of one load, in order. The lengths come from the answer: 32 bytes of
// rates and 2 of status make 34, and the leading 02 makes 35.
TEST_F(Cajon, LineasDeLasTasasBematech) {
  const QByteArray st("\x00\x00", 2);
  Conectar(TLazCFMarca::cfMarcaBematech, {{"\x1A", Fija("\x02" + Hexa("21 00 10 50") + QByteArray(28, '\0') + st)}});
  driver->CargaAlicuotas();
  QStringList esperadas = {"DEBUG: CargaAlicuotas Bematech iniciando",
                           "DEBUG: Enviando comando #$1A para obtener alícuotas",
                           "DEBUG: DatoRecibido length: 34",
                           "DEBUG: BytesRecibidos length: 35",
                           "DEBUG: Procesando tasas de respuesta Bematech",
                           "DEBUG: Tasa 0 - Bytes: 21 00 = 21.00%",
                           "DEBUG: Tasa 1 - Bytes: 10 50 = 10.50%"};
  // The fourteen empty slots are logged one by one even though they do not enter the list.
  for (int i = 2; i <= 15; ++i) esperadas << QStringLiteral("DEBUG: Tasa %1 - Bytes: 00 00 = 00.00%").arg(i);
  // The two totals count different things: 2 rates read from the printer, then 3 entries in the
  // list with the initial "00.00".
  esperadas << "DEBUG: Total alícuotas cargadas: 2"
            << "DEBUG: CargaAlicuotas completado, total: 3";
  EXPECT_EQ(LineasQueEmpiezan("DEBUG: "), esperadas);
}

TEST_F(Cajon, AlicuotasBixolon) {
  // The rates come as lines, the first one behind the S3X prefix and each with one letter before
  // its four digits.
  Conectar(TLazCFMarca::cfMarcaBixolon, {{"S3", Fija(RespuestaBixolon(Unir({"S3X2100", "T1050", "T27AB"}, LF)))}});
  driver->CargaAlicuotas();
  // 2100 becomes "21.00". The unreadable 27AB becomes "00.00" instead of being dropped, so the
  // rates keep their positions.
  EXPECT_EQ(driver->Alicuotas(), (QStringList{"00.00", "21.00", "10.50", "00.00"}));
  EXPECT_EQ(TramasHex(), QStringList{"02 53 33 03 63"});
  driver->CargaAlicuotas();
  EXPECT_EQ(Tramas().size(), 1);
}

// The other brands have no rate table to read.
TEST_F(Cajon, AlicuotasDeOtrasMarcas) {
  Conectar(TLazCFMarca::cfMarcaEpson);
  driver->CargaAlicuotas();
  // The list stays empty: not even the "00.00" that opens the lists of the other two brands is
  // added.
  EXPECT_TRUE(driver->Alicuotas().isEmpty());
  EXPECT_TRUE(Tramas().empty());
}

// The closing legends byte for byte, then the port is closed.
TEST_F(Cajon, PiesNoFiscales) {
  // Lines end in CR LF, and the five after the text hold one space each. The closing control bytes
  // carry no line ending.
  const QByteArray com =
      "GRACIAS POR SU COMPRA\r\n"
      "LO ESPERAMOS NUEVAMENTE\r\n"
      "COMPROBANTE NO VALIDO\r\n"
      "      FISCALMENTE\r\n"
      "   SOLICITE SU FACTURA\r\n"
      " \r\n \r\n \r\n \r\n \r\n"
      "\x1B\x40\x1D\x56\x01";
  // Differs from the other legend in more than its line endings: it opens with an empty line, has
  // no thanks, and leaves three blank lines instead of five.
  const QByteArray compos =
      "\n"
      "LO ESPERAMOS NUEVAMENTE\n"
      "COMPROBANTE NO VALIDO\n"
      "      FISCALMENTE\n"
      "   SOLICITE SU FACTURA\n"
      " \n \n \n"
      "\x1D\x56\x41";
  // The method under test is held as a pointer to member because the legend is not chosen by brand
  // here: COM and COMZPL share one method and the same bytes.
  const struct {
    const char* Nombre;
    TLazCFMarca Marca;
    void (TLazCFComponente::*Pie)();
    QByteArray Bytes;
  } casos[] = {{"COM", TLazCFMarca::cfMarcaCOM, &TLazCFComponente::PieNoFiscalCOM, com},
               {"COMZPL", TLazCFMarca::cfMarcaCOMZPL, &TLazCFComponente::PieNoFiscalCOM, com},
               {"COMPOS", TLazCFMarca::cfMarcaCOMPOS, &TLazCFComponente::PieNoFiscalCOMPOS, compos}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca);
    QString mensaje;
    // The port must be open first, or the later check that the legend closes it would prove
    // nothing. ASSERT stops the test here if it is not.
    ASSERT_TRUE(driver->Init(mensaje)) << mensaje.toStdString();
    ASSERT_TRUE(driver->PuertoAbierto());
    (driver.get()->*c.Pie)();
    EXPECT_FALSE(driver->PuertoAbierto());
    EXPECT_FALSE(driver->ComPort()->EstaAbierto());
    // No byte of the legend starts a frame: the scripted printer keeps them all apart.
    EXPECT_EQ(EsperarSobrantes(c.Bytes.size()).toHex(' '), c.Bytes.toHex(' '));
    EXPECT_TRUE(Tramas().isEmpty());
    TearDown();
  }
}

}  // namespace
