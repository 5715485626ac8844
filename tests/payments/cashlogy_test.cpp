// The cash machine's exchange against pagos-local's cash machine on a free port of 127.0.0.1: the
// commands as the machine receives them, how each answer is judged, an answer read whole when it
// comes in two pieces, silence and a dropped connection (the next exchange connects again), the
// one kept connection, and the thread's end handler on the main thread.
#include "payments/cashlogy/ucashlogy.h"

#include "settings/variables_configuracion.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/pagos-local/cashlogy.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using R = TRespuestaCashlogyLocal;

class CashlogyMaquina : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    CerrarConexionCashlogy();
    maquina.Iniciar(0);
    CashlogyIP = maquina.Ip();
    CashlogyPuerto = maquina.Puerto();
  }
  void TearDown() override {
    CerrarConexionCashlogy();
    maquina.Detener();
    // Every line of the exchange names the machine first.
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos())
          if (linea.contains(QLatin1String("#C#")) || linea.contains(QLatin1String("respuesta ")))
            EXPECT_TRUE(linea.contains(QLatin1String("Cashlogy: "))) << linea.toStdString();
    reloj.reset();
    EntornoDatos::TearDown();
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }
  TResultadoCashlogy Operar(int operacion, double importe = 0, int esperaMs = 5000) {
    return EjecutarOperacionCashlogy(operacion, CashlogyIP, CashlogyPuerto, esperaMs, QStringLiteral("REF-1"),
                                     QStringLiteral("3"), importe);
  }
  // Starts the thread and runs events until its end handler has run on this thread.
  void Correr(TCashlogyThread& hilo) {
    QEventLoop espera;
    bool enPrincipal = false;
    bool llamado = false;
    hilo.AlTerminar = [&](TCashlogyThread&) {
      llamado = true;
      enPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
      espera.quit();
    };
    // A guard against a hang, not a measure: the machine answers at once.
    QTimer::singleShot(20000, &espera, &QEventLoop::quit);
    hilo.start();
    espera.exec();
    hilo.wait();
    EXPECT_TRUE(llamado);
    EXPECT_TRUE(enPrincipal);
  }

  std::unique_ptr<TRelojProveedores> reloj;
  TCashlogyLocal maquina;
};

TEST_F(CashlogyMaquina, UnCobroEnviaLosCentavosYLaReferenciaYElHiloTerminaEnElPrincipal) {
  TCashlogyThread hilo;
  hilo.EstablecerOperacion(kCashlogyCobrar);
  hilo.Importe = 12.34;
  hilo.Referencia = QStringLiteral("6f1c2a90-aaaa-4bbb-8ccc-0123456789ab");
  hilo.PuntoDeVenta = QStringLiteral("7");
  EXPECT_EQ(hilo.EsperaMs, CashlogyEsperaCobroMs);
  Correr(hilo);
  ASSERT_EQ(maquina.Comandos().size(), 1);
  EXPECT_EQ(maquina.Comandos()[0], QByteArray("#C#6f1c2a90-aaaa-4bbb-8ccc-0123456789ab#7#1234#0#0#0#1#0#1#0#0#"));
  // The demo's customer hands over 100.00 and gets the change.
  EXPECT_TRUE(hilo.Resultado);
  EXPECT_DOUBLE_EQ(hilo.ImporteEntrada, 100.00);
  EXPECT_DOUBLE_EQ(hilo.ImporteSalida, 87.66);
  EXPECT_FALSE(hilo.AvisoNivel);
}

TEST_F(CashlogyMaquina, CadaRespuestaSeJuzgaComoDiceSuOperacion) {
  struct Caso {
    int Operacion;
    const char* Respuesta;
    bool Exito;
    double Entrada, Salida;
    bool Aviso;
  };
  const Caso casos[] = {
      {kCashlogyCobrar, "#0#x#150000#1500#", true, 1500.00, 15.00, false},
      {kCashlogyCobrar, "#WR:LEVEL#150000#1500#", true, 1500.00, 15.00, true},
      // Three items: no change paid.
      {kCashlogyCobrar, "#0#x#150000#", true, 1500.00, 0, false},
      {kCashlogyCobrar, "#0#150000#", false, 0, 0, false},
      {kCashlogyCobrar, "#wr:level#150000#1500#", false, 0, 0, false},
      {kCashlogyCobrar, "#1#x#150000#1500#", false, 0, 0, false},
      {kCashlogyPagar, "#0#2000#0#", true, 0, 20.00, false},
      {kCashlogyPagar, "#WR:LEVEL#2000#0#", true, 0, 20.00, true},
      {kCashlogyPagar, "#ER#", false, 0, 0, false},
      {kCashlogyIniciar, "#0#lo-que-siga#", true, 0, 0, false},
      {kCashlogyIniciar, "#1#", false, 0, 0, false},
      {kCashlogyFinalizar, "#0#", true, 0, 0, false},
      {kCashlogyFinalizar, "#ER#", false, 0, 0, false},
      {kCashlogyNiveles, "#WR:LEVEL#100000:4#", true, 0, 0, true},
      {kCashlogyNiveles, "#0#100000:4#10000:5#", true, 0, 0, false},
      {kCashlogyNiveles, "#0x#", false, 0, 0, false},
  };
  for (const Caso& c : casos) {
    maquina.Encolar(R{QByteArray(c.Respuesta)});
    const TResultadoCashlogy r = Operar(c.Operacion, 20);
    SCOPED_TRACE(c.Respuesta);
    EXPECT_EQ(r.Exito, c.Exito);
    EXPECT_DOUBLE_EQ(r.ImporteEntrada, c.Entrada);
    EXPECT_DOUBLE_EQ(r.ImporteSalida, c.Salida);
    EXPECT_EQ(r.AvisoNivel, c.Aviso);
    EXPECT_EQ(r.RespuestaNiveles, c.Exito && c.Operacion == kCashlogyNiveles ? QString::fromLatin1(c.Respuesta)
                                                                             : QString());
  }
  // Commands as the machine reads them; the pay-out carries its cents too.
  const QList<QByteArray> comandos = maquina.Comandos();
  EXPECT_EQ(comandos[6], QByteArray("#P#2000#0#0#0#"));
  EXPECT_EQ(comandos[9], QByteArray("#I#"));
  EXPECT_EQ(comandos[11], QByteArray("#E#"));
  EXPECT_EQ(comandos[13], QByteArray("#Y2#"));
  // A refused answer is not a broken connection: one connection for them all.
  EXPECT_EQ(maquina.Conexiones(), 1);
}

TEST_F(CashlogyMaquina, UnaRespuestaEnDosPedazosSeLeeEntera) {
  maquina.EstablecerPausaPartes(50);
  maquina.Encolar(R{QByteArray("#0#x#150000#1500#"), true});
  const TResultadoCashlogy r = Operar(kCashlogyCobrar, 15);
  EXPECT_TRUE(r.Exito);
  EXPECT_DOUBLE_EQ(r.ImporteEntrada, 1500.00);
  EXPECT_DOUBLE_EQ(r.ImporteSalida, 15.00);
  // A whole text is taken only after the short pause finds nothing more.
  EXPECT_EQ(reloj->Pausas(), std::vector<int>{kSilencioCashlogyMs});
}

TEST_F(CashlogyMaquina, SilencioOCorteFallanCierranLaConexionYLaSiguienteReconecta) {
  struct Caso {
    const char* Nombre;
    R Respuesta;
  };
  const Caso casos[] = {{"silencio", R{{}, false, true}}, {"corte", R{{}, false, false, true}}};
  ASSERT_TRUE(Operar(kCashlogyIniciar).Exito);
  int conexiones = 1;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Nombre);
    maquina.Encolar(c.Respuesta);
    // The wait shortened: silence ends the exchange after it, not before an answer came.
    EXPECT_FALSE(Operar(kCashlogyIniciar, 0, 150).Exito);
    EXPECT_TRUE(EnLog(QStringLiteral("conexión cerrada")));
    EXPECT_EQ(maquina.Conexiones(), conexiones);
    // The next exchange connects again and is answered.
    EXPECT_TRUE(Operar(kCashlogyIniciar).Exito);
    EXPECT_EQ(maquina.Conexiones(), ++conexiones);
  }
}

TEST_F(CashlogyMaquina, SinMaquinaOConCamposQueCorrenLaOperacionFallaSinEnviar) {
  EXPECT_TRUE(ComandoCashlogy(kCashlogyCobrar, QStringLiteral("a#b"), QStringLiteral("1"), 10).isEmpty());
  EXPECT_TRUE(ComandoCashlogy(9, {}, {}, 0).isEmpty());
  EXPECT_FALSE(EjecutarOperacionCashlogy(kCashlogyCobrar, CashlogyIP, CashlogyPuerto, 5000, QStringLiteral("a#b"),
                                         QStringLiteral("1"), 10)
                   .Exito);
  EXPECT_TRUE(maquina.Comandos().isEmpty());
  const int puerto = maquina.Puerto();
  maquina.Detener();
  EXPECT_FALSE(EjecutarOperacionCashlogy(kCashlogyIniciar, CashlogyIP, puerto, 5000).Exito);
  EXPECT_TRUE(EnLog(QStringLiteral("Cashlogy: operación 0 fallida")));
}

TEST_F(CashlogyMaquina, DosOperacionesALaVezSeTurnanSinMezclarRespuestas) {
  // Every answer comes in two pieces: without the lock one caller would read the other's.
  maquina.EstablecerPausaPartes(30);
  maquina.PartirSiempre(true);
  TCashlogyThread niveles;
  niveles.EstablecerOperacion(kCashlogyNiveles);
  TCashlogyThread cobro;
  cobro.EstablecerOperacion(kCashlogyCobrar);
  cobro.Importe = 50;
  cobro.Referencia = QStringLiteral("R2");
  niveles.start();
  cobro.start();
  ASSERT_TRUE(niveles.wait(20000));
  ASSERT_TRUE(cobro.wait(20000));
  EXPECT_TRUE(niveles.Resultado);
  EXPECT_TRUE(niveles.RespuestaNiveles.startsWith(QLatin1String("#0#100000:4;50000:9;20000:10#")));
  EXPECT_TRUE(cobro.Resultado);
  EXPECT_DOUBLE_EQ(cobro.ImporteEntrada, 100.00);
  EXPECT_DOUBLE_EQ(cobro.ImporteSalida, 50.00);
  EXPECT_EQ(maquina.Conexiones(), 1);
}

}  // namespace
