// The product list's barcode labels and shelf price labels.
#include "catalog/ui/uListProductos.h"

void TfrmListProductos::CargarEtiquetasPersonalizadas() {}
void TfrmListProductos::ArmarPlantillasZPL() {}
void TfrmListProductos::PrintBarCode() {}
void TfrmListProductos::PrintString(const QByteArray& Texto) { m_trabajoCrudo << Texto; }
void TfrmListProductos::PrintPrice() {}
bool TfrmListProductos::CargarReporteEtiquetas(const QString&) { return false; }
void TfrmListProductos::actImprimirBarCodeExecute() {}
void TfrmListProductos::actImprimirPrecioExecute() {}
