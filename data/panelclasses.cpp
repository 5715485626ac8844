/*
 * Fills a panel entry through its setters and direct writes to its public fields; each setter
 * assigns only when the value differs, so repeating a value leaves the member untouched.
 */
#include "data/panelclasses.h"

TPanelItem::TPanelItem(const QString& ACaption, const QString& AId, const QString& AGrupo, const QString& ADescripcion,
                       int AVentas, bool AFavorito, int ATipo, const QString& AURLImagen) {
  SetCaption(ACaption);
  SetId(AId);
  SetGrupo(AGrupo);
  SetDescripcion(ADescripcion);
  Ventas = AVentas;
  Favorito = AFavorito;
  // m_tipo already starts at 0, so kProducto passes through without an assignment.
  SetTipo(ATipo);
  URLImagen = AURLImagen;
}

void TPanelItem::SetCaption(const QString& valor) {
  if (valor != m_caption) m_caption = valor;
}

void TPanelItem::SetId(const QString& valor) {
  if (valor != m_id) m_id = valor;
}

void TPanelItem::SetGrupo(const QString& valor) {
  if (valor != m_grupo) m_grupo = valor;
}

void TPanelItem::SetDescripcion(const QString& valor) {
  if (valor != m_descripcion) m_descripcion = valor;
}

void TPanelItem::SetTipo(int valor) {
  if (valor != m_tipo) m_tipo = valor;
}
