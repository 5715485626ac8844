#include "catalog/ui/ucomposicionproducto.h"

// The composition tab is not part of the editor yet: the tab stays empty.
TComposicionProducto::TComposicionProducto(const QString& Tipo, QWidget* parent) : QWidget(parent), m_tipo(Tipo) {}
TComposicionProducto::~TComposicionProducto() = default;

void TComposicionProducto::Preparar(const QString& idProductoEditado, TMemTable* ProductosBusqueda) {
  m_idProducto = idProductoEditado;
  m_busqueda = ProductosBusqueda;
}

void TComposicionProducto::CargarProductosExtendidos() {}
