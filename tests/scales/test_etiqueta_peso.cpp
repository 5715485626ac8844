// The weight label: the built-in templates byte for byte, the label files with their byte tokens,
// the code of the label, the names kept from driving the printer (each language read back by its
// own decoder), and the one raw job on the IPP sample printer.
#include "scales/uetiquetapeso.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "settings/variables_configuracion.h"
#include "tests/support/decodificador_zpl.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Long enough to be wrapped at both widths. At 40 the first line ends after "CREMOSO " with 39
// characters, since "DE" would make 41. At 20 it takes four lines, the first being "QUESO DE
// MAQUINA " with 17.
const QString kNombre = QStringLiteral("QUESO DE MAQUINA FETEADO EXTRA CREMOSO DE LA CASA POR KILO X");
// 0.750 kg of product 123 at 1000: the amount 750.00 in layout 1.
const QString kCodigo = QStringLiteral("2000123750002");

// The barcode settings and the footer are globals, so the fixture saves them, sets known values
// and puts them back; otherwise the codes in later tests would depend on the order of the run.
// Most tests build a TEtiquetaPeso with Etiqueta, turn it into printer bytes with Armar and
// compare those bytes or read them back with a decoder.
class EtiquetaPeso : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_inicio = CodeBarIncio;
    m_contiene = CodeBarContiene;
    m_formato = CodeBarFormato;
    m_decimales = CodeBarDecimales;
    m_pie = TextoPieEtiqueta;
    // With these settings kCodigo reads 20, then 00123 for the product, 75000 for 750.00 with two
    // decimals, and the EAN-13 check digit 2.
    CodeBarIncio = QStringLiteral("20");
    // 0 puts the amount in the code; the barcode test switches to 1 for the weight.
    CodeBarContiene = 0;
    CodeBarFormato = 1;
    CodeBarDecimales = 2;
    TextoPieEtiqueta = QStringLiteral("Gracias");
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Titulo + QStringLiteral(": ") + s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    CodeBarIncio = m_inicio;
    CodeBarContiene = m_contiene;
    CodeBarFormato = m_formato;
    CodeBarDecimales = m_decimales;
    TextoPieEtiqueta = m_pie;
  }

  QString Carpeta() const { return m_dir.path() + QLatin1Char('/'); }

  // The product code has blanks around it on purpose: it must be trimmed and padded to 00123. The
  // weight goes through the separator normaliser, so the fixture does not depend on whether the
  // system writes a point or a comma.
  static TEtiquetaPeso Etiqueta(const QString& Formato, const QString& Nombre = kNombre) {
    TEtiquetaPeso e;
    e.HayProducto = true;
    e.CodProducto = QStringLiteral(" 123 ");
    e.Nombre = Nombre;
    e.PrecioFila = 1000;
    e.PrecioProducto = 1000;
    e.TextoPeso = NormalizarSeparadorDecimal(QStringLiteral("0.750"));
    e.Formato = Formato;
    return e;
  }

  // Starts from an empty last code on each call, so one label cannot influence the next, and
  // leaves the resulting code in Codigo for the test to check.
  QByteArray Armar(const TEtiquetaPeso& e) {
    QString codigo;
    const QByteArray b = ArmarEtiquetaPeso(e, Carpeta(), codigo);
    Codigo = codigo;
    return b;
  }

  // Writes a label file where the production code looks for it. The file is closed when f goes out
  // of scope, so its content is on disk before the next Armar reads it.
  void EscribirLabel(const QString& Nombre, const QByteArray& Contenido) {
    QDir().mkpath(CarpetaEtiquetasPeso(Carpeta()));
    QFile f(CarpetaEtiquetasPeso(Carpeta()) + Nombre + QStringLiteral(".lbl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Contenido);
  }

  // Hands the bytes to the Python decoder through a file and returns its JSON. If the script
  // prints nothing usable, the object is empty and the values read from it are empty too.
  QJsonObject DecodificarEscPos(const QByteArray& Bytes) {
    const QString ruta = QDir(m_dir.path()).filePath(QStringLiteral("etiqueta.bin"));
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    // Closed before the process starts; bytes still in the buffer would be missing from what the
    // decoder reads.
    f.close();
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(MOSTROVA_FUENTES "/tests/printing/decodificar_escpos.py"),
                                        QStringLiteral("--archivo"), ruta});
    EXPECT_TRUE(p.waitForFinished(60000));
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }

  // Built with the program's own formatters, so the expected total follows whatever currency
  // symbol and separators are in force.
  QString Total() const { return AgregarSimboloMoneda(FormatearImporte(750)); }

  QString Codigo;
  QStringList Mensajes;

private:
  QTemporaryDir m_dir;
  QString m_inicio, m_pie;
  int m_contiene = 0, m_formato = 1, m_decimales = 2;
};

}  // namespace

TEST_F(EtiquetaPeso, LasTresPlantillasIncorporadasByteAByte) {
  const QByteArray total = Total().toLatin1();
  const QByteArray linea1 = "QUESO DE MAQUINA FETEADO EXTRA CREMOSO ";
  const QByteArray linea2 = "DE LA CASA POR KILO X";
  const QByteArray codigo = kCodigo.toLatin1();

  // This template carries the first name line and the total; the second line is dropped. The other
  // two templates print both lines and no total.
  const QByteArray escpos = QByteArray::fromHex("1D48021D68501D6B02") + codigo + QByteArray::fromHex("000D0A") +
                            linea1 + "\r\n" + QByteArray::fromHex("1D2110") + "  " + total +
                            QByteArray::fromHex("1D21000D0A1D56420D0A");
  EXPECT_EQ(Armar(Etiqueta(QStringLiteral("Etiqueta (ESC/POS)"))), escpos);
  EXPECT_EQ(Codigo, kCodigo);

  // The built-in text ends at ^XZ without a line break, while a template read from a file gets one
  // after its last line.
  EXPECT_EQ(Armar(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (ZPL)"))),
            "^XA\r\n^FO100,100^BY3\r\n^BEN,100,Y,N\r\n^FD" + codigo + "^FS\r\n^FO0,10^FB512,1,0,C\r\n^FD" + linea1 +
                "^FS\r\n^FO0,45^FB512,1,0,C\r\n^FD" + linea2 + "^FS\r\n^XZ");

  // The template has three name lines. The name fills two, and the third is still sent as an empty
  // string. The footer comes from TextoPieEtiqueta.
  EXPECT_EQ(Armar(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (SPL)"))),
            "SIZE 64 mm,32 mm\r\nCLS\r\nBARCODE 40,10,\"128M\",48,1,0,2,2,\"" + codigo +
                "\"\r\nTEXT 40,95,\"2\",0,1,1,\"" + linea1 + "\"\r\nTEXT 40,115,\"2\",0,1,1,\"" + linea2 +
                "\"\r\nTEXT 40,135,\"2\",0,1,1,\"\"\r\nTEXT 200,160,\"1\",0,1,1,\"Gracias\"\r\nPRINT 1,0");
}

TEST_F(EtiquetaPeso, LosArchivosDeEtiquetaReemplazanLasIncorporadas) {
  // With no label file present, the built-in formats are offered.
  EXPECT_EQ(FormatosEtiquetaPeso(Carpeta()),
            QStringList({QStringLiteral("Etiqueta (ESC/POS)"), QStringLiteral("Etiqueta 64x32 mm (ZPL)"),
                         QStringLiteral("Etiqueta 64x32 mm (SPL)")}));

  // A file of another name takes width 20: four name lines; tokens become bytes.
  EscribirLabel(QStringLiteral("Mia"), "[char29]V[char66][char13]\n{LINEA1}|{LINEA2}|{LINEA3}|{LINEA4}\r\n{CODIGO} "
                                       "{TOTAL}\n");
  QDir().mkpath(CarpetaEtiquetasPeso(Carpeta()) + QStringLiteral("sub.lbl"));  // a folder is no label file
  // A single label file is enough to take the built-in formats off the list.
  EXPECT_EQ(FormatosEtiquetaPeso(Carpeta()), QStringList{QStringLiteral("Mia")});
  // [char29], V, [char66] and [char13] become the bytes 1D 56 42 0D. The file mixes \n and \r\n
  // line ends, and each line comes out ending in \r\n.
  EXPECT_EQ(Armar(Etiqueta(QStringLiteral("Mia"))),
            QByteArray::fromHex("1D56420D") + "\r\nQUESO DE MAQUINA |FETEADO EXTRA |CREMOSO DE LA CASA |POR KILO X\r\n" +
                kCodigo.toLatin1() + " " + Total().toLatin1() + "\r\n");

  // A file named as a built-in format keeps its width of 40.
  EscribirLabel(QStringLiteral("Etiqueta 64x32 mm (ZPL)"), "{LINEA1}|{LINEA2}");
  // The file's content replaces the built-in template, so no ZPL command is left; only the
  // wrapping at 40 still depends on the name.
  EXPECT_EQ(Armar(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (ZPL)"))),
            "QUESO DE MAQUINA FETEADO EXTRA CREMOSO |DE LA CASA POR KILO X\r\n");
  // Mia and the ZPL file; the folder sub.lbl is still not counted.
  EXPECT_EQ(FormatosEtiquetaPeso(Carpeta()).size(), 2);

  // A format whose file is gone and is not built in has nothing to print.
  EXPECT_EQ(Armar(Etiqueta(QStringLiteral("Otra"))), QByteArray());
  // The code is worked out even when there is no template to put it in.
  EXPECT_EQ(Codigo, kCodigo);
}

// A token without a number gives a zero byte, and one without its closing bracket stays as text.
// 321 is 256 + 65, so it gives 65, the letter A. The expected value with a zero inside needs its
// length spelled out, or it would end at the zero.
TEST_F(EtiquetaPeso, FichasDeBytes) {
  struct Caso {
    QByteArray linea, esperado;
  } casos[] = {
      {"[char29]V[char66][char13]", QByteArray::fromHex("1D56420D")},
      {"a[charX]b", QByteArray("a\0b", 3)},
      {"[char321]", QByteArray::fromHex("41")},  // the low eight bits
      {"[char]", QByteArray(1, '\0')},
      {"sin fichas [char", "sin fichas [char"},
      {"[char65", "[char65"},
  };
  for (const Caso& c : casos) EXPECT_EQ(ReemplazarCaracteres(c.linea), c.esperado) << c.linea.constData();

  // At most 500 tokens are replaced in one line: the 501st comes out as it was written.
  QByteArray quinientas;
  for (int i = 0; i < 500; ++i) quinientas += "[char65]";
  EXPECT_EQ(ReemplazarCaracteres(quinientas + "[char66]"), QByteArray(500, 'A') + "[char66]");
}

TEST_F(EtiquetaPeso, ElCodigoDeLaEtiqueta) {
  QString ultima = QStringLiteral("anterior");
  TEtiquetaPeso e = Etiqueta(QStringLiteral("Etiqueta (ESC/POS)"));

  e.TextoPeso = NormalizarSeparadorDecimal(QStringLiteral("0.016"));
  // 0.016 at 1000 is 16.00, written 01600. The comparison covers 12 digits and leaves out the
  // check digit.
  EXPECT_EQ(GenerarCodigoBarras(e, ultima).left(12), QStringLiteral("200012301600"));
  EXPECT_EQ(ultima, QStringLiteral("anterior"));
  e.TextoPeso = NormalizarSeparadorDecimal(QStringLiteral("0.015"));
  // At 0.015 there is no code, and the last code is forgotten.
  EXPECT_EQ(GenerarCodigoBarras(e, ultima), QString());
  EXPECT_EQ(ultima, QString());  // armed again
  ultima = QStringLiteral("anterior");
  e.HayProducto = false;
  e.TextoPeso = QStringLiteral("2");
  // Without a product there is no code either, but here the last code is kept: the weight of 2
  // does not count as an emptied scale.
  EXPECT_EQ(GenerarCodigoBarras(e, ultima), QString());
  EXPECT_EQ(ultima, QStringLiteral("anterior"));

  // A product without price cannot be coded by its amount, but by its weight.
  e = Etiqueta(QStringLiteral("Etiqueta (ESC/POS)"));
  // PrecioProducto is still 1000, so it is the row's price that decides.
  e.PrecioFila = 0;
  try {
    GenerarCodigoBarras(e, ultima);
    ADD_FAILURE() << "a product without price was coded";
  } catch (const Excepcion& x) {
    EXPECT_EQ(QString::fromUtf8(x.what()),
              QString::fromUtf8("El producto no tiene precio, y el codigo de barra se configuro para que utilice precio."));
  }
  CodeBarContiene = 1;
  // The same product without a price is accepted now: 0.750 kg is written as 00750.
  EXPECT_EQ(GenerarCodigoBarras(e, ultima).left(12), QStringLiteral("200012300750"));

  // The code scans back as the weight the label shows.
  const QString codigo = GenerarCodigoBarras(e, ultima);
  QString producto;
  Currency cantidad, importe;
  DecodificarCodigoPesable(codigo, producto, cantidad, importe);
  // The product comes back padded to five digits, not as the 123 that was typed.
  EXPECT_EQ(producto, QStringLiteral("00123"));
  EXPECT_EQ(cantidad, *Currency::DesdeTexto(QStringLiteral("0.75")));
}

TEST_F(EtiquetaPeso, LosNombresNoManejanLaImpresora) {
  // The name carries what each language could take for a command: quotes for TSPL, ^ and ~ for
  // ZPL, and control bytes for ESC/POS, where ESC followed by @ resets the printer. The accented
  // letters must survive all of it.
  const QString nombre = QString::fromUtf8("JAMÓN \"CRUDO\" ^XZ~JA PIÑA\x01\x1b@ DE LA CASA POR KILO");

  const QByteArray zpl = Armar(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (ZPL)"), nombre));
  const TTrabajoZPL t = DecodificarZPL(zpl);
  ASSERT_TRUE(t.Valido()) << t.Error.toStdString();
  // One label with fields: the ^XZ inside the name did not close it early.
  ASSERT_EQ(t.ConCampos().size(), 1);
  EXPECT_EQ(t.ConCampos()[0].Barras(), QStringList{kCodigo});
  // ZPL loses ^ and ~ and keeps the letters after them, so "^XZ~JA" prints as "XZJA". The quotes
  // mean nothing there and stay.
  EXPECT_EQ(t.ConCampos()[0].Textos(),
            QStringList({QString::fromUtf8("JAMÓN \"CRUDO\" XZJA PIÑA@ DE LA CASA "), QStringLiteral("POR KILO")}));
  // Each name line has an origin of its own.
  QStringList origenes;
  // Matches just the origins followed by ^FB, which leaves out the barcode's own ^FO.
  for (const auto& m : QRegularExpression(QStringLiteral("\\^FO(\\d+,\\d+)\\^FB")).globalMatch(QString::fromLatin1(zpl)))
    origenes << m.captured(1);
  EXPECT_EQ(origenes, QStringList({QStringLiteral("0,10"), QStringLiteral("0,45")}));

  // Every TSPL command line holds whole quoted strings: the name's quote cannot close one.
  const QByteArray tspl = Armar(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (SPL)"), nombre));
  // Between the outer quotes it accepts any character but a quote or a backslash, or the whole
  // sequence \["], which is how TSPL writes a quote inside a string.
  const QRegularExpression texto(QStringLiteral("^TEXT \\d+,\\d+,\"\\d\",0,1,1,\"((?:[^\"\\\\]|\\\\\\[\"\\])*)\"$"));
  int textos = 0;
  for (const QByteArray& l : tspl.split('\n')) {
    // Splitting at \n leaves the \r at the end, which would keep the pattern from reaching its
    // final quote.
    const QString linea = QString::fromUtf8(l).chopped(l.endsWith('\r') ? 1 : 0);
    if (!linea.startsWith(QStringLiteral("TEXT"))) continue;
    ++textos;
    EXPECT_TRUE(texto.match(linea).hasMatch()) << linea.toStdString();
  }
  // Three name lines and the footer; without this count, output with no TEXT line at all would
  // pass the loop.
  EXPECT_EQ(textos, 4);
  // ^ and ~ are plain characters in this language and are left alone; the quotes are rewritten and
  // the control bytes are gone.
  EXPECT_TRUE(tspl.contains(QString::fromUtf8("JAMÓN \\[\"]CRUDO\\[\"] ^XZ~JA PIÑA@").toUtf8()));

  // ESC/POS: the decoder reads the EAN-13 and the line, with no control byte of the name.
  const QJsonObject escpos = DecodificarEscPos(Armar(Etiqueta(QStringLiteral("Etiqueta (ESC/POS)"), nombre)));
  ASSERT_FALSE(escpos.contains(QStringLiteral("error"))) << escpos.value(QStringLiteral("error")).toString().toStdString();
  EXPECT_EQ(escpos.value(QStringLiteral("barras")).toArray().at(0).toArray().at(1).toString(), kCodigo);
  QStringList lineas;
  for (const QJsonValue& v : escpos.value(QStringLiteral("lineas")).toArray()) lineas << v.toArray().at(1).toString();
  EXPECT_TRUE(lineas.contains(QString::fromUtf8("JAMÓN \"CRUDO\" ^XZ~JA PIÑA@ DE LA CASA "))) << lineas.join('|').toStdString();
  EXPECT_TRUE(lineas.contains(QStringLiteral("  ") + Total())) << lineas.join('|').toStdString();
}

TEST_F(EtiquetaPeso, UnTrabajoCrudoPorEtiqueta) {
  std::unique_ptr<TImpresoraIPPPrueba> impresora;
  try {
    // The sample printer throws when it cannot be set up on the machine, and the test is then
    // skipped instead of failing.
    impresora = std::make_unique<TImpresoraIPPPrueba>(QStringLiteral("Balanza"));
  } catch (const std::exception& e) {
    GTEST_SKIP() << e.what();
  }
  QStringList estados;
  QString ultima;
  const auto estado = [&](const QString& t) { estados << t; };
  ASSERT_TRUE(ImprimirEtiqueta(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (ZPL)")), Carpeta(), impresora->Nombre(),
                               ultima, estado));
  // The status is blanked first and then shows the code, so a failed print does not leave the
  // previous label's code on view.
  EXPECT_EQ(estados, QStringList({QString(), QStringLiteral("Codigo: ") + kCodigo}));
  // The job reaches the printer on its own time, so the test waits for it before reading its
  // bytes.
  const QStringList trabajos = impresora->EsperarTrabajos(1);
  ASSERT_EQ(trabajos.size(), 1);
  const QByteArray bytes = impresora->Contenido(trabajos[0]);
  // The printer must receive exactly the bytes that were built, with no conversion on the way.
  EXPECT_EQ(bytes, Armar(Etiqueta(QStringLiteral("Etiqueta 64x32 mm (ZPL)"))));
  // Latin-1 maps each byte to one character, so the last label can be kept as text without losing
  // any.
  EXPECT_EQ(ultima, QString::fromLatin1(bytes));
  EXPECT_TRUE(Mensajes.isEmpty());

  // A barcode error and an unreadable label file show their error and send nothing.
  TEtiquetaPeso sinPrecio = Etiqueta(QStringLiteral("Etiqueta (ESC/POS)"));
  sinPrecio.PrecioFila = 0;
  // Emptied so that the check at the end shows that neither failed print stored a label as the
  // last one.
  ultima.clear();
  EXPECT_FALSE(ImprimirEtiqueta(sinPrecio, Carpeta(), impresora->Nombre(), ultima, estado));
  // A folder with the name of a label file exists but cannot be read as one. The format list skips
  // such a folder, whereas printing by that name must report it.
  QDir().mkpath(CarpetaEtiquetasPeso(Carpeta()) + QStringLiteral("Rota.lbl"));
  EXPECT_FALSE(ImprimirEtiqueta(Etiqueta(QStringLiteral("Rota")), Carpeta(), impresora->Nombre(), ultima, estado));
  ASSERT_EQ(Mensajes.size(), 2);
  EXPECT_TRUE(Mensajes[0].startsWith(QStringLiteral("Error: El producto no tiene precio")));
  EXPECT_TRUE(Mensajes[1].startsWith(QStringLiteral("Error: No se puede leer el archivo de etiqueta"))) << Mensajes[1].toStdString();
  EXPECT_EQ(ultima, QString());
  // Still the one job from the successful print.
  EXPECT_EQ(impresora->Trabajos().size(), 1);
}
