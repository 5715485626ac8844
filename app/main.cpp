// The program's entry: the application, the table records, the hooks each subsystem installs,
// the single-instance guard, the data module and the login. The main window comes with the
// start-up of the sale screen; until then the program ends after a successful login.
#include "app/dialogs/uinstalar_pv.h"
#include "app/dialogs/ulogin.h"
#include "app/kit/uformbase.h"
#include "app/kit/ukit.h"
#include "data/dmConexion.h"
#include "data/globales.h"
#include "data/ui/sonido.h"
#include "data/uunicainstancia.h"
#include "records/registros.h"
#include "settings/uajustes_datos.h"
#include "sync/usincronizacion.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

int main(int argc, char* argv[]) {
  QApplication::setApplicationName(QStringLiteral("Mostrova"));
  QApplication app(argc, argv);
  InicializarGlobales();
  RegistrarClasesRegistros();
  InstalarAjustesEnDatos();
  InstalarGanchosSincronizacion();
  InstalarReproductorSonidoMultimedia();
  InstalarKit();
  InstalarSeleccionarPV();

  // The guard only exists here; the login names it after the account once the realm is known.
  auto guardia = std::make_unique<TUnicaInstancia>();
  UnicaInstancia = guardia.get();

  TdmConnection& dm = DataModule();
  if (!dm.CargarLibreria()) {
    QTextStream(stderr) << "No se puede cargar libreria BD.\n";
    return 1;
  }
  EscribirLog(QStringLiteral("Carpeta de datos: ") + CarpetaDatos());

  {
    TfrmLogin login;
    if (login.exec() == mrOk) {
      EscribirLog(QStringLiteral("Sesión iniciada: ") + UsuarioLogin);
      QTextStream(stdout) << "Mostrova: sesión iniciada como " << UsuarioLogin << "\n";
    }
  }
  LiberarConexionGlobal();
  guardia->BorrarArchivoBloqueo();
  UnicaInstancia = nullptr;
  return 0;
}
