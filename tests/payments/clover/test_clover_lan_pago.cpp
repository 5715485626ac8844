// The LAN connector's sale and screens against the terminal of pagos-local: the commands as they
// reach the terminal (escaped at each level), the screen states, the approved payment's result,
// and the sale's four ends (lost answer, no answer, cancellation, refusal).
#include "data/globales_textos.h"
#include "tests/payments/clover/clover_comun.h"

#include <QJsonArray>

namespace {

TEST_F(CloverLAN, NingunComandoDeVentaSaleAntesDeEstarListo) {
  ICloverTerminal& c = Conectar();
  c.Sale(QStringLiteral("ext-1"), 1, 10);
  c.ShowMessage(QStringLiteral("hola"));
  c.ShowWelcomeScreen();
  c.CancelCurrentPayment();
  c.InvokeInputOption(QStringLiteral("ESC"));
  c.ShowOrderScreen({}, {}, 5);
  // The pairing request needs only the connection: once it has arrived, the earlier ones would have.
  c.StartPairing();
  ASSERT_TRUE(P().EsperarMetodo("PAIRING_REQUEST"));
  EXPECT_EQ(T().Metodos(), QStringList{"PAIRING_REQUEST"});
  EXPECT_EQ(LAN().ContadorMensajes(), 0);
}

TEST_F(CloverLAN, LaVentaEnviaLosCentavosRedondeadosYNumeraLosComandos) {
  ICloverTerminal& c = ConectarListo();
  const int base = LAN().ContadorMensajes();
  c.Sale(QStringLiteral("ext \"7\""), 6, 10.29);
  ASSERT_TRUE(P().EsperarMetodo("TX_START"));
  const TComandoRecibido v = LeerComando(P().Ultimo("TX_START"));
  EXPECT_EQ(v.Sobre.value("id").toString(), QString::number(base + 1));
  EXPECT_EQ(v.Sobre.value("method").toString(), "TX_START");
  EXPECT_EQ(v.Sobre.value("packageName").toString(), "com.clover.remote_protocol_broadcast.app");
  EXPECT_EQ(v.Sobre.value("remoteApplicationID").toString(), CloverIdAplicacion);
  const QJsonObject intento = v.Payload.value("payIntent").toObject();
  EXPECT_EQ(intento.value("amount").toVariant().toLongLong(), 1029);
  EXPECT_EQ(intento.value("externalPaymentId").toString(), "ext \"7\"");
  EXPECT_EQ(intento.value("transactionType").toString(), "PAYMENT");
  EXPECT_EQ(intento.value("transactionSettings").toObject().value("cardEntryMethods").toInt(), 36623);
  EXPECT_EQ(v.Payload.value("version").toInt(), 2);
  EXPECT_EQ(v.Payload.value("requestInfo").toString(), "SALE");
  // The installments are not the LAN terminal's to ask.
  EXPECT_FALSE(QString(P().Ultimo("TX_START")).contains("installment", Qt::CaseInsensitive));
  // The payload members in their order, payIntent first.
  EXPECT_TRUE(v.Sobre.value("payload").toString().startsWith(R"({"payIntent":{"amount":1029,"tipAmount":0,)"));

  c.ShowMessage(QStringLiteral("Pagá con \"tarjeta\"\n\\fin"));
  ASSERT_TRUE(P().EsperarMetodo("TERMINAL_MESSAGE"));
  const TComandoRecibido m = LeerComando(P().Ultimo("TERMINAL_MESSAGE"));
  EXPECT_EQ(m.Payload.value("text").toString(), "Pagá con \"tarjeta\"\n\\fin");
  EXPECT_EQ(m.Sobre.value("id").toString(), QString::number(base + 2));
  c.InvokeInputOption(QStringLiteral("BUTTON_\"1\""));
  ASSERT_TRUE(P().EsperarMetodo("KEY_PRESS"));
  EXPECT_EQ(LeerComando(P().Ultimo("KEY_PRESS")).Payload.value("keyPress").toString(), "BUTTON_\"1\"");

  // A text beyond one frame's limit arrives whole.
  const QString largo(70000, QLatin1Char('x'));
  c.ShowMessage(largo);
  ASSERT_TRUE(P().EsperarMetodo("TERMINAL_MESSAGE", 2));
  EXPECT_EQ(LeerComando(P().Ultimo("TERMINAL_MESSAGE")).Payload.value("text").toString(), largo);
}

// The order travels as a text in the payload, which travels as a text in the envelope: read back
// twice, each name is the same text.
TEST_F(CloverLAN, LaOrdenLlegaConSusTextosIntactosTrasDosNivelesDeEscape) {
  ICloverTerminal& c = ConectarListo();
  const QString producto = QStringLiteral("Café \"Don\" \\ 1/2");
  c.ShowOrderScreen({{producto, 2, 1234.5}, {QStringLiteral("Agua"), 1, 100}},
                    {{QStringLiteral("PROMOCIONES/DESCUENTOS"), 50}}, 2519);
  ASSERT_TRUE(P().EsperarMetodo("SHOW_ORDER_SCREEN"));
  const TComandoRecibido o = LeerComando(P().Ultimo("SHOW_ORDER_SCREEN"));
  const QJsonObject orden = QJsonDocument::fromJson(o.Payload.value("order").toString().toUtf8()).object();
  EXPECT_EQ(orden.value("total").toString(), FormatearMonto(2519));
  const QJsonArray items = orden.value("lineItems").toObject().value("elements").toArray();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].toObject().value("name").toString(), producto);
  EXPECT_EQ(items[0].toObject().value("quantity").toString(), FormatearMonto(2));
  EXPECT_EQ(items[0].toObject().value("price").toString(), FormatearMonto(1234.5));
  const QJsonArray descuentos = orden.value("discounts").toObject().value("elements").toArray();
  ASSERT_EQ(descuentos.size(), 1);
  EXPECT_EQ(descuentos[0].toObject().value("amount").toString(), FormatearMonto(50));

  // No lines and no discounts: the order has its total alone.
  c.ShowOrderScreen({}, {}, 0);
  ASSERT_TRUE(P().EsperarMetodo("SHOW_ORDER_SCREEN", 2));
  const QJsonObject vacia =
      QJsonDocument::fromJson(LeerComando(P().Ultimo("SHOW_ORDER_SCREEN")).Payload.value("order").toString().toUtf8())
          .object();
  EXPECT_EQ(vacia.keys(), QStringList{"total"});
}

TEST_F(CloverLAN, LosEstadosDePantallaDeLaLista) {
  ConectarListo();
  const struct {
    const char* Payload;
    const char* Evento;  // the last event afterwards
  } casos[] = {
      {R"({"uiState":"START","uiText":"Inserte tarjeta","inputOptions":[{"keyPress":"ESC","description":"Cancelar"}]})",
       R"(ui:Inserte tarjeta|[{"keyPress":"ESC","description":"Cancelar"}])"},
      // No text: the previous one again, and no options.
      {R"({"uiState":"processing"})", "ui:Inserte tarjeta|[]"},
      // A state outside the list changes nothing.
      {R"({"uiState":"TIPPING","uiText":"Propina"})", "ui:Inserte tarjeta|[]"},
      {R"({"uiState":"PIN_PAD","uiText":"Ingrese PIN \u00e9"})", "ui:Ingrese PIN é|[]"},
  };
  for (const auto& c : casos) {
    const qsizetype antes = eventos.Orden.size();
    Recibir("UI_STATE", QString::fromUtf8(c.Payload));
    EXPECT_EQ(eventos.Orden.last(), QString::fromUtf8(c.Evento)) << c.Payload;
    if (QByteArray(c.Payload).contains("TIPPING")) {
      EXPECT_EQ(eventos.Orden.size(), antes);
    }
  }
  EXPECT_EQ(LAN().UIText(), "Ingrese PIN é");

  Recibir("ACK", R"({"sourceMethod":"TERMINAL_MESSAGE"})");
  EXPECT_EQ(eventos.Orden.last(), "ui:Ingrese PIN é|[]");
  Recibir("ACK", R"({"sourceMethod":"show_welcome_screen"})");
  EXPECT_EQ(eventos.Orden.last(), "ui:Bienvenido|[]");
}

// What the payment result takes from an approval: a card, a wallet (the note names it) and
// values that are not numbers.
TEST_F(CloverLAN, ElResultadoDelPagoAprobadoSegunTarjetaOBilletera) {
  ICloverTerminal& c = ConectarListo();
  const struct {
    const char* Payment;
    const char* Tarjeta;
    int Cuotas;
    const char* Ultimos;
    const char* Lote;
    const char* Cupon;
    const char* Terminal;
  } casos[] = {
      {R"({"id":"P1","note":"ID QR: 99; Billetera: MODO; Medio: Cuenta 000012345678; Cuotas: 3",
           "transactionInfo":{"batchNumber":"12","receiptNumber":"345"},"cardTransaction":{"extra":{"tid":"T9"}}})",
       "MODO", 3, "5678", "12", "345", "T9"},
      {R"({"id":"P2","note":"ID QR; Medio: abc; Cuotas: tres; sin separador; a:b:c"})", "QR", 1, "", "", "", ""},
      // An escaped quote and an escaped accent in the note are kept as the texts they stand for.
      {R"({"id":"P3","note":"ID QR; Billetera: Cuenta \"DNI\" Caf\u00e9; Medio: 4321"})", "Cuenta \"DNI\" Café", 1,
       "4321", "", "", ""},
      {R"({"id":"P4","cardTransaction":{"cardType":"MC","last4":"4242","extra":{"batchNumber":"7","receiptNumber":"8",
           "terminalId":"TERM1","tid":"otro"}},"transactionInfo":{"installmentsQuantity":6}})",
       "", 6, "4242", "7", "8", "TERM1"},
      {R"({"id":"P5","cardTransaction":{"cardType":"VISA"},"transactionInfo":{"installmentsQuantity":"x"}})", "", 1, "",
       "", "", ""},
  };
  for (const auto& k : casos) {
    Recibir("FINISH_OK", QStringLiteral(R"({"payment":%1})").arg(QString::fromUtf8(k.Payment)));
    const TResultMediosDePago r = c.PaymentResult();
    const QString id = QJsonDocument::fromJson(k.Payment).object().value("id").toString();
    EXPECT_EQ(eventos.Orden.last(), "ok:" + id);
    EXPECT_EQ(r.Extra, id);
    const QString tipo =
        QJsonDocument::fromJson(k.Payment).object()["cardTransaction"].toObject()["cardType"].toString();
    EXPECT_EQ(r.Tarjeta, *k.Tarjeta ? QString::fromUtf8(k.Tarjeta) : NombreMarcaTarjeta(tipo)) << k.Payment;
    EXPECT_EQ(r.Cuotas, k.Cuotas) << k.Payment;
    EXPECT_EQ(r.UltimosDigitos, k.Ultimos) << k.Payment;
    EXPECT_EQ(r.Lote, k.Lote) << k.Payment;
    EXPECT_EQ(r.Cupon, k.Cupon) << k.Payment;
    EXPECT_EQ(r.Terminal, k.Terminal) << k.Payment;
  }
  // An approval without an id does not carry the previous payment's.
  Recibir("FINISH_OK", R"({"payment":{"amount":100}})");
  EXPECT_EQ(eventos.Orden.last(), "ok:");
  EXPECT_TRUE(c.PaymentResult().Extra.isEmpty());
}

// Texts that are no message, or messages without a method, change nothing; a payload may come
// as an object too.
TEST_F(CloverLAN, LoQueNoEsUnMensajeNoCambiaNada) {
  ICloverTerminal& c = ConectarListo();
  const int contador = LAN().ContadorMensajes();
  for (const char* texto : {"no es json", R"({"id":"9","payload":"{}"})", R"({"method":null,"id":"9"})", "[1,2]"})
    RecibirTexto(QString::fromUtf8(texto));
  EXPECT_EQ(LAN().ContadorMensajes(), contador);
  EXPECT_TRUE(c.Ready());
  EXPECT_EQ(c.LastMessage(), "[1,2]");
  RecibirTexto(R"({"id":"41","method":"PAIRING_CODE","payload":{"pairingCode":"777"}})");
  EXPECT_EQ(c.PairingCode(), "777");
  EXPECT_EQ(LAN().ContadorMensajes(), 41);
  // A payload text that is not JSON reads as empty.
  RecibirTexto(R"({"id":"42","method":"PAIRING_CODE","payload":"{roto"})");
  EXPECT_EQ(c.PairingCode(), "");
}

// The sale's ends on the LAN: the terminal's refusal, its failure, the cashier's cancellation, and
// a sale whose answer never comes is never sent again.
TEST_F(CloverLAN, LosFinalesDeLaVenta) {
  ICloverTerminal& c = ConectarListo();
  Recibir("TX_START_RESPONSE", R"({"success":false,"message":"Terminal ocupado"})");
  EXPECT_EQ(eventos.Orden.last(), "salefail:Terminal ocupado");
  Recibir("TX_START_RESPONSE", R"({"success":true})");
  EXPECT_EQ(eventos.Orden.last(), "saleok");
  Recibir("TX_STATE", R"({"txState":"IN_PROGRESS"})");
  EXPECT_EQ(eventos.Orden.last(), "saleok");
  Recibir("TX_STATE", R"({"txState":"fail"})");
  EXPECT_EQ(eventos.Orden.last(), "cancel");
  Recibir("FINISH_CANCEL", "{}");
  EXPECT_EQ(eventos.Orden.count("cancel"), 2);
  QString motivo;
  LAN().OnPaymentVoided = [&](const QString& m) { motivo = m; };
  Recibir("PAYMENT_VOIDED", R"({"voidReason":"USER_CANCEL"})");
  EXPECT_EQ(motivo, "USER_CANCEL");

  // Sent once; a drop and the reconnection after it do not send it again.
  c.Sale(QStringLiteral("ext-9"), 0, 5);
  ASSERT_TRUE(P().EsperarMetodo("TX_START"));
  c.CancelCurrentPayment();
  ASSERT_TRUE(P().EsperarMetodo("CANCEL_PAYMENT"));
  T().Desconectar();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return !c.Connected(); }));
  P().CorrerDemoras(2000);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return c.Connected(); }));
  c.StartPairing();
  ASSERT_TRUE(P().EsperarMetodo("PAIRING_REQUEST"));
  EXPECT_EQ(T().Metodos().count("TX_START"), 1);
  // Ready is the terminal's word, and a dropped link does not take it back.
  EXPECT_TRUE(c.Ready());
}

// The demo terminal plays a whole sale: pairing on connection, discovery, the sale approved.
class CloverLANDemo : public CloverLAN {
protected:
  TOpcionesTerminalClover Opciones() const override { return {}; }
};

TEST_F(CloverLANDemo, ElTerminalDeDemostracionEmparejaYApruebaLaVenta) {
  ICloverTerminal& c = Crear({}, true);
  c.Initialize();
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return c.Ready() && !P().Demoras().empty(); }));
  EXPECT_EQ(CloverAuthenticationToken, TOpcionesTerminalClover().Token);
  P().CorrerDemoras(500);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return eventos.Orden.contains("ready"); }));
  EXPECT_EQ(c.Model(), "Clover Flex");
  EXPECT_EQ(c.MerchantName(), "Comercio Demo");

  c.Sale(QStringLiteral("f4c3a1"), 1, 1500.75);
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return eventos.Orden.last().startsWith("ok:"); }));
  EXPECT_TRUE(eventos.Orden.contains("saleok"));
  EXPECT_TRUE(eventos.Orden.contains("ui:Procesando pago...|[]"));
  const TResultMediosDePago r = c.PaymentResult();
  EXPECT_EQ("ok:" + r.Extra, eventos.Orden.last());
  EXPECT_EQ(r.Tarjeta, NombreMarcaTarjeta("VISA"));
  EXPECT_EQ(r.UltimosDigitos, "4242");
  EXPECT_EQ(r.Terminal, "T0000001");

  // Cancelled while it waits.
  T().EstablecerAprobarVentas(false);
  c.Sale(QStringLiteral("f4c3a2"), 1, 10);
  ASSERT_TRUE(P().EsperarMetodo("TX_START", 2));
  c.InvokeInputOption(QStringLiteral("ESC"));
  ASSERT_TRUE(TCloverLANPrueba::Esperar([&] { return eventos.Orden.last() == "cancel"; }));
}

}  // namespace
