#pragma once
// The windows' side of the role permissions: switching a window's actions on or off for the
// operator who logged in.
//
// A window that adapts to the operator has a method AcomodarInterfazAlOperador that first
// shows or hides single actions with VerificarPermiso (settings/upermisos.h) and then calls
// AcomodarSeguridad with itself.

#include "settings/upermisos.h"

#include <QList>

class QObject;

// Every permission of the operator's role whose name begins with "act" names an action of the
// window (object names compared without regard to letter case): the action is enabled and
// shown when the permission is granted, disabled and hidden when it is denied. Actions without
// a permission keep their state; so do all actions when the permissions cannot be read. Never
// raises.
void AcomodarSeguridad(QObject* Ventana);
// The same with permissions already read.
void AplicarPermisosAcciones(QObject* Ventana, const QList<TPermisoAccion>& Permisos);
