#include "tools/nube-local/modelo.h"

#include "data/utabla.h"
#include "records/archivos.h"
#include "records/billetes.h"
#include "records/billetesxmovcaja.h"
#include "records/cajas.h"
#include "records/clientes.h"
#include "records/compras.h"
#include "records/comprasitems.h"
#include "records/configuracion.h"
#include "records/configuracionkiosco.h"
#include "records/cuotasxcondpago.h"
#include "records/delivery.h"
#include "records/depositos.h"
#include "records/depositoxptovta.h"
#include "records/detallepedidosxproveedor.h"
#include "records/empresas.h"
#include "records/familias.h"
#include "records/fperrores.h"
#include "records/giftcards.h"
#include "records/impuestos.h"
#include "records/impuestosxcompra.h"
#include "records/modelos.h"
#include "records/movcaja.h"
#include "records/movpuntos.h"
#include "records/movstock.h"
#include "records/movstockitems.h"
#include "records/notificaciones.h"
#include "records/operadores.h"
#include "records/parametros.h"
#include "records/pedidos.h"
#include "records/pedidositems.h"
#include "records/pedidosstock.h"
#include "records/pedidosxproveedor.h"
#include "records/permisosxrol.h"
#include "records/productos.h"
#include "records/productosextendido.h"
#include "records/productosxproveedor.h"
#include "records/promociones.h"
#include "records/proveedores.h"
#include "records/puntosventa.h"
#include "records/registro.h"
#include "records/renglones.h"
#include "records/roles.h"
#include "records/secuencias.h"
#include "records/stockenfecha.h"
#include "records/sucursales.h"
#include "records/tiposcliente.h"
#include "records/tiposcondpago.h"
#include "records/tiposcondventa.h"
#include "records/tiposmovcaja.h"
#include "records/tiposmovstock.h"
#include "records/vendedores.h"
#include "records/webapps.h"
#include "records/ventas.h"
#include "records/ventasitems.h"
#include "records/ventasstock.h"

#include <QUuid>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

const char* const IdEmpresaDemo = "5b3f6a1e-2c4d-4e8f-9a10-0d2e3f4a5b6c";
const char* const SelloInicialModelo = "2024-01-01T00:00:00.000Z";

namespace {

// The description of a record class (a static of the class, alive for the whole run).
template <class C>
const TDescTabla* Desc() {
  static const C registro;
  return &registro.Descripcion();
}

std::string Std(const QString& s) { return s.toStdString(); }

}  // namespace

const std::vector<TTablaModelo>& TablasDelModelo() {
  // Catalogue first (the company, its branches and points of sale, then what a sale refers to),
  // then the movements, each header before its lines. Tables the point of sale writes at the
  // counter are type 2 or 3, so a sale needs no cloud; the catalogue itself is never downloaded
  // (it holds the local stamps).
  static const std::vector<TTablaModelo> tablas = {
      {"Modelos", 0, Desc<TModelos>()},
      {"Configuracion", 0, Desc<TConfiguracion>()},
      {"Empresas", 1, Desc<TEmpresas>()},
      {"Sucursales", 1, Desc<TSucursales>()},
      {"PuntosVenta", 1, Desc<TPuntosventa>()},
      {"Depositos", 1, Desc<TDepositos>()},
      {"DepositoXPtoVta", 1, Desc<TDepositoxptovta>()},
      {"Parametros", 1, Desc<TParametros>()},
      {"Roles", 1, Desc<TRoles>()},
      {"PermisosXRol", 1, Desc<TPermisosxrol>()},
      {"Operadores", 1, Desc<TOperadores>()},
      {"Vendedores", 1, Desc<TVendedores>()},
      {"Impuestos", 1, Desc<TImpuestos>()},
      {"Familias", 1, Desc<TFamilias>()},
      {"Productos", 1, Desc<TProductos>()},
      {"ProductosExtendido", 1, Desc<TProductosextendido>()},
      {"Proveedores", 1, Desc<TProveedores>()},
      {"ProductosXProveedor", 1, Desc<TProductosxproveedor>()},
      {"Promociones", 1, Desc<TPromociones>()},
      {"TiposCliente", 1, Desc<TTiposcliente>()},
      {"Clientes", 3, Desc<TClientes>()},
      {"TiposCondVenta", 1, Desc<TTiposcondventa>()},
      {"TiposCondPago", 1, Desc<TTiposcondpago>()},
      {"CuotasXCondPago", 1, Desc<TCuotasxcondpago>()},
      {"TiposMovCaja", 1, Desc<TTiposmovcaja>()},
      {"TiposMovStock", 1, Desc<TTiposmovstock>()},
      {"Billetes", 1, Desc<TBilletes>()},
      {"Archivos", 1, Desc<TArchivos>()},
      {"Notificaciones", 1, Desc<TNotificaciones>()},
      {"WebApps", 1, Desc<TWebapps>()},
      {"FPErrores", 1, Desc<TFperrores>()},
      {"Configuracionkiosco", 1, Desc<TConfiguracionkiosco>()},
      {"Secuencias", 0, Desc<TSecuencias>()},
      {"Renglones", 0, Desc<TRenglones>()},
      {"Cajas", 3, Desc<TCajas>()},
      {"Ventas", 3, Desc<TVentas>()},
      {"VentasItems", 3, Desc<TVentasitems>()},
      {"VentasStock", 3, Desc<TVentasstock>()},
      {"MovCaja", 3, Desc<TMovcaja>()},
      {"BilletesXMovCaja", 3, Desc<TBilletesxmovcaja>()},
      {"MovStock", 3, Desc<TMovstock>()},
      {"MovStockItems", 3, Desc<TMovstockitems>()},
      {"Stockenfecha", 1, Desc<TStockenfecha>()},
      {"Compras", 3, Desc<TCompras>()},
      {"ComprasItems", 3, Desc<TComprasitems>()},
      {"ImpuestosXCompra", 3, Desc<TImpuestosxcompra>()},
      {"Pedidos", 2, Desc<TPedidos>()},
      {"PedidosItems", 2, Desc<TPedidositems>()},
      {"PedidosStock", 2, Desc<TPedidosstock>()},
      {"Delivery", 3, Desc<TDelivery>()},
      {"GiftCards", 3, Desc<TGiftcards>()},
      {"MovPuntos", 2, Desc<TMovpuntos>()},
      {"Registro", 2, Desc<TRegistro>()},
      {"PedidosXProveedor", 3, Desc<TPedidosxproveedor>()},
      {"DetallePedidosXProveedor", 3, Desc<TDetallepedidosxproveedor>()},
  };
  return tablas;
}

const TTablaModelo* BuscarTablaModelo(const QString& tabla) {
  for (const TTablaModelo& t : TablasDelModelo())
    if (t.IdTabla.compare(tabla, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

QString ColumnaClave(const QString& tabla) {
  return tabla.compare(QLatin1String("Renglones"), Qt::CaseInsensitive) == 0 ? QStringLiteral("idrenglon")
                                                                             : QStringLiteral("id");
}

int LongitudColumnaTexto(const QString& c) {
  // Stamps and dates travel as ISO texts; flags as "T"/"F"; ids as GUID texts; secrets,
  // certificates and free texts get room; every other text the usual 100.
  if (c == "insertedon" || c == "updatedon" || c == "deletedon" || c.startsWith("ultimamodificacion")) return 24;
  if (c == "idtabla" || c == "idcampo") return 50;
  if (c.startsWith("id")) return 36;
  static const char* const largos[] = {"crt", "key", "token", "secret", "json", "url", "imagen", "logo",
                                       "observ", "mensaje", "cuerpo", "message", "comentario", "detalle"};
  for (const char* l : largos)
    if (c.contains(QLatin1String(l))) return 4000;
  if (c.size() > 1 && c.startsWith('b') && !c.startsWith("bonif")) return 1;
  if (c.size() > 1 && c.startsWith('f')) return 24;
  return 100;
}

QByteArray DocumentoModelo(const QString& tabla) {
  const TTablaModelo* t = BuscarTablaModelo(tabla);
  if (!t) return {};
  const QString clave = ColumnaClave(t->IdTabla);
  rapidjson::StringBuffer sb;
  rapidjson::Writer<rapidjson::StringBuffer> w(sb);
  w.StartObject();
  w.Key("name");
  w.String(Std(t->IdTabla).c_str());
  w.Key("properties");
  w.StartObject();
  for (const TDescColumna& c : t->Descripcion->Columnas) {
    const bool esClave = c.Nombre == clave;
    w.Key(Std(c.Nombre).c_str());
    w.StartObject();
    const char* tipo = "character varying";
    switch (c.Tipo) {
      case TTipoColumna::Texto: tipo = "character varying"; break;
      case TTipoColumna::Entero: tipo = "integer"; break;
      case TTipoColumna::EnteroLargo: tipo = "bigint"; break;
      case TTipoColumna::Moneda: tipo = "double precision"; break;
    }
    w.Key("type");
    w.String(c.Tipo == TTipoColumna::Texto ? "string" : "number");
    w.Key("required");
    w.Bool(esClave);
    if (c.Tipo == TTipoColumna::Texto) {
      w.Key("length");
      w.Int(LongitudColumnaTexto(c.Nombre));
    }
    if (esClave) {
      w.Key("id");
      w.Int(1);
    }
    w.Key("postgresql");
    w.StartObject();
    w.Key("columnName");
    w.String(Std(c.Nombre).c_str());
    w.Key("dataType");
    w.String(tipo);
    w.Key("nullable");
    w.String(esClave ? "NO" : "YES");
    if (c.Nombre == "bactivo") {
      w.Key("default");
      w.String("T");
    }
    w.EndObject();
    w.EndObject();
  }
  w.EndObject();
  w.EndObject();
  return QByteArray(sb.GetString(), int(sb.GetSize()));
}

QByteArray FilasModelosJson() {
  rapidjson::StringBuffer sb;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(sb);
  w.SetIndent(' ', 2);
  w.StartArray();
  int orden = 0;
  // Ids are name-based, so the file regenerates byte for byte.
  const QUuid espacio(QStringLiteral("{6f1c2b7a-8d3e-4f50-a1b2-c3d4e5f60718}"));
  for (const TTablaModelo& t : TablasDelModelo()) {
    orden += 10;
    w.StartObject();
    w.Key("id");
    w.String(Std(QUuid::createUuidV5(espacio, t.IdTabla).toString(QUuid::WithoutBraces)).c_str());
    w.Key("idempresa");
    w.String(IdEmpresaDemo);
    w.Key("idtabla");
    w.String(Std(t.IdTabla).c_str());
    w.Key("idpv");
    w.Null();
    w.Key("itiposincro");
    w.Int(t.TipoSincro);
    w.Key("iordersincro");
    w.Int(orden);
    w.Key("sdescripcion");
    w.String(Std(t.IdTabla).c_str());
    w.Key("bvisible");
    w.String("T");
    w.Key("ultimamodificaciondml");
    w.String(SelloInicialModelo);
    w.Key("ultimamodificacionddl");
    w.String(SelloInicialModelo);
    w.Key("insertedon");
    w.String(SelloInicialModelo);
    w.Key("updatedon");
    w.String(SelloInicialModelo);
    w.Key("deletedon");
    w.Null();
    w.EndObject();
  }
  w.EndArray();
  return QByteArray(sb.GetString(), int(sb.GetSize())) + "\n";
}
