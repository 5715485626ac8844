// The fake's WSFEv1: the service check, the last number, the document query, and the checks of the
// ticket that travel back as Errors.

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

// Fixture for the WSFEv1 tests. Each test takes its own ticket, since some need none and others
// compare several.
class AfipLocalWsfe : public AfipLocalPrueba {
protected:
  static QString Cuit() { return QString::fromLatin1(kCuitAfipLocal); }
};

TEST_F(AfipLocalWsfe, FEDummyDiceComoEstanLosServidores) {
  // Asks FEDummy afresh on each call and returns the states in the order application, database,
  // authentication. The search is limited to the service's namespace, so an unqualified result
  // would give empty strings and fail.
  auto servidores = [&] {
    const TRespuestaHttp r = EnviarWsfe(QStringLiteral("FEDummy"), QString());
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    QDomDocument doc;
    const QDomElement res = Buscar(Cuerpo(r, doc), QStringLiteral("FEDummyResult"), QLatin1String(kWsfe));
    return QStringList{TextoDe(res, QStringLiteral("AppServer")), TextoDe(res, QStringLiteral("DbServer")),
                       TextoDe(res, QStringLiteral("AuthServer"))};
  };
  EXPECT_EQ(servidores(), (QStringList{"OK", "OK", "OK"}));
  (*afip)->EstablecerServidores(QStringLiteral("OK"), QStringLiteral("ERROR"), QStringLiteral("OK"));
  // A server reported as down is only data in the answer: the lambda still expects HTTP 200.
  EXPECT_EQ(servidores(), (QStringList{"OK", "ERROR", "OK"}));
  (*afip)->QuitarFallas();
  EXPECT_EQ(servidores(), (QStringList{"OK", "OK", "OK"}));
  // One request per call of the lambda. The count goes on across EstablecerServidores and
  // QuitarFallas, so neither resets it.
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("FEDummy")), 3);
}

TEST_F(AfipLocalWsfe, ElUltimoNumeroEsCeroParaUnPuntoDeVentaNuevoYSigueLosAprobados) {
  const TTicketPrueba t = Ingresar(QStringLiteral("wsfe"));
  TRespuestaHttp r;
  EXPECT_EQ(UltimoWsfe(t, Cuit(), 1, 6, &r), QStringLiteral("0"));
  QDomDocument doc;
  const QDomElement res = Buscar(Cuerpo(r, doc), QStringLiteral("FECompUltimoAutorizadoResult"), QLatin1String(kWsfe));
  EXPECT_EQ(TextoDe(res, QStringLiteral("PtoVta")), QStringLiteral("1"));
  EXPECT_EQ(TextoDe(res, QStringLiteral("CbteTipo")), QStringLiteral("6"));
  // Every element of the answer is qualified.
  for (QDomElement e = res.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
    EXPECT_EQ(e.namespaceURI(), QLatin1String(kWsfe));

  // Documents are put straight into the fake's store, without an authorization request. The CUIT
  // must be the one the query uses, or the number wouldn't be found under it.
  TComprobanteAfip c;
  c.Cuit = Cuit().toLongLong();
  c.PtoVta = 1;
  c.CbteTipo = 6;
  for (qint64 n : {1, 2, 3}) {
    c.CbteNro = n;
    // The rejected document has the highest number on purpose. If rejections counted, the answer
    // would be 3 instead of 2.
    c.Resultado = n == 3 ? QStringLiteral("R") : QStringLiteral("A");
    (*afip)->AgregarComprobante(c);
  }
  EXPECT_EQ(UltimoWsfe(t, Cuit(), 1, 6), QStringLiteral("2"));  // the rejected one is not counted
  EXPECT_EQ(UltimoWsfe(t, Cuit(), 1, 1), QStringLiteral("0"));  // another type
  EXPECT_EQ(UltimoWsfe(t, Cuit(), 2, 6), QStringLiteral("0"));  // another point of sale
}

TEST_F(AfipLocalWsfe, UnTicketQueNoSirveVuelveComoErrors) {
  const TTicketPrueba fe = Ingresar(QStringLiteral("wsfe"));
  const TTicketPrueba padron = Ingresar(QStringLiteral("ws_sr_constancia_inscripcion"));
  // The CUIT is kept apart from the ticket because one case needs a good ticket with a CUIT it
  // doesn't stand for. That one answers 601, while a ticket that fails by itself answers 600.
  struct TCaso {
    const char* Nombre;
    TTicketPrueba Ticket;
    QString Cuit;
    const char* Esperado;
  } casos[] = {
      {"token inventado", {QStringLiteral("dG9rZW4="), fe.Sign, {}, {}}, Cuit(), "Err 600"},
      {"sign de otro ticket", {fe.Token, padron.Sign, {}, {}}, Cuit(), "Err 600"},
      {"sin token", {QString(), QString(), {}, {}}, Cuit(), "Err 600"},
      {"ticket del padrón", padron, Cuit(), "Err 600"},
      {"otra CUIT", fe, QStringLiteral("20123456786"), "Err 601"},
      {"el bueno", fe, Cuit(), "0"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // UltimoWsfe gives either the number or "Err" and the code, so refusals and the good case
    // compare as plain strings in one table. The good row comes last and shows that the refusals
    // before it didn't spoil the ticket.
    EXPECT_EQ(UltimoWsfe(c.Ticket, c.Cuit, 1, 6), QLatin1String(c.Esperado));
  }
  // Valid up to its expiration instant, and not a millisecond later.
  reloj->Avanzar(12LL * 3600 * 1000);
  // The clock has moved 12 × 3600 × 1000 = 43,200,000 ms since the ticket was issued, which is its
  // whole life. The limit itself is included, so the call still passes.
  EXPECT_EQ(UltimoWsfe(fe, Cuit(), 1, 6), QStringLiteral("0"));
  reloj->Avanzar(1);
  // One millisecond past the limit, an expired ticket gets the same 600 as an invented one.
  EXPECT_EQ(UltimoWsfe(fe, Cuit(), 1, 6), QStringLiteral("Err 600"));
}

TEST_F(AfipLocalWsfe, ResponderErroresDaLosErrorsPedidosUnaVez) {
  const TTicketPrueba t = Ingresar(QStringLiteral("wsfe"));
  (*afip)->ResponderErrores(10016, QStringLiteral("El numero o fecha del comprobante no se corresponde"), 1,
                            QStringLiteral("FECompUltimoAutorizado"));
  // FEDummy carries no Errors: it passes the switch by.
  EXPECT_EQ(EnviarWsfe(QStringLiteral("FEDummy"), QString()).Codigo, 200);
  TRespuestaHttp r;
  EXPECT_EQ(UltimoWsfe(t, Cuit(), 1, 6, &r), QStringLiteral("Err 10016"));
  EXPECT_TRUE(r.Cuerpo.contains("<Msg>El numero o fecha del comprobante no se corresponde</Msg>"));
  // The switch was set for one answer, so the same query now works again without anything being
  // reset.
  EXPECT_EQ(UltimoWsfe(t, Cuit(), 1, 6), QStringLiteral("0"));
}

TEST_F(AfipLocalWsfe, FECompConsultarDevuelveElComprobanteGuardado) {
  const TTicketPrueba t = Ingresar(QStringLiteral("wsfe"));
  // Each field gets a value of its own where possible, so that an answer that mixes up two fields
  // is noticed. Resultado is left unset, yet the query below expects "A".
  TComprobanteAfip c;
  c.Cuit = Cuit().toLongLong();
  c.PtoVta = 3;
  c.CbteTipo = 1;
  c.CbteNro = 15;
  c.DocTipo = 80;
  // Eleven digits don't fit in 32 bits, so anything that handles this number needs a 64-bit type.
  c.DocNro = 30709876542;
  c.CbteFch = QStringLiteral("20240314");
  c.ImpTotal = QStringLiteral("121.00");
  c.ImpNeto = QStringLiteral("100.00");
  c.ImpIVA = QStringLiteral("21.00");
  c.CodAutorizacion = QStringLiteral("74123456789012");
  c.FchVto = QStringLiteral("20240324");
  c.FchProceso = QStringLiteral("20240314120000");
  (*afip)->AgregarComprobante(c);
  // Type 1 and point of sale 3 are fixed to match the stored document. Only the number varies, so
  // a miss is due to the number alone.
  auto consultar = [&](qint64 numero) {
    return EnviarWsfe(
        QStringLiteral("FECompConsultar"),
        Auth(t.Token, t.Sign, Cuit()) +
            QStringLiteral(
                "<FeCompConsReq><CbteTipo>1</CbteTipo><CbteNro>%1</CbteNro><PtoVta>3</PtoVta></FeCompConsReq>")
                .arg(numero));
  };
  const TRespuestaHttp r = consultar(15);
  ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
  QDomDocument doc;
  const QDomElement g = Buscar(Cuerpo(r, doc), QStringLiteral("ResultGet"), QLatin1String(kWsfe));
  // An ASSERT, because with no ResultGet every field below would fail too and hide the real cause.
  ASSERT_FALSE(g.isNull());
  const std::pair<const char*, const char*> campos[] = {
      {"Resultado", "A"},
      {"CodAutorizacion", "74123456789012"},
      {"EmisionTipo", "CAE"},
      {"FchVto", "20240324"},
      {"FchProceso", "20240314120000"},
      {"PtoVta", "3"},
      {"CbteTipo", "1"},
      {"ImpTotal", "121.00"},
      {"DocNro", "30709876542"},
      {"CbteDesde", "15"},
      {"CbteFch", "20240314"},
  };
  for (const auto& [campo, valor] : campos) EXPECT_EQ(TextoDe(g, QLatin1String(campo)), QLatin1String(valor)) << campo;
  // The inherited elements come first, and the query's own at the end, in the schema's order.
  QStringList orden;
  // localName() leaves out any namespace prefix, so the order can be compared whatever prefix the
  // answer uses.
  for (QDomElement e = g.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) orden << e.localName();
  EXPECT_EQ(orden.first(), QStringLiteral("Concepto"));
  // Takes everything from Resultado to the end, so an element added after CbteTipo, or one out of
  // place, breaks the comparison. Of the inherited part, only the first name is checked.
  EXPECT_EQ(orden.mid(orden.indexOf(QStringLiteral("Resultado"))),
            (QStringList{"Resultado", "CodAutorizacion", "EmisionTipo", "FchVto", "FchProceso", "PtoVta", "CbteTipo"}));

  const TRespuestaHttp otro = consultar(16);
  QDomDocument d2;
  const QDomElement res = Cuerpo(otro, d2);
  EXPECT_TRUE(Buscar(res, QStringLiteral("ResultGet")).isNull());
  // An unknown number is an answer with code 602 and no ResultGet, not a fault.
  EXPECT_EQ(TextoDe(res, QStringLiteral("Code")), QStringLiteral("602"));
}

// The service's framework dispatches by the action and reads every element in its namespace and
// order; anything else is a fault of the client.
TEST_F(AfipLocalWsfe, UnPedidoFueraDeEsquemaEsUnaFallaDelCliente) {
  const QString ns = QLatin1String(kWsfe);
  // The token and sign are made up. These requests must fail while being read, before the ticket
  // matters; otherwise the answer would be an Errors 600 and not a fault.
  const QString auth = Auth(QStringLiteral("t"), QStringLiteral("s"), Cuit());
  struct TCaso {
    const char* Nombre;
    QByteArray Cuerpo;
    // A null array means that no SOAPAction header is sent at all, which differs from an empty or
    // wrong one. The quotes are part of the value.
    QByteArray Accion;
    const char* Texto;
  } casos[] = {
      {"acción sin el espacio", SobreWsfe(QStringLiteral("FEDummy"), QString()), "\"FEDummy\"",
       "Server did not recognize the value of HTTP Header SOAPAction: FEDummy."},
      {"acción de otra operación", SobreWsfe(QStringLiteral("FEDummy"), QString()),
       "\"" + QByteArray(kWsfe) + "FECompUltimoAutorizado\"", "Server was unable to read request."},
      {"elementos sin calificar",
       Sobre(
           QStringLiteral(
               "<f:FECompUltimoAutorizado xmlns:f=\"%1\">%2<PtoVta>1</PtoVta><CbteTipo>6</CbteTipo></f:FECompUltimoAutorizado>")
               .arg(ns, auth)),
       "\"" + QByteArray(kWsfe) + "FECompUltimoAutorizado\"", "Server was unable to read request."},
      {"fuera de orden",
       SobreWsfe(QStringLiteral("FECompUltimoAutorizado"),
                 auth + QStringLiteral("<CbteTipo>6</CbteTipo><PtoVta>1</PtoVta>")),
       "\"" + QByteArray(kWsfe) + "FECompUltimoAutorizado\"", "Server was unable to read request."},
      {"número que no es número",
       SobreWsfe(QStringLiteral("FECompUltimoAutorizado"),
                 auth + QStringLiteral("<PtoVta>uno</PtoVta><CbteTipo>6</CbteTipo>")),
       "\"" + QByteArray(kWsfe) + "FECompUltimoAutorizado\"", "Server was unable to read request."},
      {"sin acción", SobreWsfe(QStringLiteral("FEDummy"), QString()), QByteArray(), "SOAPAction"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TRespuestaHttp r;
    // Here the request is built by hand with only its Content-Type, so that the header is really
    // absent. The other cases go through Enviar, which takes the action as an argument.
    if (c.Accion.isNull()) {
      TPeticionHttp p;
      p.Metodo = "POST";
      p.Url = afip->UrlBase() + QLatin1String(kRutaWsfe);
      p.ArchivoCA = (*afip)->ArchivoCA();
      p.Cuerpo = c.Cuerpo;
      p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml"));
      r = THttpCliente().Enviar(p);
    } else {
      r = Enviar(kRutaWsfe, c.Cuerpo, c.Accion);
    }
    // A request the service can't read gives HTTP 500 and a soap:Client fault, unlike a refused
    // ticket or a missing document, which come back as 200 with a code.
    EXPECT_EQ(r.Codigo, 500);
    EXPECT_EQ(CodigoFalla(r), QStringLiteral("soap:Client"));
    QDomDocument doc;
    // Compares a fragment, so the fault may say more than the table does. For the missing header
    // it's enough that the text names SOAPAction.
    EXPECT_TRUE(TextoDe(Cuerpo(r, doc), QStringLiteral("faultstring")).contains(QLatin1String(c.Texto)))
        << r.Cuerpo.toStdString();
  }
}

}  // namespace
