// The weather of the branch's place: the request a place gives, the reading of a reply, and the
// fetch against the cloud's stand-in and against servers on 127.0.0.1 that fail it.
#include "sync/ullamadas.h"
#include "sync/unube.h"

#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_crudo.h"
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/semillas.h"

#include <gtest/gtest.h>

namespace {

// Builds a whole raw HTTP reply for the crude server. lineaDeEstado carries both code and reason
// phrase, as in "500 Internal Server Error", so a test can pair any status with any phrase.
// Content-Length is the body's size in bytes, and Connection: close tells the client that no
// second reply follows on this connection.
QByteArray Respuesta(const QByteArray& lineaDeEstado, const QByteArray& cuerpo = {}) {
  return "HTTP/1.1 " + lineaDeEstado + "\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

}  // namespace

// Short places (and a blank locality) ask by coordinates, with point decimals whatever the
// locale; longer ones by city, percent-encoded as UTF-8.
TEST(RutaClima, CoordenadasOCiudadSegunElLugar) {
  // The two "Lanus" cases mark the border between the forms: five letters alone go by coordinates,
  // while the same locality with "AR" goes by city. A country without a locality still goes by
  // coordinates. In the city form the comma that joins locality and country is encoded too, as
  // %2C.
  struct Caso {
    const char* nombre;
    TLugarClima lugar;
    const char* ruta;
  } casos[] = {
      {"5 letras sin país", {QStringLiteral("Lanus"), QString(), -34.7051, -58.3964},
       "WeatherCaches/getWeatherData?lat=-34.7051&lon=-58.3964"},
      {"la misma con país de 2 letras", {QStringLiteral("Lanus"), QStringLiteral("AR"), -34.7051, -58.3964},
       "WeatherCaches/getWeatherData?city=Lanus%2CAR"},
      {"la sucursal de la demo", {QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0},
       "WeatherCaches/getWeatherData?city=La%20Plata%2CARGENTINA"},
      {"acentos y signos", {QString::fromUtf8("San Martín & Co"), QString(), 0, 0},
       "WeatherCaches/getWeatherData?city=San%20Mart%C3%ADn%20%26%20Co"},
      {"sin localidad pero con país", {QString(), QStringLiteral("ARGENTINA"), -34.9214, -57.9544},
       "WeatherCaches/getWeatherData?lat=-34.9214&lon=-57.9544"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The expected routes are pure ASCII, since every accent is already percent-encoded, so
    // reading them as Latin-1 loses nothing.
    EXPECT_EQ(RutaClima(c.lugar), QString::fromLatin1(c.ruta));
  }
}

// A place counts when it has a locality that is not blank, or both coordinates. A coordinate of 0
// means "not given", so -34.9 with 0 is no place, and neither the two spaces nor the country "AR"
// makes up for it.
TEST(RutaClima, HayLugarConLocalidadOConAmbasCoordenadas) {
  struct Caso {
    const char* nombre;
    TLugarClima lugar;
    bool hay;
  } casos[] = {
      {"nada", {QString(), QString(), 0, 0}, false},
      {"localidad en blanco y una coordenada", {QStringLiteral("  "), QStringLiteral("AR"), -34.9, 0}, false},
      {"solo la longitud", {QString(), QString(), 0, -57.9}, false},
      {"ambas coordenadas", {QString(), QString(), -34.9, -57.9}, true},
      {"solo la localidad", {QStringLiteral("Tandil"), QString(), 0, 0}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(HayLugarClima(c.lugar), c.hay);
  }
}

// Each member is read on its own: a missing one, or one of another JSON type, leaves its "--" and
// does not disturb the others. Truncation differs from rounding and from floor: 23.9 gives 23 and
// not 24, -2.7 gives -2 and not -3, and -0.4 gives "0" with no minus sign.
TEST(RespuestaClima, LeeCadaMiembroPresenteYTruncaHaciaCero) {
  struct Caso {
    const char* nombre;
    const char* cuerpo;
    const char* temperatura;
    const char* minima;
    const char* maxima;
    int icono;
    const char* descripcion;
    const char* ubicacion;
  } casos[] = {
      {"completa",
       R"({"data":{"name":"La Plata","weather":[{"description":"lluvia ligera","icon":"10n"}],)"
       R"("main":{"temp":23.9,"temp_min":-2.7,"temp_max":30}}})",
       "23", "Min: -2", "Max: 30", 5, "lluvia ligera", "La Plata"},
      {"sin icono", R"({"data":{"weather":[{"description":"niebla"}],"main":{"temp":-0.4}}})", "0", "Min: --",
       "Max: --", 48, "niebla", ""},
      {"código desconocido", R"({"data":{"weather":[{"icon":"77x"}],"main":{"temp":-2.7}}})", "-2", "Min: --", "Max: --",
       48, "", ""},
      {"lugar desconocido", "{}", "--", "Min: --", "Max: --", 48, "", ""},
      {"tipos ajenos", R"({"data":{"name":5,"weather":{"icon":"01d"},"main":{"temp":"23.9","temp_min":null}}})", "--",
       "Min: --", "Max: --", 48, "", ""},
      {"no es un objeto", "[1,2]", "--", "Min: --", "Max: --", 48, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // A new object for each case, so that a value read in one case cannot pass for the result of
    // the next.
    TDatosClima d;
    // JSON of an unexpected shape, such as the array [1,2], does not raise: it reads as a reply
    // without data. The icon then becomes 48, which differs from the 0 of a fresh TDatosClima.
    LeerRespuestaClima(QByteArray(c.cuerpo), d);
    EXPECT_EQ(d.Temperatura, QString::fromUtf8(c.temperatura));
    EXPECT_EQ(d.Minima, QString::fromUtf8(c.minima));
    EXPECT_EQ(d.Maxima, QString::fromUtf8(c.maxima));
    EXPECT_EQ(d.Icono, c.icono);
    EXPECT_EQ(d.Descripcion, QString::fromUtf8(c.descripcion));
    EXPECT_EQ(d.Ubicacion, QString::fromUtf8(c.ubicacion));
  }
}

// Text that cannot be parsed raises before anything is written. Icono shows it: it keeps its
// initial 0, where a reply without an icon would have set 48.
TEST(RespuestaClima, UnCuerpoQueNoEsJsonFallaSinTocarLosDatos) {
  TDatosClima d;
  EXPECT_THROW(LeerRespuestaClima(QByteArrayLiteral("<html>error</html>"), d), Excepcion);
  EXPECT_EQ(d.Icono, 0);
  EXPECT_EQ(d.Temperatura, QStringLiteral("--"));
}

// Day and night differ only for the 01 and 02 codes. The match is exact: "01D" in capitals and
// "02" without its letter are unknown and give 48. Unknown cannot be 0, because 0 is the index of
// the 11d and 11n codes.
TEST(RespuestaClima, CodigosDeIcono) {
  struct Caso {
    const char* codigo;
    int indice;
  } casos[] = {{"01d", 32}, {"01n", 31}, {"02d", 18}, {"02n", 29}, {"03d", 19}, {"03n", 19}, {"04d", 19},
               {"04n", 19}, {"50d", 19}, {"50n", 19}, {"09d", 6},  {"09n", 6},  {"10d", 5},  {"10n", 5},
               {"11d", 0},  {"11n", 0},  {"13d", 43}, {"13n", 43}, {"01D", 48}, {"", 48},    {"02", 48}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo);
    EXPECT_EQ(IndiceIconoClima(QString::fromLatin1(c.codigo)), c.indice);
  }
}

namespace {

// The stand-in with the demo account; the client logs in on its first call.
class ClimaNube : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // A fatal failure inside the helper returns only from the helper, so this wrapper is needed to
    // stop SetUp as well.
    ASSERT_NO_FATAL_FAILURE(IniciarNube("demo"));
  }
  // Counts by the start of the request line, so the query string does not matter and the login's
  // own request is left out.
  int PeticionesClima() const {
    int n = 0;
    for (const QString& p : nube->Peticiones())
      if (p.startsWith(QLatin1String("GET /api/WeatherCaches/getWeatherData"))) ++n;
    return n;
  }
};

}  // namespace

// The stand-in answers the demo branch's place by either form, and {} for another place.
TEST_F(ClimaNube, LaDemoPorCiudadOPorCoordenadasYNadaParaOtroLugar) {
  // "LP" is short and has no country, so it takes the coordinate form. The same answer as for the
  // city shows that both forms reach the same place.
  struct Caso {
    const char* nombre;
    TLugarClima lugar;
    const char* temperatura;
    int icono;
  } casos[] = {
      {"ciudad", {QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0}, "23", 19},
      {"coordenadas", {QStringLiteral("LP"), QString(), -34.9214, -57.9544}, "23", 19},
      {"otro lugar", {QStringLiteral("Ushuaia"), QStringLiteral("ARGENTINA"), 0, 0}, "--", 48},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const TDatosClima d = ObtenerClima(c.lugar);
    EXPECT_EQ(d.Temperatura, QString::fromLatin1(c.temperatura));
    EXPECT_EQ(d.Icono, c.icono);
    // The unknown place answers {}, so there are no further members to compare.
    if (d.Temperatura != QLatin1String("--")) {
      EXPECT_EQ(d.Minima, QStringLiteral("Min: 18"));
      EXPECT_EQ(d.Maxima, QStringLiteral("Max: 26"));
      EXPECT_EQ(d.Descripcion, QStringLiteral("nubes dispersas"));
      EXPECT_EQ(d.Ubicacion, QStringLiteral("La Plata"));
    }
  }
  // One request for each of the three cases: a fetch that repeated itself or reused an earlier
  // answer would change this count.
  EXPECT_EQ(PeticionesClima(), 3);
}

// The weather cache is the cloud's: without a valid token it answers nothing, and the fetch fails
// (so the screen keeps what it showed) and drops the token for the next login.
TEST_F(ClimaNube, SinTokenValidoFallaYDescartaElToken) {
  // With the online login off, the client cannot replace the foreign token by logging in, so the
  // rejected call is the one under test.
  EstablecerIntentarLoginOnline(false);
  EstablecerTokenApi(QStringLiteral("tok-ajeno"));
  try {
    (void)ObtenerClima({QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0});
    // Without this line, a call that returned normally would skip the catch block and leave the
    // exception unchecked.
    ADD_FAILURE() << "sin excepción";
  } catch (const std::exception& e) {
    EXPECT_TRUE(EsNoAutorizado(e)) << MensajeDe(e).toStdString();
  }
  EXPECT_TRUE(TokenApiVacio());
}

// A reason phrase naming a failed name resolution, whatever the status, and a server that closes
// the connection unanswered: both raise, the first of its own kind.
TEST_F(ClimaNube, FallasDelServidor) {
  QString error;
  AsegurarToken(error);  // the stand-in's token, which the failing servers never check
  ASSERT_FALSE(TokenApiVacio()) << error.toStdString();
  // Both HTTP replies carry a body that would read well as 5 degrees. That they still raise shows
  // that the body of a failed reply is not used, even where the code is 200 and only the phrase
  // names the failure. An empty reply makes the server close without answering.
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    bool nombreNoResuelto;
  } casos[] = {
      {"nombre no resuelto", Respuesta("200 HOST NAME RESOLUTION FAILED", R"({"data":{"main":{"temp":5}}})"), true},
      {"cierra sin responder", QByteArray(), false},
      {"error del servidor", Respuesta("500 Internal Server Error", R"({"data":{"main":{"temp":5}}})"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TServidorCrudoPrueba servidor(c.respuesta);
    servidor.Iniciar();
    // Each case has a server of its own, so the address the client uses must be pointed at it
    // before the call.
    UrlApiNube = servidor.Url(QStringLiteral("/api/"));
    try {
      (void)ObtenerClima({QStringLiteral("La Plata"), QStringLiteral("ARGENTINA"), 0, 0});
      ADD_FAILURE() << "sin excepción";
    } catch (const std::exception& e) {
      EXPECT_EQ(EsNombreNoResuelto(e), c.nombreNoResuelto) << MensajeDe(e).toStdString();
    }
    // A failed fetch is not repeated: each server sees a single request.
    EXPECT_EQ(servidor.Peticiones(), 1);
  }
}
