#pragma once
// The main window's side of the orders board and the riders: the factories "TfrmPedidos" and
// "TfrmListDelivery" (the riders list works on the window's Delivery table).

void InstalarVentanasPedidosBoard();
