// Realms typed at the login that name the installation's own files: refused before anything is
// opened, asked or moved, against a data folder holding a synchronised account with its backup.
#include "tests/support/ingreso_prueba.h"

#include "data/globales_backup.h"

#include <QDir>
#include <QFile>

namespace {

class LoginArchivosPropios : public EntornoIngreso {
protected:
  void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
  }
};

}  // namespace

TEST_F(LoginArchivosPropios, RealmsDeArchivosPropiosSeRechazanSinTocarNada) {
  IniciarNubeEnConfiguracion();
  ASSERT_NO_FATAL_FAILURE(CrearCuentaDemo());
  ASSERT_TRUE(HacerBackup());
  LiberarConexionGlobal();
  // The rest of what an installation that has run for a while keeps beside the account.
  const QString d = CarpetaDatos();
  for (const char* copia : {"config_backup.json", "config.back1"}) {
    if (QFile::exists(d + copia)) continue;
    ASSERT_TRUE(QFile::copy(d + "config.json", d + copia)) << copia;
  }
  Escribir(d + "notif.json", "[{\"sNombre\": \"Café\", \"rPrecio\": 1500}]");
  Escribir(d + "demo_listas.json", "{}");
  Escribir(d + "demo.lck", "1\r\n");
  ASSERT_TRUE(QDir().mkpath(d + "cache_demo"));
  Escribir(d + "cache_demo/12.png", "png");
  ASSERT_TRUE(QFile::exists(d + "clave_bd"));
  if (!QFile::exists(d + "clave_textos")) Escribir(d + "clave_textos", "frase-de-la-instalacion\n");
  const QMap<QString, QByteArray> antes = FotoCarpeta(d, {"log"});

  // The operator answers yes to every question: restore, then download everything again.
  respuesta = [](const TSolicitudMensaje& s) {
    return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
  };
  for (const char* realm : {"clave_bd", "Clave_BD", "clave_textos", "config.json", "config_backup.json", "config.back1",
                            "log", "backup", "notif.json", "demo.lck", "demo-wal", "demo-shm", "demo.bak",
                            "demo.bak1", "demo_listas.json", "cache_demo"}) {
    SCOPED_TRACE(realm);
    mensajes.clear();
    EXPECT_FALSE(Entrar(QStringLiteral("admin@") + realm, QStringLiteral("demo1234")));
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_TRUE(mensajes[0].Texto.endsWith(kVerifiqueLosDatos)) << Textos().toStdString();
    EXPECT_EQ(ConexionGlobal, nullptr);
    EXPECT_EQ(FotoCarpeta(d, {"log"}), antes);
  }

  // The account still logs in, with its key, settings and backups where they were.
  mensajes.clear();
  EXPECT_TRUE(Entrar(QStringLiteral("admin@demo"), QStringLiteral("demo1234"))) << Textos().toStdString();
  EXPECT_GT(CuentoRegistros("Productos"), 0);
}
