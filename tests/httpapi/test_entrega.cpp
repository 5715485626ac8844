// The hand-over calls: a recording main window installed on the test's main thread.
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "httpapi/uhttpentrega.h"
#include "httpapi/uventanaprincipalhttp.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "data/globales_utilidades.h"
#include "tests/support/servidor_api_prueba.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

class TVentanaGrabada : public TVentanaPrincipalHTTP {
public:
  QStringList Llamadas;
  bool EnHiloPrincipal = true;
  QString TipoDoc = QStringLiteral("FCB");
  bool FallarRecarga = false;
  TMemTable Productos;
  bool ConAdjunta = true;
  TMemTable Adjunta;

  void Anotar(const QString& s) {
    EnHiloPrincipal = EnHiloPrincipal && QThread::currentThread() == QCoreApplication::instance()->thread();
    Llamadas << s;
  }
  TMemTable* TablaEnMemoria(const QString& n) override {
    if (n == QLatin1String("Productos")) return &Productos;
    if (n == QLatin1String("ProductosAtach") && ConAdjunta) return &Adjunta;
    return nullptr;
  }
  void RepintarMesas() override { Anotar(QStringLiteral("RepintarMesas")); }
  void RepintarMesa(int m) override { Anotar(QStringLiteral("RepintarMesa %1").arg(m)); }
  void BroadcastCustomerDisplay(const QString& l) override { Anotar(QStringLiteral("Broadcast ") + l); }
  void RecargarMesa(int m) override {
    Anotar(QStringLiteral("RecargarMesa %1").arg(m));
    if (FallarRecarga) throw Excepcion(QStringLiteral("mesa bloqueada"));
  }
  void ImprimirLineaPorPOSComanda(int m, const QString& id) override { Anotar(QStringLiteral("Comanda %1 '%2'").arg(m).arg(id)); }
  void BorrarPedidoDeMesa(int m, int c) override { Anotar(QStringLiteral("BorrarPedidoDeMesa %1 %2").arg(m).arg(c)); }
  QString CargarVentaParaImprimir(const QString& id) override {
    Anotar(QStringLiteral("CargarVenta ") + id);
    return TipoDoc;
  }
  bool CargarReporte80mm() override {
    Anotar(QStringLiteral("CargarReporte80mm"));
    return true;
  }
  int PaginasReporte(bool) override { return 2; }
  bool PrepararReporte(bool) override { return true; }
  void ImprimirReporte(bool rollo, const QString& imp, const QString& pag, int copias) override {
    Anotar(QStringLiteral("Imprimir %1 %2 %3 %4").arg(rollo).arg(imp, pag).arg(copias));
  }
  void MostrarMensaje(const QString& t) override { Anotar(QStringLiteral("Mensaje ") + t); }
};

class Entrega : public EntornoApi {
protected:
  void SetUp() override {
    EntornoApi::SetUp();
    Ventana = std::make_shared<TVentanaGrabada>();
    InstalarVentanaPrincipalHTTP(Ventana);
  }
  void TearDown() override {
    InstalarVentanaPrincipalHTTP(nullptr);
    EntornoApi::TearDown();
  }
  // Runs the calls on a request's thread while the main thread serves events.
  void EnHiloDeConexion(const std::function<void(const TEntregaHttp&)>& f) {
    std::atomic<bool> fin{false};
    std::thread t([&] {
      const TEntregaHttp e;
      f(e);
      fin = true;
    });
    EXPECT_TRUE(EsperarQue([&] { return fin.load(); }, 10000));
    t.join();
  }
  std::shared_ptr<TVentanaGrabada> Ventana;
};

TEST_F(Entrega, LasLlamadasCorrenEnElHiloPrincipalEnOrdenYUnFalloVuelve) {
  UsarImpresoraPOSComanda = true;
  QString fallo;
  EnHiloDeConexion([&](const TEntregaHttp& e) {
    e.ActualizarMesaEnMain(4);
    e.BorrarPedidoDeMesa(4);
    e.RepintarMesasEnMain();
    Ventana->FallarRecarga = true;
    try {
      e.ActualizarMesaEnMain(4);
    } catch (const std::exception& e) {
      fallo = MensajeDe(e);
    }
  });
  UsarImpresoraPOSComanda = false;
  EXPECT_TRUE(Ventana->EnHiloPrincipal);
  EXPECT_EQ(Ventana->Llamadas, QStringList({"RecargarMesa 4", "Comanda 4 ''", "BorrarPedidoDeMesa 4 0", "RepintarMesa 4",
                                            "Broadcast http", "RepintarMesas", "RecargarMesa 4"}));
  EXPECT_EQ(fallo, QStringLiteral("mesa bloqueada"));
  // Without kitchen printing only the reload runs; without a window, nothing at all.
  Ventana->Llamadas.clear();
  Ventana->FallarRecarga = false;
  EnHiloDeConexion([](const TEntregaHttp& e) { e.ActualizarMesaEnMain(0); });
  EXPECT_EQ(Ventana->Llamadas, QStringList({"RecargarMesa 0"}));
  InstalarVentanaPrincipalHTTP(nullptr);
  EnHiloDeConexion([](const TEntregaHttp& e) { e.CierreDeMesa(0); });
  EXPECT_EQ(Ventana->Llamadas.size(), 1);
}

TEST_F(Entrega, ImprimirVentaEnMainSegunTipoDeImpresionYComprobante) {
  // The printer list of the system: "Caja" is installed.
  InstalarGanchoImpresorasSistema([] { return QStringList{QStringLiteral("Caja")}; });
  const QString impresora = QStringLiteral("Caja");
  struct Caso {
    int TipoImpresion;
    int TipoPuntoVenta;
    QString TipoDoc;
    QString Impresora;
    bool Imprime;
  };
  const Caso casos[] = {
      {2, 3, QStringLiteral("FCB"), impresora, true},
      {2, 3, QStringLiteral("PSP"), impresora, false},
      {1, 2, QStringLiteral("FCB"), impresora, false},
      {1, 2, QStringLiteral("NCP"), impresora, true},
      {1, 3, QStringLiteral("FCB"), impresora, true},
      {0, 3, QStringLiteral("FCB"), impresora, false},
      {2, 3, QStringLiteral("FCB"), QStringLiteral("No instalada"), false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4").arg(c.TipoImpresion).arg(c.TipoPuntoVenta).arg(c.TipoDoc, c.Impresora).toStdString());
    TipoImpresion = c.TipoImpresion;
    iTipo = c.TipoPuntoVenta;
    Impresora = c.Impresora;
    CantidadDeCopias = 2;
    Ventana->TipoDoc = c.TipoDoc;
    Ventana->Llamadas.clear();
    EnHiloDeConexion([](const TEntregaHttp& e) { e.ImprimirVentaEnMain(QStringLiteral("v9")); });
    EXPECT_EQ(Ventana->Llamadas.contains(QStringLiteral("Imprimir 1 %1 1-2 2").arg(c.Impresora)), c.Imprime);
    EXPECT_EQ(Ventana->Llamadas.filter(QStringLiteral("Mensaje")).size(), 0);
  }
  TipoImpresion = 0;
  Impresora.clear();
  InstalarGanchoImpresorasSistema({});
}

TEST_F(Entrega, AsignarTablaEnMemoriaConservaElProductoActual) {
  Ejecutar(QStringLiteral("CREATE TABLE Productos (id TEXT PRIMARY KEY, sNombre TEXT, sTipoProducto TEXT, rPrecioU REAL, "
                          "InsertedOn TEXT, UpdatedOn TEXT, DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("CREATE TABLE Productosextendido (id TEXT, idProductoExtendido TEXT, sTipoExtendido TEXT, bActivo TEXT, "
                          "DeletedOn TEXT)"));
  Ejecutar(QStringLiteral("INSERT INTO Productos (id, sNombre, rPrecioU) VALUES ('a', 'Agua', 1), ('b', 'Bife', 2), ('c', 'Café', 3)"));
  CargarTablaEnMemoria(QStringLiteral("Productos"), Ventana->Productos);
  ASSERT_TRUE(Ventana->Productos.Locate(QStringLiteral("id"), QStringLiteral("b")));
  Ejecutar(QStringLiteral("UPDATE Productos SET rPrecioU = 20 WHERE id = 'b'"));
  EnHiloDeConexion([](const TEntregaHttp& e) { e.AsignarTablaEnMemoria(QStringLiteral("'b'")); });
  EXPECT_EQ(Ventana->Productos.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("b"));
  EXPECT_DOUBLE_EQ(Ventana->Productos.FieldByName(QStringLiteral("rPrecioU")).AsFloat(), 20);
  EXPECT_EQ(LineasDeLog(QStringLiteral("AsignarTablaEnMemoria: Productos")).size(), 1);
}

}  // namespace
