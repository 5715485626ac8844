#pragma once
// The one fallback of an electronic document that got no CAE: the e-invoice thread (its
// RecuperarCAE) and the checkout's e-invoice step (its ResolverComprobanteSinCAE) both call it,
// each with its own parameters, so both follow the same rules.
//
// In this order:
//   1. The reason is logged. With SinContingencia, or a credit note the caller lets fall back to
//      nothing, the result is unresolved and nothing else happens.
//   2. Recovery of this sale's own document, outside offline mode: the authority is checked and
//      logged in to, and its last number read again. Only when the number read before the
//      request (UltimoAutorizado) is known and the current one is exactly one more is that
//      document looked up; it is this sale's when it was processed less than a minute ago and
//      its total is within 1.00 of the sale's. Then its CAE, due date and number are the result.
//      Any failure here goes on to 3; an unknown earlier number means no recovery at all, so
//      another sale's CAE and number are never taken.
//   3. The CAEA of today's fortnight (days 1-15 the first settings, 16 on the second): when the
//      CAEA point of sale is at least 1, that fortnight's code is set and its period setting is
//      today's "YYYYMM", the document is numbered in the CAEA series
//      (SiguienteNumeroComprobanteCAEA) and carries the code and its validity.
//   4. A pending document: "PSP", or "NCP" for a credit note, numbered in its series of the point
//      of sale (SiguienteNumeroComprobante), unless the operator, asked the reason + CR LF +
//      "¿Desea guardar la venta como PSP?", answers anything but Yes (not asked with
//      PSPSinPreguntar).
//
// Main thread only: it writes the status label, pumps messages and may ask the operator. The
// authority's calls block it for their exchange.

#include "checkout/uresultadofe.h"
#include "einvoice/uafip.h"
#include "einvoice/uafipthread.h"

#include <QDate>
#include <QString>
#include <memory>

class IEtiquetaEstado;

// What a credit note may fall back to.
enum class TFallbackNotaCredito {
  Ninguno,  // no recovery and no fallback (the thread: a credit note fails with its error)
  NCP,      // recovery, the CAEA, then "NCP" (the checkout's step)
};

struct TEntradaFallbackFE {
  QString Motivo;           // the reason: logged, and shown above the "PSP" question
  QString TipoComprobante;  // "FCA" ... "NCM"
  int PuntoVenta = 0;       // the sale's point of sale (its "PSP" / "NCP" series and the authority's)
  double Total = 0;         // the sale's gross total, to recognise its document
  bool EsNotaCredito = false;
  TFallbackNotaCredito NotaCredito = TFallbackNotaCredito::Ninguno;
  bool SinContingencia = false;  // no fallback at all
  bool PSPSinPreguntar = false;  // the pending document without asking
  bool ModoOffline = false;      // no recovery (offline mode, the config.json setting)
  // The last number the authority gave before the request; Exito false when it is unknown.
  TFEConsultarUltimoAutorizadoResult UltimoAutorizado;
  IEtiquetaEstado* EtiquetaEstado = nullptr;  // cleared, and "Intentando recuperar CAE en ARCA"
  std::shared_ptr<IServiciosHiloAfip> Servicios;  // empty: ServiciosHiloAfip()
};

struct TResultadoFallbackFE {
  bool Resuelto = false;    // the sale is documented by one of the three ways
  bool Recuperado = false;  // by its own document (recovery)
  bool EsCAEA = false;
  bool EsPSP = false;
  QString TipoComprobante;  // as given, or "PSP" / "NCP"
  int Numero = 0;           // the document number (recovered, or the next of its series)
  QString CAE;              // the recovered CAE, or the CAEA; empty for a pending document
  QString CAEFchVto;        // its due date, or the CAEA's validity
  TFEConsultarUltimoAutorizadoResult UltimoAutorizadoActual;  // the query of the recovery
};

// The fallback, as above. Never raises: a failure of the numbering is logged and leaves the
// sale unresolved.
TResultadoFallbackFE ResolverFallbackFE(const TEntradaFallbackFE& Entrada);

// The fortnight's CAEA settings for a day (AFIPCAEA1Q... for days 1-15, AFIPCAEA2Q... from the
// 16th): true with the code and its validity when the CAEA point of sale (ObtenerPVCAEA) is at
// least 1, the code is set and its period setting is that day's "YYYYMM".
[[nodiscard]] bool CAEAVigente(const QDate& Dia, int& PuntoVentaCAEA, QString& CAEA, QString& Vigencia);
