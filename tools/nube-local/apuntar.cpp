// Pointing a settings file at the stand-in.
#include "tools/nube-local/apuntar.h"

#include "platform/excepcion.h"
#include "platform/json.h"
#include "tools/nube-local/servidor.h"

#include <QFile>
#include <QSaveFile>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

void ApuntarConfiguracionANube(const QString& archivo, const TNubeLocal& nube) {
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
