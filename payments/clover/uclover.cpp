/*
 * Puts the LAN connector behind ICloverTerminal and chooses between it and the cloud connector.
 * TCloverSNPDWrapper holds a pointer to a tCloverConnector and passes calls straight through, so
 * the link state, the token and the payment result live in that object and the wrapper keeps no
 * copy. CreateConnector builds a terminal without starting it: the holder installs its event
 * handlers and then calls Initialize. TerminalClover gives callers shared ownership of the
 * published connector.
 */
#include "payments/clover/uclover.h"

#include "payments/clover/ucloverconnector.h"

// The result shares ownership with the pointer from ConectorClover(), so the terminal stays alive
// while the caller holds it, even if another connector is published meanwhile.
std::shared_ptr<ICloverTerminal> TerminalClover() {
  return std::dynamic_pointer_cast<ICloverTerminal>(ConectorClover());
}

// --- TCloverSNPDWrapper ---------------------------------------------------------------------------

TCloverSNPDWrapper::TCloverSNPDWrapper(tCloverConnector* Conector, bool PoseeConector)
    : Conector_(Conector), PoseeConector_(PoseeConector) {}

TCloverSNPDWrapper::~TCloverSNPDWrapper() {
  // Without ownership the connector is left running, and whoever made it must free it.
  if (PoseeConector_) delete Conector_;
}

// Conector_ is used untested here and in the calls below: it must be non-null and, when not owned,
// must outlive the wrapper.
void TCloverSNPDWrapper::Initialize() { Conector_->Initialize(); }
void TCloverSNPDWrapper::Close() { Conector_->Close(); }
bool TCloverSNPDWrapper::Ready() const { return Conector_->Ready(); }
bool TCloverSNPDWrapper::Connected() const { return Conector_->Connected(); }
int TCloverSNPDWrapper::Status() const { return Conector_->Status(); }
void TCloverSNPDWrapper::Sale(const QString& ExternalId, int Installments, double Amount) {
  Conector_->Sale(ExternalId, Installments, Amount);
}
void TCloverSNPDWrapper::CancelCurrentPayment() { Conector_->CancelCurrentPayment(); }
void TCloverSNPDWrapper::ShowWelcomeScreen() { Conector_->ShowWelcomeScreen(); }
void TCloverSNPDWrapper::ShowOrderScreen(const TCloverLineItems& LineItems, const TCloverDiscounts& Discounts,
                                         double Total) {
  Conector_->ShowOrderScreen(LineItems, Discounts, Total);
}
void TCloverSNPDWrapper::ShowMessage(const QString& Text) { Conector_->ShowMessage(Text); }
void TCloverSNPDWrapper::InvokeInputOption(const QString& KeyCode) { Conector_->InvokeInputOption(KeyCode); }
// Filled by the terminal's DISCOVERY_RESPONSE, as are the name, model and serial below, so these
// are not yet known right after Initialize.
QString TCloverSNPDWrapper::MerchantId() const { return Conector_->MerchantId; }
QString TCloverSNPDWrapper::MerchantName() const { return Conector_->MerchantName; }
QString TCloverSNPDWrapper::Model() const { return Conector_->Model; }
QString TCloverSNPDWrapper::Serial() const { return Conector_->Serial; }
QString TCloverSNPDWrapper::LastMessage() const { return Conector_->LastMessage(); }
TResultMediosDePago TCloverSNPDWrapper::PaymentResult() const { return Conector_->PaymentResult(); }
QString TCloverSNPDWrapper::PairingCode() const { return Conector_->PairingCode(); }
QString TCloverSNPDWrapper::AuthToken() const { return Conector_->AuthToken; }
// Changes the token in memory: the next pairing request carries it if it is longer than 10
// characters. The configuration is not written here.
void TCloverSNPDWrapper::SetAuthToken(const QString& Token) { Conector_->AuthToken = Token; }
void TCloverSNPDWrapper::StartPairing() { Conector_->StartPairing(); }
// One handler per event: setting another replaces the previous one, and an empty callable silences
// the event.
void TCloverSNPDWrapper::SetOnDeviceReady(TCloverNotifyEvent Evento) { Conector_->OnDeviceReady = std::move(Evento); }
void TCloverSNPDWrapper::SetOnConnected(TCloverNotifyEvent Evento) { Conector_->OnConnected = std::move(Evento); }
void TCloverSNPDWrapper::SetOnDisconnected(TCloverNotifyEvent Evento) {
  Conector_->OnDisconnected = std::move(Evento);
}
void TCloverSNPDWrapper::SetOnPaymentOK(TCloverPaymentEvent Evento) { Conector_->OnPaymentOK = std::move(Evento); }
void TCloverSNPDWrapper::SetOnPaymentCancel(TCloverNotifyEvent Evento) {
  Conector_->OnPaymentCancel = std::move(Evento);
}
void TCloverSNPDWrapper::SetOnSaleResponseOK(TCloverNotifyEvent Evento) {
  Conector_->OnSaleResponseOK = std::move(Evento);
}
void TCloverSNPDWrapper::SetOnSaleResponseFail(TCloverMessageEvent Evento) {
  Conector_->OnSaleResponseFail = std::move(Evento);
}
void TCloverSNPDWrapper::SetOnUIState(TCloverUIStateEvent Evento) { Conector_->OnUIState = std::move(Evento); }
void TCloverSNPDWrapper::SetOnPairingCode(TCloverNotifyEvent Evento) { Conector_->OnPairingCode = std::move(Evento); }

// --- TCloverConnectorFactory ----------------------------------------------------------------------

std::shared_ptr<ICloverTerminal> TCloverConnectorFactory::CreateConnector(int Mode, const QString& ApplicationId,
                                                                          const QString& PosName,
                                                                          const QString& SerialNumber,
                                                                          const QString& Address,
                                                                          const QString& AuthToken,
                                                                          const QString& DeviceId,
                                                                          const QString& BearerToken) {
  if (Mode == ModoClover::LAN) {
    auto* conector = new tCloverConnector(ApplicationId, PosName, SerialNumber);
    conector->Host = Address;
    // Replaces the token the constructor took from the settings, even when the argument is empty.
    conector->AuthToken = AuthToken;
    // The true hands the raw pointer to the wrapper, whose destructor deletes it when the last
    // shared_ptr goes.
    return std::make_shared<TCloverSNPDWrapper>(conector, true);
  }
  if (Mode == ModoClover::Nube) return CrearConectorCloverNube(DeviceId, PosName, BearerToken, Address);
  return nullptr;
}
