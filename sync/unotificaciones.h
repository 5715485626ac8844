#pragma once
// Notices for the operator in the data folder's notif.json: one object per account realm, in it
// one object per notice named by a GUID, each with Fecha, Vigencia (three days later), Titulo and
// Cuerpo as UTC ISO-8601 texts. The main window reads and prunes the file; this side only adds.
//
// Writers on different threads are serialised, so that no notice overwrites another. A notice
// that cannot be stored is only logged.

#include <QString>

// The file the notices go to: CarpetaDatos() + "notif.json".
QString ArchivoNotificaciones();

// Adds one notice for the realm of the current login name.
void GuardarNotificacion(const QString& Titulo, const QString& Cuerpo);

// The notice of a synchronised table: "Cambio de precios" for Productos, "Cambio en " + the table
// otherwise.
void GuardarNotificacionDesdeSincro(const QString& Tabla, const QString& Cuerpo);
