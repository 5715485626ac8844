// afip-local: the local stand-in of the tax authority's web services (see README.md).
//   afip-local [--puerto N] [--datos CARPETA] [--cuit CUIT] [--http] [--apuntar-config ARCHIVO]
//   --puerto N                 0 (the default) takes a free port
//   --datos CARPETA            its certificates and its SQLite file (made at the first start)
//   --cuit CUIT                the CUIT of the point of sale's certificate made at the first start
//   --http                     plain HTTP instead of HTTPS
//   --apuntar-config ARCHIVO   once listening, points the "local" section of that settings file at
//                              this stand-in (other content kept)

#include "data/globales_fiscal.h"
#include "platform/excepcion.h"
#include "tools/afip-local/afiplocal.h"
#include "tools/afip-local/apuntar.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {
volatile std::sig_atomic_t g_salir = 0;
void AlSenal(int) { g_salir = 1; }
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto valor = [&](const QString& nombre, const QString& defecto) {
    const int i = args.indexOf(nombre);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : defecto;
  };
  try {
    const QString cuit = valor(QStringLiteral("--cuit"), QString::fromLatin1(kCuitAfipLocal));
    if (cuit.size() != 11 || !ValidarCUIT(cuit))
      throw Excepcion(QStringLiteral("--cuit quiere una CUIT válida de 11 dígitos: ") + cuit);
    bool numero = false;
    const int puerto = valor(QStringLiteral("--puerto"), QStringLiteral("0")).toInt(&numero);
    if (!numero || puerto < 0 || puerto > 65535)
      throw Excepcion(QStringLiteral("--puerto quiere un número de 0 a 65535"));
    TAfipLocal afip(valor(QStringLiteral("--datos"), QStringLiteral("afip-local-datos")), cuit);
    if (args.contains(QStringLiteral("--http"))) afip.UsarHttp();
    afip.Iniciar(puerto);
    // The settings are pointed before the start is announced: whoever waits for the line finds them.
    if (args.contains(QStringLiteral("--apuntar-config")))
      ApuntarConfiguracionAAfip(valor(QStringLiteral("--apuntar-config"), QString()), afip);
    std::printf("afip-local: %s\n", qPrintable(afip.UrlBase()));
    std::fflush(stdout);
    std::signal(SIGINT, AlSenal);
    std::signal(SIGTERM, AlSenal);
    int vistas = 0;
    auto mostrar = [&] {
      const QStringList r = afip.Registro();
      for (; vistas < r.size(); ++vistas) std::printf("%s\n", qPrintable(r[vistas]));
      std::fflush(stdout);
    };
    while (!g_salir) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      mostrar();
    }
    afip.Detener();
    mostrar();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "afip-local: %s\n", qPrintable(MensajeDe(e)));
    return 1;
  }
  return 0;
}
