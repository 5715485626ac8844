// pagos-local's Clover LAN terminal: the port it takes, the address the program prints, and a
// pairing answered through the program itself.
#include "platform/excepcion.h"
#include "tools/pagos-local/clover_lan.h"

#include <gtest/gtest.h>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <QWebSocket>

namespace {

// 12345 when it is free; a second terminal (or anyone else on 12345) moves to a free port.
TEST(TerminalCloverLocal, ElPuertoPreferidoOcupadoPasaAUnoLibre) {
  // Both terminals stay alive through the test, so the second asks for the preferred port while
  // the first still holds its own.
  TTerminalCloverLocal a, b;
  const int pa = a.Iniciar(TTerminalCloverLocal::kPuertoPreferido);
  const int pb = b.Iniciar(TTerminalCloverLocal::kPuertoPreferido);
  EXPECT_GT(pa, 0);
  EXPECT_GT(pb, 0);
  EXPECT_NE(pa, pb);
  // Allows for another program holding 12345. If the first terminal got it, the left side holds;
  // if the first had to move, say to 40001, the second must not have got 12345 either.
  EXPECT_TRUE(pa == 12345 || pb != 12345);
  EXPECT_EQ(b.Direccion(), "127.0.0.1:" + QString::number(pb));
  TTerminalCloverLocal c;
  // An address outside the loopback is refused with an exception.
  EXPECT_THROW(c.Iniciar(0, QStringLiteral("10.0.0.1")), Excepcion);
}

// Runs the real executable, takes the terminal's address from its output and pairs over a
// WebSocket at that address, so the printed port is proved to be the one listening.
TEST(TerminalCloverLocal, ElProgramaImprimeLaDireccionYEmparejaEnEsePuerto) {
  QProcess programa;
  // Port 0 lets the system pick free ports, so runs don't clash. Without --sin-cashlogy the cash
  // machine would print its own line and break the count of two.
  programa.start(QStringLiteral(PAGOS_LOCAL_EJECUTABLE), {"--puerto", "0", "--clover-puerto", "0", "--sin-cashlogy"});
  ASSERT_TRUE(programa.waitForStarted(10000));
  // Output can arrive in pieces: the first loop waits for the word "clover", the second for the
  // line's end, so the port is not read half written.
  QByteArray salida;
  while (!salida.contains("clover") && programa.waitForReadyRead(20000)) salida += programa.readAllStandardOutput();
  while (!salida.endsWith('\n') && programa.waitForReadyRead(20000)) salida += programa.readAllStandardOutput();
  const QList<QByteArray> lineas = salida.trimmed().split('\n');
  ASSERT_EQ(lineas.size(), 2) << salida.toStdString();
  EXPECT_TRUE(lineas[0].startsWith("pagos-local: http://127.0.0.1:"));
  ASSERT_TRUE(lineas[1].startsWith("pagos-local: clover 127.0.0.1:")) << salida.toStdString();
  // "pagos-local: clover " is 20 characters long, so what remains is the host and port.
  const QString direccion = QString::fromLatin1(lineas[1].mid(20));

  QWebSocket ws;
  QEventLoop bucle;
  QString respuesta;
  QObject::connect(&ws, &QWebSocket::connected, [&] {
    // The payload is itself JSON carried as a string, hence the escaped quotes here and the second
    // parse of the answer below.
    ws.sendTextMessage(
        R"({"version":1,"method":"PAIRING_REQUEST","payload":"{\"method\":\"PAIRING_REQUEST\",\"serialNumber\":\"S\",\"name\":\"N\"}"})");
  });
  QObject::connect(&ws, &QWebSocket::textMessageReceived, [&](const QString& t) {
    respuesta = t;
    bucle.quit();
  });
  // A dropped connection also ends the wait. The answer then stays empty and the method check
  // fails, instead of the test hanging.
  QObject::connect(&ws, &QWebSocket::disconnected, &bucle, &QEventLoop::quit);
  QTimer::singleShot(20000, &bucle, &QEventLoop::quit);  // a bound only: the answer comes at once
  // Opened only after the handlers are connected, so no signal can be missed; the request goes out
  // from the connected handler once the loop runs.
  ws.open(QUrl("ws://" + direccion + "/remote_pay"));
  bucle.exec();
  const QJsonObject sobre = QJsonDocument::fromJson(respuesta.toUtf8()).object();
  EXPECT_EQ(sobre.value("method").toString(), "PAIRING_RESPONSE") << respuesta.toStdString();
  const QJsonObject carga = QJsonDocument::fromJson(sobre.value("payload").toString().toUtf8()).object();
  EXPECT_EQ(carga.value("pairingState").toString(), "PAIRED");
  EXPECT_FALSE(carga.value("authenticationToken").toString().isEmpty());
  ws.close();
  // The program is asked to stop rather than killed, and must end with code 0.
  programa.terminate();
  ASSERT_TRUE(programa.waitForFinished(10000));
  EXPECT_EQ(programa.exitCode(), 0);
}

}  // namespace
