#pragma once
// The driver these tests point at the stand-in printer: the brand and port given, the short
// timing profile.

#include "fiscal/LazCF.h"

#include <memory>

inline std::unique_ptr<TLazCFComponente> Controlador(TLazCFMarca marca, const QString& puerto) {
  auto d = std::make_unique<TLazCFComponente>();
  d->SetTiempos(TTiemposFiscales::Cortos());
  d->SetMarca(marca);
  d->SetPuerto(puerto);
  return d;
}
