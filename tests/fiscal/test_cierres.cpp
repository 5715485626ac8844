// The X and Z reports, the reprints and the non-fiscal lines on each brand, on the scripted
// printer: the exact frames, what the Z answer fills, the refusals, and the status text they leave.
#include "tests/fiscal/cierres_prueba.h"

#include <cmath>

namespace {

using namespace fiscal_prueba;
using M = TLazCFMarca;

// Adds nothing to the base fixture; it groups these tests under their own name.
class Cierres : public DocumentosFiscales {};

// An STX frame of the given sequence, command and fields, with its check characters.
QByteArray TramaStx(char Secuencia, const QByteArray& Comando, const QList<QByteArray>& Campos = {}) {
  // Secuencia is a parameter because it advances with each frame of an exchange: tests with
  // several commands expect 21 and then 22, or 9E, 9F and A0.
  QByteArray t = QByteArray(1, '\x02') + Secuencia + Comando;
  // The separator goes before each field, so one empty field still adds a separator while an empty
  // list adds none. The rows that tell an empty line from a bare command depend on this.
  for (const QByteArray& c : Campos) t += FS + c;
  // The sum takes in everything from 02 to 03. For sequence 21, command 9 and the fields X and P
  // it is 13F, written as the characters "013F".
  return ConSuma(t + '\x03');
}

// Two zero bytes, built by count because a literal would end at the first one.
const QByteArray k00(2, '\0');

TEST_F(Cierres, CierreXYZPorMarca) {
  // The rows give complete frames, check bytes included. Where X and Z share a command, a letter
  // or a field tells them apart; Bematech uses two commands, 06 and 05. An empty list means the
  // brand prints no report on the port, though it still shows and clears its progress text.
  const struct {
    const char* Nombre;
    M Marca;
    bool Z;
    QList<QByteArray> Tramas;
  } casos[] = {
      {"Epson X", M::cfMarcaEpson, false, {Hexa("02 21 39 1C 58 1C 50 03 30 31 33 46")}},
      {"Epson Z", M::cfMarcaEpson, true, {TramaStx(0x21, "9", {"Z", "P"})}},
      {"Epson 2G X", M::cfMarcaEpson2daGen, false, {TramaStx('\x9E', Hexa("08 1B 02"), {Hexa("0C 21")})}},
      {"Epson 2G Z", M::cfMarcaEpson2daGen, true, {TramaStx('\x9E', Hexa("08 01"), {Hexa("0C 00")})}},
      {"Hasar X", M::cfMarcaHasar, false, {TramaStx(0x21, "9", {"X"})}},
      {"Hasar Z", M::cfMarcaHasar, true, {TramaStx(0x21, "9", {"Z"})}},
      {"Bematech X", M::cfMarcaBematech, false, {Hexa("02 04 00 1C 06 22 00")}},
      {"Bematech Z", M::cfMarcaBematech, true, {Hexa("02 04 00 1C 05 21 00")}},
      // The status request first, then the report.
      {"Bixolon X", M::cfMarcaBixolon, false, {Hexa("02 05 03 06"), Hexa("02 49 30 58 03 22")}},
      {"Bixolon Z", M::cfMarcaBixolon, true, {Hexa("02 05 03 06"), Hexa("02 49 30 5A 03 20")}},
      {"Fiscat X", M::cfMarcaFiscat, false, {Hexa("01 30 30 32 3C 21 30 30 34 35 58 09 05 30 32 31 3E 03")}},
      {"Fiscat Z", M::cfMarcaFiscat, true, {Hexa("01 30 30 32 3C 21 30 30 34 35 5A 09 05 30 32 32 30 03")}},
      {"Ninguna Z", M::cfMarcaNinguna, true, {}},
      {"COM X", M::cfMarcaCOM, false, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Aceptando(c.Marca);
    // A new record for each brand, so that figures read from one answer cannot reach the next row.
    TCierreZ cierre;
    if (c.Z)
      driver->CierreZ(cierre);
    else
      driver->CierreX();
    EXPECT_EQ(Tramas(), c.Tramas);
    // The first text is checked by position and the last one through Texto(), so a brand may show
    // others in between.
    EXPECT_EQ(visor.Textos.value(0), c.Z ? QStringLiteral("Emitiendo CIERRE Z...") : QStringLiteral("Emitiendo CIERRE X..."));
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
    TearDown();
  }
}

// Without a printer the Z gives the test figures; a brand the record is not read for leaves it.
TEST_F(Cierres, CierreZSinImpresoraDaLasCifrasDePrueba) {
  Aceptando(M::cfMarcaNinguna);
  TCierreZ cierre;
  driver->CierreZ(cierre);
  // Figures that all differ, so a caller that mixes up two fields is noticed.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cierre.Valores[i], i + 1);
  EXPECT_DOUBLE_EQ(cierre.Importes[0], 100.5);
  EXPECT_DOUBLE_EQ(cierre.Importes[1], 21.5);
  EXPECT_DOUBLE_EQ(cierre.Importes[2], 1.4);

  // The answer does carry data, 7, 8 and 9, so the unchanged record shows that they are not copied
  // for this brand, not that they were missing.
  Aceptando(M::cfMarcaEpson2daGen, {{"\x08\x01", Epson2G({"7", "8", "9"})}});
  TCierreZ intacto;
  // A mark unlike anything in the answer: finding it afterwards proves the record was not written.
  intacto.Valores[0] = 42;
  driver->CierreZ(intacto);
  EXPECT_EQ(intacto.Valores[0], 42);
  // The amounts were not set here, so this also shows that a new record starts with them at zero.
  EXPECT_EQ(intacto.Importes[0], 0);
}

// The Epson answer: the number in field 3, six counters, three amounts in hundredths, one more
// counter. The Hasar answer: eight counters and three amounts with a point, read the same under
// the C and the Argentine locale (each test runs under both).
TEST_F(Cierres, CierreZLeeLaRespuestaDeEpsonYHasar) {
  Aceptando(M::cfMarcaEpson, {{"9|Z", Epson("9", {"0123", "4", "5", "6", "7", "8", "9", "12345", "2100", "7",
                                                   "99"})}});
  TCierreZ e;
  driver->CierreZ(e);
  // The last counter, 99, comes after the amounts in the answer but belongs in Valores[7]. The
  // leading zero of "0123" does not change its value.
  const int valoresEpson[8] = {123, 4, 5, 6, 7, 8, 9, 99};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(e.Valores[i], valoresEpson[i]) << i;
  // Epson sends no decimal point: "12345" is 123.45, and the single digit "7" is 0.07.
  EXPECT_DOUBLE_EQ(e.Importes[0], 123.45);
  EXPECT_DOUBLE_EQ(e.Importes[1], 21.0);
  EXPECT_DOUBLE_EQ(e.Importes[2], 0.07);

  Aceptando(M::cfMarcaHasar, {{"9|Z", Epson("9", {"11", "1", "2", "3", "4", "5", "6", "7", "123.45", "21.5",
                                                   "0.01"})}});
  TCierreZ h;
  driver->CierreZ(h);
  // Hasar sends the eight counters in a row before the amounts, so here the order of the answer is
  // that of the record.
  const int valoresHasar[8] = {11, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(h.Valores[i], valoresHasar[i]) << i;
  // The point is part of the number on this brand, so the amount must not be divided by a hundred.
  EXPECT_DOUBLE_EQ(h.Importes[0], 123.45);
  EXPECT_DOUBLE_EQ(h.Importes[1], 21.5);
  EXPECT_DOUBLE_EQ(h.Importes[2], 0.01);

  // A short Hasar answer: what it lacks reads as 0, whatever the record held.
  Aceptando(M::cfMarcaHasar, {{"9|Z", Epson("9", {"11", "1"})}});
  TCierreZ corto;
  // Filled with 50 first, because a new record could already hold zeros and the check below would
  // pass without anything being written.
  for (int i = 0; i < 8; ++i) corto.Valores[i] = 50;
  for (double& x : corto.Importes) x = 50;
  driver->CierreZ(corto);
  EXPECT_EQ(corto.Valores[0], 11);
  EXPECT_EQ(corto.Valores[1], 1);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(corto.Valores[i], 0) << i;
  for (double x : corto.Importes) EXPECT_EQ(x, 0);
}

TEST_F(Cierres, CierreZEpsonSinNumeroFalla) {
  // Not a number: the exception, the first counter -1, the cursor given back.
  Aceptando(M::cfMarcaEpson, {{"9|Z", Epson("9", {"12A", "4"})}});
  TCierreZ cierre;
  // Caught by hand, not with a throw macro, because the message has to be compared and the record
  // examined afterwards.
  try {
    driver->CierreZ(cierre);
    // Without this line the test would also pass if nothing were thrown.
    ADD_FAILURE() << "sin excepción";
  } catch (const TErrorFiscal& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Error al emitir cierre Z"));
  }
  // The record is passed by reference, so the caller can still see the -1 after the exception.
  EXPECT_EQ(cierre.Valores[0], -1);
  EXPECT_EQ(visor.Cursores, 0);

  // No field 3, or an empty one: the report was refused, the record untouched, no exception.
  for (const QList<QByteArray>& datos : {QList<QByteArray>{}, QList<QByteArray>{"", "4"}}) {
    Aceptando(M::cfMarcaEpson, {{"9|Z", Epson("9", datos)}});
    TCierreZ sin;
    sin.Valores[0] = 9;
    EXPECT_NO_THROW(driver->CierreZ(sin));
    // Here the 9 stays, unlike the -1 left by an unreadable number. The caller cannot take an
    // unchanged record for a new closing.
    EXPECT_EQ(sin.Valores[0], 9);
  }
}

// Low paper in the last answer is what the closings leave in the status display.
TEST_F(Cierres, PocoPapelQuedaEnElVisor) {
  // The two commands answer with different printer status words, 0010 and 0020, and either one
  // must count as low paper.
  Aceptando(M::cfMarcaEpson, {{"9|X", Epson("9", {}, "0010")}, {"J|T", Epson("J", {}, "0020")}});
  driver->CierreX();
  EXPECT_TRUE(driver->PocoPapel());
  EXPECT_EQ(visor.Texto(), QStringLiteral("Poco Papel"));
  driver->CerrarNoFiscal();
  EXPECT_EQ(visor.Texto(), QStringLiteral("Poco Papel"));
  // A non-fiscal line always ends with an empty text.
  driver->ImprimirItemNoFiscal(QStringLiteral("x"));
  EXPECT_EQ(visor.Texto(), QString());
  // The report's scripted answer still says low paper, so the warning returns after the line that
  // cleared it.
  driver->CierreX();
  EXPECT_EQ(visor.Texto(), QStringLiteral("Poco Papel"));
  // Replaces the scripted answer for the same command with one without the low paper status, so
  // the next report must leave the display empty.
  Responder("9|X", Epson("9", {}));
  driver->CierreX();
  EXPECT_EQ(visor.Texto(), QString());
}

TEST_F(Cierres, ReImprimirComprobante) {
  // Epson 2G takes three commands, F0 with the type code and number, then F4 and F5, each with the
  // next sequence. NCB becomes 113 and FCB 082, while an unknown type is sent as written. Bixolon
  // takes R, then C or F, then the number in seven digits twice, as first and last of a range: 15
  // gives 0000015 0000015. Its types may be in small letters, and TIQ sends nothing.
  const struct {
    const char* Nombre;
    M Marca;
    const char* Tipo;
    qint64 Numero;
    bool Resultado;
    QList<QByteArray> Tramas;
  } casos[] = {
      {"2G NCB", M::cfMarcaEpson2daGen, "NCB", 27, true,
       {TramaStx('\x9E', Hexa("08 F0"), {Hexa("00 01"), "113", "27"}), TramaStx('\x9F', Hexa("08 F4"), {k00}),
        TramaStx('\xA0', Hexa("08 F5"), {k00})}},
      {"2G FCB", M::cfMarcaEpson2daGen, "FCB", 1234, true,
       {TramaStx('\x9E', Hexa("08 F0"), {Hexa("00 01"), "082", "1234"}), TramaStx('\x9F', Hexa("08 F4"), {k00}),
        TramaStx('\xA0', Hexa("08 F5"), {k00})}},
      {"2G fuera de la tabla", M::cfMarcaEpson2daGen, "XYZ", 3, true,
       {TramaStx('\x9E', Hexa("08 F0"), {Hexa("00 01"), "XYZ", "3"}), TramaStx('\x9F', Hexa("08 F4"), {k00}),
        TramaStx('\xA0', Hexa("08 F5"), {k00})}},
      {"Bixolon NCA", M::cfMarcaBixolon, "NCA", 15, true, {Hexa("02 52 43 30 30 30 30 30 31 35 30 30 30 30 30 31 35 03 12")}},
      {"Bixolon fcb", M::cfMarcaBixolon, "fcb", 7, true, {Hexa("02 52 46 30 30 30 30 30 30 37 30 30 30 30 30 30 37 03 17")}},
      {"Bixolon TIQ", M::cfMarcaBixolon, "TIQ", 15, false, {}},
      {"Bematech", M::cfMarcaBematech, "FCA", 1, false, {}},
      {"Fiscat", M::cfMarcaFiscat, "FCA", 1, false, {}},
      {"COM", M::cfMarcaCOM, "FCA", 1, false, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Aceptando(c.Marca);
    EXPECT_EQ(driver->ReImprimirComprobante(QString::fromLatin1(c.Tipo), c.Numero), c.Resultado);
    EXPECT_EQ(Tramas(), c.Tramas);
    EXPECT_EQ(visor.Texto(), QString());
    TearDown();
  }
  // Refused by the printer: the second-generation reprint still answers true, Bixolon false.
  Aceptando(M::cfMarcaEpson2daGen, {{"\x08\xF5", [](char s) { return RespuestaStx(s, {k00, k00, "", Hexa("01 01")}); }}});
  // So true does not mean that the copy was printed: on this brand the caller also has to look at
  // Error().
  EXPECT_TRUE(driver->ReImprimirComprobante(QStringLiteral("FCA"), 5));
  EXPECT_TRUE(driver->Error());
  // No answers are scripted here: the Bixolon failure comes from silence, with the waiting times
  // set for it so that the retries end.
  Conectar(M::cfMarcaBixolon);
  driver->SetTiempos(TiemposSilencio());
  EXPECT_FALSE(driver->ReImprimirComprobante(QStringLiteral("FCA"), 5));
  EXPECT_TRUE(driver->Error());
}

// These two brands raise an exception, where Bematech, Fiscat and COM just return false. A caller
// that goes through the brands needs both paths.
TEST_F(Cierres, EpsonYHasarNoReimprimenComprobantes) {
  for (const M marca : {M::cfMarcaEpson, M::cfMarcaHasar}) {
    SCOPED_TRACE(int(marca));
    Aceptando(marca);
    try {
      driver->ReImprimirComprobante(QStringLiteral("FCB"), 12);
      ADD_FAILURE() << "sin excepción";
    } catch (const TErrorFiscal& e) {
      EXPECT_EQ(e.Mensaje(), QStringLiteral("No se puede re imprimir comprobantes en este modelo de impresora fiscal."));
    }
    // The exception comes before any exchange, so the printer has received nothing.
    EXPECT_TRUE(Tramas().isEmpty());
  }
}

TEST_F(Cierres, ReImprimirCierreZ) {
  // Epson asks for a range, so one closing is sent as 305 to 305. Epson 2G uses the F0 command of
  // the document reprint with type 80, but without the F4 and F5 that follow there. Hasar returns
  // false here, although it raises an exception for documents.
  const struct {
    const char* Nombre;
    M Marca;
    bool Resultado;
    QList<QByteArray> Tramas;
  } casos[] = {
      {"Epson", M::cfMarcaEpson, true, {TramaStx(0x21, ";", {"305", "305", "T"})}},
      {"Epson 2G", M::cfMarcaEpson2daGen, true, {TramaStx('\x9E', Hexa("08 F0"), {Hexa("00 01"), "80", "305"})}},
      {"Hasar", M::cfMarcaHasar, false, {}},
      {"Bixolon", M::cfMarcaBixolon, false, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Aceptando(c.Marca);
    EXPECT_EQ(driver->ReImprimirCierreZ(305), c.Resultado);
    EXPECT_EQ(Tramas(), c.Tramas);
    // The progress text is checked just for the brands that do reprint; the others must only end
    // with an empty display.
    if (c.Resultado) {
      EXPECT_EQ(visor.Textos.value(0), QStringLiteral("ReImprimiento CIERRE Z [305]"));
    }
    EXPECT_EQ(visor.Texto(), QString());
    TearDown();
  }
}

TEST_F(Cierres, ItemNoFiscalYCierreNoFiscalEnLasImpresorasFiscales) {
  // An empty line is handled by model: the two TM-U220 variants print a single point, the
  // TM-2000AF+ sends an empty field, and Hasar sends nothing, so its closing command goes out with
  // sequence 21 instead of 22. Accented letters travel as one byte, F1 for the ñ.
  const struct {
    const char* Nombre;
    M Marca;
    const char* Modelo;
    const char* Texto;
    QList<QByteArray> Tramas;
  } casos[] = {
      {"Epson TM-U220AF vacío", M::cfMarcaEpson, "TM-U220AF", "", {TramaStx(0x21, "I", {"."}), TramaStx(0x22, "J", {"T"})}},
      {"Epson TM-U220AFII vacío", M::cfMarcaEpson, "TM-U220AFII", "", {TramaStx(0x21, "I", {"."}), TramaStx(0x22, "J", {"T"})}},
      {"Epson TM-2000AF+ vacío", M::cfMarcaEpson, "TM-2000AF+", "", {TramaStx(0x21, "I", {""}), TramaStx(0x22, "J", {"T"})}},
      {"Epson texto", M::cfMarcaEpson, "TM-U220AF", "Año", {TramaStx(0x21, "I", {"A\xF1o"}), TramaStx(0x22, "J", {"T"})}},
      {"Hasar vacío", M::cfMarcaHasar, "SMH/P-330F", "", {TramaStx(0x21, "J")}},
      {"Hasar texto", M::cfMarcaHasar, "SMH/P-330F", "hola", {TramaStx(0x21, "I", {"hola", "0"}), TramaStx(0x22, "J")}},
      {"Bematech", M::cfMarcaBematech, "", "hola", {}},
      {"Fiscat", M::cfMarcaFiscat, "", "hola", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Aceptando(c.Marca);
    driver->SetModelo(QString::fromLatin1(c.Modelo));
    driver->ImprimirItemNoFiscal(QString::fromUtf8(c.Texto));
    EXPECT_EQ(visor.Textos.value(0), QStringLiteral("Imprimiendo item no fiscal..."));
    driver->CerrarNoFiscal();
    // Searched for in the whole list, because the texts of the line printed before are in it too.
    EXPECT_TRUE(visor.Textos.contains(QStringLiteral("Cerrando comprobante no fiscal...")));
    EXPECT_EQ(Tramas(), c.Tramas);
    EXPECT_EQ(visor.Cursores, 0);
    TearDown();
  }
}

// The plain serial kinds: the line with its ending, then the closing legend, raw on the port.
TEST_F(Cierres, ItemNoFiscalEnLasImpresorasSerieSinMemoria) {
  // Just the start of each legend, enough to tell which one was chosen and that it follows the
  // line directly.
  const QByteArray pieCom = "GRACIAS POR SU COMPRA\r\n";
  const QByteArray pieCompos = "\nLO ESPERAMOS NUEVAMENTE\n";
  const struct {
    M Marca;
    QByteArray Linea;
    QByteArray Pie;
  } casos[] = {{M::cfMarcaCOM, "Caf\xE9 x 2\r\n", pieCom},
               {M::cfMarcaCOMZPL, "Caf\xE9 x 2\r\n", pieCom},
               {M::cfMarcaCOMPOS, "Caf\xE9 x 2\n", pieCompos}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Conectar(c.Marca);
    // Not initialised: the line opens the port itself.
    driver->ImprimirItemNoFiscal(QStringLiteral("Café x 2"));
    // Read before closing, so the line is known to have been sent by its own call and not held
    // back until the legend.
    EXPECT_EQ(EsperarSobrantes(c.Linea.size()), c.Linea);
    driver->CerrarNoFiscal();
    // Asks for the length of both parts because the bytes kept by the scripted printer accumulate:
    // the line already read is still at the front.
    const QByteArray todo = EsperarSobrantes(c.Linea.size() + c.Pie.size());
    // Compared by its beginning because the legend goes on after the part given in the table.
    EXPECT_TRUE(todo.startsWith(c.Linea + c.Pie)) << todo.toStdString();
    EXPECT_FALSE(driver->PuertoAbierto());
    EXPECT_TRUE(Tramas().isEmpty());
    TearDown();
  }
}

TEST_F(Cierres, ParaleloImprimeLosRenglones) {
  Aceptando(M::cfMarcaLPT);
  ArchivoLPT();
  driver->CierreX();
  TCierreZ cierre;
  // The parallel printer returns no figures, so this value must still be there after the closing.
  cierre.Valores[0] = 5;
  driver->CierreZ(cierre);
  EXPECT_EQ(cierre.Valores[0], 5);
  driver->ImprimirItemNoFiscal(QStringLiteral("Señal"));
  const QByteArray raya = RenglonLPT("------------------------");
  // All the calls add to the same file, so the rule appears twice in the middle: it ends the X
  // report and begins the Z. The last literal is split after F1 because the "a" that follows is a
  // hexadecimal digit and would be taken into the escape.
  EXPECT_EQ(LeidoLPT(), raya + RenglonLPT("-- Emitiendo Cierre X --") + raya + raya +
                            RenglonLPT("-- Emitiendo Cierre Z --") + raya + RenglonLPT("Se\xF1" "al"));
  // Starts again from an empty file, so the next comparison sees only what the closing prints.
  QFile::remove(DispositivoLPT);
  driver->CerrarNoFiscal();
  EXPECT_TRUE(LeidoLPT().startsWith(RenglonLPT("       ") + RenglonLPT("   GRACIAS POR SU COMPRA")));

  // A device that cannot be written: the driver's exception, the cursor given back.
  DispositivoLPT = dir.filePath(QStringLiteral("no-existe/lp0"));
  try {
    driver->CierreX();
    ADD_FAILURE() << "sin excepción";
  } catch (const TErrorFiscal& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("No se puede imprimir el puerto configurado"));
  }
  // Covers the exception path: the cursor taken by the report must be given back although the call
  // did not return normally.
  EXPECT_EQ(visor.Cursores, 0);
}

}  // namespace
