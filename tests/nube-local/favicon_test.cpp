// The stand-in's favicon route: --apuntar-config's settings point the web-app buttons' icon service
// at its web site, and the program's favicon thread fetches a picture it can show from there.

#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "sync/uhilos_red.h"
#include "tests/nube-local/apuntar_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

TEST(NubeLocalFavicon, ElIconoDeUnaAplicacionWebSeBajaDelSitio) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TNubeLocal nube(dir.path());
  ASSERT_GT(nube.Iniciar(), 0);

  const TLocalApuntado local =
      ApuntarLocal(nube, dir.path(), QStringLiteral("ServidorFavicon"), QStringLiteral("https://iconos.ejemplo"));
  EXPECT_EQ(local.Valor, nube.UrlSitioWeb());
  EXPECT_EQ(local.Zoom, QStringLiteral("150"));

  // The thread of a web-app button, on the address the settings now hold.
  const QString antes = ServidorFavicon;
  ServidorFavicon = nube.UrlSitioWeb();
  TFaviconThread hilo(QStringLiteral("http://127.0.0.1/panel"));
  ServidorFavicon = antes;
  EXPECT_TRUE(hilo.UrlIcono.startsWith(nube.UrlSitioWeb() + QStringLiteral("s2/favicons?domain=")))
      << hilo.UrlIcono.toStdString();
  QStringList disponibles;
  QObject::connect(&hilo, &TFaviconThread::IconoDisponible, [&](const QString& a) { disponibles << a; });
  hilo.ObtenerIcono();
  EXPECT_EQ(disponibles, QStringList{hilo.ArchivoCache});
  const QImage icono(hilo.ArchivoCache);
  ASSERT_FALSE(icono.isNull());
  EXPECT_EQ(icono.size(), QSize(16, 16));
  EXPECT_TRUE(nube.Peticiones().contains(QStringLiteral("GET web:/s2/favicons 200")))
      << nube.Peticiones().join(" | ").toStdString();

  // A request without a domain is refused.
  httplib::Client cliente("127.0.0.1", nube.PuertoWeb());
  const auto sinDominio = cliente.Get("/s2/favicons");
  ASSERT_TRUE(sinDominio);
  EXPECT_EQ(sinDominio->status, 400);
}

}  // namespace
