#pragma once
// The program's own fonts: the build copies them into a "fonts" folder beside the executable,
// and the start registers them with the application so the theme's font names resolve.

#include <QString>

// The fonts folder beside the executable.
QString CarpetaFuentes();
// Registers every .ttf file of the folder (a file registered before is not added again); a
// missing folder or a file that cannot be loaded is logged and skipped. The number of the
// folder's fonts that are registered.
int RegistrarFuentes(const QString& Carpeta);
// RegistrarFuentes of CarpetaFuentes().
int CargarFuentes();
// Unregisters every font registered in this run.
void QuitarFuentes();
