// The orders-by-supplier browser over the demo account's suppliers and supplier catalogue from
// the cloud's stand-in, with orders written into the local file: the first supplier's orders on
// opening, the typed filter and the drop-down's keys, newest order first with its lines at once,
// a click on another order, the times as local text, "Salir".
#include "tests/support/catalogo_demo_prueba.h"

#include "catalog/ui/ulistpedidosxproveedor.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "kit/ugrillaconpie.h"
#include "platform/memtable.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QDateTime kCreado = QDateTime(QDate(2026, 11, 2), QTime(1, 15, 30), Qt::UTC);

class PedidosPorProveedor : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    responderNo = true;  // every question keeps its default answer
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Proveedores", "ProductosXProveedor"}));
    // The orders' tables as the order window stores them, where the local model lacks them.
    if (!ExisteTabla("PedidosXProveedor"))
      Sql("CREATE TABLE PedidosXProveedor (id VARCHAR(50) PRIMARY KEY, idEmpresa VARCHAR(50), idSucursal INTEGER, "
          "sRazonSocial VARCHAR(100), idProveedor VARCHAR(50), fCreacion VARCHAR(30), fModificacion VARCHAR(30), "
          "fAnulacion VARCHAR(30), fPedido VARCHAR(30), fPreparacion VARCHAR(30), fEnvio VARCHAR(30), "
          "fEntrega VARCHAR(30), rTotNeto DOUBLE, rTotDescuento DOUBLE, rTotImpuestos DOUBLE, rTotBruto DOUBLE, "
          "sCondPago VARCHAR(10), sCondVenta VARCHAR(10), sEstado VARCHAR(20), bAnulado CHAR(1), "
          "InsertedOn VARCHAR(30), UpdatedOn VARCHAR(30), DeletedOn VARCHAR(30))");
    if (!ExisteTabla("DetallePedidosXProveedor"))
      Sql("CREATE TABLE DetallePedidosXProveedor (id VARCHAR(50) PRIMARY KEY, idPedido VARCHAR(50), "
          "idEmpresa VARCHAR(50), idSucursal INTEGER, idNumLinea INTEGER, idProducto VARCHAR(50), "
          "idProveedor VARCHAR(50), rCantidad DOUBLE, rPrecioNeto DOUBLE, rPrecioU DOUBLE, rNeto DOUBLE, "
          "rDescuentos DOUBLE, rImpuestos DOUBLE, rPorcIVA DOUBLE, rPorcDGR DOUBLE, rTotal DOUBLE, "
          "sOperadorCreacion VARCHAR(50), InsertedOn VARCHAR(30), UpdatedOn VARCHAR(30), DeletedOn VARCHAR(30))");
    const QString proveedor = Valor("SELECT id FROM Proveedores WHERE sCodProveedor = '2'");
    // Two orders of the products supplier: the older one delivered, the newer one pending.
    Pedido("viejo", proveedor, kCreado.addDays(-5), kCreado.addDays(-1), 100);
    Pedido("nuevo", proveedor, kCreado, QDateTime(), 248);
    Linea("nuevo", 2, "DS-100", 1, 24.2);
    Linea("nuevo", 1, "DS-200", 2, 223.8);
    Linea("viejo", 1, "DS-300", 4, 100);
  }
  void TearDown() override {
    ventana.reset();
    EntornoNube::TearDown();
  }
  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("PedidosXProveedor", Sentencia, error)) << error.toStdString();
  }
  static QString Valor(const QString& Sql) { return ObtenerValorQueryDesdeFS(Sql).toString(); }
  void Pedido(const char* Id, const QString& Proveedor, const QDateTime& Creado, const QDateTime& Entrega, double Total) {
    Sql(QStringLiteral("INSERT INTO PedidosXProveedor (id, idProveedor, fCreacion, fEntrega, sEstado, rTotBruto, "
                       "rTotImpuestos, rTotDescuento, bAnulado) VALUES (%1, %2, %3, %4, 'Pendiente', %5, 0, 0, 'F')")
            .arg(QuotedStr(Id), QuotedStr(Proveedor), QuotedStr(Creado.toString(Qt::ISODateWithMs)),
                 Entrega.isValid() ? QuotedStr(Entrega.toString(Qt::ISODateWithMs)) : QStringLiteral("NULL"))
            .arg(Total));
  }
  void Linea(const char* Pedido, int Numero, const char* Codigo, double Cantidad, double Total) {
    const QString producto =
        Valor(QStringLiteral("SELECT id FROM ProductosXProveedor WHERE sCodProveedor = ") + QuotedStr(Codigo));
    ASSERT_FALSE(producto.isEmpty()) << Codigo;
    Sql(QStringLiteral("INSERT INTO DetallePedidosXProveedor (id, idPedido, idNumLinea, idProducto, rCantidad, rTotal, "
                       "rImpuestos, rDescuentos) VALUES (%1, %2, %3, %4, %5, %6, 0, 0)")
            .arg(QuotedStr(QStringLiteral("%1/%2").arg(QLatin1String(Pedido)).arg(Numero)), QuotedStr(Pedido))
            .arg(Numero)
            .arg(QuotedStr(producto))
            .arg(Cantidad)
            .arg(Total));
  }
  void Abrir() {
    ventana = std::make_unique<TfrmListPedidosPorProveedor>();
    ventana->resize(1000, 640);
    ventana->show();
    QCoreApplication::processEvents();
  }
  static QStringList Columna(const TGrillaConPie* Grid, const char* Campo) {
    QStringList r;
    for (int i = 0; i < Grid->FilasMostradas(); ++i) r << Grid->ValorEnFila(Grid->FilaDatos(i), Campo).toString();
    return r;
  }
  // What a cell shows, in its mask.
  static QString Celda(const TGrillaConPie* Grid, int Fila, const char* Campo) {
    for (int c = 0; c < Grid->CantidadColumnas(); ++c)
      if (Grid->ColumnaVisible(c)->Campo == QLatin1String(Campo))
        return Grid->model()->data(Grid->model()->index(Fila, c)).toString();
    return QStringLiteral("<sin columna>");
  }
  static QString Local(const QDateTime& Momento) {
    return Momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  }

  std::unique_ptr<TfrmListPedidosPorProveedor> ventana;
};

TEST_F(PedidosPorProveedor, ElProveedorElegidoMuestraSusPedidosDelMasNuevoYSusLineas) {
  Abrir();
  EXPECT_EQ(ventana->windowTitle(), "Listado de Pedidos por Proveedor");
  // The first active supplier by name has no orders.
  EXPECT_EQ(ventana->lblRazonSocial->text(), "COOPERATIVA EL ROSAL");
  EXPECT_EQ(ventana->dbgPedidos->FilasMostradas(), 0);
  EXPECT_EQ(ventana->dbgDetallePedidos->FilasMostradas(), 0);

  QTest::keyClicks(ventana->edtProveedor, "distrib");
  EXPECT_EQ(ventana->lblRazonSocial->text(), "DISTRIBUIDORA DEL SUR S.A.");
  EXPECT_FALSE(ventana->pnlListProveedores->isHidden());  // each key shows the drop-down
  EXPECT_EQ(Columna(ventana->dbgPedidos, "id"), (QStringList{"nuevo", "viejo"}));
  EXPECT_EQ(Celda(ventana->dbgPedidos, 0, "Creacion"), Local(kCreado));
  EXPECT_EQ(Celda(ventana->dbgPedidos, 0, "Entrega"), "");
  EXPECT_EQ(Celda(ventana->dbgPedidos, 1, "Entrega"), Local(kCreado.addDays(-1)));
  EXPECT_EQ(Celda(ventana->dbgPedidos, 0, "rTotBruto"), FormatearConMascara(248, "#0.00"));
  // The newest order's lines at once, by line number, named as the supplier's catalogue names them.
  EXPECT_EQ(Columna(ventana->dbgDetallePedidos, "Producto"), (QStringList{"AZUCAR 1 KG", "YERBA MATE 1 KG X 10"}));
  EXPECT_EQ(Celda(ventana->dbgDetallePedidos, 0, "rTotal"), FormatearConMascara(223.8, "#0.00"));

  // A click on the older order shows its lines.
  const QRect r = ventana->dbgPedidos->visualRect(ventana->dbgPedidos->model()->index(1, 0));
  QTest::mouseClick(ventana->dbgPedidos->viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(Columna(ventana->dbgDetallePedidos, "Producto"), QStringList{"GALLETITAS SURTIDAS 400 G"});

  // Leaving the edit hides the drop-down.
  ventana->dbgPedidos->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(ventana->pnlListProveedores->isHidden());
}

TEST_F(PedidosPorProveedor, LasFlechasRecorrenLosProveedoresSinPasarseDeLosExtremos) {
  Abrir();
  ventana->activateWindow();
  ventana->edtProveedor->setFocus();
  QTest::keyClick(ventana->edtProveedor, Qt::Key_Up);
  EXPECT_EQ(ventana->lblRazonSocial->text(), "COOPERATIVA EL ROSAL");
  QTest::keyClick(ventana->edtProveedor, Qt::Key_Down);
  EXPECT_EQ(ventana->lblRazonSocial->text(), "DISTRIBUIDORA DEL SUR S.A.");
  EXPECT_EQ(ventana->dbgPedidos->FilasMostradas(), 2);
  EXPECT_EQ(ventana->dbgDetallePedidos->FilasMostradas(), 2);
  // The next supplier has no orders: none of the previous one's lines stay on screen.
  QTest::keyClick(ventana->edtProveedor, Qt::Key_Down);
  EXPECT_EQ(ventana->dbgPedidos->FilasMostradas(), 0);
  EXPECT_EQ(ventana->dbgDetallePedidos->FilasMostradas(), 0);
  for (int i = 0; i < 6; ++i) QTest::keyClick(ventana->edtProveedor, Qt::Key_Down);
  EXPECT_EQ(ventana->lblRazonSocial->text(), "SERVICIOS TECNICOS GOMEZ");
  EXPECT_TRUE(ventana->edtProveedor->text().isEmpty());  // the arrows never reach the text

  QTest::mouseClick(ventana->btnCancelar, Qt::LeftButton);
  EXPECT_EQ(ventana->result(), mrCancel);
  EXPECT_TRUE(mensajes.empty());
}

}  // namespace
