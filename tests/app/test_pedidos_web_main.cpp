// Web orders on the real main window over the demo account: the cloud connector's events reach
// the intake through the window's hooks, the kitchen display's reload reaches the delivery board
// from a thread, and one order of each online source (web shop, marketplace, online store), each
// through its real intake, is listed on the board with its origin.
#include "tests/support/main_demo_prueba.h"

#include "app/umain_delivery.h"
#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "httpapi/uhttpentrega.h"
#include "kit/SmallControls.h"
#include "orders/uestadospedido.h"
#include "orders/ui/udelivery.h"
#include "orders/upedidos_estados.h"
#include "orders/utiendanube.h"
#include "settings/udatosempresa.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/nube-local/semillas.h"

#include <QDateTime>
#include <QTest>

#include <atomic>
#include <functional>
#include <thread>

namespace {

class PedidosWebMain : public EntornoMainDemo {
protected:
  // The delivery windows are registered first, ahead of the base SetUp that leaves the main window
  // ready, and the log is captured last, so each test starts with the window up and the capture
  // running.
  void SetUp() override {
    InstalarVentanasDelivery();
    EntornoMainDemo::SetUp();
    CapturarLog();
  }
  // The first in-memory log channel. Tests search it by text, which is how a sound is checked: its
  // wav file name has to appear in the log.
  TCanalMemoria& Log() { return *m_canal[0]; }
  void TearDown() override {
    // The hook a test installs captures that test's locals by reference, and those are gone by the
    // time TearDown runs. It is replaced with an empty one before the base class takes the window
    // down, so no late event can call into a dead stack frame.
    InstalarEnviarPedidoRecibido({});
    EntornoMainDemo::TearDown();
  }
  // The id is read out of the demo order itself, so the tests follow the order text if it changes.
  // EXPECT does not stop the helper: after a failed parse it still returns whatever the document
  // gives.
  QString IdDemo() {
    TJsonDocumento d;
    EXPECT_TRUE(JsonParsear(DemoPedidosWeb().toUtf8(), d));
    return JsonTexto(d, QStringLiteral("id"));
  }
  qint64 Estado(const QString& Id) {
    return ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"), QStringLiteral("id=") + QuotedStr(Id));
  }
  // Gives null when the dialog is missing or of another class, so callers assert on it before use.
  TfrmDelivery* Tablero() { return qobject_cast<TfrmDelivery*>(ventana->Dialogo(QStringLiteral("TfrmDelivery"))); }
  // The kitchen display's reload, from a thread of its own as the HTTP server calls it.
  void RecargarDesdeUnHilo() {
    // Written by the worker and read by this thread while both run, hence atomic.
    std::atomic<bool> listo{false};
    std::thread hilo([&] {
      TEntregaHttp().CargarListasDeliveryEnMain();
      listo = true;
    });
    // qWaitFor keeps this thread's event loop turning for up to 10000 ms, so work the reload hands
    // over to the main thread can run here. Going straight to join() would block that loop while
    // the worker may be waiting on it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listo.load(); }, 10000));
    // Reached after a timeout too, since EXPECT does not return. The thread must be joined before
    // the function ends: its lambda refers to the local flag, and destroying a joinable
    // std::thread terminates the program.
    hilo.join();
  }
};

TEST_F(PedidosWebMain, LosEventosDelConectorGuardanAcusanYCambianElPedido) {
  // Filled by the hook only when both item rows are already stored, so an acknowledgement sent too
  // early leaves the list empty and fails the comparison below.
  QStringList acuses;
  InstalarEnviarPedidoRecibido([&](const QString& Texto) {
    // Acknowledged once its rows are there.
    if (ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("PedidosItems"),
                                    QStringLiteral("idPedido=") + QuotedStr(IdDemo())) == 2)
      acuses << Texto;
    // The hook reports success even when it notes nothing, so the timing of the acknowledgement is
    // judged by the list alone and not by a failed send.
    return true;
  });
  ASSERT_TRUE(ventana->Servicios);
  emit ventana->Servicios->MensajeWebRecibido(QStringLiteral("{\"method\":\"PING\"}"));
  // No event loop turn separates this from the checks, so the whole intake, from storing the rows
  // to highlighting the button, has to run inside the emit.
  emit ventana->Servicios->PedidoWebRecibido(DemoPedidosWeb());
  const QString id = IdDemo();
  // Compares the whole list: one acknowledgement, carrying the order's text unchanged. None, two
  // or an altered text all fail.
  EXPECT_EQ(acuses, QStringList{DemoPedidosWeb()}) << Textos().toStdString();
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS(QStringLiteral("iOrigen"), QStringLiteral("Pedidos"), QStringLiteral("id=") + QuotedStr(id)),
            kPedidoOrigenWeb);
  EXPECT_EQ(Estado(id), kPedidoEstadoEsperandoAprobacion);
  auto* boton = ventana->findChild<TColorSpeedButton*>(QStringLiteral("sbListDelivery"));
  ASSERT_TRUE(boton);
  EXPECT_TRUE(boton->property("Resaltado").toBool());
  EXPECT_TRUE(Log().Contiene(QStringLiteral("chime.wav")));
  EXPECT_FALSE(Log().Contiene(QStringLiteral("Pedido web sin procesar")));

  // The new state travels as the text "-1" and has to end up as the numeric rejected state in the
  // order's row.
  emit ventana->Servicios->PedidoWebCambiado(QStringLiteral("{\"id\":\"%1\",\"iestado\":\"-1\"}").arg(id));
  EXPECT_EQ(Estado(id), kPedidoEstadoRechazadoNube);
  // "chime.wav" is not part of "chimeu.wav", nor the other way round, so the sound logged for the
  // new order cannot satisfy this check.
  EXPECT_TRUE(Log().Contiene(QStringLiteral("chimeu.wav")));
}

TEST_F(PedidosWebMain, LaRecargaDeUnHiloLlegaAlTableroSoloSiSeVe) {
  TfrmDelivery* tablero = Tablero();
  ASSERT_TRUE(tablero);
  tablero->show();
  QCoreApplication::processEvents();
  ASSERT_TRUE(ventana->ProcesarPedidoWeb(DemoPedidosWeb())) << Textos().toStdString();
  const QString id = IdDemo();
  // Storing the order must leave the visible board as it was. Without this check the equality
  // after the reload could hold for an order that was already listed.
  EXPECT_NE(tablero->IdSeleccionado(TListaDelivery::Preparacion), id);
  RecargarDesdeUnHilo();
  EXPECT_EQ(tablero->IdSeleccionado(TListaDelivery::Preparacion), id);

  // Hidden, the board is not reloaded: an order rejected meanwhile is still listed.
  tablero->hide();
  // The database now says rejected while the board still holds its old rows. That difference is
  // what shows, after the next call, whether a reload took place.
  ASSERT_TRUE(ventana->ActualizarEstadoPedidoWeb(QStringLiteral("{\"id\":\"%1\",\"iestado\":\"-1\"}").arg(id)));
  RecargarDesdeUnHilo();
  EXPECT_EQ(tablero->IdSeleccionado(TListaDelivery::Preparacion), id);
}

// Each source of online orders puts one order through its real intake and gives its id.
using TFuentePedido = std::function<QString(TfrmMain&)>;

TEST_F(PedidosWebMain, ElTableroListaLosPedidosOnlineConSuOrigen) {
  // Each pair holds the origin label expected on the board and the function that brings the order
  // in. The label also names the case in a failure trace.
  const std::vector<std::pair<QString, TFuentePedido>> fuentes = {
      {EtiquetaOrigen(kPedidoOrigenWeb), [this](TfrmMain& v) {
         // EXPECT and not ASSERT in these lambdas: a fatal assertion returns without a value,
         // which does not compile in a function that returns a QString.
         EXPECT_TRUE(v.ProcesarPedidoWeb(DemoPedidosWeb()));
         return IdDemo();
       }},
      {EtiquetaOrigen(kPedidoOrigenMarketplace), [](TfrmMain& v) {
         // The amounts agree with each other: 2 units at 500 make the 1000 subtotal, and the 100
         // discount leaves a total of 900. The date is the current time, put in by arg().
         const QString orden =
             QStringLiteral(R"({"id":5550001,"state":"PENDING","registeredDate":"%1","notes":"Sin cebolla",
               "user":{"name":"Ana Paz","email":"ana@example.com"},
               "address":{"description":"Calle 1 234","phone":"1155550000"},
               "payment":{"total":900,"subtotal":1000,"discount":100},
               "details":[{"id":555000101,"quantity":2,"unitPrice":500,"discount":0,"total":1000,
                           "product":{"name":"Empanada"},"optionGroups":[]}]})")
                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
         TJsonDocumento d;
         EXPECT_TRUE(JsonParsear(orden.toUtf8(), d));
         EXPECT_NO_THROW(v.ProcesarPedidoPedidosYa(d));
         return QStringLiteral("5550001");
       }},
      {EtiquetaOrigen(kPedidoOrigenTiendaOnline), [](TfrmMain& v) {
         TPagosPrueba pagos(nullptr, TTransportePagos::Https);
         // The code comes from the current row of the window's own products table, so the order
         // line refers to a product this account really has.
         const QString sku = v.Tablas.Productos.FieldByName(QStringLiteral("sCodProducto")).AsString();
         // Both markers are filled by one two-argument arg() call: %1 is the present time at an
         // offset of minus three hours, %2 the product code. A single pass keeps an inserted value
         // from being read as another marker.
         const QString lista =
             QStringLiteral(R"([{"id":77001,"owner_note":null,"created_at":"%1","billing_name":"Cliente Tienda",
               "billing_address":"Calle","billing_number":"1","billing_phone":"1","total":"10","subtotal":"10",
               "discount":"0","products":[{"id":77002,"quantity":1,"price":"10","sku":"%2","name":"Algo"}]}])")
                 .arg(QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate), sku);
         // The queued answer is tied to this path, whose 901 has to match the user id set below.
         // With a different id the request would go to a path that has no answer waiting.
         pagos->Encolar(QStringLiteral("tiendanube"), "GET", QStringLiteral("/v1/901/orders"), {200, lista.toUtf8()});
         // These settings are process-wide. They are copied here and put back before the lambda
         // returns, so later sources and tests do not keep the local address and token.
         const QString guardados[] = {sTiendaNubeAccessToken, sTiendaNubeUserId, UrlApiTiendaNube};
         const bool recibir = RecibirPedidosDeTiendaNube;
         sTiendaNubeAccessToken = QStringLiteral("tok-main");
         sTiendaNubeUserId = QStringLiteral("901");
         UrlApiTiendaNube = pagos->Url(QStringLiteral("tiendanube"));
         RecibirPedidosDeTiendaNube = true;
         {
           // The inner block ends the object before the settings are restored, so it sees one set
           // of values for its whole life. Revisar() is called directly, making the check run on
           // this thread and finish before the id is returned.
           TTiendaNube hilo;
           hilo.AvisarPedidoTiendaNube = [&v] { v.AvisarPedidoTiendaNube(); };
           EXPECT_TRUE(hilo.Revisar());
         }
         sTiendaNubeAccessToken = guardados[0];
         sTiendaNubeUserId = guardados[1];
         UrlApiTiendaNube = guardados[2];
         RecibirPedidosDeTiendaNube = recibir;
         return QStringLiteral("77001");
       }}};
  QStringList ids;
  // Run in the order of the list, so ids[i] belongs to fuentes[i] in the loop below.
  for (const auto& [origen, fuente] : fuentes) ids << fuente(*ventana);
  TfrmDelivery* tablero = Tablero();
  ASSERT_TRUE(tablero);
  tablero->resize(1200, 700);
  tablero->show();
  // Loads the lists explicitly once all the orders are stored, so the test does not depend on
  // show() reading them.
  tablero->CargarListas();
  QCoreApplication::processEvents();
  TMemTable& lista = tablero->sqlqyPedidosPreparacion;
  for (int i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(fuentes[size_t(i)].first.toStdString());
    // Locate also moves the table to the order's row, and the next line reads the origin from
    // there. It is an ASSERT because, with no match, that read would look at some other order.
    ASSERT_TRUE(lista.Locate(QStringLiteral("id"), ids[i])) << Textos().toStdString();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("Origen")).AsString(), fuentes[size_t(i)].first);
  }
  EXPECT_TRUE(GuardarCaptura(*tablero, QStringLiteral("delivery_pedidos_online")));
}

}  // namespace
