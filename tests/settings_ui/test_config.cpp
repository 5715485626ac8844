// The settings window under the offscreen platform on a real database: what the show handler
// loads, the control rules, the save through the window, the device and maintenance commands.

#include "settings/ui/uConfig.h"
#include "platform/upuertoserie.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/uonboarding.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_cifrado.h"
#include "platform/excepcion.h"
#include "platform/json.h"
#include "settings/uarchivoconfiguracion.h"
#include "settings/uproveedorespago.h"
#include "tests/support/config_prueba.h"
#include "tests/support/modales_prueba.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUdpSocket>

namespace {

// Connected and ready unless a test changes the flags. Cerrar only counts its calls, so a test can
// check that the connector was closed exactly once.
class TCloverFalso : public TCloverConnector {
public:
  bool Conectado() const override { return EstaConectado; }
  bool Listo() const override { return EstaListo; }
  void MostrarTexto(const QString& t) override { Textos << t; }
  QString MerchantId() const override { return QStringLiteral("M1"); }
  QString MerchantName() const override { return QStringLiteral("Kiosco"); }
  QString Modelo() const override { return QStringLiteral("Flex"); }
  QString Serial() const override { return QStringLiteral("S9"); }
  void Cerrar() override { ++Cierres; }
  bool EstaConectado = true, EstaListo = true;
  QStringList Textos;
  int Cierres = 0;
};

class TPinPadFalso : public TPinPad {
public:
  bool IsPresent() override { return Presente; }
  bool Presente = true;
};

class TSiTefFalso : public TCliSiTefConnector {
public:
  // Returns the address of a member: the PIN pad lives as long as the connector, and the caller
  // must not delete it. Tests switch Pin.Presente between calls.
  TPinPad* PinPad() override { return &Pin; }
  TPinPadFalso Pin;
};

class TCloverNubeFalso : public TCloverCloudConnector {
public:
  // The token and merchant are ignored, so what a test sees about them comes from the window's own
  // checks before the call.
  QList<TCloverDevice> GetDevices(const QString&, const QString&, bool) override { return Dispositivos; }
  QList<TCloverDevice> Dispositivos;
};

class TEMVFalso : public TEMVInterop {
public:
  explicit TEMVFalso(TRespuestaEMV r) : R(std::move(r)) {}
  // Gives the prepared response whatever the arguments, so the tests look at how the window words
  // each result.
  TRespuestaEMV EjecutarTransaccion(const QString&, const QString&, const QString&, const QString&) override { return R; }
  TRespuestaEMV R;
};

// Fixes what would otherwise depend on the machine, the serial ports and the screen, and answers
// modal dialogs, so that a settings window can be opened with the same result anywhere.
class ConfigVentana : public EntornoConfig {
protected:
  void SetUp() override {
    EntornoConfig::SetUp();
    InstalarFuentePuertosSerie([] {
      return std::vector<TPuertoSerieEquipo>{{QStringLiteral("/dev/ttyS0"), {}, {}}, {QStringLiteral("/dev/ttyS1"), {}, {}}};
    });
    // Pantalla is read when the window asks, not when the source is installed, so a test can
    // change it before each Abrir.
    InstalarFuentePantalla([this] { return Pantalla; });
  }
  void TearDown() override {
    // Both sources are global, and the screen one holds a pointer to this fixture, so they must be
    // gone before it is destroyed.
    InstalarFuentePuertosSerie({});
    InstalarFuentePantalla({});
    EntornoConfig::TearDown();
  }
  // Calls the show handler directly. Settings must have their values before this call, since it is
  // here that they reach the controls. Tests check isHidden, the widget's own flag, which does not
  // depend on the window being on screen.
  std::unique_ptr<TfrmConfig> Abrir() {
    auto w = std::make_unique<TfrmConfig>();
    // Dialogs opened from the window are closed with Cancel, as nobody is there to answer them.
    Modales.Responder([](QDialog&) { return int(mrCancel); });
    w->cbPuntosVenta->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // The list must be filled first. An idPV other than 1, 2 or 3 is not found and leaves the list
    // without a selection.
    w->cbPuntosVenta->setCurrentIndex(w->cbPuntosVenta->findText(QString::number(idPV)));
    w->FormShow();
    return w;
  }
  // ASSERT cannot be used in a function that returns a value, so a missing control is recorded by
  // name as a failure and null is returned. Callers that use the result at once depend on the name
  // being right.
  template <typename T>
  static T* C(TfrmConfig& w, const char* n) {
    T* c = w.Control<T>(QString::fromLatin1(n));
    EXPECT_NE(c, nullptr) << n;
    return c;
  }
  TDatosPantalla Pantalla{96, 2};
  TModalesPrueba Modales;
};

// A value of the control that is not its design value, for the row's setting.
bool FijarValorDistinto(TfrmConfig& w, const TFilaCopiaConfig& f) {
  QWidget* c = w.findChild<QWidget*>(f.Control);
  // False means that the row could not be given another value, and the caller then leaves it out
  // of the comparison.
  if (!c) return false;
  // The kind of reading must match the type the setting points to: Marca to bool, Texto to
  // QString, Indice and Valor to int, ValorDecimal to double. A row that mixes them makes std::get
  // throw and the test fail.
  switch (f.Lectura) {
    case TLecturaControl::Marca:
      *std::get<bool*>(f.Ajuste) = !qobject_cast<QAbstractButton*>(c)->isChecked();
      return true;
    case TLecturaControl::Texto:
      if (auto* l = qobject_cast<QComboBox*>(c)) {
        // A list with fewer than two entries has no second value to offer, so the row is skipped
        // instead of being compared with its own default.
        if (l->count() < 2) return false;
        *std::get<QString*>(f.Ajuste) = l->itemText(l->count() - 1);
      } else if (f.Control == QLatin1String("edtServicioLANCodigo")) {
        *std::get<QString*>(f.Ajuste) = QStringLiteral("4321");  // the save takes four digits or none
      } else {
        *std::get<QString*>(f.Ajuste) = QStringLiteral("valor de ") + f.Control;
      }
      return true;
    case TLecturaControl::Indice: {
      auto* l = qobject_cast<QComboBox*>(c);
      // Same rule as for texts: with three entries the setting becomes 2, the last index; with one
      // entry the row is skipped.
      if (l->count() < 2) return false;
      *std::get<int*>(f.Ajuste) = l->count() - 1;
      return true;
    }
    case TLecturaControl::Valor:
      // For a spin box, one above the minimum: a range starting at 1 gives 2. Other controls get
      // 15, which has to lie within their range to come back unchanged.
      if (auto* s = qobject_cast<QSpinBox*>(c)) *std::get<int*>(f.Ajuste) = s->minimum() + 1;
      else *std::get<int*>(f.Ajuste) = 15;
      return true;
    case TLecturaControl::ValorDecimal:
      *std::get<double*>(f.Ajuste) = 2.5;
      return true;
  }
  return false;
}

TEST_F(ConfigVentana, CadaControlMuestraSuAjusteYLaGrabacionLoDevuelve) {
  iCantidadDeMesas = 1000;
  // This window is only asked for its design values, and its show handler is not run. The settings
  // are changed from it first, and a second window then loads them.
  auto w = std::make_unique<TfrmConfig>();
  QStringList probados;
  // Keeps a pointer to the row, so the table has to outlive the loop that fills the list.
  struct TValor {
    const TFilaCopiaConfig* Fila;
    std::variant<bool, QString, int, double> Valor;
  };
  std::vector<TValor> esperados;
  for (const TFilaCopiaConfig& f : TablaCopiaConfig()) {
    // FijarValorDistinto comes last because it changes the setting; the special rows and those
    // without a control must be ruled out before that.
    if (f.Especial || f.Control.isEmpty() || !FijarValorDistinto(*w, f)) continue;
    probados << f.Control;
    // Copies the value now, not the pointer: the save writes to the same settings, and comparing
    // them with themselves would prove nothing. Alternatives that are not pointers are dropped at
    // compile time.
    std::visit([&](auto p) {
      if constexpr (std::is_pointer_v<decltype(p)>) esperados.push_back({&f, *p});
    }, f.Ajuste);
  }
  // The new window is complete before the first one is destroyed by the assignment.
  w = Abrir();
  // Loading changes many boxes, some of which ask the operator for confirmation; none may ask
  // while the window is being filled.
  EXPECT_TRUE(Modal.Mensajes.empty());
  EXPECT_TRUE(Modal.Textos.empty());
  const TValoresConfig v = w->ValoresMostrados();
  for (const TValor& e : esperados) {
    SCOPED_TRACE(e.Fila->Control.toStdString());
    // Each value is read the way the row declares. Whole numbers and decimals come through the
    // same Valor, hence the conversion to int for the former.
    switch (e.Fila->Lectura) {
      case TLecturaControl::Marca: EXPECT_EQ(v.Marca(e.Fila->Control), std::get<bool>(e.Valor)); break;
      case TLecturaControl::Texto: EXPECT_EQ(v.Texto(e.Fila->Control), std::get<QString>(e.Valor)); break;
      case TLecturaControl::Indice: EXPECT_EQ(v.Indice(e.Fila->Control), std::get<int>(e.Valor)); break;
      case TLecturaControl::Valor: EXPECT_EQ(int(v.Valor(e.Fila->Control)), std::get<int>(e.Valor)); break;
      case TLecturaControl::ValorDecimal: EXPECT_DOUBLE_EQ(v.Valor(e.Fila->Control), std::get<double>(e.Valor)); break;
    }
  }
  // Skipped rows raise no failure, so this lower limit keeps the test from passing with almost
  // nothing compared.
  EXPECT_GT(probados.size(), 110);
  // The save gives every setting back as it was loaded.
  w->actGrabar->trigger();
  EXPECT_EQ(w->result(), mrOk);
  // The settings themselves are read here, through the same pointers that changed them at the
  // start. Exact equality also works for the decimals, as 2.5 has an exact binary form.
  for (const TValor& e : esperados) {
    SCOPED_TRACE(e.Fila->Control.toStdString());
    std::visit([&](auto p) {
      if constexpr (std::is_pointer_v<decltype(p)>) {
        EXPECT_TRUE(*p == std::get<std::remove_pointer_t<decltype(p)>>(e.Valor));
      }
    }, e.Fila->Ajuste);
  }
}

// Type 0 hides the three printer groups and offers just the "none" entry as protocol; types 1 and
// 2 show the groups and offer 5 and 9 entries, "none" included.
TEST_F(ConfigVentana, TipoDePuntoDeVentaDecideGruposYProtocolos) {
  for (int tipo : {0, 1, 2}) {
    SCOPED_TRACE(tipo);
    iTipo = tipo;
    // A new window per type, opened after iTipo changes, because the groups and protocols are
    // settled on loading.
    auto w = Abrir();
    EXPECT_EQ(w->gbImpresora->isHidden(), tipo == 0);
    EXPECT_EQ(w->gbImpresoraSerialFiscal->isHidden(), tipo == 0);
    EXPECT_EQ(w->gbImpresionAlternativa->isHidden(), tipo == 0);
    EXPECT_EQ(w->cbTipoProtocoloSerial->count(), tipo == 0 ? 1 : tipo == 1 ? 5 : 9);
    EXPECT_EQ(w->cbTipoProtocoloSerial->itemText(0), kNinguna);
  }
}

TEST_F(ConfigVentana, PantallaMesasYNubeDecidenLoQueSeVe) {
  // 130 is saved, but with the screen at {120, 1} the zoom control must be hidden and show 100.
  // Further down, at {96, 2}, the same setting is shown as 130, so the saved value was not lost.
  Zoom = 130;
  Pantalla = {120, 1};
  iCantidadDeMesas = 0;
  // With a real token the option to clean data is hidden. The loop below shows that an empty token
  // and the text "login failed" both count as having none.
  TokenNube = QStringLiteral("token-real");
  auto w = Abrir();
  EXPECT_TRUE(w->edtZoom->isHidden());
  EXPECT_EQ(w->edtZoom->value(), 100);
  EXPECT_TRUE(w->chkListaDeMesasSiempreVisible->isHidden());
  EXPECT_TRUE(w->pnlRangoDeMesas->isHidden());
  EXPECT_TRUE(w->chkUsarMotivosEliminacionMesas->isHidden());
  EXPECT_TRUE(w->AbrirAutomaticamenteCD->isHidden());
  EXPECT_TRUE(w->cbTipoPantallaSecundaria->isHidden());
  EXPECT_TRUE(w->chkLimpiarDatos->isHidden());

  for (const QString& token : {QString(), QStringLiteral("login failed")}) {
    TokenNube = token;
    Pantalla = {96, 2};
    iCantidadDeMesas = 10;
    auto x = Abrir();
    EXPECT_FALSE(x->chkLimpiarDatos->isHidden());
    EXPECT_EQ(x->edtZoom->value(), 130);
    EXPECT_FALSE(x->pnlRangoDeMesas->isHidden());
    EXPECT_FALSE(x->cbTipoPantallaSecundaria->isHidden());
  }
}

TEST_F(ConfigVentana, BackupsAntiguos) {
  // 9999 stands for keeping every backup: the box appears unticked and the number cannot be
  // edited.
  CantidadDeBackup = 9999;
  auto w = Abrir();
  EXPECT_FALSE(w->chkLimpiarBackupsAntiguos->isChecked());
  EXPECT_FALSE(w->edtMantenerBackups->isEnabled());
  EXPECT_EQ(w->edtMantenerBackups->Edit->text(), QStringLiteral("9999"));
  CantidadDeBackup = 30;
  w = Abrir();
  EXPECT_TRUE(w->chkLimpiarBackupsAntiguos->isChecked());
  EXPECT_TRUE(w->edtMantenerBackups->isEnabled());
  EXPECT_EQ(w->edtMantenerBackups->Edit->text(), QStringLiteral("30"));
  // Unticking puts 9999 back in the edit in place of the 30 that was there, so the save would
  // store the same mark that is recognised on loading.
  w->chkLimpiarBackupsAntiguos->setChecked(false);
  EXPECT_EQ(w->edtMantenerBackups->Edit->text(), QStringLiteral("9999"));
}

TEST_F(ConfigVentana, ComanderaPorNumero) {
  ImpresoraPOSComanda = QStringLiteral("Caja");
  // Differs from ImpresoraPOSComanda on purpose: slot 1 has to start from the printer shown, not
  // from this setting.
  Comandera1 = QStringLiteral("Oficina");
  auto w = Abrir();
  EXPECT_EQ(w->ImpresorasComanda[0], QStringLiteral("Caja"));  // slot 1 starts with the printer shown
  // The printer list is shared by all the slots. Changing the number must show that slot's
  // printer, and a choice must go to the slot selected at that moment; here slot 3 gets "Oficina"
  // and slot 1 keeps "Caja".
  w->cbIndiceComandera->setCurrentText(QStringLiteral("3"));
  w->cbImpresoraPOSComanda->setCurrentText(QStringLiteral("Oficina"));
  w->cbIndiceComandera->setCurrentText(QStringLiteral("1"));
  EXPECT_EQ(w->cbImpresoraPOSComanda->currentText(), QStringLiteral("Caja"));
  w->cbIndiceComandera->setCurrentText(QStringLiteral("3"));
  EXPECT_EQ(w->cbImpresoraPOSComanda->currentText(), QStringLiteral("Oficina"));
  w->actGrabar->trigger();
  // Slot 3 is saved in its own setting, while slot 1 goes back to ImpresoraPOSComanda.
  EXPECT_EQ(Comandera3, QStringLiteral("Oficina"));
  EXPECT_EQ(ImpresoraPOSComanda, QStringLiteral("Caja"));
}

TEST_F(ConfigVentana, ReglasDeLosControles) {
  // setCurrentText selects nothing when the text is not in a fixed list, so the type must be one
  // that offers both protocols used below.
  iTipo = 2;
  iCantidadDeMesas = 40;
  auto w = Abrir();
  // This protocol works over the network: the address takes the place of the port, the label
  // follows it, and the serial speed has no use. A serial protocol undoes it.
  w->cbTipoProtocoloSerial->setCurrentText(QStringLiteral("HASAR 2DA GEN HTTP"));
  EXPECT_FALSE(w->EditIPImpresora->isHidden());
  EXPECT_EQ(w->Label36->text(), QStringLiteral("IP"));
  EXPECT_TRUE(w->cbPuertoSerial->isHidden());
  EXPECT_TRUE(w->cbVelocidadSerial->isHidden());
  w->cbTipoProtocoloSerial->setCurrentText(QStringLiteral("EPSON SERIAL"));
  EXPECT_TRUE(w->EditIPImpresora->isHidden());
  EXPECT_EQ(w->Label36->text(), QStringLiteral("Puerto"));

  w->UsarImpresoraPOS->setChecked(true);
  // The element type is written out because the members are pointers to different widget classes
  // and none could be deduced.
  for (QWidget* c : std::initializer_list<QWidget*>{w->lblCodigoAlPie, w->cbBarCode, w->cbPapelImpresoraPOS, w->btnProbarImpresora})
    EXPECT_FALSE(c->isHidden());
  w->UsarImpresoraPOS->setChecked(false);
  EXPECT_TRUE(w->cbBarCode->isHidden());

  // Decimals only make sense when the bar code carries an amount, so the list is hidden for
  // quantities.
  w->rbCantidad->setChecked(true);
  EXPECT_TRUE(w->cbCodeBarDecimales->isHidden());
  w->rbImporte->setChecked(true);
  EXPECT_FALSE(w->cbCodeBarDecimales->isHidden());

  w->chkRangoDeMesas->setChecked(true);
  w->seRangoDesde->setValue(5);
  // Switching the range off returns it to every table, 1 to 40 here, and not to the 5 typed
  // before. It also marks the tables as modified.
  w->chkRangoDeMesas->setChecked(false);
  EXPECT_EQ(w->seRangoDesde->value(), 1);
  EXPECT_EQ(w->seRangoHasta->value(), 40);
  EXPECT_FALSE(w->seRangoDesde->isEnabled());
  EXPECT_TRUE(w->MesasModificadas);
}

TEST_F(ConfigVentana, ConfirmoYCAEAPreguntanSoloAlOperador) {
  LimpiarDatosAlIniciar = true;
  InformarCAEADeFondo = true;
  auto w = Abrir();
  // Both boxes were ticked by the load, which must not be taken for a tick by the operator.
  EXPECT_TRUE(Modal.Mensajes.empty());
  EXPECT_TRUE(Modal.Textos.empty());
  // Spaces and case are ignored, so " confirmo " is accepted; another word or a cancelled question
  // (nullopt) takes the tick away again.
  const struct {
    std::optional<QString> respuesta;
    bool queda;
  } casos[] = {{QStringLiteral(" confirmo "), true}, {QStringLiteral("SI"), false}, {std::nullopt, false}};
  for (const auto& c : casos) {
    // setChecked only signals a real change, so the box must be off before each attempt or no
    // question would come.
    w->chkLimpiarDatosAlIniciar->setChecked(false);
    // The answer has to be queued first, because the question is asked inside the setChecked that
    // follows.
    Modal.RespuestasTexto.push_back(c.respuesta);
    w->chkLimpiarDatosAlIniciar->setChecked(true);
    EXPECT_EQ(w->chkLimpiarDatosAlIniciar->isChecked(), c.queda);
  }
  EXPECT_EQ(Modal.Textos.back().Titulo, QStringLiteral("Eliminar Datos"));
  w->chkInformarCAEADeFondo->setChecked(false);
  Modal.Respuestas.push_back(TBoton::Cancelar);
  w->chkInformarCAEADeFondo->setChecked(true);
  EXPECT_FALSE(w->chkInformarCAEADeFondo->isChecked());
  Modal.Respuestas.push_back(TBoton::Ok);
  w->chkInformarCAEADeFondo->setChecked(true);
  EXPECT_TRUE(w->chkInformarCAEADeFondo->isChecked());
  // Shown again over other values: loading asks nothing.
  InformarCAEADeFondo = true;
  LimpiarDatosAlIniciar = true;
  // Leaves the boxes opposite to the settings, so that the second load really has to tick them.
  // These two changes ask nothing, as only ticking does.
  w->chkInformarCAEADeFondo->setChecked(false);
  w->chkLimpiarDatosAlIniciar->setChecked(false);
  // Counts are taken after unticking and compared after FormShow, so they cover just the reload.
  const size_t mensajes = Modal.Mensajes.size(), textos = Modal.Textos.size();
  w->FormShow();
  EXPECT_EQ(Modal.Mensajes.size(), mensajes);
  EXPECT_EQ(Modal.Textos.size(), textos);
  EXPECT_TRUE(w->chkInformarCAEADeFondo->isChecked());
}

TEST_F(ConfigVentana, ZoomTrasGrabar) {
  for (bool pantallaCompleta : {true, false}) {
    SCOPED_TRACE(pantallaCompleta);
    // The pass before saved 125. Without going back to 100 the second save would not change the
    // zoom and nothing would be applied.
    Zoom = 100;
    Modal.Limpiar();
    auto w = Abrir();
    int zoomAplicado = 0, tamanos = 0;
    // Replaces the question of whether full screen was forced by an argument, which would
    // otherwise depend on how the program was started.
    w->Enlaces.PantallaCompletaPorArgumento = [=] { return pantallaCompleta; };
    w->Enlaces.AplicarZoomPrincipal = [&] { ++zoomAplicado; };
    w->Enlaces.SetButtonSize = [&](double) { ++tamanos; };
    w->edtZoom->setValue(125);
    w->actGrabar->trigger();
    EXPECT_EQ(w->result(), mrOk);
    EXPECT_EQ(Zoom, 125);
    EXPECT_EQ(tamanos, 1);
    // In forced full screen the main window keeps its zoom until the next start and the operator
    // is told so; otherwise it is applied at once and nothing is said. The button size changes
    // once in both cases.
    EXPECT_EQ(zoomAplicado, pantallaCompleta ? 0 : 1);
    EXPECT_EQ(Modal.Mostro(QStringLiteral("El Zoom se aplicará en la ventana principal luego de reiniciar Mostrova.")),
              pantallaCompleta);
  }
}

TEST_F(ConfigVentana, ColorIntactoYNombreEnEspanol) {
  auto w = Abrir();
  EXPECT_EQ(w->cbColor->currentText(), QStringLiteral("Mostrova"));
  w->actGrabar->trigger();
  // The list shows "Mostrova" for this stored name. Saving without touching the list must give
  // back the stored name, not the one shown.
  EXPECT_EQ(Color, QStringLiteral("Purpura Real"));
  // A stored Spanish name is matched to its entry in the list, here "Deep Orange". Once another
  // colour is chosen, the name as listed is what gets saved.
  Color = QStringLiteral("naranja");
  w = Abrir();
  EXPECT_EQ(w->cbColor->currentText(), QStringLiteral("Deep Orange"));
  w->cbColor->setCurrentText(QStringLiteral("Teal"));
  w->actGrabar->trigger();
  EXPECT_EQ(Color, QStringLiteral("Teal"));
}

// GUARDAR writes config.json before the window closes: what a kill or a power cut leaves on disk
// right after it already holds the change, and the temporary file of the write is gone.
TEST_F(ConfigVentana, GuardarEscribeElArchivoAlInstanteYReabrirMuestraLoGrabado) {
  auto w = Abrir();
  QCheckBox* sonidos = C<QCheckBox>(*w, "chkUsarSonidos");
  // Takes the opposite of the current setting, so the save has a real change to write whatever the
  // default is.
  sonidos->setChecked(!UsarSonidos);
  const bool nuevo = sonidos->isChecked();
  C<TMostrovaLiteMaterialEdit>(*w, "edtEncabezado1")->Edit->setText(QStringLiteral("IIBB 123"));
  // With no file beforehand, the one read below can only come from this save.
  ASSERT_FALSE(QFile::exists(ArchivoConfiguracionPrincipal()));
  ASSERT_NE(w->Footer->Guardar, nullptr);
  // Goes through the footer button instead of the action, so the link between the two is tested as
  // well.
  QTest::mouseClick(w->Footer->Guardar, Qt::LeftButton);
  ASSERT_EQ(w->result(), mrOk);
  EXPECT_TRUE(Modal.Mensajes.empty());

  QFile f(ArchivoConfiguracionPrincipal());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(f.readAll(), doc));
  // The settings of this terminal are in the "local" section, with booleans written as the texts
  // "T" and "F".
  const TJsonValor* local = JsonMiembro(doc, "local");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("Encabezado1")), QStringLiteral("IIBB 123"));
  EXPECT_EQ(JsonTexto(*local, QStringLiteral("UsarSonidos")), nuevo ? QStringLiteral("T") : QStringLiteral("F"));
  EXPECT_FALSE(QFile::exists(CarpetaDatos() + QStringLiteral("config.temp.json")));

  auto x = Abrir();
  EXPECT_EQ(C<QCheckBox>(*x, "chkUsarSonidos")->isChecked(), nuevo);
  EXPECT_EQ(C<TMostrovaLiteMaterialEdit>(*x, "edtEncabezado1")->Edit->text(), QStringLiteral("IIBB 123"));
}

// The LAN pair in "Pedidos en LAN": both edits show the settings and take only what the pair can
// be; a code of one to three digits stops the save before anything is copied; a saved code
// reaches config.json only in its protected form, and opening again shows it.
TEST_F(ConfigVentana, ParLANSeEditaYElCodigoNoQuedaEnClaro) {
  ServicioLANId = QStringLiteral("kiosqueraml");
  ServicioLANCodigo = QStringLiteral("9135");
  auto w = Abrir();
  auto* id = C<TMostrovaLiteMaterialEdit>(*w, "edtServicioLANId");
  auto* codigo = C<TMostrovaLiteMaterialEdit>(*w, "edtServicioLANCodigo");
  ASSERT_TRUE(id && codigo);
  // Both edits must be inside this group, whichever container holds them directly; isAncestorOf
  // accepts any depth within the same window.
  QWidget* grupo = w->findChild<QWidget*>(QStringLiteral("gbOtros6"));
  ASSERT_NE(grupo, nullptr);
  EXPECT_TRUE(grupo->isAncestorOf(id) && grupo->isAncestorOf(codigo));
  EXPECT_EQ(id->Texto(), QStringLiteral("Identidad LAN"));
  EXPECT_EQ(codigo->Texto(), QString::fromUtf8("Código LAN"));
  EXPECT_EQ(id->Edit->text(), QStringLiteral("kiosqueraml"));
  EXPECT_EQ(codigo->Edit->text(), QStringLiteral("9135"));
  // Password mode only changes what is drawn: text() still gives the digits, which is why the line
  // before can compare them.
  EXPECT_EQ(codigo->Edit->echoMode(), QLineEdit::Password);

  // What typing leaves: lower-case letters, 11 at most; digits, 4 at most.
  struct {
    TMostrovaLiteMaterialEdit* Edit;
    const char* Tecleado;
    const char* Queda;
  } const tecleos[] = {{id, "Caja dos-2 abcdefghij", "ajadosabcde"}, {codigo, "12a3-456", "1234"}};
  // "Caja dos-2 abcdefghij" loses the capital C, the spaces, the hyphen and the 2, and is cut to
  // 11 letters: "ajadosabcde". "12a3-456" keeps 1, 2, 3 and 4, and the 5 and 6 find no room.
  for (const auto& t : tecleos) {
    SCOPED_TRACE(t.Tecleado);
    t.Edit->Edit->clear();
    // Typed key by key, as setText would bypass a validator.
    QTest::keyClicks(t.Edit->Edit, QString::fromLatin1(t.Tecleado));
    EXPECT_EQ(t.Edit->Edit->text(), QString::fromLatin1(t.Queda));
  }

  // "12" stops the save: the message, nothing copied, no file.
  id->Edit->setText(QStringLiteral("terminaldos"));
  codigo->Edit->setText(QStringLiteral("12"));
  QTest::mouseClick(w->Footer->Guardar, Qt::LeftButton);
  EXPECT_NE(w->result(), mrOk);
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  EXPECT_EQ(Modal.Mensajes[0].Texto, QString::fromUtf8("El código LAN debe tener 4 dígitos."));
  // The identity was valid, but it is not copied either: the check comes before the first setting
  // is changed, so the pair stays whole.
  EXPECT_EQ(ServicioLANCodigo, QStringLiteral("9135"));
  EXPECT_EQ(ServicioLANId, QStringLiteral("kiosqueraml"));
  EXPECT_FALSE(QFile::exists(ArchivoConfiguracionPrincipal()));

  Modal.Mensajes.clear();
  // The same window saves after the code is corrected; the rejected attempt must leave nothing
  // that blocks it.
  codigo->Edit->setText(QStringLiteral("4321"));
  QTest::mouseClick(w->Footer->Guardar, Qt::LeftButton);
  ASSERT_EQ(w->result(), mrOk);
  EXPECT_TRUE(Modal.Mensajes.empty());
  EXPECT_EQ(ServicioLANId, QStringLiteral("terminaldos"));
  EXPECT_EQ(ServicioLANCodigo, QStringLiteral("4321"));
  QFile f(ArchivoConfiguracionPrincipal());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Searched with its quotes, since the bare digits could turn up by chance inside another value.
  EXPECT_FALSE(bytes.contains("\"4321\"")) << bytes.toStdString();
  TJsonDocumento doc;
  ASSERT_TRUE(JsonParsear(bytes, doc));
  QStringList guardados, identidades;
  // Goes through every top-level member, because the pair may be in more than one section. Members
  // that are not objects cannot be sections and are skipped.
  for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
    if (!m->value.IsObject()) continue;
    if (JsonMiembro(m->value, "ServicioLANCodigo")) guardados << JsonTexto(m->value, QStringLiteral("ServicioLANCodigo"));
    if (JsonMiembro(m->value, "ServicioLANId")) identidades << JsonTexto(m->value, QStringLiteral("ServicioLANId"));
  }
  // Each section that holds the pair holds the code protected.
  EXPECT_FALSE(guardados.isEmpty());
  // Comparing this way requires EncriptarTexto to give the same result each time for the same
  // text.
  for (const QString& g : guardados) EXPECT_EQ(g, EncriptarTexto(QStringLiteral("4321")));
  // As many identities as codes: a section holding only half of the pair would make the counts
  // differ.
  EXPECT_EQ(identidades.size(), guardados.size());
  for (const QString& i : identidades) EXPECT_EQ(i, QStringLiteral("terminaldos"));

  // Open again: the pair as saved. An empty code (no pair) saves as well.
  auto x = Abrir();
  EXPECT_EQ(C<TMostrovaLiteMaterialEdit>(*x, "edtServicioLANId")->Edit->text(), QStringLiteral("terminaldos"));
  EXPECT_EQ(C<TMostrovaLiteMaterialEdit>(*x, "edtServicioLANCodigo")->Edit->text(), QStringLiteral("4321"));
  // Empty is allowed and means that there is no pair; only one to three digits are refused.
  C<TMostrovaLiteMaterialEdit>(*x, "edtServicioLANCodigo")->Edit->clear();
  x->actGrabar->trigger();
  EXPECT_EQ(x->result(), mrOk);
  EXPECT_TRUE(ServicioLANCodigo.isEmpty());
}

// A file that cannot be written (every attempt's temporary copy comes out damaged) is said, the
// settings stay in force and the window closes as saved.
TEST_F(ConfigVentana, GuardarSinPoderEscribirElArchivoLoDiceYDejaLosAjustesEnUso) {
  auto w = Abrir();
  C<TMostrovaLiteMaterialEdit>(*w, "edtEncabezado1")->Edit->setText(QStringLiteral("IIBB 456"));
  // The hook runs on the temporary copy and leaves it as JSON cut off halfway, so the check of
  // what was written must reject it on every attempt.
  TArchivoConfiguracion::EstablecerAlteracionDePrueba(
      [](const QString& temporal) {
        QFile t(temporal);
        if (t.open(QIODevice::WriteOnly | QIODevice::Truncate)) t.write("{\"local\": ");
      });
  w->actGrabar->trigger();
  // The hook is static and would spoil the saves of the tests that follow, so it is removed right
  // after use.
  TArchivoConfiguracion::EstablecerAlteracionDePrueba({});
  EXPECT_EQ(w->result(), mrOk);
  EXPECT_EQ(Encabezado1, QStringLiteral("IIBB 456"));
  // Several attempts fail, but the operator gets a single message.
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  EXPECT_EQ(Modal.Mensajes[0].Texto,
            QStringLiteral("La configuración quedó en uso, pero no se pudo escribir el archivo config.json; se volverá "
                           "a intentar al cerrar Mostrova."));
  // The damaged copy must not take the place of the final file; here that means no file at all.
  EXPECT_FALSE(QFile::exists(ArchivoConfiguracionPrincipal()));
}

TEST_F(ConfigVentana, ListasDePuertos) {
  // Not among the two ports of the fake: a scanner that is unplugged at the moment must keep its
  // port in the list, or saving would lose it.
  PuertoScannerSerial = QStringLiteral("/dev/ttyUSB4");
  PuertoSerial = QStringLiteral("/dev/ttyS1");
  auto w = Abrir();
  EXPECT_EQ(w->cbPuertoScannerSerial->currentText(), QStringLiteral("/dev/ttyUSB4"));
  // A port chosen but not saved is not selected after a reload; the saved one is.
  w->cbPuertoSerial->setCurrentText(QStringLiteral("/dev/ttyS0"));
  // The reload selects from the setting in memory, which is still ttyS1 because the choice above
  // was not saved.
  w->bbtnCargarPuertosClick();
  EXPECT_EQ(w->cbPuertoSerial->currentText(), QStringLiteral("/dev/ttyS1"));
  // A port list that cannot be read leaves the saved scanner port alone, selected.
  InstalarFuentePuertosSerie([]() -> std::vector<TPuertoSerieEquipo> { throw Excepcion(QStringLiteral("sin puertos")); });
  w->bbtnCargarPuertosScannerSerialClick();
  // Only the saved port remains, since the failed reading adds none.
  ASSERT_EQ(w->cbPuertoScannerSerial->count(), 1);
  EXPECT_EQ(w->cbPuertoScannerSerial->currentText(), QStringLiteral("/dev/ttyUSB4"));
  // The same failure while a window is opening must not stop it; here the printer's port is the
  // one that is kept.
  auto x = Abrir();
  EXPECT_EQ(x->cbPuertoSerial->count(), 1);
  EXPECT_EQ(x->cbPuertoSerial->currentText(), QStringLiteral("/dev/ttyS1"));
}

TEST_F(ConfigVentana, PointPlusSinTerminalesEInfoSobreNinguna) {
  // Answers successfully but with the "none" entry alone, which is different from failing: the
  // window must not show an error.
  class TVacio : public TMercadoPagoPointPlus {
  public:
    bool ObtenerTerminales(QStringList& T, QStringList& E, QStringList& P) override {
      T = E = P = {kNinguna};
      return true;
    }
    bool CambiarModoOperacion(const QString&, const QString&, QString&) override { return true; }
    bool Reembolsar(const QString&, double, QString&) override { return false; }
  };
  TProveedoresPago p;
  p.PointPlus = std::make_shared<TVacio>();
  InstalarProveedoresPago(p);
  auto w = Abrir();
  w->bbtnCargarMPPointPlusDevicesClick();
  EXPECT_TRUE(Modal.Mensajes.empty());
  EXPECT_EQ(w->cbMPPointPlusDevice->count(), 1);
  EXPECT_TRUE(w->bbtnVincularMPPointPlus->isHidden());
  // With "none" selected there is no terminal to describe, so the button does nothing.
  w->bbtnVincularMPPointPlusInfoClick();
  EXPECT_TRUE(Modal.Mensajes.empty());
  // Without a provider the query cannot be made, and that does give the error message.
  InstalarProveedoresPago({});
  w->bbtnCargarMPPointPlusDevicesClick();
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Error al traer los dispositivos Mercado Pago Point Plus/Smart.")));
}

TEST_F(ConfigVentana, CloverCasillaHostCortoYQuitarConector) {
  UsarClover = false;
  auto w = Abrir();
  int inicios = 0;
  TGanchosPrincipalPago g;
  g.InicializarClover = [&] { ++inicios; };
  InstalarGanchosPrincipalPago(g);
  // Too short to be an address: the tick is undone, the operator is asked for the host and the
  // connector is not started.
  w->edtCloverHost->Edit->setText(QStringLiteral("1.2.3"));
  w->chkUsarClover->setChecked(true);
  EXPECT_FALSE(w->chkUsarClover->isChecked());
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Ingrese el host/ip del dispositivo Clover.")));
  EXPECT_EQ(inicios, 0);

  UsarClover = true;
  // The test keeps its own reference, so the count can still be read after the window lets go of
  // the connector.
  auto conector = std::make_shared<TCloverFalso>();
  AsignarConectorClover(conector);
  auto x = Abrir();
  EXPECT_EQ(x->lblEstadoClover->text(), QStringLiteral("Activo y listo"));
  // Unticking acts at once, without waiting for the save: the connector is closed and withdrawn.
  x->chkUsarClover->setChecked(false);
  EXPECT_EQ(conector->Cierres, 1);
  EXPECT_EQ(ConectorClover(), nullptr);
  EXPECT_TRUE(x->chkUsarClover->isEnabled());
  x->actCancelar->trigger();
  EXPECT_EQ(ConectorClover(), nullptr);
  // Cancelling leaves the setting as it was, but it does not bring back the connector that was
  // already closed.
  EXPECT_TRUE(UsarClover);
}

TEST_F(ConfigVentana, LimpiezasConConfirmo) {
  // Saved and shown values differ so that the test can tell which one the cleaning of sales uses:
  // it is the saved one.
  DiasDatosALimpiar = 400;
  auto w = Abrir();
  w->seDiasDatosALimpiar->setValue(60);
  Modal.RespuestasTexto.push_back(QStringLiteral("otra"));
  w->btnBorrarVentasClick();
  // A wrong word ends the command without a message and without deleting anything.
  EXPECT_TRUE(Modal.Mensajes.empty());
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM Ventas")), QStringLiteral("2"));
  Modal.RespuestasTexto.push_back(QStringLiteral(" confirmo "));
  w->btnBorrarVentasClick();
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Se Limpiaron los datos correctamente.")));
  // 400 days saved: the row of 200 days stays, which the 60 shown would have removed.
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM Ventas")), QStringLiteral("2"));
  // Now that the saved limit is 60, the sale of 200 days goes and only "n" is left.
  DiasDatosALimpiar = 60;
  Modal.RespuestasTexto.push_back(QStringLiteral("CONFIRMO"));
  w->btnBorrarVentasClick();
  EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(id) FROM Ventas")), QStringLiteral("n"));

  // The orders go by the days shown, on OK.
  w->seDiasPedidosALimpiar->setValue(100);
  Modal.Respuestas.push_back(TBoton::Cancelar);
  w->btnBorrarPedidosClick();
  EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM Pedidos")), QStringLiteral("2"));
  Modal.Respuestas.push_back(TBoton::Ok);
  w->btnBorrarPedidosClick();
  // group_concat gives the remaining ids in one value, so this checks which order survived and not
  // just how many.
  EXPECT_EQ(Valor(QStringLiteral("SELECT group_concat(id) FROM Pedidos")), QStringLiteral("n"));
  EXPECT_EQ(Modal.Mensajes.back().Titulo, QStringLiteral("Borrar Pedidos/Mesas"));
}

TEST_F(ConfigVentana, PruebaDeImpresora) {
  AnchoLineaImpresora = 42;
  UsarImpresoraPOS = true;
  Impresora = QStringLiteral("Caja");
  auto w = Abrir();
  QList<std::tuple<QString, bool, int>> pruebas;
  // Records the global line width at the moment of printing, since the test changes it only for
  // the duration of the print.
  w->Enlaces.ImprimirPrueba = [&](const QString& i, bool tspl) { pruebas.append({i, tspl, AnchoLineaImpresora}); };
  // The second paper size prints with 32 characters per line. The saved 42 must be back
  // afterwards, even though the list still shows the other paper.
  w->cbPapelImpresoraPOS->setCurrentIndex(1);
  w->btnProbarImpresoraClick();
  ASSERT_EQ(pruebas.size(), 1);
  EXPECT_EQ(pruebas[0], std::make_tuple(QStringLiteral("Caja"), false, 32));
  EXPECT_EQ(AnchoLineaImpresora, 42);
  w->cbProtocoloImpresoraPOS->setCurrentText(QStringLiteral("TSPL"));
  w->btnProbarImpresoraClick();
  EXPECT_TRUE(std::get<1>(pruebas.last()));
  // Off in the saved settings: nothing, whatever the window shows.
  UsarImpresoraPOS = false;
  // Ticking the box is not enough: printing depends on the saved setting. The count stays at the 2
  // earlier prints, and no message explains it.
  w->UsarImpresoraPOS->setChecked(true);
  w->btnProbarImpresoraClick();
  EXPECT_EQ(pruebas.size(), 2);
  EXPECT_TRUE(Modal.Mensajes.empty());
}

TEST_F(ConfigVentana, PruebaDeCamaraPorUDP) {
  QUdpSocket oyente;
  // Port 0 lets the system choose a free one, which localPort gives later. The socket listens
  // before anything is sent, so the datagram waits in it until it is read.
  ASSERT_TRUE(oyente.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
  auto w = Abrir();
  w->btnProbarCamaraClick();
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Complete los datos de IP/Host y Puerto")));
  // The spaces around the address must be removed before it is used.
  w->edtCamaraIP->setText(QStringLiteral(" 127.0.0.1 "));
  w->edtCamaraPuerto->setText(QString::number(oyente.localPort()));
  w->btnProbarCamaraClick();
  // UDP gives no notice of delivery, so the wait is limited to three seconds instead of blocking
  // for ever.
  ASSERT_TRUE(oyente.waitForReadyRead(3000));
  // Sized to the datagram received, so the comparison would also notice extra bytes at the end.
  QByteArray datos(int(oyente.pendingDatagramSize()), '\0');
  oyente.readDatagram(datos.data(), datos.size());
  EXPECT_EQ(datos, QByteArray("PRUEBA DESDE MOSTROVA"));
}

TEST_F(ConfigVentana, PruebasDeDispositivosDePago) {
  auto w = Abrir();
  // SiTef: no connector, with a PIN pad and without.
  int sitef = 0;
  TGanchosPrincipalPago g;
  g.InicializarCliSiTef = [&] { ++sitef; };
  InstalarGanchosPrincipalPago(g);
  // The three presses cover, in this order, no connector, a connector with its PIN pad, and a
  // connector whose PIN pad is missing.
  w->btnProbarClisitefClick();
  auto s = std::make_shared<TSiTefFalso>();
  AsignarConectorCliSiTef(s);
  w->btnProbarClisitefClick();
  s->Pin.Presente = false;
  w->btnProbarClisitefClick();
  // Every press starts the library again, even when there is already a connector.
  EXPECT_EQ(sitef, 3);
  EXPECT_EQ(Modal.TextosMostrados(),
            (QStringList{"El dispositivo Fiserv no esta listo.", "El dispositivo Fiserv esta listo.",
                         "La Libreria Fiserv esta OK, pero no se encuentra un PinPad conectado."}));

  // Clover devices from the cloud.
  Modal.Limpiar();
  w->btnCargarCloverDevicesClick();
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Ingrese el Bearer Token primero")));
  auto nube = std::make_shared<TCloverNubeFalso>();
  // The second device has a name of its own, "Barra", which is shown in place of its model; the
  // first has none and appears as "Flex". The serial goes in brackets in both.
  nube->Dispositivos = {{"1", "C0455", "Flex", "", ""}, {"2", "C0999", "Mini", "Barra", ""}};
  TProveedoresPago p;
  p.CloverCloud = nube;
  p.CrearEMVInterop = [](const QString&) -> std::unique_ptr<TEMVInterop> {
    TRespuestaEMV r;
    r.Aprobada = true;
    r.CodigoRespuesta = "00";
    r.NumeroAutorizacion = "A1";
    r.UltimosDigitos = "4242";
    return std::make_unique<TEMVFalso>(r);
  };
  InstalarProveedoresPago(p);
  w->edtCloverBearerToken->Edit->setText(QStringLiteral("tok"));
  w->edtCloverMerchantId->Edit->setText(QStringLiteral("M1"));
  w->btnCargarCloverDevicesClick();
  ASSERT_EQ(w->cboCloverDevice->count(), 2);
  EXPECT_EQ(w->cboCloverDevice->itemText(0), QStringLiteral("Flex (C0455)"));
  EXPECT_EQ(w->cboCloverDevice->itemText(1), QStringLiteral("Barra (C0999)"));
  EXPECT_TRUE(Modal.Mostro(QStringLiteral("Se encontraron 2 dispositivos")));
  // The button has to be usable again once the query ends.
  EXPECT_TRUE(w->btnCargarCloverDevices->isEnabled());
  CloverDeviceID = QStringLiteral("antes");
  // The list has two entries, so index 5 points to none and the setting keeps "antes".
  w->cboCloverDeviceChange(5);
  EXPECT_EQ(CloverDeviceID, QStringLiteral("antes"));
  // Index 1 stores the serial of the second device straight away, without waiting for the save.
  w->cboCloverDeviceChange(1);
  EXPECT_EQ(CloverDeviceID, QStringLiteral("C0999"));

  // BAC: approved from a fake, then without the program.
  Modal.Limpiar();
  w->btnProbarPOSBacClick();
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  EXPECT_TRUE(Modal.Mensajes[0].Texto.startsWith(QStringLiteral("EMVInterop Respuesta [APROBADA]: \nCódigo de Respuesta: 00\n")));
  EXPECT_TRUE(Modal.Mensajes[0].Texto.contains(QStringLiteral("Últimos 4 dígitos: 4242\n")));
  // The providers are installed again after this change so that the window gets the new factory. A
  // response is rejected unless Aprobada is set, and then only the description is shown.
  p.CrearEMVInterop = [](const QString&) -> std::unique_ptr<TEMVInterop> {
    TRespuestaEMV r;
    r.DescripcionRespuesta = QStringLiteral("FONDOS INSUFICIENTES");
    return std::make_unique<TEMVFalso>(r);
  };
  InstalarProveedoresPago(p);
  w->btnProbarPOSBacClick();
  EXPECT_EQ(Modal.Mensajes.back().Texto, QStringLiteral("EMVInterop Respuesta [RECHAZADA]: FONDOS INSUFICIENTES"));
  // With no factory the window turns to a real program, which is not found; that is reported as a
  // failure to start, with wording different from a rejected sale.
  InstalarProveedoresPago({});
  w->btnProbarPOSBacClick();
  EXPECT_TRUE(Modal.Mensajes.back().Texto.startsWith(
      QStringLiteral("Error al inicializar EMVInterop: Executable not found: ")));
}

// The test sale runs the program the EjecutableEMVBac setting names, and a program that fails
// after it ran is an error message, not an escaping exception.
TEST_F(ConfigVentana, LaVentaDePruebaBACUsaElEjecutableConfigurado) {
  auto w = Abrir();
  EjecutableEMVBac = QStringLiteral("/opt/terminal/emv-bac");
  // Typed but not saved: the test sale uses the terminal in the window, whereas the program path
  // comes from the setting.
  w->edtTerminalPOSID->setText(QStringLiteral("T9"));
  QStringList rutas, argumentos;
  // Notes its arguments and then fails as a program that ended with an error would. The list is a
  // reference because the object belongs to the window's code and is gone by the time the test
  // looks.
  class TEMVQueFalla : public TEMVInterop {
  public:
    explicit TEMVQueFalla(QStringList& a) : A(a) {}
    TRespuestaEMV EjecutarTransaccion(const QString& Tipo, const QString& Terminal, const QString& Importe,
                                      const QString&) override {
      A << Tipo + QLatin1Char(' ') + Terminal + QLatin1Char(' ') + Importe;
      throw Excepcion(QStringLiteral("Process exited with status: 3"));
    }
    QStringList& A;
  };
  TProveedoresPago p;
  p.CrearEMVInterop = [&](const QString& Ruta) -> std::unique_ptr<TEMVInterop> {
    rutas << Ruta;
    return std::make_unique<TEMVQueFalla>(argumentos);
  };
  InstalarProveedoresPago(p);
  Modal.Limpiar();
  w->btnProbarPOSBacClick();
  // The factory holds references to local variables of this test, so it must not stay installed
  // after they are gone.
  InstalarProveedoresPago({});
  EXPECT_EQ(rutas, QStringList{QStringLiteral("/opt/terminal/emv-bac")});
  // Type, terminal and amount of the only transaction: a sale of 0.01 on the terminal typed above.
  EXPECT_EQ(argumentos, QStringList{QStringLiteral("SALE T9 0.01")});
  ASSERT_EQ(Modal.Mensajes.size(), 1u);
  // The exception from the transaction has its own text, "al ejecutar", to tell it from a program
  // that could not be started.
  EXPECT_EQ(Modal.Mensajes[0].Texto, QStringLiteral("Error al ejecutar EMVInterop: Process exited with status: 3"));
}

TEST_F(ConfigVentana, TourSinPantallaDelCliente) {
  bUsarPantallaAlCliente = false;
  auto w = Abrir();
  w->btnHelpClick();
  ASSERT_TRUE(w->Tour);
  // The step about the customer's screen is left out when that screen is not in use: 11 steps,
  // against 12 with it.
  EXPECT_EQ(w->Tour->Pasos->Count(), 11);
  bUsarPantallaAlCliente = true;
  auto x = Abrir();
  x->btnHelpClick();
  EXPECT_EQ(x->Tour->Pasos->Count(), 12);
  // The tour moves the window to the tab its step talks about; step 6 belongs to the printing tab.
  x->Tour->PasoActual = 6;
  x->MostrarPestanaAyuda(x->Tour);
  EXPECT_EQ(x->pgOpciones->currentWidget(), x->tsImpresion);
}

TEST_F(ConfigVentana, BotonImpresorasDeRedSoloEnSuPestana) {
  auto w = Abrir();
  EXPECT_TRUE(w->btnImpresorasRed->isHidden());
  // Only the change of tab is needed for the button to appear; no other click or reload takes
  // part.
  w->pgOpciones->setCurrentWidget(w->tsImpresion);
  EXPECT_FALSE(w->btnImpresorasRed->isHidden());
  EXPECT_FALSE(w->Button2->isEnabled());
  EXPECT_FALSE(w->Button3->isEnabled());
  EXPECT_EQ(w->CaptionTitulo->Texto(), QStringLiteral("Punto de Venta 1"));
}

}  // namespace
