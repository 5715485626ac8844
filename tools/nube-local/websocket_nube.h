#pragma once
// The stand-in's order websocket: the path "/ws/" on a loopback port of its own, served by a
// thread with its own event loop (the HTTP listeners keep theirs).
//
// What a point of sale speaks to it (one JSON object per text frame):
//   {"method": "LOGIN_REQUEST", "payload": "<the login object as a JSON string>", ...}
//       answered {"method":"LOGIN_RESPONSE","payload":{"ready":true|false}}. Ready only for a token
//       the stand-in's own login issued and that has not expired, and only when the login's
//       idEmpresa (when given) is the token's company. A refused login keeps the connection: the
//       client may try again on it.
//   {"method": "ORDER_RECEIVED", "payload": "<the order text>", ...}
//       from a logged-in client: the payload text is recorded as it came (PedidosRecibidos); a
//       text whose UTF-8 bytes were escaped one by one ("ñ" as \u00C3\u00B1) is read back as
//       the text those bytes spell.
// The method is compared without regard to case; a payload may also come as an object. Anything
// else is ignored. What it pushes to the logged-in clients:
//   {"method":"NEW_ORDER","payload":"<the order text as a JSON string>"} (CHANGE_ORDER for a change),
// the order travelling as an escaped string, as the cloud sends it.
//
// Nothing it records or reports holds a token.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One login the websocket answered, without its token.
struct TLoginWebSocketNube {
  qint64 UserId = 0;
  QString IdEmpresa;
  qint64 IdSucursal = 0;
  bool Listo = false;
};

class TWebSocketNube {
public:
  // The company of a token the stand-in's login issued and that is still valid; nullopt otherwise.
  // Called on the websocket's thread.
  using TValidarToken = std::function<std::optional<QString>(const QString& Token)>;

  explicit TWebSocketNube(TValidarToken Validar);
  ~TWebSocketNube();
  TWebSocketNube(const TWebSocketNube&) = delete;
  TWebSocketNube& operator=(const TWebSocketNube&) = delete;

  // Listens on 127.0.0.1 (puerto 0: a free port) and returns the port bound; raises an Excepcion
  // when it cannot.
  int Iniciar(int Puerto = 0);
  // Closes every connection and ends the thread. Safe to call twice. The controls below may be
  // called from any thread but the websocket's own; after a stop they do nothing.
  void Detener();

  int Puerto() const;
  // "ws://127.0.0.1:<port>/ws/".
  QString Url() const;

  // Pushes NEW_ORDER (CHANGE_ORDER when Cambio) with the text to every logged-in client; returns
  // how many it was written to (0 when none is logged in or the websocket does not run).
  int EnviarPedidoWeb(const QString& Texto, bool Cambio);
  // The order (NEW_ORDER) pushed once, to the first client whose login is accepted from now on.
  void EnviarAlPrimerLogin(const QString& Texto);
  // How many clients are logged in now.
  int ClientesListos() const;
  // Closes every open connection (the cloud going away); the listener goes on.
  void CerrarConexiones();

  // The ORDER_RECEIVED payload texts, in the order they came.
  QStringList PedidosRecibidos() const;
  std::vector<TLoginWebSocketNube> Logins() const;
  // Lines for the program's output ("WS /ws/ LOGIN_REQUEST listo"): no token, no order text.
  QStringList Eventos() const;

  struct TEstado;

private:
  std::unique_ptr<TEstado> m_estado;
};
