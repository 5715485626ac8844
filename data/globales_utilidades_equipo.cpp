// Computer names, printers, the camera and the supervisor code.
#include "data/ganchos_declarados.h"
#include "data/uinstalar_data.h"
#include "data/globales.h"
#include "platform/uimpresoracups.h"

#include <cups/cups.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QSysInfo>
#include <QUdpSocket>

namespace {

// Describes the computer and its printers, names the update zip, sends text to a camera over UDP
// and checks supervisor codes in the operators table. The printer list comes from an installed
// hook or, without one, from CUPS; registered printers are then added, and ExisteImpresora
// searches the result. That hook is the state kept here, and this mutex guards it. Printer and
// camera errors end in the log, while a supervisor code that is not a number throws.
QMutex g_mutexImpresoras;
std::function<QStringList()> g_impresorasSistema;

// The architecture in the update package's form.
QString ArquitecturaActualizacion() {
  const QString arq = QSysInfo::currentCpuArchitecture();
  if (arq == QLatin1String("x86_64")) return QStringLiteral("x64");
  if (arq == QLatin1String("i386")) return QStringLiteral("x86");
  if (arq == QLatin1String("arm64")) return QStringLiteral("arm64");
  // Other architectures still give a well-formed name, "LINUXxxx.zip".
  return QStringLiteral("xxx");
}

// A literal address is used as it is; a name is looked up, which blocks until the answer comes. An
// empty or unknown host throws Excepcion.
QHostAddress DireccionDe(const QString& host) {
  if (host.trimmed().isEmpty()) throw Excepcion(QStringLiteral("no se indicó la dirección"));
  QHostAddress direccion;
  if (direccion.setAddress(host.trimmed())) return direccion;
  const QHostInfo info = QHostInfo::fromName(host.trimmed());
  if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
    throw Excepcion(QStringLiteral("no se encuentra el equipo ") + host + QStringLiteral(" (") + info.errorString() +
                    QStringLiteral(")"));
  // IPv4 is preferred whatever the order of the answer. The check above has made sure that the
  // list has a first address to fall back on.
  for (const QHostAddress& a : info.addresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
  return info.addresses().first();
}

}  // namespace

// --- Program and computer ---------------------------------------------------------------------

QString ObtenerNombreEquipo() { return QSysInfo::machineHostName().left(255); }

// Gives, for example, "Linux-x86_64 (Qt", the running Qt version and "xcb)". Without an
// application object the plug-in name is left out.
QString ObtenerPlataforma() {
  // The graphical platform plug-in is a property of the GUI application object, read through
  // the meta-object so that this module needs no GUI library.
  QString interfaz;
  if (QCoreApplication* app = QCoreApplication::instance())
    interfaz = app->property("platformName").toString();
  QString detalle = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
  if (!interfaz.isEmpty()) detalle += QLatin1Char(' ') + interfaz;
  return QStringLiteral("Linux-") + QSysInfo::currentCpuArchitecture() + QStringLiteral(" (") + detalle +
         QStringLiteral(")");
}

QString ObtenerNombreZipActualizacion() {
  return QStringLiteral("LINUX") + ArquitecturaActualizacion() + QStringLiteral(".zip");
}

// --- Devices and operators --------------------------------------------------------------------

namespace {
// The named printers of this computer: the CUPS destinations (queues and their instances).
QStringList ImpresorasCups() {
  cups_dest_t* destinos = nullptr;
  // CUPS allocates the array, so it must go back through cupsFreeDests with the same count, once
  // the names have been copied into strings.
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
  QStringList nombres;
  for (int i = 0; i < n; ++i) {
    QString nombre = QString::fromUtf8(destinos[i].name);
    // An instance is added after a slash: queue "hp" with instance "draft" is listed as
    // "hp/draft". A plain queue has a null instance.
    if (destinos[i].instance) nombre += QLatin1Char('/') + QString::fromUtf8(destinos[i].instance);
    nombres << nombre;
  }
  cupsFreeDests(n, destinos);
  return nombres;
}
}  // namespace

// Replaces the previous hook; an empty function brings back the CUPS list.
void InstalarGanchoImpresorasSistema(std::function<QStringList()> gancho) {
  QMutexLocker l(&g_mutexImpresoras);
  g_impresorasSistema = std::move(gancho);
}

QStringList ImpresorasSistema() {
  std::function<QStringList()> gancho;
  {
    QMutexLocker l(&g_mutexImpresoras);
    // The hook is copied under the lock and called after its release, so a slow hook holds up
    // nobody and one that installs another hook does not deadlock.
    gancho = g_impresorasSistema;
  }
  try {
    QStringList nombres = gancho ? gancho() : ImpresorasCups();
    // Printers registered by their IPP address are printers of this computer too.
    for (const QString& n : ImpresorasRegistradas())
      if (!nombres.contains(n, Qt::CaseInsensitive)) nombres << n;
    return nombres;
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("No se pueden leer las impresoras del sistema: ") + MensajeDe(e));
    // Callers see a failed reading as a computer without printers; only the log tells the
    // difference.
    return {};
  }
}

bool EsImpresoraDeRed(const QString& Nombre) { return Impresoras.contains(Nombre, Qt::CaseInsensitive); }

bool ExisteImpresora(const QString& Nombre) {
  const QStringList impresoras = ImpresorasSistema();
  // The rsninguna text is turned down before the search, even if a printer had that name.
  if (impresoras.isEmpty() || Nombre == rsninguna) return false;
  return impresoras.contains(Nombre, Qt::CaseInsensitive);
}

// UDP gives no confirmation, so a send without a log entry does not prove that the camera received
// the text.
void EnviarTextoACamara(const QString& Host, int Puerto, const QString& Texto) {
  try {
    // Checked before the cast to quint16, which would quietly turn 65537 into 1.
    if (Puerto < 1 || Puerto > 65535)
      throw Excepcion(QStringLiteral("puerto no válido: ") + QString::number(Puerto));
    const QHostAddress direccion = DireccionDe(Host);
    QUdpSocket socket;
    const QByteArray datos = Texto.toUtf8();
    if (socket.writeDatagram(datos, direccion, quint16(Puerto)) != datos.size()) throw Excepcion(socket.errorString());
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("No se puede enviar texto a camara: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(QStringLiteral("No se puede enviar texto a camara: error desconocido"));
  }
}

// An empty code or a zero gives false without a query, but text that is not an integer throws, so
// callers must expect both outcomes.
bool VerificarCodigoSupervisor(const QString& Codigo) {
  if (Codigo.isEmpty()) return false;
  bool esEntero = false;
  const int valor = Codigo.toInt(&esEntero);
  if (!esEntero) throw Excepcion(QStringLiteral("'") + Codigo + QStringLiteral("' no es un valor entero válido"));
  if (valor == 0) return false;
  // The query compares the text as given, not valor: "007" is not shortened to "7".
  const qint64 cantidad = ObtenerValorTablaIntDesdeFS(
      QStringLiteral("Count()"), QStringLiteral("Operadores"),
      QStringLiteral("iCodigoSupervisor not null and iCodigoSupervisor <> '' and iCodigoSupervisor=") +
          QuotedStr(Codigo));
  return cantidad > 0;
}

void DeclararGanchosEquipo() {
  // The function looks at the hook when it is called, not now, so declaring may come before
  // installing.
  DeclararGancho(QStringLiteral("GanchoImpresorasSistema"), TNecesidadGancho::Opcional, [] {
    QMutexLocker l(&g_mutexImpresoras);
    return static_cast<bool>(g_impresorasSistema);
  });
}
