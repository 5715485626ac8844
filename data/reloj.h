#pragma once
// The one clock of the program. Logic never reads the system clock directly: it asks Ahora(),
// which tests replace to run any routine at any date and time.

#include <QDateTime>
#include <functional>

// The current local date and time.
QDateTime Ahora();
// The same moment at the local zone's fixed offset, for what stamps many lines a second (the log):
// the offset is looked up once a minute (zones change offset on a whole minute), not on every
// call. Its date and time of day are Ahora()'s; a replaced clock is used as it is.
QDateTime AhoraRapido();
// Replaces the clock (tests); an empty function restores the system clock.
void EstablecerReloj(std::function<QDateTime()> reloj);
void RestablecerReloj();

// The program's deliberate waits (the pause between an exchange's two documents, a printer's
// settle time) go through Pausar, so the program keeps them and tests shorten or record them.
// The wait blocks the calling thread; nothing else is pumped. A replaced pause is called with
// the requested milliseconds instead of waiting; an empty function restores the real wait.
void Pausar(int Milisegundos);
// The pumping form, for a wait on the main thread that must keep the windows alive (the wait for
// the e-invoice thread): processes pending events in a loop, at least once, until at least
// Milisegundos have passed on the monotonic counter. A replaced pause is called with the
// requested milliseconds instead of the timed loop, as for Pausar, and the pending events are
// processed once after it.
void EsperarProcesando(int Milisegundos);
void EstablecerPausa(std::function<void(int Milisegundos)> pausa);
// Whether a test replaced the pause: a wait that a stop request must cut short (a service's
// sleep on a condition) then calls Pausar instead of sleeping, so the test sees the milliseconds.
bool PausaReemplazada();
void RestablecerPausa();

// With TZ unset, the C library checks the zone file's status on every local-time conversion: one
// system call per Ahora(), which a logged sale line pays dozens of times. Pinning TZ to the
// system's default zone (":/etc/localtime", which Qt reads as the system zone too) makes it read
// the file once. A TZ already set is kept. Call first thing in main(), before any thread starts.
void FijarZonaHorariaDelProceso();
