#pragma once
// The Clover payment terminal as the rest of the program sees it: one interface, ICloverTerminal,
// served by two connectors. The LAN connector (tCloverConnector, ucloverconnector.h) speaks the
// terminal's remote-pay protocol over a websocket on the shop's network; the cloud connector
// relays the same operations through Clover's REST service. The settings window, the payment
// window, the wait window and the sale screen hold only the interface, shared through the
// program-wide ConectorClover() of settings/uproveedorespago.h (a std::shared_ptr: the last holder
// frees the connector).
//
// Events are callables, each may be empty and is tested before it fires. They fire on the main
// thread (the LAN connector's socket lives there too, so its OnConnected and OnDisconnected do as
// well; a handler must still not assume it may block: they fire from inside the socket's signals).
// A handler may replace or clear any event, its own included, while it runs.
//
// No operation raises to its caller: a command that cannot be sent (not connected, not ready) is
// dropped, a failure shows only in the state and the events. Log lines begin with "CLOVER" and
// never show a token.

#include "checkout/utarjetas.h"
#include "settings/uproveedorespago.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// --- The order screen's records -----------------------------------------------------------------

struct TCloverLineItem {
  QString Name;
  double Quantity = 0;
  double Price = 0;  // unit price
};

struct TCloverDiscount {
  QString Name;
  double Amount = 0;
};

using TCloverLineItems = QList<TCloverLineItem>;
using TCloverDiscounts = QList<TCloverDiscount>;

// --- Status -------------------------------------------------------------------------------------

namespace EstadoClover {
inline constexpr int Desconectado = 0;  // no connection
inline constexpr int Conectado = 1;     // connected, not paired or not ready (LAN only)
inline constexpr int Listo = 2;         // ready for a sale
inline constexpr int Vendiendo = 3;     // a sale is running (cloud only)
inline constexpr int Fallo = 4;         // the last connection or sale failed (cloud only)
}  // namespace EstadoClover

// --- Events -------------------------------------------------------------------------------------
// The sender is not passed: a handler captures what it needs.

using TCloverNotifyEvent = std::function<void()>;
using TCloverPaymentEvent = std::function<void(const QString& PaymentId)>;
using TCloverMessageEvent = std::function<void(const QString& Message)>;
// Input options: a JSON array text, "[]" when there are none.
using TCloverUIStateEvent = std::function<void(const QString& Text, const QString& InputOptions)>;

// --- The interface ------------------------------------------------------------------------------

// Also the settings window's TCloverConnector: its Conectado, Listo, MostrarTexto, Modelo and
// Cerrar are Connected, Ready, ShowMessage, Model and Close of the same object; MerchantId,
// MerchantName and Serial are shared by name.
class ICloverTerminal : public TCloverConnector {
public:
  ~ICloverTerminal() override = default;

  // LAN: opens the connection (and keeps reopening it). Cloud: connected and ready at once,
  // fires OnConnected then OnDeviceReady, with no request to the service.
  virtual void Initialize() = 0;
  // Ends the connection and fires OnDisconnected; no reconnection follows.
  virtual void Close() = 0;
  virtual bool Ready() const = 0;
  virtual bool Connected() const = 0;
  // One of EstadoClover.
  virtual int Status() const = 0;
  // Starts a sale of Amount (currency units) under the external payment id and returns; the
  // outcome comes through the events. The LAN connector ignores the installments; the cloud
  // connector sends them only when above 0.
  virtual void Sale(const QString& ExternalId, int Installments, double Amount) = 0;
  virtual void CancelCurrentPayment() = 0;
  virtual void ShowWelcomeScreen() = 0;
  virtual void ShowOrderScreen(const TCloverLineItems& LineItems, const TCloverDiscounts& Discounts,
                               double Total) = 0;
  virtual void ShowMessage(const QString& Text) = 0;
  // Presses one of the option keys the terminal offered (OnUIState's input options).
  virtual void InvokeInputOption(const QString& KeyCode) = 0;
  // MerchantId(), MerchantName() and Serial() come from TCloverConnector.
  virtual QString Model() const = 0;
  // The last message text received from the terminal (LAN); empty for the cloud.
  virtual QString LastMessage() const = 0;
  // A copy of the result of the last approved payment; its Extra is the provider's payment id.
  virtual TResultMediosDePago PaymentResult() const = 0;
  // The last pairing code the terminal showed (LAN); empty for the cloud.
  virtual QString PairingCode() const = 0;
  // LAN: the pairing token. Cloud: the bearer token in use.
  virtual QString AuthToken() const = 0;
  virtual void SetAuthToken(const QString& Token) = 0;
  // LAN: sends a pairing request; the cloud does nothing.
  virtual void StartPairing() = 0;

  virtual void SetOnDeviceReady(TCloverNotifyEvent Evento) = 0;
  virtual void SetOnConnected(TCloverNotifyEvent Evento) = 0;
  virtual void SetOnDisconnected(TCloverNotifyEvent Evento) = 0;
  virtual void SetOnPaymentOK(TCloverPaymentEvent Evento) = 0;
  virtual void SetOnPaymentCancel(TCloverNotifyEvent Evento) = 0;
  virtual void SetOnSaleResponseOK(TCloverNotifyEvent Evento) = 0;
  virtual void SetOnSaleResponseFail(TCloverMessageEvent Evento) = 0;
  virtual void SetOnUIState(TCloverUIStateEvent Evento) = 0;
  virtual void SetOnPairingCode(TCloverNotifyEvent Evento) = 0;

  // The settings window's names for the same operations.
  bool Conectado() const final { return Connected(); }
  bool Listo() const final { return Ready(); }
  void MostrarTexto(const QString& Texto) final { ShowMessage(Texto); }
  QString Modelo() const final { return Model(); }
  void Cerrar() final { Close(); }
};

// The program-wide connector as the interface; nullptr when there is none (or when the published
// connector is not a Clover terminal, which does not happen in the program).
std::shared_ptr<ICloverTerminal> TerminalClover();

// --- The LAN connector behind the interface -----------------------------------------------------

class tCloverConnector;

// Exposes a LAN connector through ICloverTerminal: reads return the connector's fields, writes
// store into them, the other operations call the connector's own. When it owns the connector it
// frees it on destruction (which closes the connection without firing OnDisconnected).
class TCloverSNPDWrapper : public ICloverTerminal {
public:
  TCloverSNPDWrapper(tCloverConnector* Conector, bool PoseeConector);
  ~TCloverSNPDWrapper() override;
  TCloverSNPDWrapper(const TCloverSNPDWrapper&) = delete;
  TCloverSNPDWrapper& operator=(const TCloverSNPDWrapper&) = delete;

  tCloverConnector* Conector() const { return Conector_; }

  void Initialize() override;
  void Close() override;
  bool Ready() const override;
  bool Connected() const override;
  int Status() const override;
  void Sale(const QString& ExternalId, int Installments, double Amount) override;
  void CancelCurrentPayment() override;
  void ShowWelcomeScreen() override;
  void ShowOrderScreen(const TCloverLineItems& LineItems, const TCloverDiscounts& Discounts, double Total) override;
  void ShowMessage(const QString& Text) override;
  void InvokeInputOption(const QString& KeyCode) override;
  QString MerchantId() const override;
  QString MerchantName() const override;
  QString Model() const override;
  QString Serial() const override;
  QString LastMessage() const override;
  TResultMediosDePago PaymentResult() const override;
  QString PairingCode() const override;
  QString AuthToken() const override;
  void SetAuthToken(const QString& Token) override;
  void StartPairing() override;
  void SetOnDeviceReady(TCloverNotifyEvent Evento) override;
  void SetOnConnected(TCloverNotifyEvent Evento) override;
  void SetOnDisconnected(TCloverNotifyEvent Evento) override;
  void SetOnPaymentOK(TCloverPaymentEvent Evento) override;
  void SetOnPaymentCancel(TCloverNotifyEvent Evento) override;
  void SetOnSaleResponseOK(TCloverNotifyEvent Evento) override;
  void SetOnSaleResponseFail(TCloverMessageEvent Evento) override;
  void SetOnUIState(TCloverUIStateEvent Evento) override;
  void SetOnPairingCode(TCloverNotifyEvent Evento) override;

private:
  tCloverConnector* Conector_;
  bool PoseeConector_;
};

// --- The factory --------------------------------------------------------------------------------

// The connector modes.
namespace ModoClover {
inline constexpr int LAN = 0;
inline constexpr int Nube = 1;
}  // namespace ModoClover

class TCloverConnectorFactory {
public:
  TCloverConnectorFactory() = delete;

  // Mode 0: a LAN connector for the application id, POS name and serial number, with Address as
  // its terminal's host and AuthToken as its pairing token, behind a TCloverSNPDWrapper that owns
  // it. Mode 1: the cloud connector for the device, POS name and bearer token, Address being the
  // service's base address. Any other mode: nullptr. Nothing is started (see Initialize).
  static std::shared_ptr<ICloverTerminal> CreateConnector(int Mode, const QString& ApplicationId,
                                                          const QString& PosName, const QString& SerialNumber,
                                                          const QString& Address, const QString& AuthToken,
                                                          const QString& DeviceId, const QString& BearerToken);
};

// The cloud connector's construction, defined with it: the device id, POS name and bearer token,
// then the service's base address.
std::shared_ptr<ICloverTerminal> CrearConectorCloverNube(const QString& DeviceId, const QString& PosName,
                                                        const QString& BearerToken, const QString& BaseAddress);
