// A return built from the listed sale on the demo main window's sale screen: the caption that
// names the returned document, the return mode, the customer, the lines; the supervisor's gate
// before anything is cleared; and the credit note the till then stores, linked to the sale.
#include "tests/app/ventas/comandos_ventas_prueba.h"

#include "app/umain_venta.h"
#include "data/globales_balanza.h"
#include "data/globales_clienteventa.h"
#include "kit/MostrovaTheme.h"

#include <QLabel>

namespace {

// Turns a listed sale into a return on the sale screen and checks the state that the till will use
// when charging it. The command passes the supervisor's gate, clears the screen, loads the
// customer and the lines, and leaves the mode in TipoOperacion (1 for a return, 2 for an exchange)
// and the returned document in ComprobanteAsociadoNC. Those two outlive the window, so TearDown
// resets them before the next test. The last test carries on through the charge and reads the link
// back from the file.
class DevolucionVentaMain : public EntornoComandosVentas {
protected:
  void TearDown() override {
    TipoOperacion = 0;
    ComprobanteAsociadoNC = TComprobanteAsociadoNC();
    EntornoComandosVentas::TearDown();
  }
  QString Leyenda() const { return ventana->PantallaVenta->lblFactura->text(); }
  QColor ColorFacturador() const { return ventana->PantallaVenta->pnlFacturador->palette().color(QPalette::Window); }
  // The customer of the sale in progress is the current row of the window's customer table, so
  // moving that table's cursor changes the answer.
  QString ClienteActual() const {
    return ventana->Tablas.Clientes.FieldByName(QStringLiteral("sCodCliente")).AsString();
  }
};

TEST_F(DevolucionVentaMain, LaVentaListadaPasaALaPantallaComoDevolucion) {
  const QString id =
      VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("1"), 1}, {QStringLiteral("5"), 2}}, QStringLiteral("2"));
  // Gives the sale a known point of sale, so that the 3 in the caption and in the associated
  // document has to come from the stored row.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idpv = 3 WHERE id = ") + QuotedStr(id));
  Listar(id);
  mensajes.clear();
  Comando("actGenerarNC");
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(Leyenda(), QStringLiteral("Emitir Nota de Crédito (FCB: 0003-00001234) a:"));
  EXPECT_EQ(ColorFacturador(), ObtenerTema().ColorAcento);
  EXPECT_EQ(TipoOperacion, 1);
  EXPECT_EQ(ComprobanteAsociadoNC.TipoComprobante, QStringLiteral("FCB"));
  EXPECT_EQ(ComprobanteAsociadoNC.PuntoVenta, 3);
  EXPECT_EQ(ComprobanteAsociadoNC.Numero, 1234);
  EXPECT_EQ(ComprobanteAsociadoNC.VentaAsociadaId, id);
  EXPECT_EQ(ClienteActual(), QStringLiteral("2"));
  EXPECT_EQ(ventana->PantallaVenta->lblClienteRazonSocial->text().contains(QStringLiteral("CLIENTE CUENTA CORRIENTE")),
            true)
      << ventana->PantallaVenta->lblClienteRazonSocial->text().toStdString();
  EXPECT_EQ(ventana->Venta->Renglones().size(), 2u);

  // The exchange: the same return, then what is added is the new sale.
  Listar(id);
  // Run on top of the return just loaded: two lines mean that the screen was cleared first,
  // whereas four would mean they had been added to the old ones.
  Comando("actGenerarNCVenta");
  EXPECT_EQ(TipoOperacion, 2);
  EXPECT_EQ(ventana->Venta->Renglones().size(), 2u) << "cleared before the lines came back";
  EXPECT_EQ(Leyenda(), QStringLiteral("Emitir Nota de Crédito (FCB: 0003-00001234) a:"));

  // A CAEA sale refers to its CAEA point of sale.
  Ejecutar(QStringLiteral("UPDATE Ventas SET idpvcaea = 5 WHERE id = ") + QuotedStr(id));
  Listar(id);
  Comando("actGenerarNC");
  // The sale still has idpv 3, but idpvcaea 5 takes precedence in both the caption and the
  // associated document.
  EXPECT_EQ(Leyenda(), QStringLiteral("Emitir Nota de Crédito (FCB: 0005-00001234) a:"));
  EXPECT_EQ(ComprobanteAsociadoNC.PuntoVenta, 5);
  EXPECT_EQ(TipoOperacion, 1);
}

TEST_F(DevolucionVentaMain, LaPuertaVaAntesDeLimpiarYUnaListaVaciaSoloLimpia) {
  const QString id = VentaGuardada(QStringLiteral("PSP"), {{QStringLiteral("5"), 1}});
  Listar(id);
  // Puts a line into the sale in progress, so that a clearing done before the gate would be
  // noticed. The line arrives later through the event loop, hence the wait.
  Teclear("1");
  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->Renglones().size() == 1u; }, 5000));
  const QString antes = Leyenda();
  for (const char* comando : {"actGenerarNC", "actGenerarNCVenta"}) {
    SCOPED_TRACE(comando);
    // The operator is asked for the code and cancels. Lines, mode, caption and associated document
    // must all stay as they were, for both commands.
    ConSupervisor(std::nullopt);
    pedidos.clear();
    Comando(comando);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Texto,
              QStringLiteral("Para poder generar un devolucion de venta, ingrese el código de Supervisor:"));
    EXPECT_EQ(ventana->Venta->Renglones().size(), 1u);
    EXPECT_EQ(TipoOperacion, 0);
    EXPECT_EQ(Leyenda(), antes);
    EXPECT_TRUE(ComprobanteAsociadoNC.VentaAsociadaId.isEmpty());
  }
  // A wrong code is told and changes nothing either.
  ConSupervisor(QStringLiteral("999"));
  mensajes.clear();
  Comando("actGenerarNC");
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral("Error|El código de supervisor ingresado no es válido.")});
  EXPECT_EQ(ventana->Venta->Renglones().size(), 1u);

  // Opens the gate without a question, so that the command with an empty list gets as far as
  // clearing. The typed line then goes and the caption returns to that of an ordinary sale.
  HayOperadoresConCodigoSupervisor = false;
  ventana->sqlqyVentas.EmptyTable();
  mensajes.clear();
  ventana->actGenerarNCVentaExecute();
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_EQ(TipoOperacion, 0);
  EXPECT_EQ(Leyenda(), QStringLiteral("Emitir Factura a:"));
}

TEST_F(DevolucionVentaMain, UnClienteQueNoEstaSoloSeInforma) {
  const QString id = VentaGuardada(QStringLiteral("FCB"), {{QStringLiteral("5"), 1}}, QStringLiteral("2"));
  Listar(id);
  // The customer was stored but is not among the window's customers.
  TMemTable& clientes = ventana->Tablas.Clientes;
  // Delete acts on the current row, so the customer has to be located first. First then leaves the
  // cursor on another customer, as if that one had been chosen.
  ASSERT_TRUE(clientes.Locate(QStringLiteral("sCodCliente"), QStringLiteral("2")));
  clientes.Delete();
  clientes.First();
  mensajes.clear();
  Comando("actGenerarNC");
  EXPECT_EQ(TextosMostrados(), QStringList{QStringLiteral(
                                   "Información|El cliente al cual se emitio el comprobante de venta, no se encuentra. "
                                   "Seleccionelo manualmente.")});
  // A missing customer does not stop the return: the lines are loaded and the mode is set, and
  // only the customer is left to the operator.
  EXPECT_EQ(ventana->Venta->Renglones().size(), 1u);
  EXPECT_EQ(TipoOperacion, 1);
}

// Through the till: the credit note charged after the return stores the returned document.
TEST_F(DevolucionVentaMain, LaNotaDeCreditoCobradaGuardaElComprobanteAsociado) {
  const QString venta = VentaCobrada({QStringLiteral("5")});
  ASSERT_FALSE(venta.isEmpty());
  // The till chose the type and number of this sale, so they are read from the file to be compared
  // with the credit note's link.
  const QString tipo = Valor(QStringLiteral("SELECT idTipoDoc FROM Ventas WHERE id = ") + QuotedStr(venta));
  const QString numero = Valor(QStringLiteral("SELECT idNumDoc FROM Ventas WHERE id = ") + QuotedStr(venta));
  Listar(venta);
  Comando("actGenerarNC");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u);
  bool cobrado = false;
  // Stands in for the dialogs' own modal loop: the charge dialog is shown and accepted with F10,
  // and any other just gives back the result it holds. The short wait lets the key's effects run
  // before the result is read.
  InstalarEjecutorModal([&](QDialog& d) {
    if (qobject_cast<TfrmCobrar*>(&d)) {
      d.show();
      QCoreApplication::processEvents();
      QTest::keyClick(&d, Qt::Key_F10);
      QTest::qWait(100);
      cobrado = true;
    }
    const int r = d.result();
    d.hide();
    return r;
  });
  ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
  ASSERT_TRUE(cobrado);
  // The charge may end after the action returns; the emptied sale is the sign that it has
  // finished, and only then is the last stored sale read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->Renglones().empty(); }, 10000)) << Textos().toStdString();
  const QString nota = UltimaVenta();
  // Without a new document, the last sale would still be the returned one and the checks below
  // would look at the wrong row.
  ASSERT_NE(nota, venta);
  const QString columnas = QStringLiteral("SELECT %1 FROM Ventas WHERE id = ") + QuotedStr(nota);
  EXPECT_TRUE(Valor(columnas.arg(QStringLiteral("idTipoDoc"))).startsWith(QStringLiteral("NC")))
      << Valor(columnas.arg(QStringLiteral("idTipoDoc"))).toStdString();
  EXPECT_EQ(Valor(columnas.arg(QStringLiteral("idNCTipoDoc"))), tipo);
  EXPECT_EQ(Valor(columnas.arg(QStringLiteral("idNCPV"))), QString::number(idPV));
  EXPECT_EQ(Valor(columnas.arg(QStringLiteral("idNCNumDoc"))), numero);
  // The list's "Venta Asociada" column reads the link.
  Listar(nota);
  // The list joins the three stored columns into one text, for example "FCB PV: 1 Num: 57".
  EXPECT_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("sNotaDeCredito")).AsString(),
            tipo + QStringLiteral(" PV: ") + QString::number(idPV) + QStringLiteral(" Num: ") + numero);
  // The charge took the return mode away with the sale.
  EXPECT_EQ(TipoOperacion, 0);
  EXPECT_TRUE(ComprobanteAsociadoNC.VentaAsociadaId.isEmpty());
}

}  // namespace
