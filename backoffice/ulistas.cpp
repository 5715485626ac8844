// The named product lists' file: read, written in its fixed key order, replaced whole.
#include "backoffice/ulistas.h"

#include "platform/excepcion.h"
#include "platform/json.h"
#include "settings/uexportar.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The length is passed on, so a string holding an embedded zero character is not cut there.
QString TextoJson(const TJsonValor& v) { return QString::fromUtf8(v.GetString(), int(v.GetStringLength())); }

// A missing member and one of another type both give an empty string, so a product whose Hint is a
// number is still loaded, with Hint empty.
QString TextoMiembro(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  return v && v->IsString() ? TextoJson(*v) : QString();
}

}  // namespace

TContenidoListas LeerArchivoListas(const QString& Archivo) {
  TContenidoListas c;
  if (!QFileInfo::exists(Archivo)) return c;
  QFile f(Archivo);
  if (!f.open(QIODevice::ReadOnly))
    throw Excepcion(QStringLiteral("No se pudo leer el archivo de listas %1: %2").arg(Archivo, f.errorString()));
  TJsonDocumento doc;
  QString error;
  // A text that parses but whose root is, say, an array is refused too; trimmed() drops the space
  // left at the end when there is no parser message.
  if (!JsonParsear(f.readAll(), doc, &error) || !doc.IsObject())
    throw Excepcion(QStringLiteral("El archivo de listas %1 no es válido. %2").arg(Archivo, error).trimmed());
  if (const TJsonValor* listas = JsonMiembro(doc, "listas"); listas && listas->IsArray())
    for (const TJsonValor& v : listas->GetArray())
      if (v.IsString()) c.Listas << TextoJson(v);
  if (const TJsonValor* productos = JsonMiembro(doc, "productos"); productos && productos->IsArray()) {
    // Created before the loop, so an empty array gives a present but empty vector, distinct from a
    // file without the key.
    c.Productos.emplace();
    for (const TJsonValor& v : productos->GetArray())
      if (v.IsObject())
        c.Productos->push_back({TextoMiembro(v, "Hint"), TextoMiembro(v, "Caption"), TextoMiembro(v, "Category")});
  }
  return c;
}

// An empty vector writes no "productos" key, so reading that text back gives an absent Productos.
QByteArray TextoArchivoListas(const QStringList& Listas, const std::vector<TProductoDeLista>& Productos) {
  TEscritorJson w;
  w.IniciarObjeto().Clave(QStringLiteral("listas")).IniciarArreglo();
  for (const QString& l : Listas) w.Texto(l);
  w.TerminarArreglo();
  if (!Productos.empty()) {
    w.Clave(QStringLiteral("productos")).IniciarArreglo();
    for (const TProductoDeLista& p : Productos)
      w.IniciarObjeto()
          .Clave(QStringLiteral("Hint"))
          .Texto(p.Hint)
          .Clave(QStringLiteral("Caption"))
          .Texto(p.Caption)
          .Clave(QStringLiteral("Category"))
          .Texto(p.Category)
          .TerminarObjeto();
    w.TerminarArreglo();
  }
  w.TerminarObjeto();
  return w.Resultado();
}

void GuardarArchivoListas(const QString& Archivo, const QStringList& Listas,
                          const std::vector<TProductoDeLista>& Productos) {
  const QByteArray texto = TextoArchivoListas(Listas, Productos);
  const QString temporal = ArchivoTemporalJunto(Archivo);
  {
    QFile f(temporal);
    // The chain stops at the first step that fails. Comparing the written count with the size
    // makes a partial write a failure.
    const bool escrito = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size() &&
                         f.flush() && f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Taken before close(), which may reset the message; the error code is tested again afterwards
    // to catch a failure in closing.
    const QString error = f.errorString();
    f.close();
    if (!escrito || f.error() != QFileDevice::NoError) {
      QFile::remove(temporal);
      throw Excepcion(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(Archivo, error));
    }
  }
  // The file object is closed and gone by now, so the temporary file is complete when it takes the
  // old one's place.
  ReemplazarArchivo(temporal, Archivo);
}
