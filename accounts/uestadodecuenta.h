#pragma once
// The account status of every customer without its window: the in-memory table, the cloud's
// list read into it, the local query that stands in when the cloud does not answer, and the
// search filter.

#include <QString>

class TMemTable;

// id, sCodCliente, sRazonSocial, sNombreFantasia, sDomicilio, sCUIT (texts of 200), rSaldo,
// bActivo (text of 1); opened empty.
void CrearTablaEstadoDeCuenta(TMemTable& Tabla);
// The cloud's answer appended to the table (JSON null leaves a field empty); false for an empty
// answer. Raises Excepcion with the reader's message when the text is not a JSON array.
bool CargarEstadoDeCuentaOnline(const QString& Respuesta, TMemTable& Tabla);
// One row per customer with a current account: bCredito 'T', or an account sale while its
// balance is not 0 or it is active. rSaldo: its movements' rSaldoDisponible plus its sales'
// rTotSaldo x iAplicStock (below zero it owes), both of the company's rows, not annulled.
QString ConsultaEstadoDeCuenta();
// Fills the table from the local query; false when it cannot be read.
bool CargarEstadoDeCuentaLocal(TMemTable& Tabla);
// The search filter: code, name, trade name and address anywhere, the CUIT exactly; empty for
// an empty text (no filter).
QString FiltroEstadoDeCuenta(const QString& Texto);
