// The sale lines of a table whose order lives on the LAN master terminal, read from the order
// list the master last pushed (PedidosLANRecibidos). The list comes as the master's table
// snapshot (integers) or as the document its websocket server pushes (numbers with four
// decimals); both read the same.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "data/globales_esquema.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_renglones.h"
#include "platform/json.h"
#include "platform/memtable.h"
#include "sale/urengventas_calculo.h"
#include "sale/uventaencurso.h"

#include <cmath>

using namespace pedidos_interno;
using namespace calculo_renglon;

namespace {

// A member that must be there: raises "Falta <clave>" otherwise.
const TJsonValor& Requerido(const TJsonValor& obj, const char* clave) {
  const TJsonValor* v = JsonMiembro(obj, clave);
  if (!v || v->IsNull()) throw Excepcion(QStringLiteral("Falta ") + QString::fromLatin1(clave));
  return *v;
}

QString TextoJson(const TJsonValor& obj, const char* clave) {
  const TJsonValor& v = Requerido(obj, clave);
  return v.IsString() ? QString::fromUtf8(v.GetString(), int(v.GetStringLength())) : JsonValorComoTexto(v);
}

double NumeroJson(const TJsonValor& obj, const char* clave) {
  const TJsonValor& v = Requerido(obj, clave);
  if (v.IsNumber()) return v.GetDouble();
  bool ok = false;
  const double d = TextoJson(obj, clave).toDouble(&ok);
  if (!ok) throw Excepcion(QStringLiteral("No es un número: ") + QString::fromLatin1(clave));
  return d;
}

// One item's row, from the product's current row, or from the list alone when the
// product is not in Productos (the master keeps such an item, so a later send must carry it).
void AgregarFilaLAN(TVentaEnCurso& Venta, const TJsonValor& item, int numero, bool& enCatalogo) {
  TMemTable& R = Venta.tblRenglones;
  TMemTable& P = Venta.Productos;
  const QString idProducto = TextoJson(item, "idproducto");
  enCatalogo = UbicarProducto(Venta, idProducto);
  const QString idObjeto = TextoJson(item, "id");
  const double cantidad = NumeroJson(item, "rcantidad");
  const QString nombre = TextoJson(item, "snombre");
  R.Append();
  try {
    R.FieldByName(QStringLiteral("idRenglon")).SetValue(numero);
    Venta.ContadorRenglones = numero;
    R.FieldByName(QStringLiteral("idProducto")).SetValue(idProducto);
    EscribirSiExiste(R, QStringLiteral("__idObject"), idObjeto);
    R.FieldByName(QStringLiteral("rCantidad")).SetValue(cantidad);
    R.FieldByName(QStringLiteral("sNombre")).SetValue(nombre);
    if (enCatalogo) {
      if (VersionParametros >= 10) EscribirSiExiste(R, QStringLiteral("idFamilia"), LeerTexto(P, QStringLiteral("idFamilia")));
      for (const char* c : {"sCodProducto", "sTipoProducto"})
        R.FieldByName(QString::fromLatin1(c)).SetValue(LeerTexto(P, QString::fromLatin1(c)));
      for (const char* c : {"rPrecioU", "rPorcIVA", "rCostoU", "rStock"})
        R.FieldByName(QString::fromLatin1(c)).SetValue(LeerMoneda(P, QString::fromLatin1(c)).ADouble());
      long double dgr = LD(LeerMoneda(P, QStringLiteral("rPorcDGR")));
      TMemTable& C = Venta.Clientes;
      if (C.IndiceCampo(QStringLiteral("rCoeficienteDGR")) >= 0 && C.Active() && !C.IsEmpty())
        dgr *= LD(LeerMoneda(C, QStringLiteral("rCoeficienteDGR")));
      R.FieldByName(QStringLiteral("rPorcDGR")).SetValue(double(dgr));
      if (P.IndiceCampo(QStringLiteral("sEan")) >= 0) EscribirSiExiste(R, QStringLiteral("sEan"), LeerTexto(P, QStringLiteral("sEan")));
      if (P.IndiceCampo(QStringLiteral("__TieneOpcionales")) >= 0)
        EscribirSiExiste(R, QStringLiteral("__TieneOpcionales"), P.FieldByName(QStringLiteral("__TieneOpcionales")).AsVariant());
    } else {
      EscribirLog(QStringLiteral("CargarRenglonesDesdeLAN: el producto ") + idProducto + QStringLiteral(" del item ") + idObjeto +
                  QStringLiteral(" no está en Productos; se carga con los datos de la lista"));
      const TJsonValor* precio = JsonMiembro(item, "rpreciou");
      if (precio && !precio->IsNull()) R.FieldByName(QStringLiteral("rPrecioU")).SetValue(NumeroJson(item, "rpreciou"));
    }
    R.Post();
  } catch (...) {
    R.Cancel();
    throw;
  }
}

}  // namespace

void TPedidosVenta::CargarRenglonesDesdeLAN(int Mesa) {
  // The counter has no LAN order, and nothing came from the master to load.
  if (Mesa == 0 || PedidosLANRecibidos.isEmpty()) return;
  // The tables stay frozen while the rows go in, and every product can be found.
  TCongelarCarga congelar(Venta, Vista());
  congelar.Congelar(false);
  // A list that cannot be read raises to the caller.
  TJsonDocumento doc;
  QString error;
  if (!JsonParsear(PedidosLANRecibidos.toUtf8(), doc, &error))
    throw Excepcion(QStringLiteral("No se puede leer la lista de pedidos de la terminal principal: ") + error);
  const TJsonValor* lista = JsonMiembro(doc, "pedidos");
  if (!lista || !lista->IsArray())
    throw Excepcion(QStringLiteral("La lista de pedidos de la terminal principal no tiene \"pedidos\""));
  const TJsonValor* pedido = nullptr;
  for (const TJsonValor& p : lista->GetArray()) {
    const TJsonValor* mesa = JsonMiembro(p, "imesa");
    if (!mesa || !mesa->IsNumber())
      throw Excepcion(QStringLiteral("Un pedido de la terminal principal no tiene número en \"imesa\""));
    if (qint64(std::trunc(mesa->GetDouble())) == Mesa) {
      pedido = &p;
      break;
    }
  }
  MesaLANConCuentaPedida = false;
  if (!pedido) {
    Venta.VincularAdicionalesAnidados();
    return;
  }
  const auto fallo = [&]() -> std::optional<QString> {
    try {
      // A table whose bill was asked for is marked so.
      MesaLANConCuentaPedida = qint64(NumeroJson(*pedido, "iestado")) == kPedidoEstadoCuentaPedida;
      // A seller that cannot be shown is no reason to refuse the table.
      try {
        const QString idVendedor = JsonTexto(*pedido, QStringLiteral("idvendedor"));
        if (VersionParametros >= 27 && !idVendedor.isEmpty() && Venta.Vendedores.Active() &&
            Venta.Vendedores.Locate(QStringLiteral("id"), idVendedor))
          Venta.CambioVendedor();
      } catch (const std::exception& e) {
        EscribirLog(QStringLiteral("CargarRenglonesDesdeLAN: vendedor: ") + MensajeDe(e));
      }
      // The order's customer shows, when this station knows it.
      const QString idCliente = TextoJson(*pedido, "idcliente");
      if (!idCliente.isEmpty() && Venta.Clientes.Active() && Venta.Clientes.Locate(QStringLiteral("id"), idCliente))
        Vista().MostrarDatosCliente(Venta.Clientes.FieldByName(QStringLiteral("sRazonSocial")).AsString());
      // The items, each with its line object, recomputed as the master's rows say.
      const TJsonValor& items = Requerido(*pedido, "items");
      if (!items.IsArray()) throw Excepcion(QStringLiteral("\"items\" no es una lista"));
      int i = 0;
      for (const TJsonValor& item : items.GetArray()) {
        bool enCatalogo = false;
        AgregarFilaLAN(Venta, item, i + 1, enCatalogo);
        TObjetoRenglon d;
        d.idProducto = Venta.tblRenglones.FieldByName(QStringLiteral("idProducto")).AsString();
        d.NumLinea = i + 1;
        d.ConTopeOperador = false;
        TRengVentas* r = CrearObjetoRenglon(*this, d);
        if (r->OnChangeQuantity) r->OnChangeQuantity(*r);
        r->Recalcular();
        ++i;
      }
      return std::nullopt;
    } catch (const std::exception& e) {
      return MensajeDe(e);
    }
  }();
  // The tables thaw and the add-ons join their lines before a failure is shown: the loaded part
  // stays usable.
  congelar.Terminar();
  Venta.VincularAdicionalesAnidados();
  if (fallo) Fallo(QStringLiteral("Error Cargando los items de la mesa: "), *fallo);
}
