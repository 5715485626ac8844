// The payment results of a charge: the coefficient of a payment plan, the interest line or the
// coefficient spread over the lines, the bonus legends, and the capture's starting values.
#include "tests/support/cobro_completo_prueba.h"

#include "checkout/ubonificacionesmediopago.h"
#include "data/reloj.h"

namespace {

class PagoCobro : public EntornoCobroCompleto {
protected:
  // A sale of one line of that amount paid by card with a plan charging ConCoeficiente.
  void VentaConPlan(double Importe, double ConCoeficiente) {
    AgregarRenglon(QStringLiteral("100"), Currency(1), Currency::DesdeDouble(Importe));
    TTarjetas& t = Pago(MedioPago::Tarjeta, Importe);
    t.TotalConCoeficiente = ConCoeficiente;
    t.Coeficiente = ConCoeficiente / Importe;
  }
  // The rows of the lines table that are the interest line: (name, total).
  QList<QPair<QString, double>> LineasDeInteres() {
    QList<QPair<QString, double>> r;
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next())
      if (tblRenglones.FieldByName(QStringLiteral("idrenglon")).AsInteger() == 2147483647)
        r << qMakePair(tblRenglones.FieldByName(QStringLiteral("snombre")).AsString(),
                       tblRenglones.FieldByName(QStringLiteral("rtotal")).AsFloat());
    return r;
  }
  double TotalDelPrimerRenglon() {
    tblRenglones.First();
    return tblRenglones.FieldByName(QStringLiteral("rtotal")).AsFloat();
  }
};

struct CasoPlan {
  const char* nombre;
  double importe, conCoeficiente;
  bool conColumnaIntereses;
  const char* coeficiente;
  double interes;        // the interest line's total; 0: no line
  double primerRenglon;  // the first line's total after the payment
};

class PlanDePago : public PagoCobro, public ::testing::WithParamInterface<CasoPlan> {};

TEST_P(PlanDePago, AgregaLaLineaDeInteresesOReparteElCoeficiente) {
  const CasoPlan& c = GetParam();
  if (!c.conColumnaIntereses) QuitarColumnasOpcionales();
  VentaConPlan(c.importe, c.conCoeficiente);
  ASSERT_TRUE(Cobrar());
  EXPECT_EQ(motor->Coeficiente.ATexto(4), QString::fromLatin1(c.coeficiente));
  if (c.interes > 0) {
    EXPECT_EQ(LineasDeInteres(), (QList<QPair<QString, double>>{{QStringLiteral("RECARGO DE TARJETA"), c.interes}}));
    EXPECT_EQ(motor->Intereses, Currency::DesdeDouble(c.interes));
    EXPECT_TRUE(Log().Contiene(QStringLiteral("AgregarRenglonIntereses")));
    EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rintereses FROM Ventas")).toDouble(), c.interes);
  } else {
    EXPECT_TRUE(LineasDeInteres().isEmpty());
  }
  EXPECT_NEAR(TotalDelPrimerRenglon(), c.primerRenglon, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PlanDePago,
    ::testing::Values(CasoPlan{"1100 sobre 1000 con rintereses", 1000, 1100, true, "1.1000", 100, 1000},
                      CasoPlan{"1100 sobre 1000 sin rintereses", 1000, 1100, false, "1.1000", 0, 1100},
                      CasoPlan{"0.40 de recargo no agrega nada", 1000, 1000.40, true, "1.0004", 0, 1000},
                      CasoPlan{"1.005 sobre 100: 0.50 no alcanza", 100, 100.50, true, "1.0050", 0, 100},
                      CasoPlan{"1.0051 sobre 100: 0.51", 100, 100.51, true, "1.0051", 0.51, 100},
                      CasoPlan{"0.95 reparte el coeficiente", 100, 95, true, "0.9500", 0, 95}));

TEST_F(PagoCobro, UnTotalCeroDaCoeficienteUno) {
  AgregarRenglon(QStringLiteral("100"));
  motor = Motor();
  motor->Total = Currency();
  Pago(MedioPago::Tarjeta, 10);
  Tarjetas.Add(std::make_unique<TTarjetas>(pagos.back()));
  motor->AsignarCoeficienteDePagos();
  EXPECT_EQ(motor->Coeficiente, Currency(1));
}

TEST_F(PagoCobro, LaBonificacionEnEfectivoTomaElCoeficienteYLaLeyendaDeLaVentana) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(200));
  venta->PorcentajePromocionEfectivo = Currency(10);
  Pago(MedioPago::Efectivo, 180);
  TResultadoCobro r;
  r.Aceptado = true;
  r.Total = Currency(180);
  r.TotalSinBonificacion = Currency(200);
  r.AplicaBonificacionEfectivo = true;
  r.DescripcionPago = QStringLiteral("10% DESCUENTO EFECTIVO");
  r.ReferenciaPago = QStringLiteral("ref-7");
  Resultado(r);
  QString leyendaAlImprimir;
  TPasosCobro pasos;
  pasos.ImprimirCupon = [&](TCobrarVenta&) { leyendaAlImprimir = DescripcionBonificacionEfectivo; };
  InstalarPasosCobro(pasos);

  ASSERT_TRUE(Cobrar());
  InstalarPasosCobro({});

  ASSERT_EQ(solicitudes.size(), 1u);
  EXPECT_EQ(solicitudes[0].PorcentajeBonificacionEfectivo, Currency(10));
  EXPECT_EQ(motor->Coeficiente.ATexto(4), QStringLiteral("0.9000"));
  EXPECT_EQ(leyendaAlImprimir, QStringLiteral("10% DESCUENTO EFECTIVO"));
  EXPECT_TRUE(DescripcionBonificacionDebito.isEmpty());
  EXPECT_EQ(motor->ReferenciaPago, QStringLiteral("ref-7"));
  EXPECT_EQ(motor->Total, Currency(180));
  // The lines carry the bonus and the totals were computed again.
  EXPECT_NEAR(TotalDelPrimerRenglon(), 180, 0.005);
  EXPECT_TRUE(Log().Contiene(QStringLiteral("CalcularTotales")));
}

// Three lines of 10.05 with the cash bonus of 10 %: the window charges 27.135 as 27.14, while each
// line spread at 9.05 sums 27.15. The cent becomes a rounded adjustment line, so the header, its
// items and its cash row are all 27.14.
TEST_F(PagoCobro, LaBonificacionRepartidaDejaVentaRenglonesYCajaEnUnaMismaCifra) {
  for (int i = 0; i < 3; ++i) AgregarRenglon(QStringLiteral("100"), Currency(1), *Currency::DesdeTexto("10.05"));
  venta->PorcentajePromocionEfectivo = Currency(10);
  Pago(MedioPago::Efectivo, 27.14);
  TResultadoCobro r;
  r.Aceptado = true;
  r.Total = *Currency::DesdeTexto("27.14");
  r.TotalSinBonificacion = *Currency::DesdeTexto("30.15");
  r.AplicaBonificacionEfectivo = true;
  Resultado(r);

  ASSERT_TRUE(Cobrar());

  EXPECT_EQ(LineasDeInteres(), (QList<QPair<QString, double>>{{QStringLiteral("BONIFICACION"), -0.01}}));
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rTotBruto FROM Ventas")).toDouble(), 27.14);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT round(sum(rTotal), 4) FROM VentasItems")).toDouble(), 27.14);
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rImporte FROM MovCaja WHERE sCondPago='EFECTIVO'")).toDouble(), 27.14);
  // The header's net is the lines' net after the bonus (3 x 7.48), not the one before it.
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rTotNeto FROM Ventas")).toDouble(), 22.43);
}

TEST_F(PagoCobro, ElPrimerCobroAbreLaCajaAntesDeSuVenta) {
  ASSERT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Cajas")).toInt(), 0);
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(500));
  Pago(MedioPago::Efectivo, 500);
  // A clock that moves a millisecond at every reading, as the real one does between two statements.
  QDateTime t = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
  EstablecerReloj([&t] { return t = t.addMSecs(1); });
  const bool cobrado = Cobrar();
  RestablecerReloj();
  ASSERT_TRUE(cobrado);
  // The closing takes a box's sales as those loaded since it opened: the first one is among them.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Ventas V WHERE V.fCarga >= (SELECT fInicio FROM Cajas "
                                 "WHERE fCierre IS NULL)"))
                .toInt(),
            1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Cajas")).toInt(), 1);
}

TEST_F(PagoCobro, ElCashOutSeSumaAlTotal) {
  AgregarRenglon(QStringLiteral("100"), Currency(1), Currency(1000));
  Pago(MedioPago::MercadoPago, 1000).CashOut = 200;
  TResultadoCobro r;
  r.Aceptado = true;
  r.Total = r.TotalSinBonificacion = Currency(1000);
  r.ImporteCashOut = Currency(200);
  Resultado(r);
  ASSERT_TRUE(Cobrar());
  EXPECT_EQ(motor->CashOut, Currency(200));
  EXPECT_EQ(motor->Total, Currency(1200));
  EXPECT_EQ(motor->TotalMercadoPago, Currency(1000));
}

}  // namespace
