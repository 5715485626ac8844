#include "app/uservicios_fondo.h"

#include "sync/servicios/uhiloservicio.h"

#include <QObject>
#include <algorithm>

namespace {

struct THiloActual {
  std::unique_ptr<THiloServicio> Hilo;
};

}  // namespace

TServicio ServicioDeHilo(TCrearHiloServicio Crear) {
  auto estado = std::make_shared<THiloActual>();
  TServicio s;
  s.Iniciar = [estado, Crear = std::move(Crear)](const QVariantMap& P, const TAvisosServicio& Avisos) {
    SoltarHiloServicio(std::move(estado->Hilo));
    estado->Hilo = Crear(P, Avisos);
    if (estado->Hilo) estado->Hilo->start();
    return 0;
  };
  s.Detener = [estado] {
    if (estado->Hilo) estado->Hilo->Detener();
  };
  s.Esperar = [estado](int Milisegundos) {
    if (!estado->Hilo) return true;
    if (!estado->Hilo->wait(static_cast<unsigned long>(std::max(0, Milisegundos)))) return false;
    estado->Hilo.reset();
    return true;
  };
  s.Activo = [estado] { return estado->Hilo && estado->Hilo->isRunning(); };
  return s;
}

void InstalarServiciosFondo() {
  InstalarConectoresPedidos();
  InstalarDescubrimientoLAN();
  InstalarVerificadorPrecios();
  InstalarTokenThread();
  InstalarInformarCAEA();
}
