#pragma once
// The wait window of a provider's payment and its worker, the same for every provider: the
// provider brings only its IConfirmacionProveedor (payments/core/uconfirmarpago.h) and, where it
// shows more than the animation, a window derived from this one.
//
// Per provider there is one open window and one stop flag (TUnidadConfirmacion). The worker
// reaches the window only through synchronised calls on the main thread (EnHiloPrincipalHasta,
// with the stop flag as the give-up test), and each of them changes nothing unless the window
// still exists, is visible, is the provider's open window and has no outcome yet. The outcome is
// decided once (Decidir): a synchronised call that arrives after the cashier's cancel or the
// close button changes neither the modal result nor IdPago.

#include "checkout/uventanasproveedor.h"
#include "data/currency.h"
#include "kit/uformbase.h"
#include "payments/core/uconfirmarpago.h"

#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>

class QFrame;
class QLabel;
class QProgressBar;
class TReproductorCuadros;
class TfrmConfirmarPago;

// The one open window of a provider and its worker's stop flag.
struct TUnidadConfirmacion {
  QPointer<TfrmConfirmarPago> Ventana;  // main thread only
  std::atomic<bool> Detener{false};
};
// The provider's unit, by its name; lives as long as the program.
std::shared_ptr<TUnidadConfirmacion> UnidadConfirmacion(const QString& Proveedor);

// Opens the maker's account page (UrlConfiguracionEmpresa) in the browser, as the windows' company
// link does; nothing while it is empty or not an http(s) address.
void AbrirConfiguracionEmpresa();

// A QR symbol on white inside a Lado × Lado square: the quiet zone a reader needs around it (on a
// dark theme too), the symbol centred and scaled without smoothing so its modules keep sharp edges.
QPixmap CodigoConZonaBlanca(const QImage& Simbolo, int Lado);
// The QR code of a text drawn that way; null when the text makes no code.
QPixmap DibujarCodigoQR(const QString& Texto, int Lado);

class TConfirmarPagoThread;

class TfrmConfirmarPago : public TfrmBase {
  Q_OBJECT
public:
  TfrmConfirmarPago(std::shared_ptr<IConfirmacionProveedor> Proveedor, QWidget* parent = nullptr);
  ~TfrmConfirmarPago() override;

  // --- Controls ---
  QFrame* TituloPanel = nullptr;
  QLabel* CaptionTitulo = nullptr;
  QFrame* pnlConexion = nullptr;
  QLabel* imgWifi = nullptr;
  QLabel* lblConexion = nullptr;
  QFrame* pnlTotal = nullptr;
  QLabel* lblVentasTit2 = nullptr;
  QLabel* lblTotal = nullptr;
  QFrame* pnlImage = nullptr;
  TReproductorCuadros* imgMP1 = nullptr;
  QLabel* imgWifiGrande = nullptr;
  QLabel* lblEstado = nullptr;
  QLabel* lblEsperandoPago = nullptr;
  QProgressBar* pbGeneral = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actReintentar = nullptr;
  QAction* actCancelar = nullptr;

  // --- Fields ---
  Currency Importe;
  Currency ImporteRecibido;
  int CantidadCuotas = 1;
  QString IdTransaccion;
  TResultMediosDePago Resultado;
  bool SinConexion = false;
  QString EstadoPago;
  QString IdPago;
  QString IdIntencionDePago;
  QString NombreTarjeta;
  QString MetodoOperacion;
  QString ReferenciaExterna;
  QPointer<TConfirmarPagoThread> Hilo;

  // Takes what the payment window gives: the amount, its caption, the instalments, the method,
  // the references and the main window's three callables.
  // A member that takes more of the request overrides it and calls this one.
  virtual void AsignarPedido(const TPedidoVentanaProveedor& Pedido);
  // Adds to a confirmed window's answer what this kind hands back beyond IdPago, NombreTarjeta
  // and Resultado (the cash machine's cash). Nothing by default.
  virtual void CompletarRespuesta(TRespuestaVentanaProveedor& Respuesta) const { (void)Respuesta; }

  IConfirmacionProveedor& Proveedor() const { return *m_proveedor; }
  std::shared_ptr<IConfirmacionProveedor> ProveedorCompartido() const { return m_proveedor; }
  std::shared_ptr<TUnidadConfirmacion> Unidad() const { return m_unidad; }

  // The outcome, once: true when this call decided it (the window then closes with it).
  bool Decidir(int Resultado);
  bool Decidida() const { return m_decision.Decidida(); }
  // Whether a synchronised call may act on this window.
  bool Activa() const;

  // The cashier's commands; a member whose cancel differs gives its own.
  virtual void actCancelarExecute();
  void actReintentarExecute();

  // Stops the worker and waits for it in a local event loop (so its pending synchronised calls
  // run, and change nothing). Done before the window is freed.
  void DetenerHilo();

  // --- What the worker's synchronised calls do (main thread, on an active window) ---
  // A member that shows more (a QR code, a device's text) overrides the steps it changes.
  virtual TDatosConfirmacion DatosConfirmacion() const;
  virtual void PagoCreado(const TCreacionPago& Creacion);
  virtual void PagoNoCreado(const TCreacionPago& Creacion);
  virtual void MostrarEsperando();
  virtual void ActualizarEstado(const TConsultaPago& Consulta);
  virtual void ActualizarConexion(double Calidad);
  virtual void VerificarPago(const TConsultaPago& Consulta);
  virtual void FinalizarNoAprobado(const QString& Estado);
  void MostrarEstadoPrincipal(const QString& Texto);

  // The main window's callables from the request (each does nothing while empty).
  void CustomerDisplay(int Modo);
  void PedirCustomerDisplay(const QString& Lugar);

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;
  // The worker this window starts; a member with its own differences gives its own.
  virtual TConfirmarPagoThread* CrearHilo();
  // A code's panel in the animation's place (the animation stopped and hidden): a frame centred
  // in pnlImage holding a Lado × Lado label, which is returned.
  QLabel* CrearPanelCodigo(QFrame*& Panel, int Lado);

private:
  void IniciarHilo();
  void MostrarLblEstado(const QString& Texto);

  std::shared_ptr<IConfirmacionProveedor> m_proveedor;
  std::shared_ptr<TUnidadConfirmacion> m_unidad;
  TDecisionPago m_decision;
  bool m_mostrada = false;
  std::function<void(int)> m_customerDisplay;
  std::function<void(const QString&)> m_broadcast;
  std::function<void(const QString&)> m_estadoPrincipal;
  bool m_estadoPrincipalPuesto = false;  // the main window's label holds a text of this window
};

// The worker of one attempt: preparation, creation, the polling and the final verification. It
// frees itself when it ends. Its stack is 4 MiB.
class TConfirmarPagoThread : public QThread {
  Q_OBJECT
public:
  TConfirmarPagoThread(TfrmConfirmarPago& Ventana);

  bool Detenido() const { return m_unidad->Detener.load(); }

protected:
  void run() override;
  // The steps, each overridable by a member with its own differences.
  virtual void Procesar();
  virtual void EsperarAprobacion(const QString& IdPago);
  virtual void Finalizar(const QString& IdPago, const QString& Estado);
  // Runs f on the main thread with the window when it is active; false when it did not run
  // (the window gone, hidden, decided, or the worker stopped first).
  bool Sincronizar(const char* Nombre, const std::function<void(TfrmConfirmarPago&)>& f);

  std::shared_ptr<IConfirmacionProveedor> m_proveedor;
  std::shared_ptr<TUnidadConfirmacion> m_unidad;
  QPointer<TfrmConfirmarPago> m_ventana;  // read on the main thread only
  TDatosConfirmacion m_datos;
};
