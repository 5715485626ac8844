#pragma once
// One composition tab of the product editor ("Receta", "Opcionales" or "Adicionales"): the
// component products of the edited product of one kind, the search box that adds them and the
// grid that changes their quantity and "Activo". Every change is stored at once.

#include <QString>
#include <QWidget>

class TMemTable;

class TComposicionProducto : public QWidget {
  Q_OBJECT
public:
  // Tipo: the kind letter, "R" (recipe ingredient), "O" (optional) or "A" (add-on).
  explicit TComposicionProducto(const QString& Tipo, QWidget* parent = nullptr);
  ~TComposicionProducto() override;

  QString Tipo() const { return m_tipo; }
  // The edited (already stored) product and the products the search offers (the editor's
  // search table: the caller's dataset when editing).
  void Preparar(const QString& idProductoEditado, TMemTable* ProductosBusqueda);
  // Fills the grid with the kind's live rows of the edited product.
  void CargarProductosExtendidos();

private:
  QString m_tipo;
  QString m_idProducto;
  TMemTable* m_busqueda = nullptr;
};
