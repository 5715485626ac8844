// The log channels and the routines that write to them.
#include "data/globales.h"
#include "data/globales_carpetas.h"
#include "data/globales_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>

namespace {

constexpr int kCanalDebug = 0;
constexpr int kCanalServidor = 1;
constexpr int kCanalInformes = 2;

TLogger g_logger;
// The timed-line clocks (invalid = zero), read and moved under the logger's lock.
QDateTime g_relojServidor;
QDateTime g_relojInformes;

// Depth of the TLogAlInstante objects alive on this thread.
thread_local int t_alInstante = 0;

// Lines given under a TLogAlInstante go to the files now.
void DescargarSiAlInstante() {
  if (t_alInstante > 0) g_logger.Descargar();
}

QMutex g_mutexDepuracion;
QString g_salidaDepuracion;

QChar SeparadorDe(const QString& formato, QChar defecto) {
  for (QChar c : formato)
    if (!c.isLetter()) return c;
  return defecto;
}

// "dd/mm/yy HH:MM:ss" with the locale's date and time separators.
QString FechaHoraMascara(const QDateTime& momento) {
  const QLocale local = QLocale::system();
  const QChar sf = SeparadorDe(local.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
  const QChar sh = SeparadorDe(local.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
  const QString formato = QStringLiteral("dd") + sf + QStringLiteral("MM") + sf + QStringLiteral("yy ") +
                          QStringLiteral("HH") + sh + QStringLiteral("mm") + sh + QStringLiteral("ss");
  return momento.toString(formato);
}

void SalidaDepuracion(const QString& linea) {
  QMutexLocker l(&g_mutexDepuracion);
  if (g_salidaDepuracion.isEmpty()) return;
  QFile f(g_salidaDepuracion);
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write((linea + QLatin1Char('\n')).toUtf8());
}

TMensajeLog Mensaje(int tipo, const QString& texto, const QDateTime& momento = AhoraRapido()) {
  TMensajeLog m;
  m.Tipo = tipo;
  m.Momento = momento;
  m.Texto = texto;
  return m;
}

// " \t(" seconds since the clock with four decimals and the locale's separator ") Segundos",
// then the clock moves to now. The caller holds the logger's lock.
QString SufijoTiempo(QDateTime& reloj, const QDateTime& ahora) {
  if (!reloj.isValid()) reloj = ahora;
  const qint64 ms = reloj.msecsTo(ahora);
  QString segundos = QString::number(double(ms) / 1000.0, 'f', 4);
  segundos.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
  reloj = ahora;
  return QStringLiteral(" \t(") + segundos + QStringLiteral(") Segundos");
}

void LineaConTiempo(int canal, QDateTime& reloj, const QString& texto) {
  try {
    QMutexLocker l(&g_logger.Lock());
    if (g_logger.CantidadCanales() <= canal || !g_logger.Escuchando(canal)) return;
    TMensajeLog m = Mensaje(1, texto);
    m.Texto += SufijoTiempo(reloj, m.Momento);
    g_logger.EnviarA(canal, m);
    DescargarSiAlInstante();
  } catch (...) {
  }
}

void LineaEnCanal(int canal, const QString& texto, const QDateTime& momento = AhoraRapido()) {
  try {
    g_logger.EnviarA(canal, Mensaje(1, texto, momento));
    DescargarSiAlInstante();
  } catch (...) {
  }
}

}  // namespace

TLogger& Logger() { return g_logger; }

TLogAlInstante::TLogAlInstante() { ++t_alInstante; }
TLogAlInstante::~TLogAlInstante() { --t_alInstante; }

void EstablecerSalidaDepuracion(const QString& archivo) {
  QMutexLocker l(&g_mutexDepuracion);
  g_salidaDepuracion = archivo;
}

void InicializarGlobales() {
  const QDateTime inicio = Ahora();
  // Before the first file is written: the data folder and what it holds are the user's alone.
  const QStringList noPrivadas = ProtegerCarpetaDatos();
  QString carpeta = CarpetaLog();
  if (!CrearCarpetaPrivada(carpeta)) carpeta.clear();  // the files then go beside the folder
  const QString dia = inicio.toString(QStringLiteral("yyyyMMdd"));

  {
    QMutexLocker l(&g_logger.Lock());
    g_logger.Vaciar();
    g_relojServidor = QDateTime();
    g_relojInformes = QDateTime();
    auto debug = std::make_shared<TFileChannel>(carpeta + QStringLiteral("debug-") + dia + QStringLiteral(".log"));
    auto informes = std::make_shared<TFileChannel>(carpeta + QStringLiteral("informes-") + dia + QStringLiteral(".log"));
    // The banner names the build, so a log read later tells which program wrote it.
    const QString version = QCoreApplication::applicationVersion();
    const QString programa = version.isEmpty() ? QStringLiteral("Mostrova") : QStringLiteral("Mostrova ") + version;
    debug->Abrir(inicio, programa);
    g_logger.AgregarCanal(debug);
    g_logger.AgregarCanal(std::make_shared<TIPCChannel>(QStringLiteral("mostrova_log_server")));
    informes->Abrir(inicio, programa);
    g_logger.AgregarCanal(informes);
  }
  EscribirLog(QStringLiteral("-----------------Initialization---------------"));
  EscribirLog(FechaHoraMascara(inicio));
  EscribirLog(QStringLiteral("----------------------------------------------"));
  // A file system without Unix permissions fails on every path: one line says so.
  if (!noPrivadas.isEmpty())
    EscribirLogError(QStringLiteral("No se pudieron hacer privados %1 archivos o carpetas de los datos, entre ellos %2")
                         .arg(noPrivadas.size())
                         .arg(noPrivadas.first()));
}

void EscribirLog(const QString& texto) { LineaEnCanal(kCanalDebug, texto); }

void EscribirLogEn(const QDateTime& momento, const QString& texto) { LineaEnCanal(kCanalDebug, texto, momento); }

void EscribirLogOperacion(const QString& usuario, const QString& operacion, bool exito) {
  LineaEnCanal(kCanalDebug, usuario + QStringLiteral(": ") + operacion + QLatin1Char(' ') +
                                (exito ? QStringLiteral("-1") : QStringLiteral("0")));
}

void EscribirLogTiempo(const QString& texto) { LineaConTiempo(kCanalServidor, g_relojServidor, texto); }

bool LogTiempoEscuchado() {
  try {
    return g_logger.Escuchando(kCanalServidor);
  } catch (...) {
    return false;
  }
}

void EscribirLogTiempoConOrigen(const QString& origen, const QString& metodo, const QString& mensaje) {
  try {
    SalidaDepuracion(FechaHoraMascara(AhoraRapido()) + QLatin1Char(' ') + origen + QStringLiteral(" - ") + metodo +
                     QStringLiteral(": ") + mensaje);
  } catch (...) {
  }
  LineaConTiempo(kCanalServidor, g_relojServidor, origen + QLatin1Char('-') + metodo + QStringLiteral(": ") + mensaje);
}

void EscribirLogDepuracionEstado(const QString& origen, const QString& mensaje, bool estado) {
  const QString tf = estado ? QStringLiteral("T") : QStringLiteral("F");
  try {
    SalidaDepuracion(FechaHoraMascara(Ahora()) + origen + QStringLiteral(" - ") + mensaje + QStringLiteral(": ") + tf);
  } catch (...) {
  }
  LineaConTiempo(kCanalServidor, g_relojServidor, origen + QLatin1Char('-') + mensaje + QStringLiteral(": ") + tf);
}

void EscribirLogTiempoDetalle(const QString& texto) { LineaConTiempo(kCanalInformes, g_relojInformes, texto); }

void EscribirLogError(const QString& texto) {
  try {
    SalidaDepuracion(FechaHoraMascara(Ahora()) + QStringLiteral(" ERROR: ") + texto);
    g_logger.Enviar(Mensaje(1, texto));
    // An error line is what a crash leaves to read: it never waits.
    g_logger.Descargar();
  } catch (...) {
  }
}

void EnviarLog(const QString& texto) {
  try {
    g_logger.Enviar(Mensaje(0, texto));
    DescargarSiAlInstante();
  } catch (...) {
  }
}

QByteArray LimpiarTextoComanda(QByteArray texto) {
  const int esc = texto.indexOf(QByteArrayLiteral("\x1B\x40"));
  if (esc >= 0) {
    // Positions counted from 1, as the print texts were built: from the ESC @ on, delete the
    // position of the line-spacing sequence plus two characters (just ESC @ when it is absent).
    const int espaciado = texto.indexOf(QByteArrayLiteral("\x1B\x33\x1E"));
    const int cuantos = (espaciado >= 0 ? espaciado + 1 : 0) + 2;
    texto.remove(esc, cuantos);
  }
  static const QByteArray secuencias[] = {
      QByteArrayLiteral("\x1B\x74\x27"),     QByteArrayLiteral("\x1B\x61\x30"),
      QByteArray("\x1B\x65\x00", 3),         QByteArray("\x1B\x45\x00", 3),
      QByteArrayLiteral("\x1B\x61\x31"),     QByteArrayLiteral("\x1B\x45\x01"),
      QByteArrayLiteral("\x1D\x21\x10"),     QByteArray("\x1D\x21\x00", 3),
      QByteArrayLiteral("\x1D\x56\x42"),     QByteArrayLiteral("\x1B\x2A\x21\xFA"),
      QByteArrayLiteral("\x1B\x40\x1B\x33\x18")};
  for (const QByteArray& s : secuencias) texto.replace(s, QByteArray());
  return texto;
}

void GuardarLogComanda(int mesa, const QString& impresora, const QByteArray& texto) {
  if (!DebugMesas) return;
  QMutexLocker l(&CriticalSectionLogComanda);
  try {
    QFile f(CarpetaLog() + QString::number(mesa) + QStringLiteral(".log"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    QByteArray registro = QByteArray::number(mesa) + "\r\n" + impresora.toUtf8() + "\r\n" +
                          LimpiarTextoComanda(texto) + "\r\n" + "\r\n";
    f.write(registro);
  } catch (...) {
  }
}

void RegistrarVistaPantalla(const QString&, const QString&) {}
void RegistrarEvento(const QString&, const QString&) {}
void RegistrarInicioSesion() {}
void RegistrarCierrePrograma() {}
void PrepararFormulario(QObject*) {}
