// Restarting the program, the shared sound player and the companion kiosk browser.
#include "data/ganchos_declarados.h"
#include "data/uinstalar_data.h"
#include "data/globales.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

namespace {

// Restarts the program, plays sounds and opens the companion browser, largely through functions
// installed by the rest of the program. These hooks and the browser folder are globals under this
// one mutex; the working functions take a copy with Leer and run it unlocked. Opening the browser
// finds its executable, offers the download if it is absent, works out the window's place and
// starts a detached process that gets its address through the environment.
QMutex g_mutexGanchos;
TGanchosReinicio g_reinicio;
std::function<void(const QString&)> g_reproductor;
std::function<bool()> g_descargarBrowser;

// The argument is a reference so that the copy is made inside the lock; passed by value, it would
// be copied before the lock is taken.
template <class T>
T Leer(const T& gancho) {
  QMutexLocker l(&g_mutexGanchos);
  return gancho;
}

// A detached process outlives this one, which a restart needs because this program ends right
// afterwards.
bool IniciarProgramaPorDefecto(const QString& programa, const QStringList& argumentos) {
  return QProcess::startDetached(programa, argumentos);
}

void TerminarProgramaPorDefecto() {
  // Queued, so that the loop also ends when the restart runs before it has started.
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

// The companion browser is a program of this project, built beside the program.
const QString kRutaNavegador = QStringLiteral("mostrova-navegador");
QString g_carpetaNavegador;  // under g_mutexGanchos; empty: the program folder

}  // namespace

// --- Restart ----------------------------------------------------------------------------------

void InstalarGanchosReinicio(const TGanchosReinicio& ganchos) {
  QMutexLocker l(&g_mutexGanchos);
  g_reinicio = ganchos;
}

// Starts at 1 because argument 0 is the program itself. The value after "--fullscreen=" is not
// read, so whatever follows the equals sign counts as full screen.
bool IniciadoEnPantallaCompleta(const QStringList& argumentos) {
  for (int i = 1; i < argumentos.size(); ++i) {
    const QString& a = argumentos.at(i);
    if (a == QLatin1String("-F") || a == QLatin1String("--fullscreen") || a.startsWith(QLatin1String("--fullscreen=")))
      return true;
  }
  return false;
}

// Logs the reason, stops the main window's threads, starts a new copy and ends this one, in that
// order. A standard exception in one of the first steps is logged and does not prevent the end.
void ReiniciarAplicacion(const QString& Motivo) {
  // One copy serves the whole restart, so hooks installed meanwhile cannot mix with the old ones.
  const TGanchosReinicio ganchos = Leer(g_reinicio);
  try {
    EscribirLog(Ahora().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + QStringLiteral(" - Restart APP (") + Motivo +
                QStringLiteral(")"));
    // The threads stop before the new copy starts, so they do not work alongside it.
    if (ganchos.DetenerHilosVentanaPrincipal) ganchos.DetenerHilosVentanaPrincipal();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ReiniciarAplicacion ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("ReiniciarAplicacion ERROR: error desconocido"));
  }
  // The program ends whatever happened above.
  try {
    // A program started in full screen launches no new copy here; it just ends.
    if (!IniciadoEnPantallaCompleta(QCoreApplication::arguments())) {
      std::function<bool(const QString&, const QStringList&)> iniciar = ganchos.IniciarPrograma;
      if (!iniciar) iniciar = IniciarProgramaPorDefecto;
      // The new copy gets an empty argument list; the current arguments are not passed on.
      if (!iniciar(QCoreApplication::applicationFilePath(), QStringList()))
        EscribirLogError(QStringLiteral("ReiniciarAplicacion ERROR: no se puede iniciar ") +
                         QCoreApplication::applicationFilePath());
    }
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ReiniciarAplicacion ERROR: ") + MensajeDe(e));
  }
  // This step is outside the try blocks, so an exception from an installed hook reaches the
  // caller.
  std::function<void()> terminar = ganchos.TerminarPrograma;
  if (!terminar) terminar = TerminarProgramaPorDefecto;
  terminar();
}

// --- Sounds -----------------------------------------------------------------------------------

void InstalarReproductorSonido(std::function<void(const QString&)> reproductor) {
  QMutexLocker l(&g_mutexGanchos);
  g_reproductor = std::move(reproductor);
}

// A missing or failing player only leaves a log entry, so callers can go on without the sound.
void ReproducirSonido(const QString& Archivo) {
  const auto reproductor = Leer(g_reproductor);
  if (!reproductor) {
    EscribirLog(QStringLiteral("ReproducirSonido: no hay reproductor de sonido (") + Archivo + QStringLiteral(")"));
    return;
  }
  try {
    reproductor(Archivo);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("ReproducirSonido/") + Archivo + QStringLiteral(" ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("ReproducirSonido/") + Archivo + QStringLiteral(" ERROR: error desconocido"));
  }
}

// --- Companion browser ------------------------------------------------------------------------

void EstablecerCarpetaNavegador(const QString& Carpeta) {
  QMutexLocker l(&g_mutexGanchos);
  // Adds the final slash that the path needs later. Empty stays empty, because "/" would mean the
  // root folder instead of the program folder.
  g_carpetaNavegador = Carpeta.isEmpty() || Carpeta.endsWith(u'/') ? Carpeta : Carpeta + u'/';
}

// Both outputs are set on every call, and Ruta is emptied when the executable is not there, so an
// old path cannot linger.
void RutaNavegadorPropio(bool& Existe, QString& Ruta) {
  const QString carpeta = Leer(g_carpetaNavegador);
  const QString ruta = (carpeta.isEmpty() ? CarpetaPrograma() : carpeta) + kRutaNavegador;
  Existe = QFileInfo(ruta).isFile();
  Ruta = Existe ? ruta : QString();
}

// An empty function removes the window, and DescargarNavegador then returns false.
void InstalarVentanaDescargarBrowser(std::function<bool()> ventana) {
  QMutexLocker l(&g_mutexGanchos);
  g_descargarBrowser = std::move(ventana);
}

// Records the download view, runs the installed window and records the main view again. The result
// is what the window returned, or false if there is none or it threw a standard exception.
bool DescargarNavegador() {
  const auto ventana = Leer(g_descargarBrowser);
  RegistrarVistaPantalla(QStringLiteral("descargarbrowser"), QStringLiteral("Descargar Browser"));
  bool descargado = false;
  if (ventana) {
    try {
      descargado = ventana();
    } catch (const std::exception& e) {
      EscribirLogError(QStringLiteral("DescargarNavegador ERROR: ") + MensajeDe(e));
    }
  } else {
    EscribirLog(QStringLiteral("DescargarNavegador: la descarga del navegador no está disponible"));
  }
  // Also reached after a logged failure, so the recorded view does not stay on the download.
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
  return descargado;
}

// Keeps Reserva pixels free at the top of the first monitor: 1920 x 1080 with a reserve of 100
// gives x 0, y 100, width 1920 and height 980. The second monitor is used whole, without the
// reserve.
QRect GeometriaNavegador(const QList<QRect>& Monitores, int Reserva, bool SegundoMonitor) {
  // If a second monitor is asked for but only one is present, the first is used.
  if (SegundoMonitor && Monitores.size() > 1) return Monitores.at(1);
  const QRect pantalla = Monitores.isEmpty() ? QRect() : Monitores.first();
  return QRect(0, Reserva, pantalla.width(), pantalla.height() - Reserva);
}

// The rectangle 0, 100, 1920, 980 becomes --width=1920 --height=980 --x=0 --y=100.
QStringList ArgumentosNavegador(const QRect& Geometria, bool PantallaCompleta) {
  QStringList argumentos{
      QStringLiteral("--width=") + QString::number(Geometria.width()),
      QStringLiteral("--height=") + QString::number(Geometria.height()),
      QStringLiteral("--x=") + QString::number(Geometria.left()),
      QStringLiteral("--y=") + QString::number(Geometria.top()),
  };
  if (PantallaCompleta) argumentos << QStringLiteral("--fullscreen=true");
  return argumentos;
}

// Base is a copy, so the caller's environment stays as it was; a value already there under this
// name is replaced.
QProcessEnvironment EntornoNavegador(const QString& Url, QProcessEnvironment Base) {
  Base.insert(QString::fromLatin1(kVariableUrlNavegador), Url);
  return Base;
}

// Returns the process id, or 0 if the browser is missing, was not downloaded or could not start.
qint64 AbrirNavegadorEnMonitores(const QString& Url, int Reserva, bool PantallaCompleta, bool SegundoMonitor,
                                 const QList<QRect>& Monitores) {
  bool existe = false;
  QString ruta;
  RutaNavegadorPropio(existe, ruta);
  if (!existe) {
    if (!DescargarNavegador()) return 0;
    // Looked up again because the download's answer alone does not prove that the executable is
    // now in its folder.
    RutaNavegadorPropio(existe, ruta);
    if (!existe) return 0;
  }
  const QRect geometria = GeometriaNavegador(Monitores, Reserva, SegundoMonitor);
  qint64 pid = 0;
  QProcess proceso;
  proceso.setProgram(ruta);
  proceso.setArguments(ArgumentosNavegador(geometria, PantallaCompleta));
  proceso.setProcessEnvironment(EntornoNavegador(Url));
  // Detached, so the browser keeps running after proceso is destroyed on return.
  if (!proceso.startDetached(&pid)) {
    EscribirLogError(QStringLiteral("AbrirNavegador/") + ruta + QStringLiteral(" ERROR: no se puede iniciar"));
    return 0;
  }
  return pid;
}

void DeclararGanchosProcesos() {
  // Stopping the main window's threads is the program's to install; starting and ending the process
  // have defaults that serve.
  DeclararGancho(QStringLiteral("GanchosReinicio.DetenerHilosVentanaPrincipal"), TNecesidadGancho::Requerido, [] {
    // Locks on each call and reads the current hook, so the answer follows later installations. An
    // empty std::function converts to false.
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_reinicio.DetenerHilosVentanaPrincipal);
  });
  DeclararGancho(QStringLiteral("GanchosReinicio.IniciarPrograma"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_reinicio.IniciarPrograma);
  });
  DeclararGancho(QStringLiteral("GanchosReinicio.TerminarPrograma"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_reinicio.TerminarPrograma);
  });
  // Declared as required although ReproducirSonido copes without it, because every sound would
  // then be just a log line.
  DeclararGancho(QStringLiteral("ReproductorSonido"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_reproductor);
  });
  // Optional because a browser already on disk opens without it; only the download needs the
  // window.
  DeclararGancho(QStringLiteral("VentanaDescargarBrowser"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_descargarBrowser);
  });
}
