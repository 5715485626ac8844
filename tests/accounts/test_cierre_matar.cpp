// A child process closes boxes one after the other on the fixture's database and is killed
// with SIGKILL at random moments: the file opens, one box is open, and every closed box is whole
// (its adjustment when it had a difference, its bill rows, its final balance the next box's
// opening balance).
#include "data/dmConexion.h"
#include "tests/support/cierre_prueba.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <random>

namespace {

const char* const kBase = "MOSTROVA_CIERRE_BASE";
const char* const kClave = "MOSTROVA_CIERRE_CLAVE";

class CierreMatar : public EntornoCierre {};

// The child's work, run only by the parent (its name keeps the suite from running it).
TEST_F(CierreMatar, DISABLED_CerrarCajasSinFin) {
  if (qEnvironmentVariable(kBase).isEmpty()) GTEST_SKIP();
  CambiarABase(qEnvironmentVariable(kBase), qEnvironmentVariable(kClave));
  respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; };
  std::printf("listo\n");
  std::fflush(stdout);
  for (int i = 0;; ++i) {
    // Each box opens a minute after the previous one, across the children too.
    reloj->Fijar(QDateTime(QDate(2026, 3, 11), QTime(0, 0)).addSecs(60 * qint64(Contar(QStringLiteral("Cajas")))));
    mensajes.clear();
    TCierreCaja c;
    c.PuedeVerSobrante = true;
    c.ActualizarTotales();
    c.AsignarCantidad(0, i % 3);
    c.AsignarCantidad(1, (i / 3) % 2);
    (void)c.Cerrar({});
  }
}

TEST_F(CierreMatar, MatadoEnCualquierMomentoNoDejaCajasAMedias) {
  const QString archivo = DataModule().ArchivoBaseDatos;
  std::mt19937 azar(38);
  std::uniform_int_distribution<int> espera(20, 400);
  for (int ronda = 0; ronda < 6; ++ronda) {
    QProcess hijo;
    QProcessEnvironment env = EntornoHijoDePrueba();
    env.insert(QLatin1String(kBase), archivo);
    env.insert(QLatin1String(kClave), ClaveBaseDatos());
    hijo.setProcessEnvironment(env);
    hijo.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=CierreMatar.DISABLED_CerrarCajasSinFin")});
    ASSERT_TRUE(hijo.waitForStarted(10000));
    while (!hijo.readAllStandardOutput().contains("listo")) ASSERT_TRUE(hijo.waitForReadyRead(30000)) << "the child did not start";
    QThread::msleep(ulong(espera(azar)));
    ::kill(pid_t(hijo.processId()), SIGKILL);
    ASSERT_TRUE(hijo.waitForFinished(10000));
  }
  CambiarABase(archivo, ClaveBaseDatos());
  EXPECT_EQ(CajasAbiertas(), 1);
  const QList<QVariantMap> cajas = Filas(QStringLiteral("SELECT * FROM Cajas ORDER BY finicio, fcierre IS NULL"));
  ASSERT_GT(cajas.size(), 2) << "the children closed too few boxes";
  for (int i = 0; i + 1 < cajas.size(); ++i) {
    const QVariantMap& c = cajas[i];
    SCOPED_TRACE(c.value(QStringLiteral("id")).toString().toStdString());
    ASSERT_FALSE(c.value(QStringLiteral("fcierre")).isNull());
    const QString id = QuotedStr(c.value(QStringLiteral("id")).toString());
    const double diferencia = c.value(QStringLiteral("rdiferencia")).toDouble();
    EXPECT_EQ(Contar(QStringLiteral("MovCaja"), QStringLiteral("idcaja=") + id + QStringLiteral(" AND sobservacion LIKE '%EN CIERRE'")),
              diferencia != 0 ? 1 : 0);
    EXPECT_EQ(Contar(QStringLiteral("BilletesXMovCaja"), QStringLiteral("idmovcaja=") + id), 3);
    EXPECT_DOUBLE_EQ(cajas[i + 1].value(QStringLiteral("rsaldoinicial")).toDouble(), c.value(QStringLiteral("rsaldofinal")).toDouble());
  }
  EXPECT_TRUE(cajas.last().value(QStringLiteral("fcierre")).isNull());
}

}  // namespace
