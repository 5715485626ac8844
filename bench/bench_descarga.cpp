// A first download of 100,000 products from the local stand-in of the cloud into the local table,
// end to end, beside its two sides measured apart in the same run: serving (the same pages
// fetched and read without storing; also the stand-in's answers alone, and the client's inflating
// and parsing of them alone) and storing (the rows already read written into the emptied table by
// the download's writer). Goals: under 3 s end to end; storing never the slower side.
#include "data/dmConexion.h"
#include "data/globales.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "platform/httpcliente.h"
#include "sync/ucodec.h"
#include "sync/udescarga.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "tools/nube-local/servidor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
double Segundos(std::chrono::steady_clock::time_point desde) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}
double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double Minimo(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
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
  QString errorLogin;
  EstablecerTokenApi(ObtenerToken("admin@demo", "demo1234", errorLogin));

  QString nota, ids;
  Modelo::CreaTablaDesdeApi("Modelos");
  Descarga::ActualizarTablaDesdeApi("Modelos", nota, ids);
  Modelo::CreaTablaDesdeApi("Productos");

  // The machine is shared: every figure is the median of a few rounds, the fastest beside it.
  const int vueltas = std::max(1, qEnvironmentVariableIntValue("MOSTROVA_BENCH_VUELTAS") > 0
                                      ? qEnvironmentVariableIntValue("MOSTROVA_BENCH_VUELTAS")
                                      : 3);
  std::vector<double> tServir, tLeer, tDescargar, tTotal, tGrabar;
  int respuestas = 0, filasLeidas = 0, filasServidas = 0, grabadas = 0, escritas = 0;
  qint64 comprimidos = 0, inflados = 0;
  for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
    // The stand-in's answers alone: the download's own requests, the bodies kept as they came.
    std::vector<QByteArray> cuerpos;
    auto t0 = std::chrono::steady_clock::now();
    for (int salto = 0;; salto += Descarga::FilasPorPagina()) {
      QString query;
      Descarga::ConstruirFiltroSincronizacion("Productos", QString(), salto, query, true);
      TPeticionHttp p;
      p.Url = UrlBaseApi() + "Productos" + query;
      p.Cabeceras << qMakePair(QByteArray("Accept-Encoding"), QByteArray("gzip"))
                  << qMakePair(QByteArray("Authorization"), TokenApi().toUtf8());
      cuerpos.push_back(THttpCliente().Get(p).Cuerpo);
      QByteArray fin = cuerpos.back();
      if (fin.size() > 10 && fin.size() < 100) DescomprimirGZip(cuerpos.back(), fin);
      if (fin.trimmed() == "[]" || fin.size() <= 10) break;  // the empty page that ends the download
    }
    tServir.push_back(Segundos(t0));
    respuestas = int(cuerpos.size());
    comprimidos = 0;
    for (const QByteArray& c : cuerpos) comprimidos += c.size();
    // The client's reading of those bodies alone: inflating and parsing.
    t0 = std::chrono::steady_clock::now();
    inflados = 0;
    filasLeidas = 0;
    for (const QByteArray& c : cuerpos) {
      QByteArray json = c;
      if (c.size() > 10) DescomprimirGZip(c, json);
      inflados += json.size();
      TJsonDocumento d;
      if (JsonParsear(json, d) && d.IsArray()) filasLeidas += int(d.Size());
    }
    tLeer.push_back(Segundos(t0));

    t0 = std::chrono::steady_clock::now();
    const TJsonDocumento servidas = Descarga::ObtenerDatosTablaDesdeApi("Productos");
    tDescargar.push_back(Segundos(t0));
    filasServidas = servidas.IsArray() ? int(servidas.Size()) : 0;

    QString error;
    if (!EjecutarQuery("Productos", "DELETE FROM Productos", error)) std::printf("No se pudo vaciar Productos: %s\n", qPrintable(error));
    t0 = std::chrono::steady_clock::now();
    grabadas = Descarga::SincronizarTabla("Productos", nota, ids, QString(), QString());
    tTotal.push_back(Segundos(t0));

    if (!EjecutarQuery("Productos", "DELETE FROM Productos", error)) std::printf("No se pudo vaciar Productos: %s\n", qPrintable(error));
    t0 = std::chrono::steady_clock::now();
    escritas = Descarga::GrabarFilasApiEnTabla("Productos", servidas, nota);
    tGrabar.push_back(std::max(1e-9, Segundos(t0)));
  }
  const double soloServir = Mediana(tServir), soloLeer = Mediana(tLeer), servir = Mediana(tDescargar);
  const double total = Mediana(tTotal), grabar = Mediana(tGrabar);

  const double porSegundoServir = filasServidas / servir;
  const double porSegundoGrabar = escritas / grabar;
  std::printf("Mediana de %d vueltas (entre parentesis, la mas rapida)\n", vueltas);
  std::printf("Solo la nube local: %d respuestas (%.1f MB comprimidos) en %.2f s (%.2f s)\n", respuestas, comprimidos / 1e6,
              soloServir, Minimo(tServir));
  std::printf("Solo inflar y leer el JSON: %d filas (%.1f MB) en %.2f s (%.2f s)\n", filasLeidas, inflados / 1e6, soloLeer,
              Minimo(tLeer));
  std::printf("Servir y leer las paginas: %d filas en %.2f s (%.2f s; %.0f filas/s)\n", filasServidas, servir,
              Minimo(tDescargar), porSegundoServir);
  std::printf("Grabar las mismas filas: %d filas en %.2f s (%.2f s; %.0f filas/s)\n", escritas, grabar, Minimo(tGrabar),
              porSegundoGrabar);
  std::printf("Descarga completa de extremo a extremo: %d filas en %.2f s (%.2f s)\n", grabadas, total, Minimo(tTotal));
  std::printf("Grabar %s que servir (x%.2f; meta: nunca el lado mas lento): %s\n",
              porSegundoGrabar >= porSegundoServir ? "no es mas lento" : "ES MAS LENTO", porSegundoGrabar / porSegundoServir,
              porSegundoGrabar >= porSegundoServir ? "cumplido" : "no cumplido");
  std::printf("Extremo a extremo %.2f s (meta: menos de 3 s): %s\n", total, total < 3.0 ? "cumplido" : "no cumplido");
  nube.Detener();
  LiberarConexionGlobal();
  return 0;
}
