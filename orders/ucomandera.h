#pragma once
// The rules of the two order timers of the main window: which orders the kitchen-order check
// prints, and how many new delivery or takeaway orders the reminder chimes for. Times are the
// clock seam's (data/reloj.h) and compare as times: the stored fCreacion and fCarga are UTC
// ISO-8601 texts of one form (FechaAISOUTC), so a cut-off written in that form orders like them.
// TMesaActual runs them (orders/umesa_actual.h).

#include <QDateTime>
#include <QString>

// The cut-off of the kitchen-order check: Ahora minus 12 hours in the fCreacion form.
QString CorteComandas(const QDateTime& Ahora);
// The cut-off of the reminder: Ahora minus 15 minutes in the fCarga form.
QString CorteAvisoPedidos(const QDateTime& Ahora);

// The orders the kitchen-order check selects: created after the cut-off, of the origins, states
// and kinds that print (counter orders only with ImprimirEnMostrador), and with an item whose
// printed quantity differs from its quantity at 4 decimals, or is 0 or null.
QString SQLPedidosComandas(bool ImprimirEnMostrador, const QString& Corte);

// The reminder's count: orders in state 0 of kinds 2 and 3 loaded after the cut-off.
QString DondePedidosPendientes(const QString& Corte);
// That count read from the database. Raises the database failure.
int ContarPedidosPendientes(const QDateTime& Ahora);

// The log line of a check that selected orders.
QString LogComandas(int Cantidad);
