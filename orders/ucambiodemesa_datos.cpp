/*
 * Finds the tables an order can move to and carries out the move. The offer works on a list loaded
 * beforehand and takes no lock, so it may be stale by the time the operator chooses.
 * MoverPedidoDeMesa therefore reads both tables again under CriticalSectionPedidos.
 * SentenciasMover writes nothing itself: it returns SQL, which then runs as one transaction, so
 * deletes and update succeed or fail together.
 */
#include "orders/ucambiodemesa_datos.h"

#include "data/globales.h"
#include "data/globales_balanza.h"
#include "data/globales_textos.h"
#include "orders/upedidos_interno.h"
#include "platform/memtable.h"

#include <QMutexLocker>

using namespace pedidos_interno;

TPedidosConMesa CargarPedidosConMesa() {
  TMemTable t;
  CargarCopia(QStringLiteral("Select * From Pedidos where iMesa <> 0"), t);
  TPedidosConMesa filas;
  for (t.First(); !t.Eof(); t.Next()) {
    TPedidoConMesa p;
    p.Mesa = int(t.FieldByName(QStringLiteral("iMesa")).AsInteger());
    const TCampo neto = t.FieldByName(QStringLiteral("rTotNeto"));
    if (!neto.IsNull()) p.TotNeto = Currency::DesdeDouble(neto.AsFloat());
    filas << p;
  }
  return filas;
}

// With a range of 1..4, table 2 at 150.00 and table 3 at 0, the result is 1, 3, 4. A range whose
// end lies below its start gives an empty list, which OfertaCambioDeMesa reports as no table
// available.
QList<int> MesasLibresParaMover(const TPedidosConMesa& Pedidos, int Desde, int Hasta) {
  QList<int> libres;
  for (int n = Desde; n <= Hasta; ++n) {
    const TPedidoConMesa* fila = nullptr;
    for (const TPedidoConMesa& p : Pedidos)
      if (p.Mesa == n) {
        fila = &p;
        break;
      }
    if (!fila || !fila->TotNeto || fila->TotNeto->EsCero()) libres << n;
  }
  return libres;
}

TOfertaCambioDeMesa OfertaCambioDeMesa(const TPedidosConMesa& Pedidos) {
  TOfertaCambioDeMesa oferta;
  if (Pedidos.isEmpty()) {
    oferta.Error = QString::fromUtf8(rserrornohaypedidosquemover);
    return oferta;
  }
  int desde = 0, hasta = 0;
  ObtenerRangoMesas(desde, hasta);
  oferta.Mesas = MesasLibresParaMover(Pedidos, desde, hasta);
  if (oferta.Mesas.isEmpty()) oferta.Error = QString::fromUtf8(rserrornohaymasmesasdisponibles);
  return oferta;
}

namespace {

QStringList IdsDePedidos(int Mesa) {
  TMemTable t;
  CargarCopia(QStringLiteral("Select id From Pedidos where iMesa=") + N(Mesa), t);
  QStringList ids;
  for (t.First(); !t.Eof(); t.Next()) ids << t.FieldByName(QStringLiteral("id")).AsString();
  return ids;
}

// The statements of the move, read under the lock; empty with Error set when it is refused.
QStringList SentenciasMover(int Origen, int Destino, QString& Error) {
  const QString rechazo = QString::fromUtf8(rserrornosepuedemoverelpedidoalamesaseleccionada);
  if (IdsDePedidos(Origen).isEmpty()) {
    Error = rechazo;
    return {};
  }
  QStringList sqls;
  // Without this test a move onto the same table would find its own items and be refused, or would
  // delete the very order it should stamp.
  if (Destino != Origen) {
    for (const QString& id : IdsDePedidos(Destino)) {
      const QString pedido = QuotedStr(id);
      // Items decide here, not the net total used by the offer, so a table offered as free can
      // still be refused.
      const qint64 items =
          ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("PedidosItems"), QStringLiteral("idPedido=") + pedido);
      if (items > 0) {
        Error = rechazo;
        // Drops the deletes already collected for earlier orders of Destino, so a refusal leaves
        // them all in place.
        return {};
      }
      // An order row left without items (its lines deleted, or a phone that opened the table):
      // it goes, so the table keeps one order.
      sqls << QStringLiteral("Delete From PedidosStock where idPedido=") + pedido
           << QStringLiteral("Delete From PedidosItems where idPedido=") + pedido
           << QStringLiteral("Delete From Pedidos where id=") + pedido;
    }
  }
  // Comes after the deletes: once it runs, the moved orders carry Destino too. It also keeps an
  // accepted move's list from being empty, which the caller reads as a refusal.
  sqls << QStringLiteral("Update Pedidos set iMesa=") + N(Destino) + QStringLiteral(", sOperadorModificacion=") +
              QuotedStr(ObtenerUsuarioSinRealm(UsuarioLogin)) + QStringLiteral(", fModificacion=") + QuotedStr(AhoraISO()) +
              QStringLiteral(" where iMesa=") + N(Origen);
  return sqls;
}

}  // namespace

bool MoverPedidoDeMesa(int Origen, int Destino, QString& Error) {
  Error.clear();
  // Held from the first read until the return, so code taking the same lock cannot add items to
  // Destino between the check and the transaction.
  QMutexLocker candado(&CriticalSectionPedidos);
  try {
    const QStringList sqls = SentenciasMover(Origen, Destino, Error);
    if (sqls.isEmpty()) return false;
    QString fallo;
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("Pedidos"), sqls, fallo)) {
      Error = QStringLiteral("No se pudo mover el pedido: ") + fallo;
      return false;
    }
  } catch (const std::exception& e) {
    Error = QStringLiteral("No se pudo mover el pedido: ") + MensajeDe(e);
    return false;
  }
  EscribirLog(QStringLiteral("Pedido de la mesa %1 movido a la mesa %2").arg(Origen).arg(Destino));
  return true;
}
