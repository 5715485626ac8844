#pragma once
// What the data wipe window (settings/ui/uborrardatos.h) decides, without a window: which boxes
// are enabled and checked after a change, and the calls a set of boxes makes, in order.
// Running the calls is here too, so the window only gathers its boxes and asks.

#include "data/fechahora.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

// The window's thirteen boxes, top to bottom.
struct TCasillasBorrarDatos {
  bool TodasLasVentas = false;
  bool TodasLasVentasPendientes = false;  // the CAEA sales not yet reported, up to dtpHasta
  bool TodasLasVentasManuales = false;
  bool TodasLasCompras = false;
  bool TodasLasComprasManuales = false;
  bool TodosLosComprobantesDeStock = false;
  bool StockEnFecha = false;
  bool TodasLasFamilias = false;
  bool TodosLosProductos = false;
  bool TodosLosClientes = false;
  bool TodosLosProveedores = false;
  bool Registro = false;
  bool Configuracion = false;
  bool operator==(const TCasillasBorrarDatos&) const = default;
};

// The boxes after a change and what is enabled. Master data goes only together with every
// document that refers to it:
// - families only while sales, purchases, stock adjustments and products are checked;
// - products only while sales, purchases and stock adjustments are checked;
// - customers only while sales are checked;
// - suppliers only while purchases and products are checked;
// a box of these four that is checked but no longer enabled is unchecked, and the rules run again
// (unchecking products can disable families and suppliers). "Borrar" is enabled while any of the
// thirteen is checked.
struct TEstadoBorrarDatos {
  TCasillasBorrarDatos Casillas;
  bool FamiliasHabilitada = false;
  bool ProductosHabilitada = false;
  bool ClientesHabilitada = false;
  bool ProveedoresHabilitada = false;
  bool BorrarHabilitado = false;
};
TEstadoBorrarDatos RevisarCasillasBorrarDatos(TCasillasBorrarDatos Casillas);

// One step of the wipe.
enum class TTipoPasoBorrado {
  LimpiarTablaPorAntiguedad,      // Tabla, Dias
  EliminarVentasCAEASinInformar,  // Hasta
  LimpiarDocumentosNoFiscales,    // Tabla, Dias
  DescartarConfiguracion,         // the settings store stops saving and drops its backups
  BorrarArchivo                   // Archivo (a full path)
};

struct TPasoBorrado {
  TTipoPasoBorrado Tipo = TTipoPasoBorrado::LimpiarTablaPorAntiguedad;
  QString Tabla;
  int Dias = 0;
  TFechaHora Hasta;
  QString Archivo;
  bool operator==(const TPasoBorrado&) const = default;
};

// The steps for the checked boxes, in the order they run: sales, the pending CAEA sales up to the
// end of the Hasta day, manual sales, stock on date, purchases, manual purchases, stock
// adjustments, families, products, customers, suppliers, the event log, and the settings
// (the store's backups and its saves first, so no save slips in between, then "config.json",
// "notif.json" and the account's "_pp.json", "_mesas.json" and "_asignarmesas.json" in
// CarpetaDatos, each account file named NombreArchivoRealm(Realm) + the ending).
std::vector<TPasoBorrado> PasosBorrarDatos(const TCasillasBorrarDatos& Casillas, const QDate& Hasta,
                                           const QString& CarpetaDatos, const QString& Realm);

// Runs one step through the data retention routines, the settings store or the file system.
// The outcome is not reported: a failing table is logged by its routine, a missing file or one
// that cannot go is skipped. Never raises.
void EjecutarPasoBorrado(const TPasoBorrado& Paso);

// Runs every step in order through Ejecutar (EjecutarPasoBorrado when empty); a step that fails
// or raises does not stop the next.
void EjecutarPasosBorrado(const std::vector<TPasoBorrado>& Pasos,
                          const std::function<void(const TPasoBorrado&)>& Ejecutar = {});
