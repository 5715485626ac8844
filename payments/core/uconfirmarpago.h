#pragma once
// The wait for a provider's payment, without its window: what a provider gives the shared wait
// window and its worker (payments/ui/uconfirmarpago.h), and the rules the wait applies to what it
// hears. Each provider implements IConfirmacionProveedor once; the window and the worker are the
// same for all of them.
//
//   the client and its test         Nombre, Configurado
//   the preparation                 Preparar (a token, the terminal's pending payments cleared)
//   the creation step               CrearPago: the payment id or "-1", with what it reports
//   the status query                ConsultarPago: the state it maps ("APPROVED", "RECHAZADO" or
//                                   empty while pending), the result record, the paid amount
//   the final amount check          CompruebaImporte
//   the cancel operation            CancelarPago
//   the connection ring it moves    Calidad
//
// The worker calls Preparar, CrearPago and ConsultarPago on its own thread; Configurado and
// CancelarPago run on the main thread (the window's show and cancel). None of them raises to the
// wait: a failure is "-1", false or an empty state.

#include "checkout/utarjetas.h"
#include "data/currency.h"
#include "payments/core/ucalidadconexion.h"

#include <QString>
#include <atomic>
#include <functional>

// What the worker takes from the window before it starts (read on the main thread).
struct TDatosConfirmacion {
  Currency Importe;
  int CantidadCuotas = 1;
  QString IdTransaccion;
  QString MetodoOperacion;  // "CARD" or "QR_CODE" where the provider has both
  QString ReferenciaExterna;
};

// What the creation step reports.
struct TCreacionPago {
  QString IdPago = QStringLiteral("-1");  // "-1": no payment was created
  bool SinConexion = false;               // the step found no connection at all
  QString UltimoError;                    // shown after "Error: " when no payment was created
  QString IdIntencionDePago;              // a pending payment intent (members that have one)
};

// What one status query gives.
struct TConsultaPago {
  bool Ok = false;  // the query was answered
  QString Estado;   // "APPROVED", "RECHAZADO" or empty (still pending, or unknown)
  TResultMediosDePago Resultado;
  double ImporteRecibido = 0;
  // The payment's id as this answer names it, for members whose id is known only once approved
  // (a coupon's id); empty otherwise. The window's IdPago takes it where the member says so.
  QString IdPago;
};

// What a provider's step may ask of the wait while it runs on the worker.
class IContextoConfirmacion {
public:
  virtual ~IContextoConfirmacion() = default;
  // The stop flag: the window is gone, retried or decided.
  virtual bool Detenido() const = 0;
  // The main window's status label ("Limpiando pagos pendientes..."); empty text clears it.
  virtual void MostrarEstadoPrincipal(const QString& Texto) = 0;
};

class IConfirmacionProveedor {
public:
  virtual ~IConfirmacionProveedor() = default;
  // The provider's name as its texts show it ("Payway").
  virtual QString Nombre() const = 0;
  virtual bool Configurado() const = 0;
  // Before the payment; false ends the worker without touching the window.
  virtual bool Preparar(IContextoConfirmacion& Contexto) {
    (void)Contexto;
    return true;
  }
  virtual TCreacionPago CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) = 0;
  virtual TConsultaPago ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) = 0;
  // Whether the status answer carries the paid amount, which the final verification compares.
  virtual bool CompruebaImporte() const { return false; }
  virtual bool CancelarPago(const QString& IdPago) = 0;
  virtual TCalidadConexion& Calidad() = 0;

  // The window's texts that carry the provider's name.
  virtual QString TituloEspera() const { return QStringLiteral("Esperando confirmación de ") + Nombre(); }
  virtual QString TextoSinConfigurar() const {
    return QStringLiteral("Verifique esten configurados los parametros de ") + Nombre() +
           QStringLiteral(" en la página de configuración de su Empresa.");
  }
  virtual QString TextoInicializando() const {
    return QStringLiteral("Inicializando ") + Nombre() + QStringLiteral("... espere...");
  }
};

// The provider side of a window that drives its device itself (a card terminal, the cash machine,
// an outside program): nothing is created, polled or cancelled through the shared worker, and its
// cancel always succeeds, leaving the device as it is.
class TConfirmacionPropia : public IConfirmacionProveedor {
public:
  bool Configurado() const override { return true; }
  TCreacionPago CrearPago(const TDatosConfirmacion&, IContextoConfirmacion&) override { return {}; }
  TConsultaPago ConsultarPago(const QString&, const TDatosConfirmacion&) override { return {}; }
  bool CancelarPago(const QString&) override { return true; }
};

// --- The rules of the wait ------------------------------------------------------------------

// The pause after a shown state and after a pending one, so that a pending payment is not asked
// back to back (which the gateways answer with their rate limit).
inline constexpr int kPausaEstadoMs = 250;
// The wait between the window being shown and its first worker.
inline constexpr int kEsperaInicioMs = 250;

// The states that end the polling.
bool EstadoFinalConfirmacion(const QString& Estado);

// The status label after a state was copied (only for a non-blank state).
struct TTextoEstado {
  QString Texto;
  bool VaciarIntencion = false;  // the pending payment intent is forgotten
};
TTextoEstado TextoActualizarEstado(const QString& Estado);
// The same for a state that ends the wait without approval.
TTextoEstado TextoFinalizarNoAprobado(const QString& Estado);

// The final verification of an approved payment from its second query.
struct TVerificacionPago {
  bool Aceptado = false;
  QString Motivo;  // the reason shown when not accepted
};
TVerificacionPago VerificarPagoFinal(const TConsultaPago& Consulta, Currency Importe, bool CompruebaImporte);

// The window's outcome, decided once: the first decision stands, later ones change nothing.
// Safe to read from any thread.
class TDecisionPago {
public:
  // True when this call decided it.
  bool Decidir(int Resultado);
  bool Decidida() const { return m_resultado.load() != 0; }
  int Resultado() const { return m_resultado.load(); }
  void Reiniciar() { m_resultado.store(0); }

private:
  std::atomic<int> m_resultado{0};
};

// Whether the window a status query fills is still shown, by the test the worker handed over (an
// empty test: shown). A test that fails counts as not shown, so nothing more is read into it.
bool VentanaSigueVisible(const std::function<bool()>& Visible);
