#pragma once
// Payment receipts of a cash movement outside a sale, on ESC/POS receipt printers and on TSPL
// label printers, each read from a dataset's current row (fMovimiento, id, sTipoMovCaja,
// sCondPago, sObservacion, rImporte) or given as arguments. Texts go without code-page
// conversion, but data texts lose their control characters (and TSPL quotes are escaped), so a
// note cannot drive the printer. Main thread only.

#include "printing/uimpresion.h"

#include <QString>

class TDataSet;

struct TDatosRecibo {
  QString fMovimiento;  // ISO-8601 UTC text
  QString id, sTipoMovCaja, sObservacion, sCondPago;
  double rImporte = 0;
};
// The six fields of the dataset's current row; a missing column raises the dataset's
// field-not-found error.
TDatosRecibo DatosReciboDeDataSet(TDataSet& Movimiento);

// The 49 entries of the ESC/POS receipt (a movement date that does not read shows the present
// time). UsarPVCAEA shows the CAEA point of sale.
TListaTrabajo ArmarReciboPorPOS(const TDatosRecibo& R, bool UsarPVCAEA);
// The thirteen TSPL commands; a movement date that does not read raises Excepcion.
QList<QByteArray> ArmarReciboPorTSPL(const TDatosRecibo& R);

// Empty printer name: nothing. A network printer: a network job "Recibo"; an installed one: a
// raw job "Mostrova - Recibo" under ImpresionEnCurso; otherwise nothing. A local job's failure
// raises.
void ImprimirReciboPorPOS(TDataSet& Movimiento, const QString& Impresora, bool UsarPVCAEA);
void ImprimirReciboPorPOS(const QString& fMovimiento, const QString& id, const QString& sTipoMovCaja,
                          const QString& sObservacion, const QString& sCondPago, double rImporte,
                          const QString& Impresora, bool UsarPVCAEA);
// Installed printers only: a raw job "Mostrova - Recibo" of "SIZE 80 mm,69 mm" and the thirteen
// commands, 100 ms apart (the program's pause). A date that does not read raises after the job
// was opened, which is then closed with nothing written.
void ImprimirReciboPorTSPL(TDataSet& Movimiento, const QString& Impresora);
void ImprimirReciboPorTSPL(const QString& fMovimiento, const QString& id, const QString& sTipoMovCaja,
                           const QString& sObservacion, const QString& sCondPago, double rImporte,
                           const QString& Impresora);
