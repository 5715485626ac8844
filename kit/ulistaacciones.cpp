#include "kit/ulistaacciones.h"

#include <QAction>

void TListaAcciones::Agregar(QAction* Accion) {
  if (!Accion || Contiene(Accion)) return;
  m_acciones.append(Accion);
}

bool TListaAcciones::Contiene(const QAction* Accion) const {
  for (const QPointer<QAction>& a : m_acciones)
    if (a == Accion) return true;
  return false;
}
