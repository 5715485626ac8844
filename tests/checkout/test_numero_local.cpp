// The number of a document the engine numbers itself is taken in the transaction that stores it:
// a sale stored between the provisional number and the commit (another terminal's, over HTTP)
// never shares it, while the authority's and the CAEA numbers stay as they came.
#include "tests/support/cobro_prueba.h"

#include "settings/udatosempresa.h"

namespace {

class NumeroLocal : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    AgregarRenglon(QStringLiteral("100"), Currency(2));
  }
  void TearDown() override {
    iTipo = 1;
    EntornoCobro::TearDown();
  }
};

TEST_F(NumeroLocal, ElNumeroSeTomaAlGuardarYNoElProvisorio) {
  struct Caso {
    const char* Nombre;
    int TipoPuntoVenta;
    const char* Tipo;  // the document type the engine ends with
    bool CAEA;
    int NumeroDado;  // what the authority gave; 0: none
    int Esperado;
  };
  const Caso casos[] = {
      {"punto comun", 1, "FCB", false, 0, 2},
      {"pendiente en punto electronico", 3, "PSP", false, 0, 2},
      {"numero de la autoridad", 3, "FCB", false, 57, 57},
      {"serie CAEA", 3, "FCB", true, 9, 9},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Ejecutar(QStringLiteral("DELETE FROM Ventas; DELETE FROM Ventasitems; DELETE FROM Movcaja;"));
    iTipo = c.TipoPuntoVenta;
    auto m = NuevoMotor();
    m->InicializarComprobante();
    m->TipoComprobante = QLatin1String(c.Tipo);
    m->NumeroComprobante = c.NumeroDado ? c.NumeroDado : 1;
    m->EsCAEA = c.CAEA;
    // Another sale of the series is stored with the provisional number meanwhile.
    Ejecutar(QStringLiteral("INSERT INTO Ventas (id, idpv, idtipodoc, idnumdoc) VALUES ('otra-%1', 3, '%2', 1)")
                 .arg(++n)
                 .arg(QLatin1String(c.Tipo)));
    m->GuardarVentasMain();
    m->GuardarVentasItemsMain();
    m->GuardarMovimientoDeCajaMain(true);
    const QString id = QuotedStr(m->IdVenta);
    EXPECT_EQ(m->NumeroComprobante, c.Esperado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT idnumdoc FROM Ventas WHERE id = ") + id).toInt(), c.Esperado);
    EXPECT_EQ(Contar(QStringLiteral("Ventasitems"), QStringLiteral("idventa = ") + id), 1);
    EXPECT_EQ(Contar(QStringLiteral("Ventasitems"),
                     QStringLiteral("idventa = ") + id + QStringLiteral(" AND idnumdoc = ") + QString::number(c.Esperado)),
              1);
  }
}

}  // namespace
