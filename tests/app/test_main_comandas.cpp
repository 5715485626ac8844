// The main window's kitchen orders over the demo account: the reprint command from the sales
// list's menu, the charge's kitchen-order step and the line deletion's cancelled-line ticket,
// each reached as the window reaches it, the jobs read back from the spooler folder.
#include "tests/support/main_demo_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/uprincipal_cobro.h"
#include "kit/uventanas.h"
#include "data/globales_utilidades.h"
#include "printing/utcpprinter.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

class MainComandas : public EntornoMainDemo {
protected:
  void SetUp() override {
    EntornoMainDemo::SetUp();
    Impresoras = {QStringLiteral("127.0.0.58")};
  }
  void TearDown() override {
    ImpresoraPOSComanda = rsninguna;
    EntornoMainDemo::TearDown();
  }
  // The job names written to the spooler folder since the last call.
  QStringList Trabajos() {
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
    QStringList r;
    QDir dir(CarpetaDatos() + QStringLiteral("spooler"));
    for (const QString& n : dir.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name)) {
      QFile f(dir.filePath(n));
      if (f.open(QIODevice::ReadOnly)) r << QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("content")).toString();
      f.close();
      QFile::remove(dir.filePath(n));
    }
    return r;
  }

};

TEST_F(MainComandas, ReimprimirEnLaComanderaDesdeElMenuDeVentas) {
  QAction* accion = ventana->Accion(QStringLiteral("actVentasReImprimirEnLaComandera"));
  ASSERT_NE(accion, nullptr);
  EXPECT_EQ(accion->text(), QStringLiteral("Reimprimir en la comandera"));
  EXPECT_EQ(accion->toolTip(), QStringLiteral("Reimprimir en la comandera"));
  // The sales list is empty until the sales list fills it: nothing prints.
  ImpresoraPOSComanda = QStringLiteral("127.0.0.58");
  ventana->actVentasReImprimirEnLaComanderaExecute();
  EXPECT_TRUE(Trabajos().isEmpty());
  // A sale with one item of the catalogue.
  ASSERT_TRUE(ventana->Tablas.Productos.RecordCount() > 0);
  ventana->Tablas.Productos.First();
  const QString idProducto = ventana->Tablas.Productos.FieldByName(QStringLiteral("id")).AsString();
  TMemTable& ventas = ventana->sqlqyVentas;
  ventas.Close();
  ventas.ClearFieldDefs();
  ventas.AddFieldDef(QStringLiteral("id"), TTipoCampo::Texto, 36);
  ventas.CreateTable();
  ventas.Open();
  ventas.AgregarFila({QStringLiteral("venta-1")});
  TMemTable& items = ventana->sqlqyVentasItems;
  items.Close();
  items.ClearFieldDefs();
  items.AddFieldDef(QStringLiteral("idProducto"), TTipoCampo::Texto, 36);
  items.AddFieldDef(QStringLiteral("rCantidad"), TTipoCampo::Flotante);
  items.CreateTable();
  items.Open();
  items.AgregarFila({idProducto, 2.0});
  ventana->actVentasReImprimirEnLaComanderaExecute();
  EXPECT_EQ(Trabajos(), QStringList{QStringLiteral("Reimprimir Venta")});
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  // A reprint that fails (items without their quantity): the error is shown, the status text
  // cleared all the same, the products' filter as before.
  const QString previa = ventana->Tablas.Productos.Filter();
  items.Close();
  items.ClearFieldDefs();
  items.AddFieldDef(QStringLiteral("idProducto"), TTipoCampo::Texto, 36);
  items.CreateTable();
  items.Open();
  items.AgregarFila({idProducto});
  mensajes.clear();
  ventana->actVentasReImprimirEnLaComanderaExecute();
  EXPECT_TRUE(ventana->lblInfo->text().isEmpty());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(ventana->Tablas.Productos.Filter(), previa);
  EXPECT_TRUE(Trabajos().isEmpty());
}

TEST_F(MainComandas, ElCobroYLaEliminacionDeRenglonLlegaALasComandas) {
  // The charge's step and the line deletion's ticket are installed by the window.
  ASSERT_TRUE(ventana->PrincipalCobro && ventana->PrincipalCobro->ImprimirPorPOSComanda);
  ASSERT_TRUE(ventana->Mostrador && ventana->Mostrador->Ganchos.ImprimirComandaRenglonEliminado);
  // The current sale's kitchen order through the charge's hook, on the kitchen printer.
  ventana->PrincipalCobro->ImprimirPorPOSComanda(QStringLiteral("FCB"), 12, false, QStringLiteral("127.0.0.58"));
  EXPECT_EQ(Trabajos(), QStringList{QStringLiteral("Comanda")});
  // The cancelled line: a product tagged 3 on a network kitchen printer.
  Comandera3 = QStringLiteral("127.0.0.58");
  ventana->Tablas.Productos.First();
  ventana->Tablas.Productos.Edit();
  ventana->Tablas.Productos.FieldByName(QStringLiteral("iTag")).SetValue(3);
  ventana->Tablas.Productos.Post();
  ventana->Mostrador->Ganchos.ImprimirComandaRenglonEliminado(ventana->Tablas.Productos, 4, QStringLiteral("Flan"),
                                                              Currency(2));
  EXPECT_EQ(Trabajos(), QStringList{QStringLiteral("Linea eliminada mesa 4")});
  Comandera3.clear();
}

}  // namespace
