// A full download of 100,000 products from the local stand-in of the cloud into the local table,
// beside the stand-in's own time to serve the same pages (fetched without storing), in one run.
// Goal: storing is never the slower side.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {
double Segundos(std::chrono::steady_clock::time_point desde) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}
}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir raiz;
  qputenv("XDG_DATA_HOME", QFile::encodeName(raiz.filePath("share")));
  QCoreApplication app(argc, argv);
  InicializarGlobales();
  RegistrarClasesRegistros();
  InstalarGanchosDescarga();
  RealmLogin = "demo";
  UsuarioLogin = "admin@demo";
  DataModule().CargarLibreria();
  DataModule().ArchivoBaseDatos = CarpetaDatos() + "demo";
  CrearConexionGlobal();

  std::printf("Preparando la nube local con 100000 productos...\n");
  TNubeLocal nube(raiz.filePath("nube"), "productos-100000");
  nube.Iniciar();
  UrlApiNube = nube.UrlBase();
  UrlModelosNube = nube.UrlModelo();
  EstablecerIntentarLoginOnline(true);
  EstablecerCredencialesNube("admin@demo", "demo1234");
  QString error;
  EstablecerTokenApi(ObtenerToken("admin@demo", "demo1234", error));

  QString nota, ids;
  Modelo::CreaTablaDesdeApi("Modelos");
  Descarga::ActualizarTablaDesdeApi("Modelos", nota, ids);
  Modelo::CreaTablaDesdeApi("Productos");

  auto t0 = std::chrono::steady_clock::now();
  const TJsonDocumento servidas = Descarga::ObtenerDatosTablaDesdeApi("Productos");
  const double servir = Segundos(t0);
  const int filasServidas = servidas.IsArray() ? int(servidas.Size()) : 0;

  t0 = std::chrono::steady_clock::now();
  const int grabadas = Descarga::SincronizarTabla("Productos", nota, ids, QString(), QString());
  const double total = Segundos(t0);
  const double grabar = std::max(1e-9, total - servir);

  std::printf("Servir y leer las paginas: %d filas en %.2f s (%.0f filas/s)\n", filasServidas, servir, filasServidas / servir);
  std::printf("Descargar y grabar: %d filas en %.2f s; solo grabar %.2f s (%.0f filas/s)\n", grabadas, total, grabar,
              grabadas / grabar);
  std::printf("Grabar %s que servir (meta: nunca el lado mas lento)\n", grabadas / grabar >= filasServidas / servir ? "no es mas lento" : "ES MAS LENTO");
  nube.Detener();
  LiberarConexionGlobal();
  return 0;
}
