#include "data/ganchos_declarados.h"

#include <QCoreApplication>
#include <QMutex>
#include <algorithm>

namespace {

// The declarations are made during static initialisation, from any translation unit: the list is
// built on first use, whatever order the units load in.
QMutex& MutexDeclaraciones() {
  static QMutex m;
  return m;
}
QList<TDeclaracionGancho>& Declaraciones() {
  static QList<TDeclaracionGancho> d;
  return d;
}

}  // namespace

bool DeclararGancho(const QString& Nombre, TNecesidadGancho Necesidad, std::function<bool()> Instalado,
                    std::source_location Lugar) {
  QMutexLocker l(&MutexDeclaraciones());
  QList<TDeclaracionGancho>& d = Declaraciones();
  auto it = std::find_if(d.begin(), d.end(), [&](const TDeclaracionGancho& g) { return g.Nombre == Nombre; });
  TDeclaracionGancho nueva{Nombre, Necesidad, std::move(Instalado), QString::fromUtf8(Lugar.file_name()),
                           QCoreApplication::instance() == nullptr};
  if (it != d.end()) *it = std::move(nueva);
  else d.append(std::move(nueva));
  return true;
}

QList<TDeclaracionGancho> GanchosDeclarados() {
  QList<TDeclaracionGancho> d;
  {
    QMutexLocker l(&MutexDeclaraciones());
    d = Declaraciones();
  }
  std::sort(d.begin(), d.end(),
            [](const TDeclaracionGancho& a, const TDeclaracionGancho& b) { return a.Nombre < b.Nombre; });
  return d;
}

QStringList GanchosRequeridosVacios() {
  QStringList vacios;
  // The tests run outside the list's lock: each takes its own hook's lock.
  for (const TDeclaracionGancho& g : GanchosDeclarados())
    if (g.Necesidad == TNecesidadGancho::Requerido && !(g.Instalado && g.Instalado())) vacios << g.Nombre;
  return vacios;
}
