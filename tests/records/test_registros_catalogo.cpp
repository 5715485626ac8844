// The catalogue, company, branch, point-of-sale and cash-box records against a real encrypted
// database: their shape, the columns whose kind or place differs from the rest, full rows stored
// and read back, cloud rows through the local upsert, and the owning list of points of sale.
#include "tests/support/entorno.h"

#include "data/utabla.h"
#include "platform/sqlbd.h"
#include "records/cajas.h"
#include "records/empresas.h"
#include "records/promociones.h"
#include "records/puntosventa.h"
#include "records/registros.h"

#include <set>

namespace {

TJsonDocumento Json(const char* texto) {
  TJsonDocumento d;
  EXPECT_TRUE(JsonParsear(texto, d)) << texto;
  return d;
}

std::unique_ptr<TTabla> Registro(const QString& tabla, const char* json = "{}") {
  auto r = CrearRegistroTabla(tabla.toLower(), Json(json));
  EXPECT_NE(r, nullptr) << tabla.toStdString();
  return r;
}

// The CREATE TABLE of a record's table, with every column of the class except those left out
// (an older local table).
QString CrearTablaSQL(const TTabla& r, const QStringList& sin = {}) {
  QStringList columnas;
  for (const TDescColumna& c : r.Descripcion().Columnas) {
    if (sin.contains(c.Nombre)) continue;
    const char* tipo = c.Tipo == TTipoColumna::Texto ? "TEXT" : c.Tipo == TTipoColumna::Moneda ? "REAL" : "INTEGER";
    columnas << c.Nombre + QLatin1Char(' ') + QLatin1String(tipo) + (c.Nombre == "id" ? " PRIMARY KEY" : "");
  }
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(r.Descripcion().Nombre, columnas.join(", "));
}

bool Asignado(TTabla& r, const TDescColumna& c) {
  switch (c.Tipo) {
    case TTipoColumna::Texto: return r.CampoTexto(c.Nombre)->Asignado();
    case TTipoColumna::Entero: return r.CampoEntero(c.Nombre)->Asignado();
    case TTipoColumna::EnteroLargo: return r.CampoEnteroLargo(c.Nombre)->Asignado();
    case TTipoColumna::Moneda: return r.CampoMoneda(c.Nombre)->Asignado();
  }
  return false;
}

// Gives every column a value of its own (quotes, commas and a line break in the texts, negative
// numbers every other column), so a swapped, dropped or mistyped column shows on reading back.
void LlenarTodo(TTabla& r, int semilla) {
  int i = 0;
  for (const TDescColumna& c : r.Descripcion().Columnas) {
    const int signo = (++i + semilla) % 2 ? -1 : 1;
    switch (c.Tipo) {
      case TTipoColumna::Texto:
        *r.CampoTexto(c.Nombre) =
            c.Nombre == "id" ? QStringLiteral("fila-1") : QStringLiteral("%1 d'%2 \"x\",\ny").arg(c.Nombre).arg(semilla);
        break;
      case TTipoColumna::Entero: *r.CampoEntero(c.Nombre) = signo * (i * 1000 + semilla); break;
      case TTipoColumna::EnteroLargo: *r.CampoEnteroLargo(c.Nombre) = signo * (i * 100000000000LL + semilla); break;
      case TTipoColumna::Moneda: *r.CampoMoneda(c.Nombre) = Currency::DesdeBruto(signo * (i * 123457LL + semilla)); break;
    }
  }
}

// The stored row holds exactly the record's values; unset columns are NULL. A column that the
// local table lacks must be unset in the record.
void ComprobarFila(TTabla& r) {
  const TDescTabla& d = r.Descripcion();
  TQuerySQL q;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM " + d.Nombre + " WHERE id=" + QuotedStr(r.CampoTexto("id")->Valor()), q));
  ASSERT_EQ(q.RecordCount(), 1);
  for (const TDescColumna& c : d.Columnas) {
    SCOPED_TRACE(c.Nombre.toStdString());
    const std::optional<TCampo> campo = q.FindField(c.Nombre);
    if (!campo) {
      EXPECT_FALSE(Asignado(r, c));
      continue;
    }
    const TCampo& f = *campo;
    if (!Asignado(r, c)) {
      EXPECT_TRUE(f.IsNull());
      continue;
    }
    switch (c.Tipo) {
      case TTipoColumna::Texto: EXPECT_EQ(f.AsString(), r.CampoTexto(c.Nombre)->Valor()); break;
      case TTipoColumna::Entero: EXPECT_EQ(f.AsInteger(), r.CampoEntero(c.Nombre)->Valor()); break;
      case TTipoColumna::EnteroLargo: EXPECT_EQ(f.AsInteger(), r.CampoEnteroLargo(c.Nombre)->Valor()); break;
      case TTipoColumna::Moneda:
        EXPECT_EQ(Currency::DesdeDouble(f.AsFloat()).Bruto(), r.CampoMoneda(c.Nombre)->Valor().Bruto());
        break;
    }
  }
}

class RegistrosCatalogo : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    RegistrarRegistrosCatalogo();
    AbrirBaseGlobal();
  }
  void CrearTabla(const QString& tabla, const QStringList& sin = {}) { Ejecutar(CrearTablaSQL(*Registro(tabla), sin)); }
};

const struct {
  const char* tabla;
  int columnas;
} kClases[] = {{"Productos", 68},  {"Productosextendido", 14}, {"Productosxproveedor", 19}, {"Familias", 17},
               {"Impuestos", 14},  {"Promociones", 45},        {"Empresas", 85},            {"Configuracion", 11},
               {"Parametros", 22}, {"Sucursales", 43},         {"Puntosventa", 33},         {"Cajas", 36},
               {"Configuracionkiosco", 44}};

}  // namespace

TEST_F(RegistrosCatalogo, CadaClaseTieneSuTablaYSusColumnas) {
  for (const auto& k : kClases) {
    SCOPED_TRACE(k.tabla);
    auto r = Registro(k.tabla);  // the factory knows the table by its lower-case name
    ASSERT_NE(r, nullptr);
    const TDescTabla& d = r->Descripcion();
    EXPECT_EQ(d.Nombre, k.tabla);
    ASSERT_EQ(int(d.Columnas.size()), k.columnas);
    EXPECT_EQ(d.Columnas.front().Nombre, "id");
    // Every column is its own field, named once, in lower case.
    std::set<void*> campos;
    std::set<QString> nombres;
    for (const TDescColumna& c : d.Columnas) {
      campos.insert(c.Campo(*r));
      nombres.insert(c.Nombre);
      EXPECT_EQ(c.Nombre, c.Nombre.toLower());
      EXPECT_FALSE(c.TextoComoNumero) << c.Nombre.toStdString();
    }
    EXPECT_EQ(int(campos.size()), k.columnas);
    EXPECT_EQ(int(nombres.size()), k.columnas);
    // Without an id no UPDATE can be built; with only the id every other column is written null.
    EXPECT_THROW(r->GenerarListaValores(), Excepcion);
    *r->CampoTexto("id") = QStringLiteral("x");
    EXPECT_EQ(r->GenerarListaValores().count("=null"), k.columnas - 1);
  }
}

TEST_F(RegistrosCatalogo, ColumnasConTipoOLugarPropio) {
  // Position 0: the table has no such column.
  const struct {
    const char* tabla;
    const char* columna;
    int posicion;
    TTipoColumna tipo;
  } casos[] = {
      {"Productos", "idiasdestock", 7, TTipoColumna::Entero},
      {"Productos", "idproveedor", 27, TTipoColumna::Texto},
      {"Productos", "soperadorcreacion", 30, TTipoColumna::Texto},
      {"Productos", "deletedon", 36, TTipoColumna::Texto},
      {"Productos", "rpreciou8", 57, TTipoColumna::Moneda},
      {"Productos", "bimprimirfechaenvasado", 68, TTipoColumna::Texto},
      {"Productosextendido", "rcantidad", 6, TTipoColumna::Moneda},
      {"Productosxproveedor", "soperadorcreacion", 0, TTipoColumna::Texto},
      {"Productosxproveedor", "fcreacion", 0, TTipoColumna::Texto},
      {"Productosxproveedor", "insertedon", 17, TTipoColumna::Texto},
      {"Familias", "deletedon", 15, TTipoColumna::Texto},
      {"Familias", "iorden", 17, TTipoColumna::Entero},
      {"Impuestos", "idtipoimpuesto", 5, TTipoColumna::Entero},
      {"Promociones", "cond1itiporef", 17, TTipoColumna::Entero},
      {"Promociones", "bonif1itiporef", 29, TTipoColumna::Entero},
      {"Promociones", "idsucursal", 33, TTipoColumna::Entero},
      {"Promociones", "ilistadeprecios", 41, TTipoColumna::Entero},
      {"Empresas", "soperadorcreacion", 15, TTipoColumna::Texto},
      {"Empresas", "finicioactividad", 22, TTipoColumna::Texto},
      {"Empresas", "cloveraccess_token_expiry", 41, TTipoColumna::Entero},
      {"Empresas", "rmontomaximoticket", 63, TTipoColumna::Moneda},
      {"Empresas", "rpoliticaderedondeocompras", 74, TTipoColumna::Moneda},
      {"Empresas", "busarinformesmensuales", 85, TTipoColumna::Texto},
      {"Configuracion", "idpv", 3, TTipoColumna::Entero},
      {"Configuracion", "idsucursal", 4, TTipoColumna::Entero},
      {"Parametros", "bagruparproductosidenticos", 6, TTipoColumna::Entero},
      {"Parametros", "bpuedeeditarpreciounitario", 7, TTipoColumna::Entero},
      {"Parametros", "bpuedeeditarcantidad", 8, TTipoColumna::Entero},
      {"Parametros", "bpermitecantidadesnegativas", 9, TTipoColumna::Entero},
      {"Parametros", "idclientegenerico", 10, TTipoColumna::Entero},
      {"Parametros", "bforzarloginalcerrarcaja", 15, TTipoColumna::Texto},
      {"Sucursales", "idsucursal", 3, TTipoColumna::Entero},
      {"Sucursales", "rlatitud", 16, TTipoColumna::Moneda},
      {"Puntosventa", "idsucursal", 3, TTipoColumna::Entero},
      {"Puntosventa", "idpv", 4, TTipoColumna::Entero},
      {"Puntosventa", "idpvcaea", 5, TTipoColumna::Entero},
      {"Puntosventa", "itipo", 20, TTipoColumna::Entero},
      {"Cajas", "idpv", 3, TTipoColumna::Entero},
      {"Cajas", "rcanventaseliminadas", 22, TTipoColumna::Moneda},
      {"Cajas", "rtotpagar20", 32, TTipoColumna::Moneda},
      {"Configuracionkiosco", "idpuntoventa", 3, TTipoColumna::Entero},
      {"Configuracionkiosco", "soperadorcreacion", 38, TTipoColumna::Texto},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.tabla) + "." + c.columna);
    auto r = Registro(c.tabla);
    const auto& columnas = r->Descripcion().Columnas;
    int posicion = 0;
    for (size_t i = 0; i < columnas.size(); ++i)
      if (columnas[i].Nombre == c.columna) posicion = int(i) + 1;
    EXPECT_EQ(posicion, c.posicion);
    if (posicion) {
      EXPECT_EQ(columnas[size_t(posicion - 1)].Tipo, c.tipo);
    }
  }
}

TEST_F(RegistrosCatalogo, FilasDeLaNubeEnSentencias) {
  const struct {
    const char* tabla;
    const char* json;
    const char* insert;
    const char* enUpdate;
  } casos[] = {
      // Integer flags go in bare; the text flag in quotes.
      {"Parametros", R"({"id":"p","bpuedeeditarcantidad":1,"bforzarloginalcerrarcaja":"T","bagruparproductosidenticos":0})",
       "INSERT INTO Parametros (id,bagruparproductosidenticos,bpuedeeditarcantidad,bforzarloginalcerrarcaja) VALUES ('p',0,1,'T')",
       ",bpuedeeditarcantidad=1,"},
      // The branch number is an integer, unlike the other id columns.
      {"Promociones", R"({"id":"x","idsucursal":3,"cond1itiporef":-1,"cond1idref":"c"})",
       "INSERT INTO Promociones (id,cond1idref,cond1itiporef,idsucursal) VALUES ('x','c',-1,3)", ",idsucursal=3,"},
      {"Impuestos", R"({"id":"i","rporc":12.5,"idtipoimpuesto":2})",
       "INSERT INTO Impuestos (id,rporc,idtipoimpuesto) VALUES ('i',12.5000,2)", ",rporc=12.5000,"},
      // Coordinates keep four decimals.
      {"Sucursales", R"({"id":"s","rlatitud":-34.603722,"idsucursal":1})",
       "INSERT INTO Sucursales (id,idsucursal,rlatitud) VALUES ('s',1,-34.6037)", ",rlatitud=-34.6037,"},
      // An open cash box: no fcierre. The count of deleted lines is money.
      {"Cajas", R"({"id":"c","fcierre":null,"rcanventaseliminadas":3,"idpv":2})",
       "INSERT INTO Cajas (id,idpv,rcanventaseliminadas) VALUES ('c',2,3.0000)", ",fcierre=null,"},
      // A string of digits is no number.
      {"Configuracion", R"({"id":"k","idpv":3.9,"idsucursal":"2"})",
       "INSERT INTO Configuracion (id,idpv,idsucursal) VALUES ('k',3,0)", ",idpv=3,idsucursal=0,"},
      {"Empresas", R"({"id":"e","srazonsocial":"D'Angelo \"Hnos\"","scondicioniva":null,"rmontomaximoticket":1500.123456})",
       "INSERT INTO Empresas (id,srazonsocial,rmontomaximoticket) VALUES ('e','D''Angelo \"Hnos\"',1500.1235)",
       ",scondicioniva=null,"},
      {"Puntosventa", R"({"id":"v","idpv":2.9,"idsucursal":-2.9})",
       "INSERT INTO Puntosventa (id,idsucursal,idpv) VALUES ('v',-2,2)", ",idsucursal=-2,idpv=2,"},
      // The kiosk names its point of sale idpuntoventa: an idpv key is no column of it.
      {"Configuracionkiosco", R"({"id":"q","idpv":4})", "INSERT INTO Configuracionkiosco (id) VALUES ('q')",
       ",idpuntoventa=null,"},
      {"Productos", R"({"id":"p","idecimales":-2.9,"rpreciou":1.23456,"sdescripcion":null,"itag":2.9})",
       "INSERT INTO Productos (id,itag,rpreciou,idecimales) VALUES ('p',2,1.2346,-2)", ",sdescripcion=null,"},
      {"Productosxproveedor", R"({"id":"x","soperadorcreacion":"a","fcreacion":"b","rpreciofinal":10})",
       "INSERT INTO Productosxproveedor (id,rpreciofinal) VALUES ('x',10.0000)", ",rpreciofinal=10.0000,"},
      {"Familias", R"({"id":"f","sfamilia":"Bebidas","iorden":-1})",
       "INSERT INTO Familias (id,sfamilia,iorden) VALUES ('f','Bebidas',-1)", "surlimage1=null,iorden=-1 WHERE id ='f'"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabla);
    CrearTabla(c.tabla);
    auto r = Registro(c.tabla, c.json);
    EXPECT_EQ(r->GenerarSQL(false), c.insert);
    const QString update = r->GenerarListaValores();
    EXPECT_TRUE(update.contains(c.enUpdate)) << update.toStdString();
    // Both statements run on the real table and leave the row as the record holds it.
    Ejecutar(r->GenerarSQL(false));
    Ejecutar(update);
    ComprobarFila(*r);
  }
}

TEST_F(RegistrosCatalogo, UnaFilaCompletaIdaYVuelta) {
  for (const char* tabla : {"Empresas", "Promociones", "Cajas"}) {
    SCOPED_TRACE(tabla);
    CrearTabla(tabla);
    auto r = Registro(tabla);
    LlenarTodo(*r, 1);
    Ejecutar(r->GenerarSQL(false));
    ComprobarFila(*r);
    // The UPDATE writes every column of the row again.
    LlenarTodo(*r, 2);
    Ejecutar(r->GenerarListaValores());
    ComprobarFila(*r);
    // A record holding only its id empties every other column.
    auto soloId = Registro(tabla, R"({"id":"fila-1"})");
    Ejecutar(soloId->GenerarListaValores());
    ComprobarFila(*soloId);
  }
  // The replacing INSERT of the same id keeps one row.
  TEmpresas e;
  LlenarTodo(e, 3);
  Ejecutar(e.GenerarSQL(true));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Empresas", ""), 1);
  ComprobarFila(e);
}

TEST_F(RegistrosCatalogo, EmpresasYPuntosDeVentaPorElUpsert) {
  TRelojFijo reloj(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC).toLocalTime());
  // An older local Empresas table without busarvosca: the row is stored without it.
  CrearTabla("Empresas", {"busarvosca"});
  CrearTabla("Puntosventa");
  QString error;
  ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools(
      "Empresas", "id",
      Json(R"({"id":"e1","srazonsocial":"Almacén D'Angelo","icantidaddecimales":2,"rmontomaximoticket":1500.123456,)"
           R"("busarvosca":"T","scondicioniva":null,"insertedon":"2026-01-02T03:04:05.000Z","otra":1})"),
      error))
      << error.toStdString();
  TEmpresas e;
  e.id = "e1";
  e.srazonsocial = "Almacén D'Angelo";
  e.icantidaddecimales = 2;
  e.rmontomaximoticket = Currency::DesdeBruto(15001235);
  e.insertedon = "2026-01-02T03:04:05.000Z";
  e.updatedon = "2026-05-04T10:00:00.000Z";  // stamped: the row does not count as waiting for upload
  ComprobarFila(e);

  ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools(
      "PUNTOSVENTA", "id",
      Json(R"({"id":"pv1","idsucursal":1,"idpv":3,"sdescripcion":"Caja \"1\", salón","itipo":3,"rtopedescuento":15,)"
           R"("safipvto":null})"),
      error))
      << error.toStdString();
  TPuntosventa p;
  p.id = "pv1";
  p.idsucursal = 1;
  p.idpv = 3;
  p.sdescripcion = "Caja \"1\", salón";
  p.itipo = 3;
  p.rtopedescuento = Currency(15);
  p.insertedon = p.updatedon = "2026-05-04T10:00:00.000Z";
  ComprobarFila(p);

  // The same id again replaces the row.
  reloj.Avanzar(1000);
  ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools("puntosventa", "id", Json(R"({"id":"pv1","idpv":4})"), error));
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Puntosventa", ""), 1);
  TPuntosventa p2;
  p2.id = "pv1";
  p2.idpv = 4;
  p2.insertedon = p2.updatedon = "2026-05-04T10:00:01.000Z";
  ComprobarFila(p2);

  // A number beyond the integer kind fails the row and stores nothing.
  EXPECT_FALSE(ActualizarInsertarRegistroLocalJsonTools("Puntosventa", "id", Json(R"({"id":"pv2","idpv":3e9})"), error));
  EXPECT_TRUE(error.contains("idpv")) << error.toStdString();
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Puntosventa", "id='pv2'"), 0);
}

namespace {
// A point-of-sale record that counts its destruction, to see when the list frees it.
int g_liberados = 0;
class TPuntosventaContado : public TPuntosventa {
public:
  ~TPuntosventaContado() override { ++g_liberados; }
};
}  // namespace

TEST_F(RegistrosCatalogo, LaListaDePuntosDeVentaEsDuenaDeSusRegistros) {
  // An older local table without idsucursal.
  CrearTabla("Puntosventa", {"idsucursal"});
  g_liberados = 0;
  {
    auto lista = TListaPuntosventa::Create();
    for (int i = 0; i < 3; ++i) {
      auto r = std::make_unique<TPuntosventaContado>();
      r->idsucursal = 1;
      r->idpv = i + 1;
      EXPECT_EQ(lista->Add(std::move(r)), i);
    }
    ASSERT_EQ(lista->Count(), 3);
    EXPECT_EQ((*lista)[2].idpv.Valor(), 3);
    // The chooser's record holds the two numbers only; the INSERT names those the table has.
    EXPECT_EQ((*lista)[0].GenerarSQL(false), "INSERT INTO Puntosventa (idpv) VALUES (1)");

    lista->Delete(0);
    EXPECT_EQ(g_liberados, 1);
    EXPECT_EQ(lista->Count(), 2);
    EXPECT_EQ((*lista)[0].idpv.Valor(), 2);
    lista->Clear();
    EXPECT_EQ(g_liberados, 3);
    EXPECT_EQ(lista->Add(std::make_unique<TPuntosventaContado>()), 0);
  }
  EXPECT_EQ(g_liberados, 4);  // freeing the list frees what it still holds
}
