// The settings window's save through the window (its result, the customer display and the
// refresh, also after a trapped error) and the commands not covered beside the controls.

#include "settings/ui/uConfig.h"
#include "platform/upuertoserie.h"

#include "kit/MostrovaLite.h"
#include "platform/sqlbd_pruebas.h"
#include "tests/support/config_prueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// Reports a live connection that is not ready, the pair of answers behind the label text "Activo
// NO esta listo". The text getters return empty strings, so nothing else reaches the window from
// here.
class TCloverListo : public TCloverConnector {
public:
  bool Conectado() const override { return true; }
  bool Listo() const override { return false; }
  void MostrarTexto(const QString&) override {}
  QString MerchantId() const override { return {}; }
  QString MerchantName() const override { return {}; }
  QString Modelo() const override { return {}; }
  QString Serial() const override { return {}; }
  void Cerrar() override {}
};

// The three lists are parallel: one index picks the terminal, its external id and its point of
// sale id, with kNinguna at index 0. Index 2 therefore means PAX2, EXT2 and 22.
class TPointPlusModos : public TMercadoPagoPointPlus {
public:
  bool ObtenerTerminales(QStringList& T, QStringList& E, QStringList& P) override {
    T = {kNinguna, QStringLiteral("PAX1"), QStringLiteral("PAX2")};
    E = {kNinguna, QStringLiteral("EXT1"), QStringLiteral("EXT2")};
    P = {kNinguna, QStringLiteral("11"), QStringLiteral("22")};
    return true;
  }
  // The call is recorded before Exito is looked at, so failed attempts also end up in Llamadas.
  // The error text is written on failure alone.
  bool CambiarModoOperacion(const QString& t, const QString& m, QString& e) override {
    Llamadas << t + QLatin1Char('/') + m;
    if (!Exito) e = Error;
    return Exito;
  }
  bool Reembolsar(const QString&, double, QString&) override { return false; }
  QStringList Llamadas;
  bool Exito = true;
  QString Error;
};

class TUnicobrosFalso : public TUnicobros {
public:
  bool ObtenerDispositivos(QStringList& d) override {
    d = {kNinguna, QStringLiteral("U1")};
    return true;
  }
  bool EstaConfigurado(const QString&, const QString&) override { return true; }
};

// Fixes the serial ports and the screen data, so the window does not depend on the machine running
// the tests, and counts what the window sends out through its links.
class ConfigComandos : public EntornoConfig {
protected:
  void SetUp() override {
    EntornoConfig::SetUp();
    InstalarFuentePuertosSerie([] { return std::vector<TPuertoSerieEquipo>{{QStringLiteral("/dev/ttyS0"), {}, {}}}; });
    InstalarFuentePantalla([] { return TDatosPantalla{96, 1}; });
  }
  // The fixed sources are global, so they are replaced with empty ones before the base fixture is
  // torn down; otherwise they would carry over into the next test.
  void TearDown() override {
    InstalarFuentePuertosSerie({});
    InstalarFuentePantalla({});
    EntornoConfig::TearDown();
  }
  // The links are set before FormShow so that calls made while opening would be counted too. They
  // capture the fixture, so the returned window must not outlive the test. The combo offers 1 and
  // 3; a later test relies on 2 being absent.
  std::unique_ptr<TfrmConfig> Abrir() {
    auto w = std::make_unique<TfrmConfig>();
    w->cbPuntosVenta->addItems({QStringLiteral("1"), QStringLiteral("3")});
    w->Enlaces.BroadcastCustomerDisplay = [this](const QString& o) { Origenes << o; };
    w->Enlaces.RecrearSelectorMesas = [this] { ++Selectores; };
    w->Enlaces.SetButtonSize = [this](double f) { Tamanos << f; };
    w->FormShow();
    return w;
  }
  QStringList Origenes;
  int Selectores = 0;
  QList<double> Tamanos;
};

TEST_F(ConfigComandos, GrabarCierraConOkAvisaALaPantallaYRefresca) {
  PanelButtonSize = 1;
  auto w = Abrir();
  // Cleared after opening, so the check below proves that changing the spin box sets the flag.
  w->MesasModificadas = false;
  w->seDiasPedidosALimpiar->setValue(30);
  EXPECT_TRUE(w->MesasModificadas);
  w->findChild<QDoubleSpinBox*>(QStringLiteral("sedButtonSize"))->setValue(1.5);
  w->actGrabar->trigger();
  EXPECT_EQ(w->result(), mrOk);
  EXPECT_EQ(Origenes, QStringList{QStringLiteral("Al cambiar la Configuración")});
  EXPECT_EQ(Selectores, 1);
  // Exactly one entry: opening the window must not send a size, and the save sends the new 1.5
  // once.
  EXPECT_EQ(Tamanos, QList<double>{1.5});
  EXPECT_EQ(DiasPedidosALimpiar, 30);
}

TEST_F(ConfigComandos, UnErrorAtrapadoDejaLaVentanaAbiertaYRefrescaIgual) {
  auto w = Abrir();
  w->MesasModificadas = false;
  w->seLimiteDePesoBalanza->setValue(25);
  ASSERT_TRUE(w->MesasModificadas);
  // Armed after the window is open, so the failure hits the save and not the loading, and disarmed
  // right after it so the second save below runs without it.
  PruebasSQL::ArmarFalloEscritura(1);
  w->actGrabar->trigger();
  PruebasSQL::DesarmarFalloEscritura();
  EXPECT_NE(w->result(), mrOk);
  // The trapped error skips the notice to the customer display, yet the selector and the button
  // size are still refreshed once each.
  EXPECT_TRUE(Origenes.isEmpty());
  EXPECT_EQ(Selectores, 1);
  EXPECT_EQ(Tamanos.size(), 1);
  // This has to be an ASSERT, because back() on an empty list is undefined.
  ASSERT_FALSE(Modal.Mensajes.empty());
  EXPECT_TRUE(Modal.Mensajes.back().Texto.startsWith(QStringLiteral("No se puede guardar la configuracion. Error: ")));

  // An early end refreshes nothing.
  Selectores = 0;
  Tamanos.clear();
  // Point of sale 2 exists in the combo alone, so the save stops at its validation, before the
  // refresh that the trapped error still reached.
  w->cbPuntosVenta->addItem(QStringLiteral("2"));
  w->cbPuntosVenta->setCurrentText(QStringLiteral("2"));
  w->actGrabar->trigger();
  EXPECT_EQ(Selectores, 0);
  EXPECT_TRUE(Tamanos.isEmpty());
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("El punto de venta seleccionado no está activo.")));
}

TEST_F(ConfigComandos, CloverConHostEsperaSeisSegundosDelReloj) {
  UsarClover = false;
  TRelojFijo reloj(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
  auto w = Abrir();
  EXPECT_TRUE(w->lblEstadoClover->text().isEmpty());
  TGanchosPrincipalPago g;
  g.InicializarClover = [] { AsignarConectorClover(std::make_shared<TCloverListo>()); };
  InstalarGanchosPrincipalPago(g);
  w->edtCloverHost->Edit->setText(QStringLiteral("192.168.0.20"));
  int vueltas = 0;
  QTimer avance;
  // Each real tick of 20 ms moves the fixed clock one second, so the six-second wait takes about
  // 120 ms. The timer can fire only if the wait keeps processing events.
  QObject::connect(&avance, &QTimer::timeout, [&] {
    ++vueltas;
    reloj.Avanzar(1000);
  });
  avance.start(20);
  // The wait runs inside this call: by the time it returns, at least six ticks must have happened.
  w->chkUsarClover->setChecked(true);
  EXPECT_GE(vueltas, 6);
  EXPECT_EQ(w->lblEstadoClover->text(), QStringLiteral("Activo NO esta listo"));
  EXPECT_TRUE(w->chkUsarClover->isChecked());
  EXPECT_TRUE(w->chkUsarClover->isEnabled());
  EXPECT_FALSE(UsarClover);  // only the save changes the setting
}

// The page's grid may give the Clover group no more than its minimum height: that minimum holds
// every row of the chosen mode (a shorter one clipped the LAN host's field out of reach of a
// click), and is never below the mode's own height.
TEST_F(ConfigComandos, GrupoCloverContieneLasFilasDeCadaModo) {
  auto w = Abrir();
  w->resize(1000, 700);
  w->pgOpciones->setCurrentWidget(w->tsIntegraciones);
  w->show();
  const struct {
    int Modo;
    QWidget* Ultima;
    int AltoMinimo;
  } casos[] = {{0, w->edtCloverHost, 135}, {1, w->edtCloverMerchantId, 295}};
  for (const auto& c : casos) {
    w->cboCloverMode->setCurrentIndex(c.Modo);
    // Called directly because setCurrentIndex emits no change signal when the index is already the
    // current one, as may happen with mode 0.
    w->ActualizarPanelesCloverMode();
    // Lets pending layout events run before the heights are measured.
    QApplication::processEvents();
    EXPECT_TRUE(c.Ultima->isVisibleTo(w->gbOtros3)) << "modo " << c.Modo;
    const int filas = w->gbOtros3->layout()->minimumSize().height();
    EXPECT_GE(w->gbOtros3->minimumHeight(), filas) << "modo " << c.Modo;
    EXPECT_GE(w->gbOtros3->minimumHeight(), c.AltoMinimo) << "modo " << c.Modo;
  }
}

TEST_F(ConfigComandos, PointPlusVincularDesvincularEInfo) {
  auto cliente = std::make_shared<TPointPlusModos>();
  TProveedoresPago p;
  p.PointPlus = cliente;
  p.Unicobros = std::make_shared<TUnicobrosFalso>();
  InstalarProveedoresPago(p);
  mpAccess_token = QStringLiteral("APP_USR-1");
  auto w = Abrir();
  // Opening the window copies the configured token to the client class, which is why it is set
  // before Abrir.
  EXPECT_EQ(TMercadoPagoPointPlus::AccessToken, QStringLiteral("APP_USR-1"));
  w->bbtnCargarMPPointPlusDevicesClick();
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Cargados 2 dispositivo(s), seleccione el indicado de la lista.")));
  w->cbMPPointPlusDevice->setCurrentIndex(2);
  // isHidden looks at the button's own state; isVisible would also require its parents to be on
  // screen.
  EXPECT_FALSE(w->bbtnVincularMPPointPlus->isHidden());
  w->bbtnVincularMPPointPlusInfoClick();
  EXPECT_EQ(Modal.Mensajes.back().Texto, QStringLiteral("Punto de Venta Asociado: EXT2 (22)"));
  w->bbtnVincularMPPointPlusClick();
  w->bbtnDesvincularMPPointPlusClick();
  // Compared before the failing calls below, which would add two more entries.
  EXPECT_EQ(cliente->Llamadas, (QStringList{"PAX2/PDV", "PAX2/STANDALONE"}));
  cliente->Exito = false;
  cliente->Error = QStringLiteral("terminal ocupada");
  w->bbtnVincularMPPointPlusClick();
  EXPECT_EQ(Modal.Mensajes.back().Texto, QStringLiteral("terminal ocupada"));
  w->bbtnDesvincularMPPointPlusClick();
  // Unlinking shows its own fixed text and ignores the client's "terminal ocupada", unlike
  // linking, which shows it as received.
  EXPECT_EQ(Modal.Mensajes.back().Texto, QStringLiteral("Error al desasociar dispositivo a Mercado Pago Point Plus/Smart."));
  // The save stores the chosen terminal with its point of sale.
  cliente->Exito = true;
  w->actGrabar->trigger();
  EXPECT_EQ(mpPointPlusDevice, QStringLiteral("PAX2"));
  EXPECT_EQ(mpPointPlusDevicePOSID, QStringLiteral("22"));

  auto x = Abrir();
  x->bbtnCargarUnicobrosDevicesClick();
  // The combo holds kNinguna plus U1, while the message counts real devices: 2 entries, 1 loaded.
  EXPECT_EQ(x->cbUnicobrosDevice->count(), 2);
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Cargados 1 dispositivo(s), seleccione el indicado de la lista.")));
}

TEST_F(ConfigComandos, RubroGenericoAsistentesYTiendaNube) {
  RubroGenerico = QStringLiteral("r7");
  auto w = Abrir();
  EXPECT_EQ(w->lblRubro->text(), QStringLiteral("Bebidas"));
  // An id that matches no category falls back to "Ninguno" instead of keeping the previous name.
  RubroGenerico = QStringLiteral("no-existe");
  w->MostrarRubroGenerico();
  EXPECT_EQ(w->lblRubro->text(), QStringLiteral("Ninguno"));

  QStringList abiertos;
  int descargas = 0;
  auto x = std::make_unique<TfrmConfig>();
  // A wizard is offered for the scales alone, so Button3 is enabled and Button2 is not. Abrir is
  // not used here because these links must be in place before FormShow.
  x->Enlaces.HayAsistente = [](const QString& f) { return f == QLatin1String("TfrmWizBalanzas"); };
  x->Enlaces.AbrirAsistente = [&](const QString& f) { abiertos << f; };
  x->Enlaces.DescargarAhoraTiendaNube = [&] { ++descargas; };
  x->FormShow();
  EXPECT_FALSE(x->Button2->isEnabled());
  EXPECT_TRUE(x->Button3->isEnabled());
  x->Button3->click();
  x->findChild<QPushButton*>(QStringLiteral("btnSincronizarAhora"))->click();
  EXPECT_EQ(abiertos, QStringList{QStringLiteral("TfrmWizBalanzas")});
  EXPECT_EQ(descargas, 1);
  EXPECT_TRUE(Modal.Mensajes.empty());
}

TEST_F(ConfigComandos, LimpiezasDeCacheYNavegadorPidenConfirmacion) {
  auto w = Abrir();
  // Answers are used in order, one per message. Cancelling ends the first attempt after its
  // question (1 message); each accepted cleanup shows a question and a result, giving 3 and then
  // 5.
  Modal.Respuestas = {TBoton::Cancelar, TBoton::Ok, TBoton::Ok, TBoton::Ok, TBoton::Ok};
  w->btnBorrarCacheClick();
  EXPECT_EQ(Modal.Mensajes.size(), 1u);
  w->btnBorrarCacheClick();
  ASSERT_EQ(Modal.Mensajes.size(), 3u);
  EXPECT_EQ(Modal.Mensajes[1].Texto, QStringLiteral("¿Confirma eliminar todas las imágenes en cache?"));
  EXPECT_EQ(Modal.Mensajes[2].Titulo, QStringLiteral("Vaciar Cache"));
  w->btnBorrarDatosClick();
  ASSERT_EQ(Modal.Mensajes.size(), 5u);
  EXPECT_EQ(Modal.Mensajes[3].Texto, QStringLiteral("¿Confirma borrar datos de imagenes y del navegador?"));
  EXPECT_EQ(Modal.Mensajes[4].Titulo, QStringLiteral("Borrar datos"));
}

}  // namespace
