#include "app/uservidorws.h"

#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "data/globales_secretos.h"
#include "httpapi/uhttpautenticacion.h"
#include "httpapi/uhttptokens.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>
#include <utility>

namespace {

// The server reads nothing from its clients: a client that sends more than this is closed.
constexpr quint64 kMaximoEntrante = 1024;
constexpr int kEsperaCierreMs = 5000;

TWebServerSocketServer* g_servidor = nullptr;

QString DireccionDe(const QWebSocket* Cliente) {
  QHostAddress a = Cliente->peerAddress();
  bool ok = false;
  const QHostAddress v4(a.toIPv4Address(&ok));
  if (ok) a = v4;
  return a.toString();
}

}  // namespace

bool CredencialPantallaValida(const QString& Consulta, const QString& Direccion) {
  const QUrlQuery q(Consulta);
  const QString token = q.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
  const QString id = q.queryItemValue(QStringLiteral("param_idvendedor"), QUrl::FullyDecoded);
  const QString codigo = q.queryItemValue(QStringLiteral("param_codigo"), QUrl::FullyDecoded);
  if (token.isEmpty() && id.isEmpty() && codigo.isEmpty()) return false;  // nothing guessed

  TOrigenSolicitud origen(Direccion);
  if (OrigenBloqueado()) return false;
  if (!token.isEmpty()) {
    QString secreto;
    try {
      secreto = SecretoPantallaCliente().Valor();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("Servidor WS: no se puede leer la clave de la pantalla al cliente: ") +
                  QString::fromUtf8(e.what()));
    }
    if (!secreto.isEmpty() && SecretosIguales(token, secreto)) return true;
  }
  if (EsParLAN(id, codigo)) return true;
  RegistrarFalloCredencial();
  return false;
}

TWebServerSocketServer::TWebServerSocketServer(QObject* parent) : QObject(parent) {}

TWebServerSocketServer::~TWebServerSocketServer() { Detener(); }

void TWebServerSocketServer::Iniciar(const QString& Direccion, int Puerto, int MaxConexiones) {
  Detener();
  m_maxConexiones = MaxConexiones;
  m_servidor = new QWebSocketServer(QStringLiteral("Mostrova"), QWebSocketServer::NonSecureMode, this);
  connect(m_servidor, &QWebSocketServer::newConnection, this, &TWebServerSocketServer::NuevaConexion);
  QHostAddress direccion;
  if (!direccion.setAddress(Direccion)) {
    delete m_servidor;
    m_servidor = nullptr;
    throw Excepcion(QStringLiteral("Dirección no válida: ") + Direccion);
  }
  if (Puerto < 0 || Puerto > 65535 || !m_servidor->listen(direccion, quint16(Puerto))) {
    const QString error = m_servidor->errorString();
    delete m_servidor;
    m_servidor = nullptr;
    throw Excepcion(error.isEmpty() ? QStringLiteral("Puerto no válido: ") + QString::number(Puerto) : error);
  }
  // The display token exists once the server listens: a person opening the page by hand, or a
  // viewer, reads it from the data folder before any page has connected.
  (void)SecretoPantallaCliente().Valor();
}

void TWebServerSocketServer::Detener() {
  const QList<QWebSocket*> clientes = std::exchange(m_clientes, {});
  for (QWebSocket* c : clientes) {
    c->disconnect(this);
    c->close(QWebSocketProtocol::CloseCodeNormal);
    c->flush();
    c->deleteLater();
  }
  if (m_servidor) {
    m_servidor->disconnect(this);
    m_servidor->close();
    m_servidor->deleteLater();
    m_servidor = nullptr;
  }
}

bool TWebServerSocketServer::Escuchando() const { return m_servidor && m_servidor->isListening(); }

int TWebServerSocketServer::Puerto() const { return Escuchando() ? int(m_servidor->serverPort()) : 0; }

int TWebServerSocketServer::CantidadClientes() const { return int(m_clientes.size()); }

void TWebServerSocketServer::EnviarATodos(const QString& Texto) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, Texto] { EnviarATodos(Texto); }, Qt::QueuedConnection);
    return;
  }
  for (QWebSocket* c : std::as_const(m_clientes))
    if (c->state() == QAbstractSocket::ConnectedState) c->sendTextMessage(Texto);
}

void TWebServerSocketServer::NuevaConexion() {
  while (m_servidor && m_servidor->hasPendingConnections()) {
    QWebSocket* c = m_servidor->nextPendingConnection();
    if (!c) break;
    c->setParent(this);
    Admitir(c);
  }
}

void TWebServerSocketServer::Admitir(QWebSocket* Cliente) {
  Cliente->setMaxAllowedIncomingMessageSize(kMaximoEntrante);
  Cliente->setMaxAllowedIncomingFrameSize(kMaximoEntrante);
  connect(Cliente, &QWebSocket::disconnected, Cliente, &QObject::deleteLater);
  // A refused peer that never answers the closing handshake is cut off after a while.
  const auto cortar = [Cliente] { QTimer::singleShot(kEsperaCierreMs, Cliente, [Cliente] { Cliente->abort(); }); };
  const QString direccion = DireccionDe(Cliente);
  if (!CredencialPantallaValida(Cliente->requestUrl().query(QUrl::FullyEncoded), direccion)) {
    EscribirLog(QStringLiteral("Servidor WS: conexión sin credencial válida rechazada de ") + direccion);
    Cliente->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("No autorizado"));
    cortar();
    return;
  }
  if (m_clientes.size() >= m_maxConexiones) {
    EscribirLog(
        QStringLiteral("Servidor WS: límite de %1 conexiones alcanzado, rechazada la de ").arg(m_maxConexiones) +
        direccion);
    // 1013 ("try again later") would say it better, but Qt's clients (the LAN connector) read it
    // as a protocol error: the reason tells it from a refused credential. A page that reconnects
    // on its own comes back once a place is free.
    Cliente->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Demasiadas conexiones"));
    cortar();
    return;
  }
  // Messages from clients are never read: no handler is connected to them.
  connect(Cliente, &QWebSocket::disconnected, this, [this, Cliente] { ClienteDesconectado(Cliente); });
  m_clientes.append(Cliente);
  if (AlConectarCliente) AlConectarCliente();
  emit ClienteConectado();
}

void TWebServerSocketServer::ClienteDesconectado(QWebSocket* Cliente) { m_clientes.removeAll(Cliente); }

TWebServerSocketServer* ServidorWSEnMarcha() { return g_servidor; }

void InstalarServidorWS(const QVariantMap& Reemplazos) {
  // The server's sockets are Qt objects: they go before the application does.
  static const bool finalizacion = [] {
    qAddPostRoutine([] {
      delete g_servidor;
      g_servidor = nullptr;
    });
    return true;
  }();
  (void)finalizacion;

  TServicio s;
  s.Iniciar = [Reemplazos](const QVariantMap& Dados, const TAvisosServicio& Avisos) {
    QVariantMap p = Dados;
    for (auto it = Reemplazos.cbegin(); it != Reemplazos.cend(); ++it) p.insert(it.key(), it.value());
    if (g_servidor && g_servidor->Escuchando()) return 0;
    delete g_servidor;
    g_servidor = nullptr;
    auto servidor = std::make_unique<TWebServerSocketServer>();
    servidor->AlConectarCliente = Avisos.ClienteConectado;
    QString direccion = p.value(QStringLiteral("Direccion"), QStringLiteral("0.0.0.0")).toString();
    // The test runners' guard, as for the HTTP server: no run answers the real network.
    if (qEnvironmentVariable("MOSTROVA_SOLO_LOOPBACK") == QLatin1String("1") && !QHostAddress(direccion).isLoopback())
      direccion = QStringLiteral("127.0.0.1");
    servidor->Iniciar(direccion, p.value(QStringLiteral("Puerto"), 8080).toInt(),
                      p.value(QStringLiteral("MaxConexiones"), 64).toInt());
    g_servidor = servidor.release();
    return 0;
  };
  s.Detener = [] {
    if (!g_servidor) return;
    g_servidor->Detener();
    g_servidor->deleteLater();
    g_servidor = nullptr;
  };
  s.Activo = [] { return g_servidor && g_servidor->Escuchando(); };
  InstalarServicio(NombreServicio::ServidorWS, std::move(s));
}
