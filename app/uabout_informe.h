#pragma once
// What the about window decides, without the window: the texts of the system report, the local
// services with their addresses and states, the shortcut list of the main window's actions, the
// outside tools it starts and the run's debug log it shows.

#include "data/fechahora.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAction;

// --- System report ----------------------------------------------------------------------------

// Degrees as "0.00" + " °C" with the locale's decimal separator; "--" for 0 (no sensor).
QString TextoTemperatura(double Grados);
// A load given as a fraction of 1, as a percentage "0.00" + "%".
QString TextoCarga(double Fraccion);
// How long ago Desde was (TiempoRelativo); "--" while it is unknown (a null date).
QString TextoTiempoEncendido(TFechaHora Desde, TFechaHora Ahora);
// The operating system from an os-release text: NAME + " [" + VERSION + "]" (VERSION_ID when
// there is no VERSION); the name alone without a version, "Linux" without a name.
QString SistemaOperativoDesdeOsRelease(const QByteArray& OsRelease);
// The same, read from /etc/os-release (else /usr/lib/os-release).
QString SistemaOperativoDelInforme();

// --- Local services ----------------------------------------------------------------------------

// One local web service of the point of sale, served by the HTTP daemon on port 8000.
struct TServicioAcercaDe {
  QString Clave;   // the suffix of its controls: pnl<Clave>, img<Clave>, lblEstado<Clave>, lblUrl<Clave>1/2
  QString Titulo;
  QString Ruta;    // after ":8000"; empty for the customer display
  bool Requerido = false;
};
// The five services with the settings that want them, as they are now: the customer display,
// the price checker, the kitchen display, the remote pre-sale and sale, and the order status
// screen (always wanted).
QList<TServicioAcercaDe> ServiciosAcercaDe();
// "http://" + Host + ":8000" + Ruta.
QString DireccionServicio(const QString& Host, const QString& Ruta);

struct TEstadoServicio {
  QString Texto;
  int Color = 0;  // a BGR colour value (ColorDesdeTColor)
};
inline constexpr int kColorServicioActivo = 1892153;
inline constexpr int kColorServicioError = 8421631;
inline constexpr int kColorServicioInactivo = 3822308;
// "Estado: Activo" when wanted and the daemon listens, "Estado: Error al iniciar" when wanted
// and it does not, "Estado: Inactivo" when not wanted.
TEstadoServicio EstadoServicio(bool Requerido, bool Escuchando);

// --- Shortcut list -----------------------------------------------------------------------------

struct TAtajoAccion {
  QString Atajo;   // the shortcut's text ("F10", "Ctrl+B"); empty when it has none
  QString Titulo;  // the caption without its mnemonic marks
  bool Visible = true;
};
// The actions' first shortcut and caption, in the list's order.
QList<TAtajoAccion> AtajosDeAcciones(const QList<QAction*>& Acciones);
// Every action with a named shortcut as Atajo + ": " + Titulo, or Atajo + ": Reservada para [" +
// Titulo + "]" when hidden, sorted without regard to letter case, under its header line and
// followed by the lines of the shortcuts every window has.
QStringList ListaAccesosRapidos(const QList<TAtajoAccion>& Atajos);

// --- Tools --------------------------------------------------------------------------------------

// The command lines of the tool panels, set when an about window is created; a blank one hides
// its panel.
extern QString ComandoAdministradorDeRedes;
extern QString ComandoTerminal;
extern QString ComandoExplorador;
extern QString ComandoAsistenteHP;
extern QString ComandoAdministradorImpresoras;
// The terminal is the system's default terminal and the file explorer the desktop's opener on
// the user's home folder; the other three have no counterpart here and stay empty.
void EstablecerComandosHerramientas();

// Starts a command line detached: split into program and arguments at blanks, double quotes
// holding an argument with blanks together (three of them for a literal quote), and never run
// through a shell. False (Error: "No se pudo ejecutar: " + the command, logged) when it is blank
// or the program cannot be started.
bool EjecutarApp(const QString& Comando, QString& Error);

// --- Log -----------------------------------------------------------------------------------------

// The run's debug log: "debug-" + the start day as yyyyMMdd + ".log" in the log folder (today
// while the start is unknown).
QString ArchivoLogDeLaEjecucion(TFechaHora Inicio);

// --- Logos ---------------------------------------------------------------------------------------

// The maker's word mark "OSTREV", drawn here.
QString SVGLogoOstrev();
