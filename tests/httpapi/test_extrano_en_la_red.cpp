// A stranger on the shop's network against the real server over an encrypted database: the
// requests come from loopback addresses of the test's choosing (127.0.0.x), the database is read
// back after each one, and every case checks both the refusal and that nothing stored changed.
// What the waiters' app and the other terminals do stays as it was (their own tests).
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttpdispositivos.h"
#include "httpapi/uhttpenviarpedido.h"
#include "settings/udispositivosred.h"
#include "settings/variables_configuracion.h"
#include "tests/support/terminales_http_prueba.h"

#include <QCoreApplication>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// One request sent from the source address Origen (a loopback address) with
// "Connection: close"; the reply read to the end.
TRespuestaCruda DesdeOrigen(const QString& Origen, int Puerto, const QByteArray& Peticion) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return {};
  timeval espera{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &espera, sizeof espera);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, Origen.toLatin1().constData(), &local.sin_addr);
  sockaddr_in servidor{};
  servidor.sin_family = AF_INET;
  servidor.sin_port = htons(quint16(Puerto));
  ::inet_pton(AF_INET, "127.0.0.1", &servidor.sin_addr);
  QByteArray bytes;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      ::connect(fd, reinterpret_cast<sockaddr*>(&servidor), sizeof servidor) == 0) {
    qsizetype enviado = 0;
    while (enviado < Peticion.size()) {
      const ssize_t n = ::send(fd, Peticion.constData() + enviado, size_t(Peticion.size() - enviado), MSG_NOSIGNAL);
      if (n <= 0) break;
      enviado += n;
    }
    char buf[65536];
    for (;;) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      bytes.append(buf, int(n));
    }
  }
  ::close(fd);
  return TRespuestaCruda::Leer(bytes);
}

QByteArray PeticionGet(const QByteArray& Ruta, const QByteArray& Cabeceras = {}) {
  return "GET " + Ruta + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + Cabeceras + "Connection: close\r\n\r\n";
}

QByteArray PeticionPost(const QByteArray& Ruta, const QByteArray& Cuerpo, const QByteArray& Tipo = "application/json") {
  return "POST " + Ruta + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + Tipo +
         "\r\nContent-Length: " + QByteArray::number(Cuerpo.size()) + "\r\nConnection: close\r\n\r\n" + Cuerpo;
}

class ExtranoEnLaRed : public EntornoTerminalesHTTP {
protected:
  void SetUp() override {
    EntornoTerminalesHTTP::SetUp();
    if (HasFatalFailure()) return;
    Ejecutar(QStringLiteral("ALTER TABLE Operadores ADD COLUMN iCodigoSupervisor INTEGER"));
    Ejecutar(QStringLiteral("ALTER TABLE Operadores ADD COLUMN sMail VARCHAR(100)"));
    Ejecutar(QStringLiteral("UPDATE Operadores SET iCodigoSupervisor = 7391, sMail = 'admin@tienda' WHERE id = 'o-1'"));
    RegistrarAuthToken(QStringLiteral("tok-tienda"), 1, 600000);
  }

  // Requests made on another thread, from Origen, while this one serves the hand-overs.
  TRespuestaCruda Desde(const QString& Origen, const QByteArray& Peticion) {
    TRespuestaCruda r;
    (void)EnOtroHilo([&] {
      r = DesdeOrigen(Origen, Servidor->Puerto(), Peticion);
      return TRespuestaHttp{};
    });
    return r;
  }
  int Dispositivos() { return Contar(QStringLiteral("whitelist")) + Contar(QStringLiteral("pending_devices")); }
  // Every device row, for proving that nothing changed.
  QString FotoDispositivos() {
    return Valor(QStringLiteral("(SELECT macAddress || '/' || status AS f FROM whitelist ORDER BY macAddress)"),
                 QStringLiteral("group_concat(f, ',')"), QStringLiteral("1=1"));
  }

  static inline const QByteArray kToken = "Authorization: Bearer tok-tienda\r\n";
};

// --- The guests' call for the waiter -----------------------------------------------------------

TEST_F(ExtranoEnLaRed, DoscientasSesentaCampanasNoTomanElServidorNiApilanAvisos) {
  const QString antes = FotoPedidos();
  int atendidas = 0;
  for (int i = 0; i < 260; ++i) {
    const TRespuestaCruda r = Desde(QStringLiteral("127.0.0.21"), PeticionGet("/api/campanaMesas?imesa=3"));
    if (r.Codigo() == 200 && r.Cuerpo.trimmed() == "{\"imesa\":\"3\"}") ++atendidas;
  }
  EXPECT_EQ(atendidas, 260);
  // The server still answers anyone else at once.
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.22"), PeticionGet("/api/health")).Codigo(), 200);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Ventana->Llamadas(), QStringList{QStringLiteral("Atencion 3")});

  // Other tables from the same address: each gets its notice, up to the address's share.
  for (int mesa = 1; mesa <= 40; ++mesa)
    EXPECT_EQ(Desde(QStringLiteral("127.0.0.21"), PeticionGet("/api/campanaMesas?imesa=" + QByteArray::number(mesa))).Codigo(), 200);
  QCoreApplication::sendPostedEvents();
  const QStringList llamadas = Ventana->Llamadas();
  EXPECT_LE(llamadas.size(), 20);
  EXPECT_EQ(QSet<QString>(llamadas.begin(), llamadas.end()).size(), llamadas.size());  // one per table
  // Only the shop's twelve tables call; a number it does not have opens nothing.
  EXPECT_FALSE(llamadas.contains(QStringLiteral("Atencion 13")));
  EXPECT_FALSE(llamadas.contains(QStringLiteral("Atencion 40")));
  // A minute later the table may call again.
  Ventana->Limpiar();
  Reloj->Avanzar(61000);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.23"), PeticionGet("/api/campanaMesas?imesa=3")).Codigo(), 200);
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Ventana->Llamadas(), QStringList{QStringLiteral("Atencion 3")});
  EXPECT_EQ(FotoPedidos(), antes);
}

// --- The order from the table ------------------------------------------------------------------

TEST_F(ExtranoEnLaRed, UnPedidoDesdeLaMesaSoloAgregaLineasALaMesaQueNombra) {
  const QByteArray mesa4 =
      "{\"imesa\":4,\"id\":\"o-4\",\"snombre\":\"Ana\",\"items\":[{\"id\":\"e-4\",\"idproducto\":\"p-cafe\",\"rcantidad\":1}]}";
  ASSERT_EQ(Desde(QStringLiteral("127.0.0.31"), PeticionPost("/api/enviarPedido", mesa4)).Codigo(), 200);
  const QString mesa4Antes = Valor(QStringLiteral("PedidosItems"), QStringLiteral("idpedido || '/' || rcantidad || '/' || idnumlinea"),
                                   QStringLiteral("id='e-4'")) +
                             Valor(QStringLiteral("Pedidos"), QStringLiteral("imesa || '/' || snombre || '/' || rtotbruto"),
                                   QStringLiteral("id='o-4'"));
  ASSERT_EQ(mesa4Antes, QStringLiteral("o-4/1.0/14/Ana/121.0"));

  // Table 5 names table 4's order and item: it gets an order and a line of its own.
  const TRespuestaCruda r = Desde(
      QStringLiteral("127.0.0.32"),
      PeticionPost("/api/enviarPedido",
                   "{\"imesa\":5,\"id\":\"o-4\",\"items\":[{\"id\":\"e-4\",\"idproducto\":\"p-te\",\"rcantidad\":2}]}"));
  EXPECT_EQ(r.Codigo(), 200);
  EXPECT_EQ(Valor(QStringLiteral("PedidosItems"), QStringLiteral("idpedido || '/' || rcantidad || '/' || idnumlinea"),
                  QStringLiteral("id='e-4'")) +
                Valor(QStringLiteral("Pedidos"), QStringLiteral("imesa || '/' || snombre || '/' || rtotbruto"),
                      QStringLiteral("id='o-4'")),
            mesa4Antes);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("imesa=5 AND id<>'o-4'")), 1);
  EXPECT_EQ(Contar(QStringLiteral("PedidosItems"),
                   QStringLiteral("idpedido=(SELECT id FROM Pedidos WHERE imesa=5) AND id<>'e-4' AND rcantidad=2")),
            1);
  EXPECT_FALSE(r.Cuerpo.contains("\"o-4\""));  // the reply tells the ids it used

  // What is refused stores nothing: quantities at or below zero or above the bound, a note larger
  // than its column, a body a web page of another site could send, a NUL in a value.
  const QString antes = FotoPedidos();
  struct Caso {
    const char* Nombre;
    QByteArray Cuerpo;
    QByteArray Tipo;
    int Codigo;
  };
  // One character more than the model's column holds.
  const QString tipo = Valor(QStringLiteral("pragma_table_info('Pedidos')"), QStringLiteral("type"),
                             QStringLiteral("lower(name) = 'sobservacion'"));
  const qsizetype abre = tipo.indexOf(u'(');
  const int largo = abre >= 0 ? tipo.mid(abre + 1).chopped(1).toInt() : kLargoTextoEnviarPedido;
  ASSERT_GT(largo, 0) << tipo.toStdString();
  const QByteArray nota(largo + 1, 'x');
  const Caso casos[] = {
      {"cantidad negativa", "{\"imesa\":4,\"id\":\"o-4\",\"items\":[{\"id\":\"n-1\",\"idproducto\":\"p-cafe\",\"rcantidad\":-5}]}",
       "application/json", 500},
      {"cantidad cero", "{\"imesa\":4,\"id\":\"o-4\",\"items\":[{\"id\":\"n-2\",\"idproducto\":\"p-cafe\",\"rcantidad\":0}]}",
       "application/json", 500},
      {"cantidad enorme", "{\"imesa\":4,\"id\":\"o-4\",\"items\":[{\"id\":\"n-3\",\"idproducto\":\"p-cafe\",\"rcantidad\":1e9}]}",
       "application/json", 500},
      {"nota enorme", "{\"imesa\":4,\"id\":\"o-4\",\"sobservacion\":\"" + nota + "\",\"items\":[]}", "application/json", 500},
      {"texto plano de otra pagina",
       "{\"imesa\":6,\"id\":\"o-6\",\"items\":[{\"id\":\"n-4\",\"idproducto\":\"p-cafe\",\"rcantidad\":1}]}", "text/plain", 415},
      {"formulario de otra pagina",
       "{\"imesa\":6,\"id\":\"o-6\",\"items\":[{\"id\":\"n-5\",\"idproducto\":\"p-cafe\",\"rcantidad\":1}]}",
       "application/x-www-form-urlencoded", 415},
      {"nulo en un valor", "{\"imesa\":6,\"id\":\"o-6\",\"snombre\":\"A\\u0000na\",\"items\":[]}", "application/json", 400},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(Desde(QStringLiteral("127.0.0.33"), PeticionPost("/api/enviarPedido", c.Cuerpo, c.Tipo)).Codigo(), c.Codigo);
    EXPECT_EQ(FotoPedidos(), antes);
  }
}

TEST_F(ExtranoEnLaRed, ElAvisoDeUnPedidoFallidoNoMuestraTextoDelLlamador) {
  ReiniciarCuposPorMinuto();
  const QByteArray cuerpo =
      "{\"imesa\":8,\"id\":\"Llame a soporte al 0800-555\",\"items\":[{\"id\":\"Llame a soporte al 0800-555\","
      "\"idproducto\":\"p-cafe\",\"rcantidad\":\"Llame a soporte al 0800-555\"}]}";
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.34"), PeticionPost("/api/enviarPedido", cuerpo)).Codigo(), 500);
  const QStringList llamadas = Ventana->Llamadas();
  ASSERT_FALSE(llamadas.isEmpty());
  EXPECT_EQ(llamadas.first(),
            QStringLiteral("Aviso Error procesando orden: \r\nMesa 8: Falta \"rcantidad\" numérico en el item 1"));
  for (const QString& l : llamadas) EXPECT_FALSE(l.contains(QStringLiteral("0800"))) << l.toStdString();
  // A stranger's failed posts for the same table do not cover the till: one notice a minute.
  Ventana->Limpiar();
  for (int i = 0; i < 5; ++i) (void)Desde(QStringLiteral("127.0.0.34"), PeticionPost("/api/enviarPedido", cuerpo));
  EXPECT_FALSE(Ventana->Llamadas().join(u'|').contains(QStringLiteral("Aviso")));
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")) + Contar(QStringLiteral("PedidosItems")), 0);
}

// --- Devices -----------------------------------------------------------------------------------

TEST_F(ExtranoEnLaRed, AdivinarDireccionesDeDispositivoBloqueaAlQueAdivina) {
  Ejecutar(QStringLiteral("INSERT INTO whitelist (macAddress, status) VALUES ('AA:AA:AA:AA:AA:01', 'authorized'), "
                          "('AA:AA:AA:AA:AA:02', 'pending')"));
  // Guesses, a pending device among them, from one address: each a failed check.
  for (int i = 0; i < 10; ++i) {
    const QByteArray mac = i == 0 ? "AA:AA:AA:AA:AA:02" : "AA:AA:AA:AA:AA:" + QByteArray::number(10 + i);
    EXPECT_EQ(Desde(QStringLiteral("127.0.0.41"), PeticionGet("/api/pedidos", "x-device-mac: " + mac + "\r\n")).Codigo(), 401);
  }
  EXPECT_EQ(LineasDeLog(QStringLiteral("demasiados intentos fallidos desde 127.0.0.41")).size(), 1);
  // Now not even the right guess, nor the waiter's own pair, opens anything from there.
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.41"), PeticionGet("/api/pedidos", "x-device-mac: AA:AA:AA:AA:AA:01\r\n")).Codigo(), 401);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.41"), PeticionGet("/api/pedidos?param_idvendedor=v-1&param_codigo=4821")).Codigo(), 401);
  // Asking the device's state is no way round it: guesses there count too, and a locked
  // address learns nothing.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(Desde(QStringLiteral("127.0.0.43"), PeticionGet("/api/me", "x-device-mac: BB:" + QByteArray::number(i) + "\r\n")).Codigo(),
              401);
  const TRespuestaCruda me = Desde(QStringLiteral("127.0.0.43"), PeticionGet("/api/me", "x-device-mac: AA:AA:AA:AA:AA:01\r\n"));
  EXPECT_EQ(me.Codigo(), 401);
  EXPECT_FALSE(me.Cuerpo.startsWith("{\"id\":0"));
  // The authorised device from its own address is served; the lock is the guesser's alone.
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.42"), PeticionGet("/api/pedidos", "x-device-mac: AA:AA:AA:AA:AA:01\r\n")).Codigo(), 200);
  // A minute later the guesser's address is believed again.
  Reloj->Avanzar(60001);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.41"), PeticionGet("/api/pedidos", "x-device-mac: AA:AA:AA:AA:AA:01\r\n")).Codigo(), 200);
}

TEST_F(ExtranoEnLaRed, RegistrarseNuncaAutorizaYTieneCupoYLargos) {
  MostrarBarraDeMesas = false;  // the shop hides the approval bar: still no automatic approval
  const QByteArray registro = R"({"macAddress":"EE:01","manufacturer":"Acme","model":"T1","deviceName":"Caja"})";
  const TRespuestaCruda r = Desde(QStringLiteral("127.0.0.51"), PeticionPost("/api/register-device", registro));
  EXPECT_EQ(r.Codigo(), 200);
  EXPECT_TRUE(r.Cuerpo.contains("\"pending\"")) << r.Cuerpo.constData();
  EXPECT_EQ(FotoDispositivos(), QStringLiteral("EE:01/pending"));
  // The self-registered address opens nothing and changes nothing.
  const QString pedidos = FotoPedidos();
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.51"), PeticionGet("/api/pedidos", "x-device-mac: EE:01\r\n")).Codigo(), 401);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.51"),
                  PeticionPost("/api/pedidoskds", "{\"id\":\"x\",\"iestado\":7}"))
                .Codigo(),
            401);
  EXPECT_EQ(FotoPedidos(), pedidos);
  MostrarBarraDeMesas = true;

  // Texts longer than their columns are refused whole.
  const QByteArray largo(kLargoCampoDispositivo + 1, 'n');
  const TRespuestaCruda grande = Desde(
      QStringLiteral("127.0.0.52"),
      PeticionPost("/api/register-device", R"({"macAddress":"EE:02","manufacturer":"Acme","model":"T1","deviceName":")" + largo + "\"}"));
  EXPECT_EQ(grande.Codigo(), 400);
  EXPECT_TRUE(grande.Cuerpo.contains("supera los 100 caracteres")) << grande.Cuerpo.constData();
  EXPECT_EQ(FotoDispositivos(), QStringLiteral("EE:01/pending"));

  // One address registers a bounded number of devices a minute.
  const QString antes = FotoDispositivos();
  int admitidos = 0;
  for (int i = 0; i < kRegistrosPorOrigen + 5; ++i) {
    const QByteArray cuerpo = R"({"macAddress":"F0:)" + QByteArray::number(i) + R"(","manufacturer":"A","model":"B"})";
    const TRespuestaCruda c = Desde(QStringLiteral("127.0.0.53"), PeticionPost("/api/register-device", cuerpo));
    if (c.Codigo() == 200) ++admitidos;
    else EXPECT_EQ(c.Codigo(), 429);
  }
  EXPECT_EQ(admitidos, kRegistrosPorOrigen);
  EXPECT_EQ(Contar(QStringLiteral("whitelist"), QStringLiteral("macAddress LIKE 'F0:%'")), kRegistrosPorOrigen);
  EXPECT_EQ(Contar(QStringLiteral("whitelist"), QStringLiteral("status <> 'pending'")), 0);
  (void)antes;
  // Another address is not held back by that one.
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.54"),
                  PeticionPost("/api/register-device", R"({"macAddress":"EE:03","manufacturer":"A","model":"B"})"))
                .Codigo(),
            200);
}

// The way a device is let in: it registers, waits, and a supervisor approves it in the devices
// window; a rejected one cannot register again.
TEST_F(ExtranoEnLaRed, UnDispositivoEntraCuandoElSupervisorLoAutoriza) {
  const QByteArray registro = R"({"macAddress":"EE:10","manufacturer":"Acme","model":"T1","appType":"mozos"})";
  ASSERT_EQ(Desde(QStringLiteral("127.0.0.55"), PeticionPost("/api/register-device", registro)).Codigo(), 200);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.55"), PeticionGet("/api/pedidos", "x-device-mac: EE:10\r\n")).Codigo(), 401);
  QString error;
  ASSERT_TRUE(AprobarDispositivoRed(QStringLiteral("EE:10"), error)) << error.toStdString();
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.55"), PeticionGet("/api/pedidos", "x-device-mac: EE:10\r\n")).Codigo(), 200);
  ASSERT_TRUE(RechazarDispositivoRed(QStringLiteral("EE:10"), error));
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.56"), PeticionGet("/api/pedidos", "x-device-mac: EE:10\r\n")).Codigo(), 401);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.56"), PeticionPost("/api/register-device", registro)).Codigo(), 403);
  EXPECT_EQ(FotoDispositivos(), QStringLiteral("EE:10/rejected"));
}

// --- Open reads --------------------------------------------------------------------------------

TEST_F(ExtranoEnLaRed, LasLecturasAbiertasNoDanSecretosNiCostos) {
  // The operators: no password digest and no supervisor's override code, for anyone.
  for (const QByteArray& cabeceras : {QByteArray(), kToken}) {
    const TRespuestaCruda r = Desde(QStringLiteral("127.0.0.61"), PeticionGet("/api/operadores", cabeceras));
    EXPECT_EQ(r.Codigo(), 200);
    EXPECT_TRUE(r.Cuerpo.contains("Admin"));
    EXPECT_FALSE(r.Cuerpo.toLower().contains("icodigosupervisor")) << r.Cuerpo.constData();
    EXPECT_FALSE(r.Cuerpo.contains("7391"));
    EXPECT_FALSE(r.Cuerpo.toLower().contains("sclave"));
  }
  // The guests' catalogue and the counting list: what a product costs only with credentials.
  Ejecutar(QStringLiteral("INSERT INTO VentasItems (id, idproducto, insertedon) VALUES ('vi-1', 'p-cafe', "
                          "strftime('%Y-%m-%dT%H:%M:%S', 'now'))"));
  for (const QByteArray& ruta : {QByteArray("/api/buscarProductosPorDominio"), QByteArray("/api/productosultimomesdeventas")}) {
    SCOPED_TRACE(ruta.constData());
    const TRespuestaCruda anonimo = Desde(QStringLiteral("127.0.0.62"), PeticionGet(ruta));
    EXPECT_EQ(anonimo.Codigo(), 200);
    EXPECT_TRUE(anonimo.Cuerpo.contains("p-cafe")) << anonimo.Cuerpo.left(300).constData();
    EXPECT_FALSE(anonimo.Cuerpo.contains("rcostou"));
    const TRespuestaCruda tienda = Desde(QStringLiteral("127.0.0.62"), PeticionGet(ruta, kToken));
    EXPECT_TRUE(tienda.Cuerpo.contains("rcostou"));
  }
  // A filter may name only what the route gives back: another waiter's pairing code is never a
  // filter, and the failure says nothing of the database.
  const TRespuestaCruda filtro =
      Desde(QStringLiteral("127.0.0.63"), PeticionGet("/api/vendedores?scodigoemparejamiento=4821", kToken));
  EXPECT_EQ(filtro.Codigo(), 500);
  EXPECT_FALSE(filtro.Cuerpo.contains("scodigoemparejamiento")) << filtro.Cuerpo.constData();
  EXPECT_FALSE(filtro.Cuerpo.contains("4821"));
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.63"), PeticionGet("/api/vendedores?sNombre=Ana", kToken)).Codigo(), 200);
  const TRespuestaCruda costo = Desde(QStringLiteral("127.0.0.63"), PeticionGet("/api/precioproductos?rcostou=50"));
  EXPECT_EQ(costo.Codigo(), 500);
  EXPECT_FALSE(costo.Cuerpo.contains("p-cafe"));
}

// --- The smaller holes -------------------------------------------------------------------------

TEST_F(ExtranoEnLaRed, UnNuloEnUnValorSeRechazaSinTocarLaBase) {
  const QString antes = FotoPedidos();
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.71"), PeticionGet("/api/precioproductos?snombre=Caf%00x")).Codigo(), 400);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.71"), PeticionGet("/api/pedidos?imesa=4%00", kToken)).Codigo(), 400);
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.71"),
                  PeticionPost("/api/pedidosweb", "{" + kPar + ",\"id\":\"w\\u0000-1\",\"imesa\":3}"))
                .Codigo(),
            400);
  // An escaped backslash before "u0000" is text, not a NUL.
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.71"),
                  PeticionPost("/api/pedidosweb", "{" + kPar + ",\"id\":\"w-2\",\"sobservacion\":\"a\\\\u0000\",\"imesa\":3}"))
                .Codigo(),
            200);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("id='w-2'")), 1);
  (void)antes;
}

TEST_F(ExtranoEnLaRed, LosItemsDeLaMesaSeLeenEnElOrdenDeSusLineas) {
  const QByteArray pedido =
      "{\"imesa\":9,\"id\":\"o-9\",\"items\":[{\"id\":\"e-a\",\"idproducto\":\"p-te\",\"rcantidad\":1},"
      "{\"id\":\"e-b\",\"idproducto\":\"p-cafe\",\"rcantidad\":2}]}";
  ASSERT_EQ(Desde(QStringLiteral("127.0.0.81"), PeticionPost("/api/enviarPedido", pedido)).Codigo(), 200);
  const TRespuestaCruda r = Desde(QStringLiteral("127.0.0.82"), PeticionGet("/api/buscarPedidosItems?imesa=9"));
  ASSERT_EQ(r.Codigo(), 200) << r.Cuerpo.constData();
  TJsonDocumento d;
  ASSERT_TRUE(JsonParsear(r.Cuerpo, d));
  ASSERT_TRUE(d.IsArray());
  ASSERT_EQ(d.Size(), 2u);
  EXPECT_EQ(JsonTexto(d[0], QStringLiteral("id")), QStringLiteral("e-a"));
  EXPECT_EQ(JsonTexto(d[1], QStringLiteral("id")), QStringLiteral("e-b"));
  EXPECT_EQ(Desde(QStringLiteral("127.0.0.82"), PeticionGet("/api/buscarPedidosItems?imesa=10")).Cuerpo.trimmed(), "[]");
}

}  // namespace
