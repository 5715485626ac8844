// The sales tab of the main window: the list, its filters, its detail pages and exports.

#include "app/umain.h"

#include "backoffice/ui/upestanaventas.h"
#include "backoffice/uventas.h"

void TfrmMain::CrearVentas() { InstalarComandosVentas(); }

void TfrmMain::MostrarVentas(const QString&) {}
void TfrmMain::btnMostrarVentasClick() { MostrarVentas(); }
void TfrmMain::dssqlqyVentasDataChange() {}
void TfrmMain::actExportarVentasExecute() {}
void TfrmMain::actExportarVentasItemsExecute() {}
