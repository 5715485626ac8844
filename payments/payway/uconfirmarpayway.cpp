#include "payments/payway/uconfirmarpayway.h"

#include "payments/core/uregistro.h"
#include "payments/payway/upayway.h"
#include "settings/variables_configuracion.h"

namespace {

const QString kNombre = QStringLiteral("Payway");

void Registrar(const QString& Texto) { RegistrarProveedor(QStringLiteral("PAYWAY ") + Texto); }

}  // namespace

QString TConfirmacionPayway::Nombre() const { return kNombre; }

bool TConfirmacionPayway::Configurado() const { return TPayway::PaywayConfigurado(); }

bool TConfirmacionPayway::Preparar(IContextoConfirmacion& Contexto) {
  if (!TPayway::ObtenerAccessToken()) {
    Registrar(QStringLiteral("sin token de acceso, no se inicia el pago"));
    return false;
  }
  if (Contexto.Detenido()) return false;
  // The pending payments are cancelled whatever the setting says; it decides only whether the
  // cashier sees it on the main window.
  const bool mostrar = LimpiarOperacionesPendientesPayway;
  if (mostrar) Contexto.MostrarEstadoPrincipal(QStringLiteral("Limpiando pagos pendientes..."));
  const QStringList log = TPayway::CancelarPagosPendientes(PaywayTerminalID);
  for (const QString& linea : log)
    if (!linea.isEmpty()) Registrar(QStringLiteral("Pagos pendientes: ") + linea);
  if (mostrar) Contexto.MostrarEstadoPrincipal(QString());
  return !Contexto.Detenido();
}

TCreacionPago TConfirmacionPayway::CrearPago(const TDatosConfirmacion& Datos, IContextoConfirmacion& Contexto) {
  TCreacionPago creacion;
  if (Contexto.Detenido()) return creacion;
  // The amount is kept to four decimals; the gateway takes whole cents of it rounded to two.
  const double importe = Datos.Importe.Redondear(2).ADouble();
  const QString metodo = Datos.MetodoOperacion.isEmpty() ? QStringLiteral("CARD") : Datos.MetodoOperacion;
  creacion.IdPago = TPayway::CrearPago(metodo, Datos.CantidadCuotas, importe);
  return creacion;
}

TConsultaPago TConfirmacionPayway::ConsultarPago(const QString& IdPago, const TDatosConfirmacion& Datos) {
  (void)Datos;
  TConsultaPago consulta;
  Currency recibido;
  consulta.Ok = TPayway::ConsultarPago(IdPago, recibido, consulta.Estado, consulta.Resultado);
  consulta.ImporteRecibido = recibido.ADouble();
  return consulta;
}

bool TConfirmacionPayway::CancelarPago(const QString& IdPago) { return TPayway::CancelarPago(IdPago); }

TCalidadConexion& TConfirmacionPayway::Calidad() { return TPayway::Calidad(); }
