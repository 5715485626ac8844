// Network print jobs: the job files and the spooler that sends them to loopback printers on
// port 9100, with its icons and the printer-state probe.
#include "data/globales.h"
#include "data/reloj.h"
#include "data/globales_utilidades.h"
#include "platform/json.h"
#include "printing/uimpresion.h"
#include "printing/uspooler.h"
#include "printing/utcpprinter.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/impresoras_prueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Writes job files into the spooler folder and checks what TSpooler does with them: send, delete,
// keep or mark as failed. Trabajo or TTCPPrinter creates a file, Pasada handles the folder once
// and Print handles one file, while test printers hold what was received and TRegistroAvisos holds
// the reported states. Most tests drive the spooler directly, and the last one runs it as a
// thread. Files that cannot be opened read as empty here, so a missing job shows up as a failed
// comparison.
QByteArray Leer(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder is created first because a test may write before any job has made it. ASSERT_TRUE
// works in a function that returns void, and it leaves this helper only, not the calling test.
void Escribir(const QString& ruta, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(ruta).path());
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// The decoded data member of a job file.
QByteArray DatosDe(const QString& ruta) {
  TJsonDocumento d;
  // A file that does not parse gives empty data instead of stopping the test.
  if (!JsonParsear(Leer(ruta), d)) return {};
  return QByteArray::fromBase64(JsonTexto(d, "data").toLatin1());
}

// Names are timestamps with fixed-width parts, so sorting by name also sorts by time, oldest
// first.
QStringList Trabajos() { return QDir(CarpetaSpooler()).entryList({QStringLiteral("*.tmp")}, QDir::Files, QDir::Name); }

// What the spooler reported, in order.
struct TRegistroAvisos {
  // When the spooler runs as a thread its callbacks come from that thread while the test reads, so
  // both lists are written under this lock.
  QMutex m;
  QList<int> estados;
  QList<bool> espacio;
  // The callbacks point back to this object, so it must outlive the spooler. The tests declare it
  // first, which makes it the last of the two to be destroyed.
  TAvisosSpooler Avisos() {
    return {[this](int e) {
              QMutexLocker l(&m);
              estados << e;
            },
            [this](bool p) {
              QMutexLocker l(&m);
              espacio << p;
            }};
  }
  // Returns a copy made under the lock, so the caller can go through it while more states arrive.
  QList<int> Estados() {
    QMutexLocker l(&m);
    return estados;
  }
};

class Spooler : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // Pauses are shortened fifty times: 1000 ms becomes 20 ms, and anything under 50 ms becomes 0.
    EstablecerPausa([](int ms) { QThread::msleep(ulong(ms / 50)); });
    // With no ticket or kitchen printer configured, the state probe has no local printer to report
    // unless the test sets one.
    Impresora = rsninguna;
    for (QString* c : {&Comandera1, &Comandera2, &Comandera3, &Comandera4, &Comandera5, &Comandera6, &Comandera7,
                       &Comandera8, &Comandera9})
      c->clear();
  }
  // Printer threads are awaited before the pause hook and the printer list are reset, as they may
  // still be using them.
  void TearDown() override {
    TTCPPrinter::EsperarTodos(5000);
    RestablecerPausa();
    Impresoras.clear();
    EntornoDatos::TearDown();
  }
  QString Trabajo(const QString& host, const QList<QByteArray>& lineas, const QString& titulo = QStringLiteral("Comanda")) {
    return EscribirTrabajoSpooler(titulo, host, lineas);
  }
};

TEST_F(Spooler, ElArchivoTieneSusSeisMiembrosEnOrdenYLosDatosUnidos) {
  UsuarioLogin = QStringLiteral("cajero@demo");
  const QString ruta = Trabajo(QStringLiteral("127.0.0.9"), {"A", "B", "C"}, QStringLiteral("Comprobante"));
  ASSERT_FALSE(ruta.isEmpty());
  EXPECT_TRUE(QFileInfo(ruta).fileName().contains(QRegularExpression(
      QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{3}\\.tmp$"))));
  const QByteArray texto = Leer(ruta);
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(texto, doc));
  QStringList claves;
  // RapidJSON keeps members in the order of the text, so this loop checks the order in the file as
  // well as the names.
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) claves << QString::fromUtf8(it->name.GetString());
  EXPECT_EQ(claves, (QStringList{"content", "host", "time", "owner", "status", "data"}));
  EXPECT_EQ(JsonTexto(doc, "content"), QStringLiteral("Comprobante"));
  EXPECT_EQ(JsonTexto(doc, "owner"), QStringLiteral("cajero@demo"));
  EXPECT_EQ(JsonTexto(doc, "status"), QStringLiteral("Pendiente"));
  // The lines are joined before encoding; encoded one by one they would give "QQ==", "Qg==" and
  // "Qw==".
  EXPECT_EQ(JsonTexto(doc, "data"), QStringLiteral("QUJD"));  // Base64 of "ABC"
  EXPECT_TRUE(JsonTexto(doc, "time").contains(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d:\\d{3}$"))));
  // A job without lines gives an empty path.
  EXPECT_TRUE(Trabajo(QStringLiteral("127.0.0.9"), {}).isEmpty());
}

TEST_F(Spooler, NombresUnicosYEnOrdenDesdeVariosHilos) {
  std::vector<std::thread> hilos;
  for (int h = 0; h < 4; ++h)
    hilos.emplace_back([h] {
      // Each value carries its thread and its turn: 213 is job 13 of thread 2. Four threads write
      // 25 jobs each, many in the same millisecond, so 100 files at the end mean that no name was
      // used twice.
      for (int i = 0; i < 25; ++i) (void)EscribirTrabajoSpooler(QStringLiteral("x"), QStringLiteral("h"), {QByteArray::number(h * 100 + i)});
    });
  for (auto& h : hilos) h.join();
  const QStringList nombres = Trabajos();
  EXPECT_EQ(nombres.size(), 100);
  // Each thread's own jobs sort in the order it wrote them.
  for (int h = 0; h < 4; ++h) {
    // Starts at -1 because the first value of thread 0 is 0 and must still count as greater.
    int anterior = -1;
    for (const QString& n : nombres) {
      const int valor = DatosDe(CarpetaSpooler() + n).toInt();
      if (valor / 100 != h) continue;
      EXPECT_GT(valor, anterior);
      anterior = valor;
    }
  }
}

TEST_F(Spooler, EnviaEnOrdenBorraLosEnviadosYDejaLosQueNoSonTrabajos) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  Trabajo(red.Host(), {"uno"});
  Trabajo(red.Host(), {"dos"});
  // Four files that are not complete jobs: one empty, one without data, one that is not JSON and
  // one without status. Their year 2000 names sort before the real jobs, so they also show that a
  // bad file does not hold up the ones behind it.
  Escribir(CarpetaSpooler() + QStringLiteral("2000-01-01-00-00-00-000.tmp"), {});
  Escribir(CarpetaSpooler() + QStringLiteral("2000-01-01-00-00-00-001.tmp"), "{\"host\":\"x\",\"status\":\"Pendiente\"}");
  Escribir(CarpetaSpooler() + QStringLiteral("2000-01-01-00-00-00-002.tmp"), "no es json");
  Escribir(CarpetaSpooler() + QStringLiteral("2000-01-01-00-00-00-003.tmp"), "{\"host\":\"x\",\"data\":\"eA==\"}");
  TRegistroAvisos avisos;
  // The second argument supplies the free disk space, here 2^40 bytes. The cast to 64 bits comes
  // before the shift, which would overflow an int.
  TSpooler spooler(avisos.Avisos(), [] { return qint64(1) << 40; });
  spooler.Pasada();
  EXPECT_EQ(red.EsperarRecibidos(2), (QList<QByteArray>{"uno", "dos"}));
  EXPECT_EQ(Trabajos(), (QStringList{"2000-01-01-00-00-00-000.tmp", "2000-01-01-00-00-00-001.tmp",
                                     "2000-01-01-00-00-00-002.tmp", "2000-01-01-00-00-00-003.tmp"}));
  // The contents are compared too: a file that is not a job is left as it was, without an error
  // status written into it.
  EXPECT_EQ(Leer(CarpetaSpooler() + QStringLiteral("2000-01-01-00-00-00-003.tmp")), "{\"host\":\"x\",\"data\":\"eA==\"}");
  EXPECT_TRUE(m_canal[0]->Contiene(QStringLiteral("Exception TSpooler.Print: ")) ||
              m_canal[1]->Contiene(QStringLiteral("Exception TSpooler.Print: ")) ||
              m_canal[2]->Contiene(QStringLiteral("Exception TSpooler.Print: ")));
  EXPECT_EQ(avisos.Estados().last(), 0);
}

// Impresoras is empty, so the job is neither sent nor deleted, but the pass still probes the local
// printer and the disk space.
TEST_F(Spooler, SinListaDeRedLosTrabajosQuedanYLaSondaSigue) {
  TImpresoraIPPPrueba local(QStringLiteral("TicketLocal"));
  Impresora = local.Nombre();
  Trabajo(QStringLiteral("127.0.0.9"), {"x"});
  TRegistroAvisos avisos;
  // With 1000 bytes free, the space callback is expected to report true.
  TSpooler spooler(avisos.Avisos(), [] { return qint64(1000); });
  spooler.Pasada();
  EXPECT_EQ(Trabajos().size(), 1);
  EXPECT_EQ(avisos.Estados(), (QList<int>{0}));  // the probe found it ready
  EXPECT_EQ(avisos.espacio, (QList<bool>{true}));
  // A stopped local printer shows the error icon though no network job failed.
  local.Detener();
  spooler.Pasada();
  // Each pass added one state: 0 while the printer was ready and 2 once it had stopped.
  EXPECT_EQ(avisos.Estados(), (QList<int>{0, 2}));
}

TEST_F(Spooler, ConLaImpresoraCaidaQuedaEnErrorYSeEnviaAlVolver) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  red.Detener();
  const QString ruta = Trabajo(red.Host(), {"tarde"});
  TRegistroAvisos avisos;
  TSpooler spooler(avisos.Avisos(), [] { return qint64(1) << 40; });
  spooler.Pasada();
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(Leer(ruta), doc));
  EXPECT_EQ(JsonTexto(doc, "status"), QStringLiteral("Error"));
  EXPECT_EQ(JsonTexto(doc, "content"), QStringLiteral("Comanda"));
  EXPECT_TRUE(avisos.Estados().contains(2));
  red.Reanudar();
  // "Error" is not final: the next pass tries the job again, sends it and deletes the file.
  spooler.Pasada();
  EXPECT_EQ(red.EsperarRecibidos(1), (QList<QByteArray>{"tarde"}));
  EXPECT_TRUE(Trabajos().isEmpty());
}

TEST_F(Spooler, UnTrabajoBorradoMientrasFallaNoSeReescribe) {
  Impresoras = {QStringLiteral("127.0.0.1")};
  // Port 9100 of 127.0.0.254 answers nobody here: the connect fails, and the job is deleted
  // when the error icon is shown, before the job would be marked.
  const QString ruta = Trabajo(QStringLiteral("127.0.0.254"), {"x"});
  // The file is removed from inside the error callback, the moment between the failed send and the
  // rewrite of its status. Marking the job must not create the file again.
  TSpooler spooler(TAvisosSpooler{[&](int e) {
                                    if (e == 2) QFile::remove(ruta);
                                  },
                                  {}},
                   [] { return qint64(1) << 40; });
  spooler.Print(ruta);
  EXPECT_FALSE(QFile::exists(ruta));
}

TEST_F(Spooler, ComoHiloEnviaLoQueEscribenVariosHilosYTerminaAlPedirlo) {
  TImpresoraRedPrueba red;
  Impresoras = {red.Host()};
  TRegistroAvisos avisos;
  TSpooler spooler(avisos.Avisos(), [] { return qint64(1) << 40; });
  spooler.start();
  std::vector<std::thread> hilos;
  for (int h = 0; h < 3; ++h)
    hilos.emplace_back([&, h] {
      for (int i = 0; i < 3; ++i) {
        auto* t = new TTCPPrinter();
        t->content = QStringLiteral("Comanda");
        t->host = red.Host();
        t->AgregarLineas({QByteArray("h") + QByteArray::number(h), QByteArray("-") + QByteArray::number(i)});
        t->Iniciar();
        // Waiting for each printer thread before making the next one means its job is written
        // before the loop goes on.
        t->wait();
      }
    });
  for (auto& h : hilos) h.join();
  QList<QByteArray> recibidos = red.EsperarRecibidos(9, 30000);
  // The stop request must come before the wait, which would otherwise run to its limit, and the
  // thread has to end before spooler leaves scope, since Qt aborts when a running QThread is
  // destroyed.
  spooler.Detener();
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(spooler.wait(5000));
  // Jobs from different threads may arrive in any order, so the received list is sorted; the
  // expected one is already built in that order, from "h0-0" to "h2-2".
  std::sort(recibidos.begin(), recibidos.end());
  QList<QByteArray> esperados;
  for (int h = 0; h < 3; ++h)
    for (int i = 0; i < 3; ++i) esperados << QByteArray("h") + QByteArray::number(h) + "-" + QByteArray::number(i);
  EXPECT_EQ(recibidos, esperados);
}

}  // namespace
