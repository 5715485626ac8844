#pragma once
// The sale screen's grids over a dataset model: the colours of their cells as colour roles and
// titles of their own for some columns.

#include <QHash>
#include <QIdentityProxyModel>
#include <functional>

class TModeloGrillaVenta : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // The value of a colour or font role for a cell (row and column of the dataset); an invalid
  // value leaves the default. Empty: the defaults.
  std::function<QVariant(int Fila, int Columna, int Rol)> Rol;
  QHash<int, QString> Titulos;  // by column
  int ColumnaColor = -1;        // shows its colour only, no text

  QVariant data(const QModelIndex& i, int rol) const override {
    if (rol == Qt::DisplayRole && i.column() == ColumnaColor) return {};
    if (Rol && (rol == Qt::BackgroundRole || rol == Qt::ForegroundRole || rol == Qt::FontRole)) {
      const QVariant v = Rol(i.row(), i.column(), rol);
      if (v.isValid()) return v;
    }
    return QIdentityProxyModel::data(i, rol);
  }
  QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
    if (o == Qt::Horizontal && rol == Qt::DisplayRole && Titulos.contains(seccion)) return Titulos.value(seccion);
    return QIdentityProxyModel::headerData(seccion, o, rol);
  }
  void AsignarTitulo(int Columna, const QString& Titulo) {
    Titulos.insert(Columna, Titulo);
    emit headerDataChanged(Qt::Horizontal, Columna, Columna);
  }
};
