// The line editor as the cashier reaches it on the sale screen, offscreen over the sale fixture:
// a product with options added from the counter opens it, a double click or a section button of
// a line's panel opens it on that section, its accept and cancel with unsatisfied groups, the
// add-on lines and the comment written back, and the table picker's repaint skipped while a
// line's quantity box has the focus.
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/globales_caja.h"
#include "sale/ui/ueditarrenglon.h"
#include "sale/ui/upanelrenglonventa.h"
#include "tests/support/opcionales_prueba.h"
#include "tests/support/pantalla_venta_prueba.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

class EditarRenglonPantalla : public ConOpcionales<EntornoPantallaVenta> {
protected:
  void SetUp() override {
    ConOpcionales<EntornoPantallaVenta>::SetUp();
    if (HasFatalFailure()) return;
    editor = std::make_unique<TfrmEditarRenglon>(ventana.get());
    pantalla->Enlaces.EditorRenglon = [this] { return editor.get(); };
    // The editor's modal run: the test's steps over the shown window, then its result.
    InstalarEjecutorModal([this](QDialog& d) {
      if (&d != editor.get()) return int(mrCancel);
      ++aperturas;
      d.setResult(mrNone);
      d.show();
      Procesar();
      if (pasos) pasos(*editor);
      const int r = d.result();
      d.hide();
      return r == mrNone ? int(mrCancel) : r;
    });
  }
  void TearDown() override {
    InstalarEjecutorModal({});
    editor.reset();
    ConOpcionales<EntornoPantallaVenta>::TearDown();
  }

  TRengVentas* Pizza(bool AbrirOpciones) {
    Elegir(QStringLiteral("600"));
    TRengVentas* r = mostrador->AgregarProducto(AbrirOpciones);
    Procesar();
    return r;
  }
  static QPushButton* Boton(QWidget& w, const QString& Texto) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
      if (b->text() == Texto && b->isVisible()) return b;
    return nullptr;
  }
  static void Clic(QAbstractButton* b) {
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
  }

  std::unique_ptr<TfrmEditarRenglon> editor;
  std::function<void(TfrmEditarRenglon&)> pasos;
  int aperturas = 0;
};

TEST_F(EditarRenglonPantalla, UnNuevoRenglonSinSusOpcionesObligatoriasNoQueda) {
  Agrupar("'Bebidas'", "1", "1");
  pasos = [this](TfrmEditarRenglon& v) {
    EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("AGREGAR"));
    EXPECT_TRUE(v.sbOpcionales->isChecked());
    EXPECT_TRUE(v.sbFilas->isVisible());
    EXPECT_FALSE(v.TituloPanel->isVisible());
    ASSERT_EQ(v.Encabezados().size(), 1u);
    EXPECT_EQ(v.Encabezados()[0]->text(), QStringLiteral("Bebidas (seleccione 1)"));
    // Accepting below the minimum keeps the editor open with the group's line.
    Clic(v.Footer->Guardar);
    EXPECT_EQ(v.result(), mrNone);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Opcionales incompletos"));
    EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Por favor corrija lo siguiente:\n\n• Debe seleccionar al menos 1 opción "
                                                 "en \"Bebidas\""));
    Clic(v.Footer->Cancelar);
  };
  TRengVentas* r = Pizza(true);
  ASSERT_TRUE(r);
  EXPECT_EQ(aperturas, 1);
  EXPECT_TRUE(venta->Renglones().empty());
  EXPECT_EQ(tblRenglones.RecordCount(), 0);
}

TEST_F(EditarRenglonPantalla, AceptarEscribeOpcionesAdicionalesYComentario) {
  Agrupar("'Bebidas'", "1", "2");
  Ejecutar(QStringLiteral("INSERT INTO Comentarios (id, sComentario) VALUES ('c1', 'SIN SAL'), ('c2', 'BIEN COCIDA')"));
  pasos = [this](TfrmEditarRenglon& v) {
    // Maximum 2: two options chosen disable every "+" of the group.
    const auto& filas = v.FilasOpcionales();
    ASSERT_EQ(filas.size(), 3u);
    Clic(filas[0].Mas);
    Clic(filas[1].Mas);
    for (const auto& f : filas) EXPECT_FALSE(f.Mas->isEnabled()) << f.Item->Nombre.toStdString();
    EXPECT_EQ(filas[0].Cantidad->text(), QStringLiteral("1"));
    Clic(v.sbAdicionales);
    ASSERT_EQ(v.FilasAdicionales().size(), 2u);
    EXPECT_TRUE(v.FilasAdicionales()[0].Mas->isVisible());
    Clic(v.FilasAdicionales()[0].Mas);
    Clic(v.FilasAdicionales()[1].Mas);
    Clic(v.FilasAdicionales()[1].Mas);
    Clic(v.sbComentario);
    EXPECT_TRUE(v.memoComentario->isVisible());
    Clic(Boton(v, QStringLiteral("SIN SAL")));
    Clic(Boton(v, QStringLiteral("BIEN COCIDA")));
    EXPECT_EQ(v.memoComentario->toPlainText(), QStringLiteral("SIN SAL, BIEN COCIDA"));
    Clic(v.sbCantidad);
    QTest::keyClicks(&v, QStringLiteral("3"));
    EXPECT_EQ(v.lblValorGrande->text(), QStringLiteral("3"));
    QTest::keyClick(&v, Qt::Key_Return);
  };
  TRengVentas* r = Pizza(true);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Quantity(), Currency(3));
  EXPECT_EQ(Texto(*r, QStringLiteral("sNombre")), QStringLiteral("PIZZA (SIN SAL, BIEN COCIDA)"));
  int adicionales = 0;
  for (TRengVentas* x : venta->Renglones()) adicionales += x->bEsAdicional && x->idRenglonPadre == r->idRengVentas;
  EXPECT_EQ(adicionales, 3);
  EXPECT_EQ(PanelDe(r)->pnlAnidados ? PanelDe(r)->pnlAnidados->isVisible() : false, true);
  EXPECT_EQ(r->Opcionales.size(), 2u);

  // Opening it again: "ACTUALIZAR", the rows where they were left.
  pasos = [](TfrmEditarRenglon& v) {
    EXPECT_EQ(v.Footer->Guardar->text(), QStringLiteral("ACTUALIZAR"));
    EXPECT_TRUE(v.sbCantidad->isChecked());
    ASSERT_EQ(v.FilasAdicionales().size(), 2u);
    EXPECT_EQ(v.FilasAdicionales()[0].Cantidad->text(), QStringLiteral("1"));
    EXPECT_EQ(v.FilasAdicionales()[1].Cantidad->text(), QStringLiteral("2"));
    Clic(v.Footer->Cancelar);
  };
  QTest::mouseDClick(PanelDe(r)->LabelProducto, Qt::LeftButton);
  Procesar();
  EXPECT_EQ(aperturas, 2);
  EXPECT_EQ(venta->Renglones().size(), 4u);
}

TEST_F(EditarRenglonPantalla, LosAdicionalesMuestranSuPrecioYAlRehacerseCuentanSoloLosQuitados) {
  Agrupar("'Bebidas'", "0", "2");
  const QString caja = ObtenerIdCajaAbierta();
  auto eliminadas = [&] {
    return Valor("SELECT IFNULL(rCanVentasEliminadas,0) FROM Cajas WHERE id = '" + caja + "'").toDouble();
  };
  auto adicionales = [](int a, int b) {
    return [a, b](TfrmEditarRenglon& v) {
      Clic(v.sbAdicionales);
      ASSERT_EQ(v.FilasAdicionales().size(), 2u);
      for (int i = 0; i < 2; ++i) {
        const int delta = i == 0 ? a : b;
        for (int k = 0; k < std::abs(delta); ++k) Clic(delta > 0 ? v.FilasAdicionales()[i].Mas : v.FilasAdicionales()[i].Menos);
      }
      Clic(v.Footer->Guardar);
    };
  };
  pasos = [&](TfrmEditarRenglon& v) {
    // An option costs nothing and shows no price; each add-on row shows the price its line is
    // charged at (the fixture's 30 and 50).
    for (const auto& f : v.FilasOpcionales()) EXPECT_EQ(f.Precio, nullptr) << f.Item->Nombre.toStdString();
    ASSERT_EQ(v.FilasAdicionales().size(), 2u);
    ASSERT_TRUE(v.FilasAdicionales()[0].Precio && v.FilasAdicionales()[1].Precio);
    EXPECT_TRUE(v.FilasAdicionales()[0].Precio->text().startsWith(QStringLiteral("$ 30"))) << v.FilasAdicionales()[0].Precio->text().toStdString();
    EXPECT_TRUE(v.FilasAdicionales()[1].Precio->text().startsWith(QStringLiteral("$ 50"))) << v.FilasAdicionales()[1].Precio->text().toStdString();
    adicionales(1, 2)(v);
  };
  TRengVentas* r = Pizza(true);
  ASSERT_TRUE(r);
  ASSERT_EQ(venta->Renglones().size(), 4u);
  const double antes = eliminadas();
  // Accepted again as they are: the three add-on lines are made again, none was deleted.
  pasos = adicionales(0, 0);
  QTest::mouseDClick(PanelDe(r)->LabelProducto, Qt::LeftButton);
  Procesar();
  EXPECT_EQ(venta->Renglones().size(), 4u);
  EXPECT_DOUBLE_EQ(eliminadas() - antes, 0.0);
  // One unit of the second add-on taken away: one deleted line.
  pasos = adicionales(0, -1);
  QTest::mouseDClick(PanelDe(r)->LabelProducto, Qt::LeftButton);
  Procesar();
  EXPECT_EQ(venta->Renglones().size(), 3u);
  EXPECT_DOUBLE_EQ(eliminadas() - antes, 1.0);
  // Both add-ons taken away: two more.
  pasos = adicionales(-1, -1);
  QTest::mouseDClick(PanelDe(r)->LabelProducto, Qt::LeftButton);
  Procesar();
  EXPECT_EQ(venta->Renglones().size(), 1u);
  EXPECT_DOUBLE_EQ(eliminadas() - antes, 3.0);
}

TEST_F(EditarRenglonPantalla, LosBotonesDelPanelAbrenSuSeccion) {
  rTopeDescuento = 100;  // the point of sale caps discounts: the editor has its discount section
  TRengVentas* r = Agregar(QStringLiteral("100"));
  ASSERT_TRUE(r);
  r->SetDiscount(Currency(5));
  Procesar();
  TPanelRenglonVenta* p = PanelDe(r);
  ASSERT_TRUE(p && p->lblChipDescuento);
  TSeccionRenglon vista = TSeccionRenglon::srAdicionales;
  pasos = [&vista](TfrmEditarRenglon& v) {
    vista = v.Estado.SeccionActual();
    Clic(v.Footer->Cancelar);
  };
  struct Caso {
    QWidget* control;
    TSeccionRenglon seccion;
  };
  for (const Caso& c : {Caso{p->lblChipDescuento, TSeccionRenglon::srDescuento}, Caso{p->LabelProducto, TSeccionRenglon::srCantidad}}) {
    SCOPED_TRACE(int(c.seccion));
    QTest::mouseClick(c.control, Qt::LeftButton);
    Procesar();
    EXPECT_EQ(vista, c.seccion);
    EXPECT_EQ(editor->Estado.SeccionInicial, 0);
  }
  // A cancelled editor with no groups leaves the line as it was.
  EXPECT_EQ(venta->Renglones().size(), 1u);
  EXPECT_FALSE(editor->sbDescuento->isVisible());
}

TEST_F(EditarRenglonPantalla, ElRepintadoDeMesasEsperaMientrasSeEditaUnaCantidad) {
  int repintadas = 0;
  pantalla->Enlaces.RepintarMesa = [&](int) { ++repintadas; };
  pantalla->Enlaces.RepintarMesas = [&] { ++repintadas; };
  TRengVentas* r = Agregar(QStringLiteral("100"));
  ASSERT_TRUE(r);
  ventana->activateWindow();
  PanelDe(r)->edtCantidad->setFocus();
  Procesar();
  ASSERT_TRUE(PanelDe(r)->edtCantidad->hasFocus());
  pantalla->RepintarMesaActualDiferido();
  pantalla->RepintarMesasDiferido();
  EXPECT_EQ(repintadas, 0);
  pantalla->edtProducto->setFocus();
  Procesar();
  pantalla->RepintarMesaActualDiferido();
  pantalla->RepintarMesasDiferido();
  EXPECT_EQ(repintadas, 2);
  // "Editar Producto" waits for the catalogue's editor.
  EXPECT_FALSE(pantalla->sbEditarProducto->isEnabled());
}

}  // namespace
