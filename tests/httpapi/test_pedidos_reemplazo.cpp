// Order replacement, table closing, the label file and the LAN master's table clearing through
// the real server over an encrypted database built from the cloud's model.
#include "data/globales.h"
#include "httpapi/uhttppedidos.h"
#include "httpapi/uhttptokens.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/pedidosmesa_prueba.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class PedidosReemplazo : public EntornoPedidosMesa {
protected:
  void SetUp() override {
    EntornoPedidosMesa::SetUp();
    if (HasFatalFailure()) return;
    // Table 4: two orders with an item and an option each; table 8: one order.
    Ejecutar("INSERT INTO Pedidos (id, iMesa, iEstado) VALUES ('p1', 4, 4), ('p2', 4, 7), ('p3', 8, 4)");
    Ejecutar("INSERT INTO PedidosItems (id, idPedido, idNumLinea, idProducto) VALUES ('i1', 'p1', 1, 'pr-1'), "
             "('i2', 'p2', 1, 'pr-2'), ('i3', 'p3', 1, 'pr-3')");
    Ejecutar("INSERT INTO Pedidosstock (id, idPedido, idNumLinea, idProducto) VALUES ('o1', 'p1', 1, 'x'), ('o2', 'p2', 1, 'y'), "
             "('o3', 'p3', 1, 'z')");
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoPedidosMesa::TearDown();
  }
  QString Ids(const char* Tabla) {
    return Valor(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM %1 ORDER BY id)").arg(QLatin1String(Tabla)));
  }
  static inline const QByteArray kPedido = "{" + kPar + ",\"id\":\"nuevo\",\"imesa\":4,\"rtotbruto\":\"12.5\",\"iestado\":4}";
};

}  // namespace

TEST_F(PedidosReemplazo, LosPedidosDeLaMesaSeReemplazanConSusItemsYOpciones) {
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidos"), kPedido);
  EXPECT_EQ(r.Codigo, 200);
  // The body as received, its pairing code left out: a code never goes back in a reply.
  EXPECT_EQ(r.Cuerpo.trimmed(), SinCodigo(kPedido)) << r.Cuerpo.constData();
  EXPECT_EQ(Ids("Pedidos"), "nuevo,p3");
  EXPECT_EQ(Ids("PedidosItems"), "i3");
  EXPECT_EQ(Ids("Pedidosstock"), "o3");
  EXPECT_EQ(Valor("SELECT iOrigen || '/' || rTotBruto FROM Pedidos WHERE id = 'nuevo'"), "1/12.5");
  EXPECT_EQ(Ventana->Llamadas(), QStringList{"RepintarMesas"});
  // Posting the same id again replaces the row it deleted.
  EXPECT_EQ(Enviar(QStringLiteral("/api/pedidos"), kPedido).Cuerpo.trimmed(), SinCodigo(kPedido));
  EXPECT_EQ(Ids("Pedidos"), "nuevo,p3");
}

TEST_F(PedidosReemplazo, UnCuerpoMaloOUnaClaveAjenaNoBorraNada) {
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    int Codigo;
  };
  const Caso casos[] = {
      {"codigo malo", "{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"1\",\"id\":\"n\",\"imesa\":4}", 401},
      {"sin par", "{\"id\":\"n\",\"imesa\":4}", 401},
      {"clave que no es columna", "{" + kPar + ",\"id\":\"n\",\"imesa\":4,\"nocolumna\":1}", 400},
      {"sin mesa", "{" + kPar + ",\"id\":\"n\"}", 400},
      {"entero que no lo es", "{" + kPar + ",\"id\":\"n\",\"imesa\":4,\"iestado\":\"abc\"}", 400},
      {"JSON roto", "{\"id\":", 400},
  };
  const QString antes = Foto();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidos"), c.Cuerpo);
    EXPECT_EQ(r.Codigo, c.Codigo);
    EXPECT_EQ(Foto(), antes);
    EXPECT_EQ(Ventana->Llamadas(), QStringList{"RepintarMesas"});  // repainted on every path
  }
}

// Nothing half-stored: whichever write fails, the table keeps both its orders whole and the new
// row is not there; then the replacement goes through.
TEST_F(PedidosReemplazo, UnaEscrituraFallidaDejaLosPedidosEnteros) {
  const QString antes = Foto();
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 30);
    PruebasSQL::ArmarFalloEscritura(n);
    const TRespuestaHttp r = Enviar(QStringLiteral("/api/pedidos"), kPedido);
    PruebasSQL::DesarmarFalloEscritura();
    if (r.Cuerpo.trimmed() == SinCodigo(kPedido)) break;
    EXPECT_EQ(r.Codigo, 200);
    EXPECT_TRUE(r.Cuerpo.startsWith("{\"error\":")) << r.Cuerpo.constData();
    EXPECT_EQ(Foto(), antes);
  }
  EXPECT_EQ(Ids("Pedidos"), "nuevo,p3");
  EXPECT_EQ(Ids("Pedidosstock"), "o3");
}

TEST_F(PedidosReemplazo, CerrarMesaLaCierraEnLaVentana) {
  EXPECT_EQ(Enviar(QStringLiteral("/api/cerrar-mesa"), "{" + kPar + ",\"mesa\":7}").Cuerpo.trimmed(),
            QByteArray("{\"error\": \"false\"}"));
  EXPECT_EQ(Ventana->Llamadas(), QStringList{"CerrarMesaEnMain 7"});
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    int Codigo;
  };
  const Caso casos[] = {
      {"sin credencial", "{\"mesa\":7}", 401},
      {"sin mesa", "{" + kPar + "}", 400},
      {"mesa texto", "{" + kPar + ",\"mesa\":\"siete\"}", 400},
      {"JSON roto", "{\"mesa\":", 400},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ventana->Limpiar();
    EXPECT_EQ(Enviar(QStringLiteral("/api/cerrar-mesa"), c.Cuerpo).Codigo, c.Codigo);
    EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  }
}

TEST_F(PedidosReemplazo, LimpiarMesaBorraElPedidoPorLaVentanaSoloConElPar) {
  EXPECT_EQ(Enviar(QStringLiteral("/api/limpiarmesa"), "{\"param_idvendedor\":\"v-1\",\"param_codigo\":\"9\",\"imesa\":4}").Codigo, 401);
  EXPECT_TRUE(Ventana->Llamadas().isEmpty());
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/limpiarmesa"), "{" + kParLAN + ",\"imesa\":4}");
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\": \"ok\"}"));
  EXPECT_EQ(Ventana->Llamadas(), (QStringList{"BorrarPedidoDeMesa 4 0", "RepintarMesa 4", "Display http"}));
  EXPECT_EQ(Contar("Pedidos", "iMesa = 4"), 2);  // the window deletes it; this one only records
}

TEST_F(PedidosReemplazo, LasEtiquetasSonUnArregloDeTextosConCRLF) {
  QFile::remove(ArchivoEtiquetasJson());
  // The label list is the shop's: a caller without credentials writes no file.
  EXPECT_EQ(Enviar(QStringLiteral("/api/etiquetasjson"), "[\"a1\"]").Codigo, 401);
  EXPECT_FALSE(QFile::exists(ArchivoEtiquetasJson()));
  // The label program passes the LAN pair in the query, as the data routes take it.
  RegistrarAuthToken(QStringLiteral("tok-etiquetas"), 1, 600000);
  CabecerasEnvio = {qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-etiquetas"))};
  EXPECT_EQ(Enviar(QStringLiteral("/api/etiquetasjson?param_idvendedor=kiosqueraml&param_codigo=9135"), "[\"a0\"]", {}).Codigo,
            200);
  QFile::remove(ArchivoEtiquetasJson());
  for (const QByteArray& malo : {QByteArray("{\"a\":1}"), QByteArray("[1,2]"), QByteArray("[\"a\","), QByteArray("")}) {
    SCOPED_TRACE(malo.toStdString());
    EXPECT_EQ(Enviar(QStringLiteral("/api/etiquetasjson"), malo).Codigo, 400);
    EXPECT_FALSE(QFile::exists(ArchivoEtiquetasJson()));
  }
  const TRespuestaHttp r = Enviar(QStringLiteral("/api/etiquetasjson"), "[\"a1\", \"b2\"]");
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("[\"a1\", \"b2\"]"));
  QFile f(ArchivoEtiquetasJson());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("[\"a1\", \"b2\"]\r\n"));
  f.close();
  EXPECT_TRUE(ArchivoEtiquetasJson().endsWith(QStringLiteral("prueba_etiquetas.json")));
  (void)Enviar(QStringLiteral("/api/etiquetasjson"), "[\n\"c3\"\n]");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("[\r\n\"c3\"\r\n]\r\n"));
}
