// The sale screen as both views of the sale: the line panels, the product list, the totals area,
// the header of the sale (price list, condition, seller) and the promotions panel.
#include "app/umain_venta.h"

#include "platform/memtable.h"

#include <QApplication>

#include "kit/MostrovaTheme.h"
#include "kit/SmallControls.h"
#include "kit/uaviso.h"
#include "kit/uinputquery.h"
#include "dialogs/umotivoeliminacion.h"
#include "app/ucomandos.h"
#include "app/uinterfaz_operador.h"
#include "app/umain_venta_modelo.h"
#include "kit/uventanas.h"
#include "data/globales.h"
#include "data/ui/globales_ui.h"
#include "data/globales_fiscal.h"
#include "sale/promotions/upanelpromociones.h"
#include "sale/ui/upanelpromocion.h"
#include "sale/ui/upanelrenglonventa.h"
#include "sale/ui/upilarenglones.h"
#include "settings/udatosempresa.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Puts the state of the sale on the screen's widgets: each call brings ready texts, colours and
// flags, and the code here copies them into labels, combos, grids and panels. The line panels live
// in m_paneles under the line's name, which ties creation, refresh, hiding and release together.
// The product list has its columns arranged from the open table, and its current row follows the
// table's record. That list can move to another parent panel, and its parent is what tells where
// it stands. The price column and title given with the price list are kept, so the list can be
// arranged again whenever it is shown.
QColor ColorRGB(int Valor) { return QColor((Valor >> 16) & 0xFF, (Valor >> 8) & 0xFF, Valor & 0xFF); }
// The promotions button's colours are in the blue-green-red order of the original platform.
QColor ColorBGR(int Valor) { return QColor(Valor & 0xFF, (Valor >> 8) & 0xFF, (Valor >> 16) & 0xFF); }

// Changes one role in a copy of the widget's palette and sets the copy back, so its other colours
// stay as they were.
void ColorTexto(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, c);
  w->setPalette(p);
}

}  // namespace

// --- Lines -----------------------------------------------------------------------------------------

void TPantallaVenta::RenglonCreado(const QString& Nombre, const TPanelRenglon& Panel) {
  TRengVentas* r = Venta.Renglon(Nombre);
  // A name the sale doesn't know makes no panel, and the later calls for that name then find
  // nothing in m_paneles and do nothing.
  if (!r) return;
  QWidget* contenido = sbProductos->widget();
  auto* p = new TPanelRenglonVenta(*r, Marco.Imagenes, contenido);
  p->EnfocarBuscador = [this] { EnfocarBuscador(); };
  m_lineas->addWidget(p);
  // The name is the key for every later call on this panel: refresh, hide, release and return of
  // the focus.
  m_paneles.insert(Nombre, p);
  p->Mostrar(Panel);
  // The layout has not placed the new panel yet, so the scroll waits for the next turn of the
  // event loop. With p as the timer's context, the call is dropped if the panel is deleted first.
  QTimer::singleShot(0, p, [this, p] { sbProductos->ensureWidgetVisible(p); });
}

void TPantallaVenta::RenglonRefrescado(const QString& Nombre, const TPanelRenglon& Panel) {
  if (TPanelRenglonVenta* p = m_paneles.value(Nombre)) p->Mostrar(Panel);
}

// The panel is hidden but stays in m_paneles, so a refresh by the same name still reaches it.
// RenglonLiberado is what removes it.
void TPantallaVenta::RenglonOcultado(const QString& Nombre) {
  if (TPanelRenglonVenta* p = m_paneles.value(Nombre)) p->hide();
}

void TPantallaVenta::RenglonLiberado(const QString& Nombre) {
  // take() removes the entry first, so no later call can reach a panel that is about to go.
  // deleteLater then leaves the object alive until control returns to the event loop, which
  // matters when one of the panel's own handlers led here.
  if (TPanelRenglonVenta* p = m_paneles.take(Nombre)) {
    p->hide();
    p->deleteLater();
  }
}

void TPantallaVenta::RestaurarFocoRenglon(const QString& Nombre, const TPanelRenglon& Panel) {
  TPanelRenglonVenta* p = m_paneles.value(Nombre);
  // When the edits already show the line's values there is nothing to restore, and the focus stays
  // where it is.
  if (!p || p->EditsMuestran(Panel)) return;
  // isVisibleTo(window) asks whether the field would show with its window, so a field inside a
  // hidden panel doesn't take the focus.
  if (m_ultimoFoco == edtProducto && edtProducto->isVisibleTo(edtProducto->window())) {
    edtProducto->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The quantity gets the focus back only if it was this very panel's field that had it last;
  // another line's field doesn't count.
  if (m_ultimoFoco == p->edtCantidad) p->EnfocarCantidad();
}

// --- Header of the sale ----------------------------------------------------------------------------

void TPantallaVenta::ListaDePreciosMostrada(const TEstadoListaPrecios& e) {
  // The combo grows on demand and keeps the items it has. With 3 items and index 3, 3 <= 3 holds
  // and the texts from position 3 on are appended; with index 2 nothing is added.
  if (sbListaPrecios->count() <= e.IndiceSelector) {
    const QStringList textos = TextosListasDePrecios(qMax(iCantidadListasDePrecios, e.Lista));
    for (int i = sbListaPrecios->count(); i < textos.size(); ++i) sbListaPrecios->addItem(textos.at(i));
  }
  sbListaPrecios->setCurrentIndex(e.IndiceSelector);
  lblClienteListaPrecio->setText(e.TextoLabel);
  // Without this flag the label keeps the colour and weight of an earlier call; only its text
  // changes.
  if (e.CambiarEstiloLabel) {
    // kColorTemaTexto is a marker and not a colour: it asks for the theme's text colour. Other
    // values are read as red-green-blue, so 0xFF8000 gives red 255, green 128, blue 0.
    ColorTexto(lblClienteListaPrecio, e.ColorLabel == kColorTemaTexto ? ObtenerTema().ColorTexto : ColorRGB(e.ColorLabel));
    QFont f = lblClienteListaPrecio->font();
    f.setBold(e.NegritaLabel);
    lblClienteListaPrecio->setFont(f);
  }
  // Kept even when the product table is closed: OrdenarColumnasProductos does nothing then, and
  // ListaProductosVisible arranges the columns with these values when the list is next shown.
  m_columnaPrecio = e.ColumnaPrecio;
  m_tituloPrecio = e.TituloColumna;
  OrdenarColumnasProductos();
}

void TPantallaVenta::CondicionDeVentaMostrada(const QString& Texto, int Color, bool EnNegrita) {
  lblClienteCondVenta->setText(Texto);
  ColorTexto(lblClienteCondVenta, Color == kColorTemaTexto ? ObtenerTema().ColorTexto : ColorRGB(Color));
  QFont f = lblClienteCondVenta->font();
  f.setBold(EnNegrita);
  lblClienteCondVenta->setFont(f);
}

void TPantallaVenta::VendedorMostrado(const QString& Texto) { lblVendedor->setText(Texto); }

void TPantallaVenta::ComboVendedoresCargado(const TItemsVendedores& Items, const QString& idSeleccionado) {
  // Filling the combo changes its current index; blocked, those changes don't pass for a choice by
  // the operator.
  const QSignalBlocker bloqueo(sbVendedor);
  sbVendedor->clear();
  // The id travels as the item's data, which is what VendedorSeleccionado searches by; the text is
  // for display.
  for (const TItemVendedor& i : Items) sbVendedor->addItem(i.Texto, i.id);
  VendedorSeleccionado(idSeleccionado);
}

void TPantallaVenta::VendedorSeleccionado(const QString& idVendedor) {
  // This blocker can nest inside the one of ComboVendedoresCargado: on leaving it restores the
  // earlier state, so the signals stay blocked there until the outer one ends.
  const QSignalBlocker bloqueo(sbVendedor);
  const int i = sbVendedor->findData(idVendedor);
  // An id that isn't in the combo leaves the current selection alone.
  if (i >= 0) sbVendedor->setCurrentIndex(i);
}

// --- Promotions ------------------------------------------------------------------------------------

void TPantallaVenta::InicioActualizacionPromociones() { sbProductos->widget()->setUpdatesEnabled(false); }

// Must follow InicioActualizacionPromociones, since the lines' container doesn't paint until this
// runs. The pair doesn't nest: one call here turns painting on again, however many starts came
// before.
void TPantallaVenta::FinActualizacionPromociones() {
  sbProductos->widget()->setUpdatesEnabled(true);
  sbProductos->widget()->update();
}

void TPantallaVenta::PanelPromocionesMostrado(const TEstadoPanelPromociones& Estado) {
  QWidget* contenido = sbPromociones->widget();
  sbPromociones->hide();
  // Each entry keeps its panel when its name is already shown; the others go.
  QSet<QString> nombres;
  for (const TEntradaPanelPromocion& e : Estado.Entradas) nombres.insert(e.Nombre);
  // Panels are matched by object name. If A and B are shown and the new state holds B and C, A is
  // released here, B gets its new text and amount below, and C is made.
  for (TPanelPromocion* p : contenido->findChildren<TPanelPromocion*>())
    if (!nombres.contains(p->objectName())) p->Liberar();
  for (const TEntradaPanelPromocion& e : Estado.Entradas) {
    auto* p = contenido->findChild<TPanelPromocion*>(e.Nombre);
    if (p) {
      p->AsignarLeyenda(e.Leyenda);
      p->AsignarImporte(e.Importe);
    } else {
      // The row stacks itself under the rows made before it.
      p = new TPanelPromocion(e.Importe, e.Leyenda, contenido);
      // Without the name the next update wouldn't recognise this panel as the entry's own.
      p->setObjectName(e.Nombre);
    }
  }
  lblSinPromociones->setVisible(Estado.SinPromocionesVisible);
  lblTitPromociones->setVisible(Estado.TituloVisible);
  // Here the low byte is the red one: 0x0000FF gives pure red, where ColorRGB would give blue.
  sbMostrarPromociones->StateNormal.Color = ColorBGR(Estado.ColorBoton);
  sbMostrarPromociones->update();
  sbPromociones->show();
}

// The free function of the same name gives the state of a cleared panel, which takes the same path
// as any other state. The leading :: is needed, as the plain name would mean this method.
void TPantallaVenta::LimpiarPanelPromocion() { PanelPromocionesMostrado(::LimpiarPanelPromocion()); }

void TPantallaVenta::actMainMostrarPromocionesExecute() {
  // With no handler installed, the notifications count as not visible.
  const bool notificaciones = Enlaces.NotificacionesVisibles && Enlaces.NotificacionesVisibles();
  // isHidden looks at the panel's own flag, so the panel counts as shown even while a parent or
  // the window is hidden.
  const TVisibilidadPromociones v = ::actMainMostrarPromocionesExecute(!pnlPromociones->isHidden(), notificaciones);
  pnlPromociones->setVisible(v.Promociones);
  if (Marco.pnlBotonesRapidos) Marco.pnlBotonesRapidos->setVisible(v.BotonesRapidos);
  if (v.Promociones) pnlPromociones->raise();
  if (v.BotonesRapidos && Marco.pnlBotonesRapidos) Marco.pnlBotonesRapidos->raise();
  sbMostrarPromociones->StateNormal.Color = ColorBGR(v.ColorBoton);
  sbMostrarPromociones->update();
}

TRespuestaNumero TPantallaVenta::PedirNumeroDescuento(const TSolicitudNumero& Solicitud) {
  if (Enlaces.PedirNumero)
    if (const std::optional<TRespuestaNumero> r = Enlaces.PedirNumero(Solicitud)) return *r;
  QString texto = Solicitud.TextoEdit;
  TRespuestaNumero r;
  if (!IngresarTexto(Solicitud.Titulo, QStringLiteral("Porcentaje de descuento"), texto)) return r;
  const std::optional<Currency> v = ValorEditRenglon(texto);
  // A text that can't be read as a number ends like a cancelled dialog: the answer goes back
  // without Aceptado being set.
  if (!v) return r;
  r.Aceptado = true;
  r.Valor = v->ADouble();
  return r;
}

// --- The product field and its list ----------------------------------------------------------------

// Shows only the given columns of a dataset, in that order and under those titles; the first
// (the colour) 10 pixels wide.
void OrdenarColumnas(QTableView* Grilla, TModeloGrillaVenta* Modelo, TDataSet& Datos,
                     const QList<QPair<QString, QString>>& Columnas) {
  QHeaderView* h = Grilla->horizontalHeader();
  h->setSectionResizeMode(QHeaderView::Interactive);
  // The header holds widths to its minimum size, which is usually more than 10, so the minimum
  // goes down before the colour column gets its width.
  h->setMinimumSectionSize(10);
  for (int i = 0; i < Datos.FieldCount(); ++i) Grilla->setColumnHidden(i, true);
  int visual = 0;
  for (const auto& [nombre, titulo] : Columnas) {
    const int i = Datos.IndiceCampo(nombre);
    // A field the dataset lacks is skipped without using up a position: if the third name is
    // missing, the fourth takes visual position 2.
    if (i < 0) continue;
    Grilla->setColumnHidden(i, false);
    // moveSection works on visual positions, and each move shifts other columns, so the present
    // position is read anew for every column.
    h->moveSection(h->visualIndex(i), visual);
    Modelo->AsignarTitulo(i, titulo);
    if (visual == 0) Modelo->ColumnaColor = i;
    // The first column found gets 10 pixels, names and business names 300, the rest 110. The last
    // visible column then stretches over the space left.
    Grilla->setColumnWidth(i, visual == 0 ? 10 : nombre.startsWith(QLatin1String("sRazon")) || nombre == QLatin1String("sNombre") ? 300 : 110);
    ++visual;
  }
  h->setStretchLastSection(true);
}

void TPantallaVenta::OrdenarColumnasProductos() {
  TMemTable& P = Venta.Productos;
  // A closed table has no columns to arrange; the next call with it open does the work.
  if (!P.Active()) return;
  // Colour, code, name, the sale's price list (column 3) and the stock.
  OrdenarColumnas(ProductosGrid, m_modeloProductos, P,
                  {{QStringLiteral("sColor"), QString()}, {QStringLiteral("sCodProducto"), QStringLiteral("Código")},
                   {QStringLiteral("sNombre"), QStringLiteral("Producto")}, {m_columnaPrecio, m_tituloPrecio},
                   {QStringLiteral("rStock"), QStringLiteral("Stock")}});
}

void TPantallaVenta::OrdenarColumnasClientes() {
  TMemTable& C = Venta.Clientes;
  if (!C.Active()) return;
  // The title of sCUIT comes from the settings' function, while the other titles are fixed here.
  OrdenarColumnas(ClienteGrid, m_modeloClientes, C,
                  {{QStringLiteral("sColor"), QString()}, {QStringLiteral("sCodCliente"), QStringLiteral("Código")},
                   {QStringLiteral("sRazonSocial"), QStringLiteral("Razón social")},
                   {QStringLiteral("sCUIT"), NombreIdentificacionTributaria()},
                   {QStringLiteral("sDocumento"), QStringLiteral("Documento")},
                   {QStringLiteral("sCondicionIVA"), QStringLiteral("Condición IVA")},
                   {QStringLiteral("sDomicilio"), QStringLiteral("Domicilio")},
                   {QStringLiteral("sTelefono"), QStringLiteral("Teléfono")}});
}

// The cell colours of the product list: the counter's rule for the cell's row, read with the
// table on that row and put back where it stood.
QVariant TPantallaVenta::RolProductos(int Fila, int Columna, int Rol) {
  TMemTable& P = Venta.Productos;
  // Rows count from 0. A row outside the table gets no value of its own, so the view's default
  // applies.
  if (!P.Active() || Fila < 0 || Fila >= P.RecordCount()) return {};
  const QHeaderView* h = ProductosGrid->horizontalHeader();
  // The counter's rule goes by the position on screen, which differs from the dataset's column
  // once the columns are moved. Position 0 is the colour.
  const int visual = h->visualIndex(Columna);
  const bool seleccionada = ProductosGrid->currentIndex().row() == Fila;
  const int actual = P.RecNo();
  TMostradorVenta::TColoresCelda c;
  // With the table on row 4 and row 7 being painted, it goes to 7, the rule reads that record, and
  // it returns to 4. On the current row neither move is made.
  if (actual != Fila) P.MoverA(Fila);
  c = Mostrador.ColoresCelda(visual, seleccionada);
  // The rest of the screen works on the table's current record, so painting must not leave it
  // elsewhere. A negative number means there was no record to return to.
  if (actual != Fila && actual >= 0) P.MoverA(actual);
  const TMostrovaTheme& tema = ObtenerTema();
  switch (Rol) {
    case Qt::BackgroundRole:
      // A colour text that can't be parsed paints the mark white.
      if (visual == 0) return QColor::fromString(c.Fondo).isValid() ? QColor::fromString(c.Fondo) : QColor(Qt::white);
      return seleccionada ? QVariant(tema.ColorAcento) : QVariant();
    case Qt::ForegroundRole:
      // Red text is tested first, so it wins over the contrast colour when both are set.
      if (c.TextoRojo) return QColor(Qt::red);
      if (c.ContrasteDelTema) return ColorFuenteContraste(tema.ColorAcento);
      return {};
    case Qt::FontRole:
      if (c.Negrita) {
        QFont f = ProductosGrid->font();
        f.setBold(true);
        return f;
      }
      return {};
  }
  return {};
}

void TPantallaVenta::SincronizarGrillaProductos() {
  const int fila = Venta.Productos.RecNo();
  if (fila < 0 || !m_modeloProductos) return;
  // Visual position 1 is the first column after the colour mark. logicalIndex gives -1 when the
  // header has no such section, and qMax turns that into column 0.
  const QModelIndex i = m_modeloProductos->index(fila, qMax(0, ProductosGrid->horizontalHeader()->logicalIndex(1)));
  ProductosGrid->setCurrentIndex(i);
  ProductosGrid->scrollTo(i);
}

void TPantallaVenta::ListaProductosVisible(bool Visible) {
  pnlListProductos->setVisible(Visible);
  // Lent out, the list shows in the borrower's panel, which shows with it; the sale's lines stay.
  if (ListaEnMovimientoStock()) pnlListProductos->parentWidget()->setVisible(Visible);
  else pnlDetalleProductos->setVisible(!Visible);
  if (Visible) {
    // The columns come first because the next call looks up the column standing at visual position
    // 1.
    OrdenarColumnasProductos();
    SincronizarGrillaProductos();
  }
}

bool TPantallaVenta::ListaEnMovimientoStock() const {
  // No separate flag is kept: the list counts as lent when its parent is something other than the
  // sale's panel.
  return pnlListProductos && pnlListProductos->parentWidget() != Marco.pnlVenta;
}

void TPantallaVenta::ListaAMovimientoStock(QWidget* Panel) {
  if (!Panel || !pnlListProductos || pnlListProductos->parentWidget() == Panel) return;
  // The list is hidden for the move and stays so until ListaProductosVisible(true) shows it in its
  // new place. The sale's lines, which it may have been covering, come back at once.
  pnlListProductos->hide();
  pnlListProductos->setParent(Panel);
  if (Panel->layout()) Panel->layout()->addWidget(pnlListProductos);
  pnlDetalleProductos->show();
}

void TPantallaVenta::ListaAPantallaVenta() {
  if (!ListaEnMovimientoStock()) return;
  // Read before setParent, because afterwards the borrower could no longer be reached from the
  // list.
  QWidget* prestada = pnlListProductos->parentWidget();
  // The cast is unchecked: pnlVenta must have a QVBoxLayout.
  auto* venta = static_cast<QVBoxLayout*>(Marco.pnlVenta->layout());
  pnlListProductos->hide();
  pnlListProductos->setParent(Marco.pnlVenta);
  // Back under the sale's lines, where it was made.
  venta->insertWidget(venta->indexOf(pnlDetalleProductos) + 1, pnlListProductos, 1);
  // The borrower's panel held only the list.
  if (prestada) prestada->hide();
}

void TPantallaVenta::TextoProducto(const QString& Texto) {
  // Setting the same text again would move the cursor and drop the selection while the operator
  // types.
  if (edtProducto->text() == Texto) return;
  // Text set by the program must not set off what typing in the field does.
  const QSignalBlocker bloqueo(edtProducto);
  edtProducto->setText(Texto);
}

void TPantallaVenta::EnfocarBuscador() {
  QWidget* foco = QApplication::focusWidget();
  // An operator in a quantity or price field keeps the focus. The test is by object name, so it
  // holds for the fields of any line.
  if (foco && (foco->objectName() == QLatin1String("edtCantidad") || foco->objectName() == QLatin1String("edtPrecio")))
    return;
  if (edtProducto->isEnabled() && edtProducto->isVisibleTo(edtProducto->window())) edtProducto->setFocus(Qt::OtherFocusReason);
}

// --- Totals and commands ---------------------------------------------------------------------------

void TPantallaVenta::TotalesMostrados(const TEstadoTotales& e) {
  lblNeto->setText(e.Neto);
  lblImpuestos->setText(e.Impuestos);
  lblTotal->setText(e.Total);
  lblDescuentos->setText(e.Descuentos);
  lblDescuentos->setVisible(e.DescuentosVisible);
  lblDescuentosDesc->setVisible(e.DescuentosVisible);
  pnlTitulos->setVisible(e.TituloRenglonVisible);
  lblLineas->setText(e.Lineas);
  // Goes through GrabarHabilitado so that the check for an installed handler applies to the totals
  // too.
  GrabarHabilitado(e.GrabarHabilitado);
}

void TPantallaVenta::GrabarHabilitado(bool Habilitado) {
  // The charge stays disabled while nobody installed its handler.
  if (QAction* a = Accion(QStringLiteral("actMainGrabar")))
    a->setEnabled(Habilitado && Marco.Comandos->Disponible(QStringLiteral("actMainGrabar")));
}

// Unlike the charge, this command also disappears when it isn't available.
void TPantallaVenta::RubroHabilitado(bool Habilitado) {
  if (QAction* a = Accion(QStringLiteral("actRubro"))) {
    const bool disponible = Habilitado && Marco.Comandos->Disponible(QStringLiteral("actRubro"));
    a->setEnabled(disponible);
    a->setVisible(disponible);
  }
}

void TPantallaVenta::InfoBalanza(const QString& Texto) {
  if (Marco.lblInfo) Marco.lblInfo->setText(Texto);
}

void TPantallaVenta::CerrarAviso() {
  if (frmAviso) frmAviso->Mostrar(QString());
}

std::optional<QString> TPantallaVenta::PedirMotivoEliminacion() {
  TfrmMotivoEliminacion motivos(Marco.Ventana);
  // The dialog's table is read after it closes, and its current row is the reason chosen.
  // Cancelling, a closed table or an empty one all give no value.
  if (EjecutarModal(motivos) != mrOk || !motivos.Motivos.Active() || motivos.Motivos.IsEmpty()) return std::nullopt;
  return motivos.Motivos.FieldByName(QStringLiteral("id")).AsString();
}

// This call and the two after it pass on to optional handlers and do nothing while none is
// installed.
void TPantallaVenta::LimpiarBotonesAccesoRapido() {
  if (Enlaces.LimpiarBotonesAccesoRapido) Enlaces.LimpiarBotonesAccesoRapido();
}

void TPantallaVenta::CargarPanelAccesoRapido() {
  if (Enlaces.CargarPanelAccesoRapido) Enlaces.CargarPanelAccesoRapido();
}

void TPantallaVenta::IniciarScanner() {
  if (Enlaces.IniciarScanner) Enlaces.IniciarScanner();
}

// TotalesMostrados doesn't touch the visibility of these two panels, so a refresh of the totals
// leaves them hidden.
void TPantallaVenta::OcultarImpuestos() {
  pnlTotalNeto->hide();
  pnlTotalImpuestos->hide();
}

// At exactly 300 the description is hidden; from 301 on it shows.
void TPantallaVenta::pnlTotalResize() {
  // 300 pixels at 96 dots per inch: Qt's pixels are already device independent.
  lblTotalDesc1->setVisible(pnlTotal->width() > 300);
}
