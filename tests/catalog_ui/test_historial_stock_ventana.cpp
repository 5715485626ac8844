// The stock history window over the demo account's database: opened as the product list and the
// closing open it, the inventory box shown only for a counted product and starting the balance at
// the count, the search box keeping the balances, the row colours, the title click, the export
// of every column read back, and the check button marking a purchase for upload.
#include "catalog/ui/uHistorialStock.h"
#include "catalog/ui/umodalcatalogo.h"
#include "data/ganchos.h"
#include "kit/MostrovaLite.h"
#include "kit/fuentes.h"
#include "kit/uelegirarchivo.h"
#include "kit/ugrillaconpie.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/historial_stock_prueba.h"
#include "tests/support/planillas_prueba.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class HistorialStockVentana : public EntornoHistorialStock {
protected:
  void SetUp() override {
    ::CargarFuentes();
    // A fatal assertion leaves just the function it is in, so without this wrapper a failed base
    // setup would go on to install the hook.
    ASSERT_NO_FATAL_FAILURE(EntornoHistorialStock::SetUp());
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
  }
  void TearDown() override {
    // The window goes first, while the hooks it may call and the base environment are still in
    // place. The hooks are cleared next because they outlive the fixture and hold references to it
    // and to locals of the test.
    ventana.reset();
    InstalarElegirArchivo({});
    InstalarEjecutorModalCatalogo({});
    InstalarGanchoMensaje({});
    EntornoHistorialStock::TearDown();
  }
  // Fills in by hand the product id and captions that MostrarHistorialStock takes as arguments.
  // The id is set before show(), and callers read the grid as soon as this returns. It can fail
  // fatally, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void Abrir() {
    ventana = std::make_unique<TfrmHistorialStock>();
    ventana->IdProducto = kIdProducto;
    ventana->lblProducto->setText("1234");
    ventana->lblDescripcion->setText("YERBA MATE 1 KG");
    ventana->lblStock->setText(FormatearConMascara(10, "#,##0.00"));
    ventana->resize(1000, 600);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
  }
  QAbstractItemModel* Modelo() { return ventana->dbgHistorial->model(); }
  QString Celda(int Fila, int Columna) { return Modelo()->index(Fila, Columna).data().toString(); }
  // The parameter hides the method of the same name inside the body. Rows come in the order the
  // grid shows them, so comparing the list checks order as well as content.
  QStringList Columna(int Columna) {
    QStringList r;
    for (int f = 0; f < Modelo()->rowCount(); ++f) r << Celda(f, Columna);
    return r;
  }
  QStringList Textos() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.Titulo + ": " + m.Texto;
    return r;
  }
  std::unique_ptr<TfrmHistorialStock> ventana;
  std::vector<TSolicitudMensaje> mensajes;
};

// Grid columns: Carga, Descripcion, Tipo, Cantidad, Stock, Operador.
constexpr int kDescripcion = 1, kTipo = 2, kStock = 4;

TEST_F(HistorialStockVentana, SinInventarioNoHayCasillaYLasFilasSeColoreanPorSigno) {
  Saldo(10);
  Venta({});
  Compra({});
  bool abierta = false;
  // Runs where the modal loop would, so the checks inside count for nothing unless it is called;
  // abierta proves that it was. The casts to int give each return the same type, which a lambda
  // with a deduced return type requires.
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    auto* v = qobject_cast<TfrmHistorialStock*>(&d);
    if (!v) return int(mrCancel);
    abierta = true;
    v->resize(1000, 600);
    v->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(v->windowTitle(), "Historial de Stock");
    EXPECT_EQ(v->Header->text(), "HISTORIAL DE STOCK");
    EXPECT_EQ(v->IdProducto, kIdProducto);
    EXPECT_EQ(v->lblProducto->text(), "1234");
    EXPECT_EQ(v->lblDescripcion->text(), "Yerba");
    EXPECT_EQ(v->lblStock->text(), "13,00");
    // isVisible() is also false for a child of a hidden window, so this means something only after
    // show().
    EXPECT_FALSE(v->chkUltimoInventario->isVisible());
    EXPECT_EQ(v->dbgHistorial->model()->rowCount(), 3);
    // A row is coloured by the sign of its quantity: the sale in row 1 takes the red pair, the
    // purchase in row 2 the green. The snapshot in row 0 counts as incoming and has green text.
    // Background and text are sampled in different columns.
    const QColor rojo(253, 217, 215), verde(219, 239, 220);
    const QModelIndex venta = v->dbgHistorial->model()->index(1, kDescripcion);
    EXPECT_EQ(venta.data(Qt::BackgroundRole).value<QColor>(), rojo);
    EXPECT_EQ(venta.data(Qt::ForegroundRole).value<QColor>(), QColor(127, 35, 52));
    EXPECT_EQ(v->dbgHistorial->model()->index(2, kStock).data(Qt::BackgroundRole).value<QColor>(), verde);
    EXPECT_EQ(v->dbgHistorial->model()->index(0, kStock).data(Qt::ForegroundRole).value<QColor>(), QColor(40, 91, 53));
    // Escape closes it.
    QTest::keyClick(v, Qt::Key_Escape);
    EXPECT_EQ(v->result(), mrCancel);
    return v->result();
  });
  // True even though Escape left the dialog with mrCancel: the return value does not depend on how
  // the window was closed.
  EXPECT_TRUE(MostrarHistorialStock(kIdProducto, "1234", "Yerba", "13,00", nullptr));
  EXPECT_TRUE(abierta);
}

// The dates put one sale before the count and a sale and a purchase after it, so the inventory box
// has rows to drop and rows to keep.
TEST_F(HistorialStockVentana, LaCasillaDelInventarioEmpiezaEnLoContadoYElFiltroGuardaLosSaldos) {
  Saldo(10);
  Venta({.Carga = "2026-03-01T12:00:00.000Z"});
  Inventario(7, -1, "2026-03-05T10:00:00.000Z");
  Venta({.Cantidad = 2, .Carga = "2026-03-06T12:00:00.000Z"});
  Compra({.Carga = "2026-03-07T12:00:00.000Z"});
  ASSERT_NO_FATAL_FAILURE(Abrir());
  ASSERT_TRUE(ventana->chkUltimoInventario->isVisible());
  EXPECT_FALSE(ventana->chkUltimoInventario->isChecked());
  EXPECT_EQ(Modelo()->rowCount(), 5);
  // Running balance: 10, then 10-2=8, the count's difference of -1 gives 7, 7-2=5 and 5+5=10.
  EXPECT_EQ(Columna(kStock), QStringList({FormatearConMascara(10, "0.0000"), FormatearConMascara(8, "0.0000"),
                                          FormatearConMascara(7, "0.0000"), FormatearConMascara(5, "0.0000"),
                                          FormatearConMascara(10, "0.0000")}));
  ventana->chkUltimoInventario->setChecked(true);
  EXPECT_EQ(Columna(kDescripcion), QStringList({"Inventario:  0001-00000009", "Venta: FCB 0005-00000120",
                                                "Compra: CCA 0003-00000077"}));
  // The count's row opens at the 7 units counted, and the later rows keep the balances they had in
  // the full list, 5 and 10.
  EXPECT_EQ(Columna(kStock), QStringList({FormatearConMascara(7, "0.0000"), FormatearConMascara(5, "0.0000"),
                                          FormatearConMascara(10, "0.0000")}));

  // Typed into the search box: only the sales ("Venta" alone is also in "InVENTArio"), with the
  // balances computed over every row.
  QTest::keyClicks(ventana->edtBuscar->Edit, "Venta:");
  EXPECT_EQ(Columna(kDescripcion), QStringList({"Venta: FCB 0005-00000120"}));
  EXPECT_EQ(Columna(kStock), QStringList({FormatearConMascara(5, "0.0000")}));
  // A title click chooses the column the box searches.
  emit ventana->dbgHistorial->TituloClic(kTipo);
  EXPECT_EQ(ventana->ColumnaBusqueda, "Tipo");
  EXPECT_EQ(ventana->edtBuscar->Texto(), "Filtrar por Tipo");
  // Lower case finds "CCA", so the search ignores case. The rows are read straight after the text
  // changes, with no wait for a timer.
  ventana->edtBuscar->Edit->setText("cca");
  EXPECT_EQ(Columna(kTipo), QStringList({"CCA"}));
  EXPECT_EQ(Columna(kStock), QStringList({FormatearConMascara(10, "0.0000")}));
  ventana->edtBuscar->Edit->clear();
  // Three rows and not five: clearing the search leaves the inventory box ticked.
  EXPECT_EQ(Modelo()->rowCount(), 3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(GuardarCaptura(*ventana, QStringLiteral("historial_stock")));
  EXPECT_TRUE(mensajes.empty()) << Textos().join('|').toStdString();
}

TEST_F(HistorialStockVentana, LaExportacionLlevaCadaColumna) {
  Saldo(10);
  Venta({});
  ASSERT_NO_FATAL_FAILURE(Abrir());
  for (const char* extension : {"xls", "xlsx", "ods"}) {
    SCOPED_TRACE(extension);
    const QString archivo = Carpeta() + "/historial." + extension;
    // The hook takes the place of the file dialog and holds archivo by reference. That string
    // lives for one pass of the loop, so each pass installs its own hook. The suggested extension
    // stays xls whichever format is chosen.
    InstalarElegirArchivo([&](QWidget*, const TPedidoArchivo& p) {
      EXPECT_EQ(p.ExtensionPorDefecto, "xls");
      return archivo;
    });
    ventana->bbtnExportar->click();
    const std::vector<QStringList> filas = LeerPlanilla(archivo);
    // Headings, snapshot and sale. Fatal, because the lines below index up to filas[2].
    ASSERT_EQ(filas.size(), 3u);
    // Ten columns against the grid's six: the export also carries fields the grid does not show,
    // such as uuid and Tabla.
    EXPECT_EQ(filas[0], QStringList({"Fecha", "Carga", "Descripcion", "Tipo", "Cantidad", "Operador", "uuid", "Acumulado",
                                     "Encontrado", "Tabla"}));
    EXPECT_EQ(filas[2][2], "Venta: FCB 0005-00000120");
    EXPECT_EQ(filas[2][4], "-2");
    // 10-2 as a plain number, without the four decimals the grid's mask adds.
    EXPECT_EQ(filas[2][7], "8");
    EXPECT_EQ(filas[2][9], "VentasItems");
  }
  EXPECT_TRUE(mensajes.empty()) << Textos().join('|').toStdString();
}

TEST_F(HistorialStockVentana, VerificarUnaCompraLaDejaParaLaProximaSincronizacion) {
  Saldo(10);
  const QString compra = Compra({.Cantidades = {5, 2}});
  ASSERT_NO_FATAL_FAILURE(Abrir());
  // The snapshot row has no document: nothing is marked and nothing is said.
  ventana->dbgHistorial->selectRow(0);
  ventana->bbtnVerificar->click();
  EXPECT_TRUE(mensajes.empty()) << Textos().join('|').toStdString();
  ventana->dbgHistorial->selectRow(2);
  // Confirms that selecting the grid row moved the table to a purchase line, since the button's
  // effect is about to be attributed to that row.
  ASSERT_EQ(ventana->sqlqyHistorial.FieldByName("Tabla").AsString(), "ComprasItems");
  ventana->bbtnVerificar->click();
  EXPECT_EQ(Textos(), QStringList({QString::fromUtf8("Información: ") +
                                   "La informacion se enviara en la proxima sincronizacion."}));
  EXPECT_TRUE(Valor("SELECT UpdatedOn FROM Compras WHERE id=" + Q(compra)).isNull());
  // A null UpdatedOn marks a row as pending upload. Both lines of the purchase are marked along
  // with its header, although one was selected.
  EXPECT_EQ(Valor("SELECT count(*) FROM ComprasItems WHERE UpdatedOn IS NULL AND idCompra=" + Q(compra)).toInt(), 2);
}

}  // namespace
