// The single-instance guard against real second processes: copies of this test program that
// wait on their standard input, started from its own path or from a copy of it elsewhere.
#include "tests/support/entorno.h"

#include "data/uunicainstancia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Not a test: the second copy of the program the tests start. It says it is ready and waits
// until its standard input is closed.
TEST(AyudanteInstancia, DISABLED_EsperaHastaQueSeCierreLaEntrada) {
  std::cout << "ayudante-listo" << std::endl;
  std::string linea;
  while (std::getline(std::cin, linea)) {
  }
}

namespace {

// A running copy of the program: this test binary (or a copy of it) in its helper role.
class TCopiaEnEjecucion {
public:
  explicit TCopiaEnEjecucion(const QString& ejecutable = QCoreApplication::applicationFilePath()) {
    m_proceso.setProgram(ejecutable);
    m_proceso.setArguments({QStringLiteral("--gtest_also_run_disabled_tests"),
                            QStringLiteral("--gtest_filter=AyudanteInstancia.DISABLED_EsperaHastaQueSeCierreLaEntrada")});
    m_proceso.setProcessChannelMode(QProcess::SeparateChannels);
    m_proceso.start();
    if (!m_proceso.waitForStarted(30000)) return;
    QByteArray salida;
    while (!salida.contains("ayudante-listo") && m_proceso.waitForReadyRead(30000)) salida += m_proceso.readAllStandardOutput();
    m_listo = salida.contains("ayudante-listo");
  }
  ~TCopiaEnEjecucion() {
    m_proceso.closeWriteChannel();
    if (!m_proceso.waitForFinished(30000)) {
      m_proceso.kill();
      m_proceso.waitForFinished(30000);
    }
  }
  bool Listo() const { return m_listo; }
  int32_t Pid() const { return int32_t(m_proceso.processId()); }
  bool Corriendo() const { return m_proceso.state() == QProcess::Running; }
  // Waits until the copy has ended (it is reaped, so /proc no longer lists it).
  bool EsperarFin() { return m_proceso.state() == QProcess::NotRunning || m_proceso.waitForFinished(30000); }
  QProcess& Proceso() { return m_proceso; }

private:
  QProcess m_proceso;
  bool m_listo = false;
};

class UnicaInstancia : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      m_preguntas.append(s);
      return m_respuesta;
    });
  }
  static QString Bloqueo(const QString& realm) { return CarpetaDatos() + realm + QStringLiteral(".lck"); }
  static void Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  }
  static QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
  }
  static QByteArray LineaPid(qint64 pid) { return QByteArray::number(pid) + "\r\n"; }

  QList<TSolicitudMensaje> m_preguntas;
  TBoton m_respuesta = TBoton::Cancelar;
};

}  // namespace

TEST_F(UnicaInstancia, CuentaSinBloqueoEscribeElPidPropioSinPreguntar) {
  TUnicaInstancia guardia;
  EXPECT_TRUE(ComprobarUnicaInstancia(guardia, QStringLiteral("Tienda")));
  // The file name is the realm's lower-case form, like every file named after the account.
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("tienda"))), LineaPid(::getpid()));
  EXPECT_EQ(guardia.PID, ::getpid());
  EXPECT_TRUE(m_preguntas.isEmpty());
}

TEST_F(UnicaInstancia, BloqueoVacioIlegibleOAbandonadoSeTomaSinPreguntar) {
  // A process that has ended: its id no longer names a copy of the program.
  QProcess terminado;
  terminado.start(QStringLiteral("/bin/true"));
  ASSERT_TRUE(terminado.waitForFinished(30000));
  const qint64 pidTerminado = terminado.processId() ? terminado.processId() : 999999;
  const struct {
    const char* caso;
    QByteArray contenido;
  } casos[] = {{"vacío", ""},
               {"sin número", "abc\r\n"},
               {"negativo", "-5\r\n"},
               {"cero", "0\r\n"},
               {"proceso que ya terminó", LineaPid(pidTerminado)},
               {"número enorme", "99999999999999999999\r\n"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Escribir(Bloqueo(QStringLiteral("prueba")), c.contenido);
    TUnicaInstancia guardia;
    guardia.Nombre = QStringLiteral("prueba");
    EXPECT_FALSE(guardia.HayOtraInstancia());
    EXPECT_EQ(Leer(Bloqueo(QStringLiteral("prueba"))), LineaPid(::getpid()));
  }
  EXPECT_TRUE(m_preguntas.isEmpty());
}

TEST_F(UnicaInstancia, BloqueoQueNombraOtroProgramaSeTomaYNoSeTerminaEseProceso) {
  QProcess ajeno;
  ajeno.start(QStringLiteral("/bin/cat"));
  ASSERT_TRUE(ajeno.waitForStarted(30000));
  Escribir(Bloqueo(QStringLiteral("prueba")), LineaPid(ajeno.processId()));

  TUnicaInstancia guardia;
  EXPECT_TRUE(ComprobarUnicaInstancia(guardia, QStringLiteral("prueba")));
  EXPECT_TRUE(m_preguntas.isEmpty());
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("prueba"))), LineaPid(::getpid()));
  // Neither the guard nor the process routine ends a process that is not a copy of the program.
  EXPECT_FALSE(TerminarProceso(int32_t(ajeno.processId())));
  EXPECT_FALSE(TerminarProceso(int32_t(::getpid())));
  EXPECT_EQ(ajeno.state(), QProcess::Running);
  ajeno.closeWriteChannel();
  EXPECT_TRUE(ajeno.waitForFinished(30000));
}

TEST_F(UnicaInstancia, SegundaCopiaEnLaMismaCuentaPreguntaYCancelarNoTocaNada) {
  TCopiaEnEjecucion otra;
  ASSERT_TRUE(otra.Listo());
  Escribir(Bloqueo(QStringLiteral("prueba")), LineaPid(otra.Pid()));

  TUnicaInstancia guardia;
  m_respuesta = TBoton::Cancelar;
  EXPECT_FALSE(ComprobarUnicaInstancia(guardia, QStringLiteral("Prueba")));
  ASSERT_EQ(m_preguntas.size(), 1);
  EXPECT_EQ(m_preguntas[0].Titulo, QStringLiteral("Mostrova"));
  EXPECT_EQ(m_preguntas[0].Texto, QStringLiteral("Ya se está ejecutando Mostrova ¿Ejecutar de todas formas?"));
  EXPECT_EQ(m_preguntas[0].Tipo, TTipoMensaje::Informacion);
  EXPECT_EQ(m_preguntas[0].Botones, TJuegoBotones::OkCancelar);
  EXPECT_TRUE(guardia.Nombre.isEmpty());
  EXPECT_EQ(guardia.PID, otra.Pid());
  EXPECT_TRUE(otra.Corriendo());
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("prueba"))), LineaPid(otra.Pid()));
  // Closing the login window now deletes nothing: the guard has no name.
  EXPECT_FALSE(guardia.BorrarArchivoBloqueo());
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("prueba"))), LineaPid(otra.Pid()));
}

TEST_F(UnicaInstancia, SegundaCopiaEnLaMismaCuentaConOkTerminaLaOtraYTomaElBloqueo) {
  TCopiaEnEjecucion otra;
  ASSERT_TRUE(otra.Listo());
  Escribir(Bloqueo(QStringLiteral("prueba")), LineaPid(otra.Pid()));

  TUnicaInstancia guardia;
  m_respuesta = TBoton::Ok;
  EXPECT_TRUE(ComprobarUnicaInstancia(guardia, QStringLiteral("prueba")));
  EXPECT_EQ(m_preguntas.size(), 1);
  EXPECT_TRUE(otra.EsperarFin());
  EXPECT_EQ(otra.Proceso().exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("prueba"))), LineaPid(::getpid()));
  EXPECT_EQ(guardia.PID, ::getpid());
  // The end of the program deletes the lock file once.
  EXPECT_TRUE(guardia.BorrarArchivoBloqueo());
  EXPECT_FALSE(QFileInfo::exists(Bloqueo(QStringLiteral("prueba"))));
}

TEST_F(UnicaInstancia, CopiaEnOtraCuentaNoPreguntaYNoTocaSuBloqueo) {
  TCopiaEnEjecucion otra;
  ASSERT_TRUE(otra.Listo());
  Escribir(Bloqueo(QStringLiteral("otra")), LineaPid(otra.Pid()));

  TUnicaInstancia guardia;
  EXPECT_TRUE(ComprobarUnicaInstancia(guardia, QStringLiteral("prueba")));
  EXPECT_TRUE(m_preguntas.isEmpty());
  EXPECT_TRUE(otra.Corriendo());
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("otra"))), LineaPid(otra.Pid()));
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("prueba"))), LineaPid(::getpid()));
}

TEST_F(UnicaInstancia, OtraCuentaTrasUnIntentoFallidoLiberaElBloqueoPropioAnterior) {
  TUnicaInstancia guardia;
  ASSERT_TRUE(ComprobarUnicaInstancia(guardia, QStringLiteral("primera")));
  ASSERT_TRUE(QFileInfo::exists(Bloqueo(QStringLiteral("primera"))));
  ASSERT_TRUE(ComprobarUnicaInstancia(guardia, QStringLiteral("segunda")));
  EXPECT_FALSE(QFileInfo::exists(Bloqueo(QStringLiteral("primera"))));
  EXPECT_EQ(Leer(Bloqueo(QStringLiteral("segunda"))), LineaPid(::getpid()));
}

TEST_F(UnicaInstancia, ContarProcesosCuentaSoloLasCopiasDeEseEjecutable) {
  // A copy of the program under another path is another executable: it counts for its own path
  // only, so the numbers below do not depend on other test programs running meanwhile.
  const QString copia = Carpeta() + QStringLiteral("/otra-ubicacion/mostrova-copia");
  QDir().mkpath(QFileInfo(copia).absolutePath());
  ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copia));
  ASSERT_TRUE(QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  EXPECT_EQ(ContarProcesos(copia), 0);
  EXPECT_GE(ContarProcesos(EjecutableDelPrograma()), 1);  // this process

  auto primera = std::make_unique<TCopiaEnEjecucion>(copia);
  TCopiaEnEjecucion segunda(copia);
  ASSERT_TRUE(primera->Listo());
  ASSERT_TRUE(segunda.Listo());
  EXPECT_EQ(ContarProcesos(copia), 2);
  // Not this program's executable: never ended by the guard.
  EXPECT_FALSE(EsCopiaDelPrograma(segunda.Pid()));
  EXPECT_FALSE(TerminarProceso(segunda.Pid()));

  primera.reset();
  EXPECT_EQ(ContarProcesos(copia), 1);
}

// The lookup by process name that the remote-support entry uses, over real processes: copies of
// sleep under names of this run's own (the twin run in the other locale has its own), so that no
// other process of the user can be taken for them.
TEST_F(UnicaInstancia, LosProcesosDelUsuarioSeBuscanPorSuNombreSinMirarMayusculas) {
  const QString nombre = QStringLiteral("Tv%1").arg(::getpid());
  const QString largo = nombre + QStringLiteral("AyudanteLargo");  // beyond the kernel's 15 characters
  struct TDormido {
    QProcess proceso;
    int32_t Pid() const { return int32_t(proceso.processId()); }
  };
  auto dormir = [&](const QString& carpeta, const QString& archivo, const char* segundos, TDormido& d) {
    const QString programa = Carpeta() + u'/' + carpeta + u'/' + archivo;
    QDir().mkpath(QFileInfo(programa).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), programa));
    d.proceso.start(programa, {QString::fromLatin1(segundos)});
    ASSERT_TRUE(d.proceso.waitForStarted(30000));
  };
  TDormido igual, mayusculas, otro;
  dormir(QStringLiteral("a"), nombre, "600", igual);
  dormir(QStringLiteral("b"), nombre.toUpper(), "600", mayusculas);
  dormir(QStringLiteral("c"), largo, "600", otro);
  if (HasFatalFailure()) return;

  QList<int32_t> esperados{igual.Pid(), mayusculas.Pid()};
  std::sort(esperados.begin(), esperados.end());
  QList<int32_t> hallados = ProcesosDelUsuario(nombre.toLower());
  std::sort(hallados.begin(), hallados.end());
  EXPECT_EQ(hallados, esperados);
  // A longer name is found by its whole name, cut as the kernel cuts it, and never by a prefix.
  EXPECT_EQ(ProcesosDelUsuario(largo), QList<int32_t>{otro.Pid()});
  EXPECT_TRUE(ProcesosDelUsuario(nombre.left(nombre.size() - 1)).isEmpty());

  // Only a process of that name is asked to end.
  EXPECT_FALSE(PedirFinProcesoDelUsuario(otro.Pid(), nombre));
  EXPECT_FALSE(PedirFinProcesoDelUsuario(int32_t(::getpid()), QCoreApplication::applicationName()));
  EXPECT_EQ(otro.proceso.state(), QProcess::Running);
  EXPECT_TRUE(PedirFinProcesoDelUsuario(igual.Pid(), nombre));
  ASSERT_TRUE(igual.proceso.waitForFinished(30000));
  EXPECT_EQ(igual.proceso.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(ProcesosDelUsuario(nombre), QList<int32_t>{mayusculas.Pid()});

  // One that has ended and waits to be collected by its parent is not running any more.
  const QByteArray programa = QFile::encodeName(Carpeta() + QStringLiteral("/a/") + nombre);
  const pid_t terminado = ::fork();
  ASSERT_GE(terminado, 0);
  if (terminado == 0) {
    ::execl(programa.constData(), programa.constData(), "0", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto estado = [&] {
    QFile f(QStringLiteral("/proc/%1/stat").arg(terminado));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (int i = 0; i < 3000 && !estado().contains(") Z "); ++i) ::usleep(10000);
  EXPECT_TRUE(estado().contains(") Z ")) << estado().constData();
  EXPECT_EQ(ProcesosDelUsuario(nombre), QList<int32_t>{mayusculas.Pid()});
  EXPECT_FALSE(PedirFinProcesoDelUsuario(int32_t(terminado), nombre));
  int status = 0;
  EXPECT_EQ(::waitpid(terminado, &status, 0), terminado);

  for (TDormido* d : {&mayusculas, &otro}) {
    d->proceso.kill();
    d->proceso.waitForFinished(30000);
  }
}
