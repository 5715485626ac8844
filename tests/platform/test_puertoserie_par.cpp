// The in-process pair of serial ends the driver tests use where a pseudo-terminal cannot serve.
#include "tests/support/textos_gtest.h"
#include "tests/support/upuertoserie_par.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ParPuertoSerie, LosBytesCruzanEnOrdenYLoQueLlegaAUnExtremoCerradoSePierde) {
  TParPuertoSerie par;
  std::unique_ptr<TPuertoSerie> a = par.Extremo(TLadoPar::A);
  std::unique_ptr<TPuertoSerie> b = par.Extremo(TLadoPar::B);
  ASSERT_TRUE(a && b);
  // Each end is handed out once: asking again for A while the first pointer is still held gives
  // null, not a second owner of the same queue.
  EXPECT_EQ(par.Extremo(TLadoPar::A), nullptr);

  char c = 0;
  EXPECT_FALSE(a->Escribir("x"));  // closed
  EXPECT_FALSE(a->LeerByte(c, 0));
  ASSERT_TRUE(a->Abrir(QStringLiteral("/dev/ttyS0"), QStringLiteral("9600"), 8, 'E', 1));
  // Writing succeeds with nobody listening, as on a real line. The bytes never reach B, not even
  // after it opens, but the pair still records them, which is why Escritos below starts with
  // "perdido".
  EXPECT_TRUE(a->Escribir("perdido"));  // B is closed
  ASSERT_TRUE(b->Abrir(QStringLiteral("impresora"), QStringLiteral("9600"), 8, 'N', 1));
  EXPECT_FALSE(b->LeerByte(c, 10));

  // The length is passed because the data holds a NUL: built from the literal alone, the array
  // would end after 0x2A with three bytes, not six.
  const QByteArray bytes("\x02\x21\x2A\x00\x03\xFF", 6);
  ASSERT_TRUE(a->Escribir(bytes));
  QByteArray leidos;
  while (b->LeerByte(c, 10)) leidos.append(c);
  EXPECT_EQ(leidos, bytes);
  EXPECT_EQ(par.Escritos(TLadoPar::A), QByteArray("perdido") + bytes);

  // Both bytes are waiting at A when it purges, so the read with no wait finds nothing and the
  // next byte A gets is the 'o' written afterwards.
  ASSERT_TRUE(b->Escribir("\x06\x15"));
  a->Purgar();
  EXPECT_FALSE(a->LeerByte(c, 0));
  ASSERT_TRUE(b->Escribir("ok"));
  ASSERT_TRUE(a->LeerByte(c, 10));
  EXPECT_EQ(c, 'o');

  // A reader waiting on another thread wakes for the byte, and for a close.
  char recibido = 0;
  // The reader threads write leido and recibido without a lock, so the test looks at them only
  // after the join.
  bool leido = false;
  std::thread lector([&] { leido = a->LeerByte(recibido, 60000); });
  ASSERT_TRUE(b->Escribir("k"));
  lector.join();
  EXPECT_TRUE(leido);
  EXPECT_EQ(recibido, 'k');
  std::thread cerrado([&] { leido = a->LeerByte(recibido, 60000); });
  b.reset();  // the far end going away does not close this one
  EXPECT_TRUE(a->EstaAbierto());
  a->Cerrar();  // wakes the reader, or meets it before it waits
  cerrado.join();
  EXPECT_FALSE(leido);
}

TEST(ParPuertoSerie, CadaExtremoTieneSuLineaDSRSuAperturaYSuFalla) {
  TParPuertoSerie par;
  std::unique_ptr<TPuertoSerie> a = par.Extremo(TLadoPar::A);
  EXPECT_EQ(a->DSR(), TLineaDSR::Encendida);
  // Ending on Encendida leaves A different from the Apagada then given to B, so a line shared by
  // both ends would show.
  for (TLineaDSR linea : {TLineaDSR::Apagada, TLineaDSR::Desconocida, TLineaDSR::Encendida}) {
    par.FijarDSR(TLadoPar::A, linea);
    EXPECT_EQ(a->DSR(), linea);
  }
  par.FijarDSR(TLadoPar::B, TLineaDSR::Apagada);
  EXPECT_EQ(a->DSR(), TLineaDSR::Encendida);

  // The planned text becomes the port's Error() word for word, and a refused opening does not
  // count in veces.
  par.FallarApertura(TLadoPar::A, QStringLiteral("No se puede abrir /dev/ttyS1: Permission denied"));
  EXPECT_FALSE(a->Abrir(QStringLiteral("/dev/ttyS1"), QStringLiteral("9600"), 8, 'E', 1));
  EXPECT_FALSE(a->EstaAbierto());
  EXPECT_EQ(a->Error(), QStringLiteral("No se puede abrir /dev/ttyS1: Permission denied"));
  EXPECT_EQ(par.Apertura(TLadoPar::A).veces, 0);

  par.FallarApertura(TLadoPar::A, QString());
  ASSERT_TRUE(a->Abrir(QStringLiteral("/dev/ttyS1"), QStringLiteral("9600"), 7, 'E', 2));
  // Opening again needs no Cerrar in between. Apertura keeps the settings of the last opening
  // (19200, 8, 'O', 1) while veces counts both.
  ASSERT_TRUE(a->Abrir(QStringLiteral("/dev/ttyS1"), QStringLiteral("19200"), 8, 'O', 1));
  const TAperturaPar apertura = par.Apertura(TLadoPar::A);
  EXPECT_EQ(apertura.dispositivo, QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(a->Dispositivo(), QStringLiteral("/dev/ttyS1"));
  EXPECT_EQ(apertura.velocidad, QStringLiteral("19200"));
  EXPECT_EQ(apertura.bitsDatos, 8);
  EXPECT_EQ(apertura.paridad, 'O');
  EXPECT_EQ(apertura.bitsParada, 1);
  EXPECT_EQ(apertura.veces, 2);
  a.reset();
  EXPECT_EQ(par.Apertura(TLadoPar::A).veces, 2);  // the pair outlives its end
}
