/*
 * Lists sale documents in a grid bound to one in-memory table, which each load refills from a
 * query built out of the kind, the view permission, the open cash box, the point of sale and the
 * search text. The constructor binds the empty table and sets a first title; showing the window
 * runs the first load, so the kind has to be set before that to take part in it. Later loads come
 * from edits in the search box. Row colours are worked out from the same table when the grid asks
 * for them.
 */
#include "checkout/ui/utotaltarjetas.h"

#include "kit/MostrovaHeader.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/ThemeButton.h"
#include "kit/ugrillaconpie.h"
#include "checkout/utotaltarjetas.h"
#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales_caja.h"
#include "data/globales_fiscal.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/reloj.h"
#include "data/ui/globales_ui.h"
#include "settings/upermisos.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Local midnight at the start of tomorrow, as UTC ISO text.
QString InicioDeManana() { return FechaAISOUTC(TFechaHora::Desde(Ahora().date().addDays(1))); }

// The grid's columns and footers.
std::vector<TColumnaGrilla> ColumnasVentas() {
  // The field names also serve as search columns: a title click stores the clicked column's Campo,
  // which CargarVentas then puts in the filter. A renamed field must therefore still exist in the
  // query.
  return {{QStringLiteral("fCarga"), QStringLiteral("Fecha"), {}, TPieColumna::Cantidad, false, false},
       {QStringLiteral("idTipoDoc"), QStringLiteral("Tipo"), {}, TPieColumna::Ninguno, false, false},
       {QStringLiteral("idPV"), QStringLiteral("PV"), {}, TPieColumna::Ninguno, false, false},
       {QStringLiteral("idNumDoc"), QStringLiteral("Numero"), {}, TPieColumna::Ninguno, false, false},
       {QStringLiteral("rTotalPago"), QStringLiteral("Total Pago"), QStringLiteral("#,##0.00"), TPieColumna::Suma, true, true},
       {QStringLiteral("rTotBruto"), QStringLiteral("Total Venta"), QStringLiteral("#,##0.00"), TPieColumna::Suma, false, false},
       {QStringLiteral("sRazonSocial"), QStringLiteral("Cliente"), {}, TPieColumna::Ninguno, false, false},
       {QStringLiteral("sCondPago"), QStringLiteral("Cond. Pago"), {}, TPieColumna::Ninguno, false, false}};
}

}  // namespace

TfrmTotalTarjetas::TfrmTotalTarjetas(QWidget* parent) : TfrmBase(parent) {
  setObjectName(QStringLiteral("frmTotalTarjetas"));
  resize(900, 500);
  auto* Raiz = new QVBoxLayout(this);
  Raiz->setContentsMargins(0, 0, 0, 0);
  CaptionTitulo = new TMostrovaLiteFormHeader(this);
  CaptionTitulo->setObjectName(QStringLiteral("CaptionTitulo"));
  Raiz->addWidget(CaptionTitulo);
  edtBuscarVenta = new QLineEdit(this);
  edtBuscarVenta->setObjectName(QStringLiteral("edtBuscarVenta"));
  edtBuscarVenta->setPlaceholderText(QStringLiteral("Cliente"));
  Raiz->addWidget(edtBuscarVenta);
  dbgVentas = new TGrillaConPie(this);
  dbgVentas->setObjectName(QStringLiteral("dbgVentas"));
  Raiz->addWidget(dbgVentas, 1);
  Footer = new TMostrovaLiteFormFooter(this);
  Raiz->addWidget(Footer);

  actOK = CrearAccion(this, QStringLiteral("actOK"), QStringLiteral("OK"), {});
  actCancelar = CrearAccion(this, QStringLiteral("actCancelar"), QStringLiteral("Cancelar"), {QKeySequence(Qt::Key_Escape)});
  connect(actOK, &QAction::triggered, this, [this] { done(mrOk); });
  connect(actCancelar, &QAction::triggered, this, [this] { done(mrCancel); });
  // Only the middle button stays: it reads "OK" and closes through the cancel command.
  if (Footer->Eliminar) Footer->Eliminar->hide();
  if (Footer->Guardar) Footer->Guardar->hide();
  if (Footer->Cancelar) {
    Footer->Cancelar->setText(QStringLiteral("OK"));
    connect(Footer->Cancelar, &QAbstractButton::clicked, actCancelar, &QAction::trigger);
  }

  dbgVentas->AsignarDatos(&sqlqyVentas, ColumnasVentas());
  dbgVentas->AsignarEstiloFila([this](int Fila, QColor& Color, bool& Negrita) { EstiloFila(Fila, Color, Negrita); });
  connect(dbgVentas, &TGrillaConPie::TituloClic, this, &TfrmTotalTarjetas::dbgVentasTitleClick);
  connect(edtBuscarVenta, &QLineEdit::textChanged, this, [this] { CargarVentas(); });

  AplicarTemaFormulario(this);
  // A selected row takes the readable text colour for the theme's selection colour.
  QPalette p = dbgVentas->palette();
  // An invalid theme colour leaves the grid's palette as it is.
  const QColor seleccion = ObtenerTema().ColorSeleccion;
  if (seleccion.isValid()) {
    p.setColor(QPalette::Highlight, seleccion);
    p.setColor(QPalette::HighlightedText, ColorFuenteContraste(seleccion));
    dbgVentas->setPalette(p);
  }
  // SetTipo returns early when the kind does not change, and tipo_ starts at 0. The -1 makes the
  // call for kind 0 go through, so both titles get their text.
  tipo_ = -1;
  SetTipo(0);
}

// Members are destroyed before the QObject base deletes its children. Left to its parent, the grid
// would outlive sqlqyVentas, the table it was given by address.
TfrmTotalTarjetas::~TfrmTotalTarjetas() {
  // The grid reads the table: it goes first.
  delete dbgVentas;
  dbgVentas = nullptr;
}

void TfrmTotalTarjetas::SetTipo(int Tipo) {
  if (Tipo == tipo_) return;
  tipo_ = Tipo;
  setWindowTitle(TituloTotalTarjetas(Tipo));
  CaptionTitulo->AsignarTexto(TituloTotalTarjetas(Tipo));
}

void TfrmTotalTarjetas::showEvent(QShowEvent* Evento) {
  TfrmBase::showEvent(Evento);
  CargarVentas();
}

void TfrmTotalTarjetas::CargarVentas() {
  QString error;
  TFiltroTotalTarjetas f;
  f.Tipo = tipo_;
  // A refused permission does not stop the load; it only reaches the query through the filter.
  f.VerVentas = VerificarPermiso(QString(), QString(), QStringLiteral("actVerVentas"), error);
  f.IdCaja = ObtenerIdCajaAbierta();
  f.IdPV = idPV;
  f.Manana = InicioDeManana();
  f.ColumnaBusqueda = columnaBusqueda_;
  f.TextoBusqueda = edtBuscarVenta->text();
  // The permission check shares this variable, so it is emptied to keep its text out of the load's
  // error message.
  error.clear();
  if (!CargarQueryDesdeFS(SentenciaTotalTarjetas(f), sqlqyVentas, &error)) {
    MensajeModal(windowTitle(), error, TTipoMensaje::Error);
    return;
  }
  // The loaded table brings its own columns: the grid binds them afresh.
  dbgVentas->AsignarDatos(&sqlqyVentas, ColumnasVentas());
  // With no documents there is no row to position on or select.
  if (!sqlqyVentas.IsEmpty()) {
    sqlqyVentas.First();
    dbgVentas->selectRow(0);
  }
}

// Only the target of the search changes here. The text already typed stays, and the list is
// queried again at the next edit of the box.
void TfrmTotalTarjetas::dbgVentasTitleClick(int Posicion) {
  const TColumnaGrilla* c = dbgVentas->ColumnaVisible(Posicion);
  if (!c) return;
  edtBuscarVenta->setPlaceholderText(c->Titulo);
  edtBuscarVenta->setFocus();
  columnaBusqueda_ = c->Campo;
}

// Colours the rows whose sale condition is not CDO by how much is still owed, and makes them bold.
// With a total of -1000, a balance of 1000 gives red, 400 yellow and 0 green; the sign of the
// total plays no part. CDO rows, and a table without sCondVenta, keep the grid's own style.
void TfrmTotalTarjetas::EstiloFila(int Fila, QColor& Color, bool& Negrita) const {
  const int iCond = sqlqyVentas.IndiceCampo(QStringLiteral("sCondVenta"));
  if (iCond < 0 || sqlqyVentas.ValorEnFila(Fila, iCond).toString().toUpper() == QLatin1String("CDO")) return;
  const double total = sqlqyVentas.ValorEnFila(Fila, sqlqyVentas.IndiceCampo(QStringLiteral("rTotBruto"))).toDouble();
  // A null balance counts as the whole amount owed, so the row turns red.
  const QVariant vSaldo = sqlqyVentas.ValorEnFila(Fila, sqlqyVentas.IndiceCampo(QStringLiteral("rTotSaldo")));
  // The balance is stored unsigned; the total is shown with the document's sign.
  const double saldo = vSaldo.isNull() ? std::abs(total) : vSaldo.toDouble();
  // Amounts are doubles, so equality is tested within half a cent.
  const double t = std::abs(total);
  if (std::abs(saldo - t) < 0.005) Color = QColor(255, 0, 0);
  else if (saldo > 0 && saldo < t) Color = QColor(0xF2, 0xF2, 0x00);
  else if (std::abs(saldo) < 0.005) Color = QColor(0x00, 0x80, 0x00);
  Negrita = true;
}
