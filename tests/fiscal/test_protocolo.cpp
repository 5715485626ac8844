// The wire protocol against a scripted printer on a pseudo-terminal: the frames of each brand
// byte for byte (worked out by hand), the sequence numbers, the retries and their texts, and the
// answers that arrive in pieces, late, with noise or from another exchange.
#include "tests/fiscal/driver_prueba.h"

namespace {

using M = TLazCFMarca;

// One expected frame. Secuencia is the number given to the driver, which need not be the one in
// the frame: the second-generation Epson row starts from 0x21 and expects 9E.
struct TCasoTrama {
  const char* Nombre;
  M Marca;
  QByteArray Comando;
  QList<QByteArray> Campos;
  int Secuencia;
  // Whole frame as upper-case hex pairs, check value included. In "epson estado" the bytes from 02
  // to 03 add up to 0xAF, sent as the text 00AF (30 30 41 46).
  const char* Esperada;
};

class Protocolo : public DriverFiscal {};

TEST_F(Protocolo, CadaMarcaArmaSuTramaByteAByte) {
  const QByteArray ceros(2, '\0');
  // The check value changes with the brand. Bematech sends a two-byte length that counts payload
  // plus check, then a plain sum: 1C+13=2F, low byte first. 1C goes in front unless the command
  // already starts with 1B. Bixolon XORs what follows 02: 53^31^03=61. Fiscat writes each nibble
  // as 0x30 plus its value; its length is 0x20 plus the bytes from the length through 05, so 10
  // bytes give 2A, written 30 30 32 3A.
  const TCasoTrama casos[] = {
      {"epson estado", M::cfMarcaEpson, "*", {"C"}, 0x21, "02 21 2A 1C 43 03 30 30 41 46"},
      {"epson cierre X", M::cfMarcaEpson, "9", {"X", "P"}, 0x21, "02 21 39 1C 58 1C 50 03 30 31 33 46"},
      {"epson 2G estado", M::cfMarcaEpson2daGen, Hexa("00 01"), {ceros}, 0x21, "02 9E 00 01 1C 00 00 03 30 30 43 30"},
      {"epson 2G en FF", M::cfMarcaEpson2daGen, Hexa("00 01"), {ceros}, 0xFF, "02 FF 00 01 1C 00 00 03 30 31 32 31"},
      {"hasar estado", M::cfMarcaHasar, "*", {}, 0x21, "02 21 2A 03 30 30 35 30"},
      {"bematech estado", M::cfMarcaBematech, Hexa("13"), {}, 0x21, "02 04 00 1C 13 2F 00"},
      {"bematech con ESC", M::cfMarcaBematech, Hexa("1B 13"), {}, 0x21, "02 04 00 1B 13 2E 00"},
      {"bixolon estado", M::cfMarcaBixolon, Hexa("05"), {}, 0x21, "02 05 03 06"},
      {"bixolon S1", M::cfMarcaBixolon, "S1", {}, 0x21, "02 53 31 03 61"},
      {"bixolon NAK", M::cfMarcaBixolon, Hexa("15"), {}, 0x21, "15"},
      {"fiscat estado", M::cfMarcaFiscat, NibblesFiscat("003E"), {}, 0x21,
       "01 30 30 32 3A 21 30 30 33 3E 05 30 31 3C 33 03"},
      {"fiscat cierre X", M::cfMarcaFiscat, NibblesFiscat("0045"), {"X"}, 0x21,
       "01 30 30 32 3C 21 30 30 34 35 58 09 05 30 32 31 3E 03"},
  };
  // Each row needs a fresh printer and driver, so the body calls Preparar and TearDown itself.
  // GoogleTest calls TearDown once more after the body, so it has to bear a second call. That last
  // call also cleans up when an ASSERT leaves the loop early.
  for (const TCasoTrama& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Preparar(c.Marca);
    const M marca = c.Marca;
    impresora->Responder([marca](const QByteArray& t) { return RespuestaAceptada(marca, t); });
    driver->SetSecuencia(c.Secuencia);
    Enviar(c.Comando, c.Campos);
    ASSERT_EQ(impresora->Tramas().size(), 1);
    EXPECT_EQ(impresora->Tramas().first().toHex(' ').toUpper(), QByteArray(c.Esperada));
    TearDown();
  }
}

TEST_F(Protocolo, LaSecuenciaDaLaVueltaSegunLaGeneracion) {
  struct {
    M Marca;
    int Desde;
    // Kept as char so that it compares equal to a QByteArray element. 0x9E does not fit a signed
    // char, so the braces need the explicit cast.
    char Siguiente;
  } casos[] = {{M::cfMarcaEpson, 0x7F, 0x21}, {M::cfMarcaHasar, 0x7F, 0x21}, {M::cfMarcaEpson2daGen, 0xFF, char(0x9E)},
               {M::cfMarcaEpson2daGen, 0x7F, char(0x9E)}, {M::cfMarcaEpson, 0x30, 0x31}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    SCOPED_TRACE(c.Desde);
    Preparar(c.Marca);
    const M marca = c.Marca;
    impresora->Responder([marca](const QByteArray& t) { return RespuestaAceptada(marca, t); });
    // The starting number goes out unchanged in the first frame and the wrap shows in the second.
    // First-generation numbers go from 0x7F back to 0x21. Second-generation ones restart at 0x9E,
    // both after 0xFF and after 0x7F.
    driver->SetSecuencia(c.Desde);
    Enviar("*");
    Enviar("*");
    ASSERT_EQ(impresora->Tramas().size(), 2);
    EXPECT_EQ(impresora->Tramas().at(0).at(1), char(c.Desde));
    EXPECT_EQ(impresora->Tramas().at(1).at(1), c.Siguiente);
    TearDown();
  }
}

TEST_F(Protocolo, UnaImpresoraMudaSeReintentaTresVecesConElMismoNumero) {
  for (const M marca : {M::cfMarcaEpson, M::cfMarcaHasar, M::cfMarcaBematech, M::cfMarcaBixolon, M::cfMarcaFiscat}) {
    SCOPED_TRACE(int(marca));
    Preparar(marca);
    driver->SetTiempos(TiemposSilencio());
    Enviar(marca == M::cfMarcaBematech ? Hexa("13") : QByteArray("*"));
    EXPECT_TRUE(driver->Error());
    EXPECT_EQ(driver->ErrorText(), QStringLiteral("Se reintentó muchas veces."));
    EXPECT_TRUE(driver->StatusPrint().isEmpty());
    // The text names the attempt that would come next, so three frames leave #2, #3 and #4
    // although no fourth frame is written.
    EXPECT_EQ(visor.Textos, (QStringList{"Error de comunicación, reintento #2", "Error de comunicación, reintento #3",
                                         "Error de comunicación, reintento #4"}));
    const QList<QByteArray> tramas = impresora->Tramas();
    ASSERT_EQ(tramas.size(), 3);
    // Equality of the whole frame covers the sequence number, where the brand has one, and the
    // check value computed from it.
    EXPECT_EQ(tramas.at(1), tramas.at(0));
    EXPECT_EQ(tramas.at(2), tramas.at(0));
    // The failed command does not use up its number.
    EXPECT_EQ(driver->Secuencia(), 0x21);
    TearDown();
    // TVisorGrabado keeps adding texts, and the comparison above is on the full list, so the next
    // brand must start with an empty one.
    visor = TVisorGrabado();
  }
}

TEST_F(Protocolo, LosCaracteresDeControlSeAceptanComoLlegan) {
  Preparar(M::cfMarcaEpson);
  QByteArray respuesta = RespuestaStx(0x21, {"*", "0000", "0000", "dato"});
  // Drops the four hex check digits so that ZZZZ, which is no hexadecimal value, can take their
  // place.
  respuesta.chop(4);
  impresora->ResponderSiempre(respuesta + "ZZZZ");
  Enviar("*", {"C"});
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(driver->Checksum(), QByteArray("ZZZ"));
  // The first piece holds the sequence byte and the command together ("!*"), followed by the two
  // status words and the data, which makes four.
  ASSERT_EQ(driver->DatosDeSalida().size(), 4);
  EXPECT_EQ(driver->DatosDeSalida().at(3), QByteArray("dato"));
  // The ACK goes after the third check character; the fourth is no part of the answer.
  EXPECT_EQ(driver->DatoRecibido(), QByteArray("!*\x1C" "0000\x1C" "0000\x1C" "dato"));
  EXPECT_EQ(impresora->Tramas().size(), 1);
  EXPECT_EQ(impresora->EsperarAcks(1), 1);
}

TEST_F(Protocolo, UnaRespuestaEnTrozosConOcupadoYRuidoSeArmaEntera) {
  Preparar(M::cfMarcaHasar);
  const QByteArray r = RespuestaStx(0x21, {"*", "0000", "0000", "abc"});
  // Busy bytes, a gap longer than a byte wait in the middle, the check value cut short.
  impresora->Responder([r](const QByteArray&) {
    // The first cut falls inside the first status word. The last piece starts at byte 6 and is 8
    // shorter than the answer, so the final two check digits never arrive and the driver has to
    // finish without them.
    return TRespuestaGuionada{{"\x12\x12", 0}, {r.left(6), 20}, {r.mid(6, r.size() - 8), 150}};
  });
  Enviar("*");
  EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
  ASSERT_EQ(driver->DatosDeSalida().size(), 4);
  EXPECT_EQ(driver->DatosDeSalida().at(3), QByteArray("abc"));
  EXPECT_EQ(impresora->Tramas().size(), 1);
  EXPECT_EQ(impresora->EsperarAcks(1), 1);
}

TEST_F(Protocolo, UnaRespuestaQueLlegaTrasLaGraciaNoSeReenvia) {
  for (const M marca : {M::cfMarcaHasar, M::cfMarcaBematech, M::cfMarcaBixolon}) {
    SCOPED_TRACE(int(marca));
    Preparar(marca);
    TTiemposFiscales t = TiemposSilencio();
    // Longer than the 300 ms delay set below, so the answer still falls inside the wait that
    // follows an empty read.
    t.EsperaLecturaVaciaMs = 400;
    driver->SetTiempos(t);
    // The answer comes after the grace: one empty read has already marked the attempt.
    impresora->Responder([marca](const QByteArray& trama) {
      TRespuestaGuionada r = RespuestaAceptada(marca, trama);
      r.first().EsperaMs = 300;
      return r;
    });
    Enviar(marca == M::cfMarcaHasar ? QByteArray("*") : QByteArray("S1"));
    EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
    // One frame and no retry text show that the marked attempt was taken back once the answer
    // came.
    EXPECT_EQ(impresora->Tramas().size(), 1);
    EXPECT_TRUE(visor.Textos.isEmpty()) << visor.Textos.join('|').toStdString();
    TearDown();
    visor = TVisorGrabado();
  }
}

TEST_F(Protocolo, UnRechazoSeReintentaComoErrorDeProtocolo) {
  struct {
    M Marca;
    // The refusing byte depends on the brand: 0x15 for Hasar and Bematech, 0x05 for Epson and
    // Bixolon.
    QByteArray Rechazo;
  } casos[] = {{M::cfMarcaHasar, Hexa("15")}, {M::cfMarcaEpson, Hexa("05")}, {M::cfMarcaBematech, Hexa("15")},
               {M::cfMarcaBixolon, Hexa("05")}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Preparar(c.Marca);
    const M marca = c.Marca;
    const QByteArray rechazo = c.Rechazo;
    // Shared, because the responder is a copyable callable and all its copies must advance the
    // same count.
    auto veces = std::make_shared<int>(0);
    impresora->Responder([marca, rechazo, veces](const QByteArray& t) {
      // Only the first frame is refused; the second is accepted, so the command ends without error
      // after two frames.
      return ++*veces == 1 ? TRespuestaGuionada{{rechazo, 0}} : RespuestaAceptada(marca, t);
    });
    Enviar("S1");
    EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
    EXPECT_EQ(impresora->Tramas().size(), 2);
    EXPECT_EQ(visor.Textos.value(0), QStringLiteral("Error de protocolo, reintento #2"));
    TearDown();
    visor = TVisorGrabado();
  }
}

TEST_F(Protocolo, SegundaGeneracionSinRellenoNiLatidos) {
  Preparar(M::cfMarcaEpson2daGen);
  const QByteArray ceros(2, '\0');
  // A complete frame with number 0x80 and a valid sum, 02+80+03=85, so only its number tells it
  // apart from an answer.
  const QByteArray latido = Hexa("02 80 03 30 30 38 35");
  impresora->Responder([&](const QByteArray& t) {
    QByteArray r = RespuestaStx(SecuenciaDe(t), {ceros, ceros, "", ceros, "valor"});
    // Puts two filler bytes right after the first two-byte field. If they were kept, that field
    // would grow and the status would no longer read 0000.
    r.insert(4, "\x16\x16");
    return TRespuestaGuionada{{latido + "\x16", 0}, {r, 0}};
  });
  Enviar(Hexa("00 01"), {ceros});
  EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
  ASSERT_EQ(driver->DatosDeSalida().size(), 5);
  EXPECT_EQ(driver->DatosDeSalida().at(4), QByteArray("valor"));
  EXPECT_EQ(driver->FiscalResponse(), QStringLiteral("0000"));
}

TEST_F(Protocolo, SoloLatidosEsUnaLecturaVacia) {
  Preparar(M::cfMarcaEpson2daGen);
  driver->SetTiempos(TiemposSilencio());
  // Every attempt gets a heartbeat and a filler byte but no answer, so it ends in the same three
  // frames and final text as a silent printer.
  impresora->ResponderSiempre(Hexa("02 80 03 30 30 38 35 16"));
  Enviar(Hexa("00 01"), {QByteArray(2, '\0')});
  EXPECT_EQ(driver->ErrorText(), QStringLiteral("Se reintentó muchas veces."));
  EXPECT_EQ(impresora->Tramas().size(), 3);
}

TEST_F(Protocolo, SegundaGeneracionDescartaUnaSecuenciaAjena) {
  Preparar(M::cfMarcaEpson2daGen);
  const QByteArray ceros(2, '\0');
  impresora->Responder([&](const QByteArray& t) {
    // The driver sends 9E and the answer carries 9E+0A=A8, the two numbers the log line below must
    // show.
    return TRespuestaGuionada{{RespuestaStx(char(SecuenciaDe(t) + 10), {ceros, ceros, "", ceros}), 0}};
  });
  Enviar(Hexa("00 01"), {ceros});
  EXPECT_TRUE(driver->Error());
  EXPECT_TRUE(driver->DatosDeSalida().isEmpty());
  EXPECT_TRUE(Lineas().contains("**DESCARTANDO SECUENCIA** Secuencia recibida :A8 / Secuencia enviada :9E"))
      << Lineas().join('\n').toStdString();
  // The brackets are empty because the discarded answer left no status to report.
  EXPECT_TRUE(driver->ErrorText().startsWith("Status Fiscal:  []"));
  // Not a failed attempt: the number moves on.
  EXPECT_EQ(driver->Secuencia(), 0x9F);
}

TEST_F(Protocolo, FiscatEsperaSuRespuestaDentroDeLaGracia) {
  Preparar(M::cfMarcaFiscat);
  impresora->Responder([](const QByteArray& t) {
    TRespuestaGuionada r = RespuestaAceptada(M::cfMarcaFiscat, t);
    // The waits are the ones Preparar leaves, unlike the late-answer test above, which sets its
    // own.
    r.first().EsperaMs = 300;
    return r;
  });
  Enviar(NibblesFiscat("003E"));
  EXPECT_FALSE(driver->Error()) << driver->ErrorText().toStdString();
  EXPECT_EQ(impresora->Tramas().size(), 1);
  ASSERT_GE(driver->DatosDeSalida().size(), 2);
  EXPECT_EQ(driver->DatosDeSalida().at(0), QByteArray("F1"));
}

TEST_F(Protocolo, FiscatSinTabuladorSeDivideDesdeElPrincipio) {
  Preparar(M::cfMarcaFiscat);
  // The literal is split after \x01 because A and B are hex digits and would be read as part of
  // the escape.
  impresora->ResponderSiempre(QByteArray("\x01" "AB\x04", 4) + QByteArray(6, '\0') + "\x03");
  Enviar(NibblesFiscat("003E"));
  ASSERT_EQ(driver->DatosDeSalida().size(), 1);
  // With no tab to mark where the data begins, even the leading 0x01 stays in the single piece.
  EXPECT_TRUE(driver->DatosDeSalida().at(0).startsWith("\x01" "AB"));
}

TEST_F(Protocolo, UnComandoVacioNoEscribeYVaALeer) {
  for (const M marca : {M::cfMarcaBematech, M::cfMarcaBixolon}) {
    SCOPED_TRACE(int(marca));
    Preparar(marca);
    driver->SetTiempos(TiemposSilencio());
    Enviar(QByteArray());
    EXPECT_TRUE(impresora->Tramas().isEmpty());
    EXPECT_TRUE(impresora->Sobrantes().isEmpty());
    // The send line is still logged, with nothing after the colon.
    EXPECT_TRUE(Lineas().contains("FISCAL SEND:"));
    TearDown();
  }
}

TEST_F(Protocolo, LaVentanaDeLogMuestraElIntercambio) {
  Preparar(M::cfMarcaEpson);
  impresora->ResponderSiempre(RespuestaStx(0x21, {"*", "0000", "0000"}));
  Enviar("*", {"C"});
  // The "> - " line pads to two digits and stops at 03, before the check digits. "FISCAL SEND" has
  // the whole frame without padding, so 02 shows as 2. The "< - " line leaves out the 02 and 03
  // around the answer.
  const QStringList esperadas = {
      "**ENVIANDO** Secuencia:21",
      "> - 02 21 2A 1C 43 03 ",
      "FISCAL SEND: 2 21 2A 1C 43 3 30 30 41 46",
      "DatosDeSalida[0]:!*",
      "DatosDeSalida[1]:0000",
      "DatosDeSalida[2]:0000",
      "**RECIBO** Secuencia recibida :21",
      "< - 21 2A 1C 30 30 30 30 1C 30 30 30 30 ",
  };
  QStringList vistas;
  // The receive lines are left out; the rest must match in number and order.
  for (const QString& l : Lineas())
    if (!l.startsWith("FISCAL RECV:")) vistas << l;
  EXPECT_EQ(vistas, esperadas);
}

TEST_F(Protocolo, BematechInformacionEnDecimalEmpaquetado) {
  Preparar(M::cfMarcaBematech);
  impresora->ResponderSiempre(Hexa("02 12 34"));
  QByteArray info;
  // Item 3 is packed decimal: each nibble becomes one digit, so 12 34 gives the text "1234". Item
  // 0, asked below, returns the same two bytes raw. The leading 02 is not part of either result.
  driver->RetornaInfoBematech(3, info);
  EXPECT_EQ(info, QByteArray("1234"));
  // An information answer is data, never ST1 and ST2.
  EXPECT_FALSE(driver->Error());
  driver->RetornaInfoBematech(0, info);
  EXPECT_EQ(info, Hexa("12 34"));
  ASSERT_EQ(impresora->Tramas().size(), 2);
  // The item number travels as the last payload byte: length 5 is three payload bytes plus two of
  // check, and 1C+23+03=42.
  EXPECT_EQ(impresora->Tramas().at(0).toHex(' ').toUpper(), QByteArray("02 05 00 1C 23 03 42 00"));
}

TEST_F(Protocolo, BematechAckTerminaYPurga) {
  Preparar(M::cfMarcaBematech);
  impresora->ResponderSiempre(Hexa("06"));
  Enviar(Hexa("13"));
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(driver->DatoRecibido(), Hexa("06"));
  EXPECT_TRUE(Lineas().contains("DEBUG: Bematech recibió ACK - Estado finalizado"));
  EXPECT_TRUE(Lineas().contains("DEBUG: Buffer purgado después de ACK"));
}

TEST_F(Protocolo, SinPuertoNadaSeEnvia) {
  Preparar(M::cfMarcaEpson);
  driver->SetComPort(nullptr);
  Enviar("*");
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(driver->ErrorText(), QStringLiteral("No se asignó puerto de comunicaciones."));
}

TEST_F(Protocolo, UnPuertoQueNoAbreTerminaSinReintentos) {
  Preparar(M::cfMarcaHasar);
  driver->SetPuerto("/dev/no-existe-mostrova");
  // A text set beforehand shows that a failed open leaves the message alone, neither cleared nor
  // replaced.
  driver->SetErrorText("anterior");
  Enviar("*");
  EXPECT_TRUE(driver->Error());
  EXPECT_FALSE(driver->PuertoAbierto());
  EXPECT_EQ(driver->ErrorText(), QStringLiteral("anterior"));
  EXPECT_TRUE(visor.Textos.isEmpty());
}

TEST_F(Protocolo, UnEstadoQueNoEsHexadecimalLlegaAlLlamador) {
  for (const M marca : {M::cfMarcaEpson, M::cfMarcaHasar}) {
    SCOPED_TRACE(int(marca));
    Preparar(marca);
    // G is not a hex digit, so the status word cannot be converted and the exception leaves Enviar
    // instead of becoming an error text.
    impresora->ResponderSiempre(RespuestaStx(0x21, {"*", "00G0", "0000"}));
    EXPECT_THROW(Enviar("*"), TErrorFiscal);
    TearDown();
  }
}

TEST_F(Protocolo, BixolonNombraSusNegativasEnElLog) {
  Preparar(TLazCFMarca::cfMarcaBixolon);
  impresora->ResponderSiempre(Hexa("06"));
  Enviar(Hexa("15"));
  // Sending a NAK is itself a failure the caller sees.
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(Lineas().count("**BIXOLON** NACK"), 2) << Lineas().join('\n').toStdString();
  EXPECT_TRUE(Lineas().contains("**BIXOLON** HNAK"));

  // Empties the log so that the check below sees only the second exchange.
  log.Limpiar();
  // The last byte is the XOR of those after 02: 40^40^03=03. The log line shows this answer as raw
  // Latin-1 characters, not as hex.
  impresora->ResponderSiempre(Hexa("02 40 40 03 03"));
  Enviar(Hexa("05"));
  EXPECT_FALSE(driver->Error());
  EXPECT_TRUE(Lineas().contains(QStringLiteral("**BIXOLON** NAK ") + QString::fromLatin1(Hexa("02 40 40 03 03"))))
      << Lineas().join('\n').toStdString();
}

}  // namespace
