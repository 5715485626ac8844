// The customer display in the companion browser, opened by the login and ended by FormDestroy.
#include "app/umain_navegador.h"

#include "app/umain.h"
#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "data/globales_secretos.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "settings/variables_configuracion.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QMutex>
#include <QScreen>

#include <csignal>
#include <sys/types.h>

namespace {

QMutex g_mutex;
TMonitoresEquipo g_monitores;
TIPLocalPantalla g_ip;

template <typename T>
T Leer(const T& v) {
  QMutexLocker l(&g_mutex);
  return v;
}

}  // namespace

void InstalarMonitoresEquipo(TMonitoresEquipo Monitores) {
  QMutexLocker l(&g_mutex);
  g_monitores = std::move(Monitores);
}

QList<QRect> MonitoresEquipo() {
  if (const TMonitoresEquipo f = Leer(g_monitores)) return f();
  QList<QRect> monitores;
  QScreen* principal = QGuiApplication::primaryScreen();
  if (principal) monitores << principal->geometry();
  for (QScreen* pantalla : QGuiApplication::screens())
    if (pantalla != principal) monitores << pantalla->geometry();
  return monitores;
}

void InstalarIPLocalPantalla(TIPLocalPantalla IP) {
  QMutexLocker l(&g_mutex);
  g_ip = std::move(IP);
}

QString IPLocalPantalla() {
  if (const TIPLocalPantalla f = Leer(g_ip)) return f();
  // Servers bound to one address answer only there; on every address, the computer's LAN one.
  const QString unica = DireccionUnicaServidores();
  return unica.isEmpty() ? ObtenerIPLocal() : unica;
}

QString DireccionUnicaServidores() {
  const QString servidores = TServiciosPrincipal::DireccionServidoresLAN();
  const QHostAddress enlazada(servidores);
  if (!enlazada.isNull() && enlazada != QHostAddress::AnyIPv4 && enlazada != QHostAddress::Any &&
      enlazada != QHostAddress::AnyIPv6)
    return servidores;
  return {};
}

QString DireccionPantallaSecundaria(int Tipo, const QString& IP) {
  return QStringLiteral("http://") + IP + (Tipo == 0 ? QStringLiteral(":8000") : QStringLiteral(":8000/ventas/"));
}

void TerminarNavegadorPropio(qint64 Pid) {
  if (Pid <= 0) return;
  // The browser was started detached: its id is all that is left of it, and by now it may name
  // another program.
  const QString ejecutable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(Pid)).symLinkTarget();
  if (!QFileInfo(ejecutable).fileName().startsWith(QStringLiteral("mostrova-navegador"))) return;
  if (::kill(static_cast<pid_t>(Pid), SIGTERM) != 0)
    EscribirLog(QStringLiteral("No se puede cerrar el navegador de la pantalla al cliente (") + QString::number(Pid) + u')');
}

void TfrmMain::AbrirPantallaClienteEnNavegador() {
  if (!AbrirAutomaticamenteCD) return;
  const QList<QRect> monitores = MonitoresEquipo();
  if (monitores.size() <= 1) return;
  try {
    // The page's address carries the display's credential: the websocket admits nobody without.
    const QString direccion = DireccionConTokenPantalla(DireccionPantallaSecundaria(TipoPantallaSecundaria, IPLocalPantalla()));
    m_procesoPantallaCliente = AbrirNavegadorEnMonitores(direccion, 0, false, true, monitores);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("Pantalla al cliente: ") + MensajeDe(e));
  }
}

void TfrmMain::CerrarPantallaClienteEnNavegador() {
  TerminarNavegadorPropio(m_procesoPantallaCliente);
  m_procesoPantallaCliente = 0;
}
