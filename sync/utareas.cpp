#include "sync/utareas.h"
#include "sync/uinstalar_sync.h"

#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "platform/memtable.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

namespace {

bool RevisarLinea(QByteArray linea, const QString& buscado, QString& primero, QString& segundo) {
  if (linea.endsWith('\r')) linea.chop(1);
  const QString texto = QString::fromUtf8(linea);
  const qsizetype pc = texto.indexOf(QLatin1Char(';'));
  if (pc < 0) return false;
  const QString segundoCampo = texto.mid(pc + 1).trimmed();
  if (segundoCampo != buscado) return false;
  primero = texto.left(pc).trimmed();
  segundo = segundoCampo;
  return true;
}

}  // namespace

bool BuscarEnArchivoClaveValor(const QString& Archivo, const QString& Buscado, QString& Primero, QString& Segundo) {
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray pendiente;  // an incomplete last line, carried over to the next block
  for (;;) {
    const QByteArray bloque = f.read(4096);
    if (bloque.isEmpty()) break;
    pendiente += bloque;
    qsizetype inicio = 0;
    for (qsizetype nl = pendiente.indexOf('\n'); nl >= 0; nl = pendiente.indexOf('\n', inicio)) {
      if (RevisarLinea(pendiente.mid(inicio, nl - inicio), Buscado, Primero, Segundo)) return true;
      inicio = nl + 1;
    }
    pendiente.remove(0, inicio);
  }
  return !pendiente.isEmpty() && RevisarLinea(pendiente, Buscado, Primero, Segundo);
}

// --- Task threads ----------------------------------------------------------------------------

namespace {

QMutex g_mutexGanchos;
TGanchoAgregarRegistroRemotoYLocal g_agregarRegistro;

}  // namespace

void InstalarGanchoAgregarRegistroRemotoYLocal(TGanchoAgregarRegistroRemotoYLocal gancho) {
  QMutexLocker l(&g_mutexGanchos);
  g_agregarRegistro = std::move(gancho);
}

TPostThread::TPostThread(const QString& Tabla_, const QString& CampoClave_, std::unique_ptr<TMemTable> Fila)
    : Tabla(Tabla_), CampoClave(CampoClave_), m_fila(std::move(Fila)) {}

TPostThread::~TPostThread() { wait(); }

void TPostThread::run() {
  Terminado = false;
  try {
    if (m_fila) {
      TGanchoAgregarRegistroRemotoYLocal gancho;
      {
        QMutexLocker l(&g_mutexGanchos);
        gancho = g_agregarRegistro;
      }
      if (gancho)
        gancho(Tabla, CampoClave, *m_fila);
      else
        EscribirLog(QStringLiteral("TPostThread: el envío de filas a la nube no está disponible (") + Tabla +
                    QStringLiteral(")"));
    }
  } catch (const std::exception& e) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TPostThread/") + Tabla + QStringLiteral(" ERROR: ") + MensajeDe(e));
  } catch (...) {
    EscribirLogError(UsuarioLogin + QStringLiteral(": TPostThread/") + Tabla + QStringLiteral(" ERROR"));
  }
  Terminado = true;
}

void DeclararGanchosTareas() {
  // While it is empty a row posted in the background only logs and never reaches the cloud.
  DeclararGancho(QStringLiteral("GanchoAgregarRegistroRemotoYLocal"), TNecesidadGancho::Requerido, [] {
    QMutexLocker l(&g_mutexGanchos);
    return static_cast<bool>(g_agregarRegistro);
  });
}
