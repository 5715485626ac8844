#pragma once
// The support tools that ship beside the program: the local support program and the
// remote-support client, files of the program folder that the login window and the main window's
// options menu start for the operator. Here a tool is the file of that name without any
// extension, and it is started only when it is an executable file; it runs on its own, detached
// from the program, with the program folder as its working folder.

#include <QString>

// The local support program (the login's logo and the options menu's "Soporte Técnico").
inline const QString kProgramaSoporte = QStringLiteral("support");
// The remote-support client the options menu's "Soporte Remoto" starts.
inline const QString kProgramaSoporteRemoto = QStringLiteral("TeamViewerQS");
// The name of the full remote-support program's process, which may already be running.
inline const QString kProcesoSoporteRemoto = QStringLiteral("TeamViewer");

// Where the tool Nombre is looked for: the program folder (or the folder a test set) + Nombre.
QString RutaProgramaSoporte(const QString& Nombre);
// Whether that file exists (a menu entry for the tool is shown only then).
bool ExisteProgramaSoporte(const QString& Nombre);
// Starts the tool without arguments: true once it was started. A tool that is missing, is not an
// executable file or cannot be started gives false and is logged with its path. Never raises.
bool IniciarProgramaSoporte(const QString& Nombre);

// Tests: the folder the tools are looked for in instead of the program folder; an empty one
// restores the program folder.
void EstablecerCarpetaSoporte(const QString& Carpeta);
