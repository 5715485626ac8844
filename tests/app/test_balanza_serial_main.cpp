// The sale screen weighs a fractional product on the serial scale the main window installs: the
// demo's cheese typed by its code on a counter scale played on a pseudo-terminal, its line at the
// weight read and the status line painted while the scale is read; a scale that cannot be read
// adds nothing and says why.
#include "tests/support/balanza_peso_prueba.h"
#include "tests/support/main_demo_prueba.h"

#include "sale/uRengVentas.h"
#include "settings/variables_configuracion.h"

#include <QEvent>
#include <QLabel>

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

}  // namespace
