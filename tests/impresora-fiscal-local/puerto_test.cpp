// The stand-in printer reached through the program's own serial port over Qt, as the fiscal
// driver reaches it: the slave opened by its path with the brand's line settings, purged, written,
// and read byte by byte with a time-out.
#include "platform/upuertoserie_qt.h"
#include "tests/impresora-fiscal-local/extremo_prueba.h"
#include "tests/impresora-fiscal-local/tramas_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tools/impresora-fiscal-local/simulador.h"

#include <gtest/gtest.h>

namespace {

using M = TMarcaSimulada;

std::unique_ptr<TSimuladorFiscal> Simulador(M marca) {
  TOpcionesSimulador o;
  o.Marca = marca;
  o.TiempoTramaMs = 150;
  o.TiempoAckMs = 1000;
  auto s = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(s->Iniciar()) << s->Error().toStdString();
  return s;
}

bool Abrir(TPuertoSerie& puerto, const TSimuladorFiscal& s) {
  // Bixolon printers run with even parity; the others with none.
  return puerto.Abrir(s.Puerto(), "9600", 8, s.Marca() == M::Bixolon ? 'E' : 'N', 1);
}

// Purges, writes the frame and reads until a byte does not come within the time-out.
QByteArray Intercambiar(TPuertoSerie& puerto, const QByteArray& trama) {
  puerto.Purgar();
  EXPECT_TRUE(puerto.Escribir(trama)) << puerto.Error().toStdString();
  QByteArray r;
  char b;
  // The first byte may take the printer's time; the bound only ends a broken exchange.
  if (!puerto.LeerByte(b, 5000)) return r;
  r += b;
  while (puerto.LeerByte(b, 300)) r += b;
  return r;
}

bool ConACK(M m) { return m == M::Epson || m == M::Epson2G || m == M::Hasar; }

}  // namespace

// Each brand's status request over the port gets the model printer's answer byte for byte; the
// ACK of the brands that send one reaches the journal; a port closed and opened again (as the
// driver's start-up does) talks to the same printer.
TEST(SimuladorPorPuertoSerie, CadaMarcaRespondePorElPuertoDelPrograma) {
  for (M m : kMarcasFiscales) {
    SCOPED_TRACE(TextoDeMarca(m).toStdString());
    auto s = Simulador(m);
    TPuertoSerieQt puerto;
    ASSERT_TRUE(Abrir(puerto, *s)) << puerto.Error().toStdString();
    const QByteArray esperada = H(RespuestaEstadoDe(m));
    EXPECT_EQ(Hexa(Intercambiar(puerto, H(EstadoDe(m)))), Hexa(esperada));
    if (ConACK(m)) {
      ASSERT_TRUE(puerto.Escribir(H("06")));
    }
    ASSERT_TRUE(s->EsperarDiario(1));
    EXPECT_EQ(s->Diario().front().AckTrasByte, ConACK(m) ? esperada.size() : -1);

    puerto.Cerrar();
    ASSERT_TRUE(Abrir(puerto, *s)) << puerto.Error().toStdString();
    EXPECT_FALSE(Intercambiar(puerto, H(EstadoDe(m))).isEmpty());
  }
}

// A driver's retries over the port: a frame refused with NAK is sent again and executed; sent a
// third time (its answer lost on the way) it is answered again without a second drawer opening.
TEST(SimuladorPorPuertoSerie, LosReintentosDelControladorAbrenElCajonUnaVez) {
  auto s = Simulador(M::Epson);
  TFalloRespuesta nak;
  nak.Rechazo = H("15");
  s->ProgramarFallo(nak);
  TPuertoSerieQt puerto;
  ASSERT_TRUE(Abrir(puerto, *s));
  const QByteArray cajon = H("02 21 7B 03 30 30 41 31");
  EXPECT_EQ(Hexa(Intercambiar(puerto, cajon)), "15");
  const QByteArray respuesta = Intercambiar(puerto, cajon);
  EXPECT_EQ(Hexa(respuesta), Hexa(H("02 21 7B 1C 30 30 38 30 1C 30 36 30 30 03 30 32 36 37")));
  EXPECT_EQ(Hexa(Intercambiar(puerto, cajon)), Hexa(respuesta));
  ASSERT_TRUE(puerto.Escribir(H("06")));
  ASSERT_TRUE(s->EsperarDiario(3));
  EXPECT_EQ(s->Modelo().AperturasCajon, 1);
  const auto d = s->Diario();
  EXPECT_EQ(d[0].Nombre, "rechazo");
  EXPECT_EQ(d[1].Nombre, "cajon");
  EXPECT_TRUE(d[2].Repeticion);
}
