#pragma once
// What the e-invoice step's files share; not part of its contract.

#include "einvoice/uafip.h"
#include "einvoice/upasofe.h"

#include <QString>

struct TFacturaElectronicaCobro::TEstado {
  // The last number the authority gave before this document's request (the thread's), for the
  // recovery of the engine's fallback; Exito false when no request read it.
  TFEConsultarUltimoAutorizadoResult UltimoAutorizado;
  // A failure of the checks run by the completion handler, raised once the wait is over (the
  // handler itself never raises into the thread's machinery).
  QString ErrorTrasTerminar;
  bool HayErrorTrasTerminar = false;
};
