#pragma once
// The starting values of the program-wide settings at a login, the station facts recorded with
// every activity row, and the User-Agent text of the program's HTTP requests.

#include "data/fechahora.h"

#include <QString>

// --- Program-wide values set here ---------------------------------------------------------------
// (The settings kept in config.json are declared with the settings store, those copied from the
// company, branch and point-of-sale rows in settings/udatosempresa.h.)

extern TFechaHora UltimaSincronizacion;         // the last synchronisation; null: none
extern TFechaHora UltimaCorridaSincronizacion;  // the last synchronisation run; set by the synchronisation
extern bool PermitirCantNegativas;              // negative quantities may be added to a sale
extern bool HayOperadoresConCodigoSupervisor;   // set when the main window applies the operator's rights
extern bool OperadorEsSupervisor;               // the logged-in operator has a supervisor code; set with the one above
extern bool PreguntarAntesDeAceptarDispositivo; // ask before a new waiters' app device is paired
extern TFechaHora FechaHoraTokenMP;             // when the payment provider's access token was taken
extern QString UserAgent;                       // the User-Agent of the program's HTTP requests
extern QString EstadoSistema;                   // status text of the system information window

// "Mozilla/5.0 (Windows; rv:47.0) Gecko/20100101 Firefox/47.0 [Mostrova/" + version + "]", cut to
// at most 100 characters (a longer text ends in "...").
QString ObtenerUserAgent();
// The same text for a given version text.
QString ObtenerUserAgent(const QString& Version);

// Prepares the settings of a login, once the account's database is open: station facts and
// starting values, the company, branch, point-of-sale, deposit, parameter and operator rows, the
// time of the last synchronisation, and at the end, whatever happened before, the settings file.
// An error before the settings file is loaded reaches the caller after that load.
void InicializarVariables();
