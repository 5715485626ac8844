#pragma once
// The state of this computer's network adapters for the main window's status icons: a wired
// and a wireless adapter, whether each is up, and the wireless signal. Read from the kernel's
// interface folder and its wireless table; both paths can point at a fake tree.

#include "app/ureloj_principal.h"

#include <QString>
#include <QStringList>

class TListaImagenesSVG;
class QObject;

// "/sys/class/net" and "/proc/net/wireless" unless given. The loopback interface and virtual
// ones (no "device" link) are not adapters. Never raises: unreadable files give no adapter.
TEstadoRed LeerEstadoRed(const QString& CarpetaInterfaces = QStringLiteral("/sys/class/net"),
                         const QString& TablaInalambrica = QStringLiteral("/proc/net/wireless"));

// The pictures of the three status icons, in the order the clock picks them: the cloud API
// (0 connected, 1 the state's colour), the wireless levels 0 to 4, and the wired adapter.
TListaImagenesSVG* CrearIconosApi(QObject* Duenio);
TListaImagenesSVG* CrearIconosWifi(QObject* Duenio);
TListaImagenesSVG* CrearIconosRed(QObject* Duenio);
