#pragma once
// Facts about the computer the program runs on (operating system, CPU temperature and load,
// memory, disk, last boot, the device's hardware identifier), the local network address, and a
// few helpers: byte counts as text, a program runner, the single-value writer of the settings
// file and the tax authority's units of measure. (The dataset-to-combo filler takes a widget: it
// lives with the other widget routines in data/ui/globales_ui.h.)
//
// The facts are read from the Linux sources (/proc, /sys, /etc/os-release, statvfs, uname,
// getifaddrs). Every reader has a defined value when its source is missing or unreadable and
// never raises.

#include "data/fechahora.h"

#include <QString>
#include <QStringList>
#include <functional>

class QLocale;

// --- System facts ------------------------------------------------------------------------------

// The os-release PRETTY_NAME + " - " + the machine architecture (uname), cut to 50 characters;
// "Linux" when the release cannot be read.
QString ObtenerSistemaOperativo();
// CPU temperature in degrees Celsius from the kernel's thermal zones (a CPU zone when there is
// one, else the last zone read); 0 when there is none or its value is not a number.
double ObtenerTemperaturaCPU();
// CPU load as a fraction of 1: the busy share of the CPU time since the previous call (since
// the boot on the first call); 0 when it cannot be read.
double ObtenerCargaCPU();
// Physical memory in bytes; 0 when it cannot be read.
qint64 ObtenerMemoriaTotal();
// Memory available to programs in bytes (MemAvailable, else MemFree); 0 when it cannot be read.
qint64 ObtenerMemoriaLibre();
// The moment the system booted, on the local clock; a null date when it cannot be read.
TFechaHora ObtenerUltimoArranque();
// Size and free bytes (those available to the user) of the disk that holds the data folder;
// 0 when it cannot be read.
qint64 TamanoTotalDisco();
qint64 EspacioLibreDisco();

// The device's hardware identifier that the first configuration sends to the cloud: 64 hex
// digits derived from the machine id (/etc/machine-id) for this program alone, so the raw
// machine id never leaves the computer. Stable across restarts and reinstalls of the program
// and available before the login. A computer without a machine id gets a random identifier kept
// in the data folder ("id_equipo").
QString ObtenerIdentificadorHardware();

// Tests: the folder that stands for "/" when /proc, /sys and /etc are read (empty: the real
// root). Also forgets the previous load sample.
void EstablecerRaizSistema(const QString& raiz);

// --- Texts and processes -----------------------------------------------------------------------

// "512 bytes (512 bytes)", "1,50 KB (1.536 bytes)", "293 KB (300.000 bytes)": the value in the
// largest fitting unit with 2, 1 or no decimals, then the exact count, with the separators of the
// given locale (the program's default locale in the first form).
QString TamanoEnTexto(qint64 Bytes);
QString TamanoEnTexto(qint64 Bytes, const QLocale& locale);

// Starts the program with its arguments (each handed over as one argument, never through a
// command interpreter), waits for it to end and returns its standard output trimmed; empty when
// the program cannot be started.
QString EjecutarComandoShell(const QString& Programa, const QStringList& Argumentos);
// The same, writing Entrada (as UTF-8) to the program's standard input and closing it, so that a
// secret reaches the tool without showing among its arguments, which any local user can read in
// /proc. Nothing of the call is logged. When given, Iniciado tells whether the program started
// (an empty output does not: a tool may print nothing) and Errores receives its standard error,
// trimmed (where a tool such as nmcli writes why it failed).
QString EjecutarComandoShell(const QString& Programa, const QStringList& Argumentos, const QString& Entrada,
                             bool* Iniciado = nullptr, QString* Errores = nullptr);

// --- Local network -----------------------------------------------------------------------------

// The addresses of the computer's active network interfaces, one per line; Familia selects
// IPv4 (AF_INET) or IPv6 (AF_INET6) when it is not 0.
QString ObtenerListaIPLocales(int Familia = 0);
// The last IPv4 address of ObtenerListaIPLocales outside the loopback range; "127.0.0.1" when
// there is none.
QString ObtenerIPLocal();
// The choice ObtenerIPLocal makes among a list of addresses.
QString ElegirIPLocal(const QStringList& Direcciones);

// --- Controls and settings file ----------------------------------------------------------------

// The settings store's current section (the account's realm); installed by the settings store.
// While nothing is installed, or it gives an empty text, the section is "local".
void InstalarSeccionConfigLocal(std::function<QString()> gancho);
QString SeccionConfigLocal();

// Writes one value into "config.json" of the data folder under "/" + section + "/" + Clave and,
// when the section is not "local", also under "/local/" + Clave, under the settings-file lock
// and with the safe write of TJSONConfig. Never raises: a failure (a damaged file is never
// overwritten) is logged and gives false.
bool GuardarValorConfigLocal(const QString& Clave, const QString& Valor);

// --- Units of measure of the tax authority ------------------------------------------------------

// The name=code list, in its fixed order; the first entry is the unnamed code 0.
const QStringList& UnidadesDeMedida();
// Clears Lista and adds the name of every unit (the first one empty).
void CargarUnidadesDeMedida(QStringList& Lista);
// The code of the unit with that name (compared without regard to letter case); 0 when unknown.
int ObtenerCodigoUnidadDeMedida(const QString& Nombre);
