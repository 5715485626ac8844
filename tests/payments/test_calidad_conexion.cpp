// The connection ring of the providers' clients, fed by real status queries to the loopback
// providers: the fake moves the clock for a slow answer, the request-failure seam plays the
// failures no loopback server can (a name that does not resolve, a read that times out).
#include "payments/core/ucalidadconexion.h"
#include "payments/core/uconsultaestado.h"

#include "platform/httpcliente_pruebas.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using PruebasHttp::TMomentoFallo;

// What the status query meets on one pass.
enum class TPaso {
  Buena,           // answered at once
  Lenta,           // answered after 5,001 ms on the clock
  SinNombre,       // the host name does not resolve
  LimiteDeTasa,    // answered 429
  Error500,        // answered 500
  LecturaAgotada,  // answered, and the answer lost to a read time-out
};

const char kRuta[] = "/v1/pagos/[^/]+";

class CalidadConexion : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
  }
  void TearDown() override {
    PruebasHttp::DesarmarFallosPeticion();
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }

  TConsultaEstado Consultar(TPaso paso, TCalidadConexion& calidad, TLimiteTasa limite) {
    TPagosLocal& p = pagos->Pagos();
    const QByteArray cuerpo = R"({"payment_data":{"payment_status":"PAYMENT_REQUEST"}})";
    switch (paso) {
      case TPaso::Buena: p.Encolar("payway", "GET", kRuta, {.Cuerpo = cuerpo}); break;
      case TPaso::Lenta: p.Encolar("payway", "GET", kRuta, {.Cuerpo = cuerpo, .AvanceRelojMs = 5001}); break;
      case TPaso::LimiteDeTasa: p.Encolar("payway", "GET", kRuta, {.Estado = 429, .Cuerpo = "{}"}); break;
      case TPaso::Error500: p.Encolar("payway", "GET", kRuta, {.Estado = 500, .Cuerpo = "{}"}); break;
      case TPaso::SinNombre:
        PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::NombreNoResuelto, TMomentoFallo::AntesDeEnviar);
        break;
      case TPaso::LecturaAgotada:
        p.Encolar("payway", "GET", kRuta, {.Cuerpo = cuerpo});
        PruebasHttp::ArmarFalloPeticion("GET", ".*", 1, TTipoFallo::TiempoAgotadoLectura,
                                        TMomentoFallo::TrasLaRespuesta);
        break;
    }
    TPeticionHttp peticion;
    peticion.Url = UrlApiPayway + QStringLiteral("/v1/pagos/77?cuit_cuil=20123456786");
    TOpcionesConsultaEstado opciones;
    opciones.LimiteTasa = limite;
    const TConsultaEstado c = EnviarConsultaEstado(peticion, calidad, opciones);
    PruebasHttp::DesarmarFallosPeticion();
    return c;
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
};

}  // namespace

// Each row runs its passes on a new ring and checks the percentage and the window's reading after
// each, then the ring, its counter and the pauses.
TEST_F(CalidadConexion, ElAnilloSigueLasReglasDeLaConsultaDeEstado) {
  const QString sin = QStringLiteral("Sin conexión"), inestable = QStringLiteral("Conexión inestable"),
                estable = QStringLiteral("Conexión estable");
  const struct {
    const char* nombre;
    int inicial;
    TLimiteTasa limite;
    std::vector<TPaso> pasos;
    std::vector<double> calidades;
    std::vector<QString> textos;
    std::array<int, 5> ranuras;
    qint64 indice;
    std::vector<int> pausas;
    // One case a row.
    // clang-format off
  } casos[] = {
      {"cinco respuestas buenas", 0, TLimiteTasa::CuentaMalo,
       {TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Buena},
       {20, 40, 60, 80, 100}, {sin, inestable, inestable, inestable, estable}, {1, 1, 1, 1, 1}, 5, {}},
      {"una respuesta de 5001 ms es mala", 0, TLimiteTasa::CuentaMalo,
       {TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Lenta},
       {20, 40, 60, 80, 80}, {sin, inestable, inestable, inestable, inestable}, {1, 1, 1, 1, 0}, 5, {}},
      {"el nombre no resuelto deja todo en malo", 0, TLimiteTasa::CuentaMalo,
       {TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::SinNombre},
       {20, 40, 60, 0}, {sin, inestable, inestable, sin}, {0, 0, 0, 0, 0}, 4, {}},
      {"429 cuenta malo y pausa", 0, TLimiteTasa::CuentaMalo,
       {TPaso::Buena, TPaso::Buena, TPaso::LimiteDeTasa},
       {20, 40, 40}, {sin, inestable, inestable}, {1, 1, 0, 0, 0}, 3, {1000}},
      {"lectura agotada cuenta malo y pausa", 0, TLimiteTasa::CuentaMalo,
       {TPaso::Buena, TPaso::LecturaAgotada}, {20, 20}, {sin, sin}, {1, 0, 0, 0, 0}, 2, {1000}},
      {"el anillo da la vuelta", 0, TLimiteTasa::CuentaMalo,
       {TPaso::SinNombre, TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Buena, TPaso::Error500},
       {0, 20, 40, 60, 80, 100, 80}, {sin, sin, inestable, inestable, inestable, estable, inestable},
       {1, 0, 1, 1, 1}, 7, {1000}},
      {"Mercado Pago: el 429 no cuenta y pausa", -1, TLimiteTasa::SeOmite,
       {TPaso::Buena, TPaso::Buena, TPaso::LimiteDeTasa},
       {100, 100, 100}, {estable, estable, estable}, {1, 1, -1, -1, -1}, 2, {1000}},
      {"Mercado Pago: otro fallo cuenta", -1, TLimiteTasa::SeOmite,
       {TPaso::Buena, TPaso::Error500, TPaso::Lenta},
       {100, 50, 33}, {estable, inestable, inestable}, {1, 0, 0, -1, -1}, 3, {1000}},
      {"Mercado Pago: sin respuestas aun", -1, TLimiteTasa::SeOmite,
       {TPaso::LimiteDeTasa}, {0}, {sin}, {-1, -1, -1, -1, -1}, 0, {1000}},
  };
  // clang-format on
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TCalidadConexion calidad(c.inicial);
    reloj->OlvidarPausas();
    for (size_t i = 0; i < c.pasos.size(); ++i) {
      SCOPED_TRACE(i);
      const TConsultaEstado consulta = Consultar(c.pasos[i], calidad, c.limite);
      const bool respondida = c.pasos[i] == TPaso::Buena || c.pasos[i] == TPaso::Lenta;
      EXPECT_EQ(consulta.Resultado.Respondida, respondida);
      // A slow answer counts bad and is read all the same.
      if (respondida) {
        EXPECT_TRUE(consulta.Respuesta.Cuerpo.contains("PAYMENT_REQUEST"));
      }
      EXPECT_EQ(calidad.CalidadConexion(), c.calidades[i]);
      EXPECT_EQ(TextoNivelConexion(NivelConexion(calidad.CalidadConexion())), c.textos[i]);
    }
    EXPECT_EQ(calidad.ResultadosConexion(), c.ranuras);
    EXPECT_EQ(calidad.IndiceConexion(), c.indice);
    EXPECT_EQ(reloj->Pausas(), c.pausas);
  }
}

// The failure a query met is handed back with its kind and text, for the client to decide on.
TEST_F(CalidadConexion, LaConsultaFallidaDevuelveSuFallo) {
  TCalidadConexion calidad;
  const TConsultaEstado limite = Consultar(TPaso::LimiteDeTasa, calidad, TLimiteTasa::CuentaMalo);
  EXPECT_EQ(limite.Resultado.Tipo, TTipoFallo::EstadoHttp);
  EXPECT_EQ(limite.Resultado.CodigoHttp, 429);
  EXPECT_EQ(limite.Resultado.Error, "Unexpected response status code: 429");
  EXPECT_TRUE(limite.Respuesta.Cuerpo.isEmpty());
  const TConsultaEstado nombre = Consultar(TPaso::SinNombre, calidad, TLimiteTasa::CuentaMalo);
  EXPECT_EQ(nombre.Resultado.Tipo, TTipoFallo::NombreNoResuelto);
  EXPECT_TRUE(nombre.Resultado.Error.startsWith("Host name resolution for \"127.0.0.1\""));
  // The name failure never reached the fake; the 429 did.
  EXPECT_EQ(pagos->Pagos().Peticiones("payway").size(), 1);
}

// The URL goes to the log with its secret values masked; the answer's body only while the
// connection is poor.
TEST_F(CalidadConexion, ElRegistroMuestraLaUrlSinSecretos) {
  TCalidadConexion calidad;
  TOpcionesConsultaEstado opciones;
  opciones.NombreLog = QStringLiteral("PAYWAY");
  TPeticionHttp peticion;
  peticion.Url = UrlApiPayway + QStringLiteral("/v1/pagos/77?access_token=SECRETO-123&subnet_acquirer_id=2");
  for (int i = 0; i < 4; ++i)
    pagos->Pagos().Encolar("payway", "GET", kRuta,
                           {.Cuerpo = QByteArray("{\"respuesta\":") + QByteArray::number(i) + "}"});
  for (int i = 0; i < 4; ++i) (void)EnviarConsultaEstado(peticion, calidad, opciones);  // 20, 40, 60, 80
  const QStringList lineas = m_canal[0]->Textos() + m_canal[1]->Textos() + m_canal[2]->Textos();
  EXPECT_TRUE(
      lineas.join('\n').contains("PAYWAY Get: " + UrlApiPayway + "/v1/pagos/77?access_token=***&subnet_acquirer_id=2"))
      << lineas.join('\n').toStdString();
  EXPECT_FALSE(lineas.join('\n').contains("SECRETO"));
  EXPECT_EQ(lineas.filter("PAYWAY RESPONSE: ").size(), 3);  // the fourth answer left it at 80
  EXPECT_FALSE(lineas.join('\n').contains("{\"respuesta\":3}"));
  // The request itself carried the token: only the log masks it.
  EXPECT_EQ(pagos->Pagos().Peticiones("payway").last().Parametro("access_token"), "SECRETO-123");
}

TEST(CalidadConexionAnillo, SeReiniciaConSuValorInicialOConOtro) {
  TCalidadConexion calidad(-1);
  calidad.Registrar(1);
  calidad.Registrar(0);
  EXPECT_EQ(calidad.CalcularCalidadConexion(), 50);
  calidad.Reiniciar();
  EXPECT_EQ(calidad.ResultadosConexion(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
  EXPECT_EQ(calidad.IndiceConexion(), 0);
  EXPECT_EQ(calidad.CalidadConexion(), 0);

  // A ring that starts at 0 and is reset to -1 before each payment.
  TCalidadConexion punto;
  EXPECT_EQ(punto.ResultadosConexion(), (std::array<int, 5>{0, 0, 0, 0, 0}));
  punto.Registrar(1);
  EXPECT_EQ(punto.CalcularCalidadConexion(), 20);
  punto.Reiniciar(-1);
  punto.Registrar(1);
  EXPECT_EQ(punto.CalcularCalidadConexion(), 100);
  EXPECT_EQ(punto.IndiceConexion(), 1);
}

TEST(CalidadConexionAnillo, LosUmbralesDeLaVentana) {
  const struct {
    double calidad;
    TNivelConexion nivel;
  } casos[] = {{0, TNivelConexion::SinConexion}, {29, TNivelConexion::SinConexion}, {30, TNivelConexion::Inestable},
               {89, TNivelConexion::Inestable},  {90, TNivelConexion::Estable},     {100, TNivelConexion::Estable}};
  for (const auto& c : casos) EXPECT_EQ(NivelConexion(c.calidad), c.nivel) << c.calidad;
}

// Several threads write one ring while another reads it: no outcome is lost.
TEST(CalidadConexionAnillo, VariosHilosEscribenSinPerderResultados) {
  TCalidadConexion calidad;
  std::atomic<bool> fin{false};
  std::thread lector([&] {
    while (!fin) {
      const double q = calidad.CalcularCalidadConexion();
      EXPECT_TRUE(q >= 0 && q <= 100);
      (void)calidad.ResultadosConexion();
    }
  });
  std::vector<std::thread> escritores;
  for (int h = 0; h < 4; ++h)
    escritores.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) calidad.Registrar(1);
    });
  for (auto& t : escritores) t.join();
  fin = true;
  lector.join();
  EXPECT_EQ(calidad.IndiceConexion(), 8000);
  EXPECT_EQ(calidad.CalcularCalidadConexion(), 100);
}
