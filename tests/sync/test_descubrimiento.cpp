// The LAN discovery of the master point of sale: the choice among received datagrams (its own
// echo skipped, the id compared trimmed and exact), and the thread against a UDP responder on
// the loopback network's broadcast address: what it sends, which answer it adopts, a manual
// master, a failing socket.
#include "data/reloj.h"
#include "settings/variables_configuracion.h"
#include "sync/servicios/uzeroconfig.h"
#include "tests/support/entorno.h"
#include "tests/support/respondedor_udp_prueba.h"

#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <thread>

namespace {

TEST(EleccionDatagrama, PropioSaltadoYRespuestaExacta) {
  const QSet<QString> propias{QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.5")};
  const int puerto = 40000;
  using E = TEleccionDatagrama;
  const struct {
    const char* Nombre;
    QString Direccion;
    int Puerto;
    QByteArray Datos;
    QString Maestro;
    QString Id;
    E Eleccion;
  } casos[] = {
      {"su propio eco", "192.168.1.5", puerto, "emp-1", "", "emp-1", E::Propio},
      {"su eco por loopback", "127.0.0.1", puerto, "emp-1", "", "emp-1", E::Propio},
      {"su dirección desde otro puerto", "192.168.1.5", 8000, "emp-1", "", "emp-1", E::Adoptar},
      {"otra máquina desde su mismo puerto", "192.168.1.9", puerto, "emp-1", "", "emp-1", E::Adoptar},
      {"con CR LF", "192.168.1.9", 8000, "emp-1\r\n", "", "emp-1", E::Adoptar},
      {"blancos y controles a ambos lados", "192.168.1.9", 8000, QByteArray(" \t\x01" "emp-1" "\x7F\0", 10), "", "emp-1", E::Adoptar},
      {"otro maestro que el actual", "192.168.1.9", 8000, "emp-1", "192.168.1.7", "emp-1", E::Adoptar},
      {"el maestro actual", "192.168.1.9", 8000, "emp-1", "192.168.1.9", "emp-1", E::Descartar},
      {"otra empresa", "192.168.1.9", 8000, "emp-2", "", "emp-1", E::Descartar},
      {"mayúsculas", "192.168.1.9", 8000, "EMP-1", "", "emp-1", E::Descartar},
      {"un prefijo del id", "192.168.1.9", 8000, "emp-", "", "emp-1", E::Descartar},
      {"blanco interior", "192.168.1.9", 8000, "emp -1", "", "emp-1", E::Descartar},
      {"vacío", "192.168.1.9", 8000, "\r\n", "", "emp-1", E::Descartar},
      {"sin empresa", "192.168.1.9", 8000, "", "", "", E::Descartar},
      {"sin remitente", "", 8000, "emp-1", "", "emp-1", E::Descartar},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Nombre);
    EXPECT_EQ(ElegirDatagrama({c.Direccion, c.Puerto, c.Datos}, c.Id, c.Maestro, propias, puerto), c.Eleccion);
  }

  const TDatagramaUDP eco{QStringLiteral("192.168.1.5"), puerto, "emp-1"};
  const TDatagramaUDP nueve{QStringLiteral("192.168.1.9"), 8000, "emp-1"};
  const TDatagramaUDP ocho{QStringLiteral("192.168.1.8"), 8000, "emp-1\n"};
  const TDatagramaUDP ajeno{QStringLiteral("192.168.1.7"), 8000, "emp-2"};
  const struct {
    const char* Nombre;
    QVector<TDatagramaUDP> Datagramas;
    QString Maestro;
  } listas[] = {
      {"nada", {}, ""},
      {"solo su eco", {eco}, ""},
      {"su eco y después la respuesta", {eco, nueve}, "192.168.1.9"},
      {"dos respuestas: la primera", {ocho, nueve}, "192.168.1.8"},
      {"la primera ajena decide la pasada", {ajeno, nueve}, ""},
  };
  for (const auto& l : listas) {
    SCOPED_TRACE(l.Nombre);
    EXPECT_EQ(ElegirMaestro(l.Datagramas, QStringLiteral("emp-1"), QString(), propias, puerto), l.Maestro);
  }
}

class Descubrimiento : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    ServicioLANCodigo = QStringLiteral("codigo-lan-secreto");
  }
  void TearDown() override {
    RestablecerPausa();
    for (const auto& canal : m_canal)
      for (const QString& linea : canal->Textos()) EXPECT_FALSE(linea.contains(ServicioLANCodigo)) << linea.toStdString();
    EntornoDatos::TearDown();
  }

  // Runs the discovery for Pasadas passes (the pauses replaced and recorded) and joins it;
  // the masters it reported, in order.
  // EntrePasadas runs on the thread at the end of each pass.
  QStringList Correr(TParametrosDescubrimiento p, int Pasadas, std::function<void(int Hechas)> EntrePasadas = {}) {
    auto maestros = std::make_shared<QStringList>();
    auto mutex = std::make_shared<QMutex>();
    TZeroConfig hilo(p, [maestros, mutex](const QString& d) {
      QMutexLocker l(mutex.get());
      maestros->append(d);
    });
    int hechas = 0;
    Pausas.clear();
    EstablecerPausa([&](int ms) {
      Pausas.append(ms);
      if (ms != p.CadaMs) return;
      ++hechas;
      if (EntrePasadas) EntrePasadas(hechas);
      if (hechas >= Pasadas) hilo.Detener();
    });
    hilo.start();
    EXPECT_TRUE(hilo.wait(10000));
    RestablecerPausa();
    QMutexLocker l(mutex.get());
    return *maestros;
  }
  TParametrosDescubrimiento Parametros(const TRespondedorUDP& r) const {
    TParametrosDescubrimiento p;
    p.IdEmpresa = QStringLiteral("emp-1");
    p.Direccion = QStringLiteral("127.255.255.255");
    p.Puerto = r.Puerto();
    return p;
  }
  QList<int> Pausas;
};

// The settings' defaults are the local network's broadcast and the master's port.
TEST_F(Descubrimiento, AjustesPredeterminados) {
  EXPECT_EQ(DireccionDescubrimientoLAN, QStringLiteral("255.255.255.255"));
  EXPECT_EQ(PuertoDescubrimientoLAN, 8000);
  EXPECT_TRUE(PedidosEnLANManual);
}

// The id goes out with no terminator; an answer of the id and CR LF makes its sender the master
// once, a later pass with the same answer changes nothing; the pauses are 100 then 5,000.
TEST_F(Descubrimiento, RespuestaConFinDeLineaFijaElMaestro) {
  TRespondedorUDP r({{QStringLiteral("127.0.0.1"), "emp-1\r\n"}});
  ASSERT_GT(r.Puerto(), 0);
  EXPECT_EQ(Correr(Parametros(r), 2), QStringList{QStringLiteral("127.0.0.1")});
  ASSERT_TRUE(r.Marcar("fin"));
  const auto recibidos = r.Recibidos();
  ASSERT_EQ(recibidos.size(), 3u);
  EXPECT_EQ(recibidos[0], "emp-1");
  EXPECT_EQ(recibidos[1], "emp-1");
  EXPECT_EQ(Pausas, (QList<int>{100, 5000, 100, 5000}));
}

// Another company's answer changes nothing; the known master answering again neither.
TEST_F(Descubrimiento, OtraEmpresaOElMismoMaestroNoCambianNada) {
  {
    TRespondedorUDP r({{QStringLiteral("127.0.0.2"), "emp-2"}});
    EXPECT_EQ(Correr(Parametros(r), 2), QStringList());
    ASSERT_TRUE(r.Marcar("fin"));
    EXPECT_EQ(r.Recibidos().size(), 3u);
  }
  TRespondedorUDP r({{QStringLiteral("127.0.0.2"), "emp-1"}});
  auto p = Parametros(r);
  p.MaestroActual = QStringLiteral("127.0.0.2");
  EXPECT_EQ(Correr(p, 2), QStringList());
}

// Two answers: the first is taken, and the second, read late, never replaces it in a later pass.
TEST_F(Descubrimiento, DosRespuestasLaPrimera) {
  TRespondedorUDP r({{QStringLiteral("127.0.0.2"), "emp-1"}, {QStringLiteral("127.0.0.3"), "emp-1"}});
  // Each pass ends once both answers are in its queue: the second is read late, before the next
  // broadcast, never as that pass's answer.
  const auto ambas = [&r](int hechas) {
    for (int i = 0; i < 5000 && r.Respondidos() < hechas; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  EXPECT_EQ(Correr(Parametros(r), 3, ambas), QStringList{QStringLiteral("127.0.0.2")});
}

// A master entered by hand: no datagram is ever sent, and nothing is reported.
TEST_F(Descubrimiento, ManualNoEnviaNada) {
  TRespondedorUDP r({{QStringLiteral("127.0.0.2"), "emp-1"}});
  auto p = Parametros(r);
  p.Manual = true;
  p.MaestroActual = QStringLiteral("192.168.0.50");
  EXPECT_EQ(Correr(p, 3), QStringList());
  ASSERT_TRUE(r.Marcar("fin"));
  EXPECT_EQ(r.Recibidos().size(), 1u);
  EXPECT_EQ(Pausas, (QList<int>{5000, 5000, 5000}));
}

// A send that fails clears the master once and logs the failure once, however many passes fail;
// an address that is no address fails the same way. Without a master, nothing is reported.
TEST_F(Descubrimiento, FalloDeSocketBorraElMaestro) {
  TRespondedorUDP r;
  auto p = Parametros(r);
  p.Puerto = 0;  // refused by the system: a real socket error
  p.MaestroActual = QStringLiteral("127.0.0.9");
  EXPECT_EQ(Correr(p, 3), QStringList{QString()});
  int lineas = 0;
  for (const QString& l : m_canal[0]->Textos() + m_canal[1]->Textos() + m_canal[2]->Textos())
    if (l.contains(QStringLiteral("Descubrimiento LAN: sendto"))) ++lineas;
  EXPECT_EQ(lineas, 1);

  p.Puerto = 70000;  // no port: never truncated to another one
  EXPECT_EQ(Correr(p, 2), QStringList{QString()});
  p.Puerto = r.Puerto();
  p.Direccion = QStringLiteral("no-es-una-direccion");
  EXPECT_EQ(Correr(p, 2), QStringList{QString()});
  ASSERT_TRUE(r.Marcar("fin"));
  EXPECT_EQ(r.Recibidos().size(), 1u);
  p.MaestroActual.clear();
  EXPECT_EQ(Correr(p, 2), QStringList());
}

// A stop during the window ends the pass at once, however long the window.
TEST_F(Descubrimiento, DetenerCortaLaVentana) {
  TRespondedorUDP r;  // answers nothing
  auto p = Parametros(r);
  p.VentanaMs = 600000;
  TZeroConfig hilo(p, {});
  EstablecerPausa([](int) {});
  hilo.start();
  for (int i = 0; i < 5000 && r.Recibidos().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(r.Recibidos().size(), 1u);
  hilo.Detener();
  EXPECT_TRUE(hilo.wait(5000));
}

}  // namespace
