// The driver's document counters against scripted printers over a pseudo-terminal: which counter
// each letter asks, which answer field each brand reads, how a failed Epson read ends, the
// running number of the printers without fiscal memory, and the second-generation Epson's fiscal
// day, whose count becomes the CAE of a sale saved through the real engine.
#include "tests/fiscal/consultas_prueba.h"
#include "tests/support/cobro_prueba.h"

#include "data/globales_fiscal.h"
#include "data/utabla.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"

using namespace fiscal_prueba;

namespace {

class Contadores : public ConsultasFiscales {};

// The status "A" of an Epson: a distinct number in each counter field (3, 5, 7, 11, 12).
TRespuesta EpsonContadores() {
  return Epson("*", {"00000103", "0", "00000105", "0", "00000107", "0", "0", "0", "00000111", "00000112"});
}

TEST_F(Contadores, EpsonLeeElCampoDeCadaContador) {
  const struct {
    int nCual;
    const char* Modelo;
    int Valor;
  } casos[] = {{1, "TM-U220AF", 105}, {1, "TM-300", 103}, {2, "TM-U220AF", 107}, {3, "", 111}, {4, "", 112}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nCual);
    Conectar(TLazCFMarca::cfMarcaEpson, {{"*|A", EpsonContadores()}});
    driver->SetModelo(QString::fromLatin1(c.Modelo));
    EXPECT_EQ(driver->Acumulador(c.nCual), c.Valor);
    EXPECT_EQ(driver->NumeroNoFiscal(), c.Valor);
    EXPECT_FALSE(driver->Error());
    EXPECT_EQ(TramasHex(), QStringList{"02 21 2A 1C 41 03 30 30 41 44"});
    TearDown();
  }
}

// A counter that is really 0 is a number: one query, no error, nothing cancelled. A letter C
// ticket, which the Epson status does not count, asks nothing and cancels nothing.
TEST_F(Contadores, EpsonConContadorEnCeroOLetraC) {
  Conectar(TLazCFMarca::cfMarcaEpson, {{"*|A", Epson("*", {"0", "0", "00000000", "0", "0", "0", "0", "0", "0", "0"})}});
  driver->SetLetraComprobante('B');
  EXPECT_EQ(driver->UltimoNumeroFactura(), 0);
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(Tramas().size(), 1);
  EXPECT_FALSE(Cancelo());

  driver->SetLetraComprobante('C');
  EXPECT_EQ(driver->UltimoNumeroTique(), 0);
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(Tramas().size(), 1);
  EXPECT_FALSE(Cancelo());
}

// Three answers without a readable counter: three queries, Error, and the open document cancelled.
TEST_F(Contadores, EpsonTresRespuestasIlegiblesCancelanElComprobante) {
  const struct {
    const char* Nombre;
    TRespuesta Respuesta;
  } casos[] = {{"sin el campo", Epson("*", {"0", "0"})},
               {"no numérico", Epson("*", {"0", "0", "12AB", "0", "0", "0", "0", "0", "0", "0"})},
               {"vacío", Epson("*", {"0", "0", "", "0", "0", "0", "0", "0", "0", "0"})}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    // The cancel's status answer shows nothing open.
    Conectar(TLazCFMarca::cfMarcaEpson, {{"*|A", c.Respuesta}, {"*|D", Epson("*", {"0000", "0"})}});
    driver->SetNumeroNoFiscal(77);
    EXPECT_EQ(driver->Acumulador(1), 0);
    EXPECT_TRUE(driver->Error());
    EXPECT_TRUE(Cancelo());
    EXPECT_EQ(driver->NumeroNoFiscal(), 0);
    EXPECT_EQ(TramasHex(), (QStringList{"02 21 2A 1C 41 03 30 30 41 44", "02 22 2A 1C 41 03 30 30 41 45",
                                        "02 23 2A 1C 41 03 30 30 41 46", "02 24 2A 1C 44 03 30 30 42 33"}));
    TearDown();
  }
}

// Each counter travels as the tax authority's document code; the counters only Hasar has ask
// nothing. Field 9 of the answer is the value, 0 included; without it three attempts fail.
TEST_F(Contadores, Epson2GCodigosDeDocumentoYCampoNueve) {
  const struct {
    int nCual;
    const char* Codigo;
  } casos[] = {{1, "82"},  {2, "81"},  {3, "112"},   {4, "113"},   {8, "111"},
               {9, "114"}, {10, "83"}, {5, nullptr}, {6, nullptr}, {7, nullptr}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nCual);
    Conectar(TLazCFMarca::cfMarcaEpson2daGen, {{"\x08\x30", Epson2G({"0", "0", "0", "0", "0", "00000321"})}});
    EXPECT_EQ(driver->Acumulador(c.nCual), c.Codigo ? 321 : 0);
    const auto tramas = Tramas();
    ASSERT_EQ(tramas.size(), c.Codigo ? 1 : 0);
    if (c.Codigo) {
      EXPECT_EQ(tramas[0].split(FS).value(2), QByteArray(c.Codigo) + '\x03' + tramas[0].right(4));
    }
    TearDown();
  }

  Conectar(TLazCFMarca::cfMarcaEpson2daGen, {{"\x08\x30", Epson2G({"0", "0", "0", "0", "0", "0"})}});
  EXPECT_EQ(driver->Acumulador(1), 0);
  EXPECT_FALSE(driver->Error());
  EXPECT_EQ(TramasHex(), QStringList{"02 9E 08 30 1C 00 00 1C 38 32 03 30 31 37 44"});
  EXPECT_FALSE(Cancelo());
  TearDown();

  // Exactly nine fields: no field 9.
  Conectar(TLazCFMarca::cfMarcaEpson2daGen, {{"\x08\x30", Epson2G({"0", "0", "0", "0", "0"})}, {"*", Epson2G({})}});
  EXPECT_EQ(driver->Acumulador(2), 0);
  EXPECT_TRUE(driver->Error());
  EXPECT_EQ(Tramas().size(), 4);
  EXPECT_TRUE(Cancelo());
}

TEST_F(Contadores, HasarBematechBixolonYFiscatLeenSuCampo) {
  const QByteArray st("\x00\x00", 2);
  const struct {
    const char* Nombre;
    TLazCFMarca Marca;
    TRespuestas Respuestas;
    int nCual;
    int Valor;
    QStringList Tramas;
  } casos[] = {
      {"Hasar factura B",
       TLazCFMarca::cfMarcaHasar,
       {{"*", Epson("*", {"00000012", "0", "00000034"})}},
       1,
       12,
       {"02 21 2A 03 30 30 35 30"}},
      {"Hasar otro",
       TLazCFMarca::cfMarcaHasar,
       {{"*", Epson("*", {"00000012", "0", "00000034"})}},
       6,
       34,
       {"02 21 2A 03 30 30 35 30"}},
      {"Hasar sin campo",
       TLazCFMarca::cfMarcaHasar,
       {{"*", Epson("*", {"00000012"})}},
       2,
       0,
       {"02 21 2A 03 30 30 35 30"}},
      {"Bematech factura",
       TLazCFMarca::cfMarcaBematech,
       {{"#7", Fija("\x02#37"
                    "001234"
                    "0000")}},
       1,
       1234,
       {"02 05 00 1C 23 37 76 00"}},
      {"Bematech nota",
       TLazCFMarca::cfMarcaBematech,
       {{"#\xFF", Fija("\x02#FF"
                       "000056"
                       "0000")}},
       4,
       56,
       {"02 05 00 1C 23 FF 3E 01"}},
      {"Bematech ilegible",
       TLazCFMarca::cfMarcaBematech,
       {{"#7", Fija("\x02#37"
                    "MP-4000")}},
       2,
       0,
       {"02 05 00 1C 23 37 76 00"}},
      {"Bixolon factura",
       TLazCFMarca::cfMarcaBixolon,
       {{"S1", Fija(RespuestaBixolon(Unir({"S1", "0", "41", "0", "17", "0"}, LF)))}},
       1,
       42,
       {"02 53 31 03 61"}},
      {"Bixolon nota",
       TLazCFMarca::cfMarcaBixolon,
       {{"S1", Fija(RespuestaBixolon(Unir({"S1", "0", "41", "0", "17", "0"}, LF)))}},
       3,
       18,
       {"02 53 31 03 61"}},
      {"Bixolon corta",
       TLazCFMarca::cfMarcaBixolon,
       {{"S1", Fija(RespuestaBixolon(Unir({"S1", "0", "41", "0", "17"}, LF)))}},
       1,
       0,
       {"02 53 31 03 61"}},
      {"Fiscat",
       TLazCFMarca::cfMarcaFiscat,
       {{"004<", Fiscat("004<", {"0", "0", "00000057"})}},
       1,
       57,
       {"01 30 30 32 3B 21 30 30 34 3C 09 05 30 31 3C 3C 03"}},
      {"Fiscat dos campos",
       TLazCFMarca::cfMarcaFiscat,
       {{"004<", Fiscat("004<", {"0"})}},
       1,
       -1,
       {"01 30 30 32 3B 21 30 30 34 3C 09 05 30 31 3C 3C 03"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, c.Respuestas);
    EXPECT_EQ(driver->Acumulador(c.nCual), c.Valor);
    EXPECT_EQ(driver->NumeroNoFiscal(), c.Valor);
    EXPECT_EQ(TramasHex(), c.Tramas);
    EXPECT_FALSE(Cancelo());
    TearDown();
  }
}

TEST_F(Contadores, BematechDejaSusLineasEnElLog) {
  Conectar(TLazCFMarca::cfMarcaBematech, {{"#7", Fija("\x02#37"
                                                      "001234"
                                                      "0000")}});
  EXPECT_EQ(driver->Acumulador(2), 1234);
  EXPECT_EQ(
      LineasQueEmpiezan("DEBUG: Acumulador"),
      (QStringList{"DEBUG: Acumulador Bematech - nCual=2", "DEBUG: Acumulador - Llamando RetornaInfoBematech(#$37)",
                   "DEBUG: Acumulador - RetornaInfoBematech retornó: 23333730303132333430303030"}));
}

// The letter of the open document picks the counter; a driver that opened none asks nothing.
TEST_F(Contadores, LosSelectoresPorLetraYMarca) {
  using Selector = int (TLazCFComponente::*)();
  const struct {
    const char* Nombre;
    TLazCFMarca Marca;
    Selector Consulta;
    char Letra;
    int Valor;  // with Hasar's answer: field 3 is 12, field 5 is 34
    qsizetype Tramas;
  } casos[] = {
      {"factura A", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroFactura, 'A', 34, 1},
      {"factura B", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroFactura, 'B', 12, 1},
      {"factura sin letra", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroFactura, '\0', 0, 0},
      {"tique sin letra", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroTique, '\0', 0, 0},
      {"tique M", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroTique, 'M', 0, 0},
      {"nota A", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroNotaCredito, 'A', 34, 1},
      {"nota sin letra", TLazCFMarca::cfMarcaHasar, &TLazCFComponente::UltimoNumeroNotaCredito, '\0', 34, 1},
      {"nota Fiscat", TLazCFMarca::cfMarcaFiscat, &TLazCFComponente::UltimoNumeroNotaCredito, 'A', 0, 0},
      {"factura COM", TLazCFMarca::cfMarcaCOM, &TLazCFComponente::UltimoNumeroFactura, 'A', -1, 0},
      {"tique COM", TLazCFMarca::cfMarcaCOM, &TLazCFComponente::UltimoNumeroTique, 'A', 9, 0},
      {"nota LPT", TLazCFMarca::cfMarcaLPT, &TLazCFComponente::UltimoNumeroNotaCredito, 'A', 9, 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(c.Marca, {{"*", Epson("*", {"00000012", "0", "00000034"})}});
    driver->SetLetraComprobante(c.Letra);
    (void)driver->SetDocumentoNoFiscal(9);
    EXPECT_EQ((driver.get()->*c.Consulta)(), c.Valor);
    EXPECT_EQ(Tramas().size(), c.Tramas);
    TearDown();
  }
}

TEST_F(Contadores, NumeroDeLasImpresorasSinMemoriaFiscal) {
  const struct {
    TLazCFMarca Marca;
    bool Guarda;
  } casos[] = {{TLazCFMarca::cfMarcaCOMPOS, true},
               {TLazCFMarca::cfMarcaNinguna, true},
               {TLazCFMarca::cfMarcaLx, true},
               {TLazCFMarca::cfMarcaHasar, false},
               {TLazCFMarca::cfMarcaOtros, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.Marca));
    TLazCFComponente cf;
    cf.SetMarca(c.Marca);
    EXPECT_EQ(cf.SetDocumentoNoFiscal(25), c.Guarda);
    EXPECT_EQ(cf.NumeroNoFiscal(), c.Guarda ? 25 : 0);
    if (c.Guarda) {
      EXPECT_EQ(cf.UltimoNumeroTique(), 25);
    }
  }
}

// The fiscal day answers its count in field 7 and, in field 8, whether the last Z is older than a
// day; a day that numbered nothing yet answers 0, one query. No field 7: three, Error, and nothing
// cancelled.
TEST_F(Contadores, JornadaFiscalEpson2G) {
  const struct {
    const char* Nombre;
    QList<QByteArray> Datos;
    int Valor;
    bool Sin24hs;
    bool Error;
    qsizetype Tramas;
  } casos[] = {{"con Z vencida", {"0", "0", "0", "00000041", " s "}, 41, true, false, 1},
               {"al día", {"0", "0", "0", "00000041", "N"}, 41, false, false, 1},
               {"sin documentos", {"0", "0", "0", "00000000", "N"}, 0, false, false, 1},
               {"sin campo 8", {"0", "0", "0", "00000041"}, 41, false, false, 1},
               {"sin campo 7", {"0", "0", "0"}, 0, false, true, 3}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    Conectar(TLazCFMarca::cfMarcaEpson2daGen, {{"\x08\x0A", Epson2G(c.Datos)}});
    EXPECT_EQ(driver->ConsultarJornadaFiscal(), c.Valor);
    EXPECT_EQ(driver->SinCierreZ24hs(), c.Sin24hs);
    EXPECT_EQ(driver->Error(), c.Error);
    EXPECT_EQ(driver->NumeroNoFiscal(), c.Valor);
    EXPECT_EQ(Tramas().size(), c.Tramas);
    EXPECT_FALSE(Cancelo());
    TearDown();
  }
  // Any other brand asks nothing.
  Conectar(TLazCFMarca::cfMarcaHasar);
  EXPECT_EQ(driver->ConsultarJornadaFiscal(), 0);
  EXPECT_TRUE(Tramas().empty());
}

// The count the start-up read is the CAE the sale save stores (the next document's number).
class ContadorComoCAE : public EntornoCobro {};

TEST_F(ContadorComoCAE, LaJornadaDelInitEsElCAEDeLaVenta) {
  AgregarRenglon(QStringLiteral("100"), Currency(2));
  const TRespuestas respuestas{{QByteArray("\x00\x01", 2), Epson2G({})},
                               {"\x05\x07", Epson2G({"EMPRESA", "RESPONSABLE INSCRIPTO", "30712345679", "00003"})},
                               {"\x08\x0A", Epson2G({"0", "0", "0", "00000041", "S"})}};
  TImpresoraGuionada impresora(TLazCFMarca::cfMarcaEpson2daGen);
  ASSERT_TRUE(impresora.Valida());
  impresora.Responder([respuestas](const QByteArray& Trama) {
    const auto r = respuestas.find(ClaveDe(TLazCFMarca::cfMarcaEpson2daGen, Trama));
    return r == respuestas.end() ? TRespuestaGuionada{} : TRespuestaGuionada{{r->second(Trama.at(1)), 0}};
  });
  TLazCFComponente cf;
  cf.SetTiempos(TiemposPrueba());
  cf.SetMarca(TLazCFMarca::cfMarcaEpson2daGen);
  cf.SetPuerto(impresora.Puerto());
  QString mensaje;
  ASSERT_TRUE(cf.Init(mensaje)) << cf.ErrorText().toStdString();
  EXPECT_EQ(cf.ContadorDocumentos(), 41);
  EXPECT_TRUE(cf.SinCierreZ24hs());
  EXPECT_EQ(cf.PtoVta(), 3);

  InstalarDriverImpresoraFiscal(&cf);
  iTipo = 2;
  auto m = NuevoMotor();
  Guardar(*m);
  InstalarDriverImpresoraFiscal(nullptr);
  EXPECT_EQ(Valor(QStringLiteral("SELECT cae FROM Ventas WHERE id = ") + QuotedStr(m->IdVenta)).toString(),
            QStringLiteral("42"));
}

}  // namespace
