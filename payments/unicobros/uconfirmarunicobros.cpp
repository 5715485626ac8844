/*
 * Adapts the static TUnicobrosReal client to the steps of the shared payment wait: clear the
 * terminal, send the payment, query its coupon, cancel. Iniciar comes first, as it supplies the
 * terminal and visibility test the other steps use. The mutex guards those two and the last error,
 * and is not held while a payment is sent, queried or cancelled, so a slow gateway does not block
 * the other thread's reads.
 */
#include "payments/unicobros/uconfirmarunicobros.h"

#include "payments/unicobros/uunicobros.h"

bool TConfirmacionUnicobros::Configurado() const { return TUnicobrosReal::Configurado(); }

void TConfirmacionUnicobros::Iniciar(std::function<bool()> VentanaVisible) {
  TUnicobrosReal::CopiarCredenciales();
  QMutexLocker l(&m_mutex);
  m_terminal = TUnicobrosReal::TerminalConfigurado();
  m_ventanaVisible = std::move(VentanaVisible);
}

QString TConfirmacionUnicobros::Terminal() const {
  QMutexLocker l(&m_mutex);
  return m_terminal;
}

QString TConfirmacionUnicobros::UltimoError() const {
  QMutexLocker l(&m_mutex);
  return m_ultimoError;
}

bool TConfirmacionUnicobros::Preparar(IContextoConfirmacion& Contexto) {
  {
    // The inner scope releases the mutex before Terminal() locks it again; QMutex is not
    // recursive, so holding it would deadlock.
    QMutexLocker l(&m_mutex);
    m_ultimoError.clear();
  }
  // Whatever an earlier attempt left on the terminal (a payment whose answer was lost among
  // them) is cancelled before a new one is sent; a terminal with nothing pending answers the same.
  const QString terminal = Terminal();
  if (!Contexto.Detenido() && !terminal.trimmed().isEmpty()) (void)TUnicobrosReal::CancelarPago(terminal);
  return true;
}

TCreacionPago TConfirmacionUnicobros::CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) {
  // Keeps its defaults when the wait is already stopped: no payment is sent.
  TCreacionPago creacion;
  const QString terminal = Terminal();
  if (terminal.trimmed().isEmpty()) {
    creacion.UltimoError = QStringLiteral("No hay un terminal de Unicobros configurado");
  } else if (!Contexto.Detenido()) {
    const double importe = Datos.Importe.Redondear(2).ADouble();
    const TEnvioPagoUnicobros envio = TUnicobrosReal::EnviarPago(terminal, Datos.IdTransaccion, importe);
    if (envio.Aceptado) {
      creacion.IdPago = envio.IdIntencionDePago;
      creacion.IdIntencionDePago = envio.IdIntencionDePago;
    } else {
      creacion.UltimoError = envio.Error;
      creacion.SinConexion = envio.SinConexion;
    }
  }
  QMutexLocker l(&m_mutex);
  // Written on every outcome, so an accepted payment also replaces the text of an earlier failure.
  m_ultimoError = creacion.UltimoError;
  return creacion;
}

TConsultaPago TConfirmacionUnicobros::ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) {
  (void)IdPago;  // the gateway files coupons by the transaction's reference
  std::function<bool()> visible;
  {
    QMutexLocker l(&m_mutex);
    // Copied out so the query can call the test without holding the mutex.
    visible = m_ventanaVisible;
  }
  const TCuponUnicobros cupon = TUnicobrosReal::ConsultarCupon(Datos.IdTransaccion, visible);
  TConsultaPago consulta;
  // A rejected coupon leaves Ok false, yet its state and result still travel to the wait.
  consulta.Ok = cupon.Aprobado;
  consulta.Estado = cupon.Estado;
  consulta.Resultado = cupon.Resultado;
  consulta.ImporteRecibido = cupon.Total.ADouble();
  consulta.IdPago = cupon.IdCupon;
  return consulta;
}

bool TConfirmacionUnicobros::CancelarPago(const QString& IdPago) {
  (void)IdPago;  // the gateway cancels by terminal, whatever operation it holds
  QString terminal = Terminal();
  // Covers a cancel when Iniciar has not run or noted a blank terminal: the setting is read again.
  if (terminal.trimmed().isEmpty()) terminal = TUnicobrosReal::TerminalConfigurado();
  return TUnicobrosReal::CancelarPago(terminal);
}

TCalidadConexion& TConfirmacionUnicobros::Calidad() { return TUnicobrosReal::Calidad(); }
