/*
 * Maps the columns of a dated stock figure and creates such records from JSON.
 */
#include "records/stockenfecha.h"

const TDescTabla& TStockenfecha::Descripcion() const {
  using T = TStockenfecha;
  // iddeposito is an integer field while idproducto is text, so code handling both keys cannot
  // treat them alike.
  static const TDescTabla d{"Stockenfecha", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("iddeposito", &T::iddeposito),
      Columna("fstock", &T::fstock),
      Columna("idproducto", &T::idproducto),
      Columna("rstock", &T::rstock),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TStockenfecha> TStockenfecha::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TStockenfecha>(nodo);
}
