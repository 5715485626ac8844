/*
 * Describes the lines of the sale in progress, creates them from JSON and switches off the UPDATE
 * text for them. The class overrides GenerarListaValores as well as Descripcion, since its key is
 * idrenglon and not an id.
 */
#include "records/renglones.h"

const TDescTabla& TRenglones::Descripcion() const {
  using T = TRenglones;
  // The key idrenglon is an integer, and the flags bpromocionconimpuestos and bimpreso are text.
  // No audit or sync column may be expected by code that walks this list.
  static const TDescTabla d{"Renglones",
                            {Columna("idrenglon", &T::idrenglon), Columna("idproducto", &T::idproducto),
                             Columna("idfamilia", &T::idfamilia), Columna("scodproducto", &T::scodproducto),
                             Columna("sean", &T::sean), Columna("stipoproducto", &T::stipoproducto),
                             Columna("snombre", &T::snombre), Columna("rcantidad", &T::rcantidad),
                             Columna("rpreciou", &T::rpreciou), Columna("rcostou", &T::rcostou),
                             Columna("rneto", &T::rneto), Columna("rimpuestos", &T::rimpuestos),
                             Columna("rdescuentos", &T::rdescuentos), Columna("rpromociones", &T::rpromociones),
                             Columna("rporciva", &T::rporciva), Columna("rporcdgr", &T::rporcdgr),
                             Columna("rvalorimpinterno", &T::rvalorimpinterno), Columna("rtotal", &T::rtotal),
                             Columna("rstock", &T::rstock), Columna("idpromocion", &T::idpromocion),
                             Columna("sleyendaticket", &T::sleyendaticket),
                             Columna("bpromocionconimpuestos", &T::bpromocionconimpuestos),
                             Columna("bimpreso", &T::bimpreso)}};
  return d;
}

std::unique_ptr<TRenglones> TRenglones::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TRenglones>(nodo);
}

// Returns a null QString, for which isEmpty() is true, so a caller can test for it before running
// a statement.
QString TRenglones::GenerarListaValores() { return QString(); }
