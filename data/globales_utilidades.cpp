// General utilities: the settings they read, the waits and the system-health histories.
#include "data/globales.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>
#include <QTimeZone>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

bool RangoDeMesas = false;
int RangoDeMesasDesde = 1;
int RangoDeMesasHasta = 1;
int iCantidadDeMesas = 0;
QString Color = QStringLiteral("Gris azulado");
int Zoom = 100;
QString CamaraIP;
int CamaraPuerto = 0;
QStringList Impresoras;

// --- Waiting and time -------------------------------------------------------------------------

void Esperar(int Milisegundos) {
  // The monotonic counter never wraps and never jumps with the wall clock.
  QElapsedTimer tic;
  tic.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } while (tic.elapsed() <= qint64(Milisegundos));
}

qint64 MilisegundosDesde1970() {
  // The wall-clock reading counted as if it were UTC: local time, no zone offset.
  const QDateTime ahora = Ahora();
  return QDateTime(ahora.date(), ahora.time(), QTimeZone::utc()).toMSecsSinceEpoch();
}

bool EsperarDataSetListo(TDataSet&) { return true; }

// --- System-health histories ------------------------------------------------------------------

namespace {

QMutex g_mutexHistoriales;
QVector<double> g_temperaturas;
QVector<double> g_cargas;

void Agregar(QVector<double>& historial, double valor) {
  QMutexLocker l(&g_mutexHistoriales);
  historial.append(valor);
  while (historial.size() > kMaxMuestrasSistema) historial.removeFirst();
}

double Promedio(const QVector<double>& historial) {
  QMutexLocker l(&g_mutexHistoriales);
  if (historial.isEmpty()) return 0;
  double suma = 0;
  for (double v : historial) suma += v;
  return suma / double(historial.size());
}

QVector<double> Copia(const QVector<double>& historial) {
  QMutexLocker l(&g_mutexHistoriales);
  return historial;
}

}  // namespace

void AgregarMuestraTemperatura(double Valor) { Agregar(g_temperaturas, Valor); }
void AgregarMuestraCargaCPU(double Valor) { Agregar(g_cargas, Valor); }
double TemperaturaPromedio() { return Promedio(g_temperaturas); }
double CargaCPUPromedio() { return Promedio(g_cargas); }
QVector<double> HistorialTemperatura() { return Copia(g_temperaturas); }
QVector<double> HistorialCargaCPU() { return Copia(g_cargas); }

void VaciarHistorialesSistema() {
  QMutexLocker l(&g_mutexHistoriales);
  g_temperaturas.clear();
  g_cargas.clear();
}

void EnHiloPrincipal(const std::function<void()>& f) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    f();
    return;
  }
  if (QCoreApplication::closingDown()) return;
  QMetaObject::invokeMethod(app, [&f] { f(); }, Qt::BlockingQueuedConnection);
}

bool EnHiloPrincipalHasta(const std::function<void()>& f, const std::function<bool()>& Abandonar, const QString& Nombre) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    f();
    return true;
  }
  if (QCoreApplication::closingDown()) return false;
  // The call's state outlives this wait: an abandoned call may still be taken off the main
  // thread's queue later, and must then find that it is not to run.
  enum class TEstado { Pendiente, Corriendo, Hecha, Abandonada };
  struct TLlamada {
    std::mutex Mutex;
    std::condition_variable Fin;
    TEstado Estado = TEstado::Pendiente;
    std::exception_ptr Fallo;
    std::function<void()> Accion;
  };
  auto llamada = std::make_shared<TLlamada>();
  llamada->Accion = f;
  QMetaObject::invokeMethod(
      app,
      [llamada] {
        {
          std::lock_guard<std::mutex> l(llamada->Mutex);
          if (llamada->Estado == TEstado::Abandonada) return;
          llamada->Estado = TEstado::Corriendo;
        }
        std::exception_ptr fallo;
        try {
          llamada->Accion();
        } catch (...) {
          fallo = std::current_exception();
        }
        std::lock_guard<std::mutex> l(llamada->Mutex);
        llamada->Fallo = fallo;
        llamada->Estado = TEstado::Hecha;
        llamada->Fin.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> l(llamada->Mutex);
  for (;;) {
    if (llamada->Fin.wait_for(l, std::chrono::milliseconds(50), [&] { return llamada->Estado == TEstado::Hecha; })) break;
    if (llamada->Estado == TEstado::Pendiente && ((Abandonar && Abandonar()) || QCoreApplication::closingDown())) {
      llamada->Estado = TEstado::Abandonada;
      l.unlock();
      EscribirLogTiempo(QStringLiteral("Llamada al hilo principal abandonada: ") + Nombre);
      return false;
    }
  }
  if (llamada->Fallo) std::rethrow_exception(llamada->Fallo);
  return true;
}
