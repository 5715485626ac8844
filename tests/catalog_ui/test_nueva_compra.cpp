// The purchase window offscreen over the demo account downloaded from the cloud's stand-in, used
// as an operator does: a supplier typed into its search, the kinds it offers, lines typed with
// their prefixes, the lock while lines exist, typed totals, and a document saved with the
// questions answered.
#include "catalog/ui/uNuevaCompra.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "dialogs/udynform2.h"
#include "kit/MostrovaLite.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "tests/support/catalogo_demo_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class NuevaCompraVentana : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "ProductosExtendido", "Proveedores", "Impuestos",
                                                  "TiposMovCaja", "Cajas", "MovCaja", "Familias"}));
    guardados = {idEmpresa, sCondicionIVA, idPV, idDeposito};
    idEmpresa = QString::fromLatin1(IdEmpresaDemo);
    sCondicionIVA = "Responsable Inscripto";
    idPV = 1;
    idDeposito = 1;
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    CreaEstructuraEnDataSet("MovCaja", movCaja);
    movCaja.Open();
    InstalarVentanaPrincipalCatalogo(std::make_shared<TVentanaConTabla>("Productos", &productos));
    ventana = std::make_unique<TfrmNuevaCompra>();
    ventana->tblMovCaja = &movCaja;
    ventana->show();
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    ventana.reset();
    InstalarVentanaPrincipalCatalogo(nullptr);
    std::tie(idEmpresa, sCondicionIVA, idPV, idDeposito) = guardados;
    EntornoNube::TearDown();
  }
  QStringList Tipos() const {
    QStringList r;
    for (int i = 0; i < ventana->cbTipoComprobante->count(); ++i) r << ventana->cbTipoComprobante->itemText(i);
    return r;
  }
  void Escribir(QLineEdit* e, const QString& Texto) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, Texto);
  }
  void ElegirProveedor(const QString& Texto) {
    Escribir(ventana->edtProveedor, Texto);
    QTest::keyClick(ventana->edtProveedor, Qt::Key_Return);
  }
  // A line typed as the operator does: the search with its prefix, Enter, then the price.
  void Linea(const QString& Busqueda, const QString& Precio) {
    Escribir(ventana->edtProducto, Busqueda);
    QTest::keyClick(ventana->edtProducto, Qt::Key_Return);
    ventana->Timer1Timer();  // the leave timer, fired now
    Escribir(ventana->edtPrecio, Precio);
    ventana->actAgregarItem->trigger();
  }
  double Monto(const char* Impuesto) {
    TMemTable& t = ventana->ImpuestosXCompra;
    return t.Locate("__sImpuesto", QString(Impuesto)) ? t.FieldByName("rMonto").AsFloat() : -1;
  }

  std::tuple<QString, QString, int, int> guardados;
  TMemTable productos, movCaja;
  std::unique_ptr<TfrmNuevaCompra> ventana;
};

const QString FA = "Factura de Compra A", NA = QString::fromUtf8("Nota de Crédito Compra A"),
              PDC = "Presupuesto de Compra", PSC = QString::fromUtf8("Nota de Crédito Presupuesto de Compra"),
              RMC = "Remito de Compra";

}  // namespace

TEST_F(NuevaCompraVentana, ElProveedorBuscadoDaSusTiposYElRemitoPasaAProductos) {
  // The first supplier by name provides both, so the invoice kind stays free.
  EXPECT_EQ(ventana->lblRazonSocial->text(), "COOPERATIVA EL ROSAL");
  EXPECT_TRUE(ventana->cbTipoFactura->isEnabled());
  EXPECT_TRUE(ventana->chkAfectarStock->isChecked());
  EXPECT_FALSE(ventana->IdCompra.isEmpty());
  // A Responsable Inscripto supplier of products, found by part of its name in any case.
  ElegirProveedor("distrib");
  EXPECT_EQ(ventana->lblRazonSocial->text(), "DISTRIBUIDORA DEL SUR S.A.");
  EXPECT_EQ(Tipos(), (QStringList{FA, NA, PDC, PSC, RMC}));
  EXPECT_EQ(ventana->cbTipoComprobante->currentText(), FA);
  EXPECT_TRUE(ventana->edtTotImpuestos->isVisibleTo(ventana.get()));
  EXPECT_FALSE(ventana->cbTipoFactura->isEnabled());
  EXPECT_TRUE(ventana->cbTipoComprobante->hasFocus());
  // A services supplier: concepts, no stock, no delivery note.
  ElegirProveedor("GOMEZ");
  EXPECT_EQ(ventana->cbTipoFactura->currentText(), "Conceptos");
  EXPECT_FALSE(ventana->chkAfectarStock->isChecked());
  EXPECT_FALSE(Tipos().contains(RMC));
  // An occasional supplier gets the budget kinds only.
  ElegirProveedor("FERIA");
  EXPECT_EQ(Tipos(), (QStringList{PDC, PSC, RMC}));
  EXPECT_FALSE(ventana->edtTotImpuestos->isVisibleTo(ventana.get()));
  // Both kinds of line: concepts chosen, then the delivery note forces products and locks them.
  ElegirProveedor("ROSAL");
  ventana->cbTipoFactura->setCurrentIndex(1);
  EXPECT_FALSE(ventana->edtProducto->width() < 100);
  ventana->cbTipoComprobante->setCurrentText(RMC);
  EXPECT_EQ(ventana->cbTipoFactura->currentText(), "Productos");
  EXPECT_FALSE(ventana->cbTipoFactura->isEnabled());
  // Nothing matches: no supplier, the budget kinds without the delivery note.
  ElegirProveedor("zzzz");
  EXPECT_EQ(ventana->lblRazonSocial->text(), "");
  EXPECT_EQ(Tipos(), (QStringList{PDC, PSC}));
}

TEST_F(NuevaCompraVentana, LineasTipeadasImpuestosBloqueoYGuardado) {
  ElegirProveedor("DISTRIB");
  // "2*1": two of product code 1; Enter puts the quantity, leaving puts its cost without VAT.
  Escribir(ventana->edtProducto, "2*1");
  EXPECT_DOUBLE_EQ(ventana->CantidadBusqueda(), 2);
  QTest::keyClick(ventana->edtProducto, Qt::Key_Return);
  EXPECT_EQ(ventana->edtCantidad->text(), "2");
  ventana->Timer1Timer();
  EXPECT_EQ(ventana->edtPrecio->text(), FormatearConMascara(2700 / 1.21, FormatoDecimal()));
  // The removal mark never becomes a quantity.
  Escribir(ventana->edtCantidad, "");
  Escribir(ventana->edtProducto, "-*1");
  QTest::keyClick(ventana->edtProducto, Qt::Key_Return);
  EXPECT_EQ(ventana->edtCantidad->text(), "");

  Escribir(ventana->edtCantidad, "2");
  Linea("1", "100");
  ASSERT_EQ(ventana->ComprasItems.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(ventana->ComprasItems.FieldByName("rNeto").AsFloat(), 200);
  EXPECT_DOUBLE_EQ(Monto("IVA 21%"), 42);
  EXPECT_FALSE(ventana->edtProveedor->isEnabled());
  EXPECT_FALSE(ventana->cbTipoComprobante->isEnabled());
  // Deleting the last line frees the header again.
  ventana->actEliminarItem->trigger();
  EXPECT_TRUE(ventana->ComprasItems.IsEmpty());
  EXPECT_TRUE(ventana->edtProveedor->isEnabled());
  EXPECT_TRUE(ventana->cbTipoComprobante->isEnabled());
  EXPECT_DOUBLE_EQ(Monto("IVA 21%"), 0);

  // A zero quantity is refused with its message and adds nothing.
  Escribir(ventana->edtCantidad, "0");
  Linea("1", "100");
  EXPECT_TRUE(ventana->ComprasItems.IsEmpty());
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Texto, "La cantidad no puede ser 0.");

  Escribir(ventana->edtCantidad, "2");
  Linea("1", "100");
  EXPECT_DOUBLE_EQ(ventana->Calculados().Total, 242);
  // A typed total colours only when it differs at two decimals; "." types the separator.
  Escribir(ventana->edtTotal, "242.004");
  EXPECT_NE(ventana->edtTotal->palette().color(QPalette::Text), QColor(Qt::red));
  Escribir(ventana->edtTotal, "242.01");
  EXPECT_EQ(ventana->edtTotal->palette().color(QPalette::Text), QColor(Qt::red));
  Escribir(ventana->edtTotal, "242");

  // Missing data is listed before anything is asked.
  mensajes.clear();
  ventana->actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto,
            "Verifique los datos ingresados\r\n- Sucursal del comprobante\r\n- Numero del comprobante\r\n");

  Escribir(ventana->edtSucursal, "3x");
  QTest::keyClick(ventana->edtSucursal, Qt::Key_Tab);
  EXPECT_EQ(ventana->edtSucursal->text(), "0003");
  Escribir(ventana->edtNumero, "1234");
  ventana->edtCae->setFocus();
  EXPECT_EQ(ventana->edtNumero->text(), "00001234");
  const QString id = ventana->IdCompra;
  mensajes.clear();
  ventana->actGrabar->trigger();
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("¿Confirma guardar la compra?"));
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT idPV FROM Compras WHERE id=" + QuotedStr(id)).toInt(), 3);
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT idTipoDoc FROM Compras WHERE id=" + QuotedStr(id)).toString(), "CCA");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM ComprasItems WHERE idCompra=" + QuotedStr(id)).toInt(), 1);
  EXPECT_DOUBLE_EQ(ObtenerValorQueryDesdeFS("SELECT rImporte FROM MovCaja WHERE idCompra=" + QuotedStr(id)).toDouble(),
                   -242);
  // The window is ready for the next document.
  EXPECT_TRUE(ventana->ComprasItems.IsEmpty());
  EXPECT_NE(ventana->IdCompra, id);
  EXPECT_EQ(ventana->edtProveedor->text(), "");
}

TEST_F(NuevaCompraVentana, CancelarPreguntaSoloConLineasYCerrarNoPregunta) {
  // Without lines the cancel closes at once.
  ventana->actCancelar->trigger();
  EXPECT_TRUE(mensajes.empty());
  EXPECT_FALSE(ventana->isVisible());
  ventana->show();
  QCoreApplication::processEvents();
  ElegirProveedor("DISTRIB");
  Escribir(ventana->edtCantidad, "1");
  Linea("1", "100");
  ASSERT_EQ(ventana->ComprasItems.RecordCount(), 1);
  // Escape asks; No keeps the document on screen.
  responderNo = true;
  mensajes.clear();
  QTest::keyClick(ventana.get(), Qt::Key_Escape);
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("¿Confirma cancelar el comprobante cargado?"));
  EXPECT_TRUE(ventana->isVisible());
  // Closing the window does not ask, and keeps the document for the next showing to clear.
  mensajes.clear();
  ventana->close();
  EXPECT_TRUE(mensajes.empty());
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(ventana->edtProveedor->text(), "");
  ventana->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->ComprasItems.IsEmpty());
  EXPECT_TRUE(ventana->edtProveedor->isEnabled());
}

TEST_F(NuevaCompraVentana, ElDetalleDeImpuestosSeEditaAManoHastaLaProximaLinea) {
  ElegirProveedor("DISTRIB");
  Escribir(ventana->edtCantidad, "2");
  Linea("1", "100");
  // Entering the taxes field opens the detail; Escape in it closes only the detail.
  ventana->edtTotImpuestos->setFocus();
  EXPECT_TRUE(ventana->pnlImpuestos->isVisible());
  QTest::keyClick(ventana->dbgImpuestos, Qt::Key_Escape);
  EXPECT_FALSE(ventana->pnlImpuestos->isVisible());
  EXPECT_TRUE(ventana->isVisible());
  ventana->btnDetalleImpuestos->click();
  EXPECT_TRUE(ventana->pnlImpuestos->isVisible());

  // An amount typed into the grid counts in the totals.
  TMemTable& tx = ventana->ImpuestosXCompra;
  ASSERT_TRUE(tx.Locate("__sImpuesto", QString("DGR 3%")));
  const int fila = tx.RecNo();
  emit ventana->dbgImpuestos->ValorEditado(fila, "rMonto", 10.0);
  EXPECT_DOUBLE_EQ(Monto("DGR 3%"), 10);
  EXPECT_DOUBLE_EQ(ventana->Calculados().Impuestos, 52);
  EXPECT_EQ(ventana->edtTotal->text(), FormatearImporte(252));
  // The next line recomputes every amount from the lines.
  Escribir(ventana->edtCantidad, "1");
  Linea("1", "100");
  EXPECT_DOUBLE_EQ(Monto("DGR 3%"), 0);
  EXPECT_DOUBLE_EQ(Monto("IVA 21%"), 63);
  EXPECT_EQ(ventana->edtTotal->text(), FormatearImporte(363));
}

TEST_F(NuevaCompraVentana, UnBultoDeDoceSeCargaPorUnidades) {
  Ejecutar("UPDATE Productos SET rCantUnidadesPorBulto=12 WHERE sCodProducto='2'");
  ventana->close();
  ventana->show();
  QCoreApplication::processEvents();
  ElegirProveedor("DISTRIB");
  ventana->cbTipoComprobante->setCurrentText("Presupuesto de Compra");
  Escribir(ventana->edtProducto, "1");
  QTest::keyClick(ventana->edtProducto, Qt::Key_Return);
  EXPECT_FALSE(ventana->cbUnidadesBultos->isVisibleTo(ventana.get()));
  Escribir(ventana->edtProducto, "2");
  QTest::keyClick(ventana->edtProducto, Qt::Key_Return);
  ASSERT_TRUE(ventana->cbUnidadesBultos->isVisibleTo(ventana.get()));
  ventana->cbUnidadesBultos->setCurrentIndex(1);
  EXPECT_EQ(ventana->lblPrecio->text(), "Precio Bulto:");
  EXPECT_EQ(ventana->edtPrecio->text(), FormatearConMascara(780 * 12, FormatoDecimal()));
  Escribir(ventana->edtCantidad, "3");
  Escribir(ventana->edtPrecio, "120");
  ventana->actAgregarItem->trigger();
  ASSERT_EQ(ventana->ComprasItems.RecordCount(), 1);
  EXPECT_DOUBLE_EQ(ventana->ComprasItems.FieldByName("rCantidad").AsFloat(), 36);
  EXPECT_DOUBLE_EQ(ventana->ComprasItems.FieldByName("rPrecioNeto").AsFloat(), 10);
  EXPECT_DOUBLE_EQ(ventana->ComprasItems.FieldByName("rTotal").AsFloat(), 360);
}

namespace {

// The new-supplier dialog answered with a name typed into its text field.
int ResponderProveedorNuevo(QDialog& d, const QString& Nombre) {
  auto* f = qobject_cast<TfrmDynForm2*>(&d);
  if (!f) return int(mrCancel);
  auto* e = qobject_cast<TMostrovaLiteMaterialEdit*>(f->BuscarControl(QStringLiteral("sRazonSocial")));
  if (!e) return int(mrCancel);
  e->Edit->setText(Nombre);
  f->actGrabar->trigger();
  return f->result();
}

}  // namespace

// A supplier added from the window becomes the chosen one, whatever the search showed before.
TEST_F(NuevaCompraVentana, ElProveedorNuevoQuedaElegido) {
  ElegirProveedor("distrib");
  ASSERT_EQ(ventana->lblRazonSocial->text(), "DISTRIBUIDORA DEL SUR S.A.");
  InstalarEjecutorModalCatalogo([](QDialog& d) { return ResponderProveedorNuevo(d, "ALMACENERA DEL PUERTO"); });
  ventana->actNuevoProveedorExecute();  // the command's handler, whatever rights the operator has
  InstalarEjecutorModalCatalogo({});
  for (const TSolicitudMensaje& m : mensajes) ADD_FAILURE() << m.Texto.toStdString();
  EXPECT_EQ(ventana->lblRazonSocial->text(), "ALMACENERA DEL PUERTO");
  EXPECT_EQ(ventana->Proveedores.FieldByName("sRazonSocial").AsString(), "ALMACENERA DEL PUERTO");
  // A Monotributista supplier of both: the A and C kinds, the budget ones and the delivery note.
  EXPECT_EQ(Tipos(), (QStringList{FA, NA, "Factura de Compra C", QString::fromUtf8("Nota de Crédito Compra C"), PDC,
                                  PSC, RMC}));
}
