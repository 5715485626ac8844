// The spreadsheet reader over files LibreOffice made from the CSV files beside them
// (tests/settings/planillas/), over files our own writers make, and over damaged, cut and hostile
// files.

#include "settings/uimportar.h"
#include "settings/uservicios.h"

#include "data/globales_textos.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

namespace {

const QString kPlanillas = QStringLiteral(MOSTROVA_FUENTES "/tests/settings/planillas/");
const char* const kFormatos[] = {"xls", "xlsx", "ods"};

// A row as short texts: "t:" a text, "n:" a number, "-" a blank cell.
QStringList Celdas(const std::vector<TCeldaPlanilla>& fila) {
  QStringList r;
  for (const TCeldaPlanilla& c : fila) {
    switch (c.Tipo) {
      case TCeldaPlanilla::TTipo::Vacia: r << QStringLiteral("-"); break;
      case TCeldaPlanilla::TTipo::Texto: r << QStringLiteral("t:") + c.Texto; break;
      case TCeldaPlanilla::TTipo::Numero: r << QStringLiteral("n:") + TextoCeldaPlanilla(c); break;
      case TCeldaPlanilla::TTipo::FechaHora: r << QStringLiteral("f:") + c.Fecha.toString(Qt::ISODate); break;
    }
  }
  return r;
}

std::vector<QStringList> Filas(const TPlanilla& p) {
  std::vector<QStringList> r;
  for (const auto& f : p.Filas) r.push_back(Celdas(f));
  return r;
}

// The message of the Excepcion the read raises; empty (and a failure) when it raises none.
QString ErrorAlLeer(const QString& archivo) {
  try {
    LeerPlanillaDeArchivo(archivo);
  } catch (const Excepcion& e) {
    return e.Mensaje();
  }
  ADD_FAILURE() << "se leyó sin error: " << archivo.toStdString();
  return {};
}

class Importar : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    carpeta = Carpeta() + QStringLiteral("/planillas/");
    QDir().mkpath(carpeta);
  }
  void TearDown() override {
    // Reading a spreadsheet logs nothing of its content; in particular nothing that looks like a
    // credential.
    for (const auto& canal : m_canal)
      for (const QString& t : canal->Textos())
        for (const char* secreto : {"token", "clave", "secret", "password"})
          EXPECT_FALSE(t.contains(QLatin1String(secreto), Qt::CaseInsensitive)) << t.toStdString();
    RestablecerSeparadoresRegionales();
    EntornoDatos::TearDown();
  }

  // A zip written by our own zip writer, with the given entries.
  QString Zip(const QString& nombre, const std::vector<std::pair<QString, QByteArray>>& entradas) {
    std::vector<TEntradaZip> e;
    for (const auto& [n, datos] : entradas) e.push_back({n, false, [datos](QIODevice& d) { d.write(datos); }});
    const QString archivo = carpeta + nombre;
    EscribirZip(archivo, e);
    return archivo;
  }

  // An OpenDocument file whose first table holds the given rows' XML.
  QString Ods(const QString& nombre, const QByteArray& filas) {
    return Zip(nombre,
               {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
                {QStringLiteral("content.xml"),
                 R"(<?xml version="1.0" encoding="UTF-8"?>)"
                 R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
                 R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
                 R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet>)"
                 R"(<table:table table:name="Primera">)" +
                     filas +
                     R"(</table:table><table:table table:name="Segunda"><table:table-row><table:table-cell )"
                     R"(office:value-type="string"><text:p>otra hoja</text:p></table:table-cell></table:table-row>)"
                     R"(</table:table></office:spreadsheet></office:body></office:document-content>)"}});
  }

  QString carpeta;
};

// --- The LibreOffice files ------------------------------------------------------------------

TEST_F(Importar, CadaFormatoDaSusTextosYNumeros) {
  // Codes typed as digits are numbers in every format; "2,5" was typed as a text; the blank code
  // of row 6 stays a blank cell in its place.
  const std::vector<QStringList> esperadas = {
      {"n:1001", "n:3", "t:entero"},
      {"t:A-100", "t:2,5", "t:texto con coma"},
      {"t:zz-no-existe", "n:4", "t:desconocido"},
      {"t:b-200", "n:1.5", "t:decimal"},
      {"-", "n:7", "t:sin codigo"},
      {"n:1003", "n:9", "t:despues del vacio"},
  };
  for (const char* ext : kFormatos) {
    SCOPED_TRACE(ext);
    const TPlanilla p = LeerPlanillaDeArchivo(kPlanillas + QStringLiteral("codigo_cantidad.") + QLatin1String(ext));
    EXPECT_EQ(p.Encabezados, (QStringList{"CODIGO", "cantidad", "Nota"}));
    EXPECT_EQ(Filas(p), esperadas);
  }
}

TEST_F(Importar, EncabezadosConAcentosYSimbolosTalCual) {
  // The header rules of an import compare these texts: accents and asterisks must come through
  // unchanged from every format (the Excel 97 file keeps its own code page).
  struct Caso {
    const char* archivo;
    QStringList encabezados;
    std::vector<QStringList> filas;
  };
  const Caso casos[] = {
      {"asterisco_stock", {"* codigo", "stock"}, {{"t:A-100", "n:2"}}},
      {"acento", {"Código", "Stock_Físico"}, {{"t:A-100", "n:2"}}},
      {"dos_codigos",
       {"codigo", "Cantidad", "*codigo", "Stock_Físico"},
       {{"t:IZQ-1", "n:1", "t:A-100", "n:6"}, {"t:IZQ-2", "n:2", "t:b-200", "n:8"}}},
  };
  for (const Caso& c : casos) {
    for (const char* ext : kFormatos) {
      SCOPED_TRACE(std::string(c.archivo) + "." + ext);
      const TPlanilla p =
          LeerPlanillaDeArchivo(kPlanillas + QLatin1String(c.archivo) + QLatin1Char('.') + QLatin1String(ext));
      EXPECT_EQ(p.Encabezados, c.encabezados);
      EXPECT_EQ(Filas(p), c.filas);
    }
  }
}

TEST_F(Importar, FilasYColumnasRepetidasEnSuLugar) {
  // LibreOffice writes the three blank columns once with a repeat count, the two blank rows as
  // one repeated row and the four 7s of the last row as one repeated cell; the other formats
  // write them out. All read alike: blank rows in between stay, so a row's index is its place.
  const std::vector<QStringList> esperadas = {
      {"t:A-100", "-", "-", "-", "n:5"},
      {"t:A-100", "-", "-", "-", "n:5"},
      {"t:A-100", "-", "-", "-", "n:5"},
      {},
      {},
      {"t:b-200", "n:7", "n:7", "n:7", "n:7"},
  };
  for (const char* ext : kFormatos) {
    SCOPED_TRACE(ext);
    const TPlanilla p = LeerPlanillaDeArchivo(kPlanillas + QStringLiteral("repetidas.") + QLatin1String(ext));
    EXPECT_EQ(p.Encabezados, (QStringList{"CODIGO", "", "", "", "cantidad"}));
    EXPECT_EQ(Filas(p), esperadas);
  }
}

// --- Limits ---------------------------------------------------------------------------------

TEST_F(Importar, RepeticionesSinFinSeCortanEnElLimite) {
  // The empty rest of a sheet comes as a row repeated a million times and a cell repeated to the
  // last column: the counts stop at 101 columns and 100,001 rows, and only the first table counts.
  const QString archivo =
      Ods(QStringLiteral("sin_fin.ods"),
          R"(<table:table-column table:number-columns-repeated="16384"/>)"
          R"(<table:table-row><table:table-cell table:number-columns-repeated="16384" office:value-type="string">)"
          R"(<text:p>CODIGO</text:p></table:table-cell></table:table-row>)"
          R"(<table:table-row table:number-rows-repeated="1048575"><table:table-cell office:value-type="float" )"
          R"(office:value="2.5"><text:p>2,5</text:p></table:table-cell><table:table-cell )"
          R"(table:number-columns-repeated="16383"/></table:table-row>)");
  const TPlanilla p = LeerPlanillaDeArchivo(archivo);
  EXPECT_EQ(p.Encabezados.size(), kMaxColumnasImportar);
  EXPECT_EQ(p.Encabezados.last(), QStringLiteral("CODIGO"));
  ASSERT_EQ(p.Filas.size(), size_t(kMaxFilasImportar - 1));
  EXPECT_EQ(Celdas(p.Filas.front()), QStringList{"n:2.5"});
  EXPECT_EQ(Celdas(p.Filas.back()), QStringList{"n:2.5"});
}

TEST_F(Importar, NadaMasAllaDeLaColumna101NiDeLaFila100001) {
  // Written by our own writers: 105 columns of headers, a data cell in column 103 that must not
  // come back, and (in the two zip formats) four rows more than are read. Excel 97 holds at most
  // 65,536 rows, so there only the columns are cut.
  TPlanilla escrita;
  for (int c = 1; c <= 105; ++c) escrita.Encabezados << QStringLiteral("C%1").arg(c);
  auto Fila = [](double v) {
    TCeldaPlanilla n;
    n.Tipo = TCeldaPlanilla::TTipo::Numero;
    n.Numero = v;
    return std::vector<TCeldaPlanilla>{n};
  };
  escrita.Filas.push_back(Fila(1));
  escrita.Filas.back().resize(103);
  escrita.Filas.back()[102] = Fila(99).front();
  for (int f = 2; f <= 1000; ++f) escrita.Filas.push_back(Fila(f));
  {
    const QString xls = carpeta + QStringLiteral("anchas.xls");
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(LibroXls(escrita));
    f.close();
    const TPlanilla p = LeerPlanillaDeArchivo(xls);
    EXPECT_EQ(p.Encabezados.size(), kMaxColumnasImportar);
    EXPECT_EQ(p.Encabezados.last(), QStringLiteral("C101"));
    ASSERT_EQ(p.Filas.size(), 1000u);
    EXPECT_EQ(Celdas(p.Filas.front()), QStringList{"n:1"});
  }
  for (int f = 1001; f <= kMaxFilasImportar + 3; ++f) escrita.Filas.push_back(Fila(f));
  for (const char* ext : {"xlsx", "ods"}) {
    SCOPED_TRACE(ext);
    const QString archivo = carpeta + QStringLiteral("largas.") + QLatin1String(ext);
    if (QLatin1String(ext) == QLatin1String("xlsx")) EscribirXlsx(escrita, archivo);
    else EscribirOds(escrita, archivo);
    const TPlanilla p = LeerPlanillaDeArchivo(archivo);
    EXPECT_EQ(p.Encabezados.size(), kMaxColumnasImportar);
    EXPECT_EQ(p.Encabezados.last(), QStringLiteral("C101"));
    ASSERT_EQ(p.Filas.size(), size_t(kMaxFilasImportar - 1));
    EXPECT_EQ(Celdas(p.Filas.front()), QStringList{"n:1"});
    EXPECT_EQ(Celdas(p.Filas.back()), QStringList{QStringLiteral("n:%1").arg(kMaxFilasImportar - 1)});
  }
}

// --- Our own exports ------------------------------------------------------------------------

TEST_F(Importar, LoQueExportamosSeLeeDeVuelta) {
  TMemTable t;
  t.AddFieldDef(QStringLiteral("*Codigo"), TTipoCampo::Texto, 20);
  t.AddFieldDef(QStringLiteral("Cantidad"), TTipoCampo::Flotante);
  t.AddFieldDef(QStringLiteral("Nota"), TTipoCampo::Texto, 40);
  t.CreateTable();
  t.Open();
  t.AgregarFila({QStringLiteral("A-100"), 2.5, QStringLiteral("Línea 1\nLínea 2")});
  t.AgregarFila({QStringLiteral("1001"), -0.1, QVariant()});
  t.AgregarFila({QVariant(), 3, QStringLiteral("Café \"Molido\", ½ kg")});
  const std::vector<QStringList> esperadas = {
      {"t:A-100", "n:2.5", "t:Línea 1\nLínea 2"},
      {"t:1001", "n:-0.1"},
      {"-", "n:3", "t:Café \"Molido\", ½ kg"},
  };
  for (const char* ext : kFormatos) {
    SCOPED_TRACE(ext);
    const QString archivo = carpeta + QStringLiteral("exportada.") + QLatin1String(ext);
    ExportarDataSetAPlanilla(t, archivo, {});
    const TPlanilla p = LeerPlanillaDeArchivo(archivo);
    EXPECT_EQ(p.Encabezados, (QStringList{"*Codigo", "Cantidad", "Nota"}));
    EXPECT_EQ(Filas(p), esperadas);
  }
}

// --- Files that are not read ----------------------------------------------------------------

TEST_F(Importar, ArchivosQueNoSeLeenDicenPorQue) {
  const QString roto = Ods(QStringLiteral("rota.ods"), R"(<table:table-row><table:table-cell)");
  const QString sinHoja = Zip(QStringLiteral("sin_hoja.ods"),
                              {{QStringLiteral("content.xml"), R"(<?xml version="1.0"?><office:document-content )"
                                                               R"(xmlns:office="urn:oasis:names:tc:opendocument:)"
                                                               R"(xmlns:office:1.0"/>)"}});
  const QString textoFaltante =
      Zip(QStringLiteral("texto_faltante.xlsx"),
          {{QStringLiteral("xl/workbook.xml"),
            R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
            R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
            R"(<sheet name="H" sheetId="1" r:id="rId7"/></sheets></workbook>)"},
           {QStringLiteral("xl/_rels/workbook.xml.rels"),
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship )"
            R"(Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" )"
            R"(Target="/xl/hojas/../worksheets/h.xml"/></Relationships>)"},
           {QStringLiteral("xl/worksheets/h.xml"),
            R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
            R"(<c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)"}});
  const QString noZip = carpeta + QStringLiteral("texto.xlsx");
  {
    QFile f(noZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CODIGO,cantidad\n");
  }
  const QString conClave = Zip(QStringLiteral("con_clave.ods"),
                               {{QStringLiteral("META-INF/manifest.xml"),
                                 R"(<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:)"
                                 R"(manifest:1.0"><manifest:file-entry manifest:full-path="content.xml">)"
                                 R"(<manifest:encryption-data/></manifest:file-entry></manifest:manifest>)"},
                                {QStringLiteral("content.xml"), QByteArray(64, '\x9c')}});
  // Excel keeps a workbook saved with a password in the Excel 97 container.
  const QString compuesto = carpeta + QStringLiteral("compuesto.xlsx");
  {
    QFile f(compuesto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(LibroXls(TPlanilla{{QStringLiteral("CODIGO")}, {}}));
  }
  struct Caso {
    QString archivo;
    QString mensaje;  // the whole message, or its start when it ends in "("
  };
  const QString danada = QStringLiteral("La planilla %1 está dañada o incompleta, o no es un archivo %2 (");
  const Caso casos[] = {
      // Cut short: the zip formats lose their index at the end, the Excel 97 file its sectors.
      {kPlanillas + QStringLiteral("truncada.xlsx"),
       danada.arg(kPlanillas + QStringLiteral("truncada.xlsx"), QStringLiteral("Excel 2007")) +
           QStringLiteral("no se puede abrir como archivo comprimido)")},
      {kPlanillas + QStringLiteral("truncada.ods"),
       danada.arg(kPlanillas + QStringLiteral("truncada.ods"), QStringLiteral("OpenDocument")) +
           QStringLiteral("no se puede abrir como archivo comprimido)")},
      {kPlanillas + QStringLiteral("truncada.xls"),
       danada.arg(kPlanillas + QStringLiteral("truncada.xls"), QStringLiteral("Excel 97-2003")) +
           QStringLiteral("su contenedor no se puede leer, código -8)")},
      // A whole zip whose content stops in the middle of a cell.
      {roto, danada.arg(roto, QStringLiteral("OpenDocument")) + QStringLiteral("content.xml, línea 1)")},
      {sinHoja, QStringLiteral("La planilla %1 no tiene hojas").arg(sinHoja)},
      {conClave,
       QStringLiteral("La planilla %1 está protegida con contraseña: guárdela sin ella para importarla").arg(conClave)},
      {compuesto, QStringLiteral("La planilla %1 está protegida con contraseña o es un archivo Excel 97-2003: guárdela "
                                 "como Excel 2007 sin contraseña para importarla")
                      .arg(compuesto)},
      // The sheet is found through its relation (climbing back into the package is fine), but
      // the text it points to is not there.
      {textoFaltante, danada.arg(textoFaltante, QStringLiteral("Excel 2007")) +
                          QStringLiteral("xl/worksheets/h.xml: falta el texto 0)")},
      {noZip,
       danada.arg(noZip, QStringLiteral("Excel 2007")) + QStringLiteral("no se puede abrir como archivo comprimido)")},
      // One entry climbing out of the folder, or starting at the root, refuses the whole file.
      {kPlanillas + QStringLiteral("entrada_padre.xlsx"),
       QStringLiteral("La planilla %1 no se importa: contiene un archivo con un nombre no permitido (../fuera.txt)")
           .arg(kPlanillas + QStringLiteral("entrada_padre.xlsx"))},
      {kPlanillas + QStringLiteral("entrada_absoluta.ods"),
       QStringLiteral("La planilla %1 no se importa: contiene un archivo con un nombre no permitido (/tmp/fuera.txt)")
           .arg(kPlanillas + QStringLiteral("entrada_absoluta.ods"))},
      {carpeta + QStringLiteral("no_existe.xlsx"),
       QStringLiteral("No se encontró la planilla %1").arg(carpeta + QStringLiteral("no_existe.xlsx"))},
      {carpeta + QStringLiteral("no_existe.xls"),
       QStringLiteral("No se encontró la planilla %1").arg(carpeta + QStringLiteral("no_existe.xls"))},
      {kPlanillas + QStringLiteral("codigo_cantidad.csv"),
       QStringLiteral("La planilla %1 no se puede leer: solo se importan archivos .xls, .xlsx y .ods")
           .arg(kPlanillas + QStringLiteral("codigo_cantidad.csv"))},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.archivo.toStdString());
    const QString mensaje = ErrorAlLeer(c.archivo);
    if (c.mensaje.endsWith(QLatin1Char('('))) EXPECT_TRUE(mensaje.startsWith(c.mensaje)) << mensaje.toStdString();
    else EXPECT_EQ(mensaje, c.mensaje);
  }
}

TEST_F(Importar, SoloLaPrimeraHojaPorSuRelacion) {
  // The workbook lists its sheets in its own order; the first one is found through its relation,
  // whatever its part is called, and the texts come from the shared list the relations name.
  const QString archivo = Zip(
      QStringLiteral("dos_hojas.xlsx"),
      {{QStringLiteral("_rels/.rels"),
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship )"
        R"(Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" )"
        R"(Target="libro/principal.xml"/></Relationships>)"},
       {QStringLiteral("libro/principal.xml"),
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Stock" sheetId="2" rel:id="rId2"/><sheet name="Otra" sheetId="1" rel:id="rId1"/>)"
        R"(</sheets></workbook>)"},
       {QStringLiteral("libro/_rels/principal.xml.rels"),
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheet1.xml"/>)"
        R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="sheet2.xml"/>)"
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="textos.xml"/>)"
        R"(<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="http://127.0.0.1/x" TargetMode="External"/>)"
        R"(</Relationships>)"},
       {QStringLiteral("libro/textos.xml"),
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>CODIGO</t></si>)"
        R"(<si><r><t>can</t></r><r><rPr><b/></rPr><t>tidad</t></r><rPh><t>フリガナ</t></rPh></si></sst>)"},
       {QStringLiteral("libro/sheet1.xml"),
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1">)"
        R"(<c r="A1" t="inlineStr"><is><t>otra hoja</t></is></c></row></sheetData></worksheet>)"},
       {QStringLiteral("libro/sheet2.xml"),
        // Every kind of cell; references left out count on from the last one.
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t xml:space="preserve"> A-100 </t></is></c><c r="B2"><v>2.5</v></c>)"
        R"(<c t="b"><v>1</v></c><c t="str"><f>B2&amp;"x"</f><v>2.5x</v></c><c t="e"><v>#DIV/0!</v></c>)"
        R"(<c t="n"><v>1E3</v></c><c r="H2" s="1"/><c r="I2"><v>+2.5e-1</v></c></row>)"
        R"(<row r="4"><c r="b4" t="b"><v>0</v></c></row></sheetData></worksheet>)"}});
  const TPlanilla p = LeerPlanillaDeArchivo(archivo);
  EXPECT_EQ(p.Encabezados, (QStringList{"CODIGO", "cantidad"}));
  EXPECT_EQ(Filas(p), (std::vector<QStringList>{
                          {"t: A-100 ", "n:2.5", "n:1", "t:2.5x", "t:#DIV/0!", "n:1000", "-", "-", "n:0.25"},
                          {},
                          {"-", "n:0"},
                      }));
}

TEST_F(Importar, CeldasDeOpenDocumentPorSuTipo) {
  // The value a cell holds, not the text it shows ("10 %", "VERDADERO"); a comment is no part of
  // the cell's text; rows inside a group count in their place; a merged-over cell keeps its
  // column.
  const QString archivo = Ods(
      QStringLiteral("tipos.ods"),
      R"(<table:table-header-rows><table:table-row><table:table-cell office:value-type="string"><text:p>CODIGO)"
      R"(</text:p></table:table-cell></table:table-row></table:table-header-rows>)"
      R"(<table:table-row-group><table:table-row>)"
      R"(<table:table-cell office:value-type="string"><office:annotation><text:p>no es parte</text:p>)"
      R"(</office:annotation><text:p>A<text:s text:c="2"/>B<text:span>C</text:span><text:tab/>D</text:p>)"
      R"(<text:p>E</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="percentage" office:value="0.1"><text:p>10 %</text:p></table:table-cell>)"
      R"(<table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>VERDADERO</text:p>)"
      R"(</table:table-cell><table:covered-table-cell/>)"
      R"(<table:table-cell office:value-type="date" office:date-value="2026-12-30"><text:p>30/12/26</text:p>)"
      R"(</table:table-cell><table:table-cell office:value-type="currency" office:value="-3.5">)"
      R"(<text:p>-$ 3,50</text:p></table:table-cell></table:table-row></table:table-row-group>)");
  const TPlanilla p = LeerPlanillaDeArchivo(archivo);
  EXPECT_EQ(p.Encabezados, QStringList{"CODIGO"});
  EXPECT_EQ(Filas(p), (std::vector<QStringList>{{"t:A  BC\tD\nE", "n:0.1", "n:1", "-", "t:2026-12-30", "n:-3.5"}}));
}

// --- Cells as an import reads them ----------------------------------------------------------

TEST_F(Importar, CeldaComoTextoYComoNumero) {
  EstablecerSeparadoresRegionales({QLatin1Char(','), QLatin1Char('.'), QLatin1Char('/'), QLatin1Char(':')});
  auto Texto = [](const char* t) {
    TCeldaPlanilla c;
    c.Tipo = TCeldaPlanilla::TTipo::Texto;
    c.Texto = QString::fromUtf8(t);
    return c;
  };
  auto Numero = [](double v) {
    TCeldaPlanilla c;
    c.Tipo = TCeldaPlanilla::TTipo::Numero;
    c.Numero = v;
    return c;
  };
  struct Caso {
    TCeldaPlanilla celda;
    const char* texto;
    double numero;  // with -1 as the default
  };
  const Caso casos[] = {
      {Numero(7790001234567), "7790001234567", 7790001234567},
      {Numero(100000), "100000", 100000},
      {Numero(0.0001), "0.0001", 0.0001},
      {Numero(2.5), "2.5", 2.5},
      {Texto(" 2,5 "), " 2,5 ", 2.5},
      {Texto("1.234,5"), "1.234,5", 1234.5},
      {Texto("dos"), "dos", -1},
      {Texto(""), "", -1},
      {TCeldaPlanilla(), "", -1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(TextoCeldaPlanilla(c.celda), QString::fromUtf8(c.texto));
    EXPECT_EQ(NumeroCeldaPlanilla(c.celda, -1), c.numero);
  }
  const std::vector<TCeldaPlanilla> fila = {Texto("a")};
  EXPECT_EQ(CeldaDeFila(fila, 0).Texto, QStringLiteral("a"));
  EXPECT_EQ(CeldaDeFila(fila, 5).Tipo, TCeldaPlanilla::TTipo::Vacia);
  EXPECT_EQ(CeldaDeFila(fila, -1).Tipo, TCeldaPlanilla::TTipo::Vacia);
}

}  // namespace
