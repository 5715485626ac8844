// A first login against the stand-in whose point of sale 1 prints on a fiscal printer or invoices
// electronically (the seed's --tipo-pv and --factura-electronica variants): the initial
// synchronisation brings the kind of point of sale and the customer of the A invoices, with the
// condition texts the seed spells, and the e-invoicing one the fake authority's certificate, with
// which the point of sale logs in there.
#include "data/globales.h"
#include "data/globales_fiscal.h"
#include "einvoice/uafip.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "einvoice/uservicios_afip.h"
#include "settings/udatosempresa.h"
#include "tests/support/afip_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/ingreso_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/afip-local/apuntar.h"
#include "tools/nube-local/semillas.h"

namespace {

class LoginTipoPuntoDeVenta : public EntornoIngreso {
protected:
  // The stand-in seeded with point of sale 1 of the given kind (0: the plain seed), found by the
  // login in config.json as a fresh installation finds it.
  void IniciarNubeConTipo(int Tipo) {
    TOpcionesSemilla opciones;
    opciones.TipoPuntoDeVenta = Tipo;
    IniciarNubeCon(opciones);
  }
  void IniciarNubeCon(const TOpcionesSemilla& opciones) {
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", QStringLiteral("demo"));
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

// The seed reads the certificate and key from the fake's folder, as make run has it; the account
// gets them with the point of sale, and they open a session at the fake's homologation login.
TEST_F(LoginTipoPuntoDeVenta, ConLaVarianteDeFacturaElectronicaFirmaEnHomologacionConElCertificadoDeAfipLocal) {
  TAfipPrueba afip;
  TOpcionesSemilla opciones;
  opciones.TipoPuntoDeVenta = 3;
  opciones.FacturaElectronica = afip.Carpeta();
  IniciarNubeCon(opciones);
  // The fake's hosts in config.json, as afip-local --apuntar-config leaves them for make run: the
  // login reads the settings from the file.
  ApuntarConfiguracionAAfip(ArchivoConfiguracionPrincipal(), afip.Afip());
  bFEEnProduccion = true;
  ComprobarCuenta(3);
  EXPECT_FALSE(bFEEnProduccion);
  EXPECT_EQ(idPVCAEA, 5);
  EXPECT_EQ(Valor(QStringLiteral("SELECT sAfipCrt FROM PuntosVenta WHERE idPV = 1")), afip.CertificadoPV());
  EXPECT_EQ(Valor(QStringLiteral("SELECT sAfipKey FROM PuntosVenta WHERE idPV = 1")), afip.LlavePV());
  EXPECT_EQ(Valor(QStringLiteral("SELECT sDocumento FROM Clientes WHERE sCodCliente = '1'")), QStringLiteral("99999999"));

  InstalarGanchosFacturaElectronica();
  RegistrarServicioLoginCMS(bFEEnProduccion);
  OlvidarTicketsAFIP();
  EXPECT_TRUE(IniciarSesionFE());
  EXPECT_EQ(afip->Peticiones(QStringLiteral("loginCms")), 1);
  EXPECT_FALSE(TokenFE().isEmpty());
  OlvidarTicketsAFIP();
  bFEEnProduccion = true;
}

}  // namespace
