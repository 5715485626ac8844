// The kitchen-order check and the pending-order reminder: their selections, and the two timers'
// handlers of the current table.
#include "orders/ucomandera.h"

#include "data/fechahora.h"
#include "data/globales.h"
#include "data/globales_textos.h"
#include "data/globales_utilidades.h"
#include "data/reloj.h"
#include "orders/umesa_actual.h"
#include "orders/upedidos_interno.h"
#include "platform/excepcion.h"
#include "sale/uventaencurso.h"
#include "settings/variables_configuracion.h"

QString CorteComandas(const QDateTime& Ahora) {
  return FechaAISOUTC(TFechaHora::DesdeQDateTime(Ahora.addSecs(-12 * 3600)));
}

QString CorteAvisoPedidos(const QDateTime& Ahora) {
  return FechaAISOUTC(TFechaHora::DesdeQDateTime(Ahora.addSecs(-15 * 60)));
}

QString SQLPedidosComandas(bool ImprimirEnMostrador, const QString& Corte) {
  QString sql = QStringLiteral(
      "Select * From Pedidos P where "
      "(((P.iOrigen = 0 or P.iOrigen = 1) and P.iEstado in (0, 4, 7)) or (P.iOrigen = 2 and P.iEstado = 1) or "
      "(P.iOrigen = 0 and P.iEstado = 1 and P.iTipo = 2) or (P.iOrigen = 0 and P.iEstado = 1 and P.iTipo = 3))"
      " and P.fCreacion > ");
  sql += QuotedStr(Corte);
  if (!ImprimirEnMostrador)
    sql += QStringLiteral(
        " and ((P.iMesa > 0 and P.iEstado <> 0 and P.iTipo <> 5) or (P.iMesa = 0 and P.iOrigen = 0 and P.iEstado = 1 and "
        "P.iTipo = 2))");
  sql += QStringLiteral(
      " and exists (Select 1 From PedidosItems I where I.idPedido = P.id and "
      "(round(I.iCantidadImpreso, 4) <> round(I.rCantidad, 4) or I.iCantidadImpreso = 0 or I.iCantidadImpreso is null))"
      " order by P.fCreacion");
  return sql;
}

QString DondePedidosPendientes(const QString& Corte) {
  return QStringLiteral("iEstado = 0 and (iTipo = 2 or iTipo = 3) and fCarga > ") + QuotedStr(Corte);
}

int ContarPedidosPendientes(const QDateTime& Ahora) {
  const qint64 n = ObtenerValorTablaIntDesdeFS(QStringLiteral("count(1) as cantidad"), QStringLiteral("Pedidos"),
                                               DondePedidosPendientes(CorteAvisoPedidos(Ahora)));
  return n > 0 ? int(n) : 0;
}

QString LogComandas(int Cantidad) {
  return QStringLiteral("Timer Comandas con ") + QString::number(Cantidad) + QStringLiteral(" Pedidos");
}

// --- The timers ------------------------------------------------------------------------------------

void TMesaActual::tmrComanderaTimer() {
  // Off while it runs, so a slow print never overlaps the next tick; on again on every path
  // (except while a delivery order is being made).
  Ventana().HabilitarComandera(false);
  struct TReanudar {
    TMesaActual& m;
    ~TReanudar() {
      if (!m.m_comanderaSuspendida) m.Ventana().HabilitarComandera(true);
    }
  } reanudar{*this};
  // Nothing prints before the start-up ends, nor without a kitchen printer.
  if (!InicializacionTerminada || !UsarImpresoraPOSComanda) return;
  try {
    // The orders with something still to print, of the last twelve hours only: an older order
    // never prints late.
    pedidos_interno::CargarCopia(SQLPedidosComandas(ImprimirComandasEnMostrador, CorteComandas(Ahora())), tblPedidosComandas);
    if (tblPedidosComandas.IsEmpty()) return;
    EscribirLog(LogComandas(tblPedidosComandas.RecordCount()));
    // The table on screen prints when the screen leaves it.
    const int mesa = Venta.NumeroMesaActual;
    QStringList ids;
    for (tblPedidosComandas.First(); !tblPedidosComandas.Eof(); tblPedidosComandas.Next()) {
      if (mesa != 0 && tblPedidosComandas.FieldByName(QStringLiteral("iMesa")).AsInteger() == mesa) continue;
      ids << tblPedidosComandas.FieldByName(QStringLiteral("id")).AsString();
    }
    for (const QString& id : ids) Ventana().ImprimirLineaPorPOSComanda(0, id);
  } catch (const std::exception& e) {
    // The next tick tries again.
    EscribirLog(QStringLiteral("tmrComanderaTimer: ") + MensajeDe(e));
  }
}

void TMesaActual::tmrAvisoPedidosPendientesTimer() {
  if (!InicializacionTerminada) return;
  try {
    if (ContarPedidosPendientes(Ahora()) > 0) ReproducirSonido(CarpetaPrograma() + QStringLiteral("chime.wav"));
  } catch (const std::exception& e) {
    EscribirLog(QStringLiteral("tmrAvisoPedidosPendientesTimer: ") + MensajeDe(e));
  }
}
