// Cancelling a stored sale: the sale marked cancelled with zero totals, the stock of its lines
// given back and every cash movement of the sale reversed in this point of sale's open box, all in
// one transaction, so a failure leaves the sale as it was.
#include "backoffice/uventas.h"

#include "backoffice/uanulacion_comun.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_caja.h"
#include "data/globales_estructuras.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/utabla.h"
#include "platform/excepcion.h"
#include "platform/memtable.h"
#include "platform/sqlbd.h"
#include "settings/udatosempresa.h"

#include <QMap>

namespace {

bool EsTipoFiscal(const QString& Tipo) {
  static const QStringList tipos = {QStringLiteral("FCA"), QStringLiteral("FCB"), QStringLiteral("FCC"),
                                    QStringLiteral("FCM"), QStringLiteral("NCA"), QStringLiteral("NCB"),
                                    QStringLiteral("NCC"), QStringLiteral("NCM")};
  return tipos.contains(Tipo);
}

// What the sale's stock effect was, per product, with the sign that undoes it: its lines (their
// quantities counted positive, as the charge moved them; a return inside an exchange holds negative
// ones) and the rows of recipe components and options the charge moved with them, each times
// minus iAplicStock (a sale, -1, gives its units back; a credit note, +1, takes them away again).
QMap<QString, Currency> StockADevolver(const QString& IdVenta) {
  QMap<QString, Currency> r;
  const QString venta = QuotedStr(IdVenta);
  TQuerySQL q;
  if (!CargarQueryDesdeFS(
          QStringLiteral(
              "SELECT M.idProducto, SUM(M.rCantidad) * (SELECT V.iAplicStock * -1 FROM Ventas V WHERE V.id = ") +
              venta +
              QStringLiteral(") AS rDevolver FROM (SELECT idProducto, ABS(rCantidad) AS rCantidad FROM VentasItems "
                             "WHERE idVenta = ") +
              venta + QStringLiteral(" UNION ALL SELECT idProducto, rCantidad FROM Ventasstock WHERE idVenta = ") +
              venta +
              QStringLiteral(") M WHERE M.idProducto IS NOT NULL AND M.idProducto <> '' AND M.rCantidad IS NOT NULL "
                             "GROUP BY M.idProducto"),
          q))
    throw Excepcion(QStringLiteral("Error al leer los renglones del comprobante"));
  for (q.First(); !q.Eof(); q.Next()) {
    const Currency d =
        Currency::DesdeDouble(q.FieldByName(QStringLiteral("rDevolver")).AsFloat(), TRedondeo::MitadLejosDeCero);
    if (!d.EsCero()) r.insert(q.FieldByName(QStringLiteral("idProducto")).AsString(), d);
  }
  return r;
}

}  // namespace

QString RechazoAnularVenta(const QString& TipoDoc, int TipoPuntoVenta) {
  if (!EsTipoFiscal(TipoDoc)) return {};
  if (TipoPuntoVenta == 2) return QStringLiteral("No se pueden anular las facturas fiscales.");
  if (TipoPuntoVenta == 3) return QStringLiteral("No se pueden anular las facturas electrónicas.");
  return {};
}

TResultadoAnulacion AnularVentaGuardada(const TFilaVenta& Venta, const TMemTable& Items, const QString& Login,
                                        TMemTable* Productos) {
  // The stock is given back from the stored lines, in the file and in memory alike: the listed
  // lines may be stale, and then the two would part.
  (void)Items;
  TResultadoAnulacion r;
  try {
    if (Venta.Id.isEmpty()) {
      r.Error = QStringLiteral("No hay un comprobante seleccionado.");
      return r;
    }
    const QString rechazo = RechazoAnularVenta(Venta.idTipoDoc, iTipo);
    if (!rechazo.isEmpty()) {
      r.Error = rechazo;
      return r;
    }
    const QString id = QuotedStr(Venta.Id);
    const QString operador = QuotedStr(Login);
    const QString ahora = FechaAISOUTCSQL(AhoraFH());
    // The box first, as a charge takes it: a box it had to open stays open whatever follows.
    const QString idCaja = ObtenerIdCajaAbierta();

    QStringList sqls;
    QList<qint64> filas;
    // Only a sale not yet cancelled changes: a stale list (another terminal, the HTTP server)
    // would otherwise cancel twice and reverse the reversals.
    sqls << QStringLiteral("UPDATE Ventas SET bAnulado='T', fAnulacion=") + ahora +
                QStringLiteral(", sOperadorAnulacion=") + operador +
                QStringLiteral(", rTotNeto=0, rTotImpuestos=0, rTotDescuento=0, rTotBruto=0, sOperadorModificacion=") +
                operador + QStringLiteral(", fModificacion=") + ahora + QStringLiteral(", updatedOn=NULL WHERE id=") +
                id + QStringLiteral(" AND COALESCE(bAnulado,'F')<>'T'");
    filas << 1;

    const QMap<QString, Currency> devolver = StockADevolver(Venta.Id);
    for (auto it = devolver.cbegin(); it != devolver.cend(); ++it) {
      sqls << QStringLiteral("UPDATE Productos SET rStock=IFNULL(rStock,0)+") +
                  FormatearNumeroSQL(it.value().ADouble()) + QStringLiteral(" WHERE id=") + QuotedStr(it.key());
      filas << -1;  // a product no longer in the file has no stock to take back
    }

    // A movement already annulled (a payment taken back in the account statement) gave its money
    // back then; reversing it again would take it twice.
    const QString movimientos =
        QStringLiteral(" FROM MovCaja WHERE idVenta=") + id + QStringLiteral(" AND COALESCE(bAnulado,'F')<>'T'");
    const qint64 cantidad = ObtenerValorQueryDesdeFS(QStringLiteral("SELECT COUNT(*)") + movimientos).toLongLong();
    if (cantidad > 0) {
      const bool conCliente = TablaTieneColumna(QStringLiteral("MovCaja"), QStringLiteral("scodcliente"));
      sqls
          << QStringLiteral(
                 "INSERT INTO [MovCaja] (id, idEmpresa, idPV, idCaja, fMovimiento, rImporte, sCondPago, bMovimientoAuto, "
                 "sTipoMovCaja, idTipoMovCaja, idVenta, sOperadorCreacion, bAnulado, fCreacion") +
                 (conCliente ? QStringLiteral(", sCodCliente") : QString()) + QStringLiteral(") SELECT ") +
                 QLatin1String(kGuidSQL) + QStringLiteral(", ") + QuotedStr(idEmpresa) + QStringLiteral(", idPV, ") +
                 QuotedStr(idCaja) + QStringLiteral(", ") + ahora +
                 QStringLiteral(
                     ", rImporte*-1, sCondPago, 'T', 'ANULACION VENTA' || IFNULL(sTipoMovCaja,''), idTipoMovCaja, "
                     "idVenta, ") +
                 operador + QStringLiteral(", 'F', ") + ahora +
                 (conCliente ? QStringLiteral(", sCodCliente") : QString()) + movimientos;
      filas << cantidad;
    }

    QString error;
    int indice = -1;
    if (!EjecutarQueriesEnTransaccion(QStringLiteral("Ventas"), sqls, error, &indice, &filas)) {
      if (indice == 0 && EsErrorFilasAfectadas(error)) {
        r.Error = QStringLiteral("El comprobante ya está anulado.");
      } else {
        r.Error = error;
        EscribirLogError(Login + QStringLiteral(": AnularVentaGuardada/") + Venta.Id + QStringLiteral(" ERROR ") +
                         error);
      }
      return r;
    }
    r.Anulada = true;
    if (Productos) MoverStockEnMemoria(*Productos, devolver);
  } catch (const std::exception& e) {
    r.Error = MensajeDe(e);
  }
  return r;
}
