// ver-pantalla-cliente: connects to the customer-display websocket of a point of sale and prints
// each document it receives, unpacked (Base64, then gzip) and indented, one after another.
//
//   ver-pantalla-cliente ws://127.0.0.1:8080/ --token T
//   ver-pantalla-cliente ws://127.0.0.1:8080/ --lan id:codigo [--cantidad N]
//
// --token presents the installation's display secret (the data folder's "token_pantalla");
// --lan the shop's LAN pair. With --cantidad it ends after N documents (exit 0). The server
// closing the connection ends it with exit 1 and its close code on the error output; bad
// arguments end it with exit 2.

#include "sync/ucodec.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>
#include <cstdio>

namespace {

// The document as the server packs it; a text that is not Base64 of gzip is shown as it came.
QString Desempaquetar(const QString& Texto) {
  const QByteArray crudo = QByteArray::fromBase64(Texto.toLatin1());
  QByteArray json;
  if (crudo.size() < 10 || !DescomprimirGZip(crudo, json)) return Texto;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) return QString::fromUtf8(json);
  return QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("ver-pantalla-cliente"));
  QCommandLineParser p;
  p.setApplicationDescription(
      QString::fromUtf8("Muestra los documentos de la pantalla al cliente de un punto de venta."));
  p.addHelpOption();
  p.addPositionalArgument(QStringLiteral("direccion"), QString::fromUtf8("ws://equipo:8080/"));
  const QCommandLineOption token(QStringLiteral("token"), QString::fromUtf8("La clave de la pantalla al cliente."),
                                 QStringLiteral("T"));
  const QCommandLineOption lan(QStringLiteral("lan"), QString::fromUtf8("El par LAN del comercio."),
                               QStringLiteral("id:codigo"));
  const QCommandLineOption cantidad(QStringLiteral("cantidad"), QString::fromUtf8("Termina tras N documentos."),
                                    QStringLiteral("N"));
  p.addOption(token);
  p.addOption(lan);
  p.addOption(cantidad);
  p.process(app);

  QTextStream err(stderr);
  if (p.positionalArguments().size() != 1) {
    err << QString::fromUtf8("Falta la dirección (ws://equipo:8080/)\n");
    return 2;
  }
  QUrl url(p.positionalArguments().constFirst());
  if (!url.isValid() || (url.scheme() != QLatin1String("ws") && url.scheme() != QLatin1String("wss"))) {
    err << QString::fromUtf8("Dirección no válida: ") << p.positionalArguments().constFirst() << '\n';
    return 2;
  }
  if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
  QUrlQuery q(url);
  if (p.isSet(token))
    q.addQueryItem(QStringLiteral("token"), QString::fromLatin1(QUrl::toPercentEncoding(p.value(token))));
  if (p.isSet(lan)) {
    const QString par = p.value(lan);
    const qsizetype i = par.indexOf(u':');
    if (i <= 0 || i == par.size() - 1) {
      err << QString::fromUtf8("El par LAN va como id:codigo\n");
      return 2;
    }
    q.addQueryItem(QStringLiteral("param_idvendedor"), QString::fromLatin1(QUrl::toPercentEncoding(par.left(i))));
    q.addQueryItem(QStringLiteral("param_codigo"), QString::fromLatin1(QUrl::toPercentEncoding(par.mid(i + 1))));
  }
  url.setQuery(q);
  bool ok = true;
  const int maximo = p.isSet(cantidad) ? p.value(cantidad).toInt(&ok) : 0;
  if (!ok || maximo < 0) {
    err << QString::fromUtf8("--cantidad espera un número\n");
    return 2;
  }

  QWebSocket ws;
  int recibidos = 0;
  bool terminado = false;
  QTextStream out(stdout);
  QObject::connect(&ws, &QWebSocket::textMessageReceived, &app, [&](const QString& Texto) {
    const QString documento = Desempaquetar(Texto);
    out << documento;
    if (!documento.endsWith(u'\n')) out << '\n';
    out.flush();
    if (maximo > 0 && ++recibidos >= maximo) {
      terminado = true;
      ws.close();
      QCoreApplication::exit(0);
    }
  });
  QObject::connect(&ws, &QWebSocket::disconnected, &app, [&] {
    if (terminado) return;
    err << QString::fromUtf8("Conexión cerrada (%1) %2\n").arg(int(ws.closeCode())).arg(ws.closeReason());
    err.flush();
    QCoreApplication::exit(1);
  });
  bool abierto = false;
  QObject::connect(&ws, &QWebSocket::connected, &app, [&] { abierto = true; });
  QObject::connect(&ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &app,
                   [&](QAbstractSocket::SocketError) {
                     err << QString::fromUtf8("Error: ") << ws.errorString() << '\n';
                     err.flush();
                     // A connection never made ends here; one that was open ends when it closes.
                     if (!abierto && !terminado) QCoreApplication::exit(1);
                   });
  ws.open(url);
  return app.exec();
}
