#pragma once
// The voucher of a manual cash movement as a ticket-printer job, without the sending: the header
// texts, the movement, the total in double height, the observation and the operator, the footer
// of the full form, and the cut.

#include "data/fechahora.h"
#include "printing/uimpresion.h"

#include <QString>

struct TComprobanteMovCaja {
  int PuntoVenta = 0;
  int Sucursal = 0;
  TFechaHora Fecha;    // the moment printed ("dd/mm/yy HH:MM:ss", local)
  QString Tipo;        // the kind's name
  double Importe = 0;  // signed, as stored
  QString Observacion;
  QString Operador;  // the login as typed, realm included
};

// The job at the receipt printer's width (AnchoLineaImpresora): every text line through Linea, so
// a kind or a note with accents prints in the printer's set and control bytes never reach it.
// Completo: the dialog's form, with the footer texts (the panel's has none).
TListaTrabajo ArmarComprobanteMovCaja(const TComprobanteMovCaja& Datos, bool Completo);
