#pragma once
// The printing-in-progress flag: set while a local print job of a sale document is open, so a
// second document (a checkout, a fiscal document, an HTTP table payment) is refused with "Ya se
// esta imprimiendo un documento. Intente mas tarde." instead of mixing its bytes into the first.
// One flag for the whole program: the print thread and the HTTP connection threads read it
// while the main thread sets and clears it, hence atomic.

#include <atomic>

extern std::atomic<bool> ImpresionEnCurso;

// Sets the flag when it is clear, in one step: true when this caller set it (and so owns it
// until it clears it), false when another document already held it. A test of the flag followed
// by a separate set would let two threads both see it clear and both print.
bool TomarImpresionEnCurso();
