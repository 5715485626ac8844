/*
 * Draws and fills the list rows that two reception dialogs share, and runs the dialog that lists
 * purchases between two dates. Readings go through MostrarCompras, which empties Ordenes, asks
 * CargarOrdenesDeCompra for the rows and has LlenarListaRecepcion measure the columns and add one
 * item per row. The delegate looks up its texts and widths by address at each painting, so the
 * list and Ordenes must stay in step. The search timer, the Mostrar button, the first showing and
 * the return from the items dialog lead to that same reading.
 */
#include "catalog/ui/urecepciondestock.h"

#include "catalog/ui/umodalcatalogo.h"
#include "catalog/ui/urecepciondestockitems.h"
#include "catalog/uventanaprincipalcatalogo.h"
#include "data/fechahora.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/uformbase.h"
#include "kit/umessagedlg.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// --- The rows ----------------------------------------------------------------------------------------

TDelegadoRecepcion::TDelegadoRecepcion(QObject* Padre, TTextos Textos, const std::array<int, 4>* Anchos, double Escala)
    : QStyledItemDelegate(Padre), m_textos(std::move(Textos)), m_anchos(Anchos), m_escala(Escala > 0 ? Escala : 1.0) {}

// Rounded to whole pixels: a scale of 1.25 gives 10, and 1.5 gives 12.
int TDelegadoRecepcion::Margen() const { return qRound(8 * m_escala); }

// x walks across the columns and ends where the amount's area begins: widths of 60, 80, 100 and 40
// in a row starting at 0 leave the amount the space from 280 on.
void TDelegadoRecepcion::paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const {
  const TMostrovaTheme& tema = ObtenerTema();
  // A row number past the end of the data brings back empty texts, so such a row shows only its
  // background and lines.
  const auto [columnas, importe] = m_textos(indice.row());
  const QRect r = opcion.rect;
  const bool elegida = opcion.state & QStyle::State_Selected;
  // Rows count from 0, so the first takes ColorFondoListaAlterno and the second ColorFondoLista.
  const QColor fondo = elegida                   ? tema.ColorSeleccion
                       : (indice.row() % 2 == 1) ? tema.ColorFondoLista
                                                 : tema.ColorFondoListaAlterno;
  p->save();
  // The measured columns can add up to more than the row's width; the clip keeps them from
  // painting outside it.
  p->setClipRect(r);
  p->fillRect(r, fondo);
  p->setFont(opcion.font);
  const QColor texto = elegida ? ColorFuenteContraste(fondo) : tema.ColorTexto;
  int x = r.left();
  for (size_t i = 0; i < columnas.size(); ++i) {
    const int ancho = (*m_anchos)[i];
    // Set on each turn, because the divider drawn for the previous column left its own colour in
    // the pen.
    p->setPen(texto);
    p->drawText(QRect(x, r.top(), ancho, r.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                columnas[i]);
    x += ancho;
    p->setPen(tema.ColorDivisor);
    p->drawLine(x, r.top(), x, r.bottom());
  }
  p->setPen(tema.ColorDivisor);
  p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p->setPen(texto);
  // With r.right() at 299 and a margin of 8, x at 280 leaves 11 pixels, while x at 300 would give
  // -9 and is held at 0.
  const QRect derecha(x, r.top(), std::max(0, r.right() - Margen() - x), r.height());
  p->drawText(derecha, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, importe);
  p->restore();
}

// The row is at least 2.2 times the font's height: a 16 pixel font gives 35.
QSize TDelegadoRecepcion::sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const {
  QSize s = QStyledItemDelegate::sizeHint(opcion, indice);
  s.setHeight(std::max(s.height(), qRound(opcion.fontMetrics.height() * 2.2)));
  return s;
}

// Without a main window, a widget at 120 dpi gives 1.25 and a null Ventana gives 1.
double EscalaRecepcion(const QWidget* Ventana) {
  if (HayVentanaPrincipalCatalogo()) return VentanaPrincipalCatalogo()->FactorEscalaPantalla();
  return Ventana ? Ventana->logicalDpiX() / 96.0 : 1.0;
}

QListWidget* CrearListaRecepcion(QWidget* Ventana, QBoxLayout* Raiz, const char* Nombre,
                                 TDelegadoRecepcion::TTextos Textos, const std::array<int, 4>* Anchos) {
  auto* lista = new QListWidget(Ventana);
  lista->setObjectName(QLatin1String(Nombre));
  lista->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view may take one item's height for the whole list, which holds because the rows share one
  // font and one delegate.
  lista->setUniformItemSizes(true);
  // The view does not take ownership of a delegate, so the list is made its parent. The scale is
  // read once, here, and a later change of screen does not alter the margin.
  lista->setItemDelegate(new TDelegadoRecepcion(lista, std::move(Textos), Anchos, EscalaRecepcion(Ventana)));
  auto* cuerpo = new QVBoxLayout;
  cuerpo->setContentsMargins(12, 4, 12, 8);
  cuerpo->addWidget(lista);
  Raiz->addLayout(cuerpo, 1);
  return lista;
}

// Cantidad guards against a list and its data being out of step: row 3 with a Cantidad of 3 gives
// -1, so callers can index with any result that is not negative.
int FilaElegidaRecepcion(const QListWidget* Lista, int Cantidad) {
  const QList<QListWidgetItem*> elegidos = Lista->selectedItems();
  if (elegidos.isEmpty()) return -1;
  const int fila = Lista->row(elegidos.first());
  return fila >= 0 && fila < Cantidad ? fila : -1;
}

// --- The window ----------------------------------------------------------------------------------------

TfrmRecepcionDeStock::TfrmRecepcionDeStock(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmRecepcionDeStock"));
  setWindowTitle(QString::fromUtf8(kTituloRecepcion));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = new TMostrovaLiteFormHeader(this);
  Header->setObjectName(QStringLiteral("Header"));
  Header->AsignarTexto(QString::fromUtf8(kTituloRecepcion));
  raiz->addWidget(Header);

  auto* filtro = new QHBoxLayout;
  filtro->setContentsMargins(12, 8, 12, 4);
  auto fecha = [this](const char* Nombre) {
    auto* d = new QDateEdit(this);
    d->setObjectName(QLatin1String(Nombre));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
  };
  filtro->addWidget(new QLabel(QStringLiteral("Desde"), this));
  deComprasDesde = fecha("deComprasDesde");
  filtro->addWidget(deComprasDesde);
  filtro->addWidget(new QLabel(QStringLiteral("Hasta"), this));
  deComprasHasta = fecha("deComprasHasta");
  filtro->addWidget(deComprasHasta);
  edtBuscar = new QLineEdit(this);
  edtBuscar->setObjectName(QStringLiteral("edtBuscar"));
  edtBuscar->setPlaceholderText(QStringLiteral("Buscar"));
  filtro->addWidget(edtBuscar, 1);
  btnMostrarCompras = new QPushButton(QStringLiteral("Mostrar"), this);
  btnMostrarCompras->setObjectName(QStringLiteral("btnMostrarCompras"));
  filtro->addWidget(btnMostrarCompras);
  btnEditar = new QPushButton(QStringLiteral("Editar"), this);
  btnEditar->setObjectName(QStringLiteral("btnEditar"));
  filtro->addWidget(btnEditar);
  raiz->addLayout(filtro);

  // The delegate keeps these two addresses, so Ordenes and Anchos must last as long as the list
  // paints; readings assign into them and never move them.
  lbOrdenes = CrearListaRecepcion(this, raiz, "lbOrdenes", TextosRecepcion(&Ordenes), &Anchos);

  actCancelar =
      CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actCancelar, &QAction::triggered, this, &TfrmRecepcionDeStock::actCancelarExecute);
  Footer = new TMostrovaLiteFormFooter(this);
  Footer->setObjectName(QStringLiteral("Footer"));
  raiz->addWidget(Footer);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  // The timer repeats, so Timer1Timer has to stop it.
  Timer1->setSingleShot(false);
  // Comes after the widgets, the action and the timer exist, since it uses them without checking.
  FormCreate();
  resize(900, 560);
}

TfrmRecepcionDeStock::~TfrmRecepcionDeStock() = default;

void TfrmRecepcionDeStock::FormCreate() {
  // Only the cancel button closes this list; saving belongs to the items window.
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Eliminar) Footer->Eliminar->hide();
  EnlazarFooter(Footer, nullptr, actCancelar);
  const QDate hoy = HoyFH().Fecha();
  // Setting the dates reads nothing; the first reading waits for showEvent.
  deComprasDesde->setDate(hoy);
  deComprasHasta->setDate(hoy);
  // Starting a running timer begins its 500 ms again, so keys typed at 0, 200 and 400 ms cause one
  // reading, at about 900 ms.
  connect(edtBuscar, &QLineEdit::textChanged, this, [this] { Timer1->start(); });
  connect(Timer1, &QTimer::timeout, this, &TfrmRecepcionDeStock::Timer1Timer);
  connect(btnMostrarCompras, &QPushButton::clicked, this, &TfrmRecepcionDeStock::btnMostrarComprasClick);
  connect(btnEditar, &QPushButton::clicked, this, &TfrmRecepcionDeStock::btnEditarClick);
  connect(lbOrdenes, &QListWidget::itemSelectionChanged, this, &TfrmRecepcionDeStock::lbOrdenesSelectionChange);
  connect(lbOrdenes, &QListWidget::itemDoubleClicked, this, &TfrmRecepcionDeStock::btnEditarClick);
  btnEditar->setVisible(false);
}

// The pointer leads into Ordenes, so it is good only until the next MostrarCompras.
const TOrdenDeCompra* TfrmRecepcionDeStock::OrdenSeleccionada() const {
  const int fila = FilaElegidaRecepcion(lbOrdenes, int(Ordenes.size()));
  return fila >= 0 ? &Ordenes.at(fila) : nullptr;
}

void TfrmRecepcionDeStock::MostrarCompras() {
  // The list goes first: clearing it can signal a selection change, whose handler looks rows up in
  // Ordenes. Emptying both before the query means a failed reading leaves no rows from the earlier
  // one.
  lbOrdenes->clear();
  Ordenes.clear();
  QString error;
  // Read into a local list, so that a failure cannot leave part of a result in Ordenes.
  QList<TOrdenDeCompra> leidas;
  if (!CargarOrdenesDeCompra(deComprasDesde->date(), deComprasHasta->date(), edtBuscar->text(), sqlqyCompras, leidas,
                             error)) {
    Informar(QString::fromUtf8(kTituloErrorRecepcion), error, TTipoDialogo::Error);
    lbOrdenesSelectionChange();
    return;
  }
  Ordenes = leidas;
  LlenarListaRecepcion(lbOrdenes, Ordenes, Anchos);
  lbOrdenesSelectionChange();
}

void TfrmRecepcionDeStock::showEvent(QShowEvent* Evento) {
  QDialog::showEvent(Evento);
  if (m_mostrada) return;
  // Set before the reading, so a later show event, such as one after hiding the window, does not
  // read again.
  m_mostrada = true;
  MostrarCompras();
}

void TfrmRecepcionDeStock::btnMostrarComprasClick() { MostrarCompras(); }

void TfrmRecepcionDeStock::Timer1Timer() {
  // Without this stop the list would be read again every 500 ms.
  Timer1->stop();
  MostrarCompras();
}

void TfrmRecepcionDeStock::lbOrdenesSelectionChange() { btnEditar->setVisible(OrdenSeleccionada() != nullptr); }

void TfrmRecepcionDeStock::btnEditarClick() {
  const TOrdenDeCompra* orden = OrdenSeleccionada();
  if (!orden) return;
  {
    // The dialog lives only in this inner scope, so it is gone before the list is read again.
    // idCompra is set before Cargar, which reads by it.
    TfrmRecepcionDeStockItems items(this);
    AplicarEncabezado(&items);
    items.idCompra = orden->id;
    items.Header->AsignarTexto(orden->Proveedor.trimmed());
    items.Cargar();
    (void)EjecutarModalCatalogo(items);  // whatever it ended with, the list is read again
  }
  MostrarCompras();
}

void TfrmRecepcionDeStock::actCancelarExecute() { done(mrCancel); }

// done does not call reject, so the two methods do not call each other without end.
void TfrmRecepcionDeStock::reject() { actCancelarExecute(); }
