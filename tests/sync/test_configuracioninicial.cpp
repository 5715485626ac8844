// The first configuration of a point of sale against the local stand-in of the cloud, on a fresh
// encrypted database.
#include "tests/support/entorno.h"
#include "tests/support/intermediario_http.h"
#include "tests/sync/nube_prueba.h"

#include "data/dmConexion.h"
#include "platform/memtable.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/uconfiguracioninicial.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "tools/nube-local/servidor.h"

#include <QFile>

namespace {

class ConfiguracionInicialNube : public EntornoNube {
protected:
  void Preparar(const QString& semilla) {
    IniciarNube(semilla);
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    AbrirBaseGlobal();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      return TBoton::Ok;
    });
    idPV = 0;
    idSucursal = 0;
  }
  void TearDown() override {
    ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta({});
    InstalarGanchoMensaje({});
    EntornoNube::TearDown();
  }
  int PeticionesDePuntosDeVenta() const {
    int n = 0;
    for (const QString& p : nube->Peticiones())
      if (p.contains("TodosLosPuntoDeVenta")) ++n;
    return n;
  }
  QString ValorConfiguracion(const QString& campo) {
    QString v;
    ObtenerValorTablaDesdeFS(campo, "Configuracion", "1=1", v);
    return v;
  }

  std::vector<TSolicitudMensaje> mensajes;
};

}  // namespace

// One free point of sale is bound without a window, and the model initialisation then builds the
// company, point-of-sale and deposit tables around it.
TEST_F(ConfiguracionInicialNube, UnPuntoLibreSeVinculaSinVentanaYElModeloSeInicializa) {
  Preparar("demo");
  bool preguntado = false;
  ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta([&](TMemTable&) {
    preguntado = true;
    return false;
  });
  ASSERT_TRUE(InicializarModelo());
  EXPECT_FALSE(preguntado);
  EXPECT_TRUE(mensajes.empty());
  for (const char* tabla : {"Configuracion", "Modelos", "Empresas", "PuntosVenta", "DepositoXPtoVta"})
    EXPECT_TRUE(ExisteTabla(tabla)) << tabla;
  EXPECT_EQ(CuentoRegistros("Configuracion"), 1);
  EXPECT_EQ(ValorConfiguracion("idPV"), "1");
  EXPECT_EQ(ValorConfiguracion("idSucursal"), "1");
  EXPECT_FALSE(ValorConfiguracion("idEmpresa").isEmpty());
  EXPECT_EQ(ValorConfiguracion("id").size(), CrearGUID().size());
  EXPECT_EQ(idPV, 1);
  EXPECT_EQ(SucursalInicializada(), 1);
  EXPECT_FALSE(EsTablaVacia("Modelos"));

  // With the row in place nothing is asked of the cloud any more.
  const int antes = PeticionesDePuntosDeVenta();
  EXPECT_FALSE(ConfiguracionInicial::InicializarConfiguracion());
  EXPECT_EQ(PeticionesDePuntosDeVenta(), antes);
  EXPECT_EQ(CuentoRegistros("Configuracion"), 1);
}

// Several free points of sale go through the chooser, sorted by branch; the chosen one is written.
TEST_F(ConfiguracionInicialNube, VariosPuntosPasanPorLaVentanaOrdenadosPorSucursal) {
  Preparar("varios-pv");
  QStringList sucursales;
  ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta([&](TMemTable& pv) {
    for (pv.First(); !pv.Eof(); pv.Next()) sucursales << pv.FieldByName("idSucursal").AsString();
    // The operator picks point of sale 3 (branch 2).
    for (pv.First(); !pv.Eof(); pv.Next())
      if (pv.FieldByName("idPV").AsInteger() == 3) return true;
    return false;
  });
  ASSERT_TRUE(ConfiguracionInicial::InicializarConfiguracion());
  ASSERT_GE(sucursales.size(), 3);
  QStringList ordenadas = sucursales;
  std::sort(ordenadas.begin(), ordenadas.end());
  EXPECT_EQ(sucursales, ordenadas);
  EXPECT_EQ(ValorConfiguracion("idPV"), "3");
  EXPECT_EQ(ValorConfiguracion("idSucursal"), "2");
  EXPECT_EQ(idPV, 3);
  EXPECT_EQ(idSucursal, 2);
}

// Cancelling the chooser (or having no chooser yet) removes the database with its companions.
TEST_F(ConfiguracionInicialNube, CancelarLaVentanaEliminaLaBaseYSuNombre) {
  struct Caso {
    const char* nombre;
    bool instalar;
  };
  for (const Caso& c : {Caso{"cancelado", true}, Caso{"sin ventana", false}}) {
    SCOPED_TRACE(c.nombre);
    if (!nube) Preparar("varios-pv");
    else {
      DataModule().ArchivoBaseDatos = CarpetaDatos() + NombreArchivoRealm(RealmLogin);
      AbrirBaseGlobal();
    }
    int preguntas = 0;
    if (c.instalar)
      ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta([&](TMemTable&) {
        ++preguntas;
        return false;
      });
    else
      ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta({});
    const QString archivo = DataModule().ArchivoBaseDatos;
    ASSERT_FALSE(archivo.isEmpty());
    // Companions left by an earlier run go too.
    for (const QString& extra : {archivo + "-shm", archivo + "-wal"}) {
      QFile f(extra);
      if (!f.exists()) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
      }
    }
    EXPECT_FALSE(ConfiguracionInicial::InicializarConfiguracion());
    EXPECT_EQ(preguntas, c.instalar ? 1 : 0);
    EXPECT_FALSE(QFile::exists(archivo));
    EXPECT_FALSE(QFile::exists(archivo + "-shm"));
    EXPECT_FALSE(QFile::exists(archivo + "-wal"));
    EXPECT_TRUE(DataModule().ArchivoBaseDatos.isEmpty());
  }
}

// No free point of sale: the message names this device's hardware identifier, and the model
// initialisation fails with its own text.
TEST_F(ConfiguracionInicialNube, SinPuntosLibresMuestraElHardwareIdYFalla) {
  Preparar("ninguno-libre");
  CapturarLog();
  EXPECT_FALSE(InicializarModelo());
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Titulo, "Inicializar");
  EXPECT_EQ(mensajes[0].Texto, ConfiguracionInicial::TextoNoSePuedeIniciarLaConfiguracion(ObtenerIdentificadorHardware()));
  EXPECT_TRUE(mensajes[0].Texto.contains("(" + ObtenerIdentificadorHardware() + ")"));
  EXPECT_TRUE(EsTablaVacia("Configuracion"));
  bool textoDeFallo = false;
  for (const auto& canal : m_canal)
    if (canal && canal->Contiene("No se puede Inicializar configuracion. Puede que haya problemas con Internet.")) textoDeFallo = true;
  EXPECT_TRUE(textoDeFallo);
}

// A point of sale bound to this very device is free for it; bound to another device it is not.
// An error body in place of the list is a failure with its message in the error log, not the
// operator's "no free point of sale" notice.
TEST_F(ConfiguracionInicialNube, CuerpoDeErrorEnLugarDeLaListaFallaSinAvisoEngannoso) {
  Preparar("demo");
  CapturarLog();
  TIntermediarioHttpPrueba intermediario(nube->Puerto());
  intermediario.Responder("GET", "/api/Sucursales/TodosLosPuntoDeVenta", 200,
                          R"({"error":{"message":"Servicio no disponible","code":"X"}})");
  intermediario.Iniciar();
  UrlApiNube = intermediario.Url("/api/");
  EXPECT_FALSE(ConfiguracionInicial::InicializarConfiguracion());
  EXPECT_EQ(intermediario.Interceptadas().size(), 1);
  EXPECT_TRUE(mensajes.empty());
  EXPECT_EQ(CuentoRegistros("Configuracion"), 0);
  EXPECT_TRUE(m_canal[1]->Contiene("La nube no envió la lista de puntos de venta: Servicio no disponible"));
}

TEST_F(ConfiguracionInicialNube, UnPuntoVinculadoAOtroEquipoDejaDeEstarLibre) {
  Preparar("varios-pv");
  for (int pv : {1, 2, 3}) nube->VincularPuntoDeVenta("otro-equipo", pv);
  bool preguntado = false;
  ConfiguracionInicial::InstalarSeleccionarPuntoDeVenta([&](TMemTable&) {
    preguntado = true;
    return false;
  });
  ASSERT_TRUE(ConfiguracionInicial::InicializarConfiguracion());
  EXPECT_FALSE(preguntado);
  EXPECT_EQ(ValorConfiguracion("idPV"), "4");
}
