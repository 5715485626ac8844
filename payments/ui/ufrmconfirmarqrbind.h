#pragma once
// The BIND QR wait window and its worker: the till's static QR code shown once a pending sale
// order for the amount exists, then the till's payment notifications asked until that order is
// credited ("acreditado"). The window is the shared wait window (payments/ui/uconfirmarpago.h)
// with the code where the animation goes, its own cancel and close (each withdraws the pending
// order) and a manual "Confirmar" that PermitirPagoManualMP allows after 20 s. No retry: a
// rejected attempt keeps waiting for the customer's next one.
//
// A credited amount within 1 of what was asked closes with OK; one further off warns and stays.
// Another state is shown and the wait goes on, for 180 s from the start in all; then the worker
// ends and the window stays for a manual confirmation or the cashier's cancel.
//
// On OK, IdPago is the credited payment's transaction ("MANUAL" when confirmed by hand), which the
// payment window keeps as the line's reference.

#include "payments/bind/uqrbind.h"
#include "payments/ui/uconfirmarpago.h"

#include <memory>

class QLabel;
class QTimer;

// The BIND side of the shared window: configured with the API's address and entity and a till
// code; its cancel withdraws the pending order.
class TConfirmacionQRBind : public IConfirmacionProveedor {
public:
  TConfirmacionQRBind();

  QString Nombre() const override { return QStringLiteral("QR BIND"); }
  bool Configurado() const override;
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  // Withdraws the pending order (when the till has a code and an order exists); always true: a
  // failed delete is not the cashier's to solve.
  bool CancelarPago(const QString& IdPago) override;
  TCalidadConexion& Calidad() override { return m_calidad; }

  QString TituloEspera() const override { return QStringLiteral("Escaneá y pagá\r\ndesde tu celular"); }
  QString TextoSinConfigurar() const override {
    return QStringLiteral(
        "Verifique esten configurados los parametros de QR Bind en la página de configuración de su Empresa.");
  }
  QString TextoInicializando() const override { return QStringLiteral("Solicitando autorización en Bind"); }

  // The window's one client, for the till and merchant of this point of sale.
  const std::shared_ptr<TQRBindReal>& Cliente() const { return m_cliente; }

private:
  std::shared_ptr<TQRBindReal> m_cliente;
  TCalidadConexion m_calidad;
};

class TfrmConfirmarQRBind : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarQRBind(QWidget* parent = nullptr);
  ~TfrmConfirmarQRBind() override;

  QFrame* pnlBarCode = nullptr;
  QLabel* BarcodeQR = nullptr;
  QLabel* lblEmpresa = nullptr;
  QAction* actGrabar = nullptr;
  QTimer* TimerConfirmarManual = nullptr;

  TConfirmacionQRBind& Bind() const { return static_cast<TConfirmacionQRBind&>(Proveedor()); }

  // --- The cashier's commands ---
  void actCancelarExecute() override;
  void TimerConfirmarManualTimer();
  void ConfirmarManual();
  void lblEmpresaClick();

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  void MostrarEsperandoPago();
  // The order's answer: with an order and a code the code is shown, otherwise the refusal.
  void EnviarPagoFinish(qint64 IdOrdenVenta, const QString& CodigoQR);
  // One notification's outcome (Estado empty: none came within the wait).
  void ElPagoEstaAprobadoFinish(const QString& Estado, const QString& IdTransaccion, double Aprobado);

  // Whether the notification's state is the credited one.
  static bool EsAcreditado(const QString& Estado);

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  TConfirmarPagoThread* CrearHilo() override;

private:
  void DarDeBaja();
  bool m_primeraVez = true;
};

// The worker of the window's one attempt. It frees itself.
class TQRBindThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TQRBindThread(TfrmConfirmarQRBind& Ventana);

  // The wait's length as the worker counts it (its own pauses), and the last notification's values.
  int Transcurrido = 0;
  QString IdTransaccion;
  QString Estado;
  double ImporteAprobado = 0;

  // The pauses of the wait and its whole length, in milliseconds.
  static constexpr int kPausaQRMs = 100;
  static constexpr int kEsperaInicialMs = 15000;
  static constexpr int kPausaConsultaMs = 3000;
  static constexpr int kEsperaMaximaMs = 180000;

protected:
  void Procesar() override;

private:
  bool SincronizarBind(const char* Nombre, const std::function<void(TfrmConfirmarQRBind&)>& f);
  // One round of notifications: false when the wait ran out or was stopped before a state came.
  void ElPagoEstaAprobadoExecute();

  std::shared_ptr<TQRBindReal> m_cliente;
  double m_importe = 0;
  bool m_agotado = false;
};

// Registers the BIND QR window among the payment windows the checkout opens.
void InstalarVentanaQRBind();
