// A Kretz label scale on a pseudo-terminal for the end-to-end runs: the program under test opens
// the terminal's slave side as it opens a serial scale, and the run reads the scale's journal.
//   mostrova_simulador_balanza MODELO ARCHIVO_PUERTO DIARIO
// Once it serves the terminal it writes the slave's path to ARCHIVO_PUERTO; the journal (one line
// per frame received) is rewritten to DIARIO whenever a frame arrives, and once more on SIGTERM.
#include "tests/support/pty_prueba.h"
#include "tests/support/simulador_kretz.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

std::atomic<bool> g_terminar{false};

void AlTerminar(int) { g_terminar = true; }

bool EscribirArchivo(const QString& Ruta, const QByteArray& Texto) {
  QSaveFile f(Ruta);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(Texto);
  return f.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "uso: mostrova_simulador_balanza MODELO ARCHIVO_PUERTO DIARIO\n");
    return 2;
  }
  bool ok = false;
  const int modelo = QString::fromLocal8Bit(argv[1]).toInt(&ok);
  if (!ok) {
    std::fprintf(stderr, "modelo no válido: %s\n", argv[1]);
    return 2;
  }
  const QString archivoPuerto = QString::fromLocal8Bit(argv[2]);
  const QString diario = QString::fromLocal8Bit(argv[3]);
  std::signal(SIGTERM, AlTerminar);
  std::signal(SIGINT, AlTerminar);

  TPtyPrueba pty;
  if (!pty.Valido()) {
    std::fprintf(stderr, "no se pudo abrir un pseudo-terminal\n");
    return 1;
  }
  TSimuladorKretz simulador(TModoSimuladorKretz::Carga, modelo);
  simulador.AtenderPty(pty.Maestro());
  if (!EscribirArchivo(archivoPuerto, pty.Nombre().toLocal8Bit() + '\n')) {
    std::fprintf(stderr, "no se pudo escribir %s\n", argv[2]);
    return 1;
  }
  int guardadas = -1;
  while (!g_terminar) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int tramas = simulador.CantidadTramas();
    if (tramas != guardadas && simulador.GuardarDiario(diario)) guardadas = tramas;
  }
  simulador.GuardarDiario(diario);
  simulador.Detener();
  return 0;
}
