// Alt+F2 on the demo main window whose point of sale prints on a fiscal printer: the supervisor
// code, then the drawer of the fiscal printer (the serial stand-in on a pseudo-terminal, the two
// network ones on 127.0.0.1), then the ticket printer's pulse (a raw listener through the
// spooler, the IPP sample printer).
#include "tests/support/impresoras_prueba.h"
#include "tests/support/main_fiscal_prueba.h"

#include "app/ucomandos.h"
#include "app/umain.h"
#include "data/globales_utilidades.h"
#include "fiscal/impresorafiscaltm900.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "tools/impresora-fiscal-local/http_epson.h"
#include "tools/impresora-fiscal-local/http_hasar.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <deque>
#include <optional>

namespace {

// The explicit length of 7 matters: the third byte is zero, and without the length QByteArray
// would stop there and keep two bytes.
const QByteArray kPulso("\x1b\x70\x00\x19\xfa\x0d\x0a", 7);

class CajonMain : public EntornoMainFiscal {
protected:
  void SetUp() override {
    EntornoMainFiscal::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so it has to be checked
    // before going on.
    if (HasFatalFailure()) return;
    m_hay = HayOperadoresConCodigoSupervisor;
    m_es = OperadorEsSupervisor;
    m_cajon = AbrirCajonDeDinero;
    m_impresora = Impresora;
    HayOperadoresConCodigoSupervisor = false;
    AbrirCajonDeDinero = true;
    // With no protocol set, only the ticket printer is in play until a test configures a fiscal
    // one.
    ProtocoloImpresora = QString();
    // The hook stands in for the prompt: it records the request and returns codigo, where nullopt
    // means the operator cancelled. It captures the fixture, so TearDown removes it before the
    // fixture goes away.
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      pedidos.push_back(s);
      return codigo;
    });
  }
  void TearDown() override {
    InstalarGanchoTexto({});
    HayOperadoresConCodigoSupervisor = m_hay;
    OperadorEsSupervisor = m_es;
    AbrirCajonDeDinero = m_cajon;
    Impresora = m_impresora;
    EntornoMainFiscal::TearDown();
    hasar.reset();
    epson.reset();
  }

  // Alt+F2 as the operator presses it.
  void AltF2() {
    // Triggering a disabled action does nothing, so the check keeps a disabled command from
    // looking like one that ran and printed nothing.
    QAction* a = ventana->Accion(QStringLiteral("actMainAbrirCajonDeDinero"));
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QCoreApplication::processEvents();
  }
  // The ticket printer's jobs the spooler holds, each taken out of the folder.
  QStringList TomarTrabajosRed() {
    // Waits for the pending network jobs before listing, so the count is not taken too early. The
    // files stay in the folder, and a second call counts them again until VaciarSpooler deletes
    // them.
    EXPECT_TRUE(TTCPPrinter::EsperarTodos(10000));
    QDir d(CarpetaSpooler());
    const QStringList archivos = d.entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name);
    return archivos;
  }
  void VaciarSpooler() {
    // The file name is appended directly, so CarpetaSpooler() has to end in a separator.
    for (const QString& a : TomarTrabajosRed()) QFile::remove(CarpetaSpooler() + a);
  }
  void PonerRed() {
    red = std::make_unique<TImpresoraRedPrueba>();
    Impresoras = {red->Host()};
    Impresora = red->Host();
  }
  void PonerHasar() {
    hasar = std::make_unique<TImpresoraHasarHttp>();
    // A failed start leaves only this helper, before the protocol and address are set; the calling
    // test goes on.
    ASSERT_TRUE(hasar->Iniciar()) << hasar->Error().toStdString();
    ProtocoloImpresora = QStringLiteral("HASAR 2DA GEN HTTP");
    IPImpresora = hasar->Direccion();
  }
  void PonerEpson() {
    epson = std::make_unique<TImpresoraEpsonHttp>();
    ASSERT_TRUE(epson->Iniciar()) << epson->Error().toStdString();
    ProtocoloImpresora = QStringLiteral("EPSON 2DA GEN HTTP");
    IPImpresora = epson->Direccion();
  }
  int AperturasEpson() const {
    int n = 0;
    // Adds 1 for each journal entry whose command is 0707. The count is cumulative, and epson must
    // already exist, so PonerEpson comes first.
    for (const TEntradaEpson& e : epson->Diario()) n += e.Comando == QLatin1String("0707");
    return n;
  }

  std::optional<QString> codigo;
  std::vector<TSolicitudTexto> pedidos;
  std::unique_ptr<TImpresoraRedPrueba> red;
  std::unique_ptr<TImpresoraHasarHttp> hasar;
  std::unique_ptr<TImpresoraEpsonHttp> epson;

private:
  bool m_hay = false, m_es = false, m_cajon = false;
  QString m_impresora;
};

// The pulse reaches the network printer through the spooler, as the ticket printer receives it.
TEST_F(CajonMain, LaImpresoraDeRedRecibeElPulso) {
  PonerRed();
  AltF2();
  const QStringList trabajos = TomarTrabajosRed();
  // Fatal because trabajos[0] is read below.
  ASSERT_EQ(trabajos.size(), 1) << Textos().toStdString();
  // The cast comes before the shift so that it is done in 64 bits; shifting a plain int by 40
  // would be undefined.
  TSpooler spooler(TAvisosSpooler{}, [] { return qint64(1) << 40; });
  spooler.Print(CarpetaSpooler() + trabajos[0]);
  // Compares the whole list, so an extra chunk or a changed byte fails as well as a missing pulse.
  EXPECT_EQ(red->EsperarRecibidos(1), QList<QByteArray>{kPulso});
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_TRUE(pedidos.empty());
}

// Runs four answers to the prompt through the same key press, then repeats it as a supervisor.
// Only 1234 leaves a job in the spooler.
TEST_F(CajonMain, ElCodigoDeSupervisor) {
  PonerRed();
  const struct {
    const char* Caso;
    std::optional<QString> Codigo;
    bool Abre;
  } casos[] = {
      {"cancelado", std::nullopt, false},
      {"un código que nadie tiene", QStringLiteral("999"), false},
      {"no es un número", QStringLiteral("12a4"), false},
      {"el código del supervisor", QStringLiteral("1234"), true},
  };
  HayOperadoresConCodigoSupervisor = true;
  OperadorEsSupervisor = false;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    codigo = c.Codigo;
    pedidos.clear();
    mensajes.clear();
    AltF2();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Texto, QStringLiteral("Para poder abrir el cajon de dinero, ingrese el código de Supervisor:"));
    EXPECT_TRUE(pedidos[0].Oculto);
    EXPECT_EQ(TomarTrabajosRed().size(), c.Abre ? 1 : 0);
    // Emptied on each pass so that the next count starts from zero.
    VaciarSpooler();
    // Tests whether a code was given, not its content: nullopt gives false and no message, 999 and
    // 12a4 give true and one error, 1234 gives false because it opens the drawer.
    const bool rechazado = c.Codigo && !c.Abre;
    ASSERT_EQ(mensajes.size(), rechazado ? 1u : 0u) << Textos().toStdString();
    if (rechazado) {
      EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Error"));
      EXPECT_EQ(mensajes[0].Texto, QStringLiteral("El código de supervisor ingresado no es válido."));
    }
  }
  // A supervisor is asked nothing.
  OperadorEsSupervisor = true;
  // The last case left its request here; without clearing it the emptiness check below would fail.
  pedidos.clear();
  AltF2();
  EXPECT_TRUE(pedidos.empty());
  EXPECT_EQ(TomarTrabajosRed().size(), 1);
}

// The installed printer takes one raw job under its title; with the drawer setting off the job
// goes empty, and the printer keeps no document of it.
TEST_F(CajonMain, LaImpresoraInstaladaRecibeUnTrabajoCrudo) {
  TImpresoraIPPPrueba ticket(QStringLiteral("CajonMain"));
  Impresora = ticket.Nombre();
  AbrirCajonDeDinero = false;
  AltF2();
  AbrirCajonDeDinero = true;
  AltF2();
  // Two key presses but one document expected: the press made with the setting off must leave
  // nothing behind.
  const QStringList trabajos = ticket.EsperarTrabajos(1, 20000);
  ASSERT_EQ(trabajos.size(), 1);
  EXPECT_TRUE(trabajos[0].contains(QStringLiteral("mostrova_-_abrir_cajon"))) << trabajos[0].toStdString();
  EXPECT_EQ(ticket.Contenido(trabajos[0]), kPulso);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

// The fiscal drawer does not replace the ticket printer's pulse: one key press must produce one
// opening on the simulator and one spooler job.
TEST_F(CajonMain, LaImpresoraFiscalSerialAbreSuCajon) {
  PonerSimuladorConfigurado(simulador, TMarcaSimulada::Hasar, QStringLiteral("HASAR SERIAL"));
  PonerRed();
  AltF2();
  EXPECT_EQ(simulador->Modelo().AperturasCajon, 1);
  EXPECT_EQ(TomarTrabajosRed().size(), 1);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
}

// The JSON printer's refusal stops the command: told, and no ticket job follows.
TEST_F(CajonMain, HasarAbreOSuRechazoDetieneElComando) {
  PonerRed();
  PonerHasar();
  AltF2();
  EXPECT_EQ(hasar->Modelo().AperturasCajon, 1);
  EXPECT_EQ(TomarTrabajosRed().size(), 1);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  // Removes the job of the successful opening, so that an empty folder below proves the refusal
  // stopped the command.
  VaciarSpooler();

  // The second body reports no error at all but answers under ConsultarEstado instead of
  // AbrirCajonDinero, so a reply to another command must also count as a failure.
  const struct {
    const char* Caso;
    QByteArray Cuerpo;
  } fallos[] = {
      {"error de ejecución", R"({"AbrirCajonDinero":{"Estado":{"Impresora":[],"Fiscal":["ErrorEjecucion"]}}})"},
      {"otra respuesta", R"({"ConsultarEstado":{"Estado":{"Impresora":[],"Fiscal":[]}}})"},
  };
  for (const auto& f : fallos) {
    SCOPED_TRACE(f.Caso);
    mensajes.clear();
    TFalloHttp fallo;
    fallo.Cuerpo = f.Cuerpo;
    // Programmed again on each pass, just before the key press it is meant for.
    hasar->Servidor().ProgramarFallo(fallo);
    AltF2();
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("No se pudo abrir el cajón de dinero en la impresora fiscal Hasar."));
    EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
    EXPECT_TRUE(TomarTrabajosRed().isEmpty());
  }
}

// The Epson's failure is told under the program's name and the ticket printer still opens.
TEST_F(CajonMain, EpsonAbreYSuFalloNoDetieneElComando) {
  PonerRed();
  PonerEpson();
  AltF2();
  EXPECT_EQ(AperturasEpson(), 1);
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(TomarTrabajosRed().size(), 1);
  VaciarSpooler();

  QString textoCodigo;
  // The expected text is looked up from the return code rather than written out here, and a code
  // with no text ends the test at once.
  ASSERT_TRUE(BuscarCodigoRetorno(QStringLiteral("0102"), textoCodigo));
  const struct {
    const char* Caso;
    bool SinRespuesta;
    QString Error;
  } fallos[] = {
      {"código de error", false, textoCodigo},
      {"sin respuesta", true, kSinDatosImpresoraTM900},
  };
  for (const auto& f : fallos) {
    SCOPED_TRACE(f.Caso);
    mensajes.clear();
    // An HTTP 500 stands for the printer giving no data, so the expected text is the constant; the
    // other case answers normally but with return code 0102.
    if (f.SinRespuesta) epson->ResponderError500();
    else epson->ResponderCodigo(QStringLiteral("0102"));
    AltF2();
    ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
    EXPECT_EQ(mensajes[0].Titulo, QCoreApplication::applicationName());
    EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("No se pudo abrir el cajón de dinero en la impresora fiscal Epson: ") + f.Error);
    // The opposite of the Hasar case: the error is shown and the ticket job is still there.
    EXPECT_EQ(TomarTrabajosRed().size(), 1);
    VaciarSpooler();
  }
}

// The button beside the totals runs the command.
TEST_F(CajonMain, ElBotonDelCajon) {
  PonerRed();
  // A missing widget and one that is not a button both give null here, so the single assertion
  // below covers both.
  auto* b = qobject_cast<QAbstractButton*>(ventana->findChild<QWidget*>(QStringLiteral("sbAbrirCajonDeDinero")));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isEnabled());
  b->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(TomarTrabajosRed().size(), 1);
}

}  // namespace
