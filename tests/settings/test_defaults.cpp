// The starting values of a login: the User-Agent text, the time of the last synchronisation and
// the settings file loaded at the end whatever happened before.

#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>

namespace {

// Text of up to 100 characters is meant to pass whole; a longer one keeps its first 97 and ends in
// "...", which makes 100 again.
TEST(DefaultsUserAgent, CortaA100Caracteres) {
  const QString corto = ObtenerUserAgent(QStringLiteral("1.2.3.4"));
  EXPECT_EQ(corto.size(), 77);
  EXPECT_EQ(corto, "Mozilla/5.0 (Windows; rv:47.0) Gecko/20100101 Firefox/47.0 [Mostrova/1.2.3.4]");

  // The fixed text before the version takes 69 characters, so 31 digits and the closing bracket
  // make 101, one more than fits. The assertion on completo guards that arithmetic if the fixed
  // text changes.
  const QString version31 = QString(31, QLatin1Char('9'));
  const QString completo = QStringLiteral("Mozilla/5.0 (Windows; rv:47.0) Gecko/20100101 Firefox/47.0 [Mostrova/") +
                           version31 + QLatin1Char(']');
  ASSERT_EQ(completo.size(), 101);
  const QString largo = ObtenerUserAgent(version31);
  EXPECT_EQ(largo.size(), 100);
  EXPECT_EQ(largo, completo.left(97) + QStringLiteral("..."));
}

// InicializarVariables runs the loaders, looks up the last synchronisation and loads config.json.
// SetUp gives it empty tables but no Registro, whose presence and shape each test chooses.
class Defaults : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    VersionParametros = 0;
    // The six tables the loaders read, empty: a missing table would be retried for seconds.
    for (const char* sql :
         {"CREATE TABLE Empresas (id TEXT, sRazonSocial TEXT, DeletedOn TEXT)",
          "CREATE TABLE Sucursales (id TEXT, sDescripcion TEXT, DeletedOn TEXT)",
          "CREATE TABLE PuntosVenta (id TEXT, idPV INTEGER, idSucursal INTEGER, DeletedOn TEXT)",
          "CREATE TABLE DepositoXPtoVta (id TEXT, idDeposito INTEGER, idPV INTEGER, DeletedOn TEXT)",
          "CREATE TABLE Parametros (id TEXT, idPV INTEGER, sVersion TEXT, DeletedOn TEXT)",
          "CREATE TABLE Operadores (id TEXT, sOperador TEXT, sEMail TEXT, DeletedOn TEXT)"})
      Ejecutar(QString::fromLatin1(sql));
  }

  void EscribirConfig(const QByteArray& json) {
    // The data folder may not exist yet. The file is closed when f goes out of scope, so it is
    // complete before the test loads it.
    QDir().mkpath(CarpetaDatos());
    QFile f(CarpetaDatos() + QStringLiteral("config.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
  }
};

TEST_F(Defaults, SinTablaRegistroNoHayUltimaSincronizacion) {
  // These three start away from their defaults, so the null date, 42 and true must come from the
  // call.
  UltimaSincronizacion = TFechaHora::Desde(2024, 5, 1, 10, 0);
  AnchoLineaImpresora = 32;
  bFEEnProduccion = false;
  EXPECT_NO_THROW(InicializarVariables());
  EXPECT_TRUE(UltimaSincronizacion.EsNula());
  EXPECT_EQ(AnchoLineaImpresora, 42);
  EXPECT_TRUE(bFEEnProduccion);
  EXPECT_FALSE(FechaHoraInicioPrograma.EsNula());
  EXPECT_EQ(NombreHost, NombreEquipo);
  EXPECT_TRUE(UserAgent.startsWith(QStringLiteral("Mozilla/5.0 (Windows; rv:47.0)")));
}

TEST_F(Defaults, UltimaSincronizacionDeLosRegistrosEnviados) {
  Ejecutar(QStringLiteral("CREATE TABLE Registro (id TEXT, code INTEGER, message TEXT, fCreacion TEXT, InsertedOn TEXT, "
                          "UpdatedOn TEXT, DeletedOn TEXT)"));
  // Row 2 must win. Row 1 is older; row 3 is newer but has no InsertedOn, which a "Token" row
  // evidently does not need; row 4 is newer and has one, but differs in code and message.
  Ejecutar(QStringLiteral(
      "INSERT INTO Registro VALUES "
      "('1', 5, 'Fin Sincronizacion', '2024-03-01T10:00:00.000Z', '2024-03-01T10:00:01.000Z', NULL, NULL), "
      "('2', 5, 'Token', '2024-03-02T11:30:00.000Z', NULL, NULL, NULL), "
      "('3', 5, 'Fin Sincronizacion', '2024-03-05T09:00:00.000Z', NULL, NULL, NULL), "  // not sent
      "('4', 6, 'Fin Sincronizacion con al menos un error', '2024-03-06T09:00:00.000Z', 'x', NULL, NULL)"));
  InicializarVariables();
  // The stored time is UTC and the variable holds local time, hence the conversion.
  EXPECT_EQ(UltimaSincronizacion, UTCALocal(TFechaHora::Desde(2024, 3, 2, 11, 30)));
}

TEST_F(Defaults, UnErrorNoImpideCargarElArchivoYLlegaAlLlamador) {
  // A Registro table of another shape makes the last-synchronisation query fail.
  Ejecutar(QStringLiteral("CREATE TABLE Registro (id TEXT, DeletedOn TEXT)"));
  EscribirConfig(R"({"prueba": {"Color": "Rojo", "CantidadDeCopias": 3}})");
  Color.clear();
  CantidadDeCopias = 0;
  // Unlike a missing Registro, a failing query reaches the caller, but only after the settings
  // file has been loaded, as the next two checks show.
  EXPECT_THROW(InicializarVariables(), std::exception);
  EXPECT_EQ(Color, "Rojo");
  EXPECT_EQ(CantidadDeCopias, 3);
}

}  // namespace
