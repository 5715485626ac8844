#pragma once
// Event rows of the station: notable events (logins, synchronisation runs, model and table
// errors, local servers that did not start, clock changes) stored as rows of the synchronised
// table Registro together with the station's vital signs, and the program-wide station facts
// those rows carry.

#include "data/fechahora.h"

#include <QString>

// --- Station facts -----------------------------------------------------------------------------
// Read when the settings of a login are prepared (computer name, platform, version, start
// times, operating system, memory and disk sizes, CPU readings); the token thread of the cloud
// synchronisation refreshes the CPU readings and the free memory and disk on each pass. These
// are the values before that happens.

extern QString NombreEquipo;               // the computer name; also the instance name of event rows
extern QString NombreHost;                 // the host name of event rows (a copy of the computer name)
extern QString PlataformaEquipo;           // ObtenerPlataforma's text
extern QString VersionPrograma;            // the program's version text
extern TFechaHora FechaHoraInicioPrograma; // when the program set up its settings; null until then
extern TFechaHora FechaHoraInicioSistema;  // the last boot of the computer; null when unknown
extern QString SistemaOperativo;           // ObtenerSistemaOperativo's text
extern qint64 MemoriaTotal;                // bytes
extern qint64 MemoriaLibre;                // bytes
extern qint64 AlmacenamientoTotal;         // bytes of the disk holding the data folder
extern qint64 AlmacenamientoLibre;         // bytes
extern double TemperaturaCPUActual;        // degrees; 0 or -1 when unknown
extern double TemperaturaCPUMedia;         // degrees; 0 or -1 when unknown
extern double CargaCPUActual;              // fraction of 1
extern double CargaCPUMedia;               // fraction of 1

// The version text while the program has no build information of its own.
inline const QString kSinInformacionDeVersion = QStringLiteral("No build information available");

// --- Event rows --------------------------------------------------------------------------------

// Writes one Registro row with the event code and message and the station's facts; the columns
// written depend on the data model version (VersionParametros): point of sale from 1, vital signs
// from 5. False when the table does not exist or the row could not be stored (logged as
// "Error al insertar registro: " + the reason); never raises.
bool InsertarRegistro(int Codigo, const QString& Mensaje);
