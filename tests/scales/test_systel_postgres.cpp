// The Cuora Neo upload against a real PostgreSQL server playing the scale's database.
#include "scales/uSystelPostgres.h"

#include "data/globales.h"
#include "platform/excepcion.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_postgres_prueba.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Stored image ids are this value without the dashes and in lower case, 32 characters long.
const QString kGuid = QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff");
// A picture with the bytes a literal form must escape (NUL, line feed, backslash) beside letters,
// and a marker that must never reach the log.
const QByteArray kImagen = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray("\x00\x0A\x5Ck", 4) + "MARCAIMAGEN" +
                           QByteArray("\x00\xFF\x27", 3);

// A ticked product row; the columns the upload does not read keep their defaults.
TProductoBalanzaPrueba Producto(const QString& Codigo, const QString& Nombre, double Precio, const QString& Id = {},
                                const QString& Url = {}) {
  TProductoBalanzaPrueba p;
  p.Codigo = Codigo;
  p.Nombre = Nombre;
  p.Precio = Precio;
  p.Id = Id;
  p.UrlImagen = Url;
  return p;
}

// One PostgreSQL server serves the whole suite, while the tables, the password, the port variable
// and the page are set afresh for each test. Tests may therefore stop the server, change the
// password or make it refuse changes without undoing it themselves.
class SystelPostgres : public EntornoDatos {
protected:
  static void SetUpTestSuite() {
    s_servidor = new TServidorPostgresPrueba;
    s_listo = s_servidor->Iniciar();
    // The reason is kept here because SetUp is where it gets reported, once for each test that
    // cannot run.
    if (!s_listo) s_fallo = s_servidor->Error();
  }
  static void TearDownTestSuite() {
    delete s_servidor;
    s_servidor = nullptr;
  }

  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_TRUE(s_listo) << s_fallo.toStdString();
    // A test may end with the server stopped, so it is resumed before the tables are touched.
    ASSERT_TRUE(s_servidor->Reanudar()) << s_servidor->Error().toStdString();
    // Naming all the tables in one TRUNCATE lets PostgreSQL empty them even if they refer to each
    // other. The control flag is cleared too, since the test that sets it leaves it on.
    s_servidor->Consultar(QStringLiteral("TRUNCATE product_price, product, image, pricelist_version, price_list; "
                                         "UPDATE prueba_control SET fallar_version = false"));
    ASSERT_TRUE(s_servidor->Error().isEmpty()) << s_servidor->Error().toStdString();
    // The upload is given only a host. The PostgreSQL client library takes the port from PGPORT
    // when none is stated, and that is how the run reaches this server.
    qputenv("PGPORT", QByteArray::number(s_servidor->Puerto()));
    ClaveBaseBalanzaSystel = s_servidor->Clave();
    CapturarLog();
  }

  void TearDown() override {
    // The page outlives TearDown, as it is a member of the fixture. Its state, which holds the
    // connection, is therefore dropped by hand while the environment still exists.
    m_ventana.Estado.reset();
    qunsetenv("PGPORT");
    EntornoDatos::TearDown();
  }

  // Puts a picture into the account's image cache under the name the upload looks for.
  void CachearImagen(const QString& Url, const QByteArray& Datos = kImagen) {
    // The name is derived from the address plus CR LF. Without those two characters the file would
    // get another name and the upload would send the product without its picture.
    const QString archivo = ArchivoCacheImagen(Url + QStringLiteral("\r\n"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(archivo).path()));
    QFile f(archivo);
    // WriteOnly empties an existing file, so caching the same address again replaces the picture.
    // A failed ASSERT in this helper leaves only the helper, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Datos);
  }

  std::vector<QStringList> Filas(const QString& Sql) {
    const auto r = s_servidor->Consultar(Sql);
    // ASSERT needs a function that returns void, so a failed query is recorded with EXPECT and
    // whatever came back is still returned.
    EXPECT_TRUE(s_servidor->Error().isEmpty()) << s_servidor->Error().toStdString();
    return r;
  }

  // Joins the texts of all captured channels, skipping empty slots, so a test can search the log
  // without knowing which channel a line went to.
  QString Log() const {
    QStringList t;
    for (const auto& c : m_canal)
      if (c) t << c->Textos();
    return t.join(QLatin1Char('\n'));
  }

  static TServidorPostgresPrueba* s_servidor;
  static bool s_listo;
  static QString s_fallo;
  // GoogleTest builds a new fixture object for each test, so every test starts with an empty page
  // and no kept connection.
  TVentanaBalanzaPrueba m_ventana;
};

TServidorPostgresPrueba* SystelPostgres::s_servidor = nullptr;
bool SystelPostgres::s_listo = false;
QString SystelPostgres::s_fallo;

TEST_F(SystelPostgres, LasFilasQueDejaUnaCorrida) {
  // The product name is cut to 56 characters and the image name is not. Here the cut drops 1234
  // and leaves the blank before it, so the stored name ends in a blank.
  const QString largo = QStringLiteral("Queso de campo estacionado doce meses en cava de piedra 1234");  // 60
  ASSERT_EQ(largo.size(), 60);
  // Only the digits of a code count: AB-120 is sent as product 120, and the next row, which has
  // none, is skipped without an error. The apostrophe checks that names reach the server intact.
  m_ventana.Agregar(Producto(QStringLiteral("AB-120"), QString::fromUtf8("Jamón d'Italia"), 1234.5, kGuid, QStringLiteral("https://img.ejemplo/jamon.png")));
  m_ventana.Agregar(Producto(QStringLiteral("sin-digitos"), QStringLiteral("Nada"), 1));
  m_ventana.Agregar(Producto(QStringLiteral("77"), largo, 12.34, QStringLiteral("11111111-2222-3333-4444-555555555555"), QStringLiteral("https://img.ejemplo/queso.png")));
  TProductoBalanzaPrueba noMarcado = Producto(QStringLiteral("88"), QStringLiteral("No marcado"), 5);
  // An unticked row must reach no table, yet it still counts towards the progress total.
  noMarcado.Seleccionado = 0;
  m_ventana.Agregar(noMarcado);
  // A picture address whose file is not cached: the product goes without one.
  m_ventana.Agregar(Producto(QStringLiteral("99"), QStringLiteral("Sin foto"), 3, kGuid.toUpper(), QStringLiteral("https://img.ejemplo/falta.png")));
  CachearImagen(QStringLiteral("https://img.ejemplo/jamon.png"));
  CachearImagen(QStringLiteral("https://img.ejemplo/queso.png"), QByteArrayLiteral("queso"));

  ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));

  EXPECT_EQ(Filas(QStringLiteral("SELECT name FROM price_list")), (std::vector<QStringList>{{QStringLiteral("Precios")}}));
  EXPECT_EQ(Filas(QStringLiteral("SELECT pricelist_version_id, validfrom, validto FROM pricelist_version")),
            (std::vector<QStringList>{
                {QStringLiteral("Precios"), QStringLiteral("2010-01-01 23:00:00"), QStringLiteral("2050-01-01 23:00:00")}}));
  const QString idJamon = QStringLiteral("6f9619ff8b86d011b42d00c04fc964ff");
  ASSERT_EQ(idJamon.size(), 32);
  // The order 77, 99, 120 is numeric; as text 120 would come first. Columns p4 to p12 hold the
  // constants written in the merge_product call that the log check below spells out. The coalesce
  // makes a missing image visible instead of looking like empty text.
  EXPECT_EQ(Filas(QStringLiteral("SELECT product_id, value, name, p4, p5, p6, p7, p8, p9, p10, p11, p12, "
                                 "coalesce(image_id, '<sin imagen>') FROM product ORDER BY product_id")),
            (std::vector<QStringList>{
                {QStringLiteral("77"), QStringLiteral("77"), largo.left(56), QStringLiteral("0"), QStringLiteral("0"),
                 QString(), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"), QString(),
                 QString(), QStringLiteral("11111111222233334444555555555555")},
                {QStringLiteral("99"), QStringLiteral("99"), QStringLiteral("Sin foto"), QStringLiteral("0"),
                 QStringLiteral("0"), QString(), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("0"), QString(), QString(), QStringLiteral("<sin imagen>")},
                {QStringLiteral("120"), QStringLiteral("120"), QString::fromUtf8("Jamón d'Italia"), QStringLiteral("0"),
                 QStringLiteral("0"), QString(), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("1"),
                 QStringLiteral("0"), QString(), QString(), idJamon}}));
  // 1234,5 as the Argentine locale shows it arrives as the number 1234.5, not 1234.5000.
  EXPECT_EQ(Filas(QStringLiteral("SELECT pricelist, product_id, price::text FROM product_price ORDER BY product_id")),
            (std::vector<QStringList>{{QStringLiteral("Precios"), QStringLiteral("77"), QStringLiteral("12.34")},
                                      {QStringLiteral("Precios"), QStringLiteral("99"), QStringLiteral("3")},
                                      {QStringLiteral("Precios"), QStringLiteral("120"), QStringLiteral("1234.5")}}));
  // Two rows are expected although three ticked products have a picture address, because one file
  // is not cached. The -1 and <null> marks stand for columns that must be NULL, not zero or empty.
  EXPECT_EQ(Filas(QStringLiteral("SELECT image_id, isactive, created, createdby, updated, updatedby, name, "
                                 "coalesce(imageurl, '<null>'), coalesce(width, -1), coalesce(height, -1), isproducticon, "
                                 "isproductimage, issupplierimage, isrsiimage, coalesce(mimetype, '<null>'), "
                                 "isadvertisingimage, iscompanyimage, ispreserveimage FROM image ORDER BY name")),
            (std::vector<QStringList>{
                {idJamon, QStringLiteral("Y"), QStringLiteral("2014-03-20 08:32:19.037464"), QStringLiteral("systel"),
                 QStringLiteral("2014-03-20 08:32:19.037464"), QStringLiteral("systel"), QString::fromUtf8("Jamón d'Italia"),
                 QStringLiteral("<null>"), QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("N"),
                 QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("<null>"), QStringLiteral("N"),
                 QStringLiteral("N"), QStringLiteral("N")},
                {QStringLiteral("11111111222233334444555555555555"), QStringLiteral("Y"),
                 QStringLiteral("2014-03-20 08:32:19.037464"), QStringLiteral("systel"),
                 QStringLiteral("2014-03-20 08:32:19.037464"), QStringLiteral("systel"), largo, QStringLiteral("<null>"),
                 QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("N"),
                 QStringLiteral("N"), QStringLiteral("<null>"), QStringLiteral("N"), QStringLiteral("N"),
                 QStringLiteral("N")}}));
  // The bytes are read back raw, so a NUL, backslash or quote lost on the way would show here.
  EXPECT_EQ(s_servidor->ConsultarBinario(QStringLiteral("SELECT binarydata FROM image WHERE image_id = '") + idJamon +
                                         QStringLiteral("'")),
            kImagen);

  // The progress bar went over every row of the table.
  EXPECT_TRUE(m_ventana.Diario.contains(QStringLiteral("progreso 0/5")));
  // The total is five because skipped and unticked rows are counted along with the three products
  // sent.
  EXPECT_EQ(m_ventana.Progreso, 5);

  // The log holds every statement with its values, the picture by its size only, and never the
  // password.
  const QString log = Log();
  // The expected text stops at Jam, before the accented letter, so the check does not depend on
  // how the log writes it. The number appears bare and the text in quotes.
  EXPECT_TRUE(log.contains(QStringLiteral("SELECT public.merge_product($1, $2,$3, 0, 0,'', 'Y', 0, '1', 0, '', '') "
                                          "[$1=120, $2='120', $3='Jam")))
      << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("$3=<%1 bytes>").arg(kImagen.size()))) << log.toStdString();
  // The picture looked for is the account's cache file named by the ELF hash of the address
  // followed by CR LF.
  EXPECT_TRUE(log.contains(CarpetaDatos() + QStringLiteral("cache_prueba/132527002.png"))) << log.toStdString();
  EXPECT_FALSE(log.contains(s_servidor->Clave()));
  EXPECT_FALSE(log.contains(QStringLiteral("MARCAIMAGEN")));
}

TEST_F(SystelPostgres, UnaSegundaCorridaReemplazaSinDuplicar) {
  m_ventana.Agregar(Producto(QStringLiteral("5"), QStringLiteral("Pan"), 10, kGuid, QStringLiteral("https://img.ejemplo/pan.png")));
  CachearImagen(QStringLiteral("https://img.ejemplo/pan.png"), QByteArrayLiteral("viejo"));
  ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));
  auto* estado = dynamic_cast<TEstadoBalanzaPostgres*>(m_ventana.Estado.get());
  ASSERT_NE(estado, nullptr);
  // Both addresses are remembered so that the second run can be shown to use the same state and
  // the same connection.
  const auto* conexion = estado->Conexion;

  // Edit works on the current record, so the table is first put back on its only row. The code and
  // the id stay the same, which is what makes the second run hit existing rows.
  m_ventana.Filas.First();
  m_ventana.Filas.Edit();
  m_ventana.Filas.FieldByName(QStringLiteral("Precio")).SetAsFloat(11.75);
  m_ventana.Filas.Post();
  CachearImagen(QStringLiteral("https://img.ejemplo/pan.png"), QByteArrayLiteral("nuevo"));
  ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));

  // The page kept its connection; the rows were replaced, not added.
  EXPECT_EQ(estado, m_ventana.Estado.get());
  EXPECT_EQ(estado->Conexion, conexion);
  EXPECT_EQ(Filas(QStringLiteral("SELECT price::text FROM product_price")), (std::vector<QStringList>{{QStringLiteral("11.75")}}));
  // The count alone would also pass if the second picture had been ignored; the next check, on the
  // bytes, rules that out.
  EXPECT_EQ(Filas(QStringLiteral("SELECT count(*) FROM image")), (std::vector<QStringList>{{QStringLiteral("1")}}));
  EXPECT_EQ(s_servidor->ConsultarBinario(QStringLiteral("SELECT binarydata FROM image")), QByteArrayLiteral("nuevo"));
}

TEST_F(SystelPostgres, LaVersionRechazadaNoDetieneLaCorrida) {
  // From here the server refuses changes to pricelist_version. This is the one refusal shown here
  // that the run survives: the error goes to the log, nothing is thrown and the products are still
  // sent.
  ASSERT_TRUE(s_servidor->FallarVersionListaPrecios(true));
  m_ventana.Agregar(Producto(QStringLiteral("7"), QStringLiteral("Leche"), 2.5));
  ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));
  EXPECT_EQ(Filas(QStringLiteral("SELECT product_id, price::text FROM product_price")),
            (std::vector<QStringList>{{QStringLiteral("7"), QStringLiteral("2.5")}}));
  // The version row stays as the price list's creation left it.
  EXPECT_EQ(Filas(QStringLiteral("SELECT coalesce(validto::text, '<null>') FROM pricelist_version")),
            (std::vector<QStringList>{{QStringLiteral("<null>")}}));
  EXPECT_TRUE(Log().contains(QStringLiteral("pricelist_version no admite cambios")));
}

TEST_F(SystelPostgres, UnaSentenciaRechazadaTerminaLaCorridaYLoHechoQueda) {
  m_ventana.Agregar(Producto(QStringLiteral("1"), QStringLiteral("Primero"), 1));
  // More digits than the scale's product number holds: the scale refuses the product.
  m_ventana.Agregar(Producto(QStringLiteral("99999999999999999999"), QStringLiteral("Desbordado"), 2));
  m_ventana.Agregar(Producto(QStringLiteral("3"), QStringLiteral("Tercero"), 3));
  // A try block is used instead of EXPECT_THROW because the message matters too. The code has 20
  // digits, while the largest bigint, 9223372036854775807, has 19, so the server's own error must
  // come through.
  try {
    ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1"));
    FAIL() << "la corrida no falló";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("bigint"))) << e.Mensaje().toStdString();
  }
  // Product 1 stays, so the run is not one transaction that rolls back as a whole. Product 3 is
  // missing because nothing is sent after the refused statement.
  EXPECT_EQ(Filas(QStringLiteral("SELECT product_id, price::text FROM product_price")),
            (std::vector<QStringList>{{QStringLiteral("1"), QStringLiteral("1")}}));
  EXPECT_EQ(Filas(QStringLiteral("SELECT product_id FROM product")), (std::vector<QStringList>{{QStringLiteral("1")}}));
}

// Letters stay as they are and the other bytes become a doubled backslash with three octal digits:
// 0x0A is 012, the backslash 134, the quote 047. Digits are escaped as well, so 9 turns into 071.
// PostgreSQL's E'' syntax reduces each doubled backslash to one, and the bytea input then reads
// the octal code.
TEST_F(SystelPostgres, ArchivoAByteaEsLaFormaLiteralDeLosBytes) {
  const QString archivo = Carpeta() + QStringLiteral("/imagen.png");
  {
    // The inner block destroys the QFile, which flushes and closes it, before ArchivoABytea opens
    // the same path.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x00\x0A\x5Ck\x27Z9", 7));
  }
  const QString literal = ArchivoABytea(archivo);
  EXPECT_EQ(literal, QStringLiteral("E'\\\\000\\\\012\\\\134k\\\\047Z\\\\071'"));
  // The server reads the literal back to the file's bytes.
  EXPECT_EQ(s_servidor->ConsultarBinario(QStringLiteral("SELECT ") + literal + QStringLiteral("::bytea")),
            QByteArray("\x00\x0A\x5Ck\x27Z9", 7));
  // A file that does not exist gives an empty string and no exception, so callers must check for
  // it before building a statement.
  EXPECT_EQ(ArchivoABytea(Carpeta() + QStringLiteral("/no-esta.png")), QString());
}

TEST_F(SystelPostgres, ConexionesRechazadasYRecuperadas) {
  m_ventana.Agregar(Producto(QStringLiteral("10"), QStringLiteral("Manteca"), 4));

  struct Caso {
    const char* Nombre;
    QString Host;
    QString Clave;  // empty: the server's
  };
  // Each refused connection raises and leaves no connection on the page.
  for (const Caso& c : {Caso{"otro host", QStringLiteral("127.0.0.2"), {}},
                        Caso{"clave equivocada", QStringLiteral("127.0.0.1"), QStringLiteral("equivocada")}}) {
    SCOPED_TRACE(c.Nombre);
    // A sound connection to the right server first, so the case proves it is not reused.
    ClaveBaseBalanzaSystel = s_servidor->Clave();
    // This run also shows recovery: in the second case it starts from the state the first one
    // left, with a null connection, and has to connect again.
    ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));
    if (!c.Clave.isEmpty()) {
      // A changed password reaches the scale only through a new connection.
      m_ventana.Estado.reset();
      ClaveBaseBalanzaSystel = c.Clave;
    }
    EXPECT_THROW(ActualizarBalanzaSystelPostgres(m_ventana, c.Host), Excepcion);
    // The state object exists even when connecting failed; only its connection is null. In the
    // first case this also shows that a new host drops the old connection rather than reusing it.
    auto* estado = dynamic_cast<TEstadoBalanzaPostgres*>(m_ventana.Estado.get());
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->Conexion, nullptr);
  }
  // The rejected password must stay out of the log too, including the lines written about the
  // failure.
  EXPECT_FALSE(Log().contains(QStringLiteral("equivocada")));
}

TEST_F(SystelPostgres, UnServidorDetenidoFallaYLoEnviadoQueda) {
  m_ventana.Agregar(Producto(QStringLiteral("21"), QStringLiteral("Arroz"), 8));
  ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));

  ASSERT_TRUE(s_servidor->Detener()) << s_servidor->Error().toStdString();
  // The kept connection is broken: the run raises.
  EXPECT_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")), Excepcion);

  ASSERT_TRUE(s_servidor->Reanudar()) << s_servidor->Error().toStdString();
  // The port is read again after the restart, because PGPORT is the only way the next run learns
  // it.
  qputenv("PGPORT", QByteArray::number(s_servidor->Puerto()));
  // The stored row survives the stop, and the price of 8 shows that the failed run changed
  // nothing.
  EXPECT_EQ(Filas(QStringLiteral("SELECT product_id, price::text FROM product_price")),
            (std::vector<QStringList>{{QStringLiteral("21"), QStringLiteral("8")}}));
  // Once the server is back the next run leaves the broken connection for a new one.
  m_ventana.Filas.First();
  m_ventana.Filas.Edit();
  m_ventana.Filas.FieldByName(QStringLiteral("Precio")).SetAsFloat(9);
  m_ventana.Filas.Post();
  // No reset of the page is needed here: after one failed run, the next one connects anew by
  // itself. The changed price proves that this run really reached the server.
  ASSERT_NO_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")));
  EXPECT_EQ(Filas(QStringLiteral("SELECT price::text FROM product_price")), (std::vector<QStringList>{{QStringLiteral("9")}}));

  // With no server to connect to, a new connection fails too.
  ASSERT_TRUE(s_servidor->Detener()) << s_servidor->Error().toStdString();
  // Dropping the state makes the run try a fresh connection, so the failure comes from connecting
  // and not from a kept connection that broke.
  m_ventana.Estado.reset();
  EXPECT_THROW(ActualizarBalanzaSystelPostgres(m_ventana, QStringLiteral("127.0.0.1")), Excepcion);
}

}  // namespace
