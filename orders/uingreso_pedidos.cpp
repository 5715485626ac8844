// The web orders' intake and their state changes.
#include "orders/uingreso_pedidos.h"

#include "data/fechahora.h"
#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_esquema.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "orders/uestadospedido.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_venta.h"
#include "orders/uventanamesas.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "sale/uventaencurso.h"
#include "settings/udatosempresa.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A member as text whatever its kind (numbers as their text); empty when missing or null.
QString Texto(const TJsonValor& o, const char* clave) {
  const TJsonValor* v = JsonMiembro(o, clave);
  return v && !v->IsNull() ? JsonValorComoTexto(*v) : QString();
}

// A member as a number: a number, or a text holding one; the default when missing or null.
double Numero(const TJsonValor& o, const char* clave, double defecto) {
  const TJsonValor* v = JsonMiembro(o, clave);
  if (!v || v->IsNull()) return defecto;
  if (v->IsNumber()) return v->GetDouble();
  bool ok = false;
  const double n = JsonValorComoTexto(*v).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(n))
    throw Excepcion(QStringLiteral("El valor de \"%1\" no es un número: ").arg(QLatin1String(clave)) + JsonValorComoTexto(*v));
  return n;
}

bool Tiene(const TMemTable& t, const char* columna) { return t.IndiceCampo(QString::fromLatin1(columna)) >= 0; }
QVariant Col(const TMemTable& t, const char* columna) {
  const int c = t.IndiceCampo(QString::fromLatin1(columna));
  return c < 0 ? QVariant() : t.Valor(c);
}
// A column the table lacks is skipped without a word, so the same writes serve tables with
// differing columns; a misspelt name goes unnoticed in the same way.
void Fijar(TMemTable& t, const char* columna, const QVariant& v) {
  const int c = t.IndiceCampo(QString::fromLatin1(columna));
  if (c >= 0) t.EstablecerValor(c, v);
}

// The working row whose columns hold the values (compared as texts); the cursor is left on it.
bool Ubicar(TMemTable& t, const std::vector<std::pair<const char*, QString>>& Valores) {
  std::vector<std::pair<int, QString>> columnas;
  for (const auto& [nombre, valor] : Valores) {
    const int c = t.IndiceCampo(QString::fromLatin1(nombre));
    if (c < 0) return false;
    columnas.emplace_back(c, valor);
  }
  for (int f = 0; f < t.RecordCount(); ++f) {
    bool igual = true;
    // Both sides are compared as texts, so a stored number 2 matches "2".
    for (const auto& [c, valor] : columnas) igual = igual && t.ValorEnFila(f, c).toString() == valor;
    if (igual) {
      t.MoverA(f);
      return true;
    }
  }
  return false;
}

// The stored rows of the order, with every column of their table.
void CargarFilas(const QString& Sql, TMemTable& Destino) {
  QString error;
  if (!CargarQueryDesdeFS(Sql, Destino, &error)) throw Excepcion(error);
}

// The option product ids of an item: a list, or a text that holds a JSON list (as some senders
// quote it). Absent or null: none.
QStringList Opcionales(const TJsonValor& Item) {
  const TJsonValor* v = JsonMiembro(Item, "sopcionales");
  if (!v || v->IsNull()) return {};
  // Declared outside the branch because v points into it until the list has been read.
  TJsonDocumento interno;
  if (v->IsString()) {
    const QString texto = JsonValorComoTexto(*v).trimmed();
    if (texto.isEmpty()) return {};
    QString error;
    if (!JsonParsear(texto.toUtf8(), interno, &error) || !interno.IsArray())
      throw Excepcion(QStringLiteral("\"sopcionales\" no es una lista: ") + texto);
    v = &interno;
  }
  if (!v->IsArray()) throw Excepcion(QStringLiteral("\"sopcionales\" no es una lista"));
  QStringList r;
  for (const TJsonValor& o : v->GetArray())
    if (!o.IsNull()) r << JsonValorComoTexto(o);
  return r;
}

// The price column of online orders for a product table: the list's own column when the table
// has it, else rPrecioU.
QString ColumnaPrecioOrder(const TMemTable& Productos) {
  int lista = 1;
  {
    // The lock covers only the copy of the setting; the column lookup below works on that copy.
    // With list 3 the result is rPrecioU3 if the table has it, while list 1 is plain rPrecioU,
    // without a number.
    QMutexLocker bloqueo(&CriticalSectionDatosEmpresa);
    lista = iListaDePreciosOrder;
  }
  if (lista == 1) return QStringLiteral("rPrecioU");
  const QString columna = QStringLiteral("rPrecioU") + QString::number(lista);
  return Productos.IndiceCampo(columna) >= 0 ? columna : QStringLiteral("rPrecioU");
}

}  // namespace

// The tables and the window are kept as references and Venta as a plain pointer: the caller owns
// them all, and they must outlive this object.
TIngresoPedidosOnline::TIngresoPedidosOnline(TMemTable& Productos, TMemTable& ProductosExtendido, TMemTable& Vendedores,
                                             IVentanaMesas& Ventana, TVentaEnCurso* Venta)
    : m_productos(Productos), m_extendidos(ProductosExtendido), m_vendedores(Vendedores), m_ventana(Ventana), m_venta(Venta) {}

QString TIngresoPedidosOnline::RepararPayload(const QString& Texto) {
  TJsonDocumento prueba;
  // Parsing first keeps a valid payload exactly as it came, including a "sopcionales" text whose
  // inner quotes are escaped; Opcionales unwraps that form later.
  if (JsonParsear(Texto.toUtf8(), prueba)) return Texto;
  // "sopcionales":"["a","b"]" -> "sopcionales":["a","b"], on every item.
  static const QRegularExpression citada(QStringLiteral("(\"sopcionales\"\\s*:\\s*)\"(\\[[^\\]]*\\])\""));
  QString r = Texto;
  // Group 1 is the key with its colon, group 2 the bracket list; only the quotes around the list
  // go. The match ends at the first "]", so a list within the list is not covered. The result is
  // not parsed again here: the caller's own parse reports what is still broken.
  r.replace(citada, QStringLiteral("\\1\\2"));
  return r;
}

// Works in two phases. Inside the try the payload is parsed, the stored rows are loaded into local
// tables, edited or appended there, and gathered in a batch that runs at the very end, so a throw
// before that point writes no order rows. After the try come the screen effects, which need the
// order stored.
bool TIngresoPedidosOnline::ProcesarPedidoWeb(const QString& Texto) {
  // What the operator is told once the order is stored.
  QStringList avisos;
  int modoEnvio = 0;
  QString id;
  try {
    // The product search of the sale screen may have Productos filtered: every product must be
    // found, and the filter comes back afterwards, also after a failure.
    TFiltroLevantado sinFiltro(m_productos);
    const QString reparado = RepararPayload(Texto);
    EscribirLogTiempo(QStringLiteral("Pedido: ") + reparado);
    TJsonDocumento d;
    QString error;
    if (!JsonParsear(reparado.toUtf8(), d, &error)) throw Excepcion(error);
    if (!d.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto JSON"));
    // The parameter Texto hides the helper of the same name, hence the :: here and below.
    id = ::Texto(d, "id");
    if (id.isEmpty()) throw Excepcion(QStringLiteral("Falta el \"id\" del pedido"));
    const QString mesaTexto = ::Texto(d, "imesa").trimmed();
    bool mesaOk = true;
    const int mesa = mesaTexto.isEmpty() ? 0 : mesaTexto.toInt(&mesaOk);
    if (!mesaOk) throw Excepcion(QStringLiteral("El número de mesa no es válido: ") + mesaTexto);
    modoEnvio = int(std::trunc(Numero(d, "imodoenvio", 0)));
    const TJsonValor* items = JsonMiembro(d, "items");
    if (items && !items->IsNull() && !items->IsArray()) throw Excepcion(QStringLiteral("\"items\" no es una lista"));

    // Held from the reading of the stored rows until the batch has run, so a change made under the
    // same lock cannot fall between the two. It belongs to the try block, so it is released before
    // the error box or the notices are shown.
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    TMemTable p, it, op;
    CargarFilas(QStringLiteral("Select * from Pedidos where id=") + QuotedStr(id), p);
    CargarFilas(QStringLiteral("Select * from PedidosItems where idPedido=") + QuotedStr(id), it);
    CargarFilas(QStringLiteral("Select * from PedidosStock where idPedido=") + QuotedStr(id), op);

    const QString ahora = FechaAISOUTC(AhoraFH());
    // The id decides between update and insert: an order delivered twice edits its row, and the
    // fields below, dates and state included, are set anew.
    if (p.RecordCount() > 0) {
      p.First();
      p.Edit();
    } else {
      p.Append();
    }
    Fijar(p, "id", id);
    Fijar(p, "idempresa", idEmpresa);
    const QString cliente = ::Texto(d, "idcliente");
    Fijar(p, "idcliente", cliente.isEmpty() ? IdClienteGenerico() : cliente);
    Fijar(p, "imesa", qint64(mesa));
    Fijar(p, "fpedido", ahora);
    Fijar(p, "fpreparacion", ahora);
    Fijar(p, "fcarga", ahora);
    Fijar(p, "scodvendedor", QStringLiteral("1"));
    Fijar(p, "scondventa", QStringLiteral("CDO"));
    Fijar(p, "scondpago", modoEnvio == 2 ? QStringLiteral("CRE") : QStringLiteral("EFE"));
    Fijar(p, "banulado", QStringLiteral("F"));
    Fijar(p, "sobservacion", ::Texto(d, "sobservacion"));
    if (m_vendedores.Active() && m_vendedores.RecordCount() > 0 && !m_vendedores.Eof()) Fijar(p, "idvendedor", Col(m_vendedores, "id"));
    Fijar(p, "itipo", qint64(modoEnvio == 0 ? kPedidoTipoDelivery : kPedidoTipoMostrador));
    Fijar(p, "iestado", qint64(kPedidoEstadoEsperandoAprobacion));
    for (const char* c : {"snombre", "sdocumento", "smail", "sdomicilio", "stelefono"})
      if (Tiene(p, c)) Fijar(p, c, ::Texto(d, c));
    Fijar(p, "iorigen", qint64(kPedidoOrigenWeb));
    // The column is tested before the value is read, so a bad value throws only where it would be
    // stored. -1 is stored when the payload does not bring one.
    if (Tiene(p, "itipopago")) Fijar(p, "itipopago", qint64(std::llround(Numero(d, "itipopago", -1))));
    if (Tiene(p, "rmontopago")) Fijar(p, "rmontopago", Numero(d, "rmontopago", -1));
    if (Tiene(p, "rdistanciagps")) Fijar(p, "rdistanciagps", Numero(d, "rdistanciagps", -1));
    // A changed row waits for upload again.
    Fijar(p, "updatedon", QVariant());

    // Only collects the rows; nothing reaches the database until Ejecutar.
    TLoteSentencias lote;
    const QString columnaPrecio = ColumnaPrecioOrder(m_productos);
    double bruto = 0;
    // Counts the items as they come, from 1: when the second of three is dropped, the stored rows
    // carry 1 and 3.
    int i = 0;
    if (items && items->IsArray()) {
      for (const TJsonValor& e : items->GetArray()) {
        const qint64 linea = ++i;  // a dropped item keeps its number
        if (!e.IsObject()) throw Excepcion(QStringLiteral("El item %1 no es un objeto").arg(linea));
        const QString idProducto = ::Texto(e, "idproducto");
        // Locate also leaves the cursor on the product, and the Col reads below depend on it:
        // nothing in between may move m_productos.
        if (idProducto.isEmpty() || !m_productos.Locate(QStringLiteral("id"), idProducto)) {
          const QString aviso = QStringLiteral("Pedido web ") + id + QStringLiteral(": el producto ") + idProducto +
                                QStringLiteral(" no está en la lista de productos; el ítem no se cargó.");
          EscribirLog(aviso);
          avisos << aviso;
          continue;
        }
        const QString idItem = ::Texto(e, "id");
        const double cantidad = Numero(e, "rcantidad", 0);
        // An item id that is already stored edits that row instead of adding a second one.
        if (!idItem.isEmpty() && Ubicar(it, {{"id", idItem}})) it.Edit();
        else it.Append();
        // The price comes from the shop's own product table; a price in the payload is not read.
        const double precio = Col(m_productos, columnaPrecio.toLatin1().constData()).toDouble();
        const double iva = Col(m_productos, "rporciva").toDouble(), dgr = Col(m_productos, "rporcdgr").toDouble();
        const double neto = CalcularNetoRenglon(cantidad, precio, 0, iva, dgr);
        if (!idItem.isEmpty()) Fijar(it, "id", idItem);
        Fijar(it, "idpedido", id);
        Fijar(it, "idempresa", idEmpresa);
        Fijar(it, "idnumlinea", linea);
        Fijar(it, "idproducto", Col(m_productos, "id"));
        Fijar(it, "scodproducto", Col(m_productos, "scodproducto"));
        Fijar(it, "stipoproducto", Col(m_productos, "stipoproducto"));
        Fijar(it, "snombre", Col(m_productos, "snombre"));
        Fijar(it, "rcostou", Col(m_productos, "rcostou"));
        Fijar(it, "idfamilia", Col(m_productos, "idfamilia"));
        Fijar(it, "rporciva", iva);
        Fijar(it, "rporcdgr", dgr);
        Fijar(it, "rcantidad", cantidad);
        Fijar(it, "rpreciou", precio);
        Fijar(it, "rneto", neto);
        Fijar(it, "rdescuentos", 0.0);
        Fijar(it, "rimpuestos", CalcularImpuestosRenglon(cantidad, neto, 0, 0, 0, iva, dgr));
        Fijar(it, "rtotal", cantidad * precio);
        Fijar(it, "sconcepto", QString());
        Fijar(it, "iestado", qint64(kPedidoEstadoPendiente));
        Fijar(it, "fcarga", ahora);
        Fijar(it, "updatedon", QVariant());
        it.Post();
        bruto += cantidad * precio;
        lote.AgregarRegistro(QStringLiteral("PedidosItems"), QStringLiteral("id"), it,
                             QStringLiteral("No se puede Agregar PedidoItem: "));

        const QString lineaTexto = QString::number(linea);
        for (const QString& opcion : Opcionales(e)) {
          // An option comes as a bare product id, with no row id of its own. Order, product and
          // line together identify it, so a repeated delivery finds the stored row, and only a new
          // one gets a GUID.
          if (Ubicar(op, {{"idpedido", id}, {"idproducto", opcion}, {"idnumlinea", lineaTexto}})) {
            op.Edit();
          } else {
            op.Append();
            Fijar(op, "id", CrearGUID());
          }
          Fijar(op, "idpedido", id);
          Fijar(op, "idempresa", idEmpresa);
          Fijar(op, "idnumlinea", linea);
          Fijar(op, "idproducto", opcion);
          // In m_extendidos the option is idProducto and the item's product is
          // idProductoExtendido. The quantity set for that exact pair wins; failing that, a row
          // found by the option alone serves, and without one the quantity is 1.
          const bool hallada = m_extendidos.Locate(QStringLiteral("idProducto;idProductoExtendido"), QVariantList{opcion, idProducto}) ||
                               m_extendidos.Locate(QStringLiteral("idProducto"), opcion);
          Fijar(op, "rcantidad", hallada ? Col(m_extendidos, "rcantidad").toDouble() : 1.0);
          Fijar(op, "updatedon", QVariant());
          op.Post();
          lote.AgregarRegistro(QStringLiteral("Pedidosstock"), QStringLiteral("id"), op,
                               QStringLiteral("No se puede Agregar PedidoStock: "));
        }
      }
    }
    // Of the order's totals only the gross one is worked out here: 2 units at 100 and 1 at 50 give
    // rtotbruto 250.
    Fijar(p, "rtotneto", 0.0);
    Fijar(p, "rtotdescuento", 0.0);
    Fijar(p, "rtotimpuestos", 0.0);
    Fijar(p, "rtotbruto", bruto);
    // Posted after the loop because rtotbruto is known only now; the order row therefore enters
    // the batch behind its items.
    p.Post();
    lote.AgregarRegistro(QStringLiteral("Pedidos"), QStringLiteral("id"), p, QStringLiteral("No se puede Agregar Pedido: "));
    if (!lote.Ejecutar(QStringLiteral("Pedidos"), error)) throw Excepcion(error);
  } catch (const std::exception& e) {
    // The edited tables were local copies, so there is nothing to undo in them. Returning false is
    // what keeps RecibirPedidoWeb from acknowledging the order.
    const QString texto = QString::fromUtf8(kPrefijoErrorProcesandoOrden) + MensajeDe(e);
    EscribirLogTiempo(texto);
    MensajeModal(QStringLiteral("Error"), texto, TTipoMensaje::Error);
    return false;
  }
  if (modoEnvio == 0) m_ventana.ResaltarListaDelivery(true);
  else m_ventana.ResaltarListaPedidos(true);
  for (const QString& aviso : avisos) m_ventana.MostrarAviso(aviso);
  if (m_venta) m_venta->BroadcastCustomerDisplay(QStringLiteral("Al Recibir Pedido"));
  return true;
}

bool TIngresoPedidosOnline::ActualizarEstadoPedidoWeb(const QString& Texto) {
  QString id, estado;
  try {
    TJsonDocumento d;
    QString error;
    if (!JsonParsear(Texto.toUtf8(), d, &error)) throw Excepcion(error);
    if (!d.IsObject()) throw Excepcion(QStringLiteral("Se esperaba un objeto JSON"));
    id = ::Texto(d, "id");
    estado = ::Texto(d, "iestado").trimmed();
  } catch (const std::exception& e) {
    const QString texto = QString::fromUtf8(kPrefijoErrorModificandoOrden) + MensajeDe(e);
    EscribirLogTiempo(texto);
    MensajeModal(QStringLiteral("Error"), texto, TTipoMensaje::Error);
    return false;
  }
  // Neither a log line nor a box: a missing id or another state is simply not applied. Only the
  // two listed texts get past this test, which is why estado can be joined to the statement
  // unquoted; a further state has to be let in here first.
  if (id.isEmpty() || (estado != QLatin1String("1") && estado != QLatin1String("-1"))) return false;
  QString error;
  bool ok = false;
  {
    // The inner block ends the lock before a failure opens its modal box.
    QMutexLocker bloqueo(&CriticalSectionPedidos);
    ok = EjecutarQuery(QStringLiteral("Pedidos"),
                       QStringLiteral("UPDATE PEDIDOS SET iEstado=") + estado + QStringLiteral(" WHERE id=") + QuotedStr(id), error);
  }
  if (!ok) {
    const QString texto = QString::fromUtf8(kErrorActualizarPedido) + error;
    EscribirLogTiempo(texto);
    MensajeModal(QStringLiteral("Error"), texto, TTipoMensaje::Error);
  }
  return ok;
}

// The sound comes first, so the operator hears of an order even when storing it fails. The result
// of the acknowledgement is dropped: an order that is offered again meets its stored row and
// updates it.
void TIngresoPedidosOnline::RecibirPedidoWeb(const QString& Texto) {
  ReproducirSonido(CarpetaPrograma() + QStringLiteral("chime.wav"));
  // The cloud stops offering an order once acknowledged: only a stored order is.
  if (ProcesarPedidoWeb(Texto)) (void)EnviarPedidoRecibido(Texto);
}

void TIngresoPedidosOnline::CambiarPedidoWeb(const QString& Texto) {
  ReproducirSonido(CarpetaPrograma() + QStringLiteral("chimeu.wav"));
  (void)ActualizarEstadoPedidoWeb(Texto);
}
