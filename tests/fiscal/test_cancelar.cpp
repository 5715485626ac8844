// Cancelling the open document on each brand, on the scripted printer: the status question, the
// cancellation the model and the open document's kind call for, the number returned, the banners
// of the plain printers, the port left closed.
#include "tests/fiscal/cierres_prueba.h"

namespace {

using namespace fiscal_prueba;
using M = TLazCFMarca;

class Cancelar : public DocumentosFiscales {
protected:
  // Runs the cancel and checks what every road shares: the progress text first, the status
  // display emptied, the cursor given back and the serial port closed.
  int Abortar() {
    const int r = driver->AbortarComprobante();
    EXPECT_EQ(visor.Textos.value(0), QStringLiteral("Abortando comprobante"));
    EXPECT_EQ(visor.Texto(), QString());
    EXPECT_EQ(visor.Cursores, 0);
    EXPECT_FALSE(driver->PuertoAbierto());
    if (driver->ComPort()) {
      EXPECT_FALSE(driver->ComPort()->EstaAbierto());
    }
    return r;
  }
  // The commands and fields of the STX frames received, "*|D" style, from the one at Desde on.
  QStringList Comandos(int Desde = 0) const {
    QStringList r;
    const QList<QByteArray> t = impresora->Tramas();
    for (qsizetype i = Desde; i < t.size(); ++i) {
      const qsizetype etx = t[i].lastIndexOf('\x03');
      QList<QByteArray> partes = t[i].mid(2, etx - 2).split(FS);
      r << QString::fromLatin1(Unir(partes, '|'));
    }
    return r;
  }
};

// An Epson status "D" answer: the fiscal word and the open document's type letter.
TRespuesta EstadoEpson(const QByteArray& Fiscal, const QByteArray& Tipo) { return Epson("*", {Tipo}, "0000", Fiscal); }

// The counters of the status "A": 105 in the field of the B tickets and invoices (5).
TRespuesta ContadoresEpson() { return Epson("*", {"0", "0", "00000105", "0", "0", "0", "0", "0", "0", "0"}); }

TEST_F(Cancelar, EpsonCancelaSegunModeloYTipo) {
  const QString ticket = QStringLiteral("D|CANCELA|00000000|C");
  const QString factura = QStringLiteral("d|CANCELA|00000000|C");
  const QString estado = QStringLiteral("*|D");
  const QString numero = QStringLiteral("*|A");
  const struct {
    const char* Modelo;
    const char* Fiscal;
    const char* Tipo;
    QStringList Comandos;
    int Resultado;
  } casos[] = {
      {"TM-U220AF", "1000", "T", {estado, factura, numero}, 105},
      {"TM-U220AF", "1000", "K", {estado, ticket, numero}, 105},
      {"TM-U220AFII", "2000", "K", {estado, ticket, numero}, 105},
      {"TM-2002AF+", "1000", "T", {estado, factura, numero}, 105},
      {"TM-2000AF+", "1000", "T", {estado, ticket, numero}, 105},
      {"TM-2000AF+", "1000", "I", {estado, factura, numero}, 105},
      {"TM-2000AF+", "1000", "K", {estado}, 0},
      // The models that number these documents themselves.
      {"TM-U950F", "1000", "K", {estado, ticket}, 31},
      {"TM-U950F", "1000", "T", {estado, factura}, 31},
      {"LX-300F", "1000", "F", {estado, factura}, 31},
      {"LX-300F+", "1000", "F", {estado, factura}, 31},
      {"LX-300F", "1000", "N", {estado, factura}, 31},
      {"LX-300F+", "1000", "T", {estado}, 0},
      // Nothing open: only the question.
      {"TM-U220AF", "0000", "T", {estado}, 0},
      {"TM-U220AF", "4000", "T", {estado}, 0},
      // A non-fiscal document: its notice, then its close.
      {"TM-U220AF", "2000", "O", {estado, "I|**ABORTADO**", "J|T"}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Modelo) + " " + c.Fiscal + " " + c.Tipo);
    Aceptando(M::cfMarcaEpson, {{"*|D", EstadoEpson(c.Fiscal, c.Tipo)}, {"*|A", ContadoresEpson()}});
    driver->SetModelo(QString::fromLatin1(c.Modelo));
    driver->SetLetraComprobante('B');
    driver->SetNumeroNoFiscal(31);
    EXPECT_EQ(Abortar(), c.Resultado);
    EXPECT_EQ(Comandos(), c.Comandos);
    const bool abierto = QByteArray(c.Fiscal) == "1000" || QByteArray(c.Fiscal) == "2000";
    EXPECT_EQ(visor.Textos.contains(QStringLiteral("Abortando...")), abierto);
    TearDown();
  }
}

TEST_F(Cancelar, EpsonCasosSinCancelacion) {
  // The TM-300 has no status question: one fixed cancel.
  Aceptando(M::cfMarcaEpson);
  driver->SetModelo(QStringLiteral("TM-300"));
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(Tramas(), QList<QByteArray>{ConSuma("\x02\x21" "D\x1C" "CANCELADO!\x1C" "0000000.00\x1C" "C\x03")});

  // A status field of three characters is a communication failure: nothing counts as open.
  Aceptando(M::cfMarcaEpson, {{"*|D", Epson("*", {"T"}, "0000", "100")}});
  driver->SetModelo(QStringLiteral("TM-U220AF"));
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(TramasHex(), QStringList{"02 21 2A 1C 44 03 30 30 42 30"});
  EXPECT_TRUE(driver->ErrorComunicacion());

  // An answer without the type letter: nothing is read, nothing cancelled.
  Aceptando(M::cfMarcaEpson, {{"*|D", Epson("*", {}, "0000", "1000")}});
  driver->SetModelo(QStringLiteral("TM-U220AF"));
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(Tramas().size(), 1);
}

// The number query of a cancel that fails would cancel again: one cancel at a time.
TEST_F(Cancelar, UnaConsultaFallidaNoVuelveACancelar) {
  Aceptando(M::cfMarcaEpson, {{"*|D", EstadoEpson("1000", "T")}, {"*|A", Epson("*", {"0"})}});
  driver->SetModelo(QStringLiteral("TM-U220AF"));
  driver->SetLetraComprobante('B');
  EXPECT_EQ(Abortar(), 0);
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(Comandos(), (QStringList{"*|D", "d|CANCELA|00000000|C", "*|A", "*|A", "*|A"}));
}

TEST_F(Cancelar, Epson2GEligeLaCancelacionPorLosBitsBajos) {
  const struct {
    QByteArray Fiscal;
    QList<QByteArray> Tramas;
    const char* StatusFiscal;
  } casos[] = {
      {Hexa("00 81"), {ConSuma("\x02\x9E*\x1C" "D\x03"), ConSuma(Hexa("02 9F 0A 07 1C 00 00 03"))}, nullptr},
      {Hexa("00 84"), {ConSuma("\x02\x9E*\x1C" "D\x03"), ConSuma(Hexa("02 9F 0A 07 1C 00 00 03"))}, nullptr},
      {Hexa("00 82"), {ConSuma("\x02\x9E*\x1C" "D\x03"), ConSuma(Hexa("02 9F 0B 07 1C 00 00 03"))}, nullptr},
      {Hexa("00 83"), {ConSuma("\x02\x9E*\x1C" "D\x03"), ConSuma(Hexa("02 9F 0D 07 1C 00 00 03"))}, nullptr},
      {Hexa("00 80"), {ConSuma("\x02\x9E*\x1C" "D\x03")}, "0080"},
      {Hexa("01 06"), {ConSuma("\x02\x9E*\x1C" "D\x03")}, "0106"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Fiscal.toHex().toStdString());
    const QByteArray fiscal = c.Fiscal;
    Aceptando(M::cfMarcaEpson2daGen, {{"*", [fiscal](char s) {
                                          const QByteArray cero(2, '\0');
                                          return RespuestaStx(s, {cero, fiscal, "", cero});
                                        }}});
    EXPECT_EQ(Abortar(), 0);
    EXPECT_EQ(Tramas(), c.Tramas);
    if (c.StatusFiscal) {
      EXPECT_EQ(driver->StatusFiscal(), QString::fromLatin1(c.StatusFiscal));
    }
    TearDown();
  }
}

TEST_F(Cancelar, HasarPorSuEstado) {
  const struct {
    const char* Nombre;
    const char* Modelo;
    TRespuesta Estado;
    char Letra;
    QStringList Comandos;
    int Resultado;
  } casos[] = {
      {"factura A abierta", "SMH/P-322F", Epson("*", {"00000012", "0", "00000077"}, "0000", "1000"), 'A',
       {"*", "D|CANCELADO|000000000.00|C|0", "*"}, 77},
      {"tique abierto", "SMH/PL-8F", Epson("*", {"00000012", "0", "00000077"}, "0000", "1000"), 'B',
       {"*", "D|CANCELADO|000000000.00|C|0", "*"}, 12},
      {"no fiscal abierto", "SMH/P-322F", Epson("*", {}, "0000", "2000"), 'B', {"*", QString::fromLatin1("\x81|0")}, 0},
      {"nada abierto", "SMH/P-322F", Epson("*", {}), 'B', {"*", "I|**ABORTADO**|0", "J"}, 0},
      {"respuesta corta", "SMH/P-322F", Stx("*\x1C" "0000"), 'B', {"*"}, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The close of the short notice is refused: the cancel still ends without an error.
    Aceptando(M::cfMarcaHasar, {{"*", c.Estado}, {"J", Epson("J", {}, "0000", "0020")}});
    driver->SetModelo(QString::fromLatin1(c.Modelo));
    driver->SetLetraComprobante(c.Letra);
    EXPECT_EQ(Abortar(), c.Resultado);
    EXPECT_EQ(Comandos(), c.Comandos);
    EXPECT_FALSE(driver->Error());
    TearDown();
  }
}

TEST_F(Cancelar, Hasar330FCancelaConSuComando) {
  Aceptando(M::cfMarcaHasar);
  driver->SetModelo(QStringLiteral("SMH/P-330F"));
  EXPECT_EQ(Abortar(), 0);
  const QList<QByteArray> tramas = Tramas();
  ASSERT_FALSE(tramas.isEmpty());
  EXPECT_EQ(tramas[0], ConSuma("\x02\x21\x98\x03"));
}

TEST_F(Cancelar, BematechYBixolonReintentanConE) {
  // Accepted: one command.
  Aceptando(M::cfMarcaBematech);
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(TramasHex(), QStringList{"02 04 00 1C 0E 2A 00"});
  EXPECT_TRUE(visor.Textos.contains(QStringLiteral("Abortando...")));
  // Refused (a non-zero ST2): then "E".
  Aceptando(M::cfMarcaBematech, {{"\x0E", Fija(Hexa("02 00 01"))}});
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(TramasHex(), (QStringList{"02 04 00 1C 0E 2A 00", "02 04 00 1C 45 61 00"}));

  Aceptando(M::cfMarcaBixolon);
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(TramasHex(), QStringList{"02 37 03 34"});
  // A Bixolon that does not answer fails its three attempts, then gets "E".
  Aceptando(M::cfMarcaBixolon, {{"7", Fija(QByteArray())}});
  driver->SetTiempos(TiemposSilencio());
  EXPECT_EQ(Abortar(), 0);
  EXPECT_EQ(TramasHex(), (QStringList{"02 37 03 34", "02 37 03 34", "02 37 03 34", "02 45 03 46"}));
}

TEST_F(Cancelar, FiscatNoRecibeNada) {
  Aceptando(M::cfMarcaFiscat);
  driver->SetImprimiendoNoFiscal(true);
  EXPECT_EQ(Abortar(), 0);
  EXPECT_TRUE(Tramas().isEmpty());
}

// A port that cannot be opened: the cancel reports it and raises nothing.
TEST_F(Cancelar, SinPuertoNoLanza) {
  Aceptando(M::cfMarcaHasar);
  driver->SetPuerto(QStringLiteral("/dev/no-existe-mostrova"));
  EXPECT_EQ(Abortar(), 0);
  EXPECT_TRUE(driver->Error());
  EXPECT_TRUE(driver->ErrorText().startsWith(QStringLiteral("No se puede abrir el COM"))) << driver->ErrorText().toStdString();
  EXPECT_TRUE(Tramas().isEmpty());
}

TEST_F(Cancelar, LasImpresorasSinMemoriaImprimenElAviso) {
  const QByteArray lineas[] = {"***************************", "** COMPROBANTE CANCELADO **",
                               "***************************"};
  const struct {
    M Marca;
    QByteArray Fin;
  } casos[] = {{M::cfMarcaCOM, "\r\n"}, {M::cfMarcaCOMZPL, "\r\n"}, {M::cfMarcaCOMPOS, "\n"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(int(c.Marca));
    Conectar(c.Marca);
    driver->SetImprimiendoNoFiscal(true);
    EXPECT_EQ(Abortar(), 0);
    QByteArray esperado;
    for (const QByteArray& l : lineas) esperado += l + c.Fin;
    EXPECT_EQ(EsperarSobrantes(esperado.size()), esperado);
    EXPECT_TRUE(Tramas().isEmpty());
    TearDown();
  }
  // Not in the middle of a printout: nothing.
  Conectar(M::cfMarcaCOMPOS);
  EXPECT_EQ(Abortar(), 0);
  EXPECT_TRUE(EsperarSobrantes(1).isEmpty());
}

TEST_F(Cancelar, ParaleloImprimeAmbosAvisos) {
  Aceptando(M::cfMarcaLPT);
  ArchivoLPT();
  EXPECT_EQ(Abortar(), 0);
  EXPECT_TRUE(LeidoLPT().isEmpty());
  driver->SetImprimiendoNoFiscal(true);
  EXPECT_EQ(Abortar(), 0);
  const QByteArray estrellas = RenglonLPT("***************************");
  EXPECT_EQ(LeidoLPT(), RenglonLPT("****************") + RenglonLPT("*** ABORTADO ***") + RenglonLPT("****************") +
                            RenglonLPT("") + RenglonLPT("") + estrellas + RenglonLPT("** COMPROBANTE CANCELADO **") +
                            estrellas);
}

}  // namespace
