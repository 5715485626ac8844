/*
 * Builds the main window's actions and menus from static tables and runs the command behind each
 * one. A triggered action reaches Despachar by name, which prefers a handler set through
 * InstalarManejador and falls back to the built-in ones in m_propios. Crear must run before
 * CreoMenusEnConfiguracion, while handlers may be installed before or after it. The same name keys
 * m_acciones, the handler maps and the tables, so renaming a command means changing it in each of
 * them. Work that belongs to the window is reached through hooks, tested for null before they are
 * called.
 */
#include "app/ucomandos.h"

#include "kit/uchangelog.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "data/ui/globales_ui.h"
#include "settings/udatosempresa.h"
#include "kit/upermisos_ui.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <memory>


// --- The vocabulary --------------------------------------------------------------------------

namespace {

constexpr unsigned H = kcOculta;
// Disabled at creation and kept disabled when its handler arrives: RefrescarDisponibilidad reads
// this flag before giving the enabling back, so some other code has to enable the action.
constexpr unsigned I = kcInactiva;
constexpr unsigned C = kcAutoCheck;
// Stronger than having no handler yet: Disponible answers false for such a command even after
// InstalarManejador has been given one, so its action stays disabled.
constexpr unsigned S = kcSinManejador;

// Every command shows words: a command the design leaves without a caption takes the title of
// the screen it opens, or what it does.
const QList<TDefinicionComando> kComandos = {
    // Main
    {"actMainCambiarCliente", "Cambiar Cliente (F2)", "", "F2", "Main", 0},
    {"actMainGrabar", "COBRAR (F10)", "", "F10", "Main", 0},
    {"actMainNuevoCliente", "Nuevo Cliente (F3)", "", "F3", "Main", 0},
    {"actMainLimpiarVenta", "LIMPIAR (F4)", "", "F4", "Main", 0},
    {"actMainCambiarCondVenta", "COND. VENTA (F5)", "", "F5", "Main", 0},
    {"actMainCambiarLista", "LISTA PRECIOS (F7)", "", "F7", "Main", H},
    {"actMainDescuentos", "Descuentos (F6)", "", "F6", "Main", 0},
    {"actMainVendedor", "VENDEDOR (F8)", "", "", "Main", 0},
    {"actExtractoCliente", "Extracto", "", "", "Main", 0},
    {"actMainMostrarPromociones", "", "Mostrar promociones", "", "Main", 0},
    {"actMainMostrarNotificaciones", "Notificaciones", "", "", "Main", 0},
    {"actMainMostrarMenu", "Menú", "", "Ctrl+O", "Main", 0},
    {"actMainCierreDelDia", "CERRAR CAJA", "", "", "Main", 0},
    {"actMainMesa", "MESA 1", "", "F9", "Main", 0},
    {"actMainGrabarPSP", "", "Grabar PSP", "Ctrl+F10", "Main", 0},
    {"actMainSalir", "Salir (ALT+F4)", "", "Alt+F4", "Main", 0},
    {"actMainPantallaCompleta", "Pantalla Completa", "", "F11", "Main", C},
    {"actMainModoOffline", "Modo Offline", "", "", "Main", C},
    {"actMainImprimirPresupuesto", "Presupuesto", "", "", "Main", 0},
    {"actMainMoverMesa", "CAMBIO DE MESA", "", "", "Main", 0},
    {"actMainHacerDelivery", "Hacer Delivery", "Hacer delivery", "Ctrl+H", "Main", 0},
    {"actMainReImprimirComanda", "", "Imprimir comanda", "Ctrl+I", "Main", 0},
    {"actMainCierreDeMesa", "", "Cerrar mesa", "Ctrl+M", "Main", 0},
    {"actSepararCuenta", "Separar Cuenta", "", "", "Main", 0},
    {"actMainImprimirX", "Cierre X", "", "", "Main", 0},
    {"actNuevoProducto", "Nuevo Producto", "", "Ctrl+N", "Main", 0},
    {"actEditarProducto", "Editar Producto", "", "Ctrl+E", "Main", 0},
    {"actComentarios", "Comentarios", "", "", "Main", 0},
    {"actClienteDNI", "DNI", "", "", "Main", 0},
    // Config
    {"actConfigOpciones", "Configuración", "", "Alt+O", "Config", 0},
    {"actConfigCambiarPass", "Cambiar &Contraseña", "", "", "Config", 0},
    {"actConfigCerrarSesion", "Cerrar Sesión", "", "", "Config", 0},
    {"actConfigAcercaDe", "&Acerca de...", "", "", "Config", 0},
    {"actConfigSincronizar", "&Sincronizar", "", "F12", "Config", 0},
    {"actConfigActualizar", "Buscar actualizaciones...", "", "", "Config", 0},
    {"actConfigActualizarClima", "Actualizar Clima", "", "", "Config", 0},
    {"actConfigReImpirmirCierreZ", "Reimprimir Cierre Z", "", "", "Config", 0},
    {"actSincronizacionManual", "Sincronización Manual", "", "", "Config", C},
    {"actTavolix", "Autorizacion de Dispositivos", "", "", "Config", 0},
    {"actImpresoras", "Impresoras", "", "", "Config", 0},
    {"actBalanzas", "Balanzas", "", "", "Config", 0},
    // Ventas
    {"actAnularVenta", "&Anular Venta", "", "", "Ventas", H},
    {"actExportarVentas", "Exportar Ventas", "", "", "Ventas", H},
    {"actExportarVentasItems", "Exportar Items de Ventas", "", "", "Ventas", H},
    {"actPagarVentaACredito", "Cargar un Pago", "", "", "Ventas", H},
    {"actGenerarNC", "Generar devolución (Nota de Crédito)", "", "", "Ventas", H},
    {"actGenerarNCVenta", "Generar devolución (Nota de Crédito/Venta)", "", "", "Ventas", 0},
    {"actMainImprimirVenta", "Imprimir/Guardar Comprobante A4", "", "", "Ventas", H},
    {"actVentasEnviarPorCorreo", "Enviar Comprobante por Correo Electronico", "", "", "Ventas", H},
    {"actVentasReImprimirEnLaComandera", "Reimprimir en la comandera", "", "", "Ventas", 0},
    {"actVentasReimprimirTicket", "Reimprimir Ticket", "", "", "Ventas", 0},
    {"actReimprimirTiqueDeCambio", "Reimprimir Tique de Cambio", "", "", "Ventas", 0},
    {"actConvertirPSPaFV", "Convertir PSP a Factura de Venta", "", "", "Ventas", 0},
    {"actInformarCAEA", "Informar CAEA", "", "", "Ventas", 0},
    {"actAnularPago", "Anular Pago", "", "", "Ventas", S},
    {"actReImprimirCuponPago", "Reimprimir Cupón de Pago", "", "", "Ventas", H | S},
    {"actPresupuesto80mm", "Presupuesto 80mm", "", "", "Ventas", 0},
    {"actComprobanteEntrega", "Comprobante de Entrega", "", "", "Ventas", 0},
    {"actMainRemito", "Remito", "", "", "Ventas", 0},
    {"actListClientes", "Listado de Clientes", "", "", "Ventas", 0},
    {"actCambiarPrecios", "Listado de Precios", "", "", "Ventas", 0},
    {"actListVendedores", "Listado de Vendedores", "", "", "Ventas", 0},
    {"actIVAVentas", "IVA Ventas", "", "", "Ventas", 0},
    {"actCambio", "Recibir Ticket de Cambio", "", "", "Ventas", 0},
    {"actVentasCierreDelDia", "Cerrar Caja", "", "", "Ventas", 0},
    {"actCanjearPuntos", "Canjear Puntos", "", "", "Ventas", 0},
    {"actListDelivery", "Delivery", "", "", "Ventas", 0},
    {"actListDeliveryIcon", "", "Listado de delivery", "Ctrl+D", "Ventas", 0},
    {"actEmparejarAppMeseros", "Emparejar App Tavolix", "", "", "Ventas", 0},
    // MovStock
    {"actNuevoMovStock", "&Nuevo", "", "", "MovStock", 0},
    {"actAnularMovStock", "Anular Movimiento de Stock", "", "", "MovStock", H},
    {"actAplicarMovStock", "Aplicar Movimiento de Stock", "", "", "MovStock", H},
    {"actExportarMovStock", "Exportar Movimientos de Stock", "", "", "MovStock", H},
    {"actExportarMovStockItems", "Exportar Items de Movimientos de Stock", "", "", "MovStock", H},
    {"actNuevaTransferenciaStock", "Nueva Transferencia de Stock", "", "", "MovStock", 0},
    {"actRecibirMovStock", "Recibir Movimiento de Stock", "", "", "MovStock", H | I},
    {"actMovStockInfo", "Información del Movimiento", "", "", "MovStock", H},
    {"actMovStockPedidoReposicion", "Pedido de Reposición", "", "", "MovStock", H},
    {"actMovStockCargarSugeridoDias", "Cargar Sugerido por Días", "", "", "MovStock", H},
    {"actMovStockCargarSugeridoStockMinimo", "Cargar Sugerido por Stock Mínimo", "", "", "MovStock", H},
    {"actMovStockImprimirRemito", "Imprimir Remito", "", "", "MovStock", 0},
    {"actCargarComoVenta", "Cargar como venta", "", "", "MovStock", 0},
    {"actRecalcularStock", "Recalcular Stock", "", "", "MovStock", 0},
    {"actListProductos", "Listado de Productos", "", "", "MovStock", 0},
    {"actInventario", "Inventario", "", "", "MovStock", 0},
    {"actListPromociones", "Listado de Promociones", "", "", "MovStock", 0},
    // Caja, MovCaja
    {"actNuevoMovCaja", "&Nuevo", "", "", "Caja", 0},
    {"actAnularMovCaja", "Anular Movimiento de Caja", "", "", "Caja", H},
    {"actExportarCajas", "Exportar Cajas", "", "", "Caja", H},
    {"actExportarMovCaja", "Exportar Movimientos de Caja", "", "", "Caja", H},
    {"actReimprimirMovCaja", "Reimprimir Mov. Caja", "", "", "Caja", 0},
    {"actNuevoMovCajaPanel", "Nuevo Movimiento de Caja", "", "", "Caja", 0},
    {"actArqueoMovCaja", "&Arqueo de billetes", "", "", "MovCaja", 0},
    // Compras, Stock
    {"actListProveedores", "Listado de Proveedores", "", "", "Compras", 0},
    {"actExportarCompras", "Exportar Compras", "", "", "Compras", 0},
    {"actExportarComprasItems", "Exportar Items de Compras", "", "", "Compras", 0},
    {"actAnularCompra", "Anular Compra", "", "", "Compras", 0},
    {"actNuevaCompra", "Nueva Compra", "", "", "Compras", 0},
    {"actComprasGenerarNotaDeCredito", "Generar devolución (Nota de Crédito)", "", "", "Compras", 0},
    {"actIVACompras", "IVA Compras", "", "", "Compras", 0},
    {"actPedidosPorProveedor", "Pedido Por Proveedor", "", "", "Stock", 0},
    {"actListadoPedidosPorProveedor", "Pedidos Por Proveedor", "", "", "Stock", 0},
    // Without category
    {"actListPedidosIcon", "", "Listado de pedidos", "Ctrl+S", "", 0},
    {"actGuardarPedido", "", "Guardar pedido", "Ctrl+G", "", 0},
    {"actComensales", "Comensales", "", "", "", 0},
    {"actRubro", "RUBROS (F1)", "", "F1", "", 0},
    {"actCodigoGiftCard", "Aplicar Código de GiftCard", "", "", "", 0},
    {"actMainAbrirCajonDeDinero", "", "Abrir Cajón de Dinero", "Alt+F2", "", 0},
    {"actConsultarPrecios", "", "Consultar Precios", "Ctrl+P", "", 0},
    {"actCodigoVendedor", "Codigo Vendedor", "", "F8", "", 0},
    {"actLeyendaImpresion", "Leyenda Impresión", "Establecer leyenda en la impresión del Ticket", "", "", 0},
    {"actImprimirGuardarTicket", "Imprimir / Guardar Ticket", "", "", "", 0},
    {"actPresupuestoESCPOS", "Presupuesto ESC/POS", "", "", "", 0},
    {"actListEditorDelivery", "Delivery (motos)", "", "", "", 0},
    {"actItemsEliminados", "Ver Items Eliminados", "", "", "", 0},
    {"actChangelog", "Lista de Cambios", "", "", "", 0},
    {"actSpooler", "Trabajos de Impresión", "", "Shift+F9", "", 0},
    {"actAsistenteDeBalanzas", "Asistente de balanzas", "", "Shift+F8", "", 0},
    {"actEstadoDeCuenta", "Estado de Cuentas Corrientes", "", "", "", 0},
    {"actPaywaySettlement", "Cierre de Lote Payway", "", "", "", 0},
};

// Commands that do no more than open a modal window, run by AbrirVentana. In order, a row holds
// the command, the name given to the window factory, the view key and title to report, and whether
// the product search is cleared first. An empty key means that no view is reported: actBalanzas
// and actAsistenteDeBalanzas open the same window, but just the second reports one. The last three
// rows name menu items, which have no row in kComandos.
const QList<TComandoVentana> kComandosVentana = {
    {"actCambiarPrecios", "TfrmListPrecios", "listprecios", "Listado de Precios", true},
    {"actExtractoCliente", "TfrmExtractoCuenta", "extractocuenta", "Extracto de Cuenta", false},
    {"actListProveedores", "TfrmListProveedores", "listproveedores", "Listado de Proveedores", false},
    {"actInventario", "TfrmInventario", "inventario", "Inventario", true},
    {"actListProductos", "TfrmListProductos", "listproductos", "Listado de Productos", true},
    {"actListClientes", "TfrmListClientes", "listclientes", "Listado de Clientes", false},
    {"actListPromociones", "TfrmListPromociones", "listpromociones", "Listado de Promociones", false},
    {"actRecalcularStock", "TfrmRecalcularStock", "recalcularstock", "Recalcular Stock", true},
    {"actListVendedores", "TfrmListVendedores", "listvendedores", "Listado de Vendedores", false},
    {"actEstadoDeCuenta", "TfrmEstadoDeCuenta", "estadocuenta", "Estado de Cuenta", false},
    {"actCanjearPuntos", "TfrmGiftCards", "", "", false},
    {"actItemsEliminados", "TfrmEliminados", "itemsEliminados", "Eliminados", false},
    {"actIVACompras", "TfrmIVACompras", "ivaCompras", "IVA Compras", false},
    {"actIVAVentas", "TfrmIVAVentas", "ivaventas", "IVA Ventas", false},
    {"actListEditorDelivery", "TfrmListDelivery", "listdelivery", "Listado de Delivery", false},
    {"actSpooler", "TfrmSpooler", "spooler", "Trabajos de Impresión", false},
    {"actListadoPedidosPorProveedor", "TfrmListPedidosPorProveedor", "listpedidosporproveedor",
     "Pedidos Por Proveedor", false},
    {"actPedidosPorProveedor", "TfrmPedidoXProveedor", "pedidoxproveedor", "Pedido Por Proveedor", false},
    {"actBalanzas", "TfrmWizBalanzas", "", "", false},
    {"actAsistenteDeBalanzas", "TfrmWizBalanzas", "balanzas", "Asistente de Balanzas", false},
    {"actImpresoras", "TfrmWizprinters", "", "", false},
    {"actTavolix", "TfrmDispositivos", "", "", false},
    {"miConvertirPSPaFV", "TfrmConvertirPSPaFV", "convertirpspafv", "Convertir PSP a FV", false},
    {"miBuscarVentaEnLinea", "TfrmVerVentas", "", "", false},
    {"MenuItem62", "TfrmBalanzaUI", "balanza", "Balanza", false},
};

// Aliases for the kinds of menu row. An Accion row points at a command of kComandos and takes its
// text from there, so its own text stays empty; an Item row carries its text and gets an action of
// its own from CrearItem.
constexpr auto A = TItemMenu::Accion;
constexpr auto Sep = TItemMenu::Separador;
constexpr auto Sub = TItemMenu::Submenu;
constexpr auto It = TItemMenu::Item;

// Rows appear on screen in this order. The two entries about converting PSP are different
// commands: actConvertirPSPaFV needs an installed handler, while miConvertirPSPaFV opens a window
// through kComandosVentana.
const QList<TItemMenu> kMenuVentas = {
    {A, "actAnularVenta", ""}, {A, "actPagarVentaACredito", ""}, {A, "actGenerarNC", ""},
    {A, "actGenerarNCVenta", ""}, {A, "actConvertirPSPaFV", ""}, {A, "actInformarCAEA", ""},
    {A, "actVentasReImprimirEnLaComandera", ""}, {A, "actVentasReimprimirTicket", ""},
    {A, "actImprimirGuardarTicket", ""}, {A, "actMainImprimirVenta", ""}, {A, "actVentasEnviarPorCorreo", ""},
    {A, "actReimprimirTiqueDeCambio", ""},
    {It, "miConvertirPSPaFV", "Facturación de pendientes"}, {Sep, "", ""},
    {A, "actComentarios", ""}, {A, "actListClientes", ""}, {A, "actEstadoDeCuenta", ""}, {A, "actIVAVentas", ""},
    {A, "actListVendedores", ""}, {A, "actItemsEliminados", ""}, {A, "actEmparejarAppMeseros", ""},
    {A, "actListDelivery", ""}, {A, "actMainHacerDelivery", ""}, {A, "actListEditorDelivery", ""},
    {A, "actCambiarPrecios", ""},
    {It, "MenuItem62", "Balanza"}, {A, "actMainImprimirPresupuesto", ""}, {A, "actPresupuestoESCPOS", ""},
    {A, "actComprobanteEntrega", ""}, {A, "actMainRemito", ""}, {A, "actExportarVentas", ""},
    {A, "actExportarVentasItems", ""}, {A, "actCambio", ""}, {A, "actVentasCierreDelDia", ""}, {Sep, "", ""},
    {A, "actCanjearPuntos", ""}, {A, "actCodigoGiftCard", ""},
    {It, "miBuscarVentaEnLinea", "Buscar Venta en Linea"},
};
// miCargarComoVenta is an item of this menu with no work of its own: both its availability and its
// execution are passed on to actCargarComoVenta.
const QList<TItemMenu> kMenuMovStock = {
    {A, "actNuevoMovStock", ""}, {A, "actNuevaTransferenciaStock", ""}, {A, "actAplicarMovStock", ""},
    {A, "actRecibirMovStock", ""}, {A, "actAnularMovStock", ""}, {A, "actMovStockImprimirRemito", ""},
    {It, "miCargarComoVenta", "Cargar como venta"}, {Sep, "", ""},
    {A, "actRecalcularStock", ""}, {A, "actMovStockCargarSugeridoDias", ""},
    {A, "actMovStockCargarSugeridoStockMinimo", ""}, {A, "actPedidosPorProveedor", ""},
    {A, "actListadoPedidosPorProveedor", ""}, {Sep, "", ""},
    {A, "actListProductos", ""}, {A, "actListPromociones", ""}, {A, "actInventario", ""},
    {A, "actMovStockPedidoReposicion", ""}, {A, "actExportarMovStock", ""}, {A, "actExportarMovStockItems", ""},
    {A, "actMovStockInfo", ""},
};
const QList<TItemMenu> kMenuCajas = {
    {A, "actNuevoMovCaja", ""}, {A, "actAnularMovCaja", ""}, {Sep, "", ""},
    {A, "actExportarCajas", ""}, {A, "actExportarMovCaja", ""}, {Sep, "", ""}, {A, "actReImprimirCuponPago", ""},
};
const QList<TItemMenu> kMenuCompras = {
    {A, "actNuevaCompra", ""}, {A, "actAnularCompra", ""}, {A, "actComprasGenerarNotaDeCredito", ""},
    {Sep, "", ""}, {A, "actListProveedores", ""}, {A, "actIVACompras", ""}, {A, "actExportarCompras", ""},
    {A, "actExportarComprasItems", ""}, {It, "miRecepcionDeStock", "Recepción de Stock"},
};
// actPagarVentaACredito is also in the sales menu. Both menus hold the same QAction, so hiding or
// disabling it changes the two at once.
const QList<TItemMenu> kMenuPagos = {{A, "actPagarVentaACredito", ""}, {A, "actAnularPago", ""}};
// miArqueoDeBilletes has no built-in handler, and it is a different name from actArqueoMovCaja: it
// stays disabled until a handler is installed under exactly this name.
const QList<TItemMenu> kMenuMovCaja = {
    {It, "miArqueoDeBilletes", "&Arqueo de billetes"}, {A, "actAnularMovCaja", ""}, {A, "actReimprimirMovCaja", ""}};

// A Sub row with a name opens a submenu and one with an empty name closes it, so the two must
// balance; entries after a missing closing row would land inside the submenu. miVentas, miStock,
// miCajas and miCompras are left empty here and are filled by CreoMenusEnConfiguracion.
const QList<TItemMenu> kMenuConfiguracion = {
    {A, "actConfigOpciones", ""}, {A, "actConfigActualizar", ""}, {A, "actConfigCambiarPass", ""},
    {A, "actConfigActualizarClima", ""}, {A, "actMainPantallaCompleta", ""}, {Sep, "", ""},
    {Sub, "miVentas", "Ventas"}, {Sub, "", ""},
    {Sub, "miStock", "Stock"}, {Sub, "", ""},
    {Sub, "miCajas", "Cajas"}, {Sub, "", ""},
    {Sub, "miCompras", "Compras"}, {Sub, "", ""},
    {Sub, "miImpresoraFiscal", "Impresora Fiscal"},
    {A, "actMainImprimirX", ""}, {It, "miCierreZ", "Cierre Z"}, {A, "actConfigReImpirmirCierreZ", ""},
    {It, "miProbarImpresoraFiscal", "Probar Impresora Fiscal"},
    {Sub, "", ""},
    {Sub, "miDispositivos", "Dispositivos"},
    {A, "actTavolix", ""}, {A, "actImpresoras", ""}, {A, "actBalanzas", ""},
    {Sub, "", ""},
    {Sep, "", ""}, {A, "actConfigSincronizar", ""}, {A, "actMainModoOffline", ""},
    {A, "actSincronizacionManual", ""}, {It, "SoporteTecnico", "Soporte Técnico"},
    {It, "miSoporteRemoto", "Soporte Remoto"}, {A, "actChangelog", ""}, {A, "actConfigAcercaDe", ""},
    {Sep, "", ""}, {A, "actConfigCerrarSesion", ""},
};

// Which grid menu fills which submenu of the options menu.
const struct {
  // Must be the name of a Sub row in kMenuConfiguracion, since CrearMenu registers submenus in
  // m_menus under that name.
  const char* Submenu;
  // Must be one of kMenusGrilla. A pair with either name unknown is skipped without a log entry.
  const char* Origen;
} kSubmenusCopiados[] = {{"miVentas", "PopupMenuVentas"},
                         {"miStock", "PopupMenuMovStock"},
                         {"miCajas", "PopupMenuCajas"},
                         {"miCompras", "PopupMenuCompras"}};

// CrearMenus builds one menu for each name here. A new name also needs its branch in ItemsMenu;
// without it the menu is created, but empty.
const QStringList kMenusGrilla = {"PopupMenuVentas", "PopupMenuMovStock", "PopupMenuCajas",
                                  "PopupMenuCompras", "PopupMenuPagos", "PopupMenuMovCaja"};

}  // namespace

const QList<TDefinicionComando>& TablaComandos() { return kComandos; }

// Exact, case-sensitive search that returns a pointer into the static table, valid for the whole
// run. Null is an ordinary answer: menu items such as miCierreZ have no definition, and callers
// use that to tell them from real commands.
const TDefinicionComando* BuscarComando(const QString& Nombre) {
  for (const auto& c : kComandos)
    if (Nombre == QLatin1String(c.Nombre)) return &c;
  return nullptr;
}

const QList<TComandoVentana>& TablaComandosVentana() { return kComandosVentana; }

// Names of commands in kComandos, built on the first call and then shared by reference. A name
// misspelled here raises no error: looking it up with Accion simply gives null.
const QStringList& ComandosDeVentaElegida() {
  static const QStringList nombres = {QStringLiteral("actVentasReImprimirEnLaComandera"),
                                      QStringLiteral("actVentasReimprimirTicket"),
                                      QStringLiteral("actAnularVenta"),
                                      QStringLiteral("actExportarVentas"),
                                      QStringLiteral("actExportarVentasItems"),
                                      QStringLiteral("actMainImprimirVenta"),
                                      QStringLiteral("actConvertirPSPaFV"),
                                      QStringLiteral("actInformarCAEA"),
                                      QStringLiteral("actVentasEnviarPorCorreo")};
  return nombres;
}

// A non-null answer also tells DisponiblePropio that the command depends on the window factory, so
// adding a row to kComandosVentana is enough to tie a command's availability to its window.
const TComandoVentana* BuscarComandoVentana(const QString& Nombre) {
  for (const auto& c : kComandosVentana)
    if (Nombre == QLatin1String(c.Nombre)) return &c;
  return nullptr;
}

// The options menu is not served here; it has ItemsMenuConfiguracion.
const QList<TItemMenu>& ItemsMenu(const QString& Menu) {
  // Static because the function returns a reference: an unknown name gets this shared empty list,
  // which CrearMenu turns into a menu without entries.
  static const QList<TItemMenu> vacio;
  if (Menu == QLatin1String("PopupMenuVentas")) return kMenuVentas;
  if (Menu == QLatin1String("PopupMenuMovStock")) return kMenuMovStock;
  if (Menu == QLatin1String("PopupMenuCajas")) return kMenuCajas;
  if (Menu == QLatin1String("PopupMenuCompras")) return kMenuCompras;
  if (Menu == QLatin1String("PopupMenuPagos")) return kMenuPagos;
  if (Menu == QLatin1String("PopupMenuMovCaja")) return kMenuMovCaja;
  return vacio;
}

const QList<TItemMenu>& ItemsMenuConfiguracion() { return kMenuConfiguracion; }

// Picks the field and the value to search for. An id that is empty or just spaces means that the
// sale has no client, so the generic one is sought by its code: "  " gives sCodCliente with
// idClienteGenerico as text, while "abc" gives id with "abc". A non-blank id is passed on
// untrimmed.
TUbicacionCliente ClienteDeLaVentaAUbicar(const QString& idClienteVenta) {
  if (!idClienteVenta.trimmed().isEmpty()) return {QStringLiteral("id"), idClienteVenta};
  return {QStringLiteral("sCodCliente"), QString::number(idClienteGenerico)};
}

QString PreguntaCierrePayway(const QString& Terminal) {
  return QStringLiteral("¿Desea hacer el Cierre de Lote Payway Dispositivo: ") + Terminal + QStringLiteral("?");
}

// The token is judged first, so an answer is looked at only when there was one. Success needs the
// exact prefix "OK:", colon included: "OK:123" gives "Cierre OK.", while "OK" alone gives "Error
// en el Cierre. OK". An empty answer yields the error text with nothing after it.
QString ResultadoCierrePayway(const std::optional<QString>& Token, const QString& Respuesta) {
  if (!Token || Token->isEmpty()) return QStringLiteral("Error al obtener el token.");
  if (Respuesta.startsWith(QLatin1String("OK:"))) return QStringLiteral("Cierre OK.");
  return QStringLiteral("Error en el Cierre. ") + Respuesta;
}

// --- The commands of one window ----------------------------------------------------------------

TComandosPrincipales::TComandosPrincipales(QWidget* Ventana) : QObject(Ventana), m_ventana(Ventana) {
  // Defaults for the hooks that have a general implementation, so the object works before the
  // window sets anything; the window or a test may replace them. The constructor leaves the other
  // hooks unset.
  Esperar = [this](int ms) { PausarConEventos(ms); };
  Reiniciar = [](const QString& motivo) { ReiniciarAplicacion(motivo); };
  HayClienteEventual = [] { return ExisteClienteEventual(); };
  InformarError = [](const QString& mensaje) {
    MensajeModal(QStringLiteral("Error"), mensaje, TTipoMensaje::Error);
  };

  for (const auto& c : kComandosVentana) {
    // c is a reference into the static table, so this address outlives the loop and the lambda may
    // keep it. Iterating by value would leave the handlers pointing at a destroyed copy.
    const TComandoVentana* comando = &c;
    m_propios.insert(QLatin1String(c.Nombre), [this, comando] { AbrirVentana(*comando); });
  }
  m_propios.insert(QStringLiteral("actMainPantallaCompleta"), [this] { actMainPantallaCompletaExecute(); });
  m_propios.insert(QStringLiteral("actMainSalir"), [this] { actMainSalirExecute(); });
  m_propios.insert(QStringLiteral("actMainModoOffline"), [this] { actMainModoOfflineExecute(); });
  m_propios.insert(QStringLiteral("actSincronizacionManual"), [this] { actSincronizacionManualExecute(); });
  m_propios.insert(QStringLiteral("actMainCierreDelDia"), [this] { actMainCierreDelDiaExecute(); });
  // Both closing commands share one method, which reports itself to the window hooks as
  // actMainCierreDelDia whichever of them was used.
  m_propios.insert(QStringLiteral("actVentasCierreDelDia"), [this] { actMainCierreDelDiaExecute(); });
  m_propios.insert(QStringLiteral("actMainMesa"), [this] { actMainMesaExecute(); });
  m_propios.insert(QStringLiteral("actMainGrabarPSP"), [this] { actMainGrabarPSPExecute(); });
  m_propios.insert(QStringLiteral("actMainMostrarMenu"), [this] { actMainMostrarMenuExecute(); });
  m_propios.insert(QStringLiteral("actCambio"), [this] { actCambioExecute(); });
  m_propios.insert(QStringLiteral("actPaywaySettlement"), [this] { actPaywaySettlementExecute(); });
  m_propios.insert(QStringLiteral("actChangelog"), [this] { actChangelogExecute(); });
  // "Cargar como venta" runs the handler of its action.
  m_propios.insert(QStringLiteral("miCargarComoVenta"),
                   [this] { EjecutarManejador(QStringLiteral("actCargarComoVenta")); });
}

TComandosPrincipales::~TComandosPrincipales() = default;

// Works once: a second call finds m_acciones filled and returns, so no command is doubled. The
// order matters. Menus look their commands up among the actions, and availability comes last
// because CrearMenus adds further actions, those of the menu items, which must be checked too.
void TComandosPrincipales::Crear() {
  if (!m_ventana || !m_acciones.isEmpty()) return;
  CrearAcciones();
  CrearMenus();
  RefrescarDisponibilidad();
}

void TComandosPrincipales::CrearAcciones() {
  for (const auto& c : kComandos) {
    const QString nombre = QLatin1String(c.Nombre);
    auto* accion = new QAction(QString::fromUtf8(c.Texto), m_ventana);
    accion->setObjectName(nombre);
    // Icon commands have an empty text, so this is where their words come from. For the others Qt
    // derives the tooltip from the text when none is set.
    if (*c.Ayuda) accion->setToolTip(QString::fromUtf8(c.Ayuda));
    accion->setProperty("Categoria", QString::fromUtf8(c.Categoria));
    // The table writes shortcuts in Qt's portable form, so "Ctrl+O" is read the same way whatever
    // the language of the system.
    if (*c.Atajo) accion->setShortcut(QKeySequence::fromString(QLatin1String(c.Atajo), QKeySequence::PortableText));
    accion->setShortcutContext(Qt::WindowShortcut);
    accion->setCheckable(c.Marcas & kcAutoCheck);
    accion->setVisible(!(c.Marcas & kcOculta));
    accion->setEnabled(!(c.Marcas & kcInactiva));
    // Ties the action to the window itself: a command that appears in no menu, such as actRubro
    // with F1, would otherwise have no widget through which its shortcut could fire.
    m_ventana->addAction(accion);
    // Captures the name and not a handler, so the handler is looked up at each trigger and one
    // installed or replaced later takes effect without reconnecting.
    connect(accion, &QAction::triggered, this, [this, nombre] { Despachar(nombre); });
    m_acciones.insert(nombre, accion);
    m_lista.Agregar(accion);
  }
}

// Creates the action of a menu entry that is no table command, or returns the one already made
// under that name; in that case the first text stands and Texto is ignored. Storing it in
// m_acciones lets RefrescarDisponibilidad disable it while it has no handler, and lets Accion find
// it.
QAction* TComandosPrincipales::CrearItem(const QString& Nombre, const QString& Texto) {
  if (QAction* ya = m_acciones.value(Nombre)) return ya;
  auto* item = new QAction(Texto, m_ventana);
  item->setObjectName(Nombre);
  connect(item, &QAction::triggered, this, [this, Nombre] { Despachar(Nombre); });
  m_acciones.insert(Nombre, item);
  m_lista.Agregar(item);
  return item;
}

QMenu* TComandosPrincipales::CrearMenu(const QString& Nombre, const QList<TItemMenu>& Items) {
  auto* menu = new QMenu(m_ventana);
  menu->setObjectName(Nombre);
  // The last element is the menu that receives the next row. For the options menu, the miStock row
  // pushes its submenu and the empty Sub row after it pops it again, so the rows that follow go to
  // the root.
  QList<QMenu*> pila{menu};
  for (const auto& i : Items) {
    switch (i.Tipo) {
      case TItemMenu::Accion:
        // A name with no action is logged and skipped, so a mistake in a table costs one entry and
        // not the whole menu.
        if (QAction* a = m_acciones.value(QLatin1String(i.Nombre))) pila.last()->addAction(a);
        else EscribirLogError(Nombre + QStringLiteral(": comando desconocido: ") + QLatin1String(i.Nombre));
        break;
      case TItemMenu::Separador:
        pila.last()->addSeparator();
        break;
      case TItemMenu::Item:
        pila.last()->addAction(CrearItem(QLatin1String(i.Nombre), QString::fromUtf8(i.Texto)));
        break;
      case TItemMenu::Submenu:
        if (*i.Nombre) {
          QMenu* sub = pila.last()->addMenu(QString::fromUtf8(i.Texto));
          sub->setObjectName(QLatin1String(i.Nombre));
          // Submenus are registered by name beside the root menus: this is how
          // CreoMenusEnConfiguracion finds the ones it has to fill.
          m_menus.insert(sub->objectName(), sub);
          pila.append(sub);
        } else if (pila.size() > 1) {
          pila.removeLast();
        }
        break;
    }
  }
  m_menus.insert(Nombre, menu);
  return menu;
}

void TComandosPrincipales::CrearMenus() {
  for (const QString& nombre : kMenusGrilla) CrearMenu(nombre, ItemsMenu(nombre));
  CrearMenu(QStringLiteral("PopupMenuConfiguracion"), kMenuConfiguracion);
}

// Fills the four empty submenus of the options menu from the grid menus, then keeps the enabling
// of every submenu in step with its entries. It must run after Crear: earlier, m_menus is empty
// and the call returns before setting the flag, so it can still do its work later. The flag stops
// a second call from adding the entries twice.
void TComandosPrincipales::CreoMenusEnConfiguracion() {
  if (m_menusCopiados || m_menus.isEmpty()) return;
  m_menusCopiados = true;
  for (const auto& par : kSubmenusCopiados) {
    QMenu* destino = m_menus.value(QLatin1String(par.Submenu));
    QMenu* origen = m_menus.value(QLatin1String(par.Origen));
    if (!destino || !origen) continue;
    for (QAction* item : origen->actions()) {
      // An item that carries a command is that command's action, shared, so enabling and
      // visibility follow it; an item of the menu's own is copied.
      if (item->isSeparator()) {
        destino->addSeparator();
      } else if (BuscarComando(item->objectName())) {
        destino->addAction(item);
      } else {
        QAction* copia = CopiarItemMenu(item);
        // The submenu becomes the owner, so the copy is destroyed together with the menu that
        // shows it.
        copia->setParent(destino);
        destino->addAction(copia);
        // The copy is a separate action, so enabling and visibility are carried over on each
        // change of the original; a later change of text is not. With copia as the context object,
        // Qt drops the connection when the copy is destroyed.
        connect(item, &QAction::changed, copia, [item, copia] {
          copia->setEnabled(item->isEnabled());
          copia->setVisible(item->isVisible());
        });
      }
    }
  }
  // A submenu follows what it holds: while none of its items can run, its entry is disabled
  // rather than opening onto a list of dead entries.
  QMenu* opciones = m_menus.value(QStringLiteral("PopupMenuConfiguracion"));
  if (!opciones) return;
  // The search is recursive, so it also covers the submenus filled by the table itself, such as
  // miImpresoraFiscal and miDispositivos.
  for (QMenu* sub : opciones->findChildren<QMenu*>()) {
    for (QAction* item : sub->actions())
      if (!item->menu()) connect(item, &QAction::changed, sub, [this, sub] { ActualizarSubmenu(sub); });
    // The connections react just to later changes, so the state at this moment has to be worked
    // out once here.
    ActualizarSubmenu(sub);
  }
}

// Recounts the entries each time one of them changes. miImpresoraFiscal holds four: with all of
// them disabled or hidden its entry turns grey, and one that is visible and enabled is enough to
// open it again. Separators do not count.
void TComandosPrincipales::ActualizarSubmenu(QMenu* Submenu) {
  if (!Submenu) return;
  bool alguno = false;
  for (QAction* item : Submenu->actions())
    if (!item->isSeparator() && item->isVisible() && item->isEnabled()) alguno = true;
  // The property is a veto that outweighs the entries: while it is set on the submenu's action,
  // the submenu stays closed even with entries that could run. An unset property reads as false.
  Submenu->menuAction()->setEnabled(alguno && !Submenu->menuAction()->property(kPropiedadSubmenuVedado).toBool());
}

QAction* TComandosPrincipales::Accion(const QString& Nombre) const { return m_acciones.value(Nombre); }

QMenu* TComandosPrincipales::Menu(const QString& Nombre) const { return m_menus.value(Nombre); }

// Registers the handler that takes precedence over the built-in one; an empty function removes it,
// and the command falls back to its built-in handler if there is one. Before Crear there are no
// actions to refresh, and Crear's own refresh then takes the handlers already installed into
// account.
void TComandosPrincipales::InstalarManejador(const QString& Nombre, std::function<void()> Manejador) {
  if (Manejador) m_instalados.insert(Nombre, std::move(Manejador));
  else m_instalados.remove(Nombre);
  if (!m_acciones.isEmpty()) RefrescarDisponibilidad();
}

// Tells whether the built-in handler could do its work now. Being in m_propios is not enough,
// since many entries depend on a window factory or on hooks. The answer is worked out on each
// call, but the actions take it up at the next RefrescarDisponibilidad, so setting a hook alone
// does not enable them.
bool TComandosPrincipales::DisponiblePropio(const QString& Nombre) const {
  if (!m_propios.contains(Nombre)) return false;
  if (const TComandoVentana* v = BuscarComandoVentana(Nombre))
    return HayFabricaVentana && HayFabricaVentana(QLatin1String(v->Ventana));
  if (Nombre == QLatin1String("actMainCierreDelDia") || Nombre == QLatin1String("actVentasCierreDelDia"))
    return HayFabricaVentana && HayFabricaVentana(QStringLiteral("TfrmCerrarCaja"));
  if (Nombre == QLatin1String("actCambio"))
    return HayFabricaVentana && HayFabricaVentana(QStringLiteral("TfrmCambio"));
  // Both hooks are needed: one obtains the token, the other sends the close with it.
  if (Nombre == QLatin1String("actPaywaySettlement"))
    return PaywayObtenerAccessToken && PaywayCierreDeLote;
  // Follows the command it forwards to. actCargarComoVenta has no built-in handler, so this is
  // true just while one is installed for it, and the calls cannot go round in a circle.
  if (Nombre == QLatin1String("miCargarComoVenta")) return Disponible(QStringLiteral("actCargarComoVenta"));
  return true;
}

// The flag is tested first so that it wins over any handler. Names without a definition, those of
// the menu items, skip that test and depend on their handlers alone.
bool TComandosPrincipales::Disponible(const QString& Nombre) const {
  const TDefinicionComando* d = BuscarComando(Nombre);
  if (d && (d->Marcas & kcSinManejador)) return false;
  return m_instalados.contains(Nombre) || DisponiblePropio(Nombre);
}

// Runs a command by name from code. The test is about having a handler and not about the action
// being enabled or visible, which is where this differs from QAction::trigger. True means that the
// command was handed to Despachar: a suspended list or a handler that raised, which Despachar
// logs, still gives true.
bool TComandosPrincipales::EjecutarManejador(const QString& Nombre) {
  if (!Disponible(Nombre)) {
    EscribirLog(QStringLiteral("Comando sin manejador: ") + Nombre);
    return false;
  }
  Despachar(Nombre);
  return true;
}

// The permissions go first and availability second, so that an action the permissions leave
// enabled is disabled again when nothing can run it.
void TComandosPrincipales::AplicarSeguridad() {
  if (m_ventana) AcomodarSeguridad(m_ventana);
  RefrescarDisponibilidad();
}

// Disables the actions without a handler and gives back just what it took away. m_sinManejador
// remembers which ones those are: a command that has a handler but was disabled elsewhere, by
// permissions for instance, is not in the set and is left as it is. Without the set, each refresh
// would undo such decisions.
void TComandosPrincipales::RefrescarDisponibilidad() {
  for (auto it = m_acciones.cbegin(); it != m_acciones.cend(); ++it) {
    QAction* a = it.value();
    if (!Disponible(it.key())) {
      // A hidden action reads as disabled whatever its own enabling (the commands of a chosen sale
      // start hidden): it too gets its enabling back once its handler arrives.
      if (a->isEnabled() || !a->isVisible()) m_sinManejador.insert(it.key());
      a->setEnabled(false);
    } else if (m_sinManejador.remove(it.key())) {
      // Null for a menu item, which is then enabled. With kcInactiva, as in actRecibirMovStock,
      // the arrival of the handler leaves the action disabled.
      const TDefinicionComando* d = BuscarComando(it.key());
      a->setEnabled(!d || !(d->Marcas & kcInactiva));
    }
  }
}

// The single point through which triggers and EjecutarManejador pass, so suspension, the choice of
// handler, logging and the catching of exceptions apply alike to both.
void TComandosPrincipales::Despachar(const QString& Nombre) {
  if (m_lista.Suspendida()) {
    EscribirLog(QStringLiteral("Comando suspendido: ") + Nombre);
    return;
  }
  // A copy, not a reference: the handler may install or remove handlers while it runs, and
  // changing the map would otherwise destroy the function being executed.
  std::function<void()> manejador = m_instalados.value(Nombre);
  // Availability is asked again at this moment, since a hook may have been set or emptied after
  // the last refresh of the actions.
  if (!manejador && DisponiblePropio(Nombre)) manejador = m_propios.value(Nombre);
  if (!manejador) {
    EscribirLog(QStringLiteral("Comando sin manejador: ") + Nombre);
    return;
  }
  // A handler that raises does not cross the event loop: the operator sees the message.
  try {
    manejador();
  } catch (const std::exception& e) {
    EscribirLogError(Nombre + QStringLiteral(": ") + MensajeDe(e));
    if (InformarError) InformarError(MensajeDe(e));
  } catch (...) {
    EscribirLogError(Nombre + QStringLiteral(": error desconocido"));
    if (InformarError) InformarError(QStringLiteral("Error desconocido"));
  }
}

// Waits without freezing the window: a nested loop goes on handling events, user input included,
// so other commands may run before it returns. Callers must not assume that the state is the same
// after it. The timer is bound to the loop object and cannot fire after it is gone.
void TComandosPrincipales::PausarConEventos(int Milisegundos) {
  QEventLoop bucle;
  QTimer::singleShot(Milisegundos, &bucle, &QEventLoop::quit);
  bucle.exec();
}

// --- Opening a window --------------------------------------------------------------------------

void TComandosPrincipales::AbrirVentana(const TComandoVentana& Comando) {
  const QString nombre = QLatin1String(Comando.Nombre);
  // This command asks for its permission here, before anything else happens: a refusal leaves the
  // product search untouched and creates no window.
  if (nombre == QLatin1String("actInventario")) {
    QString error;
    if (!VerificarPermiso(QString(), QString(), QStringLiteral("actInventario"), error)) return;
  }
  if (!CrearVentana) return;
  if (Comando.LimpiaBuscador && LimpiarBuscadorProductos) LimpiarBuscadorProductos();
  // The factory hands over a plain pointer and this function becomes its owner, so the window must
  // not also be deleted elsewhere. Null is accepted and logged.
  std::unique_ptr<QDialog> ventana(CrearVentana(QLatin1String(Comando.Ventana)));
  if (!ventana) {
    EscribirLog(QStringLiteral("Sin ventana para ") + nombre);
    return;
  }
  // Windows without a view key leave the reported view alone, both on opening and on closing.
  const bool reporta = *Comando.ClaveVista;
  int resultado = QDialog::Rejected;
  // The steps before showing are inside the try as well, because a failure in the theme or in the
  // hook must also free the window and return the view to main. The exception is passed on so that
  // Despachar logs it and tells the operator.
  try {
    AplicarTemaFormulario(ventana.get());
    if (AntesDeMostrar) AntesDeMostrar(nombre, ventana.get());
    if (reporta) RegistrarVistaPantalla(QLatin1String(Comando.ClaveVista), QString::fromUtf8(Comando.TituloVista));
    resultado = EjecutarModal(*ventana);
  } catch (...) {
    ventana.reset();
    if (reporta) RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    throw;
  }
  // Runs with the window closed but still alive, so the hook can read what was entered or chosen.
  // The pointer is good just for the length of this call, since the window is destroyed on the
  // next line.
  if (DespuesDeCerrar) DespuesDeCerrar(nombre, ventana.get(), resultado);
  ventana.reset();
  if (reporta) RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
}

// Asks the synchronisation to stop and then gives it one second, with events still being handled,
// before the caller goes on.
void TComandosPrincipales::DetenerSincroConEspera() {
  // The override cursor belongs to the graphical application, so it is left alone when the running
  // application object is not a QApplication or there is none.
  const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (DetenerSincro) DetenerSincro();
  if (Esperar) Esperar(1000);
  if (cursor) QApplication::restoreOverrideCursor();
}

// --- Frame commands ------------------------------------------------------------------------------

void TComandosPrincipales::actMainPantallaCompletaExecute() {
  QAction* a = Accion(QStringLiteral("actMainPantallaCompleta"));
  // Qt toggles a checkable action before it emits triggered, so this is already the state the user
  // wants and not the previous one. It relies on the command carrying kcAutoCheck.
  const bool activar = a && a->isChecked();
  fullscreen = activar;
  PantallaCompleta(activar);
}

// Enters or leaves full screen, keeping the window's earlier state and bounds in between. The
// order of the steps counts, because changing the border flag of a window hides it.
void TComandosPrincipales::PantallaCompleta(bool Activar) {
  QWidget* v = m_ventana;
  if (!v) return;
  const bool visible = v->isVisible();
  if (Activar) {
    // A second entry must stop here: it would save the full-screen state and bounds over the
    // normal ones, and leaving would then have nothing to go back to.
    if (v->windowState() & Qt::WindowFullScreen) return;
    m_estadoGuardado = v->windowState();
    m_limitesGuardados = v->geometry();
    v->setWindowFlag(Qt::FramelessWindowHint, true);
    if (QScreen* pantalla = v->screen()) v->setGeometry(pantalla->geometry());
    v->setWindowState(v->windowState() | Qt::WindowFullScreen);
  } else {
    if (v->windowState() & Qt::WindowFullScreen) {
      // The full-screen bit is masked out even from the saved state, so a window that was
      // maximised returns to maximised.
      v->setWindowState(m_estadoGuardado & ~Qt::WindowFullScreen);
      if (m_limitesGuardados.isValid()) v->setGeometry(m_limitesGuardados);
    }
    v->setWindowFlag(Qt::FramelessWindowHint, false);
    // Set again because the border flag has just changed. The rectangle stays invalid until full
    // screen has been entered once, and then nothing is moved.
    if (m_limitesGuardados.isValid()) v->setGeometry(m_limitesGuardados);
  }
  // Changing the border flag hides a visible window; shown again it must take the keys again.
  if (visible && !v->isVisible()) {
    v->show();
    v->activateWindow();
  }
  // The window now has another width, so the splitter is put back where LeftPanel, last written by
  // SplitterMovido, says.
  if (PosicionarSplitter) PosicionarSplitter(LeftPanel);
}

void TComandosPrincipales::actMainSalirExecute() {
  // With no user logged in there is no session whose end could be recorded; the window is closed
  // either way.
  if (!UsuarioLogin.isEmpty()) InsertarRegistro(1, QStringLiteral("Logout"));
  if (m_ventana) m_ventana->close();
}

// Makes one switch drive the offline flags and manual synchronisation together. While offline, the
// manual switch is checked and locked; leaving offline unlocks and unchecks it, so a manual mode
// chosen by hand beforehand is not restored.
void TComandosPrincipales::actMainModoOfflineExecute() {
  QAction* offlineAccion = Accion(QStringLiteral("actMainModoOffline"));
  QAction* manual = Accion(QStringLiteral("actSincronizacionManual"));
  const bool activar = offlineAccion && offlineAccion->isChecked();
  offline = activar;
  ModoFueraDeLinea = activar;
  // Written here because setChecked below does not emit triggered, so
  // actSincronizacionManualExecute will not run to do it.
  sincromanual = activar;
  if (manual) {
    manual->setChecked(activar);
    // This lock survives RefrescarDisponibilidad: the command has a handler and is not in
    // m_sinManejador, so a refresh does not touch it.
    manual->setEnabled(!activar);
  }
  if (activar && MostrarEstadoSincro)
    MostrarEstadoSincro(QStringLiteral("Sincronización Desactivada (Modo Offline)"), true);
}

void TComandosPrincipales::actSincronizacionManualExecute() {
  QAction* manual = Accion(QStringLiteral("actSincronizacionManual"));
  sincromanual = manual && manual->isChecked();
}

// The action is the source while it exists, as its check mark is what the user sees; before Crear
// the program-wide variable answers instead. The two methods below follow the same rule.
QString TComandosPrincipales::TextoPantallaCompleta() const {
  QAction* a = Accion(QStringLiteral("actMainPantallaCompleta"));
  return BoolATF(a ? a->isChecked() : fullscreen);
}

QString TComandosPrincipales::TextoFueraDeLinea() const {
  QAction* a = Accion(QStringLiteral("actMainModoOffline"));
  return BoolATF(a ? a->isChecked() : offline);
}

QString TComandosPrincipales::TextoSincronizacionManual() const {
  QAction* a = Accion(QStringLiteral("actSincronizacionManual"));
  return BoolATF(a ? a->isChecked() : sincromanual);
}

// Opens the closing window and deals with what follows an accepted closing: the summary, and a
// forced new login where the settings ask for it. It does not go through AbrirVentana because the
// window needs the open box's id, and because the result is used after the window has gone.
void TComandosPrincipales::actMainCierreDelDiaExecute() {
  if (!CrearVentana) return;
  std::unique_ptr<QDialog> ventana(CrearVentana(QStringLiteral("TfrmCerrarCaja")));
  if (!ventana) return;
  int resultado = QDialog::Rejected;
  try {
    AplicarTemaFormulario(ventana.get());
    // The window reads the open box of this point of sale (one with balance 0 is opened when
    // none is) and the cash movements, which the window's hook hands over.
    ventana->setProperty("idCaja", ObtenerIdCajaAbierta());
    if (AntesDeMostrar) AntesDeMostrar(QStringLiteral("actMainCierreDelDia"), ventana.get());
    RegistrarVistaPantalla(QStringLiteral("cerrarcaja"), QStringLiteral("Cerrar Caja"));
    resultado = EjecutarModal(*ventana);
  } catch (...) {
    ventana.reset();
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    throw;
  }
  if (DespuesDeCerrar) DespuesDeCerrar(QStringLiteral("actMainCierreDelDia"), ventana.get(), resultado);
  // The cashier is told what was closed: the window leaves its summary behind.
  const QString resumen = ventana->property("ResumenCierre").toString();
  ventana.reset();
  if (resultado == QDialog::Accepted && !resumen.isEmpty())
    MensajeModal(QStringLiteral("Cerrar Caja"), resumen, TTipoMensaje::Informacion);
  if (resultado == QDialog::Accepted && bForzarLoginAlCerrarCaja) {
    // The next operator must log in: nothing of this login is remembered.
    TokenNube = QStringLiteral("login failed");
    lastuser.clear();
    lastpass.clear();
    // The synchronisation gets its second to stop before the restart. The summary has been read by
    // then, so the restart does not cut it off.
    DetenerSincroConEspera();
    if (Reiniciar) Reiniciar(QStringLiteral("Forzar Login en Cierre de caja"));
    return;
  }
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
}

// One button with several meanings, decided in order. While the window is busy, it does nothing.
// With no tables configured, it opens the delivery list if either delivery option is on. While a
// table is being reloaded, it goes to the table directly. Otherwise it shows the selector, with
// table 0 when no hook gives the current number.
void TComandosPrincipales::actMainMesaExecute() {
  if (Ocupado && Ocupado()) return;
  if (iCantidadDeMesas <= 0) {
    if (bUsarDelivery || bUsarDeliveryWeb) EjecutarManejador(QStringLiteral("actListDelivery"));
    return;
  }
  if (RecargandoMesa && RecargandoMesa()) {
    if (CambiarAMesa) CambiarAMesa();
    return;
  }
  if (MostrarSelectorMesas)
    MostrarSelectorMesas(ListaDeMesasSiempreVisible, NumeroMesaActual ? NumeroMesaActual() : 0);
}

// Charges the sale through the normal command, with gbGrabarPSP raised meanwhile. It demands an
// enabled actMainGrabar because trigger on a disabled action does nothing, and it needs the
// occasional client to exist; if either is missing, it ends without a message.
void TComandosPrincipales::actMainGrabarPSPExecute() {
  QAction* grabar = Accion(QStringLiteral("actMainGrabar"));
  if (!grabar || !grabar->isEnabled()) return;
  if (!HayClienteEventual || !HayClienteEventual()) return;
  // Must be true just during the trigger, which runs the handler before returning. Both ways out
  // lower it again: left up, it would also mark the next ordinary charge.
  gbGrabarPSP = true;
  try {
    grabar->trigger();
  } catch (...) {
    gbGrabarPSP = false;
    throw;
  }
  gbGrabarPSP = false;
}

void TComandosPrincipales::actMainMostrarMenuExecute() {
  if (SalirModoEdicionPanel) SalirModoEdicionPanel();
  QMenu* menu = Menu(QStringLiteral("PopupMenuConfiguracion"));
  if (!menu || !m_ventana) return;
  const int altura = AlturaEncabezado ? AlturaEncabezado() : 0;
  // The point is in window coordinates, ten pixels above the lower edge of the header: with a
  // header of 60 the menu opens at (10, 50). popup returns at once, so the menu is still open when
  // this method ends.
  menu->popup(m_ventana->mapToGlobal(QPoint(10, altura - 10)));
}

// Unlike in AbrirVentana, the follow-up hook runs inside the try and just when the dialog was
// accepted: if it raises, the window is freed and the view returns to main before the exception
// reaches Despachar.
void TComandosPrincipales::actCambioExecute() {
  if (!CrearVentana) return;
  std::unique_ptr<QDialog> ventana(CrearVentana(QStringLiteral("TfrmCambio")));
  if (!ventana) return;
  int resultado = QDialog::Rejected;
  try {
    AplicarTemaFormulario(ventana.get());
    RegistrarVistaPantalla(QStringLiteral("cambio"), QStringLiteral("Cambio"));
    resultado = EjecutarModal(*ventana);
    if (resultado == QDialog::Accepted && AlAceptarCambio) AlAceptarCambio(ventana.get());
  } catch (...) {
    ventana.reset();
    RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
    throw;
  }
  ventana.reset();
  RegistrarVistaPantalla(QStringLiteral("main"), QStringLiteral("Main"));
}

void TComandosPrincipales::actPaywaySettlementExecute() {
  if (!PaywayObtenerAccessToken || !PaywayCierreDeLote) return;
  // A copy, so the terminal the operator confirms is the one that is closed, even if the setting
  // changes while the question is on screen.
  const QString terminal = PaywayTerminalID;
  QString titulo = QCoreApplication::applicationName();
  if (titulo.isEmpty()) titulo = QStringLiteral("Mostrova");
  if (MensajeModal(titulo, PreguntaCierrePayway(terminal), TTipoMensaje::Confirmacion, TJuegoBotones::SiNo) !=
      TBoton::Si)
    return;
  if (MostrarInfo) MostrarInfo(QStringLiteral("Cierre Dispositivo: ") + terminal);
  const std::optional<QString> token = PaywayObtenerAccessToken();
  QString respuesta;
  // Without a token no close is sent; the answer stays empty, and ResultadoCierrePayway reports
  // the missing token instead.
  if (token && !token->isEmpty()) respuesta = PaywayCierreDeLote(*token, terminal);
  if (MostrarInfo) MostrarInfo(ResultadoCierrePayway(token, respuesta));
  // Leaves the result on screen for a second before the empty text clears it.
  if (Esperar) Esperar(1000);
  if (MostrarInfo) MostrarInfo(QString());
}

void TComandosPrincipales::actChangelogExecute() { MostrarNovedades(true); }

// --- Keys, header, layout ------------------------------------------------------------------------

bool TComandosPrincipales::TeclaPresionada(QKeyEvent* Evento) {
  // False lets the window go on handling the key in its usual way.
  if (!Evento || Evento->key() != Qt::Key_Escape) return false;
  // Returns the screen to selling: the two lists give way to the product detail and the invoicing
  // panel. Each panel is optional, so a window that lacks one still gets the rest.
  if (pnlListProductos) pnlListProductos->setVisible(false);
  if (pnlListClientes) pnlListClientes->setVisible(false);
  if (pnlDetalleProductos) pnlDetalleProductos->setVisible(true);
  if (pnlFacturador) pnlFacturador->setVisible(true);
  if (UbicarCliente) {
    // The client shown goes back to the one of the sale in progress, or to the generic client when
    // the sale has none or no hook gives its id.
    const TUbicacionCliente u = ClienteDeLaVentaAUbicar(IdClienteVenta ? IdClienteVenta() : QString());
    UbicarCliente(u.Campo, u.Valor);
  }
  if (EnfocarBuscador) EnfocarBuscador();
  // Consumed: the window is a dialog, and Escape must not close the sale screen.
  return true;
}

void TComandosPrincipales::HeaderClick(THeaderButtons Boton) {
  switch (Boton) {
    case THeaderButtons::hbAyuda:
      if (MostrarAyuda) MostrarAyuda();
      break;
    case THeaderButtons::hbOpciones:
      // Goes through trigger, so a header button obeys the state of its action: when the command
      // is disabled, the click does nothing. The other cases that use an action behave alike.
      if (QAction* a = Accion(QStringLiteral("actConfigOpciones"))) a->trigger();
      break;
    case THeaderButtons::hbSalir:
      if (QAction* a = Accion(QStringLiteral("actMainSalir"))) a->trigger();
      break;
    case THeaderButtons::hbMenu:
      if (QAction* a = Accion(QStringLiteral("actMainMostrarMenu"))) a->trigger();
      break;
  }
}

// The control counts from 0 and the price lists from 1: index 2 selects list 3. A negative index
// means that nothing is chosen and keeps the current list. The variable is set before CambiaLista
// so that the hook already finds the new one.
void TComandosPrincipales::ListaPreciosCambiada(int Indice) {
  if (Indice < 0) return;
  iListaDePreciosActual = Indice + 1;
  if (CambiaLista) CambiaLista();
}

void TComandosPrincipales::SplitterMovido(int Posicion) { LeftPanel = Posicion; }

// Fits the panels to the window's new size; it may run before they are assigned, hence the null
// tests.
void TComandosPrincipales::Redimensionar() {
  if (!m_ventana) return;
  if (pnlOculto) pnlOculto->resize(m_ventana->width(), m_ventana->height());
  // Narrows the quick-access panel when it no longer fits beside the left one: with widths 400 and
  // 700 in a client area of 1000, it becomes 300. If the left panel alone is wider than the area,
  // the result is 0 and not negative. The panel is not widened again here when space returns.
  if (pnlAccesoRapido && pnlLeftClient && pnlClient &&
      pnlAccesoRapido->width() + pnlLeftClient->width() > pnlClient->width())
    pnlAccesoRapido->resize(qMax(0, pnlClient->width() - pnlLeftClient->width()), pnlAccesoRapido->height());
  if (RecolocarTour) RecolocarTour();
}
