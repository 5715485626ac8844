#pragma once
// The composition rows' fixture: the demo account's catalogue (the recipe "SANDWICH DE MILANESA"
// made of bread and a milanesa) in an encrypted database with the cloud's stand-in as the cloud,
// and a main window of the test's own whose ProductosExtendido is the store. The message seam
// records what is shown and answers with each dialog's default button.

#include "catalog/uventanaprincipalcatalogo.h"
#include "data/globales.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "platform/memtable.h"
#include "tests/support/catalogo_demo_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class EntornoComposicionDemo : public EntornoCatalogoDemo {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    responderNo = true;  // every question keeps its default answer
    ASSERT_NO_FATAL_FAILURE(AbrirDemoConMensajes({"Productos", "ProductosExtendido"}));
    token = TokenNube;
    idEmpresa = QString::fromLatin1(IdEmpresaDemo);
    CreaEstructuraEnDataSet("ProductosExtendido", almacen);
    CargarTablaEnMemoria("ProductosExtendido", almacen);
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    InstalarVentanaPrincipalCatalogo(std::make_shared<TVentanaConTabla>("ProductosExtendido", &almacen));
    sandwich = IdProducto("sCodProducto = '4001'");
  }
  void TearDown() override {
    InstalarVentanaPrincipalCatalogo(nullptr);
    ComprobarLogSinSecretos(token);
    idEmpresa.clear();
    EntornoNube::TearDown();
  }
  QString IdProducto(const QString& Condicion) {
    return ObtenerValorQueryDesdeFS("SELECT id FROM Productos WHERE " + Condicion).toString();
  }

  TMemTable almacen, productos;
  QString token, sandwich;
};
