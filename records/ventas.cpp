/*
 * Describes the header of a sale document column by column and builds one from a JSON row. The
 * same description serves tickets, invoices and credit notes, since the document type is just
 * another column. Totals are carried as stored values: nothing here adds them up or compares them
 * with the sale's lines.
 */
#include "records/ventas.h"

const TDescTabla& TVentas::Descripcion() const {
  using T = TVentas;
  // docnro needs the wide integer field: 11-digit numbers start at 10,000,000,000, while a signed
  // 32-bit integer ends at 2,147,483,647. idnctipodoc, idncpv and idncnumdoc repeat the field
  // types of idtipodoc, idpv and idnumdoc: text, integer, integer. The dates are text fields, so
  // date arithmetic needs a conversion first.
  static const TDescTabla d{"Ventas",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("idtipodoc", &T::idtipodoc), Columna("idpv", &T::idpv),
                             Columna("idpvcaea", &T::idpvcaea), Columna("idnumdoc", &T::idnumdoc),
                             Columna("idcliente", &T::idcliente), Columna("doctipo", &T::doctipo),
                             Columna("docnro", &T::docnro), Columna("fdocumento", &T::fdocumento),
                             Columna("fcarga", &T::fcarga), Columna("fanulacion", &T::fanulacion),
                             Columna("fcancelacion", &T::fcancelacion), Columna("fcaeainformado", &T::fcaeainformado),
                             Columna("rtotneto", &T::rtotneto), Columna("rtotdescuento", &T::rtotdescuento),
                             Columna("rtotpromociones", &T::rtotpromociones),
                             Columna("rtotimpuestos", &T::rtotimpuestos), Columna("rtotbruto", &T::rtotbruto),
                             Columna("rtotsaldo", &T::rtotsaldo), Columna("rtotrentabilidad", &T::rtotrentabilidad),
                             Columna("scodvendedor", &T::scodvendedor), Columna("scondventa", &T::scondventa),
                             Columna("scondpago", &T::scondpago), Columna("banulado", &T::banulado),
                             Columna("cae", &T::cae), Columna("caefchvto", &T::caefchvto),
                             Columna("sconcepto", &T::sconcepto), Columna("idsucursal", &T::idsucursal),
                             Columna("iddeposito", &T::iddeposito), Columna("idnctipodoc", &T::idnctipodoc),
                             Columna("idncpv", &T::idncpv), Columna("idncnumdoc", &T::idncnumdoc),
                             Columna("cncdisponible", &T::cncdisponible), Columna("iaplicstock", &T::iaplicstock),
                             Columna("soperadoranulacion", &T::soperadoranulacion),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon),
                             Columna("ipuntosfidelizacion", &T::ipuntosfidelizacion),
                             Columna("iddelivery", &T::iddelivery), Columna("rintereses", &T::rintereses),
                             Columna("icomensales", &T::icomensales), Columna("scufe", &T::scufe)}};
  // The table is built on the first call and then reused. C++ makes simultaneous first calls wait
  // until that construction is complete, so no lock is needed here.
  return d;
}

std::unique_ptr<TVentas> TVentas::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TVentas>(nodo);
}
