// The fake's CAEA operations with hand-written envelopes: the fortnight's code issued once and
// answered after, across a restart too; the periods it refuses; the informed documents it takes,
// numbers and answers, and each rule it refuses them by.

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

// One informed document as a point of sale writes it: an FCB of 121.00 at 21 % to a final
// consumer, number 1 of point of sale 5, dated in the first fortnight of March 2024.
struct TInformePrueba {
  // Starts empty. A test fills it with the code it got from CAEA() before it calls Informar(),
  // which also expects the answer to carry this same value back.
  QString CAEA;
  int Numero = 1;
  QString Fecha = QStringLiteral("20240314");
  int Tipo = 6;
  // The net amount is fixed at 100.00 in Xml(), so a valid document needs Total = 100.00 + Iva and
  // Iva = Alicuota. Iva is the document's tax total and Alicuota the amount of its only AlicIva
  // row. They are separate fields so that a case can break one sum and leave the other intact.
  QString Total = QStringLiteral("121.00"), Iva = QStringLiteral("21.00"), Alicuota = QStringLiteral("21.00");

  // Returns the whole parameter list of FECAEARegInformativo, credentials first. The ticket is
  // passed in rather than stored, so the same document can be sent under any ticket.
  QString Xml(const TTicketPrueba& t) const {
    const QString d =
        QStringLiteral(
            "<Concepto>1</Concepto><DocTipo>99</DocTipo><DocNro>0</DocNro><CbteDesde>%1</CbteDesde>"
            "<CbteHasta>%1</CbteHasta><CbteFch>%2</CbteFch><ImpTotal>%3</ImpTotal><ImpTotConc>0.00</ImpTotConc>"
            "<ImpNeto>100.00</ImpNeto><ImpOpEx>0.00</ImpOpEx><ImpTrib>0.00</ImpTrib><ImpIVA>%4</ImpIVA>"
            "<MonId>PES</MonId><MonCotiz>1.00</MonCotiz><CondicionIVAReceptorId>5</CondicionIVAReceptorId>"
            "<Iva><AlicIva><Id>5</Id><BaseImp>100.00</BaseImp><Importe>%5</Importe></AlicIva></Iva>"
            "<CAEA>%6</CAEA><CbteFchHsGen>%2101500</CbteFchHsGen>")
            .arg(Numero)
            .arg(Fecha, Total, Iva, Alicuota, CAEA);
    // The document type travels only in the header, not in the detail. CantReg is fixed at 1 to
    // match the single detail, and point of sale 5 is the one Ultimo() asks about, so the two must
    // change together.
    return Auth(t.Token, t.Sign, QString::fromLatin1(kCuitAfipLocal)) +
           QStringLiteral(
               "<FeCAEARegInfReq><FeCabReq><CantReg>1</CantReg><PtoVta>5</PtoVta><CbteTipo>%1</CbteTipo>"
               "</FeCabReq><FeDetReq><FECAEADetRequest>%2</FECAEADetRequest></FeDetReq></FeCAEARegInfReq>")
               .arg(Tipo)
               .arg(d);
  }
};

// Fixture for the CAEA operations. Its helpers reduce each answer to a short string, so a test
// compares one line instead of walking the XML. Googletest builds a new fixture for each test, so
// ticket and mensajes never carry over from one test to the next.
class AfipLocalCAEA : public AfipLocalPrueba {
protected:
  void SetUp() override {
    AfipLocalPrueba::SetUp();
    ticket = Ingresar(QStringLiteral("wsfe"));
  }
  // Plain integers with no range check, so that a test can send a month 13 or an order 3 and see
  // how the fake refuses it.
  QString Periodo(int periodo, int orden) const {
    return Auth(ticket.Token, ticket.Sign, QString::fromLatin1(kCuitAfipLocal)) +
           QStringLiteral("<Periodo>%1</Periodo><Orden>%2</Orden>").arg(periodo).arg(orden);
  }
  // "CAEA <code> <desde>-<hasta> <tope>" or "Errors <code>", and the answer's ResultGet.
  QString CAEA(const char* operacion, int periodo, int orden, QString* codigo = nullptr) {
    // FECAEASolicitar and FECAEAConsultar take the same two parameters and answer with the same
    // ResultGet, so one helper serves both and only the operation name changes.
    const TRespuestaHttp r = EnviarWsfe(QLatin1String(operacion), Periodo(periodo, orden));
    // A refusal also arrives with HTTP 200: its code travels in the body, so the status alone
    // doesn't tell whether a CAEA was granted.
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement cuerpo = Cuerpo(r, doc);
    const QDomElement get = Buscar(cuerpo, QStringLiteral("ResultGet"));
    const QString error = TextoDe(cuerpo, QStringLiteral("Code"));
    if (!error.isEmpty()) {
      // An answer holds either an error or a result. A refusal that still carried a ResultGet
      // would fail here even if its code were the expected one.
      EXPECT_TRUE(get.isNull());
      return QStringLiteral("Errors ") + error;
    }
    // Written only on success. After an error the caller's string keeps its previous value, so the
    // returned summary has to be checked as well as the code.
    if (codigo) *codigo = TextoDe(get, QStringLiteral("CAEA"));
    // The code isn't known beforehand, so the summary shows only its length, as in "CAEA(14)
    // 202403/1 20240301-20240315 20240323". Whoever needs the code itself takes it through the
    // pointer.
    return QStringLiteral("CAEA(%1) %2/%3 %4-%5 %6")
        .arg(TextoDe(get, QStringLiteral("CAEA")).size())
        .arg(TextoDe(get, QStringLiteral("Periodo")), TextoDe(get, QStringLiteral("Orden")),
             TextoDe(get, QStringLiteral("FchVigDesde")), TextoDe(get, QStringLiteral("FchVigHasta")),
             TextoDe(get, QStringLiteral("FchTopeInf")));
  }
  // "A", "R 10016,10017", "P 10217" or "Errors 600".
  QString Informar(const TInformePrueba& i) {
    const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FECAEARegInformativo"), i.Xml(ticket));
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement cuerpo = Cuerpo(r, doc);
    const QDomElement errores = Buscar(cuerpo, QStringLiteral("Errors"));
    // Errors refuse the request as a whole, so this returns before looking for a result,
    // observations or the echoed CAEA.
    if (!errores.isNull()) return QStringLiteral("Errors ") + TextoDe(errores, QStringLiteral("Code"));
    QString resumen = TextoDe(Buscar(cuerpo, QStringLiteral("FeCabResp")), QStringLiteral("Resultado"));
    QStringList codigos;
    const QDomElement obs = Buscar(cuerpo, QStringLiteral("Observaciones"));
    // Codes are joined in the order of the answer, so a document that breaks two rules compares as
    // "R 10016,10017" and not the other way round. With no Observaciones the element is null, the
    // loop doesn't run and the summary is the bare result.
    for (QDomElement o = obs.firstChildElement(); !o.isNull(); o = o.nextSiblingElement()) {
      codigos << TextoDe(o, QStringLiteral("Code"));
      mensajes << TextoDe(o, QStringLiteral("Msg"));
    }
    if (!codigos.isEmpty()) resumen += QLatin1Char(' ') + codigos.join(QLatin1Char(','));
    // The answer must name the CAEA that was sent even when the document is rejected, including
    // one that was never granted.
    EXPECT_EQ(TextoDe(Buscar(cuerpo, QStringLiteral("FECAEADetResponse")), QStringLiteral("CAEA")), i.CAEA);
    return resumen;
  }
  QString Ultimo(int tipo = 6) { return UltimoWsfe(ticket, QString::fromLatin1(kCuitAfipLocal), 5, tipo); }

  // Every helper reads the ticket from here, so a test changes the credentials of all its later
  // calls by assigning it.
  TTicketPrueba ticket;
  // Informar() appends the observation texts here and never empties the list. A test that looks at
  // them clears it first.
  QStringList mensajes;
};

}  // namespace

TEST_F(AfipLocalCAEA, ElCodigoSeEmiteUnaVezYSeConsultaDespues) {
  // 15 March 2024, 07:15 in Argentina: the first fortnight, and the second may be asked already.
  EXPECT_EQ(CAEA("FECAEAConsultar", 202403, 1), QStringLiteral("Errors 602"));
  QString codigo;
  // The last date is the deadline to inform, eight days after the fortnight ends: 15 March gives
  // 20240323, and for the second fortnight 31 March gives 20240408.
  EXPECT_EQ(CAEA("FECAEASolicitar", 202403, 1, &codigo),
            QStringLiteral("CAEA(14) 202403/1 20240301-20240315 20240323"));
  EXPECT_TRUE(std::all_of(codigo.begin(), codigo.end(), [](QChar c) { return c.isDigit(); }));
  QString consultado;
  EXPECT_EQ(CAEA("FECAEAConsultar", 202403, 1, &consultado),
            QStringLiteral("CAEA(14) 202403/1 20240301-20240315 20240323"));
  EXPECT_EQ(consultado, codigo);
  // Asking twice is an error, not a second copy of the code. A client that lost the answer has to
  // recover it through FECAEAConsultar.
  EXPECT_EQ(CAEA("FECAEASolicitar", 202403, 1), QStringLiteral("Errors 15008"));
  QString segundo;
  EXPECT_EQ(CAEA("FECAEASolicitar", 202403, 2, &segundo),
            QStringLiteral("CAEA(14) 202403/2 20240316-20240331 20240408"));
  EXPECT_NE(segundo, codigo);
  EXPECT_TRUE((*afip)->Registro().join('\n').contains(
      QStringLiteral("FECAEASolicitar 200 periodo 202403 orden 1: CAEA ") + codigo));

  // A restarted fake still knows them.
  afip->Reiniciar();
  EXPECT_EQ(CAEA("FECAEAConsultar", 202403, 1, &consultado),
            QStringLiteral("CAEA(14) 202403/1 20240301-20240315 20240323"));
  EXPECT_EQ(consultado, codigo);
}

TEST_F(AfipLocalCAEA, LosPeriodosQueNoSeOtorgan) {
  // Each row is wrong in one respect against a clock set at 15 March 2024. Order 3 goes with a
  // valid period so that 15002 is what answers, while the finished fortnight and the one too far
  // ahead share 15003.
  const struct {
    const char* caso;
    int periodo, orden;
    const char* respuesta;
  } casos[] = {
      {"un mes 13", 202413, 1, "Errors 15001"},
      {"un año de dos cifras", 2403, 1, "Errors 15001"},
      {"orden 3", 202403, 3, "Errors 15002"},
      {"una quincena ya terminada", 202402, 2, "Errors 15003"},
      {"dos meses adelante", 202405, 1, "Errors 15003"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    EXPECT_EQ(CAEA("FECAEASolicitar", c.periodo, c.orden), QLatin1String(c.respuesta));
  }
  // A ticket of another service is refused as every WSFEv1 operation refuses it.
  ticket = Ingresar(QStringLiteral("ws_sr_constancia_inscripcion"));
  // This period and order would be granted to a wsfe ticket, so the 600 can only come from the
  // ticket.
  EXPECT_EQ(CAEA("FECAEASolicitar", 202403, 1), QStringLiteral("Errors 600"));
}

TEST_F(AfipLocalCAEA, ElInformeSeNumeraYSeConsultaComoCAEA) {
  TInformePrueba i;
  // An ASSERT, because the rest of the test informs under this code. left(8) keeps just
  // "CAEA(14)"; the dates have their own test.
  ASSERT_EQ(CAEA("FECAEASolicitar", 202403, 1, &i.CAEA).left(8), QStringLiteral("CAEA(14)"));
  EXPECT_EQ(Informar(i), QStringLiteral("A"));
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));

  const TRespuestaHttp r = EnviarWsfe(
      QStringLiteral("FECompConsultar"),
      Auth(ticket.Token, ticket.Sign, QString::fromLatin1(kCuitAfipLocal)) +
          QStringLiteral(
              "<FeCompConsReq><CbteTipo>6</CbteTipo><CbteNro>1</CbteNro><PtoVta>5</PtoVta></FeCompConsReq>"));
  QDomDocument doc;
  const QDomElement get = Buscar(Cuerpo(r, doc), QStringLiteral("ResultGet"));
  EXPECT_EQ(TextoDe(get, QStringLiteral("CodAutorizacion")), i.CAEA);
  // This is what tells the document from one authorized online, which the same query reports as
  // CAE.
  EXPECT_EQ(TextoDe(get, QStringLiteral("EmisionTipo")), QStringLiteral("CAEA"));
  EXPECT_EQ(TextoDe(get, QStringLiteral("CbteFch")), QStringLiteral("20240314"));
  EXPECT_EQ(TextoDe(get, QStringLiteral("ImpTotal")), QStringLiteral("121.00"));

  // Kept across a restart: the next number follows it.
  afip->Reiniciar();
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));
  // Only the number moves. The date stays at 14 March, equal to that of number 1, so this also
  // shows that a repeated date is accepted.
  i.Numero = 2;
  EXPECT_EQ(Informar(i), QStringLiteral("A"));
}

TEST_F(AfipLocalCAEA, LasReglasDelInforme) {
  TInformePrueba valido;
  ASSERT_EQ(CAEA("FECAEASolicitar", 202403, 1, &valido.CAEA).left(8), QStringLiteral("CAEA(14)"));
  // Dated the 10th, not the 14th or the 1st, to leave room below it: the 9th is earlier than the
  // last document yet still inside the fortnight, so it breaks the date order without leaving the
  // CAEA's validity.
  valido.Fecha = QStringLiteral("20240310");
  ASSERT_EQ(Informar(valido), QStringLiteral("A"));

  const struct {
    const char* caso;
    std::function<void(TInformePrueba&)> cambiar;
    const char* respuesta;
  } casos[] = {
      {"una fecha anterior a la del último", [](TInformePrueba& i) { i.Fecha = QStringLiteral("20240309"); },
       "R 10017"},
      {"un número repetido", [](TInformePrueba& i) { i.Numero = 1; }, "R 10016"},
      {"un número salteado", [](TInformePrueba& i) { i.Numero = 3; }, "R 10016"},
      {"un CAEA que no se otorgó", [](TInformePrueba& i) { i.CAEA = QStringLiteral("31111111111111"); }, "R 10020"},
      {"fuera de la vigencia del CAEA", [](TInformePrueba& i) { i.Fecha = QStringLiteral("20240316"); }, "R 10018"},
      {"un total que no suma", [](TInformePrueba& i) { i.Total = QStringLiteral("121.02"); }, "R 10048"},
      {"un IVA que no suma sus alícuotas",
       [](TInformePrueba& i) {
         // Both amounts go up by 1.00, so 100.00 + 22.00 still gives 122.00 and the total's rule
         // holds. Only the row of 21.00 disagrees with the declared 22.00, which isolates 10051.
         i.Total = QStringLiteral("122.00");
         i.Iva = QStringLiteral("22.00");
       },
       "R 10051"},
      {"una C con IVA",
       [](TInformePrueba& i) {
         // Type 11 has its own numbering and nothing informed yet, so it needs number 1. With 2
         // the numbering rule would be broken too.
         i.Tipo = 11;
         i.Numero = 1;
       },
       "R 10071"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // Each case starts from a fresh copy with the next valid number, 2, and is changed afterwards,
    // so a case can override the number and no change leaks into the next one.
    TInformePrueba i = valido;
    i.Numero = 2;
    c.cambiar(i);
    mensajes.clear();
    EXPECT_EQ(Informar(i), QLatin1String(c.respuesta));
  }
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));  // nothing refused was kept

  // The date order's text, as the point of sale shows it.
  TInformePrueba anterior = valido;
  anterior.Numero = 2;
  anterior.Fecha = QStringLiteral("20240309");
  mensajes.clear();
  ASSERT_EQ(Informar(anterior), QStringLiteral("R 10017"));
  // value(0) gives an empty string when the list is empty, so a missing message fails the check
  // instead of stopping the program.
  EXPECT_TRUE(mensajes.value(0).startsWith(QStringLiteral("La fecha del comprobante (CbteFch) debe ser mayor")))
      << mensajes.value(0).toStdString();

  // The switch: a partial result, nothing kept; then the document passes.
  TInformePrueba siguiente = valido;
  siguiente.Numero = 2;
  (*afip)->ResponderResultadoCAEA(QStringLiteral("P"));
  EXPECT_EQ(Informar(siguiente), QStringLiteral("P 10217"));
  EXPECT_EQ(Ultimo(), QStringLiteral("1"));
  // The same document, unchanged, now passes as number 2. That shows both that the switch was used
  // up by one answer and that the partial result didn't take the number.
  EXPECT_EQ(Informar(siguiente), QStringLiteral("A"));
  EXPECT_EQ(Ultimo(), QStringLiteral("2"));
}
