#pragma once
// Assigning the balance of a collection or a credit note to the customer's debts, in list order,
// without the window (ui/uextractodecuentaasignarsaldo.h): the items, the recalculation on every
// tick and the saving, all in one transaction.

#include <QString>
#include <vector>

class TDataSet;

// One debt offered for assignment.
struct TSaldo {
  QString Caption;        // tipo + " " + the saldo with the currency symbol
  bool Checked = false;   // the tick taken at the last recalculation
  QString id;             // the debt's Ventas id
  double NuevoSaldo = 0;  // the balance after the assignment, negative like Saldo (0 when covered)
  double Saldo = 0;       // the statement's saldo (negative for a debt)
};

// The rows of the statement whose saldo < 0, from its first row.
std::vector<TSaldo> SaldosAAsignar(TDataSet& Extracto);

// The recalculation: Marcas are the list's ticks, one per item; a tick with nothing left to
// assign is taken back (false in Marcas). Returns what is left to assign.
double RecalcularAsignacion(std::vector<TSaldo>& Items, std::vector<bool>& Marcas, double Disponible);
// The item's text: Caption, and " (" + the new balance + ")" while ticked.
QString TextoSaldo(const TSaldo& Item);
// "Faltan por asignar " + the amount with the currency symbol.
QString TextoFaltanAsignar(double Restante);

// Stores the assignment in one transaction: each ticked debt's new balance (0 stamps
// fCancelacion, an open balance clears it), then, when something was assigned, the remainder on
// the credit note's Ventas row or the collection's MovCaja row; every row with UpdatedOn NULL.
// Nothing ticked stores nothing and succeeds. False with the database's error otherwise; nothing
// is then stored. Never raises.
bool GuardarAsignacion(const std::vector<TSaldo>& Items, double Restante, double Disponible, const QString& IdFila,
                       const QString& TipoFila, QString& Error);
