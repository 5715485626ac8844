#pragma once
// The SuperPos wait window and its worker: an operation posted to the device on the shop's
// network (card, or QR for the request's QR entry), then its status asked every 250 ms until the
// device approves, rejects, reverses or cancels it. The window is the shared wait window
// (payments/ui/uconfirmarpago.h) without the connection panel and the retry, with its own cancel
// and worker:
//   - Shown with SuperPosHost and SuperPosAccessToken both set, it asks the device; otherwise the
//     hint stays and nothing is sent.
//   - Cancel, Esc, the footer's Cancelar and the close button stop the worker, put the customer
//     display back (mode 7) and cancel the device's operation when one was accepted, so the
//     customer cannot pay an operation no window waits for any more.
//   - A refused operation shows "Solicitud de pago rechazada. " and the device's reason; the
//     window stays until the cashier cancels (the operation is never posted twice).
//   - Status 5 closes with OK; 3, 4 and 100 show their text and leave the window open; a failed
//     status request, or any other status, keeps the polling going.
//
// On OK, IdPago is the device's remoteId of the approved operation, EstadoPago "5" and
// IdTransaccion the reference the worker posted. Main thread only; the worker reaches the window
// only through synchronised calls.

#include "payments/superpos/usuperpos.h"
#include "payments/ui/uconfirmarpago.h"

#include <memory>

class QTimer;

// The confirmation's side of the device, for the shared window. Its client is the window's one
// TSuperPos, shared with the worker.
class TConfirmacionSuperPos : public IConfirmacionProveedor {
public:
  TConfirmacionSuperPos();

  QString Nombre() const override { return QStringLiteral("SuperPos"); }
  bool Configurado() const override { return m_cliente->Configurado(); }
  // The window's worker posts and polls itself: these two are not used by it.
  TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) override;
  TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) override;
  // Cancels the accepted operation at the device (nothing to cancel without one); always true.
  bool CancelarPago(const QString& IdPago) override;
  TCalidadConexion& Calidad() override;

  QString TituloEspera() const override { return QStringLiteral("PVS - SuperPos"); }
  QString TextoSinConfigurar() const override {
    return QStringLiteral("Verifique esten configurados los parametros de SuperPos en la configuración.");
  }
  QString TextoInicializando() const override { return QStringLiteral("Solicitando autorización en PVS SuperPos"); }

  std::shared_ptr<TSuperPos> Cliente() const { return m_cliente; }

private:
  std::shared_ptr<TSuperPos> m_cliente;
};

class TfrmConfirmarSuperPos : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarSuperPos(QWidget* parent = nullptr);
  ~TfrmConfirmarSuperPos() override;

  QAction* actGrabar = nullptr;
  QTimer* TimerConfirmarManual = nullptr;  // 20 s, never started: the device confirms by itself

  bool QR = false;  // the QR entry of the device (false: card)

  // Takes the request's QR flag besides what the shared window takes.
  void AsignarPedido(const TPedidoVentanaProveedor& Pedido) override;

  std::shared_ptr<TSuperPos> Cliente() const;

  // --- The cashier's commands ---
  void actCancelarExecute() override;

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  // The POST's outcome: an operation accepted with a remote id waits for the card or the scan;
  // anything else shows the refusal with Error.
  void EnviarPagoFinish(const QString& RemoteId, const QString& Error);
  // A status that ends the polling (or the polling stopped): "5" closes with OK, "3", "4" and
  // "100" show their text.
  void ElPagoEstaAprobadoFinish(const QString& Estado, const QString& Referencia, const QString& RemoteId);

protected:
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  TConfirmarPagoThread* CrearHilo() override;

private:
  TConfirmacionSuperPos& ProveedorSuperPos() const;
};

// The worker of one SuperPos attempt: a new reference, the operation posted once, then its status
// asked until it is final or the window stops it. It frees itself.
class TConfirmarSuperPosThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarSuperPosThread(TfrmConfirmarSuperPos& Ventana);

  QString Referencia() const { return m_referencia; }

protected:
  void Procesar() override;

private:
  bool SincronizarSuperPos(const char* Nombre, const std::function<void(TfrmConfirmarSuperPos&)>& f);
  // Polls until a status that ends the wait, or the stop; the last final status read, as text.
  QString ElPagoEstaAprobadoExecute();

  std::shared_ptr<TSuperPos> m_cliente;
  QString m_referencia;
  bool m_qr = false;
  double m_importe = 0;
  QString m_estado;
  QString m_error;
};

// Registers the SuperPos window among the payment windows the checkout opens.
void InstalarVentanaSuperPos();
