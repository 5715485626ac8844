#pragma once
// The cloud order connector: one websocket to the cloud's order service, through which the web
// shop's new and changed orders reach the point of sale at once. It logs in with the operator's
// cloud token when asked (EnviarLogin, from onConnectorConnected), hands every received message
// on, and acknowledges an order only when the owner asks (EnviarPedidoRecibido), once the order is
// stored. The token is sent only inside the login command and never written to a log.
//
// Every event runs on the connector's thread, each carrying its own copy of its text; the owner
// carries them to the main thread (queued) as it needs.

#include "sync/servicios/uconectorwebsocket.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

// --- The wire format, written by hand --------------------------------------------------------

// The payload escaping, byte by byte over the UTF-8 text: '"', '/' and '\' get a backslash;
// bytes 8, 9, 10, 12, 13 become \b \t \n \f \r; every other byte below 32 and every byte of 128
// or more becomes \u followed by its value in four upper-case hex digits (so each byte of a
// multi-byte character gets its own escape: "ñ" is \u00C3\u00B1).
QByteArray EscaparCargaWebSocket(const QByteArray& Utf8);

// The login payload, with its fixed spacing:
// {"accessToken": "T", "userId": 7,"idEmpresa": "E", "idSucursal":2 }
// The two texts are written as JSON strings (quotes, backslashes and control bytes escaped).
QByteArray CargaLoginWebSocket(const QString& accessToken, qint64 userId, const QString& idEmpresa, qint64 idSucursal);

// The command envelope, on one line, one blank after every colon and none after the commas:
// {"method": "M","SourceName": "S","payload": "<escaped payload>","type": "COMMAND","version": 1}
QByteArray SobreComandoWebSocket(const QString& Metodo, const QString& SourceName, const QByteArray& Carga);

// The address of the cloud's websocket: Manual as written when set; otherwise from the API base,
// "wss://" + its host + "/ws/" when it is https, "ws://" + its host + ":80/ws/" when plain http.
// Empty when neither gives a host.
QString DireccionWebSocketNube(const QString& Manual, const QString& UrlApi);

// What a received message asks for.
struct TMensajeNube {
  enum class TTipo { Otro, RespuestaLogin, PedidoNuevo, PedidoCambiado };
  TTipo Tipo = TTipo::Otro;
  bool Listo = false;  // the login's payload.ready
  QString Pedido;      // an order's payload as compact JSON, members in their order
};
// Parses a message: "method" compared without regard to case; an order's payload given as a
// JSON string is parsed as the text it holds, and so is every "sopcionales" given as a string,
// which becomes the nested value it stands for. False, with Error, when the text or an order's
// payload is not JSON (or the payload is no object).
bool InterpretarMensajeNube(const QString& Texto, TMensajeNube& Mensaje, QString& Error);

// --- The connector ------------------------------------------------------------------------------

class tMostrovaConnector : public TConectorWebSocket {
  Q_OBJECT
public:
  // Reads the address (UrlWebSocketNube, else from UrlApiNube), the SourceName
  // (IdAplicacionEscritorio) and the TLS CA file (ArchivoCATLS) of the settings: construct it on
  // the thread that owns them (the main thread).
  tMostrovaConnector(const QString& accessToken, const QString& idEmpresa, int idSucursal, qint64 userId);
  ~tMostrovaConnector() override;

  // On the connector's thread. onConnectorReady: the cloud accepted the login.
  std::function<void()> onConnectorReady;
  // Every received text, raw; the payload of a new and of a changed order.
  std::function<void(const QString& Texto)> OnMessage;
  std::function<void(const QString& Pedido)> OnNewOrder;
  std::function<void(const QString& Pedido)> OnChangeOrder;

  bool Ready() const { return m_ready.load(); }

  void Iniciar() { start(); }
  // When a connection is open, queue the command; true when queued.
  bool EnviarLogin();
  bool EnviarPedidoRecibido(const QString& Pedido);
  void Detener() override;

  QString RutaParaLog() const override { return m_direccion; }

protected:
  QUrl Direccion() const override;
  void Preparar(QWebSocket& Socket) override;
  void AlRecibirTexto(const QString& Texto) override;
  void AlTerminarIntento() override;

private:
  const QString m_accessToken;
  const QString m_idEmpresa;
  const int m_idSucursal;
  const qint64 m_userId;
  const QString m_direccion;
  const QString m_sourceName;
  const QString m_archivoCA;
  std::atomic<bool> m_ready{false};
};
