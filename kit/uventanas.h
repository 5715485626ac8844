#pragma once
// The windows the main window creates, once at start-up or on demand, come from the subsystems
// that build them; each installs a factory under the window's class name ("TfrmPagar",
// "TfrmCobrar", "TfrmInputNumber"...). With no factory installed the window does not exist: the
// creation is logged and gives nullptr, and the command that would open it stays disabled.
//
// Modal windows run through one seam too, so that tests answer them without blocking.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

using TFabricaVentana = std::function<QWidget*(QWidget* Padre)>;

// Installs (or, with an empty function, removes) the factory of a window class.
void InstalarFabricaVentana(const QString& Nombre, TFabricaVentana Fabrica);
bool HayFabricaVentana(const QString& Nombre);
// A new window of that class owned by Padre; nullptr (logged) when no factory is installed or
// the factory failed.
QWidget* CrearVentana(const QString& Nombre, QWidget* Padre = nullptr);
// The names with a factory, sorted.
QStringList FabricasInstaladas();

// Runs a window modally and gives its result. By default QDialog::exec; tests install their own
// runner (an empty function restores the default).
using TEjecutorModal = std::function<int(QDialog& Ventana)>;
void InstalarEjecutorModal(TEjecutorModal Ejecutor);
int EjecutarModal(QDialog& Ventana);
