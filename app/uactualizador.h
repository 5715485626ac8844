#pragma once
// The program's updater: a platform component that looks for a newer package in a plain web
// folder and installs it. The main window hands it what it needs at creation; the updater
// itself is installed by the update work, and while nothing is installed nothing is looked for
// (logged once).

#include <QString>
#include <functional>

struct TConfiguracionActualizador {
  QString VersionActual;        // the running program's version text
  QString UrlOrigen;            // the download site: the setting UrlActualizaciones
  QString ArchivoOrigen;        // the package name (ObtenerNombreZipActualizacion)
  QString Ejecutable;           // the program file to replace
  QString CarpetaActualizaciones = QStringLiteral("update");
  QString CarpetaLocal;         // the data folder
  QString ArchivoVersiones = QStringLiteral("update.ini");
  qint64 LimiteVersiones = 1000000;
  qint64 LimiteDescargas = 10000000;
  bool MostrarDialogos = true;
  std::function<void()> NuevaVersionDisponible;   // raised by the updater
  std::function<void(const QString&)> Depuracion;  // the updater's debug lines
};

using TIniciarActualizador = std::function<void(const TConfiguracionActualizador&)>;
void InstalarActualizador(TIniciarActualizador Iniciar);
// Starts the installed updater with the configuration; false (and logged) while none is installed.
bool IniciarActualizador(const TConfiguracionActualizador& Configuracion);
// The configuration the main window gives: this program, the setting's address, the data folder.
TConfiguracionActualizador ConfiguracionActualizadorPrograma();
