// The cloud operations decide by the kind of a failure, not by its text: answers whose reason
// phrase names a failed name resolution or a refusal, from a raw server on 127.0.0.1.
#include "sync/ullamadas.h"
#include "sync/unube.h"
#include "sync/usubida.h"

#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_crudo.h"

#include <gtest/gtest.h>

namespace {

QByteArray Respuesta(const QByteArray& lineaDeEstado, const QByteArray& cuerpo = {}) {
  return "HTTP/1.1 " + lineaDeEstado + "\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + cuerpo;
}

class TiposDeFallo : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    UsuarioLogin = QStringLiteral("ana@demo");
    EstablecerIntentarLoginOnline(false);
    EstablecerTokenApi(QStringLiteral("tok-1"));
  }
  void TearDown() override {
    EstablecerTokenApi(QString());
    EntornoDatos::TearDown();
  }
  std::unique_ptr<TServidorCrudoPrueba> Servidor(const QByteArray& respuesta) {
    auto s = std::make_unique<TServidorCrudoPrueba>(respuesta);
    s->Iniciar();
    UrlApiNube = s->Url(QStringLiteral("/api/"));
    return s;
  }
};

}  // namespace

// A row write is tried again only after a failed name resolution; a refused request ends it.
TEST_F(TiposDeFallo, EscrituraReintentaSoloTrasNombreNoResuelto) {
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    int peticiones;
    QString error;
  } casos[] = {
      {"nombre no resuelto", Respuesta("503 HOST NAME RESOLUTION FAILED"), 3,
       QStringLiteral("Sin respuesta válida del servidor (código 503)")},
      {"solicitud rechazada", Respuesta("400 Bad Request", R"({"error":{"message":"Falta el id"}})"), 1,
       QStringLiteral("Error en solicitud: Falta el id")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    auto servidor = Servidor(c.respuesta);
    QString error;
    EXPECT_FALSE(AgregarRegistroRemotoJSONToolsApi(QStringLiteral("Clientes"), QStringLiteral(R"({"id":"c1"})"), error));
    EXPECT_EQ(servidor->Peticiones(), c.peticiones);
    EXPECT_EQ(error, c.error);
  }
}

// A lookup whose answer says the name did not resolve is logged as such, three times, and gives
// an empty result.
TEST_F(TiposDeFallo, ConsultaConNombreNoResueltoQuedaVaciaYLoDice) {
  auto servidor = Servidor(Respuesta("200 HOST NAME RESOLUTION FAILED", "[{\"id\":\"m1\"}]"));
  QString resultado = QStringLiteral("x");
  ObtenerValorTablaDesdeApi(QString(), QStringLiteral("Modelos"), QStringLiteral("[idtabla]=Clientes"), resultado);
  EXPECT_TRUE(resultado.isEmpty());
  EXPECT_EQ(servidor->Peticiones(), 3);
  EXPECT_TRUE(m_canal[1]->Contiene(QStringLiteral("ana@demo: ObtenerValorTablaDesdeApi//Modelos/[idtabla]=Clientes ERROR (host) ")));
  EXPECT_EQ(TokenApi(), QStringLiteral("tok-1"));  // nothing was refused
}

// The order connector's state change: both kinds give the operator the same message; only a
// refusal drops the token.
TEST_F(TiposDeFallo, NotificacionDistingueRechazoDeNombreNoResuelto) {
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    bool tokenQueda;
  } casos[] = {
      {"rechazo", Respuesta("200 UNAUTHORIZED", R"({"estado":"OK"})"), false},
      {"nombre no resuelto", Respuesta("200 HOST NAME RESOLUTION FAILED", R"({"estado":"OK"})"), true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EstablecerTokenApi(QStringLiteral("tok-1"));
    auto servidor = Servidor(c.respuesta);
    QString mensaje;
    try {
      NotificarCambioDeEstado(QStringLiteral("o1"), 2, mensaje);
      ADD_FAILURE() << "sin excepción";
    } catch (const std::exception& e) {
      EXPECT_EQ(EsNoAutorizado(e), !c.tokenQueda);
      EXPECT_EQ(EsNombreNoResuelto(e), c.tokenQueda);
    }
    EXPECT_EQ(mensaje, QStringLiteral("Error de conexión, intente nuevamente."));
    EXPECT_EQ(TokenApi().isEmpty(), !c.tokenQueda);
  }
}
