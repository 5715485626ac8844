// The current table over the encrypted file: the switch between the counter and a table (its
// questions, the clearing failure, the account choice, the waiter of a new table, the LAN send),
// the save of a counter sale, the bill request and its pre-bill, the reprint, the move, the
// calls of a waiter's phone, the diners and the split, and the delivery order.
#include "tests/support/mesa_actual_prueba.h"

#include "data/globales_utilidades.h"
#include "settings/variables_configuracion.h"

#include <QFileInfo>
#include <QCoreApplication>
#include <QThread>

namespace {

class MesaActual : public EntornoMesaActual {
protected:
  void SetUp() override {
    EntornoMesaActual::SetUp();
    PreguntarAntesDeReimprimir = false;
    Impresora = rsninguna;
    ImpresoraPOSComanda = QStringLiteral("Cocina");
  }
  void TearDown() override {
    InstalarGanchoTexto({});
    InstalarReproductorSonido({});
    Impresora = rsninguna;
    ImpresoraPOSComanda = rsninguna;
    EntornoMesaActual::TearDown();
  }
  int Lineas() { return tblRenglones.RecordCount(); }
  int Estado(int Mesa) {
    return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("iEstado"), QStringLiteral("Pedidos"),
                                           QStringLiteral("iMesa=") + QString::number(Mesa)));
  }
  QString UltimoCaption() const {
    for (int i = vista.Llamadas.size() - 1; i >= 0; --i)
      if (vista.Llamadas[i].startsWith(QStringLiteral("Mesa="))) return vista.Llamadas[i].mid(5);
    return {};
  }
};

TEST_F(MesaActual, UnaMesaAbiertaGuardaSusLineasYElMostradorYLaVueltaLasReconstruyen) {
  mesas->CambiarAMesa(3);
  EXPECT_TRUE(mensajes.empty());  // an empty counter asks nothing
  EXPECT_EQ(venta->NumeroMesaActual, 3);
  EXPECT_EQ(UltimoCaption(), QStringLiteral("Mesa 3 (F9)"));
  EXPECT_TRUE(ventana->CambioDeMesaVisible);
  EXPECT_TRUE(ventana->ComensalesVisible);
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("SeleccionarVendedorDeMesa")));
  // Two lines written to the table as the sale screen writes them.
  for (const char* c : {"100", "200"}) {
    TRengVentas* l = Linea(QString::fromLatin1(c));
    ASSERT_NE(l, nullptr);
    EscribirEnMesa(*l, 3);
  }
  ASSERT_EQ(Contar(QStringLiteral("PedidosItems")), 2);

  ventana->Llamadas.clear();
  mesas->CambiarAMesa(0);
  EXPECT_TRUE(mensajes.empty());  // a table's lines are stored: leaving asks nothing
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_EQ(Lineas(), 0);
  EXPECT_EQ(UltimoCaption(), QStringLiteral("Mostrador (F9)"));
  EXPECT_FALSE(ventana->CambioDeMesaVisible);
  EXPECT_FALSE(ventana->ComensalesVisible);
  EXPECT_EQ(ventana->Llamadas.first(), QStringLiteral("LimpiarVenta(true)"));
  // The counter loads no stored order (table 0 holds saved orders and deliveries).
  EXPECT_FALSE(ventana->Llamadas.join(QLatin1Char('|')).contains(QStringLiteral("SeleccionarCuentaDeMesa")));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);

  ventana->Llamadas.clear();
  mesas->CambiarAMesa(3);
  EXPECT_EQ(venta->NumeroMesaActual, 3);
  EXPECT_EQ(Lineas(), 2);
  EXPECT_EQ(venta->Renglones().size(), 2u);
  EXPECT_FALSE(ventana->Llamadas.contains(QStringLiteral("SeleccionarVendedorDeMesa")));  // not a new table
  EXPECT_TRUE(ventana->Acciones.value(QStringLiteral("actMainCierreDeMesa")));
  EXPECT_TRUE(ventana->Acciones.value(QStringLiteral("actSepararCuenta")));
  // The two lines rebuilt: "100" at 10 and "200" at 100.
  EXPECT_EQ(venta->TotalVenta, Currency(110));
  EXPECT_EQ(ventana->lblTotal, FormatearCurrency(Currency(110)));
}

TEST_F(MesaActual, UnaVentaDeMostradorConLineasPreguntaYCancelarLaDejaEntera) {
  ASSERT_NE(Linea(QStringLiteral("100")), nullptr);
  mesas->EnMesa = true;
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; };
  mesas->CambiarAMesa(3);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Existe una venta de Mostrador en curso. Si cambia a una mesa se perderán los "
                                               "cambios en el mostrador. ¿Continuamos?"));
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::OkCancelar);
  EXPECT_EQ(Lineas(), 1);
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_FALSE(mesas->EnMesa);
  EXPECT_TRUE(ventana->Llamadas.isEmpty());
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);

  // A delivery on screen asks in its own words; OK leaves it.
  venta->idPedidoDelivery = QStringLiteral("d-1");
  mensajes.clear();
  respuesta = {};
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Ok; };
  mesas->CambiarAMesa(0);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("¿Salir del Delivery al Mostrador?"));
  EXPECT_EQ(Lineas(), 0);
}

TEST_F(MesaActual, LosCaminosQueTerminanEnUnMostradorVacio) {
  PedidoEnMesa(3, {QStringLiteral("100")});
  // The clearing fails: its message, the counter.
  ventana->FallarLimpieza = true;
  mesas->CambiarAMesa(3);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Error al limpiar la venta para cambio de mesa."));
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_EQ(UltimoCaption(), QStringLiteral("Mostrador (F9)"));
  // The account choice is cancelled: an empty counter, the table's order untouched.
  ventana->FallarLimpieza = false;
  ventana->Cuenta = std::nullopt;
  mensajes.clear();
  mesas->CambiarAMesa(3);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_EQ(Lineas(), 0);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 1);
  // A charge in progress blocks every switch.
  ventana->Cuenta = 0;
  ventana->Llamadas.clear();
  venta->ProcesoEnCurso = true;
  mesas->CambiarAMesa(3);
  EXPECT_TRUE(ventana->Llamadas.isEmpty());
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  venta->ProcesoEnCurso = false;
}

TEST_F(MesaActual, UnaMesaNuevaPideElCodigoDelMeseroYUnaConLineasNo) {
  Ejecutar(QStringLiteral("update Vendedores set sCodigoEmparejamiento='77'"));
  ASSERT_GT(Contar(QStringLiteral("Vendedores"), QStringLiteral("sCodigoEmparejamiento='77'")), 0);
  QStringList pedidosTexto;
  InstalarGanchoTexto([&](const TSolicitudTexto& s) -> std::optional<QString> {
    pedidosTexto << s.Texto;
    return std::nullopt;
  });
  PedirMeseroAlCambiarDeMesa = true;
  mesas->CambiarAMesa(4);
  EXPECT_EQ(pedidosTexto, QStringList{QStringLiteral("Ingrese el código del mesero")});
  PedidoEnMesa(5, {QStringLiteral("100")});
  pedidosTexto.clear();
  mesas->CambiarAMesa(5);
  EXPECT_EQ(Lineas(), 1);
  EXPECT_TRUE(pedidosTexto.isEmpty());
}

TEST_F(MesaActual, CambiosSinEnviarAlMaestroLANSeEnvianAntesYUnFalloDetieneElCambio) {
  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  ASSERT_EQ(Lineas(), 1);
  HacerPedidosEnLAN = true;
  IPMostrova = QStringLiteral("127.0.0.1");
  HacerPedidosEnLANSoloMesas = true;
  venta->PedidoLANPendiente = true;
  ventana->FalloLAN = QStringLiteral("Error al enviar el Pedido: sin respuesta");
  ventana->Llamadas.clear();
  EXPECT_THROW(mesas->CambiarAMesa(0), Excepcion);
  EXPECT_EQ(ventana->Llamadas, QStringList{QStringLiteral("EnviarPedidoALAN")});
  EXPECT_EQ(venta->NumeroMesaActual, 3);
  EXPECT_EQ(Lineas(), 1);
  // Without the LAN client built the send fails with its own message.
  TMesaActual sola(*venta, *pedidos, tblPedidos);
  try {
    sola.CambiarAMesa(0);
    ADD_FAILURE() << "the send did not raise";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("Error al enviar el Pedido: el envío por LAN no está disponible"));
  }
  // Asked first when not only tables go to the master; NO drops the changes.
  HacerPedidosEnLANSoloMesas = false;
  ventana->Llamadas.clear();
  mesas->CambiarAMesa(0);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Titulo, QStringLiteral("Pedidos en LAN"));
  EXPECT_FALSE(ventana->Llamadas.contains(QStringLiteral("EnviarPedidoALAN")));
  EXPECT_FALSE(venta->PedidoLANPendiente);
  EXPECT_EQ(venta->NumeroMesaActual, 0);
}

TEST_F(MesaActual, GuardarUnPedidoVacioNoEscribeYUnoConLineasQuedaDeTipoCero) {
  // An operator whose role cannot be read holds no permission: refused, nothing written.
  ASSERT_NE(Linea(QStringLiteral("100")), nullptr);
  mesas->actGuardarPedidoExecute();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No tiene permisos para guardar pedidos."));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
  // Below the model version of permissions every check grants.
  VersionParametros = 13;
  VaciarVenta();
  mensajes.clear();
  mesas->actGuardarPedidoExecute();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Guardar Pedido"));
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se puede guardar un pedido vacío."));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
  // NO writes nothing either.
  ASSERT_NE(Linea(QStringLiteral("100")), nullptr);
  mensajes.clear();
  mesas->actGuardarPedidoExecute();
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("¿Guardamos el pedido para facturarlo en otro momento?"));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);
  // From a table, SI: a kind-0 order of the lines, and the table's order deleted.
  VaciarVenta();
  PedidoEnMesa(3, {QStringLiteral("100"), QStringLiteral("200")});
  mesas->CambiarAMesa(3);
  ASSERT_EQ(Lineas(), 2);
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  ventana->Comandera = false;
  mesas->actGuardarPedidoExecute();
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iTipo=0 and iMesa=0")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 0);
  const QString guardado = Valor(QStringLiteral("select id from Pedidos where iTipo=0"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"), QStringLiteral("idPedido=") + QuotedStr(guardado)), 2);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_TRUE(pedidos->idPedidoGeneral.isEmpty());
  EXPECT_TRUE(ventana->Comandera);
  EXPECT_EQ(UltimoCaption(), QStringLiteral("Mostrador (F9)"));
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("ResaltarListaPedidos(0)")));
  EXPECT_EQ(ventana->Llamadas.last(), QStringLiteral("AbrirPedidos"));
  VersionParametros = 35;
}

TEST_F(MesaActual, ElCierreDeMesaGuardaSieteYSuPrecuentaSaleSoloConLineas) {
  // An empty table: the state 7 is stored, nothing prints.
  mesas->CambiarAMesa(4);
  mesas->actMainCierreDeMesaExecute();
  EXPECT_EQ(Estado(4), 7);
  EXPECT_TRUE(ventana->Impresiones.isEmpty());
  EXPECT_FALSE(venta->ProcesoEnCurso);
  // With lines: the pre-bill on the kitchen printer while the ticket printer is "<Ninguna>".
  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  mesas->actMainCierreDeMesaExecute();
  EXPECT_EQ(Estado(3), 7);
  EXPECT_EQ(ventana->Impresiones, QStringList{QStringLiteral("Precuenta Cocina 3")});
  EXPECT_EQ(ventana->Info, (QStringList{QStringLiteral("Imprimiendo comanda"), QString()}));
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("RepintarMesa 3")) ||
              ventana->Llamadas.contains(QStringLiteral("RepintarMesa 3")));
  // A ticket printer is the pre-bill printer; a print failure is shown and 7 stays.
  Impresora = QStringLiteral("Caja");
  ventana->FalloPrecuenta = QStringLiteral("sin papel");
  mensajes.clear();
  mesas->CerrarMesa(3);
  EXPECT_EQ(ventana->Impresiones.last(), QStringLiteral("Precuenta Caja 3"));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se puede imprimir comanda. Error: sin papel"));
  EXPECT_EQ(Estado(3), 7);
  // Asked first when the setting says so; CANCELAR does nothing.
  PreguntarAntesDeReimprimir = true;
  ventana->Impresiones.clear();
  mesas->actMainCierreDeMesaExecute();
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("¿Confirma hacer el cierre de mesa / precuenta?"));
  EXPECT_TRUE(ventana->Impresiones.isEmpty());
}

TEST_F(MesaActual, LaReimpresionSinLineasNoImprimeYConLineasUsaLaImpresoraDePrecuenta) {
  mesas->actMainReImprimirComandaExecute();
  EXPECT_TRUE(ventana->Impresiones.isEmpty());
  EXPECT_TRUE(mensajes.empty());
  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  mesas->actMainReImprimirComandaExecute();
  EXPECT_EQ(ventana->Impresiones, QStringList{QStringLiteral("Precuenta Cocina 3")});
  EXPECT_FALSE(venta->ProcesoEnCurso);
  // The question decides instead, even with lines.
  PreguntarAntesDeReimprimir = true;
  mesas->actMainReImprimirComandaExecute();
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("¿Confirma reimprimir el cierre de mesa?"));
  EXPECT_EQ(ventana->Impresiones.size(), 1);
}

TEST_F(MesaActual, ElCierreDesdeUnTelefonoEnOtroHiloGuardaSieteEImprimeLaPrecuentaDeLaMesa) {
  PedidoEnMesa(6, {QStringLiteral("100")});
  ASSERT_EQ(Estado(6), 4);
  QThread* hilo = QThread::create([this] { EnHiloPrincipal([this] { mesas->CerrarMesaEnMain(6); }); });
  hilo->start();
  while (!hilo->wait(10)) QCoreApplication::processEvents();
  delete hilo;
  EXPECT_EQ(Estado(6), 7);
  EXPECT_EQ(ventana->Impresiones, QStringList{QStringLiteral("PrecuentaMesa Cocina 6")});
  EXPECT_EQ(venta->OrigenBroadcast, QStringLiteral("Cerrar Mesa En Main"));
}

TEST_F(MesaActual, RecargarMesaSoloRecargaLaMesaEnPantallaYAvisarEsperaAlOperador) {
  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  ASSERT_EQ(Lineas(), 1);
  // A phone adds an item to another table: the screen stays, the bar follows.
  ventana->Llamadas.clear();
  vista.Llamadas.clear();
  mesas->RecargarMesa(5);
  EXPECT_TRUE(ventana->Llamadas.isEmpty());
  EXPECT_EQ(vista.Llamadas, QStringList{QStringLiteral("RepintarBarraMesas")});
  // A phone adds an item to the table on screen: reloaded.
  Ejecutar(QStringLiteral("update PedidosItems set rCantidad=3"));
  mesas->RecargarMesa(3);
  EXPECT_FALSE(mesas->RecargandoMesa);
  EXPECT_EQ(ventana->Llamadas.first(), QStringLiteral("LimpiarVenta(true)"));
  ASSERT_EQ(Lineas(), 1);
  EXPECT_EQ(tblRenglones.FieldByName(QStringLiteral("rCantidad")).AsFloat(), 3.0);
  EXPECT_EQ(venta->OrigenBroadcast, QStringLiteral("Recargar Mesa"));

  QStringList sonidos;
  InstalarReproductorSonido([&](const QString& a) { sonidos << QFileInfo(a).fileName(); });
  mensajes.clear();
  ventana->Llamadas.clear();
  mesas->AvisarAtencionEnMesa(8);
  EXPECT_EQ(sonidos, QStringList{QStringLiteral("dkbell.wav")});
  // The window's own notice, never a modal box that stops the till until someone clicks.
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(ventana->Llamadas, QStringList{QStringLiteral("AvisarAtencionMesa 8: Se necesita atención en la mesa 8")});
  mesas->AvisarNuevoPedido();
  mesas->AvisarNuevoDelivery();
  EXPECT_EQ(sonidos.mid(1), (QStringList{QStringLiteral("chime.wav"), QStringLiteral("chime.wav")}));
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("ResaltarListaPedidos(1)")));
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("ResaltarListaDelivery(1)")));
}

TEST_F(MesaActual, MoverSinMesaOSinLineasDaSuMensajeYUnMovimientoDejaElMostrador) {
  mesas->actMainMoverMesaExecute();
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("No se puede mover la venta del mostrador a una mesa."));
  mesas->CambiarAMesa(2);
  mesas->actMainMoverMesaExecute();
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("No se puede mover una venta que no tiene items.")));
  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  // The dialog leaves the order where it was: the sale stays.
  ventana->Destino = 3;
  mesas->actMainMoverMesaExecute();
  EXPECT_EQ(Lineas(), 1);
  EXPECT_EQ(UltimoCaption(), QStringLiteral("Mesa 3 (F9)"));
  // Moved to 4 (the dialog rewrote the row): the counter, the moved order kept.
  Ejecutar(QStringLiteral("update Pedidos set iMesa=4 where iMesa=3"));
  ventana->Destino = 4;
  RefrescarMesas = true;
  RefrescarCada = 0;
  mesas->actMainMoverMesaExecute();
  RefrescarMesas = false;
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_EQ(Lineas(), 0);
  EXPECT_EQ(UltimoCaption(), QStringLiteral("Mostrador (F9)"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=4")), 1);
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("PostearRepintadoMesas")));
}

TEST_F(MesaActual, LosComensalesSinPedidoNoPreguntanYCeroVaciaElCaption) {
  mesas->CambiarAMesa(3);
  mesas->actComensalesExecute();
  EXPECT_TRUE(ventana->Preguntas.isEmpty());
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 0);

  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  Ejecutar(QStringLiteral("update Pedidos set iComensales=4"));
  ventana->Teclado = QStringLiteral("0");
  vista.Llamadas.clear();
  mesas->actComensalesExecute();
  EXPECT_EQ(ventana->Preguntas, QStringList{QStringLiteral("Comensales: Número de comensales [4]")});
  EXPECT_EQ(Valor(QStringLiteral("select iComensales from Pedidos where iMesa=3")), QStringLiteral("0"));
  EXPECT_EQ(venta->CantidadComensales, 0);
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Comensales=")));
  // A number, and then text that is no number: stored as a number, never pasted as typed.
  ventana->Teclado = QStringLiteral("5");
  mesas->actComensalesExecute();
  EXPECT_EQ(Valor(QStringLiteral("select iComensales from Pedidos where iMesa=3")), QStringLiteral("5"));
  EXPECT_TRUE(vista.Llamadas.contains(QStringLiteral("Comensales=5")));
  ventana->Teclado = QStringLiteral("2; delete from Pedidos");
  mesas->actComensalesExecute();
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  EXPECT_EQ(Valor(QStringLiteral("select iComensales from Pedidos where iMesa=3")), QStringLiteral("0"));
  // Cancelled: nothing changes.
  ventana->Teclado = std::nullopt;
  Ejecutar(QStringLiteral("update Pedidos set iComensales=2"));
  mesas->actComensalesExecute();
  EXPECT_EQ(Valor(QStringLiteral("select iComensales from Pedidos where iMesa=3")), QStringLiteral("2"));
}

TEST_F(MesaActual, SepararConTresComensalesAbreYConUnoPreguntaYPideDos) {
  PedidoEnMesa(3, {QStringLiteral("100")});
  mesas->CambiarAMesa(3);
  Ejecutar(QStringLiteral("update Pedidos set iComensales=3"));
  ventana->Llamadas.clear();
  mesas->actSepararCuentaExecute();
  EXPECT_TRUE(ventana->Preguntas.isEmpty());
  ASSERT_FALSE(ventana->Llamadas.isEmpty());
  EXPECT_EQ(ventana->Llamadas.first(), QStringLiteral("AbrirSepararCuenta 3 3"));
  // Then the table again, with its accounts.
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("SeleccionarCuentaDeMesa 3")));
  EXPECT_EQ(venta->NumeroMesaActual, 3);

  Ejecutar(QStringLiteral("update Pedidos set iComensales=1"));
  ventana->Teclado = QStringLiteral("1");
  ventana->Llamadas.clear();
  mensajes.clear();
  mesas->actSepararCuentaExecute();
  EXPECT_EQ(ventana->Preguntas.size(), 1);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Al menos debe haber 2 comensales para separar cuenta."));
  EXPECT_FALSE(ventana->Llamadas.join(QLatin1Char('|')).contains(QStringLiteral("AbrirSepararCuenta")));
  // Answering 2 opens the split for two.
  ventana->Teclado = QStringLiteral("2");
  Ejecutar(QStringLiteral("update Pedidos set iComensales=1"));
  mesas->actSepararCuentaExecute();
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("AbrirSepararCuenta 3 2")));
}

TEST_F(MesaActual, UnDeliveryDeLaMesaGuardaSusLineasBorraLaMesaYAbreElTableroSinComandera) {
  mesas->actMainHacerDeliveryExecute();
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("No se puede hacer delivery de una venta que no tiene items."));
  PedidoEnMesa(3, {QStringLiteral("100"), QStringLiteral("200")});
  mesas->CambiarAMesa(3);
  // No rider confirmed: nothing changes.
  mesas->actMainHacerDeliveryExecute();
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iTipo=2")), 0);
  EXPECT_EQ(Lineas(), 2);

  ventana->Repartidor = QStringLiteral("r-1");
  UsarImpresoraPOSComanda = true;
  ventana->Llamadas.clear();
  mesas->actMainHacerDeliveryExecute();
  UsarImpresoraPOSComanda = false;
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iTipo=2")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 0);
  EXPECT_EQ(Valor(QStringLiteral("select sObservacion from Pedidos where iTipo=2")), QStringLiteral("Timbre 2"));
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems")), 2);
  EXPECT_EQ(venta->NumeroMesaActual, 0);
  EXPECT_EQ(Lineas(), 0);
  EXPECT_TRUE(venta->idPedidoDelivery.isEmpty());
  // The board opened with the periodic check off, which is on again afterwards.
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("AbrirDelivery comandera=0")));
  EXPECT_TRUE(ventana->Comandera);

  // A sale that is already a delivery order.
  ASSERT_NE(Linea(QStringLiteral("100")), nullptr);
  venta->idPedidoDelivery = QStringLiteral("d-1");
  mesas->actMainHacerDeliveryExecute();
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("Ya es un delivery"));
}

TEST_F(MesaActual, ElEmparejamientoPideLaVersionTreinta) {
  VersionParametros = 29;
  try {
    mesas->actEmparejarAppMeserosExecute();
    ADD_FAILURE() << "no error";
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("La versión de la BD no soporta emparejamiento."));
  }
  EXPECT_FALSE(ventana->Llamadas.contains(QStringLiteral("AbrirEmparejarAppMeseros")));
  VersionParametros = 35;
  mesas->actEmparejarAppMeserosExecute();
  EXPECT_TRUE(ventana->Llamadas.contains(QStringLiteral("AbrirEmparejarAppMeseros")));
}

TEST(MesaConCuentaPedida, DebajoDeUnoEsFalsoSinBase) {
  EXPECT_FALSE(TMesaActual::MesaConCuentaPedida(0));
  EXPECT_FALSE(TMesaActual::MesaConCuentaPedida(-2));
}

}  // namespace
