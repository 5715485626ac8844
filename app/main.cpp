// The program's entry: everything happens in the start-up sequence.
#include "app/uarranque.h"
#include "app/uversion.h"
#include "data/reloj.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
  FijarZonaHorariaDelProceso();
  // Set before anything reads it: the login's version line, the log's banner, the event rows.
  QCoreApplication::setApplicationVersion(VersionDeEstaCompilacion());
  return EjecutarPrograma(argc, argv);
}
