// The sale screen's controls, their layout and their wiring to the sale, the counter and the
// command set.
#include "app/umain_venta.h"

#include "platform/memtable.h"

#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/ThemeButton.h"
#include "kit/iconos.h"
#include "app/ucomandos.h"
#include "app/uinterfaz_operador.h"
#include "app/umain_venta_modelo.h"
#include "checkout/ui/ucobrar.h"
#include "orders/ui/ubarramesas.h"
#include "platform/ui/modelodataset.h"
#include "sale/promotions/umotorpromociones.h"
#include "sale/ui/upanelrenglonventa.h"
#include "sale/ui/upilarenglones.h"
#include "settings/uproveedorespago.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The object name is what findChild lookups and style sheet selectors match on, so the text passed
// in Nombre is part of the screen's contract. The parent owns the label; callers keep a plain
// pointer and do not delete it.
QLabel* Etiqueta(const char* Nombre, const QString& Texto, QWidget* padre) {
  auto* l = new QLabel(Texto, padre);
  l->setObjectName(QString::fromLatin1(Nombre));
  return l;
}

// A bare named widget with no layout of its own: a caller that wants children arranged has to give
// it one. The parent owns it, as with Etiqueta.
QWidget* Panel(const char* Nombre, QWidget* padre) {
  auto* w = new QWidget(padre);
  w->setObjectName(QString::fromLatin1(Nombre));
  return w;
}

// Scales from the widget's present font, so a second scaling multiplies the first. With 10 points
// and Factor 1.15 the result is 11.5. pointSizeF is -1 for a font sized in pixels; the size is
// then left alone and only the weight changes.
void Negrita(QWidget* w, double Factor = 1.0) {
  QFont f = w->font();
  f.setBold(true);
  if (Factor != 1.0 && f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * Factor);
  w->setFont(f);
}

// The icons of the customer header: person, id card, place, payment, price tag, badge.
const char* const kIconosEncabezado[] = {
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M12 12c2.2 0 4-1.8 4-4s-1.8-4-4-4-4 "
    "1.8-4 4 1.8 4 4 4zm0 2c-2.7 0-8 1.3-8 4v2h16v-2c0-2.7-5.3-4-8-4z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M20 4H4c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 "
    "2h16c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zM8 8a2 2 0 1 1 0 4 2 2 0 0 1 0-4zm4 8H4v-1c0-1.3 2.7-2 4-2s4 .7 4 2v1zm8-3h-6v-2h6v2zm0-4h-6V7h6v2z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M12 2C8.1 2 5 5.1 5 9c0 5.2 7 13 7 "
    "13s7-7.8 7-13c0-3.9-3.1-7-7-7zm0 9.5A2.5 2.5 0 1 1 12 6.5a2.5 2.5 0 0 1 0 5z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M20 4H4c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 "
    "2h16c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 14H4v-6h16v6zm0-10H4V6h16v2z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M21.4 11.6l-9-9C12.1 2.2 11.6 2 11 "
    "2H4c-1.1 0-2 .9-2 2v7c0 .6.2 1.1.6 1.4l9 9c.4.4.9.6 1.4.6s1-.2 1.4-.6l7-7c.4-.4.6-.9.6-1.4s-.2-1-.6-1.4zM5.5 7A1.5 1.5 0 1 1 "
    "7 5.5 1.5 1.5 0 0 1 5.5 7z\"/></svg>",
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><path fill=\"#000000\" d=\"M12 1 3 5v6c0 5.5 3.8 10.7 9 12 "
    "5.2-1.3 9-6.5 9-12V5l-9-4zm0 6a3 3 0 1 1 0 6 3 3 0 0 1 0-6zm5.1 10.3c-1.3 1.6-3.1 2.8-5.1 3.4-2-.6-3.8-1.8-5.1-3.4.1-1.8 3.4-2.8 "
    "5.1-2.8s5 1 5.1 2.8z\"/></svg>",
};

}  // namespace

// The order of the body matters. Construir creates the controls, Conectar ties them to the sale,
// the counter and the promotion engine, and InstalarComandos hands panels and callbacks to the
// command set, so neither can run before the first. The sale and the counter receive the screen as
// their view last, when there is no half-built control left for them to paint. AMotor may be null,
// and so may the command set of the frame; the code tests both before using them.
TPantallaVenta::TPantallaVenta(const TMarcoVenta& AMarco, TVentaEnCurso& AVenta, TMostradorVenta& AMostrador,
                               TMotorPromociones* AMotor, QObject* parent)
    : QObject(parent), Marco(AMarco), Venta(AVenta), Mostrador(AMostrador), Motor(AMotor) {
  setObjectName(QStringLiteral("PantallaVenta"));
  Construir();
  Conectar();
  InstalarComandos();
  Venta.EstablecerVista(this);
  Mostrador.EstablecerVista(this);
}

// Detaches the screen from objects that live on after it. Venta and Mostrador are used here, so
// both must outlive the screen.
TPantallaVenta::~TPantallaVenta() {
  // The line panels hold their lines: they go first, while the lines still exist.
  qDeleteAll(m_paneles);
  // qDeleteAll frees the panels but leaves their pointers in the container. Emptying it keeps the
  // calls that follow from meeting a deleted panel.
  m_paneles.clear();
  // The observer calls DSClientesDataChange on this object, so it must be gone before the next
  // move of the customers' cursor. A zero value means that Conectar never registered one.
  if (m_observadorClientes) Venta.Clientes.QuitarObservadorCursor(m_observadorClientes);
  Venta.EstablecerVista(nullptr);
  Mostrador.EstablecerVista(nullptr);
  // Most of these hooks are lambdas that captured this in Conectar, and the counter would call
  // into a destroyed screen if they stayed. A hook added to Mostrador.Ganchos there needs its
  // matching line here.
  Mostrador.Ganchos.RengVentasOnChangeQuantity = nullptr;
  Mostrador.Ganchos.RengVentasOnChangePrice = nullptr;
  Mostrador.Ganchos.PintarBotonMesa = nullptr;
  Mostrador.Ganchos.RengVentasOnDblClick = nullptr;
  Mostrador.Ganchos.RengVentasOnClickSeccion = nullptr;
  Mostrador.Ganchos.RepintarMesaActualDiferido = nullptr;
  Mostrador.Ganchos.MostrarPromociones = nullptr;
  Mostrador.Ganchos.LimpiarPanelPromocion = nullptr;
  Mostrador.Ganchos.TotalEnCobro = nullptr;
}

// Gives null when the frame has no command set. ConstruirBottom already asks for actions through
// it, so the set's actions have to exist before the screen is constructed, earlier than the
// handlers that InstalarComandos adds.
QAction* TPantallaVenta::Accion(const QString& Nombre) const {
  return Marco.Comandos ? Marco.Comandos->Accion(Nombre) : nullptr;
}

// --- Layout --------------------------------------------------------------------------------------

void TPantallaVenta::Construir() {
  // ConstruirProductos must precede ConstruirClientes, because it creates the layout of pnlVenta
  // that the customer list is added to. ConstruirTotales and ConstruirBottom both append to the
  // left column, so their order here is what puts the totals above the command buttons.
  ConstruirFacturador();
  ConstruirProductos();
  ConstruirClientes();
  ConstruirTotales();
  ConstruirBottom();
  ConstruirPromociones();
}

void TPantallaVenta::ConstruirFacturador() {
  // The frame must already have given pnlLeftClient a QVBoxLayout: the cast yields null for
  // another kind of layout, and the inserts further down depend on it.
  auto* izquierda = qobject_cast<QVBoxLayout*>(Marco.pnlLeftClient->layout());
  pnlFacturador = Panel("pnlFacturador", Marco.pnlLeftClient);
  pnlFacturador->setAutoFillBackground(true);
  auto* raiz = new QVBoxLayout(pnlFacturador);
  raiz->setContentsMargins(8, 2, 8, 2);
  raiz->setSpacing(1);
  auto* arriba = new QHBoxLayout();
  lblFactura = Etiqueta("lblFactura", QStringLiteral("Emitir Factura a:"), pnlFacturador);
  arriba->addWidget(lblFactura);
  arriba->addStretch(1);
  // Adds the buttons to the top row from left to right in the order of the calls, after the
  // stretch that pushes them to the right edge. NoFocus keeps a click from taking the keyboard
  // away from the field being typed in, such as the product search.
  auto boton = [&](const char* Nombre, const QString& Texto) {
    auto* b = new TRoundedColorSpeedButton(pnlFacturador);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setText(Texto);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(28);
    arriba->addWidget(b);
    return b;
  };
  sbCambiarCliente = boton("sbCambiarCliente", QStringLiteral("BUSCAR CLIENTE"));
  sbNuevoCliente = boton("sbNuevoCliente", QStringLiteral("NUEVO CLIENTE (F3)"));
  sbEditClient = boton("sbEditClient", QStringLiteral("EDITAR"));
  sbDNICliente = boton("sbDNICliente", QStringLiteral("DNI"));
  sbSaldoCliente = boton("sbSaldoCliente", QStringLiteral("Extracto"));
  sbListaPrecios = new QComboBox(pnlFacturador);
  sbListaPrecios->setObjectName(QStringLiteral("sbListaPrecios"));
  sbListaPrecios->setFocusPolicy(Qt::NoFocus);
  arriba->addWidget(sbListaPrecios);
  sbMesa = boton("sbMesa", QStringLiteral("Mostrador (F9)"));
  raiz->addLayout(arriba);

  // Builds one icon and label pair and stores both through the reference parameters, so the
  // members are set by the call itself. Imagen is an index into kIconosEncabezado and must stay
  // within 0 to 5. A QLabel has no clicked signal, so the event filter is what lets eventFilter
  // treat a mouse release on the text as a click. The stretch goes to the label, while the icon
  // keeps its 18 by 18.
  auto fila = [&](TImagenSVG*& Icono, const char* NombreIcono, int Imagen, QLabel*& l, const char* Nombre,
                  QHBoxLayout* Destino, int Estirar) {
    Icono = new TImagenSVG(pnlFacturador);
    Icono->setObjectName(QString::fromLatin1(NombreIcono));
    Icono->setFixedSize(18, 18);
    Icono->AsignarSVG(QString::fromLatin1(kIconosEncabezado[Imagen]));
    l = Etiqueta(Nombre, QString(), pnlFacturador);
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(this);
    Destino->addWidget(Icono);
    Destino->addWidget(l, Estirar);
  };
  auto* renglon1 = new QHBoxLayout();
  fila(sbClienteRazonSocial, "sbClienteRazonSocial", 0, lblClienteRazonSocial, "lblClienteRazonSocial", renglon1, 3);
  Negrita(lblClienteRazonSocial, 1.15);
  fila(sbClienteCUIT, "sbClienteCUIT", 1, lblClienteCUIT, "lblClienteCUIT", renglon1, 2);
  raiz->addLayout(renglon1);
  auto* renglon2 = new QHBoxLayout();
  fila(sbClienteDireccion, "sbClienteDireccion", 2, lblClienteDireccion, "lblClienteDireccion", renglon2, 3);
  fila(sbCondPago, "sbCondPago", 3, lblClienteCondVenta, "lblClienteCondVenta", renglon2, 1);
  fila(sbListaDePrecio, "sbListaDePrecio", 4, lblClienteListaPrecio, "lblClienteListaPrecio", renglon2, 1);
  fila(sbClienteVendedor, "sbClienteVendedor", 5, lblVendedor, "lblVendedor", renglon2, 1);
  sbVendedor = new QComboBox(pnlFacturador);
  sbVendedor->setObjectName(QStringLiteral("sbVendedor"));
  sbVendedor->setFocusPolicy(Qt::NoFocus);
  renglon2->addWidget(sbVendedor);
  raiz->addLayout(renglon2);
  // Places the header right under pnlCliente. With pnlCliente at index 0 the header goes to 1; the
  // tables bar, inserted later at the header's own index, takes 1 and pushes the header to 2. Were
  // pnlCliente not in the layout, indexOf would give -1 and the header would go to the top.
  izquierda->insertWidget(izquierda->indexOf(Marco.pnlCliente) + 1, pnlFacturador);

  // The table panels of the sale screen come with their own work: hidden until then.
  sbCambioDeMesa = Panel("sbCambioDeMesa", pnlFacturador);
  sbComensales = Panel("sbComensales", pnlFacturador);
  vsBarraMesas = new TBarraMesas(Marco.pnlLeftClient);
  vsBarraMesas->setFixedHeight(10);
  izquierda->insertWidget(izquierda->indexOf(pnlFacturador), vsBarraMesas);
  // The cast gives the braced list a single element type: with a TBarraMesas pointer among QWidget
  // pointers the compiler could not deduce one.
  for (QWidget* w : {sbCambioDeMesa, sbComensales, static_cast<QWidget*>(vsBarraMesas)}) w->hide();
}

void TPantallaVenta::ConstruirProductos() {
  // A widget holds one layout at a time, so pnlPRDSup must arrive without any. The same holds for
  // pnlVenta, whose layout is also created in this method.
  auto* sup = new QHBoxLayout(Marco.pnlPRDSup);
  sup->setContentsMargins(0, 0, 0, 0);
  edtProducto = new QLineEdit(Marco.pnlPRDSup);
  edtProducto->setObjectName(QStringLiteral("edtProducto"));
  edtProducto->setPlaceholderText(QStringLiteral("Código, código de barras o nombre del producto"));
  edtProducto->setMinimumHeight(36);
  QFont f = edtProducto->font();
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 1.3);
  edtProducto->setFont(f);
  // The filter sees the keys before the line edit does, which lets TeclaEnBuscador turn Enter,
  // Escape and the arrows into commands of the search instead of editing keys.
  edtProducto->installEventFilter(this);
  sup->addWidget(edtProducto, 1);
  auto boton = [&](const char* Nombre, const QString& Texto) {
    auto* b = new TRoundedColorSpeedButton(Marco.pnlPRDSup);
    b->setObjectName(QString::fromLatin1(Nombre));
    b->setText(Texto);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(36);
    sup->addWidget(b);
    return b;
  };
  sbAgregarProducto = boton("sbAgregarProducto", QStringLiteral("Agregar Producto"));
  sbEditarProducto = boton("sbEditarProducto", QStringLiteral("Editar Producto"));
  // Enabled only once the catalogue's product editor is there (Enlaces.EditarProducto).
  sbEditarProducto->setEnabled(false);
  // The price check beside them: the window's handler of actConsultarPrecios.
  sbConsultarPrecios = boton("sbConsultarPrecios", QStringLiteral("Consultar Precios"));
  sbConsultarPrecios->setToolTip(QStringLiteral("Consultar Precios"));

  auto* venta = new QVBoxLayout(Marco.pnlVenta);
  venta->setContentsMargins(0, 0, 0, 0);
  venta->setSpacing(0);
  pnlDetalleProductos = Panel("pnlDetalleProductos", Marco.pnlVenta);
  // The lines list takes the panel's height but for the titles' row, which also counts the lines.
  auto* detalle = new QVBoxLayout(pnlDetalleProductos);
  detalle->setContentsMargins(0, 0, 0, 0);
  detalle->setSpacing(1);
  pnlTitulos = Panel("pnlTitulos", pnlDetalleProductos);
  auto* titulos = new QHBoxLayout(pnlTitulos);
  titulos->setContentsMargins(16, 0, 56, 0);
  titulos->addWidget(Etiqueta("lblTitProducto", QStringLiteral("Producto"), pnlTitulos));
  lblLineas = Etiqueta("lblLineas", QString(), pnlTitulos);
  titulos->addSpacing(12);
  // The line count takes all the spare width of the row, which pushes the quantity, price,
  // discount and total titles to the right.
  titulos->addWidget(lblLineas, 1);
  titulos->addWidget(Etiqueta("lblTitCantidad", QStringLiteral("Cantidad"), pnlTitulos));
  lblTitPrecioU = Etiqueta("lblTitPrecioU", QStringLiteral("Precio U."), pnlTitulos);
  titulos->addWidget(lblTitPrecioU);
  lblTitDescuento = Etiqueta("lblTitDescuento", QStringLiteral("Desc."), pnlTitulos);
  lblTitDescuento->hide();
  titulos->addWidget(lblTitDescuento);
  titulos->addWidget(Etiqueta("lblTitTotal", QStringLiteral("Total"), pnlTitulos));
  pnlTitulos->hide();
  detalle->addWidget(pnlTitulos);
  sbProductos = new QScrollArea(pnlDetalleProductos);
  sbProductos->setObjectName(QStringLiteral("sbProductos"));
  // The scroll area fits the content to the width of its viewport. With the horizontal bar
  // switched off, that is what makes the lines follow the width of the window.
  sbProductos->setWidgetResizable(true);
  sbProductos->setFrameShape(QFrame::NoFrame);
  sbProductos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* contenido = Panel("sbProductosContenido", sbProductos);
  contenido->setAutoFillBackground(true);
  // The list grows with its lines and scrolls: an add moves no other line, and the resize of the
  // list repaints only the room it gains.
  contenido->setAttribute(Qt::WA_StaticContents);
  m_lineas = new TPilaRenglones(contenido);
  m_lineas->setContentsMargins(4, 2, 4, 2);
  m_lineas->setSpacing(3);
  // Keeps the minimum size of the content equal to what its lines need. Once they need more height
  // than the viewport has, the content outgrows it and the list scrolls instead of squeezing the
  // lines.
  m_lineas->setSizeConstraint(QLayout::SetMinimumSize);
  sbProductos->setWidget(contenido);
  detalle->addWidget(sbProductos, 1);
  venta->addWidget(pnlDetalleProductos, 1);

  pnlListProductos = Panel("pnlListProductos", Marco.pnlVenta);
  auto* lista = new QVBoxLayout(pnlListProductos);
  lista->setContentsMargins(0, 4, 0, 0);
  ProductosGrid = new QTableView(pnlListProductos);
  ProductosGrid->setObjectName(QStringLiteral("ProductosGrid"));
  ProductosGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ProductosGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ProductosGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProductosGrid->verticalHeader()->hide();
  ProductosGrid->installEventFilter(this);
  lista->addWidget(ProductosGrid);
  // The lines, the product list and the customer list share pnlVenta with the same stretch. A
  // hidden widget takes no room in the layout, so the one left visible gets the full height; two
  // shown together would split it.
  pnlListProductos->hide();
  venta->addWidget(pnlListProductos, 1);
}

void TPantallaVenta::ConstruirClientes() {
  // The unchecked cast relies on ConstruirProductos having installed a QVBoxLayout here. Changing
  // the type of that layout means changing this line too.
  auto* venta = static_cast<QVBoxLayout*>(Marco.pnlVenta->layout());
  pnlListClientes = Panel("pnlListClientes", Marco.pnlVenta);
  auto* l = new QVBoxLayout(pnlListClientes);
  l->setContentsMargins(0, 4, 0, 0);
  edtCliente = new QLineEdit(pnlListClientes);
  edtCliente->setObjectName(QStringLiteral("edtCliente"));
  edtCliente->setPlaceholderText(QStringLiteral("Buscar cliente por nombre, domicilio, teléfono, CUIT, documento o código"));
  edtCliente->setMinimumHeight(36);
  edtCliente->installEventFilter(this);
  l->addWidget(edtCliente);
  ClienteGrid = new QTableView(pnlListClientes);
  ClienteGrid->setObjectName(QStringLiteral("ClienteGrid"));
  ClienteGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ClienteGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ClienteGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ClienteGrid->verticalHeader()->hide();
  // The search box and the grid share one key handler, TeclaEnCliente, so a key is treated there
  // whichever of the two has the focus.
  ClienteGrid->installEventFilter(this);
  l->addWidget(ClienteGrid, 1);
  pnlListClientes->hide();
  venta->addWidget(pnlListClientes, 1);
}

void TPantallaVenta::ConstruirTotales() {
  auto* izquierda = qobject_cast<QVBoxLayout*>(Marco.pnlLeftClient->layout());
  pnlTotales = Panel("pnlTotales", Marco.pnlLeftClient);
  auto* fila = new QHBoxLayout(pnlTotales);
  fila->setContentsMargins(0, 2, 0, 2);
  // Makes one box with its title over its amount and returns the three widgets through the
  // references. The box gets stretch 1 in the row, against the 2 of the grand total.
  auto total = [&](QWidget*& p, const char* Nombre, QLabel*& Titulo, const char* NombreTitulo, const QString& Texto,
                   QLabel*& Importe, const char* NombreImporte) {
    p = Panel(Nombre, pnlTotales);
    auto* v = new QVBoxLayout(p);
    // Title and amount set close, so a box that shows (promotions, net, taxes) is no taller than the
    // total beside it and takes no height from the lines list.
    v->setContentsMargins(8, 0, 8, 0);
    v->setSpacing(0);
    Titulo = Etiqueta(NombreTitulo, Texto, p);
    Importe = Etiqueta(NombreImporte, QStringLiteral("$0.00"), p);
    Importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Negrita(Importe, 1.3);
    v->addWidget(Titulo);
    v->addWidget(Importe);
    fila->addWidget(p, 1);
  };
  // Nothing needs the net and tax titles after this method, so they go to local pointers; the
  // labels themselves live on as children of their boxes.
  QLabel* tituloNeto = nullptr;
  QLabel* tituloImpuestos = nullptr;
  total(pnlTotalNeto, "pnlTotalNeto", tituloNeto, "lblNetoDesc", QStringLiteral("Total Neto"), lblNeto, "lblNeto");
  total(pnlTotalDescuentos, "pnlTotalDescuentos", lblDescuentosDesc, "lblDescuentosDesc", QStringLiteral("Prom./Desc."),
        lblDescuentos, "lblDescuentos");
  total(pnlTotalImpuestos, "pnlTotalImpuestos", tituloImpuestos, "lblImpuestosDesc", QStringLiteral("Impuestos"),
        lblImpuestos, "lblImpuestos");
  pnlTotal = Panel("pnlTotal", pnlTotales);
  // Watched for its resize, which eventFilter turns into a call to pnlTotalResize.
  pnlTotal->installEventFilter(this);
  auto* t = new QHBoxLayout(pnlTotal);
  t->setContentsMargins(12, 2, 12, 2);
  lblTotalDesc1 = Etiqueta("lblTotalDesc1", QStringLiteral("Total"), pnlTotal);
  Negrita(lblTotalDesc1, 1.6);
  lblTotal = Etiqueta("lblTotal", QStringLiteral("$0.00"), pnlTotal);
  lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Negrita(lblTotal, 2.2);
  t->addWidget(lblTotalDesc1);
  t->addWidget(lblTotal, 1);
  // With the four boxes showing, the stretches add up to 1 + 1 + 1 + 2 = 5 and the grand total
  // gets about two fifths of the width.
  fila->addWidget(pnlTotal, 2);
  for (QLabel* l : {lblDescuentos, lblDescuentosDesc, lblTotal}) {
    l->installEventFilter(this);
    l->setCursor(Qt::PointingHandCursor);
  }
  lblDescuentos->hide();
  lblDescuentosDesc->hide();
  izquierda->addWidget(pnlTotales);
}

void TPantallaVenta::ConstruirBottom() {
  auto* izquierda = qobject_cast<QVBoxLayout*>(Marco.pnlLeftClient->layout());
  pnlBottom = Panel("pnlBottom", Marco.pnlLeftClient);
  // Two rows of commands, the charge taking both rows at the right.
  auto* grilla = new QGridLayout(pnlBottom);
  grilla->setContentsMargins(0, 0, 0, 0);
  grilla->setSpacing(4);
  const char* const nombres[] = {"actMainCambiarCliente", "actMainLimpiarVenta",  "actMainCambiarCondVenta",
                                 "actMainDescuentos",     "actMainCambiarLista", "actMainVendedor"};
  int i = 0;
  // Makes a command button from the name of its action. The first three letters are replaced, so
  // actMainGrabar gives btnMainGrabar; style sheets and lookups depend on that result. The Ignored
  // horizontal policy keeps a long caption from widening its column, leaving the widths to the
  // column stretches. When the action is not found the button is still created, but with no action
  // assigned to it.
  auto boton = [&](const char* nombre) {
    auto* b = new TRoundedColorSpeedButton(pnlBottom);
    b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(nombre).mid(3));
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(36);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = b->font();
    if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * 0.9);
    b->setFont(f);
    if (QAction* a = Accion(QString::fromLatin1(nombre))) b->AsignarAccion(a);
    return b;
  };
  for (const char* nombre : nombres) {
    // Fills the grid by rows of three. The fifth name, actMainCambiarLista, has i = 4 and lands in
    // row 4 / 3 = 1, column 4 % 3 = 1.
    grilla->addWidget(boton(nombre), i / 3, i % 3);
    ++i;
  }
  // The department sale beside the charge; shown only where a department product exists
  // (RubroHabilitado).
  TRoundedColorSpeedButton* rubro = boton("actRubro");
  // Replaces the btnRubro that the helper derived from the action's name.
  rubro->setObjectName(QStringLiteral("sbRubro"));
  grilla->addWidget(rubro, 0, 3, 2, 1);
  TRoundedColorSpeedButton* grabar = boton("actMainGrabar");
  // Multiplies the 0.9 already applied by the helper: a 10 point font went down to 9 and now
  // becomes 10.8, so the charge stands out from the other commands.
  Negrita(grabar, 1.2);
  grilla->addWidget(grabar, 0, 4, 2, 1);
  // The day's closing at the far end, away from the charge; shown with the operator's permission.
  TRoundedColorSpeedButton* cierre = boton("actMainCierreDelDia");
  cierre->setObjectName(QStringLiteral("sbCierreDia"));
  grilla->addWidget(cierre, 0, 5, 2, 1);
  // Columns 0 to 5 share the width by stretch alone. The charge, in column 4, gets 2 of the 7
  // parts and the others 1 each.
  for (int c = 0; c < 6; ++c) grilla->setColumnStretch(c, c == 4 ? 2 : 1);
  izquierda->addWidget(pnlBottom);
}

void TPantallaVenta::ConstruirPromociones() {
  auto* derecha = qobject_cast<QVBoxLayout*>(Marco.pnlAccesoRapido->layout());
  pnlPromociones = Panel("pnlPromociones", Marco.pnlAccesoRapido);
  auto* v = new QVBoxLayout(pnlPromociones);
  lblTitPromociones = Etiqueta("lblTitPromociones", QStringLiteral("Se están aplicando estas promociones:"), pnlPromociones);
  Negrita(lblTitPromociones);
  lblSinPromociones = Etiqueta("lblSinPromociones", QStringLiteral("No se aplicaron promociones"), pnlPromociones);
  lblTitPromociones->hide();
  v->addWidget(lblTitPromociones);
  v->addWidget(lblSinPromociones);
  sbPromociones = new QScrollArea(pnlPromociones);
  sbPromociones->setObjectName(QStringLiteral("sbPromociones"));
  sbPromociones->setWidgetResizable(true);
  sbPromociones->setFrameShape(QFrame::NoFrame);
  auto* contenido = Panel("sbPromocionesContenido", sbPromociones);
  auto* lista = new QVBoxLayout(contenido);
  lista->setContentsMargins(0, 0, 0, 0);
  // The stretch at the end absorbs the free height, so entries placed before it stay packed at the
  // top. An entry appended after it would sink to the bottom.
  lista->addStretch(1);
  sbPromociones->setWidget(contenido);
  v->addWidget(sbPromociones, 1);
  pnlPromociones->hide();
  // Taken once, before the inserts. If the quick buttons are at 2, the promotions go to 3 and the
  // toggle button to 4, directly below them; swapping the two inserts would change that order.
  const int indice = derecha->indexOf(Marco.pnlBotonesRapidos);
  derecha->insertWidget(indice + 1, pnlPromociones, 1);

  sbMostrarPromociones = new TRoundedColorSpeedButton(Marco.pnlAccesoRapido);
  sbMostrarPromociones->setObjectName(QStringLiteral("sbMostrarPromociones"));
  sbMostrarPromociones->setToolTip(QStringLiteral("Mostrar promociones"));
  sbMostrarPromociones->setText(QStringLiteral("%"));
  sbMostrarPromociones->setFixedSize(40, 40);
  sbMostrarPromociones->setFocusPolicy(Qt::NoFocus);
  sbMostrarPromociones->StateNormal.Color = QColor(0xE1, 0xE1, 0xE1);
  derecha->insertWidget(indice + 2, sbMostrarPromociones, 0, Qt::AlignRight);
}

// --- Wiring ----------------------------------------------------------------------------------------

void TPantallaVenta::Conectar() {
  // textChanged fires for setText as well as for typing. Code that fills or clears the box
  // therefore reaches edtProductoChange too, unless it blocks the signals.
  connect(edtProducto, &QLineEdit::textChanged, this, [this](const QString& t) { Mostrador.edtProductoChange(t); });
  connect(&Mostrador.tmrBuscarProducto, &QTimer::timeout, this, [this] {
    // Stopping the timer first gives one search per start, even with a repeating timer. The text
    // is read when the time runs out, not when the timer was started, so the search uses the
    // latest thing typed.
    Mostrador.tmrBuscarProducto.stop();
    Mostrador.tmrBuscarProductoTimer(edtProducto->text());
  });
  connect(qobject_cast<QAbstractButton*>(sbAgregarProducto), &QAbstractButton::clicked, this,
          [this] { sbAgregarProductoClick(); });
  connect(qobject_cast<QAbstractButton*>(sbConsultarPrecios), &QAbstractButton::clicked, this, [this] {
    if (Marco.Comandos) (void)Marco.Comandos->EjecutarManejador(QStringLiteral("actConsultarPrecios"));
  });
  connect(ProductosGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    // The grid's row number is used directly as the data set's position. This holds while the
    // models in between keep the rows in data set order; a model that sorted or filtered by itself
    // would accept the wrong product. The customer grid below depends on the same rule.
    if (i.isValid()) Venta.Productos.MoverA(i.row());
    Mostrador.ProductosGridAceptar();
  });
  connect(edtCliente, &QLineEdit::textChanged, this, [this](const QString& t) { edtClienteChange(t); });
  connect(ClienteGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) Venta.Clientes.MoverA(i.row());
    ClienteGridDblClick();
  });
  // activated comes from a choice of the user, not from code that fills the combo or sets its
  // index, so loading the list does not change the sale. What identifies the seller is the item's
  // data, not its visible text.
  connect(sbVendedor, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { Venta.sbVendedorChange(sbVendedor->itemData(i).toString()); });
  if (Marco.Comandos)
    connect(sbListaPrecios, qOverload<int>(&QComboBox::activated), Marco.Comandos,
            &TComandosPrincipales::ListaPreciosCambiada);
  connect(qobject_cast<QAbstractButton*>(sbCambiarCliente), &QAbstractButton::clicked, this,
          [this] { actMainCambiarClienteExecute(); });
  connect(qobject_cast<QAbstractButton*>(sbEditClient), &QAbstractButton::clicked, this, [this] { sbEditClientClick(); });
  // Remembers the last input field that had the focus: the product search or a widget named
  // edtCantidad. Other widgets are ignored, and so is the null that Qt reports when the
  // application loses the focus, so the remembered field survives both.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
    if (!ahora) return;
    if (ahora == edtProducto || ahora->objectName() == QLatin1String("edtCantidad")) m_ultimoFoco = ahora;
  });

  // The counter reaches the screen through these callbacks. They capture this, and the destructor
  // empties them.
  Mostrador.Ganchos.RengVentasOnChangeQuantity = [this](TRengVentas& r) { RengVentasOnChangeQuantity(r); };
  Mostrador.Ganchos.RengVentasOnChangePrice = [this](TRengVentas& r) { RengVentasOnChangePrice(r); };
  Mostrador.Ganchos.PintarBotonMesa = [this] { PintarBotonMesa(); };
  Mostrador.Ganchos.RengVentasOnDblClick = [this](TRengVentas& r) { RengVentasOnDblClick(r); };
  Mostrador.Ganchos.RengVentasOnClickSeccion = [this](TRengVentas& r, TSeccionRenglon s) { RengVentasOnClickSeccion(r, s); };
  Mostrador.Ganchos.RepintarMesaActualDiferido = [this] { RepintarMesaActualDiferido(); };
  connect(qobject_cast<QAbstractButton*>(sbEditarProducto), &QAbstractButton::clicked, this,
          [this] { sbEditarProductoClick(); });
  Mostrador.Ganchos.MostrarPromociones = [this] {
    // The engine is optional and is tested at the moment of the call; without it the request does
    // nothing.
    if (Motor) Motor->MostrarPromociones();
  };
  Mostrador.Ganchos.LimpiarPanelPromocion = [this] { LimpiarPanelPromocion(); };
  // While the payment window of the sale is open it collects the total the screen shows.
  Mostrador.Ganchos.TotalEnCobro = [](Currency Total) { TotalEnVentanaCobrar(Total); };
  // The opposite direction: the engine asks the counter to show the totals again. The text it
  // sends is dropped.
  if (Motor) Motor->Ganchos.MostrarTotales = [this](const QString&) { Mostrador.MostrarTotales(); };

  // Data goes from the data set through TModeloDataSet to TModeloGrillaVenta and then to the view.
  // Rol is set before the model is given to the grid, so the view's first queries already get the
  // answers of RolProductos. The customer grid is chained in the same way.
  m_datosProductos = new TModeloDataSet(&Venta.Productos, this);
  m_modeloProductos = new TModeloGrillaVenta(this);
  m_modeloProductos->setSourceModel(m_datosProductos);
  m_modeloProductos->Rol = [this](int f, int c, int r) { return RolProductos(f, c, r); };
  ProductosGrid->setModel(m_modeloProductos);
  m_datosClientes = new TModeloDataSet(&Venta.Clientes, this);
  m_modeloClientes = new TModeloGrillaVenta(this);
  m_modeloClientes->setSourceModel(m_datosClientes);
  m_modeloClientes->Rol = [this](int f, int c, int r) { return RolClientes(f, c, r); };
  ClienteGrid->setModel(m_modeloClientes);
  // Registered once the controls and models exist, since the callback works on this screen. The
  // value returned is the handle the destructor needs to remove it.
  m_observadorClientes = Venta.Clientes.AgregarObservadorCursor([this] { DSClientesDataChange(); });
}

void TPantallaVenta::InstalarComandos() {
  TComandosPrincipales* c = Marco.Comandos;
  // With no command set there is nothing to install. Buttons that Conectar wired to methods of
  // this class, such as the customer search, keep working.
  if (!c) return;
  // The handlers capture this and run either a method of the screen or one of the sale directly.
  // The button sbCambiarCliente calls the same method without passing through the command, so both
  // ways must keep the same effect.
  c->InstalarManejador(QStringLiteral("actMainCambiarCliente"), [this] { actMainCambiarClienteExecute(); });
  c->InstalarManejador(QStringLiteral("actMainNuevoCliente"), [this] { actMainNuevoClienteExecute(); });
  c->InstalarManejador(QStringLiteral("actMainLimpiarVenta"), [this] { actMainLimpiarVentaExecute(); });
  c->InstalarManejador(QStringLiteral("actMainCambiarCondVenta"), [this] { Venta.actMainCambiarCondVentaExecute(); });
  c->InstalarManejador(QStringLiteral("actMainCambiarLista"), [this] { Venta.actMainCambiarListaExecute(); });
  c->InstalarManejador(QStringLiteral("actMainDescuentos"), [this] { Venta.actMainDescuentosExecute(); });
  c->InstalarManejador(QStringLiteral("actMainVendedor"), [this] { Venta.actMainVendedorExecute(); });
  c->InstalarManejador(QStringLiteral("actCodigoVendedor"), [this] { Venta.actCodigoVendedorExecute(); });
  c->InstalarManejador(QStringLiteral("actMainMostrarPromociones"), [this] { actMainMostrarPromocionesExecute(); });
  if (Enlaces.PromocionAfiliados) c->InstalarManejador(QStringLiteral("actClienteDNI"), [this] { actClienteDNIExecute(); });
  // Callbacks the command set uses to reach the sale and the search box without knowing this
  // class. IdClienteVenta reads the customer at each call, so it follows a change of customer
  // during the sale.
  c->LimpiarBuscadorProductos = [this] { LimpiarBuscadorProductos(); };
  c->EnfocarBuscador = [this] { EnfocarBuscador(); };
  c->IdClienteVenta = [this] { return Venta.idClienteVenta; };
  c->UbicarCliente = [this](const QString& Campo, const QString& Valor) { UbicarCliente(Campo, Valor); };
  c->CambiaLista = [this] { Venta.CambiaLista(); };
  // Plain pointers to the panels, with no ownership passed. They are valid here because Construir
  // has already run.
  c->pnlListProductos = pnlListProductos;
  c->pnlListClientes = pnlListClientes;
  c->pnlDetalleProductos = pnlDetalleProductos;
  c->pnlFacturador = pnlFacturador;
  if (auto* b = qobject_cast<TColorSpeedButton*>(sbNuevoCliente)) b->AsignarAccion(Accion(QStringLiteral("actMainNuevoCliente")));
  if (auto* b = qobject_cast<TColorSpeedButton*>(sbDNICliente)) b->AsignarAccion(Accion(QStringLiteral("actClienteDNI")));
  // The customer's account statement.
  if (auto* b = qobject_cast<TColorSpeedButton*>(sbSaldoCliente))
    b->AsignarAccion(Accion(QStringLiteral("actExtractoCliente")));
  // Set after the action is assigned, so this text stays whatever tooltip the assignment may have
  // left.
  sbNuevoCliente->setToolTip(QStringLiteral("Nuevo Cliente (F3)"));
  if (QAction* a = Accion(QStringLiteral("actMainMostrarPromociones")))
    connect(sbMostrarPromociones, &QAbstractButton::clicked, a, &QAction::trigger);
}

// Lends the window the controls and a few callbacks of this screen. Ownership does not move: the
// pointers and the captured this are good for as long as the screen lives. It has to be called
// after construction, when the members point to real widgets.
void TPantallaVenta::LlenarControles(TControlesVentaPrincipal& c) {
  c.sbListaPrecios = sbListaPrecios;
  c.lblTitDescuento = lblTitDescuento;
  c.lblTitPrecioU = lblTitPrecioU;
  c.pnlTotales = pnlTotales;
  c.pnlTotal = pnlTotal;
  c.pnlTotalNeto = pnlTotalNeto;
  c.pnlTotalDescuentos = pnlTotalDescuentos;
  c.pnlTotalImpuestos = pnlTotalImpuestos;
  c.lblClienteListaPrecio = lblClienteListaPrecio;
  c.sbListaDePrecio = sbListaDePrecio;
  c.sbCambioDeMesa = sbCambioDeMesa;
  c.sbComensales = sbComensales;
  c.vsBarraMesas = vsBarraMesas;
  c.sbAgregarProducto = sbAgregarProducto;
  c.sbEditarProducto = sbEditarProducto;
  c.sbEditClient = sbEditClient;
  c.sbDNICliente = sbDNICliente;
  c.sbCambiarCliente = sbCambiarCliente;
  c.sbNuevoCliente = sbNuevoCliente;
  c.ProductosGrid = ProductosGrid;
  c.pnlBottom = pnlBottom;
  c.OcultarImpuestos = [this] { OcultarImpuestos(); };
  // A failure while enabling the departments is logged and goes no further, so the caller carries
  // on with the rest of its work.
  c.HabilitarRubros = [this] {
    try {
      Mostrador.HabilitarRubros();
    } catch (const std::exception& e) {
      EscribirLog(QStringLiteral("HabilitarRubros: ") + QString::fromUtf8(e.what()));
    }
  };
  c.ActualizarCaptionGrabar = [this] { ActualizarCaptionGrabar(); };
  // Passed as a function and not as a number, so the caller gets the table of the moment and not
  // the one there was when the controls were filled.
  c.NumeroMesaActual = [this] { return Venta.NumeroMesaActual; };
  c.PaywayConfigurado = [] { return ::PaywayConfigurado(); };
}

// --- Keys and clicks -------------------------------------------------------------------------------

bool TPantallaVenta::eventFilter(QObject* o, QEvent* e) {
  // Returning true swallows the key and returning false lets the widget process it; the key
  // handlers called from here follow that convention.
  if (o == edtProducto && e->type() == QEvent::KeyPress) return TeclaEnBuscador(static_cast<QKeyEvent*>(e));
  if ((o == edtCliente || o == ClienteGrid) && e->type() == QEvent::KeyPress) return TeclaEnCliente(static_cast<QKeyEvent*>(e));
  if (o == ProductosGrid && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      // Arrow keys in the grid move the view's current row, so the data set is brought to that row
      // before the counter accepts the product. Without a current row the data set stays where it
      // is.
      if (ProductosGrid->currentIndex().isValid()) Venta.Productos.MoverA(ProductosGrid->currentIndex().row());
      Mostrador.ProductosGridAceptar();
      return true;
    }
  }
  // There is no return here: the panel must still receive its own resize event.
  if (o == pnlTotal && e->type() == QEvent::Resize) pnlTotalResize();
  // The release stands for the click that labels do not signal. Handled labels return true, which
  // ends the event.
  if (e->type() == QEvent::MouseButtonRelease) {
    if (o == lblDescuentos || o == lblDescuentosDesc) {
      actMainMostrarPromocionesExecute();
      return true;
    }
    if (o == lblTotal) {
      lblTotalClick();
      return true;
    }
    // The last branch matters: watched widgets outside this chain, such as the search box, must
    // receive their mouse release, so the event passes on instead of reaching the return true
    // below.
    if (o == lblClienteRazonSocial) lblClienteRazonSocialClick();
    else if (o == lblClienteDireccion) lblClienteDireccionClick();
    else if (o == lblClienteCondVenta) Venta.actMainCambiarCondVentaExecute();
    else if (o == lblClienteListaPrecio) Venta.actMainCambiarListaExecute();
    else if (o == lblVendedor) Venta.actMainVendedorExecute();
    else return QObject::eventFilter(o, e);
    return true;
  }
  return QObject::eventFilter(o, e);
}

// Decides what each key does in the product search. Its result follows eventFilter: true keeps the
// key from the line edit. The counter is told of the key first, before it is known which one it
// is.
bool TPantallaVenta::TeclaEnBuscador(QKeyEvent* k) {
  Mostrador.TeclaEnBuscador();
  const bool lista = pnlListProductos->isVisible();
  switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // With the list open, the highlighted row becomes the data set's current one before the
      // counter handles Enter. With it closed the position is not touched and the typed text alone
      // is passed.
      if (lista && ProductosGrid->currentIndex().isValid()) Venta.Productos.MoverA(ProductosGrid->currentIndex().row());
      const QString nuevo = Mostrador.edtProductoKeyDown(edtProducto->text());
      // The counter answers with the text the box must show next, so it decides whether the search
      // is emptied or kept.
      TextoProducto(nuevo);
      return true;
    }
    case Qt::Key_Escape:
      Mostrador.EscapeEnBuscador();
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Up asks for a step of -1 and Down for +1. If the counter moved, the grid is brought to the
      // new row and the key ends here; if not, the line edit receives it.
      if (Mostrador.MoverEnLista(k->key() == Qt::Key_Up ? -1 : 1, lista)) {
        SincronizarGrillaProductos();
        return true;
      }
      return false;
    default:
      break;
  }
  // The negation turns "accepted" into "not filtered": an accepted key goes on to the line edit
  // and a rejected one is swallowed. The keypad flag is passed because Qt gives the 5 of the
  // keypad and the 5 of the top row the same key code.
  return !TMostradorVenta::TeclaAceptadaEnBuscador(k->key(), k->modifiers().testFlag(Qt::KeypadModifier));
}

void TPantallaVenta::sbAgregarProductoClick() { Mostrador.sbAgregarProductoClick(); }

void TPantallaVenta::LimpiarBuscadorProductos() {
  // Empties the text first and lifts the filter afterwards, so the product list is left unfiltered
  // whatever the last search had set. The filter is touched only on an open data set.
  TextoProducto(QString());
  if (Venta.Productos.Active()) Venta.Productos.SetFiltered(false);
}
