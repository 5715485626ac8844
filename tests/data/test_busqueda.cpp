// The product search filter: its texts for the edge cases, and the rows it finds in an in-memory table.
#include "data/globales_busqueda.h"

#include "data/globales.h"
#include "platform/memtable.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Builds the tail that most expected filters share. Its closing parenthesis matches one the caller
// has opened, so the active and deleted conditions also apply to matches by name. Only the second
// code comparison uses the pattern; the barcodes are compared with the text as typed.
QString CodigoYBarras(const QString& t, const QString& patron) {
  const QString q = QuotedStr(t);
  return " sCodProducto = " + q + " OR sCodProducto LIKE " + QuotedStr(patron) + " OR sEan LIKE " + q + " OR sEan2 LIKE " + q +
         " OR sEan3 LIKE " + q + " OR sEan4 LIKE " + q + " OR sEan5 LIKE " + q + ")  AND bActivo <> 'F' AND DeletedON IS NULL";
}

class Busqueda : public ::testing::Test {
protected:
  void SetUp() override {
    // Saved before the change so that TearDown can put it back; the price list is simply set to 1
    // in both places.
    m_ocultarAnterior = bNoVerProductosConPrecioCero;
    bNoVerProductosConPrecioCero = false;
    iListaDePreciosActual = 1;
    // The order of these definitions is the column order that Agregar fills by position.
    for (const char* c : {"sCodProducto", "sNombre", "sEan", "sEan2", "sEan3", "sEan4", "sEan5", "bActivo", "DeletedON", "sTipoProducto"})
      m_productos.AddFieldDef(c, TTipoCampo::Texto, 80);
    m_productos.AddFieldDef("rPrecioU", TTipoCampo::Flotante);
    m_productos.AddFieldDef("rPrecioU3", TTipoCampo::Flotante);
    m_productos.CreateTable();
    m_productos.Open();
    // code, name, ean, ean2, active, deleted, kind, price, price of list 3
    Agregar("100", "Coca Cola 1.5L", "4006381333931", {}, "T", {}, "P", 10, 0);
    Agregar("200", "Cola de pescado", {}, {}, "T", {}, "I", 5, 6);
    Agregar("00123", "Tornillo", {}, {}, "T", {}, "P", 1, 1);
    // Its barcode equals the code of the row above, and its own code is that code without zeros,
    // so typing 00123 must find both rows.
    Agregar("123", "Tuerca", "00123", {}, "T", {}, "P", 1, 1);
    Agregar("1234", "Arandela", {}, {}, "T", {}, "P", 1, 1);
    // Inactive: "12%" must leave it out, while the code pattern "12*" still shows it.
    Agregar("12", "Agua", {}, {}, "F", {}, "P", 1, 1);
    Agregar("125", "Agua con gas", {}, {}, "T", {}, "P", 1, 1);
    Agregar("300", "Coca Cola vieja", {}, {}, "T", "2024-01-01T00:00:00.000Z", "P", 1, 1);
    Agregar("400", "Servicio técnico", {}, {}, "T", {}, "S", 0, 0);
    Agregar("500", "O'Brien whisky", {}, {}, "T", {}, "P", 1, 1);
    Agregar("7", "Pepsi", {}, "96385074", "T", {}, "R", 1, 0);
  }
  void TearDown() override {
    bNoVerProductosConPrecioCero = m_ocultarAnterior;
    iListaDePreciosActual = 1;
  }

  void Agregar(const char* codigo, const char* nombre, QVariant ean, QVariant ean2, const char* activo, QVariant borrado,
               const char* tipo, double precio, double precio3) {
    // Twelve values, one for each field in definition order; a new field needs its value at the
    // same position. The three empty ones are sEan3 to sEan5. An empty borrado stays null, which
    // is what the filter's DeletedON IS NULL tests.
    m_productos.AgregarFila({QString(codigo), QString::fromUtf8(nombre), ean, ean2, QVariant(), QVariant(), QVariant(),
                             QString(activo), borrado, QString(tipo), precio, precio3});
  }

  // The codes the filter of the typed text lets through (every code for an empty filter).
  std::set<QString> Encontrados(const QString& texto) {
    const QString filtro = ArmarFiltroBusquedaProductos(texto);
    // Filtering goes off before the text changes and comes back on only for a non-empty filter, so
    // a filter left by an earlier call cannot hide rows from this one.
    m_productos.SetFiltered(false);
    // Without this "agua" would not find "Agua", nor "o'brien" the row "O'Brien whisky".
    m_productos.SetFilterCaseInsensitive(true);
    m_productos.SetFilter(filtro);
    m_productos.SetFiltered(!filtro.isEmpty());
    std::set<QString> codigos;
    for (m_productos.First(); !m_productos.Eof(); m_productos.Next())
      codigos.insert(m_productos.FieldByName("sCodProducto").AsString());
    return codigos;
  }

  TMemTable m_productos;
  bool m_ocultarAnterior = false;
};

}  // namespace

TEST_F(Busqueda, TextosDelFiltro) {
  struct Caso {
    QString texto, esperado;
  };
  // Each word becomes its own LIKE on the name, so a double blank changes only the code and
  // barcode comparisons. A valid EAN drops the name search: 4006381333931 does, while
  // 4006381333932, with a wrong check digit, keeps it. For the code pattern 00123 loses its zeros
  // and 12% becomes 12*. A text that starts or ends with * searches by code alone, without the
  // active condition.
  const std::vector<Caso> casos = {
      {"", ""},
      {"   ", ""},
      {"coca cola", "(((sNombre LIKE '*coca*') AND (sNombre LIKE '*cola*')) OR " + CodigoYBarras("coca cola", "coca cola")},
      {"coca  cola", "(((sNombre LIKE '*coca*') AND (sNombre LIKE '*cola*')) OR " + CodigoYBarras("coca  cola", "coca  cola")},
      {"4006381333931", "(" + CodigoYBarras("4006381333931", "4006381333931")},
      {"4006381333932", "(((sNombre LIKE '*4006381333932*')) OR " + CodigoYBarras("4006381333932", "4006381333932")},
      {"00123", "(((sNombre LIKE '*00123*')) OR " + CodigoYBarras("00123", "123")},
      {"12%", "(((sNombre LIKE '*12%*')) OR " + CodigoYBarras("12%", "12*")},
      {"12*", "sCodProducto LIKE '12*' AND DeletedON IS NULL"},
      {"*12", "sCodProducto LIKE '*12' AND DeletedON IS NULL"},
      {"O'Brien", "(((sNombre LIKE '*O''Brien*')) OR " + CodigoYBarras("O'Brien", "O'Brien")},
      {"*'", "sCodProducto LIKE '*''' AND DeletedON IS NULL"},
  };
  for (const auto& c : casos) {
    // The output parameter must be overwritten even when the filter is empty, and must hold the
    // same text as the return value.
    QString salida = "basura";
    EXPECT_EQ(ArmarFiltroBusquedaProductos(c.texto, salida), c.esperado) << c.texto.toStdString();
    EXPECT_EQ(salida, c.esperado) << c.texto.toStdString();
  }
}

TEST_F(Busqueda, FilasQueEncuentraElFiltro) {
  using S = std::set<QString>;
  struct Caso {
    QString texto;
    S codigos;
  };
  const std::vector<Caso> casos = {
      {"coca cola", S{"100"}},                        // the deleted one is left out
      {"COLA", S{"100", "200"}},
      {"agua gas", S{"125"}},                         // every word must be in the name
      {"agua", S{"125"}},                             // the inactive one is left out
      {"4006381333931", S{"100"}},
      {"96385074", S{"7"}},                           // an EAN-8 in the second barcode
      {"00123", S{"00123", "123"}},                   // exact code, code without zeros, barcode
      {"12%", S{"123", "125", "1234"}},
      {"12*", S{"12", "123", "125", "1234"}},         // code pattern: inactive ones too
      {"*23", S{"00123", "123"}},
      {"o'brien", S{"500"}},
      {"x') OR (sNombre LIKE '*", S{}},               // typed quotes stay inside the value
      {"nada parecido", S{}},
  };
  for (const auto& c : casos) EXPECT_EQ(Encontrados(c.texto), c.codigos) << c.texto.toStdString();
  // Blank text gives an empty filter, so all eleven rows appear, the inactive and the deleted one
  // included.
  EXPECT_EQ(Encontrados("  ").size(), 11u);
}

TEST_F(Busqueda, OcultarPreciosCeroUsaLaListaActual) {
  bNoVerProductosConPrecioCero = true;
  iListaDePreciosActual = 3;
  EXPECT_TRUE(ArmarFiltroBusquedaProductos("coca").endsWith(
      " AND ((rPrecioU3<> 0) OR (sTipoProducto <> 'P' AND sTipoProducto <> 'I' AND sTipoProducto <> 'R'))"));
  EXPECT_EQ(Encontrados("coca"), std::set<QString>{});       // goods without a price in list 3
  EXPECT_EQ(Encontrados("servicio"), std::set<QString>{"400"});  // a service may have price 0
  EXPECT_EQ(Encontrados("pepsi"), std::set<QString>{});
  // Both active names with "cola" have a price in list 1, but in list 3 product 100 has 0 and
  // product 200 has 6.
  EXPECT_EQ(Encontrados("cola"), std::set<QString>{"200"});
  iListaDePreciosActual = 1;
  EXPECT_EQ(Encontrados("coca"), std::set<QString>{"100"});
  // List 0 uses the same column as list 1, with no number after the name.
  iListaDePreciosActual = 0;
  EXPECT_EQ(ColumnaPrecioListaActual(), "rPrecioU");
}

TEST_F(Busqueda, EsCodigoEANValido) {
  struct Caso {
    const char* codigo;
    bool valido;
  };
  // Only 8 or 13 digits with the right check digit pass. For 9638507 the weights 3, 1, 3... add up
  // to 86, so the check digit is 4 and 96385075 fails. Codes of 12 or 14 digits, a letter in the
  // last place and an empty text are rejected too.
  for (const Caso c : {Caso{"4006381333931", true}, Caso{"4006381333932", false}, Caso{"96385074", true},
                       Caso{"96385075", false}, Caso{"400638133393", false}, Caso{"779000100001", false}, Caso{"", false},
                       Caso{"400638133393A", false}, Caso{"40063813339311", false}})
    EXPECT_EQ(EsCodigoEANValido(c.codigo), c.valido) << c.codigo;
}
