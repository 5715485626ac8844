#pragma once
// The table snapshots: "mesas-websocket" returns every table's orders with their items and
// options; "/api/mesa-websocket/" + a table number returns that table's first order with its
// items. They only read the local database (without the orders lock: a snapshot taken while an
// order is replaced may show the old order, the new one or both). Never raise: a failure is
// logged and answered as {"error": message}. The dispatcher runs them only for a caller that
// EsSolicitudAutorizada admits (a login token, an authorised device, a waiter's or the LAN pair);
// anyone else gets 401, and failed pairs count towards the address's failure limit.

#include <QString>

class TTCPHttpThrd;

QString handleMesasWebSocket(TTCPHttpThrd& Conexion);
QString EndpointMesaIndividualWebSocket(TTCPHttpThrd& Conexion, int Mesa);
