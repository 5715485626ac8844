/*
 * Fills a table of callbacks and hands it over at start-up, so the product list reaches the scale
 * code through these lambdas. It also passes the program's modal runner to the scale windows.
 */
#include "scales/ui/uinstalar_balanzas.h"

#include "catalog/ubalanzaslistado.h"
#include "scales/uBalanzas.h"
#include "scales/uenviobalanza.h"
#include "scales/ui/uListBalanzas.h"
#include "scales/ui/uSincroBalanzas.h"
#include "scales/ui/umodalbalanzas.h"

#include <QDialog>

void InstalarBalanzas() {
  InstalarEjecutorModalBalanzas([](QDialog& Ventana) { return EjecutarModal(Ventana); });
  TGanchosBalanzasListado g;
  g.CargarBalanzas = [] {
    CargarBalanzas();
    std::vector<TBalanzaListada> lineas;
    // Null slots are skipped, so positions can shift: with slot 0 null, the scale in slot 1 is
    // returned at position 0.
    for (const auto& b : ListaBalanzas())
      if (b) lineas.push_back({b->nombre, b->conexion});
    return lineas;
  };
  g.ActualizarBalanza = [](IVentanaEnvioBalanza& Ventana) { actActualizarBalanzaExecute(Ventana); };
  g.AbrirListaBalanzas = [](QWidget* Padre) { AbrirListaBalanzas(Padre); };
  g.AbrirSincroBalanzas = [](TMemTable& Productos, QWidget* Padre) { AbrirSincroBalanzas(Productos, Padre); };
  InstalarGanchosBalanzasListado(std::move(g));
}
