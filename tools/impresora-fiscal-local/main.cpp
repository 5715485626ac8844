// impresora-fiscal-local: a stand-in serial printer on a pseudo-terminal, or a network printer on
// 127.0.0.1 (see README.md).
//   impresora-fiscal-local --marca epson|epson2g|hasar|bematech|bixolon|fiscat|com|compos|comzpl
//                          [--diario ARCHIVO] [--apuntar-config ARCHIVO]
//   impresora-fiscal-local --http hasar|epson [--puerto N] [--diario ARCHIVO] [--apuntar-config ARCHIVO]
//   --diario ARCHIVO         the journal's JSON lines are appended there instead of printed
//   --apuntar-config ARCHIVO points the "demo" section of that settings file at this printer

#include "platform/excepcion.h"
#include "tools/impresora-fiscal-local/apuntar.h"
#include "tools/impresora-fiscal-local/http_epson.h"
#include "tools/impresora-fiscal-local/http_hasar.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <pthread.h>
#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

namespace {

QString Valor(const QStringList& args, const QString& nombre, const QString& defecto = {}) {
  const int i = args.indexOf(nombre);
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : defecto;
}

void Imprimir(const QByteArray& linea) {
  std::printf("%s\n", linea.constData());
  std::fflush(stdout);
}

// One network printer of the brand until SIGTERM or SIGINT.
template <class TImpresora, class TOpciones>
int Servir(const QStringList& args, int puerto, const QString& diario, const char* protocolo, sigset_t& senales) {
  TOpciones o;
  o.Puerto = puerto;
  o.ArchivoDiario = diario;
  if (diario.isEmpty()) o.AlAnotar = Imprimir;
  TImpresora impresora(o);
  if (!impresora.Iniciar()) throw Excepcion(impresora.Error());
  // The settings are pointed before the start is announced: whoever waits for the line finds them.
  if (args.contains("--apuntar-config"))
    ApuntarConfiguracionAImpresoraHttp(Valor(args, "--apuntar-config"), protocolo, impresora.Puerto());
  std::printf("impresora-fiscal-local: HTTP 127.0.0.1:%d\n", impresora.Puerto());
  std::fflush(stdout);
  int senal = 0;
  sigwait(&senales, &senal);
  impresora.Detener();
  return 0;
}

// A network printer until SIGTERM or SIGINT.
int ServirHttp(const QStringList& args, sigset_t& senales) {
  const QString marca = Valor(args, "--http");
  bool ok = true;
  const int puerto = args.contains("--puerto") ? Valor(args, "--puerto").toInt(&ok) : 0;
  if (!ok || puerto < 0 || puerto > 65535) throw Excepcion("--puerto quiere un número de 0 a 65535");
  const QString diario = Valor(args, "--diario");
  if (marca == "hasar")
    return Servir<TImpresoraHasarHttp, TOpcionesHasarHttp>(args, puerto, diario, "HASAR 2DA GEN HTTP", senales);
  if (marca == "epson")
    return Servir<TImpresoraEpsonHttp, TOpcionesEpsonHttp>(args, puerto, diario, "EPSON 2DA GEN HTTP", senales);
  throw Excepcion("--http quiere hasar o epson: " + marca);
}

}  // namespace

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
    if (args.contains("--http")) return ServirHttp(args, senales);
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
