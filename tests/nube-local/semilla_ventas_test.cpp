// The demo's sales of the day on point of sale 1, as the cloud keeps them: each document's cash
// movements add up to what it left in the till, a credit note names an invoice that is there, the
// shift holding them is closed around them, and every row is stamped as the stock counts are.

#include "tools/nube-local/basenube.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SemillaVentas : public ::testing::Test {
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

TEST_F(SemillaVentas, LasVentasDelDiaConSusMovimientosEnUnaCajaCerrada) {
  // Type, number, condition, customer, cancelled, total, balance, the invoice a credit note returns
  // and the cash the document's movements left, in the order they were made.
  EXPECT_EQ(Filas(QStringLiteral(
                "SELECT V.idtipodoc, V.idnumdoc, V.scondventa, C.srazonsocial, V.banulado, printf('%.2f', V.rtotbruto), "
                "printf('%.2f', V.rtotsaldo), COALESCE(V.idnctipodoc || ' ' || V.idncpv || ' ' || V.idncnumdoc, '-'), "
                "printf('%.2f', (SELECT TOTAL(M.rimporte) FROM \"MovCaja\" M WHERE M.idventa = V.id)) "
                "FROM \"Ventas\" V JOIN \"Clientes\" C ON C.id = V.idcliente WHERE V.idpv = 1 ORDER BY V.fcarga")),
            (QStringList{"FCB|121|CDO|CONSUMIDOR FINAL|F|4900.00|0.00|-|4900.00",
                         "NCB|15|CDO|CONSUMIDOR FINAL|F|1250.00|0.00|FCB 1 121|-1250.00",
                         "FCB|122|CRE|LAURA MARTINEZ|F|8000.00|5000.00|-|3000.00",
                         "FCB|123|CDO|CONSUMIDOR FINAL|T|0.00|0.00|-|0.00"}));
  // The credit note returns a line the invoice it names sold, and no more of it.
  EXPECT_EQ(Valor(QStringLiteral(
                "SELECT COUNT(*) FROM \"VentasItems\" N JOIN \"Ventas\" NV ON NV.id = N.idventa AND NV.idtipodoc = 'NCB' "
                "JOIN \"Ventas\" F ON F.idtipodoc = NV.idnctipodoc AND F.idpv = NV.idncpv AND F.idnumdoc = NV.idncnumdoc "
                "JOIN \"VentasItems\" FI ON FI.idventa = F.id AND FI.idproducto = N.idproducto AND FI.rcantidad >= N.rcantidad")),
            QStringLiteral("1"));
  // A document's items add up to its totals; the cancelled one keeps its items at zero totals.
  EXPECT_EQ(Valor(QStringLiteral(
                "SELECT COUNT(*) FROM \"Ventas\" V WHERE V.idpv = 1 AND COALESCE(V.banulado, 'F') <> 'T' AND "
                "(abs(V.rtotbruto - (SELECT TOTAL(I.rtotal) FROM \"VentasItems\" I WHERE I.idventa = V.id)) > 0.001 OR "
                "abs(V.rtotneto + V.rtotimpuestos - V.rtotbruto) > 0.001)")),
            QStringLiteral("0"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"VentasItems\" I JOIN \"Ventas\" V ON V.id = I.idventa "
                                 "WHERE V.banulado = 'T'")),
            QStringLiteral("1"));
  // The cancellation's movement reverses the sale's own, under the same kind.
  EXPECT_EQ(Filas(QStringLiteral("SELECT M.stipomovcaja, printf('%.2f', M.rimporte), M.idtipomovcaja = T.id "
                                 "FROM \"MovCaja\" M JOIN \"Ventas\" V ON V.id = M.idventa AND V.banulado = 'T' "
                                 "JOIN \"TiposMovCaja\" T ON T.stipomovcaja = 'VENTA CONTADO' ORDER BY M.fmovimiento")),
            (QStringList{"VENTA CONTADO|3300.00|1", "ANULACION VENTAVENTA CONTADO|-3300.00|1"}));
  // The account sale's payment is of the kind the sales list pays with, and its customer is
  // neither the final consumer nor the account customer of the statements.
  EXPECT_EQ(Filas(QStringLiteral("SELECT M.stipomovcaja, M.sobservacion, M.idcliente IS NULL, C.scodcliente, C.bcredito "
                                 "FROM \"MovCaja\" M JOIN \"Ventas\" V ON V.id = M.idventa AND V.scondventa = 'CRE' "
                                 "JOIN \"Clientes\" C ON C.id = V.idcliente")),
            (QStringList{"PAGO CONTADO|Pago de LAURA MARTINEZ|1|4|T"}));

  // One closed shift of point of sale 1 holds every movement, opened before the first sale and
  // closed after the last movement, with the till's cash.
  EXPECT_EQ(Filas(QStringLiteral("SELECT printf('%.2f', K.rtotefectivo), printf('%.2f', K.rsaldofinal), "
                                 "printf('%.2f', K.rtotacredito), K.fcierre IS NOT NULL FROM \"Cajas\" K "
                                 "WHERE K.id IN (SELECT M.idcaja FROM \"MovCaja\" M JOIN \"Ventas\" V ON V.id = M.idventa "
                                 "WHERE V.idpv = 1)")),
            (QStringList{"6650.00|6650.00|8000.00|1"}));
  EXPECT_EQ(Valor(QStringLiteral(
                "SELECT printf('%.2f', TOTAL(rimporte)) FROM \"MovCaja\" WHERE idpv = 1 AND idventa IS NOT NULL")),
            QStringLiteral("6650.00"));
  EXPECT_EQ(Valor(QStringLiteral(
                "SELECT COUNT(*) FROM \"Cajas\" K WHERE K.idpv = 1 AND "
                "K.finicio < (SELECT MIN(fcarga) FROM \"Ventas\" WHERE idpv = 1) AND "
                "K.fcierre > (SELECT MAX(fmovimiento) FROM \"MovCaja\" WHERE idpv = 1) AND "
                "K.fcierre > (SELECT MAX(fcarga) FROM \"Ventas\" WHERE idpv = 1)")),
            QStringLiteral("1"));

  // Dated on the seeding day (the list's default dates are today's, local), before now.
  const QString hoy = QDate::currentDate().toString(Qt::ISODate);
  for (const auto& f : bd->Consultar(QStringLiteral("SELECT fdocumento FROM \"Ventas\" WHERE idpv = 1"))) {
    const QDateTime cuando = QDateTime::fromString(f[0].toString(), Qt::ISODateWithMs).toLocalTime();
    EXPECT_EQ(cuando.date().toString(Qt::ISODate), hoy) << f[0].toString().toStdString();
    EXPECT_LE(cuando, QDateTime::currentDateTime().addSecs(600));
  }
  // Stamped as the stock counts are, and nothing of the account customer's touched.
  const QString conteo = Valor(QStringLiteral("SELECT MAX(insertedon) FROM \"Stockenfecha\""));
  for (const char* tabla : {"Ventas", "VentasItems", "MovCaja", "Cajas"})
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT insertedon FROM \"%1\" WHERE idpv = 1").arg(QLatin1String(tabla))),
              QStringList{conteo})
        << tabla;
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Ventas\" V JOIN \"Clientes\" C ON C.id = V.idcliente "
                                 "WHERE C.scodcliente = '2'")),
            QStringLiteral("2"));
}

}  // namespace
