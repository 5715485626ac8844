// The WSMTXCA client over a real HTTP server on 127.0.0.1 answering canned envelopes: the two
// envelopes byte for byte as they leave, what the log keeps of them, and how every kind of answer
// is read (approval, observations, rejection, faults, unexpected answers, transport failures).
#include "checkout/usumaiva.h"
#include "data/ganchos.h"
#include "einvoice/AFIPConnectorStandalone.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Token and sign have different values, so an envelope that swapped them would not match. The log
// test also looks for their beginnings.
const QString kToken = QStringLiteral("PD94bWwgdG9rZW4tZGUtcHJ1ZWJhLXdzbXR4Y2E=");
const QString kSign = QStringLiteral("c2lnbi1kZS1wcnVlYmEtd3NtdHhjYS1zZWNyZXRv");

// Used to build the answers. The expected requests spell the namespace out, so a mistake here
// could not pass unnoticed into them.
const QByteArray kEspacio = "http://impl.service.wsmtxca.afip.gov.ar/service/";

// The envelope's lines (each ended by CRLF but the last, no bare CR or LF), compared as a list so
// that a failure names the line that differs.
QStringList LineasDe(const QByteArray& cuerpo) {
  const QString texto = QString::fromUtf8(cuerpo);
  // The pattern finds an LF without a CR before it, a CR without an LF after it, and a CR at the
  // very end.
  EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("[^\r]\n|\r[^\n]|\r$"))));
  // A CRLF after the last line would leave an empty entry at the end of the list and make the
  // comparison fail.
  return texto.split(QStringLiteral("\r\n"));
}

// An answer of the service: the operation's Response element holding the content.
QByteArray Respuesta(const QByteArray& operacion, const QByteArray& contenido) {
  // The prefix is ns2 here while the client's own requests use ws, so the client has to find the
  // element without relying on its own prefix.
  return SobreRespuestaSoap("<ns2:" + operacion + "Response xmlns:ns2=\"" + kEspacio + "\">" + contenido +
                            "</ns2:" + operacion + "Response>");
}
QByteArray RespuestaAutorizar(const QByteArray& contenido) { return Respuesta("autorizarComprobante", contenido); }
QByteArray RespuestaUltimo(const QByteArray& contenido) {
  return Respuesta("consultarUltimoComprobanteAutorizado", contenido);
}
// An approval with the given result letter, A or O, and always the same CAE and expiry. The extra
// content goes after comprobanteResponse, as its sibling, which is where the observations are put.
QByteArray Aprobado(const char* resultado, const QByteArray& extra = {}) {
  return RespuestaAutorizar(QByteArray("<resultado>") + resultado +
                            "</resultado><comprobanteResponse><cuit>30712345671</cuit><CAE>75123456789012</CAE>"
                            "<fechaVencimientoCAE>2025-03-14</fechaVencimientoCAE></comprobanteResponse>" +
                            extra);
}
// A fault in an envelope with the prefix S. The content is left to the caller so that a test can
// leave out the faultstring.
QByteArray Falla(const QByteArray& contenido) {
  return "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>" +
         contenido + "</S:Fault></S:Body></S:Envelope>";
}

// A document with every array filled: two associated documents, a tribute, two items (one with
// a description to escape, one at 0 %), two VAT subtotals.
TFEAutorizarComprobanteRequest PedidoCompleto() {
  // Tests take this document and empty or replace parts of it. The head's net and total are not in
  // it: they reach the client as separate arguments, through Autorizar.
  TFEAutorizarComprobanteRequest r;
  r.Auth = {kToken, kSign, 30712345671};
  r.CodigoConcepto = 1;
  // Stays at 3 whatever type text a test passes to Autorizar; the two are independent inputs.
  r.CodigoTipoComprobante = 3;
  r.NumeroPuntoVenta = 2;
  r.CodigoTipoDocumento = 80;
  r.NumeroDocumento = 20123456786;
  // The time of day must not appear in the envelope, which carries 2025-03-04 alone.
  r.FechaEmision = QDateTime(QDate(2025, 3, 4), QTime(11, 30));
  r.NumeroComprobante = 41;
  r.CondicionIVAReceptor = 1;
  r.ImporteNoGravado = 0;
  // In each entry the CUIT comes first and is not written to the envelope; then come the point of
  // sale 2, the type 1 and the number.
  r.ComprobantesAsociados = {{20123456786, 2, 1, 17}, {20123456786, 2, 1, 18}};
  // A base of 150000.01 needs eight significant digits, so formatting it with six, or with an
  // exponent, would show up in the envelope.
  r.OtrosTributos = {{4, QStringLiteral("Impuestos Internos"), 150000.01, 12.5}};
  // The first item adds up: 2 * 1234.50 = 2469.00, its 21 % is 518.49, and together they are
  // 2987.49. The second, at 0 %, is 1.5 * 100 - 0.25 = 149.75 and has no product code, which must
  // give an empty element and not a missing one.
  r.Items = {{1, QStringLiteral("7790001000011"), QStringLiteral("A-1"), QStringLiteral("Café & <Leche>"), 2, 7, 1234.5,
              0, 5, 518.49, 2987.49},
             {1, QString(), QStringLiteral("B-2"), QStringLiteral("Pan"), 1.5, 7, 100, 0.25, 3, 0, 149.75}};
  // One subtotal per rate used by the items, including the one at 0 %, whose amount is zero.
  r.SubtotalesIVA = {{5, 518.49}, {3, 0}};
  return r;
}

// Points the client's production address at a local server with a scripted answer and captures the
// log, so that a test can look at both what left and what was written down.
class WsmtxcaSobres : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // Placed before any request, since Log reads just what these channels have captured.
    CapturarLog();
    ServidorWSMTXCAProduccion = m_servidor.Url();
    // Port 1 on the local machine is not expected to have a listener, so a call that chose the
    // wrong environment would fail instead of getting an answer.
    ServidorWSMTXCAHomologacion = QStringLiteral("http://127.0.0.1:1");
    // The answer for tests that look at the request and do not care about the reply.
    m_servidor.Responder(Aprobado("A"));
  }

  // Joins the texts of the captured channels. They come one channel after another, so the order of
  // the list is not the order in time.
  QStringList Log() const {
    QStringList t;
    for (const auto& c : m_canal)
      if (c) t << c->Textos();
    return t;
  }
  // Looks for a fragment inside a single log entry; a text split over two entries is not found.
  bool EnLog(const QString& fragmento) const {
    for (const QString& t : Log())
      if (t.contains(fragmento)) return true;
    return false;
  }

  // One authorisation of the request at production, as the builder calls it.
  TFEResult Autorizar(const TFEAutorizarComprobanteRequest& pedido, const QString& tipo, QString& mensaje,
                      bool& observaciones, double neto = 2400, double total = 3000, Currency percepcion = Currency(),
                      bool mostrar = false) {
    // The final true selects production, which is m_servidor. The two tables are passed without
    // fields or rows: the envelope is made from the request and the amounts given here. The
    // message and the flag are outputs the caller owns, and they keep their values when the call
    // raises.
    return AutorizarComprobanteWSMTXCA(mensaje, observaciones, pedido, m_lineas, m_cliente, tipo, 0, percepcion,
                                       mostrar, m_suma, neto, 0, 0, 0, total, true);
  }
  // Shorthand for tests about reading: it scripts the answer and sends the complete document as an
  // NCA with the default amounts.
  TFEResult Autorizar(const QByteArray& respuesta, QString& mensaje, bool& observaciones) {
    m_servidor.Responder(respuesta);
    return Autorizar(PedidoCompleto(), QStringLiteral("NCA"), mensaje, observaciones);
  }

  // googletest makes a new fixture for each test, so the list of received requests starts empty.
  TServidorSoapPrueba m_servidor;
  // Never given a structure or opened in these tests.
  TMemTable m_lineas, m_cliente;
  TSumaIVA m_suma;
};

}  // namespace

// The query for the last number, compared line by line. NCB becomes type 8.
TEST_F(WsmtxcaSobres, SobreDelUltimoNumero) {
  m_servidor.Responder(RespuestaUltimo("<numeroComprobante>12</numeroComprobante>"));
  const TFEConsultarUltimoAutorizadoResult r =
      ConsultarUltimoAutorizadoWSMTXCA(kToken, QStringLiteral("a&b"), 3, 30712345671, QStringLiteral("NCB"), true);
  EXPECT_TRUE(r.Exito);
  EXPECT_EQ(r.CbteNro, 12);

  const TPeticionSoapRecibida p = m_servidor.Ultima();
  EXPECT_EQ(p.Ruta, "/wsmtxca/services/MTXCAService");
  EXPECT_EQ(p.TipoContenido, "text/xml; charset=utf-8");
  // The SOAPAction header is sent, with an empty quoted string as its value.
  EXPECT_EQ(p.Accion, "\"\"");
  EXPECT_EQ(LineasDe(p.Cuerpo), QStringList({
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                    "xmlns:ws=\"http://impl.service.wsmtxca.afip.gov.ar/service/\">",
                                    "<soapenv:Header/>",
                                    "<soapenv:Body>",
                                    "<ws:consultarUltimoComprobanteAutorizadoRequest>",
                                    "<authRequest>",
                                    "<token>" + kToken + "</token>",
                                    "<sign>a&amp;b</sign>",
                                    "<cuitRepresentada>30712345671</cuitRepresentada>",
                                    "</authRequest>",
                                    "<consultaUltimoComprobanteAutorizadoRequest>",
                                    "<codigoTipoComprobante>8</codigoTipoComprobante>",
                                    "<numeroPuntoVenta>3</numeroPuntoVenta>",
                                    "</consultaUltimoComprobanteAutorizadoRequest>",
                                    "</ws:consultarUltimoComprobanteAutorizadoRequest>",
                                    "</soapenv:Body>",
                                    "</soapenv:Envelope>",
                                }));
  // An empty text means that the check of the XML had nothing to report. It complements the
  // comparison above, which would accept malformed XML if the expected lines had the same mistake.
  EXPECT_EQ(FallaXmllintPrueba(p.Cuerpo), QString());
}

// The complete authorisation, with all the arrays present. The order of the elements is part of
// what is compared, as are the two decimals of the amounts and the lack of thousands separators.
TEST_F(WsmtxcaSobres, SobreDeAutorizacionCompleto) {
  QString mensaje;
  bool observaciones = true;
  // The net given here appears twice, as importeGravado and as importeSubtotal, and the total goes
  // out as given: the client does not add up the items.
  const TFEResult r = Autorizar(PedidoCompleto(), QStringLiteral("NCA"), mensaje, observaciones, 150000.01, 152987.51);
  EXPECT_TRUE(r.Aprobado);

  const TPeticionSoapRecibida p = m_servidor.Ultima();
  EXPECT_EQ(p.Accion, "\"\"");
  // The closing and opening tags between two associated documents share a line, and the array's
  // closing tag follows the last one directly. Items and subtotals put each tag on a line of its
  // own.
  EXPECT_EQ(LineasDe(p.Cuerpo), QStringList({
                                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                    "xmlns:ws=\"http://impl.service.wsmtxca.afip.gov.ar/service/\">",
                                    "<soapenv:Header/>",
                                    "<soapenv:Body>",
                                    "<ws:autorizarComprobanteRequest>",
                                    "<authRequest>",
                                    "<token>" + kToken + "</token>",
                                    "<sign>" + kSign + "</sign>",
                                    "<cuitRepresentada>30712345671</cuitRepresentada>",
                                    "</authRequest>",
                                    "<comprobanteCAERequest>",
                                    "<codigoTipoComprobante>3</codigoTipoComprobante>",
                                    "<numeroPuntoVenta>2</numeroPuntoVenta>",
                                    "<numeroComprobante>41</numeroComprobante>",
                                    "<fechaEmision>2025-03-04</fechaEmision>",
                                    "<codigoTipoDocumento>80</codigoTipoDocumento>",
                                    "<numeroDocumento>20123456786</numeroDocumento>",
                                    "<condicionIVAReceptor>1</condicionIVAReceptor>",
                                    "<importeGravado>150000.01</importeGravado>",
                                    "<importeNoGravado>0.00</importeNoGravado>",
                                    "<importeExento>0.00</importeExento>",
                                    "<importeSubtotal>150000.01</importeSubtotal>",
                                    "<importeTotal>152987.51</importeTotal>",
                                    "<codigoMoneda>PES</codigoMoneda>",
                                    "<cotizacionMoneda>1.00</cotizacionMoneda>",
                                    "<codigoConcepto>1</codigoConcepto>",
                                    "<arrayComprobantesAsociados>",
                                    "<comprobanteAsociado>",
                                    "<codigoTipoComprobante>1</codigoTipoComprobante>",
                                    "<numeroPuntoVenta>2</numeroPuntoVenta>",
                                    "<numeroComprobante>17</numeroComprobante>",
                                    "</comprobanteAsociado><comprobanteAsociado>",
                                    "<codigoTipoComprobante>1</codigoTipoComprobante>",
                                    "<numeroPuntoVenta>2</numeroPuntoVenta>",
                                    "<numeroComprobante>18</numeroComprobante>",
                                    "</comprobanteAsociado></arrayComprobantesAsociados>",
                                    "<arrayOtrosTributos>",
                                    "<otroTributo>",
                                    "<codigo>4</codigo>",
                                    "<descripcion>Impuestos Internos</descripcion>",
                                    "<baseImponible>150000.01</baseImponible>",
                                    "<importe>12.50</importe>",
                                    "</otroTributo>",
                                    "</arrayOtrosTributos>",
                                    "<arrayItems>",
                                    "<item>",
                                    "<unidadesMtx>1</unidadesMtx>",
                                    "<codigoMtx>7790001000011</codigoMtx>",
                                    "<codigo>A-1</codigo>",
                                    "<descripcion>Café &amp; &lt;Leche&gt;</descripcion>",
                                    "<cantidad>2.00</cantidad>",
                                    "<codigoUnidadMedida>7</codigoUnidadMedida>",
                                    "<precioUnitario>1234.50</precioUnitario>",
                                    "<importeBonificacion>0.00</importeBonificacion>",
                                    "<codigoCondicionIVA>5</codigoCondicionIVA>",
                                    "<importeIVA>518.49</importeIVA>",
                                    "<importeItem>2987.49</importeItem>",
                                    "</item>",
                                    "<item>",
                                    "<unidadesMtx>1</unidadesMtx>",
                                    "<codigoMtx></codigoMtx>",
                                    "<codigo>B-2</codigo>",
                                    "<descripcion>Pan</descripcion>",
                                    "<cantidad>1.50</cantidad>",
                                    "<codigoUnidadMedida>7</codigoUnidadMedida>",
                                    "<precioUnitario>100.00</precioUnitario>",
                                    "<importeBonificacion>0.25</importeBonificacion>",
                                    "<codigoCondicionIVA>3</codigoCondicionIVA>",
                                    "<importeIVA>0.00</importeIVA>",
                                    "<importeItem>149.75</importeItem>",
                                    "</item>",
                                    "</arrayItems>",
                                    "<arraySubtotalesIVA>",
                                    "<subtotalIVA>",
                                    "<codigo>5</codigo>",
                                    "<importe>518.49</importe>",
                                    "</subtotalIVA>",
                                    "<subtotalIVA>",
                                    "<codigo>3</codigo>",
                                    "<importe>0.00</importe>",
                                    "</subtotalIVA>",
                                    "</arraySubtotalesIVA>",
                                    "</comprobanteCAERequest>",
                                    "</ws:autorizarComprobanteRequest>",
                                    "</soapenv:Body>",
                                    "</soapenv:Envelope>",
                                }));
  EXPECT_EQ(FallaXmllintPrueba(p.Cuerpo), QString());

  // The log keeps the request with its token and sign left out, and never their values.
  EXPECT_TRUE(EnLog(QStringLiteral("SOAP Request para AutorizarComprobanteWSMTXCA:")));
  // The two elements stay in the logged copy, empty, so the text is still well formed and can be
  // parsed.
  EXPECT_TRUE(EnLog(QStringLiteral("<token></token>\r\n<sign></sign>\r\n<cuitRepresentada>30712345671")));
  // Searching for the first 16 characters also catches a value that was logged cut short.
  for (const QString& t : Log()) {
    EXPECT_FALSE(t.contains(kToken.left(16))) << t.toStdString();
    EXPECT_FALSE(t.contains(kSign.left(16))) << t.toStdString();
  }
}

// For letter B the items carry no importeIVA; for FCA and FCC they do. Arrays without entries must
// vanish from the envelope instead of going out empty.
TEST_F(WsmtxcaSobres, ItemsDeLetraBSinIVAYArreglosVaciosAusentes) {
  const struct {
    const char* tipo;
    bool conIVA;
  } casos[] = {{"FCB", false}, {"NCB", false}, {"FCA", true}, {"FCC", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    TFEAutorizarComprobanteRequest pedido = PedidoCompleto();
    pedido.ComprobantesAsociados.clear();
    pedido.OtrosTributos.clear();
    pedido.SubtotalesIVA.clear();
    // Keeps the item at 0 %. Its VAT is 0.00 in all the cases, so a missing importeIVA can be due
    // to the type alone and not to the amount.
    pedido.Items = {pedido.Items.at(1)};
    QString mensaje;
    bool observaciones = false;
    // The request's numeric type is still 3 in every round, so what decides about importeIVA is
    // the type text passed here.
    Autorizar(pedido, QLatin1String(c.tipo), mensaje, observaciones);
    const QByteArray cuerpo = m_servidor.Ultima().Cuerpo;
    // Also fixes the place of the element, right before importeItem.
    EXPECT_EQ(cuerpo.contains("<importeIVA>0.00</importeIVA>\r\n<importeItem>"), c.conIVA);
    EXPECT_EQ(cuerpo.contains("importeIVA"), c.conIVA);
    for (const char* arreglo : {"arrayComprobantesAsociados", "arrayOtrosTributos", "arraySubtotalesIVA"})
      EXPECT_FALSE(cuerpo.contains(arreglo)) << arreglo;
    // The items array has one entry and must remain.
    EXPECT_TRUE(cuerpo.contains("<arrayItems>\r\n<item>\r\n"));
    EXPECT_EQ(FallaXmllintPrueba(cuerpo), QString());
  }
}

// The threshold as the log shows it: below 3000.00, or for an FCB, the line says 0.00. The request
// itself is the same in all the rounds.
TEST_F(WsmtxcaSobres, LaPercepcionSeMuestraDesdeTresMilYElGravadoEsElNeto) {
  const struct {
    const char* tipo;
    Currency percepcion;
    const char* linea;
  } casos[] = {
      {"FCA", Currency::DesdeBruto(29999900), "0.00"},
      {"FCA", Currency(3000), "3000.00"},
      {"NCA", Currency::DesdeBruto(30000100), "3000.01"},
      {"FCB", Currency(5000), "0.00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.linea);
    // Without this a line logged in an earlier round would satisfy the search below; two of the
    // cases expect the same 0.00.
    for (const auto& canal : m_canal) canal->Limpiar();
    QString mensaje;
    bool observaciones = false;
    // The total of 5400 is fixed and matches 2400 + 3000 for the second case; the client sends it
    // unchanged in the others.
    Autorizar(PedidoCompleto(), QLatin1String(c.tipo), mensaje, observaciones, 2400, 5400, c.percepcion);
    EXPECT_TRUE(EnLog(QStringLiteral("FE OtrosTribImporte (Otras Percepciones): ") + QLatin1String(c.linea)));
    // The perception travels as another tribute; the head's taxed amount is the net.
    const QByteArray cuerpo = m_servidor.Ultima().Cuerpo;
    EXPECT_TRUE(cuerpo.contains("<importeGravado>2400.00</importeGravado>"));
    EXPECT_TRUE(cuerpo.contains("<importeSubtotal>2400.00</importeSubtotal>"));
    EXPECT_TRUE(cuerpo.contains("<importeTotal>5400.00</importeTotal>"));
  }
}

// Answers that end in a returned result, with or without a CAE. A result of R and an answer that
// is not XML are raised instead and have their own tests.
TEST_F(WsmtxcaSobres, LecturaDeLaAutorizacion) {
  // The second observation begins with the word Fault, which must not make an approval look like a
  // SOAP fault.
  const QByteArray observacion =
      "<arrayObservaciones><codigoDescripcion><codigo>31</codigo><descripcion>Revise el domicilio</descripcion>"
      "</codigoDescripcion><codigoDescripcion><codigo>32</codigo><descripcion>Fault: dato informado de "
      "más</descripcion></codigoDescripcion></arrayObservaciones>";
  // Kept in a variable because the expected message quotes the whole envelope when there is no
  // faultstring.
  const QByteArray sinFaultstring = Falla("<faultcode>S:Server</faultcode>");
  // Error is set for SOAP faults alone; an unknown letter or an unexpected structure leaves it
  // false and explains itself in MensajeError. The number is that of the request, 41, on approval
  // and -1 otherwise.
  const struct {
    const char* caso;
    QByteArray respuesta;
    bool aprobado, error, observaciones;
    const char* cae;
    const char* vence;
    int numero;
    QString mensajeError, mensaje;
  } casos[] = {
      {"A", Aprobado("A"), true, false, false, "75123456789012", "20250314", 41, {}, {}},
      {"O con Fault en una observación",
       Aprobado("O", observacion),
       true,
       false,
       true,
       "75123456789012",
       "20250314",
       41,
       {},
       QStringLiteral(" *31 : Revise el domicilio\r\n *32 : Fault: dato informado de más\r\n")},
      {"otra letra",
       RespuestaAutorizar("<resultado>P</resultado>"),
       false,
       false,
       false,
       "",
       "",
       -1,
       QStringLiteral("Unknown result code: P"),
       {}},
      {"falla",
       Falla("<faultcode>S:Client</faultcode><faultstring>Unmarshalling Error: cvc-complex-type</faultstring>"), false,
       true, false, "", "", -1, QStringLiteral("AFIP SOAP Fault: Unmarshalling Error: cvc-complex-type"),
       QStringLiteral("AFIP SOAP Fault: Unmarshalling Error: cvc-complex-type")},
      {"falla sin faultstring", sinFaultstring, false, true, false, "", "", -1,
       QStringLiteral("Unknown AFIP SOAP Fault: ") + QString::fromUtf8(sinFaultstring),
       QStringLiteral("Unknown AFIP SOAP Fault: ") + QString::fromUtf8(sinFaultstring)},
      {"sin Body",
       "<?xml version=\"1.0\"?><Envelope><Cabeza/></Envelope>",
       false,
       false,
       false,
       "",
       "",
       -1,
       QStringLiteral("Could not find SOAP Body in the response."),
       {}},
      {"otra respuesta",
       Respuesta("consultarComprobante", "<resultado>A</resultado>"),
       false,
       false,
       false,
       "",
       "",
       -1,
       QStringLiteral("Could not find \"autorizarComprobanteResponse\" in the response."),
       {}},
      {"sin resultado",
       RespuestaAutorizar("<comprobanteResponse/>"),
       false,
       false,
       false,
       "",
       "",
       -1,
       QStringLiteral("Could not find \"resultado\" in the response."),
       {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Old text that must be gone afterwards, even in the cases where the call has nothing to say.
    QString mensaje = QStringLiteral("de antes");
    // Starts as the opposite of what is expected, so the call has to write the flag for the check
    // to pass.
    bool observaciones = !c.observaciones;
    TFEResult r;
    // Stops at the first case that raises, since r would hold nothing to compare.
    ASSERT_NO_THROW(r = Autorizar(c.respuesta, mensaje, observaciones));
    EXPECT_EQ(r.Aprobado, c.aprobado);
    EXPECT_EQ(r.Error, c.error);
    EXPECT_EQ(observaciones, c.observaciones);
    EXPECT_EQ(r.CAE, QLatin1String(c.cae));
    EXPECT_EQ(r.CAEFchVto, QLatin1String(c.vence));
    EXPECT_EQ(r.Numero, c.numero);
    EXPECT_EQ(r.MensajeError, c.mensajeError);
    // A fault fills this text as well as MensajeError; the other failures of the table leave it
    // empty.
    EXPECT_EQ(mensaje, c.mensaje);
  }
  // The log was not cleared between cases, so the lines of the first two are still there.
  EXPECT_TRUE(EnLog(QStringLiteral("FE APROBADA: CAE: 75123456789012 FVTOCAE: 20250314")));
  EXPECT_TRUE(EnLog(QStringLiteral("FE APROBADA PARCIAL: CAE: 75123456789012 FVTOCAE: 20250314")));
  // The length is that of the answer's body. This answer is plain ASCII, so bytes and characters
  // give the same count.
  EXPECT_TRUE(EnLog(QStringLiteral("Respuesta WSMTXCA recibida, longitud: %1").arg(Aprobado("A").size())));
}

// A rejection is raised, and its text joins all the errors and then the observations, one per
// line.
TEST_F(WsmtxcaSobres, ElRechazoSeLevantaConSuTexto) {
  // The second error sits in an element called otro, to show that the children of arrayErrores are
  // read whatever their name.
  m_servidor.Responder(RespuestaAutorizar(
      "<resultado>R</resultado><arrayErrores><codigoDescripcion><codigo>1503</codigo><descripcion>Número fuera de "
      "orden</descripcion></codigoDescripcion><otro><codigo>1541</codigo><descripcion>Total mal sumado</descripcion>"
      "</otro></arrayErrores><arrayObservaciones><codigoDescripcion><codigo>31</codigo><descripcion>Revise"
      "</descripcion></codigoDescripcion></arrayObservaciones>"));
  const QString lineas = QStringLiteral("1503 : Número fuera de orden\r\n1541 : Total mal sumado\r\n *31 : Revise\r\n");
  QString mensaje;
  // Starts as true and must end as false: the flag speaks of an approval with observations, and
  // observations that come with a rejection do not set it.
  bool observaciones = true;
  try {
    Autorizar(PedidoCompleto(), QStringLiteral("NCA"), mensaje, observaciones);
    FAIL() << "se esperaba el rechazo";
  } catch (const EDocumentoRechazado& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Rechazado: ") + lineas);
  }
  // The output text is written before the exception leaves, and begins with Error where the
  // exception's text does not.
  EXPECT_EQ(mensaje, QStringLiteral("Error Rechazado: ") + lineas);
  EXPECT_FALSE(observaciones);
  EXPECT_TRUE(EnLog(QStringLiteral("FE RECHAZADA: ") + lineas));
}

// A connection that fails gives no CAE: the caller gets an exception of connection type asking to
// retry, and the message is shown once, on the main thread, although the request runs on another.
TEST_F(WsmtxcaSobres, UnaFallaDeRedNoDaCAEYSeMuestraEnElHiloPrincipal) {
  ServidorWSMTXCAProduccion = QStringLiteral("http://127.0.0.1:1");
  // Atomic because the hook may write them on a different thread from the one that reads them. The
  // plain strings are read after the join, which puts the writes before the reads.
  std::atomic<int> mostrados{0};
  std::atomic<bool> enPrincipal{false};
  QString texto;
  // Stands in for the message box and answers Ok at once, so that the worker is not left waiting
  // for a user.
  InstalarGanchoMensaje([&](const TSolicitudMensaje& s) {
    ++mostrados;
    enPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
    texto = s.Texto;
    return TBoton::Ok;
  });
  // From a worker, as the e-invoice thread calls it, while the main thread turns its loop.
  QString mensaje, falla;
  // Starts as General so that the Conexion checked at the end can come just from the exception.
  TTipoFallo tipo = TTipoFallo::General;
  std::atomic<bool> listo{false};
  // An exception that left this function would end the program, so the expected types are caught
  // inside and turned into text for the main thread to check.
  std::thread hilo([&] {
    bool observaciones = false;
    try {
      Autorizar(PedidoCompleto(), QStringLiteral("FCA"), mensaje, observaciones, 2400, 3000, Currency(), true);
    } catch (const EErrorFEOthers&) {
      // Caught apart because this type is the wrong outcome here: the text stored does not begin
      // as expected, and the check after the join fails.
      falla = QStringLiteral("EErrorFEOthers");
    } catch (const Excepcion& e) {
      falla = e.Mensaje();
      tipo = e.Tipo();
    }
    // Set after the try so that the main thread stops waiting whether the call returned or raised.
    listo = true;
  });
  while (!listo) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Joining before the loop above had finished would stop the main thread from handling events,
  // and the message has to be shown there.
  hilo.join();
  // The hook refers to local variables of this test, so it has to be removed before they go out of
  // scope.
  InstalarGanchoMensaje({});

  EXPECT_TRUE(
      falla.startsWith(QStringLiteral("CAE no valido, reintente. (Error Exception en Factura electronica: "
                                      "Failed to post and process response: ")))
      << falla.toStdString();
  EXPECT_TRUE(falla.endsWith(QLatin1Char(')')));
  EXPECT_EQ(tipo, TTipoFallo::Conexion);
  EXPECT_TRUE(mensaje.startsWith(QStringLiteral("Error Exception en Factura electronica: ")));
  EXPECT_EQ(mostrados, 1);
  EXPECT_TRUE(enPrincipal);
  // The text shown to the user is the same one the caller receives.
  EXPECT_EQ(texto, mensaje);
  EXPECT_TRUE(EnLog(QStringLiteral("Exception al solicitar CAE: ")));
}

// An answer that cannot be parsed ends like a network failure, with the retry message, because it
// is unknown whether a CAE was given.
TEST_F(WsmtxcaSobres, UnaRespuestaIlegibleNoDaCAE) {
  m_servidor.Responder(QByteArray("<html><body>Servicio no disponible"));
  QString mensaje;
  bool observaciones = false;
  try {
    Autorizar(PedidoCompleto(), QStringLiteral("FCA"), mensaje, observaciones);
    FAIL() << "se esperaba la falla";
  } catch (const EErrorFEOthers&) {
    // An EErrorFEOthers would reach the caller as another kind of failure and not as one to retry.
    FAIL() << "sin CAE la falla es la de reintentar";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(
        e.Mensaje().startsWith(QStringLiteral("CAE no valido, reintente. (Error Exception en Factura electronica: "
                                              "La respuesta de WSMTXCA no es XML legible")))
        << e.Mensaje().toStdString();
  }
  // A document type declaration is refused before parsing.
  m_servidor.Responder(QByteArray("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><x>&a;</x>"));
  // Here the failure is raised; a SOAP fault in the same query is returned in the result, as
  // LecturaDelUltimoNumero shows.
  EXPECT_THROW(ConsultarUltimoAutorizadoWSMTXCA(kToken, kSign, 1, 30712345671, QStringLiteral("FCB"), true), Excepcion);
}

// How the answer to the query for the last number becomes a result. When the query fails, type and
// number stay at 0 and the point of sale is still the one asked for.
TEST_F(WsmtxcaSobres, LecturaDelUltimoNumero) {
  // Code 1502 comes second on purpose: the whole list has to be searched, not just its first
  // error. It means that there are no documents yet, so the query succeeds with 0 and the next
  // number is 1.
  const QByteArray errores1502 =
      "<arrayErrores><codigoDescripcion><codigo>1000</codigo><descripcion>Otro</descripcion></codigoDescripcion>"
      "<codigoDescripcion><codigo>1502</codigo><descripcion>Sin comprobantes</descripcion></codigoDescripcion>"
      "</arrayErrores>";
  const struct {
    const char* caso;
    QByteArray respuesta;
    bool exito;
    int tipo, numero;
    QString error;
  } casos[] = {
      {"número", RespuestaUltimo("<numeroComprobante>12</numeroComprobante>"), true, 6, 12, {}},
      {"1502 junto a otro error", RespuestaUltimo(errores1502), true, 6, 0, {}},
      {"otro error solo",
       RespuestaUltimo("<arrayErrores><codigoDescripcion><codigo>1000</codigo><descripcion>Otro</descripcion>"
                       "</codigoDescripcion></arrayErrores>"),
       false, 0, 0, QStringLiteral("Could not find \"numeroComprobante\" in the response.")},
      {"número ilegible", RespuestaUltimo("<numeroComprobante>doce</numeroComprobante>"), true, 6, 0, {}},
      {"falla", Falla("<faultcode>S:Server</faultcode><faultstring>Token vencido</faultstring>"), false, 0, 0,
       QStringLiteral("AFIP SOAP Fault: Token vencido")},
      {"otra respuesta", Respuesta("dummy", "<appserver>OK</appserver>"), false, 0, 0, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    m_servidor.Responder(c.respuesta);
    const TFEConsultarUltimoAutorizadoResult r =
        ConsultarUltimoAutorizadoWSMTXCA(kToken, kSign, 4, 30712345671, QStringLiteral("FCB"), true);
    EXPECT_EQ(r.Exito, c.exito);
    // Filled from the argument, so it is 4 even for a fault.
    EXPECT_EQ(r.PtoVta, 4);
    EXPECT_EQ(r.CbteTipo, c.tipo);
    EXPECT_EQ(r.CbteNro, c.numero);
    EXPECT_EQ(r.MensajeError, c.error);
  }
  // The log keeps the lines of all the rounds, so these two come from different cases of the
  // table.
  EXPECT_TRUE(EnLog(QStringLiteral("Error 1502: No hay comprobantes registrados. Devolviendo 0.")));
  EXPECT_TRUE(EnLog(QStringLiteral("Numero comprobante encontrado: 12")));

  // A code outside the table is asked as type 1.
  m_servidor.Responder(RespuestaUltimo("<numeroComprobante>3</numeroComprobante>"));
  // TIQ is not a known type text. The result and the request must agree on the type used, and the
  // next check looks at the request.
  EXPECT_EQ(ConsultarUltimoAutorizadoWSMTXCA(kToken, kSign, 4, 30712345671, QStringLiteral("TIQ"), true).CbteTipo, 1);
  EXPECT_TRUE(m_servidor.Ultima().Cuerpo.contains("<codigoTipoComprobante>1</codigoTipoComprobante>"));
}

// With either credential missing, both operations return a result with an explanation instead of
// raising, and no connection is made.
TEST_F(WsmtxcaSobres, SinTokenOSignNadaSeEnvia) {
  // One pair lacks the token and the other the sign, so that neither can be checked on behalf of
  // the other.
  for (const auto& [token, sign] : {std::pair{QString(), kSign}, std::pair{kToken, QString()}}) {
    const TFEConsultarUltimoAutorizadoResult u =
        ConsultarUltimoAutorizadoWSMTXCA(token, sign, 1, 30712345671, QStringLiteral("FCB"), true);
    EXPECT_FALSE(u.Exito);
    EXPECT_EQ(u.MensajeError, QStringLiteral("Token and Sign must be provided."));
    TFEAutorizarComprobanteRequest pedido = PedidoCompleto();
    // The complete request has both credentials, so they are replaced by the pair under test.
    pedido.Auth.Token = token;
    pedido.Auth.Sign = sign;
    QString mensaje;
    bool observaciones = false;
    TFEResult r;
    ASSERT_NO_THROW(r = Autorizar(pedido, QStringLiteral("FCB"), mensaje, observaciones));
    EXPECT_FALSE(r.Aprobado);
    EXPECT_EQ(r.MensajeError, QStringLiteral("Token and Sign must be provided."));
  }
  // Covers the four calls of the loop, two operations for two pairs.
  EXPECT_TRUE(m_servidor.Peticiones().empty());
}

// The last argument chooses the server: false goes to the test address and true to production. The
// answers 7 and 70 tell which one replied.
TEST_F(WsmtxcaSobres, ElProductivoYLaHomologacionSonDosServidores) {
  TServidorSoapPrueba homologacion;
  homologacion.Responder(RespuestaUltimo("<numeroComprobante>7</numeroComprobante>"));
  m_servidor.Responder(RespuestaUltimo("<numeroComprobante>70</numeroComprobante>"));
  ServidorWSMTXCAHomologacion = homologacion.Url();
  EXPECT_EQ(ConsultarUltimoAutorizadoWSMTXCA(kToken, kSign, 1, 1, QStringLiteral("FCB"), false).CbteNro, 7);
  EXPECT_EQ(ConsultarUltimoAutorizadoWSMTXCA(kToken, kSign, 1, 1, QStringLiteral("FCB"), true).CbteNro, 70);
  // Under the tests' loopback guard an outside host is refused before any connection.
  ServidorWSMTXCAProduccion = QStringLiteral("https://serviciosjava.afip.gob.ar");
  // The address is read at the time of the call, so changing the global after earlier queries
  // takes effect at once.
  EXPECT_THROW(ConsultarUltimoAutorizadoWSMTXCA(kToken, kSign, 1, 1, QStringLiteral("FCB"), true), Excepcion);
  // Counts the one query answered with 70; the first went to the other server and the last was
  // refused.
  EXPECT_EQ(m_servidor.Peticiones().size(), 1u);
}
