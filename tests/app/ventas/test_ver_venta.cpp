// The sale viewer opened as the operator reaches it: the real account statement over the demo main
// window's customers, its "Ver Detalle" on a credit sale, the viewer themed, modal and centred
// over the statement; a screenshot for the reviewer.
#include "tests/app/ventas/comandos_ventas_prueba.h"
#include "tests/support/capturas_prueba.h"

#include "accounts/ucuentacorriente.h"
#include "accounts/ui/uExtractoDeCuenta.h"
#include "app/uventanas_verventa.h"
#include "backoffice/ui/uverventa.h"
#include "kit/fuentes.h"
#include "kit/ugrillaconpie.h"
#include "tests/support/modales_prueba.h"

#include <QLabel>
#include <QPushButton>

namespace {

class VerVentaUI : public EntornoComandosVentas {
protected:
  void SetUp() override {
    ::CargarFuentes();
    EntornoComandosVentas::SetUp();
  }
  void TearDown() override {
    InstalarFabricaVentana(QStringLiteral("TfrmVerVenta"), {});
    EntornoComandosVentas::TearDown();
  }
  // The statement of the customer of that code, on its first row of that kind.
  std::unique_ptr<TfrmExtractoCuenta> Extracto(const QString& Codigo, const QString& Tipo) {
    TMemTable& clientes = ventana->Tablas.Clientes;
    clientes.SetFiltered(false);
    EXPECT_TRUE(clientes.Locate(QStringLiteral("sCodCliente"), Codigo));
    auto v = std::make_unique<TfrmExtractoCuenta>(ventana.get());
    v->Clientes = &clientes;
    // As the customers window runs it: modal.
    v->setWindowModality(Qt::ApplicationModal);
    v->show();
    QCoreApplication::processEvents();
    for (int i = 0; i < v->sqlqyVentas.RecordCount(); ++i) {
      v->sqlqyVentas.MoverA(i);
      if (v->sqlqyVentas.FieldByName(QStringLiteral("tipo")).AsString() == Tipo) {
        v->ActualizarBotones();
        return v;
      }
    }
    ADD_FAILURE() << "no statement row of kind " << Tipo.toStdString();
    return v;
  }
};

TEST_F(VerVentaUI, VerDetalleDelExtractoAbreLaVenta) {
  const QString id = VentaACredito(QStringLiteral("1000"));
  // A charge stamps its creation time, which the viewer shows (the stored helper leaves it out).
  Ejecutar(QStringLiteral("UPDATE Ventas SET fCreacion = fDocumento WHERE id = ") + QuotedStr(id));
  {
    // Without the viewer the button stays off.
    auto v = Extracto(QStringLiteral("2"), kTipoVentaCuentaCorriente);
    EXPECT_FALSE(v->btbtnVerDetalle->isEnabled());
  }
  InstalarVentanasVerVenta();
  auto v = Extracto(QStringLiteral("2"), kTipoVentaCuentaCorriente);
  ASSERT_TRUE(v->btbtnVerDetalle->isEnabled());

  int abiertas = 0;
  TModalesPrueba modales([&](QDialog& d) {
    auto* w = qobject_cast<TfrmVerVenta*>(&d);
    if (!w) return int(mrCancel);
    ++abiertas;
    EXPECT_EQ(w->parentWidget(), v.get());
    EXPECT_EQ(w->IdVenta, id);
    d.resize(820, 560);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ver Venta"));
    EXPECT_LE((w->geometry().center() - v->geometry().center()).manhattanLength(), 2);
    EXPECT_EQ(w->lbVendedor->text(), QStringLiteral("Mostrador, Principal"));
    EXPECT_EQ(w->lbNumero->text(), QStringLiteral("%1-00001234").arg(idPV, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(w->lbTotBruto->text(), AgregarSimboloMoneda(FormatearImporte(1000)));
    EXPECT_EQ(w->lbCliente->text(), w->sqlqyVentas.FieldByName(QStringLiteral("Cliente")).AsString());
    EXPECT_FALSE(w->lbCliente->text().isEmpty());
    EXPECT_TRUE(w->lbFecha->text().startsWith(QStringLiteral("10/01/2026 "))) << w->lbFecha->text().toStdString();
    // One line: product "1", ten at 100, the name and total bold, the amounts in the company mask.
    EXPECT_EQ(w->dbgProductos->FilasMostradas(), 1);
    QAbstractItemModel* m = w->dbgProductos->model();
    EXPECT_EQ(m->columnCount(), 7);
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"#", "Codigo", "Producto", "Precio Un.", "Cantidad", "Descuentos", "Total"}));
    EXPECT_EQ(m->data(m->index(0, 6)).toString(), FormatearConMascara(1000, FormatoImporte()));
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), FormatearConMascara(10, FormatoImporte()));
    for (int c : {2, 6}) {
      QStyleOptionViewItem o;
      o.initFrom(w->dbgProductos);
      auto* del = w->dbgProductos->itemDelegateForColumn(c);
      EXPECT_NE(del, nullptr) << c;
      if (!del) continue;
      // The delegate is what paints: its option carries the bold font.
      const QSize normal = w->dbgProductos->itemDelegate()->sizeHint(o, m->index(0, c));
      EXPECT_GT(del->sizeHint(o, m->index(0, c)).width(), normal.width()) << c;
    }
    EXPECT_EQ(w->dbgProductos->itemDelegateForColumn(3), nullptr);
    EXPECT_TRUE(GuardarCaptura(d, QStringLiteral("ver_venta")));
    // Esc closes it.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), mrCancel);
    return d.result();
  });
  v->btbtnVerDetalle->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

}  // namespace
