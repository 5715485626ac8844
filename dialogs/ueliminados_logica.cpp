/*
 * Builds and runs the queries behind the deleted-lines report and the lists of reasons and
 * comments, and supplies what the reason editor needs. The loaders share one local Cargar, which
 * leaves a filled table open on its first row or returns false with Error. New and edited comments
 * go to the sync routines keyed by "id".
 */
#include "dialogs/ueliminados_logica.h"

#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "platform/memtable.h"
#include "sync/usubida.h"

#include <QSet>

// The join drops lines whose idMotivo matches no reason, but a reason marked as deleted still
// gives its name, since DeletedOn is not tested here. With a filter, lines with a null sVendedor
// are left out too.
QString SQLReporteEliminados(TFechaHora Desde, TFechaHora Hasta, const QString& Filtro) {
  QString sql = QStringLiteral(
      "SELECT PE.iMesa as iMesa, strftime('%d/%m/%Y %H:%M:%S', datetime(PE.fEliminacion, 'localtime')) fEliminacion, "
      "PE.sLinea as sLinea, ME.sMotivo as sMotivo, PE.sOperador as sOperador, PE.sVendedor as sVendedor "
      "FROM PEDIDOSITEMSELIMINADOS PE, MOTIVOSELIMINACION ME ");
  // SoloFecha cuts both bounds to midnight, and 0.999999 of a day adds about 86399.9 seconds, so
  // Hasta runs to 23:59:59 of its own day. A Desde later than Hasta simply finds nothing.
  sql += QStringLiteral("WHERE PE.idMotivo=ME.id AND PE.fEliminacion>=") + FechaAISOUTCSQL(Desde.SoloFecha()) +
         QStringLiteral(" ") + QStringLiteral("AND PE.fEliminacion<=") +
         FechaAISOUTCSQL(Hasta.SoloFecha().SumarDias(0.999999)) + QStringLiteral(" ");
  if (!Filtro.isEmpty())
    sql += QStringLiteral(" AND PE.sVendedor LIKE ") + Parecido(Filtro);
  // Sorts by the stored column, not the formatted alias of the same name: as dd/mm/yyyy text,
  // 01/02/2025 would come before 31/01/2025.
  sql += QStringLiteral(" ORDER BY PE.fEliminacion");
  return sql;
}

namespace {

bool Cargar(const QString& sql, TMemTable& destino, QString& Error) {
  Error.clear();
  if (!CargarQueryDesdeFS(sql, destino, &Error)) return false;
  if (!destino.Active()) destino.Open();
  destino.First();
  return true;
}

}  // namespace

bool CargarReporteEliminados(TMemTable& Reporte, TFechaHora Desde, TFechaHora Hasta, const QString& Filtro,
                             QString& Error) {
  // Building the statement is inside the try as well, so any standard exception reaches the caller
  // as Error and false.
  try {
    return Cargar(SQLReporteEliminados(Desde, Hasta, Filtro), Reporte, Error);
  } catch (const std::exception& e) {
    Error = MensajeDe(e);
    return false;
  }
}

QStringList CamposExportacionEliminados() {
  return {QStringLiteral("fEliminacion"), QStringLiteral("iMesa"),     QStringLiteral("sLinea"),
          QStringLiteral("sMotivo"),      QStringLiteral("sOperador"), QStringLiteral("sVendedor")};
}

bool CargarMotivosEliminacionOrdenados(TMemTable& Motivos, QString& Error) {
  return Cargar(QStringLiteral("SELECT * FROM MOTIVOSELIMINACION where DeletedOn is NULL ORDER BY sMotivo"), Motivos,
                Error);
}

bool CargarMotivosEliminacion(TMemTable& Motivos, QString& Error) {
  return Cargar(QStringLiteral("SELECT * FROM MOTIVOSELIMINACION WHERE DeletedON IS NULL"), Motivos, Error);
}

bool CargarComentarios(TMemTable& Comentarios, QString& Error) {
  return Cargar(QStringLiteral("SELECT * FROM COMENTARIOS WHERE DeletedON IS NULL"), Comentarios, Error);
}

QString NuevoIdMotivo(TDataSet& Motivos) {
  QSet<QString> usados;
  const int columna = Motivos.IndiceCampo(QStringLiteral("id"));
  // Rows are read by index, so the table's current record stays where it was. When the table is
  // closed or has no id column, nothing is collected and the first GUID is taken.
  if (columna >= 0 && Motivos.Active())
    for (int fila = 0; fila < Motivos.RecordCount(); ++fila) usados.insert(Motivos.ValorEnFila(fila, columna).toString());
  QString id = CrearGUID();
  while (usados.contains(id)) id = CrearGUID();
  return id;
}

// In "FormDef;1;1;L;label;id;id{{X}}" the fields are column 1, source 1, layout L, kind label,
// caption id and column id with default X. Only sMotivo is a dbedit. When editing, the caller
// passes the existing row's id as IdNuevo.
QStringList DefinicionMotivoEliminacion(const QString& IdNuevo) {
  // The third window line names nothing the editor shows: it is kept empty.
  return {QStringLiteral("FormDef;0;51;Motivos de eliminación"),
          QStringLiteral("FormDef;0;52;Datos del motivo"),
          QStringLiteral("FormDef;0;53;"),
          QStringLiteral("FormDef;1;61;Datos"),
          QStringLiteral("FormDef;1;1;L;label;id;id{{") + IdNuevo + QStringLiteral("}}"),
          QStringLiteral("FormDef;1;1;L;label;&Codigo;idEmpresa{{") + idEmpresa + QStringLiteral("}}"),
          QStringLiteral("FormDef;1;1;L;dbedit;&Motivo;sMotivo")};
}

bool GuardarComentarioNuevo(TMemTable& Comentarios, QString& Error) {
  return AgregarRegistro(QStringLiteral("Comentarios"), QStringLiteral("id"), Comentarios, Error);
}

bool GuardarComentarioEditado(TMemTable& Comentarios, QString& Error) {
  return ActualizarRegistro(QStringLiteral("Comentarios"), QStringLiteral("id"), Comentarios, Error);
}

QString MensajeErrorComentario(const QString& Error) {
  return QStringLiteral("Error guardando el Comentario: ") + QStringLiteral("\n") + Error;
}

// Also used for exceptions raised while an existing reason is being edited, not only for failed
// stores.
QString MensajeErrorMotivo(const QString& Error) {
  return QStringLiteral("Error guardando el Motivo: ") + QStringLiteral("\n") + Error;
}
