// The payment lines, their sums and the promotion key of a chosen medium.
#include "checkout/utarjetas.h"
#include "data/globales_utilidades.h"
#include "sale/promotions/umotorpromociones.h"
#include "tests/support/cobro_prueba.h"

#include <gtest/gtest.h>

namespace {

// Adds a line to the list, which takes ownership, and returns a reference for tests that need its
// address. The reference dies with the line on Delete or Clear.
TTarjetas& Linea(TListaTarjetas& Lista, const QString& Tipo, double Total, double ConCoeficiente, double Billetes = 0) {
  auto l = std::make_unique<TTarjetas>();
  l->Tipo = Tipo;
  l->Total = Total;
  l->TotalConCoeficiente = ConCoeficiente;
  l->TotalBilletes = Billetes;
  // Taken before the move, because l is null afterwards; the object itself stays where it is on
  // the heap.
  TTarjetas& r = *l;
  Lista.Add(std::move(l));
  return r;
}

TEST(Tarjetas, UnaLineaNuevaTieneTodoEnCeroYUnaCuota) {
  const TTarjetas l;
  EXPECT_EQ(l.Total, 0);
  EXPECT_EQ(l.Coeficiente, 0);
  EXPECT_TRUE(l.Tipo.isEmpty());
  EXPECT_EQ(l.Resultado.Cuotas, 1);
  EXPECT_EQ(l.Resultado.MontoAcreditado, 0);
}

// Each line carries its own amount, so a sum that takes one medium too many or too few gives
// another total. Only the cash and card lines have fields that differ, which shows the field a sum
// reads.
TEST(Tarjetas, CadaSumaTomaSusMediosYSuCampo) {
  TListaTarjetas t;
  Linea(t, MedioPago::Efectivo, 850, 850, 1000);
  Linea(t, MedioPago::Tarjeta, 100, 110);
  Linea(t, MedioPago::FiservDebito, 1, 1);
  Linea(t, MedioPago::FiservCredito, 2, 2);
  Linea(t, MedioPago::FiservQR, 4, 4);
  Linea(t, MedioPago::Yappy, 30, 30);
  Linea(t, QStringLiteral("Efectivo"), 7, 7, 7);  // capital E: no cash sum takes it
  Linea(t, MedioPago::Pagar(22), 5, 5);
  Linea(t, MedioPago::MercadoPago, 8, 8);
  Linea(t, MedioPago::TarjetaCuentaCorriente, 9, 9);

  EXPECT_DOUBLE_EQ(t.TotalPagos(), 850 + 100 + 1 + 2 + 4 + 30 + 7 + 5 + 8 + 9);
  EXPECT_DOUBLE_EQ(t.TotalPagosConCoeficiente(), 850 + 110 + 1 + 2 + 4 + 30 + 7 + 5 + 8 + 9);
  // Cash counts here by its notes, 1000 instead of 850, and the card by its plain 100, not the 110
  // with coefficient.
  EXPECT_DOUBLE_EQ(t.TotalEntregado(), 1000 + 100 + 1 + 2 + 4 + 30 + 7 + 5 + 8 + 9);
  EXPECT_DOUBLE_EQ(t.TotalEfectivoEntregado(), 1000);
  EXPECT_DOUBLE_EQ(t.TotalTarjeta(), 110);
  EXPECT_DOUBLE_EQ(t.TotalTarjetaSinCoeficiente(), 100);
  // The three media hold 1, 2 and 4, so 7 is reached only with all of them.
  EXPECT_DOUBLE_EQ(t.TotalFiserv(), 7);
  EXPECT_DOUBLE_EQ(t.TotalPagar22(), 5);
  EXPECT_DOUBLE_EQ(t.TotalPagar21(), 0);
  EXPECT_DOUBLE_EQ(t.TotalMercadoPago(), 8);
  EXPECT_DOUBLE_EQ(t.TotalTarjetaCuentaCorriente(), 9);
  // A wallet payment has no sum of its own.
  EXPECT_DOUBLE_EQ(t.TotalClover() + t.TotalQRBind() + t.TotalSuperPos() + t.TotalCheque() + t.TotalTransferencia() +
                       t.TotalUnicobros() + t.TotalPayway() + t.TotalPagar20() + t.TotalPagar23() + t.TotalPagar24(),
                   0);
}

TEST(Tarjetas, UnaListaVaciaSumaCeroYBorrarLiberaSoloSuLinea) {
  TListaTarjetas t;
  EXPECT_DOUBLE_EQ(t.TotalPagos(), 0);
  EXPECT_DOUBLE_EQ(t.TotalEntregado(), 0);
  TTarjetas& a = Linea(t, MedioPago::Cheque, 1, 1);
  TTarjetas& b = Linea(t, MedioPago::Transferencia, 2, 2);
  EXPECT_EQ(t.IndexOf(&b), 1);
  // Delete frees the first line, so a must not be used from here on; b keeps its address and only
  // its index moves from 1 to 0.
  t.Delete(t.IndexOf(&a));
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.IndexOf(&b), 0);
  const TTarjetas ajena;
  // A line outside the list gives -1, even one with default values.
  EXPECT_EQ(t.IndexOf(&ajena), -1);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
}

// The second value matters for "Tarjeta" alone: 1 gives DEBITO, while 2 and 0 both give CREDITO.
// Media without a key give an empty text, and so does "efectivo" in lower case, since the medium
// name is matched by exact case.
TEST(Tarjetas, LaClaveDePromocionDeCadaMedio) {
  const struct {
    const char* medio;
    int iTipo;
    const char* clave;
  } casos[] = {
      {"Efectivo", 0, "EFECTIVO"},
      {"Tarjeta", 1, "DEBITO"},
      {"Tarjeta", 2, "CREDITO"},
      {"Tarjeta", 0, "CREDITO"},
      {"Mercado Pago (Point)", 0, "MPPOINT"},
      {"Mercado Pago (Point Plus/Smart)", 0, "MPPOINT"},
      {"Mercado Pago (QR)", 0, "QR"},
      {"Bind (QR)", 0, "QR"},
      {"Payway (QR)", 0, "QR"},
      {"PVS - SuperPos QR", 0, "QR"},
      {"Clover - Fiserv", 0, "CLOVER"},
      {"Cuenta Corriente", 0, "CTACTE"},
      {"Cheque", 0, "CHEQUE"},
      {"Transferencia", 0, "TRANSFERENCIA"},
      {"Yappy", 0, ""},
      {"GiftCard", 0, ""},
      {"efectivo", 0, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.medio);
    EXPECT_EQ(ClaveMedioDePagoPromocion(QString::fromLatin1(c.medio), c.iTipo), QString::fromLatin1(c.clave));
  }
  // The key is looked up in a line's list without regard to case.
  EXPECT_TRUE(
      EstaEnListaPorComas(QStringLiteral("efectivo,debito"), ClaveMedioDePagoPromocion(QStringLiteral("Tarjeta"), 1)));
  EXPECT_FALSE(
      EstaEnListaPorComas(QStringLiteral("efectivo,debito"), ClaveMedioDePagoPromocion(QStringLiteral("Tarjeta"), 2)));
}

class TarjetasEnPromociones : public EntornoCobro {};

TEST_F(TarjetasEnPromociones, UnMotorNuevoLeeLasLineasDePagoDelCobro) {
  AgregarPago(MedioPago::TarjetaCuentaCorriente, 120.5);
  AgregarPago(MedioPago::Efectivo, 10);
  TMotorPromociones motor(*venta);
  ASSERT_TRUE(motor.Ganchos.PagosVenta);
  // The hook reads the lines when called and keeps no copy, which is why the same engine sees none
  // after Clear.
  const std::vector<TPagoVenta> pagos = motor.Ganchos.PagosVenta();
  ASSERT_EQ(pagos.size(), 2u);
  EXPECT_EQ(pagos[0].Tipo, MedioPago::TarjetaCuentaCorriente);
  // The raw value counts ten-thousandths: 120.5 x 10000 = 1205000.
  EXPECT_EQ(pagos[0].Total, Currency::DesdeBruto(1205000));
  Tarjetas.Clear();
  EXPECT_TRUE(motor.Ganchos.PagosVenta().empty());
}

}  // namespace
