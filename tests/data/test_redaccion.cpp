// Secret values never reach a log line.
#include "tests/support/entorno.h"

namespace {
class Redaccion : public EntornoDatos {};
}  // namespace

TEST_F(Redaccion, TapaLosValoresDeLasColumnasSecretas) {
  EstablecerColumnasSecretas({"sClave", "sToken"});
  struct Caso {
    const char* sql;
    const char* redactada;
  };
  const Caso casos[] = {
      {"INSERT INTO Operadores (id, sNombre, sClave) VALUES ('1', 'Ana', 'c1ave''s')",
       "INSERT INTO Operadores (id, sNombre, sClave) VALUES ('1', 'Ana', '***')"},
      {"INSERT OR REPLACE INTO \"Operadores\" (\"id\", \"SCLAVE\", iNivel) VALUES ('1', 'x,y', 3), ('2', 'z', 4)",
       "INSERT OR REPLACE INTO \"Operadores\" (\"id\", \"SCLAVE\", iNivel) VALUES ('1', '***', 3), ('2', '***', 4)"},
      {"UPDATE Operadores SET sNombre='Ana', sClave = 'abc', sToken=NULL WHERE sClave='viejo'",
       "UPDATE Operadores SET sNombre='Ana', sClave = '***', sToken='***' WHERE sClave='***'"},
      {"UPDATE Empresas SET rLimite=-5 WHERE id='1'", "UPDATE Empresas SET rLimite=-5 WHERE id='1'"},
      {"SELECT sNombre FROM Operadores WHERE sNombre = 'sClave=1'",
       "SELECT sNombre FROM Operadores WHERE sNombre = 'sClave=1'"},
  };
  for (const Caso& c : casos) EXPECT_EQ(RedactarSQL(c.sql), c.redactada) << c.sql;
  EstablecerColumnasSecretas({});
  EXPECT_EQ(RedactarSQL(casos[0].sql), casos[0].sql);
}

TEST_F(Redaccion, LosFallosDeLasRutinasNoMuestranElSecreto) {
  EstablecerColumnasSecretas({"sClave"});
  CapturarLog();
  AbrirBaseGlobal();
  QString error;
  EXPECT_FALSE(EjecutarQuery("Operadores", "INSERT INTO Operadores (id, sClave) VALUES ('1', 'SuperSecreta')", error));
  TQuerySQL q;
  EXPECT_FALSE(CargarQueryDesdeFS("SELECT * FROM Operadores WHERE sClave='SuperSecreta'", q));
  int lineas = 0;
  for (auto& canal : m_canal)
    for (const QString& t : canal->Textos()) {
      EXPECT_FALSE(t.contains("SuperSecreta")) << t.toStdString();
      lineas += t.contains("Operadores");
    }
  EXPECT_GE(lineas, 3);
  // The caller still gets the whole statement in its error text.
  EXPECT_TRUE(error.contains("SuperSecreta"));
}
