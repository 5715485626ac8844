// The log of a document's save survives the program: a child process saves a sale into the
// debug log's real file and is killed at once, and the lines it logged are in the file.
#include "tests/support/cobro_prueba.h"

#include "data/globales_caja.h"
#include "platform/sqlbd_pruebas.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace {

class LogAlGuardar : public EntornoCobro {
protected:
  void SetUp() override {
    EntornoCobro::SetUp();
    if (HasFatalFailure()) return;
    AgregarRenglon(QStringLiteral("1000"), Currency(2));
    AgregarPago(MedioPago::Efectivo, 100).TotalBilletes = 100;
    (void)ObtenerIdCajaAbierta();
  }
  void TearDown() override {
    PruebasSQL::DesarmarFalloEscritura();
    EntornoCobro::TearDown();
  }
};

// The child: the debug channel becomes a file channel on the file the parent names, nothing is
// waiting to be written, the sale is saved (its first write failing when asked) and the process
// kills itself: no destructor, no writer thread gets to write what was held back.
TEST_F(LogAlGuardar, DISABLED_GuardaYMuere) {
  const QString archivo = qEnvironmentVariable("MOSTROVA_LOG_HIJO");
  ASSERT_FALSE(archivo.isEmpty());
  const bool conFallo = qEnvironmentVariable("MOSTROVA_LOG_HIJO_FALLO") == QLatin1String("1");
  auto canal = std::make_shared<TFileChannel>(archivo);
  canal->Abrir(QDateTime::currentDateTime(), QStringLiteral("Mostrova"));
  Logger().ReemplazarCanal(0, canal);
  Logger().Descargar();
  auto m = NuevoMotor();
  m->Total = Currency(100);
  m->TotalEfectivoEntregado = Currency(100);
  if (conFallo) PruebasSQL::ArmarFalloEscritura(1);
  try {
    Guardar(*m);
    std::printf("guardada %s\n", m->IdVenta.toUtf8().constData());
  } catch (const std::exception&) {
    std::printf("fallida\n");
  }
  std::fflush(stdout);
  ::kill(::getpid(), SIGKILL);
}

TEST_F(LogAlGuardar, UnProcesoMatadoTrasGuardarConservaLasLineasDelGuardadoYDelError) {
  const struct {
    bool Fallo;
    const char* Salida;
    std::vector<const char*> Lineas;
  } casos[] = {
      {false, "guardada ", {"Guardando Venta FCB-3-1", "TVentas Agregar Registro", "Cobrando Venta idCondVenta=CDO Total="}},
      {true, "fallida", {"Guardando Venta FCB-3-1", "admin@prueba: GuardarRegistroTabla/Ventas ERROR:  "}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.Salida);
    const QString archivo = Carpeta() + (caso.Fallo ? QStringLiteral("/hijo-fallo.log") : QStringLiteral("/hijo.log"));
    QProcess hijo;
    QProcessEnvironment entorno = EntornoHijoDePrueba();
    entorno.insert(QStringLiteral("MOSTROVA_LOG_HIJO"), archivo);
    entorno.insert(QStringLiteral("MOSTROVA_LOG_HIJO_FALLO"), caso.Fallo ? QStringLiteral("1") : QStringLiteral("0"));
    hijo.setProcessEnvironment(entorno);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=LogAlGuardar.DISABLED_GuardaYMuere")});
    ASSERT_TRUE(hijo.waitForStarted(30000));
    ASSERT_TRUE(hijo.waitForFinished(120000));
    const QByteArray salida = hijo.readAllStandardOutput();
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(salida.contains(caso.Salida)) << salida.toStdString() << hijo.readAllStandardError().toStdString();

    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    for (const char* linea : caso.Lineas) EXPECT_TRUE(log.contains(QString::fromUtf8(linea))) << linea << "\n" << log.toStdString();
  }
}

}  // namespace
