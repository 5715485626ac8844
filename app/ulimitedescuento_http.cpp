#include "app/ulimitedescuento_http.h"

#include "app/umain.h"
#include "data/globales_utilidades.h"
#include "httpapi/uhttpdatosrutas.h"
#include "httpapi/uhttpservidor.h"
#include "sale/uventaencurso.h"

#include <QThread>

double LimiteDescuentoVentanaPrincipal() {
  double limite = 100.0;
  // A connection thread stops waiting once its server stops: the main thread may then be joining
  // it and run no events.
  const TTCPHttpThrd* conexion = dynamic_cast<const TTCPHttpThrd*>(QThread::currentThread());
  const bool corrio = EnHiloPrincipalHasta(
      [&] {
        TfrmMain* v = VentanaPrincipalActual();
        if (v && v->Venta) limite = double(v->Venta->LimiteDescuentoOperador());
      },
      [conexion] { return conexion && conexion->Deteniendo(); }, QStringLiteral("LimiteDescuentoOperador"));
  (void)corrio;  // not run: the limit stays at 100, as without a window
  return limite;
}

void InstalarLimiteDescuentoVentanaPrincipal() { InstalarLimiteDescuentoHTTP(LimiteDescuentoVentanaPrincipal); }
