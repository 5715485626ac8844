// The sale screen weighs a fractional product on the serial scale the main window installs: the
// demo's cheese typed by its code on a counter scale played on a pseudo-terminal, its line at the
// weight read and the status line painted while the scale is read; a scale that cannot be read
// adds nothing and says why.
#include "tests/support/balanza_peso_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "data/globales_balanza.h"
#include "data/globales_utilidades.h"
#include "kit/uventanas.h"
#include "sale/uRengVentas.h"
#include "scales/uetiquetapeso.h"
#include "scales/ui/uBalanzaUI.h"
#include "settings/variables_configuracion.h"
#include "tests/support/decodificador_zpl.h"
#include "tests/support/impresoras_prueba.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <tuple>

namespace {

// The texts a label shows each time it is painted.
class TPintadasEtiqueta : public QObject {
public:
  explicit TPintadasEtiqueta(QLabel* Etiqueta) : m_etiqueta(Etiqueta) { Etiqueta->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == m_etiqueta && e->type() == QEvent::Paint) Textos << m_etiqueta->text();
    return false;
  }
  QStringList Textos;

private:
  QLabel* m_etiqueta;
};

class BalanzaSerialMain : public EntornoMainDemoConCobro {
protected:
  void SetUp() override {
    EntornoMainDemoConCobro::SetUp();
    if (HasFatalFailure()) return;
    UsarBalanza = true;
    ModoSerialBalanza = 1;
  }
};

TEST_F(BalanzaSerialMain, ElQuesoSePesaEnLaBalanzaYSeCobraAlPesoLeido) {
  TBalanzaPesoPrueba balanza(QByteArray(1, '\x05'));
  balanza.Respuestas({ConSTX("01250\x03")});
  ASSERT_TRUE(balanza.Iniciar());
  PuertoSerialBalanza = balanza.Dispositivo();
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
  TPintadasEtiqueta pintadas(ventana->lblInfo);

  Teclear("1001");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  const TRengVentas* r = ventana->Venta->Renglones().front();
  EXPECT_EQ(r->Nombre(), QStringLiteral("QUESO DE MAQUINA X KG"));
  EXPECT_EQ(r->Quantity(), Currency::DesdeTexto("1.25").value());
  EXPECT_EQ(balanza.Pedidos(), 1);
  // The reading blocks the window: its notice was painted there and then, and is gone after it.
  EXPECT_TRUE(pintadas.Textos.contains(QStringLiteral("Leyendo balanza serial")))
      << pintadas.Textos.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty()) << ventana->lblInfo->text().toStdString();

  ASSERT_TRUE(CobrarVentaEnEfectivo("20000")) << Textos().toStdString();
  const QString idVenta =
      ObtenerValorQueryDesdeFS(QStringLiteral("select id from Ventas order by rowid desc limit 1")).toString();
  EXPECT_DOUBLE_EQ(
      ObtenerValorQueryDesdeFS(QStringLiteral("select rCantidad from VentasItems where idVenta=") + QuotedStr(idVenta))
          .toDouble(),
      1.25);
}

TEST_F(BalanzaSerialMain, SinBalanzaElQuesoNoSeAgregaYSeDiceElMotivo) {
  PuertoSerialBalanza = Carpeta() + QStringLiteral("/sin-balanza");
  Teclear("1001");
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_TRUE(Textos().contains(QStringLiteral("No se puede leer el precio de la balanza"))) << Textos().toStdString();
  // A product sold by the unit does not ask the scale.
  Teclear("1");
  EXPECT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
}

// The weighing counter opened from the sales menu reads the same serial scale, prints the weight
// label on its own on the chosen printer, and the sale screen reads the label's barcode back as
// the cheese at the weight printed, without asking the scale again.
class BalanzaEtiquetaMain : public BalanzaSerialMain {
protected:
  void SetUp() override {
    InstalarVentanasBalanzas();
    BalanzaSerialMain::SetUp();
    if (HasFatalFailure()) return;
    ajustes = {CodeBarIncio, CodeBarContiene, CodeBarFormato, CodeBarDecimales};
    CodeBarIncio = QStringLiteral("20");
    CodeBarContiene = 1;  // the label carries the weight
    CodeBarFormato = 1;
  }
  void TearDown() override {
    std::tie(CodeBarIncio, CodeBarContiene, CodeBarFormato, CodeBarDecimales) = ajustes;
    BalanzaSerialMain::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmBalanzaUI"), {});
    InstalarLecturaPesoBalanzaUI({});
    InstalarGanchoImpresorasSistema({});
  }
  std::tuple<QString, int, int, int> ajustes;
};

TEST_F(BalanzaEtiquetaMain, LaEtiquetaImpresaEnLaBalanzaSeVendeAlPesoQueLleva) {
  std::unique_ptr<TImpresoraIPPPrueba> impresora;
  try {
    impresora = std::make_unique<TImpresoraIPPPrueba>(QStringLiteral("Etiquetas"));
  } catch (const std::exception&) {
    GTEST_SKIP() << "no IPP sample printer here";
  }
  TBalanzaPesoPrueba balanza(QByteArray(1, '\x05'));
  balanza.Respuestas({ConSTX("00500\x03")});
  ASSERT_TRUE(balanza.Iniciar());
  PuertoSerialBalanza = balanza.Dispositivo();
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));

  InstalarGanchoImpresorasSistema([] { return QStringList{QStringLiteral("Caja")}; });
  QStringList trabajos;
  bool abierta = false;
  InstalarEjecutorModal([&](QDialog& d) {
    auto* w = qobject_cast<TfrmBalanzaUI*>(&d);
    if (!w) return int(QDialog::Rejected);
    abierta = true;
    w->show();
    QCoreApplication::processEvents();
    // The cheese by its name and Enter, the ZPL label, the printer, then reading and the
    // automatic label switched on, as the operator does before laying the cheese on the pan.
    w->edtProducto->setFocus();
    QTest::keyClicks(w->edtProducto, QStringLiteral("QUESO DE MAQUINA"));
    QTest::keyClick(w->edtProducto, Qt::Key_Return);
    EXPECT_EQ(w->lblProducto->text(), QStringLiteral("QUESO DE MAQUINA X KG"));
    w->cbFormato->setCurrentText(FormatoEtiquetaZPL());
    // The list offers the computer's queues and the printer registered by its address.
    EXPECT_GE(w->cbImpresoras->findText(QStringLiteral("Caja")), 0);
    EXPECT_GE(w->cbImpresoras->findText(impresora->Nombre()), 0);
    w->cbImpresoras->setCurrentText(impresora->Nombre());
    w->chkLeerAutoPrecio->click();
    w->chkImprimirAuto->click();
    // The window's own timer reads the scale; one label per weighing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !impresora->Trabajos().isEmpty(); }, 30000));
    trabajos = impresora->EsperarTrabajos(1);
    w->reject();
    return w->result();
  });
  QAction* balanzaUI = ventana->Accion(QStringLiteral("MenuItem62"));
  ASSERT_TRUE(balanzaUI && balanzaUI->isEnabled());
  balanzaUI->trigger();
  ASSERT_TRUE(abierta);
  ASSERT_EQ(trabajos.size(), 1) << Textos().toStdString();
  EXPECT_GE(balanza.Pedidos(), 1);

  // The label as a printer reads it: its EAN-13 is what the cashier scans.
  const TTrabajoZPL zpl = DecodificarZPL(impresora->Contenido(trabajos[0]));
  ASSERT_TRUE(zpl.Valido()) << zpl.Error.toStdString();
  ASSERT_EQ(zpl.ConCampos().size(), 1);
  const QStringList barras = zpl.ConCampos()[0].Barras();
  ASSERT_EQ(barras.size(), 1);
  const QString codigo = barras[0];
  EXPECT_TRUE(codigo.startsWith(QStringLiteral("20"))) << codigo.toStdString();

  const int pedidos = balanza.Pedidos();
  Teclear(codigo.toLatin1().constData());
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u) << Textos().toStdString();
  const TRengVentas* r = ventana->Venta->Renglones().front();
  EXPECT_EQ(r->Nombre(), QStringLiteral("QUESO DE MAQUINA X KG"));
  EXPECT_EQ(r->Quantity(), Currency::DesdeTexto("0.5").value());
  EXPECT_EQ(balanza.Pedidos(), pedidos);
}

}  // namespace
