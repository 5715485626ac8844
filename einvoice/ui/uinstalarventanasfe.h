#pragma once
// The e-invoicing windows' factories ("TfrmConvertirPSPaFV", "TfrmRevisarFE", "TfrmIVAVentas",
// "TfrmIVACompras"), installed once at start-up (InstalarGanchosPrograma).

void InstalarVentanasFE();
