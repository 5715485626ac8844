// The promotion list on the real main window over the demo account: its command opens it with its
// caption, a promotion edited from it through the real editor reaches the file, and once the list
// closes the frame reloads the promotions and prices the open sale by them again. The list is
// rendered to build/capturas/promociones.png.
#include "catalog/ui/uListPromociones.h"
#include "catalog/ui/uNuevaPromocion.h"
#include "tests/catalog_ui/main_catalogo_prueba.h"
#include "tests/support/capturas_prueba.h"

#include "app/ucomandos.h"
#include "data/globales_sql.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/fuentes.h"
#include "kit/ugrillaconpie.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>

namespace {

class PromocionesMain : public EntornoMainCatalogo {
protected:
  void SetUp() override {
    ::CargarFuentes();
    EntornoMainCatalogo::SetUp();
  }
  QString IdPromocion(const char* Descripcion) {
    return ObtenerValorQueryDesdeFS(QStringLiteral("SELECT id FROM Promociones WHERE sDescripcion = ") +
                                    QuotedStr(Descripcion))
        .toString();
  }
  double PorcentajeEnMemoria(const QString& Id) {
    TMemTable& p = ventana->Tablas.Promociones;
    return p.Locate(QStringLiteral("id"), Id) ? p.FieldByName(QStringLiteral("Bonif1rPorcentaje")).AsFloat() : -1;
  }
};

TEST_F(PromocionesMain, ElListadoAbreDesdeSuComandoYAlCerrarSeReaplicanLasPromociones) {
  QAction* a = ventana->Accion(QStringLiteral("actListPromociones"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "Listado de Promociones");
  ASSERT_TRUE(a->isEnabled());
  // It sits in the options menu's "Stock" submenu.
  QMenu* stock = ventana->Comandos ? ventana->Comandos->Menu(QStringLiteral("PopupMenuMovStock")) : nullptr;
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->actions().contains(a));

  // A sale of one yerba mate (code 1), priced with the seed's 15 %.
  Teclear("1");
  ASSERT_EQ(ventana->Venta->Renglones().size(), 1u);
  ventana->Mostrador->tmrPromocionesTimer();
  QCoreApplication::processEvents();
  const Currency antes = ventana->Venta->TotalPromociones;
  ASSERT_FALSE(antes.EsCero());
  const QString id = IdPromocion("15% YERBA MATE");
  ASSERT_FALSE(id.isEmpty());
  ASSERT_EQ(PorcentajeEnMemoria(id), 15);

  // While the list is open the promotion is edited to 30 % through the editor, its question
  // answered Yes.
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Botones == TJuegoBotones::SiNo ? TBoton::Si : BotonPorDefecto(s.Botones);
  });
  int abiertas = 0, editores = 0;
  InstalarEjecutorModal([&](QDialog& d) {
    if (auto* e = qobject_cast<TfrmNuevaPromocion*>(&d)) {
      ++editores;
      e->show();
      QCoreApplication::processEvents();
      EXPECT_EQ(e->edtDescripcion->text(), "15% YERBA MATE");
      e->edtPorcentaje->setValue(30);
      e->actGrabar->trigger();
      const int r = e->isVisible() ? int(mrNone) : e->result();
      e->hide();
      return r;
    }
    auto* v = qobject_cast<TfrmListPromociones*>(&d);
    if (!v) return int(mrCancel);
    ++abiertas;
    d.resize(1100, 600);
    d.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->sqlqyPromociones.RecordCount(), 7);
    EXPECT_TRUE(v->sqlqyPromociones.Locate(QStringLiteral("id"), id));
    v->dbgPromociones->selectRow(v->sqlqyPromociones.RecNo());
    EXPECT_EQ(v->sqlqyPromociones.FieldByName(QStringLiteral("id")).AsString(), id);
    v->sbEditarPromocion->click();
    EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT Bonif1rPorcentaje FROM Promociones WHERE id = " + QuotedStr(id)).toDouble(), 30);
    // Still 15 in memory while the list is open.
    EXPECT_EQ(PorcentajeEnMemoria(id), 15);
    EXPECT_TRUE(GuardarCaptura(*v, QStringLiteral("promociones")));
    v->Footer->Cancelar->click();  // "OK"
    return v->result();
  });
  a->trigger();
  EXPECT_EQ(abiertas, 1);
  EXPECT_EQ(editores, 1);
  EXPECT_EQ(PorcentajeEnMemoria(id), 30);
  EXPECT_EQ(ventana->Venta->TotalPromociones, antes * 2);
  EXPECT_EQ(ventana->Venta->Renglones().size(), 1u);
}

// With no sale open the list closes onto the reload alone: nothing is priced.
TEST_F(PromocionesMain, SinVentaSoloSeRecarganLasPromociones) {
  const QString id = IdPromocion("2X1 GASEOSA COLA");
  ASSERT_FALSE(id.isEmpty());
  InstalarEjecutorModal([&](QDialog&) {
    QString error;
    EXPECT_TRUE(EjecutarQuery("Promociones", "UPDATE Promociones SET bActivo = 'F' WHERE id = " + QuotedStr(id), error));
    return int(mrCancel);
  });
  ventana->Accion(QStringLiteral("actListPromociones"))->trigger();
  TMemTable& p = ventana->Tablas.Promociones;
  ASSERT_TRUE(p.Locate(QStringLiteral("id"), id));
  EXPECT_EQ(p.FieldByName(QStringLiteral("bActivo")).AsString(), "F");
  EXPECT_TRUE(ventana->Venta->Renglones().empty());
  EXPECT_TRUE(ventana->Venta->TotalPromociones.EsCero());
}

}  // namespace
