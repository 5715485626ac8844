// The customer of the sale on the sale screen: the search and the pick, the customer header, new
// and edit, the affiliate, the one-sale name and address, and the handler that follows the
// customers table's cursor.
#include "app/umain_venta.h"

#include "kit/iconos.h"
#include "platform/memtable.h"

#include <QComboBox>

#include "dialogs/unuevocliente.h"
#include "kit/MostrovaTheme.h"
#include "kit/uinputquery.h"
#include "app/ucomandos.h"
#include "app/umain_venta_modelo.h"
#include "data/globales.h"
#include "data/globales_clienteventa.h"
#include "data/globales_fiscal.h"
#include "data/globales_utilidades.h"
#include "data/ui/globales_ui.h"
#include "records/giftcards.h"
#include "sale/uclienteventa.h"
#include "settings/udatosempresa.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <cmath>

namespace {

// A colour text as the kit's colour settings hold them: a CSS name or "#rrggbb", the original
// platform's "$00BBGGRR" and its "clRed"-style names.
QColor ColorDeTexto(const QString& Texto) {
  // Surrounding spaces are dropped first, so the prefix tests see the real first character. A text
  // that can't be read gives an invalid QColor, which RolClientes paints as white.
  QString t = Texto.trimmed();
  if (t.startsWith(QLatin1Char('$'))) {
    bool ok = false;
    // The lowest byte is red and the third is blue, the reverse of "#rrggbb": "$000080FF" gives
    // red 255, green 128, blue 0. The top byte is ignored.
    const uint v = t.mid(1).toUInt(&ok, 16);
    return ok ? QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)) : QColor();
  }
  // "clRed" becomes "Red", which Qt looks up as a colour name without regard to case.
  if (t.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) t = t.mid(2);
  return QColor::fromString(t);
}

}  // namespace

// --- The search --------------------------------------------------------------------------------------

void TPantallaVenta::actMainCambiarClienteExecute() {
  // Pressed again while the customer list is already open, the command goes on to the affiliate
  // identification, if that action is enabled. The panels' visibility is the only record of
  // "already open".
  QAction* dni = Accion(QStringLiteral("actClienteDNI"));
  if (pnlDetalleProductos->isHidden() && pnlListClientes->isVisible() && dni && dni->isEnabled()) {
    dni->trigger();
    return;
  }
  pnlDetalleProductos->hide();
  pnlFacturador->hide();
  pnlListProductos->hide();
  pnlListClientes->show();
  // A search text still in the box keeps its own filter. With the box empty the list goes back to
  // the active customers, which edtClienteChange does not do because it returns on an empty text.
  if (edtCliente->text().isEmpty() && Venta.Clientes.Active()) {
    Venta.Clientes.SetFilter(FiltroClientesActivos());
    Venta.Clientes.SetFiltered(true);
  }
  OrdenarColumnasClientes();  // the first column, 10 pixels wide, only shows the colour
  // Runs after the columns are ordered, because it selects the cell in the second column as shown.
  SincronizarGrillaClientes();
  edtCliente->setFocus(Qt::OtherFocusReason);
}

// Narrows the customers to those matching the text and puts the cursor on the first match, whose
// id is kept in idClienteBuscado (empty when nothing matches). The trade name is searched only if
// the table has that column.
void TPantallaVenta::edtClienteChange(const QString& Texto) {
  TMemTable& C = Venta.Clientes;
  if (Texto.isEmpty() || !C.Active()) return;
  try {
    C.SetFilter(FiltroClientes(Texto, C.IndiceCampo(QStringLiteral("sNombreFantasia")) >= 0));
    C.SetFiltered(true);
    C.First();
    Venta.idClienteBuscado = C.IsEmpty() ? QString() : C.FieldByName(QStringLiteral("id")).AsString();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("edtClienteChange: ") + QString::fromUtf8(e.what()));
  }
  SincronizarGrillaClientes();
}

// Makes the grid's selection follow the table's cursor. RecNo counts from 0 and serves directly as
// the model's row; a negative one means there is no row to select. Visual column 1 is used because
// column 0 is only the colour strip.
void TPantallaVenta::SincronizarGrillaClientes() {
  const int fila = Venta.Clientes.RecNo();
  if (fila < 0) return;
  const QModelIndex i = m_modeloClientes->index(fila, ClienteGrid->horizontalHeader()->logicalIndex(1));
  ClienteGrid->setCurrentIndex(i);
  ClienteGrid->scrollTo(i);
}

// Returns true for a key dealt with here and false for one left to the widget that has the focus.
bool TPantallaVenta::TeclaEnCliente(QKeyEvent* k) {
  TMemTable& C = Venta.Clientes;
  const bool enGrilla = ClienteGrid->hasFocus();
  switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The grid's selected row may differ from the table's cursor, and the pick reads the cursor,
      // so the cursor is moved to the row first. From the search box the cursor is already the
      // choice.
      if (enGrilla && ClienteGrid->currentIndex().isValid()) C.MoverA(ClienteGrid->currentIndex().row());
      if (C.Active() && !C.IsEmpty()) ClienteGridDblClick();
      return true;
    case Qt::Key_Escape:
      if (enGrilla) return false;
      EscapeClientes();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // The grid moves its own selection; here the arrows serve the search box, so the operator
      // can type and choose without leaving it.
      if (enGrilla || !pnlListClientes->isVisible() || !C.Active() || C.IsEmpty()) return false;
      // The bounds keep the cursor on a real row: with 5 customers, Down stops at row 4 and Up at
      // row 0.
      if (k->key() == Qt::Key_Down && C.RecNo() < C.RecordCount() - 1) C.Next();
      else if (k->key() == Qt::Key_Up && C.RecNo() > 0) C.Prior();
      SincronizarGrillaClientes();
      return true;
    default:
      return false;
  }
}

// Undoes the panel change of actMainCambiarClienteExecute without picking anybody. The affiliate
// identification closes the list through it too.
void TPantallaVenta::EscapeClientes() {
  pnlListClientes->hide();
  pnlDetalleProductos->show();
  pnlFacturador->show();
  EnfocarBuscador();
}

// Takes the customer under the table's cursor, not the grid's row, as the sale's customer; Enter
// in TeclaEnCliente ends here as well. An empty table or a row without id changes nothing.
void TPantallaVenta::ClienteGridDblClick() {
  TMemTable& C = Venta.Clientes;
  if (!C.Active() || C.IsEmpty()) return;
  try {
    const QString id = C.FieldByName(QStringLiteral("id")).AsString();
    if (id.isEmpty()) return;
    // Set before the header is drawn, so that whatever MostrarDatosCliente asks of the sale
    // already finds the new id.
    Venta.idClienteVenta = id;
    pnlListClientes->hide();
    pnlDetalleProductos->show();
    pnlFacturador->show();
    MostrarDatosCliente();
    {
      // The box is emptied without sending its change signals; the table's filter is not touched
      // here.
      const QSignalBlocker bloqueo(edtCliente);
      edtCliente->clear();
    }
    EnfocarBuscador();
  } catch (...) {
    // A failure while picking leaves the sale as the pick left it.
  }
  // Stands outside the try, so it is reached even after a pick that failed. A table order needs
  // tables in use and a current table above 0; a delivery order needs its id.
  if (iCantidadDeMesas > 0 && Venta.NumeroMesaActual > 0) Mostrador.Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
  if (!Venta.idPedidoDelivery.isEmpty()) Mostrador.Pedidos().CrearPedidoDelivery(0, 0, 0, 0);
}

void TPantallaVenta::UbicarCliente(const QString& Campo, const QString& Valor) {
  TMemTable& C = Venta.Clientes;
  if (!C.Active() || Campo.isEmpty()) return;
  // The filter is switched off first, or a customer outside the last search would not be found. It
  // stays off afterwards, and a value that matches nobody is ignored.
  C.SetFiltered(false);
  (void)C.Locate(Campo, Valor);
}

// --- The header ----------------------------------------------------------------------------------

void TPantallaVenta::MostrarDatosCliente(const QString& Nombre) {
  TMemTable& C = Venta.Clientes;
  // A customer without data leaves an empty header, not the previous customer's.
  for (QLabel* l : {lblClienteRazonSocial, lblClienteCUIT, lblClienteDireccion, lblClienteListaPrecio}) l->clear();
  // Without a customer only the labels change: the names for the documents, the price list and the
  // sale's condition stay as they were.
  if (!C.Active() || C.IsEmpty()) return;
  // The names the documents print come from the customer now shown; the one-sale name and address
  // typed for the previous customer do not carry over.
  const TEncabezadoCliente e = EncabezadoCliente(C, Nombre, Venta.NombreAfiliado, Venta.DNIAfiliado);
  NombreClienteVenta = e.Nombre;
  DomicilioClienteVenta = e.Domicilio;
  TelefonoClienteVenta = e.Telefono;
  if (!e.Documento.isEmpty()) DocumentoClienteVenta = e.Documento;
  Venta.NombreClienteUnaVenta.clear();
  Venta.DomicilioClienteUnaVenta.clear();
  lblClienteRazonSocial->setText(e.RazonSocial);
  lblClienteCUIT->setText(e.CUIT);
  lblClienteDireccion->setText(e.Direccion);
  // A credit customer changes the sale's condition.
  Venta.VentaACredito = e.Credito;
  Venta.MostrarCondicionDeVenta();
  // The price list follows the customer only while the sale is empty.
  if (Venta.Renglones().empty()) {
    // A failure while reading or choosing the list falls back to list 1, so the rest of the header
    // is still filled in.
    try {
      iListaDePreciosActual = ElegirListaDePrecios(iListaDePreciosPredeterminada, ListaDePreciosCliente(C),
                                                   iCantidadListasDePrecios, bClienteSobrescribePreciosDeSucursal);
    } catch (...) {
      iListaDePreciosActual = 1;
    }
  }
  // Runs even when the sale has lines and the list was left alone.
  Venta.CambiaLista();
  // Without sellers there is nobody to choose: the seller controls go.
  const bool vendedores = Venta.Vendedores.Active() && !Venta.Vendedores.IsEmpty();
  if (QAction* a = Accion(QStringLiteral("actMainVendedor"))) a->setEnabled(vendedores);
  if (vendedores) Venta.CambioVendedor();
  for (QWidget* w : {static_cast<QWidget*>(lblVendedor), static_cast<QWidget*>(sbVendedor),
                     static_cast<QWidget*>(sbClienteVendedor)})
    w->setVisible(vendedores);
  // Net and taxes apart only when customer and company are both registered; the discounts line
  // only when there is something off.
  const bool inscriptos = EsResponsableInscripto(Venta.CondicionIVACliente()) && EsResponsableInscripto(sCondicionIVA);
  pnlTotalNeto->setVisible(inscriptos);
  pnlTotalImpuestos->setVisible(inscriptos);
  // Tested on the sum of discounts and promotions, so either one alone is enough to show the line.
  const bool descuentos = !(Venta.TotalDescuentos + Venta.TotalPromociones).EsCero();
  lblDescuentos->setVisible(descuentos);
  lblDescuentosDesc->setVisible(descuentos);
  if (!Venta.Renglones().empty()) {
    lblDescuentos->setText(Venta.ObtenerLabelDescuentos());
    if (Mostrador.Ganchos.MostrarPromociones) Mostrador.Ganchos.MostrarPromociones();
  }
  // Loyalty points and gift cards only with loyalty in use (a gift card also needs a customer
  // who takes part).
  if (QAction* a = Accion(QStringLiteral("actCanjearPuntos")))
    a->setEnabled(bUsarFidelizacion && Marco.Comandos->Disponible(QStringLiteral("actCanjearPuntos")));
  if (QAction* a = Accion(QStringLiteral("actCodigoGiftCard")))
    a->setEnabled(bUsarFidelizacion && ClienteFideliza(C) && Marco.Comandos->Disponible(QStringLiteral("actCodigoGiftCard")));
}

// --- New, edit, affiliate --------------------------------------------------------------------------

void TPantallaVenta::actMainNuevoClienteExecute() {
  (void)NuevoCliente(Venta.Clientes, Marco.Ventana);  // either way the current customer shows
  MostrarDatosCliente();
  EnfocarBuscador();
}

void TPantallaVenta::sbEditClientClick() {
  TMemTable& C = Venta.Clientes;
  // A row without id is not a stored customer that could be edited.
  if (!C.Active() || C.IsEmpty() || C.FieldByName(QStringLiteral("id")).AsString().isEmpty()) return;
  if (EsClientePredeterminado(C)) {
    MensajeModal(QStringLiteral("Error"), QStringLiteral("No se pueden editar los clientes predeterminados."),
                 TTipoMensaje::Error);
  } else {
    (void)EditarCliente(C, Marco.Ventana);
  }
  const QSignalBlocker bloqueo(edtCliente);
  edtCliente->clear();
}

// Keeps the affiliate dialog and ties the command to it. An empty function takes the command's
// handler away again. The test reads the member, because Dialogo has already been moved from.
void TPantallaVenta::EstablecerPromocionAfiliados(decltype(TEnlacesVenta::PromocionAfiliados) Dialogo) {
  Enlaces.PromocionAfiliados = std::move(Dialogo);
  if (TComandosPrincipales* c = Marco.Comandos) {
    if (Enlaces.PromocionAfiliados)
      c->InstalarManejador(QStringLiteral("actClienteDNI"), [this] { actClienteDNIExecute(); });
    else
      c->InstalarManejador(QStringLiteral("actClienteDNI"), {});
  }
}

void TPantallaVenta::actClienteDNIExecute() {
  if (!Enlaces.PromocionAfiliados) {
    EscribirLog(QStringLiteral("actClienteDNI: la identificación de afiliados no está disponible"));
    return;
  }
  QString dni, nombre, codigo;
  // The dialog fills the three texts; if it returns false, the sale keeps the affiliate it had.
  if (!Enlaces.PromocionAfiliados(Venta.Clientes, dni, nombre, codigo)) return;
  // Stored before MostrarDatosCliente, which builds the header with the affiliate's name and DNI.
  Venta.DNIAfiliado = dni;
  Venta.NombreAfiliado = nombre;
  Venta.CodigoAfiliado = codigo;
  // The customer is the one under the cursor once the dialog has closed.
  if (Venta.Clientes.Active() && !Venta.Clientes.IsEmpty())
    Venta.idClienteVenta = Venta.Clientes.FieldByName(QStringLiteral("id")).AsString();
  EscapeClientes();
  MostrarDatosCliente();
}

// --- One-sale name and address -----------------------------------------------------------------------

void TPantallaVenta::lblClienteRazonSocialClick() {
  TMemTable& C = Venta.Clientes;
  if (!C.Active() || C.IsEmpty()) return;
  const QString propio = C.FieldByName(QStringLiteral("sRazonSocial")).AsString();
  QString texto = propio;
  if (!IngresarTexto(QStringLiteral("Cliente"), QStringLiteral("Ingresa el nombre"), texto)) return;
  const QString codigo = C.FieldByName(QStringLiteral("sCodCliente")).AsString();
  // A blank answer returns to the customer's own name and clears the one-sale name. Typing "Mesa
  // 4" puts it in both, and with code 12 the label reads "12 / Mesa 4". Trimming is only for the
  // blank test; the text is kept as typed.
  NombreClienteVenta = texto.trimmed().isEmpty() ? propio : texto;
  Venta.NombreClienteUnaVenta = texto.trimmed().isEmpty() ? QString() : texto;
  lblClienteRazonSocial->setText(codigo + QStringLiteral(" / ") + NombreClienteVenta);
  if (iCantidadDeMesas > 0 && Venta.NumeroMesaActual > 0) Mostrador.Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
}

void TPantallaVenta::lblClienteDireccionClick() {
  TMemTable& C = Venta.Clientes;
  if (!C.Active() || C.IsEmpty()) return;
  const QString propio = C.FieldByName(QStringLiteral("sDomicilio")).AsString();
  QString texto = propio;
  if (!IngresarTexto(QStringLiteral("Cliente"), QStringLiteral("Ingresa el domicilio"), texto)) return;
  // Same rule as for the name: blank restores the stored address and clears the one-sale one.
  DomicilioClienteVenta = texto.trimmed().isEmpty() ? propio : texto;
  Venta.DomicilioClienteUnaVenta = texto.trimmed().isEmpty() ? QString() : texto;
  lblClienteDireccion->setText(DomicilioClienteVenta);
  if (iCantidadDeMesas > 0 && Venta.NumeroMesaActual > 0) Mostrador.Pedidos().CrearPedidoDeMesa(Venta.NumeroMesaActual, 4);
}

// --- Following the cursor ------------------------------------------------------------------------------

void TPantallaVenta::DSClientesDataChange() {
  // Before the sale is initialised a change is dropped for good; while suspended it is noted and
  // handled on reconnecting.
  if (!Venta.Inicializado) return;
  if (m_clientesSuspendido) {
    m_clientesCambiaron = true;
    return;
  }
  // The handler's own reads of Clientes (a locate by the sale's customer) must not run it again.
  if (m_enDSClientes) return;
  m_enDSClientes = true;
  try {
    // A gift card applied to the sale does not outlive a change of customer.
    Venta.GiftCardAplicada.reset();
    MostrarDatosCliente();
    // The lines get their percentages, and the totals are summed, before the promotions are
    // applied.
    AplicarCoeficienteDGRCliente();
    Venta.AplicarPromociones();
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("DSClientesDataChange: ") + QString::fromUtf8(e.what()));
  }
  m_enDSClientes = false;
}

// The suspension is a flag, not a count: one ReconectarEventoClientes ends it however many times
// this was called.
void TPantallaVenta::DesconectarEventoClientes() { m_clientesSuspendido = true; }

void TPantallaVenta::ReconectarEventoClientes() {
  m_clientesSuspendido = false;
  // Many changes while suspended end in a single run, for the customer then current. The mark is
  // lowered before the call.
  if (m_clientesCambiaron) {
    m_clientesCambiaron = false;
    DSClientesDataChange();
  }
}

// Gives each line its product's rPorcDGR times the customer's coefficient: 3 with a coefficient of
// 0.5 gives 1.5. It starts from the product's percentage, not the line's, so running it again does
// not compound.
void TPantallaVenta::AplicarCoeficienteDGRCliente() {
  TMemTable& R = Venta.tblRenglones;
  TMemTable& P = Venta.Productos;
  TMemTable& C = Venta.Clientes;
  // A customers table without the coefficient keeps the products' own percentages.
  double coeficiente = 1;
  if (C.Active() && !C.IsEmpty() && C.IndiceCampo(QStringLiteral("rCoeficienteDGR")) >= 0)
    coeficiente = C.FieldByName(QStringLiteral("rCoeficienteDGR")).AsFloat();
  if (!R.Active() || !P.Active()) return;
  R.DisableControls();
  P.DisableControls();
  // Its destructor turns the controls of both tables back on and then sums the totals, on a normal
  // end and on an exception alike. It is declared after the early return, which therefore leaves
  // the totals alone.
  struct TRestaurar {
    TPantallaVenta* p;
    ~TRestaurar() {
      p->Venta.tblRenglones.EnableControls();
      p->Venta.Productos.EnableControls();
      p->Venta.CalcularTotales();
    }
  } restaurar{this};
  // Locate moves the products' cursor for each line; the position is put back after the loop,
  // unless there was none.
  const int posicionProducto = P.RecNo();
  for (R.First(); !R.Eof(); R.Next()) {
    TRengVentas* r = Venta.RenglonDeFila(R);
    // A line with no object behind it, or whose product isn't found, keeps the percentage it had.
    if (!r || !P.Locate(QStringLiteral("id"), r->idProducto)) continue;
    const Currency dgr = Currency::DesdeDouble(P.FieldByName(QStringLiteral("rPorcDGR")).AsFloat() * coeficiente,
                                               TRedondeo::MitadLejosDeCero);
    r->SetrPorcDGR(dgr);
    r->Refrescar();
  }
  if (posicionProducto >= 0) P.MoverA(posicionProducto);
}

// The colours of the customer list: the selected row contrasts with the theme's colour; the first
// column shows the customer's colour.
QVariant TPantallaVenta::RolClientes(int Fila, int Columna, int Rol) {
  TMemTable& C = Venta.Clientes;
  // Columna is the model's number, while the colour strip is whichever column is shown first, so
  // the tests use the visual position.
  const int visual = ClienteGrid->horizontalHeader()->visualIndex(Columna);
  const bool seleccionada = ClienteGrid->currentIndex().row() == Fila;
  const TMostrovaTheme& tema = ObtenerTema();
  if (Rol == Qt::ForegroundRole && seleccionada) return ColorFuenteContraste(tema.ColorAcento);
  // The strip is left out, so the customer's colour still shows on the selected row.
  if (Rol == Qt::BackgroundRole && seleccionada && visual != 0) return tema.ColorAcento;
  if (Rol == Qt::BackgroundRole && visual == 0) {
    const int columna = C.IndiceCampo(QStringLiteral("sColor"));
    // Read by row number, since the row being painted need not be the cursor's.
    const QString texto = columna >= 0 ? C.ValorEnFila(Fila, columna).toString() : QString();
    const QColor c = ColorDeTexto(texto);
    // A missing column, an empty text and an unreadable colour all give white.
    return texto.isEmpty() || !c.isValid() ? QColor(Qt::white) : c;
  }
  // An empty value leaves the view its default for that role.
  return {};
}
