#pragma once
// The station's settings window "Configuraciones": five tabs of controls over the program-wide
// settings, a few device and maintenance commands that act at once, and the save, which copies
// the controls into the settings in memory (settings/uconfig_logica.h) and then writes the
// settings file at once (TArchivoConfiguracion::GuardarConfig).
//
// Controls carry their design names as object names; the show handler loads them and the save
// reads them through a TValoresConfig. The window's calls above settings/ are the hooks of
// TEnlacesConfig; an empty hook does nothing and logs. Every message and question goes through
// the modal seam (MostrarMensaje, IngresarTexto).
//
// The implementation is split by concern: uConfig.cpp (creation, the General tab), uConfig_pestanas.cpp
// (the other tabs), uConfig_mostrar.cpp (the show handler, printer lists and control rules),
// uConfig_comandos.cpp (the save and the device commands), uConfig_mantenimiento.cpp (the
// maintenance commands and the tour).

#include "kit/uformbase.h"
#include "data/ganchos.h"
#include "settings/uconfig_logica.h"
#include "settings/uproveedorespago.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class TfrmOnboarding;
class TMostrovaGroupBox;
class TMostrovaLiteFormFooter;
class TMostrovaLiteFormHeader;
class TMostrovaLiteMaterialEdit;
class TThemeButton;

// --- Platform facts the window reads (tests replace them) --------------------------------------

// The computer's serial port names (the device paths of platform/upuertoserie.h's list, whose
// source tests replace there); may raise.
QStringList PuertosSerieDelEquipo();

struct TDatosPantalla {
  double PuntosPorPulgada = 96;  // the primary screen's logical resolution
  int Monitores = 1;
};
// By default the primary screen's logical dots per inch and the number of screens.
void InstalarFuentePantalla(std::function<TDatosPantalla()> Fuente);
TDatosPantalla DatosPantalla();

// --- The window's calls above settings/ ----------------------------------------------------------

struct TEnlacesConfig {
  std::function<void(const QString& Origen)> BroadcastCustomerDisplay;
  // The receipt printer's test page (TSPL label or ESC/POS page) on the named printer.
  std::function<void(const QString& Impresora, bool TSPL)> ImprimirPrueba;
  // Starts the account's file download; AlTerminar runs on the main thread when it ends.
  std::function<void(std::function<void()> AlTerminar)> DescargarArchivos;
  // The assistants' windows by factory name ("TfrmWizprinters", "TfrmWizBalanzas").
  std::function<bool(const QString& Fabrica)> HayAsistente;
  std::function<void(const QString& Fabrica)> AbrirAsistente;
  std::function<void()> DescargarAhoraTiendaNube;
  std::function<void()> AplicarZoomPrincipal;
  std::function<void(double Factor)> SetButtonSize;
  std::function<void()> RecrearSelectorMesas;
  // Whether the program was started full screen ("-F" / "--fullscreen").
  std::function<bool()> PantallaCompletaPorArgumento;
};

// The unit's flag: false from creation, true once the show handler has loaded every control.
extern bool FormularioCargado;

class TfrmConfig : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmConfig(QWidget* parent = nullptr);
  ~TfrmConfig() override;

  TEnlacesConfig Enlaces;

  // --- State ---
  int IdPVInicial = 0;
  int ZoomInicial = 100;
  bool MesasModificadas = false;
  QString ImpresoraElegida;
  QStringList ImpresorasComanda = QStringList(9);  // slots 1 to 9 at 0 to 8
  QString ImpresoraComandaCopiaElegida;
  std::unique_ptr<QStringList> PosExternosPointPlus;
  std::unique_ptr<QStringList> PosIdsPointPlus;
  QList<TCloverDevice> DispositivosClover;  // of the last load
  std::unique_ptr<TEMVInterop> EMVInterop;  // of the last BAC test
  QPointer<TfrmOnboarding> Tour;

  // --- Frame ---
  TMostrovaLiteFormHeader* CaptionTitulo = nullptr;
  TThemeButton* btnImpresorasRed = nullptr;
  TThemeButton* btnHelp = nullptr;
  TMostrovaLiteFormFooter* Footer = nullptr;
  QTabWidget* pgOpciones = nullptr;
  QWidget *tsGeneral = nullptr, *tsImpresion = nullptr, *tsServicios = nullptr, *tsIntegraciones = nullptr,
          *tsAsistentes = nullptr;
  QAction* actGrabar = nullptr;
  QAction* actCancelar = nullptr;

  // --- Controls the handlers work on (the others are reached by name, Control<T>) ---
  TMostrovaGroupBox *gbApariencia = nullptr, *gbBackupAuto = nullptr, *gbPanelDeNavegacionYMesas = nullptr,
                    *gbProductosPesables = nullptr, *Configuraciones = nullptr, *gbOtros = nullptr,
                    *gbImpresora = nullptr, *gbImpresoraSerialFiscal = nullptr, *gbImpresionAlternativa = nullptr,
                    *pnlEncabezadoImpresion = nullptr, *gbUsarImpresoraDeComandasEnCocina = nullptr,
                    *gbPantallaDelCliente = nullptr, *gbArchivos = nullptr, *bgPedidosYa = nullptr,
                    *gbOtros3 = nullptr;
  QWidget* pnlRangoDeMesas = nullptr;
  QComboBox *cbApariencia = nullptr, *cbColor = nullptr, *cbPuntosVenta = nullptr, *cbImpresoras = nullptr,
            *cbImpresoraPOSComanda = nullptr, *cbImpresoraPOSComandaCopia = nullptr, *cbIndiceComandera = nullptr,
            *cbTipoProtocoloSerial = nullptr, *cbTipoProtocoloSerial2 = nullptr, *cbVelocidadSerial = nullptr,
            *cbPuertoSerial = nullptr, *cbPuertoSerial2 = nullptr, *cbPuertoSerialCD = nullptr,
            *cbPuertoSerialBalanza = nullptr, *cbPuertoScannerSerial = nullptr, *cbPapelImpresoraPOS = nullptr,
            *cbProtocoloImpresoraPOS = nullptr, *cbBarCode = nullptr, *cbMPPointPlusDevice = nullptr,
            *cbUnicobrosDevice = nullptr, *cbUnicobrosDeviceCompany = nullptr, *cboCloverMode = nullptr,
            *cboCloverDevice = nullptr, *cbListaDePreciosTiendaNube = nullptr, *cbKVS = nullptr,
            *cbModoSerialBalanza = nullptr, *cbTipoPantallaSecundaria = nullptr, *cbCodeBarDecimales = nullptr;
  QCheckBox *UsarImpresoraPOS = nullptr, *chkRangoDeMesas = nullptr, *chkMostrarBarraDeMesas = nullptr,
            *chkDebugMesas = nullptr, *chkLimpiarBackupsAntiguos = nullptr, *chkLimpiarDatos = nullptr,
            *chkImprimirTiqueDeCambio = nullptr, *chkPreguntarCantidadAImprimirTiqueDeCambio = nullptr,
            *chkImprimirCuponMP = nullptr, *chkInformarCAEADeFondo = nullptr, *chkLimpiarDatosAlIniciar = nullptr,
            *chkUsarClover = nullptr, *chkListaDeMesasSiempreVisible = nullptr,
            *chkUsarMotivosEliminacionMesas = nullptr, *AbrirAutomaticamenteCD = nullptr,
            *chkCloverSandbox = nullptr;
  QRadioButton *rbImpresionManual = nullptr, *rbImpresionNormal = nullptr, *rbImpresionSerial = nullptr,
               *rbImporte = nullptr, *rbCantidad = nullptr;
  QRadioButton* rbFormato[6] = {};
  QSpinBox *edtZoom = nullptr, *seRangoDesde = nullptr, *seRangoHasta = nullptr, *seDiasPedidosALimpiar = nullptr,
           *seDiasDatosALimpiar = nullptr, *seLimiteDePesoBalanza = nullptr, *SpinEditAnchoAlternativo = nullptr;
  QSlider* tbZoomFuentes = nullptr;
  QTimeEdit* HoraBackup = nullptr;
  TMostrovaLiteMaterialEdit *edtInicioCodigo = nullptr, *edtCodigoDeSuma = nullptr, *edtMantenerBackups = nullptr,
                            *edtMPDevice_Name = nullptr, *edtCloverHost = nullptr, *edtCloverBearerToken = nullptr,
                            *edtCloverMerchantId = nullptr, *edtPasswordPedidosYA = nullptr,
                            *edtSuperPosAccessToken = nullptr;
  QLineEdit *EditIPImpresora = nullptr, *edtCamaraIP = nullptr, *edtCamaraPuerto = nullptr,
            *edtTiendaNubeMinutos = nullptr, *edtTerminalPOSID = nullptr;
  QLabel *Label36 = nullptr, *lblVel = nullptr, *lblCodeBarDecimales = nullptr, *lblCodigoAlPie = nullptr,
         *lblZoom = nullptr, *lblEstadoClover = nullptr, *lblRubro = nullptr, *lblInfoBacPOS = nullptr;
  QPushButton *bbtnCargarPuertos = nullptr, *btnProbarImpresora = nullptr, *bbtnVincularMPPointPlus = nullptr,
              *bbtnDesvincularMPPointPlus = nullptr, *bbtnVincularMPPointPlusInfo = nullptr,
              *btnCargarCloverDevices = nullptr, *btnProbarClover = nullptr, *Button2 = nullptr, *Button3 = nullptr;
  QList<QWidget*> FilasCloverLAN, FilasCloverNube;

  // A control by its design name (nullptr when none of that kind has it).
  template <typename T>
  T* Control(const QString& Nombre) const {
    return findChild<T*>(Nombre);
  }

  // What the controls show now, as the save reads it.
  TValoresConfig ValoresMostrados() const;

  // --- Handlers ---
  void FormShow();
  void CargarImpresoras();
  void SeleccionarImpresora(const QString& Nombre);
  void SeleccionarImpresoraComanda(const QString& Nombre);
  void SeleccionarImpresoraComandaCopia(const QString& Nombre);
  void MostrarRubroGenerico();
  void AplicarTemaSVG();
  void MostrarPestanaAyuda(TfrmOnboarding* Tour);
  void DescargaArchivosFinalizada();

  void actGrabarExecute();
  void actCancelarExecute();

  // Device and integration commands.
  void bbtnCargarPuertosClick();
  void bbtnCargarPuertos2Click();
  void bbtnCargarPuertosBalanzaClick();
  void bbtnCargarPuertosScannerSerialClick();
  void bbtnCargarPuertosCDClick();
  void bbtnCargarMPPointPlusDevicesClick();
  void cbMPPointPlusDeviceChange();
  void bbtnVincularMPPointPlusClick();
  void bbtnDesvincularMPPointPlusClick();
  void bbtnVincularMPPointPlusInfoClick();
  void bbtnCargarUnicobrosDevicesClick();
  void Button2Click();
  void Button3Click();
  void btnSincronizarAhoraClick();
  void chkUsarCloverChange();
  void MostrarEstadoClover();
  void ActualizarPanelesCloverMode();

  // Maintenance commands.
  void btnBackupClick();
  void btnBackupExternoClick();
  void btnBorrarPedidosClick();
  void btnBorrarVentasClick();
  void btnBorrarCacheClick();
  void btnBorrarDatosClick();
  void btnDescargarArchivosClick();
  // The devices window (settings/ui/udispositivosred_ventana.h), modal.
  void btnDispositivosRedClick();
  void btnImpresorasRedClick();
  void btnHelpClick();
  void btnProbarImpresoraClick();
  void btnProbarCamaraClick();
  void btnProbarClisitefClick();
  void btnProbarCloverClick();
  void btnInfoCloverClick();
  void btnCargarCloverDevicesClick();
  void cboCloverDeviceChange(int Indice);
  void btnProbarPOSBacClick();

  // Control rules.
  void cbTipoProtocoloSerialChange();
  void UsarImpresoraPOSChange();
  void rbImporteChange();
  void chkRangoDeMesasChange();
  void chkLimpiarBackupsAntiguosChange();
  void cbIndiceComanderaChange();
  void cbImpresoraPOSComandaSelect();
  void chkInformarCAEADeFondoChange();
  void chkLimpiarDatosAlIniciarChange();

protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;

private:
  // --- Building ---
  TMostrovaGroupBox* Grupo(QWidget* Padre, const QString& Nombre, const QString& Caption);
  QCheckBox* Casilla(const QString& Nombre, const QString& Caption);
  QComboBox* Lista(const QString& Nombre, const QString& Etiqueta, const QStringList& Items,
                   const QString& NombreEtiqueta = {});
  QSpinBox* Giro(const QString& Nombre, const QString& Etiqueta, int Minimo, int Maximo);
  TMostrovaLiteMaterialEdit* Edit(const QString& Nombre, const QString& Titulo);
  QLineEdit* EditSimple(const QString& Nombre, const QString& Etiqueta, const QString& Hint = {});
  QPushButton* Boton(const QString& Nombre, const QString& Caption);
  QComboBox* ListaPuertos(const QString& Nombre, const QString& NombreBoton, void (TfrmConfig::*Recarga)(),
                          const QString& Etiqueta = QStringLiteral("Puerto:"), const QString& NombreEtiqueta = {});
  void Agregar(QWidget* Control, QLabel* Etiqueta = nullptr);
  void ConstruirGeneral();
  void ConstruirImpresoras();
  void ConstruirServicios();
  void ConstruirIntegraciones();
  void ConstruirAsistentes();
  void EnlazarReglas();
  QWidget* PaginaConScroll(QWidget* Pagina, QGridLayout*& Rejilla);

  // --- Loading ---
  void CargarFilasSimples();
  void CargarPuertos();
  void RecargarPuertos(QComboBox* Lista, const QString& Ajuste, bool DesdeImpresora);
  void Mensaje(const QString& Titulo, const QString& Texto, TTipoMensaje Tipo);

  QGridLayout* m_rejilla = nullptr;  // the group being built
  int m_fila = 0;
  int m_indiceColorCargado = -1;
  bool m_cargandoClover = true;
};
