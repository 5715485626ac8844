// The driver's start-up against a scripted printer of each brand over a pseudo-terminal: the
// frames it sends (worked out by hand), and the model, registration number, tax number and point
// of sale it reads back.
#include "tests/fiscal/consultas_prueba.h"

using namespace fiscal_prueba;

namespace {

class Identificacion : public ConsultasFiscales {};

struct TCasoInit {
  const char* Nombre;
  TLazCFMarca Marca;
  std::function<TRespuestas()> Respuestas;
  QStringList Tramas;
  QString Modelo, NroRegistro, Cuit;
  int PtoVta;
  QStringList Alicuotas;
};

// 16 Bematech rates of two packed-decimal bytes: 21.00, 10.50 and fourteen empty ones.
QByteArray TasasBematech() { return Hexa("21 00 10 50") + QByteArray(28, '\0'); }

std::vector<TCasoInit> CasosInit() {
  const QByteArray cero("\x00\x00", 2);
  return {
      {"Epson",
       TLazCFMarca::cfMarcaEpson,
       [] {
         return TRespuestas{{"*|C", Epson("*", {"30712345679", "0004"})},
                            {"*|N", Epson("*", {"0", "0", "0", "0", "0", "0", "PEL0012345"})}};
       },
       {"02 21 2A 1C 43 03 30 30 41 46", "02 22 2A 1C 4E 03 30 30 42 42", "02 23 2A 1C 43 03 30 30 42 31"},
       "TM-U220AF",
       "PEL0012345",
       "30712345679",
       4,
       {}},
      {"Epson2G",
       TLazCFMarca::cfMarcaEpson2daGen,
       [] {
         return TRespuestas{{QByteArray("\x00\x01", 2), Epson2G({})},
                            {"\x05\x07", Epson2G({"EMPRESA", "RESPONSABLE INSCRIPTO", "30712345679", "00005"})},
                            {"\x08\x0A", Epson2G({"0", "0", "0", "00000041", "N"})}};
       },
       {"02 9E 00 01 1C 00 00 03 30 30 43 30", "02 9F 05 07 1C 00 00 03 30 30 43 43",
        "02 A0 08 0A 1C 00 00 1C 38 32 03 30 31 35 39"},
       "(no detectado)",
       "(no detectado)",
       "30712345679",
       5,
       {}},
      {"Hasar",
       TLazCFMarca::cfMarcaHasar,
       [] {
         return TRespuestas{
             {"*", Epson("*", {"00000012", "0", "00000034"})},
             {"\x7F", Epson("\x7F", {"HASAR SMH/P-330F V01.00", "1.00"})},
             {"s", Epson("s", {"30712345679", "RESPONSABLE INSCRIPTO", "ABC0012345", "1", "0002", "I"})}};
       },
       {"02 21 2A 03 30 30 35 30", "02 22 7F 03 30 30 41 36", "02 23 73 03 30 30 39 42"},
       "SMH/P-330F",
       "ABC0012345",
       "30712345679",
       2,
       {}},
      {"Bematech",
       TLazCFMarca::cfMarcaBematech,
       [cero] {
         return TRespuestas{{"\x13", Fija(QByteArray("\x02") + cero)},
                            {"#<", Fija("\x02MP-4000 TH FI")},
                            {QByteArray("#\x00", 2), Fija("\x02 BE0100000000000000003 ")},
                            {"#*", Fija("\x02"
                                        "20123456786")},
                            {"\x1A", Fija(QByteArray("\x02") + TasasBematech() + cero)}};
       },
       {"02 04 00 1C 13 2F 00", "02 05 00 1C 23 3C 7B 00", "02 05 00 1C 23 00 3F 00", "02 05 00 1C 23 2A 69 00",
        "02 04 00 1C 1A 36 00"},
       "MP-4000 TH FI",
       "BE0100000000000000003",
       "20123456786",
       3,
       {"00.00", "21.00", "10.50"}},
      {"Bixolon",
       TLazCFMarca::cfMarcaBixolon,
       [] {
         return TRespuestas{{"\x05", Fija(RespuestaBixolon("\x40\x40"))},
                            {"SV", Fija(RespuestaBixolon("SRP-812"
                                                         "\n"
                                                         "V1"))},
                            {"S5", Fija(RespuestaBixolon("S5J-12345678-9\nX\nZ1F0000007\nA"))},
                            {"S3", Fija(RespuestaBixolon("S3X2100\nT1050\nT2700"))}};
       },
       {"02 05 03 06", "02 53 56 03 06", "02 53 35 03 65", "02 53 33 03 63"},
       "SRP-812",
       "Z1F0000007",
       "J-12345678-9",
       7,
       {"00.00", "21.00", "10.50", "27.00"}},
      {"Fiscat",
       TLazCFMarca::cfMarcaFiscat,
       [] {
         return TRespuestas{{"003>", Fiscat("003>", {})}};
       },
       {"01 30 30 32 3A 21 30 30 33 3E 05 30 31 3C 33 03"},
       "FISCAT",
       "(no detectado)",
       "00000000000",
       0,
       {}},
  };
}

TEST_F(Identificacion, InitIdentificaCadaMarca) {
  for (const TCasoInit& c : CasosInit()) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, c.Respuestas());
    QString mensaje = QStringLiteral("sin tocar");
    EXPECT_TRUE(driver->Init(mensaje)) << driver->ErrorText().toStdString();
    EXPECT_EQ(mensaje, QStringLiteral("sin tocar"));
    EXPECT_EQ(TramasHex(), c.Tramas);
    EXPECT_EQ(driver->Modelo(), c.Modelo);
    EXPECT_EQ(driver->NroRegistro(), c.NroRegistro);
    EXPECT_EQ(driver->Cuit(), c.Cuit);
    EXPECT_EQ(driver->PtoVta(), c.PtoVta);
    EXPECT_EQ(driver->Alicuotas(), c.Alicuotas);
    EXPECT_TRUE(driver->Inicializado());
    EXPECT_TRUE(visor.Textos.contains(QStringLiteral("Tomando estado")));
    EXPECT_TRUE(visor.Textos.contains(QStringLiteral("Tomando datos del contribuyente")));
    EXPECT_EQ(visor.Cursores, 0);
    TearDown();
  }
}

// The model a registration number's firmware code names; an unknown code leaves the model unknown.
TEST_F(Identificacion, ModeloEpsonPorCodigoDeFirmware) {
  const struct {
    const char* Registro;
    const char* Modelo;
  } casos[] = {{"PEL0012345", "TM-U220AF"}, {"PEO0000001", "TM-U220AFII"},    {"PEA0000001", "TM-300"},
               {"PEI9999999", "LX-300F+"},  {"PEZ0000001", "(no detectado)"}, {"", "(no detectado)"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Registro);
    Conectar(TLazCFMarca::cfMarcaEpson, {{"*|C", Epson("*", {"30712345679", "0004"})},
                                         {"*|N", Epson("*", {"0", "0", "0", "0", "0", "0", c.Registro})}});
    QString mensaje;
    (void)driver->Init(mensaje);
    EXPECT_EQ(driver->Modelo(), QString::fromLatin1(c.Modelo));
    EXPECT_EQ(driver->NroRegistro(), QString::fromLatin1(*c.Registro ? c.Registro : ""));
    TearDown();
  }
}

// Field 3 of the initial-data answer against the model texts, each over its own length; the
// registration number "HHD…" of the taxpayer query overrides whatever matched.
TEST_F(Identificacion, ModeloHasarPorTextoYRegistroHHD) {
  const struct {
    const char* Texto;
    const char* Registro;
    const char* Modelo;
  } casos[] = {
      {"HASAR SMH/P-330F V01.02", "ABC0012345", "SMH/P-330F"}, {"SMH/P-715F v3", "ABC0012345", "SMH/P-715F"},
      {"HASAR SMH/P-PR5F", "ABC0012345", "SMH/P-PR5F"},        {"HASAR SMH/PL-8F", "ABC0012345", "SMH/PL-8F"},
      {"HASAR SMH/P-322", "ABC0012345", "(no detectado)"},     {"HASAR SMH/P-330F", "HHD0001234", "SMH/P-PR4F"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    Conectar(TLazCFMarca::cfMarcaHasar,
             {{"*", Epson("*", {})},
              {"\x7F", Epson("\x7F", {c.Texto})},
              {"s", Epson("s", {"30712345679", "RESPONSABLE INSCRIPTO", c.Registro, "1", "0002", "I"})}});
    QString mensaje;
    EXPECT_TRUE(driver->Init(mensaje));
    EXPECT_EQ(driver->Modelo(), QString::fromLatin1(c.Modelo));
    TearDown();
  }
}

// An initial-data answer without field 3 is followed by a plain status request.
TEST_F(Identificacion, HasarSinTextoDeModeloPideEstado) {
  Conectar(TLazCFMarca::cfMarcaHasar, {{"*", Epson("*", {})},
                                       {"\x7F", Epson("\x7F", {})},
                                       {"s", Epson("s", {"30712345679", "RI", "ABC0012345", "1", "0002", "I"})}});
  QString mensaje;
  EXPECT_TRUE(driver->Init(mensaje));
  EXPECT_EQ(Tramas(1), (QStringList{"02 22 7F 03 30 30 41 36", "02 23 2A 03 30 30 35 32", "02 24 73 03 30 30 39 43"}));
  EXPECT_EQ(driver->Modelo(), QStringLiteral("(no detectado)"));
}

// A printer that refuses the taxpayer query once is asked again at the next start-up, and once
// read the values are not asked for again while the model is identified every time.
TEST_F(Identificacion, HasarRechazaDatosDelContribuyenteYLosDaAlSiguienteInit) {
  Conectar(
      TLazCFMarca::cfMarcaHasar,
      {{"*", Epson("*", {})}, {"\x7F", Epson("\x7F", {"HASAR SMH/P-330F"})}, {"s", Epson("s", {}, "0000", "8008")}});
  QString mensaje;
  EXPECT_FALSE(driver->Init(mensaje));
  EXPECT_EQ(driver->Cuit(), QStringLiteral("-1"));
  EXPECT_EQ(driver->PtoVta(), -1);
  EXPECT_FALSE(driver->Inicializado());
  EXPECT_EQ(LineasQueEmpiezan("DEBUG: Init falló"),
            QStringList{QStringLiteral("DEBUG: Init falló - FError=True, FCuit=-1, FPtoVta=-1")});

  Responder("s", Epson("s", {"30712345679", "RESPONSABLE INSCRIPTO", "ABC0012345", "1", "0002", "I"}));
  const int antes = static_cast<int>(Tramas().size());
  EXPECT_TRUE(driver->Init(mensaje)) << driver->ErrorText().toStdString();
  EXPECT_EQ(driver->Cuit(), QStringLiteral("30712345679"));
  EXPECT_EQ(driver->PtoVta(), 2);
  EXPECT_EQ(Tramas(antes).size(), 3);
  EXPECT_TRUE(Tramas(antes).last().startsWith("02 ") && Tramas(antes).last().mid(6, 2) == "73");

  const int despues = static_cast<int>(Tramas().size());
  EXPECT_TRUE(driver->Init(mensaje));
  const QStringList tercera = Tramas(despues);
  ASSERT_EQ(tercera.size(), 2);
  EXPECT_EQ(tercera[1].mid(6, 2), QStringLiteral("7F"));
  EXPECT_EQ(driver->Modelo(), QStringLiteral("SMH/P-330F"));
}

// Two models refuse the query on a working printer: their tax number becomes empty.
TEST_F(Identificacion, HasarQueRechazaSegunModelo) {
  const struct {
    const char* Texto;
    const char* Cuit;
  } casos[] = {{"SMH/P-715F", ""}, {"HASAR SMH/P-PR5F", ""}, {"HASAR SMH/P-322F", "-1"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Texto);
    Conectar(TLazCFMarca::cfMarcaHasar,
             {{"*", Epson("*", {})}, {"\x7F", Epson("\x7F", {c.Texto})}, {"s", Epson("s", {}, "0000", "8001")}});
    QString mensaje;
    EXPECT_FALSE(driver->Init(mensaje));
    EXPECT_EQ(driver->Cuit(), QString::fromLatin1(c.Cuit));
    EXPECT_EQ(driver->PtoVta(), -1);
    TearDown();
  }
}

// A point of sale that is not a number fails the start-up with the conversion's message.
TEST_F(Identificacion, EpsonConPuntoDeVentaNoNumerico) {
  Conectar(TLazCFMarca::cfMarcaEpson,
           {{"*|C", Epson("*", {"30712345679", "00X4"})}, {"*|N", Epson("*", {"0", "0", "0", "0", "0", "0", "PEL1"})}});
  QString mensaje;
  EXPECT_FALSE(driver->Init(mensaje));
  EXPECT_TRUE(mensaje.contains(QStringLiteral("00X4"))) << mensaje.toStdString();
  EXPECT_EQ(LineasQueEmpiezan("DEBUG: Error en Init: "), QStringList{"DEBUG: Error en Init: " + mensaje});
  // The failure left the query midway: the busy cursor came back all the same.
  EXPECT_EQ(visor.Cursores, 0);
}

// The registration number's last five characters are the point of sale; a short one gives 1, a
// failed tax-number query the initial values and point of sale 1. Every step leaves its log line.
TEST_F(Identificacion, BematechPuntoDeVentaYLineasDelLog) {
  const QByteArray st("\x00\x00", 2);
  const struct {
    const char* Registro;
    QByteArray RespuestaCuit;
    int PtoVta;
    const char* Cuit;
  } casos[] = {{"BE01000000000005",
                "\x02"
                "20123456786",
                5, "20123456786"},
               {"BE01",
                "\x02"
                "20123456786",
                1, "20123456786"},
               {"BE01000000000005", "\x15", 1, "99999999999"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Registro);
    Conectar(TLazCFMarca::cfMarcaBematech, {{"\x13", Fija("\x02" + st)},
                                            {"#<", Fija("\x02MP-4000")},
                                            {QByteArray("#\x00", 2), Fija(QByteArray("\x02") + c.Registro)},
                                            {"#*", Fija(c.RespuestaCuit)},
                                            {"\x1A", Fija("\x06")}});
    QString mensaje;
    (void)driver->Init(mensaje);
    EXPECT_EQ(driver->PtoVta(), c.PtoVta);
    EXPECT_EQ(driver->Cuit(), QString::fromLatin1(c.Cuit));
    TearDown();
  }

  Conectar(TLazCFMarca::cfMarcaBematech, {{"\x13", Fija("\x02" + st)},
                                          {"#<", Fija("\x02MP-4000")},
                                          {QByteArray("#\x00", 2), Fija("\x02"
                                                                        "BE01000000000005")},
                                          {"#*", Fija("\x02"
                                                      "20123456786")},
                                          {"\x1A", Fija("\x06")}});
  QString mensaje;
  EXPECT_TRUE(driver->Init(mensaje));
  QStringList esperadas = {
      "DEBUG: Init Bematech - Iniciando obtención de datos",
      "DEBUG: Enviando comando #$23#$00 para obtener NroRegistro",
      "DEBUG: NroRegistro desde DatoRecibido: BE01000000000005",
      "DEBUG: PtoVta extraído: 5",
      "DEBUG: Enviando comando #$23#$2A para obtener CUIT",
      "DEBUG: CUIT desde DatoRecibido: 20123456786",
      "DEBUG: Cargando alícuotas...",
      "DEBUG: CargaAlicuotas Bematech iniciando",
      "DEBUG: Enviando comando #$1A para obtener alícuotas",
      "DEBUG: DatoRecibido length: 1",
      "DEBUG: BytesRecibidos length: 0",
      "DEBUG: Solo se recibió ACK, cargando alícuotas por defecto",
      "DEBUG: CargaAlicuotas completado, total: 6",
      "DEBUG: Init Bematech completado",
  };
  QStringList propias;
  for (const QString& l : log.Lineas())
    if (l.startsWith("DEBUG: ") && !l.startsWith("DEBUG: Bematech recibió ACK") &&
        !l.startsWith("DEBUG: Buffer purgado"))
      propias << l;
  EXPECT_EQ(propias, esperadas);
  EXPECT_EQ(driver->Alicuotas(), (QStringList{"00.00", "10.50", "21.00", "27.00", "05.00", "02.50"}));

  // The values read, a second start-up asks only the status, the model and the rates (already
  // loaded: nothing sent for them).
  const int antes = static_cast<int>(Tramas().size());
  EXPECT_TRUE(driver->Init(mensaje));
  EXPECT_EQ(Tramas(antes), (QStringList{"02 04 00 1C 13 2F 00", "02 05 00 1C 23 3C 7B 00"}));
}

// A Fiscat printer's status fails: the start-up stops after it, nothing else is asked.
TEST_F(Identificacion, FiscatSinEstadoNoSigue) {
  Conectar(TLazCFMarca::cfMarcaFiscat);
  driver->SetTiempos(TiemposSilencio());
  QString mensaje;
  EXPECT_FALSE(driver->Init(mensaje));
  EXPECT_FALSE(mensaje.isEmpty());
  EXPECT_EQ(driver->Cuit(), QStringLiteral("99999999999"));
  EXPECT_EQ(driver->PtoVta(), -1);
  for (const QString& t : TramasHex()) EXPECT_EQ(t, QStringLiteral("01 30 30 32 3A 21 30 30 33 3E 05 30 31 3C 33 03"));
}

}  // namespace
