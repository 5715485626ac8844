// The point-of-sale chooser: its entries, the row it leaves current and its answers.
#include "dialogs/useleccionarpv.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "platform/memtable.h"
#include "tests/support/entorno.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>

namespace {

struct TFilaPV {
  int sucursal;
  int pv;
  QString descripcion;
};

// The columns as the cloud names them; the window finds them without regard to letter case.
void Preparar(TMemTable& t, const std::vector<TFilaPV>& filas, bool conDescripcion = true) {
  t.AddFieldDef(QStringLiteral("idSucursal"), TTipoCampo::Entero);
  t.AddFieldDef(QStringLiteral("idPV"), TTipoCampo::Entero);
  if (conDescripcion) t.AddFieldDef(QStringLiteral("sDescripcion"), TTipoCampo::Texto, 50);
  t.CreateTable();
  t.Open();
  for (const TFilaPV& f : filas) {
    if (conDescripcion) t.AgregarFila({f.sucursal, f.pv, f.descripcion});
    else t.AgregarFila({f.sucursal, f.pv});
  }
}

// Offered unsorted, as the cloud may list them; branch 2 numbers a point of sale 1 like branch 1.
const std::vector<TFilaPV> kDosSucursales = {
    {2, 1, QStringLiteral("Norte - Caja 1")},
    {1, 1, QStringLiteral("Centro - Caja 1")},
    {2, 3, QStringLiteral("Norte - Caja 3")},
    {1, 2, QStringLiteral("Centro - Caja 2")},
};

QStringList Entradas(const TfrmSeleccionarPV& w) {
  QStringList textos;
  for (int i = 0; i < w.dblcbPuntosVenta->count(); ++i) textos.append(w.dblcbPuntosVenta->itemText(i));
  return textos;
}

// Runs the action on the chooser once its modal loop is running.
void AlAbrirElSelector(std::function<void(TfrmSeleccionarPV&)> accion) {
  QTimer::singleShot(0, qApp, [accion] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* ventana = qobject_cast<TfrmSeleccionarPV*>(w); ventana && ventana->isVisible()) {
        accion(*ventana);
        return;
      }
    }
    ADD_FAILURE() << "no se abrió el selector de punto de venta";
  });
}

int Actual(TMemTable& t, const char* campo) { return int(t.FieldByName(QString::fromLatin1(campo)).AsInteger()); }

class SeleccionarPV : public EntornoDatos {};

TEST_F(SeleccionarPV, SinPuntosDeVentaNoHayEntradasYOKCierraConOK) {
  TMemTable vacia;
  Preparar(vacia, {});
  {
    TfrmSeleccionarPV w(vacia);
    w.show();
    EXPECT_EQ(w.dblcbPuntosVenta->count(), 0);
    EXPECT_EQ(w.dblcbPuntosVenta->currentIndex(), -1);
    EXPECT_TRUE(w.Footer->Eliminar->isHidden());
    w.actGrabar->trigger();
    EXPECT_EQ(w.result(), mrOk);
  }
  EXPECT_EQ(vacia.RecNo(), -1);

  AlAbrirElSelector([](TfrmSeleccionarPV& w) { w.actGrabar->trigger(); });
  EXPECT_TRUE(SeleccionarPuntoDeVentaVentana(vacia));
  EXPECT_EQ(vacia.RecNo(), -1);

  // An offer without descriptions lists nothing instead of failing.
  TMemTable sinDescripcion;
  Preparar(sinDescripcion, kDosSucursales, false);
  TfrmSeleccionarPV w(sinDescripcion);
  w.show();
  EXPECT_EQ(w.dblcbPuntosVenta->count(), 0);
}

TEST_F(SeleccionarPV, ListaPorSucursalYOKDejaLaFilaElegida) {
  TMemTable t;
  Preparar(t, kDosSucursales);
  QStringList vistas;
  AlAbrirElSelector([&vistas](TfrmSeleccionarPV& w) {
    vistas = Entradas(w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Inicializar Punto de Venta"));
    EXPECT_EQ(w.Header->Texto(), QStringLiteral("CONFIGURAR SUCURSAL Y PUNTO DE VENTA"));
    w.dblcbPuntosVenta->setCurrentIndex(3);
    w.actGrabar->trigger();
  });
  ASSERT_TRUE(SeleccionarPuntoDeVentaVentana(t));
  EXPECT_EQ(vistas, (QStringList{QStringLiteral("Centro - Caja 1"), QStringLiteral("Centro - Caja 2"),
                                 QStringLiteral("Norte - Caja 1"), QStringLiteral("Norte - Caja 3")}));
  EXPECT_EQ(Actual(t, "idsucursal"), 2);
  EXPECT_EQ(Actual(t, "idpv"), 3);

  AlAbrirElSelector([](TfrmSeleccionarPV& w) {
    w.dblcbPuntosVenta->setCurrentIndex(1);
    w.actCancelar->trigger();
  });
  EXPECT_FALSE(SeleccionarPuntoDeVentaVentana(t));
}

TEST_F(SeleccionarPV, ElegirUnaEntradaMueveLaTablaASuPuntoDeVenta) {
  TMemTable t;
  Preparar(t, kDosSucursales);
  t.SortOn(QStringLiteral("idsucursal"));
  TfrmSeleccionarPV w(t);
  w.show();
  ASSERT_EQ(w.dblcbPuntosVenta->count(), 4);
  EXPECT_EQ(w.dblcbPuntosVenta->currentIndex(), 0);
  EXPECT_EQ(Actual(t, "idpv"), 1);
  EXPECT_EQ(Actual(t, "idsucursal"), 1);

  const struct {
    int entrada, sucursal, pv;
  } casos[] = {{1, 1, 2}, {3, 2, 3}, {2, 2, 1}, {0, 1, 1}};
  for (const auto& c : casos) {
    w.dblcbPuntosVenta->setCurrentIndex(c.entrada);
    EXPECT_EQ(Actual(t, "idsucursal"), c.sucursal) << c.entrada;
    EXPECT_EQ(Actual(t, "idpv"), c.pv) << c.entrada;
  }
}

}  // namespace
