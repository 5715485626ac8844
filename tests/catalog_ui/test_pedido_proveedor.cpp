// The replenishment order window over an encrypted database holding the demo account's suppliers,
// supplier catalogue, products and taxes, with the cloud's stand-in as the cloud: the tax display
// by supplier, a line entered as the operator does it, two orders saved in one opening (each with
// its tax rows), the saving checks, a failed save, the cancel question, the numeric keys and the
// new-supplier dialog.
#include "tests/support/catalogo_demo_prueba.h"

#include "catalog/ui/uPedidoXProveedor.h"
#include "catalog/ui/umodalcatalogo.h"
#include "catalog/upedidoxproveedor_logica.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "dialogs/udynform.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/memtable.h"
#include "platform/sqlbd_pruebas.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <vector>

namespace {

const char* const kInscripto = "DISTRIBUIDORA DEL SUR S.A.";
const char* const kMonotributo = "SERVICIOS TECNICOS GOMEZ";

class PedidoProveedor : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Proveedores", "ProductosXProveedor", "Productos", "Impuestos",
                                                  "Familias", "Operadores", "Roles", "PermisosXRol"}));
    version = VersionParametros;
    VersionParametros = 35;
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    ventana.reset();
    InstalarEjecutorModalCatalogo({});
    VersionParametros = version;
    EntornoNube::TearDown();
  }
  void Abrir() {
    ventana = std::make_unique<TfrmPedidoXProveedor>();
    ventana->bEmpresaResponsableInscripto = true;
    ventana->resize(1000, 680);
    ventana->show();
    QCoreApplication::processEvents();
  }
  // The supplier typed and the field left, as the operator picks one.
  void ElegirProveedor(const QString& Nombre) {
    ventana->edtProveedor->setFocus();
    ventana->edtProveedor->clear();
    QTest::keyClicks(ventana->edtProveedor, Nombre);
    ventana->edtCantidad->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(ventana->Proveedores.FieldByName("sRazonSocial").AsString(), Nombre);
  }
  // A line of a supplier product, its cost proposed on leaving the product field.
  void Linea(const QString& Cantidad, const QString& Codigo) {
    ventana->edtCantidad->setFocus();
    ventana->edtCantidad->setText(Cantidad);
    ventana->edtProducto->setFocus();
    QTest::keyClicks(ventana->edtProducto, Codigo);
    ventana->edtPrecio->setFocus();
    QCoreApplication::processEvents();
    ventana->actAgregarItem->trigger();
  }
  int Contar(const QString& Tabla, const QString& Columna, const QString& Id) {
    return int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM " + Tabla + " WHERE " + Columna + "=" + QuotedStr(Id))
                   .toLongLong());
  }
  int Pedidos() { return int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM PedidosXProveedor").toLongLong()); }

  std::unique_ptr<TfrmPedidoXProveedor> ventana;
  int version = 0;
};

TEST_F(PedidoProveedor, LosImpuestosSeVenSoloConUnProveedorInscripto) {
  Abrir();
  EXPECT_EQ(ventana->windowTitle(), QString::fromUtf8("Pedido de Reposición"));
  EXPECT_EQ(ventana->lblCUIT->text(), NombreIdentificacionTributaria() + ":");
  ASSERT_NO_FATAL_FAILURE(ElegirProveedor(kMonotributo));
  EXPECT_FALSE(ventana->bDiscriminaImpuestos);
  EXPECT_TRUE(ventana->edtTotImpuestos->isHidden());
  EXPECT_TRUE(ventana->btnDetalleImpuestos->isHidden());
  ASSERT_NO_FATAL_FAILURE(ElegirProveedor(kInscripto));
  EXPECT_TRUE(ventana->bDiscriminaImpuestos);
  EXPECT_FALSE(ventana->edtTotImpuestos->isHidden());
  EXPECT_FALSE(ventana->lblTotImpuestos->isHidden());
  EXPECT_EQ(ventana->Productos.RecordCount(), 3);
  // Entering the tax total opens the detail; Escape in it closes the detail and not the window.
  ventana->edtTotImpuestos->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->pnlImpuestos->isVisible());
  ventana->dbgImpuestos->setFocus();
  QTest::keyClick(ventana->dbgImpuestos, Qt::Key_Escape);
  EXPECT_FALSE(ventana->pnlImpuestos->isVisible());
  EXPECT_TRUE(ventana->isVisible());
  ventana->btnDetalleImpuestos->click();
  EXPECT_TRUE(ventana->pnlImpuestos->isVisible());

  // The same supplier for a company that is not registered for VAT.
  ventana->bEmpresaResponsableInscripto = false;
  ventana->AplicarReglaImpuestos();
  EXPECT_TRUE(ventana->edtTotImpuestos->isHidden());
}

// Two orders in one opening: each stores its header, its lines and one tax row per active tax;
// after each the window is empty, the supplier free again and a new order id in use.
TEST_F(PedidoProveedor, DosPedidosEnUnaAperturaConSusImpuestos) {
  Abrir();
  const int impuestos = ventana->Impuestos.RecordCount();
  ASSERT_GT(impuestos, 0);
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    SCOPED_TRACE(vuelta);
    ASSERT_NO_FATAL_FAILURE(ElegirProveedor(kInscripto));
    ASSERT_NO_FATAL_FAILURE(Linea("2", "7790000000024"));  // GALLETITAS: final 1089 at VAT 21
    ASSERT_EQ(ventana->DetallePedidosXProveedor.RecordCount(), 1);
    ventana->DetallePedidosXProveedor.First();
    EXPECT_NEAR(ventana->DetallePedidosXProveedor.FieldByName("rPrecioNeto").AsFloat(), 900, 0.005);
    EXPECT_NEAR(ventana->DetallePedidosXProveedor.FieldByName("rTotal").AsFloat(), 2178, 0.01);
    EXPECT_FALSE(ventana->edtProveedor->isEnabled());
    EXPECT_NEAR(TextoAFloatDef(ventana->edtTotImpuestos->text(), 0), 378, 0.01);
    EXPECT_NEAR(TextoAFloatDef(ventana->edtTotTotal->text(), 0), 2178, 0.01);
    const QString id = ventana->IdPedido;
    ventana->actGrabar->trigger();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().Texto, QString::fromUtf8("¿Confirma guardar la compra?"));
    EXPECT_EQ(Contar("PedidosXProveedor", "id", id), 1);
    EXPECT_EQ(Contar("DetallePedidosXProveedor", "idPedido", id), 1);
    EXPECT_EQ(Contar("ImpuestosXCompra", "idCompra", id), impuestos);
    EXPECT_NEAR(ObtenerValorQueryDesdeFS("SELECT rTotBruto FROM PedidosXProveedor WHERE id=" + QuotedStr(id)).toDouble(),
                2178, 0.01);
    EXPECT_TRUE(ventana->DetallePedidosXProveedor.IsEmpty());
    EXPECT_TRUE(ventana->edtProveedor->isEnabled());
    EXPECT_TRUE(ventana->edtTotTotal->text().isEmpty());
    EXPECT_NE(ventana->IdPedido, id);
  }
  EXPECT_EQ(Pedidos(), 2);
}

// Typing filters the suppliers and drops the list under the field; Down and Up move in it without
// passing either end, each move loading that supplier's products and applying its tax rule.
TEST_F(PedidoProveedor, ElegirProveedorConLasFlechas) {
  Abrir();
  ventana->edtProveedor->setFocus();
  QTest::keyClicks(ventana->edtProveedor, "s");  // every name with an "s" or "S"
  EXPECT_TRUE(ventana->pnlListProveedores->isVisible());
  const int filas = ventana->Proveedores.RecordCount();
  ASSERT_GE(filas, 3);
  QStringList vistos;
  for (int i = 0; i < filas + 1; ++i) {
    vistos << ventana->Proveedores.FieldByName("sRazonSocial").AsString();
    EXPECT_EQ(ventana->IdProveedorCargado, ventana->Proveedores.FieldByName("id").AsString()) << i;
    QTest::keyClick(ventana->edtProveedor, Qt::Key_Down);
  }
  EXPECT_EQ(vistos.size(), filas + 1);
  EXPECT_EQ(vistos.last(), vistos[filas - 1]);  // not past the end
  EXPECT_EQ(ventana->edtProveedor->text(), "s");  // the arrows are not typed
  ventana->Proveedores.First();
  ASSERT_TRUE(ventana->Proveedores.Locate("sRazonSocial", kMonotributo));
  QTest::keyClick(ventana->edtProveedor, Qt::Key_Up);
  EXPECT_NE(ventana->Proveedores.FieldByName("sRazonSocial").AsString(), kMonotributo);
  ventana->edtCantidad->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(ventana->pnlListProveedores->isVisible());
}

TEST_F(PedidoProveedor, SinLineasNoGuardaYDiceQueFalta) {
  Abrir();
  ventana->actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QString::fromUtf8("Información: "));
  EXPECT_EQ(mensajes[0].Texto, "Verifique los datos ingresados\r\n- Al menos una linea de compra\r\n");
  EXPECT_EQ(Pedidos(), 0);
}

// A write that fails stores nothing of the order, shows why, keeps the lines on screen and draws
// a new order id; the next save stores the order whole.
TEST_F(PedidoProveedor, UnGuardadoFallidoDejaElPedidoEnPantalla) {
  Abrir();
  ASSERT_NO_FATAL_FAILURE(ElegirProveedor(kInscripto));
  ASSERT_NO_FATAL_FAILURE(Linea("1", "7790000000024"));
  ASSERT_NO_FATAL_FAILURE(Linea("3", "7790000000017"));
  const QString id = ventana->IdPedido;
  PruebasSQL::ArmarFalloEscritura(2);
  ventana->actGrabar->trigger();
  PruebasSQL::DesarmarFalloEscritura();
  ASSERT_FALSE(mensajes.empty());
  EXPECT_EQ(mensajes.back().Titulo, "Error");
  EXPECT_TRUE(mensajes.back().Texto.startsWith("Error guardando Pedido: \r\nError guardando Detalle del Pedido por Proveedor: "))
      << mensajes.back().Texto.toStdString();
  EXPECT_EQ(Pedidos(), 0);
  EXPECT_EQ(Contar("DetallePedidosXProveedor", "idPedido", id), 0);
  EXPECT_EQ(ventana->DetallePedidosXProveedor.RecordCount(), 2);
  EXPECT_NE(ventana->IdPedido, id);

  ventana->actGrabar->trigger();
  EXPECT_EQ(Contar("PedidosXProveedor", "id", id), 0);
  EXPECT_EQ(Pedidos(), 1);
  EXPECT_EQ(int(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM DetallePedidosXProveedor D JOIN PedidosXProveedor P "
                                         "ON P.id = D.idPedido")
                    .toLongLong()),
            2);
}

TEST_F(PedidoProveedor, CancelarPreguntaSoloConLineas) {
  Abrir();
  ASSERT_NO_FATAL_FAILURE(ElegirProveedor(kInscripto));
  ASSERT_NO_FATAL_FAILURE(Linea("1", "7790000000024"));
  responderNo = true;
  ventana->actCancelar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("¿Confirma cancelar el comprobante cargado?"));
  EXPECT_TRUE(ventana->isVisible());
  ventana->actEliminarItem->trigger();
  EXPECT_TRUE(ventana->DetallePedidosXProveedor.IsEmpty());
  EXPECT_TRUE(ventana->edtProveedor->isEnabled());
  ventana->actCancelar->trigger();
  EXPECT_EQ(mensajes.size(), 1u);
  EXPECT_FALSE(ventana->isVisible());
  EXPECT_EQ(ventana->result(), mrCancel);
}

// The numeric fields: a separator into an empty field is "0", a second separator and letters
// are dropped; a quantity of 0 is refused with its text.
TEST_F(PedidoProveedor, TeclasNumericasYCantidadCero) {
  Abrir();
  QLineEdit* e = ventana->edtPrecio;
  e->setFocus();
  QTest::keyClicks(e, ".");
  EXPECT_EQ(e->text(), "0");
  QTest::keyClicks(e, ".5a,");
  EXPECT_EQ(e->text(), QStringLiteral("0") + SeparadorDecimal() + "5");
  ventana->edtCantidad->setText("0");
  ventana->actAgregarItem->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, "La cantidad no puede ser 0.");
  EXPECT_TRUE(ventana->DetallePedidosXProveedor.IsEmpty());

  // Subtotal 100 over 4 is a price of 25.
  ventana->edtCantidad->setText("4");
  ventana->edtSubTotal->setFocus();
  ventana->edtSubTotal->setText("100");
  ventana->edtCantidad->setFocus();
  QCoreApplication::processEvents();
  EXPECT_DOUBLE_EQ(TextoAFloatDef(ventana->edtPrecio->text(), -1), 25);
}

// The new supplier: the dialog of the supplier lines, the next free code; saved, it reaches the
// stand-in and becomes the window's current supplier.
TEST_F(PedidoProveedor, NuevoProveedor) {
  Abrir();
  int dialogos = 0;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm*>(&d);
    if (!f) return int(mrCancel);
    ++dialogos;
    EXPECT_EQ(f->windowTitle(), "Proveedores");
    f->MemoryData.Edit();
    EXPECT_EQ(f->MemoryData.FieldByName("sCodProveedor").AsString(), "6");
    f->MemoryData.FieldByName("sRazonSocial").SetValue("MAYORISTA NUEVO");
    f->MemoryData.FieldByName("sCondicionIVA").SetValue("Responsable Inscripto");
    f->MemoryData.Post();
    return int(mrOk);
  });
  ASSERT_TRUE(ventana->actNuevoProveedor->isEnabled());
  ventana->actNuevoProveedor->trigger();
  EXPECT_TRUE(mensajes.empty()) << mensajes.front().Texto.toStdString();
  EXPECT_EQ(dialogos, 1);
  EXPECT_EQ(ventana->Proveedores.FieldByName("sRazonSocial").AsString(), "MAYORISTA NUEVO");
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Proveedores WHERE sRazonSocial='MAYORISTA NUEVO'").toInt(), 1);
  EXPECT_TRUE(nube->Peticiones().filter("Proveedores", Qt::CaseInsensitive).size() > 0);
}

// A new favourite product: the catalogue's columns, the next code of the supplier list, stored
// through the cloud; the supplier's list is read again and now finds it among ours.
TEST_F(PedidoProveedor, NuevoProductoFavorito) {
  Abrir();
  ASSERT_NO_FATAL_FAILURE(ElegirProveedor(kInscripto));
  ventana->chkSoloMisProductos->setChecked(true);
  const int antes = ventana->Productos.RecordCount();
  QStringList definicion;
  InstalarEjecutorModalCatalogo([&](QDialog& d) {
    auto* f = qobject_cast<TfrmDynForm*>(&d);
    if (!f) return int(mrCancel);
    EXPECT_EQ(f->windowTitle(), "Productos");
    f->MemoryData.Edit();
    f->MemoryData.FieldByName("sNombre").SetValue("GALLETITAS DEL PROVEEDOR");
    f->MemoryData.FieldByName("sEAN").SetValue("7790000000024");
    f->MemoryData.FieldByName("idProveedor").SetValue(ventana->Proveedores.FieldByName("id").AsString());
    f->MemoryData.FieldByName("bFavorito").SetValue("T");
    f->MemoryData.Post();
    return int(mrOk);
  });
  ventana->actNuevoProducto->trigger();
  EXPECT_TRUE(mensajes.empty()) << mensajes.front().Texto.toStdString();
  EXPECT_EQ(ObtenerValorQueryDesdeFS("SELECT COUNT(*) FROM Productos WHERE sNombre='GALLETITAS DEL PROVEEDOR'").toInt(), 1);
  EXPECT_EQ(ventana->Productos.RecordCount(), antes + 1);
  EXPECT_TRUE(ventana->Productos.Locate("sNombreSimple", "GALLETITAS DEL PROVEEDOR"));
}

}  // namespace
