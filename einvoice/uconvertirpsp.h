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
//
// The sale is rebuilt in an engine over the main window's tables (none installed: nothing is
// converted, and that is logged): the customer picked ("Cliente para " + type-point-number) when
// PreguntarCliente is set, else the default customer; an "Eventual" customer or a cancelled
// picker converts nothing. The e-invoice step runs without any fallback: a sale that gets no CAE
// stays pending and the failure is raised. The operation kind is the main window's
// (TipoOperacion), except that a "PSP" is always converted as a sale and an "NCP" as a credit
// note. The saved rows are rewritten in one transaction (TCobrarVenta::ActualizarVentaConvertida);
// when that fails after the authority issued the document, the authorisation is kept for this
// sale and its next conversion in this run takes it instead of asking for another (after a
// restart, the e-invoice thread recognises the authority's unstored document the same day).
// Always at the end: the main window's sale and form are cleared.
void ConvertirPSPaFactura(const QString& IdVenta);

// Informs the CAEA sale of that id. Mensaje is left as it was when there is nothing to do, empty
// on success, and holds the error text otherwise. Raises "No se puede identificar al cliente
// asociado a la venta. idVenta:" + the id when the customer cannot be loaded. Runs on any thread:
// off the main thread the picker never opens.
//
// Nothing to do: the sale is missing, Ventas lacks idPVCAEA or fCAEAInformado, its idPVCAEA is 0
// or it was informed already. At an electronic-invoice point of sale (iTipo 3) an older sale of
// the same CAEA point of sale still pending gives "Hay CAEA sin informar con fechas anteriores,
// anule esas ventas o informelas primero." and nothing is sent. The document is informed with
// the amounts it was printed with (internal taxes, IIBB, the VAT and the RG 5329/23 perceptions
// where VentasItems holds them); once approved the sale is marked informed (fCAEAInformado, now
// in UTC, UpdatedOn null) and takes the number the authority gave. A failure gives "Error al
// informar CAEA " + the authority's text. At other points of sale nothing is sent.
void InformarCAEAVenta(const QString& IdVenta, QString& Mensaje, bool NoUsado = false);

// The item selection of both routines: the product's code (two blanks without a product), with
// ConEAN its sEAN, the product's name or the line's own concept as sProducto, its sTipoProducto
// ("S" when missing), the name as sNombre and every column of the item, from VentasItems
// left-joined to Productos, for that sale (quoted), by idNumLinea.
QString SentenciaItemsVentaPendiente(const QString& IdVenta, bool ConEAN);

// The texts of the informing.
inline const QString rshaycaeasininformardefechasanteriores =
    QStringLiteral("Hay CAEA sin informar con fechas anteriores, anule esas ventas o informelas primero.");
inline const QString rserroralinformarcaea = QStringLiteral("Error al informar CAEA ");
