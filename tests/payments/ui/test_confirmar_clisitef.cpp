// The PIN-pad wait window over the scripted SiTef library, offscreen: a credit sale in three
// instalments that first undoes the two incomplete transactions the library announces, then
// confirms with the library's reference; the step handler's commands and fields; a denial that
// waits for the cashier; no PIN pad; the errors of the cleanup and of the start; and a cancel
// during the dialogue that ends it at the next step and undoes an approval that still arrives.
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "kit/umessagedlg.h"
#include "payments/ui/ufrmconfirmarclisitef.h"
#include "payments/ui/uventanaspagos.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/payments/sitef/libreria_guion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/entorno.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window's coupon for this fixture: the order's ReferenciaExterna in upper case with its
// dashes removed, so 0F1E2D3C-4B5A-... becomes 0F1E2D3C4B5A.... Change it together with the
// reference set in SetUp.
const QString kCupon = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
// Given as the answer to field 500. TearDown searches the whole captured log for it, so it must
// stay a text that no other logged value contains.
const QString kCodigo500 = QStringLiteral("7391");
const QString kDenegada = QStringLiteral("Error, Transaccion denegada");

// Builds a dialogue that starts by asking the caller to continue, plays its steps in order and
// ends with Final: 0 is an approval, while the denial test ends with 31. Each step is a command, a
// field and the text that comes with it.
TDialogoGuion Dialogo(QList<TPasoGuion> Pasos, int Final = 0) {
  TDialogoGuion d;
  d.Inicio = kCliSiTefContinuar;
  d.Pasos = std::move(Pasos);
  d.Final = Final;
  return d;
}

// Fixture for the wait window on its own. The script in G() plays the library, a real connector
// calls it, and the hooks record the window's messages, typed prompts and menus while answering
// for the cashier. Tests set the script and the order first, then either run the whole window with
// Mostrar or call its step handler directly.
class ConfirmarCliSiTef : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    CapturarLog();
    carpeta = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(carpeta->isValid());
    // The scripted library goes into the temporary folder before Publicar builds a connector on
    // that same folder.
    guion = std::make_unique<TInstalacionGuionCliSiTef>(carpeta->path() + QLatin1Char('/'));
    // The fixed clock makes the library calls comparable as whole texts: this moment appears in
    // them as 20261229 and 090507.
    reloj = std::make_unique<TRelojFijo>(QDateTime(QDate(2026, 12, 29), QTime(9, 5, 7)));
    // Pauses return at once, so the waits in the code under test cost the tests no time.
    EstablecerPausa([](int) {});
    CliSiTefCodigoCampo500 = kCodigo500;
    lastuser = QStringLiteral("cajera1");
    Publicar();
    pedido.Importe = 1234.5;
    pedido.CaptionTotal = QStringLiteral("$ 1.234,50");
    pedido.ReferenciaExterna = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0").toUpper();
    // Function 1 without a refund is a credit sale, which reaches the library as function 3. Tests
    // for debit change it to 0, which becomes function 2.
    pedido.Funcion = 1;
    pedido.Cuotas = 3;
    pedido.Descripcion = QStringLiteral("FISERV - Credito - 3 Cuotas");
    // Records each mode sent to the customer display. The tests expect a single 5 after an
    // approval and a single 7 after a denial or a cancel.
    pedido.SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
    // Answers with the test's own function when there is one, and otherwise with the default
    // button of the set, so an unexpected message cannot block a test; it shows up in mensajes
    // instead.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      mensajes << s;
      return respuesta ? respuesta(s) : BotonPorDefecto(s.Botones);
    });
    InstalarGanchoTexto([this](const TSolicitudTexto& s) -> std::optional<QString> {
      textos << s.Texto;
      return textoTecleado;
    });
    // Stands in for the menu window: it keeps the title and options offered and returns the test's
    // choice, where no value means that the cashier left the menu.
    InstalarVentanaSeleccionaOpcion(
        [this](const QString& Titulo, const QList<TOpcionSeleccion>& Opciones) -> std::optional<QString> {
          menus << Titulo;
          opciones = Opciones;
          return opcionElegida;
        });
  }
  // The hooks go first because they capture the fixture. The connector is then unpublished and
  // released before the scripted installation it calls into.
  void TearDown() override {
    InstalarGanchoMensaje({});
    InstalarGanchoTexto({});
    InstalarVentanaSeleccionaOpcion({});
    AsignarConectorCliSiTef(nullptr);
    conector.reset();
    guion.reset();
    RestablecerPausa();
    // Runs after every test, so a new log line that writes the field-500 answer in clear fails
    // here whatever the test was about.
    for (const QString& linea : m_canal[0]->Textos())
      EXPECT_FALSE(linea.contains(kCodigo500)) << "the field-500 code stays out of the log: " << linea.toStdString();
    EntornoDatos::TearDown();
  }
  // The program-wide connector over the scripted library, its PIN pad checked as the payment
  // window does before it offers the medium.
  void Publicar() {
    // Builds a new connector on each call. Tests that change the PIN pad's presence or the
    // library's functions call this again so that the connector starts from the changed script.
    conector = std::make_shared<TCliSiTefConnectorReal>(carpeta->path());
    (void)conector->PinPad()->IsPresent();
    AsignarConectorCliSiTef(conector);
  }
  TGuionCliSiTef& G() { return *guion->Guion; }

  // The window as the checkout opens it: shown, Guion run on it, then waited for until it closes
  // (cancelled after 10 s).
  std::optional<TRespuestaVentanaProveedor> Mostrar(const std::function<void(TfrmConfirmarCliSiTef&)>& Guion = {}) {
    // The handler replaces the modal run: it shows the window and spins the event loop until it
    // hides, which is when the queued payment call gets to run. The cast holds because only the
    // CliSiTef window is registered below.
    TVentanasPagos ventanas([&](QDialog& d) {
      auto& v = static_cast<TfrmConfirmarCliSiTef&>(d);
      d.show();
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        // A non-fatal failure, because the fatal assertions return void and this lambda returns
        // the dialog's result. Cancelling afterwards lets the test finish instead of hanging.
        ADD_FAILURE() << "the window did not close";
        v.actCancelarExecute();
      }
      // Copies what the tests check while the window is certainly alive; after Mostrar they read
      // only these fields.
      titulo = v.CaptionTitulo->text();
      descripcion = v.lblDescripcion->text();
      resultado = v.gsResultPago;
      marca = v.MarcaTarjeta;
      pendientes = v.Pendientes;
      return d.result();
    });
    ventanas.Registrar(TVentanaProveedor::CliSiTef, [](QWidget* p) { return new TfrmConfirmarCliSiTef(p); });
    return ventanas.Mostrar(TVentanaProveedor::CliSiTef, pedido);
  }
  QStringList Log() const { return m_canal[0]->Textos(); }

  std::unique_ptr<QTemporaryDir> carpeta;
  std::unique_ptr<TInstalacionGuionCliSiTef> guion;
  std::unique_ptr<TRelojFijo> reloj;
  std::shared_ptr<TCliSiTefConnectorReal> conector;
  TPedidoVentanaProveedor pedido;
  std::vector<int> modos;
  QList<TSolicitudMensaje> mensajes;
  // Left empty, each message gets its default button.
  std::function<TBoton(const TSolicitudMensaje&)> respuesta;
  QStringList textos, menus;
  QList<TOpcionSeleccion> opciones;
  // No value means cancelled: the typed text was abandoned or the menu was left without a choice.
  std::optional<QString> textoTecleado, opcionElegida;
  QString titulo, descripcion, resultado, marca;
  QList<TTransactionRec> pendientes;
};

}  // namespace

TEST_F(ConfirmarCliSiTef, UnCreditoEnTresCuotasDeshaceLasPendientesYConfirmaConLaReferencia) {
  // Function 130 lists the incomplete transactions. Field 210 gives their number, then fields 160,
  // 163 and 164 give the coupon, date and time of each. C-1 with 20261201 and 101010 must come
  // back as "Finaliza 0|C-1|20261201|101010|".
  G().Dialogos.insert(130, Dialogo({{0, 210, "2"},
                                    {0, 160, "C-1"},
                                    {0, 163, "20261201"},
                                    {0, 164, "101010"},
                                    {0, 160, "C-2"},
                                    {0, 163, "20261202"},
                                    {0, 164, "111111"}}));
  // The sale itself: commands 34 and 30 ask for the amount and the instalments, then the data
  // fields bring the card code 00001 (Visa Credito), the reference that ends up as IdPago, and the
  // customer's receipt to print.
  G().Dialogos.insert(3, Dialogo({{1, 0, "Inserte o pase la tarjeta"},
                                  {34, 146, "Monto"},
                                  {30, 505, "Cuotas?"},
                                  {0, 132, "00001"},
                                  {0, 134, "REF-778"},
                                  {0, 121, "COMPROBANTE CLIENTE"}}));
  bool guardada = false;
  // The script calls this at each step. The screenshot is taken at step 1 of the sale, while the
  // window is still open, since it closes by itself on approval.
  G().AlPaso = [&](int Funcion, int Paso) {
    if (Funcion != 3 || Paso != 1) return;
    auto* v = qobject_cast<TfrmConfirmarCliSiTef*>(QApplication::activeModalWidget());
    // The window is opened with show(), so it may not be the active modal widget; a visible one
    // among the top-level widgets takes precedence.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<TfrmConfirmarCliSiTef*>(w); f && f->isVisible()) v = f;
    if (v) guardada = GuardarCaptura(*v, QStringLiteral("confirmar_sitef"));
  };

  const auto r = Mostrar();

  ASSERT_TRUE(r.has_value()) << titulo.toStdString();
  EXPECT_EQ(r->IdPago, QStringLiteral("REF-778"));
  EXPECT_EQ(resultado, QStringLiteral("approved"));
  EXPECT_EQ(marca, QStringLiteral("Visa Credito"));
  EXPECT_EQ(descripcion, QStringLiteral("FISERV - Credito - 3 Cuotas"));
  EXPECT_TRUE(guardada);
  // The order is the point of this list: both pending transactions are undone before the sale
  // starts, and the sale is confirmed only after its receipt is printed. The confirmation repeats
  // the coupon, date and time of the start.
  const QStringList esperadas = {
      "Inicia 130|0|||||",
      "Finaliza 0|C-1|20261201|101010|",
      "Finaliza 0|C-2|20261202|111111|",
      "Inicia 3|1234,50|" + kCupon + "|20261229|090507|cajera1|[24;26;27;36;29;3031;4151]",
      "ImprimePOS COMPROBANTE CLIENTE\r\n|",
      "ImprimePOS Aprobado|",
      "Finaliza 1|" + kCupon + "|20261229|090507|",
  };
  QStringList llamadas;
  // Presence checks are left out, so the comparison does not depend on how often the PIN pad is
  // polled.
  for (const QString& l : G().Llamadas)
    if (!l.startsWith(QStringLiteral("Presencia"))) llamadas << l;
  EXPECT_EQ(llamadas, esperadas);
  ASSERT_EQ(pendientes.size(), 2);
  // The answers the library got: the amount and the instalments.
  QStringList respuestas;
  // Commands without a question are answered too, so only the two that ask for data are kept.
  for (const TRespuestaGuion& a : G().Respuestas)
    if (a.Comando == 34 || a.Comando == 30) respuestas << a.Respuesta;
  EXPECT_EQ(respuestas, (QStringList{"1234,50", "3"}));
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("PinPad"));
  EXPECT_EQ(mensajes[0].Texto,
            QStringLiteral("Se realizo la impresion del comprobante para el cliente. Corte el papel del PinPad."));
  EXPECT_EQ(modos, std::vector<int>{5});
  const QStringList log = Log();
  EXPECT_EQ(log.filter(QStringLiteral("CliSiTef: Rechazando transaccion de factura C-")).size(), 2);
  EXPECT_EQ(log.filter(QStringLiteral("CliSiTefConnector: Transaccion confirmada!")).size(), 1);
  EXPECT_EQ(
      log
          .filter(QStringLiteral(
              "[CLISITEF] Recibido Comando = [Cmd=30; TipoDeCampo=505;MinLength=0;MaxLength=0;InputData=Cuotas?]"))
          .size(),
      1);
}

TEST_F(ConfirmarCliSiTef, ElImporteLaFuncionYLosParametrosDeCadaMedio) {
  // The library's amount text has a decimal comma, two decimals, no thousands separator and no
  // sign. 1234567.125 is exact in binary and gives ,13, so a half rounds up rather than to the
  // even digit; 0.1 + 0.2 shows that the binary remainder does not leak through.
  EXPECT_EQ(TfrmConfirmarCliSiTef::TextoImporte(1234.5), QStringLiteral("1234,50"));
  EXPECT_EQ(TfrmConfirmarCliSiTef::TextoImporte(-1234.5), QStringLiteral("1234,50"));
  EXPECT_EQ(TfrmConfirmarCliSiTef::TextoImporte(1234567.125), QStringLiteral("1234567,13"));
  EXPECT_EQ(TfrmConfirmarCliSiTef::TextoImporte(0.1 + 0.2), QStringLiteral("0,30"));
  // Type and refund select the function: debit 0 gives 2 or 211, credit 1 gives 3 or 210, and type
  // 3 gives 122 or 211. Only credit has extra parameters, and they depend on the instalments: one
  // lists 28, three list 26 instead, for a sale and a refund alike.
  const struct {
    int Tipo;
    bool Devolucion;
    int Cuotas;
    int Funcion;
    const char* Parametros;
  } casos[] = {{0, false, 1, 2, ""},
               {0, true, 1, 211, ""},
               {1, false, 1, 3, "[24;27;28;36;29;3031;4151]"},
               {1, false, 3, 3, "[24;26;27;36;29;3031;4151]"},
               {1, true, 3, 210, "[24;26;27;36;29;3031;4151]"},
               {3, false, 1, 122, ""},
               {3, true, 1, 211, ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.Tipo << " " << c.Devolucion << " " << c.Cuotas);
    EXPECT_EQ(TfrmConfirmarCliSiTef::CodigoFuncion(c.Tipo, c.Devolucion), c.Funcion);
    EXPECT_EQ(TfrmConfirmarCliSiTef::ParametrosAdicionales(c.Tipo, c.Cuotas), QLatin1String(c.Parametros));
  }
  // A refund of a debit payment: its amount as a positive text, the refunded payment's
  // reference and date answered for fields 516 and 515.
  pedido.Importe = -500;
  pedido.Funcion = 0;
  pedido.Cuotas = 1;
  pedido.Devolucion = true;
  pedido.ReferenciaADevolver = QStringLiteral("REF-OLD");
  pedido.FechaADevolver = QStringLiteral("01122026");
  G().Dialogos.insert(211, Dialogo({{30, 516, "Referencia"}, {30, 515, "Fecha"}, {0, 134, "REF-NEW"}}));
  const auto r = Mostrar();
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->IdPago, QStringLiteral("REF-NEW"));
  EXPECT_EQ(G().LlamadasDe(QStringLiteral("Inicia 211")),
            QStringList{"Inicia 211|500,00|" + kCupon + "|20261229|090507|cajera1|"});
  // One answer for each scripted step, including the last one, which only delivers the new
  // reference.
  ASSERT_EQ(G().Respuestas.size(), 3);
  EXPECT_EQ(G().Respuestas[0].Respuesta, QStringLiteral("REF-OLD"));
  EXPECT_EQ(G().Respuestas[1].Respuesta, QStringLiteral("01122026"));
}

// Calls the step handler directly on a window that is never shown, so no library dialogue runs.
// The order of the table matters, because the hooks' records carry over from one case to the next.
TEST_F(ConfirmarCliSiTef, CadaPasoDelDialogoSeContestaSegunSuComandoYCampo) {
  TfrmConfirmarCliSiTef v;
  v.AsignarPedido(pedido);
  // Set after AsignarPedido to replace the order's three instalments: with 0, field 505 must still
  // be answered with 1.
  v.CantidadCuotas = 0;
  v.ReferenciaSiTef = QStringLiteral("R-516");
  v.DatoDevolucion = QStringLiteral("31122026");
  // One step and its expected outcome. Antes prepares the cashier's answer just before the call,
  // and a Continua of -1 tells the library to end the dialogue.
  struct TCaso {
    const char* Caso;
    int Comando;
    int Campo;
    QString Mensaje;
    QString Respuesta;
    int Continua = 0;
    std::function<void()> Antes = {};
  };
  const TCaso casos[] = {
      {"question Yes", 20, 0, "Confirma?", "0", 0,
       [&] { respuesta = [](const TSolicitudMensaje&) { return TBoton::Si; }; }},
      {"question No", 20, 0, "Confirma?", "1", 0,
       [&] { respuesta = [](const TSolicitudMensaje&) { return TBoton::No; }; }},
      {"question closed", 20, 0, "Confirma?", "", -1,
       [&] { respuesta = [](const TSolicitudMensaje&) { return TBoton::Cancelar; }; }},
      {"menu", 21, 0, "1:Credito;2:Debito", "2", 0, [&] { opcionElegida = QStringLiteral("2"); }},
      {"menu left", 21, 0, "1:Credito;2:Debito", "", -1, [&] { opcionElegida.reset(); }},
      {"-1 one separator: no menu", -1, 0, "1:Credito;2:Debito", "", 0, [&] { menus.clear(); }},
      {"-1 two separators: menu", -1, 0, "1:A;2:B;3:C", "3", 0, [&] { opcionElegida = QStringLiteral("3"); }},
      {"field 500", 30, 500, "Codigo", kCodigo500},
      {"instalments 0 answer 1", 30, 505, "Cuotas", "1"},
      {"field 515", 30, 515, "", "31122026"},
      {"field 516", 30, 516, "", "R-516"},
      {"typed", 30, 0, "Ingrese los 4 digitos", "4321", 0, [&] { textoTecleado = QStringLiteral("4321"); }},
      {"typing cancelled", 30, 0, "Ingrese los 4 digitos", "", -1, [&] { textoTecleado.reset(); }},
      {"amount", 34, 146, "", "1234,50"},
      {"field 130", 34, 130, "", "0"},
      {"42", 42, 0, "", "02"},
      {"100", 100, 0, "", "0200"},
      {"amount as field", 0, 146, "", "1234,50"},
      {"instalments as field", 0, 505, "", "1"},
      {"other", 77, 0, "x", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.Caso);
    if (c.Antes) c.Antes();
    // Starts with leftover text, so the cases that expect an empty answer prove that the handler
    // clears it.
    QString r = QStringLiteral("resto");
    int continua = 0;
    v.OnCliSiTef(c.Comando, c.Campo, 0, 4, c.Mensaje, r, continua);
    EXPECT_EQ(r, c.Respuesta);
    EXPECT_EQ(continua, c.Continua);
  }
  EXPECT_EQ(textos.value(0), QStringLiteral("Ingrese los 4 digitos"));
  // The records were cleared in the one-separator case, so the single entry is the three-option
  // menu that follows it.
  EXPECT_EQ(menus.size(), 1) << "the -1 command with one separator offered no menu";
  EXPECT_EQ(opciones.size(), 3);

  // Titles, the menu's title and the card name.
  QString r;
  int continua = 0;
  v.OnCliSiTef(-1, 0, 0, 0, QStringLiteral("1:Credito;2:Debito"), r, continua);
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("1:Credito;2:Debito")) << "10 characters or more";
  v.OnCliSiTef(-1, 0, 0, 0, QStringLiteral("corto"), r, continua);
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("1:Credito;2:Debito"));
  v.OnCliSiTef(3, 0, 0, 0, QStringLiteral("Digite la clave"), r, continua);
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Digite la clave"));
  // Command 11 clears the title, and field 5005 under command 0 then sets it again.
  v.OnCliSiTef(11, 0, 0, 0, {}, r, continua);
  EXPECT_TRUE(v.CaptionTitulo->text().isEmpty());
  v.OnCliSiTef(0, 5005, 0, 0, QStringLiteral("Aguarde"), r, continua);
  EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Aguarde"));
  menus.clear();
  opcionElegida = QStringLiteral("1");
  // Command 4 sets the title used by the next menu; after command 14 the menu falls back to its
  // default title.
  v.OnCliSiTef(4, 0, 0, 0, QStringLiteral("Forma de pago"), r, continua);
  v.OnCliSiTef(21, 0, 0, 0, QStringLiteral("1:A;2:B"), r, continua);
  v.OnCliSiTef(14, 0, 0, 0, {}, r, continua);
  v.OnCliSiTef(21, 0, 0, 0, QStringLiteral("1:A;2:B"), r, continua);
  EXPECT_EQ(menus, (QStringList{"Forma de pago", "Seleccione una Opción"})) << "14 clears the menu's title";
  // Known card codes become names, while an unknown one such as 55555 is kept as it came.
  for (const auto& [codigo, nombre] : std::initializer_list<std::pair<const char*, const char*>>{
           {"20001", "Maestro"}, {"00004", "American Express Credito"}, {"55555", "55555"}}) {
    v.OnCliSiTef(0, 132, 0, 0, QLatin1String(codigo), r, continua);
    EXPECT_EQ(v.MarcaTarjeta, QLatin1String(nombre));
  }
  EXPECT_EQ(Log().filter(QStringLiteral("[CLISITEF] Output data=****")).size(), 1);
}

TEST_F(ConfirmarCliSiTef, UnComprobanteQueNoSeImprimeOfreceReimprimirlo) {
  // Printing keeps failing, so the counts also show that Yes brings one more attempt and no second
  // question: two prints and one message, against one print for No.
  G().RetornoImpresion = 3;
  TfrmConfirmarCliSiTef v;
  const struct {
    int Campo;
    TBoton Respuesta;
    int Impresiones;
  } casos[] = {{121, TBoton::Si, 2}, {121, TBoton::No, 1}, {122, TBoton::Si, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Campo);
    G().Llamadas.clear();
    mensajes.clear();
    respuesta = [&](const TSolicitudMensaje&) { return c.Respuesta; };
    QString r;
    int continua = 0;
    v.OnCliSiTef(0, c.Campo, 0, 0, QStringLiteral("TICKET"), r, continua);
    EXPECT_EQ(G().LlamadasDe(QStringLiteral("ImprimePOS TICKET\r\n|")).size(), c.Impresiones);
    ASSERT_EQ(mensajes.size(), 1);
    EXPECT_EQ(mensajes[0].Texto,
              QStringLiteral(
                  "Error al imprimir el comprobante. Revise que tenga papel.\r\nQuiere reimprimir el comprobante?"));
    EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
  }
}

TEST_F(ConfirmarCliSiTef, UnaDenegacionQuedaALaEsperaDelCajero) {
  pedido.Funcion = 0;
  // The final code 31 turns the dialogue into a denial after a single step.
  G().Dialogos.insert(2, Dialogo({{1, 0, "Procesando"}}, 31));
  const auto r = Mostrar([&](TfrmConfirmarCliSiTef& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.CaptionTitulo->text() == kDenegada; }, 5000));
    EXPECT_TRUE(v.isVisible());
    // The denial leaves "cancel" as the outcome with the window still open; Escape then closes it
    // and empties the outcome, which is what is checked after Mostrar.
    EXPECT_EQ(v.gsResultPago, QStringLiteral("cancel"));
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  EXPECT_FALSE(r.has_value());
  EXPECT_TRUE(resultado.isEmpty()) << "the cashier's cancel empties the outcome";
  EXPECT_TRUE(G().LlamadasDe(QStringLiteral("Finaliza")).isEmpty());
  EXPECT_EQ(modos, std::vector<int>{7});
  EXPECT_EQ(Log().filter(QStringLiteral("CliSiTefConnector: Error, Transaccion denegada")).size(), 1);
}

TEST_F(ConfirmarCliSiTef, SinPinPadOSinConectorLaVentanaEsperaConectandoYNoInicia) {
  for (const bool conConector : {true, false}) {
    SCOPED_TRACE(conConector);
    G().Llamadas.clear();
    G().Presencia = 0;
    Publicar();
    if (!conConector) AsignarConectorCliSiTef(nullptr);
    const auto r = Mostrar([&](TfrmConfirmarCliSiTef& v) {
      // The payment call queued at show time has run and gone back to waiting.
      QCoreApplication::processEvents();
      // The second round handles what the first one queued, so the title is read after the payment
      // call has had its chance to start.
      QCoreApplication::processEvents();
      EXPECT_EQ(v.CaptionTitulo->text(), QStringLiteral("Conectando..."));
      v.actCancelarExecute();
    });
    EXPECT_FALSE(r.has_value());
    EXPECT_TRUE(G().LlamadasDe(QStringLiteral("Inicia")).isEmpty());
    // The missing PIN pad is logged only when there is a connector to ask; the log is emptied
    // after each round so that the counts do not add up.
    EXPECT_EQ(Log().filter(QStringLiteral("CliSiTef: sin PinPad presente")).size(), conConector ? 1 : 0);
    m_canal[0]->Limpiar();
  }
}

TEST_F(ConfirmarCliSiTef, LosErroresDeLaLimpiezaYDelInicioSeMuestran) {
  // Both the cleanup and the sale start through this function, so its absence makes each of them
  // fail with its own message. The cleanup's failure does not stop the attempt to start the sale.
  G().Ausentes = {QStringLiteral("IniciaFuncaoSiTefInterativo")};
  Publicar();
  const auto r = Mostrar([&](TfrmConfirmarCliSiTef& v) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return mensajes.size() == 2; }, 5000));
    EXPECT_EQ(v.gsResultPago, QStringLiteral("cancel"));
    EXPECT_TRUE(v.isVisible());
    v.actCancelarExecute();
  });
  EXPECT_FALSE(r.has_value());
  const QString falta = QStringLiteral("IniciaFuncaoSiTefInterativo no dispobible en ") + conector->RutaLibreria;
  ASSERT_EQ(mensajes.size(), 2);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Al anular transacciones pendientes ocurrio el error: ") + falta);
  EXPECT_EQ(mensajes[1].Texto, QStringLiteral("Reintente procesar el pago. Error al iniciar transaccion: ") + falta);
}

TEST_F(ConfirmarCliSiTef, CancelarDuranteElDialogoLoTerminaYDeshaceUnaAprobacionTardia) {
  pedido.Funcion = 0;
  // FinalInterrumpido is what the script returns once the dialogue is interrupted. With 0 the
  // approval arrives after the cancel and must be undone; with -2 there is nothing to undo.
  const struct {
    const char* Caso;
    int FinalInterrumpido;
    bool Deshecha;
  } casos[] = {{"the library still approves", 0, true}, {"the library ends the dialogue", -2, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    // Each round counts calls, answers and modes from zero.
    G().Llamadas.clear();
    G().Respuestas.clear();
    modos.clear();
    TDialogoGuion d = Dialogo({{1, 0, "Inserte la tarjeta"}, {1, 0, "Digite la clave"}, {0, 134, "REF-TARDE"}});
    d.FinalInterrumpido = c.FinalInterrumpido;
    G().Dialogos.insert(2, d);
    // The cashier presses Cancel while the library waits for the PIN.
    G().AlPaso = [&](int Funcion, int Paso) {
      if (Funcion != 2 || Paso != 1) return;
      // The script's callback does not receive the window, so it is looked up among the visible
      // top-level widgets.
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmConfirmarCliSiTef*>(w); f && f->isVisible()) f->actCancelarExecute();
    };
    const auto r = Mostrar();
    EXPECT_FALSE(r.has_value());
    // Three steps are scripted but only two are answered: the second answer carries -1, so the
    // step with REF-TARDE never reaches the window.
    ASSERT_EQ(G().Respuestas.size(), 2);
    EXPECT_EQ(G().Respuestas[1].Continua, -1) << "the step after the cancel ends the dialogue";
    EXPECT_TRUE(G().LlamadasDe(QStringLiteral("Finaliza 1")).isEmpty()) << "nothing is confirmed";
    EXPECT_TRUE(G().LlamadasDe(QStringLiteral("ImprimePOS Aprobado")).isEmpty());
    EXPECT_EQ(G().LlamadasDe(QStringLiteral("Finaliza 0|") + kCupon).size(), c.Deshecha ? 1 : 0);
    EXPECT_EQ(Log().filter(QStringLiteral("Transaccion aprobada despues de cancelar")).size(), c.Deshecha ? 1 : 0);
    EXPECT_EQ(modos, std::vector<int>{7});
    EXPECT_FALSE(bool(conector->OnCliSiTef)) << "the closed window no longer answers the library";
    m_canal[0]->Limpiar();
  }
}
