// The in-process fixture the e-invoicing tests stand on: it points the settings at its fake and
// puts them back, and two fakes of one run accept the same point of sale.

#include "tests/afip-local/afip_local_prueba.h"

using namespace afip_prueba;

namespace {

TEST(AfipLocalFixtura, DosFalsosUnoPorEntornoYLosAjustesVuelvenAlFinal) {
  const QString antesProduccion = ServidorWSFEv1Produccion, antesHomologacion = ServidorWSAAHomologacion;
  const QString antesCa = ArchivoCAAfip;
  {
    TAfipPrueba produccion(TApuntarAfip::Produccion);
    TAfipPrueba homologacion(TApuntarAfip::Homologacion);
    ASSERT_NE(produccion.UrlBase(), homologacion.UrlBase());
    for (const QString* s :
         {&ServidorWSAAProduccion, &ServidorWSFEv1Produccion, &ServidorPadronA5, &ServidorWSMTXCAProduccion})
      EXPECT_EQ(*s, produccion.UrlBase());
    for (const QString* s : {&ServidorWSAAHomologacion, &ServidorWSFEv1Homologacion, &ServidorWSMTXCAHomologacion})
      EXPECT_EQ(*s, homologacion.UrlBase());
    EXPECT_TRUE(QFile::exists(ArchivoCAAfip));

    // One certificate, one CA file: a login succeeds at each, each counting its own.
    for (TAfipPrueba* f : {&produccion, &homologacion}) {
      const QDateTime ahora = Ahora();
      TPeticionHttp p;
      p.Metodo = "POST";
      p.Url = f->UrlBase() + QLatin1String(kRutaLogin);
      p.ArchivoCA = ArchivoCAAfip;
      p.Cuerpo = SobreLogin(
          Base64EnLineas(Firmar(SolicitudTicket(QStringLiteral("wsfe"), ahora.addSecs(-600), ahora.addSecs(3600)),
                                f->CertificadoPV(), f->LlavePV())));
      p.Cabeceras << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml"))
                  << qMakePair(QByteArray("SOAPAction"), QByteArray("\"\""));
      EXPECT_EQ(THttpCliente().Enviar(p).Codigo, 200);
      EXPECT_EQ((*f)->Peticiones(QStringLiteral("loginCms")), 1);
    }
  }
  EXPECT_EQ(ServidorWSFEv1Produccion, antesProduccion);
  EXPECT_EQ(ServidorWSAAHomologacion, antesHomologacion);
  EXPECT_EQ(ArchivoCAAfip, antesCa);
}

}  // namespace
