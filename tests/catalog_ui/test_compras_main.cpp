// The purchasing windows on the real main window over the demo account, reached as the program
// installs them: "Nueva Compra" shows the window made at start-up with the frame's new cash
// movements, the purchases menu's "Recepción de Stock" opens the reception list and its items,
// and the supplier list, the purchase order and the orders list open from their commands with what
// the frame hands them. Each screen is rendered to build/capturas/.
#include "catalog/ui/uListProveedores.h"
#include "catalog/ui/uNuevaCompra.h"
#include "catalog/ui/uPedidoXProveedor.h"
#include "catalog/ui/ulistpedidosxproveedor.h"
#include "catalog/ui/urecepciondestock.h"
#include "catalog/ui/urecepciondestockitems.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/capturas_prueba.h"

#include "app/ucomandos.h"
#include "kit/fuentes.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {

class ComprasMain : public EntornoMainCatalogo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    EntornoMainCatalogo::SetUp();
  }
  // The action of a main-window command or of a grid menu's own item, with a handler.
  QAction* Comando(const QString& Nombre) {
    if (QAction* a = ventana->Accion(Nombre)) return a;
    QMenu* menu = ventana->Comandos ? ventana->Comandos->Menu(QStringLiteral("PopupMenuCompras")) : nullptr;
    if (!menu) return nullptr;
    for (QAction* a : menu->actions())
      if (a->objectName() == Nombre) return a;
    return nullptr;
  }
  void Escribir(QLineEdit* e, const QString& Texto) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, Texto);
  }
};

TEST_F(ComprasMain, NuevaCompraMuestraLaVentanaDeArranqueConLosMovimientosDeCaja) {
  QAction* a = Comando(QStringLiteral("actNuevaCompra"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "Nueva Compra");
  ASSERT_TRUE(a->isEnabled());
  auto* v = qobject_cast<TfrmNuevaCompra*>(ventana->Dialogo(QStringLiteral("TfrmNuevaCompra")));
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->isVisible());
  a->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
  EXPECT_EQ(v->tblMovCaja, &ventana->Tablas.tblMovCaja);
  EXPECT_FALSE(v->isModal());
  EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(v->parentWidget(), nullptr);  // its own entry in the task bar
  EXPECT_EQ(v->windowTitle(), "Nueva Compra");

  // An A invoice of the Responsable Inscripto supplier with two lines and its tax detail open.
  Escribir(v->edtProveedor, QStringLiteral("distrib"));
  QTest::keyClick(v->edtProveedor, Qt::Key_Return);
  ASSERT_EQ(v->cbTipoComprobante->currentText(), "Factura de Compra A");
  for (const auto& [busqueda, precio] : {std::pair{"2*1", "2000"}, std::pair{"3*2", "600"}}) {
    Escribir(v->edtProducto, QString::fromLatin1(busqueda));
    QTest::keyClick(v->edtProducto, Qt::Key_Return);
    v->Timer1Timer();
    Escribir(v->edtPrecio, QString::fromLatin1(precio));
    v->actAgregarItem->trigger();
  }
  EXPECT_EQ(v->ComprasItems.RecordCount(), 2);
  v->btnDetalleImpuestosClick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("nueva_compra")));
  v->hide();
}

TEST_F(ComprasMain, RecepcionDeStockAbreLaListaYSusItems) {
  QAction* a = Comando(QStringLiteral("miRecepcionDeStock"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), QString::fromUtf8("Recepción de Stock"));
  ASSERT_TRUE(a->isEnabled());
  int lista = 0, items = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* w = qobject_cast<TfrmRecepcionDeStockItems*>(&d)) {
      ++items;
      w->resize(1000, 600);
      w->show();
      QCoreApplication::processEvents();
      EXPECT_TRUE(GuardarCaptura(*w, QStringLiteral("recepcion_items")));
      return int(mrCancel);
    }
    auto* v = qobject_cast<TfrmRecepcionDeStock*>(&d);
    if (!v) return int(mrCancel);
    ++lista;
    v->resize(1000, 600);
    v->show();
    QCoreApplication::processEvents();
    // The demo's two purchases of today still wait for their goods.
    EXPECT_GE(v->lbOrdenes->count(), 2);
    EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("recepcion_stock")));
    if (v->lbOrdenes->count() > 0) {
      v->lbOrdenes->setCurrentRow(0);
      v->btnEditar->click();
    }
    return int(mrCancel);
  });
  a->trigger();
  EXPECT_EQ(lista, 1);
  EXPECT_EQ(items, 1);
}

TEST_F(ComprasMain, LosTresListadosAbrenConLoQueLesDaLaVentana) {
  int abiertas = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    d.resize(1100, 680);
    d.show();
    QCoreApplication::processEvents();
    if (auto* v = qobject_cast<TfrmListProveedores*>(&d)) {
      ++abiertas;
      EXPECT_EQ(v->Proveedores, ventana->Tablas.TablaEnMemoria(QStringLiteral("Proveedores")));
      EXPECT_EQ(v->sqlqyProveedores.RecordCount(), 5);
      EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("proveedores")));
    } else if (auto* v = qobject_cast<TfrmPedidoXProveedor*>(&d)) {
      ++abiertas;
      // The demo company is Responsable Inscripto.
      EXPECT_TRUE(v->bEmpresaResponsableInscripto);
      v->edtProveedor->setFocus();
      QTest::keyClicks(v->edtProveedor, QStringLiteral("DISTRIBUIDORA DEL SUR S.A."));
      v->edtCantidad->setFocus();
      QCoreApplication::processEvents();
      EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("pedido_proveedor")));
    } else if (qobject_cast<TfrmListPedidosPorProveedor*>(&d)) {
      ++abiertas;
      EXPECT_TRUE(GuardarCaptura(d, QStringLiteral("pedidos_proveedor")));
    }
    return int(mrCancel);
  });
  for (const char* nombre : {"actListProveedores", "actPedidosPorProveedor", "actListadoPedidosPorProveedor"}) {
    QAction* a = Comando(QString::fromLatin1(nombre));
    ASSERT_NE(a, nullptr) << nombre;
    ASSERT_TRUE(a->isEnabled()) << nombre;
    a->trigger();
  }
  EXPECT_EQ(abiertas, 3);
  EXPECT_EQ(Comando(QStringLiteral("actListProveedores"))->text(), "Listado de Proveedores");
  EXPECT_EQ(Comando(QStringLiteral("actPedidosPorProveedor"))->text(), "Pedido Por Proveedor");
  EXPECT_EQ(Comando(QStringLiteral("actListadoPedidosPorProveedor"))->text(), "Pedidos Por Proveedor");
}

}  // namespace
