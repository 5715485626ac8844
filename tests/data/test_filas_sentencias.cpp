// The row statements built without running them, and a batch of them stored in one transaction:
// the same text the writers run, the batch following its own keys, and nothing stored whichever
// statement fails.
#include "tests/support/entorno.h"

#include "data/globales_filas.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"

namespace {

const QDateTime kAhora(QDate(2024, 5, 6), QTime(12, 30, 15, 250), Qt::UTC);

class FilasSentencias : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    Ejecutar("CREATE TABLE Pedidos (id TEXT(36), iMesa INTEGER, rTotal REAL, sOperadorCreacion TEXT(30),"
             " fCreacion TEXT(24), sOperadorModificacion TEXT(30), fModificacion TEXT(24), InsertedOn TEXT(24))");
    Ejecutar("CREATE TABLE PedidosItems (id TEXT(36), idPedido TEXT(36), sNombre TEXT(50))");
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoDatos::TearDown();
  }

  static void Pedido(TMemTable& t, const QString& id, int mesa, double total) {
    if (t.FieldCount() == 0) {
      for (const char* n : {"id", "sOperadorCreacion", "fCreacion", "sOperadorModificacion", "fModificacion", "InsertedOn"})
        t.AddFieldDef(n, TTipoCampo::Texto, 36);
      t.AddFieldDef("iMesa", TTipoCampo::Entero);
      t.AddFieldDef("rTotal", TTipoCampo::Flotante);
      t.CreateTable();
      t.Open();
    }
    t.Append();
    t.FieldByName("id").SetValue(id.isNull() ? QVariant() : QVariant(id));
    t.FieldByName("iMesa").SetValue(mesa);
    t.FieldByName("rTotal").SetValue(total);
    t.Post();
  }
  static void Item(TMemTable& t, const QString& id, const QString& pedido, const QString& nombre) {
    if (t.FieldCount() == 0) {
      for (const char* n : {"id", "idPedido", "sNombre"}) t.AddFieldDef(n, TTipoCampo::Texto, 50);
      t.CreateTable();
      t.Open();
    }
    t.Append();
    t.FieldByName("id").SetValue(id);
    t.FieldByName("idPedido").SetValue(pedido);
    t.FieldByName("sNombre").SetValue(nombre);
    t.Post();
  }
  static QString Filas(const QString& sql) {
    const QVariant v = ObtenerValorQueryDesdeFS(sql);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
  }
  static QString Pedidos() {
    return Filas("SELECT group_concat(id || ':' || iMesa || ':' || rTotal, ';') FROM (SELECT * FROM Pedidos ORDER BY id)");
  }
  static QString Items() {
    return Filas("SELECT group_concat(id || ':' || idPedido || ':' || sNombre, ';') FROM (SELECT * FROM PedidosItems ORDER BY id)");
  }
};

}  // namespace

// The statement forms give exactly what the writers run: stored through EjecutarQuery they leave
// the same row as the writer.
TEST_F(FilasSentencias, LaSentenciaEsLaQueEjecutaElEscritor) {
  TRelojFijo reloj(kAhora);
  TMemTable t;
  Pedido(t, QString(), 3, 12.5);
  const QString insert = SentenciaAgregarRegistroLocal("Pedidos", "id", t);
  const QString guid = t.FieldByName("id").AsString();
  ASSERT_EQ(guid.size(), 36);  // the new key is in the record once the statement is built
  EXPECT_EQ(insert, "INSERT INTO Pedidos ( id,  sOperadorCreacion,  fCreacion,  sOperadorModificacion,  fModificacion,  "
                    "InsertedOn,  iMesa,  rTotal) VALUES ( '" + guid + "',  'admin',  '2024-05-06T12:30:15.250Z',  NULL,  "
                    "NULL,  '2024-05-06T12:30:15.250Z',  3,  12.5000)");
  EXPECT_EQ(SentenciaActualizarInsertarRegistroLocal("Pedidos", "id", t), insert);

  // The writer, failing, reports the very same statement.
  Ejecutar("CREATE TRIGGER freno BEFORE INSERT ON Pedidos BEGIN SELECT RAISE(ABORT, 'frenado'); END");
  QString error;
  EXPECT_FALSE(AgregarRegistroLocal("Pedidos", "id", t, error));
  EXPECT_EQ(error, "Error al Ejecutar Query: " + insert + "\r\nError Query: frenado");
  Ejecutar("DROP TRIGGER freno");

  ASSERT_TRUE(EjecutarQuery("Pedidos", insert, error)) << error.toStdString();
  t.Edit();
  t.FieldByName("rTotal").SetValue(20.0);
  t.Post();
  const QString update = SentenciaActualizarInsertarRegistroLocal("Pedidos", "id", t);
  EXPECT_EQ(update, SentenciaActualizarRegistroLocal("Pedidos", "id", t));
  EXPECT_EQ(update, "UPDATE Pedidos SET  sOperadorCreacion=NULL,  fCreacion=NULL,  sOperadorModificacion='admin',  "
                    "fModificacion='2024-05-06T12:30:15.250Z',  InsertedOn=NULL,  iMesa=3,  rTotal=20.0000 WHERE id='" +
                        guid + "'");
  EXPECT_EQ(SentenciaBorrarRegistroLocal("Pedidos", "id", t), "DELETE FROM Pedidos WHERE id='" + guid + "'");

  // The forms raise what the writers report.
  EXPECT_THROW((void)SentenciaActualizarRegistroLocal("Pedidos", "", t), Excepcion);
  EXPECT_THROW((void)SentenciaBorrarRegistroLocal("Pedidos", "idNoEsta", t), Excepcion);
  try {
    (void)SentenciaActualizarInsertarRegistroLocal("NoExiste", "id", t);
    ADD_FAILURE() << "sin excepción";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().startsWith("Error al Actualizar/Insertar Registro: ")) << e.Mensaje().toStdString();
  }
}

// A batch deleting a row and writing it again under the same key inserts it (an update would
// find no row once the delete ran); a key it inserted twice is inserted once and then updated.
TEST_F(FilasSentencias, ElLoteSigueSusPropiasClaves) {
  Ejecutar("INSERT INTO Pedidos (id, iMesa, rTotal) VALUES ('p1', 4, 1)");
  TMemTable viejo, nuevo;
  Pedido(viejo, "p1", 4, 1);
  TLoteSentencias lote;
  lote.AgregarBorrado("Pedidos", "id", viejo);
  Pedido(nuevo, "p1", 4, 9);
  lote.AgregarRegistro("Pedidos", "id", nuevo);
  Pedido(nuevo, "p2", 4, 2);
  lote.AgregarRegistro("Pedidos", "id", nuevo);
  nuevo.Edit();
  nuevo.FieldByName("rTotal").SetValue(3.0);
  nuevo.Post();
  lote.AgregarRegistro("Pedidos", "id", nuevo);
  ASSERT_EQ(lote.Cantidad(), 4);
  EXPECT_TRUE(lote.Sentencias().at(1).startsWith("INSERT INTO Pedidos"));
  EXPECT_TRUE(lote.Sentencias().at(2).startsWith("INSERT INTO Pedidos"));
  EXPECT_TRUE(lote.Sentencias().at(3).startsWith("UPDATE Pedidos"));
  EXPECT_EQ(Pedidos(), "p1:4:1.0");  // nothing runs while the batch is built
  QString error;
  ASSERT_TRUE(lote.Ejecutar("Pedidos", error)) << error.toStdString();
  EXPECT_EQ(Pedidos(), "p1:4:9.0;p2:4:3.0");
}

// A row removed by someone else between building and running fails the batch rather than being
// lost by an update that changes nothing.
TEST_F(FilasSentencias, UnaFilaQueYaNoEstaHaceFallarElLote) {
  Ejecutar("INSERT INTO Pedidos (id, iMesa, rTotal) VALUES ('p1', 4, 1)");
  TMemTable t, i;
  Pedido(t, "p1", 4, 5);
  Item(i, "i1", "p1", "Café");
  TLoteSentencias lote;
  lote.AgregarRegistro("PedidosItems", "id", i, "No se puede Agregar PedidoItem: ");
  lote.AgregarRegistro("Pedidos", "id", t, "no se puede actualizar el registro local: ");
  Ejecutar("DELETE FROM Pedidos");
  QString error;
  int indice = -2;
  EXPECT_FALSE(lote.Ejecutar("Pedidos", error, &indice));
  EXPECT_EQ(indice, 1);
  EXPECT_TRUE(error.startsWith("no se puede actualizar el registro local: ")) << error.toStdString();
  EXPECT_TRUE(EsErrorFilasAfectadas(error.mid(error.indexOf("Error al Ejecutar Query"))));
  EXPECT_EQ(Items(), "<null>");
}

// Nothing half-stored: with the n-th write failing, for every n, the batch stores nothing and
// names the row of the failing statement; then it stores everything.
TEST_F(FilasSentencias, ElFalloDeLaEnesimaEscrituraNoDejaNada) {
  Ejecutar("INSERT INTO Pedidos (id, iMesa, rTotal) VALUES ('viejo', 2, 1)");
  Ejecutar("INSERT INTO PedidosItems VALUES ('iv', 'viejo', 'Agua')");
  const QString antesPedidos = Pedidos(), antesItems = Items();
  const QStringList prefijos = {"no se puede actualizar el registro local: ", "No se puede Agregar PedidoItem: ",
                                "No se puede Agregar PedidoItem: ", "", "" };
  auto armar = [](TLoteSentencias& lote) {
    TMemTable p, i;
    Pedido(p, "nuevo", 2, 7);
    lote.AgregarRegistro("Pedidos", "id", p, "no se puede actualizar el registro local: ");
    Item(i, "a", "nuevo", "Café");
    lote.AgregarRegistro("PedidosItems", "id", i, "No se puede Agregar PedidoItem: ");
    Item(i, "b", "nuevo", "Té");
    lote.AgregarRegistro("PedidosItems", "id", i, "No se puede Agregar PedidoItem: ");
    lote.Agregar("DELETE FROM PedidosItems WHERE idPedido = 'viejo'");
    lote.Agregar("DELETE FROM Pedidos WHERE id = 'viejo'");
  };
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    TLoteSentencias lote;
    armar(lote);
    PruebasSQL::ArmarFalloEscritura(n);
    QString error;
    int indice = -2;
    const bool ok = lote.Ejecutar("Pedidos", error, &indice);
    PruebasSQL::DesarmarFalloEscritura();
    if (ok) {
      EXPECT_EQ(n, lote.Cantidad() + 1);
      break;
    }
    ASSERT_LE(n, lote.Cantidad());
    EXPECT_EQ(indice, n - 1);
    EXPECT_TRUE(error.startsWith(prefijos.at(n - 1) + "Error al Ejecutar Query: ")) << error.toStdString();
    EXPECT_TRUE(error.contains(PruebasSQL::kFalloEscrituraProvocado));
    EXPECT_EQ(Pedidos(), antesPedidos);
    EXPECT_EQ(Items(), antesItems);
  }
  EXPECT_EQ(Pedidos(), "nuevo:2:7.0");
  EXPECT_EQ(Items(), "a:nuevo:Café;b:nuevo:Té");

  TLoteSentencias vacio;
  QString error;
  EXPECT_TRUE(vacio.Ejecutar("Pedidos", error));
}
