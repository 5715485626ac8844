// The JSON configuration file: paths, values, loading and the safe save.
#include "data/jsonconf2.h"
#include "tests/support/entorno.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

class JsonConf : public EntornoDatos {
protected:
  // The base runs first and the folder is created before any test writes to it; if that fails, the
  // ASSERT keeps the test body from running.
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_TRUE(QDir().mkpath(CarpetaDatos()));
    m_archivo = CarpetaDatos() + "config.json";
  }
  void TearDown() override {
    // The failure hook is static and therefore shared by all TJSONConfig objects. Left in place,
    // it would make saves fail in later tests.
    TJSONConfig::EstablecerFalloDePrueba({});
    EntornoDatos::TearDown();
  }

  // A missing file gives a marker text, so it cannot be mistaken for an empty one in a comparison.
  static QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
  }
  // Closing happens when f goes out of scope, so the content is on disk before the caller reads
  // it. A failed ASSERT leaves this helper, not the calling test.
  static void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
  }
  QString Bak() const { return CarpetaDatos() + "config.bak"; }

  QString m_archivo;
};

}  // namespace

TEST_F(JsonConf, CaminosEquivalentes) {
  TJSONConfig c;
  c.SetValue("/local/PermitirCobrarTicket", "T");
  // Empty segments are skipped, and a path without a leading slash starts at the current key,
  // which is the root here.
  for (const char* camino : {"/local/PermitirCobrarTicket", "/local//PermitirCobrarTicket",
                             "//local/PermitirCobrarTicket", "/local/PermitirCobrarTicket/", "local/PermitirCobrarTicket"})
    EXPECT_EQ(c.GetValue(camino, "x"), "T") << camino;
  EXPECT_EQ(c.GetValue("/local", "x"), "x");  // an object is not a value
  EXPECT_EQ(c.GetValue("/otra/PermitirCobrarTicket", "x"), "x");
  EXPECT_EQ(c.Texto(), R"({"local":{"PermitirCobrarTicket":"T"}})");
}

TEST_F(JsonConf, MiembrosQueEstorbanSeReemplazan) {
  TJSONConfig c;
  c.SetValue("/a", "texto");
  // Reading through a text member gives the default and changes nothing; the write below is what
  // replaces the text with an object.
  EXPECT_EQ(c.GetValue("/a/b", "def"), "def");
  c.SetValue("/a/b", "nuevo");
  EXPECT_EQ(c.GetValue("/a/b", "def"), "nuevo");
  EXPECT_EQ(c.Texto(), R"({"a":{"b":"nuevo"}})");

  // Loading replaces the whole document. The type of the default selects the conversion: numbers
  // and numeric texts convert to each other, while other texts, objects, booleans and missing
  // members return the default.
  c.LoadFromBytes(R"({"n":12,"f":2.5,"s":"7","z":"12,5","t":"x","o":{"p":"1"},"b":true})");
  EXPECT_EQ(c.GetValue("/n", 0), 12);
  EXPECT_EQ(c.GetValue("/n", QString("d")), "12");
  EXPECT_EQ(c.GetValue("/s", 0), 7);
  EXPECT_EQ(c.GetValue("/t", -1), -1);
  EXPECT_EQ(c.GetValue("/o", -1), -1);
  EXPECT_EQ(c.GetValue("/b", -1), -1);
  EXPECT_EQ(c.GetValue("/falta", -1), -1);
  EXPECT_DOUBLE_EQ(c.GetValue("/f", 0.0), 2.5);
  EXPECT_DOUBLE_EQ(c.GetValue("/n", 0.0), 12.0);
  // A decimal written under a comma locale reads the same under any locale.
  EXPECT_DOUBLE_EQ(c.GetValue("/z", 0.0), 12.5);
  EXPECT_DOUBLE_EQ(c.GetValue("/t", -1.0), -1.0);
  // Writing a text over a number makes a string member of it, in place of the number.
  c.SetValue("/n", "13");
  // The rewritten member moves to the end, so a change of type also changes the order of the saved
  // text.
  EXPECT_EQ(c.Texto(), R"({"f":2.5,"s":"7","z":"12,5","t":"x","o":{"p":"1"},"b":true,"n":"13"})");
}

TEST_F(JsonConf, ClaveActualYSubclaves) {
  TJSONConfig c;
  // With true, a missing key is created. Relative paths then start at it, while paths with a
  // leading slash still start at the root.
  c.OpenKey("local", true);
  EXPECT_EQ(c.KeyPath(), "/local/");
  c.SetValue("PermitirCobrarTicket", "T");
  EXPECT_EQ(c.GetValue("/local/PermitirCobrarTicket", ""), "T");
  EXPECT_EQ(c.GetValue("PermitirCobrarTicket", ""), "T");
  // The current key survives members added beside it.
  for (int i = 0; i < 50; ++i) c.SetValue(QString("/s%1/x").arg(i), "v");
  // Adding fifty members may move the root's storage, so the current key must not depend on an
  // address inside it.
  EXPECT_EQ(c.GetValue("PermitirCobrarTicket", ""), "T");

  try {
    c.OpenKey("no/existe", false);
    FAIL() << "sin Crear no se abre una clave que falta";
  } catch (const EJSONConfigError& e) {
    EXPECT_EQ(e.Mensaje(), R"(Could not open key "no/existe".)");
  }
  // A failed OpenKey leaves the earlier key current.
  EXPECT_EQ(c.KeyPath(), "/local/");
  c.OpenKey("", false);
  EXPECT_EQ(c.KeyPath(), "/");

  c.SetValue("/local/texto", "no es objeto");
  QStringList lista{"previo"};
  // Names are appended to the list, which is not cleared first. The root holds "local" and s0 to
  // s49, so with "previo" there are 1 + 1 + 50 = 52.
  c.EnumSubKeys("", lista);
  EXPECT_EQ(lista.mid(0, 4), QStringList({"previo", "local", "s0", "s1"}));
  EXPECT_EQ(lista.size(), 52);
  lista.clear();
  c.EnumSubKeys("/local", lista);
  // "/local" has just text members by now, and those are not subkeys.
  EXPECT_TRUE(lista.isEmpty());
  c.EnumSubKeys("/falta/", lista);
  EXPECT_TRUE(lista.isEmpty());

  c.Flush();  // no file named: nothing to do
  c.DeletePath("/local/PermitirCobrarTicket");
  EXPECT_TRUE(c.Modified());
  EXPECT_EQ(c.GetValue("/local/PermitirCobrarTicket", "d"), "d");
  // Deleting a path that does not exist is accepted without an exception.
  c.DeletePath("/nada/de/nada");
  c.Clear();
  EXPECT_EQ(c.Texto(), "{}");
}

TEST_F(JsonConf, GuardaConCopiaAnteriorYSoloSiHayCambios) {
  {
    TJSONConfig c;
    c.SetFilename(m_archivo);
    c.SetValue("/local/Zoom", "100");
    c.Flush();
    EXPECT_FALSE(c.Modified());
    EXPECT_EQ(Leer(m_archivo), R"({"local":{"Zoom":"100"}})");
    // The first save has no earlier file to keep, so no backup appears.
    EXPECT_FALSE(QFile::exists(Bak()));

    c.SetValue("/local/Zoom", "120");
    c.Flush();
    EXPECT_EQ(Leer(m_archivo), R"({"local":{"Zoom":"120"}})");
    // The backup holds the content from just before the last save, not the first one ever written.
    EXPECT_EQ(Leer(Bak()), R"({"local":{"Zoom":"100"}})");

    // Without a change nothing is written, not even when the object is freed.
    Escribir(m_archivo, R"({"otro":"contenido"})");
    // The file was changed behind the object's back; if this call or the destructor wrote anyway,
    // the check after the block would find Zoom again.
    c.Flush();
  }
  EXPECT_EQ(Leer(m_archivo), R"({"otro":"contenido"})");
  // The exact list also proves that saving leaves no temporary file behind.
  EXPECT_EQ(QDir(CarpetaDatos()).entryList({"config*"}, QDir::Files), QStringList({"config.bak", "config.json"}));

  // Pending changes reach the file when the object is freed.
  {
    TJSONConfig c;
    c.SetFilename(m_archivo);
    c.SetValue("/otro", "cambiado");
  }
  EXPECT_EQ(Leer(m_archivo), R"({"otro":"cambiado"})");
}

TEST_F(JsonConf, UnaEscrituraFallidaDejaElArchivoAnterior) {
  // These are the step names the save hands to the test hook. Failing each in turn covers a break
  // while writing, while making the backup and while putting the new file in place.
  for (const char* paso : {"escribir", "respaldo", "reemplazar"}) {
    SCOPED_TRACE(paso);
    Escribir(m_archivo, R"({"v":"viejo"})");
    // Each pass starts without a backup, so the one checked at the end comes from this pass.
    QFile::remove(Bak());
    TJSONConfig c;
    c.SetFilename(m_archivo);
    c.SetValue("/v", "nuevo");
    // Installed after SetFilename has loaded the old content; returning true makes the named step
    // fail.
    TJSONConfig::EstablecerFalloDePrueba([paso](const QString& p) { return p == paso; });
    EXPECT_THROW(c.Flush(), Excepcion);
    EXPECT_EQ(Leer(m_archivo), R"({"v":"viejo"})");
    // The change must stay pending, or the retry below would find nothing to write.
    EXPECT_TRUE(c.Modified());
    EXPECT_EQ(QDir(CarpetaDatos()).entryList({"config.json.*"}, QDir::Files), QStringList());

    // The next attempt succeeds and writes the pending change.
    TJSONConfig::EstablecerFalloDePrueba({});
    c.Flush();
    EXPECT_EQ(Leer(m_archivo), R"({"v":"nuevo"})");
    EXPECT_EQ(Leer(Bak()), R"({"v":"viejo"})");
  }
}

TEST_F(JsonConf, CargaConComentariosYMarcaDeOrden) {
  // One file combines a byte-order mark, both comment styles and a repeated member, so the default
  // options must accept them all.
  Escribir(m_archivo, "\xEF\xBB\xBF// preferencias\n{ /* sección */ \"local\": {\"Color\": \"Azul\", \"Nombre\": \"Año\"},"
                      " \"local\": {\"Color\": \"Rojo\"} }");
  TJSONConfig c;
  c.SetFilename(m_archivo);
  EXPECT_EQ(c.GetValue("/local/Color", ""), "Azul");  // the first of duplicate keys
  EXPECT_EQ(c.GetValue("/local/Nombre", ""), "Año");

  // Without the byte-order check a marked file is not valid, and the document stays.
  TOpcionesParserJSON opciones;
  opciones.VerificarBOM = false;
  // Changing the options reads the named file again, which is why this call can throw.
  EXPECT_THROW(c.SetJSONOptions(opciones), EJSONConfigError);
  EXPECT_EQ(c.GetValue("/local/Color", ""), "Azul");

  // Back to the defaults first, so the mark is accepted again and the comments alone cause the
  // rejection.
  opciones = {};
  opciones.PermitirComentarios = false;
  TJSONConfig sinComentarios;
  sinComentarios.SetJSONOptions(opciones);
  EXPECT_THROW(sinComentarios.SetFilename(m_archivo), EJSONConfigError);
}

TEST_F(JsonConf, ArchivoInvalidoConservaElDocumento) {
  const QString arreglo = CarpetaDatos() + "arreglo.json";
  const QString roto = CarpetaDatos() + "roto.json";
  const QString vacio = CarpetaDatos() + "vacio.json";
  // The first is well-formed JSON whose root is not an object, the second is cut off inside a text
  // and the third is empty. An existing empty file is an error, whereas a missing one gives an
  // empty document.
  Escribir(arreglo, "[1,2,3]");
  Escribir(roto, R"({"local": {"Zoom": "1)");
  Escribir(vacio, "");
  Escribir(m_archivo, R"({"local":{"Zoom":"90"},"k":{}})");

  for (const QString& malo : {arreglo, roto, vacio}) {
    SCOPED_TRACE(malo.toStdString());
    TJSONConfig c;
    c.SetFilename(m_archivo);
    // A key other than the root is opened so that an unwanted reset of the current key would show.
    c.OpenKey("k", false);
    try {
      c.SetFilename(malo);
      FAIL() << "debía fallar";
    } catch (const EJSONConfigError& e) {
      EXPECT_EQ(e.Mensaje(), "\"" + malo + "\" is not a valid JSON configuration file.");
    }
    // A failed load must be all or nothing: name, current key, values and the unmodified state
    // stay as they were.
    EXPECT_EQ(c.Filename(), m_archivo);
    EXPECT_EQ(c.KeyPath(), "/k/");
    EXPECT_EQ(c.GetValue("/local/Zoom", ""), "90");
    EXPECT_FALSE(c.Modified());
  }
  EXPECT_EQ(Leer(arreglo), "[1,2,3]");
}

TEST_F(JsonConf, CambioDeNombreConCambiosPendientes) {
  const QString otro = CarpetaDatos() + "notif.json";
  {
    TJSONConfig c;
    c.SetFilename(m_archivo);
    c.SetValue("/local/x", "1");
    // Pending changes go to the new name first, which is then read back.
    c.SetFilename(otro);
    EXPECT_EQ(Leer(otro), R"({"local":{"x":"1"}})");
    // The old name never gets a file, since the pending change was saved under the new one alone.
    EXPECT_FALSE(QFile::exists(m_archivo));
    EXPECT_EQ(c.GetValue("/local/x", ""), "1");
    EXPECT_FALSE(c.Modified());
  }
  {
    // A document that had no file name: nothing is written, and a missing file empties it.
    const QString nuevo = CarpetaDatos() + "nuevo.json";
    TJSONConfig c;
    c.SetValue("/local/x", "2");
    // With no earlier name, the pending value is dropped and not saved, the reverse of the case
    // above.
    c.SetFilename(nuevo);
    EXPECT_FALSE(QFile::exists(nuevo));
    EXPECT_EQ(c.GetValue("/local/x", "vacío"), "vacío");
  }
}

TEST_F(JsonConf, TextoFormateado) {
  TJSONConfig c;
  c.SetValue("/local/x", "ü");
  c.Formatted = true;
  c.FormatIndentsize = 3;
  // Each level adds three blanks, and the "ü" is written as itself, not as an escape.
  EXPECT_EQ(c.Texto(), "{\n   \"local\": {\n      \"x\": \"ü\"\n   }\n}");
  TJSONConfig d;
  // Reading the formatted text back shows that the added blanks and line breaks do not alter the
  // values.
  d.LoadFromBytes(c.Texto());
  EXPECT_EQ(d.GetValue("/local/x", ""), "ü");
  QBuffer b;
  b.setData("{\"a\":\"1\"}");
  // The stream is opened for reading by the caller before it is handed to LoadFromStream.
  ASSERT_TRUE(b.open(QIODevice::ReadOnly));
  d.LoadFromStream(b);
  EXPECT_EQ(d.GetValue("/a", ""), "1");
}
