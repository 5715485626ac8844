// Threads on the account's database: each works on a connection of its own, so no thread reads
// another thread's open transaction or joins it. Also built into the ThreadSanitizer program.
#include "tests/support/entorno.h"
#include "tests/support/lote_abierto.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

class ConexionHilos : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Productos (id TEXT PRIMARY KEY, sNombre TEXT)");
  }
  static qint64 Contar(const QString& where) {
    return ObtenerValorTablaIntDesdeFS("count(*)", "Productos", where);
  }
};

// The descriptors of this process open on the account's database file or its companions.
int DescriptoresDeLaBase() {
  const QString base = QFileInfo(DataModule().ArchivoBaseDatos).canonicalFilePath();
  int n = 0;
  for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
    if (fd.symLinkTarget().startsWith(base)) ++n;
  return n;
}

// A thread that runs what it is handed, one job at a time, until it is destroyed.
class THiloTrabajador {
public:
  THiloTrabajador() : m_hilo([this] { Bucle(); }) {}
  ~THiloTrabajador() {
    {
      std::lock_guard<std::mutex> l(m_mutex);
      m_fin = true;
    }
    m_cambio.notify_all();
    m_hilo.join();
  }
  void Hacer(std::function<void()> trabajo) {
    std::unique_lock<std::mutex> l(m_mutex);
    m_trabajo = std::move(trabajo);
    m_cambio.notify_all();
    m_cambio.wait(l, [this] { return !m_trabajo; });
  }

private:
  void Bucle() {
    std::unique_lock<std::mutex> l(m_mutex);
    for (;;) {
      m_cambio.wait(l, [this] { return m_fin || m_trabajo; });
      if (m_fin) return;
      m_trabajo();
      m_trabajo = nullptr;
      m_cambio.notify_all();
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_cambio;
  std::function<void()> m_trabajo;
  bool m_fin = false;
  std::thread m_hilo;
};

}  // namespace

// The synchronisation holds a download batch open on its thread while the screen reads and
// another thread writes: the reader sees only committed rows, and the writer's row is its own,
// whether the batch is then committed or rolled back.
TEST_F(ConexionHilos, UnLoteAbiertoNoSeVeNiSeComparte) {
  for (const bool confirmar : {false, true}) {
    SCOPED_TRACE(confirmar ? "confirmado" : "deshecho");
    Ejecutar("DELETE FROM Productos");
    TLoteAbierto lote({"INSERT INTO Productos VALUES ('lote-1', 'Agua')", "INSERT INTO Productos VALUES ('lote-2', 'Pan')"});
    ASSERT_EQ(lote.Error(), "");

    std::atomic<bool> escrito{false};
    QString errorEscritor;
    std::thread escritor([&] {
      QString error;
      escrito = EjecutarQuery("Productos", "INSERT INTO Productos VALUES ('escritor', 'Sal')", error);
      errorEscritor = error;
    });
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Contar("id LIKE 'lote-%'"), 0);
      TQuerySQL q;
      EXPECT_TRUE(CargarQueryDesdeFS("SELECT id FROM Productos WHERE id LIKE 'lote-%'", q));
      EXPECT_EQ(q.RecordCount(), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    if (confirmar) lote.Confirmar();
    else lote.Deshacer();
    escritor.join();
    EXPECT_EQ(lote.Error(), "");
    EXPECT_TRUE(escrito) << errorEscritor.toStdString();
    EXPECT_EQ(Contar("id LIKE 'lote-%'"), confirmar ? 2 : 0);
    EXPECT_EQ(Contar("id = 'escritor'"), 1);
    EXPECT_FALSE(HayTransaccionAbierta(ConexionGlobal));
  }
}

// A thread's own connection lives as long as the program-wide one: releasing that closes every
// file handle on the database, also of a thread still running, and the thread's next routine
// works again once the program-wide connection is back.
TEST_F(ConexionHilos, LiberarLaGlobalCierraLasConexionesDeLosHilos) {
  Ejecutar("INSERT INTO Productos VALUES ('1', 'Agua')");
  THiloTrabajador hilo;
  qint64 visto = -1;
  hilo.Hacer([&] { visto = Contar(QString()); });
  EXPECT_EQ(visto, 1);
  EXPECT_GT(DescriptoresDeLaBase(), 0);

  LiberarConexionGlobal();
  EXPECT_EQ(DescriptoresDeLaBase(), 0);

  // Without the program-wide connection a routine opens a private one for its call.
  hilo.Hacer([&] { visto = Contar(QString()); });
  EXPECT_EQ(visto, 1);
  EXPECT_EQ(DescriptoresDeLaBase(), 0);

  AbrirBaseGlobal();
  Ejecutar("INSERT INTO Productos VALUES ('2', 'Pan')");
  bool ok = false;
  QString error;
  hilo.Hacer([&] {
    ok = EjecutarQuery("Productos", "INSERT INTO Productos VALUES ('3', 'Sal')", error);
    visto = Contar(QString());
  });
  EXPECT_TRUE(ok) << error.toStdString();
  EXPECT_EQ(visto, 3);
  EXPECT_EQ(Contar(QString()), 3);
}
