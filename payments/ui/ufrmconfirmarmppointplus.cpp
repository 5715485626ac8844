#include "payments/ui/ufrmconfirmarmppointplus.h"

#include "data/reloj.h"
#include "payments/mercadopago/uconfirmarmppointplus.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/udatosempresa.h"

#include <QCloseEvent>
#include <QHash>
#include <QLabel>
#include <QProgressBar>

namespace {

const QString kNoCancelable = QStringLiteral(
    "El pago enviado no puede ser cancelado. Cancélelo manualmente en el Point presionando la tecla ROJA/INICIO.");
const QString kCanceladoEnPoint = QStringLiteral("El proceso de pago fue cancelado en el Point");
const QString kRechazado = QStringLiteral("El pago fue rechazado, reintente nuevamente o pruebe otro medio de pago");

QString RespuestaNoEsperada(const QString& Estado) {
  return QStringLiteral("Respuesta no esperada: (") + Estado + QStringLiteral(")");
}

// The status label for a state of the order while it is followed and after its end; the order
// is forgotten (IdPago emptied) when cancelled, refused or in conflict.
TTextoEstado TextoEstadoOrden(const QString& Estado) {
  static const QHash<QString, QString> textos = {
      {QStringLiteral("CREATED"), QStringLiteral("Presione el botón VERDE/COBRAR en el Point para cobrar")},
      {QStringLiteral("AT_TERMINAL"), QStringLiteral("Acerca, inserta o desliza la tarjeta en el lector")},
      {QStringLiteral("PROCESSING"), QStringLiteral("Procesando el pago...")},
      {QStringLiteral("APPROVED"), QStringLiteral("Pago aprobado, verificando detalles...")},
      {QStringLiteral("PROCESSED"), QStringLiteral("Pago procesado, esperando confirmación final...")},
      {QStringLiteral("FINISHED"), QStringLiteral("Procesando el pago terminado")},
      {QStringLiteral("ACTION_REQUIRED"), QStringLiteral("Pago requiere confirmación, verificando...")},
  };
  if (Estado == QLatin1String("CANCELED")) return {kCanceladoEnPoint, true};
  if (Estado == QLatin1String("RECHAZADO")) return {kRechazado, true};
  if (Estado == QLatin1String("CONFLICT")) return {kNoCancelable, true};
  const auto it = textos.constFind(Estado);
  return {it != textos.constEnd() ? *it : RespuestaNoEsperada(Estado), false};
}

// The status label for an order that ended without a charge.
TTextoEstado TextoOrdenNoAprobada(const QString& Estado) {
  if (Estado == QLatin1String("CANCELED")) return {kCanceladoEnPoint, true};
  if (Estado == QLatin1String("ABANDONED")) return {QStringLiteral("El pago fue abandonado"), true};
  if (Estado == QLatin1String("ERROR")) return {QStringLiteral("Ocurrió un error durante el proceso de pago"), true};
  if (Estado == QLatin1String("REJECTED")) return {kRechazado, true};
  if (Estado == QLatin1String("CONFLICT")) return {kNoCancelable, true};
  return {RespuestaNoEsperada(Estado), false};
}

// The states that end the following of the order.
bool FinDelSeguimiento(const QString& Estado) {
  return Estado == QLatin1String("EXPIRED") || Estado == QLatin1String("CANCELED") ||
         Estado == QLatin1String("ACTION_REQUIRED") || Estado == QLatin1String("FAILED") ||
         Estado == QLatin1String("PROCESSED");
}

// The states that end the reading of an ended order.
bool FinDeLaConfirmacion(const QString& Estado) {
  return Estado == QLatin1String("CANCELED") || Estado == QLatin1String("CONFLICT") ||
         Estado == QLatin1String("RECHAZADO") || Estado == QLatin1String("APPROVED");
}

}  // namespace

// --- The window ------------------------------------------------------------------------------

TfrmConfirmarMPPointPlus::TfrmConfirmarMPPointPlus(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionMPPointPlus>(), parent),
      m_pointPlus(std::static_pointer_cast<TConfirmacionMPPointPlus>(ProveedorCompartido())) {}

// The shared window's destructor then stops the worker and waits for it.
TfrmConfirmarMPPointPlus::~TfrmConfirmarMPPointPlus() { m_visible->store(false); }

void TfrmConfirmarMPPointPlus::showEvent(QShowEvent* evento) {
  // Before the shared window starts its worker, which asks this.
  m_visible->store(true);
  TfrmConfirmarPago::showEvent(evento);
}

void TfrmConfirmarMPPointPlus::hideEvent(QHideEvent* evento) {
  m_visible->store(false);
  TfrmConfirmarPago::hideEvent(evento);
}

TConfirmarPagoThread* TfrmConfirmarMPPointPlus::CrearHilo() { return new TConfirmarMPPointPlusThread(*this); }

void TfrmConfirmarMPPointPlus::MostrarTexto(const QString& Texto) {
  lblEstado->setText(Texto);
  lblEstado->show();
}

void TfrmConfirmarMPPointPlus::actCancelarExecute() {
  if (Decidida()) return;
  CustomerDisplay(7);
  // No order (none created, or forgotten once refused): nothing to cancel.
  const bool cancelado = Proveedor().CancelarPago(IdPago);
  if (Decidida()) return;
  if (cancelado) {
    EstadoPago = QStringLiteral("CANCELED");
    Decidir(mrCancel);
    return;
  }
  MostrarTexto(QStringLiteral(
      "El pago enviado no puede ser cancelado. Cancelelo manualmente en el Point presionando la tecla ROJA/INICIO."));
  EstadoPago = QStringLiteral("CONFLICT");
  IdPago.clear();
}

// The close button: the order cancelled once more when one exists, then the window closes
// whatever the service said.
void TfrmConfirmarMPPointPlus::closeEvent(QCloseEvent* evento) {
  if (!Decidida()) {
    CustomerDisplay(7);
    if (!IdPago.isEmpty()) actCancelarExecute();
    Unidad()->Detener.store(true);
    Decidir(mrCancel);
  }
  evento->accept();
}

void TfrmConfirmarMPPointPlus::PagoNoCreado(const TCreacionPago& Creacion) {
  IdPago.clear();
  SinConexion = Creacion.SinConexion;
  MostrarTexto(QStringLiteral("Error: Hay un cobro en curso, cancelelo manualmente en el Point presionando la tecla "
                              "ROJA/INICIO. (") +
               Creacion.UltimoError + QStringLiteral(")"));
  EstadoPago = QStringLiteral("ALREADY");
  MostrarEsperando();
}

void TfrmConfirmarMPPointPlus::MostrarEsperando() {
  if (SinConexion || IdPago.isEmpty()) {
    TfrmConfirmarPago::MostrarEsperando();
    return;
  }
  // The order is on the terminal, which tells the customer what to do: no text of its own.
  lblEstado->hide();
  pbGeneral->show();
  pbGeneral->reset();
  CustomerDisplay(1);
  PedirCustomerDisplay(QString());
}

void TfrmConfirmarMPPointPlus::SeguirOrden(const TEstadoOrdenPointPlus& Lectura) {
  EstadoPago = Lectura.Estado;
  IdIntencionDePago = Lectura.IdLeido;
  ImporteRecibido = Lectura.Recibido;
  MostrarEstadoOrden();
}

void TfrmConfirmarMPPointPlus::ActualizarEstado(const TConsultaPago& Consulta) {
  EstadoPago = Consulta.Estado;
  Resultado = Consulta.Resultado;
  MostrarEstadoOrden();
}

void TfrmConfirmarMPPointPlus::MostrarEstadoOrden() {
  if (EstadoPago.trimmed().isEmpty()) return;
  const TTextoEstado texto = TextoEstadoOrden(EstadoPago);
  lblEstado->setText(texto.Texto);
  if (texto.VaciarIntencion) IdPago.clear();
  lblEstado->setVisible(!imgWifiGrande->isVisible());
}

void TfrmConfirmarMPPointPlus::ActualizarConexion(double Calidad) {
  TfrmConfirmarPago::ActualizarConexion(Calidad);
  // The terminal's instructions stay in sight while the connection holds.
  if (NivelConexion(Calidad) == TNivelConexion::Estable) lblEstado->show();
}

void TfrmConfirmarMPPointPlus::FinalizarNoAprobado(const QString& Estado) {
  const TTextoEstado texto = TextoOrdenNoAprobada(Estado);
  if (texto.VaciarIntencion) IdPago.clear();
  MostrarTexto(texto.Texto);
  pbGeneral->hide();
  Decidir(mrCancel);
}

// --- The worker ------------------------------------------------------------------------------

TConfirmarMPPointPlusThread::TConfirmarMPPointPlusThread(TfrmConfirmarMPPointPlus& Ventana)
    : TConfirmarPagoThread(Ventana), m_pointPlus(Ventana.ProveedorMPPointPlus()) {
  // On the main thread, before the worker runs: the order's details are read only while the
  // window is shown and this attempt has not been stopped.
  const std::shared_ptr<const std::atomic<bool>> visible = Ventana.Visible();
  const std::shared_ptr<TUnidadConfirmacion> unidad = m_unidad;
  m_pointPlus.Iniciar([visible, unidad] { return visible->load() && !unidad->Detener.load(); });
}

bool TConfirmarMPPointPlusThread::SincronizarPointPlus(const char* Nombre,
                                                       const std::function<void(TfrmConfirmarMPPointPlus&)>& f) {
  return Sincronizar(Nombre, [&](TfrmConfirmarPago& v) { f(static_cast<TfrmConfirmarMPPointPlus&>(v)); });
}

bool TConfirmarMPPointPlusThread::VentanaActiva() {
  bool activa = false;
  (void)Sincronizar("Activa", [&](TfrmConfirmarPago&) { activa = true; });
  if (!activa) m_unidad->Detener.store(true);
  return activa;
}

void TConfirmarMPPointPlusThread::EsperarAprobacion(const QString& IdPago) {
  // Following the order on the terminal until it is charged or ends.
  TEstadoOrdenPointPlus lectura;
  while (!Detenido()) {
    try {
      if (!VentanaActiva()) break;
      TEstadoOrdenPointPlus leida = m_pointPlus.ConsultarEstado(IdPago);
      // A pass that read nothing keeps what the last one read.
      lectura.Estado = leida.Estado;
      if (!leida.IdLeido.isEmpty()) {
        lectura.IdLeido = leida.IdLeido;
        lectura.Recibido = leida.Recibido;
      }
      (void)SincronizarPointPlus("ActualizarEstado", [&](TfrmConfirmarMPPointPlus& v) { v.SeguirOrden(lectura); });
      const double calidad = m_proveedor->Calidad().CalidadConexion();
      (void)Sincronizar("ActualizarConexion", [&](TfrmConfirmarPago& v) { v.ActualizarConexion(calidad); });
      if (FinDelSeguimiento(lectura.Estado)) break;
      if (!Detenido()) Pausar(kPausaEstadoMs);
    } catch (...) {
      if (!VentanaActiva()) break;
    }
  }
  if (Detenido()) return;
  m_idLeido = lectura.IdLeido;

  // Deciding: a charged order, or one the terminal asks to confirm, is read once more and checked
  // against the amount asked; any other end is a refusal.
  if (lectura.Estado == QLatin1String("PROCESSED") || lectura.Estado == QLatin1String("ACTION_REQUIRED")) {
    const TConsultaPago verificacion = m_pointPlus.ConsultarPago(m_idLeido, m_datos);
    (void)Sincronizar("VerificarPago", [&](TfrmConfirmarPago& v) { v.VerificarPago(verificacion); });
  } else {
    (void)Sincronizar("FinalizarNoAprobado", [&](TfrmConfirmarPago& v) { v.FinalizarNoAprobado(lectura.Estado); });
  }

  // Confirming: while the window is still undecided, the ended order is read until its outcome is
  // known. The decision above closes the window, so this reads nothing after it.
  QString estado = lectura.Estado;
  if (estado != QLatin1String("FINISHED")) {
    while (!Detenido()) {
      try {
        if (!VentanaActiva()) break;
        const TConsultaPago consulta = m_pointPlus.ConsultarPago(m_idLeido, m_datos);
        estado = consulta.Estado;
        (void)SincronizarPointPlus("ActualizarEstado",
                                   [&](TfrmConfirmarMPPointPlus& v) { v.ActualizarEstado(consulta); });
        const double calidad = m_proveedor->Calidad().CalidadConexion();
        (void)Sincronizar("ActualizarConexion", [&](TfrmConfirmarPago& v) { v.ActualizarConexion(calidad); });
        if (FinDeLaConfirmacion(estado)) break;
        if (!Detenido()) Pausar(kPausaEstadoMs);
      } catch (...) {
        if (!VentanaActiva()) break;
      }
    }
  }
  Finalizar(m_idLeido, estado);
}

// The first outcome stands: an undecided window is decided only by the verification of the
// amount, never accepted on the state alone; a decided one only ends the worker.
void TConfirmarMPPointPlusThread::Finalizar(const QString& IdPago, const QString& Estado) {
  (void)Estado;
  if (Detenido() || !VentanaActiva()) return;
  const TConsultaPago verificacion = m_pointPlus.ConsultarPago(IdPago, m_datos);
  (void)Sincronizar("VerificarPago", [&](TfrmConfirmarPago& v) {
    v.pbGeneral->hide();
    v.VerificarPago(verificacion);
  });
}

void InstalarVentanaMPPointPlus() {
  RegistrarVentanaPago(TVentanaProveedor::MPPointPlus,
                       [](QWidget* Padre) -> TfrmConfirmarPago* { return new TfrmConfirmarMPPointPlus(Padre); });
}
