// The Systel Cuora Max upload against the simulator, over a pseudo-terminal and over loopback TCP.
#include "data/ganchos.h"
#include "data/globales_balanza.h"
#include "data/reloj.h"
#include "scales/uSystel.h"
#include "scales/uenviobalanza.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/puerto_diario_prueba.h"
#include "tests/support/simulador_systel.h"
#include "tests/support/textos_gtest.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The parameter of the suite below, which runs each of its tests once over the serial line and
// once over TCP.
enum class TTransporte { Serie, TCP };

// The settings an upload reads, kept and put back around every test.
struct TAjustesSystel {
  QString Incio = CodeBarIncio, Suma = CodeBarCodigoDeSuma, Linea = LineaTextoBalanza, Fantasia = sNombreFantasia,
          Razon = sRazonSocial, Domicilio = sDomicilio;
  int Contiene = CodeBarContiene, Formato = CodeBarFormato, Decimales = CodeBarDecimales;
  // The members took their values when the object was made, so it has to exist before a test
  // changes any setting. Being a destructor, this also runs when a failed assertion ends the test
  // early.
  ~TAjustesSystel() {
    CodeBarIncio = Incio;
    CodeBarCodigoDeSuma = Suma;
    LineaTextoBalanza = Linea;
    sNombreFantasia = Fantasia;
    sRazonSocial = Razon;
    sDomicilio = Domicilio;
    CodeBarContiene = Contiene;
    CodeBarFormato = Formato;
    CodeBarDecimales = Decimales;
  }
};

class EnvioSystel : public ::testing::TestWithParam<TTransporte> {
protected:
  void SetUp() override {
    ASSERT_TRUE(Sim.Iniciar());
    PuertosBalanza().Systel = Sim.Puerto();
    CodeBarIncio = u"20"_s;
    CodeBarCodigoDeSuma = u"99998"_s;
    CodeBarContiene = 0;
    CodeBarFormato = 1;
    CodeBarDecimales = 2;
    LineaTextoBalanza = u"Ofertas"_s;
    sNombreFantasia = u"Almacén"_s;
    sRazonSocial = u"Razón S.A."_s;
    sDomicilio = u"Calle 1"_s;
    // Yes/No questions get the answer the test has chosen and other messages get Ok, so no upload
    // waits for a person.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes.push_back(s);
      return s.Botones == TJuegoBotones::SiNo ? Respuesta : TBoton::Ok;
    });
    // Pauses are noted instead of slept, which keeps the tests quick and lets them check the exact
    // waits.
    EstablecerPausa([this](int ms) { Pausas.push_back(ms); });
    EstablecerReloj([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    InstalarFabricaPuertoBalanza(
        [this] { return std::make_unique<TPuertoDiarioPrueba>(DiarioPuerto); });
  }
  void TearDown() override {
    InstalarFabricaPuertoBalanza({});
    RestablecerReloj();
    RestablecerPausa();
    InstalarGanchoMensaje({});
    PuertosBalanza() = TPuertosBalanza{};
  }

  bool Serie() const { return GetParam() == TTransporte::Serie; }
  // An empty connection means the simulator: its pseudo-terminal on the serial line, loopback on
  // TCP. The TCP port is not part of the connection; it comes from PuertosBalanza().Systel.
  void Correr(const QString& Conexion = {}) {
    if (Serie())
      ActualizarBalanzaSystelSerial(V, Conexion.isEmpty() ? Sim.Dispositivo() : Conexion, TTiemposBalanza::Cortos());
    else ActualizarBalanzaSystelTCP(V, Conexion.isEmpty() ? u"127.0.0.1"_s : Conexion, TTiemposBalanza::Cortos());
  }
  void Agregar(const QString& Codigo, const QString& Nombre, double Precio = 10) {
    TProductoBalanzaPrueba p;
    p.Codigo = Codigo;
    p.Nombre = Nombre;
    p.Precio = Precio;
    V.Agregar(p);
  }
  QList<QByteArray> Productos() const {
    QList<QByteArray> r;
    for (const TMensajeSystelRecibido& m : Sim.Diario())
      if (m.Comando == kSystelPLU) r << m.Datos;
    return r;
  }
  // The page is usable again however the run ended.
  void EsperarPaginaRestaurada() const {
    ASSERT_FALSE(V.Diario.isEmpty());
    EXPECT_EQ(V.Diario.back(), u"boton on"_s);
    // Equal counts show that every time the view was switched off it was switched on again,
    // whichever way the run ended.
    EXPECT_EQ(V.Diario.count(u"vista off"_s), V.Diario.count(u"vista on"_s));
    EXPECT_FALSE(V.Filas.ControlsDisabled());
  }

  // Declared first, so it saves the settings before SetUp changes them and puts them back after
  // the other members are gone.
  TAjustesSystel Ajustes;
  TSimuladorSystel Sim;
  TVentanaBalanzaPrueba V;
  std::vector<TSolicitudMensaje> Mensajes;
  std::vector<int> Pausas;
  QStringList DiarioPuerto;
  TBoton Respuesta = TBoton::Si;
};

// What goes out ahead of the products when the settings are not requested. Tests add the products
// and the closing command to it.
const QList<QByteArray> kSinConfiguracion{kSystelApertura, kSystelSeccion, kSystelFechaHora};

TEST_P(EnvioSystel, EnviaLosProductosEntreAperturaYCierre) {
  Agregar(u"1"_s, u"Queso"_s, 12.34);
  Agregar(u"2"_s, u"Jamón"_s, 20);
  Correr();

  EXPECT_EQ(Sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelPLU, kSystelPLU, kSystelCierre}));
  const QList<TMensajeSystelRecibido> diario = Sim.Diario();
  ASSERT_FALSE(diario.isEmpty());
  // The last byte is the XOR of the others: 0x14 ^ 0x17 = 0x03. The opening carries no data, so
  // this is the whole message.
  EXPECT_EQ(diario.front().Bytes, QByteArray("\x14\x17\x03"));
  for (const TMensajeSystelRecibido& m : diario) {
    EXPECT_TRUE(m.XorValido) << m.Bytes.toHex().toStdString();
    EXPECT_EQ(m.PorTCP, !Serie());
  }
  EXPECT_EQ(QString::fromLatin1(diario[1].Datos), u"01GENERAL           "_s);
  // The fixed clock, 5:06:07 on 4 March 2026, written as hour, minute, second, day, month and
  // two-digit year.
  EXPECT_EQ(diario[2].Datos, QByteArray("050607040326"));
  const QList<QByteArray> productos = Productos();
  ASSERT_EQ(productos.size(), 2);
  EXPECT_EQ(productos[0].size(), 155);
  // The code is filled with zeros to 4 digits and the name, in capitals and without its accent,
  // with blanks to 18 columns: 4 + 18 = 22.
  EXPECT_EQ(QString::fromLatin1(productos[1].left(22)), u"0002JAMON             "_s);

  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_EQ(Mensajes[0].Titulo, QString::fromUtf8("Información"));
  EXPECT_EQ(Mensajes[0].Tipo, TTipoMensaje::Informacion);
  EXPECT_EQ(Mensajes[0].Texto, QString::fromUtf8("Transmisión exitosa: 2 productos actualizados correctamente"));
  // One pause of 20 ms after each accepted product, the last one included.
  EXPECT_EQ(Pausas, (std::vector<int>{20, 20}));
  EXPECT_TRUE(V.Diario.contains(u"progreso 0/2"_s));
  EXPECT_TRUE(V.Diario.contains(u"boton off"_s));
  EXPECT_EQ(V.Progreso, 2);
  EsperarPaginaRestaurada();
}

TEST_P(EnvioSystel, ConfiguracionAntesDeLaSeccion) {
  // No product is added, so this also shows that the opening, the date and the closing are sent
  // for an empty list.
  V.Configuracion = true;
  CodeBarFormato = 7;  // a layout the scale has no pattern for
  Correr();

  EXPECT_EQ(Sim.Comandos(), (QList<QByteArray>{kSystelApertura, kSystelEmpresa, kSystelTextoTienda, kSystelCodigoPrecio,
                                               kSystelCodigoUnidad, kSystelCodigoSuma, kSystelDecimales, kSystelSeccion,
                                               kSystelFechaHora, kSystelCierre}));
  const QList<TMensajeSystelRecibido> d = Sim.Diario();
  ASSERT_EQ(d.size(), 10);
  // The trade name sNombreFantasia is used here, not sRazonSocial. It fills 18 columns and the
  // address follows, for 52 characters in all.
  EXPECT_EQ(QString::fromLatin1(d[1].Datos), u"ALMACEN           CALLE 1"_s + QString(27, u' '));
  EXPECT_EQ(QString::fromLatin1(d[2].Datos).trimmed(), u"ALMACEN [OFERTAS]"_s);
  // With no pattern for layout 7, the price and unit codes consist of the prefix 20 alone.
  EXPECT_EQ(d[3].Datos, QByteArray("20"));
  EXPECT_EQ(d[4].Datos, QByteArray("20"));
  // The sum code does not depend on the layout: prefix 20, then 99998, then five I, 12 characters
  // in all.
  EXPECT_EQ(d[5].Datos, QByteArray("2099998IIIII"));
  EXPECT_EQ(d[6].Datos, QByteArray("2"));
  for (const TMensajeSystelRecibido& m : d) EXPECT_TRUE(m.XorValido);
  // Nothing sent and nothing failed: no summary.
  EXPECT_TRUE(Mensajes.empty());
  EsperarPaginaRestaurada();
}

TEST_P(EnvioSystel, SoloPLUDeCeroAOchoMil) {
  TProductoBalanzaPrueba a;
  // The highest code that is sent; 8001 below is the first one past the limit. The rows "abc" and
  // -3 are skipped too, without an error or a place in the summary.
  a.Codigo = u"8000"_s;
  // Holds two control characters, and 0x14 is also the byte that begins the opening message. The
  // one inside the name becomes a blank, while the one at the end cannot be told from the padding.
  a.Nombre = QString::fromLatin1("Qu\x14so\x02");
  a.Precio = 12.34;
  // More than the four digits of the field can hold, so 9999 is sent.
  a.DiasVencimiento = 12000;
  a.Fraccionado = u"F"_s;
  V.Agregar(a);
  Agregar(u"8001"_s, u"Fuera"_s);
  // Blanks around the code are dropped here and it goes out as 0042, whereas the Report TV upload
  // skips such a row.
  Agregar(u" 42 "_s, u"Salame"_s);
  Agregar(u"abc"_s, u"Sin número"_s);
  Agregar(u"-3"_s, u"Negativo"_s);
  Correr();

  const QList<QByteArray> productos = Productos();
  ASSERT_EQ(productos.size(), 2);
  // Read from the left: code 8000, the name in 18 columns, the price 12.34 twice as 001234, and at
  // the end the expiry 9999 followed by U for the product marked F.
  EXPECT_EQ(QString::fromLatin1(productos[0].left(46)), u"8000QU SO             00123400123408000019999U"_s);
  EXPECT_EQ(productos[1].left(4), QByteArray("0042"));
  EXPECT_EQ(Sim.Comandos().size(), 6);
  for (const TMensajeSystelRecibido& m : Sim.Diario()) EXPECT_TRUE(m.XorValido);
  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_EQ(Mensajes[0].Texto, QString::fromUtf8("Transmisión exitosa: 2 productos actualizados correctamente"));
  // Counts all five rows, although only two were sent.
  EXPECT_EQ(V.Progreso, 5);
}

// The reply to the date decides whether the products are sent. "ok ack" shows that the acceptance
// may be in small letters and have other text before it.
TEST_P(EnvioSystel, RespuestaALaFecha) {
  struct Caso {
    TRespuestaSystel Respuesta;
    bool Sigue;
  };
  const Caso casos[] = {{TRespuestaSystel::Con("00"), false},
                        {TRespuestaSystel::Con("NAK"), false},
                        {TRespuestaSystel::Silencio(), false},
                        {TRespuestaSystel::Con("ok ack"), true}};
  for (const Caso& c : casos) {
    // value(0) gives an empty text when the reply has no parts, as with silence, where an index
    // would be out of range.
    SCOPED_TRACE(c.Respuesta.Partes.value(0).toStdString());
    TSimuladorSystel sim;
    ASSERT_TRUE(sim.Iniciar());
    // Each round has its own simulator on its own port, so the port set in SetUp is replaced.
    PuertosBalanza().Systel = sim.Puerto();
    sim.Guion(kSystelFechaHora, {c.Respuesta});
    Mensajes.clear();
    TVentanaBalanzaPrueba v;
    TProductoBalanzaPrueba p;
    p.Codigo = u"5"_s;
    p.Nombre = u"Queso"_s;
    v.Agregar(p);
    if (Serie()) ActualizarBalanzaSystelSerial(v, sim.Dispositivo(), TTiemposBalanza::Cortos());
    else ActualizarBalanzaSystelTCP(v, u"127.0.0.1"_s, TTiemposBalanza::Cortos());

    // Exactly one message either way: the summary when the upload went on, the error when it did
    // not.
    ASSERT_EQ(Mensajes.size(), 1u);
    if (c.Sigue) {
      EXPECT_EQ(sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelPLU, kSystelCierre}));
      EXPECT_EQ(Mensajes[0].Titulo, QString::fromUtf8("Información"));
      continue;
    }
    // The serial line still says goodbye to the scale; the TCP connection just closes.
    EXPECT_EQ(sim.Comandos(), Serie() ? (kSinConfiguracion + QList<QByteArray>{kSystelCierre}) : kSinConfiguracion);
    EXPECT_EQ(Mensajes[0].Titulo, u"Error"_s);
    EXPECT_EQ(Mensajes[0].Tipo, TTipoMensaje::Error);
    EXPECT_EQ(Mensajes[0].Texto, u"No se pudieron enviar los productos a la balanza. Error: Respuesta no esperada."_s);
    EXPECT_EQ(v.Diario.back(), u"boton on"_s);
    // The run ended before it reached the product list, so the view was never switched off and
    // there is nothing to switch back on.
    EXPECT_FALSE(v.Diario.contains(u"vista off"_s));
  }
}

TEST_P(EnvioSystel, BalanzaMudaPreguntaSiSeguir) {
  for (const TBoton respuesta : {TBoton::No, TBoton::Si}) {
    SCOPED_TRACE(respuesta == TBoton::Si ? "Sí" : "No");
    TSimuladorSystel sim;
    ASSERT_TRUE(sim.Iniciar());
    PuertosBalanza().Systel = sim.Puerto();
    // Only the opening stays unanswered. After a Yes the simulator replies as usual and the run
    // ends like any other.
    sim.Guion(kSystelApertura, {TRespuestaSystel::Silencio()});
    Respuesta = respuesta;
    Mensajes.clear();
    DiarioPuerto.clear();
    TVentanaBalanzaPrueba v;
    for (const char* codigo : {"1", "2"}) {
      TProductoBalanzaPrueba p;
      p.Codigo = QString::fromLatin1(codigo);
      p.Nombre = u"Queso"_s;
      v.Agregar(p);
    }
    if (Serie()) ActualizarBalanzaSystelSerial(v, sim.Dispositivo(), TTiemposBalanza::Cortos());
    else ActualizarBalanzaSystelTCP(v, u"127.0.0.1"_s, TTiemposBalanza::Cortos());

    // Not an exact count, because a Yes is followed by the summary as a second message; only a No
    // leaves the question alone.
    ASSERT_FALSE(Mensajes.empty());
    EXPECT_EQ(Mensajes[0].Titulo, QString::fromUtf8("Confirmación"));
    EXPECT_EQ(Mensajes[0].Tipo, TTipoMensaje::Pregunta);
    EXPECT_EQ(Mensajes[0].Botones, TJuegoBotones::SiNo);
    EXPECT_EQ(Mensajes[0].Texto,
              QString::fromUtf8("¿Aparentemiente no hay respuesta de la balanza, enviamos 2 precios en la balanza? "));
    if (respuesta == TBoton::No) {
      // After a No not even the closing command is sent, on either transport.
      EXPECT_EQ(sim.Comandos(), QList<QByteArray>{kSystelApertura});
      EXPECT_EQ(Mensajes.size(), 1u);
    } else {
      EXPECT_EQ(sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelPLU, kSystelPLU, kSystelCierre}));
    }
    EXPECT_EQ(v.Diario.back(), u"boton on"_s);
  }
}

TEST_P(EnvioSystel, ProductoRechazadoSeReenviaHastaDosVeces) {
  // The replies are used in order across both products. In the first case 42 is refused twice and
  // accepted on its third try, with pauses of 100, 200 and 20, and 43 takes the last reply and one
  // more pause of 20.
  struct Caso {
    QList<TRespuestaSystel> Respuestas;
    std::vector<int> Pausas;
    int Envios;
    QString Resumen;
  };
  const auto nak = TRespuestaSystel::Con("NAK");
  const auto ack = TRespuestaSystel::Con("ACK");
  const Caso casos[] = {
      {{nak, nak, ack, ack},
       {100, 200, 20, 20},
       4,
       QString::fromUtf8("Transmisión exitosa: 2 productos actualizados correctamente")},
      // Refused three times: listed as failed; the pause after it counts 0 sent, a multiple of 50.
      {{nak, TRespuestaSystel::Silencio(), nak, ack},
       {100, 200, 200, 20},
       4,
       QString::fromUtf8("Resúmen del envio de producto(s) a la balanza: \r\nEnviados correctamente 1 producto(s).\r\n"
                         "Envio fallido de 1 producto(s).\r\n\r\nProductos fallidos:\r\nCódigo: 42 - Queso\r\n")},
  };
  for (const Caso& c : casos) {
    // The third pause differs between the cases, 20 against 200, so it is enough to name the one
    // that failed.
    SCOPED_TRACE(c.Pausas[2]);
    TSimuladorSystel sim;
    ASSERT_TRUE(sim.Iniciar());
    PuertosBalanza().Systel = sim.Puerto();
    sim.Guion(kSystelPLU, c.Respuestas);
    Mensajes.clear();
    Pausas.clear();
    TVentanaBalanzaPrueba v;
    for (const char* codigo : {"42", "43"}) {
      TProductoBalanzaPrueba p;
      p.Codigo = QString::fromLatin1(codigo);
      p.Nombre = u"Queso"_s;
      v.Agregar(p);
    }
    if (Serie()) ActualizarBalanzaSystelSerial(v, sim.Dispositivo(), TTiemposBalanza::Cortos());
    else ActualizarBalanzaSystelTCP(v, u"127.0.0.1"_s, TTiemposBalanza::Cortos());

    QList<QByteArray> plus;
    for (const TMensajeSystelRecibido& m : sim.Diario())
      if (m.Comando == kSystelPLU) plus << m.Datos.left(4);
    // Both cases send the same frames: 42 three times, whether or not the third try succeeds, and
    // then 43 once. A failed product does not hold up the next one.
    EXPECT_EQ(plus, (QList<QByteArray>{"0042", "0042", "0042", "0043"}));
    EXPECT_EQ(Pausas, c.Pausas);
    ASSERT_EQ(Mensajes.size(), 1u);
    EXPECT_EQ(Mensajes[0].Texto, c.Resumen);
    // A refusal is answered on the same connection; only a lost one is opened again. The serial
    // line makes no TCP connection at all.
    EXPECT_EQ(sim.Conexiones(), Serie() ? 0 : 1);
  }
}

TEST_P(EnvioSystel, UnaExcepcionSeMuestraYLaPaginaVuelve) {
  Agregar(u"1"_s, u"Queso"_s);
  // A device that does not exist, or a port nobody listens on.
  int libre = 0;
  {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at zero, so bind lets the system pick an unused one. The socket is closed
    // without ever listening, and a connection to that port is then refused.
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
    socklen_t largo = sizeof dir;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo);
    libre = ntohs(dir.sin_port);
    ::close(s);
  }
  PuertosBalanza().Systel = libre;
  Correr(Serie() ? u"/dev/no-existe-balanza"_s : u"127.0.0.1"_s);

  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_EQ(Mensajes[0].Titulo, u"Error"_s);
  EXPECT_EQ(Mensajes[0].Tipo, TTipoMensaje::Error);
  EXPECT_TRUE(Mensajes[0].Texto.startsWith(u"Error conectando a la balanza: "_s)) << Mensajes[0].Texto.toStdString();
  // Longer than the fixed start plus a line break, so the message really contains a reason.
  EXPECT_GT(Mensajes[0].Texto.size(), QString(u"Error conectando a la balanza: "_s).size() + 2);
  if (!Serie()) {
    EXPECT_TRUE(Mensajes[0].Texto.endsWith(QString::fromUtf8("\r\nVerifique la conexion o dirección IP (127.0.0.1)")));
  }
  // The fixture's own simulator was running all along, and nothing reached it.
  EXPECT_TRUE(Sim.Diario().isEmpty());
  EsperarPaginaRestaurada();
}

// A reply is every byte until the line goes quiet, however many pieces it comes in.
TEST_P(EnvioSystel, UnaRespuestaEnPartesEsUnaSola) {
  Agregar(u"1"_s, u"Queso"_s);
  // If each piece were taken as a reply, "A" alone would be a refusal and the product would be
  // sent again. One product message and a single pause of 20 show that the pieces were joined.
  Sim.Guion(kSystelPLU, {TRespuestaSystel::EnPartes({"A", "C", "K"})});
  Correr();

  EXPECT_EQ(Sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelPLU, kSystelCierre}));
  EXPECT_EQ(Pausas, std::vector<int>{20});
  ASSERT_EQ(Mensajes.size(), 1u);
  EXPECT_EQ(Mensajes[0].Texto, QString::fromUtf8("Transmisión exitosa: 1 productos actualizados correctamente"));
}

// The generator names the runs Serie and TCP instead of numbering them, so a failure tells which
// transport it belongs to.
INSTANTIATE_TEST_SUITE_P(Transportes, EnvioSystel, ::testing::Values(TTransporte::Serie, TTransporte::TCP),
                         [](const ::testing::TestParamInfo<TTransporte>& i) {
                           return i.param == TTransporte::Serie ? std::string("Serie") : std::string("TCP");
                         });

// The serial line's settings and the DTR line around the open and the close.
TEST(EnvioSystelSerie, LineaYDTR) {
  TAjustesSystel ajustes;
  TSimuladorSystel sim;
  ASSERT_TRUE(sim.Iniciar());
  QStringList diario;
  InstalarFabricaPuertoBalanza([&diario] { return std::make_unique<TPuertoDiarioPrueba>(diario); });
  InstalarGanchoMensaje([](const TSolicitudMensaje&) { return TBoton::Ok; });
  EstablecerPausa([](int) {});
  TVentanaBalanzaPrueba v;
  ActualizarBalanzaSystelSerial(v, sim.Dispositivo(), TTiemposBalanza::Cortos());
  // The hooks are removed by hand because this test has no fixture. It is done ahead of the
  // checks, as the port factory refers to the local diary.
  InstalarFabricaPuertoBalanza({});
  RestablecerPausa();
  InstalarGanchoMensaje({});

  // DTR is raised before the port opens and again once it is open, and dropped before it closes.
  // The order matters as much as the entries.
  EXPECT_EQ(diario, (QStringList{u"dtr on"_s, u"abrir 115200 8N1"_s, u"dtr on"_s, u"dtr off"_s, u"cerrar"_s}));
  EXPECT_EQ(sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelCierre}));
}

// A serial line that closed under a product is opened again, DTR and all, before the resend.
TEST(EnvioSystelSerie, PuertoCerradoSeReabre) {
  TAjustesSystel ajustes;
  TSimuladorSystel sim;
  ASSERT_TRUE(sim.Iniciar());
  QStringList diario;
  InstalarFabricaPuertoBalanza([&diario] {
    auto p = std::make_unique<TPuertoDiarioPrueba>(diario);
    p->CortarEnEscritura = 4;  // the first product, after the opening, the section and the date
    return p;
  });
  std::vector<TSolicitudMensaje> mensajes;
  std::vector<int> pausas;
  InstalarGanchoMensaje([&mensajes](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return TBoton::Ok;
  });
  EstablecerPausa([&pausas](int ms) { pausas.push_back(ms); });
  TVentanaBalanzaPrueba v;
  v.Agregar(ProductoBalanza(u"7"_s, u"Queso"_s));
  ActualizarBalanzaSystelSerial(v, sim.Dispositivo(), TTiemposBalanza::Cortos());
  InstalarFabricaPuertoBalanza({});
  RestablecerPausa();
  InstalarGanchoMensaje({});

  // 100 before the second try, 500 for opening the port again, and 20 after the product is
  // accepted. The 500 is absent when a product is merely refused.
  EXPECT_EQ(pausas, (std::vector<int>{100, 500, 20}));
  // The cut port is neither lowered nor closed by the upload: after "cortado" the full opening
  // sequence simply runs again.
  EXPECT_EQ(diario, (QStringList{u"dtr on"_s, u"abrir 115200 8N1"_s, u"dtr on"_s, u"cortado"_s, u"dtr on"_s,
                                 u"abrir 115200 8N1"_s, u"dtr on"_s, u"dtr off"_s, u"cerrar"_s}));
  // The product appears once because the write that was cut never reached the scale. The opening,
  // section and date are not repeated on the reopened line.
  EXPECT_EQ(sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelPLU, kSystelCierre}));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("Transmisión exitosa: 1 productos actualizados correctamente"));
}

// A connection the scale drops is opened again before the resend.
TEST(EnvioSystelTCP, ConexionCortadaSeReabre) {
  TAjustesSystel ajustes;
  TSimuladorSystel sim;
  ASSERT_TRUE(sim.Iniciar());
  PuertosBalanza().Systel = sim.Puerto();
  // Only the first product message meets the cut; the second try finds the script empty and gets
  // the default reply.
  sim.Guion(kSystelPLU, {TRespuestaSystel::Cortar()});
  std::vector<TSolicitudMensaje> mensajes;
  std::vector<int> pausas;
  InstalarGanchoMensaje([&mensajes](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return TBoton::Ok;
  });
  EstablecerPausa([&pausas](int ms) { pausas.push_back(ms); });
  TVentanaBalanzaPrueba v;
  v.Agregar(ProductoBalanza(u"7"_s, u"Queso"_s));
  ActualizarBalanzaSystelTCP(v, u"127.0.0.1"_s, TTiemposBalanza::Cortos());
  RestablecerPausa();
  InstalarGanchoMensaje({});
  // There is no fixture to do it here, so the port table is reset by hand to keep later tests from
  // using this simulator's port.
  PuertosBalanza() = TPuertosBalanza{};

  EXPECT_EQ(sim.Conexiones(), 2);
  EXPECT_EQ(pausas, (std::vector<int>{100, 500, 20}));
  // The product appears twice, unlike on the serial line: the scale had already received the first
  // one when it dropped the connection. The opening commands are not sent again on the new
  // connection.
  EXPECT_EQ(sim.Comandos(), (kSinConfiguracion + QList<QByteArray>{kSystelPLU, kSystelPLU, kSystelCierre}));
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QString::fromUtf8("Transmisión exitosa: 1 productos actualizados correctamente"));
}

}  // namespace
