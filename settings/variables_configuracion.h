#pragma once
// The program-wide settings kept in "config.json": one member of TAjustes per key, of the key's
// name, in the order the settings store reads them. Every subsystem reads them directly, without a
// lock; the settings store fills them at each load and writes them back at each save. A member's
// initialiser is the value of a key the file lacks, and the only copy of it: the key catalogue takes
// its defaults from a default-built TAjustes (the login's starting values are set by the defaults).
//
// Settings of this kind declared elsewhere, because lower layers read them: Color, Zoom,
// CamaraIP, CamaraPuerto, Impresoras, RangoDeMesas, RangoDeMesasDesde, RangoDeMesasHasta
// (data/globales_utilidades.h), the CodeBar* settings (data/globales_balanza.h) and DebugMesas
// (data/globales.h). PrefijoProxyImagenes, also a key, is declared with the logo cache
// (settings/uservicios.h).

#include "data/fechahora.h"
#include "data/globales.h"

#include <QString>
#include <QStringList>

struct TAjustes {
  bool PermitirCobrarTicket = true;                // pre-sale terminals may charge a ticket
  bool PermitirCerrarMesa = true;                  // pre-sale terminals may close a table
  QString RazonSocial;                             // company legal name entered on this station
  QString NombreFantasia;                          // company trade name entered on this station
  QString CUIT;                                    // company tax id entered on this station
  int KeyboardWidth = 650;                         // width of the on-screen keyboard window (the keyboard writes it)
  int KeyboardHeight = 250;                        // height of the on-screen keyboard window (the keyboard writes it)
  bool NoMostrarProductosEnPanel = false;          // the quick panel shows no products
  bool UsarCashOutMP = false;                      // offer cash-out with Mercado Pago payments
  bool PermitirPagoManualMP = false;               // allow confirming a Mercado Pago payment by hand
  bool OcultarBotones = false;                     // hide the bottom button bar of the main window
  QString ChangeLog;                               // program version whose change notes were last shown
  QString lastuser;                                // operator name of the last login
  QString lastpass;                                // remembered password of the last login, encrypted
  bool fullscreen = false;                         // main window in full-screen mode
  bool offline = false;                            // work without the cloud service
  bool sincromanual = false;                       // synchronise only when asked
  bool PreguntarAntesDeReimprimir = true;          // ask before reprinting kitchen orders
  bool AgruparOpcionalesPorFamilia = false;        // group product options by family
  bool PermitirSoloUnOpcionalPorFamilia = false;   // allow only one option per family
  bool PanelMostrarSoloRubros = false;             // quick panel shows only product groups
  bool ImprimirDireccionEnComanda = false;         // print the delivery address on kitchen orders
  bool BuscarSoloCodigoDeBarras = false;           // product lookup by barcode only
  bool ImprimirComandasConLetraGrande = false;     // kitchen orders in large type
  bool ImprimirPieConLetraGrande = false;          // ticket footer in large type
  bool NoPermitirCambiarElClientePredeterminado = false; // the default customer of a sale cannot be changed
  bool MostrarImagenesEnBotones = false;           // quick panel buttons show product images
  int TipoImpresion = 0;                           // printing mode: 0 manual, 1 normal (Windows printer), 2 serial
  QString Impresora;                               // default Windows ticket printer
  // identifier of the last payment sent to a card terminal (Mercado Pago Point Plus, Unicobros)
  QString paymentIntentId;
  QStringList Balanzas;                            // label scales known to the station
  bool UsarImpresoraPOS = false;                   // print tickets on a receipt printer
  bool ImprimirTiqueDeCambio = false;              // print exchange tickets
  bool PreguntarCantidadAImprimirTiqueDeCambio = false; // ask how many exchange tickets to print
  bool MostrarMensajeDeProductoNoEncontrado = false; // tell when a scanned code matches no product
  bool ImprimirComprobanteCtaCte = false;          // print a voucher for current-account sales
  QString UsuarioPedidosYA;                        // user name of the PedidosYa account
  QString PasswordPedidosYA;                       // password of that account, encrypted
  // product group given to products created from web-cart and online-shop orders
  QString RubroGenerico;
  int CantidadDeCopias = 1;                        // copies of each ticket
  QString ProtocoloImpresora;                      // protocol of the fiscal or serial printer
  QString ProtocoloImpresoraPOS = QStringLiteral("ESC/POS"); // language of the receipt printer
  QString PuertoSerial;                            // serial port of the fiscal or serial printer
  QString VelocidadSerial = QStringLiteral("9600"); // its speed in bits per second
  QString DispositivoLPT = QStringLiteral("/dev/lp0"); // device of the dot-matrix printer on LPT1
  // CUIT the serial fiscal printer puts on a credit note to a final consumer, who has none of his
  // own (eleven digits with a valid check digit)
  QString CUITConsumidorFinalNC = QStringLiteral("20000000001");
  int PapelImpresoraPOS = 0;                       // receipt paper: 0 "80mm", 1 "58mm"
  QString ProtocoloImpresoraAlternativa;           // protocol of the alternative serial printer
  QString PuertoSerialAlternativa;                 // its serial port
  int AnchoLineaImpresoraAlternativa = 42;         // its characters per line
  // Not a key of its own: characters per line of the receipt printer, set from PapelImpresoraPOS.
  int AnchoLineaImpresora = 42;
  QString ImpresoraPOSComanda;                     // Windows printer of the kitchen orders
  bool UsarImpresoraPOSComanda = false;            // print kitchen orders on a kitchen printer
  QString ProtocoloImpresoraPOSComanda = QStringLiteral("ESC/POS"); // language of the kitchen printer
  bool ImprimirComandaAlCerrarTicket = false;      // print the kitchen order when the ticket is closed
  bool ImprimirValePorProductoIndividual = false;  // print one voucher per product unit
  bool HacerSonidoEnLaComandera = false;           // sound the kitchen printer
  bool UsarBalanza = false;                        // read weights from a scale at the counter
  QString PuertoSerialBalanza;                     // serial port of that scale
  // reading mode of that scale: 0 "Continuo", 1 "A Demanda Systel", 2 "A Demanda Kretz", 3 "A Demanda Kretz 2"
  int ModoSerialBalanza = 0;
  bool UsarCarritoWEB = false;                     // receive web-shop orders on this station
  bool HacerPedidosEnLAN = false;                  // send orders to the main point of sale over the local network
  bool HacerPedidosEnLANSoloMesas = false;         // only table orders go over the local network
  bool NoPermitirVentasSinStock = false;           // refuse sales without stock
  bool PedirMeseroAlCambiarDeMesa = false;         // ask for the waiter when an order moves to another table
  bool PedidosEnLANManual = true;                  // the main point of sale's address is entered by hand
  QString IPMostrova;                              // address of the main point of sale for local-network orders
  bool AbrirCajonDeDinero = false;                 // open the cash drawer through the serial printer
  int ImprimirBarCode = 0;                         // code printed at the foot of the ticket
  bool AbrirCajonDeDineroAlternativo = false;      // open the cash drawer through the alternative printer
  QString Encabezado1;                             // first ticket header line of the serial printer
  QString Encabezado2;                             // second ticket header line
  QString Pie;                                     // ticket footer line
  bool UsarImpresoraSerialAlternativa = false;     // use the alternative serial printer
  bool UsarPantalladeClienteSerial = false;        // use a serial customer pole display
  QString PuertoSerialCD;                          // its serial port
  int TipoFormatoCD = 0;                           // its text layout
  QString TextoPredetCD;                           // text it shows when idle
  QString HoraBackup = QStringLiteral("02:00");    // time of day of the automatic backup
  bool LimpiarDatosViejos = false;                 // remove old data at the automatic backup
  QString Apariencia = QStringLiteral("Claro");    // theme: "Claro", "Oscuro" or "Sistema"
  bool MostrarClientesEnPanel = true;              // quick panel shows customers
  bool ListaDeMesasSiempreVisible = false;         // table list always visible
  QString IPImpresora = QStringLiteral("192.168.1.1"); // address of the network receipt printer
  int CantidadFavoritos = 50;                      // best-selling products shown in the quick panel
  QString mpDevice_Name;                           // name of the Mercado Pago Point terminal
  // Where the account's Mercado Pago store stands, sent when the store is created.
  QString MercadoPagoCalleNumero;                  // street number
  QString MercadoPagoCalle;                        // street name
  QString MercadoPagoCiudad;                       // city name
  QString MercadoPagoProvincia;                    // state name
  double MercadoPagoLatitud = 0;                   // latitude (decimal degrees)
  double MercadoPagoLongitud = 0;                  // longitude (decimal degrees)
  QString MercadoPagoReferencia;                   // a reference text for the address
  bool ImprimirCuponPago = false;                  // print the Mercado Pago payment voucher
  bool ImprimirComprobanteDelivery = false;        // print a voucher when a delivery is sent
  QString HostEnlaceWhatsApp = QStringLiteral("api.whatsapp.com"); // host of the chat service's send link (order view)
  QString DireccionWebDocumentoGenerico;           // web address under the fiscal printer's generic documents
  int NormalLeft = 0;                              // main window left edge
  int NormalTop = 0;                               // main window top edge
  int NormalWidth = 1024;                          // main window width
  int NormalHeight = 736;                          // main window height
  int RestoredLeft = 0;                            // main window restored left edge
  int RestoredTop = 0;                             // main window restored top edge
  int RestoredWidth = 1024;                        // main window restored width
  int RestoredHeight = 736;                        // main window restored height
  int WindowState = 0;                             // main window state (normal, minimised, maximised)
  int LeftPanel = 630;                             // width of the main window's left panel in pixels
  QString Comandera1;                              // printer of kitchen station 1
  QString Comandera2;                              // printer of kitchen station 2
  QString Comandera3;                              // printer of kitchen station 3
  QString Comandera4;                              // printer of kitchen station 4
  QString Comandera5;                              // printer of kitchen station 5
  QString Comandera6;                              // printer of kitchen station 6
  QString Comandera7;                              // printer of kitchen station 7
  QString Comandera8;                              // printer of kitchen station 8
  QString Comandera9;                              // printer of kitchen station 9
  QString ComanderaCopia;                          // printer of the kitchen-order copies
  bool ImprimirComandasEnMostrador = false;        // print kitchen orders for counter sales
  bool ImprimirCopiaDeComandas = false;            // print a copy of each kitchen order
  bool UsarKVS = false;                            // send kitchen orders to the kitchen video system
  bool RefrescarMesas = true;                      // refresh the tables periodically
  int RefrescarCada = 0;                           // interval of that refresh
  int LimiteDePesoBalanza = 15;                    // scale weight limit in kilograms
  QString AFIPTOKEN;                               // tax authority login ticket: token, encrypted
  QString AFIPSIGN;                                // tax authority login ticket: signature, encrypted
  QString AFIPEXPIRATION;                          // expiry of that ticket
  QString AFIPTOKENPERSONA;                        // login ticket of the taxpayer registry service: token, encrypted
  QString AFIPSIGNPERSONA;                         // its signature, encrypted
  QString AFIPEXPIRATIONPERSONA;                   // its expiry
  bool UsarSubtotalEnCargaRapida = false;          // quick entry works with a subtotal
  TFechaHora UltimoBackup;                         // time of the last backup
  QString NombreUltimoBackup;                      // file name of the last backup
  bool CDMuestraLaVentaEnCurso = false;            // the web customer display shows the sale in progress
  bool CDMuestraPromocionesEnVezDeBanner = false;  // the web customer display shows promotions with its banners
  double PanelButtonSize = 1.0;                    // size factor of the quick panel buttons
  int PanelFilasClientes = 1;                      // rows of customer buttons
  int PanelFilasFamilias = 1;                      // rows of family buttons
  bool PanelMostrarMovCajaRubros = true;           // quick panel shows cash moves and product groups
  int ZoomFuentes = 0;                             // text zoom step
  bool UsarSonidos = true;                         // play sounds
  QString AFIPCAEA1Q;                              // CAEA code of the first half of the month
  QString AFIPCAEA2Q;                              // CAEA code of the second half
  QString AFIPCAEA1QFECHA;                         // date of the first-half CAEA
  QString AFIPCAEA2QFECHA;                         // date of the second-half CAEA
  QString AFIPCAEA1QVIGENCIA;                      // validity of the first-half CAEA
  QString AFIPCAEA2QVIGENCIA;                      // validity of the second-half CAEA
  bool UsarClover = false;                         // use the Clover terminal
  QString CloverHost;                              // terminal address in local mode
  QString CloverAuthenticationToken;               // pairing token of the terminal, encrypted
  int CloverMode = 0;                              // 0 local network, 1 cloud
  QString CloverDeviceID;                          // terminal identifier in cloud mode
  QString CloverBearerToken;                       // access token of the cloud mode, encrypted
  QString CloverMerchantId;                        // merchant identifier
  bool CloverUseSandbox = true;                    // use the provider's test environment
  // the application id the LAN terminal is told (reverse domain and version)
  QString CloverIdAplicacion = QStringLiteral("com.mostrova.desktop:3.0.2");
  // the point of sale's serial number in the terminal's pairing (13 upper-case letters and digits)
  QString CloverNumeroSerie = QStringLiteral("KQ4RTW2MZB9HC");
  bool AbrirAutomaticamenteCD = false;             // open the web customer display on the second screen at start
  int TipoPantallaSecundaria = 0;                  // second screen: 0 "Pantalla al cliente", 1 "Pantalla de ventas"
  bool LimpiarPedidosAlIniciar = true;             // remove old orders and tables at start
  bool LimpiarDatosAlIniciar = false;              // remove old sales, purchases and stock moves at start
  int DiasPedidosALimpiar = 7;                     // age in days of the orders removed
  int DiasDatosALimpiar = 60;                      // age in days of the data removed
  bool UsarCliSiTef = false;                       // use the SiTef payment client
  QString CliSiTefServer;                          // SiTef server address
  QString CliSiTefComercio;                        // SiTef merchant code
  QString CliSiTefTerminal;                        // SiTef terminal code
  QString ClisiTefidMuxi = QStringLiteral("00000001"); // SiTef multiplexer identifier
  bool CliSiTefInformarVentas = false;             // report sales to SiTef
  QString CliSiTefCodigoCampo500 = QStringLiteral("0000"); // the code the PIN pad's dialogue asks in field 500
  // the file the mall sales report is written to; a relative name lies in the data folder
  QString ArchivoInformeCentroComercial = QStringLiteral("JSONKOVA.JSON");
  bool UsarMotivosEliminacionMostrador = false;    // ask a reason when lines are deleted at the counter
  bool UsarMotivosEliminacionMesas = false;        // ask a reason when table order lines are deleted
  bool InformarCAEADeFondo = false;                // report CAEA invoices in the background
  bool ImprimirComandaAlEliminarRenglon = false;   // print a kitchen order when a line is deleted
  QString mpPointPlusDevice;                       // Mercado Pago Point Plus or Smart terminal
  QString mpPointPlusDevicePOSID;                  // its point-of-sale identifier
  QString UnicobrosDevice;                         // Unicobros terminal
  QString UnicobrosDeviceCompany;                  // its company code
  bool UsarCamara = false;                         // use an IP camera
  bool UsarPOSBac = false;                         // use the BAC card terminal
  bool RecibirPedidosDeTiendaNube = false;         // receive Tienda Nube online-shop orders on this station
  int RecibirPedidosDeTiendaNubeCadaMinutos = 10;  // minutes between order downloads
  int TiendaNubeListaDePrecios = 1;                // price list sent to the online shop
  bool MostrarBotonTeclado = false;                // show the on-screen keyboard button in text fields
  int CantidadDeBackup = 9999;                     // backups kept
  bool ImprimirDivisorDeItems = false;             // print a divider between ticket items
  QString TokenClima;                              // token of the weather service, encrypted
  QString TokenClimaUltimoDescargado;              // when that token was last fetched
  QString Billetes;                                // banknote list fetched from the cloud
  QString BilletesUltimoDescargado;                // when that list was last fetched
  bool MostrarImprimirComandas = true;             // show the print-kitchen-orders command
  bool SincronizarTodo = false;                    // next synchronisation downloads everything
  QString SuperPosAccessToken;                     // access token of the SuperPos service, encrypted
  QString SuperPosHost;                            // address of the SuperPos service
  bool PreguntarAlImprimir = false;                // confirm before printing
  bool TransferenciasMP = false;                   // accept bank transfers through Mercado Pago
  QString TerminalBacPOSID;                        // identifier of the BAC card terminal
  // BAC: the terminal's EMV program (kProgramaEMVInterop of settings/uproveedorespago.h).
  QString EjecutableEMVBac = CarpetaPrograma() + QStringLiteral("CSP.EMV.InteropEXE.exe");
  bool UsarScannerSerial = false;                  // read barcodes from a serial scanner
  QString PuertoScannerSerial;                     // its serial port
  bool NuevoMovCajaImprimir = false;               // print new cash moves by default
  QString TextoPieEtiqueta;                        // foot line of the barcode and weighing labels
  QString LineaTextoBalanza;                       // the shop's text line sent to the label scales
  QString ClaveBaseBalanzaSystel;                  // password of the Cuora Neo scale's database
  bool ImprimirCantidadYCodigoDeArticulos = false; // print quantity and code of each item
  int CantidadDeVentasSinPermisos = 10;            // sales shown to an operator without the right to see sales
  bool Cashlogy = false;                           // use the Cashlogy cash-handling machine
  QString CashlogyIP = QStringLiteral("127.0.0.1"); // its address
  // Cashlogy: the machine's port and how long its answers may take.
  int CashlogyPuerto = 8092;                       // its TCP port
  int CashlogyEsperaMs = 30000;                    // longest wait for the answer of a start, an end or the levels
  int CashlogyEsperaCobroMs = 300000;              // longest wait for a charge or a pay-out (the customer feeds it)
  QString PaywayTerminalID;                        // identifier of the Payway terminal
  bool PedirCodigoDeSupervisorAlSalir = false;     // ask the supervisor code when the program is closed
  bool LimpiarOperacionesPendientesPayway = true;  // show the message that offers to clear pending Payway operations
  bool MostrarBarraDeMesas = true;                 // show the table bar
  QString Papel = QStringLiteral("A4");            // paper size of the default printer
  QString ModoKVS;                                 // mode of the kitchen video system
  QString ServicioLANId = QStringLiteral("kiosqueraml"); // the LAN service identity the other terminals send
  QString ServicioLANCodigo;                       // its code (secret); empty: no LAN pair passes
  // --- Addresses of outside services ------------------------------------------------------------
  // None is built into the program: each is a setting, empty until the installation names it.

  QString UrlApiNube;                              // base address of the cloud's REST API
  QString UrlModelosNube;                          // base address of the cloud's table model documents
  // the public time service (internet clock check)
  QString ServidorHoraInternet = QStringLiteral("https://worldtimeapi.org");
  QString ServidorFavicon = QStringLiteral("https://www.google.com"); // the favicon service of the web-app buttons
  QString UrlDescargaSoporteRemoto;                // the remote-support download page (about window); none when empty
  QString UrlDescargaNavegador;                    // the maker's folder of the companion browser's signed package
  // the card terminal's cloud API in its sandbox
  QString CloverUrlSandbox = QStringLiteral("https://apisandbox.dev.clover.com/");
  // the card terminal's cloud API in production
  QString CloverUrlProduccion = QStringLiteral("https://api.clover.com/");
  QString CliSiTefServidorSSL1;                    // the SiTef service's TLS addresses (port 443)
  QString CliSiTefServidorSSL2;
  QString CUITSoftwareHouse;                       // the software house's CUIT sent to SiTef
  QString UrlActualizaciones;                      // the updater's download site (a plain web folder); empty: none
  QString UrlConsultaContribuyente;                // base address of the outside taxpayer lookup; empty: no lookup
  QString ServidorCorreo;                          // host of the outgoing mail service
  QString UrlCrearCuenta;                          // web page where a new account is created
  QString UrlImagenesPantallaCliente;              // folder of the customer display's pictures; empty: none
  QString ArchivoCATLS;                            // CA bundle that verifies TLS servers; empty: the system's
  // The tax authority's hosts (scheme and host, optional port; the services' paths are appended),
  // by default the authority's published ones.
  QString ServidorWSAAProduccion = QStringLiteral("https://wsaa.afip.gov.ar");
  QString ServidorWSAAHomologacion = QStringLiteral("https://wsaahomo.afip.gov.ar");
  QString ServidorWSFEv1Produccion = QStringLiteral("https://servicios1.afip.gov.ar");
  QString ServidorWSFEv1Homologacion = QStringLiteral("https://wswhomo.afip.gov.ar");
  QString ServidorPadronA5 = QStringLiteral("https://aws.afip.gov.ar");
  QString ServidorWSMTXCAProduccion = QStringLiteral("https://serviciosjava.afip.gob.ar");
  QString ServidorWSMTXCAHomologacion = QStringLiteral("https://fwshomo.afip.gov.ar");
  // The host of the authority's invoice QR page, which every printed e-invoice's QR points at.
  QString HostQRAfip = QStringLiteral("www.afip.gob.ar");
  QString ArchivoCAAfip;                           // CA bundle for the tax authority's services only; empty: ArchivoCATLS's
  int AfipTiempoConexionMs = 10000;                // connecting to the tax authority
  int AfipTiempoRespuestaMs = 60000;               // a whole exchange with the tax authority
  // The legend of the authorised e-invoice provider under a Panama document (its name, tax number
  // and resolution); empty prints nothing.
  QString LeyendaProveedorFEPanama;
  // The Panama e-invoice provider's gateways, production and test (scheme and host, optional
  // port; "https://" when no scheme is given; the operations' paths are appended), chosen by the
  // point of sale's bFEEnProduccion. Empty: no document is sent.
  QString ServidorFEPanamaProduccion;
  QString ServidorFEPanamaPruebas;
  // The host of the Panama tax office's invoice lookup printed on reprints; empty: no address.
  QString HostConsultaFEPanama;
  // The payment providers' APIs: scheme, host, optional port and optional path prefix, without a
  // trailing slash; each request's path is appended as it is. Empty: that provider is not
  // configured and its client sends nothing.
  QString UrlApiPayway;
  QString UrlApiYappy;
  QString UrlApiUnicobros;
  // Mercado Pago: its REST API and the host of its Point card terminals' intents and orders.
  // While UrlApiMercadoPago is empty the Mercado Pago media are not offered and nothing is sent.
  QString UrlApiMercadoPago;
  QString UrlPointMercadoPago;
  QString MercadoPagoPlatformId;                   // the integrator's platform id sent to Mercado Pago; empty: none
  // The 16-character initialisation vector shared with the table pages that encrypt the proof of
  // their QR payment requests; empty until the installation sets it, and then no proof holds.
  QString VectorInicialPruebaMesa;
  // The maker's account page the company links of the payment windows open; empty: no link shown.
  QString UrlConfiguracionEmpresa;
  // The online store's product API (scheme, host, optional port and path prefix, no trailing
  // slash) and the integration's application id the store assigned, sent in the User-Agent.
  // Either empty: no price is sent to the store.
  QString UrlApiTiendaNube;
  QString IdAplicacionTiendaNube;
  // The Payway API's client credentials, which the token request sends as its Basic
  // authorisation: values of the installation, kept in the protected form and never logged.
  QString PaywayClientId;
  QString PaywayClientSecret;
  // BIND QR: its API (scheme, host, optional port; empty: not configured, "Bind (QR)" not offered),
  // the entity and application identifiers every request carries, and the subscription key (a
  // secret: kept in the protected form, never logged).
  QString UrlApiBind;
  QString BindEntidad;
  QString BindAplicacion = QStringLiteral("MOSTROVA");
  QString BindClaveSuscripcion;
  // Affiliate credit: the insurer's credit service on the shop's network (host or IP, plain
  // HTTP; a scheme and port may be given) and the value of its Authorization header, a secret of
  // the installation. Empty address: no lookup is sent.
  QString UrlCreditoAfiliados;
  QString AutorizacionCreditoAfiliados;
  // --- Cloud order connector ---
  // The cloud's order websocket; empty: derived from UrlApiNube ("wss://" + host + "/ws/" for
  // https, "ws://" + host + ":80/ws/" for plain http). The desktop application's identifier the
  // connector sends as its SourceName.
  QString UrlWebSocketNube;
  QString IdAplicacionEscritorio = QStringLiteral("com.mostrova.desktop");

  // LAN discovery: where the company id is broadcast to find the master point of sale (numeric
  // IPv4, the local network's broadcast by default) and the master's UDP port.
  QString DireccionDescubrimientoLAN = QStringLiteral("255.255.255.255");
  int PuertoDescubrimientoLAN = 8000;
  // The address the LAN discovery answer and the HTTP server listen on: "0.0.0.0" every address,
  // else one numeric IPv4 of this computer (two programs on one computer on two addresses).
  QString DireccionServidorLAN = QStringLiteral("0.0.0.0");

  // Token keeper: the PedidosYa orders API (scheme, host, optional port; empty: no login is sent)
  // and the desktop application's client secret of its login, a secret of the installation.
  QString UrlApiPedidosYa;
  QString ClientSecretPedidosYA = QStringLiteral("q7mwzh2abn9vcx");

  bool operator==(const TAjustes&) const = default;
};

// The one live set of settings. Built on first use, so that the names below are bound to it before
// any static initialiser of another file reads one of them, whatever order the files start in;
// inline, so that a file naming a setting needs no library for the names to bind.
inline TAjustes& Ajustes() {
  static TAjustes ajustes;
  return ajustes;
}
// The value of each setting when config.json lacks its key: a default-built set, kept once.
const TAjustes& AjustesPredeterminados();
// Puts every setting back at the value of a key the file lacks (tests start from it).
inline void RestablecerAjustes() { Ajustes() = TAjustes{}; }

// The settings by their own names, so that every reader and writer keeps writing
// PermitirCobrarTicket rather than Ajustes().PermitirCobrarTicket.
inline bool& PermitirCobrarTicket = Ajustes().PermitirCobrarTicket;
inline bool& PermitirCerrarMesa = Ajustes().PermitirCerrarMesa;
inline QString& RazonSocial = Ajustes().RazonSocial;
inline QString& NombreFantasia = Ajustes().NombreFantasia;
inline QString& CUIT = Ajustes().CUIT;
inline int& KeyboardWidth = Ajustes().KeyboardWidth;
inline int& KeyboardHeight = Ajustes().KeyboardHeight;
inline bool& NoMostrarProductosEnPanel = Ajustes().NoMostrarProductosEnPanel;
inline bool& UsarCashOutMP = Ajustes().UsarCashOutMP;
inline bool& PermitirPagoManualMP = Ajustes().PermitirPagoManualMP;
inline bool& OcultarBotones = Ajustes().OcultarBotones;
inline QString& ChangeLog = Ajustes().ChangeLog;
inline QString& lastuser = Ajustes().lastuser;
inline QString& lastpass = Ajustes().lastpass;
inline bool& fullscreen = Ajustes().fullscreen;
inline bool& offline = Ajustes().offline;
inline bool& sincromanual = Ajustes().sincromanual;
inline bool& PreguntarAntesDeReimprimir = Ajustes().PreguntarAntesDeReimprimir;
inline bool& AgruparOpcionalesPorFamilia = Ajustes().AgruparOpcionalesPorFamilia;
inline bool& PermitirSoloUnOpcionalPorFamilia = Ajustes().PermitirSoloUnOpcionalPorFamilia;
inline bool& PanelMostrarSoloRubros = Ajustes().PanelMostrarSoloRubros;
inline bool& ImprimirDireccionEnComanda = Ajustes().ImprimirDireccionEnComanda;
inline bool& BuscarSoloCodigoDeBarras = Ajustes().BuscarSoloCodigoDeBarras;
inline bool& ImprimirComandasConLetraGrande = Ajustes().ImprimirComandasConLetraGrande;
inline bool& ImprimirPieConLetraGrande = Ajustes().ImprimirPieConLetraGrande;
inline bool& NoPermitirCambiarElClientePredeterminado = Ajustes().NoPermitirCambiarElClientePredeterminado;
inline bool& MostrarImagenesEnBotones = Ajustes().MostrarImagenesEnBotones;
inline int& TipoImpresion = Ajustes().TipoImpresion;
inline QString& Impresora = Ajustes().Impresora;
inline QString& paymentIntentId = Ajustes().paymentIntentId;
inline QStringList& Balanzas = Ajustes().Balanzas;
inline bool& UsarImpresoraPOS = Ajustes().UsarImpresoraPOS;
inline bool& ImprimirTiqueDeCambio = Ajustes().ImprimirTiqueDeCambio;
inline bool& PreguntarCantidadAImprimirTiqueDeCambio = Ajustes().PreguntarCantidadAImprimirTiqueDeCambio;
inline bool& MostrarMensajeDeProductoNoEncontrado = Ajustes().MostrarMensajeDeProductoNoEncontrado;
inline bool& ImprimirComprobanteCtaCte = Ajustes().ImprimirComprobanteCtaCte;
inline QString& UsuarioPedidosYA = Ajustes().UsuarioPedidosYA;
inline QString& PasswordPedidosYA = Ajustes().PasswordPedidosYA;
inline QString& RubroGenerico = Ajustes().RubroGenerico;
inline int& CantidadDeCopias = Ajustes().CantidadDeCopias;
inline QString& ProtocoloImpresora = Ajustes().ProtocoloImpresora;
inline QString& ProtocoloImpresoraPOS = Ajustes().ProtocoloImpresoraPOS;
inline QString& PuertoSerial = Ajustes().PuertoSerial;
inline QString& VelocidadSerial = Ajustes().VelocidadSerial;
inline QString& DispositivoLPT = Ajustes().DispositivoLPT;
inline QString& CUITConsumidorFinalNC = Ajustes().CUITConsumidorFinalNC;
inline int& PapelImpresoraPOS = Ajustes().PapelImpresoraPOS;
inline QString& ProtocoloImpresoraAlternativa = Ajustes().ProtocoloImpresoraAlternativa;
inline QString& PuertoSerialAlternativa = Ajustes().PuertoSerialAlternativa;
inline int& AnchoLineaImpresoraAlternativa = Ajustes().AnchoLineaImpresoraAlternativa;
inline int& AnchoLineaImpresora = Ajustes().AnchoLineaImpresora;
inline QString& ImpresoraPOSComanda = Ajustes().ImpresoraPOSComanda;
inline bool& UsarImpresoraPOSComanda = Ajustes().UsarImpresoraPOSComanda;
inline QString& ProtocoloImpresoraPOSComanda = Ajustes().ProtocoloImpresoraPOSComanda;
inline bool& ImprimirComandaAlCerrarTicket = Ajustes().ImprimirComandaAlCerrarTicket;
inline bool& ImprimirValePorProductoIndividual = Ajustes().ImprimirValePorProductoIndividual;
inline bool& HacerSonidoEnLaComandera = Ajustes().HacerSonidoEnLaComandera;
inline bool& UsarBalanza = Ajustes().UsarBalanza;
inline QString& PuertoSerialBalanza = Ajustes().PuertoSerialBalanza;
inline int& ModoSerialBalanza = Ajustes().ModoSerialBalanza;
inline bool& UsarCarritoWEB = Ajustes().UsarCarritoWEB;
inline bool& HacerPedidosEnLAN = Ajustes().HacerPedidosEnLAN;
inline bool& HacerPedidosEnLANSoloMesas = Ajustes().HacerPedidosEnLANSoloMesas;
inline bool& NoPermitirVentasSinStock = Ajustes().NoPermitirVentasSinStock;
inline bool& PedirMeseroAlCambiarDeMesa = Ajustes().PedirMeseroAlCambiarDeMesa;
inline bool& PedidosEnLANManual = Ajustes().PedidosEnLANManual;
inline QString& IPMostrova = Ajustes().IPMostrova;
inline bool& AbrirCajonDeDinero = Ajustes().AbrirCajonDeDinero;
inline int& ImprimirBarCode = Ajustes().ImprimirBarCode;
inline bool& AbrirCajonDeDineroAlternativo = Ajustes().AbrirCajonDeDineroAlternativo;
inline QString& Encabezado1 = Ajustes().Encabezado1;
inline QString& Encabezado2 = Ajustes().Encabezado2;
inline QString& Pie = Ajustes().Pie;
inline bool& UsarImpresoraSerialAlternativa = Ajustes().UsarImpresoraSerialAlternativa;
inline bool& UsarPantalladeClienteSerial = Ajustes().UsarPantalladeClienteSerial;
inline QString& PuertoSerialCD = Ajustes().PuertoSerialCD;
inline int& TipoFormatoCD = Ajustes().TipoFormatoCD;
inline QString& TextoPredetCD = Ajustes().TextoPredetCD;
inline QString& HoraBackup = Ajustes().HoraBackup;
inline bool& LimpiarDatosViejos = Ajustes().LimpiarDatosViejos;
inline QString& Apariencia = Ajustes().Apariencia;
inline bool& MostrarClientesEnPanel = Ajustes().MostrarClientesEnPanel;
inline bool& ListaDeMesasSiempreVisible = Ajustes().ListaDeMesasSiempreVisible;
inline QString& IPImpresora = Ajustes().IPImpresora;
inline int& CantidadFavoritos = Ajustes().CantidadFavoritos;
inline QString& mpDevice_Name = Ajustes().mpDevice_Name;
inline QString& MercadoPagoCalleNumero = Ajustes().MercadoPagoCalleNumero;
inline QString& MercadoPagoCalle = Ajustes().MercadoPagoCalle;
inline QString& MercadoPagoCiudad = Ajustes().MercadoPagoCiudad;
inline QString& MercadoPagoProvincia = Ajustes().MercadoPagoProvincia;
inline double& MercadoPagoLatitud = Ajustes().MercadoPagoLatitud;
inline double& MercadoPagoLongitud = Ajustes().MercadoPagoLongitud;
inline QString& MercadoPagoReferencia = Ajustes().MercadoPagoReferencia;
inline bool& ImprimirCuponPago = Ajustes().ImprimirCuponPago;
inline bool& ImprimirComprobanteDelivery = Ajustes().ImprimirComprobanteDelivery;
inline QString& HostEnlaceWhatsApp = Ajustes().HostEnlaceWhatsApp;
inline QString& DireccionWebDocumentoGenerico = Ajustes().DireccionWebDocumentoGenerico;
inline int& NormalLeft = Ajustes().NormalLeft;
inline int& NormalTop = Ajustes().NormalTop;
inline int& NormalWidth = Ajustes().NormalWidth;
inline int& NormalHeight = Ajustes().NormalHeight;
inline int& RestoredLeft = Ajustes().RestoredLeft;
inline int& RestoredTop = Ajustes().RestoredTop;
inline int& RestoredWidth = Ajustes().RestoredWidth;
inline int& RestoredHeight = Ajustes().RestoredHeight;
inline int& WindowState = Ajustes().WindowState;
inline int& LeftPanel = Ajustes().LeftPanel;
inline QString& Comandera1 = Ajustes().Comandera1;
inline QString& Comandera2 = Ajustes().Comandera2;
inline QString& Comandera3 = Ajustes().Comandera3;
inline QString& Comandera4 = Ajustes().Comandera4;
inline QString& Comandera5 = Ajustes().Comandera5;
inline QString& Comandera6 = Ajustes().Comandera6;
inline QString& Comandera7 = Ajustes().Comandera7;
inline QString& Comandera8 = Ajustes().Comandera8;
inline QString& Comandera9 = Ajustes().Comandera9;
inline QString& ComanderaCopia = Ajustes().ComanderaCopia;
inline bool& ImprimirComandasEnMostrador = Ajustes().ImprimirComandasEnMostrador;
inline bool& ImprimirCopiaDeComandas = Ajustes().ImprimirCopiaDeComandas;
inline bool& UsarKVS = Ajustes().UsarKVS;
inline bool& RefrescarMesas = Ajustes().RefrescarMesas;
inline int& RefrescarCada = Ajustes().RefrescarCada;
inline int& LimiteDePesoBalanza = Ajustes().LimiteDePesoBalanza;
inline QString& AFIPTOKEN = Ajustes().AFIPTOKEN;
inline QString& AFIPSIGN = Ajustes().AFIPSIGN;
inline QString& AFIPEXPIRATION = Ajustes().AFIPEXPIRATION;
inline QString& AFIPTOKENPERSONA = Ajustes().AFIPTOKENPERSONA;
inline QString& AFIPSIGNPERSONA = Ajustes().AFIPSIGNPERSONA;
inline QString& AFIPEXPIRATIONPERSONA = Ajustes().AFIPEXPIRATIONPERSONA;
inline bool& UsarSubtotalEnCargaRapida = Ajustes().UsarSubtotalEnCargaRapida;
inline TFechaHora& UltimoBackup = Ajustes().UltimoBackup;
inline QString& NombreUltimoBackup = Ajustes().NombreUltimoBackup;
inline bool& CDMuestraLaVentaEnCurso = Ajustes().CDMuestraLaVentaEnCurso;
inline bool& CDMuestraPromocionesEnVezDeBanner = Ajustes().CDMuestraPromocionesEnVezDeBanner;
inline double& PanelButtonSize = Ajustes().PanelButtonSize;
inline int& PanelFilasClientes = Ajustes().PanelFilasClientes;
inline int& PanelFilasFamilias = Ajustes().PanelFilasFamilias;
inline bool& PanelMostrarMovCajaRubros = Ajustes().PanelMostrarMovCajaRubros;
inline int& ZoomFuentes = Ajustes().ZoomFuentes;
inline bool& UsarSonidos = Ajustes().UsarSonidos;
inline QString& AFIPCAEA1Q = Ajustes().AFIPCAEA1Q;
inline QString& AFIPCAEA2Q = Ajustes().AFIPCAEA2Q;
inline QString& AFIPCAEA1QFECHA = Ajustes().AFIPCAEA1QFECHA;
inline QString& AFIPCAEA2QFECHA = Ajustes().AFIPCAEA2QFECHA;
inline QString& AFIPCAEA1QVIGENCIA = Ajustes().AFIPCAEA1QVIGENCIA;
inline QString& AFIPCAEA2QVIGENCIA = Ajustes().AFIPCAEA2QVIGENCIA;
inline bool& UsarClover = Ajustes().UsarClover;
inline QString& CloverHost = Ajustes().CloverHost;
inline QString& CloverAuthenticationToken = Ajustes().CloverAuthenticationToken;
inline int& CloverMode = Ajustes().CloverMode;
inline QString& CloverDeviceID = Ajustes().CloverDeviceID;
inline QString& CloverBearerToken = Ajustes().CloverBearerToken;
inline QString& CloverMerchantId = Ajustes().CloverMerchantId;
inline bool& CloverUseSandbox = Ajustes().CloverUseSandbox;
inline QString& CloverIdAplicacion = Ajustes().CloverIdAplicacion;
inline QString& CloverNumeroSerie = Ajustes().CloverNumeroSerie;
inline bool& AbrirAutomaticamenteCD = Ajustes().AbrirAutomaticamenteCD;
inline int& TipoPantallaSecundaria = Ajustes().TipoPantallaSecundaria;
inline bool& LimpiarPedidosAlIniciar = Ajustes().LimpiarPedidosAlIniciar;
inline bool& LimpiarDatosAlIniciar = Ajustes().LimpiarDatosAlIniciar;
inline int& DiasPedidosALimpiar = Ajustes().DiasPedidosALimpiar;
inline int& DiasDatosALimpiar = Ajustes().DiasDatosALimpiar;
inline bool& UsarCliSiTef = Ajustes().UsarCliSiTef;
inline QString& CliSiTefServer = Ajustes().CliSiTefServer;
inline QString& CliSiTefComercio = Ajustes().CliSiTefComercio;
inline QString& CliSiTefTerminal = Ajustes().CliSiTefTerminal;
inline QString& ClisiTefidMuxi = Ajustes().ClisiTefidMuxi;
inline bool& CliSiTefInformarVentas = Ajustes().CliSiTefInformarVentas;
inline QString& CliSiTefCodigoCampo500 = Ajustes().CliSiTefCodigoCampo500;
inline QString& ArchivoInformeCentroComercial = Ajustes().ArchivoInformeCentroComercial;
inline bool& UsarMotivosEliminacionMostrador = Ajustes().UsarMotivosEliminacionMostrador;
inline bool& UsarMotivosEliminacionMesas = Ajustes().UsarMotivosEliminacionMesas;
inline bool& InformarCAEADeFondo = Ajustes().InformarCAEADeFondo;
inline bool& ImprimirComandaAlEliminarRenglon = Ajustes().ImprimirComandaAlEliminarRenglon;
inline QString& mpPointPlusDevice = Ajustes().mpPointPlusDevice;
inline QString& mpPointPlusDevicePOSID = Ajustes().mpPointPlusDevicePOSID;
inline QString& UnicobrosDevice = Ajustes().UnicobrosDevice;
inline QString& UnicobrosDeviceCompany = Ajustes().UnicobrosDeviceCompany;
inline bool& UsarCamara = Ajustes().UsarCamara;
inline bool& UsarPOSBac = Ajustes().UsarPOSBac;
inline bool& RecibirPedidosDeTiendaNube = Ajustes().RecibirPedidosDeTiendaNube;
inline int& RecibirPedidosDeTiendaNubeCadaMinutos = Ajustes().RecibirPedidosDeTiendaNubeCadaMinutos;
inline int& TiendaNubeListaDePrecios = Ajustes().TiendaNubeListaDePrecios;
inline bool& MostrarBotonTeclado = Ajustes().MostrarBotonTeclado;
inline int& CantidadDeBackup = Ajustes().CantidadDeBackup;
inline bool& ImprimirDivisorDeItems = Ajustes().ImprimirDivisorDeItems;
inline QString& TokenClima = Ajustes().TokenClima;
inline QString& TokenClimaUltimoDescargado = Ajustes().TokenClimaUltimoDescargado;
inline QString& Billetes = Ajustes().Billetes;
inline QString& BilletesUltimoDescargado = Ajustes().BilletesUltimoDescargado;
inline bool& MostrarImprimirComandas = Ajustes().MostrarImprimirComandas;
inline bool& SincronizarTodo = Ajustes().SincronizarTodo;
inline QString& SuperPosAccessToken = Ajustes().SuperPosAccessToken;
inline QString& SuperPosHost = Ajustes().SuperPosHost;
inline bool& PreguntarAlImprimir = Ajustes().PreguntarAlImprimir;
inline bool& TransferenciasMP = Ajustes().TransferenciasMP;
inline QString& TerminalBacPOSID = Ajustes().TerminalBacPOSID;
// BAC
inline QString& EjecutableEMVBac = Ajustes().EjecutableEMVBac;
inline bool& UsarScannerSerial = Ajustes().UsarScannerSerial;
inline QString& PuertoScannerSerial = Ajustes().PuertoScannerSerial;
inline bool& NuevoMovCajaImprimir = Ajustes().NuevoMovCajaImprimir;
inline QString& TextoPieEtiqueta = Ajustes().TextoPieEtiqueta;
inline QString& LineaTextoBalanza = Ajustes().LineaTextoBalanza;
inline QString& ClaveBaseBalanzaSystel = Ajustes().ClaveBaseBalanzaSystel;
inline bool& ImprimirCantidadYCodigoDeArticulos = Ajustes().ImprimirCantidadYCodigoDeArticulos;
inline int& CantidadDeVentasSinPermisos = Ajustes().CantidadDeVentasSinPermisos;
inline bool& Cashlogy = Ajustes().Cashlogy;
inline QString& CashlogyIP = Ajustes().CashlogyIP;
// Cashlogy
inline int& CashlogyPuerto = Ajustes().CashlogyPuerto;
inline int& CashlogyEsperaMs = Ajustes().CashlogyEsperaMs;
inline int& CashlogyEsperaCobroMs = Ajustes().CashlogyEsperaCobroMs;
inline QString& PaywayTerminalID = Ajustes().PaywayTerminalID;
inline bool& PedirCodigoDeSupervisorAlSalir = Ajustes().PedirCodigoDeSupervisorAlSalir;
inline bool& LimpiarOperacionesPendientesPayway = Ajustes().LimpiarOperacionesPendientesPayway;
inline bool& MostrarBarraDeMesas = Ajustes().MostrarBarraDeMesas;
inline QString& Papel = Ajustes().Papel;
inline QString& ModoKVS = Ajustes().ModoKVS;
inline QString& ServicioLANId = Ajustes().ServicioLANId;
inline QString& ServicioLANCodigo = Ajustes().ServicioLANCodigo;
inline QString& UrlApiNube = Ajustes().UrlApiNube;
inline QString& UrlModelosNube = Ajustes().UrlModelosNube;
inline QString& ServidorHoraInternet = Ajustes().ServidorHoraInternet;
inline QString& ServidorFavicon = Ajustes().ServidorFavicon;
inline QString& UrlDescargaSoporteRemoto = Ajustes().UrlDescargaSoporteRemoto;
inline QString& UrlDescargaNavegador = Ajustes().UrlDescargaNavegador;
inline QString& CloverUrlSandbox = Ajustes().CloverUrlSandbox;
inline QString& CloverUrlProduccion = Ajustes().CloverUrlProduccion;
inline QString& CliSiTefServidorSSL1 = Ajustes().CliSiTefServidorSSL1;
inline QString& CliSiTefServidorSSL2 = Ajustes().CliSiTefServidorSSL2;
inline QString& CUITSoftwareHouse = Ajustes().CUITSoftwareHouse;
inline QString& UrlActualizaciones = Ajustes().UrlActualizaciones;
inline QString& UrlConsultaContribuyente = Ajustes().UrlConsultaContribuyente;
inline QString& ServidorCorreo = Ajustes().ServidorCorreo;
inline QString& UrlCrearCuenta = Ajustes().UrlCrearCuenta;
inline QString& UrlImagenesPantallaCliente = Ajustes().UrlImagenesPantallaCliente;
inline QString& ArchivoCATLS = Ajustes().ArchivoCATLS;
inline QString& ServidorWSAAProduccion = Ajustes().ServidorWSAAProduccion;
inline QString& ServidorWSAAHomologacion = Ajustes().ServidorWSAAHomologacion;
inline QString& ServidorWSFEv1Produccion = Ajustes().ServidorWSFEv1Produccion;
inline QString& ServidorWSFEv1Homologacion = Ajustes().ServidorWSFEv1Homologacion;
inline QString& ServidorPadronA5 = Ajustes().ServidorPadronA5;
inline QString& ServidorWSMTXCAProduccion = Ajustes().ServidorWSMTXCAProduccion;
inline QString& ServidorWSMTXCAHomologacion = Ajustes().ServidorWSMTXCAHomologacion;
inline QString& HostQRAfip = Ajustes().HostQRAfip;
inline QString& ArchivoCAAfip = Ajustes().ArchivoCAAfip;
// --- Cloud order connector ---
inline QString& UrlWebSocketNube = Ajustes().UrlWebSocketNube;
inline QString& IdAplicacionEscritorio = Ajustes().IdAplicacionEscritorio;
inline int& AfipTiempoConexionMs = Ajustes().AfipTiempoConexionMs;
inline int& AfipTiempoRespuestaMs = Ajustes().AfipTiempoRespuestaMs;
inline QString& LeyendaProveedorFEPanama = Ajustes().LeyendaProveedorFEPanama;
inline QString& ServidorFEPanamaProduccion = Ajustes().ServidorFEPanamaProduccion;
inline QString& ServidorFEPanamaPruebas = Ajustes().ServidorFEPanamaPruebas;
inline QString& HostConsultaFEPanama = Ajustes().HostConsultaFEPanama;
inline QString& UrlApiPayway = Ajustes().UrlApiPayway;
inline QString& UrlApiYappy = Ajustes().UrlApiYappy;
inline QString& UrlApiUnicobros = Ajustes().UrlApiUnicobros;
inline QString& UrlApiMercadoPago = Ajustes().UrlApiMercadoPago;
inline QString& UrlApiTiendaNube = Ajustes().UrlApiTiendaNube;
inline QString& IdAplicacionTiendaNube = Ajustes().IdAplicacionTiendaNube;
inline QString& UrlPointMercadoPago = Ajustes().UrlPointMercadoPago;
inline QString& MercadoPagoPlatformId = Ajustes().MercadoPagoPlatformId;
inline QString& VectorInicialPruebaMesa = Ajustes().VectorInicialPruebaMesa;
inline QString& UrlConfiguracionEmpresa = Ajustes().UrlConfiguracionEmpresa;
inline QString& PaywayClientId = Ajustes().PaywayClientId;
inline QString& PaywayClientSecret = Ajustes().PaywayClientSecret;
// BIND QR
inline QString& UrlApiBind = Ajustes().UrlApiBind;
inline QString& BindEntidad = Ajustes().BindEntidad;
inline QString& BindAplicacion = Ajustes().BindAplicacion;
inline QString& BindClaveSuscripcion = Ajustes().BindClaveSuscripcion;
// Affiliate credit
inline QString& UrlCreditoAfiliados = Ajustes().UrlCreditoAfiliados;
inline QString& AutorizacionCreditoAfiliados = Ajustes().AutorizacionCreditoAfiliados;
// LAN discovery
inline QString& DireccionDescubrimientoLAN = Ajustes().DireccionDescubrimientoLAN;
inline int& PuertoDescubrimientoLAN = Ajustes().PuertoDescubrimientoLAN;
inline QString& DireccionServidorLAN = Ajustes().DireccionServidorLAN;

// Token keeper: PedidosYa login
inline QString& UrlApiPedidosYa = Ajustes().UrlApiPedidosYa;
inline QString& ClientSecretPedidosYA = Ajustes().ClientSecretPedidosYA;
