#pragma once
// The exchange ticket ("TIQUE DE CAMBIO", the sale without prices and an ITF barcode of the
// document) and the item vouchers ("VALE PARA CAMBIAR", one cut piece of paper per unit).

#include "printing/uimpresion.h"

#include <QString>

class TDataSet;

// The twelve barcode digits: the document-type index ("00"), the shown point of sale ("0000")
// and the number in six digits; a number above 999999 keeps its last six digits.
QString DigitosTicketDeCambio(const QString& TipoComprobante, int PuntoVenta, qint64 Numero);

// Empty when the point-of-sale type is zero or less.
TListaTrabajo ArmarTicketDeCambio(TDataSet* Renglones, TDataSet* Clientes, TDataSet* Vendedores,
                                  const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA);
// Nothing for "<Ninguna>"; "Ticket de Cambio" / "Mostrova - Documento".
void ImprimirTicketDeCambio(TDataSet* Renglones, TDataSet* Clientes, TDataSet* Vendedores,
                            const QString& TipoComprobante, qint64 NumeroComprobante, bool EsCAEA,
                            const QString& Impresora, bool MostrarEstado);

// One job list for all vouchers of the lines. Vendedores is the main window's sellers table,
// positioned on the current seller (its seller line is printed when it is not empty); may be
// nullptr.
TListaTrabajo ArmarVales(TDataSet* Renglones, const QString& TipoComprobante, qint64 NumeroComprobante,
                         TDataSet* Vendedores);
// Nothing for "<Ninguna>"; "Vale" / "Mostrova - Vale".
void ImprimirVale(TDataSet* Renglones, const QString& TipoComprobante, qint64 NumeroComprobante,
                  const QString& Impresora, bool MostrarEstado, TDataSet* Vendedores);
