// The product list's Kretz upload against the simulated scale, over loopback TCP and over a
// pseudo-terminal: the frames field by field, the replies, the resends, the questions and the summary.
#include "platform/excepcion.h"
#include "scales/uenviobalanza.h"
#include "tests/scales/test_kretz_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/textos_gtest.h"
#include "tests/support/ventana_balanza_prueba.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TProductoBalanzaPrueba Producto(const QString& Codigo, const QString& Nombre, double Precio,
                                const QString& Fraccionado = QStringLiteral("T")) {
  TProductoBalanzaPrueba p = ProductoBalanza(Codigo, Nombre, Precio, Fraccionado);
  p.DiasVencimiento = 30;
  p.DiasConsumoPreferente = 5;
  p.ImprimirFechaEnvasado = QStringLiteral("F");
  return p;
}

// The accent and the half unit of price matter: the records carry JAMON COCIDO and 123450 cents,
// while the failure summary keeps the accented name.
TProductoBalanzaPrueba Jamon() { return Producto(QStringLiteral("42"), QString::fromUtf8("Jamón cocido"), 1234.5); }

// One upload of a model over one transport, against the simulator.
struct TCorridaKretz {
  // The TCP upload is given only a host, so the simulator's port has to reach it through the
  // global PuertosBalanza; a test that wants another port must set it after this constructor. A
  // serial run needs only the name of the pseudo-terminal.
  TCorridaKretz(int Modelo, bool Serie) : serie(Serie), sim(TModoSimuladorKretz::Carga, Modelo) {
    entorno.Simulador = &sim;
    ventana.Modelo = Modelo;
    if (serie) {
      sim.AtenderPty(pty.Maestro());
      conexion = pty.Nombre();
    } else {
      PuertosBalanza().Kretz = sim.EscucharTCP();
      conexion = QStringLiteral("127.0.0.1");
    }
  }
  void Correr() {
    if (serie) ActualizarBalanzaKretzSerial(ventana, conexion, tiempos);
    else ActualizarBalanzaKretzTCP(ventana, conexion, tiempos);
  }
  // Resends are included, so the size is the number of sends and not of products.
  std::vector<TTramaKretz> Plus() const {
    std::vector<TTramaKretz> r;
    for (const TTramaKretz& t : sim.Tramas())
      if (t.Plu) r.push_back(t);
    return r;
  }
  // Reads one column across the product frames. value() gives an empty string when a frame has
  // fewer fields, so a missing field fails the comparison instead of stopping the run.
  QStringList Campo(int i) const {
    QStringList r;
    for (const TTramaKretz& t : Plus()) r << t.Campos.value(i);
    return r;
  }
  QString UltimoMensaje() const { return entorno.Mensajes.empty() ? QString() : entorno.Mensajes.back().Texto; }

  // Declaration order matters: members are destroyed in reverse, so the simulator goes before the
  // pseudo-terminal it serves.
  bool serie;
  TEntornoKretzPrueba entorno;
  TPtyPrueba pty;
  TSimuladorKretz sim;
  TVentanaBalanzaPrueba ventana;
  TTiemposBalanza tiempos = TTiemposBalanza::Cortos();
  QString conexion;
};

const QString kExito1 = QString::fromUtf8("Transmisión exitosa: 1 productos actualizados correctamente");

// Both transports must produce the same record for a model; the setup commands and the port's
// journal are what differ.
TEST(EnvioKretz, CadaModeloEnviaSuRegistroCampoPorCampoPorTCPYPorSerie) {
  struct Caso {
    int modelo;
    int velocidad;
    const char* payload;
    int largo;  // after the letter (model 7 has none)
    bool crlf;
  };
  // Model 0 adds up to 44 after its letter: 6 for scale number and command, 6 of code, 16 of name,
  // 6 of code again, P, and 9 for 123450 and three zeros. Model 1 leaves out the second code and
  // the count falls to 38. Of these models, 3 and 4 end the product frame with CR LF.
  const Caso casos[] = {
      {0, 9600, "H012005000042JAMON COCIDO    000042P123450000", 44, false},
      {1, 9600, "J012005000042JAMON COCIDO    P123450000", 38, false},
      {3, 115200,
       "C012005000042001000JAMON COCIDO              JAMON COCIDO              00042P000000012345000000000000000000000000"
       "00000000000010000000010000000",
       141, true},
      {4, 115200,
       "C012005000042001000JAMON COCIDO              JAMON COCIDO              00042P000000512345000000000000000000000000"
       "00000000000010000000100300000",
       141, true},
      {5, 115200,
       "C012005000042001000JAMON COCIDO              JAMON COCIDO              00042P0000000001234500000000000010000000000"
       "000000",
       119, false},
      {7, 9600,
       "0110000042001001JAMON COCIDO              00000420000000000001234501234500000000000000300000JAMON COCIDO      "
       "        ",
       118, false},
  };
  for (const Caso& c : casos) {
    for (const bool serie : {false, true}) {
      SCOPED_TRACE(QStringLiteral("modelo %1 %2").arg(c.modelo).arg(serie ? "serie" : "tcp").toStdString());
      TCorridaKretz corrida(c.modelo, serie);
      corrida.ventana.Agregar(Jamon());
      corrida.Correr();

      // Over TCP 011090 follows the first command; over serial it is not sent in this setup. The
      // product goes between 012003 and the closing pair 010001, 01102001, and model 7 uses 0110
      // for it.
      const QStringList esperados =
          serie ? QStringList{"010001", "01102400001", "01109199999", "0110300010", "012003", c.modelo == 7 ? "0110" : "012005",
                              "010001", "01102001"}
                : QStringList{"010001", "011090", "01102400001", "01109199999", "0110300010", "012003",
                              c.modelo == 7 ? "0110" : "012005", "010001", "01102001"};
      EXPECT_EQ(corrida.sim.Comandos(), esperados);
      const std::vector<TTramaKretz> plus = corrida.Plus();
      ASSERT_EQ(plus.size(), 1u);
      EXPECT_EQ(QString::fromLatin1(plus[0].Payload), QString::fromLatin1(c.payload));
      EXPECT_EQ(plus[0].Payload.size() - (c.modelo == 7 ? 0 : 1), c.largo);
      EXPECT_EQ(plus[0].FinCRLF, c.crlf);
      for (const TTramaKretz& t : corrida.sim.Tramas()) {
        EXPECT_TRUE(t.ChecksumValido) << t.Bytes.toStdString();
        if (!t.Plu) {
          EXPECT_FALSE(t.FinCRLF);
        }
      }
      EXPECT_EQ(corrida.UltimoMensaje(), kExito1);
      // The single 20 ms pause falls after the product frame, before the closing 010001.
      EXPECT_EQ(corrida.entorno.Pausas, std::vector<int>{20});
      EXPECT_EQ(corrida.ventana.Diario.first(), QStringLiteral("progreso 0/1"));
      EXPECT_EQ(corrida.ventana.Diario.last(), QStringLiteral("boton on"));
      EXPECT_FALSE(corrida.ventana.Filas.ControlsDisabled());
      if (serie) {
        const QString abrir = QStringLiteral("abrir %1 8N2").arg(c.velocidad);
        // DTR is switched off before the port is opened and twice more before it is closed, and
        // the order of these entries is part of the check.
        EXPECT_EQ(corrida.entorno.DiarioPuerto,
                  (QStringList{"dtr off", abrir, "dtr off", "dtr off", "cerrar"}));
      }
    }
  }
}

TEST(EnvioKretz, LaConfiguracionEnviaCodigoDeBarrasFechaSumaYTextos) {
  // The fixed clock lets the date frame be compared with a literal: 5 March 2026, 14:07 opens it
  // as 050326 and 1407. It stays set until RestablecerReloj at the end, so the checks in between
  // are EXPECT_, which do not return; a failing ASSERT_ would leave later tests on this date.
  EstablecerReloj([] { return QDateTime(QDate(2026, 3, 5), QTime(14, 7, 33)); });
  struct Caso {
    int modelo;
    bool serie;
    QStringList comandos;
    QString textos;
  };
  // With the configuration on, 01105, 011070, 011040 and a texts command join the setup. 011090
  // stays second over TCP but comes after 011040 over serial. The texts command takes a different
  // form in each case: 02201501, 012015 and 022015.
  const Caso casos[] = {
      {3, false,
       {"010001", "011090", "01102400001", "01109199999", "0110300010", "01105", "011070", "011040", "02201501",
        "012003", "012005", "010001", "01102001"},
       QStringLiteral("ALMACEN DON JOSE                  GRACIAS POR SU COMPRA                         00000101")},
      {0, true,
       {"010001", "01102400001", "01109199999", "0110300010", "01105", "011070", "011040", "011090", "012015",
        "012003", "012005", "010001", "01102001"},
       QStringLiteral("ALMACEN DON JOSE         GRACIAS POR SU COMPRA    ")},
      {1, false,
       {"010001", "011090", "01102400001", "01109199999", "0110300010", "01105", "011070", "011040", "022015",
        "012003", "012005", "010001", "01102001"},
       QStringLiteral("ALMACEN DON JOSE         GRACIAS POR SU COMPRA    ")},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    TCorridaKretz corrida(c.modelo, c.serie);
    corrida.ventana.Configuracion = true;
    corrida.ventana.Agregar(Jamon());
    corrida.Correr();
    // The field checks below run only for commands that appear, so this comparison is what proves
    // that those frames were sent at all.
    EXPECT_EQ(corrida.sim.Comandos(), c.comandos);
    for (const TTramaKretz& t : corrida.sim.Tramas()) {
      if (t.Comando == QLatin1String("011070")) {
        EXPECT_EQ(t.Campos, QStringList{"2012013"});
      }
      if (t.Comando == QLatin1String("011040")) {
        EXPECT_EQ(t.Campos, QStringList{"0503261407086"});
      }
      if (t.Comando == QLatin1String("011090")) {
        EXPECT_EQ(t.Campos, QStringList{"99999"});
      }
      if (t.Comando.contains(QLatin1String("2015"))) {
        EXPECT_EQ(t.Campos, QStringList{c.textos});
      }
    }
  }
  RestablecerReloj();
}

// Of seven rows four are sent. The code " 42 " is trimmed and goes out as 000042, while 1234567,
// abc and -3 are passed over without counting as failures. Skipped rows still move the progress,
// so it ends at 7 while the summary says 4.
TEST(EnvioKretz, FilasSinCodigoValidoSeSaltanSinFallaYLosNombresVanEnASCII) {
  TCorridaKretz corrida(0, false);
  for (const char* codigo : {" 42 ", "1234567", "abc", "-3", "7", "8"})
    corrida.ventana.Agregar(Producto(QString::fromLatin1(codigo), QString::fromUtf8("Ñandú ágil"), 10));
  // Frame bytes inside a name cannot end or start a frame.
  corrida.ventana.Agregar(Producto(QStringLiteral("9"), QString::fromLatin1("a\x02" "b\x04" "c\x14"), 10));
  corrida.Correr();
  EXPECT_EQ(corrida.Campo(0), (QStringList{"000042", "000007", "000008", "000009"}));
  EXPECT_EQ(corrida.Campo(1).value(0), QStringLiteral("NANDU AGIL      "));
  // Each control byte in the name became a space, and the result is padded to 16 characters like
  // the other names.
  EXPECT_EQ(corrida.Campo(1).value(3), QStringLiteral("A B C           "));
  EXPECT_EQ(corrida.UltimoMensaje(), QString::fromUtf8("Transmisión exitosa: 4 productos actualizados correctamente"));
  EXPECT_EQ(corrida.ventana.Progreso, 7);
  for (const TTramaKretz& t : corrida.sim.Tramas()) EXPECT_TRUE(t.ChecksumValido) << t.Bytes.toStdString();
}

TEST(EnvioKretz, SoloRecorreLasFilasQueElFiltroDeja) {
  // Rows 1 and 3 are the selected ones. The progress maximum counts the rows the filter leaves,
  // and the filter must still be on after the upload.
  TCorridaKretz corrida(0, true);
  for (int i = 1; i <= 4; ++i) {
    TProductoBalanzaPrueba p = Producto(QString::number(i), QStringLiteral("P%1").arg(i), 10);
    p.Seleccionado = i % 2;
    corrida.ventana.Agregar(p);
  }
  corrida.ventana.FiltroSeleccionados(true);
  corrida.Correr();
  EXPECT_EQ(corrida.Campo(0), (QStringList{"000001", "000003"}));
  EXPECT_EQ(corrida.ventana.MaximoProgreso, 2);
  EXPECT_TRUE(corrida.ventana.Filas.Filtered());
  EXPECT_EQ(corrida.UltimoMensaje(), QString::fromUtf8("Transmisión exitosa: 2 productos actualizados correctamente"));
}

// The price field has six characters, so large amounts lose trailing digits and a letter marks the
// scale. In model 1, 25000 is 2500000 cents, sent as 250000 with D, and 150000 is 15000000 cents,
// sent as 150000 with B. 50 fits as 005000 with P.
TEST(EnvioKretz, LosModelosUnoYCuatroEscalanElPrecio) {
  struct Caso {
    const char* nombre;
    int modelo;
    int decimales;
    std::vector<std::pair<double, const char*>> precios;  // price and bEsFraccionado
    int campoLetra;
    int campoPrecio;
    QStringList letras;
    QStringList escalados;
  };
  // Model 4 marks the scale with 0, 1 or 2: 50000 is 5000000 cents, sent as 500000 with 1. A
  // negative price keeps the mark of the row before it, 0 for -3 and 1 for -1 here, so the order
  // of the rows is part of the case.
  const Caso casos[] = {
      {"modelo 1", 1, 2, {{25000, "T"}, {150000, "T"}, {50, "T"}, {-5, "F"}}, 2, 3,
       {"D", "B", "P", "N"}, {"250000", "150000", "005000", "-00050"}},
      {"modelo 4", 4, 2, {{12.5, "T"}, {-3, "T"}, {50000, "T"}, {-1, "T"}, {100000, "T"}}, 10, 8,
       {"0", "0", "1", "1", "2"}, {"001250", "-00030", "500000", "-00010", "100000"}},
      {"modelo 4, negativo primero", 4, 1, {{-2, "T"}}, 10, 8, {"1"}, {"-00020"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TCorridaKretz corrida(c.modelo, true);
    CodeBarDecimales = c.decimales;
    int codigo = 1;
    for (const auto& [precio, fraccionado] : c.precios)
      corrida.ventana.Agregar(
          Producto(QString::number(codigo++), QStringLiteral("Queso"), precio, QString::fromLatin1(fraccionado)));
    corrida.Correr();
    EXPECT_EQ(corrida.Campo(c.campoLetra), c.letras);
    EXPECT_EQ(corrida.Campo(c.campoPrecio), c.escalados);
  }
}

// The script covers 012005 alone, so the setup and closing commands get the simulator's default
// answer. A product is sent up to three times, with 100 ms before the second send and 200 ms
// before the third, and its bytes are the same each time. Silence and refusal are treated alike.
TEST(EnvioKretz, LasRespuestasConfirmanReenvianOFallanElProducto) {
  using R = TRespuestaKretz;
  const QString falla = QString::fromUtf8(
      "Resúmen del envio de producto(s) a la balanza: \r\nEnviados correctamente 0 producto(s).\r\n"
      "Envio fallido de 1 producto(s).\r\n\r\nProductos fallidos:\r\nCódigo: 42 - Jamón cocido\r\n");
  struct Caso {
    const char* nombre;
    QList<R> guion;
    std::vector<QList<int>> pausasPorEnvio;
    QString resumen;
  };
  const Caso casos[] = {
      {"aceptada", {R::Aceptada}, {{}}, kExito1},
      {"ACK en cualquier lugar", {R::Ack}, {{}}, kExito1},
      {"dos rechazos y aceptada", {R::Rechazo, R::Rechazo, R::Aceptada}, {{}, {100}, {200}}, kExito1},
      {"sin respuesta y aceptada", {R::Silencio, R::Aceptada}, {{}, {100}}, kExito1},
      {"tres rechazos", {R::Rechazo, R::Rechazo, R::Rechazo}, {{}, {100}, {200}}, falla},
  };
  for (const Caso& c : casos) {
    for (const bool serie : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf8(c.nombre), serie ? "serie" : "tcp").toStdString());
      TCorridaKretz corrida(0, serie);
      corrida.sim.Guion(QStringLiteral("012005"), c.guion);
      corrida.ventana.Agregar(Jamon());
      corrida.Correr();
      const std::vector<TTramaKretz> plus = corrida.Plus();
      ASSERT_EQ(plus.size(), c.pausasPorEnvio.size());
      for (size_t i = 0; i < plus.size(); ++i) {
        EXPECT_EQ(plus[i].Pausas, c.pausasPorEnvio[i]) << i;
        EXPECT_EQ(plus[i].Bytes, plus[0].Bytes);
      }
      EXPECT_EQ(corrida.UltimoMensaje(), c.resumen);
    }
  }
}

TEST(EnvioKretz, OnceFallasMuestranLasPrimerasDiez) {
  TCorridaKretz corrida(0, true);
  // Eleven products at three sends each use up 33 refusals; with one fewer, the last send of the
  // eleventh would get the default answer.
  corrida.sim.Guion(QStringLiteral("012005"), QList<TRespuestaKretz>(33, TRespuestaKretz::Rechazo));
  for (int i = 1; i <= 11; ++i) corrida.ventana.Agregar(Producto(QString::number(i), QStringLiteral("P%1").arg(i), 10));
  corrida.Correr();
  EXPECT_EQ(corrida.Plus().size(), 33u);
  const QString resumen = corrida.UltimoMensaje();
  EXPECT_TRUE(resumen.contains(QStringLiteral("Envio fallido de 11 producto(s).\r\n\r\nPrimeros 10 productos fallidos de 11:\r\n")))
      << resumen.toStdString();
  EXPECT_TRUE(resumen.endsWith(QString::fromUtf8("Código: 10 - P10\r\n")));
  EXPECT_FALSE(resumen.contains(QString::fromUtf8("Código: 11 - P11")));
  EXPECT_EQ(resumen.count(QString::fromUtf8("Código: ")), 10);
  EXPECT_EQ(corrida.entorno.Titulos(), QStringList{QString::fromUtf8("Información")});
}

TEST(EnvioKretz, UnaBalanzaSerieMudaPreguntaYConNoSoloCierra) {
  // Over serial the four setup commands all go unanswered before the question appears. No skips
  // the products, yet the closing pair 010001, 01102001 is still sent, which makes the six
  // commands and six reads checked below.
  TCorridaKretz corrida(0, true);
  corrida.sim.PorDefecto(TRespuestaKretz::Silencio);
  corrida.entorno.Respuestas = {TBoton::No};
  corrida.ventana.Agregar(Jamon());
  corrida.ventana.Agregar(Producto(QStringLiteral("43"), QStringLiteral("Queso"), 10));
  corrida.Correr();
  ASSERT_TRUE(EsperarTramas(corrida.sim, 6));
  EXPECT_EQ(corrida.sim.Comandos(),
            (QStringList{"010001", "01102400001", "01109199999", "0110300010", "010001", "01102001"}));
  ASSERT_EQ(corrida.entorno.Mensajes.size(), 1u);
  const TSolicitudMensaje& m = corrida.entorno.Mensajes[0];
  EXPECT_EQ(m.Titulo, QString::fromUtf8("Confirmación"));
  EXPECT_EQ(m.Texto, QString::fromUtf8("¿Aparentemiente no hay respuesta de la balanza, enviamos 2 precios en la balanza? "));
  EXPECT_EQ(m.Tipo, TTipoMensaje::Pregunta);
  EXPECT_EQ(m.Botones, TJuegoBotones::SiNo);
  // One read per command, each bounded by the profile's reply window.
  EXPECT_EQ(corrida.entorno.EsperasLectura.size(), 6u);
  for (int espera : corrida.entorno.EsperasLectura) {
    EXPECT_GT(espera, 0);
    EXPECT_LE(espera, corrida.tiempos.Respuesta);
  }
}

TEST(EnvioKretz, PorTCPUnaBalanzaMudaPreguntaSiSeguirTrasElAjuste) {
  // Over TCP the question comes earlier, after the third command, and No ends the upload there: no
  // products and no closing pair.
  TCorridaKretz corrida(0, false);
  corrida.sim.PorDefecto(TRespuestaKretz::Silencio);
  corrida.entorno.Respuestas = {TBoton::No};
  corrida.ventana.Agregar(Jamon());
  corrida.Correr();
  ASSERT_TRUE(EsperarTramas(corrida.sim, 3));
  EXPECT_EQ(corrida.sim.Comandos(), (QStringList{"010001", "011090", "01102400001"}));
  ASSERT_EQ(corrida.entorno.Mensajes.size(), 1u);
  EXPECT_EQ(corrida.entorno.Mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(corrida.entorno.Mensajes[0].Tipo, TTipoMensaje::Confirmacion);
  EXPECT_EQ(corrida.entorno.Mensajes[0].Texto,
            QString::fromUtf8("No hay respuesta de la balanza, verifique el modelo de balanza sea el correcto.\r\n"
                              "¿Continuamos con el proceso?"));

  // Yes to both questions sends the products anyway.
  TCorridaKretz si(0, false);
  si.sim.PorDefecto(TRespuestaKretz::Silencio);
  si.ventana.Agregar(Jamon());
  si.Correr();
  ASSERT_EQ(si.entorno.Mensajes.size(), 3u);
  EXPECT_EQ(si.entorno.Mensajes[1].Texto,
            QString::fromUtf8("No hay respuesta de la balanza. ¿Enviamos igualmente los 1 precios en la balanza? "));
  EXPECT_TRUE(si.entorno.Mensajes[2].Texto.contains(QString::fromUtf8("Código: 42 - Jamón cocido")));
  EXPECT_EQ(si.Plus().size(), 3u);
}

TEST(EnvioKretz, UnaConexionRechazadaMuestraLaDireccion) {
  TCorridaKretz corrida(0, false);
  corrida.sim.Detener();
  // Must follow the constructor, which stored the simulator's own port here.
  PuertosBalanza().Kretz = 1;  // nothing listens on 127.0.0.1:1
  corrida.ventana.Agregar(Jamon());
  corrida.Correr();
  ASSERT_EQ(corrida.entorno.Mensajes.size(), 1u);
  EXPECT_EQ(corrida.entorno.Mensajes[0].Titulo, QStringLiteral("Error"));
  EXPECT_EQ(corrida.entorno.Mensajes[0].Tipo, TTipoMensaje::Error);
  const QString texto = corrida.entorno.Mensajes[0].Texto;
  EXPECT_TRUE(texto.startsWith(QStringLiteral("Error conectando a la balanza: "))) << texto.toStdString();
  // The prefix is 31 characters long, so a line break beyond position 31 means that a reason
  // stands between the two.
  EXPECT_GT(texto.indexOf(QStringLiteral("\r\n")), 31);
  EXPECT_TRUE(texto.endsWith(QString::fromUtf8("\r\nVerifique la conexion o dirección IP (127.0.0.1)")));
  EXPECT_EQ(corrida.ventana.Diario.last(), QStringLiteral("boton on"));
}

TEST(EnvioKretz, UnaConexionCortadaSeReabreTrasMedioSegundo) {
  TCorridaKretz corrida(0, false);
  // The cut counts as a failed send: the usual 100 ms pause comes first, then 500 ms for the
  // reopening, and the same product goes out on a second connection.
  corrida.sim.Guion(QStringLiteral("012005"), {TRespuestaKretz::Cortar, TRespuestaKretz::Aceptada});
  corrida.ventana.Agregar(Jamon());
  corrida.Correr();
  const std::vector<TTramaKretz> plus = corrida.Plus();
  ASSERT_EQ(plus.size(), 2u);
  EXPECT_EQ(plus[1].Pausas, (QList<int>{100, 500}));
  EXPECT_EQ(corrida.sim.Conexiones(), 2);
  EXPECT_EQ(corrida.UltimoMensaje(), kExito1);
  const QStringList comandos = corrida.sim.Comandos();
  EXPECT_EQ(comandos.mid(comandos.size() - 2), (QStringList{"010001", "01102001"}));
}

TEST(EnvioKretz, UnPuertoSerieQueNoAbreLlegaAlDespachadorTrasRestaurar) {
  TCorridaKretz corrida(0, true);
  corrida.ventana.Agregar(Jamon());
  // The upload shows no message of its own here, so reporting the failure is left to the caller.
  // The button must be enabled again before the exception gets out, which the exact journal shows.
  EXPECT_THROW(ActualizarBalanzaKretzSerial(corrida.ventana, QStringLiteral("/dev/no-existe-balanza"), corrida.tiempos),
               Excepcion);
  EXPECT_EQ(corrida.ventana.Diario, (QStringList{"progreso 0/1", "boton off", "boton on"}));
  EXPECT_TRUE(corrida.entorno.Mensajes.empty());
}

TEST(EnvioKretz, ElDiarioDelSimuladorSeEscribeUnaLineaPorTrama) {
  TCorridaKretz corrida(3, false);
  corrida.ventana.Agregar(Jamon());
  corrida.Correr();
  QTemporaryDir carpeta;
  ASSERT_TRUE(carpeta.isValid());
  const QString archivo = carpeta.filePath(QStringLiteral("diario_kretz.txt"));
  ASSERT_TRUE(corrida.sim.GuardarDiario(archivo));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lineas.size(), corrida.sim.CantidadTramas());
  // Index 6 is the product frame, because six setup commands, 010001 to 012003, come before it
  // over TCP. Tabs part the command, the pauses, the checksum result and the fields; the line ends
  // with the frame's last bytes in hexadecimal, where model 3 has CR LF after EOT.
  EXPECT_TRUE(lineas[6].startsWith(QStringLiteral("012005\tpausas=\tchecksum=ok\t000042|001000|JAMON COCIDO")))
      << lineas[6].toStdString();
  EXPECT_TRUE(lineas[6].endsWith(QStringLiteral("<04><0D><0A>")));
  // Pauses are listed with the frame they precede, so the 20 ms taken after the product show up on
  // the closing command.
  EXPECT_TRUE(lineas[7].startsWith(QStringLiteral("010001\tpausas=20\t")));
}

}  // namespace

namespace {

// A channel that takes nothing: the place of a channel this program had not opened.
class TCanalCerrado : public TCanalLog {
public:
  void Entregar(const TMensajeLog&) override {}
  bool Escuchando() const override { return false; }
};

// The log channels replaced by memory sinks for one test, given back at its end.
class TLogMemoriaKretz {
public:
  // Pads the logger to three channels so that indexes 0 to 2 exist, then swaps each for a memory
  // sink and keeps the previous one. The padding channels stay in the logger afterwards and drop
  // whatever they are given.
  TLogMemoriaKretz() {
    while (Logger().CantidadCanales() < 3) Logger().AgregarCanal(std::make_shared<TCanalCerrado>());
    for (int i = 0; i < 3; ++i) {
      m_previos[i] = Logger().Canal(i);
      m_canales[i] = std::make_shared<TCanalMemoria>();
      Logger().ReemplazarCanal(i, m_canales[i]);
    }
  }
  // Also runs when a failing ASSERT_ returns early from a test, so later tests still get their
  // channels back.
  ~TLogMemoriaKretz() {
    for (int i = 0; i < 3; ++i) Logger().ReemplazarCanal(i, m_previos[i]);
  }
  bool Contiene(const QString& Texto) const {
    for (const auto& c : m_canales)
      if (c->Contiene(Texto)) return true;
    return false;
  }

private:
  std::shared_ptr<TCanalLog> m_previos[3];
  std::shared_ptr<TCanalMemoria> m_canales[3];
};

TEST(EnvioKretz, CadaModeloYLineaEscribeSusLineasDeLog) {
  struct Caso {
    int modelo;
    bool serie;
    QStringList lineas;
  };
  // The entries are parts of lines: C012005000042 is only the start of its record. For model 7 the
  // TCP line holds the frame from STX on, while the serial line shows the bare payload.
  const Caso casos[] = {
      {0, false, {"H012005000042JAMON COCIDO    000042P123450000"}},
      {3, true, {"ENVIO A BALANZA Report Vieja: C012005000042", "RECIBO DE BALANZA: \x02" "C020010", "BALANZA RESPUESTA: "}},
      {3, false, {"ENVIO A BALANZA Report Vieja TCP: C012005000042", "RECIBO BALANZA: \x02" "C020010"}},
      {4, true, {"Envio BALANZA Modelo 4 Serial: C012005000042"}},
      {4, false, {"Envio BALANZA Modelo 4 TCP: C012005000042"}},
      {5, true, {"ENVIO A BALANZA Report Modelo 8: C012005000042"}},
      {5, false, {"ENVIO A BALANZA Report Modelo 8 TCP: C012005000042"}},
      {7, true, {"Envio BALANZA Modelo 7 (3600): 0110000042"}},
      {7, false, {"Envio BALANZA Report 3600 TCP: \x02" "0110000042"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(QStringLiteral("modelo %1 %2").arg(c.modelo).arg(c.serie ? "serie" : "tcp").toStdString());
    // Declared before the run, so the sinks are in place when the upload starts and are removed
    // only after the run is destroyed.
    TLogMemoriaKretz log;
    TCorridaKretz corrida(c.modelo, c.serie);
    corrida.ventana.Agregar(Jamon());
    corrida.Correr();
    for (const QString& l : c.lineas) EXPECT_TRUE(log.Contiene(l)) << l.toStdString();
  }
}

}  // namespace
