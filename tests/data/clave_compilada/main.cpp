// Prints the two keys the build gave, each as the hexadecimal text of its UTF-8 bytes on a line
// of its own ("-" for a key the build did not give).
#include "data/clave_compilada.h"

#include <cstdio>

#ifndef CLAVE_UNO_HEX
#define CLAVE_UNO_HEX ""
#endif
#ifndef CLAVE_DOS_HEX
#define CLAVE_DOS_HEX ""
#endif

int main() {
  for (const char* hex : {CLAVE_UNO_HEX, CLAVE_DOS_HEX}) {
    const QString clave = ClaveCompilada(hex);
    std::printf("%s\n", clave.isEmpty() ? "-" : clave.toUtf8().toHex().constData());
  }
  return 0;
}
