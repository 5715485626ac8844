// Cash charges on the main window over the demo account (its "10% PAGANDO EN EFECTIVO" bonus), the
// payment window worked with the keys a cashier presses: the notes handed over give their change on
// screen, in the stored cash row and on the ticket at a network printer on loopback; the saving
// the payment window shows is the one the sale screen shows, plus the bonus.
#include "tests/support/impresoras_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/umain_venta.h"
#include "sale/umostradorventa.h"
#include "sale/ui/uInputnumber.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/ui/urenglontarjetas.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/uescpos.h"
#include "printing/uimpresion.h"
#include "printing/uinstalarimpresion.h"
#include "checkout/uimpresioncobro.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

class CobroEfectivoMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro());
    InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), [](QWidget* Padre) { return new TfrmInputNumber(Padre); });
    InstalarImpresion();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    ajustesImpresion.emplace();
    Impresora = rsninguna;
  }
  void TearDown() override {
    ajustesImpresion.reset();
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
    InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), {});
    InstalarImpresionCobro(nullptr);
  }
  void Teclear(const char* Codigo, size_t Lineas) {
    QLineEdit* e = ventana->PantallaVenta->edtProducto;
    e->setFocus();
    QTest::keyClicks(e, QString::fromLatin1(Codigo));
    QTest::keyClick(e, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The promotions, and the totals after them, run on the counter's timer.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ventana->Venta->Renglones().size() == Lineas && !ventana->Mostrador->tmrPromociones.isActive(); }, 5000));
  }
  // The payment window as the cashier works it: the notes typed where the keyboard is (the
  // amount field, which takes it when the window opens), Return, what the window shows, F10.
  void CobrarConBilletes(const char* Billetes) {
    InstalarEjecutorModal([this, Billetes](QDialog& d) {
      if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
        d.show();
        d.activateWindow();
        (void)QTest::qWaitForWindowActive(&d);
        QCoreApplication::processEvents();
        ahorroAlAbrir = pago->lblAhorro->text();
        foco = QApplication::focusWidget();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(Billetes));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        vuelto = pago->lblVuelto->text();
        ahorro = pago->lblAhorro->text();
        for (TRenglonTarjetas* f : pago->Renglones()) filas << f->lblTexto->text();
        QTest::keyClick(&d, Qt::Key_F10);
        QCoreApplication::processEvents();
        cobrado = true;
      }
      const int r = d.result();
      d.hide();
      return r;
    });
    ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
    QTest::qWait(100);
  }
  static QString Dinero(double Valor) { return AgregarSimboloMoneda(FormatearCurrency(Currency::DesdeDouble(Valor))); }

  QWidget* foco = nullptr;
  bool cobrado = false;
  QString vuelto, ahorro, ahorroAlAbrir;
  QStringList filas;

private:
  std::optional<TAjustesImpresionGuardados> ajustesImpresion;
};

TEST_F(CobroEfectivoMain, LosBilletesEntregadosDanSuVueltoEnPantallaEnLaCajaYEnElTicket) {
  TImpresoraRedPrueba red;
  TAjustesImpresionGuardados::ImprimirTicketsEn(red.Host());

  Teclear("5", 1);  // ACEITE GIRASOL 1.5 L, 3,200.00
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([this] { return ventana->Venta->TotalVenta == Currency(3200); }, 5000))
      << ventana->Venta->TotalVenta.ADouble();
  CobrarConBilletes("10000");
  ASSERT_TRUE(cobrado) << Textos().toStdString();
  ASSERT_TRUE(ventana->Venta->Renglones().empty()) << Textos().toStdString();

  // On screen: the cash line of the discounted total, paid with the notes, and their change.
  EXPECT_NE(foco, nullptr);
  EXPECT_EQ(foco ? foco->objectName() : QString(), QStringLiteral("edtTotal"));
  EXPECT_EQ(filas, QStringList{QStringLiteral("Efectivo ") + Dinero(2880) + QStringLiteral(" (pagó con ") + Dinero(10000) +
                               QLatin1Char(')')});
  EXPECT_EQ(vuelto, QStringLiteral("Vuelto ") + Dinero(7120));

  // In the till: one cash row of what stays there (the sale stored last: the demo's own sales of
  // the day came with the account).
  const QString idVenta =
      ObtenerValorQueryDesdeFS(QStringLiteral("select id from Ventas order by rowid desc limit 1")).toString();
  ASSERT_FALSE(idVenta.isEmpty());
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("select count(*) from MovCaja where idVenta=") + QuotedStr(idVenta)).toInt(), 1);
  EXPECT_EQ(ObtenerValorQueryDesdeFS(QStringLiteral("select sCondPago from MovCaja where idVenta=") + QuotedStr(idVenta)).toString(),
            QStringLiteral("EFECTIVO"));
  EXPECT_DOUBLE_EQ(
      ObtenerValorQueryDesdeFS(QStringLiteral("select rImporte from MovCaja where idVenta=") + QuotedStr(idVenta)).toDouble(), 2880);

  // On the ticket: the notes received and the change.
  const QString carpeta = CarpetaSpooler();
  auto Archivos = [&] { return QDir(carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); };
  // Each network job is written by a thread of its own.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Archivos().isEmpty(); }, 10000)) << Textos().toStdString();
  ASSERT_TRUE(TTCPPrinter::EsperarTodos(10000));
  const QStringList archivos = Archivos();
  ASSERT_EQ(archivos.size(), 1) << Textos().toStdString();
  TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
  spooler.Print(carpeta + archivos[0]);
  const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
  ASSERT_EQ(recibidos.size(), 1);
  const QByteArray& b = recibidos[0];
  const QByteArray efectivo = b.mid(b.indexOf("EFECTIVO:"), b.indexOf('\n', b.indexOf("EFECTIVO:")) - b.indexOf("EFECTIVO:"));
  const QByteArray cambio = b.mid(b.indexOf("SU VUELTO:"), b.indexOf('\n', b.indexOf("SU VUELTO:")) - b.indexOf("SU VUELTO:"));
  EXPECT_TRUE(efectivo.contains(ConvertirTextoImpresora(FormatearCurrency(Currency(10000))))) << b.toStdString();
  EXPECT_TRUE(cambio.contains(ConvertirTextoImpresora(FormatearCurrency(Currency(7120))))) << b.toStdString();
}

// Yerba mate (4,500.00, its 15 % promotion) and oil (3,200.00), a global discount of 10 %, paid in
// cash: the payment window's saving is the sale screen's "Prom./Desc." plus the cash bonus.
TEST_F(CobroEfectivoMain, ElAhorroDeLaVentanaDePagoEsElDeLaPantallaMasLaBonificacion) {
  Teclear("1", 1);
  Teclear("5", 2);
  ASSERT_EQ(ventana->Venta->Renglones().size(), 2u) << Textos().toStdString();
  QString descuentoTecleado;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* teclado = qobject_cast<TfrmInputNumber*>(&d)) {
      d.show();
      teclado->edtNumber->setFocus();
      teclado->edtNumber->selectAll();
      QTest::keyClicks(teclado->edtNumber, QStringLiteral("10"));
      descuentoTecleado = teclado->edtNumber->text();
      teclado->actGrabarExecute();
    }
    const int r = d.result();
    d.hide();
    return r;
  });
  ventana->Accion(QStringLiteral("actMainDescuentos"))->trigger();
  EXPECT_TRUE(QTest::qWaitFor([this] { return !ventana->Mostrador->tmrPromociones.isActive(); }, 5000));
  ASSERT_EQ(descuentoTecleado, QStringLiteral("10"));
  const QString pantalla = ventana->PantallaVenta->lblDescuentos->text();
  const QString total = ventana->PantallaVenta->lblTotal->text();  // for a failure's explanation

  CobrarConBilletes("10000");
  ASSERT_TRUE(cobrado) << Textos().toStdString();
  // 675.00 of the promotion, 382.50 and 320.00 of the discount, all with VAT as the screen shows
  // them to a final consumer; then the bonus, 10 % of the 6,322.50 left.
  EXPECT_EQ(pantalla, FormatearCurrency(-Currency::DesdeDouble(1377.5))) << total.toStdString();
  EXPECT_EQ(ahorroAlAbrir, QStringLiteral("Total Ahorro: ") + Dinero(1377.5));
  EXPECT_EQ(ahorro, QStringLiteral("Total Ahorro: ") + Dinero(2009.75));
}

}  // namespace

// Yerba mate's promotion valid only in cash: F6 (a debit card) takes it off and F5 puts it back,
// and both the sale screen and the payment window's amount follow the total at every key.
TEST_F(CobroEfectivoMain, ElTotalDeUnaPromocionPorMedioSigueEnLaPantallaYEnLaVentanaDePago) {
  TMemTable& promociones = ventana->Tablas.Promociones;
  ASSERT_GE(promociones.IndiceCampo(QStringLiteral("sMediosPago")), 0);
  ASSERT_TRUE(promociones.Locate(QStringLiteral("sDescripcion"), QStringLiteral("15% YERBA MATE")));
  promociones.Edit();
  promociones.FieldByName(QStringLiteral("sMediosPago")).SetValue(QStringLiteral("EFECTIVO"));
  promociones.Post();
  Teclear("1", 1);
  ASSERT_TRUE(QTest::qWaitFor([this] { return ventana->Venta->TotalVenta == Currency(3825); }, 5000))
      << ventana->Venta->TotalVenta.ADouble();

  struct Vista {
    QString Pantalla, Importe;
    Currency Total;
  };
  std::vector<Vista> vistas;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* pago = qobject_cast<TfrmCobrar*>(&d)) {
      d.show();
      d.activateWindow();
      (void)QTest::qWaitForWindowActive(&d);
      QCoreApplication::processEvents();
      for (Qt::Key tecla : {Qt::Key_F6, Qt::Key_F5}) {
        QTest::keyClick(&d, tecla);
        QCoreApplication::processEvents();
        vistas.push_back({ventana->PantallaVenta->lblTotal->text(), pago->edtTotal->text(), pago->Logica().Total});
      }
      QTest::keyClick(&d, Qt::Key_Escape);
      QCoreApplication::processEvents();
    }
    const int r = d.result();
    d.hide();
    return r;
  });
  ventana->Accion(QStringLiteral("actMainGrabar"))->trigger();
  QTest::qWait(100);
  ASSERT_EQ(vistas.size(), 2u) << Textos().toStdString();
  EXPECT_EQ(vistas[0].Pantalla, FormatearCurrency(Currency(4500)));
  EXPECT_EQ(vistas[0].Total, Currency(4500));
  EXPECT_DOUBLE_EQ(TextoAFloatDef(vistas[0].Importe, -1), 4500);
  EXPECT_EQ(vistas[1].Pantalla, FormatearCurrency(Currency(3825)));
  EXPECT_EQ(vistas[1].Total, Currency(3825));
  EXPECT_DOUBLE_EQ(TextoAFloatDef(vistas[1].Importe, -1), 3825);
}
