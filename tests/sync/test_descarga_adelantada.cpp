// The download maps each page's rows as soon as the page arrives, while the next one is on its
// way, and stores them when their batch is complete. Against a real server on 127.0.0.1 and a
// real encrypted database: the change note, the ids and the time log's statements are those of
// rows written one after another, also when the run is cancelled half-way through the last
// batch; a page that is not JSON (parsed on the fetching thread) fails with the same lines and
// message, its position counted in the text the log shows.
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
#include <functional>
#include <map>
#include <mutex>

namespace {

QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }

constexpr int kPorPagina = 2;
// 13 pages of rows and the empty one: a batch of 10 pages is written while the pages arrive, the
// last 3 pages form the batch the caller writes.
constexpr int kFilas = 26;

// The cloud's row i. Rows 22 and 23 come back with the products of rows 3 and 5: the first with
// another price (a line in the note, against the price batch one stored), the second with the
// same price as in batch one (no line).
struct TFilaNube {
  QString Id, Codigo, Nombre;
  double Precio;
};
TFilaNube FilaNube(int i) {
  if (i == 22) return {"n03", "C03", "fila 22", 999};
  if (i == 23) return {"n05", "C05", "fila 23", 105};
  return {QStringLiteral("n%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')),
          QStringLiteral("fila %1").arg(i), 100.0 + i};
}

class DescargaAdelantada : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    RegistrarClasesRegistros();
    EstablecerReloj([] { return QDateTime(QDate(2025, 3, 4), QTime(10, 20, 30)); });
    CapturarLog();
    Ejecutar("CREATE TABLE Modelos (id TEXT PRIMARY KEY, idEmpresa TEXT, idTabla TEXT, iTipoSincro INTEGER, "
             "UltimaModificacionDML TEXT, UltimaModificacionDDL TEXT)");
    Ejecutar("INSERT INTO Modelos VALUES ('m1', 'e1', 'Productos', 1, '2024-01-01T00:00:00.000Z', '')");
    Ejecutar("CREATE TABLE Familias (id TEXT PRIMARY KEY, sfamilia TEXT)");
    Ejecutar("CREATE TABLE Productos (id TEXT PRIMARY KEY, scodproducto TEXT, snombre TEXT, rpreciou REAL, "
             "InsertedOn TEXT, UpdatedOn TEXT)");
    httplib::Server& s = m_servidor.Servidor();
    s.Post("/api/Users/login", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"id":"tok-1","userId":1})", "application/json");
    });
    s.Get("/api/Productos", [this](const httplib::Request& req, httplib::Response& r) {
      TJsonDocumento filtro;
      int salto = 0;
      if (JsonParsear(QByteArray::fromStdString(req.get_param_value("filter")), filtro))
        salto = int(JsonEntero(filtro, "skip"));
      std::lock_guard<std::mutex> l(m_mutex);
      r.set_header("Ultima-Modificacion-DML", "2024-06-02T00:00:00.000Z");
      auto fija = m_cuerpos.find(salto / kPorPagina + 1);
      if (fija != m_cuerpos.end()) {
        r.set_content(fija->second.toStdString(), "application/json");
        return;
      }
      QByteArray cuerpo = "[";
      for (int i = salto; i < std::min(salto + kPorPagina, kFilas); ++i) {
        const TFilaNube f = FilaNube(i);
        if (i > salto) cuerpo += ',';
        cuerpo += QStringLiteral(R"({"id":"%1","scodproducto":"%2","snombre":"%3","rpreciou":%4,)"
                                 R"("insertedon":"2024-06-01","updatedon":"2024-06-01"})")
                      .arg(f.Id, f.Codigo, f.Nombre)
                      .arg(f.Precio)
                      .toUtf8();
      }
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
    Descarga::EstablecerCancelacion({});
    Descarga::EstablecerFilasPorPagina(0);
    EstablecerIntentarLoginOnline(false);
    EstablecerCredencialesNube(QString(), QString());
    EstablecerTokenApi(QString());
    EstablecerReloj({});
    EntornoDatos::TearDown();
  }
  // The local products before the download: n01 at the cloud's price, n02 at another one.
  void Reiniciar() {
    Ejecutar("DELETE FROM Productos");
    Ejecutar("INSERT INTO Productos VALUES ('n01', 'C01', 'local 1', 101, '2023-01-01', '2023-01-01'), "
             "('n02', 'C02', 'local 2', 5, '2023-01-01', '2023-01-01'), ('otro', 'X', 'ya estaba', 1, '2023-01-01', '2023-01-01')");
    Ejecutar("UPDATE Modelos SET UltimaModificacionDML = '2024-01-01T00:00:00.000Z'");
    for (auto& c : m_canal) c->Limpiar();
    std::lock_guard<std::mutex> l(m_mutex);
    m_cuerpos.clear();
  }
  void ResponderPagina(int pagina, const QByteArray& cuerpo) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_cuerpos[pagina] = cuerpo;
  }
  int Sincronizar(QString& nota, QString& ids) {
    return Descarga::SincronizarTabla("Productos", nota, ids, Sello(), QStringLiteral("2024-06-02T00:00:00.000Z"));
  }
  static QString Sello() { return Valor("SELECT UltimaModificacionDML FROM Modelos"); }

  // The note and ids of rows [0, hasta) written one after another: batch one compared with the
  // prices stored before the download, the last batch with those batch one left.
  static void Esperado(int hasta, QString& nota, QString& ids) {
    std::map<QString, double> precios = {{"n01", 101}, {"n02", 5}};
    std::map<QString, double> antes = precios;
    for (int i = 0; i < hasta; ++i) {
      if (i == 20) antes = precios;
      const TFilaNube f = FilaNube(i);
      const auto it = antes.find(f.Id);
      if (it == antes.end() || it->second != f.Precio) nota += LineaCambioPrecio(f.Codigo, f.Nombre, f.Precio);
      precios[f.Id] = f.Precio;
      if (i >= 20) ids += (ids.isEmpty() ? QString() : QStringLiteral(",")) + QuotedStr(f.Id);
    }
  }

  TServidorHttpPrueba m_servidor;
  std::mutex m_mutex;
  std::map<int, QByteArray> m_cuerpos;  // pages answered with these bytes
};

}  // namespace

// The whole download and one cancelled once the last batch's first page of rows is stored: the
// note has the line of every row processed (and of no other), compared with the prices of its
// batch's start; the ids are the last batch's processed rows; a cancelled run keeps the stamp.
TEST_F(DescargaAdelantada, NotaEIdsDeLasFilasProcesadas) {
  const struct {
    const char* Caso;
    int CancelarCon;  // stored cloud rows that cancel the run; 0: never
    int Procesadas;
    int Resultado;
    const char* Sello;
  } casos[] = {{"entera", 0, kFilas, kFilas, "2024-06-02T00:00:00.000Z"},
               {"cancelada en el ultimo lote", 22, 22, 22, "2024-01-01T00:00:00.000Z"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Reiniciar();
    const int limite = c.CancelarCon;
    Descarga::EstablecerCancelacion([limite] {
      return limite > 0 && Valor("SELECT count(*) FROM Productos WHERE snombre LIKE 'fila %'").toInt() >= limite;
    });
    QString nota, ids;
    EXPECT_EQ(Sincronizar(nota, ids), c.Resultado);
    QString notaEsperada, idsEsperados;
    Esperado(c.Procesadas, notaEsperada, idsEsperados);
    EXPECT_EQ(nota.toStdString(), notaEsperada.toStdString());
    EXPECT_EQ(ids.toStdString(), idsEsperados.toStdString());
    EXPECT_EQ(Sello(), c.Sello);
    // The fixture reaches what it is about: a line for the product stored at another price, none
    // for the one at the same price, and the repeated product against batch one's price.
    EXPECT_TRUE(notaEsperada.contains("C02 - fila 2"));
    EXPECT_FALSE(notaEsperada.contains("C01 - fila 1"));
    EXPECT_EQ(notaEsperada.contains("C03 - fila 22"), c.Procesadas > 22);
    EXPECT_EQ(Valor("SELECT rpreciou FROM Productos WHERE id = 'n03'").toDouble(), c.Procesadas > 22 ? 999.0 : 103.0);
    Descarga::EstablecerCancelacion({});
  }
}

// With the time log read, every row's statement is logged when its batch is stored, in the order
// of the rows: the last batch's statements come after the request of its last page, never
// between the pages while they arrive.
TEST_F(DescargaAdelantada, SentenciasDelLogDeTiempoAlGrabarCadaLote) {
  Reiniciar();
  QString nota, ids;
  ASSERT_EQ(Sincronizar(nota, ids), kFilas);
  const QStringList lineas = m_canal[1]->Textos();
  int ultimaPeticion = -1;
  QStringList orden;
  int primeraDelUltimoLote = -1;
  for (int i = 0; i < lineas.size(); ++i) {
    if (lineas[i].contains("ObtenerDatosTablaDesdeApi/Productos Filtro:")) ultimaPeticion = i;
    const qsizetype p = lineas[i].indexOf("SQL: INSERT OR REPLACE INTO Productos");
    if (p < 0) continue;
    const qsizetype id = lineas[i].indexOf("'n", p);
    orden << lineas[i].mid(id + 1, 3);
    if (orden.size() == 21) primeraDelUltimoLote = i;
  }
  QStringList esperado;
  for (int i = 0; i < kFilas; ++i) esperado << FilaNube(i).Id;
  EXPECT_EQ(orden.join(' ').toStdString(), esperado.join(' ').toStdString());
  EXPECT_GT(primeraDelUltimoLote, ultimaPeticion) << lineas.join('\n').toStdString();
}

// A page that is not JSON, parsed on the thread that fetched it while the page before was being
// mapped: the run fails with the parser's message, whose position is counted in the text the log
// shows (a broken UTF-8 sequence is one character there), the log has the body's lines, and only
// the batch stored before that page stays.
TEST_F(DescargaAdelantada, PaginaQueNoEsJsonFallaComoSiempre) {
  const struct {
    const char* Caso;
    int Pagina;
    QByteArray Cuerpo;
    int Guardadas;
  } casos[] = {{"en el primer lote", 4, R"([{"id":"x","snombre":"roto"},)", 0},
               {"en el ultimo lote", 12, "[{\"id\":\"x\",\"snombre\":\"a\xff\xfe b\"} {\"id\":2}]", 20},
               {"no es una lista", 11, R"({"error":{"statusCode":500,"message":"Base caída"}})", 20}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Reiniciar();
    ResponderPagina(c.Pagina, c.Cuerpo);
    QString nota, ids;
    EXPECT_EQ(Sincronizar(nota, ids), -1);
    EXPECT_EQ(Valor("SELECT count(*) FROM Productos WHERE snombre LIKE 'fila %'").toInt(), c.Guardadas);
    EXPECT_EQ(Sello(), "2024-01-01T00:00:00.000Z");
    const QString texto = QString::fromUtf8(c.Cuerpo);
    TJsonDocumento d;
    QString error;
    QString esperado;
    if (JsonParsear(texto.toUtf8(), d, &error)) esperado = QStringLiteral("La nube no envió filas: Base caída");
    else esperado = QStringLiteral("Error de JSON: ") + error;
    const QString lineas = m_canal[1]->Textos().join('\n') + m_canal[0]->Textos().join('\n') + m_canal[2]->Textos().join('\n');
    EXPECT_TRUE(lineas.contains("Error Sincronizando Tabla (Productos): Error al descargar: " + esperado)) << lineas.toStdString();
    if (!error.isEmpty()) {
      EXPECT_TRUE(lineas.contains("ProcesarRespuestaJson ERROR: " + error)) << lineas.toStdString();
      EXPECT_TRUE(lineas.contains("  Response Body: " + texto)) << lineas.toStdString();
      EXPECT_TRUE(lineas.contains("  Response Length: " + QString::number(texto.size()))) << lineas.toStdString();
    }
  }
}

// A page whose texts are not valid UTF-8 is stored as its text reads: each broken sequence a
// U+FFFD, as when the body was read as text before parsing.
TEST_F(DescargaAdelantada, TextosConUtf8RotoSeGuardanComoSuTexto) {
  Reiniciar();
  const QByteArray cuerpo = "[{\"id\":\"r1\",\"snombre\":\"Caf\xc3\xa9 \xff fin\",\"scodproducto\":\"\xe2\x82\"}]";
  ResponderPagina(1, cuerpo);
  ResponderPagina(2, "[]");
  QString nota, ids;
  ASSERT_EQ(Sincronizar(nota, ids), 1);
  TJsonDocumento comoTexto;
  ASSERT_TRUE(JsonParsear(QString::fromUtf8(cuerpo).toUtf8(), comoTexto));
  EXPECT_EQ(Valor("SELECT snombre FROM Productos WHERE id = 'r1'"), QString::fromUtf8("Café \xef\xbf\xbd fin"));
  EXPECT_EQ(Valor("SELECT scodproducto FROM Productos WHERE id = 'r1'"), JsonTexto(comoTexto[0], "scodproducto"));
  EXPECT_TRUE(Valor("SELECT scodproducto FROM Productos WHERE id = 'r1'").contains(QChar(0xFFFD)));
  EXPECT_EQ(ids, "'r1'");
}
