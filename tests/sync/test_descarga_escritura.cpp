// The download's writer and its pipeline, against a real server on 127.0.0.1 playing the cloud
// and a real encrypted database: the rows it binds are the rows the records' INSERT statements
// stored, value for value and type for type; a page that fails mid-way leaves stored exactly the
// batches completed before it; a writer that cannot write stops the fetching.
#include "sync/udescarga.h"

#include "data/globales.h"
#include "data/reloj.h"
#include "data/utabla.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {

QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }

// Every stored value with its SQLite type, row by row in key order.
QString Contenido(const QString& tabla, const QStringList& columnas) {
  QStringList partes;
  for (const QString& c : columnas) partes << QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(c);
  return Valor(QStringLiteral("SELECT group_concat(f, ' | ') FROM (SELECT %1 AS f FROM %2 ORDER BY id)")
                   .arg(partes.join(QStringLiteral(" || ', ' || ")), tabla));
}

class EscrituraDescarga : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    RegistrarClasesRegistros();
    EstablecerReloj([] { return QDateTime(QDate(2025, 3, 4), QTime(10, 20, 30)); });
  }
  void TearDown() override {
    EstablecerReloj({});
    EntornoDatos::TearDown();
  }
};

}  // namespace

// The same JSON rows written by the download's writer into one table and by the records' INSERT
// statements into a twin: every value and its type agree, and so does the change note.
TEST_F(EscrituraDescarga, LasFilasLigadasSonLasDeLasSentencias) {
  const QString columnas =
      "(id TEXT PRIMARY KEY, scodproducto TEXT, snombre TEXT, rpreciou REAL, itag INTEGER, nnum NUMERIC, "
      "sfamilia TEXT, bactivo TEXT DEFAULT 'T', sextra, insertedon TEXT, updatedon TEXT)";
  Ejecutar("CREATE TABLE Productos " + columnas);
  Ejecutar("CREATE TABLE Gemela " + columnas);
  Ejecutar("CREATE TABLE Familias (id TEXT PRIMARY KEY, sfamilia TEXT)");
  Ejecutar("INSERT INTO Familias VALUES ('f1', 'ALMACEN'), ('f2', 'BEBIDAS')");
  Ejecutar("INSERT INTO Productos (id, rpreciou) VALUES ('p1', 10), ('p2', 20)");
  Ejecutar("INSERT INTO Gemela (id, rpreciou) VALUES ('p1', 10), ('p2', 20)");
  const QByteArray json = R"([
    {"id":"p1","scodproducto":"10","snombre":"Café","rpreciou":10,"itag":3,"nnum":"7","sfamilia":"BEBIDAS",
     "bactivo":true,"sextra":12,"insertedon":"2025-01-01T00:00:00.000Z","updatedon":null},
    {"id":"p2","snombre":"O'Brien \"x\"","rpreciou":20.5,"itag":-0.0,"nnum":1e21,"sfamilia":"","sextra":"texto",
     "insertedon":null},
    {"snombre":"desordenado","id":"p3","rpreciou":0.1,"itag":12345678901234567890,"nnum":-5,"sfamilia":null,
     "sextra":1.5e-7,"otra":"no es columna"},
    {"id":"p4","snombre":"Año\nñandú\t\\","rpreciou":9007199254740993,"itag":2.5,"nnum":"","sextra":{"a":1},
     "sfamilia":[1],"bactivo":false},
    {"id":"p5","snombre":"repetido","snombre":"segundo","rpreciou":-3.25,"itag":"no numero","nnum":0},
    {"id":7,"snombre":"id numerico"},
    "no es un objeto"
  ])";
  TJsonDocumento filas;
  ASSERT_TRUE(JsonParsear(json, filas));

  // The statements first: both read the prices stored in Productos before the download.
  TTablaLibre registro;
  QString notaSentencias;
  for (const TJsonValor& f : filas.GetArray()) {
    QString sql = registro.GenerarInsertDesdeJson("Productos", f, true, notaSentencias);
    sql.replace("INSERT OR REPLACE INTO Productos", "INSERT OR REPLACE INTO Gemela");
    QString error;
    (void)EjecutarQuery("Gemela", sql, error);  // the row that is no object is refused here as well
  }

  QString notaLigada, ids;
  EXPECT_EQ(Descarga::GrabarFilasApiEnTablaConIds("Productos", filas, notaLigada, ids), int(filas.Size()));
  EXPECT_EQ(ids.toStdString(), "'p1','p2','p3','p4','p5'");
  const QStringList todas = {"id", "scodproducto", "snombre", "rpreciou", "itag", "nnum", "sfamilia", "bactivo", "sextra",
                             "insertedon", "updatedon"};
  const QString ligadas = Contenido("Productos", todas);
  EXPECT_EQ(ligadas.toStdString(), Contenido("Gemela", todas).toStdString());
  EXPECT_EQ(notaLigada.toStdString(), notaSentencias.toStdString());
  // The fixture reaches what it is about: the change note, the dated nulls, the smallest family.
  EXPECT_TRUE(notaLigada.contains("O'Brien")) << notaLigada.toStdString();
  EXPECT_TRUE(ligadas.contains("'2025-03-04T")) << ligadas.toStdString();
  EXPECT_TRUE(ligadas.contains("'ALMACEN'")) << ligadas.toStdString();
  EXPECT_EQ(Valor("SELECT count(*) FROM Productos"), "6");
}

namespace {

// A paged table served by a real HTTP server, page after page from "skip", with one page that
// can be made to fail.
class PipelineDescarga : public EscrituraDescarga {
protected:
  static constexpr int kPorPagina = 2;
  static constexpr int kFilasEnLaNube = 30;  // 15 full pages and the empty one

  void SetUp() override {
    EscrituraDescarga::SetUp();
    CapturarLog();
    Ejecutar("CREATE TABLE Modelos (id TEXT PRIMARY KEY, idEmpresa TEXT, idTabla TEXT, iTipoSincro INTEGER, "
             "UltimaModificacionDML TEXT, UltimaModificacionDDL TEXT)");
    Ejecutar("INSERT INTO Modelos VALUES ('m1', 'e1', 'Productos', 1, '2024-01-01T00:00:00.000Z', '')");
    Ejecutar("CREATE TABLE Productos (id TEXT PRIMARY KEY, snombre TEXT, InsertedOn TEXT, UpdatedOn TEXT)");
    Ejecutar("INSERT INTO Productos VALUES ('local', 'ya estaba', '2023-01-01', '2023-01-01')");
    httplib::Server& s = m_servidor.Servidor();
    s.Post("/api/Users/login", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"id":"tok-1","userId":1})", "application/json");
    });
    s.Get("/api/Productos", [this](const httplib::Request& req, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      ++m_paginas;
      TJsonDocumento filtro;
      int salto = 0;
      if (JsonParsear(QByteArray::fromStdString(req.get_param_value("filter")), filtro))
        salto = int(JsonEntero(filtro, "skip"));
      if (salto / kPorPagina + 1 == m_paginaQueFalla) {
        r.status = 500;
        r.set_content(R"({"error":{"statusCode":500,"message":"Base de datos no disponible"}})", "application/json");
        return;
      }
      QByteArray cuerpo = "[";
      for (int i = salto; i < std::min(salto + kPorPagina, kFilasEnLaNube); ++i) {
        if (i > salto) cuerpo += ',';
        cuerpo += QByteArray(R"({"id":"n)") + QByteArray::number(100 + i) + R"(","snombre":"fila )" +
                  QByteArray::number(i) + R"(","insertedon":"2024-06-01","updatedon":"2024-06-01"})";
      }
      r.set_header("Ultima-Modificacion-DML", "2024-06-02T00:00:00.000Z");
      r.set_content((cuerpo + "]").toStdString(), "application/json");
    });
    m_servidor.Iniciar();
    UrlApiNube = m_servidor.Url(QStringLiteral("/api/"));
    UsuarioLogin = QStringLiteral("ana@demo");
    EstablecerIntentarLoginOnline(true);
    EstablecerCredencialesNube(QStringLiteral("ana@demo"), QStringLiteral("clave"));
    EstablecerTokenApi(QString());
    Descarga::EstablecerFilasPorPagina(kPorPagina);
  }
  void TearDown() override {
    m_servidor.Detener();
    Descarga::EstablecerFilasPorPagina(0);
    EstablecerIntentarLoginOnline(false);
    EstablecerCredencialesNube(QString(), QString());
    EstablecerTokenApi(QString());
    EscrituraDescarga::TearDown();
  }
  void Reiniciar(int paginaQueFalla) {
    Ejecutar("DELETE FROM Productos WHERE id <> 'local'");
    Ejecutar("UPDATE Modelos SET UltimaModificacionDML = '2024-01-01T00:00:00.000Z'");
    std::lock_guard<std::mutex> l(m_mutex);
    m_paginaQueFalla = paginaQueFalla;
    m_paginas = 0;
  }
  int Sincronizar() {
    QString nota, ids;
    return Descarga::SincronizarTabla("Productos", nota, ids, Sello(), QStringLiteral("2024-06-02T00:00:00.000Z"));
  }
  int Paginas() {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_paginas;
  }
  static QString Sello() { return Valor("SELECT UltimaModificacionDML FROM Modelos"); }

  TServidorHttpPrueba m_servidor;
  std::mutex m_mutex;
  int m_paginaQueFalla = 0;
  int m_paginas = 0;
};

}  // namespace

// A page answered with an error: the download fails, the rows stored are exactly those of the
// batches of kPaginasPorLote pages completed before it (none before the first batch), the local
// row and the table's stamp stay, and no page is asked for after the failed one.
TEST_F(PipelineDescarga, UnaPaginaFallidaDejaSoloLosLotesCompletos) {
  const int lote = Descarga::kPaginasPorLote * kPorPagina;
  const struct {
    int PaginaQueFalla;
    int Guardadas;
  } casos[] = {{1, 0}, {2, 0}, {5, 0}, {10, 0}, {11, lote}, {12, lote}, {15, lote}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.PaginaQueFalla);
    Reiniciar(c.PaginaQueFalla);
    EXPECT_EQ(Sincronizar(), -1);
    EXPECT_EQ(Valor("SELECT count(*) FROM Productos WHERE id <> 'local'").toInt(), c.Guardadas);
    EXPECT_EQ(Valor("SELECT snombre FROM Productos WHERE id = 'local'"), "ya estaba");
    EXPECT_EQ(Sello(), "2024-01-01T00:00:00.000Z");
    EXPECT_EQ(Paginas(), c.PaginaQueFalla);
  }
  // The same cloud without the failure: every row, and the header's stamp.
  Reiniciar(0);
  EXPECT_EQ(Sincronizar(), kFilasEnLaNube);
  EXPECT_EQ(Valor("SELECT count(*) FROM Productos").toInt(), kFilasEnLaNube + 1);
  EXPECT_EQ(Sello(), "2024-06-02T00:00:00.000Z");
  EXPECT_EQ(Paginas(), kFilasEnLaNube / kPorPagina + 1);
}

// Another connection holds the database's write lock past the retry bound when the first batch
// is written: the download fails with the writer's reason, nothing of the batch is stored, and
// the fetching stopped with the one page that was under way.
TEST_F(PipelineDescarga, UnEscritorQueNoPuedeGrabarDetieneLaDescarga) {
  Reiniciar(0);
  auto otra = CrearConexionPropia();
  otra->ExecuteDirect("BEGIN IMMEDIATE");
  const int limite = iLimiteReintentosBloqueoMs;
  iLimiteReintentosBloqueoMs = 300;
  const int resultado = Sincronizar();
  iLimiteReintentosBloqueoMs = limite;
  otra->ExecuteDirect("ROLLBACK");
  EXPECT_EQ(resultado, -1);
  EXPECT_EQ(Valor("SELECT count(*) FROM Productos").toInt(), 1);
  EXPECT_EQ(Sello(), "2024-01-01T00:00:00.000Z");
  EXPECT_EQ(Paginas(), Descarga::kPaginasPorLote + 1);
  bool razon = false;
  for (const QString& linea : m_canal[1]->Textos()) razon = razon || linea.contains("Error al grabar filas de Productos");
  EXPECT_TRUE(razon) << m_canal[1]->Textos().join('\n').toStdString();
}
