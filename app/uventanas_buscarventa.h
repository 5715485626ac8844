#pragma once
// The windows that find a sale by its document: the sale finder ("TfrmVerVentas", over the main
// window's sales lists) and the exchange-ticket reader ("TfrmCambio").
void InstalarVentanasBuscarVenta();
