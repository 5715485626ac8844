#pragma once
// The promotion list's statement, built apart from its window: the type filter, the active-only
// filter, a search text in the column chosen last, and the rows not deleted, by description.
// Text building only; the type names are the promotion rows' (catalog/upromociones_filas.h).

#include <QString>

struct TFiltrosListaPromociones {
  int Tipo = -1;            // the type position when "Tipo" is ticked; -1: every type
  bool SoloActivas = false;  // "Mostrar solamente activas"
  // "Mostrar solamente vigentes" refreshes the list but adds no condition: the validity dates are
  // the engine's to weigh, so it is not a field here.
  // The column searched: "sDescripcion" or one of the list's own fields (Descripcion, Tipo ...).
  QString ColumnaBusqueda = QStringLiteral("sDescripcion");
  QString Busqueda;
};

// The SQL expression a search column stands for: the list's fields by their aliases, or a column
// of Promociones itself (matched without regard to case). Empty for a name that is neither, so a
// column name never carries anything else into the statement.
QString ExpresionColumnaPromociones(const QString& Columna);

// The whole statement: id, Descripcion, LeyendaTicket, Tipo, VigenciaDesde, VigenciaHasta (local
// time as day/month/year hours:minutes:seconds), Activo and the seven weekdays. A search column
// the list does not know searches the description.
QString SentenciaListaPromociones(const TFiltrosListaPromociones& F);
