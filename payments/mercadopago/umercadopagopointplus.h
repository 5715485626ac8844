#pragma once
// The Mercado Pago orders API of the Point Plus and Point Smart card terminals: the account's
// terminals, a terminal switched to the mode in which the point of sale drives it, a payment order
// sent to a terminal, its state followed, the order cancelled and refunded.
//
// TMercadoPagoPointPlusReal is the client the settings window and the payment window reach through
// TMercadoPagoPointPlus (settings/uproveedorespago.h); the order operations only the Point Plus
// wait window's worker uses are class operations. Every request carries the bearer token of
// TMercadoPagoPointPlus::AccessToken, which each caller sets from the company's mpAccess_token
// before calling, and, but for the cancellation, the platform identifier (MercadoPagoPlatformId,
// when set). The creation, the cancellation and the refund carry a new X-Idempotency-Key each.
//
// No operation raises. Log lines begin with "Mercado Pago Point Plus/Smart", "MP POINT" or
// "Error al pasar a modo PDV el MP Point" and never carry the token.
//
// Every request goes to UrlPointMercadoPago (settings/variables_configuracion.h); while it is
// blank the client is not configured and sends nothing.
//
// An order created or a refund asked is never sent twice by the client: when its answer is lost
// the caller finds false, and the order left on the terminal is cancelled by the next payment
// (paymentIntentId holds it).

#include "checkout/utarjetas.h"
#include "data/currency.h"
#include "payments/core/ucalidadconexion.h"
#include "settings/uproveedorespago.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the service answered to an order sent.
struct TOrdenPointPlus {
  bool Creada = false;
  QString IdOrden;           // the answer's id (also written into paymentIntentId)
  QString Error;             // the service's first error message, or the failure's text
  bool SinConexion = false;  // the service's host name was not resolved
};

class TMercadoPagoPointPlusReal : public TMercadoPagoPointPlus {
public:
  static inline const QString kNinguna = QStringLiteral("<Ninguna>");
  // The page size of the terminal list: a page this full is followed by the next one.
  static constexpr int kTamanoPagina = 50;
  // The text CambiarModoOperacion gives when the service answers 400.
  static inline const QString kErrorYaAsociado = QStringLiteral("Este punto de venta ya tiene asociado otro point.");

  // "<Ninguna>" followed by the account's terminals, in the text order of their ids, the three
  // lists in step (index i of each is the same terminal). False when a page fails; the lists are
  // then left as they were.
  bool ObtenerTerminales(QStringList& Terminales, QStringList& PosExternos, QStringList& PosIds) override;
  // PATCH "terminals/v1/setup": true when the answer gives the terminal in that mode. Refused
  // with 400: Error is kErrorYaAsociado; any other refusal leaves it empty.
  bool CambiarModoOperacion(const QString& Terminal, const QString& Modo, QString& Error) override;
  // ReembolsarOrden of the order; the amount is not sent (the service refunds the whole order).
  // False with a Spanish text in Error.
  bool Reembolsar(const QString& IdPago, double Importe, QString& Error) override;

  static bool Configurado();

  // POST "v1/orders" for the amount (sent as a text with two decimals) on the terminal, under the
  // reference and the ticket number. Sent once.
  static TOrdenPointPlus CrearOrden(const QString& Terminal, const QString& Referencia, double Importe,
                                    const QString& NumeroTicket);
  // GET "v1/orders/<id>" with its outcome in the ring (a 429 leaves the ring as it was). State
  // is the answer's status in upper case (empty when not read); IdLeido the id asked; Recibido
  // the order's first payment amount (0 when absent). Nothing is sent for a blank id.
  static void ConsultarEstadoOrden(const QString& IdOrden, QString& Estado, QString& IdLeido, Currency& Recibido);
  // GET "v1/orders/<id>" with its outcome in the ring (a 429 counts bad). The terminal and the
  // ticket number go into Resultado always; the card, the instalments, the state and the amount
  // only while VentanaVisible answers true (empty: always), so nothing is read for a window gone.
  // True with Estado "APPROVED" (and IdOrden the answer's id) for an order approved, finished or
  // processed; false with "RECHAZADO" for any other state read, with Estado empty when none was.
  static bool ConsultarOrden(QString& IdOrden, Currency& Recibido, TResultMediosDePago& Resultado, QString& Estado,
                             const std::function<bool()>& VentanaVisible = {});
  // POST "v1/orders/<id>/cancel" up to three times, 1,000 ms apart, while less than 10,000 ms
  // have passed on the clock since the first: true once cancelled, or once the service says the
  // order does not exist. False for a blank id.
  static bool CancelarOrden(const QString& IdOrden);
  // POST "v1/orders/<id>/refund": true when the answer says "refunded". Sent once.
  static bool ReembolsarOrden(const QString& IdOrden, QString* Error = nullptr);

  // The client's connection ring (slots 0 at program start) and its percentage.
  static TCalidadConexion& Calidad();
  // Each Point Plus payment starts with its ring at -1, the counter and the percentage at 0.
  static void ReiniciarCalidadConexion();
  static double CalcularCalidadConexion();
};
