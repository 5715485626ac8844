#pragma once
// The Clover wait window. It has no worker of its own: it starts the sale on the program-wide
// Clover connector (ConectorClover, LAN or cloud) and answers the connector's events, which it
// binds while it exists:
//   - the terminal's screen text goes to the title, its option keys to up to four buttons that
//     press them on the terminal;
//   - an approved payment closes with OK, IdPago being the provider's payment id (Resultado.Extra);
//   - a cancel by the terminal closes with Cancel; a refused start only shows its text and waits
//     for the cashier;
//   - Cancel (the footer, Esc) presses "ESC" on the terminal; closing with the payment still open
//     cancels it on the connector.
// Every close an event asks for is queued, so the handler returns before the window closes.
// NombreTarjeta stays empty: the payment line is named "Clover". Main thread only.

#include "payments/ui/uconfirmarpago.h"

#include <QStringList>
#include <memory>

class ICloverTerminal;
class QPushButton;

// The confirmation's side for the shared window: the connector does the work, so there is nothing
// to create, query or cancel here.
class TConfirmacionClover : public TConfirmacionPropia {
public:
  QString Nombre() const override { return QStringLiteral("CLOVER"); }
  bool Configurado() const override;
  TCalidadConexion& Calidad() override;
  QString TituloEspera() const override { return QStringLiteral("Conectando..."); }
};

class TfrmConfirmarClover : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarClover(QWidget* parent = nullptr);
  ~TfrmConfirmarClover() override;

  // --- Controls besides the shared ones ---
  QLabel* imgMP = nullptr;
  QFrame* pnlBotones = nullptr;
  QPushButton* btnButton1 = nullptr;
  QPushButton* btnButton2 = nullptr;
  QPushButton* btnButton3 = nullptr;
  QPushButton* btnButton4 = nullptr;

  // --- Fields ---
  // Empty while the payment is open; "approved", "cancel" (closed with it open) or "error".
  QString gsResultPago;
  QString UIText;
  QString InputOptions;

  // The amount and the reference (without hyphens) of the request.
  void AsignarPedido(const TPedidoVentanaProveedor& Pedido) override;

  // --- Handlers ---
  void actCancelarExecute() override;
  void btnClick(QPushButton* Boton);
  // The terminal's screen: from any thread; applied on the main thread.
  void UIState(const QString& Texto, const QString& Opciones);
  void OnPaymentOK(const QString& IdPago);
  void OnSaleResponseFail(const QString& Mensaje);
  void OnPaymentCancel();
  // Up to four option buttons from a JSON array of {"keyPress", "description"}; anything that is
  // not such an array leaves them all hidden.
  void MostrarBotones(const QString& Opciones);
  // The window's closing: cancels a payment still open, then lets go of the connector's events.
  // Runs once.
  void FormClose();

  // The four buttons in order.
  QList<QPushButton*> Botones() const { return {btnButton1, btnButton2, btnButton3, btnButton4}; }

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

private:
  void Iniciar();
  void AplicarUIState();
  // Closes with the result once the current handler has returned.
  void CerrarEnCola(int Resultado);
  void Cerrar(int Resultado);
  void Enlazar();
  void Desenlazar();

  std::shared_ptr<ICloverTerminal> m_conector;
  bool m_mostrada = false;
  bool m_cerrada = false;
  bool m_destruyendo = false;
};

// Registers the Clover window among the payment windows the checkout opens.
void InstalarVentanaClover();
