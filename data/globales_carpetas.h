#pragma once
// The names of the data folder and its privacy: which names the program's own files and folders
// take there, so that no account's realm can name one of them, and the routines that keep the
// folder and everything in it for the user alone. (The folders themselves, CarpetaDatos,
// CarpetaPrograma and CarpetaLog, are declared with the shared utilities.)

#include <QString>
#include <QStringList>

// --- Names ---------------------------------------------------------------------------------------

// Whether a name directly inside the data folder, compared trimmed and in lower case, is one of
// the program's own files or folders, or could be taken for one: the key files ("clave_…"), the
// computer's identifier, the settings file and its copies ("config.…", "config_…"), the notices,
// the update file, the folders "log", "backup", "spooler", "label" and "update", the image caches
// ("cache_…") and the restore folders ("restauracion-…"); and any name ending as a lock (".lck"),
// a SQLite companion ("-wal", "-shm", "-journal"), a database set aside (".bak", ".bak1",
// ".bak-wal", ".bak1-shm" …) or one of the account's side files (".json", ".log", ".zip", ".tmp",
// ".txt", ".ini", ".lbl", ".png", ".jpg"). No account database ever has such a name: among them
// is every name the database key's guard passes over when it looks for account databases.
bool EsNombreArchivoPropio(const QString& Nombre);

// Whether a realm can name an account's database file in the data folder: letters, digits, '.',
// '-' and '_' only, not beginning with '.', at most 100 characters, and its file-name form
// (NombreArchivoRealm: trimmed, lower case) none of the program's own names above. Anything else
// could point the database, the lock file or a restore outside the data folder, or at the
// installation's key, settings, log or backups.
bool RealmValido(const QString& Realm);

// --- Privacy -------------------------------------------------------------------------------------
// The databases, the settings, the notices (product names and prices), the logs and the backups
// are nobody else's business on a shared computer: every folder the program makes in the data
// folder is 0700 and every file it writes there 0600.

// Makes the folder and its missing parents; the folder itself is then made user-only (0700),
// parents follow the process's creation mask. True when the folder exists: one that cannot be
// made private (a file system without Unix permissions) is still used, and that is logged.
bool CrearCarpetaPrivada(const QString& Carpeta);
// Takes every permission of the group and of others from an existing file (which keeps or gets
// the user's read and write: 0600) or folder (0700). A symbolic link is left as it is and never
// followed. True when the path is private afterwards; false when it is missing or cannot be
// changed.
[[nodiscard]] bool HacerPrivado(const QString& Ruta);
// At start-up, before anything is written: sets the process's creation mask to user-only (077),
// so that every file and folder the program makes from then on is private; creates the data
// folder when it is missing; and tightens one left by an older installation: the folder, every
// folder inside it and every file (symbolic links are not followed, what belongs to another
// user is left). The result lists the paths that could not be made private, the data folder
// alone when it cannot be created (empty when all went well). Never raises.
QStringList ProtegerCarpetaDatos();
