#pragma once
// What the Wi-Fi window decides, without a window: the two program-wide Wi-Fi values, the
// argument lists it hands NetworkManager's command-line tool (nmcli), the reading of the tool's
// network list and the text shown for a run of the tool.
//
// The tool is always started with an argument list, never through a shell, so a network name
// holding quotes, semicolons or blanks stays one argument. The Wi-Fi key never goes among the
// arguments (any local user can read those in /proc): the connect asks the tool to prompt for
// what it lacks ("--ask") and writes the key to its standard input.

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

// --- The program-wide values --------------------------------------------------------------------

// The chosen network's name (SSID): the network selected in the list, or the one in use.
extern QString RedWifiElegida;
// Whether the computer is connected to RedWifiElegida, as the last list read said.
extern bool WifiConectado;

// --- The tool's argument lists ----------------------------------------------------------------

inline const QString kProgramaNmcli = QStringLiteral("nmcli");

// "-t -f IN-USE,SIGNAL,SSID device wifi list": one terse line per visible network.
QStringList ArgumentosListarRedesWifi();
// "--ask device wifi connect" + the name as one argument; the key goes to the standard input.
QStringList ArgumentosConectarWifi(const QString& Nombre);
// The standard input of the connect: the key and the end of its line, as the prompt reads it.
QString EntradaClaveWifi(const QString& Clave);
// The three deletes of a network's saved profiles, in their order: "connection delete" on the
// name + " 2", the name + " 1" and the plain name.
QList<QStringList> ArgumentosBorrarRedWifi(const QString& Nombre);

// --- The network list ---------------------------------------------------------------------------

struct TRedWifi {
  QString Nombre;
  int Intensidad = 0;  // the signal, 0 to 100
  bool EnUso = false;
};

struct TEstadoWifi {
  // Each visible network once, in the order first seen.
  QList<TRedWifi> Redes;
  // A row was marked in use: the computer is connected to RedEnUso.
  bool Conectado = false;
  QString RedEnUso;
};

// The fields of one terse line: split at every ":" not escaped, with "\:" read back as ":" and
// "\\" as "\".
QStringList PartirLineaTerse(const QString& Linea);
// The answer of the list command. Hidden networks (no name, or "--") are skipped; a name seen
// twice (two access points) is listed once with its strongest signal, and in use when either row
// is; a line without its three fields is skipped; a signal that is not a number counts as 0.
TEstadoWifi LeerRedesWifi(const QString& Salida);

// --- Running the tool ---------------------------------------------------------------------------

struct TResultadoNmcli {
  bool Iniciado = false;
  QString Salida;   // standard output, trimmed
  QString Errores;  // standard error, trimmed
  // What the operator is shown: "No se pudo ejecutar nmcli." when the tool could not start; the
  // tool's output otherwise, or what it wrote on its standard error when its output is empty
  // (nmcli reports its failures there).
  QString Texto() const;
};

// Runs nmcli with those arguments (and that text on its standard input). Never raises.
TResultadoNmcli EjecutarNmcli(const QStringList& Argumentos, const QString& Entrada = {});
// Connects the Wi-Fi device to the network with the key.
TResultadoNmcli ConectarRedWifi(const QString& Nombre, const QString& Clave);
// Deletes the network's saved profiles, in order; the result of the last delete.
TResultadoNmcli BorrarRedWifi(const QString& Nombre);
// Reads the visible networks; none when the tool cannot start or lists nothing.
TEstadoWifi ListarRedesWifi();

// --- The list read off the main thread -------------------------------------------------------

// Reads the network list on a thread of its own (created suspended with a 4 MiB stack; start()
// runs it) and frees itself when done. The result reaches AlTerminar on the main thread after
// the work ended, only while Destino still exists: a window closed meanwhile is never reached.
class TRedesWifiThread : public QThread {
  Q_OBJECT
public:
  TRedesWifiThread(QObject* Destino, std::function<void(const TEstadoWifi&)> AlTerminar);
  ~TRedesWifiThread() override;
  // Threads created and not yet freed, program-wide (tests wait for 0).
  static int EnCurso();

protected:
  void run() override;

private:
  QPointer<QObject> Destino_;
  std::function<void(const TEstadoWifi&)> AlTerminar_;
  TEstadoWifi Estado_;
};
