// The fake's WSMTXCA: the last number, the authorisation of an itemised document with the checks
// the authority makes, the switches of its answer, and the envelope's rules (ticket, action).

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

// Drives the fake WSMTXCA over HTTP with whole SOAP requests and checks its replies as short
// texts. Comprobante turns a document struct into XML, EnviarMtxca puts it in an envelope, and
// Autorizar or Ultimo reduce the answer to a result letter or a number plus any error codes. The
// numbering lives in the fake, so the order of calls inside a test matters: an authorised document
// moves the last number on and a refused one leaves it free. The fixture logs in before each test,
// and its helpers send that ticket unless Autorizar is given another.
const char* const kMtxca = "http://impl.service.wsmtxca.afip.gov.ar/service/";
const char* const kRutaMtxca = "/wsmtxca/services/MTXCAService";

// The head and arrays of a document; the defaults make an FCB of one line at 21 % that adds up.
struct TDocumentoMtxca {
  // Type 6 with number 1 is what a fake with nothing stored accepts first. Each type has its own
  // numbering, so a test that authorises twice must raise Numero itself.
  int Tipo = 6;
  qint64 Numero = 1;
  // Amounts are text, so a test can send a wrong sum exactly as written. The defaults add up as
  // 100.00 of subtotal + 21.00 of VAT (in Subtotales) = 121.00.
  QString Gravado = QStringLiteral("100.00"), Subtotal = QStringLiteral("100.00"), Total = QStringLiteral("121.00");
  // Holds a complete XML array or nothing; left empty, the element is absent from the request, not
  // present and empty.
  QString Asociados;
  QString Tributos;
  QString Subtotales = QStringLiteral(
      "<arraySubtotalesIVA><subtotalIVA><codigo>5</codigo><importe>21.00</importe>"
      "</subtotalIVA></arraySubtotalesIVA>");
};

// The order of the elements is part of the contract: the fake refuses a request whose elements are
// swapped. The item is fixed at 121.00 whatever the head says, so the cases vary only head amounts
// and arrays.
QString Comprobante(const TDocumentoMtxca& d) {
  // The two numbers fill %1 and %2 first; the six texts then go in with one arg call, which
  // replaces %3 to %8 in a single pass and so does not look for markers inside the inserted XML.
  return QStringLiteral(
             "<comprobanteCAERequest><codigoTipoComprobante>%1</codigoTipoComprobante>"
             "<numeroPuntoVenta>1</numeroPuntoVenta><numeroComprobante>%2</numeroComprobante>"
             "<fechaEmision>2024-03-15</fechaEmision><codigoTipoDocumento>96</codigoTipoDocumento>"
             "<numeroDocumento>12345678</numeroDocumento><condicionIVAReceptor>5</condicionIVAReceptor>"
             "<importeGravado>%3</importeGravado><importeNoGravado>0.00</importeNoGravado>"
             "<importeExento>0.00</importeExento><importeSubtotal>%4</importeSubtotal>"
             "<importeTotal>%5</importeTotal><codigoMoneda>PES</codigoMoneda>"
             "<cotizacionMoneda>1.00</cotizacionMoneda><codigoConcepto>1</codigoConcepto>%6%7"
             "<arrayItems><item><unidadesMtx>1</unidadesMtx><codigoMtx></codigoMtx><codigo>P1</codigo>"
             "<descripcion>Pan</descripcion><cantidad>1.00</cantidad><codigoUnidadMedida>7</codigoUnidadMedida>"
             "<precioUnitario>121.00</precioUnitario><importeBonificacion>0.00</importeBonificacion>"
             "<codigoCondicionIVA>5</codigoCondicionIVA><importeItem>121.00</importeItem></item></arrayItems>"
             "%8</comprobanteCAERequest>")
      .arg(d.Tipo)
      .arg(d.Numero)
      .arg(d.Gravado, d.Subtotal, d.Total, d.Asociados, d.Tributos, d.Subtotales);
}

class AfipLocalMtxca : public AfipLocalPrueba {
protected:
  // The ticket is requested for this service by name; the last test shows that one requested for
  // another service is refused.
  void SetUp() override {
    AfipLocalPrueba::SetUp();
    ticket = Ingresar(QStringLiteral("wsmtxca"));
  }
  // Takes the ticket as a parameter instead of reading the field, so that a test can send a
  // foreign or altered one in an otherwise correct request.
  QString AuthRequest(const TTicketPrueba& t) const {
    return QStringLiteral(
               "<authRequest><token>%1</token><sign>%2</sign><cuitRepresentada>%3</cuitRepresentada></authRequest>")
        .arg(t.Token, t.Sign, QString::fromLatin1(kCuitAfipLocal));
  }
  // Only the operation element carries the ws prefix; what it contains stays unqualified. The
  // default action is a pair of quotes with nothing between them, which is the empty SOAPAction
  // and not a missing one.
  TRespuestaHttp EnviarMtxca(const QString& elemento, const QString& contenido, const QByteArray& accion = "\"\"") {
    return Enviar(kRutaMtxca,
                  Sobre(QStringLiteral("<ws:%1>%2</ws:%1>").arg(elemento, contenido),
                        QStringLiteral(" xmlns:ws=\"%1\"").arg(QLatin1String(kMtxca))),
                  accion);
  }
  // The answer's Response element of the operation, after checking that it came with 200.
  static QDomElement RespuestaOp(const TRespuestaHttp& r, const QString& operacion, QDomDocument& doc) {
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    // After another status the search below still runs and the test goes on to fail on its text.
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    // The caller owns the document, so it can search the same answer again for the CAE or the
    // observations.
    return Buscar(Cuerpo(r, doc), operacion + QStringLiteral("Response"), QLatin1String(kMtxca));
  }
  // The authorisation's result letter and its error codes ("R 1503 1541").
  QString Autorizar(const TDocumentoMtxca& d, QDomDocument& doc, const TTicketPrueba* t = nullptr) {
    // A null t stands for the fixture's own ticket.
    const TRespuestaHttp r =
        EnviarMtxca(QStringLiteral("autorizarComprobanteRequest"), AuthRequest(t ? *t : ticket) + Comprobante(d));
    const QDomElement res = RespuestaOp(r, QStringLiteral("autorizarComprobante"), doc);
    QString texto = TextoDe(res, QStringLiteral("resultado"));
    // Codes are collected only under arrayErrores, so an approval with observations reads as plain
    // "O". Without that array the list is empty and the letter stands alone.
    const QDomNodeList codigos =
        Buscar(res, QStringLiteral("arrayErrores")).elementsByTagName(QStringLiteral("codigo"));
    // Codes are added in document order, so the expected texts also fix the order of the errors:
    // "R", then "R 1540", then "R 1540 1541".
    for (int i = 0; i < codigos.size(); ++i) texto += QLatin1Char(' ') + codigos.at(i).toElement().text();
    return texto;
  }
  QString Autorizar(const TDocumentoMtxca& d) {
    QDomDocument doc;
    return Autorizar(d, doc);
  }
  // The last number, or "Err" and the error codes.
  QString Ultimo(int tipo) {
    // Asks for point of sale 1, the same one that Comprobante writes, so the answer follows the
    // documents authorised by the test.
    const TRespuestaHttp r = EnviarMtxca(
        QStringLiteral("consultarUltimoComprobanteAutorizadoRequest"),
        AuthRequest(ticket) + QStringLiteral("<consultaUltimoComprobanteAutorizadoRequest><codigoTipoComprobante>%1"
                                             "</codigoTipoComprobante><numeroPuntoVenta>1</numeroPuntoVenta>"
                                             "</consultaUltimoComprobanteAutorizadoRequest>")
                                  .arg(tipo));
    QDomDocument doc;
    const QDomElement res = RespuestaOp(r, QStringLiteral("consultarUltimoComprobanteAutorizado"), doc);
    QString texto = TextoDe(res, QStringLiteral("numeroComprobante"));
    // Here the codes are looked for in the whole response. An answer with both a number and an
    // error would read "1Err 1502", which matches no expected text.
    const QDomNodeList codigos = res.elementsByTagName(QStringLiteral("codigo"));
    if (codigos.size()) texto += QStringLiteral("Err");
    for (int i = 0; i < codigos.size(); ++i) texto += QLatin1Char(' ') + codigos.at(i).toElement().text();
    return texto;
  }

  TTicketPrueba ticket;
};

}  // namespace

TEST_F(AfipLocalMtxca, AutorizaNumeraYGuardaElComprobante) {
  // With nothing authorised, the service answers error 1502 and not the number 0.
  EXPECT_EQ(Ultimo(6), QStringLiteral("Err 1502"));
  QDomDocument doc;
  EXPECT_EQ(Autorizar(TDocumentoMtxca(), doc), QStringLiteral("A"));
  const QDomElement c = Buscar(doc, QStringLiteral("comprobanteResponse"));
  // Fourteen digits in all: a 7 and thirteen more.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^7\\d{13}$")).match(TextoDe(c, QStringLiteral("CAE"))).hasMatch());
  // Ten days after the issue date that Comprobante fixes, 2024-03-15.
  EXPECT_EQ(TextoDe(c, QStringLiteral("fechaVencimientoCAE")), QStringLiteral("2024-03-25"));
  EXPECT_EQ(TextoDe(c, QStringLiteral("numeroComprobante")), QStringLiteral("1"));
  // Inside the Response element nothing is qualified.
  for (QDomElement e = c.parentNode().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    EXPECT_TRUE(e.namespaceURI().isEmpty()) << e.tagName().toStdString();
  EXPECT_EQ(Ultimo(6), QStringLiteral("1"));
  // Authorising a type 6 document leaves type 1 without a last number.
  EXPECT_EQ(Ultimo(1), QStringLiteral("Err 1502"));

  // The same number again, or one skipped, is refused and stores nothing.
  EXPECT_EQ(Autorizar(TDocumentoMtxca()), QStringLiteral("R 1503"));
  TDocumentoMtxca salteado;
  salteado.Numero = 3;
  EXPECT_EQ(Autorizar(salteado), QStringLiteral("R 1503"));
  EXPECT_EQ(Ultimo(6), QStringLiteral("1"));
  // Refused requests count too: one accepted and two refused.
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("autorizarComprobante")), 3);
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("consultarUltimoComprobanteAutorizado")), 4);

  // A restarted fake keeps the numbering.
  afip->Reiniciar();
  // The ticket was issued before the restart, so this also needs the fake to go on accepting it.
  EXPECT_EQ(Ultimo(6), QStringLiteral("1"));
}

// The cases share one fake and run in order, so each accepted one uses up a number for those after
// it. Type 6 takes 1 in the rounding case and 2 in the taxes case, and the later type 6 cases use
// 3. Adding, removing or moving an accepted case means renumbering the rest.
TEST_F(AfipLocalMtxca, LasReglasDelComprobante) {
  // Builds each case as the default document with one change applied, so the row shows only what
  // differs.
  auto doc = [](auto cambiar) {
    TDocumentoMtxca d;
    cambiar(d);
    return d;
  };
  // Refers to type 6 number 4, which this test never authorises; the credit note is still expected
  // to pass, so the reference has to be present but is not looked up.
  const QString asociado = QStringLiteral(
      "<arrayComprobantesAsociados><comprobanteAsociado><codigoTipoComprobante>6"
      "</codigoTipoComprobante><numeroPuntoVenta>1</numeroPuntoVenta><numeroComprobante>"
      "4</numeroComprobante></comprobanteAsociado></arrayComprobantesAsociados>");
  // The total may differ by one cent: 121.01 against 100.00 + 21.00 passes and 121.02 gives 1541.
  // A subtotal of 99.00 breaks two rules, since it differs from the taxed 100.00 (1540) and 99.00
  // + 21.00 is not 121.00 (1541).
  const struct {
    const char* caso;
    TDocumentoMtxca documento;
    const char* resultado;
  } casos[] = {
      {"total que no suma", doc([](TDocumentoMtxca& d) { d.Total = QStringLiteral("121.02"); }), "R 1541"},
      {"subtotal que no suma", doc([](TDocumentoMtxca& d) { d.Subtotal = QStringLiteral("99.00"); }), "R 1540 1541"},
      {"un centavo de redondeo pasa", doc([](TDocumentoMtxca& d) { d.Total = QStringLiteral("121.01"); }), "A"},
      {"los tributos suman al total", doc([](TDocumentoMtxca& d) {
         d.Numero = 2;
         // 100.00 + 21.00 of VAT + 3000.00 of other taxes = 3121.00.
         d.Total = QStringLiteral("3121.00");
         d.Tributos = QStringLiteral(
             "<arrayOtrosTributos><otroTributo><codigo>9</codigo><descripcion>RG5329/23"
             "</descripcion><baseImponible>3100.00</baseImponible><importe>3000.00</importe>"
             "</otroTributo></arrayOtrosTributos>");
       }),
       "A"},
      {"la percepción también en el gravado", doc([](TDocumentoMtxca& d) {
         d.Numero = 3;
         // Counts the 3000.00 twice: 3100.00 + 21.00 + 3000.00 = 6121.00, not the 3121.00
         // declared. Subtotal and taxed amount agree, so 1540 does not appear.
         d.Gravado = d.Subtotal = QStringLiteral("3100.00");
         d.Total = QStringLiteral("3121.00");
         d.Tributos = QStringLiteral(
             "<arrayOtrosTributos><otroTributo><codigo>9</codigo><descripcion>RG5329/23"
             "</descripcion><baseImponible>3100.00</baseImponible><importe>3000.00</importe>"
             "</otroTributo></arrayOtrosTributos>");
       }),
       "R 1541"},
      {"alícuota desconocida", doc([](TDocumentoMtxca& d) {
         // Number 3 is still free because the case before it was refused.
         d.Numero = 3;
         // Only the rate code changes; the sums still hold, so 1551 comes alone.
         d.Subtotales.replace(QStringLiteral("<codigo>5</codigo>"), QStringLiteral("<codigo>7</codigo>"));
       }),
       "R 1551"},
      {"factura C con IVA", doc([](TDocumentoMtxca& d) { d.Tipo = 11; }), "R 1550"},
      {"factura C", doc([](TDocumentoMtxca& d) {
         d.Tipo = 11;
         // With no VAT array the total must equal the subtotal, so all three amounts become
         // 121.00.
         d.Gravado = d.Subtotal = d.Total = QStringLiteral("121.00");
         d.Subtotales.clear();
       }),
       "A"},
      {"nota de crédito sin asociado", doc([](TDocumentoMtxca& d) { d.Tipo = 8; }), "R 1560"},
      {"nota de crédito", doc([&](TDocumentoMtxca& d) {
         d.Tipo = 8;
         d.Asociados = asociado;
       }),
       "A"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(Autorizar(c.documento), QLatin1String(c.resultado));
  }
}

// Results asked for are used up one per authorisation, in the order given: O, R, X. The fourth
// authorisation is judged by the ordinary rules again.
TEST_F(AfipLocalMtxca, ElResultadoPedido) {
  (*afip)->ResponderResultadoMTXCA(QStringLiteral("O"), QStringLiteral("Observación con Fault adentro"));
  (*afip)->ResponderResultadoMTXCA(QStringLiteral("R"));
  (*afip)->ResponderResultadoMTXCA(QStringLiteral("X"));
  QDomDocument doc;
  EXPECT_EQ(Autorizar(TDocumentoMtxca(), doc), QStringLiteral("O"));
  EXPECT_EQ(TextoDe(Buscar(doc, QStringLiteral("arrayObservaciones")), QStringLiteral("descripcion")),
            QStringLiteral("Observación con Fault adentro"));
  // An "O" is an authorisation: it carries a CAE and takes number 1, which is why the next
  // document has number 2.
  EXPECT_EQ(TextoDe(doc, QStringLiteral("CAE")).size(), 14);
  TDocumentoMtxca segundo;
  segundo.Numero = 2;
  // A rejection asked for brings its own code, 1599, though the document breaks no rule.
  EXPECT_EQ(Autorizar(segundo, doc), QStringLiteral("R 1599"));
  EXPECT_TRUE(Buscar(doc, QStringLiteral("comprobanteResponse")).isNull());
  EXPECT_EQ(Autorizar(segundo, doc), QStringLiteral("X"));
  EXPECT_TRUE(TextoDe(doc, QStringLiteral("CAE")).isEmpty());
  // The same number 2 goes through after the R and the X, so neither of them stored it.
  EXPECT_EQ(Autorizar(segundo), QStringLiteral("A"));
  EXPECT_EQ(Ultimo(6), QStringLiteral("2"));

  // Errors asked for stand beside 1502.
  (*afip)->ResponderErrores(1000, QStringLiteral("Servicio en mantenimiento"), 1,
                            QStringLiteral("consultarUltimoComprobanteAutorizado"));
  // Type 1 has no documents, so 1502 is the fake's own answer and the requested 1000 follows it.
  EXPECT_EQ(Ultimo(1), QStringLiteral("Err 1502 1000"));
  // A fault asked for carries its faultstring.
  (*afip)->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("Fuera de servicio"), 1,
                          QStringLiteral("autorizarComprobante"));
  // Sent without Autorizar, whose helper expects status 200; a fault comes with 500. Number 2 is
  // already authorised, but the fault takes the place of any 1503.
  const TRespuestaHttp r =
      EnviarMtxca(QStringLiteral("autorizarComprobanteRequest"), AuthRequest(ticket) + Comprobante(segundo));
  EXPECT_EQ(r.Codigo, 500);
  EXPECT_EQ(TextoDe(Cuerpo(r, doc), QStringLiteral("faultstring")), QStringLiteral("Fuera de servicio"));
}

TEST_F(AfipLocalMtxca, ElTicketYElSobre) {
  // A ticket of WSFEv1 is not one of this service.
  const TTicketPrueba wsfe = Ingresar(QStringLiteral("wsfe"));
  QDomDocument doc;
  EXPECT_EQ(Autorizar(TDocumentoMtxca(), doc, &wsfe), QStringLiteral("R 102"));
  // Right token, wrong sign: the code is 100 and not the 102 of a ticket for another service.
  TTicketPrueba ajeno = ticket;
  ajeno.Sign = QStringLiteral("otra");
  EXPECT_EQ(Autorizar(TDocumentoMtxca(), doc, &ajeno), QStringLiteral("R 100"));
  EXPECT_EQ(Ultimo(6), QStringLiteral("Err 1502"));

  // The binding's action (namespace + operation) is taken as well as the empty one.
  const QString contenido = AuthRequest(ticket) + Comprobante(TDocumentoMtxca());
  TRespuestaHttp r = EnviarMtxca(QStringLiteral("autorizarComprobanteRequest"), contenido,
                                 "\"" + QByteArray(kMtxca) + "autorizarComprobante\"");
  EXPECT_EQ(TextoDe(RespuestaOp(r, QStringLiteral("autorizarComprobante"), doc), QStringLiteral("resultado")),
            QStringLiteral("A"));
  // Another operation's action, an element that names no operation, and inner elements out of
  // schema order are refused as the service's framework refuses them.
  r = EnviarMtxca(QStringLiteral("autorizarComprobanteRequest"), contenido,
                  "\"" + QByteArray(kMtxca) + "consultarComprobante\"");
  EXPECT_EQ(CodigoFalla(r), QStringLiteral("soap:Client"));
  // The operation element lacks its "Request" ending.
  r = EnviarMtxca(QStringLiteral("autorizarComprobante"), contenido);
  EXPECT_EQ(CodigoFalla(r), QStringLiteral("soap:Client"));
  QString desordenado = contenido;
  // The text must match what Comprobante writes, character for character; otherwise nothing is
  // replaced and the request goes out in the right order.
  desordenado.replace(QStringLiteral("<codigoMoneda>PES</codigoMoneda><cotizacionMoneda>1.00</cotizacionMoneda>"),
                      QStringLiteral("<cotizacionMoneda>1.00</cotizacionMoneda><codigoMoneda>PES</codigoMoneda>"));
  r = EnviarMtxca(QStringLiteral("autorizarComprobanteRequest"), desordenado);
  EXPECT_EQ(CodigoFalla(r), QStringLiteral("soap:Client"));
  EXPECT_TRUE(
      TextoDe(Cuerpo(r, doc), QStringLiteral("faultstring")).startsWith(QStringLiteral("Unmarshalling Error: ")));
}
