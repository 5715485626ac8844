// The engine's print step: the sale document on the receipt printer (once per copy), the item
// vouchers, the exchange tickets, the current-account copy, and the background print job.
#include "checkout/uimpresioncobro.h"
#include "checkout/uinstalar_checkout.h"

#include "checkout/ucobrarventa.h"
#include "checkout/uimprimirthread.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/globales_impresion.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QTimer>

namespace {
// Guards both installed hooks below. It is held only while one is stored, copied or tested, never
// during a print or a QR call, so slow work does not block other threads.
QMutex g_mutexImpresion;
std::shared_ptr<IImpresionCobro> g_impresion;
std::function<QString(const TQRFE&)> g_urlQR;

// The interface, or nullptr with the print logged.
std::shared_ptr<IImpresionCobro> Impresion(const char* Que) {
  // The shared pointer keeps the interface alive for the whole print, even if another one is
  // installed meanwhile. Callers take nullptr as "skip this print" and simply return.
  std::shared_ptr<IImpresionCobro> i = ImpresionCobro();
  if (!i) EscribirLog(QStringLiteral("Impresión no disponible: ") + QString::fromLatin1(Que));
  return i;
}
}  // namespace

void InstalarImpresionCobro(std::shared_ptr<IImpresionCobro> Impresion) {
  QMutexLocker l(&g_mutexImpresion);
  g_impresion = std::move(Impresion);
}

std::shared_ptr<IImpresionCobro> ImpresionCobro() {
  QMutexLocker l(&g_mutexImpresion);
  return g_impresion;
}

void InstalarGenerarURLQRAfip(std::function<QString(const TQRFE&)> Generador) {
  QMutexLocker l(&g_mutexImpresion);
  g_urlQR = std::move(Generador);
}

// The generator is copied under the lock and called after its release. The mutex is not recursive,
// so a generator that used one of these hook functions while it was held would deadlock.
QString GenerarURLQRAfip(const TQRFE& Datos) {
  std::function<QString(const TQRFE&)> g;
  {
    QMutexLocker l(&g_mutexImpresion);
    g = g_urlQR;
  }
  return g ? g(Datos) : QString();
}

namespace {

bool EsPuntoVentaElectronico() { return iTipo == 3; }

// Gathers the record for both the sale document and the current-account copy. The dataset pointers
// are borrowed from the sale, so the record is good only while those datasets exist, and their
// current position is what the printing routine finds.
TArgumentosComprobanteESCPOS ArgumentosESCPOS(const TCobrarVenta& c) {
  TArgumentosComprobanteESCPOS a;
  a.Renglones = c.Renglones;
  a.Clientes = c.Clientes;
  a.Vendedores = c.Vendedores;
  a.TipoComprobante = c.TipoComprobante;
  a.NumeroComprobante = c.NumeroComprobante;
  a.CAE = c.ResultadoFE.CAE;
  a.VencimientoCAE = c.ResultadoFE.CAEFchVto;
  a.NombreCliente = c.NombreCliente;
  a.DomicilioCliente = c.DomicilioCliente;
  a.TotalNeto = c.TotalNeto.ADouble();
  a.Total = c.Total.ADouble();
  a.Efectivo = c.TotalEfectivoEntregado.ADouble();
  // Four card media print as one figure: 100 of Fiserv, 50 of Tarjeta and 25 of Payway give 175.
  // Clover has its own field and must stay out of this sum.
  a.Tarjeta = (c.TotalFiserv + c.TotalTarjeta + c.TotalUnicobros + c.TotalPayway).ADouble();
  a.MercadoPago = c.TotalMercadoPago.ADouble();
  a.Clover = c.TotalClover.ADouble();
  a.QRBind = c.TotalQRBind.ADouble();
  a.SuperPos = c.TotalSuperPos.ADouble();
  a.Cheque = c.TotalCheque.ADouble();
  a.Transferencia = c.TotalTransferencia.ADouble();
  a.PercepcionIVA = c.TotalPercepcionIVA.ADouble();
  a.CashOut = c.CashOut.ADouble();
  a.TarjetaCuentaCorriente = c.TotalTarjetaCuentaCorriente.ADouble();
  // The slot is the kind minus 20, so the total of kind 22 lands in Pagar[2].
  const Currency pagar[5] = {c.TotalPagar20, c.TotalPagar21, c.TotalPagar22, c.TotalPagar23, c.TotalPagar24};
  for (int i = 0; i < 5; ++i) a.Pagar[i] = pagar[i].ADouble();
  // A credit note prints its own titles; the sale part of an exchange is a sale document.
  a.TipoOperacion = c.TipoComprobante.startsWith(QStringLiteral("NC")) ? 1 : 0;
  a.EsCredito = c.EsCredito;
  a.MostrarEstado = c.MostrarEstado;
  // Off for the ordinary document; ImprimirComprobanteCtaCte turns it on in its own copy of the
  // record.
  a.LineaFirma = false;
  a.UrlQR = GenerarURLQRAfip(c.DatosQR);
  a.DatosQRPanama = c.UrlCufe;
  a.UrlConsultaPanama = c.UrlCufeAlternativa;
  a.CUFE = c.CUFE;
  a.ProtocoloAutorizacion = c.ProtocoloAutorizacion;
  a.FechaAutorizacion = c.FechaProcesamiento;
  a.EsCAEA = c.EsCAEA;
  a.DocumentoCliente = c.DocumentoCliente;
  // Without a sale in progress the legend stays empty and its quantity keeps the record's default
  // of 1.
  if (c.Venta) {
    a.LeyendaImpresion = c.Venta->LeyendaImpresion;
    a.CantidadLeyendaImpresion = c.Venta->CantidadLeyendaImpresion;
  }
  return a;
}

}  // namespace

// Decides whether the document goes to the receipt printer; TipoImpresion 0 prints nothing on
// either route. Outside an electronic point of sale any other value prints, provided no fiscal
// printer protocol is set. In an electronic one the fiscal protocol is not looked at: 1 prints
// every document and 2 leaves out PSP and NCP, so an FCA prints with 2 and a PSP does not.
void TCobrarVenta::Imprimir() {
  const bool sinFiscal = ProtocoloImpresora == rsninguna || ProtocoloImpresora.isEmpty();
  if (TipoImpresion != 0 && sinFiscal && UsarImpresoraPOS && !EsPuntoVentaElectronico()) {
    ImprimirComprobantePOS();
  } else if (EsPuntoVentaElectronico() && UsarImpresoraPOS && TipoImpresion != 0) {
    if (TipoImpresion == 1) ImprimirComprobantePOS();
    else if (TipoImpresion == 2 && TipoComprobante != QStringLiteral("PSP") && TipoComprobante != QStringLiteral("NCP"))
      ImprimirComprobantePOS();
  }
}

// Every copy repeats the busy check, the question and the fetch of the interface. With three
// copies, answering No at the second leaves one printed and drops the rest. A copy count of zero
// prints nothing and asks nothing.
void TCobrarVenta::ImprimirComprobantePOS() {
  for (int copia = 0; copia < CantidadDeCopias; ++copia) {
    if (ImpresionEnCurso) throw Excepcion(kYaSeEstaImprimiendo);
    // The modal question comes last in the condition, so it opens only for ESC/POS with the
    // setting on and somebody at the screen.
    if (ProtocoloImpresoraPOS == QStringLiteral("ESC/POS") && PreguntarAlImprimir && !Desatendido &&
        MensajeModal(QCoreApplication::applicationName(), kPreguntaImprimirComprobante, TTipoMensaje::Pregunta,
                     TJuegoBotones::SiNo) != TBoton::Si)
      return;
    const auto impresion = Impresion("comprobante");
    if (!impresion) return;
    if (ProtocoloImpresoraPOS == QStringLiteral("TSPL")) {
      TArgumentosComprobanteTSPL a;
      a.Renglones = Renglones;
      a.TipoComprobante = TipoComprobante;
      a.NumeroComprobante = NumeroComprobante;
      a.EsCredito = EsCredito;
      // The TSPL record has no fields for kinds 20 to 24, so they are added to the card figure
      // here, unlike on ESC/POS.
      a.Tarjeta = (TotalFiserv + TotalTarjeta + TotalUnicobros + TotalPayway + TotalPagar20 + TotalPagar21 +
                   TotalPagar22 + TotalPagar23 + TotalPagar24)
                      .ADouble();
      a.MercadoPago = TotalMercadoPago.ADouble();
      a.Efectivo = TotalEfectivoEntregado.ADouble();
      a.QRBind = TotalQRBind.ADouble();
      a.SuperPos = TotalSuperPos.ADouble();
      a.Total = Total.ADouble();
      a.MostrarEstado = MostrarEstado;
      impresion->ImprimirComprobanteTSPL(a, Impresora);
    } else if (ProtocoloImpresoraPOS == QStringLiteral("ESC/POS")) {
      impresion->ImprimirComprobanteESCPOS(ArgumentosESCPOS(*this), Impresora);
    } else {
      return;  // the raster ticket is the main window's
    }
  }
}

// The setting is tested before the interface is fetched, so a switched-off voucher does not log a
// missing printer.
void TCobrarVenta::ImprimirVales() {
  if (!ImprimirValePorProductoIndividual) return;
  const auto impresion = Impresion("vales");
  if (!impresion) return;
  MostrarEnEtiqueta(QStringLiteral("Imprimiendo vale"));
  impresion->ImprimirVale(Renglones, TipoComprobante, NumeroComprobante, Impresora, MostrarEstado, Vendedores);
  MostrarEnEtiqueta(QString());
}

// Prints exchange tickets for documents other than credit notes, one unless the cashier is asked
// for a quantity. An answer of 3 prints three, and 0 or a negative number none; no answer, or text
// that is not a number, keeps the one.
void TCobrarVenta::ImprimirTicketsDeCambio() {
  if (!ImprimirTiqueDeCambio || TipoComprobante.startsWith(QStringLiteral("NC"))) return;
  int cantidad = 1;
  if (PreguntarCantidadAImprimirTiqueDeCambio) {
    TSolicitudTexto s;
    s.Titulo = QStringLiteral("Cantidad a Imprimir");
    s.Texto = QStringLiteral("Cantidad de ticket de cambio a imprimir. Ingrese cero para no imprimir.");
    s.ValorInicial = QStringLiteral("1");
    s.Entrada = TTipoEntrada::CodigoNumerico;
    if (const std::optional<QString> respuesta = PedirTextoModal(s)) {
      bool ok = false;
      const int n = respuesta->trimmed().toInt(&ok);
      if (ok) cantidad = n;
    }
  }
  if (cantidad <= 0) return;
  const auto impresion = Impresion("ticket de cambio");
  if (!impresion) return;
  MostrarEnEtiqueta(QStringLiteral("Imprimiendo ticket de cambio"));
  for (int i = 0; i < cantidad; ++i)
    impresion->ImprimirTicketDeCambio(Renglones, Clientes, Vendedores, TipoComprobante, NumeroComprobante, EsCAEA,
                                      Impresora, MostrarEstado);
  MostrarEnEtiqueta(QString());
}

void TCobrarVenta::ImprimirComprobanteCtaCte() {
  // The leading :: reaches the global setting. This method has the same name and would hide it.
  if (!::ImprimirComprobanteCtaCte || CondicionVenta != QStringLiteral("CRE")) return;
  const auto impresion = Impresion("comprobante de cuenta corriente");
  if (!impresion) return;
  MostrarEnEtiqueta(QStringLiteral("Imprimiendo Comprobante Cta. Cte."));
  TArgumentosComprobanteESCPOS a = ArgumentosESCPOS(*this);
  // These changes touch only the local record: the copy gains a signature line and, with an empty
  // address, prints no QR.
  a.LineaFirma = true;
  a.UrlQR.clear();
  impresion->ImprimirComprobanteESCPOS(a, Impresora);
  MostrarEnEtiqueta(QString());
}

// Runs the print job on a worker thread and returns only when it has ended, raising the job's
// error in the caller's thread. The wait spins an event loop, so other handlers of the program can
// run before this method returns. The job record is filled completely before start, because the
// worker reads it from then on.
void TCobrarVenta::ImprimirEnSegundoPlano(int TipoTrabajo) {
  MostrarEnEtiqueta(QStringLiteral("Imprimiendo"));
  auto hilo = std::make_unique<TImprimirThread>();
  TTrabajoImpresion& t = hilo->Trabajo;
  t.TipoTrabajo = TipoTrabajo;
  t.Renglones = Renglones;
  t.Clientes = Clientes;
  t.Vendedores = Vendedores;
  t.Empresas = Empresas;
  t.Productos = Productos;
  t.TipoComprobante = TipoComprobante;
  t.IdVenta = IdVenta;
  t.DocumentoCliente = DocumentoCliente;
  t.NombreCliente = NombreCliente;
  t.DomicilioCliente = DomicilioCliente;
  t.NotaDeCredito = TipoOperacion == 1 || TipoOperacion == 2;
  t.EsCredito = EsCredito;
  t.EsCAEA = EsCAEA;
  t.MostrarEstado = MostrarEstado;
  t.ComprobanteFiscalAbierto = false;
  t.Total = Total.ADouble();
  t.TotalNeto = TotalNeto.ADouble();
  t.CashOut = CashOut.ADouble();
  t.TotalEfectivoEntregado = TotalEfectivoEntregado.ADouble();
  t.TotalTarjeta = TotalTarjeta.ADouble();
  t.TotalTarjetaCuentaCorriente = TotalTarjetaCuentaCorriente.ADouble();
  t.TotalMercadoPago = TotalMercadoPago.ADouble();
  t.TotalFiserv = TotalFiserv.ADouble();
  t.TotalClover = TotalClover.ADouble();
  t.TotalQRBind = TotalQRBind.ADouble();
  t.TotalSuperPos = TotalSuperPos.ADouble();
  t.TotalCheque = TotalCheque.ADouble();
  t.TotalTransferencia = TotalTransferencia.ADouble();
  t.TotalUnicobros = TotalUnicobros.ADouble();
  t.TotalPayway = TotalPayway.ADouble();
  const Currency pagar[5] = {TotalPagar20, TotalPagar21, TotalPagar22, TotalPagar23, TotalPagar24};
  for (int i = 0; i < 5; ++i) t.TotalPagar[i] = pagar[i].ADouble();
  t.NumeroComprobante = NumeroComprobante;
  t.CAE = ResultadoFE.CAE;
  t.VencimientoCAE = ResultadoFE.CAEFchVto;
  t.UrlQR = GenerarURLQRAfip(DatosQR);
  t.UrlCufe = UrlCufe;
  t.UrlCufeAlternativa = UrlCufeAlternativa;
  t.CUFE = CUFE;
  t.ProtocoloAutorizacion = ProtocoloAutorizacion;
  t.FechaProcesamiento = FechaProcesamiento;
  // Kept because hilo is empty once the thread has moved into HiloImpresion, its owner.
  TImprimirThread* h = hilo.get();
  h->AlTerminar = [this] { AlTerminarImpresion(); };
  HiloImpresion = std::move(hilo);
  // Must be cleared before the start: a true left by an earlier job would skip the wait.
  ImpresionTerminada = false;
  QEventLoop espera;
  // Queued, so a worker that ends before exec begins is still noticed: the quit is delivered
  // inside the loop. The thread's own handler was connected earlier and sets ImpresionTerminada
  // first.
  QObject::connect(h, &QThread::finished, &espera, &QEventLoop::quit, Qt::QueuedConnection);
  h->start();
  while (!ImpresionTerminada) espera.exec();
  // The finished signal is emitted just before the thread really ends, so it is joined here.
  h->wait();
  if (!MensajeErrorHilo.isEmpty()) throw Excepcion(MensajeErrorHilo);
}

// Brings the job's results back to the sale. The number is copied even when the job failed, so one
// already given by the printer is not lost if storing it raised an error. The message is
// overwritten each time, which clears the error of an earlier job.
void TCobrarVenta::AlTerminarImpresion() {
  auto* h = static_cast<TImprimirThread*>(HiloImpresion.get());
  NumeroComprobante = int(h->Trabajo.NumeroComprobante);
  MensajeErrorHilo = h->Trabajo.MensajeError;
  ImpresionTerminada = true;
}

// Each test reads its hook when it is run, so an installation made after this declaration still
// counts.
void DeclararGanchosImpresionCobro() {
  DeclararGancho(QStringLiteral("ImpresionCobro"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexImpresion);
    return static_cast<bool>(g_impresion);
  });
  DeclararGancho(QStringLiteral("GenerarURLQRAfip"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexImpresion);
    return static_cast<bool>(g_urlQR);
  });
}
