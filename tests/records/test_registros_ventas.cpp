// The sale, cash, order and cash-type records against a real encrypted database: what each class
// declares, full rows through real tables, and the ways these tables differ from the rest.
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include "records/billetes.h"
#include "records/billetesxmovcaja.h"
#include "records/delivery.h"
#include "records/giftcards.h"
#include "records/movcaja.h"
#include "records/movpuntos.h"
#include "records/pedidos.h"
#include "records/pedidositems.h"
#include "records/pedidosstock.h"
#include "records/registros.h"
#include "records/renglones.h"
#include "records/tiposmovcaja.h"
#include "records/ventas.h"
#include "records/ventasitems.h"
#include "records/ventasstock.h"

#include <QRegularExpression>
#include <functional>
#include <set>

namespace {

// A parse failure is recorded without stopping the test, and the failing text is printed; the
// document is returned either way.
TJsonDocumento Json(const char* texto) {
  TJsonDocumento d;
  EXPECT_TRUE(JsonParsear(texto, d)) << texto;
  return d;
}

// A field's value as the statements write it, or "null".
QString TextoDe(TTabla& r, const QString& columna) {
  // The accessors are tried one kind after another, and the first that knows the column decides
  // the format: quoted text, bare digits, or money with four decimals. An unassigned field gives
  // "null", which keeps it apart from an assigned 0.
  if (TCampoTexto* t = r.CampoTexto(columna)) return t->Asignado() ? QuotedStr(t->Valor()) : "null";
  if (TCampoEntero* e = r.CampoEntero(columna)) return e->Asignado() ? QString::number(e->Valor()) : "null";
  if (TCampoEnteroLargo* l = r.CampoEnteroLargo(columna)) return l->Asignado() ? QString::number(l->Valor()) : "null";
  if (TCampoMoneda* m = r.CampoMoneda(columna)) return m->Asignado() ? m->Valor().ATexto(4) : "null";
  // No accessor knew the column. The marker cannot equal a number, a quoted text or null, so a
  // mistyped column name fails the comparison.
  return "<no existe>";
}

// Sets every column to a value of its kind that differs by column and by seed; texts carry a
// quote, a double quote and a comma, numbers alternate their sign.
void Llenar(TTabla& r, int semilla) {
  // The column index takes part in each value, so two columns swapped by a builder show up as a
  // mismatch. The id is filled like any other text: seed 1 gives it 1 d'id "x", 0.
  int i = 0;
  for (const TDescColumna& c : r.Descripcion().Columnas) {
    // The sign depends on column and seed together. With seed 1, an integer column at index 2 gets
    // -(2 * 37 + 1) = -75, and a money column there gets raw -24691, that is -2.4691.
    const int signo = (i + semilla) % 2 ? -1 : 1;
    switch (c.Tipo) {
      case TTipoColumna::Texto: *r.CampoTexto(c.Nombre) = QString("%1 d'%2 \"x\", %3").arg(semilla).arg(c.Nombre).arg(i); break;
      case TTipoColumna::Entero: *r.CampoEntero(c.Nombre) = signo * (i * 37 + semilla); break;
      // The base number is already beyond the 32-bit range, so a builder or reader that narrows it
      // loses the value.
      case TTipoColumna::EnteroLargo: *r.CampoEnteroLargo(c.Nombre) = signo * (20111111112LL + i + semilla); break;
      case TTipoColumna::Moneda: *r.CampoMoneda(c.Nombre) = Currency::DesdeBruto(signo * (i * 12345 + semilla)); break;
    }
    ++i;
  }
}

// Opens the global database for each test but registers no readers: a test that goes through
// CrearRegistroTabla has to call RegistrarRegistrosVentas itself.
class RegistrosVentas : public EntornoDatos {
protected:
  void SetUp() override {
    // This override replaces the base class's SetUp, so the base has to be called explicitly,
    // ahead of opening the database.
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
  }

  // The local table with exactly the class's columns.
  void CrearTablaDe(const TTabla& r) {
    // Types follow the declared kind, not the name: text is TEXT, money is REAL and both integer
    // kinds are INTEGER. There is no primary key, so a second INSERT of the same id would add a
    // row instead of being rejected.
    QStringList columnas;
    for (const TDescColumna& c : r.Descripcion().Columnas)
      columnas << c.Nombre + (c.Tipo == TTipoColumna::Texto ? " TEXT" : c.Tipo == TTipoColumna::Moneda ? " REAL" : " INTEGER");
    Ejecutar("CREATE TABLE " + r.Descripcion().Nombre + " (" + columnas.join(", ") + ")");
  }

  // Every column of the stored row equals the record's field.
  void CompararFila(TTabla& r, const QString& where) {
    for (const TDescColumna& c : r.Descripcion().Columnas) {
      // Both sides are brought to the literal form that TextoDe produces. quote() doubles inner
      // quotes and leaves integers bare; money is REAL in the table, so printf fixes it at four
      // decimals before the texts are compared.
      const QString valor = c.Tipo == TTipoColumna::Moneda ? "printf('%.4f', " + c.Nombre + ")" : "quote(" + c.Nombre + ")";
      // NULL needs its own branch: SQLite's quote() would give it in capitals, and printf would
      // turn it into 0.0000, hiding the difference between an empty field and a zero.
      const QString expresion = "CASE WHEN " + c.Nombre + " IS NULL THEN 'null' ELSE " + valor + " END";
      QString guardado;
      ObtenerValorTablaDesdeFS(expresion, r.Descripcion().Nombre, where, guardado);
      EXPECT_EQ(guardado, TextoDe(r, c.Nombre)) << r.Descripcion().Nombre.toStdString() << "." << c.Nombre.toStdString();
    }
  }
};

// What a class is expected to declare, with a maker for fresh instances. lectorJson is false for a
// class that the factory must not know.
struct Clase {
  const char* tabla;
  int columnas;
  std::function<std::unique_ptr<TTabla>()> crear;
  bool lectorJson;
};

// Builds one row of the class table. The lambda makes a new C on each call, handed over as a
// TTabla, so no test sees fields that another one filled.
template <class C>
Clase De(const char* tabla, int columnas, bool lectorJson = true) {
  return {tabla, columnas, [] { return std::make_unique<C>(); }, lectorJson};
}

// The expected table names and column counts, built on the first call and shared afterwards. The
// counts are written by hand, so adding or removing a column in a class means changing its number
// here too.
const std::vector<Clase>& Clases() {
  static const std::vector<Clase> clases = {
      De<TVentas>("Ventas", 48),           De<TVentasitems>("Ventasitems", 33),   De<TVentasstock>("Ventasstock", 13),
      De<TMovcaja>("Movcaja", 39),         De<TMovpuntos>("Movpuntos", 14, false), De<TGiftcards>("Giftcards", 19),
      De<TPedidos>("Pedidos", 42),         De<TPedidositems>("Pedidositems", 31), De<TPedidosstock>("Pedidosstock", 13),
      De<TRenglones>("Renglones", 23),     De<TDelivery>("Delivery", 17),         De<TTiposmovcaja>("Tiposmovcaja", 13),
      De<TBilletes>("Billetes", 11),       De<TBilletesxmovcaja>("Billetesxmovcaja", 12)};
  return clases;
}

}  // namespace

TEST_F(RegistrosVentas, CadaClaseDescribeSuTablaYSeRegistra) {
  // The factory lookups below depend on this registration.
  RegistrarRegistrosVentas();
  for (const Clase& c : Clases()) {
    const auto r = c.crear();
    EXPECT_EQ(r->Descripcion().Nombre, c.tabla);
    EXPECT_EQ(int(r->Descripcion().Columnas.size()), c.columnas) << c.tabla;
    // Gathers the address of the field behind each column. A set drops repeats, so if two of the
    // 11 Billetes columns pointed to the same member, it would hold 10 and the count would fail.
    std::set<void*> campos;
    for (const TDescColumna& col : r->Descripcion().Columnas) campos.insert(col.Campo(*r));
    EXPECT_EQ(int(campos.size()), c.columnas) << c.tabla << ": two columns share one field";
    // The factory finds the class by its table name, in any letter case; the class that is
    // only ever written to the cloud has no reader and so is not entered.
    const auto leido = CrearRegistroTabla(QString(c.tabla).toUpper(), Json("{}"));
    // A null result is the expected one here, and the remaining checks would dereference it, so
    // the loop moves on.
    if (!c.lectorJson) {
      EXPECT_EQ(leido, nullptr) << c.tabla;
      continue;
    }
    ASSERT_NE(leido, nullptr) << c.tabla;
    EXPECT_EQ(leido->Descripcion().Nombre, c.tabla);
  }

  // The columns whose kind is not what their name suggests, or that must hold more than 32 bits.
  struct Tipo {
    const char* tabla;
    const char* columna;
    TTipoColumna tipo;
  };
  const Tipo tipos[] = {{"Ventas", "docnro", TTipoColumna::EnteroLargo},
                        {"Ventas", "idpv", TTipoColumna::Entero},
                        {"Ventas", "cncdisponible", TTipoColumna::Moneda},
                        {"Movpuntos", "isumaresta", TTipoColumna::Moneda},
                        {"Movpuntos", "ipuntosfidelizacion", TTipoColumna::Entero},
                        {"Pedidositems", "icantidadimpreso", TTipoColumna::Moneda},
                        {"Pedidositems", "idnumlinea", TTipoColumna::Entero},
                        {"Pedidosstock", "idnumlinea", TTipoColumna::Entero},
                        {"Renglones", "idrenglon", TTipoColumna::Entero},
                        {"Delivery", "idsucursal", TTipoColumna::Entero},
                        {"Billetesxmovcaja", "icantidad", TTipoColumna::Entero}};
  for (const Tipo& t : tipos) {
    for (const Clase& c : Clases()) {
      // The names are wrapped because comparing two const char* directly would compare addresses,
      // not text.
      if (QLatin1String(c.tabla) != QLatin1String(t.tabla)) continue;
      // The record made here is gone at the end of the statement while col is still used below, so
      // a description has to outlive the instance that returned it.
      const TDescColumna* col = c.crear()->Descripcion().Columna(t.columna);
      ASSERT_NE(col, nullptr) << t.tabla << "." << t.columna;
      EXPECT_EQ(col->Tipo, t.tipo) << t.tabla << "." << t.columna;
    }
  }
}

TEST_F(RegistrosVentas, ElEjemploDeVentasstock) {
  Ejecutar("CREATE TABLE Ventasstock (id TEXT(36) PRIMARY KEY, idventa TEXT(36), idempresa TEXT(36), idnumlinea INTEGER,"
           " idproducto TEXT(36), rcantidad REAL, soperadorcreacion TEXT(50), fcreacion TEXT(24),"
           " soperadormodificacion TEXT(50), fmodificacion TEXT(24), insertedon TEXT(24), updatedon TEXT(24),"
           " deletedon TEXT(24))");
  // Only four of the thirteen fields are assigned, which shows how the builders differ: the INSERT
  // names just the assigned columns, while the UPDATE names all of them and writes null for the
  // rest.
  TVentasstock r;
  r.id = "G";
  r.idnumlinea = 2;
  // DesdeBruto takes ten-thousandths: 15000 is 1.5000.
  r.rcantidad = Currency::DesdeBruto(15000);
  r.soperadorcreacion = "caja d'entrada";
  EXPECT_EQ(r.GenerarSQL(false),
            "INSERT INTO Ventasstock (id,idnumlinea,rcantidad,soperadorcreacion) VALUES ('G',2,1.5000,'caja d''entrada')");
  EXPECT_EQ(r.GenerarSQL(true),
            "INSERT OR REPLACE INTO Ventasstock (id,idnumlinea,rcantidad,soperadorcreacion) VALUES ('G',2,1.5000,'caja d''entrada')");
  EXPECT_EQ(r.GenerarListaValores(),
            "UPDATE Ventasstock SET id='G',idventa=null,idempresa=null,idnumlinea=2,idproducto=null,rcantidad=1.5000,"
            "soperadorcreacion='caja d''entrada',fcreacion=null,soperadormodificacion=null,fmodificacion=null,"
            "insertedon=null,updatedon=null,deletedon=null WHERE id ='G'");
  Ejecutar(r.GenerarSQL(false));
  // The UPDATE runs over the row just inserted, so the comparison covers both statements,
  // including the columns set to null.
  Ejecutar(r.GenerarListaValores());
  CompararFila(r, "id='G'");

  // The INSERT also depends on the local table. Once CreaEstructuraEnStringList has run for the
  // altered table, soperadorcreacion drops out of the statement although the field is still set.
  Ejecutar("ALTER TABLE Ventasstock DROP COLUMN soperadorcreacion");
  ASSERT_TRUE(CreaEstructuraEnStringList("Ventasstock"));
  EXPECT_EQ(r.GenerarSQL(false), "INSERT INTO Ventasstock (id,idnumlinea,rcantidad) VALUES ('G',2,1.5000)");

  // With nothing assigned, the INSERT is still built, with empty lists, and only its text is
  // checked. The UPDATE cannot be built, because its WHERE needs the id.
  TVentasstock vacio;
  EXPECT_EQ(vacio.GenerarSQL(false), "INSERT INTO Ventasstock () VALUES ()");
  // Written as try and catch, not as EXPECT_THROW, because the message is checked as well.
  try {
    vacio.GenerarListaValores();
    ADD_FAILURE() << "an UPDATE without id";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), "Cannot convert Null to type String");
  }
}

TEST_F(RegistrosVentas, RegistrosCompletosIdaYVuelta) {
  // The widest table, with the one 64-bit column, and the table whose columns stand in an order
  // of their own.
  for (auto crear : {std::function<std::unique_ptr<TTabla>()>([] { return std::make_unique<TVentas>(); }),
                     std::function<std::unique_ptr<TTabla>()>([] { return std::make_unique<TBilletes>(); })}) {
    auto r = crear();
    SCOPED_TRACE(r->Descripcion().Nombre.toStdString());
    CrearTablaDe(*r);
    Llenar(*r, 1);
    Ejecutar(r->GenerarSQL(false));
    // The filled id contains a single quote, so QuotedStr is needed for the WHERE to be valid SQL.
    const QString clave = "id=" + QuotedStr(r->CampoTexto("id")->Valor());
    CompararFila(*r, clave);

    // The UPDATE writes every column of the same row.
    const QString id = r->CampoTexto("id")->Valor();
    // Seed 2 changes every value and flips every sign: an integer at index 1 goes from 38 to -39.
    // It also overwrites the id, which has to be put back or the UPDATE would look for a row that
    // does not exist.
    Llenar(*r, 2);
    *r->CampoTexto("id") = id;
    Ejecutar(r->GenerarListaValores());
    CompararFila(*r, clave);
    EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", r->Descripcion().Nombre, ""), 1);
  }

  // The Ventas table made in the loop above is still there, and the INSERT takes its column names
  // from it. 20111111112 must come out digit for digit in both statements.
  TVentas venta;
  venta.id = "v";
  venta.docnro = 20111111112LL;
  EXPECT_EQ(venta.GenerarSQL(false), "INSERT INTO Ventas (id,docnro) VALUES ('v',20111111112)");
  EXPECT_TRUE(venta.GenerarListaValores().contains(",docnro=20111111112,"));

  TBilletes billete;
  Llenar(billete, 1);
  const QString sql = billete.GenerarSQL(false);
  // Cuts out the text between the first parenthesis and ") VALUES". Every field is filled, so this
  // is the complete column order, with insertedon ahead of the operator columns.
  const QString nombres = sql.mid(sql.indexOf('(') + 1, sql.indexOf(") VALUES") - sql.indexOf('(') - 1);
  EXPECT_EQ(nombres, "id,sdescripcion,rvalor,bactivo,insertedon,soperadorcreacion,fcreacion,soperadormodificacion,"
                     "fmodificacion,updatedon,deletedon");
  const QString update = billete.GenerarListaValores();
  // Each name must be found further on than the one before. A missing name gives -1, which is
  // never greater than the previous position, so absence fails as well as a wrong order.
  int anterior = -1;
  for (const QString& c : nombres.split(',')) {
    // The leading space or comma keeps a name from matching the tail of a longer one; the space
    // serves the first column, right after SET.
    const int pos = update.indexOf(QRegularExpression("( |,)" + c + "="));
    EXPECT_GT(pos, anterior) << c.toStdString();
    anterior = pos;
  }
  // The Currency constructor takes whole units, unlike DesdeBruto, so this is one thousand,
  // written without a thousands separator.
  billete.rvalor = Currency(1000);
  EXPECT_TRUE(billete.GenerarSQL(false).contains(",1000.0000,"));
}

TEST_F(RegistrosVentas, LecturaJsonDeLasColumnasPropias) {
  RegistrarRegistrosVentas();
  struct Caso {
    const char* tabla;
    const char* json;
    const char* columna;
    const char* esperado;  // as the statements write it
  };
  // The conversion rules by example. Integers drop the fraction towards zero (4.9 gives 4, -2.5
  // gives -2); money rounds to four decimals (1.23456 gives 1.2346); a text in a numeric column
  // gives an assigned 0, even when it holds digits; a JSON null leaves the field unassigned.
  const Caso casos[] = {
      {"Ventas", "{\"docnro\":20111111112}", "docnro", "20111111112"},
      {"Ventas", "{\"docnro\":\"20111111112\"}", "docnro", "0"},
      {"Ventas", "{\"docnro\":-2.5}", "docnro", "-2"},
      {"Ventasitems", "{\"rporciva\":10.5}", "rporciva", "10.5000"},
      {"Ventasstock", "{\"rcantidad\":0.3333333}", "rcantidad", "0.3333"},
      {"Pedidos", "{\"imesa\":4.9}", "imesa", "4"},
      {"Pedidos", "{\"itipopago\":-1}", "itipopago", "-1"},
      {"Pedidos", "{\"iorigen\":-1.5}", "iorigen", "-1"},
      {"Pedidositems", "{\"icantidadimpreso\":2}", "icantidadimpreso", "2.0000"},
      {"Pedidositems", "{\"icantidadimpreso\":1.23456}", "icantidadimpreso", "1.2346"},
      {"Pedidosstock", "{\"idnumlinea\":3.9}", "idnumlinea", "3"},
      {"Renglones", "{\"idrenglon\":7.2}", "idrenglon", "7"},
      {"Delivery", "{\"idsucursal\":\"2\"}", "idsucursal", "0"},
      {"Tiposmovcaja", "{\"isumaresta\":-1}", "isumaresta", "-1"},
      {"Tiposmovcaja", "{\"itipo\":null}", "itipo", "null"},
      {"Billetesxmovcaja", "{\"icantidad\":3.7}", "icantidad", "3"},
      {"Billetes", "{\"rvalor\":1000}", "rvalor", "1000.0000"},
      {"Giftcards", "{\"rvalor\":2}", "rvalor", "2.0000"},
      {"Giftcards", "{\"rvalor\":\"2\"}", "rvalor", "0.0000"},
      {"Giftcards", "{\"faplicacion\":null}", "faplicacion", "null"},
      {"Movcaja", "{\"scondpago\":\"PVS - SUPERPOS\"}", "scondpago", "'PVS - SUPERPOS'"},
  };
  for (const Caso& c : casos) {
    // The parsed document lasts only for this statement, so the record must keep its own values
    // for the check below.
    const auto r = CrearRegistroTabla(c.tabla, Json(c.json));
    ASSERT_NE(r, nullptr) << c.tabla;
    EXPECT_EQ(TextoDe(*r, c.columna), c.esperado) << c.tabla << " " << c.json;
  }
}

TEST_F(RegistrosVentas, MovpuntosComoJson) {
  TMovpuntos vacio;
  const char* dorado =
      "{\"id\":null,\"idempresa\":null,\"idcliente\":null,\"idmovimiento\":null,\"stipo\":null,\"isumaresta\":null,"
      "\"ipuntosfidelizacion\":null,\"soperadorcreacion\":null,\"fcreacion\":null,\"soperadormodificacion\":null,"
      "\"fmodificacion\":null,\"insertedon\":null,\"updatedon\":null,\"deletedon\":null}";
  // Unlike the INSERT, the JSON keeps unassigned fields: all 14 members appear as null, in column
  // order.
  EXPECT_EQ(vacio.GenerarJson(), dorado);
  const TJsonDocumento d = Json(vacio.GenerarJson().constData());
  ASSERT_TRUE(d.IsObject());
  EXPECT_EQ(d.MemberCount(), 14u);
  for (auto m = d.MemberBegin(); m != d.MemberEnd(); ++m) EXPECT_TRUE(m->value.IsNull()) << m->name.GetString();
  // Parsing and serializing again must give the same bytes, which also fixes the compact form
  // without spaces.
  EXPECT_EQ(JsonSerializar(d), dorado);
  EXPECT_EQ(vacio.EscribirJson(), dorado);

  // The movement of a sale that earns 150 points.
  TMovpuntos m;
  m.id = "m1";
  m.idempresa = "e1";
  m.idcliente = "c1";
  m.idmovimiento = "venta-1";
  m.stipo = "V";
  m.isumaresta = Currency(1);
  // An integer field, yet the JSON writes it with four decimals like money: 150 becomes 150.0000.
  // Read back as a number it is still 150.
  m.ipuntosfidelizacion = 150;
  m.soperadorcreacion = "Ana \"la\" cajera";
  m.fcreacion = "2024-03-05T14:07:09.123Z";
  m.insertedon = "2024-03-05T14:07:09.123Z";
  EXPECT_EQ(m.EscribirJson(),
            "{\"id\":\"m1\",\"idempresa\":\"e1\",\"idcliente\":\"c1\",\"idmovimiento\":\"venta-1\",\"stipo\":\"V\","
            "\"isumaresta\":1.0000,\"ipuntosfidelizacion\":150.0000,\"soperadorcreacion\":\"Ana \\\"la\\\" cajera\","
            "\"fcreacion\":\"2024-03-05T14:07:09.123Z\",\"soperadormodificacion\":null,\"fmodificacion\":null,"
            "\"insertedon\":\"2024-03-05T14:07:09.123Z\",\"updatedon\":null,\"deletedon\":null}");
  EXPECT_EQ(m.GenerarJson(), m.EscribirJson());
  const TJsonDocumento n = Json(m.GenerarJson().constData());
  EXPECT_EQ(JsonNumero(n, "isumaresta"), 1.0);
  EXPECT_EQ(JsonNumero(n, "ipuntosfidelizacion"), 150.0);
  EXPECT_EQ(JsonTexto(n, "soperadorcreacion"), "Ana \"la\" cajera");
  EXPECT_TRUE(JsonMiembro(n, "updatedon")->IsNull());
}

TEST_F(RegistrosVentas, LasTablasDeLaNubeNoSeGuardanLocalmente) {
  // Even a local table of the same name gives these records no columns to write.
  Ejecutar("CREATE TABLE Giftcards (id TEXT, scodigo TEXT)");
  TGiftcards g;
  g.id = "g";
  g.scodigo = "ABC123";
  TMovpuntos m;
  m.id = "m";
  m.ipuntosfidelizacion = 5;
  // Both forms of the INSERT must come out with empty lists, although fields are assigned and
  // Giftcards even has matching local columns.
  for (bool reemplazar : {false, true}) {
    EXPECT_EQ(g.GenerarSQL(reemplazar), QString(reemplazar ? "INSERT OR REPLACE INTO" : "INSERT INTO") + " Giftcards () VALUES ()");
    EXPECT_EQ(m.GenerarSQL(reemplazar), QString(reemplazar ? "INSERT OR REPLACE INTO" : "INSERT INTO") + " Movpuntos () VALUES ()");
  }
  // The UPDATE does not look at the local table, so it still carries the assigned values.
  EXPECT_TRUE(m.GenerarListaValores().startsWith("UPDATE Movpuntos SET id='m',"));

  // A card read from the cloud, used, and written back: what was read stays, nulls stay null.
  auto card = TGiftcards::CrearDesdeJson(Json(
      "{\"id\":\"g1\",\"idcliente\":\"c1\",\"scodigo\":\"ABC123\",\"stipo\":\"I\",\"idproducto\":\"p1\",\"rvalor\":2,"
      "\"bactivo\":\"T\",\"fmodificacion\":null,\"faplicacion\":null,\"insertedon\":\"2024-01-01T00:00:00.000Z\"}"));
  // An explicit null reads as unassigned, the same as a member that is absent, such as idempresa;
  // both are written back as null.
  EXPECT_FALSE(card->faplicacion.Asignado());
  card->faplicacion = "2024-03-05T14:07:09.123Z";
  card->soperadoraplicacion = "ana";
  const QByteArray esperado =
      "{\"id\":\"g1\",\"idempresa\":null,\"idcliente\":\"c1\",\"scodigo\":\"ABC123\",\"fvigenciadesde\":null,"
      "\"fvigenciahasta\":null,\"stipo\":\"I\",\"idproducto\":\"p1\",\"rvalor\":2.0000,\"bactivo\":\"T\","
      "\"soperadorcreacion\":null,\"fcreacion\":null,\"soperadormodificacion\":null,\"fmodificacion\":null,"
      "\"soperadoraplicacion\":\"ana\",\"faplicacion\":\"2024-03-05T14:07:09.123Z\","
      "\"insertedon\":\"2024-01-01T00:00:00.000Z\",\"updatedon\":null,\"deletedon\":null}";
  EXPECT_EQ(card->EscribirJson(), esperado);
  EXPECT_EQ(card->GenerarJson(), esperado);
}

TEST_F(RegistrosVentas, RenglonesSinIdNiUpdate) {
  TRenglones vacio;
  // With no id column there is no row to point at, so the result is an empty text. This differs
  // from a class that has an id left unassigned, which throws.
  EXPECT_EQ(vacio.GenerarListaValores(), "");
  CrearTablaDe(vacio);
  RegistrarRegistrosVentas();
  // insertedon is not a column of this class, so the member is ignored and must not appear in the
  // INSERT.
  const TJsonDocumento fila = Json("{\"idproducto\":\"p1\",\"rcantidad\":1.5,\"snombre\":\"Café\",\"insertedon\":\"x\"}");
  auto r = TRenglones::CrearDesdeJson(fila);
  EXPECT_FALSE(r->idrenglon.Asignado());
  EXPECT_EQ(r->GenerarSQL(false), "INSERT INTO Renglones (idproducto,snombre,rcantidad) VALUES ('p1','Café',1.5000)");
  EXPECT_EQ(r->GenerarListaValores(), "");
  // The local upsert stores such a row as it is: no stamp columns to fill.
  QString error;
  // The call names "id" as the key although neither the table nor the row has one, and it must
  // still succeed.
  EXPECT_TRUE(ActualizarInsertarRegistroLocalJsonTools("renglones", "id", fila, error)) << error.toStdString();
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS("count(*)", "Renglones", "idproducto='p1' AND idrenglon IS NULL"), 1);
}

TEST_F(RegistrosVentas, PedidosYSusColumnasOpcionales) {
  // An older local Pedidos without the delivery columns: the record leaves them out of its
  // INSERT, and the orders code sees in the same list that they are missing.
  Ejecutar("CREATE TABLE Pedidos (id TEXT, imesa INTEGER, rtotbruto REAL)");
  TPedidos p;
  p.id = "p1";
  p.imesa = 4;
  // Assigned, but missing from the table above, so the INSERT skips it; rtotbruto is the opposite
  // case, present but unassigned, and is skipped too. The UPDATE names the column regardless, with
  // raw 32500 written as 3.2500.
  p.rdistanciagps = Currency::DesdeBruto(32500);
  EXPECT_EQ(p.GenerarSQL(true), "INSERT OR REPLACE INTO Pedidos (id,imesa) VALUES ('p1',4)");
  EXPECT_TRUE(p.GenerarListaValores().contains(",rdistanciagps=3.2500,"));
  EXPECT_FALSE(ListaColumnasDe("Pedidos")->Contiene("rdistanciagps"));
  EXPECT_TRUE(p.ListaColumnas().Contiene("imesa"));

  // Another assigned field does not make up for the missing id: the UPDATE is refused.
  TPedidos sinId;
  sinId.imesa = 1;
  EXPECT_THROW(sinId.GenerarListaValores(), Excepcion);

  TPedidositems item;
  item.id = "i1";
  item.icantidadimpreso = Currency(2);
  // The table must exist before GenerarSQL is called, since the INSERT names only columns found
  // locally.
  CrearTablaDe(item);
  EXPECT_EQ(item.GenerarSQL(false), "INSERT INTO Pedidositems (id,icantidadimpreso) VALUES ('i1',2.0000)");
  EXPECT_TRUE(item.GenerarListaValores().contains(",icantidadimpreso=2.0000,"));

  // A rider as the rider picker makes it.
  CrearTablaDe(TDelivery());
  TDelivery moto;
  moto.id = "d1";
  // A record with just its id gives a valid one-column INSERT; the remaining columns are left for
  // the database to set to NULL.
  EXPECT_EQ(moto.GenerarSQL(false), "INSERT INTO Delivery (id) VALUES ('d1')");
}
