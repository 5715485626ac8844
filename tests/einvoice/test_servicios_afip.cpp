// The registry of the tax authority's services: which endpoint each registration chooses, what a
// proxy keeps, and the descriptions the bindings declare.
#include "einvoice/loginCMS_prod.h"
#include "einvoice/loginCMS_prod_proxy.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "settings/variables_configuracion.h"
#include "tests/support/servidor_http.h"
#include "tests/support/textos_gtest.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// A login service on loopback that counts what it is sent.
class ServiciosAfipServidorLogin {
public:
  // The route is added before the server starts, so the first request already finds it. The
  // handler captures this object, which therefore has to stay where it is while the server runs.
  ServiciosAfipServidorLogin() {
    m_servidor.Servidor().Post("/ws/services/LoginCms", [this](const httplib::Request&, httplib::Response& res) {
      // The handler runs on a thread of the HTTP server while the test reads the count from its
      // own, hence the atomic.
      ++m_peticiones;
      res.set_content("<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body>"
                      "<loginCmsResponse xmlns=\"http://wsaa.view.sua.dvadac.desein.afip.gov\">"
                      "<loginCmsReturn>ok</loginCmsReturn></loginCmsResponse></e:Body></e:Envelope>",
                      "text/xml");
    });
    m_servidor.Iniciar();
  }
  // Gives the host and port without the login's path, which is the form the host settings take;
  // the path is added when the address is built.
  QString Base() const { return m_servidor.Url(QString()); }
  int Peticiones() const { return m_peticiones; }

private:
  TServidorHttpPrueba m_servidor;
  std::atomic<int> m_peticiones{0};
};

// The host settings and the service registrations are shared by the whole process. Both are reset
// before and after each test, so no test sees another's endpoint.
class ServiciosAfip : public ::testing::Test {
protected:
  void SetUp() override {
    RestablecerAjustes();
    OlvidarServiciosSoap();
  }
  void TearDown() override {
    RestablecerAjustes();
    OlvidarServiciosSoap();
  }
  // Takes the interface and not the concrete proxy, so it works with what either form of the
  // factory returns. The text "ok" proves that the answer was also read, not just the request
  // sent.
  static QString Ingresar(LoginCMS& proxy) {
    loginCms_Type p;
    p.in0 = QStringLiteral("eA==");
    return proxy.loginCms(p).loginCmsReturn;
  }
};

}  // namespace

TEST_F(ServiciosAfip, ElLoginVaAlEndpointRegistradoYCadaProxyGuardaElSuyo) {
  // Two servers with their own counters show where each call went, which the answer cannot tell
  // because both send the same one.
  ServiciosAfipServidorLogin produccion, homologacion;
  ServidorWSAAProduccion = produccion.Base();
  ServidorWSAAHomologacion = homologacion.Base() + "/";  // a trailing slash is no part of the path
  InstalarGanchosFacturaElectronica();
  EXPECT_EQ(DireccionLoginCMS(), produccion.Base() + "/ws/services/LoginCms");

  RegistrarServicioLoginCMS(false);
  EXPECT_EQ(DireccionLoginCMS(), homologacion.Base() + "/ws/services/LoginCms");
  // The empty address in the longer form of the factory means the registered one, which at this
  // point is homologation.
  auto antes = CrearProxyLoginCMS(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), QString());
  EXPECT_EQ(Ingresar(*antes), "ok");
  EXPECT_EQ(homologacion.Peticiones(), 1);
  EXPECT_EQ(produccion.Peticiones(), 0);
  EXPECT_EQ(static_cast<TLoginCMS_Proxy&>(*antes).Transporte(), "HTTP:address=" + DireccionHomologacionLoginCMS());

  // Registering again replaces the endpoint for proxies created from now on. The older proxy is
  // kept alive to see that it does not follow.
  RegistrarServicioLoginCMS(true);
  auto despues = CrearProxyLoginCMS();
  EXPECT_EQ(Ingresar(*despues), "ok");
  EXPECT_EQ(produccion.Peticiones(), 1);
  // The proxy made before the switch keeps its address.
  EXPECT_EQ(Ingresar(*antes), "ok");
  EXPECT_EQ(homologacion.Peticiones(), 2);
  EXPECT_EQ(produccion.Peticiones(), 1);

  // An address given to the factory wins over the registered one.
  auto dado = CrearProxyLoginCMS(QStringLiteral("SOAP:"), QStringLiteral("HTTP:"), DireccionHomologacionLoginCMS());
  // Production is the registered endpoint now, so the homologation count going from 2 to 3 shows
  // that the given address was used.
  EXPECT_EQ(Ingresar(*dado), "ok");
  EXPECT_EQ(homologacion.Peticiones(), 3);
}

TEST_F(ServiciosAfip, LosHostsSeLeenAlCrearCadaProxy) {
  // Registered at start-up with the defaults, before the account's settings point elsewhere.
  InstalarGanchosFacturaElectronica();
  // Just computes the address; no request goes to the real host.
  EXPECT_EQ(DireccionLoginCMS(), "https://wsaa.afip.gov.ar/ws/services/LoginCms");
  ServiciosAfipServidorLogin local;
  // The host changes with no new registration. The next proxy still reaches the local server, so
  // the registration cannot have fixed the host beforehand.
  ServidorWSAAProduccion = local.Base();
  EXPECT_EQ(Ingresar(*CrearProxyLoginCMS()), "ok");
  EXPECT_EQ(local.Peticiones(), 1);
}

TEST_F(ServiciosAfip, LosAjustesDeCadaServicio) {
  InstalarGanchosFacturaElectronica();
  // Declares the operations by hand so that FECAESolicitar can be looked up below.
  RegistrarDescripcionServicio(QStringLiteral("WSFEV1_PROD"), QStringLiteral("wsfev1_prod"), QString::fromLatin1(kServicioWSFEv1),
                               QStringList{QStringLiteral("FECAESolicitar"), QStringLiteral("FEDummy")});
  struct Caso {
    const char* servicio;
    QString direccion;
    QString espacio;
    TCalificacionSoap calificacion;
    TEstiloArregloSoap arreglos;
    // Left empty in the A5 row, where the loop then skips the checks on a single operation.
    QString operacion;
    QString accion;
  } casos[] = {
      {kServicioLoginCMS, "https://wsaa.afip.gov.ar/ws/services/LoginCms", "http://wsaa.view.sua.dvadac.desein.afip.gov",
       TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto, "loginCms", ""},
      {kServicioWSFEv1, "https://servicios1.afip.gov.ar/wsfev1/service.asmx", "http://ar.gov.afip.dif.FEV1/",
       TCalificacionSoap::Todos, TEstiloArregloSoap::Envuelto, "FECAESolicitar", "http://ar.gov.afip.dif.FEV1/FECAESolicitar"},
      {kServicioPadronA5, "https://aws.afip.gov.ar/sr-padron/webservices/personaServiceA5", "http://a5.soap.ws.server.puc.sr/",
       TCalificacionSoap::SoloCuerpo, TEstiloArregloSoap::Incrustado, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.servicio);
    const TServicioSoap s = ServicioSoapRegistrado(QString::fromLatin1(c.servicio));
    EXPECT_EQ(s.Direccion, c.direccion);
    EXPECT_EQ(s.EspacioNombres, c.espacio);
    EXPECT_EQ(s.Calificacion, c.calificacion);
    EXPECT_EQ(s.EstiloArreglos, c.arreglos);
    if (!c.operacion.isEmpty()) {
      const TOperacionSoap* op = s.Operacion(c.operacion);
      // This stops the whole test, not just one case, because the lines below would dereference a
      // null pointer.
      ASSERT_NE(op, nullptr);
      // The action follows the service's own rule: WSFEv1 joins its namespace and the operation's
      // name, while the login sends an empty one.
      EXPECT_EQ(op->AccionSoap, c.accion);
      EXPECT_EQ(op->NombreElementoPeticion(), c.operacion);
      EXPECT_EQ(op->NombreElementoRespuesta(), c.operacion + "Response");
      EXPECT_EQ(op->CodificacionEntrada, "literal");
    }
  }
  EXPECT_EQ(RecursoDescripcionServicio(QString::fromLatin1(kServicioLoginCMS)), "LOGINCMS_PROD");
  // The schema's name and the class's differ for the login message, so the lookup has to translate
  // and not return its argument.
  EXPECT_EQ(ClaseTipoSoap(QString::fromLatin1(kEspacioLoginCMS), QStringLiteral("loginCms")), "loginCms_Type");
  // LoginFault is looked up under the service's address and not under its namespace, so the same
  // type name in another space is another entry.
  EXPECT_EQ(ClaseTipoSoap(DireccionLoginCMS(), QStringLiteral("LoginFault")), "LoginFault");

  // WSFEv1's switch; a description declared after the registration still joins it.
  RegistrarServicioWSFEv1(false);
  RegistrarDescripcionServicio(QStringLiteral("WSFEV1_PROD"), QStringLiteral("wsfev1_prod"), QString::fromLatin1(kServicioWSFEv1),
                               QStringList{QStringLiteral("FECompUltimoAutorizado")});
  const TServicioSoap homologacion = ServicioSoapRegistrado(QString::fromLatin1(kServicioWSFEv1));
  EXPECT_EQ(homologacion.Direccion, "https://wswhomo.afip.gov.ar/wsfev1/service.asmx");
  // One operation is left, not three: the description declared last takes the place of the earlier
  // one with two operations.
  ASSERT_EQ(homologacion.Operaciones.size(), 1);
  EXPECT_EQ(homologacion.Operaciones[0].AccionSoap, "http://ar.gov.afip.dif.FEV1/FECompUltimoAutorizado");
}

TEST_F(ServiciosAfip, UnServicioSinRegistrarSeRechaza) {
  EXPECT_THROW(ServicioSoapRegistrado(QString::fromLatin1(kServicioWSFEv1)), Excepcion);
  // An unregistered service fails when the proxy is created and not later, at the first call.
  EXPECT_THROW(CrearProxyLoginCMS(), Excepcion);
  EXPECT_FALSE(EstaRegistradoServicioSoap(QString::fromLatin1(kServicioLoginCMS)));
  // Before any registration the login's address is its production endpoint.
  EXPECT_EQ(DireccionLoginCMS(), DireccionProduccionLoginCMS());
  // Without a host the result is empty, not a bare path that might pass for an address.
  EXPECT_EQ(DireccionServicioAfip(QString(), QString::fromLatin1(kRutaLoginCMS)), QString());
  // The spaces around the host and its trailing slashes are dropped, then one slash is put before
  // a path that lacks it.
  EXPECT_EQ(DireccionServicioAfip(QStringLiteral(" https://h:8443// "), QStringLiteral("ruta")), "https://h:8443/ruta");
}
