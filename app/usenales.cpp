/*
 * Carries a termination signal out of its handler and into the Qt event loop through a pipe.
 * AlSenal writes one byte, the socket notifier wakes on the read end, and LeerSenal logs the
 * number and runs the installed callback. DescartarModalesYLuego is separate: it unwinds nested
 * modal loops before running its continuation.
 */
#include "app/usenales.h"

#include "data/globales.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler may only do async-signal-safe work: it writes the signal's number into a pipe,
// whose other end the event loop watches.
int g_tuberia[2] = {-1, -1};
std::atomic<int> g_recibidas{0};
std::function<void(int)> g_alRecibir;
QPointer<QSocketNotifier> g_aviso;

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void AlSenal(int senal) {
  // The first signal reads 0 and goes on; a second reads 1 and exits without cleanup, with status
  // 130 for SIGINT (128 + 2).
  if (g_recibidas.fetch_add(1) > 0) _exit(128 + senal);
  const unsigned char byte = static_cast<unsigned char>(senal);
  const ssize_t escritos = ::write(g_tuberia[1], &byte, 1);
  (void)escritos;  // nothing more can be done inside a handler; a full pipe already holds a wake-up
}

void LeerSenal() {
  unsigned char byte = 0;
  if (::read(g_tuberia[0], &byte, 1) != 1) return;
  EscribirLog(QStringLiteral("Señal %1 recibida: cerrando el programa").arg(int(byte)));
  if (g_alRecibir) g_alRecibir(int(byte));
}

}  // namespace

void InstalarCierrePorSenales(std::function<void(int)> AlRecibir) {
  g_alRecibir = std::move(AlRecibir);
  g_recibidas = 0;
  // Created once and reused by later installs; non-blocking, so neither the handler's write nor
  // LeerSenal's read can stall.
  if (g_tuberia[0] < 0 && ::pipe2(g_tuberia, O_CLOEXEC | O_NONBLOCK) != 0) {
    EscribirLog(QStringLiteral("No se pueden atender las señales de cierre"));
    return;
  }
  // The application owns the notifier, so this pointer turns null when the application is
  // destroyed.
  if (!g_aviso) {
    g_aviso = new QSocketNotifier(g_tuberia[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_aviso, &QSocketNotifier::activated, [] { LeerSenal(); });
  }
  struct sigaction accion = {};
  accion.sa_handler = AlSenal;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  for (const int s : kSenales) sigaction(s, &accion, nullptr);
}

void DescartarModalesYLuego(QObject* Contexto, std::function<void()> Despues) {
  if (QWidget* modal = QApplication::activeModalWidget()) {
    if (auto* dialogo = qobject_cast<QDialog*>(modal)) dialogo->reject();
    else modal->close();
    // The delay lets the dismissed window's loop return; a window that refuses to close is asked
    // again every 50 ms.
    QTimer::singleShot(50, Contexto, [Contexto, Despues = std::move(Despues)]() mutable {
      DescartarModalesYLuego(Contexto, std::move(Despues));
    });
    return;
  }
  Despues();
}

void QuitarCierrePorSenales() {
  for (const int s : kSenales) std::signal(s, SIG_DFL);
  g_alRecibir = {};
  g_recibidas = 0;
}
