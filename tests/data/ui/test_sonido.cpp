// The sound player: without an audio output (as in CI) a sound plays nothing and is logged.
#include "data/ui/sonido.h"
#include "tests/support/entorno.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>

namespace {
class Sonido : public EntornoDatos {};
}  // namespace

TEST_F(Sonido, SeReproduceEnElHiloPrincipalOSeRegistraSinSalida) {
  CapturarLog();
  ReproducirSonido(Carpeta() + "/nohay.wav");
  EXPECT_TRUE(m_canal[0]->Contiene("ReproducirSonido: no hay reproductor de sonido"));
  InstalarReproductorSonidoMultimedia();
  ReproducirSonido(Carpeta() + "/beep.wav");
  QCoreApplication::processEvents();
  if (QMediaDevices::audioOutputs().isEmpty()) {
    EXPECT_TRUE(m_canal[0]->Contiene("ReproducirSonido: no hay salida de audio"));
  }
  InstalarReproductorSonido({});
}
