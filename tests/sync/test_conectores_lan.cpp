// The LAN order connector against the fake LAN master's websocket on 127.0.0.1: the unpacking of
// its frames, the LAN pair in the opening request and the loop's retries.
#include "sync/servicios/umostrovalanconnector.h"

#include "settings/variables_configuracion.h"
#include "sync/ucodec.h"
#include "tests/support/maestro_lan_prueba.h"
#include "tests/sync/conectores_prueba.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Holds an ampersand, an equals sign and a space, which would split or break the query string if
// they were sent unencoded.
const QString kCodigo = QStringLiteral("c&d=9 135");
// 3.0000 and the accent reveal any rewriting: a text parsed and written again would hardly keep
// the four zeros.
const QString kJson = QStringLiteral(R"({"pedidos": [{"id":"p-1","imesa":3.0000,"snombre":"Café con leche"}]})");

QByteArray Gzip(const QByteArray& Datos) {
  QByteArray gz;
  EXPECT_TRUE(ComprimirGZip(Datos, gz));
  return gz;
}

TEST(DesempaquetarLAN, TextosYBinarios) {
  const QByteArray gz = Gzip(kJson.toUtf8());
  QByteArray roto = gz;
  roto[roto.size() - 6] = char(roto[roto.size() - 6] ^ 0x55);  // its checksum no longer matches
  // An empty optional means the frame is dropped. A short text that is not packed passes as it
  // came, even "hola", whose four letters are also valid Base64; a long one that decodes but does
  // not decompress is dropped. Line breaks and characters outside the Base64 alphabet are skipped.
  struct CasoTexto {
    const char* Nombre;
    QString Entrada;
    std::optional<QString> Salida;
  } textos[] = {
      {"Base64 de gzip", QString::fromLatin1(gz.toBase64()), kJson},
      {"con saltos y ajenos al alfabeto", QString::fromLatin1(gz.toBase64()).insert(8, "\r\n*").insert(30, "\n"), kJson},
      {"cuatro letras", QStringLiteral("hola"), QStringLiteral("hola")},
      {"corto, no Base64", QStringLiteral("{\"a\":1}"), QStringLiteral("{\"a\":1}")},
      {"largo que no se descomprime", QString::fromLatin1(roto.toBase64()), std::nullopt},
  };
  for (const CasoTexto& c : textos) EXPECT_EQ(DesempaquetarTextoLAN(c.Entrada), c.Salida) << c.Nombre;

  // Binary frames have no such passage: what does not decompress is dropped whatever its length,
  // and bytes without a gzip header are not tried as raw deflate.
  struct CasoBinario {
    const char* Nombre;
    QByteArray Entrada;
    std::optional<QString> Salida;
  } binarios[] = {
      {"gzip", gz, kJson},
      {"nueve bytes", QByteArray(9, 'a'), std::nullopt},
      {"diez bytes que no se descomprimen", QByteArray(10, 'a').replace(0, 2, "\x1f\x8b"), std::nullopt},
      {"roto", roto, std::nullopt},
      {"deflate sin cabecera", QByteArray(40, 'A'), std::nullopt},
  };
  for (const CasoBinario& c : binarios) EXPECT_EQ(DesempaquetarBinarioLAN(c.Entrada), c.Salida) << c.Nombre;
}

class ConectorLAN : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ServicioLANId = QStringLiteral("kiosqueraml");
    ServicioLANCodigo = kCodigo;
    // IniciarWebSocket returns the port, and a value above 0 means the master is listening before
    // any connector is created.
    ASSERT_GT(maestro.IniciarWebSocket(), 0);
  }
  void TearDown() override {
    // Runs after each test, also when the test stopped early and no connector exists. The loop
    // must have ended before the object is destroyed, because its callbacks write into this
    // fixture.
    if (conector) {
      conector->Detener();
      EXPECT_TRUE(conector->wait(10000));
      conector.reset();
    }
    // Read after the loop has ended, so its last lines count too. The code must appear neither as
    // it is nor percent-encoded, which is the form it takes in the address.
    const QString log = TodoElLog(m_canal);
    EXPECT_FALSE(log.contains(kCodigo)) << log.toStdString();
    EXPECT_FALSE(log.contains(QString::fromLatin1(QUrl::toPercentEncoding(kCodigo)))) << log.toStdString();
    EntornoDatos::TearDown();
  }
  // Only creates and wires the connector. The port and the callbacks are set before Iniciar starts
  // the loop that uses them, and a test can still change things in between.
  void Crear(const QString& IP = QStringLiteral("127.0.0.1")) {
    conector = std::make_unique<TMostrovaLanConnector>(IP);
    conector->Puerto = maestro.WebSocket().Puerto();
    conector->onConnectorConnected = [this] { r.Sumar(&TRegistroConector::Conectados); };
    conector->onConnectorDisconnected = [this] { r.Sumar(&TRegistroConector::Desconectados); };
    conector->OnMessage = [this](const QString& t) { r.Agregar(&TRegistroConector::Mensajes, t); };
  }
  bool EsperarConectado() {
    // Both ends must agree: if only the client's side were checked, the master might push a frame
    // before it counts the client.
    return EsperarQue([&] { return conector->Active() && maestro.WebSocket().Clientes() == 1; }, 10000);
  }

  TMaestroLANPrueba maestro;
  TRegistroConector r;
  std::unique_ptr<TMostrovaLanConnector> conector;
};

TEST_F(ConectorLAN, PresentaElParLANYElLogNoMuestraElCodigo) {
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarConectado());
  EXPECT_EQ(maestro.ConsultaApertura(), QStringLiteral("param_idvendedor=kiosqueraml&param_codigo=c%26d%3D9%20135"));
  // The address meant for the log ends at "param_codigo=", with nothing after it, while the master
  // receives the full encoded code.
  const QString ruta = QStringLiteral("ws://127.0.0.1:%1/?param_idvendedor=kiosqueraml&param_codigo=")
                           .arg(maestro.WebSocket().Puerto());
  EXPECT_EQ(conector->RutaParaLog(), ruta);
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("TMostrovaLanConnector: conectado a ") + ruta));
  EXPECT_EQ(r.Leer(&TRegistroConector::Conectados), 1);
}

TEST_F(ConectorLAN, EntregaLoQueElMaestroEmpuja) {
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarConectado());
  maestro.EnviarEmpaquetado(kJson);
  maestro.WebSocket().EnviarTexto(QStringLiteral("hola"));
  maestro.WebSocket().EnviarBinario(QByteArray(9, 'x'));                                 // not handed on
  maestro.WebSocket().EnviarTexto(QString::fromLatin1(QByteArray(40, 'A').toBase64()));  // not gzip: dropped
  maestro.EnviarBinarioEmpaquetado(QStringLiteral("{\"binario\":true}"));
  // Five frames go out and three are handed on. The last one sent is deliverable, so once it
  // arrives the two dropped before it have already been dealt with.
  ASSERT_TRUE(EsperarQue([&] { return r.Leer(&TRegistroConector::Mensajes).size() == 3; }, 10000));
  EXPECT_EQ(r.Leer(&TRegistroConector::Mensajes), QStringList({kJson, QStringLiteral("hola"), QStringLiteral("{\"binario\":true}")}));
  EXPECT_EQ(conector->LastMessage(), QStringLiteral("{\"binario\":true}"));
}

TEST_F(ConectorLAN, SinMaestroSeApagaYReintentaA10Segundos) {
  // Taken before the master stops, so that it can come back on the port the connector keeps
  // calling.
  const int puerto = maestro.WebSocket().Puerto();
  TPausasRegistradas pausas([&](int n) {
    if (n == 2) maestro.WebSocket().Iniciar(puerto);
  });
  Crear();
  conector->Iniciar();
  ASSERT_TRUE(EsperarConectado());
  maestro.WebSocket().Detener();  // the master goes off
  // At least one and not exactly one, because the failed attempts while the master is off may
  // already have added theirs.
  ASSERT_TRUE(EsperarQue([&] { return r.Leer(&TRegistroConector::Desconectados) >= 1; }, 10000));
  // ... and comes back during the second pause.
  ASSERT_TRUE(EsperarQue([&] { return r.Leer(&TRegistroConector::Conectados) == 2; }, 10000));
  const std::vector<int> p = pausas.Pausas();
  // The master returns in the second pause, so there must be at least two; the check also keeps
  // the loop below from passing on an empty list.
  ASSERT_GE(p.size(), 2u);
  for (int ms : p) EXPECT_EQ(ms, 10000);
}

TEST_F(ConectorLAN, UnaDireccionInvalidaNoConectaYSeAnotaUnaVez) {
  // Ends the loop from inside its third pause. The callback touches conector only once the loop is
  // running, so it may be declared before Crear.
  TPausasRegistradas pausas([&](int n) {
    if (n == 3) conector->Detener();
  });
  Crear(QStringLiteral("127.0.0.1/otra?x"));
  conector->Iniciar();
  ASSERT_TRUE(conector->wait(10000));
  EXPECT_EQ(r.Leer(&TRegistroConector::Conectados), 0);
  // One for each of the three attempts; stopping during a pause adds none.
  EXPECT_EQ(r.Leer(&TRegistroConector::Desconectados), 3);
  EXPECT_EQ(m_canal[0]->Textos().filter(QStringLiteral("TMostrovaLanConnector: la dirección no es válida")).size(), 1);
  EXPECT_EQ(maestro.WebSocket().Conexiones(), 0);
}

}  // namespace
