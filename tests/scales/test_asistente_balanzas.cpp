// The set-up assistant's tests of a scale, against scripted scales on a pseudo-terminal and on
// loopback TCP: the models it offers, the hello of each model at its line speed, the Systel's
// hello on both lines, and one weight read in each of the three ways a scale gives it.
#include "data/globales_fiscal.h"
#include "scales/uBalanzaKretz.h"
#include "scales/uasistentebalanzas.h"
#include "scales/utransportebalanza.h"
#include "tests/support/dispositivo_balanza_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/puerto_diario_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class AsistenteBalanzas : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // Every port the assistant opens writes its steps into Diario. The factory keeps a pointer to
    // this fixture, so TearDown has to uninstall it before the fixture goes away.
    InstalarFabricaPuertoBalanza([this] { return std::make_unique<TPuertoDiarioPrueba>(Diario); });
    // Short waits, so the cases where a scale stays silent end quickly.
    Asistente.Tiempos = TTiemposAsistente::Cortos();
    // A fatal failure here makes the test body be skipped, so no test runs without a working
    // pseudo-terminal.
    ASSERT_TRUE(Pty.Valido());
  }
  // The device stops first, while the pseudo-terminal it serves is still open. The factory and the
  // TCP ports are global, so they are put back to their defaults for the tests that follow.
  void TearDown() override {
    Dispositivo.Detener();
    InstalarFabricaPuertoBalanza({});
    PuertosBalanza() = TPuertosBalanza{};
    EntornoDatos::TearDown();
  }
  // True when at least one captured channel holds the text; empty channel slots are skipped.
  bool EnLog(const QString& Texto) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(Texto)) return true;
    return false;
  }
  // The Kretz hello and its echo: STX, letter, "010001", the checksum, EOT (11 bytes).
  static QByteArray Saludo(const QString& Letra) { return TramaKretz((Letra + QStringLiteral("010001")).toLatin1()); }

  TAsistenteBalanzas Asistente;
  // The scripted scale works on the master end, and the assistant opens the other end by its name.
  TPtyPrueba Pty;
  // With no rules added it listens and never answers, which is how a silent scale is played.
  TDispositivoBalanzaPrueba Dispositivo;
  // Shared by all the ports of a test, so a test that compares it whole clears it before each
  // case.
  QStringList Diario;
};

TEST_F(AsistenteBalanzas, OchoModelosConLoQueCadaUnoPermiteYSusRecursos) {
  Asistente.CargarModelos();
  QStringList filas;
  // One text per model, with the four permissions as digits in the order COM, PLU, till line, LAN.
  // "1101" therefore allows all but the till line. Comparing the whole list also fixes the order
  // of the models.
  for (const TBalanzaItem& m : Asistente.ListaModelos)
    filas << QStringLiteral("%1|%2|%3%4%5%6|%7|%8")
                 .arg(m.Marca, m.Modelo)
                 .arg(int(m.PermiteCOM))
                 .arg(int(m.PermitePLU))
                 .arg(int(m.PermiteLineaDeCajas))
                 .arg(int(m.PermiteLAN))
                 .arg(TAsistenteBalanzas::RecursoImagen(m), TAsistenteBalanzas::RecursoManual(m));
  // Resource names are brand and model in capitals without spaces, with MANUAL added for the
  // manual: "Croma o Clipse" gives SYSTELCROMAOCLIPSE.
  EXPECT_EQ(filas, (QStringList{
                       "Kretz|Aura Eco|1110|KRETZAURAECO|KRETZAURAECOMANUAL",
                       "Kretz|Elite|1010|KRETZELITE|KRETZELITEMANUAL",
                       "Kretz|Novel Eco 2|1110|KRETZNOVELECO2|KRETZNOVELECO2MANUAL",
                       "Kretz|Report NX|1101|KRETZREPORTNX|KRETZREPORTNXMANUAL",
                       "Kretz|Report TV|0101|KRETZREPORTTV|KRETZREPORTTVMANUAL",
                       "Systel|Croma o Clipse|1110|SYSTELCROMAOCLIPSE|SYSTELCROMAOCLIPSEMANUAL",
                       "Systel|Cuora Max|1101|SYSTELCUORAMAX|SYSTELCUORAMAXMANUAL",
                       "Systel|Cuora Neo|0101|SYSTELCUORANEO|SYSTELCUORANEOMANUAL",
                   }));
}

TEST_F(AsistenteBalanzas, ElSaludoKretzPorPuertoSerieVaALaVelocidadDeCadaModelo) {
  struct Caso {
    const char* Modelo;
    const char* Letra;
    const char* Apertura;
  };
  const Caso casos[] = {{"Aura Eco", "H", "abrir 9600 8N1"},
                        {"Novel Eco 2", "J", "abrir 9600 8N1"},
                        {"Report NX", "C", "abrir 115200 8N1"},
                        {"Report TV", "D", "abrir 115200 8N1"}};
  TDispositivoBalanzaPrueba eco;
  // One device echoes all four letters, so a hello with the wrong letter would be answered as
  // well. The log checks below are what tie each letter to its model.
  for (const Caso& c : casos) eco.Regla(Saludo(QLatin1String(c.Letra)), Saludo(QLatin1String(c.Letra)));
  eco.AtenderPty(Pty.Maestro());
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Modelo);
    Diario.clear();
    QString detalle;
    EXPECT_TRUE(Asistente.ProbarBalanzaEnCOM(Pty.Nombre(), QStringLiteral("Kretz"), QLatin1String(c.Modelo), detalle));
    EXPECT_EQ(detalle, QString());
    // One opening and one closing: the test uses the model's speed and does not go on to try
    // others.
    EXPECT_EQ(Diario, (QStringList{QLatin1String(c.Apertura), QStringLiteral("cerrar")}));
    const QByteArray trama = Saludo(QLatin1String(c.Letra));
    // The log writes the STX as "#2", so the first byte is cut from the expected text, and the
    // closing EOT is left out: 9 of the 11 bytes are compared. The reply is logged as it came.
    EXPECT_TRUE(EnLog(QStringLiteral("Enviando a Balanza #2") + QString::fromLatin1(trama.mid(1, trama.size() - 2))));
    EXPECT_TRUE(EnLog(QStringLiteral("Recibido de Balanza: ") + QString::fromLatin1(trama)));
  }
  // TearDown stops only the fixture's own device, so this one is stopped here.
  eco.Detener();
}

TEST_F(AsistenteBalanzas, UnaKretzQueNoContestaPideProbarOtraVelocidad) {
  Dispositivo.AtenderPty(Pty.Maestro());
  QString detalle;
  EXPECT_FALSE(Asistente.ProbarBalanzaEnCOM(Pty.Nombre(), QStringLiteral("Kretz"), QStringLiteral("Aura Eco"), detalle));
  // The detail names the speed that was tried, and the message for the user is built by adding it
  // to the general failure text.
  EXPECT_EQ(detalle, QStringLiteral("Prueba a velocidad 9600"));
  EXPECT_EQ(TextoResultadoCOM(false, detalle),
            QStringLiteral("La comunicacion con la balanza no funciono. Prueba a velocidad 9600"));
  // The reply of another letter is not the hello's echo either.
  TDispositivoBalanzaPrueba otra;
  TPtyPrueba pty;
  // The hello goes out with J and a well-formed H frame comes back. It must fail, since a valid
  // frame is not enough: the reply has to equal what was sent.
  otra.Regla(Saludo(QStringLiteral("J")), Saludo(QStringLiteral("H")));
  otra.AtenderPty(pty.Maestro());
  EXPECT_FALSE(Asistente.ProbarBalanzaEnCOM(pty.Nombre(), QStringLiteral("Kretz"), QStringLiteral("Novel Eco 2"), detalle));
  EXPECT_EQ(detalle, QStringLiteral("Prueba a velocidad 9600"));
  // A port that does not open is a failed test without detail.
  QString sinDetalle;
  EXPECT_FALSE(Asistente.ProbarBalanzaEnCOM(QStringLiteral("/dev/no-existe-balanza"), QStringLiteral("Kretz"),
                                            QStringLiteral("Aura Eco"), sinDetalle));
  EXPECT_EQ(sinDetalle, QString());
}

TEST_F(AsistenteBalanzas, ElSaludoSystelPorPuertoSerieEsperaCeroCero) {
  const QByteArray hola = QByteArrayLiteral("\x14\x17\x03");
  struct Caso {
    QByteArray Respuesta;
    bool Correcto;
  };
  // On the serial line only "00" is accepted; the ACK that would do over TCP is a failure here.
  for (const Caso& c : {Caso{"00", true}, Caso{"ACK", false}}) {
    SCOPED_TRACE(c.Respuesta.constData());
    // A new pseudo-terminal for each case, so no bytes left from the last one can be taken for a
    // reply.
    TPtyPrueba pty;
    TDispositivoBalanzaPrueba systel;
    systel.Regla(hola, c.Respuesta);
    systel.AtenderPty(pty.Maestro());
    Diario.clear();
    QString detalle;
    EXPECT_EQ(Asistente.ProbarBalanzaEnCOM(pty.Nombre(), QStringLiteral("Systel"), QStringLiteral("Cuora Max"), detalle),
              c.Correcto);
    EXPECT_EQ(detalle, c.Correcto ? QString() : QStringLiteral("Prueba a velocidad 115200 Numero de equipo: 20"));
    // DTR up before and after the port opens (a pseudo-terminal refuses it; the hello still goes).
    EXPECT_EQ(Diario, (QStringList{"dtr on", "abrir 115200 8N1", "dtr on", "cerrar"}));
    systel.Detener();
    // Exactly the three bytes of one hello: it is not repeated, even when the reply is wrong.
    EXPECT_EQ(systel.Recibido(), hola);
  }
  EXPECT_TRUE(EnLog(QStringLiteral("Enviando a Balanza ") + QString::fromLatin1(hola)));
  EXPECT_TRUE(EnLog(QStringLiteral("Recibido de Balanza: 00")));
}

TEST_F(AsistenteBalanzas, ElSaludoPorTCPAlPuertoDeCadaMarca) {
  // A Kretz on the Kretz port echoes its hello; a Systel on its own port answers ACK.
  TDispositivoBalanzaPrueba kretz, systel;
  kretz.Regla(Saludo(QStringLiteral("C")), Saludo(QStringLiteral("C")));
  kretz.Regla(Saludo(QStringLiteral("D")), QByteArrayLiteral("NAK"));
  // The reply is in lower case on purpose: the comparison does not depend on case.
  systel.Regla(QByteArrayLiteral("\x14\x17\x03"), QByteArrayLiteral("ack"));
  // Each listener returns the port it got, and that number replaces the brand's usual one in the
  // global table the assistant reads.
  PuertosBalanza().Kretz = kretz.EscucharTCP(QStringLiteral("127.0.0.1"));
  PuertosBalanza().Systel = systel.EscucharTCP(QStringLiteral("127.0.0.1"));
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  ASSERT_GT(PuertosBalanza().Systel, 0);
  QString detalle;
  EXPECT_TRUE(Asistente.ProbarBalanzaEnTCP(QStringLiteral("127.0.0.1"), QStringLiteral("Kretz"), QStringLiteral("Report NX"),
                                           detalle));
  EXPECT_TRUE(Asistente.ProbarBalanzaEnTCP(QStringLiteral("127.0.0.1"), QStringLiteral("Systel"), QStringLiteral("Cuora Max"),
                                           detalle));
  // Over TCP the bytes of the hello are logged as decimal numbers: 0x14, 0x17 and 0x03 become
  // #20#23#3.
  EXPECT_TRUE(EnLog(QStringLiteral("Enviando a Balanza #20#23#3")));
  EXPECT_TRUE(EnLog(QStringLiteral("Recibido de Balanza: ack")));
  EXPECT_EQ(systel.Conexiones(), 1);
  EXPECT_FALSE(Asistente.ProbarBalanzaEnTCP(QStringLiteral("127.0.0.1"), QStringLiteral("Kretz"), QStringLiteral("Report TV"),
                                            detalle));
  // A wrong answer is told apart from no connection: the detail says the scale was reached and
  // quotes what it replied.
  EXPECT_EQ(detalle, QStringLiteral("Hay conexion con la balanza, pero la respuesta no es la esperada (NAK)"));
  EXPECT_EQ(TextoResultadoLAN(false, detalle), QStringLiteral("Algo fallo. ") + detalle);
  // With both listeners closed, the same call that succeeded above now fails to connect, and the
  // detail names the address instead of a reply.
  kretz.Detener();
  systel.Detener();
  // Nothing listens any more.
  EXPECT_FALSE(Asistente.ProbarBalanzaEnTCP(QStringLiteral("127.0.0.1"), QStringLiteral("Kretz"), QStringLiteral("Report NX"),
                                            detalle));
  EXPECT_EQ(detalle, QString::fromUtf8("Verifique la conexion o dirección IP (127.0.0.1)"));
}

TEST_F(AsistenteBalanzas, UnPesoLeidoDeCadaManeraEnQueLoDaUnaBalanza) {
  struct Caso {
    const char* Nombre;
    const char* Marca;
    QByteArray Continuo;
    QByteArray Pedido, Respuesta;
    double Peso;
    const char* Modo;
  };
  // A scale may stream its weight or wait for a request. The Systel answers in grams, so 1500
  // becomes 1.5, while the Kretz sends 2.500 padded with spaces. With no answer the weight is -1
  // and the mode is the last one tried; an unknown brand has no request to try. The literal "\x02"
  // is split from "1500" because a hex escape would swallow the digits.
  const Caso casos[] = {
      {"continuo", "Kretz", "1.235 kg\r", {}, {}, 1.235, "Envio de pesaje continuo"},
      {"Systel a demanda", "Systel", {}, "\x05", "\x02" "1500\x03", 1.5, "Systel a demanda"},
      {"Kretz a demanda", "Kretz", {}, "P\r", "\x02  2.500\x03", 2.5, "Kretz a demanda"},
      {"Systel mudo", "Systel", {}, {}, {}, -1, "Systel a demanda"},
      {"otra marca", "Otra", {}, {}, {}, -1, "Envio de pesaje continuo"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    TPtyPrueba pty;
    TDispositivoBalanzaPrueba balanza;
    // An empty field means the scale does not do that, so no rule is set for it.
    if (!c.Continuo.isEmpty()) balanza.Continuo(c.Continuo);
    if (!c.Pedido.isEmpty()) balanza.Regla(c.Pedido, c.Respuesta);
    balanza.AtenderPty(pty.Maestro());
    Diario.clear();
    int repintados = 0;
    Asistente.Repintar = [&] { ++repintados; };
    QString modo;
    EXPECT_DOUBLE_EQ(Asistente.LeerPesoEnBalanza(pty.Nombre(), QLatin1String(c.Marca), modo), c.Peso);
    EXPECT_EQ(modo, QLatin1String(c.Modo));
    // Only the first and last entries are fixed, as the steps between depend on the mode. value()
    // gives an empty text when the list is empty, so a failure is reported without a crash.
    EXPECT_EQ(Diario.value(0), QStringLiteral("abrir 9600 8N1"));
    EXPECT_EQ(Diario.value(Diario.size() - 1), QStringLiteral("cerrar"));
    // The window must be repainted at least once during the reading, even when no weight arrives.
    EXPECT_GE(repintados, 1);
  }
  // A device that does not exist: -1 at once, no mode.
  QString modo = QStringLiteral("x");
  EXPECT_EQ(Asistente.LeerPesoEnBalanza(QStringLiteral("/dev/no-existe-balanza"), QStringLiteral("Kretz"), modo), -1);
  EXPECT_EQ(modo, QString());
}

TEST_F(AsistenteBalanzas, LosTextosDelResultadoDeLaLectura) {
  EXPECT_EQ(TextoLeyendoPuerto(QStringLiteral("/dev/ttyUSB0")),
            QStringLiteral("Leyendo puerto /dev/ttyUSB0. Ponga algo de peso sobre la balanza."));
  // -1 means nothing was received and 0 means a device is there without a weight, so the two must
  // stay distinct.
  EXPECT_EQ(TextoResultadoPeso(-1, {}), QStringLiteral("Error de conexion, no se recibieron valores"));
  EXPECT_EQ(TextoResultadoPeso(0, {}), QStringLiteral("Hay un equipo conectado, pero NO se recibio pesaje"));
  // The weight is shown with four decimals and the separator of the current locale, which the test
  // takes from there to pass in any language.
  const QString sep = QLocale().decimalPoint();
  EXPECT_EQ(TextoResultadoPeso(1.235, QStringLiteral("Envio de pesaje continuo")),
            QStringLiteral("Balanza conectada, se recibio el pesaje: 1") + sep + QStringLiteral("2350 - Envio de pesaje continuo"));
  EXPECT_EQ(TextoEnviandoInformacion(QStringLiteral("127.0.0.5")), QStringLiteral("Enviando informacion a 127.0.0.5"));
  EXPECT_EQ(TextoResultadoCOM(true, {}), QStringLiteral("Balanza conectada. Se realizo el envio correctamente."));
}

}  // namespace
