// The printer advice the checkout appends to an error, and the deletion of a sale's rows that its
// failure path runs.
#include "data/globales_retencion.h"
#include "platform/sqlbd_pruebas.h"
#include "printing/usugerenciaerror.h"
#include "tests/support/cobro_prueba.h"

#include <gtest/gtest.h>

namespace {

const QString kConsejo = QStringLiteral("\r\n\r\nSugerencia: Revise que la impresora tenga papel suficiente.");

TEST(SugerenciaDeError, SoloElPocoPapelDelDriverSerialDaConsejo) {
  const struct {
    const char* texto;
    bool consejo;
  } casos[] = {
      {"Bit  5 Poco papel", true},
      {"Error fiscal: estado 0x0020 Bit  5 Poco papel - reintente", true},
      {"Bit 5 Poco papel", false},   // one space
      {"Bit  5 poco papel", false},  // other letter case
      {"BIT  5 POCO PAPEL", false},
      {"Bit(3) 1 Poco Papel", false},  // the other printer families
      {"Bit 6 - Poco Papel", false},
      {"", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(SugerenciaDeError(QString::fromUtf8(c.texto)), c.consejo ? kConsejo : QString());
  }
  // One empty line between the message and the advice.
  EXPECT_EQ((QStringLiteral("No se pudo imprimir") + SugerenciaDeError(QStringLiteral("Bit  5 Poco papel"))).split(QStringLiteral("\r\n")),
            (QStringList{QStringLiteral("No se pudo imprimir"), QString(),
                         QStringLiteral("Sugerencia: Revise que la impresora tenga papel suficiente.")}));
}

class EliminarVenta : public EntornoCobro {};

TEST_F(EliminarVenta, LasCuatroTablasSeBorranJuntasONoSeBorraNada) {
  AgregarRenglon(QStringLiteral("1000"));
  auto m = NuevoMotor();
  AgregarPago(MedioPago::Efectivo, m->Total.ADouble());
  Guardar(*m);
  const QString id = QuotedStr(m->IdVenta);
  const auto filas = [&] {
    return QList<int>{Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa=") + id),
                      Contar(QStringLiteral("Movcaja"), QStringLiteral("idventa=") + id),
                      Contar(QStringLiteral("Ventas"), QStringLiteral("id=") + id),
                      Contar(QStringLiteral("Ventasstock"), QStringLiteral("idventa=") + id)};
  };
  const QList<int> guardadas = filas();
  ASSERT_EQ(guardadas, (QList<int>{1, 1, 1, 2}));
  // Each of the four deletes failing in turn leaves the whole sale.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    PruebasSQL::ArmarFalloEscritura(n);
    EXPECT_FALSE(EliminarVentaLocal(m->IdVenta));
    PruebasSQL::DesarmarFalloEscritura();
    EXPECT_EQ(filas(), guardadas);
  }
  EXPECT_TRUE(EliminarVentaLocal(m->IdVenta));
  EXPECT_EQ(filas(), (QList<int>{0, 0, 0, 0}));
}

}  // namespace
