// The product list's catalogue export, Rotulex selection and scale files on an encrypted database
// holding the demo account's catalogue: the export read back in its three formats, the selection
// from the label file (left in place, malformed, missing, and posted through the real HTTP server
// on 127.0.0.1), and the scale files as the operator saves them.
#include "tests/catalog_ui/lista_productos_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/planillas_prueba.h"
#include "tests/support/servidor_api_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "catalog/ui/uListProductos.h"
#include "catalog/ulistproductos_exportar.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "httpapi/uhttppedidos.h"
#include "httpapi/uhttptokens.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/uunidades.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QToolButton>
#include <memory>

namespace {

// Fixture for the export, selection and scale tests. The file dialog is replaced by a hook that
// records each request in `pedidos` and answers with `respuesta`, so a test sets `respuesta`
// first, triggers the action, then inspects the recorded request and the file written.
class ListaProductosExportar : public EntornoListaProductos {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EntornoListaProductos::SetUp());
    // The lambda holds `this`, so it has to be uninstalled before the fixture goes away; TearDown
    // does that.
    InstalarElegirArchivo([this](QWidget*, const TPedidoArchivo& p) {
      pedidos.push_back(p);
      return respuesta;
    });
    // The window offers the Rotulex selection according to whether this file exists when it shows,
    // so one left by an earlier test would change what the next one sees.
    QFile::remove(ArchivoEtiquetasJson());
  }
  void TearDown() override {
    // The window goes first, while the dialog hook and the base environment it was opened in are
    // still there.
    ventana.reset();
    InstalarElegirArchivo({});
    EntornoListaProductos::TearDown();
  }
  // The id comes back as text, ready to be put between quotes in a label file or a request body.
  QString Id(const char* Nombre) {
    return ObtenerValorQueryDesdeFS("SELECT id FROM Productos WHERE sNombre = " + QuotedStr(Nombre)).toString();
  }
  // The names of the ticked rows, in list order.
  QStringList Tildados() const {
    QStringList r;
    for (int i = 0; i < ventana->sqlqyProductos.RecordCount(); ++i) {
      // Each row carries its mark in two columns that must agree: "Seleccionado" 1 goes with
      // "Tilde" "T", anything else with "F". A mismatch fails the test with the row's index but
      // the walk goes on.
      const bool marcado = ventana->dbgProductos->ValorEnFila(i, "Seleccionado").toInt() == 1;
      EXPECT_EQ(ventana->dbgProductos->ValorEnFila(i, "Tilde").toString(), marcado ? "T" : "F") << i;
      if (marcado) r << ventana->dbgProductos->ValorEnFila(i, "Nombre").toString();
    }
    return r;
  }
  // A failed ASSERT leaves only this helper, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE. Opening with WriteOnly replaces the earlier content, and the file is
  // closed on return, so the bytes are on hand when the window reads it.
  void EscribirEtiquetas(const QByteArray& Texto) {
    QFile f(ArchivoEtiquetasJson());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Texto);
  }
  QByteArray Leer(const QString& Archivo) {
    QFile f(Archivo);
    // EXPECT rather than ASSERT, since gtest's fatal assertions can only be used in functions
    // returning void. On failure the test is marked as failed and the caller gets empty bytes.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Archivo.toStdString();
    return f.readAll();
  }

  // Requests in the order they were made; tests clear it or count on from the earlier ones.
  std::vector<TPedidoArchivo> pedidos;
  // The path the dialog hands back; an empty one stands for the operator cancelling.
  QString respuesta;
};

// The kind of one cell of the first sheet of an Excel 97 file, by freexl.
int TipoCeldaXls(const QString& Archivo, int Fila, int Columna) {
  const void* h = nullptr;
  // The -1 returned on any failure is none of freexl's cell types, so a comparison with an
  // expected type fails instead of passing by accident.
  if (freexl_open(QFile::encodeName(Archivo).constData(), &h) != FREEXL_OK || !h) return -1;
  FreeXL_CellValue v;
  int tipo = -1;
  // freexl reads cells from the active worksheet, so the sheet must be selected first. Row and
  // column count from 0, which makes row 0 the headings.
  if (freexl_select_active_worksheet(h, 0) == FREEXL_OK && freexl_get_cell_value(h, Fila, Columna, &v) == FREEXL_OK)
    tipo = v.type;
  freexl_close(h);
  return tipo;
}

QString HojaXls(const QString& Archivo) {
  const void* h = nullptr;
  if (freexl_open(QFile::encodeName(Archivo).constData(), &h) != FREEXL_OK || !h) return {};
  const char* nombre = nullptr;
  QString r;
  // The name's memory belongs to the freexl handle, so it is copied into a QString before the
  // handle is closed.
  if (freexl_get_worksheet_name(h, 0, &nombre) == FREEXL_OK && nombre) r = QString::fromUtf8(nombre);
  freexl_close(h);
  return r;
}

}  // namespace

TEST_F(ListaProductosExportar, ElCatalogoEnLosTresFormatosConLasColumnasDeLaImportacion) {
  // The lime loses its supplier: listed in the window, left out of the export.
  Sql("UPDATE Productos SET idProveedor = NULL WHERE sNombre = " + QuotedStr(kLima));
  // The cola gets known values for the columns checked below, and a supplier so that the export
  // keeps it. Both amounts are exact in binary, so they read back as the same text.
  Sql("UPDATE Productos SET rCostoU = 600.25, rPrecioU = 1234.5, bEsFraccionado = 'T', idProveedor = (SELECT id FROM "
      "Proveedores ORDER BY sRazonSocial LIMIT 1) WHERE sNombre = " +
      QuotedStr(kCola));
  Abrir();
  // Proves that the window does list the lime, so its absence from the files comes from the export
  // itself.
  ASSERT_TRUE(ventana->sqlqyProductos.Locate("Nombre", kLima));
  // The inner joins drop products lacking a family or a supplier, which is how the expected count
  // leaves the lime out.
  const int exportables =
      ObtenerValorQueryDesdeFS(
          "SELECT count(*) FROM Productos P JOIN Familias F ON F.id = P.idFamilia JOIN Proveedores R "
          "ON R.id = P.idProveedor WHERE P.DeletedOn IS NULL")
          .toInt();
  ASSERT_GE(exportables, 2);
  const QString familia =
      ObtenerValorQueryDesdeFS(
          "SELECT F.sFamilia FROM Productos P JOIN Familias F ON F.id = P.idFamilia WHERE P.sNombre = " +
          QuotedStr(kCola))
          .toString();
  const QString proveedor =
      ObtenerValorQueryDesdeFS(
          "SELECT R.sRazonSocial FROM Productos P JOIN Proveedores R ON R.id = P.idProveedor WHERE "
          "P.sNombre = " +
          QuotedStr(kCola))
          .toString();
  const QString codigo =
      ObtenerValorQueryDesdeFS("SELECT sCodProducto FROM Productos WHERE sNombre = " + QuotedStr(kCola)).toString();
  const QStringList encabezados = EncabezadosExportacionProductos();

  struct Caso {
    const char* elegido;  // what the operator typed in the dialog
    const char* escrito;  // the file written
  };
  // An extension typed by the operator is kept with its case, so "LISTA.ODS" stays in capitals and
  // is still written as a spreadsheet of that kind; "catalogo" has none and gets the default,
  // giving "catalogo.xls".
  const Caso casos[] = {{"lista.xls", "lista.xls"},
                        {"lista.xlsx", "lista.xlsx"},
                        {"LISTA.ODS", "LISTA.ODS"},
                        {"catalogo", "catalogo.xls"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.elegido);
    pedidos.clear();
    respuesta = Carpeta() + "/" + c.elegido;
    const QString archivo = Carpeta() + "/" + c.escrito;
    ventana->actExportarProductos->trigger();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Modo, TModoElegirArchivo::Guardar);
    EXPECT_EQ(pedidos[0].Filtros, FiltrosPlanilla());
    EXPECT_EQ(pedidos[0].ExtensionPorDefecto, "xls");
    EXPECT_EQ(pedidos[0].CarpetaInicial, CarpetaUnidadExterna());
    EXPECT_TRUE(mensajes.empty());
    ASSERT_TRUE(QFile::exists(archivo));

    const auto filas = LeerPlanilla(archivo);
    // One row more than the products, for the headings.
    ASSERT_EQ(filas.size(), size_t(exportables) + 1);
    EXPECT_EQ(filas[0], encabezados);
    QStringList nombres;
    QStringList fila;
    for (size_t i = 1; i < filas.size(); ++i) {
      // Column 1 holds the product's name. The headings row is skipped, so `nombres[0]` is the
      // sheet's row 1.
      nombres << filas[i].value(1);
      if (filas[i].value(1) == kCola) fila = filas[i];
    }
    EXPECT_FALSE(nombres.contains(kLima));
    ASSERT_EQ(fila.size(), encabezados.size());
    // Looks a value up by its heading, so the checks don't depend on column positions. A heading
    // that isn't there gives index -1, for which `value` returns an empty string and the
    // comparison fails.
    auto valor = [&](const char* Encabezado) { return fila.value(encabezados.indexOf(QString::fromUtf8(Encabezado))); };
    EXPECT_EQ(valor("*Codigo"), codigo);
    EXPECT_EQ(valor("Familia"), familia);
    EXPECT_EQ(valor("*Costo"), "600.25");
    EXPECT_EQ(valor("*Precio de Venta"), "1234.5");
    EXPECT_EQ(valor("Pesable"), "S");
    EXPECT_EQ(valor("Activo"), "S");
    EXPECT_EQ(valor("Proveedor"), proveedor);

    // The format by the extension, the sheet "Productos", amounts as numbers.
    const QByteArray bytes = Leer(archivo);
    const QString nombre = QString::fromLatin1(c.escrito).toLower();
    // "lista.xlsx" does not end in ".xls", so it falls through to the next branch; the lowercase
    // copy lets "LISTA.ODS" reach the last one.
    if (nombre.endsWith(".xls")) {
      EXPECT_TRUE(bytes.startsWith("\xD0\xCF\x11\xE0"));
      EXPECT_EQ(HojaXls(archivo), NombreHojaProductos);
      // Back from a position in `nombres` to a sheet row: the first product, at 0, is on row 1.
      const int f = int(nombres.indexOf(kCola)) + 1;
      EXPECT_EQ(TipoCeldaXls(archivo, f, int(encabezados.indexOf("*Costo"))), FREEXL_CELL_DOUBLE);
      // Text cells point into the workbook's shared string table, which freexl reports as a type
      // of its own.
      EXPECT_EQ(TipoCeldaXls(archivo, f, int(encabezados.indexOf("*Descripcion"))), FREEXL_CELL_SST_TEXT);
    } else if (nombre.endsWith(".xlsx")) {
      EXPECT_TRUE(QString::fromUtf8(EntradaDePlanilla(archivo, "xl/workbook.xml")).contains("name=\"Productos\""));
      // In a text cell `<v>` would hold an index into the shared strings. The amount standing in
      // `<v>` itself, and missing from the shared strings, shows it was stored as a number.
      EXPECT_TRUE(EntradaDePlanilla(archivo, "xl/worksheets/sheet1.xml").contains("<v>600.25</v>"));
      EXPECT_FALSE(EntradaDePlanilla(archivo, "xl/sharedStrings.xml").contains(">600.25<"));
    } else {
      EXPECT_EQ(EntradaDePlanilla(archivo, "mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
      const QByteArray contenido = EntradaDePlanilla(archivo, "content.xml");
      EXPECT_TRUE(contenido.contains("table:name=\"Productos\""));
      EXPECT_TRUE(contenido.contains("office:value-type=\"float\" office:value=\"600.25\""));
    }
  }

  // The dialog cancelled: nothing is written.
  QFile::remove(Carpeta() + "/lista.xls");
  respuesta.clear();
  ventana->actExportarProductos->trigger();
  // Two requests: the last case's, not cleared since, and the cancelled one.
  EXPECT_EQ(pedidos.size(), 2u);
  EXPECT_FALSE(QFile::exists(Carpeta() + "/lista.xls"));
}

TEST_F(ListaProductosExportar, SeleccionDesdeRotulex) {
  // No file when the window shows: neither the popup entry nor the header button.
  Abrir();
  EXPECT_FALSE(ventana->actSeleccionarDesdeRotulex->isVisible());
  EXPECT_TRUE(ventana->btnRotulex->isHidden());

  // Two ids, of which only the second is listed (the lime is inactive and only active ones shown).
  Sql("UPDATE Productos SET bActivo = 'F' WHERE sNombre = " + QuotedStr(kLima));
  // The 5 is not a text id and the file ends in a line break; neither may raise an error or stop
  // the id after the number from being read.
  ASSERT_NO_FATAL_FAILURE(EscribirEtiquetas("[\"" + Id(kLima).toUtf8() + "\", 5, \"" + Id(kCola).toUtf8() + "\"]\r\n"));
  Abrir();
  EXPECT_TRUE(ventana->actSeleccionarDesdeRotulex->isVisible());
  EXPECT_FALSE(ventana->btnRotulex->isHidden());
  ventana->chkSoloActivos->setChecked(true);
  const int filas = ventana->sqlqyProductos.RecordCount();
  ASSERT_GT(filas, 30);
  // The list opens with every row ticked, so the selection has to clear marks as well as set them.
  EXPECT_EQ(Tildados().size(), filas);
  // Moved off the first row so that the later check for row 0 shows the action returned there.
  ventana->sqlqyProductos.MoverA(7);
  ventana->actSeleccionarDesdeRotulex->trigger();
  EXPECT_EQ(Tildados(), QStringList{kCola});
  EXPECT_EQ(ventana->sqlqyProductos.RecNo(), 0);
  EXPECT_TRUE(mensajes.empty());

  // A malformed file: every mark cleared, then the reader's error.
  ventana->MenuItem1Click();
  // The array is cut after a complete id of a listed product; that id must not end up ticked on
  // its own.
  ASSERT_NO_FATAL_FAILURE(EscribirEtiquetas("[\"" + Id(kCola).toUtf8() + "\", "));
  ventana->actSeleccionarDesdeRotulex->trigger();
  EXPECT_TRUE(Tildados().isEmpty());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_TRUE(mensajes[0].Texto.startsWith("JSON inválido en la posición")) << mensajes[0].Texto.toStdString();

  // Gone since the window showed: the same, with the file named in the error.
  mensajes.clear();
  // The previous step left nothing ticked, so rows are marked again to let the empty result show
  // that the action cleared them.
  ventana->MenuItem1Click();
  QFile::remove(ArchivoEtiquetasJson());
  ventana->actSeleccionarDesdeRotulex->trigger();
  EXPECT_TRUE(Tildados().isEmpty());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.contains(ArchivoEtiquetasJson())) << mensajes[0].Texto.toStdString();
}

TEST_F(ListaProductosExportar, LosIdsPublicadosPorHTTPSeTildan) {
  TServidorApiPrueba servidor;
  // The routes are put in place before the server starts taking requests.
  InstalarRutasPedidosHTTP(servidor.Daemon().Rutas());
  ASSERT_GT(servidor.Iniciar(), 0);
  RegistrarAuthToken("tok-rotulex", 1, 600000);
  const TCabecerasHttp token = {qMakePair(QByteArray("Authorization"), QByteArray("Bearer tok-rotulex"))};
  // Posted before the window shows, so that it offers the selection.
  const QByteArray cuerpo = "[\"" + Id(kLima).toUtf8() + "\", \"" + Id(kCola).toUtf8() + "\"]";
  const TRespuestaHttp r = Enviar(servidor, "/api/etiquetasjson", cuerpo, token);
  ASSERT_EQ(r.Codigo, 200) << r.Cuerpo.constData();
  Abrir();
  ASSERT_TRUE(ventana->actSeleccionarDesdeRotulex->isVisible());
  ventana->actSeleccionarDesdeRotulex->trigger();
  // The lime was posted first, but `Tildados` walks the list, where the cola comes before it.
  EXPECT_EQ(Tildados(), (QStringList{kCola, kLima}));
  // A later post replaces the selection.
  ASSERT_EQ(Enviar(servidor, "/api/etiquetasjson", "[\"" + Id(kLima).toUtf8() + "\"]", token).Codigo, 200);
  // The window is not reopened here: the action reads the ids afresh each time it is triggered.
  ventana->actSeleccionarDesdeRotulex->trigger();
  EXPECT_EQ(Tildados(), QStringList{kLima});
  EXPECT_TRUE(mensajes.empty());
  FinalizarTokensHTTP();
}

TEST_F(ListaProductosExportar, LosArchivosDeBalanzaConLasFilasTildadas) {
  Sql("UPDATE Productos SET bEsFraccionado = 'T', rPrecioU = 1234.5 WHERE sNombre = " + QuotedStr(kLima));
  Abrir();
  ventana->MenuItem2Click();
  // Ticked in the order opposite to the list's: the files follow the list.
  for (const char* n : {kLima, kCola}) {
    ASSERT_TRUE(ventana->sqlqyProductos.Locate("Nombre", n));
    // `Locate` leaves the cursor on the product, and its record number is the row to mark.
    ventana->MarcarFila(ventana->sqlqyProductos.RecNo(), true);
  }
  const QString lima =
      ObtenerValorQueryDesdeFS("SELECT sCodProducto FROM Productos WHERE sNombre = " + QuotedStr(kLima)).toString();
  const QString cola =
      ObtenerValorQueryDesdeFS("SELECT sCodProducto FROM Productos WHERE sNombre = " + QuotedStr(kCola)).toString();
  const QByteArray bom("\xEF\xBB\xBF");
  // The price 1234.5 as the scale files carry it: two decimals, the system's decimal separator and
  // no thousands separator, for example "1234,50".
  const QString precio = QStringLiteral("1234") + SeparadorDecimal() + QStringLiteral("50");

  respuesta = Carpeta() + "/balanza";
  ventana->btnBalanzaCSV->click();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].Modo, TModoElegirArchivo::Guardar);
  EXPECT_EQ(pedidos[0].NombrePropuesto, "balanza.csv");
  EXPECT_EQ(pedidos[0].Filtros, QStringList{"Archivo separados por comas (*.csv)"});
  EXPECT_EQ(pedidos[0].ExtensionPorDefecto, "csv");
  const QByteArray csv = Leer(Carpeta() + "/balanza.csv");
  EXPECT_TRUE(csv.startsWith(bom));
  // The three bytes of the byte order mark are skipped before decoding.
  QStringList lineas = QString::fromUtf8(csv.mid(3)).split("\r\n");
  // Four pieces for three lines: the headings, the two products, and the empty piece after the
  // last line break.
  ASSERT_EQ(lineas.size(), 4) << lineas.join('|').toStdString();
  // With a decimal comma the fields are split by semicolons, otherwise "1234,50" would break into
  // two fields.
  const QString s = SeparadorDecimal() == ',' ? ";" : ",";
  EXPECT_TRUE(lineas[0].startsWith("Nombre de la sección:" + s + "Código de PLU"));
  EXPECT_EQ(lineas[1].split(s).value(1), cola);
  // Fields 1 to 5 of the lime's line: code, name, code again, price, and a zero amount with two
  // decimals.
  EXPECT_EQ(lineas[2].split(s).mid(1, 5),
            (QStringList{lima, kLima, lima, precio, QStringLiteral("0") + SeparadorDecimal() + QStringLiteral("00")}));

  respuesta = Carpeta() + "/balanza.txt";
  ventana->btnBalanzaTXT->click();
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[1].NombrePropuesto, "balanza.txt");
  EXPECT_EQ(pedidos[1].Filtros, QStringList{"Texto (*.txt)"});
  EXPECT_EQ(pedidos[1].ExtensionPorDefecto, "txt");
  const QByteArray txt = Leer(Carpeta() + "/balanza.txt");
  EXPECT_TRUE(txt.startsWith(bom));
  lineas = QString::fromUtf8(txt.mid(3)).split("\r\n");
  ASSERT_EQ(lineas.size(), 3);
  // The line opens with the product code filled with zeros on the left to 15 characters: a code of
  // 4 characters gets 11 zeros.
  EXPECT_TRUE(lineas[0].startsWith(QString(15 - cola.size(), '0') + cola)) << lineas[0].toStdString();
  EXPECT_TRUE(lineas[0].endsWith("U"));
  // The price also takes 15 characters, the last being an extra 0 after the two decimals.
  // "1234,50" has 7, so 15 - 7 - 1 = 7 zeros go before it, giving "00000001234,500", and then the
  // P of the lime, marked above as sold by fraction, where the cola's line ends in U.
  EXPECT_TRUE(lineas[1].endsWith(QString(15 - precio.size() - 1, '0') + precio + "0P")) << lineas[1].toStdString();

  // Nothing ticked: the header alone, an empty text file.
  ventana->MenuItem2Click();
  respuesta = Carpeta() + "/vacio.csv";
  ventana->btnBalanzaCSV->click();
  // Skipping empty parts drops the piece after the final line break, leaving the headings.
  EXPECT_EQ(QString::fromUtf8(Leer(respuesta).mid(3)).split("\r\n", Qt::SkipEmptyParts).size(), 1);
  respuesta = Carpeta() + "/vacio.txt";
  ventana->btnBalanzaTXT->click();
  EXPECT_TRUE(QFile::exists(respuesta));
  // Not even the byte order mark is written when there are no lines.
  EXPECT_TRUE(Leer(respuesta).isEmpty());
  // Cancelled: no file.
  respuesta.clear();
  ventana->btnBalanzaTXT->click();
  // Covers the whole test: neither an empty selection nor a cancelled dialog shows the operator a
  // message.
  EXPECT_TRUE(mensajes.empty());
}
