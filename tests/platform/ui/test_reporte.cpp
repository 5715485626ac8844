// The report engine: a test template with every band kind over two pages, stretching, sums,
// masks, conditions, the operations on objects, malformed templates, every template of the
// program read back from its PDF, and the PDF job on the IPP sample printer.

#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The page counts and texts expected below depend on these heights and names. Items is also
// written items to exercise lookup in any case, A|M in a condition lists alternatives, and
// MemoLargo starts empty so that a test can fill it and make it stretch.
const char* kPlantillaPrueba = R"(<?xml version="1.0" encoding="UTF-8"?>
<reporte titulo="Prueba">
  <pagina papel="9" ancho="210" alto="297" izquierda="10" arriba="10" derecha="10" abajo="10"/>
  <banda tipo="encabezado" nombre="Encabezado" alto="10">
    <memo nombre="lblTitulo" x="0" y="0" ancho="190" alto="8" negrita="si">Listado [Cab.sNombre]</memo>
  </banda>
  <banda tipo="datos" nombre="Maestra" fuente="Items" alto="10">
    <memo nombre="MemoItem" x="0" y="0" ancho="120" alto="8">Item [items.sNombre]</memo>
    <memo nombre="MemoImporte" x="120" y="0" ancho="70" alto="8" alineacion="derecha">[Items.rImporte:#,##0.00]</memo>
  </banda>
  <banda tipo="hija" nombre="DespuesDeItems" padre="Maestra" alto="8">
    <memo nombre="MemoHija" x="0" y="0" ancho="190" alto="8">Fin de items</memo>
  </banda>
  <banda tipo="resumen" nombre="Resumen" alto="10">
    <memo nombre="MemoLargo" x="0" y="0" ancho="40" alto="5" estirar="si"></memo>
    <memo nombre="MemoSuma" x="100" y="0" ancho="90" alto="5">Total: [SUMA(Items.rImporte):#,##0.00]</memo>
    <memo nombre="MemoSoloA" x="0" y="5" ancho="50" alto="5" condicion="[Cab.sLetra] = A|M">Solo A o M</memo>
    <memo nombre="MemoPositivo" x="50" y="5" ancho="50" alto="5" condicion="[SUMA(Items.rImporte)] > 0">Positivo</memo>
    <imagen nombre="Imagen" x="150" y="5" ancho="20" alto="20"/>
  </banda>
  <banda tipo="pie" nombre="Pie" alto="8">
    <memo nombre="MemoPie" x="0" y="0" ancho="190" alto="6">Impreso: [FechaHoraImpresion]</memo>
  </banda>
</reporte>)";

// The two sources of the test template: Cab with a single row, and Items with as many rows as
// asked. The letter decides whether the memo MemoSoloA prints.
struct TFuentesPrueba {
  TMemTable Cab, Items;
  explicit TFuentesPrueba(int filas, const QString& letra = QStringLiteral("A")) {
    Cab.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 50);
    Cab.AddFieldDef(QStringLiteral("sLetra"), TTipoCampo::Texto, 1);
    Cab.CreateTable();
    Cab.Open();
    Cab.AgregarFila({QStringLiteral("de prueba"), letra});
    Cab.First();
    Items.AddFieldDef(QStringLiteral("sNombre"), TTipoCampo::Texto, 50);
    Items.AddFieldDef(QStringLiteral("rImporte"), TTipoCampo::Flotante);
    Items.CreateTable();
    Items.Open();
    // Row i is worth 1000.5 * i, so expected figures can be worked out by hand: row 30 is 30015
    // and sixty rows add up to 1000.5 * 1830 = 1830915.
    for (int i = 1; i <= filas; ++i) Items.AgregarFila({QStringLiteral("n%1").arg(i), 1000.5 * i});
    Items.First();
  }
  // The report receives the addresses of the tables, so this object must outlive it; the tests
  // declare it before the report, and it is therefore destroyed after.
  void Vincular(TReporte& r) {
    r.VincularFuente(QStringLiteral("Cab"), &Cab);
    r.VincularFuente(QStringLiteral("Items"), &Items);
  }
};

// Both the report environment and the PDF sender are global, so each test starts from a known
// environment and leaves neither behind.
class Reporte : public ::testing::Test {
protected:
  void SetUp() override {
    // A fixed clock and the regional separators, comma for decimals and point for thousands, make
    // dates and amounts exact. No check of EAN codes is given.
    EstablecerEntornoReporte({[] { return QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)); },
                              [] { return QChar(QLatin1Char(',')); }, [] { return QChar(QLatin1Char('.')); }, {}});
  }
  void TearDown() override {
    EstablecerEntornoReporte({});
    // The printing test installs a sender that refers to its own local variables, which must not
    // be called once that test has ended.
    EstablecerEnvioPDF({});
  }
  QTemporaryDir dir;
};

}  // namespace

TEST_F(Reporte, SesentaFilasEnDosPaginasConEncabezadoYPieEnCadaUna) {
  TFuentesPrueba f(60);
  TReporte r;
  r.CargarDesdeXML(kPlantillaPrueba, QStringLiteral("prueba"));
  f.Vincular(r);
  // 277 mm of body less a 10 mm header and an 8 mm footer hold 25 rows of 10 mm per page.
  const int paginas = r.Preparar();
  // Sixty rows split into 25, 25 and 10, which leaves room on the third page for the child band
  // and the summary.
  ASSERT_EQ(paginas, 3);
  for (int p = 1; p <= paginas; ++p) {
    SCOPED_TRACE(p);
    const QStringList t = r.TextosPagina(p);
    // The texts of a page come in print order, so the header's is first and the footer's last
    // whatever rows lie between.
    EXPECT_EQ(t.first(), QStringLiteral("Listado de prueba"));
    EXPECT_EQ(t.last(), QStringLiteral("Impreso: 04/03/2026 10:20:30"));
  }
  EXPECT_TRUE(r.TextosPagina(1).contains(QStringLiteral("Item n1")));
  EXPECT_TRUE(r.TextosPagina(2).contains(QStringLiteral("Item n26")));
  EXPECT_FALSE(r.TextosPagina(1).contains(QStringLiteral("Item n26")));
  const QStringList ultima = r.TextosPagina(3);
  EXPECT_TRUE(ultima.contains(QStringLiteral("Item n60")));
  // The child after the last row, then the summary with the sum in the regional separators.
  EXPECT_LT(ultima.indexOf(QStringLiteral("Item n60")), ultima.indexOf(QStringLiteral("Fin de items")));
  // The sum covers all sixty rows, not just the ten on this page.
  EXPECT_TRUE(ultima.contains(QStringLiteral("Total: 1.830.915,00")));
  // The header row's letter is A, one of the alternatives in the condition.
  EXPECT_TRUE(ultima.contains(QStringLiteral("Solo A o M")));
  EXPECT_TRUE(ultima.contains(QStringLiteral("Positivo")));
  EXPECT_EQ(f.Items.RecNo(), 0);  // the master source is left on its first row

  const QString pdf = dir.filePath(QStringLiteral("prueba.pdf"));
  r.ExportarPDF(pdf);
  QSizeF tam;
  EXPECT_EQ(PaginasPDF(pdf, &tam), 3);
  // PDF sizes are in points: 210 mm / 25.4 * 72 is 595.3 and 297 mm is 841.9.
  EXPECT_NEAR(tam.width(), 595, 1);
  EXPECT_NEAR(tam.height(), 842, 1);
  EXPECT_TRUE(EstructuraPDFValida(pdf));
  // Page 2 holds rows 26 to 50, so row 30 and its amount must be there.
  const QString texto = TextoPDF(pdf, 2);
  EXPECT_TRUE(texto.contains(QStringLiteral("Listado de prueba")));
  EXPECT_TRUE(texto.contains(QStringLiteral("Item n30")));
  EXPECT_TRUE(texto.contains(QStringLiteral("30.015,00")));
}

// Separators are passed in, not taken from the environment. The cases cover halves rounded away
// from zero (-0.005 gives -0,01), a value rounded to zero, padding (12 as 0012) and a carry:
// 999.995 becomes 1000,00, without a thousands separator because the mask asks for none.
TEST_F(Reporte, LaMascaraSigueLosSeparadoresRegionales) {
  struct Caso {
    double valor;
    const char* mascara;
    QChar dec, miles;
    const char* esperado;
  } casos[] = {
      {1234567.891, "#,##0.00", QLatin1Char(','), QLatin1Char('.'), "1.234.567,89"},
      {1234567.891, "#,##0.00", QLatin1Char('.'), QLatin1Char(','), "1,234,567.89"},
      {-0.005, "#,##0.00", QLatin1Char(','), QLatin1Char('.'), "-0,01"},
      {0.004, "#,##0.00", QLatin1Char(','), QLatin1Char('.'), "0,00"},
      {12, "0000", QLatin1Char(','), QLatin1Char('.'), "0012"},
      {999.995, "0.00", QLatin1Char(','), QLatin1Char('.'), "1000,00"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.esperado);
    EXPECT_EQ(FormatearConMascara(c.valor, QString::fromLatin1(c.mascara), c.dec, c.miles), QString::fromUtf8(c.esperado));
  }
}

// Changes made to a loaded template by object name, then their effect on the layout. They have to
// come before Preparar, which places the objects as they stand at that moment.
TEST_F(Reporte, OperacionesSobreObjetosEnCualquierMayusculaYCondiciones) {
  // Letter B makes the condition of MemoSoloA false.
  TFuentesPrueba f(2, QStringLiteral("B"));
  TReporte r;
  r.CargarDesdeXML(kPlantillaPrueba, QStringLiteral("prueba"));
  f.Vincular(r);
  EXPECT_NE(r.BuscarObjeto(QStringLiteral("memolargo")), nullptr);
  EXPECT_EQ(r.BuscarObjeto(QStringLiteral("NoExiste")), nullptr);
  // An unknown name is reported by the return value and does not throw, so callers can address
  // objects that only some templates have.
  EXPECT_FALSE(r.Ocultar(QStringLiteral("NoExiste")));
  r.EstablecerLineas(QStringLiteral("NoExiste"), {QStringLiteral("x")});  // a missing memo is skipped
  // Bytes that do not decode as a picture are refused, although the object itself exists.
  EXPECT_FALSE(r.AsignarImagen(QStringLiteral("imagen"), QByteArray("no es una imagen")));
  QImage img(10, 10, QImage::Format_RGB32);
  img.fill(Qt::black);
  EXPECT_TRUE(r.AsignarImagen(QStringLiteral("IMAGEN"), img));
  EXPECT_TRUE(r.Ocultar(QStringLiteral("memoPIE")));
  EXPECT_TRUE(r.Ocultar(QStringLiteral("despuesdeitems")));  // a band by name

  // A stretching memo grows its band: forty words in a 40 mm column push the page past one.
  QStringList palabras;
  for (int i = 0; i < 400; ++i) palabras << QStringLiteral("palabra");
  // Set as one long line: the memo breaks it into rows only when laid out, so Lineas still counts
  // 1 afterwards.
  r.EstablecerTexto(QStringLiteral("MemoLargo"), palabras.join(QLatin1Char(' ')));
  r.EstablecerLetra(QStringLiteral("MemoLargo"), QStringLiteral("Courier New"));
  EXPECT_EQ(r.Lineas(QStringLiteral("memolargo")).size(), 1);
  EXPECT_EQ(r.Preparar(), 2);
  // Both pages are joined because a hidden object must be missing from the whole report, not just
  // from one page.
  QStringList todo = r.TextosPagina(1) + r.TextosPagina(2);
  EXPECT_FALSE(todo.contains(QStringLiteral("Solo A o M")));  // letter B
  EXPECT_FALSE(todo.contains(QStringLiteral("Fin de items")));
  EXPECT_FALSE(todo.join(QString()).contains(QStringLiteral("Impreso")));

  const QString pdf = dir.filePath(QStringLiteral("fuentes.pdf"));
  r.ExportarPDF(pdf);
  // The PDF embeds the font that stands in for Courier New on the system, so this checks that the
  // change of typeface reached the output.
  EXPECT_TRUE(FuentesPDF(pdf).join(QLatin1Char(' ')).contains(QStringLiteral("LiberationMono")));
  // An empty source prints no rows; its child still prints once.
  f.Items.EmptyTable();
  r.Cargar(QStringLiteral("QRMESAS"));  // resource names in any case; the sources stay bound
  // Loading another template replaces the objects but not the bindings, and the source is found by
  // its name in lower case.
  EXPECT_EQ(r.Fuente(QStringLiteral("items")), &f.Items);
}

TEST_F(Reporte, PlantillasAusentesOMalformadasDanUnErrorClaro) {
  TReporte r;
  // Caught by hand, because the message itself is checked; FAIL covers the case in which nothing
  // is thrown.
  try {
    r.Cargar(QStringLiteral("noexiste"));
    FAIL();
  } catch (const Excepcion& e) {
    EXPECT_EQ(e.Mensaje(), QStringLiteral("No se encontró la plantilla de reporte noexiste"));
  }
  const char* malas[] = {
      "<reporte><banda tipo=\"datos\" alto=\"5\"></banda></reporte>",         // master data without source
      "<reporte><banda tipo=\"rara\"/></reporte>",                           // unknown band kind
      "<reporte><pagina ancho=\"abc\"/></reporte>",                          // not a number
      "<reporte><banda tipo=\"resumen\"><memo ancho=\"0\"/></banda></reporte>",  // no size
      "<reporte><banda tipo=\"resumen\">",                                   // cut short
      "<otro/>",
      "",
  };
  // The same report object takes every bad template in turn, so a failed load must also leave it
  // fit for the next one.
  for (const char* x : malas) {
    SCOPED_TRACE(x);
    try {
      r.CargarDesdeXML(x, QStringLiteral("mala"));
      FAIL();
    } catch (const Excepcion& e) {
      EXPECT_TRUE(e.Mensaje().startsWith(QStringLiteral("La plantilla de reporte mala no es válida: "))) << e.what();
    }
    // A failed load leaves no half-built template behind, and laying out a report with none loaded
    // throws.
    EXPECT_FALSE(r.Cargado());
    EXPECT_THROW(r.Preparar(), Excepcion);
  }
}

// Each template is loaded with no source bound and must still export one page of its size. The
// listed objects must be found by name, so renaming one in a template fails here. Sizes are in
// points: 595 by 420 is 210 by 148 mm.
TEST_F(Reporte, CadaPlantillaDelProgramaCargaYExportaSuPagina) {
  struct Caso {
    const char* nombre;
    double ancho, alto;
    QStringList objetos;
  } casos[] = {
      {"comprobante", 595, 842,
       {"lblRazonSocial", "Memo26", "lblDomicilio", "lblCondicionIVA", "lblTipo", "lblFactura", "lblNumero",
        "MemoInicioDeActividades", "lblFecha", "lblOtrosDatos", "Picture2", "Encabezado1", "Encabezado2", "MemoIVA",
        "MemoObs", "MemoTransparenciaFiscal", "Picture3", "Memo7", "Memo6", "Memo20", "Memo25", "lblUrl"}},
      {"remito", 612, 792, {"Picture2", "lblNumero", "lblFecha"}},
      {"presupuesto", 612, 792, {"lblUrl", "Memo20"}},
      {"presupuestoA5", 595, 420, {"lblUrl"}},
      {"presupuesto80mm", 312, 624, {"Memo20"}},
      {"comprobante_entrega", 612, 792, {"logo", "lblFirma"}},
      {"remitomain", 612, 792, {"lblLetra"}},
      {"impresion80mm", 595, 842,
       {"LOGO", "MemoTituloLogo", "QR", "MemoDomicilio", "lblCajero", "MemoInicioDeActividades",
        "MemoTransparenciaFiscal", "MemoIVA", "MemoEfectivo", "MemoConsumidorFinal", "MemoTipo", "MemoSubTotal",
        "MemoTotal", "MemoPromociones", "MemoAhorro", "MemoFactura", "Memo6", "Memo7", "Memo24", "Memo27",
        "lblCodigo", "lblProducto", "Cantidad", "lblPrecioU", "lblTotal", "Memo12", "Memo13", "Memo15", "Memo9",
        "Memo10", "Memo11", "Memo23"}},
      {"impresion58mm", 595, 842, {"MemoEfectivo", "QR", "LOGO"}},
      {"qrmesas", 595, 842, {"imgQR", "lblMesa"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TReporte r;
    ASSERT_NO_THROW(r.Cargar(QString::fromLatin1(c.nombre)));
    for (const QString& o : c.objetos) EXPECT_NE(r.BuscarObjeto(o), nullptr) << o.toStdString();
    if (QString::fromLatin1(c.nombre).startsWith(QLatin1String("impresion"))) {
      for (const char* b : {"ChildImpuestos", "ChildTotal", "ChildEfectivo", "ChildQR", "ChildPromociones", "ChildAhorro"})
        EXPECT_NE(r.BuscarBanda(QString::fromLatin1(b)), nullptr) << b;
      // These memos must be able to stretch; a fixed height would not grow the band when their
      // text takes more lines.
      for (const char* m : {"MemoIVA", "MemoEfectivo", "MemoPromociones"})
        EXPECT_TRUE(r.BuscarObjeto(QString::fromLatin1(m))->Estirar) << m;
    }
    const QString pdf = dir.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf"));
    // Exported without calling Preparar first, and with none of the template's sources bound.
    ASSERT_NO_THROW(r.ExportarPDF(pdf));
    QSizeF tam;
    EXPECT_EQ(PaginasPDF(pdf, &tam), 1);
    EXPECT_NEAR(tam.width(), c.ancho, 1.5);
    EXPECT_NEAR(tam.height(), c.alto, 1.5);
    EXPECT_TRUE(EstructuraPDFValida(pdf));
  }
}

TEST_F(Reporte, ImprimirEnviaUnPDFConTodasLasPaginasYLasCopias) {
  TFuentesPrueba f(60);
  TReporte r;
  r.CargarDesdeXML(kPlantillaPrueba, QStringLiteral("prueba"));
  f.Vincular(r);
  QString paginas, impresora, titulo;
  int copias = 0;
  QByteArray pdf;
  // Replaces the real sending, so what the report hands over can be examined without a printer.
  // The captures are by reference and fill the variables declared above.
  EstablecerEnvioPDF([&](const QByteArray& p, const QString& i, const QString& t, const QString& pag, int c) {
    pdf = p, impresora = i, titulo = t, paginas = pag, copias = c;
  });
  // No Preparar comes before this call, yet the page range must already span the three pages that
  // sixty rows need.
  r.ImprimirReporte(QStringLiteral("Hoja"), 2, QStringLiteral("Mostrova - Comprobante"));
  EXPECT_EQ(paginas, QStringLiteral("1-3"));
  EXPECT_EQ(copias, 2);
  EXPECT_EQ(impresora, QStringLiteral("Hoja"));
  EXPECT_EQ(titulo, QStringLiteral("Mostrova - Comprobante"));
  EXPECT_TRUE(pdf.startsWith("%PDF"));

  // Through CUPS to the IPP sample printer: one PDF job with the report's bytes.
  EstablecerEnvioPDF({});
  TImpresoraIPPPrueba ipp(QStringLiteral("HojaReporte"));
  r.ImprimirReporte(ipp.Nombre(), 2, QStringLiteral("Mostrova - Reporte"));
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  // The job's file name carries the title in lower case with underscores for blanks.
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_reporte"))) << trabajos[0].toStdString();
  EXPECT_TRUE(ipp.Contenido(trabajos[0]).startsWith("%PDF"));
}
