// The serial barcode scanner on a pseudo-terminal: the test writes what the scanner sends on the
// master side, the scanner thread reads the slave through the program's serial port, and the codes
// land in a real QLineEdit whose Enter handling an event filter watches.

#include "platform/upuertoserie_qt.h"
#include "printing/ui/uscanner_ui.h"
#include "printing/uscanner.h"
#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/espera_prueba.h"
#include "tests/support/pty_prueba.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// What the edit looked like each time Return reached it, as the sale screen's filter would see it.
struct TEnter {
  QString Texto;
  int Cursor = -1;
  bool Seleccion = false;
};

class TFiltroEnter : public QObject {
public:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* edit = qobject_cast<QLineEdit*>(o);
    if (edit && (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
      if (e->type() == QEvent::KeyPress)
        Pulsadas.push_back({edit->text(), edit->cursorPosition(), edit->hasSelectedText()});
      else ++Soltadas;
    }
    return false;
  }
  std::vector<TEnter> Pulsadas;
  int Soltadas = 0;
  QStringList Textos() const {
    QStringList r;
    for (const TEnter& p : Pulsadas) r << p.Texto;
    return r;
  }
};

// The setting as the settings window changes it while the thread reads it.
void UsarScanner(bool Usar) { std::atomic_ref<bool>(UsarScannerSerial).store(Usar); }

class Scanner : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    ASSERT_TRUE(Pty.Valido());
    EstablecerTiemposScanner(TTiemposScanner::Cortos());
    UsarScannerSerial = true;
    PuertoScannerSerial = Pty.Nombre();
    Edit = std::make_unique<QLineEdit>();
    Edit->installEventFilter(&Filtro);
  }
  void TearDown() override {
    DetenerScanner();
    EXPECT_TRUE(EsperarScanner(10000));
    EstablecerTiemposScanner(TTiemposScanner());
    Edit.reset();
    EntornoDatos::TearDown();
  }
  // Starts the scanner on the edit, its state reports recorded.
  TScannerThread* Iniciar() {
    TScannerThread* t = IniciarScanner(Edit.get());
    AsignarEventoScanner([this](TScannerThread* Sender, int Estado) {
      Estados << Estado;
      Emisores << Sender;
      if (QThread::currentThread() != QCoreApplication::instance()->thread()) FueraDelHiloPrincipal = true;
    });
    return t;
  }
  bool EsperarEstados(const QList<int>& Esperados) {
    return EsperarQue([&] { return Estados == Esperados; }, 10000);
  }
  bool EsperarEnter(qsizetype Cuantos) {
    return EsperarQue([&] { return qsizetype(Filtro.Pulsadas.size()) >= Cuantos; }, 10000);
  }
  // Passes a running thread finishes from now on: a point past which it has had every chance
  // to read what was written before.
  static bool EsperarPasadas(TScannerThread* t, int Cuantas) {
    const int desde = t->Pasadas();
    return EsperarQue([&] { return t->Pasadas() >= desde + Cuantas; }, 10000);
  }

  TPtyPrueba Pty;
  TFiltroEnter Filtro;
  std::unique_ptr<QLineEdit> Edit;
  QList<int> Estados;
  QList<TScannerThread*> Emisores;
  bool FueraDelHiloPrincipal = false;
};

}  // namespace

TEST(TextoConCodigo, PrefijoDeCantidad) {
  struct Caso {
    const char* Texto;
    const char* Esperado;
  };
  const Caso casos[] = {
      {"2*", "2*779"}, {"12*", "12*779"}, {"2*5", "779"}, {"", "779"},    {"*", "779"},
      {"2*3*", "779"}, {"abc", "779"},    {"**", "779"},  {"a**", "779"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TextoConCodigo(QString::fromUtf8(c.Texto), QStringLiteral("779")), QString::fromUtf8(c.Esperado))
        << c.Texto;
}

// Each case is followed by a marker code: what the case's bytes leave behind (a second code, a
// stray LF) would show up before the marker.
TEST_F(Scanner, CortaElFlujoEnCodigos) {
  struct Caso {
    const char* Nombre;
    QByteArray Bytes;
    QString Codigo;
  };
  const std::vector<Caso> casos = {
      {"13 dígitos con CR LF en un trozo", "7790001234567\r\n", "7790001234567"},
      {"dos códigos en un trozo: el primero", "7790001111111\r7790002222222\r", "7790001111111"},
      {"sin terminador: la pausa lo cierra", "7790003333333", "7790003333333"},
      {"bytes de control fuera del código",
       QByteArray("\x02"
                  "779\x1b"
                  "0004444444\x03\r",
                  15),
       "7790004444444"},
      {"CR y LF sin código antes se saltan", "\r\n\n7790005555555\r", "7790005555555"},
  };
  TScannerThread* t = Iniciar();
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  for (const Caso& c : casos) {
    Filtro.Pulsadas.clear();
    Pty.Enviar(c.Bytes);
    ASSERT_TRUE(EsperarEnter(1)) << c.Nombre;
    Pty.Enviar("FIN\r");
    ASSERT_TRUE(EsperarEnter(2)) << c.Nombre;
    EXPECT_EQ(Filtro.Textos(), (QStringList{c.Codigo, QStringLiteral("FIN")})) << c.Nombre;
  }
  // One report for the opening, however many codes followed, each on the main thread, from it.
  EXPECT_EQ(Estados, (QList<int>{kScannerActivo}));
  EXPECT_EQ(Emisores, (QList<TScannerThread*>{t}));
  EXPECT_FALSE(FueraDelHiloPrincipal);
  EXPECT_EQ(ScannerActivo(), kScannerActivo);
}

TEST_F(Scanner, EntregaComoSiSeTipeara) {
  struct Caso {
    const char* Previo;
    const char* Esperado;
  };
  const Caso casos[] = {{"2*", "2*7790001234567"}, {"2*5", "7790001234567"}, {"buscando", "7790001234567"}};
  Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  int enter = 0;
  for (const Caso& c : casos) {
    Edit->setText(QString::fromUtf8(c.Previo));
    Edit->selectAll();
    Pty.Enviar("7790001234567\r\n");
    ASSERT_TRUE(EsperarEnter(++enter)) << c.Previo;
    const TEnter& e = Filtro.Pulsadas.back();
    EXPECT_EQ(e.Texto, QString::fromUtf8(c.Esperado)) << c.Previo;
    EXPECT_EQ(e.Cursor, e.Texto.size()) << c.Previo;
    EXPECT_FALSE(e.Seleccion) << c.Previo;
  }
  // Once each: a press and its release, nothing more.
  EXPECT_TRUE(EsperarPasadas(ScannerRegistrado(), 3));
  EXPECT_EQ(Filtro.Pulsadas.size(), 3u);
  EXPECT_EQ(Filtro.Soltadas, 3);
}

TEST_F(Scanner, ApagadoNoLeeNada) {
  TScannerThread* t = Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  UsarScanner(false);
  ASSERT_TRUE(EsperarEstados({kScannerActivo, kScannerInactivo}));
  Pty.Enviar("7790001234567\r");
  ASSERT_TRUE(EsperarPasadas(t, 5));
  EXPECT_TRUE(Filtro.Pulsadas.empty());
  EXPECT_EQ(ScannerActivo(), kScannerInactivo);
  // Switched off, the device is free for another reader.
  TPuertoSerieQt otro;
  EXPECT_TRUE(otro.Abrir(Pty.Nombre(), QStringLiteral("9600"), 8, 'N', 1)) << otro.Error().toStdString();
  otro.Cerrar();
  // On again: the port opens and the scanner is active again.
  UsarScanner(true);
  EXPECT_TRUE(EsperarEstados({kScannerActivo, kScannerInactivo, kScannerActivo}));
}

TEST_F(Scanner, SinDispositivoLoReintentaEnCadaLectura) {
  const QString ruta = Carpeta() + QStringLiteral("/ttyScanner");
  PuertoScannerSerial = ruta;
  TScannerThread* t = Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerError}));
  ASSERT_TRUE(EsperarPasadas(t, 3));
  EXPECT_EQ(Estados, (QList<int>{kScannerError}));  // reported once, not at every attempt
  // The device appears: a later read opens it.
  ASSERT_TRUE(QFile::link(Pty.Nombre(), ruta));
  ASSERT_TRUE(EsperarEstados({kScannerError, kScannerActivo}));
  Pty.Enviar("7790001234567\r");
  ASSERT_TRUE(EsperarEnter(1));
  EXPECT_EQ(Edit->text(), QStringLiteral("7790001234567"));
}

TEST_F(Scanner, VeintiunLecturasVaciasReciclanElPuerto) {
  Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  // Nothing sent: the port is closed and opened again.
  ASSERT_TRUE(EsperarEstados({kScannerActivo, kScannerError, kScannerActivo}));
  Pty.Enviar("7790001234567\r");
  ASSERT_TRUE(EsperarEnter(1));
}

TEST_F(Scanner, UnoSoloRegistradoYSeDetieneCooperando) {
  // The first one waits long for data: asked to stop, it keeps the port until a byte comes.
  TTiemposScanner lento = TTiemposScanner::Cortos();
  lento.EsperaDatosMs = 600000;
  EstablecerTiemposScanner(lento);
  QPointer<TScannerThread> viejo = Iniciar();
  ASSERT_TRUE(viejo);
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  EXPECT_EQ(IniciarScanner(Edit.get()), nullptr);  // one registered at most
  EXPECT_EQ(ScannerRegistrado(), viejo.data());

  DetenerScanner();
  EXPECT_EQ(ScannerRegistrado(), nullptr);
  EXPECT_EQ(ScannerActivo(), kScannerInactivo);
  EXPECT_FALSE(EsperarScanner(0));  // still in its read

  // The new one cannot open the port the old one holds.
  Estados.clear();
  Emisores.clear();
  EstablecerTiemposScanner(TTiemposScanner::Cortos());
  TScannerThread* nuevo = Iniciar();
  ASSERT_NE(nuevo, nullptr);
  ASSERT_TRUE(EsperarEstados({kScannerError}));
  EXPECT_TRUE(viejo);

  // A byte ends the old one's read; it closes the port and frees itself, and the new one opens.
  Pty.Enviar("x");
  ASSERT_TRUE(EsperarEstados({kScannerError, kScannerActivo}));
  EXPECT_TRUE(EsperarQue([&] { return viejo.isNull(); }));
  EXPECT_EQ(Emisores, (QList<TScannerThread*>{nuevo, nuevo}));
  Pty.Enviar("7790001234567\r");
  ASSERT_TRUE(EsperarEnter(1));
  EXPECT_EQ(Filtro.Textos(), (QStringList{QStringLiteral("7790001234567")}));
}

TEST_F(Scanner, ElFinDelProgramaEsperaAlQueSeDetiene) {
  TTiemposScanner lento = TTiemposScanner::Cortos();
  lento.EsperaDatosMs = 600000;
  EstablecerTiemposScanner(lento);
  QPointer<TScannerThread> t = Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  DetenerScanner();
  EXPECT_FALSE(EsperarScanner(0));
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->isRunning());
  // The byte comes from another thread while the wait blocks this one, as a scanner would send it.
  std::thread dispositivo([this] { Pty.Enviar("x"); });
  EXPECT_TRUE(EsperarScanner(10000));
  dispositivo.join();
  // Joined and freed at once, with no event loop run; and its port closed.
  EXPECT_TRUE(t.isNull());
  TPuertoSerieQt otro;
  EXPECT_TRUE(otro.Abrir(Pty.Nombre(), QStringLiteral("9600"), 8, 'N', 1)) << otro.Error().toStdString();
}

TEST_F(Scanner, DetenidoNoEntregaNada) {
  TScannerThread* t = Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  // Read and queued while the main thread runs no events; the stop comes before it would.
  const int desde = t->Pasadas();
  Pty.Enviar("7790001234567\r");
  QElapsedTimer limite;
  limite.start();
  while (t->Pasadas() < desde + 2 && limite.elapsed() < 10000) QThread::msleep(1);
  ASSERT_GE(t->Pasadas(), desde + 2);
  DetenerScanner();
  QCoreApplication::processEvents();
  EXPECT_TRUE(Filtro.Pulsadas.empty());
  EXPECT_TRUE(EsperarScanner(10000));
}

TEST_F(Scanner, SinAjusteNoArranca) {
  UsarScannerSerial = false;
  EXPECT_EQ(Iniciar(), nullptr);
  EXPECT_EQ(ScannerRegistrado(), nullptr);
  AsignarEventoScanner([](TScannerThread*, int) {});  // nothing registered: nothing to bind
  EXPECT_EQ(ScannerActivo(), kScannerInactivo);
}

TEST_F(Scanner, ElEditCerradoNoRecibeNada) {
  Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  Edit.reset();
  Pty.Enviar("7790001234567\r");
  EXPECT_TRUE(EsperarPasadas(ScannerRegistrado(), 3));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Filtro.Pulsadas.empty());
}

// The Enter's own handling may restart the scanner (a window it opens takes the scanner and gives
// it back), which joins and frees the thread whose delivery is still sending that Enter.
TEST_F(Scanner, ElEnterQueReiniciaElScannerNoLoRompe) {
  class TReinicioEnEnter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return && !Hecho) {
        Hecho = true;
        Viejo = ScannerRegistrado();
        DetenerScanner();
        Unido = EsperarScanner(10000);
      }
      return false;
    }
    bool Hecho = false, Unido = false;
    QPointer<TScannerThread> Viejo;
  } reinicio;
  Iniciar();
  ASSERT_TRUE(EsperarEstados({kScannerActivo}));
  Edit->installEventFilter(&reinicio);
  Pty.Enviar("7790001234567\r");
  ASSERT_TRUE(EsperarQue([&] { return Filtro.Soltadas == 1; }, 10000));
  EXPECT_TRUE(reinicio.Unido);
  EXPECT_TRUE(reinicio.Viejo.isNull());
  ASSERT_EQ(Filtro.Pulsadas.size(), 1u);
  EXPECT_EQ(Filtro.Pulsadas.front().Texto, QStringLiteral("7790001234567"));
}
