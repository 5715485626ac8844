#pragma once
// A manual cash movement without its windows: the kind's sign, the zero refusal, the values the
// cash tab's dialog and the sale screen's panel write into the working row, the voucher's data
// read back from the stored row, and the voucher's sending (the JSON fiscal printer's generic
// document, a network printer's job, an installed printer's raw job, or nothing).

#include "backoffice/ucaja_comprobante.h"
#include "printing/uimpresion.h"

#include <QString>

class TMemTable;

inline const char kMensajeMovCajaCero[] = "El importe del movimiento de caja no puede ser cero.";
inline const char kErrorGuardandoMovCaja[] = "Error guardando el movimiento de caja: ";
inline const char kPermisoMovManualCaja[] = "actMovManualCaja";

// Which command records the movement: the dialog (full voucher, the fiscal printer allowed) or
// the panel's keypad (short voucher, never the fiscal printer).
enum class TOrigenMovCaja { Dialogo, Panel };

// The kind's direction as stored (TiposMovCaja.iSumaResta by id); 1 when the kind is unknown,
// has no direction, or cannot be read (logged). Never raises.
int SignoTipoMovCaja(const QString& IdTipo);
// A movement of that signed amount may be recorded (it is not zero).
bool ImporteMovCajaAdmitido(double ImporteFirmado);

// The dialog's row as its inputs left it, before the post: the amount signed, the check box's
// column (which only carried the print choice) back to 'F', paid in cash. True when the print box
// was ticked. The row must be in edit or insert state.
bool CompletarFilaMovCajaDialogo(TMemTable& Fila, int Signo);

// What the panel's keypad records.
struct TMovCajaPanel {
  QString IdCaja;
  QString IdTipo;      // empty: the quick-access panel's fixed entries, which stand for no kind
  QString NombreTipo;  // the item's caption
  double ImporteFirmado = 0;
  QString Observacion;
};
// Appends and posts the row of the panel's movement: a fresh id the table does not hold, this
// company and point of sale, now as UTC ISO text, cash, not cancelled. The id given.
QString AgregarFilaMovCajaPanel(TMemTable& Tabla, const TMovCajaPanel& Datos);

// The voucher's data from the stored movement (its point of sale, the kind's name by its id or
// else the row's own, the amount, the note), this branch, now, and the operator. False when the
// row cannot be read (logged).
bool DatosComprobanteMovCajaGuardado(const QString& IdMovCaja, const QString& Operador, TComprobanteMovCaja& Datos);

// The receipt printer prints tickets: on, with the ESC/POS or raster protocol.
bool ImpresoraTicketsActiva();
// Whether a ticked print box prints through that command: the receipt printer, or (the dialog
// only) the JSON fiscal printer.
bool ComprobanteMovCajaImprimible(TOrigenMovCaja Origen);

// Sends the voucher: the dialog with the JSON fiscal printer to the generic-document hook;
// otherwise the receipt printer (Impresora) through the send step, a network printer as a job
// "Movimiento de Caja" (dialog) or "Movimiento de Caja desde el Panel" (panel), an installed one
// as the raw job "Mostrova - Movimiento de Caja". A failure is logged and given as false: the
// movement is already stored and stays. Never raises.
bool EnviarComprobanteMovCaja(const TListaTrabajo& Lineas, TOrigenMovCaja Origen);

// The stored movement's voucher built and sent when its command prints one (see above). False
// when nothing was printed or the printing failed.
bool ImprimirComprobanteMovCaja(const QString& IdMovCaja, const QString& Operador, TOrigenMovCaja Origen);
