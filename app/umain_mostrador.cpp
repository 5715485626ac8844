// The counter actions of the main window: the department sale (F1), the price check (Ctrl+P), the
// gift-card code and the cash drawer (Alt+F2). The handlers only join the pieces: what they decide
// is plain code (sale/uventarubro.h, printing/ucajondinero.h), and every window they open runs
// through the modal seam.

#include "app/ucomandos.h"
#include "app/umain.h"
#include "app/umain_paneles.h"
#include "app/umain_venta.h"
#include "app/uservicios_principal.h"
#include "backoffice/ui/uconsultadeprecios.h"
#include "backoffice/ui/unuevorubro.h"
#include "checkout/ui/ucodigogiftcard.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/reloj.h"
#include "fiscal/ImpresoraFiscal.h"
#include "fiscal/ImpresoraFiscalComponent.h"
#include "fiscal/impresorafiscaltm900.h"
#include "kit/MostrovaLite.h"
#include "kit/PanelPersonalizable.h"
#include "kit/uventanas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucajondinero.h"
#include "printing/uscanner.h"
#include "sale/ucodigosupervisor.h"
#include "sale/umostradorventa.h"
#include "sale/uventaencurso.h"
#include "sale/uventarubro.h"
#include "settings/udatosempresa.h"
#include "settings/uimpresoras.h"
#include "settings/upermisos.h"
#include "settings/ui/accesosrapidosbutton.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

namespace {

const QString kHasarHttp = QStringLiteral("HASAR 2DA GEN HTTP");
const QString kEpsonHttp = QStringLiteral("EPSON 2DA GEN HTTP");
// The JSON printer's fiscal state marks a command it refused in its present state with this bit.
constexpr quint16 kBitErrorEjecucion = 0x1000;

// Runs the function when the scope ends, however it ends.
template <class F>
class TAlSalir {
public:
  explicit TAlSalir(F f) : m_f(std::move(f)) {}
  ~TAlSalir() { m_f(); }
  TAlSalir(const TAlSalir&) = delete;
  TAlSalir& operator=(const TAlSalir&) = delete;

private:
  F m_f;
};

// The product a button of the quick-access panel or of the customisable panel stands for.
QString ProductoDelBoton(const QObject* Boton) {
  if (auto* b = qobject_cast<const TAccesosRapidosButton*>(Boton)) return b->PanelItem() ? b->PanelItem()->Id() : QString();
  return HintBoton(Boton);
}

// The window's serial driver, set up from the settings, when the configured printer is a serial
// fiscal one: the set-up alone also accepts plain printers and a network protocol whose old serial
// port stayed in the settings, which must not be sent fiscal commands.
TLazCF* DriverSerialFiscal() {
  TLazCF* d = DriverImpresoraFiscal();
  if (!d || !ConfigurarImpresora(*d)) return nullptr;
  return EsProtocoloFiscalSerial(ProtocoloImpresora) ? d : nullptr;
}

// The Epson over HTTP: a failure is told and the drawer command goes on with the ticket printer.
void AbrirCajonEpsonHttp() {
  const QString fallo = QStringLiteral("No se pudo abrir el cajón de dinero en la impresora fiscal Epson: ");
  EstablecerDireccionImpresora(IPImpresora);
  TImpresoraFiscalTM900 epson;
  QString respuesta;
  QString error;
  try {
    epson.AbrirCajon(respuesta);
    if (epson.HayError) error = epson.TextoError;
  } catch (const std::exception& e) {
    error = MensajeDe(e);
  }
  if (!error.isEmpty()) MensajeModal(QCoreApplication::applicationName(), fallo + error, TTipoMensaje::Error);
}

// The JSON printer over HTTP: an answer that is not the drawer's, or one that refused it, raises,
// so that nothing else is tried.
void AbrirCajonHasarHttp() {
  const QString fallo = QStringLiteral("No se pudo abrir el cajón de dinero en la impresora fiscal Hasar.");
  EstablecerHostImpresoraFiscal(IPImpresora);
  const TJsonDocumento r = TImpresoraFiscal::AbrirCajonDinero();
  bool abierto = EsRespuestaAbrirCajonDinero(r);
  try {
    if (abierto) abierto = !(EstadoFiscalAbrirCajonDinero(r).Bits() & kBitErrorEjecucion);
  } catch (const std::exception& e) {
    // A state word outside the protocol is no answer the drawer can be judged by.
    EscribirLogError(QStringLiteral("AbrirCajonDinero: ") + MensajeDe(e));
    abierto = false;
  }
  if (!abierto) throw Excepcion(fallo);
}

}  // namespace

void TfrmMain::CrearMostrador() {
  Comandos->InstalarManejador(QStringLiteral("actRubro"), [this] { actRubroExecute(static_cast<QObject*>(nullptr)); });
  Comandos->InstalarManejador(QStringLiteral("actConsultarPrecios"), [this] { actConsultarPreciosExecute(); });
  Comandos->InstalarManejador(QStringLiteral("actCodigoGiftCard"), [this] { actCodigoGiftCardExecute(); });
  Comandos->InstalarManejador(QStringLiteral("actMainAbrirCajonDeDinero"),
                              [this] { actMainAbrirCajonDeDineroExecute(); });
  // Enter on a department product in the search, and the panels' department buttons.
  Mostrador->Ganchos.actRubroExecute = [this] { actRubroExecute(Venta->Productos); };
  if (Paneles) Paneles->Enlaces.actRubroExecute = [this](QObject* Boton) { actRubroExecute(Boton); };
}

// --- Department sale -------------------------------------------------------------------------------

void TfrmMain::actRubroExecute(QObject* Sender) { VentaPorRubro(ProductoDelBoton(Sender), false); }

void TfrmMain::actRubroExecute(TDataSet& Sender) {
  QString id;
  if (Sender.Active() && !Sender.IsEmpty() && Sender.IndiceCampo(QStringLiteral("id")) >= 0)
    id = Sender.FieldByName(QStringLiteral("id")).AsString();
  VentaPorRubro(id, true);
}

void TfrmMain::VentaPorRubro(const QString& Preseleccion, bool DesdeBusqueda) {
  std::unique_ptr<QWidget> ventana(::CrearVentana(QStringLiteral("TfrmNuevoRubro"), this));
  auto* rubro = qobject_cast<TfrmNuevoRubro*>(ventana.get());
  if (!rubro) {
    EscribirLog(QStringLiteral("actRubroExecute: la ventana de rubros no está disponible"));
    return;
  }
  // The product field is left empty and ready for the next code, whatever the dialog answered.
  TAlSalir listo([this] {
    PantallaVenta->TextoProducto(QString());
    PantallaVenta->EnfocarBuscador();
  });
  rubro->IdProductoPreseleccionado = Preseleccion;
  if (EjecutarModal(*rubro) != QDialog::Accepted) return;
  if (Mostrador->DeliveryNoEditable()) return;
  const QString id = rubro->IdProductoElegido();
  TMemTable& productos = Venta->Productos;
  productos.SetFiltered(false);
  if (id.isEmpty() || !productos.Locate(QStringLiteral("id"), id)) return;
  // The search's Enter already set the quantity typed before the code ("3*"); F1 and the buttons
  // sell one.
  if (!DesdeBusqueda) Venta->CantidadAAgregar = Currency(1);
  Venta->PrecioAAgregar = Currency();
  TRengVentas* linea = Mostrador->AgregarProducto(false);
  if (!linea) return;
  linea->SetPrice(PrecioVentaRubro(linea->Price(), MontoVentaRubro(rubro->edtNumber->text()), bAgruparProductosIdenticos));
  linea->Refrescar();
}

// --- Price check -----------------------------------------------------------------------------------

void TfrmMain::actConsultarPreciosExecute() {
  QString error;
  if (!VerificarPermiso(QString(), QString(), QStringLiteral("actConsultarPrecios"), error)) {
    MensajeModal(QStringLiteral("Verificar Precios"), QStringLiteral("No tiene permisos para verificar precios."),
                 TTipoMensaje::Informacion);
    return;
  }
  std::unique_ptr<QWidget> ventana(::CrearVentana(QStringLiteral("TfrmConsultaDePrecios"), this));
  auto* consulta = qobject_cast<TfrmConsultaDePrecios*>(ventana.get());
  if (!consulta) {
    EscribirLog(QStringLiteral("actConsultarPreciosExecute: la consulta de precios no está disponible"));
    return;
  }
  if (!consulta->Productos) consulta->Productos = &Venta->Productos;
  RegistrarVistaPantalla(QStringLiteral("consultaprecios"), QStringLiteral("Consulta de Precios"));
  // The scanner types into the price check while it is open, and into the sale screen again after.
  TAlSalir restaurar([this] {
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    // The check's own thread never outlives its field, whoever restarts the scanner.
    DetenerScanner();
    Servicios->IniciarScanner();
  });
  PrepararScannerConsulta(*consulta);
  (void)EjecutarModal(*consulta);
}

// --- Gift card -------------------------------------------------------------------------------------

void TfrmMain::actCodigoGiftCardExecute() {
  if (Venta->GiftCardAplicada) {
    MensajeModal(QStringLiteral("Usar GiftCard"),
                 QStringLiteral("Ya hay una GiftCard cargada. Sólo se permite 1 giftcard por venta."),
                 TTipoMensaje::Informacion);
    return;
  }
  TfrmCodigoGiftCard dialogo(*Venta, [this] { (void)Mostrador->AgregarProducto(false); }, this);
  RegistrarVistaPantalla(QStringLiteral("codigogiftcard"), QStringLiteral("Código GiftCard"));
  TAlSalir vista([] { RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main")); });
  (void)EjecutarModal(dialogo);
}

// --- Cash drawer -----------------------------------------------------------------------------------

void TfrmMain::actMainAbrirCajonDeDineroExecute() {
  if (!SupervisorAutoriza(QStringLiteral("Para poder abrir el cajon de dinero, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return;
  if (TLazCF* d = DriverSerialFiscal()) d->AbrirCajon();
  if (ProtocoloImpresora == kHasarHttp) AbrirCajonHasarHttp();
  if (ProtocoloImpresora == kEpsonHttp) AbrirCajonEpsonHttp();
  (void)AbrirCajonDeDineroEnImpresora(Impresora, AbrirCajonDeDinero);
}

// The scanner handed to the price check's field before it shows: the running one stopped, a moment
// for it to let the port go, then a new one typing into the check, reporting to the window's icon.
void TfrmMain::PrepararScannerConsulta(TfrmConsultaDePrecios& Consulta) {
  DetenerScanner();
  Pausar(100);
  if (UsarScannerSerial && !PuertoScannerSerial.trimmed().isEmpty()) {
    IniciarScannerEn(Consulta.edtProducto->EditInterno());
    Servicios->ActualizarIconoScanner(ScannerActivo());
    Servicios->MostrarIconoScanner(true);
  } else {
    Servicios->MostrarIconoScanner(false);
  }
}
