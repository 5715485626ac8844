// Deleting orders and order items: hard deletes run as statements in a fixed order. A statement
// that fails is logged and skipped, and the next one still runs.
#include "orders/upedidos_venta.h"

#include "data/globales.h"
#include "orders/upedidos_interno.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

#include <QMutexLocker>

using namespace pedidos_interno;

namespace {

// Takes no lock of its own: each caller already holds CriticalSectionPedidos around its whole run
// of statements.
void Ejecutar(const char* Tabla, const QString& Sql) {
  QString error;
  if (!EjecutarQuery(QString::fromLatin1(Tabla), Sql, error))
    EscribirLog(QStringLiteral("Borrado de pedidos: no se pudo ejecutar (") + error + QLatin1Char(')'));
}

// For table 5 the condition reads idPedido=(Select id From Pedidos where iMesa=5). It needs the
// table's Pedidos row: without one the subquery yields null and the condition matches nothing.
QString DeLaMesa(int Mesa) { return QStringLiteral("idPedido=(Select id From Pedidos where iMesa=") + N(Mesa) + QLatin1Char(')'); }

// The Pedidos row goes last because both deletes before it find their order through that row;
// removed first, it would leave the stock and item rows orphaned.
void BorrarMesaEntera(int Mesa) {
  Ejecutar("PedidosStock", QStringLiteral("Delete From PedidosStock where ") + DeLaMesa(Mesa));
  Ejecutar("PedidosItems", QStringLiteral("Delete From PedidosItems where ") + DeLaMesa(Mesa));
  Ejecutar("Pedidos", QStringLiteral("Delete From Pedidos where iMesa=") + N(Mesa));
}

}  // namespace

void TPedidosVenta::BorrarPedido(const QString& idPedido) {
  QMutexLocker candado(&CriticalSectionPedidos);
  const QString id = QuotedStr(idPedido);
  Ejecutar("PedidosStock", QStringLiteral("Delete From PedidosStock where idPedido=") + id);
  Ejecutar("PedidosItems", QStringLiteral("Delete From PedidosItems where idPedido=") + id);
  Ejecutar("Pedidos", QStringLiteral("Delete From Pedidos where id=") + id);
}

// Account 0 drops the table's whole order. Another account loses only its own items, and the order
// goes with the last of them: with items on accounts 1 and 2, deleting 1 keeps the order and
// retotals it, and deleting 2 then removes it.
void TPedidosVenta::BorrarPedidoDeMesa(int Mesa, int Cuenta) {
  {
    // The lock covers the delete, the count and what follows from it, and ends with this block,
    // before the bar is repainted.
    QMutexLocker candado(&CriticalSectionPedidos);
    if (Cuenta == 0) {
      BorrarMesaEntera(Mesa);
    } else {
      Ejecutar("PedidosItems", QStringLiteral("Delete From PedidosItems where ") + DeLaMesa(Mesa) +
                                   QStringLiteral(" AND iCuenta=") + N(Cuenta));
      // Counts the items of every account left on the table. If the delete above failed, its rows
      // still count and the order is kept.
      qint64 quedan = 0;
      try {
        quedan = ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1)"), QStringLiteral("PedidosItems"), DeLaMesa(Mesa));
      } catch (const std::exception& e) {
        // Without the count the order is kept: deleting it could lose another account's items.
        EscribirLog(QStringLiteral("BorrarPedidoDeMesa: ") + MensajeDe(e));
        quedan = 1;
      }
      if (quedan == 0) {
        // Stock rows are removed only here, once no account has items, and before the header that
        // DeLaMesa looks up.
        Ejecutar("PedidosStock", QStringLiteral("Delete From PedidosStock where ") + DeLaMesa(Mesa));
        Ejecutar("Pedidos", QStringLiteral("Delete From Pedidos where iMesa=") + N(Mesa));
      } else {
        // The order totals what its other accounts still hold: the header carried the sale screen's
        // totals of the account just charged.
        auto suma = [&](const char* Columna) {
          // Sum over no rows is null, which COALESCE turns into 0. Remaining items with rTotal 10
          // and 15 give rTotBruto 25.
          return QStringLiteral("COALESCE((Select Sum(") + QLatin1String(Columna) + QStringLiteral(") From PedidosItems where ") +
                 DeLaMesa(Mesa) + QStringLiteral("), 0)");
        };
        Ejecutar("Pedidos", QStringLiteral("Update Pedidos Set rTotBruto=") + suma("rTotal") + QStringLiteral(", rTotNeto=") +
                                suma("rNeto") + QStringLiteral(", rTotImpuestos=") + suma("rImpuestos") +
                                QStringLiteral(", rTotDescuento=") + suma("rDescuentos") +
                                QStringLiteral(" where iMesa=") + N(Mesa));
      }
    }
  }
  Vista().RepintarBarraMesas();
}

// Does nothing when orders are made over the LAN. Otherwise product and line number must both
// match for the item to go.
void TPedidosVenta::BorrarPedidoItemDeMesa(const QString& idProducto, int idRenglon, int Mesa) {
  if (HacerPedidosEnLAN) return;
  QMutexLocker candado(&CriticalSectionPedidos);
  Ejecutar("PedidosItems", QStringLiteral("Delete From PedidosItems where ") + DeLaMesa(Mesa) +
                               QStringLiteral(" AND idProducto=") + QuotedStr(idProducto) +
                               QStringLiteral(" AND idNumLinea=") + N(idRenglon));
  // Stock rows are matched by line number alone, without the product.
  Ejecutar("PedidosStock", QStringLiteral("Delete From PedidosStock where ") + DeLaMesa(Mesa) +
                               QStringLiteral(" AND idNumLinea=") + N(idRenglon));
}

// The order is the sale's current delivery, so Venta.idPedidoDelivery must still be set when this
// runs. Unlike the table variant, it also runs in LAN mode.
void TPedidosVenta::BorrarPedidoItemDelivery(const QString& idProducto, int idRenglon) {
  QMutexLocker candado(&CriticalSectionPedidos);
  const QString id = QuotedStr(Venta.idPedidoDelivery);
  Ejecutar("PedidosItems", QStringLiteral("Delete From PedidosItems where idPedido=") + id +
                               QStringLiteral(" AND idProducto=") + QuotedStr(idProducto) +
                               QStringLiteral(" AND idNumLinea=") + N(idRenglon));
  Ejecutar("PedidosStock", QStringLiteral("Delete From PedidosStock where idPedido=") + id +
                               QStringLiteral(" AND idNumLinea=") + N(idRenglon));
}
