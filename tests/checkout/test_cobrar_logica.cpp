// The payment window's logic without the window: the media offered, the keys, opening and
// confirming, the recalculation and adding lines (amount rules, merging, prompts, providers).
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/ufiltroimporte.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/pago_prueba.h"

#include <gtest/gtest.h>

namespace {

// Presente lets a test unplug the pad while the connector and the pad object stay in place.
class PinPadPrueba : public TPinPad {
public:
  bool Presente = true;
  bool IsPresent() override { return Presente; }
};
// Pad is empty until a test fills it, which gives two different situations: a connector with no
// pad at all, and one whose pad says it is not present. The connector keeps ownership; PinPad
// hands out a plain pointer that is valid as long as Pad is.
class SiTefPrueba : public TCliSiTefConnector {
public:
  std::unique_ptr<PinPadPrueba> Pad;
  TPinPad* PinPad() override { return Pad.get(); }
};

// Looks for the exact caption in the list of media, so a caption that differs in one character
// counts as not offered.
bool Ofrece(const TCobrarLogica& l, const char* Medio) { return l.cbMediosDePago.Items.contains(QString::fromUtf8(Medio)); }

class CobrarLogica : public EntornoPago {};

TEST_F(CobrarLogica, MediosOfrecidosEnOrdenConLosMediosDeUsuarioTrasEfectivo) {
  auto l = LogicaMostrada(Currency(1000));
  // The whole list is compared, so the order matters: the user's own media come right after
  // Efectivo and before the built-in card, cheque and transfer.
  const QStringList esperado = {QStringLiteral("Efectivo"),      QStringLiteral("TICKET CANASTA"), QStringLiteral("VALE EMPLEADO"),
                                QStringLiteral("Tarjeta"),       QStringLiteral("Cheque"),         QStringLiteral("Transferencia")};
  EXPECT_EQ(l->cbMediosDePago.Items, esperado);
  EXPECT_EQ(l->lblInfo, QStringLiteral("Efectivo (F5) - Tarjeta (F6)"));
  EXPECT_EQ(l->NombrePagar20, QStringLiteral("VALE EMPLEADO"));
  EXPECT_EQ(l->cbTarjetas.Items, (QStringList{QStringLiteral("MASTER CREDITO"), QStringLiteral("VISA DEBITO")}));
}

// Three openings of the window over settings that grow step by step. The list of media is built
// when the window is shown, so each change of settings needs a new LogicaMostrada to be seen.
TEST_F(CobrarLogica, LosProveedoresSeOfrecenSoloConSusAjustesYSuVentana) {
  mpAccess_token = QStringLiteral("TOKEN");
  // "<Ninguna>" is a text that means no device. It is not empty, so a plain check for emptiness
  // would offer Point by mistake; the second opening checks that it does not.
  mpPointPlusDevice = QStringLiteral("<Ninguna>");
  TerminalBacPOSID = QStringLiteral("  ");
  {
    auto l = LogicaMostrada(Currency(1000));
    // The token is set but no provider window is installed yet, and that alone keeps the medium
    // out.
    EXPECT_FALSE(Ofrece(*l, "Mercado Pago (QR)")) << "sin su ventana";
  }
  // From here the windows exist, so whatever is still left out is left out because of its settings
  // or its connector.
  ventanas->Instaladas = {TVentanaProveedor::MercadoPagoQR, TVentanaProveedor::MPPointPlus, TVentanaProveedor::CliSiTef,
                          TVentanaProveedor::BAC, TVentanaProveedor::Clover};
  auto sitef = std::make_shared<SiTefPrueba>();
  AsignarConectorCliSiTef(sitef);
  {
    auto l = LogicaMostrada(Currency(1000));
    EXPECT_TRUE(Ofrece(*l, "Mercado Pago (QR)"));
    EXPECT_FALSE(Ofrece(*l, "Mercado Pago (Point Plus/Smart)"));
    EXPECT_FALSE(Ofrece(*l, "PinPad - Fiserv")) << "un conector sin PIN pad";
    EXPECT_FALSE(Ofrece(*l, "BAC")) << "un terminal en blanco";
    EXPECT_FALSE(Ofrece(*l, "Clover - Fiserv")) << "sin conector";
    EXPECT_EQ(l->lblInfo, QStringLiteral("Efectivo (F5) - Tarjeta (F6) - Mercado Pago QR (F7)"));
  }
  // The pad, the terminal and the device arrive together, and the three media appear at the next
  // opening.
  sitef->Pad = std::make_unique<PinPadPrueba>();
  TerminalBacPOSID = QStringLiteral("T1");
  mpPointPlusDevice = QStringLiteral("PAX_A910__123");
  {
    auto l = LogicaMostrada(Currency(1000));
    EXPECT_TRUE(Ofrece(*l, "PinPad - Fiserv"));
    EXPECT_TRUE(Ofrece(*l, "BAC"));
    EXPECT_TRUE(l->lblInfo.endsWith(QStringLiteral(" - Mercado Pago Point (F8)")));
    EXPECT_EQ(l->cbMediosDePago.Items.last(), QStringLiteral("BAC"));
  }
  sitef->Pad->Presente = false;
  // The connector and its pad object are still there; the pad's own answer is enough to withdraw
  // the medium.
  EXPECT_FALSE(Ofrece(*LogicaMostrada(Currency(1000)), "PinPad - Fiserv"));
}

TEST_F(CobrarLogica, SinTiposDeTarjetaNoHayTarjetaNiCloverNiPinPad) {
  // Types 1 and 2 are the card payment types, and turning them off leaves no card to charge with.
  // The connectors below are ready on purpose, so the missing media can only be due to the card
  // types.
  Ejecutar(QStringLiteral("UPDATE Tiposcondpago SET bactivo='F' WHERE itipo IN (1,2)"));
  ventanas->Instaladas = {TVentanaProveedor::Clover, TVentanaProveedor::CliSiTef};
  // Answers that it is connected and ready, so its state cannot be the reason for Clover being
  // left out. The other methods are there because the interface requires them.
  struct CloverPrueba : TCloverConnector {
    bool Conectado() const override { return true; }
    bool Listo() const override { return true; }
    void MostrarTexto(const QString&) override {}
    QString MerchantId() const override { return {}; }
    QString MerchantName() const override { return {}; }
    QString Modelo() const override { return {}; }
    QString Serial() const override { return {}; }
    void Cerrar() override {}
  };
  AsignarConectorClover(std::make_shared<CloverPrueba>());
  auto sitef = std::make_shared<SiTefPrueba>();
  sitef->Pad = std::make_unique<PinPadPrueba>();
  AsignarConectorCliSiTef(sitef);
  auto l = LogicaMostrada(Currency(1000));
  EXPECT_FALSE(Ofrece(*l, "Tarjeta"));
  EXPECT_FALSE(Ofrece(*l, "Clover - Fiserv"));
  EXPECT_FALSE(Ofrece(*l, "PinPad - Fiserv"));
  // The hint line follows the media offered, so the F9 shortcut goes away together with its
  // medium.
  EXPECT_FALSE(l->lblInfo.contains(QStringLiteral("F9")));
}

TEST_F(CobrarLogica, F6RecorreLosTiposDeTarjetaYVuelveAlPrimero) {
  auto l = LogicaMostrada(Currency(1000));
  EXPECT_EQ(l->cbMediosDePago.Texto(), QStringLiteral("Efectivo"));
  // The first press selects the card medium and lands on the debit card, although the drop-down
  // lists MASTER CREDITO first. Later presses move on to the next card, and the plans are shown or
  // hidden to match it.
  l->actTarjetaExecute();
  EXPECT_EQ(l->cbMediosDePago.Texto(), QStringLiteral("Tarjeta"));
  EXPECT_EQ(l->cbTarjetas.Texto(), QStringLiteral("VISA DEBITO"));
  EXPECT_FALSE(l->cbCuotas.Visible) << "the debit card has no plans";
  l->actTarjetaExecute();
  EXPECT_EQ(l->cbTarjetas.Texto(), QStringLiteral("MASTER CREDITO"));
  EXPECT_TRUE(l->cbCuotas.Visible);
  EXPECT_EQ(l->cbCuotas.Items, (QStringList{QStringLiteral("1 Cuota(s)"), QStringLiteral("3 Cuota(s)")}));
  l->actEfectivoExecute();
  EXPECT_EQ(l->cbMediosDePago.Texto(), QStringLiteral("Efectivo"));
  EXPECT_FALSE(l->pnlTarjetasVisible);
  // The shortcut of a medium that is not offered must leave the current selection alone rather
  // than select nothing.
  l->actMPQRExecute();  // not offered: nothing changes
  EXPECT_EQ(l->cbMediosDePago.Texto(), QStringLiteral("Efectivo"));
}

TEST(FiltroImporte, TeclasDelImporte) {
  // The separator is taken from the running locale, so the table holds with a comma as well as
  // with a point.
  const QString s(SeparadorDecimal());
  // Esperado is the character that reaches the edit, which may differ from the key pressed;
  // nullopt means the key is swallowed. A separator typed into an empty edit gives "0", and after
  // "0" either separator key gives the local one. A second separator is dropped. The minus passes
  // only where Menos allows it and the text has none yet, and backspace and Enter go through as
  // they are.
  struct Caso {
    QString Texto;
    QChar Tecla;
    bool Menos;
    std::optional<QChar> Esperado;
  } casos[] = {
      {QString(), QLatin1Char(','), false, QLatin1Char('0')},
      {QString(), QLatin1Char('.'), true, QLatin1Char('0')},
      {QStringLiteral("0"), QLatin1Char('.'), false, SeparadorDecimal()},
      {QStringLiteral("0") + s + QStringLiteral("5"), QLatin1Char(','), false, std::nullopt},
      {QStringLiteral("12"), QLatin1Char('7'), false, QLatin1Char('7')},
      {QStringLiteral("12"), QLatin1Char('a'), true, std::nullopt},
      {QStringLiteral("12"), QLatin1Char('\b'), false, QLatin1Char('\b')},
      {QStringLiteral("12"), QLatin1Char('-'), false, std::nullopt},
      {QStringLiteral("12"), QLatin1Char('-'), true, QLatin1Char('-')},
      {QStringLiteral("-12"), QLatin1Char('-'), true, std::nullopt},
      {QStringLiteral("12"), QLatin1Char('\r'), true, QLatin1Char('\r')},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE((c.Texto + QStringLiteral(" + ") + c.Tecla).toStdString());
    EXPECT_EQ(FiltrarTeclaImporte(c.Texto, c.Tecla, c.Menos), c.Esperado);
  }
}

TEST(FiltroImporte, MontosRapidosDelMovimientoDeCajaYBilletes) {
  QString t;
  // The text is both the running sum and its display: 10, then 20, then 70, written with two
  // decimals. The first call starts from an empty text, which counts as zero.
  t = SumarMontoRapido(t, QStringLiteral("10"));
  t = SumarMontoRapido(t, QStringLiteral("10"));
  t = SumarMontoRapido(t, QStringLiteral("50"));
  EXPECT_EQ(t, QStringLiteral("70") + SeparadorDecimal() + QStringLiteral("00"));
  QString captions[4] = {QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500"), QStringLiteral("1000")};
  // The four values of the setting replace the four captions in order, and 200.5 loses its
  // decimals to become "200".
  CaptionsBilletes(QStringLiteral("[100, 200.5, 1000, 2000]"), captions);
  EXPECT_EQ(captions[1], QStringLiteral("200"));
  EXPECT_EQ(captions[2], QStringLiteral("1000"));
  EXPECT_EQ(captions[3], QStringLiteral("2000"));
  // A setting that is not valid JSON leaves the captions as they were.
  CaptionsBilletes(QStringLiteral("[no es json"), captions);
  EXPECT_EQ(captions[0], QStringLiteral("100"));
}

TEST_F(CobrarLogica, MontoRapidoReemplazaElTotalOLeSumaConCeroDecimales) {
  Billetes = QStringLiteral("[100, 200.5, 1000, 2000]");
  // The number of decimals is a global, so its value is kept here and put back at the end for the
  // tests that follow.
  const int decimales = iCantidadDecimales;
  iCantidadDecimales = 2;
  {
    auto l = LogicaMostrada(Currency(850));
    EXPECT_EQ(l->btnMonto[1], QStringLiteral("200"));
    l->btnMontoClick(0);
    // With two decimals the note replaces the pre-filled 850: the amount becomes 100.
    EXPECT_EQ(l->edtTotal, CurrencyATextoConMiles(2, Currency(100)));
  }
  iCantidadDecimales = 0;
  {
    auto l = LogicaMostrada(Currency(850));
    l->btnMontoClick(0);
    // With no decimals the note is added to what is already there: 850 + 100 = 950.
    EXPECT_EQ(l->edtTotal, CurrencyATextoConMiles(2, Currency(950)));
  }
  iCantidadDecimales = decimales;
}

TEST_F(CobrarLogica, GiftCardAbreConSuRenglonSinBotonYElResto) {
  auto l = NuevaLogica(Currency(1000));
  // The gift card amount has to be set before FormShow, which turns it into a payment line. That
  // is why this test uses NuevaLogica and shows the window itself.
  l->ImporteGiftCard = Currency(300);
  l->FormShow();
  Procesar();
  ASSERT_EQ(l->Renglones().size(), 1u);
  // The cashier cannot remove the gift card's line; the rest, 1000 - 300 = 700, is what the amount
  // edit offers.
  EXPECT_FALSE(l->Renglones()[0]->ConBotonEliminar);
  EXPECT_EQ(l->Renglones()[0]->Pago->Tipo, MedioPago::GiftCard);
  EXPECT_DOUBLE_EQ(TextoAFloatDef(l->edtTotal, -1), 700);
  EXPECT_EQ(principal.Estados, std::vector<int>{2});
}

TEST_F(CobrarLogica, ConfirmarRedondeaADosDecimales) {
  auto l = LogicaMostrada(Currency(1000));
  // 999.90 is ten cents short, so the window stays open (ModalResult 0), shows the message and
  // offers the missing 0.10.
  AgregarPago(MedioPago::Tarjeta, 999.90);
  l->actGrabarExecute();
  EXPECT_EQ(l->ModalResult, 0);
  ASSERT_FALSE(mensajes.empty());
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("Todavía no se alcanzó el importe total (")));
  EXPECT_DOUBLE_EQ(TextoAFloatDef(l->edtTotal, -1), 0.10);
  Tarjetas.Clear();
  // 999.996 rounds to 1000.00 at two decimals and counts as full payment. Comparing the raw values
  // would leave the window open over less than half a cent.
  AgregarPago(MedioPago::Tarjeta, 999.996);
  l->actGrabarExecute();
  EXPECT_EQ(l->ModalResult, 1);
}

TEST_F(CobrarLogica, PagoPreseleccionadoAgregaSuLineaYConfirma) {
  // The choice made before opening is enough: showing the window adds the line and confirms it
  // without a click. The plan of three instalments carries a 15 % surcharge, so the 1000 are
  // charged as 1150 in TotalConCoeficiente.
  venta->MedioDePagoPreseleccionado = QStringLiteral("Tarjeta");
  venta->TarjetaPreseleccionada = kIdCredito;
  venta->CuotasPreseleccionadas = 3;
  auto l = LogicaMostrada(Currency(1000));
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Nombre, QStringLiteral("MASTER CREDITO"));
  EXPECT_EQ(Tarjetas[0]->idCuotas, kIdCuota3);
  EXPECT_DOUBLE_EQ(Tarjetas[0]->TotalConCoeficiente, 1150);
  EXPECT_EQ(l->ModalResult, 1);
}

// --- The recalculation ---

TEST_F(CobrarLogica, BonificacionEfectivoConUnaSolaLinea) {
  auto l = NuevaLogica(Currency(1000));
  // The percentage and its caption are set between creating the logic and showing it, so that they
  // are in place from the first recalculation.
  l->PorcentajeBonificacionEfectivo = Currency(10);
  venta->LeyendaPromocionEfectivo = QStringLiteral("10% OFF EFECTIVO");
  l->FormShow();
  Procesar();
  // The 10 % comes off the total, not off the pending balance: 1000 becomes 900 and the difference
  // of 100 is kept in the global ImporteBonificacionEfectivo.
  Agregar(*l, QStringLiteral("Efectivo"), 1000);
  EXPECT_EQ(l->Total, Currency(900));
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(ImporteBonificacionEfectivo, Currency(100));
  EXPECT_TRUE(l->lblDescripcionPagoVisible);
  EXPECT_EQ(l->lblDescripcionPago, QStringLiteral("10% OFF EFECTIVO"));
  EXPECT_TRUE(l->AplicaBonificacionEfectivo);
  // A second line ends the bonus.
  AgregarPago(MedioPago::Tarjeta, 10);
  l->RecalcularPagos();
  EXPECT_EQ(l->Total, Currency(1000));
  EXPECT_EQ(ImporteBonificacionEfectivo, Currency());
  EXPECT_FALSE(l->lblDescripcionPagoVisible);
  EXPECT_FALSE(l->AplicaBonificacionEfectivo);
}

// The notes handed over above the total before the bonus stay on the cash line and give change;
// the pre-filled total (or less) is taken as the discounted total paid exactly.
TEST_F(CobrarLogica, BonificacionEfectivoConservaLosBilletesEntregadosPorEncimaDelTotal) {
  // Total, Linea, Billetes and Vuelto are the values after the bonus. For 3200 paid with 10000,
  // the total and the cash line go down to 2880, the notes stay at 10000 and the change is 10000 -
  // 2880 = 7120. With 3200 handed over, the notes come down to 2880 too and there is no change.
  struct Caso {
    double Venta, Entregado;
    double Total, Linea, Billetes, Vuelto;
  } casos[] = {
      {1000, 1000, 900, 900, 900, 0},
      {3200, 10000, 2880, 2880, 10000, 7120},
      {3200, 3200, 2880, 2880, 2880, 0},
      {14575, 20000, 13117.5, 13117.5, 20000, 6882.5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Venta << " con " << c.Entregado);
    // Tarjetas is shared by every window logic, so the payment of the previous case has to go
    // before a new one is created.
    Tarjetas.Clear();
    auto l = NuevaLogica(Currency::DesdeDouble(c.Venta));
    l->PorcentajeBonificacionEfectivo = Currency(10);
    l->FormShow();
    Procesar();
    Agregar(*l, QStringLiteral("Efectivo"), c.Entregado);
    ASSERT_EQ(Tarjetas.Count(), 1);
    EXPECT_EQ(l->Total, Currency::DesdeDouble(c.Total));
    EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, c.Linea);
    EXPECT_DOUBLE_EQ(Tarjetas[0]->TotalBilletes, c.Billetes);
    EXPECT_EQ(l->Vuelto, Currency::DesdeDouble(c.Vuelto));
    // The stored change and the one calculated on request must agree, and the label must show that
    // same figure.
    EXPECT_EQ(l->CalcularVuelto(), Currency::DesdeDouble(c.Vuelto));
    EXPECT_TRUE(l->lblVuelto.endsWith(FormatearCurrency(Currency::DesdeDouble(c.Vuelto)))) << l->lblVuelto.toStdString();
    ASSERT_EQ(l->Renglones().size(), 1u);
    EXPECT_TRUE(l->Renglones()[0]->Texto().endsWith(
        QStringLiteral(" (pagó con ") + AgregarSimboloMoneda(FormatearCurrency(Currency::DesdeDouble(c.Billetes))) + QLatin1Char(')')))
        << l->Renglones()[0]->Texto().toStdString();
    // Recalculating again changes nothing: the notes are not lost on a later run.
    l->RecalcularPagos();
    EXPECT_DOUBLE_EQ(Tarjetas[0]->TotalBilletes, c.Billetes);
    EXPECT_EQ(l->Vuelto, Currency::DesdeDouble(c.Vuelto));
  }
  // Cash and card: no bonus, the notes handed over kept, the change on the whole total.
  Tarjetas.Clear();
  auto l = NuevaLogica(Currency(3200));
  l->PorcentajeBonificacionEfectivo = Currency(10);
  l->FormShow();
  Procesar();
  // The card goes first and takes 1200, which leaves 2000 for the cash line. The 5000 handed over
  // then give 3000 of change.
  Agregar(*l, QStringLiteral("Tarjeta"), 1200);
  Agregar(*l, QStringLiteral("Efectivo"), 5000);
  ASSERT_EQ(Tarjetas.Count(), 2);
  EXPECT_FALSE(l->AplicaBonificacionEfectivo);
  EXPECT_EQ(l->Total, Currency(3200));
  EXPECT_DOUBLE_EQ(Tarjetas[1]->TotalBilletes, 5000);
  EXPECT_DOUBLE_EQ(Tarjetas[1]->Total, 2000);
  EXPECT_EQ(l->Vuelto, Currency(3000));
}

TEST_F(CobrarLogica, BonificacionDebitoSoloCuandoCubreElTotalYEfectivoPrimero) {
  // The debit bonus depends on the debit line covering the sale. 1000 out of 1000 earns 5 %, so
  // the total is 950 with a coefficient of 0.95; 500 leaves the total untouched.
  struct Caso {
    double Debito;
    bool Aplica;
  } casos[] = {{1000, true}, {500, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Debito);
    Tarjetas.Clear();
    auto l = NuevaLogica(Currency(1000));
    l->PorcentajeBonificacionDebito = Currency(5);
    // d refers to the line inside the shared list, so what the recalculation writes can be read
    // back through it. iTipo 1 marks the card as debit, and it has to be set before
    // RecalcularPagos runs.
    TTarjetas& d = AgregarPago(MedioPago::Tarjeta, c.Debito);
    d.iTipo = 1;
    l->RecalcularPagos();
    EXPECT_EQ(l->AplicaBonificacionDebito, c.Aplica);
    if (c.Aplica) {
      EXPECT_EQ(l->Total, Currency(950));
      EXPECT_DOUBLE_EQ(d.Coeficiente, 0.95);
      EXPECT_DOUBLE_EQ(d.TotalConCoeficiente, 950);
      EXPECT_EQ(ImporteBonificacionDebito, Currency(50));
    } else {
      EXPECT_EQ(l->Total, Currency(1000));
    }
  }
  Tarjetas.Clear();
  auto l = NuevaLogica(Currency(1000));
  // Both percentages are set, and the kind of the single payment decides which one counts. The
  // cash line takes its 20 %, giving 800, and the debit bonus stays off.
  l->PorcentajeBonificacionEfectivo = Currency(20);
  l->PorcentajeBonificacionDebito = Currency(10);
  TTarjetas& e = AgregarPago(MedioPago::Efectivo, 1000);
  // A line added by hand does not go through the window, so the notes handed over are filled in
  // here as the window would do it.
  e.TotalBilletes = 1000;
  l->RecalcularPagos();
  EXPECT_TRUE(l->AplicaBonificacionEfectivo);
  EXPECT_FALSE(l->AplicaBonificacionDebito);
  EXPECT_EQ(l->Total, Currency(800));
}

TEST_F(CobrarLogica, PromocionPorMedioSeConservaConDebitoYSeQuitaConCredito) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"));
  // The promotion is restricted to cash and debit, so the medium selected in the window decides
  // whether it stays on the line.
  r->sMediosPago = QStringLiteral("efectivo, debito");
  // The promotions engine gives the line its promotion on every run.
  venta->Ganchos.AplicarPromociones = [r] { r->SetidPromocion(QStringLiteral("PROMO-1")); };
  auto l = LogicaMostrada(Currency(1000));
  // Checked first because, without a promotion tied to a payment medium, the rest of the test
  // would pass through none of the code it is about.
  ASSERT_TRUE(l->HayPromocionesPorMedioDePago);
  l->actTarjetaExecute();  // VISA DEBITO
  Procesar();
  EXPECT_EQ(r->idPromocion(), QStringLiteral("PROMO-1"));
  EXPECT_FALSE(l->PromocionQuitada);
  l->actTarjetaExecute();  // MASTER CREDITO
  Procesar();
  // The hook sets the promotion again on each run, so an empty id shows that the window took it
  // off after the engine had run.
  EXPECT_TRUE(r->idPromocion().isEmpty());
  EXPECT_TRUE(l->PromocionQuitada);
  // The removal changes the price of the sale, so the main window has to be told to show its
  // totals again.
  EXPECT_GE(principal.MostrarTotalesLlamado, 1);
}

TEST_F(CobrarLogica, EfectivoEntregadoDaVueltoYElAfiliadoConservaLoIngresado) {
  {
    auto l = LogicaMostrada(Currency(850));
    Agregar(*l, QStringLiteral("Efectivo"), 1000);
    ASSERT_EQ(Tarjetas.Count(), 1);
    // The line keeps what the sale takes, 850, and the notes are held apart in TotalBilletes; the
    // change is 1000 - 850 = 150.
    EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, 850);
    EXPECT_DOUBLE_EQ(Tarjetas[0]->TotalBilletes, 1000);
    EXPECT_EQ(l->Vuelto, Currency(150));
    EXPECT_DOUBLE_EQ(TextoAFloatDef(l->edtTotal, -1), 0);
    EXPECT_EQ(l->ModalResult, 0) << "the window stays open without the cash machine";
  }
  Tarjetas.Clear();
  // With an affiliate on the sale the cash line is not cut down to the total: 1000 against a sale
  // of 850 stays at 1000.
  venta->CodigoAfiliado = QStringLiteral("AF-1");
  auto l = NuevaLogica(Currency(850));
  TTarjetas& e = AgregarPago(MedioPago::Efectivo, 1000);
  e.TotalBilletes = 1000;
  l->RecalcularPagos();
  EXPECT_DOUBLE_EQ(e.Total, 1000);
}

// --- Adding lines ---

TEST_F(CobrarLogica, EfectivoSeFusionaEnUnaLinea) {
  auto l = LogicaMostrada(Currency(1000));
  Agregar(*l, QStringLiteral("Efectivo"), 500);
  Agregar(*l, QStringLiteral("Efectivo"), 200);
  // The second cash amount is added to the existing line: 500 + 200 = 700, with one line, one row
  // and 300 still to pay.
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, 700);
  EXPECT_EQ(l->Renglones().size(), 1u);
  // RenglonEfectivo points at a row owned by Renglones, so it is good only while that row exists.
  EXPECT_EQ(l->RenglonEfectivo, l->Renglones()[0].get());
  EXPECT_DOUBLE_EQ(TextoAFloatDef(l->edtTotal, -1), 300);
}

TEST_F(CobrarLogica, TarjetaRespetaElSaldoPendiente) {
  auto l = LogicaMostrada(Currency(1000));
  l->actTarjetaExecute();
  // The empty name keeps the medium that F6 has just selected, here a card.
  Agregar(*l, {}, 1200);
  EXPECT_EQ(Tarjetas.Count(), 0);
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("El monto ingresado es mayor al saldo pendiente."));
  // After the refusal the edit goes back to the pending balance, so the cashier can press add
  // again without retyping.
  EXPECT_DOUBLE_EQ(TextoAFloatDef(l->edtTotal, -1), 1000);
  // Half a cent above the balance is within the rounding and is accepted, but the line is stored
  // with the balance of 1000 and not with the amount typed.
  l->edtTotalChange(QStringLiteral("1000") + SeparadorDecimal() + QStringLiteral("005"));
  l->btnAgregarClick();
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, 1000);
  EXPECT_TRUE(l->btnAgregarEnabled);
  Agregar(*l, QStringLiteral("Efectivo"), 0);
  EXPECT_EQ(mensajes.back().Texto, QStringLiteral("El monto no puede ser cero."));
}

TEST_F(CobrarLogica, DigitosDeTarjetaYNumeroDeChequeSePreguntanHastaSerValidos) {
  bPedirNumerosTarjeta = true;
  auto l = LogicaMostrada(Currency(1000));
  // The scripted answers are used up in order, one per question. "12a4" has a letter and "123" is
  // too short, so the prompt comes back until "4321": three questions for one card.
  textos = {QStringLiteral("12a4"), QStringLiteral("123"), QStringLiteral("4321")};
  l->actTarjetaExecute();
  Agregar(*l, {}, 100);
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Resultado.UltimosDigitos, QStringLiteral("4321"));
  EXPECT_EQ(preguntas.size(), 3u);
  EXPECT_TRUE(l->Renglones()[0]->ConDigitos);
  // The cheque number goes the same way: 37 characters are too many and blanks count as empty, so
  // "0012" is the third answer and the sixth question in total. It is kept as text, with its
  // leading zeros.
  textos = {QString(37, QLatin1Char('1')), QStringLiteral("   "), QStringLiteral("0012")};
  Agregar(*l, QStringLiteral("Cheque"), 100);
  ASSERT_EQ(Tarjetas.Count(), 2);
  EXPECT_EQ(Tarjetas[1]->Referencia, QStringLiteral("0012"));
  EXPECT_EQ(preguntas.size(), 6u);
  // nullopt stands for the cashier cancelling the prompt, which is different from accepting it
  // with an empty text as further down.
  textos = {std::nullopt};
  Agregar(*l, QStringLiteral("Cheque"), 100);
  EXPECT_EQ(Tarjetas.Count(), 2) << "a cancelled prompt adds nothing";
  bPedirNumerosTarjeta = false;
  textos = {QString()};
  Agregar(*l, QStringLiteral("Cheque"), 100);
  EXPECT_EQ(Tarjetas.Count(), 3) << "an empty number is accepted when numbers are not asked for";
}

TEST_F(CobrarLogica, MercadoPagoQRQueCubreLaVentaConfirmaLaVentana) {
  mpAccess_token = QStringLiteral("TOKEN");
  ventanas->Instaladas = {TVentanaProveedor::MercadoPagoQR};
  // The answer of the provider's window is prepared in advance. Its payment id has to reach the
  // payment line and also ReferenciaPago.
  TRespuestaVentanaProveedor r;
  r.IdPago = QStringLiteral("PAGO-77");
  ventanas->Respuestas[TVentanaProveedor::MercadoPagoQR] = r;
  auto l = LogicaMostrada(Currency(1000));
  Agregar(*l, QStringLiteral("Mercado Pago (QR)"), 1000);
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Referencia, QStringLiteral("PAGO-77"));
  EXPECT_EQ(l->ReferenciaPago, QStringLiteral("PAGO-77"));
  // The request carries the id of the sale as its external reference, which ties the provider's
  // payment to this sale.
  EXPECT_EQ(ventanas->Pedidos.back().second.ReferenciaExterna, l->IdVenta);
  // The payment covers the 1000, so the window confirms by itself, unlike a cash payment, which
  // leaves it open.
  EXPECT_EQ(l->ModalResult, 1);
}

TEST_F(CobrarLogica, DuranteUnCambioLosProveedoresNoAgreganNada) {
  mpAccess_token = QStringLiteral("TOKEN");
  mpPointPlusDevice = QStringLiteral("DEV");
  ventanas->Instaladas = {TVentanaProveedor::MercadoPagoQR, TVentanaProveedor::MPPointPlus, TVentanaProveedor::Yappy,
                          TVentanaProveedor::Payway, TVentanaProveedor::QRBind};
  // Each window has an answer ready, so a line that fails to appear cannot be blamed on a provider
  // that did not reply.
  for (auto v : ventanas->Instaladas) ventanas->Respuestas[v] = {};
  TProveedoresPago p;
  p.PaywayConfigurado = [] { return true; };
  p.YappyConfigurado = [] { return true; };
  InstalarProveedoresPago(p);
  sQRBindCodigoCaja = QStringLiteral("CAJA");
  // Operation 2 is the exchange. It is set before the window is shown, since the logic asks the
  // main window for it.
  principal.Operacion = 2;
  auto l = LogicaMostrada(Currency(1000));
  for (const char* m : {"Mercado Pago (QR)", "Mercado Pago (Point Plus/Smart)", "Yappy", "Payway (Tarjeta)", "Bind (QR)"}) {
    SCOPED_TRACE(m);
    // The media are still on offer during an exchange; it is adding them that must do nothing.
    // Without this check a medium missing from the list would pass as a refusal.
    ASSERT_TRUE(Ofrece(*l, m));
    Agregar(*l, QString::fromUtf8(m), 100);
    EXPECT_EQ(Tarjetas.Count(), 0);
  }
  // The refusal comes before any provider window is opened, so no charge can have been started
  // outside.
  EXPECT_TRUE(ventanas->Pedidos.empty());
}

TEST_F(CobrarLogica, CuentaCorrienteDelAfiliadoConSaldoIgualSeRechaza) {
  // The realm is a global that this test changes to have the medium offered, so the old value is
  // kept to be put back at the end.
  const QString realm = RealmLogin;
  RealmLogin = QStringLiteral("quirvenzadelsauce");
  venta->CodigoAfiliado = QStringLiteral("AF-9");
  principal.PromocionAfiliado = true;
  TProveedoresPago p;
  // The balance is 500 and the limit is strict: charging exactly 500 is refused, while 400 goes
  // through with the affiliate's code as its reference.
  p.SaldoAfiliado = [](const QString&) { return 500.0; };
  InstalarProveedoresPago(p);
  auto l = LogicaMostrada(Currency(500));
  ASSERT_TRUE(Ofrece(*l, "Cuenta Corriente"));
  Agregar(*l, QStringLiteral("Cuenta Corriente"), 500);
  EXPECT_EQ(Tarjetas.Count(), 0);
  EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("El saldo disponible (")));
  Agregar(*l, QStringLiteral("Cuenta Corriente"), 400);
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Referencia, QStringLiteral("AF-9"));
  RealmLogin = realm;
}

// --- Refunds of a returned sale ---

class ReembolsoPointPlus : public TMercadoPagoPointPlus {
public:
  bool Acepta = false;
  QString Pago;
  bool ObtenerTerminales(QStringList&, QStringList&, QStringList&) override { return false; }
  bool CambiarModoOperacion(const QString&, const QString&, QString&) override { return false; }
  // Records which payment was to be refunded and lets Acepta decide the outcome. The error text is
  // filled in either way; the returned value is what says whether the refund went through.
  bool Reembolsar(const QString& IdPago, double, QString& Error) override {
    Pago = IdPago;
    Error = QStringLiteral("rechazado");
    return Acepta;
  }
};

// Accepts the refund request at once, while the outcome arrives later through the notifications,
// so the window has to keep asking.
class BindPrueba : public TQRBind {
public:
  QStringList Estados;  // answered in order, then empty
  int Consultas = 0;
  bool crearContracargo(const QString&, double, QString&) override { return true; }
  QString consultarNotificacionesDeContracargo(const QString&) override {
    ++Consultas;
    // An empty answer means there is no news yet. Once the script runs out the refund stays
    // pending for good.
    return Estados.isEmpty() ? QString() : Estados.takeFirst();
  }
};

// The return of a sale that was paid with 100 through Mercado Pago under the reference REF-1. The
// providers' settings and windows are in place, so each test adds just the clients it is about,
// and questions to the cashier are answered with Yes unless a test says otherwise.
class CobrarReembolso : public CobrarLogica {
protected:
  void SetUp() override {
    CobrarLogica::SetUp();
    mpAccess_token = QStringLiteral("TOKEN");
    mpPointPlusDevice = QStringLiteral("DEV");
    sQRBindCodigoCaja = QStringLiteral("CAJA");
    ventanas->Instaladas = {TVentanaProveedor::MercadoPagoQR, TVentanaProveedor::MPPointPlus, TVentanaProveedor::Payway,
                            TVentanaProveedor::QRBind, TVentanaProveedor::CliSiTef};
    principal.Operacion = 1;
    principal.IdDevuelta = QStringLiteral("99999999-0000-0000-0000-000000000001");
    // The movement is filed under the id of the returned sale, so IdDevuelta has to be set first.
    AgregarMovimiento(principal.IdDevuelta, QStringLiteral("Mercado Pago"), 100, QStringLiteral("REF-1"),
                      QStringLiteral("2026-03-05T15:00:00.000Z"));
    respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  }
};

TEST_F(CobrarReembolso, LosClientesNoInstaladosDanElTextoDeFallaDeCadaReembolso) {
  TProveedoresPago p;
  // Payway is said to be configured so that it is offered, but no function to reverse a payment is
  // installed, nor a client for Point or Bind. Each refund therefore ends in its failure text.
  p.PaywayConfigurado = [] { return true; };
  InstalarProveedoresPago(p);
  auto l = LogicaMostrada(Currency(100));
  ASSERT_EQ(Tarjetas.Count(), 0) << "a Mercado Pago payment is not re-added as cash";
  struct Caso {
    const char* Medio;
    const char* Titulo;
  } casos[] = {{"Mercado Pago (Point Plus/Smart)", "Mercado Pago"}, {"Payway (Tarjeta)", "Payway"}, {"Bind (QR)", "Bind"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Medio);
    mensajes.clear();
    Agregar(*l, QString::fromUtf8(c.Medio), 100);
    EXPECT_EQ(Tarjetas.Count(), 0);
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().Titulo, QString::fromUtf8(c.Titulo));
    EXPECT_TRUE(mensajes.back().Texto.startsWith(QStringLiteral("Error al hacer la devolucion del pago.")));
  }
  // The QR refund that failed asks whether to issue the credit note anyway.
  respuesta = [](const TSolicitudMensaje& m) {
    return m.Titulo == QStringLiteral("Mercado Pago") ? TBoton::No : TBoton::Si;
  };
  // With No the credit note is not issued without the refund, and no line is added. With Yes the
  // line is added even though the refund failed, carrying the reference of the original payment.
  Agregar(*l, QStringLiteral("Mercado Pago (QR)"), 100);
  EXPECT_EQ(Tarjetas.Count(), 0);
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  Agregar(*l, QStringLiteral("Mercado Pago (QR)"), 100);
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Referencia, QStringLiteral("REF-1"));
}

TEST_F(CobrarReembolso, PointPlusYPaywayConSusClientes) {
  auto pp = std::make_shared<ReembolsoPointPlus>();
  QString reversado;
  TProveedoresPago p;
  p.PaywayConfigurado = [] { return true; };
  // The test keeps its own reference to the client, so it can change the answer between two
  // attempts and read the payment id it was given.
  p.PointPlus = pp;
  p.PaywayObtenerAccessToken = [] { return std::optional<QString>(QStringLiteral("T")); };
  p.PaywayReversar = [&](const QString& op, const QString& motivo, double) {
    reversado = op + QLatin1Char('/') + motivo;
    return QStringLiteral("OK: reversado");
  };
  InstalarProveedoresPago(p);
  // The total of 200 leaves room for two refunds of 100, one per provider.
  auto l = LogicaMostrada(Currency(200));
  Agregar(*l, QStringLiteral("Mercado Pago (Point Plus/Smart)"), 100);
  // The refused refund adds no line, yet the client did receive the reference of the original
  // payment; the same attempt goes through once the client accepts it.
  EXPECT_EQ(Tarjetas.Count(), 0);
  EXPECT_EQ(pp->Pago, QStringLiteral("REF-1"));
  pp->Acepta = true;
  Agregar(*l, QStringLiteral("Mercado Pago (Point Plus/Smart)"), 100);
  EXPECT_EQ(Tarjetas.Count(), 1);
  Agregar(*l, QStringLiteral("Payway (QR)"), 100);
  ASSERT_EQ(Tarjetas.Count(), 2);
  EXPECT_EQ(Tarjetas[1]->Tipo, MedioPago::Payway);
  // The reversal gets the reference of the original payment as its operation, together with a
  // fixed reason.
  EXPECT_EQ(reversado, QStringLiteral("REF-1/Reembolso"));
}

TEST_F(CobrarReembolso, BindEsperaDevueltaOSeRindeALosTresMinutos) {
  auto bind = std::make_shared<BindPrueba>();
  TProveedoresPago p;
  p.CrearQRBind = [&](const QString&, const QString&) -> std::shared_ptr<TQRBind> { return bind; };
  InstalarProveedoresPago(p);
  // The wait between two questions moves the test's clock instead of sleeping, so the three
  // minutes go by at once and the time limit is still reached.
  EstablecerEsperaBind([this](int ms) { reloj->Avanzar(ms); });
  // The first answer is empty, so the window waits and asks again; "DEVUELTA" ends the wait on the
  // second question and adds the line.
  bind->Estados = {QString(), QStringLiteral("DEVUELTA")};
  auto l = LogicaMostrada(Currency(100));
  Agregar(*l, QStringLiteral("Bind (QR)"), 100);
  ASSERT_EQ(Tarjetas.Count(), 1);
  EXPECT_EQ(Tarjetas[0]->Tipo, MedioPago::QRBind);
  EXPECT_EQ(bind->Consultas, 2);
  Tarjetas.Clear();
  // The same client is used again with its script exhausted, so each question gets an empty answer
  // until the time runs out: 180 / 3 = 60 questions and no line.
  bind->Consultas = 0;
  auto l2 = LogicaMostrada(Currency(100));
  Agregar(*l2, QStringLiteral("Bind (QR)"), 100);
  EXPECT_EQ(Tarjetas.Count(), 0);
  EXPECT_EQ(bind->Consultas, 60) << "every 3 s for 180 s";
}

TEST_F(CobrarReembolso, VentaDevueltaEfectivoSeReagregaYPinPadSeReembolsa) {
  // Together with the fixture's 100 the returned sale had three payments, 100 + 300 + 500 = 900,
  // one for each way of giving the money back.
  AgregarMovimiento(principal.IdDevuelta, QStringLiteral("EFECTIVO"), 300, QString(), QStringLiteral("2026-03-05T15:00:00.000Z"));
  AgregarMovimiento(principal.IdDevuelta, QStringLiteral("DEBITO - FISERV"), 500, QStringLiteral("NSU-8"),
                    QStringLiteral("2026-03-05T15:00:00.000Z"));
  auto sitef = std::make_shared<SiTefPrueba>();
  sitef->Pad = std::make_unique<PinPadPrueba>();
  AsignarConectorCliSiTef(sitef);
  TRespuestaVentanaProveedor r;
  r.IdPago = QStringLiteral("DEV-1");
  // The PIN pad refund starts as soon as the window is shown, so its answer has to be ready before
  // that.
  ventanas->Respuestas[TVentanaProveedor::CliSiTef] = r;
  auto l = LogicaMostrada(Currency(900));
  // Opening the window settles two of the three payments: the cash is added again as it was and
  // the card goes back through the PIN pad.
  ASSERT_EQ(Tarjetas.Count(), 2);
  EXPECT_EQ(Tarjetas[0]->Tipo, MedioPago::Efectivo);
  EXPECT_DOUBLE_EQ(Tarjetas[0]->Total, 300);
  EXPECT_EQ(Tarjetas[1]->Codigo, QStringLiteral("DEBITO - FISERV"));
  EXPECT_DOUBLE_EQ(Tarjetas[1]->Total, 500);
  // One provider window was opened, the PIN pad's; the cash needs none.
  ASSERT_EQ(ventanas->Pedidos.size(), 1u);
  const TPedidoVentanaProveedor& p = ventanas->Pedidos[0].second;
  EXPECT_TRUE(p.Devolucion);
  EXPECT_EQ(p.ReferenciaADevolver, QStringLiteral("NSU-8"));
  // The movement is stored in UTC while the request carries the local day as ddMMyyyy. The
  // expected text is worked out with the same conversion, so the test holds in any time zone.
  EXPECT_EQ(p.FechaADevolver, QDateTime::fromString(QStringLiteral("2026-03-05T15:00:00.000Z"), Qt::ISODateWithMs)
                                  .toLocalTime()
                                  .toString(QStringLiteral("ddMMyyyy")));
  EXPECT_EQ(p.Funcion, 0);
  EXPECT_EQ(p.Descripcion, QStringLiteral("Devolucion FISERV - Debito"));
  EXPECT_DOUBLE_EQ(TextoAFloatDef(l->edtTotal, -1), 100) << "the Mercado Pago movement is left to the cashier";
}

}  // namespace
