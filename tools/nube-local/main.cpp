// nube-local: the local stand-in of the cloud service (see README.md).
//   nube-local [--puerto N] [--puerto-web N] [--puerto-ws N] [--datos CARPETA] [--semilla NOMBRE]
//              [--sin-mesas] [--pantalla-cliente] [--tipo-pv N] [--factura-electronica CARPETA [--fe-produccion]]
//   nube-local --escribir-modelos ARCHIVO     writes the Modelos rows (resources/modelo/modelos.json)
//   --apuntar-config ARCHIVO                  once listening, points the "local" section of that
//                                             settings file at this stand-in (other content kept)
//   --respuesta-tabla RECURSO=ARCHIVO         every row listing of RECURSO answers with the bytes
//                                             of ARCHIVO as they are (for runs against a bad cloud)
//   --puerto-ws N                             the order websocket's port (0, the default: a free one)
//   --sin-mesas                               the seed's company without tables and without delivery
//   --pantalla-cliente                        point of sale 1 shows a customer display
//   --tipo-pv N                               point of sale 1 of kind N (1 ticket, 2 fiscal printer,
//                                             3 electronic invoice)
//   --factura-electronica CARPETA             with --tipo-pv 3: point of sale 1 invoices
//                                             electronically with CARPETA's pv.crt and pv.key, in
//                                             homologation (in production with --fe-produccion)
//   --pedido-web ARCHIVO|demo                 the NEW_ORDER payload of ARCHIVO (or the demo seed's web
//                                             order) pushed once after the first accepted login
//   --smtp URL [--remitente ADDRESS]          the mail call also sends the voucher through the SMTP
//                                             server at URL (smtp://[user:pass@]host:port); the
//                                             credentials are never printed

#include "platform/excepcion.h"
#include "platform/json.h"
#include "tools/nube-local/apuntar.h"
#include "tools/nube-local/correo_smtp.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/semillas.h"
#include "tools/nube-local/servidor.h"

#include <QCoreApplication>
#include <QFile>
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
    if (args.contains("--escribir-modelos")) {
      QFile f(valor("--escribir-modelos", QString()));
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Excepcion("No se puede escribir " + f.fileName());
      f.write(FilasModelosJson());
      return 0;
    }
    TNubeLocal nube(valor("--datos", QStringLiteral("nube-local-datos")), valor("--semilla", QStringLiteral("demo")));
    TOpcionesSemilla opciones;
    opciones.SinMesasNiDelivery = args.contains("--sin-mesas");
    opciones.PantallaAlCliente = args.contains("--pantalla-cliente");
    if (args.contains("--tipo-pv")) opciones.TipoPuntoDeVenta = TipoPuntoDeVentaDeTexto(valor("--tipo-pv", QString()));
    if (args.contains("--factura-electronica")) {
      opciones.FacturaElectronica = valor("--factura-electronica", QString());
      if (opciones.FacturaElectronica.isEmpty() || opciones.FacturaElectronica.startsWith(QLatin1String("--")))
        throw Excepcion(QStringLiteral("--factura-electronica quiere la CARPETA de pv.crt y pv.key"));
    }
    opciones.FacturaElectronicaEnProduccion = args.contains("--fe-produccion");
    nube.EstablecerOpcionesSemilla(opciones);
    if (args.contains("--respuesta-tabla")) {
      const QString par = valor("--respuesta-tabla", QString());
      QFile f(par.section('=', 1));
      if (par.section('=', 0, 0).isEmpty() || !f.open(QIODevice::ReadOnly))
        throw Excepcion("--respuesta-tabla quiere RECURSO=ARCHIVO legible: " + par);
      nube.ResponderTablaCon(par.section('=', 0, 0), f.readAll());
    }
    if (args.contains("--smtp")) {
      const QString url = valor("--smtp", QString());
      const QString problema = url.startsWith(QLatin1String("--")) ? ProblemaUrlSmtp(QString()) : ProblemaUrlSmtp(url);
      if (!problema.isEmpty()) throw Excepcion(problema);
      const QString remitente = valor("--remitente", QString());
      if (args.contains("--remitente") && (remitente.isEmpty() || remitente.startsWith(QLatin1String("--")) ||
                                           !remitente.contains('@') || !DireccionCorreoSegura(remitente)))
        throw Excepcion(QStringLiteral("--remitente quiere una dirección de correo sin saltos de línea ni < >"));
      nube.EstablecerCorreoSmtp(url, remitente);
      std::printf("nube-local: correo por %s\n", qPrintable(UrlSmtpSinCredenciales(url)));
    } else if (args.contains("--remitente")) {
      throw Excepcion(QStringLiteral("--remitente sin --smtp: no hay por dónde enviar el correo"));
    }
    bool puertoWsValido = false;
    const int puertoWs = valor("--puerto-ws", "0").toInt(&puertoWsValido);
    if (!puertoWsValido || puertoWs < 0 || puertoWs > 65535)
      throw Excepcion("--puerto-ws quiere un número de puerto: " + valor("--puerto-ws", QString()));
    QString pedidoWeb;
    if (args.contains("--pedido-web")) {
      const QString origen = valor("--pedido-web", QString());
      if (origen == QLatin1String("demo")) {
        pedidoWeb = DemoPedidosWeb();
      } else {
        QFile f(origen);
        if (origen.isEmpty() || origen.startsWith(QLatin1String("--")) || !f.open(QIODevice::ReadOnly))
          throw Excepcion("--pedido-web quiere un ARCHIVO legible o demo: " + origen);
        pedidoWeb = QString::fromUtf8(f.readAll()).trimmed();
        TJsonDocumento d;
        QString error;
        if (!JsonParsear(pedidoWeb.toUtf8(), d, &error) || !d.IsObject())
          throw Excepcion("--pedido-web: el archivo no tiene un objeto JSON: " + origen + " " + error);
      }
    }
    nube.Iniciar(valor("--puerto", "3000").toInt(), valor("--puerto-web", "3001").toInt(), puertoWs);
    if (!pedidoWeb.isEmpty()) nube.EnviarPedidoWebAlPrimerLogin(pedidoWeb);
    // The settings are pointed before the start is announced: whoever waits for the line finds them.
    if (args.contains("--apuntar-config")) ApuntarConfiguracionANube(valor("--apuntar-config", QString()), nube);
    std::printf("nube-local: API %s  modelos %s  sitio %s  websocket %s\n", qPrintable(nube.UrlBase()),
                qPrintable(nube.UrlModelo()), qPrintable(nube.UrlSitioWeb()), qPrintable(nube.UrlWebSocket()));
    std::fflush(stdout);
    std::signal(SIGINT, AlSenal);
    std::signal(SIGTERM, AlSenal);
    int vistas = 0, vistosWs = 0;
    while (!g_salir) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const QStringList p = nube.Peticiones();
      for (; vistas < p.size(); ++vistas) std::printf("%s\n", qPrintable(p[vistas]));
      const QStringList w = nube.EventosWeb();
      for (; vistosWs < w.size(); ++vistosWs) std::printf("%s\n", qPrintable(w[vistosWs]));
      std::fflush(stdout);
    }
    nube.Detener();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nube-local: %s\n", e.what());
    return 1;
  }
  return 0;
}
