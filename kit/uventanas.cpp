/*
 * Keeps a process-wide table of window factories and one optional modal runner, all behind a
 * single mutex. Creating or running a window copies the function out under the lock and calls it
 * after release.
 */
#include "kit/uventanas.h"

#include "data/globales.h"

#include <QDialog>
#include <QHash>
#include <QMutex>
#include <QWidget>

namespace {

struct TRegistro {
  QMutex Mutex;
  QHash<QString, TFabricaVentana> Fabricas;
  TEjecutorModal Ejecutor;
};

// Built on first use, so a factory can be installed even during static initialisation.
TRegistro& Registro() {
  static TRegistro r;
  return r;
}

}  // namespace

void InstalarFabricaVentana(const QString& Nombre, TFabricaVentana Fabrica) {
  QMutexLocker l(&Registro().Mutex);
  // Installing under a name already in use replaces the earlier factory.
  if (Fabrica) Registro().Fabricas.insert(Nombre, std::move(Fabrica));
  else Registro().Fabricas.remove(Nombre);
}

bool HayFabricaVentana(const QString& Nombre) {
  QMutexLocker l(&Registro().Mutex);
  return Registro().Fabricas.contains(Nombre);
}

QStringList FabricasInstaladas() {
  QMutexLocker l(&Registro().Mutex);
  QStringList r = Registro().Fabricas.keys();
  r.sort();
  return r;
}

QWidget* CrearVentana(const QString& Nombre, QWidget* Padre) {
  TFabricaVentana fabrica;
  {
    // The lock must end before the factory runs: QMutex is not recursive, and a factory that
    // creates another window would block on it.
    QMutexLocker l(&Registro().Mutex);
    fabrica = Registro().Fabricas.value(Nombre);
  }
  if (!fabrica) {
    EscribirLog(QStringLiteral("Ventana no disponible: ") + Nombre);
    return nullptr;
  }
  // A factory's exception ends here as a log entry, so callers have only nullptr to test for.
  try {
    return fabrica(Padre);
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error al crear la ventana ") + Nombre + QStringLiteral(": ") + QString::fromUtf8(e.what()));
  } catch (...) {
    EscribirLog(QStringLiteral("Error al crear la ventana ") + Nombre);
  }
  return nullptr;
}

void InstalarEjecutorModal(TEjecutorModal Ejecutor) {
  QMutexLocker l(&Registro().Mutex);
  Registro().Ejecutor = std::move(Ejecutor);
}

int EjecutarModal(QDialog& Ventana) {
  TEjecutorModal ejecutor;
  {
    QMutexLocker l(&Registro().Mutex);
    ejecutor = Registro().Ejecutor;
  }
  return ejecutor ? ejecutor(Ventana) : Ventana.exec();
}
