#pragma once
// The point of sale's client of the Payway terminals API. The program acts as the cash register
// that asks the gateway to put a payment on one of the shop's card terminals, asks the payment's
// state, cancels it, reverses an approved payment (a refund), closes the terminal's batch and
// clears the payments left pending on a terminal.
//
// Class operations only. What the client keeps lives for the whole program: the access token
// (replaced by every token obtained, emptied by a failed request; never logged) and the
// connection ring that only ConsultarPago writes. Every request goes to UrlApiPayway with a new
// HTTP client; while that setting is blank nothing is sent (logged once) and every operation
// fails as below. Every request but the token's carries the token as its bearer, and the
// company's CUITPayway as cuit_cuil.
//
// No operation raises: failures come back as "-1", false, an empty state or a text that begins
// "ERROR: ". Log lines begin "PAYWAY".
//
// A request that acts on the gateway (a payment, a reversal, a batch closing) is sent again only
// when its failure proves it never left (PeticionNoEnviada): a read time-out or a cut answer
// may come after the gateway acted, and a second try would charge or refund twice. Searches,
// status queries and cancellations are tried again on any failure.

#include "checkout/utarjetas.h"
#include "data/currency.h"
#include "payments/core/ucalidadconexion.h"

#include <QString>
#include <QStringList>

class TPayway {
public:
  TPayway() = delete;

  // The gateway's API paths, after UrlApiPayway.
  static constexpr const char* kRutaToken = "/v1/oauth/accesstoken";
  static constexpr const char* kRutaPagos = "/v1/paystore_terminals/terminal_payments/payments";
  static constexpr const char* kRutaReversiones = "/v1/paystore_terminals/terminal_reversals/reversals";
  static constexpr const char* kRutaCierres = "/v1/paystore_terminals/terminal_settlements/settlements";

  // The company's tax id is known, a terminal is named (blanks do not count) and the API has
  // an address.
  static bool PaywayConfigurado();

  // Asks for a token with the installation's client credentials; true when one was obtained
  // (then in PaywayAccessToken). Up to three tries, no pause; an answer without a token ends
  // them (false, the token emptied).
  static bool ObtenerAccessToken();
  // The token last obtained; empty when the last request failed.
  static QString PaywayAccessToken();
  // For tests and for the token's owner: replaces the token.
  static void EstablecerAccessToken(const QString& Token);

  // Puts a payment of Importe (already rounded to two decimals) in Cuotas instalments on the
  // terminal PaywayTerminalID, by the operation method "CARD" or "QR_CODE". The payment's id, or
  // "-1" when none was created.
  static QString CrearPago(const QString& MetodoOperacion, int Cuotas, double Importe);

  // The payment's state: true when approved ("CONFIRMED" or "APPROVED"; Estado "APPROVED"),
  // false otherwise with Estado "RECHAZADO" for "DECLINED" or "ERROR" and empty while pending.
  // ImporteRecibido is always 0 (the answer carries no amount). Resultado takes the gateway's
  // own state, the terminal, the batch (three digits at least) and the receipt (four), each
  // field read on its own so that one bad field leaves the others. Writes the connection ring.
  static bool ConsultarPago(const QString& IdPago, Currency& ImporteRecibido, QString& Estado,
                            TResultMediosDePago& Resultado);

  // Asks the gateway to undo the payment; true when it reports it undone ("UNDONE" or
  // "AUTOMATIC_UNDONE").
  static bool CancelarPago(const QString& IdPago);

  // Cancels every payment the terminal (empty: PaywayTerminalID) left pending in the last day,
  // page by page, and gives the operation's log, which ends with a summary.
  static QStringList CancelarPagosPendientes(const QString& Terminal = QString());

  // Reverses an approved payment: "OK: " + the reversal's payment id, "ERROR: " + the reason,
  // or "UNKNOWN_RESPONSE: " + the answer. TextoMenu empty: "Reversal Mostrova"; Terminal empty:
  // PaywayTerminalID; Referencia is sent only when not empty.
  static QString Reversar(const QString& IdPago, const QString& TextoMenu, int Copias, const QString& Terminal,
                          const QString& Referencia);

  // Closes the terminal's batch (empty: PaywayTerminalID), printing its receipt or not: "OK: " +
  // the settlement id, "ERROR: " + the reason, or "UNKNOWN_RESPONSE: " + the answer.
  static QString CierreDeLote(const QString& Terminal, bool ImprimirComprobante);

  // The client's connection ring and its percentage, recomputed.
  static TCalidadConexion& Calidad();
  static double CalcularCalidadConexion();
};
