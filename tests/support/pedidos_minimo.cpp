/*
 * Builds just enough of a database and of the in-memory tables for a sale and an order store to
 * work on them. SetUp creates the stored tables first, shapes tblRenglones after the stored
 * Renglones table, and only then builds the sale over the tables and the order store over the
 * sale. Linea puts a line into both tblRenglones and the sale, and Contar counts what has reached
 * the database.
 */
#include "tests/support/pedidos_minimo.h"

#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_memoria.h"
#include "data/utabla.h"
#include "settings/udatosempresa.h"
#include "settings/variables_configuracion.h"

namespace {

// The columns of the order tables and of the sale lines as the records describe them.
const char* const kPedidos =
    "id,idempresa,idcliente,imesa,fpedido,fcarga,fanulacion,rtotneto,rtotdescuento,rtotimpuestos,rtotbruto,"
    "scodvendedor,scondventa,scondpago,banulado,idvendedor,itipo,iestado,sobservacion,fpreparacion,fenvio,fentrega,"
    "soperadoranulacion,soperadorcreacion,fcreacion,soperadormodificacion,fmodificacion,insertedon,updatedon,deletedon,"
    "snombre,sdocumento,smail,sdomicilio,stelefono,iorigen,rdistanciagps,itipopago,rmontopago,iddelivery,idventa,"
    "icomensales,sreferencia";
const char* const kItems =
    "id,idpedido,idempresa,idnumlinea,idproducto,scodproducto,stipoproducto,snombre,rcantidad,rpreciou,rneto,"
    "rdescuentos,rimpuestos,rporciva,rporcdgr,rtotal,sconcepto,rcostou,idfamilia,bimpreso,icantidadimpreso,"
    "soperadorcreacion,fcreacion,soperadormodificacion,fmodificacion,insertedon,updatedon,deletedon,iestado,fcarga,"
    "icuenta,besadicional,sidrenglonpadre";
const char* const kStock =
    "id,idpedido,idempresa,idnumlinea,idproducto,rcantidad,soperadorcreacion,fcreacion,soperadormodificacion,"
    "fmodificacion,insertedon,updatedon,deletedon";
// tblRenglones takes its structure from this table, so a field that Linea fills has to be in this
// list.
const char* const kRenglones =
    "idrenglon,idproducto,idfamilia,scodproducto,sean,stipoproducto,snombre,rcantidad,rpreciou,rcostou,rneto,"
    "rimpuestos,rdescuentos,rpromociones,rporciva,rporcdgr,rvalorimpinterno,rtotal,rstock,idpromocion,"
    "sleyendaticket,bpromocionconimpuestos,bimpreso";

// The type comes from the column's first letters: rtotal is REAL and iestado INTEGER, while
// idcliente is TEXT because ids are stored as text. The two line numbers start with "id" but hold
// integers, so they are named one by one. Flags and dates, such as banulado and fcarga, fall
// through to TEXT.
QString Tipo(const QString& c) {
  if (c.startsWith(QLatin1Char('r'))) return QStringLiteral("REAL");
  if (c.startsWith(QLatin1Char('i')) && !c.startsWith(QLatin1String("id"))) return QStringLiteral("INTEGER");
  if (c == QLatin1String("idnumlinea") || c == QLatin1String("idrenglon")) return QStringLiteral("INTEGER");
  return QStringLiteral("TEXT");
}

// Only a column called exactly "id" becomes the primary key, so Renglones, which has idrenglon
// instead, gets none. For example, "id,rneto" gives (id TEXT PRIMARY KEY,rneto REAL).
QString Crear(const char* tabla, const char* columnas) {
  QStringList def;
  for (const QString& c : QString::fromLatin1(columnas).split(QLatin1Char(',')))
    def << c + QLatin1Char(' ') + Tipo(c) + (c == QLatin1String("id") ? QStringLiteral(" PRIMARY KEY") : QString());
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(QString::fromLatin1(tabla), def.join(QLatin1Char(',')));
}

// Every field is text of 60 characters, and the table is left open with no rows.
void Abrir(TMemTable& t, std::initializer_list<const char*> columnas) {
  for (const char* c : columnas) t.AddFieldDef(QString::fromLatin1(c), TTipoCampo::Texto, 60);
  t.CreateTable();
  t.Open();
}

}  // namespace

void EntornoPedidosMinimo::SetUp() {
  EntornoDatos::SetUp();
  AbrirBaseGlobal();
  CapturarLog();
  // Each message is kept for the test to check and answered with its default button, so no dialog
  // waits for a user.
  InstalarGanchoMensaje([this](const TSolicitudMensaje& s) {
    mensajes.push_back(s);
    return BotonPorDefecto(s.Botones);
  });
  Ejecutar(Crear("Pedidos", kPedidos));
  Ejecutar(Crear("Pedidositems", kItems));
  Ejecutar(Crear("Pedidosstock", kStock));
  Ejecutar(Crear("Renglones", kRenglones));
  Ejecutar(Crear("Productosextendido", "id,idempresa,stipoextendido,idproducto,idproductoextendido,rcantidad,bactivo,deletedon"));
  // Column lists remembered from an earlier test's database must not be used for the tables just
  // created, so they are dropped before CreaEstructura.
  OlvidarListasColumnas();
  ASSERT_TRUE(CreaEstructura(QStringLiteral("Renglones"), tblRenglones));
  tblRenglones.Open();
  for (TMemTable* t : {&Productos, &Operadores, &Promociones}) Abrir(*t, {"id", "sNombre"});
  Abrir(ProductosExtendido, {"id", "sTipoExtendido", "idProducto", "idProductoExtendido"});
  Abrir(Clientes, {"id", "sCodCliente", "sRazonSocial"});
  Abrir(Vendedores, {"id", "sCodVendedor"});
  VersionParametros = 35;
  // Linea names its lines by number, which is how lines are named only while grouping of identical
  // products is off.
  bAgruparProductosIdenticos = false;
  idEmpresa = QStringLiteral("33333333-0000-0000-0000-000000000001");
  // The tables share one type and are matched by position, so the compiler would not notice two of
  // them swapped.
  venta = std::make_unique<TVentaEnCurso>(
      TTablasVenta{Productos, Clientes, Vendedores, Operadores, Promociones, ProductosExtendido, tblRenglones});
  pedidos = std::make_unique<TPedidosVenta>(*venta);
}

// The order store refers to the sale, and the sale to the tables, so they go in that order; the
// tables are members and outlast both.
void EntornoPedidosMinimo::TearDown() {
  pedidos.reset();
  venta.reset();
  VersionParametros = 0;
  OlvidarListasColumnas();
  EntornoDatos::TearDown();
}

// One number ties the parts together: the raised counter becomes the row's idRenglon, the line's
// name and its RecordCurrent. The row is posted before the line is created and recomputed, and the
// last Locate leaves tblRenglones on it for whatever the test calls next.
TRengVentas* EntornoPedidosMinimo::Linea(const QString& idProducto, const QString& Nombre, double Cantidad, double Precio) {
  const int n = ++venta->ContadorRenglones;
  tblRenglones.Append();
  tblRenglones.FieldByName(QStringLiteral("idRenglon")).SetValue(n);
  tblRenglones.FieldByName(QStringLiteral("idProducto")).SetValue(idProducto);
  tblRenglones.FieldByName(QStringLiteral("sTipoProducto")).SetValue(QStringLiteral("P"));
  tblRenglones.FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
  tblRenglones.FieldByName(QStringLiteral("rCantidad")).SetValue(Cantidad);
  tblRenglones.FieldByName(QStringLiteral("rPrecioU")).SetValue(Precio);
  tblRenglones.FieldByName(QStringLiteral("rPorcIVA")).SetValue(21.0);
  tblRenglones.Post();
  TRengVentas* r = venta->CrearRenglon(TVentaEnCurso::NombreRenglon(QString::number(n)), true, false, true, true);
  r->RecordCurrent = n;
  r->idProducto = idProducto;
  r->Recalcular();
  (void)tblRenglones.Locate(QStringLiteral("idRenglon"), n);
  return r;
}

int EntornoPedidosMinimo::Contar(const QString& Tabla, const QString& Donde) {
  return int(ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), Tabla, Donde));
}
