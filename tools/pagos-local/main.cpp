// pagos-local: the local stand-in of the payment providers' APIs (see README.md).
//   pagos-local [--puerto N] [--ip 127.0.0.X] [--certificado ARCHIVO --clave ARCHIVO]
//               [--demora-pago MS] [--apuntar-config ARCHIVO] [--clover-puerto N | --sin-clover]
//               [--cashlogy-puerto N | --sin-cashlogy]
//   --puerto N                 0 (the default) takes a free port
//   --ip 127.0.0.X             the loopback address to serve on (127.0.0.1 by default)
//   --certificado, --clave     HTTPS with that certificate and key (PEM) instead of plain HTTP
//   --demora-pago MS           how long after a payment is shown the demo pays it (4000)
//   --apuntar-config ARCHIVO   once listening, points the providers' settings in the "local"
//                              section of that settings file at this stand-in (other content kept)
//   --clover-puerto N          the Clover LAN terminal's port (12345 when free, else a free one;
//                              0 takes a free one); its address is printed as "pagos-local: clover
//                              <ip>:<port>", what the settings window's Clover host takes
//   --sin-clover               no Clover LAN terminal
//   --cashlogy-puerto N        the cash machine's port (8092 when free, else a free one; 0 takes a
//                              free one); printed as "pagos-local: cashlogy <ip>:<port>", and
//                              --apuntar-config writes CashlogyIP and CashlogyPuerto (not Cashlogy)
//   --sin-cashlogy             no cash machine

#include "platform/excepcion.h"
#include "platform/json.h"
#include "tools/pagos-local/apuntar.h"
#include "tools/pagos-local/clover_lan.h"
#include "tools/pagos-local/cashlogy.h"
#include "tools/pagos-local/pagoslocal.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace {
volatile std::sig_atomic_t g_salir = 0;
void AlSenal(int) { g_salir = 1; }

int Numero(const QString& texto, const char* opcion, int minimo, int maximo) {
  bool ok = false;
  const int n = texto.toInt(&ok);
  if (!ok || n < minimo || n > maximo)
    throw Excepcion(
        QStringLiteral("%1 quiere un número de %2 a %3").arg(QString::fromLatin1(opcion)).arg(minimo).arg(maximo));
  return n;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto valor = [&](const char* nombre, const QString& defecto) {
    const int i = args.indexOf(QString::fromLatin1(nombre));
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : defecto;
  };
  try {
    TOpcionesDemoPagos opciones;
    opciones.DemoraPagoMs = Numero(valor("--demora-pago", QStringLiteral("4000")), "--demora-pago", 0, 3600000);
    const int puerto = Numero(valor("--puerto", QStringLiteral("0")), "--puerto", 0, 65535);
    TPagosLocal pagos(opciones);
    const QString certificado = valor("--certificado", QString());
    const QString clave = valor("--clave", QString());
    if (certificado.isEmpty() != clave.isEmpty()) throw Excepcion(QStringLiteral("--certificado y --clave van juntos"));
    if (!certificado.isEmpty()) pagos.UsarTls(certificado, clave);
    pagos.Iniciar(puerto, valor("--ip", QStringLiteral("127.0.0.1")));
    // The settings are pointed before the start is announced: whoever waits for the line finds them.
    if (args.contains(QStringLiteral("--apuntar-config")))
      ApuntarConfiguracionAPagos(valor("--apuntar-config", QString()), pagos);
    // The Clover terminal and the cash machine are on before the start line, and their addresses
    // go out with it (one flush): whoever waits for the start line finds them.
    std::unique_ptr<TTerminalCloverLocal> clover;
    if (!args.contains(QStringLiteral("--sin-clover"))) {
      TOpcionesTerminalClover oc;
      oc.DemoraPagoMs = opciones.DemoraPagoMs;
      clover = std::make_unique<TTerminalCloverLocal>(oc);
      const QString pc = valor("--clover-puerto", QString());
      clover->Iniciar(pc.isEmpty() ? TTerminalCloverLocal::kPuertoPreferido : Numero(pc, "--clover-puerto", 0, 65535),
                      valor("--ip", QStringLiteral("127.0.0.1")));
    }
    std::unique_ptr<TCashlogyLocal> cashlogy;
    if (!args.contains(QStringLiteral("--sin-cashlogy"))) {
      cashlogy = std::make_unique<TCashlogyLocal>();
      const QString pc = valor("--cashlogy-puerto", QString());
      cashlogy->Iniciar(pc.isEmpty() ? TCashlogyLocal::kPuertoPreferido : Numero(pc, "--cashlogy-puerto", 0, 65535),
                        valor("--ip", QStringLiteral("127.0.0.1")));
      if (args.contains(QStringLiteral("--apuntar-config")))
        JsonFijarTextosEnSeccion(valor("--apuntar-config", QString()), "local",
                                 {{"CashlogyIP", cashlogy->Ip()}, {"CashlogyPuerto", QString::number(cashlogy->Puerto())}});
    }
    std::printf("pagos-local: %s\n", qPrintable(pagos.UrlBase()));
    if (clover) std::printf("pagos-local: clover %s\n", qPrintable(clover->Direccion()));
    if (cashlogy) std::printf("pagos-local: cashlogy %s\n", qPrintable(cashlogy->Direccion()));
    std::fflush(stdout);
    std::signal(SIGINT, AlSenal);
    std::signal(SIGTERM, AlSenal);
    int vistas = 0;
    int vistasCashlogy = 0;
    while (!g_salir) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const QStringList r = pagos.Registro();
      for (; vistas < r.size(); ++vistas) std::printf("%s\n", qPrintable(r[vistas]));
      if (cashlogy) {
        const QStringList m = cashlogy->Registro();
        for (; vistasCashlogy < m.size(); ++vistasCashlogy) std::printf("%s\n", qPrintable(m[vistasCashlogy]));
      }
      std::fflush(stdout);
    }
    if (clover) clover->Detener();
    if (cashlogy) cashlogy->Detener();
    pagos.Detener();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pagos-local: %s\n", qPrintable(MensajeDe(e)));
    return 1;
  }
  return 0;
}
