// The department sale on the demo main window: F1, the search's Enter on the department product
// and the panels' department buttons open the real department dialog, answered here as the cashier
// answers it, and the amount lands on the sale's lines.
#include "tests/support/main_demo_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "backoffice/ui/unuevorubro.h"
#include "data/panelclasses.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/uventanas.h"
#include "platform/memtable.h"
#include "sale/uRengVentas.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"
#include "settings/ui/accesosrapidosbutton.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

class RubroMain : public EntornoMainDemo {
protected:
  void SetUp() override {
    InstalarVentanaNuevoRubro();
    EntornoMainDemo::SetUp();
    if (HasFatalFailure()) return;
    m_agrupar = bAgruparProductosIdenticos;
    InstalarEjecutorModal([this](QDialog& d) { return Responder(d); });
    TMemTable& p = ventana->Tablas.Productos;
    p.SetFiltered(false);
    ASSERT_TRUE(p.Locate(QStringLiteral("sCodProducto"), QStringLiteral("3001")));
    idVarios = p.FieldByName(QStringLiteral("id")).AsString();
    ASSERT_EQ(p.FieldByName(QStringLiteral("sTipoProducto")).AsString(), QStringLiteral("U"));
  }
  void TearDown() override {
    bAgruparProductosIdenticos = m_agrupar;
    if (ventana) {
      ventana->Venta->idPedidoDelivery.clear();
      ventana->Venta->PedidoDeliveryEnPreparacion = false;
    }
    EntornoMainDemo::TearDown();
    InstalarFabricaVentana(QStringLiteral("TfrmNuevoRubro"), {});
  }

  // The department dialog as the cashier answers it: shown (it loads its departments), "VARIOS"
  // picked, the amount typed and OK; Cancel while no amount is queued.
  int Responder(QDialog& d) {
    auto* r = qobject_cast<TfrmNuevoRubro*>(&d);
    if (!r) return QDialog::Rejected;
    ++dialogos;
    preseleccion = r->IdProductoPreseleccionado;
    d.show();
    QCoreApplication::processEvents();
    if (!monto) {
      r->actCancelarExecute();
    } else {
      EXPECT_TRUE(r->Productos.Locate(QStringLiteral("sNombre"), QStringLiteral("VARIOS")));
      r->edtNumber->setText(QString::fromLatin1(*monto));
      r->actGrabarExecute();
    }
    const int resultado = d.result();
    d.hide();
    return resultado;
  }

  // F1 as the cashier presses it, with that amount typed in the dialog (none: cancelled).
  void F1(std::optional<const char*> Monto) {
    monto = Monto;
    QAction* a = ventana->Accion(QStringLiteral("actRubro"));
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
  }

  struct TLinea {
    QString Producto;
    double Cantidad = 0, Precio = 0;
    bool operator==(const TLinea&) const = default;
  };
  std::vector<TLinea> Lineas() const {
    std::vector<TLinea> r;
    for (TRengVentas* l : ventana->Venta->Renglones())
      r.push_back({l->idProducto, l->Quantity().ADouble(), l->Price().ADouble()});
    return r;
  }

  QString idVarios;
  std::optional<const char*> monto;
  QString preseleccion;
  int dialogos = 0;

private:
  bool m_agrupar = false;
};

TEST_F(RubroMain, DosVentasDelMismoRubroSeSumanSoloAgrupadas) {
  const struct {
    bool Agrupar;
    std::vector<double> Precios;
  } casos[] = {{true, {200}}, {false, {150, 50}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Agrupar ? "agrupados" : "sin agrupar");
    (void)ventana->PantallaVenta->LimpiarVenta(false);
    bAgruparProductosIdenticos = c.Agrupar;
    F1("150");
    F1("50");
    std::vector<TLinea> esperadas;
    for (double p : c.Precios) esperadas.push_back({idVarios, 1, p});
    EXPECT_EQ(Lineas(), esperadas);
    // The product field is ready for the next code.
    EXPECT_TRUE(ventana->PantallaVenta->edtProducto->text().isEmpty());
  }
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

// What never becomes a line: a cancelled dialog, a department the window's products lack, a
// delivery order already in the kitchen (told); a negative amount sells its positive value.
TEST_F(RubroMain, LoQueAgregaYLoQueNo) {
  F1(std::nullopt);
  EXPECT_EQ(dialogos, 1);
  EXPECT_TRUE(Lineas().empty());

  F1("-50");
  EXPECT_EQ(Lineas(), (std::vector<TLinea>{{idVarios, 1, 50}}));
  (void)ventana->PantallaVenta->LimpiarVenta(false);

  ventana->Venta->idPedidoDelivery = QStringLiteral("delivery-1");
  ventana->Venta->PedidoDeliveryEnPreparacion = false;
  F1("150");
  EXPECT_TRUE(Lineas().empty());
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Texto,
            QString::fromUtf8("Solo se puede editar el Delivery cuando el estado es \"En Preparación\"."));
  ventana->Venta->idPedidoDelivery.clear();
  mensajes.clear();

  TMemTable& p = ventana->Tablas.Productos;
  ASSERT_TRUE(p.Locate(QStringLiteral("id"), idVarios));
  p.Delete();
  F1("150");
  EXPECT_TRUE(Lineas().empty());
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

// Enter on the department's code opens the dialog on it and keeps the quantity typed before it.
TEST_F(RubroMain, EnterEnElRubroConservaLaCantidad) {
  monto = "150";
  Teclear("3*3001");
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(preseleccion, idVarios);
  EXPECT_EQ(Lineas(), (std::vector<TLinea>{{idVarios, 3, 150}}));
  EXPECT_TRUE(ventana->PantallaVenta->edtProducto->text().isEmpty());
  // F1 has no row of its own to offer, and sells one.
  F1("20");
  EXPECT_TRUE(preseleccion.isEmpty());
}

// The quick-access department button and the customisable panel's department button each open the
// dialog on their own product.
TEST_F(RubroMain, LosBotonesDeRubroPreseleccionanSuProducto) {
  monto = "80";
  TPanelItem item(QStringLiteral("VARIOS"), idVarios, QString(), QStringLiteral("VARIOS"), 0, false, TPanelItem::kRubro,
                  QString());
  TAccesosRapidosButton acceso;
  acceso.SetPanelItem(&item);
  ventana->Paneles->AccesoRapidoClick(&acceso);
  EXPECT_EQ(preseleccion, idVarios);

  preseleccion.clear();
  QPushButton panel;
  AsignarTag(&panel, 3);
  AsignarHintBoton(&panel, idVarios);
  ventana->Paneles->PanelPersonalizable1ClickButtonProducto(&panel);
  EXPECT_EQ(preseleccion, idVarios);
  EXPECT_EQ(dialogos, 2);
  EXPECT_EQ(Lineas().size(), bAgruparProductosIdenticos ? 1u : 2u);
}

// The bottom bar's department button stands for the command: shown while it can run.
TEST_F(RubroMain, ElBotonDeRubroSigueAlComando) {
  auto* b = ventana->findChild<QWidget*>(QStringLiteral("sbRubro"));
  ASSERT_NE(b, nullptr);
  QAction* a = ventana->Accion(QStringLiteral("actRubro"));
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(b->isVisibleTo(ventana.get()), a->isVisible());
  monto = "10";
  qobject_cast<QAbstractButton*>(b)->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialogos, 1);
}

}  // namespace
