// Rows written locally reach the cloud (the local stand-in) one after another, sale items only
// after their sale, and are stamped locally only when the cloud accepted them.
#include "tests/support/entorno.h"
#include "tests/sync/nube_prueba.h"

#include "data/ganchos.h"
#include "data/globales_memoria.h"
#include "data/utabla.h"
#include "platform/memtable.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/unube.h"
#include "sync/usubida.h"
#include "tools/nube-local/servidor.h"

namespace {

class Subida : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    AbrirBaseGlobal();
    RegistrarClasesRegistros();
    OlvidarListasColumnas();
    VersionParametros = 0;
    IniciarNube("demo");
    // The shared tail also closes the column list, so each CREATE TABLE below must end with it and
    // open its parenthesis itself.
    const QString sellos = ", InsertedOn VARCHAR(30), UpdatedOn VARCHAR(30))";
    Ejecutar("CREATE TABLE Ventas (id VARCHAR(50) PRIMARY KEY, idEmpresa VARCHAR(50), rTotal DOUBLE, "
             "sConcepto VARCHAR(200), fCreacion VARCHAR(30)" + sellos);
    Ejecutar("CREATE TABLE VentasItems (id VARCHAR(50) PRIMARY KEY, idVenta VARCHAR(50), idNumLinea INTEGER, "
             "rCantidad DOUBLE" + sellos);
    Ejecutar("CREATE TABLE Registro (id VARCHAR(50) PRIMARY KEY, idEmpresa VARCHAR(50), code INTEGER, message TEXT, "
             "sOperadorCreacion VARCHAR(50), fCreacion VARCHAR(30), sHostname VARCHAR(50), sOS VARCHAR(50), "
             "sInstancia VARCHAR(50), sVersion VARCHAR(50)" + sellos);
  }
  void TearDown() override {
    // The tables differ between fixtures, so column lists learnt here must not reach the next
    // test.
    OlvidarListasColumnas();
    EntornoNube::TearDown();
  }

  // A sale as the local writer leaves it: InsertedOn stamped, UpdatedOn waiting.
  void VentaLocal(const QString& id, double total, const QString& obs = "contado") {
    // UpdatedOn is left out and therefore null. QuotedStr doubles inner quotes, so v-o'2 is
    // written as 'v-o''2' and stored with one quote.
    Ejecutar("INSERT INTO Ventas (id, rTotal, sConcepto, fCreacion, InsertedOn) VALUES (" + QuotedStr(id) + ", " +
             QString::number(total) + ", " + QuotedStr(obs) + ", '2024-05-02T12:00:00.000Z', '2024-05-02T12:00:00.000Z')");
  }
  void ItemLocal(const QString& id, const QString& venta, int linea) {
    // The idVenta given here decides whether the item may go: it waits until that sale has been
    // accepted.
    Ejecutar("INSERT INTO VentasItems (id, idVenta, idNumLinea, rCantidad, InsertedOn) VALUES (" + QuotedStr(id) + ", " +
             QuotedStr(venta) + ", " + QString::number(linea) + ", 1.5, '2024-05-02T12:00:00.000Z')");
  }
  int Pendientes(const QString& tabla) {
    // The WHERE text comes from the sync code rather than being restated here, so the count
    // follows the uploader's own meaning of a waiting row.
    return int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM " + tabla + " WHERE " + CondicionFilaPendienteSubida()).toLongLong());
  }
  // With no fragment the pattern becomes '%%', which matches every message that is not null. A %
  // or _ inside a fragment would act as a wildcard.
  int RegistrosConCodigo(int codigo, const QString& fragmento = {}) {
    return int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Registro WHERE code=" + QString::number(codigo) +
                                        " AND message LIKE " + QuotedStr("%" + fragmento + "%"))
                   .toLongLong());
  }
  // An answer that is not a JSON array gives an empty list, so a failed read shows up as a missing
  // id in the caller's expectation.
  QStringList IdsEnNube(const QString& recurso) {
    QString datos;
    ObtenerDatosDesdeApi(recurso, datos);
    TJsonDocumento doc;
    QStringList ids;
    if (!JsonParsear(datos.toUtf8(), doc) || !doc.IsArray()) return ids;
    for (const auto& f : doc.GetArray()) ids << JsonTexto(f, "id");
    return ids;
  }
};

}  // namespace

TEST_F(Subida, VentasEItemsSubenEnOrdenYQuedanSellados) {
  VentaLocal("v-1", 100.5);
  VentaLocal("v-o'2", 20, "cliente 'frecuente'");  // quotes in values and keys stay values
  ItemLocal("i-1", "v-1", 1);
  ItemLocal("i-2", "v-o'2", 1);
  ItemLocal("i-3", "v-1", 2);

  // The sale is stamped InsertedOn locally, yet it is not sent: its items must wait.
  EXPECT_EQ(ContarFilasParaSubir("VentasItems"), 0);
  // Having nothing ready to send still counts as success.
  ASSERT_TRUE(CargarTablaEnApi("VentasItems"));
  EXPECT_TRUE(Puts().isEmpty());

  ASSERT_TRUE(CargarTablaEnApi("Ventas"));
  EXPECT_EQ(Pendientes("Ventas"), 0);
  // Once both sales are accepted, their three items become ready without being touched themselves.
  EXPECT_EQ(ContarFilasParaSubir("VentasItems"), 3);
  ASSERT_TRUE(CargarTablaEnApi("VentasItems"));
  EXPECT_EQ(Pendientes("VentasItems"), 0);

  const QStringList puts = Puts();
  ASSERT_EQ(puts.size(), 5) << puts.join("\n").toStdString();
  // The 2 is the first digit of the answer's status. The space before it keeps a Ventasitems
  // request from matching the Ventas prefix.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(puts[i].startsWith("PUT /api/Ventas 2")) << puts[i].toStdString();
  // The cloud resource is spelt Ventasitems, while the local table is VentasItems.
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(puts[i].startsWith("PUT /api/Ventasitems 2")) << puts[i].toStdString();

  const QStringList ventas = IdsEnNube("Ventas");
  EXPECT_TRUE(ventas.contains("v-1"));
  EXPECT_TRUE(ventas.contains("v-o'2"));
  const QStringList items = IdsEnNube("Ventasitems");
  for (const char* id : {"i-1", "i-2", "i-3"}) EXPECT_TRUE(items.contains(id)) << id;
  // The local rows keep their values; the stamps are UTC ISO texts.
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT sConcepto FROM Ventas WHERE id='v-o''2'").toString(), "cliente 'frecuente'");
  EXPECT_TRUE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM Ventas WHERE id='v-1'").toString().endsWith('Z'));
  EXPECT_EQ(RegistrosConCodigo(13, "Cargando Tabla (Ventas) en API (2) registros."), 1);
  EXPECT_EQ(RegistrosConCodigo(13, "Cargando Tabla (Ventas) en API - Terminado"), 1);

  // A second run finds nothing and writes no event row.
  const int eventos = RegistrosConCodigo(13);
  ASSERT_TRUE(CargarTablaEnApi("Ventas"));
  // Still the five requests of the first run: two sales and three items.
  EXPECT_EQ(Puts().size(), 5);
  EXPECT_EQ(RegistrosConCodigo(13), eventos);
  // The zero count goes to the log only, and whichever of the three channels receives it is
  // accepted.
  EXPECT_TRUE(m_canal[0]->Contiene("Cargando Tabla (Ventas) en API (0) registros.") ||
              m_canal[1]->Contiene("Cargando Tabla (Ventas) en API (0) registros.") ||
              m_canal[2]->Contiene("Cargando Tabla (Ventas) en API (0) registros."));
}

TEST_F(Subida, RespuestaCuatrocientosDejaLaFilaSinEnviarConSuRegistro) {
  // An empty key is refused by the cloud with 400; the other sale still goes.
  VentaLocal("", 5);
  VentaLocal("v-bien", 7);
  ASSERT_TRUE(CargarTablaEnApi("Ventas"));

  // One request per sale: the refused one and the good one.
  EXPECT_EQ(Puts().size(), 2) << "a 400 answer is not tried again";
  EXPECT_EQ(Pendientes("Ventas"), 1);
  EXPECT_TRUE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM Ventas WHERE id=''").isNull());
  EXPECT_FALSE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM Ventas WHERE id='v-bien'").isNull());
  EXPECT_EQ(RegistrosConCodigo(14, "Error al insertar registro en tabla remota (Ventas) - ERROR: Error en solicitud: "), 1);

  // The next run tries it again.
  ASSERT_TRUE(CargarTablaEnApi("Ventas"));
  // Two earlier requests plus one for the refused row; v-bien is already stamped and is not sent
  // again.
  EXPECT_EQ(Puts().size(), 3);
  EXPECT_EQ(Pendientes("Ventas"), 1);
}

TEST_F(Subida, RegistroSubeLosCincuentaMasNuevosDeSusCodigos) {
  // Minutes are padded to two digits so that text order equals time order, from r0 at 10:00 to r59
  // at 10:59.
  for (int i = 0; i < 60; ++i)
    Ejecutar(QString("INSERT INTO Registro (id, code, message, fCreacion) VALUES ('r%1', 5, 'inicio', "
                     "'2024-05-02T10:%2:00.000Z')")
                 .arg(i)
                 .arg(i, 2, 10, QChar('0')));
  // This row is newer than all the others, so only its code can keep it out of the upload.
  Ejecutar("INSERT INTO Registro (id, code, message, fCreacion) VALUES ('otro', 13, 'no va', '2024-05-02T11:00:00.000Z')");

  ASSERT_TRUE(CargarTablaEnApi("Registro"));
  EXPECT_EQ(Puts().size(), 50);
  // The ten oldest wait for the next run.
  EXPECT_EQ(int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Registro WHERE code=5 AND UpdatedOn IS NULL").toLongLong()), 10);
  EXPECT_FALSE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM Registro WHERE id='r59'").isNull());
  // r9 is the newest of the ten left behind, r0 to r9, so it marks the exact edge of the fifty.
  EXPECT_TRUE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM Registro WHERE id='r9'").isNull());
  ASSERT_TRUE(CargarTablaEnApi("Registro"));
  // The second run sends the remaining ten: 50 + 10 = 60.
  EXPECT_EQ(Puts().size(), 60);
  EXPECT_EQ(int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Registro WHERE code=5 AND UpdatedOn IS NULL").toLongLong()), 0);
  EXPECT_TRUE(ObtenerValorQueryDesdeFS("SELECT UpdatedOn FROM Registro WHERE id='otro'").isNull());
}

TEST_F(Subida, EscriturasRemotasDeUnaFila) {
  // An insert with a null id sends a new GUID and keeps the cloud's answer locally.
  TMemTable fila;
  // The table is empty, so this query only gives the memory table its columns.
  ASSERT_TRUE(CargarQueryDesdeFS("SELECT * FROM Ventas", fila));
  fila.Append();
  fila.FieldByName("rTotal").SetAsFloat(12.5);
  fila.Post();
  QString error;
  ASSERT_TRUE(AgregarRegistroRemoto("Ventas", QString(), fila, error)) << error.toStdString();
  // The generated key is written back into the caller's row, which the updates below rely on to
  // address it.
  const QString id = fila.FieldByName("id").AsString();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_TRUE(IdsEnNube("Ventas").contains(id));
  EXPECT_FALSE(ObtenerValorQueryDesdeFS("SELECT InsertedOn FROM Ventas WHERE id=" + QuotedStr(id)).isNull());

  // Updates address the row by its key; a key with path characters stays one segment.
  fila.Edit();
  fila.FieldByName("rTotal").SetAsFloat(13);
  fila.Post();
  InstalarGanchosSubida();
  EXPECT_TRUE(ActualizarRegistroRemoto("Ventas", "id", fila, error)) << error.toStdString();
  fila.Edit();
  fila.FieldByName("id").SetAsString("../Operadores");
  fila.Post();
  EXPECT_FALSE(ActualizarRegistroRemoto("Ventas", "id", fila, error));
  // If the key were joined to the path as it is, the request could climb out to /api/Operadores;
  // the prefix shows it stayed under Ventas.
  EXPECT_TRUE(Puts().last().startsWith("PUT /api/Ventas/")) << Puts().last().toStdString();

  // Three ways of having no usable key: a null value, an empty field name and a field the row does
  // not have.
  struct Caso {
    const char* clave;
    bool nula;
  } casos[] = {{"id", true}, {"", false}, {"noexiste", false}};
  for (const Caso& c : casos) {
    fila.Edit();
    // The id stays null for the later cases too; those fail already on the name of the key field.
    if (c.nula) fila.FieldByName("id").Clear();
    fila.Post();
    EXPECT_FALSE(ActualizarRegistroRemoto("Ventas", c.clave, fila, error)) << c.clave;
    EXPECT_EQ(error, "No se puede identificar campo clave en tabla: Ventas") << c.clave;
  }

  // An empty JSON text is refused with its own message.
  EXPECT_FALSE(AgregarRegistroRemotoJSONToolsApi("Ventas", "", error));
  EXPECT_EQ(error, "La tabla en memoria Ventas esta vacia (cód. 4)");
  // A null record is accepted as nothing to save.
  EXPECT_TRUE(GuardarRegistroTabla("Ventas", nullptr, error));
}
