// The program's entry. For now it starts the application, makes sure the data folder exists,
// opens the log, enters the table records and the sound player, and ends; the login and the
// main window come next.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/ui/sonido.h"
#include "records/registros.h"
#include "settings/uajustes_datos.h"
#include "sync/usincronizacion.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QApplication::setApplicationName(QStringLiteral("Mostrova"));
  QApplication app(argc, argv);
  InicializarGlobales();
  RegistrarClasesRegistros();
  InstalarAjustesEnDatos();
  InstalarGanchosSincronizacion();
  InstalarReproductorSonidoMultimedia();
  TdmConnection& dm = DataModule();
  if (!dm.CargarLibreria()) {
    QTextStream(stderr) << "No se puede cargar libreria BD.\n";
    return 1;
  }
  EscribirLog(QStringLiteral("Carpeta de datos: ") + CarpetaDatos());
  QTextStream(stdout) << "Mostrova: carpeta de datos " << CarpetaDatos() << "\n";
  return 0;
}
