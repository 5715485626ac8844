#pragma once
// The about window: the version, the local web services of the point of sale with their
// addresses and states, a live report of the computer, the shortcuts of the sale screen and,
// after four clicks on the version by an operator who may change the settings, the maintenance
// tools and the run's log. What it shows is decided in uabout_informe.h.

#include "kit/uformbase.h"

#include <QLabel>
#include <QString>
#include <functional>

class QAction;
class QPlainTextEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TComandosPrincipales;
class TImagenSVG;
class TMostrovaLiteFormFooter;
class TfrmMain;

// A label that answers a left click, as the window's links and tool captions do.
class TEtiquetaEnlace : public QLabel {
  Q_OBJECT
public:
  explicit TEtiquetaEnlace(QWidget* parent = nullptr);

signals:
  void Click();

protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
};

class TfrmAbout : public TfrmBase {
  Q_OBJECT
public:
  // Comandos: the main window's commands, whose actions fill the shortcut list (none: an empty
  // list between its frame lines).
  explicit TfrmAbout(QWidget* parent = nullptr, TComandosPrincipales* Comandos = nullptr);

  // Whether the main window's HTTP daemon listens now; unset: it does not.
  std::function<bool()> ServidorHTTPEscuchando;

  QTabWidget* pgMain = nullptr;
  QWidget* tsGeneral = nullptr;
  QWidget* tsServicios = nullptr;
  QWidget* tsInforme = nullptr;
  QWidget* tsAccesosRapidos = nullptr;
  QWidget* tsHerramientas = nullptr;
  QWidget* tsRegistro = nullptr;

  // General
  TEtiquetaEnlace* lblVersion = nullptr;
  TEtiquetaEnlace* lblVersion1 = nullptr;
  QLabel* lblCopyrigth = nullptr;
  TEtiquetaEnlace* lblURL = nullptr;
  TImagenSVG* Image1 = nullptr;
  TImagenSVG* imgOstrev = nullptr;
  QPushButton* btnDiagnostico = nullptr;

  // Services: per service (its key from ServiciosAcercaDe) pnl<Clave>, img<Clave>,
  // lblEstado<Clave>, lblUrl<Clave>1 and lblUrl<Clave>2, found by name.
  QToolButton* Image2 = nullptr;

  // System report
  QLabel* lblSistemaOperativo = nullptr;
  QLabel* lblTiempoAplicacion = nullptr;
  QLabel* lblTiempoSistema = nullptr;
  QLabel* lblTemperatura = nullptr;
  QLabel* lblTemperaturaPromedio = nullptr;
  QLabel* lblMemoriaTotal = nullptr;
  QLabel* lblMemoriaLibre = nullptr;
  QLabel* lblCargaCPU = nullptr;
  QLabel* lblCargaCPUPromedio = nullptr;
  QLabel* lblAlmacenamientoTotal = nullptr;
  QLabel* lblAlmacenamientoLibre = nullptr;
  TEtiquetaEnlace* lblDireccionIPV4 = nullptr;
  QLabel* lblDireccionIPPublica = nullptr;

  QListWidget* lbAccesoRapido = nullptr;

  // Tools: each panel pnl<Nombre> holds its picture or caption.
  QWidget* pnlImpresoras = nullptr;
  QWidget* pnlAsistenteHP = nullptr;
  QWidget* pnlExplorador = nullptr;
  QWidget* pnlTerminal = nullptr;
  QWidget* pnlAdministradorDeRedes = nullptr;
  QWidget* pnlBorrarDatos = nullptr;
  QWidget* pnlLimpiarPedidos = nullptr;
  QWidget* pnlRevisarFE = nullptr;
  QWidget* pnlSincronismo = nullptr;
  QWidget* pnlConfigurarDatosEmpresa = nullptr;
  QToolButton* imgImpresoras = nullptr;
  QToolButton* imgAsistenteHP = nullptr;
  QToolButton* imgExplorador = nullptr;
  QToolButton* imgTerminal = nullptr;
  QToolButton* imgAdministradorDeRedes = nullptr;
  TEtiquetaEnlace* lblBorrarDatos = nullptr;
  TEtiquetaEnlace* lblLimpiarPedidos = nullptr;
  TEtiquetaEnlace* lblRevisarFE = nullptr;
  TEtiquetaEnlace* lblSincronismo = nullptr;
  TEtiquetaEnlace* lblConfigurarDatosEmpresa = nullptr;

  QPlainTextEdit* mRegistro = nullptr;
  QPushButton* btnRecargarRegistro = nullptr;

  TMostrovaLiteFormFooter* Footer = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;
  QTimer* Timer = nullptr;

  int ClicksVersion() const { return Clicks_; }

  void FormShow();
  void TimerTimer();
  void lblVersionClick();
  void lblURLClick();
  void Image2Click();
  // A service picture or address label: its hint, with the display token, in the companion browser.
  void AbrirServicio(QWidget* Origen);
  void lblDireccionIPV4Click();
  void imgImpresorasClick();
  void imgAsistenteHPClick();
  void imgExploradorClick();
  void imgTerminalClick();
  void imgAdministradorDeRedesClick();
  void lblBorrarDatosClick();
  void lblLimpiarPedidosClick();
  void lblRevisarFEClick();
  void lblSincronismoClick();
  void lblConfigurarDatosEmpresaClick();
  void btnDiagnosticoClick();
  void tsRegistroShow();
  void btnRecargarRegistroClick();
  void actGrabarExecute();
  void actCancelarExecute();
  // Runs a tool's command line (hourglass cursor); a command that cannot start is told.
  void EjecutarApp(const QString& Comando);

protected:
  void showEvent(QShowEvent* evento) override;

private:
  void FormCreate(TComandosPrincipales* Comandos);
  void CrearGeneral();
  void CrearServicios();
  void CrearInforme();
  void CrearHerramientas();
  void CrearRegistro();
  void MostrarHerramientas();
  // Opens a window of another subsystem by its factory name, modally, and frees it; a window
  // with no factory is logged and nothing opens.
  void AbrirVentana(const QString& Nombre, bool ConEncabezado = false);
  void AbrirEnNavegadorPropio(const QString& Direccion);

  int Clicks_ = 0;
  bool Mostrada_ = false;
};

// The main window's about command, installed on actConfigAcercaDe.
void InstalarComandoAcercaDe(TfrmMain& Ventana);
// actConfigAcercaDeExecute: the window with "Version: " + the program's version + " - BD " +
// the data model version, themed, registered as ("about", "Acerca de") and shown modally; then
// ("main", "Main") and the window freed, also when an exception passes.
void actConfigAcercaDeExecute(TfrmMain& Ventana);
