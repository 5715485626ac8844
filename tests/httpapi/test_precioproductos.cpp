// The waiters' price poll over a real encrypted database through the real server: the reply's
// bytes for a catalogue with the awkward values (accents, quotes, control characters, nulls,
// floats that do not print short, deleted rows), filters by any of the parameters, and every
// committed change showing in the next poll, whichever connection wrote it.
#include "data/globales.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpprecios.h"
#include "tests/support/servidor_api_prueba.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

class PrecioProductos : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    Ejecutar(QStringLiteral(
        "CREATE TABLE Productos (id VARCHAR(40) PRIMARY KEY, sCodProducto VARCHAR(20), sNombre VARCHAR(100), "
        "rPrecioU REAL, rPrecioU2 REAL, iOrden INTEGER, sDetalle TEXT, bActivo VARCHAR(1), sEAN VARCHAR(20), "
        "sEAN2 VARCHAR(20), sUrlImage1 VARCHAR(200), InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
    Ejecutar(QStringLiteral(
        "INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU, sEAN, sEAN2, sUrlImage1, DeletedOn) VALUES "
        "('p01', '10', 'Café', 12.5, '779', NULL, 'http://img/cafe.png', NULL), "
        "('p02', '11', 'Té \"verde\"', 8, NULL, '7792', NULL, NULL), "
        "('p03', '12', 'Barra \\ invertida', 0.1, '', '', '', NULL), "
        "('p04', '13', 'Año ñandú', -3.25, '780', NULL, NULL, NULL), "
        "('p05', '14', 'Borrado', 5, '781', NULL, NULL, '2025-01-01'), "
        "('p06', '15', NULL, NULL, NULL, NULL, NULL, NULL), "
        "('p07', '16', 'Línea' || char(10) || 'dos' || char(9) || 'tab', 1234567.891, '782', NULL, NULL, NULL), "
        "('p08', '17', 'Muy chico', 0.0000004, '783', NULL, NULL, NULL), "
        "('p09', '18', 'Grande', 98765432109.5, '784', NULL, NULL, NULL), "
        "('p10', '19', 'O''Brien', 2, '785', NULL, 'http://img/a?b=1&c=2', NULL)"));
    InstalarRutasDatosHTTP(Rutas());
  }
  QByteArray Poll(const QString& Consulta = {}) {
    const TRespuestaHttp r = Get(QStringLiteral("/api/precioproductos") + Consulta);
    EXPECT_EQ(r.Codigo, 200) << Consulta.toStdString();
    return r.Cuerpo;
  }
};

}  // namespace

// The replies as the route wrote them before it kept them, byte for byte; each asked twice, the
// second answered from what was kept.
TEST_F(PrecioProductos, LasRespuestasSonLasDeSiempre) {
  const QByteArray cafe = R"({"scodproducto":"10","snombre":"Café","rpreciou":"12.500000","sean":"779","sean2":"","surlimage1":"http://img/cafe.png"})";
  const QByteArray te = R"({"scodproducto":"11","snombre":"Té \"verde\"","rpreciou":"8.000000","sean":"","sean2":"7792","surlimage1":""})";
  const QByteArray todos =
      "[" + cafe + "," + te + "," +
      R"({"scodproducto":"12","snombre":"Barra \\ invertida","rpreciou":"0.100000","sean":"","sean2":"","surlimage1":""},)"
      R"({"scodproducto":"13","snombre":"Año ñandú","rpreciou":"-3.250000","sean":"780","sean2":"","surlimage1":""},)"
      R"({"scodproducto":"15","snombre":"","rpreciou":"0.000000","sean":"","sean2":"","surlimage1":""},)"
      R"({"scodproducto":"16","snombre":"Línea\ndos\ttab","rpreciou":"1234567.891000","sean":"782","sean2":"","surlimage1":""},)"
      R"({"scodproducto":"17","snombre":"Muy chico","rpreciou":"0.000000","sean":"783","sean2":"","surlimage1":""},)"
      R"({"scodproducto":"18","snombre":"Grande","rpreciou":"98765432109.500000","sean":"784","sean2":"","surlimage1":""},)"
      R"({"scodproducto":"19","snombre":"O'Brien","rpreciou":"2.000000","sean":"785","sean2":"","surlimage1":"http://img/a?b=1&c=2"}])";
  const struct {
    const char* Consulta;
    QByteArray Cuerpo;
  } casos[] = {
      {"", todos},
      {"?sEAN=779&sCodProducto=11", "[" + cafe + "," + te + "]"},
      {"?sCodProducto=11&sEAN=779", "[" + cafe + "," + te + "]"},
      {"?sNombre=Caf%C3%A9", "[" + cafe + "]"},
      {"?sEAN=nada", "[]"},
  };
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (const auto& c : casos) EXPECT_EQ(Poll(QString::fromLatin1(c.Consulta)), c.Cuerpo + "\r\n") << c.Consulta << " vuelta " << vuelta;
}

// Whatever commits a change, the main thread's connection, another thread's own connection, a
// transaction of several statements, the next poll shows it; a transaction undone shows nothing.
TEST_F(PrecioProductos, CadaCambioSeVeEnElSiguientePoll) {
  const QString cafe = QStringLiteral("?sCodProducto=10");
  auto precioCafe = [&] {
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(Poll(cafe), d) && d.IsArray() && d.Size() == 1);
    return d.IsArray() && d.Size() == 1 ? JsonTexto(d[0], QStringLiteral("rpreciou")).toStdString() : std::string();
  };
  const QByteArray antes = Poll();
  EXPECT_EQ(precioCafe(), "12.500000");
  EXPECT_EQ(Poll(), antes);

  Ejecutar(QStringLiteral("UPDATE Productos SET rPrecioU = 13 WHERE id = 'p01'"));
  EXPECT_EQ(precioCafe(), "13.000000");
  EXPECT_NE(Poll(), antes);

  std::thread otro([] {
    QString error;
    EXPECT_TRUE(EjecutarQuery(QString(), QStringLiteral("UPDATE Productos SET rPrecioU = 14.75 WHERE id = 'p01'"), error))
        << error.toStdString();
  });
  otro.join();
  EXPECT_EQ(precioCafe(), "14.750000");

  QString error;
  ASSERT_TRUE(EjecutarQueriesEnTransaccion(QString(),
                                           {QStringLiteral("UPDATE Productos SET rPrecioU = 15 WHERE id = 'p01'"),
                                            QStringLiteral("UPDATE Productos SET DeletedOn = '2026-01-01' WHERE id = 'p02'")},
                                           error))
      << error.toStdString();
  EXPECT_EQ(precioCafe(), "15.000000");
  EXPECT_FALSE(Poll().contains("verde"));

  // A transaction that fails half-way is undone whole: the poll keeps the prices it had.
  const QByteArray conBaja = Poll();
  EXPECT_FALSE(EjecutarQueriesEnTransaccion(QString(),
                                            {QStringLiteral("UPDATE Productos SET rPrecioU = 99 WHERE id = 'p01'"),
                                             QStringLiteral("UPDATE TablaQueNoExiste SET x = 1")},
                                            error));
  EXPECT_EQ(Poll(), conBaja);
  EXPECT_EQ(precioCafe(), "15.000000");
}

// A parameter that names no column fails as before (the dispatcher's 500), every time, and the
// valid polls around it are unharmed.
TEST_F(PrecioProductos, UnParametroQueNoEsColumnaFallaSiempre) {
  const QByteArray todos = Poll();
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    EXPECT_EQ(Get(QStringLiteral("/api/precioproductos?noexiste=1")).Codigo, 500) << vuelta;
  EXPECT_EQ(Poll(), todos);
}
