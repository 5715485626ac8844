// The fake's login service: a good signature issues a ticket; each broken rule is refused with
// the service's fault code.

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

// Sends login requests to the fake and checks the ticket granted or the fault code returned.
// Requests are built with In0, or signed by hand when the content itself has to be wrong, and go
// out through Login or Enviar; Ingresar serves where the login must be granted. The fake holds at
// most one valid ticket per service for the point of sale, and that state lasts through a test. So
// the refusals are sent first, and a login granted afterwards proves that none of them took the
// ticket.
class AfipLocalLogin : public AfipLocalPrueba {};

TEST_F(AfipLocalLogin, UnaFirmaBuenaRecibeUnTicketDeDoceHorasEnHoraArgentina) {
  const TTicketPrueba t = Ingresar(QStringLiteral("wsfe"));
  EXPECT_FALSE(t.Token.isEmpty());
  EXPECT_FALSE(t.Sign.isEmpty());
  // The strict option matters: by default Qt skips characters that are not Base64, and a damaged
  // token would still decode. The result converts to true only when decoding had no error.
  EXPECT_TRUE(QByteArray::fromBase64Encoding(t.Token.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
  // 10:15:30.250 UTC is 07:15:30.250 at UTC-3, under either time zone of the run.
  EXPECT_EQ(t.Generado, QStringLiteral("2024-03-15T07:15:30.250-03:00"));
  // Exactly twelve hours after the generation time, with the milliseconds and the offset kept.
  EXPECT_EQ(t.Vence, QStringLiteral("2024-03-15T19:15:30.250-03:00"));
  EXPECT_EQ((*afip)->Peticiones(QStringLiteral("loginCms")), 1);
}

TEST_F(AfipLocalLogin, LaRespuestaLlevaElTicketComoTextoEscapadoEnElEspacioDelServicio) {
  // Uses Login and not Ingresar because the raw response is needed here, with its headers and its
  // bytes.
  const TRespuestaHttp r = Login(In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV()));
  ASSERT_EQ(r.Codigo, 200);
  EXPECT_TRUE(r.Cabecera("Content-Type").startsWith("text/xml"));
  QDomDocument doc;
  const QDomElement respuesta = Cuerpo(r, doc).firstChildElement();
  EXPECT_EQ(respuesta.localName(), QStringLiteral("loginCmsResponse"));
  EXPECT_EQ(respuesta.namespaceURI(), QLatin1String(kWsaa));
  const QDomElement retorno = respuesta.firstChildElement();
  EXPECT_EQ(retorno.localName(), QStringLiteral("loginCmsReturn"));
  EXPECT_EQ(retorno.namespaceURI(), QLatin1String(kWsaa));
  // The ticket is text inside the element, not markup: no child elements.
  EXPECT_TRUE(retorno.firstChildElement().isNull());
  // text() gives the content with the escapes already undone, so it begins with the ticket's own
  // XML declaration.
  EXPECT_TRUE(
      retorno.text().startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>")));
  // Checks the raw bytes, because after parsing, a CDATA section would look the same as escaped
  // text.
  EXPECT_TRUE(r.Cuerpo.contains("&lt;loginTicketResponse"));
}

// Every refusal: what the point of sale sent and the fault code the service answers with.
TEST_F(AfipLocalLogin, CadaReglaRotaSeRechazaConSuCodigo) {
  const QDateTime ahora = Inicio();
  const QString pv = afip->CertificadoPV(), llave = afip->LlavePV();
  // Signs any content with the good certificate and key, so a refusal of these rows is due to the
  // content and not to who signed it.
  auto firmado = [&](const QByteArray& contenido) { return Base64EnLineas(Firmar(contenido, pv, llave)); };
  // Signed first and changed afterwards; in the other order the signature would match the altered
  // text. "<service>" is 9 characters long, so the index found plus 9 is the "w" of "wsfe".
  QByteArray alterado =
      Firmar(SolicitudTicket(QStringLiteral("wsfe"), ahora.addSecs(-600), ahora.addSecs(3600)), pv, llave);
  // The signed text sits inside the DER: one byte of "wsfe" changed breaks the content's digest.
  alterado[alterado.indexOf("<service>wsfe") + 9] = 'W';
  // Each row breaks one rule and leaves the rest in order. For example, the future request is
  // generated 120 s ahead but expires properly, and the expired one was generated 7200 s ago and
  // ran out 60 s ago.
  struct TCaso {
    const char* Nombre;
    QString In0;
    const char* Codigo;
  } casos[] = {
      {"certificado de otra autoridad", In0(QStringLiteral("wsfe"), afip->CertificadoAjeno(), afip->LlaveAjeno()),
       "ns1:cms.cert.untrusted"},
      {"certificado vencido", In0(QStringLiteral("wsfe"), afip->CertificadoVencido(), afip->LlaveVencido()),
       "ns1:cms.cert.expired"},
      {"atributos firmados", In0(QStringLiteral("wsfe"), pv, llave, true), "ns1:cms.bad"},
      {"contenido alterado", Base64EnLineas(alterado), "ns1:cms.sign.invalid"},
      {"no es Base64", QStringLiteral("esto*no*es*base64"), "ns1:cms.bad.base64"},
      {"no es un CMS", QString::fromLatin1(QByteArray("hola").toBase64()), "ns1:cms.bad"},
      {"generado en el futuro",
       firmado(SolicitudTicket(QStringLiteral("wsfe"), ahora.addSecs(120), ahora.addSecs(3600))),
       "ns1:xml.generationTime.invalid"},
      {"ya vencido", firmado(SolicitudTicket(QStringLiteral("wsfe"), ahora.addSecs(-7200), ahora.addSecs(-60))),
       "ns1:xml.expirationTime.expired"},
      {"servicio desconocido", In0(QStringLiteral("wsfacturas"), pv, llave), "ns1:coe.notAuthorized"},
      {"no es un loginTicketRequest", firmado("<?xml version=\"1.0\"?><otra/>"), "ns1:xml.bad"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Login(c.In0);
    // Whatever the rule, the status is 500; the fault code is what tells the refusals apart.
    EXPECT_EQ(r.Codigo, 500);
    EXPECT_EQ(CodigoFalla(r), QLatin1String(c.Codigo)) << r.Cuerpo.toStdString();
  }
  // None of them took a ticket: the point of sale still logs in.
  Ingresar(QStringLiteral("wsfe"));
}

TEST_F(AfipLocalLogin, UnSegundoIngresoMientrasElTicketValeSeRechazaPorServicio) {
  Ingresar(QStringLiteral("wsfe"));
  // Signed by the same certificate for the same service, with the clock not advanced, so the first
  // ticket is still in force.
  const TRespuestaHttp otra = Login(In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV()));
  EXPECT_EQ(CodigoFalla(otra), QStringLiteral("ns1:coe.alreadyAuthenticated"));
  QDomDocument doc;
  EXPECT_EQ(TextoDe(Cuerpo(otra, doc), QStringLiteral("faultstring")),
            QStringLiteral("El CEE ya posee un TA valido para el acceso al WSN solicitado"));
  // The registry's ticket is another service's: granted beside it.
  Ingresar(QStringLiteral("ws_sr_constancia_inscripcion"));
  // Once the first has expired, a new one is granted.
  reloj->Avanzar(12LL * 3600 * 1000 + 1);
  // The clock has moved 43,200,001 ms, one past the twelve hours, so the earlier ticket no longer
  // blocks the login.
  const TRespuestaHttp despues = Login(In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV()));
  EXPECT_EQ(despues.Codigo, 200) << despues.Cuerpo.toStdString();
}

TEST_F(AfipLocalLogin, DosIngresosALaVezSoloUnoRecibeTicket) {
  // Built once, before the threads start; they only read it, so all six send the same request.
  const QString in0 = In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV());
  secretos << in0.left(200);
  std::vector<std::thread> hilos;
  // Atomic because several threads may add to the same counter at the same moment.
  std::atomic<int> concedidos{0}, rechazados{0};
  for (int i = 0; i < 6; ++i)
    hilos.emplace_back([&] {
      // Each thread has its own request and its own client, so the race takes place in the fake
      // and not in the sending code.
      TPeticionHttp p;
      p.Metodo = "POST";
      p.Url = afip->UrlBase() + QLatin1String(kRutaLogin);
      p.ArchivoCA = (*afip)->ArchivoCA();
      p.Cuerpo = SobreLogin(in0);
      p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml"))
                  << qMakePair(QByteArray("SOAPAction"), QByteArray("\"\""));
      const TRespuestaHttp r = THttpCliente().Enviar(p);
      (r.Codigo == 200 ? concedidos : rechazados)++;
    });
  // The threads use locals of this test by reference, so they must end before it does, and before
  // the counters are read.
  for (auto& h : hilos) h.join();
  // Looking for a valid ticket and storing the new one must be a single step in the fake. If two
  // requests could both find none, this would count 2 and the refusals would not reach 5.
  EXPECT_EQ(concedidos.load(), 1);
  EXPECT_EQ(rechazados.load(), 5);
}

// The envelope is read as the service reads it.
TEST_F(AfipLocalLogin, UnSobreFueraDeReglaEsUnaFallaDelCliente) {
  // A good request: the first two rows wrap it wrongly, and the last line of the test shows that
  // it was acceptable all along.
  const QString in0 = In0(QStringLiteral("wsfe"), afip->CertificadoPV(), afip->LlavePV());
  secretos << in0.left(200);
  // The first row has a correct body and a wrong action; the others keep the action empty and
  // break the envelope, so each fault has one cause.
  struct TCaso {
    const char* Nombre;
    QByteArray Cuerpo;
    QByteArray Accion;
    const char* Codigo;
  } casos[] = {
      {"acción no vacía", SobreLogin(in0), "\"loginCms\"", "soapenv:Client"},
      {"in0 sin calificar",
       Sobre(QStringLiteral("<wsaa:loginCms><in0>%1</in0></wsaa:loginCms>").arg(in0),
             QStringLiteral(" xmlns:wsaa=\"%1\"").arg(QLatin1String(kWsaa))),
       "\"\"", "soapenv:Client"},
      {"otro espacio", Sobre(QStringLiteral("<w:loginCms xmlns:w=\"urn:otro\"><w:in0>x</w:in0></w:loginCms>")), "\"\"",
       "soapenv:Client"},
      {"otra operación",
       Sobre(QStringLiteral("<wsaa:logout/>"), QStringLiteral(" xmlns:wsaa=\"%1\"").arg(QLatin1String(kWsaa))), "\"\"",
       "soapenv:Client"},
      {"sobre de SOAP 1.2",
       QByteArray("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body/></e:Envelope>"), "\"\"",
       "soapenv:VersionMismatch"},
      {"XML mal formado", QByteArray("<soapenv:Envelope"), "\"\"", "soapenv:Client"},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const TRespuestaHttp r = Enviar(kRutaLogin, c.Cuerpo, c.Accion);
    EXPECT_EQ(r.Codigo, 500);
    EXPECT_EQ(CodigoFalla(r), QLatin1String(c.Codigo)) << r.Cuerpo.toStdString();
  }
  // A wrong content type is refused by the HTTP status, 415, and not with a 500 and a fault like
  // the rows above.
  EXPECT_EQ(Enviar(kRutaLogin, SobreLogin(in0), "\"\"", "application/soap+xml").Codigo, 415);
  // None of them took a ticket.
  EXPECT_EQ(Login(in0).Codigo, 200);
}

}  // namespace
