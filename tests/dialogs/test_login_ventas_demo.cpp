// A new account's first synchronisation brings the demo's sales of the day on point of sale 1,
// with their customers, items, cash movements and closed shift, within the dates the sales list
// starts on (today), and leaves the products' stock at their counts.
#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"

namespace {

class LoginVentasDemo : public EntornoIngreso {
protected:
  QString Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }
};

TEST_F(LoginVentasDemo, LaPrimeraSincronizacionTraeLasVentasDelDiaYElStockQuedaEnSuConteo) {
  CapturarLog();
  IniciarNubeEnConfiguracion();
  CrearCuentaDemo();

  // The list's own date bounds for today, and its join to the customers.
  const TFechaHora hoy = HoyFH();
  const QString delDia = QStringLiteral(" FROM Ventas V, Clientes C WHERE C.id=V.idCliente AND V.fDocumento>=") +
                         FechaAISOUTCSQL(hoy) + QStringLiteral(" AND V.fDocumento<=") +
                         FechaAISOUTCSQL(hoy.SumarMs(TFechaHora::kMsPorDia - 1)) +
                         QStringLiteral(" AND V.idPV=1 AND V.DeletedOn IS NULL");
  EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(t, ',') FROM (SELECT V.idTipoDoc || ' ' || V.idNumDoc || ' ' || "
                                 "V.sCondVenta || ' ' || V.bAnulado || ' ' || C.sCodCliente AS t") +
                  delDia + QStringLiteral(" ORDER BY V.fCarga)")),
            QStringLiteral("FCB 121 CDO F 1,NCB 15 CDO F 1,FCB 122 CRE F 4,FCB 123 CDO T 1"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT idNCTipoDoc || ' ' || idNCPV || ' ' || idNCNumDoc FROM Ventas WHERE idTipoDoc='NCB'")),
            QStringLiteral("FCB 1 121"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT printf('%.2f', rTotSaldo) FROM Ventas WHERE sCondVenta='CRE'")),
            QStringLiteral("5000.00"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM VentasItems WHERE idVenta IN (SELECT id FROM Ventas WHERE idPV=1)")),
            QStringLiteral("6"));
  // The payments tab reads MovCaja by the sale: each document's movements in the closed shift (the
  // demo purchase's payment has a shift of its own).
  EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT V.idTipoDoc || V.idNumDoc || ':' || "
                                 "COUNT(M.id) || '/' || printf('%.2f', TOTAL(M.rImporte)) AS n FROM Ventas V LEFT JOIN "
                                 "MovCaja M ON M.idVenta=V.id WHERE V.idPV=1 GROUP BY V.id ORDER BY V.fCarga)")),
            QStringLiteral("FCB121:1/4900.00,NCB15:1/-1250.00,FCB122:1/3000.00,FCB123:2/0.00"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(DISTINCT M.idCaja) || ' ' || MIN(K.fCierre IS NOT NULL) FROM MovCaja M "
                                 "JOIN Cajas K ON K.id=M.idCaja WHERE M.idPV=1 AND M.idVenta IS NOT NULL")),
            QStringLiteral("1 1"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM Cajas WHERE fCierre IS NULL")), QStringLiteral("0"));
  // The sold products keep the stock they were counted with: the sales are part of the count.
  EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(sCodProducto || '=' || CAST(rStock AS INTEGER), ',') FROM "
                                 "(SELECT * FROM Productos WHERE sCodProducto IN ('3','5','13','18','25') "
                                 "ORDER BY CAST(sCodProducto AS INTEGER))")),
            QStringLiteral("3=50,5=50,13=50,18=50,25=50"));

  for (const auto& canal : m_canal)
    for (const QString& linea : canal->Textos()) {
      EXPECT_FALSE(linea.contains(QStringLiteral("demo1234"))) << linea.toStdString();
      if (!TokenNube.isEmpty()) {
        EXPECT_FALSE(linea.contains(TokenNube)) << linea.toStdString();
      }
    }
}

}  // namespace
