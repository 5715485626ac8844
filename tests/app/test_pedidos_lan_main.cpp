// The main window on the demo account as a LAN client of a real master (the maestro-lan program on
// 127.0.0.2): a table typed into and left reaches the master, comes back from the master's list
// and, charged here, is cleared there; F10 sends a counter sale after its question.
#include "tests/support/main_demo_prueba.h"
#include "tests/support/maestro_lan_proceso.h"

#include "app/umain_selectormesas.h"
#include "kit/MesaButton.h"
#include "orders/ui/uSeleccionaMesa.h"
#include "orders/ui/uSeleccionaMesa_principal.h"
#include "orders/umesa_actual.h"
#include "orders/upedidos_venta.h"
#include "platform/httpcliente.h"

#include <QAction>
#include <QTest>

namespace {

class PedidosLANMain : public EntornoMainDemoConCobro {
protected:
  void SetUp() override {
    // The table picker, as the start-up installs it.
    InstalarSelectorMesas();
    EntornoMainDemoConCobro::SetUp();
    if (HasFatalFailure()) return;
    mesasAntes = iCantidadDeMesas;
    if (iCantidadDeMesas < 12) iCantidadDeMesas = 12;
    maestro = std::make_unique<TMaestroLANProceso>(QStringLiteral("kiosqueraml"), QStringLiteral("9135"), 12);
    ASSERT_GT(maestro->Puerto(), 0) << maestro->Errores().toStdString();
    HacerPedidosEnLAN = true;
    HacerPedidosEnLANSoloMesas = true;
    IPMostrova = maestro->Direccion();
    ServicioLANId = QStringLiteral("kiosqueraml");
    ServicioLANCodigo = QStringLiteral("9135");
  }
  void TearDown() override {
    HacerPedidosEnLAN = false;
    HacerPedidosEnLANSoloMesas = false;
    IPMostrova.clear();
    ServicioLANCodigo.clear();
    iCantidadDeMesas = mesasAntes;
    EntornoMainDemoConCobro::TearDown();
    maestro.reset();
  }
  QString EnElMaestro(const QString& Sql) { return maestro->Consulta(Sql).join(QLatin1Char(';')); }
  // The master's list of open orders as the LAN connector hands it to the window.
  void RecibirListaDelMaestro() {
    TPeticionHttp p;
    p.Url = maestro->Url(QStringLiteral("/api/mesas-websocket?param_idvendedor=kiosqueraml&param_codigo=9135"));
    const TRespuestaHttp r = THttpCliente().Enviar(p);
    ASSERT_EQ(r.Codigo, 200);
    ventana->RecibirPedidosLAN(QString::fromUtf8(r.Cuerpo));
  }

  std::unique_ptr<TMaestroLANProceso> maestro;
  int mesasAntes = 0;
};

TEST_F(PedidosLANMain, UnaMesaTecleadaLlegaAlMaestroVuelveDeSuListaYCobradaSeLimpiaAlli) {
  ventana->CambiarAMesa(3);
  Teclear("1");
  Teclear("7");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  // This terminal writes no order of its own.
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 0);
  mensajes.clear();
  ventana->CambiarAMesa(0);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(EnElMaestro(QStringLiteral("SELECT count(*) FROM PedidosItems i JOIN Pedidos p ON p.id = i.idPedido WHERE p.iMesa = 3")),
            QStringLiteral("2"));
  EXPECT_EQ(EnElMaestro(QStringLiteral("SELECT iTipo FROM Pedidos WHERE iMesa = 3")), QStringLiteral("1"));
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_FALSE(ventana->Venta->PedidoLANPendiente);
  EXPECT_TRUE(ventana->Mesas->UltimoEnvioLAN.isValid());

  // The master's list shows the table occupied in the picker, brings it back on a switch, and
  // charged here it is cleared there.
  TfrmSeleccionaMesa* picker = SelectorMesasDe(*ventana).Selector.data();
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->EncontrarBotonMesa(3)->Ocupado());
  RecibirListaDelMaestro();
  QCoreApplication::processEvents();
  EXPECT_TRUE(QTest::qWaitFor([&] { return picker->EncontrarBotonMesa(3)->Ocupado(); }, 5000));
  EXPECT_FALSE(picker->EncontrarBotonMesa(4)->Ocupado());
  ventana->CambiarAMesa(3);
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  ASSERT_TRUE(CobrarVentaEnEfectivo("100000")) << Textos().toStdString();
  EXPECT_EQ(EnElMaestro(QStringLiteral("SELECT count(*) FROM Pedidos WHERE iMesa = 3")), QStringLiteral("0"));
}

TEST_F(PedidosLANMain, F10EnviaLaVentaDeMostradorAlMaestroTrasConfirmar) {
  HacerPedidosEnLANSoloMesas = false;
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Texto == QStringLiteral("¿Confirma enviar el pedido en LAN?") ? TBoton::Ok : BotonPorDefecto(s.Botones);
  });
  const qint64 ventas = ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Ventas"), QString());
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  // F10's command.
  ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(EnElMaestro(QStringLiteral("SELECT iMesa, iTipo, iEstado FROM Pedidos")), QStringLiteral("0|0|0")) << Textos().toStdString();
  EXPECT_EQ(EnElMaestro(QStringLiteral("SELECT count(*) FROM PedidosItems")), QStringLiteral("1"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->Renglones().empty(); }, 10000));
  // No document of the sale was stored here.
  EXPECT_EQ(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Ventas"), QString()), ventas);
}

}  // namespace
