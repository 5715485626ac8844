// The second-generation Epson client against the stand-in's strict network printer: the exact
// bytes of each request, and what the client makes of each kind of answer.
#include "tests/impresora-fiscal-local/controlador/epson_http_prueba.h"

#include "platform/excepcion.h"

#include <QLocale>
#include <functional>

namespace {

using TOperacion = std::function<void(TImpresoraFiscalTM900&, QString&)>;

// Each row pairs a call with the whole body it must send and the return code the printer must
// answer. The bodies are compared as bytes, so a blank gained or lost in the JSON text fails the
// case just as a wrong field does.
TEST_F(EpsonHttp, CadaComandoSinCamposEnviaSuTextoExacto) {
  const struct {
    const char* Nombre;
    TOperacion Operacion;
    QByteArray Esperado;
    // Rows that leave this member out expect success; the cancel row overrides it.
    const char* Codigo = "0000";
  } casos[] = {
      // The member-less form keeps its blanks: it is the form the printer is known to take.
      {"CierreZ", [](TImpresoraFiscalTM900& i, QString& r) { i.CierreZ(r); },
       R"({"command":"0801","command_extension": "0000", "fields": []})"},
      {"AbrirCajon", [](TImpresoraFiscalTM900& i, QString& r) { i.AbrirCajon(r); },
       R"({"command":"0707","command_extension": "0000", "fields": []})"},
      {"CierreX", [](TImpresoraFiscalTM900& i, QString& r) { i.CierreX(r); },
       R"({"command":"0802","command_extension":"0C21","fields":[]})"},
      {"EnviarComando020A", [](TImpresoraFiscalTM900& i, QString& r) { i.EnviarComando020A(r); },
       R"({"command":"020A","command_extension":"0001","fields":[]})"},
      {"ReimprimirCierreZ 15", [](TImpresoraFiscalTM900& i, QString& r) { i.ReimprimirCierreZ(15, r); },
       R"({"command":"08F0","command_extension":"0001","fields":["080","15"]})"},
      {"TiqueAbrir", [](TImpresoraFiscalTM900& i, QString& r) { i.TiqueAbrir(r); },
       R"({"command":"0A01","command_extension":"0000","fields":[]})"},
      // Nothing open to cancel: the printer refuses it, and says so only through HayError.
      {"TiqueCancelar", [](TImpresoraFiscalTM900& i, QString& r) { i.TiqueCancelar(r); },
       R"({"command":"0A07","command_extension":"0000","fields":[]})", "0102"},
  };
  // Taken before the commands run and compared after the loop: sending must not leave the
  // program's default locale with another decimal point.
  const QString separador = QLocale().decimalPoint();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // Each case gets its own printer instead of the fixture's. On a shared one the tique opened by
    // TiqueAbrir would still be open when TiqueCancelar runs, and the cancel would no longer be
    // refused.
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar()) << impresora.Error().toStdString();
    EstablecerDireccionImpresora(impresora.Direccion());
    TImpresoraFiscalTM900 epson;
    QString respuesta;
    c.Operacion(epson, respuesta);
    const auto diario = impresora.Diario();
    // One call is one exchange, even when the answer is a refusal. The assertion also guards the
    // indexing below.
    ASSERT_EQ(diario.size(), 1u);
    EXPECT_EQ(diario[0].Cuerpo, c.Esperado);
    EXPECT_EQ(diario[0].CodigoRetorno, c.Codigo);
    // The flag must agree with the code in both directions: raised for 0102, left down for 0000.
    // The refusal does not throw.
    EXPECT_EQ(epson.HayError, QLatin1String(c.Codigo) != QLatin1String("0000")) << epson.TextoError.toStdString();
    // The caller gets the printer's answer back as text, including that of a refused command.
    EXPECT_EQ(respuesta, QStringLiteral(R"({"return code":"%1","fields":[]})").arg(c.Codigo));
  }
  EXPECT_EQ(QLocale().decimalPoint(), separador);
}

TEST_F(EpsonHttp, UnaFacturaCompletaLlegaEnOrdenYSeNumera) {
  // 82 is the code that the query for letter B with the invoice flag sends. Starting it at 41
  // makes the invoice closed below number 42, a value that no default could give by chance.
  Impresora.FijarUltimoNumero("82", 41);
  TImpresoraFiscalTM900 epson;
  QString r;
  epson.FacturaAbrir("CONSUMIDOR \"FINAL\"", "Codigo:7", "Calle 1", "Rosario", "VENDEDOR : Paz, Ana", "D", "30111222",
                     "F", "", "", "", "", r);
  // Quantity 2, unit price 100.5, VAT 21: the fields carry their decimals implied.
  epson.FacturaItem("", "", "", "", "Café ñandú", Currency(2), Currency::DesdeBruto(1005000), 21,
                    Currency::DesdeBruto(1500), 3.5, 1, "7790001234567", "7790001234567", 0, 7, r);
  // Raw amounts count ten-thousandths, so -123456 is -12.3456. The discount field carries two
  // implied decimals, and the value is rounded to -12.35 and sent as -1235.
  epson.FacturaDescuento("DESCUENTO GENERAL", Currency::DesdeBruto(-123456), 0, 0, 7, r);
  // Raw 1234567890 is 123456.789, which rounds to 123456.79 and travels as 12345679.
  epson.FacturaPago("EFECTIVO", "", 1, "", "", 8, Currency::DesdeBruto(1234567890), r);
  epson.FacturaCerrar(1, "GRACIAS", 0, "", 0, "", r);
  epson.ConsultarUltimoComprobante("B", false, true, r);
  // A failure stays raised through later successes, so this one check after the last call covers
  // the whole sequence.
  EXPECT_FALSE(epson.HayError) << epson.TextoError.toStdString();
  EXPECT_EQ(epson.UltimoNumero, 42);
  // Quantity and unit price carry four implied decimals (2 becomes 20000, 100.5 becomes 1005000)
  // and the VAT rate two (21 becomes 2100).
  const QList<QByteArray> esperados = {
      R"({"command":"0B01","command_extension":"0000","fields":["CONSUMIDOR \"FINAL\"","Codigo:7","Calle 1",)"
      R"("Rosario","VENDEDOR : Paz, Ana","D","30111222","F","","","",""]})",
      // The invoice's line sends its internal code empty and its percentage rate with 7 decimals.
      QByteArray(R"({"command":"0B02","command_extension":"0000","fields":["","","","","Café ñandú","20000",)"
                 R"("1005000","2100","01500","35000000","1","7790001234567","","0","7"]})"),
      R"({"command":"0B04","command_extension":"0000","fields":["DESCUENTO GENERAL","-1235","000","0","7"]})",
      R"({"command":"0B05","command_extension":"0000","fields":["EFECTIVO","","1","","","8","12345679"]})",
      R"({"command":"0B06","command_extension":"0001","fields":["1","GRACIAS","0","","0",""]})",
      R"({"command":"0830","command_extension":"0000","fields":["82"]})",
  };
  // Comparing the whole lists also proves the order, and that no extra request went out between
  // the six commands.
  EXPECT_EQ(Cuerpos(), esperados);
  // Matching text is not enough: the printer, which tracks the open document, must also have
  // accepted each step.
  for (const TEntradaEpson& e : Impresora.Diario()) EXPECT_EQ(e.CodigoRetorno, "0000") << e.Cuerpo.toStdString();
}

TEST_F(EpsonHttp, TiqueYNotaDeCreditoConSusCamposPropios) {
  TImpresoraFiscalTM900 epson;
  QString r;
  epson.TiqueAbrir(r);
  // Raw 15000 is a quantity of 1.5, and the field shows the same digits because it has four
  // implied decimals. The price 99999 grows to 999990000 for the same reason, and the rate 10.5
  // becomes 1050.
  epson.TiqueItem("L1", "", "", "", "AGUA", Currency::DesdeBruto(15000), Currency(99999), 10.5, Currency(), 0, 1,
                  "123", "INT-9", 0, 7, r);
  epson.TiquePago("TARJETA", "", 1, "", "", 20, Currency(100), r);
  epson.TiqueCerrar(0, "", 0, "", 0, "", "", r);
  epson.NotaCreditoAbrir("ACME SA", "Codigo:1", "Calle 2", "Salta", "VENDEDOR : Paz, Ana", "T", "30712345678", "I",
                         "", "", "", "081-00003-00000012", r);
  epson.NotaCreditoItem("", "", "", "", "AGUA", Currency(1), Currency(10), 21, Currency(), 0, 1, "123", "INT-9", 0, 7,
                        r);
  epson.NotaCreditoCerrar(0, "", 0, "", 0, "", "", r);
  // With the credit note flag and letter A the query asks for code 112, the kind of document just
  // closed.
  epson.ConsultarUltimoComprobante("A", true, false, r);
  EXPECT_FALSE(epson.HayError) << epson.TextoError.toStdString();
  EXPECT_EQ(epson.UltimoNumero, 1);
  const QList<QByteArray> cuerpos = Cuerpos();
  // Four requests for the tique, three for the credit note, which has no payment here, and the
  // final query. The indexes below depend on this count.
  ASSERT_EQ(cuerpos.size(), 8);
  // On a tique the percentage rate has 8 decimals and the internal code goes as given.
  EXPECT_EQ(cuerpos[1], R"({"command":"0A02","command_extension":"0000","fields":["L1","","","","AGUA","15000",)"
                        R"("999990000","1050","00000","000000000","1","123","INT-9","0","7"]})");
  EXPECT_EQ(cuerpos[2], R"({"command":"0A05","command_extension":"0000","fields":["TARJETA","","1","","","20","10000"]})");
  EXPECT_EQ(cuerpos[3], R"({"command":"0A06","command_extension":"0001","fields":["0","","0","","0","",""]})");
  // The credit note follows the invoice's layout, not the tique's: INT-9 is passed in but its
  // field goes out empty, and the zero percentage rate has eight digits where the tique's has
  // nine.
  EXPECT_EQ(cuerpos[5], R"({"command":"0D02","command_extension":"0000","fields":["","","","","AGUA","10000",)"
                        R"("100000","2100","00000","00000000","1","123","","0","7"]})");
  EXPECT_EQ(cuerpos[7], R"({"command":"0830","command_extension":"0000","fields":["112"]})");
}

// With neither flag the code is 83 whatever the letter. When both flags are set the credit note
// wins, as M with both gives 119 and not 118. Letters are matched by case, so a lowercase b finds
// no code.
TEST_F(EpsonHttp, ElCodigoDeDocumentoDeLaConsultaDelUltimo) {
  const struct {
    const char* Letra;
    bool NotaCredito, Factura;
    const char* Codigo;
  } casos[] = {
      {"A", false, false, "83"}, {"X", false, false, "83"}, {"", false, false, "83"},
      {"A", false, true, "81"},  {"B", false, true, "82"},  {"C", false, true, "111"}, {"M", false, true, "118"},
      {"A", true, false, "112"}, {"B", true, false, "113"}, {"C", true, false, "114"}, {"M", true, true, "119"},
      {"X", false, true, ""},    {"b", true, false, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Letra) + (c.NotaCredito ? " NC" : "") + (c.Factura ? " F" : ""));
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar()) << impresora.Error().toStdString();
    EstablecerDireccionImpresora(impresora.Direccion());
    TImpresoraFiscalTM900 epson;
    QString r;
    epson.ConsultarUltimoComprobante(c.Letra, c.NotaCredito, c.Factura, r);
    const auto diario = impresora.Diario();
    ASSERT_EQ(diario.size(), 1u);
    // A letter without a code does not stop the query: the request still goes out, with one empty
    // field.
    EXPECT_EQ(diario[0].Campos, QStringList{c.Codigo});
  }
}

TEST_F(EpsonHttp, ElUltimoNumeroSoloSeGuardaConExito) {
  Impresora.FijarUltimoNumero("83", 41);
  TImpresoraFiscalTM900 epson;
  QString r;
  epson.ConsultarUltimoComprobante("B", false, false, r);
  EXPECT_EQ(epson.UltimoNumero, 41);
  EXPECT_FALSE(epson.HayError);

  // The printer's counter moves to 50 before the refusal, so a client that stored a number despite
  // the error would show something other than 41.
  Impresora.FijarUltimoNumero("83", 50);
  Impresora.ResponderCodigo("0802");
  epson.ConsultarUltimoComprobante("B", false, false, r);
  EXPECT_EQ(epson.UltimoNumero, 41);
  EXPECT_TRUE(epson.HayError);

  // A success without a readable sixth field is no number either.
  TImpresoraFiscalTM900 otra;
  // The first body has a single field and so no sixth one; the second has six, but the last is not
  // a number. Both carry the success code, so the error must come from reading the number.
  for (const QByteArray& cuerpo : {QByteArray(R"({"return code":"0000","fields":["83"]})"),
                                   QByteArray(R"({"return code":"0000","fields":["","","","","","x1"]})")}) {
    SCOPED_TRACE(cuerpo.toStdString());
    // A value that neither body contains, to show that the client leaves the old number alone
    // instead of clearing it.
    otra.UltimoNumero = 7;
    Impresora.ResponderCuerpo(cuerpo);
    otra.ConsultarUltimoComprobante("B", false, false, r);
    EXPECT_EQ(otra.UltimoNumero, 7);
    EXPECT_TRUE(otra.HayError);
    EXPECT_TRUE(otra.TextoError.startsWith(kRespuestaInvalidaTM900)) << otra.TextoError.toStdString();
  }
}

TEST_F(EpsonHttp, UnaRespuestaQueNoEsExitoMarcaElErrorSinLanzar) {
  const struct {
    const char* Nombre;
    std::function<void(TImpresoraEpsonHttp&)> Preparar;
    QString TextoError;  // exact, or the beginning when Prefijo
    bool Prefijo;
  } casos[] = {
      {"0802", [](TImpresoraEpsonHttp& i) { i.ResponderCodigo("0802"); }, "Require un Cierre Z", false},
      {"código fuera de la tabla", [](TImpresoraEpsonHttp& i) { i.ResponderCodigo("0A99"); },
       "Error desconocido. Código de retorno: 0A99", false},
      {"código de la tabla sin texto propio", [](TImpresoraEpsonHttp& i) { i.ResponderCodigo("0B1D"); },
       "Error de la impresora fiscal, código 0B1D", false},
      {"sin código", [](TImpresoraEpsonHttp& i) { i.ResponderCuerpo(R"({"fields":[]})"); },
       "Error desconocido. Código de retorno: ", false},
      {"no es JSON", [](TImpresoraEpsonHttp& i) { i.ResponderCuerpo("<html>ocupada</html>"); },
       "Respuesta inválida de la impresora fiscal: JSON inválido en la posición ", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The fault is set on the fixture's printer, which all the cases share. It is used up by the
    // first command, so the second one below gets a normal answer.
    c.Preparar(Impresora);
    // The error flag outlives a success, so a client shared between cases would carry the previous
    // failure into the next.
    TImpresoraFiscalTM900 epson;
    QString r;
    EXPECT_NO_THROW(epson.CierreZ(r));
    EXPECT_TRUE(epson.HayError);
    // The parser's message ends with a position, so that case compares the beginning alone.
    if (c.Prefijo)
      EXPECT_TRUE(epson.TextoError.startsWith(c.TextoError)) << epson.TextoError.toStdString();
    else
      EXPECT_EQ(epson.TextoError, c.TextoError);
    // A later success leaves the failure standing.
    epson.CierreX(r);
    EXPECT_TRUE(epson.HayError);
    // Shows that the second command did succeed, so the flag still raised above belongs to the
    // first.
    EXPECT_EQ(Impresora.Diario().back().CodigoRetorno, "0000");
  }
}

TEST_F(EpsonHttp, SinRespuestaLanzaElTextoDeLaImpresora) {
  // Keeps the held case short; TearDown sets the value back to 0 for the tests that follow.
  EstablecerTiempoLecturaImpresoraTM900(300);
  const struct {
    const char* Nombre;
    std::function<void(TImpresoraEpsonHttp&)> Preparar;
  } casos[] = {
      // Each fault twice: once for the bare exchange, once for the command.
      {"HTTP 500", [](TImpresoraEpsonHttp& i) { i.ResponderError500(2); }},
      {"cuerpo vacío", [](TImpresoraEpsonHttp& i) { i.ResponderVacio(2); }},
      {"cuerpo {}", [](TImpresoraEpsonHttp& i) { i.ResponderCuerpo("{}", 2); }},
      // Held past the read time-out the test shortened.
      {"retenida", [](TImpresoraEpsonHttp& i) {
         // Each call holds one request, so two are needed to match the count of 2 given to the
         // other faults.
         i.RetenerSiguiente();
         i.RetenerSiguiente();
       }},
      {"rechazada", [](TImpresoraEpsonHttp& i) { i.Servidor().RechazarConexiones(true); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TImpresoraEpsonHttp impresora;
    ASSERT_TRUE(impresora.Iniciar()) << impresora.Error().toStdString();
    EstablecerDireccionImpresora(impresora.Direccion());
    c.Preparar(impresora);
    QString json;
    EnviarJSON(R"({"command":"0802","command_extension":"0C21","fields":[]})", json);
    // The bare exchange reports every one of these faults as an empty object and does not throw;
    // it is the command built on it that turns the empty object into an exception.
    EXPECT_EQ(json, "{}");
    TImpresoraFiscalTM900 epson;
    // A marker that no answer contains. Finding "{}" afterwards shows that the output was written
    // before the exception left the command.
    QString r = "sin tocar";
    try {
      epson.CierreZ(r);
      ADD_FAILURE() << "no lanzó";
    } catch (const Excepcion& e) {
      EXPECT_EQ(e.Mensaje(), kSinDatosImpresoraTM900);
    }
    EXPECT_EQ(r, "{}");
    // The exception is the sole signal of a missing answer. A caller that looks at HayError alone
    // would take the command for a success.
    EXPECT_FALSE(epson.HayError);
  }
}

}  // namespace
