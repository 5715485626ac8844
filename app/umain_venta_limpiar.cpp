// Clearing the sale on the sale screen ("LIMPIAR (F4)", LimpiarVenta, LimpiarForm), the charge
// caption, the waiter of an opened table, the table button and the quantity and price events.
#include "app/umain_venta.h"

#include "platform/memtable.h"

#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "app/ucomandos.h"
#include "app/umain_fiscal.h"
#include "app/uservicios_principal.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_caja.h"
#include "data/globales_clienteventa.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/ganchos.h"
#include "sale/ucodigosupervisor.h"
#include "sale/ulimpiarventa.h"
#include "sale/upedidositemseliminados.h"
#include "settings/udatosempresa.h"
#include "settings/udefaults.h"
#include "settings/upermisos.h"
#include "settings/variables_configuracion.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

bool MotivosRequeridos(int Mesa) {
  return (UsarMotivosEliminacionMostrador && Mesa == 0) || (UsarMotivosEliminacionMesas && Mesa > 0);
}

void Paso(const char* Nombre) { EscribirLog(QString::fromLatin1(Nombre)); }

}  // namespace

// --- "LIMPIAR (F4)" --------------------------------------------------------------------------------

void TPantallaVenta::actMainLimpiarVentaExecute() {
  // Throwing a sale away needs a supervisor: it would otherwise hide what was rung up.
  if (!SupervisorAutoriza(QStringLiteral("Para poder limpiar la venta, ingrese el código de Supervisor:"),
                          QStringLiteral("Error")))
    return;
  TMemTable& R = Venta.tblRenglones;
  const int lineas = R.Active() ? R.RecordCount() : 0;
  // An empty sale has nothing to lose or count: it is reset without a question.
  if (lineas == 0) {
    (void)LimpiarVenta(false);
    return;
  }
  // Leaving a delivery is asked as such; any other sale warns that its lines are lost.
  const QString pregunta = Venta.idPedidoDelivery.isEmpty()
                               ? QStringLiteral("Se perderán los cambios que realizó en el comprobante. ¿Continuamos?")
                               : QStringLiteral("¿Salir del Delivery al Mostrador?");
  if (Marco.lblInfo) Marco.lblInfo->clear();
  QString titulo = QCoreApplication::applicationName();
  if (titulo.isEmpty()) titulo = QStringLiteral("Mostrova");
  if (MensajeModal(titulo, pregunta, TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok) return;
  // Where the station asks a reason for deletions, the lines are booked with it; otherwise the box
  // only counts the deleted sale.
  const int mesa = Venta.NumeroMesaActual;
  if (MotivosRequeridos(mesa)) {
    EliminarVentaConMotivo(mesa);
    return;
  }
  (void)SumarVentasEliminadasCaja(lineas, TotalDeLasLineas());
  (void)LimpiarVenta(false);
}

// The shown total lags an add until the promotions' pause runs them: what the box counts as deleted
// is the lines' sum as they stand.
double TPantallaVenta::TotalDeLasLineas() {
  Venta.CalcularTotales();
  return Venta.TotalVenta.ADouble();
}

void TPantallaVenta::EliminarVentaConMotivo(int Mesa) {
  TMemTable& R = Venta.tblRenglones;
  const int lineas = R.Active() ? R.RecordCount() : 0;
  if (lineas == 0 || !MotivosRequeridos(Mesa)) return;
  const std::optional<QString> motivo = PedirMotivoEliminacion();
  if (!motivo) return;  // cancelled: the sale stays as it was
  const int escritas = RegistrarVentaEliminada(R, *motivo, NombreVendedorEliminacion(Venta.Vendedores), Mesa);
  EscribirLog(QStringLiteral("Venta eliminada con motivo: ") + QString::number(escritas) + QStringLiteral(" de ") +
              QString::number(lineas) + QStringLiteral(" renglones registrados"));
  (void)SumarVentasEliminadasCaja(lineas, TotalDeLasLineas());
  (void)LimpiarVenta(false);
}

// --- LimpiarVenta ------------------------------------------------------------------------------------

bool TPantallaVenta::LimpiarVenta(bool MantenerMesa) {
  // While set, a table switch (or any handler the reset sets off) keeps out of the half-reset sale.
  LimpiandoVenta = true;
  bool exito = true;
  try {
    LimpiarForm();
    // The sale's one reset (its gift card, its lines and their objects, every
    // per-sale value); the open table stays, only the table routines move it.
    Paso("LimpiarVenta");
    Paso("LimpiarGiftCard");
    Paso("LimpiarRenglones");
    Paso("LimpiarComponentes");
    const QString cliente = Venta.idClienteVenta;  // the default customer LimpiarForm picked
    Venta.Reiniciar();
    Venta.idClienteVenta = cliente;
    // The print legend went with the sale.
    if (auto* l = Marco.Ventana ? Marco.Ventana->findChild<QLabel*>(QStringLiteral("lblLeyendaImpresion")) : nullptr) {
      l->clear();
      l->hide();
    }
    Paso("EnfocarBuscador");
    EnfocarBuscador();
    // The program-wide and screen values of the sale.
    DocumentoClienteVenta.clear();
    TelefonoClienteVenta.clear();
    lblFactura->setText(QStringLiteral("Emitir Factura a:"));
    const QString cero = FormatearCurrency(Currency());
    lblNeto->setText(cero);
    lblImpuestos->setText(cero);
    lblTotal->setText(cero);
    lblDescuentos->setText(FormatearCurrency(Currency()));
    // Back at the counter the sale leaves any delivery, and the table command says where it is.
    if (Venta.NumeroMesaActual == 0) {
      Venta.idPedidoDelivery.clear();
      if (QAction* a = Accion(QStringLiteral("actMainMesa"))) a->setText(QStringLiteral("Mostrador (F9)"));
    }
    // Closing and splitting a bill need a table sale. Unless it is kept, a table's order goes with
    // its sale and the table's waiter is the seller again.
    for (const char* n : {"actMainCierreDeMesa", "actMainDividirCuenta"})
      if (QAction* a = Accion(QString::fromLatin1(n))) a->setEnabled(false);
    if (iCantidadDeMesas > 0) {
      if (!MantenerMesa && Venta.NumeroMesaActual > 0) {
        if (Enlaces.BorrarPedidoDeMesa) Enlaces.BorrarPedidoDeMesa(Venta.NumeroMesaActual, Venta.CuentaActual);
        else EscribirLog(QStringLiteral("BorrarPedidoDeMesa: el almacén de pedidos no está disponible"));
        SeleccionarVendedorDeMesa();
        Venta.CambioVendedor();
      }
      PintarBotonMesa();
    }
    // The promotion strip, the charge caption and the theme back to a counter sale (the LAN colour
    // stays while it marks the station); the customer display hears of it unless the table is kept.
    LimpiarPanelPromocion();
    ActualizarCaptionGrabar();
    if (Enlaces.AplicarTema && !pnlFacturador->property("ColorLAN").toBool()) Enlaces.AplicarTema();
    // The pole display (and the camera, the terminal) back to the idle text.
    if (Mostrador.Ganchos.EnviarACustomerDisplay) Mostrador.Ganchos.EnviarACustomerDisplay(TextoPredetCD, QString());
    pnlTitulos->hide();
    if (!MantenerMesa) Venta.BroadcastCustomerDisplay(QStringLiteral("Al Limpiar Venta"));
    Paso("Limpia lblInfo");
    if (Marco.lblInfo) Marco.lblInfo->clear();
    Paso("Limpia lblLineas");
    lblLineas->clear();
    Paso("CreaTitulo");
    MostrarDatosCliente();
    Paso("Limpia Tarjetas");
    Venta.ImportePagado = Venta.ImporteVuelto = Currency();
    // The table bar comes with the tables on the sale screen.
  } catch (const std::exception& e) {
    EscribirLogOperacion(UsuarioLogin, QStringLiteral("LimpiarVenta: ") + QString::fromUtf8(e.what()), false);
    exito = false;
  }
  LimpiandoVenta = false;
  return exito;
}

// --- LimpiarForm -------------------------------------------------------------------------------------

void TPantallaVenta::LimpiarForm() {
  EscribirLog(QStringLiteral("LimpiarForm Main - Inicio"));
  EscribirLog(QStringLiteral("LimpiarForm"));
  const bool primera = m_primeraLlamadaLimpiarForm;
  m_primeraLlamadaLimpiarForm = false;
  try {
    // The seller combo, once the sellers are loaded.
    if (primera) Venta.CargarComboVendedores();
    // The commands an empty sale offers, as the role allows them.
    if (QAction* a = Accion(QStringLiteral("actMainCambiarCliente")))
      a->setEnabled(!NoPermitirCambiarElClientePredeterminado && Marco.Comandos->Disponible(QStringLiteral("actMainCambiarCliente")));
    for (const char* n : {"actMainGrabar", "actMainLimpiarVenta", "actMainSalir"})
      if (QAction* a = Accion(QString::fromLatin1(n))) a->setEnabled(Marco.Comandos->Disponible(QString::fromLatin1(n)));
    // The fiscal printer's menu only at a point of sale that prints on one.
    if (Marco.Comandos) AplicarMenuFiscal(*Marco.Comandos);
    // The deleted-sales list only where deletions keep a reason and the operator may configure.
    QString error;
    if (QAction* a = Accion(QStringLiteral("actEliminados")))
      a->setEnabled((UsarMotivosEliminacionMostrador || UsarMotivosEliminacionMesas) &&
                    VerificarPermiso(QString(), QString(), QStringLiteral("actConfigOpciones"), error) &&
                    Marco.Comandos->Disponible(QStringLiteral("actEliminados")));
    // The totals keep their width, so an empty sale's zeros do not shift the layout.
    for (QWidget* w : {lblNeto, lblDescuentos, lblImpuestos, lblTotal}) w->setMinimumWidth(100);
    // The default customer comes back; without one (or when it cannot be found) the operator picks
    // a customer first.
    TMemTable& C = Venta.Clientes;
    if (idClienteGenerico >= 0) {
      {
        const QSignalBlocker bloqueo(edtCliente);
        edtCliente->clear();
      }
      bool encontrado = false;
      if (C.Active()) {
        C.SetFiltered(false);
        encontrado = C.Locate(QStringLiteral("sCodCliente"), QString::number(idClienteGenerico));
      }
      if (encontrado) {
        Venta.idPedidoDelivery.clear();
        Venta.idClienteVenta = C.FieldByName(QStringLiteral("id")).AsString();
        EscapeClientes();
        MostrarDatosCliente();
      } else {
        edtCliente->setFocus(Qt::OtherFocusReason);
      }
    } else {
      edtCliente->setFocus(Qt::OtherFocusReason);
    }
    // With tables the seller is a waiter.
    if (iCantidadDeMesas > 0) {
      if (QAction* a = Accion(QStringLiteral("actMainVendedor"))) a->setText(QStringLiteral("CAMARERO (F8)"));
      lblVendedor->setToolTip(QStringLiteral("Camarero (F8)"));
      if (QAction* a = Accion(QStringLiteral("actListadoVendedores"))) a->setText(QStringLiteral("Listado de Camareros"));
    }
    // Deliveries only where they are in use; price changes only for whoever may update products.
    const bool delivery = bUsarDelivery || bUsarDeliveryWeb;
    for (const char* n : {"actMainDelivery", "actNuevoDelivery", "actListadoDelivery"})
      if (QAction* a = Accion(QString::fromLatin1(n))) a->setVisible(delivery);
    if (QAction* a = Accion(QStringLiteral("actCambioPrecios")))
      a->setEnabled(VerificarPermiso(QStringLiteral("Productos"), QStringLiteral("UPDATE"), QString(), error) &&
                    Marco.Comandos->Disponible(QStringLiteral("actCambioPrecios")));
    // A panel that fails to prepare leaves the screen usable: the sale goes on without its buttons.
    if (Enlaces.PrepararPanelPersonalizable) {
      try {
        Enlaces.PrepararPanelPersonalizable(primera);
      } catch (...) {
      }
    }
    // The servers start once, on the first reset.
    if (primera && Enlaces.IniciarServidores) Enlaces.IniciarServidores();
    Venta.BroadcastCustomerDisplay(QStringLiteral("Limpiar Form"));
  } catch (const std::exception& e) {
    const QString texto = QStringLiteral("Error al ejecutar limpiar form: ") + QString::fromUtf8(e.what());
    EscribirLog(texto);
    MensajeModal(QStringLiteral("Error"), texto, TTipoMensaje::Error);
  }
}

// --- The charge caption, the table, the line events ----------------------------------------------------

void TPantallaVenta::ActualizarCaptionGrabar() {
  if (QAction* a = Accion(QStringLiteral("actMainGrabar"))) a->setText(CaptionGrabar(HacerPedidosEnLAN));
  const QColor verde((kColorFacturadorLAN >> 16) & 0xFF, (kColorFacturadorLAN >> 8) & 0xFF, kColorFacturadorLAN & 0xFF);
  QPalette p = pnlFacturador->palette();
  if (HacerPedidosEnLAN) {
    p.setColor(QPalette::Window, verde);
    pnlFacturador->setPalette(p);
    pnlFacturador->setProperty("ColorLAN", true);
  } else if (pnlFacturador->property("ColorLAN").toBool()) {
    pnlFacturador->setProperty("ColorLAN", false);
    p.setColor(QPalette::Window, ObtenerTema().ColorFondo);
    pnlFacturador->setPalette(p);
    if (Enlaces.AplicarTema) Enlaces.AplicarTema();
  }
}

void TPantallaVenta::SeleccionarVendedorDeMesa() {
  const QString archivo = ArchivoAsignarMesas();
  if (!QFile::exists(archivo)) return;
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) throw Excepcion(QStringLiteral("No se pudo leer ") + archivo);
  const QByteArray texto = f.readAll();
  TMemTable& V = Venta.Vendedores;
  if (!V.Active() || V.IsEmpty()) return;
  const QString anterior = V.FieldByName(QStringLiteral("id")).AsString();
  QStringList ids;
  for (int i = 0; i < V.RecordCount(); ++i) ids << V.ValorEnFila(i, V.IndiceCampo(QStringLiteral("id"))).toString();
  const std::optional<QString> mesero = VendedorDeMesa(texto, ids, Venta.NumeroMesaActual);
  (void)V.Locate(QStringLiteral("id"), mesero ? *mesero : anterior);
}

void TPantallaVenta::PintarBotonMesa() {
  auto* b = qobject_cast<TColorSpeedButton*>(sbMesa);
  if (!b) return;
  const int estado = Enlaces.EstadoPedidoMesa ? Enlaces.EstadoPedidoMesa(Venta.NumeroMesaActual) : 0;
  const TMostrovaTheme& tema = ObtenerTema();
  switch (AspectoBotonMesa(estado, Venta.TotalVenta.ADouble())) {
    case TAspectoMesa::Libre:
      b->StateNormal.Color = tema.ColorFondoEtiqueta;
      b->ColorTexto = tema.ColorTexto;
      break;
    case TAspectoMesa::Ocupada:
      b->StateNormal.Color = tema.ColorAcento;
      b->ColorTexto = ColorFuenteModo.isValid() ? QColor(Qt::white) : QColor(Qt::white);
      break;
    case TAspectoMesa::PideCuenta:
      b->StateNormal.Color = QColor(0xE5, 0x39, 0x35);
      b->ColorTexto = Qt::white;
      break;
  }
  b->setText(Venta.NumeroMesaActual > 0 ? QStringLiteral("Mesa ") + QString::number(Venta.NumeroMesaActual)
                                        : QStringLiteral("Mostrador (F9)"));
  b->update();
}

void TPantallaVenta::RengVentasOnChangeQuantity(TRengVentas&) {
  if (!Venta.AplicandoPromociones) Venta.AplicarPromociones();
}

void TPantallaVenta::RengVentasOnChangePrice(TRengVentas&) {
  if (!Venta.AplicandoPromociones) Venta.AplicarPromociones();
}
