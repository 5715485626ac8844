#pragma once
// The CAEA: one authorisation code for a whole fortnight, under which a point of sale issues
// documents without reaching the tax authority, and informs them afterwards.
//
// The fortnight's code. After every fresh e-invoicing ticket the login runs PasoCAEAQuincenal
// (installed into InstalarPasoCAEA by InstalarGanchosFacturaElectronica): it makes sure the
// settings hold this fortnight's code, consulting the authority and requesting it when the
// authority has none yet. Each fortnight has three settings, written together and saved to
// config.json at once (on the main thread; a worker queues the save there):
//   days 1 to 15    AFIPCAEA1Q  AFIPCAEA1QFECHA  AFIPCAEA1QVIGENCIA
//   days 16 to end  AFIPCAEA2Q  AFIPCAEA2QFECHA  AFIPCAEA2QVIGENCIA
// the code, its period as yyyymm and the last day it is valid (yyyymmdd, as the authority
// answers it). Both fortnights' settings stay side by side.
//
// Informing. A document issued under a CAEA is reported later with FECAEARegInformativo, one at
// a time, by InformarComprobanteCAEA. Its amounts come from CalcularImportesFE (einvoice/ucae.h),
// the builder of the CAE request, so that an informed document carries what was printed.

#include "checkout/uresultadofe.h"

#include <QDate>
#include <QString>
#include <cstdint>

class TDataSet;

// The fortnight of a day: the period yyyymm as a number (202503 for any day of March 2025) and
// the order, 1 for days 1 to 15 and 2 from the 16th on.
int32_t PeriodoCAEA(const QDate& Dia);
int16_t OrdenCAEA(const QDate& Dia);

// The fortnightly step, run with a fresh e-invoicing ticket. Does nothing when the order's three
// settings are filled and the period setting is today's (Ahora()). Otherwise logs "Obteniendo
// CAEA 1 Quincena..." (or "2"), consults the code (TAFIPFEv1::ConsultarCAEA with the company's
// CUIT) and, when that yields none, requests it (SolicitarCAEA); a code obtained is logged
// ("CAEA: " and the code) and stored with its period and validity in the order's settings, and
// config.json is saved. Failures of the calls are logged, never raised: the login stays
// successful and the settings keep what they held.
void PasoCAEAQuincenal(const QString& Token, const QString& Sign);

// Informs one document issued under a CAEA.
//   TipoComprobante        "FCA" ... "NCM"
//   PtoVta                 the point of sale it was numbered in; -1 means none: nothing is done
//   Renglones              the sale's rows (the columns CalcularImportesFE reads, and
//                          __ValorRG532923: the row's RG 5329/23 perception)
//   Clientes               the customer's row as the dataset's current one (sCUIT, sDocumento,
//                          sCondicionIVA)
//   CAEA                   the code it was issued under
//   FechaHoraGeneracion    the document's local date-time "yyyymmddhhnnss"; may be empty. Its
//                          first eight characters are CbteFch.
//   Respuesta              out: every line of the answer (errors, observations, the result,
//                          Reproceso), each ended by CRLF
//   Numero                 out: the number informed, the authority's last + 1
//   TipoAsociado, PtoVtaAsociado, NumeroAsociado
//                          for NCA, NCB and NCC, the document the credit note cancels (its point
//                          of sale the configured one when 0, its number 1 when 0)
//   Resultado              in and out: cleared first; Aprobado only for the result "A", Mensaje
//                          the answer's lines before the result line, Numero as above.
// Logs in first (IniciarSesionFE, whose exceptions pass; a false result returns). A failed
// query of the last number returns with Aprobado false and no message. Raises, before anything
// is sent, EErrorCliente "El cliente no tiene configurado CUIT / DNI.", CalcularImportesFE's
// EErrorFEOthers and EErrorMontoExcedido "El total de la factura electronica, supera el monto
// maximo configurado.". Every failure of the call or of its answer returns normally with
// Aprobado false, Error true and the reason in Mensaje (logged "Exception al solicitar CAEA: ").
void InformarComprobanteCAEA(const QString& TipoComprobante, int32_t PtoVta, TDataSet& Renglones, TDataSet& Clientes,
                             const QString& CAEA, const QString& FechaHoraGeneracion, QString& Respuesta,
                             int32_t& Numero, const QString& TipoAsociado, int32_t PtoVtaAsociado,
                             int64_t NumeroAsociado, TFEResult& Resultado);
