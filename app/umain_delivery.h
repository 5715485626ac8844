#pragma once
// The main window's side of the delivery board: the factories "TfrmDelivery" (the board, over the
// window's sale screen, kitchen orders, customer display and rider table) and "TfrmVerDelivery"
// (the order view, given the order id as its idPedido property).

void InstalarVentanasDelivery();
