// The report engine's label features: barcodes read back by a scanner from the rendered PDF, the
// EAN-13 / Code 128 choice and its seam, master bands in columns, the print date's mask and
// pictures named by resource.

#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"
#include "tests/support/pdf_prueba.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "SYMBOLOGY:value" for every barcode zbarimg finds on the pages rendered at 300 dpi.
QStringList LeerCodigos(const QString& Pdf, const QString& Carpeta) {
  // pdftoppm does not create directories, so the target folder has to exist before it runs.
  QDir().mkpath(Carpeta);
  // This is a file name prefix: pdftoppm appends the page number and extension, as in pag-1.png,
  // which the pag*.png filter below picks up.
  const QString base = QDir(Carpeta).filePath(QStringLiteral("pag"));
  (void)SalidaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), Pdf, base});
  QStringList r;
  for (const QString& png : QDir(Carpeta).entryList({QStringLiteral("pag*.png")}, QDir::Files, QDir::Name)) {
    // The -q switch leaves out the statistics line, so each non-blank line that remains is one
    // symbol.
    const QString salida = SalidaPrograma(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QDir(Carpeta).filePath(png)});
    for (const QString& l : salida.split(QLatin1Char('\n')))
      if (!l.trimmed().isEmpty()) r << l.trimmed();
  }
  // The scanner reports symbols in an order of its own, so callers compare against a list that is
  // sorted too. Repeated codes are kept, which lets a barcode drawn twice show up as a difference.
  r.sort();
  return r;
}

// Fills the caller's table with one row per code and returns its address; the caller keeps
// ownership. Rows beyond the given names are called "Producto N" counting from 1, so with two
// names and three codes the third row is "Producto 3".
TMemTable* Productos(TMemTable& t, const QStringList& codigos, const QStringList& nombres = {}) {
  t.AddFieldDef(QStringLiteral("Nombre"), TTipoCampo::Texto, 60);
  t.AddFieldDef(QStringLiteral("Codigo"), TTipoCampo::Texto, 20);
  t.AddFieldDef(QStringLiteral("Oferta"), TTipoCampo::Texto, 1);
  t.CreateTable();
  t.Open();
  int i = 0;
  for (const QString& c : codigos) {
    ++i;
    // The counter starts at 1, hence the i - 1 index. The second row alone gets Oferta = T, which
    // the picture condition test depends on.
    t.AgregarFila({i <= nombres.size() ? nombres[i - 1] : QStringLiteral("Producto %1").arg(i), c, i == 2 ? QStringLiteral("T") : QStringLiteral("F")});
  }
  t.First();
  return &t;
}

// Fixes the clock and separators that reports read from their environment, so expected texts do
// not depend on the machine or the day. The environment is process-wide state, set before each
// test and cleared after it.
class ReporteEtiquetas : public ::testing::Test {
protected:
  void SetUp() override {
    // The fourth, empty entry is the EAN-13 rule; left empty, the built-in check decides, as the
    // symbology test shows.
    EstablecerEntornoReporte({[] { return QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)); },
                              [] { return QChar(QLatin1Char(',')); }, [] { return QChar(QLatin1Char('.')); }, {}});
  }
  // Also undoes the rules that a test installs on its own, so none of them reaches the next test.
  void TearDown() override { EstablecerEntornoReporte({}); }
  QTemporaryDir dir;
};

// Labels three across, each with a name above its barcode. The invalid column test at the end of
// the file replaces the exact text columnas="3" in this template, so a change to that attribute
// has to be made there too.
const char* kBarras = R"(<reporte>
  <pagina ancho="210" alto="297" izquierda="10" arriba="10" derecha="10" abajo="10"/>
  <banda tipo="datos" nombre="Etiqueta" fuente="P" alto="30" columnas="3">
    <memo nombre="Nombre" x="2" y="0" ancho="55" alto="5">[P.Nombre]</memo>
    <barras nombre="Barras" x="2" y="6" ancho="55" alto="20" valor="[P.Codigo]"/>
  </banda>
</reporte>)";

}  // namespace

TEST_F(ReporteEtiquetas, LosCodigosSeLeenConLaSimbologiaQueCorresponde) {
  // A valid EAN-13 is drawn as EAN-13; a wrong check digit, 12 digits and letters as Code 128;
  // an empty code draws nothing.
  TMemTable t;
  // The first twelve digits, weighted 1 and 3 in turn, add up to 132, so the check digit is 8:
  // 7791234567898 is valid and the same code ending in 1 is not.
  Productos(t, {QStringLiteral("7791234567898"), QStringLiteral("7791234567891"), QStringLiteral("779123456789"),
                QStringLiteral("AB-12"), QString(), QStringLiteral("123456789")});
  TReporte r;
  r.CargarDesdeXML(kBarras, QStringLiteral("barras"));
  r.VincularFuente(QStringLiteral("P"), &t);
  // Six labels in three columns make two rows of 30 mm, which fit on one page.
  ASSERT_EQ(r.Preparar(), 1);
  QStringList simbologias;
  for (const TObjetoPagina& o : r.ObjetosPagina(1))
    if (o.Tipo == TTipoObjetoReporte::Barras) simbologias << o.Simbologia + QLatin1Char(':') + o.Texto;
  // Five entries for six rows, because the empty code yields no barcode object. The prefixes are
  // spelled as zbarimg prints them, so one list serves both the prepared page and the scanned PDF.
  QStringList esperado = {QStringLiteral("CODE-128:123456789"), QStringLiteral("CODE-128:7791234567891"),
                          QStringLiteral("CODE-128:779123456789"), QStringLiteral("CODE-128:AB-12"),
                          QStringLiteral("EAN-13:7791234567898")};
  esperado.sort();
  simbologias.sort();
  EXPECT_EQ(simbologias.join(QLatin1Char(' ')), esperado.join(QLatin1Char(' ')));

  const QString pdf = dir.filePath(QStringLiteral("barras.pdf"));
  r.ExportarPDF(pdf);
  // The comparison above covers what the engine decided; this one covers what was drawn, since a
  // scanner has to recover the same symbology and value from the rendered image.
  EXPECT_EQ(LeerCodigos(pdf, dir.filePath(QStringLiteral("png"))).join(QLatin1Char(' ')), esperado.join(QLatin1Char(' ')));
  // The human-readable text is text of the PDF.
  EXPECT_TRUE(TextoPDF(pdf).contains(QStringLiteral("AB-12")));
}

TEST_F(ReporteEtiquetas, LaReglaEANInstaladaDecideLaSimbologia) {
  // An empty regla means the built-in check. With a rule installed, its answer replaces that
  // check: returning false turns a valid EAN-13 into Code 128, while returning true affects
  // neither an 8-digit code nor an empty one, which has no symbology.
  struct Caso {
    std::function<bool(const QString&)> regla;
    const char* valor;
    const char* simbologia;
  } casos[] = {
      {{}, "7791234567898", "EAN-13"},
      {{}, "779123456789X", "CODE-128"},
      {[](const QString&) { return false; }, "7791234567898", "CODE-128"},
      // The rule is asked only about 13 characters.
      {[](const QString&) { return true; }, "12345678", "CODE-128"},
      {[](const QString&) { return true; }, "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    // Replaces the whole environment, so the clock and separators from SetUp are gone for the rest
    // of this test; choosing a symbology needs neither.
    EstablecerEntornoReporte({{}, {}, {}, c.regla});
    EXPECT_EQ(SimbologiaCodigoBarras(QString::fromLatin1(c.valor)), QString::fromLatin1(c.simbologia));
  }
  // The weighted sum of 400638133393 is 89, so the check digit is 1. The next two lines try a
  // wrong digit and a code with no check digit.
  EXPECT_TRUE(EsEAN13Basico(QStringLiteral("4006381333931")));
  EXPECT_FALSE(EsEAN13Basico(QStringLiteral("4006381333932")));
  EXPECT_FALSE(EsEAN13Basico(QStringLiteral("400638133393")));
}

TEST_F(ReporteEtiquetas, LasColumnasSeLlenanDeIzquierdaADerechaYLuegoHaciaAbajo) {
  const char* xml = R"(<reporte>
  <pagina ancho="210" alto="297" izquierda="10" arriba="10" derecha="10" abajo="10"/>
  <banda tipo="encabezado" nombre="Cab" alto="7"><memo nombre="Titulo" x="0" y="0" ancho="100" alto="5">Lista</memo></banda>
  <banda tipo="datos" nombre="Etiqueta" fuente="P" alto="30" columnas="4" %1>
    <memo nombre="Nombre" x="1" y="1" ancho="40" alto="5" estirar="si">[P.Nombre]</memo>
  </banda>
  <banda tipo="resumen" nombre="Fin" alto="5"><memo nombre="MemoFin" x="0" y="0" ancho="50" alto="5">Fin</memo></banda>
</reporte>)";
  // Without the attribute the 190 mm between the margins are split evenly: 190 / 4 = 47.5. With
  // it, the given 45 mm is used and the rest stays blank on the right.
  struct Caso {
    const char* atributo;
    double anchoColumna;
  } casos[] = {{"", 47.5}, {"anchocolumna=\"45\"", 45}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.atributo);
    TMemTable t;
    QStringList codigos;
    // 38 labels are one full page of 36 plus two, which leaves the last row half empty for the
    // summary check.
    for (int i = 0; i < 38; ++i) codigos << QString::number(i);
    Productos(t, codigos);
    TReporte r;
    r.CargarDesdeXML(QString::fromLatin1(xml).arg(QString::fromLatin1(c.atributo)).toUtf8(), QStringLiteral("columnas"));
    r.VincularFuente(QStringLiteral("P"), &t);
    // 277 mm less the 7 mm header hold nine rows of 30 mm: 36 labels, then two on page 2.
    ASSERT_EQ(r.Preparar(), 2);
    std::vector<QPointF> posiciones;
    QRectF fin;
    for (int p = 1; p <= 2; ++p)
      for (const TObjetoPagina& o : r.ObjetosPagina(p)) {
        // Each page adds 1000 to y, more than any page height, so a label on the wrong page cannot
        // pass for one in the right place.
        if (o.Nombre == QLatin1String("Nombre")) posiciones.push_back(QPointF(o.Rect.x(), o.Rect.y() + (p - 1) * 1000));
        if (o.Nombre == QLatin1String("MemoFin")) fin = o.Rect;
      }
    ASSERT_EQ(posiciones.size(), 38u);
    // The fixed parts are margin 10 plus memo offset 1 for x, and margin 10, header 7 and offset 1
    // for y. Label 5 is in column 1 of row 1, at x = 11 + 47.5 = 58.5 and y = 18 + 30 = 48; label
    // 37 is in column 1 of page 2, at y = 1018.
    for (int i = 0; i < 38; ++i) {
      SCOPED_TRACE(i);
      const int enPagina = i % 36, pagina = i / 36;
      EXPECT_NEAR(posiciones[size_t(i)].x(), 11 + (enPagina % 4) * c.anchoColumna, 1e-6);
      EXPECT_NEAR(posiciones[size_t(i)].y(), pagina * 1000 + 18 + (enPagina / 4) * 30, 1e-6);
    }
    // The summary goes below the part-filled last row of page 2.
    EXPECT_NEAR(fin.y(), 17 + 30, 1e-6);
  }
}

TEST_F(ReporteEtiquetas, UnaFilaDeColumnasTieneElAltoDeSuEtiquetaMasAlta) {
  const char* xml = R"(<reporte>
  <pagina ancho="100" alto="200" izquierda="0" arriba="0" derecha="0" abajo="0"/>
  <banda tipo="datos" nombre="Etiqueta" fuente="P" alto="10" columnas="2">
    <memo nombre="Nombre" x="0" y="0" ancho="20" alto="5" estirar="si">[P.Nombre]</memo>
  </banda>
</reporte>)";
  TMemTable t;
  // Two names for three codes: a short label, a tall one beside it, and "Producto 3", which has to
  // start the second row.
  Productos(t, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
            {QStringLiteral("corto"), QStringLiteral("un nombre muy largo que ocupa muchas lineas en veinte milimetros")});
  TReporte r;
  r.CargarDesdeXML(xml, QStringLiteral("alta"));
  r.VincularFuente(QStringLiteral("P"), &t);
  ASSERT_EQ(r.Preparar(), 1);
  std::vector<QRectF> rect;
  for (const TObjetoPagina& o : r.ObjetosPagina(1)) rect.push_back(o.Rect);
  ASSERT_EQ(rect.size(), 3u);
  // The stretched memo outgrows the 10 mm declared for the band, otherwise the position check
  // below would prove nothing about row height.
  EXPECT_GT(rect[1].height(), 10);
  EXPECT_NEAR(rect[2].x(), 0, 1e-6);
  // With no top margin and the memo at the top of its band, the second row starts exactly at the
  // height of the tallest label in the first, even though that label is not the one above it.
  EXPECT_NEAR(rect[2].y(), rect[1].height(), 1e-6);
}

TEST_F(ReporteEtiquetas, LaFechaDeImpresionTomaUnaMascara) {
  // The first colon ends the name and the rest is the mask, so HH:mm keeps its own colon. The name
  // matches in any letter case, no mask gives date and time in full, and an empty mask leaves the
  // text as written.
  struct Caso {
    const char* texto;
    const char* esperado;
  } casos[] = {
      {"Impreso:[FechaHoraImpresion:dd/MM/yyyy]", "Impreso:04/03/2026"},
      {"[FechaHoraImpresion:HH:mm]", "10:20"},
      {"[fechahoraimpresion:yyyy-MM-dd]", "2026-03-04"},
      {"[FechaHoraImpresion]", "04/03/2026 10:20:30"},
      {"[FechaHoraImpresion:]", "[FechaHoraImpresion:]"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const QString xml = QStringLiteral(R"(<reporte><banda tipo="resumen" nombre="R" alto="10">
      <memo nombre="M" x="0" y="0" ancho="100" alto="5">%1</memo></banda></reporte>)")
                            .arg(QString::fromUtf8(c.texto));
    TReporte r;
    r.CargarDesdeXML(xml.toUtf8(), QStringLiteral("fecha"));
    // A summary band needs no data source, so nothing is bound here.
    r.Preparar();
    EXPECT_EQ(r.TextosPagina(1), QStringList{QString::fromUtf8(c.esperado)});
  }
}

TEST_F(ReporteEtiquetas, UnaImagenDeRecursoSeMuestraSoloCuandoSeCumpleSuCondicion) {
  const char* xml = R"(<reporte>
  <banda tipo="datos" nombre="Etiqueta" fuente="P" alto="30">
    <memo nombre="Nombre" x="0" y="0" ancho="50" alto="5">[P.Nombre]</memo>
    <imagen nombre="Oferta" x="60" y="0" ancho="20" alto="20" archivo=":/imagenes/oferta.png" condicion="[P.Oferta] = T"/>
  </banda>
</reporte>)";
  TMemTable t;
  Productos(t, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
  TReporte r;
  r.CargarDesdeXML(xml, QStringLiteral("oferta"));
  // The picture is already there after loading, before any data is bound or page prepared.
  ASSERT_FALSE(r.BuscarObjeto(QStringLiteral("Oferta"))->Imagen.isNull());
  r.VincularFuente(QStringLiteral("P"), &t);
  ASSERT_EQ(r.Preparar(), 1);
  std::vector<double> filas;
  for (const TObjetoPagina& o : r.ObjetosPagina(1))
    if (o.Tipo == TTipoObjetoReporte::Imagen) filas.push_back(o.Rect.y());
  // Only the second product is on offer.
  ASSERT_EQ(filas.size(), 1u);
  // The template has no page element, so the default top margin of 10 applies; the first label
  // takes 30 mm and the picture of the second starts at 40.
  EXPECT_NEAR(filas[0], 10 + 30, 1e-6);

  // A picture that cannot be read makes the template invalid.
  QByteArray malo(xml);
  malo.replace(":/imagenes/oferta.png", ":/imagenes/no_existe.png");
  EXPECT_THROW(r.CargarDesdeXML(malo, QStringLiteral("oferta")), Excepcion);
  // Zero, a negative number and text that is no number are each refused while loading, before a
  // layout could divide the page by them.
  for (const char* columnas : {"0", "-2", "x"}) {
    QByteArray x = QByteArray(kBarras).replace("columnas=\"3\"", QByteArray("columnas=\"") + columnas + "\"");
    EXPECT_THROW(r.CargarDesdeXML(x, QStringLiteral("columnas")), Excepcion) << columnas;
  }
}
