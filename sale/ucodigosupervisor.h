#pragma once
// The supervisor's code asked on the masked keypad before a deletion or a clearing of the sale.

#include <QString>

// True when the operation may go on: nobody has a supervisor code, the operator is a supervisor,
// or the code typed after Texto is valid. A code that cannot be checked (not a number, a database
// failure) counts as rejected, and a rejection is told under TituloError.
bool SupervisorAutoriza(const QString& Texto, const QString& TituloError);
