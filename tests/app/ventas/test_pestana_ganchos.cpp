// The pieces that list a sale in the tab of the demo main window: the charge's full-page
// document, the account statement's payment, the HTTP server's hand-over from its own thread,
// the exchange ticket, and the screen's adaptation to a shop without tables.
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"
#include "tests/support/pestana_ventas_prueba.h"

#include "accounts/ui/uExtractoDeCuenta.h"
#include "app/ucomandos.h"
#include "app/uinterfaz_operador.h"
#include "app/umain_cuentas.h"
#include "data/globales_balanza.h"
#include "data/globales_utilidades.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "kit/uformbase.h"

#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace {

// Each test sets off something outside the sales tab, such as a charge, a payment in the account
// statement, a call from another thread or an accepted exchange, and then reads the tab's rows to
// see what it did to them. Sales put in with Insertar go straight to the database, so the tab
// lists them only after Mostrar or one of those events reads it again. The window factories are
// installed before the base SetUp builds the main window, and TearDown puts back the globals the
// tests change.
class PestanaVentasGanchos : public EntornoPestanaVentas {
protected:
  void SetUp() override {
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro());
    InstalarVentanasCuentas();
    // Both are process-wide globals. They are read before the base SetUp so that TearDown restores
    // the values from before the fixture.
    mesasAntes = iCantidadDeMesas;
    tipoOperacionAntes = TipoOperacion;
    EntornoPestanaVentas::SetUp();
  }
  void TearDown() override {
    iCantidadDeMesas = mesasAntes;
    TipoOperacion = tipoOperacionAntes;
    EntornoPestanaVentas::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
  }
  int mesasAntes = 0, tipoOperacionAntes = 0;
};

TEST_F(PestanaVentasGanchos, UnCobroConHojaCompletaImprimeElA4DeEsaVenta) {
  TAjustesImpresionGuardados guardados;
  TImpresoraIPPPrueba ipp(QStringLiteral("A4Ventas"));
  Impresoras = {ipp.Nombre()};
  Impresora = ipp.Nombre();
  TipoImpresion = 1;
  UsarImpresoraPOS = false;
  PreguntarAlImprimir = false;
  CantidadDeCopias = 1;
  if (iTipo == 2) iTipo = 1;

  Teclear("5");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  ASSERT_TRUE(CobrarVentaEnEfectivo("10000")) << Textos().toStdString();
  // Both queries use the same order, so the id and the number belong to the same sale, the last
  // one loaded.
  const QList<QVariant> ultima = {
      ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Ventas ORDER BY datetime(fCarga) DESC LIMIT 1")),
      ObtenerValorQueryDesdeFS(QStringLiteral("SELECT idNumDoc FROM Ventas ORDER BY datetime(fCarga) DESC LIMIT 1"))};
  ASSERT_FALSE(ultima[0].toString().isEmpty());
  // The tab lists that one sale, which the document was made from.
  ASSERT_EQ(Filas(), 1) << Textos().toStdString();
  EXPECT_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("id")).AsString(), ultima[0].toString());

  // The document goes through a print queue, so the test has to wait for the job instead of
  // reading it at once.
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1) << Textos().toStdString();
  QTemporaryDir dir;
  const QString pdf = dir.path() + QStringLiteral("/a4.pdf");
  {
    // The inner scope closes the file, which flushes it to disk before the PDF is read by its
    // path.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ipp.Contenido(trabajos[0]));
  }
  QSizeF tamano;
  EXPECT_GE(PaginasPDF(pdf, &tamano), 1);
  // A4 in points of 1/72 inch: 210 mm / 25.4 * 72 is about 595 and 297 mm gives about 842. The
  // tolerance of 2 absorbs rounding.
  EXPECT_NEAR(tamano.width(), 595, 2);
  EXPECT_NEAR(tamano.height(), 842, 2);
  // The document prints the number padded to eight digits, so sale 57 would be looked for as
  // 00000057.
  const QString numero = QString::number(ultima[1].toLongLong()).rightJustified(8, QLatin1Char('0'));
  EXPECT_TRUE(TextoPDF(pdf).contains(numero)) << TextoPDF(pdf).toStdString();
}

TEST_F(PestanaVentasGanchos, UnPagoEnElExtractoRefrescaLaPestana) {
  // A credit sale of the demo's account customer, all of it owed, listed in the tab.
  TMemTable& clientes = ventana->Tablas.Clientes;
  ASSERT_TRUE(clientes.Locate(QStringLiteral("sCodCliente"), QStringLiteral("2")));
  const QString idCredito = clientes.FieldByName(QStringLiteral("id")).AsString();
  const QString venta = Insertar(TVentaPrueba(201).ACredito(100).DeCliente(idCredito));
  Mostrar();
  ASSERT_EQ(Numeros(), QStringList{QStringLiteral("201")});
  EXPECT_DOUBLE_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("rTotSaldo")).AsFloat(), 100);

  bool pagado = false;
  // Stays at -1 if the statement never opened, which the failure message then tells apart from a
  // statement with no rows.
  int filasExtracto = -1;
  // This executor is entered twice, one call inside the other: the statement's pay button opens
  // the charge window, which comes back here while the first call is still running. Any other
  // dialog is cancelled.
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* e = qobject_cast<TfrmExtractoCuenta*>(&d)) {
      e->show();
      QCoreApplication::processEvents();
      filasExtracto = e->sqlqyVentas.RecordCount();
      // The payment acts on the current row, so the sale is found by its id first and the loop
      // stops once it has been paid.
      for (int i = 0; i < e->sqlqyVentas.RecordCount(); ++i)
        if (e->sqlqyVentas.MoverA(i) && e->sqlqyVentas.FieldByName(QStringLiteral("id")).AsString() == venta) {
          e->btbtnPagarClick();
          break;
        }
      e->hide();
      return int(mrCancel);
    }
    if (auto* c = qobject_cast<TfrmCobrar*>(&d)) {
      d.show();
      QCoreApplication::processEvents();
      PagarEnEfectivo(*c, "100");
      pagado = true;
      const int r = d.result();
      d.hide();
      return r;
    }
    return int(mrCancel);
  });
  ventana->Accion(QStringLiteral("actExtractoCliente"))->trigger();
  ASSERT_TRUE(pagado) << filasExtracto << " " << Textos().toStdString();
  // The database is checked before the tab, so a payment that failed is not taken for a tab that
  // was not refreshed.
  ASSERT_DOUBLE_EQ(
      ObtenerValorQueryDesdeFS(QStringLiteral("SELECT rTotSaldo FROM Ventas WHERE id=") + QuotedStr(venta)).toDouble(),
      0)
      << Textos().toStdString();
  // The tab read the sale again: nothing owed now.
  ASSERT_EQ(Filas(), 1);
  EXPECT_DOUBLE_EQ(ventana->sqlqyVentas.FieldByName(QStringLiteral("rTotSaldo")).AsFloat(), 0);
}

TEST_F(PestanaVentasGanchos, ElServidorHTTPDesdeSuHiloListaUnaVentaGuardadaEntretanto) {
  Mostrar();
  // The tab is seen empty before the sale is inserted, so sale 301 can only come from the refresh
  // asked for by the other thread.
  ASSERT_EQ(Filas(), 0);
  Insertar(TVentaPrueba(301));
  const std::shared_ptr<TVentanaPrincipalHTTP> http = VentanaPrincipalHTTPInstalada();
  ASSERT_NE(http, nullptr);
  std::atomic<bool> listo{false};
  std::thread ruta([&] {
    http->btnMostrarVentasClick();
    listo = true;
  });
  // qWaitFor keeps this thread's event loop running, so work handed over by the other thread can
  // be done here. Joining straight away could leave both threads waiting for each other.
  const bool termino = QTest::qWaitFor([&] { return listo.load(); }, 10000);
  // Joined before the ASSERT, because returning from the test with a joinable std::thread would
  // end the process.
  ruta.join();
  ASSERT_TRUE(termino);
  EXPECT_EQ(Numeros(), QStringList{QStringLiteral("301")});
}

TEST_F(PestanaVentasGanchos, SinMesasLaColumnaMesaSeOcultaTambienTrasRecargar) {
  Insertar(TVentaPrueba(501).EnMesa(QStringLiteral("Mesa 4")));
  iCantidadDeMesas = 0;
  // The new table count reaches the grid only through this call.
  ventana->ConfigurarInterfaz();
  ASSERT_GT(Grilla().CantidadColumnas(), kColumnaMesaVentas);
  // The column keeps its place and title and is only hidden, so the indexes of the other columns
  // do not shift.
  EXPECT_EQ(Grilla().ColumnaVisible(kColumnaMesaVentas)->Titulo, QStringLiteral("Mesa"));
  EXPECT_TRUE(Grilla().isColumnHidden(kColumnaMesaVentas));
  // Reloading refills the grid, which must not bring the column back.
  Mostrar();
  ASSERT_EQ(Filas(), 1);
  EXPECT_TRUE(Grilla().isColumnHidden(kColumnaMesaVentas));
  // The credit-note link stays in sight.
  EXPECT_EQ(Grilla().ColumnaVisible(kColumnaMesaVentas - 1)->Titulo, QStringLiteral("Venta Asociada"));
  EXPECT_FALSE(Grilla().isColumnHidden(kColumnaMesaVentas - 1));
}

TEST_F(PestanaVentasGanchos, ElTicketDeCambioAceptadoMuestraSuVentaYMarcaLaDevolucion) {
  // Far from the filter's dates: the ticket lists its sale whatever the panel says.
  Insertar(TVentaPrueba(401).DiasAntesDelDia(30));
  // A second sale that must not appear, which shows that the ticket's own sale was selected by its
  // id.
  Insertar(TVentaPrueba(402));
  struct {
    bool Devolucion;
    bool Tipo2;
  } casos[] = {{true, true}, {false, false}};
  for (const auto& c : casos) {
    // Reset in each case, since the first one leaves it at 2 and the second expects it unchanged.
    TipoOperacion = 0;
    QDialog cambio;
    const QString id = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Ventas WHERE idNumDoc=401")).toString();
    // The handler takes its data from dynamic properties of the dialog, so a plain QDialog can
    // stand for the exchange window.
    cambio.setProperty("IdVentaEncontrada", id);
    cambio.setProperty("DevolucionVenta", c.Devolucion);
    ASSERT_TRUE(ventana->Comandos->AlAceptarCambio);
    ventana->Comandos->AlAceptarCambio(&cambio);
    EXPECT_EQ(Numeros(), QStringList{QStringLiteral("401")}) << c.Devolucion;
    EXPECT_EQ(TipoOperacion == 2, c.Tipo2) << c.Devolucion;
  }
}

TEST_F(PestanaVentasGanchos, ElMenuDeLaListaYElDobleClicSinVentanaDeVenta) {
  Insertar(TVentaPrueba(601));
  Mostrar();
  ASSERT_EQ(Filas(), 1);
  QMenu* menu = ventana->Comandos->Menu(QStringLiteral("PopupMenuVentas"));
  ASSERT_NE(menu, nullptr);
  // Emitting the signal by hand stands for the right click. The menu has to open without blocking,
  // or the checks below would never be reached.
  emit Grilla().customContextMenuRequested(QPoint(5, 5));
  QCoreApplication::processEvents();
  EXPECT_TRUE(menu->isVisible());
  menu->hide();
  // Until the sale's window exists the double click only says so in the log.
  ASSERT_FALSE(HayFabricaVentana(QStringLiteral("TfrmVerVentas")));
  ventana->dbgVentasDblClick();
  EXPECT_TRUE(
      m_canal[0]->Textos().join(QLatin1Char('\n')).contains(QStringLiteral("no hay ventana para ver la venta")));
  // The lack of a window goes to the log alone; no message is put in front of the user.
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

}  // namespace
