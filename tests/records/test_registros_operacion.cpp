// The operation records (operators, customers and payment terms, stock, the table model,
// purchases, the device log) against a real encrypted database: each class's table and column
// count, the columns that stand apart, full rows through real tables and the local upsert.
#include "tests/support/entorno.h"

#include "data/utabla.h"
#include "records/archivos.h"
#include "records/clientes.h"
#include "records/compras.h"
#include "records/comprasitems.h"
#include "records/cuotasxcondpago.h"
#include "records/depositos.h"
#include "records/depositoxptovta.h"
#include "records/detallepedidosxproveedor.h"
#include "records/fperrores.h"
#include "records/impuestosxcompra.h"
#include "records/modelos.h"
#include "records/movstock.h"
#include "records/movstockitems.h"
#include "records/notificaciones.h"
#include "records/operadores.h"
#include "records/pedidosxproveedor.h"
#include "records/permisosxrol.h"
#include "records/proveedores.h"
#include "records/registro.h"
#include "records/registros.h"
#include "records/roles.h"
#include "records/secuencias.h"
#include "records/stockenfecha.h"
#include "records/tiposcliente.h"
#include "records/tiposcondpago.h"
#include "records/tiposcondventa.h"
#include "records/tiposmovstock.h"
#include "records/vendedores.h"

#include <functional>
#include <typeindex>

namespace {

TJsonDocumento Json(const char* texto) {
  TJsonDocumento d;
  EXPECT_TRUE(JsonParsear(texto, d)) << texto;
  return d;
}

// The column names of an UPDATE, in the order it assigns them.
QStringList ColumnasDelUpdate(const QString& sql) {
  const int desde = sql.indexOf(QStringLiteral(" SET ")) + 5;
  const int hasta = sql.indexOf(QStringLiteral(" WHERE id ="));
  QStringList nombres;
  for (const QString& asignacion : sql.mid(desde, hasta - desde).split(QLatin1Char(',')))
    nombres << asignacion.section(QLatin1Char('='), 0, 0);
  return nombres;
}

// The local table of a record class, with every column of the class.
QString CrearTablaSQL(const TTabla& r) {
  QStringList columnas;
  for (const TDescColumna& c : r.Descripcion().Columnas) {
    const char* tipo = c.Tipo == TTipoColumna::Texto ? "TEXT" : c.Tipo == TTipoColumna::Moneda ? "REAL" : "INTEGER";
    columnas << c.Nombre + QLatin1Char(' ') + QLatin1String(tipo) + (c.Nombre == QLatin1String("id") ? " PRIMARY KEY" : "");
  }
  return QStringLiteral("CREATE TABLE ") + r.Descripcion().Nombre + QStringLiteral(" (") + columnas.join(", ") + ")";
}

// Sets every field of a record to a value of its kind that differs per column and per seed; texts
// carry a quote and a double quote, numbers are negative for odd seeds.
void Llenar(TTabla& r, const QString& id, int semilla) {
  const int signo = semilla % 2 ? -1 : 1;
  int i = 0;
  for (const TDescColumna& c : r.Descripcion().Columnas) {
    ++i;
    switch (c.Tipo) {
      case TTipoColumna::Texto:
        *r.CampoTexto(c.Nombre) =
            c.Nombre == QLatin1String("id") ? id : QStringLiteral("%1 d'%2 \"%3\"").arg(c.Nombre).arg(semilla).arg(i);
        break;
      case TTipoColumna::Entero: *r.CampoEntero(c.Nombre) = signo * (semilla * 100 + i); break;
      case TTipoColumna::EnteroLargo: *r.CampoEnteroLargo(c.Nombre) = signo * (5000000000LL + semilla * 100 + i); break;
      case TTipoColumna::Moneda:
        *r.CampoMoneda(c.Nombre) = Currency::DesdeBruto(signo * (semilla * 1000000 + i * 1234 + 5));
        break;
    }
  }
}

// Reads the row of the record's id back and compares every column with the record's value.
void VerificarFila(TTabla& r) {
  const QString tabla = r.Descripcion().Nombre;
  const QString donde = " FROM " + tabla + " WHERE id = " + QuotedStr(r.CampoTexto("id")->Valor());
  for (const TDescColumna& c : r.Descripcion().Columnas) {
    SCOPED_TRACE((tabla + "." + c.Nombre).toStdString());
    switch (c.Tipo) {
      case TTipoColumna::Texto:
        EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT " + c.Nombre + donde).toString(), r.CampoTexto(c.Nombre)->Valor());
        break;
      case TTipoColumna::Entero:
        EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT " + c.Nombre + donde).toLongLong(), r.CampoEntero(c.Nombre)->Valor());
        break;
      case TTipoColumna::EnteroLargo:
        EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT " + c.Nombre + donde).toLongLong(),
                  r.CampoEnteroLargo(c.Nombre)->Valor());
        break;
      case TTipoColumna::Moneda:
        EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT printf('%.4f', " + c.Nombre + ")" + donde).toString(),
                  r.CampoMoneda(c.Nombre)->Valor().ATexto(4));
        break;
    }
  }
}

class RegistrosOperacion : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    RegistrarRegistrosOperacion();
  }

  QVariant Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql); }
};

template <class C>
std::function<std::unique_ptr<TTabla>()> Nuevo() {
  return [] { return std::make_unique<C>(); };
}

}  // namespace

// Every class: its table name, its column count in both builders, and the factory finds it by
// the lower-case table name.
TEST_F(RegistrosOperacion, CadaClaseConSuTablaYSusColumnas) {
  struct Caso {
    const char* tabla;
    int columnas;
    std::function<std::unique_ptr<TTabla>()> nuevo;
  };
  const Caso casos[] = {
      {"Operadores", 21, Nuevo<TOperadores>()},         {"Roles", 11, Nuevo<TRoles>()},
      {"Permisosxrol", 17, Nuevo<TPermisosxrol>()},     {"Vendedores", 19, Nuevo<TVendedores>()},
      {"Clientes", 33, Nuevo<TClientes>()},             {"Tiposcliente", 11, Nuevo<TTiposcliente>()},
      {"Tiposcondpago", 14, Nuevo<TTiposcondpago>()},   {"Tiposcondventa", 13, Nuevo<TTiposcondventa>()},
      {"Cuotasxcondpago", 12, Nuevo<TCuotasxcondpago>()}, {"Depositos", 13, Nuevo<TDepositos>()},
      {"Depositoxptovta", 12, Nuevo<TDepositoxptovta>()}, {"Movstock", 26, Nuevo<TMovstock>()},
      {"Movstockitems", 17, Nuevo<TMovstockitems>()},   {"Stockenfecha", 9, Nuevo<TStockenfecha>()},
      {"Tiposmovstock", 13, Nuevo<TTiposmovstock>()},   {"Modelos", 13, Nuevo<TModelos>()},
      {"Secuencias", 12, Nuevo<TSecuencias>()},         {"Fperrores", 12, Nuevo<TFperrores>()},
      {"Proveedores", 26, Nuevo<TProveedores>()},       {"Compras", 42, Nuevo<TCompras>()},
      {"Comprasitems", 26, Nuevo<TComprasitems>()},     {"Impuestosxcompra", 13, Nuevo<TImpuestosxcompra>()},
      {"Registro", 25, Nuevo<TRegistro>()},             {"Notificaciones", 16, Nuevo<TNotificaciones>()},
      {"Archivos", 10, Nuevo<TArchivos>()},             {"Pedidosxproveedor", 26, Nuevo<TPedidosxproveedor>()},
      {"Detallepedidosxproveedor", 24, Nuevo<TDetallepedidosxproveedor>()},
  };
  EXPECT_EQ(std::size(casos), 27u);
  const TJsonDocumento vacio = Json("{\"id\":\"x\"}");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tabla);
    std::unique_ptr<TTabla> r = c.nuevo();
    EXPECT_EQ(r->Descripcion().Nombre, c.tabla);
    EXPECT_EQ(int(r->Descripcion().Columnas.size()), c.columnas);
    EXPECT_EQ(r->Descripcion().Columnas.front().Nombre, "id");
    std::unique_ptr<TTabla> desdeFabrica = CrearRegistroTabla(QString::fromLatin1(c.tabla).toLower(), vacio);
    ASSERT_NE(desdeFabrica, nullptr);
    EXPECT_EQ(std::type_index(typeid(*desdeFabrica)), std::type_index(typeid(*r)));
    EXPECT_EQ(ColumnasDelUpdate(desdeFabrica->GenerarListaValores()).size(), c.columnas);
  }
}

// The columns that stand apart from the usual layout: their position in the class's order (which
// all builders and the reader share) and their kind, whatever the name's prefix says.
TEST_F(RegistrosOperacion, ColumnasFueraDelMolde) {
  struct Caso {
    std::function<std::unique_ptr<TTabla>()> nuevo;
    const char* columna;
    int posicion;  // 1-based
    TTipoColumna tipo;
  };
  const Caso casos[] = {
      {Nuevo<TOperadores>(), "idrol", 12, TTipoColumna::Texto},
      {Nuevo<TOperadores>(), "fmodificacion", 13, TTipoColumna::Texto},
      {Nuevo<TOperadores>(), "idsucursal", 20, TTipoColumna::Entero},
      {Nuevo<TOperadores>(), "icodigosupervisor", 19, TTipoColumna::Entero},
      {Nuevo<TVendedores>(), "idsucursal", 12, TTipoColumna::Entero},
      {Nuevo<TClientes>(), "ilistadeprecios", 25, TTipoColumna::Texto},
      {Nuevo<TClientes>(), "scolor", 33, TTipoColumna::Texto},
      {Nuevo<TTiposcondpago>(), "smerchantid", 14, TTipoColumna::Texto},
      {Nuevo<TCuotasxcondpago>(), "rcoeficiente", 5, TTipoColumna::Moneda},
      {Nuevo<TMovstockitems>(), "isumaresta", 10, TTipoColumna::Moneda},
      {Nuevo<TTiposmovstock>(), "isumaresta", 4, TTipoColumna::Entero},
      {Nuevo<TStockenfecha>(), "insertedon", 7, TTipoColumna::Texto},
      {Nuevo<TModelos>(), "ultimamodificaciondml", 9, TTipoColumna::Texto},
      {Nuevo<TModelos>(), "insertedon", 11, TTipoColumna::Texto},
      {Nuevo<TFperrores>(), "simpresora", 2, TTipoColumna::Texto},
      {Nuevo<TProveedores>(), "scbu", 25, TTipoColumna::Texto},
      {Nuevo<TCompras>(), "cae", 23, TTipoColumna::Texto},
      {Nuevo<TCompras>(), "cncdisponible", 29, TTipoColumna::Moneda},
      {Nuevo<TCompras>(), "iaplicstock", 30, TTipoColumna::Entero},
      {Nuevo<TCompras>(), "frecepcion", 41, TTipoColumna::Texto},
      {Nuevo<TComprasitems>(), "rcantidadoriginal", 26, TTipoColumna::Moneda},
      {Nuevo<TImpuestosxcompra>(), "insertedon", 10, TTipoColumna::Texto},
      {Nuevo<TImpuestosxcompra>(), "fmodificacion", 11, TTipoColumna::Texto},
      {Nuevo<TRegistro>(), "code", 3, TTipoColumna::Entero},
      {Nuevo<TRegistro>(), "message", 4, TTipoColumna::Texto},
      {Nuevo<TRegistro>(), "insertedon", 7, TTipoColumna::Texto},
      {Nuevo<TRegistro>(), "ialmacenamientototal", 19, TTipoColumna::EnteroLargo},
      {Nuevo<TRegistro>(), "rcpuloadpromedio", 23, TTipoColumna::Moneda},
      {Nuevo<TRegistro>(), "imemorialibre", 24, TTipoColumna::Entero},
      {Nuevo<TRegistro>(), "ialmacenamientolibre", 25, TTipoColumna::EnteroLargo},
      {Nuevo<TNotificaciones>(), "iprioridad", 8, TTipoColumna::Entero},
      {Nuevo<TArchivos>(), "soperadormodificacion", 7, TTipoColumna::Texto},
      {Nuevo<TPedidosxproveedor>(), "idsucursal", 3, TTipoColumna::Entero},
      {Nuevo<TPedidosxproveedor>(), "fentrega", 12, TTipoColumna::Texto},
      {Nuevo<TPedidosxproveedor>(), "rtotbruto", 16, TTipoColumna::Moneda},
      {Nuevo<TDetallepedidosxproveedor>(), "idnumlinea", 5, TTipoColumna::Entero},
      {Nuevo<TDetallepedidosxproveedor>(), "rvalorimpinterno", 16, TTipoColumna::Moneda},
  };
  for (const Caso& c : casos) {
    std::unique_ptr<TTabla> r = c.nuevo();
    SCOPED_TRACE((r->Descripcion().Nombre + "." + c.columna).toStdString());
    const auto& columnas = r->Descripcion().Columnas;
    ASSERT_GE(int(columnas.size()), c.posicion);
    EXPECT_EQ(columnas[size_t(c.posicion - 1)].Nombre, c.columna);
    EXPECT_EQ(columnas[size_t(c.posicion - 1)].Tipo, c.tipo);
  }

  // Columns these tables do not have: a JSON member of that name is ignored and no statement
  // names it.
  struct Ausente {
    const char* tabla;
    const char* columna;
  };
  const Ausente ausentes[] = {{"fperrores", "idempresa"},    {"archivos", "fcreacion"},
                              {"archivos", "fmodificacion"}, {"registro", "soperadormodificacion"},
                              {"registro", "fmodificacion"}, {"stockenfecha", "soperadorcreacion"},
                              {"modelos", "fcreacion"},      {"cuotasxcondpago", "bactivo"},
                              {"proveedores", "sdocumento"}, {"operadores", "sidproveedores"}};
  for (const Ausente& a : ausentes) {
    SCOPED_TRACE(std::string(a.tabla) + "." + a.columna);
    const QByteArray json = QByteArray("{\"id\":\"x\",\"") + a.columna + "\":\"v\"}";
    TJsonDocumento d;
    ASSERT_TRUE(JsonParsear(json, d));
    std::unique_ptr<TTabla> r = CrearRegistroTabla(a.tabla, d);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Descripcion().Columna(a.columna), nullptr);
    EXPECT_FALSE(ColumnasDelUpdate(r->GenerarListaValores()).contains(QLatin1String(a.columna)));
  }
}

// The same JSON sign is money in a stock line and an integer in a movement type.
TEST_F(RegistrosOperacion, ElSignoDeStockSegunLaTabla) {
  Ejecutar("CREATE TABLE Movstockitems (id TEXT PRIMARY KEY, isumaresta REAL)");
  Ejecutar("CREATE TABLE Tiposmovstock (id TEXT PRIMARY KEY, isumaresta INTEGER)");
  const TJsonDocumento d = Json("{\"id\":\"m\",\"isumaresta\":-1}");
  auto linea = TMovstockitems::CrearDesdeJson(d);
  auto tipo = TTiposmovstock::CrearDesdeJson(d);
  EXPECT_EQ(linea->isumaresta.Valor(), Currency(-1));
  EXPECT_EQ(tipo->isumaresta.Valor(), -1);
  EXPECT_EQ(linea->GenerarSQL(false), "INSERT INTO Movstockitems (id,isumaresta) VALUES ('m',-1.0000)");
  EXPECT_EQ(tipo->GenerarSQL(false), "INSERT INTO Tiposmovstock (id,isumaresta) VALUES ('m',-1)");
  EXPECT_TRUE(linea->GenerarListaValores().contains(",isumaresta=-1.0000,"));
  EXPECT_TRUE(tipo->GenerarListaValores().contains(",isumaresta=-1,"));
}

// The tax rows of a purchase keep insertedon between the two modification columns in the INSERT
// and the UPDATE alike.
TEST_F(RegistrosOperacion, ImpuestosDeCompraEnSuOrden) {
  TImpuestosxcompra r;
  Ejecutar(CrearTablaSQL(r));
  Llenar(r, "i1", 2);
  const QString sql = r.GenerarSQL(false);
  EXPECT_TRUE(sql.startsWith("INSERT INTO Impuestosxcompra (id,idempresa,idsucursal,idcompra,idimpuesto,rmonto,"
                             "soperadorcreacion,fcreacion,soperadormodificacion,insertedon,fmodificacion,updatedon,"
                             "deletedon) VALUES ("))
      << sql.toStdString();
  EXPECT_EQ(ColumnasDelUpdate(r.GenerarListaValores()).join(","),
            "id,idempresa,idsucursal,idcompra,idimpuesto,rmonto,soperadorcreacion,fcreacion,soperadormodificacion,"
            "insertedon,fmodificacion,updatedon,deletedon");
}

// Full rows of a few tables through real tables: every column in, every column back, and the
// UPDATE of the same row rewriting every column.
TEST_F(RegistrosOperacion, FilasCompletasIdaYVuelta) {
  std::vector<std::unique_ptr<TTabla>> registros;
  registros.push_back(std::make_unique<TCompras>());
  registros.push_back(std::make_unique<TRegistro>());
  registros.push_back(std::make_unique<TOperadores>());
  for (auto& r : registros) {
    SCOPED_TRACE(r->Descripcion().Nombre.toStdString());
    Ejecutar(CrearTablaSQL(*r));
    Llenar(*r, "fila'1", 1);
    Ejecutar(r->GenerarSQL(false));
    VerificarFila(*r);
    Llenar(*r, "fila'1", 2);
    Ejecutar(r->GenerarListaValores());
    VerificarFila(*r);
    EXPECT_EQ(Valor("SELECT count(*) FROM " + r->Descripcion().Nombre).toInt(), 1);
  }
}

// Rows of the table model come from the cloud at start-up and go in through the local upsert.
TEST_F(RegistrosOperacion, ModelosPorLaActualizacionLocal) {
  TRelojFijo reloj(QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC).toLocalTime());
  Ejecutar(CrearTablaSQL(TModelos()));
  QString error;
  ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools(
      "Modelos", "id",
      Json("{\"id\":\"m1\",\"idempresa\":\"e1\",\"idtabla\":\"Ventas\",\"idpv\":3,\"itiposincro\":2.9,"
           "\"iordersincro\":-4,\"sdescripcion\":\"Ventas d'hoy\",\"bvisible\":\"T\",\"ultimamodificaciondml\":null,"
           "\"ultimamodificacionddl\":\"2026-01-02T03:04:05.678Z\",\"fcreacion\":\"no es columna\"}"),
      error))
      << error.toStdString();
  EXPECT_EQ(Valor("SELECT idtabla || '|' || idpv || '|' || itiposincro || '|' || iordersincro || '|' || sdescripcion"
                  " || '|' || ultimamodificacionddl FROM Modelos WHERE id = 'm1'")
                .toString(),
            "Ventas|3|2|-4|Ventas d'hoy|2026-01-02T03:04:05.678Z");
  EXPECT_TRUE(Valor("SELECT ultimamodificaciondml FROM Modelos WHERE id = 'm1'").isNull());
  EXPECT_EQ(Valor("SELECT insertedon || '|' || updatedon FROM Modelos WHERE id = 'm1'").toString(),
            "2026-05-04T10:00:00.000Z|2026-05-04T10:00:00.000Z");

  // The same model row again replaces it, keeping the stamps the cloud sends.
  ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools(
      "modelos", "id",
      Json("{\"id\":\"m1\",\"idtabla\":\"Ventas\",\"itiposincro\":1,\"updatedon\":\"2026-05-01T00:00:00.000Z\"}"),
      error))
      << error.toStdString();
  EXPECT_EQ(Valor("SELECT count(*) FROM Modelos").toInt(), 1);
  EXPECT_EQ(Valor("SELECT itiposincro || '|' || updatedon FROM Modelos").toString(), "1|2026-05-01T00:00:00.000Z");
  EXPECT_TRUE(Valor("SELECT idpv FROM Modelos").isNull());
}

// The customer's price list: a number, a text of digits or an empty text from the cloud; each row
// is stored, the number bare.
TEST_F(RegistrosOperacion, ListaDePreciosDelCliente) {
  Ejecutar("CREATE TABLE Clientes (id TEXT PRIMARY KEY, srazonsocial TEXT, ilistadeprecios TEXT(5), rtopedescuento REAL,"
           " insertedon TEXT, updatedon TEXT)");
  struct Caso {
    const char* json;
    const char* insert;  // the INSERT, from the record as read
    const char* guardado;  // the value in the table
  };
  const Caso casos[] = {
      {"{\"id\":\"c1\",\"ilistadeprecios\":\"2\"}", "INSERT INTO Clientes (id,ilistadeprecios) VALUES ('c1',2)", "2"},
      {"{\"id\":\"c2\",\"ilistadeprecios\":3}", "INSERT INTO Clientes (id,ilistadeprecios) VALUES ('c2',3)", "3"},
      {"{\"id\":\"c3\",\"ilistadeprecios\":\"\"}", "INSERT INTO Clientes (id) VALUES ('c3')", "<null>"},
      {"{\"id\":\"c4\",\"ilistadeprecios\":null}", "INSERT INTO Clientes (id) VALUES ('c4')", "<null>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.json);
    const TJsonDocumento d = Json(c.json);
    auto cliente = TClientes::CrearDesdeJson(d);
    EXPECT_EQ(cliente->GenerarSQL(false), c.insert);
    QString error;
    ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools("Clientes", "id", d, error)) << error.toStdString();
    const QString id = cliente->id.Valor();
    EXPECT_EQ(Valor("SELECT ifnull(ilistadeprecios, '<null>') FROM Clientes WHERE id = " + QuotedStr(id)).toString(),
              c.guardado);
  }
  auto cliente = TClientes::CrearDesdeJson(Json("{\"id\":\"c1\",\"ilistadeprecios\":\"2\"}"));
  EXPECT_TRUE(cliente->GenerarListaValores().contains(",ilistadeprecios=2,"));
  cliente->ilistadeprecios.Limpiar();
  EXPECT_TRUE(cliente->GenerarListaValores().contains(",ilistadeprecios=null,"));
}

// A log row of a terminal with a large drive comes back from the cloud and is stored whole.
TEST_F(RegistrosOperacion, RegistroDeUnEquipoConDiscoGrande) {
  Ejecutar(CrearTablaSQL(TRegistro()));
  QString error;
  ASSERT_TRUE(ActualizarInsertarRegistroLocalJsonTools(
      "Registro", "id",
      Json("{\"id\":\"r1\",\"code\":99,\"message\":\"Login\",\"imemoriatotal\":8191.9,"
           "\"ialmacenamientototal\":3906250000,\"ialmacenamientolibre\":2500000000,\"rcpuloadactual\":12.5}"),
      error))
      << error.toStdString();
  EXPECT_EQ(Valor("SELECT code || '|' || message || '|' || imemoriatotal || '|' || ialmacenamientototal || '|' ||"
                  " ialmacenamientolibre || '|' || printf('%.4f', rcpuloadactual) FROM Registro WHERE id = 'r1'")
                .toString(),
            "99|Login|8191|3906250000|2500000000|12.5000");
  // A memory size past the 32-bit range is outside the data model: the row fails with a clear
  // message rather than a wrapped number.
  EXPECT_FALSE(
      ActualizarInsertarRegistroLocalJsonTools("Registro", "id", Json("{\"id\":\"r2\",\"imemoriatotal\":3e9}"), error));
  EXPECT_TRUE(error.contains("imemoriatotal está fuera de rango")) << error.toStdString();
}

// The owning lists of the payment windows and the table-assignment window.
TEST(ListasDeRegistros, AgreganIndexanYLiberan) {
  static_assert(std::is_same_v<TListaTiposcondpago, TListaRegistros<TTiposcondpago>>);
  static_assert(std::is_same_v<TListaCuotasxcondpago, TListaRegistros<TCuotasxcondpago>>);
  int liberados = 0;
  struct TVendedorContado : TVendedores {
    explicit TVendedorContado(int* contador) : m_contador(contador) {}
    ~TVendedorContado() override { ++*m_contador; }
    int* m_contador;
  };
  {
    auto lista = TListaVendedores::Create();
    EXPECT_EQ(lista->Count(), 0);
    int esperado = 0;
    for (const char* id : {"a", "b", "c"}) {
      auto v = std::make_unique<TVendedorContado>(&liberados);
      v->id = QString::fromLatin1(id);
      EXPECT_EQ(lista->Add(std::move(v)), esperado++);
    }
    EXPECT_EQ((*lista)[1].id.Valor(), "b");
    lista->Delete(1);
    EXPECT_EQ(liberados, 1);
    EXPECT_EQ(lista->Count(), 2);
    EXPECT_EQ((*lista)[1].id.Valor(), "c");
    EXPECT_THROW((*lista)[2], Excepcion);
    EXPECT_THROW((*lista)[-1], Excepcion);
    EXPECT_THROW(lista->Delete(5), Excepcion);
    EXPECT_THROW(lista->Add(nullptr), Excepcion);
    EXPECT_EQ(lista->Count(), 2);
    lista->Clear();
    EXPECT_EQ(liberados, 3);
    lista->Add(std::make_unique<TVendedorContado>(&liberados));
  }
  EXPECT_EQ(liberados, 4);  // the list frees what it still holds
}
