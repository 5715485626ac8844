#pragma once
// The BIND QR API for one till of one merchant: the till's static QR code, a pending sale order
// for an amount, the payment notifications of that order, the order withdrawn, and the chargeback
// of a payment with its notifications. The customer scans the till's code with a wallet and pays
// the order that is pending on that till.
//
// Every request goes to UrlApiBind and carries the installation's identity: the entity
// (BindEntidad), the application (BindAplicacion) and the subscription key (BindClaveSuscripcion).
// While the address or the entity is blank the client is not configured and sends nothing.
//
// No operation raises: a failure is false or an empty text, logged. Every log line begins with
// "QR BIND; " and never carries the subscription key. The sale's worker and the wait window's
// cancel use one instance from two threads: its fields are guarded.

#include "settings/uproveedorespago.h"

#include <QMutex>
#include <QString>
#include <atomic>

// The last notification read (of a payment or of a chargeback).
struct TNotificacionBind {
  QString IdTransaccion;
  QString Estado;  // "acreditado" once a payment is credited, "DEVUELTA" once refunded
  double Importe = 0;
};

class TQRBindReal : public TQRBind {
public:
  TQRBindReal(const QString& CodigoCaja, const QString& Comercio);

  // The address and the entity are set.
  static bool Configurado();

  const QString& CodigoCaja() const { return m_codigoCaja; }
  const QString& Comercio() const { return m_comercio; }
  // The sale order (or chargeback) created last; -1 until one is.
  qint64 IdOrdenVenta() const { return m_idOrdenVenta.load(); }
  QString CodigoQR() const;
  TNotificacionBind Ultima() const;

  // GET of the till's static code: true when an answer with its code was read.
  bool generacionQREstatico();
  // POST of a pending sale order for the amount: true when the answer gave its id.
  bool crearOrdenDeVentaCerradaPendiente(double MontoTotal);
  // PATCH of the till's payment notifications for the current order: true when a notification of
  // this order was read (one of another order is discarded).
  bool consultarNotificacionesDeVenta();
  // DELETE of the current order: true on 204. Without an order nothing is sent.
  bool darDeBajaOrdenDeVenta();

  // The chargeback of a payment (its transaction id); false with the reason when refused.
  bool crearContracargo(const QString& IdPago, double Importe, QString& Error) override;
  // The state of that chargeback's last notification; empty while none came or on failure.
  QString consultarNotificacionesDeContracargo(const QString& IdPago) override;

  // A number as the API takes it: two decimals at most, "." as the separator, whatever the locale.
  static QString TextoImporte(double Importe);

private:
  void Guardar(const TNotificacionBind& n);

  const QString m_codigoCaja;
  const QString m_comercio;
  std::atomic<qint64> m_idOrdenVenta{-1};
  mutable QMutex m_cerrojo;
  TNotificacionBind m_ultima;
  QString m_codigoQR;
};
