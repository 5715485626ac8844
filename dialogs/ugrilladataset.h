#pragma once
// The read-only grid of the pickers and the report: chosen columns of a dataset under their
// titles, whole rows selected, alternate row colours from the theme; the selected row follows
// the dataset's current record and back. Enter or a double click asks to accept.

#include <QList>
#include <QPair>
#include <QTableWidget>

class TDataSet;

class TGrillaDataSet : public QTableWidget {
  Q_OBJECT
public:
  explicit TGrillaDataSet(QWidget* parent = nullptr);

  // The columns: (column name of the dataset, title).
  void DefinirColumnas(const QList<QPair<QString, QString>>& Columnas);
  // Shows the dataset's rows and selects its current record (nothing when it has none).
  void Cargar(TDataSet& DataSet);
  // Moves the dataset to the selected row; false when no row is selected.
  bool SincronizarDataSet();

signals:
  void Aceptar();

protected:
  void keyPressEvent(QKeyEvent* evento) override;

private:
  QList<QPair<QString, QString>> Columnas_;
  TDataSet* DataSet_ = nullptr;
};
