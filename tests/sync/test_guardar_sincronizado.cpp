// The one write of an edited row (GuardarRegistroSincronizado), with the cloud's stand-in as the
// cloud, over the demo account's catalogue downloaded into an encrypted database: cloud-first
// tables go through the cloud and keep its answer locally, the others stay local for the upload,
// and a refused write changes nothing in the file.
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "sync/usubida.h"
#include "tests/sync/nube_prueba.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

class GuardarSincronizado : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    for (const char* t : {"Productos", "ProductosExtendido"}) Descargar(t);
    idProducto = ObtenerValorQueryDesdeFS("SELECT id FROM Productos WHERE sCodProducto='1'").toString();
    ASSERT_FALSE(idProducto.isEmpty());
  }
  void TearDown() override {
    // No log line carries the cloud's password or token.
    ComprobarLogSinSecretos(token);
    EntornoNube::TearDown();
  }
  void Descargar(const QString& Tabla) {
    QString nota, ids;
    ASSERT_GE(Descarga::SincronizarTabla(Tabla, nota, ids, QString(), QString()), 0) << Tabla.toStdString();
    if (token.isEmpty()) token = TokenNube;
  }
  // A column of the cloud's row ("" when the cloud has no such row).
  QString EnLaNube(const QString& Recurso, const QString& Id, const char* Columna) {
    QString datos;
    ObtenerDatosDesdeApi(Recurso + "?filter=" + QUrl::toPercentEncoding("{\"where\":{\"id\":\"" + Id + "\"}}"), datos);
    TJsonDocumento d;
    if (!JsonParsear(datos.toUtf8(), d) || !d.IsArray() || d.Empty()) return {};
    const TJsonValor* v = JsonMiembro(d[0], Columna);
    return v ? JsonValorComoTexto(*v) : QString();
  }
  QString Local(const QString& Tabla, const QString& Id, const QString& Columna) {
    return ObtenerValorQueryDesdeFS("SELECT " + Columna + " FROM " + Tabla + " WHERE id = " + QuotedStr(Id)).toString();
  }
  void Producto(TMemTable& t, const QString& Id) {
    ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Productos WHERE id = " + QuotedStr(Id), t));
    ASSERT_FALSE(t.IsEmpty());
  }
  QString idProducto, token;
};

}  // namespace

TEST_F(GuardarSincronizado, SinLosGanchosDeLaNubeAvisaQueNoEstaDisponible) {
  const TGanchosNube instalados = GanchosNube();
  InstalarGanchosNube(TGanchosNube{});
  TMemTable t;
  Producto(t, idProducto);
  QString error, mensaje;
  try {
    (void)GuardarRegistroSincronizadoPorGancho("Productos", "id", t, false, error);
  } catch (const std::exception& e) {
    mensaje = MensajeDe(e);
  }
  InstalarGanchosNube(instalados);
  EXPECT_EQ(mensaje, "La sincronización con la nube no está disponible (GuardarRegistroSincronizado)");
  EXPECT_TRUE(Puts().isEmpty());
}

TEST_F(GuardarSincronizado, UnProductoNuevoPasaPorLaNubeYSuRespuestaQuedaLocal) {
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Productos WHERE 1=0", t));
  t.Append();
  t.FieldByName("id").SetAsString(CrearGUID());
  t.FieldByName("sCodProducto").SetAsString("9001");
  t.FieldByName("sNombre").SetAsString("ALFAJOR DE MAICENA");
  t.FieldByName("rPrecioU").SetAsFloat(750);
  t.Post();
  QString error;
  ASSERT_TRUE(GuardarRegistroSincronizadoPorGancho("Productos", "id", t, true, error)) << error.toStdString();
  const QString id = t.FieldByName("id").AsString();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(Puts().size(), 1);
  EXPECT_EQ(EnLaNube("Productos", id, "snombre"), "ALFAJOR DE MAICENA");
  EXPECT_EQ(Local("Productos", id, "sNombre"), "ALFAJOR DE MAICENA");
  // The cloud's answer is what is stored: its stamps came with it.
  EXPECT_FALSE(Local("Productos", id, "UpdatedOn").isEmpty());
  Descargar("Productos");
  EXPECT_EQ(Local("Productos", id, "rPrecioU").toDouble(), 750.0);
}

TEST_F(GuardarSincronizado, UnProductoEditadoVaPorSuClaveALaNubeYLuegoALaBase) {
  TMemTable t;
  Producto(t, idProducto);
  t.Edit();
  t.FieldByName("sNombre").SetAsString("YERBA MATE SUAVE 1 KG");
  t.Post();
  QString error;
  ASSERT_TRUE(GuardarRegistroSincronizado("Productos", "id", t, false, error)) << error.toStdString();
  ASSERT_EQ(Puts().size(), 1);
  EXPECT_TRUE(Puts().first().startsWith("PUT /api/Productos/")) << Puts().first().toStdString();
  EXPECT_EQ(EnLaNube("Productos", idProducto, "snombre"), "YERBA MATE SUAVE 1 KG");
  EXPECT_EQ(Local("Productos", idProducto, "sNombre"), "YERBA MATE SUAVE 1 KG");
  Descargar("Productos");
  EXPECT_EQ(Local("Productos", idProducto, "sNombre"), "YERBA MATE SUAVE 1 KG");
}

TEST_F(GuardarSincronizado, UnaEscrituraQueLaNubeRechazaNoCambiaNadaEnLaBase) {
  // An edit: the caller's row stays posted with its change, the file and the cloud keep theirs.
  TMemTable t;
  Producto(t, idProducto);
  const QString antes = Local("Productos", idProducto, "sNombre");
  t.Edit();
  t.FieldByName("sNombre").SetAsString("CAMBIO RECHAZADO");
  t.Post();
  nube->FallarEscrituras("productos", 1);
  QString error;
  EXPECT_FALSE(GuardarRegistroSincronizado("Productos", "id", t, false, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(t.FieldByName("sNombre").AsString(), "CAMBIO RECHAZADO");
  EXPECT_EQ(Local("Productos", idProducto, "sNombre"), antes);
  EXPECT_EQ(EnLaNube("Productos", idProducto, "snombre"), antes);
  // The failure was spent: the same write goes through now.
  EXPECT_TRUE(GuardarRegistroSincronizado("Productos", "id", t, false, error)) << error.toStdString();
  EXPECT_EQ(Local("Productos", idProducto, "sNombre"), "CAMBIO RECHAZADO");

  // A new row: stored nowhere, and taken out of the caller's table.
  const qint64 filas = ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Productos").toLongLong();
  TMemTable n;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Productos WHERE 1=0", n));
  n.Append();
  n.FieldByName("id").SetAsString(CrearGUID());
  n.FieldByName("sNombre").SetAsString("NUEVO RECHAZADO");
  n.Post();
  nube->FallarEscrituras("Productos", 1);
  EXPECT_FALSE(GuardarRegistroSincronizado("Productos", "id", n, true, error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(n.IsEmpty());
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Productos").toLongLong(), filas);
}

TEST_F(GuardarSincronizado, LasTablasQueSeSubenQuedanLocalesParaLaSubida) {
  // Clientes (kind 3) and Pedidos (kind 2): no cloud call, the row waits with UpdatedOn null.
  for (const char* tabla : {"Clientes", "Pedidos"}) {
    SCOPED_TRACE(tabla);
    if (!ExisteTabla(tabla)) CreaTablaDesdeApi(tabla);
    TMemTable t;
    ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(tabla), t));
    t.Append();
    t.FieldByName("id").SetAsString(CrearGUID());
    t.Post();
    QString error;
    ASSERT_TRUE(GuardarRegistroSincronizado(tabla, "id", t, true, error)) << error.toStdString();
    const QString id = t.FieldByName("id").AsString();
    EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ").arg(tabla) + QuotedStr(id)).toInt(), 1);
    t.Edit();
    const int columna = t.IndiceCampo(QString::fromLatin1(tabla) == "Clientes" ? "sRazonSocial" : "sCodVendedor");
    ASSERT_GE(columna, 0);
    t.EstablecerValor(columna, "CAMBIADO");
    t.Post();
    ASSERT_TRUE(GuardarRegistroSincronizado(tabla, "id", t, false, error)) << error.toStdString();
    EXPECT_EQ(Local(tabla, id, t.DefCampo(columna).Nombre), "CAMBIADO");
    EXPECT_TRUE(Local(tabla, id, "UpdatedOn").isEmpty());
  }
  EXPECT_TRUE(Puts().isEmpty());
}

TEST_F(GuardarSincronizado, UnaFilaDeComposicionLlegaALaNubeConElNombreEnCualquierCaja) {
  // The table's name as the composition rows spell it: the model's row is found all the same.
  TMemTable t;
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Productosextendido WHERE 1=0", t));
  t.Append();
  t.FieldByName("id").SetAsString(CrearGUID());
  t.FieldByName("sTipoExtendido").SetAsString("R");
  t.FieldByName("idProducto").SetAsString(idProducto);
  t.FieldByName("idProductoExtendido").SetAsString(idProducto);
  t.FieldByName("rCantidad").SetAsFloat(2.5);
  t.FieldByName("bActivo").SetAsString("T");
  t.Post();
  QString error;
  ASSERT_TRUE(GuardarRegistroSincronizado("Productosextendido", "id", t, true, error)) << error.toStdString();
  const QString id = t.FieldByName("id").AsString();
  ASSERT_EQ(Puts().size(), 1);
  EXPECT_TRUE(Puts().first().startsWith("PUT /api/Productosextendido ")) << Puts().first().toStdString();
  EXPECT_EQ(EnLaNube("ProductosExtendido", id, "rcantidad").toDouble(), 2.5);
  // Its later change is an update the cloud knows.
  t.Edit();
  t.FieldByName("bActivo").SetAsString("F");
  t.Post();
  ASSERT_TRUE(GuardarRegistroSincronizado("Productosextendido", "id", t, false, error)) << error.toStdString();
  EXPECT_EQ(EnLaNube("ProductosExtendido", id, "bactivo"), "F");
  EXPECT_EQ(Local("ProductosExtendido", id, "bActivo"), "F");
  Descargar("ProductosExtendido");
  EXPECT_EQ(Local("ProductosExtendido", id, "bActivo"), "F");
}
