// The product list window on an encrypted database holding the demo account's catalogue, with
// the cloud's stand-in as the cloud: the filters through their controls, the search box's delayed
// filter over the loaded rows, the ticks, what the company and the operator decide is shown, the
// bulk change and the family dialog as the operator runs them, the commands left for later work;
// and the main window's command handing the window every product.
#include "tests/support/capturas_prueba.h"
#include "tests/catalog_ui/lista_productos_prueba.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/sync/nube_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "catalog/ubalanzaslistado.h"
#include "catalog/ui/uListProductos.h"
#include "catalog/ui/uNuevoProducto.h"
#include "catalog/ui/umodalcatalogo.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/ugrillaconpie.h"
#include "kit/uventanas.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "sync/udescarga.h"
#include "sync/unube.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {


using ListaProductos = EntornoListaProductos;

}  // namespace

TEST_F(ListaProductos, LosFiltrosSeAplicanDesdeSusControles) {
  Sql("UPDATE Productos SET bActivo = 'F' WHERE sNombre = " + QuotedStr(kLima));
  Sql("UPDATE Productos SET rStock = 1 WHERE sNombre = " + QuotedStr(kCola));
  Abrir();
  EXPECT_EQ(ventana->windowTitle(), "Listado de Productos");
  EXPECT_EQ(ventana->Header->text(), "PRODUCTOS");
  const int todos = Nombres().size();
  ASSERT_GT(todos, 30);
  EXPECT_TRUE(Nombres().contains(kLima));

  ventana->chkSoloActivos->setChecked(true);
  EXPECT_FALSE(Nombres().contains(kLima));
  EXPECT_EQ(Nombres().size(), todos - 1);
  ventana->chkSoloActivos->setChecked(false);
  // Out of stock: the cola's 1 is under its minimum of 5.
  ventana->chkFaltantes->setChecked(true);
  EXPECT_EQ(Nombres(), QStringList{kCola});
  // A click on the label toggles the box.
  auto* etiqueta = ventana->findChild<QLabel*>("lblFaltantes");
  ASSERT_NE(etiqueta, nullptr);
  QTest::mouseClick(etiqueta, Qt::LeftButton);
  EXPECT_FALSE(ventana->chkFaltantes->isChecked());
  EXPECT_EQ(Nombres().size(), todos);

  // The family: the combo's change runs the list only while its box is ticked.
  ventana->cbFamilias->setCurrentIndex(ventana->cbFamilias->findText("LACTEOS"));
  EXPECT_EQ(Nombres().size(), todos);
  ventana->chkFamilia->setChecked(true);
  EXPECT_EQ(Nombres().size(), 6);
  EXPECT_TRUE(Nombres().contains("LECHE ENTERA 1 L"));
  ventana->cbFamilias->setCurrentIndex(ventana->cbFamilias->findText("FIAMBRERIA"));
  EXPECT_TRUE(Nombres().contains("SALAME 100 G"));
  ventana->chkFamilia->setChecked(false);

  // The hours beside an unticked box do not read the list again: the new row stays out until a
  // box runs the statement.
  ProductoNuevoEnLaBase("PRODUCTO NUEVO");
  ventana->edtHoras->setValue(12);
  ventana->edtDias->setValue(30);
  EXPECT_FALSE(Nombres().contains("PRODUCTO NUEVO"));
  ventana->chkSoloActivos->setChecked(true);
  EXPECT_TRUE(Nombres().contains("PRODUCTO NUEVO"));
}

TEST_F(ListaProductos, LaBusquedaFiltraLasFilasCargadasAlVencerElTemporizadorYEnterTilda) {
  Abrir();
  EXPECT_EQ(ventana->tmrFiltrar->interval(), 500);
  ProductoNuevoEnLaBase("GASEOSA NUEVA");
  const int todos = Nombres().size();
  ventana->edtBuscar->setText("gaseosa");
  // Typing only starts the timer.
  EXPECT_TRUE(ventana->tmrFiltrar->isActive());
  EXPECT_EQ(Nombres().size(), todos);
  ventana->tmrFiltrarTimer();  // what the timer runs when it fires
  EXPECT_FALSE(ventana->tmrFiltrar->isActive());
  // The loaded rows, no new statement: the product written since is not there.
  EXPECT_EQ(Nombres(), (QStringList{kCola, kLima}));
  // A filter change reads the list with the search as a condition, filtered again in memory.
  ventana->chkSoloActivos->setChecked(true);
  EXPECT_EQ(Nombres(), (QStringList{kCola, kLima, "GASEOSA NUEVA"}));
  // A quote is just a character.
  ventana->edtBuscar->setText("d'a");
  ventana->tmrFiltrarTimer();  // what the timer runs when it fires
  EXPECT_TRUE(Nombres().isEmpty());

  // Enter filters at once and ticks the current row; the arrows walk the rows.
  ventana->edtBuscar->setText("");
  ventana->tmrFiltrarTimer();  // what the timer runs when it fires
  ventana->MenuItem2Click();
  ventana->edtBuscar->setText("LIMA");
  QTest::keyClick(ventana->edtBuscar, Qt::Key_Return);
  EXPECT_FALSE(ventana->tmrFiltrar->isActive());
  ASSERT_EQ(Nombres(), QStringList{kLima});
  EXPECT_EQ(ventana->dbgProductos->ValorEnFila(0, "Seleccionado").toInt(), 1);
  EXPECT_EQ(ventana->dbgProductos->ValorEnFila(0, "Tilde").toString(), "T");
  ventana->edtBuscar->setText("GASEOSA");
  QTest::keyClick(ventana->edtBuscar, Qt::Key_Return);
  ASSERT_EQ(Nombres().size(), 3);
  QTest::keyClick(ventana->edtBuscar, Qt::Key_Down);
  EXPECT_EQ(ventana->sqlqyProductos.FieldByName("Nombre").AsString(), kLima);
  QTest::keyClick(ventana->edtBuscar, Qt::Key_Up);
  EXPECT_EQ(ventana->sqlqyProductos.FieldByName("Nombre").AsString(), kCola);
  // The cola took Enter's tick, the lime kept its own, nothing else was ticked.
  EXPECT_EQ(ventana->dbgProductos->ValorEnFila(1, "Seleccionado").toInt(), 1);
  EXPECT_EQ(ventana->dbgProductos->ValorEnFila(2, "Seleccionado").toInt(), 0);
}

TEST_F(ListaProductos, LoQueLaEmpresaYElOperadorDecidenQueSeMuestra) {
  Sql("UPDATE Productos SET sColor = '#204080' WHERE sNombre = " + QuotedStr(kCola));
  Abrir();
  QStringList c = Campos();
  EXPECT_EQ(c.mid(0, 7), (QStringList{"sColor", "Tilde", "Codigo", "EAN", "Nombre", "Familia", "Precio"}));
  EXPECT_TRUE(c.contains("Stock"));
  EXPECT_TRUE(c.contains("RG 5329/23"));
  EXPECT_FALSE(c.contains("Precio2"));
  EXPECT_TRUE(ventana->cbListaDePrecios->isHidden());
  EXPECT_TRUE(ventana->lblListaDePrecios->isHidden());
  EXPECT_EQ(ventana->BCOpciones->count(), 3);
  EXPECT_EQ(ventana->dbgProductos->columnWidth(0), 10);
  // A product's own colour is its row's, with text that reads on it; the others keep the grid's.
  EXPECT_EQ(Celda(kCola, "Nombre", Qt::BackgroundRole).value<QColor>(), QColor("#204080"));
  EXPECT_EQ(Celda(kCola, "Nombre", Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
  EXPECT_FALSE(Celda(kLima, "Nombre", Qt::BackgroundRole).isValid());

  // Three price lists, outside Argentina, an operator without the stock permission.
  iCantidadListasDePrecios = 3;
  sPais = "Uruguay";
  SinPermisoStock = true;
  Abrir();
  c = Campos();
  EXPECT_TRUE(c.contains("Precio2"));
  EXPECT_TRUE(c.contains("Precio3"));
  EXPECT_FALSE(c.contains("Precio4"));
  EXPECT_FALSE(c.contains("RG 5329/23"));
  EXPECT_FALSE(c.contains("Stock"));
  EXPECT_FALSE(c.contains("Stock Minimo"));
  EXPECT_TRUE(ventana->bbtnHistorial->isHidden());
  EXPECT_EQ(ventana->BCOpciones->count(), 2);
  EXPECT_FALSE(ventana->cbListaDePrecios->isHidden());
  ASSERT_EQ(ventana->cbListaDePrecios->count(), 3);
  EXPECT_EQ(ventana->cbListaDePrecios->itemText(2), "3");
  // The list's price follows the chosen list.
  Sql("UPDATE Productos SET rPrecioU2 = 2500 WHERE sNombre = " + QuotedStr(kCola));
  ventana->cbListaDePrecios->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(ventana->dbgProductos->ValorEnFila(Fila(kCola), "Precio").toDouble(), 2500.0);
}

TEST_F(ListaProductos, CambiarValoresDesdeLaPestanaConSuPregunta) {
  Abrir();
  ASSERT_EQ(ventana->pgImpresion->tabText(3), "Cambiar Valores");
  EXPECT_FALSE(ventana->chkActivo->isHidden());
  EXPECT_TRUE(ventana->cbFamiliasOpciones->isHidden());
  ventana->BCOpciones->setCurrentIndex(1);
  EXPECT_TRUE(ventana->chkActivo->isHidden());
  EXPECT_FALSE(ventana->cbFamiliasOpciones->isHidden());
  ventana->BCOpciones->setCurrentIndex(0);

  // Nothing ticked: the question counts none and Yes writes nothing.
  ventana->MenuItem2Click();
  ventana->chkActivo->setChecked(false);
  QTest::mouseClick(ventana->sbCambiarValores, Qt::LeftButton);
  EXPECT_EQ(Textos(), QStringList{"¿Confirma INACTIVAR 0 Productos?"});
  EXPECT_EQ(Puts(), 0);

  // Two ticked in the grid's tick column; No changes nothing, Yes both.
  const int tilde = Campos().indexOf("Tilde");
  QAbstractItemModel* m = ventana->dbgProductos->model();
  for (const char* n : {kCola, kLima}) {
    const QModelIndex i = m->index(ventana->dbgProductos->FilaGrilla(Fila(n)), tilde);
    QTest::mouseClick(ventana->dbgProductos->viewport(), Qt::LeftButton, {},
                      ventana->dbgProductos->visualRect(i).center());
  }
  mensajes.clear();
  responderNo = true;
  ventana->sbCambiarValoresClick();
  EXPECT_EQ(Textos(), QStringList{"¿Confirma INACTIVAR 2 Productos?"});
  EXPECT_EQ(Puts(), 0);
  responderNo = false;
  mensajes.clear();
  ventana->sbCambiarValoresClick();
  EXPECT_EQ(Textos(), QStringList{"¿Confirma INACTIVAR 2 Productos?"});
  EXPECT_EQ(Puts(), 2);
  for (const char* n : {kCola, kLima}) {
    EXPECT_EQ(ventana->dbgProductos->ValorEnFila(Fila(n), "Activo").toString(), "F") << n;
    EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT bActivo FROM Productos WHERE sNombre = " + QuotedStr(n)).toString(),
              "F");
  }

  // The family of the two, with the list read again.
  ventana->BCOpciones->setCurrentIndex(1);
  ventana->cbFamiliasOpciones->setCurrentIndex(ventana->cbFamiliasOpciones->findText("LIMPIEZA"));
  mensajes.clear();
  ventana->sbCambiarValoresClick();
  EXPECT_EQ(Textos(), QStringList{"¿Confirma cambiar la familia de 2 productos?"});
  EXPECT_EQ(ventana->dbgProductos->ValorEnFila(Fila(kCola), "Familia").toString(), "LIMPIEZA");
  // A new list: every row ticked again.
  EXPECT_EQ(ventana->dbgProductos->ValorEnFila(0, "Seleccionado").toInt(), 1);
}

TEST_F(ListaProductos, LasFamiliasDesdeSuDialogo) {
  Abrir();
  const int antes = ventana->cbFamilias->count();
  int dialogos = 0;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm2*>(&d);
    if (!f) return int(mrCancel);
    ++dialogos;
    EXPECT_EQ(f->windowTitle(), "Editar Familias");
    auto* nombre = qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl("sFamilia"));
    auto* activo = qobject_cast<QAbstractButton*>(f->BuscarControl("bActivo"));
    auto* impresora = qobject_cast<QComboBox*>(f->BuscarControl("iTag"));
    EXPECT_NE(f->BuscarControl("iTagTitle"), nullptr);
    if (!nombre || !activo || !impresora) return int(mrCancel);
    EXPECT_EQ(impresora->count(), 5);
    if (nombre->Edit->text().isEmpty()) {
      // A new one: the operator names it and unticks "Activo".
      EXPECT_TRUE(activo->isChecked());
      nombre->Edit->setText("CONGELADOS");
      activo->setChecked(false);
      impresora->setCurrentIndex(3);
    } else if (nombre->Edit->text() == "CONGELADOS") {
      EXPECT_EQ(impresora->currentIndex(), 3);
      nombre->Edit->setText("HELADOS");
    }
    f->actGrabar->trigger();
    return f->result();
  });
  ventana->actNuevaFamilia->trigger();
  EXPECT_EQ(dialogos, 1);
  EXPECT_TRUE(mensajes.empty()) << Textos().join('|').toStdString();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT bActivo FROM Familias WHERE sFamilia = 'CONGELADOS'").toString(), "T");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT iTag FROM Familias WHERE sFamilia = 'CONGELADOS'").toInt(), 3);
  EXPECT_EQ(ventana->cbFamilias->count(), antes + 1);
  EXPECT_EQ(ventana->cbFamiliasOpciones->count(), antes + 1);

  // Editing the family the filter shows.
  ventana->cbFamilias->setCurrentIndex(ventana->cbFamilias->findText("CONGELADOS"));
  ventana->actEditarFamilia->trigger();
  EXPECT_EQ(dialogos, 2);
  EXPECT_EQ(ventana->cbFamilias->currentText(), "HELADOS");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Familias WHERE sFamilia = 'HELADOS'").toInt(), 1);

  // No family chosen: nothing opens.
  ventana->cbFamilias->setCurrentIndex(-1);
  ventana->actEditarFamilia->trigger();
  EXPECT_EQ(dialogos, 2);

  // A family the cloud refuses is named in the error box.
  nube->FallarEscrituras("Familias", 1);
  ventana->cbFamilias->setCurrentIndex(ventana->cbFamilias->findText("HELADOS"));
  ventana->actEditarFamilia->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Error");
  EXPECT_TRUE(mensajes[0].Texto.startsWith("Error guardando la Familia: \r\n")) << mensajes[0].Texto.toStdString();
}

TEST_F(ListaProductos, ComandosParaMasAdelanteApagadosYLosGanchosDeBalanzas) {
  Abrir();
  for (int i = 0; i < ventana->pgImpresion->count(); ++i) EXPECT_TRUE(ventana->pgImpresion->isTabEnabled(i)) << i;
  EXPECT_EQ(ventana->pgImpresion->currentIndex(), 0);
  EXPECT_FALSE(ventana->actActualizarBalanza->isEnabled());
  // The stock history is there: its command and its button.
  EXPECT_TRUE(ventana->actHistorialProducto->isEnabled());
  EXPECT_TRUE(ventana->bbtnHistorial->isEnabled());
  EXPECT_TRUE(ventana->actExportarProductos->isEnabled());
  EXPECT_FALSE(ventana->actSeleccionarDesdeRotulex->isVisible());
  EXPECT_TRUE(ventana->sbRecuperarStock->isEnabled());  // the stock recovery is there
  EXPECT_TRUE(ventana->btnBalanzaCSV->isEnabled());
  EXPECT_EQ(ventana->CheckListBox1->count(), 0);
  EXPECT_EQ(ventana->FModeloBalanza, 0);
  ventana->btnHelpClick();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Información");
  EXPECT_TRUE(mensajes[0].Texto.contains("Velocidad de puerto (Baudrate): 9600\r\n"));

  // With the scales' hooks: their lines, and the upload handed the ticked lines and the rows.
  std::vector<int> enviadas;
  int filas = -1;
  TGanchosBalanzasListado g;
  g.CargarBalanzas = [] {
    return std::vector<TBalanzaListada>{{"Mostrador", "/dev/ttyS0"}, {"Fiambres", "127.0.0.5"}};
  };
  g.ActualizarBalanza = [&](IVentanaEnvioBalanza& v) {
    for (int i = 0; i < v.LineasBalanza(); ++i)
      if (v.LineaBalanzaMarcada(i)) enviadas.push_back(i);
    filas = v.FilasProductos().RecordCount();
    v.ModeloBalanza() = 8;
  };
  InstalarGanchosBalanzasListado(g);
  Abrir();
  ASSERT_EQ(ventana->CheckListBox1->count(), 2);
  EXPECT_EQ(ventana->CheckListBox1->item(1)->text(), "Fiambres (127.0.0.5)");
  ventana->CheckListBox1->item(1)->setCheckState(Qt::Checked);
  ASSERT_TRUE(ventana->actActualizarBalanza->isEnabled());
  QTest::mouseClick(ventana->btnActualizar, Qt::LeftButton);
  EXPECT_EQ(enviadas, std::vector<int>{1});
  EXPECT_EQ(filas, ventana->sqlqyProductos.RecordCount());
  EXPECT_EQ(ventana->FModeloBalanza, 8);
  EXPECT_FALSE(ventana->btnBalanzasRed->isEnabled());
}

TEST_F(ListaProductos, EditarProductoSePosicionaYLeeLaListaDeNuevoYLasTeclasCierran) {
  Abrir();
  ventana->edtBuscar->setText("LIMA");
  ventana->tmrFiltrarTimer();  // what the timer runs when it fires
  ProductoNuevoEnLaBase("LIMA NUEVA");
  // The editor opens on the list's current product; it is left without saving.
  QStringList editados;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    if (auto* e = qobject_cast<TfrmNuevoProducto*>(&d)) editados << e->edtNombre->Edit->text();
    return int(mrCancel);
  });
  ventana->actEditarProducto->trigger();
  EXPECT_EQ(editados, QStringList{kLima});
  EXPECT_EQ(productos.FieldByName("sNombre").AsString(), kLima);
  // Read again, still searched.
  EXPECT_EQ(Nombres(), (QStringList{kLima, "LIMA NUEVA"}));

  // The grid's sort over the current column, reversed by the second press, and undone.
  ventana->edtBuscar->setText("");
  ventana->tmrFiltrarTimer();
  auto atajo = [&](const char* Teclas) {
    for (QAction* a : ventana->dbgProductos->actions())
      if (a->shortcut() == QKeySequence(QString::fromLatin1(Teclas))) return a->trigger(), true;
    return false;
  };
  const int nombre = Campos().indexOf("Nombre");
  ventana->dbgProductos->setCurrentIndex(ventana->dbgProductos->model()->index(0, nombre));
  ASSERT_TRUE(atajo("Ctrl+S"));
  EXPECT_EQ(ventana->dbgProductos->CampoOrden(), "Nombre");
  // The rows read under the search: the lime and the new one.
  EXPECT_EQ(ventana->dbgProductos->model()->index(0, nombre).data().toString(), kLima);
  ASSERT_TRUE(atajo("Ctrl+S"));
  EXPECT_EQ(ventana->dbgProductos->SentidoOrden(), Qt::DescendingOrder);
  EXPECT_EQ(ventana->dbgProductos->model()->index(0, nombre).data().toString(), "LIMA NUEVA");
  ASSERT_TRUE(atajo("Ctrl+A"));
  EXPECT_TRUE(ventana->dbgProductos->CampoOrden().isEmpty());

  // Handed no products, the window reads its own.
  ventana = std::make_unique<TfrmListProductos>();
  ventana->show();
  QCoreApplication::processEvents();
  ASSERT_NE(ventana->Productos, nullptr);
  EXPECT_NE(ventana->Productos, &productos);
  EXPECT_GT(ventana->Productos->RecordCount(), 30);
  ventana->actEditarProducto->trigger();
  EXPECT_EQ(ventana->Productos->FieldByName("sNombre").AsString(),
            ventana->sqlqyProductos.FieldByName("Nombre").AsString());

  for (int tecla : {int(Qt::Key_Escape), int(Qt::Key_F10)}) {
    Abrir();
    QTest::keyClick(ventana.get(), Qt::Key(tecla));
    EXPECT_FALSE(ventana->isVisible()) << tecla;
  }
  Abrir();
  ASSERT_NE(ventana->Footer, nullptr);
  const auto ok = ventana->Footer->findChildren<QAbstractButton*>();
  int visibles = 0;
  for (QAbstractButton* b : ok)
    if (!b->isHidden()) {
      ++visibles;
      EXPECT_EQ(b->text(), "OK");
      QTest::mouseClick(b, Qt::LeftButton);
    }
  EXPECT_EQ(visibles, 1);
  EXPECT_FALSE(ventana->isVisible());
}

// --- The main window's command ----------------------------------------------------------------

namespace {
class ListaProductosMain : public EntornoMainCatalogo {};
}  // namespace

TEST_F(ListaProductosMain, ElComandoAbreLaVentanaConTodosLosProductos) {
  TMemTable* productos = ventana->Tablas.TablaEnMemoria("Productos");
  ASSERT_NE(productos, nullptr);
  const int todos = productos->RecordCount();
  productos->SetFilter("sNombre = 'GASEOSA COLA 2.25 L'");
  productos->SetFiltered(true);
  bool abierta = false;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* v = qobject_cast<TfrmListProductos*>(&d);
    if (!v) return int(mrCancel);
    abierta = true;
    EXPECT_EQ(v->Productos, productos);
    EXPECT_FALSE(productos->Filtered());
    EXPECT_EQ(productos->RecordCount(), todos);
    v->resize(1200, 720);
    v->show();
    QCoreApplication::processEvents();
    EXPECT_GT(v->sqlqyProductos.RecordCount(), 30);
    EXPECT_EQ(v->cbFamilias->itemText(0), "ALMACEN");
    EXPECT_GT(v->cbProveedores->count(), 0);
    EXPECT_TRUE(GuardarCaptura(*v, "lista_productos"));
    return int(mrOk);
  });
  QAction* a = ventana->Accion("actListProductos");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "Listado de Productos");
  a->trigger();
  EXPECT_TRUE(abierta);
  // The command cleared the sale screen's search as it opened the list: no filter comes back.
  EXPECT_TRUE(ventana->PantallaVenta->edtProducto->text().isEmpty());
  EXPECT_FALSE(productos->Filtered());
}
