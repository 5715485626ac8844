// The stand-in network Hasar printer, reached over real HTTP on 127.0.0.1: its strict reading of
// requests, its document model, its busy answers and the server's network faults.
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "tools/impresora-fiscal-local/http_hasar.h"
#include "tests/impresora-fiscal-local/programa_http_prueba.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each test works on a new printer with its own model, counters and journal. Unlike a bare status
// check, most tests read the fiscal state words, because this protocol reports a refused command
// inside an HTTP 200 answer.
class HasarHttp : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(impresora.Iniciar()) << impresora.Error().toStdString(); }

  // The read timeout is a parameter so that the test with a held request can give up after 300 ms
  // instead of waiting ten seconds.
  TRespuestaHttp Post(const QByteArray& cuerpo, const QByteArray& tipo = "application/json",
                      const QString& ruta = "/fiscal.json", const QByteArray& metodo = "POST", int lecturaMs = 10000) {
    TPeticionHttp p;
    p.Metodo = metodo;
    p.Url = "http://" + impresora.Direccion() + ruta;
    p.Cabeceras = {{"Content-Type", tipo}};
    p.Cuerpo = cuerpo;
    p.TiempoLecturaMs = lecturaMs;
    return THttpCliente().Enviar(p);
  }

  // The fiscal state words of the answer's command member (or of the top-level "Estado").
  QStringList Fiscal(const QByteArray& respuesta, const char* comando) {
    TJsonDocumento d;
    if (!JsonParsear(respuesta, d)) return {"no-json"};
    // With a null command the state is looked up at the top level. The request with two commands
    // needs this, since its answer belongs to neither of them. From here on a missing member
    // passes along as null, and one check covers them all.
    const TJsonValor* c = comando ? JsonMiembro(d, comando) : &d;
    const TJsonValor* e = c ? JsonMiembro(*c, "Estado") : nullptr;
    const TJsonValor* f = e ? JsonMiembro(*e, "Fiscal") : nullptr;
    if (!f || !f->IsArray()) return {"sin-estado"};
    QStringList w;
    for (const auto& v : f->GetArray()) w << QString::fromUtf8(v.GetString());
    return w;
  }

  // A refusal is still expected to come with status 200. The check is not fatal: it prints the
  // body sent and the state words are returned anyway.
  QStringList Enviar(const QByteArray& cuerpo, const char* comando) {
    const TRespuestaHttp r = Post(cuerpo);
    EXPECT_EQ(r.Codigo, 200) << cuerpo.toStdString();
    return Fiscal(r.Cuerpo, comando);
  }

  TImpresoraHasarHttp impresora;
};

// A well-formed item that the malformed cases alter one detail at a time. Decimals travel as text
// with a fixed number of places: nine for the quantity, four for the price, two for the rate and
// the internal tax. UnidadReferencia is a plain JSON number, and Mododisplay has a small d in this
// command.
const QByteArray kItem =
    R"({"ImprimirItem":{"Descripcion":"Yerba","Cantidad":"1.000000000","PrecioUnitario":"121.0000",)"
    R"("CondicionIVA":"Gravado","AlicuotaIVA":"21.00","OperacionMonto":"ModoSumaMonto",)"
    R"("TipoImpuestoInterno":"IIFijoMonto","MagnitudImpuestoInterno":"0.00","Mododisplay":"DisplayNo",)"
    R"("ModoBaseTotal":"ModoPrecioBase","UnidadReferencia":1,"CodigoInterno":"","UnidadMedida":"Unidad"}})";

// The text is taken by value, so kItem stays intact. The check reports a pattern that is no longer
// there; otherwise the good item would go out unchanged. Every occurrence is replaced, so a
// pattern must be unique: the quotes around "21.00" keep it from matching inside "121.0000".
QByteArray Cambiar(QByteArray texto, const QByteArray& de, const QByteArray& a) {
  EXPECT_TRUE(texto.contains(de)) << de.toStdString();
  return texto.replace(de, a);
}

}  // namespace

// Every malformed request is refused with ErrorParametro and executes nothing, however close to a
// good one it is; the good item itself is accepted inside a document.
TEST_F(HasarHttp, RechazaLoQueNoEsElProtocoloConErrorParametro) {
  // An open document means that each item below could be accepted if it were well formed, so its
  // refusal comes from its form and not from its turn.
  ASSERT_FALSE(Enviar(R"({"AbrirDocumento":{"CodigoComprobante":"TiqueFacturaB"}})", "AbrirDocumento")
                   .contains("ErrorParametro"));
  // Several rows are right in value and wrong only in form: "1.21e2" equals 121, and "21.000"
  // equals 21.00. The display member is tried in both directions, because the item spells it
  // Mododisplay and the generic text ModoDisplay, and each refuses the other's spelling. The value
  // 256 is refused both as a number in Copias and as text in Cuotas.
  const struct {
    const char* caso;
    QByteArray cuerpo;
    const char* comando;
  } casos[] = {
      {"decimal como numero", Cambiar(kItem, R"("1.000000000")", "1.0"), "ImprimirItem"},
      {"decimales de menos", Cambiar(kItem, R"("121.0000")", R"("121.00")"), "ImprimirItem"},
      {"decimales de mas", Cambiar(kItem, R"("21.00")", R"("21.000")"), "ImprimirItem"},
      {"coma decimal", Cambiar(kItem, R"("21.00")", R"("21,00")"), "ImprimirItem"},
      {"exponente", Cambiar(kItem, R"("121.0000")", R"("1.21e2")"), "ImprimirItem"},
      {"palabra ajena", Cambiar(kItem, R"("Gravado")", R"("gravado")"), "ImprimirItem"},
      {"unidad ajena", Cambiar(kItem, R"("Unidad")", R"("Unidades")"), "ImprimirItem"},
      {"ModoDisplay en el item", Cambiar(kItem, R"("Mododisplay")", R"("ModoDisplay")"), "ImprimirItem"},
      {"entero como texto", Cambiar(kItem, R"("UnidadReferencia":1)", R"("UnidadReferencia":"1")"), "ImprimirItem"},
      {"falta un miembro", Cambiar(kItem, R"("CodigoInterno":"",)", ""), "ImprimirItem"},
      {"miembro desconocido", Cambiar(kItem, R"("CodigoInterno":"",)", R"("CodigoInterno":"","Color":"x",)"),
       "ImprimirItem"},
      {"miembro repetido", Cambiar(kItem, R"("CodigoInterno":"",)", R"("CodigoInterno":"","CodigoInterno":"",)"),
       "ImprimirItem"},
      {"Mododisplay en el texto generico", R"({"ImprimirTextoGenerico":{"Texto":"x","Mododisplay":"DisplayNo"}})",
       "ImprimirTextoGenerico"},
      {"copias fuera de rango", R"({"CerrarDocumento":{"Copias":256,"DireccionEMail":""}})", "CerrarDocumento"},
      {"cuotas fuera de rango",
       R"({"ImprimirPago":{"Descripcion":"E","Monto":"1.00","Operacion":"Pagar","Mododisplay":"DisplayNo",)"
       R"("DescripcionAdicional":"","CodigoFormaPago":"Efectivo","Cuotas":"256","Cupones":"","Referencia":""}})",
       "ImprimirPago"},
      {"reporte ajeno", R"({"CerrarJornadaFiscal":{"Reporte":"ReporteY"}})", "CerrarJornadaFiscal"},
      {"miembro en un comando sin miembros", R"({"Cancelar":{"Ya":"si"}})", "Cancelar"},
      {"comando desconocido", R"({"ImprimirChiste":{}})", "ImprimirChiste"},
      {"parametros que no son objeto", R"({"ConsultarEstado":[]})", "ConsultarEstado"},
      {"dos comandos", R"({"ConsultarEstado":{},"Cancelar":{}})", nullptr},
  };
  for (const auto& c : casos) {
    EXPECT_TRUE(Enviar(c.cuerpo, c.comando).contains("ErrorParametro")) << c.caso;
  }
  const TEstadoHasar m = impresora.Modelo();
  ASSERT_TRUE(m.Documento);
  EXPECT_TRUE(m.Documento->Renglones.isEmpty());
  // The one execution is the opening at the top. No refused request was counted, and none left a
  // line in the document.
  EXPECT_EQ(impresora.Servidor().Ejecuciones(), 1);

  // The unaltered item goes last, to the same document: the refusals did not close it, and it now
  // receives its first line.
  const QStringList bien = Enviar(kItem, "ImprimirItem");
  EXPECT_FALSE(bien.contains("ErrorParametro")) << bien.join(',').toStdString();
  EXPECT_FALSE(bien.contains("ErrorEjecucion"));
  EXPECT_EQ(impresora.Modelo().Documento->Renglones.size(), 1);
}

// The document model: lines need an open document, a second opening is refused, A documents need
// their customer, documents are numbered per kind, and the day closes only with nothing open.
TEST_F(HasarHttp, ElModeloDeDocumentosNumeraYRechazaLoFueraDeTurno) {
  // The item is well formed, so the answer is ErrorEjecucion, the word for a command out of its
  // turn, and not ErrorParametro.
  EXPECT_TRUE(Enviar(kItem, "ImprimirItem").contains("ErrorEjecucion"));
  EXPECT_TRUE(Enviar(R"({"AbrirDocumento":{"CodigoComprobante":"TiqueFacturaA"}})", "AbrirDocumento")
                  .contains("ErrorEjecucion"));

  TRespuestaHttp r = Post(R"({"AbrirDocumento":{"CodigoComprobante":"TiqueFacturaB"}})");
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, d));
  // The first B invoice of a new printer is 121. The A invoice below gets 46, which shows that
  // each kind has its own count.
  EXPECT_EQ(JsonEntero(*JsonMiembro(d, "AbrirDocumento"), "NumeroComprobante"), 121);
  EXPECT_TRUE(Fiscal(r.Cuerpo, "AbrirDocumento").contains("DocumentoFiscalAbierto"));
  EXPECT_TRUE(Enviar(R"({"AbrirDocumento":{"CodigoComprobante":"TiqueFacturaB"}})", "AbrirDocumento")
                  .contains("ErrorEjecucion"));
  EXPECT_TRUE(Enviar(R"({"CerrarJornadaFiscal":{"Reporte":"ReporteZ"}})", "CerrarJornadaFiscal")
                  .contains("ErrorEjecucion"));
  EXPECT_TRUE(Enviar(R"({"ImprimirTextoGenerico":{"Texto":"x","ModoDisplay":"DisplayNo"}})", "ImprimirTextoGenerico")
                  .contains("ErrorEjecucion"));
  // The second opening, the closing of the day and the generic text were all refused, and the
  // invoice is still open to take its item.
  EXPECT_FALSE(Enviar(kItem, "ImprimirItem").contains("ErrorEjecucion"));
  EXPECT_FALSE(Enviar(R"({"CerrarDocumento":{"Copias":0,"DireccionEMail":""}})", "CerrarDocumento")
                   .contains("ErrorEjecucion"));

  // The customer is loaded before the opening, with no document open. With it, the A invoice that
  // was refused at the start is accepted.
  EXPECT_FALSE(Enviar(R"({"CargarDatosCliente":{"RazonSocial":"Kiosco SA","NumeroDocumento":"30712345671",)"
                      R"("ResponsabilidadIVA":"ResponsableInscripto","TipoDocumento":"TipoCUIT","Domicilio":"X 1",)"
                      R"("DatosAdicionales1":"","DatosAdicionales2":"","DatosAdicionales3":""}})",
                      "CargarDatosCliente")
                   .contains("ErrorEjecucion"));
  r = Post(R"({"AbrirDocumento":{"CodigoComprobante":"TiqueFacturaA"}})");
  ASSERT_TRUE(JsonParsear(r.Cuerpo, d));
  EXPECT_EQ(JsonEntero(*JsonMiembro(d, "AbrirDocumento"), "NumeroComprobante"), 46);
  // Cancelling ends the open document, which is what lets the day close further down. The document
  // keeps its place in the list of issued ones, marked as cancelled.
  EXPECT_FALSE(Enviar(R"({"Cancelar":{}})", "Cancelar").contains("ErrorEjecucion"));
  // A copy of a document the printer never numbered is refused; one it printed is copied.
  EXPECT_TRUE(Enviar(R"({"CopiarComprobante":{"CodigoComprobante":"TiqueFacturaB","NumeroComprobante":122}})",
                     "CopiarComprobante")
                  .contains("ErrorEjecucion"));
  EXPECT_FALSE(Enviar(R"({"CopiarComprobante":{"CodigoComprobante":"TiqueFacturaB","NumeroComprobante":121}})",
                      "CopiarComprobante")
                   .contains("ErrorEjecucion"));
  EXPECT_FALSE(Enviar(R"({"CerrarJornadaFiscal":{"Reporte":"ReporteZ"}})", "CerrarJornadaFiscal")
                   .contains("ErrorEjecucion"));

  const TEstadoHasar m = impresora.Modelo();
  // Only the two accepted openings are listed; the refused ones leave no entry.
  ASSERT_EQ(m.Emitidos.size(), 2);
  EXPECT_EQ(m.Emitidos[0].Tipo, "TiqueFacturaB");
  EXPECT_FALSE(m.Emitidos[0].Cancelado);
  // One unit at 121.0000 gives 121.0: the 21.00 rate is not added on top of the price, and the
  // item sent before the opening is not counted.
  EXPECT_DOUBLE_EQ(m.Emitidos[0].Total, 121.0);
  EXPECT_EQ(m.Emitidos[1].Tipo, "TiqueFacturaA");
  EXPECT_TRUE(m.Emitidos[1].Cancelado);
  EXPECT_EQ(m.UltimoZ, 1);
  // Only the copy of number 121 is recorded, since the request for 122 was refused.
  ASSERT_EQ(m.Copiados.size(), 1);
}

// Busy three times: the command's own answer and two polls name the busy controller, the third poll
// gets the command's answer; another command meanwhile is not executed.
TEST_F(HasarHttp, OcupadaContestaControladorOcupadoYLuegoLaRespuesta) {
  // The three busy answers go to the opening and to the first two polls. The Cancelar sent in
  // between is also told to wait but uses up none of them; if it did, the second poll would
  // already bring the result.
  impresora.Ocupar(3);
  const QByteArray abrir = R"({"AbrirDocumento":{"CodigoComprobante":"Tique"}})";
  const QByteArray espera = R"({"ConsultarEstadoEspera":{}})";
  EXPECT_TRUE(Post(abrir).Cuerpo.contains("\"ControladorOcupado\""));
  EXPECT_TRUE(Post(R"({"Cancelar":{}})").Cuerpo.contains("\"ControladorOcupado\""));
  EXPECT_TRUE(Post(espera).Cuerpo.contains("\"ControladorOcupado\""));
  EXPECT_TRUE(Post(espera).Cuerpo.contains("\"ControladorOcupado\""));
  const QByteArray respuesta = Post(espera).Cuerpo;
  // The poll that ends the wait returns the answer under the name of the original command, not
  // under the poll's own, with the number its document was given.
  EXPECT_TRUE(respuesta.startsWith(R"({"AbrirDocumento":)")) << respuesta.toStdString();
  EXPECT_TRUE(respuesta.contains(R"("NumeroComprobante":78)"));
  // Free again: a poll names no wait, so a client would stop polling.
  const QByteArray libre = Post(espera).Cuerpo;
  EXPECT_FALSE(libre.contains("\"ConsultarEstadoEspera\"") || libre.contains("\"ControladorOcupado\""));
  // The command sent while busy was dropped and not kept for later: it never ran, and the tique is
  // still open.
  EXPECT_EQ(impresora.Servidor().Ejecuciones("Cancelar"), 0);
  ASSERT_TRUE(impresora.Modelo().Documento);
}

// Only POST /fiscal.json with a JSON body reaches the printer.
TEST_F(HasarHttp, SoloAtiendePostJsonEnSuRuta) {
  const QByteArray estado = R"({"ConsultarEstado":{}})";
  EXPECT_EQ(Post(estado, "application/json", "/otra.json").Codigo, 404);
  EXPECT_EQ(Post({}, "application/json", "/fiscal.json", "GET").Codigo, 405);
  EXPECT_EQ(Post(estado, "text/plain").Codigo, 415);
  // Text cut short is not JSON at all and gets HTTP 400. JSON that parses but breaks the protocol
  // gets 200 with ErrorParametro instead.
  EXPECT_EQ(Post("{\"ConsultarEstado\":").Codigo, 400);
  const TRespuestaHttp r = Post(estado);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cabecera("Content-Type"), "application/json");
  // Five requests were sent and only the last one was executed.
  EXPECT_EQ(impresora.Servidor().Ejecuciones(), 1);
}

// The network faults: a refused connection, HTTP 500, an empty and a fixed body, a held request
// that the client gives up on; each journalled, none executed, and the printer answers after them.
TEST_F(HasarHttp, LasFallasDeLaRedSeProgramanYSeAnotan) {
  const QByteArray estado = R"({"ConsultarEstado":{}})";
  auto& s = impresora.Servidor();
  // While connections are refused the client throws, and reaching the line after Post is the
  // failure. Nothing arrives at the server, so this attempt has no entry in the journal checked
  // below.
  s.RechazarConexiones(true);
  try {
    Post(estado);
    ADD_FAILURE() << "connected to a closed port";
  } catch (const Excepcion&) {
  }
  s.RechazarConexiones(false);
  // The faults are used in this order, one per request: a status, an empty body, a fixed body and
  // a held request. A status of 0 with a body given is answered as 200, and the empty QByteArray()
  // counts as a given body, journalled as cuerpo-fijo.
  s.ProgramarFallo({false, 500, {}});
  s.ProgramarFallo({false, 0, QByteArray()});
  s.ProgramarFallo({false, 0, QByteArray("<html>")});
  s.ProgramarFallo({true, 0, {}});
  EXPECT_EQ(Post(estado).Codigo, 500);
  TRespuestaHttp r = Post(estado);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_TRUE(r.Cuerpo.isEmpty());
  EXPECT_EQ(Post(estado).Cuerpo, "<html>");
  try {
    // The short limit makes the client give up first. The kind of failure is checked too, so that
    // a refused or broken connection does not pass for a read timeout.
    Post(estado, "application/json", "/fiscal.json", "POST", 300);
    ADD_FAILURE() << "a held request was answered";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Tipo(), TTipoFallo::TiempoAgotadoLectura) << e.what();
  }
  // The hold is lifted before the next request, which finds no fault left and is served normally.
  s.Soltar();
  EXPECT_TRUE(Post(estado).Cuerpo.startsWith(R"({"ConsultarEstado":)"));

  const auto diario = s.Diario();
  // Four programmed faults and the final good request make five entries, in the order they were
  // sent. The held one is there even though its client never got an answer.
  ASSERT_EQ(diario.size(), 5u);
  EXPECT_EQ(diario[0].Falla, "estado-500");
  EXPECT_EQ(diario[1].Falla, "cuerpo-fijo");
  EXPECT_EQ(diario[2].Respuesta, "<html>");
  EXPECT_EQ(diario[3].Falla, "retenida");
  EXPECT_TRUE(diario[4].Ejecutado);
  EXPECT_EQ(s.Ejecuciones(), 1);
  TJsonDocumento linea;
  // The request body is itself JSON, stored as text inside the journal line. Reading it back equal
  // to what was sent shows that its quotes survive the escaping.
  ASSERT_TRUE(JsonParsear(TServidorImpresoraHttp::LineaJson(diario[4], "hasar"), linea));
  EXPECT_EQ(JsonTexto(linea, "nombre"), "ConsultarEstado");
  EXPECT_EQ(JsonTexto(linea, "cuerpo"), QString::fromUtf8(estado));
}

// The program with --http hasar: the start line names the port, the settings point at it, the
// journal file gets the command, SIGTERM ends it with 0.
TEST(ProgramaImpresoraFiscalLocalHttp, HasarApuntaLaConfiguracionYAnotaElDiario) {
  QTemporaryDir dir;
  const QString diario = dir.filePath("diario.jsonl");
  const QString config = dir.filePath("config.json");
  // The section starts with an unrelated setting, Otra, so that the end of the test can tell an
  // update of the section from a replacement.
  ASSERT_NO_FATAL_FAILURE(EscribirConfiguracion(config, R"({"demo": {"Otra": "v", "PuertoSerial": "/dev/ttyS0"}})"));
  QProcess p;
  QByteArray puerto;
  // The wrapper stops this test when the helper fails, since the address below is built from the
  // port it reads.
  ASSERT_NO_FATAL_FAILURE(
      ArrancarImpresoraHttp(p, {"--http", "hasar", "--diario", diario, "--apuntar-config", config}, puerto));

  TPeticionHttp pet;
  pet.Metodo = "POST";
  pet.Url = "http://127.0.0.1:" + QString::fromLatin1(puerto) + "/fiscal.json";
  pet.Cabeceras = {{"Content-Type", "application/json"}};
  pet.Cuerpo = R"({"CerrarJornadaFiscal":{"Reporte":"ReporteX"}})";
  EXPECT_TRUE(THttpCliente().Enviar(pet).Cuerpo.startsWith(R"({"CerrarJornadaFiscal":)"));
  p.terminate();
  // Waiting for the end of the process comes before both files are read, so neither is still being
  // written.
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);

  QFile fd(diario);
  ASSERT_TRUE(fd.open(QIODevice::ReadOnly));
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(fd.readAll().trimmed(), d));
  EXPECT_EQ(JsonTexto(d, "nombre"), "CerrarJornadaFiscal");
  // The journal keeps the request body as text, so the report asked for can be found in it.
  EXPECT_TRUE(JsonTexto(d, "cuerpo").contains("ReporteX"));

  QFile fc(config);
  ASSERT_TRUE(fc.open(QIODevice::ReadOnly));
  TJsonDocumento c;
  ASSERT_TRUE(JsonParsear(fc.readAll(), c));
  const TJsonValor* demo = JsonMiembro(c, "demo");
  ASSERT_TRUE(demo);
  EXPECT_EQ(JsonTexto(*demo, "ProtocoloImpresora"), "HASAR 2DA GEN HTTP");
  EXPECT_EQ(JsonTexto(*demo, "IPImpresora"), "127.0.0.1:" + QString::fromLatin1(puerto));
  EXPECT_EQ(JsonTexto(*demo, "TipoImpresion"), "2");
  // The value that was there before is still in place next to the printer's settings.
  EXPECT_EQ(JsonTexto(*demo, "Otra"), "v");
}
