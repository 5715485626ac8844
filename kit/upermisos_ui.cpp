/*
 * Sets the enabled and visible state of the first action under the window whose object name
 * matches each permission, keeping no state of its own between calls.
 */
#include "kit/upermisos_ui.h"

#include <QAction>
#include <QObject>

void AplicarPermisosAcciones(QObject* Ventana, const QList<TPermisoAccion>& Permisos) {
  if (!Ventana || Permisos.isEmpty()) return;
  const QList<QAction*> acciones = Ventana->findChildren<QAction*>();
  // Permissions apply in list order, so the later of two with the same name decides.
  for (const TPermisoAccion& permiso : Permisos) {
    for (QAction* accion : acciones) {
      if (accion->objectName().compare(permiso.Nombre, Qt::CaseInsensitive) != 0) continue;
      accion->setEnabled(permiso.Permitido);
      accion->setVisible(permiso.Permitido);
      break;
    }
  }
}

void AcomodarSeguridad(QObject* Ventana) {
  try {
    QList<TPermisoAccion> permisos;
    if (!LeerPermisosAcciones(permisos)) return;
    AplicarPermisosAcciones(Ventana, permisos);
  } catch (...) {
    // Nothing of the window changes that has not changed already.
  }
}
