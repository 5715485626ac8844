#pragma once
// The e-invoice thread: one sale's CAE obtained on a worker while the checkout's main thread
// waits, pumping messages. It checks that the authority (ARCA) answers, logs in, reads the last
// authorised number of the point of sale and document type and requests the CAE, up to five
// times. When that fails, the one fallback routine (einvoice/ufallbackfe.h) runs on the main
// thread: recovery of this sale's own document, the fortnight's CAEA, a pending "PSP".
//
// Use (the checkout's e-invoice step, on the main thread):
//   auto hilo = std::make_unique<TAfipThread>();         // 4 MiB stack, not started
//   hilo->EsNotaCredito = ...; hilo->TipoDoc = ...;      // the inputs below
//   hilo->CopiarEntradas(*Renglones, *Clientes);         // copies: the worker reads only these
//   hilo->AlTerminar = [this](TAfipThread& h) { ... };   // on the main thread, after the run
//   Motor.HiloAfip = std::move(hilo); ...->start();
//   // wait: a local event loop of at least 4000 ms, and until AlTerminar has run
// A finished thread is never restarted: each request takes a new one. The object is not freed
// when it ends; its owner frees it after AlTerminar (wait() first).
//
// One document at a time. The thread takes the program's one printing-or-invoicing flag
// (ImpresionEnCurso, data/globales_impresion.h) with TomarImpresionEnCurso() before its first
// request, in one atomic step, and clears it when its request is over; a flag already held is
// left to its owner and the request is refused ("Ya se esta realizando una Factura Electrónica o
// Imprimiendo. Intente mas tarde.", then the fallback).
//
// Threads. Execute runs on the worker and reads only its own fields, the copies of the lines and
// of the customer's row, and the program-wide settings. Everything that touches a window (the
// status label, the "PSP" question) and the whole of RecuperarCAE run on the main thread through
// EnHiloPrincipal (data/globales_utilidades.h), which waits for it.

#include "checkout/uresultadofe.h"
#include "data/currency.h"
#include "einvoice/uafip.h"
#include "einvoice/ucae.h"
#include "sale/uventaencurso.h"

#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class IEtiquetaEstado;
class TDataSet;
class TMemTable;

// --- The authority's calls of the thread ---------------------------------------------------------
// The five calls the thread and its fallback make go through this interface, so tests can raise
// every failure class of the request. The default (ServiciosHiloAfipPorDefecto) is the e-invoicing
// core: TAFIPFEv1::FEDummy, IniciarSesionFE, TAFIPFEv1::UltimoComprobanteAutorizado with the
// current TokenFE / SignFE, SolicitarCAE (einvoice/ucae.h) and RecuperarDocumentoAutorizado.
// Every call may run on the worker or on the main thread; an implementation keeps no state that
// two threads share unguarded.
class IServiciosHiloAfip {
public:
  virtual ~IServiciosHiloAfip() = default;
  // The service check: true when answered, each flag true when its server answered "OK". Never
  // raises.
  [[nodiscard]] virtual bool FEDummy(bool& AppServer, bool& AuthServer, bool& DbServer) = 0;
  // The e-invoicing login: IniciarSesionFE's result and exceptions (EErrorKeyCrt,
  // EErrorTokenSign).
  [[nodiscard]] virtual bool IniciarSesionFE() = 0;
  // The last authorised number; failure is Resultado.Exito false. Never raises.
  virtual void UltimoComprobanteAutorizado(int64_t CUIT, int32_t PtoVta, const QString& TipoComprobante,
                                           TFEConsultarUltimoAutorizadoResult& Resultado) = 0;
  // SolicitarCAE of einvoice/ucae.h, with the same arguments, results and exceptions
  // (MostrarMensajes is always false here). Resultado.Error set on return asks for another
  // attempt.
  virtual void SolicitarCAE(const QString& TipoComprobante, TDataSet& Renglones, TDataSet& Clientes, int32_t CbteTipo,
                            int32_t PtoVta, int32_t UltimoNumero, int64_t NumeroAsociado, Currency PercepcionRG5329,
                            const QString& DocumentoComprador, TFEResult& Resultado) = 0;
  // One authorised document as the authority holds it (RecuperarDocumentoAutorizado): true when
  // it answered it as authorised with a CAE. Never raises.
  [[nodiscard]] virtual bool ConsultarComprobante(int32_t PtoVta, const QString& TipoComprobante, int32_t Numero,
                                                  TDocumentoAutorizadoFE& Documento) = 0;
};

// The e-invoicing core's implementation.
std::shared_ptr<IServiciosHiloAfip> ServiciosHiloAfipPorDefecto();
// The implementation a new TAfipThread takes, and the engine's fallback uses: the installed one,
// else the default. Tests install theirs to raise a failure the fake authority cannot produce; an
// empty pointer restores the default.
std::shared_ptr<IServiciosHiloAfip> ServiciosHiloAfip();
void InstalarServiciosHiloAfip(std::shared_ptr<IServiciosHiloAfip> Servicios);

// The availability check: FEDummy up to three times, a failed call repeated at once; the first
// call answered decides, true only when all three servers report OK. False when none is answered.
[[nodiscard]] bool ServicioFEDisponible(IServiciosHiloAfip& Servicios);

// The receiver of a document as the CAE request sends it: the typed buyer document (96 and its
// number), a valid CUIT of the customer (80), the customer's document of 4 characters or more
// (96); the placeholder numbers of a final consumer as none ("99 0"). Written "<DocTipo> <DocNro>";
// empty when the customer cannot be identified. Reads the dataset's current row; never raises.
QString CompradorFE(TDataSet& Clientes, const QString& DocumentoCliente);

// Whether an approval kept by the sale (TVentaEnCurso::AutorizacionSinGuardar) is this charge's:
// the same document type, point of sale and receiver, and the same total to the cent.
[[nodiscard]] bool AutorizacionCorresponde(const TVentaEnCurso::TAutorizacionSinGuardar& Guardada,
                                           const QString& TipoComprobante, int PuntoVenta, const QString& Comprador,
                                           double Total);

// --- The thread ----------------------------------------------------------------------------------

class TAfipThread : public QThread {
  Q_OBJECT
public:
  // Not started; a stack of 4 MiB; the services of ServiciosHiloAfip().
  TAfipThread();
  ~TAfipThread() override;

  // --- Fields (in = set before the start, out = read in AlTerminar) ---
  TFEConsultarUltimoAutorizadoResult UltimoAutorizado;        // out: the last number read before the request
  TFEConsultarUltimoAutorizadoResult UltimoAutorizadoActual;  // the same query again, during recovery
  TFEResult Resultado;         // out: the last request's result (Aprobado, Error, CAE, CAEFchVto, Numero)
  bool EsNotaCredito = false;  // in: the engine's TipoOperacion is 1 or 2: neither recovery nor fallback
  Currency OtrasPercepciones;  // in: the engine's TotalPercepcionIVA, passed on to the request
  bool EsPSP = false;          // in/out: the sale became a pending "PSP" document
  bool EsCAEA = false;         // in/out: the sale was numbered under the CAEA
  bool SinContingencia = false;  // in: no recovery and no fallback (the conversion of pending sales)
  bool PSPSinPreguntar = false;  // in: "PSP" without asking (the test sale, the HTTP routes)
  QString TipoDoc;               // in/out: "FCA" ... "NCM"; "PSP" after that fallback
  std::unique_ptr<TMemTable> Renglones;  // in: a copy of the sale lines (CopiarEntradas)
  std::unique_ptr<TMemTable> Clientes;   // in: a copy of the customer's row, as its current one
  int64_t NumeroAsociado = 0;  // in: the number of the invoice a credit note cancels
  double Total = 0;            // in: the sale's gross total, to recognise its own document
  int Numero = 0;              // in/out: the authorised number, or the next number of the CAEA or "PSP" series
  QString idPV;                // in: the engine's PuntoVenta (the point of sale, as text)
  QString MensajeError;        // out: the operator's text of the failure handled
  bool Resuelto = false;       // out: a failure was resolved by recovery or a fallback
  QString MensajeExcepcion;    // out: the text that ended the run; empty when it ended normally
  IEtiquetaEstado* EtiquetaEstado = nullptr;  // in: the status label (main thread only); may be none

  // --- Beyond the fields above ---
  QString DocumentoCliente;  // in: the buyer document typed for this sale (the engine's); empty when none
  // in: the approval the sale kept from a charge whose save failed (TVentaEnCurso's). When it is
  // this charge's (AutorizacionCorresponde), it is the result and no request is sent; otherwise
  // it is logged as a document without a sale (RegistrarAutorizacionSinVenta) and the next number
  // is asked for.
  std::optional<TVentaEnCurso::TAutorizacionSinGuardar> AutorizacionGuardada;
  // out: the result was adopted without a request of this run: the kept approval, or a document
  // the authority holds that no sale stored (DocumentoAutorizadoSinGuardar) and that is this
  // sale's (its total within 0.01, its receiver and its processing day).
  bool Reutilizado = false;
  // The termination handler: queued to the thread that created this object (the main thread)
  // when the run has ended (QThread::finished), so a waiting owner must pump messages until it
  // has run. The engine copies the outputs here; a non-empty MensajeExcepcion is then raised by
  // the engine when its wait returns, never inside the handler.
  std::function<void(TAfipThread& Hilo)> AlTerminar;
  // The authority's calls (ServiciosHiloAfip() at Create).
  std::shared_ptr<IServiciosHiloAfip> Servicios;

  // Renglones := a copy of every row of the lines, Clientes := a copy of the customer's current
  // row (CopiarDataSet, CopiarRegistroADataSetMemoria); call before the start, on the main thread.
  void CopiarEntradas(TDataSet& RenglonesVenta, TDataSet& ClientesVenta);

  // The approval to keep in the sale until its save commits (TVentaEnCurso::AutorizacionSinGuardar):
  // after a run ended with Resultado approved and a 14-character CAE, or under the CAEA; none
  // after a "PSP", an error or a CAE the engine must refuse.
  std::optional<TVentaEnCurso::TAutorizacionSinGuardar> AutorizacionParaGuardar() const;

  // Recovery and fallback of the failure in MensajeError (the one routine, einvoice/ufallbackfe.h):
  // reads MensajeError, sets Resuelto and, when resolved, Resultado's CAE, CAEFchVto and Numero,
  // Numero, EsCAEA, EsPSP and TipoDoc. Always run on the main thread (Execute calls it through
  // EnHiloPrincipal). Never raises.
  void RecuperarCAE();
  // On the main thread: empties the status label's caption and lets pending messages run.
  void LimpiarEstado();
  // ::ServicioFEDisponible over this thread's services.
  [[nodiscard]] bool ServicioFEDisponible();

protected:
  // Execute; every failure ends in MensajeExcepcion, never out of the thread.
  void run() override;

private:
  void Execute();
  // One failed attempt of the request loop, by the failure's class (the failure table).
  void ManejarFallo(const std::exception& Fallo, int Intento);
  // The adoption before the first request: the kept approval or the authority's unstored document.
  bool ReutilizarAutorizacionGuardada();
  bool RecuperarDocumentoSinGuardar();
  // RecuperarCAE on the main thread; raises MensajeError's text (the given one) when unresolved.
  void RecuperarOLanzar(const QString& TextoError);
  // Clears ImpresionEnCurso when this run set it; a flag another operation holds stays.
  void SoltarBandera();
  bool m_tomoBandera = false;  // this run set ImpresionEnCurso
};
