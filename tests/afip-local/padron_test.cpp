// The fake's registry A5: the seeded taxpayers, the shape of the answer (only the body element
// qualified, arrays embedded), and the registry ticket's checks.

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

// Queries the fake's taxpayer registry over HTTP and checks the answers element by element. SetUp
// logs in once for the registry service, Consultar sends one getPersona_v2 with that ticket or
// another, and Persona requires a granted answer and hands its personaReturn to the test.
// Consultar makes no assertion, so the tests that expect a fault use it directly. The ticket and
// the test clock are shared by the calls of one test, so a step that moves the clock past the
// expiry has to come last.
class AfipLocalPadron : public AfipLocalPrueba {
protected:
  void SetUp() override {
    // The base fixture is set up first because the login on the next line goes through it.
    AfipLocalPrueba::SetUp();
    ticket = Ingresar(QStringLiteral("ws_sr_constancia_inscripcion"));
  }
  // A null t means the fixture's own ticket. The ticket and the represented CUIT are separate
  // arguments, so a test can make one wrong and keep the other right.
  TRespuestaHttp Consultar(const QString& persona, const TTicketPrueba* t = nullptr,
                           const QString& representada = QString::fromLatin1(kCuitAfipLocal)) {
    const TTicketPrueba& k = t ? *t : ticket;
    return Enviar(kRutaA5, SobrePadron(k.Token, k.Sign, representada, persona), "\"\"");
  }
  // personaReturn of a granted answer.
  QDomElement Persona(const QString& cuit, QDomDocument& doc) {
    const TRespuestaHttp r = Consultar(cuit);
    // Only non-fatal checks fit here: gtest's ASSERT macros need a function returning void. After
    // a failure the method goes on and may return a null element, which is why callers assert on
    // isNull().
    EXPECT_EQ(r.Codigo, 200) << r.Cuerpo.toStdString();
    // The tree is parsed into the caller's document because the returned element is a handle into
    // it; doc has to live as long as the element is used.
    const QDomElement respuesta = Cuerpo(r, doc).firstChildElement();
    EXPECT_EQ(respuesta.localName(), QStringLiteral("getPersona_v2Response"));
    EXPECT_EQ(respuesta.namespaceURI(), QLatin1String(kA5));
    return respuesta.firstChildElement(QStringLiteral("personaReturn"));
  }
  // Counts direct children with that name, not deeper ones. A null padre gives 0, since
  // firstChildElement on a null element is null too, so a block missing from the answer needs no
  // special case.
  static int Cuantos(const QDomElement& padre, const QString& nombre) {
    int n = 0;
    for (QDomElement e = padre.firstChildElement(nombre); !e.isNull(); e = e.nextSiblingElement(nombre)) ++n;
    return n;
  }
  TTicketPrueba ticket;
};

TEST_F(AfipLocalPadron, LosElementosInterioresNoLlevanEspacioDeNombres) {
  QDomDocument doc;
  const QDomElement p = Persona(QStringLiteral("20123456786"), doc);
  ASSERT_FALSE(p.isNull());
  int vistos = 0;
  // A std::function, not auto, because the lambda calls itself by name. It captures vistos and
  // itself by reference, so it must not be used after this test body ends.
  std::function<void(const QDomElement&)> recorrer = [&](const QDomElement& e) {
    for (QDomElement h = e.firstChildElement(); !h.isNull(); h = h.nextSiblingElement()) {
      EXPECT_TRUE(h.namespaceURI().isEmpty()) << h.localName().toStdString();
      ++vistos;
      recorrer(h);
    }
  };
  // recorrer looks at the children of what it is given, so personaReturn itself needs its own
  // check.
  EXPECT_TRUE(p.namespaceURI().isEmpty());
  recorrer(p);
  // Guards against an empty pass: with no descendants the walk would run no expectation at all and
  // the test would still succeed.
  EXPECT_GT(vistos, 20);
  const QDomElement generales = p.firstChildElement(QStringLiteral("datosGenerales"));
  EXPECT_EQ(TextoDe(generales, QStringLiteral("nombre")), QStringLiteral("JUAN CARLOS"));
  EXPECT_EQ(TextoDe(generales, QStringLiteral("apellido")), QStringLiteral("PEREZ"));
  const QDomElement domicilio = generales.firstChildElement(QStringLiteral("domicilioFiscal"));
  EXPECT_EQ(TextoDe(domicilio, QStringLiteral("direccion")), QStringLiteral("AV CORRIENTES 1234 Piso:5 Dpto:A"));
  EXPECT_EQ(TextoDe(domicilio, QStringLiteral("descripcionProvincia")), QStringLiteral("CIUDAD AUTONOMA BUENOS AIRES"));
  EXPECT_EQ(Cuantos(p.firstChildElement(QStringLiteral("datosRegimenGeneral")), QStringLiteral("actividad")), 1);
}

// What the registry knows of each seeded taxpayer, as the client reads it.
TEST_F(AfipLocalPadron, CadaContribuyenteSembradoResponde) {
  // An empty string means the text must be missing or blank, and a 0 means no such activity. For
  // 20444444445 that is a surname, no activity in either regime and no tax.
  struct TCaso {
    const char* Cuit;
    const char* Apellido;
    const char* RazonSocial;
    int ActividadesGeneral;
    int ActividadesMonotributo;
    const char* Impuesto;  // one of the general regime's
    bool SoloError;
  } casos[] = {
      {"20123456786", "PEREZ", "", 1, 0, "IVA", false},
      {"30500000003", "", "DISTRIBUIDORA DEL SUR S.A.", 2, 0, "IVA", false},
      {"30546666669", "", "FUNDACION AYUDAR", 1, 0, "IVA EXENTO", false},
      {"27234567891", "GOMEZ", "", 0, 1, "", false},
      {"20444444445", "LOPEZ", "", 0, 0, "", false},
      {"30712345671", "", "ALMACEN DEMOSTRACION S.A.", 1, 0, "IVA", false},
      {"20333333334", "", "", 0, 0, "", true},
      {"20111111112", "", "", 0, 0, "", true},  // unknown
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Cuit);
    QDomDocument doc;
    const QDomElement p = Persona(QLatin1String(c.Cuit), doc);
    // Fatal on purpose: a null element would make the later reads fail one after another and hide
    // the cause.
    ASSERT_FALSE(p.isNull());
    if (c.SoloError) {
      QStringList partes;
      // The names of all children are collected, rather than errorConstancia looked up, so that a
      // datosGenerales sent beside the error makes the comparison fail.
      for (QDomElement e = p.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) partes << e.localName();
      EXPECT_EQ(partes, QStringList{QStringLiteral("errorConstancia")});
      const QDomElement error = p.firstChildElement();
      EXPECT_EQ(TextoDe(error, QStringLiteral("idPersona")), QLatin1String(c.Cuit));
      EXPECT_FALSE(TextoDe(error, QStringLiteral("error")).isEmpty());
      continue;
    }
    const QDomElement g = p.firstChildElement(QStringLiteral("datosGenerales"));
    // text() on a null element is an empty string, so a company's row passes with apellido either
    // absent or blank; razonSocial works the same way for a person.
    EXPECT_EQ(g.firstChildElement(QStringLiteral("apellido")).text(), QLatin1String(c.Apellido));
    EXPECT_EQ(g.firstChildElement(QStringLiteral("razonSocial")).text(), QString::fromUtf8(c.RazonSocial));
    EXPECT_EQ(TextoDe(g, QStringLiteral("idPersona")), QLatin1String(c.Cuit));
    const QDomElement general = p.firstChildElement(QStringLiteral("datosRegimenGeneral"));
    const QDomElement mono = p.firstChildElement(QStringLiteral("datosMonotributo"));
    EXPECT_EQ(Cuantos(general, QStringLiteral("actividad")), c.ActividadesGeneral);
    EXPECT_EQ(Cuantos(mono, QStringLiteral("actividad")), c.ActividadesMonotributo);
    QStringList impuestos;
    // When datosRegimenGeneral is absent, general is null, the loop does not run and the list
    // stays empty, which is what rows with an empty Impuesto expect.
    for (QDomElement i = general.firstChildElement(QStringLiteral("impuesto")); !i.isNull();
         i = i.nextSiblingElement(QStringLiteral("impuesto")))
      impuestos << TextoDe(i, QStringLiteral("descripcionImpuesto"));
    // Tests the first character of the string. A named tax has to be among those listed, others
    // being allowed; an empty one demands that the general regime lists none.
    if (*c.Impuesto) EXPECT_TRUE(impuestos.contains(QLatin1String(c.Impuesto))) << impuestos.join(',').toStdString();
    else EXPECT_TRUE(impuestos.isEmpty());
  }
  // One query per row, eight in all: the taxpayers answered with an error, and the unknown one,
  // count as well. The login of SetUp is counted under another operation.
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("getPersona_v2")), int(std::size(casos)));
}

TEST_F(AfipLocalPadron, UnTicketQueNoSirveEsUnaFalla) {
  // Possible beside the ticket from SetUp because a valid ticket blocks a second login for its own
  // service, not for another.
  const TTicketPrueba fe = Ingresar(QStringLiteral("wsfe"));
  // Pairs a made-up token with the genuine sign, so the token is the part that cannot match.
  const TTicketPrueba inventado{QStringLiteral("dG9rZW4="), ticket.Sign, {}, {}};
  struct TCaso {
    const char* Nombre;
    const TTicketPrueba* Ticket;
    QString Representada;
  } casos[] = {
      {"ticket de factura electrónica", &fe, QString::fromLatin1(kCuitAfipLocal)},
      {"token inventado", &inventado, QString::fromLatin1(kCuitAfipLocal)},
      {"otra CUIT representada", &ticket, QStringLiteral("20123456786")},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The taxpayer asked for is one the registry answers normally, so the fault comes from the
    // ticket or from the represented CUIT.
    const TRespuestaHttp r = Consultar(QStringLiteral("20123456786"), c.Ticket, c.Representada);
    EXPECT_EQ(r.Codigo, 500);
    EXPECT_EQ(CodigoFalla(r), QStringLiteral("soap:Server")) << r.Cuerpo.toStdString();
  }
  // Twelve hours are 43,200,000 ms; the extra one goes past the expiry. This comes last because
  // the fixture's ticket is useless from here on.
  reloj->Avanzar(12LL * 3600 * 1000 + 1);
  EXPECT_EQ(CodigoFalla(Consultar(QStringLiteral("20123456786"))), QStringLiteral("soap:Server"));
}

TEST_F(AfipLocalPadron, ElementosCalificadosOAccionNoVaciaSonFallasDelCliente) {
  const QString a5 = QLatin1String(kA5);
  // Carries the same credentials and taxpayer as the good envelope below, but with the prefix on
  // the inner elements as well as on the operation.
  const QByteArray calificado = Sobre(
      QStringLiteral(
          "<a5:getPersona_v2><a5:token>%1</a5:token><a5:sign>%2</a5:sign><a5:cuitRepresentada>%3</a5:cuitRepresentada>"
          "<a5:idPersona>20123456786</a5:idPersona></a5:getPersona_v2>")
          .arg(ticket.Token, ticket.Sign, QString::fromLatin1(kCuitAfipLocal)),
      QStringLiteral(" xmlns:a5=\"%1\"").arg(a5));
  EXPECT_EQ(CodigoFalla(Enviar(kRutaA5, calificado, "\"\"")), QStringLiteral("soap:Client"));
  const QByteArray bueno =
      SobrePadron(ticket.Token, ticket.Sign, QString::fromLatin1(kCuitAfipLocal), QStringLiteral("20123456786"));
  // The body is the good one; the action is the namespace plus the operation name, the form the
  // wsfe calls use, and this service refuses it.
  EXPECT_EQ(CodigoFalla(Enviar(kRutaA5, bueno, "\"" + QByteArray(kA5) + "getPersona_v2\"")),
            QStringLiteral("soap:Client"));
  // The control: the same bytes with the empty action are granted, so the refusal above was due to
  // the action.
  EXPECT_EQ(Enviar(kRutaA5, bueno, "\"\"").Codigo, 200);
}

}  // namespace
