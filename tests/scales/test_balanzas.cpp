// The scale list's file and the model table every route choice reads.
#include "scales/uBalanzas.h"
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class ListaBalanzasArchivo : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The list is global, so it is emptied before and after each test to keep one test's scales
    // out of the next.
    ListaBalanzas().clear();
  }
  void TearDown() override {
    ListaBalanzas().clear();
    EntornoDatos::TearDown();
  }
  // A failed assertion here ends only this helper and not the test that called it, though the test
  // is still marked as failed.
  static void Escribir(const QByteArray& Texto) {
    QDir().mkpath(CarpetaDatos());
    QFile f(ArchivoBalanzas());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Texto), Texto.size());
  }
  // The marker keeps a missing file apart from one that exists and is empty.
  static QByteArray Leer() {
    QFile f(ArchivoBalanzas());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
  }
  static void Agregar(const QString& Nombre) {
    auto b = std::make_unique<TBalanza>();
    b->id = QStringLiteral("id-") + Nombre;
    b->nombre = Nombre;
    b->modelo = QStringLiteral("0");
    b->tipo = QStringLiteral("1");
    b->conexion = QStringLiteral("127.0.0.9");
    ListaBalanzas().push_back(std::move(b));
  }
  static QStringList Nombres() {
    QStringList r;
    for (const auto& b : ListaBalanzas()) r << b->nombre;
    return r;
  }
};

// Compact JSON with the six keys in the order the save writes them, accented letter and escaped
// quotes included. The literal is split after \xAD because the "a" that follows would be read as
// part of the hex escape.
const QByteArray kDos =
    "[{\"id\":\"0f8fad5b-d9cb-469f-a165-70867728950e\",\"nombre\":\"Fiambrer\xC3\xAD"
    "a \\\"norte\\\"\",\"modelo\":\"0\",\"tipo\":\"1\",\"conexion\":\"127.0.0.7\",\"checked\":true},"
    "{\"id\":\"7c9e6679-7425-40de-944b-e07fc1f90ae7\",\"nombre\":\"Carnes\",\"modelo\":\"8\",\"tipo\":\"0\","
    "\"conexion\":\"/dev/ttyUSB0\",\"checked\":false}]";

TEST_F(ListaBalanzasArchivo, IdaYVueltaByteAByte) {
  Escribir(kDos);
  CargarBalanzas();
  ASSERT_EQ(ListaBalanzas().size(), 2u);
  const TBalanza& a = *ListaBalanzas()[0];
  EXPECT_EQ(a.nombre, QString::fromUtf8("Fiambrería \"norte\""));
  EXPECT_EQ(a.modelo, QStringLiteral("0"));
  EXPECT_EQ(a.tipo, QStringLiteral("1"));
  EXPECT_TRUE(a.checked);
  EXPECT_FALSE(ListaBalanzas()[1]->checked);
  // Removed so that the bytes compared at the end can come only from the save.
  QFile::remove(ArchivoBalanzas());
  QString error;
  ASSERT_TRUE(GuardarBalanzas(error)) << error.toStdString();
  EXPECT_EQ(Leer(), kDos);
}

TEST_F(ListaBalanzasArchivo, SinArchivoOIlegibleLaListaQuedaComoEstaba) {
  Agregar(QStringLiteral("Anterior"));
  CargarBalanzas();  // no file yet
  EXPECT_EQ(Nombres(), QStringList{QStringLiteral("Anterior")});
  // Cut-off JSON, an empty file, an object and a bare number: the root must be an array, and until
  // that is known the old list is not touched.
  for (const QByteArray& texto : {QByteArray("[{\"id\":"), QByteArray(""), QByteArray("{\"id\":\"x\"}"), QByteArray("42")}) {
    SCOPED_TRACE(texto.toStdString());
    Escribir(texto);
    CargarBalanzas();
    EXPECT_EQ(Nombres(), QStringList{QStringLiteral("Anterior")});
  }
}

TEST_F(ListaBalanzasArchivo, UnElementoInvalidoTerminaLaCargaAhi) {
  const QByteArray bueno =
      R"({"id":"1","nombre":"Primera","modelo":"0","tipo":"1","conexion":"127.0.0.7","checked":false})";
  const QByteArray tercero =
      R"({"id":"3","nombre":"Tercera","modelo":"0","tipo":"1","conexion":"127.0.0.8","checked":false})";
  // Types are strict: a "true" in quotes is no boolean and an unquoted 0 is no model. A missing
  // key or an element that is not an object counts as invalid too.
  const struct {
    const char* Caso;
    QByteArray Segundo;
  } casos[] = {
      {"sin checked", R"({"id":"2","nombre":"Segunda","modelo":"0","tipo":"1","conexion":"x"})"},
      {"checked como texto", R"({"id":"2","nombre":"Segunda","modelo":"0","tipo":"1","conexion":"x","checked":"true"})"},
      {"modelo como numero", R"({"id":"2","nombre":"Segunda","modelo":0,"tipo":"1","conexion":"x","checked":true})"},
      {"sin id", R"({"nombre":"Segunda","modelo":"0","tipo":"1","conexion":"x","checked":true})"},
      {"no es objeto", R"("Segunda")"},
  };
  Agregar(QStringLiteral("Anterior"));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    Escribir('[' + bueno + ',' + c.Segundo + ',' + tercero + ']');
    CargarBalanzas();
    // Once the root is a valid array the old list is replaced, so "Anterior" is gone. The items
    // before the bad one stay, and the valid third one is not reached.
    EXPECT_EQ(Nombres(), QStringList{QStringLiteral("Primera")});
  }
  // The keys in another order are still the six keys.
  Escribir(R"([{"checked":true,"conexion":"c","tipo":"0","modelo":"3","nombre":"Desordenada","id":"9"}])");
  CargarBalanzas();
  ASSERT_EQ(Nombres(), QStringList{QStringLiteral("Desordenada")});
  EXPECT_EQ(ListaBalanzas()[0]->modelo, QStringLiteral("3"));
}

TEST_F(ListaBalanzasArchivo, UnaListaVaciaSeGuardaComoArregloVacio) {
  QString error;
  ASSERT_TRUE(GuardarBalanzas(error));
  EXPECT_EQ(Leer(), QByteArray("[]"));
}

TEST_F(ListaBalanzasArchivo, UnaEscrituraFallidaLoDiceYConservaLaLista) {
  Agregar(QStringLiteral("Mostrador"));
  // Opening a folder for writing fails, which gives a write error without touching permissions.
  ASSERT_TRUE(QDir().mkpath(ArchivoBalanzas()));  // the file's name taken by a folder
  QString error;
  // The failure is told twice, by the result and by a text in error, and the list in memory stays
  // as it was.
  EXPECT_FALSE(GuardarBalanzas(error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(Nombres(), QStringList{QStringLiteral("Mostrador")});
  CargarBalanzas();  // a folder in its place is no file to read
  EXPECT_EQ(Nombres(), QStringList{QStringLiteral("Mostrador")});
}

TEST(ModelosBalanza, EtiquetasLetrasVelocidades) {
  const struct {
    int Numero;
    const char* Etiqueta;
    char Letra;
    int Velocidad;
  } casos[] = {
      {0, "Kretz Aura Eco", 'H', 9600},           {1, "Kretz Novel Eco 2", 'J', 9600},
      {2, "Kretz Report Estandar", 'F', 9600},    {3, "Kretz Report NX (Vieja)", 'C', 115200},
      {4, "Kretz Report NX (Nueva)", 'C', 115200}, {5, "Kretz Report NX (Modelo 8)", 'C', 115200},
      {6, "Kretz Report TV", 'D', 115200},        {7, "Kretz Report 3600", 'H', 9600},
      {8, "Systel Cuora Max", 'H', 9600},         {9, "Systel Cuora Neo", 'H', 9600},
      {-1, "", 'H', 9600},                        {10, "", 'H', 9600},
  };
  EXPECT_EQ(ModelosBalanza().size(), 10u);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Numero);
    const TModeloBalanza& m = ModeloBalanzaPorNumero(c.Numero);
    EXPECT_EQ(m.Etiqueta, QLatin1String(c.Etiqueta));
    EXPECT_EQ(m.Letra, QLatin1Char(c.Letra));
    EXPECT_EQ(m.Velocidad, c.Velocidad);
  }
}

TEST(ModelosBalanza, RutaPorModeloYTipo) {
  using R = TRutaBalanza;
  // Models 0, 5 and 7 go to Kretz whatever the type here, even an odd "7", and model 2 is refused
  // with both types. Models 6 and 9 have a route only with type "1"; with "0" they get none, like
  // a number outside the table.
  const struct {
    int Modelo;
    const char* Tipo;
    R Ruta;
  } casos[] = {
      {0, "1", R::Kretz},         {0, "0", R::Kretz},   {7, "0", R::Kretz},          {5, "7", R::Kretz},
      {2, "1", R::Rechazada},     {2, "0", R::Rechazada}, {6, "1", R::ReportTV},     {6, "0", R::Ninguna},
      {8, "1", R::Systel},        {8, "0", R::Systel},  {9, "1", R::SystelPostgres}, {9, "0", R::Ninguna},
      {10, "1", R::Ninguna},      {-1, "0", R::Ninguna},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Modelo << " " << c.Tipo);
    EXPECT_EQ(RutaBalanza(c.Modelo, QLatin1String(c.Tipo)), c.Ruta);
  }
  EXPECT_EQ(NumeroBalanza(QStringLiteral("8")), 8);
  // Text that is no number becomes -1, which the route choice answers with no route, so a bad
  // model is never taken for model 0.
  EXPECT_EQ(NumeroBalanza(QStringLiteral("ocho")), -1);
  EXPECT_EQ(NumeroBalanza(QString()), -1);
}

}  // namespace
