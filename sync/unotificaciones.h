#pragma once
// Notices for the operator in the data folder's notif.json: one object per account realm, in it
// one object per notice named by a GUID, each with Fecha, Vigencia (three days later), Titulo and
// Cuerpo as UTC ISO-8601 texts. The main window reads and prunes the file; this side only adds.
//
// Writers on different threads are serialised, so that no notice overwrites another. A notice
// that cannot be stored is only logged.

#include <QString>
#include <QStringList>

// The file the notices go to: CarpetaDatos() + "notif.json".
QString ArchivoNotificaciones();

// Adds one notice for the realm of the current login name.
void GuardarNotificacion(const QString& Titulo, const QString& Cuerpo);

// The notice of a synchronised table: "Cambio de precios" for Productos, "Cambio en " + the table
// otherwise.
void GuardarNotificacionDesdeSincro(const QString& Tabla, const QString& Cuerpo);

// The account whose notices the file holds for this login (the realm of the login name).
QString RealmNotificaciones();

// Prunes the file under the writers' turn and lock file, so that a notice another writer adds
// meanwhile is kept: first the whole file goes when it is larger than LimiteBytes (logged as
// "Borrando notificacciones por tamaño: " and the path); then the given notices of the account
// are removed. True when the file was deleted for its size. A file that cannot be pruned is
// logged and left; never raises.
bool PodarNotificaciones(const QStringList& Ids, qint64 LimiteBytes = 250000);
