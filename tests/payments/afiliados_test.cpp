// The affiliate credit lookups against the loopback credit service (pagos-local's demo register,
// or answers a test queues): what reaches the service, what is read back, and every failure
// giving the empty answer. The workers run for real and are waited for in their local loop.
#include "payments/afiliados/ucreditoafiliados.h"

#include "data/globales_textos.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>

namespace {

// Also the text TearDown looks for in the log, so it has to be distinctive enough not to turn up
// there by chance.
const QString kAutorizacion = QStringLiteral("Clave-Afiliados-28-caracteres");
const char kRuta[] = "/CreditoMostrova";

class CreditoAfiliados : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // Capturing starts before any lookup, so the check in TearDown covers all that the test logs.
    CapturarLog();
    pagos = std::make_unique<TPagosPrueba>();
    UrlCreditoAfiliados = pagos->Pagos().Url(QStringLiteral("afiliados"));
    AutorizacionCreditoAfiliados = kAutorizacion;
  }
  void TearDown() override {
    // Whatever the test was about, no captured line may contain the authorisation.
    for (const auto& c : m_canal) {
      if (!c) continue;
      for (const QString& linea : c->Textos()) {
        EXPECT_FALSE(linea.contains(kAutorizacion)) << linea.toStdString();
      }
    }
    pagos.reset();
    // The separators are shared by the whole process and one test changes them; left as they were,
    // they would affect the tests that run afterwards.
    RestablecerSeparadoresRegionales();
    EntornoDatos::TearDown();
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }
  QList<TPeticionPagos> Peticiones() { return pagos->Pagos().Peticiones(QStringLiteral("afiliados")); }
  // Queues one answer for the next GET on the service's route. Once the queue is spent, the demo
  // register answers.
  void Encolar(int estado, const QByteArray& cuerpo) {
    pagos->Pagos().Encolar(QStringLiteral("afiliados"), "GET", QString::fromLatin1(kRuta), {.Estado = estado, .Cuerpo = cuerpo});
  }
  // The document lookup through its worker; the end handler has run when it returns.
  static TAfiliadoCredito PorDocumento(const QString& documento) {
    TAfiliadoCredito a;
    bool fin = false;
    auto* hilo = new TQuirvenzaDocuThread;
    hilo->Documento = documento;
    // The results are copied out inside the handler, and the worker is not touched after the wait.
    // Capturing locals by reference works because IniciarYEsperar returns only once the handler
    // has run.
    hilo->AlTerminar = [&](const TQuirvenzaDocuThread& h) {
      a = {h.Nombre, h.CodigoAfiliado};
      fin = true;
    };
    hilo->IniciarYEsperar();
    EXPECT_TRUE(fin);
    return a;
  }
  std::unique_ptr<TPagosPrueba> pagos;
};

// The document holds a space, "&" and "#", which would split or cut the query if they were not
// encoded; the service must get back exactly what was typed.
TEST_F(CreditoAfiliados, ElDocumentoLlegaComoSeEscribioConLaAutorizacion) {
  Encolar(200, R"({"resultado":{"ayn":"PEREZ, JUAN","codafi":1001}})");
  const TAfiliadoCredito a = PorDocumento(QStringLiteral("20 123&4#x"));
  EXPECT_EQ(a.Nombre, QStringLiteral("PEREZ, JUAN"));
  EXPECT_EQ(a.CodigoAfiliado, QStringLiteral("1001"));  // a number read as its text
  const auto p = Peticiones();
  ASSERT_EQ(p.size(), 1);
  EXPECT_EQ(p[0].Metodo, QByteArray("GET"));
  EXPECT_EQ(p[0].Ruta, QString::fromLatin1(kRuta));
  EXPECT_EQ(p[0].Parametro(QStringLiteral("docu")), QStringLiteral("20 123&4#x"));
  EXPECT_FALSE(p[0].Consulta.contains(QLatin1Char('&')));  // one parameter, nothing cut off
  EXPECT_EQ(p[0].Cabecera("Authorization"), kAutorizacion.toUtf8());
}

TEST_F(CreditoAfiliados, ElDisponibleSeLeeConPuntoEnCualquierIdioma) {
  // With comma and dot set as the regional separators, the service's "1234.50" must still read as
  // 1234.5, while "1.234,50" is not a number and gives 0.
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
  struct Caso {
    int estado;
    QByteArray cuerpo;
    double disponible;
  };
  // Text, padded text and plain numbers are accepted. Anything unreadable gives 0, and so does any
  // status other than 200: the 201 case has a perfectly good body and is still ignored.
  const Caso casos[] = {
      {200, R"({"resultado":{"disponible":"1234.50"}})", 1234.5},
      {200, R"({"resultado":{"disponible":" 80 "}})", 80},
      {200, R"({"resultado":{"disponible":99.25}})", 99.25},
      {200, R"({"resultado":{"disponible":"abc"}})", 0},
      {200, R"({"resultado":{"disponible":"1.234,50"}})", 0},
      {200, R"({"resultado":{}})", 0},
      {200, R"({"resultado":"1234.50"})", 0},
      {200, R"(no es json)", 0},
      {201, R"({"resultado":{"disponible":"1234.50"}})", 0},
      {500, R"({"resultado":{"disponible":"1234.50"}})", 0},
  };
  for (const Caso& c : casos) {
    // Clears the earlier cases' requests, so the count of one below belongs to this case alone.
    pagos->Pagos().OlvidarPeticiones();
    Encolar(c.estado, c.cuerpo);
    // Starts at -1 because 0 is a real result here: if the handler never ran, the cases expecting
    // 0 would fail too.
    double disponible = -1;
    auto* hilo = new TQuirvenzaCodAfiThread;
    hilo->CodigoAfiliado = QStringLiteral("  1001 ");
    hilo->AlTerminar = [&](const TQuirvenzaCodAfiThread& h) { disponible = h.Disponible; };
    hilo->IniciarYEsperar();
    EXPECT_DOUBLE_EQ(disponible, c.disponible) << c.cuerpo.toStdString();
    const auto p = Peticiones();
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].Parametro(QStringLiteral("codafi")), QStringLiteral("1001"));  // trimmed
    EXPECT_EQ(p[0].Cabecera("Authorization"), kAutorizacion.toUtf8());
  }
  EXPECT_DOUBLE_EQ(SaldoAfiliadoPorServicio(QStringLiteral("1002")), 2500.5);  // the demo register
}

TEST_F(CreditoAfiliados, CualquierFalloDaLaRespuestaVacia) {
  // Each queued answer holds a name and a code that could be read, so a lookup that overlooked the
  // 404, the trailing text or the array around the object would return them and fail.
  Encolar(404, R"({"resultado":{"ayn":"X","codafi":"7"}})");
  Encolar(200, R"({"resultado":{"ayn":"X","codafi":"7"}} basura)");
  Encolar(200, R"([{"resultado":{"ayn":"X","codafi":"7"}}])");
  for (int i = 0; i < 3; ++i) {
    const TAfiliadoCredito a = PorDocumento(QStringLiteral("20123456"));
    EXPECT_TRUE(a.Nombre.isEmpty() && a.CodigoAfiliado.isEmpty()) << i;
  }
  // Without the authorisation the service refuses (401).
  AutorizacionCreditoAfiliados.clear();
  // The three queued answers are used up, so this request reaches the demo register, which checks
  // the header.
  EXPECT_TRUE(PorDocumento(QStringLiteral("20123456")).CodigoAfiliado.isEmpty());
  AutorizacionCreditoAfiliados = kAutorizacion;
  // Without an address nothing is sent.
  const int enviadas = Peticiones().size();
  // The count of requests was taken just before, so an unchanged count shows that both lookups
  // stopped before sending.
  UrlCreditoAfiliados.clear();
  EXPECT_TRUE(PorDocumento(QStringLiteral("20123456")).Nombre.isEmpty());
  EXPECT_EQ(SaldoAfiliadoPorServicio(QStringLiteral("1001")), 0.0);
  EXPECT_EQ(Peticiones().size(), enviadas);
  EXPECT_TRUE(EnLog(QStringLiteral("Crédito afiliados: sin dirección de su API (UrlCreditoAfiliados)")));
  // The service down.
  UrlCreditoAfiliados = pagos->Pagos().Url(QStringLiteral("afiliados"));
  // The address was put back first, so these lookups fail at the connection and not for want of an
  // address.
  pagos->Pagos().Detener();
  EXPECT_TRUE(PorDocumento(QStringLiteral("20123456")).Nombre.isEmpty());
  EXPECT_EQ(SaldoAfiliadoPorServicio(QStringLiteral("1001")), 0.0);
}

TEST_F(CreditoAfiliados, ElRegistroDeLaDemoConLaDireccionSinEsquema) {
  // The setting may name the host alone, as the shop's network knows it.
  UrlCreditoAfiliados = pagos->Pagos().Url(QStringLiteral("afiliados")).mid(int(qstrlen("http://")));
  const TAfiliadoCredito a = PorDocumento(QStringLiteral("20123456"));
  EXPECT_EQ(a.Nombre, QStringLiteral("PEREZ, JUAN"));
  EXPECT_EQ(a.CodigoAfiliado, QStringLiteral("1001"));
  // Uses the code the first lookup returned, the way the two are chained: document to code, code
  // to available credit.
  EXPECT_DOUBLE_EQ(SaldoAfiliadoPorServicio(a.CodigoAfiliado), 150000);
  const TAfiliadoCredito otro = PorDocumento(QStringLiteral("11111111"));
  // This answer has a name as well, so a name alone doesn't mean an affiliate was found; the code
  // "-1" is what sets it apart.
  EXPECT_EQ(otro.CodigoAfiliado, QStringLiteral("-1"));
  EXPECT_FALSE(otro.Nombre.isEmpty());
}

}  // namespace
