// The LAN discovery and the price checker as the program installs them: the discovery started
// by the main window's services finds the master on loopback, and the main thread writes it and
// logs the change; the price checker started with its parameters answers a terminal and stops
// within the bound.
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "data/globales_esquema.h"
#include "data/reloj.h"
#include "platform/servidortcp.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/respondedor_udp_prueba.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Gives both tests an empty service registry and a captured log. Whatever a test does, the
// teardown then searches the log channels for the LAN code, so a service that writes the code
// makes the test fail even when its own expectations hold.
class ServiciosLANYVerificador : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    QuitarTodosLosServicios();
    EmpresaGuardada = idEmpresa;
    // A distinctive text, set before a service can start, that TearDown can look for in the log.
    ServicioLANCodigo = QStringLiteral("codigo-lan-secreto");
  }
  void TearDown() override {
    QuitarTodosLosServicios();
    RestablecerPausa();
    idEmpresa = EmpresaGuardada;
    // The channels are read before the base class's TearDown runs, and after the services have
    // been removed from the registry.
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(ServicioLANCodigo)) << linea.toStdString();
    EntornoDatos::TearDown();
  }
  bool Hay(const QString& Texto) const {
    for (const auto& canal : m_canal)
      if (canal->Contiene(Texto)) return true;
    return false;
  }
  QString EmpresaGuardada;
};

// Processes the main thread's events between checks, because a change handed over as a queued
// event would never be applied by sleeping alone. Ms counts rounds of at least one millisecond, so
// the real wait can be longer. The condition is asked once more at the end, so a change applied in
// the last round still counts.
bool EsperarProcesandoHasta(const std::function<bool()>& Condicion, int Ms = 5000) {
  for (int i = 0; i < Ms && !Condicion(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return Condicion();
}

TEST_F(ServiciosLANYVerificador, ElDescubrimientoFijaElMaestroEnElHiloPrincipal) {
  TRespondedorUDP r({{QStringLiteral("127.0.0.1"), "emp-7\r\n"}});
  ASSERT_GT(r.Puerto(), 0);
  idEmpresa = QStringLiteral("emp-7");
  HacerPedidosEnLAN = true;
  PedidosEnLANManual = false;
  DireccionDescubrimientoLAN = QStringLiteral("127.255.255.255");
  PuertoDescubrimientoLAN = r.Puerto();
  // Starting from empty explains the two spaces in the expected log line: the old value, here
  // nothing, stands between them.
  IPMostrova.clear();
  // The replacement ignores the length it is given and only yields. TearDown puts the usual pause
  // back.
  EstablecerPausa([](int) { std::this_thread::yield(); });
  InstalarDescubrimientoLAN();
  TServiciosPrincipal servicios;
  servicios.IniciarServiciosLAN();
  EXPECT_TRUE(servicios.Activo(NombreServicio::DescubrimientoLAN));
  EXPECT_TRUE(EsperarProcesandoHasta([] { return IPMostrova == QStringLiteral("127.0.0.1"); }));
  EXPECT_TRUE(Hay(QStringLiteral("Maestro LAN:  -> 127.0.0.1")));
  EXPECT_EQ(servicios.DetenerTodo(5000), QStringList());
  EXPECT_FALSE(servicios.Activo(NombreServicio::DescubrimientoLAN));
  ASSERT_TRUE(r.Marcar("fin"));
  // The first datagram received is the bare company id; the line ending belongs to the responder's
  // reply.
  EXPECT_EQ(r.Recibidos().front(), "emp-7");
}

TEST_F(ServiciosLANYVerificador, ElVerificadorAtiendeYSeDetiene) {
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE Productos (id VARCHAR(40) PRIMARY KEY, sCodProducto VARCHAR(20), "
                          "sNombre VARCHAR(100), rPrecioU REAL, sEAN VARCHAR(20), sEAN2 VARCHAR(20), sEAN3 VARCHAR(20), "
                          "sEAN4 VARCHAR(20), sEAN5 VARCHAR(20))"));
  Ejecutar(QStringLiteral("INSERT INTO Productos (id, sCodProducto, sNombre, rPrecioU, sEAN) VALUES "
                          "('p1', 'YER1', 'Yerba', 850, '7790001')"));
  // Port 0 lets the system choose a free port. The listener lives in its own block so that it is
  // gone before the price checker is started on that number.
  int puerto = 0;
  {
    TEscuchaTCP libre;
    ASSERT_TRUE(libre.Escuchar(QStringLiteral("127.0.0.1"), 0));
    puerto = libre.Puerto();
  }
  InstalarVerificadorPrecios();
  const auto s = ServicioInstalado(NombreServicio::VerificadorPrecios);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->Iniciar({{QStringLiteral("Puerto"), puerto}, {QStringLiteral("Direccion"), QStringLiteral("127.0.0.1")}}, {}),
            0);
  EXPECT_TRUE(s->Activo());

  // The server binds in its own thread: a terminal tries until it is let in.
  sockaddr_in a = TRespondedorUDP::Direccion(QStringLiteral("127.0.0.1"), puerto);
  int fd = -1;
  // A socket whose connect failed is closed and replaced by a new one. Setting fd back to -1 keeps
  // the loop going, and after a success the break leaves it at 0 or above.
  for (int i = 0; i < 5000 && fd < 0; ++i) {
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) break;
    ::close(fd);
    fd = -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GE(fd, 0);
  TConexionTCP terminal(fd);
  ASSERT_TRUE(terminal.Enviar("7790001\r\n"));
  // The literals are split after \x1B because a hex escape takes all the hex digits that follow:
  // joined to "B0" it would be read as one longer number.
  const QByteArray esperada = QByteArray("7790001\x1B" "B0\x1B$\x1B.1Yerba\x03\x1B" "B0\x1B.4\x03\x1B" "B1\x1B.7$850.00\x03");
  QByteArray recibida;
  EXPECT_EQ(terminal.LeerBytes(recibida, esperada.size(), LimiteEn(5000)), TLecturaTCP::Ok);
  EXPECT_EQ(recibida, esperada);

  // The terminal is still connected here, so the stop has to finish with a client open, and the
  // client must then see its connection closed.
  s->Detener();
  EXPECT_TRUE(s->Esperar(5000));
  EXPECT_FALSE(s->Activo());
  EXPECT_EQ(terminal.EsperarDatos(LimiteEn(5000)), TLecturaTCP::Cerrada);
}

}  // namespace
