// The reads built over the serial port's byte read, and its DTR line, against a pseudo-terminal
// playing the device.
#include "platform/upuertoserie.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct TPuertoPty {
  TPuertoPty() : puerto(CrearPuertoSerie()) {}
  bool Abrir() { return pty.Valido() && puerto->Abrir(pty.Nombre(), QStringLiteral("9600"), 8, 'N', 2); }
  TPtyPrueba pty;
  std::unique_ptr<TPuertoSerie> puerto;
};

// The device sends the second part a moment after the first, while the read is under way.
std::thread EnviarLuego(const TPtyPrueba& Pty, QByteArray Bytes) {
  return std::thread([&Pty, Bytes] {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    Pty.Enviar(Bytes);
  });
}

TEST(TransporteSerie, LeerExactoTomaLosBytesPedidosYDejaElResto) {
  TPuertoPty p;
  ASSERT_TRUE(p.Abrir()) << p.puerto->Error().toStdString();
  QByteArray b;
  p.pty.Enviar("ABCDEFG");
  EXPECT_TRUE(LeerExacto(*p.puerto, 4, 2000, b));
  EXPECT_EQ(b, QByteArray("ABCD"));
  EXPECT_FALSE(LeerExacto(*p.puerto, 5, 50, b));  // fewer came: what did arrive
  EXPECT_EQ(b, QByteArray("EFG"));

  p.pty.Enviar("12");
  std::thread luego = EnviarLuego(p.pty, "345");
  EXPECT_TRUE(LeerExacto(*p.puerto, 5, 5000, b));
  luego.join();
  EXPECT_EQ(b, QByteArray("12345"));

  p.puerto->Cerrar();
  EXPECT_FALSE(LeerExacto(*p.puerto, 1, 10, b));
  EXPECT_TRUE(b.isEmpty());
}

TEST(TransporteSerie, LeerHastaSilencioJuntaLosTrozosHastaQueCallan) {
  TPuertoPty p;
  ASSERT_TRUE(p.Abrir()) << p.puerto->Error().toStdString();
  EXPECT_EQ(LeerHastaSilencio(*p.puerto, 30), QByteArray());
  p.pty.Enviar("ab");
  std::thread luego = EnviarLuego(p.pty, "cd");
  EXPECT_EQ(LeerHastaSilencio(*p.puerto, 1000), QByteArray("abcd"));
  luego.join();
}

TEST(TransporteSerie, LeerLineaCRLFDaCadaLineaSinSuFin) {
  TPuertoPty p;
  ASSERT_TRUE(p.Abrir()) << p.puerto->Error().toStdString();
  QByteArray linea;
  p.pty.Enviar("uno\r\nd\ros\r\ntr");
  EXPECT_TRUE(LeerLineaCRLF(*p.puerto, 2000, linea));
  EXPECT_EQ(linea, QByteArray("uno"));
  EXPECT_TRUE(LeerLineaCRLF(*p.puerto, 2000, linea));
  EXPECT_EQ(linea, QByteArray("d\ros"));  // a lone CR is part of the line
  EXPECT_FALSE(LeerLineaCRLF(*p.puerto, 50, linea));
  EXPECT_EQ(linea, QByteArray("tr"));

  p.pty.Enviar("\x02" "F");
  std::thread luego = EnviarLuego(p.pty, "0200106:\x04\r\n");
  EXPECT_TRUE(LeerLineaCRLF(*p.puerto, 5000, linea));
  luego.join();
  EXPECT_EQ(linea, QByteArray("\x02" "F0200106:\x04"));
}

TEST(TransporteSerie, UnPtyRechazaElDTRYElPuertoSigueAndando) {
  TPuertoPty p;
  // Closed, the state is kept for the open.
  EXPECT_TRUE(p.puerto->EstablecerDTR(false));
  ASSERT_TRUE(p.Abrir()) << p.puerto->Error().toStdString();
  EXPECT_FALSE(p.puerto->EstablecerDTR(false));
  EXPECT_FALSE(p.puerto->Error().isEmpty());
  EXPECT_FALSE(p.puerto->EstablecerDTR(true));
  EXPECT_TRUE(p.puerto->EstaAbierto());
  ASSERT_TRUE(p.puerto->Escribir("ok"));
  EXPECT_EQ(p.pty.Recibir(2), QByteArray("ok"));
  p.pty.Enviar("si");
  QByteArray b;
  EXPECT_TRUE(LeerExacto(*p.puerto, 2, 2000, b));
  EXPECT_EQ(b, QByteArray("si"));
}

}  // namespace
