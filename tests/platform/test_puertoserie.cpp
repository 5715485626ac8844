// The serial port over Qt against a pseudo-terminal: the test holds the master side and plays the
// device, the port under test opens the slave by its path as it opens a real serial device.
#include "platform/upuertoserie.h"
#include "platform/upuertoserie_qt.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QEventLoop>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Every byte value, so that a line left in a cooked mode (CR turned to LF, XON taken as flow
// control, a NUL dropped) shows.
QByteArray TodosLosBytes() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b.append(static_cast<char>(i));
  return b;
}

QByteArray LeerTodo(TPuertoSerie& Puerto, qsizetype Cuantos) {
  QByteArray leidos;
  char c = 0;
  while (leidos.size() < Cuantos && Puerto.LeerByte(c, 5000)) leidos.append(c);
  return leidos;
}

}  // namespace

TEST(PuertoSerie, AbreElPtyConCadaConfiguracionYPasaTodosLosBytesEnAmbosSentidos) {
  struct Caso {
    const char* nombre;
    const char* velocidad;
    int bitsDatos;
    char paridad;
    int bitsParada;
    speed_t baudios;
    bool dosParadas;
  };
  const Caso casos[] = {
      {"9600 8E1", "9600", 8, 'E', 1, B9600, false},
      {"9600 8N1", "9600", 8, 'N', 1, B9600, false},
      {"115200 7O2", "115200", 7, 'O', 2, B115200, true},
      {"4800 8N2", "4800", 8, 'N', 2, B4800, true},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    TPtyPrueba pty;
    ASSERT_TRUE(pty.Valido());
    std::unique_ptr<TPuertoSerie> puerto = CrearPuertoSerie();
    ASSERT_TRUE(puerto->Abrir(pty.Nombre(), QString::fromLatin1(caso.velocidad), caso.bitsDatos, caso.paridad,
                              caso.bitsParada))
        << puerto->Error().toStdString();
    EXPECT_TRUE(puerto->EstaAbierto());
    EXPECT_EQ(puerto->Dispositivo(), pty.Nombre());

    // What the line keeps of the settings: a pseudo-terminal forces 8 data bits and no parity
    // whatever it is given, so only the speed, the stop bits and the raw, flow-free mode show.
    const termios linea = pty.Linea();
    EXPECT_EQ(cfgetospeed(&linea), caso.baudios);
    EXPECT_EQ((linea.c_cflag & CSTOPB) != 0, caso.dosParadas);
    EXPECT_EQ(linea.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(linea.c_iflag & (IXON | IXOFF | ICRNL | INLCR | IGNCR), 0u);
    EXPECT_EQ(linea.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(linea.c_oflag & OPOST, 0u);

    const QByteArray bytes = TodosLosBytes();
    ASSERT_TRUE(puerto->Escribir(bytes)) << puerto->Error().toStdString();
    EXPECT_EQ(pty.Recibir(bytes.size()), bytes);
    pty.Enviar(bytes);
    EXPECT_EQ(LeerTodo(*puerto, bytes.size()), bytes);

    puerto->Cerrar();
    EXPECT_FALSE(puerto->EstaAbierto());
    // Closed, the line stays raw: a byte the device sends before the next open is not echoed
    // back to it.
    const termios cerrada = pty.Linea();
    EXPECT_EQ(cerrada.c_lflag & (ICANON | ECHO), 0u);
    pty.Enviar("\r");
    EXPECT_EQ(pty.Recibir(1, 200), QByteArray());
    char c = 0;
    EXPECT_FALSE(puerto->LeerByte(c, 10));
    EXPECT_FALSE(puerto->Escribir("x"));
  }
}

TEST(PuertoSerie, UnaLecturaSinBytesVenceYUnaPurgaDescartaLoQueEsperaba) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  TPuertoSerieQt puerto;
  ASSERT_TRUE(puerto.Abrir(pty.Nombre(), QStringLiteral("9600"), 8, 'N', 1)) << puerto.Error().toStdString();
  char c = 'z';
  EXPECT_FALSE(puerto.LeerByte(c, 30));
  EXPECT_FALSE(puerto.LeerByte(c, 0));
  EXPECT_TRUE(puerto.EstaAbierto());  // a time-out leaves the port usable

  // The first byte proves the chunk arrived; the rest of it waits, and the purge throws it away.
  pty.Enviar("ABCD");
  ASSERT_TRUE(puerto.LeerByte(c, 5000));
  EXPECT_EQ(c, 'A');
  puerto.Purgar();
  pty.Enviar("Z");
  ASSERT_TRUE(puerto.LeerByte(c, 5000));
  EXPECT_EQ(c, 'Z');
  EXPECT_FALSE(puerto.LeerByte(c, 30));
}

TEST(PuertoSerie, UnPtyNoInformaSuLineaDSRYNoCuentaComoApagada) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  TPuertoSerieQt puerto;
  EXPECT_EQ(puerto.DSR(), TLineaDSR::Desconocida);  // closed
  ASSERT_TRUE(puerto.Abrir(pty.Nombre(), QStringLiteral("9600"), 8, 'E', 1)) << puerto.Error().toStdString();
  EXPECT_EQ(puerto.DSR(), TLineaDSR::Desconocida);
  EXPECT_FALSE(puerto.Error().isEmpty());
  // Asking leaves the port working.
  ASSERT_TRUE(puerto.Escribir("ok"));
  EXPECT_EQ(pty.Recibir(2), QByteArray("ok"));
}

TEST(PuertoSerie, UnaConfiguracionQueNoSePuedeAbrirDaSuMotivo) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  struct Caso {
    QString dispositivo;
    const char* velocidad;
    int bitsDatos;
    char paridad;
    int bitsParada;
    const char* texto;
  };
  const Caso casos[] = {
      {QStringLiteral("/dev/no-existe-este-puerto"), "9600", 8, 'N', 1, "No se puede abrir /dev/no-existe-este-puerto"},
      {QStringLiteral("COM250"), "9600", 8, 'N', 1, "No se puede abrir /dev/ttyS249"},
      {pty.Nombre(), "", 8, 'N', 1, "Velocidad"},
      {pty.Nombre(), "96OO", 8, 'N', 1, "Velocidad"},
      {pty.Nombre(), "-9600", 8, 'N', 1, "Velocidad"},
      {pty.Nombre(), "9600", 9, 'N', 1, "Bits de datos"},
      {pty.Nombre(), "9600", 8, 'X', 1, "Paridad"},
      {pty.Nombre(), "9600", 8, 'N', 3, "Bits de parada"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    TPuertoSerieQt puerto;
    EXPECT_FALSE(puerto.Abrir(caso.dispositivo, QString::fromLatin1(caso.velocidad), caso.bitsDatos, caso.paridad,
                              caso.bitsParada));
    EXPECT_FALSE(puerto.EstaAbierto());
    EXPECT_TRUE(puerto.Error().contains(QString::fromLatin1(caso.texto))) << puerto.Error().toStdString();
  }
}

TEST(PuertoSerie, UnPuertoDeWindowsEsElDispositivoLinuxYCualquierOtroTextoQuedaIgual) {
  struct Caso {
    QString puerto;
    QString dispositivo;
  };
  const Caso casos[] = {
      {QStringLiteral("COM1"), QStringLiteral("/dev/ttyS0")},
      {QStringLiteral("COM3"), QStringLiteral("/dev/ttyS2")},
      {QStringLiteral("com4"), QStringLiteral("/dev/ttyS3")},
      {QStringLiteral("COM10"), QStringLiteral("/dev/ttyS9")},
      {QStringLiteral(R"(\\.\COM12)"), QStringLiteral("/dev/ttyS11")},
      {QStringLiteral(" COM2 "), QStringLiteral("/dev/ttyS1")},
      {QStringLiteral("COM0"), QStringLiteral("COM0")},
      {QStringLiteral("COM"), QStringLiteral("COM")},
      {QStringLiteral("COM3:"), QStringLiteral("COM3:")},
      {QStringLiteral("XCOM3"), QStringLiteral("XCOM3")},
      {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0")},
      {QStringLiteral("/dev/pts/7"), QStringLiteral("/dev/pts/7")},
      {QString(), QString()},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.puerto.toStdString());
    EXPECT_EQ(DispositivoDePuerto(caso.puerto), caso.dispositivo);
  }
}

namespace {
QMutex g_mutexMensajes;
QStringList g_mensajes;
void GuardarMensaje(QtMsgType, const QMessageLogContext&, const QString& Texto) {
  QMutexLocker candado(&g_mutexMensajes);
  g_mensajes << Texto;
}
}  // namespace

// The driver opens its port on the main thread at start-up and may use it from a worker (a
// closing asked over HTTP, a print worker) while the main thread keeps running its event loop.
TEST(PuertoSerie, UnHiloQueUsaElPuertoAbiertoPorOtroLoReabreYNadieLeLeeLosBytes) {
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  std::unique_ptr<TPuertoSerie> puerto = CrearPuertoSerie();
  ASSERT_TRUE(puerto->Abrir(pty.Nombre(), QStringLiteral("19200"), 8, 'E', 2)) << puerto->Error().toStdString();
  ASSERT_TRUE(puerto->Escribir("main"));
  EXPECT_EQ(pty.Recibir(4), QByteArray("main"));

  {
    QMutexLocker candado(&g_mutexMensajes);
    g_mensajes.clear();
  }
  const QtMessageHandler anterior = qInstallMessageHandler(GuardarMensaje);
  bool escrito = false;
  QByteArray respuesta;
  std::unique_ptr<QThread> hilo(QThread::create([&] {
    escrito = puerto->Escribir("PING");
    respuesta = LeerTodo(*puerto, 4);
  }));
  QEventLoop bucle;
  QObject::connect(hilo.get(), &QThread::finished, &bucle, &QEventLoop::quit);
  hilo->start();
  // The device answers only once the worker's bytes arrived; meanwhile and after, the main thread
  // runs its event loop, which must not take any of the answer.
  EXPECT_EQ(pty.Recibir(4), QByteArray("PING"));
  pty.Enviar("PONG");
  if (!hilo->isFinished()) bucle.exec();
  hilo->wait();
  qInstallMessageHandler(anterior);

  EXPECT_TRUE(escrito) << puerto->Error().toStdString();
  EXPECT_EQ(respuesta, QByteArray("PONG"));
  EXPECT_TRUE(puerto->EstaAbierto());
  EXPECT_EQ(puerto->Dispositivo(), pty.Nombre());
  // The reopen kept the settings (those a pseudo-terminal keeps).
  const termios linea = pty.Linea();
  EXPECT_EQ(cfgetospeed(&linea), static_cast<speed_t>(B19200));
  EXPECT_NE(linea.c_cflag & CSTOPB, 0u);
  {
    QMutexLocker candado(&g_mutexMensajes);
    EXPECT_TRUE(g_mensajes.isEmpty()) << g_mensajes.join(QStringLiteral("\n")).toStdString();
  }

  // Back on the main thread, the thread that now holds the port is the worker's (finished): the
  // port opens again here and keeps working.
  ASSERT_TRUE(puerto->Escribir("otra")) << puerto->Error().toStdString();
  EXPECT_EQ(pty.Recibir(4), QByteArray("otra"));
  pty.Enviar("vez");
  EXPECT_EQ(LeerTodo(*puerto, 3), QByteArray("vez"));
}
