// The price check's search and answer over the products table built from the cloud's model and
// loaded into memory as the main window loads it (which has no sCodigo column, so every code
// lookup passes through the swallowed error of a missing column).
#include "backoffice/uconsultaprecios.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_estructuras.h"
#include "data/globales_indices.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "sync/umodelo.h"
#include "tests/support/entorno.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>

namespace {

struct TProducto {
  const char* codigo;
  const char* nombre;
  const char* ean;   // empty: NULL
  const char* ean2;  // empty: NULL
  const char* tipo;
  double precio, precio2, precio3;
};

// In table order: a supply and a product with only one of the words come before the product that
// holds both.
const TProducto kProductos[] = {
    {"100", "GASEOSA COLA 500", "7790000000010", "", "P", 1500, 1600, 1700},
    {"200", "ALFAJOR TRIPLE", "", "4006381333931", "P", 900, 950, 990},
    {"300", "INSUMO COLA LATA", "", "", "I", 10, 10, 10},
    {"400", "COLA DE PESCADO", "", "", "P", 20, 20, 20},
    {"450", "LATA COLA LIGHT", "", "", "P", 1200, 1250, 1300},
    {"500", "QUESO POR KILO", "", "", "P", 8000, 8100, 8200},
    {"abc*100", "CAJA SURTIDA", "", "", "P", 333, 333, 333},
    {"0*100", "BULON ZINCADO", "", "", "P", 44, 44, 44},
    {"77901231", "CODIGO QUE PARECE BARRAS", "", "", "P", 5, 5, 5},
};

class ConsultaPrecios : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    CapturarLog();
    m_lista = iListaDePreciosPredeterminada;
    m_listas = iCantidadListasDePrecios;
    m_simbolo = sSimboloMoneda;
    m_inicio = CodeBarIncio;
    m_formato = CodeBarFormato;
    m_contiene = CodeBarContiene;
    iListaDePreciosPredeterminada = 1;
    iCantidadListasDePrecios = 1;
    sSimboloMoneda = QStringLiteral("$");
    // A scale label: "20", five digits of product code, five of amount, the check digit.
    CodeBarIncio = QStringLiteral("20");
    CodeBarFormato = 1;
    CodeBarContiene = 0;

    // Created as the synchronisation creates them; the products load reads their extension too.
    for (const QString& tabla : {QStringLiteral("Productos"), QStringLiteral("Productosextendido")}) {
      const QString modelo = QString::fromUtf8(DocumentoModelo(tabla));
      QString error;
      ASSERT_TRUE(EjecutarQuery(tabla, Modelo::SentenciaCrearTablaDesdeModelo(tabla, modelo), error)) << error.toStdString();
      Modelo::CreaIndices(tabla);
    }
    int n = 0;
    for (const TProducto& p : kProductos) {
      auto nulo = [](const char* t) { return *t ? QuotedStr(QString::fromUtf8(t)) : QStringLiteral("NULL"); };
      Ejecutar(QStringLiteral("INSERT INTO Productos (id, scodproducto, snombre, sean, sean2, stipoproducto, bactivo, "
                              "rpreciou, rpreciou2, rpreciou3) VALUES (%1, %2, %3, %4, %5, %6, 'T', %7, %8, %9)")
                   .arg(QuotedStr(QStringLiteral("11111111-0000-0000-0000-%1").arg(++n, 12, 10, QLatin1Char('0'))),
                        QuotedStr(QString::fromUtf8(p.codigo)), QuotedStr(QString::fromUtf8(p.nombre)), nulo(p.ean),
                        nulo(p.ean2), QuotedStr(QString::fromUtf8(p.tipo)), FormatearNumeroSQL(p.precio),
                        FormatearNumeroSQL(p.precio2), FormatearNumeroSQL(p.precio3)));
    }
    ASSERT_TRUE(CreaEstructura(QStringLiteral("Productos"), Productos));
    CargarTablaEnMemoria(QStringLiteral("Productos"), Productos);
    IndexarProductosEnMemoria(Productos);
    ASSERT_EQ(Productos.RecordCount(), int(std::size(kProductos)));
    ASSERT_LT(Productos.IndiceCampo(QStringLiteral("sCodigo")), 0) << "the fixture expects the model without sCodigo";
  }
  void TearDown() override {
    iListaDePreciosPredeterminada = m_lista;
    iCantidadListasDePrecios = m_listas;
    sSimboloMoneda = m_simbolo;
    CodeBarIncio = m_inicio;
    CodeBarFormato = m_formato;
    CodeBarContiene = m_contiene;
    for (int c = 0; c < 3; ++c) {
      if (!m_canal[c]) continue;
      for (const QString& t : m_canal[c]->Textos())
        for (const char* secreto : {"clave", "token", "password", "secret"})
          EXPECT_FALSE(t.contains(QLatin1String(secreto), Qt::CaseInsensitive)) << t.toStdString();
    }
    EntornoDatos::TearDown();
  }

  QString Codigo() { return Productos.FieldByName(QStringLiteral("sCodProducto")).AsString(); }
  static QString Precio(double v) { return AgregarSimboloMoneda(FormatearImporte(v)); }

  TMemTable Productos;
  TConsultaDePrecios consulta{&Productos};

private:
  int m_lista = 0, m_listas = 1, m_formato = 1, m_contiene = 0;
  QString m_simbolo, m_inicio;
};

}  // namespace

TEST_F(ConsultaPrecios, ElCodigoQuePideElTexto) {
  struct Caso {
    const char* texto;
    const char* codigo;
  };
  const Caso casos[] = {
      {"7790000000010", "7790000000010"},
      {"3*7790000000010", "7790000000010"},
      {"1,5* 100 ", "100"},
      {"2.5*100", "100"},
      {"$3*100", "100"},
      {"-*100", "100"},
      {"abc*100", "abc*100"},
      {"0*100", "0*100"},
      {"*100", "*100"},
      {"--*100", "--*100"},
      {"2*", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(CodigoConsultaDePrecio(QString::fromUtf8(c.texto)), QString::fromUtf8(c.codigo));
  }
  // At most 99 characters after the "*".
  EXPECT_EQ(CodigoConsultaDePrecio(QStringLiteral("2*") + QString(120, QLatin1Char('9'))).size(), 99);
}

TEST_F(ConsultaPrecios, CadaTextoMuestraSuProducto) {
  struct Caso {
    const char* texto;
    const char* codigo;
  };
  const Caso casos[] = {
      // A valid EAN-13 held only in sEan2.
      {"4006381333931", "200"},
      {"7790000000010", "100"},
      {"3*7790000000010", "100"},
      {"-*500", "500"},
      // Letters or a zero before the "*": the whole text, "*" included, is the code.
      {"abc*100", "abc*100"},
      {"0*100", "0*100"},
      // A scale label carries product 00500 and an amount of 123.41, which is not shown.
      {"2000500012341", "500"},
      // Words: the first product holding all of them, never a supply.
      {"cola lata", "450"},
      {"LATA cola", "450"},
      // A valid EAN-8 that is nobody's barcode is still a product code.
      {"77901231", "77901231"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    const QString texto = QString::fromUtf8(c.texto);
    const QString resultado = consulta.Consultar(texto);
    ASSERT_FALSE(Productos.IsEmpty());
    EXPECT_EQ(Codigo(), QString::fromUtf8(c.codigo));
    EXPECT_TRUE(resultado.startsWith(Productos.FieldByName(QStringLiteral("sNombre")).AsString() + QLatin1Char(' ')))
        << resultado.toStdString();
    EXPECT_FALSE(Productos.ControlsDisabled());
  }
  // The label's own amount plays no part: the product's list price is shown.
  consulta.Buscar(QStringLiteral("2000500012341"));
  EXPECT_EQ(consulta.Resultado(QStringLiteral("2000500012341")),
            QStringLiteral("QUESO POR KILO ") + Precio(8000) + QStringLiteral("\r\nLista 1 ") + Precio(8000));
}

TEST_F(ConsultaPrecios, UnaLineaPorListaYLaPredeterminadaPrimero) {
  EXPECT_EQ(consulta.Consultar(QStringLiteral("100")),
            QStringLiteral("GASEOSA COLA 500 ") + Precio(1500) + QStringLiteral("\r\nLista 1 ") + Precio(1500));
  iListaDePreciosPredeterminada = 3;
  iCantidadListasDePrecios = 3;
  EXPECT_EQ(consulta.Consultar(QStringLiteral("100")),
            QStringLiteral("GASEOSA COLA 500 ") + Precio(1700) + QStringLiteral("\r\nLista 1 ") + Precio(1500) +
                QStringLiteral("\r\nLista 2 ") + Precio(1600) + QStringLiteral("\r\nLista 3 ") + Precio(1700));
  // More lists than the table has price columns: the missing ones are left out, nothing raises.
  iCantidadListasDePrecios = 12;
  const QString doce = consulta.Consultar(QStringLiteral("100"));
  EXPECT_TRUE(doce.contains(QStringLiteral("\r\nLista 9 "))) << doce.toStdString();
  EXPECT_FALSE(doce.contains(QStringLiteral("Lista 10"))) << doce.toStdString();
}

TEST_F(ConsultaPrecios, SinCoincidenciaOVacioNoSeEncuentraYVaciarQuitaElFiltro) {
  EXPECT_EQ(consulta.Consultar(QStringLiteral("inexistente")), rsProductoNoEncontrado);
  EXPECT_TRUE(Productos.Filtered());
  // A supply alone is never offered.
  EXPECT_EQ(consulta.Consultar(QStringLiteral("insumo")), rsProductoNoEncontrado);
  (void)consulta.Consultar(QStringLiteral("cola"));
  ASSERT_TRUE(Productos.Filtered());
  for (const char* vacio : {"", "   "}) {
    SCOPED_TRACE(vacio);
    (void)consulta.Consultar(QStringLiteral("cola"));
    ASSERT_TRUE(Productos.Filtered());
    EXPECT_EQ(consulta.Consultar(QString::fromLatin1(vacio)), rsProductoNoEncontrado);
    EXPECT_FALSE(Productos.ControlsDisabled());
    EXPECT_FALSE(Productos.Filtered());
    EXPECT_EQ(Productos.RecordCount(), int(std::size(kProductos)));
  }
}

TEST_F(ConsultaPrecios, LosControlesDeLaTablaSeAvisanUnaSolaVezPorBusqueda) {
  int avisos = 0;
  const int id = Productos.AgregarObservadorCursor([&avisos] { ++avisos; });
  // A search that filters, moves and locates again reaches a bound grid once, at its end.
  consulta.Buscar(QStringLiteral("2000500012341"));
  EXPECT_EQ(avisos, 1);
  EXPECT_FALSE(Productos.ControlsDisabled());
  Productos.QuitarObservadorCursor(id);
}

TEST_F(ConsultaPrecios, SinTablaOCerradaNoSeEncuentraYNadaFalla) {
  TConsultaDePrecios sinTabla;
  EXPECT_EQ(sinTabla.Consultar(QStringLiteral("100")), rsProductoNoEncontrado);
  Productos.Close();
  EXPECT_EQ(consulta.Consultar(QStringLiteral("100")), rsProductoNoEncontrado);
  EXPECT_FALSE(Productos.ControlsDisabled());
}

// A product table of another shape (no sEan at all): the barcode lookup goes on to sEan2.
TEST(ConsultaPreciosTablaPropia, UnaColumnaQueFaltaCuentaComoNoEncontrada) {
  const int listas = iCantidadListasDePrecios;
  iCantidadListasDePrecios = 1;
  TMemTable t;
  for (const char* c : {"sCodProducto", "sNombre", "sEan2", "sTipoProducto"}) t.AddFieldDef(c, TTipoCampo::Texto, 80);
  t.AddFieldDef("rPrecioU", TTipoCampo::Flotante);
  t.CreateTable();
  t.Open();
  t.AgregarFila({QStringLiteral("1"), QStringLiteral("UNO"), QVariant(), QStringLiteral("P"), 1.0});
  t.AgregarFila({QStringLiteral("2"), QStringLiteral("DOS"), QStringLiteral("4006381333931"), QStringLiteral("P"), 2.0});
  TConsultaDePrecios c(&t);
  EXPECT_TRUE(c.Consultar(QStringLiteral("4006381333931")).startsWith(QStringLiteral("DOS ")));
  EXPECT_FALSE(t.ControlsDisabled());
  iCantidadListasDePrecios = listas;
}
