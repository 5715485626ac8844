// mostrova_impresora_red: a network kitchen printer for the end-to-end runs. It listens on port
// 9100 of a loopback address of its own (as the tests' TImpresoraRedPrueba does), prints that
// address on its first output line ("impresora-red: 127.0.0.N"), and writes the bytes of each
// connection that ended to CARPETA/conexion-NNN.bin. It runs until it is ended (SIGTERM).
//   mostrova_impresora_red CARPETA
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>

namespace {
volatile std::sig_atomic_t g_fin = 0;
void Terminar(int) { g_fin = 1; }
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s CARPETA\n", argv[0]);
    return 2;
  }
  const QString carpeta = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(carpeta)) {
    std::fprintf(stderr, "impresora-red: no se puede crear %s\n", argv[1]);
    return 1;
  }
  std::signal(SIGTERM, Terminar);
  std::signal(SIGINT, Terminar);
  TImpresoraRedPrueba impresora;
  std::printf("impresora-red: %s\n", impresora.Host().toUtf8().constData());
  std::fflush(stdout);
  qsizetype escritas = 0;
  while (!g_fin) {
    const QList<QByteArray> recibidos = impresora.Recibidos();
    for (; escritas < recibidos.size(); ++escritas) {
      QFile f(carpeta + QStringLiteral("/conexion-%1.bin").arg(escritas + 1, 3, 10, QLatin1Char('0')));
      if (!f.open(QIODevice::WriteOnly) || f.write(recibidos[escritas]) != recibidos[escritas].size()) {
        std::fprintf(stderr, "impresora-red: no se puede escribir %s\n", f.fileName().toUtf8().constData());
        return 1;
      }
    }
    QThread::msleep(50);
  }
  return 0;
}
