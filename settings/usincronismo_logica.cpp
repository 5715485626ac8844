/*
 * Turns the window's boxes and picked dates into the list of tables to mark, without touching the
 * window or the database. Both ends of the range are computed once and shared by all the marks of
 * a call.
 */
#include "settings/usincronismo_logica.h"

TFechaHora InicioDelDia(TFechaHora Fecha) { return Fecha.SoloFecha(); }

// The time of day is dropped first, so the result stays within the same date whatever time comes
// in.
TFechaHora FinDelDia(TFechaHora Fecha) { return Fecha.SoloFecha().SumarDias(0.99999); }

TFechaHora InicioDelDia(const QDate& Fecha) { return InicioDelDia(TFechaHora::Desde(Fecha)); }

TFechaHora FinDelDia(const QDate& Fecha) { return FinDelDia(TFechaHora::Desde(Fecha)); }

bool SincronizarHabilitado(const TCasillasSincronismo& Casillas) {
  return Casillas.TodasLasVentas || Casillas.TodasLasCompras || Casillas.TodosLosComprobantesDeStock ||
         Casillas.TodosLosCierresDeCaja;
}

std::vector<TMarcaResincronizar> MarcasResincronizar(const TCasillasSincronismo& Casillas, const QDate& Desde,
                                                     const QDate& Hasta) {
  const TFechaHora desde = InicioDelDia(Desde);
  const TFechaHora hasta = FinDelDia(Hasta);
  std::vector<TMarcaResincronizar> r;
  // Appends in the order given, which sets the order of the calls: sales and cash closings checked
  // give VentasStock, VentasItems, Ventas, Cajas.
  const auto agregar = [&](std::initializer_list<const char*> tablas) {
    for (const char* t : tablas) r.push_back({QString::fromLatin1(t), desde, hasta});
  };
  if (Casillas.TodasLasVentas) agregar({"VentasStock", "VentasItems", "Ventas"});
  if (Casillas.TodasLasCompras) agregar({"ComprasItems", "Compras"});
  if (Casillas.TodosLosComprobantesDeStock) agregar({"MovStockItems", "MovStock"});
  if (Casillas.TodosLosCierresDeCaja) agregar({"Cajas"});
  return r;
}
