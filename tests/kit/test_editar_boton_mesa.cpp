// The table button editor: the list of tables from the settings, what it shows of the button
// and what it writes back on OK only.
#include "kit/MesaButton.h"
#include "kit/MostrovaTheme.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ueditarbotondemesa.h"
#include "data/globales_utilidades.h"
#include "tests/support/entorno.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {
struct Rango {
  bool Activo;
  int Desde, Hasta, Empresa;
};

class EditarBotonDeMesa : public ::testing::Test {
protected:
  void TearDown() override {
    RangoDeMesas = false;
    RangoDeMesasDesde = RangoDeMesasHasta = iCantidadDeMesas = 0;
    InstalarRepintarMesas({});
  }
  void Usar(const Rango& r) {
    RangoDeMesas = r.Activo;
    RangoDeMesasDesde = r.Desde;
    RangoDeMesasHasta = r.Hasta;
    iCantidadDeMesas = r.Empresa;
  }
  QStringList Lista(TfrmEditarBotonDeMesa& w) {
    QStringList l;
    for (int i = 0; i < w.cbListaMesas->count(); ++i) l << w.cbListaMesas->itemText(i);
    return l;
  }
  // Opens the editor on the button, lets the test choose, closes it with the key.
  void Editar(TMesaButton& Boton, const QString& Elegido, Qt::Key Tecla, bool Redonda = false) {
    TfrmEditarBotonDeMesa w;
    w.BotonMesa = &Boton;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    if (!Elegido.isNull()) w.cbListaMesas->setCurrentIndex(w.cbListaMesas->findText(Elegido));
    w.chkRedonda->setChecked(Redonda);
    QTest::keyClick(&w, Tecla);
    EXPECT_FALSE(w.isVisible());
  }
};
}  // namespace

TEST_F(EditarBotonDeMesa, LaListaSaleDelRangoODeLaEmpresa) {
  const std::pair<Rango, QStringList> casos[] = {
      {{false, 0, 0, 0}, {"Mostrador"}},
      {{true, 5, 8, 20}, {"5", "6", "7", "8", "Mostrador"}},
      {{false, 5, 8, 3}, {"1", "2", "3", "Mostrador"}},
      {{true, 8, 5, 20}, {"Mostrador"}},
  };
  for (const auto& [r, esperada] : casos) {
    SCOPED_TRACE(esperada.join(",").toStdString());
    Usar(r);
    TfrmEditarBotonDeMesa w;
    EXPECT_EQ(Lista(w), esperada);
  }
}

TEST_F(EditarBotonDeMesa, MuestraElBotonYEscribeSoloConOK) {
  Usar({false, 0, 0, 10});
  TMesaButton b;
  b.setText("Mostrador");
  AsignarTag(&b, 0);
  {
    TfrmEditarBotonDeMesa w;
    w.BotonMesa = &b;
    w.show();
    EXPECT_EQ(w.cbListaMesas->currentText(), "Mostrador");
  }
  // The counter becomes table 3 (F10), then table 5, round (the footer's OK).
  Editar(b, "3", Qt::Key_F10);
  EXPECT_EQ(Tag(&b), 3);
  EXPECT_EQ(b.text(), "3");
  {
    TfrmEditarBotonDeMesa w;
    w.BotonMesa = &b;
    w.show();
    EXPECT_EQ(w.cbListaMesas->currentText(), "3");
    w.cbListaMesas->setCurrentIndex(w.cbListaMesas->findText("5"));
    w.chkRedonda->setChecked(true);
    QTest::mouseClick(w.Footer->Guardar, Qt::LeftButton);
  }
  EXPECT_EQ(Tag(&b), 5);
  EXPECT_EQ(b.text(), "5");
  EXPECT_TRUE(b.Redondo());
  // Esc changes nothing.
  Editar(b, "7", Qt::Key_Escape);
  EXPECT_EQ(Tag(&b), 5);
  EXPECT_TRUE(b.Redondo());
  // "Mostrador" gives the counter; the picker's repaint stands in for the button's own.
  int repintes = 0;
  InstalarRepintarMesas([&] {
    ++repintes;
    return true;
  });
  Editar(b, "Mostrador", Qt::Key_F10);
  EXPECT_EQ(Tag(&b), 0);
  EXPECT_EQ(b.text(), "Mostrador");
  EXPECT_EQ(repintes, 1);
}

TEST_F(EditarBotonDeMesa, UnNumeroFueraDeLaListaNoEligeNadaYOKNoCambia) {
  Usar({true, 1, 4, 0});
  TMesaButton b;
  b.setText("9");
  AsignarTag(&b, 9);
  TfrmEditarBotonDeMesa w;
  w.BotonMesa = &b;
  w.show();
  EXPECT_EQ(w.cbListaMesas->currentIndex(), -1);
  w.actOKExecute();
  EXPECT_EQ(Tag(&b), 9);
  EXPECT_EQ(b.text(), "9");
}
