// Renders the sales tab of the demo main window at the common counter screen's size to
// build/capturas/ventas.<locale>.png, so that a reviewer can see it: a part-paid credit sale with
// its payment, a credit note referring to a sale, a cancelled sale and two cash sales, with the
// first cash sale chosen and its "Detalle" open; and the purchases tab to build/capturas/compras.
// <locale>.png with the demo's seeded purchases listed, the cash purchase chosen and its items open;
// and the stock tab to build/capturas/stock.<locale>.png with the seeded pending transfer chosen, its
// lines below and the product candidates of a typed name open; the cash tab to
// build/capturas/caja.<locale>.png with the seeded manual box chosen and its income's banknote count
// open; and the manual cash movement's dialog of the cash tab's "&Nuevo" to
// build/capturas/movcaja.<locale>.png, a demo kind chosen and an amount typed.
#include "tests/support/capturas_prueba.h"
#include "tests/support/pestana_ventas_prueba.h"

#include "app/umain_venta.h"
#include "backoffice/ui/upestanacaja.h"
#include "backoffice/ui/upestanacompras.h"
#include "backoffice/ui/upestanastock.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/modales_prueba.h"
#include "app/ucomandos.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "kit/fuentes.h"

#include <QComboBox>

#include <QImage>
#include <QToolButton>

namespace {

class CapturaVentas : public EntornoPestanaVentas {
protected:
  void SetUp() override {
    ::CargarFuentes();
    EntornoPestanaVentas::SetUp();
  }
};

TEST_F(CapturaVentas, LaPestanaDeVentasEnPNG) {
  const QString a = Insertar(TVentaPrueba(1201, 3200).ALas(QTime(9, 15)));
  InsertarItem(a, 1, 2, 1000);
  InsertarItem(a, 2, 1, 1200);
  InsertarPago(a, "EFECTIVO", 3200);
  const QString credito = Insertar(TVentaPrueba(1202, 5400).ACredito(2400).ALas(QTime(10, 40)));
  InsertarItem(credito, 1, 2, 1500);
  InsertarItem(credito, 2, 1, 2400);
  InsertarPago(credito, "EFECTIVO", 3000);
  Insertar(TVentaPrueba(1203, 1800).Anulada().ALas(QTime(11, 5)));
  Insertar(TVentaPrueba(1204, 3200).DeTipo("NCB").ALas(QTime(12, 30)).DeVenta(QStringLiteral("FCB"), idPV, 1201));
  Insertar(TVentaPrueba(1205, 950).ALas(QTime(13, 10)));

  ventana->resize(1366, 768);
  ventana->show();
  QCoreApplication::processEvents();
  Mostrar();
  ASSERT_EQ(Filas(), 5) << Textos().toStdString();
  // A cash sale chosen, so the credit sale's colour and bold show as on any other row.
  Elegir(1201);
  Pestana().pcDetalleVenta->setCurrentWidget(Pestana().tsDetalleVenta);
  QCoreApplication::processEvents();
  EXPECT_EQ(Pestana().dbgVentasItems->FilasMostradas(), 2);
  EXPECT_TRUE(Pestana().isVisible());
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("ventas")));
}

TEST_F(CapturaVentas, LaPestanaDeComprasEnPNG) {
  ventana->resize(1366, 768);
  ventana->show();
  TPestanaCompras& p = *ventana->PestanaCompras;
  ventana->Paneles->pcDerecha->setCurrentWidget(&p);
  QCoreApplication::processEvents();
  QTest::mouseClick(p.btnMostrarCompras, Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_EQ(ventana->sqlqyCompras.RecordCount(), 2) << Textos().toStdString();
  TGrillaConPie& g = *p.dbgCompras;
  for (int f = 0; f < g.FilasMostradas(); ++f)
    if (g.ValorEnFila(g.FilaDatos(f), QStringLiteral("idTipoDoc")).toString() == QLatin1String("CCB")) g.selectRow(f);
  p.pcDetalleCompra->setCurrentWidget(p.tsDetalleCompra);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.dbgComprasItems->FilasMostradas(), 2);
  EXPECT_TRUE(p.isVisible());
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("compras")));
}

TEST_F(CapturaVentas, LaPestanaDeStockEnPNG) {
  ventana->resize(1366, 768);
  ventana->show();
  TPestanaStock& p = *ventana->PestanaStock;
  ventana->Paneles->pcDerecha->setCurrentWidget(&p);
  QCoreApplication::processEvents();
  QTest::mouseClick(p.btnMostrarMovStock, Qt::LeftButton, {}, QPoint(8, 8));
  QCoreApplication::processEvents();
  ASSERT_EQ(p.dbgMovStock->FilasMostradas(), 1) << Textos().toStdString();
  p.dbgMovStock->selectRow(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(p.dbgMovStockItems->FilasMostradas(), 2);
  p.edtProductoMovStock->setFocus();
  QTest::keyClicks(p.edtProductoMovStock, QStringLiteral("a"));
  ASSERT_TRUE(EsperarQue([&] { return ventana->PantallaVenta->pnlListProductos->isVisibleTo(&p); }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("stock")));
}

TEST_F(CapturaVentas, LaPestanaDeCajaEnPNG) {
  ventana->resize(1366, 768);
  ventana->show();
  TPestanaCaja& p = *ventana->PestanaCaja;
  ventana->Paneles->pcDerecha->setCurrentWidget(&p);
  QCoreApplication::processEvents();
  QTest::mouseClick(p.btnMostrarCajas, Qt::LeftButton, {}, QPoint(8, 8));
  QCoreApplication::processEvents();
  TMemTable m;
  ASSERT_TRUE(CargarQueryDesdeFS(QStringLiteral("SELECT id, idCaja FROM MovCaja WHERE sObservacion='Bolsas del dia'"), m));
  ASSERT_EQ(m.RecordCount(), 1) << Textos().toStdString();
  auto elegir = [](TGrillaConPie& g, const QString& Id) {
    for (int f = 0; f < g.FilasMostradas(); ++f)
      if (g.ValorEnFila(g.FilaDatos(f), QStringLiteral("id")).toString() == Id) g.selectRow(f);
    QCoreApplication::processEvents();
  };
  elegir(*p.dbgCajas, m.ValorEnFila(0, 1).toString());
  elegir(*p.dbgMovCaja, m.ValorEnFila(0, 0).toString());
  EXPECT_EQ(p.dbgMovCaja->FilasMostradas(), 2);
  EXPECT_TRUE(p.pnlBilletesXMovimiento->isVisible());
  EXPECT_TRUE(GuardarCaptura(ventana->grab().toImage(), QStringLiteral("caja")));
}

TEST_F(CapturaVentas, ElDialogoDeMovimientoDeCajaEnPNG) {
  ventana->resize(1366, 768);
  ventana->show();
  QCoreApplication::processEvents();
  bool capturado = false;
  TModalesPrueba modales([&](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm2*>(&d);
    if (!f) return int(mrCancel);
    if (auto* combo = qobject_cast<QComboBox*>(f->BuscarControl(QStringLiteral("idTipoMovCaja"))))
      combo->setCurrentIndex(combo->findText(QStringLiteral("PAGO A PROVEEDOR")));
    if (auto* imp = qobject_cast<TMostrovaLiteMaterialFloatSpinEdit*>(f->BuscarControl(QStringLiteral("rImporte"))))
      imp->Edit->setText(QStringLiteral("500"));
    if (auto* nota = qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QStringLiteral("sObservacion"))))
      nota->Edit->setText(QStringLiteral("Pago de mercadería"));
    f->show();
    QCoreApplication::processEvents();
    capturado = GuardarCaptura(f->grab().toImage(), QStringLiteral("movcaja"));
    f->hide();
    return int(mrCancel);
  });
  ASSERT_TRUE(ventana->Comandos->EjecutarManejador(QStringLiteral("actNuevoMovCaja")));
  EXPECT_TRUE(capturado) << Textos().toStdString();
}

}  // namespace
