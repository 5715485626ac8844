// The e-invoice review window over seeded sales, as the operator meets it before correcting:
// build/capturas/revisarfe.<locale>.png.
#include "einvoice/ui/urevisarfe.h"

#include "tests/support/capturas_prueba.h"
#include "tests/support/revision_fe_prueba.h"

#include <QPushButton>

namespace {
class CapturaRevisarFE : public EntornoRevisionFE {};
}  // namespace

TEST_F(CapturaRevisarFE, LaVentanaConVentasPorCorregir) {
  // Mixes sales without a CAE, one with the two-character CAE "12", and two that share type,
  // number, client and total but differ in the last digit of the CAE.
  const struct {
    const char* tipo;
    qint64 numero;
    const char* cae;
    const char* cliente;
    double total;
  } ventas[] = {{"FCB", 120, "", "1", 1210.5},
                {"FCB", 121, "74112233445566", "3", 3500},
                {"FCB", 121, "74112233445567", "3", 3500},
                {"FCB", 122, "12", "1", 845.25},
                {"NCB", 15, "", "3", 500}};
  for (const auto& d : ventas) {
    TVentaRevisionPrueba v;
    v.TipoDoc = QLatin1String(d.tipo);
    v.Numero = d.numero;
    v.CAE = QLatin1String(d.cae);
    v.CodigoCliente = QLatin1String(d.cliente);
    v.Total = d.total;
    VentaRevision(v);
  }
  TfrmRevisarFE v;
  v.show();
  Procesar();
  // Seven is more than the five sales added above, so it is not a plain count of the table;
  // recheck it when a row is added or removed. A mismatch ends the test before any picture is
  // written.
  ASSERT_EQ(v.sqlqyConsulta.RecordCount(), 7);
  EXPECT_EQ(v.btnAceptar->text(), QStringLiteral("Corregir"));
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("revisarfe"), QSize(1100, 520)));
}
