// The login service's answer as the login reads it, from a canned SOAP server: the ticket among
// whitespace and unknown elements, an answer without credentials, one that is no XML and one
// with a document type declaration; the credentials an unreadable answer quotes never reach the
// error or the log.
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/sesion_afip_prueba.h"

namespace {

class UafipRespuesta : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    ServidorWSAAProduccion = Soap.Url();
    RegistrarServicios();
  }
  // loginCmsResponse around a ticket text, escaped as the service sends it.
  void ResponderTicket(const QString& ticket) {
    Soap.Responder(
        SobreRespuestaSoap("<loginCmsResponse xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\">"
                           "<loginCmsReturn>" +
                           ticket.toHtmlEscaped().toUtf8() + "</loginCmsReturn></loginCmsResponse>"));
  }
  static QString ErrorFE() {
    try {
      (void)IniciarSesionFE();
    } catch (const EErrorTokenSign& e) {
      return e.Mensaje();
    }
    return QString();
  }

  TServidorSoapPrueba Soap;
};

}  // namespace

TEST_F(UafipRespuesta, ElTicketEntreEspaciosYElementosDesconocidos) {
  ResponderTicket(
      QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<loginTicketResponse version=\"1.0\">\n  <header>\n    <source>CN=wsaa</source>\n"
                     "    <expirationTime>2024-05-11T01:15:30.250-03:00</expirationTime>\n  </header>\n"
                     "  <credentials>\n    <token>TOKEN-DE-LA-RESPUESTA-1234</token>\n"
                     "    <sign>SIGN-DE-LA-RESPUESTA-5678</sign>\n  </credentials>\n"
                     "  <otro>x</otro>\n</loginTicketResponse>\n"));
  ASSERT_TRUE(IniciarSesionFE());
  EXPECT_EQ(TokenFE(), "TOKEN-DE-LA-RESPUESTA-1234");
  EXPECT_EQ(SignFE(), "SIGN-DE-LA-RESPUESTA-5678");
  EXPECT_EQ(AFIPEXPIRATION, "2024-05-11T01:15:30.250-03:00");
  // One POST to the login service, its in0 the signed request.
  ASSERT_EQ(Soap.Peticiones().size(), 1u);
  EXPECT_EQ(Soap.Ultima().Ruta, "/ws/services/LoginCms");
  EXPECT_TRUE(Soap.Ultima().Cuerpo.contains("in0"));
}

TEST_F(UafipRespuesta, RespuestasQueNoDanUnTicket) {
  const struct {
    const char* caso;
    QString ticket;
    QString error;
  } casos[] = {
      {"sin credenciales",
       QStringLiteral("<loginTicketResponse><header><expirationTime>2024-05-11T01:15:30.250-03:00</expirationTime>"
                      "</header></loginTicketResponse>"),
       QStringLiteral(
           "Error al Obtener Token y Sign ARCA: No se pudo obtener token y sign para la Factura Electrónica. ")},
      {"credenciales vacías",
       QStringLiteral("<loginTicketResponse><header><expirationTime>2024-05-11T01:15:30.250-03:00</expirationTime>"
                      "</header><credentials><token></token><sign>s</sign></credentials></loginTicketResponse>"),
       QStringLiteral(
           "Error al Obtener Token y Sign ARCA: No se pudo obtener token y sign para la Factura Electrónica. ")},
      {"cortada con sus credenciales",
       QStringLiteral(
           "<loginTicketResponse><credentials><token>TOKEN-CORTADO-ABCDEFGH</token><sign>SIGN-CORTADO-IJKLMN"),
       QStringLiteral("Error al Obtener Token y Sign ARCA: La respuesta del servicio de acceso no es XML válido")},
      {"con declaración de tipo",
       QStringLiteral("<!DOCTYPE t [<!ENTITY a \"aaaa\">]><loginTicketResponse><credentials><token>&a;</token>"
                      "<sign>s</sign></credentials></loginTicketResponse>"),
       QStringLiteral("Error al Obtener Token y Sign ARCA: La respuesta del servicio de acceso trae una declaración")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ResponderTicket(c.ticket);
    OlvidarTicketsAFIP();
    const QString error = ErrorFE();
    EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("TOKEN-CORTADO"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("SIGN-CORTADO"))) << error.toStdString();
    EXPECT_TRUE(AFIPTOKEN.isEmpty());
    EXPECT_TRUE(TokenFE().isEmpty());
  }
  // What the answer quoted is in the error, its credentials blanked (the open sign to the end).
  EXPECT_TRUE(EnLog(QStringLiteral(" (<loginTicketResponse><credentials><token></token><sign>")));
  Secreto(QStringLiteral("TOKEN-CORTADO-ABCDEFGH"));
  Secreto(QStringLiteral("SIGN-CORTADO-IJKLMN"));
}
