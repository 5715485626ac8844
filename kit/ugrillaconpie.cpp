#include "kit/ugrillaconpie.h"

#include "data/globales_textos.h"
#include "platform/dataset.h"
#include "platform/ui/modelodataset.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

// The grid's columns over the dataset model: the chosen fields in order, titles, masks and the
// row style. Rows and resets follow the dataset model.
class TProxyGrillaConPie : public QAbstractTableModel {
public:
  TProxyGrillaConPie(TGrillaConPie* Grilla, TModeloDataSet* Origen) : QAbstractTableModel(Grilla), g_(Grilla), o_(Origen) {
    connect(o_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(o_, &QAbstractItemModel::modelReset, this, [this] {
      endResetModel();
      g_->RecalcularPie();
    });
  }
  int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : o_->rowCount(); }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : int(g_->columnas_.size()); }
  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid() || i.column() >= int(g_->columnas_.size())) return {};
    const TColumnaGrilla& c = g_->columnas_[i.column()];
    if (rol == Qt::DisplayRole) {
      const QVariant v = o_->data(o_->index(i.row(), g_->campos_[i.column()]));
      if (c.Casilla) return {};
      if (c.Mascara.isEmpty() || v.isNull()) return v;
      return FormatearConMascara(v.toDouble(), c.Mascara);
    }
    if (rol == Qt::CheckStateRole && c.Casilla) {
      const QString v = o_->data(o_->index(i.row(), g_->campos_[i.column()])).toString().trimmed();
      return v.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
    }
    if (rol == Qt::TextAlignmentRole && !c.Mascara.isEmpty()) return int(Qt::AlignRight | Qt::AlignVCenter);
    if ((rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) && g_->estiloCelda_) {
      QColor fondo, texto;
      g_->estiloCelda_(i.row(), c.Campo, fondo, texto);
      if (rol == Qt::BackgroundRole) return fondo.isValid() ? QVariant(fondo) : QVariant();
      if (texto.isValid()) return texto;
    }
    if ((rol == Qt::ForegroundRole || rol == Qt::FontRole) && g_->estilo_) {
      QColor color;
      bool negrita = false;
      g_->estilo_(i.row(), color, negrita);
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
  void Reiniciar() {
    beginResetModel();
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

TGrillaConPie::TGrillaConPie(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  pie_ = new QWidget(this);
  pie_->setObjectName(QStringLiteral("pie"));
  pie_->setAutoFillBackground(true);
  horizontalHeader()->setSectionsClickable(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TGrillaConPie::TituloClic);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { UbicarPie(); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { UbicarPie(); });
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
  columnas_.clear();
  campos_.clear();
  if (!Datos) return;
  for (TColumnaGrilla& c : Columnas) {
    const int i = Datos->IndiceCampo(c.Campo);
    if (i < 0) continue;
    columnas_.push_back(std::move(c));
    campos_.push_back(i);
  }
  modelo_ = new TModeloDataSet(Datos, this);
  proxy_ = new TProxyGrillaConPie(this, modelo_);
  setModel(proxy_);
  for (const TColumnaGrilla& c : columnas_) {
    auto* l = new QLabel(pie_);
    l->setObjectName(QStringLiteral("pie_") + c.Campo);
    l->setAlignment(c.Mascara.isEmpty() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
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
  resizeColumnsToContents();
  for (int c = 0; c < int(columnas_.size()); ++c)
    if (columnWidth(c) > kAnchoMaximo) setColumnWidth(c, kAnchoMaximo);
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
  const int filas = datos_ ? datos_->RecordCount() : 0;
  for (int c = 0; c < int(columnas_.size()); ++c) {
    const TColumnaGrilla& col = columnas_[c];
    if (col.Pie == TPieColumna::Cantidad) {
      pies_[c]->setText(QString::number(filas));
    } else if (col.Pie == TPieColumna::Suma) {
      double suma = 0;
      for (int f = 0; f < filas; ++f) suma += datos_->ValorEnFila(f, campos_[c]).toDouble();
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
    const int x = horizontalHeader()->sectionViewportPosition(c);
    pies_[c]->setGeometry(x, 0, horizontalHeader()->sectionSize(c), alto);
  }
}
