/*
 * Builds the "Acerca de" window and the command that opens it. The constructor creates the tabs
 * and then FormCreate fills and adjusts them; showing the window runs TimerTimer, which reads the
 * system, writes the labels and rearms its timer. Service panels are found again by object name,
 * and their tooltips hold the addresses that a click opens. The tools and log tabs stay hidden
 * until the version labels have been clicked four times and the permission check passes. Tool
 * clicks run external commands or open other windows by name through their factories.
 */
#include "app/uabout.h"

#include "app/uabout_informe.h"
#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_navegador.h"
#include "app/ureloj_principal.h"
#include "app/uservicios_principal.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_eventos.h"
#include "data/globales_retencion.h"
#include "data/globales_secretos.h"
#include "data/globales_sistema.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "dialogs/ulogin.h"
#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "kit/unombrado.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "platform/multilog.h"
#include "settings/udatosempresa.h"
#include "settings/ui/udatosempresa_ventana.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kTituloBorrarPedidos = QStringLiteral("Borrar Pedidos/Mesas");

// The hourglass for as long as a tool starts.
class TCursorEspera {
public:
  // Qt keeps override cursors on a stack, so each one set here needs exactly one restore; the
  // destructor gives it on every way out of the block.
  TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
  // A copy would restore the cursor a second time and take away one set by somebody else.
  TCursorEspera(const TCursorEspera&) = delete;
  TCursorEspera& operator=(const TCursorEspera&) = delete;
};

// Replaces the widget's whole style sheet, so a label coloured here cannot carry other style
// rules. TimerTimer calls it on every refresh and the last colour wins.
void Colorear(QWidget* w, const QColor& Color) {
  if (!w) return;
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Color);
  w->setPalette(p);
  // A style sheet of the theme would win over the palette.
  w->setStyleSheet(QStringLiteral("color: %1;").arg(Color.name()));
}

// The icon comes from the parent's style, so Padre must not be null. The object name matters for
// the service buttons, which TimerTimer looks up by it.
QToolButton* BotonImagen(QWidget* Padre, const QString& Nombre, QStyle::StandardPixmap Icono) {
  auto* b = new QToolButton(Padre);
  b->setObjectName(Nombre);
  b->setAutoRaise(true);
  b->setIconSize(QSize(48, 48));
  b->setIcon(Padre->style()->standardIcon(Icono));
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

// --- TEtiquetaEnlace ------------------------------------------------------------------------------

TEtiquetaEnlace::TEtiquetaEnlace(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void TEtiquetaEnlace::mouseReleaseEvent(QMouseEvent* evento) {
  QLabel::mouseReleaseEvent(evento);
  // Counts as a click only when the left button is released inside the label; dragging out before
  // releasing cancels it, as with a button. The position and rect() are both in the label's own
  // coordinates.
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) emit Click();
}

// --- TfrmAbout -------------------------------------------------------------------------------------

TfrmAbout::TfrmAbout(QWidget* parent, TComandosPrincipales* Comandos) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("Acerca de"));
  resize(760, 560);

  // Must exist before the Crear methods run, since each adds its page to it. The order of those
  // calls is the order of the tabs.
  pgMain = Nombrado(new QTabWidget(this), "pgMain");
  CrearGeneral();
  CrearServicios();
  CrearInforme();
  tsAccesosRapidos = Nombrado(new QWidget, "tsAccesosRapidos");
  // Stays empty here; FormCreate fills it once it has the commands.
  lbAccesoRapido = Nombrado(new QListWidget(tsAccesosRapidos), "lbAccesoRapido");
  (new QVBoxLayout(tsAccesosRapidos))->addWidget(lbAccesoRapido);
  pgMain->addTab(tsAccesosRapidos, QStringLiteral("Teclas de acceso rápido"));
  CrearHerramientas();
  CrearRegistro();

  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  raiz->addWidget(pgMain, 1);
  raiz->addWidget(Footer);

  // F10 and Escape both end in close(): nothing in this window is saved.
  actGrabar = CrearAccion(this, QStringLiteral("actGrabar"), QStringLiteral("Guardar"), {QKeySequence(Qt::Key_F10)});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("OK"), {QKeySequence(Qt::Key_Escape)});
  connect(actGrabar, &QAction::triggered, this, &TfrmAbout::actGrabarExecute);
  connect(actCancelar, &QAction::triggered, this, &TfrmAbout::actCancelarExecute);

  Timer = Nombrado(new QTimer(this), "Timer");
  // Three seconds between refreshes. The timer is not started here but at the end of FormCreate.
  Timer->setInterval(3000);
  connect(Timer, &QTimer::timeout, this, &TfrmAbout::TimerTimer);

  // Goes last because it uses the tabs, the footer and the timer created above.
  FormCreate(Comandos);
}

void TfrmAbout::CrearGeneral() {
  tsGeneral = Nombrado(new QWidget, "tsGeneral");
  Image1 = Nombrado(new TImagenSVG(tsGeneral), "Image1");
  Image1->setMinimumSize(290, 90);
  imgOstrev = Nombrado(new TImagenSVG(tsGeneral), "imgOstrev");
  imgOstrev->setMinimumSize(160, 48);
  // Left without text: actConfigAcercaDeExecute writes the version once the window has been built.
  lblVersion = Nombrado(new TEtiquetaEnlace(tsGeneral), "lblVersion");
  lblVersion->setAlignment(Qt::AlignCenter);
  lblVersion1 = Nombrado(new TEtiquetaEnlace(tsGeneral), "lblVersion1");
  lblVersion1->setText(QStringLiteral("Mostrova"));
  lblVersion1->setAlignment(Qt::AlignCenter);
  lblCopyrigth = Nombrado(new QLabel(tsGeneral), "lblCopyrigth");
  lblCopyrigth->setText(QStringLiteral("© Ostrev. Todos los derechos reservados."));
  lblCopyrigth->setAlignment(Qt::AlignCenter);
  lblURL = Nombrado(new TEtiquetaEnlace(tsGeneral), "lblURL");
  lblURL->setText(SitioWebMostrova());
  lblURL->setAlignment(Qt::AlignCenter);
  btnDiagnostico = Nombrado(new QPushButton(QStringLiteral("Diagnostico"), tsGeneral), "btnDiagnostico");

  auto* logos = new QHBoxLayout;
  logos->addStretch(1);
  logos->addWidget(Image1);
  logos->addWidget(imgOstrev, 0, Qt::AlignBottom);
  logos->addStretch(1);
  auto* l = new QVBoxLayout(tsGeneral);
  l->addStretch(1);
  l->addLayout(logos);
  l->addWidget(lblVersion1);
  l->addWidget(lblVersion);
  l->addWidget(lblCopyrigth);
  l->addWidget(lblURL);
  l->addWidget(btnDiagnostico, 0, Qt::AlignCenter);
  l->addStretch(1);
  pgMain->addTab(tsGeneral, QStringLiteral("Acerca de"));

  connect(lblVersion, &TEtiquetaEnlace::Click, this, &TfrmAbout::lblVersionClick);
  // Both labels feed the same counter, so two clicks on each also make the four that
  // lblVersionClick asks for.
  connect(lblVersion1, &TEtiquetaEnlace::Click, this, &TfrmAbout::lblVersionClick);
  connect(lblURL, &TEtiquetaEnlace::Click, this, &TfrmAbout::lblURLClick);
  connect(btnDiagnostico, &QPushButton::clicked, this, &TfrmAbout::btnDiagnosticoClick);
}

// Makes one panel for each entry of ServiciosAcercaDe. The object names are a contract with
// TimerTimer: a Clave "X" gives imgX, lblEstadoX, lblUrlX1 and lblUrlX2, and a name changed on one
// side only leaves that panel without state or address.
void TfrmAbout::CrearServicios() {
  tsServicios = Nombrado(new QWidget, "tsServicios");
  auto* l = new QVBoxLayout(tsServicios);
  Image2 = BotonImagen(tsServicios, QStringLiteral("Image2"), QStyle::SP_DriveNetIcon);
  Image2->setText(QStringLiteral("Soporte remoto"));
  Image2->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  // FormShow makes it visible.
  Image2->hide();
  connect(Image2, &QToolButton::clicked, this, &TfrmAbout::Image2Click);
  for (const TServicioAcercaDe& s : ServiciosAcercaDe()) {
    auto* pnl = new QFrame(tsServicios);
    pnl->setObjectName(QStringLiteral("pnl") + s.Clave);
    pnl->setFrameShape(QFrame::StyledPanel);
    auto* img = BotonImagen(pnl, QStringLiteral("img") + s.Clave, QStyle::SP_ComputerIcon);
    auto* titulo = new QLabel(s.Titulo, pnl);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    auto* estado = new QLabel(pnl);
    estado->setObjectName(QStringLiteral("lblEstado") + s.Clave);
    auto* url1 = new TEtiquetaEnlace(pnl);
    url1->setObjectName(QStringLiteral("lblUrl") + s.Clave + QStringLiteral("1"));
    auto* url2 = new TEtiquetaEnlace(pnl);
    url2->setObjectName(QStringLiteral("lblUrl") + s.Clave + QStringLiteral("2"));
    auto* textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(estado);
    textos->addWidget(url1);
    textos->addWidget(url2);
    auto* h = new QHBoxLayout(pnl);
    h->addWidget(img);
    h->addLayout(textos, 1);
    l->addWidget(pnl);
    // The address is not known yet, so the handler keeps the widget and AbrirServicio reads its
    // tooltip at the time of the click.
    connect(img, &QToolButton::clicked, this, [this, img] { AbrirServicio(img); });
    connect(url1, &TEtiquetaEnlace::Click, this, [this, url1] { AbrirServicio(url1); });
    connect(url2, &TEtiquetaEnlace::Click, this, [this, url2] { AbrirServicio(url2); });
  }
  l->addWidget(Image2, 0, Qt::AlignRight);
  l->addStretch(1);
  pgMain->addTab(tsServicios, QStringLiteral("Servicios"));
}

void TfrmAbout::CrearInforme() {
  tsInforme = Nombrado(new QWidget, "tsInforme");
  auto* f = new QFormLayout(tsInforme);
  // Names the label, lets its text be selected with the mouse, adds the row and hands the same
  // label back, so that creating and storing it fit in one statement. The values stay blank until
  // TimerTimer writes them.
  auto fila = [&](const char* Nombre, const QString& Titulo, QLabel* Etiqueta) {
    Etiqueta->setObjectName(QString::fromLatin1(Nombre));
    Etiqueta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    f->addRow(Titulo, Etiqueta);
    return Etiqueta;
  };
  lblSistemaOperativo = fila("lblSistemaOperativo", QStringLiteral("Sistema operativo:"), new QLabel(tsInforme));
  lblTiempoAplicacion = fila("lblTiempoAplicacion", QStringLiteral("Aplicación iniciada:"), new QLabel(tsInforme));
  lblTiempoSistema = fila("lblTiempoSistema", QStringLiteral("Sistema iniciado:"), new QLabel(tsInforme));
  lblTemperatura = fila("lblTemperatura", QStringLiteral("Temperatura actual:"), new QLabel(tsInforme));
  lblTemperaturaPromedio =
      fila("lblTemperaturaPromedio", QStringLiteral("Temperatura promedio:"), new QLabel(tsInforme));
  lblMemoriaTotal = fila("lblMemoriaTotal", QStringLiteral("Memoria total:"), new QLabel(tsInforme));
  lblMemoriaLibre = fila("lblMemoriaLibre", QStringLiteral("Memoria libre:"), new QLabel(tsInforme));
  lblCargaCPU = fila("lblCargaCPU", QStringLiteral("Carga del procesador:"), new QLabel(tsInforme));
  lblCargaCPUPromedio = fila("lblCargaCPUPromedio", QStringLiteral("Carga promedio:"), new QLabel(tsInforme));
  lblAlmacenamientoTotal =
      fila("lblAlmacenamientoTotal", QStringLiteral("Almacenamiento total:"), new QLabel(tsInforme));
  lblAlmacenamientoLibre =
      fila("lblAlmacenamientoLibre", QStringLiteral("Almacenamiento libre:"), new QLabel(tsInforme));
  // The helper returns a plain QLabel pointer; the cast down is valid because the object passed in
  // was created as a TEtiquetaEnlace. It needs that type for its Click signal.
  lblDireccionIPV4 = static_cast<TEtiquetaEnlace*>(
      fila("lblDireccionIPV4", QStringLiteral("Dirección IPv4 local:"), new TEtiquetaEnlace(tsInforme)));
  lblDireccionIPPublica = fila("lblDireccionIPPublica", QStringLiteral("Dirección IPv4 pública:"), new QLabel(tsInforme));
  connect(lblDireccionIPV4, &TEtiquetaEnlace::Click, this, &TfrmAbout::lblDireccionIPV4Click);
  pgMain->addTab(tsInforme, QStringLiteral("Informe del sistema"));
}

void TfrmAbout::CrearHerramientas() {
  tsHerramientas = Nombrado(new QWidget, "tsHerramientas");
  auto* g = new QGridLayout(tsHerramientas);
  int n = 0;
  // Builds one tool panel whose picture and caption run the same method. Imagen and Etiqueta are
  // where the caller wants the pointers stored; either may be null when there is no member for it.
  auto panel = [&](const char* Nombre, const QString& Titulo, QToolButton** Imagen, TEtiquetaEnlace** Etiqueta,
                   QStyle::StandardPixmap Icono, void (TfrmAbout::*Click)()) {
    auto* p = new QFrame(tsHerramientas);
    p->setObjectName(QStringLiteral("pnl") + QString::fromLatin1(Nombre));
    p->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(p);
    auto* img = BotonImagen(p, QStringLiteral("img") + QString::fromLatin1(Nombre), Icono);
    auto* lbl = new TEtiquetaEnlace(p);
    lbl->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(Nombre));
    lbl->setText(Titulo);
    lbl->setAlignment(Qt::AlignCenter);
    lbl->setWordWrap(true);
    v->addWidget(img, 0, Qt::AlignCenter);
    v->addWidget(lbl);
    connect(img, &QToolButton::clicked, this, Click);
    connect(lbl, &TEtiquetaEnlace::Click, this, Click);
    if (Imagen) *Imagen = img;
    if (Etiqueta) *Etiqueta = lbl;
    // Five panels to a row, in call order: the seventh has n = 6, which gives row 1, column 1.
    // Inserting a panel moves all those after it.
    g->addWidget(p, n / 5, n % 5);
    ++n;
    return p;
  };
  pnlImpresoras = panel("Impresoras", QStringLiteral("Administrador de Impresoras"), &imgImpresoras, nullptr,
                        QStyle::SP_FileDialogDetailedView, &TfrmAbout::imgImpresorasClick);
  pnlAsistenteHP = panel("AsistenteHP", QStringLiteral("Asistente de Impresoras HP"), &imgAsistenteHP, nullptr,
                         QStyle::SP_DialogHelpButton, &TfrmAbout::imgAsistenteHPClick);
  pnlExplorador = panel("Explorador", QStringLiteral("Explorador de archivos"), &imgExplorador, nullptr,
                        QStyle::SP_DirOpenIcon, &TfrmAbout::imgExploradorClick);
  pnlTerminal = panel("Terminal", QStringLiteral("Terminal"), &imgTerminal, nullptr, QStyle::SP_ComputerIcon,
                      &TfrmAbout::imgTerminalClick);
  pnlAdministradorDeRedes = panel("AdministradorDeRedes", QStringLiteral("Administrador de Redes"),
                                  &imgAdministradorDeRedes, nullptr, QStyle::SP_DriveNetIcon,
                                  &TfrmAbout::imgAdministradorDeRedesClick);
  pnlBorrarDatos = panel("BorrarDatos", QStringLiteral("Limpiar datos"), nullptr, &lblBorrarDatos,
                         QStyle::SP_TrashIcon, &TfrmAbout::lblBorrarDatosClick);
  pnlLimpiarPedidos = panel("LimpiarPedidos", QStringLiteral("Borrar Pedidos"), nullptr, &lblLimpiarPedidos,
                            QStyle::SP_DialogDiscardButton, &TfrmAbout::lblLimpiarPedidosClick);
  pnlRevisarFE = panel("RevisarFE", QStringLiteral("Revisar Factura Electrónica"), nullptr, &lblRevisarFE,
                       QStyle::SP_FileDialogContentsView, &TfrmAbout::lblRevisarFEClick);
  pnlSincronismo = panel("Sincronismo", QStringLiteral("Sincronismo"), nullptr, &lblSincronismo,
                         QStyle::SP_BrowserReload, &TfrmAbout::lblSincronismoClick);
  pnlConfigurarDatosEmpresa = panel("ConfigurarDatosEmpresa", QStringLiteral("Configurar Datos Empresa"), nullptr,
                                    &lblConfigurarDatosEmpresa, QStyle::SP_FileDialogInfoView,
                                    &TfrmAbout::lblConfigurarDatosEmpresaClick);
  // Gives the spare height to an empty row below the panels, so they stay together at the top.
  // With ten panels n / 5 + 1 is 3, while the panels use rows 0 and 1.
  g->setRowStretch(n / 5 + 1, 1);
  pgMain->addTab(tsHerramientas, QStringLiteral("Herramientas"));
}

void TfrmAbout::CrearRegistro() {
  tsRegistro = Nombrado(new QWidget, "tsRegistro");
  mRegistro = Nombrado(new QPlainTextEdit(tsRegistro), "mRegistro");
  mRegistro->setReadOnly(true);
  mRegistro->setLineWrapMode(QPlainTextEdit::NoWrap);
  btnRecargarRegistro = Nombrado(new QPushButton(QStringLiteral("Recargar"), tsRegistro), "btnRecargarRegistro");
  auto* l = new QVBoxLayout(tsRegistro);
  l->addWidget(mRegistro, 1);
  l->addWidget(btnRecargarRegistro, 0, Qt::AlignRight);
  connect(btnRecargarRegistro, &QPushButton::clicked, this, &TfrmAbout::btnRecargarRegistroClick);
  pgMain->addTab(tsRegistro, QStringLiteral("Registro"));
  // The log is read when its tab becomes the current one, so opening the window does not load the
  // file. Returning to the tab reads it again.
  connect(pgMain, &QTabWidget::currentChanged, this, [this](int i) {
    if (pgMain->widget(i) == tsRegistro) tsRegistroShow();
  });
}

// Runs at the end of the constructor, before the caller has set ServidorHTTPEscuchando or the
// version text, so nothing here may depend on them.
void TfrmAbout::FormCreate(TComandosPrincipales* Comandos) {
  Image1->AsignarSVG(SVGSplash());
  imgOstrev->AsignarSVG(SVGLogoOstrev());

  // The footer's one button closes the window.
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Cancelar) {
    Footer->Cancelar->setText(QStringLiteral("OK"));
    connect(Footer->Cancelar, &QAbstractButton::clicked, this, &TfrmAbout::actCancelarExecute);
  }

  Clicks_ = 0;
  // Kept ahead of the visibility tests below, which read the tool command strings.
  EstablecerComandosHerramientas();

  QList<TAtajoAccion> atajos;
  // Without a command object the list is built from an empty set of shortcuts.
  if (Comandos) atajos = AtajosDeAcciones(Comandos->ListaAcciones().Acciones());
  lbAccesoRapido->addItems(ListaAccesosRapidos(atajos));

  pnlRevisarFE->setVisible(iTipo == 3);
  // A blank command hides its panel, so the user is not offered a tool with nothing to run. The
  // same rule covers the four panels that follow.
  pnlAdministradorDeRedes->setVisible(!ComandoAdministradorDeRedes.trimmed().isEmpty());
  pnlTerminal->setVisible(!ComandoTerminal.trimmed().isEmpty());
  pnlExplorador->setVisible(!ComandoExplorador.trimmed().isEmpty());
  pnlAsistenteHP->setVisible(!ComandoAsistenteHP.trimmed().isEmpty());
  pnlImpresoras->setVisible(!ComandoAdministradorImpresoras.trimmed().isEmpty());
  // The diagnostics window belongs to another subsystem; while it is not there the button waits.
  btnDiagnostico->setEnabled(HayFabricaVentana(QStringLiteral("TfrmDiagnostico")));

  // Hidden is not enough: the tab widget's Ctrl+Tab walks every enabled tab, shown or not.
  for (QWidget* w : {tsHerramientas, tsRegistro}) {
    pgMain->setTabVisible(pgMain->indexOf(w), false);
    pgMain->setTabEnabled(pgMain->indexOf(w), false);
  }
  // This only arms the later refreshes; FormShow makes the first one at once.
  Timer->start();
}

void TfrmAbout::showEvent(QShowEvent* evento) {
  // The base goes first: it does the dialog's own work and runs the theme hook before the contents
  // are refreshed.
  TfrmBase::showEvent(evento);
  FormShow();
}

void TfrmAbout::FormShow() {
  // Showing the window again returns to the first tab, whichever one was left open.
  pgMain->setCurrentIndex(0);
  // Called directly so the labels and the service addresses are filled when the window appears,
  // not three seconds later.
  TimerTimer();
  Image2->show();
}

// One refresh of the whole window: first the readings, then the report labels, then the service
// panels. It runs on the window's thread, so a slow reading delays the interface.
void TfrmAbout::TimerTimer() {
  // Stopped during the work and started again at the end: the three seconds count from the end of
  // one refresh to the start of the next, and refreshes cannot pile up.
  Timer->stop();
  const QString equipo = ObtenerNombreEquipo();
  const QString ip = ObtenerIPLocal();
  TemperaturaCPUActual = ObtenerTemperaturaCPU();
  TemperaturaCPUMedia = TemperaturaPromedio();
  CargaCPUActual = ObtenerCargaCPU();
  CargaCPUMedia = CargaCPUPromedio();
  MemoriaLibre = ObtenerMemoriaLibre();
  AlmacenamientoLibre = EspacioLibreDisco();

  lblSistemaOperativo->setText(SistemaOperativoDelInforme());
  lblTemperatura->setText(TextoTemperatura(TemperaturaCPUActual));
  lblTemperaturaPromedio->setText(TextoTemperatura(TemperaturaCPUMedia));
  // One reading of the clock serves both running times, so they are measured to the same moment.
  const TFechaHora ahora = AhoraFH();
  lblTiempoAplicacion->setText(TextoTiempoEncendido(FechaHoraInicioPrograma, ahora));
  lblTiempoSistema->setText(TextoTiempoEncendido(ObtenerUltimoArranque(), ahora));
  lblMemoriaTotal->setText(TamanoEnTexto(ObtenerMemoriaTotal()));
  lblMemoriaLibre->setText(TamanoEnTexto(MemoriaLibre));
  lblCargaCPU->setText(TextoCarga(CargaCPUActual));
  lblCargaCPUPromedio->setText(TextoCarga(CargaCPUMedia));
  lblAlmacenamientoTotal->setText(TamanoEnTexto(TamanoTotalDisco()));
  lblAlmacenamientoLibre->setText(TamanoEnTexto(AlmacenamientoLibre));
  lblDireccionIPV4->setText(ip);
  // Empty until the internet-time thread has read it.
  lblDireccionIPPublica->setText(DireccionIPPublica.isEmpty() ? QStringLiteral("--") : DireccionIPPublica);

  bool escuchando = false;
  try {
    // With no function set the server counts as not listening. A failure in it is logged and has
    // the same result, so the rest of the refresh still runs and the timer is rearmed.
    escuchando = ServidorHTTPEscuchando && ServidorHTTPEscuchando();
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TfrmAbout: ") + MensajeDe(e));
  }
  // Servers bound to one address answer only there: both of a service's links name it.
  const QString unica = DireccionUnicaServidores();
  for (const TServicioAcercaDe& s : ServiciosAcercaDe()) {
    auto* img = findChild<QToolButton*>(QStringLiteral("img") + s.Clave);
    auto* estado = findChild<QLabel*>(QStringLiteral("lblEstado") + s.Clave);
    auto* url1 = findChild<QLabel*>(QStringLiteral("lblUrl") + s.Clave + QStringLiteral("1"));
    auto* url2 = findChild<QLabel*>(QStringLiteral("lblUrl") + s.Clave + QStringLiteral("2"));
    // A panel lacking one of its parts is skipped whole; the others are still refreshed.
    if (!img || !estado || !url1 || !url2) continue;
    // With no single address, the first link uses the computer's name and the second its local IP.
    // With one set, both lines show that same address.
    const QString porNombre = DireccionServicio(unica.isEmpty() ? equipo : unica, s.Ruta);
    const QString porIP = DireccionServicio(unica.isEmpty() ? ip : unica, s.Ruta);
    url1->setText(QStringLiteral("URL: ") + porNombre);
    // The tooltip holds the bare address, without the "URL: " of the visible text, because
    // AbrirServicio opens exactly what it finds there. The picture button takes the IP form.
    url1->setToolTip(porNombre);
    url2->setText(QStringLiteral("URL: ") + porIP);
    url2->setToolTip(porIP);
    img->setToolTip(porIP);
    // The state depends on whether the service is required and whether the server is listening.
    // There is one server answer per refresh, so all the panels are judged by the same value.
    const TEstadoServicio e = EstadoServicio(s.Requerido, escuchando);
    estado->setText(e.Texto);
    const QColor color = ColorDesdeTColor(e.Color);
    Colorear(estado, color);
    Colorear(url1, color);
    Colorear(url2, color);
  }
  Timer->start();
}

void TfrmAbout::lblVersionClick() {
  ++Clicks_;
  // The first three clicks do nothing. The counter is not set back, so after a refused permission
  // each further click checks it again.
  if (Clicks_ < 4) return;
  // The tools wipe data that the next synchronisation uploads for the whole account: the same
  // right as the settings window, which holds the same clean-ups.
  QString error;
  // A refusal is silent: the error text is not shown and the tabs stay hidden.
  if (!VerificarPermiso(QString(), QString(), QStringLiteral("actConfigOpciones"), error)) return;
  MostrarHerramientas();
}

// Undoes, for the same two tabs, the hiding and disabling done in FormCreate. Nothing hides them
// again, so they stay until this window object is destroyed.
void TfrmAbout::MostrarHerramientas() {
  for (QWidget* w : {tsHerramientas, tsRegistro}) {
    pgMain->setTabEnabled(pgMain->indexOf(w), true);
    pgMain->setTabVisible(pgMain->indexOf(w), true);
  }
}

void TfrmAbout::lblURLClick() {
  const QString sitio = SitioWebMostrova().trimmed();
  // fromUserInput completes an address written without its scheme, which a plain QUrl would take
  // as a relative path.
  if (!sitio.isEmpty()) (void)AbrirDireccion(QUrl::fromUserInput(sitio));
}

void TfrmAbout::Image2Click() {
  const QString pagina = UrlDescargaSoporteRemoto.trimmed();
  if (!pagina.isEmpty()) (void)AbrirDireccion(QUrl::fromUserInput(pagina));
}

void TfrmAbout::AbrirEnNavegadorPropio(const QString& Direccion) {
  // Empty while TimerTimer has not yet written the tooltips; such a click does nothing.
  if (Direccion.isEmpty()) return;
  // The pages of the point of sale need the display token; the program's own browser keeps it
  // in its own profile, never in the desktop browser's history.
  QString conToken;
  try {
    conToken = DireccionConTokenPantalla(Direccion);
  } catch (const std::exception& e) {
    EscribirLogError(QStringLiteral("TfrmAbout: ") + MensajeDe(e));
    MensajeModal(QStringLiteral("Error"), MensajeDe(e), TTipoMensaje::Error);
    // Without the token the page is not opened at all.
    return;
  }
  // A result of 0 means the browser did not start. The log gets Direccion and not conToken, which
  // keeps the token out of the log file.
  if (AbrirNavegador(conToken, 0, false, false) == 0)
    EscribirLogError(QStringLiteral("TfrmAbout: no se pudo abrir el navegador en ") + Direccion);
}

void TfrmAbout::AbrirServicio(QWidget* Origen) {
  if (Origen) AbrirEnNavegadorPropio(Origen->toolTip());
}

// Builds its address at the moment of the click instead of reading the label, which holds the IP
// alone. The empty second argument asks for no particular route.
void TfrmAbout::lblDireccionIPV4Click() { AbrirEnNavegadorPropio(DireccionServicio(IPLocalPantalla(), QString())); }

// Runs a tool's command for the click handlers below, and shows the error text in a dialog when it
// fails.
void TfrmAbout::EjecutarApp(const QString& Comando) {
  QString error;
  bool ok = false;
  {
    // The inner block ends before the message, so the hourglass is gone when the error dialog
    // waits for an answer.
    TCursorEspera espera;
    // The leading :: reaches the global function; the method of the same name hides it inside the
    // class.
    ok = ::EjecutarApp(Comando, error);
  }
  if (!ok) MensajeModal(QStringLiteral("Error"), error, TTipoMensaje::Error);
}

void TfrmAbout::imgImpresorasClick() { EjecutarApp(ComandoAdministradorImpresoras); }
void TfrmAbout::imgAsistenteHPClick() { EjecutarApp(ComandoAsistenteHP); }
void TfrmAbout::imgExploradorClick() { EjecutarApp(ComandoExplorador); }
void TfrmAbout::imgTerminalClick() { EjecutarApp(ComandoTerminal); }
void TfrmAbout::imgAdministradorDeRedesClick() { EjecutarApp(ComandoAdministradorDeRedes); }

void TfrmAbout::AbrirVentana(const QString& Nombre, bool ConEncabezado) {
  // A window whose factory is not registered leaves a log line and no message to the user.
  if (!HayFabricaVentana(Nombre)) {
    EscribirLog(QStringLiteral("TfrmAbout: la ventana ") + Nombre + QStringLiteral(" no está disponible"));
    return;
  }
  // The pointer destroys the window when the method ends. Having this window as parent would
  // otherwise keep each opened one alive until this one closes.
  std::unique_ptr<QWidget> w(CrearVentana(Nombre, this));
  auto* d = qobject_cast<QDialog*>(w.get());
  // Something that is not a dialog cannot be run modally; it is destroyed without being shown.
  if (!d) return;
  if (ConEncabezado) AplicarEncabezado(d);
  (void)EjecutarModal(*d);
}

void TfrmAbout::lblBorrarDatosClick() { AbrirVentana(QStringLiteral("TfrmBorrarDatos"), true); }

void TfrmAbout::lblLimpiarPedidosClick() {
  // Anything but Ok, including closing the question, leaves the orders as they are.
  if (MensajeModal(kTituloBorrarPedidos, QStringLiteral("¿Confirma eliminar todos los Pedidos/Mesas?"),
                   TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok)
    return;
  QString reporte;
  EliminarPedidosViejos(0, reporte);
  // The text written by the deletion itself is shown as the result.
  MensajeModal(kTituloBorrarPedidos, reporte, TTipoMensaje::Informacion);
}

void TfrmAbout::lblRevisarFEClick() { AbrirVentana(QStringLiteral("TfrmRevisarFE")); }
void TfrmAbout::lblSincronismoClick() { AbrirVentana(QStringLiteral("TfrmSincronismo")); }

void TfrmAbout::lblConfigurarDatosEmpresaClick() {
  // A local object: it is destroyed on return and takes itself off its parent's list of children,
  // so it is not deleted twice.
  TfrmDatosEmpresa v(this);
  (void)EjecutarModal(v);
}

void TfrmAbout::btnDiagnosticoClick() { AbrirVentana(QStringLiteral("TfrmDiagnostico")); }

void TfrmAbout::tsRegistroShow() {
  // Lines still held back by the logger reach the file first.
  Logger().Descargar();
  // The file is chosen by the program's start time, so the tab shows the log of this run.
  QFile f(ArchivoLogDeLaEjecucion(FechaHoraInicioPrograma));
  // When the file cannot be read the text already shown stays.
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
  mRegistro->setPlainText(QString::fromUtf8(f.readAll()));
  // Scrolls to the end, where the newest lines are.
  mRegistro->moveCursor(QTextCursor::End);
}

void TfrmAbout::btnRecargarRegistroClick() { tsRegistroShow(); }

void TfrmAbout::actGrabarExecute() { close(); }
void TfrmAbout::actCancelarExecute() { close(); }

// --- The command -----------------------------------------------------------------------------------

void actConfigAcercaDeExecute(TfrmMain& Ventana) {
  // Created for each use and destroyed on leaving, so the click counter and the revealed tabs
  // start afresh every time.
  auto v = std::make_unique<TfrmAbout>(&Ventana, Ventana.Comandos);
  QPointer<TServiciosPrincipal> servicios(Ventana.Servicios);
  // The guarded pointer turns null if the services object goes away while the window is open; the
  // server then counts as not listening. It must be set before the window is shown, as the first
  // refresh already asks.
  v->ServidorHTTPEscuchando = [servicios] { return servicios && servicios->Listo(NombreServicio::ServidorHTTP); };
  v->lblVersion->setText(QStringLiteral("Version: ") + VersionPrograma + QStringLiteral(" - BD ") +
                         QString::number(VersionParametros));
  AplicarTemaFormulario(v.get());
  // Records this window as the current view. The main view is recorded again on both ways out
  // below, since an exception would otherwise leave "about" as the current one.
  RegistrarVistaPantalla(QStringLiteral("about"), QStringLiteral("Acerca de"));
  try {
    (void)EjecutarModal(*v);
  } catch (...) {
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    // Passed on after the view is recorded, so the caller still gets the failure.
    throw;
  }
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
}

void InstalarComandoAcercaDe(TfrmMain& Ventana) {
  if (!Ventana.Comandos) return;
  // The handler may be called after the main window has gone; the guarded pointer is then null and
  // the command does nothing.
  QPointer<TfrmMain> p(&Ventana);
  Ventana.Comandos->InstalarManejador(QStringLiteral("actConfigAcercaDe"), [p] {
    if (p) actConfigAcercaDeExecute(*p);
  });
}
