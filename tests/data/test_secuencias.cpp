// Sequence numbers on a real encrypted database, row identifiers and user names.
#include "tests/support/entorno.h"

#include <QRegularExpression>
#include <QSet>
#include <set>
#include <thread>

namespace {

class Secuencias : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Secuencias (idTabla VARCHAR(50), idCampo VARCHAR(50), iSecuencia INTEGER)");
    Ejecutar("CREATE TABLE Ventas (id VARCHAR(36), iNumero INTEGER)");
  }
  qint64 ValorFila(const QString& tabla = "Ventas", const QString& campo = "iNumero") {
    return ObtenerValorTablaIntDesdeFS("iSecuencia", "Secuencias",
                                       "idTabla=" + QuotedStr(tabla) + " AND idCampo=" + QuotedStr(campo));
  }
  qint64 FilasSecuencias() { return ObtenerValorTablaIntDesdeFS("count(*)", "Secuencias", QString()); }
};

}  // namespace

TEST_F(Secuencias, ConFilaDevuelveElValorYDejaElSiguiente) {
  Ejecutar("INSERT INTO Secuencias VALUES ('Ventas', 'iNumero', 41)");
  Ejecutar("INSERT INTO Secuencias VALUES ('Ventas', 'iOtro', 7)");
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 41);
  EXPECT_EQ(ValorFila(), 42);
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 42);
  EXPECT_EQ(ValorFila(), 43);
  EXPECT_EQ(ValorFila("Ventas", "iOtro"), 7);  // only its own row moves
}

TEST_F(Secuencias, SinFilaDevuelveElMaximoMasUnoSinEscribir) {
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 1);  // empty table
  Ejecutar("INSERT INTO Ventas VALUES ('a', 7), ('b', NULL), ('c', 3)");
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 8);
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 8);  // nothing was stored
  EXPECT_EQ(FilasSecuencias(), 0);
  // A row whose value is null counts as missing.
  Ejecutar("INSERT INTO Secuencias VALUES ('Ventas', 'iNumero', NULL)");
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 8);
}

TEST_F(Secuencias, LosNombresVanComoTextoSQL) {
  Ejecutar("INSERT INTO Secuencias VALUES ('Ven''tas', 'iNumero', 5)");
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ven'tas"), 5);
  EXPECT_EQ(ValorFila("Ven'tas"), 6);
}

TEST_F(Secuencias, UnIncrementoFallidoNoEntregaUnNumeroRepetible) {
  CapturarLog();
  Ejecutar("INSERT INTO Secuencias VALUES ('Ventas', 'iNumero', 41)");
  Ejecutar("CREATE TRIGGER sin_cambios BEFORE UPDATE ON Secuencias BEGIN SELECT RAISE(ABORT, 'bloqueada'); END");
  try {
    ObtenerSiguienteSecuencia("iNumero", "Ventas");
    ADD_FAILURE() << "sin excepción";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("Error al incrementar secuencia: ")) << e.Mensaje().toStdString();
    EXPECT_TRUE(e.Mensaje().contains("bloqueada"));
  }
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: ObtenerSiguienteSecuencia/Ventas/iNumero ERROR: "));
  EXPECT_EQ(ValorFila(), 41);
  Ejecutar("DROP TRIGGER sin_cambios");
  EXPECT_EQ(ObtenerSiguienteSecuencia("iNumero", "Ventas"), 41);
}

TEST_F(Secuencias, SinTablaDeSecuenciasSeAvisaElFallo) {
  Ejecutar("DROP TABLE Secuencias");
  try {
    ObtenerSiguienteSecuencia("iNumero", "Ventas");
    ADD_FAILURE() << "sin excepción";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("Error valor tabla int desde FS: ")) << e.Mensaje().toStdString();
  }
}

// Two threads drawing numbers at once never get the same one, on the shared connection and on
// private connections alike.
TEST_F(Secuencias, DosHilosNuncaRecibenElMismoNumero) {
  for (const bool global : {true, false}) {
    SCOPED_TRACE(global ? "conexión global" : "conexiones propias");
    if (!global) LiberarConexionGlobal();
    Ejecutar("DELETE FROM Secuencias");
    Ejecutar("INSERT INTO Secuencias VALUES ('Ventas', 'iNumero', 1000)");
    const int porHilo = global ? 150 : 40;
    std::vector<int> numeros[2];
    std::atomic<int> fallos{0};
    auto sacar = [&](int i) {
      try {
        for (int n = 0; n < porHilo; ++n) numeros[i].push_back(ObtenerSiguienteSecuencia("iNumero", "Ventas"));
      } catch (...) {
        ++fallos;
      }
    };
    std::thread a(sacar, 0), b(sacar, 1);
    a.join();
    b.join();
    ASSERT_EQ(fallos, 0);
    std::set<int> todos(numeros[0].begin(), numeros[0].end());
    todos.insert(numeros[1].begin(), numeros[1].end());
    EXPECT_EQ(todos.size(), size_t(2 * porHilo));
    EXPECT_EQ(*todos.begin(), 1000);
    EXPECT_EQ(*todos.rbegin(), 1000 + 2 * porHilo - 1);
    EXPECT_EQ(ValorFila(), 1000 + 2 * porHilo);
  }
}

TEST(Identificadores, GUIDsDe36CaracteresEnMinusculas) {
  const QRegularExpression forma("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  QSet<QString> vistos;
  for (int i = 0; i < 1000; ++i) {
    const QString g = CrearGUID();
    ASSERT_TRUE(forma.match(g).hasMatch()) << g.toStdString();
    vistos.insert(g);
  }
  EXPECT_EQ(vistos.size(), 1000);
}

TEST(Identificadores, UsuarioSinRealm) {
  const struct {
    const char* login;
    const char* usuario;
  } casos[] = {{"ana@local", "ana"}, {"ana", "ana"}, {"", ""}, {"@local", ""}, {"ana maria@x@y", "ana maria"}};
  for (const auto& c : casos) EXPECT_EQ(ObtenerUsuarioSinRealm(c.login), c.usuario) << c.login;
}
