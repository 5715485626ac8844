#pragma once
// The sale document on an ESC/POS ticket printer: a ticket "NO VALIDO COMO FACTURA", an
// invoice or credit note with its CAE (or CAEA) and QR, or the Panama variant of an electronic
// invoice.
//
// The arguments (TArgumentosComprobanteESCPOS, checkout/uimpresioncobro.h) are the document's in
// their fixed order, the printer apart; the datasets are positioned by the caller (the customer
// on the sale's customer, the sellers on its seller), the lines are walked from the first. A
// missing column raises the dataset's field error (sDocumento of the customer is optional).

#include "checkout/uimpresioncobro.h"
#include "printing/uimpresion.h"

#include <QString>

// The whole document, logged as printed text. An empty list when the point-of-sale type is zero
// or less.
TListaTrabajo ArmarComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A);
// Builds and sends ("Comprobante" / "Mostrova - Documento"); nothing for "<Ninguna>". A local
// job's failure raises.
void ImprimirComprobanteESCPOS(const TArgumentosComprobanteESCPOS& A, const QString& Impresora);
