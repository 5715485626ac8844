// The helpers of the system module: byte counts as text, the program runner, the local
// addresses, the single-value writer of the settings file and the units of measure.
#include "data/globales_sistema.h"

#include "data/globales.h"
#include "data/jsonconf2.h"

#include <QDir>
#include <QHostAddress>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

// --- Texts and processes -------------------------------------------------------------------------

QString TamanoEnTexto(qint64 Bytes, const QLocale& locale) {
  const QString exacto = locale.toString(Bytes);
  QString valor;
  if (Bytes < 1024) {
    valor = exacto + QStringLiteral(" bytes");
  } else {
    const double kb = double(Bytes) / 1024.0;
    const double mb = kb / 1024.0;
    const double gb = mb / 1024.0;
    auto enUnidad = [&locale](double v, const char* unidad) {
      const int decimales = v < 10 ? 2 : v < 100 ? 1 : 0;
      return locale.toString(v, 'f', decimales) + QLatin1String(unidad);
    };
    if (kb < 1024)
      valor = enUnidad(kb, " KB");
    else if (mb < 1024)
      valor = enUnidad(mb, " MB");
    else
      valor = enUnidad(gb, " GB");
  }
  return valor + QStringLiteral(" (") + exacto + QStringLiteral(" bytes)");
}

QString TamanoEnTexto(qint64 Bytes) { return TamanoEnTexto(Bytes, QLocale()); }

QString EjecutarComandoShell(const QString& Programa, const QStringList& Argumentos) {
  try {
    QProcess proceso;
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.start(Programa, Argumentos);
    if (!proceso.waitForStarted()) return QString();
    proceso.waitForFinished(-1);
    return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed();
  } catch (...) {
    return QString();
  }
}

QString EjecutarComandoShell(const QString& Programa, const QStringList& Argumentos, const QString& Entrada,
                             bool* Iniciado, QString* Errores) {
  if (Iniciado) *Iniciado = false;
  if (Errores) Errores->clear();
  try {
    QProcess proceso;
    proceso.start(Programa, Argumentos);
    if (!proceso.waitForStarted()) return QString();
    if (Iniciado) *Iniciado = true;
    // A tool that ends without reading its input must not stop the write: the pipe is closed
    // either way and the output is read after it ends.
    const QByteArray bytes = Entrada.toUtf8();
    if (!bytes.isEmpty()) {
      proceso.write(bytes);
      while (proceso.bytesToWrite() > 0 && proceso.state() == QProcess::Running)
        if (!proceso.waitForBytesWritten(1000)) break;
    }
    proceso.closeWriteChannel();
    proceso.waitForFinished(-1);
    if (Errores) *Errores = QString::fromUtf8(proceso.readAllStandardError()).trimmed();
    return QString::fromUtf8(proceso.readAllStandardOutput()).trimmed();
  } catch (...) {
    return QString();
  }
}

// --- Local network -------------------------------------------------------------------------------

QString ObtenerListaIPLocales(int Familia) {
  struct ifaddrs* lista = nullptr;
  if (::getifaddrs(&lista) != 0) return QString();
  QStringList direcciones;
  for (struct ifaddrs* i = lista; i; i = i->ifa_next) {
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
    const int familia = i->ifa_addr->sa_family;
    if (familia != AF_INET && familia != AF_INET6) continue;
    if (Familia != 0 && familia != Familia) continue;
    char texto[INET6_ADDRSTRLEN] = {};
    const void* dir = familia == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr);
    if (::inet_ntop(familia, dir, texto, sizeof texto)) direcciones << QString::fromLatin1(texto);
  }
  ::freeifaddrs(lista);
  return direcciones.join(QLatin1Char('\n'));
}

QString ElegirIPLocal(const QStringList& Direcciones) {
  QString elegida = QStringLiteral("127.0.0.1");
  for (const QString& texto : Direcciones) {
    // The whole loopback range counts: a Debian host name resolves to 127.0.1.1.
    const QHostAddress dir(texto.trimmed());
    if (dir.protocol() == QAbstractSocket::IPv4Protocol && !dir.isLoopback()) elegida = dir.toString();
  }
  return elegida;
}

QString ObtenerIPLocal() {
  return ElegirIPLocal(ObtenerListaIPLocales(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

// --- Controls and settings file ------------------------------------------------------------------

namespace {
QMutex g_mutexSeccion;
std::function<QString()> g_seccion;
}  // namespace

void InstalarSeccionConfigLocal(std::function<QString()> gancho) {
  QMutexLocker l(&g_mutexSeccion);
  g_seccion = std::move(gancho);
}

QString SeccionConfigLocal() {
  std::function<QString()> gancho;
  {
    QMutexLocker l(&g_mutexSeccion);
    gancho = g_seccion;
  }
  const QString seccion = gancho ? gancho().toLower() : QString();
  return seccion.isEmpty() ? QStringLiteral("local") : seccion;
}

bool GuardarValorConfigLocal(const QString& Clave, const QString& Valor) {
  QMutexLocker bloqueo(&CriticalSectionArchivoConfiguracion);
  try {
    QDir().mkpath(CarpetaDatos());
    TJSONConfig config;
    // A file that does not load raises here, before anything is written over it.
    config.SetFilename(CarpetaDatos() + QStringLiteral("config.json"));
    const QString seccion = SeccionConfigLocal();
    config.SetValue(QLatin1Char('/') + seccion + QLatin1Char('/') + Clave, Valor);
    if (seccion != QLatin1String("local")) config.SetValue(QStringLiteral("/local/") + Clave, Valor);
    config.Flush();
    return true;
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": GuardarValorConfigLocal/") + Clave + QStringLiteral(" ERROR: ") +
                     MensajeDe(e));
    return false;
  }
}

// --- Units of measure ----------------------------------------------------------------------------

const QStringList& UnidadesDeMedida() {
  static const QStringList unidades = {
      QStringLiteral("=0"),
      QStringLiteral("kilogramos=1"),
      QStringLiteral("metros=2"),
      QStringLiteral("metros cuadrados=3"),
      QStringLiteral("metros cúbicos=4"),
      QStringLiteral("litros=5"),
      QStringLiteral("unidades=7"),
      QStringLiteral("pares=8"),
      QStringLiteral("docenas=9"),
      QStringLiteral("gramos=14"),
      QStringLiteral("milimetros=15"),
      QStringLiteral("mm cúbicos=16"),
      QStringLiteral("centimetros=20"),
      QStringLiteral("cm cúbicos=27"),
      QStringLiteral("miligramos=41"),
      QStringLiteral("mililitros=47"),
      QStringLiteral("packs=96"),
      QStringLiteral("otras unidades=98"),
  };
  return unidades;
}

void CargarUnidadesDeMedida(QStringList& Lista) {
  Lista.clear();
  for (const QString& unidad : UnidadesDeMedida()) Lista << unidad.section(QLatin1Char('='), 0, 0);
}

int ObtenerCodigoUnidadDeMedida(const QString& Nombre) {
  for (const QString& unidad : UnidadesDeMedida()) {
    if (unidad.section(QLatin1Char('='), 0, 0).compare(Nombre, Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int codigo = unidad.section(QLatin1Char('='), 1).toInt(&ok);
    return ok ? codigo : 0;
  }
  return 0;
}
