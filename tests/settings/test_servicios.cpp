// The small services: the logo cache against a loopback HTTP server, the receipt-printer guess,
// loading the settings file, counting records and the spreadsheet export (the Excel 97 files
// read back with freexl).

#include "settings/uarchivoconfiguracion.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/uexportar.h"
#include "settings/uservicios.h"

#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <atomic>
#include <freexl.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <zlib.h>

namespace {

// --- Fixtures -------------------------------------------------------------------------------

void EscribirArchivo(const QString& archivo, const QByteArray& datos) {
  // Opening for writing cuts an existing file to nothing, and the destructor flushes and closes
  // it, so the content is complete on return. A failed ASSERT leaves just this function; the
  // calling test is marked as failed but goes on.
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(datos);
}

// A missing file reads as empty, so comparing with a non-empty content also proves that the file
// exists.
QByteArray LeerArchivo(const QString& archivo) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Appends one PNG chunk: length, type, data and checksum. The length counts the data alone, so the
// 13 bytes of IHDR give 00 00 00 0D, while the checksum covers type and data together. That is why
// cuerpo joins the two.
void Chunk(QByteArray& png, const char* tipo, const QByteArray& datos) {
  auto be32 = [&](quint32 v) {
    // PNG numbers are big-endian, so the shifts go 24, 16, 8, 0.
    for (int i = 3; i >= 0; --i) png.append(char(v >> (8 * i)));
  };
  be32(quint32(datos.size()));
  const QByteArray cuerpo = QByteArray(tipo) + datos;
  png.append(cuerpo);
  be32(quint32(crc32(0, reinterpret_cast<const Bytef*>(cuerpo.constData()), uInt(cuerpo.size()))));
}

// A real PNG of the given size (grey pixels).
QByteArray Png(int ancho, int alto) {
  QByteArray png = QByteArray::fromHex("89504E470D0A1A0A");
  QByteArray ihdr;
  for (quint32 v : {quint32(ancho), quint32(alto)})
    for (int i = 3; i >= 0; --i) ihdr.append(char(v >> (8 * i)));
  ihdr.append(QByteArray::fromHex("0800000000"));  // 8-bit greyscale
  Chunk(png, "IHDR", ihdr);
  QByteArray filas;
  // Each row starts with a filter byte, 0 for no filter, followed by one byte per pixel. A 3 by 2
  // image gives 2 rows of 4 bytes, 8 in all.
  for (int y = 0; y < alto; ++y) filas.append('\0').append(QByteArray(ancho, char(0x80)));
  // compressBound gives the worst-case size for the buffer, and compress then overwrites largo
  // with the size really used.
  uLongf largo = compressBound(uLong(filas.size()));
  QByteArray idat(qsizetype(largo), '\0');
  compress(reinterpret_cast<Bytef*>(idat.data()), &largo, reinterpret_cast<const Bytef*>(filas.constData()),
           uLong(filas.size()));
  // Cuts off the unused tail, which would otherwise be counted in the length and the checksum of
  // the chunk.
  idat.resize(qsizetype(largo));
  Chunk(png, "IDAT", idat);
  Chunk(png, "IEND", {});
  return png;
}

// --- The logo cache ----------------------------------------------------------------------------

class ServiciosLogo : public EntornoDatos {
protected:
  // Saves the two address globals, empties the logo and registers the routes before the server
  // starts. The handlers read the fixture's members at each request, so a test changes the next
  // answer by assigning estadoLogo, estadoProxy or cuerpoLogo.
  void SetUp() override {
    EntornoDatos::SetUp();
    logoWeb = sLogoWeb;
    prefijo = PrefijoProxyImagenes;
    LogoEmpresa = {};
    auto& s = servidor.Servidor();
    s.Get("/logo.png", [this](const httplib::Request& req, httplib::Response& res) {
      ++pedidosLogo;
      agente = QString::fromStdString(req.get_header_value("User-Agent"));
      res.status = estadoLogo;
      res.set_content(cuerpoLogo.toStdString(), "image/png");
    });
    s.Get("/movido", [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(servidor.Url("/logo.png").toStdString()); });
    // The proxy never hands out the logo and ignores its "url" parameter. When a test gets the
    // logo from a proxy address, it came from a second request straight to /logo.png.
    s.Get("/proxy", [this](const httplib::Request&, httplib::Response& res) {
      ++pedidosProxy;
      res.status = estadoProxy;
      res.set_content("prohibido", "text/plain");
    });
    servidor.Iniciar();
  }
  void TearDown() override {
    // The server stops first, so no handler runs while the globals are put back. Tests that
    // stopped it themselves get here too, so Detener must accept a second call.
    servidor.Detener();
    sLogoWeb = logoWeb;
    PrefijoProxyImagenes = prefijo;
    LogoEmpresa = {};
    EntornoDatos::TearDown();
  }
  // A logo address through the proxy, which hands out the real logo after "&url=".
  QString DireccionProxy() const {
    return servidor.Url("/proxy?w=200&url=") + servidor.Url("/logo.png");
  }

  TServidorHttpPrueba servidor;
  QString logoWeb, prefijo;
  // The handlers count on the server's threads while the test reads on its own, hence atomic.
  std::atomic<int> pedidosLogo{0}, pedidosProxy{0};
  // By default the logo is served and the proxy refuses with one of the statuses that lead to a
  // retry; tests change just what they need.
  int estadoLogo = 200;
  int estadoProxy = 403;
  // Width and height differ so that swapping them would show.
  QByteArray cuerpoLogo = Png(3, 2);
  QString agente;
};

TEST_F(ServiciosLogo, NombresDelCache) {
  // The names cached logos already have (the hash itself is tested with the data utilities).
  RealmLogin = QStringLiteral("Prueba");
  // The realm goes into the folder name in lower case: "Prueba" gives cache_prueba. These names
  // must stay as they are, or logos already cached would no longer be found.
  EXPECT_EQ(ArchivoCacheImagen(QStringLiteral("a")), CarpetaDatos() + QStringLiteral("cache_prueba/97.png"));
  EXPECT_EQ(ArchivoCacheImagen(QStringLiteral("https://ejemplo.com.ar/imagenes/logo-empresa.png")),
            CarpetaDatos() + QStringLiteral("cache_prueba/12345751.png"));
  // Addresses that differ only after the proxy's "&url=" part are different files.
  const QString base = QStringLiteral("https://proxy.ejemplo/imagen?w=200&url=https://a.ejemplo/");
  EXPECT_NE(ArchivoCacheImagen(base + QStringLiteral("uno.png")), ArchivoCacheImagen(base + QStringLiteral("dos.png")));
}

// An empty address must return before anything happens: no request, no cache folder, and the
// loaded logo stays.
TEST_F(ServiciosLogo, DireccionVaciaNoHaceNada) {
  LogoEmpresa.Datos = "anterior";
  sLogoWeb.clear();
  DescargarImagenACache();
  EXPECT_EQ(LogoEmpresa.Datos, QByteArray("anterior"));
  EXPECT_FALSE(QDir(CarpetaCacheImagenes()).exists());
  EXPECT_EQ(pedidosLogo, 0);
}

TEST_F(ServiciosLogo, DescargaUnaVezYLuegoUsaElCache) {
  sLogoWeb = servidor.Url("/movido");  // a redirect is followed
  DescargarImagenACache();
  EXPECT_EQ(pedidosLogo, 1);
  EXPECT_EQ(agente, UserAgent.isEmpty() ? ObtenerUserAgent() : UserAgent);
  EXPECT_FALSE(agente.isEmpty());
  // The file is named after the configured address /movido and not after the redirect's target,
  // since the next start knows just the configured one.
  EXPECT_EQ(LeerArchivo(ArchivoCacheImagen(sLogoWeb)), cuerpoLogo);
  EXPECT_EQ(LogoEmpresa.Formato, QByteArray("png"));
  EXPECT_EQ(LogoEmpresa.Ancho, 3);
  EXPECT_EQ(LogoEmpresa.Alto, 2);

  // With the logo emptied and the server stopped, the width of 3 can come from the cached file
  // alone.
  LogoEmpresa = {};
  servidor.Detener();
  DescargarImagenACache();
  EXPECT_EQ(LogoEmpresa.Ancho, 3);
}

TEST_F(ServiciosLogo, RespuestaFallidaConservaElLogoAnterior) {
  sLogoWeb = servidor.Url("/logo.png");
  LogoEmpresa.Datos = "anterior";
  // A failed first download raises nothing, keeps the old logo and leaves no file, so each status
  // in the loop really reaches the server. The 403 is here because it leads to a retry just for
  // proxy addresses, and this one is direct.
  for (int estado : {500, 404, 403}) {
    SCOPED_TRACE(estado);
    estadoLogo = estado;
    EXPECT_NO_THROW(DescargarImagenACache());
    EXPECT_EQ(LogoEmpresa.Datos, QByteArray("anterior"));
    EXPECT_FALSE(QFile::exists(ArchivoCacheImagen(sLogoWeb)));
  }
  // An unreachable server is swallowed too.
  servidor.Detener();
  EXPECT_NO_THROW(DescargarImagenACache());
  EXPECT_EQ(LogoEmpresa.Datos, QByteArray("anterior"));
}

// Here the server answers 200, so the failure shows up when the body is read as an image. This one
// does reach the caller. The file must not stay, or each later load would take it from the cache
// instead of asking again.
TEST_F(ServiciosLogo, DescargaQueNoEsImagenSeInformaYNoQuedaEnCache) {
  sLogoWeb = servidor.Url("/logo.png");
  cuerpoLogo = "<html>no encontrado</html>";
  EXPECT_THROW(DescargarImagenACache(), Excepcion);
  EXPECT_FALSE(QFile::exists(ArchivoCacheImagen(sLogoWeb)));
  EXPECT_TRUE(LogoEmpresa.Vacia());
}

// A bad file that was already cached is treated differently from a bad download: no exception, the
// old logo is emptied, and the server isn't asked for a new copy.
TEST_F(ServiciosLogo, ArchivoIlegibleEnCacheDaLogoVacio) {
  sLogoWeb = servidor.Url("/logo.png");
  // Opening a file for writing doesn't create its folder.
  QDir().mkpath(CarpetaCacheImagenes());
  EscribirArchivo(ArchivoCacheImagen(sLogoWeb), "basura");
  LogoEmpresa.Datos = "anterior";
  EXPECT_NO_THROW(DescargarImagenACache());
  EXPECT_TRUE(LogoEmpresa.Vacia());
  EXPECT_EQ(pedidosLogo, 0);
}

TEST_F(ServiciosLogo, ProxyQueRechazaSeReintentaConLaDireccionOriginal) {
  // The prefix has no scheme, just host, port and path.
  PrefijoProxyImagenes = QStringLiteral("127.0.0.1:%1/proxy").arg(servidor.Puerto());
  sLogoWeb = DireccionProxy();
  for (int estado : {403, 400}) {
    SCOPED_TRACE(estado);
    // Without this the second status would find the file cached by the first, and pedidosLogo
    // would stay at 0.
    QDir(CarpetaCacheImagenes()).removeRecursively();
    estadoProxy = estado;
    pedidosLogo = 0;
    DescargarImagenACache();
    EXPECT_EQ(pedidosLogo, 1);
    // The logo fetched from the original address is stored under the full proxy address, which is
    // the one looked up next time.
    EXPECT_EQ(LeerArchivo(ArchivoCacheImagen(sLogoWeb)), cuerpoLogo);
    EXPECT_EQ(LogoEmpresa.Ancho, 3);
  }
}

// A retry needs both an address under the proxy prefix and a status of 403 or 400. The first half
// breaks the status and the second breaks the prefix, with the address unchanged.
TEST_F(ServiciosLogo, SinReintentoFueraDelProxyOConOtroEstado) {
  PrefijoProxyImagenes = QStringLiteral("127.0.0.1:%1/proxy").arg(servidor.Puerto());
  // Another status of the proxy.
  estadoProxy = 404;
  sLogoWeb = DireccionProxy();
  DescargarImagenACache();
  // A 403 of an address outside the proxy.
  estadoProxy = 403;
  PrefijoProxyImagenes = QStringLiteral("otro.proxy.ejemplo/imagen");
  DescargarImagenACache();
  // The first failure left no file, so the second call asks the proxy again: two proxy requests
  // and none for the logo itself.
  EXPECT_EQ(pedidosProxy, 2);
  EXPECT_EQ(pedidosLogo, 0);
  EXPECT_FALSE(QFile::exists(ArchivoCacheImagen(sLogoWeb)));
}

// A failed first request is swallowed, but a failed retry raises. The proxy answers its default
// 403, the retry gets a 500, and the exception must leave the old logo in place and cache nothing.
TEST_F(ServiciosLogo, ErrorDelReintentoLlegaAlLlamador) {
  PrefijoProxyImagenes = QStringLiteral("127.0.0.1:%1/proxy").arg(servidor.Puerto());
  sLogoWeb = DireccionProxy();
  estadoLogo = 500;
  LogoEmpresa.Datos = "anterior";
  EXPECT_THROW(DescargarImagenACache(), Excepcion);
  EXPECT_EQ(LogoEmpresa.Datos, QByteArray("anterior"));
  EXPECT_FALSE(QFile::exists(ArchivoCacheImagen(sLogoWeb)));
}

// --- Printers and the settings file ---------------------------------------------------------

TEST(ServiciosImpresoras, BuscarImpresoraTickets) {
  struct {
    QStringList Impresoras;
    QString Esperada;
  } casos[] = {
      {{"Microsoft Print to PDF", "Caja POS-80", "EPSON TM-T20"}, "Caja POS-80"},
      {{"Oficina", "epson-tm-t88v", "Caja POS"}, "epson-tm-t88v"},
      {{"EPSON TM-T20", "Oficina"}, ""},
      {{}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Impresoras.join(QLatin1Char('|')).toStdString());
    // The hook refers to the row of this pass, so it is valid just until the pass ends; the next
    // install replaces it.
    InstalarGanchoImpresorasSistema([&] { return c.Impresoras; });
    EXPECT_EQ(BuscarImpresoraTickets(), c.Esperada);
  }
  // A failing printer list must give an empty name and no exception. The return type is written
  // out because a lambda that just throws would be deduced as void.
  InstalarGanchoImpresorasSistema([]() -> QStringList { throw Excepcion(QStringLiteral("sin CUPS")); });
  EXPECT_EQ(BuscarImpresoraTickets(), QString());
  // Removes the hook so that later tests don't get the throwing one.
  InstalarGanchoImpresorasSistema(nullptr);
}

class ServiciosConfiguracion : public EntornoDatos {};

TEST_F(ServiciosConfiguracion, CrearArchivoConfiguracionCargaYLiberaElAlmacen) {
  const QString anterior = ProtocoloImpresora;
  QDir().mkpath(CarpetaDatos());
  // The value is the same under both realms, so the result doesn't depend on which one the fixture
  // uses.
  EscribirArchivo(CarpetaDatos() + QStringLiteral("config.json"),
                  R"({"prueba": {"ProtocoloImpresora": "SERIAL40"}, "local": {"ProtocoloImpresora": "SERIAL40"}})");
  // Starts from a different value, so the SERIAL40 checked below must have come from the file.
  ProtocoloImpresora = QStringLiteral("PARALELO");
  CrearArchivoConfiguracion();
  EXPECT_EQ(ProtocoloImpresora, QStringLiteral("SERIAL40"));
  // The store is gone after loading; code that runs later has to work with the globals and must
  // not use this pointer.
  EXPECT_EQ(ArchivoConfiguracion, nullptr);
  ProtocoloImpresora = anterior;
}

// --- Counting records -----------------------------------------------------------------------

class ServiciosDataSet : public EntornoDatos {};

// Counting must leave no trace: the current row, the end flag and the state of the controls stay
// as they were. Positions start at 0, so MoverA(1) is the second of three rows, and an empty table
// is at -1.
TEST_F(ServiciosDataSet, ContarRegistrosDejaLaPosicion) {
  TMemTable t;
  t.AddFieldDef(QStringLiteral("id"), TTipoCampo::Entero);
  t.CreateTable();
  t.Open();
  EXPECT_EQ(ContarRegistros(t), 0);
  EXPECT_EQ(t.RecNo(), -1);
  for (int i = 1; i <= 3; ++i) t.AgregarFila({i});
  t.MoverA(1);
  EXPECT_EQ(ContarRegistros(t), 3);
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(t.Eof());
  EXPECT_FALSE(t.ControlsDisabled());
}

TEST_F(ServiciosDataSet, ContarRegistrosDeUnaConsulta) {
  AbrirBaseGlobal();
  Ejecutar(QStringLiteral("CREATE TABLE Cosas (id INTEGER, sNombre VARCHAR(20))"));
  Ejecutar(QStringLiteral("INSERT INTO Cosas VALUES (1,'a'),(2,'b'),(3,'c'),(4,'d')"));
  TQuerySQL q;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Cosas WHERE id > 1"), q));
  // Of the four rows three pass the filter, so the last one is at position 2, and counting has to
  // come back to it.
  q.Last();
  EXPECT_EQ(ContarRegistros(q), 3);
  EXPECT_EQ(q.RecNo(), 2);
}

// --- Spreadsheet export ---------------------------------------------------------------------

// A small list: text with accents, a quote, a comma and a line break; integer, decimal and
// numeric text; a date-time; nulls.
class ServiciosExportar : public EntornoDatos {
protected:
  // Builds the three rows that every format must reproduce. The price of row 2 is given as the
  // text "12.25" in a decimal field and has to come out as a number; rows 2 and 3 hold nulls,
  // which must become empty cells.
  void SetUp() override {
    EntornoDatos::SetUp();
    t.AddFieldDef(QStringLiteral("id"), TTipoCampo::Entero);
    t.AddFieldDef(QStringLiteral("sDescripcion"), TTipoCampo::Texto, 60);
    t.AddFieldDef(QStringLiteral("rPrecio"), TTipoCampo::Flotante);
    t.AddFieldDef(QStringLiteral("dFecha"), TTipoCampo::FechaHora);
    t.CreateTable();
    t.Open();
    t.AgregarFila({1, QStringLiteral("Café \"Molido\", 1/2 kg"), 1234.5, QDateTime(QDate(2024, 1, 5), QTime(10, 30))});
    t.AgregarFila({2, QStringLiteral("Línea 1\nLínea 2"), QStringLiteral("12.25"), QVariant()});
    t.AgregarFila({3, QVariant(), -0.1, QVariant()});
    carpeta = CarpetaDatos();
    QDir().mkpath(carpeta);
  }
  TMemTable t;
  QString carpeta;
};

// The cells of an Excel 97 file as texts, read back with freexl ("#" marks a date-time cell).
std::vector<QStringList> LeerXls(const QString& archivo) {
  const void* h = nullptr;
  std::vector<QStringList> filas;
  if (freexl_open(QFile::encodeName(archivo).constData(), &h) != FREEXL_OK) {
    // ASSERT can't be used in a function that returns a value; the failure is recorded and an
    // empty list returned, which then stops the caller at its size check.
    ADD_FAILURE() << "freexl no abre " << archivo.toStdString();
    return filas;
  }
  unsigned int nFilas = 0;
  unsigned short nColumnas = 0;
  EXPECT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  EXPECT_EQ(freexl_worksheet_dimensions(h, &nFilas, &nColumnas), FREEXL_OK);
  for (unsigned int f = 0; f < nFilas; ++f) {
    QStringList fila;
    for (unsigned short c = 0; c < nColumnas; ++c) {
      FreeXL_CellValue v;
      EXPECT_EQ(freexl_get_cell_value(h, f, c, &v), FREEXL_OK);
      switch (v.type) {
        case FREEXL_CELL_INT: fila << QString::number(v.value.int_value); break;
        case FREEXL_CELL_DOUBLE: fila << NumeroATexto(v.value.double_value); break;
        case FREEXL_CELL_TEXT:
        // The text belongs to the open file handle, so it is copied into a QString before
        // freexl_close.
        case FREEXL_CELL_SST_TEXT: fila << QString::fromUtf8(v.value.text_value); break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: fila << QStringLiteral("#") + QString::fromUtf8(v.value.text_value); break;
        default: fila << QString(); break;
      }
    }
    filas.push_back(fila);
  }
  freexl_close(h);
  return filas;
}

TEST_F(ServiciosExportar, Excel97SeLeeDeVuelta) {
  // Any extension other than xlsx, ods and csv gets the Excel 97 format.
  for (const char* nombre : {"lista.xls", "lista.txt"}) {
    SCOPED_TRACE(nombre);
    const QString archivo = carpeta + QString::fromLatin1(nombre);
    // An empty field list means all fields, with their own names as headings.
    ExportarDataSetAPlanilla(t, archivo, {});
    const auto filas = LeerXls(archivo);
    // Three rows plus the headings. It is an ASSERT because the lines below index into the list.
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[0], (QStringList{"id", "sDescripcion", "rPrecio", "dFecha"}));
    EXPECT_EQ(filas[1], (QStringList{"1", "Café \"Molido\", 1/2 kg", "1234.5", "#2024-01-05 10:30:00"}));
    EXPECT_EQ(filas[2], (QStringList{"2", "Línea 1\nLínea 2", "12.25", ""}));
    EXPECT_EQ(filas[3], (QStringList{"3", "", "-0.1", ""}));
  }
}

// Field names are found in any case, but the heading repeats the caller's spelling: "rprecio" and
// not "rPrecio". The columns follow the order of the list and not that of the table.
TEST_F(ServiciosExportar, CamposElegidosEnSuOrden) {
  const QString archivo = carpeta + QStringLiteral("lista.xls");
  ExportarDataSetAPlanilla(t, archivo, {QStringLiteral("rprecio"), QStringLiteral("id")});
  const auto filas = LeerXls(archivo);
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[0], (QStringList{"rprecio", "id"}));
  EXPECT_EQ(filas[1], (QStringList{"1234.5", "1"}));

  // An unknown field name raises, and nothing is written.
  const QString otro = carpeta + QStringLiteral("otro.xls");
  // The valid "id" ahead of the bad name shows that the whole list is checked before the file is
  // created.
  EXPECT_THROW(ExportarDataSetAPlanilla(t, otro, {QStringLiteral("id"), QStringLiteral("noexiste")}), Excepcion);
  EXPECT_FALSE(QFile::exists(otro));
}

// Many texts and texts near the size of a record: the shared string table goes on in CONTINUE
// records.
TEST_F(ServiciosExportar, Excel97TextosLargos) {
  TPlanilla p;
  p.Encabezados = {QStringLiteral("texto")};
  QStringList esperados;
  // The number makes each text different, so the shared table can't fold them into one entry.
  for (int i = 0; i < 300; ++i) esperados << QStringLiteral("ñandú %1 ").arg(i).repeated(3);
  // Two characters repeated 2000 times make 4000 characters per text.
  for (int i = 0; i < 3; ++i) esperados << QStringLiteral("ñ%1").arg(i).repeated(2000);  // a record each
  for (const QString& texto : esperados) {
    TCeldaPlanilla c;
    c.Tipo = TCeldaPlanilla::TTipo::Texto;
    c.Texto = texto;
    p.Filas.push_back({c});
  }
  const QString archivo = carpeta + QStringLiteral("largos.xls");
  // LibroXls is called directly, without a data set, so the test controls each cell.
  EscribirArchivo(archivo, LibroXls(p));
  const auto filas = LeerXls(archivo);
  ASSERT_EQ(filas.size(), size_t(esperados.size()) + 1);
  // The headings take row 0, so text i is in row i + 1. value(0) gives an empty text if the row
  // has no cells, and the comparison fails instead of crashing.
  for (qsizetype i = 0; i < esperados.size(); ++i) EXPECT_EQ(filas[size_t(i) + 1].value(0), esperados[i]) << i;
}

// The most rows the format holds; a file of this size needs more FAT sectors than the header
// lists, so the compound file carries DIFAT sectors.
TEST_F(ServiciosExportar, Excel97LimiteDeFilas) {
  TPlanilla p;
  p.Encabezados = QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
  // The headings use up one of the rows allowed, so the data can fill one less than the limit.
  p.Filas.resize(kMaxFilasXls - 1);
  for (size_t f = 0; f < p.Filas.size(); ++f) {
    for (int c = 0; c < 8; ++c) {
      TCeldaPlanilla celda;
      celda.Tipo = TCeldaPlanilla::TTipo::Numero;
      // Each cell encodes its own place, row before the point and column after it, so a misplaced
      // cell shows. The last row has index 65534, and its column 7 holds 65534.7.
      celda.Numero = double(f) + c / 10.0;
      p.Filas[f].push_back(celda);
    }
  }
  const QByteArray libro = LibroXls(p);
  // The header lists 109 FAT sectors, each with 128 entries for sectors of 512 bytes: 109 * 128 *
  // 512 = 7143424 bytes. Above that size DIFAT sectors are needed; a smaller file would leave that
  // path untested.
  ASSERT_GT(libro.size(), 109 * 128 * 512);
  const QString archivo = carpeta + QStringLiteral("grande.xls");
  EscribirArchivo(archivo, libro);
  const void* h = nullptr;
  ASSERT_EQ(freexl_open(QFile::encodeName(archivo).constData(), &h), FREEXL_OK);
  ASSERT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  unsigned int nFilas = 0;
  unsigned short nColumnas = 0;
  ASSERT_EQ(freexl_worksheet_dimensions(h, &nFilas, &nColumnas), FREEXL_OK);
  EXPECT_EQ(nFilas, unsigned(kMaxFilasXls));
  EXPECT_EQ(nColumnas, 8);
  FreeXL_CellValue v;
  // Row and column count from 0, so this is the very last cell, read through the end of the sector
  // chains.
  ASSERT_EQ(freexl_get_cell_value(h, kMaxFilasXls - 1, 7, &v), FREEXL_OK);
  ASSERT_EQ(v.type, FREEXL_CELL_DOUBLE);
  EXPECT_DOUBLE_EQ(v.value.double_value, 65534.7);
  freexl_close(h);

  // One row more is refused, and nothing is written.
  TMemTable mucho;
  mucho.AddFieldDef(QStringLiteral("id"), TTipoCampo::Entero);
  mucho.CreateTable();
  mucho.Open();
  // As many data rows as the limit, which the heading row pushes one over.
  for (int i = 0; i < kMaxFilasXls; ++i) mucho.AgregarFila({i});
  const QString excedido = carpeta + QStringLiteral("excedido.xls");
  // Caught by hand instead of with EXPECT_THROW, because the message has to name the limit of
  // 65536 rows.
  try {
    ExportarDataSetAPlanilla(mucho, excedido, {});
    ADD_FAILURE() << "debía rechazar la planilla";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(e.Mensaje().contains(QStringLiteral("65536"))) << e.Mensaje().toStdString();
  }
  EXPECT_FALSE(QFile::exists(excedido));
}

// Quotes go just around a text holding a comma, a quote or a line break, and inner quotes are
// doubled. Records end in CR LF, but the break inside row 2 stays a bare LF. A null leaves nothing
// between the commas, so row 3 ends in one.
TEST_F(ServiciosExportar, CsvConComillasYNumerosConPunto) {
  const QString archivo = carpeta + QStringLiteral("lista.csv");
  ExportarDataSetAPlanilla(t, archivo, {});
  EXPECT_EQ(QString::fromUtf8(LeerArchivo(archivo)),
            QStringLiteral("id,sDescripcion,rPrecio,dFecha\r\n"
                           "1,\"Café \"\"Molido\"\", 1/2 kg\",1234.5,2024-01-05 10:30:00\r\n"
                           "2,\"Línea 1\nLínea 2\",12.25,\r\n"
                           "3,,-0.1,\r\n"));
}

// Unpacks one entry of a zip file. A missing file or entry gives an empty result, which the
// callers' checks then report.
QByteArray EntradaZip(const QString& archivo, const QString& nombre) {
  QuaZip zip(archivo);
  if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(nombre)) return {};
  QuaZipFile f(&zip);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

TEST_F(ServiciosExportar, Excel2007PorLaExtensionEnMinusculas) {
  t.AgregarFila({4, QString(40000, QLatin1Char('x')), 0, QVariant()});  // cut to what a cell holds
  const QString archivo = carpeta + QStringLiteral("lista.XLSX");
  // The extension is compared in lower case; if it weren't, "XLSX" would fall to the Excel 97
  // format and the file wouldn't start with "PK".
  ExportarDataSetAPlanilla(t, archivo, {});
  EXPECT_TRUE(LeerArchivo(archivo).startsWith("PK"));
  const QString hoja = QString::fromUtf8(EntradaZip(archivo, QStringLiteral("xl/worksheets/sheet1.xml")));
  EXPECT_TRUE(hoja.contains(QStringLiteral("<v>1234.5</v>"))) << hoja.toStdString();
  EXPECT_TRUE(hoja.contains(QStringLiteral("<v>12.25</v>"))) << hoja.toStdString();
  EXPECT_TRUE(hoja.contains(QStringLiteral("<v>-0.1</v>"))) << hoja.toStdString();
  // No temporary file may stay beside the finished one.
  EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("lista.XLSX.tmp")));
  const QString textos = QString::fromUtf8(EntradaZip(archivo, QStringLiteral("xl/sharedStrings.xml")));
  // A quote inside XML text may be written plain or as an entity; both mean the same, so both are
  // accepted.
  EXPECT_TRUE(textos.contains(QStringLiteral("Café &quot;Molido&quot;, 1/2 kg")) ||
              textos.contains(QStringLiteral("Café \"Molido\", 1/2 kg")))
      << textos.toStdString();
  // The brackets on both sides pin the length: 40000 characters must be cut to exactly
  // kMaxTextoCelda, and one x more or less wouldn't match.
  EXPECT_TRUE(textos.contains(QStringLiteral(">%1<").arg(QString(kMaxTextoCelda, QLatin1Char('x')))));
}

TEST_F(ServiciosExportar, OpenDocument) {
  const QString archivo = carpeta + QStringLiteral("lista.ods");
  ExportarDataSetAPlanilla(t, archivo, {});

  // The mimetype comes first, stored.
  QuaZip zip(archivo);
  ASSERT_TRUE(zip.open(QuaZip::mdUnzip));
  ASSERT_TRUE(zip.goToFirstFile());
  QuaZipFileInfo64 info;
  ASSERT_TRUE(zip.getCurrentFileInfo(&info));
  EXPECT_EQ(info.name, QStringLiteral("mimetype"));
  // Method 0 is stored without compression, so the type can be read straight from the start of the
  // file.
  EXPECT_EQ(info.method, 0);
  // Closed before EntradaZip opens the same file through its own object.
  zip.close();
  EXPECT_EQ(EntradaZip(archivo, QStringLiteral("mimetype")), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
  EXPECT_FALSE(EntradaZip(archivo, QStringLiteral("META-INF/manifest.xml")).isEmpty());

  // The cells: value type, value, shown text.
  QXmlStreamReader x(EntradaZip(archivo, QStringLiteral("content.xml")));
  std::vector<QStringList> filas;
  QString texto;
  QString celda;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("table-row")) filas.emplace_back();
    if (x.isStartElement() && x.name() == QLatin1String("table-cell")) {
      const auto a = x.attributes();
      const QString tipo = a.value(QStringLiteral("office:value-type")).toString();
      // Numbers and dates are taken from their attributes, marked "n:" and "d:", so the test
      // checks the stored value and not its display. For other types celda stays empty and the
      // shown text is used at the end of the cell.
      celda = tipo == QLatin1String("float")  ? QStringLiteral("n:") + a.value(QStringLiteral("office:value")).toString()
              : tipo == QLatin1String("date") ? QStringLiteral("d:") + a.value(QStringLiteral("office:date-value")).toString()
                                              : QString();
      texto.clear();
    }
    if (x.isStartElement() && x.name() == QLatin1String("p")) {
      // A line break inside a cell is stored as separate paragraphs, which are joined again here:
      // "Línea 1" and "Línea 2" become one text with a break between them.
      if (!texto.isEmpty()) texto += QLatin1Char('\n');
      texto += x.readElementText();
    }
    // The cell is added at its end tag, once its paragraphs have been read; an empty cell still
    // adds an empty text and keeps the columns aligned.
    if (x.isEndElement() && x.name() == QLatin1String("table-cell")) filas.back() << (celda.isEmpty() ? texto : celda);
  }
  // The loop also ends on malformed XML, so without this check a cut-off document would be
  // compared as if complete.
  ASSERT_FALSE(x.hasError()) << x.errorString().toStdString();
  ASSERT_EQ(filas.size(), 4u);
  EXPECT_EQ(filas[0], (QStringList{"id", "sDescripcion", "rPrecio", "dFecha"}));
  EXPECT_EQ(filas[1], (QStringList{"n:1", "Café \"Molido\", 1/2 kg", "n:1234.5", "d:2024-01-05T10:30:00"}));
  EXPECT_EQ(filas[2], (QStringList{"n:2", "Línea 1\nLínea 2", "n:12.25", ""}));
  EXPECT_EQ(filas[3], (QStringList{"n:3", "", "n:-0.1", ""}));
}

}  // namespace
