#pragma once
// The tables' windows installer, called once by the start-up: the move dialog by factory name.

void InstalarVentanasPedidos();
