// A grid over an in-memory table follows its changes.
#include "platform/memtable.h"
#include "platform/ui/modelodataset.h"

#include <QSignalSpy>
#include <QTableView>
#include <memory>
#include <new>
#include <gtest/gtest.h>

TEST(ModeloDataSet, MuestraLaTablaYSigueSusCambios) {
  TMemTable t;
  t.AddFieldDef("id", TTipoCampo::Texto, 36);
  t.AddFieldDef("sNombre", TTipoCampo::Texto, 50);
  t.CreateTable();
  t.Open();
  TModeloDataSet modelo(&t);
  QTableView vista;
  vista.setModel(&modelo);
  QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
  EXPECT_EQ(modelo.columnCount(), 2);
  EXPECT_EQ(modelo.headerData(1, Qt::Horizontal).toString(), "sNombre");
  EXPECT_EQ(modelo.rowCount(), 0);

  t.DisableControls();
  for (int i = 0; i < 3; ++i) {
    t.Append();
    t.FieldByName("id").SetValue(QString::number(i));
    t.FieldByName("sNombre").SetValue(QString("Producto %1").arg(i));
    t.Post();
  }
  EXPECT_EQ(reinicios.count(), 0);  // nothing while the controls are disabled
  t.EnableControls();
  EXPECT_EQ(reinicios.count(), 1);
  EXPECT_EQ(modelo.rowCount(), 3);
  EXPECT_EQ(modelo.data(modelo.index(2, 1)).toString(), "Producto 2");
  t.SortOn("sNombre");
  t.SetFilter("id <> '1'");
  t.SetFiltered(true);
  EXPECT_EQ(modelo.rowCount(), 2);
  EXPECT_EQ(modelo.data(modelo.index(1, 0)).toString(), "2");
}

// A window holds its table as a member and its grid as a child widget: the members go first, so
// the grid's model is destroyed after the table it watched, and must not reach into it. The table
// lives in a buffer that is scribbled over once it is destroyed, so a model that still reaches
// into it crashes here rather than by chance.
TEST(ModeloDataSet, SobreviveALaTablaQueObservaba) {
  alignas(TMemTable) unsigned char memoria[sizeof(TMemTable)];
  auto* t = new (memoria) TMemTable;
  t->AddFieldDef("id", TTipoCampo::Texto, 36);
  t->CreateTable();
  t->Open();
  auto modelo = std::make_unique<TModeloDataSet>(t);
  t->~TMemTable();
  for (size_t i = 0; i < sizeof memoria; ++i) memoria[i] = static_cast<unsigned char>(i * 37 + 11);
  modelo.reset();
  SUCCEED();
}
