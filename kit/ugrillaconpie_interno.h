/*
 * Feeds the footer grid's view from a dataset model without holding cells of its own. A view row
 * becomes a dataset row through FilaDatos, and a view column becomes a dataset column through
 * campos_; the columns, the shown rows and the style callbacks all live in the grid. The row list
 * may change just between beginResetModel and endResetModel, since the view takes its row count
 * from it. Edits travel the other way as the grid's ValorEditado signal, not as a write to the
 * dataset.
 */
#pragma once
// The footer grid's own model, shared by its implementation files (kit/ugrillaconpie*.cpp).

#include "kit/ugrillaconpie.h"
#include "platform/ui/modelodataset.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QLocale>

// The grid's columns over the dataset model: the chosen fields in order, titles, masks and the
// row style. Rows and resets follow the dataset model.
class TProxyGrillaConPie : public QAbstractTableModel {
public:
  TProxyGrillaConPie(TGrillaConPie* Grilla, TModeloDataSet* Origen) : QAbstractTableModel(Grilla), g_(Grilla), o_(Origen) {
    connect(o_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // The rows are rebuilt before endResetModel because the view asks for the row count again at
    // that point. The footer follows once the new rows are in place.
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
    if (rol == Qt::EditRole && c.Editable) {
      // The editor opens on the number as plain text, with the locale's decimal point.
      const QVariant v = o_->data(o_->index(fila, g_->campos_[i.column()]));
      if (v.isNull() || c.Mascara.isEmpty() || EsMascaraFecha(c.Mascara)) return v.toString();
      // With a comma as decimal sign and a point for groups, 1234.5 is formatted as "1.234,5" and
      // opens as "1234,5".
      return QLocale().toString(v.toDouble(), 'f', -1).remove(QLocale().groupSeparator());
    }
    if (rol == Qt::DisplayRole) {
      if (c.Casilla || c.SinTexto) return {};
      const QVariant v = o_->data(o_->index(fila, g_->campos_[i.column()]));
      if (c.Mascara.isEmpty() || v.isNull()) return v;
      return g_->TextoCelda(fila, i.column());
    }
    if (rol == Qt::CheckStateRole && c.Casilla) {
      const QString v = o_->data(o_->index(fila, g_->campos_[i.column()])).toString().trimmed();
      // Case and outer blanks are ignored, so " t " is checked; null, empty and other texts are
      // unchecked.
      return v.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0 ? Qt::Checked : Qt::Unchecked;
    }
    if (rol == Qt::TextAlignmentRole && !c.Mascara.isEmpty() && !EsMascaraFecha(c.Mascara))
      return int(Qt::AlignRight | Qt::AlignVCenter);
    // The cell style goes before the row style. A background request ends here even without a
    // colour, while a text colour left unset falls through to the row style below.
    if ((rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) && g_->estiloCelda_) {
      QColor fondo, texto;
      g_->estiloCelda_(fila, c.Campo, fondo, texto);
      if (rol == Qt::BackgroundRole) return fondo.isValid() ? QVariant(fondo) : QVariant();
      if (texto.isValid()) return texto;
    }
    if ((rol == Qt::ForegroundRole || rol == Qt::FontRole) && g_->estilo_) {
      TEstiloTextoFila e;
      g_->estilo_(fila, e);
      if (rol == Qt::ForegroundRole) return e.Color.isValid() ? QVariant(e.Color) : QVariant();
      // An empty answer leaves the view with its own font.
      if (!e.Negrita && !e.Tachado) return {};
      QFont f = g_->font();
      f.setBold(e.Negrita);
      f.setStrikeOut(e.Tachado);
      return f;
    }
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    if (i.isValid() && g_->edicion_ && i.column() < int(g_->columnas_.size()) && g_->columnas_[i.column()].Editable)
      f |= Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& i, const QVariant& valor, int rol) override {
    // Going through flags also checks the column range before columnas_ is indexed.
    if (rol != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    const TColumnaGrilla& c = g_->columnas_[i.column()];
    const int fila = g_->FilaDatos(i.row());
    if (fila < 0) return false;
    QVariant v = valor;
    // Numeric text that can't be read rejects the edit before the signal; dates and unmasked
    // fields pass on as they came.
    if (!c.Mascara.isEmpty() && !EsMascaraFecha(c.Mascara) && !LeerNumeroEditado(valor.toString(), v)) return false;
    // The signal carries the dataset row, not the view row, so it names the right record in a
    // sorted or filtered grid.
    emit g_->ValorEditado(fila, c.Campo, v);
    return true;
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
