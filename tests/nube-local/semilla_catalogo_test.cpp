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
            (QStringList{"COOPERATIVA EL ROSAL|Exento|T|T", "DISTRIBUIDORA DEL SUR S.A.|Responsable Inscripto|T|F",
                         "FERIA DE ABASTO ROSARIO|Eventual|T|F", "LA PLATENSE|Exento|T|F",
                         "SERVICIOS TECNICOS GOMEZ|Monotributista|F|T"}));
  EXPECT_EQ(Filas(QStringLiteral(
                "SELECT R.scodproducto, R.stipoproducto, PR.srazonsocial, I.scodproducto, I.snombre, E.rcantidad, E.bactivo "
                "FROM \"Productosextendido\" E JOIN \"Productos\" R ON R.id = E.idproductoextendido "
                "JOIN \"Productos\" I ON I.id = E.idproducto JOIN \"Proveedores\" PR ON PR.id = R.idproveedor "
                "WHERE E.stipoextendido = 'R' ORDER BY I.scodproducto")),
            (QStringList{"4001|R|DISTRIBUIDORA DEL SUR S.A.|4002|PAN DE SANDWICH|2|T",
                         "4001|R|DISTRIBUIDORA DEL SUR S.A.|4003|MILANESA DE CARNE|1|T"}));
}

// The purchasing demo: taxes of the three kinds, and a supplier list two of whose items carry the
// barcode of a demo product, one of them in its second barcode.
TEST_F(SemillaCatalogo, ImpuestosYListaDelProveedorDeProductos) {
  EXPECT_EQ(Filas(QStringLiteral("SELECT idtipoimpuesto, simpuesto, rporc FROM \"Impuestos\" WHERE bactivo = 'T' "
                                 "ORDER BY idtipoimpuesto, simpuesto")),
            (QStringList{"1|IMPUESTOS INTERNOS|8", "2|EXENTO|0", "2|IVA 10.5%|10.5", "2|IVA 21%|21", "2|IVA 27%|27",
                         "3|DGR 3%|3"}));
  EXPECT_EQ(Filas(QStringLiteral(
                "SELECT X.scodproveedor, coalesce(P1.scodproducto, ''), coalesce(P2.scodproducto, ''), X.rcantidadxbulto "
                "FROM \"ProductosXProveedor\" X JOIN \"Proveedores\" PR ON PR.id = X.idproveedor "
                "LEFT JOIN \"Productos\" P1 ON P1.sean = X.sean LEFT JOIN \"Productos\" P2 ON P2.sean = X.sean2 "
                "WHERE PR.srazonsocial = 'DISTRIBUIDORA DEL SUR S.A.' ORDER BY X.scodproveedor")),
            (QStringList{"DS-100|1||10", "DS-200||2|1", "DS-300|||1"}));
}
