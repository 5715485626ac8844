// The stock count window over the demo account's database, offscreen: its opening, the count
// typed into the grid with the decimal key and its check, the save with its answers, the
// question on closing with counts not saved, the export read back by its own import, the
// missing-column message and the tour.
#include "catalog/ui/uInventario.h"
#include "catalog/ui/uNuevoProducto.h"
#include "catalog/ui/umodalcatalogo.h"
#include "tests/support/catalogo_demo_prueba.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_stock.h"
#include "kit/MostrovaLite.h"
#include "kit/uaviso.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "kit/uonboarding.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"
#include "settings/uexportar.h"
#include "settings/uimportar.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Exercises the stock count window end to end: counts are typed into its grid as an operator
// would, then saved, cancelled, filtered, exported and imported, and the outcome is read from its
// table, the recorded messages and the stock movement tables. The fixture owns those movement
// tables and lends them to the window by pointer, so they must outlive it. The opening is queued
// by show(), which is why the pointers are set before it and events are processed after it. A
// product's count starts equal to its stock, and a difference between the two is what the filter,
// the red rows and the save work from.
class VentanaInventario : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    const QDateTime ahora = QDateTime::currentDateTime();
    // Holds the clock at the current minute with the seconds dropped, so 14:37:52 becomes
    // 14:37:00. Date and time come from one reading and cannot fall on either side of midnight.
    reloj = std::make_unique<TRelojFijo>(QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute())));
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "ProductosExtendido", "Familias", "Proveedores", "MovStock", "MovStockItems",
                                                  "TiposMovStock", "Ventas", "VentasItems", "Compras", "ComprasItems",
                                                  "Stockenfecha"}));
    // Empty tables with the structure of the real ones, in the role of the main window's. Tests
    // look here to see which movements a save hands over.
    for (auto* t : {&movStock, &movStockItems}) {
      CreaEstructuraEnDataSet(t == &movStock ? "MovStock" : "MovStockItems", *t);
      t->Open();
    }
    v = std::make_unique<TfrmInventario>();
    v->MovStock = &movStock;
    v->MovStockItems = &movStockItems;
    v->resize(1100, 650);
    v->show();
    QCoreApplication::processEvents();  // the queued opening
    // Shows that the queued opening has run; otherwise the tests would start on a closed table.
    ASSERT_TRUE(v->sqlqyProductos.Active());
    ASSERT_GT(v->sqlqyProductos.RecordCount(), 3);
  }
  void TearDown() override {
    InstalarElegirArchivo({});
    InstalarEjecutorModalCatalogo({});
    // With unsaved counts the window asks before closing, so the flag is dropped to let it go
    // without a question. The pointer is null when SetUp failed before creating the window, and
    // TearDown runs even then.
    if (v) v->Modificado = false;
    v.reset();
    // Cleared after the window is gone, so a message raised during its destruction still reaches
    // the hook and not a real dialog.
    InstalarGanchoMensaje({});
    reloj.reset();
    EntornoNube::TearDown();
  }
  QStringList Textos() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.Texto;
    return r;
  }
  // The grid row of a product's code.
  int FilaDe(const QString& Codigo) {
    // The result is a position among the rows on display, while ValorEnFila wants a data row;
    // FilaDatos converts one to the other. A product hidden by a filter gives -1, as an unknown
    // one does.
    for (int f = 0; f < v->dbgProductos->FilasMostradas(); ++f)
      if (v->dbgProductos->ValorEnFila(v->dbgProductos->FilaDatos(f), "Codigo").toString() == Codigo) return f;
    return -1;
  }
  // Searches the visible columns by field name, so the tests do not depend on column positions; -1
  // when the field has no visible column.
  int ColumnaDe(const QString& Campo) {
    for (int c = 0; c < v->dbgProductos->CantidadColumnas(); ++c)
      if (v->dbgProductos->ColumnaVisible(c)->Campo == Campo) return c;
    return -1;
  }
  // Types into the counted-stock cell of a product as the operator does, then Enter.
  void Escribir(const QString& Codigo, const QString& Texto) {
    const int fila = FilaDe(Codigo);
    ASSERT_GE(fila, 0) << Codigo.toStdString();
    const QModelIndex i = v->dbgProductos->model()->index(fila, ColumnaDe("Stock_Fisico"));
    v->dbgProductos->setCurrentIndex(i);
    v->dbgProductos->edit(i);
    // The editor exists only once edit() has opened the cell, and it is found by object name among
    // the grid's children.
    auto* e = v->dbgProductos->findChild<QLineEdit*>("edtStockFisico");
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    // Sent as key presses because the decimal key is translated as it is typed; setText would go
    // round that step.
    QTest::keyClicks(e, Texto);
    QTest::keyClick(e, Qt::Key_Return);
    // The editor commits in a queued call, and the window posts the count in another.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QVariant Columna(const QString& Codigo, const char* Campo) {
    TFiltroLevantado sinFiltro(v->sqlqyProductos);
    if (!v->sqlqyProductos.Locate("Codigo", Codigo)) return QStringLiteral("sin fila");
    return v->sqlqyProductos.FieldByName(QLatin1String(Campo)).AsVariant();
  }
  // Asks the database directly, which gives the tests a figure independent of the window's table.
  // A null stock counts as 0.
  double StockEnArchivo(const QString& Codigo) {
    TMemTable t;
    EXPECT_TRUE(CargarQueryDesdeFS("SELECT IFNULL(rStock,0) FROM Productos WHERE sCodProducto=" + QuotedStr(Codigo), t));
    t.First();
    return t.Valor(0).toDouble();
  }

  std::unique_ptr<TRelojFijo> reloj;
  TMemTable movStock, movStockItems;
  // Declared after the tables it points to: members are destroyed in reverse order, so the window
  // would go first even without TearDown.
  std::unique_ptr<TfrmInventario> v;
};

TEST_F(VentanaInventario, AbreConLosProductosYSoloElConteoSeEdita) {
  EXPECT_EQ(v->windowTitle(), "Inventario de Productos");
  EXPECT_EQ(v->Header->text(), "INVENTARIO");
  EXPECT_GT(v->cbFamilias->count(), 0);
  EXPECT_EQ(v->cbFamilias->currentIndex(), 0);
  EXPECT_GT(v->cbProveedores->count(), 0);
  QStringList campos;
  for (int c = 0; c < v->dbgProductos->CantidadColumnas(); ++c) {
    const TColumnaGrilla* col = v->dbgProductos->ColumnaVisible(c);
    campos << col->Campo;
    // Compares both ways: the count column must be editable and each other visible column must not
    // be.
    EXPECT_EQ(col->Editable, col->Campo == "Stock_Fisico") << col->Campo.toStdString();
  }
  EXPECT_EQ(campos, QStringList({"Codigo", "Nombre", "Codigo_De_Barras", "Familia", "Stock", "Stock_Fisico"}));
  EXPECT_FALSE(v->Modificado);
  EXPECT_DOUBLE_EQ(Columna("1", "Stock").toDouble(), StockEnArchivo("1"));
  // The opening ran under the window's own notice, closing once done.
  EXPECT_EQ(v->frmAviso->lblInfo->text(), "Recalculando Stock");
  EXPECT_TRUE(v->frmAviso->tmrAutoClose->isActive());
}

TEST_F(VentanaInventario, ElConteoEscritoConLaTeclaDecimal) {
  // "," and "." both give this machine's decimal separator.
  for (const char* texto : {"12,5", "12.5"}) {
    SCOPED_TRACE(texto);
    ASSERT_NO_FATAL_FAILURE(Escribir("1", QLatin1String(texto)));
    EXPECT_DOUBLE_EQ(Columna("1", "Stock_Fisico").toDouble(), 12.5);
  }
  EXPECT_TRUE(v->Modificado);
  TFiltroLevantado sinFiltro(v->sqlqyProductos);
  ASSERT_TRUE(v->sqlqyProductos.Locate("Codigo", "1"));
  EXPECT_EQ(ConteoDistinto(v->sqlqyProductos, v->sqlqyProductos.RecNo()), StockEnArchivo("1") != 12.5);
  // The grid draws the counted row in red, the others as the theme does.
  auto color = [&](const char* Codigo) {
    return v->dbgProductos->model()->index(FilaDe(QLatin1String(Codigo)), 0).data(Qt::ForegroundRole).value<QColor>();
  };
  // A stock of exactly 12.5 would leave no difference to paint, so the colour checks below need
  // this first.
  ASSERT_NE(StockEnArchivo("1"), 12.5);
  EXPECT_EQ(color("1"), QColor(Qt::red));
  EXPECT_NE(color("3"), QColor(Qt::red));

  mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(Escribir("2", "abc"));
  EXPECT_EQ(Textos(), QStringList{QString::fromUtf8("abc NO es un número con un formato correcto.")});
  // The rejected text leaves the count where it started, equal to the stock.
  EXPECT_DOUBLE_EQ(Columna("2", "Stock_Fisico").toDouble(), StockEnArchivo("2"));
}

TEST_F(VentanaInventario, GuardarSinDiferenciasAvisaYSigueAbierta) {
  v->actGrabar->trigger();
  // The question comes before the search for differences, so it appears even when there is nothing
  // to save.
  EXPECT_EQ(Textos(), QStringList({QString::fromUtf8("¿Confirma ajustar el stock segun el inventario?"),
                                   "No hay productos modificados"}));
  EXPECT_TRUE(v->isVisible());
  // The filter the operator had is back.
  EXPECT_GT(v->sqlqyProductos.RecordCount(), 3);
}

TEST_F(VentanaInventario, GuardarAplicaElInventarioYCierraConOk) {
  const double s1 = StockEnArchivo("1");
  // int() drops the decimals before adding: a stock of 10.5 is counted as 14.
  ASSERT_NO_FATAL_FAILURE(Escribir("1", QString::number(int(s1) + 4)));
  mensajes.clear();
  v->actGrabar->trigger();
  EXPECT_EQ(Textos(), QStringList({QString::fromUtf8("¿Confirma ajustar el stock segun el inventario?"),
                                   "El Inventario se aplico correctamente."}));
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(v->result(), mrOk);
  EXPECT_FALSE(v->Modificado);
  ASSERT_EQ(movStockItems.RecordCount(), 1);
  movStockItems.First();
  // The movement stores the difference and not the count: 14 counted over 10.5 gives 3.5.
  EXPECT_DOUBLE_EQ(movStockItems.FieldByName("rCantidad").AsFloat(), int(s1) + 4 - s1);
  EXPECT_EQ(movStock.RecordCount(), 1);
}

TEST_F(VentanaInventario, UnaEscrituraFallidaAvisaYCierraSinGuardar) {
  ASSERT_NO_FATAL_FAILURE(Escribir("1", "999"));
  PruebasSQL::ArmarFalloEscritura(1);
  v->actGrabar->trigger();
  // Disarmed before the first assertion, since a fatal one would leave the test with the failure
  // still armed for whatever runs next.
  PruebasSQL::DesarmarFalloEscritura();
  // The confirmation and the error. The list was not cleared after typing, so this also shows that
  // a valid count raises no message.
  ASSERT_EQ(mensajes.size(), 2u) << Textos().join('|').toStdString();
  EXPECT_TRUE(mensajes[1].Texto.startsWith("Error guardando el Inventario: \r\n")) << mensajes[1].Texto.toStdString();
  EXPECT_TRUE(mensajes[1].Texto.contains(PruebasSQL::kFalloEscrituraProvocado));
  EXPECT_EQ(mensajes[1].Titulo, "Error");
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(v->result(), mrCancel);
  // The failed save leaves nothing in the movement tables lent to the window.
  EXPECT_EQ(movStock.RecordCount(), 0);
}

TEST_F(VentanaInventario, CerrarConConteosSinGuardarPregunta) {
  ASSERT_NO_FATAL_FAILURE(Escribir("1", "999"));
  mensajes.clear();
  // First the operator answers No and the window stays open with its counts; the same command
  // answered Yes then closes it with mrCancel.
  responderNo = true;
  v->actCancelar->trigger();
  EXPECT_EQ(Textos(), QStringList{QString::fromUtf8("¿Confirma cancelar el inventario?. Perdera los cambios realizados.")});
  EXPECT_TRUE(v->isVisible());
  responderNo = false;
  v->actCancelar->trigger();
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(v->result(), mrCancel);
  EXPECT_EQ(movStock.RecordCount(), 0);
}

// What the window exports its own import reads back, in each format: the counts come back after
// a refresh dropped them.
TEST_F(VentanaInventario, LaExportacionSeImportaDeVuelta) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  for (const char* extension : {"xls", "xlsx", "ods"}) {
    SCOPED_TRACE(extension);
    const QString archivo = carpeta.filePath(QStringLiteral("inventario.") + QLatin1String(extension));
    // One hook serves both the export's and the import's file choice, so the import opens exactly
    // what the export wrote.
    InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo&) { return archivo; });
    ASSERT_NO_FATAL_FAILURE(Escribir("2", "31"));
    v->bbtnExportarClick();
    ASSERT_TRUE(QFile::exists(archivo));
    const TPlanilla hoja = LeerPlanillaDeArchivo(archivo);
    // Price and cost are exported in addition to the six columns of the grid.
    EXPECT_EQ(hoja.Encabezados.join(','), "Codigo,Nombre,Codigo_de_Barras,Familia,Stock,Stock_Fisico,Precio,Costo");
    v->bbtnActualizarClick();
    // The refresh has put the count back to the stock, so the 31 expected after the import can
    // come only from the sheet.
    EXPECT_DOUBLE_EQ(Columna("2", "Stock_Fisico").toDouble(), StockEnArchivo("2"));
    v->bbtnImportarClick();
    EXPECT_DOUBLE_EQ(Columna("2", "Stock_Fisico").toDouble(), 31);
    EXPECT_TRUE(v->Modificado);
  }
}

TEST_F(VentanaInventario, UnaPlanillaSinCodigoNombraElArchivo) {
  QTemporaryDir carpeta;
  const QString archivo = carpeta.filePath("sin_codigo.xlsx");
  TPlanilla hoja;
  // Stock_Fisico is present and Codigo is not: one missing column is enough to refuse the sheet.
  hoja.Encabezados = {"Producto", "Stock_Fisico"};
  EscribirPlanilla(hoja, archivo);
  v->ImportarArchivo(archivo);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QString::fromUtf8("Información"));
  EXPECT_EQ(mensajes[0].Texto, "No se encontro la columna \"Codigo\" y/o \"Stock_Fisico\" en la planilla. " + archivo);
  EXPECT_FALSE(v->Modificado);
}

TEST_F(VentanaInventario, LosFiltrosYLaBusqueda) {
  const int todos = v->sqlqyProductos.RecordCount();
  v->chkDiferencias->setChecked(true);
  // Nothing has been counted yet, so each count equals its stock and the differences filter leaves
  // no rows.
  EXPECT_EQ(v->sqlqyProductos.RecordCount(), 0);
  v->lblTotal7->setFocus();
  QTest::mouseClick(v->lblTotal7, Qt::LeftButton);  // the caption toggles its box
  EXPECT_FALSE(v->chkDiferencias->isChecked());
  EXPECT_EQ(v->sqlqyProductos.RecordCount(), todos);
  // The family ticked: only that family's rows; a change of family refilters.
  ASSERT_GE(v->cbFamilias->count(), 2);
  v->chkFamilia->setChecked(true);
  for (int i : {0, 1}) {
    v->cbFamilias->setCurrentIndex(i);
    const QString familia = v->cbFamilias->currentText();
    SCOPED_TRACE(familia.toStdString());
    // The loop below would pass over an empty table, so the filter must first be shown to keep
    // some rows and drop others.
    EXPECT_GT(v->sqlqyProductos.RecordCount(), 0);
    EXPECT_LT(v->sqlqyProductos.RecordCount(), todos);
    for (v->sqlqyProductos.First(); !v->sqlqyProductos.Eof(); v->sqlqyProductos.Next())
      EXPECT_EQ(v->sqlqyProductos.FieldByName("Familia").AsString(), familia);
  }
  v->chkFamilia->setChecked(false);
  EXPECT_EQ(v->sqlqyProductos.RecordCount(), todos);
  v->dbgProductosTitleClick(ColumnaDe("Codigo"));
  EXPECT_EQ(v->ColumnaBusqueda, "Codigo");
  EXPECT_EQ(v->edtBuscar->Texto(), "Filtrar por Codigo");
  v->edtBuscar->Edit->setText("1");
  // Typing leaves the filtering to a timer. Its handler is called directly to avoid waiting, and
  // it must stop the timer itself.
  v->tmrFiltrarTimer();
  EXPECT_FALSE(v->tmrFiltrar->isActive());
  for (v->sqlqyProductos.First(); !v->sqlqyProductos.Eof(); v->sqlqyProductos.Next())
    EXPECT_TRUE(v->sqlqyProductos.FieldByName("Codigo").AsString().contains('1'));
}

TEST_F(VentanaInventario, EditarProductoAbreElEditorSobreElProductoDeLaFila) {
  TMemTable productos;
  CreaEstructuraEnDataSet("Productos", productos);
  CargarTablaEnMemoria("Productos", productos);
  // The table is local to the test while the window lives until TearDown, so the pointer has to be
  // set back to null before the test ends, as happens below.
  v->Productos = &productos;
  QStringList editados;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    if (auto* e = qobject_cast<TfrmNuevoProducto*>(&d)) editados << e->edtNombre->Edit->text();
    // Cancelling closes the editor without saving; the name it showed is enough to tell which
    // product was opened.
    return int(mrCancel);
  });
  v->dbgProductos->selectRow(FilaDe("2"));
  v->sbEditarProducto1Click();
  EXPECT_EQ(editados, QStringList{Columna("2", "Nombre").toString()});
  // Without the frame's products there is nothing to edit.
  v->Productos = nullptr;
  v->sbEditarProducto1Click();
  EXPECT_EQ(editados.size(), 1);
}

TEST_F(VentanaInventario, ElTourTieneSusSietePasos) {
  v->btnHelpClick();
  ASSERT_NE(v->VentanaGuia, nullptr);
  // Fatal because the last step is read by index: seven steps run from 0 to 6.
  ASSERT_EQ(v->VentanaGuia->Pasos->Count(), 7);
  EXPECT_EQ(v->VentanaGuia->Pasos->Paso(0)->Texto, "Para realizar el inventario primero filtre por los campos que necesite.");
  EXPECT_EQ(v->VentanaGuia->Pasos->Paso(6)->Texto, QString::fromUtf8("Para finalizar haga clic en el botón Guardar."));
  v->VentanaGuia->close();
}

}  // namespace
