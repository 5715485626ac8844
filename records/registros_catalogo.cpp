/*
 * Enters the catalogue and company tables in the table factory, one call for each table. Registrar
 * instantiates a lambda that calls the class's CrearDesdeJson, so the full class definitions must
 * be included here.
 */
#include "records/cajas.h"
#include "records/configuracion.h"
#include "records/configuracionkiosco.h"
#include "records/empresas.h"
#include "records/familias.h"
#include "records/impuestos.h"
#include "records/parametros.h"
#include "records/productos.h"
#include "records/productosextendido.h"
#include "records/productosxproveedor.h"
#include "records/promociones.h"
#include "records/puntosventa.h"
#include "records/registros.h"
#include "records/sucursales.h"

void RegistrarRegistrosCatalogo() {
  Registrar<TProductos>("Productos");
  Registrar<TProductosextendido>("Productosextendido");
  // A supplier's own list is a separate table from Productos, with its own class and its own
  // entry.
  Registrar<TProductosxproveedor>("Productosxproveedor");
  Registrar<TFamilias>("Familias");
  Registrar<TImpuestos>("Impuestos");
  Registrar<TPromociones>("Promociones");
  Registrar<TEmpresas>("Empresas");
  Registrar<TConfiguracion>("Configuracion");
  Registrar<TParametros>("Parametros");
  Registrar<TSucursales>("Sucursales");
  Registrar<TPuntosventa>("Puntosventa");
  Registrar<TCajas>("Cajas");
  Registrar<TConfiguracionkiosco>("Configuracionkiosco");
}
