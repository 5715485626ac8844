#pragma once
// The LAN connector of the Clover terminal: a websocket to the terminal's remote-pay service
// ("ws://" + host + ":12345/remote_pay") and the protocol spoken over it: pairing, discovery,
// sale, cancel, the order and welcome screens, terminal messages and option keys, and the
// terminal's answers and screen states.
//
// The socket lives on the thread that created the connector (the main thread in the program) and
// every text it receives is processed there, one at a time and in order of arrival. A dropped or
// refused connection is tried again every 2 seconds until Close. The pairing token is a
// credential: it is saved to config.json (as a protected setting) and no log line shows it.
//
// The program holds the connector through ICloverTerminal (TCloverSNPDWrapper, uclover.h).

#include "payments/clover/uclover.h"
#include "platform/json.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QWebSocket;

// The connector's deliberate delays (the reconnection after a drop, the discovery request after a
// pairing): Accion runs on Contexto's thread after Milisegundos, unless Contexto is gone by then.
// Tests replace it to record the delays and run the actions when they choose; an empty function
// restores the timers.
using TDemoraClover = std::function<void(int Milisegundos, QObject* Contexto, std::function<void()> Accion)>;
void EstablecerDemoraClover(TDemoraClover Demora);

class tCloverConnector : public QObject {
  Q_OBJECT
public:
  static constexpr int kPuerto = 12345;
  static constexpr int kEsperaReconexionMs = 2000;
  static constexpr int kEsperaDescubrimientoMs = 500;
  static constexpr int kInactividadMs = 120000;
  static constexpr int kTamanoMaximoTrama = 65535;

  // Reads the stored pairing token (CloverAuthenticationToken). Nothing connects until Initialize.
  tCloverConnector(const QString& ApplicationId, const QString& PosName, const QString& SerialNumber,
                   QObject* parent = nullptr);
  // Closes the connection without firing OnDisconnected.
  ~tCloverConnector() override;

  // The terminal's address as "ws://host:12345/remote_pay". A host written with a scheme keeps
  // it, one written with a port keeps that port, one written with a path keeps that path.
  static QString DireccionTerminal(const QString& Host);

  // Interface operations.
  void Initialize();
  void Close();
  void Sale(const QString& ExternalId, int Installments, double Amount);
  void CancelCurrentPayment();
  void ShowWelcomeScreen();
  void ShowOrderScreen(const TCloverLineItems& LineItems, const TCloverDiscounts& Discounts, double Total);
  void ShowMessage(const QString& Text);
  void InvokeInputOption(const QString& KeyCode);
  void StartPairing();

  // Processes one text received from the terminal (the socket calls it for each message).
  void ProcesarMensajeClover(const QString& Texto);

  // The state.
  bool Connected() const { return Conectado_; }
  bool Ready() const { return Listo_; }
  // 0 not connected, 1 connected and not ready, 2 connected and ready.
  int Status() const;
  QString Host;
  QString AuthToken;
  QString ApplicationId() const { return IdAplicacion_; }
  QString PosName() const { return NombrePOS_; }
  QString SerialNumber() const { return NumeroSerie_; }
  QString LastMessage() const { return UltimoTexto_; }
  QString PairingCode() const { return CodigoPairing_; }
  QString UIText() const { return TextoUI_; }
  QString InputOptions() const { return OpcionesEntrada_; }
  int ContadorMensajes() const { return Contador_; }
  TResultMediosDePago PaymentResult() const { return Resultado_; }

  // From the discovery answer.
  QString MerchantId;
  QString MerchantMId;
  QString MerchantName;
  QString Model;
  QString Name;
  QString Serial;
  bool SupportsAcknowledgement = false;
  bool SupportsAuth = false;
  bool SupportsManualRefund = false;
  bool SupportsMultiPayToken = false;
  bool SupportsPreAuth = false;
  bool SupportsTipAdjust = false;
  bool SupportsVaultCard = false;
  bool SupportsVoidPaymentResponse = false;
  double Version = 0;

  // Events (each may be empty).
  TCloverNotifyEvent OnDeviceReady;
  TCloverNotifyEvent OnConnected;
  TCloverNotifyEvent OnDisconnected;
  TCloverPaymentEvent OnPaymentOK;
  TCloverNotifyEvent OnPaymentCancel;
  TCloverNotifyEvent OnSaleResponseOK;
  TCloverMessageEvent OnSaleResponseFail;
  TCloverUIStateEvent OnUIState;
  TCloverNotifyEvent OnPairingCode;
  // A voided payment, with the terminal's reason.
  TCloverMessageEvent OnPaymentVoided;
  // Every received text, before it is read.
  TCloverMessageEvent OnRawMessage;

  // The command texts as they go on the wire (exposed for the tests of their form).
  QString TextoPairingRequest() const;
  // Payload is the payload object's JSON text.
  QString TextoComando(const QString& Metodo, const QByteArray& Payload, const QString& Id) const;

private:
  void Conectar();
  void AlAbrir();
  void AlTerminar(QWebSocket* Socket);
  void AlRecibir(const QString& Texto);
  void ProgramarReconexion();
  void ReiniciarInactividad();
  // Sends a numbered command (the counter is increased first) when connected and, where the
  // command needs it, ready.
  void EnviarComando(const QString& Metodo, const QByteArray& Payload, bool RequiereListo);
  void Enviar(const QString& Texto);
  void EnviarDescubrimiento();
  void LlenarResultado(const TJsonValor& Payload, const QString& Texto);
  void BorrarToken();
  void GuardarToken();
  void Disparar(const TCloverNotifyEvent& Evento);

  QString IdAplicacion_;
  QString NombrePOS_;
  QString NumeroSerie_;
  QWebSocket* Socket_ = nullptr;
  QTimer Inactividad_;
  bool Detenido_ = true;    // Close (or never started): no reconnection
  bool Conectado_ = false;
  bool Listo_ = false;
  bool ReconexionPendiente_ = false;
  int Contador_ = 0;
  QString UltimoTexto_;
  QString TextoSaliente_;
  QString CodigoPairing_;
  QString TextoUI_;
  QString OpcionesEntrada_ = QStringLiteral("[]");
  TResultMediosDePago Resultado_;
};
