// The named product lists' file: its fixed key order read back, the cases of a missing file, a
// file without products and one that does not read, and a write that fails half-way leaving the
// old file as it was. The '#' ordering of the lists' search over an in-memory product table.
#include "backoffice/uconsultaprecios.h"
#include "backoffice/ulistas.h"

#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>

namespace {

class ArchivoListas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    m_archivo = Carpeta() + QStringLiteral("/demo_listas.json");
  }
  void TearDown() override {
    for (const auto& canal : m_canal) {
      if (!canal) continue;
      for (const QString& t : canal->Textos())
        EXPECT_FALSE(t.contains(QStringLiteral("clave"), Qt::CaseInsensitive)) << t.toStdString();
    }
    EntornoDatos::TearDown();
  }
  QByteArray Leer() const {
    QFile f(m_archivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void Escribir(const QByteArray& Texto) const {
    QFile f(m_archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Texto);
  }
  QString m_archivo;
};

TEST_F(ArchivoListas, IdaYVueltaConElOrdenDeSusClaves) {
  // Names that the JSON writer must escape, a repeated list name, a product in two lists and twice in one.
  const QStringList listas{QStringLiteral("Bebidas"), QStringLiteral("Almacén \"seco\""), QStringLiteral("Bebidas")};
  const std::vector<TProductoDeLista> productos{{"id-1", "GASEOSA COLA", "Bebidas"},
                                                {"id-2", "YERBA \\ MATE", "Almacén \"seco\""},
                                                {"id-1", "GASEOSA COLA", "Bebidas"},
                                                {"id-1", "GASEOSA COLA", "Almacén \"seco\""}};
  GuardarArchivoListas(m_archivo, listas, productos);
  const QString texto = QString::fromUtf8(Leer());
  EXPECT_LT(texto.indexOf(QStringLiteral("\"listas\"")), texto.indexOf(QStringLiteral("\"productos\"")));
  // Every product object holds its keys in the order Hint, Caption, Category.
  const QRegularExpression objeto(
      QStringLiteral("\\{\"Hint\":\"[^\"]*\",\"Caption\":\"(?:[^\"\\\\]|\\\\.)*\","
                     "\"Category\":\"(?:[^\"\\\\]|\\\\.)*\"\\}"));
  EXPECT_EQ(int(texto.count(objeto)), 4) << texto.toStdString();
  EXPECT_EQ(LeerArchivoListas(m_archivo), (TContenidoListas{listas, productos}));
  // Private to the user, as the rest of the data folder.
  EXPECT_EQ(QFile::permissions(m_archivo) & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_TRUE(QDir(Carpeta()).entryList({QStringLiteral("demo_listas.json.*")}, QDir::Files).isEmpty())
      << "no temporary file left behind";
}

TEST_F(ArchivoListas, LosProductosQuedanAunqueNoQuedeNingunaLista) {
  GuardarArchivoListas(m_archivo, {}, {{"id-1", "GASEOSA COLA", "Bebidas"}});
  const TContenidoListas c = LeerArchivoListas(m_archivo);
  EXPECT_TRUE(c.Listas.isEmpty());
  ASSERT_TRUE(c.Productos);
  EXPECT_EQ(c.Productos->size(), 1u);
  // Nothing at all: an empty "listas" and no products key.
  GuardarArchivoListas(m_archivo, {}, {});
  EXPECT_EQ(Leer(), QByteArray("{\"listas\":[]}"));
}

TEST_F(ArchivoListas, ArchivoQueFaltaSinProductosOIlegible) {
  EXPECT_EQ(LeerArchivoListas(m_archivo), TContenidoListas{});
  EXPECT_FALSE(QFile::exists(m_archivo)) << "reading creates nothing";
  struct Caso {
    const char* nombre;
    QByteArray texto;
    QStringList listas;
    bool conProductos;
  };
  const Caso casos[] = {
      {"sin productos", R"({"listas":["Bebidas","Kiosco"]})", {"Bebidas", "Kiosco"}, false},
      {"productos vacíos", R"({"listas":["Bebidas"],"productos":[]})", {"Bebidas"}, true},
      {"tipos ajenos se saltean", R"({"listas":["A",3,null],"productos":[5,{"Hint":"x"}]})", {"A"}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escribir(c.texto);
    const TContenidoListas leido = LeerArchivoListas(m_archivo);
    EXPECT_EQ(leido.Listas, c.listas);
    EXPECT_EQ(leido.Productos.has_value(), c.conProductos);
  }
  for (const QByteArray& malo : {QByteArray("{\"listas\":["), QByteArray("[\"Bebidas\"]")}) {
    SCOPED_TRACE(malo.toStdString());
    Escribir(malo);
    try {
      (void)LeerArchivoListas(m_archivo);
      ADD_FAILURE() << "an unreadable file must raise";
    } catch (const Excepcion& e) {
      EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("El archivo de listas "))) << e.Mensaje().toStdString();
    }
  }
}

// The file system refuses the bytes past a size limit (for any user, root included): the new
// text never reaches the file, and the old one stays whole.
TEST_F(ArchivoListas, UnaEscrituraFallidaDejaElArchivoAnterior) {
  GuardarArchivoListas(m_archivo, {QStringLiteral("Bebidas")}, {{"id-1", "GASEOSA", "Bebidas"}});
  const QByteArray antes = Leer();
  std::vector<TProductoDeLista> muchos;
  for (int i = 0; i < 200; ++i) muchos.push_back({QStringLiteral("id-%1").arg(i), "PRODUCTO LARGO", "Bebidas"});
  rlimit previo{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previo), 0);
  const auto senal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = previo;
  limite.rlim_cur = rlim_t(antes.size() + 16);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  bool fallo = false;
  QString mensaje;
  try {
    GuardarArchivoListas(m_archivo, {QStringLiteral("Bebidas")}, muchos);
  } catch (const Excepcion& e) {
    fallo = true;
    mensaje = e.Mensaje();
  }
  ::setrlimit(RLIMIT_FSIZE, &previo);
  std::signal(SIGXFSZ, senal);
  EXPECT_TRUE(fallo);
  EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo escribir el archivo "))) << mensaje.toStdString();
  EXPECT_EQ(Leer(), antes);
  EXPECT_TRUE(QDir(Carpeta()).entryList({QStringLiteral("demo_listas.json.*")}, QDir::Files).isEmpty());
}

// '#' orders the table by code and is the search's wildcard; any other text orders it by name.
TEST(BusquedaListas, ElNumeralOrdenaPorCodigoYComodin) {
  TMemTable t;
  for (const char* c : {"id", "sCodProducto", "sNombre", "sEan", "sEan2", "sEan3", "sEan4", "sEan5", "sTipoProducto",
                        "bActivo", "DeletedOn"})
    t.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 60);
  t.CreateTable();
  t.Open();
  const char* filas[][3] = {{"a", "30", "ALFAJOR"}, {"b", "12", "CAFE"}, {"c", "20", "BANANA"}, {"d", "11", "DULCE"}};
  for (const auto& f : filas) {
    t.Append();
    t.FieldByName("id").SetValue(QString::fromLatin1(f[0]));
    t.FieldByName("sCodProducto").SetValue(QString::fromLatin1(f[1]));
    t.FieldByName("sNombre").SetValue(QString::fromLatin1(f[2]));
    t.FieldByName("sTipoProducto").SetValue(QStringLiteral("P"));
    t.FieldByName("bActivo").SetValue(QStringLiteral("T"));
    t.Post();
  }
  auto Columna = [&t](const char* c) {
    QStringList r;
    for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName(QString::fromLatin1(c)).AsString();
    return r;
  };
  TConsultaDePrecios precios(&t);
  precios.Buscar(QStringLiteral("1#"));
  t.SetFiltered(false);
  EXPECT_EQ(Columna("id"), (QStringList{"a", "b", "c", "d"})) << "the price check keeps the table's order";

  TConsultaDePrecios listas(&t);
  listas.OrdenPorNumeral = true;
  listas.Buscar(QStringLiteral("1#"));
  EXPECT_EQ(Columna("sCodProducto"), (QStringList{"11", "12"}));
  t.SetFiltered(false);
  EXPECT_EQ(Columna("sCodProducto"), (QStringList{"11", "12", "20", "30"})) << "the order stays on the table";
  listas.Buscar(QStringLiteral("a"));
  EXPECT_EQ(Columna("sNombre"), (QStringList{"ALFAJOR", "BANANA", "CAFE"}));
}

}  // namespace
