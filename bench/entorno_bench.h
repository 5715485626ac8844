#pragma once
// What every benchmark program starts with: a private data folder (set before the application
// object reads it) and an open encrypted database of its own.

#include "data/dmConexion.h"
#include "data/globales.h"

#include <QFile>
#include <QTemporaryDir>

// Points the data folder into the temporary folder; call before the QCoreApplication exists.
inline void CarpetaDatosBench(const QTemporaryDir& raiz) {
  qputenv("XDG_DATA_HOME", QFile::encodeName(raiz.filePath(QStringLiteral("share"))));
}

// Opens the log and the program-wide connection on the account's database.
inline void AbrirBaseBench(const QString& realm = QStringLiteral("bench")) {
  InicializarGlobales();
  RealmLogin = realm;
  UsuarioLogin = realm + QLatin1Char('@') + realm;
  DataModule().CargarLibreria();
  DataModule().ArchivoBaseDatos = CarpetaDatos() + NombreArchivoRealm(realm);
  CrearConexionGlobal();
}
