// The HTTP server's routes reaching the real main window on the demo account, offscreen: a
// product saved over HTTP shows in the window's products, the operator's discount limit read on
// the main thread for "preferencias", and a failed "enviarPedido" shown as the window's notice
// (saved to build/capturas/aviso_enviarpedido.png).
#include "tests/support/capturas_prueba.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "kit/uaviso.h"
#include "app/ulimitedescuento_http.h"
#include "app/umain.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttpservidor.h"
#include "httpapi/uhttptokens.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace {

// Default headers of Pedir. The token text must match the one SetUp registers, or each request
// relying on the default would arrive with an unknown token.
const TCabecerasHttp kToken{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-principal"))};

// Runs a real server on loopback beside the real window. Pedir sends from a helper thread while
// the test's thread keeps waiting in EsperarQue, so a route that needs the main thread can be
// answered during the request.
class HttpPrincipal : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the server would start with no usable window behind it.
    if (HasFatalFailure()) return;
    InstalarLimiteDescuentoVentanaPrincipal();
    RegistrarAuthToken(QStringLiteral("tok-principal"), 1, 600000);
    // Port 0 lets the system pick a free port. Pedir builds its address from PuertoEscuchado,
    // which is why SetUp ends by waiting for a port above zero.
    servidor = std::make_unique<TTCPHttpDaemon>(htdocs.path(), QStringLiteral("127.0.0.1"), 0);
    InstalarRutasBaseHTTP(servidor->Rutas());
    InstalarRutasDatosHTTP(servidor->Rutas());
    servidor->start();
    ASSERT_TRUE(EsperarQue([this] { return servidor->Listening.load() && servidor->PuertoEscuchado() > 0; }, 20000));
  }
  void TearDown() override {
    // TearDown also runs after a SetUp that stopped early, when servidor is still null. The server
    // goes before the base class takes down the window its routes work on.
    if (servidor) (void)servidor->Esperar(10000);
    servidor.reset();
    InstalarLimiteDescuentoHTTP({});
    FinalizarTokensHTTP();
    EntornoMainDemo::TearDown();
  }
  // A request from another thread, as the app sends it, while this thread runs the window.
  TRespuestaHttp Pedir(const QByteArray& Metodo, const QString& Ruta, const QByteArray& Cuerpo = {},
                       const TCabecerasHttp& Cabeceras = kToken) {
    TPeticionHttp p;
    p.Metodo = Metodo;
    p.Url = QStringLiteral("http://127.0.0.1:%1%2").arg(servidor->PuertoEscuchado()).arg(Ruta);
    p.Cuerpo = Cuerpo;
    p.Cabeceras = Cabeceras;
    TRespuestaHttp r;
    std::atomic<bool> fin{false};
    std::thread t([&] {
      // The reply is written before fin is set and read only after the join, so the two threads
      // never touch r at once.
      r = THttpCliente().Enviar(p);
      fin = true;
    });
    EXPECT_TRUE(EsperarQue([&] { return fin.load(); }, 60000));
    // The thread holds references to this function's locals, so it has to be joined before
    // returning, even when the wait above has failed.
    t.join();
    return r;
  }
  QString Columna(TMemTable& t, const QString& Id, const QString& Nombre) {
    // The marker tells a missing row from an empty column. A successful search leaves the table's
    // cursor on the row found.
    if (!t.Locate(QStringLiteral("id"), Id, true)) return QStringLiteral("<sin fila>");
    return t.FieldByName(Nombre).AsString();
  }

  QTemporaryDir htdocs;
  std::unique_ptr<TTCPHttpDaemon> servidor;
};

TEST_F(HttpPrincipal, UnProductoGuardadoPorHTTPSeVeEnLosProductosDeLaVentana) {
  ASSERT_GT(ventana->Tablas.Productos.RecordCount(), 0);
  ventana->Tablas.Productos.First();
  const QString id = ventana->Tablas.Productos.FieldByName(QStringLiteral("id")).AsString();
  const QByteArray cuerpo = "{\"id\":\"" + id.toUtf8() + "\",\"snombre\":\"Producto cambiado por HTTP\",\"rpreciou\":4321.5}";

  // The explicit empty headers replace the default token: the reply is 401 and the name in the
  // window's table must still be the old one.
  const TRespuestaHttp sin = Pedir("POST", QStringLiteral("/api/productos"), cuerpo, {});
  EXPECT_EQ(sin.Codigo, 401);
  EXPECT_NE(Columna(ventana->Tablas.Productos, id, QStringLiteral("sNombre")),
            QStringLiteral("Producto cambiado por HTTP"));

  const TRespuestaHttp r = Pedir("POST", QStringLiteral("/api/productos"), cuerpo);
  EXPECT_EQ(r.Codigo, 200);
  EXPECT_EQ(r.Cuerpo.trimmed(), QByteArray("{\"status\": \"Producto guardado\"}")) << Textos().toStdString();
  EXPECT_EQ(Columna(ventana->Tablas.Productos, id, QStringLiteral("sNombre")),
            QStringLiteral("Producto cambiado por HTTP"));
  // Reads the current row, which is the product because the Columna call just above left the
  // cursor there.
  EXPECT_DOUBLE_EQ(ventana->Tablas.Productos.FieldByName(QStringLiteral("rPrecioU")).AsFloat(), 4321.5);
}

TEST_F(HttpPrincipal, ElTopeDeDescuentoEsElDelOperadorQueEntro) {
  TMemTable& op = ventana->Tablas.Operadores;
  ASSERT_TRUE(op.Locate(QStringLiteral("sOperador"), QStringLiteral("admin"), true));
  op.Edit();
  op.FieldByName(QStringLiteral("rTopeDescuento")).SetValue(15.5);
  op.Post();
  op.First();
  // Noted after the edit and the move to the first row, so the last check compares only what the
  // request itself did to the cursor.
  const int fila = op.RecNo();
  const TRespuestaHttp r = Pedir("GET", QStringLiteral("/api/preferencias"));
  ASSERT_EQ(r.Codigo, 200);
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, d)) << r.Cuerpo.constData();
  EXPECT_DOUBLE_EQ(JsonNumero(d, QStringLiteral("tope_descuento")), 15.5);
  EXPECT_EQ(op.RecNo(), fila);  // the window's cursor is where it was
}

TEST_F(HttpPrincipal, UnEnviarPedidoFallidoSeAvisaEnLaVentanaSinEsperar) {
  ASSERT_NE(frmAviso, nullptr);
  ventana->Tablas.Productos.First();
  const QByteArray id = ventana->Tablas.Productos.FieldByName(QStringLiteral("id")).AsString().toUtf8();
  // No quantity for a product of the catalogue: the request fails and stores nothing.
  const TRespuestaHttp r = Pedir("POST", QStringLiteral("/api/enviarPedido"),
                                 "{\"imesa\":3,\"id\":\"pedido-qr\",\"items\":[{\"id\":\"item-qr\",\"idproducto\":\"" + id + "\"}]}",
                                 {qMakePair(QByteArray("Content-Type"), QByteArray("application/json"))});
  EXPECT_EQ(r.Codigo, 500);
  // The caller gets just the code 500 with a blank body; the reason appears in the notice checked
  // below.
  EXPECT_TRUE(r.Cuerpo.trimmed().isEmpty());
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT count(*) FROM Pedidos WHERE id='pedido-qr'")).toInt(), 0);
  // The notice is up, not modal: the reply came while it shows.
  ASSERT_TRUE(EsperarQue([] { return frmAviso->isVisible(); }, 5000));
  EXPECT_FALSE(frmAviso->isModal());
  EXPECT_TRUE(frmAviso->lblInfo->text().startsWith(QStringLiteral("Error procesando orden: "))) << frmAviso->lblInfo->text().toStdString();
  // The item sent has an id and an idproducto but no rcantidad, and the notice has to name that
  // field.
  EXPECT_TRUE(frmAviso->lblInfo->text().contains(QStringLiteral("rcantidad")));

  // Lets pending events, painting among them, run before the capture is taken.
  QCoreApplication::processEvents();
  EXPECT_TRUE(GuardarCaptura(*frmAviso, QStringLiteral("aviso_enviarpedido")));
  frmAviso->hide();
}

}  // namespace
