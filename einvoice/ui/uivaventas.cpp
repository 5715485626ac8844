/*
 * Describes the sales VAT book to the shared book window, which does the loading, showing and
 * exporting. The definition built here carries the columns, the export fields and the loader, and
 * FormCreate then fills the window.
 */
#include "einvoice/ui/uivaventas.h"

#include "einvoice/ulibrosiva.h"

std::vector<TColumnaGrilla> ColumnasIVAVentas() {
  return {FechaLibroIVA(),
          ColumnaLibroIVA("Tipo", "Tipo"),
          ColumnaLibroIVA("PV", "PV"),
          ColumnaLibroIVA("Numero", "Numero"),
          ColumnaLibroIVA("RazonSocial", "Cliente"),
          ColumnaLibroIVA("CUIT", "CUIT"),
          ColumnaLibroIVA("Provincia", "Provincia"),
          AnuladoLibroIVA(),
          ColumnaLibroIVA("CondVenta", "Condicion Venta"),
          ImporteLibroIVA("Neto", "Total Neto"),
          ImporteLibroIVA("Descuentos", "Descuentos"),
          ImporteLibroIVA("IVA0", "IVA 0"),
          ImporteLibroIVA("IVA105", "IVA 10.5"),
          ImporteLibroIVA("IVA21", "IVA 21"),
          ImporteLibroIVA("IIBB", "IIBB"),
          ImporteLibroIVA("IInterno", "Imp. Interno"),
          ImporteLibroIVA("Total", "Total")};
}

namespace {

TDefinicionLibroIVA DefinicionIVAVentas() {
  TDefinicionLibroIVA d;
  d.Nombre = QStringLiteral("frmIVAVentas");
  d.Titulo = QStringLiteral("IVA Ventas");
  d.Encabezado = QStringLiteral("IVA VENTAS");
  d.Columnas = ColumnasIVAVentas();
  d.CamposExportacion = CamposExportacionIVAVentas();
  // Makes the export ask for the removable drive's folder before the file chooser opens.
  d.UnidadExterna = true;
  d.Cargar = CargarIVAVentas;
  return d;
}

}  // namespace

// FormCreate is left to the body because it loads the book, which needs the base's controls and,
// by then, sqlqyVentas bound to Libro.
TfrmIVAVentas::TfrmIVAVentas(QWidget* parent) : TfrmLibroIVA(DefinicionIVAVentas(), parent) { FormCreate(); }
