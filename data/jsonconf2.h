#pragma once
// A small hierarchical document of named values kept in a JSON file and addressed by
// slash-separated paths ("/local/PermitirCobrarTicket"). The settings file "config.json" and the
// notification file "notif.json" are kept with it.
//
// Paths: names separated by "/"; a path that begins with "/" starts at the root, any other at
// the current key (OpenKey). Every name but the last names an object, the last the member that
// holds the value; empty names (doubled slashes) are skipped and one trailing "/" is ignored.
//
// Saving never writes over the live file in place: the new text goes to a temporary file that
// replaces the live file in one rename, and the previous version stays beside it as the ".bak"
// copy. A failed save leaves the live file as it was and keeps the changes pending; a failed
// load keeps the document the object had.

#include "platform/excepcion.h"
#include "platform/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;

namespace jsonconf2 {
// The messages of the errors; "%s" stands for the file name or the path as given.
inline constexpr char serrinvalidjsonfile[] = "\"%s\" is not a valid JSON configuration file.";
inline constexpr char serrcouldnotopenkey[] = "Could not open key \"%s\".";
}  // namespace jsonconf2

class EJSONConfigError : public Excepcion {
public:
  explicit EJSONConfigError(const QString& mensaje, const QString& detalle = {})
      : Excepcion(mensaje), m_detalle(detalle) {}
  // What the parser said about a damaged file (position and reason); empty otherwise.
  const QString& Detalle() const noexcept { return m_detalle; }

private:
  QString m_detalle;
};

// Options of the formatted text (only used when Formatted is set).
struct TOpcionesFormatoJSON {
  bool ArreglosEnUnaLinea = false;  // arrays written on one line
  bool UsarTabulador = false;       // indent with tabs instead of blanks
  bool operator==(const TOpcionesFormatoJSON&) const = default;
};

// Options of the parser when a file is loaded. Text is always UTF-8.
struct TOpcionesParserJSON {
  bool PermitirComentarios = true;  // /* */ and // comments
  bool VerificarBOM = true;         // a leading UTF-8 byte-order mark is skipped (else it is an error)
  bool operator==(const TOpcionesParserJSON&) const = default;
};

class TJSONConfig {
public:
  TJSONConfig();
  // Writes pending changes (Flush). A destructor may not throw: a failed write is logged, and
  // callers that must know call Flush themselves first.
  virtual ~TJSONConfig();
  TJSONConfig(const TJSONConfig&) = delete;
  TJSONConfig& operator=(const TJSONConfig&) = delete;

  // --- State ---
  const QString& Filename() const { return m_filename; }
  // Names the file of the document. Pending changes of a document that had a file are first
  // written to the new name (an error of that write is ignored); then an existing file is
  // loaded, and a missing one empties the document. A file that cannot be loaded leaves the
  // object exactly as it was (document, current key, file name) and raises.
  void SetFilename(const QString& nombre, bool recargar = false);

  int FormatIndentsize = 2;
  TOpcionesFormatoJSON FormatOptions;
  bool Formatted = false;  // write the formatted text instead of the compact one

  const TOpcionesParserJSON& JSONOptions() const { return m_opciones; }
  // Stores the options; when they change and a file is named, the file is loaded again.
  void SetJSONOptions(const TOpcionesParserJSON& opciones);

  bool Modified() const { return m_modified; }
  // The root of the document.
  const TJsonValor& JSON() const { return *m_doc; }
  // The current key, the object relative paths start at; nullptr when it no longer exists.
  const TJsonValor* Key() const;
  // The absolute path of the current key ("/" for the root, else "/a/b/").
  QString KeyPath() const;

  // --- Operations ---
  // Writes the document when it is Modified and a file is named; raises on failure, keeping
  // the previous file and Modified.
  void Flush();
  // Empties the root and makes it the current key; Modified is not changed.
  void Clear();

  // The member's text, or the default when the path names no value (or an object).
  QString GetValue(const QString& path, const QString& defecto) const;
  // A number member's integer value, or a text member read as an integer; the default else.
  int GetValue(const QString& path, int defecto) const;
  // As the integer form; a text member is read with a point or the system's decimal separator.
  double GetValue(const QString& path, double defecto) const;
  // Stores the value as a string member, creating the objects of the path as needed (a member
  // in the way that is not an object is replaced by one); sets Modified.
  void SetValue(const QString& path, const QString& valor);
  // Removes the member named by the path when it exists; sets Modified in every case.
  void DeletePath(const QString& path);
  // Makes the object named by the path the current key (the root for an empty path), creating
  // it when Crear is set. Without Crear a missing object raises serrcouldnotopenkey and the
  // current key stays as it was.
  void OpenKey(const QString& path, bool crear);
  // Adds to the list the names of the members of the object named by the path that are objects
  // themselves, in document order.
  void EnumSubKeys(const QString& path, QStringList& lista) const;
  // Replaces the document by the JSON object read from the stream (raises
  // serrinvalidjsonfile, naming Filename, when the text is not a JSON object).
  void LoadFromStream(QIODevice& stream);
  void LoadFromBytes(const QByteArray& texto);
  // Loads the file again when one is named.
  virtual void Loaded();

  // The text Flush writes.
  QByteArray Texto() const;

  // Tests: called at each step of Flush ("escribir", "respaldo", "reemplazar"); returning true
  // makes that step fail. Empty for normal runs.
  using TFalloDePrueba = std::function<bool(const QString& paso)>;
  static void EstablecerFalloDePrueba(TFalloDePrueba fallo);

private:
  // Walks the path; returns the object reached (nullptr when none), its absolute names and the
  // member name that remains.
  TJsonValor* Caminar(const QString& path, bool crear, QList<QByteArray>* nombres, QByteArray& miembro) const;
  TJsonValor* Entrar(TJsonValor* objeto, const QByteArray& nombre, bool crear) const;
  const TJsonValor* BuscarValor(const QString& path) const;

  QString m_filename;
  TOpcionesParserJSON m_opciones;
  std::unique_ptr<TJsonDocumento> m_doc;
  QList<QByteArray> m_clave;  // the current key, as names from the root
  bool m_modified = false;
};
