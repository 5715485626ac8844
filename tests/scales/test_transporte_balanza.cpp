// What every scale run shares: the summary texts and the record text fields.
#include "scales/utransportebalanza.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <gtest/gtest.h>

namespace {

// Makes n failure lines numbered from 1, with product i named "Pi", so Fallas(11) runs from P1 to
// P11.
QStringList Fallas(int n) {
  QStringList r;
  for (int i = 1; i <= n; ++i) r << LineaFallaBalanza(i, QStringLiteral("P%1").arg(i));
  return r;
}

TEST(ResumenBalanza, TextosPorResultado) {
  // Nothing sent and nothing failed gives an empty text, not a summary with zeros.
  EXPECT_EQ(ResumenEnvioBalanza(0, 0, {}), QString());
  EXPECT_EQ(ResumenEnvioBalanza(3, 0, {}), QString::fromUtf8("Transmisión exitosa: 3 productos actualizados correctamente"));
  EXPECT_EQ(ResumenEnvioBalanza(2, 1, Fallas(1)),
            QString::fromUtf8("Resúmen del envio de producto(s) a la balanza: \r\nEnviados correctamente 2 producto(s).\r\n"
                              "Envio fallido de 1 producto(s).\r\n\r\nProductos fallidos:\r\nCódigo: 1 - P1\r\n"));
  // Eleven failures is the smallest count past the ten-line cap: the heading changes to "Primeros
  // 10 ... de 11", P10 is still listed and P11 is dropped.
  const QString once = ResumenEnvioBalanza(0, 11, Fallas(11));
  EXPECT_TRUE(once.contains(QStringLiteral("\r\n\r\nPrimeros 10 productos fallidos de 11:\r\n")));
  EXPECT_TRUE(once.contains(QString::fromUtf8("Código: 10 - P10\r\n")));
  EXPECT_FALSE(once.contains(QString::fromUtf8("Código: 11 - P11")));
}

TEST(ResumenBalanza, LosCamposDeTextoNoLlevanBytesDeControl) {
  // Control bytes turn into spaces one for one instead of being removed: JAMON (5), three spaces,
  // X and one more space fill exactly the 10 places.
  EXPECT_EQ(TextoFijoBalanza(QString::fromUtf8("Jamón\x02\x04\x14x\x7F"), 10), QStringLiteral("JAMON   X "));
  EXPECT_EQ(TextoFijoBalanza(QStringLiteral("queso"), 3), QStringLiteral("QUE"));
}

TEST(ResumenBalanza, UnaListaSinColumnasLeeVacio) {
  TVentanaBalanzaPrueba v;
  TProductoBalanzaPrueba p;
  p.Codigo = QStringLiteral("42");
  p.Nombre = QStringLiteral("Queso");
  v.Agregar(p);
  // The field readers work on the current row, so the cursor is put on the added product first.
  v.Filas.First();
  EXPECT_EQ(TextoCampoBalanza(v.Filas, QStringLiteral("Codigo")), QStringLiteral("42"));
  EXPECT_EQ(TextoCampoBalanza(v.Filas, QStringLiteral("NoEsta")), QString());
  EXPECT_EQ(NumeroCampoBalanza(v.Filas, QStringLiteral("NoEsta")), 0.0);
}

}  // namespace
