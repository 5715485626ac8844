/*
 * Prints an order's items on up to nine kitchen printers, chosen by product tags, and records what
 * the kitchen has received. ImprimirLineaPorPOSComanda loads the order into memory tables and
 * passes them to ImprimirComandaPedido, which works in three passes: it gathers lines per printer
 * with one TReserva per item, sends the jobs, and books the items whose printers all took theirs.
 * Booking has to come last, since a booked item counts as known to the kitchen and would not print
 * again. Delivery errors are held back until the end, so one failing printer does not stop the
 * others.
 */
#include "printing/ucomandas.h"

#include "data/ganchos.h"
#include "data/globales.h"
#include "data/globales_esquema.h"
#include "data/globales_memoria.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "printing/ucomandas_comun.h"
#include "printing/ucomandas_pedido.h"
#include "printing/udocumentos_comun.h"
#include "printing/uescpos.h"
#include "printing/uformatopascal.h"

#include <array>
#include <cmath>

namespace {

const QString rscomanda = QStringLiteral("Comanda");
// %1 is the product, %2 and %4 the quantity already printed, %3 the quantity to cancel.
const QString rspedidoyaestaimpresodeseacancelar = QStringLiteral(
    "%1 ya esta impreso por %2 unidades y se podría estar preparando en la cocina.\r\n"
    "* Haga click en OK para imprimir la cancelación de %3 unidades del producto.\r\n"
    "* Haga clic en Cancelar para volver las unidades del producto vendidas a %4.");

// Two quantities within 0.1 of each other count as equal.
bool Iguales(double a, double b) { return std::fabs(a - b) < 0.1; }

// A floating value as the operator reads it: the shortest form, the regional decimal separator.
QString TextoCantidad(double v) {
  // Fifteen digits hide binary noise: 0.1 + 0.2 reads as 0.3, and 3 reads as "3" without decimals.
  QString t = QString::number(v, 'g', 15);
  return t.replace(QLatin1Char('.'), SeparadorDecimal());
}

QString TextoCampo(TDataSet& Datos, const char* Nombre) {
  const auto c = Datos.FindField(QString::fromLatin1(Nombre));
  return c && !c->IsNull() ? c->AsString() : QString();
}

// Null and a missing column give 0, so an item with no iCantidadImpreso counts as not printed yet.
double RealCampo(TDataSet& Datos, const char* Nombre) {
  const auto c = Datos.FindField(QString::fromLatin1(Nombre));
  return c && !c->IsNull() ? c->AsFloat() : 0.0;
}

// Every item row of the order, in table order.
std::vector<TItemComanda> LeerItems(TMemTable& Items, const QString& idPedido) {
  std::vector<TItemComanda> r;
  for (Items.First(); !Items.Eof(); Items.Next()) {
    // The tables may hold several orders; rows of the others are passed over.
    if (TextoCampo(Items, "idPedido") != idPedido) continue;
    TItemComanda i;
    // Kept so that EscribirEnMemoria can return to this row once the walk has moved on.
    i.Marcador = Items.GetBookmark();
    i.id = TextoCampo(Items, "id");
    i.idProducto = TextoCampo(Items, "idProducto");
    i.idNumLinea = TextoCampo(Items, "idNumLinea").trimmed();
    i.sIDRenglonPadre = TextoCampo(Items, "sIDRenglonPadre").trimmed();
    i.bEsAdicional = TextoCampo(Items, "bEsAdicional");
    // Null is kept apart because TextoCampo gives the same empty text for null and for an empty
    // value. A null or a missing column makes a main item, as 'F' does.
    i.EsAdicionalNulo = !Items.FindField(QStringLiteral("bEsAdicional")) ||
                        Items.FieldByName(QStringLiteral("bEsAdicional")).IsNull();
    i.sNombre = TextoCampo(Items, "sNombre");
    i.sConcepto = TextoCampo(Items, "sConcepto");
    i.rCantidad = RealCampo(Items, "rCantidad");
    i.iCantidadImpreso = RealCampo(Items, "iCantidadImpreso");
    i.bImpreso = TextoCampo(Items, "bImpreso");
    r.push_back(i);
  }
  return r;
}

std::vector<TComponenteComanda> LeerComponentes(TMemTable& Stock, const QString& idPedido) {
  std::vector<TComponenteComanda> r;
  for (Stock.First(); !Stock.Eof(); Stock.Next()) {
    if (TextoCampo(Stock, "idPedido") != idPedido) continue;
    r.push_back({TextoCampo(Stock, "idNumLinea").trimmed(), TextoCampo(Stock, "idProducto")});
  }
  return r;
}

// A booking of one item: its statement, the value kept in memory once stored, and the printers
// that must take its job first.
struct TReserva {
  TMarcador Marcador = 0;
  QString Sql;
  QString Columna;
  QVariant Valor;
  // Index N is printer N; index 0 stays unused, as in the other arrays of ten.
  std::array<bool, 10> Impresoras{};
};

// Asignacion goes into the statement as it is, so the caller must pass finished SQL; the two keys
// are quoted here.
QString SentenciaReserva(const QString& Asignacion, const TItemComanda& Item, const QString& idPedido) {
  return QStringLiteral("UPDATE PedidosItems set ") + Asignacion + QStringLiteral(" WHERE id=") + QuotedStr(Item.id) +
         QStringLiteral(" AND idPedido=") + QuotedStr(idPedido);
}

// Does nothing when the bookmark no longer leads to a row. Otherwise the table's current row ends
// on the item written.
void EscribirEnMemoria(TMemTable& Items, TMarcador Marcador, const QString& Columna, const QVariant& Valor) {
  if (!Items.GotoBookmark(Marcador)) return;
  Items.Edit();
  Items.FieldByName(Columna).SetValue(Valor);
  Items.Post();
}

}  // namespace

// The letter for the document type and the last two digits of the number: FCB 1234 gives "B34".
// Short numbers are not padded, so 7 gives "B7", and a type outside the list gives no letter.
QString CodigoRetiroComanda(const QString& TipoComprobante, qint64 NumeroComprobante) {
  QString letra;
  const QString t = TipoComprobante;
  if (t == QLatin1String("FCA") || t == QLatin1String("NCA")) letra = QStringLiteral("A");
  else if (t == QLatin1String("FCB") || t == QLatin1String("NCB")) letra = QStringLiteral("B");
  else if (t == QLatin1String("FCC") || t == QLatin1String("NCC")) letra = QStringLiteral("C");
  else if (t == QLatin1String("FCM") || t == QLatin1String("NCM")) letra = QStringLiteral("M");
  else if (t == QLatin1String("PSP") || t == QLatin1String("NCP")) letra = QStringLiteral(" ");
  return letra + QString::number(NumeroComprobante).right(2);
}

void ImprimirLineaPorPOSComanda(int Mesa, const QString& idPedido, bool EsCAEA, TMemTable& Productos,
                                TMemTable& ProductosExtendido, TMemTable& Vendedores, const TUltimaVentaComanda& Ultima) {
  // A given idPedido wins, and Mesa is then ignored.
  const QString condicion = idPedido.isEmpty() ? QStringLiteral("iMesa = ") + QString::number(Mesa)
                                               : QStringLiteral("id = ") + QuotedStr(idPedido);
  if (ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("Pedidos"), condicion) <= 0) return;
  // Owned by this call: freed on every path. Each load gives its table the local table's columns
  // (SELECT *), so no structure is read beforehand: that read cost as much as the loads.
  TMemTable pedidos, items, stock;
  QString error;
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM Pedidos WHERE ") + condicion, pedidos, &error))
    throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  pedidos.First();
  if (pedidos.Eof()) return;
  // When a table has several orders, just the first row loaded is printed, since items and stock
  // are selected by its id.
  const QString filtro = QStringLiteral("idPedido = ") + QuotedStr(TextoCampo(pedidos, "id"));
  // The second load is not tried when the first fails, so the error text belongs to the load that
  // failed.
  if (!CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosItems WHERE ") + filtro, items, &error) ||
      !CargarQueryDesdeFS(QStringLiteral("SELECT * FROM PedidosStock WHERE ") + filtro, stock, &error))
    throw Excepcion(QStringLiteral("Error al Cargar query desde FS: ") + error);
  // ProductosExtendido goes before Productos here, the reverse of this function's own parameters.
  // Both are TMemTable, so the compiler would not notice a swap.
  ImprimirComandaPedido(pedidos, items, stock, ProductosExtendido, Productos, Vendedores, Ultima, EsCAEA);
}

void ImprimirComandaPedido(TMemTable& Pedidos, TMemTable& PedidosItems, TMemTable& PedidosStock,
                           TMemTable& ProductosExtendido, TMemTable& Productos, TMemTable& Vendedores,
                           const TUltimaVentaComanda& Ultima, bool EsCAEA) {
  // One kitchen run at a time; a nested call on the same thread stops here.
  TCorridaComanda corrida;
  // The caller gets no error in this case: nothing prints and nothing is booked.
  if (!corrida.Activa()) return;
  // Every product must be found, whatever filter the screen has on them.
  TFiltroLevantado filtro(Productos);
  // List N for kitchen printer N (1 to 9).
  std::array<TListaTrabajo, 10> listas;

  Pedidos.First();
  if (Pedidos.Eof()) return;
  TPedidoComanda pedido;
  pedido.id = TextoCampo(Pedidos, "id");
  pedido.iMesa = int(Pedidos.FindField(QStringLiteral("iMesa")) ? Pedidos.FieldByName(QStringLiteral("iMesa")).AsInteger() : 0);
  pedido.sNombre = TextoCampo(Pedidos, "sNombre");
  pedido.sObservacion = TextoCampo(Pedidos, "sObservacion");
  pedido.sCodVendedor = TextoCampo(Pedidos, "sCodVendedor");
  pedido.sDomicilio = TextoCampo(Pedidos, "sDomicilio");

  const std::vector<TItemComanda> items = LeerItems(PedidosItems, pedido.id);
  const std::vector<TComponenteComanda> componentes = LeerComponentes(PedidosStock, pedido.id);
  const TContextoComanda contexto{items, componentes, ProductosExtendido, Productos};

  // Additional items never print on their own, only under their item.
  const bool porCantidad = VersionParametros >= 35;
  std::vector<TReserva> reservas;
  for (const TItemComanda& item : items) {
    if (!(item.EsAdicionalNulo || item.bEsAdicional == QLatin1String("F"))) continue;
    // Puts the same lines in the list of each tagged printer and marks those printers in the
    // booking. A tag of 0 is skipped; the others must be at most 9, as they index arrays of ten.
    const auto agregar = [&](const TTagsComanda& tags, const QList<QByteArray>& entradas, TReserva& reserva) {
      for (const int n : {tags.Primera, tags.Segunda}) {
        if (n == 0) continue;
        listas[size_t(n)] << entradas;
        reserva.Impresoras[size_t(n)] = true;
      }
    };
    // Moves Productos to the item's product, the row from which TagsProducto reads. An item whose
    // product is not found or has no tags is neither printed nor booked.
    const auto tagsDe = [&](TTagsComanda& tags) {
      if (!Productos.Locate(QStringLiteral("id"), item.idProducto)) return false;
      tags = TagsProducto(Productos);
      return !tags.Ninguna();
    };
    TTagsComanda tags;
    TReserva reserva;
    reserva.Marcador = item.Marcador;
    if (porCantidad) {
      const double P = item.iCantidadImpreso, Q = item.rCantidad;
      if (P != 0 && Iguales(Q, P)) continue;
      // Only the difference goes to the kitchen: 1 printed and 3 ordered gives 2 to add, 3 printed
      // and 1 ordered gives -2 to cancel.
      const double D = Q - P;
      // Checked before the cancellation question, so the operator is not asked about a product
      // that no kitchen printer handles.
      if (!tagsDe(tags)) continue;
      if (Iguales(D, 0)) continue;
      if (D > 0) {
        agregar(tags, LineaCantidadAgregada(item, D) + BloqueAdicionales(contexto, item), reserva);
      } else {
        const QString texto = rspedidoyaestaimpresodeseacancelar.arg(item.sNombre, TextoCantidad(P),
                                                                     FormatearImporte(std::fabs(D)), TextoCantidad(P));
        // Any answer but OK counts as a refusal to cancel.
        if (MensajeModal(rscomanda, texto, TTipoMensaje::Confirmacion, TJuegoBotones::OkCancelar) != TBoton::Ok) {
          // The ordered quantity goes back to what the kitchen already has, at once.
          QString error;
          // This write does not wait for the booking transaction, and the item leaves the loop
          // with nothing to print or book. If it fails, the error is just logged and the table in
          // memory keeps the quantity it had.
          if (!EjecutarQuery(QStringLiteral("PedidosItems"),
                             SentenciaReserva(QStringLiteral("rCantidad=") + FormatearNumeroSQL(P), item, pedido.id), error))
            EscribirLogError(QStringLiteral("Comanda: no se pudo volver la cantidad del item ") + item.id + QStringLiteral(": ") + error);
          else EscribirEnMemoria(PedidosItems, item.Marcador, QStringLiteral("rCantidad"), P);
          continue;
        }
        agregar(tags, LineaCancelacion(item, D) + BloqueAdicionales(contexto, item), reserva);
      }
      // Stores the whole ordered quantity and not the difference, because the next run measures
      // against it. After a cancellation from 3 to 1 the stored value is 1.
      reserva.Sql = SentenciaReserva(QStringLiteral("iCantidadImpreso=") + FormatearNumeroSQL(Q), item, pedido.id);
      reserva.Columna = QStringLiteral("iCantidadImpreso");
      reserva.Valor = Q;
    } else {
      // Empty or 'F' means still to print. Once the flag is 'T', a later change of quantity prints
      // nothing in this mode.
      if (!(item.bImpreso.isEmpty() || item.bImpreso == QLatin1String("F"))) continue;
      if (!tagsDe(tags)) continue;
      agregar(tags, LineaCompleta(item) + BloqueAdicionales(contexto, item), reserva);
      reserva.Sql = SentenciaReserva(QStringLiteral("bImpreso='T'"), item, pedido.id);
      reserva.Columna = QStringLiteral("bImpreso");
      reserva.Valor = QStringLiteral("T");
    }
    reservas.push_back(reserva);
  }

  // Every job is handed over before anything is booked.
  std::array<bool, 10> entregada{};
  QString primerError;
  // Each error reaches the log, but just the first is kept, to be thrown when all the work is
  // done.
  const auto anotar = [&](const QString& e) {
    EscribirLogError(e);
    if (primerError.isEmpty()) primerError = e;
  };
  // The table number appears only when tables are configured and the order has one, for example
  // "Comanda mesa 5".
  const QString nombreRed = iCantidadDeMesas > 0 && pedido.iMesa != 0
                                ? QStringLiteral("Comanda mesa ") + QString::number(pedido.iMesa)
                                : QStringLiteral("Comanda");
  const QString titulo = QStringLiteral("Mostrova - Impresion Comanda");
  for (int n = 1; n <= 9; ++n) {
    if (listas[size_t(n)].isEmpty()) continue;
    QString impresora;
    try {
      // When the printer cannot be resolved its entry in entregada stays false, so its items
      // remain unbooked while the loop goes on with the next printer.
      impresora = ImpresoraComandera(n);
    } catch (const std::exception& e) {
      anotar(MensajeDe(e));
      continue;
    }
    const TListaTrabajo trabajo = ArmarTrabajoComandera(pedido, listas[size_t(n)], Vendedores, Ultima, EsCAEA);
    // Written before sending, so the log holds the order even if the delivery then fails.
    GuardarLogComanda(pedido.iMesa, FormatoPascal(QStringLiteral("dd/mm/yy HH:MM:ss"), {MomentoImpresion()}), trabajo.join());
    try {
      (void)EnviarComanda(trabajo, impresora, nombreRed, titulo);  // every route but a raise is a hand-over
      // Reached only when EnviarComanda returned without throwing.
      entregada[size_t(n)] = true;
    } catch (const std::exception& e) {
      anotar(MensajeDe(e));
    }
    try {
      // Tried even when the main delivery failed. An error here is reported like the others but
      // does not keep the items from being booked.
      EnviarCopiaComanda(trabajo, nombreRed, titulo);
    } catch (const std::exception& e) {
      anotar(MensajeDe(e));
    }
  }

  // The items whose every printer took its job, in one transaction.
  QStringList sentencias;
  // Pointers into reservas, valid because that vector no longer grows after the first loop.
  std::vector<const TReserva*> reservadas;
  for (const TReserva& r : reservas) {
    bool todas = true;
    // An item meant for printers 1 and 3 is left unbooked if 3 failed, so on the next run it
    // prints again on both.
    for (int n = 1; n <= 9; ++n) todas = todas && (!r.Impresoras[size_t(n)] || entregada[size_t(n)]);
    if (!todas) continue;
    sentencias << r.Sql;
    reservadas.push_back(&r);
  }
  if (!sentencias.isEmpty()) {
    QString error;
    // The rows in memory change only after the transaction succeeds, so they do not claim a
    // booking that the database lacks.
    if (EjecutarQueriesEnTransaccion(QStringLiteral("PedidosItems"), sentencias, error)) {
      for (const TReserva* r : reservadas) EscribirEnMemoria(PedidosItems, r->Marcador, r->Columna, r->Valor);
    } else {
      // Nothing was stored: the items print again at the next run (a second ticket, never a lost one).
      EscribirLogError(QStringLiteral("Comanda: no se pudieron registrar los items impresos: ") + error);
    }
  }
  // Thrown after the booking, so an exception does not mean that nothing was printed: other
  // printers may have taken their jobs and had their items booked. A failed booking is logged and
  // not thrown.
  if (!primerError.isEmpty()) throw Excepcion(primerError);
}
