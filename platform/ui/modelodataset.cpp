/*
 * Answers a Qt view's questions straight from the dataset, keeping no copy of rows or fields, and
 * resets the model when the observed table calls back.
 */
#include "platform/ui/modelodataset.h"

#include "platform/memtable.h"

TModeloDataSet::TModeloDataSet(TDataSet* datos, QObject* padre) : QAbstractTableModel(padre), m_datos(datos) {
  m_tabla = dynamic_cast<TMemTable*>(datos);
  if (m_tabla) {
    m_observador = m_tabla->AgregarObservador([this] { Refrescar(); });
    // Lets the destructor tell whether the table still exists; once this has expired, m_tabla
    // dangles and must not be used.
    m_vidaTabla = m_tabla->Vida();
  }
}

TModeloDataSet::~TModeloDataSet() {
  if (m_tabla && !m_vidaTabla.expired()) m_tabla->QuitarObservador(m_observador);
}

int TModeloDataSet::rowCount(const QModelIndex& padre) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return padre.isValid() || !m_datos ? 0 : m_datos->RecordCount();
}

int TModeloDataSet::columnCount(const QModelIndex& padre) const {
  return padre.isValid() || !m_datos ? 0 : m_datos->FieldCount();
}

QVariant TModeloDataSet::data(const QModelIndex& indice, int rol) const {
  if (!m_datos || !indice.isValid()) return QVariant();
  if (rol != Qt::DisplayRole && rol != Qt::EditRole) return QVariant();
  return m_datos->ValorEnFila(indice.row(), indice.column());
}

QVariant TModeloDataSet::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (rol != Qt::DisplayRole || !m_datos) return QVariant();
  if (orientacion == Qt::Horizontal) return seccion < m_datos->FieldCount() ? m_datos->DefCampo(seccion).Nombre : QVariant();
  // Row headers count from 1.
  return seccion + 1;
}

void TModeloDataSet::Refrescar() {
  beginResetModel();
  endResetModel();
}
