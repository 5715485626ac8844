// Downloads whose pages are not what they should be, against a real HTTP server on 127.0.0.1
// playing the cloud: a failed page never looks like a table without rows, the local rows and
// the table's stamp stay, and the reason is logged.
#include "sync/udescarga.h"

#include "data/globales.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

const QString kSelloLocal = QStringLiteral("2024-01-01T00:00:00.000Z");
const QString kSelloRemoto = QStringLiteral("2024-06-01T00:00:00.000Z");

class DescargaFallida : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    RegistrarClasesRegistros();
    Ejecutar(
        "CREATE TABLE Modelos (id TEXT PRIMARY KEY, idEmpresa TEXT, idTabla TEXT, iTipoSincro INTEGER, "
        "UltimaModificacionDML TEXT, UltimaModificacionDDL TEXT)");
    Ejecutar("INSERT INTO Modelos VALUES ('m1', 'e1', 'Familias', 1, '" + kSelloLocal + "', '')");
    Ejecutar("CREATE TABLE Familias (id TEXT PRIMARY KEY, sDescripcion TEXT, InsertedOn TEXT, UpdatedOn TEXT)");
    Ejecutar(
        "INSERT INTO Familias VALUES ('f1', 'Bebidas', '2023-01-01', '2023-01-01'), "
        "('f2', 'Almacén', '2023-01-01', '2023-01-01')");

    httplib::Server& s = m_servidor.Servidor();
    s.Post("/api/Users/login", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_logins;
      r.set_content(R"({"id":"tok-1","userId":1})", "application/json");
    });
    s.Get("/api/Modelos", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"([{"idtabla":"Familias","ultimamodificaciondml":")" + kSelloRemoto.toStdString() + R"("}])",
                    "application/json");
    });
    s.Get("/api/Familias", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_paginas;
      r.status = m_estado;
      r.set_content(m_cuerpo, "application/json");
    });
    m_servidor.Iniciar();
    UrlApiNube = m_servidor.Url(QStringLiteral("/api/"));
    UsuarioLogin = QStringLiteral("ana@demo");
    EstablecerIntentarLoginOnline(true);
    EstablecerCredencialesNube(QStringLiteral("ana@demo"), QStringLiteral("clave"));
    EstablecerTokenApi(QString());
  }
  void TearDown() override {
    m_servidor.Detener();
    EstablecerIntentarLoginOnline(false);
    EstablecerCredencialesNube(QString(), QString());
    EstablecerTokenApi(QString());
    EntornoDatos::TearDown();
  }
  void PaginaDa(int estado, const std::string& cuerpo) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_estado = estado;
    m_cuerpo = cuerpo;
    m_paginas = 0;
    m_logins = 0;
  }
  QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }
  QString SelloLocal() { return Valor("SELECT UltimaModificacionDML FROM Modelos WHERE idTabla = 'Familias'"); }
  bool ErrorRegistrado(const QString& fragmento) {
    for (const QString& linea : m_canal[1]->Textos())
      if (linea.contains(fragmento)) return true;
    return false;
  }
  int SincronizarFamilias() {
    QString nota, ids;
    return Descarga::SincronizarTabla("Familias", nota, ids, kSelloLocal, kSelloRemoto);
  }

  TServidorHttpPrueba m_servidor;
  std::mutex m_mutex;
  int m_estado = 200;
  std::string m_cuerpo = "[]";
  int m_paginas = 0;
  int m_logins = 0;
};

}  // namespace

// Where rows are expected, anything but a list fails the download: nothing is written over the
// local rows, the stamp stays, and the error log says why (the error body's own message first).
TEST_F(DescargaFallida, RespuestaQueNoEsListaFallaYConservaFilasYSello) {
  struct Caso {
    const char* nombre;
    std::string cuerpo;
    const char* motivo;
  } casos[] = {
      {"vacía", "", "la respuesta está vacía"},
      {"solo blancos", "   \r\n ", "la respuesta está vacía"},
      {"cuerpo de error", R"({"error":{"statusCode":500,"message":"Base de datos no disponible","code":"X"}})",
       "Base de datos no disponible"},
      {"error como texto", R"({"error":"Servicio en mantenimiento"})", "Servicio en mantenimiento"},
      {"objeto", R"({"id":"f9","sDescripcion":"Suelta","InsertedOn":"2024-01-01"})", "es un objeto"},
      {"objeto corto", "{}", "es un objeto"},
      {"null", "null", "no es una lista"},
      {"texto", R"("filas")", "no es una lista"},
      {"JSON roto", R"([{"id":"f9","sDescripcion":)", "Error de JSON"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    m_canal[1]->Limpiar();
    PaginaDa(200, c.cuerpo);
    EXPECT_EQ(SincronizarFamilias(), -1);
    EXPECT_EQ(m_paginas, 1);
    EXPECT_EQ(Valor("SELECT group_concat(id || '=' || sDescripcion, ',') FROM (SELECT * FROM Familias ORDER BY id)"),
              QString::fromUtf8("f1=Bebidas,f2=Almacén"));
    EXPECT_EQ(SelloLocal(), kSelloLocal);
    EXPECT_TRUE(ErrorRegistrado(QString::fromUtf8(c.motivo))) << m_canal[1]->Textos().join('\n').toStdString();
  }

  // The same server with a list: the fixture itself is sound.
  PaginaDa(200, R"([{"id":"f3","sDescripcion":"Limpieza","InsertedOn":"2024-05-01","UpdatedOn":"2024-05-01"}])");
  EXPECT_EQ(SincronizarFamilias(), 1);
  EXPECT_EQ(Valor("SELECT count(*) FROM Familias"), "3");
  EXPECT_NE(SelloLocal(), kSelloLocal);
}

// The full download: the same failure reaches the caller, with the error body's message.
TEST_F(DescargaFallida, DescargaCompletaDeUnCuerpoDeErrorLanzaConSuMensaje) {
  PaginaDa(200, R"({"error":{"message":"Base de datos no disponible"}})");
  try {
    Descarga::ObtenerDatosTablaDesdeApi("Familias", "");
    FAIL() << "sin excepción";
  } catch (const std::exception& e) {
    EXPECT_TRUE(MensajeDe(e).startsWith("Error al descargar: La nube no envió filas: Base de datos no disponible"))
        << MensajeDe(e).toStdString();
  }
  // A filter from a caller that is not JSON never reaches the cloud.
  const int antes = m_paginas;
  EXPECT_THROW(Descarga::ObtenerDatosTablaDesdeApi("Familias", "{\"a\":1}]},{\"b\":{"), Excepcion);
  EXPECT_EQ(m_paginas, antes);
}

// A cloud that logs the point of sale in but refuses every page: both forms give up after the
// same number of refusals and raise a failure of kind "refused", so the caller logs it and the
// table's stamp stays.
TEST_F(DescargaFallida, RechazosRepetidosDeUnaPaginaLanzanEnAmbasFormas) {
  PaginaDa(401, R"({"error":{"message":"Authorization Required"}})");
  try {
    Descarga::ObtenerDatosTablaDesdeApi("Familias", "");
    FAIL() << "sin excepción";
  } catch (const std::exception& e) {
    EXPECT_TRUE(EsNoAutorizado(e)) << MensajeDe(e).toStdString();
    EXPECT_TRUE(MensajeDe(e).startsWith("Error al descargar: Unexpected response status code: 401"));
  }
  EXPECT_EQ(m_paginas, Descarga::kReintentos401);
  EXPECT_EQ(m_logins, Descarga::kReintentos401);  // the first token and one new login per retry

  PaginaDa(401, R"({"error":{"message":"Authorization Required"}})");
  EstablecerTokenApi(QString());
  EXPECT_EQ(SincronizarFamilias(), -1);
  EXPECT_EQ(m_paginas, Descarga::kReintentos401);
  EXPECT_EQ(SelloLocal(), kSelloLocal);
  EXPECT_EQ(Valor("SELECT count(*) FROM Familias"), "2");
  EXPECT_TRUE(ErrorRegistrado("ERROR Sincronizando Tabla: Error al descargar: Unexpected response status code: 401"));
}
