// The taxpayer registry A5's binding over a real HTTP server on 127.0.0.1 answering canned
// envelopes: only the body element qualified, arrays embedded, simple arrays, date-times, the
// empty SOAP action, and the answers as the registry lookup reads them.
#include "einvoice/personaServiceA5_prod.h"
#include "einvoice/personaServiceA5_prod_proxy.h"
#include "einvoice/uservicios_afip.h"
#include "settings/variables_configuracion.h"
#include "tests/support/ajustes_prueba.h"
#include "tests/support/servidor_soap_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <QTimeZone>

namespace a5 = personaServiceA5_prod;

namespace {

// Builds the exact bytes a request must have, since the tests compare the whole body and not its
// parsed content. A space between elements, another prefix or a missing newline after the closing
// tag would make the comparison fail.
QByteArray SobrePeticion(const QByteArray& cuerpo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<soap:Body>" +
         cuerpo + "</soap:Body></soap:Envelope>\n";
}

// The registry's answer: the body element under a prefix, the inner elements in no namespace.
QByteArray Respuesta(const QByteArray& operacion, const QByteArray& contenido) {
  // The prefix is ns2 where the requests use ns1, so the reader has to match the namespace and not
  // the prefix. For "dummy" with empty content this gives a dummyResponse element with nothing
  // inside.
  return SobreRespuestaSoap("<ns2:" + operacion + "Response xmlns:ns2=\"http://a5.soap.ws.server.puc.sr/\">" +
                            contenido + "</ns2:" + operacion + "Response>");
}

// Expected instants are built in UTC because QDateTime compares instants and not their written
// form. A text with -03:00 is therefore expected three hours later here: 12:00 becomes 15:00.
QDateTime Utc(int a, int m, int d, int h, int min, int s, int ms = 0) {
  return QDateTime(QDate(a, m, d), QTime(h, min, s, ms), QTimeZone::utc());
}

// A company in the general regime, with two activities, its VAT and income tax, and what the
// lookup never reads.
const QByteArray kEmpresa =
    "<personaReturn>"
    "<datosGenerales><caracterizacion><descripcionCaracterizacion>EMPLEADOR</descripcionCaracterizacion>"
    "<idCaracterizacion>19</idCaracterizacion><periodo>201501</periodo></caracterizacion>"
    "<caracterizacion><descripcionCaracterizacion>PYME</descripcionCaracterizacion><idCaracterizacion>280"
    "</idCaracterizacion></caracterizacion>"
    "<dependencia><descripcionDependencia>AGENCIA 3</descripcionDependencia><idDependencia>3</idDependencia></dependencia>"
    "<domicilioFiscal><codPostal>1425</codPostal><descripcionProvincia>CIUDAD AUTONOMA BUENOS AIRES</descripcionProvincia>"
    "<direccion>AV SANTA FE 1234 Piso:3</direccion><idProvincia>0</idProvincia><localidad>PALERMO</localidad>"
    "<tipoDomicilio>FISCAL</tipoDomicilio></domicilioFiscal>"
    "<esSucesion>NO</esSucesion><estadoClave>ACTIVO</estadoClave>"
    "<fechaContratoSocial>2015-06-01T12:00:00-03:00</fechaContratoSocial>"
    "<idPersona>30500000003</idPersona><mesCierre>12</mesCierre><razonSocial>EMPRESA DEMO S.A.</razonSocial>"
    "<tipoClave>CUIT</tipoClave><tipoPersona>JURIDICA</tipoPersona></datosGenerales>"
    "<datosRegimenGeneral>"
    "<actividad><descripcionActividad>VENTA AL POR MENOR</descripcionActividad><idActividad>477190</idActividad>"
    "<nomenclador>883</nomenclador><orden>1</orden><periodo>201506</periodo></actividad>"
    "<actividad><descripcionActividad>SERVICIOS DE EXPENDIO DE COMIDAS</descripcionActividad>"
    "<idActividad>561011</idActividad><nomenclador>883</nomenclador><orden>2</orden><periodo>201801</periodo></actividad>"
    "<impuesto><descripcionImpuesto>IVA</descripcionImpuesto><idImpuesto>30</idImpuesto><periodo>201506</periodo></impuesto>"
    "<impuesto><descripcionImpuesto>GANANCIAS SOCIEDADES</descripcionImpuesto><idImpuesto>10</idImpuesto></impuesto>"
    "<regimen><descripcionRegimen>RETENCIONES</descripcionRegimen><idImpuesto>217</idImpuesto><idRegimen>116</idRegimen>"
    "<periodo>201506</periodo><tipoRegimen>RETENCION</tipoRegimen></regimen>"
    "</datosRegimenGeneral>"
    "<metadata><fechaHora>2024-03-05T10:15:30.123-03:00</fechaHora><servidor>setiwsh2</servidor></metadata>"
    "</personaReturn>";

// Gives each test a freshly registered A5 binding whose host is a local server. The tests set the
// server's answer first, then create a proxy and call it.
class PadronA5Sobres : public ::testing::Test {
protected:
  void SetUp() override {
    // Registrations outlive a test, so those left by an earlier one are dropped before the A5
    // types and description are declared again.
    OlvidarServiciosSoap();
    RegistrarTiposPadronA5();
    RegistrarDescripcionPadronA5();
    // The host is set here, before a test creates its proxy, so that the proxy's address leads to
    // the local server and not to the real registry.
    ServidorPadronA5 = m_servidor.Url();
  }
  // Leaves nothing registered for the tests that run after this one in the same process.
  void TearDown() override { OlvidarServiciosSoap(); }

  // Members are destroyed in reverse order, so the server goes first and the settings object
  // outlives it. Both are still alive when TearDown runs.
  TAjustesDePrueba m_ajustes;
  TServidorSoapPrueba m_servidor;
};

}  // namespace

// Compares three requests byte by byte with the expected envelope: one with every field set, one
// with empty texts and a repeated number, and one with no fields at all.
TEST_F(PadronA5Sobres, SobresDorados) {
  struct Caso {
    const char* Nombre;
    // Fills the request and sends it. What comes back is discarded, because this test looks at
    // what reached the server.
    std::function<void(PersonaServiceA5&)> Llamar;
    QByteArray Cuerpo;
  };
  const Caso casos[] = {
      {"getPersona_v2",
       [](PersonaServiceA5& s) {
         a5::getPersona_v2 p;
         p.token = QStringLiteral("TOKEN");
         p.sign = QStringLiteral("SIGN");
         // An eleven-digit number such as 30712345671 is beyond the 2147483647 of a signed 32-bit
         // integer, so both numbers need 64 bits all the way to the wire.
         p.cuitRepresentada = 30712345671;
         p.idPersona = 20123456786;
         (void)s.getPersona_v2(p);
       },
       "<ns1:getPersona_v2 xmlns:ns1=\"http://a5.soap.ws.server.puc.sr/\"><token>TOKEN</token><sign>SIGN</sign>"
       "<cuitRepresentada>30712345671</cuitRepresentada><idPersona>20123456786</idPersona></ns1:getPersona_v2>"},
      // The required texts even when empty; the numbers as simple items, repeated in the parent.
      {"getPersonaList_v2",
       [](PersonaServiceA5& s) {
         // token and sign stay unset on purpose and must still appear as empty elements, ahead of
         // the numbers.
         a5::getPersonaList_v2 p;
         p.cuitRepresentada = 30712345671;
         // Two numbers are needed to see the embedded style: they go out as two idPersona siblings
         // directly under the body element, with no element around the pair.
         p.idPersona.Agregar(20123456786);
         p.idPersona.Agregar(30500000003);
         (void)s.getPersonaList_v2(p);
       },
       "<ns1:getPersonaList_v2 xmlns:ns1=\"http://a5.soap.ws.server.puc.sr/\"><token></token><sign></sign>"
       "<cuitRepresentada>30712345671</cuitRepresentada><idPersona>20123456786</idPersona>"
       "<idPersona>30500000003</idPersona></ns1:getPersonaList_v2>"},
      {"dummy", [](PersonaServiceA5& s) { (void)s.dummy({}); },
       "<ns1:dummy xmlns:ns1=\"http://a5.soap.ws.server.puc.sr/\"/>"},
  };
  for (const Caso& c : casos) {
    // The cases share the same assertions, so the operation's name is added to a failure message
    // to tell which one broke.
    SCOPED_TRACE(c.Nombre);
    // The answer has to be in place before the call. An empty response element named after the
    // operation is enough for the call to return without throwing.
    m_servidor.Responder(Respuesta(c.Nombre, QByteArray()));
    // The temporary proxy lives until the end of this statement, which covers the whole call, and
    // each case starts with a new one.
    c.Llamar(*CrearProxyPadronA5());
    const TPeticionSoapRecibida p = m_servidor.Ultima();
    EXPECT_EQ(p.Ruta, "/sr-padron/webservices/personaServiceA5");
    EXPECT_EQ(p.TipoContenido, "text/xml; charset=utf-8");
    // The header's value is two quote characters, which is how SOAP 1.1 writes an empty action. A
    // missing header or a value of no length would not match.
    EXPECT_EQ(p.Accion, "\"\"");
    EXPECT_EQ(p.Cuerpo, SobrePeticion(c.Cuerpo));
    // An empty result means that xmllint found nothing wrong. This check is independent of the one
    // above, which would also pass if the expected text itself were malformed.
    EXPECT_EQ(FallaXmllintPrueba(p.Cuerpo), QString());
  }
}

// Feeds canned answers through a real call and checks the objects that come out. The requests are
// empty because the server's answer does not depend on them.
TEST_F(PadronA5Sobres, LecturaDeRespuestas) {
  struct Caso {
    const char* Nombre;
    QByteArray Respuesta;
    // Makes the call as well as the checks, since the operation and the result type differ from
    // case to case.
    std::function<void(PersonaServiceA5&)> Comprobar;
  };
  const Caso casos[] = {
      {"una empresa del régimen general, con dos actividades", Respuesta("getPersona_v2", kEmpresa),
       [](PersonaServiceA5& s) {
         // Keeps its own personaReturn, so the references taken below stay valid after the
         // response object that held it is gone.
         const a5::personaReturn r = s.getPersona_v2({}).personaReturn;
         const a5::datosGenerales& g = r.datosGenerales;
         EXPECT_EQ(g.razonSocial, "EMPRESA DEMO S.A.");
         // A company has no surname element, and a missing text reads as empty. Qt treats null and
         // empty strings as equal, so this does not tell them apart.
         EXPECT_EQ(g.apellido, QString());
         EXPECT_EQ(g.idPersona, 30500000003);
         EXPECT_EQ(g.mesCierre, 12);
         EXPECT_EQ(g.domicilioFiscal.direccion, "AV SANTA FE 1234 Piso:3");
         EXPECT_EQ(g.domicilioFiscal.localidad, "PALERMO");
         EXPECT_EQ(g.domicilioFiscal.descripcionProvincia, "CIUDAD AUTONOMA BUENOS AIRES");
         EXPECT_EQ(g.dependencia.idDependencia, 3);
         // A failed ASSERT leaves just this lambda, before Item(1) is reached on a shorter array;
         // the loop then goes on with the next case.
         ASSERT_EQ(g.caracterizacion.Longitud(), 2);
         EXPECT_EQ(g.caracterizacion.Item(1).idCaracterizacion, 280);
         // 12:00 at -03:00 is 15:00 UTC, so the offset has to be applied and not dropped.
         EXPECT_EQ(g.fechaContratoSocial, Utc(2015, 6, 1, 15, 0, 0));
         // The answer has no such element: a missing date-time reads as an invalid QDateTime and
         // not as some default day.
         EXPECT_FALSE(g.fechaFallecimiento.isValid());

         const a5::datosRegimenGeneral& rg = r.datosRegimenGeneral;
         ASSERT_EQ(rg.actividad.Longitud(), 2);
         EXPECT_EQ(rg.actividad.Item(0).idActividad, 477190);
         EXPECT_EQ(rg.actividad.Item(1).descripcionActividad, "SERVICIOS DE EXPENDIO DE COMIDAS");
         ASSERT_EQ(rg.impuesto.Longitud(), 2);
         EXPECT_EQ(rg.impuesto.Item(0).descripcionImpuesto, "IVA");
         // One regimen element still makes an array, of length 1. Nothing in the XML marks it as
         // one; the binding's description does.
         ASSERT_EQ(rg.regimen.Longitud(), 1);
         EXPECT_EQ(rg.regimen.Item(0).idRegimen, 116);
         // Neither datosMonotributo nor errorConstancia is in the answer, yet both objects exist
         // with empty arrays, so callers can read through them without a null check.
         EXPECT_EQ(r.datosMonotributo.actividad.Longitud(), 0);
         EXPECT_EQ(r.errorConstancia.error.Longitud(), 0);

         // The fraction must survive together with the offset: 10:15:30.123 at -03:00 is
         // 13:15:30.123 UTC.
         EXPECT_EQ(r.metadata.fechaHora, Utc(2024, 3, 5, 13, 15, 30, 123));
         EXPECT_EQ(r.metadata.servidor, "setiwsh2");
       }},
      {"solo errorConstancia: datos vacíos y arreglos vacíos",
       Respuesta("getPersona_v2",
                 "<personaReturn><errorConstancia><apellido>PEREZ</apellido>"
                 "<error>La CUIT no tiene domicilio fiscal registrado</error>"
                 "<error>El contribuyente no registra impuestos activos</error>"
                 "<idPersona>20222222223</idPersona><nombre>JUAN</nombre></errorConstancia>"
                 "<metadata><fechaHora>2024-03-05T10:15:30-03:00</fechaHora></metadata></personaReturn>"),
       [](PersonaServiceA5& s) {
         // The answer has no datosGenerales at all. The texts below, including those of the
         // address nested in it, must read as empty instead of failing.
         const a5::personaReturn r = s.getPersona_v2({}).personaReturn;
         EXPECT_EQ(r.datosGenerales.nombre, QString());
         EXPECT_EQ(r.datosGenerales.apellido, QString());
         EXPECT_EQ(r.datosGenerales.razonSocial, QString());
         EXPECT_EQ(r.datosGenerales.domicilioFiscal.direccion, QString());
         EXPECT_EQ(r.datosGenerales.domicilioFiscal.localidad, QString());
         EXPECT_EQ(r.datosGenerales.domicilioFiscal.descripcionProvincia, QString());
         EXPECT_EQ(r.datosMonotributo.actividad.Longitud(), 0);
         EXPECT_EQ(r.datosRegimenGeneral.actividad.Longitud(), 0);
         EXPECT_EQ(r.datosRegimenGeneral.impuesto.Longitud(), 0);
         // Repeated error elements are gathered into one array of texts in document order, so the
         // second message is Item(1).
         ASSERT_EQ(r.errorConstancia.error.Longitud(), 2);
         EXPECT_EQ(r.errorConstancia.error.Item(1), "El contribuyente no registra impuestos activos");
         EXPECT_EQ(r.errorConstancia.idPersona, 20222222223);
         EXPECT_EQ(r.metadata.fechaHora, Utc(2024, 3, 5, 13, 15, 30));
       }},
      {"un monotributista con sociedad: objetos sueltos y fechas sin desplazamiento",
       Respuesta(
           "getPersona",
           "<personaReturn><datosGenerales><apellido>GOMEZ</apellido><nombre>ANA</nombre></datosGenerales>"
           "<datosMonotributo><actividad><idActividad>620100</idActividad></actividad>"
           "<actividadMonotributista><descripcionActividad>SERVICIOS DE CONSULTORES</descripcionActividad>"
           "<idActividad>620100</idActividad></actividadMonotributista>"
           "<categoriaMonotributo><descripcionCategoria>D LOCACIONES</descripcionCategoria><idCategoria>23"
           "</idCategoria></categoriaMonotributo>"
           "<componenteDeSociedad><ffRelacion>2019-01-01T00:00:00</ffRelacion>"
           "<idPersonaAsociada>30500000003</idPersonaAsociada><tipoComponente>SOCIO</tipoComponente>"
           "</componenteDeSociedad>"
           "<impuesto><descripcionImpuesto>MONOTRIBUTO</descripcionImpuesto><idImpuesto>20</idImpuesto></impuesto>"
           "</datosMonotributo><errorRegimenGeneral><error>No inscripto</error><mensaje>Sin datos</mensaje>"
           "</errorRegimenGeneral></personaReturn>"),
       [](PersonaServiceA5& s) {
         // The operation called has to be the one the answer was built for: a getPersonaResponse
         // element is not what getPersona_v2 looks for.
         const a5::personaReturn r = s.getPersona({}).personaReturn;
         EXPECT_EQ(r.datosGenerales.apellido, "GOMEZ");
         const a5::datosMonotributo& m = r.datosMonotributo;
         ASSERT_EQ(m.actividad.Longitud(), 1);
         // actividad is an array and actividadMonotributista a single object, although both hold
         // the same kind of content in this answer.
         EXPECT_EQ(m.actividadMonotributista.descripcionActividad, "SERVICIOS DE CONSULTORES");
         EXPECT_EQ(m.categoriaMonotributo.idCategoria, 23);
         ASSERT_EQ(m.componenteDeSociedad.Longitud(), 1);
         // A date-time without an offset is taken as UTC. Midnight stays midnight and the day does
         // not move with the machine's time zone.
         EXPECT_EQ(m.componenteDeSociedad.Item(0).ffRelacion, Utc(2019, 1, 1, 0, 0, 0));
         EXPECT_FALSE(m.componenteDeSociedad.Item(0).ffVencimiento.isValid());
         EXPECT_EQ(m.componenteDeSociedad.Item(0).idPersonaAsociada, 30500000003);
         ASSERT_EQ(m.impuesto.Longitud(), 1);
         EXPECT_EQ(r.datosRegimenGeneral.actividad.Longitud(), 0);
         // Within one object, error is an array of texts while mensaje is a single text, so the
         // two are read in different ways.
         ASSERT_EQ(r.errorRegimenGeneral.error.Longitud(), 1);
         EXPECT_EQ(r.errorRegimenGeneral.mensaje, "Sin datos");
       }},
      {"una lista de personas",
       Respuesta("getPersonaList_v2",
                 "<personaListReturn><metadata><servidor>setiwsh2</servidor></metadata>"
                 "<persona><datosGenerales><razonSocial>EMPRESA DEMO S.A.</razonSocial></datosGenerales></persona>"
                 "<persona><errorConstancia><error>No existe persona con ese Id</error></errorConstancia></persona>"
                 "</personaListReturn>"),
       [](PersonaServiceA5& s) {
         const a5::personaListReturn r = s.getPersonaList_v2({}).personaListReturn;
         EXPECT_EQ(r.metadata.servidor, "setiwsh2");
         // The metadata element comes before the people and must not count as one of them. The two
         // persona elements keep their document order.
         ASSERT_EQ(r.persona.Longitud(), 2);
         EXPECT_EQ(r.persona.Item(0).datosGenerales.razonSocial, "EMPRESA DEMO S.A.");
         // This entry carries an error and no general data, so one person's failure travels inside
         // the list and does not make the whole call fail.
         EXPECT_EQ(r.persona.Item(1).errorConstancia.error.Longitud(), 1);
       }},
      {"dummy: su elemento return",
       Respuesta("dummy",
                 "<return><appserver>OK</appserver><authserver>OK</authserver><dbserver>OK</dbserver></return>"),
       [](PersonaServiceA5& s) {
         // The element is called return, a reserved word in C++, so the field has a trailing
         // underscore while the name on the wire stays as it is.
         const a5::dummyReturn r = s.dummy({}).return_;
         EXPECT_EQ(r.appserver, "OK");
         EXPECT_EQ(r.authserver, "OK");
         EXPECT_EQ(r.dbserver, "OK");
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    m_servidor.Responder(c.Respuesta);
    // The lambda both calls and checks, so the answer set on the line above must already be in
    // place.
    c.Comprobar(*CrearProxyPadronA5());
  }
}

// The five methods in the service's order, each its own operation; the address is the production
// one whatever the e-invoicing point of sale's flag says.
TEST_F(PadronA5Sobres, CadaOperacionYSuDireccion) {
  // The lists are compared in order, so moving an operation in the binding's description fails
  // here even if none is lost.
  EXPECT_EQ(OperacionesPadronA5(),
            QStringList({"getPersona", "getPersonaList", "getPersona_v2", "dummy", "getPersonaList_v2"}));
  EXPECT_EQ(RecursoDescripcionServicio(QStringLiteral("PersonaServiceA5")), "PERSONASERVICEA5_PROD");
  // The answer is computed from the request, so that one handler serves the five operations. The
  // name starts five characters after the start of "<ns1:" and ends at the next space: "<ns1:dummy
  // xmlns" gives "dummy".
  m_servidor.Responder([](const TPeticionSoapRecibida& p) {
    const int inicio = p.Cuerpo.indexOf("<ns1:") + 5;
    const QByteArray op = p.Cuerpo.mid(inicio, p.Cuerpo.indexOf(' ', inicio) - inicio);
    // Holds the three kinds of result side by side. Each response type picks the element it knows
    // and skips the other two.
    return Respuesta(op,
                     "<personaReturn><datosGenerales><idPersona>7</idPersona></datosGenerales></personaReturn>"
                     "<personaListReturn><persona/></personaListReturn><return><appserver>OK</appserver></return>");
  });
  // Each lambda returns true when a value from the answer arrived: the number 7, a list of one
  // person or the text OK. Those differ from what an unread, empty result would hold.
  const std::vector<std::pair<const char*, std::function<bool(PersonaServiceA5&)>>> llamadas = {
      {"getPersona", [](PersonaServiceA5& s) { return s.getPersona({}).personaReturn.datosGenerales.idPersona == 7; }},
      {"getPersonaList",
       [](PersonaServiceA5& s) { return s.getPersonaList({}).personaListReturn.persona.Longitud() == 1; }},
      {"getPersona_v2",
       [](PersonaServiceA5& s) { return s.getPersona_v2({}).personaReturn.datosGenerales.idPersona == 7; }},
      {"dummy", [](PersonaServiceA5& s) { return s.dummy({}).return_.appserver == "OK"; }},
      {"getPersonaList_v2",
       [](PersonaServiceA5& s) { return s.getPersonaList_v2({}).personaListReturn.persona.Longitud() == 1; }},
  };
  RegistrarServicioWSFEv1(false);  // the point of sale in homologation: the registry stays put
  // One proxy makes the five calls here, which also shows that it can be used again. It is created
  // after the switch above, so a wrong dependence on that switch would show in its address.
  auto proxy = CrearProxyPadronA5();
  // The cast to a reference throws std::bad_cast if the factory returns another class. The address
  // is the configured host followed by the service's path.
  EXPECT_EQ(dynamic_cast<TPersonaServiceA5_Proxy&>(*proxy).Transporte(),
            "HTTP:address=" + m_servidor.Url() + "/sr-padron/webservices/personaServiceA5");
  for (const auto& [op, llamar] : llamadas) {
    SCOPED_TRACE(op);
    EXPECT_TRUE(llamar(*proxy)) << "la respuesta no se leyó";
    const TPeticionSoapRecibida p = m_servidor.Ultima();
    EXPECT_EQ(p.Accion, "\"\"");
    // The searched text stops at the quote that closes the namespace, so it fits a body element
    // with children as well as an empty one such as dummy's.
    EXPECT_TRUE(
        p.Cuerpo.contains("<soap:Body><ns1:" + QByteArray(op) + " xmlns:ns1=\"http://a5.soap.ws.server.puc.sr/\""))
        << p.Cuerpo.constData();
  }
  // The server is new for this test, so five requests for five calls means that nothing else was
  // fetched and nothing was sent twice.
  EXPECT_EQ(m_servidor.Peticiones().size(), 5u);
}
