#pragma once
// The program-wide settings kept in "config.json": one variable per key, of the key's name, in
// the order the settings store reads them. Every subsystem reads them directly, without a lock;
// the settings store fills them at each load and writes them back at each save. The values here
// are those of a key the file lacks (the login's starting values are set by the defaults).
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

extern bool PermitirCobrarTicket;                // pre-sale terminals may charge a ticket
extern bool PermitirCerrarMesa;                  // pre-sale terminals may close a table
extern QString RazonSocial;                      // company legal name entered on this station
extern QString NombreFantasia;                   // company trade name entered on this station
extern QString CUIT;                             // company tax id entered on this station
extern int KeyboardWidth;                        // width of the on-screen keyboard window (the keyboard writes it)
extern int KeyboardHeight;                       // height of the on-screen keyboard window (the keyboard writes it)
extern bool NoMostrarProductosEnPanel;           // the quick panel shows no products
extern bool UsarCashOutMP;                       // offer cash-out with Mercado Pago payments
extern bool PermitirPagoManualMP;                // allow confirming a Mercado Pago payment by hand
extern bool OcultarBotones;                      // hide the bottom button bar of the main window
extern QString ChangeLog;                        // program version whose change notes were last shown
extern QString lastuser;                         // operator name of the last login
extern QString lastpass;                         // remembered password of the last login, encrypted
extern bool fullscreen;                          // main window in full-screen mode
extern bool offline;                             // work without the cloud service
extern bool sincromanual;                        // synchronise only when asked
extern bool PreguntarAntesDeReimprimir;          // ask before reprinting kitchen orders
extern bool AgruparOpcionalesPorFamilia;         // group product options by family
extern bool PermitirSoloUnOpcionalPorFamilia;    // allow only one option per family
extern bool PanelMostrarSoloRubros;              // quick panel shows only product groups
extern bool ImprimirDireccionEnComanda;          // print the delivery address on kitchen orders
extern bool BuscarSoloCodigoDeBarras;            // product lookup by barcode only
extern bool ImprimirComandasConLetraGrande;      // kitchen orders in large type
extern bool ImprimirPieConLetraGrande;           // ticket footer in large type
extern bool NoPermitirCambiarElClientePredeterminado; // the default customer of a sale cannot be changed
extern bool MostrarImagenesEnBotones;            // quick panel buttons show product images
extern int TipoImpresion;                        // printing mode: 0 manual, 1 normal (Windows printer), 2 serial
extern QString Impresora;                        // default Windows ticket printer
extern QString paymentIntentId;                  // identifier of the last payment sent to a card terminal (Mercado Pago Point Plus, Unicobros)
extern QStringList Balanzas;                     // label scales known to the station
extern bool UsarImpresoraPOS;                    // print tickets on a receipt printer
extern bool ImprimirTiqueDeCambio;               // print exchange tickets
extern bool PreguntarCantidadAImprimirTiqueDeCambio; // ask how many exchange tickets to print
extern bool MostrarMensajeDeProductoNoEncontrado; // tell when a scanned code matches no product
extern bool ImprimirComprobanteCtaCte;           // print a voucher for current-account sales
extern QString UsuarioPedidosYA;                 // user name of the PedidosYa account
extern QString PasswordPedidosYA;                // password of that account, encrypted
extern QString RubroGenerico;                    // product group given to products created from web-cart and online-shop orders
extern int CantidadDeCopias;                     // copies of each ticket
extern QString ProtocoloImpresora;               // protocol of the fiscal or serial printer
extern QString ProtocoloImpresoraPOS;            // language of the receipt printer
extern QString PuertoSerial;                     // serial port of the fiscal or serial printer
extern QString VelocidadSerial;                  // its speed in bits per second
extern int PapelImpresoraPOS;                    // receipt paper: 0 "80mm", 1 "58mm"
extern QString ProtocoloImpresoraAlternativa;    // protocol of the alternative serial printer
extern QString PuertoSerialAlternativa;          // its serial port
extern int AnchoLineaImpresoraAlternativa;       // its characters per line
// Not a key of its own: characters per line of the receipt printer, set from PapelImpresoraPOS.
extern int AnchoLineaImpresora;
extern QString ImpresoraPOSComanda;              // Windows printer of the kitchen orders
extern bool UsarImpresoraPOSComanda;             // print kitchen orders on a kitchen printer
extern QString ProtocoloImpresoraPOSComanda;     // language of the kitchen printer
extern bool ImprimirComandaAlCerrarTicket;       // print the kitchen order when the ticket is closed
extern bool ImprimirValePorProductoIndividual;   // print one voucher per product unit
extern bool HacerSonidoEnLaComandera;            // sound the kitchen printer
extern bool UsarBalanza;                         // read weights from a scale at the counter
extern QString PuertoSerialBalanza;              // serial port of that scale
extern int ModoSerialBalanza;                    // reading mode of that scale: 0 "Continuo", 1 "A Demanda Systel", 2 "A Demanda Kretz", 3 "A Demanda Kretz 2"
extern bool UsarCarritoWEB;                      // receive web-shop orders on this station
extern bool HacerPedidosEnLAN;                   // send orders to the main point of sale over the local network
extern bool HacerPedidosEnLANSoloMesas;          // only table orders go over the local network
extern bool NoPermitirVentasSinStock;            // refuse sales without stock
extern bool PedirMeseroAlCambiarDeMesa;          // ask for the waiter when an order moves to another table
extern bool PedidosEnLANManual;                  // the main point of sale's address is entered by hand
extern QString IPMostrova;                       // address of the main point of sale for local-network orders
extern bool AbrirCajonDeDinero;                  // open the cash drawer through the serial printer
extern int ImprimirBarCode;                      // code printed at the foot of the ticket
extern bool AbrirCajonDeDineroAlternativo;       // open the cash drawer through the alternative printer
extern QString Encabezado1;                      // first ticket header line of the serial printer
extern QString Encabezado2;                      // second ticket header line
extern QString Pie;                              // ticket footer line
extern bool UsarImpresoraSerialAlternativa;      // use the alternative serial printer
extern bool UsarPantalladeClienteSerial;         // use a serial customer pole display
extern QString PuertoSerialCD;                   // its serial port
extern int TipoFormatoCD;                        // its text layout
extern QString TextoPredetCD;                    // text it shows when idle
extern QString HoraBackup;                       // time of day of the automatic backup
extern bool LimpiarDatosViejos;                  // remove old data at the automatic backup
extern QString Apariencia;                       // theme: "Claro", "Oscuro" or "Sistema"
extern bool MostrarClientesEnPanel;              // quick panel shows customers
extern bool ListaDeMesasSiempreVisible;          // table list always visible
extern QString IPImpresora;                      // address of the network receipt printer
extern int CantidadFavoritos;                    // best-selling products shown in the quick panel
extern QString mpDevice_Name;                    // name of the Mercado Pago Point terminal
extern bool ImprimirCuponPago;                   // print the Mercado Pago payment voucher
extern bool ImprimirComprobanteDelivery;         // print a voucher when a delivery is sent
extern QString HostEnlaceWhatsApp;               // host of the chat service's send link (order view)
extern int NormalLeft;                           // main window left edge
extern int NormalTop;                            // main window top edge
extern int NormalWidth;                          // main window width
extern int NormalHeight;                         // main window height
extern int RestoredLeft;                         // main window restored left edge
extern int RestoredTop;                          // main window restored top edge
extern int RestoredWidth;                        // main window restored width
extern int RestoredHeight;                       // main window restored height
extern int WindowState;                          // main window state (normal, minimised, maximised)
extern int LeftPanel;                            // width of the main window's left panel in pixels
extern QString Comandera1;                       // printer of kitchen station 1
extern QString Comandera2;                       // printer of kitchen station 2
extern QString Comandera3;                       // printer of kitchen station 3
extern QString Comandera4;                       // printer of kitchen station 4
extern QString Comandera5;                       // printer of kitchen station 5
extern QString Comandera6;                       // printer of kitchen station 6
extern QString Comandera7;                       // printer of kitchen station 7
extern QString Comandera8;                       // printer of kitchen station 8
extern QString Comandera9;                       // printer of kitchen station 9
extern QString ComanderaCopia;                   // printer of the kitchen-order copies
extern bool ImprimirComandasEnMostrador;         // print kitchen orders for counter sales
extern bool ImprimirCopiaDeComandas;             // print a copy of each kitchen order
extern bool UsarKVS;                             // send kitchen orders to the kitchen video system
extern bool RefrescarMesas;                      // refresh the tables periodically
extern int RefrescarCada;                        // interval of that refresh
extern int LimiteDePesoBalanza;                  // scale weight limit in kilograms
extern QString AFIPTOKEN;                        // tax authority login ticket: token, encrypted
extern QString AFIPSIGN;                         // tax authority login ticket: signature, encrypted
extern QString AFIPEXPIRATION;                   // expiry of that ticket
extern QString AFIPTOKENPERSONA;                 // login ticket of the taxpayer registry service: token, encrypted
extern QString AFIPSIGNPERSONA;                  // its signature, encrypted
extern QString AFIPEXPIRATIONPERSONA;            // its expiry
extern bool UsarSubtotalEnCargaRapida;           // quick entry works with a subtotal
extern TFechaHora UltimoBackup;                  // time of the last backup
extern QString NombreUltimoBackup;               // file name of the last backup
extern bool CDMuestraLaVentaEnCurso;             // the web customer display shows the sale in progress
extern bool CDMuestraPromocionesEnVezDeBanner;   // the web customer display shows promotions with its banners
extern double PanelButtonSize;                   // size factor of the quick panel buttons
extern int PanelFilasClientes;                   // rows of customer buttons
extern int PanelFilasFamilias;                   // rows of family buttons
extern bool PanelMostrarMovCajaRubros;           // quick panel shows cash moves and product groups
extern int ZoomFuentes;                          // text zoom step
extern bool UsarSonidos;                         // play sounds
extern QString AFIPCAEA1Q;                       // CAEA code of the first half of the month
extern QString AFIPCAEA2Q;                       // CAEA code of the second half
extern QString AFIPCAEA1QFECHA;                  // date of the first-half CAEA
extern QString AFIPCAEA2QFECHA;                  // date of the second-half CAEA
extern QString AFIPCAEA1QVIGENCIA;               // validity of the first-half CAEA
extern QString AFIPCAEA2QVIGENCIA;               // validity of the second-half CAEA
extern bool UsarClover;                          // use the Clover terminal
extern QString CloverHost;                       // terminal address in local mode
extern QString CloverAuthenticationToken;        // pairing token of the terminal, encrypted
extern int CloverMode;                           // 0 local network, 1 cloud
extern QString CloverDeviceID;                   // terminal identifier in cloud mode
extern QString CloverBearerToken;                // access token of the cloud mode, encrypted
extern QString CloverMerchantId;                 // merchant identifier
extern bool CloverUseSandbox;                    // use the provider's test environment
extern bool AbrirAutomaticamenteCD;              // open the web customer display on the second screen at start
extern int TipoPantallaSecundaria;               // second screen: 0 "Pantalla al cliente", 1 "Pantalla de ventas"
extern bool LimpiarPedidosAlIniciar;             // remove old orders and tables at start
extern bool LimpiarDatosAlIniciar;               // remove old sales, purchases and stock moves at start
extern int DiasPedidosALimpiar;                  // age in days of the orders removed
extern int DiasDatosALimpiar;                    // age in days of the data removed
extern bool UsarCliSiTef;                        // use the SiTef payment client
extern QString CliSiTefServer;                   // SiTef server address
extern QString CliSiTefComercio;                 // SiTef merchant code
extern QString CliSiTefTerminal;                 // SiTef terminal code
extern QString ClisiTefidMuxi;                   // SiTef multiplexer identifier
extern bool CliSiTefInformarVentas;              // report sales to SiTef
extern bool UsarMotivosEliminacionMostrador;     // ask a reason when lines are deleted at the counter
extern bool UsarMotivosEliminacionMesas;         // ask a reason when table order lines are deleted
extern bool InformarCAEADeFondo;                 // report CAEA invoices in the background
extern bool ImprimirComandaAlEliminarRenglon;    // print a kitchen order when a line is deleted
extern QString mpPointPlusDevice;                // Mercado Pago Point Plus or Smart terminal
extern QString mpPointPlusDevicePOSID;           // its point-of-sale identifier
extern QString UnicobrosDevice;                  // Unicobros terminal
extern QString UnicobrosDeviceCompany;           // its company code
extern bool UsarCamara;                          // use an IP camera
extern bool UsarPOSBac;                          // use the BAC card terminal
extern bool RecibirPedidosDeTiendaNube;          // receive Tienda Nube online-shop orders on this station
extern int RecibirPedidosDeTiendaNubeCadaMinutos; // minutes between order downloads
extern int TiendaNubeListaDePrecios;             // price list sent to the online shop
extern bool MostrarBotonTeclado;                 // show the on-screen keyboard button in text fields
extern int CantidadDeBackup;                     // backups kept
extern bool ImprimirDivisorDeItems;              // print a divider between ticket items
extern QString TokenClima;                       // token of the weather service, encrypted
extern QString TokenClimaUltimoDescargado;       // when that token was last fetched
extern QString Billetes;                         // banknote list fetched from the cloud
extern QString BilletesUltimoDescargado;         // when that list was last fetched
extern bool MostrarImprimirComandas;             // show the print-kitchen-orders command
extern bool SincronizarTodo;                     // next synchronisation downloads everything
extern QString SuperPosAccessToken;              // access token of the SuperPos service, encrypted
extern QString SuperPosHost;                     // address of the SuperPos service
extern bool PreguntarAlImprimir;                 // confirm before printing
extern bool TransferenciasMP;                    // accept bank transfers through Mercado Pago
extern QString TerminalBacPOSID;                 // identifier of the BAC card terminal
extern bool UsarScannerSerial;                   // read barcodes from a serial scanner
extern QString PuertoScannerSerial;              // its serial port
extern bool NuevoMovCajaImprimir;                // print new cash moves by default
extern bool ImprimirCantidadYCodigoDeArticulos;  // print quantity and code of each item
extern int CantidadDeVentasSinPermisos;          // sales shown to an operator without the right to see sales
extern bool Cashlogy;                            // use the Cashlogy cash-handling machine
extern QString CashlogyIP;                       // its address
extern QString PaywayTerminalID;                 // identifier of the Payway terminal
extern bool PedirCodigoDeSupervisorAlSalir;      // ask the supervisor code when the program is closed
extern bool LimpiarOperacionesPendientesPayway;  // show the message that offers to clear pending Payway operations
extern bool MostrarBarraDeMesas;                 // show the table bar
extern QString Papel;                            // paper size of the default printer
extern QString ModoKVS;                          // mode of the kitchen video system
extern QString ServicioLANId;                    // the LAN service identity the other terminals send
extern QString ServicioLANCodigo;                // its code (secret); empty: no LAN pair passes
// --- Addresses of outside services ------------------------------------------------------------
// None is built into the program: each is a setting, empty until the installation names it.

extern QString UrlApiNube;                       // base address of the cloud's REST API
extern QString UrlModelosNube;                   // base address of the cloud's table model documents
extern QString ServidorHoraInternet;             // the public time service (internet clock check)
extern QString ServidorFavicon;                  // the favicon service of the web-app buttons
extern QString CloverUrlSandbox;                 // the card terminal's cloud API in its sandbox
extern QString CloverUrlProduccion;              // the card terminal's cloud API in production
extern QString CliSiTefServidorSSL1;             // the SiTef service's TLS addresses (port 443)
extern QString CliSiTefServidorSSL2;
extern QString CUITSoftwareHouse;                // the software house's CUIT sent to SiTef
extern QString UrlActualizaciones;               // the updater's download site (a plain web folder); empty: none
extern QString UrlConsultaContribuyente;         // base address of the outside taxpayer lookup; empty: no lookup
extern QString ServidorCorreo;                   // host of the outgoing mail service
extern QString UrlCrearCuenta;                   // web page where a new account is created
extern QString ServidorHoraPublico;              // host of the public time service
extern QString ServidorFavicons;                 // host of the favicon service
extern QString UrlDescargaActualizacion;         // where the updater downloads new versions from
extern QString ArchivoCATLS;                     // CA bundle that verifies TLS servers; empty: the system's
// The legend of the authorised e-invoice provider under a Panama document (its name, tax number
// and resolution); empty prints nothing.
extern QString LeyendaProveedorFEPanama;
