// The token keeper as a service of the main window: installed under its name, started by the
// login's background threads, and stopped within the frame's bound even while its thread waits
// for the main thread to copy its values.
#include "app/uservicios_fondo.h"
#include "app/uservicios_principal.h"
#include "tests/support/entorno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

class ServicioToken : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    QuitarTodosLosServicios();
    InstalarTokenThread();
  }
  void TearDown() override {
    // A later window test would start a real thread otherwise.
    QuitarTodosLosServicios();
    EntornoDatos::TearDown();
  }
};

TEST_F(ServicioToken, ArrancaConLosHilosDeFondoUnaVezYSeDetieneDentroDelLimite) {
  ASSERT_TRUE(ServicioInstalado(NombreServicio::Token).has_value());
  struct Caso {
    const char* nombre;
    int eventosMs;  // how long the main thread serves the thread's calls before the stop
  };
  for (const Caso c : {Caso{"esperando al hilo principal", 0}, Caso{"en la espera del minuto", 300}}) {
    SCOPED_TRACE(c.nombre);
    TServiciosPrincipal servicios;
    servicios.IniciarHilosDeFondo();
    servicios.IniciarHilosDeFondo();
    EXPECT_TRUE(servicios.Activo(NombreServicio::Token));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < c.eventosMs) QCoreApplication::processEvents();
    t.restart();
    EXPECT_TRUE(servicios.DetenerTodo(5000).isEmpty());
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(servicios.Activo(NombreServicio::Token));
  }
}

}  // namespace
