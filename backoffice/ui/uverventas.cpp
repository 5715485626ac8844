/*
 * Shows a copy of one sale with its items and totals, and looks up another by type, point of sale
 * and number. Each show copies the opener's two lists into the form's own tables, positions on
 * IdVenta if there is one, and fills the grid and the labels from the copies. A search turns the
 * typed key into an id, passes it to the MostrarVentas callback and runs the same copy again, so
 * the callback must have updated the source lists by the time it returns. The two list pointers
 * and the callback may be unset; they are tested before use.
 */
#include "backoffice/ui/uverventas.h"

#include "backoffice/ubuscarventa.h"
#include "backoffice/ucoloresventas.h"
#include "backoffice/ui/upestanaventas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "kit/unombrado.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "kit/umessagedlg.h"

#include <QAction>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {
}  // namespace

TfrmVerVentas::TfrmVerVentas(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmVerVentas"));
  setWindowTitle(QStringLiteral("Ver Ventas"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Header = Nombrado(new TMostrovaLiteFormHeader(this), "Header");
  Header->AsignarTexto(QStringLiteral("Ver Ventas"));
  raiz->addWidget(Header);

  auto* busqueda = new QHBoxLayout;
  busqueda->setContentsMargins(12, 8, 12, 0);
  // Stacks a caption over its edit and appends the pair to the search row, so the fields appear in
  // the order of the calls. The edit is returned to be kept in a member.
  auto campo = [&](const char* Nombre, const QString& Etiqueta) {
    auto* c = new QVBoxLayout;
    c->addWidget(new QLabel(Etiqueta, this));
    auto* e = Nombrado(new QLineEdit(this), Nombre);
    c->addWidget(e);
    busqueda->addLayout(c);
    return e;
  };
  edtTipo = campo("edtTipo", QStringLiteral("Tipo (FCA, FCB... etc)"));
  edtPV = campo("edtPV", QStringLiteral("PV"));
  edtNumDoc = campo("edtNumDoc", QStringLiteral("Número"));
  sbListaPrecios = Nombrado(new QPushButton(QStringLiteral("BUSCAR"), this), "sbListaPrecios");
  // Bottom alignment keeps the button level with the edits, which have a caption above them.
  busqueda->addWidget(sbListaPrecios, 0, Qt::AlignBottom);
  raiz->addLayout(busqueda);

  auto* datos = new QGridLayout;
  datos->setContentsMargins(12, 8, 12, 0);
  lbCliente = Nombrado(new QLabel(this), "lbCliente");
  lbFecha = Nombrado(new QLabel(this), "lbFecha");
  lbNumero = Nombrado(new QLabel(this), "lbNumero");
  // This bold copy is used again for lbTotBruto, so the customer and the final total stand out
  // alike.
  QFont negrita = lbCliente->font();
  negrita.setBold(true);
  lbCliente->setFont(negrita);
  datos->addWidget(lbCliente, 0, 0, 1, 2);
  datos->addWidget(lbNumero, 1, 0);
  datos->addWidget(lbFecha, 1, 1, Qt::AlignRight);
  raiz->addLayout(datos);

  dbgVentasItems = Nombrado(new TGrillaConPie(this), "dbgVentasItems");
  dbgVentasItems->setItemDelegate(new TDelegadoPrepareCanvas(
      dbgVentasItems, [this](const QModelIndex& i, QStyleOptionViewItem& o) { dbgProductosPrepareCanvas(i, o); }));
  auto* grilla = new QVBoxLayout;
  grilla->setContentsMargins(12, 8, 12, 0);
  grilla->addWidget(dbgVentasItems, 1);
  raiz->addLayout(grilla, 1);

  auto* totales = new QFormLayout;
  totales->setContentsMargins(12, 8, 12, 8);
  totales->setLabelAlignment(Qt::AlignRight);
  auto total = [&](const char* Nombre, const QString& Etiqueta) {
    auto* l = Nombrado(new QLabel(this), Nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totales->addRow(Etiqueta, l);
    return l;
  };
  lbTotNeto = total("lbTotNeto", QStringLiteral("Subtotal:"));
  lbTotDescuentos = total("lbTotDescuentos", QStringLiteral("Desc./Promo:"));
  lbTotImpuestos = total("lbTotImpuestos", QStringLiteral("Impuestos:"));
  lbTotBruto = total("lbTotBruto", QStringLiteral("Total:"));
  lbTotBruto->setFont(negrita);
  raiz->addLayout(totales);

  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {QKeySequence(Qt::Key_F10)});
  actCancel = CrearAccion(this, QStringLiteral("actCancel"), QStringLiteral("Cerrar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, &TfrmVerVentas::actOKExecute);
  connect(actCancel, &QAction::triggered, this, &TfrmVerVentas::actCancelExecute);
  connect(sbListaPrecios, &QPushButton::clicked, this, &TfrmVerVentas::sbListaPreciosClick);
  Footer = Nombrado(new TMostrovaLiteFormFooter(this), "Footer");
  raiz->addWidget(Footer);
  // Needs Footer and both actions, so it runs after they are made.
  FormCreate();
  resize(720, 560);
}

// The buttons are adjusted after EnlazarFooter, so the caption and the hiding set here come last.
// Guardar is hidden because the window stores nothing; actOK itself remains, created with F10.
void TfrmVerVentas::FormCreate() {
  EnlazarFooter(Footer, actOK, actCancel);
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Cancelar) Footer->Cancelar->setText(QStringLiteral("Cerrar"));
}

// Every show copies the lists again, so a reopened window follows the main window's present rows.
// The property is read only while the member is empty: an id set directly or left by a search wins
// over it.
void TfrmVerVentas::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  if (IdVenta.isEmpty()) IdVenta = property("IdVenta").toString();
  MostrarVenta();
}

// The items, the sale and the labels each have their own try block, so a failure in one does not
// stop the others.
void TfrmVerVentas::MostrarVenta() {
  // What the window shows is a view: a list that cannot be copied leaves it empty, never an error.
  try {
    if (ItemsPrincipal) CopiarDataSet(sqlqyVentasItems, *ItemsPrincipal, true);
  } catch (const std::exception&) {}
  try {
    if (VentasPrincipal) CopiarDataSet(sqlqyVentas, *VentasPrincipal, true);
    // With an empty IdVenta no search is made and the table's current row is the one shown.
    if (sqlqyVentas.Active() && !sqlqyVentas.IsEmpty() && !IdVenta.isEmpty())
      (void)sqlqyVentas.Locate(QStringLiteral("id"), IdVenta);
  } catch (const std::exception&) {}
  // Bound after the copy and on every call, so the grid matches the table as the copy left it.
  // Widths are fitted only when there are rows to measure.
  dbgVentasItems->AsignarDatos(&sqlqyVentasItems, TPestanaVentas::ColumnasVentasItems());
  if (sqlqyVentasItems.Active() && !sqlqyVentasItems.IsEmpty()) dbgVentasItems->AjustarColumnas();
  // Emptied before the early return and the field reads below, so nothing of the previous sale
  // stays on screen when there is no row. If a field fails halfway, the labels not yet reached
  // stay blank.
  for (QLabel* l : {lbCliente, lbFecha, lbNumero, lbTotNeto, lbTotDescuentos, lbTotImpuestos, lbTotBruto}) l->clear();
  try {
    if (!sqlqyVentas.Active() || sqlqyVentas.IsEmpty()) return;
    auto texto = [this](const char* Campo) { return sqlqyVentas.FieldByName(QLatin1String(Campo)).AsString(); };
    auto importe = [this](const char* Campo) {
      return FormatearImporte(sqlqyVentas.FieldByName(QLatin1String(Campo)).AsFloat());
    };
    lbTotNeto->setText(importe("rTotNeto"));
    lbTotDescuentos->setText(importe("rTotPromDesc"));
    lbTotImpuestos->setText(importe("rTotImpuestos"));
    lbTotBruto->setText(importe("rTotBruto"));
    lbCliente->setText(texto("sRazonSocial"));
    lbFecha->setText(texto("fCarga"));
    // Type "FCA" with a Comprobante of "0001-00000042" reads "FCA-0001-00000042".
    lbNumero->setText(texto("idTipoDoc") + QLatin1Char('-') + texto("Comprobante"));
  } catch (const std::exception&) {}
}

// A refused key and a sale that is not found both return before IdVenta or the tables are touched,
// so the sale on display stays. The database is asked only once the key has passed
// RechazoClaveVenta.
void TfrmVerVentas::sbListaPreciosClick() {
  const TClaveVenta clave = NormalizarClaveVenta(edtTipo->text(), edtPV->text(), edtNumDoc->text());
  const QString rechazo = RechazoClaveVenta(clave);
  if (!rechazo.isEmpty()) {
    MostrarMensaje(QStringLiteral("Error"), rechazo, TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  const QString id = BuscarVenta(clave);
  if (id.isEmpty()) {
    MostrarMensaje(QStringLiteral("Error"), TextoVentaNoEncontrada(clave), TTipoDialogo::Error, TBotonDialogo::Ok);
    return;
  }
  // The order matters: MostrarVenta copies from the main window's lists, so the sale must be
  // listed there first. IdVenta is set before the copy so that Locate looks for the new sale.
  if (MostrarVentas) MostrarVentas(id);
  IdVenta = id;
  MostrarVenta();
}

void TfrmVerVentas::actOKExecute() { done(mrOk); }
void TfrmVerVentas::actCancelExecute() { done(mrCancel); }

// The index is ignored because the colours are the same for each cell. Highlight and
// HighlightedText are the palette roles Qt's styles use for selected cells, so the others keep
// their look. The text colour is replaced only when EstiloFilaSeleccionada leaves a valid one.
void TfrmVerVentas::dbgProductosPrepareCanvas(const QModelIndex&, QStyleOptionViewItem& Opcion) {
  const QColor seleccion = ObtenerTema().ColorSeleccion;
  TEstiloCeldaVenta e;
  EstiloFilaSeleccionada(true, ColorFuenteContraste(seleccion), e);
  Opcion.palette.setColor(QPalette::Highlight, seleccion);
  if (e.Fuente.isValid()) Opcion.palette.setColor(QPalette::HighlightedText, e.Fuente);
}
