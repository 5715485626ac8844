#include "kit/ugrillaconpie.h"

#include "data/globales_textos.h"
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

// The grid's columns over the dataset model: the chosen fields in order, titles, masks and the
// row style. Rows and resets follow the dataset model.
class TProxyGrillaConPie : public QAbstractTableModel {
public:
  TProxyGrillaConPie(TGrillaConPie* Grilla, TModeloDataSet* Origen) : QAbstractTableModel(Grilla), g_(Grilla), o_(Origen) {
    connect(o_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(o_, &QAbstractItemModel::modelReset, this, [this] {
      g_->ReconstruirFilas();
      endResetModel();
      g_->RecalcularPie();
    });
  }
  int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : g_->FilasMostradas(); }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(g_->columnas_.size()); }
  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid() || i.column() >= int(g_->columnas_.size())) return {};
    const TColumnaGrilla& c = g_->columnas_[i.column()];
    const int fila = g_->FilaDatos(i.row());
    if (fila < 0) return {};
    if (rol == Qt::DisplayRole) {
      if (c.Casilla) return {};
      const QVariant v = o_->data(o_->index(fila, g_->campos_[i.column()]));
      if (c.Mascara.isEmpty() || v.isNull()) return v;
      return g_->TextoCelda(fila, i.column());
    }
    if (rol == Qt::CheckStateRole && c.Casilla) {
      const QString v = o_->data(o_->index(fila, g_->campos_[i.column()])).toString().trimmed();
      return v.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
    }
    if (rol == Qt::TextAlignmentRole && !c.Mascara.isEmpty() && !EsMascaraFecha(c.Mascara))
      return int(Qt::AlignRight | Qt::AlignVCenter);
    if ((rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) && g_->estiloCelda_) {
      QColor fondo, texto;
      g_->estiloCelda_(fila, c.Campo, fondo, texto);
      if (rol == Qt::BackgroundRole) return fondo.isValid() ? QVariant(fondo) : QVariant();
      if (texto.isValid()) return texto;
    }
    if ((rol == Qt::ForegroundRole || rol == Qt::FontRole) && g_->estilo_) {
      QColor color;
      bool negrita = false;
      g_->estilo_(fila, color, negrita);
      if (rol == Qt::ForegroundRole) return color.isValid() ? QVariant(color) : QVariant();
      if (!negrita) return {};
      QFont f = g_->font();
      f.setBold(true);
      return f;
    }
    return {};
  }
  QVariant headerData(int s, Qt::Orientation o, int rol) const override {
    if (o != Qt::Horizontal || s < 0 || s >= int(g_->columnas_.size())) return {};
    if (rol == Qt::DisplayRole) return g_->columnas_[s].Titulo;
    if (rol == Qt::FontRole && g_->columnas_[s].TituloNegrita) {
      QFont f = g_->font();
      f.setBold(true);
      return f;
    }
    return {};
  }
  // The shown rows again (a sort or filter changed), inside a reset of this model alone.
  void Reiniciar() {
    beginResetModel();
    g_->ReconstruirFilas();
    endResetModel();
  }

private:
  TGrillaConPie* g_;
  TModeloDataSet* o_;
};

QString FormatearConMascara(double Valor, const QString& Mascara) {
  const int punto = Mascara.indexOf(QLatin1Char('.'));
  const int decimales = punto < 0 ? 0 : int(Mascara.size()) - punto - 1;
  const bool miles = Mascara.contains(QLatin1Char(','));
  const double escala = std::pow(10.0, decimales);
  const double redondeado = std::round(std::abs(Valor) * escala) / escala;
  QString texto = QString::number(redondeado, 'f', decimales);
  QString entera = texto.section(QLatin1Char('.'), 0, 0);
  const QString fraccion = decimales > 0 ? texto.section(QLatin1Char('.'), 1, 1) : QString();
  if (miles)
    for (int i = int(entera.size()) - 3; i > 0; i -= 3) entera.insert(i, SeparadorAgrupamiento());
  texto = entera;
  if (decimales > 0) texto += SeparadorDecimal() + fraccion;
  return (Valor < 0 && redondeado != 0 ? QStringLiteral("-") : QString()) + texto;
}

bool EsMascaraFecha(const QString& Mascara) {
  const QString m = Mascara.toLower();
  for (const char* t : {"dd", "mm", "yy", "hh", "nn", "ss"})
    if (m.contains(QLatin1String(t))) return true;
  return false;
}

QString FormatearFechaConMascara(TFechaHora Fecha, const QString& Mascara) {
  if (Fecha.EsNula()) return {};
  const QDate d = Fecha.Fecha();
  const QTime h = Fecha.Hora();
  const auto dos = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
  const QString m = Mascara.toLower();
  QString texto;
  for (qsizetype i = 0; i < m.size();) {
    const auto es = [&](const char* t) { return m.mid(i, qsizetype(qstrlen(t))) == QLatin1String(t); };
    if (es("yyyy")) { texto += QString::number(d.year()).rightJustified(4, QLatin1Char('0')); i += 4; }
    else if (es("yy")) { texto += dos(d.year() % 100); i += 2; }
    else if (es("dd")) { texto += dos(d.day()); i += 2; }
    else if (es("mm")) { texto += dos(d.month()); i += 2; }
    else if (es("hh")) { texto += dos(h.hour()); i += 2; }
    else if (es("nn")) { texto += dos(h.minute()); i += 2; }
    else if (es("ss")) { texto += dos(h.second()); i += 2; }
    else if (es("zzz")) { texto += QString::number(h.msec()).rightJustified(3, QLatin1Char('0')); i += 3; }
    else {
      const QChar c = Mascara.at(i);
      texto += c == QLatin1Char('/') ? SeparadorFecha() : c == QLatin1Char(':') ? SeparadorHora() : c;
      ++i;
    }
  }
  return texto;
}

TFechaHora FechaDeValorGrilla(const QVariant& Valor) {
  if (Valor.isNull()) return {};
  if (Valor.typeId() == QMetaType::QDateTime) return TFechaHora::DesdeQDateTime(Valor.toDateTime());
  if (Valor.typeId() == QMetaType::QDate) return TFechaHora::Desde(Valor.toDate());
  const QString texto = Valor.toString().trimmed();
  if (texto.isEmpty()) return {};
  for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
    const QDateTime f = QDateTime::fromString(texto, QLatin1String(formato));
    if (f.isValid()) return TFechaHora::Desde(f.date(), f.time());
  }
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
  pie_ = new QWidget(this);
  pie_->setObjectName(QStringLiteral("pie"));
  pie_->setAutoFillBackground(true);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGrillaConPie::TituloPresionado);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    // A width the user drags is his: the window's width is no longer spread over the columns.
    if (!estirando_ && (QGuiApplication::mouseButtons() & Qt::LeftButton)) ajustarAlAncho_ = false;
    UbicarPie();
  });
  connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    GuardarOrdenColumnas();
    UbicarPie();
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UbicarPie(); });
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& Punto) {
    if (auto menu = MenuDeTitulo(horizontalHeader()->logicalIndexAt(Punto))) menu->exec(horizontalHeader()->mapToGlobal(Punto));
  });
  auto* buscar = new QAction(this);
  buscar->setObjectName(QStringLiteral("actBuscarEnGrilla"));
  buscar->setShortcut(QKeySequence::Find);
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
    if (textoBuscado_.isEmpty()) PedirBusqueda();
    else (void)Buscar(textoBuscado_, true);  // no match leaves the current row, as it should
  });
  addAction(siguiente);
}

TGrillaConPie::~TGrillaConPie() = default;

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
  if (QItemSelectionModel* s = selectionModel()) {
    connect(s, &QItemSelectionModel::currentRowChanged, this, [this, s](const QModelIndex& Actual) {
      if (s == selectionModel()) emit FilaActualCambiada(Actual.isValid() ? FilaDatos(Actual.row()) : -1);
    });
  }
  AplicarColumnasGuardadas();
  for (const TColumnaGrilla& c : columnas_) {
    auto* l = new QLabel(pie_);
    l->setObjectName(QStringLiteral("pie_") + c.Campo);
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
  RecalcularPie();
}

void TGrillaConPie::Refrescar() {
  if (modelo_) modelo_->Refrescar();
}

const TColumnaGrilla* TGrillaConPie::ColumnaVisible(int Posicion) const {
  return Posicion >= 0 && Posicion < int(columnas_.size()) ? &columnas_[Posicion] : nullptr;
}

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

double TGrillaConPie::SumaPie(const QString& Campo) const {
  const int i = IndiceColumna(Campo);
  return i < 0 || i >= int(sumas_.size()) ? 0 : sumas_[i];
}

void TGrillaConPie::AsignarEstiloFila(TEstiloFila Estilo) {
  estilo_ = std::move(Estilo);
  viewport()->update();
}

QVariant TGrillaConPie::ValorEnFila(int Fila, const QString& Campo) const {
  if (!datos_ || Fila < 0) return {};
  const int c = datos_->IndiceCampo(Campo);
  return c < 0 ? QVariant() : datos_->ValorEnFila(Fila, c);
}

void TGrillaConPie::AsignarEstiloCelda(TEstiloCelda Estilo) {
  estiloCelda_ = std::move(Estilo);
  viewport()->update();
}

void ColoresSaldo(double Saldo, QColor& Fondo, QColor& Texto) {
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
  resizeColumnsToContents();
  for (int c = 0; c < int(columnas_.size()); ++c)
    if (columnWidth(c) > kAnchoMaximo) setColumnWidth(c, kAnchoMaximo);
  estirando_ = false;
  anchosAjustados_ = true;
}

int TGrillaConPie::AnchoPie(int Columna) const {
  if (Columna < 0 || Columna >= int(pies_.size()) || pies_[Columna]->text().isEmpty()) return 0;
  // The label's own hint: its text in its font (bold or not) and its margins, plus the grid line.
  return pies_[Columna]->sizeHint().width() + 1;
}

int TGrillaConPie::sizeHintForColumn(int Columna) const {
  return std::max(QTableView::sizeHintForColumn(Columna), AnchoPie(Columna));
}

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
    if (columnWidth(c) < ancho) setColumnWidth(c, ancho);
  }
}

void TGrillaConPie::RecalcularPie() {
  sumas_.assign(columnas_.size(), 0);
  const int filas = FilasMostradas();
  for (int c = 0; c < int(columnas_.size()); ++c) {
    const TColumnaGrilla& col = columnas_[c];
    if (col.Pie == TPieColumna::Cantidad) {
      pies_[c]->setText(QString::number(filas));
    } else if (col.Pie == TPieColumna::Suma) {
      double suma = 0;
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
  const int alto = fontMetrics().height() + 8;
  const int arriba = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
  setViewportMargins(0, arriba, 0, alto);
  QTableView::updateGeometries();
  setViewportMargins(0, arriba, 0, alto);
  ajustandoMargenes_ = false;
  UbicarPie();
}

void TGrillaConPie::UbicarPie() {
  if (!pie_) return;
  const int alto = fontMetrics().height() + 8;
  const QRect vp = viewport()->geometry();
  pie_->setGeometry(vp.left(), vp.bottom() + 1, vp.width(), alto);
  for (int c = 0; c < int(pies_.size()); ++c) {
    const bool oculta = c < horizontalHeader()->count() && horizontalHeader()->isSectionHidden(c);
    pies_[c]->setVisible(!oculta);
    if (oculta) continue;
    const int x = horizontalHeader()->sectionViewportPosition(c);
    pies_[c]->setGeometry(x, 0, horizontalHeader()->sectionSize(c), alto);
  }
}

// --- The user's tools: order, filters, search, hidden and moved columns ------------------------

void TGrillaConPie::HabilitarHerramientas(bool Habilitar) {
  herramientas_ = Habilitar;
  if (!Habilitar) {
    campoOrden_.clear();
    filtros_.clear();
    ocultas_.clear();
    ordenColumnas_.clear();
    textoBuscado_.clear();
  }
  horizontalHeader()->setSectionsMovable(Habilitar);
  if (proxy_) {
    AplicarColumnasGuardadas();
    AplicarFilasYPie();
  }
}

int TGrillaConPie::FilasMostradas() const {
  if (identidad_) return datos_ ? datos_->RecordCount() : 0;
  return int(filas_.size());
}

int TGrillaConPie::FilaDatos(int FilaGrilla) const {
  if (FilaGrilla < 0 || FilaGrilla >= FilasMostradas()) return -1;
  return identidad_ ? FilaGrilla : filas_[size_t(FilaGrilla)];
}

int TGrillaConPie::FilaGrilla(int FilaDatos) const {
  if (FilaDatos < 0) return -1;
  if (identidad_) return FilaDatos < FilasMostradas() ? FilaDatos : -1;
  const auto i = std::find(filas_.begin(), filas_.end(), FilaDatos);
  return i == filas_.end() ? -1 : int(i - filas_.begin());
}

QString TGrillaConPie::TextoCelda(int FilaDatos, int Columna) const {
  const TColumnaGrilla& c = columnas_[size_t(Columna)];
  const QVariant v = datos_->ValorEnFila(FilaDatos, campos_[size_t(Columna)]);
  if (c.Casilla)
    return v.toString().trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? QStringLiteral("T")
                                                                                       : QStringLiteral("F");
  if (v.isNull()) return {};
  if (c.Mascara.isEmpty()) return v.toString();
  if (EsMascaraFecha(c.Mascara)) {
    const TFechaHora f = FechaDeValorGrilla(v);
    return f.EsNula() ? v.toString() : FormatearFechaConMascara(f, c.Mascara);
  }
  return FormatearConMascara(v.toDouble(), c.Mascara);
}

namespace {

// What a row sorts by in one column: empty values first, then numbers (date-times as their
// moment), then texts.
struct TClaveOrden {
  int Clase = 0;  // 0 empty, 1 number, 2 text
  double Numero = 0;
  QString Texto;
};

bool EsNumero(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
  }
}

int Comparar(const TClaveOrden& a, const TClaveOrden& b) {
  if (a.Clase != b.Clase) return a.Clase < b.Clase ? -1 : 1;
  if (a.Clase == 1) return a.Numero < b.Numero ? -1 : (b.Numero < a.Numero ? 1 : 0);
  if (a.Clase == 2) return a.Texto.localeAwareCompare(b.Texto);
  return 0;
}

}  // namespace

void TGrillaConPie::ReconstruirFilas() {
  filas_.clear();
  const int orden = campoOrden_.isEmpty() ? -1 : IndiceColumna(campoOrden_);
  std::vector<std::pair<int, QString>> filtros;
  for (auto i = filtros_.cbegin(); i != filtros_.cend(); ++i) {
    const int c = IndiceColumna(i.key());
    if (c >= 0) filtros.emplace_back(c, i.value());
  }
  identidad_ = !datos_ || (orden < 0 && filtros.empty());
  if (identidad_) return;
  const int n = datos_->RecordCount();
  filas_.reserve(size_t(n));
  for (int f = 0; f < n; ++f) {
    const bool pasa = std::all_of(filtros.begin(), filtros.end(), [&](const std::pair<int, QString>& x) {
      return TextoCelda(f, x.first).contains(x.second, Qt::CaseInsensitive);
    });
    if (pasa) filas_.push_back(f);
  }
  if (orden < 0) return;
  const TColumnaGrilla& col = columnas_[size_t(orden)];
  const bool fecha = EsMascaraFecha(col.Mascara);
  const bool numerica = !col.Mascara.isEmpty() && !fecha && !col.Casilla;
  std::vector<TClaveOrden> claves(static_cast<size_t>(n));
  for (const int f : filas_) {
    const QVariant v = datos_->ValorEnFila(f, campos_[size_t(orden)]);
    TClaveOrden& k = claves[size_t(f)];
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) continue;
    if (fecha) {
      const TFechaHora m = FechaDeValorGrilla(v);
      if (!m.EsNula()) {
        k.Clase = 1;
        k.Numero = double(m.Ms());
        continue;
      }
    } else if (EsNumero(v) || numerica) {
      k.Clase = 1;
      k.Numero = v.toDouble();
      continue;
    }
    k.Clase = 2;
    k.Texto = TextoCelda(f, orden).toLower();
  }
  const bool ascendente = sentidoOrden_ == Qt::AscendingOrder;
  std::stable_sort(filas_.begin(), filas_.end(), [&](int a, int b) {
    const int r = Comparar(claves[size_t(a)], claves[size_t(b)]);
    return ascendente ? r < 0 : r > 0;
  });
}

void TGrillaConPie::AplicarFilasYPie() {
  if (!proxy_) {
    ReconstruirFilas();
    return;
  }
  const QModelIndex actual = currentIndex();
  const int fila = actual.isValid() ? FilaDatos(actual.row()) : -1;
  const int columna = actual.isValid() ? actual.column() : 0;
  proxy_->Reiniciar();
  RecalcularPie();
  const int r = FilaGrilla(fila);
  if (r >= 0) setCurrentIndex(model()->index(r, columna));
}

void TGrillaConPie::Ordenar(const QString& Campo, Qt::SortOrder Sentido) {
  const int c = IndiceColumna(Campo);
  if (c < 0) {
    QuitarOrden();
    return;
  }
  campoOrden_ = columnas_[size_t(c)].Campo;
  sentidoOrden_ = Sentido;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(c, Sentido);
  AplicarFilasYPie();
}

void TGrillaConPie::QuitarOrden() {
  campoOrden_.clear();
  horizontalHeader()->setSortIndicatorShown(false);
  AplicarFilasYPie();
}

void TGrillaConPie::Filtrar(const QString& Campo, const QString& Texto) {
  if (Texto.isEmpty()) filtros_.remove(Campo.toLower());
  else filtros_.insert(Campo.toLower(), Texto);
  AplicarFilasYPie();
}

void TGrillaConPie::QuitarFiltros() {
  filtros_.clear();
  AplicarFilasYPie();
}

QString TGrillaConPie::FiltroDe(const QString& Campo) const { return filtros_.value(Campo.toLower()); }

int TGrillaConPie::Buscar(const QString& Texto, bool Siguiente) {
  textoBuscado_ = Texto;
  const int n = FilasMostradas();
  if (Texto.isEmpty() || n == 0 || !model()) return -1;
  const int actual = currentIndex().isValid() ? currentIndex().row() : -1;
  const int inicio = Siguiente ? actual + 1 : 0;
  for (int k = 0; k < n; ++k) {
    const int r = (inicio + k) % n;
    const int fila = FilaDatos(r);
    for (int c = 0; c < int(columnas_.size()); ++c) {
      if (horizontalHeader()->isSectionHidden(c) || !TextoCelda(fila, c).contains(Texto, Qt::CaseInsensitive)) continue;
      const QModelIndex i = model()->index(r, c);
      setCurrentIndex(i);
      scrollTo(i);
      return r;
    }
  }
  return -1;
}

void TGrillaConPie::OcultarColumna(const QString& Campo, bool Oculta) {
  const int c = IndiceColumna(Campo);
  if (c < 0) return;
  QHeaderView* h = horizontalHeader();
  if (Oculta && !h->isSectionHidden(c) && h->count() - h->hiddenSectionCount() <= 1) return;
  if (Oculta) ocultas_.insert(Campo.toLower());
  else ocultas_.remove(Campo.toLower());
  estirando_ = true;
  h->setSectionHidden(c, Oculta);
  estirando_ = false;
  if (ajustarAlAncho_) AjustarColumnas();
  UbicarPie();
}

bool TGrillaConPie::ColumnaOculta(const QString& Campo) const {
  const int c = IndiceColumna(Campo);
  return c >= 0 && c < horizontalHeader()->count() && horizontalHeader()->isSectionHidden(c);
}

QStringList TGrillaConPie::CamposMostrados() const {
  QStringList campos;
  const QHeaderView* h = horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (c >= 0 && c < int(columnas_.size()) && !h->isSectionHidden(c)) campos << columnas_[size_t(c)].Campo;
  }
  return campos;
}

void TGrillaConPie::MoverColumna(const QString& Campo, int Lugar) {
  const int c = IndiceColumna(Campo);
  if (c < 0) return;
  QHeaderView* h = horizontalHeader();
  QStringList otras = CamposMostrados();
  otras.removeAll(columnas_[size_t(c)].Campo);
  if (otras.isEmpty()) return;
  Lugar = std::clamp(Lugar, 0, int(otras.size()));
  const int desde = h->visualIndex(c);
  int hasta;
  if (Lugar < otras.size()) {
    // Right before the column now at that place.
    hasta = h->visualIndex(IndiceColumna(otras[Lugar]));
    if (desde < hasta) --hasta;
  } else {
    // Right after the last one shown.
    hasta = h->visualIndex(IndiceColumna(otras.constLast()));
    if (desde > hasta) ++hasta;
  }
  if (desde != hasta) h->moveSection(desde, hasta);
}

void TGrillaConPie::GuardarOrdenColumnas() {
  if (aplicandoColumnas_) return;
  ordenColumnas_.clear();
  const QHeaderView* h = horizontalHeader();
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (c >= 0 && c < int(columnas_.size())) ordenColumnas_ << columnas_[size_t(c)].Campo.toLower();
  }
}

void TGrillaConPie::AplicarColumnasGuardadas() {
  QHeaderView* h = horizontalHeader();
  aplicandoColumnas_ = true;
  estirando_ = true;
  h->setSectionsMovable(herramientas_);
  const int orden = campoOrden_.isEmpty() ? -1 : IndiceColumna(campoOrden_);
  h->setSortIndicatorShown(orden >= 0);
  if (orden >= 0) h->setSortIndicator(orden, sentidoOrden_);
  // The columns as given first, then the user's order over them.
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (c != v) h->moveSection(h->visualIndex(v), v);
  }
  int lugar = 0;
  for (const QString& campo : std::as_const(ordenColumnas_)) {
    const int c = IndiceColumna(campo);
    if (c < 0) continue;
    const int desde = h->visualIndex(c);
    if (desde != lugar) h->moveSection(desde, lugar);
    ++lugar;
  }
  int visibles = 0;
  for (int c = 0; c < int(columnas_.size()); ++c) {
    const bool oculta = ocultas_.contains(columnas_[size_t(c)].Campo.toLower());
    h->setSectionHidden(c, oculta);
    if (!oculta) ++visibles;
  }
  if (visibles == 0 && !columnas_.empty()) h->setSectionHidden(h->logicalIndex(0), false);
  estirando_ = false;
  aplicandoColumnas_ = false;
}

std::unique_ptr<QMenu> TGrillaConPie::MenuDeTitulo(int Posicion) {
  if (!herramientas_ || columnas_.empty()) return nullptr;
  auto menu = std::make_unique<QMenu>(this);
  const auto agregar = [&](QMenu* m, const char* nombre, const QString& texto, std::function<void()> accion) {
    QAction* a = m->addAction(texto);
    a->setObjectName(QLatin1String(nombre));
    if (accion) connect(a, &QAction::triggered, this, std::move(accion));
    return a;
  };
  const TColumnaGrilla* col = ColumnaVisible(Posicion);
  if (col) {
    const QString campo = col->Campo;
    agregar(menu.get(), "actOrdenAscendente", QStringLiteral("Orden ascendente"), [this, campo] { Ordenar(campo, Qt::AscendingOrder); });
    agregar(menu.get(), "actOrdenDescendente", QStringLiteral("Orden descendente"), [this, campo] { Ordenar(campo, Qt::DescendingOrder); });
  }
  agregar(menu.get(), "actQuitarOrden", QStringLiteral("Quitar orden"), [this] { QuitarOrden(); })->setEnabled(!campoOrden_.isEmpty());
  menu->addSeparator();
  if (col) agregar(menu.get(), "actFiltrar", QStringLiteral("Filtrar…"), [this, Posicion] { PedirFiltro(Posicion); });
  agregar(menu.get(), "actQuitarFiltros", QStringLiteral("Quitar filtros"), [this] { QuitarFiltros(); })->setEnabled(!filtros_.isEmpty());
  agregar(menu.get(), "actBuscar", QStringLiteral("Buscar…"), [this] { PedirBusqueda(); });
  menu->addSeparator();
  QMenu* columnas = menu->addMenu(QStringLiteral("Columnas"));
  columnas->setObjectName(QStringLiteral("mnuColumnas"));
  for (const TColumnaGrilla& c : columnas_) {
    const QString campo = c.Campo;
    QAction* a = agregar(columnas, "", c.Titulo, {});
    a->setObjectName(QStringLiteral("actColumna_") + campo);
    a->setCheckable(true);
    a->setChecked(!ColumnaOculta(campo));
    connect(a, &QAction::toggled, this, [this, campo](bool Visible) { OcultarColumna(campo, !Visible); });
  }
  return menu;
}

void TGrillaConPie::PedirFiltro(int Columna) {
  const TColumnaGrilla* c = ColumnaVisible(Columna);
  if (!c) return;
  const QString campo = c->Campo;
  QString texto = FiltroDe(campo);
  if (IngresarTexto(QStringLiteral("Filtrar"), QStringLiteral("Mostrar las filas cuya columna \"%1\" contenga:").arg(c->Titulo), texto))
    Filtrar(campo, texto.trimmed());
}

void TGrillaConPie::PedirBusqueda() {
  QString texto = textoBuscado_;
  if (!IngresarTexto(QStringLiteral("Buscar"), QStringLiteral("Texto a buscar:"), texto) || texto.trimmed().isEmpty()) return;
  (void)Buscar(texto.trimmed(), false);  // no match leaves the current row where it was
}

void TGrillaConPie::TituloPresionado(int Columna) {
  emit TituloClic(Columna);
  if (!herramientas_) return;
  const TColumnaGrilla* c = ColumnaVisible(Columna);
  if (!c) return;
  const bool mismo = c->Campo.compare(campoOrden_, Qt::CaseInsensitive) == 0;
  Ordenar(c->Campo, mismo && sentidoOrden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// --- Fitting to the window ----------------------------------------------------------------------

void TGrillaConPie::AjustarColumnas() {
  if (columnas_.empty()) return;
  AjustarAnchos();
  estirando_ = true;
  EnsancharParaPie();
  estirando_ = false;
  anchosContenido_.clear();
  for (int c = 0; c < int(columnas_.size()); ++c) anchosContenido_.push_back(columnWidth(c));
  ajustarAlAncho_ = true;
  EstirarAlAncho();
}

// The widths of the visible columns for a room: with room to spare each column takes a share of
// it by its width (the last one shown what the rounding leaves); short of room the widest of the
// columns that may narrow give it up first, down to a common width, which none goes below
// (kAnchoMinimo); the others keep theirs.
std::vector<int> AnchosParaElEspacio(const std::vector<int>& Anchos, int Espacio, const std::vector<bool>& Fijas) {
  constexpr int kAnchoMinimo = 80;
  std::vector<int> r = Anchos;
  const int total = std::accumulate(Anchos.begin(), Anchos.end(), 0);
  if (Anchos.empty() || total <= 0) return r;
  if (total <= Espacio) {
    int repartido = 0;
    for (size_t i = 0; i + 1 < r.size(); ++i) {
      const int parte = int(qint64(Espacio - total) * Anchos[i] / total);
      r[i] += parte;
      repartido += parte;
    }
    r.back() += Espacio - total - repartido;
    return r;
  }
  const auto fija = [&](size_t i) { return i < Fijas.size() && Fijas[i]; };
  // The common width: the room left over the fixed and the narrower columns, shared among the
  // wider ones.
  int resto = Espacio;
  std::vector<int> orden;
  for (size_t i = 0; i < Anchos.size(); ++i) {
    if (fija(i)) resto -= Anchos[i];
    else orden.push_back(Anchos[i]);
  }
  if (orden.empty()) return r;
  std::sort(orden.begin(), orden.end());
  int tope = orden.back();
  for (size_t i = 0; i < orden.size(); ++i) {
    const int parejo = std::max(0, resto) / int(orden.size() - i);
    if (orden[i] > parejo) {
      tope = parejo;
      break;
    }
    resto -= orden[i];
  }
  tope = std::max(tope, kAnchoMinimo);
  int usado = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (!fija(i)) r[i] = std::min(r[i], tope);
    usado += r[i];
  }
  // What the division leaves, a pixel each to the columns that were narrowed.
  for (size_t i = 0; i < r.size() && usado < Espacio; ++i)
    if (!fija(i) && Anchos[i] > tope) {
      ++r[i];
      ++usado;
    }
  return r;
}

void TGrillaConPie::EstirarAlAncho() {
  if (!ajustarAlAncho_ || anchosContenido_.size() != columnas_.size()) return;
  const QHeaderView* h = horizontalHeader();
  // The visible columns in the order shown (the last one takes the rounding).
  // Amounts, date-times and check boxes keep their width: only texts are narrowed.
  std::vector<int> columnas, anchos;
  std::vector<bool> fijas;
  for (int v = 0; v < h->count(); ++v) {
    const int c = h->logicalIndex(v);
    if (c < 0 || c >= int(columnas_.size()) || h->isSectionHidden(c)) continue;
    columnas.push_back(c);
    anchos.push_back(anchosContenido_[size_t(c)]);
    fijas.push_back(!columnas_[size_t(c)].Mascara.isEmpty() || columnas_[size_t(c)].Casilla);
  }
  const std::vector<int> nuevos = AnchosParaElEspacio(anchos, viewport()->width(), fijas);
  estirando_ = true;
  for (size_t i = 0; i < columnas.size(); ++i) setColumnWidth(columnas[i], nuevos[i]);
  estirando_ = false;
  UbicarPie();
}

void TGrillaConPie::resizeEvent(QResizeEvent* Evento) {
  QTableView::resizeEvent(Evento);
  EstirarAlAncho();
}
