#pragma once
// The quote ("PRESUPUESTO"): the current sale printed with its prices and total, not charged.

#include "printing/uimpresion.h"

#include <QString>

class TDataSet;

// Empty when the point-of-sale type is zero or less.
TListaTrabajo ArmarPresupuestoESCPOS(TDataSet* Renglones, TDataSet* Clientes);
// Nothing for "<Ninguna>"; "Vale" / "Mostrova - Vale"; messages processed after a local job.
void ImprimirPresupuestoESCPOS(const QString& Impresora, TDataSet* Renglones, TDataSet* Clientes);
// The printer of the main window's quote command: /Impresora, or /ImpresoraPOSComanda when
// that is "<Ninguna>".
QString ImpresoraPresupuesto();
