// A first login against the stand-in whose point of sale 1 prints on a fiscal printer (the seed's
// --tipo-pv variant): the initial synchronisation brings the kind of point of sale and the
// customer of the A invoices, with the condition texts the seed spells.
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "settings/udatosempresa.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/nube-local/semillas.h"

namespace {

class LoginTipoPuntoDeVenta : public EntornoIngreso {
protected:
  // The stand-in seeded with point of sale 1 of the given kind (0: the plain seed), found by the
  // login in config.json as a fresh installation finds it.
  void IniciarNubeConTipo(int Tipo) {
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
    TOpcionesSemilla opciones;
    opciones.TipoPuntoDeVenta = Tipo;
    nube->EstablecerOpcionesSemilla(opciones);
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
    ApuntarConfiguracionComoInstalacion();
  }
  QString Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }

  void ComprobarCuenta(int TipoEsperado) {
    iTipo = -1;
    CrearCuentaDemo();
    EXPECT_EQ(idPV, 1);
    EXPECT_EQ(iTipo, TipoEsperado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT iTipo FROM PuntosVenta WHERE idPV = 1")), QString::number(TipoEsperado));
    EXPECT_EQ(sCondicionIVA, QStringLiteral("Responsable Inscripto"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT sRazonSocial FROM Clientes WHERE sCodCliente = '3'")),
              QStringLiteral("FERRETERIA LOS ALAMOS S.R.L."));
    EXPECT_EQ(Valor(QStringLiteral("SELECT sCondicionIVA FROM Clientes WHERE sCodCliente = '3'")),
              QStringLiteral("Responsable Inscripto"));
    EXPECT_TRUE(ValidarCUIT(Valor(QStringLiteral("SELECT sCUIT FROM Clientes WHERE sCodCliente = '3'"))));
    EXPECT_EQ(Valor(QStringLiteral("SELECT sCondicionIVA FROM Clientes WHERE sCodCliente = '1'")),
              QStringLiteral("Consumidor Final"));
  }
};

TEST_F(LoginTipoPuntoDeVenta, ConLaVarianteElPuntoDeVentaEsDeImpresoraFiscal) {
  IniciarNubeConTipo(2);
  ComprobarCuenta(2);
}

TEST_F(LoginTipoPuntoDeVenta, SinLaVarianteElPuntoDeVentaEsElDeLaSemilla) {
  IniciarNubeConTipo(0);
  ComprobarCuenta(0);
}

}  // namespace
