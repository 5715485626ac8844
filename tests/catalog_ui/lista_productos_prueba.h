#pragma once
// The product list window's fixture: an encrypted database holding the demo account's synchronised
// catalogue, the cloud's stand-in as the cloud, the questions answered Yes (or No when asked) and
// kept, and the window opened over the main window's products as the operator meets it.
#include "tests/support/catalogo_demo_prueba.h"

#include "catalog/ubalanzaslistado.h"
#include "data/ganchos.h"
#include "catalog/ui/uListProductos.h"
#include "catalog/ui/umodalcatalogo.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_sql.h"
#include "data/globales_textos.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <memory>
#include <tuple>
#include <vector>

inline const char* const kCola = "GASEOSA COLA 2.25 L";  // code 11
inline const char* const kLima = "GASEOSA LIMA 2.25 L";  // code 12

class EntornoListaProductos : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "ProductosExtendido", "Familias", "Proveedores"}));
    guardados = {sPais, iCantidadListasDePrecios, SinPermisoStock, VersionParametros};
    VersionParametros = 35;
    sPais = "Argentina";
    iCantidadListasDePrecios = 1;
    SinPermisoStock = false;
  }
  void TearDown() override {
    ventana.reset();
    InstalarEjecutorModalCatalogo({});
    InstalarGanchosBalanzasListado({});
    std::tie(sPais, iCantidadListasDePrecios, SinPermisoStock, VersionParametros) = guardados;
    EntornoNube::TearDown();
  }
  void Abrir() {
    productos.Close();
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    ventana = std::make_unique<TfrmListProductos>();
    ventana->Productos = &productos;
    ventana->resize(1200, 720);
    ventana->show();
    QCoreApplication::processEvents();
  }
  QStringList Nombres() const {
    QStringList r;
    for (int i = 0; i < ventana->sqlqyProductos.RecordCount(); ++i)
      r << ventana->dbgProductos->ValorEnFila(i, "Nombre").toString();
    return r;
  }
  QStringList Campos() const {
    QStringList r;
    for (int i = 0; i < ventana->dbgProductos->CantidadColumnas(); ++i)
      r << ventana->dbgProductos->ColumnaVisible(i)->Campo;
    return r;
  }
  int Fila(const QString& Nombre) const { return Nombres().indexOf(Nombre); }
  QVariant Celda(const QString& Nombre, const QString& Campo, int Rol) const {
    const int c = Campos().indexOf(Campo);
    QAbstractItemModel* m = ventana->dbgProductos->model();
    return m->data(m->index(ventana->dbgProductos->FilaGrilla(Fila(Nombre)), c), Rol);
  }
  void Sql(const QString& Sentencia) {
    QString error;
    ASSERT_TRUE(EjecutarQuery("Productos", Sentencia, error)) << error.toStdString();
  }
  // A product written straight into the file after the window read it: only a new statement
  // shows it.
  void ProductoNuevoEnLaBase(const QString& Nombre) {
    Sql("INSERT INTO Productos (id, sCodProducto, sNombre, bActivo, rPrecioU, rPorcIVA, sTipoProducto) VALUES (" +
        QuotedStr(CrearGUID()) + ", '9000', " + QuotedStr(Nombre) + ", 'T', 10, 21, 'P')");
  }
  int Puts() const { return int(EntornoNube::Puts().size()); }
  QStringList Textos() const {
    QStringList r;
    for (const auto& m : mensajes) r << m.Texto;
    return r;
  }

  TMemTable productos;
  std::unique_ptr<TfrmListProductos> ventana;
  std::tuple<QString, int, bool, int> guardados;
};
