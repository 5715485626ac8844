#pragma once
// Logging out of the main window: the operator leaves the session and the program starts again at
// the login, with no remembered password. The supervisor's code that leaving asks for is shared
// with the window's close.

class TfrmMain;

// The prompt of the supervisor's code asked before leaving the program or the session.
inline constexpr char kPedidoCodigoSupervisorSalir[] = "Para poder salir de Mostrova, ingrese el código de Supervisor:";

// Whether the operator may leave: true unless PedirCodigoDeSupervisorAlSalir is on, some operator
// has a supervisor code and this one has none; then the code is asked (masked), and a cancel or
// an invalid code (told as "El código de supervisor ingresado no es válido.") answers false.
// The window's supervisor flags are computed again first.
bool AutorizaSalida(TfrmMain& Ventana);

// "Cerrar Sesión": confirmed with OK, the supervisor's code where leaving needs it, then the
// remembered password forgotten and the settings file saved, the synchronisation stopped, the
// logout recorded, and the program restarted ("Cerrar Sesion") through the window's restart.
void actConfigCerrarSesionExecute(TfrmMain& Ventana);

// Installs the log-out command on actConfigCerrarSesion; once, while the window is created.
void InstalarComandosSesion(TfrmMain& Ventana);
