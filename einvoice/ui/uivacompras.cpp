/*
 * Describes the purchases VAT book to the shared book window: the grid columns, the export fields
 * and the loader travel in one definition to the base constructor. The base holds the behaviour,
 * and this class starts it by calling FormCreate.
 */
#include "einvoice/ui/uivacompras.h"

#include "einvoice/ulibrosiva.h"

std::vector<TColumnaGrilla> ColumnasIVACompras() {
  return {FechaLibroIVA(),
          ColumnaLibroIVA("Tipo", "Tipo"),
          ColumnaLibroIVA("PV", "PV"),
          ColumnaLibroIVA("Numero", "Numero"),
          ColumnaLibroIVA("Sucursal", "Sucursal"),
          ColumnaLibroIVA("RazonSocial", "Cliente"),
          ColumnaLibroIVA("CUIT", "CUIT"),
          ColumnaLibroIVA("Provincia", "Provincia"),
          AnuladoLibroIVA(),
          ColumnaLibroIVA("CondVenta", "Condicion Venta"),
          ImporteLibroIVA("Neto", "Total Neto"),
          ImporteLibroIVA("Descuentos", "Total Descuento"),
          ImporteLibroIVA("IVA", "IVA"),
          ImporteLibroIVA("IIBB", "IIBB"),
          ImporteLibroIVA("IINTERNO", "Interno"),
          ImporteLibroIVA("OTROS", "Otros"),
          ImporteLibroIVA("OTROSMUNICIPAL", "Otros Munic."),
          ImporteLibroIVA("OTROSPROVINCIAL", "Otros Prov."),
          ImporteLibroIVA("Total", "Total")};
}

namespace {

// UnidadExterna keeps its default of false, so the export's file chooser is given no starting
// folder.
TDefinicionLibroIVA DefinicionIVACompras() {
  TDefinicionLibroIVA d;
  d.Nombre = QStringLiteral("frmIVACompras");
  d.Titulo = QStringLiteral("IVA Compras");
  d.Encabezado = QStringLiteral("IVA COMPRAS");
  d.Columnas = ColumnasIVACompras();
  d.CamposExportacion = CamposExportacionIVACompras();
  d.Cargar = CargarIVACompras;
  return d;
}

}  // namespace

// FormCreate loads the first book at once, so it runs in the body, after the base has built the
// controls and sqlqyCompras is bound to Libro.
TfrmIVACompras::TfrmIVACompras(QWidget* parent) : TfrmLibroIVA(DefinicionIVACompras(), parent) { FormCreate(); }
