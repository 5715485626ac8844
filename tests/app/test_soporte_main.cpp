// The options menu's support tools on the real main window over the demo account: each entry shows
// only while its tool is beside the program, "Soporte Técnico" starts the local support program,
// and "Soporte Remoto" offers to end a running remote-support program (a real process of that name,
// started and ended here) before it starts the quick-support client. The tools are scripts of a
// temporary program folder that record how they were started.
#include "tests/support/espera_prueba.h"
#include "tests/support/candado_programa.h"
#include "tests/support/main_demo_prueba.h"
#include "tests/support/textos_gtest.h"

#include "app/ucomandos.h"
#include "app/umain_iconos.h"
#include "data/globales_soporte.h"
#include "data/uunicainstancia.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

class SoporteMain : public EntornoMainDemo {
protected:
  // The tools written into the program folder before the window is made.
  virtual QStringList Herramientas() const { return {kProgramaSoporte, kProgramaSoporteRemoto}; }

  void SetUp() override {
    ASSERT_TRUE(carpeta.isValid());
    for (const QString& h : Herramientas()) EscribirHerramienta(h);
    EstablecerCarpetaSoporte(carpeta.path());
    EntornoMainDemo::SetUp();
  }
  void TearDown() override {
    EntornoMainDemo::TearDown();
    EstablecerCarpetaSoporte({});
  }

  // A tool that appends "its name|its arguments|its working folder" to the record.
  void EscribirHerramienta(const QString& Nombre) {
    QFile f(carpeta.filePath(Nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s|%s|%s\\n' \"$(basename \"$0\")\" \"$*\" \"$(pwd -P)\" >> '" +
            QFile::encodeName(Registro()) + "'\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  }
  QString Registro() const { return carpeta.filePath(QStringLiteral("registro")); }
  // The record once it holds Lineas lines (the tools run detached).
  QStringList Registrado(int Lineas) {
    return EsperarLineasArchivo(Registro(), Lineas);
  }
  QString Arranque(const QString& Nombre) const {
    return Nombre + QStringLiteral("||") + QDir(carpeta.path()).canonicalPath();
  }
  QAction* Entrada(const char* Nombre) { return ventana->Comandos->Accion(QLatin1String(Nombre)); }

  QTemporaryDir carpeta;
  TBoton respuesta = TBoton::No;  // to the remote-support question
};

class SoporteSinHerramientas : public SoporteMain {
protected:
  QStringList Herramientas() const override { return {}; }
};

TEST_F(SoporteSinHerramientas, LasEntradasSeOcultanSinSusArchivos) {
  for (const char* nombre : {"SoporteTecnico", "miSoporteRemoto"}) {
    SCOPED_TRACE(nombre);
    ASSERT_NE(Entrada(nombre), nullptr);
    EXPECT_FALSE(Entrada(nombre)->isVisible());
  }
}

TEST_F(SoporteMain, SoporteTecnicoIniciaElProgramaDeSoporte) {
  ASSERT_TRUE(Entrada("SoporteTecnico")->isVisible());
  EXPECT_TRUE(Entrada("miSoporteRemoto")->isVisible());
  EXPECT_EQ(Entrada("SoporteTecnico")->text(), QString::fromUtf8("Soporte Técnico"));
  Entrada("SoporteTecnico")->trigger();
  EXPECT_EQ(Registrado(1), QStringList{Arranque(kProgramaSoporte)});
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();

  // A tool that cannot be run is told by its name, as an error.
  ASSERT_TRUE(
      QFile::setPermissions(carpeta.filePath(kProgramaSoporte), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  Entrada("SoporteTecnico")->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("No se pudo ejecutar: support"));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_EQ(Registrado(1).size(), 1);
}

// A process of this user named as the full remote-support program, for as long as it lives.
class TProcesoSoporteRemoto {
public:
  explicit TProcesoSoporteRemoto(const QString& Carpeta) {
    const QString programa = Carpeta + QStringLiteral("/") + kProcesoSoporteRemoto;
    if (!QFile::exists(programa)) QFile::copy(QStringLiteral("/bin/sleep"), programa);
    proceso.start(programa, {QStringLiteral("600")});
    proceso.waitForStarted();
  }
  ~TProcesoSoporteRemoto() {
    if (proceso.state() != QProcess::NotRunning) {
      ::kill(pid_t(proceso.processId()), SIGKILL);
      proceso.waitForFinished();
    }
  }
  QProcess proceso;
};

TEST_F(SoporteMain, SoporteRemotoOfreceCerrarElProgramaAbierto) {
  // The two locales' runs share the user's processes: one at a time runs a program of that name.
  TCandadoCarpetaPrograma candado(QStringLiteral(".candado_soporte_remoto"));
  ASSERT_TRUE(candado.Tomado());
  QTemporaryDir procesos;
  ASSERT_TRUE(procesos.isValid());
  TProcesoSoporteRemoto abierto(procesos.path());
  ASSERT_EQ(abierto.proceso.state(), QProcess::Running);
  ASSERT_TRUE(QTest::qWaitFor([] { return !ProcesosDelUsuario(kProcesoSoporteRemoto).isEmpty(); }, 5000));
  EXPECT_EQ(ProcesosDelUsuario(QStringLiteral("teamviewer")), QList<int32_t>{int32_t(abierto.proceso.processId())});

  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return s.Tipo == TTipoMensaje::Pregunta ? respuesta : BotonPorDefecto(s.Botones);
  });
  respuesta = TBoton::No;
  // No: the program goes on running and the quick-support client starts anyway.
  Entrada("miSoporteRemoto")->trigger();
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  EXPECT_EQ(mensajes[0].Titulo, QString::fromUtf8("Confirmación"));
  EXPECT_EQ(mensajes[0].Texto,
            QString::fromUtf8("La aplicación esta en ejecución, si no hay un operador trabajando por "
                              "acceso remoto, le recomendamos cerrarla. Lo hacemos?"));
  EXPECT_EQ(mensajes[0].Tipo, TTipoMensaje::Pregunta);
  EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
  EXPECT_EQ(Registrado(1), QStringList{Arranque(kProgramaSoporteRemoto)});
  EXPECT_EQ(abierto.proceso.state(), QProcess::Running);
  EXPECT_EQ(ProcesosDelUsuario(kProcesoSoporteRemoto), QList<int32_t>{int32_t(abierto.proceso.processId())});

  // Yes: it is asked to end, then the client starts.
  respuesta = TBoton::Si;
  mensajes.clear();
  Entrada("miSoporteRemoto")->trigger();
  ASSERT_EQ(mensajes.size(), 1u) << Textos().toStdString();
  ASSERT_TRUE(abierto.proceso.waitForFinished(10000));
  EXPECT_EQ(abierto.proceso.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(Registrado(2), (QStringList{Arranque(kProgramaSoporteRemoto), Arranque(kProgramaSoporteRemoto)}));

  // With none running, nothing is asked.
  mensajes.clear();
  Entrada("miSoporteRemoto")->trigger();
  EXPECT_TRUE(mensajes.empty()) << Textos().toStdString();
  EXPECT_EQ(Registrado(3).size(), 3);
}

}  // namespace
