// The LAN client terminal's sends to a real master (the maestro-lan program on 127.0.0.2, its rows
// read back from its encrypted database), through a proxy that can lose an answer, and to raw
// servers for the replies the master does not give; a counter order's tickets at network printers.
#include "checkout/uimpresioncobro.h"
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "data/reloj.h"
#include "orders/uclientepedidoslan.h"
#include "orders/umesa_actual.h"
#include "platform/excepcion.h"
#include "platform/httpcliente.h"
#include "platform/json.h"
#include "printing/ucomandacocina.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/intermediario_http.h"
#include "tests/support/maestro_lan_proceso.h"
#include "tests/support/pedidos_prueba.h"
#include "tests/support/servidor_crudo.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace {

// Sends the terminal's sale to a master over HTTP and checks what the master stored and what the
// terminal kept. EnviarPedidoALAN builds the message from the sale and posts it; after a good
// answer it prints what is due and clears the sale, and when it fails it throws and leaves the
// sale, the table number and the pending flag for another try. TVentanaLAN stands in for the
// window and records its calls. A test first points IPMostrova at a real master, at a proxy before
// it or at a raw server with a fixed reply.
const QString kId = QStringLiteral("kiosqueraml");
// Travels with kId in each message, as param_codigo and param_idvendedor. The master must have
// been started with the same pair, or it refuses the send.
const QString kCodigo = QStringLiteral("9135");

// The window's side as the client reaches it: the sale cleared as the screen clears it, the info
// line, and the kitchen order of the sale printed as the main window prints it (or failing).
class TVentanaLAN : public IVentanaMesas {
public:
  // Keeps a reference, so the sale has to outlive the window.
  explicit TVentanaLAN(TVentaEnCurso& v) : m_venta(v) {}
  bool LimpiarVenta(bool MantenerMesa) override {
    Llamadas << QStringLiteral("LimpiarVenta %1").arg(MantenerMesa);
    // The sale is reset whatever MantenerMesa says; the argument is just recorded, as 0 or 1, for
    // the tests to check.
    m_venta.Reiniciar();
    return true;
  }
  void MostrarInfo(const QString& Texto) override { Llamadas << QStringLiteral("Info=") + Texto; }
  void ImprimirComandaVenta(const QString& Impresora) override {
    Llamadas << QStringLiteral("Comanda ") + Impresora;
    if (FallaComanda) throw Excepcion(QStringLiteral("la comandera no responde"));
    ImprimirComandaCocina(m_venta.tblRenglones, &m_venta.Vendedores, QString(), 0, Impresora, QString(), false, true, false,
                          &m_venta);
  }
  void ReImprimirPorPOSTicket(const QString&, int Mesa) override {
    // The lines are counted at the moment of printing, so the recorded text shows whether the sale
    // still had them. The call is recorded before the failure is thrown, and so a failed try is
    // seen too.
    Llamadas << QStringLiteral("Precuenta %1: %2 renglones").arg(Mesa).arg(m_venta.tblRenglones.RecordCount());
    if (FallaPrecuenta) throw Excepcion(QStringLiteral("sin papel"));
  }
  QStringList Llamadas;
  bool FallaComanda = false;
  bool FallaPrecuenta = false;

private:
  TVentaEnCurso& m_venta;
};

class ClienteLAN : public EntornoPedidos {
protected:
  void SetUp() override {
    EntornoPedidos::SetUp();
    // A fatal failure in the base SetUp merely returns from it, so it has to be checked here
    // before venta and pedidos are used.
    if (HasFatalFailure()) return;
    HacerPedidosEnLAN = true;
    ServicioLANId = kId;
    ServicioLANCodigo = kCodigo;
    // Each object is built on the one before: mesas takes the window, and the client takes mesas.
    ventana = std::make_unique<TVentanaLAN>(*venta);
    mesas = std::make_unique<TMesaActual>(*venta, *pedidos, tblPedidos, ventana.get());
    cliente = std::make_unique<TClientePedidosLAN>(*mesas);
  }
  void TearDown() override {
    // Released in the reverse order of their making, and before the base class takes down the sale
    // and the orders they work on.
    cliente.reset();
    mesas.reset();
    ventana.reset();
    // One test raises this flag to act as another document printing. Left on after an early end,
    // it would make later prints be refused.
    ImpresionEnCurso = false;
    // Printer work still running is waited for before the list of printers is emptied.
    TTCPPrinter::EsperarTodos(5000);
    Impresoras.clear();
    EntornoPedidos::TearDown();
  }
  // A real master with the pair (or another code), the client pointed at it.
  TMaestroLANProceso& Maestro(const QString& Codigo = kCodigo) {
    maestro = std::make_unique<TMaestroLANProceso>(kId, Codigo);
    // An ASSERT cannot be used in a function that returns a value, so a master that did not start
    // is reported here and the test goes on.
    EXPECT_GT(maestro->Puerto(), 0) << maestro->Errores().toStdString();
    IPMostrova = maestro->Direccion();
    return *maestro;
  }
  // The master reached through the proxy on 127.0.0.1 (which can lose its answers); null when
  // the proxy could not listen.
  std::unique_ptr<TIntermediarioHttpPrueba> MaestroTrasIntermediario() {
    Maestro();
    // The caller owns the proxy and has to keep it alive for as long as the client sends, since
    // the client's address points at it.
    auto proxy = std::make_unique<TIntermediarioHttpPrueba>(maestro->Puerto(), "127.0.0.2");
    const int puerto = proxy->Iniciar();
    if (puerto <= 0) return nullptr;
    // Replaces the address that Maestro set, so the client's sends pass through the proxy.
    // RecibirLista still asks the master directly, and its requests do not mix with the bodies the
    // proxy keeps.
    IPMostrova = QStringLiteral("127.0.0.1:") + QString::number(puerto);
    return proxy;
  }
  // The master's open orders as the terminal reads them (the snapshot, asked with the pair).
  void RecibirLista() {
    // Asked first without the pair, which must give 401; the 200 below then shows that the pair is
    // what opens the list.
    TPeticionHttp sinPar;
    sinPar.Url = maestro->Url(QStringLiteral("/api/mesas-websocket"));
    ASSERT_EQ(THttpCliente().Enviar(sinPar).Codigo, 401);
    TPeticionHttp p;
    p.Url = maestro->Url(QStringLiteral("/api/mesas-websocket?param_idvendedor=") + kId + QStringLiteral("&param_codigo=") +
                         kCodigo);
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.constData();
    // CargarRenglonesDesdeLAN works from this text. It is a snapshot, so it has to be fetched
    // again after a send before a table is loaded from it.
    pedidos->PedidosLANRecibidos = QString::fromUtf8(r.Cuerpo);
  }
  // The table's lines in the order the master holds them: "product x quantity impreso printed".
  QStringList ItemsDelMaestro(int Mesa) {
    // A printed quantity that is null reads as a dash, which keeps it apart from a 0. Two units,
    // both printed, read as the product id followed by |2|2.
    return maestro->Consulta(QStringLiteral("SELECT i.idProducto, i.rCantidad, coalesce(i.iCantidadImpreso, '-') FROM "
                                            "PedidosItems i JOIN Pedidos p ON p.id = i.idPedido WHERE p.iMesa = ") +
                             QString::number(Mesa) + QStringLiteral(" ORDER BY i.idNumLinea"));
  }
  // A send that must fail: its message.
  QString Fallo(const std::function<void()>& Envio) {
    try {
      Envio();
    } catch (const std::exception& e) {
      return MensajeDe(e);
    }
    // Reached when the send returned normally. The empty text returned below then fails the
    // caller's comparison as well.
    ADD_FAILURE() << "the send did not fail";
    return {};
  }
  static QJsonObject Json(const QByteArray& b) { return QJsonDocument::fromJson(b).object(); }
  // What a network printer got of the jobs written so far, each decoded into its lines of text.
  QList<QStringList> Impreso(TImpresoraRedPrueba& red, int Cantidad) {
    // The jobs must be complete before the spooler's single pass below, since a job that came
    // later would not be sent.
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(5000));
    // Replaces the pause with one that returns at once, so the spooler's waits do not slow the
    // test; the real one is put back right after the pass.
    EstablecerPausa([](int) {});
    TSpooler spooler({}, [] { return qint64(1) << 40; });
    spooler.Pasada();
    RestablecerPausa();
    QList<QStringList> r;
    for (const QByteArray& b : red.EsperarRecibidos(Cantidad)) {
      const QString ruta = QDir(Carpeta()).filePath(QStringLiteral("trabajo.bin"));
      QFile f(ruta);
      // One file serves for all the jobs. Opening it for writing empties it, so nothing of a
      // longer job stays behind a shorter one.
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(b);
      // Closed before the decoder starts, so that the bytes still in the buffer are on disk when
      // it reads them.
      f.close();
      QProcess p;
      p.start(QStringLiteral("python3"),
              {QStringLiteral(MOSTROVA_FUENTES "/tests/printing/decodificar_escpos.py"), QStringLiteral("--archivo"), ruta});
      EXPECT_TRUE(p.waitForFinished(60000));
      QStringList lineas;
      // The decoder answers with an object whose "lineas" are arrays; the second element of each
      // is the text of the line.
      for (const auto& l : QJsonDocument::fromJson(p.readAllStandardOutput()).object().value(QStringLiteral("lineas")).toArray())
        lineas << l.toArray().at(1).toString().trimmed();
      r << lineas;
    }
    return r;
  }

  // Declared before mesas, which is built on it, and so destroyed after it.
  TMemTable tblPedidos;
  std::unique_ptr<TVentanaLAN> ventana;
  std::unique_ptr<TMesaActual> mesas;
  std::unique_ptr<TClientePedidosLAN> cliente;
  std::unique_ptr<TMaestroLANProceso> maestro;
};

// --- Table and counter sends to the real master -------------------------------------------------

TEST_F(ClienteLAN, UnaMesaCargadaDelMaestroConLaCuentaPedidaVuelveEnEstadoSieteConSusIds) {
  // No answer is lost in this test; the proxy serves to read the body of the last message.
  const auto intermediario = MaestroTrasIntermediario();
  ASSERT_TRUE(intermediario);
  TIntermediarioHttpPrueba& proxy = *intermediario;
  // Table 4 reaches the master with its bill requested.
  Linea(QStringLiteral("200"), 2);
  venta->CalcularTotales();
  venta->NumeroMesaActual = 4;
  // While this is on, a send goes out with state 7, the bill requested.
  mesas->CerrandoMesaLAN = true;
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  // Turned off before the second send, so the state 7 found there has to come from the loaded
  // order, through MesaLANConCuentaPedida.
  mesas->CerrandoMesaLAN = false;
  EXPECT_EQ(maestro->Consulta(QStringLiteral("SELECT iEstado, iTipo, iOrigen FROM Pedidos WHERE iMesa = 4")),
            QStringList{QStringLiteral("7|1|1")});
  // The terminal loads it back from the master's list, and adds a line.
  RecibirLista();
  VaciarVenta();
  pedidos->CargarRenglonesDesdeLAN(4);
  ASSERT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_TRUE(pedidos->MesaLANConCuentaPedida);
  const QString idMaestro = maestro->Valor(QStringLiteral("SELECT id FROM PedidosItems"));
  tblRenglones.First();
  // The loaded line carries the master's item id. Sent back unchanged, it lets the master match
  // the line to the item it already has.
  EXPECT_EQ(tblRenglones.FieldByName("__idObject").AsString(), idMaestro);
  venta->NumeroMesaActual = 4;
  Linea(QStringLiteral("100"));
  venta->CalcularTotales();
  // The flag and the time of the last send start from values that a good send has to change.
  venta->PedidoLANPendiente = true;
  mesas->UltimoEnvioLAN = {};
  ventana->Llamadas.clear();
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());

  // The message: the table's number as text, the state of the loaded bill, the master's item id
  // on the loaded line and a new one on the added line.
  const QJsonObject cuerpo = Json(proxy.Cuerpos().last());
  const QJsonObject pedido = cuerpo.value(QStringLiteral("pedido")).toObject();
  EXPECT_EQ(pedido.value(QStringLiteral("imesa")), QJsonValue(QStringLiteral("4")));
  EXPECT_EQ(pedido.value(QStringLiteral("itipo")), QJsonValue(1));
  EXPECT_EQ(pedido.value(QStringLiteral("iestado")), QJsonValue(7));
  const QJsonArray items = cuerpo.value(QStringLiteral("items")).toArray();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].toObject().value(QStringLiteral("id")).toString(), idMaestro);
  const QString nuevo = items[1].toObject().value(QStringLiteral("id")).toString();
  // A UUID with its hyphens and without braces has 36 characters.
  EXPECT_EQ(nuevo.size(), 36);
  EXPECT_NE(nuevo, idMaestro);
  EXPECT_EQ(items[1].toObject().value(QStringLiteral("idpedido")), pedido.value(QStringLiteral("id")));

  // The master holds one order of table 4, still in state 7, with both lines.
  EXPECT_EQ(maestro->Consulta(QStringLiteral("SELECT iEstado FROM Pedidos WHERE iMesa = 4")), QStringList{QStringLiteral("7")});
  EXPECT_EQ(ItemsDelMaestro(4).size(), 2);
  // The terminal is back at the counter with its sale cleared, nothing pending.
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  EXPECT_FALSE(venta->PedidoLANPendiente);
  // Exact equality needs a clock that stands still during the test.
  EXPECT_EQ(mesas->UltimoEnvioLAN, Ahora());
  // The order is in state 7, yet CerrandoMesaLAN is off, so the bill is not printed again and
  // clearing the sale is the one call to the window.
  EXPECT_EQ(ventana->Llamadas, QStringList{QStringLiteral("LimpiarVenta 0")});
  EXPECT_TRUE(cliente->IdPedidoPendiente().isEmpty());
}

TEST_F(ClienteLAN, LaVentaDeMostradorLlegaComoPedidoDeLaMesaCeroConSusCopiasYSuComanda) {
  Maestro();
  // The order document goes to one printer and the kitchen order to the other, so their jobs can
  // be counted apart.
  TImpresoraRedPrueba caja, cocina;
  Impresoras = {caja.Host(), cocina.Host()};
  iTipo = 1;
  TipoImpresion = 1;
  UsarImpresoraPOS = true;
  Impresora = caja.Host();
  CantidadDeCopias = 2;
  UsarImpresoraPOSComanda = true;
  ImprimirComandaAlCerrarTicket = true;
  ImpresoraPOSComanda = cocina.Host();
  Linea(QStringLiteral("200"), 2);
  Linea(QStringLiteral("100"));
  venta->CalcularTotales();
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  // A counter order is table 0, with type 0 and state 0, where the table order above had type 1.
  EXPECT_EQ(maestro->Consulta(QStringLiteral("SELECT iMesa, iTipo, iEstado FROM Pedidos")), QStringList{QStringLiteral("0|0|0")});
  EXPECT_EQ(maestro->Consulta(QStringLiteral("SELECT count(*) FROM PedidosItems")), QStringList{QStringLiteral("2")});
  // The two copies of the order document and the kitchen order, with the sale's products.
  const QList<QStringList> copias = Impreso(caja, 2);
  ASSERT_EQ(copias.size(), 2);
  for (const QStringList& copia : copias) {
    EXPECT_TRUE(copia.join(u'\n').contains(QStringLiteral("YERBA 1KG"))) << copia.join(u'\n').toStdString();
    EXPECT_TRUE(copia.join(u'\n').contains(QStringLiteral("NO VALIDO COMO FACTURA"))) << copia.join(u'\n').toStdString();
  }
  const QList<QStringList> comanda = Impreso(cocina, 1);
  ASSERT_EQ(comanda.size(), 1);
  EXPECT_TRUE(comanda[0].join(u'\n').contains(QStringLiteral("GASEOSA COLA 500"))) << comanda[0].join(u'\n').toStdString();
  // The info line is set before the kitchen order and blanked after it. The clearing comes last
  // because the kitchen order is printed from the lines of the sale.
  EXPECT_EQ(ventana->Llamadas, (QStringList{QStringLiteral("Info=Imprimiendo comanda"), QStringLiteral("Comanda ") + cocina.Host(),
                                            QStringLiteral("Info="), QStringLiteral("LimpiarVenta 0")}));
  EXPECT_EQ(tblRenglones.RecordCount(), 0);

  // Another document printing: the order is stored all the same, the sale and its flag stay.
  ImpresionEnCurso = true;
  Linea(QStringLiteral("200"));
  venta->PedidoLANPendiente = true;
  EXPECT_EQ(Fallo([&] { cliente->EnviarPedidoALAN(); }), kYaSeEstaImprimiendo);
  // The master answers before printing is tried, so its count reaches 2 although the send throws.
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 0")), QStringLiteral("2"));
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_TRUE(venta->PedidoLANPendiente);

  // A kitchen printer that fails is told, and the send still counts.
  ImpresionEnCurso = false;
  // With the order document turned off, the kitchen order is what is left to print, and the single
  // message below must come from it. The sale kept by the refused print is the one sent here.
  UsarImpresoraPOS = false;
  ventana->FallaComanda = true;
  mensajes.clear();
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se puede imprimir comanda. Error: \nla comandera no responde"));
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  EXPECT_FALSE(venta->PedidoLANPendiente);
  EXPECT_EQ(ventana->Llamadas.last(), QStringLiteral("LimpiarVenta 0"));
}

// --- The message itself -------------------------------------------------------------------------

TEST_F(ClienteLAN, ElMensajeLlevaLaLeyendaYNumerosSinLocaleYOmiteClienteYVendedorVacios) {
  Linea(QStringLiteral("200"), 1.5);
  venta->CalcularTotales();
  venta->LeyendaImpresion = QStringLiteral("Servicio de catering");
  // With no quantity set, the legend goes out with 1, in the form LEYENDA=1 X text that loading an
  // order splits again.
  venta->CantidadLeyendaImpresion.clear();
  // The raw text is checked as well as the parsed object: a locale with a decimal comma could
  // write 1,5, and parsing also loses the order of the keys.
  const QString texto = QString::fromUtf8(cliente->MensajePedido(0));
  // Numbers are JSON numbers with a point in any locale; the totals carry four decimals.
  EXPECT_TRUE(texto.contains(QStringLiteral("\"rcantidad\":1.5,"))) << texto.toStdString();
  EXPECT_TRUE(texto.contains(QStringLiteral("\"rtotbruto\":") + venta->TotalVenta.ATexto(4) + QLatin1Char(','))) << texto.toStdString();
  EXPECT_TRUE(texto.startsWith(QStringLiteral("{\"param_codigo\":\"9135\",\"param_idvendedor\":\"kiosqueraml\",\"pedido\":{\"id\":\"")));
  const QJsonObject pedido = Json(texto.toUtf8()).value(QStringLiteral("pedido")).toObject();
  EXPECT_EQ(pedido.value(QStringLiteral("sobservacion")).toString(), QStringLiteral("LEYENDA=1 X Servicio de catering"));
  EXPECT_EQ(pedido.value(QStringLiteral("idcliente")).toString(), IdCliente(QStringLiteral("1")));
  EXPECT_EQ(pedido.value(QStringLiteral("soperadormodificacion")).toString(), QStringLiteral("admin@prueba"));
  const QJsonObject item = Json(texto.toUtf8()).value(QStringLiteral("items")).toArray().at(0).toObject();
  // The item names the operator by the short form, admin, while the order above carries
  // admin@prueba.
  EXPECT_EQ(item.value(QStringLiteral("soperadorcreacion")).toString(), QStringLiteral("admin"));
  EXPECT_EQ(item.value(QStringLiteral("iestado")), QJsonValue(4));
  // Empty customers and sellers: both ids are left out; the ids drawn stay for the next message.
  Clientes.EmptyTable();
  Vendedores.EmptyTable();
  const QByteArray segundo = cliente->MensajePedido(0);
  const QJsonObject p2 = Json(segundo).value(QStringLiteral("pedido")).toObject();
  EXPECT_FALSE(p2.contains(QStringLiteral("idcliente")));
  EXPECT_FALSE(p2.contains(QStringLiteral("idvendedor")));
  // The second message is for the same unsent sale. With new ids, the master would take a repeat
  // for another order.
  EXPECT_EQ(p2.value(QStringLiteral("id")), pedido.value(QStringLiteral("id")));
  EXPECT_EQ(Json(segundo).value(QStringLiteral("items")).toArray().at(0).toObject().value(QStringLiteral("id")),
            item.value(QStringLiteral("id")));
}

TEST_F(ClienteLAN, LaDireccionDelMaestroTomaElPuerto8000SalvoQueNombreUno) {
  // An address without a port gets 8000 and one that names its own keeps it. The spaces around the
  // last one must be cut, or they would end up inside the URL.
  const struct {
    const char* ip;
    const char* url;
  } casos[] = {{"192.168.0.10", "http://192.168.0.10:8000/pedidosmesas"},
               {"127.0.0.2:18000", "http://127.0.0.2:18000/pedidosmesas"},
               {" 10.0.0.5 ", "http://10.0.0.5:8000/pedidosmesas"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ip);
    IPMostrova = QString::fromLatin1(c.ip);
    EXPECT_EQ(TClientePedidosLAN::UrlMaestro(QStringLiteral("pedidosmesas")), QString::fromLatin1(c.url));
  }
}

// --- Refusals and failures: the sale and its pending flag stay ---------------------------------

TEST_F(ClienteLAN, UnMaestroConOtroCodigoRechazaYNoGuardaNada) {
  Maestro(QStringLiteral("1111"));
  Linea(QStringLiteral("200"));
  venta->NumeroMesaActual = 3;
  venta->PedidoLANPendiente = true;
  EXPECT_EQ(Fallo([&] { cliente->EnviarPedidoALAN(); }),
            QStringLiteral("Error al enviar el Pedido: El punto de venta principal rechazó la identidad o el código LAN de esta "
                           "terminal."));
  // The master checks the pair before it stores anything, so a refused order leaves no row.
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos")), QStringLiteral("0"));
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_EQ(venta->NumeroMesaActual, 3);
  EXPECT_TRUE(venta->PedidoLANPendiente);
  // A refusal prints nothing and clears nothing, so the window is not called at all.
  EXPECT_TRUE(ventana->Llamadas.isEmpty());
}

TEST_F(ClienteLAN, LasRespuestasQueNoSonUnPedidoGuardadoFallanConSuMotivo) {
  // An error in the body fails the send even under HTTP 200, and it is found even with other text
  // around the JSON. A reply without one is told by its status, as with the 500 page. Two of the
  // master's messages are not shown as they came: a missing item gains the advice to reload the
  // table, and the local record error is rewritten as a sentence.
  const struct {
    const char* caso;
    QByteArray respuesta;
    const char* motivo;
  } casos[] = {
      {"cobrada", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n{\"error\": \"La mesa ya fue cobrada.\"}",
       "La mesa ya fue cobrada."},
      {"error propio", "HTTP/1.1 200 OK\r\n\r\n{\"error\": \"x\"}", "x"},
      {"pagina 500", "HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\n\r\n<html><body>Error</body></html>",
       "Respuesta HTTP 500"},
      {"faltante entre otro texto",
       "HTTP/1.1 200 OK\r\n\r\nrespuesta: {\"error\": \"Faltante de items del pedido original.\"} (fin)",
       "Faltante de items del pedido original. Cambie al mostrador y vuelva a cargar la mesa."},
      {"registro local", "HTTP/1.1 200 OK\r\n\r\n{\"error\":\"no se puede actualizar el registro local\"}",
       "No se puede actualizar el registro local."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TServidorCrudoPrueba crudo(c.respuesta);
    IPMostrova = QStringLiteral("127.0.0.1:") + QString::number(crudo.Iniciar());
    // A failed send keeps its sale, so the line of the previous case has to be removed before a
    // new one is made.
    VaciarVenta();
    Linea(QStringLiteral("200"));
    venta->NumeroMesaActual = 5;
    venta->PedidoLANPendiente = true;
    EXPECT_EQ(Fallo([&] { cliente->EnviarPedidoALAN(); }), QStringLiteral("Error al enviar el Pedido: ") + QString::fromUtf8(c.motivo));
    // One request per case: the client does not repeat a refused send by itself.
    EXPECT_EQ(crudo.Peticiones(), 1);
    EXPECT_EQ(tblRenglones.RecordCount(), 1);
    EXPECT_EQ(venta->NumeroMesaActual, 5);
    EXPECT_TRUE(venta->PedidoLANPendiente);
  }
  EXPECT_TRUE(ventana->Llamadas.isEmpty());
}

TEST_F(ClienteLAN, SinCodigoLANNadaLlegaAlMaestroYUnMaestroDetenidoFalla) {
  // This server would answer a send with 200, and it counts requests, so zero below means that the
  // missing code is noticed before anything goes out.
  TServidorCrudoPrueba crudo("HTTP/1.1 200 OK\r\n\r\n{}");
  IPMostrova = QStringLiteral("127.0.0.1:") + QString::number(crudo.Iniciar());
  ServicioLANCodigo.clear();
  Linea(QStringLiteral("200"));
  venta->PedidoLANPendiente = true;
  EXPECT_EQ(Fallo([&] { cliente->EnviarPedidoALAN(); }),
            QStringLiteral("Error al enviar el Pedido: Falta el código LAN de esta terminal (Configuración, Pedidos en LAN)."));
  EXPECT_EQ(crudo.Peticiones(), 0);
  // A master that stopped: the transport's reason, the sale kept.
  ServicioLANCodigo = kCodigo;
  // Maestro points IPMostrova at the new process before it is stopped, so the send goes to an
  // address where nobody answers.
  Maestro().Detener();
  const QString motivo = Fallo([&] { cliente->EnviarPedidoALAN(); });
  EXPECT_TRUE(motivo.startsWith(QStringLiteral("Error al enviar el Pedido: "))) << motivo.toStdString();
  // Something has to follow the fixed beginning, so that the user is told a reason.
  EXPECT_GT(motivo.size(), QStringLiteral("Error al enviar el Pedido: ").size());
  EXPECT_EQ(tblRenglones.RecordCount(), 1);
  EXPECT_TRUE(venta->PedidoLANPendiente);
}

TEST_F(ClienteLAN, UnaCantidadMenorQueLaDelMaestroPideCambiarAlMostrador) {
  Maestro();
  Linea(QStringLiteral("200"), 3);
  venta->NumeroMesaActual = 6;
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  RecibirLista();
  VaciarVenta();
  pedidos->CargarRenglonesDesdeLAN(6);
  ASSERT_EQ(tblRenglones.RecordCount(), 1);
  // The line keeps the master's item id while its quantity goes from 3 to 1, so the master sees
  // its own item shrink and refuses the order.
  tblRenglones.First();
  tblRenglones.Edit();
  tblRenglones.FieldByName("rCantidad").SetValue(1.0);
  tblRenglones.Post();
  venta->NumeroMesaActual = 6;
  EXPECT_EQ(Fallo([&] { cliente->EnviarPedidoALAN(); }),
            QStringLiteral("Error al enviar el Pedido: Cantidad menor de un producto que en el pedido original. Cambie al "
                           "mostrador y vuelva a cargar la mesa."));
  EXPECT_EQ(ItemsDelMaestro(6).size(), 1);
  // The refused order changed nothing: the master still has 3 units.
  EXPECT_TRUE(ItemsDelMaestro(6).value(0).contains(QStringLiteral("|3")));
}

TEST_F(ClienteLAN, LaCuentaPedidaImprimeLaPrecuentaDeLasLineasEnviadasAntesDeLimpiarLaVenta) {
  Maestro();
  mesas->CerrandoMesaLAN = true;
  for (const bool falla : {false, true}) {
    SCOPED_TRACE(falla);
    ventana->FallaPrecuenta = falla;
    ventana->Llamadas.clear();
    mensajes.clear();
    Linea(QStringLiteral("200"), 2);
    Linea(QStringLiteral("100"));
    // Each round uses its own table, so the state 7 read at the end cannot be left over from the
    // first.
    venta->NumeroMesaActual = falla ? 6 : 5;
    ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
    const QString precuenta = QStringLiteral("Precuenta %1: 2 renglones").arg(falla ? 6 : 5);
    // The text "2 renglones" shows that the bill was printed while the sale still had its lines.
    // The info line is blanked afterwards even when the printer fails.
    EXPECT_EQ(ventana->Llamadas.mid(0, 3),
              (QStringList{QStringLiteral("Info=Imprimiendo comanda"), precuenta, QStringLiteral("Info=")}));
    EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("LimpiarVenta 0")));
    EXPECT_EQ(tblRenglones.RecordCount(), 0);
    // A printer that fails says so; the table reached the master all the same.
    ASSERT_EQ(mensajes.size(), falla ? 1u : 0u);
    if (falla) EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se puede imprimir comanda. Error: sin papel"));
    EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT iEstado FROM Pedidos WHERE iMesa = %1").arg(falla ? 6 : 5)),
              QStringLiteral("7"));
  }
  mesas->CerrandoMesaLAN = false;
}

// --- A send whose answer was lost ---------------------------------------------------------------

TEST_F(ClienteLAN, SiSePierdeLaRespuestaElReenvioNombraElMismoPedidoYLosMismosItems) {
  const auto intermediario = MaestroTrasIntermediario();
  ASSERT_TRUE(intermediario);
  TIntermediarioHttpPrueba& proxy = *intermediario;
  // The post reaches the master and its answer is dropped on the way back, so the terminal sees a
  // failure for an order that was stored. The second send gets its answer.
  proxy.PerderRespuestas("POST", "/pedidosmesas");
  Linea(QStringLiteral("200"), 2);
  Linea(QStringLiteral("100"));
  venta->PedidoLANPendiente = true;
  const QString motivo = Fallo([&] { cliente->EnviarPedidoALAN(); });
  EXPECT_TRUE(motivo.startsWith(QStringLiteral("Error al enviar el Pedido: "))) << motivo.toStdString();
  EXPECT_EQ(tblRenglones.RecordCount(), 2);
  EXPECT_TRUE(venta->PedidoLANPendiente);
  // The master stored it before its answer was lost.
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 0")), QStringLiteral("1"));
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  const QList<QByteArray> cuerpos = proxy.Cuerpos();
  ASSERT_EQ(cuerpos.size(), 2);
  // Gives the order's id followed by those of its items: three ids for this sale of two lines.
  auto ids = [](const QByteArray& b) {
    const QJsonObject o = QJsonDocument::fromJson(b).object();
    QStringList r{o.value(QStringLiteral("pedido")).toObject().value(QStringLiteral("id")).toString()};
    for (const auto& i : o.value(QStringLiteral("items")).toArray()) r << i.toObject().value(QStringLiteral("id")).toString();
    return r;
  };
  EXPECT_EQ(ids(cuerpos[0]).size(), 3);
  // The ids drawn for the first message are kept until a send succeeds. They let the master see
  // the repeat as the order it already has.
  EXPECT_EQ(ids(cuerpos[0]), ids(cuerpos[1]));
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
  // The master still holds one counter order, with one item per line.
  const QString itemsMostrador =
      QStringLiteral("SELECT count(*) FROM PedidosItems WHERE idPedido IN (SELECT id FROM Pedidos WHERE iMesa = 0)");
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 0")), QStringLiteral("1"));
  EXPECT_EQ(maestro->Valor(itemsMostrador), QStringLiteral("2"));
  // The next sale is another order.
  Linea(QStringLiteral("200"));
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  // The good answer ended the use of the old ids, so a new sale draws its own.
  EXPECT_NE(ids(proxy.Cuerpos().last()).first(), ids(cuerpos[0]).first());
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 0")), QStringLiteral("2"));
  // Two items of the first order and one of the second.
  EXPECT_EQ(maestro->Valor(itemsMostrador), QStringLiteral("3"));
}

TEST_F(ClienteLAN, UnaMesaReenviadaConservaLoQueLaCocinaDelMaestroYaImprimio) {
  const auto intermediario = MaestroTrasIntermediario();
  ASSERT_TRUE(intermediario);
  TIntermediarioHttpPrueba& proxy = *intermediario;
  // The new line reaches the master, whose kitchen prints it; the answer is lost.
  proxy.PerderRespuestas("POST", "/pedidosmesas");
  Linea(QStringLiteral("200"), 2);
  venta->NumeroMesaActual = 8;
  venta->PedidoLANPendiente = true;
  (void)Fallo([&] { cliente->EnviarPedidoALAN(); });
  // Both units count as printed on the master, although the terminal was told that the send
  // failed.
  ASSERT_EQ(ItemsDelMaestro(8), QStringList{IdProducto(QStringLiteral("200")) + QStringLiteral("|2|2")});
  // Sent again: the same item, so the master knows it was printed and the kitchen does not print
  // it twice.
  ASSERT_EQ(maestro->Consulta(QStringLiteral("SELECT rCantidad FROM ComandasMaestro")), QStringList{QStringLiteral("2")});
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  // The repeat must not reset the printed quantity. Under a new item id the two units would look
  // unprinted and go to the kitchen again.
  EXPECT_EQ(ItemsDelMaestro(8), QStringList{IdProducto(QStringLiteral("200")) + QStringLiteral("|2|2")});
  // Still one kitchen row of 2 units, as before the repeat.
  EXPECT_EQ(maestro->Consulta(QStringLiteral("SELECT rCantidad FROM ComandasMaestro")), QStringList{QStringLiteral("2")});
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 8")), QStringLiteral("1"));
}

// --- Clearing a table on the master ---------------------------------------------------------------

TEST_F(ClienteLAN, LimpiarLaMesaLaBorraEnElMaestroYUnFalloSoloSeMuestra) {
  Maestro();
  Linea(QStringLiteral("200"));
  venta->NumeroMesaActual = 4;
  ASSERT_NO_THROW(cliente->EnviarPedidoALAN());
  ASSERT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 4")), QStringLiteral("1"));
  // Here the table is a JSON number, while the order message carries imesa as text.
  EXPECT_EQ(QString::fromUtf8(TClientePedidosLAN::MensajeLimpiarMesa(4)),
            QStringLiteral("{\"param_codigo\":\"9135\",\"param_idvendedor\":\"kiosqueraml\",\"imesa\":4}"));
  mensajes.clear();
  // Unlike a send, this does not throw: a failure is shown in a message and the caller goes on.
  cliente->LimpiarMesaEnLAN(4);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 4")), QStringLiteral("0"));
  EXPECT_EQ(maestro->Valor(QStringLiteral("SELECT count(*) FROM PedidosItems")), QStringLiteral("0"));

  // A wrong code and a stopped master: one plain message each, nothing raised.
  const struct {
    const char* caso;
    bool detener;
  } casos[] = {{"otro codigo", false}, {"detenido", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The first case has the wrong code and a running master, the second the right code and a
    // stopped one, so each fails for a single reason.
    ServicioLANCodigo = c.detener ? kCodigo : QStringLiteral("0000");
    if (c.detener) maestro->Detener();
    mensajes.clear();
    EXPECT_NO_THROW(cliente->LimpiarMesaEnLAN(4));
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::Ok);
    // A refusal has a fixed text to compare with. For a stopped master the wording is left open,
    // and the test asks that there be some.
    if (!c.detener) EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8(kErrorLANRechazado));
    else EXPECT_FALSE(mensajes[0].Texto.isEmpty());
  }
}

}  // namespace
