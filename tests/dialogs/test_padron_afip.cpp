// The new-customer dialog's taxpayer lookup (ConsultarContribuyentePadron, what the dialog runs when
// the tax number is left) through the installed tax-authority registry, against the fake authority in
// process: the registry login, the lookup and what the dialog takes of it.
#include "dialogs/upadron.h"
#include "dialogs/upadron_afip.h"
#include "tests/support/sesion_afip_prueba.h"

namespace {

// Each test runs with the registry lookup installed on top of the base session, and every request
// it makes is counted by the fake authority. The base is set up first and torn down last, so the
// lookup is installed only while the base session stands.
class PadronAfipDialogo : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    InstalarPadronAfip();
  }
  void TearDown() override {
    // ConsultarContribuyentePadron is a free function, so what it calls outlives the fixture
    // object; clearing it here keeps the lookup from reaching the next test in the process.
    InstalarPadron(nullptr);
    EntornoSesionAfip::TearDown();
  }
  int Llamadas(const char* operacion) const { return Afip->Peticiones(QLatin1String(operacion)); }
};

}  // namespace

TEST_F(PadronAfipDialogo, LaConsultaLlenaNombreDomicilioYCondicion) {
  const struct {
    const char *cuit, *razonSocial, *domicilio, *localidad, *provincia, *condicion;
  } casos[] = {
      {"20-12345678-6", "PEREZ JUAN CARLOS", "AV CORRIENTES 1234 Piso:5 Dpto:A", "SAN NICOLAS",
       "CIUDAD AUTONOMA BUENOS AIRES", "Responsable Inscripto"},
      {"30500000003", "DISTRIBUIDORA DEL SUR S.A. ", "RUTA 9 KM 45", "CAMPANA", "BUENOS AIRES", "Responsable Inscripto"},
      {"30546666669", "FUNDACION AYUDAR ", "SAN MARTIN 450", "ROSARIO", "SANTA FE", "Exento"},
      {"27234567891", "GOMEZ MARIA LAURA", "BELGRANO 820", "CORDOBA", "CORDOBA", "Monotributista"},
      {"20444444445", "LOPEZ RAUL", "MITRE 100", "MENDOZA", "MENDOZA", "Consumidor Final"},
  };
  // The first row's number carries hyphens and the others are bare digits, so both forms must be
  // accepted. Two names end in a space and are compared exactly: the lookup hands the name on
  // untrimmed.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuit);
    const TResultadoPadron r = ConsultarContribuyentePadron(QLatin1String(c.cuit));
    EXPECT_TRUE(r.Encontrado) << r.Error.toStdString();
    EXPECT_EQ(r.RazonSocial, QString::fromUtf8(c.razonSocial));
    EXPECT_EQ(r.Domicilio, QString::fromUtf8(c.domicilio));
    EXPECT_EQ(r.Localidad, QString::fromUtf8(c.localidad));
    EXPECT_EQ(r.Provincia, QString::fromUtf8(c.provincia));
    EXPECT_EQ(r.CondicionIVA, QString::fromUtf8(c.condicion));
  }
  // One registry ticket serves every lookup.
  EXPECT_EQ(Llamadas("loginCms"), 1);
  EXPECT_EQ(Llamadas("getPersona_v2"), 5);
  // The registry's ticket is kept apart from this global, which stays empty after five successful
  // lookups.
  EXPECT_TRUE(AFIPTOKEN.isEmpty());

}

TEST_F(PadronAfipDialogo, UnContribuyenteSinDatosEsUnErrorYNoBorraLosCampos) {
  for (const char* cuit : {"20333333334", "20999999999"}) {
    SCOPED_TRACE(cuit);
    const TResultadoPadron r = ConsultarContribuyentePadron(QLatin1String(cuit));
    EXPECT_FALSE(r.Encontrado);
    EXPECT_TRUE(r.RazonSocial.isEmpty());
  }
  EXPECT_EQ(ConsultarContribuyentePadron(QStringLiteral("20333333334")).Error, "La clave se encuentra inactiva");
  EXPECT_EQ(ConsultarContribuyentePadron(QStringLiteral("20999999999")).Error, "No existe persona con ese Id");
}

TEST_F(PadronAfipDialogo, EnHomologacionNoSePideNada) {
  // The flag has to change before RegistrarServicios runs again, so that the services are
  // registered for homologation.
  bFEEnProduccion = false;
  RegistrarServicios();
  const TResultadoPadron r = ConsultarContribuyentePadron(QStringLiteral("20123456786"));
  EXPECT_FALSE(r.Encontrado);
  // Not found with an empty Error: the reason goes to the log alone, unlike the inactive or
  // unknown taxpayer, whose reason comes back in Error.
  EXPECT_TRUE(r.Error.isEmpty());
  EXPECT_TRUE(EnLog(QStringLiteral("La cuenta no es en producción, no se puede usar el Padrón de AFIP.")));
  // Zero logins as well as zero queries: the refusal comes before a ticket is asked for.
  EXPECT_EQ(Llamadas("loginCms"), 0);
  EXPECT_EQ(Llamadas("getPersona_v2"), 0);
}

TEST_F(PadronAfipDialogo, UnIngresoRechazadoNoConsulta) {
  // The fault is tied to loginCms, so a getPersona_v2 request would still be answered and counted.
  Afip->ResponderFalla(QStringLiteral("ns1:coe.notAuthorized"), QStringLiteral("Computador no autorizado"), 1,
                       QStringLiteral("loginCms"));
  const TResultadoPadron r = ConsultarContribuyentePadron(QStringLiteral("20123456786"));
  EXPECT_FALSE(r.Encontrado);
  // Two lines are expected: one for the failed login, then one from the lookup finding no token
  // and sign to go on with.
  EXPECT_TRUE(EnLog(QStringLiteral("Error al loguearse en el Padrón de AFIP.")));
  EXPECT_TRUE(EnLog(QStringLiteral("Error: no se tiene token y sign de Padrón de AFIP.")));
  EXPECT_EQ(Llamadas("getPersona_v2"), 0);
}
