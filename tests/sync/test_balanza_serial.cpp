// The counter scale's weight read over a pseudo-terminal playing the scale, in each dialogue mode:
// what is sent, the weight, the pauses asked for and every timed log line.
#include "sync/ubalanzaserial.h"

#include "data/reloj.h"
#include "settings/variables_configuracion.h"
#include "tests/support/balanza_peso_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/textos_gtest.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kSTX = QString(QChar(2));

class BalanzaSerial : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    EstablecerPausa([this](int ms) { pausas.push_back(ms); });
  }
  void TearDown() override {
    RestablecerPausa();
    TiemposBalanzaSerial() = TTiemposBalanzaSerial{};
    EntornoDatos::TearDown();
  }

  // The reading on the scale's terminal in the mode given, with the progress texts kept.
  double Leer(const TBalanzaPesoPrueba& Balanza, int Modo) {
    PuertoSerialBalanza = Balanza.Dispositivo();
    ModoSerialBalanza = Modo;
    return LeerPesoEnBalanza([this](const QString& t) { progreso << t; });
  }

  // The timed log's lines, without the seconds each one carries at its end.
  QStringList Lineas() const {
    QStringList r;
    for (const QString& t : m_canal[1]->Textos()) r << t.left(t.indexOf(QStringLiteral(" \t(")));
    return r;
  }

  std::vector<int> pausas;
  QStringList progreso;
};

QStringList Inicio() {
  return {QStringLiteral("Iniciando lectura de balanza"), QStringLiteral("Puerto serial configurado y abierto")};
}

TEST_F(BalanzaSerial, CadaModoPideYLeeElPesoHastaSuFin) {
  const struct {
    int modo;
    QByteArray pedido;  // what the scale waits for; empty: it sends on its own
    QByteArray respuesta;
    double peso;
    const char* lineaModo;
    QStringList lineasRespuesta;
  } casos[] = {
      {1,
       "\x05",
       ConSTX("01250\x03"),
       1.25,
       "Modo 1: Enviando #5",
       {QStringLiteral("Respuesta recibida: ") + kSTX + QStringLiteral("01250"),
        QStringLiteral("STX removido. Cadena resultante: 01250"), QString::fromUtf8("Peso extraído: 1250.000"),
        QString::fromUtf8("Lectura válida: 1.250")}},
      {2,
       "W",
       "  1.234 kg\r",
       1.234,
       "Modo 2: Enviando W",
       {QStringLiteral("Respuesta recibida:   1.234 kg"), QString::fromUtf8("Peso extraído: 1.234"),
        QString::fromUtf8("Lectura válida: 1.234")}},
      {3,
       "P\r",
       ConSTX("ST,GS, 12.5kg\r"),
       12.5,
       "Modo 3: Enviando P\\r",
       {QStringLiteral("Respuesta recibida: ") + kSTX + QStringLiteral("ST,GS, 12.5kg"),
        QStringLiteral("STX removido. Cadena resultante: ST,GS, 12.5kg"), QString::fromUtf8("Peso extraído: 12.500"),
        QString::fromUtf8("Lectura válida: 12.500")}},
      {0,
       "",
       "  1.235\r",
       1.235,
       "Modo 0: Lectura continua",
       {QStringLiteral("Respuesta recibida:   1.235"), QString::fromUtf8("Peso extraído: 1.235"),
        QString::fromUtf8("Lectura válida: 1.235")}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modo);
    m_canal[1]->Limpiar();
    pausas.clear();
    progreso.clear();
    TBalanzaPesoPrueba balanza(c.pedido);
    balanza.Respuestas({c.respuesta});
    ASSERT_TRUE(balanza.Iniciar());

    EXPECT_DOUBLE_EQ(Leer(balanza, c.modo), c.peso);
    QStringList esperadas = Inicio();
    esperadas << QStringLiteral("Intento 1 de lectura") << QString::fromLatin1(c.lineaModo) << c.lineasRespuesta;
    EXPECT_EQ(Lineas(), esperadas);
    // One request, then the scale's half second before the answer is read; nothing after a good
    // weight.
    EXPECT_EQ(balanza.Pedidos(), c.pedido.isEmpty() ? 0 : 1);
    if (!c.pedido.isEmpty()) {
      EXPECT_EQ(balanza.Recibido(), c.pedido);
    }
    EXPECT_EQ(pausas, c.pedido.isEmpty() ? std::vector<int>{} : std::vector<int>{500});
    EXPECT_EQ(progreso, (QStringList{QStringLiteral("Leyendo balanza serial"), QString()}));
  }
}

TEST_F(BalanzaSerial, UnPesoFueraDelRangoSeRechazaCincoVeces) {
  const struct {
    int limite;
    QByteArray respuesta;
    double peso;  // the result; -1 when all five were refused
    const char* rechazada;
  } casos[] = {
      {15, "0.010\r", -1, "Lectura no válida. Peso: 0.010"},  // an empty pan
      {15, "0.020\r", -1, "Lectura no válida. Peso: 0.020"},
      {15, "0.021\r", 0.021, ""},
      {30, "31 kg\r", -1, "Lectura no válida. Peso: 31.000"},
      {30, "30 kg\r", 30, ""},
      {15, "-2.000\r", -1, "Lectura no válida. Peso: -2.000"},
      {15, "sin peso\r", -1, "Lectura no válida. Peso: 0.000"},  // no digit: no weight
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.respuesta.constData());
    m_canal[1]->Limpiar();
    pausas.clear();
    LimiteDePesoBalanza = c.limite;
    TBalanzaPesoPrueba balanza("W");
    balanza.Respuestas({c.respuesta});
    ASSERT_TRUE(balanza.Iniciar());

    EXPECT_DOUBLE_EQ(Leer(balanza, 2), c.peso);
    const QStringList lineas = Lineas();
    if (c.peso > 0) {
      EXPECT_EQ(balanza.Pedidos(), 1);
      EXPECT_EQ(lineas.last(), QString::fromUtf8("Lectura válida: ") + QString::number(c.peso, 'f', 3));
      continue;
    }
    // Five requests, each answered and refused, each followed by the pause between attempts.
    EXPECT_EQ(balanza.Pedidos(), 5);
    EXPECT_EQ(lineas.count(QString::fromUtf8(c.rechazada)), 5) << lineas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lineas.contains(QStringLiteral("Intento 5 de lectura")));
    EXPECT_FALSE(lineas.contains(QStringLiteral("Intento 6 de lectura")));
    EXPECT_EQ(pausas, (std::vector<int>{500, 100, 500, 100, 500, 100, 500, 100, 500, 100}));
    // Only a weight above the limit says so, once, at the end.
    const QString excede = QString::fromUtf8("Peso excede el límite permitido");
    EXPECT_EQ(lineas.count(excede), c.limite == 30 ? 1 : 0);
    if (c.limite == 30) {
      EXPECT_EQ(lineas.last(), excede);
    }
  }
}

TEST_F(BalanzaSerial, UnIntentoRechazadoDaPasoAlSiguiente) {
  TBalanzaPesoPrueba balanza(QByteArray(1, '\x05'));
  balanza.Respuestas({ConSTX("00005\x03"), ConSTX("00750\x03")});
  ASSERT_TRUE(balanza.Iniciar());

  EXPECT_DOUBLE_EQ(Leer(balanza, 1), 0.75);
  const QStringList lineas = Lineas();
  // The grams are logged as read; the refusal gives the weight in kilograms.
  EXPECT_TRUE(lineas.contains(QString::fromUtf8("Peso extraído: 5.000")));
  EXPECT_TRUE(lineas.contains(QString::fromUtf8("Lectura no válida. Peso: 0.005")));
  EXPECT_EQ(lineas.last(), QString::fromUtf8("Lectura válida: 0.750"));
  EXPECT_TRUE(lineas.contains(QStringLiteral("Intento 2 de lectura")));
  EXPECT_EQ(balanza.Pedidos(), 2);
  EXPECT_EQ(pausas, (std::vector<int>{500, 100, 500}));
}

TEST_F(BalanzaSerial, SinElFinDeLaRespuestaEsUnErrorDeComunicacion) {
  // A short reply window: the scale below never ends its answer in any window.
  TiemposBalanzaSerial().Respuesta = 40;
  const struct {
    QByteArray respuesta;
    const char* recibida;
  } casos[] = {
      {"", "Respuesta recibida: "},                  // a silent scale
      {"1.500 kg", "Respuesta recibida: 1.500 kg"},  // a weight without its CR does not count
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.recibida);
    m_canal[1]->Limpiar();
    pausas.clear();
    TBalanzaPesoPrueba balanza("W");
    balanza.Respuestas({c.respuesta});
    ASSERT_TRUE(balanza.Iniciar());

    EXPECT_DOUBLE_EQ(Leer(balanza, 2), -1);
    const QStringList lineas = Lineas();
    EXPECT_EQ(lineas.count(QString::fromLatin1(c.recibida)), 5) << lineas.join(QLatin1Char('|')).toStdString();
    int errores = 0;
    for (const QString& l : lineas)
      if (l.startsWith(QString::fromUtf8("Error de comunicación: Tiempo de espera agotado"))) ++errores;
    EXPECT_EQ(errores, 5) << lineas.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(lineas.join(QLatin1Char('|')).contains(QString::fromUtf8("Lectura válida")));
    EXPECT_EQ(pausas, (std::vector<int>{500, 100, 500, 100, 500, 100, 500, 100, 500, 100}));
  }
}

TEST_F(BalanzaSerial, UnModoDesconocidoNoEnviaNiLee) {
  TBalanzaPesoPrueba balanza("W");
  balanza.Respuestas({"1.000\r"});
  ASSERT_TRUE(balanza.Iniciar());

  EXPECT_DOUBLE_EQ(Leer(balanza, 4), -1);
  QStringList esperadas = Inicio();
  for (int i = 1; i <= 5; ++i)
    esperadas << QStringLiteral("Intento %1 de lectura").arg(i) << QStringLiteral("Respuesta recibida: ")
              << QString::fromUtf8("Peso extraído: 0.000") << QString::fromUtf8("Lectura no válida. Peso: 0.000");
  EXPECT_EQ(Lineas(), esperadas);
  EXPECT_TRUE(balanza.Recibido().isEmpty());
  EXPECT_EQ(pausas, (std::vector<int>{100, 100, 100, 100, 100}));
}

TEST_F(BalanzaSerial, UnPuertoQueNoAbreDaMenosUnoSinIntentos) {
  PuertoSerialBalanza = Carpeta() + QStringLiteral("/no-existe");
  ModoSerialBalanza = 1;
  EXPECT_DOUBLE_EQ(LeerPesoEnBalanza([this](const QString& t) { progreso << t; }), -1);
  EXPECT_EQ(Lineas(), Inicio() << QStringLiteral("No se pudo abrir el puerto serial"));
  EXPECT_TRUE(pausas.empty());
  EXPECT_EQ(progreso, (QStringList{QStringLiteral("Leyendo balanza serial"), QString()}));
  // Without a progress callback the reading runs the same.
  PuertoSerialBalanza.clear();
  EXPECT_DOUBLE_EQ(LeerPesoEnBalanza(), -1);
}

}  // namespace
