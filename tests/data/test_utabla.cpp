// The record base, the table factory, the JSON mapper and the column lists, with record
// classes written for the test, against a real encrypted database.
#include "tests/support/entorno.h"

#include "data/utabla.h"
#include "platform/memtable.h"

namespace {

// The sale-stock table of the worked example.
class TVentasstockPrueba : public TTabla {
public:
  TCampoTexto id, idventa, idempresa;
  TCampoEntero idnumlinea;
  TCampoTexto idproducto;
  TCampoMoneda rcantidad;
  TCampoTexto soperadorcreacion, fcreacion, soperadormodificacion, fmodificacion, insertedon, updatedon, deletedon;
  const TDescTabla& Descripcion() const override {
    using T = TVentasstockPrueba;
    static const TDescTabla d{"Ventasstock",
                              {Columna("id", &T::id), Columna("idventa", &T::idventa), Columna("idempresa", &T::idempresa),
                               Columna("idnumlinea", &T::idnumlinea), Columna("idproducto", &T::idproducto),
                               Columna("rcantidad", &T::rcantidad), Columna("soperadorcreacion", &T::soperadorcreacion),
                               Columna("fcreacion", &T::fcreacion), Columna("soperadormodificacion", &T::soperadormodificacion),
                               Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                               Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
    return d;
  }
};

class TFamiliasPrueba : public TTabla {
public:
  TCampoTexto id, sfamilia, insertedon, updatedon;
  TCampoEnteroLargo igrande;
  const TDescTabla& Descripcion() const override {
    using T = TFamiliasPrueba;
    static const TDescTabla d{"Familias",
                              {Columna("id", &T::id), Columna("sfamilia", &T::sfamilia), Columna("igrande", &T::igrande),
                               Columna("insertedon", &T::insertedon), Columna("updatedon", &T::updatedon)}};
    return d;
  }
};

class TRenglonesPrueba : public TTabla {
public:
  TCampoTexto idventa, insertedon;
  const TDescTabla& Descripcion() const override {
    using T = TRenglonesPrueba;
    static const TDescTabla d{"Renglones", {Columna("idventa", &T::idventa), Columna("insertedon", &T::insertedon)}};
    return d;
  }
};

class TClientesPrueba : public TTabla {
public:
  TCampoTexto id, ilistadeprecios;
  const TDescTabla& Descripcion() const override {
    using T = TClientesPrueba;
    static const TDescTabla d{"Clientes", {Columna("id", &T::id), Columna("ilistadeprecios", &T::ilistadeprecios, true)}};
    return d;
  }
};

template <class C>
void Registrar(const char* tabla) {
  RegistrarClaseTabla(tabla, [](const TJsonValor& n) -> std::unique_ptr<TTabla> { return CrearRegistroDesdeJson<C>(n); });
}

TJsonDocumento Json(const char* texto) {
  TJsonDocumento d;
  EXPECT_TRUE(JsonParsear(texto, d)) << texto;
  return d;
}

class Registros : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Ventasstock (id TEXT(36) PRIMARY KEY, idventa TEXT(36), idempresa TEXT(36), idnumlinea INTEGER,"
             " idproducto TEXT(36), rcantidad REAL, soperadorcreacion TEXT(50), fcreacion TEXT(24),"
             " soperadormodificacion TEXT(50), fmodificacion TEXT(24), insertedon TEXT(24), updatedon TEXT(24),"
             " deletedon TEXT(24))");
  }
};

}  // namespace

TEST_F(Registros, ElEjemploDeVentasstock) {
  TVentasstockPrueba r;
  r.id = "G";
  r.idnumlinea = 2;
  r.rcantidad = Currency::DesdeBruto(15000);
  r.soperadorcreacion = "caja d'entrada";
  EXPECT_EQ(r.GenerarSQL(false), "INSERT INTO Ventasstock (id,idnumlinea,rcantidad,soperadorcreacion) VALUES ('G',2,1.5000,'caja d''entrada')");
  EXPECT_EQ(r.GenerarSQL(true), "INSERT OR REPLACE INTO Ventasstock (id,idnumlinea,rcantidad,soperadorcreacion) VALUES ('G',2,1.5000,'caja d''entrada')");
  EXPECT_EQ(r.GenerarListaValores(),
            "UPDATE Ventasstock SET id='G',idventa=null,idempresa=null,idnumlinea=2,idproducto=null,rcantidad=1.5000,"
            "soperadorcreacion='caja d''entrada',fcreacion=null,soperadormodificacion=null,fmodificacion=null,"
            "insertedon=null,updatedon=null,deletedon=null WHERE id ='G'");
  Ejecutar(r.GenerarSQL(false));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("idnumlinea", "Ventasstock", "id='G'"), 2);

  // A column the local table lacks stays out of the INSERT, and the UPDATE still writes it.
  Ejecutar("CREATE TABLE v2 AS SELECT id, idnumlinea, rcantidad FROM Ventasstock");
  Ejecutar("DROP TABLE Ventasstock");
  Ejecutar("ALTER TABLE v2 RENAME TO Ventasstock");
  ASSERT_TRUE(CreaEstructuraEnStringList("VENTASSTOCK"));
  EXPECT_EQ(r.GenerarSQL(false), "INSERT INTO Ventasstock (id,idnumlinea,rcantidad) VALUES ('G',2,1.5000)");
  EXPECT_TRUE(r.GenerarListaValores().contains("soperadorcreacion='caja d''entrada'"));
}

TEST_F(Registros, ValoresVaciosComillasYNegativos) {
  TVentasstockPrueba r;
  EXPECT_EQ(r.GenerarSQL(false), "INSERT INTO Ventasstock () VALUES ()");
  try {
    r.GenerarListaValores();
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Cannot convert Null to type String");
  }
  r.id = "x";
  r.idnumlinea = -5;
  r.rcantidad = Currency::DesdeBruto(-5000);
  r.soperadorcreacion = "dijo \"hola\", y\nsiguió";
  EXPECT_EQ(r.GenerarSQL(false), "INSERT INTO Ventasstock (id,idnumlinea,rcantidad,soperadorcreacion) VALUES ('x',-5,-0.5000,'dijo \"hola\", y\nsiguió')");
  Ejecutar(r.GenerarSQL(false));
  QString v;
  ObtenerValorTablaDesdeFS("soperadorcreacion", "Ventasstock", "id='x'", v);
  EXPECT_EQ(v, "dijo \"hola\", y\nsiguió");  // double quotes are kept
  r.rcantidad = Currency();
  EXPECT_TRUE(r.GenerarSQL(false).contains(",0.0000,"));
  EXPECT_THROW(r.idventa.Valor(), Excepcion);
}

TEST_F(Registros, LecturaDesdeJson) {
  const TJsonDocumento d = Json(
      "{\"ID\":\"mayus\",\"id\":5,\"id\":\"segundo\",\"idnumlinea\":2.99,\"rcantidad\":1.23456,"
      "\"idventa\":null,\"idempresa\":\"e\",\"fcreacion\":true,\"desconocida\":1}");
  auto r = CrearRegistroDesdeJson<TVentasstockPrueba>(d);
  EXPECT_TRUE(r->id.Asignado());
  EXPECT_EQ(r->id.Valor(), "");  // a number gives an empty text; the first of duplicates counts
  EXPECT_EQ(r->idnumlinea.Valor(), 2);
  EXPECT_EQ(r->rcantidad.Valor().Bruto(), 12346);
  EXPECT_FALSE(r->idventa.Asignado());
  EXPECT_EQ(r->fcreacion.Valor(), "");
  EXPECT_EQ(CrearRegistroDesdeJson<TVentasstockPrueba>(Json("{\"idnumlinea\":\"12\",\"rcantidad\":12.5}"))->idnumlinea.Valor(), 0);
  EXPECT_EQ(CrearRegistroDesdeJson<TVentasstockPrueba>(Json("{\"idnumlinea\":-2.99}"))->idnumlinea.Valor(), -2);
  EXPECT_EQ(CrearRegistroDesdeJson<TVentasstockPrueba>(Json("{\"rcantidad\":0.00005}"))->rcantidad.Valor().Bruto(), 1);
  EXPECT_FALSE(CrearRegistroDesdeJson<TVentasstockPrueba>(Json("[1,2]"))->id.Asignado());
  EXPECT_EQ(CrearRegistroDesdeJson<TFamiliasPrueba>(Json("{\"igrande\":9007199254740993}"))->igrande.Valor(), 9007199254740993LL);
  for (const char* malo : {"{\"idnumlinea\":3e9}", "{\"rcantidad\":1e300}"}) {
    try {
      CrearRegistroDesdeJson<TVentasstockPrueba>(Json(malo));
      ADD_FAILURE() << malo;
    } catch (const Excepcion& e) {
      EXPECT_TRUE(e.Mensaje().contains("está fuera de rango")) << e.what();
    }
  }
}

TEST_F(Registros, UnTextoQueSeEscribeComoNumero) {
  Ejecutar("CREATE TABLE Clientes (id TEXT(36), ilistadeprecios TEXT(5))");
  auto c = CrearRegistroDesdeJson<TClientesPrueba>(Json("{\"id\":\"c1\",\"ilistadeprecios\":3}"));
  EXPECT_EQ(c->ilistadeprecios.Valor(), "3");
  EXPECT_EQ(c->GenerarSQL(false), "INSERT INTO Clientes (id,ilistadeprecios) VALUES ('c1',3)");
  c = CrearRegistroDesdeJson<TClientesPrueba>(Json("{\"id\":\"c2\",\"ilistadeprecios\":\"\"}"));
  EXPECT_FALSE(c->ilistadeprecios.Asignado());
  EXPECT_EQ(c->GenerarSQL(false), "INSERT INTO Clientes (id) VALUES ('c2')");
  c->ilistadeprecios = "2'; DROP TABLE Clientes; --";
  EXPECT_EQ(c->GenerarSQL(false), "INSERT INTO Clientes (id,ilistadeprecios) VALUES ('c2','2''; DROP TABLE Clientes; --')");
}

TEST_F(Registros, EscrituraJson) {
  TVentasstockPrueba r;
  r.id = "a\"b";
  r.idnumlinea = 150;
  r.rcantidad = Currency(-1);
  const QByteArray json = r.EscribirJson();
  EXPECT_EQ(json, "{\"id\":\"a\\\"b\",\"idventa\":null,\"idempresa\":null,\"idnumlinea\":150.0000,\"idproducto\":null,"
                  "\"rcantidad\":-1.0000,\"soperadorcreacion\":null,\"fcreacion\":null,\"soperadormodificacion\":null,"
                  "\"fmodificacion\":null,\"insertedon\":null,\"updatedon\":null,\"deletedon\":null}");
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(json, d));
  EXPECT_EQ(CrearRegistroDesdeJson<TVentasstockPrueba>(d)->id.Valor(), "a\"b");
}

TEST_F(Registros, LaFabricaSellaYGuarda) {
  TRelojFijo reloj(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC).toLocalTime());
  Registrar<TVentasstockPrueba>("Ventasstock");
  Registrar<TFamiliasPrueba>("Familias");
  Registrar<TRenglonesPrueba>("Renglones");
  Ejecutar("CREATE TABLE Familias (id TEXT(36), sfamilia TEXT(50), igrande INTEGER, insertedon TEXT(24), updatedon TEXT(24))");
  Ejecutar("CREATE TABLE Renglones (idventa TEXT(36), insertedon TEXT(24))");
  QString error;
  EXPECT_TRUE(ActualizarInsertarRegistroLocalJsonTools("ventasstock", "id", Json("{\"id\":\"v1\",\"insertedon\":null}"), error)) << error.toStdString();
  QString v;
  ObtenerValorTablaDesdeFS("insertedon || '|' || updatedon", "Ventasstock", "id='v1'", v);
  EXPECT_EQ(v, "2026-05-04T10:00:00.000Z|2026-05-04T10:00:00.000Z");
  EXPECT_TRUE(ActualizarInsertarRegistroLocalJsonTools("Familias", "id", Json("{\"id\":\"f1\",\"sfamilia\":\"\"}"), error));
  ObtenerValorTablaDesdeFS("sfamilia", "Familias", "id='f1'", v);
  EXPECT_EQ(v, "---");
  EXPECT_TRUE(ActualizarInsertarRegistroLocalJsonTools("Renglones", "id", Json("{\"idventa\":\"r\"}"), error));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Renglones", "insertedon IS NULL"), 1);  // stamps untouched
  // Replacing: the same id again updates the row.
  EXPECT_TRUE(ActualizarInsertarRegistroLocalJsonTools("Ventasstock", "id", Json("{\"id\":\"v1\",\"idnumlinea\":7}"), error));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("idnumlinea", "Ventasstock", "id='v1'"), 7);
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Ventasstock", ""), 1);

  EXPECT_TRUE(ActualizarInsertarRegistroLocalJsonTools("NoEsNuestra", "id", Json("{}"), error));  // nothing to store
  CapturarLog();
  EXPECT_FALSE(ActualizarInsertarRegistroLocalJsonTools("Cajas", "id", Json("{}"), error));  // no class entered
  EXPECT_FALSE(ActualizarInsertarRegistroLocalJsonTools("Ventasstock", "id", Json("{\"idnumlinea\":1e12}"), error));
  EXPECT_TRUE(error.contains("fuera de rango"));
  EXPECT_TRUE(m_canal[0]->Contiene("admin@prueba: ActualizarInsertarRegistroLocalJsonTools/Ventasstock/id ERROR:  "));
}

TEST_F(Registros, ElMapeadorDeFilasDescargadas) {
  TRelojFijo reloj(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC).toLocalTime());
  Ejecutar("CREATE TABLE Familias (id TEXT(36), sfamilia TEXT(50))");
  Ejecutar("INSERT INTO Familias VALUES ('1', 'Bebidas'), ('2', 'Almacen')");
  Ejecutar("CREATE TABLE Productos (id TEXT(36), scodproducto TEXT(20), snombre TEXT(80), sfamilia TEXT(50), rpreciou REAL,"
           " bactivo TEXT(1), insertedon TEXT(24), updatedon TEXT(24))");
  Ejecutar("INSERT INTO Productos (id, rpreciou) VALUES ('p1', 100)");
  Ejecutar("CREATE TABLE Clientes (id TEXT(36), ilistadeprecios TEXT(5))");
  TTablaLibre base;
  QString cambios;
  const QString sql = base.GenerarInsertDesdeJson(
      "Productos", Json("{\"id\":\"p1\",\"scodproducto\":\"A1\",\"snombre\":\"Agua \\\"grande\\\"\",\"sfamilia\":null,"
                        "\"rpreciou\":120.5,\"bactivo\":true,\"insertedon\":null}"),
      true, cambios);
  EXPECT_EQ(sql, "INSERT OR REPLACE INTO Productos (id,scodproducto,snombre,sfamilia,rpreciou,insertedon) VALUES "
                 "('p1','A1','Agua \"grande\"','Almacen',120.5,'2026-05-04T10:00:00.000Z')");
  EXPECT_EQ(cambios, "A1 - Agua \"grande\"                 $   120.50\r\n");
  cambios.clear();
  base.GenerarInsertDesdeJson("Productos", Json("{\"id\":\"p1\",\"rpreciou\":100}"), true, cambios);
  EXPECT_EQ(cambios, "");  // same price: nothing reported
  base.GenerarInsertDesdeJson("Productos", Json("{\"id\":\"nuevo\",\"rpreciou\":1}"), true, cambios);
  EXPECT_FALSE(cambios.isEmpty());  // not stored yet counts as changed
  EXPECT_EQ(base.GenerarInsertDesdeJson("Clientes", Json("{\"id\":\"c\",\"ilistadeprecios\":null}"), false, cambios),
            "INSERT INTO Clientes (id,ilistadeprecios) VALUES ('c','1')");
  EXPECT_EQ(base.GenerarInsertDesdeJson("familias", Json("{\"id\":\"f\",\"sfamilia\":\"\"}"), false, cambios),
            "INSERT INTO familias (id,sfamilia) VALUES ('f','---')");
}

TEST_F(Registros, ListasDeColumnas) {
  TListaColumnas* lista = ListaColumnasDe("ventasSTOCK");
  ASSERT_NE(lista, nullptr);
  ASSERT_TRUE(CreaEstructuraEnStringList("Ventasstock"));
  EXPECT_EQ(lista->Count(), 13);
  Ejecutar("ALTER TABLE Ventasstock ADD COLUMN sNueva TEXT(5)");
  ASSERT_TRUE(CreaEstructuraEnStringList("PRODUCTOS"));  // a synchronised table not created: empty list
  EXPECT_EQ(ListaColumnasDe("Productos")->Count(), 0);
  ASSERT_TRUE(CreaEstructuraEnStringList("ventasstock"));
  EXPECT_TRUE(lista->Contiene("snueva"));
  EXPECT_FALSE(CreaEstructuraEnStringList("OtraCosa"));
  EXPECT_EQ(ListaColumnasDe("OtraCosa"), nullptr);
  QStringList fresca;
  ASSERT_TRUE(CreaEstructuraEnStringList("Ventasstock", fresca));
  EXPECT_EQ(fresca.first(), "id");
  EXPECT_EQ(fresca.last(), "snueva");
  // A name from outside never changes what the statement does.
  EXPECT_TRUE(CreaEstructuraEnStringList("x\") ; DROP TABLE Ventasstock; --", fresca));
  EXPECT_TRUE(fresca.isEmpty());
  EXPECT_TRUE(ExisteTabla("Ventasstock"));
}

TEST_F(Registros, EstructuraDeTablasEnMemoria) {
  Ejecutar("CREATE TABLE Renglones (idventa TEXT(36) NOT NULL, sdetalle TEXT, scodigo VARCHAR(20), icantidad INTEGER,"
           " rSubtotal REAL)");
  TMemTable m;
  ASSERT_TRUE(CreaEstructura("Renglones", m));
  m.Open();
  EXPECT_TRUE(m.FieldByName("idventa").Required());
  EXPECT_EQ(m.FieldByName("idventa").Size(), 36);
  EXPECT_EQ(m.FieldByName("sdetalle").Size(), 100);
  EXPECT_EQ(m.FieldByName("scodigo").Size(), 100);
  EXPECT_EQ(m.FieldByName("scodigo").DataType(), TTipoCampo::Texto);
  EXPECT_EQ(m.FieldByName("icantidad").DataType(), TTipoCampo::Entero);
  EXPECT_EQ(m.FieldByName("rsubtotal").DataType(), TTipoCampo::Flotante);
  EXPECT_EQ(m.FieldByName("__idObject").Size(), 36);
  EXPECT_TRUE(m.FindField("bNoCategorizado").has_value());
  int subtotales = 0;
  for (int i = 0; i < m.FieldCount(); ++i) subtotales += m.DefCampo(i).Nombre.compare("rsubtotal", Qt::CaseInsensitive) == 0;
  EXPECT_EQ(subtotales, 1);

  TMemTable j;
  EXPECT_FALSE(CreaEstructuraDesdeJson("[]", j));
  EXPECT_FALSE(CreaEstructuraDesdeJson("{mal", j));
  ASSERT_TRUE(CreaEstructuraDesdeJson("[{\"id\":\"a\",\"rPrecio\":1.5}]", j));
  j.Open();
  EXPECT_EQ(j.FieldByName("id").Size(), 250);
  EXPECT_EQ(j.FieldByName("rPrecio").DataType(), TTipoCampo::Flotante);
}

TEST(TipoSQLite, DesdeLosTiposDelModelo) {
  struct Caso {
    const char* tipo;
    int largo;
    const char* sqlite;
  };
  const Caso casos[] = {{"VARCHAR", 50, "TEXT(50)"}, {"character varying", 36, "TEXT(36)"}, {"money", 0, "TEXT(100)"},
                        {"double precision", 0, "REAL"}, {"Int32", 0, "INTEGER"}, {"timestamp with time zone", 0, "TEXT(24)"},
                        {"boolean", 0, "TEXT(1)"},  {"uuid", 0, "TEXT(36)"}, {"binary", 0, "BLOB"}};
  for (const Caso& c : casos) EXPECT_EQ(TipoSQLiteDesdeApi(c.tipo, c.largo), c.sqlite) << c.tipo;
  EXPECT_EQ(TextoNulabilidad(true), "NOT NULL");
  EXPECT_EQ(TextoNulabilidad(false), "NULL");
}
