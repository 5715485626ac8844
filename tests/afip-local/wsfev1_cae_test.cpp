// The fake's FECAESolicitar with hand-written envelopes: what it authorises and stores, what it
// refuses and why, and its switches.

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

// One document as a point of sale writes it; the defaults are an FCB of 121.00 at 21 % to a
// final consumer, number 1 of point of sale 1.
struct TDocumentoPrueba {
  // The tests also use 1 for an A, 11 for a C and 99 as a type the fake does not know. Each type
  // has its own numbering.
  int Tipo = 6;
  // Has to be one more than the last number authorised for the type; a test that sends several
  // documents must move it on itself.
  int Numero = 1, Hasta = -1;  // Hasta -1: the same
  int DocTipo = 99;
  // 64 bits because a CUIT has 11 digits: 20123456786 does not fit in a 32-bit integer.
  qint64 DocNro = 0;
  QString Fecha = QStringLiteral("20240315");
  // Kept as text so the XML carries exactly these digits, with no rounding. ImpTotal must match
  // the sum of the parts: 100.00 + 0.00 + 0.00 + 21.00 = 121.00.
  QString Total = QStringLiteral("121.00"), Neto = QStringLiteral("100.00"), Exento = QStringLiteral("0.00"),
          Tributos = QStringLiteral("0.00"), Iva = QStringLiteral("21.00");
  int Condicion = 5;                                           // 0: not written
  QStringList Alicuotas = {QStringLiteral("5:100.00:21.00")};  // Id:BaseImp:Importe
  QStringList DetalleTributos;                                 // Id:Importe

  // Writes the credentials and a request for one document at point of sale 1. Nothing is checked
  // or corrected here, so a test can send amounts that contradict each other.
  QString Xml(const TTicketPrueba& t) const {
    // Each single arg() fills the lowest marker left, so their order has to follow the elements:
    // DocTipo is %1, DocNro %2, then the two numbers. The last call fills %5 to %9 together.
    QString d = QStringLiteral(
                    "<Concepto>1</Concepto><DocTipo>%1</DocTipo><DocNro>%2</DocNro><CbteDesde>%3</CbteDesde>"
                    "<CbteHasta>%4</CbteHasta><CbteFch>%5</CbteFch><ImpTotal>%6</ImpTotal>"
                    "<ImpTotConc>0.00</ImpTotConc><ImpNeto>%7</ImpNeto><ImpOpEx>%8</ImpOpEx>"
                    "<ImpTrib>%9</ImpTrib>")
                    .arg(DocTipo)
                    .arg(DocNro)
                    .arg(Numero)
                    .arg(Hasta < 0 ? Numero : Hasta)
                    .arg(Fecha, Total, Neto, Exento, Tributos);
    d += QStringLiteral("<ImpIVA>%1</ImpIVA><MonId>PES</MonId><MonCotiz>1.00</MonCotiz>").arg(Iva);
    // With 0 the element is left out, not sent as 0; the case that expects 10242 relies on that.
    if (Condicion) d += QStringLiteral("<CondicionIVAReceptorId>%1</CondicionIVAReceptorId>").arg(Condicion);
    // An empty list leaves out the whole block, container included. The same holds for Iva below.
    if (!DetalleTributos.isEmpty()) {
      d += QStringLiteral("<Tributos>");
      // Inside this loop t is the text of one tax and hides the ticket parameter; after the loop t
      // is the ticket again.
      for (const QString& t : DetalleTributos)
        d +=
            QStringLiteral(
                "<Tributo><Id>%1</Id><Desc>x</Desc><BaseImp>100.00</BaseImp><Alic>1.00</Alic><Importe>%2</Importe></Tributo>")
                .arg(t.section(QLatin1Char(':'), 0, 0), t.section(QLatin1Char(':'), 1, 1));
      d += QStringLiteral("</Tributos>");
    }
    if (!Alicuotas.isEmpty()) {
      d += QStringLiteral("<Iva>");
      // "5:100.00:21.00" is split at the colons into Id 5, BaseImp 100.00 and Importe 21.00.
      for (const QString& a : Alicuotas)
        d += QStringLiteral("<AlicIva><Id>%1</Id><BaseImp>%2</BaseImp><Importe>%3</Importe></AlicIva>")
                 .arg(a.section(QLatin1Char(':'), 0, 0), a.section(QLatin1Char(':'), 1, 1),
                      a.section(QLatin1Char(':'), 2, 2));
      d += QStringLiteral("</Iva>");
    }
    return Auth(t.Token, t.Sign, QString::fromLatin1(kCuitAfipLocal)) +
           QStringLiteral(
               "<FeCAEReq><FeCabReq><CantReg>1</CantReg><PtoVta>1</PtoVta><CbteTipo>%1</CbteTipo></FeCabReq>"
               "<FeDetReq><FECAEDetRequest>%2</FECAEDetRequest></FeDetReq></FeCAEReq>")
               .arg(Tipo)
               .arg(d);
  }
};

// What an answer said, in one line: "A CAE(14) 20240325", "R 10016,10048", "Errors 600".
struct TRespuestaCAEPrueba {
  // When the answer carries Errors, only Resumen is filled and the other fields stay empty.
  QString Resumen, CAE, Vencimiento, Resultado, FchProceso;
};

// Asks the fake for authorisations and then reads back what it stored. Pedir sends a document and
// condenses the answer into one line, while Ultimo and Consultar query the fake's records, so a
// test can tell what was answered from what was kept. The numbering goes on through a test, so
// each document's number depends on those accepted before it.
class AfipLocalCAE : public AfipLocalPrueba {
protected:
  void SetUp() override {
    AfipLocalPrueba::SetUp();
    Ticket = Ingresar(QStringLiteral("wsfe"));
  }
  TRespuestaCAEPrueba Pedir(const TDocumentoPrueba& d) {
    const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FECAESolicitar"), d.Xml(Ticket));
    // Refused documents and request errors also come with a 200; the outcome is in the body.
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement res = Buscar(Cuerpo(r, doc), QStringLiteral("FECAESolicitarResult"), QLatin1String(kWsfe));
    TRespuestaCAEPrueba p;
    // Errors concerns the request as a whole, so there is no document result to read and the
    // method returns early.
    const QDomElement errores = Buscar(res, QStringLiteral("Errors"));
    if (!errores.isNull()) {
      p.Resumen = QStringLiteral("Errors ") + TextoDe(errores, QStringLiteral("Code"));
      return p;
    }
    // Searched inside FeCabResp, so that the value read is the header's and not one from the
    // document's detail.
    p.Resultado = TextoDe(Buscar(res, QStringLiteral("FeCabResp")), QStringLiteral("Resultado"));
    p.FchProceso = TextoDe(Buscar(res, QStringLiteral("FeCabResp")), QStringLiteral("FchProceso"));
    p.CAE = TextoDe(res, QStringLiteral("CAE"));
    p.Vencimiento = TextoDe(res, QStringLiteral("CAEFchVto"));
    QStringList codigos;
    const QDomElement obs = Buscar(res, QStringLiteral("Observaciones"));
    // The codes keep the order of the answer, so an expected "R 10061,10051" also fixes the order
    // in which they are reported.
    for (QDomElement o = obs.firstChildElement(); !o.isNull(); o = o.nextSiblingElement())
      codigos << TextoDe(o, QStringLiteral("Code"));
    // Built in up to three parts: "P", then " CAE(14) " with the due date, then " 10063" make "P
    // CAE(14) 20240325 10063". The length stands for the CAE because its digits change with each
    // document; without a CAE that part is left out, as in "P 10217".
    p.Resumen = p.Resultado;
    if (!p.CAE.isEmpty()) p.Resumen += QStringLiteral(" CAE(%1) ").arg(p.CAE.size()) + p.Vencimiento;
    if (!codigos.isEmpty()) p.Resumen += QLatin1Char(' ') + codigos.join(QLatin1Char(','));
    return p;
  }
  // The last number authorised at point of sale 1 for the type, as text; "0" when there is none.
  QString Ultimo(int tipo = 6) { return UltimoWsfe(Ticket, QString::fromLatin1(kCuitAfipLocal), 1, tipo); }
  // FECompConsultar's ResultGet, as the named children's texts.
  QStringList Consultar(int numero, const QStringList& campos, int tipo = 6) {
    const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FECompConsultar"),
                                        Auth(Ticket.Token, Ticket.Sign, QString::fromLatin1(kCuitAfipLocal)) +
                                            QStringLiteral("<FeCompConsReq><CbteTipo>%1</CbteTipo><CbteNro>%2</CbteNro>"
                                                           "<PtoVta>1</PtoVta></FeCompConsReq>")
                                                .arg(tipo)
                                                .arg(numero));
    QDomDocument doc;
    const QDomElement res = Buscar(Cuerpo(r, doc), QStringLiteral("ResultGet"));
    QStringList valores;
    // A document that is not found gives "(nada)" for each field asked, so it cannot be mistaken
    // for an element with empty text.
    for (const QString& c : campos) valores << (res.isNull() ? QStringLiteral("(nada)") : TextoDe(res, c));
    return valores;
  }

  // Tests may overwrite its Sign to provoke an error, and have to restore it before further calls.
  TTicketPrueba Ticket;
};

}  // namespace

TEST_F(AfipLocalCAE, AutorizaYGuardaElComprobante) {
  TDocumentoPrueba d;
  d.DocTipo = 96;
  d.DocNro = 30111222;
  const TRespuestaCAEPrueba r = Pedir(d);
  // The due date is ten days after the document's date, 20240315.
  EXPECT_EQ(r.Resumen, QStringLiteral("A CAE(14) 20240325"));
  EXPECT_EQ(r.FchProceso, QStringLiteral("20240315071530"));  // the test's 10:15:30 UTC, in Argentina
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));
  // The stored record must agree with the answer: the same CAE, due date and processing time,
  // besides the values that were sent.
  EXPECT_EQ(Consultar(1, {"CodAutorizacion", "FchVto", "ImpTotal", "DocTipo", "DocNro", "FchProceso", "Resultado",
                          "CbteFch"}),
            (QStringList{r.CAE, "20240325", "121.00", "96", "30111222", "20240315071530", "A", "20240315"}));
  // Another number, another code; the numbering goes on.
  d.Numero = 2;
  const TRespuestaCAEPrueba segundo = Pedir(d);
  EXPECT_EQ(segundo.Resultado, QStringLiteral("A"));
  EXPECT_NE(segundo.CAE, r.CAE);
  EXPECT_EQ(Ultimo(), QStringLiteral("2"));
  // Type 1 is still at 0 after two documents of type 6: the numbering is kept per type.
  EXPECT_EQ(Ultimo(1), QStringLiteral("0"));

  // A restarted fake answers the same.
  afip->Reiniciar();
  // The ticket from before the restart is used here, so it has survived along with the documents.
  EXPECT_EQ(Ultimo(), QStringLiteral("2"));
  EXPECT_EQ(Consultar(1, {"CodAutorizacion"}), QStringList{r.CAE});
  const QString lineas = (*afip)->Registro().join(QLatin1Char('\n'));
  EXPECT_FALSE(lineas.contains(QLatin1String("FECAESolicitar"))) << "un reinicio empieza su registro de cero";
}

TEST_F(AfipLocalCAE, LasReglasDeLaAutoridad) {
  const struct {
    const char* caso;
    // Receives a document with the default values and changes what the case needs; the rest stays
    // acceptable.
    std::function<void(TDocumentoPrueba&)> cambiar;
    // The codes expected, all of them. Without Iva the bases add up to 0 and not 100.00 (10061),
    // and the tax to 0 and not 21.00 (10051), so both appear.
    const char* resumen;
  } casos[] = {
      {"número adelantado", [](TDocumentoPrueba& d) { d.Numero = 2; }, "R 10016"},
      {"desde y hasta distintos", [](TDocumentoPrueba& d) { d.Hasta = 2; }, "R 10016"},
      {"ImpTotal fuera por dos centavos", [](TDocumentoPrueba& d) { d.Total = QStringLiteral("121.02"); }, "R 10048"},
      {"las bases no suman ImpNeto", [](TDocumentoPrueba& d) { d.Alicuotas = {QStringLiteral("5:90.00:21.00")}; },
       "R 10061"},
      {"sin Iva con neto", [](TDocumentoPrueba& d) { d.Alicuotas.clear(); }, "R 10061,10051"},
      {"el IVA no suma ImpIVA", [](TDocumentoPrueba& d) { d.Alicuotas = {QStringLiteral("5:100.00:20.00")}; },
       "R 10051"},
      {"los tributos no suman ImpTrib",
       [](TDocumentoPrueba& d) {
         // The total rises with the tax, 121.00 + 5.00 = 126.00, so the sum still holds; the one
         // mismatch is 4.00 in the detail against 5.00 declared.
         d.Tributos = QStringLiteral("5.00");
         d.Total = QStringLiteral("126.00");
         d.DetalleTributos = {QStringLiteral("2:4.00")};
       },
       "R 10029"},
      {"una C con Iva", [](TDocumentoPrueba& d) { d.Tipo = 11; }, "R 10071,10070"},
      {"un Id de alícuota desconocido", [](TDocumentoPrueba& d) { d.Alicuotas = {QStringLiteral("7:100.00:21.00")}; },
       "R 10019"},
      {"sin identificar desde el límite",
       [](TDocumentoPrueba& d) {
         // Exactly the limit is already refused for an unidentified consumer; the accepted cases
         // below include 9999999.99. Tax and rate are zero so that the amounts still agree.
         d.Total = QStringLiteral("10000000.00");
         d.Neto = QStringLiteral("10000000.00");
         d.Iva = QStringLiteral("0.00");
         d.Alicuotas = {QStringLiteral("3:10000000.00:0.00")};
       },
       "R 10015"},
      {"sin condición del receptor", [](TDocumentoPrueba& d) { d.Condicion = 0; }, "R 10242"},
      {"un consumidor final en una A",
       [](TDocumentoPrueba& d) {
         // The receiver is properly identified by a CUIT, but Condicion keeps its default of 5,
         // which is what an A does not admit.
         d.Tipo = 1;
         d.DocTipo = 80;
         d.DocNro = 20123456786;
       },
       "R 10243"},
      {"una condición que no existe", [](TDocumentoPrueba& d) { d.Condicion = 3; }, "R 10243"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A new document for each case, so changes do not add up. As none is accepted, the next number
    // stays 1 throughout, and that is why Numero 2 is refused as ahead.
    TDocumentoPrueba d;
    c.cambiar(d);
    EXPECT_EQ(Pedir(d).Resumen, QLatin1String(c.resumen));
  }
  // Nothing refused was stored.
  EXPECT_EQ(Ultimo(), QStringLiteral("0"));
  // The A and the C cases used other numberings, so those are checked as well.
  EXPECT_EQ(Ultimo(1), QStringLiteral("0"));
  EXPECT_EQ(Ultimo(11), QStringLiteral("0"));

  // Unlike the refusals, these depend on their order because each is stored: type 6 takes numbers
  // 1, 2 and 3, type 11 takes 1, and type 1 takes 1 and 2.
  const struct {
    const char* caso;
    std::function<void(TDocumentoPrueba&)> cambiar;
  } aceptados[] = {
      {"un centavo de diferencia pasa", [](TDocumentoPrueba& d) { d.Total = QStringLiteral("121.01"); }},
      {"una C sin Iva",
       [](TDocumentoPrueba& d) {
         d.Tipo = 11;
         d.Iva = QStringLiteral("0.00");
         // Without itemised tax the whole 121.00 goes in ImpNeto, so the parts still add up to the
         // total.
         d.Neto = d.Total;
         d.Alicuotas.clear();
       }},
      {"un inscripto en una A",
       [](TDocumentoPrueba& d) {
         d.Tipo = 1;
         d.DocTipo = 80;
         d.DocNro = 20123456786;
         d.Condicion = 1;
       }},
      {"un monotributista en una A",
       [](TDocumentoPrueba& d) {
         d.Tipo = 1;
         d.DocTipo = 80;
         d.DocNro = 20123456786;
         d.Condicion = 6;
         // The case before this one took number 1 of type 1.
         d.Numero = 2;
       }},
      {"sin identificar bajo el límite",
       [](TDocumentoPrueba& d) {
         d.Total = QStringLiteral("9999999.99");
         d.Neto = QStringLiteral("9999999.99");
         d.Iva = QStringLiteral("0.00");
         d.Alicuotas = {QStringLiteral("3:9999999.99:0.00")};
         d.Numero = 2;
       }},
      {"con tributos y exento",
       [](TDocumentoPrueba& d) {
         // 100.00 + 10.00 + 4.00 + 21.00 = 135.00, and the two taxes, 1.50 and 2.50, make the 4.00
         // declared.
         d.Exento = QStringLiteral("10.00");
         d.Tributos = QStringLiteral("4.00");
         d.Total = QStringLiteral("135.00");
         d.DetalleTributos = {QStringLiteral("2:1.50"), QStringLiteral("13:2.50")};
         d.Numero = 3;
       }},
  };
  for (const auto& c : aceptados) {
    SCOPED_TRACE(c.caso);
    TDocumentoPrueba d;
    c.cambiar(d);
    EXPECT_EQ(Pedir(d).Resultado, QStringLiteral("A"));
  }
  // A date before the last document's is refused too.
  TDocumentoPrueba antes;
  // 4 is the right next number, so the refusal is due to the date, one day before the last
  // document's. It shares code 10016 with a wrong number.
  antes.Numero = 4;
  antes.Fecha = QStringLiteral("20240314");
  EXPECT_EQ(Pedir(antes).Resumen, QStringLiteral("R 10016"));
}

TEST_F(AfipLocalCAE, ErroresDeLaPeticion) {
  (*afip)->ResponderErrores(10000, QStringLiteral("Servicio suspendido"), 1, QStringLiteral("FECAESolicitar"));
  // The error was scheduled for one answer; the next request gets a 600 instead, so it has been
  // used up.
  EXPECT_EQ(Pedir(TDocumentoPrueba()).Resumen, QStringLiteral("Errors 10000"));
  // Saved because the calls after the bad signature need the genuine one again.
  const QString sign = Ticket.Sign;
  Ticket.Sign = QStringLiteral("b3Rybw==");
  EXPECT_EQ(Pedir(TDocumentoPrueba()).Resumen, QStringLiteral("Errors 600"));
  Ticket.Sign = sign;
  TDocumentoPrueba desconocido;
  // A type the fake does not know is an error of the whole request, not a rejected document with
  // an "R".
  desconocido.Tipo = 99;
  EXPECT_EQ(Pedir(desconocido).Resumen, QStringLiteral("Errors 10007"));
  EXPECT_EQ(Ultimo(), QStringLiteral("0"));
}

TEST_F(AfipLocalCAE, LosInterruptores) {
  using R = TAfipLocal::TRespuestaCAE;
  // "P" with its CAE: stored. "P" without: not.
  (*afip)->AlterarRespuestaCAE(R::ParcialConCAE);
  TDocumentoPrueba d;
  EXPECT_EQ(Pedir(d).Resumen, QStringLiteral("P CAE(14) 20240325 10063"));
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));
  (*afip)->AlterarRespuestaCAE(R::ParcialSinCAE);
  d.Numero = 2;
  EXPECT_EQ(Pedir(d).Resumen, QStringLiteral("P 10217"));
  // Still 1: a "P" without CAE uses up no number, so the next accepted document is number 2 again.
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));
  // A switch waits for a document it would authorise: a refused one leaves it pending.
  (*afip)->AlterarRespuestaCAE(R::CAECorto);
  // The next number is 2, so 5 is refused by the ordinary rule and the short CAE stays pending for
  // the document after it.
  d.Numero = 5;
  EXPECT_EQ(Pedir(d).Resumen, QStringLiteral("R 10016"));
  d.Numero = 2;
  const TRespuestaCAEPrueba corto = Pedir(d);
  EXPECT_EQ(corto.Resumen, QStringLiteral("A CAE(13) 20240325"));
  const QString guardado = Consultar(2, {"CodAutorizacion"}).value(0);
  // The cut affects the answer, not the record: 14 digits are stored and the 13 received are their
  // beginning.
  EXPECT_EQ(guardado.size(), 14);
  EXPECT_TRUE(guardado.startsWith(corto.CAE));

  // Lost: authorised and stored, the connection closed.
  (*afip)->AlterarRespuestaCAE(R::PerderRespuesta);
  d.Numero = 3;
  // The client has to throw, so reaching the line after the call is itself the failure.
  try {
    const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FECAESolicitar"), d.Xml(Ticket));
    ADD_FAILURE() << "llegó una respuesta " << r.Codigo;
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Tipo(), TTipoFallo::Conexion) << e.Mensaje().toStdString();
  }
  // The number is taken although the caller got no answer; the CAE can then be recovered with a
  // query, as the next line does.
  EXPECT_EQ(Ultimo(), QStringLiteral("3"));
  EXPECT_EQ(Consultar(3, {"CodAutorizacion"}).value(0).size(), 14);

  // Unreadable: authorised and stored, a 200 whose envelope is cut.
  (*afip)->AlterarRespuestaCAE(R::RespuestaIlegible);
  d.Numero = 4;
  // Sent without Pedir, which would try to read an envelope that cannot be parsed.
  const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FECAESolicitar"), d.Xml(Ticket));
  EXPECT_EQ(r.Codigo, 200);
  QDomDocument doc;
  EXPECT_FALSE(doc.setContent(r.Cuerpo, true));
  EXPECT_EQ(Ultimo(), QStringLiteral("4"));

  // QuitarFallas forgets the pending ones.
  (*afip)->AlterarRespuestaCAE(R::ParcialSinCAE, 3);
  (*afip)->QuitarFallas();
  d.Numero = 5;
  // With the three partial answers still pending this would be a "P".
  EXPECT_EQ(Pedir(d).Resultado, QStringLiteral("A"));
  // The lost answer leaves its line in the log, and QuitarFallas does not erase it.
  EXPECT_TRUE((*afip)
                  ->Registro()
                  .join(QLatin1Char('\n'))
                  .contains(QStringLiteral("conexión cerrada sin respuesta (programado)")));
}
