#pragma once
// The customer of the sale on screen as the documents of that sale print it: the name, address
// and document shown in the sale's header, which the operator may overwrite for one sale without
// touching the customer's row. The sale screen writes them; the checkout and the printing read
// them. Main thread only.

#include <QString>

inline QString NombreClienteVenta;
inline QString DomicilioClienteVenta;
inline QString DocumentoClienteVenta;

// The telephone typed for the sale's delivery; empty when none.
inline QString TelefonoClienteVenta;

// The document a credit note refers to, set by the credit-note commands of the sales history
// and printed on the credit note ("CBTE. ASOC: "): its code ("FCB"), point of sale and number.
struct TComprobanteAsociadoNC {
  QString TipoComprobante;
  int PuntoVenta = 0;
  qint64 Numero = 0;
  QString VentaAsociadaId;  // the listed sale's id (its GUID); the checkout links the return to it
};
inline TComprobanteAsociadoNC ComprobanteAsociadoNC;
