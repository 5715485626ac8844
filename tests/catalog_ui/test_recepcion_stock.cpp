// The stock reception's two windows, offscreen, over the demo account's purchases and the test's
// own: the list drawn and reloaded as the operator searches, the items window opened from it with
// its document fields and quantity edit, the save's messages and the cancel question.
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/ui/urecepciondestock.h"
#include "catalog/ui/urecepciondestockitems.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uformbase.h"
#include "tests/catalog/test_recepcion_stock_entorno.h"

#include <QAction>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class RecepcionStockVentanas : public EntornoRecepcion {
protected:
  void TearDown() override {
    InstalarEjecutorModalCatalogo({});
    EntornoRecepcion::TearDown();
  }
  static int Fila(const TfrmRecepcionDeStock& V, const QString& Id) {
    for (int i = 0; i < V.Ordenes.size(); ++i)
      if (V.Ordenes.at(i).id == Id) return i;
    return -1;
  }
};

TEST_F(RecepcionStockVentanas, LaListaSeDibujaSeBuscaYAbreLosItems) {
  const QString cola = IdProducto("11");
  const QString id = Registrar({}, {{"11", 10}, {"12", 2}});
  const QString otro = Proveedor("ACOPIO LAS MARGARITAS");
  const QString otra = Registrar([&] {
    TCompraRecepcion c;
    c.Proveedor = otro;
    c.Numero = 55;
    return c;
  }());
  const double antes = StockEnArchivo(cola);

  TfrmRecepcionDeStock v;
  v.resize(1000, 600);
  v.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Recepción de Stock"));
  ASSERT_GE(Fila(v, id), 0);
  ASSERT_GE(Fila(v, otra), 0);
  ASSERT_EQ(v.lbOrdenes->count(), v.Ordenes.size());
  EXPECT_EQ(v.lbOrdenes->item(Fila(v, id))->text(), id);
  EXPECT_FALSE(v.Footer->Guardar->isVisible());
  EXPECT_TRUE(v.Footer->Cancelar->isVisible());

  // Each column as wide as its widest text on the list's font.
  const QFontMetrics medida(v.lbOrdenes->font());
  for (int c = 0; c < 4; ++c) {
    int ancho = 0;
    for (const TOrdenDeCompra& o : v.Ordenes)
      ancho = std::max(ancho, medida.horizontalAdvance(o.Columnas()[size_t(c)]));
    EXPECT_EQ(v.Anchos[size_t(c)], ancho) << c;
  }
  // The rows take the theme's two colours by turns; the selected one the selection colour.
  ASSERT_GE(v.lbOrdenes->count(), 2);
  auto fondo = [&](int Fila) {
    const QImage imagen = v.lbOrdenes->viewport()->grab().toImage();
    const QRect r = v.lbOrdenes->visualItemRect(v.lbOrdenes->item(Fila));
    return QColor(imagen.pixel(r.left() + 2, r.top() + 2));
  };
  const TMostrovaTheme& tema = ObtenerTema();
  EXPECT_EQ(fondo(0), tema.ColorFondoListaAlterno);
  EXPECT_EQ(fondo(1), tema.ColorFondoLista);

  // "Editar" only with a selection.
  EXPECT_FALSE(v.btnEditar->isVisible());
  v.lbOrdenes->setCurrentRow(Fila(v, otra));
  EXPECT_TRUE(v.btnEditar->isVisible());
  EXPECT_EQ(fondo(Fila(v, otra)), tema.ColorSeleccion);
  v.lbOrdenes->clearSelection();
  EXPECT_FALSE(v.btnEditar->isVisible());

  // Typing waits for the last key: nothing is read again until the timer runs out.
  const int todas = v.lbOrdenes->count();
  QTest::keyClicks(v.edtBuscar, "margar");
  EXPECT_TRUE(v.Timer1->isActive());
  EXPECT_EQ(v.Timer1->interval(), 500);
  EXPECT_EQ(v.lbOrdenes->count(), todas);
  QTRY_VERIFY_WITH_TIMEOUT(!v.Timer1->isActive(), 5000);
  ASSERT_EQ(v.Ordenes.size(), 1);
  EXPECT_EQ(v.Ordenes.first().id, otra);
  v.edtBuscar->clear();
  v.btnMostrarCompras->click();
  v.Timer1->stop();
  ASSERT_EQ(v.lbOrdenes->count(), todas);

  // The items window: the supplier in its header, 10 ordered lowered to 7 with Enter.
  int abiertas = 0;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    auto* w = qobject_cast<TfrmRecepcionDeStockItems*>(&d);
    if (!w) return int(mrCancel);
    ++abiertas;
    w->show();
    EXPECT_EQ(w->idCompra, id);
    EXPECT_EQ(w->Header->Texto(), QString::fromUtf8("DISTRIBUIDORA DEL SUR S.A."));
    EXPECT_EQ(w->deFecha->date(), HoyFH().Fecha());
    EXPECT_EQ(w->lbItems->count(), 2);
    if (w->lbItems->count() != 2) return int(mrCancel);
    TLiteFloatSpinEdit* cantidad = w->edtCantidad->Edit;
    w->lbItems->setCurrentRow(0);
    EXPECT_EQ(cantidad->Minimo, 1);
    EXPECT_EQ(cantidad->Maximo, 10);
    EXPECT_EQ(cantidad->ObtenerValor(), 10);
    cantidad->setText("7");
    QTest::keyClick(cantidad, Qt::Key_Return);
    EXPECT_EQ(w->Items[0].Cantidad, 7);
    EXPECT_EQ(w->Items[0].Importe(), FormatearImporte(7));
    // Back on the line: 7 shown, still up to the 10 ordered; above is clamped.
    w->lbItems->setCurrentRow(1);
    EXPECT_EQ(cantidad->Maximo, 2);
    w->lbItems->setCurrentRow(0);
    EXPECT_EQ(cantidad->ObtenerValor(), 7);
    EXPECT_EQ(cantidad->Maximo, 10);
    cantidad->setText("12");
    w->sbEditarProducto->click();
    EXPECT_EQ(w->Items[0].Cantidad, 10);
    cantidad->setText("7");
    w->sbEditarProducto->click();
    EXPECT_EQ(w->sbEditarProducto->toolTip(), "Editar Producto");

    // The document fields take what they may, the letter in upper case.
    QTest::keyClicks(w->edtPV->Edit, "0a0039");
    EXPECT_EQ(w->edtPV->Edit->text(), "0003");
    QTest::keyClicks(w->edtLetra->Edit, "b");
    EXPECT_EQ(w->edtLetra->Edit->text(), "B");
    EXPECT_EQ(w->edtLetra->Edit->cursorPosition(), 1);
    QTest::keyClicks(w->edtLetra->Edit, "7c");
    EXPECT_EQ(w->edtLetra->Edit->text(), "B");
    QTest::keyClicks(w->edtNumero->Edit, "00-001234567");
    EXPECT_EQ(w->edtNumero->Edit->text(), "00001234");
    w->actGrabar->trigger();
    return w->result();
  });
  v.lbOrdenes->setCurrentRow(Fila(v, id));
  v.btnEditar->click();
  EXPECT_EQ(abiertas, 1);
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
  // Received, it is gone from the list read again, and the 3 that never came left the stock.
  EXPECT_EQ(Fila(v, id), -1);
  EXPECT_GE(Fila(v, otra), 0);
  EXPECT_EQ(StockEnArchivo(cola), antes - 3);
  EXPECT_EQ(StockEnMemoria(cola), antes - 3);
  EXPECT_EQ(
      Valor("SELECT idtipodoc || '/' || idpv || '/' || idnumdoc FROM Compras WHERE id=" + QuotedStr(id)).toString(),
      "CCB/3/1234");
}

TEST_F(RecepcionStockVentanas, GuardarPideLaLetraPrimeroYCancelarPregunta) {
  const QString id = Registrar({}, {{"11", 10}});
  TfrmRecepcionDeStockItems w;
  w.idCompra = id;
  w.Cargar();
  w.show();
  QCoreApplication::processEvents();
  ASSERT_EQ(w.lbItems->count(), 1);

  w.actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QString::fromUtf8("Recepción de Compras - Error"));
  EXPECT_EQ(mensajes[0].Texto, "Por favor, ingrese la letra del documento.\r\n");
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::Ok);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(Valor("SELECT frecepcion FROM Compras WHERE id=" + QuotedStr(id)).isNull());

  // No keeps the window; Escape asks the same and Yes closes it with cancel.
  mensajes.clear();
  responderNo = true;
  w.Footer->Cancelar->click();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Recepción de Compras - Cancelar");
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("¿Seguro desea cancelar la recepción?\r\n"));
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
  EXPECT_TRUE(w.isVisible());
  responderNo = false;
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(mensajes.size(), 2u);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), mrCancel);
}

}  // namespace
