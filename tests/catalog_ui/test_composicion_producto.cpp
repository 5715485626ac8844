// The product editor's composition tabs, offscreen, over the demo account's catalogue in an
// encrypted database with the cloud's stand-in as the cloud, and a main window of the test's own
// whose ProductosExtendido is the store: the search box's keys and the drop-down list, the grid's
// "Activo" box and quantity cell, and a write the cloud refuses.
#include "tests/support/capturas_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/catalog/composicion_prueba.h"
#include "tests/sync/nube_prueba.h"

#include "catalog/ui/ucomposicionproducto.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"
#include "sync/udescarga.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <memory>

namespace {

// Opens composition tabs on one sandwich, all over the same products table, and drives them by
// keys and mouse. Results are read in three places: the tab's grid, the local database (Local) and
// the requests the cloud received (Escrituras).
class ComposicionTab : public EntornoComposicionDemo {
protected:
  void TearDown() override {
    // The tabs hold a pointer to the products table, so they go before the base class takes its
    // environment down.
    tabs.clear();
    EntornoComposicionDemo::TearDown();
  }
  QString Id(const QString& Condicion) { return IdProducto(Condicion); }
  // A tab of the kind on the sandwich, shown.
  TComposicionProducto& Tab(const char* Tipo) {
    // "R", "O" and "A" are the recipe, the optionals and the add-ons. Preparar gives the tab its
    // product and table, and comes before the rows are loaded and the window is shown.
    auto t = std::make_unique<TComposicionProducto>(Tipo);
    t->Preparar(sandwich, &productos);
    t->CargarProductosExtendidos();
    t->resize(700, 500);
    t->show();
    QCoreApplication::processEvents();
    // The vector may move its pointers as it grows, but not the tabs they own, so a reference
    // returned earlier stays valid when a test opens a second tab.
    tabs.push_back(std::move(t));
    return *tabs.back();
  }
  // Typed into the search box; the timer's tick is the test's to give.
  void Teclear(TComposicionProducto& t, const char* Texto) {
    // The keys are added to whatever the box already holds. Adding a product empties it, while a
    // search that finds nothing leaves its text there.
    t.edtProducto->setFocus();
    QTest::keyClicks(t.edtProducto, QString::fromUtf8(Texto));
  }
  QStringList Nombres(TComposicionProducto& t) {
    QStringList r;
    for (int i = 0; i < t.Logica.Filas.RecordCount(); ++i)
      r << t.dbgMovStockItems->ValorEnFila(i, "sNombre").toString();
    return r;
  }
  // Gives -1 when no row has that name, which no test here uses as a quantity. If a name were
  // repeated, the first row would answer.
  double Cantidad(TComposicionProducto& t, const QString& Nombre) {
    for (int i = 0; i < t.Logica.Filas.RecordCount(); ++i)
      if (t.dbgMovStockItems->ValorEnFila(i, "sNombre").toString() == Nombre)
        return t.dbgMovStockItems->ValorEnFila(i, "rCantidad").toDouble();
    return -1;
  }
  // Reads the database and not the tab, which tells a row that was saved from one that is only on
  // screen. A condition that matches no row gives an empty string.
  QString Local(const QString& Condicion, const QString& Columna) {
    return ObtenerValorQueryDesdeFS("SELECT " + Columna + " FROM Productosextendido WHERE " + Condicion).toString();
  }
  // Counts from the start of the test, so each expected figure includes the writes before it; a
  // comparison that is true adds 1.
  int Escrituras() const {
    int n = 0;
    for (const QString& p : nube->Peticiones()) n += p.startsWith("PUT /api/Productosextendido");
    return n;
  }
  // Finds a column by its heading and gives -1 when there is none, so callers check the result
  // before clicking on it.
  int Columna(TGrillaConPie* g, const QString& Titulo) {
    for (int c = 0; c < g->model()->columnCount(); ++c)
      if (g->model()->headerData(c, Qt::Horizontal).toString() == Titulo) return c;
    return -1;
  }
  // The centre of a cell of a grid, in its viewport.
  QPoint Celda(TGrillaConPie* g, int Fila, int Col) { return g->visualRect(g->model()->index(Fila, Col)).center(); }
  // A click and the double click that follows it, as the window system delivers them.
  void DobleClic(TGrillaConPie* g, int Fila, int Col) {
    // The cell's centre is in viewport coordinates, which is why the events go to the viewport and
    // not to the grid itself.
    const QPoint p = Celda(g, Fila, Col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    // The whole sequence is press, release, double click, release. The double click event is built
    // by hand between the two halves and needs the position on the screen as well as in the
    // viewport.
    QMouseEvent doble(QEvent::MouseButtonDblClick, p, g->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &doble);
    QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, p);
  }

  std::vector<std::unique_ptr<TComposicionProducto>> tabs;
};

}  // namespace

TEST_F(ComposicionTab, LaPestanaMuestraLosInsumosYSuCaja) {
  TComposicionProducto& receta = Tab("R");
  EXPECT_EQ(receta.Tipo(), "R");
  EXPECT_EQ(receta.edtProducto->objectName(), "edtProductoReceta");
  EXPECT_EQ(receta.dbgMovStockItems->objectName(), "dbgMovStockItems");
  EXPECT_EQ(receta.lblBuscar->text(), "Buscar producto por código, nombre o código de barras:");
  EXPECT_EQ(receta.tmrBuscarMovStockItem.interval(), 50);
  EXPECT_EQ(Nombres(receta), (QStringList{"PAN DE SANDWICH", "MILANESA DE CARNE"}));
  QStringList titulos;
  for (int c = 0; c < receta.dbgMovStockItems->model()->columnCount(); ++c)
    titulos << receta.dbgMovStockItems->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titulos, (QStringList{"Producto", "Cantidad", "Activo"}));
  // Quantities are shown with two decimals and the locale's own decimal mark, so the expected text
  // depends on where the test runs.
  EXPECT_EQ(receta.dbgMovStockItems->model()->data(receta.dbgMovStockItems->model()->index(0, 1)).toString(),
            QLocale().decimalPoint() == "," ? "2,00" : "2.00");
  EXPECT_FALSE(receta.ProductosGrid->isVisible());
  EXPECT_EQ(Tab("O").dbgMovStockItems->objectName(), "dbgMovStockItems1");
  EXPECT_EQ(Tab("A").edtProducto->objectName(), "edtProductoAdicionales");
  // The last tab opened is the add-ons one from the line above, and the sandwich has none. Opening
  // another tab in between would change what this checks.
  EXPECT_TRUE(tabs.back()->Logica.Filas.IsEmpty());
}

TEST_F(ComposicionTab, EnterAgregaConLaCantidadTecleadaYVuelveAUno) {
  TComposicionProducto& receta = Tab("R");
  // What comes before the asterisk is the quantity, here 2.5 with a decimal comma, and what
  // follows it is the text to search.
  Teclear(receta, "2,5*harina");
  EXPECT_TRUE(receta.tmrBuscarMovStockItem.isActive());
  // Enter does not wait for the tick.
  QTest::keyClick(receta.edtProducto, Qt::Key_Return);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(Nombres(receta), (QStringList{"PAN DE SANDWICH", "MILANESA DE CARNE", "HARINA 000 1 KG"}));
  EXPECT_DOUBLE_EQ(Cantidad(receta, "HARINA 000 1 KG"), 2.5);
  const QString harina = Id("sNombre = 'HARINA 000 1 KG'");
  EXPECT_DOUBLE_EQ(Local("idProducto = " + QuotedStr(harina), "rCantidad").toDouble(), 2.5);
  EXPECT_EQ(Escrituras(), 1);
  // The quantity serves for one addition only; left at 2.5 it would also apply to the next
  // product.
  EXPECT_DOUBLE_EQ(receta.Busqueda.Cantidad, 1.0);
  EXPECT_TRUE(receta.edtProducto->text().isEmpty());
  EXPECT_TRUE(receta.edtProducto->hasFocus());
  EXPECT_FALSE(receta.ProductosGrid->isVisible());
  // The cleared box switches the search off at the next tick.
  EXPECT_TRUE(productos.Filtered());
  receta.tmrBuscarMovStockItemTimer();
  EXPECT_FALSE(productos.Filtered());

  // "0*leche" is searched whole, with 1: nothing is found, nothing is added.
  Teclear(receta, "0*leche");
  QTest::keyClick(receta.edtProducto, Qt::Key_Return);
  // Zero is not taken as a quantity, so the text is not split at the asterisk. The rows stay at
  // three, the two loaded and the flour, and the text remains in the box.
  EXPECT_DOUBLE_EQ(receta.Busqueda.Cantidad, 1.0);
  EXPECT_EQ(receta.Logica.Filas.RecordCount(), 3);
  EXPECT_EQ(receta.edtProducto->text(), "0*leche");
  EXPECT_EQ(Escrituras(), 1);
}

TEST_F(ComposicionTab, LaListaNoOfreceServiciosYLasFlechasEligen) {
  // Turns one of the products that match "leche" into a service, type "S", in the table the tab
  // searches. Two others still match, and the arrow keys below count on exactly two.
  ASSERT_TRUE(productos.Locate("sNombre", "LECHE ENTERA 1 L"));
  productos.Edit();
  productos.FieldByName("sTipoProducto").SetAsString("S");
  productos.Post();
  TComposicionProducto& receta = Tab("R");
  Teclear(receta, "leche");
  receta.tmrBuscarMovStockItemTimer();
  ASSERT_TRUE(receta.ProductosGrid->isVisible());
  QStringList ofrecidos;
  // The list shows a filtered view, so each row shown is translated with FilaDatos before its
  // value is read.
  for (int i = 0; i < receta.ProductosGrid->FilasMostradas(); ++i)
    ofrecidos << receta.ProductosGrid->ValorEnFila(receta.ProductosGrid->FilaDatos(i), "sNombre").toString();
  ASSERT_EQ(ofrecidos.size(), 2);
  EXPECT_FALSE(ofrecidos.contains("LECHE ENTERA 1 L"));
  EXPECT_TRUE(ofrecidos.contains("DULCE DE LECHE 400 G"));
  QStringList titulos;
  for (int c = 0; c < receta.ProductosGrid->model()->columnCount(); ++c)
    titulos << receta.ProductosGrid->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titulos, (QStringList{"Codigo", "Producto", "Precio Unit.", "Stock"}));
  EXPECT_TRUE(GuardarCaptura(receta, "composicion_receta"));

  // Neither key goes past an end; Enter adds the product moved to.
  EXPECT_EQ(productos.RecNo(), 0);
  QTest::keyClick(receta.edtProducto, Qt::Key_Up);
  EXPECT_EQ(productos.RecNo(), 0);
  QTest::keyClick(receta.edtProducto, Qt::Key_Down);
  QTest::keyClick(receta.edtProducto, Qt::Key_Down);
  EXPECT_EQ(productos.RecNo(), 1);
  EXPECT_EQ(receta.ProductosGrid->currentIndex().row(), 1);
  // Read before Enter, because adding the product ends the search that this position belongs to.
  const QString elegido = productos.FieldByName("sNombre").AsString();
  EXPECT_EQ(elegido, ofrecidos.at(1));
  // Key_Enter is the numeric keypad's key; the other tests press Key_Return, and both must add.
  QTest::keyClick(receta.edtProducto, Qt::Key_Enter);
  EXPECT_EQ(Nombres(receta).last(), elegido);

  // Escape closes the list and keeps the text.
  Teclear(receta, "leche");
  receta.tmrBuscarMovStockItemTimer();
  ASSERT_TRUE(receta.ProductosGrid->isVisible());
  QTest::keyClick(receta.edtProducto, Qt::Key_Escape);
  EXPECT_FALSE(receta.ProductosGrid->isVisible());
  EXPECT_EQ(receta.edtProducto->text(), "leche");
}

TEST_F(ComposicionTab, UnProductoOpcionalYAdicionalDesdeLaLista) {
  TComposicionProducto& opcionales = Tab("O");
  // Both tabs search the same products table, so the first search is finished before the second
  // one is typed.
  TComposicionProducto& adicionales = Tab("A");
  // A double click in the optionals' list, Enter in the add-ons'.
  Teclear(opcionales, "harina");
  opcionales.tmrBuscarMovStockItemTimer();
  ASSERT_TRUE(opcionales.ProductosGrid->isVisible());
  DobleClic(opcionales.ProductosGrid, 0, 1);
  Teclear(adicionales, "harina");
  adicionales.tmrBuscarMovStockItemTimer();
  // With the focus moved to the list, Enter is handled by the list itself and not by the search
  // box.
  adicionales.ProductosGrid->setFocus();
  QTest::keyClick(adicionales.ProductosGrid, Qt::Key_Return);
  for (TComposicionProducto* t : {&opcionales, &adicionales}) {
    SCOPED_TRACE(t->Tipo().toStdString());
    EXPECT_EQ(Nombres(*t), QStringList{"HARINA 000 1 KG"});
    EXPECT_FALSE(t->ProductosGrid->isVisible());
  }
  EXPECT_TRUE(mensajes.empty());
  // The same product may be an optional and an add-on at once: two distinct types mean that each
  // tab saved its own row.
  EXPECT_EQ(Local("idProducto = " + QuotedStr(Id("sNombre = 'HARINA 000 1 KG'")) + " AND sTipoExtendido IN ('O', 'A')",
                  "count(DISTINCT sTipoExtendido)"),
            "2");
  // Once more in the same tab: refused.
  Teclear(opcionales, "harina");
  QTest::keyClick(opcionales.edtProducto, Qt::Key_Return);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, "El insumo ya fue agregado anteriormente.");
  EXPECT_EQ(opcionales.Logica.Filas.RecordCount(), 1);
  // Still the two writes of the first additions, so the repeated product was refused before
  // anything was sent to the cloud.
  EXPECT_EQ(Escrituras(), 2);
}

TEST_F(ComposicionTab, ActivoYCantidadDesdeLaGrillaSeGuardan) {
  TComposicionProducto& receta = Tab("R");
  TGrillaConPie* g = receta.dbgMovStockItems;
  const int activo = Columna(g, "Activo"), cantidad = Columna(g, "Cantidad");
  ASSERT_GE(activo, 0);
  ASSERT_GE(cantidad, 0);
  ASSERT_EQ(g->ValorEnFila(0, "sNombre").toString(), "PAN DE SANDWICH");
  // The row's id finds the same row in the database after each change.
  const QString pan = g->ValorEnFila(0, "id").toString();
  // Off, then on again: two writes, each in the cloud and the file.
  for (const char* esperado : {"F", "T"}) {
    SCOPED_TRACE(esperado);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, Celda(g, 0, activo));
    EXPECT_EQ(g->ValorEnFila(0, "bActivo").toString(), esperado);
    EXPECT_EQ(Local("id = " + QuotedStr(pan), "bActivo"), esperado);
  }
  EXPECT_EQ(Escrituras(), 2);

  // The quantity typed into its cell, with a point whatever the locale.
  g->setFocus();
  g->setCurrentIndex(g->model()->index(0, cantidad));
  QTest::keyClick(g, Qt::Key_F2);
  // F2 opens the cell's editor, which takes the focus; that is how the test gets hold of it.
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // The quantity already there is selected so that typing replaces it instead of adding to it.
  editor->selectAll();
  QTest::keyClicks(editor, "1.5");
  EXPECT_EQ(editor->text(), QString("1") + SeparadorDecimal() + "5");
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt's standard delegate queues the commit that Return asks for, so pending events are run
  // before the new value is read.
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(Cantidad(receta, "PAN DE SANDWICH"), 1.5);
  EXPECT_DOUBLE_EQ(Local("id = " + QuotedStr(pan), "rCantidad").toDouble(), 1.5);
  EXPECT_EQ(Escrituras(), 3);
  // The same value posted again writes nothing.
  ASSERT_TRUE(g->model()->setData(g->model()->index(0, cantidad), "1,5", Qt::EditRole));
  EXPECT_EQ(Escrituras(), 3);
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(ComposicionTab, UnaAltaQueLaNubeRechazaSeMuestraYLaFilaSeAgrega) {
  TComposicionProducto& adicionales = Tab("A");
  // Makes the cloud refuse one write to that table, the one that the addition below sends.
  nube->FallarEscrituras("Productosextendido", 1);
  Teclear(adicionales, "harina");
  QTest::keyClick(adicionales.edtProducto, Qt::Key_Return);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_TRUE(mensajes[0].Texto.startsWith("Error guardando el Insumo de Adicionales: \r\n"))
      << mensajes[0].Texto.toStdString();
  // After the refusal the row is on screen but not in the database, where the product's id is
  // looked up and nothing is found.
  EXPECT_EQ(Nombres(adicionales), QStringList{"HARINA 000 1 KG"});
  EXPECT_TRUE(Local("idProducto = " + QuotedStr(Id("sNombre = 'HARINA 000 1 KG'")), "id").isEmpty());
}
