#pragma once
// Points the cloud client at a local stand-in of the cloud as the demo account's point of sale,
// and back to nothing afterwards.

#include "data/dmConexion.h"
#include "data/globales_esquema.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "tests/support/entorno.h"
#include "settings/uarchivoconfiguracion.h"
#include "tools/nube-local/apuntar.h"
#include "tools/nube-local/servidor.h"

#include <memory>

inline void ApuntarClienteANube(const TNubeLocal& nube) {
  UrlApiNube = nube.UrlBase();
  UrlModelosNube = nube.UrlModelo();
  UrlWebSocketNube = nube.UrlWebSocket();
  EstablecerIntentarLoginOnline(true);
  EstablecerTokenApi(QString());
  UsuarioLogin = "admin@demo";
  EstablecerCredencialesNube("admin@demo", "demo1234");
}

inline void DesapuntarCliente() {
  EstablecerIntentarLoginOnline(false);
  EstablecerTokenApi(QString());
  EstablecerCredencialesNube(QString(), QString());
  UrlApiNube.clear();
  UrlModelosNube.clear();
  UrlWebSocketNube.clear();
}

// A test with the stand-in of the cloud running for it, the client pointed at it.
class EntornoNube : public EntornoDatos {
protected:
  // SinMesas: the seed's variant without tables and without delivery. TipoPuntoDeVenta: the kind
  // of point of sale 1 (0: the seed's own).
  void IniciarNube(const QString& semilla, bool SinMesas = false, int TipoPuntoDeVenta = 0) {
    nube = std::make_unique<TNubeLocal>(Carpeta() + "/nube", semilla);
    nube->EstablecerOpcionesSemilla(TOpcionesSemilla{SinMesas, TipoPuntoDeVenta});
    ASSERT_GT(nube->Iniciar(), 0);
    ApuntarClienteANube(*nube);
  }
  // The stand-in's uploads so far ("PUT <path>"), in order.
  QStringList Puts() const {
    QStringList r;
    for (const QString& p : nube->Peticiones())
      if (p.startsWith("PUT ")) r << p;
    return r;
  }
  void TearDown() override {
    DesapuntarCliente();
    nube.reset();
    EntornoDatos::TearDown();
  }
  // A login from nothing: the record classes and the synchronisation's hooks in place, and no
  // account, database path or cloud token of the fixture left for the login to find.
  void PrepararIngreso() {
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    RealmLogin.clear();
    UsuarioLogin.clear();
    DataModule().ArchivoBaseDatos.clear();
    TokenNube.clear();
    LoginEnNube = false;
    CancelarSincronizacion = false;  // a window closed by an earlier test may have set it
  }
  // config.json pointed at the stand-in exactly as `nube-local --apuntar-config` does it (the
  // "local" section only), and the client's globals cleared: the login must find the cloud the
  // way a fresh installation does.
  void ApuntarConfiguracionComoInstalacion() {
    ApuntarConfiguracionANube(ArchivoConfiguracionPrincipal(), *nube);
    DesapuntarCliente();
  }
  // The demo account's local database as a logged-in point of sale has it: the stand-in serving
  // the demo seed, the record classes and the synchronisation's hooks in place, the database open
  // with its model and the log captured. Called from SetUp after EntornoDatos::SetUp, under
  // ASSERT_NO_FATAL_FAILURE.
  void AbrirDemoSincronizada() {
    IniciarNube("demo");
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    AbrirBaseGlobal();
    CancelarSincronizacion = false;
    CapturarLog();
    ASSERT_TRUE(InicializarModelo());
  }
  // The tables downloaded from the stand-in as the synchronisation downloads them.
  void DescargarTablas(std::initializer_list<const char*> Tablas) {
    for (const char* t : Tablas) {
      QString nota, ids;
      ASSERT_GE(Descarga::SincronizarTabla(t, nota, ids, QString(), QString()), 0) << t;
    }
  }
  // No line the captured log holds carries the demo password or the given cloud token.
  void ComprobarLogSinSecretos(const QString& Token) {
    for (const auto& canal : m_canal)
      if (canal)
        for (const TMensajeLog& m : canal->Mensajes()) {
          EXPECT_FALSE(m.Texto.contains("demo1234")) << m.Texto.toStdString();
          if (!Token.isEmpty()) {
            EXPECT_FALSE(m.Texto.contains(Token)) << m.Texto.toStdString();
          }
        }
  }
  std::unique_ptr<TNubeLocal> nube;
};
