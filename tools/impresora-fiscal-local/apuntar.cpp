// Pointing a settings file at the stand-in printer.
#include "tools/impresora-fiscal-local/apuntar.h"

#include "platform/excepcion.h"
#include "platform/json.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <QFile>
#include <QSaveFile>

void ApuntarConfiguracionAImpresora(const QString& Archivo, TMarcaSimulada Marca, const QString& Puerto) {
  TJsonDocumento doc;
  QFile f(Archivo);
  if (f.exists()) {
    if (!f.open(QIODevice::ReadOnly)) throw Excepcion("No se puede leer " + Archivo);
    QString error;
    if (!JsonParsear(f.readAll(), doc, &error) || !doc.IsObject())
      throw Excepcion("El archivo " + Archivo + " no es un objeto JSON: " + error);
    f.close();
  } else {
    doc.SetObject();
  }
  auto& a = doc.GetAllocator();
  if (!doc.HasMember("demo") || !doc["demo"].IsObject()) {
    doc.RemoveMember("demo");
    doc.AddMember("demo", rapidjson::Value(rapidjson::kObjectType), a);
  }
  rapidjson::Value& demo = doc["demo"];
  // The settings file keeps every value as a text, numbers included.
  const std::pair<const char*, QString> claves[] = {{"ProtocoloImpresora", ProtocoloDeMarca(Marca)},
                                                    {"PuertoSerial", Puerto},
                                                    {"VelocidadSerial", QStringLiteral("9600")},
                                                    {"TipoImpresion", QStringLiteral("2")}};
  for (const auto& [clave, valor] : claves) {
    const QByteArray texto = valor.toUtf8();
    rapidjson::Value v(texto.constData(), rapidjson::SizeType(texto.size()), a);
    if (demo.HasMember(clave)) demo[clave] = v;
    else demo.AddMember(rapidjson::Value(clave, a), v, a);
  }
  rapidjson::StringBuffer buffer;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> escritor(buffer);
  doc.Accept(escritor);
  QSaveFile salida(Archivo);
  if (!salida.open(QIODevice::WriteOnly)) throw Excepcion("No se puede escribir " + Archivo);
  salida.write(buffer.GetString(), qint64(buffer.GetSize()));
  if (!salida.commit()) throw Excepcion("No se puede escribir " + Archivo);
}
