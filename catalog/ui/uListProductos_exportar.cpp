// The product list's catalogue export, Rotulex selection and scale files.
#include "catalog/ui/uListProductos.h"

void TfrmListProductos::actExportarProductosExecute() {}
void TfrmListProductos::actSeleccionarDesdeRotulexExecute() {}
void TfrmListProductos::sbExportarBalanzaCSVClick() {}
void TfrmListProductos::sbExportarBalanzaTXTClick() {}
