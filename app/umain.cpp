// The main window's creation, the login hand-over, the first show and the shared parts: the
// tables by name, the actions by name, the worker threads and the synchronisation's interface.
#include "app/umain.h"
#include "app/uarranque.h"
#include "app/umain_http.h"
#include "app/umain_config.h"
#include "app/uabout.h"
#include "app/umain_ayuda.h"
#include "app/umain_iconos.h"
#include "app/umain_sesion.h"
#include "app/umain_caja_mov.h"
#include "app/uclima.h"

#include "backoffice/ui/upestanaventas.h"
#include "dialogs/ulogin.h"
#include "kit/MostrovaHeader.h"
#include "kit/ugrillaconpie.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "printing/uscanner.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "kit/usplash.h"
#include "app/uactualizador.h"
#include "app/umain_actualizar.h"
#include "app/ucomandos.h"
#include "kit/uchangelog.h"
#include "app/umain_fiscal.h"
#include "app/umain_imprimir.h"
#include "app/uinterfaz_operador.h"
#include "app/umain_venta.h"
#include "app/umain_paneles.h"
#include "app/umain_notificaciones.h"
#include "sale/ui/uInputnumber.h"
#include "sale/ui/ueditarrenglon.h"
#include "app/uprincipal_cobro.h"
#include "orders/uingreso_pedidos.h"
#include "orders/upedidos_venta.h"
#include "orders/ui/uSeleccionaMesa_principal.h"
#include "data/globales_balanza.h"
#include "orders/umesa_actual.h"
#include "kit/uinputquery.h"
#include "app/ured.h"
#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "app/uventanas_listas.h"
#include "kit/uventanas.h"
#include "checkout/ui/ucobrar.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "einvoice/uservicios_afip.h"
#include "fiscal/ui/uvisorfiscal.h"
#include "payments/payway/upayway.h"
#include "payments/sitef/uclisitef.h"
#include "kit/umessagedlg.h"
#include "payments/ui/ufrmpromocionafiliados.h"
#include "settings/udatosempresa.h"
#include "settings/uproveedorespago.h"
#include "settings/upermisos.h"
#include "settings/udefaults.h"
#include "settings/variables_configuracion.h"
#include "sync/uhilos_red.h"
#include "sync/unube.h"
#include "sync/uventanaprincipal.h"
#include "sale/promotions/umotorpromociones.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QSplitter>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

bool CerrandoParaActualizar = false;
double FactorEscalaPantalla = 1.0;

namespace {
TfrmMain* g_ventanaPrincipal = nullptr;

// Below this many free bytes on the data drive the disk-full icon shows.
constexpr qint64 kEspacioMinimoDisco = 250000000;

const char* const kSVGEstado =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><circle cx=\"12\" cy=\"12\" r=\"8\" "
    "fill=\"#000000\"/></svg>";
// The serial scanner's two pictures: bars while it reads, the same bars struck through in red when
// its port fails.
const char* const kSVGScannerActivo =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><g fill=\"#000000\">"
    "<rect x=\"3\" y=\"5\" width=\"2\" height=\"14\"/><rect x=\"6\" y=\"5\" width=\"1\" height=\"14\"/>"
    "<rect x=\"8\" y=\"5\" width=\"3\" height=\"14\"/><rect x=\"12\" y=\"5\" width=\"1\" height=\"14\"/>"
    "<rect x=\"14\" y=\"5\" width=\"2\" height=\"14\"/><rect x=\"17\" y=\"5\" width=\"1\" height=\"14\"/>"
    "<rect x=\"19\" y=\"5\" width=\"2\" height=\"14\"/></g></svg>";
const char* const kSVGScannerError =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><g fill=\"#ff0000\">"
    "<rect x=\"3\" y=\"5\" width=\"2\" height=\"14\"/><rect x=\"6\" y=\"5\" width=\"1\" height=\"14\"/>"
    "<rect x=\"8\" y=\"5\" width=\"3\" height=\"14\"/><rect x=\"12\" y=\"5\" width=\"1\" height=\"14\"/>"
    "<rect x=\"14\" y=\"5\" width=\"2\" height=\"14\"/><rect x=\"17\" y=\"5\" width=\"1\" height=\"14\"/>"
    "<rect x=\"19\" y=\"5\" width=\"2\" height=\"14\"/></g>"
    "<line x1=\"2\" y1=\"21\" x2=\"22\" y2=\"3\" stroke=\"#ff0000\" stroke-width=\"2\"/></svg>";

// The synchronisation's side of the window: answers while the window lives.
class TSincroMain : public TVentanaPrincipalSincro {
public:
  explicit TSincroMain(TfrmMain* v) : m_v(v), m_tablas(v->Tablas) {}
  // Answers only while the window lives: tables the window made go with it.
  TMemTable* TablaEnMemoria(const QString& Nombre) override { return m_v ? m_tablas.TablaEnMemoria(Nombre) : nullptr; }
  // A companion shares its table's rows, so there is nothing to detach or attach.
  void DesacoplarAdjunta(TMemTable&, TMemTable&) override {}
  void AcoplarAdjunta(TMemTable&, TMemTable&) override {}
  void ConfigurarInterfaz() override {
    if (m_v) m_v->ConfigurarInterfaz();
  }
  void HabilitarRubros() override {
    if (m_v && m_v->Enlaces.HabilitarRubros) m_v->Enlaces.HabilitarRubros(*m_v);
  }
  void CargarPanelAccesoRapido(bool) override {
    if (m_v && m_v->Enlaces.CargarPanelAccesoRapido) m_v->Enlaces.CargarPanelAccesoRapido(*m_v);
  }
  // A download into Clientes holds the sale's customer handler back; it runs once afterwards.
  void DesconectarEventoClientes() override {
    if (m_v && m_v->PantallaVenta) m_v->PantallaVenta->DesconectarEventoClientes();
  }
  void ReconectarEventoClientes() override {
    if (m_v && m_v->PantallaVenta) m_v->PantallaVenta->ReconectarEventoClientes();
  }

private:
  QPointer<TfrmMain> m_v;
  TTablasPrincipales& m_tablas;
};

}  // namespace

TfrmMain* VentanaPrincipalActual() { return g_ventanaPrincipal; }

bool ArgumentoPantallaCompleta(const QStringList& Argumentos) {
  for (int i = 1; i < Argumentos.size(); ++i) {
    const QString& a = Argumentos.at(i);
    if (a == QLatin1String("--fullscreen") || a == QLatin1String("-F") || a == QLatin1String("-fullscreen")) return true;
  }
  return false;
}

TfrmMain::TEnlaces& TfrmMain::EnlacesPredeterminados() {
  static TEnlaces e;
  return e;
}

namespace {
template <class F>
bool DeclararEnlace(const char* Nombre, TNecesidadGancho Necesidad, F TfrmMain::TEnlaces::*Miembro) {
  return DeclararMiembroGancho(QStringLiteral("EnlacesPrincipal"), Nombre, Necesidad, TfrmMain::EnlacesPredeterminados(),
                               Miembro);
}
}  // namespace

TfrmMain::TfrmMain(QWidget* parent, const QStringList& argumentos, TTablasPrincipales* tablas)
    : TfrmBase(parent),
      m_tablasPropias(tablas ? nullptr : std::make_unique<TTablasPrincipales>()),
      Tablas(tablas ? *tablas : *m_tablasPropias),
      Argumentos(argumentos.isEmpty() ? QCoreApplication::arguments() : argumentos) {
  setObjectName(QStringLiteral("frmMain"));
  Enlaces = EnlacesPredeterminados();
  g_ventanaPrincipal = this;
  FormCreate();
}

TfrmMain::~TfrmMain() {
  if (!m_cerrado) FormClose();
  if (!m_destruido) FormDestroy();
  QuitarGanchosConfiguracion();
  if (g_ventanaPrincipal == this) g_ventanaPrincipal = nullptr;
  // The payment window kept from the last charge points at this window's sale and engine: it
  // goes with them, or a recalculation it still has queued would run over a freed sale.
  LiberarFormCobrar();
  // The screen and the counter go before the sale they draw and drive.
  delete PantallaVenta;
  PantallaVenta = nullptr;
  Mostrador.reset();
  MotorPromociones.reset();
  Venta.reset();
}

// --- Creation ---------------------------------------------------------------------------------

void TfrmMain::FormCreate() {
  Creando = true;
  CargarFuentes();
  ConfigurarIconosTema();
  EscribirLog(QStringLiteral("OnCreate Main"));
  ConstruirComponentes();
  DriversFiscales = std::make_unique<TDriversFiscales>(CrearDriversFiscales(lblInfo));
  InstalarDriverImpresoraFiscal(DriversFiscales->Principal.get());
  InstalarDriverImpresoraFiscalAlternativa(DriversFiscales->Alternativa.get());
  CrearPiezas();

  for (TImagenSVG* i : {imgPedidosWeb, imgPedidosWebNO, imgPedidosLan, imgPedidosLanNO, imgWifi, imgRedCableada,
                        imgClover, imgSpooler, imgTimerTask, imgScannerSerial})
    i->hide();
  const qint64 libres = EspacioLibreDisco();
  imgDiscFull->setVisible(libres > 0 && libres < kEspacioMinimoDisco);

  ConectadoANube = true;

  // The background picture behind the quick-access buttons: blurred and whitened.
  const QString fondo = CarpetaPrograma() + QStringLiteral("background.jpg");
  if (QFile::exists(fondo)) {
    QImage original(fondo);
    if (!original.isNull()) {
      const QSize pantalla = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1280, 800);
      QImage chica = original.scaled(qMax(1, pantalla.width() / 50), qMax(1, pantalla.height() / 50), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
      ImagenFondo = chica.scaled(pantalla, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
      QPainter p(&ImagenFondo);
      p.fillRect(ImagenFondo.rect(), QColor(255, 255, 255, 100));
    }
  }

  tmrComandera.setObjectName(QStringLiteral("tmrComandera"));
  tmrComandera.setInterval(30000);
  Reloj->tmrSegundos.start();

  if (QScreen* s = QGuiApplication::primaryScreen()) FactorEscalaPantalla = s->logicalDotsPerInch() / 96.0;

  imgLock->show();
  imgLock->setFixedWidth(20);

  if (Enlaces.IniciarHilosCreacion) Enlaces.IniciarHilosCreacion(*this);

  TipoOperacion = 0;

  // The sales-tab commands that need a selected sale stay hidden until one is selected.
  for (const QString& nombre : ComandosDeVentaElegida()) Accion(nombre)->setVisible(false);

  Servicios->IniciarScanner();
  UltimoInicioInformarCAEA = Ahora().addDays(-1);
  Reloj->UltimoInicioInformarCAEA = TFechaHora::DesdeQDateTime(UltimoInicioInformarCAEA);
  Servicios->IniciarCashlogy();

  // The updater announces a newer package through the header's notice.
  TConfiguracionActualizador actualizador = ConfiguracionActualizadorPrograma();
  QPointer<TfrmMain> yo(this);
  actualizador.Depuracion = &onDebug;
  actualizador.NuevaVersionDisponible = [yo] {
    if (yo) QMetaObject::invokeMethod(yo, [yo] { if (yo && yo->Reloj) yo->Reloj->AvisoNuevaVersion(); }, Qt::QueuedConnection);
  };
  IniciarActualizador(actualizador);

  ObtenerTema().AlturaFuenteBase = QFontMetrics(font()).height();
  AplicarTema();
  // Both read this window (its tables, its geometry and commands), so only the live window can install them.
  InstalarSincro();
  InstalarGanchosConfiguracion();
}

void TfrmMain::ConstruirComponentes() {
  resize(1280, 800);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->setSpacing(0);

  MostrovaLiteHeaderMain = new TMostrovaHeader(this);
  MostrovaLiteHeaderMain->setObjectName(QStringLiteral("MostrovaLiteHeaderMain"));
  raiz->addWidget(MostrovaLiteHeaderMain);

  auto panel = [this](const char* nombre) {
    auto* w = new QWidget(this);
    w->setObjectName(QString::fromLatin1(nombre));
    w->setAutoFillBackground(true);
    return w;
  };
  auto etiqueta = [this](const char* nombre, QWidget* padre) {
    auto* l = new QLabel(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
  };

  // The body: the left panel and the quick-access panel either side of the splitter. The left
  // panel keeps its width (the LeftPanel setting) as the window changes size; the quick-access
  // panel takes the difference.
  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter"));
  Splitter->setChildrenCollapsible(false);
  Splitter->setContentsMargins(8, 2, 8, 2);
  pnlLeftClient = panel("pnlLeftClient");
  // Never narrower than the least width the settings give it (LeftPanel is at least 630), in
  // which a sale line is laid whole: the lines list does not scroll sideways.
  pnlLeftClient->setMinimumWidth(630);
  // The sale lines take whatever height the window has left: the strips above and below them
  // are laid without margins of their own, so that a 1366 x 768 screen shows a sale of several
  // lines.
  auto* izquierda = new QVBoxLayout(pnlLeftClient);
  izquierda->setContentsMargins(0, 0, 0, 0);
  izquierda->setSpacing(3);
  pnlCliente = panel("pnlCliente");
  // The company and its address share one row; the address clips first.
  auto* cliente = new QHBoxLayout(pnlCliente);
  cliente->setContentsMargins(8, 2, 8, 2);
  cliente->setSpacing(16);
  lblEmpresa = etiqueta("lblEmpresa", pnlCliente);
  QFont fe = lblEmpresa->font();
  fe.setBold(true);
  fe.setPointSizeF(fe.pointSizeF() * 1.4);
  lblEmpresa->setFont(fe);
  lblEmpresa->setMinimumWidth(1);
  cliente->addWidget(lblEmpresa);
  lblDireccion = etiqueta("lblDireccion", pnlCliente);
  lblDireccion->setMinimumWidth(1);
  lblDireccion->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  cliente->addWidget(lblDireccion, 1);
  izquierda->addWidget(pnlCliente);
  pnlPRDSup = panel("pnlPRDSup");
  pnlPRDSup->setMinimumHeight(40);
  izquierda->addWidget(pnlPRDSup);
  pnlVenta = panel("pnlVenta");
  // Small enough that the whole window fits a 1366 x 768 screen with a title bar: the lines
  // scroll inside the sale panel rather than pushing the status bar off the screen.
  pnlVenta->setMinimumSize(520, 160);
  izquierda->addWidget(pnlVenta, 1);
  Splitter->addWidget(pnlLeftClient);

  pnlAccesoRapido = panel("pnlAccesoRapido");
  auto* derecha = new QVBoxLayout(pnlAccesoRapido);
  auto* reloj = new QHBoxLayout();
  lblReloj = etiqueta("lblReloj", pnlAccesoRapido);
  QFont fr = lblReloj->font();
  fr.setPointSizeF(fr.pointSizeF() * 2.2);
  lblReloj->setFont(fr);
  lblFecha = etiqueta("lblFecha", pnlAccesoRapido);
  // The date's text changes with the day: the label is always as wide as the longest date, so
  // the screen splits the same way whatever the weekday and month, and no date is clipped.
  lblFecha->setMinimumWidth(lblFecha->fontMetrics().horizontalAdvance(QString::fromUtf8("Miércoles, 30 de Septiembre")));
  reloj->addWidget(lblReloj);
  reloj->addWidget(lblFecha, 1);
  derecha->addLayout(reloj);
  // The weather under the clock: beside it the clock's row leaves no room on a window 1024 pixels
  // wide. Until a fetch brought one it takes no room at all, and a narrow panel clips it.
  ConstruirClima(pnlAccesoRapido);
  pnlClima->setMinimumWidth(1);
  pnlClima->hide();
  derecha->addWidget(pnlClima);
  pnlBotonesRapidos = panel("pnlBotonesRapidos");
  derecha->addWidget(pnlBotonesRapidos, 1);
  Splitter->addWidget(pnlAccesoRapido);
  Splitter->installEventFilter(this);
  raiz->addWidget(Splitter, 1);

  // The status bar: operator, point of sale, sync progress and the status icons.
  auto* estado = new QWidget(this);
  estado->setObjectName(QStringLiteral("pnlEstado"));
  auto* barra = new QHBoxLayout(estado);
  barra->setContentsMargins(8, 1, 8, 1);
  pnlOperador = etiqueta("pnlOperador", estado);
  barra->addWidget(pnlOperador);
  lblPuntoDeVenta = etiqueta("lblPuntoDeVenta", estado);
  barra->addWidget(lblPuntoDeVenta);
  lblInfo = etiqueta("lblInfo", estado);
  barra->addWidget(lblInfo, 1);
  // The operator and the point of sale are read in full; the status line (the synchronisation's
  // and the commands' texts, also shown in the notice window) takes what is left and clips.
  lblInfo->setMinimumWidth(1);
  lblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  pnlSincro = new QWidget(estado);
  pnlSincro->setObjectName(QStringLiteral("pnlSincro"));
  auto* sincro = new QHBoxLayout(pnlSincro);
  sincro->setContentsMargins(0, 0, 0, 0);
  pbSincro = new QProgressBar(pnlSincro);
  pbSincro->setObjectName(QStringLiteral("pbSincro"));
  pbSincro->setMaximumWidth(160);
  pbSincro->setTextVisible(false);
  sincro->addWidget(pbSincro);
  barra->addWidget(pnlSincro);
  auto icono = [&](TImagenSVG*& i, const char* nombre) {
    i = new TImagenSVG(estado);
    i->setObjectName(QString::fromLatin1(nombre));
    i->setFixedSize(20, 20);
    i->AsignarSVG(QString::fromLatin1(kSVGEstado));
    i->setToolTip(HintIconoEstado(i->objectName()));
    barra->addWidget(i);
  };
  icono(imgPedidosWeb, "imgPedidosWeb");
  icono(imgPedidosWebNO, "imgPedidosWebNO");
  icono(imgPedidosLan, "imgPedidosLan");
  icono(imgPedidosLanNO, "imgPedidosLanNO");
  icono(imgNoInternet, "imgNoInternet");
  icono(imgClover, "imgClover");
  connect(imgClover, &TImagenSVG::Click, this, &TfrmMain::imgCloverClick);
  icono(imgCliSiTef, "imgCliSiTef");
  icono(imgWifi, "imgWifi");
  icono(imgRedCableada, "imgRedCableada");
  icono(imgTimerTask, "imgTimerTask");
  icono(imgSpooler, "imgSpooler");
  icono(imgScannerSerial, "imgScannerSerial");
  imgScannerSerial->AsignarSVG(ColorearSVG(QString::fromLatin1(kSVGScannerActivo), ObtenerTema().ColorIcono));
  icono(imgDiscFull, "imgDiscFull");
  icono(imgLock, "imgLock");
  imgNoInternet->hide();
  imgCliSiTef->hide();
  connect(imgCliSiTef, &TImagenSVG::Click, this, &TfrmMain::imgCliSiTefClick);
  lblReloj1 = etiqueta("lblReloj1", estado);
  lblFecha1 = etiqueta("lblFecha1", estado);
  lblReloj1->hide();
  lblFecha1->hide();
  // The second clock's weather, placed on its panel by the right-hand tabs.
  lbltempactual1 = etiqueta("lbltempactual1", estado);
  lbltempactual1->hide();
  imgClima1 = new TImagenSVG(estado);
  imgClima1->setObjectName(QStringLiteral("imgClima1"));
  imgClima1->setFixedSize(40, 40);
  imgClima1->hide();
  imgEmpresaLogo = new TImagenSVG(pnlCliente);
  imgEmpresaLogo->setObjectName(QStringLiteral("imgEmpresaLogo"));
  imgEmpresaLogo->hide();
  raiz->addWidget(estado);

  pnlOcultos = new QWidget(this);
  pnlOcultos->setObjectName(QStringLiteral("pnlOcultos"));
  pnlOcultos->hide();
}

QAction* TfrmMain::Accion(const QString& Nombre) {
  for (QAction* a : findChildren<QAction*>())
    if (a->objectName().compare(Nombre, Qt::CaseInsensitive) == 0) return a;
  // A name that is no command is a misspelling or a command missing from the table: the
  // caller gets a dead action (hidden, disabled) rather than a null one, and the fault is
  // written to the error log once, when the dead action is made.
  EscribirLogError(QStringLiteral("TfrmMain.Accion: comando desconocido: ") + Nombre);
  auto* a = new QAction(this);
  a->setObjectName(Nombre);
  a->setProperty(kPropiedadComandoDesconocido, true);
  a->setVisible(false);
  a->setEnabled(false);
  addAction(a);
  return a;
}

QWidget* TfrmMain::Dialogo(const QString& Nombre) const {
  for (const TDialogoPrincipal& d : Dialogos)
    if (d.Nombre == Nombre) return d.Ventana;
  return nullptr;
}

void TfrmMain::ConfigurarInterfaz() {
  // The screen follows the settings and the operator; the sale screen's own controls join the
  // set as they are built, and a control it does not have yet is skipped.
  TControlesVentaPrincipal c;
  c.Ventana = this;
  c.Comandos = Comandos;
  c.lblEmpresa = lblEmpresa;
  if (PantallaVenta) PantallaVenta->LlenarControles(c);
  if (Paneles) Paneles->LlenarControles(c);
  if (PestanaVentas) c.dbgVentas = PestanaVentas->dbgVentas;
  c.sbImpirmirComanda = findChild<QWidget*>(QStringLiteral("sbImpirmirComanda"));
  TomarAcciones(c, this);
  c.RepintarBarraMesas = [this] {
    try {
      RepintarBarraMesas();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("RepintarBarraMesas: ") + MensajeDe(e));
    }
  };
  // The settings' rules of the legend button and of the deleted-items report hold from the
  // start, not only after the settings window saved.
  if (auto* b = findChild<QWidget*>(QStringLiteral("sbImprimirLeyenda"))) b->setVisible(iTipo != 2);
  {
    QString error;
    Accion(QStringLiteral("actItemsEliminados"))
        ->setVisible((UsarMotivosEliminacionMostrador || UsarMotivosEliminacionMesas) &&
                     VerificarPermiso(QString(), QString(), QStringLiteral("actConfigOpciones"), error));
  }
  if (Enlaces.ConfigurarInterfaz) Enlaces.ConfigurarInterfaz(*this);
  // Its last step is the role's permission pass, after which the commands without a handler or
  // window are disabled again.
  ::ConfigurarInterfaz(c);
}

void TfrmMain::CalcularSupervisores() {
  const TSupervisores s = ::CalcularSupervisores();
  HayOperadoresConCodigoSupervisor = s.Hay;
  OperadorEsSupervisor = s.OperadorEs;
}

// --- The login hand-over and the first show ------------------------------------------------------

void TfrmMain::MostrarLogin(TfrmLogin* Login) {
  if (Login) {
    if (Login->edtUsuario) UsuarioLogin = Login->TextoUsuario().isEmpty() ? UsuarioLogin : Login->TextoUsuario();
  }
  m_login.clear();
  Incializar();
  try {
    Servicios->IniciarHilosDeFondo();
  } catch (...) {
    EscribirLog(QStringLiteral("Error al iniciar los hilos de fondo"));
  }
  if (Enlaces.IniciarHilosLogin) {
    try {
      Enlaces.IniciarHilosLogin(*this);
    } catch (...) {
      EscribirLog(QStringLiteral("Error al iniciar el hilo de archivos"));
    }
  }
  show();
  AbrirPantallaClienteEnNavegador();
}

void TfrmMain::showEvent(QShowEvent* evento) {
  TfrmBase::showEvent(evento);
  if (!m_mostrada) {
    m_mostrada = true;
    FormShow();
  }
}

void TfrmMain::FormShow() {
  EscribirLog(QStringLiteral("Mainform Show"));
  if (m_login) {
    EscribirLog(QStringLiteral("Mainform Show/exit"));
    return;
  }
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
  ActualizarPV();
  try {
    CrearTablaPedidosItemsEliminados();
    CrearTablaMotivosEliminacion();
    CrearTablaComentarios();
    CrearTablaWhitelist();
    CrearTablaPendingDevices();
    ActualizarEstructuraBD();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("Error al crear las tablas locales: ") + QString::fromUtf8(e.what()));
  }
  if (MostrovaLiteHeaderMain->btnActualizaciones) MostrovaLiteHeaderMain->btnActualizaciones->hide();
  Inicializado = true;
  Reloj->Inicializado = true;
  Reloj->tmrSincronizarTimer();
  Creando = false;
  if (Venta) {
    Venta->Inicializado = true;
    Venta->Creando = false;
  }
  QTimer::singleShot(0, this, &TfrmMain::IniciarDespuesDeMostrar);
  setWindowTitle(QStringLiteral("Mostrova ") + VersionPrograma);
}

void TfrmMain::ActualizarPV() {
  QString texto = sDescripcionSucursal + QStringLiteral(" [") + QString::number(idSucursal) + QStringLiteral("] - ") +
                  sDescripcionPV + QStringLiteral("[") + QString::number(idPV) + QStringLiteral("]");
  if (!bFEEnProduccion) texto += QStringLiteral(" Factura Electronica en Homologación");
  lblPuntoDeVenta->setText(texto);
  lblDireccion->setText(sDomicilio + QStringLiteral(" / ") + sLocalidad);
  // Every later call to the tax authority goes to this point of sale's endpoints.
  RegistrarServicioLoginCMS(bFEEnProduccion);
  RegistrarServicioWSFEv1(bFEEnProduccion);
  RegistrarServicioMTXCA(bFEEnProduccion);
  if (Enlaces.HabilitarRubros) Enlaces.HabilitarRubros(*this);
}

void TfrmMain::IniciarDespuesDeMostrar() {
  if (m_splash) {
    m_splash->deleteLater();
    m_splash.clear();
  }
  // The sale screen's reset, whose first call starts the servers and readies the panel.
  if (PantallaVenta) PantallaVenta->LimpiarForm();
  RestaurarPosicionVentana();
  MostrarNovedades(false);
  Servicios->IniciarSpooler();
  if (HacerPedidosEnLAN && !IPMostrova.isEmpty() && !frmInputNumberCode && Venta) {
    try {
      Venta->actCodigoVendedorExecute();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("actCodigoVendedorExecute: ") + QString::fromUtf8(e.what()));
    }
  }
}

// --- The synchronisation's interface --------------------------------------------------------------

// These stay with the window rather than the start-up's list: each is an interface onto this
// window's tables and widgets, installed while it lives and taken out when it closes.
void TfrmMain::InstalarSincro() {
  m_sincro = std::make_shared<TSincroMain>(this);
  InstalarVentanaPrincipalSincro(m_sincro);
  InstalarVentanaHTTP(*this);
  InstalarPedidosYa();
  InstalarCuentas();
  InstalarFE();
}

void TfrmMain::QuitarSincro() {
  if (m_sincro && VentanaPrincipal() == m_sincro) InstalarVentanaPrincipalSincro(nullptr);
  QuitarVentanaHTTP(*this);
  QuitarPedidosYa();
  m_sincro.reset();
  QuitarCuentas();
  QuitarFE();
  QuitarCatalogo();
  QuitarScanner();
}

// --- Worker threads -------------------------------------------------------------------------------

void TfrmMain::RegistrarHilo(QThread* Hilo, std::function<void()> Detener) {
  if (!Hilo) return;
  m_hilos.append(QPointer<QThread>(Hilo));
  m_detener.append(std::move(Detener));
}

bool TfrmMain::DetenerHilos(int LimiteMs) {
  for (int i = 0; i < m_hilos.size(); ++i)
    if (QThread* h = m_hilos.at(i)) {
      h->requestInterruption();
      h->quit();
      if (m_detener.at(i)) m_detener.at(i)();
    }
  QDeadlineTimer limite(LimiteMs);
  bool todos = true;
  for (const QPointer<QThread>& h : m_hilos) {
    // A thread may be waiting on a synchronised call to this thread: keep answering them.
    while (h && h->isRunning() && !limite.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (h) h->wait(QDeadlineTimer(20));
    }
    if (h && h->isRunning()) {
      EscribirLog(QStringLiteral("Un hilo no terminó a tiempo: ") + h->objectName());
      todos = false;
    }
  }
  // A scanner stopped before (restarted, handed to the product editor) is no longer the
  // registry's: it may still be ending its read, holding its port.
  if (!EsperarScanner(static_cast<int>(std::max<qint64>(0, limite.remainingTime())))) {
    EscribirLog(QStringLiteral("Un hilo no terminó a tiempo: TScannerThread"));
    todos = false;
  }
  for (int i = m_hilos.size() - 1; i >= 0; --i)
    if (!m_hilos.at(i) || m_hilos.at(i)->isFinished()) {
      m_hilos.removeAt(i);
      m_detener.removeAt(i);
    }
  return todos;
}

// --- The pieces beside the window -------------------------------------------------------------

void TfrmMain::CrearPiezas() {
  Comandos = new TComandosPrincipales(this);
  Comandos->HayFabricaVentana = [](const QString& n) { return ::HayFabricaVentana(n); };
  Comandos->CrearVentana = [this](const QString& n) -> QDialog* {
    QWidget* w = ::CrearVentana(n, this);
    if (auto* d = qobject_cast<QDialog*>(w)) return d;
    delete w;
    return nullptr;
  };
  Comandos->pnlListProductos = pnlListProductos;
  Comandos->pnlAccesoRapido = pnlAccesoRapido;
  Comandos->pnlLeftClient = pnlLeftClient;
  Comandos->pnlClient = Splitter;
  Comandos->pnlOculto = pnlOcultos;
  Comandos->NumeroMesaActual = [this] { return Venta ? Venta->NumeroMesaActual : 0; };
  Comandos->MostrarInfo = [this](const QString& t) { lblInfo->setText(t); };
  // The frame's commands place things on the window: the splitter (full screen), the options
  // menu under the header, the synchronisation's state in the status line.
  Comandos->PosicionarSplitter = [this](int Posicion) { PosicionarSplitter(Posicion); };
  Comandos->AlturaEncabezado = [this] { return MostrovaLiteHeaderMain ? MostrovaLiteHeaderMain->height() : 0; };
  Comandos->MostrarEstadoSincro = [this](const QString& Texto, bool Alerta) {
    lblInfo->setText(Texto);
    QFont f = lblInfo->font();
    f.setBold(Alerta);
    lblInfo->setFont(f);
    if (Alerta) {
      QPalette p = lblInfo->palette();
      p.setColor(QPalette::WindowText, ColorAlertaTexto());
      lblInfo->setPalette(p);
    }
  };
  connect(Splitter, &QSplitter::splitterMoved, this, [this] { Comandos->SplitterMovido(Splitter->sizes().value(0)); });
  // The Payway batch closing: the token the command obtains is the client's own, which every
  // request of the client sends; the terminal's receipt is printed.
  Comandos->PaywayObtenerAccessToken = [] { return ::PaywayObtenerAccessToken(); };
  Comandos->PaywayCierreDeLote = [](const QString& /*Token*/, const QString& Terminal) {
    return TPayway::CierreDeLote(Terminal, true);
  };
  Comandos->Crear();

  // The pieces, each made after every piece it installs into or calls while it is made: the
  // commands above (every piece puts handlers on their actions); the services and the clock,
  // which only fill in their hooks here; the sale and its screen; the charge over the sale and
  // the screen; the order store over both; the right-hand panels, which take the screen's
  // promotions into their tab; the kitchen orders over the charge and the counter; the current
  // table over the orders, the charge, the panels and the screen; the printing over the charge;
  // the sales tab in the panels, over the printing and the charge; the serial scale on the counter;
  // the counter's actions over the sale, its screen and the panels.
  CrearServicios();
  CrearReloj();
  CrearVenta();
  CrearCobro();
  EnlazarPantallaCliente();
  CrearPedidos();
  CrearPaneles();
  CrearComandas();
  CrearMesas();
  CrearImpresion();
  CrearVentas();
  CrearCompras();
  CrearStock();
  CrearCaja();
  InstalarMovimientosCaja(*this);
  CrearCatalogo();
  CrearBalanzas();
  CrearMostrador();
  InstalarCierresFiscales(*Comandos);
  connect(MostrovaLiteHeaderMain, &TMostrovaHeader::OnHeaderClick, Comandos, &TComandosPrincipales::HeaderClick);
  InstalarAyudaYWebApps(*this);
  InstalarClima(*this);
  InstalarIconosYSoporte(*this);
  InstalarComandoConfiguracion(*this);
  InstalarComandoAcercaDe(*this);
  InstalarComandosSesion(*this);
  InstalarComandosActualizar(*this);
}

void TfrmMain::CrearServicios() {
  Servicios = new TServiciosPrincipal(this);
  InstalarScanner();
  connect(Servicios, &TServiciosPrincipal::IconoCambiado, this, [this](const QString& nombre, const ::TEstadoIcono& e) {
    if (auto* i = findChild<TImagenSVG*>(nombre)) {
      i->setVisible(e.Visible);
      // A report without a hint of its own leaves the icon's.
      i->setToolTip(e.Hint.isEmpty() ? HintIconoEstado(nombre) : e.Hint);
      // The spooler's one picture: the theme's icon colour for jobs, pure red for an error.
      if (nombre == NombreIcono::Spooler && e.Visible)
        i->AsignarSVG(ColorearSVG(i->SVG(), e.Imagen == kImagenSpoolerError ? QColor(255, 0, 0) : ObtenerTema().ColorIcono));
      // The CAEA reporting's the same way: running in the theme's colour, failed in red.
      if (nombre == NombreIcono::TimerTask && e.Visible)
        i->AsignarSVG(ColorearSVG(i->SVG(), e.Imagen == kImagenCAEAError ? QColor(255, 0, 0) : ObtenerTema().ColorIcono));
      // The scanner's two pictures: reading, and its port failing.
      if (nombre == NombreIcono::ScannerSerial && e.Visible)
        i->AsignarSVG(e.Imagen == kImagenScannerError
                          ? QString::fromLatin1(kSVGScannerError)
                          : ColorearSVG(QString::fromLatin1(kSVGScannerActivo), ObtenerTema().ColorIcono));
    }
  });
  connect(Servicios, &TServiciosPrincipal::MensajeWebRecibido, this, [this](const QString& t) {
    if (Enlaces.AlRecibirMensajeWeb) Enlaces.AlRecibirMensajeWeb(*this, t);
  });
  auto pedidoWeb = [this](const std::function<void(TfrmMain&, const QString&)>& Gancho, const QString& Pedido) {
    if (Gancho) Gancho(*this, Pedido);
    else EscribirLog(QStringLiteral("Pedido web sin procesar: la recepción de pedidos web no está disponible"));
  };
  connect(Servicios, &TServiciosPrincipal::PedidoWebRecibido, this,
          [this, pedidoWeb](const QString& p) { pedidoWeb(Enlaces.AlRecibirPedidoWeb, p); });
  connect(Servicios, &TServiciosPrincipal::PedidoWebCambiado, this,
          [this, pedidoWeb](const QString& p) { pedidoWeb(Enlaces.AlCambiarPedidoWeb, p); });
  connect(Servicios, &TServiciosPrincipal::MensajeLANRecibido, this, &TfrmMain::RecibirPedidosLAN);
}

void TfrmMain::RecibirPedidosLAN(const QString& Texto) {
  if (PedidosVenta) PedidosVenta->PedidosLANRecibidos = Texto;
  int desde = 0, hasta = 0;
  ObtenerRangoMesas(desde, hasta);
  if (hasta > 0)
    if (TSelectorMesasPrincipal* s = findChild<TSelectorMesasPrincipal*>()) s->PostearRepintadoMesas();
}

void TfrmMain::CrearReloj() {
  Reloj = new TRelojPrincipal(this);
  EnlazarReloj();
  EnlazarTiendaNube();
  Reloj->actCodigoVendedorExecute = [this] {
    if (Venta) Venta->actCodigoVendedorExecute();
  };
  Reloj->DialogoCodigoAbierto = [] { return frmInputNumberCode != nullptr; };
  Comandos->DetenerSincro = [this] { Reloj->DetenerSincro(); };
  // F12: allows the synchronisation again and starts a run unless one is under way.
  Comandos->InstalarManejador(QStringLiteral("actConfigSincronizar"), [this] { Reloj->actConfigSincronizarExecute(); });
}

// The weather beside the first clock: the icon, the temperature, and a column with the place,
// the description and the day's minimum and maximum.
void TfrmMain::ConstruirClima(QWidget* Padre) {
  pnlClima = new QWidget(Padre);
  pnlClima->setObjectName(QStringLiteral("pnlClima"));
  auto* fila = new QHBoxLayout(pnlClima);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(6);
  auto etiqueta = [this](const char* nombre) {
    auto* l = new QLabel(pnlClima);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
  };
  imgClima = new TImagenSVG(pnlClima);
  imgClima->setObjectName(QStringLiteral("imgClima"));
  imgClima->setFixedSize(40, 40);
  fila->addWidget(imgClima);
  lbltempactual = etiqueta("lbltempactual");
  QFont ft = lbltempactual->font();
  ft.setPointSizeF(ft.pointSizeF() * 1.6);
  lbltempactual->setFont(ft);
  fila->addWidget(lbltempactual);
  auto* columna = new QVBoxLayout;
  columna->setSpacing(0);
  lblLocalidad = etiqueta("lblLocalidad");
  lblClima = etiqueta("lblClima");
  auto* extremos = new QHBoxLayout;
  extremos->setSpacing(6);
  lbltempmin = etiqueta("lbltempmin");
  lbltempmax = etiqueta("lbltempmax");
  extremos->addWidget(lbltempmin);
  extremos->addWidget(lbltempmax);
  extremos->addStretch(1);
  // A long place or description clips rather than widening the right-hand panel.
  for (QLabel* l : {lblLocalidad, lblClima}) {
    l->setMinimumWidth(1);
    l->setMaximumWidth(170);
  }
  columna->addWidget(lblLocalidad);
  columna->addWidget(lblClima);
  columna->addLayout(extremos);
  fila->addLayout(columna);
}

void TfrmMain::CrearPaneles() {
  TMarcoPaneles m;
  m.Ventana = this;
  m.Comandos = Comandos;
  m.pnlAccesoRapido = pnlAccesoRapido;
  m.pnlBotonesRapidos = pnlBotonesRapidos;
  m.pnlSincro = pnlSincro;
  m.lblReloj = lblReloj;
  m.lblFecha = lblFecha;
  m.lblReloj1 = lblReloj1;
  m.lblFecha1 = lblFecha1;
  m.pnlClima = pnlClima;
  m.lbltempactual1 = lbltempactual1;
  m.imgClima1 = imgClima1;
  m.ImagenFondo = &ImagenFondo;
  m.PantallaVenta = PantallaVenta;
  m.Venta = Venta.get();
  m.Mostrador = Mostrador.get();
  Paneles = new TPanelesPrincipal(m, this);
  TEnlacesPaneles& p = Paneles->Enlaces;
  p.PagoEfectivo = [this](QWidget* b) { PanelPersonalizable1ClickButtonPagoEfectivo(b); };
  p.PagoTarjeta = [this](QWidget* b) { PanelPersonalizable1ClickButtonPagoTarjeta(b); };
  p.PagoCheque = [this](QWidget* b) { PanelPersonalizable1ClickButtonPagoCheque(b); };
  p.PagoTransferencia = [this](QWidget* b) { PanelPersonalizable1ClickButtonPagoTransferencia(b); };
  p.MostrarListas = [this](const QString& Lista) { return MostrarListasPrincipal(*this, Lista); };
  // The clock asks for the notices again when the ones on screen are older than the newest.
  Paneles->Notificaciones->RegistrarCarga = [this](TFechaHora t) { Reloj->NotificacionesEnPantalla = t; };
  // The frame's calls the panels serve, unless the start-up installed others.
  TPanelesPrincipal* t = Paneles;
  TEnlaces& e = Enlaces;
  if (!e.CargarPanelAccesoRapido) e.CargarPanelAccesoRapido = [t](TfrmMain&) { t->CargarPanelAccesoRapido(); };
  if (!e.LimpiarBotonesAccesoRapido) e.LimpiarBotonesAccesoRapido = [t](TfrmMain&) { t->LimpiarBotonesAccesoRapido(); };
  if (!e.CargarNotificaciones) e.CargarNotificaciones = [t](TfrmMain&) { t->Notificaciones->CargarNotificaciones(); };
  if (!e.PrepararPanelPersonalizable)
    e.PrepararPanelPersonalizable = [t](TfrmMain&, bool primera) { t->PrepararPanelPersonalizable(primera); };
  if (!e.AplicarColoresPanelPersonalizable)
    e.AplicarColoresPanelPersonalizable = [t](TfrmMain&) { t->AplicarColoresPanelPersonalizable(); };
  if (!e.SetButtonSize) e.SetButtonSize = [t](TfrmMain&) { t->SetButtonSize(); };
}

void TfrmMain::CrearVenta() {
  Venta = std::make_unique<TVentaEnCurso>(TTablasVenta{Tablas.Productos, Tablas.Clientes, Tablas.Vendedores,
                                                       Tablas.Operadores, Tablas.Promociones, Tablas.ProductosExtendido,
                                                       Tablas.tblRenglones});
  Venta->Creando = Creando;
  Mostrador = std::make_unique<TMostradorVenta>(*Venta);
  MotorPromociones = std::make_unique<TMotorPromociones>(*Venta);
  InstalarMotorPromociones(*Venta, *MotorPromociones);
  TMarcoVenta m;
  m.Ventana = this;
  m.Comandos = Comandos;
  m.pnlLeftClient = pnlLeftClient;
  m.pnlCliente = pnlCliente;
  m.pnlPRDSup = pnlPRDSup;
  m.pnlVenta = pnlVenta;
  m.pnlAccesoRapido = pnlAccesoRapido;
  m.pnlBotonesRapidos = pnlBotonesRapidos;
  m.lblInfo = lblInfo;
  m.Imagenes = BGRASVGImageList1;
  PantallaVenta = new TPantallaVenta(m, *Venta, *Mostrador, MotorPromociones.get(), this);
  pnlListProductos = PantallaVenta->pnlListProductos;
  TEnlacesVenta& e = PantallaVenta->Enlaces;
  e.AplicarTema = [this] { AplicarTema(); };
  e.IniciarServidores = [this] {
    if (m_servidoresIniciados) return;
    m_servidoresIniciados = true;
    Servicios->IniciarServidores();
  };
  e.PrepararPanelPersonalizable = [this](bool primera) {
    if (Enlaces.PrepararPanelPersonalizable) Enlaces.PrepararPanelPersonalizable(*this, primera);
  };
  e.CargarPanelAccesoRapido = [this] {
    if (Enlaces.CargarPanelAccesoRapido) Enlaces.CargarPanelAccesoRapido(*this);
  };
  e.LimpiarBotonesAccesoRapido = [this] {
    if (Enlaces.LimpiarBotonesAccesoRapido) Enlaces.LimpiarBotonesAccesoRapido(*this);
  };
  e.IniciarScanner = [this] { Servicios->IniciarScanner(); };
  // The affiliate identification of the sale, on the sale's customer table.
  PantallaVenta->EstablecerPromocionAfiliados(
      [this](TMemTable& Clientes, QString& DNI, QString& Nombre, QString& Codigo) {
        return PromocionAfiliados(Clientes, DNI, Nombre, Codigo, this);
      });
  e.EditorRenglon = [this] { return qobject_cast<TfrmEditarRenglon*>(Dialogo(QStringLiteral("TfrmEditarRenglon"))); };
  // The global discount on the keypad the start-up created, while it exists.
  e.PedirNumero = [this](const TSolicitudNumero& s) -> std::optional<TRespuestaNumero> {
    if (auto* teclado = qobject_cast<TfrmInputNumber*>(Dialogo(QStringLiteral("TfrmInputNumber"))))
      return PedirNumeroConTeclado(*teclado, s);
    return std::nullopt;
  };
  EnlazarPedidosWeb();
  // The sale screen's clearing and the department command, unless the start-up installed others.
  if (!Enlaces.LimpiarVenta) Enlaces.LimpiarVenta = [](TfrmMain& v) { (void)v.PantallaVenta->LimpiarVenta(false); };
  if (!Enlaces.HabilitarRubros)
    Enlaces.HabilitarRubros = [](TfrmMain& v) {
      try {
        v.Mostrador->HabilitarRubros();
      } catch (const std::exception& ex) {
        EscribirLog(QStringLiteral("HabilitarRubros: ") + QString::fromUtf8(ex.what()));
      }
    };
}

void TfrmMain::EnlazarReloj() {
  TControlesReloj& c = Reloj->Controles;
  c.lblReloj = lblReloj;
  c.lblReloj1 = lblReloj1;
  c.lblFecha = lblFecha;
  c.lblFecha1 = lblFecha1;
  c.lblSincro = lblInfo;
  c.BarraSincro = pbSincro;
  c.pnlSincro = pnlSincro;
  c.imgNoInternet = imgNoInternet;
  c.imgWifi = imgWifi;
  c.imgRedCableada = imgRedCableada;
  c.Encabezado = MostrovaLiteHeaderMain;
  c.IconosApi = CrearIconosApi(this);
  c.IconosWifi = CrearIconosWifi(this);
  c.IconosRed = CrearIconosRed(this);
  Reloj->LeerEstadoRed = [] { return std::optional<TEstadoRed>(LeerEstadoRed()); };
  Reloj->ConfigurarInterfaz = [this] { ConfigurarInterfaz(); };
  Reloj->SincronizacionManual = [this] { return Accion(QStringLiteral("actSincronizacionManual"))->isChecked(); };
  Reloj->ModoOffline = [this] { return Accion(QStringLiteral("actMainModoOffline"))->isChecked(); };
  Reloj->IniciarInformarCAEA = [this] { Servicios->IniciarInformarCAEA(); };
  Reloj->DetenerInformarCAEA = [this] { Servicios->DetenerInformarCAEA(); };
  Reloj->IniciarConectorLAN = [this] { Servicios->IniciarConectorLAN(); };
  Reloj->DetenerConectorLAN = [this] { Servicios->DetenerConectorLAN(); };
  Reloj->VigilarConectores = [this] { Servicios->VigilarConectores(); };
  Reloj->LeerEstadoApi = [this]() -> std::optional<TLecturaApi> {
    if (!HiloConexionApi) return std::nullopt;
    TLecturaApi l;
    l.Estado = HiloConexionApi->Estado;
    l.Inicio = HiloConexionApi->Inicio;
    l.UltimaConexion = HiloConexionApi->UltimaConexion;
    return l;
  };
  Reloj->LeerHoraInternet = [this]() -> std::optional<TLecturaHoraInternet> {
    if (!HiloHoraInternet) return std::nullopt;
    TLecturaHoraInternet l;
    l.HoraInternet = HiloHoraInternet->HoraInternet();
    l.IPPublica = HiloHoraInternet->IPPublica();
    return l;
  };
  Reloj->CargarNotificaciones = [this] {
    if (Enlaces.CargarNotificaciones) Enlaces.CargarNotificaciones(*this);
  };
  // The header's notice: its title label shows the text, a click runs the notice's command.
  connect(Reloj, &TRelojPrincipal::AvisoEncabezado, this, &TfrmMain::MostrarAvisoEncabezado);
  if (MostrovaLiteHeaderMain && MostrovaLiteHeaderMain->Titulo) {
    MostrovaLiteHeaderMain->Titulo->installEventFilter(this);
    MostrovaLiteHeaderMain->Titulo->setCursor(Qt::PointingHandCursor);
  }
}

void TfrmMain::MostrarAvisoEncabezado(const TAvisoEncabezado& Aviso) {
  if (!MostrovaLiteHeaderMain) return;
  if (QLabel* titulo = MostrovaLiteHeaderMain->Titulo) {
    titulo->setText(Aviso.Texto);
    titulo->setToolTip(Aviso.Hint);
    QPalette paleta = titulo->palette();
    paleta.setColor(QPalette::WindowText, Aviso.Color.value_or(QColor(Qt::white)));
    titulo->setPalette(paleta);
    titulo->setVisible(Aviso.Visible);
  }
  if (Aviso.MostrarBotonActualizaciones && MostrovaLiteHeaderMain->btnActualizaciones)
    MostrovaLiteHeaderMain->btnActualizaciones->setVisible(true);
}

bool TfrmMain::eventFilter(QObject* Objeto, QEvent* Evento) {
  // The left panel keeps the LeftPanel width whatever the window's size (a splitter shares a new
  // width out among its panels); the quick-access panel takes the difference.
  if (Objeto == Splitter && Evento->type() == QEvent::Resize && LeftPanel > 0) {
    const int total = Splitter->contentsRect().width() - Splitter->handleWidth();
    if (total > 0) Splitter->setSizes({LeftPanel, qMax(0, total - LeftPanel)});
  }
  if (Evento->type() == QEvent::MouseButtonRelease && MostrovaLiteHeaderMain && Objeto == MostrovaLiteHeaderMain->Titulo) {
    Reloj->ClickAviso();
    return true;
  }
  return TfrmBase::eventFilter(Objeto, Evento);
}

// --- Network threads ---------------------------------------------------------------------------

void TfrmMain::IniciarHilosRed() {
  if (!HiloHoraInternet) {
    auto* h = new TCheckInternetTime(this);
    h->setObjectName(QStringLiteral("TCheckInternetTime"));
    HiloHoraInternet = h;
    RegistrarHilo(h, [h] { h->Detener(); });
    h->start();
  }
  if (!HiloConexionApi) {
    auto* h = new TCheckAPIConnection(UrlBaseApi(), this);
    h->setObjectName(QStringLiteral("TCheckAPIConnection"));
    HiloConexionApi = h;
    RegistrarHilo(h, [h] { h->Detener(); });
    h->start();
  }
}

void TfrmMain::IniciarHiloArchivos() {
  if (HiloArchivos && HiloArchivos->isRunning()) return;
  auto* h = new TArchivosThread(this);
  h->setObjectName(QStringLiteral("TArchivosThread"));
  HiloArchivos = h;
  RegistrarHilo(h, [h] { h->Detener(); });
  h->start();
}

void TfrmMain::IniciarFaviconWebApp(int Boton, const QString& Direccion) {
  auto* h = new TFaviconThread(Direccion, this);
  h->setObjectName(QStringLiteral("TFaviconThread"));
  connect(h, &TFaviconThread::IconoDisponible, this, [this, Boton](const QString& archivo) {
    TBotonColorEncabezado* b = Boton == 1 ? MostrovaLiteHeaderMain->btnWebApps1
                               : Boton == 2 ? MostrovaLiteHeaderMain->btnWebApps2
                                            : MostrovaLiteHeaderMain->btnWebApps3;
    if (b) b->setIcon(QIcon(archivo));
  }, Qt::QueuedConnection);
  connect(h, &QThread::finished, h, &QObject::deleteLater);
  RegistrarHilo(h, [h] { h->Detener(); });
  h->start();
}

void DeclararEnlacesPrincipal() {
  using E = TfrmMain::TEnlaces;
  // The network threads only the program starts: without them the window never reads the internet
  // time, checks the cloud, downloads its files, fetches the web-app buttons' icons or the weather.
  constexpr auto R = TNecesidadGancho::Requerido;
  DeclararEnlace("IniciarHilosCreacion", R, &E::IniciarHilosCreacion);
  DeclararEnlace("IniciarHilosLogin", R, &E::IniciarHilosLogin);
  DeclararEnlace("IniciarFavicon", R, &E::IniciarFavicon);
  DeclararEnlace("IniciarClima", R, &E::IniciarClima);
  // Each window serves these from its own pieces when the slot is empty (tests replace them), and
  // the operator adaptation's extra step has nothing to add yet.
  constexpr auto O = TNecesidadGancho::Opcional;
  DeclararEnlace("ConfigurarInterfaz", O, &E::ConfigurarInterfaz);
  DeclararEnlace("LimpiarVenta", O, &E::LimpiarVenta);
  DeclararEnlace("CargarPanelAccesoRapido", O, &E::CargarPanelAccesoRapido);
  DeclararEnlace("CargarNotificaciones", O, &E::CargarNotificaciones);
  DeclararEnlace("HabilitarRubros", O, &E::HabilitarRubros);
  DeclararEnlace("PrepararPanelPersonalizable", O, &E::PrepararPanelPersonalizable);
  DeclararEnlace("LimpiarBotonesAccesoRapido", O, &E::LimpiarBotonesAccesoRapido);
  DeclararEnlace("AplicarColoresPanelPersonalizable", O, &E::AplicarColoresPanelPersonalizable);
  DeclararEnlace("SetButtonSize", O, &E::SetButtonSize);
  DeclararEnlace("RecrearSelectorMesas", O, &E::RecrearSelectorMesas);
}

void TfrmMain::imgCliSiTefClick() {
  const std::shared_ptr<TCliSiTefConnector> conector = ConectorCliSiTef();
  if (!conector) {
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No esta el conector de Posnet."), TTipoDialogo::Error,
                   TBotonDialogo::Ok);
    return;
  }
  // The answer of the last check: a click does not wait on the library.
  const auto real = std::dynamic_pointer_cast<TCliSiTefConnectorReal>(conector);
  const bool presente = real ? real->PinPadPresente : (conector->PinPad() && conector->PinPad()->IsPresent());
  if (presente)
    MostrarMensaje(QStringLiteral("Información"), QStringLiteral("Dispositivo Posnet conectado."),
                   TTipoDialogo::Informacion, TBotonDialogo::Ok);
  else
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("El equipo Posnet no esta listo."), TTipoDialogo::Informacion,
                   TBotonDialogo::Ok);
}

void TfrmMain::imgCloverClick() {
  const auto c = ConectorClover();
  if (!c) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No hay conector Clover"), TTipoMensaje::Error);
  } else if (c->Conectado() && c->Listo()) {
    MensajeModal(QStringLiteral("Información"),
                 QStringLiteral("Clover: ") + c->Modelo() + QLatin1Char('\n') + QStringLiteral("MerchantName: ") +
                     c->MerchantName() + QLatin1Char('\n') + QStringLiteral("Serial: ") + c->Serial() +
                     QLatin1Char('\n') + QStringLiteral("MerchantId: ") + c->MerchantId() + QLatin1Char('\n'),
                 TTipoMensaje::Informacion);
  } else {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("El dispositivo Clover no esta listo."),
                 TTipoMensaje::Informacion);
  }
}
