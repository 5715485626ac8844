// The e-invoice step's request: the thread started on copies of the sale, the wait that keeps the
// windows alive, the completion handler and the engine's fallback.
#include "checkout/ucobrarventa.h"
#include "data/globales_impresion.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "einvoice/uafipthread.h"
#include "einvoice/ufallbackfe.h"
#include "einvoice/upasofe.h"
#include "einvoice/upasofe_interno.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int kEsperaMinimaMs = 4000;
// While the thread has not ended, the wait wakes this often to see whether it did.
constexpr int kVigiliaMs = 50;

bool EsOperacionNotaCredito(const TCobrarVenta& M) { return M.TipoOperacion == 1 || M.TipoOperacion == 2; }

// Keeps an approval in the sale until its save commits. A different approval kept before is a
// document the authority holds that no sale will carry: logged as such.
void GuardarAutorizacion(TVentaEnCurso* Venta, const TVentaEnCurso::TAutorizacionSinGuardar& Nueva) {
  if (!Venta) return;
  if (Venta->AutorizacionSinGuardar) {
    const auto& previa = *Venta->AutorizacionSinGuardar;
    if (previa.CAE != Nueva.CAE || previa.Numero != Nueva.Numero || previa.EsCAEA != Nueva.EsCAEA)
      Venta->DescartarAutorizacionSinGuardar();
  }
  Venta->AutorizacionSinGuardar = Nueva;
}

// Pumps the main thread's events until the flag is set; a thread that ended without its
// completion having run ends the wait too (its events are let through once more first). The
// completion is queued to the thread's object before the thread reads as finished, so it is
// delivered directly then: one pass of the event loop may dispatch other sources first and leave
// it queued, and the request would read as unanswered.
void EsperarTerminacion(const bool& Terminado, QThread& Hilo) {
  QEventLoop bucle;
  QTimer vigilia;
  vigilia.setInterval(kVigiliaMs);
  vigilia.start();
  while (!Terminado) {
    if (Hilo.isFinished()) {
      QCoreApplication::sendPostedEvents(&Hilo, QEvent::MetaCall);
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      break;
    }
    bucle.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace

void TFacturaElectronicaCobro::SolicitarCAE() {
  TCobrarVenta& m = Motor;
  m_estado->UltimoAutorizado = {};
  m_estado->HayErrorTrasTerminar = false;
  m_estado->ErrorTrasTerminar.clear();
  m.MensajeErrorHilo.clear();
  if (!m.Renglones || !m.Clientes)
    throw Excepcion(QStringLiteral("Error de Factura Electrónica: la venta no tiene renglones o cliente."));

  // An approval kept by a charge of this sale whose save failed serves this charge when it is
  // this charge's (type, point of sale, receiver, total to the cent): no request at all, not even
  // in offline mode. One that no longer fits (a line added meanwhile) is a document without a
  // sale: logged, and a new number is asked for.
  if (m.Venta && m.Venta->AutorizacionSinGuardar) {
    const TVentaEnCurso::TAutorizacionSinGuardar a = *m.Venta->AutorizacionSinGuardar;
    if (AutorizacionCorresponde(a, m.TipoComprobante, m.PuntoVenta.toInt(), CompradorFE(*m.Clientes, m.DocumentoCliente),
                                m.Total.ADouble())) {
      EscribirLog(QStringLiteral("FE Reutilizando la autorización de esta venta: ") + a.TipoComprobante +
                  QLatin1Char(' ') + QString::number(a.PuntoVenta) + QLatin1Char(' ') + QString::number(a.Numero) +
                  QStringLiteral(" CAE ") + a.CAE);
      m.ResultadoFE.Aprobado = true;
      m.ResultadoFE.Error = false;
      m.ResultadoFE.CAE = a.CAE;
      m.ResultadoFE.CAEFchVto = a.CAEFchVto;
      m.ResultadoFE.Numero = a.Numero;
      m.NumeroComprobante = a.Numero;
      m.EsCAEA = a.EsCAEA;
      m.AfipTerminado = true;
      VerificarCAE();
      CompletarDatosQR();
      return;
    }
    m.Venta->DescartarAutorizacionSinGuardar();
  }

  if (offline) {
    EscribirLog(QStringLiteral("Modo Offline, se OMITE hacer factura electronica"));
    VerificarModoOffline();
    VerificarCAE();
    CompletarDatosQR();
    return;
  }

  // Each request gets a new thread; the one made at Create is never started, and a finished one
  // is not restarted.
  if (m.HiloAfip) {
    m.HiloAfip->wait();
    m.HiloAfip.reset();
  }
  auto hilo = std::make_unique<TAfipThread>();
  m.AfipTerminado = false;
  hilo->EsNotaCredito = EsOperacionNotaCredito(m);
  hilo->OtrasPercepciones = m.TotalPercepcionIVA;
  hilo->SinContingencia = m.SinContingencia;
  hilo->PSPSinPreguntar = m.VentaDePrueba || m.Desatendido;
  hilo->TipoDoc = m.TipoComprobante;
  // The worker reads copies: the main thread keeps painting (and may change) the sale's tables
  // while it pumps messages.
  hilo->CopiarEntradas(*m.Renglones, *m.Clientes);
  hilo->NumeroAsociado = m.NumeroAsociado;
  hilo->Total = m.Total.ADouble();
  hilo->idPV = m.PuntoVenta;
  hilo->EsCAEA = m.EsCAEA;
  hilo->EsPSP = m.EsPSP;
  hilo->Numero = m.NumeroComprobante;
  hilo->EtiquetaEstado = m.EtiquetaEstado;
  hilo->DocumentoCliente = m.DocumentoCliente;
  hilo->AlTerminar = [this](TAfipThread&) { AlTerminarAfip(); };
  TAfipThread& h = *hilo;
  m.HiloAfip = std::move(hilo);
  // Read before the start: the thread takes the flag itself as soon as it runs.
  const bool imprimiendo = ImpresionEnCurso;
  h.start();
  if (!imprimiendo && m.EtiquetaEstado) {
    m.EtiquetaEstado->SetCaption(QStringLiteral("Solicitando Aprobación en ARCA"));
    m.EtiquetaEstado->Repaint();
  }
  EsperarProcesando(kEsperaMinimaMs);
  EsperarTerminacion(m.AfipTerminado, h);
  h.wait();
  if (!m.AfipTerminado)
    throw Excepcion(QStringLiteral("Error de Factura Electrónica: la solicitud terminó sin respuesta."));
  if (!m.MensajeErrorHilo.isEmpty()) throw Excepcion(m.MensajeErrorHilo);
  if (m_estado->HayErrorTrasTerminar) throw Excepcion(m_estado->ErrorTrasTerminar);
}

void TFacturaElectronicaCobro::AlTerminarAfip() {
  TCobrarVenta& m = Motor;
  auto* hilo = dynamic_cast<TAfipThread*>(m.HiloAfip.get());
  if (!hilo) {
    m.AfipTerminado = true;
    return;
  }
  const TFEResult& r = hilo->Resultado;
  m.ResultadoFE.Aprobado = r.Aprobado;
  m.ResultadoFE.Error = r.Error;
  m.ResultadoFE.CAE = r.CAE;
  m.ResultadoFE.CAEFchVto = r.CAEFchVto;
  m.ResultadoFE.Numero = r.Numero;
  m.ResultadoFE.MensajeError = r.MensajeError;
  m.EsPSP = hilo->EsPSP;
  m.EsCAEA = hilo->EsCAEA;
  m.NumeroComprobante = hilo->Numero;
  m.TipoComprobante = hilo->TipoDoc;
  m.MensajeErrorHilo = hilo->MensajeExcepcion;
  m_estado->UltimoAutorizado = hilo->UltimoAutorizado;
  // The authority's approval outlives a failed save: a retry of this sale takes it.
  if (const auto aprobada = hilo->AutorizacionParaGuardar()) GuardarAutorizacion(m.Venta, *aprobada);
  m.AfipTerminado = true;
  if (!m.MensajeErrorHilo.isEmpty()) return;
  try {
    VerificarModoOffline();
    VerificarCAE();
    CompletarDatosQR();
  } catch (const std::exception& e) {
    m_estado->HayErrorTrasTerminar = true;
    m_estado->ErrorTrasTerminar = MensajeDe(e);
  }
}

bool TFacturaElectronicaCobro::ResolverComprobanteSinCAE(const QString& Motivo) {
  TCobrarVenta& m = Motor;
  TEntradaFallbackFE e;
  e.Motivo = Motivo;
  e.TipoComprobante = m.TipoComprobante;
  e.PuntoVenta = m.PuntoVenta.toInt();
  e.Total = m.Total.ADouble();
  e.EsNotaCredito = EsOperacionNotaCredito(m);
  e.NotaCredito = TFallbackNotaCredito::NCP;
  e.SinContingencia = m.SinContingencia;
  e.PSPSinPreguntar = m.VentaDePrueba || m.Desatendido;
  e.ModoOffline = offline;
  e.UltimoAutorizado = m_estado->UltimoAutorizado;
  e.EtiquetaEstado = m.EtiquetaEstado;
  const TResultadoFallbackFE r = ResolverFallbackFE(e);
  if (!r.Resuelto) return false;
  m.EsCAEA = r.EsCAEA;
  m.EsPSP = r.EsPSP;
  m.TipoComprobante = r.TipoComprobante;
  m.NumeroComprobante = r.Numero;
  m.ResultadoFE.CAE = r.CAE;
  m.ResultadoFE.CAEFchVto = r.CAEFchVto;
  m.ResultadoFE.Numero = r.Numero;
  if (r.Recuperado) {
    m.ResultadoFE.Aprobado = true;
    TVentaEnCurso::TAutorizacionSinGuardar a;
    a.CAE = r.CAE;
    a.CAEFchVto = r.CAEFchVto;
    a.Numero = r.Numero;
    a.TipoComprobante = r.TipoComprobante;
    a.PuntoVenta = e.PuntoVenta;
    a.Comprador = m.Clientes ? CompradorFE(*m.Clientes, m.DocumentoCliente) : QString();
    a.Total = m.Total;
    GuardarAutorizacion(m.Venta, a);
  }
  return true;
}
