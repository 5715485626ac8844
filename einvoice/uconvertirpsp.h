#pragma once
// Finishing, after the fact, the sales that were not authorised when they were made: a pending
// sale ("PSP", or its credit-note twin "NCP") becomes an electronic invoice through the
// sale-closing engine, and a sale numbered under a CAEA is informed to the tax authority. Both
// reach the main window through TVentanaPrincipalFE (einvoice/uventanaprincipalfe.h).

#include <QString>
#include <atomic>

// Ask the operator for the customer before converting or informing. Set by the pending-invoicing
// window ("Preguntar Cliente") and by the sales list's conversion command.
extern std::atomic<bool> PreguntarCliente;

// Converts the sale of that id into an electronic invoice; nothing happens when the sale does not
// exist or is not pending. Raises what the closing engine raises (printing errors only outside an
// electronic-invoice point of sale).
void ConvertirPSPaFactura(const QString& IdVenta);

// Informs the CAEA sale of that id. Mensaje is left as it was when there is nothing to do, empty
// on success, and holds the error text otherwise. Raises "No se puede identificar al cliente
// asociado a la venta. idVenta:" + the id when the customer cannot be loaded. Runs on any thread:
// off the main thread the picker never opens.
void InformarCAEAVenta(const QString& IdVenta, QString& Mensaje, bool NoUsado = false);
