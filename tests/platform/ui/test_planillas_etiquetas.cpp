// The label sheet templates over the product list's rows: each one rendered to PDF over nine
// products, its barcodes read back by a scanner, its texts read back from the PDF, its labels
// across the page, the offer picture only on the offer product's label, and a sheet printed in
// two copies at the IPP sample printer.

#include "data/globales_busqueda.h"
#include "platform/memtable.h"
#include "platform/ureporte.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/impresoras_prueba.h"
#include "tests/support/pdf_prueba.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Appends the EAN-13 check digit to twelve digits, weighting them 1, 3, 1, 3 from the left. For
// 779000000001 the sum is 7 + 21 + 9 + 3 = 40, so 10 - 0 gives 10 and the outer remainder turns it
// into 0. The text must hold at least twelve digits.
QString ConDigitoEAN(const QString& doce) {
  int suma = 0;
  for (int i = 0; i < 12; ++i) suma += (doce.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  return doce + QString::number((10 - suma % 10) % 10);
}

// An empty EAN means that no EAN barcode is expected, and an empty Leyenda that no unit price text
// is. Oferta holds T or F as text, and Talle holds three blanks where the product has no size.
struct TProductoPrueba {
  QString Nombre, Codigo, EAN;
  double Precio;
  QString Oferta, Talle, Leyenda;
};

// Nine products: names up to 45 characters, one on offer, one without EAN, short and long codes
// with letters and digits, prices in the thousands.
const std::vector<TProductoPrueba>& ProductosPrueba() {
  // The tests rely on this list's order and contents: index 1 must stay the product on offer,
  // REMERA must be the one row with T.42, and the page counts in kPlanillas assume nine rows.
  static const std::vector<TProductoPrueba> p = {
      {QStringLiteral("DETERGENTE CONCENTRADO LIMON MAGISTRAL 750 ML"), QStringLiteral("123456789"),
       ConDigitoEAN(QStringLiteral("779000000001")), 1234.5, QStringLiteral("F"), QStringLiteral("   "),
       QStringLiteral("Precio por litro: $ 1.646,00")},
      {QStringLiteral("GALLETITAS DULCES"), QStringLiteral("12345678"), ConDigitoEAN(QStringLiteral("779000000002")), 2345.75,
       QStringLiteral("T"), QStringLiteral("   "), QString()},
      {QStringLiteral("YERBA MATE SUAVE CON PALO PAQUETE 1 KG ROSAMO"), QStringLiteral("AB-12"), QString(), 10999.99,
       QStringLiteral("F"), QStringLiteral("   "), QStringLiteral("Precio por kg: $ 10.999,99")},
      {QStringLiteral("REMERA ALGODON T.42"), QStringLiteral("1001"), ConDigitoEAN(QStringLiteral("779000000004")), 3500,
       QStringLiteral("F"), QStringLiteral("T.42"), QString()},
      {QStringLiteral("CAFE TOSTADO"), QStringLiteral("CAFE-5"), ConDigitoEAN(QStringLiteral("779000000005")), 1500.25,
       QStringLiteral("F"), QStringLiteral("   "), QString()},
      {QStringLiteral("ARROZ LARGO FINO"), QStringLiteral("X9"), ConDigitoEAN(QStringLiteral("779000000006")), 4321,
       QStringLiteral("F"), QStringLiteral("   "), QString()},
      {QStringLiteral("QUESO RALLADO"), QStringLiteral("77"), ConDigitoEAN(QStringLiteral("779000000007")), 12345.67,
       QStringLiteral("F"), QStringLiteral("   "), QString()},
      {QStringLiteral("FIDEOS MOSTACHOL"), QStringLiteral("500"), ConDigitoEAN(QStringLiteral("779000000008")), 1999.9,
       QStringLiteral("F"), QStringLiteral("   "), QString()},
      {QStringLiteral("LECHE ENTERA"), QStringLiteral("2024"), ConDigitoEAN(QStringLiteral("779000000009")), 7800,
       QStringLiteral("F"), QStringLiteral("   "), QString()},
  };
  return p;
}

// The EAN stands in only when it has its 13 characters; the product without one shows its own
// code, AB-12.
QString CodigoVisible(const TProductoPrueba& p) { return p.EAN.size() == 13 ? p.EAN : p.Codigo; }

// The product list's rows with the columns the templates read.
void LlenarProductos(TMemTable& t) {
  // The order of these seven text fields and the five amounts below must match the value list
  // given to AgregarFila, which fills the columns by position.
  for (const char* c : {"Nombre", "Codigo", "EAN", "CodigoVisible", "LeyendaPrecioPorUnidad", "Oferta", "Talle"})
    t.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 60);
  for (const char* c : {"Precio", "Precio2", "Neto", "Neto2", "PrecioBulto"})
    t.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  t.CreateTable();
  t.Open();
  // The factors 1.1, 1.21 and 0.9 are repeated in ValorColumna, which works out the expected
  // amounts; a change in one place needs the same change in the other.
  for (const TProductoPrueba& p : ProductosPrueba())
    t.AgregarFila({p.Nombre, p.Codigo, p.EAN, CodigoVisible(p), p.Leyenda, p.Oferta, p.Talle, p.Precio, p.Precio * 1.1,
                   p.Precio / 1.21, p.Precio * 1.1 / 1.21, p.Precio * 0.9});
  t.First();
}

// The amount expected in a column, by the same arithmetic as LlenarProductos. For a price of 3500
// it gives 3850 for Precio2, about 2892.56 for Neto, 3181.82 for Neto2 and 3150 for PrecioBulto.
// Any name not compared here falls through to the last case.
double ValorColumna(const TProductoPrueba& p, const QString& c) {
  if (c == QLatin1String("Precio")) return p.Precio;
  if (c == QLatin1String("Precio2")) return p.Precio * 1.1;
  if (c == QLatin1String("Neto")) return p.Precio / 1.21;
  if (c == QLatin1String("Neto2")) return p.Precio * 1.1 / 1.21;
  return p.Precio * 0.9;  // PrecioBulto
}

// The text a barcode of that column should hold. It is empty for the EAN of a product that has
// none, and the caller then expects no barcode; any other column name yields Codigo.
QString TextoColumna(const TProductoPrueba& p, const QString& c) {
  if (c == QLatin1String("EAN")) return p.EAN;
  if (c == QLatin1String("CodigoVisible")) return CodigoVisible(p);
  return p.Codigo;
}

// Text extracted from a PDF breaks lines and spaces words by layout, so both sides of a comparison
// lose all their blanks first.
QString SinBlancos(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// What one template must print. The templates share a single test body, so each difference between
// them has to be stated in these fields.
struct TPlanilla {
  const char* nombre;
  int columnas;                 // labels across
  int paginas;                  // pages for the nine products
  std::vector<const char*> barras;    // columns printed as barcodes
  std::vector<const char*> importes;  // amounts printed after "$"
  std::vector<const char*> textos;    // fixed texts
  // An empty prefix is not the same as null: with "" the bare product code is still looked for in
  // the text, while null skips that check.
  const char* prefijoCodigo;    // before the product code; null when the code is not printed
  // For leyenda and talle, false only leaves out a check, whereas oferta and imagenOferta are
  // checked both ways: false requires that the word or the picture be absent.
  bool leyenda, oferta, imagenOferta, talle;
};

// Columns and pages follow from each sheet's layout over nine products: precios2, one label
// across, needs five pages because two labels fit on each and the ninth is alone on the last.
const TPlanilla kPlanillas[] = {
    {"precios30b", 3, 1, {"Codigo"}, {}, {}, nullptr, false, false, false, false},
    {"barrasA4autoadhesivo480x254", 4, 1, {"Codigo"}, {}, {}, nullptr, false, false, false, false},
    {"barrasA4autoadhesivo380x212", 5, 1, {"Codigo"}, {}, {}, nullptr, false, false, false, false},
    {"precios3", 1, 9, {"Codigo"}, {}, {}, nullptr, false, false, false, false},
    {"talles", 1, 9, {"Codigo"}, {}, {}, nullptr, false, false, false, true},
    {"barrasA4autoadhesivo480x254sinnombre", 6, 1, {"Codigo"}, {}, {}, nullptr, false, false, false, false},
    {"precios14", 2, 1, {"EAN"}, {"Precio", "Neto"}, {"Impreso:04/03/2026", "Precio sin Imp. Nac: $"}, "Cod:", true, false, false, false},
    {"precios30", 3, 1, {"EAN"}, {"Precio", "Neto"}, {"Impreso:04/03/2026", "Pr. sin Imp. Nac: $"}, "Cod: ", true, false, false, false},
    {"precios", 4, 1, {"EAN"}, {"Precio"}, {"Impreso:04/03/2026"}, "Cod:", true, false, true, false},
    {"precios64", 4, 1, {}, {"Precio"}, {"04/03/2026"}, "COD:", true, false, true, false},
    {"precios80", 5, 1, {}, {"Precio"}, {"04/03/2026"}, "COD:", true, false, false, false},
    {"precios2", 1, 5, {"EAN", "CodigoVisible"}, {"Precio", "Neto"}, {"Impreso:04/03/2026", "Precio sin Imp. Nac: $"}, "COD:", true, true, false, false},
    {"precios1", 1, 9, {"EAN"}, {"Precio", "Neto"}, {"Impreso:04/03/2026", "Precio sin Imp. Nac: $"}, "COD:", true, true, false, false},
    {"precios8", 2, 2, {"EAN"}, {"Precio", "Precio2", "Neto", "Neto2"}, {"04/03/2026", "Lista 1", "Lista 2", "Precio sin Imp. Nac: $"}, "Cod:", true, false, false, false},
    {"preciosA4autoadhesivo", 3, 1, {"EAN"}, {"Precio"}, {"04/03/2026"}, "Cod: ", true, false, true, false},
    {"preciosA4autoadhesivo480x254", 4, 1, {"EAN"}, {"Precio"}, {"04/03/2026"}, "Cod: ", true, false, false, false},
    {"preciosA4autoadhesivo380x212", 5, 1, {"EAN"}, {"Precio"}, {"04/03/2026"}, nullptr, false, false, false, false},
    {"precios80mm", 1, 9, {"EAN"}, {"Precio", "Neto"}, {"Pr.s/Imp.Nac: $"}, nullptr, true, false, false, false},
    {"precios56mm", 1, 9, {"EAN"}, {"Precio"}, {"04/03/2026"}, "", true, false, true, false},
    {"precios8bulto", 2, 2, {"EAN"}, {"Precio", "PrecioBulto", "Neto"}, {"04/03/2026", "Precio X Bulto", "Precio sin Imp. Nac: $"}, "Cod:", true, false, true, false},
    {"precios24", 3, 1, {"EAN"}, {"Precio", "Neto"}, {"04/03/2026", "Pr. sin Imp. Nac: $"}, "Cod:", true, false, false, false},
    {"precios57mm", 1, 9, {"Codigo"}, {"Precio"}, {}, nullptr, false, false, false, false},
    {"nuevo80mm", 1, 9, {}, {"Precio"}, {"Impreso:04/03/2026"}, "COD: ", true, false, true, false},
    {"precios8x1x3", 2, 2, {"EAN"}, {"Precio", "Precio2", "Neto", "Neto2"}, {"04/03/2026", "x1", "x3"}, "Cod:", true, false, false, false},
    {"precios16_doble_texto", 2, 1, {"EAN"}, {"Precio", "Neto"}, {"Impreso:04/03/2026", "Precio sin Imp. Nac: $"}, "Cod:", true, false, false, false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TPlanilla. Without it a failure would show the struct as raw bytes.
void PrintTo(const TPlanilla& p, std::ostream* os) { *os << p.nombre; }

// The report environment is global to the process, so the fixture installs it before each template
// and resets it afterwards.
class PlanillaEtiquetas : public ::testing::TestWithParam<TPlanilla> {
protected:
  void SetUp() override {
    // The fixed clock is what makes 04/03/2026 a valid expected text. The hooks go by position:
    // clock, decimal separator, thousands separator and the check of EAN codes.
    EstablecerEntornoReporte({[] { return QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)); },
                              [] { return QChar(QLatin1Char(',')); }, [] { return QChar(QLatin1Char('.')); },
                              [](const QString& c) { return EsCodigoEANValido(c); }});
    LlenarProductos(productos);
  }
  void TearDown() override {
    EstablecerEntornoReporte({});
    EstablecerEnvioPDF({});
  }
  // Uses the mask and separators of the environment set above, so 1234.5 becomes 1.234,50. The
  // mask's own rounding is not put to the test here, since the expected value comes from the same
  // formatter.
  QString Importe(double v) const { return FormatearConMascara(v, QStringLiteral("#,##0.00"), QLatin1Char(','), QLatin1Char('.')); }
  // The report is given this table's address, so the table is a member of the fixture and outlives
  // the report local to the test body.
  TMemTable productos;
  QTemporaryDir dir;
};

// The pages rendered at 300 dpi, and every barcode value zbarimg reads on them.
QStringList RenderizarYLeer(const QString& Pdf, const QString& Carpeta, QStringList& Pngs) {
  // pdftoppm does not create the folder of its output prefix.
  QDir().mkpath(Carpeta);
  (void)SalidaPrograma(QStringLiteral("pdftoppm"),
                       {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), Pdf, QDir(Carpeta).filePath(QStringLiteral("p"))});
  Pngs.clear();
  // Name order is page order, because pdftoppm pads page numbers to equal width; the caller picks
  // the picture of page n at index n - 1.
  for (const QString& f : QDir(Carpeta).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name))
    Pngs << QDir(Carpeta).filePath(f);
  // With --raw each line is the bare value, without the symbology name before it, and can be
  // compared directly with the product codes.
  const QString salida = SalidaPrograma(QStringLiteral("zbarimg"), QStringList{QStringLiteral("-q"), QStringLiteral("--raw")} + Pngs);
  QStringList r;
  for (const QString& l : salida.split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  r.sort();
  return r;
}

// White and pale pink fail on green and blue, black and grey on red: (200, 60, 60) passes, (255,
// 150, 150) does not.
bool Rojo(QRgb c) { return qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

}  // namespace

// Lays out and exports one template, then checks it from three sides: the placed objects, the text
// extracted from the PDF, and the rendered pages, which are scanned for barcodes and searched for
// red.
TEST_P(PlanillaEtiquetas, ImprimeLoQueListaSuFormatoYSusCodigosSeLeen) {
  const TPlanilla& c = GetParam();
  const QString nombre = QString::fromLatin1(c.nombre);
  TReporte r;
  // Loaded by its name as the window gives it, capitals included.
  ASSERT_NO_THROW(r.Cargar(nombre));
  r.VincularFuente(QStringLiteral("sqlqyProductos"), &productos);
  ASSERT_EQ(r.Preparar(), c.paginas);

  // Labels across: the distinct left edges of the first object of each label on page 1.
  std::set<int> bordes;
  // Each label repeats the first band's first object at the same offset, so its distinct x
  // positions count the columns. Rounding to tenths of a millimetre keeps floating-point noise
  // from splitting one column in two, and the set merges the rows.
  const QString primero = r.Bandas().front().Objetos.front().Nombre;
  for (const TObjetoPagina& o : r.ObjetosPagina(1))
    if (o.Nombre == primero) bordes.insert(int(std::lround(o.Rect.x() * 10)));
  EXPECT_EQ(int(bordes.size()), c.columnas);

  const QString pdf = dir.filePath(nombre + QStringLiteral(".pdf"));
  r.ExportarPDF(pdf);
  const QString texto = SinBlancos(SalidaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                                                 QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
  // Taken from the loaded template and then pinned by the next check, so a template that lost its
  // name memo fails instead of skipping the name comparison.
  const bool conNombre = r.BuscarObjeto(QStringLiteral("MemoNombre")) != nullptr;
  EXPECT_EQ(conNombre, nombre != QLatin1String("barrasA4autoadhesivo480x254sinnombre"));
  // Keeps one entry per product and barcode column, duplicates included. For precios2 that is 8
  // EANs and 9 visible codes, 17 entries, which shrink to 9 distinct values once repeats are
  // dropped.
  QStringList esperados;
  for (const TProductoPrueba& p : ProductosPrueba()) {
    if (conNombre) {
      EXPECT_TRUE(texto.contains(SinBlancos(p.Nombre))) << p.Nombre.toStdString();
    }
    for (const char* col : c.importes)
      EXPECT_TRUE(texto.contains(QStringLiteral("$") + Importe(ValorColumna(p, QString::fromLatin1(col)))))
          << col << " " << p.Nombre.toStdString();
    if (c.prefijoCodigo) {
      EXPECT_TRUE(texto.contains(SinBlancos(QString::fromLatin1(c.prefijoCodigo) + p.Codigo))) << p.Codigo.toStdString();
    }
    if (c.leyenda && !p.Leyenda.isEmpty()) {
      EXPECT_TRUE(texto.contains(SinBlancos(p.Leyenda))) << p.Leyenda.toStdString();
    }
    for (const char* col : c.barras) {
      const QString v = TextoColumna(p, QString::fromLatin1(col));
      if (!v.isEmpty()) esperados << v;
    }
  }
  for (const char* t : c.textos) EXPECT_TRUE(texto.contains(SinBlancos(QString::fromUtf8(t)))) << t;
  EXPECT_EQ(texto.contains(QStringLiteral("OFERTA")), c.oferta);
  EXPECT_EQ(texto.contains(QStringLiteral("T.42")), c.talle || conNombre);  // the garment's name holds its size too
  // One occurrence comes from the product's name and the other from its Talle column.
  if (c.talle) {
    EXPECT_EQ(texto.count(QStringLiteral("T.42")), 2);
  }

  // One barcode per printed code (none for the product without EAN), and every one scans to its
  // product's code (the scanner reports a value once per page however often it appears).
  esperados.sort();
  // Compared with repeats still in, so a barcode missing from or doubled on a label shows up here;
  // the scan further down cannot tell that, as it works on distinct values.
  QStringList colocados;
  for (int pag = 1; pag <= c.paginas; ++pag)
    for (const TObjetoPagina& o : r.ObjetosPagina(pag))
      if (o.Tipo == TTipoObjetoReporte::Barras) colocados << o.Texto;
  colocados.sort();
  EXPECT_EQ(colocados.join(QLatin1Char(' ')).toStdString(), esperados.join(QLatin1Char(' ')).toStdString());
  QStringList pngs;
  // For templates without barcode columns both lists are empty, so the scanner must find nothing
  // at all.
  QStringList leidos = RenderizarYLeer(pdf, dir.filePath(QStringLiteral("png")), pngs);
  leidos.removeDuplicates();
  esperados.removeDuplicates();
  EXPECT_EQ(leidos.join(QLatin1Char(' ')).toStdString(), esperados.join(QLatin1Char(' ')).toStdString());

  // The offer picture: placed only on the offer product's label, and the only red on the pages.
  const TProductoPrueba& enOferta = ProductosPrueba()[1];
  int imagenes = 0;
  for (int pag = 1; pag <= c.paginas; ++pag) {
    // Stays null on a page without the offer product's name, which is how a picture on the wrong
    // page is caught.
    QRectF etiqueta;
    std::vector<QRectF> fotos;
    for (const TObjetoPagina& o : r.ObjetosPagina(pag)) {
      if (o.Nombre == QLatin1String("MemoNombre") && o.Texto == enOferta.Nombre) etiqueta = o.Rect;
      if (o.Tipo == TTipoObjetoReporte::Imagen) fotos.push_back(o.Rect);
    }
    imagenes += int(fotos.size());
    ASSERT_LE(fotos.size(), 1u);
    // The 32-bit format makes each scan line an array of QRgb, as the pixel loop reads it. A page
    // that was not rendered gives an empty path and so a null image.
    const QImage png = QImage(pngs.value(pag - 1)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(png.isNull());
    // The first page, for a person to look at: build/capturas/planilla_<name>.<locale>.png.
    if (pag == 1) GuardarCaptura(png.scaledToWidth(png.width() / 3, Qt::SmoothTransformation), QStringLiteral("planilla_") + nombre);
    // Pixels per millimetre: a 210 mm page at 300 dpi is about 2480 pixels wide, some 11.8 per
    // millimetre.
    const double px = png.width() / (r.Pagina().Ancho);
    QRect zona;
    if (!fotos.empty()) {
      ASSERT_FALSE(etiqueta.isNull()) << "picture off the offer product's page";
      const QRectF f = fotos.front();
      EXPECT_GT(f.x(), etiqueta.x() - 1e-6);
      // The picture must start less than one column width to the right of the name; four columns
      // on a 210 mm page allow 52.5 mm.
      EXPECT_LT(f.x(), etiqueta.x() + r.Pagina().Ancho / c.columnas);
      EXPECT_LT(std::abs(f.y() - etiqueta.y()), r.Bandas().front().Alto);
      zona = QRect(int(f.x() * px), int(f.y() * px), int(f.width() * px) + 1, int(f.height() * px) + 1);
    }
    // Only every second pixel of every second row is sampled. On a page without a picture zona is
    // empty, so any red found counts as outside.
    int dentro = 0, fuera = 0;
    for (int y = 0; y < png.height(); y += 2) {
      const QRgb* linea = reinterpret_cast<const QRgb*>(png.constScanLine(y));
      for (int x = 0; x < png.width(); x += 2)
        if (Rojo(linea[x])) ++(zona.contains(x, y) ? dentro : fuera);
    }
    EXPECT_EQ(fuera, 0) << "page " << pag;
    if (!fotos.empty()) {
      EXPECT_GT(dentro, 20);
    }
  }
  EXPECT_EQ(imagenes, c.imagenOferta ? 1 : 0);
}

// The template name becomes part of the test name, so names in kPlanillas must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Plantillas, PlanillaEtiquetas, ::testing::ValuesIn(kPlanillas),
                         [](const ::testing::TestParamInfo<TPlanilla>& i) { return std::string(i.param.nombre); });

// Checks exact label positions and the print job, which the parameterized test leaves out.
TEST(PlanillaPrecios, NueveEtiquetasVanCuatroPorFilaEnTresFilasYSeImprimenConSusCopias) {
  EstablecerEntornoReporte({[] { return QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)); }, {}, {}, {}});
  TMemTable productos;
  LlenarProductos(productos);
  TReporte r;
  r.Cargar(QStringLiteral("PRECIOS"));
  r.VincularFuente(QStringLiteral("sqlqyProductos"), &productos);
  ASSERT_EQ(r.Preparar(), 1);
  std::vector<QPointF> nombres;
  for (const TObjetoPagina& o : r.ObjetosPagina(1))
    if (o.Nombre == QLatin1String("MemoNombre")) nombres.push_back(o.Rect.topLeft());
  ASSERT_EQ(nombres.size(), 9u);
  // Labels fill row by row: number 5 is in column 1 of row 1, 50 mm right and 28.7 mm below the
  // first, and number 8 opens the third row, 57.4 mm below.
  for (size_t i = 0; i < nombres.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(nombres[i].x(), nombres[0].x() + double(i % 4) * 50, 1e-6);
    EXPECT_NEAR(nombres[i].y(), nombres[0].y() + double(i / 4) * 28.7, 1e-6);
  }

  TImpresoraIPPPrueba ipp(QStringLiteral("HojaPrecios"));
  r.ImprimirReporte(ipp.Nombre(), 2, QStringLiteral("Mostrova - Precios"));
  const QStringList trabajos = ipp.EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  // The copies travel as an attribute of a single job; they are not sent as two jobs.
  EXPECT_EQ(ipp.Copias(trabajos[0]), 2);
  EXPECT_TRUE(ipp.Contenido(trabajos[0]).startsWith("%PDF"));
  EstablecerEntornoReporte({});
}
