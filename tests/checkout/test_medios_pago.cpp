// The kinds of payment line as a table: their totals and cash rows. Each new provider is an
// entry, so these checks catch an entry that misses a part the rest of the checkout relies on.
#include "checkout/umediospago.h"
#include "tests/support/cobro_prueba.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

QString DeTabla(const char* c) { return QString::fromUtf8(c); }

TEST(ClasesLineaPago, CadaCodigoDeMedioTieneUnaSolaClaseConSuFilaDeCaja) {
  QStringList codigos = {MedioPago::Efectivo,    MedioPago::Tarjeta,      MedioPago::TarjetaCuentaCorriente,
                         MedioPago::MercadoPago, MedioPago::FiservDebito, MedioPago::FiservCredito,
                         MedioPago::FiservQR,    MedioPago::Clover,       MedioPago::QRBind,
                         MedioPago::SuperPos,    MedioPago::Cheque,       MedioPago::Transferencia,
                         MedioPago::Unicobros,   MedioPago::Payway,       MedioPago::Yappy,
                         MedioPago::GiftCard};
  for (int n = 20; n <= 24; ++n) codigos << MedioPago::Pagar(n);
  for (const QString& codigo : codigos) {
    SCOPED_TRACE(codigo.toStdString());
    const TClaseLineaPago* clase = ClaseLineaPago(codigo);
    ASSERT_NE(clase, nullptr);
    int veces = 0;
    for (const TClaseLineaPago& c : ClasesLineaPago()) veces += codigo == DeTabla(c.Tipo);
    EXPECT_EQ(veces, 1);
    // A row written by its total has nothing of a line to name it: its name is the entry's.
    if (clase->Fila == TFilaCaja::PorTotal) {
      EXPECT_EQ(clase->CondPago, TCondPagoFila::Fija);
      EXPECT_NE(clase->Guardia, nullptr);
      EXPECT_NE(clase->Total, TTotalMedio::Ninguno) << "a row of its total needs a total";
    }
    if (clase->CondPago == TCondPagoFila::Fija) {
      EXPECT_NE(clase->CondPagoFija, nullptr);
    }
    if (clase->Fila == TFilaCaja::Ninguna) {
      EXPECT_FALSE(clase->Cupon);
    }
  }
  EXPECT_EQ(ClasesLineaPago().size(), size_t(codigos.size())) << "a kind no line can carry";
  EXPECT_EQ(ClaseLineaPago(QStringLiteral("Efectivo")), nullptr) << "codes compare exactly";
}

TEST(ClasesLineaPago, CadaTotalLoSumaAlgunaClase) {
  std::set<TTotalMedio> sumados;
  for (const TClaseLineaPago& c : ClasesLineaPago())
    if (c.Total != TTotalMedio::Ninguno) sumados.insert(c.Total);
  EXPECT_EQ(sumados.size(), kCantidadTotalesMedio);
}

class TotalesDelMotor : public EntornoCobro {};

TEST_F(TotalesDelMotor, LosNombresDeLosTotalesSonLosDeLaTablaYSeLlenanDeSusLineas) {
  // One line of each kind with a total; its amount tells the kinds apart.
  double importe = 1;
  std::map<TTotalMedio, double> esperado;
  for (const TClaseLineaPago& c : ClasesLineaPago()) {
    AgregarPago(DeTabla(c.Tipo), importe).TotalConCoeficiente = importe + 0.5;
    if (c.Total != TTotalMedio::Ninguno) esperado[c.Total] += importe + 0.5;
    importe *= 2;
  }
  auto m = NuevoMotor();
  m->CargarTotalesPorMedioDePago(false);
  struct Caso {
    const char* Nombre;
    Currency& Campo;
    TTotalMedio Total;
  } casos[] = {
      {"TotalTarjeta", m->TotalTarjeta, TTotalMedio::Tarjeta},
      {"TotalTarjetaCuentaCorriente", m->TotalTarjetaCuentaCorriente, TTotalMedio::TarjetaCuentaCorriente},
      {"TotalMercadoPago", m->TotalMercadoPago, TTotalMedio::MercadoPago},
      {"TotalFiserv", m->TotalFiserv, TTotalMedio::Fiserv},
      {"TotalClover", m->TotalClover, TTotalMedio::Clover},
      {"TotalQRBind", m->TotalQRBind, TTotalMedio::QRBind},
      {"TotalSuperPos", m->TotalSuperPos, TTotalMedio::SuperPos},
      {"TotalCheque", m->TotalCheque, TTotalMedio::Cheque},
      {"TotalTransferencia", m->TotalTransferencia, TTotalMedio::Transferencia},
      {"TotalUnicobros", m->TotalUnicobros, TTotalMedio::Unicobros},
      {"TotalPayway", m->TotalPayway, TTotalMedio::Payway},
      {"TotalPagar20", m->TotalPagar20, TTotalMedio::Pagar20},
      {"TotalPagar21", m->TotalPagar21, TTotalMedio::Pagar21},
      {"TotalPagar22", m->TotalPagar22, TTotalMedio::Pagar22},
      {"TotalPagar23", m->TotalPagar23, TTotalMedio::Pagar23},
      {"TotalPagar24", m->TotalPagar24, TTotalMedio::Pagar24},
  };
  ASSERT_EQ(std::size(casos), kCantidadTotalesMedio);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(&c.Campo, &m->TotalDe(c.Total));
    EXPECT_EQ(c.Campo, Currency::DesdeDouble(esperado[c.Total]));
  }
}

}  // namespace
