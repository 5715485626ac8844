// The WSMTXCA binding over a real HTTP server on 127.0.0.1 answering canned envelopes: the
// document query's envelope as it leaves (its six elements, only the body element qualified),
// its action and path, the answers as the caller reads them, the enumerations and the address
// each proxy takes.
#include "einvoice/MTXCAService.h"
#include "einvoice/MTXCAService_proxy.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "settings/variables_configuracion.h"
#include "tests/support/ajustes_prueba.h"
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

using namespace MTXCAService;

namespace {

// The trailing slash matters: the SOAP action is this text with the operation name joined straight
// on. The same value qualifies the canned answers and is the key under which the types are looked
// up.
const QByteArray kNs = "http://impl.service.wsmtxca.afip.gov.ar/service/";

// Our writer's envelope around a body element.
QByteArray SobrePeticion(const QByteArray& cuerpo) {
  // Compared byte for byte with what the server received, so the declaration, the lack of spaces
  // between elements and the final line feed are all part of the expectation.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body>" +
         cuerpo + "</soap:Body></soap:Envelope>\n";
}

// The service's answer: the body element in its namespace under a prefix, the rest unqualified.
QByteArray Respuesta(const QByteArray& contenido) {
  // The prefix here is ns2 while requests go out with ns1, so reading has to go by namespace or
  // local name and not by a fixed prefix. Empty content gives a valid answer with nothing in it.
  return SobreRespuestaSoap("<ns2:consultarComprobanteResponse xmlns:ns2=\"" + kNs + "\">" + contenido +
                            "</ns2:consultarComprobanteResponse>");
}

// The values match the "completo" envelope below, so changing one means changing both. The cuit,
// 30712345671, is above 4294967295 and would not survive a 32-bit field. Tests that look only at
// the answer reuse this request as a filler.
ConsultarComprobanteRequestType Pedido() {
  ConsultarComprobanteRequestType p;
  p.authRequest.token = QStringLiteral("TOKEN");
  p.authRequest.sign = QStringLiteral("SIGN");
  p.authRequest.cuitRepresentada = 30712345671;
  p.consultaComprobanteRequest.codigoTipoComprobante = 6;
  p.consultaComprobanteRequest.numeroPuntoVenta = 3;
  p.consultaComprobanteRequest.numeroComprobante = 42;
  return p;
}

// Every test starts from an emptied service registry filled with the WSMTXCA types and
// description, and a local server that stands in for the production address. Calls go from a proxy
// to that server, which returns the canned envelope set by Responder and keeps the request for
// inspection.
class MtxcaSobres : public ::testing::Test {
protected:
  void SetUp() override {
    // The registry is shared by the whole process, so it is emptied before registering and again
    // in TearDown; otherwise registrations left by another test could satisfy the checks here.
    OlvidarServiciosSoap();
    RegistrarTiposMTXCA();
    RegistrarDescripcionMTXCA();
    // Points the production address at this test's own server, so a proxy made with no address of
    // its own ends up on 127.0.0.1.
    ServidorWSMTXCAProduccion = m_servidor.Url();
  }
  void TearDown() override { OlvidarServiciosSoap(); }

  TAjustesDePrueba m_ajustes;
  TServidorSoapPrueba m_servidor;
};

}  // namespace

// The request holds authRequest and consultaComprobanteRequest with their six elements and
// nothing else, every one written even when empty or 0; only the body element is qualified.
TEST_F(MtxcaSobres, ElSobreDeConsultarComprobante) {
  struct Caso {
    const char* Nombre;
    // This member hides the function of the same name only inside the struct; in the table below,
    // Pedido() still calls the function.
    ConsultarComprobanteRequestType Pedido;
    QByteArray Cuerpo;
  };
  const Caso casos[] = {
      {"completo", Pedido(),
       "<ns1:consultarComprobanteRequest xmlns:ns1=\"http://impl.service.wsmtxca.afip.gov.ar/service/\">"
       "<authRequest><token>TOKEN</token><sign>SIGN</sign><cuitRepresentada>30712345671</cuitRepresentada>"
       "</authRequest><consultaComprobanteRequest><codigoTipoComprobante>6</codigoTipoComprobante>"
       "<numeroPuntoVenta>3</numeroPuntoVenta><numeroComprobante>42</numeroComprobante>"
       "</consultaComprobanteRequest></ns1:consultarComprobanteRequest>"},
      {"vacío", ConsultarComprobanteRequestType(),
       "<ns1:consultarComprobanteRequest xmlns:ns1=\"http://impl.service.wsmtxca.afip.gov.ar/service/\">"
       "<authRequest><token></token><sign></sign><cuitRepresentada>0</cuitRepresentada></authRequest>"
       "<consultaComprobanteRequest><codigoTipoComprobante>0</codigoTipoComprobante>"
       "<numeroPuntoVenta>0</numeroPuntoVenta><numeroComprobante>0</numeroComprobante>"
       "</consultaComprobanteRequest></ns1:consultarComprobanteRequest>"},
  };
  // One canned answer serves both rows. It is an empty response element, because the call has to
  // return normally but its result is discarded: only the request matters here.
  m_servidor.Responder(Respuesta(QByteArray()));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    (void)CrearProxyMTXCA()->consultarComprobante(c.Pedido);
    // Read straight after the call, since the server's last request is replaced by the next row's.
    const TPeticionSoapRecibida p = m_servidor.Ultima();
    EXPECT_EQ(p.Ruta, "/wsmtxca/services/MTXCAService");
    EXPECT_EQ(p.TipoContenido, "text/xml; charset=utf-8");
    // The quotation marks are part of the header's value, as SOAP 1.1 writes the action.
    EXPECT_EQ(p.Accion, "\"http://impl.service.wsmtxca.afip.gov.ar/service/consultarComprobante\"");
    EXPECT_EQ(p.Cuerpo, SobrePeticion(c.Cuerpo));
    // The helper returns the complaint as text, so an empty string means the envelope was accepted
    // as XML.
    EXPECT_EQ(FallaXmllintPrueba(p.Cuerpo), QString());
  }
}

// A document as the service answers it, indented, with every kind of element: numbers, dates and
// a date-time with its offset, amounts as decimals, both enumerations, the wrapped arrays, and
// the answer's own observations, errors and event.
TEST_F(MtxcaSobres, LeeElComprobanteConsultado) {
  // Beyond plain values, the answer holds an escaped ampersand, line breaks and indentation
  // between elements, an element the binding does not know (elementoNuevo), which must be skipped
  // without failing, and a second item lacking codigo, cantidad and importeIVA.
  m_servidor.Responder(Respuesta(
      "\n  <comprobante>\n    <codigoTipoComprobante>1</codigoTipoComprobante><numeroPuntoVenta>3</numeroPuntoVenta>"
      "<numeroComprobante>42</numeroComprobante><fechaEmision>2025-03-04</fechaEmision>"
      "<codigoTipoAutorizacion>E</codigoTipoAutorizacion><codigoAutorizacion>75101234567890</codigoAutorizacion>"
      "<fechaVencimiento>2025-03-14</fechaVencimiento><codigoTipoDocumento>80</codigoTipoDocumento>"
      "<numeroDocumento>20123456786</numeroDocumento><condicionIVAReceptor>1</condicionIVAReceptor>"
      "<importeGravado>200.00</importeGravado><importeNoGravado>0</importeNoGravado>"
      "<importeExento>10.5</importeExento><importeSubtotal>210.50</importeSubtotal>"
      "<importeOtrosTributos>3000.01</importeOtrosTributos><importeTotal>1234567.89</importeTotal>"
      "<codigoMoneda>PES</codigoMoneda><cotizacionMoneda>1.000000</cotizacionMoneda>"
      "<cancelaEnMismaMonedaExtranjera>N</cancelaEnMismaMonedaExtranjera><observaciones>a &amp; b</observaciones>"
      "<codigoConcepto>1</codigoConcepto><fechaHoraGen>2025-03-04T10:15:30.250-03:00</fechaHoraGen>\n"
      "    <arrayComprobantesAsociados><comprobanteAsociado><codigoTipoComprobante>1</codigoTipoComprobante>"
      "<numeroPuntoVenta>3</numeroPuntoVenta><numeroComprobante>41</numeroComprobante>"
      "<cuit>30712345671</cuit></comprobanteAsociado></arrayComprobantesAsociados>\n"
      "    <arrayOtrosTributos><otroTributo><codigo>9</codigo><descripcion>Percepción RG 5329</descripcion>"
      "<baseImponible>200.00</baseImponible><importe>3000.01</importe></otroTributo></arrayOtrosTributos>\n"
      "    <arrayItems><item><codigo>P1</codigo><descripcion>Yerba</descripcion><cantidad>2</cantidad>"
      "<codigoUnidadMedida>7</codigoUnidadMedida><precioUnitario>100.00</precioUnitario>"
      "<codigoCondicionIVA>5</codigoCondicionIVA><importeIVA>42.00</importeIVA><importeItem>242.00</importeItem>"
      "</item><item><descripcion>Ajuste</descripcion><codigoUnidadMedida>99</codigoUnidadMedida>"
      "<codigoCondicionIVA>3</codigoCondicionIVA><importeItem>-0.05</importeItem></item></arrayItems>\n"
      "    <arraySubtotalesIVA><subtotalIVA><codigo>5</codigo><importe>42.00</importe></subtotalIVA>"
      "<subtotalIVA><codigo>4</codigo><importe>10.50</importe></subtotalIVA></arraySubtotalesIVA>\n"
      "    <elementoNuevo>ignorado</elementoNuevo>\n  </comprobante>\n"
      "  <arrayObservaciones><codigoDescripcion><codigo>10</codigo><descripcion>Observado</descripcion>"
      "</codigoDescripcion></arrayObservaciones>\n"
      "  <evento><codigo>1</codigo><descripcion>Aviso</descripcion></evento>\n"));
  const ConsultarComprobanteResponseType r = CrearProxyMTXCA()->consultarComprobante(Pedido());
  // A reference into r, so r has to stay alive for as long as c is used.
  const ComprobanteType& c = r.comprobante;
  EXPECT_EQ(c.codigoTipoComprobante, 1);
  EXPECT_EQ(c.numeroPuntoVenta, 3);
  EXPECT_EQ(c.numeroComprobante, 42);
  EXPECT_EQ(c.fechaEmision, QDate(2025, 3, 4));
  EXPECT_EQ(c.codigoTipoAutorizacion, CodigoTipoAutorizacionSimpleType::E);
  // Fourteen digits, so the field needs 64 bits.
  EXPECT_EQ(c.codigoAutorizacion, 75101234567890);
  EXPECT_EQ(c.fechaVencimiento, QDate(2025, 3, 14));
  EXPECT_EQ(c.codigoTipoDocumento, 80);
  EXPECT_EQ(c.numeroDocumento, 20123456786);
  EXPECT_EQ(c.condicionIVAReceptor, 1);
  EXPECT_EQ(c.importeGravado, Currency(200));
  EXPECT_EQ(c.importeNoGravado, Currency(0));
  // DesdeBruto takes ten-thousandths: 10.5 is 105000, 3000.01 is 30000100 and 1234567.89 is
  // 12345678900. Building the expected amounts from integers keeps floating-point rounding out of
  // the comparison.
  EXPECT_EQ(c.importeExento, Currency::DesdeBruto(105000));
  EXPECT_EQ(c.importeSubtotal, Currency::DesdeBruto(2105000));
  EXPECT_EQ(c.importeOtrosTributos, Currency::DesdeBruto(30000100));
  EXPECT_EQ(c.importeTotal, Currency::DesdeBruto(12345678900));
  EXPECT_EQ(c.codigoMoneda, "PES");
  EXPECT_EQ(c.cotizacionMoneda, Currency(1));
  EXPECT_EQ(c.cancelaEnMismaMonedaExtranjera, SiNoSimpleType::N);
  // The entity is decoded on reading: "a &amp; b" arrives as "a & b".
  EXPECT_EQ(c.observaciones, "a & b");
  EXPECT_EQ(c.codigoConcepto, 1);
  // 10:15:30.250 at -03:00 is 13:15:30.250 in UTC. Comparing milliseconds since the epoch checks
  // the instant itself, whatever offset the value is held in.
  EXPECT_EQ(c.fechaHoraGen.toMSecsSinceEpoch(),
            QDateTime(QDate(2025, 3, 4), QTime(13, 15, 30, 250), Qt::UTC).toMSecsSinceEpoch());
  // Handed on as the service wrote them, whatever the process's zone and locale.
  EXPECT_EQ(TextoFechaSoap(c.fechaVencimiento), "2025-03-14");
  // The offset and the milliseconds both have to be kept by the parsed value; converting it to
  // local time or UTC on reading would change this text.
  EXPECT_EQ(TextoFechaHoraSoap(c.fechaHoraGen), "2025-03-04T10:15:30.250-03:00");
  EXPECT_EQ(TextoImporteSoap(c.importeTotal), "1234567.89");
  // The answer has no fechaServicioDesde, and an absent date reads as an invalid QDate instead of
  // some default day.
  EXPECT_FALSE(c.fechaServicioDesde.isValid());

  // The lengths are asserted, not just expected, because the Item calls after them need the
  // elements to exist.
  ASSERT_EQ(c.arrayComprobantesAsociados.Longitud(), 1);
  EXPECT_EQ(c.arrayComprobantesAsociados.Item(0).numeroComprobante, 41);
  EXPECT_EQ(c.arrayComprobantesAsociados.Item(0).cuit, 30712345671);
  ASSERT_EQ(c.arrayOtrosTributos.Longitud(), 1);
  EXPECT_EQ(c.arrayOtrosTributos.Item(0).codigo, 9);
  EXPECT_EQ(c.arrayOtrosTributos.Item(0).descripcion, "Percepción RG 5329");
  EXPECT_EQ(c.arrayOtrosTributos.Item(0).importe, Currency::DesdeBruto(30000100));
  ASSERT_EQ(c.arrayItems.Longitud(), 2);
  EXPECT_EQ(c.arrayItems.Item(0).codigo, "P1");
  EXPECT_EQ(c.arrayItems.Item(0).cantidad, Currency(2));
  EXPECT_EQ(c.arrayItems.Item(0).importeIVA, Currency(42));
  EXPECT_EQ(c.arrayItems.Item(0).importeItem, Currency(242));
  EXPECT_EQ(c.arrayItems.Item(1).descripcion, "Ajuste");
  EXPECT_EQ(c.arrayItems.Item(1).codigoCondicionIVA, 3);
  // A negative amount smaller than one unit keeps its sign: -0.05 is -500 ten-thousandths.
  EXPECT_EQ(c.arrayItems.Item(1).importeItem, Currency::DesdeBruto(-500));
  ASSERT_EQ(c.arraySubtotalesIVA.Longitud(), 2);
  EXPECT_EQ(c.arraySubtotalesIVA.Item(0).codigo, 5);
  EXPECT_EQ(c.arraySubtotalesIVA.Item(1).importe, Currency::DesdeBruto(105000));
  // A wrapper missing from the answer reads as an empty array, so callers can ask its length
  // without a prior check.
  EXPECT_EQ(c.arrayDatosAdicionales.Longitud(), 0);

  // These arrays and the event belong to the response, beside the document and not inside it.
  ASSERT_EQ(r.arrayObservaciones.Longitud(), 1);
  EXPECT_EQ(r.arrayObservaciones.Item(0).codigo, 10);
  EXPECT_EQ(r.arrayErrores.Longitud(), 0);
  EXPECT_EQ(r.evento.descripcion, "Aviso");
}

// A document the service does not hold comes back as its errors alone: the answer still has an
// empty document, whose CAE reads 0 and whose dates and amounts read empty.
TEST_F(MtxcaSobres, SinComprobanteSeLeeVacio) {
  m_servidor.Responder(
      Respuesta("<arrayErrores><codigoDescripcion><codigo>602</codigo>"
                "<descripcion>No existe el comprobante</descripcion></codigoDescripcion>"
                "</arrayErrores>"));
  // The call returns normally: an error list inside a well-formed answer is data, not an
  // exception. A caller has to look at arrayErrores or at the zero codigoAutorizacion to know that
  // no document came.
  const ConsultarComprobanteResponseType r = CrearProxyMTXCA()->consultarComprobante(Pedido());
  EXPECT_EQ(r.comprobante.codigoAutorizacion, 0);
  EXPECT_EQ(r.comprobante.numeroComprobante, 0);
  // An unset date is turned into empty text, so a caller that copies these texts gets blanks and
  // no invented date.
  EXPECT_EQ(TextoFechaSoap(r.comprobante.fechaVencimiento), QString());
  EXPECT_EQ(TextoFechaHoraSoap(r.comprobante.fechaHoraGen), QString());
  EXPECT_TRUE(r.comprobante.importeTotal.EsCero());
  EXPECT_EQ(r.comprobante.codigoMoneda, QString());
  EXPECT_EQ(r.comprobante.arrayItems.Longitud(), 0);
  ASSERT_EQ(r.arrayErrores.Longitud(), 1);
  EXPECT_EQ(r.arrayErrores.Item(0).codigo, 602);
  EXPECT_EQ(r.arrayErrores.Item(0).descripcion, "No existe el comprobante");
}

// Broken answers and faults are failures of the call, never data.
TEST_F(MtxcaSobres, FallasDeLaLlamada) {
  struct Caso {
    const char* Nombre;
    QByteArray Respuesta;
    QString Mensaje;
  };
  // The three rows fail at different points: an amount with a thousands point and a decimal comma,
  // a letter outside the enumeration, and a body element of another operation. All reach the
  // caller as the transport exception, with the same prefix before the detail.
  const Caso casos[] = {
      {"importe ilegible", Respuesta("<comprobante><importeTotal>1.234,56</importeTotal></comprobante>"),
       "Failed to post and process response: El elemento importeTotal de la respuesta no es un importe válido."},
      {"enumeración desconocida",
       Respuesta("<comprobante><codigoTipoAutorizacion>X</codigoTipoAutorizacion></comprobante>"),
       "Failed to post and process response: El elemento codigoTipoAutorizacion de la respuesta no es un valor de "
       "CodigoTipoAutorizacionSimpleType: «X»."},
      {"la respuesta de otra operación",
       SobreRespuestaSoap("<ns2:autorizarComprobanteResponse xmlns:ns2=\"" + kNs + "\"/>"),
       "Failed to post and process response: La respuesta no contiene el elemento consultarComprobanteResponse."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    m_servidor.Responder(c.Respuesta);
    try {
      (void)CrearProxyMTXCA()->consultarComprobante(Pedido());
      // Reached only when the call returns without throwing. An exception of another type is not
      // caught here and fails the test too.
      ADD_FAILURE() << "sin falla";
    } catch (const ETransportExecption& e) {
      EXPECT_EQ(e.Mensaje(), c.Mensaje);
    }
  }
  // A well-formed SOAP fault takes a different path from an unreadable answer: it is raised as
  // ESOAPException, and TextoFalla gives the faultstring without the faultcode.
  m_servidor.Responder(
      SobreRespuestaSoap("<soapenv:Fault><faultcode>soapenv:Server</faultcode>"
                         "<faultstring>Token expirado</faultstring></soapenv:Fault>"));
  try {
    (void)CrearProxyMTXCA()->consultarComprobante(Pedido());
    ADD_FAILURE() << "sin falla";
  } catch (const ESOAPException& e) {
    EXPECT_EQ(e.TextoFalla(), "Token expirado");
  }
}

// The enumerations travel as their letters; the first result letter's member carries the type's
// name and is written "A" all the same. The optional ones are always written.
TEST_F(MtxcaSobres, Enumeraciones) {
  EXPECT_EQ(TextoEnumeracion(ResultadoSimpleType::ResultadoSimpleType_A), "A");
  EXPECT_EQ(TextoEnumeracion(ResultadoSimpleType::O), "O");
  EXPECT_EQ(TextoEnumeracion(ResultadoSimpleType::R), "R");
  EXPECT_EQ(TextoEnumeracion(SiNoSimpleType::S), "S");
  EXPECT_EQ(TextoEnumeracion(CodigoTipoAutorizacionSimpleType::E), "E");

  // A minimal type with a single enumeration. Its Describir serves both directions:
  // EscribirSobreSoap uses it to write the element and LeerSobreSoap to fill the field.
  class MtxcaPruebaResultado : public TObjetoSoap {
  public:
    ResultadoSimpleType resultado = ResultadoSimpleType::R;
    void Describir(TDescriptorSoap& d) override { DescribirEnumeracion(d, "resultado", resultado); }
  };
  // Taken from the registry that SetUp filled; it carries the namespace and registered data that
  // both the writer and the reader are given.
  const TServicioSoap servicio = ServicioSoapRegistrado(QString::fromLatin1(kServicioMTXCA));
  MtxcaPruebaResultado escrito;
  escrito.resultado = ResultadoSimpleType::ResultadoSimpleType_A;
  EXPECT_TRUE(EscribirSobreSoap(servicio, QStringLiteral("x"), escrito).contains("<resultado>A</resultado>"));
  const struct {
    const char* texto;
    // The row " R " shows that spaces around the letter are dropped before it is matched.
    ResultadoSimpleType valor;
  } leidos[] = {{"A", ResultadoSimpleType::ResultadoSimpleType_A},
                {"O", ResultadoSimpleType::O},
                {" R ", ResultadoSimpleType::R},
                {"", ResultadoSimpleType::O}};  // empty: left as it was
  for (const auto& c : leidos) {
    SCOPED_TRACE(c.texto);
    MtxcaPruebaResultado m;
    // Set to O and not left at the class's initial R, so that the empty row can show the field was
    // untouched: falling back to the first letter would give A, and to the initial value R.
    m.resultado = ResultadoSimpleType::O;
    LeerSobreSoap(servicio,
                  SobreRespuestaSoap("<ns2:x xmlns:ns2=\"" + kNs + "\"><resultado>" + c.texto + "</resultado></ns2:x>"),
                  QStringLiteral("x"), m);
    EXPECT_EQ(m.resultado, c.valor);
  }

  // A document as the binding would write it: the enumerations present though optional, the
  // optional amounts and texts at 0 or empty absent, the required items wrapper present though empty.
  ComprobanteType c;
  // Only five fields are filled, so everything else in the envelope shows what an untouched field
  // does. The amount 1500000100 is 150000.01 in ten-thousandths.
  c.codigoTipoComprobante = 6;
  c.importeTotal = Currency::DesdeBruto(1500000100);
  c.codigoMoneda = QStringLiteral("PES");
  c.codigoConcepto = 1;
  c.fechaVencimiento = QDate(2025, 3, 14);
  const QByteArray sobre = EscribirSobreSoap(servicio, QStringLiteral("x"), c);
  // This is one unbroken run of text, so it also proves what is missing: no fechaEmision after the
  // number, no other amounts around the total, no cotizacionMoneda after PES. The letters A and S
  // were never assigned; they are the values a new document starts with. importeSubtotal is
  // written as 0.00 despite being zero, unlike the optional amounts.
  EXPECT_TRUE(
      sobre.contains("<numeroComprobante>0</numeroComprobante><codigoTipoAutorizacion>A</codigoTipoAutorizacion>"
                     "<fechaVencimiento>2025-03-14</fechaVencimiento><importeSubtotal>0.00</importeSubtotal>"
                     "<importeTotal>150000.01</importeTotal><codigoMoneda>PES</codigoMoneda>"
                     "<cancelaEnMismaMonedaExtranjera>S</cancelaEnMismaMonedaExtranjera>"
                     "<codigoConcepto>1</codigoConcepto>"))
      << sobre.constData();
  // Both spellings mean the same empty element in XML, so either is accepted.
  EXPECT_TRUE(sobre.contains("<arrayItems></arrayItems>") || sobre.contains("<arrayItems/>")) << sobre.constData();
  EXPECT_FALSE(sobre.contains("arraySubtotalesIVA")) << sobre.constData();
  EXPECT_EQ(FallaXmllintPrueba(sobre), QString());
}

// An empty address takes the one registered when the proxy is made, and a proxy keeps it across
// a switch between production and homologation.
TEST_F(MtxcaSobres, DireccionDelProxy) {
  TServidorSoapPrueba homologacion;
  // Has to be set before RegistrarServicioMTXCA(false) below, which registers the homologation
  // address that the next proxy picks up.
  ServidorWSMTXCAHomologacion = homologacion.Url();
  // The two servers answer with different document numbers, 1 and 2, so the number read tells
  // which one was reached.
  m_servidor.Responder(Respuesta("<comprobante><numeroComprobante>1</numeroComprobante></comprobante>"));
  homologacion.Responder(Respuesta("<comprobante><numeroComprobante>2</numeroComprobante></comprobante>"));

  // The third argument is the address, left empty on purpose. This proxy is made while production
  // is registered and the next one after the switch.
  auto produccion = CrearProxyMTXCA(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
  RegistrarServicioMTXCA(false);
  auto pruebas = CrearProxyMTXCA(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
  // Both calls are made after the switch to homologation, yet this proxy still gets 1: the address
  // was fixed when it was made, not looked up at each call.
  EXPECT_EQ(produccion->consultarComprobante(Pedido()).comprobante.numeroComprobante, 1);
  EXPECT_EQ(pruebas->consultarComprobante(Pedido()).comprobante.numeroComprobante, 2);
  // The cast to a reference throws std::bad_cast if the factory returns another class. The
  // transport text shows the resolved address added after the bare "HTTP:" that was passed in.
  EXPECT_EQ(dynamic_cast<TMTXCAServicePortType_Proxy&>(*pruebas).Transporte(),
            "HTTP:address=" + homologacion.Url() + "/wsmtxca/services/MTXCAService");
  RegistrarServicioMTXCA(true);
  EXPECT_EQ(CrearProxyMTXCA()->consultarComprobante(Pedido()).comprobante.numeroComprobante, 1);
  // Two production calls, one from the early proxy and one after switching back, against one for
  // homologation. Making a proxy sends no request of its own.
  EXPECT_EQ(m_servidor.Peticiones().size(), 2u);
  EXPECT_EQ(homologacion.Peticiones().size(), 1u);
}

// The program's start-up registers the binding: its classes and enumerations by name, its one
// operation with its action and body elements, and the production endpoint.
TEST_F(MtxcaSobres, ElArranqueLoRegistra) {
  // Drops what SetUp registered, so whatever is found afterwards can only come from the start-up
  // function.
  OlvidarServiciosSoap();
  InstalarGanchosFacturaElectronica();
  const TServicioSoap s = ServicioSoapRegistrado(QString::fromLatin1(kServicioMTXCA));
  EXPECT_EQ(s.Repositorio, "MTXCAService");
  EXPECT_EQ(s.EspacioNombres, QString::fromLatin1(kNs));
  // The host is the one SetUp put in the production setting, and the service path is added by the
  // registration.
  EXPECT_EQ(s.Direccion, m_servidor.Url() + "/wsmtxca/services/MTXCAService");
  EXPECT_EQ(s.Estilo, "document");
  EXPECT_EQ(RecursoDescripcionServicio(QString::fromLatin1(kServicioMTXCA)), "MTXCASERVICE");
  // Asserted because front() on an empty list is undefined.
  ASSERT_EQ(s.Operaciones.size(), 1);
  const TOperacionSoap& op = s.Operaciones.front();
  EXPECT_EQ(op.Nombre, "consultarComprobante");
  EXPECT_EQ(op.AccionSoap, QString::fromLatin1(kNs) + "consultarComprobante");
  // The element names are the operation's name with Request or Response added; the reader demands
  // the second one, as the wrong-operation row above shows.
  EXPECT_EQ(op.NombreElementoPeticion(), "consultarComprobanteRequest");
  EXPECT_EQ(op.NombreElementoRespuesta(), "consultarComprobanteResponse");
  EXPECT_EQ(op.CodificacionEntrada, "literal");
  EXPECT_EQ(op.CodificacionSalida, "literal");
  // Types are looked up by XML namespace and XML name, and the answer is the C++ name with its
  // MTXCAService:: qualifier. The sample covers the enumerations, plain types and array wrappers.
  for (const char* tipo :
       {"ResultadoSimpleType", "SiNoSimpleType", "CodigoTipoAutorizacionSimpleType", "ComprobanteType",
        "ConsultarComprobanteRequestType", "ArrayItemsType", "ArrayCodigosDescripcionesType"})
    EXPECT_EQ(ClaseTipoSoap(QString::fromLatin1(kNs), QLatin1String(tipo)), QStringLiteral("MTXCAService::") + tipo);
}
