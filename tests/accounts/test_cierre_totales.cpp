// The closing totals over the fixture's box of every medium.
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"
#include "tools/nube-local/modelo.h"

namespace {

// Runs ActualizarTotales on the fixture's box and compares what it leaves on the closing object,
// and in shared settings such as PuedeVerVentas, with figures worked out by hand. Several tests
// run it twice on the same object, changing movements or settings in between, so a field that the
// second run skips still holds the first run's value. VisibilidadTotales then turns the sales
// permission and the settings into what the screen shows. The pending-documents notice is checked
// through its own function, and the last two tests need no box at all.
class CierreTotales : public EntornoCierre {};

TEST_F(CierreTotales, CadaTotalYElSaldoDeCajaComoCalculadosAMano) {
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  const TCierreCaja& c = *cierre;
  EXPECT_EQ(c.idCaja, kIdCaja);
  // The name serves only the failure message: one loop compares all the fields, and EXPECT lets it
  // go on, so one wrong total does not hide the others.
  const struct {
    const char* nombre;
    double valor, esperado;
  } casos[] = {{"SaldoInicial", c.SaldoInicial, 1000},     {"TotalEfectivo", c.TotalEfectivo, 500},
               {"TotalCobranzasEfectivo", c.TotalCobranzasEfectivo, 200},
               {"TotalCobranzasOtras", c.TotalCobranzasOtras, 50}, {"TotalTarjetas", c.TotalTarjetas, 700},
               {"TotalPosnet", c.TotalPosnet, 60},         {"TotalClover", c.TotalClover, 70},
               {"TotalMercadoPago", c.TotalMercadoPago, 120}, {"TotalCashOutMP", c.TotalCashOutMP, 500},
               {"TotalQRBind", c.TotalQRBind, 30},         {"TotalSuperPos", c.TotalSuperPos, 40},
               {"TotalACredito", c.TotalACredito, 250},    {"TotalGiftCards", c.TotalGiftCards, 45},
               {"TotalPagar22", c.TotalPagar22, 15},       {"TotalPagar23", c.TotalPagar23, 5},
               {"TotalTransferencias", c.TotalTransferencias, 90}, {"TotalCheques", c.TotalCheques, 80},
               {"TotalUnicobros", c.TotalUnicobros, 25},   {"TotalPayway", c.TotalPayway, 35},
               {"TotalMovCaja", c.TotalMovCaja, -100},     {"SaldoCaja", c.SaldoCaja, kSaldoCaja},
               {"SumaVentas", c.SumaVentas(), kSumaVentas}};
  for (const auto& k : casos) EXPECT_DOUBLE_EQ(k.valor, k.esperado) << k.nombre;
  // Two types that sum to 0 give no row; the withdrawal does.
  ASSERT_EQ(c.FilasMovCaja.size(), 1);
  EXPECT_EQ(c.FilasMovCaja.at(0).Tipo, QStringLiteral("Retiro"));
  // This one row carries the whole TotalMovCaja of -100, so the types left out for summing to 0
  // take nothing from the total.
  EXPECT_DOUBLE_EQ(c.FilasMovCaja.at(0).Saldo, -100);
  // The active user-defined kind 22 shows with its description; the inactive 23 does not.
  EXPECT_TRUE(c.PanelPagarVisible[2]);
  // The index is the last digit of the kind, 2 for 22 and 3 for 23. Hiding a panel does not drop
  // its money: kind 23 was still summed to 5 above.
  EXPECT_EQ(c.CaptionPagar[2], QStringLiteral("VALE 22"));
  EXPECT_FALSE(c.PanelPagarVisible[3]);
  EXPECT_EQ(FechaAperturaCaja, ISOAFecha(QStringLiteral("2026-03-10T11:00:00.000Z")));
  EXPECT_TRUE(PuedeVerVentas);
  EXPECT_TRUE(c.TotalesCargados);
  EXPECT_TRUE(m_canal[1]->Contiene(QStringLiteral("Cerrar Caja - Actualizar Totales 7-pagar22")));
  EXPECT_TRUE(m_canal[1]->Contiene(QStringLiteral("Cerrar Caja - Actualizar Totales 15")));
  // The family list of the stock tab.
  EXPECT_TRUE(c.Familias.Active());
}

TEST_F(CierreTotales, UnaCajaSinMovimientosDaTodoCeroYElSaldoInicial) {
  // Without a WHERE this closes every box, so the update finds none open and has to start a new
  // one.
  Ejecutar(QStringLiteral("UPDATE Cajas SET fcierre='2026-03-10T11:30:00.000Z'"));
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_NE(cierre->idCaja, kIdCaja);  // a box with balance 0 was opened
  EXPECT_DOUBLE_EQ(cierre->SaldoCaja, cierre->SaldoInicial);
  EXPECT_DOUBLE_EQ(cierre->SumaVentas(), 0);
  EXPECT_DOUBLE_EQ(cierre->TotalMovCaja, 0);
  EXPECT_TRUE(cierre->FilasMovCaja.isEmpty());
}

TEST_F(CierreTotales, LosMovimientosSumanDondeCorresponde) {
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  const double saldo = cierre->SaldoCaja, ventas = cierre->SumaVentas(), mov = cierre->TotalMovCaja;
  // A cash collection: the collections and the balance only.
  Movimiento(QStringLiteral("EFECTIVO"), 75, {}, IdCliente(QStringLiteral("1")));
  // A gift card: the sales and the balance.
  Movimiento(QStringLiteral("GIFTCARD (99)"), 10, Venta(QStringLiteral("CDO"), 10));
  // A cash-out lowers the balance by its amount.
  Movimiento(QStringLiteral("MERCADO PAGO CASH OUT"), 30, Venta(QStringLiteral("CDO"), 0));
  // The second run counts from the database again instead of adding to the fields: cash
  // collections give 200 + 75 = 275, not 200 + 275. The balance moves by 75 + 10 - 30 = 55.
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_DOUBLE_EQ(cierre->TotalCobranzasEfectivo, 275);
  EXPECT_DOUBLE_EQ(cierre->SaldoCaja, saldo + 75 + 10 - 30);
  EXPECT_DOUBLE_EQ(cierre->SumaVentas(), ventas + 10);
  EXPECT_DOUBLE_EQ(cierre->TotalMovCaja, mov);
}

TEST_F(CierreTotales, UnTotalConCondicionGuardaSuValorMientrasLaCondicionEstaApagada) {
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  // Both conditions go off only after a first run has stored 70 and 120; on a new object the
  // skipped fields would have nothing to keep.
  UsarClover = false;
  mpAccess_token.clear();
  Movimiento(QStringLiteral("CLOVER"), 1, Venta(QStringLiteral("CDO"), 1));
  Movimiento(QStringLiteral("MERCADO PAGO"), 1, Venta(QStringLiteral("CDO"), 1));
  Movimiento(QStringLiteral("DEBITO"), 1, Venta(QStringLiteral("CDO"), 1));
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  // A fresh count would give 71 and 121. The debit card has no such condition, so its total does
  // move, from 700 to 701.
  EXPECT_DOUBLE_EQ(cierre->TotalClover, 70);
  EXPECT_DOUBLE_EQ(cierre->TotalMercadoPago, 120);
  EXPECT_DOUBLE_EQ(cierre->TotalTarjetas, 701);
  // The sales permission alone does not show this panel, so the kept 70 stays off the screen while
  // UsarClover is off.
  EXPECT_FALSE(VisibilidadTotales(true).pnlClover);
}

TEST_F(CierreTotales, SinVerVentasSeOcultanVentasSaldoSobranteEInformes) {
  // The permission has to be denied before the update, because that run is what refreshes
  // PuedeVerVentas.
  NegarPermiso(QStringLiteral("actVerVentas"));
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_FALSE(PuedeVerVentas);
  const TVisibilidadCierre sin = VisibilidadTotales(PuedeVerVentas);
  EXPECT_FALSE(sin.PnlTotales);
  EXPECT_FALSE(sin.pnlTotal);
  EXPECT_FALSE(sin.lblFaltante);
  EXPECT_FALSE(sin.btnInformes);
  EXPECT_FALSE(sin.pnlGiftCards);
  // This check box goes against the rest: it shows when the sales may not be seen and hides when
  // they may.
  EXPECT_TRUE(sin.chkImprimirInformeFinancieroPorFamilias);
  const TVisibilidadCierre con = VisibilidadTotales(true);
  EXPECT_TRUE(con.PnlTotales && con.btnInformes && con.lblFaltante && con.pnlGiftCards);
  EXPECT_FALSE(con.chkImprimirInformeFinancieroPorFamilias);
}

TEST_F(CierreTotales, UnaConsultaQueFallaTerminaLaActualizacionConSuError) {
  // The missing table breaks a query halfway through the run, after the cash sum and before the
  // credit one.
  Ejecutar(QStringLiteral("DROP TABLE TiposCondPago"));
  EXPECT_ANY_THROW(cierre->ActualizarTotales());
  EXPECT_FALSE(cierre->TotalesCargados);
  // The sums before the failing one were computed; the later ones kept their value.
  EXPECT_DOUBLE_EQ(cierre->TotalEfectivo, 500);
  // The fixture's credit total is 250, so 0 shows that its sum was never reached. TotalesCargados
  // stays false to tell such a half-filled object from a complete one.
  EXPECT_DOUBLE_EQ(cierre->TotalACredito, 0);
}

TEST_F(CierreTotales, ElAvisoDePendientesCuentaCAEAOPSPSegunElPais) {
  EXPECT_FALSE(AvisoDocumentosPendientes().Visible);
  // The caption is filled in even while the notice is hidden, so Visible alone decides whether
  // there is something pending.
  EXPECT_EQ(AvisoDocumentosPendientes().Caption, QStringLiteral("Hay CAEA pendientes"));
  Venta(QStringLiteral("CDO"), 10, -1, QStringLiteral("FCB"), QStringLiteral("idpvcaea"), QStringLiteral("7"));
  EXPECT_TRUE(AvisoDocumentosPendientes().Visible);
  sPais = QStringLiteral("Panama");
  EXPECT_EQ(AvisoDocumentosPendientes().Caption, QStringLiteral("Hay PSP pendientes"));
  // The CAEA sale is still stored, but under this country only PSP documents count, so the notice
  // goes away until one is added.
  EXPECT_FALSE(AvisoDocumentosPendientes().Visible);
  Venta(QStringLiteral("CDO"), 10, -1, QStringLiteral("PSP"));
  EXPECT_TRUE(AvisoDocumentosPendientes().Visible);
}

TEST(ModeloCierre, CajasMovimientosYBilletesSeSincronizanEnAmbosSentidos) {
  for (const char* t : {"Cajas", "MovCaja", "BilletesXMovCaja"}) {
    const TTablaModelo* m = BuscarTablaModelo(QLatin1String(t));
    // ASSERT stops here when the table is not in the model, before the null pointer is read.
    ASSERT_NE(m, nullptr) << t;
    EXPECT_EQ(m->TipoSincro, 3) << t;
  }
}

TEST(PanelesCierre, CadaPanelAbreSuMedio) {
  EXPECT_EQ(TipoDetallePanel(QStringLiteral("pnlClover")), 7);
  EXPECT_EQ(TipoDetallePanel(QStringLiteral("pnlTarjetas")), 0);
  EXPECT_EQ(TipoDetallePanel(QStringLiteral("pnlPagar24")), 17);
  // 0 is a real kind, that of the cards, so a panel without a detail answers -1 and must not be
  // tested against zero.
  EXPECT_EQ(TipoDetallePanel(QStringLiteral("pnlEfectivo")), -1);
}

}  // namespace
