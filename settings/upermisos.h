#pragma once
// Role permissions and table rights of the operator who logged in. Each role has rows in the
// synchronised table PermisosXRol that grant or deny named permissions and the right to add,
// edit or delete rows of named tables; a row deleted in the cloud (DeletedOn set) no longer
// applies. Permissions exist from model version 14 on (VersionParametros); below it every
// check grants and nothing changes.
//
// The windows' side (switching a window's actions on or off) is AcomodarSeguridad in
// kit/upermisos_ui.h.

#include <QList>
#include <QString>

// --- The permission queries ----------------------------------------------------------------------
// Every permission check reads the live rows of the user's role through these statements. The
// user is the part of a login name before the at sign (the whole text without one); values are
// written as SQL text literals.

// The first column is the right of the operation on the table: bPuedeAgregar for "INSERT",
// bPuedeEliminar for "DELETE", bPuedeEditar for "UPDATE" and any other text (compared exactly).
QString SentenciaPermisoTabla(const QString& Tabla, const QString& Operacion, const QString& Usuario);
// The first column is bPermitido of the named permission (names compared without regard to case).
QString SentenciaPermisoNombrado(const QString& Permiso, const QString& Usuario);
// sPermiso, bPermitido of every permission whose name begins with "act" in any letter case: the
// names of window actions.
QString SentenciaPermisosAcciones(const QString& Usuario);
// The column a table operation reads.
QString ColumnaDeOperacion(const QString& Operacion);

// --- The checks ------------------------------------------------------------------------------------

// May the operator (UsuarioLogin) perform the operation on the table, or, when Permiso is not
// blank (it takes the place of the table), does the operator hold that permission? A role
// without a row, or with a null value, is allowed; the table "Registro" is always allowed.
// Waits out a locked database; any other failure is logged, put in Error and refused. When a
// private connection cannot be opened, Error is "No se puede conectar a la BD.". Never raises.
bool VerificarPermiso(const QString& Tabla, const QString& Operacion, const QString& Permiso, QString& Error);

struct TPermisoAccion {
  QString Nombre;      // sPermiso: the action's object name
  bool Permitido = false;  // bPermitido = "T"
};

// The action permissions of the operator's role, in the order the database gives them. False
// (and nothing read) when the database cannot be read; below model version 14 true with no
// rows. Waits out a locked database. Never raises.
bool LeerPermisosAcciones(QList<TPermisoAccion>& Permisos);
