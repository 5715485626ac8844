/*
 * Holds a JSON object in memory, reads and changes its members by path, and saves it by replacing
 * the file. Path operations go through Caminar, which descends one object at a time with Entrar;
 * reads reach it through BuscarValor. SetValue and DeletePath mark the document as modified, and
 * Flush clears the mark only once the new file is in place. Loading parses into a separate
 * document and swaps it in on success. The document has no lock of its own, so threads sharing an
 * object must serialise their calls; the mutex here covers only the test hook.
 */
#include "data/jsonconf2.h"

#include "data/globales.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QSaveFile>
#include <cmath>
#include <limits>
#include <rapidjson/prettywriter.h>
#include <unistd.h>

namespace {

QMutex g_mutexFallo;
TJSONConfig::TFalloDePrueba g_fallo;

// The hook is copied under the lock and called after it is released, so a hook that calls
// EstablecerFalloDePrueba does not deadlock on this non-recursive mutex.
void Paso(const char* paso) {
  TJSONConfig::TFalloDePrueba fallo;
  {
    QMutexLocker l(&g_mutexFallo);
    fallo = g_fallo;
  }
  if (fallo && fallo(QString::fromLatin1(paso)))
    throw Excepcion(QStringLiteral("Fallo provocado en el paso \"%1\" de la escritura").arg(QLatin1String(paso)));
}

QString ConArgumento(const char* formato, const QString& argumento) {
  QString texto = QString::fromUtf8(formato);
  return texto.replace(QLatin1String("%s"), argumento);
}

// The name with its extension changed (the last one of the file name, added when it has none).
QString CambiarExtension(const QString& nombre, const QString& extension) {
  const int barra = nombre.lastIndexOf(QLatin1Char('/'));
  const int punto = nombre.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a directory: "/etc/conf.d/app" becomes
  // "/etc/conf.d/app.bak", while "config.json" becomes "config.bak".
  if (punto > barra) return nombre.left(punto) + extension;
  return nombre + extension;
}

QString QuitarBarraFinal(const QString& path) {
  return path.endsWith(QLatin1Char('/')) ? path.left(path.size() - 1) : path;
}

// Refers to the bytes without copying them, so it serves only for lookups while the array lives.
// Names and texts that stay in the document are copied with its allocator instead.
rapidjson::Value::StringRefType Ref(const QByteArray& b) {
  return rapidjson::StringRef(b.constData(), rapidjson::SizeType(b.size()));
}

// Reads a decimal text with a point; failing that, with the system's decimal separator; failing
// that, with a comma (files written under a comma locale stay readable under any other).
bool LeerDecimal(const QString& texto, double& valor) {
  bool ok = false;
  valor = QLocale::c().toDouble(texto, &ok);
  if (ok) return true;
  QLocale sistema;
  // Without this, a locale that groups with points would read "1.234,5" as 1234.5; here such a
  // text is refused.
  sistema.setNumberOptions(QLocale::RejectGroupSeparator);
  valor = sistema.toDouble(texto, &ok);
  if (ok) return true;
  // Only a single comma with no point is taken as a decimal comma, as in "3,75", read as 3.75.
  if (texto.count(QLatin1Char(',')) == 1 && !texto.contains(QLatin1Char('.'))) {
    valor = QLocale::c().toDouble(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    if (ok) return true;
  }
  return false;
}

}  // namespace

void TJSONConfig::EstablecerFalloDePrueba(TFalloDePrueba fallo) {
  QMutexLocker l(&g_mutexFallo);
  g_fallo = std::move(fallo);
}

// RapidJSON's member functions need an object and a new document is null, so the root is made an
// object at once.
TJSONConfig::TJSONConfig() : m_doc(std::make_unique<TJsonDocumento>()) { m_doc->SetObject(); }

TJSONConfig::~TJSONConfig() {
  try {
    Flush();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TJSONConfig: no se pudo guardar \"%1\": %2").arg(m_filename, MensajeDe(e)));
  } catch (...) {
    // Exceptions of other types are caught as well, since one leaving the destructor would end the
    // program.
    EscribirLogError(QStringLiteral("TJSONConfig: no se pudo guardar \"%1\"").arg(m_filename));
  }
}

// --- Paths -------------------------------------------------------------------------------------

TJsonValor* TJSONConfig::Entrar(TJsonValor* objeto, const QByteArray& nombre, bool crear) const {
  auto& asignador = m_doc->GetAllocator();
  auto it = objeto->FindMember(TJsonValor(Ref(nombre)));
  if (it != objeto->MemberEnd()) {
    if (it->value.IsObject()) return &it->value;
    if (!crear) return nullptr;
    // EraseMember keeps the order of the remaining members; the object that replaces the erased
    // value is added at the end.
    objeto->EraseMember(it);
  } else if (!crear) {
    return nullptr;
  }
  objeto->AddMember(TJsonValor(nombre.constData(), rapidjson::SizeType(nombre.size()), asignador),
                    TJsonValor(rapidjson::kObjectType), asignador);
  // AddMember appends, so the new object is the last member. The pointer holds only until the
  // parent's members change, because adding or erasing may move them.
  return &(objeto->MemberEnd() - 1)->value;
}

TJsonValor* TJSONConfig::Caminar(const QString& path, bool crear, QList<QByteArray>* nombres,
                                 QByteArray& miembro) const {
  // For "/local/caja/Nombre" this returns the object at /local/caja, with the names local and
  // caja, and leaves "Nombre" in miembro. A path ending in "/" leaves miembro empty, so the whole
  // path names an object; OpenKey and EnumSubKeys add the slash for that, while the value
  // operations strip it.
  TJsonValor* actual = m_doc.get();
  QList<QByteArray> recorrido;
  QString resto = path;
  if (resto.startsWith(QLatin1Char('/'))) {
    resto.remove(0, 1);
  } else {
    // The current key is kept as its names, so it survives changes elsewhere in the document.
    for (const QByteArray& nombre : m_clave) {
      // With crear set, missing objects of the current key are created again too, so a relative
      // write works after the key was deleted.
      actual = Entrar(actual, nombre, crear);
      if (!actual) return nullptr;
      recorrido << nombre;
    }
  }
  int barra;
  while ((barra = resto.indexOf(QLatin1Char('/'))) >= 0) {
    const QByteArray nombre = resto.left(barra).toUtf8();
    resto.remove(0, barra + 1);
    if (nombre.isEmpty()) continue;
    actual = Entrar(actual, nombre, crear);
    if (!actual) return nullptr;
    recorrido << nombre;
  }
  miembro = resto.toUtf8();
  // Reached only when the whole walk succeeded; on failure the caller's list is left untouched.
  if (nombres) *nombres = recorrido;
  return actual;
}

const TJsonValor* TJSONConfig::BuscarValor(const QString& path) const {
  QByteArray miembro;
  const TJsonValor* objeto = Caminar(QuitarBarraFinal(path), false, nullptr, miembro);
  if (!objeto) return nullptr;
  auto it = objeto->FindMember(TJsonValor(Ref(miembro)));
  // An object is not a value, so it counts as absent. Arrays and nulls are returned, and each
  // GetValue decides about them.
  if (it == objeto->MemberEnd() || it->value.IsObject()) return nullptr;
  return &it->value;
}

const TJsonValor* TJSONConfig::Key() const {
  const TJsonValor* actual = m_doc.get();
  for (const QByteArray& nombre : m_clave) {
    actual = JsonMiembro(*actual, QString::fromUtf8(nombre));
    if (!actual || !actual->IsObject()) return nullptr;
  }
  return actual;
}

QString TJSONConfig::KeyPath() const {
  QString r = QStringLiteral("/");
  for (const QByteArray& nombre : m_clave) r += QString::fromUtf8(nombre) + QLatin1Char('/');
  return r;
}

// --- Values ------------------------------------------------------------------------------------

QString TJSONConfig::GetValue(const QString& path, const QString& defecto) const {
  const TJsonValor* v = BuscarValor(path);
  if (!v || v->IsArray() || v->IsNull()) return defecto;
  return JsonValorComoTexto(*v);
}

int TJSONConfig::GetValue(const QString& path, int defecto) const {
  const TJsonValor* v = BuscarValor(path);
  if (!v) return defecto;
  if (v->IsInt()) return v->GetInt();
  if (v->IsNumber()) {
    // Rounds by the current floating-point mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4. The range is tested before the cast because converting a double outside int is
    // undefined.
    const double d = std::nearbyint(v->GetDouble());
    if (std::isfinite(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return int(d);
    return defecto;
  }
  if (v->IsString()) {
    bool ok = false;
    // The text must be a whole integer: "12" is read, while "12.5" gives the default.
    const int n = QString::fromUtf8(v->GetString(), int(v->GetStringLength())).toInt(&ok);
    return ok ? n : defecto;
  }
  return defecto;
}

double TJSONConfig::GetValue(const QString& path, double defecto) const {
  const TJsonValor* v = BuscarValor(path);
  if (!v) return defecto;
  if (v->IsNumber()) return v->GetDouble();
  if (v->IsString()) {
    double d = 0;
    return LeerDecimal(QString::fromUtf8(v->GetString(), int(v->GetStringLength())), d) ? d : defecto;
  }
  return defecto;
}

void TJSONConfig::SetValue(const QString& path, const QString& valor) {
  QByteArray miembro;
  TJsonValor* objeto = Caminar(QuitarBarraFinal(path), true, nullptr, miembro);
  auto& asignador = m_doc->GetAllocator();
  const QByteArray texto = valor.toUtf8();
  auto it = objeto->FindMember(TJsonValor(Ref(miembro)));
  // A member of another type is erased and added again as a string, which moves it to the end; an
  // existing string keeps its place.
  if (it != objeto->MemberEnd() && !it->value.IsString()) {
    objeto->EraseMember(it);
    it = objeto->MemberEnd();
  }
  if (it == objeto->MemberEnd())
    objeto->AddMember(TJsonValor(miembro.constData(), rapidjson::SizeType(miembro.size()), asignador),
                      TJsonValor(texto.constData(), rapidjson::SizeType(texto.size()), asignador), asignador);
  else
    it->value.SetString(texto.constData(), rapidjson::SizeType(texto.size()), asignador);
  m_modified = true;
}

void TJSONConfig::DeletePath(const QString& path) {
  QByteArray miembro;
  TJsonValor* objeto = Caminar(QuitarBarraFinal(path), false, nullptr, miembro);
  if (objeto) {
    auto it = objeto->FindMember(TJsonValor(Ref(miembro)));
    if (it != objeto->MemberEnd()) objeto->EraseMember(it);
  }
  m_modified = true;
}

void TJSONConfig::OpenKey(const QString& path, bool crear) {
  // An empty path goes to the root, whereas a relative one continues from the current key: with
  // "/a/" open, "b" opens "/a/b/".
  if (path.isEmpty()) {
    m_clave.clear();
    return;
  }
  QString completo = path;
  if (!completo.endsWith(QLatin1Char('/'))) completo += QLatin1Char('/');
  QByteArray miembro;
  QList<QByteArray> nombres;
  if (!Caminar(completo, crear, &nombres, miembro))
    throw EJSONConfigError(ConArgumento(jsonconf2::serrcouldnotopenkey, path));
  // Assigned only after the walk succeeded, which is what keeps the old key when the exception is
  // raised.
  m_clave = nombres;
}

void TJSONConfig::EnumSubKeys(const QString& path, QStringList& lista) const {
  // The added slash turns an empty path into "/", so it lists the root and not the current key.
  QString completo = path;
  if (!completo.endsWith(QLatin1Char('/'))) completo += QLatin1Char('/');
  QByteArray miembro;
  const TJsonValor* objeto = Caminar(completo, false, nullptr, miembro);
  if (!objeto) return;
  for (auto it = objeto->MemberBegin(); it != objeto->MemberEnd(); ++it)
    if (it->value.IsObject()) lista << QString::fromUtf8(it->name.GetString(), int(it->name.GetStringLength()));
}

void TJSONConfig::Clear() {
  // The old document is destroyed here, so references obtained earlier from JSON() or Key() must
  // not be used afterwards.
  m_doc = std::make_unique<TJsonDocumento>();
  m_doc->SetObject();
  m_clave.clear();
}

// --- Loading -----------------------------------------------------------------------------------

void TJSONConfig::LoadFromBytes(const QByteArray& texto) {
  const QString invalido = ConArgumento(jsonconf2::serrinvalidjsonfile, m_filename);
  if (!m_opciones.VerificarBOM && JsonTieneBOM(texto))
    throw EJSONConfigError(invalido, QStringLiteral("el archivo empieza con una marca de orden de bytes"));
  // Parsing goes into a new document, so a damaged text leaves the current one and its key
  // untouched.
  auto nuevo = std::make_unique<TJsonDocumento>();
  TOpcionesJson opciones;
  opciones.PermitirComentarios = m_opciones.PermitirComentarios;
  QString error;
  if (!JsonParsear(texto, *nuevo, &error, opciones)) throw EJSONConfigError(invalido, error);
  if (!nuevo->IsObject()) throw EJSONConfigError(invalido, QStringLiteral("el documento no es un objeto JSON"));
  m_doc = std::move(nuevo);
  m_clave.clear();
}

void TJSONConfig::LoadFromStream(QIODevice& stream) { LoadFromBytes(stream.readAll()); }

void TJSONConfig::SetFilename(const QString& nombre, bool recargar) {
  if (!recargar && nombre == m_filename) return;
  const QString anterior = m_filename;
  // Set before Flush because Flush writes to m_filename. A document that had no name yet is not
  // written: an existing file simply replaces its contents.
  m_filename = nombre;
  // Pending changes go to the new name, which the loading below then reads back.
  if (!anterior.isEmpty() && m_modified) {
    try {
      Flush();
    } catch (...) {
    }
  }
  if (!nombre.isEmpty() && QFileInfo::exists(nombre)) {
    // The document is set aside so that a failure to open or parse the file can put it back
    // together with its key and the previous name.
    auto guardado = std::move(m_doc);
    const QList<QByteArray> claveGuardada = m_clave;
    m_doc = std::make_unique<TJsonDocumento>();
    m_doc->SetObject();
    try {
      QFile archivo(nombre);
      if (!archivo.open(QIODevice::ReadOnly))
        throw Excepcion(QStringLiteral("No se puede abrir el archivo \"%1\": %2").arg(nombre, archivo.errorString()));
      LoadFromStream(archivo);
    } catch (...) {
      m_doc = std::move(guardado);
      m_clave = claveGuardada;
      m_filename = anterior;
      throw;
    }
  } else if (!nombre.isEmpty()) {
    // A new name without a file starts as an empty document.
    Clear();
  }
}

void TJSONConfig::SetJSONOptions(const TOpcionesParserJSON& opciones) {
  // Equal options return early, since a reload would also reset the current key.
  if (opciones == m_opciones) return;
  m_opciones = opciones;
  if (!m_filename.isEmpty()) SetFilename(m_filename, true);
}

void TJSONConfig::Loaded() {
  if (!m_filename.isEmpty()) SetFilename(m_filename, true);
}

// --- Saving ------------------------------------------------------------------------------------

QByteArray TJSONConfig::Texto() const {
  rapidjson::StringBuffer buffer;
  if (Formatted) {
    rapidjson::PrettyWriter<rapidjson::StringBuffer> escritor(buffer);
    // A negative indent is raised to 0, because as unsigned it would become a huge count.
    escritor.SetIndent(FormatOptions.UsarTabulador ? '\t' : ' ', unsigned(std::max(0, FormatIndentsize)));
    if (FormatOptions.ArreglosEnUnaLinea) escritor.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    m_doc->Accept(escritor);
  } else {
    rapidjson::Writer<rapidjson::StringBuffer> escritor(buffer);
    m_doc->Accept(escritor);
  }
  return QByteArray(buffer.GetString(), int(buffer.GetSize()));
}

void TJSONConfig::Flush() {
  if (!m_modified || m_filename.isEmpty()) return;
  const QString respaldo = CambiarExtension(m_filename, QStringLiteral(".bak"));
  try {
    // The new text goes to a temporary file of its own (created exclusively beside the live
    // file), which replaces the live file in one rename: there is no moment without a file.
    const QByteArray texto = Texto();
    QSaveFile nuevo(m_filename);
    // Each step is announced before it runs, so a failure provoked here leaves the live file and
    // the backup untouched.
    Paso("escribir");
    if (!nuevo.open(QIODevice::WriteOnly) || nuevo.write(texto) != texto.size())
      throw Excepcion(QStringLiteral("No se puede escribir el archivo \"%1\": %2").arg(m_filename, nuevo.errorString()));

    // The previous version stays as the ".bak" copy: a second name of the same file (a copy
    // where the file system has no links).
    Paso("respaldo");
    if (QFileInfo::exists(m_filename)) {
      // link() fails when the target name exists, so the older backup has to go first.
      if (QFileInfo::exists(respaldo) && !QFile::remove(respaldo))
        throw Excepcion(QStringLiteral("No se puede borrar el archivo \"%1\"").arg(respaldo));
      // Both names share one file until the commit renames the new file over the live name; the
      // backup then keeps the old contents. Writing the live file in place would change the backup
      // too.
      const bool enlazado =
          ::link(QFile::encodeName(m_filename).constData(), QFile::encodeName(respaldo).constData()) == 0;
      if (!enlazado && !QFile::copy(m_filename, respaldo))
        throw Excepcion(QStringLiteral("No se puede crear la copia \"%1\"").arg(respaldo));
    }

    Paso("reemplazar");
    if (!nuevo.commit())
      throw Excepcion(QStringLiteral("No se puede reemplazar el archivo \"%1\": %2").arg(m_filename, nuevo.errorString()));
    // Cleared only after the rename, so a failure at any earlier step leaves the changes pending
    // for the next Flush.
    m_modified = false;
  } catch (...) {
    // If the live name is missing but a backup exists, the backup takes its place before the error
    // goes on to the caller.
    if (QFileInfo::exists(respaldo) && !QFileInfo::exists(m_filename)) QFile::rename(respaldo, m_filename);
    throw;
  }
}
