// The supplier list's statement and the next supplier code on a real encrypted database: what
// the supplier provides, recent purchases measured in UTC from a fixed now, the search in the
// column chosen (the computed "Tipo" too), deleted suppliers left out; the order browser's reads
// and the in-memory supplier filter it shares with the order window.
#include "catalog/ulistproveedores_consulta.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kAhora = QDateTime(QDate(2026, 3, 10), QTime(1, 30), Qt::UTC);

QString Hace(qint64 Segundos) {
  return QuotedStr(kAhora.addSecs(-Segundos).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")));
}

class ProveedoresConsulta : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Proveedores (id VARCHAR(50) PRIMARY KEY, sCodProveedor VARCHAR(20), sRazonSocial VARCHAR(100), "
             "sCondicionIVA VARCHAR(30), sCuit VARCHAR(20), sLocalidad VARCHAR(50), sTelefono VARCHAR(30), "
             "sEmail VARCHAR(50), bDeProductos CHAR(1), bDeServicios CHAR(1), bActivo CHAR(1), DeletedOn VARCHAR(30))");
    Ejecutar("CREATE TABLE Compras (id VARCHAR(50) PRIMARY KEY, idProveedor VARCHAR(50), fDocumento VARCHAR(30))");
  }
  void Proveedor(const char* Codigo, const char* Nombre, const char* Localidad, const char* Productos,
                 const char* Servicios, const char* Cuit = "20111111112") {
    Ejecutar(QStringLiteral("INSERT INTO Proveedores VALUES (%1, %2, %3, 'Monotributista', %4, %5, '', '', %6, %7, 'T', NULL)")
                 .arg(QuotedStr(QStringLiteral("p") + Codigo), QuotedStr(Codigo), QuotedStr(Nombre), QuotedStr(Cuit),
                      QuotedStr(Localidad), QuotedStr(Productos), QuotedStr(Servicios)));
  }
  // Five suppliers: products only, services only, both, neither, and a deleted one of both.
  void Cinco() {
    Proveedor("1", "ALMACEN NORTE", "La Plata", "T", "F");
    Proveedor("2", "FLETES ROSALES", "Rosario", "F", "T");
    Proveedor("3", "TODO SRL", "ROSARIO", "T", "T");
    Proveedor("4", "INACTIVO", "Cordoba", "F", "F");
    Proveedor("5", "BORRADO", "Rosario", "T", "T");
    Ejecutar("UPDATE Proveedores SET DeletedOn = " + Hace(60) + " WHERE sCodProveedor = '5'");
  }
  QStringList Codigos(const TFiltrosListaProveedores& F, const char* Columna = "Codigo") {
    TMemTable t;
    QString error;
    EXPECT_TRUE(CargarQueryDesdeFS(SentenciaListaProveedores(F), t, &error))
        << error.toStdString() << " " << SentenciaListaProveedores(F).toStdString();
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName(QLatin1String(Columna)).AsString();
    return r;
  }
  TFiltrosListaProveedores Base() {
    TFiltrosListaProveedores f;
    f.Ahora = kAhora;
    return f;
  }
};

TEST_F(ProveedoresConsulta, ElCodigoSiguiente) {
  EXPECT_EQ(SiguienteCodigoProveedor(), "1");
  // A code that is not a number counts as 0, so the largest number decides.
  Proveedor("7", "A", "", "T", "T");
  Proveedor("12", "B", "", "T", "T");
  Proveedor("A3", "C", "", "T", "T");
  EXPECT_EQ(SiguienteCodigoProveedor(), "13");
  EXPECT_EQ(SiguienteCodigoDesdeMaximo("abc"), "1");
  EXPECT_EQ(SiguienteCodigoDesdeMaximo("9999999999"), "10000000000");
}

TEST_F(ProveedoresConsulta, LoQueProveen) {
  Cinco();
  struct Caso {
    bool Productos, Servicios;
    QStringList Esperados;
  };
  const Caso casos[] = {
      {true, true, {"1", "2", "3"}},
      // "Provee Servicios" unticked: those without services, or with products.
      {true, false, {"1", "3", "4"}},
      {false, true, {"2", "3", "4"}},
      // Both unticked: whoever lacks one of the two.
      {false, false, {"1", "2", "4"}},
  };
  for (const Caso& c : casos) {
    TFiltrosListaProveedores f = Base();
    f.Productos = c.Productos;
    f.Servicios = c.Servicios;
    EXPECT_EQ(Codigos(f), c.Esperados) << c.Productos << c.Servicios;
  }
  TFiltrosListaProveedores f = Base();
  EXPECT_EQ(Codigos(f, "Tipo"), (QStringList{"Productos", "Servicios", "Productos y Servicios"}));
  EXPECT_EQ(TipoProveedor("F", "F"), "");
}

TEST_F(ProveedoresConsulta, ConComprasRecientesEnUTC) {
  Cinco();
  // Supplier 1 bought 29 days 23 hours ago (inside 30 days whatever the local zone), supplier 2
  // 30 days and an hour ago; supplier 3 never.
  Ejecutar("INSERT INTO Compras VALUES ('c1', 'p1', " + Hace(30 * 86400 - 3600) + "), ('c2', 'p2', " +
           Hace(30 * 86400 + 3600) + ")");
  TFiltrosListaProveedores f = Base();
  f.ConCompras = true;
  f.Dias = 30;
  EXPECT_EQ(Codigos(f), QStringList{"1"});
  f.Dias = 31;
  EXPECT_EQ(Codigos(f), (QStringList{"1", "2"}));
  // The window ends at the clock's now, not the system's: a day later supplier 1 drops out.
  f.Dias = 30;
  f.Ahora = kAhora.addDays(1);
  EXPECT_EQ(Codigos(f), QStringList{});
}

TEST_F(ProveedoresConsulta, LaBusquedaEnLaColumnaElegida) {
  Cinco();
  struct Caso {
    const char* Columna;
    const char* Texto;
    QStringList Esperados;
  };
  const Caso casos[] = {
      {"RazonSocial", "ros", {"2"}},
      {"Localidad", "ros", {"2", "3"}},  // any letter case; the deleted one stays out
      {"localidad", "ROS", {"2", "3"}},
      {"Tipo", "y serv", {"3"}},
      {"Tipo", "Servicios", {"2", "3"}},
      {"Codigo", "3", {"3"}},
      {"NoExiste", "todo", {"3"}},  // a column the list lacks searches the name
      {"RazonSocial", "O'B", {}},   // a quote is text, not SQL
  };
  for (const Caso& c : casos) {
    TFiltrosListaProveedores f = Base();
    f.ColumnaBusqueda = QLatin1String(c.Columna);
    f.Busqueda = QString::fromUtf8(c.Texto);
    EXPECT_EQ(Codigos(f), c.Esperados) << c.Columna << " " << c.Texto;
  }
}

TEST_F(ProveedoresConsulta, ElFiltroDeProveedoresEnMemoria) {
  Proveedor("30-7", "POR CODIGO", "", "T", "T", "20999999990");
  Proveedor("8", "FABRICA 30-70", "", "T", "T", "20999999991");
  Proveedor("9", "POR CUIT", "", "T", "T", "30-71234567-8");
  Proveedor("10", "OTRO", "", "T", "T", "20-30-7");
  Proveedor("130-7", "CODIGO MAS LARGO", "", "T", "T", "1");
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaProveedoresActivos(), t));
  t.SetFilterCaseInsensitive(true);
  auto nombres = [&](const QString& Texto) {
    t.SetFiltered(false);
    t.SetFilter(FiltroProveedores(Texto));
    t.SetFiltered(!FiltroProveedores(Texto).isEmpty());
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName("sRazonSocial").AsString();
    return r;
  };
  // Name contains it, code equals it, CUIT begins with it; by name.
  EXPECT_EQ(nombres("30-7"), (QStringList{"FABRICA 30-70", "POR CODIGO", "POR CUIT"}));
  EXPECT_EQ(nombres("fabrica"), QStringList{"FABRICA 30-70"});
  EXPECT_EQ(nombres("").size(), 5);
  EXPECT_EQ(nombres("it's"), QStringList{});
}

TEST_F(ProveedoresConsulta, LosPedidosYSusLineas) {
  Ejecutar("CREATE TABLE PedidosXProveedor (id VARCHAR(50) PRIMARY KEY, idProveedor VARCHAR(50), fCreacion VARCHAR(30), "
           "fEntrega VARCHAR(30), sEstado VARCHAR(20), rTotBruto DOUBLE)");
  Ejecutar("CREATE TABLE DetallePedidosXProveedor (id VARCHAR(50) PRIMARY KEY, idPedido VARCHAR(50), idNumLinea INTEGER, "
           "idProducto VARCHAR(50), rCantidad DOUBLE, rTotal DOUBLE, rImpuestos DOUBLE, rDescuentos DOUBLE)");
  Ejecutar("CREATE TABLE ProductosXProveedor (id VARCHAR(50) PRIMARY KEY, sNombre VARCHAR(100))");
  const QString viejo = kAhora.addDays(-3).toString(Qt::ISODateWithMs);
  const QString nuevo = kAhora.addSecs(-60).toString(Qt::ISODateWithMs);
  Ejecutar("INSERT INTO PedidosXProveedor VALUES ('viejo', 'p1', " + QuotedStr(viejo) + ", " + QuotedStr(nuevo) +
           ", 'Pendiente', 10), ('nuevo', 'p1', " + QuotedStr(nuevo) + ", NULL, 'Pendiente', 20), "
           "('ajeno', 'p2', " + QuotedStr(nuevo) + ", NULL, 'Pendiente', 30)");
  Ejecutar("INSERT INTO ProductosXProveedor VALUES ('x1', 'YERBA'), ('x2', 'AZUCAR')");
  Ejecutar("INSERT INTO DetallePedidosXProveedor VALUES ('d2', 'nuevo', 2, 'x1', 1, 5, 0, 0), "
           "('d1', 'nuevo', 1, 'x2', 2, 15, 0, 0), ('d3', 'nuevo', 3, 'sin-catalogo', 1, 1, 0, 0)");
  TMemTable pedidos;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaPedidosDeProveedor("p1"), pedidos));
  ASSERT_EQ(pedidos.RecordCount(), 2);
  pedidos.First();
  EXPECT_EQ(pedidos.FieldByName("id").AsString(), "nuevo");
  // Times as local text; no delivery date is empty.
  EXPECT_EQ(pedidos.FieldByName("Creacion").AsString(),
            kAhora.addSecs(-60).toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
  EXPECT_TRUE(pedidos.FieldByName("Entrega").IsNull());
  pedidos.Next();
  EXPECT_EQ(pedidos.FieldByName("Entrega").AsString(),
            kAhora.addSecs(-60).toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

  TMemTable lineas;
  ASSERT_TRUE(CargarQueryDesdeFS(SentenciaDetallePedido("nuevo"), lineas));
  QStringList productos;
  for (lineas.First(); !lineas.Eof(); lineas.Next()) productos << lineas.FieldByName("Producto").AsString();
  // A line whose product the supplier's catalogue lacks is not listed.
  EXPECT_EQ(productos, (QStringList{"AZUCAR", "YERBA"}));
}

}  // namespace
