#pragma once
// Which hooks the program needs. A required hook is a piece the program is not whole without (a
// step or a window some subsystem must install: while it is empty the caller only logs, fails or
// stays disabled); an optional one has a default that serves, or is a seam only tests fill. Each
// hook is declared beside its storage, so the declaration cannot drift from the hook, and the
// start-up logs the required ones still empty after every installer ran.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

enum class TNecesidadGancho { Requerido, Opcional };

struct TDeclaracionGancho {
  QString Nombre;  // its installer's name without "Instalar" (Struct.Member for one member of a set)
  TNecesidadGancho Necesidad = TNecesidadGancho::Opcional;
  std::function<bool()> Instalado;  // whether something is installed now
};

// Declares a hook. It returns true so that a constant at namespace scope beside the hook declares
// it while the program loads (`const bool kDeclarado = DeclararGancho(...)`); declaring a name
// again replaces its entry.
bool DeclararGancho(const QString& Nombre, TNecesidadGancho Necesidad, std::function<bool()> Instalado);
// Every declared hook, sorted by name.
QList<TDeclaracionGancho> GanchosDeclarados();
// The names of the required hooks empty now, sorted.
QStringList GanchosRequeridosVacios();
