/*
 * Describes the Giftcards table to the record base class and moves cards to and from the cloud as
 * JSON. Descripcion supplies the column list, CrearDesdeJson builds a record from a received row,
 * and GenerarJson turns a used card back into text.
 */
#include "records/giftcards.h"

#include "platform/excepcion.h"

const TDescTabla& TGiftcards::Descripcion() const {
  using T = TGiftcards;
  // Built at the first call and shared by all gift cards: it holds pointers to members, not
  // values.
  static const TDescTabla d{"Giftcards",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("idcliente", &T::idcliente), Columna("scodigo", &T::scodigo),
                             Columna("fvigenciadesde", &T::fvigenciadesde),
                             Columna("fvigenciahasta", &T::fvigenciahasta), Columna("stipo", &T::stipo),
                             Columna("idproducto", &T::idproducto), Columna("rvalor", &T::rvalor),
                             Columna("bactivo", &T::bactivo), Columna("soperadorcreacion", &T::soperadorcreacion),
                             Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion),
                             Columna("soperadoraplicacion", &T::soperadoraplicacion),
                             Columna("faplicacion", &T::faplicacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

std::unique_ptr<TGiftcards> TGiftcards::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TGiftcards>(nodo);
}

// The list above settles which columns are sent and in what order; an rvalor of 50 goes out as
// 50.0000.
QByteArray TGiftcards::GenerarJson() { return EscribirJson(); }
