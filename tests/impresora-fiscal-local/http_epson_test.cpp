// The stand-in network Epson printer, reached over real HTTP on 127.0.0.1: what it refuses, how
// it checks each command, and its document model.
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tools/impresora-fiscal-local/http_epson.h"
#include "tests/impresora-fiscal-local/programa_http_prueba.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each test gets its own fixture object and so its own printer, which means numbers, journal and
// prepared answers from one test never reach the next. Post checks the HTTP side, while Codigo
// reduces an exchange to its return code.
class EpsonHttpFalso : public ::testing::Test {
protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no request is sent to a printer
  // that did not start.
  void SetUp() override { ASSERT_TRUE(impresora.Iniciar()) << impresora.Error().toStdString(); }

  // The defaults form the one combination the server accepts, so a test changes only the part it
  // wants refused. The headers are a list of pairs, which lets a caller repeat a name. The status
  // is left for the caller to judge.
  TRespuestaHttp Post(const QByteArray& cuerpo, const TCabecerasHttp& cabeceras = {{"Content-Type", "application/json"}},
                      const QString& ruta = "/ext", const QByteArray& metodo = "POST") {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = "http://" + impresora.Direccion() + ruta;
    p.Cabeceras = cabeceras;
    p.Cuerpo = cuerpo;
    return THttpCliente().Enviar(p);
  }
  // The return code of a command, written as the client writes it.
  QString Codigo(const char* comando, const char* extension, const QStringList& campos = {}) {
    // With no fields the array is still written, empty: a closing goes out with "fields":[].
    // Leaving the member out is an error of its own, answered 0202.
    TEscritorJson e;
    e.IniciarObjeto().Clave("command").Texto(comando).Clave("command_extension").Texto(extension);
    e.Clave("fields").IniciarArreglo();
    for (const QString& c : campos) e.Texto(c);
    e.TerminarArreglo().TerminarObjeto();
    const TRespuestaHttp r = Post(e.Resultado());
    TJsonDocumento d;
    // A failed exchange becomes text such as "HTTP 415", which can match no four-digit return
    // code, so the caller's comparison fails and shows the status.
    if (r.Codigo != 200 || !JsonParsear(r.Cuerpo, d)) return "HTTP " + QString::number(r.Codigo);
    return JsonTexto(d, "return code");
  }
  // The fifteen fields of an item line. The quantity has four implied decimals, so "10000" is
  // 1.0000. The default percentage has eight digits, which suits 0B02; the calls that expect 0A02
  // to accept the item pass nine.
  static QStringList Item(const QString& cantidad = "10000", const QString& porcentaje = "00000000") {
    return {"", "", "", "", "AGUA", cantidad, "100000", "2100", "00000", porcentaje, "1", "779", "", "0", "7"};
  }
  // The twelve fields that open a document for a registered buyer. Who issues it decides the rest:
  // the same buyer's invoice is counted under 81 normally and under 111 for a Monotributo issuer.
  static QStringList Cliente() {
    return {"ACME", "Codigo:1", "Calle", "Salta", "VENDEDOR", "T", "30712345678", "I", "", "", "", ""};
  }

  TImpresoraEpsonHttp impresora;
};

TEST_F(EpsonHttpFalso, SoloPostAExtConUnTipoJson) {
  EXPECT_EQ(Post("{}", {{"Content-Type", "application/json"}}, "/fiscal.json").Codigo, 404);
  // This GET carries no Content-Type either, yet the answer is 405 and not 415: the method is
  // judged before the type.
  EXPECT_EQ(Post("", {}, "/ext", "GET").Codigo, 405);
  EXPECT_EQ(Post("{}", {{"Content-Type", "text/plain"}}).Codigo, 415);
  // Two Content-Type headers are one too many.
  EXPECT_EQ(Post("{}", {{"Content-Type", "application/json"}, {"Content-Type", "application/json"}}).Codigo, 415);
  // Only the HTTP status matters here. A refused command also travels in a 200 answer and shows
  // its refusal in the return code.
  EXPECT_EQ(Post(R"({"command":"0707","command_extension": "0000", "fields": []})").Codigo, 200);
}

TEST_F(EpsonHttpFalso, CadaComandoSeLeeConSuExtensionYSusCampos) {
  // The code tells how far the reading got. The field 15 sent as a JSON number is 0202, because
  // the request itself has the wrong shape; "1.5" is a proper text field whose content is not a
  // plain number, so it gets 0210. The last two rows are good requests, one of them with blanks
  // after the colons.
  const struct {
    const char* Nombre;
    QByteArray Cuerpo;
    const char* Codigo;
  } casos[] = {
      {"no es JSON", "CierreZ", "0202"},
      {"sin campos", R"({"command":"0801","command_extension":"0000"})", "0202"},
      {"campo que no es texto", R"({"command":"08F0","command_extension":"0001","fields":["080",15]})", "0202"},
      {"comando desconocido", R"({"command":"0999","command_extension":"0000","fields":[]})", "0202"},
      {"extensión ajena", R"({"command":"0802","command_extension":"0000","fields":[]})", "0211"},
      {"campos de más", R"({"command":"0801","command_extension":"0000","fields":["1"]})", "0203"},
      {"campos de menos", R"({"command":"08F0","command_extension":"0001","fields":["080"]})", "0204"},
      {"número con punto", R"({"command":"08F0","command_extension":"0001","fields":["080","1.5"]})", "0210"},
      {"número con letras", R"({"command":"08F0","command_extension":"0001","fields":["080","1a"]})", "0210"},
      {"número vacío", R"({"command":"0830","command_extension":"0000","fields":[""]})", "0210"},
      {"reimpresión", R"({"command":"08F0","command_extension":"0001","fields":["080","15"]})", "0000"},
      {"con blancos", R"({"command":"0801","command_extension": "0000", "fields": []})", "0000"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Post(c.Cuerpo);
    ASSERT_EQ(r.Codigo, 200);
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(r.Cuerpo, d));
    EXPECT_EQ(JsonTexto(d, "return code"), c.Codigo);
  }
}

TEST_F(EpsonHttpFalso, LosCamposNumericosLlevanSusDigitos) {
  // The tique has to be open before its items: out of order, an item would be refused for its turn
  // and say nothing about its digits.
  ASSERT_EQ(Codigo("0A01", "0000"), "0000");
  // Quantity N(5,4): at most five integer digits before its four implied decimals.
  EXPECT_EQ(Codigo("0A02", "0000", Item("999990000", "000000000")), "0000");
  // Ten digits less four decimals leave six integer digits, 100000.0000, one more than fits; the
  // value accepted before it is 99999.0000.
  EXPECT_EQ(Codigo("0A02", "0000", Item("1000000000", "000000000")), "0210");
  EXPECT_EQ(Codigo("0A02", "0000", Item("2", "000000000")), "0210");  // fewer digits than its decimals
  // The tique's percentage rate carries 8 decimals: 7 leave no integer digit.
  EXPECT_EQ(Codigo("0A02", "0000", Item("10000", "0000000")), "0210");
  // A leading minus is accepted and the digits are read as before, here -1.0000.
  EXPECT_EQ(Codigo("0A02", "0000", Item("-10000", "000000000")), "0000");
}

TEST_F(EpsonHttpFalso, ElModeloDeDocumentosExigeSuOrdenYNumera) {
  // Starting the count at 9 makes the invoice opened below number 10, a value that a counter
  // starting from zero would not give.
  impresora.FijarUltimoNumero("81", 9);
  EXPECT_EQ(Codigo("0B02", "0000", Item()), "0102");  // an item without an open invoice
  EXPECT_EQ(Codigo("0B07", "0000"), "0102");          // nothing to cancel
  EXPECT_EQ(Codigo("0B01", "0000", Cliente()), "0000");
  EXPECT_EQ(Codigo("0B01", "0000", Cliente()), "0102");  // a second opening
  EXPECT_EQ(Codigo("0A02", "0000", Item("10000", "000000000")), "0102");  // a tique's item on an invoice
  EXPECT_EQ(Codigo("0801", "0000"), "0101");  // no closing of the day over an open document
  // Accepting this item shows that the three refusals before it left the invoice open and
  // unchanged.
  EXPECT_EQ(Codigo("0B02", "0000", Item()), "0000");
  EXPECT_EQ(Codigo("0B05", "0000", {"EFECTIVO", "", "1", "", "", "8", "10000"}), "0000");
  EXPECT_EQ(Codigo("0B06", "0001", {"1", "GRACIAS", "0", "", "0", ""}), "0000");
  EXPECT_EQ(Codigo("0B06", "0001", {"1", "GRACIAS", "0", "", "0", ""}), "0102");  // closed already
  // The same closing that got 0101 above is accepted once the invoice is closed.
  EXPECT_EQ(Codigo("0801", "0000"), "0000");

  // The last number of each code in fields[5]: the registered buyer's invoice is an A.
  const TRespuestaHttp r = Post(R"({"command":"0830","command_extension":"0000","fields":["81"]})");
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, d));
  const TJsonValor* campos = JsonMiembro(d, "fields");
  // The size is asserted before the sixth entry is read, so a short or missing array ends the test
  // instead of being indexed out of range.
  ASSERT_TRUE(campos && campos->IsArray() && campos->Size() == 6);
  EXPECT_STREQ((*campos)[5].GetString(), "10");
  // No document was issued under 82, and asking for its last number is still a valid request.
  EXPECT_EQ(Codigo("0830", "0000", {"82"}), "0000");

  const std::vector<TEntradaEpson> diario = impresora.Diario();
  // Eleven document and closing commands plus two number queries make thirteen: refused commands
  // are journalled too. Entries 0 and 1 are the two early refusals, so 2 is the accepted opening
  // and 3 the repeated one.
  ASSERT_EQ(diario.size(), 13u);
  EXPECT_EQ(diario[2].Comando, "0B01");
  EXPECT_EQ(diario[2].Campos, Cliente());
  EXPECT_EQ(diario[3].CodigoRetorno, "0102");
}

TEST_F(EpsonHttpFalso, UnEmisorMonotributoNumeraCYUnaPeticionElegidaSeRechaza) {
  impresora.FijarEmisorMonotributo(true);
  // Whatever the buyer, a Monotributo issuer's invoice is a C; the third request from now is
  // refused unexecuted, the two before it and the one after it are served.
  impresora.ResponderCodigoEnPeticion(3, "0304");
  EXPECT_EQ(Codigo("0B01", "0000", Cliente()), "0000");
  EXPECT_EQ(Codigo("0B02", "0000", Item()), "0000");
  EXPECT_EQ(Codigo("0B05", "0000", {"EFECTIVO", "", "1", "", "", "8", "10000"}), "0304");
  EXPECT_EQ(Codigo("0B05", "0000", {"EFECTIVO", "", "1", "", "", "8", "10000"}), "0000");
  EXPECT_EQ(Codigo("0B06", "0001", {"1", "", "0", "", "0", ""}), "0000");
  // Two payments were sent but one was executed: the refused request does not count, so repeating
  // it does not pay twice.
  EXPECT_EQ(impresora.Servidor().Ejecuciones("0B05"), 1);
  // This second document has its own opening, item and closing commands, and is numbered under 114
  // apart from the invoice's 111.
  EXPECT_EQ(Codigo("0D01", "0000", Cliente()), "0000");
  EXPECT_EQ(Codigo("0D02", "0000", Item()), "0000");
  EXPECT_EQ(Codigo("0D06", "0001", {"0", "", "0", "", "0", "", ""}), "0000");
  // Returns empty text when the answer cannot be read. That differs from "0", the answer for a
  // code with no documents yet, so a broken reply cannot pass as an unused counter.
  const auto ultimo = [this](const QString& codigo) {
    const TRespuestaHttp r = Post(R"({"command":"0830","command_extension":"0000","fields":[")" + codigo.toUtf8() + R"("]})");
    TJsonDocumento d;
    if (!JsonParsear(r.Cuerpo, d)) return QString();
    const TJsonValor* campos = JsonMiembro(d, "fields");
    return campos && campos->IsArray() && campos->Size() == 6 ? QString::fromUtf8((*campos)[5].GetString()) : QString();
  };
  EXPECT_EQ(ultimo("111"), "1");
  EXPECT_EQ(ultimo("114"), "1");
  EXPECT_EQ(ultimo("81"), "0");
}

TEST_F(EpsonHttpFalso, CualquierCodigoUnCuerpoDadoYLasFallasDeRed) {
  // The four prepared answers are used up in the order they were set, one per request, so the
  // posts below must keep this order. The fifth request is served normally.
  impresora.ResponderCodigo("7001");
  impresora.ResponderCuerpo("no soy JSON");
  impresora.ResponderError500();
  impresora.ResponderVacio();
  const QByteArray cierre = R"({"command":"0801","command_extension": "0000", "fields": []})";
  EXPECT_EQ(Post(cierre).Cuerpo, R"({"return code":"7001","fields":[]})");
  EXPECT_EQ(Post(cierre).Cuerpo, "no soy JSON");
  EXPECT_EQ(Post(cierre).Codigo, 500);
  const TRespuestaHttp vacia = Post(cierre);
  EXPECT_EQ(vacia.Codigo, 200);
  EXPECT_TRUE(vacia.Cuerpo.isEmpty());
  // Unexecuted: the next closing is the first the model sees.
  EXPECT_EQ(impresora.Servidor().Ejecuciones("0801"), 0);
  EXPECT_EQ(Codigo("0801", "0000"), "0000");
  EXPECT_EQ(impresora.Servidor().Ejecuciones("0801"), 1);
}

// The program with --http epson: the start line names the port, the settings point at it, the
// journal file gets the command.
TEST(ProgramaImpresoraFiscalLocalHttp, EpsonApuntaLaConfiguracionYAnotaElDiario) {
  QTemporaryDir dir;
  const QString diario = dir.filePath("diario.jsonl");
  const QString config = dir.filePath("config.json");
  ASSERT_NO_FATAL_FAILURE(EscribirConfiguracion(config, R"({"demo": {"Otra": "v"}})"));
  QProcess p;
  QByteArray puerto;
  // An ASSERT inside the helper returns only from the helper. The wrapper ends this test as well,
  // so it never goes on with an empty port.
  ASSERT_NO_FATAL_FAILURE(
      ArrancarImpresoraHttp(p, {"--http", "epson", "--diario", diario, "--apuntar-config", config}, puerto));

  TPeticionHttp pet;
  pet.Metodo = "POST";
  pet.Url = "http://127.0.0.1:" + QString::fromLatin1(puerto) + "/ext";
  pet.Cabeceras = {{"Content-Type", "application/json"}};
  pet.Cuerpo = R"({"command":"020A","command_extension":"0001","fields":[]})";
  EXPECT_EQ(THttpCliente().Enviar(pet).Cuerpo, R"({"return code":"0000","fields":[]})");
  // The journal is read only after the program has ended, so its writing is over by then.
  p.terminate();
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);

  QFile fd(diario);
  ASSERT_TRUE(fd.open(QIODevice::ReadOnly));
  TJsonDocumento d;
  // One command was sent, so the whole file is parsed as a single JSON text.
  ASSERT_TRUE(JsonParsear(fd.readAll().trimmed(), d));
  EXPECT_EQ(JsonTexto(d, "nombre"), "020A");

  QFile fc(config);
  ASSERT_TRUE(fc.open(QIODevice::ReadOnly));
  TJsonDocumento c;
  ASSERT_TRUE(JsonParsear(fc.readAll(), c));
  const TJsonValor* demo = JsonMiembro(c, "demo");
  ASSERT_TRUE(demo);
  EXPECT_EQ(JsonTexto(*demo, "ProtocoloImpresora"), "EPSON 2DA GEN HTTP");
  // Host and port share one setting, and the port must be the one announced on the start line.
  EXPECT_EQ(JsonTexto(*demo, "IPImpresora"), "127.0.0.1:" + QString::fromLatin1(puerto));
  EXPECT_EQ(JsonTexto(*demo, "TipoImpresion"), "2");
}

}  // namespace
