// The main window's point-of-sale refresh over the demo account: it sends every later call of the
// tax authority's login service, WSFEv1 and WSMTXCA to the point of sale's endpoints, production or
// homologation, and says so in its caption.
#include "tests/support/main_demo_prueba.h"

#include "einvoice/uservicios_afip.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QLabel>

namespace {

class ServiciosAfipMain : public EntornoMainDemo {
protected:
  void TearDown() override {
    bFEEnProduccion = m_produccion;
    EntornoMainDemo::TearDown();
  }

  static QString Direccion(const char* Servicio) { return ServicioSoapRegistrado(QString::fromLatin1(Servicio)).Direccion; }

private:
  bool m_produccion = bFEEnProduccion;
};

TEST_F(ServiciosAfipMain, ActualizarPVCambiaLosServiciosEntreProduccionYHomologacion) {
  // Six hosts apart, so each address tells which one a registration took.
  ServidorWSAAProduccion = QStringLiteral("https://127.0.0.1:1101");
  ServidorWSAAHomologacion = QStringLiteral("https://127.0.0.1:1102");
  ServidorWSFEv1Produccion = QStringLiteral("https://127.0.0.1:1103");
  ServidorWSFEv1Homologacion = QStringLiteral("https://127.0.0.1:1104");
  ServidorWSMTXCAProduccion = QStringLiteral("https://127.0.0.1:1105");
  ServidorWSMTXCAHomologacion = QStringLiteral("https://127.0.0.1:1106");
  const QString login = QString::fromLatin1(kRutaLoginCMS), wsfe = QString::fromLatin1(kRutaWSFEv1),
                mtxca = QString::fromLatin1(kRutaMTXCA);

  // The demo's point of sale invoices in homologation: the window's first refresh registered it.
  ASSERT_FALSE(bFEEnProduccion);
  EXPECT_EQ(Direccion(kServicioLoginCMS), QStringLiteral("https://127.0.0.1:1102") + login);
  EXPECT_EQ(Direccion(kServicioWSFEv1), QStringLiteral("https://127.0.0.1:1104") + wsfe);
  EXPECT_EQ(Direccion(kServicioMTXCA), QStringLiteral("https://127.0.0.1:1106") + mtxca);

  for (const bool produccion : {true, false, true}) {
    SCOPED_TRACE(produccion ? "produccion" : "homologacion");
    bFEEnProduccion = produccion;
    ventana->ActualizarPV();
    EXPECT_EQ(Direccion(kServicioLoginCMS), (produccion ? QStringLiteral("https://127.0.0.1:1101")
                                                        : QStringLiteral("https://127.0.0.1:1102")) + login);
    EXPECT_EQ(Direccion(kServicioWSFEv1), (produccion ? QStringLiteral("https://127.0.0.1:1103")
                                                      : QStringLiteral("https://127.0.0.1:1104")) + wsfe);
    EXPECT_EQ(Direccion(kServicioMTXCA), (produccion ? QStringLiteral("https://127.0.0.1:1105")
                                                     : QStringLiteral("https://127.0.0.1:1106")) + mtxca);
    EXPECT_EQ(ventana->lblPuntoDeVenta->text().endsWith(QStringLiteral(" Factura Electronica en Homologación")),
              !produccion)
        << ventana->lblPuntoDeVenta->text().toStdString();
  }
}

}  // namespace
