/*
 * Shows a dataset in a table view with a footer strip that carries a count, a sum or nothing under
 * each column. AsignarDatos builds the model, the proxy and one footer label per column;
 * RecalcularPie then fills the labels from the rows shown and adapts the widths, and UbicarPie
 * places them under their sections. columnas_, campos_ and pies_ share one index, the column's
 * logical number, so they must be filled and cleared together. Two row numberings are in use: the
 * view's rows, which FilaDatos translates, and the dataset's rows, which ValorEnFila expects. The
 * free functions format and parse numbers and dates by mask.
 */
#include "kit/ugrillaconpie.h"
#include "kit/ugrillaconpie_interno.h"

#include "data/globales_textos.h"
#include "data/ui/globales_ui.h"
#include "kit/MostrovaTheme.h"
#include "kit/uinputquery.h"
#include "platform/dataset.h"
#include "platform/ui/modelodataset.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <numeric>

// For -1234.5 and "#,##0.00", the dot at 5 in a mask of 8 characters gives two decimals and the
// comma asks for grouping, so the result is a minus, 1, the group separator, 234, the decimal
// separator and 50. Every character after the dot counts as a decimal, so the mask must end there.
QString FormatearConMascara(double Valor, const QString& Mascara) {
  const int punto = Mascara.indexOf(QLatin1Char('.'));
  const int decimales = punto < 0 ? 0 : int(Mascara.size()) - punto - 1;
  const bool miles = Mascara.contains(QLatin1Char(','));
  const double escala = std::pow(10.0, decimales);
  // Rounding the absolute value sends halves away from zero for both signs, and the sign is added
  // at the end.
  const double redondeado = std::round(std::abs(Valor) * escala) / escala;
  QString texto = QString::number(redondeado, 'f', decimales);
  QString entera = texto.section(QLatin1Char('.'), 0, 0);
  const QString fraccion = decimales > 0 ? texto.section(QLatin1Char('.'), 1, 1) : QString();
  if (miles)
    for (int i = int(entera.size()) - 3; i > 0; i -= 3) entera.insert(i, SeparadorAgrupamiento());
  texto = entera;
  if (decimales > 0) texto += SeparadorDecimal() + fraccion;
  // A negative value that rounds to zero loses its sign: -0.004 with two decimals shows as zero
  // without a minus.
  return (Valor < 0 && redondeado != 0 ? QStringLiteral("-") : QString()) + texto;
}

// Tells date masks from number masks by a pair of date letters in any case; a single "d" or "y" is
// not enough.
bool EsMascaraFecha(const QString& Mascara) {
  const QString m = Mascara.toLower();
  for (const char* t : {"dd", "mm", "yy", "hh", "nn", "ss"})
    if (m.contains(QLatin1String(t))) return true;
  return false;
}

// Months are "mm" and minutes "nn", so the two never depend on their position. "dd/mm/yy" for 5
// March 2024 gives 05, 03 and 24 with the date separator between them. A null date gives an empty
// text.
QString FormatearFechaConMascara(TFechaHora Fecha, const QString& Mascara) {
  if (Fecha.EsNula()) return {};
  const QDate d = Fecha.Fecha();
  const QTime h = Fecha.Hora();
  const auto dos = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
  const QString m = Mascara.toLower();
  QString texto;
  for (qsizetype i = 0; i < m.size();) {
    const auto es = [&](const char* t) { return m.mid(i, qsizetype(qstrlen(t))) == QLatin1String(t); };
    // The four-digit year is tried before "yy", which would otherwise match twice and write the
    // short year two times.
    if (es("yyyy")) { texto += QString::number(d.year()).rightJustified(4, QLatin1Char('0')); i += 4; }
    else if (es("yy")) { texto += dos(d.year() % 100); i += 2; }
    else if (es("dd")) { texto += dos(d.day()); i += 2; }
    else if (es("mm")) { texto += dos(d.month()); i += 2; }
    else if (es("hh")) { texto += dos(h.hour()); i += 2; }
    else if (es("nn")) { texto += dos(h.minute()); i += 2; }
    else if (es("ss")) { texto += dos(h.second()); i += 2; }
    else if (es("zzz")) { texto += QString::number(h.msec()).rightJustified(3, QLatin1Char('0')); i += 3; }
    else {
      // Matching uses the lower-cased copy, but other characters come from the mask itself and so
      // keep their case.
      const QChar c = Mascara.at(i);
      texto += c == QLatin1Char('/') ? SeparadorFecha() : c == QLatin1Char(':') ? SeparadorHora() : c;
      ++i;
    }
  }
  return texto;
}

// Reads real date values first, then day-first texts, then ISO texts; a value that fits none of
// them gives a null date instead of an error.
TFechaHora FechaDeValorGrilla(const QVariant& Valor) {
  if (Valor.isNull()) return {};
  if (Valor.typeId() == QMetaType::QDateTime) return TFechaHora::DesdeQDateTime(Valor.toDateTime());
  if (Valor.typeId() == QMetaType::QDate) return TFechaHora::Desde(Valor.toDate());
  const QString texto = Valor.toString().trimmed();
  if (texto.isEmpty()) return {};
  // fromString must match the whole text, so "05/03/2024 14:30" fails the first format and is
  // taken by the second; a date alone gets midnight.
  for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
    const QDateTime f = QDateTime::fromString(texto, QLatin1String(formato));
    if (f.isValid()) return TFechaHora::Desde(f.date(), f.time());
  }
  // A dash in fifth place marks the ISO order, as in "2024-03-05". With a "T" the time and zone
  // are read too; without it only the first ten characters count.
  if (texto.size() >= 10 && texto.at(4) == QLatin1Char('-')) {
    try {
      return texto.contains(QLatin1Char('T')) ? ISOConZonaAFecha(texto) : TFechaHora::Desde(QDate::fromString(texto.left(10), Qt::ISODate));
    } catch (const std::exception&) {
      return {};
    }
  }
  return {};
}

TGrillaConPie::TGrillaConPie(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  // The footer is a child of the grid and not of the viewport, so scrolling the rows does not move
  // it.
  pie_ = new QWidget(this);
  pie_->setObjectName(QStringLiteral("pie"));
  pie_->setAutoFillBackground(true);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGrillaConPie::TituloPresionado);
  // estirando_ marks width changes made by the code, which must not be taken for a drag even if
  // the left button is down.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    // A width the user drags is his: the window's width is no longer spread over the columns.
    if (!estirando_ && (QGuiApplication::mouseButtons() & Qt::LeftButton)) ajustarAlAncho_ = false;
    UbicarPie();
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    GuardarOrdenColumnas();
    UbicarPie();
  });
  // The sections shift under a fixed footer when scrolling sideways, so the labels have to be
  // placed again.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UbicarPie(); });
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& Punto) {
    // Right of the last column logicalIndexAt gives -1, and MenuDeTitulo receives that value.
    if (auto menu = MenuDeTitulo(horizontalHeader()->logicalIndexAt(Punto))) menu->exec(horizontalHeader()->mapToGlobal(Punto));
  });
  auto* buscar = new QAction(this);
  buscar->setObjectName(QStringLiteral("actBuscarEnGrilla"));
  buscar->setShortcut(QKeySequence::Find);
  // The shortcut works only while the focus is in the grid or its children, so several grids in
  // one window do not compete for the same key.
  buscar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(buscar, &QAction::triggered, this, [this] {
    if (herramientas_) PedirBusqueda();
  });
  addAction(buscar);
  auto* siguiente = new QAction(this);
  siguiente->setObjectName(QStringLiteral("actBuscarSiguiente"));
  siguiente->setShortcut(QKeySequence(Qt::Key_F3));
  siguiente->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(siguiente, &QAction::triggered, this, [this] {
    if (!herramientas_) return;
    // With no earlier search, F3 asks for the text first, as Ctrl+F does.
    if (textoBuscado_.isEmpty()) PedirBusqueda();
    else (void)Buscar(textoBuscado_, true);  // no match leaves the current row, as it should
  });
  addAction(siguiente);
}

TGrillaConPie::~TGrillaConPie() = default;

// Can be called again at any time to change the dataset. The view lets go of the proxy before it
// is deleted, and the proxy goes before the model it reads from. A null dataset leaves the grid
// without model, columns or footer texts.
void TGrillaConPie::AsignarDatos(TDataSet* Datos, std::vector<TColumnaGrilla> Columnas) {
  setModel(nullptr);
  delete proxy_;
  delete modelo_;
  proxy_ = nullptr;
  modelo_ = nullptr;
  for (QLabel* l : pies_) delete l;
  pies_.clear();
  datos_ = Datos;
  anchosAjustados_ = false;
  anchosContenido_.clear();
  columnas_.clear();
  campos_.clear();
  if (!Datos) {
    ReconstruirFilas();
    return;
  }
  // A column whose field the dataset lacks is dropped here, so later positions count the accepted
  // columns and may differ from those in the list passed in.
  for (TColumnaGrilla& c : Columnas) {
    const int i = Datos->IndiceCampo(c.Campo);
    if (i < 0) continue;
    columnas_.push_back(std::move(c));
    campos_.push_back(i);
  }
  ReconstruirFilas();
  modelo_ = new TModeloDataSet(Datos, this);
  proxy_ = new TProxyGrillaConPie(this, modelo_);
  setModel(proxy_);
  // setModel gives the view a new selection model, so this connection is made on each assignment.
  // The comparison inside drops signals from one that is no longer current. Listeners get the
  // dataset's row, or -1 when no row is current.
  if (QItemSelectionModel* s = selectionModel()) {
    connect(s, &QItemSelectionModel::currentRowChanged, this, [this, s](const QModelIndex& Actual) {
      if (s == selectionModel()) emit FilaActualCambiada(Actual.isValid() ? FilaDatos(Actual.row()) : -1);
    });
  }
  AplicarColumnasGuardadas();
  for (const TColumnaGrilla& c : columnas_) {
    auto* l = new QLabel(pie_);
    l->setObjectName(QStringLiteral("pie_") + c.Campo);
    // Only columns with a number mask are aligned right; dates and columns without a mask stay
    // left.
    const bool aLaDerecha = !c.Mascara.isEmpty() && !EsMascaraFecha(c.Mascara);
    l->setAlignment(aLaDerecha ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    l->setContentsMargins(4, 0, 4, 0);
    QFont f = l->font();
    f.setBold(c.PieNegrita);
    l->setFont(f);
    // A grid already on screen gets new columns: their footer cells must be shown too.
    l->show();
    pies_.push_back(l);
  }
  // Needs every label in place, since it indexes pies_ by column.
  RecalcularPie();
}

void TGrillaConPie::Refrescar() {
  if (modelo_) modelo_->Refrescar();
}

// The pointer leads into columnas_ and is valid only until the next AsignarDatos. Positions out of
// range give null.
const TColumnaGrilla* TGrillaConPie::ColumnaVisible(int Posicion) const {
  return Posicion >= 0 && Posicion < int(columnas_.size()) ? &columnas_[Posicion] : nullptr;
}

// Gives the logical index, which does not change when the user drags columns into another order.
int TGrillaConPie::IndiceColumna(const QString& Campo) const {
  for (int i = 0; i < int(columnas_.size()); ++i)
    if (columnas_[i].Campo.compare(Campo, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

QString TGrillaConPie::TextoPie(const QString& Campo) const {
  const int i = IndiceColumna(Campo);
  return i < 0 ? QString() : pies_[i]->text();
}

bool TGrillaConPie::PieEnNegrita(const QString& Campo) const {
  const int i = IndiceColumna(Campo);
  return i >= 0 && pies_[i]->font().bold();
}

// Gives the sum as added up, before the mask rounds it for display. Columns that do not sum give
// 0, and so does an unknown field.
double TGrillaConPie::SumaPie(const QString& Campo) const {
  const int i = IndiceColumna(Campo);
  return i < 0 || i >= int(sumas_.size()) ? 0 : sumas_[i];
}

void TGrillaConPie::AsignarEstiloFila(TEstiloFila Estilo) {
  // An empty style must stay empty: wrapped in the lambda below it would look installed and throw
  // as soon as a row was painted.
  if (!Estilo) return AsignarEstiloFilaTexto({});
  AsignarEstiloFilaTexto([Estilo = std::move(Estilo)](int Fila, TEstiloTextoFila& e) { Estilo(Fila, e.Color, e.Negrita); });
}

void TGrillaConPie::AsignarEstiloFilaTexto(TEstiloFilaTexto Estilo) {
  estilo_ = std::move(Estilo);
  viewport()->update();
}

// Fila is a row of the dataset, not of the view; a row shown on screen has to go through FilaDatos
// first. A negative row or an unknown field gives an invalid value.
QVariant TGrillaConPie::ValorEnFila(int Fila, const QString& Campo) const {
  if (!datos_ || Fila < 0) return {};
  const int c = datos_->IndiceCampo(Campo);
  return c < 0 ? QVariant() : datos_->ValorEnFila(Fila, c);
}

void TGrillaConPie::AsignarEstiloCelda(TEstiloCelda Estilo) {
  estiloCelda_ = std::move(Estilo);
  viewport()->update();
}

// Changes only the text colour of selected rows, so that it contrasts with the theme's selection
// colour; the rest of the palette is kept.
void ContrasteSeleccion(QWidget* Grilla) {
  QPalette p = Grilla->palette();
  p.setColor(QPalette::HighlightedText, ColorFuenteContraste(ObtenerTema().ColorSeleccion));
  Grilla->setPalette(p);
}

void ColoresSaldo(double Saldo, QColor& Fondo, QColor& Texto) {
  // A balance of exactly zero takes the green pair.
  if (Saldo < 0) {
    Fondo = QColor(253, 217, 215);
    Texto = QColor(127, 35, 52);
  } else {
    Fondo = QColor(219, 239, 220);
    Texto = QColor(40, 91, 53);
  }
}

// The columns take the width of their titles and first rows, once per dataset given, so dates and
// names read whole; a long text is held to a width that leaves room for the other columns, and
// the widths the user drags afterwards are kept over reloads.
void TGrillaConPie::AjustarAnchos() {
  constexpr int kAnchoMaximo = 320;
  estirando_ = true;
  // Asks sizeHintForColumn for each column, so the footer text counts along with title and rows.
  resizeColumnsToContents();
  for (int c = 0; c < int(columnas_.size()); ++c)
    if (columnWidth(c) > kAnchoMaximo) setColumnWidth(c, kAnchoMaximo);
  estirando_ = false;
  // Stays set until AsignarDatos clears it, which is what keeps dragged widths over a reload.
  anchosAjustados_ = true;
}

// An empty footer cell asks for no width, so it never widens its column.
int TGrillaConPie::AnchoPie(int Columna) const {
  if (Columna < 0 || Columna >= int(pies_.size()) || pies_[Columna]->text().isEmpty()) return 0;
  // The label's own hint: its text in its font (bold or not) and its margins, plus the grid line.
  return pies_[Columna]->sizeHint().width() + 1;
}

// Overridden so that all content-based sizing, by the view or by its header, leaves room for the
// footer text.
int TGrillaConPie::sizeHintForColumn(int Columna) const {
  return std::max(QTableView::sizeHintForColumn(Columna), AnchoPie(Columna));
}

// Widens columns whose footer text would be cut and never narrows those sized by hand. Interactive
// and fixed columns are set directly, stretched ones are left to the header, and one renewed mode
// is enough for all those sized to their contents.
void TGrillaConPie::EnsancharParaPie() {
  QHeaderView* h = horizontalHeader();
  bool automaticas = false;
  for (int c = 0; c < int(pies_.size()) && c < h->count(); ++c) {
    const QHeaderView::ResizeMode modo = h->sectionResizeMode(c);
    if (modo == QHeaderView::ResizeToContents && !automaticas) {
      // Setting the mode again makes the header lay its sections out by their modes now, asking
      // sizeHintForColumn (the footer included) of those sized to their contents.
      h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
      automaticas = true;
    }
    if (modo != QHeaderView::Interactive && modo != QHeaderView::Fixed) continue;
    const int ancho = AnchoPie(c);
    // A footer needing 91 pixels widens a column of 80 to 91 and leaves one of 120 alone. This may
    // exceed the limit of AjustarAnchos, since a total must be readable in full.
    if (columnWidth(c) < ancho) setColumnWidth(c, ancho);
  }
}

// Counts and sums cover the rows the view shows, so they have to be computed again when that set
// changes. With no dataset columnas_ is empty, so the loop never reaches datos_.
void TGrillaConPie::RecalcularPie() {
  sumas_.assign(columnas_.size(), 0);
  const int filas = FilasMostradas();
  for (int c = 0; c < int(columnas_.size()); ++c) {
    const TColumnaGrilla& col = columnas_[c];
    if (col.Pie == TPieColumna::Cantidad) {
      pies_[c]->setText(QString::number(filas));
    } else if (col.Pie == TPieColumna::Suma) {
      double suma = 0;
      // The view's row is translated to the dataset's row first; a null value adds 0.
      for (int f = 0; f < filas; ++f) suma += datos_->ValorEnFila(FilaDatos(f), campos_[c]).toDouble();
      sumas_[c] = suma;
      pies_[c]->setText(col.Mascara.isEmpty() ? QString::number(suma) : FormatearConMascara(suma, col.Mascara));
    } else {
      pies_[c]->clear();
    }
  }
  // The footer's texts first: the widths take them into account.
  if (!anchosAjustados_ && filas > 0) AjustarAnchos();
  EnsancharParaPie();
  UbicarPie();
}

void TGrillaConPie::updateGeometries() {
  // The table view sets the viewport's margins to its headers' sizes and nothing below; the
  // footer's room is added after it, keeping the titles' room above. Changing the margins lays
  // the view out again, which comes back here: that pass leaves the margins as they are.
  if (ajustandoMargenes_) return;
  ajustandoMargenes_ = true;
  QTableView::updateGeometries();
  // UbicarPie uses the same formula for the strip's height; the two must agree, or the footer
  // would overlap the rows or leave a gap.
  const int alto = fontMetrics().height() + 8;
  const int arriba = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
  // The margins are set twice because each base call puts back its own: the first setting lets the
  // second pass lay out the scroll bars and headers for the reduced viewport, and the last one is
  // what remains.
  setViewportMargins(0, arriba, 0, alto);
  QTableView::updateGeometries();
  setViewportMargins(0, arriba, 0, alto);
  ajustandoMargenes_ = false;
  UbicarPie();
}

// Places the strip directly below the viewport and each label under its section. It runs after
// every change of width, order, scroll position or layout, and changes no widths itself, so it can
// be repeated freely.
void TGrillaConPie::UbicarPie() {
  if (!pie_) return;
  const int alto = fontMetrics().height() + 8;
  const QRect vp = viewport()->geometry();
  // QRect's bottom is the last row inside the rectangle, so the strip starts one pixel further
  // down.
  pie_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), alto);
  for (int c = 0; c < int(pies_.size()); ++c) {
    const bool oculta = c < horizontalHeader()->count() && horizontalHeader()->isSectionHidden(c);
    pies_[c]->setVisible(!oculta);
    if (oculta) continue;
    // The position is relative to the viewport, whose left edge the strip shares, so it serves as
    // the label's x; it is negative for a column scrolled off to the left, and the strip clips
    // that label.
    const int x = horizontalHeader()->sectionViewportPosition(c);
    pies_[c]->setGeometry(x, 0, horizontalHeader()->sectionSize(c), alto);
  }
}
