// The payment entry dialog under the offscreen platform, over the payment fixture's card types
// and plans (data version 11): the quick amounts, the plan's card total and description, the key
// filter of the amount boxes and the keypads, the media offered, OK's checks and question, and
// the Mercado Pago wait windows it runs against pagos-local (approved, refused, left without a
// state). Plus the window factory and a screenshot of cash and card with a plan.
#include "data/globales_textos.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "payments/clover/ucloverconnectorcloud.h"
#include "payments/mercadopago/umercadopago.h"
#include "payments/ui/ufrmconfirmarclover.h"
#include "payments/ui/ufrmconfirmarmp.h"
#include "payments/ui/ufrmconfirmarmppoint.h"
#include "payments/ui/ufrmpagar.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/variables_configuracion.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/modales_prueba.h"
#include "tests/support/pago_prueba.h"
#include "tests/support/pagos_local_prueba.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// Drives the payment dialog with keys and clicks and reads back its texts, amounts, result and
// payment reference. The base fixture keeps one dialog per test, which Mostrar shows again for
// each new total, and records what it sends to the customer display. Two derived fixtures add a
// local payment server and a modal runner: OK opens a wait window, that window talks to the
// server, and its outcome decides whether the dialog closes and with which reference. Provider
// settings are globals and have to be set before Mostrar, as the media offered are worked out when
// the dialog shows.
QString Dos(double Valor) { return CurrencyATexto(2, Currency::DesdeDouble(Valor)); }
// Labels carry the currency symbol and thousands separators, while the amount boxes hold the plain
// two-decimal text that Dos gives.
QString Dinero(double Valor) { return AgregarSimboloMoneda(CurrencyATextoConMiles(2, Currency::DesdeDouble(Valor))); }

// A Clover device as the settings see it, connected and ready or not.
class TCloverPrueba : public TCloverConnector {
public:
  // Both flags are fixed for the object's life; to change the state a test assigns another
  // connector and shows the dialog again.
  TCloverPrueba(bool Conectado, bool Listo) : m_conectado(Conectado), m_listo(Listo) {}
  bool Conectado() const override { return m_conectado; }
  bool Listo() const override { return m_listo; }
  void MostrarTexto(const QString&) override {}
  QString MerchantId() const override { return {}; }
  QString MerchantName() const override { return {}; }
  QString Modelo() const override { return {}; }
  QString Serial() const override { return {}; }
  void Cerrar() override {}

private:
  bool m_conectado, m_listo;
};

// Keeps the dialog, its recorded display calls and the modal runner for one test. The derived
// fixtures call its SetUp first and its TearDown last, so the database and the settings it
// prepares surround theirs.
class Pagar : public EntornoPago {
protected:
  void SetUp() override {
    EntornoPago::SetUp();
    // The device name is a global that would make the dialog offer the Point row, so it is saved,
    // emptied for the test and put back in TearDown.
    m_dispositivo = mpDevice_Name;
    mpDevice_Name.clear();
    // The credit card's 3-instalment plan at 10 %.
    Ejecutar(QStringLiteral("UPDATE Cuotasxcondpago SET rcoeficiente = 1.1 WHERE id = '%1'").arg(kIdCuota3));
  }
  void TearDown() override {
    // The dialog goes before the rest because its callables write into this fixture.
    dialogo.reset();
    modales.reset();
    // Runs after each test of this fixture and of those derived from it: neither the token nor the
    // client secret may appear in any log line, whatever path the test took.
    for (const QString& linea : Log().Textos()) {
      EXPECT_FALSE(linea.contains(kToken)) << linea.toStdString();
      EXPECT_FALSE(linea.contains(kSecreto)) << linea.toStdString();
    }
    mpDevice_Name = m_dispositivo;
    EntornoPago::TearDown();
  }

  // The dialog as the main window keeps it, its display callables recorded, shown for an amount.
  TfrmPagar& Mostrar(double Total) {
    // Built only once per test, as the program reuses it. Later calls therefore also check that
    // nothing from the previous use is left over.
    if (!dialogo) {
      dialogo = std::make_unique<TfrmPagar>();
      dialogo->SetEstadoCustomerDisplay = [this](int m) { modos.push_back(m); };
      dialogo->BroadcastCustomerDisplay = [this](const QString& l) { lugares << l; };
      dialogo->EnviarACustomerDisplay = [this](const QString& a, const QString& b) { visor = {a, b}; };
    }
    // Hiding first makes the next show a real one even if the dialog is still open, and it is the
    // show that works out the amounts and panels from the new total.
    dialogo->hide();
    dialogo->TotalAdeudado = Currency::DesdeDouble(Total);
    dialogo->show();
    dialogo->activateWindow();
    // Shortcuts and focus work only in the active window, so the tests' keys would be lost without
    // this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo.get()));
    Procesar();
    return *dialogo;
  }
  // Replaces a box's text by typing, as the cashier does.
  void Teclear(QLineEdit* Edit, const QString& Texto) {
    // Selecting the whole text makes the first key replace the proposed amount instead of being
    // added to it.
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Texto);
    Procesar();
  }
  // The credit card with its 3-instalment plan, the card chosen with F6.
  void ElegirPlanDeTres(TfrmPagar& v) {
    // Setting the index from code does not emit the signal of a user's choice, so the selection
    // handler is called by hand here and again for the plan.
    v.cbTarjetas->setCurrentIndex(v.cbTarjetas->findText(QStringLiteral("MASTER CREDITO")));
    v.cbTarjetasSelect();
    // A failed ASSERT leaves only this helper; the calling test goes on and its own checks fail
    // too.
    ASSERT_TRUE(v.cbCuotas->isVisibleTo(&v));
    v.cbCuotas->setCurrentIndex(v.cbCuotas->findText(QStringLiteral("3 Cuota(s)")));
    v.cbCuotasSelect();
    Procesar();
  }
  // The texts of the questions and warnings shown so far, mostly to explain a failed check.
  QStringList Mensajes() const {
    QStringList r;
    for (const TSolicitudMensaje& s : mensajes) r << s.Texto;
    return r;
  }

  // Recognisable made-up values: the log check in TearDown searches for exactly these strings.
  static inline const QString kToken = QStringLiteral("TEST-token-mp-7f3a91");
  static inline const QString kSecreto = QStringLiteral("secreto-mp-c0ffee");

  std::unique_ptr<TfrmPagar> dialogo;
  std::unique_ptr<TModalesPrueba> modales;
  std::vector<int> modos;
  QStringList lugares;
  // The two lines last sent to the customer display; each call overwrites the pair.
  std::pair<QString, QString> visor;

private:
  QString m_dispositivo;
};

TEST_F(Pagar, LaFabricaDaElDialogoConSuFormaYSusAcciones) {
  InstalarVentanaPagar();
  std::unique_ptr<QWidget> creada(CrearVentana(QStringLiteral("TfrmPagar")));
  // The factory table is shared by the process, so the entry is withdrawn as soon as the window
  // exists.
  InstalarFabricaVentana(QStringLiteral("TfrmPagar"), {});
  auto* v = qobject_cast<TfrmPagar*>(creada.get());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->objectName(), QStringLiteral("frmPagar"));
  EXPECT_EQ(v->windowTitle(), QStringLiteral("Medios de pago"));
  EXPECT_EQ(v->width(), 732);
  // No amount has been worked out before the first show, so there is nothing yet to confirm.
  EXPECT_FALSE(v->actGrabar->isEnabled()) << "OK waits for the first show";
  const std::pair<QAction*, Qt::Key> teclas[] = {{v->actGrabar, Qt::Key_F10},  {v->actCancelar, Qt::Key_Escape},
                                                 {v->actEfectivo, Qt::Key_F5}, {v->actTarjeta, Qt::Key_F6},
                                                 {v->actMPQR, Qt::Key_F7},     {v->actMPPoint, Qt::Key_F8},
                                                 {v->actClover, Qt::Key_F9}};
  for (const auto& [accion, tecla] : teclas)
    EXPECT_EQ(accion->shortcut(), QKeySequence(tecla)) << accion->objectName().toStdString();
  // The active card types by description, each with its record.
  EXPECT_EQ(v->cbTarjetas->count(), 5);
  EXPECT_EQ(v->cbTarjetas->itemText(0), QStringLiteral("MASTER CREDITO"));
  // The list of records runs parallel to the combo: row 0 is the same card in both. The dialog
  // relies on the index to get from the chosen text to its record.
  EXPECT_EQ(v->ListaCondPago[0].scondpago.ValorO({}), QStringLiteral("MCR"));
  // Two keypads of twelve keys, found by their object names.
  for (int i = 1; i <= 24; ++i)
    EXPECT_NE(v->findChild<QPushButton*>(QStringLiteral("SpeedButton%1").arg(i)), nullptr) << i;
}

TEST_F(Pagar, LosMontosRapidosSiguenAlTotalYSeSumanAlEfectivo) {
  // Rows on both sides of each limit: below 100, from 100 to just under 500, and from 500 on. 750
  // and 5000 show that the last set does not grow further.
  const struct {
    double Total;
    QStringList Captions;
  } casos[] = {{99.99, {"10", "20", "50", "100"}},    {100, {"50", "100", "200", "500"}},
               {499.99, {"50", "100", "200", "500"}}, {500, {"100", "200", "500", "1000"}},
               {750, {"100", "200", "500", "1000"}},  {5000, {"100", "200", "500", "1000"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Total);
    TfrmPagar& v = Mostrar(c.Total);
    QStringList captions;
    for (QPushButton* b : v.btnMonto) captions << b->text();
    EXPECT_EQ(captions, c.Captions);
  }
  // The proposed amount gives way to the first note; the next ones add up.
  TfrmPagar& v = Mostrar(750);
  EXPECT_EQ(v.edtEfectivo->text(), Dos(750));
  // For 750 the buttons are 100, 200, 500 and 1000. The first click replaces the proposed 750 with
  // 100 and the third button adds 500, which gives 600 and a change of 600 - 750 = -150.
  QTest::mouseClick(v.btnMonto[0], Qt::LeftButton);
  QTest::mouseClick(v.btnMonto[2], Qt::LeftButton);
  EXPECT_EQ(v.edtEfectivo->text(), Dos(600));
  EXPECT_EQ(v.lblVuelto->text(), Dinero(-150));
  // The customer display gets the same two figures as the dialog's labels.
  EXPECT_EQ(visor.first, QStringLiteral("TOTAL: ") + Dinero(750));
  EXPECT_EQ(visor.second, QStringLiteral("VUELTO:") + Dinero(-150));
}

TEST_F(Pagar, ElPlanDeLaTarjetaDaSuTotalSuCuotaYElTotalConEfectivo) {
  TfrmPagar& v = Mostrar(1000);
  ElegirPlanDeTres(v);
  // 1000 at the plan's coefficient of 1.1 is 1100, and 1100 / 3 rounds to 366.67 for each
  // instalment.
  EXPECT_EQ(v.edtTarjeta->text(), Dos(1100));
  EXPECT_EQ(v.edtEfectivo->text(), Dos(0));
  EXPECT_EQ(v.lblDescripcionPago->text(),
            QStringLiteral("Total: ") + Dinero(1100) + QStringLiteral(" en 3 Cuota(s) de ") +
                CurrencyATextoConMiles(2, Currency::DesdeDouble(366.67)) + QStringLiteral(" con MASTER CREDITO"));
  EXPECT_EQ(v.lblTotal->text(), Dinero(1100));
  EXPECT_DOUBLE_EQ(v.Coeficiente, 1.1);
  // Mode 3 is what the display gets for the card, the same as with F6 on its own.
  EXPECT_EQ(modos.back(), 3);
  // 200 in cash: the card takes the other 800 with the plan.
  Teclear(v.edtEfectivo, QStringLiteral("200"));
  // The cash is taken off before the interest: (1000 - 200) x 1.1 = 880, and with the 200 in cash
  // the total becomes 1080. Applying the coefficient to the whole total would charge interest on
  // the cash.
  EXPECT_EQ(v.edtTarjeta->text(), Dos(880));
  EXPECT_EQ(v.lblTotal->text(), Dinero(1080));
  EXPECT_EQ(v.lblVuelto->text(), Dinero(0));
  // The media in use are painted red, both box and caption; the ones left at zero keep their usual
  // colour.
  EXPECT_EQ(v.edtTarjeta->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(v.cbTarjetas->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_NE(v.edtMPQR->palette().color(QPalette::Text), QColor(255, 0, 0));
  EXPECT_EQ(v.lblTotalEfectivo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_NE(v.lblMPQR->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // What is paid covers the total with the plan's interest: OK asks nothing.
  QTest::keyClick(v.edtEfectivo, Qt::Key_Return);
  // 1080 is paid against an owed 1000. The 80 more is interest and not an excess, so it must not
  // raise the question about the balance.
  EXPECT_TRUE(mensajes.empty()) << Mensajes().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_EQ(v.ImporteEfectivo, Currency(200));
  EXPECT_EQ(v.ImporteTarjeta, Currency(880));
  EXPECT_EQ(v.cbTarjetas->currentText(), QStringLiteral("MASTER CREDITO"));
  // The next use starts over with the cash.
  TfrmPagar& otra = Mostrar(500);
  EXPECT_EQ(otra.edtEfectivo->text(), Dos(500));
  EXPECT_EQ(otra.edtTarjeta->text(), Dos(0));
  EXPECT_TRUE(otra.lblDescripcionPago->text().isEmpty());
  EXPECT_EQ(otra.lblTotal->text(), Dinero(500));
}

TEST_F(Pagar, LasCajasFiltranSusTeclasYEnterConfirma) {
  // Credentials and device are all set before the show, otherwise the QR and Point boxes would not
  // be offered and could not take the keys.
  mpClient_id = QStringLiteral("cliente-mp-4411");
  mpClient_secret = kSecreto;
  mpDevice_Name = QStringLiteral("PAX_A910__SMARTPOS1234");
  TfrmPagar& v = Mostrar(100);
  // The separator depends on the regional settings, so the expected texts are built with it and
  // not with a fixed character.
  const QString sep = QString(SeparadorDecimal());
  for (QLineEdit* e : {v.edtEfectivo, v.edtMPQR, v.edtMPPoint}) {
    SCOPED_TRACE(e->objectName().toStdString());
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("."));  // into an empty box: "0"
    EXPECT_EQ(e->text(), QStringLiteral("0"));
    QTest::keyClicks(e, QStringLiteral(",5x.a"));  // one separator, letters refused
    // Traced from "0": the comma becomes the separator, 5 is accepted, and x, the second separator
    // and a are dropped.
    EXPECT_EQ(e->text(), QStringLiteral("0") + sep + QStringLiteral("5"));
  }
  // Brings the boxes back to a sum of exactly 100, so Enter confirms without a question.
  Teclear(v.edtEfectivo, QStringLiteral("100"));
  Teclear(v.edtMPQR, QStringLiteral("0"));
  Teclear(v.edtMPPoint, QStringLiteral("0"));
  QTest::keyClick(v.edtEfectivo, Qt::Key_Return);
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_TRUE(lugares.contains(QStringLiteral("Pagar, MPQR Key Press")));
}

TEST_F(Pagar, ElTecladoEscribeEnLaCajaConElFocoPorElMismoFiltro) {
  mpClient_id = QStringLiteral("cliente-mp-4411");
  mpClient_secret = kSecreto;
  TfrmPagar& v = Mostrar(100);
  const QString sep = QString(SeparadorDecimal());
  // SpeedButton1..12 and 13..24 are the same keys: "1"…"9", ".", "0", "<-".
  for (int base : {0, 12}) {
    SCOPED_TRACE(base);
    v.edtMPQR->setFocus();
    v.edtMPQR->clear();
    // The indexes count from zero, so 9 is "." and 11 is "<-". The box goes through "0", "01",
    // then the separator, "25" behind it, one digit deleted and a final 0, which leaves 01 and 20
    // around the separator.
    for (int tecla : {9, 0, 9, 1, 4, 11, 10})  // ".", "1", ".", "2", "5", "<-", "0"
      v.SpeedButtons[base + tecla]->click();   // the second keypad is hidden on a wide screen
    Procesar();
    EXPECT_EQ(v.edtMPQR->text(), QStringLiteral("01") + sep + QStringLiteral("20"));
    EXPECT_EQ(v.edtEfectivo->text(), Dos(100)) << "the box with the focus alone";
  }
}

TEST_F(Pagar, CadaMedioRecibeElTotalYLosDemasCero) {
  mpClient_id = QStringLiteral("cliente-mp-4411");
  mpClient_secret = kSecreto;
  mpDevice_Name = QStringLiteral("PAX_A910__SMARTPOS1234");
  // The dialog offers Clover only with a connector that is both connected and ready.
  AsignarConectorClover(std::make_shared<TCloverPrueba>(true, true));
  TfrmPagar& v = Mostrar(250);
  // F5 comes last on purpose: cash holds the total when the dialog opens, so by then it has to
  // take it back from another medium.
  const struct {
    Qt::Key Tecla;
    QLineEdit* Edit;
    int Modo;
    const char* Lugar;
  } casos[] = {{Qt::Key_F6, v.edtTarjeta, 3, "Pagar, Tarjeta"},
               {Qt::Key_F7, v.edtMPQR, 7, "MPQR"},
               {Qt::Key_F8, v.edtMPPoint, 7, "MPPoint"},
               {Qt::Key_F9, v.edtClover, 7, "Clover"},
               {Qt::Key_F5, v.edtEfectivo, 2, "Pagar, Efectivo"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Lugar);
    // The key goes to the dialog and not to a box, so it is the action's shortcut that moves the
    // total.
    QTest::keyClick(&v, c.Tecla);
    Procesar();
    // The whole total sits in one box at a time; a forgotten zero elsewhere would count it twice
    // when OK adds them up.
    for (QLineEdit* e : {v.edtEfectivo, v.edtTarjeta, v.edtMPQR, v.edtMPPoint, v.edtClover})
      EXPECT_EQ(e->text(), e == c.Edit ? Dos(250) : Dos(0)) << e->objectName().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), c.Edit);
    EXPECT_EQ(modos.back(), c.Modo);
    EXPECT_EQ(lugares.back(), QString::fromLatin1(c.Lugar));
  }
  // A click on a medium's caption chooses it too.
  QTest::mouseClick(v.lblMPQR, Qt::LeftButton);
  EXPECT_EQ(v.edtMPQR->text(), Dos(250));
}

TEST_F(Pagar, LosPanelesSiguenALasCredencialesYAlDispositivo) {
  // QR needs the credentials, Point needs the credentials and a device, and Clover depends on its
  // connector alone. The info line lists only what can be chosen.
  const struct {
    const char* Caso;
    bool Credenciales;
    const char* Dispositivo;
    std::shared_ptr<TCloverConnector> Clover;
    bool QR, Point, ConClover;
    const char* Info;
  } casos[] = {
      {"nothing", false, "", nullptr, false, false, false, "Efectivo (F5) - Tarjeta (F6)"},
      {"QR only", true, "", nullptr, true, false, false, "Efectivo (F5) - Tarjeta (F6) - Mercado Pago QR (F7)"},
      {"device without credentials", false, "PAX_1", nullptr, false, false, false, "Efectivo (F5) - Tarjeta (F6)"},
      {"QR and Point", true, "PAX_1", nullptr, true, true, false,
       "Efectivo (F5) - Tarjeta (F6) - Mercado Pago QR (F7) - Mercado Pago Point (F8)"},
      {"Clover not ready", false, "", std::make_shared<TCloverPrueba>(true, false), false, false, false,
       "Efectivo (F5) - Tarjeta (F6)"},
      {"Clover ready", false, "", std::make_shared<TCloverPrueba>(true, true), false, false, true,
       "Efectivo (F5) - Tarjeta (F6) - Clover (F9)"},
  };
  // Taken from the rows that offer no extra medium. The first row is one of them, so the base
  // height is known before any comparison needs it.
  int altoSinMedios = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    mpClient_id = c.Credenciales ? QStringLiteral("cliente-mp-4411") : QString();
    // A secret made only of spaces has to count as missing.
    mpClient_secret = c.Credenciales ? kSecreto : QStringLiteral("  ");
    mpDevice_Name = QString::fromLatin1(c.Dispositivo);
    AsignarConectorClover(c.Clover);
    // The same dialog is shown again with the new settings, so panels must disappear as well as
    // appear.
    TfrmPagar& v = Mostrar(100);
    EXPECT_EQ(v.pnlMPQR->isVisible(), c.QR);
    EXPECT_EQ(v.pnlMPPoint->isVisible(), c.Point);
    EXPECT_EQ(v.pnlClover->isVisible(), c.ConClover);
    EXPECT_TRUE(v.pnlTarjeta->isVisible());
    EXPECT_EQ(v.lblInfo->text(), QString::fromUtf8(c.Info));
    const int medios = int(c.QR) + int(c.Point) + int(c.ConClover);
    if (medios == 0) altoSinMedios = v.height();
    else EXPECT_GT(v.height(), altoSinMedios) << "each medium's row adds to the height";
  }
}

TEST_F(Pagar, EscYElCierreCancelanConElVisorEnModo7) {
  const struct {
    const char* Caso;
    std::function<void(TfrmPagar&)> Cerrar;
    const char* Lugar;
  } casos[] = {
      {"Esc", [](TfrmPagar& v) { QTest::keyClick(&v, Qt::Key_Escape); }, "Pagar, al Cancelar"},
      {"Cancelar", [](TfrmPagar& v) { QTest::mouseClick(v.btnCancelar, Qt::LeftButton); }, "Pagar, al Cancelar"},
      {"the close button", [](TfrmPagar& v) { v.close(); }, "Pagar, al Cerrar la Ventana"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    TfrmPagar& v = Mostrar(100);
    // Emptied after the show, so that what is found later was sent by the closing and not by the
    // opening.
    lugares.clear();
    c.Cerrar(v);
    Procesar();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), mrCancel);
    EXPECT_EQ(modos.back(), 7);
    EXPECT_TRUE(lugares.contains(QString::fromLatin1(c.Lugar))) << lugares.join(QLatin1Char('|')).toStdString();
  }
}

TEST_F(Pagar, SinTarjetasNoHayPanelDeTarjeta) {
  // Done before Mostrar because the dialog, which reads the card types, is built there.
  Ejecutar(QStringLiteral("UPDATE Tiposcondpago SET bactivo = 'F'"));
  TfrmPagar& v = Mostrar(100);
  EXPECT_FALSE(v.pnlTarjeta->isVisible());
  EXPECT_EQ(v.cbTarjetas->count(), 0);
  // The proposed cash already equals the total, so Enter is enough to finish with OK.
  QTest::keyClick(v.edtEfectivo, Qt::Key_Return);
  EXPECT_EQ(v.result(), mrOk);
}

TEST_F(Pagar, ElSaldoCortoOSobranteSePreguntaComoEfectivo) {
  // With Yes the difference goes to the cash: 99.70 becomes 100, and 60.60 next to 40 on the card
  // becomes 60. With No the dialog stays open and the cash stays at 99.70.
  const struct {
    const char* Caso;
    double Efectivo, Tarjeta;
    bool Pregunta;
    TBoton Respuesta;
    bool Cierra;
    double EfectivoFinal;
  } casos[] = {
      {"0.30 short, Yes", 99.70, 0, true, TBoton::Si, true, 100},
      {"0.30 short, No", 99.70, 0, true, TBoton::No, false, 99.70},
      {"0.60 over, Yes", 60.60, 40, true, TBoton::Si, true, 60},
      {"0.60 short passes", 50, 49.40, false, TBoton::No, true, 50},
      {"exact", 100, 0, false, TBoton::No, true, 100},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    mensajes.clear();
    // Set again in each pass because it answers with that row's button; in the rows without a
    // question it is not called.
    respuesta = [&](const TSolicitudMensaje&) { return c.Respuesta; };
    TfrmPagar& v = Mostrar(100);
    // The debit card has no plan: its amount stands as typed.
    v.cbTarjetas->setCurrentIndex(v.cbTarjetas->findText(QStringLiteral("VISA DEBITO")));
    v.cbTarjetasSelect();
    EXPECT_FALSE(v.cbCuotas->isVisibleTo(&v));
    // The card goes last, so its typed amount overwrites whatever the cash entry put in that box.
    Teclear(v.edtEfectivo, Dos(c.Efectivo));
    Teclear(v.edtTarjeta, Dos(c.Tarjeta));
    v.actGrabar->trigger();
    Procesar();
    // An ASSERT, since the next lines read the first message and would go past the end of an empty
    // list.
    ASSERT_EQ(mensajes.size(), c.Pregunta ? 1u : 0u) << Mensajes().join(QLatin1Char('|')).toStdString();
    if (c.Pregunta) {
      EXPECT_EQ(mensajes[0].Titulo, QStringLiteral("Monto Insuficiente"));
      EXPECT_EQ(mensajes[0].Texto,
                QStringLiteral("La suma de los pagos no es suficiente para la venta, ¿el saldo es efectivo?"));
      EXPECT_EQ(mensajes[0].Botones, TJuegoBotones::SiNo);
    }
    EXPECT_EQ(v.isVisible(), !c.Cierra);
    if (c.Cierra) {
      EXPECT_EQ(v.result(), mrOk);
    }
    // Checked also when the dialog stays open, so the amount is filled in by OK even if the
    // cashier then says No.
    EXPECT_EQ(v.ImporteEfectivo, Currency::DesdeDouble(c.EfectivoFinal));
  }
}

TEST_F(Pagar, UnImporteNegativoOMasDeUnMedioElectronicoNoSeConfirman) {
  mpClient_id = QStringLiteral("cliente-mp-4411");
  mpClient_secret = kSecreto;
  AsignarConectorClover(std::make_shared<TCloverPrueba>(true, true));
  // Counts any modal window that runs. The runner cancels it at once, so a wrong start shows up as
  // a count and not as a hang.
  int ventanas = 0;
  modales = std::make_unique<TModalesPrueba>([&](QDialog&) {
    ++ventanas;
    return mrCancel;
  });
  TfrmPagar& v = Mostrar(100);
  // The boxes take no minus sign from the keys: a negative amount can only be written in.
  v.edtEfectivo->setText(Dos(150));
  // 150 - 50 is still 100, the exact total. The sum gives no reason to object, so only the check
  // on each amount can stop this payment.
  v.edtMPQR->setText(Dos(-50));
  v.actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto,
            QStringLiteral("El monto de efectivo y/o tarjeta no puede ser negativo.\n\rVerifique los datos"));
  EXPECT_TRUE(v.isVisible());

  mensajes.clear();
  // 60 + 40 covers the total exactly and nothing is negative, so the refusal can come only from
  // two electronic media having an amount.
  v.edtEfectivo->setText(Dos(0));
  v.edtMPQR->setText(Dos(60));
  v.edtClover->setText(Dos(40));
  v.actGrabar->trigger();
  ASSERT_EQ(mensajes.size(), 1u);
  EXPECT_EQ(mensajes[0].Texto, QStringLiteral("Solo puede confirmarse un medio de pago electrónico por vez."));
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(ventanas, 0) << "no wait window ran";
  // Without a wait window there is no payment, and so no reference that a sale could be stored
  // with.
  EXPECT_TRUE(v.ReferenciaPago.isEmpty());
}

TEST_F(Pagar, CapturaEfectivoYTarjetaConPlan) {
  mpClient_id = QStringLiteral("cliente-mp-4411");
  mpClient_secret = kSecreto;
  TfrmPagar& v = Mostrar(1000);
  // Replaces the captions after the show, so the picture holds these two texts.
  v.CaptionTitulo->setText(QStringLiteral("¿Confirma realizar pago al comprobante a Juan Pérez?"));
  v.lblVueltoText->setText(QStringLiteral("Saldo"));
  ElegirPlanDeTres(v);
  Teclear(v.edtEfectivo, QStringLiteral("200"));
  EXPECT_EQ(v.edtTarjeta->text(), Dos(880));
  EXPECT_TRUE(GuardarCaptura(v, QStringLiteral("pagar")));
}

// --- The Mercado Pago wait windows, against pagos-local ------------------------------------------

const QString kRutaBusqueda = QStringLiteral("/v1/payments/search.*");

// Points the Mercado Pago globals at the local server and runs the wait windows for real. The
// tests set Guion to act as the cashier and read the window's name, reference and total from the
// fixture, since the window itself belongs to the dialog.
class PagarConMercadoPago : public Pagar {
protected:
  void SetUp() override {
    Pagar::SetUp();
    // The server gets a plain pointer to this clock, so the clock is created first and released
    // last.
    relojPagos = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(relojPagos.get());
    // The addresses, the branch and the point of sale are globals of the process; they are saved
    // here and put back in TearDown.
    m_url = UrlApiMercadoPago;
    m_urlPoint = UrlPointMercadoPago;
    m_sucursal = idSucursal;
    m_pv = idPV;
    // QR and Point have an address each; both must lead to the local server or one flow would
    // leave the machine.
    UrlApiMercadoPago = pagos->Pagos().Url(QStringLiteral("mercadopago"));
    UrlPointMercadoPago = UrlApiMercadoPago;
    AsignarTokenMercadoPago(kToken, QStringLiteral("123456789"));
    idSucursal = 3;
    idPV = 12;
    AsignarURLQRMercadoPago(UrlApiMercadoPago + QStringLiteral("/qr/pv12.png"));
    AsignarEstadoHTTPQRMercadoPago(200);
    AsignarNombreEmpresaMercadoPago(QStringLiteral("Kiosco Sur MP"));
    mpClient_id = QStringLiteral("cliente-mp-4411");
    mpClient_secret = kSecreto;
    mpDevice_Name = QStringLiteral("PAX_A910__SMARTPOS1234");
    // The wait windows run shown; Guion acts on each once it shows, and it is closed with Cancel
    // when it has not closed within 10 s.
    modales = std::make_unique<TModalesPrueba>([this](QDialog& d) {
      ++ventanas;
      // Both Mercado Pago windows derive from this class, so one runner serves them; a test that
      // needs more casts further in its own Guion.
      auto& v = static_cast<TfrmConfirmarPago&>(d);
      // Copied before the script runs, so a window that closes quickly still leaves its data for
      // the checks.
      nombreVentana = v.objectName();
      referencia = v.ReferenciaExterna;
      total = v.lblTotal->text();
      // Shown and active, as a modal window is: the cashier's keys go to it, not to the dialog.
      d.setWindowModality(Qt::ApplicationModal);
      d.show();
      d.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      if (Guion) Guion(v);
      // Processes events while it waits, so that what the window's worker finds can reach it; a
      // stuck window ends as a failed test and not as a hang.
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      return d.result();
    });
  }
  void TearDown() override {
    // The runner goes first, then the server and only then the clock the server points to. The
    // base TearDown runs last, with the globals already restored.
    modales.reset();
    pagos.reset();
    relojPagos.reset();
    AsignarTokenMercadoPago(QString(), QString());
    AsignarURLQRMercadoPago(QString());
    AsignarEstadoHTTPQRMercadoPago(0);
    AsignarNombreEmpresaMercadoPago(QString());
    UrlApiMercadoPago = m_url;
    UrlPointMercadoPago = m_urlPoint;
    idSucursal = m_sucursal;
    idPV = m_pv;
    Pagar::TearDown();
  }
  // Veces is how many requests get this answer. The tests pass 1000000 so that each poll sees the
  // same state however many there are.
  void Encolar(const QByteArray& Metodo, const QString& Patron, const QByteArray& Cuerpo, int Veces = 1) {
    TRespuestaPagos r;
    r.Cuerpo = Cuerpo;
    pagos->Pagos().Encolar(QStringLiteral("mercadopago"), Metodo, Patron, r, Veces);
  }

  // The server is declared after its clock, so even without TearDown it would be destroyed first.
  std::unique_ptr<TRelojProveedores> relojPagos;
  std::unique_ptr<TPagosPrueba> pagos;
  std::function<void(TfrmConfirmarPago&)> Guion;
  int ventanas = 0;
  QString nombreVentana, referencia, total;

private:
  QString m_url, m_urlPoint;
  int m_sucursal = 0, m_pv = 0;
};

TEST_F(PagarConMercadoPago, ElQRAbandonadoOVencidoSegunSuEstado) {
  // An order with no payments; only its status changes from case to case.
  auto Orden = [](const char* Estado) {
    return R"({"elements":[{"id":55,"status":")" + QByteArray(Estado) +
           R"(","status_detail":"","paid_amount":0.00,"payments":[]}],"total":1})";
  };
  const struct {
    const char* Estado;
    bool Visible;  // whether the dialog stays open for another medium
  } casos[] = {{"opened", true}, {"expired", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Estado);
    // The previous pass left nearly all of its 1000000 answers queued; without clearing them the
    // second case would still see the first state.
    pagos->Pagos().Limpiar();
    pagos->Pagos().OlvidarPeticiones();
    Encolar("GET", QStringLiteral("/merchant_orders.*"), Orden(c.Estado), 1000000);
    Guion = [&](TfrmConfirmarPago& w) {
      auto& qr = static_cast<TfrmConfirmarMP&>(w);
      // The outcome depends on the last state the window knows, so Esc has to wait until that
      // state has arrived.
      ASSERT_TRUE(QTest::qWaitFor([&] { return qr.EstadoOrden == QLatin1String(c.Estado); }, 5000));
      QTest::keyClick(&qr, Qt::Key_Escape);
    };
    TfrmPagar& v = Mostrar(300);
    // The dialog is reused, so a reference from the pass before could hide one wrongly set or
    // wrongly kept.
    v.ReferenciaPago.clear();
    QTest::keyClick(&v, Qt::Key_F7);
    v.actGrabar->trigger();
    Procesar();
    EXPECT_EQ(ventanas, 1);
    // An order that is merely open leaves the dialog there for another medium; an expired one
    // closes it with Cancel.
    EXPECT_EQ(v.isVisible(), c.Visible);
    if (!c.Visible) {
      EXPECT_EQ(v.result(), mrCancel);
    }
    EXPECT_TRUE(v.ReferenciaPago.isEmpty());
    ventanas = 0;
  }
}

TEST_F(PagarConMercadoPago, ElQRConfirmadoDaLaReferenciaYCierraConOK) {
  TfrmPagar& v = Mostrar(1000);
  // Splits 1000 into 400 in cash and 600 by QR; the wait window must ask for the 600 only.
  Teclear(v.edtEfectivo, QStringLiteral("400"));
  Teclear(v.edtMPQR, QStringLiteral("600"));
  v.actGrabar->trigger();
  Procesar();
  ASSERT_EQ(ventanas, 1);
  EXPECT_EQ(nombreVentana, QStringLiteral("frmConfirmarMP"));
  EXPECT_EQ(total, Dinero(600));
  // 36 characters are a GUID with its hyphens and without braces.
  EXPECT_EQ(referencia.size(), 36) << "a new reference of its own: " << referencia.toStdString();
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), mrOk);
  EXPECT_FALSE(v.ReferenciaPago.isEmpty());
  EXPECT_EQ(v.ImporteMPQR, Currency(600));
  EXPECT_TRUE(lugares.contains(QStringLiteral("Al Grabar")));
}

TEST_F(PagarConMercadoPago, ElPointSegunComoTermina) {
  const QByteArray rechazado =
      R"({"results":[{"id":7001,"status":"rejected","transaction_amount":500.00}],"paging":{"total":1}})";
  const QByteArray sinPago = R"({"results":[],"paging":{"total":0}})";
  // A refusal closes the dialog with Cancel, while a search that finds no payment leaves it open.
  // The -1 stands for a result that is not checked, as a dialog still open has none to compare.
  const struct {
    const char* Caso;
    QByteArray Busqueda;  // what every search answers; empty: the demo approves
    bool Cancela;         // the cashier gives up once the terminal waits
    bool Visible;
    int Resultado;
    bool ConReferencia;
  } casos[] = {
      {"approved", {}, false, false, mrOk, true},
      {"refused: the dialog closes with Cancel", rechazado, true, false, mrCancel, false},
      {"no state: the dialog stays open", sinPago, true, true, -1, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().Limpiar();
    pagos->Pagos().OlvidarPeticiones();
    ventanas = 0;
    if (!c.Busqueda.isEmpty()) Encolar("GET", kRutaBusqueda, c.Busqueda, 1000000);
    Guion = [&](TfrmConfirmarPago& w) {
      // The approved payment closes its window by itself, so the cashier does nothing.
      if (!c.Cancela) return;
      auto& p = static_cast<TfrmConfirmarMPPoint&>(w);
      // A second search means the first one was already answered, so the window has had that
      // answer to work with before Esc.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return pagos->Pagos().Peticiones(QStringLiteral("mercadopago"), "GET", kRutaBusqueda).size() >= 2; },
          5000));
      // The key must reach the wait window and not the dialog behind it, so it is made active
      // again just before.
      p.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
      QTest::keyClick(&p, Qt::Key_Escape);
    };
    TfrmPagar& v = Mostrar(500);
    v.ReferenciaPago.clear();
    QTest::keyClick(&v, Qt::Key_F8);
    v.actGrabar->trigger();
    Procesar();
    EXPECT_EQ(ventanas, 1);
    EXPECT_EQ(nombreVentana, QStringLiteral("frmConfirmarMPPoint"));
    EXPECT_EQ(v.isVisible(), c.Visible);
    if (c.Resultado >= 0) {
      // Compared only when the dialog has closed.
      EXPECT_EQ(v.result(), c.Resultado);
    }
    EXPECT_EQ(v.ReferenciaPago.isEmpty(), !c.ConReferencia) << v.ReferenciaPago.toStdString();
    if (c.ConReferencia) {
      EXPECT_TRUE(lugares.contains(QStringLiteral("Al Grabar MPPoint")));
    }
  }
}

// --- The Clover wait window, on the cloud connector against pagos-local --------------------------

const QString kTokenClover = QStringLiteral("tok-clover-pagar-41c9");

// Runs the real cloud connector against the local server, with its window in the same kind of
// modal runner as the Mercado Pago fixture. The connector is registered before a test calls
// Mostrar, because the dialog offers Clover only if it finds one ready.
class PagarConClover : public Pagar {
protected:
  void SetUp() override {
    Pagar::SetUp();
    relojPagos = std::make_unique<TRelojProveedores>();
    pagos = std::make_unique<TPagosPrueba>(relojPagos.get());
    m_sandbox = CloverUrlSandbox;
    m_produccion = CloverUrlProduccion;
    // The sandbox and the production address both lead to the local server, so no setting can send
    // a test's sale elsewhere.
    CloverUrlSandbox = pagos->Pagos().Url(QStringLiteral("clover"));
    CloverUrlProduccion = CloverUrlSandbox;
    conector = std::make_shared<TCloverCloudConnectorReal>(QStringLiteral("d3m0-flex-0001"),
                                                           QStringLiteral("Mostrova Desktop"), kTokenClover);
    // The base address comes before Initialize so that the connector's first contact already goes
    // to the local server.
    conector->EstablecerUrlBase(CloverUrlSandbox);
    conector->Initialize();
    AsignarConectorClover(conector);
    modales = std::make_unique<TModalesPrueba>([this](QDialog& d) {
      ++ventanas;
      // This window is not cast to the Mercado Pago base type: it has its own class and its own
      // result text, kept below for the checks.
      auto& v = static_cast<TfrmConfirmarClover&>(d);
      d.setWindowModality(Qt::ApplicationModal);
      d.show();
      d.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      if (Guion) Guion(v);
      if (!QTest::qWaitFor([&] { return !d.isVisible(); }, 10000)) {
        ADD_FAILURE() << "the window did not close";
        v.Decidir(mrCancel);
      }
      estado = v.gsResultPago;
      return d.result();
    });
  }
  void TearDown() override {
    modales.reset();
    // The global hold and the fixture's own are both released before the server is, so the fixture
    // keeps no connector to an address that has stopped answering.
    AsignarConectorClover(nullptr);
    conector.reset();
    // Read after the fixture has let go of the connector, so lines logged while it is released are
    // searched for the token too.
    for (const QString& linea : Log().Textos()) EXPECT_FALSE(linea.contains(kTokenClover)) << linea.toStdString();
    pagos.reset();
    relojPagos.reset();
    CloverUrlSandbox = m_sandbox;
    CloverUrlProduccion = m_produccion;
    Pagar::TearDown();
  }
  // The requests the server received for Clover alone, filtered by method and path.
  QList<TPeticionPagos> Peticiones(const QByteArray& Metodo, const QString& Patron) const {
    return pagos->Pagos().Peticiones(QStringLiteral("clover"), Metodo, Patron);
  }

  std::unique_ptr<TRelojProveedores> relojPagos;
  std::unique_ptr<TPagosPrueba> pagos;
  std::shared_ptr<TCloverCloudConnectorReal> conector;
  std::function<void(TfrmConfirmarClover&)> Guion;
  int ventanas = 0;
  QString estado;

private:
  QString m_sandbox, m_produccion;
};

TEST_F(PagarConClover, ElPagoAprobadoDaElIdDelProveedorYCierraConOK) {
  TfrmPagar& v = Mostrar(800);
  ASSERT_TRUE(v.pnlClover->isVisible()) << "a ready connector offers Clover";
  // 300 in cash and 500 by Clover make up the 800, so OK has no balance to ask about.
  Teclear(v.edtEfectivo, QStringLiteral("300"));
  Teclear(v.edtClover, QStringLiteral("500"));
  v.actGrabar->trigger();
  Procesar();
  ASSERT_EQ(ventanas, 1);
  EXPECT_EQ(estado, QStringLiteral("approved"));
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), mrOk);
  // The reference is the id the server gave, not the one the dialog sent; each test has a new
  // server, so its numbering starts at 1.
  EXPECT_EQ(v.ReferenciaPago, QStringLiteral("CLV00000001"));
  EXPECT_EQ(v.ImporteClover, Currency(500));
  EXPECT_TRUE(lugares.contains(QStringLiteral("Al Grabar Clover")));
  // The sale went for the Clover amount, under a new reference without hyphens.
  const QList<TPeticionPagos> creadas = Peticiones("POST", QStringLiteral("/connect/v1/payments"));
  ASSERT_EQ(creadas.size(), 1);
  // The amount travels in cents: 500.00 becomes 50000.
  EXPECT_TRUE(creadas[0].Cuerpo.contains(R"("amount":50000)")) << creadas[0].Cuerpo.toStdString();
  // 32 hexadecimal digits are a GUID without its hyphens. The search in the raw body also proves
  // that the field is sent as a string.
  const QRegularExpression referencia(QStringLiteral(R"("externalPaymentId":"[0-9a-fA-F]{32}")"));
  EXPECT_TRUE(referencia.match(QString::fromUtf8(creadas[0].Cuerpo)).hasMatch()) << creadas[0].Cuerpo.toStdString();
}

TEST_F(PagarConClover, UnPagoCanceladoCierraElDialogoConCancel) {
  const struct {
    const char* Caso;
    bool Cajero;  // the cashier cancels on the window; otherwise the terminal does
  } casos[] = {{"the terminal cancels", false}, {"the cashier cancels before any answer", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Caso);
    pagos->Pagos().Limpiar();
    pagos->Pagos().OlvidarPeticiones();
    TRespuestaPagos r;
    // For the cashier's case the answer is a delayed "PENDING", which leaves time to press Cancel.
    // In the other case the terminal itself answers with "CANCEL".
    if (c.Cajero) {
      r.Cuerpo = R"({"id":"P1","status":"PENDING"})";
      r.DemoraMs = 200;
    } else {
      r.Cuerpo = R"({"payment":{"id":"P2","result":"CANCEL"}})";
    }
    pagos->Pagos().Encolar(QStringLiteral("clover"), "POST", QStringLiteral("/connect/v1/payments"), r);
    Guion = [&](TfrmConfirmarClover& w) {
      if (!c.Cajero) return;
      // Cancelling only after the server has the request makes this the case of a sale already
      // sent but not answered.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !Peticiones("POST", QStringLiteral("/connect/v1/payments")).isEmpty(); },
                                  10000));
      w.Footer->Cancelar->click();
    };
    TfrmPagar& v = Mostrar(400);
    v.ReferenciaPago.clear();
    QTest::keyClick(&v, Qt::Key_F9);
    v.actGrabar->trigger();
    Procesar();
    EXPECT_EQ(ventanas, 1);
    // The two ways of cancelling need not leave the same text; what matters is that there is a
    // final state and that it is not an approval.
    EXPECT_FALSE(estado.isEmpty());
    EXPECT_NE(estado, QStringLiteral("approved"));
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), mrCancel);
    // An empty reference tells the caller that nothing was charged through Clover.
    EXPECT_TRUE(v.ReferenciaPago.isEmpty());
    ventanas = 0;
  }
}

}  // namespace
