#pragma once
// The payment providers' calls, declared once where both the settings window and the payment
// window reach them. The providers' own work installs the clients, the program-wide connectors
// and the hooks; while nothing is installed each call has a defined result:
//   - the configured tests answer false;
//   - the program-wide connectors are nullptr (the medium is not offered, the settings window
//     says the device is not ready);
//   - the clients fail: false, an empty list or answer, "Executable not found: " + the path for
//     the EMV program; the affiliate balance is 0;
//   - the main window's Clover and SiTef set-ups are logged and do nothing.
// The calls run on the main thread unless said otherwise.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// --- Configured tests ----------------------------------------------------------------------

bool PaywayConfigurado();
bool YappyConfigurado();

// --- Mercado Pago Point Plus/Smart ------------------------------------------------------------

class TMercadoPagoPointPlus {
public:
  virtual ~TMercadoPagoPointPlus() = default;
  // Clears the three lists and fills them in parallel, each starting with "<Ninguna>", with the
  // identifier, external point-of-sale identifier and point-of-sale identifier of every terminal
  // of the account, in ascending order of identifier. False when the request fails.
  virtual bool ObtenerTerminales(QStringList& Terminales, QStringList& PosExternos, QStringList& PosIds) = 0;
  // Sets the terminal's operating mode ("PDV" or "STANDALONE"); false with an error text (maybe
  // empty) when the service refuses.
  virtual bool CambiarModoOperacion(const QString& Terminal, const QString& Modo, QString& Error) = 0;
  // Refunds a payment of the terminal; false with an error text on failure.
  virtual bool Reembolsar(const QString& IdPago, double Importe, QString& Error) = 0;

  // The account's access token, a class-level value: the settings window sets it to the
  // company's mpAccess_token when it opens.
  static QString AccessToken;
};

// --- Unicobros -------------------------------------------------------------------------------

class TUnicobros {
public:
  virtual ~TUnicobros() = default;
  // Fills the list with "<Ninguna>" and the account's terminals; false when the request fails.
  virtual bool ObtenerDispositivos(QStringList& Dispositivos) = 0;
  virtual bool EstaConfigurado(const QString& Dispositivo, const QString& Empresa) = 0;
};

// TUnicobros.EstaConfigurado of the installed client for that device and company; false while
// none is installed.
bool UnicobrosConfigurado(const QString& Dispositivo, const QString& Empresa);

// --- Clover ----------------------------------------------------------------------------------

struct TCloverDevice {
  QString Id;
  QString Serial;
  QString Model;
  QString Name;
  QString ProductName;
};

// The cloud mode's device list.
class TCloverCloudConnector {
public:
  virtual ~TCloverCloudConnector() = default;
  // The merchant's devices; an HTTP error or an exception is logged and gives an empty list.
  virtual QList<TCloverDevice> GetDevices(const QString& BearerToken, const QString& MerchantId, bool Sandbox) = 0;
};

// The program-wide Clover connector (a local-network or cloud device).
class TCloverConnector {
public:
  virtual ~TCloverConnector() = default;
  virtual bool Conectado() const = 0;
  virtual bool Listo() const = 0;
  virtual void MostrarTexto(const QString& Texto) = 0;
  virtual QString MerchantId() const = 0;
  virtual QString MerchantName() const = 0;
  virtual QString Modelo() const = 0;
  virtual QString Serial() const = 0;
  // Closes the device's connection; the owner releases the connector afterwards.
  virtual void Cerrar() = 0;
};

// --- SiTef -----------------------------------------------------------------------------------

class TPinPad {
public:
  virtual ~TPinPad() = default;
  // Asks the SiTef library whether a PIN pad is connected.
  virtual bool IsPresent() = 0;
};

class TCliSiTefConnector {
public:
  virtual ~TCliSiTefConnector() = default;
  // The connector's PIN pad; nullptr when it has none.
  virtual TPinPad* PinPad() = 0;
  // Hands a sales report (the mall's JSON text) to the SiTef library: 0 when the library accepted
  // it, its result code otherwise. A connector that cannot report sales answers -1 (logged).
  virtual int EnviaInformacoesSiTef(const QString& Texto);
};

// --- The BAC terminal's external EMV program ---------------------------------------------------

struct TRespuestaEMV {
  QString Crudo;               // the program's raw answer
  bool Aprobada = false;       // response code "00"
  QString CodigoRespuesta;
  QString DescripcionRespuesta;
  QString NumeroAutorizacion;
  QString NumeroReferencia;
  QString MarcaTarjeta;
  QString UltimosDigitos;
  QString Factura;
  QString Comprobante;
};

class TEMVInterop {
public:
  virtual ~TEMVInterop() = default;
  // Runs the program with "transactionType:%s;terminalId:%s;totalAmount:%s;invoice:%s".
  virtual TRespuestaEMV EjecutarTransaccion(const QString& Tipo, const QString& Terminal, const QString& Importe,
                                            const QString& Factura) = 0;
};

// The name of the EMV program in the program's folder (it exists only for Windows).
inline const QString kProgramaEMVInterop = QStringLiteral("CSP.EMV.InteropEXE.exe");

// --- BIND QR -----------------------------------------------------------------------------------

// A BIND client for one till (sQRBindCodigoCaja) of one merchant (sQRBindComercio).
class TQRBind {
public:
  virtual ~TQRBind() = default;
  // Asks for the chargeback of a payment; false with an error text when refused.
  virtual bool crearContracargo(const QString& IdPago, double Importe, QString& Error) = 0;
  // The chargeback's status as the service reports it ("DEVUELTA" once refunded); empty while it
  // reports none yet (or when the query fails).
  virtual QString consultarNotificacionesDeContracargo(const QString& IdPago) = 0;
};

// --- Affiliate credit ----------------------------------------------------------------------------

// The two accounts that sell to an insurer's affiliates on credit: their affiliates are looked up
// in the insurer's credit service, and the current account pays only within the affiliate's
// balance. Compared without regard to letter case.
bool EsRealmCreditoAfiliados(const QString& Realm);

// --- The installed providers ---------------------------------------------------------------------

struct TProveedoresPago {
  std::function<bool()> PaywayConfigurado;
  std::function<bool()> YappyConfigurado;
  std::shared_ptr<TMercadoPagoPointPlus> PointPlus;
  std::shared_ptr<TUnicobros> Unicobros;
  std::shared_ptr<TCloverCloudConnector> CloverCloud;
  // Creates the EMV client for the program at Ruta; raises (a program exception) when it cannot.
  // Empty: "Executable not found: " + Ruta.
  std::function<std::unique_ptr<TEMVInterop>(const QString& Ruta)> CrearEMVInterop;
  // Payway: the access token (nullopt on failure) and the reversal of an operation.
  std::function<std::optional<QString>()> PaywayObtenerAccessToken;
  // TPayway.Reversar of an operation, with a reason and the amount: the service's answer ("OK:"
  // and a text when the reversal was accepted).
  std::function<QString(const QString& Operacion, const QString& Motivo, double Importe)> PaywayReversar;
  // tMercadoPago.Reembolsar of a QR payment (the stored credentials); false with an error text.
  std::function<bool(const QString& IdPago, QString& Error)> MercadoPagoReembolsar;
  // TQRBind.Create for the till and merchant.
  std::function<std::shared_ptr<TQRBind>(const QString& CodigoCaja, const QString& Comercio)> CrearQRBind;
  // The affiliate's balance (0 without the service).
  std::function<double(const QString& CodigoAfiliado)> SaldoAfiliado;
};

void InstalarProveedoresPago(const TProveedoresPago& Proveedores);
// A copy of what is installed (pointers shared).
TProveedoresPago ProveedoresPago();

// Each is nullptr while nothing is installed.
std::shared_ptr<TMercadoPagoPointPlus> ClientePointPlus();
std::shared_ptr<TUnicobros> ClienteUnicobros();
std::shared_ptr<TCloverCloudConnector> ClienteCloverCloud();
// Raises "Executable not found: " + Ruta while no EMV client is installed, or the installed
// factory's error.
std::unique_ptr<TEMVInterop> CrearEMVInterop(const QString& Ruta);
double SaldoAfiliado(const QString& CodigoAfiliado);
// The Payway token; nullopt on failure or while none is installed.
std::optional<QString> PaywayObtenerAccessToken();
// The reversal's answer; empty while none is installed.
QString PaywayReversar(const QString& Operacion, const QString& Motivo, double Importe);
// False with "Mercado Pago no disponible" while none is installed.
bool MercadoPagoReembolsar(const QString& IdPago, QString& Error);
// nullptr while none is installed.
std::shared_ptr<TQRBind> CrearQRBind(const QString& CodigoCaja, const QString& Comercio);

// --- The program-wide connectors ---------------------------------------------------------------
// The providers' services set and clear them as the main window's services registry starts and
// stops them. Main thread only.

std::shared_ptr<TCloverConnector> ConectorClover();
void AsignarConectorClover(std::shared_ptr<TCloverConnector> Conector);
std::shared_ptr<TCliSiTefConnector> ConectorCliSiTef();
void AsignarConectorCliSiTef(std::shared_ptr<TCliSiTefConnector> Conector);

// --- The main window's set-ups ---------------------------------------------------------------
// TfrmMain installs them while it exists (its services' InicializarClover and InicializarCliSiTef).
// Empty: the call is logged and does nothing.

struct TGanchosPrincipalPago {
  std::function<void()> InicializarClover;
  std::function<void()> InicializarCliSiTef;
};
void InstalarGanchosPrincipalPago(const TGanchosPrincipalPago& Ganchos);
void InicializarCloverPrincipal();
void InicializarCliSiTefPrincipal();
