// The LAN discovery answer on a real socket: datagrams sent on loopback to the answering thread
// and its answers read back (their bytes and the address they came from), per kind of request and
// kitchen-display mode; the address a kitchen display is given, from a datagram sent to one
// address and from a broadcast; a port already taken.
#include "orders/uudpserver.h"
#include "tests/support/cliente_udp_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

class ServidorDescubrimiento : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // The local clock of the test: its stamp is this moment read as UTC, whatever the zone.
    reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2026, 12, 31), QTime(10, 20, 30)));
  }
  bool Hay(const QString& Texto) const {
    for (const auto& canal : m_canal)
      if (canal->Contiene(Texto)) return true;
    return false;
  }

  // A thread started on the address with this shop's values, listening once it returns.
  std::unique_ptr<TServidorDescubrimientoLAN> Arrancar(const QString& Direccion, const QString& ModoKVS,
                                                       int Puerto = 0) {
    TParametrosServidorDescubrimiento p;
    p.Direccion = Direccion;
    p.Puerto = Puerto;
    p.IdEmpresa = QStringLiteral("emp-42");
    p.IdPV = 3;
    p.NombrePV = QString::fromUtf8("Salón \"A\"");
    p.ModoKVS = ModoKVS;
    auto s = std::make_unique<TServidorDescubrimientoLAN>(p);
    s->start();
    EXPECT_TRUE(EsperarQue([&] { return s->Estado() != TServidorDescubrimientoLAN::TEstado::Abriendo; }));
    return s;
  }

  std::unique_ptr<TRelojFijo> reloj;
};

const QByteArray kCorta = QByteArray(R"({"idEmpresa":"emp-42","idPV":3,"nombrePV":"Salón \"A\""})");

TEST_F(ServidorDescubrimiento, CadaPedidoRecibeSuRespuesta) {
  const QByteArray verificacion =
      R"({"serverType":"KVS","serverActive":true,"idEmpresa":"emp-42","idPV":3,"nombrePV":"Salón \"A\"","timestamp":1798712430000})";
  const QByteArray descubrimiento =
      R"({"serverType":"KVS","version":"1.0","idEmpresa":"emp-42","idPV":3,"nombrePV":"Salón \"A\"","apiUrl":"http://127.0.0.1:8000"})";
  const QByteArray kvsNuestro = R"({"type":"KVS_DISCOVERY","idEmpresa":"emp-42"})";
  const QByteArray kvsOtro = R"({"type":"KVS_DISCOVERY","idEmpresa":"emp-7"})";
  const struct {
    const char* Nombre;
    QString Modo;
    QByteArray Pedido;
    std::optional<QByteArray> Respuesta;
  } casos[] = {
      {"la app de meseros", "", "TavolIX", kCorta},
      {"vacío", "", "", kCorta},
      {"otro texto", "", "hola", kCorta},
      {"llave sin cerrar", "", "{", kCorta},
      {"JSON sin type", "", R"({"idEmpresa":"emp-42"})", kCorta},
      {"JSON con otro type", "", R"({"type":"OTRO"})", kCorta},
      {"JSON que no es objeto", "", "{}x", kCorta},
      {"verificación sin modo KVS", "", "KVS_SERVER_CHECK", std::nullopt},
      {"verificación con modo en mayúscula", "Server", "KVS_SERVER_CHECK", std::nullopt},
      {"verificación como servidor KVS", "server", "KVS_SERVER_CHECK", verificacion},
      {"descubrimiento KVS sin modo", "", kvsNuestro, std::nullopt},
      {"descubrimiento KVS de otra empresa", "server", kvsOtro, std::nullopt},
      {"descubrimiento KVS de esta empresa", "server", kvsNuestro, descubrimiento},
      {"el id de la empresa entre blancos", "", " \temp-42\r\n", QByteArray("emp-42")},
      {"el id de la empresa como servidor KVS", "server", "emp-42", QByteArray("emp-42")},
      {"parte del id", "", "emp-4", kCorta},
  };
  std::map<QString, std::unique_ptr<TServidorDescubrimientoLAN>> servidores;
  TClienteUDP cliente;
  ASSERT_TRUE(cliente.Abierto());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    auto& s = servidores[c.Modo];
    if (!s) s = Arrancar(QStringLiteral("127.0.0.1"), c.Modo);
    ASSERT_EQ(s->Estado(), TServidorDescubrimientoLAN::TEstado::Escuchando);
    ASSERT_TRUE(cliente.Enviar(QStringLiteral("127.0.0.1"), s->PuertoEscuchado(), c.Pedido));
    // One socket answers in order: an unanswered request is followed by the app's probe, whose
    // answer is then the first to come.
    if (!c.Respuesta) {
      ASSERT_TRUE(cliente.Enviar(QStringLiteral("127.0.0.1"), s->PuertoEscuchado(), "TavolIX"));
    }
    const auto r = cliente.Recibir();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->Datos.toStdString(), c.Respuesta.value_or(kCorta).toStdString());
    EXPECT_EQ(r->Desde, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(r->Puerto, s->PuertoEscuchado());
  }
}

// A kitchen display is given the address it reached: the one it sent to, or for a broadcast the
// receiving interface's address on its network; the answer comes from that same address, which a
// terminal's discovery then takes as its master's.
TEST_F(ServidorDescubrimiento, ElApiUrlEsLaDireccionQueRecibio) {
  const auto s = Arrancar(QStringLiteral("0.0.0.0"), QStringLiteral("server"));
  ASSERT_EQ(s->Estado(), TServidorDescubrimientoLAN::TEstado::Escuchando);
  const struct {
    const char* Nombre;
    QString Destino;
    QString Direccion;
  } casos[] = {
      {"a una dirección", "127.0.0.2", "127.0.0.2"},
      {"a la propia", "127.0.0.1", "127.0.0.1"},
      {"difusión", "127.255.255.255", "127.0.0.1"},
  };
  TClienteUDP cliente;
  ASSERT_TRUE(cliente.Abierto());
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    const auto r = cliente.Preguntar(c.Destino, s->PuertoEscuchado(), R"({"type":"KVS_DISCOVERY","idEmpresa":"emp-42"})");
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->Datos.endsWith(QStringLiteral(",\"apiUrl\":\"http://%1:8000\"}").arg(c.Direccion).toUtf8()))
        << r->Datos.toStdString();
    EXPECT_EQ(r->Desde, c.Direccion);
    // A terminal of the company broadcasting its id gets the id back, from the same address.
    const auto id = cliente.Preguntar(c.Destino, s->PuertoEscuchado(), "emp-42");
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->Datos, "emp-42");
    EXPECT_EQ(id->Desde, c.Direccion);
  }
}

TEST_F(ServidorDescubrimiento, UnPuertoOcupadoSeRegistraYElHiloTermina) {
  const auto primero = Arrancar(QStringLiteral("127.0.0.1"), QString());
  ASSERT_EQ(primero->Estado(), TServidorDescubrimientoLAN::TEstado::Escuchando);
  const int puerto = primero->PuertoEscuchado();
  const auto segundo = Arrancar(QStringLiteral("127.0.0.1"), QString(), puerto);
  EXPECT_EQ(segundo->Estado(), TServidorDescubrimientoLAN::TEstado::Fallo);
  EXPECT_TRUE(segundo->wait(5000));
  EXPECT_TRUE(Hay(QStringLiteral("Servidor UDP: no se pudo abrir el puerto 127.0.0.1:%1").arg(puerto)));
  // The first one still answers.
  TClienteUDP cliente;
  const auto r = cliente.Preguntar(QStringLiteral("127.0.0.1"), puerto, "TavolIX");
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Datos, kCorta);
  primero->Detener();
  EXPECT_TRUE(primero->wait(5000));
  EXPECT_EQ(primero->Estado(), TServidorDescubrimientoLAN::TEstado::Terminado);
}

TEST_F(ServidorDescubrimiento, UnaDireccionQueNoEsIPv4NoAbreNada) {
  for (const char* direccion : {"mostrador", "::1", "300.1.1.1"}) {
    SCOPED_TRACE(direccion);
    const auto s = Arrancar(QString::fromLatin1(direccion), QString());
    EXPECT_EQ(s->Estado(), TServidorDescubrimientoLAN::TEstado::Fallo);
    EXPECT_TRUE(Hay(QStringLiteral("Servidor UDP: dirección no válida: ") + QLatin1String(direccion)));
  }
}

}  // namespace
