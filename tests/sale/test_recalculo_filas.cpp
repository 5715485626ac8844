// A line's recompute writes its own row of the lines table, wherever that row now stands and
// whatever the order of the table's columns: the line remembers where it found its row and the
// places of the columns, and neither may outlive a change of the table.
#include "tests/support/venta_prueba.h"

#include "data/globales_memoria.h"

#include <algorithm>

namespace {

class RecalculoFilas : public EntornoVenta {
protected:
  // The rows of the lines table as (idRenglon, rCantidad, rTotal), in the table's order.
  std::vector<std::tuple<int, double, double>> Filas() {
    std::vector<std::tuple<int, double, double>> filas;
    for (tblRenglones.First(); !tblRenglones.Eof(); tblRenglones.Next())
      filas.emplace_back(int(tblRenglones.FieldByName(QStringLiteral("idRenglon")).AsInteger()),
                         tblRenglones.FieldByName(QStringLiteral("rCantidad")).AsFloat(),
                         tblRenglones.FieldByName(QStringLiteral("rTotal")).AsFloat());
    return filas;
  }
};

struct TCasoMovida {
  const char* nombre;
  // Moves or removes rows of the lines table; returns the lines whose rows are still there.
  std::function<std::vector<TRengVentas*>(TMemTable&, const std::vector<TRengVentas*>&)> mover;
};

}  // namespace

TEST_F(RecalculoFilas, CadaRenglonEscribeSuFilaAunqueSeHayaMovido) {
  const std::vector<TCasoMovida> casos = {
      {"la primera fila borrada",
       [](TMemTable& t, const std::vector<TRengVentas*>& r) {
         EXPECT_TRUE(t.Locate(QStringLiteral("idRenglon"), r[0]->RecordCurrent));
         t.Delete();
         return std::vector<TRengVentas*>{r[1], r[2]};
       }},
      {"la tabla ordenada por nombre",
       [](TMemTable& t, const std::vector<TRengVentas*>& r) {
         t.SortOn(QStringLiteral("sNombre"));  // the two rows of one product side by side
         return r;
       }},
      {"la tabla filtrada a una fila",
       [](TMemTable& t, const std::vector<TRengVentas*>& r) {
         t.SetFilter(QStringLiteral("idRenglon = %1").arg(r[2]->RecordCurrent));
         t.SetFiltered(true);
         return std::vector<TRengVentas*>{r[2]};
       }},
  };
  for (const TCasoMovida& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    tblRenglones.SetFiltered(false);
    VaciarTablaEnMemoria(tblRenglones);
    std::vector<TRengVentas*> renglones;
    for (const char* codigo : {"100", "800", "100"}) renglones.push_back(AgregarRenglon(QString::fromLatin1(codigo)));
    ASSERT_EQ(renglones.size(), 3u);
    // Every line recomputed once more, each leaving the table off the next one's row, so that each
    // remembers a place.
    for (TRengVentas* r : renglones) r->Recalcular();
    const std::vector<TRengVentas*> quedan = caso.mover(tblRenglones, renglones);
    // Each line that keeps its row changes its quantity: the new quantity and total land in its
    // own row and in no other.
    int cantidad = 2;
    std::map<int, int> esperada;
    for (TRengVentas* r : quedan) {
      tblRenglones.First();
      r->SetQuantity(Currency(cantidad));
      esperada[r->RecordCurrent] = cantidad++;
    }
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), quedan.size());
    for (const auto& [id, q, total] : filas) {
      ASSERT_TRUE(esperada.count(id)) << id;
      EXPECT_EQ(q, esperada[id]) << id;
      const TRengVentas* r = *std::find_if(quedan.begin(), quedan.end(), [&](TRengVentas* x) { return x->RecordCurrent == id; });
      EXPECT_EQ(Currency::DesdeDouble(total), r->Quantity().Multiplicar(r->Price())) << id;
    }
  }
  tblRenglones.SetFiltered(false);
}

TEST_F(RecalculoFilas, LaTablaRehechaConOtroOrdenDeColumnas) {
  TRengVentas* r = AgregarRenglon(QStringLiteral("100"), Currency(2));
  ASSERT_TRUE(r);
  EXPECT_EQ(Columna(*r, QStringLiteral("rTotal")), Currency(20));

  // The same table rebuilt with its columns in the reverse order and its row put back.
  TMemTable copia;
  CopiarDataSet(copia, tblRenglones, true);
  std::vector<TDefCampo> defs = tblRenglones.DefinicionesCampos();
  std::reverse(defs.begin(), defs.end());
  tblRenglones.Close();
  tblRenglones.ClearFieldDefs();
  for (const TDefCampo& d : defs) tblRenglones.AddFieldDef(d.Nombre, d.Tipo, d.Tamano, d.Requerido);
  tblRenglones.CreateTable();
  tblRenglones.Open();
  for (copia.First(); !copia.Eof(); copia.Next()) {
    tblRenglones.Append();
    for (int c = 0; c < copia.FieldCount(); ++c)
      tblRenglones.FieldByName(copia.DefCampo(c).Nombre).SetValue(copia.Fields(c).AsVariant());
    tblRenglones.Post();
  }

  r->SetQuantity(Currency(3));
  EXPECT_EQ(Columna(*r, QStringLiteral("rCantidad")), Currency(3));
  EXPECT_EQ(Columna(*r, QStringLiteral("rTotal")), Currency(30));
  EXPECT_EQ(Texto(*r, QStringLiteral("sNombre")), r->Concepto());
  EXPECT_EQ(Columna(*r, QStringLiteral("rPrecioU")), Currency(10));
}

TEST_F(RecalculoFilas, ElRenglonDeUnaFilaPorSuNombreSinMayusculas) {
  TRengVentas* a = AgregarRenglon(QStringLiteral("100"));
  TRengVentas* b = AgregarRenglon(QStringLiteral("800"));
  ASSERT_TRUE(a && b);
  const struct {
    QString nombre;
    TRengVentas* esperado;
  } casos[] = {{a->Name(), a}, {a->Name().toUpper(), a}, {b->Name().toLower(), b}, {QStringLiteral("RengVentas99"), nullptr}, {QString(), nullptr}};
  for (const auto& c : casos) EXPECT_EQ(venta->Renglon(c.nombre), c.esperado) << c.nombre.toStdString();
  IrAFila(*b);
  EXPECT_EQ(venta->RenglonDeFila(tblRenglones), b);

  // A line taken out of the sale is no longer found, by its name or by its row.
  venta->QuitarRenglon(*b);
  EXPECT_EQ(venta->Renglon(b->Name()), nullptr);
  IrAFila(*b);
  EXPECT_EQ(venta->RenglonDeFila(tblRenglones), nullptr);
  EXPECT_EQ(venta->Renglon(a->Name()), a);
}
