// A scale on a pseudo-terminal for the end-to-end runs: the program under test opens the
// terminal's slave side as it opens a serial scale, and the run reads the scale's journal.
//   mostrova_simulador_balanza MODELO ARCHIVO_PUERTO DIARIO
//     a Kretz label scale of that model taking a price upload; the journal has one line per frame
//     received.
//   mostrova_simulador_balanza peso-enq ARCHIVO_PUERTO DIARIO [GRAMOS]
//     a counter scale that answers each ENQ with STX, the weight in grams as five digits (01250
//     when not given) and ETX; the journal has one line per request answered.
// Once it serves the terminal it writes the slave's path to ARCHIVO_PUERTO; the journal is
// rewritten to DIARIO whenever it grows, and once more on SIGTERM.
#include "tests/support/balanza_peso_prueba.h"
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

void Uso() {
  std::fprintf(stderr,
               "uso: mostrova_simulador_balanza MODELO ARCHIVO_PUERTO DIARIO\n"
               "     mostrova_simulador_balanza peso-enq ARCHIVO_PUERTO DIARIO [GRAMOS]\n");
}

// The counter scale asked with ENQ, until SIGTERM.
int PesoEnq(const QString& ArchivoPuerto, const QString& Diario, const QByteArray& Gramos) {
  TBalanzaPesoPrueba balanza(QByteArray(1, '\x05'));
  const QByteArray respuesta = ConSTX(Gramos + '\x03');
  balanza.Respuestas({respuesta});
  if (!balanza.Iniciar()) {
    std::fprintf(stderr, "no se pudo abrir un pseudo-terminal\n");
    return 1;
  }
  if (!EscribirArchivo(ArchivoPuerto, balanza.Dispositivo().toLocal8Bit() + '\n')) {
    std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(ArchivoPuerto));
    return 1;
  }
  const QByteArray linea = "ENQ -> STX " + Gramos + " ETX\n";
  auto guardar = [&](int Pedidos) { return EscribirArchivo(Diario, linea.repeated(Pedidos)); };
  int guardados = -1;
  while (!g_terminar) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int pedidos = balanza.Pedidos();
    if (pedidos != guardados && guardar(pedidos)) guardados = pedidos;
  }
  balanza.Detener();
  guardar(balanza.Pedidos());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::signal(SIGTERM, AlTerminar);
  std::signal(SIGINT, AlTerminar);
  if (argc >= 4 && argc <= 5 && QByteArray(argv[1]) == "peso-enq") {
    const QByteArray gramos = argc == 5 ? QByteArray(argv[4]) : QByteArrayLiteral("01250");
    bool numero = gramos.size() == 5;
    for (const char c : gramos) numero = numero && c >= '0' && c <= '9';
    if (!numero) {
      std::fprintf(stderr, "el peso debe ser de cinco cifras (gramos): %s\n", gramos.constData());
      return 2;
    }
    return PesoEnq(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), gramos);
  }
  if (argc != 4) {
    Uso();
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
