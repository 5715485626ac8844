#pragma once
// General utilities of the shared-utilities module: waits, text cutting and padding, file and
// zip chores, restarting the program, computer names, printer and camera checks, the
// supervisor-code check, the system-health histories and the companion kiosk browser.
// The routines that take a widget live in data/ui/globales_ui.h.

#include <QByteArray>
#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QIODevice;
class TDataSet;

// --- Program-wide settings read here ----------------------------------------------------------
// Filled by the settings store; these are the values before any settings file is read.

extern bool RangoDeMesas;          // this station serves a range of table numbers of its own
extern int RangoDeMesasDesde;      // first table of that range
extern int RangoDeMesasHasta;      // last table of that range
extern int iCantidadDeMesas;       // the company's number of tables
extern QString Color;              // colour-scheme name
extern int Zoom;                   // interface zoom, per cent
extern QString CamaraIP;           // host of the camera that receives texts over UDP
extern int CamaraPuerto;           // its UDP port
extern QStringList Impresoras;     // network printers: a name listed here is printed by address

// The caption of "no printer" in the printer lists.
inline const QString rsninguna = QStringLiteral("<Ninguna>");

// --- Waiting and time -----------------------------------------------------------------------

// Keeps the interface alive for more than Milisegundos: processes pending events in a loop
// (at least once) until the monotonic tick counter has moved past the wait.
void Esperar(int Milisegundos);
// Milliseconds between 1970-01-01 00:00 and now on the local wall clock (not UTC).
qint64 MilisegundosDesde1970();
// Waits until a dataset has finished opening. The program's datasets open and close in one
// call, so there is never a dataset half-way; always true.
bool EsperarDataSetListo(TDataSet& DataSet);

// --- Texts ----------------------------------------------------------------------------------

QString QuitarAcentos(const QString& Texto);
// The text from its first character other than '0'; empty when it holds only zeros.
QString QuitarCerosIzquierda(const QString& Texto);
// The text inside the last pair of parentheses ("Coca (1,5 L)" gives "1,5 L").
QString ExtraerEntreParentesis(const QString& Texto);
// The text after the first Desde up to the next Hasta; empty when either is missing.
QString ExtraerEntre(const QString& Texto, const QString& Desde, const QString& Hasta);
// At most MaxLen characters; a longer text ends in "..." within that length.
QString TruncarTexto(const QString& Texto, int MaxLen);
int ContarCaracter(const QString& Texto, QChar C);
// Lista := the parts of Texto between occurrences of Separador (blanks inside parts kept).
void DividirTexto(const QString& Texto, const QString& Separador, QStringList& Lista);
// True when Lista is blank; false when Valor is blank; else whether Valor (trimmed, upper
// case) is one of the items of the comma-separated Lista (split strictly at the commas).
bool EstaEnListaPorComas(const QString& Lista, const QString& Valor);
// Index of the first item that starts with Texto (case-sensitive); -1 when none.
int BuscarPrefijoEnLista(const QString& Texto, const QStringList& Lista);
// The first N characters, padded with blanks to exactly N (on the right / on the left).
QString AlinearIzquierda(const QString& Texto, int N);
QString AlinearDerecha(const QString& Texto, int N);
// Wraps the text at blanks so that no line exceeds Ancho characters (CR LF between lines);
// a word longer than the line is cut at the width.
QString AjustarTextoAncho(const QString& Texto, int Ancho);
// A computed column ("__" followed by a name), never written to the database.
bool EsCampoVirtual(const QString& Nombre);
// The whole content of the stream (from its start when it can seek), read as UTF-8.
QString StreamATexto(QIODevice& Stream);
bool EsEmailValido(const QString& Texto);

// --- Files and folders ----------------------------------------------------------------------

// A new, empty file "tmp" + random number + ".pdf" in the user's temporary folder, created
// exclusively so that no one else can take the name; the caller writes the PDF into it.
QString ObtenerNombreArchivoTemporalPDF();
bool ExisteArchivoEnCarpetaPrograma(const QString& Nombre);
// Copies the file whole (the destination is replaced only once the copy is complete) and
// gives the copy the source's modification time. Never raises.
bool CopiarArchivo(const QString& Origen, const QString& Destino);
// Appends one line to a text file (UTF-8), creating it when missing; raises when it cannot.
void AgregarLineaArchivo(const QString& Linea, const QString& Archivo);
// Deletes the files of Carpeta matching Mascara whose names are not in Excepciones; false when
// a deletion failed. Never raises.
bool BorrarArchivosDeCarpeta(const QString& Carpeta, const QString& Mascara, const QStringList& Excepciones);
// Writes the zip Destino with one entry per file, named by its bare file name. Never raises;
// a zip that could not be completed is removed.
bool ComprimirArchivos(const QStringList& Archivos, const QString& Destino);
// Extracts every entry of the zip into Carpeta. A zip with an entry whose name is absolute or
// climbs out with ".." is refused whole: nothing is written. An entry made on a Unix system keeps
// its owner's execute bit (for the owner only; group and others get nothing). Never raises.
bool DescomprimirZip(const QString& Archivo, const QString& Carpeta);
// Whether an entry name of a zip stays inside the folder it is extracted into: not empty, not
// absolute (no leading separator, no drive letter) and no ".." part ('\' counts as '/').
bool EsNombreEntradaZipSeguro(const QString& Nombre);

// Which field of a "first;second" line a key-value lookup compares.
enum class TCampoClaveValor { Primero, Segundo };
// The first line "first;second" of the text file whose field Campo (trimmed) equals Buscado
// exactly: both fields trimmed, the second up to the line end (further ";" included). Lines
// without ";" are skipped; a last line without a line feed counts. False when none matches or
// the file cannot be read.
bool BuscarEnArchivoClaveValor(const QString& Archivo, const QString& Buscado, QString& Primero, QString& Segundo,
                               TCampoClaveValor Campo = TCampoClaveValor::Segundo);

// The 32-bit ELF (PJW) hash that names the files of the image cache (the company logo, the
// cached pictures and the page icons): each byte shifted in four bits at a time, the top nibble
// folded back; a result of 0 becomes 4294967295, so no name is "0".
quint32 HashELF(const QByteArray& Datos);

// --- Program and computer -------------------------------------------------------------------

QString ObtenerNombreEquipo();
// "Linux-" + the machine architecture + " (" + the Qt version and its platform plug-in + ")".
QString ObtenerPlataforma();
// The update package name of this build ("LINUX" + "x64" + ".zip" on a 64-bit PC).
QString ObtenerNombreZipActualizacion();

// The restart's calls into the main window and the process services. Empty members take the
// defaults: no main window (nothing to stop), start the executable again without arguments,
// end the event loop.
struct TGanchosReinicio {
  // Asks the main window's websocket thread to close and terminate, and its other worker thread
  // to terminate, pausing a second after each; installed while the main window exists.
  std::function<void()> DetenerHilosVentanaPrincipal;
  std::function<bool(const QString& programa, const QStringList& argumentos)> IniciarPrograma;
  std::function<void()> TerminarPrograma;
};
void InstalarGanchosReinicio(const TGanchosReinicio& ganchos);
// Whether the arguments hold the start option "fullscreen" ("--fullscreen" or "-F").
bool IniciadoEnPantallaCompleta(const QStringList& argumentos);
// Logs the reason, stops the main window's threads and ends the program; unless it was started
// in full-screen mode, a new instance is started first.
void ReiniciarAplicacion(const QString& Motivo);

// The shared sound player, installed at start-up. Without one a sound is logged and skipped;
// a failing player is logged and never stops the caller.
void InstalarReproductorSonido(std::function<void(const QString& archivo)> reproductor);
void ReproducirSonido(const QString& Archivo);

// The histories of CPU temperature (degrees) and load (fraction of 1): the latest 90 samples.
constexpr int kMaxMuestrasSistema = 90;
void AgregarMuestraTemperatura(double Valor);
void AgregarMuestraCargaCPU(double Valor);
double TemperaturaPromedio();
double CargaCPUPromedio();
QVector<double> HistorialTemperatura();
QVector<double> HistorialCargaCPU();
void VaciarHistorialesSistema();

// --- Devices and operators ------------------------------------------------------------------

// The printer queues of the computer: CUPS's while nothing is installed, which is how the program
// runs (tests install their own list); printers registered by their IPP address are added.
void InstalarGanchoImpresorasSistema(std::function<QStringList()> gancho);
QStringList ImpresorasSistema();
// Whether the name is in the network printer list (compared without regard to letter case).
bool EsImpresoraDeRed(const QString& Nombre);
// False when the computer has no printers or the name is "<Ninguna>"; else whether a printer
// queue has that name.
bool ExisteImpresora(const QString& Nombre);
// Sends the text (UTF-8) as one UDP datagram; errors are logged, never passed on.
void EnviarTextoACamara(const QString& Host, int Puerto, const QString& Texto);
// Whether an operator has this supervisor code. An empty code or 0 is false; a code that is not
// an integer raises, and so does a database error.
bool VerificarCodigoSupervisor(const QString& Codigo);

// --- Companion browser ----------------------------------------------------------------------

// The companion browser "mostrova-navegador" (app/navegador/), built beside the program: its path
// in the program folder; Ruta is empty when the file does not exist.
void RutaNavegadorPropio(bool& Existe, QString& Ruta);
// The folder the companion browser is looked for in instead of the program folder (tests point
// it at the build's browser); an empty one restores the program folder.
void EstablecerCarpetaNavegador(const QString& Carpeta);
// The browser download window, shown modally, offered when the browser is missing; whether the
// download completed. While no window is installed the download is logged and fails (tests
// install one).
void InstalarVentanaDescargarBrowser(std::function<bool()> ventana);
bool DescargarNavegador();
// The browser's window: the second monitor when asked and present, else the first monitor less
// a strip of Reserva pixels at its top. Monitores lists the primary monitor first.
QRect GeometriaNavegador(const QList<QRect>& Monitores, int Reserva, bool SegundoMonitor);
QStringList ArgumentosNavegador(const QRect& Geometria, bool PantallaCompleta);
// The page's address reaches the browser in its environment, not on its command line: the
// customer display's address carries its token, and any local user can read a program's
// arguments, while its environment is its owner's alone.
inline constexpr char kVariableUrlNavegador[] = "MOSTROVA_NAVEGADOR_URL";
QProcessEnvironment EntornoNavegador(const QString& Url,
                                     QProcessEnvironment Base = QProcessEnvironment::systemEnvironment());
// The launch itself, given the monitors (AbrirNavegador of globales_ui reads them from the
// screens): offers the download when the browser is missing, starts it detached and returns
// its process id; 0 when nothing was started.
qint64 AbrirNavegadorEnMonitores(const QString& Url, int Reserva, bool PantallaCompleta, bool SegundoMonitor,
                                 const QList<QRect>& Monitores);

// --- The main thread ------------------------------------------------------------------------

// Runs f on the main thread and waits for it: directly when already there or when there is no
// application object; not at all while the application is closing down.
void EnHiloPrincipal(const std::function<void()>& f);
// The same for a caller that may have to stop waiting (a server shutting down): the wait runs in
// slices, and while the main thread has not begun the call, Abandonar() turning true gives up on
// it (logged with Nombre; f then never runs) and the result is false. A failure f raises on the
// main thread is raised again here, on the waiting thread. False, without running f, while the
// application closes down.
[[nodiscard]] bool EnHiloPrincipalHasta(const std::function<void()>& f, const std::function<bool()>& Abandonar,
                                        const QString& Nombre);
// The same for a function with a result (a default-constructed one when it did not run).
template <class F>
auto EnHiloPrincipalConResultado(F&& f) -> decltype(f()) {
  decltype(f()) resultado{};
  EnHiloPrincipal([&] { resultado = f(); });
  return resultado;
}
