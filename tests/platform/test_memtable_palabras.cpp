// The word index of the in-memory tables and the plain-pattern test beside the compiled
// expressions: the rows a filter lets through must be exactly those of the expressions alone.
#include "platform/memtable.h"
#include "platform/memtable_filtro.h"
#include "platform/memtable_palabras.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every character of the safe set, and a few outside it that fold in ways of their own.
std::vector<char16_t> CaracteresSeguros() {
  std::vector<char16_t> r;
  for (char32_t c = 0; c <= 0xFFFF; ++c)
    if (plegado::Seguro(char16_t(c))) r.push_back(char16_t(c));
  return r;
}

QString Texto(char16_t c) { return QString(QChar(c)); }

// The rows (by id) a filter lets through, in table order, through the table itself.
QStringList Filtradas(TMemTable& t, const QString& filtro) {
  t.SetFilter(filtro);
  t.SetFiltered(true);
  QStringList r;
  for (t.First(); !t.Eof(); t.Next()) r << t.FieldByName("id").AsString();
  return r;
}

// The same filter through the compiled expressions alone, over every row in table order.
QStringList Referencia(TMemTable& t, const QString& filtro, bool sinMayusculas) {
  t.SetFiltered(false);
  TFiltroMemoria f(filtro);
  f.Resolver([&](const QString& n) { return t.IndiceCampo(n); });
  QStringList r;
  const int id = t.IndiceCampo("id");
  for (int fila = 0; fila < t.RecordCount(); ++fila) {
    std::vector<QVariant> valores;
    for (int c = 0; c < t.FieldCount(); ++c) valores.push_back(t.ValorEnFila(fila, c));
    if (f.EvaluarConExpresiones(valores, sinMayusculas)) r << valores[size_t(id)].toString();
  }
  return r;
}

}  // namespace

// Within the safe set the fold says two characters are equal without regard to case exactly
// when the filter's expression and the table's text comparison say so; a difference here would
// make the search find other rows than the plain scan.
TEST(PlegadoBusqueda, CoincideConLaExpresionYLaComparacion) {
  const std::vector<char16_t> seguros = CaracteresSeguros();
  ASSERT_GT(seguros.size(), 300u);
  for (char16_t p : seguros) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(QRegularExpression::escape(Texto(p))),
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    for (char16_t c : seguros) {
      const bool plegados = plegado::Plegar(p) == plegado::Plegar(c);
      if (re.match(Texto(c)).hasMatch() != plegados || (Texto(p).compare(Texto(c), Qt::CaseInsensitive) == 0) != plegados) {
        ADD_FAILURE() << "U+" << std::hex << int(p) << " U+" << int(c);
        return;
      }
    }
  }
  // Characters whose case partners lie outside the set keep the expression's own test.
  for (char16_t fuera : {u'\u0130', u'\u0131', u'\u017F', u'\u212A', u'\u1E9E', u'\u0178', u'\u03BC', char16_t(0xD83D)})
    EXPECT_FALSE(plegado::Seguro(fuera)) << int(fuera);
}

TEST(PlegadoBusqueda, PatronSencilloComoLaExpresion) {
  const QStringList patrones = {"*coca*", "coca*", "*cola", "coca cola", "c?ca*", "*o*a*", "%ca%co%", "*", "", "??",
                                "*ñandú*", "*ÑANDÚ*", "a*b*c", "*a**", "*'*", "*-*", "*€*", "?*?"};
  const QStringList textos = {"Coca Cola", "coca", "COCA COLA 1.5L", "cocacola", "Ñandú asado", "ñandu", "", " ", "abc",
                              "aXbYc", "acb", "O'Brien", "Café – 1kg", "precio €", "ab", "a", "ÀÉÎÕÜ àéîõü", "x-y"};
  for (const QString& p : patrones) {
    const TPatronComo sencillo(p);
    ASSERT_TRUE(sencillo.Seguro()) << p.toStdString();
    QString re;
    for (QChar c : p)
      re += c == '*' || c == '%' ? QStringLiteral(".*") : c == '?' ? QStringLiteral(".") : QRegularExpression::escape(QString(c));
    for (bool sinMayusculas : {false, true}) {
      const QRegularExpression e(QRegularExpression::anchoredPattern(re),
                                 (sinMayusculas ? QRegularExpression::CaseInsensitiveOption : QRegularExpression::NoPatternOption) |
                                     QRegularExpression::DotMatchesEverythingOption);
      for (const QString& t : textos)
        EXPECT_EQ(sencillo.Coincide(t, sinMayusculas), std::optional<bool>(e.match(t).hasMatch()))
            << p.toStdString() << " / " << t.toStdString() << " / " << sinMayusculas;
    }
  }
  EXPECT_FALSE(TPatronComo("*\u0130*").Seguro());
  // A character outside the set is left to the expression where it is compared, not where a
  // '*' takes it.
  EXPECT_EQ(TPatronComo("*istanbul").Coincide(QString("\u0130stanbul"), true), std::nullopt);
  EXPECT_EQ(TPatronComo("istanbul*").Coincide(QString("istanbul\u0130"), true), std::optional<bool>(true));
}

// A varied table, filtered with the word index against the expressions alone, before and after
// every kind of row change.
class IndicePalabras : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* c : {"id", "sNombre", "sCodigo", "sOtro"}) t.AddFieldDef(c, TTipoCampo::Texto, 80);
    t.AddFieldDef("iNumero", TTipoCampo::Entero);
    t.CreateTable();
    t.Open();
    const QStringList palabras = {"coca", "Cola", "COCA-COLA", "ñandú", "Ñandú", "café", "CAFE", "agua", "de", "la",
                                  "O'Brien", "1.5L", "x", "İstanbul", "straße", "ſtar", "Kelvin\u212A", "µg", "  ", "té"};
    std::mt19937 azar(7);
    for (int i = 0; i < 400; ++i) {
      QString nombre;
      const int n = int(azar() % 4);
      for (int k = 0; k <= n; ++k) nombre += (k ? (azar() % 5 ? " " : "  ") : "") + palabras[int(azar() % palabras.size())];
      QVariant codigo = QString::number(azar() % 3000);
      if (i % 17 == 0) codigo = QVariant();
      if (i % 23 == 0) codigo = qint64(azar() % 3000);  // a number where text is usual
      if (i % 29 == 0) codigo = "00" + codigo.toString();
      t.AgregarFila({QString::number(i), i % 31 == 0 ? QVariant() : QVariant(nombre), codigo,
                     i % 3 ? QVariant() : QVariant(palabras[i % palabras.size()]), qint64(i)});
    }
    t.IndexarPalabras("sNombre;sCodigo");
  }
  void Comparar() {
    const QStringList filtros = {
        "sNombre LIKE '*coca*'",
        "(sNombre LIKE '*coca*') AND (sNombre LIKE '*cola*')",
        "sNombre LIKE 'coca*' OR sCodigo = '12'",
        "sNombre LIKE '*ñandú*' OR sNombre LIKE '*CAFÉ*'",
        "sNombre LIKE '*istanbul*' OR sNombre LIKE '*İST*'",
        "sNombre LIKE '*STRASSE*' OR sNombre LIKE '*ss*' OR sNombre LIKE '*star*' OR sNombre LIKE '*k*'",
        "sNombre LIKE '*µ*' OR sNombre LIKE '*Μ*'",
        "sNombre LIKE '*a de*' OR sNombre LIKE 'cola *'",
        "sNombre LIKE '*o''b*' OR sNombre LIKE '*-*'",
        "sNombre LIKE '*' OR sCodigo LIKE '1?'",
        "sNombre LIKE 'c?ca%' AND NOT sCodigo = '5'",
        "sCodigo LIKE '1*' AND iNumero > 100",
        "sCodigo LIKE '*00*' OR sCodigo = '0012'",
        "sCodigo = 12 OR sCodigo = '7'",
        "sCodigo = '  ' OR sNombre = '  '",
        "sOtro LIKE '*coca*'",
        "(sNombre LIKE '*la*' OR sCodigo LIKE '2*') AND (sNombre LIKE '*de*' OR sOtro IS NULL)",
        "sNombre LIKE '*cola coca*' OR sNombre LIKE 'x'",
    };
    for (bool sinMayusculas : {true, false}) {
      t.SetFilterCaseInsensitive(sinMayusculas);
      for (const QString& f : filtros) {
        SCOPED_TRACE(f.toStdString() + (sinMayusculas ? " (sin mayúsculas)" : ""));
        const QStringList esperadas = Referencia(t, f, sinMayusculas);
        EXPECT_EQ(Filtradas(t, f), esperadas);
      }
    }
    t.SetFiltered(false);
    t.SetFilterCaseInsensitive(true);
  }
  TMemTable t;
};

TEST_F(IndicePalabras, FiltraLasMismasFilasQueLasExpresiones) {
  Comparar();
  // The fixture has what the comparison needs: rows found, and rows the index cannot fold.
  t.SetFilterCaseInsensitive(true);
  EXPECT_GT(Filtradas(t, "sNombre LIKE '*coca*'").size(), 50);
  EXPECT_FALSE(Filtradas(t, "sNombre LIKE '*İstanbul*'").isEmpty());
  EXPECT_TRUE(Filtradas(t, "sNombre LIKE '*istanbul*'").isEmpty());  // no case partner of 'İ' in the expressions
}

TEST_F(IndicePalabras, SigueAlDiaConCadaCambioDeFilas) {
  // Edits of the covered columns, of other columns only, deletes, appends, a sort, and all of
  // it under an active filter (every post then rebuilds the visible rows through the index).
  t.SetFilterCaseInsensitive(true);
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(t.Locate("id", QString::number(i * 5)));
    t.Edit();
    if (i % 3 == 0) t.FieldByName("sNombre").SetValue(QStringLiteral("Cola nueva %1").arg(i));
    else if (i % 3 == 1) t.FieldByName("sCodigo").SetValue(QStringLiteral("C%1").arg(i));
    else t.FieldByName("iNumero").SetValue(-i);
    t.Post();
  }
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(t.Locate("id", QString::number(i * 7 + 1)));
    t.Delete();
  }
  t.SetFilter("sNombre LIKE '*cola*'");
  t.SetFiltered(true);
  for (int i = 0; i < 20; ++i)
    t.AgregarFila({QStringLiteral("n%1").arg(i), QStringLiteral("coca NUEVA %1").arg(i), QStringLiteral("12"), QVariant(), qint64(i)});
  t.First();
  t.Edit();
  t.FieldByName("sNombre").SetValue("sin palabras buscadas");
  t.Post();
  t.SetFiltered(false);
  Comparar();
  t.SortOn("sNombre");
  Comparar();
  EXPECT_EQ(Filtradas(t, "sNombre LIKE '*nueva 7*'"), QStringList{"n7"});
  EXPECT_EQ(Filtradas(t, "sNombre LIKE '*sin palabras*'").size(), 1);
  // Off and on again, emptied, taken from another table: still the same rows.
  t.SetFiltered(false);
  t.DisableIndexes();
  t.EnableIndexes();
  Comparar();
  TMemTable otra;
  for (const char* c : {"id", "sNombre", "sCodigo", "sOtro"}) otra.AddFieldDef(c, TTipoCampo::Texto, 80);
  otra.AddFieldDef("iNumero", TTipoCampo::Entero);
  otra.CreateTable();
  otra.Open();
  otra.AgregarFila({QString("z"), QString("Cola zeta"), QString("9"), QVariant(), qint64(1)});
  t.TomarDe(otra);
  EXPECT_EQ(Filtradas(t, "sNombre LIKE '*ZETA*'"), QStringList{"z"});
  t.EmptyTable();
  EXPECT_TRUE(Filtradas(t, "sNombre LIKE '*zeta*'").isEmpty());
  t.AgregarFila({QString("y"), QString("Cola ye"), QString("9"), QVariant(), qint64(1)});
  EXPECT_EQ(Filtradas(t, "sNombre LIKE '*cola*'"), QStringList{"y"});
  EXPECT_EQ(t.CamposPalabras(), "sNombre;sCodigo");
}
