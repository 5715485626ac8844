#pragma once
// The end of the program on SIGTERM, SIGINT and SIGHUP (a desktop logout, Ctrl+C in the terminal
// that started it): the signal is turned into a call on the main thread's event loop, which
// closes the program the orderly way (threads joined, settings saved, connection closed, lock file
// deleted). A second signal while that close runs ends the process at once.

#include <functional>

// Installs the handlers; AlRecibir runs on the main thread, from its event loop, once for the
// first signal. Needs the application object. Calling it again replaces AlRecibir.
void InstalarCierrePorSenales(std::function<void(int Senal)> AlRecibir);
// Dismisses the modal windows on screen one by one (each runs a loop of its own, which must
// return to its caller first), then calls Despues on the main thread's loop. Contexto bounds the
// retries: when it is destroyed nothing more happens.
class QObject;
void DescartarModalesYLuego(QObject* Contexto, std::function<void()> Despues);
// Puts the three signals back to their default action (tests).
void QuitarCierrePorSenales();
