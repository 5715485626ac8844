#pragma once
// A secret given at configure time, as the build passes it to its source file: the hexadecimal
// text of its bytes (data/clave_compilada.cmake), so that any byte of it survives the build.

#include <QByteArray>
#include <QString>

// The secret itself; empty when the build gave none.
inline QString ClaveCompilada(const char* hex) { return QString::fromUtf8(QByteArray::fromHex(QByteArray(hex))); }
