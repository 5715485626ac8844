#pragma once
// Shows a dataset in a grid: a table model over any dataset, refreshed when an in-memory table
// announces a change (and not while its attached controls are disabled).

#include "platform/dataset.h"

#include <QAbstractTableModel>
#include <memory>

class TMemTable;

class TModeloDataSet : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit TModeloDataSet(TDataSet* datos, QObject* padre = nullptr);
  ~TModeloDataSet() override;

  int rowCount(const QModelIndex& padre = QModelIndex()) const override;
  int columnCount(const QModelIndex& padre = QModelIndex()) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

  // Re-reads the whole dataset (for datasets that announce nothing, such as queries).
  void Refrescar();

private:
  TDataSet* m_datos;
  TMemTable* m_tabla = nullptr;
  int m_observador = 0;
  std::weak_ptr<void> m_vidaTabla;
};
