// The browser launcher with no browser in the program folder offers the download window that the
// start-up installs; a download through it restores the browser, which is then started.
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/firma_prueba.h"
#include "tests/support/servidor_http.h"

#include "app/uventanas_descargarbrowser.h"
#include "data/globales_utilidades.h"
#include "kit/uventanas.h"
#include "settings/variables_configuracion.h"
#include "settings/ui/udescargarbrowser.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace {

class DescargaNavegadorPrincipal : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_TRUE(QDir().mkpath(Carpeta() + "/programa"));
    EstablecerCarpetaNavegador(Carpeta() + "/programa");
    InstalarVentanasDescargarBrowser();
  }
  void TearDown() override {
    InstalarEjecutorModal({});
    InstalarVentanaDescargarBrowser({});
    InstalarFabricaVentana(QStringLiteral("TfrmDescargarBrowser"), {});
    EstablecerCarpetaNavegador(QString());
    UrlDescargaNavegador.clear();
    EntornoDatos::TearDown();
  }
};

TEST_F(DescargaNavegadorPrincipal, SinNavegadorSeOfreceLaVentanaYLaDescargaLoRestaura) {
  EXPECT_TRUE(HayFabricaVentana("TfrmDescargarBrowser"));

  // The maker's folder on loopback, with a signed package holding a browser that starts.
  const QString paquete = Carpeta() + "/paquete.zip";
  {
    QuaZip z(paquete);
    ASSERT_TRUE(z.open(QuaZip::mdCreate));
    QuaZipNewInfo info(QStringLiteral("mostrova-navegador"));
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QuaZipFile f(&z);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, info));
    f.write("#!/bin/sh\nexit 0\n");
    f.close();
    z.close();
  }
  const auto par = FirmaPrueba::TParClaves::Generar(Carpeta(), "fabricante");
  const std::string zip = FirmaPrueba::LeerArchivo(paquete).toStdString();
  const std::string firma = par.Firmar(paquete).toStdString();
  TServidorHttpPrueba sitio;
  sitio.Servidor().Get("/navegador/mostrova-navegador-linux-x86_64.zip",
                       [&](const httplib::Request&, httplib::Response& r) { r.set_content(zip, "application/zip"); });
  sitio.Servidor().Get("/navegador/mostrova-navegador-linux-x86_64.zip.sig",
                       [&](const httplib::Request&, httplib::Response& r) { r.set_content(firma, "application/octet-stream"); });
  sitio.Iniciar();
  UrlDescargaNavegador = sitio.Url("/navegador");

  QStringList ofrecidas;
  bool descargar = false;
  InstalarEjecutorModal([&](QDialog& ventana) {
    ofrecidas << QString::fromLatin1(ventana.metaObject()->className());
    auto* d = qobject_cast<TfrmDescargarBrowser*>(&ventana);
    if (!d) return int(mrCancel);
    EXPECT_EQ(d->lblStatus->text(), "Haga clic en el botón Descargar para comenzar la descarga.");
    EXPECT_EQ(d->Configuracion.Url, UrlDescargaNavegador);
    if (!descargar) return int(mrCancel);
    // The test build has no key of its own: the test's key and program folder stand in.
    d->Configuracion.ClavePublica = par.ClavePublica;
    d->Configuracion.CarpetaDestino = Carpeta() + "/programa/";
    d->actGrabar->trigger();
    EXPECT_TRUE(EsperarQue([&] { return d->Descargado(); }, 30000)) << d->lblStatus->text().toStdString();
    d->actGrabar->trigger();  // "Salir"
    return d->result();
  });

  const QList<QRect> monitor{QRect(0, 0, 800, 600)};
  // Declined: nothing is started.
  EXPECT_EQ(AbrirNavegadorEnMonitores("http://127.0.0.1/", 0, false, false, monitor), 0);
  EXPECT_EQ(ofrecidas, QStringList{"TfrmDescargarBrowser"});
  bool existe = true;
  QString ruta;
  RutaNavegadorPropio(existe, ruta);
  EXPECT_FALSE(existe);

  // Downloaded: the restored browser is started.
  descargar = true;
  EXPECT_GT(AbrirNavegadorEnMonitores("http://127.0.0.1/", 0, false, false, monitor), 0);
  EXPECT_EQ(ofrecidas.size(), 2);
  RutaNavegadorPropio(existe, ruta);
  EXPECT_TRUE(existe);
  // Present now: no window is offered again.
  EXPECT_GT(AbrirNavegadorEnMonitores("http://127.0.0.1/", 0, false, false, monitor), 0);
  EXPECT_EQ(ofrecidas.size(), 2);
}

}  // namespace
