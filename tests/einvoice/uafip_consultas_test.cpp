// The tax authority's queries against the fake authority in process: the service check, the last
// authorised number, one authorised document and the taxpayer registry.
#include "tests/support/sesion_afip_prueba.h"

namespace {

class UafipConsultas : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    ASSERT_TRUE(IniciarSesionFE());
  }
  int Llamadas(const char* operacion) const { return Afip->Peticiones(QLatin1String(operacion)); }
  static TFEConsultarUltimoAutorizadoResult Ultimo(const QString& tipo) {
    TFEConsultarUltimoAutorizadoResult r;
    TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, tipo, r);
    return r;
  }
};

}  // namespace

TEST(UafipTipos, TablaDeTiposDeComprobante) {
  const struct {
    const char* codigo;
    int tipo;
  } casos[] = {{"FCA", 1},  {"FCB", 6},  {"FCC", 11}, {"FCM", 51}, {"NCA", 3}, {"NCB", 8},
               {"NCC", 13}, {"NCM", 53}, {"TIQ", 1},  {"PSP", 1},  {"fca", 1}, {"", 1}};
  for (const auto& c : casos) EXPECT_EQ(CbteTipoAFIP(QLatin1String(c.codigo)), c.tipo) << c.codigo;
}

TEST_F(UafipConsultas, ElControlDelServicio) {
  const struct {
    const char* caso;
    std::function<void()> preparar;
    bool resultado, app, auth, db;
    const char* linea;
  } casos[] = {
      {"todo OK", [] {}, true, true, true, true, "FEDummy=True; appserver=True; authserver=True; dbserver=True"},
      {"base caída",
       [this] { Afip->EstablecerServidores(QStringLiteral("OK"), QStringLiteral("caido"), QStringLiteral("OK")); },
       true, true, true, false, "FEDummy=True; appserver=True; authserver=True; dbserver=False"},
      {"sin respuesta", [this] { Afip->ResponderHttp500(1, QStringLiteral("FEDummy")); }, false, false, false, false,
       "FEDummy=False; appserver=False; authserver=False; dbserver=False"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Afip->QuitarFallas();
    c.preparar();
    const int antes = Llamadas("FEDummy");
    bool app = true, auth = true, db = true;
    EXPECT_EQ(TAFIPFEv1::FEDummy(app, auth, db), c.resultado);
    EXPECT_EQ(std::tie(app, auth, db), std::tie(c.app, c.auth, c.db));
    EXPECT_EQ(Llamadas("FEDummy"), antes + 1);
    EXPECT_TRUE(EnLog(QLatin1String(c.linea)));
  }
}

TEST_F(UafipConsultas, UltimoNumeroAutorizado) {
  // A point of sale that never issued the type: 0, so the first document is number 1.
  TFEConsultarUltimoAutorizadoResult r = Ultimo(QStringLiteral("FCB"));
  EXPECT_TRUE(r.Exito);
  EXPECT_EQ(r.PtoVta, 1);
  EXPECT_EQ(r.CbteTipo, 6);
  EXPECT_EQ(r.CbteNro, 0);

  Afip->AgregarComprobante(ComprobanteAutorizadoPrueba(1, 7));
  r = Ultimo(QStringLiteral("FCA"));
  EXPECT_TRUE(r.Exito);
  EXPECT_EQ(r.CbteNro, 7);
  // A ticket code is not in the table: asked as an invoice A.
  r = Ultimo(QStringLiteral("TIQ"));
  EXPECT_EQ(r.CbteTipo, 1);
  EXPECT_EQ(r.CbteNro, 7);

  // Refused with Errors: no number to trust.
  Afip->ResponderErrores(10015, QStringLiteral("El punto de venta no está habilitado"), 1,
                         QStringLiteral("FECompUltimoAutorizado"));
  r = Ultimo(QStringLiteral("FCA"));
  EXPECT_FALSE(r.Exito);
  EXPECT_TRUE(EnLog(QStringLiteral("FE UltimoComprobanteAutorizado: 10015 El punto de venta no está habilitado")));
  // A ticket of another company's CUIT, and a transport failure.
  TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), 20123456786, 1, QStringLiteral("FCA"), r);
  EXPECT_FALSE(r.Exito);
  Afip->ResponderHttp500(1, QStringLiteral("FECompUltimoAutorizado"));
  EXPECT_FALSE(Ultimo(QStringLiteral("FCA")).Exito);

}

TEST_F(UafipConsultas, UnComprobanteAutorizado) {
  Afip->AgregarComprobante(ComprobanteAutorizadoPrueba(6, 42));
  auto comprobar = [](const TFEConsultarComprobanteResult& r) {
    EXPECT_TRUE(r.Exito);
    EXPECT_EQ(r.Resultado, "A");
    EXPECT_EQ(r.CodAutorizacion, "74123456789012");
    EXPECT_EQ(r.EmisionTipo, "CAE");
    EXPECT_EQ(r.FchVto, "20240520");
    EXPECT_EQ(r.FchProceso, "20240510101530");
    EXPECT_EQ(r.PtoVta, 1);
    EXPECT_EQ(r.CbteTipo, 6);
    EXPECT_EQ(r.ImpTotal, "1210.5");
  };
  TFEConsultarComprobanteResult r;
  TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, 6, 42, r);
  comprobar(r);
  TFEConsultarComprobanteResult w;
  TAFIPFEv1::ConsultarComprobanteWSFE(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), 42, w);
  comprobar(w);

  // A failed call: Exito false, what was copied before stays.
  Afip->CerrarConexiones(1, QStringLiteral("FECompConsultar"));
  TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, 6, 42, r);
  EXPECT_FALSE(r.Exito);
  EXPECT_EQ(r.CodAutorizacion, "74123456789012");

  // (The itemised service's routes: mtxca_consultas_test.cpp.)
}

TEST_F(UafipConsultas, ElPadronDeContribuyentes) {
  ASSERT_TRUE(IniciarSesionPadron());
  const struct {
    qint64 cuit;
    const char *nombre, *apellido, *razonSocial, *direccion, *localidad, *provincia;
    bool monotributo, inscripto, consumidorFinal, exento;
    QStringList errores;
  } casos[] = {
      {20123456786,
       "JUAN CARLOS",
       "PEREZ",
       "",
       "AV CORRIENTES 1234 Piso:5 Dpto:A",
       "SAN NICOLAS",
       "CIUDAD AUTONOMA BUENOS AIRES",
       false,
       true,
       false,
       false,
       {}},
      // A company: its name as surname; two activities.
      {30500000003,
       "",
       "DISTRIBUIDORA DEL SUR S.A.",
       "DISTRIBUIDORA DEL SUR S.A.",
       "RUTA 9 KM 45",
       "CAMPANA",
       "BUENOS AIRES",
       false,
       true,
       false,
       false,
       {}},
      // General-regime activities and "IVA EXENTO".
      {30546666669,
       "",
       "FUNDACION AYUDAR",
       "FUNDACION AYUDAR",
       "SAN MARTIN 450",
       "ROSARIO",
       "SANTA FE",
       false,
       true,
       false,
       true,
       {}},
      {27234567891, "MARIA LAURA", "GOMEZ", "", "BELGRANO 820", "CORDOBA", "CORDOBA", true, false, false, false, {}},
      {20444444445, "RAUL", "LOPEZ", "", "MITRE 100", "MENDOZA", "MENDOZA", false, false, true, false, {}},
      // Only errorConstancia: empty data, the registry's text kept.
      {20333333334,
       "",
       "",
       "",
       "",
       "",
       "",
       false,
       false,
       true,
       false,
       {QStringLiteral("La clave se encuentra inactiva")}},
      {20999999990,
       "",
       "",
       "",
       "",
       "",
       "",
       false,
       false,
       true,
       false,
       {QStringLiteral("No existe persona con ese Id")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cuit);
    A5Result r;
    r.Nombre = QStringLiteral("previo");
    TAFIPFEv1::ConsultarPadron(TokenPadron(), SignPadron(), c.cuit, r);
    EXPECT_EQ(r.Nombre, QString::fromUtf8(c.nombre));
    EXPECT_EQ(r.Apellido, QString::fromUtf8(c.apellido));
    EXPECT_EQ(r.RazonSocial, QString::fromUtf8(c.razonSocial));
    EXPECT_EQ(r.Direccion, QString::fromUtf8(c.direccion));
    EXPECT_EQ(r.Localidad, QString::fromUtf8(c.localidad));
    EXPECT_EQ(r.Provincia, QString::fromUtf8(c.provincia));
    EXPECT_EQ(std::tie(r.Monotributo, r.ResponsableInscripto, r.ConsumidorFinal, r.Exento),
              std::tie(c.monotributo, c.inscripto, c.consumidorFinal, c.exento));
    EXPECT_EQ(r.ErrorConstancia, c.errores);
  }
  EXPECT_TRUE(Afip->Registro().join('\n').contains(QStringLiteral("idPersona 30500000003: datos")));

  // A refusal passes to the caller; so does the e-invoicing ticket, which is not the registry's.
  A5Result r;
  EXPECT_THROW(TAFIPFEv1::ConsultarPadron(TokenFE(), SignFE(), 20123456786, r), ESOAPException);
  Afip->ResponderHttp500(1, QStringLiteral("getPersona_v2"));
  EXPECT_THROW(TAFIPFEv1::ConsultarPadron(TokenPadron(), SignPadron(), 20123456786, r), ETransportExecption);
}
