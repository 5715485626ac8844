// The starting values of a login's settings.

#include "settings/udefaults.h"

#include "data/globales.h"
#include "settings/udatosempresa.h"
#include "settings/uservicios.h"
#include "settings/variables_configuracion.h"

#include <QCoreApplication>
#include <exception>

TFechaHora UltimaSincronizacion;
TFechaHora UltimaCorridaSincronizacion;
bool PermitirCantNegativas = false;
bool HayOperadoresConCodigoSupervisor = false;
bool OperadorEsSupervisor = false;
bool PreguntarAntesDeAceptarDispositivo = true;
TFechaHora FechaHoraTokenMP;
QString UserAgent;
QString EstadoSistema;

namespace {

QString TextoVersionPrograma() {
  // An application that has set no version gets the fixed text, so VersionPrograma does not stay
  // empty.
  const QString version = QCoreApplication::applicationVersion();
  return version.isEmpty() ? kSinInformacionDeVersion : version;
}

void EstablecerDatosEquipo() {
  NombreEquipo = ObtenerNombreEquipo();
  NombreHost = NombreEquipo;
  PlataformaEquipo = ObtenerPlataforma();
  VersionPrograma = TextoVersionPrograma();
  FechaHoraInicioPrograma = AhoraFH();
  FechaHoraInicioSistema = ObtenerUltimoArranque();
  SistemaOperativo = ObtenerSistemaOperativo();
  // The user agent contains the version, so it is built after VersionPrograma has its value.
  UserAgent = ObtenerUserAgent();
  MemoriaTotal = ObtenerMemoriaTotal();
  AlmacenamientoTotal = TamanoTotalDisco();
  TemperaturaCPUActual = ObtenerTemperaturaCPU();
  AgregarMuestraTemperatura(TemperaturaCPUActual);
  TemperaturaCPUMedia = 0;
  CargaCPUActual = ObtenerCargaCPU();
  // The sample is added before the average is requested in the next line.
  AgregarMuestraCargaCPU(CargaCPUActual);
  CargaCPUMedia = CargaCPUPromedio();
  EstadoSistema.clear();
}

void EstablecerValoresLogin() {
  // The table loaders run after this and leave many settings alone when a column or a whole table
  // is missing. The values here are what then remains in force, so a setting left out would carry
  // over from the previous login.
  VersionParametros = 0;
  fullscreen = false;
  offline = false;
  UltimaSincronizacion = TFechaHora();
  UltimaCorridaSincronizacion = TFechaHora();
  bFEEnProduccion = true;
  TipoImpresion = 0;
  Impresora.clear();
  ProtocoloImpresora.clear();
  PuertoSerial.clear();
  CantidadDeCopias = 1;
  VelocidadSerial = QStringLiteral("9600");
  PapelImpresoraPOS = 0;
  AnchoLineaImpresora = 42;
  ProtocoloImpresoraAlternativa.clear();
  PuertoSerialAlternativa.clear();
  AnchoLineaImpresoraAlternativa = 42;
  UsarImpresoraPOS = true;
  UsarImpresoraPOSComanda = false;
  ProtocoloImpresoraPOS = QStringLiteral("ESC/POS");
  ImprimirComandaAlCerrarTicket = false;
  ImprimirValePorProductoIndividual = false;
  HacerSonidoEnLaComandera = false;
  UsarImpresoraSerialAlternativa = false;
  AbrirCajonDeDinero = false;
  AbrirCajonDeDineroAlternativo = false;
  ImprimirBarCode = 0;
  Encabezado1.clear();
  Encabezado2.clear();
  Pie.clear();
  sPie2.clear();
  sPie3.clear();
  bPuedeEditarPrecioUnitario = false;
  bPuedeEditarCantidad = true;
  bAgruparProductosIdenticos = true;
  PermitirCantNegativas = false;
  // Holds only while Parametros has no rows; loading a row replaces it with that row's interval or
  // with 300.
  iSegundosEntreSincro = 600;
  idClienteGenerico = 1;
  // Stays in force when PuntosVenta has no rTopeDescuento column. The 0 that means no discount has
  // to come from the row.
  rTopeDescuento = 100;
  UsarPantalladeClienteSerial = false;
  bForzarLoginAlCerrarCaja = false;
  MostrarClientesEnPanel = true;
  PuertoSerialCD.clear();
  TextoPredetCD.clear();
  TipoFormatoCD = 0;
  HoraBackup = QStringLiteral("02:00");
  LimpiarDatosViejos = false;
  Apariencia = QStringLiteral("Claro");
  Color = QStringLiteral("Gris azulado");
  CodeBarIncio = QStringLiteral("20");
  CodeBarContiene = 0;
  CodeBarFormato = 1;
  CodeBarCodigoDeSuma = QStringLiteral("99998");
  iCantidadDeMesas = 0;
  bUsarDelivery = false;
  bUsarFidelizacion = false;
  // The company loader reads the client id and secret only in some cases, so without clearing them
  // here those of an earlier login could remain.
  mpClient_id.clear();
  mpClient_secret.clear();
  mpAccess_token.clear();
  mpUser_id.clear();
  mpDevice_Name.clear();
  FechaHoraTokenMP = AhoraFH();
  ImprimirCuponPago = false;
  ImprimirComprobanteDelivery = false;
  HostEnlaceWhatsApp = QStringLiteral("api.whatsapp.com");
  DireccionWebDocumentoGenerico.clear();
  bUsarVerificadorDePrecios = false;
  LimiteDePesoBalanza = 15;
  HayOperadoresConCodigoSupervisor = false;
  OperadorEsSupervisor = false;
  iMesesStock = 1;
  bUsarPickupWeb = false;
  bUsarDeliveryWeb = false;
  lastpass.clear();
  // Must be emptied, because CopiarEmpresa fills it only while it is empty.
  sInicioDeActividades.clear();
  PreguntarAntesDeAceptarDispositivo = true;
}

void CargarDatosDeTablas() {
  // Each step builds on the earlier ones: the branch overrides company values, the point of sale
  // needs the country and may correct idPV, and deposits and parameters are looked up by that
  // idPV. A loader keeps its failure to itself, so the rest still run.
  CargarDatosPOSEmpresas();
  CargarDatosPOSSucursales();
  CargarDatosPOSPuntosVenta();
  CargarDatosPOSDepositoXPtoVta();
  CargarDatosPOSParametros();
  CargarDatosPOSOperadores();
}

// The newest activity row of code 5 that reached the cloud, or that records a token.
void LeerUltimaSincronizacion() {
  // Without the table the date stays null, as EstablecerValoresLogin left it.
  if (!ExisteTabla(QStringLiteral("Registro"))) return;
  QString valor;
  // MAX over no matching rows yields no value, so the text stays empty and the date becomes null.
  // Rows with the message Token count even when insertedOn is null.
  ObtenerValorTablaDesdeFS(QStringLiteral("MAX(fCreacion) as lastsincro"), QStringLiteral("Registro"),
                           QStringLiteral("Code=5 and ((insertedOn is not null) or (message='Token'))"), valor);
  UltimaSincronizacion = valor.isEmpty() ? TFechaHora() : ISOAFecha(valor);
}

}  // namespace

QString ObtenerUserAgent(const QString& Version) {
  // The text around the version takes 70 characters, so with the limit of 100 a version of up to
  // 30 fits whole. A longer one loses its end and the closing bracket.
  return TruncarTexto(QStringLiteral("Mozilla/5.0 (Windows; rv:47.0) Gecko/20100101 Firefox/47.0 [Mostrova/") + Version +
                          QLatin1Char(']'),
                      100);
}

// Also usable before InicializarVariables has filled VersionPrograma: the version is then taken
// from the application directly.
QString ObtenerUserAgent() { return ObtenerUserAgent(VersionPrograma.isEmpty() ? TextoVersionPrograma() : VersionPrograma); }

void InicializarVariables() {
  // Holds a failure of the first block until the settings file has been loaded, and is rethrown at
  // the end with its original type.
  std::exception_ptr error;
  try {
    EstablecerDatosEquipo();
    EstablecerValoresLogin();
    CargarDatosDeTablas();
    LeerUltimaSincronizacion();
  } catch (...) {
    error = std::current_exception();
  }
  // The settings file is loaded whatever happened above; its values replace the starting ones.
  // When both fail, the earlier failure is the one the caller hears of; the later is logged.
  try {
    CrearArchivoConfiguracion();
  } catch (const std::exception& e) {
    // With no earlier failure, the settings file's own exception goes on to the caller unchanged.
    if (!error) throw;
    EscribirLogError(UsuarioLogin + QStringLiteral(": InicializarVariables/CrearArchivoConfiguracion ERROR: ") + MensajeDe(e));
  }
  if (error) std::rethrow_exception(error);
}
