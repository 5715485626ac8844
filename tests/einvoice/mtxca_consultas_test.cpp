// The queries' WSMTXCA routes against the fake authority in process: with UsarWSMTXCA the last
// number goes through the itemised client and the document query through the binding; WSFEv1 is
// never asked, save by the query by document code.
#include "tests/support/sesion_afip_prueba.h"

#include <QLocale>

namespace {

class MtxcaConsultas : public EntornoSesionAfip {
protected:
  void SetUp() override {
    EntornoSesionAfip::SetUp();
    UsarWSMTXCA = true;
    ASSERT_TRUE(IniciarSesionFE());
    // Under the locale whose decimal separator is a comma, whatever the run's.
    m_locale = QLocale();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  }
  void TearDown() override {
    QLocale::setDefault(m_locale);
    EntornoSesionAfip::TearDown();
  }

  int Llamadas(const char* operacion) const { return Afip->Peticiones(QLatin1String(operacion)); }
  static TFEConsultarUltimoAutorizadoResult Ultimo(const QString& tipo) {
    TFEConsultarUltimoAutorizadoResult r;
    TAFIPFEv1::UltimoComprobanteAutorizado(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, tipo, r);
    return r;
  }
  static TFEConsultarComprobanteResult Consultar(int32_t tipo, int64_t numero) {
    TFEConsultarComprobanteResult r;
    TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, tipo, numero, r);
    return r;
  }

private:
  QLocale m_locale;
};

}  // namespace

// The CAE in decimal, the dates as the service writes them, the total with a point under es_AR,
// the type and point of sale as asked.
TEST_F(MtxcaConsultas, ElComprobantePorElServicioDetallado) {
  Afip->AgregarComprobante(ComprobanteAutorizadoPrueba(6, 8));
  TFEConsultarComprobanteResult r = Consultar(6, 8);
  EXPECT_TRUE(r.Exito);
  EXPECT_EQ(r.CodAutorizacion, "74123456789012");
  EXPECT_EQ(r.FchVto, "2024-05-20");
  EXPECT_EQ(r.FchProceso, "2024-05-10T10:15:30-03:00");
  EXPECT_EQ(r.ImpTotal, "1210.50");
  EXPECT_EQ(r.CbteTipo, 6);
  EXPECT_EQ(r.PtoVta, 1);
  EXPECT_EQ(r.DocTipo, 96);
  EXPECT_EQ(r.DocNro, 30111222);
  EXPECT_EQ(r.Resultado, QString());
  EXPECT_EQ(r.EmisionTipo, QString());
  EXPECT_EQ(Llamadas("consultarComprobante"), 1);
  EXPECT_EQ(Llamadas("FECompConsultar"), 0);

  // By document code the query is WSFEv1's, whatever the company's route.
  TFEConsultarComprobanteResult w;
  TAFIPFEv1::ConsultarComprobanteWSFE(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, QStringLiteral("FCB"), 8, w);
  EXPECT_EQ(Llamadas("FECompConsultar"), 1);
  EXPECT_EQ(Llamadas("consultarComprobante"), 1);
}

// A document the service does not hold is no found document: Exito false and no CAE, never "0".
// A failed call keeps what an earlier answer had copied.
TEST_F(MtxcaConsultas, SinComprobanteOSinRespuesta) {
  Afip->AgregarComprobante(ComprobanteAutorizadoPrueba(6, 8));
  TFEConsultarComprobanteResult r = Consultar(6, 8);
  ASSERT_TRUE(r.Exito);

  TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, 6, 9, r);
  EXPECT_FALSE(r.Exito);
  EXPECT_EQ(r.CodAutorizacion, QString());
  EXPECT_EQ(r.FchVto, QString());
  EXPECT_EQ(r.FchProceso, QString());
  EXPECT_EQ(r.ImpTotal, QString());
  EXPECT_EQ(r.DocNro, 0);
  EXPECT_TRUE(EnLog(QStringLiteral("FE ConsultarComprobante WSMTXCA: sin comprobante: 602 No existen datos")));

  struct Caso {
    const char* nombre;
    std::function<void()> preparar;
    const char* linea;
  };
  const Caso casos[] = {
      {"falla SOAP",
       [this] {
         Afip->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("Base caída"), 1,
                              QStringLiteral("consultarComprobante"));
       },
       "FE ConsultarComprobante WSMTXCA: soap:Server - Base caída"},
      {"conexión cortada", [this] { Afip->CerrarConexiones(1, QStringLiteral("consultarComprobante")); },
       "FE ConsultarComprobante WSMTXCA: Failed to post and process response: "},
      {"HTTP 500 sin SOAP", [this] { Afip->ResponderHttp500(1, QStringLiteral("consultarComprobante")); },
       "FE ConsultarComprobante WSMTXCA: Failed to post and process response: El servidor respondió HTTP 500"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TFEConsultarComprobanteResult f = Consultar(6, 8);
    ASSERT_TRUE(f.Exito);
    c.preparar();
    TAFIPFEv1::ConsultarComprobante(TokenFE(), SignFE(), CUITEmpresaNumero(), 1, 6, 8, f);
    EXPECT_FALSE(f.Exito);
    EXPECT_EQ(f.CodAutorizacion, "74123456789012");
    EXPECT_TRUE(EnLog(QString::fromUtf8(c.linea)));
  }
  EXPECT_EQ(Llamadas("FECompConsultar"), 0);
}

// The last number through the itemised client: 0 while nothing was authorised (the service's
// 1502), then the stored number; its failures, raised or answered, are Exito false.
TEST_F(MtxcaConsultas, ElUltimoNumeroPorElClienteDetallado) {
  TFEConsultarUltimoAutorizadoResult r = Ultimo(QStringLiteral("FCB"));
  EXPECT_TRUE(r.Exito);
  EXPECT_EQ(r.CbteTipo, 6);
  EXPECT_EQ(r.PtoVta, 1);
  EXPECT_EQ(r.CbteNro, 0);

  Afip->AgregarComprobante(ComprobanteAutorizadoPrueba(6, 8));
  r = Ultimo(QStringLiteral("FCB"));
  EXPECT_TRUE(r.Exito);
  EXPECT_EQ(r.CbteNro, 8);
  EXPECT_EQ(Llamadas("consultarUltimoComprobanteAutorizado"), 2);
  EXPECT_EQ(Llamadas("FECompUltimoAutorizado"), 0);

  // A fault is answered by the client as its text.
  Afip->ResponderFalla(QStringLiteral("soap:Server"), QStringLiteral("Servicio no disponible"), 1,
                       QStringLiteral("consultarUltimoComprobanteAutorizado"));
  r = Ultimo(QStringLiteral("FCB"));
  EXPECT_FALSE(r.Exito);
  EXPECT_EQ(r.MensajeError, "AFIP SOAP Fault: Servicio no disponible");

  // A lost connection is raised by the client: a failure here, with no stale text.
  Afip->CerrarConexiones(1, QStringLiteral("consultarUltimoComprobanteAutorizado"));
  r = Ultimo(QStringLiteral("FCB"));
  EXPECT_FALSE(r.Exito);
  EXPECT_EQ(r.MensajeError, QString());
  EXPECT_TRUE(EnLog(QStringLiteral("FE UltimoComprobanteAutorizado WSMTXCA: ")));

  // The point of sale's production flag picks the client's endpoint: homologation points nowhere.
  bFEEnProduccion = false;
  ServidorWSMTXCAHomologacion = QStringLiteral("https://127.0.0.1:1");
  r = Ultimo(QStringLiteral("FCB"));
  EXPECT_FALSE(r.Exito);
  EXPECT_EQ(Llamadas("consultarUltimoComprobanteAutorizado"), 4);
}
