#pragma once
// What the product list writes out, built apart from its window: the catalogue export's
// statement (the product import's layout, filtered as the list is), the product ids Rotulex
// leaves in its label file, and the two scale files' texts.

#include "catalog/ulistproductos_consulta.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TDataSet;

// The sheet the catalogue export writes.
extern const QString NombreHojaProductos;

// The export's column headers in order, exactly as the import reads them ("*" marks the
// columns the import requires).
QStringList EncabezadosExportacionProductos();

// The export statement: products with both a family and a supplier, under the list's own
// conditions but for the offer and "not sold" boxes and the price list, which do not apply. The
// modification window is always "UpdatedOn within the last N hours, or never set", whatever unit,
// direction and cloud state the list uses, so that what goes to another system is what changed
// since it was last sent.
QString SentenciaExportarProductos(const TFiltrosListaProductos& Filtros);

// The product ids of a label file (a JSON array of texts), in the file's order; elements that are
// not texts are skipped. False with the reader's error when the file is missing, unreadable or
// not a JSON array.
bool LeerIdsEtiquetas(const QString& Archivo, QStringList& Ids, QString& Error);

// One ticked product as the scale files read it.
struct TProductoBalanza {
  QString Familia, Codigo, Nombre, EAN;
  double Precio = 0;
  bool Pesable = false;  // sold by weight
};

// The ticked rows (Seleccionado = 1) of a product list, in list order from its first row; the
// current row stays where it was.
std::vector<TProductoBalanza> ProductosMarcadosBalanza(TDataSet& Lista);

// The scales' CSV file: UTF-8 with a byte-order mark, CR LF lines, the header line and one line
// of eight fields per product. The separator is ';' where the decimal separator is ',' and ','
// otherwise; a separator, CR or LF inside a value becomes a blank, so that the columns stay in
// place for importers that take no quotes.
QByteArray TextoBalanzaCSV(const std::vector<TProductoBalanza>& Productos);
// The scales' fixed-width text file: one CR LF line per product (codes, barcode and price filled
// with zeros on the left to 15 characters, keeping the last 15; the name with "Á" as "A" and its
// ASCII letters in capitals, padded to 100; "P" by weight, "U" by unit), tabs written as blanks.
// UTF-8 with a byte-order mark; nothing at all when there is no product.
QByteArray TextoBalanzaTXT(const std::vector<TProductoBalanza>& Productos);
