#pragma once
// The Clover terminal on the shop's LAN, played on 127.0.0.1: a websocket server at
// "/remote_pay" that speaks the terminal's remote-pay protocol as the program's LAN connector
// expects it (payments/clover/ucloverconnector.h).
//
//   TTerminalCloverLocal terminal;        // the demo's behaviour (below)
//   int puerto = terminal.Iniciar();      // 0 = a free port; kPuertoPreferido tries 12345 first
//   terminal.Direccion();                 // "127.0.0.1:<port>": what CloverHost holds
//   ...
//   terminal.Detener();                   // also done by the destructor
//
// Its own thread runs the server, so a client on the caller's thread is served while that thread
// pumps its events. The demo (Automatico, on by default):
//   - PAIRING_REQUEST: with the token it issued, PAIRED with that token; otherwise the pairing
//     code first when one is set (CodigoPairing), then PAIRED with its token;
//   - DISCOVERY_REQUEST: the device, ready;
//   - TX_START: TX_START_RESPONSE success, a "PROCESSING" screen, and after DemoraPagoMs an
//     approved card payment (FINISH_OK) of that amount and external id; with AprobarVentas off the
//     sale waits;
//   - CANCEL_PAYMENT, or the ESC key, during a sale: FINISH_CANCEL; SHOW_WELCOME_SCREEN,
//     SHOW_ORDER_SCREEN and TERMINAL_MESSAGE: an ACK naming the command.
// Every text the terminal receives is kept (Recibidos); a test sends any text (Enviar) or drops
// the connections (Desconectar). Every control is thread-safe.

#include <QString>
#include <QStringList>
#include <memory>

struct TOpcionesTerminalClover {
  // The token the terminal issues at pairing (a credential: the program never logs it).
  QString Token = QStringLiteral("clover-local-token-7f3a9c2e51d8");
  // Sent before the pairing answer when the request brings no valid token; empty: none.
  QString CodigoPairing;
  bool Automatico = true;
  bool AprobarVentas = true;
  // From a sale's start to its approval (real milliseconds).
  int DemoraPagoMs = 0;
  QString MerchantId = QStringLiteral("MLOCAL0001");
  QString MerchantName = QStringLiteral("Comercio Demo");
  QString Model = QStringLiteral("Clover Flex");
  QString Serial = QStringLiteral("C043UQ12345678");
};

class TTerminalCloverLocal {
public:
  static constexpr int kPuertoPreferido = -1;  // 12345 when free, else a free port

  explicit TTerminalCloverLocal(const TOpcionesTerminalClover& Opciones = {});
  ~TTerminalCloverLocal();
  TTerminalCloverLocal(const TTerminalCloverLocal&) = delete;
  TTerminalCloverLocal& operator=(const TTerminalCloverLocal&) = delete;

  // Listens on ip (an address of 127.0.0.0/8, which it must be) and the port (0: a free one;
  // kPuertoPreferido: 12345 when free). Returns the port; raises Excepcion when it cannot listen.
  int Iniciar(int Puerto = 0, const QString& Ip = QStringLiteral("127.0.0.1"));
  void Detener();

  int Puerto() const;
  // "<ip>:<port>", as the settings window's host field takes it.
  QString Direccion() const;

  // Every text received, in order of arrival, and their "method"s.
  QStringList Recibidos() const;
  QStringList Metodos() const;
  void OlvidarRecibidos();
  // Connections accepted so far, and open now.
  int Conexiones() const;
  int Abiertas() const;
  // Sends a text to every open connection.
  void Enviar(const QString& Texto);
  // Sends a message in the terminal's envelope: {"id", "method", "payload" (as a JSON text)}.
  void EnviarMensaje(const QString& Metodo, const QString& PayloadJson, int Id = 1);
  // Closes every open connection from the terminal's side.
  void Desconectar();
  // Switches the demo's answers and its approvals.
  void EstablecerAutomatico(bool Automatico);
  void EstablecerAprobarVentas(bool Aprobar);

  struct TEstado;

private:
  std::unique_ptr<TEstado> m_estado;
};
