#pragma once
// The Clover connector of the cloud mode: Clover's REST service relays each payment to the
// terminal named by its device id. Before every sale the maker's cloud API is asked for the
// merchant's current token (Empresas/cloverGetToken); the sale itself runs in a worker thread
// (TCloverSaleThread) whose status texts and outcome reach the main thread, where every event of
// the connector fires.
//
// HTTP: every call sends the device id, the POS name and "Bearer " + the token; one
// Idempotency-Key per call, repeated on each of its three attempts, so a retried create whose
// first answer was lost charges once. The service's base address is CloverUrlSandbox or
// CloverUrlProduccion (installation settings). Nothing here raises to its caller; no log line
// shows the token.

#include "payments/clover/uclover.h"
#include "settings/uproveedorespago.h"

#include <QMutex>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>
#include <optional>

#include "platform/httpcliente.h"
#include "platform/json.h"

class TCloverSaleThread;

// The merchant's token as the maker's cloud gives it.
struct TTokenCloverNube {
  QString Token;
  QString MerchantId;
  bool Sandbox = false;
};

class TCloverCloudConnectorReal : public ICloverTerminal, public TCloverCloudConnector {
public:
  TCloverCloudConnectorReal(const QString& DeviceId, const QString& PosId, const QString& BearerToken);
  // Stops a running sale and waits for its thread (its calls are bounded by their time-outs).
  ~TCloverCloudConnectorReal() override;

  // The base address of the service (the factory's address; each sale may replace it).
  void EstablecerUrlBase(const QString& Url);
  QString UrlBase() const;
  QString DeviceId() const { return m_deviceId; }
  bool Sandbox() const;

  // --- ICloverTerminal ---
  void Initialize() override;
  void Close() override;
  bool Ready() const override;
  bool Connected() const override;
  int Status() const override;
  // Starts the sale thread and returns at once; installments are sent only when above 0.
  void Sale(const QString& ExternalId, int Installments, double Amount) override;
  // Forgets the running sale (its result is never delivered), asks the terminal to cancel once,
  // then fires OnPaymentCancel.
  void CancelCurrentPayment() override;
  void ShowWelcomeScreen() override {}
  void ShowOrderScreen(const TCloverLineItems&, const TCloverDiscounts&, double) override {}
  // The text on the terminal's display, without beep; failures are logged and swallowed.
  void ShowMessage(const QString& Text) override;
  void InvokeInputOption(const QString&) override {}
  QString MerchantId() const override;
  QString MerchantName() const override { return {}; }
  QString Model() const override { return {}; }
  QString Serial() const override { return {}; }
  QString LastMessage() const override { return {}; }
  TResultMediosDePago PaymentResult() const override { return m_resultado; }
  QString PairingCode() const override { return {}; }
  QString AuthToken() const override;
  void SetAuthToken(const QString& Token) override;
  void StartPairing() override {}
  void SetOnDeviceReady(TCloverNotifyEvent Evento) override { m_onDeviceReady = std::move(Evento); }
  void SetOnConnected(TCloverNotifyEvent Evento) override { m_onConnected = std::move(Evento); }
  void SetOnDisconnected(TCloverNotifyEvent Evento) override { m_onDisconnected = std::move(Evento); }
  void SetOnPaymentOK(TCloverPaymentEvent Evento) override { m_onPaymentOK = std::move(Evento); }
  void SetOnPaymentCancel(TCloverNotifyEvent Evento) override { m_onPaymentCancel = std::move(Evento); }
  void SetOnSaleResponseOK(TCloverNotifyEvent Evento) override { m_onSaleResponseOK = std::move(Evento); }
  void SetOnSaleResponseFail(TCloverMessageEvent Evento) override { m_onSaleResponseFail = std::move(Evento); }
  void SetOnUIState(TCloverUIStateEvent Evento) override { m_onUIState = std::move(Evento); }
  void SetOnPairingCode(TCloverNotifyEvent Evento) override { m_onPairingCode = std::move(Evento); }

  // --- The settings window's device list ---
  // GET of the merchant's devices on the sandbox or production address; only status 200 counts,
  // any failure is logged and gives an empty list.
  QList<TCloverDevice> GetDevices(const QString& BearerToken, const QString& MerchantId, bool Sandbox) override;

  // --- The steps, public for the sale thread and the tests ---
  // One request with its three attempts: the answer object, nullptr for status 209 or an empty
  // answer; raises the last attempt's error. The waits between attempts go through Pausar.
  std::unique_ptr<TJsonDocumento> DoHTTPRequest(const QByteArray& Metodo, const QString& Ruta,
                                                const QByteArray& Cuerpo = {},
                                                const std::atomic<bool>* Detener = nullptr);
  // The merchant's token from the maker's cloud for the company; nullopt on any failure (logged).
  static std::optional<TTokenCloverNube> RefreshTokenFromBackend(const QString& IdEmpresa);
  // The create-payment body: cents rounded to the nearest, "final", the external id and, with
  // installments above 0, Argentina's regional extras.
  static QByteArray CuerpoPago(const QString& ExternalId, int Installments, double Amount);
  // The sale on the calling thread: the token refresh, the create, the polling. The final answer
  // (approved, cancelled or refused), nullptr after 209 or when told to stop; raises an error
  // text ("No se recibió ID de pago en la respuesta", "Timeout esperando respuesta del pago", the
  // HTTP errors). Estado shows a status text.
  std::unique_ptr<TJsonDocumento> DoSaleInternal(const QString& ExternalId, int Installments, double Amount,
                                                 const std::atomic<bool>& Detener,
                                                 const std::function<void(const QString&)>& Estado);
  // Main thread: the sale thread's outcome.
  void HandleSaleThreadResult(TCloverSaleThread* Hilo, bool Exito, const QString& Mensaje,
                              std::shared_ptr<TJsonDocumento> Respuesta);
  // Main thread: an approved payment fills PaymentResult and fires OnPaymentOK; any other
  // outcome sets status 2 and fires OnPaymentCancel.
  void ProcessPaymentResponse(const TJsonDocumento& Respuesta);
  // Main thread: a status text as OnUIState with "[]".
  void MostrarEstado(TCloverSaleThread* Hilo, const QString& Texto);

  // The running sale thread (nullptr for none).
  TCloverSaleThread* HiloVenta() const { return m_hilo; }

private:
  struct TDatosNube {
    mutable QMutex Cerrojo;
    QString BearerToken;
    QString UrlBase;
    QString MerchantId;
    bool Sandbox = true;
  };
  TPeticionHttp Peticion(const QByteArray& Metodo, const QString& Url, const QByteArray& Clave) const;

  // Each event is copied before it fires: a handler may replace or clear it while it runs.
  template <typename E, typename... A>
  static void Disparar(const E& Evento, A&&... Argumentos) {
    const E copia = Evento;
    if (copia) copia(std::forward<A>(Argumentos)...);
  }

  QString m_deviceId;
  QString m_posId;
  TCloverNotifyEvent m_onDeviceReady, m_onConnected, m_onDisconnected, m_onPaymentCancel, m_onSaleResponseOK,
      m_onPairingCode;
  TCloverPaymentEvent m_onPaymentOK;
  TCloverMessageEvent m_onSaleResponseFail;
  TCloverUIStateEvent m_onUIState;
  std::shared_ptr<TDatosNube> m_datos;
  bool m_ready = false;
  bool m_connected = false;
  int m_status = 0;
  TResultMediosDePago m_resultado;
  QPointer<TCloverSaleThread> m_hilo;
  QList<QPointer<TCloverSaleThread>> m_hilos;  // every one started, awaited by the destructor
};

// The worker of one sale. It frees itself when done; its outcome reaches the connector through a
// synchronised call on the main thread, unless it was told to stop first.
class TCloverSaleThread : public QThread {
  Q_OBJECT
public:
  TCloverSaleThread(TCloverCloudConnectorReal& Conector, const QString& ExternalId, double Amount, int Installments);

  void Detener() { m_detener.store(true); }
  bool Detenido() const { return m_detener.load(); }

protected:
  void run() override;

private:
  TCloverCloudConnectorReal& m_conector;
  QString m_externalId;
  double m_amount = 0;
  int m_installments = 0;
  std::atomic<bool> m_detener{false};
};

// Installs the cloud connector's device list in the providers' record (CloverCloud), for the
// settings window's device button.
void InstalarCloverCloud();
