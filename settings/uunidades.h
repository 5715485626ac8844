#pragma once
// The drives a backup or an export can go to: the mounted removable file systems (USB sticks,
// memory cards), read from the kernel's mount table and the block devices' "removable" flag.
//
// Each drive is one line "Pendrive=" + its mount path with a trailing "/", in mount-path order.
// Fixed disks, network and pseudo file systems give no line.

#include <QString>
#include <QStringList>

// Clears the list and fills it with the drive lines. Never raises: a mount table or a device
// folder that cannot be read gives fewer lines (none at worst).
void ListarUnidades(QStringList& Unidades);
// The mount path (with trailing "/") of the last removable drive listed; empty when there is none.
QString ObtenerUnidadExterna();
// Where an export's save dialog starts: that drive's folder when it exists, else empty (a drive
// that cannot be read counts as none).
QString CarpetaUnidadExterna();

// The drive lines read from a given mount table (the format of /proc/self/mountinfo) and a given
// device tree (the format of /sys), for the two routines above and for tests.
QStringList ListarUnidadesDesde(const QString& ArchivoMontajes, const QString& CarpetaSys);

// Where the two routines read from: "/proc/self/mountinfo" and "/sys" unless a test points them
// at a fake tree. Empty texts restore the system's.
void AsignarOrigenUnidades(const QString& ArchivoMontajes, const QString& CarpetaSys);

// A mount-table field with its octal escapes ("\040" for a blank) decoded.
QString DecodificarCampoMontaje(const QString& Campo);
