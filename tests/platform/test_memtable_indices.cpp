// Indexes that stay built while maintenance is off, and indexes taken over with another table's
// rows: after every sequence of changes a key look-up must land where a scan of the visible rows
// says, and a word-index filter must let through what the expressions alone let through.
#include "platform/memtable.h"
#include "platform/memtable_filtro.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// With prefix c, row 7 is 7, c7, O7, Producto Cola 7: odd rows are Cola, even ones Agua, and sOtro
// repeats every ten rows, which gives duplicate keys. Indexes may be defined on the table before
// this call, when it has no fields yet.
void Crear(TMemTable& t, int filas, const QString& prefijo = "c") {
  for (const char* c : {"id", "sCodigo", "sOtro", "sNombre"}) t.AddFieldDef(c, TTipoCampo::Texto, 40);
  t.CreateTable();
  t.Open();
  for (int i = 0; i < filas; ++i)
    t.AgregarFila({QString::number(i), prefijo + QString::number(i), QStringLiteral("O%1").arg(i % 10),
                   QStringLiteral("Producto %1 %2").arg(i % 2 ? "Cola" : "Agua").arg(i)});
}

// The first visible row whose column equals the value (with or without regard to case).
int PrimeraIgual(TMemTable& t, int columna, const QString& valor, bool sinMayusculas) {
  for (int i = 0; i < t.RecordCount(); ++i)
    if (t.ValorEnFila(i, columna).toString().compare(valor, sinMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0) return i;
  return -1;
}

// Holds each index against a plain scan, taking column and case option from the table's own
// definitions, so a sequence may change them. Then holds the active filter against the expressions
// run row by row. The table must come in unfiltered.
void Verificar(TMemTable& t, const QStringList& valores) {
  for (const TDefIndice& d : t.IndexDefs()) {
    const int columna = t.IndiceCampo(d.Campos);
    ASSERT_GE(columna, 0) << d.Nombre.toStdString();
    for (const QString& v : valores) {
      const int esperada = PrimeraIgual(t, columna, v, d.Opciones.SinMayusculas);
      EXPECT_EQ(t.FindKey(d.Nombre, v), esperada >= 0) << d.Nombre.toStdString() << " " << v.toStdString();
      if (esperada >= 0) {
        // With repeated keys the look-up must land on the first visible row: O3 is in rows 3, 13,
        // 23 and so on, and only 3 is accepted.
        EXPECT_EQ(t.RecNo(), esperada) << d.Nombre.toStdString() << " " << v.toStdString();
      }
    }
  }
  if (t.CamposPalabras().isEmpty()) return;
  const QString filtro = QStringLiteral("sNombre LIKE '*cola*' OR sCodigo = 'N1'");
  TFiltroMemoria f(filtro);
  f.Resolver([&](const QString& n) { return t.IndiceCampo(n); });
  QStringList esperadas, vistas;
  for (int i = 0; i < t.RecordCount(); ++i) {
    std::vector<QVariant> fila;
    for (int c = 0; c < t.FieldCount(); ++c) fila.push_back(t.ValorEnFila(i, c));
    // The expressions get bare values instead of the table, so the word index has no part in this
    // reference result.
    if (f.EvaluarConExpresiones(fila, true)) esperadas << fila[0].toString();
  }
  t.SetFilterCaseInsensitive(true);
  t.SetFilter(filtro);
  t.SetFiltered(true);
  for (int i = 0; i < t.RecordCount(); ++i) vistas << t.ValorEnFila(i, 0).toString();
  t.SetFiltered(false);
  EXPECT_EQ(vistas, esperadas);
}

}  // namespace

TEST(IndicesMantenidos, BusquedasCorrectasTrasCadaSecuencia) {
  // c1 and C1 tell the two case options apart, c7 and c150 are keys that some sequences replace,
  // and x is in no row.
  const QStringList valores = {"c1", "C1", "c7", "c150", "N1", "n1", "N2", "O3", "o3", "x"};
  const std::vector<std::pair<const char*, std::function<void(TMemTable&)>>> casos = {
      {"apagado, nueva definición, encendido",
       [](TMemTable& t) {
         t.DisableIndexes();
         t.AddIndex("ixOtro", "sOtro", {.SinMayusculas = true});
         t.EnableIndexes();
       }},
      {"apagado, fila editada, encendido",
       [](TMemTable& t) {
         t.DisableIndexes();
         // Row 7 changes its key from c7 to N1 with maintenance off; an index left as it was would
         // still find c7.
         ASSERT_TRUE(t.Locate("id", "7"));
         t.Edit();
         t.FieldByName("sCodigo").SetValue("N1");
         t.FieldByName("sNombre").SetValue("Cola nueva");
         t.Post();
         t.AddIndex("ixOtro", "sOtro");
         t.EnableIndexes();
       }},
      {"apagado, fila borrada y agregada, encendido",
       [](TMemTable& t) {
         t.DisableIndexes();
         ASSERT_TRUE(t.Locate("id", "1"));
         // Removing row 1 moves the later rows up by one, c7 from position 7 to 6, and the row
         // added next ends at position 299.
         t.Delete();
         t.AgregarFila({QString("n"), QString("N2"), QString("O3"), QString("Cola agregada")});
         t.EnableIndexes();
       }},
      {"la misma definición otra vez, y la misma con otras opciones",
       [](TMemTable& t) {
         t.AddIndex("ixCodigo", "sCodigo");
         // Name and column stay the same, but now C1 must find c1; keeping the case-sensitive
         // index would miss it.
         t.AddIndex("ixCodigo", "sCodigo", {.SinMayusculas = true});
       }},
      {"filas de otra tabla con el índice construido",
       [](TMemTable& t) {
         TMemTable otra;
         otra.AddIndex("ixCodigo", "sCodigo");
         otra.IndexarPalabras("sNombre;sCodigo");
         Crear(otra, 200, "C");
         t.TomarDe(otra);
       }},
      {"filas de otra tabla con un índice del mismo nombre sobre otra columna",
       [](TMemTable& t) {
         TMemTable otra;
         otra.AddIndex("ixCodigo", "sOtro");
         Crear(otra, 200, "C");
         t.TomarDe(otra);
       }},
      {"filas de otra tabla cambiadas con el mantenimiento apagado",
       [](TMemTable& t) {
         TMemTable otra;
         otra.AddIndex("ixCodigo", "sCodigo");
         otra.IndexarPalabras("sNombre;sCodigo");
         Crear(otra, 200, "c");
         // Entries built before the edit hold c150 for a row that then has N1; taken over
         // unchanged, they would give wrong answers in t.
         otra.DisableIndexes();
         ASSERT_TRUE(otra.Locate("id", "150"));
         otra.Edit();
         otra.FieldByName("sCodigo").SetValue("N1");
         otra.FieldByName("sNombre").SetValue("Cola cambiada");
         otra.Post();
         t.TomarDe(otra);
       }},
      {"apagado durante la toma de otra tabla",
       [](TMemTable& t) {
         TMemTable otra;
         otra.AddIndex("ixCodigo", "sCodigo");
         Crear(otra, 50, "c");
         t.DisableIndexes();
         t.TomarDe(otra);
         // This row lands at position 50, after the 50 taken ones; EnableIndexes must account for
         // both.
         t.AgregarFila({QString("m"), QString("N1"), QString("O1"), QString("Cola")});
         t.EnableIndexes();
       }},
  };
  for (const auto& [nombre, caso] : casos) {
    SCOPED_TRACE(nombre);
    TMemTable t;
    t.AddIndex("ixCodigo", "sCodigo");
    t.IndexarPalabras("sNombre;sCodigo");
    Crear(t, 300);
    caso(t);
    // Maintenance must be on in t even when the rows came from a table that had it off.
    ASSERT_TRUE(t.IndexesEnabled());
    Verificar(t, valores);
  }
}
