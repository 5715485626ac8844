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
#include "tests/sync/nube_prueba.h"
#include "tools/nube-local/modelo.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class TVentanaConAlmacen : public TVentanaPrincipalCatalogo {
public:
  explicit TVentanaConAlmacen(TMemTable* Almacen) : almacen_(Almacen) {}
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return Nombre.compare(QLatin1String("ProductosExtendido"), Qt::CaseInsensitive) == 0 ? almacen_ : nullptr;
  }

private:
  TMemTable* almacen_;
};

class EntornoComposicionDemo : public EntornoNube {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_NO_FATAL_FAILURE(AbrirDemoSincronizada());
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return BotonPorDefecto(s.Botones);
    });
    ASSERT_NO_FATAL_FAILURE(DescargarTablas({"Productos", "ProductosExtendido"}));
    token = TokenNube;
    idEmpresa = QString::fromLatin1(IdEmpresaDemo);
    CreaEstructuraEnDataSet("ProductosExtendido", almacen);
    CargarTablaEnMemoria("ProductosExtendido", almacen);
    CreaEstructuraEnDataSet("Productos", productos);
    CargarTablaEnMemoria("Productos", productos);
    InstalarVentanaPrincipalCatalogo(std::make_shared<TVentanaConAlmacen>(&almacen));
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
  std::vector<TSolicitudMensaje> mensajes;
  QString token, sandwich;
};
