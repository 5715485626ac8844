// Barcode labels and the ESC/POS shelf label, read back the way the printers read them: ZPL
// through the field decoder of tests/support (escapes, character sets, Code 128 subsets, Code 39),
// TSPL by parsing each command's quoted strings, ESC/POS through tests/printing/decodificar_escpos.py.
// Nine products come from an in-memory table shaped like the product list's rows: 45-character
// names, one holding '"', '^', '~', '\', '_' and a control byte, one with letters outside ASCII,
// one without a barcode, a size mark, codes 123456789, 12345678 and "AB-12", prices in the
// thousands. Money is checked under both locales the suite runs in.
#include "catalog/uetiquetas.h"
#include "data/globales_balanza.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/memtable.h"
#include "tests/support/decodificador_zpl.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <optional>

namespace {

using L = TLenguajeEtiqueta;

// Source text of one product row. The strings are UTF-8 and SetUp decodes them as such; an empty
// EAN stands for a product without a barcode.
struct TFilaPrueba {
  const char* Codigo;
  const char* EAN;
  const char* Nombre;
  double Precio;
};

// Order matters, because tests pick products by index: 0 has the odd-length numeric code, 1 the
// special characters, 2 has no barcode and 3 starts with letters outside ASCII. In row 1 the blank
// after \x01 also ends the hexadecimal escape, which would otherwise take in a following A.
const TFilaPrueba kFilas[9] = {
    {"123456789", "7790001000011", "GALLETITAS DE AGUA CON SALVADO PAQUETE 300 GR", 1234.5},
    {"12345678", "7790001000028", "A\"B^C~D\\E_F\x01 ACEITE DE GIRASOL X 1,5 LITROS", 2500},
    {"AB-12", "", "REMERA ALGODON PEINADO T.42 AZUL MARINO LISAS", 10999.99},
    {"7", "7790001000035", "ÑANDÚ AMBAR CERVEZA ARTESANAL BOTELLA 500 CCS", 1850.25},
    {"1000", "7790001000042", "YERBA MATE SUAVE CON PALO TRADICIONAL 1 KG PQ", 4321},
    {"20001", "7790001000059", "DETERGENTE CONCENTRADO LIMON BIODEGRADABLE 75", 1100.1},
    {"300", "7790001000066", "FIDEOS TALLARINES AL HUEVO SEMOLADOS 500 GRAM", 1999.9},
    {"55", "7790001000073", "QUESO CREMOSO HORMA TROZADO AL VACIO POR KILO", 12500},
    {"4", "7790001000080", "JABON EN POLVO LAVADO A MANO BAJA ESPUMA 800G", 3000},
};

// The operator's foot text, with a tab and the characters that start ZPL commands.
const QString kPie = QStringLiteral("Gracias\t^~\\ \"vuelva\"");

QStringList LineasNombre(const QString& Nombre, int Ancho) {
  QStringList l = AjustarTextoAncho(Nombre, Ancho).split(QStringLiteral("\r\n"));
  while (l.size() < 4) l << QString();
  return l.mid(0, 4);
}

// What a printer shows of a text: control characters never, ZPL's command prefixes only in a
// field that carries them as hexadecimal escapes.
QString Visible(const QString& Texto, bool ConPrefijos = true) {
  QString r;
  for (const QChar c : Texto)
    if (c.unicode() >= 0x20 && (ConPrefijos || (c != QLatin1Char('^') && c != QLatin1Char('~')))) r += c;
  return r;
}

// Built with the application's own formatting, so the expected amount follows the locale in use.
QString Importe(double v) { return AgregarSimboloMoneda(FormatearImporte(v)); }

// The parameters of one TSPL command line: the command word, then each parameter, a quoted one
// with \["] read as '"'. Empty when the line does not parse: a quote left open, text after a
// closing quote, a quote inside an unquoted parameter.
std::optional<QStringList> ComandoTSPL(const QByteArray& Linea) {
  const qsizetype blanco = Linea.indexOf(' ');
  // A line without a blank, such as CLS, is a command with no parameters and comes back as a
  // single entry.
  if (blanco <= 0) return QStringList{QString::fromUtf8(Linea)};
  QStringList r{QString::fromUtf8(Linea.left(blanco))};
  qsizetype i = blanco + 1;
  // Each pass reads one parameter and stops at its comma or at the end of the line. For TEXT
  // 40,95,"2",0,1,1,"PAN" the result has eight entries: the word and seven parameters.
  while (true) {
    QByteArray p;
    if (i < Linea.size() && Linea[i] == '"') {
      ++i;
      while (true) {
        if (i >= Linea.size()) return std::nullopt;
        // The four bytes of the escape are consumed together. Taken one at a time, the quote in
        // the middle would be read as the closing one.
        if (Linea.mid(i, 4) == "\\[\"]") {
          p += '"';
          i += 4;
        } else if (Linea[i] == '"') {
          ++i;
          break;
        } else {
          p += Linea[i++];
        }
      }
      // After the closing quote the only thing accepted is a comma or the end of the line. Data
      // that closed its string early would leave text here and make the line fail.
      if (i < Linea.size() && Linea[i] != ',') return std::nullopt;
    } else {
      while (i < Linea.size() && Linea[i] != ',') {
        if (Linea[i] == '"') return std::nullopt;
        p += Linea[i++];
      }
    }
    // The bytes are decoded once the parameter is complete, so a letter of several UTF-8 bytes is
    // not split.
    r << QString::fromUtf8(p);
    // The end is tested before stepping over the comma, so a trailing comma yields one more,
    // empty, parameter.
    if (i >= Linea.size()) return r;
    ++i;
  }
}

// SetUp fills Lista from kFilas and converts each row into Productos, in the same order. Tests
// take products from that list, build a format with Formato, fill it with LlenarEtiquetas and
// decode the bytes to compare them with the source texts.
class Etiquetas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    // The product list's columns the labels read (sEAN beside EAN, as the list carries both).
    for (const char* c : {"Codigo", "EAN", "EAN2", "Nombre", "sEAN", "sEAN2"})
      Lista.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 100);
    Lista.AddFieldDef(QStringLiteral("Precio"), TTipoCampo::Flotante);
    // Together with Precio this gives the nine price columns; the rows below fill just the first
    // two.
    for (int i = 2; i <= 9; ++i) Lista.AddFieldDef(QStringLiteral("Precio%1").arg(i), TTipoCampo::Flotante);
    Lista.CreateTable();
    Lista.Open();
    for (const TFilaPrueba& f : kFilas) {
      Lista.Append();
      Lista.FieldByName(QStringLiteral("Codigo")).SetAsString(QString::fromUtf8(f.Codigo));
      Lista.FieldByName(QStringLiteral("EAN")).SetAsString(QString::fromUtf8(f.EAN));
      Lista.FieldByName(QStringLiteral("sEAN")).SetAsString(QString::fromUtf8(f.EAN));
      Lista.FieldByName(QStringLiteral("Nombre")).SetAsString(QString::fromUtf8(f.Nombre));
      Lista.FieldByName(QStringLiteral("Precio")).SetAsFloat(f.Precio);
      // The second price is twice the first, so a label that took its amount from the wrong list
      // would not match.
      Lista.FieldByName(QStringLiteral("Precio2")).SetAsFloat(f.Precio * 2);
      Lista.Post();
    }
    // ProductoEtiquetaDeFila reads the row the cursor is on, so the table is walked from the first
    // row once the rows are posted.
    for (Lista.First(); !Lista.Eof(); Lista.Next()) Productos << ProductoEtiquetaDeFila(Lista);
  }

  // Without a text, the name of the built-in format at that position is used. Positions past the
  // built-in ones belong to the operator's files, and there the test has to pass the file's name.
  TFormatoEtiqueta Formato(int Posicion, int Copias = 3, const QString& Texto = QString()) {
    return FormatoEtiqueta(Posicion, Texto.isEmpty() ? EtiquetasIncorporadas().value(Posicion) : Texto, Carpeta(),
                           Copias, kPie);
  }

  // Relative names such as sub/Otra.zpl work if the folder exists. The file is closed when f goes
  // out of scope, so its content is on disk when the helper returns.
  void EscribirArchivo(const QString& Nombre, const QByteArray& Contenido) {
    QFile f(QDir(Carpeta()).filePath(Nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Contenido);
  }

  // The ESC/POS bytes through the landed decoder: its lines and barcodes.
  QJsonObject DecodificarEscPos(const QByteArray& Bytes) {
    const QString ruta = QDir(Carpeta()).filePath(QStringLiteral("etiqueta.bin"));
    // Checks here are EXPECT because the function returns a value, and a fatal assertion needs a
    // void one.
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Bytes);
    // Closing flushes the buffered bytes before the other process opens the file.
    f.close();
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(MOSTROVA_FUENTES "/tests/printing/decodificar_escpos.py"),
                                        QStringLiteral("--archivo"), ruta});
    EXPECT_TRUE(p.waitForFinished(60000));
    // Output that is not JSON becomes an empty object with no "error" key. Callers therefore check
    // the number of lines too, and that is where such a run fails.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }

  TMemTable Lista;
  QList<TProductoEtiqueta> Productos;
};

// --- Safe texts ----------------------------------------------------------------------------------

TEST_F(Etiquetas, LosTextosSegurosNoDejanQueLosDatosManejenLaImpresora) {
  // One text with every kind of character the two languages treat differently: quote, caret,
  // tilde, backslash, control bytes and DEL.
  const QString t = QStringLiteral("a\"b^c~d\\e\x01\tf\x7f");
  // TSPL needs just the quote escaped, since it would close the string; caret, tilde and backslash
  // pass as they are. The control bytes and DEL disappear.
  EXPECT_EQ(TextoSeguroTSPL(t), QStringLiteral("a\\[\"]b^c~d\\ef"));
  // True means the field carries ^FH\, so the two command prefixes and the backslash itself are
  // written as hexadecimal escapes: '^' is \5E.
  EXPECT_EQ(TextoSeguroZPL(t, true), QStringLiteral("a\"b\\5Ec\\7Ed\\5Cef"));
  // Without ^FH there is no way to write the prefixes, so they are dropped, and the backslash is
  // ordinary text.
  EXPECT_EQ(TextoSeguroZPL(t, false), QStringLiteral("a\"bcd\\ef"));
}

// --- The decoder itself ------------------------------------------------------------------------

TEST_F(Etiquetas, ElDecodificadorZPLLeeLasReglasDelLenguajeYRechazaLoInvalido) {
  // Each job holds one field. In >;12345678>69 subset C reads the pairs 12 34 56 78 and >6 moves
  // to subset B for the odd 9. EAN-13 590123412345 weighs 17 + 3 x 22 = 83, so its check digit is
  // 7 and the version ending in 8 must fail. The same Ñ is written in three encodings, chosen by
  // ^CI28, ^CI0 and ^CI27. The literal with \x01 is split because the b after it is a hexadecimal
  // digit and would join the escape.
  struct {
    const char* Trabajo;
    TCampoZPL::TTipo Tipo;
    const char* Datos;  // nullptr: the job must fail
  } casos[] = {
      {"^XA^BCN^FD>;12345678>69^FS^XZ", TCampoZPL::Code128, "123456789"},
      {"^XA^BC^FD>:A><B^FS^XZ", TCampoZPL::Code128, "A>B"},
      {"^XA^BC^FDab-1^FS^XZ", TCampoZPL::Code128, "ab-1"},  // subset B without a start code
      {"^XA^BC^FD>9AB>5123456^FS^XZ", TCampoZPL::Code128, "AB123456"},
      {"^XA^B3N^FDAB-12 $/+%.^FS^XZ", TCampoZPL::Code39, "AB-12 $/+%."},
      {"^XA^BEN^FD590123412345^FS^XZ", TCampoZPL::EAN13, "5901234123457"},
      {"^XA^FH\\^CI28^FDa\\5Eb\\7E\\5C\xc3\x91^FS^XZ", TCampoZPL::Texto, "a^b~\\Ñ"},
      {"^XA^FH^FDa_5Fb\\^FS^XZ", TCampoZPL::Texto, "a_b\\"},
      {"^XA^CI0^FD\xa5\x82^FS^XZ", TCampoZPL::Texto, "Ñé"},
      {"^XA^CI27^FD\xd1\x80^FS^XZ", TCampoZPL::Texto, "Ñ€"},
      {"^XA^BC^FD>;123^FS^XZ", TCampoZPL::Code128, nullptr},   // an odd digit in subset C
      {"^XA^BC^FD>;12AB^FS^XZ", TCampoZPL::Code128, nullptr},  // letters in subset C
      {"^XA^BC^FD>9ab^FS^XZ", TCampoZPL::Code128, nullptr},    // lower case in subset A
      {"^XA^BC^FD12>:3^FS^XZ", TCampoZPL::Code128, nullptr},   // a start code inside
      {"^XA^BC^FD>6AB^FS^XZ", TCampoZPL::Code128, nullptr},    // ">6" where B is current
      {"^XA^BC^FDAB>^FS^XZ", TCampoZPL::Code128, nullptr},
      {"^XA^B3^FDab^FS^XZ", TCampoZPL::Code39, nullptr},
      {"^XA^B3^FD>6AB^FS^XZ", TCampoZPL::Code39, nullptr},
      {"^XA^BE^FD5901234123458^FS^XZ", TCampoZPL::EAN13, nullptr},  // wrong check digit
      {"^XA^BE^FD12345678^FS^XZ", TCampoZPL::EAN13, nullptr},
      {"^XA^FH\\^FDa\\5^FS^XZ", TCampoZPL::Texto, nullptr},
      {"^XA^FDa~b^FS^XZ", TCampoZPL::Texto, nullptr},
      {"^XA^FDa\x01"
       "b^FS^XZ",
       TCampoZPL::Texto, nullptr},
      {"^XA^FDabc^XZ", TCampoZPL::Texto, nullptr},
      {"^XA^FDabc^FS", TCampoZPL::Texto, nullptr},
      {"^XA^BQN^FDabc^FS^XZ", TCampoZPL::Texto, nullptr},
  };
  for (const auto& c : casos) {
    const TTrabajoZPL t = DecodificarZPL(QByteArray(c.Trabajo));
    // A null Datos marks a job the decoder has to refuse; which message it gives is not compared.
    if (!c.Datos) {
      EXPECT_FALSE(t.Valido()) << c.Trabajo;
      continue;
    }
    // Fatal checks, because the lines below index the first label and its first field.
    ASSERT_TRUE(t.Valido()) << c.Trabajo << ": " << t.Error.toStdString();
    ASSERT_EQ(t.Etiquetas.size(), 1) << c.Trabajo;
    ASSERT_EQ(t.Etiquetas[0].Campos.size(), 1) << c.Trabajo;
    EXPECT_EQ(t.Etiquetas[0].Campos[0].Tipo, c.Tipo) << c.Trabajo;
    EXPECT_EQ(t.Etiquetas[0].Campos[0].Datos, QString::fromUtf8(c.Datos)) << c.Trabajo;
  }
  // Three labels: one with four copies, one holding nothing but printer settings, and a plain one.
  // ConCampos leaves out the second, which has no fields. The line breaks between commands must
  // not count as data.
  const TTrabajoZPL dos = DecodificarZPL("^XA^PQ4\r\n^FDuno^FS^XZ\r\n^XA~SD15^JUS^XZ^XA^FDdos^FS^XZ");
  ASSERT_TRUE(dos.Valido()) << dos.Error.toStdString();
  ASSERT_EQ(dos.Etiquetas.size(), 3);
  EXPECT_EQ(dos.Etiquetas[0].Copias, 4);
  EXPECT_EQ(dos.ConCampos().size(), 2);
}

// --- Every raw format, nine products, three copies ----------------------------------------------

TEST_F(Etiquetas, CadaFormatoCrudoSeLeeConLosCodigosYLasLineasDeCadaProducto) {
  // Text fields by what fills them, in order; B the barcodes per label; R products per label.
  struct TCaso {
    // Position in the built-in list. The positions missing from the table are sheet formats, which
    // have a test of their own below.
    int Pos;
    L Lenguaje;
    int Ancho;
    const char* Textos;
    int B = 1;
    int R = 1;
  };
  // L1 to L4 are lines of the wrapped name, PIE the foot text, TALLE the size taken from the name
  // and BLANCO a single blank. An empty string means a label with no text fields. A repeated L1 is
  // the double label, which prints the same name on both halves.
  const TCaso casos[] = {
      {0, L::EscPos, 20, "L1 BLANCO"},
      {5, L::TSPL, 20, "L1 L2 PIE"},
      {6, L::TSPL, 20, "L1 L2 L3 L4 PIE"},
      {7, L::TSPL, 40, "L1 L2 L3 PIE"},
      {8, L::TSPL, 40, "L1 L2 L3 PIE"},
      {9, L::ZPL, 20, "L1"},
      {10, L::ZPL, 20, "L1 L2 L3 L4 PIE"},
      {11, L::ZPL, 40, "L1 L2 L3 PIE"},
      {12, L::ZPL, 40, "L1 L2 L3 L4 PIE"},
      {13, L::ZPL, 40, "L1 L2 L3"},
      {14, L::ZPL, 40, "L1 L1", 2},
      {15, L::ZPL, 40, "L1 L1", 2},
      {17, L::ZPL, 28, "L1 TALLE"},
      {18, L::ZPL, 20, "L1"},
      {19, L::ZPL, 20, "L1 L2"},
      {20, L::ZPL, 20, "L1 L2 PIE"},
      {21, L::ZPL, 20, ""},
      {22, L::ZPL, 20, "PRECIO"},
      {23, L::ZPL, 20, "L1 PRECIO CODIGO PIE", 1, 3},
      {24, L::ZPL, 20, "L1"},
  };
  // Label sizes of the TSPL formats, indexed by position minus 5, so they must stay in the order
  // of positions 5 to 8.
  const QString tamanos[] = {QStringLiteral("38 mm,20 mm"), QStringLiteral("38 mm,35 mm"),
                             QStringLiteral("58 mm,30 mm"), QStringLiteral("63 mm,32 mm")};
  // By product code, then by barcode over the products that have one (the one without is its own
  // case below); a label row of several products always prints the product codes.
  QList<TProductoEtiqueta> conEAN = Productos;
  // Index 2 is the product with an empty EAN, leaving eight products for the barcode run.
  conEAN.removeAt(2);
  const struct {
    TCodigoEtiqueta Codigo;
    QList<TProductoEtiqueta> Lista;
  } corridas[] = {{TCodigoEtiqueta::Producto, Productos}, {TCodigoEtiqueta::Barras, conEAN}};
  for (const auto& corrida : corridas)
    for (const TCaso& c : casos) {
      SCOPED_TRACE(QStringLiteral("formato %1, código %2").arg(c.Pos).arg(int(corrida.Codigo)).toStdString());
      const QList<TProductoEtiqueta>& productos = corrida.Lista;
      const int N = int(productos.size());
      // The code expected in the barcode of product k. A row of several products prints the
      // product code even in the barcode run.
      const auto elegido = [&](int k) {
        return corrida.Codigo == TCodigoEtiqueta::Producto || c.R > 1 ? productos[k].Codigo : productos[k].EAN;
      };
      const TFormatoEtiqueta f = Formato(c.Pos);
      ASSERT_EQ(f.Lenguaje, c.Lenguaje);
      ASSERT_EQ(f.Ancho, c.Ancho);
      const QList<QByteArray> etiquetas = LlenarEtiquetas(f, productos, corrida.Codigo, 3);
      // Rounds up: at three per label, nine products take (9 + 2) / 3 = 3 labels, and eight take
      // 10 / 3 = 3 as well, the last with one place unused.
      ASSERT_EQ(etiquetas.size(), (N + c.R - 1) / c.R);
      const QStringList fichas = QString::fromLatin1(c.Textos).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // The texts one product puts on its label, before the language drops what it cannot print.
      const auto esperado = [&](int k, const QString& ficha) -> QString {
        // Past the last product the place prints empty texts, but its foot remains, because that
        // text does not depend on a product.
        if (k >= productos.size()) return ficha == QStringLiteral("PIE") ? kPie : QString();
        const TProductoEtiqueta& p = productos[k];
        const QStringList l = LineasNombre(p.Nombre, c.Ancho);
        // The digit after L is the line number from 1, so L2 reads entry 1.
        if (ficha.startsWith(QLatin1Char('L'))) return l[ficha.mid(1).toInt() - 1];
        if (ficha == QStringLiteral("PIE")) return kPie;
        if (ficha == QStringLiteral("TALLE")) return ExtraerTalle(p.Nombre);
        if (ficha == QStringLiteral("PRECIO")) return Importe(p.Precios[0]);
        if (ficha == QStringLiteral("CODIGO")) return p.Codigo;
        // Reached by BLANCO, the one word not handled above.
        return QStringLiteral(" ");
      };

      if (c.Lenguaje == L::EscPos) {
        // The labels are joined into one job, so a command left unfinished by one label would
        // upset the reading of the next.
        const QJsonObject d = DecodificarEscPos(etiquetas.join());
        ASSERT_FALSE(d.contains(QStringLiteral("error"))) << d.value(QStringLiteral("error")).toString().toStdString();
        const QJsonArray barras = d.value(QStringLiteral("barras")).toArray(),
                         lineas = d.value(QStringLiteral("lineas")).toArray();
        ASSERT_EQ(barras.size(), N);
        ASSERT_EQ(lineas.size(), N * 3);
        for (int k = 0; k < N; ++k) {
          EXPECT_EQ(barras[k].toArray()[1].toString(), elegido(k));
          // ESC/POS gives '^' and '~' no special meaning, so they are expected in the text and
          // just the control byte is missing.
          EXPECT_EQ(lineas[3 * k].toArray()[1].toString(), Visible(esperado(k, QStringLiteral("L1"))));
          EXPECT_EQ(lineas[3 * k + 1].toArray()[1].toString(), QStringLiteral(" "));
          EXPECT_EQ(lineas[3 * k + 2].toArray()[0].toString(), QStringLiteral("CUT"));
        }
        continue;
      }

      if (c.Lenguaje == L::TSPL) {
        for (int k = 0; k < N; ++k) {
          SCOPED_TRACE(k);
          // Splitting at LF leaves the CR at the end of each piece, where the loop checks it and
          // removes it before parsing.
          const QList<QByteArray> lineas = etiquetas[k].split('\n');
          QStringList textos, barras, otras;
          for (qsizetype i = 0; i < lineas.size(); ++i) {
            QByteArray linea = lineas[i];
            // Every line ends with CR LF but the last one.
            ASSERT_EQ(linea.endsWith('\r'), i + 1 < lineas.size()) << linea.constData();
            linea.chop(linea.endsWith('\r') ? 1 : 0);
            const auto cmd = ComandoTSPL(linea);
            ASSERT_TRUE(cmd) << linea.constData();
            if (cmd->at(0) == QStringLiteral("TEXT")) {
              // The command word and seven parameters; the text is the last one. A quote or comma
              // leaking out of the data would change this count.
              ASSERT_EQ(cmd->size(), 8) << linea.constData();
              textos << cmd->last();
            } else if (cmd->at(0) == QStringLiteral("BARCODE")) {
              // The command word and nine parameters, with the code last.
              ASSERT_EQ(cmd->size(), 10) << linea.constData();
              barras << cmd->last();
            } else {
              // Anything else is kept whole and compared as a list, so an extra or misplaced
              // command fails the test.
              otras << QString::fromUtf8(linea);
            }
          }
          EXPECT_EQ(barras, QStringList{elegido(k)});
          QStringList quiero;
          for (const QString& ficha : fichas) quiero << Visible(esperado(k, ficha));
          EXPECT_EQ(textos, quiero);
          // One copy per product, whatever the copies asked.
          EXPECT_EQ(otras, (QStringList{QStringLiteral("SIZE ") + tamanos[c.Pos - 5], QStringLiteral("CLS"),
                                        QStringLiteral("PRINT 1,0")}));
        }
        continue;
      }

      // ZPL: every label alone, then the whole job as the printer receives it.
      const TTrabajoZPL todo = DecodificarZPL(etiquetas.join());
      ASSERT_TRUE(todo.Valido()) << todo.Error.toStdString();
      ASSERT_EQ(todo.ConCampos().size(), etiquetas.size());
      for (qsizetype e = 0; e < etiquetas.size(); ++e) {
        SCOPED_TRACE(e);
        const TTrabajoZPL t = DecodificarZPL(etiquetas[e]);
        ASSERT_TRUE(t.Valido()) << t.Error.toStdString() << "\n" << etiquetas[e].constData();
        ASSERT_EQ(t.ConCampos().size(), 1);
        const TEtiquetaZPL et = t.ConCampos()[0];
        // Format 22 prints one copy although three are asked for; the rest take the number given.
        EXPECT_EQ(et.Copias, c.Pos == 22 ? 1 : 3);
        QStringList barras, quiero, textos;
        for (int i = 0; i < c.R; ++i) {
          // Places count across labels: with three per label, place 1 of label 2 is product 7.
          // Places beyond the last product expect an empty barcode.
          const int k = int(e) * c.R + i;
          // The double label repeats the same code, once per half.
          for (int b = 0; b < c.B; ++b) barras << (k < N ? elegido(k) : QString());
        }
        EXPECT_EQ(et.Barras(), barras);
        // Walks the label's fields in order and skips the barcodes. The field itself is needed,
        // not just its text, because its FH flag decides what can be expected.
        int campo = 0;
        for (int i = 0; i < c.R; ++i)
          for (const QString& ficha : fichas) {
            while (campo < et.Campos.size() && et.Campos[campo].Tipo != TCampoZPL::Texto) ++campo;
            ASSERT_LT(campo, et.Campos.size());
            // A field with ^FH shows '^' and '~' again after decoding; in a field without it they
            // were dropped.
            quiero << Visible(esperado(int(e) * c.R + i, ficha), et.Campos[campo].FH);
            textos << et.Campos[campo++].Datos;
          }
        EXPECT_EQ(textos, quiero);
      }
    }
}

// --- The cases of the formats one by one --------------------------------------------------------

TEST_F(Etiquetas, TresAlAnchoLlenaLasPosicionesYDejaVaciasLasQueFaltan) {
  const TFormatoEtiqueta f = Formato(23);
  const QList<QByteArray> tres = LlenarEtiquetas(f, Productos.mid(0, 3), TCodigoEtiqueta::Producto, 1);
  ASSERT_EQ(tres.size(), 1);
  const QList<QByteArray> cuatro = LlenarEtiquetas(f, Productos.mid(0, 4), TCodigoEtiqueta::Producto, 1);
  ASSERT_EQ(cuatro.size(), 2);
  // The second label holds the fourth product alone, with two places unused.
  const TTrabajoZPL t = DecodificarZPL(cuatro[1]);
  ASSERT_TRUE(t.Valido()) << t.Error.toStdString();
  const TEtiquetaZPL e = t.ConCampos().value(0);
  // Unused places still decode as barcodes, with empty data.
  EXPECT_EQ(e.Barras(), (QStringList{QStringLiteral("7"), QString(), QString()}));
  const QString pie = Visible(kPie);
  // Four texts per place: name, price, code and foot. The name breaks after 20 characters and
  // keeps the blank at the break.
  EXPECT_EQ(e.Textos(), (QStringList{QStringLiteral("ÑANDÚ AMBAR CERVEZA "), Importe(1850.25), QStringLiteral("7"), pie,
                                     QString(), QString(), QString(), pie, QString(), QString(), QString(), pie}));
  // The barcode starts in subset B with the code as data, the price carries its own symbol.
  EXPECT_TRUE(tres[0].contains("^FD>:123456789^FS")) << tres[0].constData();
  EXPECT_FALSE(tres[0].contains("$ ")) << tres[0].constData();
  const QString precio =
      SeparadorDecimal() == QLatin1Char(',') ? QStringLiteral("$1.234,50") : QStringLiteral("$1,234.50");
  // Entry 1 is the price of the first place.
  EXPECT_EQ(DecodificarZPL(tres[0]).ConCampos().value(0).Textos().value(1), precio);
}

TEST_F(Etiquetas, UnNombreDe45CaracteresLlenaTresLineasAVeinte) {
  const TTrabajoZPL t =
      DecodificarZPL(LlenarEtiquetas(Formato(10), Productos.mid(0, 1), TCodigoEtiqueta::Producto, 1).value(0));
  ASSERT_TRUE(t.Valido()) << t.Error.toStdString();
  // The breaks fall at whole words and each line keeps its final blank: 19 + 20 + 6 = 45
  // characters. "CON" would have taken the first line to 22. The fourth line stays empty, and the
  // foot loses its prefixes because this format writes it without ^FH.
  EXPECT_EQ(t.ConCampos().value(0).Textos(),
            (QStringList{QStringLiteral("GALLETITAS DE AGUA "), QStringLiteral("CON SALVADO PAQUETE "),
                         QStringLiteral("300 GR"), QString(), Visible(kPie, false)}));
}

TEST_F(Etiquetas, SinCodigoDeBarrasQuedaElMarcadorYElCode128Vacio) {
  // Asked for by barcode, this product has nothing to put in the label.
  const QList<TProductoEtiqueta> sinEAN = {Productos[2]};
  const QByteArray b = LlenarEtiquetas(Formato(10), sinEAN, TCodigoEtiqueta::Barras, 1).value(0);
  EXPECT_TRUE(b.contains("^BC10,10^BC^FD{CODIGO}^FS")) << b.constData();
  const QByteArray e = LlenarEtiquetas(Formato(14), sinEAN, TCodigoEtiqueta::Barras, 1).value(0);
  // The double template opens subset C itself, so with no code that start is all that remains,
  // once per half.
  EXPECT_EQ(e.count("^FD>;^FS"), 2) << e.constData();
  // The other codes are the ones asked for.
  const TTrabajoZPL ean =
      DecodificarZPL(LlenarEtiquetas(Formato(9), Productos.mid(0, 2), TCodigoEtiqueta::Barras, 1).join());
  ASSERT_TRUE(ean.Valido()) << ean.Error.toStdString();
  // The second label carries the barcode of the second product, not its code 12345678.
  EXPECT_EQ(ean.ConCampos().value(1).Barras(), QStringList{QStringLiteral("7790001000028")});
}

TEST_F(Etiquetas, ElCode128DeLaEtiquetaDobleSeLeeComoElCodigo) {
  // The text that follows the template's own >; start. An even run of digits stays in subset C, an
  // odd one sends its last digit through >6, and a single digit or a code with other characters
  // changes to subset B at once.
  struct {
    const char* Codigo;
    const char* Texto128;
  } casos[] = {
      {"123456789", "12345678>69"}, {"12345678", "12345678"}, {"7", ">67"}, {"AB-12", ">6AB-12"}, {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Codigo128Etiqueta(QString::fromLatin1(c.Codigo)), QString::fromLatin1(c.Texto128)) << c.Codigo;
  // Through the template that opens subset C, including a code that holds '>' and a command prefix.
  for (const char* codigo : {"123456789", "12345678", "7", "AB-12", "A>B^1", "9>"}) {
    TProductoEtiqueta p;
    p.Codigo = QString::fromLatin1(codigo);
    p.Nombre = QStringLiteral("PAN");
    const QByteArray b = LlenarEtiquetas(Formato(14), {p}, TCodigoEtiqueta::Producto, 1).value(0);
    const TTrabajoZPL t = DecodificarZPL(b);
    ASSERT_TRUE(t.Valido()) << codigo << ": " << t.Error.toStdString() << "\n" << b.constData();
    // The barcode field has no ^FH, so "A>B^1" reads back as "A>B1": the caret is dropped, while
    // '>' must survive through its own escape.
    const QString sinPrefijos = Visible(p.Codigo, false);
    EXPECT_EQ(t.ConCampos().value(0).Barras(), (QStringList{sinPrefijos, sinPrefijos})) << codigo;
  }
}

TEST_F(Etiquetas, LasCopiasVanEnLosZPLQueLasTomanYLosDemasImprimenUnaVez) {
  // The copies go at the start of this format and, in the double label below, in its closing line.
  const QByteArray b = LlenarEtiquetas(Formato(10, 3), Productos.mid(0, 1), TCodigoEtiqueta::Producto, 3).value(0);
  EXPECT_TRUE(b.startsWith("^XA\r\n^PQ3\r\n")) << b.constData();
  const QByteArray e = LlenarEtiquetas(Formato(14, 3), Productos.mid(0, 1), TCodigoEtiqueta::Producto, 3).value(0);
  EXPECT_TRUE(e.endsWith("\r\n^PQ3,0,1,Y^XZ")) << e.constData();
  // Nine labels and not 27: in TSPL and ESC/POS the copies asked for do not multiply the jobs.
  EXPECT_EQ(LlenarEtiquetas(Formato(5, 3), Productos, TCodigoEtiqueta::Producto, 3).size(), 9);
  EXPECT_EQ(LlenarEtiquetas(Formato(0, 3), Productos, TCodigoEtiqueta::Producto, 3).size(), 9);
  // Fewer than one copy is one.
  EXPECT_TRUE(
      LlenarEtiquetas(Formato(9, 0), Productos.mid(0, 1), TCodigoEtiqueta::Producto, 0).value(0).contains("^PQ1\r\n"));
}

TEST_F(Etiquetas, LasPlantillasByteAByte) {
  TProductoEtiqueta p;
  p.Codigo = QStringLiteral("123456789");
  p.Nombre = QStringLiteral("PAN LACTAL");
  // An empty format text is enough here, since a built-in format is chosen by its position. The
  // foot is a parameter because its escaping is compared in several formats.
  const auto una = [&](int Pos, const QString& Pie) {
    return LlenarEtiquetas(FormatoEtiqueta(Pos, QString(), Carpeta(), 3, Pie), {p}, TCodigoEtiqueta::Producto, 3)
        .value(0);
  };
  // The explicit length 18 covers nine command bytes and nine digits. The literal is split so that
  // \x06 does not take in the digit 1, and the NUL that ends the barcode data is added apart
  // because a C string would stop there.
  EXPECT_EQ(una(0, kPie), QByteArray("\x1D\x48\x02\x1D\x68\x50\x1D\x6B\x06"
                                     "123456789",
                                     18) +
                              QByteArray(1, '\0') + "\r\nPAN LACTAL\r\n \r\n\x1D\x56\x42\x0D\x0A");
  // The name fits in one line, so the second TEXT command is still sent, with an empty string.
  EXPECT_EQ(una(5, QStringLiteral("Gracias")),
            QByteArray("SIZE 38 mm,20 mm\r\nCLS\r\nBARCODE 40,10,\"128M\",48,1,0,2,2,\"123456789\"\r\n"
                       "TEXT 40,95,\"2\",0,1,1,\"PAN LACTAL\"\r\nTEXT 40,115,\"2\",0,1,1,\"\"\r\n"
                       "TEXT 100,140,\"1\",0,1,1,\"Gracias\"\r\nPRINT 1,0"));
  // The name is sent as UTF-8 between ^CI28 and ^CI27, so the character set is put back after the
  // field. The barcode starts in subset B with >: and keeps its digits unpaired.
  EXPECT_EQ(una(9, kPie),
            QByteArray("^XA\r\n^PQ3\r\n^PW304\r\n^LL160\r\n^LS0\r\n^BY2,3,60^FT42,118^BCN,,Y,N\r\n"
                       "^FH\\^FD>:123456789^FS\r\n^FT21,51^A0N,28,33^FH\\^CI28^FDPAN LACTAL^FS^CI27\r\n^XZ"));
  // Here the template starts in subset C and the nine digits take the form checked in the previous
  // Code 128 test. The copies close the label.
  EXPECT_EQ(una(14, kPie),
            QByteArray("^XA\r\n^MMT\r\n^PW639\r\n^LL0176\r\n^LS0\r\n^FT600,126^A0I,25,24^FH\\^FDPAN LACTAL^FS\r\n"
                       "^FT270,126^A0I,25,24^FH\\^FDPAN LACTAL^FS\r\n^BY2,3,32^FT589,63^BCI,,Y,N\r\n"
                       "^FD>;12345678>69^FS\r\n^BY2,3,32^FT269,63^BCI,,Y,N\r\n^FD>;12345678>69^FS\r\n"
                       "^PQ3,0,1,Y^XZ"));
  // Code 39 takes the code as it is.
  EXPECT_TRUE(una(13, kPie).contains("^B3I,N,,Y,N\r\n^FD123456789^FS\r\n"));
  // The foot text in each language's safe form.
  EXPECT_TRUE(una(5, kPie).contains("\"Gracias^~\\ \\[\"]vuelva\\[\"]\"\r\nPRINT 1,0"));
  // This foot field has no ^FH, so the prefixes are missing and the backslash is sent as it is.
  EXPECT_TRUE(una(10, kPie).contains("^FO100,170^A0,10^FDGracias\\ \"vuelva\"^FS\r\n^XZ"));
  // This one declares ^FH\, so the same three characters arrive as escapes and nothing but the tab
  // is lost.
  EXPECT_TRUE(una(23, kPie).contains("^FT64,152^A0N,9,12^FH\\^FDGracias\\5E\\7E\\5C \"vuelva\"^FS\r\n"));
}

TEST_F(Etiquetas, LosFormatosDelOperadorSeListanYSeImprimenComoEstanEscritos) {
  // The operator's file, with an accented comment and ^FH without an indicator ('_').
  const QByteArray archivo =
      "^XA\r\n^FX G\xc3\xb3ndola\r\n{COPIAS}\r\n^FO10,10^BCN,50,Y,N^FD{CODIGO}^FS\r\n"
      "^FO10,80^A0N,20,20^FH^FD{LINEA1}^FS\r\n^FO10,110^A0N,20,20^FD{LINEA2}^FS\r\n"
      "^FO10,140^A0N,20,20^FD{PRECIO}^FS\r\n^XZ\r\n";
  // Written in reverse alphabetical order, so the listing below shows that the names come sorted.
  EscribirArchivo(QStringLiteral("Estante.zpl"), archivo);
  EscribirArchivo(QStringLiteral("Borrada.zpl"), "^XA^XZ");
  // Neither another extension nor a file inside a subfolder may reach the list.
  EscribirArchivo(QStringLiteral("nota.txt"), "x");
  QDir(Carpeta()).mkdir(QStringLiteral("sub"));
  EscribirArchivo(QStringLiteral("sub/Otra.zpl"), "^XA^XZ");
  const QStringList lista = CargarEtiquetasPersonalizadas(Carpeta());
  // The operator's formats follow the built-in ones, named by file without the extension.
  ASSERT_EQ(lista.size(), kEtiquetasIncorporadas + 2);
  EXPECT_EQ(lista.mid(0, kEtiquetasIncorporadas), EtiquetasIncorporadas());
  EXPECT_EQ(lista.mid(kEtiquetasIncorporadas), (QStringList{QStringLiteral("Borrada"), QStringLiteral("Estante")}));

  // Position 27 is the second of the operator's files, after Borrada at 26.
  const TFormatoEtiqueta f = Formato(27, 2, QStringLiteral("Estante"));
  EXPECT_EQ(f.Lenguaje, L::ZPL);
  EXPECT_EQ(f.Ancho, 20);
  const QList<QByteArray> e = LlenarEtiquetas(f, Productos, TCodigoEtiqueta::Producto, 2);
  ASSERT_EQ(e.size(), 9);
  // The placeholders are replaced and the rest stays byte for byte, including the UTF-8 accent in
  // the comment. {COPIAS} becomes a whole ^PQ command, not just the number.
  EXPECT_TRUE(e[1].startsWith("^XA\r\n^FX G\xc3\xb3ndola\r\n^PQ2\r\n^FO10,10^BCN,50,Y,N^FD12345678^FS\r\n"))
      << e[1].constData();
  for (int k = 0; k < 9; ++k) {
    const TTrabajoZPL t = DecodificarZPL(e[k]);
    ASSERT_TRUE(t.Valido()) << k << ": " << t.Error.toStdString() << "\n" << e[k].constData();
    const QStringList l = LineasNombre(Productos[k].Nombre, 20);
    EXPECT_EQ(t.ConCampos().value(0).Copias, 2);
    EXPECT_EQ(t.ConCampos().value(0).Barras(), QStringList{Productos[k].Codigo});
    // The first line's field has ^FH, so its prefixes survive; the second has none. Product 1 also
    // holds '_', the indicator when ^FH names no other, so its name reads back correctly only if
    // that character is escaped too.
    EXPECT_EQ(t.ConCampos().value(0).Textos(),
              (QStringList{Visible(l[0]), Visible(l[1], false), Importe(Productos[k].Precios[0])}));
  }

  // A format whose file is gone prints as TSPL 38x20.
  QFile::remove(QDir(Carpeta()).filePath(QStringLiteral("Borrada.zpl")));
  // The name and position are still those of the list, as when a file disappears after the list
  // was loaded.
  const TFormatoEtiqueta ida = Formato(26, 2, QStringLiteral("Borrada"));
  EXPECT_EQ(ida.Lenguaje, L::TSPL);
  EXPECT_EQ(ida.Plantilla, Formato(5, 2).Plantilla);
}

TEST_F(Etiquetas, LosFormatosDeHojaNoLlenanTextos) {
  const struct {
    int Pos;
    const char* Reporte;
  } casos[] = {{1, "precios30b"},
               {2, "barrasA4autoadhesivo480x254"},
               {3, "barrasA4autoadhesivo380x212"},
               {4, "precios3"},
               {16, "talles"},
               {25, "barrasA4autoadhesivo480x254sinnombre"}};
  for (const auto& c : casos) {
    const TFormatoEtiqueta f = Formato(c.Pos);
    EXPECT_TRUE(EsFormatoReporte(c.Pos));
    EXPECT_EQ(f.Lenguaje, L::Reporte);
    EXPECT_EQ(f.Reporte, QString::fromLatin1(c.Reporte));
    // A sheet format carries a report name in place of a template, so filling it gives no raw
    // labels.
    EXPECT_TRUE(LlenarEtiquetas(f, Productos, TCodigoEtiqueta::Producto, 1).isEmpty());
  }
}

TEST_F(Etiquetas, ElProductoDeLaFilaTomaLasColumnasQueLaListaTenga) {
  // The list of an older database: EAN without sEAN, prices up to Precio7.
  TMemTable vieja;
  for (const char* c : {"Codigo", "EAN", "EAN2", "Nombre"})
    vieja.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 100);
  for (const char* c : {"Precio", "Precio2", "Precio7"})
    vieja.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Flotante);
  vieja.CreateTable();
  vieja.Open();
  vieja.Append();
  vieja.FieldByName(QStringLiteral("Codigo")).SetAsString(QStringLiteral("42"));
  vieja.FieldByName(QStringLiteral("EAN")).SetAsString(QStringLiteral("7790001000011"));
  vieja.FieldByName(QStringLiteral("EAN2")).SetAsString(QStringLiteral("12"));
  vieja.FieldByName(QStringLiteral("Nombre")).SetAsString(QStringLiteral("PAN"));
  vieja.FieldByName(QStringLiteral("Precio")).SetAsFloat(10);
  // Precio2 exists but gets no value, while Precio3 and others are not columns at all. Both cases
  // must end as zero.
  vieja.FieldByName(QStringLiteral("Precio7")).SetAsFloat(70);
  vieja.Post();
  const TProductoEtiqueta p = ProductoEtiquetaDeFila(vieja);
  EXPECT_EQ(p.Codigo, QStringLiteral("42"));
  EXPECT_EQ(p.EAN, QStringLiteral("7790001000011"));
  EXPECT_EQ(p.EAN2, QStringLiteral("12"));
  EXPECT_EQ(p.Nombre, QStringLiteral("PAN"));
  // Entry i is price list i + 1, so Precio7 lands at index 6.
  const double precios[9] = {10, 0, 0, 0, 0, 0, 70, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(p.Precios[i], precios[i]) << i;
  // {PRECIO_7} and a missing {PRECIO_9} through a label of the operator.
  EscribirArchivo(QStringLiteral("Listas.zpl"), "^XA^FD{PRECIO_7}^FS^FD{PRECIO_9}^FS^FD{TALLE}^FS^XZ");
  // The template has no code placeholder, so asking for the second barcode has no effect on these
  // texts.
  const TTrabajoZPL t = DecodificarZPL(
      LlenarEtiquetas(Formato(26, 1, QStringLiteral("Listas")), {p}, TCodigoEtiqueta::Barras2, 1).value(0));
  ASSERT_TRUE(t.Valido()) << t.Error.toStdString();
  // A missing price prints as a formatted zero, and the name PAN has no size mark, so {TALLE} is
  // empty.
  EXPECT_EQ(t.ConCampos().value(0).Textos(), (QStringList{Importe(70), Importe(0), QString()}));
}

// --- The shelf label -----------------------------------------------------------------------------

TEST_F(Etiquetas, LaEtiquetaDe35mmByteAByteConDosLineasDelNombre) {
  // The name wraps at 23: the first line has 21 characters with its blank, the second 22, and "PQ"
  // would bring that one to 24. It falls on a third line, which the label does not print.
  const QByteArray b = EtiquetaPrecioEscPos(QStringLiteral("YERBA MATE SUAVE CON PALO TRADICIONAL 1 KG PQ"), 1234.5);
  const QByteArray precio = SeparadorDecimal() == QLatin1Char(',') ? "$1.234,50" : "$1,234.50";
  // The lengths 9 and 3 are given because those commands end in a zero byte, where a plain C
  // string would stop.
  EXPECT_EQ(b, QByteArray("\x1D\x21\x10\x1B\x61\x31\x1B\x45\x00", 9) +
                   "YERBA MATE SUAVE CON \r\nPALO TRADICIONAL 1 KG \r\n" + QByteArray("\x1D\x21\x00", 3) +
                   "\r\n\x1D\x21\x10\x1B\x45\x01  " + precio + "  \r\n" + QByteArray("\x1D\x21\x00", 3) +
                   "\x1B\x61\x30\r\n\x1D\x56\x42\x0D\x0A");

  // Nine labels in one job read back: two name lines each (the second empty for a short name),
  // the data's control byte dropped, the price in bold double width, the cut.
  QByteArray trabajo;
  for (const TProductoEtiqueta& p : Productos) trabajo += EtiquetaPrecioEscPos(p.Nombre, p.Precios[0]);
  trabajo += EtiquetaPrecioEscPos(QStringLiteral("PAN"), 5);
  const QJsonObject d = DecodificarEscPos(trabajo);
  ASSERT_FALSE(d.contains(QStringLiteral("error"))) << d.value(QStringLiteral("error")).toString().toStdString();
  const QJsonArray lineas = d.value(QStringLiteral("lineas")).toArray();
  ASSERT_EQ(lineas.size(), 10 * 6);
  for (int k = 0; k < 10; ++k) {
    const QString nombre = k < 9 ? Productos[k].Nombre : QStringLiteral("PAN");
    // The added empty entry makes l[1] exist for PAN, which wraps to a single line.
    const QStringList l = AjustarTextoAncho(nombre, 23).split(QStringLiteral("\r\n")) << QString();
    const auto linea = [&](int i) { return lineas[6 * k + i].toArray(); };
    EXPECT_EQ(linea(0)[1].toString(), Visible(l[0])) << k;
    EXPECT_EQ(linea(1)[1].toString(), Visible(l[1])) << k;
    // The style tag follows the commands sent: centred, bold off, double width. The price line
    // differs in having bold on.
    EXPECT_EQ(linea(0)[0].toString(), QStringLiteral("C-D"));
    EXPECT_EQ(linea(3)[0].toString(), QStringLiteral("CBD"));
    EXPECT_EQ(linea(3)[1].toString(),
              QStringLiteral("  ") + Importe(k < 9 ? Productos[k].Precios[0] : 5) + QStringLiteral("  "));
    EXPECT_EQ(linea(5)[0].toString(), QStringLiteral("CUT"));
  }
}

}  // namespace
