// The banknote parser, the RUC splitter and the role-permission check on a real database.
#include "sync/uparsers.h"

#include "tests/support/entorno.h"

#include <gtest/gtest.h>

TEST(ParsearBilletes, ParesDeCentavosYCantidad) {
  struct Caso { QString texto; QList<std::pair<double, int>> esperado; };
  const Caso casos[] = {
      {QStringLiteral("1000:2;50000:1"), {{10.00, 2}, {500.00, 1}}},
      {QStringLiteral("150:0"), {{1.50, 0}}},
      {QStringLiteral(""), {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto.toStdString());
    QList<TBillete> b;
    ParsearBilletes(c.texto, b);
    ASSERT_EQ(b.size(), c.esperado.size());
    for (int i = 0; i < b.size(); ++i) {
      EXPECT_DOUBLE_EQ(b[i].valor, c.esperado[i].first);
      EXPECT_EQ(b[i].cantidad, c.esperado[i].second);
    }
  }
  for (const QString& malo : {QStringLiteral("10,5:2"), QStringLiteral("1000:dos"), QStringLiteral("1000")}) {
    QList<TBillete> b;
    EXPECT_THROW(ParsearBilletes(malo, b), Excepcion) << malo.toStdString();
  }
}

TEST(SepararRUCyDV, PartesAntesYDespuesDeDV) {
  struct Caso { QString texto, ruc, dv; };
  const Caso casos[] = {
      {QStringLiteral("80012345DV7"), QStringLiteral("80012345"), QStringLiteral("7")},
      {QStringLiteral("80012345dv7"), QStringLiteral("80012345"), QStringLiteral("7")},
      {QStringLiteral("80012345"), QStringLiteral("80012345"), QString()},
      {QString(), QString(), QString()},
  };
  for (const Caso& c : casos) {
    const TRucDv par = SepararRUCyDV(c.texto);
    EXPECT_EQ(par.RUC, c.ruc) << c.texto.toStdString();
    EXPECT_EQ(par.DV, c.dv) << c.texto.toStdString();
  }
}

class PermisoRol : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar(QStringLiteral("create table Operadores (id text, sOperador text, idRol text, deletedon text)"));
    Ejecutar(QStringLiteral("create table PermisosXRol (id text, idRol text, idTabla text, bPuedeEditar text, "
                            "bPuedeAgregar text, bPuedeEliminar text, sPermiso text, bPermitido text, deletedon text)"));
    Ejecutar(QStringLiteral("insert into Operadores values ('1','cajero','R1',null), ('2','o''brien','R2',null)"));
    Ejecutar(QStringLiteral("insert into PermisosXRol values "
                            "('a','R1','Productos','F','T','F',null,null,null),"
                            "('b','R1',null,null,null,null,'actMovManualCaja','F',null),"
                            "('c','R1',null,null,null,null,'actInventario','F','2024-05-01T10:00:00Z'),"
                            "('d','R1','Clientes','F','F','F',null,null,'2024-05-01T10:00:00Z'),"
                            "('e','R2','Ventas',null,'F','T',null,null,null)"));
    VersionParametros = 14;
  }
  void TearDown() override {
    VersionParametros = 0;
    EntornoDatos::TearDown();
  }
  bool Permiso(const QString& tabla, const QString& operacion, const QString& permiso, const QString& usuario) {
    QString error;
    return VerificarPermisoConexionPropia(tabla, operacion, permiso, usuario, error);
  }
};

TEST_F(PermisoRol, TablaOperacionYPermisoNombrado) {
  struct Caso { const char* tabla; const char* operacion; const char* permiso; const char* usuario; bool esperado; };
  const Caso casos[] = {
      {"Productos", "UPDATE", "", "cajero@prueba", false},
      {"PRODUCTOS", "INSERT", "", "cajero@prueba", true},
      {"Productos", "DELETE", "", "cajero", false},
      {"Productos", "insert", "", "cajero@prueba", false},   // lower case: unknown, reads the edit right
      {"Productos", "SELECT", "", "cajero@prueba", false},
      {"Proveedores", "UPDATE", "", "cajero@prueba", true},  // no row for the table
      {"  ", "UPDATE", "actMovManualCaja", "cajero@prueba", false},
      {"", "", "ACTMOVMANUALCAJA", "cajero@prueba", false},
      {"", "", "actOtro", "cajero@prueba", true},
      {"Ventas", "UPDATE", "", "o'brien@prueba", true},      // null value: granted
      {"Ventas", "INSERT", "", "o'brien@prueba", false},
      {"Ventas", "DELETE", "", "o'brien@prueba", true},
      {"Productos", "UPDATE", "", "nadie@prueba", true},
      {"registro", "DELETE", "", "cajero@prueba", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.tabla << "/" << c.operacion << "/" << c.permiso << "/" << c.usuario);
    EXPECT_EQ(Permiso(QString::fromUtf8(c.tabla), QString::fromUtf8(c.operacion), QString::fromUtf8(c.permiso),
                      QString::fromUtf8(c.usuario)), c.esperado);
  }
}

TEST_F(PermisoRol, FilasBorradasEnLaNubeNoSeAplican) {
  // Both rows deny, both were deleted: the role is no longer restricted.
  EXPECT_TRUE(Permiso(QString(), QString(), QStringLiteral("actInventario"), QStringLiteral("cajero@prueba")));
  EXPECT_TRUE(Permiso(QStringLiteral("Clientes"), QStringLiteral("DELETE"), QString(), QStringLiteral("cajero@prueba")));
  // A live row beside a deleted one is the one read.
  Ejecutar(QStringLiteral("insert into PermisosXRol values ('f','R1','Clientes','T','T','F',null,null,null)"));
  EXPECT_FALSE(Permiso(QStringLiteral("Clientes"), QStringLiteral("DELETE"), QString(), QStringLiteral("cajero@prueba")));
  EXPECT_TRUE(Permiso(QStringLiteral("Clientes"), QStringLiteral("UPDATE"), QString(), QStringLiteral("cajero@prueba")));
}

TEST_F(PermisoRol, VersionAntiguaConcedeSinConsultar) {
  Ejecutar(QStringLiteral("drop table PermisosXRol"));
  VersionParametros = 13;
  EXPECT_TRUE(Permiso(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(), QStringLiteral("cajero@prueba")));
  VersionParametros = 14;
  CapturarLog();
  QString error;
  try {
    VerificarPermisoConexionPropia(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(),
                                   QStringLiteral("cajero@prueba"), error);
    FAIL() << "a missing table must raise";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("Error al verificar permiso desde FS: "))) << e.what();
    EXPECT_TRUE(e.Mensaje().endsWith(error));
    EXPECT_FALSE(error.isEmpty());
  }
  const QString linea = QStringLiteral("admin@prueba: VerificarPermiso/Productos/UPDATE/ ERROR: ");
  EXPECT_TRUE(m_canal[0]->Contiene(linea) || m_canal[1]->Contiene(linea) || m_canal[2]->Contiene(linea));
}
