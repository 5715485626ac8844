// The statement of the payment-medium totals list, kind by kind, and its search.
#include "checkout/utotaltarjetas.h"

#include <gtest/gtest.h>

namespace {

// Base filter of all the tests here. The search fields and VerVentas keep their defaults, and the
// statements below end in ORDER BY with no LIMIT, so that default must be the one that shows the
// sales.
TFiltroTotalTarjetas Filtro(int Tipo) {
  TFiltroTotalTarjetas f;
  f.Tipo = Tipo;
  f.IdCaja = QStringLiteral("caja-1");
  f.IdPV = 3;
  f.Manana = QStringLiteral("2026-12-28T03:00:00.000Z");
  return f;
}

TEST(SentenciaTotalTarjetas, CadaTipoJuntaSusTablasYFiltraSuCondicion) {
  struct Caso {
    int tipo;
    const char* tablas;
    const char* condicion;
  };
  // A fragment that ends in WHERE also proves that no further table follows. The short
  // "TiposCondPago TCP" shows just that the table is there.
  const Caso casos[] = {
      {0, "Ventas V, Clientes C, MovCaja MC, TiposCondPago TCP", "TCP.iTipo IN (1,2)"},
      {1, "Ventas V, Clientes C, MovCaja MC, TiposCondPago TCP", "TCP.iTipo=3"},
      {2, "Ventas V, Clientes C WHERE", "V.sCondVenta='CRE'"},
      {3, "Ventas V, Clientes C, MovCaja MC WHERE", "MC.sCondPago LIKE 'GIFTCARD%'"},
      {4, "TiposCondPago TCP", "TCP.iTipo=4 AND TCP.sCondPago='CHQ'"},
      {5, "TiposCondPago TCP", "TCP.iTipo=5 AND TCP.sCondPago='TRA'"},
      {6, "TiposCondPago TCP", "TCP.iTipo IN (6,7,8)"},
      {7, "TiposCondPago TCP", "TCP.iTipo=9"},
      {8, "TiposCondPago TCP", "TCP.iTipo=11"},
      {9, "TiposCondPago TCP", "TCP.iTipo=12"},
      {10, "Ventas V, Clientes C, MovCaja MC WHERE", "MC.sCondPago LIKE 'MERCADO PAGO CASH OUT'"},
      {11, "TiposCondPago TCP", "TCP.iTipo=13 AND TCP.sCondPago='UNC'"},
      {12, "TiposCondPago TCP", "TCP.iTipo=14 AND TCP.sCondPago='PWY'"},
      {13, "TiposCondPago TCP", "TCP.iTipo=20"},
      {17, "TiposCondPago TCP", "TCP.iTipo=24"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    const QString sql = SentenciaTotalTarjetas(Filtro(c.tipo));
    EXPECT_TRUE(sql.contains(QString::fromLatin1(c.tablas))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QString::fromLatin1(c.condicion))) << sql.toStdString();
    // The trailing space closes the number, so 31 would not pass for 3.
    EXPECT_TRUE(sql.contains(QStringLiteral("V.idPV=3 ")));
    EXPECT_TRUE(sql.contains(QStringLiteral("V.fDocumento<'2026-12-28T03:00:00.000Z'")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY V.fCarga DESC")));
    // Sales on credit are read without the MovCaja table. Medium and amount are therefore
    // constants, and any MC. column would name an alias that the statement lacks.
    if (c.tipo == 2) {
      EXPECT_TRUE(sql.contains(QStringLiteral("'A CREDITO' AS sCondPago")));
      EXPECT_TRUE(sql.contains(QStringLiteral("0 AS rTotalPago")));
      EXPECT_FALSE(sql.contains(QStringLiteral("MC.")));
    } else {
      EXPECT_TRUE(sql.contains(QStringLiteral("MC.idVenta=V.id AND MC.idCaja='caja-1'")));
    }
  }
  EXPECT_EQ(TituloTotalTarjetas(0), QStringLiteral("Total Tarjetas"));
  EXPECT_EQ(TituloTotalTarjetas(2), QStringLiteral("Total Crédito"));
  EXPECT_EQ(TituloTotalTarjetas(12), QStringLiteral("Total Payway"));
  EXPECT_EQ(TituloTotalTarjetas(17), QStringLiteral("Personalizado"));
  EXPECT_EQ(TituloTotalTarjetas(18), QString());
  // Past the last kind, 17, there is no title, and the condition 0=1 makes the query valid but
  // without rows.
  EXPECT_TRUE(SentenciaTotalTarjetas(Filtro(18)).contains(QStringLiteral("0=1")));
}

// The column is looked up among the grid's fields without regard to case, and an empty or unknown
// name falls back to C.sRazonSocial. The text goes inside a quoted LIKE, with its quotes doubled:
// D'ORO becomes '%D''ORO%'.
TEST(SentenciaTotalTarjetas, LaBusquedaCitaElTextoSobreUnaColumnaDeLaGrilla) {
  struct Caso {
    int tipo;
    const char* columna;
    const char* texto;
    const char* esperado;
  };
  // In kind 2 the grid's sCondPago is a constant, so the search compares the constant itself
  // instead of MC.sCondPago.
  const Caso casos[] = {
      {0, "", "PEREZ", "C.sRazonSocial LIKE '%PEREZ%'"},
      {0, "Total", "1", "C.sRazonSocial LIKE '%1%'"},  // not a field of the grid
      {0, "sRazonSocial", "D'ORO", "C.sRazonSocial LIKE '%D''ORO%'"},
      {0, "SCONDPAGO", "VISA", "MC.sCondPago LIKE '%VISA%'"},
      {2, "sCondPago", "CRED", "'A CREDITO' LIKE '%CRED%'"},
      {0, "idNumDoc", "12", "V.idNumDoc LIKE '%12%'"},
      {0, "x) OR 1=1 --", "a", "C.sRazonSocial LIKE '%a%'"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    TFiltroTotalTarjetas f = Filtro(c.tipo);
    f.ColumnaBusqueda = QString::fromLatin1(c.columna);
    f.TextoBusqueda = QString::fromLatin1(c.texto);
    const QString sql = SentenciaTotalTarjetas(f);
    EXPECT_TRUE(sql.contains(QString::fromLatin1(c.esperado))) << sql.toStdString();
    // The column name is used only to choose a field, so its own text does not reach the
    // statement.
    EXPECT_FALSE(sql.contains(QStringLiteral("1=1")));
  }
  // Without a search text no condition is added, not even an empty '%%'.
  EXPECT_FALSE(SentenciaTotalTarjetas(Filtro(0)).contains(QStringLiteral(" LIKE '%")));
}

TEST(SentenciaTotalTarjetas, SinVerVentasDiezFilasSalvoLasACredito) {
  for (int tipo : {0, 2, 4}) {
    SCOPED_TRACE(tipo);
    TFiltroTotalTarjetas f = Filtro(tipo);
    f.VerVentas = false;
    // The limit follows ORDER BY V.fCarga DESC, so the ten rows are the latest loaded. Kind 2
    // comes whole whatever VerVentas says.
    EXPECT_EQ(SentenciaTotalTarjetas(f).endsWith(QStringLiteral(" LIMIT 10")), tipo != 2);
    f.VerVentas = true;
    EXPECT_FALSE(SentenciaTotalTarjetas(f).contains(QStringLiteral(" LIMIT 10")));
  }
}

}  // namespace
