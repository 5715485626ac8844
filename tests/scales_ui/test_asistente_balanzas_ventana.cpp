// The scale set-up assistant's window, offscreen: the model cards and the page flow, the greyed
// connection pictures, back and manual, the tests against a scripted scale on a pseudo-terminal,
// the port list and its watcher, and the network scan of a 127.0.0.x "network".
#include "data/ganchos.h"
#include "data/globales_utilidades.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uventanas.h"
#include "platform/upuertoserie.h"
#include "scales/uBalanzaKretz.h"
#include "scales/udescubrimientobalanzas.h"
#include "scales/utransportebalanza.h"
#include "scales/ui/uWizBalanzas.h"
#include "scales/ui/uinstalar_asistente_balanzas.h"
#include "tests/support/capturas_prueba.h"
#include "tests/support/dispositivo_balanza_prueba.h"
#include "tests/support/entorno.h"
#include "tests/support/pty_prueba.h"
#include "tests/support/textos_gtest.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <mutex>

namespace {

// Opens the assistant with its outside world replaced: the serial port list, the message boxes,
// and in some tests the local address and the scale's TCP port. These hooks are global and two of
// them capture the fixture, so TearDown clears them before the base fixture goes. Ports must be
// set before Abrir to be in the first listing; a later PonerPuertos acts as plugging a device in.
class AsistenteBalanzasVentana : public EntornoDatos {
protected:
  void SetUp() override {
    EntornoDatos::SetUp();
    InstalarFuentePuertosSerie([this] {
      // The list is copied out under the lock because the port watcher may ask for it while a test
      // is replacing it.
      std::lock_guard<std::mutex> l(Mutex);
      return Puertos;
    });
    // Records the text and answers Ok at once, so no message box waits for an operator.
    InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
      Mensajes << s.Texto;
      return TBoton::Ok;
    });
  }
  void TearDown() override {
    InstalarFuentePuertosSerie({});
    InstalarGanchoMensaje({});
    balanzas::InstalarFuenteIPLocal({});
    // PuertosBalanza hands out a reference to shared state, so a port set by one test has to be
    // put back to the defaults here.
    PuertosBalanza() = TPuertosBalanza{};
    EntornoDatos::TearDown();
  }
  void PonerPuertos(std::vector<TPuertoSerieEquipo> l) {
    std::lock_guard<std::mutex> g(Mutex);
    Puertos = std::move(l);
  }
  std::unique_ptr<TfrmWizBalanzas> Abrir() {
    auto w = std::make_unique<TfrmWizBalanzas>();
    // The short waits are set before the window is shown, so whatever starts with it already runs
    // with them.
    w->Asistente.Tiempos = TTiemposAsistente::Cortos();
    w->show();
    QCoreApplication::processEvents();
    return w;
  }
  // A click on the model's card (its maker label), as the operator chooses it.
  static void ElegirModelo(TfrmWizBalanzas& w, const QString& Modelo) {
    // Matches the label's text exactly and clicks the label itself, so this also checks that a
    // click on a child label counts as a click on the card.
    for (QLabel* l : w.sbBalanzas->findChildren<QLabel*>())
      if (l->text() == Modelo) {
        QTest::mouseClick(l, Qt::LeftButton);
        return;
      }
    // A non-fatal failure: the test goes on, and its later page checks will probably fail as well.
    ADD_FAILURE() << "sin tarjeta " << Modelo.toStdString();
  }
  static void Clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

  std::mutex Mutex;
  std::vector<TPuertoSerieEquipo> Puertos;
  QStringList Mensajes;
};

TEST_F(AsistenteBalanzasVentana, LasTarjetasDeModelosEnOrdenYLaCaptura) {
  auto w = Abrir();
  EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Asistente de Configuración de Balanzas"));
  EXPECT_EQ(w->Header->Texto(), QStringLiteral("Asistente de Balanzas"));
  EXPECT_EQ(w->PaginaActual(), w->tsPaso1);
  // The first page has nothing to go back to, so the back button starts disabled.
  EXPECT_FALSE(w->btnPopup->isEnabled());
  EXPECT_TRUE(w->Footer->Guardar->isVisible());
  EXPECT_EQ(w->Footer->Guardar->text(), QStringLiteral("OK"));
  EXPECT_FALSE(w->Footer->Cancelar->isVisible());
  EXPECT_FALSE(w->Footer->Eliminar->isVisible());
  // Eight cards of 100 pixels stacked from the top, each with its own picture.
  QStringList tarjetas;
  // Starts below zero so that a first card at y = 0 passes the strict comparison; after that each
  // card must lie lower than the one before.
  int y = -1;
  for (int i = 0; i < 8; ++i) {
    auto* t = w->sbBalanzas->widget()->findChild<QWidget*>(QStringLiteral("Tarjeta") + QString::number(i));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->height(), 100);
    EXPECT_GT(t->y(), y);
    y = t->y();
    const auto etiquetas = t->findChildren<QLabel*>();
    QStringList textos;
    // A label without text must be the picture. The others are joined in child order, so maker and
    // model read as "Kretz Aura Eco".
    for (QLabel* l : etiquetas)
      if (!l->text().isEmpty()) textos << l->text();
      else EXPECT_FALSE(l->pixmap().isNull()) << l->objectName().toStdString();
    tarjetas << textos.join(QLatin1Char(' '));
  }
  EXPECT_EQ(tarjetas, (QStringList{"Kretz Aura Eco", "Kretz Elite", "Kretz Novel Eco 2", "Kretz Report NX", "Kretz Report TV",
                                   "Systel Croma o Clipse", "Systel Cuora Max", "Systel Cuora Neo"}));
  for (const char* r : {"IMGUSBCOM", "IMGETHERNET", "KRETZAURAECOMANUAL", "SYSTELCUORANEOMANUAL"})
    EXPECT_FALSE(ImagenRecursoBalanza(QLatin1String(r), 200).isNull()) << r;
  EXPECT_TRUE(GuardarCaptura(*w, QStringLiteral("asistente_balanzas")));
  // OK, Esc and F10 close it; nothing is stored.
  w->actOK->trigger();
  // The action sets the dialog's result directly; no modal loop is needed to read it.
  EXPECT_EQ(w->result(), mrOk);
}

TEST_F(AsistenteBalanzasVentana, EliteSoloParaLineaDeCajasYSoloPorPuertoSerie) {
  auto w = Abrir();
  ElegirModelo(*w, QStringLiteral("Elite"));
  EXPECT_EQ(w->PaginaActual(), w->tsPaso2);
  EXPECT_EQ(w->Header->Texto(), QStringLiteral("Kretz Elite"));
  // The chosen model decides which uses are offered: Elite leaves the product upload disabled and
  // the checkout line enabled.
  EXPECT_FALSE(w->btnEnviarPLUs->isEnabled());
  EXPECT_TRUE(w->btnLineaDeCajas->isEnabled());
  Clic(w->btnLineaDeCajas);
  // Choosing one use sets its flag and leaves the other false, and that choice then decides which
  // connections are greyed.
  EXPECT_TRUE(w->ParaLineaDeCajas);
  EXPECT_FALSE(w->ParaEnviarPLUs);
  EXPECT_EQ(w->PaginaActual(), w->tsPaso3);
  EXPECT_FALSE(w->imgCOM->Gris());
  EXPECT_TRUE(w->imgLAN->Gris());
  // A greyed picture must ignore the click, so the page has to stay the same here; the same
  // gesture on the serial picture below does move on.
  Clic(w->imgLAN);
  EXPECT_EQ(w->PaginaActual(), w->tsPaso3);
  Clic(w->imgCOM);
  EXPECT_EQ(w->PaginaActual(), w->tsCOM);
}

TEST_F(AsistenteBalanzasVentana, ReportTVParaPLUsSoloPorRed) {
  auto w = Abrir();
  ElegirModelo(*w, QStringLiteral("Report TV"));
  EXPECT_FALSE(w->btnLineaDeCajas->isEnabled());
  Clic(w->btnEnviarPLUs);
  EXPECT_TRUE(w->ParaEnviarPLUs);
  EXPECT_FALSE(w->ParaLineaDeCajas);
  // The reverse of the Elite case: serial is greyed together with its caption, and the network
  // picture leads on.
  EXPECT_TRUE(w->imgCOM->Gris());
  EXPECT_FALSE(w->lblCOM->isEnabled());
  EXPECT_FALSE(w->imgLAN->Gris());
  Clic(w->imgCOM);
  EXPECT_EQ(w->PaginaActual(), w->tsPaso3);
  Clic(w->imgLAN);
  EXPECT_EQ(w->PaginaActual(), w->tsLAN);
}

TEST_F(AsistenteBalanzasVentana, AtrasYManualDesdeCadaPagina) {
  auto w = Abrir();
  ElegirModelo(*w, QStringLiteral("Cuora Max"));
  Clic(w->btnEnviarPLUs);
  // Pairs a page with the page its back button must reach. The serial and the network page both
  // return to the connection choice, tsPaso3.
  struct Caso {
    QWidget* Pagina;
    QWidget* Atras;
  };
  const Caso casos[] = {{w->tsPaso2, w->tsPaso1}, {w->tsPaso3, w->tsPaso2}, {w->tsCOM, w->tsPaso3}, {w->tsLAN, w->tsPaso3}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.Pagina->objectName().toStdString());
    // Jumps straight to the page, so a case does not depend on where the previous one ended. The
    // model stays Cuora Max from the top of the test, and that selects the manual's picture.
    w->MostrarPagina(c.Pagina);
    EXPECT_TRUE(w->btnPopup->isEnabled());
    // The manual opens from there and goes back there, by either header button.
    Clic(w->btnPopup1);
    EXPECT_EQ(w->PaginaActual(), w->tsManual);
    EXPECT_EQ(w->imgManual->property("Recurso").toString(), QStringLiteral("SYSTELCUORAMAXMANUAL"));
    EXPECT_FALSE(w->imgManual->pixmap().isNull());
    Clic(w->btnPopup1);
    EXPECT_EQ(w->PaginaActual(), c.Pagina);
    Clic(w->btnPopup1);
    // With the manual open, the back button only closes it and returns to the page it was opened
    // from. It takes another press, below, to step back a page.
    Clic(w->btnPopup);
    EXPECT_EQ(w->PaginaActual(), c.Pagina);
    Clic(w->btnPopup);
    EXPECT_EQ(w->PaginaActual(), c.Atras);
  }
  // The model cards stay where they are.
  w->MostrarPagina(w->tsPaso1);
  EXPECT_FALSE(w->btnPopup->isEnabled());
  // Calls the handler directly because a click would not get through the disabled button; the
  // handler itself must also stay on the first page.
  w->btnPopupClick();
  EXPECT_EQ(w->PaginaActual(), w->tsPaso1);
}

TEST_F(AsistenteBalanzasVentana, LasPruebasSinFilaElegidaPidenUnaBalanza) {
  auto w = Abrir();
  // The port list is empty here, so neither test has a selected row to work with.
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 0);
  w->btnProbarCOMClick();
  w->btnProbarLANClick();
  EXPECT_EQ(Mensajes, (QStringList{"Por favor seleccione una balanza.", "Por favor seleccione una balanza."}));
  // The progress label is still hidden, which shows that the check comes before the test is
  // started.
  EXPECT_FALSE(w->lblProbandoCOM->isVisible());
}

TEST_F(AsistenteBalanzasVentana, LaPruebaSerieMuestraElResultadoDeLaBalanza) {
  // One terminal's scale never answers, the other's sends its weight without being asked.
  TPtyPrueba muda, continua;
  ASSERT_TRUE(muda.Valido() && continua.Valido());
  // Declared after the terminals, so they are destroyed first, while the master ends they serve
  // still exist.
  TDispositivoBalanzaPrueba nada, pesa;
  nada.AtenderPty(muda.Maestro());
  pesa.Continuo(QByteArrayLiteral("1.235 kg\r"));
  pesa.AtenderPty(continua.Maestro());
  PonerPuertos({{muda.Nombre(), QStringLiteral("Muda"), {}}, {continua.Nombre(), QStringLiteral("Continua"), {}}});
  auto w = Abrir();
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);
  // The first port is selected without any action by the operator, so the first test below uses
  // the silent scale.
  EXPECT_TRUE(w->ListView1->topLevelItem(0)->isSelected());
  EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), muda.Nombre());

  // A silent Aura Eco asked for the product upload's hello.
  ElegirModelo(*w, QStringLiteral("Aura Eco"));
  Clic(w->btnEnviarPLUs);
  Clic(w->imgCOM);
  // The handler returns when the test has finished, so the label can be read straight away.
  w->btnProbarCOMClick();
  EXPECT_TRUE(w->lblProbandoCOM->isVisible());
  EXPECT_EQ(w->lblProbandoCOM->text(), QStringLiteral("La comunicacion con la balanza no funciono. Prueba a velocidad 9600"));
  // The button must be usable again after a failed attempt.
  EXPECT_TRUE(w->btnProbarCOM->isEnabled());

  // The checkout's weight from the scale that sends it all the time.
  w->MostrarPagina(w->tsPaso2);
  Clic(w->btnLineaDeCajas);
  Clic(w->imgCOM);
  // Rows keep the order of the port source, so row 1 is the scale that keeps sending.
  w->ListView1->setCurrentItem(w->ListView1->topLevelItem(1));
  w->btnProbarCOMClick();
  // The reading 1.235 is shown with four decimals and the locale's separator: "1.2350" or
  // "1,2350".
  EXPECT_EQ(w->lblProbandoCOM->text(), QStringLiteral("Balanza conectada, se recibio el pesaje: 1") + QLocale().decimalPoint() +
                                           QStringLiteral("2350 - Envio de pesaje continuo"));
}

TEST_F(AsistenteBalanzasVentana, UnPuertoEnchufadoConLaVentanaAbiertaQuedaElegido) {
  PonerPuertos({{QStringLiteral("/dev/ttyS0"), {}, {}}});
  auto w = Abrir();
  w->MostrarPagina(w->tsCOM);
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
  // The old port stays in the list, so the window has to find out which entry is new in order to
  // select it.
  PonerPuertos({{QStringLiteral("/dev/ttyS0"), {}, {}}, {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB"), {}}});
  // The watcher polls once a second and relists through a queued call.
  for (int i = 0; i < 400 && w->ListView1->topLevelItemCount() < 2; ++i) QTest::qWait(10);  // bounds a failure only
  // QTest::qWait runs the event loop that delivers the queued relist; a plain sleep would leave
  // the list at one row. The wait is bounded at about 400 x 10 ms = 4 s.
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 2);
  QTreeWidgetItem* nuevo = w->ListView1->topLevelItem(1);
  EXPECT_EQ(nuevo->text(0), QStringLiteral("/dev/ttyUSB0"));
  // The second column joins the description and the device name, while the first keeps the bare
  // name.
  EXPECT_EQ(nuevo->text(1), QStringLiteral("USB (/dev/ttyUSB0)"));
  EXPECT_TRUE(nuevo->isSelected());
  EXPECT_EQ(w->ListView1->currentItem(), nuevo);
  // While the watcher is at work the page shows the progress bar instead of a search button.
  EXPECT_FALSE(w->btnBuscarCOM->isVisible());
  EXPECT_TRUE(w->pbCOM->isVisible());
}

TEST_F(AsistenteBalanzasVentana, LaBusquedaEnRedListaLaBalanzaYSePruebaDesdeLaLista) {
  TDispositivoBalanzaPrueba balanza;
  const QByteArray saludo = TramaKretz(QByteArrayLiteral("C010001"));
  // The scale answers the greeting frame with the same frame, which the connection test at the end
  // accepts as success.
  balanza.Regla(saludo, saludo);
  // The listener returns the port it got, and the scan and the later test are pointed at it
  // through the shared port table. Zero or less would mean that nothing is listening, hence the
  // check below.
  PuertosBalanza().Kretz = balanza.EscucharTCP(QStringLiteral("127.0.0.5"));
  ASSERT_GT(PuertosBalanza().Kretz, 0);
  balanzas::InstalarFuenteIPLocal([] { return QStringLiteral("127.0.0.9"); });
  auto w = Abrir();
  ElegirModelo(*w, QStringLiteral("Report NX"));
  Clic(w->btnEnviarPLUs);
  Clic(w->imgLAN);
  Clic(w->btnBuscarTCP);
  // The button is disabled for the length of the scan, so its coming back is the sign that the
  // scan is over. The loop below waits for that, up to about 3000 x 10 ms = 30 s.
  EXPECT_FALSE(w->btnBuscarTCP->isEnabled());
  for (int i = 0; i < 3000 && !w->btnBuscarTCP->isEnabled(); ++i) QTest::qWait(10);  // bounds a failure only
  ASSERT_TRUE(w->btnBuscarTCP->isEnabled());
  // Of the 254 addresses tried, the one with a listener on that port is listed.
  ASSERT_EQ(w->lbNuevos->topLevelItemCount(), 1);
  EXPECT_EQ(w->lbNuevos->topLevelItem(0)->text(0), QStringLiteral("127.0.0.5"));
  EXPECT_EQ(w->lbNuevos->topLevelItem(0)->text(1), QStringLiteral("Online"));
  EXPECT_EQ(w->lblNuevos->text(), QStringLiteral("254/254"));
  EXPECT_EQ(w->lblNuevos1->text(), QStringLiteral("Dispositivos descubiertos: (127.0.0.X)"));
  EXPECT_FALSE(w->pbLAN->isVisible());
  // The network test takes its address from the selected row, so the row is chosen before the
  // handler is called.
  w->lbNuevos->setCurrentItem(w->lbNuevos->topLevelItem(0));
  w->btnProbarLANClick();
  EXPECT_EQ(w->lblProbandoLAN->text(), QStringLiteral("Balanza conectada. Se realizo el envio correctamente."));
}

TEST_F(AsistenteBalanzasVentana, CerrarConLaBusquedaEnMarchaEsperaASusSondas) {
  balanzas::InstalarFuenteIPLocal([] { return QStringLiteral("127.0.0.9"); });
  PuertosBalanza().Kretz = 1;  // nothing listens there on loopback
  auto w = Abrir();
  w->MostrarPagina(w->tsLAN);
  w->btnBuscarTCPClick();
  // QPointer turns null by itself when the object is deleted, so it can be asked about the search
  // after the window is gone.
  QPointer<balanzas::TPINGStarterThread> b = w->BusquedaLAN();
  ASSERT_TRUE(b);
  // Destroys the window with the scan just started. The search object must already be deleted when
  // the destructor returns, not left to a later event.
  w.reset();
  EXPECT_TRUE(b.isNull());
}

TEST_F(AsistenteBalanzasVentana, ElInstaladorDaLaVentanaALosComandos) {
  // The installer registers the window under the name the commands ask for, which is checked by
  // building one through that name.
  InstalarAsistenteBalanzas();
  EXPECT_TRUE(HayFabricaVentana(QStringLiteral("TfrmWizBalanzas")));
  // The caller owns the window it is given, so the unique_ptr deletes it.
  std::unique_ptr<QWidget> v(CrearVentana(QStringLiteral("TfrmWizBalanzas")));
  EXPECT_TRUE(dynamic_cast<TfrmWizBalanzas*>(v.get()));
  // This fixture's TearDown does not clear window factories, so the test removes its own.
  InstalarFabricaVentana(QStringLiteral("TfrmWizBalanzas"), {});
}

}  // namespace
