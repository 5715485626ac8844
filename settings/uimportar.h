#pragma once
// The program's one spreadsheet reader: the first sheet of an Excel 97 (.xls), Excel 2007
// (.xlsx) or OpenDocument (.ods) file, as the same plain table of cells the writers of
// settings/uexportar.h take. Imports build their column rules over it.

#include "settings/uexportar.h"

#include <QString>

// The most a sheet gives: the columns from the left and the rows from the top (the header row
// included). What lies beyond is not read, and a sheet that goes on past the last row is read up
// to it, not refused.
constexpr int kMaxColumnasImportar = 101;
constexpr int kMaxFilasImportar = 100001;

// The first sheet of the file, chosen by its extension (case-insensitive). Row 1 of the sheet is
// `Encabezados`, each of its cells as TextoCeldaPlanilla reads it; rows 2 onwards are `Filas`,
// one for each row of the sheet, so Filas[i] is row i + 2 (a blank row in between stays, as an
// empty row). A row holds its cells from column 1 up to its last one that is not blank; a blank
// cell in between is TTipo::Vacia. Blank rows at the end of the sheet are left out.
//
// Cells are TTipo::Texto or TTipo::Numero, never FechaHora: a boolean is the number 1 or 0, a
// date or time a text as the file holds it (Excel 2007 keeps dates as plain numbers, and so they
// read), an error cell its text ("#DIV/0!"), a formula its last computed value.
//
// Raises an Excepcion with a Spanish message naming the file when it cannot be read: missing or
// unreadable, an unknown extension, protected by a password, damaged or cut short, a zip holding
// an entry with an absolute name or a ".." part (the whole file is refused, even when that entry
// is never read), or a workbook without sheets.
//
// Shares no state: any thread may call it. The Excel 2007 reader reads the shared text list on a
// second thread of its own while it reads the sheet, and joins it before returning or raising.
TPlanilla LeerPlanillaDeArchivo(const QString& Archivo);

// Each format on its own, whatever the file's extension; the same contract as above.
TPlanilla LeerPlanillaXls(const QString& Archivo);
TPlanilla LeerPlanillaXlsx(const QString& Archivo);
TPlanilla LeerPlanillaOds(const QString& Archivo);

// A cell as text: a text as it stands; a number in the shortest plain decimals that read back as
// it ("12345", "100000", "2.5", "0.0001": never an exponent, never through the locale); a
// date-time as "yyyy-MM-dd HH:mm:ss"; a blank cell empty.
QString TextoCeldaPlanilla(const TCeldaPlanilla& Celda);

// A cell as a number: a number as it stands; a text, trimmed, as the operator types numbers
// (TextoAFloatDef, with this machine's decimal and grouping separators), Defecto when it does not
// read as one; Defecto for a blank cell or a date-time.
double NumeroCeldaPlanilla(const TCeldaPlanilla& Celda, double Defecto = 0);

// The cell at a column (from 0) of a row, blank past the row's end.
const TCeldaPlanilla& CeldaDeFila(const std::vector<TCeldaPlanilla>& Fila, int Columna);
