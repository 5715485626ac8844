// The fiscal driver's retries against the stand-in printer: what a printer does with a command it
// receives twice is what a lost answer costs.
#include "fiscal/LazCF.h"
#include "tests/impresora-fiscal-local/controlador/controlador_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

using M = TMarcaSimulada;

}  // namespace

// The drawer opens, its answer is lost, the driver sends the command again: a numbered frame is
// answered from the printer's memory and the drawer opens once; Bematech and Bixolon frames carry
// no number and the drawer opens twice.
TEST(ReintentosContraSimulador, UnaRespuestaPerdidaAbreElCajonSegunLaMarca) {
  struct Caso {
    M Simulada;
    TLazCFMarca Marca;
    int Aperturas;
  };
  const Caso casos[] = {
      {M::Epson, TLazCFMarca::cfMarcaEpson, 1},     {M::Epson2G, TLazCFMarca::cfMarcaEpson2daGen, 1},
      {M::Hasar, TLazCFMarca::cfMarcaHasar, 1},     {M::Bematech, TLazCFMarca::cfMarcaBematech, 2},
      {M::Bixolon, TLazCFMarca::cfMarcaBixolon, 2}, {M::Fiscat, TLazCFMarca::cfMarcaFiscat, 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoDeMarca(c.Simulada).toStdString());
    TOpcionesSimulador o;
    o.Marca = c.Simulada;
    TSimuladorFiscal simulador(o);
    ASSERT_TRUE(simulador.Iniciar()) << simulador.Error().toStdString();
    TFalloRespuesta perdida;
    perdida.RespuestaPerdida = true;
    simulador.ProgramarFallo(perdida);
    auto d = Controlador(c.Marca, simulador.Puerto());
    d->AbrirCajon();
    EXPECT_FALSE(d->Error()) << d->ErrorText().toStdString();
    d.reset();
    simulador.Detener();
    EXPECT_EQ(simulador.Modelo().AperturasCajon, c.Aperturas);
    const auto diario = simulador.Diario();
    ASSERT_EQ(diario.size(), 2u);
    EXPECT_EQ(diario[1].Repeticion, c.Aperturas == 1);
    EXPECT_EQ(diario[0].Crudo, diario[1].Crudo) << "the retry is the same frame";
  }
}

// A printer that never answers: three attempts of one frame, none executed, and the driver's
// error after the third.
TEST(ReintentosContraSimulador, UnaImpresoraMudaRecibeTresVecesLaMismaTrama) {
  TOpcionesSimulador o;
  o.Marca = M::Hasar;
  TSimuladorFiscal simulador(o);
  ASSERT_TRUE(simulador.Iniciar());
  TFalloRespuesta silencio;
  silencio.Silencio = true;
  for (int i = 0; i < 3; ++i) simulador.ProgramarFallo(silencio);
  auto d = Controlador(TLazCFMarca::cfMarcaHasar, simulador.Puerto());
  d->AbrirCajon();
  EXPECT_TRUE(d->Error());
  EXPECT_EQ(d->ErrorText(), "Se reintentó muchas veces.");
  d.reset();
  simulador.Detener();
  const auto diario = simulador.Diario();
  ASSERT_EQ(diario.size(), 3u);
  for (const TEntradaDiario& e : diario) {
    EXPECT_EQ(e.Nombre, "silencio");
    EXPECT_EQ(e.Crudo, diario[0].Crudo);
  }
  EXPECT_EQ(simulador.Modelo().AperturasCajon, 0);
}
