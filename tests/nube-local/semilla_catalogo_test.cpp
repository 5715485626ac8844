// The demo's catalogue rows as the cloud keeps them: the suppliers the product editor offers
// (active, by name), and the recipe made of two ingredients of its own, from the first supplier.

#include "tools/nube-local/basenube.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SemillaCatalogo : public ::testing::Test {
protected:
  void SetUp() override {
    bd = std::make_unique<TBaseNube>(dir.filePath(QStringLiteral("nube-local.db")));
    std::vector<std::pair<QString, QByteArray>> documentos;
    for (const TTablaModelo& t : TablasDelModelo()) documentos.emplace_back(t.IdTabla, DocumentoModelo(t.IdTabla));
    bd->CrearEsquema(documentos);
    CargarSemilla(*bd, QStringLiteral("demo"));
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

}  // namespace

TEST_F(SemillaCatalogo, ProveedoresYUnaRecetaConSusInsumos) {
  EXPECT_EQ(Filas(QStringLiteral("SELECT srazonsocial, scondicioniva, bdeproductos, bdeservicios FROM \"Proveedores\" "
                                 "WHERE bactivo = 'T' AND deletedon IS NULL ORDER BY srazonsocial")),
            (QStringList{"DISTRIBUIDORA DEL SUR S.A.|Responsable Inscripto|T|F", "LA PLATENSE|Exento|T|F",
                         "SERVICIOS TECNICOS GOMEZ|Monotributista|F|T"}));
  EXPECT_EQ(Filas(QStringLiteral(
                "SELECT R.scodproducto, R.stipoproducto, PR.srazonsocial, I.scodproducto, I.snombre, E.rcantidad, E.bactivo "
                "FROM \"Productosextendido\" E JOIN \"Productos\" R ON R.id = E.idproductoextendido "
                "JOIN \"Productos\" I ON I.id = E.idproducto JOIN \"Proveedores\" PR ON PR.id = R.idproveedor "
                "WHERE E.stipoextendido = 'R' ORDER BY I.scodproducto")),
            (QStringList{"4001|R|DISTRIBUIDORA DEL SUR S.A.|4002|PAN DE SANDWICH|2|T",
                         "4001|R|DISTRIBUIDORA DEL SUR S.A.|4003|MILANESA DE CARNE|1|T"}));
}
