// The Kretz link against the simulated scale on loopback and on a pseudo-terminal, its checksum,
// its reply checks and the PLU record it builds.
#include "data/globales_fiscal.h"
#include "platform/excepcion.h"
#include "scales/uBalanzaKretz.h"
#include "tests/scales/test_kretz_prueba.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/textos_gtest.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The link, noting the wait of every frame it sends.
class TKretzEspia : public TKretzComunicacion {
public:
  std::vector<int> Esperas;
  // EnviarComando reaches this override because Enviar is virtual, so Esperas gets one entry per
  // attempt, resends included, in sending order.
  bool Enviar(const QByteArray& Trama, QByteArray& Respuesta, int EsperaMs) override {
    Esperas.push_back(EsperaMs);
    return TKretzComunicacion::Enviar(Trama, Respuesta, EsperaMs);
  }
};

// A loopback port nobody listens on.
int PuertoCerrado() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed struct leaves the port at 0, which makes bind pick a free one; getsockname then
  // reads its number back. The socket never calls listen, so a connection to that port is refused.
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
  ::close(s);
  return ntohs(dir.sin_port);
}

// Frames a payload as STX, payload, two checksum characters and EOT. The checksum comes from the
// link under test, so it matches the letter that link holds. "F020010" gives 1 + 7 + 2 + 1 = 11
// bytes.
QByteArray Respuesta(const TKretzComunicacion& Enlace, const QByteArray& Payload) {
  return QByteArray(1, '\x02') + Payload + Enlace.CalcularChecksum(Payload) + QByteArray(1, '\x04');
}

// A link starts with letter F and scale number 1 before it connects. The checksum is not
// hexadecimal text: its second character can pass '9' in ASCII, ':' for F and '<' for H, two code
// points later like the letters themselves.
TEST(EnlaceKretz, ElChecksumCuentaLaLetraDosVecesSalvoF) {
  TKretzComunicacion f;
  EXPECT_EQ(f.Letra(), QStringLiteral("F"));
  EXPECT_EQ(f.NumeroBalanza(), 1);
  EXPECT_EQ(f.CalcularChecksum("F010001"), QByteArray("6:"));
  EXPECT_EQ(AgregarChecksumBalanzaTipo("H010001").right(2), QByteArray("6<"));

  // The link and the uploads' variant agree for F only.
  struct Caso {
    const char* letra;
    bool igual;
  };
  for (const Caso& c : {Caso{"F", true}, Caso{"C", false}, Caso{"H", false}}) {
    SCOPED_TRACE(c.letra);
    TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
    TKretzComunicacion enlace;
    ASSERT_TRUE(enlace.ConectarTCP(QStringLiteral("127.0.0.1"), sim.EscucharTCP(), 3, QString::fromLatin1(c.letra)));
    const QByteArray payload = QByteArray(c.letra) + "010001";
    EXPECT_EQ(enlace.CalcularChecksum(payload) == AgregarChecksumBalanzaTipo(payload).right(2), c.igual);
    EXPECT_EQ(enlace.NumeroBalanza(), 3);
    EXPECT_TRUE(enlace.EsTCP());
  }
}

// Validity and status are independent: ObtenerEstado reads its two characters without looking at
// the checksum or EOT, so a damaged frame can still report 01. In the good frame they are the
// bytes at positions 5 and 6, with STX at 0. An empty or short reply gives 99.
TEST(EnlaceKretz, EstadoYChecksumDeUnaRespuesta) {
  TKretzComunicacion enlace;  // letter F
  const QByteArray buena = Respuesta(enlace, "F020010");
  struct Caso {
    const char* nombre;
    QByteArray respuesta;
    bool valida;
    const char* estado;
  };
  // The seven-character frame has a right checksum and still gives 99, so a valid frame need not
  // carry a status. The literals are split because F is a hexadecimal digit and would otherwise be
  // read as part of the STX escape.
  const Caso casos[] = {
      {"aceptada", buena, true, "01"},
      {"siete caracteres", Respuesta(enlace, "F00"), true, "99"},
      {"tres caracteres con EOT", QByteArray("\x02" "F\x04"), false, "99"},
      {"sin EOT", buena.left(buena.size() - 1), false, "01"},
      {"checksum cambiado", QByteArray("\x02" "F02001000\x04"), false, "01"},
      {"vacia", QByteArray(), false, "99"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(enlace.VerificarChecksum(c.respuesta), c.valida);
    EXPECT_EQ(enlace.ObtenerEstado(c.respuesta), QString::fromLatin1(c.estado));
  }
}

// EnviarComando tries at most three times and stops at the first accepted reply. A refusal leaves
// its status number in UltimoError, silence ends as a checksum error because an empty reply fails
// that check, and an acceptance after a failed try leaves the error empty.
TEST(EnlaceKretz, CadaRespuestaDeLaBalanzaDaSuResultadoYSuTexto) {
  TEntornoKretzPrueba entorno;
  using R = TRespuestaKretz;
  struct Caso {
    const char* nombre;
    QList<R> guion;
    bool resultado;
    const char* error;
    int tramas;
  };
  // In the last row the 55 of the first try survives two busy replies: statuses 73 and 74 use up
  // tries but write no error text.
  const Caso casos[] = {
      {"aceptada", {R::Aceptada}, true, "", 1},
      {"otro estado y luego aceptada", {R::OtroEstado, R::Aceptada}, true, "", 2},
      {"otro estado siempre", {R::OtroEstado, R::OtroEstado, R::OtroEstado}, false, "Error balanza: 55", 3},
      {"siete caracteres", {R::Corta, R::Corta, R::Corta}, false, "Error balanza: 99", 3},
      {"checksum malo", {R::ChecksumMalo, R::ChecksumMalo, R::ChecksumMalo}, false, "Error checksum en respuesta", 3},
      {"silencio", {R::Silencio, R::Silencio, R::Silencio}, false, "Error checksum en respuesta", 3},
      {"ocupada tras un error", {R::OtroEstado, R::Ocupada74, R::Ocupada73}, false, "Error balanza: 55", 3},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
    sim.Guion(QStringLiteral("010001"), c.guion);
    TKretzComunicacion enlace;
    enlace.SetTiempos(TTiemposBalanza::Cortos());
    ASSERT_TRUE(enlace.ConectarTCP(QStringLiteral("127.0.0.1"), sim.EscucharTCP(), 1, QStringLiteral("C")));
    QByteArray r;
    EXPECT_EQ(enlace.EnviarComando("C010001", r), c.resultado);
    EXPECT_EQ(enlace.UltimoError(), QString::fromLatin1(c.error));
    // The wait only guards against too few frames; the exact comparison after it catches a resend
    // too many.
    ASSERT_TRUE(EsperarTramas(sim, c.tramas));
    EXPECT_EQ(sim.CantidadTramas(), c.tramas);
    for (const TTramaKretz& t : sim.Tramas()) EXPECT_TRUE(t.ChecksumValido) << t.Bytes.toStdString();
    if (c.resultado) {
      EXPECT_TRUE(enlace.VerificarChecksum(r));
    }
  }
}

// Each busy reply doubles the wait of the next try, 5000, 10000, 20000 ms, and is followed by a
// 4000 ms pause, the third included although no try comes after it. The command then fails with no
// error text, and the cause shows in the status left in r.
TEST(EnlaceKretz, UnaBalanzaOcupadaDuplicaLaEsperaYPausaCuatroSegundos) {
  TEntornoKretzPrueba entorno;
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  sim.Guion(QStringLiteral("010001"), {TRespuestaKretz::Ocupada73, TRespuestaKretz::Ocupada73, TRespuestaKretz::Ocupada73});
  TKretzEspia enlace;  // the scales' own profile: the waits are only asked, the answers come at once
  ASSERT_TRUE(enlace.ConectarTCP(QStringLiteral("127.0.0.1"), sim.EscucharTCP(), 1, QStringLiteral("F")));
  QByteArray r;
  EXPECT_FALSE(enlace.EnviarComando("F010001", r));
  EXPECT_EQ(enlace.Esperas, (std::vector<int>{5000, 10000, 20000}));
  EXPECT_EQ(entorno.Pausas, (std::vector<int>{4000, 4000, 4000}));
  EXPECT_EQ(enlace.UltimoError(), QString());
  EXPECT_EQ(enlace.ObtenerEstado(r), QStringLiteral("73"));

  // The waits come from the link's profile.
  TSimuladorKretz sim2(TModoSimuladorKretz::Enlace, 0);
  sim2.Guion(QStringLiteral("010001"), {TRespuestaKretz::Ocupada74, TRespuestaKretz::Aceptada});
  TKretzEspia corto;
  TTiemposBalanza t = TTiemposBalanza::Cortos();
  t.EsperaEnlace = 70;
  corto.SetTiempos(t);
  ASSERT_TRUE(corto.ConectarTCP(QStringLiteral("127.0.0.1"), sim2.EscucharTCP(), 1, QStringLiteral("F")));
  EXPECT_TRUE(corto.EnviarComando("F010001", r));
  EXPECT_EQ(corto.Esperas, (std::vector<int>{70, 140}));
}

// A payload that already begins with STX is taken as a finished frame. Framing it again would add
// a second STX, checksum and EOT, which the comparison with hecha rules out.
TEST(EnlaceKretz, UnPayloadConSTXSaleSinCambios) {
  TEntornoKretzPrueba entorno;
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  TKretzComunicacion enlace;
  ASSERT_TRUE(enlace.ConectarTCP(QStringLiteral("127.0.0.1"), sim.EscucharTCP(), 1, QStringLiteral("F")));
  const QByteArray hecha = QByteArray("\x02" "F010001") + "6:" + "\x04";
  QByteArray r;
  EXPECT_TRUE(enlace.EnviarComando(hecha, r));
  ASSERT_TRUE(EsperarTramas(sim, 1));
  EXPECT_EQ(sim.Tramas().at(0).Bytes, hecha);
  EXPECT_EQ(sim.Tramas().at(0).Comando, QStringLiteral("010001"));
}

// Opening failures and a send on a closed link set different texts, and the later replaces the
// earlier: the serial link first reports the port that did not open, then the missing answer once
// a command is tried.
TEST(EnlaceKretz, LasFallasDeAperturaYDeUnEnlaceCerradoDanSuTexto) {
  TEntornoKretzPrueba entorno;
  TKretzComunicacion cerrado;
  cerrado.SetTiempos(TTiemposBalanza::Cortos());
  QByteArray r;
  EXPECT_FALSE(cerrado.EnviarComando("F010001", r));
  EXPECT_EQ(cerrado.UltimoError(), QStringLiteral("Sin respuesta de balanza"));

  TKretzComunicacion tcp;
  tcp.SetTiempos(TTiemposBalanza::Cortos());
  EXPECT_FALSE(tcp.ConectarTCP(QStringLiteral("127.0.0.1"), PuertoCerrado(), 1, QStringLiteral("F")));
  EXPECT_TRUE(tcp.UltimoError().startsWith(QStringLiteral("Error TCP: "))) << tcp.UltimoError().toStdString();
  // The prefix is 11 characters long, so a longer text means that a reason follows it.
  EXPECT_GT(tcp.UltimoError().size(), 11);
  EXPECT_FALSE(tcp.Abierto());

  TKretzComunicacion serie;
  EXPECT_FALSE(serie.AbrirPuertoSerie(QStringLiteral("/dev/no-existe-balanza"), 9600, 1, QStringLiteral("F")));
  EXPECT_EQ(serie.UltimoError(), QStringLiteral("No se pudo abrir puerto serial"));
  EXPECT_FALSE(serie.Abierto());
  EXPECT_FALSE(serie.EnviarComando("F010001", r));
  EXPECT_EQ(serie.UltimoError(), QStringLiteral("Sin respuesta de balanza"));
}

// The link opens the pseudo-terminal by name while the simulator answers on its master side. It
// uses one stop bit (8N1), unlike the product uploads, which open 8N2.
TEST(EnlaceKretz, PorUnaLineaSerieAbreOchoNUnoYLeeLaRespuesta) {
  TEntornoKretzPrueba entorno;
  TPtyPrueba pty;
  ASSERT_TRUE(pty.Valido());
  TSimuladorKretz sim(TModoSimuladorKretz::Enlace, 0);
  sim.AtenderPty(pty.Maestro());
  TKretzComunicacion enlace;
  enlace.SetTiempos(TTiemposBalanza::Cortos());
  ASSERT_TRUE(enlace.AbrirPuertoSerie(pty.Nombre(), 115200, 1, QStringLiteral("H"))) << enlace.UltimoError().toStdString();
  EXPECT_FALSE(enlace.EsTCP());
  QString payload;
  ArmarRegistroPLUKretz(QStringLiteral("H"), 1, QStringLiteral("42"), QStringLiteral("Queso"), 10, true, 0, payload);
  QByteArray r;
  EXPECT_TRUE(enlace.EnviarComando(payload.toLatin1(), r)) << enlace.UltimoError().toStdString();
  EXPECT_EQ(entorno.DiarioPuerto, QStringList{QStringLiteral("abrir 115200 8N1")});
  ASSERT_TRUE(EsperarTramas(sim, 1));
  const TTramaKretz t = sim.Tramas().at(0);
  EXPECT_TRUE(t.Plu);
  EXPECT_TRUE(t.ChecksumValido);
  EXPECT_EQ(t.Campos.value(0), QStringLiteral("000042"));
  EXPECT_TRUE(enlace.Cerrar());
  EXPECT_EQ(entorno.DiarioPuerto.last(), QStringLiteral("cerrar"));
}

// Prices travel as whole cents, with halves rounded to the even cent: 0.125 is 12.5 cents and
// gives 000012, 0.375 is 37.5 and gives 000038. Overlong values keep their first characters: code
// 1234567 becomes 123456, and 123456.78, or 12345678 cents, becomes 123456.
TEST(RegistroPLUKretz, TresDisposicionesCentavosAlParYAnchosFijos) {
  struct Caso {
    const char* nombre;
    const char* letra;
    int balanza;
    const char* codigo;
    const char* descripcion;
    double precio;
    bool pesable;
    int desplazamiento;
    const char* esperado;
  };
  // The C and H records put the code before the description, the F record after it. J has no
  // arrangement of its own: it keeps its letter and uses that of F. A code that is not a number
  // becomes 000000 instead of being refused.
  const Caso casos[] = {
      {"C, centavos 12,5 al par", "C", 1, "42", "queso", 0.125, true, 0,
       "C012005000042QUESO                     000012P0000000"},
      {"H, 37,5 al par y desplazamiento 1", "H", 7, "42", "queso", 0.375, false, 1,
       "H072005000042QUESO                     000038N0000001"},
      {"F", "F", 12, "7", "pan", 10, false, 0,
       "F122005PAN                                 0N0100000000000000000000700000010000000"},
      {"otra letra", "J", 1, "7", "pan", 10, true, 0,
       "J012005PAN                                 0P0100000000000000000000700000010000000"},
      {"cortada, código ancho, precio ancho", "C", 1, "1234567", "abcdefghijklmnopqrstuvwxyz0123", 123456.78, true, 0,
       "C012005123456ABCDEFGHIJKLMNOPQRSTUVWXYZ123456P0000000"},
      {"código que no es número", "H", 1, "A1", "x", 1, true, 0,
       "H012005000000X                         000100P0000000"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QString payload;
    ArmarRegistroPLUKretz(QString::fromLatin1(c.letra), c.balanza, QString::fromLatin1(c.codigo),
                          QString::fromUtf8(c.descripcion), c.precio, c.pesable, c.desplazamiento, payload);
    EXPECT_EQ(payload, QString::fromLatin1(c.esperado));
  }
}

// A model's letter is not the letter of its record format: F maps to C and C to H, so applying the
// function twice gives another answer. X and the empty letter fall back to F.
TEST(RegistroPLUKretz, LetraDeFormatoYDesplazamientoDecimal) {
  const std::pair<const char*, const char*> letras[] = {{"H", "F"}, {"J", "F"}, {"F", "C"}, {"C", "H"},
                                                        {"D", "H"}, {"X", "F"}, {"", "F"}};
  for (const auto& [modelo, formato] : letras) {
    SCOPED_TRACE(modelo);
    EXPECT_EQ(LetraFormatoKretz(QString::fromLatin1(modelo)), QString::fromLatin1(formato));
  }
  TEntornoKretzPrueba entorno;
  EXPECT_EQ(DesplazamientoDecimalKretz(), 0);
  CodeBarDecimales = 3;
  EXPECT_EQ(DesplazamientoDecimalKretz(), -1);
}

}  // namespace
