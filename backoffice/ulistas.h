#pragma once
// The shop's named product lists as they are kept on disk: one JSON file per account (see
// ArchivoListas, settings/ueditarpanel_logica.h), whose "listas" holds the names in button order
// and whose "productos" holds one object per product button in button order ("Hint" the
// product's id, "Caption" its name when it was added, "Category" the name of its list). A list is
// known only by its name, so two lists of one name share their products, and the products of a
// deleted list stay in the file without being shown. The window is backoffice/ui/ulistas.h.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct TProductoDeLista {
  QString Hint;      // the product's id
  QString Caption;   // its name as it was when added
  QString Category;  // the list it belongs to
  bool operator==(const TProductoDeLista&) const = default;
};

struct TContenidoListas {
  QStringList Listas;
  // Absent when the file has no "productos" key: the lists load, but none is selected.
  std::optional<std::vector<TProductoDeLista>> Productos;
  bool operator==(const TContenidoListas&) const = default;
};

// Reads the file. A missing file is an empty set of lists (no products key). Raises Excepcion,
// with a Spanish message naming the file, when the file cannot be read or is not a JSON object:
// the caller must then not write over it. Entries of the wrong type are skipped.
TContenidoListas LeerArchivoListas(const QString& Archivo);

// The file's text: "listas" first, then "productos" (each object's keys in the order Hint,
// Caption, Category). "productos" is written whenever there are products, also when no list is
// left, so that the products of deleted lists are never lost; with neither, only an empty
// "listas" array.
QByteArray TextoArchivoListas(const QStringList& Listas, const std::vector<TProductoDeLista>& Productos);

// Writes the file through a temporary file beside it, readable by the user alone, that then
// replaces it. Raises Excepcion (Spanish) when it cannot; the old file stays as it was.
void GuardarArchivoListas(const QString& Archivo, const QStringList& Listas,
                          const std::vector<TProductoDeLista>& Productos);
