/*
 * Describes the loyalty-point table and writes a movement as JSON for the cloud. Data goes one
 * way: fields are filled by the caller, and GenerarJson turns them into text.
 */
#include "records/movpuntos.h"

#include "platform/excepcion.h"

const TDescTabla& TMovpuntos::Descripcion() const {
  using T = TMovpuntos;
  static const TDescTabla d{"Movpuntos",
                            {Columna("id", &T::id), Columna("idempresa", &T::idempresa),
                             Columna("idcliente", &T::idcliente), Columna("idmovimiento", &T::idmovimiento),
                             Columna("stipo", &T::stipo), Columna("isumaresta", &T::isumaresta),
                             Columna("ipuntosfidelizacion", &T::ipuntosfidelizacion),
                             Columna("soperadorcreacion", &T::soperadorcreacion), Columna("fcreacion", &T::fcreacion),
                             Columna("soperadormodificacion", &T::soperadormodificacion),
                             Columna("fmodificacion", &T::fmodificacion), Columna("insertedon", &T::insertedon),
                             Columna("updatedon", &T::updatedon), Columna("deletedon", &T::deletedon)}};
  return d;
}

// Fill the fields before the call, since an unset one goes out as null. An isumaresta of -1 is
// written as -1.0000.
QByteArray TMovpuntos::GenerarJson() { return EscribirJson(); }
