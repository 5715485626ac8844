// One fiscal driver used by two threads at once, as the HTTP closings do while the main thread
// prints: one thread starts the driver again and again, the other opens the drawer. Every frame
// the printer receives is whole (each is one of the commands sent, byte for byte) and every
// exchange gets its own answer, and the run is free of data races (this program is built with
// ThreadSanitizer).
#include "tests/fiscal/driver_prueba.h"

#include <QSet>

#include <atomic>
#include <thread>

namespace {

class FiscalHilos : public DriverFiscal {};

TEST_F(FiscalHilos, InitYCajonDesdeDosHilosNoMezclanTramas) {
  // An Epson start-up sends fields ("C", "N") that the drawer's empty field list must not clear.
  Preparar(TLazCFMarca::cfMarcaEpson);
  // The visor is the main thread's; the drivers show nothing off it, and this test wants none.
  driver->SetStatusDisplay(nullptr);
  impresora->Responder([](const QByteArray& Trama) {
    const QByteArray cuerpo = Trama.mid(2, Trama.size() - 7);
    QList<QByteArray> campos = {Trama.mid(2, 1), "0000", "0000"};
    if (cuerpo == "*\x1C" "C") campos << "30712345679" << "0004";
    if (cuerpo == "*\x1C" "N") campos << "0" << "0" << "0" << "0" << "0" << "0" << "PEL0012345";
    return TRespuestaGuionada{{RespuestaStx(SecuenciaDe(Trama), campos), 0}};
  });

  constexpr int kVueltas = 20;
  std::atomic<int> initFallidos{0};
  std::atomic<int> cajonFallidos{0};
  std::thread otro([&] {
    for (int i = 0; i < kVueltas; ++i) {
      driver->AbrirCajon();
      if (driver->Error()) ++cajonFallidos;
    }
  });
  for (int i = 0; i < kVueltas; ++i) {
    QString mensaje;
    if (!driver->Init(mensaje)) ++initFallidos;
  }
  otro.join();

  EXPECT_EQ(initFallidos.load(), 0);
  EXPECT_EQ(cajonFallidos.load(), 0);
  EXPECT_TRUE(impresora->Sobrantes().isEmpty());
  // The first start-up asks the status, the model and the taxpayer; the later ones only the first
  // two. Every frame is one of the three commands, whole.
  const QList<QByteArray> tramas = impresora->Tramas();
  EXPECT_EQ(tramas.size(), 3 + (kVueltas - 1) * 2 + kVueltas);
  int cajones = 0;
  for (const QByteArray& t : tramas) {
    const QByteArray cuerpo = t.mid(2, t.size() - 7);
    EXPECT_TRUE(cuerpo == "*\x1C" "C" || cuerpo == "*\x1C" "N" || cuerpo == "{") << t.toHex(' ').constData();
    EXPECT_EQ(t.at(t.size() - 5), '\x03');
    if (cuerpo == "{") ++cajones;
  }
  EXPECT_EQ(cajones, kVueltas);
}

}  // namespace
