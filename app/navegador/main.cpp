// mostrova-navegador: the program's companion browser. It shows one page, frameless, at the
// geometry the program asks for (ArgumentosNavegador; the address comes in its environment),
// keeps its profile in the browser folders the retention clears, and hands links to other hosts to the system's browser.

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include "data/globales_retencion.h"
#include "unavegador.h"

namespace {

int g_senal[2] = {-1, -1};

void AlTerminar(int) {
  const char c = 1;
  // Only the write is safe in a signal handler; the loop reads it and ends.
  [[maybe_unused]] const ssize_t n = ::write(g_senal[0], &c, 1);
}

// The engine's sandbox needs user namespaces that a process run as root (a CI container, a kiosk
// started from a system service) cannot get: only then it runs without it, said once.
void PrepararMotor() {
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("mostrova-navegador: ejecutado como root, se desactiva el aislamiento (sandbox) del motor\n", stderr);
  }
  // A text page needs no GPU process: software drawing starts faster and works on every display
  // (a virtual X server, a machine without drivers).
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-extensions --disable-background-networking");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace

int main(int argc, char* argv[]) {
  PrepararMotor();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("mostrova-navegador"));

  const TOpcionesNavegador opciones = LeerOpcionesNavegador(QApplication::arguments(), TomarUrlDelEntorno());
  if (!opciones.Error.isEmpty()) {
    std::fprintf(stderr, "mostrova-navegador: %s\n", opciones.Error.toUtf8().constData());
    return 2;
  }

  // SIGTERM (the program ending its display) closes the window, so the engine's helper processes
  // end with it.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_senal) == 0) {
    auto* aviso = new QSocketNotifier(g_senal[1], QSocketNotifier::Read, &app);
    QObject::connect(aviso, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction sa {};
    sa.sa_handler = AlTerminar;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
  }

  auto* perfil = new QWebEngineProfile(QStringLiteral("mostrova"), &app);
  perfil->setPersistentStoragePath(CarpetaDatosNavegador());
  perfil->setCachePath(CarpetaCacheNavegador());

  QWebEngineView vista;
  auto* pagina = new TPaginaNavegador(perfil, opciones.Url, &vista);
  vista.setPage(pagina);
  vista.setWindowFlag(Qt::FramelessWindowHint);
  vista.setWindowTitle(QStringLiteral("Mostrova"));
  vista.setContextMenuPolicy(Qt::NoContextMenu);
  if (!opciones.Geometria.isEmpty()) vista.setGeometry(opciones.Geometria);
  pagina->setUrl(opciones.Url);
  if (opciones.PantallaCompleta) vista.showFullScreen();
  else vista.show();

  if (opciones.VolcarTextoMs >= 0) {
    QTimer::singleShot(opciones.VolcarTextoMs, pagina, [pagina] {
      pagina->toPlainText([](const QString& texto) {
        std::fputs(texto.toUtf8().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
      });
    });
  }
  const int resultado = app.exec();
  // The page goes before its profile, as the engine requires.
  delete pagina;
  return resultado;
}
