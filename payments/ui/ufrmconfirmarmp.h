#pragma once
// The Mercado Pago QR wait window and its worker: the till's QR image, an order at Mercado Pago for
// the amount plus the cash-out, and the merchant order polled until it is paid. The window is the
// shared wait window (payments/ui/uconfirmarpago.h) with its own controls, commands and worker:
//   - BarcodeQR (in pnlBarCode) takes the animation's place; imgWifiGrande, in the same panel,
//     shows exactly while the code is hidden by a bad connection.
//   - Cancel, Esc and the close button all delete the till's pending order (when a token exists),
//     so the customer can no longer pay a sale the cashier abandoned; they close with Cancel
//     whatever Mercado Pago answers.
//   - "Confirmar" (the footer's Guardar) confirms by hand: shown 20 s after the window opened when
//     PermitirPagoManualMP is on, and whenever the order is in process. A cancelled code input
//     returns to the window; an empty code gives "MANUAL".
//   - A paid order is accepted when its amount lies within 1 of what was asked.
//
// On OK, IdPago is CodigoOperacion and Resultado is ResultadoPago (what TVentanasPagos hands the
// payment window). Main thread only; the worker reaches the window only through synchronised calls.

#include "payments/mercadopago/uconfirmacionmercadopago.h"
#include "payments/ui/uconfirmarpago.h"

#include <QByteArray>
#include <functional>

class QLabel;
class QTimer;
class QUrl;
class tMercadoPago;

// The confirmation's side of the client, for the shared window: configured with a client id and
// secret or a stored token; its cancel deletes the till's order and never refuses.
class TConfirmacionMercadoPagoQR : public TConfirmacionMercadoPago {
public:
  QString Nombre() const override { return QStringLiteral("MP QR"); }
  // Deletes the till's pending order when a token is stored; always true (the window closes).
  bool CancelarPago(const QString& IdPago) override;
  QString TituloEspera() const override;
};

class TfrmConfirmarMP : public TfrmConfirmarPago {
  Q_OBJECT
public:
  explicit TfrmConfirmarMP(QWidget* parent = nullptr);
  ~TfrmConfirmarMP() override;

  // --- Controls (besides the shared window's) ---
  QFrame* pnlBarCode = nullptr;
  QLabel* BarcodeQR = nullptr;
  QLabel* lblEmpresa = nullptr;
  QAction* actGrabar = nullptr;  // "Ok", F10: no command of its own
  QTimer* TimerConfirmarManual = nullptr;

  // --- The payment ---
  double ImporteVenta = 0;
  double ImporteCashOut = 0;
  // ReferenciaExterna is the shared window's: the sale's IdVenta, then the worker's own reference.
  QString CodigoOperacion;
  QString EstadoOrden;
  double ImporteAprobado = 0;
  TResultMediosDePago ResultadoPago;
  QString NombreCuentaMP;

  // Takes the amount, the cash-out and the sale's reference besides what the shared window takes.
  void AsignarPedido(const TPedidoVentanaProveedor& Pedido) override;

  // --- The cashier's commands ---
  void actCancelarExecute();
  void TimerConfirmarManualTimer();
  void ConfirmarManual();
  void lblEmpresaClick();

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  void MostrarEstadoMP(const QString& Texto);
  void ObtenerEmpresaFinish(const QString& Nombre);
  // The order and the image: the code shown, or the refusal text.
  // HayDireccion: the till's QR image address was known; Imagen empty when it was not downloaded.
  void EnviarPagoFinish(bool OrdenCreada, bool HayDireccion, const QByteArray& Imagen);
  // The connection panel for a quality in per cent.
  void ActualizarConexionMP(double Calidad);
  struct TSondeo {
    QString Referencia;
    QString Estado;
    QString Detalle;
    QString IdPago;
    double ImportePagado = 0;
    TResultMediosDePago Resultado;
  };
  void ElPagoEstaAprobadoFinish(const TSondeo& Sondeo);

  // The refusal texts when the order or the image is missing.
  static QString TextoRechazo(bool HayDireccionQR, int EstadoHttpQR);
  // The in-process text of a status detail.
  static QString TextoEnProceso(const QString& Detalle);
  // Whether a paid amount answers for the requested one (within 1).
  static bool ImporteAceptado(double Pagado, double Solicitado);

  // Whether the QR is on the window, payable.
  bool CodigoALaVista() const { return m_codigoALaVista; }

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  bool eventFilter(QObject* Objeto, QEvent* Evento) override;
  TConfirmarPagoThread* CrearHilo() override;

private:
  void BorrarOrden();
  void MostrarLblEstadoMP(const QString& Texto);

  bool m_primeraVez = true;
  bool m_codigoALaVista = false;
};

// The worker of one QR wait: the stored token, the account's name, the order and the image, then
// the merchant order polled until it is closed or the window stops it. It frees itself.
class TConfirmarMPThread : public TConfirmarPagoThread {
  Q_OBJECT
public:
  explicit TConfirmarMPThread(TfrmConfirmarMP& Ventana);

  QString ReferenciaExterna;  // a new GUID: the order's reference
  QString EstadoOrden;
  QString DetalleEstado;
  double ImportePagado = 0;
  QString IdPago;
  TResultMediosDePago Resultado;
  double Calidad = 0;
  QByteArray ImagenQR;

protected:
  void Procesar() override;

private:
  bool SincronizarMP(const char* Nombre, const std::function<void(TfrmConfirmarMP&)>& f);
  bool ObtenerToken(tMercadoPago& Cliente);
  void ObtenerEmpresa();
  void EnviarPago(tMercadoPago& Cliente);
  void ElPagoEstaAprobado(tMercadoPago& Cliente);

  double m_importeVenta = 0;
  double m_importeCashOut = 0;
  int m_caja = 0;
};


// Registers the Mercado Pago QR window among the payment windows the checkout opens.
void InstalarVentanaMercadoPagoQR();
