// The order detail tickets and the orders board's report, sent the ways a point of sale prints
// them: a network printer (the listener on 127.0.0.x:9100, through the spooler), an installed
// printer (the IPP sample printer) and none. The report print is in tests/orders_ui/, which draws.
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "printing/uticketpedido.h"
#include "settings/variables_configuracion.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pedidosboard_prueba.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QByteArray CRLF("\r\n");

class TicketPedido : public EntornoPedidosBoard {
protected:
  void SetUp() override {
    EntornoPedidosBoard::SetUp();
    if (HasFatalFailure()) return;
    TPedidoPrueba p;
    p.Id = QStringLiteral("p-1");
    p.Nombre = QStringLiteral("José Muñoz\x1b");
    p.Domicilio = QStringLiteral("Güemes 1234");
    p.Telefono = QStringLiteral("+54 9 11-1234");
    p.Observacion = QStringLiteral("Timbre roto, golpear");
    p.Total = 450;
    id = AgregarPedido(p);
    AgregarItem(id, QStringLiteral("100"), QStringLiteral("Empanada ñandú"), 2, 150);
    AgregarItem(id, QStringLiteral("200"), QStringLiteral("Pizza grande de muzzarella con aceitunas y morrón"), 1, 150);
    TipoImpresion = 1;
    UsarImpresoraPOS = true;
    PapelImpresoraPOS = 0;
  }
  void TearDown() override {
    TTCPPrinter::EsperarTodos(5000);
    Impresoras.clear();
    Impresora = QStringLiteral("<Ninguna>");
    EntornoPedidosBoard::TearDown();
  }
  // What the network printer receives of the jobs written so far.
  QList<QByteArray> EntregarARed(TImpresoraRedPrueba& red, int cantidad) {
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(5000));
    EstablecerPausa([](int ms) { QThread::msleep(ulong(ms / 50)); });
    TSpooler spooler({}, [] { return qint64(1) << 40; });
    spooler.Pasada();
    RestablecerPausa();
    return red.EsperarRecibidos(cantidad);
  }
  static int TrabajosEnCola() { return int(QDir(CarpetaSpooler()).entryList(QDir::Files).size()); }
  static QByteArray L1(const QString& t) { return t.toLatin1() + CRLF; }
  // The amount line of an item at width W, as the layout fixes it.
  static QByteArray LineaImporte(int W, double Cantidad, double Precio, double Total) {
    const QString cantidad = QString::number(Cantidad, 'f', 4).replace(QLatin1Char('.'), SeparadorDecimal());
    const QString a = cantidad + QStringLiteral(" X ") + FormatearImporte(Precio).leftJustified(10);
    QString linea = a + QString(qMax(0, W - int(a.size()) - 10), QLatin1Char(' ')) + FormatearImporte(Total).rightJustified(10);
    return linea.toLatin1() + CRLF + CRLF;
  }
  QString id;
};

TEST_F(TicketPedido, ElDeEnvioEn80mmLlegaALaImpresoraDeRed) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  EXPECT_EQ(ImprimirDetalleEnvio(id), TRutaImpresion::Red);
  const QList<QByteArray> recibidos = EntregarARed(red, 1);
  ASSERT_EQ(recibidos.size(), 1);
  const QByteArray g(42, '-');
  const QByteArray esperado =
      g + CRLF + "   DETALLE DEL ENVIO" + CRLF + g + CRLF +
      // The customer's data texts in ISO 8859-1, without the control byte.
      L1(QStringLiteral("CLIENTE:   José Muñoz")) + L1(QStringLiteral("DOMICILIO: Güemes 1234")) +
      L1(QStringLiteral("TELEFONO: +54 9 11-1234")) + g + CRLF + QByteArray("\x1b\x61\x30") +
      "Cant./Precio Unit.                Importe" + CRLF + " Descripcion" + CRLF + g + CRLF + LineaImporte(42, 2, 150, 300) +
      L1(QStringLiteral(" Empanada ñandú").leftJustified(41)) + LineaImporte(42, 1, 150, 150) +
      L1(QStringLiteral(" Pizza grande de muzzarella con aceitunas y morrón")) + g + CRLF +
      L1(QStringLiteral("TOTAL: ") + FormatearImporte(450)) + g + CRLF + "OBS: Timbre roto, golpear" + CRLF + " " + CRLF +
      QByteArray("\x1d\x56\x42\x0d\x0a");
  EXPECT_EQ(recibidos[0], esperado);
  // The amount line's total ends at column 42.
  const QByteArray linea = LineaImporte(42, 2, 150, 300);
  EXPECT_EQ(linea.size() - 4, 42);
  EXPECT_TRUE(recibidos[0].contains(linea));
}

TEST_F(TicketPedido, ElDePedidoEn58mmVaSinAcentos) {
  PapelImpresoraPOS = 1;
  const TListaTrabajo lista = ArmarDetallePedido(TTipoDetallePedido::Pedido, id);
  const QByteArray bytes = lista.join();
  const QByteArray g(32, '-');
  const QByteArray esperado =
      g + CRLF + "   DETALLE DEL PEDIDO" + CRLF + g + CRLF + "CLIENTE:   Jose Munoz" + CRLF +
      // Only the accents of á é í ó ú and ñ go: ü stays, in the printer's set.
      L1(QStringLiteral("DOMICILIO: Güemes 1234")) + g + CRLF +
      QByteArray("\x1b\x61\x30") + "Cant./Precio Unit.      Importe" + CRLF + " Descripcion" + CRLF + g + CRLF +
      LineaImporte(32, 2, 150, 300) + L1(QStringLiteral(" Empanada nandu").leftJustified(31)) + LineaImporte(32, 1, 150, 150) +
      " Pizza grande de muzzarella con aceitunas y morron" + CRLF + g + CRLF + L1(QStringLiteral("TOTAL: ") + FormatearImporte(450)) +
      g + CRLF + "OBS: Timbre roto, golpear" + CRLF + " " + CRLF + QByteArray("\x1d\x56\x42\x0d\x0a");
  EXPECT_EQ(bytes, esperado);
  // The heading keeps 6 spaces between its two words on 58 mm paper.
  EXPECT_TRUE(bytes.contains("Unit.      Importe"));

  // Through a network printer the job carries the order ticket's name.
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  EXPECT_EQ(ImprimirDetallePedido(id), TRutaImpresion::Red);
  EXPECT_EQ(EntregarARed(red, 1), QList<QByteArray>{esperado});
}

TEST_F(TicketPedido, UnPedidoQueNoExisteNoTieneLineas) {
  EXPECT_TRUE(ArmarDetallePedido(TTipoDetallePedido::Envio, QStringLiteral("no-existe")).isEmpty());
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  EXPECT_EQ(ImprimirDetalleEnvio(QStringLiteral("no-existe")), TRutaImpresion::Ninguna);
  EXPECT_EQ(TrabajosEnCola(), 0);
}

TEST_F(TicketPedido, LaImpresoraInstaladaGuardaUnTrabajoCrudo) {
  TImpresoraIPPPrueba ipp(QStringLiteral("TicketPedido"));
  Impresora = ipp.Nombre();
  EXPECT_EQ(ImprimirDetalleEnvio(id), TRutaImpresion::Local);
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_comanda"))) << trabajos[0].toStdString();
  EXPECT_EQ(ipp.Contenido(trabajos[0]), ArmarDetallePedido(TTipoDetallePedido::Envio, id).join());
  EXPECT_FALSE(ImpresionEnCurso.load());
}

TEST_F(TicketPedido, SinImpresoraOModoManualNadaSeImprime) {
  Impresora = QStringLiteral("<Ninguna>");
  EXPECT_EQ(ImprimirDetalleEnvio(id), TRutaImpresion::Ninguna);
  EXPECT_EQ(ImprimirDetallePedido(id), TRutaImpresion::Ninguna);
  EXPECT_EQ(TrabajosEnCola(), 0);
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Impresora = red.Host();
  TipoImpresion = 0;
  EXPECT_FALSE(ImprimeDetallePedido());
  EXPECT_FALSE(ImprimePedidoReporte());
  EXPECT_EQ(ImprimirDetallePedido(id), TRutaImpresion::Ninguna);
  // A name that is neither a network printer nor installed prints nothing.
  TipoImpresion = 1;
  Impresoras.clear();
  Impresora = QStringLiteral("NoInstalada");
  EXPECT_EQ(ImprimirDetalleEnvio(id), TRutaImpresion::Ninguna);
  EXPECT_EQ(TrabajosEnCola(), 0);
}

}  // namespace
