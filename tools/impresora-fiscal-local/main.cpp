// impresora-fiscal-local: a stand-in serial printer on a pseudo-terminal (see README.md).
//   impresora-fiscal-local --marca epson|epson2g|hasar|bematech|bixolon|fiscat|com|compos|comzpl
//                          [--diario ARCHIVO] [--apuntar-config ARCHIVO]
//   --diario ARCHIVO         the journal's JSON lines are appended there instead of printed
//   --apuntar-config ARCHIVO points the "demo" section of that settings file at this printer

#include "platform/excepcion.h"
#include "tools/impresora-fiscal-local/apuntar.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <pthread.h>
#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto valor = [&](const QString& nombre, const QString& defecto) {
    const int i = args.indexOf(nombre);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : defecto;
  };
  // The signals that end the program are taken by sigwait below; blocked before the simulator's
  // thread starts, so that thread inherits the mask and never receives them.
  sigset_t senales;
  sigemptyset(&senales);
  sigaddset(&senales, SIGTERM);
  sigaddset(&senales, SIGINT);
  pthread_sigmask(SIG_BLOCK, &senales, nullptr);
  try {
    TOpcionesSimulador opciones;
    const QString marca = valor("--marca", QString());
    if (!MarcaDesdeTexto(marca, opciones.Marca))
      throw Excepcion("--marca quiere epson, epson2g, hasar, bematech, bixolon, fiscat, com, compos o comzpl: " +
                      marca);
    opciones.ArchivoDiario = valor("--diario", QString());
    if (opciones.ArchivoDiario.isEmpty()) {
      opciones.AlAnotar = [](const QByteArray& linea) {
        std::printf("%s\n", linea.constData());
        std::fflush(stdout);
      };
    }
    TSimuladorFiscal simulador(opciones);
    if (!simulador.Iniciar()) throw Excepcion(simulador.Error());
    // The settings are pointed before the start is announced: whoever waits for the line finds them.
    if (args.contains("--apuntar-config"))
      ApuntarConfiguracionAImpresora(valor("--apuntar-config", QString()), opciones.Marca, simulador.Puerto());
    std::printf("impresora-fiscal-local: PUERTO %s\n", qPrintable(simulador.Puerto()));
    std::fflush(stdout);
    int senal = 0;
    sigwait(&senales, &senal);
    simulador.Detener();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "impresora-fiscal-local: %s\n", e.what());
    return 1;
  }
  return 0;
}
