#pragma once
// Backups of an account's database: the backup zip in the data folder's "backup/" folder, the
// number of backups kept, the restore over the current files, moving a damaged database aside,
// the table copies the synchronisation uses to rebuild a table without losing its local rows,
// and two lookups of unreported CAEA sales.
//
// Zip of an account: realm + "yyyymmddhhnnss" + ".zip", entries realm + ".bak" (the database),
// realm + "_listas.json.bak" and realm + "_pp.json.bak" when those files exist. The database
// entry is a consistent snapshot taken with SQLite's backup interface into a copy keyed with
// this installation's key, so it needs no "-wal"/"-shm" companions; a restore still puts back
// realm + "-shm.bak" and realm + "-wal.bak" entries of zips that carry them. A zip never holds
// the key, and a restore never touches the key file.
//
// These routines touch only the account's own database: the data module's file must be the data
// folder + the file-name form of a valid realm (RealmValido); otherwise nothing is copied,
// replaced or moved, and the refusal is logged. The zips, the backup folder and the restored
// files are the user's alone (0600, 0700).

#include <QString>
#include <functional>

// The settings and the settings-store calls of the backup, installed by the settings store.
// Empty members take the defaults: keep every backup (9999), the last backup's name kept in
// memory for this run, and no reload of the settings file (logged).
struct TGanchosBackup {
  std::function<int()> CantidadDeBackup;
  std::function<QString()> NombreUltimoBackup;
  std::function<void(const QString& nombre)> EstablecerNombreUltimoBackup;
  // Loads config.json again into the program-wide settings (CrearArchivoConfiguracion).
  std::function<void()> RecargarConfiguracion;
};
void InstalarGanchosBackup(const TGanchosBackup& ganchos);

// The backup folder: the data folder + "backup/".
QString CarpetaBackup();
// A backup zip of the account: the realm + the 14 digits of its timestamp + ".zip", letter case
// not minded ("tienda2…" zips are not "tienda" zips).
bool EsZipDeCuenta(const QString& NombreArchivo, const QString& Realm);
// The name (without folder) of the last backup made: the settings store's value when it is
// installed, otherwise the one made in this run.
QString NombreUltimoBackupHecho();

// Makes the backup zip of the open account, keeps the configured number of zips, cleans old
// data when set and compacts the database. False, with nothing done, when the data module's
// file is not the account's database. Never raises.
[[nodiscard]] bool HacerBackup();
// Restores the zip (empty: the last backup made) over the account's current files, which are
// kept as ".bak1". The zip is unpacked and checked first: a zip without the account's
// database, or whose database this installation's key does not open, replaces nothing; nor
// does a data module's file that is not the account's database. While the data module names
// no file (the login window's restore, before any login) the database is the data folder + the
// realm's file-name form. Closes the program-wide connection; the caller reopens it. Never
// raises.
[[nodiscard]] bool RestaurarBackup(const QString& ArchivoZip);
// Makes a backup (a damaged database gives none: it is moved aside all the same), closes the
// program-wide connection and moves the database aside as
// realm + ".bak" (its "-wal" and "-shm" go with it as ".bak-wal" and ".bak-shm"). Raises
// "No se puede eliminar: " + the path of the file that could not be moved, and
// "No se puede apartar " + the path + ": no es la base de datos de la cuenta" (before anything
// is done) when the data module's file is not the account's database.
void RenombrarBaseDatosABak();

// Renames the table to table + "-copia" (replacing an older copy) and, except for the sales,
// sale items and cash movements, empties its change mark so it is downloaded again in full.
[[nodiscard]] bool HacerCopiaTablaLocal(const QString& Tabla);
// Inserts the rows of table + "-copia" back into the table, through the columns both share.
[[nodiscard]] bool RecuperarCopiaTablaLocal(const QString& Tabla);

// Whether an earlier CAEA sale of the same CAEA point of sale (and, when asked, the same point
// of sale) is still unreported.
bool ContarCAEASinInformarAnteriores(const QString& IdVenta, bool MismoPV);
// Writes the ids of those sales to the debug log.
void LoguearCAEASinInformarAnteriores(const QString& IdVenta, bool MismoPV);
