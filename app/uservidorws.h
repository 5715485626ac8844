#pragma once
// The customer-display websocket server (port 8080) as one of the main window's services
// (NombreServicio::ServidorWS). It only pushes: the main window hands it the customer-display
// document, which goes as one text message to every admitted client, and whatever a client sends
// is dropped unread (each socket takes at most 1 KiB per message and frame; more closes it).
//
// A client is admitted only with a credential in the query of its opening request, because the
// document carries the sale lines, customer names, open orders and amounts:
//   - "token": the installation's display secret (SecretoPantallaCliente, data/globales_secretos.h),
//     which the program adds to the addresses it opens itself (DireccionConTokenPantalla);
//   - "param_idvendedor" and "param_codigo": the shop's LAN pair (EsParLAN); a waiter's pair is
//     not enough here.
// Anyone else is closed at once with code 1008 and logged with its address (never the credential
// it sent). A wrong credential counts against its address in the HTTP server's failure registry:
// an address that failed too often is refused for a while even with a right credential. Past
// "MaxConexiones" clients, one more is closed at once (1008, reason "Demasiadas conexiones") and
// logged.
//
// Everything runs on the main thread; EnviarATodos called from another thread is carried there.

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWebSocket;
class QWebSocketServer;

class TWebServerSocketServer : public QObject {
  Q_OBJECT
public:
  explicit TWebServerSocketServer(QObject* parent = nullptr);
  // Closes every client (1000) and the listener.
  ~TWebServerSocketServer() override;

  // Binds and listens. Raises Qt's error text when the address or port cannot be bound.
  void Iniciar(const QString& Direccion, int Puerto, int MaxConexiones);
  // Closes every client with code 1000 (normal) and stops listening.
  void Detener();
  bool Escuchando() const;
  // The port bound (the one chosen by the system when 0 was asked); 0 while not listening.
  int Puerto() const;
  int MaxConexiones() const { return m_maxConexiones; }

  // The admitted clients still open.
  int CantidadClientes() const;
  // One text message to every admitted client.
  void EnviarATodos(const QString& Texto);

  // Called on the main thread once per admitted client, after it joined the list.
  std::function<void()> AlConectarCliente;

signals:
  void ClienteConectado();

private:
  void NuevaConexion();
  void Admitir(QWebSocket* Cliente);
  void ClienteDesconectado(QWebSocket* Cliente);

  QWebSocketServer* m_servidor = nullptr;
  QList<QWebSocket*> m_clientes;
  int m_maxConexiones = 64;
};

// Whether the query of an opening request carries a credential that admits it now: the display
// token, or the shop's LAN pair. Counts a wrong one against Direccion (the client's address) and
// refuses everything from an address that is blocked. The secret is never logged.
bool CredencialPantallaValida(const QString& Consulta, const QString& Direccion);

// Fills the registry's NombreServicio::ServidorWS. Iniciar takes "Direccion" (default "0.0.0.0"),
// "Puerto" (8080) and "MaxConexiones" (64); Reemplazos, when given, override them (tests pass a
// loopback address and port 0). Detener closes the clients and the server; Activo is "listening".
void InstalarServidorWS(const QVariantMap& Reemplazos = {});
// The running server; nullptr while none.
TWebServerSocketServer* ServidorWSEnMarcha();
