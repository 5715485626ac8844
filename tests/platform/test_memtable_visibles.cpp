// The visible rows of an in-memory table, and where the cursor lands on them, are the same
// whether a filter is answered through the word index or by testing every row: two tables get
// the same changes, only one of them has the index, and after each change their visible rows,
// record numbers, key look-ups, locates and bookmarks must agree.
#include "platform/memtable.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

struct TGemelas {
  TMemTable conIndice, sinIndice;

  TGemelas() {
    for (TMemTable* t : {&conIndice, &sinIndice}) {
      for (const char* c : {"id", "sNombre", "sCodigo"}) t->AddFieldDef(c, TTipoCampo::Texto, 80);
      t->AddFieldDef("iNumero", TTipoCampo::Entero);
      t->CreateTable();
      t->Open();
      t->AddIndex("ixCodigo", "sCodigo");
    }
    const QStringList palabras = {"coca", "Cola", "pepsi", "agua", "ñandú", "café", "de", "la"};
    std::mt19937 azar(3);
    for (int i = 0; i < 300; ++i) {
      QString nombre;
      for (int k = 0, n = int(azar() % 3) + 1; k < n; ++k) nombre += (k ? " " : "") + palabras[int(azar() % palabras.size())];
      const QString codigo = QString::number(azar() % 120);  // repeated codes: a key has several rows
      for (TMemTable* t : {&conIndice, &sinIndice}) t->AgregarFila({QString::number(i), nombre, codigo, qint64(i)});
    }
    conIndice.IndexarPalabras("sNombre;sCodigo");
    for (TMemTable* t : {&conIndice, &sinIndice}) t->SetFilterCaseInsensitive(true);
  }

  void Ambas(const std::function<void(TMemTable&)>& f) {
    f(conIndice);
    f(sinIndice);
  }

  static QStringList Visibles(TMemTable& t) {
    QStringList r;
    for (int i = 0; i < t.RecordCount(); ++i) r << t.ValorEnFila(i, 0).toString();
    return r;
  }

  // The first visible row with the code, read from the visible rows themselves.
  static int PrimeraConCodigo(TMemTable& t, const QString& codigo) {
    for (int i = 0; i < t.RecordCount(); ++i)
      if (t.ValorEnFila(i, 2).toString() == codigo) return i;
    return -1;
  }

  // Everything a caller can read of where rows are, in both tables, against what the visible
  // rows themselves say.
  void Comparar() {
    ASSERT_EQ(Visibles(conIndice), Visibles(sinIndice));
    EXPECT_EQ(conIndice.RecNo(), sinIndice.RecNo());
    for (TMemTable* t : {&conIndice, &sinIndice}) {
      for (int n = 0; n < 120; n += 7) {
        const QString codigo = QString::number(n);
        const int esperada = PrimeraConCodigo(*t, codigo);
        ASSERT_EQ(t->FindKey("ixCodigo", codigo), esperada >= 0) << n;
        if (esperada >= 0) {
          EXPECT_EQ(t->RecNo(), esperada) << n;
        }
      }
      for (int fila = 0; fila < t->RecordCount(); fila += 5) {
        t->MoverA(fila);
        const TMarcador marcador = t->GetBookmark();
        const QString id = t->ValorEnFila(fila, 0).toString();
        t->First();
        ASSERT_TRUE(t->GotoBookmark(marcador)) << id.toStdString();
        EXPECT_EQ(t->RecNo(), fila) << id.toStdString();
        t->First();
        ASSERT_TRUE(t->Locate("id", id));
        EXPECT_EQ(t->RecNo(), fila) << id.toStdString();
      }
    }
  }
};

}  // namespace

TEST(VisiblesConIndicePalabras, LasMismasFilasYPosicionesTrasCadaCambio) {
  TGemelas g;
  // A filter the index answers, changed and cleared, with rows sorted, deleted, added and
  // edited in and out of it while it is on.
  const std::vector<std::pair<const char*, std::function<void(TMemTable&)>>> pasos = {
      {"filtro", [](TMemTable& t) { t.SetFilter("sNombre LIKE '*cola*' OR sCodigo = '7'"); t.SetFiltered(true); }},
      {"orden por nombre", [](TMemTable& t) { t.SortOn("sNombre"); }},
      {"borrar filas visibles",
       [](TMemTable& t) {
         for (int i = 0; i < 15 && t.RecordCount() > 3; ++i) {
           t.MoverA(i % 4);
           t.Delete();
         }
       }},
      {"agregar dentro y fuera del filtro",
       [](TMemTable& t) {
         t.AgregarFila({QString("300"), QString("cola nueva"), QString("7"), qint64(300)});
         t.AgregarFila({QString("301"), QString("agua sola"), QString("8"), qint64(301)});
         t.Append();
         t.FieldByName("id").SetValue("302");
         t.FieldByName("sNombre").SetValue("Coca Cola");
         t.FieldByName("sCodigo").SetValue("21");
         t.Post();
       }},
      {"editar una fila para que salga",
       [](TMemTable& t) {
         t.First();
         t.Edit();
         t.FieldByName("sNombre").SetValue("pepsi");
         t.FieldByName("sCodigo").SetValue("99");
         t.Post();
       }},
      {"sin filtro", [](TMemTable& t) { t.SetFiltered(false); }},
      {"borrar sin filtro",
       [](TMemTable& t) {
         for (int i = 0; i < 10; ++i) {
           t.MoverA(i * 13);
           t.Delete();
         }
       }},
      {"editar sin filtro para que entre",
       [](TMemTable& t) {
         ASSERT_TRUE(t.Locate("id", "301"));
         t.Edit();
         t.FieldByName("sNombre").SetValue("agua cola");
         t.Post();
       }},
      {"orden por codigo", [](TMemTable& t) { t.SortOn("sCodigo"); }},
      {"otro filtro", [](TMemTable& t) { t.SetFilter("sNombre LIKE '*café*' AND iNumero > 40"); t.SetFiltered(true); }},
      {"agregar sin filtro", [](TMemTable& t) {
         t.SetFiltered(false);
         t.AgregarFila({QString("303"), QString("café de la casa"), QString("5"), qint64(303)});
         t.SetFiltered(true);
       }},
  };
  for (const auto& [nombre, paso] : pasos) {
    SCOPED_TRACE(nombre);
    g.Ambas(paso);
    g.Comparar();
  }
  // The fixture exercises what it claims: the last filter shows some rows and hides others.
  EXPECT_GT(g.conIndice.RecordCount(), 3);
  g.conIndice.SetFiltered(false);
  EXPECT_EQ(g.conIndice.RecordCount(), 304 - 15 - 10);
}
