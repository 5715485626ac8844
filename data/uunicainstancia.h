#pragma once
// The single-instance guard: one account (realm) is opened by one running copy of the program
// at a time, because two copies would write the same local database and upload the same rows.
// Copies on different accounts run side by side.
//
// Lock file of an account: the data folder + the realm in lower case + ".lck", one line with
// the decimal process id of the copy that opened it, followed by CR LF.
//
// A running copy of the program is a process whose executable (/proc/<pid>/exe) is this
// program's executable. A lock file that is empty, unreadable, or names a process that is not
// a running copy of this program under the same user is stale: the guard takes it over at once.
// The guard never ends a process that is not a copy of this program run by the same user.

#include <QList>
#include <QString>
#include <cstdint>

class TUnicaInstancia {
public:
  TUnicaInstancia() = default;

  // The realm whose lock file the guard holds; empty until the login sets it, emptied again
  // when the operator declines to run a second copy.
  QString Nombre;
  // The process id the guard wrote into the lock file, or read from it.
  int32_t PID = 0;

  // The lock file's path for the current Nombre; empty while Nombre is blank.
  QString ArchivoBloqueo() const;
  // True when another running copy of the program holds this account's lock file. Otherwise
  // the lock file is written with this process's id (when missing or stale) and the answer is
  // false. A lock file this guard wrote for an earlier Nombre is deleted first, so a realm of
  // a failed login attempt is not left locked by this copy. Never raises.
  bool HayOtraInstancia();
  // Ends the copy whose id is in PID; true when it was ended.
  bool TerminarInstanciaAnterior();
  // Deletes the lock file; false when Nombre is blank or the file cannot be deleted.
  bool BorrarArchivoBloqueo();

private:
  bool EscribirArchivoBloqueo(const QString& archivo);
  QString m_archivoEscrito;  // the lock file this guard wrote last
};

// The program-wide guard, created and freed by the program's start-up code (nullptr before).
extern TUnicaInstancia* UnicaInstancia;

// The login button's step once the realm is known: names the guard after the realm and, when
// another copy runs on it, asks "Ya se está ejecutando Mostrova ¿Ejecutar de todas formas?".
// OK ends the other copy and takes over the lock file; Cancel empties the guard's name.
// True when the login goes on.
bool ComprobarUnicaInstancia(TUnicaInstancia& Guardia, const QString& Realm);

// Ends the process when it is a running copy of this program run by the same user (and not
// this process): true when it was ended. False for any other process.
bool TerminarProceso(int32_t PID);
// The number of running processes whose executable is the given file (a path; compared after
// resolving links). A process whose executable was replaced since it started still counts.
// When /proc cannot be read, writes "Error al crear snapshot de procesos" to the standard
// output and returns 0.
int ContarProcesos(const QString& Ejecutable);
// Whether the process is a running copy of this program's executable run by the same user.
bool EsCopiaDelPrograma(int32_t PID);
// The running processes of this user (zombies left out) whose name, as /proc/<pid>/comm gives
// it, is Nombre with letter case ignored (the kernel keeps the first 15 characters of a name).
// Empty when there is none or /proc cannot be read; never this process.
QList<int32_t> ProcesosDelUsuario(const QString& Nombre);
// Asks the process to end (SIGTERM) when it is one ProcesosDelUsuario(Nombre) would list now:
// true when the request was sent. Any other process is left alone.
bool PedirFinProcesoDelUsuario(int32_t PID, const QString& Nombre);
// This program's executable (as /proc/self/exe names it).
QString EjecutableDelPrograma();
