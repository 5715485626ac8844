// The reads of the TCP client for devices that answer short frames, against a loopback peer:
// exact counts, reads until silence, CR LF lines with the bytes beyond them kept, and the error
// of a broken connection.
#include "platform/excepcion.h"
#include "platform/uclientetcp.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// A client connected to a peer on 127.0.0.1 that the test writes through.
class TParTCP {
public:
  TParTCP() {
    m_escucha = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof dir;
    ::bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    ::listen(m_escucha, 1);
    ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
    Puerto = ntohs(dir.sin_port);
    Cliente.Conectar(QStringLiteral("127.0.0.1"), Puerto, 2000);
    m_par = ::accept(m_escucha, nullptr, nullptr);
  }
  ~TParTCP() {
    if (m_par >= 0) ::close(m_par);
    ::close(m_escucha);
  }
  void Enviar(const QByteArray& b) const { (void)::send(m_par, b.constData(), size_t(b.size()), MSG_NOSIGNAL); }
  // The peer sends these bytes a moment later, while the read is under way.
  std::thread EnviarLuego(QByteArray b) const {
    return std::thread([this, b] {
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
      Enviar(b);
    });
  }
  void CerrarPar() {
    ::close(m_par);
    m_par = -1;
  }

  int Puerto = 0;
  TClienteTCP Cliente;

private:
  int m_escucha = -1;
  int m_par = -1;
};

TEST(TransporteTCP, LeerExactoGuardaLoQueSobraYEsperaLoQueFalta) {
  TParTCP par;
  QByteArray b;
  par.Enviar("abcdefgh");
  EXPECT_TRUE(par.Cliente.LeerExacto(5, 2000, b));
  EXPECT_EQ(b, QByteArray("abcde"));
  EXPECT_TRUE(par.Cliente.LeerExacto(3, 0, b));  // already here
  EXPECT_EQ(b, QByteArray("fgh"));

  // A frame in two segments is read whole.
  par.Enviar("12");
  std::thread luego = par.EnviarLuego("345");
  EXPECT_TRUE(par.Cliente.LeerExacto(5, 5000, b));
  luego.join();
  EXPECT_EQ(b, QByteArray("12345"));

  EXPECT_FALSE(par.Cliente.LeerExacto(2, 30, b));
  EXPECT_TRUE(b.isEmpty());
  EXPECT_FALSE(par.Cliente.HayError());  // a time-out is not an error
}

TEST(TransporteTCP, LeerLineaCRLFDejaLoQueSigueParaLaProximaLectura) {
  TParTCP par;
  QByteArray linea;
  par.Enviar("uno\r\ndos\r\nx");
  EXPECT_TRUE(par.Cliente.LeerLineaCRLF(2000, linea));
  EXPECT_EQ(linea, QByteArray("uno"));
  EXPECT_TRUE(par.Cliente.LeerLineaCRLF(2000, linea));
  EXPECT_EQ(linea, QByteArray("dos"));
  EXPECT_FALSE(par.Cliente.LeerLineaCRLF(30, linea));
  EXPECT_EQ(linea, QByteArray("x"));
  EXPECT_FALSE(par.Cliente.HayError());

  par.Enviar("\x02" "F02");
  std::thread luego = par.EnviarLuego("0010\x04\r\nsigue");
  EXPECT_TRUE(par.Cliente.LeerLineaCRLF(5000, linea));
  luego.join();
  EXPECT_EQ(linea, QByteArray("\x02" "F020010\x04"));
  EXPECT_EQ(par.Cliente.LeerHastaSilencio(30), QByteArray("sigue"));
}

TEST(TransporteTCP, LeerHastaSilencioJuntaLosTrozosYUnCorteQuedaEnError) {
  TParTCP par;
  EXPECT_EQ(par.Cliente.LeerHastaSilencio(30), QByteArray());
  par.Enviar("ab");
  std::thread luego = par.EnviarLuego("cd");
  EXPECT_EQ(par.Cliente.LeerHastaSilencio(1000), QByteArray("abcd"));
  luego.join();
  EXPECT_FALSE(par.Cliente.HayError());

  par.Enviar("fin");
  par.CerrarPar();
  EXPECT_EQ(par.Cliente.LeerHastaSilencio(1000), QByteArray("fin"));
  EXPECT_TRUE(par.Cliente.HayError());
  EXPECT_EQ(par.Cliente.Error(), QString::fromUtf8("Conexión cerrada por el otro extremo"));
  QByteArray b;
  EXPECT_FALSE(par.Cliente.LeerExacto(1, 30, b));
}

TEST(TransporteTCP, UnaConexionRechazadaDejaSuErrorYOtraQueConectaLoBorra) {
  int puerto = 0;
  {
    TParTCP par;
    puerto = par.Puerto;
  }  // nothing listens there any more
  TClienteTCP cliente;
  EXPECT_THROW(cliente.Conectar(QStringLiteral("127.0.0.1"), puerto, 2000), Excepcion);
  EXPECT_TRUE(cliente.HayError());
  EXPECT_FALSE(cliente.Conectado());
  QByteArray linea;
  EXPECT_FALSE(cliente.LeerLineaCRLF(10, linea));

  TParTCP otro;
  EXPECT_FALSE(otro.Cliente.HayError());
  EXPECT_TRUE(otro.Cliente.Conectado());
}

}  // namespace
