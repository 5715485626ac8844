// The bill count of the closing: the grid's rows, the counted cash, the surplus and shortage
// label and the cash machine's pre-fill.
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "tests/support/cierre_prueba.h"

namespace {

class CierreBilletes : public EntornoCierre {
protected:
  // The grid row of a denomination.
  int Fila(double Valor) {
    // Relies on exact equality of doubles, which holds for the whole-number denominations used
    // here; -1 means the grid has no such row.
    const TMemTable& t = cierre->sqlqyBilletesXMovCaja;
    for (int f = 0; f < t.RecordCount(); ++f)
      if (t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("rValor"))).toDouble() == Valor) return f;
    return -1;
  }
  QVariant Cantidad(double Valor) {
    const TMemTable& t = cierre->sqlqyBilletesXMovCaja;
    // The denomination must be in the grid, since the -1 of a missing one would go straight in as
    // a row index.
    return t.ValorEnFila(Fila(Valor), t.IndiceCampo(QStringLiteral("iCantidad")));
  }
};

// Counts 2 x 1000 + 3 x 100 = 2300, then refreshes again: the rows must neither double nor lose
// what was typed, and the total must still be 2300.
TEST_F(CierreBilletes, LaGrillaTieneUnaFilaPorBilleteYSobreviveALasActualizaciones) {
  sPais = QStringLiteral("Chile");
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_EQ(cierre->sqlqyBilletesXMovCaja.RecordCount(), 4);
  EXPECT_EQ(Fila(1000), 0);  // largest first
  cierre->AsignarCantidad(Fila(1000), 2);
  cierre->AsignarCantidad(Fila(100), 3);
  EXPECT_DOUBLE_EQ(cierre->TotalBilletes, 2300);
  EXPECT_TRUE(cierre->TotalBilletesSoloLectura());
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_EQ(cierre->sqlqyBilletesXMovCaja.RecordCount(), 4);
  EXPECT_EQ(Cantidad(1000).toInt(), 2);
  EXPECT_DOUBLE_EQ(cierre->TotalBilletes, 2300);
  // A NULL count is stored as 0, stamped with the edit's time.
  cierre->AsignarCantidad(Fila(500), QVariant());
  EXPECT_EQ(Cantidad(500).toInt(), 0);
  EXPECT_FALSE(Cantidad(500).isNull());
}

TEST_F(CierreBilletes, EnArgentinaNoSeCuentanLasMonedasChicas) {
  // The padding and capitals are deliberate: the country must still be recognised, which drops the
  // row of 2 and leaves three of the four rows.
  sPais = QStringLiteral("  ARGENTINA ");
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  EXPECT_EQ(cierre->sqlqyBilletesXMovCaja.RecordCount(), 3);
  EXPECT_EQ(Fila(2), -1);
}

// The drawer is expected to hold 1145, so each typed total is judged by its difference: 1295 is
// 150 over, 1000 is 145 short, and an empty text counts as a shortage. A surplus is named only
// when PuedeVerSobrante allows it; otherwise the label stays empty, while FaltanteExacto is false
// either way.
TEST_F(CierreBilletes, ElRotuloDeFaltanteYSuColor) {
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  const struct {
    const char* tipeado;
    bool sobrante;
    const char* inicio;
    bool exacto;
  } casos[] = {// A thousandth over is no money: no surplus, and equal at two decimals (green).
               {"1145", true, "Faltante: ", true},  {"1145,001", true, "Faltante: ", true},
               {"1295", true, "Sobrante: ", false}, {"1295", false, "", false},
               {"1000", true, "Faltante: ", false}, {"", true, "Faltante: ", false}};
  for (const auto& k : casos) {
    cierre->PuedeVerSobrante = k.sobrante;
    // The cases are written with a comma, so it is swapped for the separator in force before the
    // text is parsed as a number.
    const QString texto = QString::fromUtf8(k.tipeado).replace(QLatin1Char(','), SeparadorDecimal());
    cierre->TotalTipeado(texto);
    const QString rotulo = cierre->TextoFaltante();
    // An empty expected prefix needs its own check, because startsWith with an empty string is
    // true for every label.
    if (*k.inicio) {
      EXPECT_TRUE(rotulo.startsWith(QString::fromUtf8(k.inicio))) << k.tipeado << " " << rotulo.toStdString();
    } else {
      EXPECT_TRUE(rotulo.isEmpty()) << k.tipeado;
    }
    EXPECT_EQ(cierre->FaltanteExacto(), k.exacto) << k.tipeado;
  }
  cierre->TotalTipeado(QStringLiteral("1145"));
  EXPECT_EQ(cierre->TextoFaltante(), QStringLiteral("Faltante: ") + AgregarSimboloMoneda(FormatearImporte(0)));
  cierre->TotalTipeado(QStringLiteral("1000"));
  // The shortage is shown with its sign: 1000 - 1145 = -145.
  EXPECT_EQ(cierre->TextoFaltante(), QStringLiteral("Faltante: ") + AgregarSimboloMoneda(FormatearImporte(-145)));
}

TEST_F(CierreBilletes, LaCajaRegistradoraLlenaSoloLasCantidadesEnCero) {
  sPais = QStringLiteral("Chile");
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  // Typed before the machine answers, so the 9 it reports for this denomination must not replace
  // the 7.
  cierre->AsignarCantidad(Fila(500), 7);
  // Values in hundredths: 1000 x 4 and 500 x 9 in the third field, 100 x 5 in the fourth.
  cierre->NivelesCashlogyRecibidos(QStringLiteral("#0#100000:4;50000:9#10000:5#"));
  EXPECT_EQ(Cantidad(1000).toInt(), 4);
  EXPECT_EQ(Cantidad(500).toInt(), 7);
  EXPECT_EQ(Cantidad(100).toInt(), 5);
  EXPECT_DOUBLE_EQ(cierre->TotalBilletes, 4000 + 3500 + 500);
  // A short reply fills nothing; a malformed one neither, and does not raise.
  cierre->NivelesCashlogyRecibidos(QStringLiteral("#0#200:3"));
  cierre->NivelesCashlogyRecibidos(QStringLiteral("#0#x:y#z#"));
  EXPECT_EQ(Cantidad(2).toInt(), 0);
}

TEST_F(CierreBilletes, SinConsultaInstaladaLaCajaRegistradoraNoArrancaYSeRegistra) {
  // Must run before the installation below, as it checks the refusal and its log entry while no
  // query is set.
  EXPECT_FALSE(IniciarConsultaNivelesCashlogy([](bool, const QString&) {}));
  EXPECT_TRUE(Log().Contiene(QStringLiteral("Cashlogy")));
  bool llamada = false;
  InstalarConsultaNivelesCashlogy([&](TFinNivelesCashlogy Fin) {
    llamada = true;
    Fin(true, QStringLiteral("#0#1000:1#"));
  });
  EXPECT_TRUE(IniciarConsultaNivelesCashlogy([](bool, const QString&) {}));
  EXPECT_TRUE(llamada);
}

// The first window holds 3 bills of its top row when the second is created; counts belong to each
// window, so the new one starts at 0 with its own four rows.
TEST_F(CierreBilletes, UnaVentanaNuevaEmpiezaEnCero) {
  sPais = QStringLiteral("Chile");
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  cierre->AsignarCantidad(0, 3);
  TCierreCaja otra;
  ASSERT_NO_THROW(otra.ActualizarTotales());
  EXPECT_DOUBLE_EQ(otra.TotalBilletes, 0);
  EXPECT_EQ(otra.sqlqyBilletesXMovCaja.RecordCount(), 4);
}

}  // namespace
