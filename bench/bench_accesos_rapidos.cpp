// The quick-access panel rebuilt on the main window (offscreen) over 100,000 products, beside its
// queries run alone through CargarQueryDesdeFS in the same run. Goal: the rebuild within 3 times
// its queries.
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "app/umain_paneles_accesos.h"
#include "bench/entorno_bench.h"
#include "bench/tablas_bench.h"
#include "data/globales_memoria.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QApplication>
#include <QScrollArea>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Keep this a multiple of 1000: LlenarBase writes whole blocks of 1000 rows, so 100,500 would
// leave 101,000 products in the table.
constexpr int kProductos = 100000;
constexpr int kVueltas = 5;

// Fills the tables with rows on both sides of the favourite flag: 10 of 20 families, 20 of 200
// clients and, through i % 500, 200 of the 100,000 products carry bFavorito 'T'.
void LlenarBase() {
  for (const char* t : {"Productos", "Productosextendido", "Clientes", "Familias", "TiposMovCaja"}) CrearTablaBench(QString::fromLatin1(t));
  QStringList lote;
  for (int f = 0; f < 20; ++f)
    lote << QStringLiteral("INSERT INTO Familias (id, sFamilia, bFavorito, bActivo, iCanVentas) VALUES ('f%1', 'FAMILIA %1', '%2', 'T', %1)")
                .arg(f).arg(f < 10 ? "T" : "F");
  for (int c = 0; c < 200; ++c)
    lote << QStringLiteral("INSERT INTO Clientes (id, sRazonSocial, bFavorito, bActivo, iCanVentas) VALUES ('c%1', 'CLIENTE %1', '%2', 'T', %1)")
                .arg(c).arg(c < 20 ? "T" : "F");
  lote << "INSERT INTO TiposMovCaja (id, sTipoMovCaja, iSumaResta, iTipo, bActivo) VALUES ('m1', 'INGRESO', 1, 0, 'T'), ('m2', 'EGRESO', -1, 0, 'T')";
  EjecutarLoteBench(QStringLiteral("Familias"), lote);
  // One INSERT carries 1000 rows, so the products take 100 statements instead of 100,000. Product
  // 1001, for example, goes to family f1, is no favourite, gets type 'U' because 1001 % 1000 is 1,
  // and has iCanVentas 4 and price 101.
  for (int inicio = 0; inicio < kProductos; inicio += 1000) {
    QStringList filas;
    for (int i = inicio; i < inicio + 1000; ++i)
      filas << QStringLiteral("('p%1', '%1', 'PRODUCTO %1', '', 'f%2', '%3', '%4', %5, '', 'T', %6)")
                   .arg(i).arg(i % 20).arg(i % 500 == 0 ? "T" : "F").arg(i % 1000 == 1 ? "U" : "P").arg(i % 997).arg(100 + i % 50);
    EjecutarBench(QStringLiteral("Productos"),
                  QStringLiteral("INSERT INTO Productos (id, sCodProducto, sNombre, sPLUText, idFamilia, bFavorito, "
                                 "sTipoProducto, iCanVentas, sUrlImage1, bActivo, rPrecioU) VALUES ") + filas.join(','));
  }
}

// The queries the rebuild runs, alone.
double SoloConsultas() {
  const auto t0 = std::chrono::steady_clock::now();
  for (const QString& sql : {SqlProductosAccesoRapido(QString(), false, CantidadFavoritos), SqlRubrosAccesoRapido(),
                             SqlClientesAccesoRapido(), SqlFamiliasAccesoRapido(), SqlTiposMovCajaAccesoRapido()}) {
    // A fresh table for each query, so no load finds rows or fields left by the one before.
    TMemTable t;
    QString error;
    if (!CargarQueryDesdeFS(sql, t, &error)) FalloPreparacionBench(error);
  }
  return SegundosDesde(t0);
}

}  // namespace

int main(int argc, char** argv) {
  // Declared first so that it is destroyed last: QTemporaryDir deletes its folder in its
  // destructor, after the window and the application are gone.
  QTemporaryDir raiz;
  CarpetaDatosBench(raiz);
  // Qt picks its platform plugin while QApplication is constructed, so the variable has to be set
  // before that.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  AbrirBaseBench();
  LlenarBase();
  CantidadFavoritos = 60;
  PanelFilasClientes = 2;
  PanelFilasFamilias = 2;
  TfrmMain ventana(nullptr, {QStringLiteral("mostrova")});
  ventana.resize(1280, 800);
  ventana.show();
  // Handles the events of the first show here, so the first timed round does not pay for them.
  QCoreApplication::processEvents();
  TPanelesPrincipal& paneles = *ventana.Paneles;

  double consultas = 1e9, reconstruccion = 1e9;
  for (int i = 0; i < kVueltas; ++i) {
    // Both sides run in every round and each keeps its lowest time, so one round slowed by other
    // load on the machine does not decide the ratio.
    consultas = std::min(consultas, SoloConsultas());
    const auto t0 = std::chrono::steady_clock::now();
    paneles.CargarPanelAccesoRapido();
    QCoreApplication::processEvents();  // laid out and painted
    reconstruccion = std::min(reconstruccion, SegundosDesde(t0));
  }
  std::printf("Botones: %d\n", int(paneles.BotonesAccesoRapido().size()));
  std::printf("Consultas solas:        %.4f s\n", consultas);
  std::printf("Reconstruccion entera:  %.4f s\n", reconstruccion);
  std::printf("Razon: %.2f (objetivo: 3 o menos)\n", reconstruccion / consultas);
  return 0;
}
