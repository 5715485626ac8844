// The delivery board on the main window over the demo account, as the program installs it: the
// board opened by the window's delivery command, a web order accepted with its kitchen lines
// delivered by the spooler to a network printer, an order opened on the sale screen, the rider
// chosen in the real rider selection, and the order view through its factory.
#include "tests/support/main_demo_prueba.h"

#include "app/umain_delivery.h"
#include "app/umain_pedidosboard.h"
#include "app/umain_venta.h"
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/ui/udelivery.h"
#include "kit/uventanas.h"
#include "orders/ui/useleccionardelivery.h"
#include "orders/ui/uverdelivery.h"
#include "orders/uestadospedido.h"
#include "sync/ullamadas.h"
#include "printing/uspooler.h"
#include "sale/uventaencurso.h"
#include "tests/support/impresoras_prueba.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Each test seeds its order straight into the database with PedidoWeb, works the board's own
// buttons and actions, and reads the outcome back by query instead of trusting the widgets alone.
// Tests that print finish with Entregar, which turns the spooled jobs into bytes received by a
// test network printer. The codigo and nombre fields describe the product of the order seeded
// last.
class DeliveryMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    // The factories are there before the window is built, as the start-up leaves them.
    InstalarVentanasPedidosBoard();
    InstalarVentanasDelivery();
    EntornoMainDemo::SetUp();
    // A fatal failure inside the base SetUp only returns from that function, so without this check
    // the lines below would go on over a window that may not exist.
    if (HasFatalFailure()) return;
    // No ticket printer by default; the test that expects a ticket sets its own.
    Impresora = rsninguna;
    InstalarNotificarCambioDeEstado(&NotificarCambioDeEstado);
  }
  void TearDown() override {
    // The notifier and the kitchen printer are program-wide, so they are reset here or the next
    // test would inherit them.
    InstalarNotificarCambioDeEstado({});
    ImpresoraPOSComanda = rsninguna;
    EntornoMainDemo::TearDown();
  }
  // A web order waiting for approval with one item of the seed's first product; its id.
  QString PedidoWeb(int Tipo = 2, int Estado = 0) {
    QString error;
    // The three queries share the same order and limit, so that the id, code and name belong to
    // one product.
    const QVariant producto = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Productos ORDER BY sCodProducto LIMIT 1"));
    codigo = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sCodProducto FROM Productos ORDER BY sCodProducto LIMIT 1")).toString();
    nombre = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sNombre FROM Productos ORDER BY sCodProducto LIMIT 1")).toString();
    // The product goes to kitchen printer 1.
    if (ventana->Tablas.Productos.Locate(QStringLiteral("id"), producto)) {
      // The change goes to the window's in-memory product row, which Locate has just made current;
      // SetValue has to sit between Edit and Post.
      ventana->Tablas.Productos.Edit();
      ventana->Tablas.Productos.FieldByName(QStringLiteral("iTag")).SetValue(1);
      ventana->Tablas.Productos.Post();
    }
    const QString id = CrearGUID();
    // One instant fills fcarga, fcreacion and fpreparacion, since the insert repeats %5 three
    // times.
    const QString ahora = QuotedStr(FechaAISOUTC(AhoraFH()));
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(EjecutarQuery(QStringLiteral("Pedidos"),
                              QStringLiteral("INSERT INTO Pedidos (id, idempresa, imesa, itipo, iestado, iorigen, fcarga, fcreacion, "
                                             "fpreparacion, snombre, sdomicilio, rtotbruto, banulado) VALUES (%1, %2, 0, %3, %4, 2, %5, "
                                             "%5, %5, 'Lucia Web', 'Mitre 100', 300, 'F')")
                                  .arg(QuotedStr(id), QuotedStr(idEmpresa), QString::number(Tipo), QString::number(Estado), ahora),
                              error))
        << error.toStdString();
    // The line agrees with its order: 2 units at 150 make the 300 stored as rtotbruto. It starts
    // with bimpreso 'F', not yet printed.
    EXPECT_TRUE(EjecutarQuery(QStringLiteral("PedidosItems"),
                              QStringLiteral("INSERT INTO PedidosItems (id, idpedido, idempresa, idnumlinea, idproducto, "
                                             "scodproducto, snombre, rcantidad, rpreciou, rtotal, bimpreso, iestado) VALUES "
                                             "(%1, %2, %3, 1, %4, %5, %6, 2, 150, 300, 'F', 0)")
                                  .arg(QuotedStr(CrearGUID()), QuotedStr(id), QuotedStr(idEmpresa),
                                       QuotedStr(producto.toString()), QuotedStr(codigo), QuotedStr(nombre)),
                              error))
        << error.toStdString();
    return id;
  }
  // Waits for the pending printer work, then prints each .tmp file of the spooler folder in name
  // order and waits for as many receptions as there were files. A result of size 1 therefore also
  // tells that a single job was spooled.
  QList<QByteArray> Entregar(TImpresoraRedPrueba& Red) {
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
    const QString carpeta = CarpetaDatos() + QStringLiteral("spooler/");
    const QStringList archivos = QDir(carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
    // The callable answers a fixed figure, so the result does not depend on the machine. The
    // qint64 cast is needed because 1 << 40 does not fit a 32-bit int.
    TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
    for (const QString& a : archivos) spooler.Print(carpeta + a);
    return Red.EsperarRecibidos(int(archivos.size()));
  }
  QString codigo, nombre;
};

TEST_F(DeliveryMain, ElComandoAbreElTableroQueAceptaImprimeLaComandaYCargaLaVenta) {
  const QString id = PedidoWeb();
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  ImpresoraPOSComanda = red.Host();
  Comandera1 = red.Host();
  UsarImpresoraPOSComanda = true;

  // The window's delivery command shows the board modally; the runner works it as the operator.
  bool visto = false;
  // The lambda holds references to locals of this test, so the runner is replaced with an empty
  // one once the command returns.
  InstalarEjecutorModal([&](QDialog& d) {
    auto* board = qobject_cast<TfrmDelivery*>(&d);
    if (!board) return int(mrCancel);
    visto = true;
    d.show();
    QCoreApplication::processEvents();
    // Nothing is clicked first: the board must come up with the seeded order already selected.
    EXPECT_EQ(board->IdSeleccionado(TListaDelivery::Preparacion), id);
    EXPECT_TRUE(board->actAceptarPedido->isEnabled());
    // Accepting moves iEstado from 0 to 1 in the database, and it comes before actFacturar, which
    // loads the order into the sale.
    board->actAceptarPedido->trigger();
    EXPECT_EQ(ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"), QStringLiteral("id=") + QuotedStr(id)),
              1);
    board->actFacturar->trigger();
    return board->result();
  });
  QAction* accion = ventana->Accion(QStringLiteral("actListDelivery"));
  ASSERT_TRUE(accion);
  // Triggering a disabled QAction does nothing, so it is enabled here whatever state the account
  // left it in.
  accion->setEnabled(true);
  accion->trigger();
  InstalarEjecutorModal({});
  // The checks inside the runner are skipped if the board never opens; this one makes that case
  // fail.
  ASSERT_TRUE(visto) << Textos().toStdString();

  const QList<QByteArray> recibidos = Entregar(red);
  ASSERT_EQ(recibidos.size(), 1) << Textos().toStdString();
  // Comparing only the first five characters keeps the check valid if the ticket cuts the name
  // short.
  EXPECT_TRUE(recibidos[0].contains(nombre.left(5).toLatin1())) << recibidos[0].toStdString();
  // The order is on the sale screen, its item as a line.
  EXPECT_EQ(ventana->Venta->idPedidoDelivery, id);
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
}

TEST_F(DeliveryMain, LaMotoSeEligeEnLaSeleccionRealYLaVistaSaleDeSuFabrica) {
  const QString id = PedidoWeb(3, 1);
  if (ventana->Tablas.Delivery.RecordCount() == 0) {
    // A seed without riders: two written locally, reloaded as the window loads them.
    QString error;
    // Each text fills three columns through the single '%3': the outer quotes close around it, so
    // 1', 'Gomez', 'Luis becomes '1', 'Gomez', 'Luis'.
    for (const char* r : {"1', 'Gomez', 'Luis", "2', 'Paz', 'Ana"})
      ASSERT_TRUE(EjecutarQuery(QStringLiteral("Delivery"),
                                QStringLiteral("INSERT INTO Delivery (id, idempresa, scoddelivery, sapellido, snombre, bactivo) "
                                               "VALUES (%1, %2, '%3', 'T')")
                                    .arg(QuotedStr(CrearGUID()), QuotedStr(idEmpresa), QLatin1String(r)),
                                error))
          << error.toStdString();
    // The inserts reach only the database; the window's table stays empty until it is reloaded.
    CargarTablaEnMemoria(QStringLiteral("Delivery"), ventana->Tablas.Delivery);
  }
  ASSERT_GT(ventana->Tablas.Delivery.RecordCount(), 0);
  ventana->Tablas.Delivery.First();
  const QString primera = ventana->Tablas.Delivery.FieldByName(QStringLiteral("id")).AsString();

  // The pointer is released when the test body ends, before TearDown, so the board goes before its
  // parent window.
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmDelivery"), ventana.get()));
  auto* board = qobject_cast<TfrmDelivery*>(w.get());
  ASSERT_TRUE(board);
  board->show();
  QCoreApplication::processEvents();
  // The rider selection is the real one: the order has no rider, so the first is offered.
  InstalarEjecutorModal([](QDialog& d) {
    if (auto* s = qobject_cast<TfrmSeleccionarDelivery*>(&d)) {
      d.show();
      QCoreApplication::processEvents();
      // keyClicks types into whatever the field already holds, so it is emptied first.
      s->edtObservacion->clear();
      QTest::keyClicks(s->edtObservacion, QStringLiteral("timbre B"));
      // The value returned by the runner stands for the dialog's result, with no button pressed.
      return int(mrOk);
    }
    return int(mrCancel);
  });
  board->btnObservacion->click();
  InstalarEjecutorModal({});
  // A single button stores both answers of the dialog, the rider and the note.
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT idDelivery FROM Pedidos WHERE id=") + QuotedStr(id)).toString(), primera)
      << Textos().toStdString();
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("SELECT sObservacion FROM Pedidos WHERE id=") + QuotedStr(id)).toString(),
            QStringLiteral("timbre B"));

  std::unique_ptr<QWidget> v(CrearVentana(QStringLiteral("TfrmVerDelivery"), ventana.get()));
  ASSERT_TRUE(v);
  // The factory returns a plain QWidget, so the order id travels as a property, set before the
  // view is shown.
  v->setProperty("idPedido", id);
  v->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lbCliente"))->text(), QStringLiteral("Cliente: Lucia Web"));
}

// Follows iEstado through 1, 2, 3 and 10; at the first two steps the order must also be the one
// selected in the list it moved to.
TEST_F(DeliveryMain, UnPedidoCobradoSeEnviaConSuComprobanteSeEntregaYSeFinaliza) {
  const QString id = PedidoWeb(3, 1);
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  ImprimirComprobanteDelivery = true;
  std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("TfrmDelivery"), ventana.get()));
  auto* board = qobject_cast<TfrmDelivery*>(w.get());
  ASSERT_TRUE(board);
  board->show();
  QCoreApplication::processEvents();
  // Queries the database on every call, so each check sees what the last click stored.
  auto estado = [&] {
    return ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"), QStringLiteral("id=") + QuotedStr(id));
  };
  board->btnEnviarPedido->click();
  EXPECT_EQ(estado(), 2) << Textos().toStdString();
  EXPECT_EQ(board->IdSeleccionado(TListaDelivery::Enviados), id);
  board->ToolButton12->click();
  EXPECT_EQ(estado(), 3);
  EXPECT_EQ(board->IdSeleccionado(TListaDelivery::Entregados), id);
  // Accepts the OK/Cancel confirmation of the final step and keeps the message, so its title and
  // text can be checked.
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Botones == TJuegoBotones::OkCancelar ? TBoton::Ok : BotonPorDefecto(s.Botones);
  });
  board->ToolButton7->click();
  EXPECT_EQ(mensajes.back().Titulo, QStringLiteral("Cambiar pedido a finalizado"));
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("¿Cambiar el pedido de Lucia Web a finalizado?")));
  EXPECT_EQ(estado(), 10);
  EXPECT_EQ(board->sqlqyPedidosEntregados.RecordCount(), 0);
  // The settings can be reset before delivery because the ticket was already spooled when the
  // order was sent.
  ImprimirComprobanteDelivery = false;
  Impresora = rsninguna;

  // The ticket printed when the order was sent reached the printer.
  const QList<QByteArray> recibidos = Entregar(red);
  // Exactly one job: sending printed the ticket, while delivering and finishing added none.
  ASSERT_EQ(recibidos.size(), 1) << Textos().toStdString();
  EXPECT_TRUE(recibidos[0].contains("DETALLE DEL ENVIO")) << recibidos[0].toStdString();
  EXPECT_TRUE(recibidos[0].contains("Lucia Web"));
}

}  // namespace
