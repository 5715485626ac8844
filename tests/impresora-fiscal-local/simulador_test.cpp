// The stand-in printer on a real pseudo-terminal: hand-made frames written into the slave side,
// the answers compared byte by byte, the journal read back.
#include "tools/impresora-fiscal-local/simulador.h"
#include "tests/impresora-fiscal-local/extremo_prueba.h"
#include "tests/impresora-fiscal-local/tramas_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using M = TMarcaSimulada;

struct TPar {
  std::unique_ptr<TSimuladorFiscal> Simulador;
  std::unique_ptr<TExtremoPrueba> Extremo;
};

TPar Iniciar(M marca) {
  TOpcionesSimulador o;
  o.Marca = marca;
  o.TiempoTramaMs = 150;
  o.TiempoAckMs = 300;
  TPar p;
  p.Simulador = std::make_unique<TSimuladorFiscal>(o);
  EXPECT_TRUE(p.Simulador->Iniciar()) << p.Simulador->Error().toStdString();
  p.Extremo = std::make_unique<TExtremoPrueba>(p.Simulador->Puerto());
  EXPECT_TRUE(p.Extremo->Abierto());
  return p;
}

// Sends a frame and reads the whole answer (until the printer goes quiet).
QByteArray Intercambiar(TPar& p, const QByteArray& trama) {
  EXPECT_TRUE(p.Extremo->Escribir(trama));
  return p.Extremo->LeerHastaSilencio();
}

}  // namespace

// Every brand answers its status request with the model printer's fields, framed by its rules.
TEST(SimuladorFiscal, CadaMarcaRespondeSuPedidoDeEstado) {
  for (M m : kMarcasFiscales) {
    SCOPED_TRACE(TextoDeMarca(m).toStdString());
    TPar p = Iniciar(m);
    EXPECT_EQ(Hexa(Intercambiar(p, H(EstadoDe(m)))), Hexa(H(RespuestaEstadoDe(m))));
    ASSERT_TRUE(p.Simulador->EsperarDiario(1));
    const TEntradaDiario e = p.Simulador->Diario().front();
    EXPECT_EQ(e.Nombre, "estado");
    EXPECT_TRUE(e.Valida);
    EXPECT_TRUE(e.Ejecutado);
    EXPECT_EQ(Hexa(e.Crudo), Hexa(H(EstadoDe(m))));
  }
}

// The identification, taxpayer and counter queries answer the fields the driver reads from them.
TEST(SimuladorFiscal, ElModeloRespondeLosCamposDeLasConsultas) {
  struct Caso {
    M Marca;
    const char* Pedido;
    const char* Respuesta;
    const char* Nombre;
  };
  const Caso casos[] = {
      // "*" "N": the registration number in field 9 (firmware code PEL).
      {M::Epson, "02 21 2A 1C 4E 03 30 30 42 41",
       "02 21 2A 1C 30 30 38 30 1C 30 36 30 30 1C 30 1C 30 1C 30 1C 30 1C 30 1C 30 1C 50 45 4C 30 30 31 32 33 34 35 03 "
       "30 36 33 41",
       "datos-controlador"},
      // 05 07: the tax number in field 6 and the point of sale in field 7.
      {M::Epson2G, "02 9E 05 07 1C 00 00 03 30 30 43 42",
       "02 9E 00 00 1C 00 80 1C 1C 00 00 1C 45 4D 50 52 45 53 41 20 53 49 4D 55 4C 41 44 41 1C 52 45 53 50 4F 4E 53 41 "
       "42 4C 45 20 49 4E 53 43 52 49 50 54 4F 1C 33 30 37 31 32 33 34 35 36 37 31 1C 30 30 30 30 33 03 30 46 41 37",
       "datos-contribuyente"},
      // 08 30 with code 82: the last B invoice in field 9.
      {M::Epson2G, "02 9E 08 30 1C 00 00 1C 38 32 03 30 31 37 44",
       "02 9E 00 00 1C 00 80 1C 1C 00 00 1C 30 1C 30 1C 30 1C 30 1C 30 1C 30 30 30 30 30 31 32 30 03 30 34 39 32",
       "contadores"},
      // 0x7F: the model text in field 3.
      {M::Hasar, "02 21 7F 03 30 30 41 35",
       "02 21 7F 1C 43 30 38 30 1C 30 36 30 30 1C 48 41 53 41 52 20 53 4D 48 2F 50 2D 33 33 30 46 20 56 30 31 2E 30 30 "
       "1C 31 2E 30 30 03 30 38 44 39",
       "datos-controlador"},
      // "s": tax number field 3, registration number field 5, point of sale field 7.
      {M::Hasar, "02 21 73 03 30 30 39 39",
       "02 21 73 1C 43 30 38 30 1C 30 36 30 30 1C 33 30 37 31 32 33 34 35 36 37 31 1C 52 45 53 50 4F 4E 53 41 42 4C 45 "
       "20 49 4E 53 43 52 49 50 54 4F 1C 41 42 43 30 30 31 32 33 34 35 1C 31 1C 30 30 30 33 1C 49 03 30 45 43 43",
       "datos-contribuyente"},
      // Information item 0: the registration number alone, without status bytes.
      {M::Bematech, "02 05 00 1C 23 00 3F 00", "02 42 4D 30 31 30 30 30 30 30 30 30 30 30 30 33", "info-00"},
      // Information item 0x37: a four-character echo, the counter in six digits and four more.
      {M::Bematech, "02 05 00 1C 23 37 76 00", "02 23 33 37 30 30 30 31 32 30 30 30 30 30", "info-37"},
      // 0x1A: STX, sixteen packed-decimal rate pairs (21.00, 10.50, 27.00, then zeros), ST1, ST2.
      {M::Bematech, "02 04 00 1C 1A 36 00",
       "02 21 00 10 50 27 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "alicuotas"},
      // "S5": field 0 "S5" and the tax number, field 2 the registration number.
      {M::Bixolon, "02 53 35 03 65",
       "02 53 35 33 30 37 31 32 33 34 35 36 37 31 0A 45 4D 50 52 45 53 41 20 53 49 4D 55 4C 41 44 41 0A 42 58 30 30 30 "
       "30 30 30 30 30 33 0A 30 03 34",
       "datos-contribuyente"},
      // "S3": four digits of each rate from position 4 of field 0 and position 2 of fields 1 and 2.
      {M::Bixolon, "02 53 33 03 63", "02 53 33 31 32 31 30 30 0A 32 31 30 35 30 0A 33 32 37 30 30 0A 30 03 6B",
       "alicuotas"},
      // "004C" with one empty field: the last B invoice in field 2 after the first TAB.
      {M::Fiscat, "01 30 30 32 3B 21 30 30 34 3C 09 05 30 31 3C 3C 03",
       "01 30 30 33 3F 21 30 30 34 3C 09 30 09 30 09 30 30 30 30 30 31 32 30 09 04 80 80 80 80 80 80 05 30 36 3D 33 03",
       "contadores"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoDeMarca(c.Marca).toStdString() + " " + c.Nombre);
    TPar p = Iniciar(c.Marca);
    EXPECT_EQ(Hexa(Intercambiar(p, H(c.Pedido))), Hexa(H(c.Respuesta)));
    ASSERT_TRUE(p.Simulador->EsperarDiario(1));
    EXPECT_EQ(p.Simulador->Diario().front().Nombre, c.Nombre);
  }
}

// A command the printer does not have gets the brand's "unknown command" status, so the driver's
// later documents meet a refusal rather than silence.
TEST(SimuladorFiscal, UnComandoDesconocidoLlevaElEstadoDeLaMarca) {
  struct Caso {
    M Marca;
    const char* Pedido;
    const char* Respuesta;
  };
  const Caso casos[] = {
      // Epson "Q": fiscal word 8608 (bit 3 and bit 15 on top of 0600).
      {M::Epson, "02 21 51 03 30 30 37 37", "02 21 51 1C 30 30 38 30 1C 38 36 30 38 03 30 32 34 44"},
      // Bematech 0x99: ST1 bit 2 (no such command), ST2 bit 0 (not executed).
      {M::Bematech, "02 04 00 1C 99 B5 00", "02 04 01"},
      // Bematech without FS or ESC in front: ST1 bit 3.
      {M::Bematech, "02 03 00 13 13 00", "02 08 01"},
      // Bixolon "K": NAK.
      {M::Bixolon, "02 4B 03 48", "15"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.Pedido));
    TPar p = Iniciar(c.Marca);
    EXPECT_EQ(Hexa(Intercambiar(p, H(c.Pedido))), Hexa(H(c.Respuesta)));
    ASSERT_TRUE(p.Simulador->EsperarDiario(1));
    EXPECT_FALSE(p.Simulador->Diario().front().Ejecutado);
  }
}

// Each framing fault is a refused frame: NAK, or silence for Fiscat; the journal names the fault,
// and the next good frame is answered as if nothing had happened.
TEST(SimuladorFiscal, CadaFallaDeTramaSeRechaza) {
  struct Caso {
    M Marca;
    const char* Trama;
    const char* Respuesta;  // "" for silence
    const char* Falla;      // a piece of the journal's text
  };
  const Caso casos[] = {
      {M::Epson, "02 21 2A 1C 43 03 30 30 41 47", "15", "suma de control"},
      {M::Epson, "02 21 2A 1C 43 03 30 30 61 66", "15", "suma de control"},  // lower-case digits
      {M::Epson, "02 21 2A 1C 43 30 30 41 46", "15", "incompleta"},          // no ETX
      {M::Epson, "02 10 2A 1C 43 03 30 30 39 45", "15", "fuera de rango"},   // sequence 0x10
      {M::Epson2G, "02 9E 00 01 1C 00 00 03 30 30 43 31", "15", "suma de control"},
      {M::Epson2G, "02 21 00 01 1C 00 00 03 30 30 34 33", "15", "fuera de rango"},  // first-generation number
      {M::Hasar, "02 21 2A 03 30 30 35 31", "15", "suma de control"},
      {M::Hasar, "02 80 2A 03 30 30 41 46", "15", "fuera de rango"},
      {M::Bematech, "02 03 00 1C 13 2F 00", "15", "CS"},          // NB one short: the sum lands on the wrong bytes
      {M::Bematech, "02 05 00 1C 13 2F 00", "15", "incompleta"},  // NB one long: the frame never ends
      {M::Bematech, "02 04 00 1C 13 30 00", "15", "CS"},
      {M::Bixolon, "02 05 03 07", "15", "LRC"},
      {M::Bixolon, "02 05 06", "15", "incompleta"},  // no ETX
      {M::Fiscat, "01 30 30 32 3B 21 30 30 33 3E 05 30 31 3C 33 03", "", "LEN"},
      {M::Fiscat, "01 30 30 32 3A 21 30 30 33 3E 05 30 31 3C 34 03", "", "CHK"},
      {M::Fiscat, "01 30 30 32 41 21 30 30 33 3E 05 30 31 3C 33 03", "", "alfabeto"},  // "002A" sent as hex
      {M::Fiscat, "01 30 30 32 3A 21 30 30 33 3E 05 30 31 43 33 03", "", "alfabeto"},  // CHK with a letter
      {M::Fiscat, "01 30 30 32 3A 21 30 30 33 3E 05 30 31 3C 33 04", "", "ETX"},
      {M::Fiscat, "01 30 30 32 3A 10 30 30 33 3E 05 30 31 3B 32 03", "", "fuera de rango"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoDeMarca(c.Marca).toStdString() + " " + c.Trama);
    TPar p = Iniciar(c.Marca);
    ASSERT_TRUE(p.Extremo->Escribir(H(c.Trama)));
    ASSERT_TRUE(p.Simulador->EsperarDiario(1));
    EXPECT_EQ(Hexa(p.Extremo->LeerHastaSilencio()), Hexa(H(c.Respuesta)));
    const TEntradaDiario e = p.Simulador->Diario().front();
    EXPECT_FALSE(e.Valida);
    EXPECT_FALSE(e.Ejecutado);
    EXPECT_TRUE(e.Falla.contains(QString::fromLatin1(c.Falla))) << e.Falla.toStdString();
    const QByteArray despues = Intercambiar(p, H(EstadoDe(c.Marca)));
    ASSERT_FALSE(despues.isEmpty());
    EXPECT_EQ(despues[0], ByteInicioTrama(c.Marca));
    EXPECT_EQ(p.Simulador->Ejecuciones("estado"), 1);
  }
}

// A numbered frame sent again is a retry: the printer answers the same bytes and does not execute
// it a second time. Bematech and Bixolon frames carry no number, so each one executes.
TEST(SimuladorFiscal, UnaTramaRepetidaRepiteLaRespuestaSinEjecutar) {
  struct Caso {
    M Marca;
    const char* Cajon;  // the drawer command, framed by hand
    int Aperturas;      // drawer openings after sending it twice
  };
  const Caso casos[] = {
      {M::Epson, "02 21 7B 03 30 30 41 31", 1},
      {M::Epson2G, "02 9E 07 07 03 30 30 42 31", 1},
      {M::Hasar, "02 21 16 64 03 30 30 41 30", 1},
      {M::Bematech, "02 05 00 1C 16 64 96 00", 2},
      {M::Bixolon, "02 30 03 33", 2},
      {M::Fiscat, "01 30 30 32 3A 21 30 30 36 3A 05 30 31 3C 32 03", 1},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(TextoDeMarca(c.Marca).toStdString());
    TPar p = Iniciar(c.Marca);
    const QByteArray primera = Intercambiar(p, H(c.Cajon));
    ASSERT_FALSE(primera.isEmpty());
    EXPECT_EQ(Hexa(Intercambiar(p, H(c.Cajon))), Hexa(primera));
    ASSERT_TRUE(p.Simulador->EsperarDiario(2));
    EXPECT_EQ(p.Simulador->Modelo().AperturasCajon, c.Aperturas);
    EXPECT_EQ(p.Simulador->Ejecuciones("cajon"), c.Aperturas);
    EXPECT_EQ(p.Simulador->Diario().at(1).Repeticion, c.Aperturas == 1);
  }
}

// The same sequence number with another command is a new command (a driver that did not advance
// after three failures), executed and answered afresh.
TEST(SimuladorFiscal, LaMismaSecuenciaConOtroComandoSeEjecuta) {
  TPar p = Iniciar(M::Epson);
  EXPECT_EQ(Hexa(Intercambiar(p, H(kEstadoEpson))), Hexa(H(kRespuestaEstadoEpson)));
  EXPECT_EQ(Hexa(Intercambiar(p, H("02 21 7B 03 30 30 41 31"))),
            Hexa(H("02 21 7B 1C 30 30 38 30 1C 30 36 30 30 03 30 32 36 37")));
  EXPECT_EQ(p.Simulador->Modelo().AperturasCajon, 1);
}

// A Bixolon NAK asks for the last answer again.
TEST(SimuladorFiscal, UnNAKBixolonPideLaUltimaRespuesta) {
  TPar p = Iniciar(M::Bixolon);
  const QByteArray estado = Intercambiar(p, H(kEstadoBixolon));
  EXPECT_EQ(Hexa(Intercambiar(p, H("15"))), Hexa(estado));
  ASSERT_TRUE(p.Simulador->EsperarDiario(2));
  EXPECT_EQ(p.Simulador->Diario().at(1).Nombre, "repetir");
  EXPECT_EQ(p.Simulador->Ejecuciones("estado"), 1);
}

// The journal notes after which byte of the answer the driver's ACK came: an Epson driver that
// acknowledges after the third check character while the fourth is held back.
TEST(SimuladorFiscal, ElDiarioAnotaTrasQueByteLlegoElACK) {
  const int largo = int(H(kRespuestaEstadoEpson).size());
  struct Caso {
    QList<int> Cortes;
    int Leidos;  // bytes the test reads before it acknowledges
  };
  const Caso casos[] = {{{}, largo}, {{largo - 1}, largo - 1}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Leidos);
    TPar p = Iniciar(M::Epson);
    TFalloRespuesta f;
    f.Cortes = c.Cortes;
    f.PausaMs = 2000;  // ends early: the ACK is read while waiting
    p.Simulador->ProgramarFallo(f);
    ASSERT_TRUE(p.Extremo->Escribir(H(kEstadoEpson)));
    EXPECT_EQ(p.Extremo->Leer(c.Leidos).size(), c.Leidos);
    ASSERT_TRUE(p.Extremo->Escribir(H("06")));
    ASSERT_TRUE(p.Simulador->EsperarDiario(1));
    EXPECT_EQ(p.Simulador->Diario().front().AckTrasByte, c.Leidos);
  }
}

// The faults a test switches on change only the answer they are set for.
TEST(SimuladorFiscal, LosFallosProgramadosCambianUnaRespuesta) {
  const QByteArray normal = H(kRespuestaEstadoEpson);
  const QByteArray normal2G = H(kRespuestaEstado2G);
  struct Caso {
    const char* Nombre;
    M Marca;
    TFalloRespuesta Fallo;
    QByteArray Respuesta;
    bool Ejecutado;
  };
  auto fallo = [](auto cambio) {
    TFalloRespuesta f;
    cambio(f);
    return f;
  };
  const Caso casos[] = {
      {"silencio", M::Epson, fallo([](auto& f) { f.Silencio = true; }), {}, false},
      {"respuesta perdida", M::Epson, fallo([](auto& f) { f.RespuestaPerdida = true; }), {}, true},
      {"NAK", M::Epson, fallo([](auto& f) { f.Rechazo = H("15"); }), H("15"), false},
      {"ENQ", M::Epson, fallo([](auto& f) { f.Rechazo = H("05"); }), H("05"), false},
      {"ocupada", M::Epson, fallo([](auto& f) { f.BytesOcupado = 2; }), H("12 12") + normal, true},
      {"byte perdido", M::Epson, fallo([](auto& f) { f.ByteOmitido = 3; }), normal.left(3) + normal.mid(4), true},
      {"en trozos", M::Epson, fallo([](auto& f) {
         f.Cortes = {1, 10};
         f.PausaMs = 100;
       }),
       normal, true},
      {"demora", M::Epson, fallo([](auto& f) { f.DemoraMs = 150; }), normal, true},
      // Fiscal word 8008 chosen for this answer: it replaces 0600; sum 0552.
      {"estado elegido", M::Epson, fallo([](auto& f) { f.Ajuste.EstadoFiscal = 0x8008; }),
       H("02 21 2A 1C 30 30 38 30 1C 38 30 30 38 1C 33 30 37 31 32 33 34 35 36 37 31 1C 30 30 30 33 03 30 35 35 32"),
       true},
      // Sequence 9E answered as DE, 0x40 away; sum 01B7.
      {"secuencia ajena", M::Epson2G, fallo([](auto& f) { f.SecuenciaAjena = true; }),
       H("02 DE 00 00 1C 00 80 1C 1C 00 00 03 30 31 42 37"), true},
      {"latidos y SYN", M::Epson2G, fallo([](auto& f) {
         f.Latidos = 1;
         f.BytesSYN = 2;
       }),
       H("02 80 03 30 30 38 35 16 16") + normal2G, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TPar p = Iniciar(c.Marca);
    p.Simulador->ProgramarFallo(c.Fallo);
    EXPECT_EQ(Hexa(Intercambiar(p, H(EstadoDe(c.Marca)))), Hexa(c.Respuesta));
    ASSERT_TRUE(p.Simulador->EsperarDiario(1));
    EXPECT_EQ(p.Simulador->Diario().front().Ejecutado, c.Ejecutado);
    // The fault was for one answer: the next command (number 22, or 9F) gets the plain answer
    // under its own number, the sum one higher.
    const bool epson = c.Marca == M::Epson;
    EXPECT_EQ(Hexa(Intercambiar(p, H(epson ? "02 22 2A 1C 43 03 30 30 42 30" : "02 9F 00 01 1C 00 00 03 30 30 43 31"))),
              Hexa(epson ? H("02 22") + normal.mid(2, normal.size() - 6) + "0549"
                         : H("02 9F") + normal2G.mid(2, normal2G.size() - 6) + "0178"));
  }
}

// Chosen status bits and an open document stay on every answer until changed.
TEST(SimuladorFiscal, ElEstadoDelModeloValeParaTodasLasRespuestas) {
  TPar p = Iniciar(M::Hasar);
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.DocumentoAbierto = true; });
  // Fiscal word 1600: bit 12 (a fiscal document open) on top of 0600.
  EXPECT_TRUE(Intercambiar(p, H(kEstadoHasar))
                  .contains("\x1c"
                            "1600\x1c"));
  p.Simulador->CambiarModelo([](TEstadoModelo& m) { m.EstadoImpresora = 0x0020; });
  EXPECT_TRUE(Intercambiar(p, H("02 22 2A 03 30 30 35 31"))
                  .contains("\x1c"
                            "0020\x1c"));
}

// The plain ticket printers journal each line they receive, and the bytes left without a line
// end once the printer goes quiet (the reset and cut that close a ticket).
TEST(SimuladorFiscal, LasImpresorasDeTextoAnotanLineasYBytes) {
  for (M m : {M::COM, M::COMPOS, M::COMZPL}) {
    SCOPED_TRACE(TextoDeMarca(m).toStdString());
    TPar p = Iniciar(m);
    ASSERT_TRUE(p.Extremo->Escribir(QByteArray("GRACIAS POR SU COMPRA\r\n\nFISCALMENTE\n") + H("1B 40 1D 56 01")));
    ASSERT_TRUE(p.Simulador->EsperarDiario(4));
    const auto d = p.Simulador->Diario();
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0].Comando, "GRACIAS POR SU COMPRA");
    EXPECT_EQ(d[0].Crudo, "GRACIAS POR SU COMPRA\r\n");
    EXPECT_EQ(d[1].Comando, "");
    EXPECT_EQ(d[2].Comando, "FISCALMENTE");
    EXPECT_EQ(d[3].Nombre, "bytes");
    EXPECT_EQ(Hexa(d[3].Crudo), "1B 40 1D 56 01");
    EXPECT_TRUE(p.Extremo->LeerHastaSilencio(100).isEmpty()) << "a ticket printer answers nothing";
  }
}
