#pragma once
// The actions of one window as a list that can be suspended as a whole: while it is suspended no
// shortcut or menu command of the list runs (the window's dispatcher asks Suspendida() before it
// runs a handler), and each action keeps its own enabled state, so the return to normal shows
// every command as it was. The list does not own its actions. Main thread only.

#include <QAction>
#include <QList>
#include <QPointer>

class TListaAcciones {
public:
  // Adds an action once; a null action is ignored.
  void Agregar(QAction* Accion);
  bool Contiene(const QAction* Accion) const;
  int Cantidad() const { return static_cast<int>(m_acciones.size()); }
  // The actions still alive, in the order they were added.
  QList<QAction*> Acciones() const {
    QList<QAction*> l;
    for (const QPointer<QAction>& a : m_acciones)
      if (a) l << a.data();
    return l;
  }

  // Suspends (true) or returns to normal (false); the actions' enabled states are not touched.
  void Suspender(bool Suspendida) { m_suspendida = Suspendida; }
  bool Suspendida() const { return m_suspendida; }

private:
  QList<QPointer<QAction>> m_acciones;
  bool m_suspendida = false;
};
