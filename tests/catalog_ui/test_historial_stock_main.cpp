// The stock history reached on the real main window over the demo account, as a supervisor
// reaches it: from the cash-box closing's stock tab ("Ver Historial" on a product's row) and from
// the product list's "Historial Producto"; each opens the history of the row's product.
#include "accounts/ui/ucerrarcaja.h"
#include "catalog/ui/uHistorialStock.h"
#include "catalog/ui/uListProductos.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"

#include "kit/fuentes.h"
#include "kit/ugrillaconpie.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class HistorialStockMain : public EntornoMainCatalogo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    InstalarVentanasCaja();
    EntornoMainCatalogo::SetUp();
  }
  // The history window's product and captions when it opened, and what else opened before it.
  struct THistorialAbierto {
    QString Id, Codigo, Nombre, Stock;
    int Filas = -1;
  };
  // Answers the history window: its product and captions kept, closed with OK.
  bool Historial(QDialog& d) {
    auto* h = qobject_cast<TfrmHistorialStock*>(&d);
    if (!h) return false;
    h->resize(1000, 600);
    h->show();
    QCoreApplication::processEvents();
    abierto = {h->IdProducto, h->lblProducto->text(), h->lblDescripcion->text(), h->lblStock->text(),
               h->sqlqyHistorial.Active() ? h->sqlqyHistorial.RecordCount() : -1};
    h->actGrabar->trigger();
    return true;
  }
  std::optional<THistorialAbierto> abierto;
};

TEST_F(HistorialStockMain, VerHistorialDelCierreAbreElProductoDeLaFila) {
  QString id, codigo, nombre;
  bool cierre = false, habilitado = false;
  InstalarEjecutorModal([&](QDialog& d) {
    if (Historial(d)) return int(mrOk);
    auto* c = qobject_cast<TfrmCerrarCaja*>(&d);
    if (!c) return int(mrCancel);
    cierre = true;
    c->resize(1200, 800);
    c->show();
    if (!QTest::qWaitFor([c] { return c->actGrabar->isEnabled(); }, 10000)) return int(mrCancel);
    habilitado = c->ActVerHistorial->isEnabled();
    c->actMostrarStock->trigger();
    c->bbtnActualizar->click();
    TMemTable& t = c->Cierre.sqlqyProductos;
    if (!t.Active() || t.RecordCount() < 2) return int(mrCancel);
    t.MoverA(1);
    id = t.FieldByName("id").AsString();
    codigo = t.FieldByName("sCodProducto").AsString();
    nombre = t.FieldByName("sNombre").AsString();
    c->ActVerHistorial->trigger();
    c->actCancelar->trigger();
    return int(mrCancel);
  });
  QAction* cerrar = ventana->Accion(QStringLiteral("actMainCierreDelDia"));
  ASSERT_NE(cerrar, nullptr);
  cerrar->trigger();
  ASSERT_TRUE(cierre);
  EXPECT_TRUE(habilitado);
  ASSERT_FALSE(id.isEmpty()) << "sin productos en el control de stock";
  ASSERT_TRUE(abierto.has_value());
  EXPECT_EQ(abierto->Id, id);
  EXPECT_EQ(abierto->Codigo, codigo);
  EXPECT_EQ(abierto->Nombre, nombre);
  EXPECT_GE(abierto->Filas, 0);
}

TEST_F(HistorialStockMain, HistorialProductoDelListadoAbreElProductoDeLaFila) {
  QString id, nombre;
  bool habilitado = false;
  InstalarEjecutorModal([&](QDialog& d) {
    if (Historial(d)) return int(mrOk);
    auto* l = qobject_cast<TfrmListProductos*>(&d);
    if (!l) return int(mrCancel);
    l->resize(1200, 800);
    l->show();
    if (!QTest::qWaitFor([l] { return l->sqlqyProductos.Active() && l->sqlqyProductos.RecordCount() > 2; }, 10000))
      return int(mrCancel);
    habilitado = l->actHistorialProducto->isEnabled() && l->bbtnHistorial->isEnabled();
    l->sqlqyProductos.MoverA(2);
    id = l->sqlqyProductos.FieldByName("id").AsString();
    nombre = l->sqlqyProductos.FieldByName("Nombre").AsString();
    l->bbtnHistorial->click();
    return int(mrCancel);
  });
  QAction* lista = ventana->Accion(QStringLiteral("actListProductos"));
  ASSERT_NE(lista, nullptr);
  lista->trigger();
  EXPECT_TRUE(habilitado);
  ASSERT_FALSE(id.isEmpty()) << "el listado no cargó productos";
  ASSERT_TRUE(abierto.has_value());
  EXPECT_EQ(abierto->Id, id);
  EXPECT_EQ(abierto->Nombre, nombre);
}

}  // namespace
