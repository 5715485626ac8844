#pragma once
// The program's start-up and shut-down: the application and the hooks every subsystem installs,
// the single-instance guard, the data module, the login, the main window and the message loop,
// and at the end the release of what the shared module prepared.

#include "data/globales_utilidades.h"

#include <QStringList>
#include <functional>

class TfrmLogin;
class TfrmMain;

// The steps the start-up runs that tests replace: showing the login (its modal result), and
// the message loop with the main window on screen (its exit code).
struct TPasosArranque {
  std::function<int(TfrmLogin& Login)> MostrarLogin;
  std::function<int(TfrmMain& Ventana)> Ejecutar;
  QStringList Argumentos;  // the command line (the application's when empty)
};

// Installs the hooks of every subsystem (table records, settings, sync, sound, kit, windows):
// each folder's installer, in one list. Each installer also declares its folder's hooks, so the
// registry holds every hook of the program once this ran.
void InstalarGanchosPrograma();
// The main window's own declarations, each beside its hooks (the updater, the window's network
// links, its services); InstalarGanchosPrograma runs them with the main window's installers.
void DeclararGanchosActualizador();
void DeclararEnlacesPrincipal();
void DeclararServiciosPrincipal();
// Logs the required hooks still empty (the pieces not built yet), one line; nothing when none is.
void InformarGanchosRequeridosVacios();
// The restart's hooks the program installs: before the program starts again, the main window
// (while one exists) stops and joins every thread it owns. The start and the end of the process
// are left to their defaults.
TGanchosReinicio GanchosReinicioPrograma();
// The sequence after the application exists: guard, data module, login, main window, loop,
// lock file deleted, shared values released. Returns the exit code.
int EjecutarArranque(const TPasosArranque& Pasos = {});
// What a closing signal does: closes the main window the orderly way, or before it exists,
// dismisses the login, so that EjecutarArranque returns and deletes the lock file.
void AtenderSenalDeCierre();
// The whole program: the application, the closing signals, then EjecutarArranque.
int EjecutarPrograma(int argc, char** argv);

// The shut-down of the shared module, after the main window and its threads have ended: the
// closing banner in the log, the network-printer and scale lists emptied, the point-of-sale
// values reset.
void FinalizarGlobales();
