// The closing window offscreen, driven with QTest over the closing fixture's box: the loading,
// the tabs, the keypad, a medium's detail, the tour, the closing from the bill total field, and
// the screenshots of the cash and reports tabs.
#include "accounts/ui/ucerrarcaja.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/uonboarding.h"
#include "kit/uventanas.h"
#include "checkout/ui/utotaltarjetas.h"
#include "data/globales_textos.h"
#include "settings/udatosempresa.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/cierre_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class CerrarCajaUI : public EntornoCierre {
protected:
  void TearDown() override {
    ventana.reset();
    InstalarEjecutorModal({});
    EntornoCierre::TearDown();
  }
  void Abrir(bool Esperar = true) {
    ventana = std::make_unique<TfrmCerrarCaja>();
    ventana->setProperty("idCaja", kIdCaja);
    ventana->Cierre.PuedeVerSobrante = true;
    ventana->show();
    if (Esperar) {
      ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
  }
  void Cargar() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return ventana->actGrabar->isEnabled(); }, 10000))
        << "la caja no terminó de cargar";
  }
  // A keypad's key reaches the widget with the keyboard after the click's event: the callers wait
  // for what it does there.
  void Pulsar(const char* Boton) {
    auto* b = ventana->findChild<QPushButton*>(QLatin1String(Boton));
    ASSERT_NE(b, nullptr) << Boton;
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // A key on the count grid's current cell opens its editor: the grid's child that holds the keyboard.
  bool EsperarEdicionDeCelda() {
    return QTest::qWaitFor(
        [this] {
          QWidget* foco = QApplication::focusWidget();
          return foco && foco != ventana->dbgBilletesXMovCaja && ventana->dbgBilletesXMovCaja->isAncestorOf(foco);
        },
        5000);
  }
  std::unique_ptr<TfrmCerrarCaja> ventana;
};

TEST_F(CerrarCajaUI, OkSoloTrasCargarYEnTodasLasPestanas) {
  // Shown, before the queued refresh has run.
  Abrir(false);
  EXPECT_FALSE(ventana->actGrabar->isEnabled());
  EXPECT_FALSE(ventana->Footer->Guardar->isEnabled());
  Cargar();
  ASSERT_TRUE(ventana->actGrabar->isEnabled());
  EXPECT_TRUE(ventana->Footer->Guardar->isEnabled());
  EXPECT_EQ(ventana->lblSaldoCaja->text(), AgregarSimboloMoneda(FormatearImporte(kSaldoCaja)));
  EXPECT_EQ(ventana->lblTotalPagar[2]->text(), QStringLiteral("VALE 22"));
  EXPECT_TRUE(ventana->pnlPagar[2]->isVisible());
  EXPECT_FALSE(ventana->pnlPagar[3]->isVisible());
  EXPECT_EQ(ventana->dbgBilletesXMovCaja->rowCount(), 3);
  // No main window offers the stock history here: its command stays off.
  EXPECT_FALSE(ventana->ActVerHistorial->isEnabled());
  // The OK stays on the other tabs: the box is closed after the stock check without going back.
  ventana->actMostrarStock->trigger();
  EXPECT_TRUE(ventana->actGrabar->isVisible());
  EXPECT_TRUE(ventana->Footer->Guardar->isVisible());
  EXPECT_TRUE(ventana->pnlStock->isVisible());
  EXPECT_FALSE(ventana->pnlCaja->isVisible());
  ventana->actMostrarInforme->trigger();
  EXPECT_TRUE(ventana->Footer->Guardar->isVisible());
  ventana->actMostrarCaja->trigger();
  EXPECT_TRUE(ventana->actGrabar->isVisible());
  EXPECT_TRUE(ventana->btnCaja->isChecked());
  // Cancel closes with Cancel and writes nothing.
  ventana->actCancelar->trigger();
  EXPECT_EQ(ventana->result(), mrCancel);
  EXPECT_EQ(CajasAbiertas(), 1);
  EXPECT_TRUE(Valor(QStringLiteral("SELECT fcierre FROM Cajas WHERE id=") + QuotedStr(kIdCaja)).isNull());
}

TEST_F(CerrarCajaUI, ElTecladoEscribeEnLaCeldaConFocoYElTotalSeBloquea) {
  Abrir();
  Cargar();
  ventana->dbgBilletesXMovCaja->setFocus();
  ventana->dbgBilletesXMovCaja->setCurrentCell(0, 1);
  Pulsar("SpeedButton2");
  ASSERT_TRUE(EsperarEdicionDeCelda());
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // Return hands the editor's text to the cell after the key's event.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor(
      [this] {
        QTableWidgetItem* celda = ventana->dbgBilletesXMovCaja->item(0, 1);
        return celda && celda->text() == QLatin1String("2");
      },
      5000));
  EXPECT_DOUBLE_EQ(ventana->Cierre.TotalBilletes, 2000);
  EXPECT_EQ(ventana->edtTotalBilletes->text(), FormatearImporte(2000));
  EXPECT_TRUE(ventana->edtTotalBilletes->isReadOnly());
  EXPECT_TRUE(ventana->lblFaltante->text().startsWith(QStringLiteral("Sobrante: ")));
}

// The window goes while a count is still being typed in a cell (closed from the system, or its
// owner gone): the editor hands its text over as the grid goes, and that must not reach the
// window's closing, already destroyed by then.
TEST_F(CerrarCajaUI, LaVentanaSeVaConUnaCeldaEnEdicion) {
  Abrir();
  Cargar();
  ventana->dbgBilletesXMovCaja->setFocus();
  ventana->dbgBilletesXMovCaja->setCurrentCell(1, 1);
  Pulsar("SpeedButton5");
  ASSERT_TRUE(EsperarEdicionDeCelda());
  ventana.reset();
  // Nothing was counted: the box stays open with its movements.
  EXPECT_EQ(CajasAbiertas(), 1);
}

TEST_F(CerrarCajaUI, ElTotalTipeadoFiltraSusTeclasYEnterCierra) {
  Abrir();
  Cargar();
  QLineEdit* e = ventana->edtTotalBilletes;
  e->clear();
  e->setFocus();
  QTest::keyClick(e, ',');
  EXPECT_EQ(e->text(), QStringLiteral("0"));
  QTest::keyClick(e, ',');
  QTest::keyClick(e, '5');
  QTest::keyClick(e, '.');
  QTest::keyClick(e, 'x');
  EXPECT_EQ(e->text(), QStringLiteral("0") + SeparadorDecimal() + QStringLiteral("5"));
  e->clear();
  Pulsar("SpeedButton1");
  ASSERT_TRUE(QTest::qWaitFor([e] { return e->text() == QLatin1String("1"); }, 5000)) << e->text().toStdString();
  QTest::keyClicks(e, QStringLiteral("145"));
  EXPECT_EQ(e->text(), QStringLiteral("1145"));
  EXPECT_TRUE(ventana->Cierre.FaltanteExacto());
  Responder({TBoton::Si});
  QTest::keyClick(e, Qt::Key_Return);
  EXPECT_EQ(ventana->result(), mrOk);
  EXPECT_FALSE(Valor(QStringLiteral("SELECT fcierre FROM Cajas WHERE id=") + QuotedStr(kIdCaja)).isNull());
  EXPECT_DOUBLE_EQ(Valor(QStringLiteral("SELECT rsaldoinicial FROM Cajas WHERE fcierre IS NULL")).toDouble(), 1145);
}

TEST_F(CerrarCajaUI, ElRotuloCloverAbreElDetalleDeClover) {
  int tipo = -1;
  InstalarEjecutorModal([&](QDialog& v) {
    if (auto* t = qobject_cast<TfrmTotalTarjetas*>(&v)) tipo = t->Tipo();
    return mrCancel;
  });
  Abrir();
  Cargar();
  auto* caption = ventana->findChild<QLabel*>(QStringLiteral("lblTotalClover"));
  ASSERT_NE(caption, nullptr);
  QTest::mouseClick(caption, Qt::LeftButton);
  EXPECT_EQ(tipo, 7);
  QTest::mouseClick(ventana->lblClover, Qt::LeftButton);
  EXPECT_EQ(tipo, 7);
  QTest::mouseClick(ventana->findChild<QWidget*>(QStringLiteral("btnTarjetas")), Qt::LeftButton);
  EXPECT_EQ(tipo, 0);
  tipo = -1;
  QTest::mouseClick(ventana->lblEfectivo, Qt::LeftButton);
  EXPECT_EQ(tipo, -1);
}

TEST_F(CerrarCajaUI, LaGuiaSigueLaVisibilidad) {
  Abrir();
  Cargar();
  const QStringList todos = ventana->PasosGuia();
  EXPECT_EQ(todos.size(), 15);
  EXPECT_TRUE(todos.last().endsWith(QStringLiteral("pulse el boton \"OK\".")));
  ventana->btnHelpClick();
  ASSERT_TRUE(ventana->VentanaGuia);
  EXPECT_EQ(ventana->VentanaGuia->Pasos->Count(), 15);
  ventana->VentanaGuia->close();
  NegarPermiso(QStringLiteral("actVerVentas"));
  ASSERT_TRUE(ventana->ActualizarTotales());
  EXPECT_FALSE(ventana->btnInformes->isVisible());
  EXPECT_TRUE(ventana->chkImprimirInformeFinancieroPorFamilias->isVisible());
  // Cash, cards and credit are hidden: their steps go.
  EXPECT_EQ(ventana->PasosGuia().size(), 11);
}

// The reports tab's footer sums the Total column only where it holds one kind of amount, and
// the sum reads whole in its cell when it is wider than every row.
TEST_F(CerrarCajaUI, ElPieDeLosInformesSumaUnaSolaClaseDeImporteYCabeEnSuCelda) {
  // Two large movements: the medium report's rows stay at five digits, their sum takes six.
  Movimiento(QStringLiteral("EFECTIVO"), 99000, {});
  Movimiento(QStringLiteral("DEBITO"), 29000, {});
  Abrir();
  ventana->resize(1200, 800);
  Cargar();
  ventana->actMostrarInforme->trigger();
  struct Caso {
    int informe;
    double total;  // 0: no footer
  };
  // 7: the fixture's box movements (2,465.00) and the two above; 2: the sales of 1,795 and 250
  // by the one operator; 0 and 5 mix sales with payments, annulled sales with returns and deletions.
  for (const Caso& c : {Caso{0, 0}, Caso{7, 130465}, Caso{5, 0}, Caso{2, 2045}}) {
    SCOPED_TRACE(c.informe);
    ventana->cbInforme->setCurrentIndex(c.informe);
    Pulsar("bbtnMostrarInforme");
    QCoreApplication::processEvents();
    ASSERT_GT(ventana->Cierre.Informe.RecordCount(), 0);
    auto* pie = ventana->dbgProductos1->findChild<QLabel*>(QStringLiteral("pie_Total"));
    ASSERT_NE(pie, nullptr);
    if (c.total == 0) {
      EXPECT_TRUE(pie->text().isEmpty()) << pie->text().toStdString();
      continue;
    }
    EXPECT_DOUBLE_EQ(ventana->dbgProductos1->SumaPie(QStringLiteral("Total")), c.total);
    EXPECT_EQ(pie->text(), FormatearConMascara(c.total, QStringLiteral("#,##0.00")));
    EXPECT_GE(pie->width(), pie->sizeHint().width()) << pie->text().toStdString();
    EXPECT_GE(ventana->dbgProductos1->columnWidth(2), pie->sizeHint().width());
  }
  // Back to the financial report: its mixed column has no sum again.
  ventana->cbInforme->setCurrentIndex(0);
  Pulsar("bbtnMostrarInforme");
  EXPECT_TRUE(ventana->dbgProductos1->TextoPie(QStringLiteral("Total")).isEmpty());
}

TEST_F(CerrarCajaUI, CapturasDeLaCajaYDeLosInformes) {
  Abrir();
  ventana->resize(1200, 800);
  Cargar();
  ventana->Cierre.AsignarCantidad(0, 1);
  ventana->Cierre.AsignarCantidad(2, 1);
  ventana->ActualizarTotales();
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("cierre_caja")));
  ventana->actMostrarInforme->trigger();
  ventana->cbInforme->setCurrentIndex(7);
  ventana->bbtnMostrarInformeClick();
  EXPECT_GT(ventana->Cierre.Informe.RecordCount(), 5);
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("cierre_informes")));
}

}  // namespace
