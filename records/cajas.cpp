#include "records/cajas.h"

const TDescTabla& TCajas::Descripcion() const {
  using T = TCajas;
  static const TDescTabla d{"Cajas", {
      Columna("id", &T::id),
      Columna("idempresa", &T::idempresa),
      Columna("idpv", &T::idpv),
      Columna("finicio", &T::finicio),
      Columna("fcierre", &T::fcierre),
      Columna("rsaldoinicial", &T::rsaldoinicial),
      Columna("rentradas", &T::rentradas),
      Columna("rsalidas", &T::rsalidas),
      Columna("rtotefectivo", &T::rtotefectivo),
      Columna("rtottarjetas", &T::rtottarjetas),
      Columna("rtotmercadopago", &T::rtotmercadopago),
      Columna("rtotgiftcards", &T::rtotgiftcards),
      Columna("rtotacredito", &T::rtotacredito),
      Columna("rtotmovcaja", &T::rtotmovcaja),
      Columna("rdiferencia", &T::rdiferencia),
      Columna("rajustecaja", &T::rajustecaja),
      Columna("rsaldofinal", &T::rsaldofinal),
      Columna("soperadorapertura", &T::soperadorapertura),
      Columna("sobsajustecaja", &T::sobsajustecaja),
      Columna("soperadorcierre", &T::soperadorcierre),
      Columna("rtotventaseliminadas", &T::rtotventaseliminadas),
      Columna("rcanventaseliminadas", &T::rcanventaseliminadas),
      Columna("rtottransferencias", &T::rtottransferencias),
      Columna("rtotcheques", &T::rtotcheques),
      Columna("soperadorcreacion", &T::soperadorcreacion),
      Columna("fcreacion", &T::fcreacion),
      Columna("soperadormodificacion", &T::soperadormodificacion),
      Columna("fmodificacion", &T::fmodificacion),
      Columna("insertedon", &T::insertedon),
      Columna("updatedon", &T::updatedon),
      Columna("deletedon", &T::deletedon),
      Columna("rtotpagar20", &T::rtotpagar20),
      Columna("rtotpagar21", &T::rtotpagar21),
      Columna("rtotpagar22", &T::rtotpagar22),
      Columna("rtotpagar23", &T::rtotpagar23),
      Columna("rtotpagar24", &T::rtotpagar24)}};
  return d;
}

std::unique_ptr<TCajas> TCajas::CrearDesdeJson(const TJsonValor& nodo) {
  return CrearRegistroDesdeJson<TCajas>(nodo);
}
