// The model documents and the Modelos rows, generated from the record classes.

#include "data/utabla.h"
#include "platform/json.h"
#include "tools/nube-local/modelo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// Holds the generated model to its sources: the stored file must equal the generated rows byte for
// byte, the rows must cover the synchronised tables in a usable order, and each table's document
// must follow its column description. The rows and documents are generated in memory and parsed
// back as JSON, so no test here needs a server or a database. The tests share no fixture and can
// be read one by one.
TEST(ModeloNube, ArchivoDeModelosIgualAlGenerado) {
  QFile f(QStringLiteral(NUBE_LOCAL_ARCHIVO_MODELOS));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), FilasModelosJson()) << "regenerate with: nube-local --escribir-modelos resources/modelo/modelos.json";
}

TEST(ModeloNube, FilasDeModelosCubrenCadaTablaEnOrdenDeSincronizacion) {
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(FilasModelosJson(), doc));
  ASSERT_TRUE(doc.IsArray());
  // Keeps the rows' order and any repeated name, which the map of types beside it would merge.
  QStringList orden;
  std::map<QString, int> tipo;
  const QRegularExpression sello(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$)"));
  for (const TJsonValor& fila : doc.GetArray()) {
    const QString t = JsonTexto(fila, QStringLiteral("idtabla"));
    orden << t;
    // The fallback -1 is none of the types accepted below, so a missing value in a table checked
    // there cannot pass as 0.
    tipo[t] = int(JsonEntero(fila, QStringLiteral("itiposincro"), -1));
    EXPECT_TRUE(sello.match(JsonTexto(fila, QStringLiteral("ultimamodificaciondml"))).hasMatch()) << qPrintable(t);
    EXPECT_TRUE(sello.match(JsonTexto(fila, QStringLiteral("ultimamodificacionddl"))).hasMatch()) << qPrintable(t);
  }
  // Every synchronised table of the program, plus the two write-only ones, exactly once.
  EXPECT_EQ(orden.size(), 55);
  // The list counts rows and the set distinct names: one table repeated in place of another would
  // still give 55 rows but only 54 names.
  EXPECT_EQ(QSet<QString>(orden.begin(), orden.end()).size(), 55);
  for (const QString& t : TablasSincronizadas())
    EXPECT_TRUE(orden.contains(t, Qt::CaseInsensitive)) << qPrintable(t);
  for (const char* t : {"PuntosVenta", "DepositoXPtoVta", "VentasItems", "Configuracion", "Modelos"})
    EXPECT_TRUE(orden.contains(QString::fromLatin1(t))) << t;
  // Headers before their lines.
  const std::pair<const char*, const char*> antes[] = {{"Ventas", "VentasItems"}, {"Ventas", "VentasStock"},
                                                       {"MovStock", "MovStockItems"}, {"Compras", "ComprasItems"},
                                                       {"Pedidos", "PedidosItems"}, {"Cajas", "MovCaja"},
                                                       {"PedidosXProveedor", "DetallePedidosXProveedor"},
                                                       {"Empresas", "PuntosVenta"}, {"Familias", "Productos"}};
  for (const auto& [a, b] : antes) EXPECT_LT(orden.indexOf(a), orden.indexOf(b)) << a << " / " << b;
  // Looking up an absent name in the map yields 0, which is accepted here, so it is the presence
  // check above that catches a missing Configuracion row.
  EXPECT_TRUE(tipo["Configuracion"] == 0 || tipo["Configuracion"] == 2);
  for (const char* t : {"Empresas", "PuntosVenta", "DepositoXPtoVta", "Sucursales", "Parametros", "Operadores"})
    EXPECT_TRUE(tipo[t] == 1 || tipo[t] == 3) << t;
  // Type 3 satisfies both this group and the one before; 0 fails in either.
  for (const char* t : {"Ventas", "VentasItems", "VentasStock", "MovCaja", "Cajas", "MovStock", "MovStockItems", "Registro",
                        "Pedidos", "MovPuntos"})
    EXPECT_TRUE(tipo[t] == 2 || tipo[t] == 3) << t;
}

TEST(ModeloNube, DocumentoSigueLaDescripcionDelRegistro) {
  for (const TTablaModelo& t : TablasDelModelo()) {
    SCOPED_TRACE(t.IdTabla.toStdString());
    EXPECT_EQ(t.IdTabla.toLower(), t.Descripcion->Nombre.toLower());
    TJsonDocumento doc;
    ASSERT_TRUE(JsonParsear(DocumentoModelo(t.IdTabla), doc));
    const TJsonValor* props = JsonMiembro(doc, "properties");
    ASSERT_TRUE(props && props->IsObject());
    // Stops the test on a mismatch, because the loop below indexes the columns by the property's
    // position and would run past their end.
    ASSERT_EQ(props->MemberCount(), t.Descripcion->Columnas.size());
    int i = 0, claves = 0;
    // Pairs properties with columns by position, so the same columns in another order fail too.
    for (auto m = props->MemberBegin(); m != props->MemberEnd(); ++m, ++i) {
      const TDescColumna& c = t.Descripcion->Columnas[size_t(i)];
      const TJsonValor& pg = *JsonMiembro(m->value, "postgresql");
      EXPECT_EQ(JsonTexto(pg, QStringLiteral("columnName")), c.Nombre);
      const QString tipo = JsonTexto(pg, QStringLiteral("dataType"));
      switch (c.Tipo) {
        case TTipoColumna::Texto:
          EXPECT_EQ(tipo, "character varying");
          EXPECT_GT(JsonEntero(m->value, QStringLiteral("length")), 0);
          break;
        case TTipoColumna::Entero: EXPECT_EQ(tipo, "integer"); break;
        case TTipoColumna::EnteroLargo: EXPECT_EQ(tipo, "bigint"); break;
        case TTipoColumna::Moneda: EXPECT_EQ(tipo, "double precision"); break;
      }
      // A property without an id counts as 0, hence not a key; only the key column may be
      // required.
      const bool clave = JsonEntero(m->value, QStringLiteral("id"), 0) >= 1;
      claves += clave;
      EXPECT_EQ(JsonBooleano(m->value, QStringLiteral("required")), clave) << qPrintable(c.Nombre);
      if (clave) {
        EXPECT_EQ(c.Nombre, ColumnaClave(t.IdTabla));
      }
    }
    EXPECT_EQ(claves, 1);
  }
  // Names the expected key outright, where the loop above only checks that the document and
  // ColumnaClave agree.
  EXPECT_EQ(ColumnaClave(QStringLiteral("Renglones")), "idrenglon");
}

TEST(ModeloNube, LongitudesDeTexto) {
  // A stamp such as those matched above takes 24 characters: 10 of date, the T, 12 of time and the
  // Z. The last case has "id" inside its name and still gets 100, not 36.
  const std::pair<const char*, int> casos[] = {{"id", 36},         {"idproducto", 36}, {"bactivo", 1},
                                               {"insertedon", 24}, {"fcreacion", 24},  {"snombre", 100},
                                               {"safipcrt", 4000}, {"bonif1idref", 100}};
  for (const auto& [c, n] : casos) EXPECT_EQ(LongitudColumnaTexto(QString::fromLatin1(c)), n) << c;
}
