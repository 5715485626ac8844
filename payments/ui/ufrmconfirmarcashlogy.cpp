/*
 * Runs one cash operation on a worker thread and turns its end into the result of a payment
 * window. AsignarPedido picks charge or refund, the first showEvent starts the thread,
 * OperacionTerminada keeps the amounts and decides OK, and CompletarRespuesta copies them into the
 * answer. The thread may outlast the window, so its end handler reaches the window only through a
 * QPointer.
 */
#include "payments/ui/ufrmconfirmarcashlogy.h"

#include "data/globales.h"  // EscribirLog
#include "data/globales_fiscal.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/umessagedlg.h"
#include "kit/ureproductorcuadros.h"
#include "payments/cashlogy/ucashlogy.h"
#include "payments/ui/uventanaspagos.h"

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

// Pictures are numbered from 1, so 4 stands for cashlogy_1.svg to cashlogy_4.svg in the resources.
constexpr int kCuadrosCashlogy = 4;

// The "CASHLOGY" animation: a note going into the machine.
QList<QPixmap> CuadrosCashlogy() {
  QList<QPixmap> cuadros;
  for (int i = 1; i <= kCuadrosCashlogy; ++i)
    cuadros.append(QIcon(QStringLiteral(":/pagos/cashlogy_%1.svg").arg(i)).pixmap(QSize(200, 200)));
  return cuadros;
}

}  // namespace

TCalidadConexion& TConfirmacionCashlogy::Calidad() {
  // The machine is on the shop's network and has no connection quality to show.
  static TCalidadConexion calidad(100);
  return calidad;
}

TfrmConfirmarCashlogy::TfrmConfirmarCashlogy(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionCashlogy>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarCashlogy"));
  setWindowTitle(QStringLiteral("Confirmar Cashlogy"));
  imgMP1->setObjectName(QStringLiteral("BGRASpriteAnimation1"));
  imgMP1->CargarCuadros(CuadrosCashlogy());
  pnlImage->setObjectName(QStringLiteral("pnlBarCode"));
  lblEstado->setText(QStringLiteral("Esperando cobro..."));
  lblEsperandoPago->setText(QStringLiteral("Esperando Aprobación del Pago"));
  lblEsperandoPago->show();
  // One operation per window: a retry would charge the customer twice.
  actReintentar->setEnabled(false);
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Ok"), {});
  connect(actGrabar, &QAction::triggered, this, &TfrmConfirmarCashlogy::actGrabarExecute);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) {
    Footer->Guardar->show();
    // Disabled until OperacionTerminada reports a level warning; actGrabarExecute takes this state
    // as its permission.
    Footer->Guardar->setEnabled(false);
    connect(Footer->Guardar, &QAbstractButton::clicked, actGrabar, &QAction::trigger);
  }
}

TfrmConfirmarCashlogy::~TfrmConfirmarCashlogy() = default;

void TfrmConfirmarCashlogy::AsignarPedido(const TPedidoVentanaProveedor& Pedido) {
  TfrmConfirmarPago::AsignarPedido(Pedido);
  // Only mode 3 refunds. Any other value, 0 included, becomes a charge.
  Operacion = Pedido.Modo == 3 ? 3 : 2;
}

void TfrmConfirmarCashlogy::CompletarRespuesta(TRespuestaVentanaProveedor& Respuesta) const {
  // The gross amount, not the net one: 50.00 put in with 12.50 given back answers 50.00 for a
  // charge. Both amounts stay 0 until an operation ends well.
  Respuesta.Efectivo = Operacion == 3 ? ImporteSalida : ImporteEntrada;
  Respuesta.IdPago = IdTransaccion;
}

void TfrmConfirmarCashlogy::showEvent(QShowEvent* evento) {
  // The shared window's start (a worker that creates and polls a payment) is not this one's.
  TfrmBase::showEvent(evento);
  // Qt sends a show event again when a hidden window reappears; without this flag that would start
  // a second operation.
  if (m_iniciada) return;
  m_iniciada = true;
  imgMP1->Iniciar();
  if (Operacion == 3) lblEstado->setText(QStringLiteral("Reembolsando"));
  auto* hilo = new TCashlogyThread();
  // The inputs are all set before start(), so the worker begins with complete values.
  hilo->EstablecerOperacion(Operacion);
  hilo->Importe = Importe.ADouble();
  hilo->Referencia = IdTransaccion;
  hilo->PuntoDeVenta = QString::number(idPV);
  // The window keeps no pointer to the thread and could not delete it later, so the thread is told
  // to free itself.
  hilo->LiberarAlTerminar = true;
  // The pointer turns null when the window is destroyed, whereas a captured this would dangle if
  // the machine finished later.
  QPointer<TfrmConfirmarCashlogy> yo(this);
  hilo->AlTerminar = [yo](TCashlogyThread& h) {
    if (TfrmConfirmarCashlogy* v = yo.data())
      v->OperacionTerminada(h.Resultado, h.ImporteEntrada, h.ImporteSalida, h.AvisoNivel);
    else
      EscribirLog(QStringLiteral("Cashlogy: operación %1 terminada con la ventana cerrada (%2)")
                      .arg(h.Operacion)
                      .arg(h.Resultado ? QStringLiteral("exitosa") : QStringLiteral("fallida")));
  };
  hilo->start();
}

void TfrmConfirmarCashlogy::OperacionTerminada(bool Exito, double Entrada, double Salida, bool Aviso) {
  // An end that arrives after Cancel stops here, before it can change the amounts or the result.
  if (!Activa()) return;
  if (!Exito) {
    lblEsperandoPago->hide();
    pbGeneral->hide();
    lblEstado->setText(QStringLiteral("Ocurrió un error al procesar el cobro."));
    lblEstado->show();
    return;
  }
  // Stored before Decidir, because CompletarRespuesta reads them for the answer.
  ImporteEntrada = Entrada;
  ImporteSalida = Salida;
  AvisoNivel = Aviso;
  ImporteRecibido = Currency::DesdeDouble(Entrada);
  lblEsperandoPago->hide();
  pbGeneral->hide();
  lblEstado->show();
  if (Aviso) {
    if (Footer->Guardar) Footer->Guardar->setEnabled(true);
    const QString texto = QStringLiteral("Algunas monedas o billetes están fuera de límite.");
    lblEstado->setText(texto);
    MostrarMensaje(QStringLiteral("Advertencia"), texto, TTipoDialogo::Advertencia, TBotonDialogo::Ok);
  } else {
    lblEstado->setText(Operacion == 3 ? QStringLiteral("Reembolsado.") : QStringLiteral("Cobrado."));
  }
  // A level warning does not make the payment fail: both branches end in OK, the warning one after
  // its message is dismissed.
  Decidir(mrOk);
}

void TfrmConfirmarCashlogy::actGrabarExecute() {
  // Only a finished operation with a level warning enables it; the window is usually closed by then.
  if (Decidida() || !Footer->Guardar || !Footer->Guardar->isEnabled()) return;
  Decidir(mrOk);
}

void TfrmConfirmarCashlogy::actCancelarExecute() {
  if (Decidida()) return;
  // The machine is not stopped: its operation ends on its own, and changes nothing here.
  EscribirLog(QStringLiteral("Cashlogy: espera cancelada, la máquina sigue con su operación"));
  EstadoPago = QStringLiteral("CANCELED");
  Decidir(mrCancel);
}

// Hands over a factory, so that each opening gets a new window with its own m_iniciada.
void InstalarVentanaCashlogy() {
  RegistrarVentanaPago(TVentanaProveedor::Cashlogy, [](QWidget* Padre) { return new TfrmConfirmarCashlogy(Padre); });
}
