#pragma once
// What the statement and the account windows read from the cloud, without a window: the
// addresses (the customer id percent-encoded), the cloud statement rows and the cloud balance.

#include <QString>
#include <optional>

class TMemTable;

QString RutaExtractoCliente(const QString& IdCliente);  // "Clientes/ExtractoCliente?idcliente=" + id
QString RutaSaldoCliente(const QString& IdCliente);     // "Clientes/obtenerSaldoCliente?idcliente=" + id

// The in-memory table of the cloud statement: fecha, comprobante, tipo (texts of 200), saldo.
void CrearTablaExtractoOnline(TMemTable& Tabla);
// Empties the table and fills it from the answer (a JSON array): fecha from UTC ISO text to local
// "yyyy-MM-dd HH:mm:ss", the rest as given, JSON null left empty; sorted newest first and on the
// first row. An empty answer (blank or "[]") changes nothing and returns false; a text that is
// not an array raises Excepcion with the reader's message.
bool CargarExtractoOnline(const QString& Respuesta, TMemTable& Tabla);

// The cloud balance: exactly one object with the three numbers; nothing otherwise.
struct TSaldoNube {
  double TotVentas = 0, TotMovCaja = 0, LimiteCredito = 0;
};
std::optional<TSaldoNube> LeerSaldoNube(const QString& Respuesta);
