// The Clover wait window, offscreen, on the program-wide connector: the cloud connector against
// pagos-local's Clover service, seen through a recorder that forwards every call to it and notes
// the window's commands. The option buttons, the cashier's cancel before any answer (ESC, then
// the connector's cancel at close, no payment), an approval closing with OK and no cancel, the
// terminal's cancel, a refused start kept open, and no connector at all.
#include "payments/clover/ucloverconnectorcloud.h"
#include "payments/ui/ufrmconfirmarclover.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pagos_local_prueba.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kToken = QStringLiteral("tok-clover-ventana-77b1");
const char kPagos[] = "/connect/v1/payments";
const char kCancelar[] = "/connect/v1/device/cancel";

// The real connector with the window's commands noted on the way.
class TCloverGrabador : public ICloverTerminal {
public:
  explicit TCloverGrabador(std::shared_ptr<TCloverCloudConnectorReal> Real) : R(std::move(Real)) {}
  std::shared_ptr<TCloverCloudConnectorReal> R;
  QStringList Llamadas;

  void Initialize() override { R->Initialize(); }
  void Close() override { R->Close(); }
  bool Ready() const override { return R->Ready(); }
  bool Connected() const override { return R->Connected(); }
  int Status() const override { return R->Status(); }
  void Sale(const QString& Id, int Cuotas, double Importe) override {
    Llamadas << QStringLiteral("Sale %1 %2 %3").arg(Id).arg(Cuotas).arg(Importe);
    R->Sale(Id, Cuotas, Importe);
  }
  void CancelCurrentPayment() override {
    Llamadas << QStringLiteral("CancelCurrentPayment");
    R->CancelCurrentPayment();
  }
  void ShowWelcomeScreen() override { R->ShowWelcomeScreen(); }
  void ShowOrderScreen(const TCloverLineItems& L, const TCloverDiscounts& D, double T) override {
    R->ShowOrderScreen(L, D, T);
  }
  void ShowMessage(const QString& T) override { R->ShowMessage(T); }
  void InvokeInputOption(const QString& K) override {
    Llamadas << QStringLiteral("InvokeInputOption ") + K;
    R->InvokeInputOption(K);
  }
  QString MerchantId() const override { return R->MerchantId(); }
  QString MerchantName() const override { return R->MerchantName(); }
  QString Model() const override { return R->Model(); }
  QString Serial() const override { return R->Serial(); }
  QString LastMessage() const override { return R->LastMessage(); }
  TResultMediosDePago PaymentResult() const override { return R->PaymentResult(); }
  QString PairingCode() const override { return R->PairingCode(); }
  QString AuthToken() const override { return R->AuthToken(); }
  void SetAuthToken(const QString& T) override { R->SetAuthToken(T); }
  void StartPairing() override { R->StartPairing(); }
  void SetOnDeviceReady(TCloverNotifyEvent E) override { R->SetOnDeviceReady(std::move(E)); }
  void SetOnConnected(TCloverNotifyEvent E) override { R->SetOnConnected(std::move(E)); }
  void SetOnDisconnected(TCloverNotifyEvent E) override { R->SetOnDisconnected(std::move(E)); }
  void SetOnPaymentOK(TCloverPaymentEvent E) override {
    Enlazados += E ? 1 : -1;
    R->SetOnPaymentOK(std::move(E));
  }
  void SetOnPaymentCancel(TCloverNotifyEvent E) override { R->SetOnPaymentCancel(std::move(E)); }
  void SetOnSaleResponseOK(TCloverNotifyEvent E) override { R->SetOnSaleResponseOK(std::move(E)); }
  void SetOnSaleResponseFail(TCloverMessageEvent E) override { R->SetOnSaleResponseFail(std::move(E)); }
  void SetOnUIState(TCloverUIStateEvent E) override { R->SetOnUIState(std::move(E)); }
  void SetOnPairingCode(TCloverNotifyEvent E) override { R->SetOnPairingCode(std::move(E)); }
  int Enlazados = 0;  // the window's payment handler: bound (+1) and let go (-1)
};

class ConfirmarClover : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    reloj = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(reloj.get());
    CloverUrlSandbox = pagos->Pagos().Url(QStringLiteral("clover"));
    CloverUrlProduccion = CloverUrlSandbox;
    auto real = std::make_shared<TCloverCloudConnectorReal>(QStringLiteral("d3m0-flex-0001"),
                                                            QStringLiteral("Mostrova Desktop"), kToken);
    real->EstablecerUrlBase(CloverUrlSandbox);
    conector = std::make_shared<TCloverGrabador>(real);
    conector->Initialize();
    AsignarConectorClover(conector);
    pedido.Importe = 1234.5;
    pedido.CaptionTotal = QStringLiteral("$ 1.234,50");
    pedido.ReferenciaExterna = QStringLiteral("5f0c-77aa-b1");
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    InstalarGanchoMensaje({});
    AsignarConectorClover(nullptr);
    conector.reset();
    for (const auto& c : m_canal)
      if (c)
        for (const QString& linea : c->Textos()) EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
    pagos.reset();
    reloj.reset();
    EntornoDatos::TearDown();
  }

  // The window as the payment window opens it; Guion runs once it shows. Closed with Cancel when
  // it has not closed within 20 s.
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarClover&)>& Guion = {}) {
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TfrmConfirmarClover&>(d);
      d.show();
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 20000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      resultadoPago = v.gsResultPago;
      titulo = v.CaptionTitulo->text();
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::Clover, [](QWidget* padre) { return new TfrmConfirmarClover(padre); });
    return ventanas.Mostrar(TVentanaProveedor::Clover, pedido);
  }
  QList<TPeticionPagos> Peticiones(const QByteArray& Metodo, const QString& Patron) const {
    return pagos->Pagos().Peticiones(QStringLiteral("clover"), Metodo, Patron);
  }
  static QStringList Visibles(TfrmConfirmarClover& v) {
    QStringList r;
    for (QPushButton* b : v.Botones())
      if (!b->isHidden()) r << b->text();
    return r;
  }

  std::unique_ptr<TRelojProveedores> reloj;
  std::unique_ptr<TPagosPrueba> pagos;
  std::shared_ptr<TCloverGrabador> conector;
  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QStringList mensajes;
  QString resultadoPago, titulo;
};

TEST_F(ConfirmarClover, LasOpcionesDelTerminalSonHastaCuatroBotones) {
  TfrmConfirmarClover v;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Confirmando Pago"));
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Conectando..."));
  const QString cinco = QStringLiteral(
      R"([{"keyPress":"BUTTON_1","description":"Crédito"},{"keyPress":"BUTTON_2","description":"Débito"},)"
      R"({"keyPress":"BUTTON_3","description":"QR"},{"keyPress":"BUTTON_4","description":"Cancelar"},)"
      R"({"keyPress":"BUTTON_5","description":"Otra"}])");
  struct Caso {
    QString Opciones;
    QStringList Esperados;
  };
  const Caso casos[] = {
      {cinco, {"Crédito", "Débito", "QR", "Cancelar"}},
      {QStringLiteral("[]"), {}},
      {QStringLiteral(R"([{"keyPress":"OK"}])"), {""}},  // no description: an empty caption
      {QStringLiteral(R"({"keyPress":"BUTTON_1"})"), {}},       // not an array
      {QStringLiteral(R"(["BUTTON_1","BUTTON_2"])"), {}},       // not objects
      {QStringLiteral(R"([{"keyPress":)"), {}},                 // not JSON
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Opciones.toStdString());
    v.MostrarBotones(cinco);
    v.MostrarBotones(c.Opciones);
    EXPECT_EQ(Visibles(v), c.Esperados);
  }
  // The terminal's screen: its text in the title, its options as buttons; "[]" keeps the buttons.
  v.UIState(QStringLiteral("Elija el medio de pago"), cinco);
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Elija el medio de pago"));
  v.UIState(QStringLiteral("Procesando"), QStringLiteral("[]"));
  EXPECT_EQ(v.UIText, QStringLiteral("Procesando"));
  EXPECT_EQ(Visibles(v).size(), 4);
  // A button presses its key on the terminal.
  v.btnButton3->click();
  EXPECT_EQ(conector->Llamadas, (QStringList{"InvokeInputOption BUTTON_3"}));
  v.UIState(QStringLiteral("Elija el medio de pago"), cinco);
  v.AsignarPedido(pedido);
  EXPECT_EQ(v.lblTotal->text(), QStringLiteral("$ 1.234,50"));
  EXPECT_EQ(v.IdTransaccion, QStringLiteral("5f0c77aab1"));
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("confirmar_clover"), QSize(492, 550)))
      << RutaCaptura(QStringLiteral("confirmar_clover")).toStdString();
}

// The cashier cancels before the terminal answered: ESC on the terminal, the connector's cancel
// when the window closes, no payment; the connector's events let go.
TEST_F(ConfirmarClover, CancelarAntesDeLaRespuestaMandaEscYCancelaAlCerrar) {
  TRespuestaPagos lenta;
  lenta.Cuerpo = R"({"id":"P1","status":"PENDING"})";
  lenta.DemoraMs = 200;
  pagos->Pagos().Encolar(QStringLiteral("clover"), "POST", kPagos, lenta);
  const auto r = Mostrar([&](TfrmConfirmarClover& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Peticiones("POST", kPagos).isEmpty(); }, 10000));
    v.Footer->Cancelar->click();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(conector->Llamadas,
            (QStringList{"Sale 5f0c77aab1 0 1234.5", "InvokeInputOption ESC", "CancelCurrentPayment"}));
  EXPECT_EQ(resultadoPago, QStringLiteral("cancel"));
  EXPECT_EQ(modos, (std::vector<int>{7, 7}));
  EXPECT_EQ(Peticiones("POST", kCancelar).size(), 1);
  EXPECT_EQ(conector->Enlazados, 0);
  // The forgotten sale delivers nothing to anyone.
  QPointer<TCloverSaleThread> hilo = conector->R->HiloVenta();
  EXPECT_TRUE(hilo.isNull());
}

TEST_F(ConfirmarClover, AprobadoCierraConOkYNoCancela) {
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("CLV00000001"));
  EXPECT_EQ(r->Resultado.Extra, QStringLiteral("CLV00000001"));
  EXPECT_EQ(r->Resultado.Tarjeta, QStringLiteral("Visa"));
  EXPECT_EQ(r->Resultado.UltimosDigitos, QStringLiteral("4242"));
  EXPECT_TRUE(r->NombreTarjeta.isEmpty());  // the payment line is named "Clover"
  EXPECT_EQ(resultadoPago, QStringLiteral("approved"));
  EXPECT_EQ(conector->Llamadas, (QStringList{"Sale 5f0c77aab1 0 1234.5"}));
  EXPECT_TRUE(Peticiones("POST", kCancelar).isEmpty());
  EXPECT_EQ(modos, (std::vector<int>{4}));
  EXPECT_EQ(conector->Enlazados, 0);
  // The amount as cents, the reference without hyphens.
  const QList<TPeticionPagos> creadas = Peticiones("POST", kPagos);
  ASSERT_EQ(creadas.size(), 1);
  EXPECT_TRUE(creadas[0].Cuerpo.contains(R"("amount":123450)")) << creadas[0].Cuerpo.toStdString();
  EXPECT_TRUE(creadas[0].Cuerpo.contains(R"("externalPaymentId":"5f0c77aab1")"));
}

TEST_F(ConfirmarClover, ElTerminalCancelaYLaVentanaCierraSinPago) {
  pagos->Pagos().Encolar(QStringLiteral("clover"), "POST", kPagos,
                         TRespuestaPagos{200, R"({"payment":{"id":"P2","result":"CANCEL"}})"});
  const auto r = Mostrar();
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(titulo, QStringLiteral("Pago Cancelado"));
  // The terminal's cancel leaves the outcome empty: the close asks the connector to cancel too.
  EXPECT_EQ(conector->Llamadas, (QStringList{"Sale 5f0c77aab1 0 1234.5", "CancelCurrentPayment"}));
}

// A refused start only shows the service's text and waits for the cashier.
TEST_F(ConfirmarClover, UnRechazoDelServicioQuedaEnElTituloHastaQueElCajeroCancele) {
  pagos->Pagos().Encolar(QStringLiteral("clover"), "POST", kPagos, TRespuestaPagos{503, "{}"}, 3);
  const auto r = Mostrar([&](TfrmConfirmarClover& v) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return v.CaptionTitulo->text() == QLatin1String("Dispositivo Clover no disponible (503)"); }, 10000));
    QTest::qWait(0);
    EXPECT_TRUE(v.isVisible());
    v.actCancelarExecute();
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(Peticiones("POST", kPagos).size(), 3);
}

TEST_F(ConfirmarClover, SinConectorAvisaYCierraConCancel) {
  AsignarConectorClover(nullptr);
  const auto r = Mostrar();
  EXPECT_FALSE(r.has_value());
  EXPECT_EQ(mensajes, (QStringList{"Clover no está conectado. Verificá la configuración en Periféricos."}));
  EXPECT_EQ(resultadoPago, QStringLiteral("error"));
  // A connector that is not ready gives the same.
  mensajes.clear();
  conector->Close();
  AsignarConectorClover(conector);
  EXPECT_FALSE(Mostrar().has_value());
  EXPECT_EQ(mensajes, (QStringList{"Clover no está conectado. Verificá la configuración en Periféricos."}));
  EXPECT_TRUE(conector->Llamadas.isEmpty());
}

}  // namespace
