#pragma once
// The open-amount line window's rules without its widgets: the department products it lists and
// how a letter typed into the amount box walks that list.

#include <QChar>
#include <QString>
#include <QStringList>

// The department products the window offers (active, not deleted, type "U"), by numeric code.
QString SentenciaRubros();

// Whether a typed character moves the list: the letters A to Z and a to z.
bool EsLetraRubro(QChar Tecla);

// The row a letter moves the list to, among the names in list order, and the memory of the name
// it reached. The walk goes on after the current row when that row is still the one the previous
// press of this letter reached (its name is the memory), otherwise it starts at the first row; it
// stops at the first name starting with the letter, without regard to case. Reaching the end
// without one, it starts once more at the first row with the memory cleared, so pressing the same
// letter visits those products in list order and then begins again. -1 (memory cleared) when no
// name starts with the letter.
int FilaPorLetra(const QStringList& Nombres, int FilaActual, QChar Letra, QString& Memoria);
