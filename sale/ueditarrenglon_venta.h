#pragma once
// The line editor and the sale: the editor's state filled from a line before it opens, the
// add-on lines of the sale rebuilt when it is accepted, and what was accepted written back into
// the line. The window (TfrmEditarRenglon) and the main window's double-click call these; tests
// run them over the counter fixture without a window. Main thread only.

#include "sale/ueditarrenglon_estado.h"

#include <functional>

class TMostradorVenta;

// Which section buttons the caller shows, with the editor's values taken from the line (the
// double-click's preparation). NuevoRenglon: the adding routine asked for the opening, so the
// accept button reads "AGREGAR". Raises the database failure of the product's bounds.
void PrepararEditorDesdeRenglon(TEstadoEditarRenglon& Editor, TRengVentas& Renglon, TMostradorVenta& Mostrador,
                                bool NuevoRenglon);

// The accept's rebuild of the add-on lines: every add-on line of the edited line leaves the sale
// (its row deleted between the order hooks), the edited line's nested rows are emptied, and each
// chosen add-on not marked deleted is added again as many times as its quantity (at least once),
// marked as an add-on of the edited line; then the add-on lines are hung under their parents and
// the chosen list emptied. Productos' filter is switched off meanwhile and restored after.
// ProcesarMensajes runs before each add (empty: nothing). Raises the failures of the adding.
void ReconstruirAdicionales(TMostradorVenta& Mostrador, TEstadoEditarRenglon& Editor,
                            const std::function<void()>& ProcesarMensajes = {});

// The accepted values written into the line: price, discount and quantity when they changed (the
// line may refuse a lower quantity), the comment with the row's sNombre ("name (comment)"), then
// the recompute, the promotions and the customer display. Raises the line's setters' failures.
void EscribirEdicionEnRenglon(const TEstadoEditarRenglon& Editor, TRengVentas& Renglon, TMostradorVenta& Mostrador);
