#include "app/uarranque.h"
#include "app/uactualizador.h"
#include "app/uservicio_clover.h"
#include "app/uservicios_fondo.h"

#include "dialogs/ucomentarios.h"
#include "scales/ui/uinstalar_balanzas.h"
#include "dialogs/uinstalardialogos.h"
#include "dialogs/ulogin.h"
#include "dialogs/upadron_afip.h"
#include "kit/uformbase.h"
#include "kit/ukit.h"
#include "app/umain.h"
#include "kit/uventanas.h"
#include "app/usenales.h"
#include "checkout/ucobrarventa.h"
#include "checkout/ui/uinstalarventanacobrar.h"
#include "checkout/uventanasproveedor.h"
#include "data/dmConexion.h"
#include "data/ganchos_declarados.h"
#include "data/globales.h"
#include "data/ui/uinstalar_data_ui.h"
#include "data/uinstalar_data.h"
#include "data/uunicainstancia.h"
#include "backoffice/ui/unuevorubro.h"
#include "einvoice/ui/uinstalarventanasfe.h"
#include "einvoice/ui/urevisarfe.h"
#include "einvoice/uinstalarfacturaelectronica.h"
#include "fiscal/ucomprobantefiscal.h"
#include "fiscal/ucomprobantefiscal_hasar2g.h"
#include "fiscal/uinstalarimpresionfiscal.h"
#include "orders/uestadospedido.h"
#include "payments/clover/ucloverconnectorcloud.h"
#include "payments/ui/ufrmconfirmarclover.h"
#include "app/ucashlogy_principal.h"
#include "app/uventanas_buscarventa.h"
#include "app/uventanas_diagnostico.h"
#include "app/uventanas_dispositivos.h"
#include "app/uventanas_wifi.h"
#include "app/uventanas_verventa.h"
#include "app/uventanas_mantenimiento.h"
#include "app/uventanas_descargarbrowser.h"
#include "payments/ui/ufrmconfirmarcashlogy.h"
#include "payments/ui/ufrmconfirmarmp.h"
#include "payments/ui/ufrmconfirmarbac.h"
#include "payments/ui/ufrmconfirmarmppoint.h"
#include "payments/ui/ufrmconfirmarmppointplus.h"
#include "payments/ui/ufrmconfirmarmptransferencia.h"
#include "payments/ui/ufrmconfirmarpayway.h"
#include "payments/ui/ufrmconfirmarsuperpos.h"
#include "payments/ui/ufrmconfirmarqrbind.h"
#include "payments/ui/ufrmconfirmarunicobros.h"
#include "payments/ui/ufrmconfirmaryappy.h"
#include "payments/ui/ufrmpagar.h"
#include "payments/ui/ufrmpromocionafiliados.h"
#include "payments/ui/uventanaspagos.h"
#include "printing/uinstalarimpresion.h"
#include "accounts/ucierrecaja.h"
#include "accounts/uinstalar_accounts.h"
#include "checkout/uinstalar_checkout.h"
#include "httpapi/uinstalar_httpapi.h"
#include "orders/uinstalar_orders.h"
#include "payments/core/uinstalarpagos.h"
#include "payments/mercadopago/upagosqrpendientes.h"
#include "payments/sitef/uclisitef.h"
#include "payments/ui/ufrmconfirmarclisitef.h"
#include "sale/uinstalar_sale.h"
#include "settings/uinstalar_settings.h"
#include "settings/ui/uinstalar_settings_ui.h"
#include "sync/uinstalar_sync.h"
#include "printing/uspooler.h"
#include "app/uservicios_principal.h"
#include "app/uservidor_http.h"
#include "app/uservidorws.h"
#include "app/uservidor_descubrimiento.h"
#include "app/ulimitedescuento_http.h"
#include "app/umain_imprimir.h"
#include "app/umain_delivery.h"
#include "app/uventanas_consultaprecios.h"
#include "app/uventanas_listas.h"
#include "app/umain_pedidosboard.h"
#include "app/umain_selectormesas.h"
#include "orders/ui/uinstalarventanaspedidos.h"
#include "records/registros.h"
#include "sale/ui/uInputnumberdecimal.h"
#include "sale/ui/uinstalarventanasventa.h"
#include "settings/uajustes_datos.h"
#include "settings/variables_configuracion.h"
#include "sync/ullamadas.h"
#include "sync/umodelo.h"
#include "sync/unube.h"
#include "sync/usincronizacion.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

namespace {
// A signal asked the program to end; the start-up stops at its next step.
bool g_cierrePedido = false;

// The network print spooler as a service of the main window: its icons go through the window's
// queued reports, so the window's closing can wait for the thread.
void InstalarSpooler() {
  InstalarServicio(NombreServicio::Spooler,
                   ServicioDeHiloEn<TSpooler>(std::make_shared<std::unique_ptr<TSpooler>>(),
                                              [](const QVariantMap&, const TAvisosServicio& Avisos) {
                                                return std::make_unique<TSpooler>(
                                                    TAvisosSpooler{Avisos.Estado, Avisos.PocoEspacio});
                                              }));
}

// The thread that checks the HTTP server's pending QR payments, from the login on; started once
// while it runs. Its stop ends the pause at once, or the one request in flight.
void InstalarHiloPagosQR() {
  auto hilo = std::make_shared<std::unique_ptr<TMercadoPagoThread>>();
  TServicio s;
  s.Iniciar = [hilo](const QVariantMap&, const TAvisosServicio&) {
    if (*hilo && (*hilo)->isRunning()) return 0;
    *hilo = std::make_unique<TMercadoPagoThread>();
    (*hilo)->start();
    return 0;
  };
  s.Detener = [hilo] {
    if (*hilo) (*hilo)->Detener();
  };
  s.Esperar = [hilo](int Milisegundos) {
    if (*hilo && !(*hilo)->wait(QDeadlineTimer(Milisegundos))) return false;
    hilo->reset();
    return true;
  };
  s.Activo = [hilo] { return *hilo && (*hilo)->isRunning(); };
  InstalarServicio(NombreServicio::MercadoPago, std::move(s));
}

// The SiTef PIN pad: the library's connector on the program's folder, published once configured.
void InstalarServicioCliSiTef() {
  TServicio s;
  s.Iniciar = [](const QVariantMap& p, const TAvisosServicio&) {
    const auto t = [&p](const char* Clave) { return p.value(QLatin1String(Clave)).toString(); };
    return IniciarServicioCliSiTef(t("Servidor"), t("Comercio"), t("Terminal"), t("Parametros"),
                                   t("MensajePermanente"));
  };
  s.Detener = &DetenerServicioCliSiTef;
  s.Activo = &ServicioCliSiTefActivo;
  s.Listo = &ServicioCliSiTefListo;
  InstalarServicio(NombreServicio::CliSiTef, std::move(s));
}
}  // namespace

TGanchosReinicio GanchosReinicioPrograma() {
  TGanchosReinicio g;
  g.DetenerHilosVentanaPrincipal = [] {
    if (TfrmMain* v = VentanaPrincipalActual()) v->DetenerHilosParaReiniciar();
  };
  return g;
}

namespace {

// The main window's pieces that reach program-wide hooks without the live window, its services
// (the network spooler and the HTTP server) and its network threads.
void InstalarApp() {
  DeclararGanchosActualizador();
  InstalarActualizadorPrograma();
  DeclararEnlacesPrincipal();
  DeclararServiciosPrincipal();
  InstalarAnchoPantallaConfiguracion();
  InstalarVentanasCaja();
  InstalarVentanasMantenimiento();
  InstalarVentanasDescargarBrowser();
  InstalarVentanasVerVenta();
  InstalarVentanasBuscarVenta();
  InstalarSelectorMesas();
  InstalarLimiteDescuentoVentanaPrincipal();
  InstalarVentanasPedidosBoard();
  InstalarVentanasDelivery();
  InstalarVentanasLAN();
  InstalarVentanasImpresion();
  InstalarVentanasConsultaPrecios();
  InstalarVentanasListas();
  InstalarVentanasDispositivos();
  InstalarVentanasWifi();
  InstalarVentanasDiagnostico();
  InstalarSpooler();
  InstalarHiloPagosQR();
  TfrmMain::InstalarServicioPedidosYa();
  TfrmMain::InstalarHilosTiendaNube();
  InstalarServicioCliSiTef();
  InstalarServicioClover();
  InstalarCashlogy();
  InstalarServiciosFondo();
  InstalarServidorHTTP();
  InstalarServidorWS();
  InstalarServidorDescubrimiento();
  // The main window's network threads reach the outside: only the program starts them.
  TfrmMain::TEnlaces& e = TfrmMain::EnlacesPredeterminados();
  e.IniciarHilosCreacion = [](TfrmMain& v) { v.IniciarHilosRed(); };
  e.IniciarHilosLogin = [](TfrmMain& v) { v.IniciarHiloArchivos(); };
  e.IniciarFavicon = [](TfrmMain& v, int Boton, const QString& Direccion) { v.IniciarFaviconWebApp(Boton, Direccion); };
  e.IniciarClima = [](TfrmMain& v) { v.IniciarHiloClima(); };
}

// Where two folders that do not see each other meet, the root joins them.
void UnirCarpetas() {
  InstalarGanchosReinicio(GanchosReinicioPrograma());
  // The orders' state changes reach the cloud through the synchronisation's call.
  InstalarNotificarCambioDeEstado(&NotificarCambioDeEstado);
  // The providers' amount entry of the checkout is the sale's decimal keypad.
  InstalarMostrarInputNumberDecimal([](const QString& Titulo, const QString& Texto) {
    return MostrarInputNumberDecimalVentana(Titulo, Texto);
  });
}

// The line editor's quick comments are the common comments dialog.
std::optional<QString> ComentarioRapido(QWidget* Editor) {
  TfrmComentarios lista(Editor);
  if (EjecutarModal(lista) != mrOk || lista.Comentarios.IsEmpty()) return std::nullopt;
  return lista.Comentarios.FieldByName(QStringLiteral("sComentario")).AsString();
}
}  // namespace

void InstalarGanchosPrograma() {
  // The base: table records, the data module, the settings store.
  RegistrarClasesRegistros();
  InstalarData();
  InstalarSettings();
  // The headless cores.
  InstalarSync();
  InstalarSale();
  InstalarOrders();
  InstalarCheckout();
  InstalarPrinting();
  InstalarAccounts();
  InstalarImpresionFiscal();
  // The payment providers' clients, before anything asks which of them is configured.
  InstalarProveedoresPagos();
  // The tax authority's bindings, their production endpoints until the point of sale is known.
  InstalarGanchosFacturaElectronica();
  // The cash-box closing lies above the fiscal drivers, so its ticket reaches the second-generation
  // printer from here: the ticket's text lines as a generic document.
  InstalarImprimirDocumentoGenericoHasar(
      [](const TListaTrabajo& Trabajo) { ::ImprimirDocumentoGenericoHasar(LineasDeTrabajoImpresion(Trabajo)); });
  InstalarHttpApi();
  UnirCarpetas();
  // The widget base: the data module's widgets (sound), the kit, the common dialogs.
  InstalarDataUI();
  InstalarKit();
  InstalarDialogosComunes();
  // The new-customer dialog looks taxpayers up in the tax authority's registry.
  InstalarPadronAfip();
  // The features' windows.
  InstalarSettingsUI();
  InstalarVentanasVenta(&ComentarioRapido);
  InstalarVentanasPedidos();
  InstalarVentanasCatalogo();
  InstalarBalanzas();
  InstalarVentanasBalanzas();
  InstalarVentanaCobrar();
  // The payment providers' wait windows, which the payment window opens through the modal runner.
  InstalarVentanasPagos(&EjecutarModal);
  InstalarVentanaPayway();
  InstalarVentanaYappy();
  InstalarVentanaUnicobros();
  InstalarVentanaMercadoPagoQR();
  InstalarVentanaMPPointPlus();
  InstalarVentanaMPTransferencia();
  InstalarVentanaMPPoint();
  InstalarVentanaCliSiTef();
  InstalarVentanaSuperPos();
  InstalarVentanaClover();
  InstalarCloverCloud();
  InstalarVentanaPagar();
  InstalarVentanaQRBind();
  InstalarVentanaCashlogy();
  InstalarVentanaBAC();
  InstalarVentanaAfiliados();
  InstalarVentanasFE();
  InstalarVentanaNuevoRubro();
  InstalarCreaIndicesRevisarFE(&Modelo::CreaIndices);
  // The main window.
  InstalarApp();
}

void InformarGanchosRequeridosVacios() {
  const QStringList vacios = GanchosRequeridosVacios();
  EscribirLog(QStringLiteral("Ganchos requeridos sin instalar (aún no construidos): ") +
              (vacios.isEmpty() ? QStringLiteral("ninguno") : vacios.join(QStringLiteral(", "))));
}

void FinalizarGlobales() {
  EscribirLog(QStringLiteral("------------------Finalization----------------"));
  EscribirLog(Ahora().toString(QStringLiteral("dd/MM/yy HH:mm:ss")));
  EscribirLog(QStringLiteral("----------------------------------------------"));
  Impresoras.clear();
  Balanzas.clear();
  UsuarioLogin.clear();
  RealmLogin.clear();
  ClaveLogin.clear();
  TokenNube.clear();
  LoginEnNube = false;
  ConectadoANube = false;
  // The program-wide locks are objects of static storage: they are destroyed when the process
  // ends, after this sequence has joined every thread the main window owned.
}

int EjecutarArranque(const TPasosArranque& Pasos) {
  // The guard only exists here; the login names it after the account once the realm is known.
  auto guardia = std::make_unique<TUnicaInstancia>();
  UnicaInstancia = guardia.get();
  auto terminar = [&](int codigo) {
    LiberarConexionGlobal();
    guardia->BorrarArchivoBloqueo();
    UnicaInstancia = nullptr;
    FinalizarGlobales();
    return codigo;
  };

  TdmConnection& dm = DataModule();
  if (!dm.CargarLibreria()) {
    QTextStream(stderr) << "No se puede cargar libreria BD.\n";
    return terminar(1);
  }
  EscribirLog(QStringLiteral("Carpeta de datos: ") + CarpetaDatos());

  auto login = std::make_unique<TfrmLogin>(nullptr, Pasos.Argumentos);
  const int resultado = Pasos.MostrarLogin ? Pasos.MostrarLogin(*login) : login->exec();
  if (resultado != mrOk) {
    login.reset();
    EscribirLog(QStringLiteral("Inicio cancelado"));
    return terminar(0);
  }
  if (g_cierrePedido) {
    EscribirLog(QStringLiteral("Inicio cancelado"));
    return terminar(0);
  }
  EscribirLog(QStringLiteral("Sesión iniciada: ") + UsuarioLogin);

  int codigo = 0;
  {
    // The in-memory tables outlive the window, which holds them by reference.
    TTablasPrincipales tablas;
    auto ventana = std::make_unique<TfrmMain>(nullptr, Pasos.Argumentos, &tablas);
    ventana->MostrarLogin(login.get());
    login.reset();
    codigo = Pasos.Ejecutar ? Pasos.Ejecutar(*ventana) : QApplication::exec();
  }
  return terminar(codigo);
}

void AtenderSenalDeCierre() {
  g_cierrePedido = true;
  if (TfrmMain* ventana = VentanaPrincipalActual()) {
    ventana->CerrarPorSenal();
    return;
  }
  // Before the main window: the login (and any question over it) is dismissed, which ends the start.
  DescartarModalesYLuego(QCoreApplication::instance(), [] { QCoreApplication::quit(); });
}

int EjecutarPrograma(int argc, char** argv) {
  QApplication::setApplicationName(QStringLiteral("Mostrova"));
  QApplication app(argc, argv);
  InicializarGlobales();
  InstalarGanchosPrograma();
  InformarGanchosRequeridosVacios();
  InstalarCierrePorSenales([](int) { AtenderSenalDeCierre(); });
  return EjecutarArranque();
}
