// The cash machine as the start-up installs it, against pagos-local's cash machine: the main
// window's start and end through the real service and their messages, and the cash-box closing's
// level query filling the bill counts on the main thread.
#include "accounts/ui/ucerrarcaja.h"
#include "app/ucashlogy_principal.h"
#include "app/uservicios_principal.h"
#include "data/ganchos.h"
#include "data/reloj.h"
#include "payments/cashlogy/ucashlogy.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"
#include "tests/support/cierre_prueba.h"
#include "tests/support/entorno.h"
#include "tools/pagos-local/cashlogy.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using R = TRespuestaCashlogyLocal;

class CashlogyPrincipal : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    // The short pause that takes an answer as whole is recorded, not waited.
    EstablecerPausa([this](int ms) { pausas.push_back(ms); });
    CerrarConexionCashlogy();
    maquina.Iniciar(0);
    CashlogyIP = maquina.Ip();
    CashlogyPuerto = maquina.Puerto();
    ::Cashlogy = true;
    previo = ServicioInstalado(NombreServicio::Cashlogy);
    InstalarCashlogy();
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Titulo + QStringLiteral("|") + s.Texto;
      return TBoton::Ok;
    });
    S = std::make_unique<TServiciosPrincipal>();
  }
  void TearDown() override {
    S.reset();
    // What other tests installed stays as they left it.
    if (previo) InstalarServicio(NombreServicio::Cashlogy, *previo);
    else QuitarServicio(NombreServicio::Cashlogy);
    InstalarConsultaNivelesCashlogy({});
    InstalarGanchoMensaje({});
    CerrarConexionCashlogy();
    maquina.Detener();
    RestablecerPausa();
    EntornoDatos::TearDown();
  }
  std::unique_ptr<TServiciosPrincipal> S;
  std::optional<TServicio> previo;
  TCashlogyLocal maquina;
  QStringList mensajes;
  std::vector<int> pausas;
};

TEST_F(CashlogyPrincipal, ElInicioYElFinDeLaMaquinaMuestranSusMensajes) {
  struct Caso {
    bool Iniciar;
    const char* Respuesta;  // nullptr: the demo's
    QStringList Mensajes;
  };
  const Caso casos[] = {
      {true, nullptr, {QStringLiteral("Información|¡Cashlogy Inicializado!")}},
      {true, "#1#", {QStringLiteral("Error|Error al inicializar Cashlogy")}},
      {false, "#ER#", {QStringLiteral("Error|Error al finalizar Cashlogy")}},
      {false, nullptr, {}},
  };
  int comandos = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Respuesta ? c.Respuesta : "demo");
    mensajes.clear();
    if (c.Respuesta) maquina.Encolar(R{QByteArray(c.Respuesta)});
    c.Iniciar ? S->IniciarCashlogy() : S->FinalizarCashlogy();
    ASSERT_TRUE(maquina.EsperarComandos(++comandos, 10000));
    // The report crosses to this thread; a successful end shows nothing, so the join decides.
    const auto servicio = ServicioInstalado(NombreServicio::Cashlogy);
    ASSERT_TRUE(servicio.has_value());
    ASSERT_TRUE(servicio->Esperar(10000));
    QCoreApplication::processEvents();
    if (!c.Mensajes.isEmpty()) EXPECT_TRUE(QTest::qWaitFor([&] { return !mensajes.isEmpty(); }, 10000));
    EXPECT_EQ(mensajes, c.Mensajes);
    EXPECT_EQ(maquina.Comandos().last(), c.Iniciar ? QByteArray("#I#") : QByteArray("#E#"));
  }
  EXPECT_EQ(pausas, std::vector<int>(4, kSilencioCashlogyMs));
  // The two starts shared one connection; an end closes it, so the second end connected again.
  EXPECT_EQ(maquina.Conexiones(), 2);
}

class CashlogyCierre : public EntornoCierre {
protected:
  void SetUp() override {
    EntornoCierre::SetUp();
    EstablecerPausa([](int) {});
    CerrarConexionCashlogy();
    maquina.Iniciar(0);
    CashlogyIP = maquina.Ip();
    CashlogyPuerto = maquina.Puerto();
    previo = ServicioInstalado(NombreServicio::Cashlogy);
    InstalarCashlogy();
  }
  void TearDown() override {
    if (previo) InstalarServicio(NombreServicio::Cashlogy, *previo);
    else QuitarServicio(NombreServicio::Cashlogy);
    CerrarConexionCashlogy();
    maquina.Detener();
    RestablecerPausa();
    EntornoCierre::TearDown();
  }
  QVariant Cantidad(double Valor) { return Cantidad(*cierre, Valor); }
  static QVariant Cantidad(TCierreCaja& Cierre, double Valor) {
    const TMemTable& t = Cierre.sqlqyBilletesXMovCaja;
    for (int f = 0; f < t.RecordCount(); ++f)
      if (t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("rValor"))).toDouble() == Valor)
        return t.ValorEnFila(f, t.IndiceCampo(QStringLiteral("iCantidad")));
    return {};
  }
  std::optional<TServicio> previo;
  TCashlogyLocal maquina;
};

TEST_F(CashlogyCierre, LosNivelesDeLaMaquinaLlenanElConteoDeBilletesEnElHiloPrincipal) {
  sPais = QStringLiteral("Chile");
  ASSERT_NO_THROW(cierre->ActualizarTotales());
  bool llegada = false;
  bool enPrincipal = false;
  ASSERT_TRUE(IniciarConsultaNivelesCashlogy([&](bool Exito, const QString& Respuesta) {
    llegada = true;
    enPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
    EXPECT_TRUE(Exito);
    cierre->NivelesCashlogyRecibidos(Respuesta);
  }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return llegada; }, 10000));
  EXPECT_TRUE(enPrincipal);
  EXPECT_EQ(maquina.Comandos(), QList<QByteArray>{"#Y2#"});
  // The demo's levels: 1000 x 4, 500 x 9 and 100 x 5 are bills of the grid; 200, 50 and 20 are not.
  EXPECT_EQ(Cantidad(1000).toInt(), 4);
  EXPECT_EQ(Cantidad(500).toInt(), 9);
  EXPECT_EQ(Cantidad(100).toInt(), 5);
  EXPECT_DOUBLE_EQ(cierre->TotalBilletes, 4000 + 4500 + 500);
}

TEST_F(CashlogyCierre, LaVentanaDeCierrePideLosNivelesAlMostrarseYLlenaLaGrilla) {
  sPais = QStringLiteral("Chile");
  ::Cashlogy = true;
  TfrmCerrarCaja v;
  v.setProperty("idCaja", kIdCaja);
  v.Cierre.PuedeVerSobrante = true;
  v.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Cantidad(v.Cierre, 1000).toInt() == 4; }, 10000));
  EXPECT_EQ(Cantidad(v.Cierre, 500).toInt(), 9);
  EXPECT_EQ(Cantidad(v.Cierre, 100).toInt(), 5);
  EXPECT_EQ(maquina.Comandos(), QList<QByteArray>{"#Y2#"});
}

}  // namespace
