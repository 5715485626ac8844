/*
 * Wraps a one-thread-per-start factory as a service with a fresh thread slot, and installs the
 * background services in one go.
 */
#include "app/uservicios_fondo.h"

#include "sync/servicios/uhiloservicio.h"

TServicio ServicioDeHilo(TCrearHiloServicio Crear) {
  return ServicioDeHiloEn<THiloServicio>(std::make_shared<std::unique_ptr<THiloServicio>>(), std::move(Crear));
}

void InstalarServiciosFondo() {
  InstalarConectoresPedidos();
  InstalarDescubrimientoLAN();
  InstalarVerificadorPrecios();
  InstalarTokenThread();
  InstalarInformarCAEA();
}
