// The operation tables: operators, roles and sellers; customers and payment terms; deposits and
// stock; the table model, counters and printer errors; suppliers, purchases and orders to
// suppliers; the device log, notices and cached files.
#include "records/registros.h"

#include "records/archivos.h"
#include "records/clientes.h"
#include "records/compras.h"
#include "records/comprasitems.h"
#include "records/cuotasxcondpago.h"
#include "records/depositos.h"
#include "records/detallepedidosxproveedor.h"
#include "records/depositoxptovta.h"
#include "records/fperrores.h"
#include "records/impuestosxcompra.h"
#include "records/modelos.h"
#include "records/movstock.h"
#include "records/movstockitems.h"
#include "records/notificaciones.h"
#include "records/webapps.h"
#include "records/operadores.h"
#include "records/pedidosxproveedor.h"
#include "records/permisosxrol.h"
#include "records/proveedores.h"
#include "records/registro.h"
#include "records/roles.h"
#include "records/secuencias.h"
#include "records/stockenfecha.h"
#include "records/tiposcliente.h"
#include "records/tiposcondpago.h"
#include "records/tiposcondventa.h"
#include "records/tiposmovstock.h"
#include "records/vendedores.h"

// Each call ties a table name to the CrearDesdeJson of its class. A class left out here still
// compiles and can be used directly, but its table name is not entered by this group. The calls do
// not use each other's results.
void RegistrarRegistrosOperacion() {
  Registrar<TOperadores>("Operadores");
  Registrar<TRoles>("Roles");
  // Permissions are rows of their own that name their role in idrol, so they need an entry besides
  // Roles.
  Registrar<TPermisosxrol>("Permisosxrol");
  Registrar<TVendedores>("Vendedores");
  Registrar<TClientes>("Clientes");
  Registrar<TTiposcliente>("Tiposcliente");
  Registrar<TTiposcondpago>("Tiposcondpago");
  Registrar<TTiposcondventa>("Tiposcondventa");
  Registrar<TCuotasxcondpago>("Cuotasxcondpago");
  Registrar<TDepositos>("Depositos");
  Registrar<TDepositoxptovta>("Depositoxptovta");
  Registrar<TMovstock>("Movstock");
  Registrar<TMovstockitems>("Movstockitems");
  Registrar<TStockenfecha>("Stockenfecha");
  Registrar<TTiposmovstock>("Tiposmovstock");
  Registrar<TModelos>("Modelos");
  Registrar<TSecuencias>("Secuencias");
  Registrar<TFperrores>("Fperrores");
  Registrar<TProveedores>("Proveedores");
  Registrar<TCompras>("Compras");
  Registrar<TComprasitems>("Comprasitems");
  Registrar<TImpuestosxcompra>("Impuestosxcompra");
  // An order, its lines and its taxes are three tables, and each is entered by itself; the taxes
  // are the Impuestosxcompra rows entered just above.
  Registrar<TPedidosxproveedor>("Pedidosxproveedor");
  Registrar<TDetallepedidosxproveedor>("Detallepedidosxproveedor");
  // TRegistro is the class of this one log table, not a base class: the records derive from
  // TTabla.
  Registrar<TRegistro>("Registro");
  Registrar<TNotificaciones>("Notificaciones");
  // The name has a capital A that the class name TWebapps lacks; Registrar passes the text on as
  // written here.
  Registrar<TWebapps>("WebApps");
  Registrar<TArchivos>("Archivos");
}
