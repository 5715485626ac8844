#include "records/compras.h"

const TDescTabla& TCompras::Descripcion() const {
  using T = TCompras;
  static const TDescTabla d{"Compras", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("idproveedor", &T::idproveedor),
      Columna("idtipodoc", &T::idtipodoc),
      Columna("idpv", &T::idpv),
      Columna("idnumdoc", &T::idnumdoc),
      Columna("fdocumento", &T::fdocumento),
      Columna("fcarga", &T::fcarga),
      Columna("fvencimiento", &T::fvencimiento),
      Columna("fcontable", &T::fcontable),
      Columna("fanulacion", &T::fanulacion),
      Columna("fcancelacion", &T::fcancelacion),
      Columna("rtotneto", &T::rtotneto),
      Columna("rtotdescuento", &T::rtotdescuento),
      Columna("rtotimpuestos", &T::rtotimpuestos),
      Columna("rtotbruto", &T::rtotbruto),
      Columna("scondventa", &T::scondventa),
      Columna("rtotsaldo", &T::rtotsaldo),
      Columna("scondpago", &T::scondpago),
      Columna("banulado", &T::banulado),
      Columna("bafectarstock", &T::bafectarstock),
      Columna("cae", &T::cae),
      Columna("caefchvto", &T::caefchvto),
      Columna("soperadoranulacion", &T::soperadoranulacion),
      Columna("idnctipodoc", &T::idnctipodoc),
      Columna("idncpv", &T::idncpv),
      Columna("idncnumdoc", &T::idncnumdoc),
      Columna("cncdisponible", &T::cncdisponible),
      Columna("iaplicstock", &T::iaplicstock),
      Columna("bconfirmado", &T::bconfirmado),
      Columna("fconfirmado", &T::fconfirmado),
      Columna("soperadorconfirmacion", &T::soperadorconfirmacion),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("frecepcion", &T::frecepcion),
      Columna("srefcompra", &T::srefcompra)}};
  return d;
}

std::unique_ptr<TCompras> TCompras::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TCompras>(nodo);
}
