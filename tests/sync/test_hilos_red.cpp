// The reachability, internet time, file and icon threads against servers on 127.0.0.1.
#include "sync/uhilos_red.h"

#include "data/globales_retencion.h"
#include "tests/support/entorno.h"
#include "tests/support/servidor_http.h"
#include "tests/sync/nube_prueba.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Waits (with a bound) until the thread has done a pass.
template <class THilo>
bool EsperarPasada(const THilo& hilo, int pasadas = 1) {
  // The wait gives up after 20 seconds, polling every 5 ms. The return value compares Pasadas
  // again instead of reporting the timer, so a pass that lands just as the limit expires still
  // counts.
  QDeadlineTimer limite(20000);
  while (hilo.Pasadas < pasadas && !limite.hasExpired()) QThread::msleep(5);
  return hilo.Pasadas >= pasadas;
}

// A port that accepts connections and never answers.
class TPuertoMudo {
public:
  // The zeroed address leaves the port at 0, so the kernel picks a free one and getsockname reads
  // it back. Nothing calls accept: the kernel completes the handshake for connections in the
  // listen queue, so a client connects, sends its request and then waits until its own read limit
  // runs out.
  TPuertoMudo() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(m_fd, 4);
    // An in and out argument: it has to hold the size of the buffer before getsockname is called.
    socklen_t largo = sizeof a;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &largo);
    m_puerto = ntohs(a.sin_port);
  }
  // Closing the socket ends the listening, so the object has to outlive the checks made against
  // its Url.
  ~TPuertoMudo() { ::close(m_fd); }
  QString Url() const { return QStringLiteral("http://127.0.0.1:%1/api/").arg(m_puerto); }

private:
  int m_fd = -1;
  int m_puerto = 0;
};

// --- Cloud reachability -------------------------------------------------------------------------

enum class TCheck { Ok, Falla, Inesperada };

// One step and what must hold right after it. Fallas counts failures in a row and returns to 0 on
// a success. Estado is 0 after a success, 2 while there are one or two failures, and 1 from the
// third on.
struct TPasoAlcance {
  TCheck Resultado;
  int Fallas;
  int Estado;
};

TEST(AlcanceApi, EstadosSegunLaSecuenciaDeComprobaciones) {
  struct TCaso {
    const char* Nombre;
    std::vector<TPasoAlcance> Pasos;
  };
  // The first failure of an object that has had no success jumps straight to 3, so a program that
  // starts without the cloud is down at once (3, then 4). After a success the count climbs one by
  // one: 1 and 2 give Estado 2, and 3 gives Estado 1.
  const std::vector<TCaso> casos = {
      {"arriba siempre", {{TCheck::Ok, 0, 0}, {TCheck::Ok, 0, 0}}},
      {"una falla luego tres y vuelve",
       {{TCheck::Ok, 0, 0}, {TCheck::Falla, 1, 2}, {TCheck::Falla, 2, 2}, {TCheck::Falla, 3, 1},
        {TCheck::Falla, 4, 1}, {TCheck::Ok, 0, 0}}},
      {"caido al iniciar", {{TCheck::Falla, 3, 1}, {TCheck::Falla, 4, 1}, {TCheck::Ok, 0, 0}}},
      // An unexpected failure keeps PrimeraVez: the first real failure after it still means 3.
      {"falla inesperada al iniciar", {{TCheck::Inesperada, 1, 2}, {TCheck::Falla, 3, 1}}},
      {"falla inesperada luego", {{TCheck::Ok, 0, 0}, {TCheck::Inesperada, 1, 2}, {TCheck::Falla, 2, 2}}},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Nombre);
    TRelojFijo reloj(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    // Results are fed in by hand below, so no server is needed at this address. The trailing slash
    // is there to check that BaseURL drops it.
    TCheckAPIConnection c(QStringLiteral("http://127.0.0.1:1/api/"));
    EXPECT_EQ(c.BaseURL, QStringLiteral("http://127.0.0.1:1/api"));
    // Before the first result Estado is already 1 while EnLinea is still true. The two agree, as
    // the loop checks, only once a result has been recorded.
    EXPECT_EQ(c.Estado, 1);
    EXPECT_TRUE(c.EnLinea);
    EXPECT_TRUE(c.PrimeraVez);
    // With no success yet, the last connection is the moment the object was created, not a null
    // time.
    EXPECT_EQ(c.UltimaConexion.load(), c.Inicio);
    for (const TPasoAlcance& paso : caso.Pasos) {
      // Moving the clock 30 seconds before each step makes the new time differ from the stored
      // one. Without it, a failure that wrongly stamped UltimaConexion would go unnoticed.
      reloj.Avanzar(30000);
      const TFechaHora antes = c.UltimaConexion;
      if (paso.Resultado == TCheck::Inesperada) c.RegistrarFallaInesperada();
      else c.RegistrarResultado(paso.Resultado == TCheck::Ok);
      EXPECT_EQ(c.Fallas, paso.Fallas);
      EXPECT_EQ(c.Estado, paso.Estado);
      EXPECT_EQ(c.EnLinea, paso.Estado == 0);
      // A success stamps the current time and a failure of either kind leaves the earlier stamp.
      // The fixed clock allows an exact comparison.
      EXPECT_EQ(c.UltimaConexion.load(), paso.Resultado == TCheck::Ok ? AhoraFH() : antes);
    }
  }
}

class AlcanceContraNube : public EntornoNube {};

TEST_F(AlcanceContraNube, ArribaDetenidaYRespuestaErronea) {
  IniciarNube("demo");
  TRelojFijo reloj(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
  TCheckAPIConnection c(nube->UrlBase());
  // Separates the time of the first success (10:00:05) from the creation time (10:00:00), which
  // UltimaConexion already holds.
  reloj.Avanzar(5000);
  c.ComprobarConexion();
  EXPECT_EQ(c.Estado, 0);
  EXPECT_TRUE(c.EnLinea);
  EXPECT_FALSE(c.PrimeraVez);
  EXPECT_EQ(c.UltimaConexion.load(), AhoraFH());
  EXPECT_GE(c.Uptime, 0);

  // A resource the stand-in does not have answers 404: a failed check.
  TCheckAPIConnection erronea(nube->UrlBase() + "noexiste");
  // This object has its own PrimeraVez, still true, so a single failed check takes it to 3
  // failures and Estado 1. The object c, which has already succeeded, needs three for the same
  // result.
  erronea.ComprobarConexion();
  EXPECT_EQ(erronea.Fallas, 3);
  EXPECT_EQ(erronea.Estado, 1);
  EXPECT_FALSE(erronea.EnLinea);

  // Taken before the clock moves: it is the time of the last success, which the failures below
  // must leave in place.
  const TFechaHora exito = AhoraFH();
  nube->Detener();
  reloj.Avanzar(30000);
  c.ComprobarConexion();
  EXPECT_EQ(c.Estado, 2);
  EXPECT_EQ(c.UltimaConexion.load(), exito);
  // Failures two and three. The third one crosses the limit and turns Estado from 2 to 1.
  c.ComprobarConexion();
  c.ComprobarConexion();
  EXPECT_EQ(c.Estado, 1);
  EXPECT_FALSE(c.EnLinea);
}

TEST_F(AlcanceContraNube, RespuestasSinUptimeLegibleCuentanComoExito) {
  TServidorHttpPrueba servidor;
  std::mutex m;
  std::string cuerpo;
  // The handler runs on a thread of the server while the test changes the body, hence the mutex
  // around both.
  servidor.Servidor().Get("/api/", [&](const httplib::Request&, httplib::Response& r) {
    std::lock_guard<std::mutex> l(m);
    r.set_content(cuerpo, "application/json");
  });
  servidor.Iniciar();
  TCheckAPIConnection c(servidor.Url("/api/"));
  // The order matters, because one object goes through all the cases. The first sets Uptime to 42,
  // the next three carry no usable number and must leave that 42 alone, and the last shows that a
  // fraction is cut, not rounded: 7.9 gives 7.
  const std::vector<std::pair<std::string, qint64>> casos = {
      {R"({"uptime":42})", 42}, {"<html>hola</html>", 42}, {R"({"uptime":"mucho"})", 42}, {"", 42}, {R"({"uptime":7.9})", 7}};
  for (const auto& [texto, uptime] : casos) {
    SCOPED_TRACE(texto);
    {
      // The inner block releases the mutex before the check. Holding it would block the handler,
      // which takes the same mutex, while the check waits for its answer.
      std::lock_guard<std::mutex> l(m);
      cuerpo = texto;
    }
    c.ComprobarConexion();
    EXPECT_EQ(c.Estado, 0);
    EXPECT_EQ(c.Uptime, uptime);
  }
}

TEST_F(AlcanceContraNube, UnServicioQueNoContestaEsUnaFalla) {
  IniciarNube("demo");
  TPuertoMudo mudo;
  TCheckAPIConnection c(mudo.Url());
  // Shortens the read limit to one second, which is what ends this check: the connection itself
  // succeeds. As a first failure it gives Estado 1 directly.
  c.TiempoLecturaMs = 1000;
  c.ComprobarConexion();
  EXPECT_EQ(c.Estado, 1);
  EXPECT_FALSE(c.EnLinea);
}

TEST_F(AlcanceContraNube, ElHiloComprueba_YSeDetieneAlPedirlo) {
  IniciarNube("demo");
  TCheckAPIConnection c(nube->UrlBase());
  c.start();
  ASSERT_TRUE(EsperarPasada(c));
  // The request arrives while the thread is pausing between passes. It has to cut that pause
  // short, so the wait succeeds within 10 seconds, and must not start another pass, so Pasadas
  // stays at 1.
  c.Detener();
  EXPECT_TRUE(c.wait(10000));
  EXPECT_EQ(c.Estado, 0);
  EXPECT_EQ(c.Pasadas, 1);
}

// --- Internet time ------------------------------------------------------------------------------

class HoraInternet : public EntornoDatos {
protected:
  // The server has to be listening before ServidorHoraInternet is set, since its address comes
  // from it. Each test then creates its TCheckInternetTime after this, because the object's Url is
  // built from that variable.
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    servidor.Servidor().Get("/api/timezone/Etc/utc", [this](const httplib::Request&, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      r.status = m_estado;
      r.set_content(m_cuerpo, "application/json");
    });
    servidor.Iniciar();
    ServidorHoraInternet = servidor.Url("/");
  }
  // Status and body change under one lock, so a request can't get the status of one answer with
  // the body of another.
  void Responder(int estado, const std::string& cuerpo) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_estado = estado;
    m_cuerpo = cuerpo;
  }
  // The service's answer for the program's clock moved by a number of seconds.
  void ResponderDesfase(qint64 segundos, const char* ip = "200.1.2.3") {
    // The fraction .123456 is literal text in the format, not taken from the clock. With a clock
    // at a whole second, the offset read is therefore the requested seconds plus 123 ms.
    const QString utc = Ahora().toUTC().addSecs(segundos).toString("yyyy-MM-ddTHH:mm:ss.123456+00:00");
    Responder(200, QStringLiteral(R"({"abbreviation":"UTC","utc_datetime":"%1","client_ip":"%2"})")
                       .arg(utc, QLatin1String(ip))
                       .toStdString());
  }
  bool Logueado(const QString& texto) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(texto)) return true;
    return false;
  }

  TServidorHttpPrueba servidor;
  std::mutex m_mutex;
  int m_estado = 200;
  std::string m_cuerpo;
};

TEST_F(HoraInternet, DesfaseConElRelojDelPrograma) {
  struct TCaso {
    qint64 Segundos;
    bool Incorrecta;
  };
  // The cases close in on a limit of 31 minutes (1860 s) from both sides. With the added 123 ms,
  // 1859 gives 1859123 ms and passes, 1860 gives 1860123 ms and is wrong; -1861 gives -1860877 ms
  // and is wrong, -1859 gives -1858877 ms and passes.
  const std::vector<TCaso> casos = {{0, false},      {1800, false},  {1859, false}, {1860, true},
                                    {-1861, true},   {-1859, false}, {86400, true}};
  // Ten minutes before midnight, so the 1800 s case falls on the next day and must still be
  // accepted: the difference in time counts, not the date.
  TRelojFijo reloj(QDateTime(QDate(2024, 3, 10), QTime(23, 50, 0)));
  TCheckInternetTime t;
  EXPECT_EQ(t.Url, servidor.Url("/api/timezone/Etc/utc"));
  // With no reading there is nothing to compare, so the system date is not reported as wrong.
  EXPECT_FALSE(t.HayLectura());
  EXPECT_FALSE(t.FechaSistemaIncorrecta());
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.Segundos);
    ResponderDesfase(caso.Segundos);
    t.ComprobarHora();
    ASSERT_TRUE(t.HayLectura());
    EXPECT_TRUE(t.EnLinea);
    EXPECT_EQ(*t.DesfaseMs(), caso.Segundos * 1000 + 123);
    EXPECT_EQ(t.HoraInternet(), AhoraFH().SumarMs(caso.Segundos * 1000 + 123));
    EXPECT_EQ(t.IPPublica(), QStringLiteral("200.1.2.3"));
    EXPECT_EQ(t.FechaSistemaIncorrecta(), caso.Incorrecta);
  }
  // The offset is that of the reading: the program's clock moving on does not change it.
  ResponderDesfase(0);
  t.ComprobarHora();
  // One hour is well past the limit. Were the offset worked out again from the stored internet
  // time, it would be -3599877 ms and the date would be reported as wrong.
  reloj.Avanzar(3600000);
  EXPECT_EQ(*t.DesfaseMs(), 123);
  EXPECT_FALSE(t.FechaSistemaIncorrecta());
}

TEST_F(HoraInternet, ServicioCaidoConservaLaUltimaLectura) {
  TRelojFijo reloj(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
  TCheckInternetTime t;
  // 2700 s is 45 minutes, beyond the limit, so the wrong date warning is on and the loop can check
  // that an outage doesn't turn it off.
  ResponderDesfase(2700);
  t.ComprobarHora();
  const TFechaHora leida = t.HoraInternet();
  for (int estado : {500, 404}) {
    SCOPED_TRACE(estado);
    // The body is a well-formed reading with another time and address. If the status were ignored,
    // these values would replace the stored ones.
    Responder(estado, R"({"utc_datetime":"2000-01-01T00:00:00Z","client_ip":"9.9.9.9"})");
    t.ComprobarHora();
    EXPECT_FALSE(t.EnLinea);
    EXPECT_EQ(t.HoraInternet(), leida);
    EXPECT_EQ(t.IPPublica(), QStringLiteral("200.1.2.3"));
    EXPECT_TRUE(t.FechaSistemaIncorrecta());
  }
  servidor.Detener();
  t.ComprobarHora();
  EXPECT_FALSE(t.EnLinea);
  EXPECT_EQ(t.HoraInternet(), leida);
}

// Unlike an error status, a 200 with an unusable body counts as being online but discards the
// earlier reading. Both fields are required: a valid time without client_ip fails just as an
// address without utc_datetime does.
TEST_F(HoraInternet, RespuestaIlegibleBorraLaLecturaYSeAnota) {
  const std::vector<std::string> respuestas = {
      "no es json",
      "[1,2]",
      "{}",
      R"({"utc_datetime":"2024-05-01T10:00:00Z"})",
      R"({"client_ip":"1.2.3.4"})",
      R"({"utc_datetime":5,"client_ip":"1.2.3.4"})",
      R"({"utc_datetime":"ayer","client_ip":"1.2.3.4"})",
      R"({"utc_datetime":"2024-13-45T99:00:00Z","client_ip":"1.2.3.4"})",
      R"({"utc_datetime":"","client_ip":"1.2.3.4"})",
  };
  TCheckInternetTime t;
  for (const std::string& respuesta : respuestas) {
    SCOPED_TRACE(respuesta);
    // A good reading goes first in each round, so that the empty values checked afterwards show it
    // was erased and not merely absent from the start.
    ResponderDesfase(2700);
    t.ComprobarHora();
    ASSERT_TRUE(t.HayLectura());
    m_canal[0]->Limpiar();
    Responder(200, respuesta);
    t.ComprobarHora();
    EXPECT_TRUE(t.EnLinea);
    EXPECT_FALSE(t.HayLectura());
    EXPECT_TRUE(t.HoraInternet().EsNula());
    EXPECT_TRUE(t.IPPublica().isEmpty());
    EXPECT_FALSE(t.DesfaseMs().has_value());
    EXPECT_FALSE(t.FechaSistemaIncorrecta());
    EXPECT_TRUE(Logueado("Error de JSON / ComprobarHora: "));
  }
}

TEST_F(HoraInternet, ElHiloComprueba_YSeDetieneAlPedirlo) {
  ResponderDesfase(0);
  TCheckInternetTime t;
  t.start();
  ASSERT_TRUE(EsperarPasada(t));
  t.Detener();
  EXPECT_TRUE(t.wait(10000));
  EXPECT_TRUE(t.HayLectura());
  EXPECT_EQ(t.Pasadas, 1);
}

// --- File copies --------------------------------------------------------------------------------

TEST(NombresDeArchivo, SeReducenAUnNombreSimple) {
  // The name is what follows the last slash or backslash, without outer spaces: "..\\..\\x.bin"
  // gives "x.bin". When what is left is nothing, "." or "..", the result is empty, which means
  // there is no usable file name.
  const std::vector<std::pair<QString, QString>> casos = {
      {"menu.pdf", "menu.pdf"},        {" menu.pdf ", "menu.pdf"},   {"../../evil.txt", "evil.txt"},
      {"/etc/passwd", "passwd"},       {"a/b/c.png", "c.png"},       {"C:\\dir\\z.txt", "z.txt"},
      {"..\\..\\x.bin", "x.bin"},      {"..", ""},                   {".", ""},
      {"", ""},                        {"dir/", ""},                 {"dir/..", ""},
  };
  for (const auto& [nombre, esperado] : casos) EXPECT_EQ(NombreArchivoSeguro(nombre), esperado) << nombre.toStdString();
}

class ArchivosCache : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    AbrirBaseGlobal();
    Ejecutar("CREATE TABLE Archivos (id TEXT, sNombre TEXT, sUrl TEXT, sHash TEXT, DeletedOn TEXT)");
    auto& s = servidor.Servidor();
    // Each answer contains the requested name, so a test can tell from a saved file which address
    // it came from. The request is also noted, to prove what was not asked for.
    s.Get(R"(/archivos/(.+))", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      m_pedidos << QString::fromStdString(q.matches[1]);
      r.set_content("contenido de " + std::string(q.matches[1]), "application/octet-stream");
    });
    s.Get("/cortado", [this](const httplib::Request&, httplib::Response& r) {
      {
        std::lock_guard<std::mutex> l(m_mutex);
        m_pedidos << "cortado";
      }
      // Announces 1000 bytes, sends 500 and drops the connection.
      r.set_content_provider(1000, "application/octet-stream", [](size_t, size_t, httplib::DataSink& sink) {
        const std::string mitad(500, 'x');
        sink.write(mitad.data(), mitad.size());
        return false;
      });
    });
    // The 404 carries a body on purpose: it must not end up saved as the file.
    s.Get("/falta", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("no", "text/plain");
    });
    s.Get("/redirigido", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect(servidor.Url("/archivos/destino.txt").toStdString());
    });
    servidor.Iniciar();
    carpeta = CarpetaCacheImagenes();
  }
  void Fila(const QString& id, const QString& nombre, const QString& url, bool borrada = false) {
    // The deletion mark brings its own quotes because NULL has to go in without them. Passing the
    // four texts to a single arg call replaces them in one pass, so a percent sign inside a name
    // or address isn't taken for another marker.
    Ejecutar(QStringLiteral("INSERT INTO Archivos VALUES ('%1', '%2', '%3', 'h', %4)")
                 .arg(id, nombre, url, borrada ? QStringLiteral("'2024-01-01T00:00:00Z'") : QStringLiteral("NULL")));
  }
  // A file that can't be opened reads as an empty text, so comparing with the expected content
  // also fails when the file is missing.
  QString Leer(const QString& archivo) const {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QStringList Pedidos() {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_pedidos;
  }

  TServidorHttpPrueba servidor;
  std::mutex m_mutex;
  QStringList m_pedidos;
  QString carpeta;
};

TEST_F(ArchivosCache, DescargaLoQueFaltaYNadaMas) {
  // The folder is created here only to place a file that is already cached. Its text differs from
  // what the server would send, so a second download would show.
  ASSERT_TRUE(QDir().mkpath(carpeta));
  {
    QFile viejo(carpeta + "ya.pdf");
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
  }
  // The failing row is inserted first, to show that one failed download doesn't stop the others.
  Fila("1", "falla.pdf", servidor.Url("/falta"));
  Fila("2", "nuevo.pdf", servidor.Url("/archivos/nuevo.pdf"));
  Fila("3", "ya.pdf", servidor.Url("/archivos/ya.pdf"));
  Fila("4", "borrado.pdf", servidor.Url("/archivos/borrado.pdf"), true);
  // This name is reduced to "fuera.txt" and lands inside the folder. The next row's name reduces
  // to nothing, so its address isn't even requested.
  Fila("5", "../../fuera.txt", servidor.Url("/archivos/fuera.txt"));
  Fila("6", "..", servidor.Url("/archivos/puntos.txt"));
  // A file address must not be copied from the local disk into the cache.
  Fila("7", "local.txt", "file:///etc/hostname");
  // The redirect is followed, and the file takes the name of the row (movido.txt), not that of the
  // final address (destino.txt).
  Fila("8", "movido.txt", servidor.Url("/redirigido"));

  TArchivosThread t;
  t.start();
  ASSERT_TRUE(t.wait(20000));

  EXPECT_EQ(Leer(carpeta + "nuevo.pdf"), "contenido de nuevo.pdf");
  EXPECT_EQ(Leer(carpeta + "ya.pdf"), "viejo");
  EXPECT_EQ(Leer(carpeta + "fuera.txt"), "contenido de fuera.txt");
  EXPECT_EQ(Leer(carpeta + "movido.txt"), "contenido de destino.txt");
  EXPECT_FALSE(QFile::exists(carpeta + "falla.pdf"));
  EXPECT_FALSE(QFile::exists(carpeta + "local.txt"));
  EXPECT_FALSE(QFile::exists(carpeta + "borrado.pdf"));
  EXPECT_FALSE(QFile::exists(carpeta + "../fuera.txt"));
  EXPECT_FALSE(QFile::exists(carpeta + "../../fuera.txt"));
  const QStringList pedidos = Pedidos();
  EXPECT_FALSE(pedidos.contains("ya.pdf"));
  EXPECT_FALSE(pedidos.contains("borrado.pdf"));
  EXPECT_FALSE(pedidos.contains("puntos.txt"));
  QStringList descargados = t.Descargados();
  // Sorted because the order of the downloads is not part of what is checked.
  descargados.sort();
  EXPECT_EQ(descargados, QStringList({"fuera.txt", "movido.txt", "nuevo.pdf"}));

  // The next start asks only for what is still missing.
  TArchivosThread otra;
  // Called directly, so it runs on the test's own thread. The failed and local rows are still
  // missing, but they fail again, so nothing is added to the list.
  otra.DescargarArchivos();
  EXPECT_TRUE(otra.Descargados().isEmpty());
  EXPECT_EQ(Pedidos().count("nuevo.pdf"), 1);
}

TEST_F(ArchivosCache, UnaDescargaCortadaNoDejaNada) {
  Fila("1", "cortado.bin", servidor.Url("/cortado"));
  TArchivosThread t;
  t.DescargarArchivos();
  EXPECT_TRUE(Pedidos().contains("cortado"));
  EXPECT_TRUE(t.Descargados().isEmpty());
  // Hidden and system entries are listed too, so a partial file left under a temporary name would
  // also be found.
  EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
      << QDir(carpeta).entryList(QDir::Files | QDir::Hidden).join(",").toStdString();
  EXPECT_FALSE(DescargarArchivo(servidor.Url("/cortado"), carpeta + "otro.bin"));
  EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

TEST_F(ArchivosCache, SinFilasOTablaTerminaSinHacerNada_YSeDetiene) {
  Ejecutar("DROP TABLE Archivos");
  TArchivosThread sinTabla;
  sinTabla.start();
  EXPECT_TRUE(sinTabla.wait(20000));
  EXPECT_TRUE(sinTabla.Descargados().isEmpty());

  Ejecutar("CREATE TABLE Archivos (id TEXT, sNombre TEXT, sUrl TEXT, sHash TEXT, DeletedOn TEXT)");
  Fila("1", "nuevo.pdf", servidor.Url("/archivos/nuevo.pdf"));
  TArchivosThread detenido;
  // The stop request comes before the start and must survive it. The pending row would otherwise
  // be downloaded, so the empty request list proves that the thread did no work.
  detenido.Detener();
  detenido.start();
  EXPECT_TRUE(detenido.wait(20000));
  EXPECT_TRUE(Pedidos().isEmpty());
}

// --- Page icons ---------------------------------------------------------------------------------

TEST(Favicon, ValorDeDominio) {
  const std::vector<std::pair<QString, QString>> casos = {
      {"https://www.Ejemplo.com.ar/carta/hoy", "https://ejemplo.com.ar/"},
      {"http://www.ejemplo.com/a", "http://ejemplo.com/"},
      {"HTTPS://WWW.EJEMPLO.COM/", "https://ejemplo.com/"},
      {"https://tienda.ejemplo.com/x?y=1", "https://tienda.ejemplo.com/"},
      {"https://ejemplo.com", "https://ejemplo.com/"},
      {"https://www.ejemplo.com", "https://ejemplo.com/"},
      {"ejemplo.com/algo", "ejemplo.com/algo"},
      {"www.ejemplo.com", "ejemplo.com"},
  };
  for (const auto& [url, dominio] : casos) EXPECT_EQ(DominioFavicon(url), dominio) << url.toStdString();
}

TEST(Favicon, ElArchivoDelIconoConservaSuNombre) {
  // The name an icon cached before keeps: the hash of the icon address (tested with the data
  // utilities) in decimal.
  const QString servicio = ServidorFavicon;
  // The hash covers the whole icon address, server included, so a fixed server is needed to get a
  // fixed file name.
  ServidorFavicon = QStringLiteral("https://iconos.ejemplo");
  EXPECT_EQ(ArchivoCacheFavicon(QStringLiteral("https://www.ejemplo.com.ar/carta")),
            CarpetaCacheImagenes() + QStringLiteral("1317071.ico"));
  // The variable is global, so it is put back for the tests that follow. The check above is an
  // EXPECT, which lets this line run even when it fails.
  ServidorFavicon = servicio;
}

class FaviconCache : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    servidor.Servidor().Get("/s2/favicons", [this](const httplib::Request& q, httplib::Response& r) {
      std::lock_guard<std::mutex> l(m_mutex);
      m_dominios << QString::fromStdString(q.get_param_value("domain"));
      m_agentes << QString::fromStdString(q.get_header_value("User-Agent"));
      if (m_fallar) {
        r.status = 500;
        return;
      }
      r.set_content(std::string("\x89PNG icono", 10), "image/png");
    });
    servidor.Iniciar();
    ServidorFavicon = servidor.Url("/");
  }
  // Runs one icon thread to its end; the files it announced.
  QStringList Correr(const QString& url) {
    TFaviconThread t(url);
    QStringList anunciados;
    std::mutex m;
    // The direct connection runs the lambda in the thread that emits the signal. A queued one
    // would need an event loop in the test's thread, which is blocked in wait, and the list would
    // come back empty.
    QObject::connect(&t, &TFaviconThread::IconoDisponible, &t, [&](const QString& archivo) {
      std::lock_guard<std::mutex> l(m);
      anunciados << archivo;
    }, Qt::DirectConnection);
    t.start();
    EXPECT_TRUE(t.wait(20000));
    return anunciados;
  }
  QStringList Dominios() {
    std::lock_guard<std::mutex> l(m_mutex);
    return m_dominios;
  }

  TServidorHttpPrueba servidor;
  std::mutex m_mutex;
  QStringList m_dominios;
  QStringList m_agentes;
  bool m_fallar = false;
};

TEST_F(FaviconCache, DescargaUnaVezYCompartePorDireccionDeIcono) {
  const QString url = "https://www.ejemplo.com.ar/carta";
  EXPECT_EQ(UrlIconoFavicon(url), servidor.Url("/s2/favicons?domain=https://ejemplo.com.ar/"));
  const QString archivo = ArchivoCacheFavicon(url);
  EXPECT_EQ(archivo, CarpetaCacheImagenes() + QString::number(HashELF(UrlIconoFavicon(url).toUtf8())) + ".ico");
  // The folder doesn't exist yet, so the download has to create it.
  ASSERT_FALSE(QDir(CarpetaCacheImagenes()).exists());

  EXPECT_EQ(Correr(url), QStringList{archivo});
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("\x89PNG icono", 10));
  EXPECT_EQ(Dominios(), QStringList{"https://ejemplo.com.ar/"});
  {
    std::lock_guard<std::mutex> l(m_mutex);
    EXPECT_TRUE(m_agentes.value(0).contains("Mostrova/")) << m_agentes.value(0).toStdString();
  }

  // Another button whose page has the same domain: the same file, no second download.
  EXPECT_EQ(ArchivoCacheFavicon("http://EJEMPLO.com.ar"), ArchivoCacheFavicon("http://ejemplo.com.ar/otra"));
  // The icon is announced even when it was already cached, so a second button still learns about
  // its file. The count of one request below shows that it came from the disk.
  EXPECT_EQ(Correr("https://ejemplo.com.ar/otra"), QStringList{archivo});
  EXPECT_EQ(Dominios().size(), 1);
}

TEST_F(FaviconCache, ServicioQueFallaNoDejaArchivoNiAviso) {
  {
    std::lock_guard<std::mutex> l(m_mutex);
    m_fallar = true;
  }
  const QString url = "https://sinicono.com/";
  EXPECT_TRUE(Correr(url).isEmpty());
  EXPECT_FALSE(QFile::exists(ArchivoCacheFavicon(url)));
  EXPECT_TRUE(QDir(CarpetaCacheImagenes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  // The same outcome is required when nothing answers at all: no announcement, as with the 500
  // before.
  servidor.Detener();
  EXPECT_TRUE(Correr(url).isEmpty());
}

}  // namespace
