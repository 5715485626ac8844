/*
 * Describes the wide Promociones table and creates its records from JSON. The description is a
 * flat list: the conditions and the benefit are told apart by the prefixes cond1, cond2 and
 * bonif1, not by nested objects. The template that CrearDesdeJson calls is given the class, and
 * the factory reaches it through the name entered by RegistrarRegistrosCatalogo.
 */
#include "records/promociones.h"

const TDescTabla& TPromociones::Descripcion() const {
  using T = TPromociones;
  // The weekday flags run from Monday (blunes) to Sunday (bdomingo), each a text field of its own.
  // Both conditions have the same six columns, with an upper bound for quantity and for amount;
  // the benefit has no upper bounds but adds a percentage. Each idref is text while its itiporef
  // is an integer. Five more columns follow deletedon, so the sync stamps do not end the list.
  static const TDescTabla d{"Promociones", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("sleyendaticket", &T::sleyendaticket),
      Columna("itipo", &T::itipo),
      Columna("fvigenciadesde", &T::fvigenciadesde),
      Columna("fvigenciahasta", &T::fvigenciahasta),
      Columna("bactivo", &T::bactivo),
      Columna("blunes", &T::blunes),
      Columna("bmartes", &T::bmartes),
      Columna("bmiercoles", &T::bmiercoles),
      Columna("bjueves", &T::bjueves),
      Columna("bviernes", &T::bviernes),
      Columna("bsabado", &T::bsabado),
      Columna("bdomingo", &T::bdomingo),
      Columna("cond1idref", &T::cond1idref),
      Columna("cond1itiporef", &T::cond1itiporef),
      Columna("cond1rcantidad", &T::cond1rcantidad),
      Columna("cond1rcantidadhasta", &T::cond1rcantidadhasta),
      Columna("cond1rmonto", &T::cond1rmonto),
      Columna("cond1rmontohasta", &T::cond1rmontohasta),
      Columna("cond2idref", &T::cond2idref),
      Columna("cond2itiporef", &T::cond2itiporef),
      Columna("cond2rcantidad", &T::cond2rcantidad),
      Columna("cond2rcantidadhasta", &T::cond2rcantidadhasta),
      Columna("cond2rmonto", &T::cond2rmonto),
      Columna("cond2rmontohasta", &T::cond2rmontohasta),
      Columna("bonif1idref", &T::bonif1idref),
      Columna("bonif1itiporef", &T::bonif1itiporef),
      Columna("bonif1rcantidad", &T::bonif1rcantidad),
      Columna("bonif1rmonto", &T::bonif1rmonto),
      Columna("bonif1rporcentaje", &T::bonif1rporcentaje),
      Columna("idsucursal", &T::idsucursal),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("ilistadeprecios", &T::ilistadeprecios),
      Columna("surlimage1", &T::surlimage1),
      Columna("baplicasobreelprecio", &T::baplicasobreelprecio),
      Columna("spromocion", &T::spromocion),
      Columna("smediospago", &T::smediospago)}};
  return d;
}

std::unique_ptr<TPromociones> TPromociones::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TPromociones>(nodo);
}
