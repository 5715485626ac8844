// The SiTef connector and its service over the scripted library: the library's absence and a file
// that does not load (through the real QLibrary loader) as kept load errors and not-available
// errors of every operation; the names found and missing; the presence check's three answers;
// the dialogue loop handing answers and the continue flag back, paced through the pause seam;
// and the service publishing the connector only once configured.
#include "payments/sitef/uclisitef.h"
#include "platform/excepcion.h"
#include "settings/uproveedorespago.h"
#include "tests/payments/sitef/libreria_guion.h"
#include "tests/support/candado_programa.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The text an operation raised; empty when it raised nothing.
QString Error(const std::function<void()>& f) {
  // Returning the text instead of letting it escape lets one comparison cover both outcomes, since
  // a null QString equals an empty one. An exception whose text is empty would therefore look like
  // success, and one not derived from std::exception still escapes to the test runner.
  try {
    f();
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

// Gives each test its own temporary folder for the library file and records the connector's pauses
// instead of waiting. The loader, the pause, the service and the published connector outlive a
// test, so TearDown puts them back even when an ASSERT ends the test early.
class CliSiTef : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    carpeta = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(carpeta->isValid());
    // The recorder captures the fixture, so it must be taken out of the pause seam before the
    // fixture is destroyed; TearDown does that first.
    EstablecerPausa([this](int ms) { pausas << ms; });
  }
  void TearDown() override {
    RestablecerPausa();
    InstalarCargadorCliSiTef({});
    DetenerServicioCliSiTef();
    AsignarConectorCliSiTef(nullptr);
    EntornoDatos::TearDown();
  }
  // Ends in a separator because the library's name is appended to it directly.
  QString Carpeta() const { return carpeta->path() + QLatin1Char('/'); }
  QStringList Log() const { return m_canal[0]->Textos(); }

  std::unique_ptr<QTemporaryDir> carpeta;
  QList<int> pausas;
};

// Every operation of a connector whose library is not there, with the function it names.
void EsperarNoDisponibles(TCliSiTefConnectorReal& c) {
  // A handler that does nothing, so that the start cannot fail for want of one, which raises a
  // different text.
  c.OnCliSiTef = [](int, int, short, short, const QString&, QString&, int&) {};
  // The name expected is that of the library function found missing first, which is not always the
  // operation's own: confirming (1) prints before it finalizes and so names ImprimePOS, while
  // undoing (0) names FinalizaFuncaoSiTefInterativo.
  const struct {
    const char* Funcion;
    std::function<void()> Llamada;
  } casos[] = {
      {"ConfiguraIntSiTefInterativoEx", [&] { c.ConfiguraIntSiTefInterativoEx("s", "c", "t", "p"); }},
      {"IniciaFuncaoSiTefInterativo", [&] { c.IniciaFuncaoSiTefInterativo(2, "1,00", "", "", "", "", ""); }},
      {"ImprimePOS", [&] { c.FinalizaFuncaoSiTefInterativo(1, "", "", "", ""); }},
      {"FinalizaFuncaoSiTefInterativo", [&] { c.FinalizaFuncaoSiTefInterativo(0, "", "", "", ""); }},
      {"ImprimePOS", [&] { c.ImprimePOS("x", ""); }},
      {"EnviaInformacoesSiTef", [&] { c.EnviaInformacoesSiTef("x", ""); }},
      {"VerificaPresencaPinPad", [&] { c.PinPadReal().VerificarPresencia(); }},
      {"EscreveMensagemPinPad", [&] { c.PinPadReal().EscribirMensaje("x", false); }},
      {"EscreveMensagemPermanentePinPad", [&] { c.PinPadReal().EscribirMensaje("x", true); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Funcion);
    EXPECT_EQ(Error(caso.Llamada), QLatin1String(caso.Funcion) + QStringLiteral(" no dispobible en ") + c.RutaLibreria);
  }
  // The same question that raised through VerificarPresencia above is answered here with a plain
  // false.
  EXPECT_FALSE(c.PinPad()->IsPresent()) << "the settings and payment windows get no PIN pad, not an error";
  // The overload with one argument reports failure as -1, whereas the one with two arguments
  // raised in the list above.
  EXPECT_EQ(c.EnviaInformacoesSiTef(QStringLiteral("{}")), -1) << "the mall report is not sent";
}

}  // namespace

TEST_F(CliSiTef, SinLibreriaOConUnArchivoQueNoCargaCadaOperacionDiceQueNoEstaDisponible) {
  {
    TCliSiTefConnectorReal c(carpeta->path());  // without the trailing separator
    EXPECT_EQ(c.RutaLibreria, Carpeta() + QStringLiteral("CliSiTef32I.dll"));
    EXPECT_FALSE(c.Cargada());
    EXPECT_EQ(c.ErrorCarga, QStringLiteral("No existe la libreria en ") + c.RutaLibreria);
    EXPECT_EQ(c.Faltantes.size(), FuncionesCliSiTef().size());
    EXPECT_TRUE(c.Disponibles.isEmpty());
    EsperarNoDisponibles(c);
  }
  // A file that is no library of this platform, through the program's own loader.
  QFile f(Carpeta() + kLibreriaCliSiTef);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("MZ\x90\0 not a library of this platform");
  f.close();
  {
    // With a file in place the connector gets past the existence check, so ErrorCarga carries
    // another text; the operations must still raise the same one as without a file.
    TCliSiTefConnectorReal c(Carpeta());
    EXPECT_FALSE(c.Cargada());
    EXPECT_EQ(c.ErrorCarga, QStringLiteral("No se puede cargar la libreria ") + c.RutaLibreria);
    EsperarNoDisponibles(c);
  }
  const QStringList log = Log();
  // Two connectors failed to load above, hence at least two lines.
  EXPECT_TRUE(log.filter(QStringLiteral("CliSiTef: ")).size() >= 2) << log.join('\n').toStdString();
}

TEST_F(CliSiTef, LasFuncionesQueLaLibreriaNoExportaQuedanFaltantesYOrdenadas) {
  TInstalacionGuionCliSiTef guion(Carpeta());
  guion.Guion->Ausentes = {QStringLiteral("LeTrilha3"), QStringLiteral("ImprimePOS"), QStringLiteral("AbrePinPad")};
  TCliSiTefConnectorReal c(Carpeta());
  EXPECT_TRUE(c.Cargada());
  EXPECT_TRUE(c.ErrorCarga.isEmpty());
  // The absent names were given in a set, which has no order, so the alphabetical order seen here
  // is the connector's doing.
  EXPECT_EQ(c.Faltantes, (QStringList{"AbrePinPad", "ImprimePOS", "LeTrilha3"}));
  // Each known name lands in one list or the other: 44 names less the 3 absent leave 41.
  EXPECT_EQ(c.Disponibles.size(), FuncionesCliSiTef().size() - 3);
  QStringList ordenadas = c.Disponibles;
  ordenadas.sort();
  EXPECT_EQ(c.Disponibles, ordenadas);
  // Pins the size of the connector's table of names; adding or removing a function there means
  // changing both counts here.
  EXPECT_EQ(FuncionesCliSiTef().size(), 44);
  EXPECT_EQ(QSet<QString>(FuncionesCliSiTef().begin(), FuncionesCliSiTef().end()).size(), 44) << "no name twice";
  EXPECT_EQ(Error([&] { c.ImprimePOS("x", ""); }), QStringLiteral("ImprimePOS no dispobible en ") + c.RutaLibreria);
  // Confirming prints "Aprobado" first: without the printer function nothing is confirmed.
  EXPECT_EQ(Error([&] { c.FinalizaFuncaoSiTefInterativo(1, "c", "f", "h", ""); }),
            QStringLiteral("ImprimePOS no dispobible en ") + c.RutaLibreria);
  EXPECT_TRUE(guion.Guion->LlamadasDe(QStringLiteral("Finaliza")).isEmpty());
  EXPECT_EQ(c.ConfiguraIntSiTefInterativoEx("10.0.0.1", "00000000", "SE000001", "[CUIT=1;]"), 0);
  // The caller passes four texts; the 0 in the fourth field is the reserved argument, which the
  // connector fills in itself.
  EXPECT_EQ(guion.Guion->Llamadas.last(), QStringLiteral("Configura 10.0.0.1|00000000|SE000001|0|[CUIT=1;]"));
}

TEST_F(CliSiTef, LaPresenciaDelPinPadEsUnoCeroOUnError) {
  TInstalacionGuionCliSiTef guion(Carpeta());
  TCliSiTefConnectorReal c(Carpeta());
  EXPECT_FALSE(c.PinPadPresente) << "none checked yet";
  // An answer other than 0 or 1 is an error carrying the code, not an absence.
  const struct {
    int Respuesta;
    bool Presente;
    QString Error;
  } casos[] = {{1, true, {}},
               {0, false, {}},
               {2, false, QStringLiteral("PinPad.IsPresent err[2]")},
               {-1, false, QStringLiteral("PinPad.IsPresent err[-1]")}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Respuesta);
    // Starts from true so that the answer 0 has to clear the flag instead of finding it already
    // false.
    c.PinPadPresente = true;
    guion.Guion->Presencia = caso.Respuesta;
    bool presente = false;
    EXPECT_EQ(Error([&] { presente = c.PinPadReal().VerificarPresencia(); }), caso.Error);
    // When the check raises, the assignment to presente does not happen and it keeps its initial
    // false, so it would prove nothing about the answer.
    if (caso.Error.isEmpty()) {
      EXPECT_EQ(presente, caso.Presente);
      EXPECT_EQ(c.PinPadPresente, caso.Presente);
    }
    EXPECT_EQ(c.PinPad()->IsPresent(), caso.Presente);
  }
  // With the answer 2 both VerificarPresencia, which raised, and IsPresent, which did not, were
  // called, yet the log holds a single line.
  EXPECT_EQ(Log().filter(QStringLiteral("CliSiTef: PinPad.IsPresent err[2]")).size(), 1);
  c.PinPadReal().EscribirMensaje(QStringLiteral("MI COMERCIO"), true);
  c.PinPadReal().EscribirMensaje(QStringLiteral("Pase la tarjeta"), false);
  // Looks at the last two calls because the presence checks were recorded before them. The flag
  // picks the function: true the permanent message, false the passing one.
  EXPECT_EQ(guion.Guion->Llamadas.mid(guion.Guion->Llamadas.size() - 2),
            (QStringList{"Permanente MI COMERCIO", "Mensaje Pase la tarjeta"}));
}

TEST_F(CliSiTef, ElDialogoDevuelveCadaRespuestaYElIndicadorAlPasoSiguiente) {
  TInstalacionGuionCliSiTef guion(Carpeta());
  TDialogoGuion d;
  d.Inicio = kCliSiTefContinuar;
  // Each step is command, field, message, minimum and maximum; the last one leaves its limits at
  // 0.
  d.Pasos = {{21, 0, "1:Visa;2:Master", 0, 2}, {30, 505, "Cuotas", 1, 2}, {1, 0, "Procesando"}};
  d.Final = 0;
  guion.Guion->Dialogos.insert(3, d);
  TDialogoGuion rechazo;
  rechazo.Inicio = 31;  // refused at the start: no dialogue
  guion.Guion->Dialogos.insert(2, rechazo);
  TCliSiTefConnectorReal c(Carpeta());

  EXPECT_EQ(Error([&] { c.IniciaFuncaoSiTefInterativo(3, "10,00", "", "", "", "", ""); }),
            QStringLiteral("Evento OnCliSiTef NO implementado"));
  EXPECT_TRUE(guion.Guion->LlamadasDe(QStringLiteral("Inicia")).isEmpty()) << "nothing starts without a handler";

  QList<std::tuple<int, int, short, short, QString>> vistos;
  c.OnCliSiTef = [&](int Comando, int Campo, short Min, short Max, const QString& Mensaje, QString& Respuesta,
                     int& Continua) {
    vistos << std::make_tuple(Comando, Campo, Min, Max, Mensaje);
    if (Comando == 21) Respuesta = QStringLiteral("2");
    if (Comando == 30) {
      Respuesta = QStringLiteral("3");
      // Any value but -1, which would interrupt the dialogue, would do: it only has to differ from
      // the initial 0 to show that the flag carries over.
      Continua = 7;  // kept for the next step
    }
  };
  // Three steps take four continue calls. The first hands over step 0 and records no answer; the
  // next three bring back "2" with 0, "3" with 7 and an empty text with 7, and the last of them
  // returns the final code 0.
  EXPECT_EQ(c.IniciaFuncaoSiTefInterativo(3, "10,00", "CUPON", "20261229", "101500", "ana", "[x]"), 0);
  EXPECT_EQ(guion.Guion->LlamadasDe(QStringLiteral("Inicia")),
            QStringList{"Inicia 3|10,00|CUPON|20261229|101500|ana|[x]"});
  ASSERT_EQ(vistos.size(), 3);
  EXPECT_EQ(vistos[0], std::make_tuple(21, 0, short(0), short(2), QStringLiteral("1:Visa;2:Master")));
  EXPECT_EQ(vistos[1], std::make_tuple(30, 505, short(1), short(2), QStringLiteral("Cuotas")));
  const auto& r = guion.Guion->Respuestas;
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].Respuesta, QStringLiteral("2"));
  EXPECT_EQ(r[0].Continua, 0);
  EXPECT_EQ(r[1].Respuesta, QStringLiteral("3"));
  EXPECT_EQ(r[1].Continua, 7);
  // The step's message and its answer share one buffer, so without clearing it "Procesando" would
  // go back as if the cashier had typed it.
  EXPECT_EQ(r[2].Respuesta, QString()) << "a step the handler leaves unanswered sends an empty buffer";
  EXPECT_EQ(r[2].Continua, 7);
  EXPECT_EQ(pausas, (QList<int>{10, 10, 10})) << "one paced pause after each step, no real wait";
  EXPECT_FALSE(guion.Guion->Llamadas.contains(QStringLiteral("Tamano 20001"))) << "the buffer is 20001 bytes";

  pausas.clear();
  // A start result other than the continue code is returned as it is, without entering the loop,
  // hence no pause.
  EXPECT_EQ(c.IniciaFuncaoSiTefInterativo(2, "10,00", "", "", "", "", ""), 31);
  EXPECT_TRUE(pausas.isEmpty());

  // A handler that goes away during its own step ends the dialogue at the next one.
  guion.Guion->Respuestas.clear();
  c.OnCliSiTef = [&](int, int, short, short, const QString&, QString& Respuesta, int&) {
    // The answer is written before the handler removes itself: that assignment may destroy the
    // running lambda, so nothing after it may use a capture.
    Respuesta = QStringLiteral("2");
    c.OnCliSiTef = nullptr;
  };
  // Step 0 is answered with "2"; step 1 arrives with no handler left, so the connector sends back
  // -1 and the script returns its interrupted code, -2. The third step is not handed over, which
  // leaves two answers recorded.
  EXPECT_EQ(c.IniciaFuncaoSiTefInterativo(3, "10,00", "", "", "", "", ""), -2);
  ASSERT_EQ(guion.Guion->Respuestas.size(), 2);
  EXPECT_EQ(guion.Guion->Respuestas[1].Continua, -1);
}

TEST_F(CliSiTef, ConfirmarImprimeAprobadoAntesDeFinalizarYDeshacerNo) {
  TInstalacionGuionCliSiTef guion(Carpeta());
  TCliSiTefConnectorReal c(Carpeta());
  c.FinalizaFuncaoSiTefInterativo(1, "C1", "20260101", "120000", "");
  c.FinalizaFuncaoSiTefInterativo(0, "C0", "20251231", "235959", "");
  // Comparing the whole list fixes the order as well as the calls: the print comes before the
  // finalization it belongs to.
  EXPECT_EQ(guion.Guion->Llamadas,
            (QStringList{"ImprimePOS Aprobado|", "Finaliza 1|C1|20260101|120000|", "Finaliza 0|C0|20251231|235959|"}))
      << "an undone transaction prints no approval";
  EXPECT_EQ(c.EnviaInformacoesSiTef(QStringLiteral("{\"v\":1}")), 0);
  EXPECT_EQ(guion.Guion->Llamadas.last(), QStringLiteral("Informa {\"v\":1}|"));
}

TEST_F(CliSiTef, ElServicioPublicaElConectorSoloConfigurado) {
  // The service looks in the program's folder, which other tests share. The lock is declared
  // before the scripted installation so that it is released after the installation has removed its
  // file.
  TCandadoCarpetaPrograma candado(kLibreriaCliSiTef + QStringLiteral(".lock"));
  ASSERT_TRUE(candado.Tomado());
  const QString ruta = CarpetaPrograma() + kLibreriaCliSiTef;
  QFile::remove(ruta);

  EXPECT_EQ(Error([] { IniciarServicioCliSiTef("s", "c", "t", "[p]", "MI COMERCIO"); }),
            QStringLiteral("No existe la libreria: ") + ruta);
  EXPECT_EQ(ConectorCliSiTef(), nullptr);
  EXPECT_FALSE(ServicioCliSiTefActivo());

  {
    // The file there but not a library of this platform: no connector.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MZ");
    f.close();
    // A failed load is not raised as such: it goes to the log, and the error that surfaces is that
    // of the configuration, the first operation to need the library.
    EXPECT_EQ(Error([] { IniciarServicioCliSiTef("s", "c", "t", "[p]", "MI COMERCIO"); }),
              QStringLiteral("ConfiguraIntSiTefInterativoEx no dispobible en ") + ruta);
    EXPECT_EQ(ConectorCliSiTef(), nullptr);
    EXPECT_EQ(Log().filter(QStringLiteral("CliSiTef: No se puede cargar la libreria ") + ruta).size(), 1);
    QFile::remove(ruta);
  }

  // Installed only now because the cases above need the program's own loader.
  TInstalacionGuionCliSiTef guion;
  // Publishing depends on the configuration returning 0 alone; being ready and greeting on the PIN
  // pad also need presence 1. Presence 2, an error when checked directly, still leaves the
  // connector published.
  const struct {
    int Configura;
    int Presencia;
    bool Publicado;
    bool Listo;
    bool Saludo;
  } casos[] = {
      {5, 1, false, false, false}, {0, 1, true, true, true}, {0, 0, true, false, false}, {0, 2, true, false, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Configura << " " << c.Presencia);
    guion.Guion->Llamadas.clear();
    guion.Guion->RetornoConfigura = c.Configura;
    guion.Guion->Presencia = c.Presencia;
    EXPECT_EQ(IniciarServicioCliSiTef("10.0.0.9", "00000000", "SE000001", "[CUIT=20;]", "MI COMERCIO"), c.Configura);
    // The configuration must be the first call, ahead of the presence check; value(0) yields an
    // empty text, not a crash, if nothing was called.
    EXPECT_EQ(guion.Guion->Llamadas.value(0), QStringLiteral("Configura 10.0.0.9|00000000|SE000001|0|[CUIT=20;]"));
    EXPECT_EQ(ConectorCliSiTef() != nullptr, c.Publicado);
    EXPECT_EQ(ServicioCliSiTefActivo(), c.Publicado);
    EXPECT_EQ(ServicioCliSiTefListo(), c.Listo);
    EXPECT_EQ(guion.Guion->Llamadas.contains(QStringLiteral("Permanente MI COMERCIO")), c.Saludo);
    // Stopping in each round makes the next start from no service, so a connector left from one
    // case cannot pass for the next one's.
    DetenerServicioCliSiTef();
    EXPECT_EQ(ConectorCliSiTef(), nullptr);
    EXPECT_FALSE(ServicioCliSiTefActivo());
    EXPECT_FALSE(ServicioCliSiTefListo());
  }
}

TEST_F(CliSiTef, ElCargadorDelProgramaAbreUnaLibreriaNativaConLosMismosPuntosDeEntrada) {
  // No scripted loader is installed here, so the connector opens this copy for real.
  ASSERT_TRUE(QFile::copy(QStringLiteral(MOSTROVA_CLISITEF_NATIVA), Carpeta() + kLibreriaCliSiTef));
  TCliSiTefConnectorReal c(Carpeta());
  ASSERT_TRUE(c.Cargada()) << c.ErrorCarga.toStdString();
  EXPECT_EQ(c.Disponibles,
            (QStringList{"ConfiguraIntSiTefInterativoEx", "ContinuaFuncaoSiTefInterativo", "EnviaInformacoesSiTef",
                         "EscreveMensagemPermanentePinPad", "FinalizaFuncaoSiTefInterativo", "ImprimePOS",
                         "IniciaFuncaoSiTefInterativo", "VerificaPresencaPinPad"}));
  // The native library exports 8 of the 44 names, which leaves 36 missing, EscreveMensagemPinPad
  // among them.
  EXPECT_EQ(c.Faltantes.size(), FuncionesCliSiTef().size() - 8);
  EXPECT_EQ(c.ConfiguraIntSiTefInterativoEx("127.0.0.1", "00000000", "SE000001", "[]"), 0);
  EXPECT_EQ(c.ConfiguraIntSiTefInterativoEx("10.0.0.1", "00000000", "SE000001", "[]"), 7);
  EXPECT_TRUE(c.PinPad()->IsPresent());
  // The native function returns the length in bytes: 7 for these seven characters, where UTF-8
  // would give 8 because of the accented one.
  EXPECT_EQ(c.PinPadReal().EscribirMensaje(QStringLiteral("ALMACÉN"), true), 7) << "one byte per character";
  EXPECT_EQ(Error([&] { c.PinPadReal().EscribirMensaje(QStringLiteral("x"), false); }),
            QStringLiteral("EscreveMensagemPinPad no dispobible en ") + c.RutaLibreria);

  QStringList mensajes;
  c.OnCliSiTef = [&](int Comando, int Campo, short, short, const QString& Mensaje, QString& Respuesta, int&) {
    mensajes << Mensaje;
    if (Comando == 21) Respuesta = QStringLiteral("2");
    if (Comando == 34 && Campo == 146) Respuesta = QStringLiteral("1234,50");
  };
  // The native dialogue returns 97 if the menu's answer is not "2", 96 if the amount differs from
  // the one given at the start and 98 if the buffer's size is not 20001, so 0 rules out all three.
  EXPECT_EQ(c.IniciaFuncaoSiTefInterativo(3, "1234,50", "C", "20261229", "101500", "ana", ""), 0)
      << "both answers reached the library as given";
  // The library sends each accented letter as the single byte E9, so reading the texts as UTF-8
  // would spoil them.
  EXPECT_EQ(mensajes, (QStringList{QStringLiteral("1:Crédito;2:Débito"), QStringLiteral("Importe")}));
  EXPECT_EQ(c.IniciaFuncaoSiTefInterativo(2, "1,00", "", "", "", "", ""), 31);
  c.FinalizaFuncaoSiTefInterativo(1, "C", "20261229", "101500", "");
  // The native function returns the text's length plus 1000 for each finalization it has counted:
  // 3 + 1 × 1000.
  EXPECT_EQ(c.EnviaInformacoesSiTef(QStringLiteral("abc")), 1003) << "the confirmation reached the library";
}
