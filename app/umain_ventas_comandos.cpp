// The sales tab's commands on the chosen sale: cancelling it, a return from it, a payment on a
// credit sale, the PSP conversion and CAEA report, and the voucher by e-mail.

#include "app/umain.h"

#include "backoffice/uventas.h"

void TfrmMain::InstalarComandosVentas() {}

void TfrmMain::actAnularVentaExecute() {}
void TfrmMain::actGenerarNCExecute() {}
void TfrmMain::actGenerarNCVentaExecute() {}
void TfrmMain::GenerarNCDesdeCambio() {}
void TfrmMain::actPagarVentaACreditoExecute() {}
void TfrmMain::actConvertirPSPaFVExecute() {}
void TfrmMain::actInformarCAEAExecute() {}
void TfrmMain::actVentasEnviarPorCorreoExecute() {}
