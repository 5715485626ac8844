// The engine's life cycle and the program-wide values beside it.
#include "checkout/ubonificacionesmediopago.h"
#include "checkout/ucobrarventa.h"
#include "data/globales_impresion.h"
#include "settings/uimpresoras.h"
#include "tests/support/driver_interfaz.h"

#include <gtest/gtest.h>
#include <QThread>
#include <atomic>

namespace {

TEST(Motor, CreateDejaElResultadoLimpioYLosHilosSinArrancar) {
  TCobrarVenta m;
  EXPECT_FALSE(m.ResultadoFE.Aprobado);
  EXPECT_FALSE(m.ResultadoFE.Error);
  // The number of a result that has none yet is -1, the same value InicializarFEResult puts back.
  EXPECT_EQ(m.ResultadoFE.Numero, -1);
  EXPECT_TRUE(m.ResultadoFE.CAE.isEmpty());
  ASSERT_TRUE(m.HiloAfip);
  ASSERT_TRUE(m.HiloImpresion);
  EXPECT_FALSE(m.HiloAfip->isRunning());
  EXPECT_FALSE(m.HiloImpresion->isRunning());
  EXPECT_EQ(m.Coeficiente, Currency(1));
  EXPECT_EQ(m.Comensales, 0);
  EXPECT_FALSE(m.SinContingencia);
  EXPECT_FALSE(m.AfipTerminado);
  EXPECT_FALSE(m.ImpresionTerminada);
  EXPECT_FALSE(m.HayComprobantePendiente());
  // The coupon printer is a replaceable callable. It starts non-empty, so an engine on which
  // nobody assigned one can still call it.
  EXPECT_TRUE(m.ImprimirCuponMercadoPago);
}

// Aprobado, CAE and Numero get values unlike their initial ones, so the test can tell a reset from
// a field left alone. Mensaje must survive it.
TEST(Motor, InicializarFEResultDejaElMensajeDeLaAutoridad) {
  TFEResult r;
  r.Aprobado = true;
  r.CAE = QStringLiteral("71234567890123");
  r.Numero = 12;
  r.Mensaje = QStringLiteral("informado");
  InicializarFEResult(r);
  EXPECT_FALSE(r.Aprobado);
  EXPECT_TRUE(r.CAE.isEmpty());
  EXPECT_EQ(r.Numero, -1);
  EXPECT_EQ(r.Mensaje, QStringLiteral("informado"));
}

TEST(Motor, DestroyEsperaAlHiloQueArrancoUnPaso) {
  // Declared before the engine because the thread writes to it by reference.
  std::atomic<bool> terminado{false};
  auto m = std::make_unique<TCobrarVenta>();
  m->HiloImpresion.reset(QThread::create([&] {
    QThread::msleep(50);
    terminado = true;
  }));
  m->HiloImpresion->start();
  // The destructor has to join the running thread. If it returned at once, the 50 ms sleep would
  // still be going on and the flag would read false.
  m.reset();
  EXPECT_TRUE(terminado);
}

class DriverMinimo : public TDriverInterfaz {
public:
  DriverMinimo() : TDriverInterfaz(TLazCFMarca::cfMarcaEpson) {}
};

TEST(Motor, LosValoresDelProgramaEmpiezanVaciosYUnDriverSinContadorDaCero) {
  EXPECT_FALSE(ImpresionEnCurso.load());
  EXPECT_TRUE(DescripcionBonificacionEfectivo.isEmpty());
  EXPECT_TRUE(DescripcionBonificacionDebito.isEmpty());
  EXPECT_TRUE(ImporteBonificacionEfectivo.EsCero());
  EXPECT_TRUE(ImporteBonificacionDebito.EsCero());
  EXPECT_EQ(DriverImpresoraFiscal(), nullptr);
  DriverMinimo driver;
  EXPECT_EQ(driver.ContadorDocumentos(), 0);
  EXPECT_FALSE(driver.DocumentoAbierto());
  driver.CancelarDocumento();
  InstalarDriverImpresoraFiscal(&driver);
  EXPECT_EQ(DriverImpresoraFiscal(), &driver);
  // The installed pointer refers to a local, so it is taken out before the driver goes out of
  // scope.
  InstalarDriverImpresoraFiscal(nullptr);
}

}  // namespace
