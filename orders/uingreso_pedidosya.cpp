/*
 * Turns one marketplace order, given as JSON, into a Pedidos row with its PedidosItems rows, or
 * moves on the state of an order already stored. Small helpers read the JSON by path and throw
 * when required data is missing. The order's id decides the way: a stored order can only have its
 * state changed, and only forward, while a new one is built in memory tables, header first and
 * then its lines. Both ways end in one batch run under CriticalSectionPedidos, and a failure is
 * shown and then thrown on to the caller.
 */
#include "orders/uingreso_pedidos.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_estructuras.h"
#include "data/globales_filas.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "orders/upedidos_estados.h"
#include "orders/upedidos_interno.h"
#include "orders/upedidos_venta.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>
#include <cmath>
#include <optional>

namespace {

const QString kPedidos = QStringLiteral("Pedidos");
const QString kPedidosItems = QStringLiteral("PedidosItems");

// The member at a path of names separated by '/'; nullptr when any step is missing or null.
const TJsonValor* EnRuta(const TJsonValor& Objeto, const QString& Ruta) {
  const TJsonValor* v = &Objeto;
  for (const QString& paso : Ruta.split(u'/')) {
    v = JsonMiembro(*v, paso);
    if (!v || v->IsNull()) return nullptr;
  }
  return v;
}

// A null counts as missing, as in EnRuta. The reference points into the parsed order and is good
// only as long as that document lives.
const TJsonValor& Requerido(const TJsonValor& Objeto, const QString& Ruta) {
  const TJsonValor* v = EnRuta(Objeto, Ruta);
  if (!v) throw Excepcion(QStringLiteral("Falta el dato \"") + Ruta + QStringLiteral("\""));
  return *v;
}

QString Texto(const TJsonValor& Objeto, const QString& Ruta) {
  const TJsonValor* v = EnRuta(Objeto, Ruta);
  return v ? JsonValorComoTexto(*v) : QString();
}

// A missing optional value gives 0, a missing required one throws. A value that is there but is no
// number throws in both cases: "12.50" reads as 12.5, and "abc" never turns into 0.
double Numero(const TJsonValor& Objeto, const QString& Ruta, bool Obligatorio = false) {
  const TJsonValor* v = Obligatorio ? &Requerido(Objeto, Ruta) : EnRuta(Objeto, Ruta);
  if (!v) return 0;
  if (v->IsNumber()) return v->GetDouble();
  bool ok = false;
  const double d = JsonValorComoTexto(*v).toDouble(&ok);
  if (!ok) throw Excepcion(QStringLiteral("Valor numérico no válido en \"") + Ruta + QStringLiteral("\""));
  return d;
}

// The decimal text of a whole number: the marketplace's ids are numbers.
QString TextoEntero(const TJsonValor& Objeto, const QString& Ruta) {
  const TJsonValor& v = Requerido(Objeto, Ruta);
  double d = 0;
  // Whole numbers are read as such, since a double holds them all exactly only up to 2^53:
  // 9007199254740993 would come out as 9007199254740992, another order's id.
  if (v.IsInt64()) return QString::number(v.GetInt64());
  if (v.IsUint64()) return QString::number(v.GetUint64());
  if (v.IsNumber()) d = v.GetDouble();
  else {
    bool ok = false;
    d = JsonValorComoTexto(v).toDouble(&ok);
    if (!ok) throw Excepcion(QStringLiteral("Valor entero no válido en \"") + Ruta + QStringLiteral("\""));
  }
  return QString::number(qint64(std::trunc(d)));
}

void Fijar(TMemTable& Fila, const QString& Columna, const QVariant& Valor) {
  if (auto c = Fila.FindField(Columna)) c->SetValue(Valor);
}

// The booking product of the marketplace's items: the department named by /RubroGenerico, else
// an active product of type "U". Found over the whole table, the sale screen's search lifted.
struct TProductoReserva {
  QString Id, Tipo, IdFamilia;
  double PorcIVA = 0, PorcDGR = 0;
};

// Empty when the table is closed or holds no such product. The id, type, family and rates are
// copied out, so the caller may move the cursor of Productos afterwards.
std::optional<TProductoReserva> ProductoReserva(TMemTable& Productos) {
  if (!Productos.Active()) return std::nullopt;
  TFiltroLevantado sinFiltro(Productos);
  // The product named by RubroGenerico is taken as found; type and active mark are tested only in
  // the scan below, whose break leaves the cursor on the row that is read after it.
  bool hallado = !RubroGenerico.isEmpty() && Productos.Locate(QStringLiteral("id"), RubroGenerico);
  if (!hallado) {
    for (Productos.First(); !Productos.Eof(); Productos.Next()) {
      if (Productos.FieldByName(QStringLiteral("sTipoProducto")).AsString() == QLatin1String("U") &&
          Productos.FieldByName(QStringLiteral("bActivo")).AsString() == QLatin1String("T")) {
        hallado = true;
        break;
      }
    }
  }
  if (!hallado) return std::nullopt;
  TProductoReserva p;
  p.Id = Productos.FieldByName(QStringLiteral("id")).AsString();
  p.Tipo = Productos.FieldByName(QStringLiteral("sTipoProducto")).AsString();
  p.IdFamilia = Productos.FieldByName(QStringLiteral("idFamilia")).AsString();
  p.PorcIVA = Productos.FieldByName(QStringLiteral("rPorcIVA")).AsFloat();
  p.PorcDGR = Productos.FieldByName(QStringLiteral("rPorcDGR")).AsFloat();
  return p;
}

// "Salsa: Picante; Tamaño: Grande;": each group's name, then each of its options followed by "; ".
QString TextoOpciones(const TJsonValor& Item) {
  const TJsonValor* grupos = EnRuta(Item, QStringLiteral("optionGroups"));
  if (!grupos || !grupos->IsArray()) return {};
  QString texto;
  for (const TJsonValor& g : grupos->GetArray()) {
    texto += Texto(g, QStringLiteral("name")) + QStringLiteral(": ");
    const TJsonValor* opciones = JsonMiembro(g, "options");
    if (opciones && opciones->IsArray())
      for (const TJsonValor& o : opciones->GetArray()) texto += Texto(o, QStringLiteral("name")) + QStringLiteral("; ");
  }
  // Only the blank at the end goes, the last ";" stays. Two options in one group give "Salsa:
  // Picante; Suave;".
  return texto.trimmed();
}

std::optional<int> EstadoPedidosYa(const QString& Estado) {
  if (Estado == QLatin1String("PENDING")) return kPedidoEstadoEsperandoAprobacion;
  if (Estado == QLatin1String("CONFIRMED")) return kPedidoEstadoEnPreparacion;
  if (Estado == QLatin1String("REJECTED")) return kPedidoEstadoRechazadoMarketplace;
  return std::nullopt;
}

// A waiting order takes CONFIRMED once; on the next pass it is already in preparation and the same
// answer gives nothing. A rejection is taken only while DeliveryEstaEnPreparacion holds for the
// stored state, and PENDING never changes a stored order.
std::optional<int> EstadoPedidosYaSobre(int Guardado, int Nuevo) {
  // The board moves an order on after the platform's answer; the lists repeat old answers on
  // every pass, so a state is only taken while it still moves the order forward.
  if (Nuevo == kPedidoEstadoEnPreparacion && Guardado == kPedidoEstadoEsperandoAprobacion) return Nuevo;
  if (Nuevo == kPedidoEstadoRechazadoMarketplace && DeliveryEstaEnPreparacion(Guardado)) return Nuevo;
  return std::nullopt;
}

}  // namespace

void TIngresoPedidosOnline::ProcesarPedidoPedidosYa(const TJsonValor& Orden) {
  try {
    const QString textoEstado = Texto(Orden, QStringLiteral("state"));
    const std::optional<int> estado = EstadoPedidosYa(textoEstado);
    // Read before the state is judged because the log line names it; an order without an id
    // therefore throws whatever its state.
    const QString id = TextoEntero(Orden, QStringLiteral("id"));
    if (!estado) {
      EscribirLog(QStringLiteral("Orden PedidosYa ") + id + QStringLiteral(" con estado desconocido \"") + textoEstado +
                  QStringLiteral("\": no se cargó"));
      return;
    }

    // Spans the lookup and the write, so the choice between new and stored still holds when the
    // batch runs. Being inside the try, it is released before the failure is shown.
    QMutexLocker candado(&CriticalSectionPedidos);
    TLoteSentencias lote;
    TMemTable guardado;
    pedidos_interno::CargarCopia(QStringLiteral("Select * From Pedidos where id=") + QuotedStr(id), guardado);
    guardado.First();
    if (!guardado.IsEmpty()) {
      const int actual = int(guardado.FieldByName(QStringLiteral("iEstado")).AsInteger());
      const std::optional<int> nuevo = EstadoPedidosYaSobre(actual, *estado);
      // The quiet end for a repeated order: nothing is written and nothing is reported.
      if (!nuevo) return;
      guardado.Edit();
      guardado.FieldByName(QStringLiteral("iEstado")).SetAsInteger(*nuevo);
      guardado.Post();
      lote.AgregarRegistro(kPedidos, QStringLiteral("id"), guardado, QStringLiteral("No se puede actualizar Pedido: "));
    } else {
      const QString fecha = TextoFechaAISOUTC(JsonValorComoTexto(Requerido(Orden, QStringLiteral("registeredDate"))));
      const TJsonValor& detalles = Requerido(Orden, QStringLiteral("details"));
      if (!detalles.IsArray()) throw Excepcion(QStringLiteral("\"details\" no es una lista"));

      TMemTable p;
      CreaEstructuraEnDataSet(kPedidos, p);
      p.Open();
      p.Append();
      Fijar(p, QStringLiteral("id"), id);
      Fijar(p, QStringLiteral("idEmpresa"), idEmpresa);
      Fijar(p, QStringLiteral("idCliente"), IdClienteGenerico());
      // Called before the fields below are set, so a column written by both keeps the value given
      // here.
      pedidos_interno::EscribirEncabezadoDelivery(p, fecha);
      Fijar(p, QStringLiteral("sObservacion"), Texto(Orden, QStringLiteral("notes")));
      if (m_vendedores.Active() && !m_vendedores.IsEmpty())
        Fijar(p, QStringLiteral("idVendedor"), m_vendedores.FieldByName(QStringLiteral("id")).AsString());
      // An order first seen already confirmed or rejected is stored with that state, not as
      // waiting.
      Fijar(p, QStringLiteral("iEstado"), *estado);
      Fijar(p, QStringLiteral("sNombre"), Texto(Orden, QStringLiteral("user/name")));
      if (EnRuta(Orden, QStringLiteral("user/identityCard")))
        Fijar(p, QStringLiteral("sDocumento"), Texto(Orden, QStringLiteral("user/identityCard")));
      Fijar(p, QStringLiteral("smail"), Texto(Orden, QStringLiteral("user/email")));
      Fijar(p, QStringLiteral("sDomicilio"), Texto(Orden, QStringLiteral("address/description")));
      Fijar(p, QStringLiteral("sTelefono"), Texto(Orden, QStringLiteral("address/phone")));
      Fijar(p, QStringLiteral("iOrigen"), kPedidoOrigenMarketplace);
      // The amounts are taken as sent, not added up from the lines: subtotal 1000, discount 100
      // and total 900 give rTotBruto 1000, rTotDescuento 100, and 900 in both rTotNeto and
      // rMontoPago. A missing one is 0.
      const double total = Numero(Orden, QStringLiteral("payment/total"));
      Fijar(p, QStringLiteral("rMontoPago"), total);
      Fijar(p, QStringLiteral("rTotNeto"), total);
      Fijar(p, QStringLiteral("rTotBruto"), Numero(Orden, QStringLiteral("payment/subtotal")));
      Fijar(p, QStringLiteral("rTotDescuento"), Numero(Orden, QStringLiteral("payment/discount")));
      p.Post();
      lote.AgregarRegistro(kPedidos, QStringLiteral("id"), p, QStringLiteral("No se puede Agregar Pedido: "));

      // Looked up once for all the lines. Without a booking product the lines are still stored,
      // with no idProducto set and with type "P".
      const std::optional<TProductoReserva> reserva = ProductoReserva(m_productos);
      const QString ahora = FechaAISOUTC(AhoraFH());
      TMemTable i;
      CreaEstructuraEnDataSet(kPedidosItems, i);
      i.Open();
      int linea = 0;
      for (const TJsonValor& d : detalles.GetArray()) {
        ++linea;
        // The true makes the price required: a line without it throws, and since the batch has not
        // run yet, the order is not stored at all.
        const double precio = Numero(d, QStringLiteral("unitPrice"), true);
        i.Append();
        Fijar(i, QStringLiteral("id"), TextoEntero(d, QStringLiteral("id")));
        Fijar(i, QStringLiteral("idPedido"), id);
        Fijar(i, QStringLiteral("idEmpresa"), idEmpresa);
        Fijar(i, QStringLiteral("idNumLinea"), linea);
        Fijar(i, QStringLiteral("sTipoProducto"), QStringLiteral("P"));
        Fijar(i, QStringLiteral("rCantidad"), Numero(d, QStringLiteral("quantity"), true));
        Fijar(i, QStringLiteral("rPrecioU"), precio);
        Fijar(i, QStringLiteral("rNeto"), precio);
        Fijar(i, QStringLiteral("rDescuentos"), Numero(d, QStringLiteral("discount")));
        Fijar(i, QStringLiteral("rImpuestos"), 0.0);
        Fijar(i, QStringLiteral("rPorcIVA"), 0.0);
        Fijar(i, QStringLiteral("rPorcDGR"), 0.0);
        Fijar(i, QStringLiteral("rTotal"), Numero(d, QStringLiteral("total"), true));
        Fijar(i, QStringLiteral("rCostoU"), precio);
        Fijar(i, QStringLiteral("idFamilia"), QString());
        Fijar(i, QStringLiteral("iEstado"), kPedidoEstadoPendiente);
        Fijar(i, QStringLiteral("fCarga"), ahora);
        // Must follow the defaults set above, which it replaces with the product's type, rates and
        // family.
        if (reserva) {
          Fijar(i, QStringLiteral("idProducto"), reserva->Id);
          Fijar(i, QStringLiteral("sTipoProducto"), reserva->Tipo);
          Fijar(i, QStringLiteral("rPorcIVA"), reserva->PorcIVA);
          Fijar(i, QStringLiteral("rPorcDGR"), reserva->PorcDGR);
          Fijar(i, QStringLiteral("idFamilia"), reserva->IdFamilia);
        }
        const QString nombre = JsonValorComoTexto(Requerido(d, QStringLiteral("product/name")));
        const QString opciones = TextoOpciones(d);
        Fijar(i, QStringLiteral("sConcepto"), opciones);
        // With options the name reads "Empanada (Salsa: Picante;)", without them just "Empanada".
        Fijar(i, QStringLiteral("sNombre"),
              opciones.isEmpty() ? nombre : nombre + QStringLiteral(" (") + opciones + QStringLiteral(")"));
        i.Post();
        lote.AgregarRegistro(kPedidosItems, QStringLiteral("id"), i, QStringLiteral("No se puede Agregar PedidoItem: "));
      }
    }
    QString error;
    if (!lote.Ejecutar(kPedidos, error)) throw Excepcion(error);
  } catch (const std::exception& e) {
    const QString motivo = MensajeDe(e);
    pedidos_interno::MostrarFallo(QStringLiteral("Error procesando orden: "), motivo);
    // Thrown again after being shown, so the caller learns that this order failed and must be
    // ready to catch it. Only the message survives; the type of the first exception does not.
    throw Excepcion(motivo);
  }
}
