// The synchronisation run against the local stand-in of the cloud, on a fresh encrypted database.
#include "tests/support/entorno.h"
#include "tests/support/intermediario_http.h"
#include "tests/sync/nube_prueba.h"

#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "records/registros.h"
#include "settings/variables_configuracion.h"
#include "sync/uconfiguracioninicial.h"
#include "sync/udescarga.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"
#include "sync/uventanaprincipal.h"
#include "tools/nube-local/servidor.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace {

class SincronizacionNube : public EntornoNube {
protected:
  void Preparar(const QString& semilla) {
    IniciarNube(semilla);
    RegistrarClasesRegistros();
    InstalarGanchosSincronizacion();
    AbrirBaseGlobal();
    CancelarSincronizacion = false;
    CapturarLog();
  }
  void TearDown() override {
    InstalarVentanaPrincipalSincro(nullptr);
    EntornoNube::TearDown();
  }
  bool Correr() {
    std::atomic<int> progreso{0};
    const bool r = Sincronizacion(progreso, nullptr);
    if (!r) MostrarErrores();
    return r;
  }
  // The run's error lines, to tell why it failed.
  void MostrarErrores() {
    for (const auto& canal : m_canal)
      if (canal)
        for (const QString& t : canal->Textos())
          if (t.contains("ERROR")) std::fprintf(stderr, "%s\n", qPrintable(t));
  }
  QString Valor(const QString& sql) { return ObtenerValorQueryDesdeFS(sql).toString(); }
};

// A main window that only keeps what it was asked.
class TVentanaDePrueba : public TVentanaPrincipalSincro {
public:
  TMemTable Productos;
  QStringList Llamadas;
  TMemTable* TablaEnMemoria(const QString& Nombre) override {
    return Nombre.compare("Productos", Qt::CaseInsensitive) == 0 ? &Productos : nullptr;
  }
  void CargarPanelAccesoRapido(bool) override { Llamadas << "CargarPanelAccesoRapido"; }
  void HabilitarRubros() override { Llamadas << "HabilitarRubros"; }
  void DesconectarEventoClientes() override { Llamadas << "DesconectarEventoClientes"; }
  void ReconectarEventoClientes() override { Llamadas << "ReconectarEventoClientes"; }
};

}  // namespace

TEST(SincronizacionSellos, TextosDeModelosComoMomentos) {
  struct Caso {
    const char* texto;
    bool remoto;
    TFechaHora esperado;
  } casos[] = {
      {"", false, TFechaHora()},
      {"", true, TFechaHora::DesdeMs(TFechaHora::kMsPorDia)},
      {"2024-05-06", true, TFechaHora::DesdeMs(TFechaHora::kMsPorDia)},
      {"2024-05-06T07:08:09.123Z", false, TFechaHora::Desde(2024, 5, 6, 7, 8, 9, 123)},
      {"2024-05-06 07:08:09.123+", true, TFechaHora::Desde(2024, 5, 6, 7, 8, 9, 123)},
  };
  for (const Caso& c : casos) EXPECT_EQ(SelloModelo(c.texto, c.remoto), c.esperado) << c.texto;
  // A missing remote stamp is newer than a missing local one, so the table is still downloaded.
  EXPECT_LT(SelloModelo("", false), SelloModelo("", true));
}

TEST(SincronizacionOrden, ProductosEImpuestosSeMueven) {
  const QStringList tablas{"Modelos", "Productos", "Clientes", "Impuestos", "Ventas"};
  struct Caso {
    bool productosVacia;
    QStringList esperado;
  } casos[] = {
      {false, {"Productos", "Modelos", "Clientes", "Impuestos", "Ventas"}},
      {true, {"Modelos", "Clientes", "Productos", "Impuestos", "Ventas"}},
  };
  for (const Caso& c : casos) {
    QStringList obtenido;
    for (int i : OrdenDeSincronizacion(tablas, c.productosVacia)) obtenido << tablas[i];
    EXPECT_EQ(obtenido, c.esperado) << c.productosVacia;
  }
  EXPECT_EQ(OrdenDeSincronizacion({"Clientes"}, true), QList<int>{0});
}

TEST_F(SincronizacionNube, SinModelosLocalNoHaceNada) {
  Preparar("demo");
  EXPECT_FALSE(ExisteTabla("Modelos"));
  EXPECT_FALSE(Correr());
  Ejecutar("CREATE TABLE Modelos (id TEXT, idEmpresa TEXT, idTabla TEXT, iTipoSincro INTEGER, "
           "UltimaModificacionDML TEXT, UltimaModificacionDDL TEXT)");
  EXPECT_FALSE(Correr());
  EXPECT_FALSE(ExisteTabla("Productos"));
}

// A fresh point of sale: the first configuration, the model, then a full run in its thread, with
// the progress arriving on the main thread and ending at 0.
TEST_F(SincronizacionNube, PrimeraCorridaEnSuHiloDescargaTodo) {
  Preparar("demo");
  ASSERT_TRUE(InicializarModelo());
  std::vector<int> pendientes;
  std::vector<bool> estados;
  bool resultado = false;
  bool enPrincipal = true;
  QEventLoop bucle;
  TAvisosSincronizacion avisos;
  avisos.OnProgreso = [&](int n) {
    pendientes.push_back(n);
    enPrincipal = enPrincipal && QThread::currentThread() == QCoreApplication::instance()->thread();
  };
  avisos.OnEstado = [&](bool e) { estados.push_back(e); };
  avisos.OnTerminado = [&](tSincronizar& h) {
    resultado = h.Resultado;
    bucle.quit();
  };
  new tSincronizar(avisos);
  QTimer::singleShot(240000, &bucle, &QEventLoop::quit);
  bucle.exec();
  EXPECT_TRUE(resultado);
  EXPECT_TRUE(enPrincipal);
  ASSERT_FALSE(pendientes.empty());
  EXPECT_EQ(pendientes.back(), 0);
  EXPECT_TRUE(std::is_sorted(pendientes.rbegin(), pendientes.rend()));
  EXPECT_EQ(estados, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ElModeloEstaOK());
  EXPECT_GT(CuentoRegistros("Productos"), 30);
  if (ExisteTabla("Registro")) {
    EXPECT_EQ(Valor("SELECT count(*) FROM Registro WHERE code = 5 AND message = 'Fin Sincronizacion'"), "1");
  }
}

// The first run against a cloud whose product table answers an error body with status 200: the
// run fails (the login reports that as its synchronisation failure), no product is stored, the
// table's stamp does not move, and the error log carries the body's message.
TEST_F(SincronizacionNube, PrimeraCorridaConUnaTablaQueNoEsListaFalla) {
  Preparar("demo");
  TIntermediarioHttpPrueba intermediario(nube->Puerto());
  intermediario.Responder("GET", "/api/Productos", 200, R"({"error":{"message":"Base de datos no disponible"}})");
  intermediario.Iniciar();
  UrlApiNube = intermediario.Url("/api/");
  ASSERT_TRUE(InicializarModelo());

  std::atomic<int> progreso{0};
  EXPECT_FALSE(Sincronizacion(progreso, nullptr));
  EXPECT_FALSE(intermediario.Interceptadas().isEmpty());
  ASSERT_TRUE(ExisteTabla("Productos"));
  EXPECT_EQ(CuentoRegistros("Productos"), 0);
  EXPECT_EQ(Valor("SELECT ifnull(UltimaModificacionDML, '') FROM Modelos WHERE idTabla = 'Productos'"), "");
  bool registrado = false;
  for (const QString& linea : m_canal[1]->Textos())
    registrado = registrado || linea.contains("Base de datos no disponible");
  EXPECT_TRUE(registrado);
  if (ExisteTabla("Registro")) {
    EXPECT_EQ(Valor("SELECT count(*) FROM Registro WHERE code = 5 AND message = 'Fin Sincronizacion'"), "0");
  }
}

// Stopping a run from the main thread while the run waits on a blocking call to the main thread
// (its state change) ends both: the stop keeps answering the main thread's calls. A deadlock
// would hang the test, so a watchdog ends the program with a message instead.
TEST_F(SincronizacionNube, DetenerMientrasEsperaAlHiloPrincipalNoSeBloquea) {
  struct TGuardian {
    std::mutex m;
    std::condition_variable cv;
    bool listo = false;
    std::thread hilo;
    TGuardian() {
      hilo = std::thread([this] {
        std::unique_lock<std::mutex> l(m);
        if (!cv.wait_for(l, std::chrono::seconds(60), [this] { return listo; })) {
          std::fprintf(stderr, "Detener una sincronización quedó bloqueado\n");
          std::abort();
        }
      });
    }
    ~TGuardian() {
      {
        std::lock_guard<std::mutex> l(m);
        listo = true;
      }
      cv.notify_all();
      hilo.join();
    }
  };
  CancelarSincronizacion = false;
  for (const bool porDestructor : {false, true}) {
    SCOPED_TRACE(porDestructor ? "destructor" : "Detener");
    std::vector<bool> estados;
    bool terminado = false;
    TAvisosSincronizacion avisos;
    avisos.OnEstado = [&](bool e) { estados.push_back(e); };
    avisos.OnTerminado = [&](tSincronizar&) { terminado = true; };
    auto* hilo = new tSincronizar(avisos, true, false);
    // The run reports its state first, through a blocking call this thread does not answer yet.
    while (!hilo->Estado()) QThread::msleep(1);
    QThread::msleep(50);
    {
      TGuardian guardian;
      if (porDestructor) {
        delete hilo;
      } else {
        EXPECT_TRUE(hilo->Detener(30000));
        EXPECT_TRUE(hilo->isFinished());
        EXPECT_TRUE(CancelarSincronizacion.load());
        delete hilo;
      }
    }
    // Both calls of the state were answered while the stop waited.
    EXPECT_EQ(estados, (std::vector<bool>{true, false}));
    if (porDestructor) {
      EXPECT_FALSE(terminado);  // no report comes from an object its owner let go
    }
    CancelarSincronizacion = false;
  }
}

// Prepares the local tables of a run: the model, the products and, through one run, the tables
// the catalogue lists.
void PrepararTablas() {
  ASSERT_TRUE(InicializarModelo());
  QString nota, ids;
  ASSERT_GT(Descarga::SincronizarTabla("Productos", nota, ids, QString(), QString()), 0);
  std::atomic<int> progreso{0};
  Sincronizacion(progreso, nullptr);
}

// The cloud's Productos model gained a column: the table is rebuilt with it, the stock kept on
// this point of sale survives, and a local-only table rebuilt alongside keeps its rows.
TEST_F(SincronizacionNube, CambioDeEstructuraConservaStockYFilasLocales) {
  Preparar("modelo-cambiado");
  PrepararTablas();
  ASSERT_TRUE(ExisteTablaCampo("Productos", "snuevacolumna"));
  ASSERT_TRUE(ExisteTabla("Secuencias"));
  const int productos = CuentoRegistros("Productos");
  ASSERT_GT(productos, 0);

  // The local tables as an older model had them.
  Ejecutar("ALTER TABLE Productos DROP COLUMN snuevacolumna");
  Ejecutar("UPDATE Modelos SET UltimaModificacionDDL = '2000-01-01T00:00:00.000Z' "
           "WHERE idTabla IN ('Productos', 'Secuencias')");
  const QString idProducto = Valor("SELECT id FROM Productos ORDER BY id LIMIT 1");
  Ejecutar("UPDATE Productos SET rStock = 42.5 WHERE id = " + QuotedStr(idProducto));
  Ejecutar("INSERT INTO Secuencias (id) VALUES ('secuencia-local')");

  auto ventana = std::make_shared<TVentanaDePrueba>();
  CargarTablaEnMemoria("Productos", ventana->Productos);
  ventana->Productos.Locate("id", idProducto);
  InstalarVentanaPrincipalSincro(ventana);

  Correr();
  EXPECT_TRUE(ExisteTablaCampo("Productos", "snuevacolumna"));
  EXPECT_EQ(CuentoRegistros("Productos"), productos);
  EXPECT_DOUBLE_EQ(ObtenerValorQueryDesdeFS("SELECT rStock FROM Productos WHERE id = " + QuotedStr(idProducto)).toDouble(), 42.5);
  EXPECT_EQ(Valor("SELECT count(*) FROM Secuencias WHERE id = 'secuencia-local'"), "1");
  // The window's copy has the new column and is still on the same product.
  EXPECT_GE(ventana->Productos.IndiceCampo("snuevacolumna"), 0);
  EXPECT_EQ(ventana->Productos.RecordCount(), productos);
  EXPECT_EQ(ventana->Productos.FieldByName("id").AsString(), idProducto);
}

// Sales, sale items and cash movements keep every local row across a rebuild of their structure.
TEST_F(SincronizacionNube, CambioDeEstructuraConservaVentas) {
  Preparar("modelo-cambiado");
  PrepararTablas();
  ASSERT_TRUE(ExisteTabla("Ventas"));
  Ejecutar("UPDATE Modelos SET UltimaModificacionDDL = '2000-01-01T00:00:00.000Z' "
           "WHERE idTabla IN ('Ventas', 'VentasItems', 'MovCaja')");
  // Rows already accepted by the cloud, which no download would bring back here.
  for (const char* tabla : {"Ventas", "VentasItems", "MovCaja"})
    for (const char* id : {"fila-1", "fila-2"})
      Ejecutar(QString("INSERT INTO %1 (id, InsertedOn, UpdatedOn) VALUES ('%2', "
                       "'2024-01-01T00:00:00.000Z', '2024-01-01T00:00:00.000Z')")
                   .arg(tabla, id));
  Correr();
  for (const char* tabla : {"Ventas", "VentasItems", "MovCaja"}) {
    EXPECT_EQ(Valor(QString("SELECT count(*) FROM %1 WHERE id IN ('fila-1', 'fila-2')").arg(tabla)), "2") << tabla;
    EXPECT_NE(Valor(QString("SELECT UltimaModificacionDDL FROM Modelos WHERE idTabla = '%1'").arg(tabla)),
              "2000-01-01T00:00:00.000Z")
        << tabla;
  }
}

// A table with unsent rows whose local type is not 0 waits for a later run.
TEST_F(SincronizacionNube, CambioDeEstructuraConFilasSinEnviarEspera) {
  Preparar("modelo-cambiado");
  PrepararTablas();
  Ejecutar("ALTER TABLE Productos DROP COLUMN snuevacolumna");
  Ejecutar("UPDATE Modelos SET UltimaModificacionDDL = '2000-01-01T00:00:00.000Z', iTipoSincro = 3 "
           "WHERE idTabla = 'Productos'");
  Ejecutar("UPDATE Productos SET UpdatedOn = NULL WHERE id = (SELECT id FROM Productos LIMIT 1)");
  const int productos = CuentoRegistros("Productos");
  Correr();
  EXPECT_FALSE(ExisteTablaCampo("Productos", "snuevacolumna"));
  EXPECT_EQ(CuentoRegistros("Productos"), productos);
}
