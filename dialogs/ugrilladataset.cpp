/*
 * Copies a dataset's rows into table cells and keeps the selected row and the dataset's current
 * record together. Cargar takes the position from the dataset, and later selection changes move
 * the dataset through SincronizarDataSet. Grid row f stands for dataset row f, both counted from
 * 0, so sorting or hiding rows by moving them would break the link.
 */
#include "dialogs/ugrilladataset.h"

#include "kit/MostrovaTheme.h"
#include "data/ui/globales_ui.h"
#include "platform/dataset.h"

#include <QHeaderView>
#include <QKeyEvent>

TGrillaDataSet::TGrillaDataSet(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setStretchLastSection(true);
  QFont letra = font();
  letra.setPixelSize(16);
  setFont(letra);
  // The selected row: the theme's selection outline colour with its readable text colour.
  const TMostrovaTheme& tema = ObtenerTema();
  QPalette paleta = palette();
  paleta.setColor(QPalette::Base, tema.ColorFondoLista);
  paleta.setColor(QPalette::AlternateBase, tema.ColorFondoListaAlterno);
  paleta.setColor(QPalette::Text, tema.ColorTexto);
  paleta.setColor(QPalette::Highlight, tema.ColorBordeSeleccion);
  paleta.setColor(QPalette::HighlightedText, ColorFuenteContraste(tema.ColorBordeSeleccion));
  setPalette(paleta);
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int) { emit Aceptar(); });
  connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { SincronizarDataSet(); });
}

// Does not refill the cells, so call it before Cargar. The column count comes first because labels
// are set only on existing columns.
void TGrillaDataSet::DefinirColumnas(const QList<QPair<QString, QString>>& Columnas) {
  Columnas_ = Columnas;
  setColumnCount(int(Columnas_.size()));
  QStringList titulos;
  for (const auto& c : Columnas_) titulos << c.second;
  setHorizontalHeaderLabels(titulos);
}

void TGrillaDataSet::Cargar(TDataSet& DataSet) {
  // Otherwise shrinking from 10 rows to 3 could change the current cell and move the dataset
  // before its RecNo is read below.
  DataSet_ = nullptr;  // no syncing back while rows are rebuilt
  clearContents();
  const int filas = DataSet.Active() ? DataSet.RecordCount() : 0;
  setRowCount(filas);
  for (int c = 0; c < Columnas_.size(); ++c) {
    const int campo = DataSet.Active() ? DataSet.IndiceCampo(Columnas_[c].first) : -1;
    for (int f = 0; f < filas; ++f) {
      const QVariant v = campo >= 0 ? DataSet.ValorEnFila(f, campo) : QVariant();
      setItem(f, c, new QTableWidgetItem(v.isNull() ? QString() : v.toString()));
    }
  }
  if (filas > 0 && DataSet.RecNo() >= 0) selectRow(DataSet.RecNo());
  // Linked only after selectRow, so restoring the selection does not move the dataset. The pointer
  // is not owned: the dataset must outlive any further selection change.
  DataSet_ = &DataSet;
}

bool TGrillaDataSet::SincronizarDataSet() {
  if (!DataSet_ || currentRow() < 0) return false;
  return DataSet_->MoverA(currentRow());
}

void TGrillaDataSet::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
    emit Aceptar();
    // Returning without the base call leaves the event accepted, so Enter does not go on to the
    // parent dialog.
    return;
  }
  QTableWidget::keyPressEvent(evento);
}
