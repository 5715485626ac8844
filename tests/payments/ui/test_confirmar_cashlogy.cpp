// The Cashlogy wait window against pagos-local's cash machine, offscreen, opened as the payment
// window opens it (TVentanasPagos): its controls and the animation, a charge sending this
// station's point of sale and the reference it was given and handing back the cash fed in, a
// refund handing back what was paid out, the level warning, a refused answer and a silent machine
// leaving the window open with the error, and Cancel closing at once while the machine's
// operation ends on its own.
#include "data/currency.h"
#include "data/ganchos.h"
#include "data/globales_fiscal.h"
#include "data/globales_textos.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ureproductorcuadros.h"
#include "payments/cashlogy/ucashlogy.h"
#include "payments/ui/ufrmconfirmarcashlogy.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"
#include "tools/pagos-local/cashlogy.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

using R = TRespuestaCashlogyLocal;
const QString kError = QStringLiteral("Ocurrió un error al procesar el cobro.");
const QString kFueraDeLimite = QStringLiteral("Algunas monedas o billetes están fuera de límite.");

class ConfirmarCashlogy : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    CerrarConexionCashlogy();
    maquina.Iniciar(0);
    CashlogyIP = maquina.Ip();
    CashlogyPuerto = maquina.Puerto();
    m_pv = idPV;
    idPV = 5;
    pedido.Importe = 12.34;
    pedido.Modo = 2;
    pedido.IdTransaccion = QStringLiteral("0d9e8f7a-1111-4222-8333-444455556666");
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    CerrarConexionCashlogy();
    maquina.Detener();
    idPV = m_pv;
    reloj.reset();
    EntornoDatos::TearDown();
  }
  bool EnLog(const QString& fragmento) const {
    for (const auto& c : m_canal)
      if (c && c->Contiene(fragmento)) return true;
    return false;
  }

  // The window as the payment window opens it; Guion runs once it shows. With Cerrar the test
  // closes it with Cancel once Guion is done; otherwise it must close by itself within 10 s.
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarCashlogy&)>& Guion = {},
                                                    bool Cerrar = false) {
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TfrmConfirmarCashlogy&>(d);
      d.show();
      if (Guion) Guion(v);
      if (Cerrar && d.isVisible()) v.actCancelar->trigger();
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      textoFinal = v.lblEstado->text();
      guardarHabilitado = v.Footer->Guardar && v.Footer->Guardar->isEnabled();
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::Cashlogy, [](QWidget* padre) { return new TfrmConfirmarCashlogy(padre); });
    return ventanas.Mostrar(TVentanaProveedor::Cashlogy, pedido);
  }
  static bool EsperarTexto(TfrmConfirmarCashlogy& v, const QString& Texto) {
    return QTest::qWaitFor([&] { return v.lblEstado->text() == Texto; }, 10000);
  }

  std::unique_ptr<TRelojProveedores> reloj;
  TCashlogyLocal maquina;
  TPedidoVentanaProveedor pedido;
  QStringList mensajes;
  QString textoFinal;
  bool guardarHabilitado = false;

private:
  int m_pv = 0;
};

TEST_F(ConfirmarCashlogy, UnCobroEnviaElPuntoDeVentaYLaReferenciaYDevuelveLoIngresado) {
  const auto r = Mostrar([&](TfrmConfirmarCashlogy& v) {
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmar Cashlogy"));
    EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Carga los Billetes"));
    EXPECT_EQ(v.lblVentasTit2->text(), QStringLiteral("Total:"));
    EXPECT_EQ(v.lblEsperandoPago->text(), QStringLiteral("Esperando Aprobación del Pago"));
    EXPECT_EQ(v.imgMP1->objectName(), QStringLiteral("BGRASpriteAnimation1"));
    EXPECT_EQ(v.imgMP1->CantidadCuadros(), 4);
    EXPECT_FALSE(v.actReintentar->isEnabled());
    ASSERT_TRUE(v.Footer->Guardar);
    EXPECT_TRUE(v.Footer->Guardar->isVisible());
  });
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(textoFinal, QStringLiteral("Cobrado."));
  EXPECT_FALSE(guardarHabilitado);
  // The demo's customer feeds 100.00 for 12.34: the cash handed over is what comes back.
  EXPECT_DOUBLE_EQ(r->Efectivo, 100.00);
  ASSERT_EQ(maquina.Comandos().size(), 1);
  EXPECT_EQ(maquina.Comandos()[0], "#C#" + pedido.IdTransaccion.toUtf8() + "#5#1234#0#0#0#1#0#1#0#0#");
  EXPECT_TRUE(mensajes.isEmpty());
}

TEST_F(ConfirmarCashlogy, UnReembolsoDevuelveLoPagadoYElAvisoDeNivelSeMuestraAntesDeCerrar) {
  struct Caso {
    int Modo;
    double Importe;
    QByteArray Respuesta;  // empty: the demo's
    QString Inicial, Final;
    double Efectivo;
    bool Aviso;
  };
  const Caso casos[] = {
      {3, 20, {}, QStringLiteral("Reembolsando"), QStringLiteral("Reembolsado."), 20.00, false},
      {2, 12.34, "#WR:LEVEL#150000#1500#", QStringLiteral("Esperando cobro..."), kFueraDeLimite, 1500.00, true},
      {3, 20, "#WR:LEVEL#2000#0#", QStringLiteral("Reembolsando"), kFueraDeLimite, 20.00, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Final.toStdString());
    mensajes.clear();
    if (!c.Respuesta.isEmpty()) maquina.Encolar(R{c.Respuesta});
    pedido.Modo = c.Modo;
    pedido.Importe = c.Importe;
    QString inicial;
    const auto r = Mostrar([&](TfrmConfirmarCashlogy& v) { inicial = v.lblEstado->text(); });
    EXPECT_EQ(inicial, c.Inicial);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(textoFinal, c.Final);
    EXPECT_DOUBLE_EQ(r->Efectivo, c.Efectivo);
    EXPECT_EQ(guardarHabilitado, c.Aviso);
    EXPECT_EQ(mensajes, c.Aviso ? QStringList{kFueraDeLimite} : QStringList{});
  }
  EXPECT_EQ(maquina.Comandos().value(0), QByteArray("#P#2000#0#0#0#"));
}

TEST_F(ConfirmarCashlogy, UnaRespuestaFueraDeLaTablaOElSilencioDejanLaVentanaConElError) {
  // Refused: the window stays with the error until the cashier cancels.
  maquina.Encolar(R{QByteArray("#ER#")});
  auto r = Mostrar([&](TfrmConfirmarCashlogy& v) { EXPECT_TRUE(EsperarTexto(v, kError)); }, true);
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(textoFinal, kError);
  // Silence past the (shortened) wait of a charge: the same, and the connection is dropped.
  CashlogyEsperaCobroMs = 150;
  maquina.Encolar(R{{}, false, true});
  r = Mostrar([&](TfrmConfirmarCashlogy& v) { EXPECT_TRUE(EsperarTexto(v, kError)); }, true);
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(EnLog(QStringLiteral("conexión cerrada")));
  // The next charge connects again and goes through.
  CashlogyEsperaCobroMs = 300000;
  r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_DOUBLE_EQ(r->Efectivo, 100.00);
  EXPECT_EQ(maquina.Conexiones(), 2);
}

TEST_F(ConfirmarCashlogy, CancelarCierraEnSeguidaYLaOperacionTerminaSola) {
  // The machine holds the notes: nothing answers until the test stops it.
  maquina.Encolar(R{{}, false, true});
  bool guardada = false;
  const auto r = Mostrar(
      [&](TfrmConfirmarCashlogy& v) {
        ASSERT_TRUE(maquina.EsperarComandos(1, 10000));
        guardada = GuardarCaptura(v, QStringLiteral("confirmar_cashlogy"));
      },
      true);
  EXPECT_TRUE(guardada) << RutaCaptura(QStringLiteral("confirmar_cashlogy")).toStdString();
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(EnLog(QStringLiteral("Cashlogy: espera cancelada")));
  // No command stops the machine; its operation ends when the connection does, and finds the
  // window gone.
  EXPECT_EQ(maquina.Comandos().size(), 1);
  maquina.Detener();
  EXPECT_TRUE(QTest::qWaitFor([&] { return EnLog(QStringLiteral("terminada con la ventana cerrada (fallida)")); },
                              10000));
}

}  // namespace
