// The stand-in's time route: the program's internet clock check reads it as it reads the public
// service, and --apuntar-config's settings point the check there.

#include "platform/json.h"
#include "settings/variables_configuracion.h"
#include "sync/uhilos_red.h"
#include "tests/nube-local/apuntar_prueba.h"
#include "tools/nube-local/servidor.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

TEST(NubeLocalHora, ElRelojDeInternetLeeLaRutaDeHoraDelSitio) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TNubeLocal nube(dir.path());
  ASSERT_GT(nube.Iniciar(), 0);

  // --apuntar-config writes the web site as the installation's time service, keeping the rest.
  const TLocalApuntado local = ApuntarLocal(nube, dir.path(), QStringLiteral("ServidorHoraInternet"),
                                            QStringLiteral("https://worldtimeapi.org"));
  EXPECT_EQ(local.Valor, nube.UrlSitioWeb());
  EXPECT_EQ(local.Zoom, QStringLiteral("150"));

  const QString antes = ServidorHoraInternet;
  ServidorHoraInternet = nube.UrlSitioWeb();
  TCheckInternetTime t;
  EXPECT_EQ(t.Url, nube.UrlSitioWeb() + QStringLiteral("api/timezone/Etc/utc"));
  t.ComprobarHora();
  ServidorHoraInternet = antes;
  EXPECT_TRUE(t.EnLinea);
  ASSERT_TRUE(t.HayLectura());
  EXPECT_EQ(t.IPPublica(), QStringLiteral("127.0.0.1"));
  // The stand-in's clock is the machine's: the reading agrees with the program's to a minute.
  ASSERT_TRUE(t.DesfaseMs().has_value());
  EXPECT_LT(std::llabs(*t.DesfaseMs()), 60000);
  EXPECT_FALSE(t.FechaSistemaIncorrecta());
  EXPECT_TRUE(nube.Peticiones().contains(QStringLiteral("GET web:/api/timezone/Etc/utc 200")))
      << nube.Peticiones().join(" | ").toStdString();
}

}  // namespace
