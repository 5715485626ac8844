#pragma once
// What the program-wide connection and the threads' own connections share inside the module:
// the opening of a private connection and the state of the program-wide connection that other
// threads may read.

#include <QString>

class TConexionSQL;

namespace ConexionInterna {

// Opens Conexion (an object that may have been open before) on the account's database as
// CrearConexionPropia does; the same failures.
void AbrirConexionPropia(TConexionSQL& Conexion, const QString& SinBase);
// Sets synchronous = normal and reads it back; raises a Spanish text when SQLite keeps another.
void FijarSincronicoNormal(TConexionSQL* Conexion);

// True while the program-wide connection is open and set up; read from any thread.
bool GlobalAbierta();
// True on the thread that opened the program-wide connection.
bool EsHiloDeLaGlobal();
// Changes each time the program-wide connection is opened or released: a thread's own
// connection opened under another number is stale.
quint64 Generacion();

// Closes every thread's own connection, waiting for the routine using one to finish with it.
void CerrarConexionesDeHilos();

}  // namespace ConexionInterna
