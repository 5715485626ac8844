// Who may call each route of the program's server: the routes that answer anyone are exactly the
// entry points, the shop's public reads and the guests' calls (listed, so that a change to the
// list is a decision someone makes), no route is left without a decision, and the dispatcher
// keeps every route it checks shut to a caller without credentials.
#include "httpapi/uhttprutas.h"
#include "httpapi/uhttptokens.h"
#include "tests/support/servidor_api_prueba.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

const TCabecerasHttp kToken{qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-acceso"))};

class AccesoRutas : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    if (HasFatalFailure()) return;
    InstalarRutasHTTP(Rutas());
    RegistrarAuthToken(QStringLiteral("tok-acceso"), 1, 600000);
  }

  // The installed names of one method whose access is Acceso.
  QSet<QString> ConAcceso(bool Get, TAccesoRuta Acceso) {
    QSet<QString> r;
    for (const QString& n : Get ? Rutas().InstaladasGET() : Rutas().InstaladasPOST())
      if ((Get ? Rutas().AccesoGET(n) : Rutas().AccesoPOST(n)) == Acceso) r.insert(n);
    return r;
  }
};

QSet<QString> Conjunto(std::initializer_list<const char*> Nombres) {
  QSet<QString> r;
  for (const char* n : Nombres) r.insert(QString::fromLatin1(n));
  return r;
}

TEST_F(AccesoRutas, SoloLasEntradasYLasLecturasDeLaTiendaSonPublicas) {
  struct Caso {
    const char* Nombre;
    bool Get;
    TAccesoRuta Acceso;
    QSet<QString> Rutas;
  };
  const Caso casos[] = {
      // Each of these a Part leaves open on purpose: the devices' own state and the logins, the
      // table-order app's reads before anyone logs in, the guest at the table who calls the
      // waiter and orders, and the guest's payment pages (bounded by the table's bill).
      {"GET publicas", true, TAccesoRuta::Publico,
       Conjunto({"me", "validateLogin", "health", "buscarEmpresaPorDominio", "buscarSucursalesPorDominio",
                 "buscarTurnosPorDominioSucursal", "buscarFamiliasPorDominio", "buscarPromocionesPorDominio",
                 "buscarOpcionalesPorProducto", "buscarProductosPorDominio", "precioproductos", "listaprecios",
                 "comentarios", "buscarPedidosItems", "permisos", "operadores", "rangomesas", "mesaactualizada",
                 "campanaMesas", "iddeposito", "clientegenerico", "clienteconsumidorfinal",
                 "productosultimomesdeventas"})},
      {"POST publicas", false, TAccesoRuta::Publico,
       Conjunto({"register-device", "login", "enviarPedido", "generar-qr-pago", "generarqrwebjwt", "validar-pago",
                 "validarpagowebjwt", "abrirpagompqr", "consultarpagompqr"})},
      {"GET sin verificar", true, TAccesoRuta::SinVerificar, {}},
      {"POST sin verificar", false, TAccesoRuta::SinVerificar, {}},
      {"GET de administrador", true, TAccesoRuta::Admin, {}},
      {"POST de administrador", false, TAccesoRuta::Admin, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(ConAcceso(c.Get, c.Acceso), c.Rutas);
  }
}

TEST_F(AccesoRutas, CadaRutaInstaladaTieneUnNombreQueElServidorAtiende) {
  for (const QString& n : Rutas().InstaladasGET()) EXPECT_TRUE(EsRutaGET(n)) << n.toStdString();
  for (const QString& n : Rutas().InstaladasPOST()) EXPECT_TRUE(EsRutaPOST(n)) << n.toStdString();
}

TEST_F(AccesoRutas, ElDespachadorCierraCadaRutaQueVerificaAQuienNoTraeCredenciales) {
  const QSet<QString> verificadas = ConAcceso(true, TAccesoRuta::Dispositivo);
  ASSERT_FALSE(verificadas.isEmpty());
  for (const QString& n : verificadas) {
    SCOPED_TRACE(n.toStdString());
    const TRespuestaHttp anonimo = Get(QStringLiteral("/api/") + n);
    // The panels answer an empty panel instead, which the apps draw.
    if (n == QLatin1String("panelpersonalizable") || n == QLatin1String("panelmesas")) {
      EXPECT_EQ(anonimo.Codigo, 200);
      EXPECT_EQ(anonimo.Cuerpo, QByteArray("[]\r\n"));
    } else {
      EXPECT_EQ(anonimo.Codigo, 401);
      EXPECT_EQ(anonimo.Cuerpo, kRespuestaNoAutorizado.toUtf8() + "\r\n");
    }
    // A bearer token gets past the check to the handler, whatever the handler then answers.
    const TRespuestaHttp conToken = Get(QStringLiteral("/api/") + n, kToken);
    EXPECT_NE(conToken.Cuerpo, kRespuestaNoAutorizado.toUtf8() + "\r\n");
  }
}

TEST_F(AccesoRutas, UnaRutaDeAdministradorNoLlegaASuManejadorConNingunaCredencial) {
  int llamadas = 0;
  Rutas().InstalarGET(QStringLiteral("parametros"), TAccesoRuta::Admin, [&](TSolicitudHttp&) -> TRespuestaRuta {
    ++llamadas;
    return {200, QStringLiteral("{}")};
  });
  EXPECT_EQ(Get(QStringLiteral("/api/parametros")).Codigo, 401);
  EXPECT_EQ(Get(QStringLiteral("/api/parametros"), kToken).Codigo, 401);
  EXPECT_EQ(llamadas, 0);
}

}  // namespace
