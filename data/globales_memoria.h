#pragma once
// In-memory copies of local tables: the loader with each table's row filter, extra columns and
// order, the full reload that rebuilds the product lookup indexes, the partial refresh of changed
// rows, the dataset copies, and the trimming of the activity table.

#include <QString>

class TDataSet;
class TMemTable;

// How a table SELECT is used: the loader, the partial refresh, and the two table readers of the
// HTTP API (the query opener and the JSON export), which share its rules.
enum class TUsoSelect { Cargador, Refresco, Apertura, ExportacionJson };

// The SELECT of a table for a use. idList is the partial refresh's list of quoted ids;
// conRG532923 tells whether the target has the column bRG532923 (products).
QString SelectDeTabla(const QString& tabla, const QString& filtro, TUsoSelect uso, const QString& idList = {},
                      bool conRG532923 = false);
// The price column of the branch's default price list ("rPrecioU", "rPrecioU3").
QString ColumnaPrecioPredeterminada();

// Opens the query and copies its columns and rows into the in-memory table. A busy or locked
// database is tried again after 50 ms, 49 attempts in all; any other failure ends the attempts
// at once. Then both failure lines are logged, the destination is left as it was, error (when
// given) carries the message, and the result is false. Never raises.
[[nodiscard]] bool CargarQueryDesdeFS(const QString& sql, TMemTable& destino, QString* error = nullptr);

// Loads a table into an in-memory table; raises "Error al Cargar query desde FS: " + the
// reason when the query cannot be loaded (the table is then left as it was).
void CargarTablaEnMemoria(const QString& tabla, TMemTable& datos, const QString& filtro = {});
// A fresh load that keeps the current record and rebuilds the indexes; a load that fails raises
// and leaves the previous copy in place.
bool RecargarTablaEnMemoria(const QString& tabla, TMemTable* datos);
// Re-reads the rows of the id list (quoted ids joined by ',') and updates or appends them; the
// in-memory stock of products stays.
bool ActualizarRegistrosEnMemoria(const QString& tabla, const QString& idList, TMemTable* datos);

// A table unfiltered for a run: a filter in force is remembered and lifted with the
// table's display updates suspended; the destructor puts it back, resumes the updates and returns
// to the record that was current.
class TFiltroLevantado {
public:
  explicit TFiltroLevantado(TMemTable& Tabla);
  ~TFiltroLevantado();
  TFiltroLevantado(const TFiltroLevantado&) = delete;
  TFiltroLevantado& operator=(const TFiltroLevantado&) = delete;

private:
  TMemTable& m_tabla;
  bool m_filtrada = false;
  QString m_filtro;
  qint64 m_marcador = -1;
};

// The target takes the source's columns and, when asked, every source record.
void CopiarDataSet(TMemTable& destino, TDataSet& origen, bool copiarDatos);
// The target takes the source's non-virtual columns and one copy of its current record.
void CopiarRegistroADataSetMemoria(TMemTable& destino, TDataSet& origen);
void VaciarTablaEnMemoria(TMemTable& datos);
bool ClasificarTablaEnMemoria(TMemTable& datos, const QString& campos);
// Keeps only the newest 200 activity rows and the newest 200 logins and logouts.
void RecortarTablaRegistro();
