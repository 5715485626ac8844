// The demo's purchases of the day on branch 1, as the cloud keeps them: each document's items add
// up to its totals, the cash purchase's payment took its total out of a shift of its own closed
// before the sales' shift opened, and every row is stamped as the stock counts are.

#include "tools/nube-local/basenube.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SemillaCompras : public ::testing::Test {
protected:
  void SetUp() override {
    bd = std::make_unique<TBaseNube>(dir.filePath(QStringLiteral("nube-local.db")));
    std::vector<std::pair<QString, QByteArray>> documentos;
    for (const TTablaModelo& t : TablasDelModelo()) documentos.emplace_back(t.IdTabla, DocumentoModelo(t.IdTabla));
    bd->CrearEsquema(documentos);
    CargarSemilla(*bd, QStringLiteral("demo"));
  }
  QString Valor(const QString& sql) {
    const auto filas = bd->Consultar(sql);
    return filas.empty() || filas[0].empty() ? QString() : filas[0][0].toString();
  }
  QStringList Filas(const QString& sql) {
    QStringList r;
    for (const auto& f : bd->Consultar(sql)) {
      QStringList c;
      for (const QVariant& v : f) c << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      r << c.join(u'|');
    }
    return r;
  }
  QTemporaryDir dir;
  std::unique_ptr<TBaseNube> bd;
};

TEST_F(SemillaCompras, LasComprasDelDiaConSuPagoEnUnaCajaPropia) {
  // Type, number, supplier, condition, stock, sign, total, balance, the items' sum and the cash
  // the purchase's movements moved.
  EXPECT_EQ(Filas(QStringLiteral(
                "SELECT C.idtipodoc, C.idpv || '-' || C.idnumdoc, P.srazonsocial, C.scondventa, C.bafectarstock, "
                "C.iaplicstock, printf('%.2f', C.rtotbruto), printf('%.2f', C.rtotsaldo), "
                "printf('%.2f', (SELECT TOTAL(I.rtotal) FROM \"ComprasItems\" I WHERE I.idcompra = C.id)), "
                "printf('%.2f', (SELECT TOTAL(M.rimporte) FROM \"MovCaja\" M WHERE M.idcompra = C.id)) "
                "FROM \"Compras\" C JOIN \"Proveedores\" P ON P.id = C.idproveedor WHERE C.idsucursal = 1 "
                "ORDER BY C.fcarga")),
            (QStringList{"CCB|5-120|LA PLATENSE|CDO|T|1|19320.00|0.00|19320.00|-19320.00",
                         "PDC|1-45|LA PLATENSE|CRE|F|1|20160.00|20160.00|20160.00|0.00"}));
  // Every item is of a product of the catalogue, in the branch's depot.
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"ComprasItems\" I LEFT JOIN \"Productos\" P ON "
                                 "P.id = I.idproducto WHERE P.id IS NULL OR I.iddeposito <> 1 OR I.idsucursal <> 1")),
            QStringLiteral("0"));

  // The payment's shift is closed, holds that payment alone and lies beside the point of sale's
  // other shifts, never over one.
  EXPECT_EQ(Filas(QStringLiteral(
                "SELECT COUNT(*), NOT EXISTS (SELECT 1 FROM \"Cajas\" O WHERE O.id <> K.id AND O.idpv = 1 AND "
                "O.finicio < K.fcierre AND O.fcierre > K.finicio), "
                "printf('%.2f', K.rsaldofinal - K.rsaldoinicial) FROM \"Cajas\" K JOIN \"MovCaja\" M ON "
                "M.idcaja = K.id WHERE M.idcompra IS NOT NULL AND K.fcierre IS NOT NULL "
                "AND NOT EXISTS (SELECT 1 FROM \"MovCaja\" O WHERE O.idcaja = K.id AND O.idcompra IS NULL)")),
            (QStringList{"1|1|-19320.00"}));

  // Dated on the seeding day (after the sales' shift when seeded just past midnight); stamped as
  // the stock counts are.
  const QString hoy = QDate::currentDate().toString(Qt::ISODate);
  for (const auto& f : bd->Consultar(QStringLiteral("SELECT fdocumento FROM \"Compras\""))) {
    const QDateTime cuando = QDateTime::fromString(f[0].toString(), Qt::ISODateWithMs).toLocalTime();
    EXPECT_EQ(cuando.date().toString(Qt::ISODate), hoy) << f[0].toString().toStdString();
    EXPECT_LE(cuando, QDateTime::currentDateTime().addSecs(1200));
  }
  const QString conteo = Valor(QStringLiteral("SELECT MAX(insertedon) FROM \"Stockenfecha\""));
  for (const char* tabla : {"Compras", "ComprasItems"})
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT insertedon FROM \"%1\"").arg(QLatin1String(tabla))),
              QStringList{conteo})
        << tabla;
}

}  // namespace
