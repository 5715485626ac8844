// The status of each answer: the words of every brand read back from a scripted printer, the text
// of each bit in order, which bits fail the command, low paper, an open document.
#include "tests/fiscal/driver_prueba.h"

namespace {

using M = TLazCFMarca;

// The Hasar rows use this builder too, since both brands answer with the status words as
// hexadecimal text, the printer's before the fiscal one.
QByteArray Epson(const char* Impresora, const char* Fiscal) { return RespuestaStx(0x21, {"*", Impresora, Fiscal}); }

// Here the status words are two raw bytes each, not text. They come in as QByteArray because a
// const char* would end at the first zero byte of a word such as 00 80.
QByteArray Epson2G(const QByteArray& Impresora, const QByteArray& Fiscal, const QByteArray& Retorno) {
  return RespuestaStx(char(0x9E), {Impresora, Fiscal, "", Retorno});
}

// Estado is six raw bytes: the first two are listed as the printer status and the next two as the
// fiscal one. In the rows below, "Bit(3) 1" is bit 1 of the third byte, 42.
QByteArray Fiscat(const QByteArray& Estado) { return QByteArray("\x01" "x\tF1\x04") + Estado + "\x03"; }

// One scripted answer and everything the driver must report after reading it.
struct TCasoEstado {
  const char* Nombre;
  M Marca;
  QByteArray Comando;
  QByteArray Respuesta;
  bool Error;
  QStringList Lineas;  // the status list, as the status memo shows it
  bool PocoPapel;
  // Counted apart from PocoPapel because the two can differ: Hasar 0130 sets bits 4 and 5, both
  // about paper, and calls twice, while the Fiscat row sets the flag without a call.
  int AvisosPocoPapel;
  bool Abierto;
  // The error text when it holds more than the memo: the lines added after the memo was filled.
  QStringList TextoError = {};
};

class Estado : public DriverFiscal {};

// Runs the whole table through one test, with a new driver and printer for each row.
TEST_F(Estado, CadaBitSeNombraYDecideElResultado) {
  // A raw status word with no bit set, for the second-generation Epson answers.
  const QByteArray c2(2, '\0');
  // Bits count from 0 at the right: fiscal 3000 is bits 12 and 13, 8104 is bits 15, 8 and 2. The
  // same bit can weigh differently by brand: bit 15 fails the command on Epson and not on Hasar.
  // On the second-generation Epson the bit 7 line stands for a clear bit, so 00 80 does not list
  // it and an empty status field does.
  const TCasoEstado casos[] = {
      {"epson bit 15 fiscal", M::cfMarcaEpson, "*", Epson("0000", "8000"), true,
       {"Status Fiscal:  [8000]", "Bit 15 OR de bits 0-8 da 1", "Status Printer: [0000]"}, false, 0, false},
      {"epson poco papel", M::cfMarcaEpson, "*", Epson("0020", "0000"), false,
       {"Status Fiscal:  [0000]", "Bit  5 Poco papel", "Status Printer: [0020]"}, true, 1, false},
      {"epson documento abierto", M::cfMarcaEpson, "*", Epson("0000", "3000"), false,
       {"Status Fiscal:  [3000]", "Bit 12 Documento Fiscal Abierto", "Bit 13 Documento Abierto", "Status Printer: [0000]"},
       false, 0, true},
      {"epson impresora fuera de linea", M::cfMarcaEpson, "*", Epson("0008", "0000"), true,
       {"Status Fiscal:  [0000]", "Bit  3 Impresora Fuera de Línea", "Status Printer: [0008]"}, false, 0, false},
      {"epson hexadecimal en minusculas", M::cfMarcaEpson, "*", Epson("4000", "0a00"), true,
       {"Status Fiscal:  [0a00]", "Bit 11 Se llego al Máximo de Items o se requiere un cierre Z",
        "Bit 14 Impresora sin Papel", "Status Printer: [4000]"},
       false, 0, false},
      {"hasar comando desconocido falla", M::cfMarcaHasar, "*", Epson("0000", "0008"), true,
       {"Status Fiscal:  [0008]", "Bit  3 Comando desconocido", "Status Printer: [0000]"}, false, 0, false},
      {"hasar bateria baja avisa", M::cfMarcaHasar, "*", Epson("0000", "8104"), false,
       {"Status Fiscal:  [8104]", "Bit  2 Batera BAJA", "Bit  8 La memoria fiscal se esta por LLENAR",
        "Bit 15 OR de bits 0-8 da 1", "Status Printer: [0000]"},
       false, 0, false},
      {"hasar tapa abierta y poco papel", M::cfMarcaHasar, "*", Epson("0130", "4000"), false,
       {"Status Fiscal:  [4000]", "Bit 14 Factura abierta", "Status Printer: [0130]", "Bit  4 Poco papel auditoría",
        "Bit  5 Poco papel", "Bit  8 Tapa de impresora abierta"},
       true, 2, true},
      {"hasar impresora con error", M::cfMarcaHasar, "*", Epson("0004", "0000"), true,
       {"Status Fiscal:  [0000]", "Status Printer: [0004]", "Bit  2 Error en la Impresora"}, false, 0, false},
      {"2G jornada abierta E080", M::cfMarcaEpson2daGen, Hexa("00 01"), Epson2G(c2, Hexa("E0 80"), c2), false,
       {"Status Fiscal:  [0000]", "Bit  7 Jornada fiscal cerrada", "Status Printer: [0000]"}, false, 0, false},
      {"2G pide cierre Z", M::cfMarcaEpson2daGen, Hexa("00 01"), Epson2G(c2, Hexa("00 80"), Hexa("08 1B")), true,
       {"Status Fiscal:  [0080]", "Status Printer: [0000]", "Fiscal Response: [081B]",
        "Aparentemente la impresora requiere un Cierre Z"},
       false, 0, false},
      {"2G sin estado fiscal", M::cfMarcaEpson2daGen, Hexa("00 01"), RespuestaStx(char(0x9E), {c2, ""}), true,
       {"Status Fiscal:  []", "Bit  7 Jornada fiscal cerrada", "Status Printer: [0000]"}, false, 0, false},
      {"2G memoria con desperfectos", M::cfMarcaEpson2daGen, Hexa("00 01"), Epson2G(c2, Hexa("0C 81"), c2), false,
       {"Status Fiscal:  [0C81]", "Bit  0 Checkeo de Memoria Fiscal !MAL!", "memoria fiscal con desperfectos",
        "Bit 11 Se llego al Máximo de Items o se requiere un cierre Z", "Status Printer: [0000]"},
       false, 0, true},
      {"2G buffer lleno", M::cfMarcaEpson2daGen, Hexa("00 01"), Epson2G(Hexa("00 41"), Hexa("00 80"), c2), true,
       {"Status Fiscal:  [0080]", "Status Printer: [0041]"}, true, 1, false,
       {"Status Fiscal:  [0080]", "Status Printer: [0041]", "Bit  0 Impresora Ocupada", "Bit  6 Buffer impresora lleno"}},
      {"bixolon comprobante abierto", M::cfMarcaBixolon, Hexa("05"), Hexa("02 41 40 03 02"), false,
       {"Status Fiscal:  [40]", "Bit 0 - Comprobante Abierto", "Status Printer: [41]"}, false, 0, true},
      {"bixolon error de papel", M::cfMarcaBixolon, Hexa("05"), Hexa("02 40 41 03 02"), true,
       {"Status Fiscal:  [41]", "Status Printer: [40]"}, false, 0, false,
       {"Status Fiscal:  [41]", "Status Printer: [40]", "Bit 0 - Error en Papel"}},
      {"bematech ST2 80", M::cfMarcaBematech, Hexa("13"), Hexa("02 00 80"), true,
       {"Status Fiscal:  [80]", "Bit 7 - Tipo de Parametro Invalido", "Status Printer: [00]"}, false, 0, false},
      {"bematech poco papel dos veces", M::cfMarcaBematech, Hexa("13"), Hexa("02 C2 00"), false,
       {"Status Fiscal:  [00]", "Status Printer: [C2]"}, true, 2, true},
      {"fiscat poco papel sin aviso", M::cfMarcaFiscat, NibblesFiscat("003E"), Fiscat(QByteArray("\x40\x40\x42\x40\x40\x40")),
       false, {"Status Fiscal:  [B@]", "Bit  6 Tapa abierta", "Bit(3) 1 Poco Papel", "Status Printer: [@@]"}, true, 0,
       false},
      {"fiscat error general y 24 horas", M::cfMarcaFiscat, NibblesFiscat("003E"),
       Fiscat(QByteArray("\x20\x04\x00\x00\x00\x00", 6)), true,
       {QString("Status Fiscal:  [") + QChar(0) + QChar(0) + "]", "Bit  5 Error General",
        "Bit(2) 2 Pasaron mas de 24hs de la ultima zeta", QString("Status Printer: [ ") + QChar(4) + "]"},
       false, 0, false},
  };
  for (const TCasoEstado& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Preparar(c.Marca);
    TLineasFiscalesEnMemoria memo;
    // The driver is given the memo, and below a callback that refers to avisos. Both are locals of
    // this pass, so the TearDown at its end has to come before they go out of scope.
    driver->SetStatusMemo(&memo);
    int avisos = 0;
    driver->SetOnPocoPapel([&avisos](TLazCFComponente&) { ++avisos; });
    // The answer must be in place before Enviar, which needs it to finish the command.
    impresora->ResponderSiempre(c.Respuesta);
    Enviar(c.Comando);
    EXPECT_EQ(driver->Error(), c.Error);
    // Compares the whole list, so a missing line, an extra one or a changed order fails the row.
    EXPECT_EQ(memo.Lineas(), c.Lineas);
    // The text is compared just for failed commands, because a good answer leaves the previous
    // text alone. An empty TextoError means the text equals the memo's lines; the "2G buffer
    // lleno" row differs, with the lines of bits 0 and 6 in the text but not in the memo.
    if (c.Error) {
      EXPECT_EQ(driver->ErrorText(), (c.TextoError.isEmpty() ? c.Lineas : c.TextoError).join('\n'));
    }
    EXPECT_EQ(driver->PocoPapel(), c.PocoPapel);
    EXPECT_EQ(avisos, c.AvisosPocoPapel);
    EXPECT_EQ(driver->ComprobanteAbierto(), c.Abierto);
    // Ends this row's driver before the next Preparar. The checks above are EXPECT, which do not
    // leave the loop, so a failed row gets here too. The framework calls TearDown once more after
    // the body, so it must bear a repeated call.
    TearDown();
  }
}

// An answer without errors does not clear the error text, so callers have to look at Error()
// before they trust ErrorText().
TEST_F(Estado, UnaRespuestaSinErrorDejaElTextoAnterior) {
  Preparar(M::cfMarcaEpson);
  impresora->ResponderSiempre(Epson("0000", "0000"));
  // Planted before the command, so that finding it afterwards proves the answer did not touch it.
  driver->SetErrorText("de antes");
  Enviar("*");
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(driver->ErrorText(), QStringLiteral("de antes"));
  // The status is kept in two forms: the text as it arrived, and its numeric value.
  EXPECT_EQ(driver->StatusPrint(), QStringLiteral("0000"));
  EXPECT_EQ(driver->EstadoImpresora(), 0);
}

// Sends two commands, answered first as open and then as closed, to show whether the second answer
// takes the open mark away.
TEST_F(Estado, ElDocumentoAbiertoSeBorraEnEpsonYQuedaEnBixolon) {
  struct {
    M Marca;
    // In the Bixolon answers the last byte is the exclusive or of those after the 02: 41, 40 and
    // 03 give 02, and 40, 40 and 03 give 03. A changed status byte needs a new last byte.
    QByteArray Comando, Abierto, Cerrado;
    bool QuedaAbierto;
  } casos[] = {{M::cfMarcaEpson, "*", Epson("0000", "1000"), Epson("0000", "0000"), false},
               {M::cfMarcaBixolon, Hexa("05"), Hexa("02 41 40 03 02"), Hexa("02 40 40 03 03"), true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Preparar(c.Marca);
    // Shared, because the lambda captures by value and its captures are constant: the pointer is
    // copied, but each call raises the same counter.
    auto veces = std::make_shared<int>(0);
    const QByteArray abierto = c.Abierto, cerrado = c.Cerrado;
    // The first command gets the open answer and later ones the closed. This counts on one request
    // per Enviar; a repeated request would use up the open answer.
    impresora->Responder([=](const QByteArray&) { return TRespuestaGuionada{{++*veces == 1 ? abierto : cerrado, 0}}; });
    Enviar(c.Comando);
    EXPECT_TRUE(driver->DocumentoAbierto());
    Enviar(c.Comando);
    // Epson goes from true to false with the second answer, while Bixolon stays true although its
    // status byte went from 41 to 40.
    EXPECT_EQ(driver->DocumentoAbierto(), c.QuedaAbierto);
    TearDown();
  }
}

}  // namespace
