#pragma once
// The company, branch, point-of-sale, deposit, parameter and operator rows of the local database
// copied into program-wide settings, which documents, printing, payments, synchronisation and the
// main window read directly; and the company names and tax id printed on documents.
//
// The loaders run at login (InicializarVariables) in the order Empresas, Sucursales, PuntosVenta,
// DepositoXPtoVta, Parametros, Operadores, and again whenever the synchronisation has downloaded
// rows of those tables. The company row and the point-of-sale row are copied under
// CriticalSectionDatosEmpresa, because the synchronisation thread reloads them while other
// threads read them.
//
// Values shared with the rest of the program that already live in data/ are reused, not declared
// here: sCUIT, sPais, sCondicionIVA, idPV (globales_fiscal.h), idSucursal, sPuntosDeVenta,
// idDeposito, idEmpresa, VersionParametros (globales_esquema.h), sSimboloMoneda,
// iListaDePreciosPredeterminada, bNoVerProductosConPrecioCero (globales.h), iCantidadDecimales
// (globales_textos.h), iCantidadDeMesas (globales_utilidades.h), bUsarPrecioNeto
// (globales_balanza.h).

#include "data/fechahora.h"

#include <QString>
#include <functional>

// --- Company row (Empresas) --------------------------------------------------------------------

// The values printed on documents: the company row's, or those entered on this station
// (AsignarDatosEmpresa). sCUIT is the document tax id.
extern QString sRazonSocial;
extern QString sNombreFantasia;
// The company row's own values, kept apart and unchanged.
extern QString sRazonSocialEmpresa;
extern QString sNombreFantasiaEmpresa;
extern QString sCUITEmpresa;

extern QString sDominio;
extern QString sDomicilio;     // the branch's replaces the company's when it has one
extern QString sLocalidad;
extern QString sProvincia;
extern int idPVCAEA;           // point of sale of CAEA invoices (0 when none)
extern int iTipo;              // kind of point of sale: 2 fiscal printer, 3 electronic invoice
extern QString sWeatherCode;
extern double rLatitud;
extern double rLongitud;
extern int iCantidadMeseros;
extern double rMontoMaximoTicket;
extern double rMontoMaximoTicketConsumidorFinal;
extern bool bNoRepetirCodigos;
extern bool bPedirNumerosTarjeta;
extern QString sLogoWeb;       // address of the web logo, cached as an image file
extern QString sLogo;          // the logo as a PNG data URL
extern QString sEncabezado1;
extern QString sEncabezado2;
extern QString sPie;
extern QString sPie2;
extern QString sPie3;
extern int iCantidadListasDePrecios;
extern bool bUsarDelivery;
extern bool bUsarFidelizacion;
// The Mercado Pago credentials: written only on the main thread, and then only under
// CriticalSectionDatosEmpresa, the lock the company loader holds while it copies the row; a worker
// never reads them directly but takes one copy of the four (CopiaCredencialesMercadoPago).
extern QString mpAccess_token;
extern QString mpUser_id;
extern QString mpClient_id;
extern QString mpClient_secret;
extern QString sInicioDeActividades;
extern QString sIngresosBrutos;
extern int iMesesStock;
extern bool bEmitirTipoM;
extern bool bActualizarPrecioDesdeElCosto;
// The product editor refuses a product without a barcode. Off unless the company row carries a
// column of this name (the cloud's model has none).
extern bool bCodigoDeBarrasObligatorio;
extern bool bUtilizarRG4520;
extern double rPoliticaDeRedondeoCompras;
extern int iTemaOrder;
extern int iListaDePreciosOrder;
extern QString sTiendaNubeAccessToken;
extern QString sTiendaNubeUserId;
extern QString sShopifyToken;
extern QString sShopifyTienda;
extern QString sQRBindComercio;
extern bool bVentaTarjetaEnBlanco;
extern QString sUnicobrosApiKey;
extern QString sUnicobrosAccessToken;
// Final-consumer invoices carry the generic taxpayer number (column bUsarCUITGenerico).
extern bool UsarCUITGenerico;
// The company invoices through the tax authority's itemised service WSMTXCA (column busarvosca
// "T"); false until a company row says so.
extern bool UsarWSMTXCA;
// The company tax id as XX-XXXXXXXX-X, as the card acquirer's client sends it.
extern QString CUITPayway;

struct TCredencialesMercadoPago {
  QString Access_token;
  QString User_id;
  QString Client_id;
  QString Client_secret;
};
// The four values as one copy, taken under the lock: safe from any thread.
TCredencialesMercadoPago CopiaCredencialesMercadoPago();
// Stores a token and its user id (the token thread and the Point worker hand them over once
// obtained; an empty pair forgets the token). Main thread only: a call from another thread is
// logged and changes nothing. Takes the lock.
void AsignarTokenMercadoPago(const QString& AccessToken, const QString& UserId);

// --- Branch row (Sucursales) -------------------------------------------------------------------

extern QString sDescripcionSucursal;  // the branch name
extern bool bUsarDeliveryWeb;
extern bool bUsarPickupWeb;
extern QString sTelefonoSucursal;
extern QString sQRBindSucursal;
extern QString sYappyApiKey;
extern QString sYappySecretKey;
extern QString sYappyGroupId;
extern bool bClienteSobrescribePreciosDeSucursal;

// --- Point-of-sale row (PuntosVenta) -----------------------------------------------------------

extern QString sDescripcionPV;  // the point-of-sale name
extern bool bUsarPantallaAlCliente;
extern bool bUsarVerificadorDePrecios;
extern bool bUsarVentaYPreventaRemota;
extern bool bFEEnProduccion;    // electronic invoices go to the tax authority's production service
extern QString safipvto;
extern double rTopeDescuento;   // discount limit of the point of sale; 0: no discount
extern QString sQRBindCodigoCaja;
extern QString sYappyDeviceId;

// The e-invoice provider account of a point of sale in Panama (read from PuntosVenta.sAfipKey).
struct TDatosFEPanama {
  QString apiKey, subscriptionKey, rucEmisor, dvRucEmisor, sucursalEmision, codigoUbicacion, coordEm,
      corregimiento, distrito, provincia, companyCode, companyId;
  int tipoRUC = 0;
};
extern TDatosFEPanama DatosFEPanama;

// --- Parameters row (Parametros) ---------------------------------------------------------------

extern bool bPuedeEditarPrecioUnitario;
extern bool bPuedeEditarCantidad;
extern bool bAgruparProductosIdenticos;
extern int idClienteGenerico;
// The generic customer: the Clientes row whose sCodCliente is idClienteGenerico, else the first
// active one by sCodCliente; empty when there is none. Online orders and the HTTP routes take it.
QString IdClienteGenerico();
extern int iSegundosEntreSincro;          // seconds between synchronisations
extern TFechaHora fUltimoCalculodeStock;  // the last stock calculation (null: none)
extern bool bForzarLoginAlCerrarCaja;

// --- Operator row (Operadores) -----------------------------------------------------------------

extern QString sEMail;  // the logged-in operator's e-mail

// --- Loaders -----------------------------------------------------------------------------------
// None of them raises: a failure is logged, stored as an activity row of code 7, and the settings
// copied before it keep their new values. A table without rows changes nothing.

void CargarDatosPOSEmpresas();
void CargarDatosPOSSucursales();
void CargarDatosPOSPuntosVenta();
void CargarDatosPOSDepositoXPtoVta();
void CargarDatosPOSParametros();
void CargarDatosPOSOperadores();

// True when the point of sale has a discount limit (rTopeDescuento not zero).
bool TieneTopeDescuento();

// The document legal name, trade name and tax id: for each, the value entered on this station
// (settings RazonSocial, NombreFantasia, CUIT), trimmed, when it is not blank and differs from
// the company row's value (both trimmed, without regard to letter case); otherwise the company
// row's value as it is.
void AsignarDatosEmpresa();

// A tax id with its hyphens and blanks removed, written as XX-XXXXXXXX-X; a shorter text gives
// the pieces it has.
QString FormatearCUIT(const QString& Texto);

// The turn of a Panama point of sale's stored account text ("{apiKey:abc,tipoRUC:2}") into a
// JSON object text: values quoted, a signed number after a comma kept in its value.
QString TextoCuentaFEPanamaAJson(const QString& Texto);

// --- Hooks into later subsystems ---------------------------------------------------------------

// The second card provider's client keeps its own copies of the company's API key and access
// token; it installs this to receive them whenever the company row is loaded. Nothing happens
// while nothing is installed.
void InstalarGanchoCredencialesUnicobros(std::function<void(const QString& ApiKey, const QString& AccessToken)> gancho);

