/*
 * Carries one card payment through the SiTef library's dialogue on the main thread. The first show
 * queues ProcesarPago, which clears pending transactions and then starts the payment; during those
 * calls the library comes back into OnCliSiTef, which passes steps on to Campo, Menu and Imprimir.
 * What the steps leave in ReferenciaSiTef and MarcaTarjeta becomes the payment's data once the
 * transaction is confirmed. Two flags join both sides: m_cancelado makes a running dialogue end at
 * its next step, and m_enDialogo keeps the connector's handler in place while the library may
 * still call it.
 */
#include "payments/ui/ufrmconfirmarclisitef.h"

#include "data/globales.h"  // EscribirLog
#include "data/reloj.h"
#include "data/ui/globales_ui.h"  // SeleccionarOpcion
#include "kit/MostrovaLite.h"
#include "kit/uinputquery.h"
#include "kit/umessagedlg.h"
#include "kit/ureproductorcuadros.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/variables_configuracion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kLog = QStringLiteral("CliSiTef: ");
const QString kLogConector = QStringLiteral("CliSiTefConnector: ");
const QString kTituloError = QStringLiteral("Error");
const QString kTituloInformacion = QStringLiteral("Información");
const QString kAprobado = QStringLiteral("approved");
const QString kCancelado = QStringLiteral("cancel");

// The functions of the library this window starts.
constexpr int kFuncionPendientes = 130;
// First argument of FinalizaFuncaoSiTefInterativo: 1 keeps the transaction, 0 undoes it.
constexpr int kConfirmar = 1;
constexpr int kDeshacer = 0;

// True only when coupon, date and time are all present; spaces alone count as missing. Entries are
// created empty from the announced count, so one the library never filled in fails this test.
bool Lleno(const TTransactionRec& r) {
  return !r.Cupon.trimmed().isEmpty() && !r.FechaFiscal.trimmed().isEmpty() && !r.HoraFiscal.trimmed().isEmpty();
}

QString FechaFiscal() { return Ahora().toString(QStringLiteral("yyyyMMdd")); }
// HH is the 24-hour clock and mm the minutes, while MM above is the month: 14:07:09 gives 140709.
QString HoraFiscal() { return Ahora().toString(QStringLiteral("HHmmss")); }

}  // namespace

// --- The provider's side -------------------------------------------------------------------------

bool TConfirmacionCliSiTef::Configurado() const { return ConectorCliSiTef() != nullptr; }

TCalidadConexion& TConfirmacionCliSiTef::Calidad() {
  static TCalidadConexion calidad(1);
  return calidad;
}

// --- The window ----------------------------------------------------------------------------------

TfrmConfirmarCliSiTef::TfrmConfirmarCliSiTef(QWidget* parent)
    : TfrmConfirmarPago(std::make_shared<TConfirmacionCliSiTef>(), parent) {
  setObjectName(QStringLiteral("frmConfirmarCliSiTef"));
  // What the shared window shows for a polled gateway has no place here.
  pnlConexion->hide();
  imgMP1->hide();
  imgWifiGrande->hide();
  lblEstado->hide();
  lblEsperandoPago->hide();
  imgMP = new QLabel(pnlImage);
  imgMP->setObjectName(QStringLiteral("imgMP"));
  imgMP->setAlignment(Qt::AlignCenter);
  imgMP->setPixmap(QIcon(QStringLiteral(":/pagos/pinpad.svg")).pixmap(QSize(200, 200)));
  pnlImage->layout()->addWidget(imgMP);
  lblDescripcion = new QLabel(this);
  lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
  lblDescripcion->setAlignment(Qt::AlignCenter);
  lblDescripcion->setWordWrap(true);
  // Goes directly above the progress bar. With any other kind of root layout the label stays a
  // plain child that no layout places.
  if (auto* raiz = qobject_cast<QVBoxLayout*>(layout())) raiz->insertWidget(raiz->indexOf(pbGeneral), lblDescripcion);
  actReintentar->setEnabled(false);  // a PIN-pad payment is started again from the payment window

  // The step handler belongs to the program-wide connector of the moment; a window opened with
  // none waits for the cashier's Cancel.
  m_conector = Conector();
  // The handler captures a bare this, so it must be removed from the connector before the window
  // goes away; Soltar does that.
  if (m_conector)
    m_conector->OnCliSiTef = [this](int Comando, int TipoCampo, short Minimo, short Maximo, const QString& Mensaje,
                                    QString& Respuesta, int& Continua) {
      OnCliSiTef(Comando, TipoCampo, Minimo, Maximo, Mensaje, Respuesta, Continua);
    };
}

TfrmConfirmarCliSiTef::~TfrmConfirmarCliSiTef() { Soltar(); }

// Null in two cases: no connector is installed, or the installed one is not a
// TCliSiTefConnectorReal.
std::shared_ptr<TCliSiTefConnectorReal> TfrmConfirmarCliSiTef::Conector() const {
  return std::dynamic_pointer_cast<TCliSiTefConnectorReal>(ConectorCliSiTef());
}

// Removes the step handler and lets go of the connector. During a dialogue it does nothing,
// because the library is then calling through that very handler; ProcesarPago calls it again at
// its end if the window was decided meanwhile. Repeated calls do no harm, since the first one that
// works empties m_conector.
void TfrmConfirmarCliSiTef::Soltar() {
  if (m_conector && !m_enDialogo) {
    m_conector->OnCliSiTef = nullptr;
    m_conector.reset();
  }
}

void TfrmConfirmarCliSiTef::AsignarPedido(const TPedidoVentanaProveedor& Pedido) {
  TfrmConfirmarPago::AsignarPedido(Pedido);
  TipoTarjeta = Pedido.Funcion;
  CantidadCuotas = Pedido.Cuotas;
  Descripcion = Pedido.Descripcion;
  Devolucion = Pedido.Devolucion;
  // A refund needs the old payment's reference and date, which fields 516 and 515 ask for during
  // the dialogue.
  if (Devolucion) {
    ReferenciaSiTef = Pedido.ReferenciaADevolver;
    DatoDevolucion = Pedido.FechaADevolver;
  }
  // A 36-character GUID comes out with 32. This one value identifies the sale both when it is
  // started and when it is confirmed or undone.
  CuponFiscal = QString(Pedido.ReferenciaExterna).remove(QLatin1Char('-'));
}

// The sign is dropped, so a refund's negative amount is sent as positive: -1234.5 becomes 123450
// cents and then "1234,50". QString::number writes a point whatever the system's locale, hence the
// replacement.
QString TfrmConfirmarCliSiTef::TextoImporte(double Importe) {
  // Through cents, so that a binary fraction does not round the last digit away.
  const double centavos = std::round(std::fabs(Importe) * 100.0);
  return QString::number(centavos / 100.0, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Types other than 1 and 3 fall into the default and are treated as debit. Debit and QR differ for
// a payment (2 and 122) but share 211 for a refund.
int TfrmConfirmarCliSiTef::CodigoFuncion(int TipoTarjeta, bool Devolucion) {
  switch (TipoTarjeta) {
    case 1: return Devolucion ? 210 : 3;
    case 3: return Devolucion ? 211 : 122;
    default: return Devolucion ? 211 : 2;
  }
}

// Empty for anything but credit. The two lists differ in one entry: more than one instalment has
// 26 where a single payment has 28.
QString TfrmConfirmarCliSiTef::ParametrosAdicionales(int TipoTarjeta, int Cuotas) {
  if (TipoTarjeta != 1) return {};
  return Cuotas > 1 ? QStringLiteral("[24;26;27;36;29;3031;4151]") : QStringLiteral("[24;27;28;36;29;3031;4151]");
}

QString TfrmConfirmarCliSiTef::NombreMarca(const QString& Codigo) {
  static const QHash<QString, QString> marcas = {
      {QStringLiteral("00000"), QStringLiteral("Otro")},
      {QStringLiteral("00001"), QStringLiteral("Visa Credito")},
      {QStringLiteral("00002"), QStringLiteral("Mastercard Credito")},
      {QStringLiteral("00004"), QStringLiteral("American Express Credito")},
      {QStringLiteral("00011"), QStringLiteral("JCB Credito")},
      {QStringLiteral("10014"), QStringLiteral("Discovery")},
      {QStringLiteral("20001"), QStringLiteral("Maestro")},
      {QStringLiteral("20002"), QStringLiteral("Visa Electron")},
  };
  // A code outside the table is returned unchanged, so the card name is not lost. The match is
  // exact: "1" does not find "00001".
  return marcas.value(Codigo, Codigo);
}

// Counts outside 1 to 1000 are sent as a single payment: 0, -3 and 1001 all give "1", while 12
// gives "12".
QString TfrmConfirmarCliSiTef::Cuotas() const {
  const int cuotas = CantidadCuotas < 1 || CantidadCuotas > 1000 ? 1 : CantidadCuotas;
  return QString::number(cuotas);
}

void TfrmConfirmarCliSiTef::showEvent(QShowEvent* evento) {
  // The shared window would start a gateway worker: this one has none.
  TfrmBase::showEvent(evento);
  // A later show event must not queue a second payment.
  if (m_mostrada) return;
  m_mostrada = true;
  lblDescripcion->setText(Descripcion);
  // Queued because the dialogue blocks its caller: showEvent has to return first so that the
  // window can be drawn.
  QTimer::singleShot(0, this, &TfrmConfirmarCliSiTef::ProcesarPago);
}

// Undoes what earlier payments left incomplete. The call with function 130 runs a dialogue of its
// own, in which Campo fills Pendientes (210 the count, 160 the coupon, 163 the date, 164 the
// time); afterwards each complete entry is undone with its own three values. An exception is shown
// to the cashier but not passed on, so ProcesarPago still goes on to the payment.
void TfrmConfirmarCliSiTef::LimpiarPendientes(TCliSiTefConnectorReal& C) {
  EscribirLog(kLog + QStringLiteral("Limpiando transacciones pendientes"));
  try {
    const int r = C.IniciaFuncaoSiTefInterativo(kFuncionPendientes, QStringLiteral("0"), {}, {}, {}, {}, {});
    // The list is used only after a dialogue that ended with 0 and was not cancelled.
    if (r != 0 || m_cancelado) return;
    for (const TTransactionRec& p : std::as_const(Pendientes)) {
      if (!Lleno(p)) continue;
      EscribirLog(kLog + QStringLiteral("Rechazando transaccion de factura ") + p.Cupon);
      C.FinalizaFuncaoSiTefInterativo(kDeshacer, p.Cupon, p.FechaFiscal, p.HoraFiscal, {});
    }
  } catch (const std::exception& e) {
    MostrarMensaje(
        kTituloError,
        QStringLiteral("Al anular transacciones pendientes ocurrio el error: ") + QString::fromUtf8(e.what()),
        TTipoDialogo::Error, TBotonDialogo::Ok);
  }
}

void TfrmConfirmarCliSiTef::ProcesarPago() {
  // Events are processed between the library's steps, so this could be entered again during a
  // dialogue; m_enDialogo prevents that.
  if (!m_conector || Decidida() || m_enDialogo) return;
  // The local copy keeps the connector alive to the end of this method even if Soltar empties
  // m_conector.
  const std::shared_ptr<TCliSiTefConnectorReal> conector = m_conector;
  if (!conector->PinPadPresente) {
    EscribirLog(kLog + QStringLiteral("sin PinPad presente; el pago no se inicia"));
    // The window stays open and undecided, so the cashier leaves it with Cancel.
    return;
  }
  // From here on Soltar leaves the handler alone. The flag covers both dialogues, the pending
  // check and the payment.
  m_enDialogo = true;
  MarcaTarjeta.clear();
  QString fecha = FechaFiscal();
  QString hora = HoraFiscal();
  const QString operador = lastuser;
  // A request without instalments counts as one payment.
  if (CantidadCuotas == 0) CantidadCuotas = 1;
  const int funcion = CodigoFuncion(TipoTarjeta, Devolucion);

  LimpiarPendientes(*conector);

  // Two values tell three ends apart: not started or an exception (iniciado false), refused (true
  // with a result other than 0) and approved (true with 0).
  int resultado = -1;
  bool iniciado = false;
  // Cancel may already have come during the pending check; then no payment is started.
  if (!m_cancelado) {
    try {
      resultado =
          conector->IniciaFuncaoSiTefInterativo(funcion, TextoImporte(Importe.ADouble()), CuponFiscal, fecha, hora,
                                                operador, ParametrosAdicionales(TipoTarjeta, CantidadCuotas));
      iniciado = true;
    } catch (const std::exception& e) {
      gsResultPago = kCancelado;
      // After a cancel the window is already decided, so no message box is opened for it.
      if (!m_cancelado)
        MostrarMensaje(
            kTituloError,
            QStringLiteral("Reintente procesar el pago. Error al iniciar transaccion: ") + QString::fromUtf8(e.what()),
            TTipoDialogo::Error, TBotonDialogo::Ok);
    }
  }
  // Cleared only once the library's call is over, which lets Soltar work again.
  m_enDialogo = false;

  if (iniciado && resultado == 0) {
    fecha = FechaFiscal();
    hora = HoraFiscal();
    if (m_cancelado || Decidida()) {
      // The cashier cancelled and no payment line will record this one: it is undone.
      EscribirLog(kLogConector + QStringLiteral("Transaccion aprobada despues de cancelar; se deshace la factura ") +
                  CuponFiscal);
      try {
        conector->FinalizaFuncaoSiTefInterativo(kDeshacer, CuponFiscal, fecha, hora, {});
        EscribirLog(kLogConector + QStringLiteral("Transaccion deshecha"));
      } catch (const std::exception& e) {
        EscribirLog(kLogConector + QStringLiteral("Error al deshacer la transaccion: ") + QString::fromUtf8(e.what()));
      }
    } else {
      EscribirLog(kLogConector + QStringLiteral("Transaccion Aprobada!"));
      // Confirmation comes first, and whatever marks the sale as paid follows it. If it throws,
      // IdPago stays unset and the window undecided, so no payment is reported.
      try {
        conector->FinalizaFuncaoSiTefInterativo(kConfirmar, CuponFiscal, fecha, hora, {});
        EscribirLog(kLogConector + QStringLiteral("Transaccion confirmada!"));
        CustomerDisplay(5);
        PedirCustomerDisplay(QString());
        gsResultPago = kAprobado;
        // Field 134 put the new reference here during the dialogue. For a refund the same member
        // held the old payment's reference until then.
        IdPago = ReferenciaSiTef;
        NombreTarjeta = MarcaTarjeta;
        Decidir(mrOk);
      } catch (const std::exception& e) {
        // Not confirmed, not paid: the library undoes an unconfirmed transaction at the next
        // payment's pending check.
        EscribirLog(kLogConector + QStringLiteral("Error al confirmar la transaccion: ") + QString::fromUtf8(e.what()));
        CaptionTitulo->setText(QStringLiteral("Error, Transaccion denegada"));
        gsResultPago = kCancelado;
      }
    }
  } else if (iniciado) {
    EscribirLog(kLogConector + QStringLiteral("Error, Transaccion denegada"));
    // A refusal does not close the window: the title tells the cashier, who leaves with Cancel.
    if (!m_cancelado) CaptionTitulo->setText(QStringLiteral("Error, Transaccion denegada"));
    gsResultPago = kCancelado;
  }
  // The window closed during the dialogue: its handler could not be dropped then.
  if (m_cancelado || Decidida()) Soltar();
}

// The title comes from an earlier step, command 4. An empty choice means that the cashier left the
// menu, and that ends the whole dialogue rather than sending an empty answer.
void TfrmConfirmarCliSiTef::Menu(const QString& Mensaje, QString& Respuesta, int& Continua) {
  const QString elegido = SeleccionarOpcion(TituloMenu, Mensaje);
  if (elegido.isEmpty()) Continua = kCliSiTefInterrumpir;
  else Respuesta = elegido;
}

// Prints on the PIN pad, where 0 means success. After a failure one reprint is offered, and its
// result is not checked, so lack of paper cannot hold the payment in a loop. The notice to cut the
// paper appears only when the first print worked.
void TfrmConfirmarCliSiTef::Imprimir(const QString& Mensaje, bool AvisarCorte) {
  const QString texto = Mensaje + QStringLiteral("\r\n");
  if (m_conector->ImprimePOS(texto, {}) == 0) {
    if (AvisarCorte)
      MostrarMensaje(
          QStringLiteral("PinPad"),
          QStringLiteral("Se realizo la impresion del comprobante para el cliente. Corte el papel del PinPad."),
          TTipoDialogo::Informacion, TBotonDialogo::Ok);
    return;
  }
  const int r = MostrarMensaje(
      kTituloError,
      QStringLiteral("Error al imprimir el comprobante. Revise que tenga papel.\r\nQuiere reimprimir el comprobante?"),
      TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No);
  if (r == mrYes) (void)m_conector->ImprimePOS(texto, {});
}

// Handles one field of the dialogue: some bring data to keep, others ask for a value through
// Respuesta. Unlisted fields are passed over with the empty answer set by OnCliSiTef.
void TfrmConfirmarCliSiTef::Campo(int TipoCampo, const QString& Mensaje, QString& Respuesta, int& Continua) {
  (void)Continua;
  switch (TipoCampo) {
    case 121: Imprimir(Mensaje, true); break;
    case 122: Imprimir(Mensaje, false); break;
    case 132: MarcaTarjeta = NombreMarca(Mensaje); break;
    case 134: ReferenciaSiTef = Mensaje; break;
    case 146: Respuesta = TextoImporte(Importe.ADouble()); break;
    case 160:
      if (!Pendientes.isEmpty()) {
        // Each coupon opens the next entry, and the date and time that follow go into the same
        // one. With two announced entries m_posicion goes from -1 to 0 and then 1; a third coupon
        // would stay at 1 and overwrite the last entry instead of running past the list.
        m_posicion = std::min<int>(m_posicion + 1, int(Pendientes.size()) - 1);
        Pendientes[m_posicion] = TTransactionRec{Mensaje, {}, {}};
      }
      break;
    case 163:
      // Before the first coupon m_posicion is -1, and a date arriving then is dropped.
      if (m_posicion >= 0 && m_posicion < Pendientes.size()) Pendientes[m_posicion].FechaFiscal = Mensaje;
      break;
    case 164:
      if (m_posicion >= 0 && m_posicion < Pendientes.size()) Pendientes[m_posicion].HoraFiscal = Mensaje;
      break;
    case 210: {
      bool numero = false;
      const int cantidad = Mensaje.trimmed().toInt(&numero);
      // The announcement replaces any earlier list. Text that is no number or a negative count
      // leaves it empty, and 5000 is cut to 1000.
      Pendientes.clear();
      // A count beyond any sensible number of incomplete sales is the library's garbage.
      for (int i = 0; i < (numero ? std::clamp(cantidad, 0, 1000) : 0); ++i) Pendientes.append(TTransactionRec{});
      m_posicion = -1;
      if (Pendientes.isEmpty()) EscribirLog(kLog + QStringLiteral("No hay transacciones incompletas pendientes"));
      break;
    }
    case 505: Respuesta = Cuotas(); break;
    case 515: Respuesta = DatoDevolucion; break;
    case 516: Respuesta = ReferenciaSiTef; break;
    case 5000:
    case 5005:
    case 5008: CaptionTitulo->setText(Mensaje); break;
    default: break;
  }
}

void TfrmConfirmarCliSiTef::OnCliSiTef(int Comando, int TipoCampo, short Minimo, short Maximo, const QString& Mensaje,
                                       QString& Respuesta, int& Continua) {
  // Starts empty so that a step which needs no value returns none. Continua is written only to end
  // the dialogue.
  Respuesta.clear();
  const QString recibido =
      QStringLiteral("[CLISITEF] Recibido Comando = [Cmd=%1; TipoDeCampo=%2;MinLength=%3;MaxLength=%4;InputData=%5]")
          .arg(Comando)
          .arg(TipoCampo)
          .arg(Minimo)
          .arg(Maximo)
          .arg(Mensaje);
  EscribirLog(recibido);
  EscribirLogTiempo(recibido);
  if (m_cancelado || Decidida()) {
    // The cashier cancelled: the dialogue is ended at the library's next step.
    Continua = kCliSiTefInterrumpir;
    EscribirLog(QStringLiteral("[CLISITEF] Output data= (cancelado)"));
    return;
  }
  bool secreto = false;
  switch (Comando) {
    case 0: Campo(TipoCampo, Mensaje, Respuesta, Continua); break;
    case 1:
    case 2:
    case 3:
    case 15: CaptionTitulo->setText(Mensaje); break;
    // Kept for the menu that follows in command 21; command 14 clears it.
    case 4: TituloMenu = Mensaje; break;
    case 11:
    case 12:
    case 13:
    case 16: CaptionTitulo->clear(); break;
    case 14: TituloMenu.clear(); break;
    case 20: {
      const int r = MostrarMensaje(QStringLiteral("Confirmación"), Mensaje, TTipoDialogo::Confirmacion,
                                   TBotonDialogo::Si | TBotonDialogo::No);
      // Yes is "0" and No is "1", the reverse of the usual truth values. Leaving the box in any
      // other way ends the dialogue.
      if (r == mrYes) Respuesta = QStringLiteral("0");
      else if (r == mrNo) Respuesta = QStringLiteral("1");
      else Continua = kCliSiTefInterrumpir;
      break;
    }
    case 21: Menu(Mensaje, Respuesta, Continua); break;
    case 22: MostrarMensaje(kTituloInformacion, Mensaje, TTipoDialogo::Informacion, TBotonDialogo::Ok); break;
    case 30:
      // Values the window already knows are answered without asking. Other fields are typed by the
      // cashier, and leaving the input box ends the dialogue.
      switch (TipoCampo) {
        case 505: Respuesta = Cuotas(); break;
        case 500:
          Respuesta = CliSiTefCodigoCampo500;
          secreto = true;
          break;
        case 515: Respuesta = DatoDevolucion; break;
        case 516: Respuesta = ReferenciaSiTef; break;
        default: {
          QString texto;
          if (IngresarTexto(windowTitle(), Mensaje, texto)) Respuesta = texto;
          else Continua = kCliSiTefInterrumpir;
          break;
        }
      }
      break;
    case 34:
      // Here 146 asks for this payment's amount. Field 130 gets zero, and others keep the empty
      // answer.
      if (TipoCampo == 146) Respuesta = TextoImporte(Importe.ADouble());
      else if (TipoCampo == 130) Respuesta = QStringLiteral("0");
      break;
    case 42: Respuesta = QStringLiteral("02"); break;
    case 100: Respuesta = QStringLiteral("0200"); break;
    case -1:
      // This command carries either a menu or a plain text, told apart by content. "1:Uno;2:Dos;"
      // has two semicolons and opens the menu; "Procesando pago" has none and becomes the title; a
      // text under 10 characters, such as "Espere", is ignored.
      if (Mensaje.count(QLatin1Char(';')) >= 2) Menu(Mensaje, Respuesta, Continua);
      else if (Mensaje.size() >= 10) CaptionTitulo->setText(Mensaje);
      break;
    default: break;
  }
  // The supervisor's code answers for itself and stays out of the log.
  EscribirLog(QStringLiteral("[CLISITEF] Output data=") + (secreto ? QStringLiteral("****") : Respuesta));
  // Lets clicks and repaints through between steps. A Cancel handled here sets m_cancelado, which
  // takes effect when the library calls next.
  QCoreApplication::processEvents();
}

// The flag is set before the window is decided, so a dialogue still running finds it at its next
// step. In that case the Soltar at the end does nothing, and ProcesarPago removes the handler when
// the library returns.
void TfrmConfirmarCliSiTef::actCancelarExecute() {
  if (Decidida()) return;
  // A dialogue still running is ended at its next step; an approval it brings is undone.
  m_cancelado = true;
  CustomerDisplay(7);
  PedirCustomerDisplay(QString());
  gsResultPago.clear();
  Decidir(mrCancel);
  Soltar();
}

// Qt dialogs call this for the Escape key, which therefore has the same effects as Cancel.
void TfrmConfirmarCliSiTef::reject() { actCancelarExecute(); }

void TfrmConfirmarCliSiTef::closeEvent(QCloseEvent* evento) {
  // Closing an undecided window counts as a cancel; after a decision only the handler is left to
  // remove.
  if (!Decidida()) actCancelarExecute();
  Soltar();
  evento->accept();
}

void InstalarVentanaCliSiTef() {
  RegistrarVentanaPago(TVentanaProveedor::CliSiTef, [](QWidget* Padre) { return new TfrmConfirmarCliSiTef(Padre); });
}
