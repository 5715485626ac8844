// The WSFEv1 binding over a real HTTP server on 127.0.0.1 answering canned envelopes: the
// envelopes as they leave (byte for byte, the presence rules), the SOAP action of every
// operation, the answers as the caller reads them, and the address each proxy takes.
#include "einvoice/personaServiceA5_prod.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "einvoice/wsfev1_prod.h"
#include "einvoice/wsfev1_prod_proxy.h"
#include "settings/variables_configuracion.h"
#include "tests/support/ajustes_prueba.h"
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

using namespace wsfev1_prod;

namespace {

// Ends in a slash, so an operation's SOAP action is this text plus its name. The echoing server
// further down also cuts by its length, so the slash must stay.
const QByteArray kNs = "http://ar.gov.afip.dif.FEV1/";

// Our writer's envelope around a body element.
QByteArray SobrePeticion(const QByteArray& cuerpo) {
  // Compared byte for byte, so quote style, attribute order, the lack of indentation and the final
  // newline are all part of the expectation.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body>" +
         cuerpo + "</soap:Body></soap:Envelope>\n";
}

// An answer's body element as the service writes it: in its namespace, by default declaration.
QByteArray Respuesta(const QByteArray& operacion, const QByteArray& contenido) {
  // The content is pasted in as raw markup, so callers must pass well-formed, already escaped XML.
  // An empty content gives an answer element with nothing inside, enough for tests that only look
  // at the request.
  return SobreRespuestaSoap("<" + operacion + "Response xmlns=\"" + kNs + "\">" + contenido + "</" + operacion +
                            "Response>");
}

// Fixed credentials that reappear literally in the expected envelopes. The Cuit has eleven digits,
// more than 32 bits can hold, so it also shows that the number is not cut on its way out.
FEAuthRequest Auth() {
  FEAuthRequest a;
  a.Token = QStringLiteral("TOKEN");
  a.Sign = QStringLiteral("SIGN");
  a.Cuit = 30712345671;
  return a;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own server and
// request log, and the counts checked below cover one test alone.
class Wsfev1Sobres : public ::testing::Test {
protected:
  void SetUp() override {
    // The registry outlives a test, so it is emptied before the binding's types and service
    // description are registered again.
    OlvidarServiciosSoap();
    RegistrarTiposWSFEv1();
    RegistrarDescripcionWSFEv1();
    // Only the server's base goes in here; the binding adds the service path. It must be set
    // before a proxy is created without an address, since that is when the proxy fixes where it
    // will call.
    ServidorWSFEv1Produccion = m_servidor.Url();
  }
  void TearDown() override { OlvidarServiciosSoap(); }

  // Declared before the server, so it is constructed first and destroyed last.
  TAjustesDePrueba m_ajustes;
  TServidorSoapPrueba m_servidor;
};

}  // namespace

TEST_F(Wsfev1Sobres, SobresDorados) {
  // Nombre is more than a label: it names the answer element the server returns and the operation
  // expected in the action, so it must match the service's spelling exactly.
  struct Caso {
    const char* Nombre;
    std::function<void(ServiceSoap&)> Llamar;
    QByteArray Cuerpo;
  };
  // The two cases cover both shapes of a request: without parameters the operation is one
  // self-closed element, and with them the fields follow in a fixed order, the nested Auth first.
  const Caso casos[] = {
      {"FEDummy", [](ServiceSoap& s) { (void)s.FEDummy(FEDummy_Type()); },
       "<FEDummy xmlns=\"http://ar.gov.afip.dif.FEV1/\"/>"},
      {"FECompUltimoAutorizado",
       [](ServiceSoap& s) {
         FECompUltimoAutorizado_Type p;
         p.Auth = Auth();
         p.PtoVta = 1;
         p.CbteTipo = 6;
         (void)s.FECompUltimoAutorizado(p);
       },
       "<FECompUltimoAutorizado xmlns=\"http://ar.gov.afip.dif.FEV1/\"><Auth><Token>TOKEN</Token><Sign>SIGN</Sign>"
       "<Cuit>30712345671</Cuit></Auth><PtoVta>1</PtoVta><CbteTipo>6</CbteTipo></FECompUltimoAutorizado>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The empty answer must be in place before the call. What the proxy reads from it is
    // discarded, as this test looks only at what was sent.
    m_servidor.Responder(Respuesta(c.Nombre, QByteArray()));
    // The temporary proxy lives until the end of this full expression, so it outlasts the call
    // made through it.
    c.Llamar(*CrearProxyWSFEv1());
    const TPeticionSoapRecibida p = m_servidor.Ultima();
    EXPECT_EQ(p.Ruta, "/wsfev1/service.asmx");
    EXPECT_EQ(p.TipoContenido, "text/xml; charset=utf-8");
    // The quotes are part of the header value, as SOAP 1.1 writes it, so the expected text holds
    // them as literal characters around namespace and name.
    EXPECT_EQ(p.Accion, "\"http://ar.gov.afip.dif.FEV1/" + std::string(c.Nombre) + "\"");
    EXPECT_EQ(p.Cuerpo, SobrePeticion(c.Cuerpo));
    // The helper returns the complaint as text, so an empty string means that the body passed, and
    // a failure prints the reason.
    EXPECT_EQ(FallaXmllintPrueba(p.Cuerpo), QString());
  }
}

// The presence rules on the request the program sends most: empty optional texts and a 0
// CondicionIVAReceptorId stay out, a required amount left empty is an empty element, the VAT
// rates are wrapped in Iva, and the associated period is never written.
TEST_F(Wsfev1Sobres, PresenciaEnFECAESolicitar) {
  FECAESolicitar_Type p;
  p.Auth = Auth();
  p.FeCAEReq.FeCabReq.CantReg = 1;
  p.FeCAEReq.FeCabReq.PtoVta = 3;
  p.FeCAEReq.FeCabReq.CbteTipo = 6;
  // Agregar appends an item and returns a reference to it. That reference is used down to the
  // period below, so no other detail may be added to FeDetReq in between.
  FECAEDetRequest& d = p.FeCAEReq.FeDetReq.Agregar();
  d.Concepto = 1;
  d.DocTipo = 99;
  // This zero is written, as DocNro with a 0 inside, while the zero in CondicionIVAReceptorId is
  // left out. Presence is therefore a rule of the single field, not of the value zero.
  d.DocNro = 0;
  // From and to hold the same number, so the detail stands for one voucher; both elements are
  // still written.
  d.CbteDesde = d.CbteHasta = 42;
  d.CbteFch = QStringLiteral("20240305");
  // Amounts are texts, so the decimals leave exactly as given: 121.00 is not shortened to 121.
  d.ImpTotal = QStringLiteral("121.00");
  // Expected as an opening and a closing tag with nothing between, not as a self-closed element,
  // which is the form used for an operation without parameters.
  d.ImpTotConc = QString();  // required, left empty
  d.ImpNeto = QStringLiteral("100.00");
  d.ImpOpEx = QStringLiteral("0.00");
  d.ImpTrib = QStringLiteral("0.00");
  d.ImpIVA = QStringLiteral("21.00");
  d.MonId = QStringLiteral("PES");
  d.MonCotiz = QStringLiteral("1");
  // Zero here means that no condition was given. The second request below changes this one field
  // to show the other side of the rule.
  d.CondicionIVAReceptorId = 0;
  // The first reference is not used again once the second rate is added, so the test does not
  // depend on items staying at the same place when the array grows.
  AlicIva& iva21 = d.Iva.Agregar();
  iva21.Id = 5;
  iva21.BaseImp = QStringLiteral("80.00");
  iva21.Importe = QStringLiteral("16.80");
  AlicIva& iva105 = d.Iva.Agregar();
  iva105.Id = 4;
  iva105.BaseImp = QStringLiteral("40.00");
  iva105.Importe = QStringLiteral("4.20");
  // Both ends are filled in on purpose: if they were empty, their absence from the envelope could
  // be put down to the rule for empty optional texts.
  d.PeriodoAsoc.FchDesde = QStringLiteral("20240301");
  d.PeriodoAsoc.FchHasta = QStringLiteral("20240331");

  // The canned answer stays in force for later requests too, so the second call below needs no new
  // one.
  m_servidor.Responder(Respuesta("FECAESolicitar", QByteArray()));
  auto proxy = CrearProxyWSFEv1();
  (void)proxy->FECAESolicitar(p);
  const QByteArray cuerpo = m_servidor.Ultima().Cuerpo;
  // The whole envelope is compared, which fixes the order of the elements as well as their
  // presence: the Iva array closes the detail, and each rate sits in an AlicIva of its own inside
  // it.
  EXPECT_EQ(
      cuerpo,
      SobrePeticion("<FECAESolicitar xmlns=\"http://ar.gov.afip.dif.FEV1/\"><Auth><Token>TOKEN</Token><Sign>SIGN</Sign>"
                    "<Cuit>30712345671</Cuit></Auth><FeCAEReq><FeCabReq><CantReg>1</CantReg><PtoVta>3</PtoVta>"
                    "<CbteTipo>6</CbteTipo></FeCabReq><FeDetReq><FECAEDetRequest><Concepto>1</Concepto>"
                    "<DocTipo>99</DocTipo><DocNro>0</DocNro><CbteDesde>42</CbteDesde><CbteHasta>42</CbteHasta>"
                    "<CbteFch>20240305</CbteFch><ImpTotal>121.00</ImpTotal><ImpTotConc></ImpTotConc>"
                    "<ImpNeto>100.00</ImpNeto><ImpOpEx>0.00</ImpOpEx><ImpTrib>0.00</ImpTrib><ImpIVA>21.00</ImpIVA>"
                    "<MonId>PES</MonId><MonCotiz>1</MonCotiz><Iva><AlicIva><Id>5</Id><BaseImp>80.00</BaseImp>"
                    "<Importe>16.80</Importe></AlicIva><AlicIva><Id>4</Id><BaseImp>40.00</BaseImp>"
                    "<Importe>4.20</Importe></AlicIva></Iva></FECAEDetRequest></FeDetReq></FeCAEReq>"
                    "</FECAESolicitar>"));
  EXPECT_EQ(FallaXmllintPrueba(cuerpo), QString());
  EXPECT_EQ(m_servidor.Ultima().Accion, "\"http://ar.gov.afip.dif.FEV1/FECAESolicitar\"");

  // Any other condition is written, in its place between the currency and the arrays.
  p.FeCAEReq.FeDetReq.Item(0).CondicionIVAReceptorId = 5;
  (void)proxy->FECAESolicitar(p);
  const QByteArray conCondicion = m_servidor.Ultima().Cuerpo;
  // The fragment runs from the end of the currency to the opening of Iva, so it checks value and
  // position at once: a condition written elsewhere in the detail would not match.
  EXPECT_TRUE(conCondicion.contains("<MonCotiz>1</MonCotiz><CondicionIVAReceptorId>5</CondicionIVAReceptorId><Iva>"))
      << conCondicion.constData();
  // The period's dates are still set in the request, and the search is for the bare word, so it
  // would catch the element under a longer name as well.
  EXPECT_FALSE(conCondicion.contains("Periodo")) << conCondicion.constData();
}

// Answers as the service sends them (indented, with prefixes and elements this binding does not
// know), read into the answer classes.
TEST_F(Wsfev1Sobres, LecturaDeRespuestas) {
  // Here Nombre is only a label for failures. The Respuesta member hides the function of that name
  // inside the struct alone; the cases below are outside its scope and still call the function.
  struct Caso {
    const char* Nombre;
    QByteArray Respuesta;
    std::function<void(ServiceSoap&)> Comprobar;
  };
  const Caso casos[] = {
      {"CAE rechazado: sin items de FeDetResp, con Errors",
       Respuesta(
           "FECAESolicitar",
           "\n  <FECAESolicitarResult>\n    <FeCabResp><Cuit>30712345671</Cuit><PtoVta>3</PtoVta>"
           "<CbteTipo>6</CbteTipo><FchProceso>20240305101530</FchProceso><CantReg>1</CantReg>"
           "<Resultado>R</Resultado><Reproceso>N</Reproceso></FeCabResp>\n    <FeDetResp />\n"
           "    <Errors><Err><Code>10016</Code><Msg>El numero o fecha del comprobante no se corresponde</Msg></Err>"
           "<Err><Code>501</Code><Msg>Error interno de base de datos</Msg></Err></Errors>\n"
           "    <NuevoElemento>ignorado</NuevoElemento>\n  </FECAESolicitarResult>\n"),
       [](ServiceSoap& s) {
         // The request is left at its defaults because the server answers the same whatever it
         // receives. The result is held by value, so it remains usable after the answer object, a
         // temporary, is gone.
         const FECAEResponse r = s.FECAESolicitar(FECAESolicitar_Type()).FECAESolicitarResult;
         EXPECT_EQ(r.FeCabResp.Cuit, 30712345671);
         EXPECT_EQ(r.FeCabResp.Resultado, "R");
         EXPECT_EQ(r.FeCabResp.Reproceso, "N");
         // The element did arrive, but empty, and gives an array of length zero. A caller has to
         // check the length before asking for the first item, even when the header was read.
         EXPECT_EQ(r.FeDetResp.Longitud(), 0);
         // Events is not in the answer at all and reads just like an empty array, so the two
         // situations cannot be told apart from here.
         EXPECT_EQ(r.Events.Longitud(), 0);
         // ASSERT guards the indexing that follows. Inside a lambda it returns only from the
         // lambda, so the remaining cases still run.
         ASSERT_EQ(r.Errors.Longitud(), 2);
         EXPECT_EQ(r.Errors.Item(0).Code, 10016);
         EXPECT_EQ(r.Errors.Item(0).Msg, "El numero o fecha del comprobante no se corresponde");
         EXPECT_EQ(r.Errors.Item(1).Code, 501);
       }},
      {"CAE aprobado: los elementos del detalle base y los propios",
       Respuesta("FECAESolicitar",
                 "<FECAESolicitarResult><FeCabResp><Resultado>A</Resultado></FeCabResp><FeDetResp><FECAEDetResponse>"
                 "<Concepto>1</Concepto><DocTipo>80</DocTipo><DocNro>20123456786</DocNro><CbteDesde>42</CbteDesde>"
                 "<CbteHasta>42</CbteHasta><CbteFch>20240305</CbteFch><Resultado>A</Resultado><Observaciones>"
                 "<Obs><Code>10217</Code><Msg>Observado</Msg></Obs></Observaciones><CAE>74101234567890</CAE>"
                 "<CAEFchVto>20240315</CAEFchVto></FECAEDetResponse></FeDetResp>"
                 "<Events><Evt><Code>1</Code><Msg>Aviso</Msg></Evt></Events></FECAESolicitarResult>"),
       [](ServiceSoap& s) {
         const FECAEResponse r = s.FECAESolicitar(FECAESolicitar_Type()).FECAESolicitarResult;
         EXPECT_EQ(r.FeCabResp.Resultado, "A");
         // The header of this answer carries only Resultado. A number whose element is missing
         // reads as 0, not as an error.
         EXPECT_EQ(r.FeCabResp.Cuit, 0);
         ASSERT_EQ(r.FeDetResp.Longitud(), 1);
         // A reference into r, which must stay alive while the item is inspected.
         const FECAEDetResponse& d = r.FeDetResp.Item(0);
         // Eleven digits again, this time on the way in: the value would not fit in 32 bits.
         EXPECT_EQ(d.DocNro, 20123456786);
         EXPECT_EQ(d.CbteDesde, 42);
         // The code is kept as text, so its digits are compared as sent, with no numeric
         // conversion.
         EXPECT_EQ(d.CAE, "74101234567890");
         EXPECT_EQ(d.CAEFchVto, "20240315");
         // Observaciones is the wrapper and Obs the item, so one Obs inside it gives a length of
         // one.
         ASSERT_EQ(d.Observaciones.Longitud(), 1);
         EXPECT_EQ(d.Observaciones.Item(0).Code, 10217);
         EXPECT_EQ(d.Observaciones.Item(0).Msg, "Observado");
         EXPECT_EQ(r.Events.Longitud(), 1);
         EXPECT_EQ(r.Errors.Longitud(), 0);
       }},
      {"CAEA sin ResultGet: un resultado vacío",
       Respuesta("FECAEASolicitar",
                 "<FECAEASolicitarResult><Errors><Err><Code>15008</Code><Msg>Ya existe un CAEA</Msg></Err></Errors>"
                 "</FECAEASolicitarResult>"),
       [](ServiceSoap& s) {
         // ResultGet is missing from this answer, yet its fields can be read without a null check:
         // texts come out empty, numbers 0 and arrays with no items. Errors is what tells the
         // caller that nothing was granted.
         const FECAEAGetResponse r = s.FECAEASolicitar(FECAEASolicitar_Type()).FECAEASolicitarResult;
         // Qt treats a null and an empty string as equal, so this check accepts either.
         EXPECT_EQ(r.ResultGet.CAEA, QString());
         EXPECT_EQ(r.ResultGet.FchVigHasta, QString());
         EXPECT_EQ(r.ResultGet.Periodo, 0);
         EXPECT_EQ(r.ResultGet.Orden, 0);
         EXPECT_EQ(r.ResultGet.Observaciones.Longitud(), 0);
         ASSERT_EQ(r.Errors.Longitud(), 1);
         EXPECT_EQ(r.Errors.Item(0).Code, 15008);
       }},
      {"CAEA otorgado",
       Respuesta(
           "FECAEAConsultar",
           "<FECAEAConsultarResult><ResultGet><CAEA>21234567890123</CAEA><Periodo>202403</Periodo><Orden>2</Orden>"
           "<FchVigDesde>20240316</FchVigDesde><FchVigHasta>20240331</FchVigHasta><FchTopeInf>20240408</FchTopeInf>"
           "<FchProceso>20240310</FchProceso></ResultGet></FECAEAConsultarResult>"),
       [](ServiceSoap& s) {
         // ResultGet is copied out of the nested answer, so the checks need neither the wrapper
         // nor the temporary answer around it.
         const FECAEAGet r = s.FECAEAConsultar(FECAEAConsultar_Type()).FECAEAConsultarResult.ResultGet;
         EXPECT_EQ(r.CAEA, "21234567890123");
         // The period is read as one plain number, 202403, and not split into year and month.
         EXPECT_EQ(r.Periodo, 202403);
         EXPECT_EQ(r.Orden, 2);
         EXPECT_EQ(r.FchVigHasta, "20240331");
       }},
      {"FECompConsultar: el detalle, el resultado y su propio punto de venta y tipo",
       Respuesta(
           "FECompConsultar",
           "<FECompConsultarResult><ResultGet><Concepto>1</Concepto><DocTipo>99</DocTipo><DocNro>0</DocNro>"
           "<CbteDesde>42</CbteDesde><CbteHasta>42</CbteHasta><CbteFch>20240305</CbteFch>"
           "<ImpTotal>121.5</ImpTotal><ImpTotConc>0</ImpTotConc><ImpNeto>100.41</ImpNeto><ImpOpEx>0</ImpOpEx>"
           "<ImpTrib>0</ImpTrib><ImpIVA>21.09</ImpIVA><MonId>PES</MonId><MonCotiz>1</MonCotiz>"
           "<Iva><AlicIva><Id>5</Id><BaseImp>100.41</BaseImp><Importe>21.09</Importe></AlicIva></Iva>"
           "<Resultado>A</Resultado><CodAutorizacion>74101234567890</CodAutorizacion><EmisionTipo>CAE</EmisionTipo>"
           "<FchVto>20240315</FchVto><FchProceso>20240305101530</FchProceso><PtoVta>3</PtoVta><CbteTipo>6</CbteTipo>"
           "</ResultGet></FECompConsultarResult>"),
       [](ServiceSoap& s) {
         FECompConsultar_Type p;
         // The number is set as a caller would do it, but the 42 checked below comes from the
         // canned answer, not from this field.
         p.FeCompConsReq.CbteNro = 42;
         const FECompConsResponse r = s.FECompConsultar(p).FECompConsultarResult.ResultGet;
         EXPECT_EQ(r.CbteDesde, 42);
         EXPECT_EQ(r.ImpTotal, "121.5");  // as sent: amounts are never parsed
         ASSERT_EQ(r.Iva.Longitud(), 1);
         EXPECT_EQ(r.Iva.Item(0).Importe, "21.09");
         EXPECT_EQ(r.Resultado, "A");
         EXPECT_EQ(r.CodAutorizacion, "74101234567890");
         EXPECT_EQ(r.EmisionTipo, "CAE");
         EXPECT_EQ(r.FchVto, "20240315");
         EXPECT_EQ(r.FchProceso, "20240305101530");
         // These two arrive after the detail and the authorization data, at the end of ResultGet,
         // and must land in the answer's own fields.
         EXPECT_EQ(r.PtoVta, 3);
         EXPECT_EQ(r.CbteTipo, 6);
       }},
      {"Último autorizado",
       Respuesta("FECompUltimoAutorizado",
                 "<FECompUltimoAutorizadoResult><PtoVta>3</PtoVta><CbteTipo>6</CbteTipo><CbteNro>41</CbteNro>"
                 "</FECompUltimoAutorizadoResult>"),
       [](ServiceSoap& s) {
         const FERecuperaLastCbteResponse r =
             s.FECompUltimoAutorizado(FECompUltimoAutorizado_Type()).FECompUltimoAutorizadoResult;
         EXPECT_EQ(r.PtoVta, 3);
         EXPECT_EQ(r.CbteTipo, 6);
         EXPECT_EQ(r.CbteNro, 41);
         EXPECT_EQ(r.Errors.Longitud(), 0);
       }},
      {"Último autorizado rechazado: número 0 y Errors",
       Respuesta("FECompUltimoAutorizado",
                 "<FECompUltimoAutorizadoResult><PtoVta>0</PtoVta><CbteTipo>0</CbteTipo><CbteNro>0</CbteNro>"
                 "<Errors><Err><Code>600</Code><Msg>ValidacionDeToken: No validaron las fechas del token</Msg></Err>"
                 "</Errors></FECompUltimoAutorizadoResult>"),
       [](ServiceSoap& s) {
         // A rejection comes back as an ordinary answer, without a fault. Since a missing number
         // also reads as 0, the caller has to look at Errors and cannot judge by CbteNro alone.
         const FERecuperaLastCbteResponse r =
             s.FECompUltimoAutorizado(FECompUltimoAutorizado_Type()).FECompUltimoAutorizadoResult;
         EXPECT_EQ(r.CbteNro, 0);
         ASSERT_EQ(r.Errors.Longitud(), 1);
         EXPECT_EQ(r.Errors.Item(0).Code, 600);
         EXPECT_EQ(r.Errors.Item(0).Msg, "ValidacionDeToken: No validaron las fechas del token");
       }},
      {"FEDummy, con prefijo propio",
       SobreRespuestaSoap("<x:FEDummyResponse xmlns:x=\"http://ar.gov.afip.dif.FEV1/\"><x:FEDummyResult>"
                          "<x:AppServer>OK</x:AppServer><x:DbServer>OK</x:DbServer><x:AuthServer>NO</x:AuthServer>"
                          "</x:FEDummyResult></x:FEDummyResponse>"),
       [](ServiceSoap& s) {
         // The elements carry a prefix here instead of a default namespace declaration. Both forms
         // must read alike, because in XML the prefix is only a local shorthand for the namespace.
         const DummyResponse r = s.FEDummy(FEDummy_Type()).FEDummyResult;
         EXPECT_EQ(r.AppServer, "OK");
         EXPECT_EQ(r.DbServer, "OK");
         // The states are kept as the service's own words; nothing turns OK or NO into a boolean.
         EXPECT_EQ(r.AuthServer, "NO");
       }},
      {"Una tabla de parámetros",
       Respuesta("FEParamGetTiposCbte",
                 "<FEParamGetTiposCbteResult><ResultGet><CbteTipo><Id>1</Id><Desc>Factura A</Desc>"
                 "<FchDesde>20100917</FchDesde><FchHasta>NULL</FchHasta></CbteTipo><CbteTipo><Id>6</Id>"
                 "<Desc>Factura B</Desc></CbteTipo></ResultGet></FEParamGetTiposCbteResult>"),
       [](ServiceSoap& s) {
         const CbteTipoResponse r = s.FEParamGetTiposCbte(FEParamGetTiposCbte_Type()).FEParamGetTiposCbteResult;
         // In the parameter tables ResultGet is itself the array, unlike the CAEA answers, where
         // it is an object. The second row has no dates and still counts as an item.
         ASSERT_EQ(r.ResultGet.Longitud(), 2);
         EXPECT_EQ(r.ResultGet.Item(0).Desc, "Factura A");
         EXPECT_EQ(r.ResultGet.Item(1).Id, 6);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // Replaces the previous case's answer, so it has to come before the call that Comprobar makes.
    m_servidor.Responder(c.Respuesta);
    c.Comprobar(*CrearProxyWSFEv1());
  }
}

// Each method of the interface calls its own operation: the body element, the answer element and
// the action named after it, in the service's order.
TEST_F(Wsfev1Sobres, CadaOperacionConSuAccion) {
  // The reference order for the whole test: it is compared with the binding's own list and then,
  // index by index, with the calls below. A new operation needs an entry in both lists and a
  // change to the counts of 22.
  const QStringList orden = {"FECAESolicitar",
                             "FECompTotXRequest",
                             "FEDummy",
                             "FECompUltimoAutorizado",
                             "FECompConsultar",
                             "FECAEARegInformativo",
                             "FECAEASolicitar",
                             "FECAEASinMovimientoConsultar",
                             "FECAEASinMovimientoInformar",
                             "FECAEAConsultar",
                             "FEParamGetCotizacion",
                             "FEParamGetTiposTributos",
                             "FEParamGetTiposMonedas",
                             "FEParamGetTiposIva",
                             "FEParamGetTiposOpcional",
                             "FEParamGetTiposConcepto",
                             "FEParamGetPtosVenta",
                             "FEParamGetTiposCbte",
                             "FEParamGetCondicionIvaReceptor",
                             "FEParamGetTiposDoc",
                             "FEParamGetTiposPaises",
                             "FEParamGetActividades"};
  EXPECT_EQ(OperacionesWSFEv1(), orden);
  EXPECT_EQ(RecursoDescripcionServicio(QStringLiteral("ServiceSoap")), "WSFEV1_PROD");

  // Answers the operation the action names, its result holding a value for every answer class
  // (numbers, an object's text, one item of each table), so a method that read another element
  // than its own result would find nothing.
  m_servidor.Responder([](const TPeticionSoapRecibida& p) {
    // The action arrives with its surrounding quotes, which the next step has to remove along with
    // the namespace.
    QByteArray op = QByteArray::fromStdString(p.Accion);
    // Skips the opening quote and the namespace, then keeps what is left before the closing quote.
    // For FEDummy the action has 37 characters and the namespace 28, so it takes 37 - 2 - 28 = 7
    // characters from position 29.
    op = op.mid(1 + kNs.size(), op.size() - 2 - kNs.size());
    // One body serves all the operations, since each answer class takes its own elements and
    // passes over the rest. PtoVta appears twice on purpose: directly in the result for
    // FECAEASinMovimientoInformar, and inside ResultGet for FECompConsultar.
    return Respuesta(op, "<" + op +
                             "Result><RegXReq>7</RegXReq><CbteNro>7</CbteNro><PtoVta>7</PtoVta>"
                             "<AppServer>OK</AppServer><FeCabResp><Resultado>A</Resultado></FeCabResp><ResultGet>"
                             "<PtoVta>7</PtoVta><Periodo>7</Periodo><MonId>DOL</MonId><TributoTipo/><Moneda/>"
                             "<IvaTipo/><OpcionalTipo/><ConceptoTipo/><PtoVenta/><CbteTipo/><CondicionIvaReceptor/>"
                             "<DocTipo/><PaisTipo/><ActividadesTipo/><FECAEASinMov/></ResultGet></" +
                             op + "Result>");
  });
  // Each entry pairs an operation's name with a call that reports whether its own result came back
  // filled. An empty pair of braces stands for a default request.
  const std::vector<std::pair<const char*, std::function<bool(ServiceSoap&)>>> llamadas = {
      {"FECAESolicitar",
       [](ServiceSoap& s) { return s.FECAESolicitar({}).FECAESolicitarResult.FeCabResp.Resultado == "A"; }},
      {"FECompTotXRequest",
       [](ServiceSoap& s) { return s.FECompTotXRequest({}).FECompTotXRequestResult.RegXReq == 7; }},
      {"FEDummy", [](ServiceSoap& s) { return s.FEDummy({}).FEDummyResult.AppServer == "OK"; }},
      {"FECompUltimoAutorizado",
       [](ServiceSoap& s) { return s.FECompUltimoAutorizado({}).FECompUltimoAutorizadoResult.CbteNro == 7; }},
      {"FECompConsultar",
       [](ServiceSoap& s) { return s.FECompConsultar({}).FECompConsultarResult.ResultGet.PtoVta == 7; }},
      {"FECAEARegInformativo",
       [](ServiceSoap& s) { return s.FECAEARegInformativo({}).FECAEARegInformativoResult.FeCabResp.Resultado == "A"; }},
      {"FECAEASolicitar",
       [](ServiceSoap& s) { return s.FECAEASolicitar({}).FECAEASolicitarResult.ResultGet.Periodo == 7; }},
      {"FECAEASinMovimientoConsultar",
       [](ServiceSoap& s) {
         // An empty element still counts as an item. The length must be exactly 1 although the
         // same ResultGet holds the items of the other tables, so an array that accepted foreign
         // elements would fail here.
         return s.FECAEASinMovimientoConsultar({}).FECAEASinMovimientoConsultarResult.ResultGet.Longitud() == 1;
       }},
      {"FECAEASinMovimientoInformar",
       [](ServiceSoap& s) { return s.FECAEASinMovimientoInformar({}).FECAEASinMovimientoInformarResult.PtoVta == 7; }},
      {"FECAEAConsultar",
       [](ServiceSoap& s) { return s.FECAEAConsultar({}).FECAEAConsultarResult.ResultGet.Periodo == 7; }},
      {"FEParamGetCotizacion",
       [](ServiceSoap& s) { return s.FEParamGetCotizacion({}).FEParamGetCotizacionResult.ResultGet.MonId == "DOL"; }},
      {"FEParamGetTiposTributos",
       [](ServiceSoap& s) {
         return s.FEParamGetTiposTributos({}).FEParamGetTiposTributosResult.ResultGet.Longitud() == 1;
       }},
      {"FEParamGetTiposMonedas",
       [](ServiceSoap& s) {
         return s.FEParamGetTiposMonedas({}).FEParamGetTiposMonedasResult.ResultGet.Longitud() == 1;
       }},
      {"FEParamGetTiposIva",
       [](ServiceSoap& s) { return s.FEParamGetTiposIva({}).FEParamGetTiposIvaResult.ResultGet.Longitud() == 1; }},
      {"FEParamGetTiposOpcional",
       [](ServiceSoap& s) {
         return s.FEParamGetTiposOpcional({}).FEParamGetTiposOpcionalResult.ResultGet.Longitud() == 1;
       }},
      {"FEParamGetTiposConcepto",
       [](ServiceSoap& s) {
         return s.FEParamGetTiposConcepto({}).FEParamGetTiposConceptoResult.ResultGet.Longitud() == 1;
       }},
      {"FEParamGetPtosVenta",
       [](ServiceSoap& s) { return s.FEParamGetPtosVenta({}).FEParamGetPtosVentaResult.ResultGet.Longitud() == 1; }},
      {"FEParamGetTiposCbte",
       [](ServiceSoap& s) { return s.FEParamGetTiposCbte({}).FEParamGetTiposCbteResult.ResultGet.Longitud() == 1; }},
      {"FEParamGetCondicionIvaReceptor",
       [](ServiceSoap& s) {
         return s.FEParamGetCondicionIvaReceptor({}).FEParamGetCondicionIvaReceptorResult.ResultGet.Longitud() == 1;
       }},
      {"FEParamGetTiposDoc",
       [](ServiceSoap& s) { return s.FEParamGetTiposDoc({}).FEParamGetTiposDocResult.ResultGet.Longitud() == 1; }},
      {"FEParamGetTiposPaises",
       [](ServiceSoap& s) {
         return s.FEParamGetTiposPaises({}).FEParamGetTiposPaisesResult.ResultGet.Longitud() == 1;
       }},
      {"FEParamGetActividades",
       [](ServiceSoap& s) {
         return s.FEParamGetActividades({}).FEParamGetActividadesResult.ResultGet.Longitud() == 1;
       }},
  };
  // Stops the test if a call is missing, since the loop runs over this list and would otherwise
  // leave an operation unchecked without a word.
  ASSERT_EQ(llamadas.size(), 22u);
  // A single proxy makes all the calls, so the test also shows that one call leaves nothing behind
  // that disturbs the next.
  auto proxy = CrearProxyWSFEv1();
  for (size_t i = 0; i < llamadas.size(); ++i) {
    const QByteArray op = llamadas[i].first;
    SCOPED_TRACE(op.constData());
    // Keeps the two lists in step: a call added out of order fails here under its own name.
    EXPECT_EQ(QString::fromLatin1(op), orden[static_cast<int>(i)]);
    // This makes the call, so it has to run before the last request is fetched. A method sending
    // another operation's action would get that operation's result element back and find nothing
    // in it.
    EXPECT_TRUE(llamadas[i].second(*proxy)) << "la respuesta no se leyó";
    const TPeticionSoapRecibida p = m_servidor.Ultima();
    EXPECT_EQ(p.Accion, "\"" + kNs.toStdString() + op.toStdString() + "\"");
    // The text stops right after the namespace, so it matches both a self-closed element and one
    // with children, and it ties the operation to the first place in the body.
    EXPECT_TRUE(p.Cuerpo.contains("<soap:Body><" + op + " xmlns=\"" + kNs + "\"")) << p.Cuerpo.constData();
    EXPECT_EQ(FallaXmllintPrueba(p.Cuerpo), QString());
  }
  // Exactly one request per call: a retry or an extra round trip would raise the count.
  EXPECT_EQ(m_servidor.Peticiones().size(), 22u);
}

// An empty address takes the one registered when the proxy is made; a proxy keeps it across a
// switch; a given address wins over the registered one.
TEST_F(Wsfev1Sobres, DireccionDelProxy) {
  // A second server plays the testing environment, next to the fixture's, which plays production.
  // Their AppServer texts differ, so an answer tells which of the two was reached.
  TServidorSoapPrueba homologacion;
  // Set before the switch below, so that a proxy created afterwards without an address finds this
  // server.
  ServidorWSFEv1Homologacion = homologacion.Url();
  m_servidor.Responder(Respuesta("FEDummy", "<FEDummyResult><AppServer>PROD</AppServer></FEDummyResult>"));
  homologacion.Responder(Respuesta("FEDummy", "<FEDummyResult><AppServer>HOMO</AppServer></FEDummyResult>"));

  auto produccion = CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
  // Passing false registers the testing address in place of the production one.
  RegistrarServicioWSFEv1(false);
  auto pruebas = CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
  // Called only after the switch, on purpose: the answer still comes from production, so the
  // address was settled on creation and not looked up at call time.
  EXPECT_EQ(produccion->FEDummy({}).FEDummyResult.AppServer, "PROD");
  EXPECT_EQ(pruebas->FEDummy({}).FEDummyResult.AppServer, "HOMO");
  // A cast to a reference throws if the object is of another class, so the test fails there
  // instead of going on with a null pointer. The transport text shows the full address, service
  // path included.
  EXPECT_EQ(dynamic_cast<TServiceSoap_Proxy&>(*pruebas).Transporte(),
            "HTTP:address=" + homologacion.Url() + "/wsfev1/service.asmx");

  // The testing address is still the registered one at this point, so an answer from the
  // production server can only come from the address given here.
  auto dado = CrearProxyWSFEv1(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), m_servidor.Url() + "/otra");
  EXPECT_EQ(dado->FEDummy({}).FEDummyResult.AppServer, "PROD");
  // A given address is used whole: the service path is not added to it.
  EXPECT_EQ(m_servidor.Ultima().Ruta, "/otra");
  // The production server saw the first proxy and this last one, and the testing server only the
  // one created after the switch.
  EXPECT_EQ(m_servidor.Peticiones().size(), 2u);
  EXPECT_EQ(homologacion.Peticiones().size(), 1u);
}

// The program's start-up registers both bindings whole: their classes by XML name, every
// operation with its action, and the production endpoints.
TEST_F(Wsfev1Sobres, ElArranqueRegistraAmbosServicios) {
  // Drops what SetUp registered, so whatever is found below was put there by the start-up call
  // alone.
  OlvidarServiciosSoap();
  InstalarGanchosFacturaElectronica();
  const TServicioSoap wsfe = ServicioSoapRegistrado(QStringLiteral("ServiceSoap"));
  // The server address set in SetUp is a separate variable and survives the clearing, so the
  // production endpoint expected here is the local server.
  EXPECT_EQ(wsfe.Direccion, m_servidor.Url() + "/wsfev1/service.asmx");
  ASSERT_EQ(wsfe.Operaciones.size(), 22);
  for (const TOperacionSoap& op : wsfe.Operaciones) {
    SCOPED_TRACE(op.Nombre.toStdString());
    // Registered without quotes; they appear only in the header that is sent.
    EXPECT_EQ(op.AccionSoap, QString::fromLatin1(kNs) + op.Nombre);
    // The request class adds a suffix that the XML name lacks: the element FEDummy maps to the
    // class FEDummy_Type, while FEDummyResponse keeps the same name on both sides.
    EXPECT_EQ(ClaseTipoSoap(QString::fromLatin1(kNs), op.Nombre), "wsfev1_prod::" + op.Nombre + "_Type");
    EXPECT_EQ(ClaseTipoSoap(QString::fromLatin1(kNs), op.Nombre + "Response"),
              "wsfev1_prod::" + op.Nombre + "Response");
  }
  // A type that is no operation's message, to show that the nested classes are registered too.
  EXPECT_EQ(ClaseTipoSoap(QString::fromLatin1(kNs), QStringLiteral("ArrayOfAlicIva")), "wsfev1_prod::ArrayOfAlicIva");

  const TServicioSoap padron = ServicioSoapRegistrado(QStringLiteral("PersonaServiceA5"));
  // Only the registration is read, with no call made, so the test never contacts this real
  // endpoint.
  EXPECT_EQ(padron.Direccion, QStringLiteral("https://aws.afip.gov.ar/sr-padron/webservices/personaServiceA5"));
  // These two settings are stored with the service, so both bindings can share one registry and
  // each keep its own way of writing messages.
  EXPECT_EQ(padron.Calificacion, TCalificacionSoap::SoloCuerpo);
  EXPECT_EQ(padron.EstiloArreglos, TEstiloArregloSoap::Incrustado);
  ASSERT_EQ(padron.Operaciones.size(), 5);
  // For this service an empty action is the expected value, not a gap in the registration.
  for (const TOperacionSoap& op : padron.Operaciones) EXPECT_EQ(op.AccionSoap, QString()) << op.Nombre.toStdString();
  // Classes are looked up by namespace and name together, so this service's types are found under
  // its own namespace, apart from those of the invoicing service.
  EXPECT_EQ(ClaseTipoSoap(QStringLiteral("http://a5.soap.ws.server.puc.sr/"), QStringLiteral("SRValidationException")),
            "personaServiceA5_prod::SRValidationException");
}
