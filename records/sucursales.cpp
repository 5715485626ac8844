/*
 * Gives the branch record its column table and its factory from JSON. The table pairs each field
 * with its column name through a member pointer, so a single description serves every branch
 * object, whatever values it holds. The factory hands the row to the shared template and chooses
 * nothing but the record class.
 */
#include "records/sucursales.h"

const TDescTabla& TSucursales::Descripcion() const {
  using T = TSucursales;
  // The column names are plain strings the compiler cannot check, whereas a misspelt member
  // pointer fails to build. A new field needs both a member in the class and an entry here.
  // idsucursal is an integer branch number, distinct from the text key id; sales and sellers carry
  // an integer idsucursal too. With four decimals the coordinates move in steps of 0.0001 degree,
  // about 11 metres of latitude.
  static const TDescTabla d{"Sucursales", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idsucursal", &T::idsucursal),
      Columna("sdescripcion", &T::sdescripcion),
      Columna("sdomicilio", &T::sdomicilio),
      Columna("bactivo", &T::bactivo),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("busardeliveryweb", &T::busardeliveryweb),
      Columna("busarpickupweb", &T::busarpickupweb),
      Columna("rlatitud", &T::rlatitud),
      Columna("rlongitud", &T::rlongitud),
      Columna("semail", &T::semail),
      Columna("rpreciodelivery", &T::rpreciodelivery),
      Columna("icuadrasdeliverygratis", &T::icuadrasdeliverygratis),
      Columna("slocalidad", &T::slocalidad),
      Columna("sprovincia", &T::sprovincia),
      Columna("spais", &T::spais),
      Columna("stelefono", &T::stelefono),
      Columna("stelefonosucursal", &T::stelefonosucursal),
      Columna("ipoliticadehorarioweb", &T::ipoliticadehorarioweb),
      Columna("icuadrasalcancedelivery", &T::icuadrasalcancedelivery),
      Columna("iminutosestimadodeentrega", &T::iminutosestimadodeentrega),
      Columna("rbonificarenviodesdemonto", &T::rbonificarenviodesdemonto),
      Columna("bnoverproductosconpreciocero", &T::bnoverproductosconpreciocero),
      Columna("ilistadepreciospredeterminada", &T::ilistadepreciospredeterminada),
      Columna("sleyendacostodeenvio", &T::sleyendacostodeenvio),
      Columna("rpedidominimodecompra", &T::rpedidominimodecompra),
      Columna("rpedidominimodetarjeta", &T::rpedidominimodetarjeta),
      Columna("bciudadobligatoria", &T::bciudadobligatoria),
      Columna("smailventa", &T::smailventa),
      Columna("smailcaja", &T::smailcaja),
      Columna("sqrbindsucursal", &T::sqrbindsucursal),
      Columna("siniciodeactividades", &T::siniciodeactividades),
      Columna("syappyapikey", &T::syappyapikey),
      Columna("syappysecretkey", &T::syappysecretkey),
      Columna("syappygroupid", &T::syappygroupid),
      Columna("bclientesobrescribepreciosdesucursal", &T::bclientesobrescribepreciosdesucursal)}};
  return d;
}

std::unique_ptr<TSucursales> TSucursales::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TSucursales>(nodo);
}
