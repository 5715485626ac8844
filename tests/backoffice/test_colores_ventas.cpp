// The sales list's painting as a table of rows: the colour column by document kind, credit sales
// by what they still owe, cancelled sales struck out, and the selected row's readable font.
#include "backoffice/ucoloresventas.h"
#include "data/ui/globales_ui.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>

namespace {

Currency Importe(const char* Texto) { return *Currency::DesdeTexto(QLatin1String(Texto)); }

TFilaColoresVenta Fila(const char* Tipo, const char* Cond, const char* Bruto, std::optional<Currency> Saldo,
                       const char* Anulado = "F") {
  return {QLatin1String(Tipo), QLatin1String(Anulado), QLatin1String(Cond), Importe(Bruto), Saldo};
}

class ColoresVentas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
  }
  void TearDown() override {
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) {
        EXPECT_FALSE(linea.contains(QLatin1String("clave"), Qt::CaseInsensitive)) << linea.toStdString();
        EXPECT_FALSE(linea.contains(QLatin1String("token"), Qt::CaseInsensitive)) << linea.toStdString();
      }
    EntornoDatos::TearDown();
  }
};

TEST_F(ColoresVentas, LaFilaNoElegidaSePintaPorTipoCreditoYAnulacion) {
  const QColor sinColor;
  const struct {
    const char* caso;
    TFilaColoresVenta fila;
    QColor fondoColumnaColor, fuente;
    bool negrita, tachado;
  } casos[] = {
      {"FCB contado", Fila("FCB", "CDO", "100", std::nullopt), kFondoVentaOtra, sinColor, false, false},
      {"NCB contado", Fila("NCB", "CDO", "-100", std::nullopt), kFondoVentaNotaCredito, sinColor, false, false},
      // The kind's prefix is read as written: a lower-case "nc" is not a credit note.
      {"nc en minúsculas", Fila("ncb", "CDO", "100", std::nullopt), kFondoVentaOtra, sinColor, false, false},
      {"PSP contado en minúsculas", Fila("PSP", "cdo", "100", std::nullopt), kFondoVentaOtra, sinColor, false, false},
      {"crédito sin saldo", Fila("FCB", "CTA", "100", std::nullopt), kFondoVentaOtra, kFuenteCreditoImpago, true, false},
      {"crédito saldo 100", Fila("FCB", "CTA", "100", Importe("100")), kFondoVentaOtra, kFuenteCreditoImpago, true, false},
      {"crédito saldo 40", Fila("FCB", "CTA", "100", Importe("40")), kFondoVentaOtra, kFuenteCreditoParcial, true, false},
      {"crédito saldo 0", Fila("FCB", "CTA", "100", Importe("0")), kFondoVentaOtra, kFuenteCreditoPagado, true, false},
      // A condition left empty is not a cash sale.
      {"condición vacía", Fila("FCB", "", "100", Importe("0.0001")), kFondoVentaOtra, kFuenteCreditoParcial, true, false},
      // Owing more than the total (or less than nothing) matches no colour, but is still bold.
      {"saldo mayor", Fila("FCB", "CTA", "100", Importe("150")), kFondoVentaOtra, sinColor, true, false},
      // A zero total owed in full reads as paid: the later test wins.
      {"total 0", Fila("FCB", "CTA", "0", std::nullopt), kFondoVentaOtra, kFuenteCreditoPagado, true, false},
      // The list shows a credit note negative: nothing paid on it is still "nothing paid".
      {"NC a crédito", Fila("NCB", "CTA", "-100", std::nullopt), kFondoVentaNotaCredito, kFuenteCreditoImpago, true, false},
      // Struck out in place of bold, the credit colour kept.
      {"anulada a crédito", Fila("FCB", "CTA", "100", Importe("40"), "T"), kFondoVentaOtra, kFuenteCreditoParcial, false, true},
      {"anulada contado", Fila("FCB", "CDO", "100", std::nullopt, "t"), kFondoVentaOtra, sinColor, false, true},
      {"anulado nulo", Fila("FCB", "CDO", "100", std::nullopt, ""), kFondoVentaOtra, sinColor, false, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TEstiloCeldaVenta color = EstiloCeldaVenta(c.fila, true, false, QColor(Qt::white));
    const TEstiloCeldaVenta otra = EstiloCeldaVenta(c.fila, false, false, QColor(Qt::white));
    EXPECT_EQ(color.Fondo, c.fondoColumnaColor);
    EXPECT_FALSE(otra.Fondo.isValid());  // only the colour column gets a background
    for (const TEstiloCeldaVenta* e : {&color, &otra}) {
      EXPECT_EQ(e->Fuente, c.fuente);
      EXPECT_EQ(e->Negrita, c.negrita);
      EXPECT_EQ(e->Tachado, c.tachado);
    }
  }
}

TEST_F(ColoresVentas, LosColoresSonLosDeLaPaletaEnRGB) {
  EXPECT_EQ(kFondoVentaNotaCredito, QColor(253, 217, 215));
  EXPECT_EQ(kFondoVentaOtra, QColor(219, 239, 220));
  EXPECT_EQ(kFuenteCreditoImpago, QColor(Qt::red));
  EXPECT_EQ(kFuenteCreditoParcial, QColor(242, 242, 0));
  EXPECT_EQ(kFuenteCreditoPagado, QColor(0, 128, 0));
}

TEST_F(ColoresVentas, ElSaldoSeComparaComoImporteExacto) {
  // 0.1 + 0.2 is not 0.3 in binary floating point; as money it is, so nothing is paid.
  const Currency bruto = Importe("0.1") + Importe("0.2");
  EXPECT_EQ(EstiloCeldaVenta(Fila("FCB", "CTA", "0.3", bruto), false, false, {}).Fuente, kFuenteCreditoImpago);
  // A ten-thousandth paid is part paid.
  EXPECT_EQ(EstiloCeldaVenta(Fila("FCB", "CTA", "0.3", Importe("0.2999")), false, false, {}).Fuente, kFuenteCreditoParcial);
}

TEST_F(ColoresVentas, LaFilaElegidaTomaLaFuenteLegibleDelTema) {
  for (const char* seleccion : {"#d2d5ec", "#303e9f"}) {
    SCOPED_TRACE(seleccion);
    const QColor fuente = ColorFuenteContraste(QColor(QLatin1String(seleccion)));
    // A cancelled part-paid credit note: on the selected row only the readable font applies,
    // and the colour column keeps its colour.
    const TFilaColoresVenta fila = Fila("NCB", "CTA", "-100", Importe("-40"), "T");
    const TEstiloCeldaVenta color = EstiloCeldaVenta(fila, true, true, fuente);
    EXPECT_EQ(color.Fondo, kFondoVentaNotaCredito);
    EXPECT_EQ(color.Fuente, fuente);
    EXPECT_FALSE(color.Negrita);
    EXPECT_FALSE(color.Tachado);
    EXPECT_FALSE(EstiloCeldaVenta(fila, false, true, fuente).Fondo.isValid());

    // The detail grids' rule: the selected row gets the font, another row is left as it was.
    TEstiloCeldaVenta detalle;
    detalle.Fuente = QColor(Qt::blue);
    EstiloFilaSeleccionada(false, fuente, detalle);
    EXPECT_EQ(detalle.Fuente, QColor(Qt::blue));
    EstiloFilaSeleccionada(true, fuente, detalle);
    EXPECT_EQ(detalle.Fuente, fuente);
  }
  EXPECT_EQ(ColorFuenteContraste(QColor(QLatin1String("#d2d5ec"))), QColor(Qt::black));
  EXPECT_EQ(ColorFuenteContraste(QColor(QLatin1String("#303e9f"))), QColor(Qt::white));
}

}  // namespace
