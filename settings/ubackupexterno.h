#pragma once
// What the backup windows compute and store: the account's backup zips found in a folder
// (newest first), their copy to a removable drive, the restore from one of them, and the timed
// backup with its clean-up of old zips.
//
// A backup of an account is realm + "yyyymmddhhnnss" + ".zip" (letter case not minded) directly
// in a folder "backup": the data folder's, or the one at the root of a drive. Zips of other
// accounts in the same folder ("tienda2..." beside "tienda...") are never listed, copied,
// restored or deleted.

#include <QString>
#include <QStringList>

// At most this many of the newest zips go to the drive.
constexpr int kMaxBackupsACopiar = 4;
// The timed backup deletes the account's zips older than this many days.
constexpr int kDiasBackupsViejos = 30;

// Whether a file name (no folder) is a backup zip of the account.
bool EsBackupDeCuenta(const QString& NombreArchivo, const QString& Realm);
// The order of the backup lists: the larger name first (names compared without regard to
// letter case, so the timestamps decide within one account), equal names as equal.
bool CompararNombresDescendente(const QString& A, const QString& B);
// Full paths of the account's zips directly in the folder (no subfolders), newest first.
QStringList ListarBackupsCuenta(const QString& Carpeta, const QString& Realm);

// The value part of a drive line ("Pendrive=/media/ana/USB/" gives "/media/ana/USB/").
QString ValorLineaUnidad(const QString& Linea);
// The backup folder under a root: the root with a trailing "/" ensured, then "backup/".
QString CarpetaBackupEnRaiz(const QString& Raiz);
// The sources the restore window offers: "Mostrova=" + the data folder first, then the drives.
QStringList FuentesDeBackup();

// Creates the destination folder with its missing parents; false when it cannot.
bool CrearCarpetaDestinoBackup(const QString& Destino);
// Copies the first Maximo zips of the list (the newest) into the folder under their own names,
// keeping their dates; the number copied. A file that cannot be copied is skipped.
int CopiarBackupsA(const QStringList& Backups, const QString& Destino, int Maximo = kMaxBackupsACopiar);

// Deletes the account's zips directly in the folder (no subfolders) whose file date is earlier
// than now (the program's clock) minus the days; the number deleted. A blank realm deletes
// nothing. Never raises.
int BorrarBackupsViejos(const QString& Carpeta, int Dias, const QString& Realm);

// The timed backup's one step: makes the zip of the open account (HacerBackup); on success sets
// UltimoBackup to now and deletes the account's zips older than 30 days from the backup folder.
// A failed backup changes and deletes nothing. True when the backup was made. Never raises.
bool HacerBackupProgramado();
