#pragma once
// What every benchmark program starts with: a private data folder (set before the application
// object reads it) and an open encrypted database of its own.

#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/reloj.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

// Points the data folder into the temporary folder and pins the time zone as the program does;
// call first in main(), before the QCoreApplication exists.
inline void CarpetaDatosBench(const QTemporaryDir& raiz) {
  FijarZonaHorariaDelProceso();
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

// A statement of a set-up that fails ends the program with its text: a benchmark over a table
// that was never created or filled would time nothing.
[[noreturn]] inline void FalloPreparacionBench(const QString& error) {
  std::fprintf(stderr, "La preparación del benchmark falló: %s\n", qPrintable(error));
  std::exit(2);
}

inline void EjecutarBench(const QString& tabla, const QString& sql) {
  QString error;
  if (!EjecutarQuery(tabla, sql, error)) FalloPreparacionBench(error);
}

inline void EjecutarLoteBench(const QString& tabla, const QStringList& sqls) {
  QString error;
  if (!EjecutarQueriesEnTransaccion(tabla, sqls, error)) FalloPreparacionBench(error);
}

// Seconds since t0 on the steady clock.
inline double SegundosDesde(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
