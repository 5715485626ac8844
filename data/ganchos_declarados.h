#pragma once
// Which hooks the program needs. A required hook is a piece the program is not whole without (a
// step or a window some subsystem must install: while it is empty the caller only logs, fails or
// stays disabled); an optional one has a default that serves, or is a seam only tests fill. Each
// hook is declared beside its storage, so the declaration cannot drift from the hook, by a function
// its folder's installer runs: a constant at namespace scope would declare it only when the program
// happens to link that file, and a static library leaves a file out when nothing else in it is used.
// The start-up logs the required ones still empty after every installer ran.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <source_location>

enum class TNecesidadGancho { Requerido, Opcional };

struct TDeclaracionGancho {
  QString Nombre;  // its installer's name without "Instalar" (Struct.Member for one member of a set)
  TNecesidadGancho Necesidad = TNecesidadGancho::Opcional;
  std::function<bool()> Instalado;  // whether something is installed now
  QString Archivo;                  // the source file that declared it
  bool AlCargar = false;            // declared while the program loaded, before the application existed
};

// Declares a hook; declaring a name again replaces its entry. Called from a unit's declaring
// function, which its folder's installer runs (see the note above).
bool DeclararGancho(const QString& Nombre, TNecesidadGancho Necesidad, std::function<bool()> Instalado,
                    std::source_location Lugar = std::source_location::current());
// What a hook set read without a lock takes as its lock.
struct TSinCandado {
  void lock() {}
  void unlock() {}
};

// One member of a hook set (a struct of functions), declared as Conjunto + "." + Nombre: installed
// while the member holds a function. Instancia lives as long as the program; a set that its owner
// guards with a lock is read under Candado.
template <class S, class F, class M = TSinCandado>
bool DeclararMiembroGancho(const QString& Conjunto, const char* Nombre, TNecesidadGancho Necesidad, const S& Instancia,
                           F S::*Miembro, M* Candado = nullptr,
                           std::source_location Lugar = std::source_location::current()) {
  return DeclararGancho(
      Conjunto + QLatin1Char('.') + QLatin1String(Nombre), Necesidad,
      [&Instancia, Miembro, Candado] {
        if (!Candado) return static_cast<bool>(Instancia.*Miembro);
        std::lock_guard<M> l(*Candado);
        return static_cast<bool>(Instancia.*Miembro);
      },
      Lugar);
}

// Every declared hook, sorted by name.
QList<TDeclaracionGancho> GanchosDeclarados();
// The names of the required hooks empty now, sorted.
QStringList GanchosRequeridosVacios();
