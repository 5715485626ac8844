// The JSON fiscal printer's client against the stand-in network Hasar printer, over real HTTP on
// 127.0.0.1: the exact requests of every command, the transport's failures, the busy wait.
#include "data/reloj.h"
#include "fiscal/ImpresoraFiscal.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "platform/excepcion.h"
#include "tools/impresora-fiscal-local/http_hasar.h"

#include <gtest/gtest.h>
#include <QLocale>
#include <QMap>
#include <clocale>
#include <cstring>

namespace {

// The client is used through static calls, so its host, its read time-out and the pause function
// are shared by the whole process. The fixture points them at a fresh printer for each test and
// must undo them, or the next test would inherit them.
class Hasar2G : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(impresora.Iniciar()) << impresora.Error().toStdString();
    // The host is written as IPImpresora holds it, with its port.
    EstablecerHostImpresoraFiscal(impresora.Direccion());
    // Pauses are recorded instead of slept, so the busy tests take no real waiting time and can
    // check each length asked for. The lambda holds this fixture's address, so it must be removed
    // before the fixture dies.
    EstablecerPausa([this](int ms) { pausas.push_back(ms); });
  }
  void TearDown() override {
    RestablecerPausa();
    // One test shortens the read time-out to 300 ms; this puts it at a minute again whether or not
    // that test ran to its end.
    TImpresoraFiscal::EstablecerTiempoLecturaMs(60000);
    EstablecerHostImpresoraFiscal({});
  }
  // The last request the printer received.
  QByteArray UltimaPeticion() {
    const auto d = impresora.Servidor().Diario();
    // Empty when nothing has arrived, so a command that sent no request fails the comparison
    // instead of reading past the log.
    return d.empty() ? QByteArray() : d.back().Cuerpo;
  }

  TImpresoraHasarHttp impresora;
  // The milliseconds of each pause the client asked for, in order.
  std::vector<int> pausas;
};

// Spells out the set states as comma-separated words, for the message of a failed check.
QString Fiscal(TConjuntoEstadoFiscal c) {
  QStringList w;
  for (int i = 0; i < CantidadValoresFiscales<TEstadoFiscal>; ++i)
    if (c.Contiene(TEstadoFiscal(i))) w << PalabraFiscal(TEstadoFiscal(i));
  return w.join(',');
}

}  // namespace

// Each command's request, byte for byte, in the order a sale sends them, each executed by the strict
// printer; under the Argentine locale as under C (the suite runs both), with the program's default
// QLocale and the C library's numeric locale set to a decimal comma and left so afterwards.
TEST_F(Hasar2G, CadaComandoEscribeSuPeticionExacta) {
  // The commands run under a decimal comma on purpose. A number formatted through either locale
  // would come out as 121,0000 and break the comparison with the expected text.
  const QLocale localeAntes = QLocale();
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  // Null when the system does not have this locale, in which case the numeric locale stays as it
  // was. The result is used later just to tell the two cases apart.
  const char* numerico = std::setlocale(LC_NUMERIC, "es_AR.UTF-8");
  // Asks for the setting really in force, whether or not the change worked. It is copied into a
  // string because a later setlocale call may overwrite the text it points to.
  const std::string numericoAntes = std::setlocale(LC_NUMERIC, nullptr);

  using F = TImpresoraFiscal;
  // Filled by the two zone commands through their last argument and checked after the loop, hence
  // the capture by reference in those rows.
  QByteArray zona;
  const struct {
    const char* caso;
    std::function<void()> enviar;
    QByteArray peticion;
  } casos[] = {
      {"estado", [] { F::ConsultarEstado(); }, R"({"ConsultarEstado":{}})"},
      {"estado en espera", [] { F::ConsultarEstadoEspera(); }, R"({"ConsultarEstadoEspera":{}})"},
      {"cancelar", [] { F::Cancelar(); }, R"({"Cancelar":{}})"},
      {"cajon", [] { F::AbrirCajonDinero(); }, R"({"AbrirCajonDinero":{}})"},
      {"cliente",
       [] {
         // The quotes inside the name must arrive escaped, and the accented letters as plain
         // UTF-8. The two empty additional lines are still sent as empty strings.
         F::CargarDatosCliente("Kiosco \"El Sol\" SA", "30712345671",
                               TTiposDeResponsabilidadesCliente::rcResponsableInscripto,
                               TTiposDeDocumentoCliente::dcTipoCUIT, "Av. Ñandú 1", "Rosario", "", "");
       },
       R"({"CargarDatosCliente":{"RazonSocial":"Kiosco \"El Sol\" SA","NumeroDocumento":"30712345671",)"
       R"("ResponsabilidadIVA":"ResponsableInscripto","TipoDocumento":"TipoCUIT","Domicilio":"Av. Ñandú 1",)"
       R"("DatosAdicionales1":"Rosario","DatosAdicionales2":"","DatosAdicionales3":""}})"},
      {"abrir", [] { F::AbrirDocumento(TTiposComprobante::tcTiqueFacturaA); },
       R"({"AbrirDocumento":{"CodigoComprobante":"TiqueFacturaA"}})"},
      {"item sin codigo de producto",
       [] {
         // The quantity has nine decimals, the unit price four and the rates two, all written as
         // strings. An empty product code drops its CodigoProducto member altogether, while an
         // empty internal code is sent as an empty string.
         F::ImprimirItem("Yerba 1kg", 1, 121, TCondicionesIVA::ciGravado, 21, TModosDeMonto::mmModoSumaMonto,
                         TModosDeImpuestosInternos::miIIFijoMonto, 0, TModosDeDisplay::mdDisplayNo,
                         TModosDePrecio::mpModoPrecioBase, 1, "", "", TUnidadesMedida::umUnidad);
       },
       R"({"ImprimirItem":{"Descripcion":"Yerba 1kg","Cantidad":"1.000000000","PrecioUnitario":"121.0000",)"
       R"("CondicionIVA":"Gravado","AlicuotaIVA":"21.00","OperacionMonto":"ModoSumaMonto",)"
       R"("TipoImpuestoInterno":"IIFijoMonto","MagnitudImpuestoInterno":"0.00","Mododisplay":"DisplayNo",)"
       R"("ModoBaseTotal":"ModoPrecioBase","UnidadReferencia":1,"CodigoInterno":"","UnidadMedida":"Unidad"}})"},
      {"item con codigo y cifras largas",
       [] {
         // The quantity 0.3333333333 is rounded to nine decimals, and 123456789.125 keeps all its
         // digits and gains a zero, with no exponent. With a product code given, CodigoProducto
         // appears just before CodigoInterno.
         F::ImprimirItem("Queso", 0.3333333333, 123456789.125, TCondicionesIVA::ciGravado, 10.5,
                         TModosDeMonto::mmModoRestaMonto, TModosDeImpuestosInternos::miIIVariablePorcentual,
                         1.5, TModosDeDisplay::mdDisplaySi, TModosDePrecio::mpModoPrecioTotal, 1000,
                         "7790001", "Q1", TUnidadesMedida::umKilo);
       },
       R"({"ImprimirItem":{"Descripcion":"Queso","Cantidad":"0.333333333","PrecioUnitario":"123456789.1250",)"
       R"("CondicionIVA":"Gravado","AlicuotaIVA":"10.50","OperacionMonto":"ModoRestaMonto",)"
       R"("TipoImpuestoInterno":"IIVariablePorcentual","MagnitudImpuestoInterno":"1.50","Mododisplay":"DisplaySi",)"
       R"("ModoBaseTotal":"ModoPrecioTotal","UnidadReferencia":1000,"CodigoProducto":"7790001",)"
       R"("CodigoInterno":"Q1","UnidadMedida":"Kilo"}})"},
      {"descuento",
       [] {
         F::ImprimirDescuentoItem("PROMOCIONES", 12.5, TModosDeDisplay::mdDisplaySi, TModosDePrecio::mpModoPrecioBase);
       },
       R"({"ImprimirDescuentoItem":{"Descripcion":"PROMOCIONES","Monto":"12.50","Mododisplay":"DisplaySi",)"
       R"("ModoBaseTotal":"ModoPrecioBase"}})"},
      {"pago",
       [] {
         // The number of instalments is passed as 12 but travels as a string, unlike the line
         // number and the copies in other commands, which go as JSON numbers.
         F::ImprimirPago("Tarjeta", 1000, TModosDePago::mpPagar, TModosDeDisplay::mdDisplaySi, "Visa",
                         TTiposPago::tpTarjetaDeCredito, 12, "4567", "ref 1");
       },
       R"({"ImprimirPago":{"Descripcion":"Tarjeta","Monto":"1000.00","Operacion":"Pagar","Mododisplay":"DisplaySi",)"
       R"("DescripcionAdicional":"Visa","CodigoFormaPago":"TarjetaDeCredito","Cuotas":"12","Cupones":"4567",)"
       R"("Referencia":"ref 1"}})"},
      {"zona sin textos", [&] { F::ConfigurarZona(1, "", "T", "", "D", zona); },
       R"({"ConfigurarZona":{"NumeroLinea":1,"Estacion":"D","IdentificadorZona":"T"}})"},
      {"zona con textos", [&] { F::ConfigurarZona(2, "Régimen de transparencia", "T", "Negrita", "D", zona); },
       R"({"ConfigurarZona":{"NumeroLinea":2,"Atributos":"Negrita","Descripcion":"Régimen de transparencia",)"
       R"("Estacion":"D","IdentificadorZona":"T"}})"},
      {"cerrar", [] { F::CerrarDocumento(1, "a@b.com"); },
       R"({"CerrarDocumento":{"Copias":1,"DireccionEMail":"a@b.com"}})"},
      {"abrir generico", [] { F::AbrirDocumento(TTiposComprobante::tcGenerico); },
       R"({"AbrirDocumento":{"CodigoComprobante":"Generico"}})"},
      {"texto generico", [] { F::ImprimirTextoGenerico("MERCADO PAGO CASHOUT   $ 1.000,00"); },
       R"({"ImprimirTextoGenerico":{"Texto":"MERCADO PAGO CASHOUT   $ 1.000,00","ModoDisplay":"DisplayNo"}})"},
      {"cerrar generico", [] { F::CerrarDocumento(0, ""); }, R"({"CerrarDocumento":{"Copias":0,"DireccionEMail":""}})"},
      {"copia", [] { F::CopiarComprobante(TTiposComprobante::tcTiqueFacturaB, 120); },
       R"({"CopiarComprobante":{"CodigoComprobante":"TiqueFacturaB","NumeroComprobante":120}})"},
      {"reporte X", [] { F::CerrarJornadaFiscalX(); }, R"({"CerrarJornadaFiscal":{"Reporte":"ReporteX"}})"},
      {"reporte", [] { F::CerrarJornadaFiscal(TTipoReporte::trReporteX); },
       R"({"CerrarJornadaFiscal":{"Reporte":"ReporteX"}})"},
      {"reporte Z", [] { F::CerrarJornadaFiscalZ(); }, R"({"CerrarJornadaFiscal":{"Reporte":"ReporteZ"}})"},
  };
  // All the rows run on the same printer, so their order is part of the test: the items, discount
  // and payment need the document opened before them, the generic one opens after the fiscal one
  // closes, and the Z comes last, with nothing open. A row moved elsewhere may be refused.
  for (const auto& c : casos) {
    const int antes = impresora.Servidor().Ejecuciones();
    c.enviar();
    EXPECT_EQ(UltimaPeticion(), c.peticion) << c.caso;
    // The counter must grow by exactly one: the printer accepted the command, and it was not sent
    // and executed twice.
    EXPECT_EQ(impresora.Servidor().Ejecuciones(), antes + 1) << c.caso << ": " << impresora.Servidor().Diario().back().Respuesta.toStdString();
  }
  EXPECT_TRUE(zona.startsWith(R"({"ConfigurarZona":)")) << zona.toStdString();
  // One Z ran, after two X reports, which must not advance the Z number.
  EXPECT_EQ(impresora.Modelo().UltimoZ, 1);

  EXPECT_EQ(QLocale(), QLocale(QLocale::Spanish, QLocale::Argentina));
  // The client must neither depend on the numeric locale nor switch it for its own use and leave
  // it switched.
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), numericoAntes);
  // Without the Argentine locale installed there is no comma to look for; with it, this confirms
  // that the cases above really ran under one.
  if (numerico) {
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  }
  // Both settings belong to the whole process, so the comma must not reach the tests that follow.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(localeAntes);
}

// The decimals are fixed notation whatever the magnitude, rounded to their count, never "-0".
TEST(Hasar2GDecimales, SiempreNotacionFijaConPunto) {
  // 0.126 rounds up to 0.13 and -12.346 away from zero to -12.35. -0.001 rounds to zero and must
  // lose its sign. 1e-7 with nine decimals is written out as 0.000000100, where a general format
  // would use an exponent.
  const struct {
    double valor;
    int decimales;
    const char* texto;
  } casos[] = {
      {1, 9, "1.000000000"},         {121, 4, "121.0000"},          {21, 2, "21.00"},
      {123456789012.5, 2, "123456789012.50"}, {0.126, 2, "0.13"},  {-0.001, 2, "0.00"},
      {-12.346, 2, "-12.35"},        {1e-7, 9, "0.000000100"},
  };
  for (const auto& c : casos) EXPECT_EQ(TImpresoraFiscal::Decimal(c.valor, c.decimales), c.texto) << c.valor;
}

// The answers reach the vocabulary's accessors: the opened number, and bit 0x1000 of a refused Z.
TEST_F(Hasar2G, LasRespuestasSeLeenConLosAccesores) {
  TJsonDocumento r = TImpresoraFiscal::AbrirDocumento(TTiposComprobante::tcTiqueFacturaB);
  // The answer must be of the expected kind before its accessors are used, so the test stops here
  // if it is not.
  ASSERT_TRUE(EsRespuestaAbrirDocumento(r));
  EXPECT_EQ(NumeroComprobanteAbierto(r), 121);
  EXPECT_TRUE(EstadoFiscalAbrirDocumento(r).Contiene(TEstadoFiscal::efDocumentoFiscalAbierto));

  // The document opened above is still open, which is why the Z is refused. The answer has the
  // same shape as a successful one, so the refusal has to be read from the state bits.
  r = TImpresoraFiscal::CerrarJornadaFiscalZ();
  ASSERT_TRUE(EsRespuestaCerrarJornadaFiscalZ(r));
  EXPECT_NE(EstadoFiscalCerrarJornadaFiscalZ(r).Bits() & 0x1000, 0) << Fiscal(EstadoFiscalCerrarJornadaFiscalZ(r)).toStdString();

  // Cancelling the open document removes the obstacle, and the same command then comes back with
  // the bit clear.
  TImpresoraFiscal::Cancelar();
  r = TImpresoraFiscal::CerrarJornadaFiscalZ();
  ASSERT_TRUE(EsRespuestaCerrarJornadaFiscalZ(r));
  EXPECT_EQ(EstadoFiscalCerrarJornadaFiscalZ(r).Bits() & 0x1000, 0);
}

// A printer that refuses, holds the request past the read time-out, answers 500, an empty body or
// nothing useful: the exchange gives "{}", nothing raises, and the commands' answers lack their
// member. A body that is not JSON raises the parser's text.
TEST_F(Hasar2G, LasFallasDelTransporteDanUnaRespuestaVacia) {
  auto& s = impresora.Servidor();
  const QByteArray estado = R"({"ConsultarEstado":{}})";

  s.RechazarConexiones(true);
  EXPECT_EQ(TImpresoraFiscal::EnviarComando(estado), "{}");
  // The command turns the empty object into a document without the ConsultarEstado member, so
  // callers detect the failure by asking for that member, not by catching an exception.
  EXPECT_FALSE(EsRespuestaConsultarEstado(TImpresoraFiscal::ConsultarEstado()));
  s.RechazarConexiones(false);

  TImpresoraFiscal::EstablecerTiempoLecturaMs(300);
  // The values say whether to hold the request, which HTTP status to give and which body. Here the
  // request is held, so the client gives up after the 300 ms set above.
  s.ProgramarFallo({true, 0, {}});
  EXPECT_EQ(TImpresoraFiscal::EnviarComando(estado), "{}");
  // The held request is let go once the client has given up, before the next fault is programmed.
  s.Soltar();

  s.ProgramarFallo({false, 500, {}});
  EXPECT_EQ(TImpresoraFiscal::EnviarComando(estado), "{}");
  // A body given explicitly as empty, with no error status.
  s.ProgramarFallo({false, 0, QByteArray()});
  EXPECT_FALSE(EsRespuestaCerrarJornadaFiscalX(TImpresoraFiscal::CerrarJornadaFiscalX()));

  // Text that is not JSON is the exception to the rule: the command has to parse it and raises, so
  // callers need a handler for this case as well as the check for a missing member.
  s.ProgramarFallo({false, 0, QByteArray("<html>ocupada</html>")});
  try {
    TImpresoraFiscal::ConsultarEstado();
    ADD_FAILURE() << "a body that is not JSON was read";
  } catch (const Excepcion& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Respuesta inválida de la impresora fiscal: JSON inválido"))
        << e.what();
  }

  // A host nothing listens on.
  TImpresoraHasarHttp apagada;
  // Starting and stopping a printer yields an address that was valid a moment ago and has no
  // listener now. It must be read before the stop.
  ASSERT_TRUE(apagada.Iniciar());
  const QString direccion = apagada.Direccion();
  apagada.Detener();
  EstablecerHostImpresoraFiscal(direccion);
  EXPECT_EQ(TImpresoraFiscal::EnviarComando(estado), "{}");

  // None of the faulted requests was carried out by the printer.
  EXPECT_EQ(s.Ejecuciones(), 0);
  // A transport failure is not treated as a busy printer: the client gives up at once, without
  // pausing or polling.
  EXPECT_TRUE(pausas.empty());
}

// The exchange is a POST of JSON to /fiscal.json over HTTP/1.1, asking for JSON and keep-alive.
TEST_F(Hasar2G, LaPeticionEsUnPostJsonASuRuta) {
  ASSERT_TRUE(EsRespuestaConsultarEstado(TImpresoraFiscal::ConsultarEstado()));
  const auto d = impresora.Servidor().Diario();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].Metodo, "POST");
  EXPECT_EQ(d[0].Ruta, "/fiscal.json");
  // Header names are lowercased because HTTP ignores their case, and every value is kept in a
  // list. Comparing with a list of one then also catches a header sent twice.
  QMap<QByteArray, QList<QByteArray>> cabeceras;
  for (const auto& c : d[0].Cabeceras) cabeceras[c.first.toLower()].append(c.second);
  EXPECT_EQ(cabeceras.value("content-type"), QList<QByteArray>{"application/json"});
  EXPECT_EQ(cabeceras.value("accept"), QList<QByteArray>{"application/json"});
  EXPECT_EQ(cabeceras.value("connection"), QList<QByteArray>{"keep-alive"});
  EXPECT_FALSE(cabeceras.contains("authorization"));
  EXPECT_EQ(cabeceras.value("host"), QList<QByteArray>{impresora.Direccion().toLatin1()});
}

// A busy printer is polled with ConsultarEstadoEspera, 250 ms apart, until it answers the command.
TEST_F(Hasar2G, OcupadaTresVecesYLuegoLaRespuesta) {
  // The command itself takes the first busy answer and two polls take the others; the third poll
  // brings the real one. That makes four requests and three pauses.
  impresora.Ocupar(3);
  TJsonDocumento r = TImpresoraFiscal::AbrirDocumento(TTiposComprobante::tcTique);
  ASSERT_TRUE(EsRespuestaAbrirDocumento(r));
  // The number comes from the answer to a poll, so the wait hands back the command's own result,
  // not a status reply.
  EXPECT_EQ(NumeroComprobanteAbierto(r), 78);
  const auto d = impresora.Servidor().Diario();
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d[0].Nombre, "AbrirDocumento");
  // Starts at 1 to skip the command. Everything after it must be a poll, since sending the command
  // again could open a second document.
  for (size_t i = 1; i < d.size(); ++i) EXPECT_EQ(d[i].Cuerpo, R"({"ConsultarEstadoEspera":{}})");
  EXPECT_EQ(pausas, std::vector<int>(3, 250));
}

// Busy for ever: the wait ends at its bound, two minutes of pauses, with the last busy answer.
TEST_F(Hasar2G, OcupadaParaSiempreTerminaEnElLimite) {
  // A negative count keeps the printer busy without end.
  impresora.Ocupar(-1);
  // The raw exchange is used so that the last busy answer can be seen as it came.
  const QByteArray r = TImpresoraFiscal::EnviarComando(R"({"CerrarJornadaFiscal":{"Reporte":"ReporteZ"}})");
  EXPECT_TRUE(r.contains("\"ControladorOcupado\"")) << r.toStdString();
  // Two minutes in steps of 250 ms is 120000 / 250 = 480 polls. With the command itself the log
  // holds 481 requests.
  const size_t polls = size_t(TImpresoraFiscal::kEsperaMaximaMs / TImpresoraFiscal::kPausaEsperaMs);
  // The pauses here take no time, so reaching exactly this count shows that the limit is measured
  // in pauses asked for, not by the clock.
  EXPECT_EQ(pausas.size(), polls);
  EXPECT_EQ(impresora.Servidor().Diario().size(), polls + 1);
}
