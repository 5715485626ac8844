// The move dialog over the order fixture's real database: its two closing messages, the free
// tables it offers, a move chosen in the list and saved with the footer, a refused destination
// that keeps it open, and the factory the main window opens it through.
#include "orders/ui/ucambiodemesa.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales_utilidades.h"
#include "tests/support/mesas_prueba.h"

#include <QTest>

namespace {

class VentanaCambioDeMesa : public EntornoMesas {
protected:
  void SetUp() override {
    EntornoMesas::SetUp();
    iCantidadDeMesas = 6;
    RangoDeMesas = false;
  }
  // Shows the dialog as the modal runner would; Accion acts on it once it shows (nothing: it is
  // left to close itself). The result it ended with.
  int EjecutarDialogo(TfrmCambioDeMesa& v, const std::function<void(TfrmCambioDeMesa&)>& Accion = {}) {
    v.show();
    QCoreApplication::processEvents();
    if (Accion) Accion(v);
    QCoreApplication::processEvents();
    return v.result();
  }
  QStringList Ofrecidas(TfrmCambioDeMesa& v) {
    QStringList t;
    for (int i = 0; i < v.cbMesaDestino->count(); ++i) t << v.cbMesaDestino->itemText(i);
    return t;
  }
  QStringList Textos() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Texto;
    return t;
  }
};

TEST_F(VentanaCambioDeMesa, SinPedidosOSinMesasLibresAvisaYCierraConCancelar) {
  {
    TfrmCambioDeMesa v;
    v.MesaOrigen = 3;
    EXPECT_EQ(EjecutarDialogo(v), mrCancel);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error: No hay pedidos que mover.")});
    EXPECT_EQ(v.MesaDestino, 3);
  }
  mensajes.clear();
  for (int m = 1; m <= 6; ++m) PedidoEnMesa(m, 15);
  TfrmCambioDeMesa v;
  v.MesaOrigen = 3;
  EXPECT_EQ(EjecutarDialogo(v), mrCancel);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error: No hay mas mesas disponibles.")});
  EXPECT_EQ(Contar(QStringLiteral("Pedidos")), 6);

  // Orders that cannot be read give the reason, not "no orders".
  mensajes.clear();
  Ejecutar(QStringLiteral("ALTER TABLE Pedidos RENAME TO PedidosAparte"));
  TfrmCambioDeMesa sinTabla;
  sinTabla.MesaOrigen = 3;
  EXPECT_EQ(EjecutarDialogo(sinTabla), mrCancel);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_TRUE(mensajes[0].Texto.startsWith(QStringLiteral("Error al Cargar query desde FS: "))) << mensajes[0].Texto.toStdString();
  Ejecutar(QStringLiteral("ALTER TABLE PedidosAparte RENAME TO Pedidos"));
}

TEST_F(VentanaCambioDeMesa, OfreceLasLibresYMueveALaElegidaConGuardar) {
  const QString origen = PedidoEnMesa(3);
  ItemEnPedido(origen, 1, QStringLiteral("100"), 2);
  PedidoEnMesa(4, 0);  // an order row without amount: free, and replaced by the move
  PedidoEnMesa(5, 40);
  TfrmCambioDeMesa v;
  v.MesaOrigen = 3;
  EXPECT_EQ(v.Header->Texto(), QStringLiteral("CAMBIO DE MESA"));
  EXPECT_FALSE(v.Footer->Eliminar->isVisible());
  const int r = EjecutarDialogo(v, [&](TfrmCambioDeMesa& d) {
    EXPECT_EQ(Ofrecidas(d), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")}));
    EXPECT_EQ(d.cbMesaDestino->currentText(), QStringLiteral("1"));
    d.cbMesaDestino->setCurrentIndex(2);
    QTest::mouseClick(d.Footer->Guardar, Qt::LeftButton);
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_EQ(v.MesaDestino, 4);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=4")), 1);
  EXPECT_EQ(Valor(QStringLiteral("select id from Pedidos where iMesa=4")), origen);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=3")), 0);
  EXPECT_TRUE(mensajes.empty());
}

TEST_F(VentanaCambioDeMesa, UnDestinoQueRecibioItemsSeRechazaYElDialogoSigueAbierto) {
  ItemEnPedido(PedidoEnMesa(3), 1, QStringLiteral("100"), 1);
  const QString libre = PedidoEnMesa(2, std::nullopt);
  TfrmCambioDeMesa v;
  v.MesaOrigen = 3;
  QStringList volcado;
  const int r = EjecutarDialogo(v, [&](TfrmCambioDeMesa& d) {
    // A phone puts an item on table 2 while the dialog is open.
    ItemEnPedido(libre, 1, QStringLiteral("200"), 1);
    volcado = Volcado();
    d.cbMesaDestino->setCurrentIndex(d.cbMesaDestino->findText(QStringLiteral("2")));
    d.btnAceptarClick();
    EXPECT_TRUE(d.isVisible());
    d.done(mrCancel);
  });
  EXPECT_EQ(r, mrCancel);
  EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error: No se puede mover el pedido a la mesa seleccionada.")});
  ASSERT_FALSE(volcado.isEmpty());
  EXPECT_EQ(Volcado(), volcado);
  EXPECT_EQ(v.MesaDestino, 3);
}

TEST_F(VentanaCambioDeMesa, SusCamposSeAlcanzanPorNombre) {
  ItemEnPedido(PedidoEnMesa(3), 1, QStringLiteral("100"), 1);
  auto w = std::make_unique<TfrmCambioDeMesa>();
  QWidget* v = w.get();
  v->setProperty("MesaOrigen", 3);
  EXPECT_EQ(EjecutarDialogo(*w, [](TfrmCambioDeMesa& d) { d.btnAceptarClick(); }), mrOk);
  EXPECT_EQ(v->property("MesaDestino").toInt(), 1);
  EXPECT_EQ(Contar(QStringLiteral("Pedidos"), QStringLiteral("iMesa=1")), 1);
}

}  // namespace
