#include "payments/ui/ufrmconfirmarunicobros.h"

#include "payments/ui/uventanaspagos.h"
#include "payments/unicobros/uconfirmarunicobros.h"

#include <QLabel>

TfrmConfirmarUnicobros::TfrmConfirmarUnicobros(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionUnicobros>(), parent),
      m_unicobros(std::static_pointer_cast<TConfirmacionUnicobros>(ProveedorCompartido())) {}

// The shared window's destructor then stops the worker and waits for it.
TfrmConfirmarUnicobros::~TfrmConfirmarUnicobros() { m_visible->store(false); }

void TfrmConfirmarUnicobros::showEvent(QShowEvent* evento) {
  // Before the shared window starts its worker, which asks this.
  m_visible->store(true);
  TfrmConfirmarPago::showEvent(evento);
}

void TfrmConfirmarUnicobros::hideEvent(QHideEvent* evento) {
  m_visible->store(false);
  TfrmConfirmarPago::hideEvent(evento);
}

TConfirmarPagoThread* TfrmConfirmarUnicobros::CrearHilo() { return new TConfirmarUnicobrosThread(*this); }

void TfrmConfirmarUnicobros::PagoNoCreado(const TCreacionPago& Creacion) {
  // The intent of an attempt before a retry would take the ready-to-pay screen and hide the error.
  IdIntencionDePago.clear();
  TfrmConfirmarPago::PagoNoCreado(Creacion);
}

void TfrmConfirmarUnicobros::MostrarEsperando() {
  // Ready to pay: the terminal itself tells the customer, so the hidden status label keeps
  // whatever it had instead of the shared "Ya puede realizar el pago.".
  const bool listo = !SinConexion && !IdIntencionDePago.isEmpty();
  const QString texto = lblEstado->text();
  TfrmConfirmarPago::MostrarEsperando();
  if (listo) lblEstado->setText(texto);
}

void TfrmConfirmarUnicobros::ActualizarEstado(const TConsultaPago& Consulta) {
  TfrmConfirmarPago::ActualizarEstado(Consulta);
  if (Consulta.Estado == QLatin1String("APPROVED") && !Consulta.IdPago.isEmpty()) IdPago = Consulta.IdPago;
}

void TfrmConfirmarUnicobros::VerificarPago(const TConsultaPago& Consulta) {
  // Before the outcome is decided: the payment window reads IdPago as soon as it closes.
  if (Consulta.Ok && Consulta.Estado == QLatin1String("APPROVED") && !Consulta.IdPago.isEmpty())
    IdPago = Consulta.IdPago;
  TfrmConfirmarPago::VerificarPago(Consulta);
}

TConfirmarUnicobrosThread::TConfirmarUnicobrosThread(TfrmConfirmarUnicobros& Ventana) : TConfirmarPagoThread(Ventana) {
  // On the main thread, before the worker runs: the coupon query reads its fields only while the
  // window is shown and this attempt has not been stopped.
  const std::shared_ptr<const std::atomic<bool>> visible = Ventana.Visible();
  const std::shared_ptr<TUnidadConfirmacion> unidad = m_unidad;
  Ventana.ProveedorUnicobros().Iniciar([visible, unidad] { return visible->load() && !unidad->Detener.load(); });
}

void InstalarVentanaUnicobros() {
  RegistrarVentanaPago(TVentanaProveedor::Unicobros,
                       [](QWidget* Padre) -> TfrmConfirmarPago* { return new TfrmConfirmarUnicobros(Padre); });
}
