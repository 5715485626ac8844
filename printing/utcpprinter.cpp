/*
 * Turns a print job into a JSON file in the spooler folder, on a short-lived thread. Iniciar
 * reserves the job's time on the caller's thread, run hands the members to EscribirTrabajoSpooler,
 * and that time becomes both the file name and the "time" member. Jobs share two things: the last
 * moment given out, guarded by a mutex, and an atomic count of unfinished jobs that EsperarTodos
 * polls. Fill content, host and Lineas before Iniciar, since the thread reads them without a lock.
 */
#include "printing/utcpprinter.h"

#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "platform/json.h"
#include "printing/uimpresion.h"
#include "settings/variables_configuracion.h"

#include <QDir>
#include <QMutex>
#include <QSaveFile>
#include <atomic>
#include <QElapsedTimer>

namespace {
QMutex g_mutexNombre;
QDateTime g_ultimoMomento;
std::atomic<int> g_trabajosActivos{0};

QString TextoHoraSpooler(const QDateTime& m) {
  // "dd/mm/yyyy HH:MM:ss:zzz" with the regional date and time separators.
  const QString f = SeparadorFecha();
  const QString h = SeparadorHora();
  return m.toString(QStringLiteral("dd'%1'MM'%1'yyyy HH'%2'mm'%2'ss'%2'zzz").arg(f, h));
}
}  // namespace

TTCPPrinter::TTCPPrinter() {
  setStackSize(4 * 1024 * 1024);
  // Counted from construction, not from the start of the thread, and taken off only at the end of
  // run, so an object that is built must also be started for EsperarTodos to reach zero.
  ++g_trabajosActivos;
  connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TTCPPrinter::~TTCPPrinter() { wait(); }

void TTCPPrinter::AgregarLineas(const QList<QByteArray>& Lista) { Lineas += Lista; }

void TTCPPrinter::Iniciar() {
  // A job without lines writes no file and so takes no moment; its thread still runs, to lower the
  // count.
  if (!Lineas.isEmpty()) m_momento = MomentoTrabajoSpooler();
  start();
}

bool TTCPPrinter::EsperarTodos(int Milisegundos) {
  QElapsedTimer t;
  t.start();
  while (g_trabajosActivos.load() > 0 && t.elapsed() < Milisegundos) QThread::msleep(5);
  return g_trabajosActivos.load() == 0;
}

void TTCPPrinter::run() {
  (void)EscribirTrabajoSpooler(content, host, Lineas, m_momento);
  Pausar(50);
  Lineas.clear();
  --g_trabajosActivos;
}

QString CarpetaSpooler() { return CarpetaDatos() + QStringLiteral("spooler/"); }

QString NombreArchivoSpooler(const QDateTime& Momento) {
  return Momento.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss-zzz")) + QStringLiteral(".tmp");
}

QDateTime MomentoTrabajoSpooler() {
  QMutexLocker l(&g_mutexNombre);
  QDateTime momento = Ahora().toLocalTime();
  // Covers two jobs in one millisecond and a clock set back: after 10:00:00.005, a request at .005
  // or earlier gets .006.
  if (g_ultimoMomento.isValid() && momento <= g_ultimoMomento) momento = g_ultimoMomento.addMSecs(1);
  g_ultimoMomento = momento;
  return momento;
}

QString EscribirTrabajoSpooler(const QString& Contenido, const QString& Host, const QList<QByteArray>& Lineas,
                               const QDateTime& Momento) {
  if (Lineas.isEmpty()) return {};
  try {
    const QDateTime momento = Momento.isValid() ? Momento : MomentoTrabajoSpooler();
    const QString ruta = CarpetaSpooler() + NombreArchivoSpooler(momento);
    EscribirLogTiempo(QStringLiteral("Spooler guardar: ") + ruta);
    TEscritorJson json;
    json.IniciarObjeto()
        .Clave(QStringLiteral("content")).Texto(Contenido)
        .Clave(QStringLiteral("host")).Texto(Host)
        .Clave(QStringLiteral("time")).Texto(TextoHoraSpooler(momento))
        .Clave(QStringLiteral("owner")).Texto(UsuarioLogin)
        .Clave(QStringLiteral("status")).Texto(QStringLiteral("Pendiente"))
        .Clave(QStringLiteral("data")).Texto(QString::fromLatin1(Lineas.join().toBase64()))
        .TerminarObjeto();
    if (!QDir().mkpath(CarpetaSpooler())) throw std::runtime_error("no se puede crear la carpeta del spooler");
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) throw std::runtime_error(archivo.errorString().toStdString());
    const QByteArray texto = json.Resultado();
    // The file gets its final name only at commit; a short write or a failed commit ends in the
    // log and an empty path.
    if (archivo.write(texto) != texto.size() || !archivo.commit())
      throw std::runtime_error(archivo.errorString().toStdString());
    return ruta;
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Exception TTCPPrinter: ") + QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLog(QStringLiteral("Exception TTCPPrinter"));
  }
  return {};
}
