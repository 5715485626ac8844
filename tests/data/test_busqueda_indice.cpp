// The typed product search over the products loaded from a real encrypted database: the rows it
// finds, in their order, are those of the plain scan (every row tested by the filter's compiled
// expressions), for a table of queries, after a partial refresh and after a reload.
#include "tests/support/entorno.h"

#include "data/globales.h"
#include "data/globales_busqueda.h"
#include "data/globales_indices.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "platform/memtable_filtro.h"

#include <random>

namespace {

class BusquedaIndice : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    bNoVerProductosConPrecioCero = false;
    iListaDePreciosActual = 1;
    iListaDePreciosPredeterminada = 0;
    Ejecutar("CREATE TABLE Productos (id TEXT(36) NOT NULL, sCodProducto TEXT(20), sNombre TEXT(80), sTipoProducto TEXT(1),"
             " bActivo TEXT(1), rPrecioU REAL, rPrecioU2 REAL, rStock REAL, sEan TEXT(20), sEan2 TEXT(20), sEan3 TEXT(20),"
             " sEan4 TEXT(20), sEan5 TEXT(20), DeletedOn TEXT(24))");
    Ejecutar("CREATE TABLE Productosextendido (id TEXT(36), idProductoExtendido TEXT(36), sTipoExtendido TEXT(1),"
             " bActivo TEXT(1), DeletedOn TEXT(24))");
    const QStringList palabras = {"Coca", "cola", "COLA", "Pepsi", "ñandú", "Ñandú", "ÑANDU", "café", "Cafe", "con", "leche",
                                  "Agua", "mineral", "de", "la", "O'Brien", "1.5L", "500g", "jamón", "Jamon", "crudo",
                                  "pingüino", "Straße", "Müsli", "100%", "*oferta*", "x|y", "#1", "Ça", "€uro"};
    std::mt19937 azar(11);
    QStringList filas;
    for (int i = 0; i < 1500; ++i) {
      QString nombre;
      for (int k = 0, n = int(azar() % 4) + 1; k < n; ++k) nombre += (k ? " " : "") + palabras[int(azar() % palabras.size())];
      const QString codigo = i % 7 == 0 ? QStringLiteral("00%1").arg(i) : QString::number(i);
      const QString ean = i % 5 ? QStringLiteral("'779%1'").arg(i, 10, 10, QLatin1Char('0')) : QStringLiteral("NULL");
      const QString ean2 = i % 11 == 0 ? QStringLiteral("'%1'").arg(i * 37) : QStringLiteral("NULL");
      const char* tipo = i % 13 == 0 ? "I" : (i % 17 == 0 ? "S" : "P");
      filas << QStringLiteral("('p%1', '%2', %3, '%4', '%5', %6, %7, 1, %8, %9, NULL, NULL, %10, %11)")
                   .arg(i)
                   .arg(codigo, QuotedStr(nombre), tipo, i % 19 == 0 ? "F" : "T")
                   .arg(i % 9 == 0 ? 0 : i % 50)
                   .arg(i % 4 == 0 ? 0 : 3)
                   .arg(ean, ean2, i % 97 == 0 ? QStringLiteral("'7790001000014'") : QStringLiteral("NULL"),
                        i % 300 == 299 ? QStringLiteral("'2024-01-01T00:00:00.000Z'") : QStringLiteral("NULL"));
    }
    Ejecutar("INSERT INTO Productos VALUES " + filas.join(", "));
    ASSERT_TRUE(CreaEstructura("Productos", m_productos));
    ASSERT_TRUE(RecargarTablaEnMemoria("Productos", &m_productos));
  }
  void TearDown() override {
    bNoVerProductosConPrecioCero = false;
    iListaDePreciosActual = 1;
    EntornoDatos::TearDown();
  }

  // The codes the sale screen's fallback filter shows for the text, in the list's order.
  QStringList Encontrados(const QString& texto) {
    m_productos.SetFilter(FiltroDeLaVenta(texto));
    m_productos.SetFiltered(true);
    QStringList r;
    for (m_productos.First(); !m_productos.Eof(); m_productos.Next()) r << m_productos.FieldByName("id").AsString();
    m_productos.SetFiltered(false);
    return r;
  }
  // The same filter tested on every row, in table order, by the compiled expressions alone.
  QStringList Recorrido(const QString& texto, bool sinMayusculas) {
    m_productos.SetFiltered(false);
    TFiltroMemoria f(FiltroDeLaVenta(texto));
    f.Resolver([&](const QString& n) { return m_productos.IndiceCampo(n); });
    const int id = m_productos.IndiceCampo("id");
    QStringList r;
    std::vector<QVariant> valores(size_t(m_productos.FieldCount()));
    for (int fila = 0; fila < m_productos.RecordCount(); ++fila) {
      for (int c = 0; c < m_productos.FieldCount(); ++c) valores[size_t(c)] = m_productos.ValorEnFila(fila, c);
      if (f.EvaluarConExpresiones(valores, sinMayusculas)) r << valores[size_t(id)].toString();
    }
    return r;
  }
  static QString FiltroDeLaVenta(const QString& texto) {
    const QString filtro = ArmarFiltroBusquedaProductos(texto);
    return filtro.trimmed().isEmpty() ? QStringLiteral(" sTipoProducto <> 'I'") : filtro + QStringLiteral(" AND sTipoProducto <> 'I'");
  }

  // Every query of the table, both with and without regard to letter case; the number of
  // queries that found something, so a fixture that finds nothing cannot pass unnoticed.
  int CompararConsultas() {
    // Words, partial words, accents and "ñ" in both cases, codes with and without leading zeros,
    // barcodes with a right and a wrong check digit, the code patterns ("12%", and the "#" and
    // "*" forms of the product field: "12#" looks up "12*", "2*coca cola" looks up "coca cola"),
    // typed quotes, blanks, the "|" and the other characters the filter treats on its own.
    const QStringList consultas = {
        "coca cola", "coca  cola", "COLA", "col", "a", "de la", "ñandú", "Ñandu", "ÑANDÚ", "nandu", "café", "cafe", "CAFÉ",
        "jamon crudo", "jamón", "pingüino", "PINGÜINO", "strasse", "straße", "müsli", "MÜSLI", "ça", "ÇA", "€uro",
        "0014", "0014%", "14", "00014", "7", "12%", "1%", "12*", "*12", "1*", "*", "#", "779000000012",
        "7790001000014", "7790001000015", "o'brien", "O'BRIEN", "x') OR (sNombre LIKE '*", "x|y", "|", "#1", "100%",
        "*oferta*", "oferta", "1.5l", "500G", "leche con", "cola coca", "?", "c?la", "  ", "%", "''",
        QString("12#").replace('#', '*'), QString("#12").replace('#', '*'), QString("2*coca cola").mid(2)};
    int conFilas = 0;
    for (bool sinMayusculas : {true, false}) {
      m_productos.SetFilterCaseInsensitive(sinMayusculas);
      for (const QString& c : consultas) {
        SCOPED_TRACE("«" + c.toStdString() + (sinMayusculas ? "» sin mayúsculas" : "»"));
        const QStringList esperadas = Recorrido(c, sinMayusculas);
        EXPECT_EQ(Encontrados(c), esperadas);
        if (!esperadas.isEmpty() && esperadas.size() < m_productos.RecordCount()) ++conFilas;
      }
    }
    return conFilas;
  }

  TMemTable m_productos;
};

}  // namespace

TEST_F(BusquedaIndice, EncuentraLoMismoQueElRecorridoCompleto) {
  ASSERT_EQ(m_productos.RecordCount(), 1495);  // the deleted rows are not loaded
  EXPECT_EQ(m_productos.CamposPalabras(), "sNombre;sCodProducto;sEan;sEan2;sEan3;sEan4;sEan5");
  EXPECT_GT(CompararConsultas(), 60);
  // Hiding goods without a price in the current list adds a condition the index does not know.
  bNoVerProductosConPrecioCero = true;
  iListaDePreciosActual = 2;
  EXPECT_GT(CompararConsultas(), 40);
}

TEST_F(BusquedaIndice, SigueIgualTrasRefrescoEdicionesYRecarga) {
  // The synchronisation's partial refresh: renamed, recoded and new products.
  Ejecutar("UPDATE Productos SET sNombre = 'Ñandú renombrado' WHERE id IN ('p1', 'p2', 'p3')");
  Ejecutar("UPDATE Productos SET sCodProducto = '0099', sEan = '7791234567897' WHERE id = 'p4'");
  Ejecutar("INSERT INTO Productos VALUES ('nuevo', '77', 'Coca Cola nueva', 'P', 'T', 5, 5, 1, NULL, NULL, NULL, NULL, NULL,"
           " NULL)");
  ASSERT_TRUE(ActualizarRegistrosEnMemoria("Productos", "'p1','p2','p3','p4','nuevo'", &m_productos));
  QStringList renombrados = Encontrados("renombrado");
  renombrados.sort();
  EXPECT_EQ(renombrados, (QStringList{"p1", "p2", "p3"}));
  EXPECT_EQ(Encontrados("0099"), (QStringList{"p99", "p4"}));  // the new code, and "99" without its zeros
  EXPECT_TRUE(Encontrados("nueva").contains("nuevo"));
  CompararConsultas();

  // The sale's own edits: the in-memory stock of every product, and a name.
  m_productos.SetFiltered(false);
  for (m_productos.First(); !m_productos.Eof(); m_productos.Next()) {
    m_productos.Edit();
    m_productos.FieldByName("rStock").SetValue(0.5);
    m_productos.Post();
  }
  ASSERT_TRUE(m_productos.Locate("id", "p10"));
  m_productos.Edit();
  m_productos.FieldByName("sNombre").SetValue("Pepsi editada");
  m_productos.Post();
  ASSERT_TRUE(m_productos.Locate("id", "p11"));
  m_productos.Delete();
  EXPECT_TRUE(Encontrados("editada") == QStringList{"p10"});
  CompararConsultas();

  // A reload from the file (the synchronisation's full one) with the list sorted by code as the
  // "#" form leaves it.
  Ejecutar("UPDATE Productos SET sNombre = 'Cola recargada' WHERE id = 'p20'");
  m_productos.SortOn("sCodProducto");
  ASSERT_TRUE(RecargarTablaEnMemoria("Productos", &m_productos));
  EXPECT_EQ(Encontrados("recargada"), QStringList{"p20"});
  m_productos.SortOn("sCodProducto");
  EXPECT_GT(CompararConsultas(), 60);
}

TEST_F(BusquedaIndice, LaTablaDeLaVentaTieneElIndiceDePalabras) {
  // The main window's products are loaded with the other indexes added afterwards.
  TMemTable t;
  ASSERT_TRUE(CreaEstructura("Productos", t));
  CargarTablaEnMemoria("Productos", t);
  EXPECT_TRUE(t.CamposPalabras().isEmpty());
  IndexarProductosEnMemoria(t);
  EXPECT_EQ(t.CamposPalabras(), "sNombre;sCodProducto;sEan;sEan2;sEan3;sEan4;sEan5");
  t.SetFilterCaseInsensitive(true);
  t.SetFilter(FiltroDeLaVenta("coca cola"));
  t.SetFiltered(true);
  m_productos.SetFilterCaseInsensitive(true);
  EXPECT_EQ(t.RecordCount(), Recorrido("coca cola", true).size());
  EXPECT_GT(t.RecordCount(), 10);
}
