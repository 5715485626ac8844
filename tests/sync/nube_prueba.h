#pragma once
// Points the cloud client at a local stand-in of the cloud as the demo account's point of sale,
// and back to nothing afterwards.

#include "data/dmConexion.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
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
  std::unique_ptr<TNubeLocal> nube;
};
