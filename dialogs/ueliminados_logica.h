#pragma once
// What the deleted-items report, the deletion-reason picker and the comment list read and
// store, without a window: the report statement over PedidosItemsEliminados, the lists of
// reasons and comments, the reason editor's definition, and the comment rows written through
// the sync routines.

#include "data/fechahora.h"

#include <QString>
#include <QStringList>

class TDataSet;
class TMemTable;

// The report of deleted lines from the day Desde (00:00) to the whole day Hasta, waiter names
// containing Filtro when it is not empty (the text is quoted: a quote in it is searched
// literally). The deletion time comes back in local time as dd/mm/yyyy hh:mm:ss.
QString SQLReporteEliminados(TFechaHora Desde, TFechaHora Hasta, const QString& Filtro);
// Runs the report into the table and goes to its first row. False with Error on failure.
bool CargarReporteEliminados(TMemTable& Reporte, TFechaHora Desde, TFechaHora Hasta, const QString& Filtro,
                             QString& Error);
// The columns written by the spreadsheet export, in order.
QStringList CamposExportacionEliminados();

// The reasons not deleted, by name (the report's combo).
bool CargarMotivosEliminacionOrdenados(TMemTable& Motivos, QString& Error);
// The reasons not deleted and the comments not deleted (the pickers), on their first row.
bool CargarMotivosEliminacion(TMemTable& Motivos, QString& Error);
bool CargarComentarios(TMemTable& Comentarios, QString& Error);

// A new identifier that no row of the reasons table has.
QString NuevoIdMotivo(TDataSet& Motivos);
// The record editor's definition of a reason; IdNuevo is given to a new row's id.
QStringList DefinicionMotivoEliminacion(const QString& IdNuevo);

// The current row of the in-memory comments stored as a new row of "Comentarios", or as an
// update of its row. False with Error on failure.
bool GuardarComentarioNuevo(TMemTable& Comentarios, QString& Error);
bool GuardarComentarioEditado(TMemTable& Comentarios, QString& Error);
// The message shown when a comment or a reason could not be stored.
QString MensajeErrorComentario(const QString& Error);
QString MensajeErrorMotivo(const QString& Error);
