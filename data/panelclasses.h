#pragma once
// One entry of the main window's quick-access panel and of the customisable panel's list: a
// favourite product, a customer, a family, a department, an income or expense cash-movement type,
// or a fixed entry that stands for a whole list. It only holds values; the button that shows it
// takes its colours from Tipo and acts on Id.

#include <QString>

class TPanelItem {
public:
  // The kinds of entry (Tipo).
  static constexpr int kProducto = 0;
  static constexpr int kCliente = 1;
  static constexpr int kFamilia = 2;
  static constexpr int kEgreso = 3;   // expense cash-movement type
  static constexpr int kIngreso = 4;  // income cash-movement type
  static constexpr int kRubro = 5;    // department

  TPanelItem(const QString& ACaption, const QString& AId, const QString& AGrupo, const QString& ADescripcion,
             int AVentas, bool AFavorito, int ATipo, const QString& AURLImagen);

  // The text on the button.
  const QString& Caption() const { return m_caption; }
  void SetCaption(const QString& valor);
  // The product's, customer's, family's, department's or cash type's id; empty for fixed entries.
  const QString& Id() const { return m_id; }
  void SetId(const QString& valor);
  // The product's family, the customer's type, the cash type's iTipo as text; empty for fixed
  // entries.
  const QString& Grupo() const { return m_grupo; }
  void SetGrupo(const QString& valor);
  // The full name.
  const QString& Descripcion() const { return m_descripcion; }
  void SetDescripcion(const QString& valor);
  int Tipo() const { return m_tipo; }
  void SetTipo(int valor);

  // The sales count that orders the entries (99999999 puts an entry first; 0 for fixed entries).
  int Ventas = 0;
  // Marked favourite; true for the fixed entries.
  bool Favorito = false;
  // The picture of a product or a family; empty otherwise.
  QString URLImagen;

private:
  QString m_caption;
  QString m_id;
  QString m_grupo;
  QString m_descripcion;
  int m_tipo = 0;
};
