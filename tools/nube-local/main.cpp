// nube-local: the local stand-in of the cloud service (see README.md).
//   nube-local [--puerto N] [--puerto-web N] [--datos CARPETA] [--semilla NOMBRE]
//   nube-local --escribir-modelos ARCHIVO     writes the Modelos rows (resources/modelo/modelos.json)
//   --apuntar-config ARCHIVO                  once listening, points the "local" section of that
//                                             settings file at this stand-in (other content kept)

#include "platform/excepcion.h"
#include "platform/json.h"
#include "tools/nube-local/modelo.h"
#include "tools/nube-local/servidor.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <thread>

namespace {
volatile std::sig_atomic_t g_salir = 0;
void AlSenal(int) { g_salir = 1; }

// Writes the stand-in's addresses into the "local" section of a settings file, which the program
// reads before any login, keeping every other section and key. A file that is not JSON is
// refused rather than replaced.
void ApuntarConfiguracion(const QString& archivo, const TNubeLocal& nube) {
  TJsonDocumento doc;
  QFile f(archivo);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion("No se puede leer " + archivo);
    QString error;
    if (!JsonParsear(f.readAll(), doc, &error) || !doc.IsObject())
      throw Excepcion("El archivo " + archivo + " no es un objeto JSON: " + error);
    f.close();
  } else {
    doc.SetObject();
  }
  auto& a = doc.GetAllocator();
  if (!doc.HasMember("local") || !doc["local"].IsObject()) {
    doc.RemoveMember("local");
    doc.AddMember("local", rapidjson::Value(rapidjson::kObjectType), a);
  }
  rapidjson::Value& local = doc["local"];
  const std::pair<const char*, QString> claves[] = {
      {"UrlApiNube", nube.UrlBase()}, {"UrlModelosNube", nube.UrlModelo()}, {"ServidorCorreo", nube.UrlSitioWeb()}};
  for (const auto& [clave, valor] : claves) {
    const QByteArray texto = valor.toUtf8();
    rapidjson::Value v(texto.constData(), rapidjson::SizeType(texto.size()), a);
    if (local.HasMember(clave)) local[clave] = v;
    else local.AddMember(rapidjson::Value(clave, a), v, a);
  }
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> escritor(buffer);
  doc.Accept(escritor);
  QSaveFile salida(archivo);
  if (!salida.open(QIODevice::WriteOnly)) throw Excepcion("No se puede escribir " + archivo);
  salida.write(buffer.GetString(), qint64(buffer.GetSize()));
  if (!salida.commit()) throw Excepcion("No se puede escribir " + archivo);
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  auto valor = [&](const QString& nombre, const QString& defecto) {
    const int i = args.indexOf(nombre);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : defecto;
  };
  try {
    if (args.contains("--escribir-modelos")) {
      QFile f(valor("--escribir-modelos", QString()));
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Excepcion("No se puede escribir " + f.fileName());
      f.write(FilasModelosJson());
      return 0;
    }
    TNubeLocal nube(valor("--datos", QStringLiteral("nube-local-datos")), valor("--semilla", QStringLiteral("demo")));
    nube.Iniciar(valor("--puerto", "3000").toInt(), valor("--puerto-web", "3001").toInt());
    // The settings are pointed before the start is announced: whoever waits for the line finds them.
    if (args.contains("--apuntar-config")) ApuntarConfiguracion(valor("--apuntar-config", QString()), nube);
    std::printf("nube-local: API %s  modelos %s  sitio %s\n", qPrintable(nube.UrlBase()), qPrintable(nube.UrlModelo()),
                qPrintable(nube.UrlSitioWeb()));
    std::fflush(stdout);
    std::signal(SIGINT, AlSenal);
    std::signal(SIGTERM, AlSenal);
    int vistas = 0;
    while (!g_salir) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const QStringList p = nube.Peticiones();
      for (; vistas < p.size(); ++vistas) std::printf("%s\n", qPrintable(p[vistas]));
      std::fflush(stdout);
    }
    nube.Detener();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "nube-local: %s\n", e.what());
    return 1;
  }
  return 0;
}
