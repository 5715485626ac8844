// Money amounts of a sale on the main window over the demo account, as a cashier rings it up:
// the lines read quantity x price less their chips, the totals area is the sum of the lines, and
// the sale charged with the cash bonus stores a header, items and a cash row that are one figure,
// each with the company's two decimals, and prints that figure on its ticket at a network printer
// on loopback.
#include "tests/support/impresoras_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "app/umain_venta.h"
#include "checkout/ui/ucobrar.h"
#include "checkout/uimpresioncobro.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "printing/uimpresion.h"
#include "printing/uinstalarimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "sale/ui/upanelrenglonventa.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace {

Currency M(const char* texto) { return *Currency::DesdeTexto(QString::fromLatin1(texto)); }
QString Chip(const char* importe) { return QStringLiteral("(-") + FormatearCurrency(M(importe)) + QStringLiteral(")"); }

class ImportesVentaMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), InstalarVentanasCobro());
    InstalarImpresion();
    // The discount is answered through the text question: no keypad window, which a test of the
    // program that installed the whole start-up's factories may have left registered.
    InstalarFabricaVentana(QStringLiteral("TfrmInputNumber"), {});
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    ajustesImpresion.emplace();
    // The ticket printer: a network listener of its own.
    TAjustesImpresionGuardados::ImprimirTicketsEn(red.Host());
  }
  void TearDown() override {
    ajustesImpresion.reset();
    InstalarGanchoTexto({});
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmCobrar"), {});
    InstalarImpresionCobro(nullptr);
  }
  TPanelRenglonVenta* Panel(const QString& Nombre) {
    for (auto* p : ventana->findChildren<TPanelRenglonVenta*>())
      if (p->Renglon.Concepto().contains(Nombre)) return p;
    return nullptr;
  }
  QString Texto(QLabel* l) { return l ? l->text() : QStringLiteral("(sin etiqueta)"); }
  Currency Suma(const QString& Sql) { return Currency::DesdeDouble(ObtenerValorQueryDesdeFS(Sql).toDouble()); }
  // The one ticket job of the sale, as the printer received it.
  QByteArray Ticket() {
    const QString carpeta = CarpetaSpooler();
    auto Archivos = [&] { return QDir(carpeta).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); };
    // Each network job is written by a thread of its own.
    if (!QTest::qWaitFor([&] { return !Archivos().isEmpty(); }, 10000)) return {};
    if (!TTCPPrinter::EsperarTodos(10000)) return {};
    const QStringList archivos = Archivos();
    if (archivos.size() != 1) return {};
    TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
    spooler.Print(carpeta + archivos[0]);
    const QList<QByteArray> recibidos = red.EsperarRecibidos(1);
    return recibidos.size() == 1 ? recibidos[0] : QByteArray();
  }
  // The ticket's line that starts with Rotulo, without its line end.
  static QByteArray LineaTicket(const QByteArray& Ticket, const char* Rotulo) {
    const qsizetype i = Ticket.indexOf(Rotulo);
    if (i < 0) return {};
    return Ticket.mid(i, Ticket.indexOf('\n', i) - i).trimmed();
  }
  // An amount as the ticket prints it: the company's decimals, the run's separators, the symbol.
  static QByteArray Impreso(const char* Importe) {
    return ConvertirTextoImpresora(AgregarSimboloMoneda(FormatearCurrency(M(Importe))));
  }

  TImpresoraRedPrueba red;

private:
  std::optional<TAjustesImpresionGuardados> ajustesImpresion;
};

TEST_F(ImportesVentaMain, LaPantallaLasFilasGuardadasYLaCajaSonUnaMismaCifra) {
  // Oil 3,200, lime soda 2,600 and washing powder 3,100, which the family's 10 % takes 310 off.
  Teclear("5");
  Teclear("12");
  Teclear("30");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 3u) << Textos().toStdString();
  // The promotions run after the typing settles.
  TPantallaVenta& p = *ventana->PantallaVenta;
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.lblTotal->text() == FormatearCurrency(M("8590")); }, 10000));
  EXPECT_EQ(p.lblTotal->text(), FormatearCurrency(M("8590")));
  EXPECT_EQ(p.lblDescuentos->text(), FormatearCurrency(M("-310")));
  TPanelRenglonVenta* jabon = Panel(QStringLiteral("JABON"));
  ASSERT_NE(jabon, nullptr);
  EXPECT_EQ(Texto(jabon->lblChipPromocionImporte), Chip("310"));
  EXPECT_EQ(Texto(jabon->lblTotal), FormatearCurrency(M("3100")));

  // F6, 10 %: each line's discount chip is what its row took off, and the chips add up to the
  // totals' label (310 + 320 + 260 + 279 off 8,900).
  InstalarGanchoTexto([](const TSolicitudTexto&) { return std::optional<QString>(QStringLiteral("10")); });
  ventana->Accion(QStringLiteral("actMainDescuentos"))->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.lblTotal->text() == FormatearCurrency(M("7731")); }, 10000));
  EXPECT_EQ(Texto(jabon->lblChipPromocionImporte), Chip("310"));
  EXPECT_EQ(Texto(jabon->lblChipDescuentoImporte), Chip("279"));
  EXPECT_EQ(Texto(Panel(QStringLiteral("ACEITE"))->lblChipDescuentoImporte), Chip("320"));
  EXPECT_EQ(Texto(Panel(QStringLiteral("LIMA"))->lblChipDescuentoImporte), Chip("260"));
  EXPECT_EQ(p.lblDescuentos->text(), FormatearCurrency(M("-1169")));
  EXPECT_EQ(p.lblTotal->text(), FormatearCurrency(M("7731")));

  // Charged in cash: the 10 % cash bonus makes 6,957.90, spread over the lines.
  const bool cobrado = CobrarVentaEnEfectivo("10000");
  EXPECT_TRUE(QTest::qWaitFor([&] { return ventana->Venta->Renglones().empty(); }, 10000));
  ASSERT_TRUE(cobrado);
  ASSERT_TRUE(ventana->Venta->Renglones().empty()) << Textos().toStdString();

  // The sale stored last: the demo's own sales of the day came with the account.
  const QString venta =
      ObtenerValorQueryDesdeFS(QStringLiteral("select id from Ventas order by rowid desc limit 1")).toString();
  ASSERT_FALSE(venta.isEmpty());
  const QString deLaVenta = QStringLiteral(" where idVenta=") + QuotedStr(venta);
  const QString laVenta = QStringLiteral(" where id=") + QuotedStr(venta);
  EXPECT_EQ(Suma(QStringLiteral("select rTotBruto from Ventas") + laVenta), M("6957.90"));
  EXPECT_EQ(Suma(QStringLiteral("select sum(rTotal) from VentasItems") + deLaVenta), M("6957.90"));
  EXPECT_EQ(Suma(QStringLiteral("select sum(rImporte) from MovCaja where sCondPago='EFECTIVO' and idVenta=") +
                 QuotedStr(venta)),
            M("6957.90"));
  // The header's net and taxes are those of the lines after the bonus.
  EXPECT_EQ(Suma(QStringLiteral("select rTotNeto from Ventas") + laVenta), M("6619.84"));
  EXPECT_EQ(Suma(QStringLiteral("select rTotNeto from Ventas") + laVenta),
            Suma(QStringLiteral("select sum(rNeto) from VentasItems") + deLaVenta));
  // No stored amount carries more than the company's two decimals.
  for (const char* consulta :
       {"select count(*) from Ventas where round(rTotBruto,2)<>rTotBruto or round(rTotNeto,2)<>rTotNeto or "
        "round(rTotImpuestos,2)<>rTotImpuestos or round(rTotPromociones,2)<>rTotPromociones or "
        "round(rTotDescuento,2)<>rTotDescuento",
        "select count(*) from VentasItems where round(rTotal,2)<>rTotal or round(rNeto,2)<>rNeto or "
        "round(rPrecioU,2)<>rPrecioU or round(rPromociones,2)<>rPromociones or round(rDescuentos,2)<>rDescuentos",
        "select count(*) from MovCaja where round(rImporte,2)<>rImporte"}) {
    SCOPED_TRACE(consulta);
    EXPECT_EQ(ObtenerValorQueryDesdeFS(QString::fromLatin1(consulta)).toInt(), 0);
  }

  // The ticket: the stored total, the notes received and their change, and no amount printed
  // with a third decimal (quantities print four, which the pattern leaves out).
  const QByteArray ticket = Ticket();
  ASSERT_FALSE(ticket.isEmpty()) << Textos().toStdString();
  const std::string todo = ticket.toStdString();
  EXPECT_TRUE(LineaTicket(ticket, "TOTAL:").endsWith(Impreso("6957.90"))) << todo;
  // The lines repriced by the bonus (2,880 + 2,340 + 2,790) less the discount and the promotion
  // are the total; the subtotal adds the bonus back, and each figure has two decimals.
  EXPECT_TRUE(LineaTicket(ticket, "SUBTOTAL SIN DESCUENTOS:").endsWith(Impreso("8783.10"))) << todo;
  EXPECT_TRUE(LineaTicket(ticket, "DESCUENTO GENERAL").endsWith(Impreso("-773.10"))) << todo;
  EXPECT_TRUE(LineaTicket(ticket, "10% LIMPIEZA").endsWith(Impreso("-279"))) << todo;
  EXPECT_TRUE(LineaTicket(ticket, "EFECTIVO:").endsWith(Impreso("10000"))) << todo;
  EXPECT_TRUE(LineaTicket(ticket, "SU VUELTO:").endsWith(Impreso("3042.10"))) << todo;
  const QRegularExpression tresDecimales(QStringLiteral("\\d") +
                                         QRegularExpression::escape(QString(SeparadorDecimal())) +
                                         QStringLiteral("\\d{3}(?!\\d)"));
  EXPECT_FALSE(QString::fromLatin1(ticket).contains(tresDecimales)) << todo;
}

}  // namespace
