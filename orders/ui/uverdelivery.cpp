/*
 * Shows one order for reading only and offers a chat link to its customer. The constructor builds
 * the widgets with bare captions; the data is read when the window is shown, so idPedido must be
 * set before that. The header and the items come from two separate queries into two member tables,
 * the first copied into labels and the second bound to the grid. Query errors go to the log, and
 * an order that cannot be read also gives the operator a message. The chat button works from the
 * phone text that the header load put in its field.
 */
#include "orders/ui/uverdelivery.h"
#include "orders/ui/uinstalarventanaspedidos.h"

#include "kit/MostrovaLite.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "data/globales.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "orders/udelivery_datos.h"
#include "orders/uverdelivery_datos.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Word wrap is on by default so that a long address or customer name grows downwards; the phone
// caption and the totals turn it off again to stay on one line.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* l = new QLabel(Texto, Padre);
  l->setObjectName(QLatin1String(Nombre));
  l->setWordWrap(true);
  return l;
}

// Campo must be a column of the header query. The amount is formatted first and the currency
// symbol added to the finished text.
QString Importe(TMemTable& t, const char* Campo) {
  return AgregarSimboloMoneda(FormatearImporte(t.FieldByName(QLatin1String(Campo)).AsFloat()));
}

}  // namespace

TfrmVerDelivery::TfrmVerDelivery(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmVerDelivery"));
  setWindowTitle(QStringLiteral("Ver Pedido"));
  resize(760, 620);
  auto* raiz = new QVBoxLayout(this);
  Header = new QLabel(QStringLiteral("PEDIDO"), this);
  Header->setObjectName(QStringLiteral("Header"));
  raiz->addWidget(Header);

  auto* datos = new QGridLayout;
  lbFecha = Etiqueta(this, "lbFecha", QStringLiteral("Fecha:"));
  lbVendedor = Etiqueta(this, "lbVendedor", QStringLiteral("Vendedor:"));
  lbCliente = Etiqueta(this, "lbCliente", QStringLiteral("Cliente:"));
  lbDireccion = Etiqueta(this, "lbDireccion", QStringLiteral("Dirección:"));
  lbDistancia = Etiqueta(this, "lbDistancia", QStringLiteral("Distancia"));
  lblTelefono = Etiqueta(this, "lblTelefono", QStringLiteral("Ingrese nro. anteponiendo el código de país"));
  edtTelefono = new QLineEdit(this);
  edtTelefono->setObjectName(QStringLiteral("edtTelefono"));
  edtTelefono->setReadOnly(true);
  lblTelefono->setWordWrap(false);
  sbEnviarWA = new QToolButton(this);
  sbEnviarWA->setObjectName(QStringLiteral("sbEnviarWA"));
  sbEnviarWA->setText(QStringLiteral("WhatsApp"));
  sbEnviarWA->setToolTip(QStringLiteral("Enviar por Whatsapp WEB"));
  // fila gives the next free grid row. The four labels take rows 0 to 3 across all three columns,
  // the phone caption, field and button share row 4, and the distance takes row 5; fila therefore
  // advances only with the last widget of a row.
  int fila = 0;
  for (QLabel* l : {lbFecha, lbVendedor, lbCliente, lbDireccion}) datos->addWidget(l, fila++, 0, 1, 3);
  datos->addWidget(lblTelefono, fila, 0);
  datos->addWidget(edtTelefono, fila, 1);
  datos->addWidget(sbEnviarWA, fila++, 2);
  datos->addWidget(lbDistancia, fila++, 0, 1, 3);
  // Only the middle column stretches, so extra width goes to the phone field and not to its
  // caption or button.
  datos->setColumnStretch(1, 1);
  raiz->addLayout(datos);

  memoObservacion = new QPlainTextEdit(this);
  memoObservacion->setObjectName(QStringLiteral("memoObservacion"));
  memoObservacion->setReadOnly(true);
  memoObservacion->setMaximumHeight(70);
  raiz->addWidget(memoObservacion);

  dbgProductos = new TGrillaConPie(this);
  dbgProductos->setObjectName(QStringLiteral("dbgProductos"));
  dbgProductos->setSelectionBehavior(QAbstractItemView::SelectRows);
  dbgProductos->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The stretch factor gives spare height to the item grid, while the comment box above is capped
  // at 70 pixels.
  raiz->addWidget(dbgProductos, 1);

  auto* totales = new QHBoxLayout;
  totales->addStretch();
  lbTotNeto = Etiqueta(this, "lbTotNeto", QStringLiteral("Subtotal:"));
  lbTotDescuentos = Etiqueta(this, "lbTotDescuentos", QStringLiteral("Descuentos:"));
  lbTotImpuestos = Etiqueta(this, "lbTotImpuestos", QStringLiteral("Impuestos:"));
  lbTotBruto = Etiqueta(this, "lbTotBruto", QStringLiteral("Total:"));
  QFont f = lbTotBruto->font();
  f.setBold(true);
  lbTotBruto->setFont(f);
  for (QLabel* l : {lbTotNeto, lbTotDescuentos, lbTotImpuestos, lbTotBruto}) {
    l->setWordWrap(false);
    totales->addWidget(l);
  }
  raiz->addLayout(totales);

  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {});
  // The footer's cancel button is hidden below, so Escape is the key that ends the window with
  // mrCancel.
  actCancel = CrearAccion(this, QStringLiteral("actCancel"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, [this] { done(mrOk); });
  connect(actCancel, &QAction::triggered, this, [this] { done(mrCancel); });
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  if (Footer->Cancelar) Footer->Cancelar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) {
    Footer->Guardar->setText(QStringLiteral("OK"));
    // The button triggers the action instead of closing the window itself, so clicking and the
    // action share one way out.
    connect(Footer->Guardar, &QAbstractButton::clicked, actOK, &QAction::trigger);
  }
  raiz->addWidget(Footer);
  connect(sbEnviarWA, &QToolButton::clicked, this, &TfrmVerDelivery::sbEnviarWAClick);
}

// Loading waits for the show because idPedido is assigned after construction. The items are loaded
// even when the header found no order, so CargarItems has to cope with an empty result by itself.
void TfrmVerDelivery::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  CargarPedido();
  CargarItems();
}

// Copies the first row of the header query into the labels. A failed query and an order that does
// not exist end in the same message; only the failure also leaves a line in the log.
void TfrmVerDelivery::CargarPedido() {
  QString error;
  if (!CargarQueryDesdeFS(ConsultaEncabezadoVerPedido(idPedido), sqlqyPedidos, &error))
    EscribirLog(QStringLiteral("Ver Pedido: ") + error);
  // This test must come before any field is read, since the code below needs a current row.
  // Returning here leaves the labels with the captions from the constructor.
  if (!sqlqyPedidos.Active() || sqlqyPedidos.IsEmpty()) {
    MensajeModal(QStringLiteral("Ver Pedido"), TextoPedidoNoEncontrado(), TTipoMensaje::Informacion, TJuegoBotones::Ok);
    return;
  }
  TMemTable& t = sqlqyPedidos;
  t.First();
  // The lambda holds a reference to the member table, so each call reads whatever row is current,
  // which First() has just made the first one.
  auto texto = [&t](const char* c) { return t.FieldByName(QLatin1String(c)).AsString(); };
  // Each label keeps its caption in front of the value.
  lbFecha->setText(QStringLiteral("Fecha: ") + texto("Fecha"));
  // Surname and first name are passed separately, and the helper decides how they are joined.
  lbVendedor->setText(QStringLiteral("Vendedor: ") + TextoVendedorVerPedido(texto("ApellidoVendedor"), texto("NombreVendedor")));
  lbCliente->setText(QStringLiteral("Cliente: ") + texto("Cliente"));
  // The field holds the bare number without a caption, because sbEnviarWAClick builds the chat
  // link from its whole text.
  edtTelefono->setText(texto("Telefono"));
  lbDireccion->setText(QStringLiteral("Dirección: ") + texto("Direccion"));
  lbTotNeto->setText(QStringLiteral("Subtotal: ") + Importe(t, "TotNeto"));
  lbTotDescuentos->setText(QStringLiteral("Descuentos: ") + Importe(t, "TotDescuentos"));
  lbTotImpuestos->setText(QStringLiteral("Impuestos: ") + Importe(t, "TotImpuestos"));
  lbTotBruto->setText(QStringLiteral("Total: ") + Importe(t, "TotBruto"));
  memoObservacion->appendPlainText(texto("Observacion"));
  const auto distancia = t.FieldByName(QStringLiteral("Distancia (KM)"));
  // A null distance is passed as an invalid QVariant, so the text helper can tell a missing
  // distance from one of 0 km. The branch's reach goes along for the comparison.
  lbDistancia->setText(QStringLiteral("Distancia: ") + TextoDistanciaVerPedido(distancia.IsNull() ? QVariant() : distancia.AsVariant(), AlcanceDeliveryKm()));
}

// Runs its own query by idPedido and does not depend on CargarPedido having found the order. A
// table left inactive ends the method before the grid is touched.
void TfrmVerDelivery::CargarItems() {
  QString error;
  if (!CargarQueryDesdeFS(ConsultaItemsVerPedido(idPedido), sqlqyPedidosItems, &error))
    EscribirLog(QStringLiteral("Ver Pedido, items: ") + error);
  if (!sqlqyPedidosItems.Active()) return;
  const QString importe = FormatoImporte();
  // The grid is bound to the member table once, when it has no columns yet. Later loads refill the
  // same table, so a refresh is enough and the columns stay as they are. Price, quantity, discount
  // and total share one number format.
  if (dbgProductos->CantidadColumnas() == 0)
    dbgProductos->AsignarDatos(&sqlqyPedidosItems, {Columna("Numero", "#"), Columna("Codigo", "Codigo"),
                                                    Columna("Producto", "Producto"), Columna("Precio", "Precio Un.", importe),
                                                    Columna("Cantidad", "Cantidad", importe),
                                                    Columna("Descuentos", "Descuentos", importe),
                                                    Columna("Total", "Total", importe)});
  else dbgProductos->Refrescar();
  // The table's cursor and the grid's selection are set separately so that both start on the first
  // item; an order without items has no row to select.
  sqlqyPedidosItems.First();
  if (!sqlqyPedidosItems.IsEmpty()) dbgProductos->selectRow(0);
}

void TfrmVerDelivery::sbEnviarWAClick() {
  const QUrl enlace = EnlaceWhatsApp(edtTelefono->text());
  // Only the host of the link is logged, which keeps the part built from the customer's phone
  // number out of the log.
  if (!AbrirDireccion(enlace)) EscribirLog(QStringLiteral("No se pudo abrir el enlace del chat: ") + enlace.host());
}
