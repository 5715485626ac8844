// The about window offscreen and its plain decisions: the report texts, the service states, the
// shortcut list, the launchers, the companion browser (a recording script in a temporary program
// folder), the windows it opens by name, the table orders wipe and the run's log.
#include "tests/support/entorno.h"

#include "app/uabout.h"
#include "app/uabout_informe.h"
#include "app/ureloj_principal.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_eventos.h"
#include "data/globales_secretos.h"
#include "data/globales_sistema.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "dialogs/ulogin.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "data/ui/globales_ui.h"
#include "kit/uventanas.h"
#include "platform/multilog.h"
#include "platform/sqlbd.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

// Replaces every point in the expected text with the locale's decimal sign, so the cases can be
// written once: "45.50 °C" becomes "45,50 °C" where the comma is used.
QString ConComa(QString Texto) { return Texto.replace(QLatin1Char('.'), QLocale().decimalPoint()); }

// Writes a file from scratch, creating its folder if needed. An ASSERT in here only leaves this
// helper, so after a failed open the calling test records the failure and still goes on.
void Escribir(const QString& Ruta, const QByteArray& Contenido, bool Ejecutable = false) {
  QDir().mkpath(QFileInfo(Ruta).absolutePath());
  QFile f(Ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(Contenido);
  f.close();
  // Sets the owner's rights to read, write and execute in place of those the file was created
  // with; without the execute bit the scripts could not be launched.
  if (Ejecutable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program that writes its arguments, one a line, to the file given; written to a side file and
// renamed, so a reader sees the whole list or nothing.
QByteArray GuionGrabador(const QString& Salida) {
  // `"$@"` keeps each argument whole, blanks included. The path is put between single quotes, so
  // it may hold blanks but no single quote.
  return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + Salida.toUtf8() + ".tmp' && mv '" + Salida.toUtf8() + ".tmp' '" +
         Salida.toUtf8() + "'\n";
}

// A companion browser that writes the address it was given (its environment's) and then its
// arguments.
QByteArray GuionNavegadorGrabador(const QString& Salida) {
  return "#!/bin/sh\nprintf '%s\\n' \"url=$MOSTROVA_NAVEGADOR_URL\" \"$@\" > '" + Salida.toUtf8() + ".tmp' && mv '" +
         Salida.toUtf8() + ".tmp' '" + Salida.toUtf8() + "'\n";
}

// Returns an empty list if the file can't be opened. Empty lines are dropped, so an empty argument
// would not show up in the result.
QStringList LeerLineas(const QString& Ruta) {
  QFile f(Ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// --- Plain decisions -----------------------------------------------------------------------------

TEST(AcercaDeInforme, TextosDelInforme) {
  struct Caso {
    double Valor;
    const char* Temperatura;
    const char* Carga;
  };
  // A temperature of 0 means no reading and gives "--", while a load of 0 is a real value and
  // gives "0.00%". The load is a fraction: 0.256 becomes 25.60%, and the same number as a
  // temperature is rounded to 0.26.
  for (const Caso& c : {Caso{0, "--", "0.00%"}, Caso{45.5, "45.50 °C", "4550.00%"}, Caso{0.256, "0.26 °C", "25.60%"},
                        Caso{1234.5, "1234.50 °C", "123450.00%"}}) {
    EXPECT_EQ(TextoTemperatura(c.Valor), ConComa(QString::fromUtf8(c.Temperatura))) << c.Valor;
    EXPECT_EQ(TextoCarga(c.Valor), ConComa(QString::fromUtf8(c.Carga))) << c.Valor;
  }
  const TFechaHora ahora = TFechaHora::Desde(2026, 3, 10, 12, 0);
  // A default-constructed date stands for an unknown start and gives "--" instead of a time span.
  EXPECT_EQ(TextoTiempoEncendido(TFechaHora(), ahora), QStringLiteral("--"));
  EXPECT_EQ(TextoTiempoEncendido(TFechaHora::Desde(2026, 3, 10, 9, 0), ahora),
            TiempoRelativo(TFechaHora::Desde(2026, 3, 10, 9, 0), ahora));
}

TEST(AcercaDeInforme, SistemaOperativoDesdeOsRelease) {
  struct Caso {
    const char* OsRelease;
    const char* Esperado;
  };
  // Together the cases fix the order of preference: NAME is used and not PRETTY_NAME, VERSION wins
  // over VERSION_ID, and VERSION_ID serves when it is alone. Without a version there are no
  // brackets, and empty content gives "Linux". Values may be unquoted or in single or double
  // quotes, with backslash escapes resolved.
  for (const Caso& c : {
           Caso{"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                "VERSION=\"12 (bookworm)\"\n",
                "Debian GNU/Linux [12 (bookworm)]"},
           Caso{"NAME=Arch\nVERSION_ID=rolling", "Arch [rolling]"},
           Caso{"NAME='Mi \"Linux\"'\n", "Mi \"Linux\""},
           Caso{"NAME=\"Con \\\"escape\\\"\"\nVERSION=\"1\"", "Con \"escape\" [1]"},
           Caso{"", "Linux"},
       })
    EXPECT_EQ(SistemaOperativoDesdeOsRelease(c.OsRelease), QString::fromUtf8(c.Esperado)) << c.OsRelease;
}

TEST(AcercaDeInforme, EstadosYDireccionesDeLosServicios) {
  struct Caso {
    bool Requerido, Escuchando;
    const char* Texto;
    int Color;
  };
  // A service that is not required is inactive even if something is listening; listening only
  // decides between active and failed for a required one.
  for (const Caso& c : {Caso{true, true, "Estado: Activo", 1892153}, Caso{true, false, "Estado: Error al iniciar", 8421631},
                        Caso{false, true, "Estado: Inactivo", 3822308}, Caso{false, false, "Estado: Inactivo", 3822308}}) {
    const TEstadoServicio e = EstadoServicio(c.Requerido, c.Escuchando);
    EXPECT_EQ(e.Texto, QString::fromLatin1(c.Texto));
    EXPECT_EQ(e.Color, c.Color);
  }
  EXPECT_EQ(DireccionServicio("caja1", "/kvs/"), QStringLiteral("http://caja1:8000/kvs/"));

  TAjustesDePrueba ajustes;
  // Saved by hand and written back on the last line of the test, as these options are global.
  const bool cd = bUsarPantallaAlCliente, vp = bUsarVerificadorDePrecios, vr = bUsarVentaYPreventaRemota;
  bUsarPantallaAlCliente = false;
  bUsarVerificadorDePrecios = true;
  bUsarVentaYPreventaRemota = false;
  UsarKVS = true;
  QStringList vistos;
  for (const TServicioAcercaDe& s : ServiciosAcercaDe())
    vistos << s.Clave + QLatin1Char('=') + s.Ruta + QLatin1Char('=') + (s.Requerido ? "si" : "no");
  // CD has an empty route, hence the double equals sign. OSS comes out as required here with CD
  // off and KVS on; the window's test below expects the same with those two reversed.
  EXPECT_EQ(vistos, QStringList({"CD==no", "VP=/vp/=si", "KVS=/kvs/=si", "VentaYPreventa=/ventas/=no", "OSS=/oss/=si"}));
  bUsarPantallaAlCliente = cd, bUsarVerificadorDePrecios = vp, bUsarVentaYPreventaRemota = vr;
}

TEST(AcercaDeInforme, ListaDeAccesosRapidos) {
  // Entries with an empty, "Unknown" or "Desconocido" shortcut are left out. The rest are sorted
  // as text without regard to case, so "alt+A" comes before "Ctrl+B" and "F10" before "F2". A
  // hidden action stays in the list as reserved, since its key is still taken.
  const QStringList lista = ListaAccesosRapidos({
      {"F10", "Grabar", true},
      {"", "Sin atajo", true},
      {"Unknown", "Desconocida", true},
      {"Desconocido", "Tampoco", true},
      {"Ctrl+B", "buscar", true},
      {"F2", "Mesas", false},
      {"alt+A", "Abrir", true},
  });
  EXPECT_EQ(lista, QStringList({"************PRINCIPAL************", "alt+A: Abrir", "Ctrl+B: buscar", "F10: Grabar",
                                "F2: Reservada para [Mesas]", "************GENERAL************",
                                "ESC: Cancelar / Cerrar ventana", "F10: Guardar cambios"}));
  // With no actions there remain the two headings and the two general lines.
  EXPECT_EQ(ListaAccesosRapidos({}).size(), 4);

  // Declared before the actions it is parent of: they are destroyed first and detach themselves,
  // so the parent does not delete objects that live on the stack.
  QWidget w;
  // A single & marks the mnemonic and is dropped from the list, while && stands for one literal &.
  QAction visible(QStringLiteral("&Cobrar && cerrar"), &w);
  visible.setShortcut(QKeySequence(Qt::Key_F10));
  QAction oculta(QStringLiteral("Mesas"), &w);
  oculta.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  oculta.setVisible(false);
  QAction sinAtajo(QStringLiteral("Nada"), &w);
  // The null action and the one without a shortcut are skipped. mid(1, 2) steps over the heading
  // and takes the two entries that remain.
  EXPECT_EQ(ListaAccesosRapidos(AtajosDeAcciones({&visible, &oculta, &sinAtajo, nullptr})).mid(1, 2),
            QStringList({"Ctrl+M: Reservada para [Mesas]", "F10: Cobrar & cerrar"}));
}

// --- The window ----------------------------------------------------------------------------------

namespace {

// Replaces message boxes, the opening of addresses and modal dialogs with recorders, so the
// window's clicks can run without anyone answering. It also saves the global options that the
// tests change and restores them at the end.
class VentanaAcercaDe : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    tipo = iTipo;
    cd = bUsarPantallaAlCliente, vp = bUsarVerificadorDePrecios, vr = bUsarVentaYPreventaRemota;
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes.push_back(s);
      // Read at the moment of each message, so a test can change `respuesta` between two clicks.
      return respuesta;
    });
    InstalarAbrirDireccion([this](const QUrl& u) {
      abiertas << u.toString();
      return true;
    });
    // Notes the dialog's name and returns at once, as if it had been closed without being
    // accepted.
    InstalarEjecutorModal([this](QDialog& d) {
      abiertos << d.objectName();
      return 0;
    });
  }
  void TearDown() override {
    iTipo = tipo;
    bUsarPantallaAlCliente = cd, bUsarVerificadorDePrecios = vp, bUsarVentaYPreventaRemota = vr;
    EstablecerRaizSistema({});
    EstablecerCarpetaNavegador({});
    // The recorders for addresses and dialogs hold this fixture's `this`, so they are taken out
    // before it is destroyed.
    InstalarAbrirDireccion({});
    InstalarEjecutorModal({});
    InstalarAplicarTemaFormulario({});
    // An empty factory removes the one a test installed, whose captures refer to that test's local
    // variables.
    for (const char* n : {"TfrmBorrarDatos", "TfrmSincronismo", "TfrmRevisarFE", "TfrmDiagnostico"})
      InstalarFabricaVentana(QString::fromLatin1(n), {});
    EntornoDatos::TearDown();
  }
  template <class T>
  static T* Control(QWidget& v, const QString& Nombre) {
    // Finds a child by object name and type. A missing one is recorded as a failure, but EXPECT
    // does not stop the test, so the caller still receives null.
    T* c = v.findChild<T*>(Nombre);
    EXPECT_NE(c, nullptr) << Nombre.toStdString();
    return c;
  }
  // Puts each message on one line as title|text, so a whole exchange can be compared with one
  // list.
  QStringList Mensajes() const {
    QStringList t;
    for (const auto& m : mensajes) t << m.Titulo + QLatin1Char('|') + m.Texto;
    return t;
  }

  int tipo = 0;
  bool cd = false, vp = false, vr = false;
  TBoton respuesta = TBoton::Ok;
  std::vector<TSolicitudMensaje> mensajes;
  QStringList abiertas, abiertos;
};

}  // namespace

TEST_F(VentanaAcercaDe, ServiciosSegunLoPedidoYElServidorHTTP) {
  bUsarPantallaAlCliente = true;
  bUsarVerificadorDePrecios = false;
  UsarKVS = false;
  bUsarVentaYPreventaRemota = false;
  bool escucha = false;
  TfrmAbout v;
  // The window asks this function for the server's state, and the lambda reads `escucha` by
  // reference, so changing the variable is enough for the next refresh.
  v.ServidorHTTPEscuchando = [&] { return escucha; };
  const QString ip = ObtenerIPLocal(), equipo = ObtenerNombreEquipo();
  struct Caso {
    bool Escucha;
    const char* Clave;
    const char* Estado;
    int Color;
  };
  // CD and OSS are required here and follow the server: failed while it is not listening, active
  // once it is. VP and KVS are switched off and stay inactive in either state.
  for (const Caso& c : {Caso{false, "CD", "Estado: Error al iniciar", 8421631},
                        Caso{false, "OSS", "Estado: Error al iniciar", 8421631},
                        Caso{false, "VP", "Estado: Inactivo", 3822308}, Caso{true, "CD", "Estado: Activo", 1892153},
                        Caso{true, "OSS", "Estado: Activo", 1892153}, Caso{true, "KVS", "Estado: Inactivo", 3822308}}) {
    escucha = c.Escucha;
    // Runs the refresh directly instead of waiting for the timer's three seconds.
    v.TimerTimer();
    const QString clave = QString::fromLatin1(c.Clave);
    auto* estado = Control<QLabel>(v, "lblEstado" + clave);
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->text(), QString::fromLatin1(c.Estado)) << c.Clave;
    // The state label and both links of a service must share the colour of its state.
    for (QLabel* l : {estado, Control<QLabel>(v, "lblUrl" + clave + "1"), Control<QLabel>(v, "lblUrl" + clave + "2")})
      EXPECT_EQ(l->palette().color(QPalette::WindowText), ColorDesdeTColor(c.Color)) << l->objectName().toStdString();
  }
  // Servers on every address: the addresses by computer name and by IPv4 address, and the plain
  // one in the hints. The tests' loopback-only rule would bind them to 127.0.0.1; lifted here.
  {
    const QByteArray soloLoopback = qgetenv("MOSTROVA_SOLO_LOOPBACK");
    qunsetenv("MOSTROVA_SOLO_LOOPBACK");
    DireccionServidorLAN = QStringLiteral("0.0.0.0");
    v.TimerTimer();
    // Put back straight after the refresh and before the checks, so a failing one can't leave the
    // loopback rule lifted.
    qputenv("MOSTROVA_SOLO_LOOPBACK", soloLoopback);
    EXPECT_EQ(Control<QLabel>(v, "lblUrlKVS1")->text(), "URL: http://" + equipo + ":8000/kvs/");
    EXPECT_EQ(Control<QLabel>(v, "lblUrlKVS2")->text(), "URL: http://" + ip + ":8000/kvs/");
    EXPECT_EQ(Control<QLabel>(v, "lblUrlKVS2")->toolTip(), "http://" + ip + ":8000/kvs/");
    EXPECT_EQ(Control<QToolButton>(v, "imgCD")->toolTip(), "http://" + ip + ":8000");
  }
  // Servers pinned to one address answer only there: both links name it.
  DireccionServidorLAN = QStringLiteral("127.0.0.7");
  v.TimerTimer();
  EXPECT_EQ(Control<QLabel>(v, "lblUrlKVS1")->text(), "URL: http://127.0.0.7:8000/kvs/");
  EXPECT_EQ(Control<QLabel>(v, "lblUrlKVS2")->text(), "URL: http://127.0.0.7:8000/kvs/");
  EXPECT_EQ(Control<QToolButton>(v, "imgCD")->toolTip(), "http://127.0.0.7:8000");
  // The timer runs again after each refresh.
  EXPECT_TRUE(v.Timer->isActive());
  EXPECT_EQ(v.Timer->interval(), 3000);
}

TEST_F(VentanaAcercaDe, InformeSobreUnSistemaDePrueba) {
  QTemporaryDir raiz;
  struct Caso {
    const char* Temp;
    const char* Esperado;
  };
  // The kernel gives the temperature in thousandths of a degree, so 45500 is shown as 45.50 °C,
  // and 0 is taken as no reading.
  for (const Caso& c : {Caso{"0\n", "--"}, Caso{"45500\n", "45.50 °C"}}) {
    Escribir(raiz.filePath("sys/class/thermal/thermal_zone0/type"), "x86_pkg_temp\n");
    Escribir(raiz.filePath("sys/class/thermal/thermal_zone0/temp"), c.Temp);
    // Points the system readings at the temporary tree. Only the two thermal files exist in it,
    // which is why the start time and the memory below come out as unknown and zero.
    EstablecerRaizSistema(raiz.path());
    TfrmAbout v;
    v.TimerTimer();
    EXPECT_EQ(v.lblTemperatura->text(), ConComa(QString::fromUtf8(c.Esperado)));
    // Without /proc the system's start is unknown.
    EXPECT_EQ(v.lblTiempoSistema->text(), QStringLiteral("--"));
    EXPECT_EQ(v.lblMemoriaTotal->text(), TamanoEnTexto(0));
  }
  // The public address once the internet-time thread has read it.
  const QString publica = DireccionIPPublica;
  DireccionIPPublica.clear();
  TfrmAbout v;
  v.TimerTimer();
  EXPECT_EQ(v.lblDireccionIPPublica->text(), QStringLiteral("--"));
  DireccionIPPublica = QStringLiteral("203.0.113.7");
  v.TimerTimer();
  EXPECT_EQ(v.lblDireccionIPPublica->text(), QStringLiteral("203.0.113.7"));
  DireccionIPPublica = publica;
}

TEST_F(VentanaAcercaDe, LaVentanaAlCrearse) {
  struct Caso {
    int Tipo;
    bool RevisarFE;
  };
  for (const Caso& c : {Caso{0, false}, Caso{2, false}, Caso{3, true}}) {
    // Set before the window is built, since the constructor is what decides whether the panel is
    // shown.
    iTipo = c.Tipo;
    TfrmAbout v;
    // isHidden is used because the window is never shown: isVisible would be false for every
    // panel, whatever the constructor decided.
    EXPECT_EQ(!v.pnlRevisarFE->isHidden(), c.RevisarFE) << c.Tipo;
    // The launchers without a command stay hidden.
    EXPECT_FALSE(v.pnlTerminal->isHidden());
    EXPECT_FALSE(v.pnlExplorador->isHidden());
    EXPECT_TRUE(v.pnlAdministradorDeRedes->isHidden());
    EXPECT_TRUE(v.pnlAsistenteHP->isHidden());
    EXPECT_TRUE(v.pnlImpresoras->isHidden());
    EXPECT_FALSE(v.pgMain->isTabVisible(v.pgMain->indexOf(v.tsHerramientas)));
    EXPECT_FALSE(v.pgMain->isTabVisible(v.pgMain->indexOf(v.tsRegistro)));
    EXPECT_EQ(v.ClicksVersion(), 0);
    EXPECT_EQ(v.Footer->Cancelar->text(), QStringLiteral("OK"));
    EXPECT_TRUE(v.Footer->Guardar->isHidden());
  }
  EXPECT_EQ(ComandoTerminal, QStringLiteral("x-terminal-emulator"));
  // Compared after splitting, so the way a home folder with blanks is quoted inside the command
  // does not matter.
  EXPECT_EQ(QProcess::splitCommand(ComandoExplorador), QStringList({"xdg-open", QDir::homePath()}));
}

TEST_F(VentanaAcercaDe, LosLanzadoresSinInterpreteYElQueNoArranca) {
  QTemporaryDir carpeta;
  // The blanks in the name make the command work only if its quotes are honoured when it is split.
  const QString programa = carpeta.filePath("herramienta con blanco");
  const QString salida = carpeta.filePath("llamada.txt");
  Escribir(programa, GuionGrabador(salida), true);
  TfrmAbout v;
  // Split at blanks, double quotes holding words together, and nothing of a shell's own run.
  ComandoTerminal = "\"" + programa + "\" \"dos palabras\" $HOME ; echo";
  v.imgTerminalClick();
  // The program runs on its own, so the test waits for its file; as the file appears by renaming,
  // it is complete once it exists.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 20000));
  // `$HOME` and `;` arrive as plain text, which shows that no shell expanded or interpreted the
  // command.
  EXPECT_EQ(LeerLineas(salida), QStringList({"dos palabras", "$HOME", ";", "echo"}));
  EXPECT_TRUE(mensajes.empty());

  ComandoTerminal = carpeta.filePath("no-existe") + " -x";
  v.imgTerminalClick();
  // The message repeats the whole command with its arguments, not only the program's name.
  EXPECT_EQ(Mensajes(), QStringList({"Error|No se pudo ejecutar: " + carpeta.filePath("no-existe") + " -x"}));
  mensajes.clear();
  // An empty command is reported in the same way, with nothing after the colon.
  ComandoAdministradorDeRedes.clear();
  v.imgAdministradorDeRedesClick();
  EXPECT_EQ(Mensajes(), QStringList({"Error|No se pudo ejecutar: "}));
}

TEST_F(VentanaAcercaDe, LosServiciosSeAbrenEnElNavegadorPropioConElToken) {
  QTemporaryDir programa;
  const QString salida = programa.filePath("navegador.txt");
  // The window looks for the browser under this name in the folder set below, so the recording
  // script takes its place.
  Escribir(programa.filePath("mostrova-navegador"), GuionNavegadorGrabador(salida), true);
  EstablecerCarpetaNavegador(programa.path());
  UsarKVS = true;
  // The servers answer on this address alone, so the links open it.
  DireccionServidorLAN = QStringLiteral("127.0.0.7");
  TfrmAbout v;
  v.show();
  QCoreApplication::processEvents();
  const QString ip = QStringLiteral("127.0.0.7");
  QLabel* etiqueta = Control<QLabel>(v, "lblUrlKVS2");
  ASSERT_NE(etiqueta, nullptr);
  // The label shows no token; the address it opens carries it.
  EXPECT_FALSE(etiqueta->text().contains("token"));
  // The label is brought to the front tab first, as the test clicks it with the mouse like a user.
  v.pgMain->setCurrentWidget(v.tsServicios);
  QTest::mouseClick(etiqueta, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 20000));
  const QString token = SecretoPantallaCliente().Valor();
  ASSERT_FALSE(token.isEmpty());
  const QStringList args = LeerLineas(salida);
  ASSERT_FALSE(args.isEmpty());
  // The first line is the script's `url=` line, so the address with its token travelled in the
  // environment.
  EXPECT_EQ(args.first(), "url=http://" + ip + ":8000/kvs/?token=" + token);
  // The token is in no argument, where any local user could read it.
  for (const QString& a : args.mid(1)) EXPECT_FALSE(a.contains(token)) << a.toStdString();
  // Nothing reached the desktop's browser.
  EXPECT_TRUE(abiertas.isEmpty());

  // Without removing the first recording the next wait would end at once and the old address would
  // be read.
  QFile::remove(salida);
  v.lblDireccionIPV4Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 20000));
  EXPECT_EQ(LeerLineas(salida).value(0), "url=http://" + ip + ":8000/?token=" + token);
}

TEST_F(VentanaAcercaDe, LasPaginasDelFabricanteEnElNavegadorDelSistema) {
  TfrmAbout v;
  // With no address configured the click must open nothing.
  UrlDescargaSoporteRemoto.clear();
  v.Image2Click();
  EXPECT_TRUE(abiertas.isEmpty());
  UrlDescargaSoporteRemoto = QStringLiteral("https://soporte.ejemplo/descarga");
  v.Image2Click();
  EXPECT_EQ(abiertas, QStringList({"https://soporte.ejemplo/descarga"}));
  // The build names no web site for the tests: the link opens nothing.
  abiertas.clear();
  v.lblURLClick();
  // Holds for builds with and without a web site: an address that is set is opened once, an empty
  // one not at all.
  EXPECT_EQ(abiertas.size(), SitioWebMostrova().isEmpty() ? 0 : 1);
  EXPECT_EQ(v.lblURL->text(), SitioWebMostrova());
}

TEST_F(VentanaAcercaDe, LasVentanasQueAbrePorSuNombre) {
  QList<QPair<QString, bool>> temas;
  InstalarAplicarTemaFormulario([&](QWidget* w, bool encabezado) { temas.push_back({w->objectName(), encabezado}); });
  struct Caso {
    const char* Fabrica;
    // Pointer to the click handler, so one loop can drive the four links through `(v.*c.Click)()`.
    void (TfrmAbout::*Click)();
    bool Encabezado;
  };
  for (const Caso& c : {Caso{"TfrmBorrarDatos", &TfrmAbout::lblBorrarDatosClick, true},
                        Caso{"TfrmSincronismo", &TfrmAbout::lblSincronismoClick, false},
                        Caso{"TfrmRevisarFE", &TfrmAbout::lblRevisarFEClick, false},
                        Caso{"TfrmDiagnostico", &TfrmAbout::btnDiagnosticoClick, false}}) {
    const QString nombre = QString::fromLatin1(c.Fabrica);
    abiertos.clear();
    temas.clear();
    // Removes the factory, so the first half of each case sees the window as it is when that
    // dialog is not available.
    InstalarFabricaVentana(nombre, {});
    {
      TfrmAbout v;
      // Without its factory nothing opens.
      (v.*c.Click)();
      EXPECT_TRUE(abiertos.isEmpty()) << c.Fabrica;
      if (nombre == "TfrmDiagnostico") {
        EXPECT_FALSE(v.btnDiagnostico->isEnabled());
      }
    }
    // Becomes null by itself when the dialog is deleted. It is checked while `v`, the window that
    // did the opening, is still alive, so the dialog has to be freed after closing and not merely
    // along with a parent.
    QPointer<QWidget> creada;
    InstalarFabricaVentana(nombre, [&, nombre](QWidget* Padre) {
      auto* d = new QDialog(Padre);
      // The recorders identify a dialog by its object name, so the substitute has to carry the
      // factory's name.
      d->setObjectName(nombre);
      creada = d;
      return d;
    });
    // A new window is built after the factory is installed, and its diagnosis button is now
    // expected to be enabled.
    TfrmAbout v;
    (v.*c.Click)();
    EXPECT_EQ(abiertos, QStringList({nombre}));
    // Freed once closed.
    EXPECT_TRUE(creada.isNull()) << c.Fabrica;
    // Only the data wipe dialog is themed with the header flag set; for the other three that pair
    // must not appear.
    EXPECT_EQ(temas.contains({nombre, true}), c.Encabezado) << c.Fabrica;
    if (nombre == "TfrmDiagnostico") {
      EXPECT_TRUE(v.btnDiagnostico->isEnabled());
    }
  }
  // The company data window is this program's own.
  abiertos.clear();
  TfrmAbout v;
  v.lblConfigurarDatosEmpresaClick();
  ASSERT_EQ(abiertos.size(), 1);
}

TEST_F(VentanaAcercaDe, BorrarPedidosPreguntaYMuestraElInforme) {
  AbrirBaseGlobal();
  for (const char* t : {"Pedidos", "PedidosItems", "Pedidosstock"}) {
    // Only the three tables the wipe concerns are created, with one row each, which gives the
    // starting total of 3.
    Ejecutar(QStringLiteral("CREATE TABLE %1 (id TEXT, InsertedOn TEXT)").arg(QString::fromLatin1(t)));
    Ejecutar(QStringLiteral("INSERT INTO %1 VALUES ('x1', '2026-01-01')").arg(QString::fromLatin1(t)));
  }
  // Adds up the rows of the three tables. A failed query returns -1, so it can't pass for the 0
  // expected after the wipe.
  auto filas = [] {
    TQuerySQL q;
    if (!CargarQueryDesdeFS(QStringLiteral("SELECT (SELECT COUNT(*) FROM Pedidos) + (SELECT COUNT(*) FROM PedidosItems) "
                                           "+ (SELECT COUNT(*) FROM Pedidosstock)"),
                            q))
      return -1;
    return int(q.Fields(0).AsInteger());
  };
  TfrmAbout v;
  // First run, cancelled: the question is the only message and the three rows remain.
  respuesta = TBoton::Cancelar;
  v.lblLimpiarPedidosClick();
  EXPECT_EQ(Mensajes(), QStringList({QStringLiteral("Borrar Pedidos/Mesas|¿Confirma eliminar todos los Pedidos/Mesas?")}));
  EXPECT_EQ(mensajes.at(0).Botones, TJuegoBotones::OkCancelar);
  EXPECT_EQ(filas(), 3);

  mensajes.clear();
  respuesta = TBoton::Ok;
  v.lblLimpiarPedidosClick();
  // The confirmed run produces two messages: the question again and then the report.
  ASSERT_EQ(mensajes.size(), 2u);
  EXPECT_EQ(mensajes.at(1).Titulo, QStringLiteral("Borrar Pedidos/Mesas"));
  EXPECT_EQ(mensajes.at(1).Texto.trimmed(), QStringLiteral("Se han eliminado todos los pedidos/mesas."));
  EXPECT_EQ(filas(), 0);
}

TEST_F(VentanaAcercaDe, ElRegistroDeLaEjecucion) {
  // Fixes today as the day that the second start date below falls on, so the run's log is found
  // whatever the real date is.
  TRelojFijo reloj(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
  InicializarGlobales();
  TfrmAbout v;
  // A run started on another day has no log here: the memo keeps what it had.
  FechaHoraInicioPrograma = TFechaHora::Desde(2001, 1, 1);
  v.mRegistro->setPlainText(QStringLiteral("anterior"));
  v.btnRecargarRegistroClick();
  EXPECT_EQ(v.mRegistro->toPlainText(), QStringLiteral("anterior"));

  // A start on the clock's own day: showing the tab now loads the log in place of the old text.
  FechaHoraInicioPrograma = TFechaHora::Desde(2026, 3, 9, 10, 0);
  v.tsRegistroShow();
  EXPECT_TRUE(v.mRegistro->toPlainText().contains("Initialization"));
  // A line just logged, still held back by the logger, is there after "Recargar" (the tab is
  // enabled as the fourth click on the version would).
  v.pgMain->setTabEnabled(v.pgMain->indexOf(v.tsRegistro), true);
  EscribirLog(QStringLiteral("línea recién escrita del registro"));
  // A real click and not a call to the handler: a disabled button would ignore it, which is why
  // the tab was enabled first.
  QTest::mouseClick(v.btnRecargarRegistro, Qt::LeftButton);
  EXPECT_TRUE(v.mRegistro->toPlainText().contains(QStringLiteral("línea recién escrita del registro")));
  // Puts the global start time back to its empty value for the tests that follow.
  FechaHoraInicioPrograma = TFechaHora();
}
