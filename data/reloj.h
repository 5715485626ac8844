#pragma once
// The one clock of the program. Logic never reads the system clock directly: it asks Ahora(),
// which tests replace to run any routine at any date and time.

#include <QDateTime>
#include <functional>

// The current local date and time.
QDateTime Ahora();
// Replaces the clock (tests); an empty function restores the system clock.
void EstablecerReloj(std::function<QDateTime()> reloj);
void RestablecerReloj();
