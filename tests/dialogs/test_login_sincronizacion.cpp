// The login's first synchronisation against the cloud's stand-in when one table answers a body
// that is not a list: the login reports its synchronisation failure instead of opening the
// program on an empty catalogue.
#include "dialogs/ulogin_logica.h"
#include "kit/uformbase.h"
#include "data/uunicainstancia.h"
#include "settings/uarchivoconfiguracion.h"
#include "tests/support/intermediario_http.h"
#include "tests/sync/nube_prueba.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <vector>

namespace {

class LoginSincronizacion : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    PrepararIngreso();
    UnicaInstancia = new TUnicaInstancia();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s.Texto);
      return BotonPorDefecto(s.Botones);
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    delete UnicaInstancia;
    UnicaInstancia = nullptr;
    TokenNube.clear();
    EntornoNube::TearDown();
  }
  // config.json points the installation at the given API address, in the "local" section alone,
  // as nube-local --apuntar-config does for a fresh installation.
  void ApuntarConfiguracion(const QString& urlApi) {
    const QByteArray seccion =
        "{\"UrlApiNube\": \"" + urlApi.toUtf8() + "\", \"UrlModelosNube\": \"" + nube->UrlModelo().toUtf8() + "\"}";
    QFile f(ArchivoConfiguracionPrincipal());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"local\": " + seccion + "}");
    f.close();
    DesapuntarCliente();
  }
  std::vector<QString> mensajes;
};

}  // namespace

TEST_F(LoginSincronizacion, PrimeraSincronizacionConTablaQueNoEsListaFallaElIngreso) {
  IniciarNube("demo");
  TIntermediarioHttpPrueba intermediario(nube->Puerto());
  intermediario.Responder("GET", "/api/Productos", 200, R"({"error":{"message":"Base de datos no disponible"}})");
  intermediario.Iniciar();
  ApuntarConfiguracion(intermediario.Url("/api/"));

  TLogin login;
  login.EsperaAlFinalizarMs = 0;
  QSignalSpy cerrar(&login, &TLogin::Cerrar);
  login.Entrar("admin@demo", "demo1234");
  ASSERT_TRUE(login.HaySincronizacionInicial());
  QTRY_VERIFY_WITH_TIMEOUT(!login.HaySincronizacionInicial(), 240000);
  EXPECT_FALSE(intermediario.Interceptadas().isEmpty());
  EXPECT_NE(std::find(mensajes.begin(), mensajes.end(), kErrorAlInicializar), mensajes.end());
  // The window is not closed with OK: the program does not open on an empty catalogue.
  for (const QList<QVariant>& senal : cerrar) EXPECT_NE(senal.at(0).toInt(), int(mrOk));
  EXPECT_EQ(CuentoRegistros("Productos"), 0);
}
