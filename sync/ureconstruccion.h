#pragma once
// The rebuild of a local table whose cloud structure changed, kept as one recorded fact: a row of
// the local table "ReconstruccionTablas" per table under rebuild, written in the same
// transaction as each step, so that the database never holds a step without knowing it.
//
//   1. Copiar: the table becomes table + "-copia" (an older copy goes), its stamps are kept in
//      the row (Paso 1), and the data stamp is emptied unless its rows are local movements.
//   (the new table is created from the cloud's model)
//   2. Restaurar: the copy's rows go into the new table through the columns both share when the
//      table keeps its local rows, and the row moves to Paso 2.
//   (the new table is downloaded)
//   3. Terminar: downloaded products take their stock from the copy, and the row goes.
//
// A rebuild that fails before Restaurar is undone (Deshacer): rows written meanwhile into the new
// table go back into the copy, the copy becomes the table again with its old stamps, and the row
// goes, all in one transaction. Retomar, at the start of every synchronisation run, undoes each
// rebuild recorded at Paso 1 and finishes each at Paso 2, so an interrupted or failed rebuild
// (and a failed undo) never leaves rows only in the copy. A copy is only ever put back into the
// table it was made from, and only while its rebuild is recorded: a stale copy of an older
// rebuild never reaches a table created again for another reason.
//
// Every routine answers false with the error text when its transaction failed; none raises.

#include <QString>
#include <QStringList>

namespace Reconstruccion {

// The table of the recorded rebuilds.
inline const char kTablaEstado[] = "ReconstruccionTablas";

// Copies the table. DdlAnterior and DmlAnterior are the table's stamps in Modelos before the rebuild.
bool Copiar(const QString& Tabla, const QString& DdlAnterior, const QString& DmlAnterior, QString& Error);
// Recreated from the model; ConservarFilas puts the copy's rows back.
bool Restaurar(const QString& Tabla, bool ConservarFilas, QString& Error);
// Finishes the rebuild once the table is downloaded.
bool Terminar(const QString& Tabla, QString& Error);
// Undoes a rebuild recorded at Paso 1.
bool Deshacer(const QString& Tabla, QString& Error);

// The tables whose rebuild is recorded.
QStringList EnCurso();
// Undoes or finishes every recorded rebuild; the tables it could not are in Fallidas.
bool Retomar(QStringList& Fallidas, QString& Error);

}  // namespace Reconstruccion
